using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // Bitmap font glyph tables, kerning, clipping to the sheet and picture symbols.
    [TestFixture]
    public class BitmapFontDataTests : ToolkitScene
    {
        [Test]
        public void GlyphsAreFoundByCodeCreatedOnRequestAndTheFirstOfARepeatedCodeWins()
        {
            var font = new BitmapFontData();
            Assert.AreEqual(16, font.GlyphSize);
            Assert.IsFalse(font.IsValid());
            Assert.AreEqual(0, font.CountGlyphs());
            Assert.IsNull(font.FindGlyph(65));

            BMGlyph a = font.FindGlyph(65, true);
            Assert.AreEqual(65, a.code);
            Assert.AreSame(a, font.FindGlyph(65, true));
            Assert.AreEqual(1, font.CountGlyphs());

            // Stored data repeating a code.
            var stored = new BitmapFontData();
            var first = new BMGlyph { code = 66, xAdvance = 5 };
            stored.glyphList.Add(first);
            stored.glyphList.Add(null);
            stored.glyphList.Add(new BMGlyph { code = 66, xAdvance = 9 });
            Assert.AreSame(first, stored.FindGlyph(66));

            stored.ClearGlyphs();
            Assert.IsNull(stored.FindGlyph(66), "the index goes with the list");
            Assert.AreEqual(0, stored.CountGlyphs());
        }

        [Test]
        public void KerningPairsAreLookedUpSetAndAStoredOddTailIsIgnored()
        {
            var g = new BMGlyph();
            Assert.AreEqual(0, g.KerningAfter(86));
            g.SetKerningAfter(86, -2);
            g.SetKerningAfter(86, -2);
            CollectionAssert.AreEqual(new[] { 86, -2 }, g.kerningPairs);
            g.SetKerningAfter(84, -1);
            CollectionAssert.AreEqual(new[] { 86, -2, 84, -1 }, g.kerningPairs);
            g.SetKerningAfter(86, 3);
            Assert.AreEqual(3, g.KerningAfter(86));
            Assert.AreEqual(-1, g.KerningAfter(84));
            Assert.AreEqual(0, g.KerningAfter(70));

            var zero = new BMGlyph { kerningPairs = new List<int> { 0, 4 } };
            Assert.AreEqual(0, zero.KerningAfter(0), "no previous character, no kerning");

            var odd = new BMGlyph { kerningPairs = new List<int> { 65, -1, 66 } };
            Assert.AreEqual(-1, odd.KerningAfter(65));
            Assert.AreEqual(0, odd.KerningAfter(66), "a lone tail is no pair");
            odd.SetKerningAfter(67, 2);
            CollectionAssert.AreEqual(new[] { 65, -1, 67, 2 }, odd.kerningPairs);
        }

        [Test]
        public void GlyphsAreClippedToTheSheetRegion()
        {
            // x, y, w, h, offsetX, offsetY after clipping the glyph to the rectangle.
            var cases = new[]
            {
                new { glyph = new[] { 10, 10, 20, 20 }, clip = new[] { 12, 8, 25, 40 }, after = new[] { 12, 10, 13, 20, 2, 0 } },
                new { glyph = new[] { 2, 3, 10, 10 }, clip = new[] { 4, 5, 8, 9 }, after = new[] { 4, 5, 4, 4, 2, 2 } },
                new { glyph = new[] { 0, 0, 4, 4 }, clip = new[] { 0, 0, 16, 16 }, after = new[] { 0, 0, 4, 4, 0, 0 } },
            };
            foreach (var c in cases)
            {
                var font = new BitmapFontData();
                font.glyphList.Add(null);
                BMGlyph g = font.FindGlyph(32, true);
                g.x = c.glyph[0]; g.y = c.glyph[1]; g.width = c.glyph[2]; g.height = c.glyph[3];
                font.ClipGlyphs(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
                CollectionAssert.AreEqual(c.after, new[] { g.x, g.y, g.width, g.height, g.drawOffsetX, g.drawOffsetY },
                                          "glyph " + string.Join(",", Array.ConvertAll(c.glyph, v => v.ToString())));
            }
        }

        // Materials hold textures only with a graphics device.
        [Test, Category("Drawing")]
        public void SymbolsResolveAgainstAnAtlasWithATexture()
        {
            var empty = new BitmapFontSymbol { charSequence = "" };
            Assert.AreEqual(0, empty.SequenceLength());
            Assert.AreEqual(0, empty.SequenceLength());
            var smile = new BitmapFontSymbol { charSequence = ":)", atlasSpriteName = "Smile" };
            Assert.AreEqual(2, smile.SequenceLength());
            Assert.IsFalse(smile.Resolve(null));

            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            var sprite = new UISpriteData { name = "Smile" };
            sprite.AssignRect(16, 8, 8, 4);
            sprite.AssignPadding(1, 0, 2, 3);
            atlas.sprites.Add(sprite);
            Assert.IsFalse(smile.Resolve(atlas), "no texture");
            Assert.IsNull(smile.cachedSprite);

            Material m = MakeMaterial("Sheet");
            m.mainTexture = Keep(new Texture2D(64, 32, TextureFormat.ARGB32, false));
            atlas.SetMaterial(m);
            Assert.IsTrue(smile.Resolve(atlas));
            // u 16/64 .. 24/64; rows 8..12 from the top are v 1 - 12/32 .. 1 - 8/32.
            Assert.AreEqual(new Rect(0.25f, 0.625f, 0.125f, 0.125f), smile.textureRect);
            Assert.AreEqual(new[] { 1, 3, 8, 4, 11 },
                            new[] { smile.drawOffsetX, smile.drawOffsetY, smile.drawWidth, smile.drawHeight, smile.xAdvance });

            var missing = new BitmapFontSymbol { charSequence = ":(", atlasSpriteName = "Frown" };
            Assert.IsFalse(missing.Resolve(atlas));
            Assert.IsFalse(missing.resolved);
            sprite.name = "Frown";
            atlas.RebuildIndex();
            Assert.IsTrue(missing.Resolve(atlas), "an unresolved symbol is looked up again");
            var unnamed = new BitmapFontSymbol { charSequence = "x" };
            Assert.IsFalse(unnamed.Resolve(atlas));
        }
    }
}
