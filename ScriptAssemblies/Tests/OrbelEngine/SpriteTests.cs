using System;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Sprites;

namespace OrbelEngine.Tests
{
    // Sprites as scripts make and read them, the sprite renderer's sprite and tint, and the
    // texture coordinates, padding and minimum size the UI code reads.
    [TestFixture]
    public class SpriteTests
    {
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        // A readable texture, opaque in [x0, x1) x [y0, y1) and clear elsewhere.
        static Texture2D Texture(int width, int height, int x0, int y0, int x1, int y1)
        {
            var texture = new Texture2D(width, height, TextureFormat.ARGB32, false);
            var pixels = new Color32[width * height];
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    pixels[y * width + x] = x >= x0 && x < x1 && y >= y0 && y < y1 ? new Color32(255, 255, 255, 255) : new Color32(0, 0, 0, 0);
            texture.SetPixels32(pixels);
            texture.Apply();
            return texture;
        }

        static void AreClose(Vector4 expected, Vector4 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-6f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-6f, what + " y");
            Assert.AreEqual(expected.z, actual.z, 1e-6f, what + " z");
            Assert.AreEqual(expected.w, actual.w, 1e-6f, what + " w");
        }

        [Test]
        public void CreationDefaultsToAHundredPixelsAUnitATightMeshAndNoBorder()
        {
            var texture = Texture(64, 64, 16, 8, 48, 24);
            Sprite sprite = Sprite.Create(texture, new Rect(0, 0, 64, 32), new Vector2(0.5f, 0.5f));
            Assert.IsNotNull(sprite);
            Assert.AreSame(texture, sprite.texture);
            Assert.AreEqual(new Rect(0, 0, 64, 32), sprite.rect);
            Assert.AreEqual(Vector4.zero, sprite.border);
            // 64 x 32 pixels at 100 a unit, around the centre.
            Assert.AreEqual(new Bounds(Vector3.zero, new Vector3(0.64f, 0.32f, 0.2f)), sprite.bounds);
            // The tight mesh covers the opaque block only: the texture rectangle shrinks to it.
            Rect covered = sprite.textureRect;
            Assert.Less(covered.width, 64.0f);
            Assert.LessOrEqual(covered.xMin, 16.0f);
            Assert.GreaterOrEqual(covered.xMax, 48.0f);
            Assert.AreEqual(new Vector2(covered.x, covered.y), sprite.textureRectOffset, "the offset from the rect's corner");
            Vector4 padding = DataUtility.GetPadding(sprite);
            AreClose(new Vector4(covered.x, covered.y, 64 - covered.xMax, 32 - covered.yMax), padding, "padding");

            Sprite small = Sprite.Create(texture, new Rect(0, 0, 16, 16), new Vector2(0.5f, 0.5f));
            Assert.AreEqual(new Rect(0, 0, 16, 16), small.textureRect, "under 32 x 32 pixels: the full rectangle");
            Sprite full = Sprite.Create(texture, new Rect(0, 0, 64, 32), new Vector2(0, 0), 32.0f, 0, SpriteMeshType.FullRect);
            Assert.AreEqual(new Rect(0, 0, 64, 32), full.textureRect);
            Assert.AreEqual(new Bounds(new Vector3(1, 0.5f, 0), new Vector3(2, 1, 0.2f)), full.bounds, "pivot at the corner, 32 pixels a unit");

            Assert.IsNull(Sprite.Create(null, new Rect(0, 0, 8, 8), Vector2.zero), "no texture, no sprite, nothing raised");
            foreach (Sprite made in new[] { sprite, small, full })
                Object.DestroyImmediate(made);
            Object.DestroyImmediate(texture);
        }

