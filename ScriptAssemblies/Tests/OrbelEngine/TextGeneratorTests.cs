using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Text generation as scripts use it: settings compared as the layout sees them, repeated
    // populations skipped, each result list copied from the native side once per population.
    [TestFixture]
    public class TextGeneratorTests
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        Font m_Dynamic;
        readonly List<Object> m_Made = new List<Object>();

        [SetUp]
        public void MakeFont()
        {
            m_Dynamic = NativeFonts.MakeDynamicFont(kDejaVuSans, 16);
            m_Made.Add(m_Dynamic);
        }

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        TextGenerationSettings Settings(Font font)
        {
            return new TextGenerationSettings
            {
                color = new Color(0.5f, 0.25f, 1, 1),
                font = font,
                extents = new Vector2(500, 100),
                pivot = new Vector2(0.5f, 0.5f),
                textAnchor = 0,
            };
        }

        [Test]
        public void SettingsAreEqualAsTheLayoutSeesThem()
        {
            Font other = NativeFonts.MakeDynamicFont(kDejaVuSans, 16);
            m_Made.Add(other);
            TextGenerationSettings a = Settings(m_Dynamic);
            // 0.5 × 255 = 127.5 and 0.501 × 255 = 127.76 are both byte 127; 0.504 × 255 = 128.52 is 128.
            var cases = new[]
            {
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => s), equal = true, what = "unchanged" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.color.r = 0.501f; return s; }), equal = true, what = "red within one 8-bit step" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.color.r = 0.504f; return s; }), equal = false, what = "red one step up" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.color.b = 3; return s; }), equal = true, what = "blue above 1 limited to 1" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.color.a = float.NaN; s.color.g = 0; return s; }), equal = false, what = "alpha NaN is 0, not 255" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.extents.x = 500.0001f; return s; }), equal = true, what = "extents within 1e-6 relative" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.extents.x = 500.01f; return s; }), equal = false, what = "extents apart" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.pivot.y = 0.6f; return s; }), equal = false, what = "pivot apart" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.sizingMode = 1; return s; }), equal = false, what = "sizing mode" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.richText = true; return s; }), equal = false, what = "rich text" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.font = other; return s; }), equal = false, what = "another font of the same file" },
                new { change = (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.font = null; return s; }), equal = false, what = "no font" },
            };
            foreach (var c in cases)
            {
                TextGenerationSettings b = c.change(a);
                Assert.AreEqual(c.equal, a.Equals(b), c.what);
                Assert.AreEqual(c.equal, b.Equals((object)a), c.what + " (reversed, boxed)");
                if (c.equal)
                    Assert.AreEqual(a.GetHashCode(), b.GetHashCode(), c.what + ": equal settings hash alike");
            }
        }

        [Test]
        public void RepeatsAreSkippedUntilInvalidated()
        {
            var generator = new TextGenerator();
            TextGenerationSettings settings = Settings(m_Dynamic);
            Assert.IsTrue(generator.Populate("abc", settings));
            IList<UIVertex> verts = generator.verts;
            var marker = new UIVertex { uv = new Vector2(-7, -7) };
            verts[0] = marker;

            TextGenerationSettings nearly = settings;
            nearly.color.g = 0.2501f;
            Assert.IsFalse(generator.Populate("abc", nearly), "colour within one 8-bit step");
            Assert.AreEqual(marker.uv, generator.verts[0].uv, "a skipped population refilled nothing");

            Assert.IsTrue(generator.Populate("abd", settings), "another text");
            Assert.AreNotEqual(marker.uv, generator.verts[0].uv, "a new population refills the list on reading");
            Assert.IsFalse(generator.Populate("abd", settings));
            generator.Invalidate();
            Assert.IsTrue(generator.Populate("abd", settings), "after Invalidate");
            Assert.IsTrue(generator.PopulateAlways("abd", settings), "PopulateAlways never skips");
            generator.Dispose();
        }

        [Test]
        public void EachListIsCopiedOncePerPopulation()
        {
            var generator = new TextGenerator(2);
            // Four vertices for each of the three characters and four for the end of the text.
            Assert.IsTrue(generator.Populate("abc", Settings(m_Dynamic)));
            Assert.AreEqual(16, generator.vertexCount);
            var lists = new[]
            {
                new { count = generator.verts.Count, native = generator.vertexCount, what = "vertices" },
                new { count = generator.characters.Count, native = generator.characterCount, what = "characters" },
                new { count = generator.lines.Count, native = generator.lineCount, what = "lines" },
            };
            foreach (var list in lists)
                Assert.AreEqual(list.native, list.count, list.what + " grown past the first capacity");
            Assert.AreEqual(1, generator.lines.Count);

            var vertex = new UIVertex { uv = new Vector2(-1, -1) };
            var character = new UICharInfo { charWidth = -1 };
            var line = new UILineInfo { height = -1 };
            generator.verts[3] = vertex;
            generator.characters[1] = character;
            generator.lines[0] = line;
            Assert.AreEqual(vertex.uv, generator.verts[3].uv);
            Assert.AreEqual(-1f, generator.characters[1].charWidth);
            Assert.AreEqual(-1, generator.lines[0].height);

            generator.PopulateAlways("abc", Settings(m_Dynamic));
            Assert.AreNotEqual(vertex.uv, generator.verts[3].uv);
            Assert.AreNotEqual(-1f, generator.characters[1].charWidth);
            Assert.AreNotEqual(-1, generator.lines[0].height);
            Assert.Throws<NotSupportedException>(() => generator.verts.Add(vertex), "the lists are the generator's");
            generator.Dispose();
        }

        [Test]
        public void BitmapFontsDropSizeStyleAndSearchingModesWithWarnings()
        {
            var bitmap = new Font("Bitmap");
            m_Made.Add(bitmap);
            var glyphs = new CharacterInfo[3];
            for (int i = 0; i < glyphs.Length; i++)
                glyphs[i] = new CharacterInfo { index = 'a' + i, width = 6, uv = new Rect(0.1f * i, 0, 0.1f, 0.2f), vert = new Rect(0, 0, 6, -8) };
            bitmap.characterInfo = glyphs;

            var cases = new[]
            {
                new { size = 0, style = 0, mode = 0, warnings = new string[0], what = "nothing asked" },
                new { size = 12, style = 0, mode = 0, warnings = new[] { TextGenerator.kFontOverridesWarning }, what = "a size" },
                new { size = 0, style = 1, mode = 1, warnings = new[] { TextGenerator.kFontOverridesWarning }, what = "a style, mode 1 kept" },
                new { size = 0, style = 0, mode = 3, warnings = new[] { TextGenerator.kSizingModeWarning }, what = "a searching mode" },
                new { size = 12, style = 2, mode = 4, warnings = new[] { TextGenerator.kFontOverridesWarning, TextGenerator.kSizingModeWarning }, what = "both" },
            };
            // A script-made bitmap font has no size of its own: a population at its own size finds
            // nothing to lay out, so one whose size override were kept would differ.
            bool? ownSizeResult = null;
            foreach (var c in cases)
            {
                var generator = new TextGenerator();
                TextGenerationSettings settings = Settings(bitmap);
                settings.fontSize = c.size;
                settings.fontStyle = c.style;
                settings.sizingMode = c.mode;
                bool populated = false;
                MeshTestSupport.Logged logged = MeshTestSupport.Log(() => populated = generator.PopulateAlways("abc", settings));
                CollectionAssert.AreEqual(c.warnings, logged.warnings, c.what);
                if (ownSizeResult == null)
                    ownSizeResult = populated;
                Assert.AreEqual(ownSizeResult, populated, c.what + ": laid out at the font's own size");
                Assert.AreEqual(populated ? 16 : 0, generator.verts.Count, c.what);
                generator.Dispose();
            }
        }

        [Test]
        public void BadArgumentsGiveNoVertices()
        {
            var generator = new TextGenerator();
            TextGenerationSettings settings = Settings(m_Dynamic);

            Assert.IsTrue(generator.Populate("", settings));
            Assert.AreEqual(4, generator.verts.Count, "the end of the text only");
            Assert.IsTrue(generator.Populate(null, settings), "a null text is the empty text");
            Assert.AreEqual(4, generator.verts.Count);

            settings.sizingMode = 7;
            bool populated = false;
            MeshTestSupport.Logged logged = MeshTestSupport.Log(() => populated = generator.Populate("abc", settings));
            CollectionAssert.AreEqual(new[] { string.Format(TextGenerator.kUnknownSizingModeWarning, 7) }, logged.warnings);
            Assert.IsTrue(populated, "laid out with mode 0");
            Assert.AreEqual(16, generator.verts.Count);

            settings.sizingMode = 0;
            settings.font = null;
            Assert.IsFalse(generator.Populate("abc", settings), "no font, no layout");
            Assert.AreEqual(0, generator.verts.Count);

            TextGenerationSettings nan = Settings(m_Dynamic);
            nan.extents.x = float.NaN;
            generator.Populate("abc", nan);
            Assert.AreEqual(0, generator.verts.Count, "NaN extents");
            nan = Settings(m_Dynamic);
            nan.pivot.y = float.NaN;
            generator.Populate("abc", nan);
            Assert.AreEqual(0, generator.verts.Count, "a NaN pivot");
            generator.Dispose();
        }
    }
}
