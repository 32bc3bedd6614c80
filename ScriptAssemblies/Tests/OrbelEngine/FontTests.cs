using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Fonts as scripts use them: glyphs requested into a dynamic font's texture and read back,
    // the texture-rebuilt callback, and the names and glyph table of fonts made by scripts.
    [TestFixture]
    public class FontTests
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }

        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        Font Dynamic(int size)
        {
            Font font = NativeFonts.MakeDynamicFont(kDejaVuSans, size);
            Assert.IsNotNull(font);
            m_Made.Add(font);
            return font;
        }

        [Test]
        public void RequestedGlyphsAreReadAndOthersAreMissing()
        {
            Font font = Dynamic(16);
            Assert.IsTrue(font.dynamic);
            CharacterInfo info;
            Assert.IsFalse(font.GetCharacterInfo('A', out info), "never requested");
            font.RequestCharactersInTexture("AV");
            Assert.IsTrue(font.GetCharacterInfo('A', out info));
            Assert.AreEqual((int)'A', info.index);
            Assert.AreEqual(0, info.size);
            Assert.AreEqual(0, info.style);
            Assert.Greater(info.width, 0.0f, "an advance");
            Assert.Greater(info.uv.width, 0.0f);
            Assert.Less(info.uv.height, 0.0f, "rows run downwards in the texture");
            Assert.Less(info.vert.height, 0.0f);
            Assert.IsFalse(info.flipped, "'A' is taller than wide");
            Assert.IsFalse(font.GetCharacterInfo('B', out info), "not requested");
            Assert.IsFalse(font.GetCharacterInfo('A', out info, 30), "requested at another size only");
            font.RequestCharactersInTexture("A", 30, 1);
            Assert.IsTrue(font.GetCharacterInfo('A', out info, 30, 1));
            Assert.AreEqual(30, info.size);
            Assert.AreEqual(1, info.style);
            Assert.IsTrue(font.HasCharacter('A'));
            Assert.IsFalse(font.HasCharacter('\t'), "codes below 32");
        }

        [Test]
        public void EachRebuildCallsTheCallbackOnce()
        {
            Font font = Dynamic(16);
            int first = 0, second = 0;
            font.textureRebuildCallback = () => first++;
            // At 120 pixels one glyph fills each of the four cells of the first texture.
            font.RequestCharactersInTexture("ABCD", 120);
            Assert.AreEqual(0, first, "nothing was missing room");
            font.RequestCharactersInTexture("E", 120);
            Assert.AreEqual(1, first, "one rebuild");
            CharacterInfo info;
            Assert.IsTrue(font.GetCharacterInfo('A', out info, 120), "glyphs in use stay through the rebuild");

            Font.FontTextureRebuildCallback counting = () => second++;
            font.textureRebuilt += counting;
            font.RequestCharactersInTexture("FGHIJKLMNOPQRSTUVWXYZ", 120);
            Assert.Greater(second, 0);
            Assert.AreEqual(1 + second, first, "both callbacks for every later rebuild");
            font.textureRebuilt -= counting;
            font.textureRebuildCallback = null;
            font.RequestCharactersInTexture("abcdefghijklmnopqrstuvwxyz", 120);
        }

        [Test]
        public void FontsMadeByScriptsAreBitmapFonts()
        {
            var font = new Font("Made");
            m_Made.Add(font);
            Assert.AreEqual("Made", font.name);
            Assert.IsFalse(font.dynamic);
            MeshTestSupport.Logged logged = Log(() => font.fontNames = new[] { "Other" });
            CollectionAssert.AreEqual(new[] { "Font.names can only be set for dynamic fonts." }, logged.errors);
            Assert.AreEqual(0, font.fontNames.Length);

            var glyphs = new CharacterInfo[3];
            for (int i = 0; i < glyphs.Length; i++)
                glyphs[i] = new CharacterInfo { index = -1, width = 5 + i, uv = new Rect(0.1f * i, 0, 0.1f, 0.2f) };
            font.characterInfo = glyphs;
            CharacterInfo[] read = font.characterInfo;
            Assert.AreEqual(3, read.Length);
            for (int i = 0; i < read.Length; i++)
                Assert.AreEqual(i, read[i].index, "an entry without index takes its position");
            Assert.IsTrue(font.HasCharacter((char)2));
            CharacterInfo info;
            Assert.IsTrue(font.GetCharacterInfo((char)1, out info));
            Assert.AreEqual(6.0f, info.width);
            Assert.AreEqual(new Rect(0.1f, 0, 0.1f, 0.2f), info.uv);
            Assert.IsNull(font.material);
        }
    }
}