        // Rects reaching past the texture or negative are cropped by the outline tracer, never
        // read past the pixels; a negative size gives the full rectangle.
        [Test]
        public void RectsOutsideTheTextureMakeSpritesWithoutReadingPastThePixels()
        {
            var texture = Texture(64, 64, 0, 0, 64, 64);
            var rects = new[] { new Rect(48, 48, 64, 64), new Rect(-10, -10, 40, 40), new Rect(100, 100, 40, 40), new Rect(0, 0, -40, 40),
                                new Rect(0, 0, 1e9f, 1e9f) };
            foreach (Rect rect in rects)
            {
                Sprite sprite = Sprite.Create(texture, rect, new Vector2(0.5f, 0.5f));
                Assert.IsNotNull(sprite, rect.ToString());
                Assert.AreEqual(rect, sprite.rect, rect.ToString());
                Object.DestroyImmediate(sprite);
            }
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void CoordinatesPaddingAndMinimumSizeComeFromTheTextureRectangleAndBorder()
        {
            var texture = Texture(64, 32, 0, 0, 64, 32);
            Sprite sprite = Sprite.Create(texture, new Rect(8, 4, 32, 16), new Vector2(0.5f, 0.5f), 100.0f, 0, SpriteMeshType.FullRect,
                                          new Vector4(2, 1, 3, 4));
            AreClose(new Vector4(8 / 64.0f, 4 / 32.0f, 40 / 64.0f, 20 / 32.0f), DataUtility.GetOuterUV(sprite), "outer");
            AreClose(new Vector4(10 / 64.0f, 5 / 32.0f, 37 / 64.0f, 16 / 32.0f), DataUtility.GetInnerUV(sprite), "inner");
            AreClose(Vector4.zero, DataUtility.GetPadding(sprite), "padding of the full rectangle");

            Sprite bordered = Sprite.Create(texture, new Rect(0, 0, 32, 16), Vector2.zero, 100.0f, 0, SpriteMeshType.FullRect,
                                            new Vector4(10, 4, 6, 2));
            Assert.AreEqual(new Vector2(16, 6), DataUtility.GetMinSize(bordered));
            Assert.AreEqual(new Vector4(10, 4, 6, 2), bordered.border);

            Object.DestroyImmediate(texture);
            Assert.IsNull(sprite.texture);
            Assert.AreEqual(new Vector4(0, 0, 1, 1), DataUtility.GetOuterUV(sprite), "the texture is gone");
            Assert.AreEqual(new Vector4(0, 0, 1, 1), DataUtility.GetInnerUV(sprite));
            Exception raised = Raised(() => DataUtility.GetInnerUV(null));
            Assert.IsInstanceOf<NullReferenceException>(raised);
            Assert.AreEqual("", raised.Message);
            Object.DestroyImmediate(sprite);
            Object.DestroyImmediate(bordered);
        }

        [Test]
        public void PackedSpritesRefuseWhatTheirPackingLeavesWithoutMeaning()
        {
            var texture = Texture(32, 32, 0, 0, 32, 32);
            Sprite sprite = Sprite.Create(texture, new Rect(0, 0, 32, 32), Vector2.zero, 100.0f, 0, SpriteMeshType.FullRect);
            Assert.IsFalse(sprite.packed);
            foreach (Action read in new Action[] { () => Console.Write(sprite.packingMode), () => Console.Write(sprite.packingRotation) })
            {
                Exception notPacked = Raised(read);
                Assert.IsInstanceOf<OrbelException>(notPacked);
                Assert.AreEqual("Sprite is not packed.", notPacked.Message);
            }

            NativeRenderers.PackSprite(sprite, 0, 0);
            Assert.IsTrue(sprite.packed);
            Assert.AreEqual(0, sprite.packingMode);
            Exception rect = Raised(() => Console.Write(sprite.textureRect));
            Assert.IsInstanceOf<OrbelException>(rect);
            Assert.AreEqual("Sprite is not rectangle-packed. TextureRect is invalid.", rect.Message);
            Exception offset = Raised(() => Console.Write(sprite.textureRectOffset));
            Assert.AreEqual("Sprite is not rectangle-packed. TextureRectOffset is invalid.", offset.Message);

            NativeRenderers.PackSprite(sprite, 1, 15);
            Assert.AreEqual(1, sprite.packingMode);
            Assert.AreEqual(15, sprite.packingRotation);
            Assert.AreEqual(new Rect(0, 0, 32, 32), sprite.textureRect);
            Assert.AreEqual(Vector2.zero, sprite.textureRectOffset);
            Object.DestroyImmediate(sprite);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void SpriteRenderersHoldTheirSpriteAndTint()
        {
            var texture = Texture(32, 32, 0, 0, 32, 32);
            Sprite sprite = Sprite.Create(texture, new Rect(0, 0, 32, 32), Vector2.zero);
            var renderer = new GameObject("Sprite").AddComponent<SpriteRenderer>();
            Assert.IsNull(renderer.sprite);
            renderer.sprite = sprite;
            Assert.AreSame(sprite, renderer.sprite);
            renderer.sprite = sprite;
            Assert.AreSame(sprite, renderer.sprite);
            var tint = new Color(0.25f, 0.5f, 2.0f, -1.0f);
            renderer.color = tint;
            Assert.AreEqual(tint, renderer.color, "stored as given");
            renderer.sprite = null;
            Assert.IsNull(renderer.sprite);
            RendererTestSupport.DestroyObject(renderer);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => renderer.sprite = sprite));
            Object.DestroyImmediate(sprite);
            Object.DestroyImmediate(texture);
        }
    }
}
