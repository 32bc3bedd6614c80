using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // Atlas sprites: lookup by name, padding insets, minimum sizes, the centre option, snapping,
    // the atlas's refresh of its widgets and what a missing atlas, texture or name draws.
    [TestFixture]
    public class AtlasSpriteTests : ToolkitScene
    {
        UISpriteAtlas MakeAtlas(string name, params UISpriteData[] sprites)
        {
            UISpriteAtlas atlas = Make(name).AddComponent<UISpriteAtlas>();
            atlas.sprites.AddRange(sprites);
            return atlas;
        }

        static UISpriteData Record(string name, int x, int y, int width, int height)
        {
            var d = new UISpriteData { name = name };
            d.AssignRect(x, y, width, height);
            return d;
        }

        UIAtlasSprite MakeSprite(UISpriteAtlas atlas, string spriteName, int width, int height, UIQuadDrawMode mode)
        {
            UIAtlasSprite sprite = MakeInPanel("Sprite").AddComponent<UIAtlasSprite>();
            sprite.pivot = UIPivot.BottomLeft;
            sprite.width = width;
            sprite.height = height;
            sprite.drawMode = mode;
            sprite.atlas = atlas;
            sprite.spriteName = spriteName;
            return sprite;
        }

        // An atlas with a 64 x 32 texture on its material (readable only with a device).
        UISpriteAtlas MakeTexturedAtlas(params UISpriteData[] sprites)
        {
            UISpriteAtlas atlas = MakeAtlas("Atlas", sprites);
            Material material = MakeMaterial("Atlas");
            material.mainTexture = Keep(new Texture2D(64, 32, TextureFormat.ARGB32, false));
            atlas.SetMaterial(material);
            return atlas;
        }

        [Test]
        public void TrimmedPaddingIsReservedScaledWithThePlainSprite()
        {
            var cases = new[]
            {
                // 30 wide, paddings 2 and 2, in 34 units: the quad spans 2 to 32.
                new { width = 30, padL = 2, padR = 2, widget = 34, mode = UIQuadDrawMode.Plain, mirror = UIQuadMirror.None, x0 = 2f, x1 = 32f },
                // 31 + 2 = 33 is odd: one more unit of right padding, 2 to 32 in 33 units.
                new { width = 31, padL = 2, padR = 0, widget = 33, mode = UIQuadDrawMode.Plain, mirror = UIQuadMirror.None, x0 = 2f, x1 = 32f },
                // Scaled with the sprite: 34 texels over 68 units double the paddings.
                new { width = 30, padL = 2, padR = 2, widget = 68, mode = UIQuadDrawMode.Plain, mirror = UIQuadMirror.None, x0 = 4f, x1 = 64f },
                // Mirrored, the right padding comes first.
                new { width = 30, padL = 1, padR = 3, widget = 34, mode = UIQuadDrawMode.Filled, mirror = UIQuadMirror.Horizontal, x0 = 3f, x1 = 33f },
                // Sliced: paddings in unscaled units.
                new { width = 30, padL = 2, padR = 2, widget = 68, mode = UIQuadDrawMode.Sliced, mirror = UIQuadMirror.None, x0 = 2f, x1 = 66f },
                // Tiled: none.
                new { width = 30, padL = 2, padR = 2, widget = 68, mode = UIQuadDrawMode.Tiled, mirror = UIQuadMirror.None, x0 = 0f, x1 = 68f },
            };
            foreach (var c in cases)
            {
                UISpriteData d = Record("S", 0, 0, c.width, 10);
                d.AssignPadding(c.padL, 0, c.padR, 0);
                UIAtlasSprite sprite = MakeSprite(MakeAtlas("A", d), "S", c.widget, 10, c.mode);
                sprite.mirror = c.mirror;
                Vector4 edges = sprite.GetContentEdges();
                string what = c.mode + " " + c.width + " wide in " + c.widget + " " + c.mirror;
                Assert.AreEqual(c.x0, edges.x, 1e-4f, what);
                Assert.AreEqual(c.x1, edges.z, 1e-4f, what);
                Assert.AreEqual(0f, edges.y, what);
                Assert.AreEqual(10f, edges.w, what);
            }
        }

        [Test]
        public void TheDrawnPortionKeepsBordersWhole()
        {
            UISpriteData d = Record("S", 0, 0, 20, 20);
            d.AssignBorder(4, 0, 6, 0);
            UIAtlasSprite sprite = MakeSprite(MakeAtlas("A", d), "S", 100, 20, UIQuadDrawMode.Sliced);
            sprite.drawnPortion = new Vector4(0, 0, 0.5f, 1);
            // The right edge runs from 0 + 10 (both borders) to 100 at half: 55.
            Assert.AreEqual(55f, sprite.GetContentEdges().z, 1e-4f);
        }

        [Test]
        public void MinimumSizesAddThePaddingToTheBorders()
        {
            UISpriteData d = Record("S", 0, 0, 20, 20);
            d.AssignBorder(4, 3, 4, 3);
            d.AssignPadding(1, 0, 2, 0);
            UISpriteAtlas atlas = MakeAtlas("A", d);
            UIAtlasSprite sprite = MakeSprite(atlas, "S", 100, 100, UIQuadDrawMode.Sliced);
            // 4 + 4 + 1 + 2 = 11, raised to 12; 3 + 3 = 6.
            Assert.AreEqual(12, sprite.GetMinWidth());
            Assert.AreEqual(6, sprite.GetMinHeight());
            atlas.pixelScale = 2f;
            // 16 + 3 = 19, raised to 20.
            Assert.AreEqual(20, sprite.GetMinWidth());
            sprite.drawMode = UIQuadDrawMode.Plain;
            Assert.AreEqual(2, sprite.GetMinWidth());
        }

        [Test]
        public void NamesSelectRecordsWithoutFallingBackOnAnUnknownName()
        {
            UISpriteData first = Record("First", 0, 0, 4, 4), second = Record("Second", 4, 0, 4, 4);
            UISpriteAtlas atlas = MakeAtlas("A", first, second);
            UIAtlasSprite sprite = MakeSprite(atlas, "Second", 10, 10, UIQuadDrawMode.Plain);
            Assert.AreSame(second, sprite.GetSpriteRecord());

            sprite.changed = false;
            sprite.SetSpriteName("Second");
            Assert.IsFalse(sprite.changed, "the same name");
            sprite.SetSpriteName("Missing");
            Assert.IsTrue(sprite.changed);
            Assert.IsNull(sprite.GetSpriteRecord(), "no fallback for a name the atlas lacks");
            Assert.IsFalse(sprite.IsValid());
            Assert.AreEqual(Vector4.zero, sprite.GetBorder());

            sprite.SetSpriteName(null);
            Assert.AreEqual("", sprite.GetImageName());
            Assert.AreSame(first, sprite.GetSpriteRecord(), "an empty name shows the first sprite");
            Assert.AreEqual("First", sprite.GetImageName(), "and takes its name");

            UIAtlasSprite unnamed = MakeSprite(null, "", 10, 10, UIQuadDrawMode.Plain);
            unnamed.changed = false;
            unnamed.SetSpriteName("");
            Assert.IsFalse(unnamed.changed, "an empty name on a widget without one");
            Assert.IsNull(unnamed.GetSpriteRecord(), "no atlas");
            Assert.AreEqual(1f, unnamed.GetPixelScale());
            Assert.IsNull(unnamed.GetMaterial());

            unnamed.SetAtlas(atlas);
            Assert.AreEqual("First", unnamed.GetImageName(), "a new atlas gives an unnamed sprite its first record");
        }

        [Test]
        public void TheCentreOptionIsTheHiddenCentreRegion()
        {
            UIAtlasSprite sprite = MakeSprite(null, "", 10, 10, UIQuadDrawMode.Sliced);
            sprite.centerMode = UIQuadRegionMode.Tiled;
            Assert.IsTrue(sprite.GetDrawCenter());
            sprite.SetDrawCenter(true);
            Assert.AreEqual(UIQuadRegionMode.Tiled, sprite.centerMode, "a tiled centre already counts as drawn");
            sprite.SetDrawCenter(false);
            Assert.AreEqual(UIQuadRegionMode.Hidden, sprite.centerMode);
            sprite.SetDrawCenter(true);
            Assert.AreEqual(UIQuadRegionMode.Stretched, sprite.centerMode);

            // An older stored setting that switched the centre off turns into the hidden centre once.
            UIAtlasSprite old = MakeSprite(null, "", 10, 10, UIQuadDrawMode.Sliced);
            old.legacyFillCenter = false;
            Frame();
            Assert.AreEqual(UIQuadRegionMode.Hidden, old.centerMode);
            Assert.IsTrue(old.legacyFillCenter);
        }

        [Test]
        public void AnAtlasChangeMakesItsSpritesLookTheirRecordsUpAgain()
        {
            UISpriteData d = Record("S", 0, 0, 4, 4);
            UISpriteAtlas atlas = MakeAtlas("A", d), other = MakeAtlas("B", Record("S", 0, 0, 8, 8));
            UIAtlasSprite sprite = MakeSprite(atlas, "S", 10, 10, UIQuadDrawMode.Plain);
            UIAtlasSprite unrelated = MakeSprite(other, "S", 10, 10, UIQuadDrawMode.Plain);
            Frame();
            Assert.AreSame(d, sprite.GetSpriteRecord());
            Assert.IsTrue(sprite.spriteResolved);
            unrelated.GetSpriteRecord();

            atlas.SetPixelScale(2f);
            Assert.IsFalse(sprite.spriteResolved, "set to none and back");
            Assert.AreSame(atlas, sprite.GetAtlas());
            Assert.AreEqual("S", sprite.GetImageName());
            Assert.IsTrue(unrelated.spriteResolved, "a widget of another atlas is left alone");

            // A replacement switch reaches the widgets of the replaced atlas.
            atlas.SetReplacement(other);
            Assert.AreSame(other.sprites[0], sprite.GetSpriteRecord());
        }

        [Test, Category("Drawing")]
        public void SlicedAtlasSpritesCutTheRecordsRectangleInTextureCoordinates()
        {
            // A 20 x 16 record at (8, 4) of a 64 x 32 texture, borders left 2, top 3, right 4,
            // bottom 5, with y downwards: in texture coordinates x 8..28 / 64 and y (32 - 20)..(32 - 4) / 32.
            UISpriteData d = Record("Frame", 8, 4, 20, 16);
            d.AssignBorder(2, 5, 4, 3);
            UIAtlasSprite sprite = MakeSprite(MakeTexturedAtlas(d), "Frame", 40, 30, UIQuadDrawMode.Sliced);
            FilledGeometry g = FilledGeometry.Of(sprite);
            Assert.AreEqual(9, g.QuadCount);
            g.AssertQuad(0, 0, 2, 0, 5, 8 / 64f, 10 / 64f, 12 / 32f, 17 / 32f, "bottom-left cell");
            g.AssertQuad(4, 2, 36, 5, 27, 10 / 64f, 24 / 64f, 17 / 32f, 25 / 32f, "centre");
            g.AssertQuad(8, 36, 40, 27, 30, 24 / 64f, 28 / 64f, 25 / 32f, 28 / 32f, "top-right cell");

            int seenOffset = -1;
            sprite.onFilled = (w, offset, v, uv, c) => seenOffset = offset;
            var more = new FilledGeometry();
            more.positions.Add(Vector3.zero);
            sprite.EmitGeometry(more.positions, more.texCoords, more.colors);
            Assert.AreEqual(1, seenOffset, "the callback gets where this fill began");
        }

        [Test, Category("Drawing")]
        public void SnappingSizesTheSpriteToItsRecordUnlessItKeepsBorders()
        {
            UISpriteData plain = Record("Plain", 0, 0, 21, 10), framed = Record("Framed", 0, 0, 20, 20);
            plain.AssignPadding(1, 2, 1, 1);
            framed.AssignBorder(3, 3, 3, 3);
            UISpriteAtlas atlas = MakeTexturedAtlas(plain, framed);
            UIAtlasSprite sprite = MakeSprite(atlas, "Plain", 100, 100, UIQuadDrawMode.Plain);
            sprite.SnapToPixels();
            // 21 + 2 = 23 -> 24; 10 + 3 = 13 -> 14.
            Assert.AreEqual(24, sprite.width);
            Assert.AreEqual(14, sprite.height);

            sprite.SetSpriteName("Framed");
            sprite.drawMode = UIQuadDrawMode.Sliced;
            sprite.SnapToPixels();
            Assert.AreEqual(24, sprite.width, "a sliced sprite with borders keeps its size");
            sprite.drawMode = UIQuadDrawMode.Plain;
            sprite.SnapToPixels();
            Assert.AreEqual(20, sprite.width);
        }

        [Test, Category("Drawing")]
        public void MissingAtlasesTexturesAndNamesDrawNothing()
        {
            UISpriteData d = Record("S", 0, 0, 4, 4);
            UIAtlasSprite noAtlas = MakeSprite(null, "S", 10, 10, UIQuadDrawMode.Plain);
            Assert.AreEqual(0, FilledGeometry.Of(noAtlas).QuadCount, "no atlas");

            UIAtlasSprite noTexture = MakeSprite(MakeAtlas("Bare", d), "S", 10, 10, UIQuadDrawMode.Plain);
            noTexture.atlas.SetMaterial(MakeMaterial("Untextured"));
            Assert.AreEqual(0, FilledGeometry.Of(noTexture).QuadCount, "no texture");

            UIAtlasSprite unknown = MakeSprite(MakeTexturedAtlas(d), "Unknown", 10, 10, UIQuadDrawMode.Plain);
            Assert.AreEqual(0, FilledGeometry.Of(unknown).QuadCount, "a name the atlas lacks");

            UIAtlasSprite known = MakeSprite(unknown.atlas, "S", 10, 10, UIQuadDrawMode.Plain);
            Assert.AreEqual(1, FilledGeometry.Of(known).QuadCount, "the control");
        }
    }
}
