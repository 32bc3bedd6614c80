using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Image widgets through the engine's draw path into a render target, one unit a pixel.
    [TestFixture]
    [Category("Drawing")]
    public class ImageDrawingTests : ToolkitScene
    {
        const int kLayer = 8;
        const int kSize = 64;

        static readonly Color32 kRed = new Color32(255, 0, 0, 255), kGreen = new Color32(0, 255, 0, 255);
        static readonly Color32 kBlue = new Color32(0, 0, 255, 255), kYellow = new Color32(255, 255, 0, 255);
        static readonly Color32 kWhite = new Color32(255, 255, 255, 255), kGray = new Color32(128, 128, 128, 255);
        static readonly Color32 kBlack = new Color32(0, 0, 0, 255);

        // The pixel whose square holds unit (x, y).
        static Color32 At(Color32[] pixels, float x, float y)
        {
            int i = (int)(x + kSize / 2), j = (int)(y + kSize / 2);
            return pixels[j * kSize + i];
        }

        static void AssertPixel(Color32[] pixels, float x, float y, Color32 expected, string what)
        {
            Color32 p = At(pixels, x, y);
            string seen = what + " at (" + x + ", " + y + "): " + p.r + " " + p.g + " " + p.b;
            Assert.AreEqual(expected.r, p.r, 2, seen);
            Assert.AreEqual(expected.g, p.g, 2, seen);
            Assert.AreEqual(expected.b, p.b, 2, seen);
        }

        Texture2D MakeFilledTexture(int size, System.Func<int, int, Color32> texel)
        {
            var texture = Keep(new Texture2D(size, size, TextureFormat.ARGB32, false));
            var pixels = new Color32[size * size];
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    pixels[y * size + x] = texel(x, y);
            texture.SetPixels32(pixels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            return texture;
        }

        [Test]
        public void ASlicedSpriteStretchedThreefoldKeepsItsCornerTexelsUnscaled()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);

            // 8 x 8 texels (row 0 at the bottom): 2 x 2 corners red (bottom-left), green
            // (bottom-right), blue (top-left), yellow (top-right), white border strips, gray middle.
            Texture2D texture = MakeFilledTexture(8, (x, y) =>
            {
                bool left = x < 2, right = x >= 6, bottom = y < 2, top = y >= 6;
                if (left && bottom) return kRed;
                if (right && bottom) return kGreen;
                if (left && top) return kBlue;
                if (right && top) return kYellow;
                return left || right || bottom || top ? kWhite : kGray;
            });
            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            Material material = MakeMaterial("Atlas");
            material.mainTexture = texture;
            atlas.SetMaterial(material);
            var record = new UISpriteData { name = "Frame" };
            record.AssignRect(0, 0, 8, 8);
            record.AssignBorder(2, 2, 2, 2);
            atlas.sprites.Add(record);

            UIAtlasSprite sprite = Make("Frame", panel.gameObject).AddComponent<UIAtlasSprite>();
            sprite.atlas = atlas;
            sprite.spriteName = "Frame";
            sprite.drawMode = UIQuadDrawMode.Sliced;
            sprite.pivot = UIPivot.BottomLeft;
            sprite.width = 24;
            sprite.height = 24;
            sprite.transform.localPosition = new Vector3(-12, -12, 0);

            Frame();
            Assert.AreEqual(1, panel.batches.count);
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);

            // The widget spans -12..12; each 2-unit corner shows its 2 texels one to one.
            foreach (float d in new[] { 0.5f, 1.5f })
            {
                AssertPixel(pixels, -12 + d, -12 + d, kRed, "bottom-left corner");
                AssertPixel(pixels, 12 - d, -12 + d, kGreen, "bottom-right corner");
                AssertPixel(pixels, -12 + d, 12 - d, kBlue, "top-left corner");
                AssertPixel(pixels, 12 - d, 12 - d, kYellow, "top-right corner");
            }
            // Just past each corner the stretched border strips and the middle begin.
            AssertPixel(pixels, -9.5f, -11.5f, kWhite, "bottom strip");
            AssertPixel(pixels, -11.5f, 9.5f, kWhite, "left strip");
            AssertPixel(pixels, 0.5f, 0.5f, kGray, "middle");
            AssertPixel(pixels, -12.5f, 0.5f, kBlack, "outside");
        }

        [Test]
        public void AFullRadialFillAtAQuarterCoversOnlyTheTopLeftQuarter()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);
            UITextureQuad image = Make("Dial", panel.gameObject).AddComponent<UITextureQuad>();
            image.texture = MakeFilledTexture(4, (x, y) => kWhite);
            image.drawMode = UIQuadDrawMode.Filled;
            image.fillPattern = UIQuadFillPattern.FullRadial;
            image.fillFraction = 0.25f;
            image.width = 32;
            image.height = 32;

            Frame();
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            // The centred widget spans -16..16 both ways.
            foreach (float d in new[] { 0.5f, 8.5f, 15.5f })
            {
                AssertPixel(pixels, -d, d, kWhite, "top-left quarter");
                AssertPixel(pixels, d, d, kBlack, "top-right quarter");
                AssertPixel(pixels, -d, -d, kBlack, "bottom-left quarter");
                AssertPixel(pixels, d, -d, kBlack, "bottom-right quarter");
            }
        }
    }
}
