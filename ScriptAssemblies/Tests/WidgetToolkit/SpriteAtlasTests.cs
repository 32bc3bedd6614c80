using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // Sprite atlases: replacement chains, the name index and filters, legacy conversion and the
    // premultiplied-alpha answer.
    [TestFixture]
    public class SpriteAtlasTests : ToolkitScene
    {
        UISpriteAtlas MakeAtlas(string name, params string[] spriteNames)
        {
            UISpriteAtlas atlas = Make(name).AddComponent<UISpriteAtlas>();
            foreach (string s in spriteNames)
                atlas.sprites.Add(new UISpriteData { name = s });
            return atlas;
        }

        Material MakeTexturedMaterial(string name, int width, int height)
        {
            Material m = MakeMaterial(name);
            m.mainTexture = Keep(new Texture2D(width, height, TextureFormat.ARGB32, false));
            return m;
        }

        [Test]
        public void AnAtlasWithAReplacementAnswersFromTheReplacement()
        {
            UISpriteAtlas a = MakeAtlas("A", "Own");
            a.SetMaterial(MakeTexturedMaterial("AMat", 8, 8));
            a.pixelScale = 2f;
            UISpriteAtlas b = MakeAtlas("B", "Other");
            Material bMat = MakeTexturedMaterial("BMat", 16, 16);
            b.SetMaterial(bMat);
            b.pixelScale = 3f;

            a.SetReplacement(b);
            Assert.IsNull(a.atlasMaterial, "a replaced atlas lets its own material go");
            Assert.AreEqual(3f, a.GetPixelScale());
            Assert.AreSame(b.sprites[0], a.FindSprite("Other"));
            Assert.IsNull(a.FindSprite("Own"));
            Assert.AreSame(bMat.mainTexture, a.GetTexture());
            a.SetPixelScale(1.5f);
            Assert.AreEqual(1.5f, b.pixelScale, "setters go to the replacement too");

            a.SetReplacement(a);
            Assert.IsNull(a.GetReplacement(), "an atlas never replaces itself: the old replacement is cleared");
        }

        [Test]
        public void ReplacementLoopsAreBrokenOrRefused()
        {
            UISpriteAtlas a = MakeAtlas("A", "a"), b = MakeAtlas("B", "b"), c = MakeAtlas("C", "c");
            b.SetReplacement(a);
            a.SetReplacement(b);
            Assert.AreSame(b, a.GetReplacement());
            Assert.IsNull(b.GetReplacement(), "two atlases never point at each other");

            // a -> b -> c, then c -> a would close a loop of three.
            b.SetReplacement(c);
            string[] errors = Log(() => c.SetReplacement(a)).errors;
            Assert.AreEqual(1, errors.Length);
            StringAssert.StartsWith(ToolkitTexts.ReplacementLoop, errors[0]);
            Assert.IsNull(c.GetReplacement());
            Assert.AreSame(c.sprites[0], a.FindSprite("c"), "queries still end at the chain's last atlas");

            UISpriteAtlas d = MakeAtlas("D");
            Assert.IsTrue(UISpriteAtlas.AreRelated(a, c));
            Assert.IsTrue(UISpriteAtlas.AreRelated(c, a));
            Assert.IsFalse(UISpriteAtlas.AreRelated(a, d));
            Assert.IsFalse(UISpriteAtlas.AreRelated(a, null));
            Assert.IsFalse(a.ChainContains(null));
        }

        // Loops stored in the fields (as a loaded scene, a bundle or a script may set them, past
        // SetReplacement's checks) are reported once and left out: each atlas of the loop, and one
        // leading into it, answers from its own fields instead of recursing without end.
        [Test]
        public void StoredReplacementLoopsAreReportedOnceAndLeftOut()
        {
            UISpriteAtlas a = MakeAtlas("A", "a"), b = MakeAtlas("B", "b"), c = MakeAtlas("C", "c");
            a.replacement = b;
            b.replacement = a;
            c.replacement = a;
            a.pixelScale = 2f;
            string[] errors = Log(() => {
                Assert.AreSame(a.sprites[0], a.FindSprite("a"));
                Assert.AreSame(a.sprites[0], a.FindSprite("a"));
                Assert.AreSame(b.sprites[0], b.FindSprite("b"));
                Assert.AreSame(c.sprites[0], c.FindSprite("c"));
                Assert.AreEqual(2f, a.GetPixelScale());
                CollectionAssert.AreEqual(new[] { "b" }, b.GetSpriteNames("b"));
                a.SetPixelScale(3f);
                Assert.AreEqual(3f, a.pixelScale, "a setter stays with the atlas too");
                a.RefreshDependants();
            }).errors;
            Assert.AreEqual(3, errors.Length, string.Join("\n", errors));
            foreach (string error in errors)
                StringAssert.StartsWith(ToolkitTexts.ReplacementLoopIgnored, error);
            Assert.IsTrue(c.ChainContains(b));
            Assert.IsFalse(c.ChainContains(MakeAtlas("D")));
            Assert.IsTrue(UISpriteAtlas.AreRelated(b, c));
            // Setting a replacement through the setter still refuses a loop, and mends this one.
            b.SetReplacement(null);
            Assert.AreSame(b.sprites[0], c.FindSprite("b"), "the chain ends at B again");
        }

        [Test]
        public void PixelScaleIsKeptBetweenAQuarterAndFour()
        {
            UISpriteAtlas atlas = MakeAtlas("A");
            var cases = new[] { new { given = 10f, stored = 4f }, new { given = 0.1f, stored = 0.25f }, new { given = 2f, stored = 2f } };
            foreach (var c in cases)
            {
                atlas.SetPixelScale(c.given);
                Assert.AreEqual(c.stored, atlas.GetPixelScale(), "given " + c.given);
            }
        }

        [Test]
        public void SpritesAreFoundByExactNameAndALaterDuplicateWins()
        {
            UISpriteAtlas atlas = MakeAtlas("A", "Button", "Arrow", "Button");
            Assert.AreSame(atlas.sprites[2], atlas.FindSprite("Button"));
            Assert.AreSame(atlas.sprites[2], atlas.FindSprite("Button"), "the short index is rebuilt and still answers");
            Assert.AreSame(atlas.sprites[1], atlas.FindSprite("Arrow"));
            Assert.IsNull(atlas.FindSprite("arrow"), "names compare exactly");
            Assert.IsNull(atlas.FindSprite(""));
            Assert.IsNull(atlas.FindSprite(null));
            Assert.IsNull(MakeAtlas("Empty").FindSprite("Arrow"));

            // A sprite added later is found by the scan and indexed.
            atlas.sprites.Add(new UISpriteData { name = "Late" });
            atlas.RebuildIndex();
            atlas.sprites.Add(new UISpriteData { name = "Later" });
            Assert.AreSame(atlas.sprites[4], atlas.FindSprite("Later"));
        }

        [Test]
        public void NameFiltersMatchOneWholeNameOrEveryWord()
        {
            UISpriteAtlas atlas = MakeAtlas("A", "arrow", "ArrowLeft", "LeftArrowBig", "BigBtnRed", "BtnSmall", "", "Left");
            var cases = new[]
            {
                new { filter = "Arrow", names = new[] { "arrow" } },
                new { filter = "arrow left", names = new[] { "ArrowLeft", "LeftArrowBig" } },
                new { filter = "btn big", names = new[] { "BigBtnRed" } },
                new { filter = "", names = new[] { "arrow", "ArrowLeft", "LeftArrowBig", "BigBtnRed", "BtnSmall", "Left" } },
                new { filter = "none", names = new string[0] },
            };
            foreach (var c in cases)
                CollectionAssert.AreEqual(c.names, atlas.GetSpriteNames(c.filter), "filter '" + c.filter + "'");
        }

        [Test]
        public void SortingByNameUsesTheCultureAndPutsMissingNamesFirst()
        {
            UISpriteAtlas atlas = MakeAtlas("A", "c", null, "B", "a");
            atlas.SortByName();
            // An ordinal sort would put the capital B before a.
            CollectionAssert.AreEqual(new[] { null, "a", "B", "c" }, atlas.sprites.ConvertAll(s => s.name));
        }

        // Materials hold textures only with a graphics device.
        [Test, Category("Drawing")]
        public void LegacySpritesAreConvertedOnFirstUse()
        {
            UISpriteAtlas atlas = MakeAtlas("A");
            var pixels = new UISpriteAtlas.UILegacySpriteEntry
            {
                name = "Pixels", outerRect = new Rect(10, 20, 30, 40), innerRect = new Rect(13, 24, 20, 30),
                leftPadding = 0.1f, topPadding = 0.25f,
            };
            atlas.legacySprites.Add(pixels);
            Assert.AreEqual(0, atlas.GetSpriteEntries().Count, "no material: nothing converted yet");

            atlas.SetMaterial(MakeTexturedMaterial("Mat", 64, 32));
            UISpriteData d = atlas.FindSprite("Pixels");
            Assert.IsNotNull(d);
            Assert.AreEqual(new[] { 10, 20, 30, 40, 3, 7, 4, 6, 3, 0, 10, 0 },
                            new[] { d.x, d.y, d.width, d.height, d.leftBorder, d.rightBorder, d.topBorder, d.bottomBorder,
                                    d.leftPadding, d.rightPadding, d.topPadding, d.bottomPadding });
            Assert.AreEqual(0, atlas.legacySprites.Count);

            // Texture coordinates (y up) on a 64 x 32 texture: u 0.25..0.75 is x 16..48, v 0.5..0.75
            // is y 8..16 from the top.
            UISpriteAtlas uv = MakeAtlas("UV");
            uv.legacyCoordinates = UISpriteAtlas.kLegacyTexCoords;
            uv.legacySprites.Add(new UISpriteAtlas.UILegacySpriteEntry
            {
                name = "UV", outerRect = new Rect(0.25f, 0.5f, 0.5f, 0.25f), innerRect = new Rect(0.25f + 1f / 64, 0.5f, 0.5f - 3f / 64, 0.25f),
            });
            uv.SetMaterial(atlas.GetMaterial());
            UISpriteData e = uv.GetSpriteEntries()[0];
            Assert.AreEqual(new[] { 16, 8, 32, 8, 1, 2, 0, 0 },
                            new[] { e.x, e.y, e.width, e.height, e.leftBorder, e.rightBorder, e.topBorder, e.bottomBorder });
        }

        [Test]
        public void EveryMaterialIsTestedForThePremultipliedMarker()
        {
            Material premultiplied = Keep(new Material(ToolkitShader(ToolkitTexts.DefaultShader)));
            premultiplied.shader = Keep(new Material("Shader \"Tests/" + ToolkitTexts.PremultipliedMarker + " Colored\" { SubShader { Pass { } } }")).shader;
            UISpriteAtlas atlas = MakeAtlas("A");
            Assert.IsFalse(atlas.IsPremultipliedAlpha(), "no material");
            atlas.premultipliedState = -1;
            atlas.SetMaterial(premultiplied);
            Assert.IsTrue(atlas.IsPremultipliedAlpha(), "the first material counts like any later one");
            atlas.SetMaterial(MakeMaterial("Plain"));
            Assert.IsFalse(atlas.IsPremultipliedAlpha());
            atlas.SetMaterial(premultiplied);
            Assert.IsTrue(atlas.IsPremultipliedAlpha());
        }

        [Test]
        public void SpriteDataFlagsAndCopies()
        {
            var s = new UISpriteData { name = "S" };
            Assert.IsFalse(s.HasBorder || s.HasPadding);
            s.AssignRect(1, 2, 3, 4);
            s.AssignBorder(5, 6, 7, 8);
            s.AssignPadding(9, 10, 11, 12);
            Assert.AreEqual(new[] { 5, 6, 7, 8, 9, 10, 11, 12 },
                            new[] { s.leftBorder, s.bottomBorder, s.rightBorder, s.topBorder, s.leftPadding, s.bottomPadding, s.rightPadding, s.topPadding });
            var all = new UISpriteData();
            all.CopyAll(s);
            Assert.AreEqual(new object[] { "S", 1, 2, 3, 4, 5, 12 }, new object[] { all.name, all.x, all.y, all.width, all.height, all.leftBorder, all.topPadding });
            var borders = new UISpriteData();
            borders.CopyBorders(s);
            Assert.IsTrue(borders.HasBorder);
            Assert.IsFalse(borders.HasPadding);
            Assert.AreEqual(0, borders.width);
        }
    }
}
