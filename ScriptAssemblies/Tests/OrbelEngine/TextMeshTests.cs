using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Text meshes as scripts set them: defaults, values stored without range checks (anchor and
    // alignment narrowed to 16 bits), colours kept as bytes, and one rebuild per effective change.
    [TestFixture]
    public class TextMeshTests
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

        TextMesh MakeTextMesh()
        {
            GameObject go = new GameObject("Title");
            m_Made.Add(go);
            TextMesh textMesh = go.AddComponent<TextMesh>();
            Font font = NativeFonts.MakeDynamicFont(kDejaVuSans, 16);
            m_Made.Add(font);
            textMesh.font = font;
            return textMesh;
        }

        static int Rebuilds(TextMesh textMesh, Action change)
        {
            int before = NativeTextMeshes.RebuildCount(textMesh);
            change();
            return NativeTextMeshes.RebuildCount(textMesh) - before;
        }

        [Test]
        public void ANewTextMeshHasTheDefaultsAndAMeshRenderer()
        {
            TextMesh textMesh = MakeTextMesh();
            Assert.AreEqual(new object[] { "", 0, 0, 0.0f, 0, 0, 1.0f, 1.0f, 4.0f, true, Color.white },
                            new object[] { textMesh.text, textMesh.fontSize, textMesh.fontStyle, textMesh.offsetZ,
                                           textMesh.alignment, textMesh.anchor, textMesh.characterSize,
                                           textMesh.lineSpacing, textMesh.tabSize, textMesh.richText, textMesh.color });
            Assert.IsNotNull(textMesh.GetComponent<MeshRenderer>());
        }

        [Test]
        public void AnchorAndAlignmentAreNarrowedTo16BitsAndOtherValuesStoredAsGiven()
        {
            TextMesh textMesh = MakeTextMesh();
            int[,] narrowing = { { 70000, 4464 }, { -1, -1 }, { 32768, -32768 }, { 5, 5 } };
            for (int i = 0; i < narrowing.GetLength(0); ++i)
            {
                textMesh.anchor = narrowing[i, 0];
                textMesh.alignment = narrowing[i, 0];
                Assert.AreEqual(narrowing[i, 1], textMesh.anchor, "anchor " + narrowing[i, 0]);
                Assert.AreEqual(narrowing[i, 1], textMesh.alignment, "alignment " + narrowing[i, 0]);
            }
            textMesh.fontSize = -3;
            textMesh.fontStyle = 9;
            textMesh.tabSize = 0.5f;
            textMesh.text = null;
            Assert.AreEqual(new object[] { -3, 9, 0.5f, "" },
                            new object[] { textMesh.fontSize, textMesh.fontStyle, textMesh.tabSize, textMesh.text });
        }

        [Test]
        public void ColoursAreStoredAsRoundedClampedBytes()
        {
            TextMesh textMesh = MakeTextMesh();
            textMesh.color = new Color(1, 0.5f, 0, 1);
            Color read = textMesh.color;
            Assert.AreEqual(new float[] { 1, 128 / 255.0f, 0, 1 }, new float[] { read.r, read.g, read.b, read.a });
            textMesh.color = new Color(2, -1, 0.5f, 1);
            read = textMesh.color;
            Assert.AreEqual(new float[] { 1, 0, 128 / 255.0f, 1 }, new float[] { read.r, read.g, read.b, read.a });
        }

        [Test]
        public void EachEffectiveChangeRebuildsOnce()
        {
            TextMesh textMesh = MakeTextMesh();
            textMesh.text = "Ride";
            textMesh.color = Color.white;
            Assert.AreEqual(0, Rebuilds(textMesh, () => textMesh.text = "Ride"), "same text");
            Assert.AreEqual(1, Rebuilds(textMesh, () => textMesh.text = "Ride!".Substring(1)), "same length, other bytes");
            Assert.AreEqual(0, Rebuilds(textMesh, () => textMesh.color = new Color(0.999f, 1, 1, 1)), "same bytes");
            Assert.AreEqual(1, Rebuilds(textMesh, () => textMesh.color = new Color(1, 1, 1, 0.5f)), "alpha");
            Assert.AreEqual(0, Rebuilds(textMesh, () => textMesh.anchor = textMesh.anchor), "same anchor");
            Assert.AreEqual(5, Rebuilds(textMesh, () =>
            {
                textMesh.characterSize = 2;
                textMesh.lineSpacing = 1.5f;
                textMesh.offsetZ = 1;
                textMesh.richText = false;
                textMesh.fontSize = 20;
            }), "five changes");
            Assert.AreEqual(0, Rebuilds(textMesh, () =>
            {
                textMesh.characterSize = 2;
                textMesh.fontSize = 20;
                textMesh.font = textMesh.font;
            }), "the same values again");
        }

        [Test]
        public void AFontSizeOnABitmapFontWarnsOnceForANewLayoutAndIsStored()
        {
            TextMesh textMesh = MakeTextMesh();
            Font bitmap = new Font("Bitmap");
            m_Made.Add(bitmap);
            textMesh.font = bitmap;
            textMesh.fontSize = 20;
            // The size is no part of a bitmap font's layout: the next new text makes the layout
            // that warns; the same text again reuses it.
            MeshTestSupport.Logged logged = Log(() =>
            {
                textMesh.text = "ab";
                textMesh.text = "a";
                textMesh.text = "ab";
            });
            CollectionAssert.AreEqual(new[] { "Font size and style overrides are only supported for dynamic fonts.",
                                              "Font size and style overrides are only supported for dynamic fonts." },
                                      logged.warnings);
            Assert.AreEqual(20, textMesh.fontSize);
        }

        [Test]
        public void ADestroyedTextMeshRaisesTheEmptyNullReference()
        {
            TextMesh textMesh = MakeTextMesh();
            Object.DestroyImmediate(textMesh);
            NullReferenceException raised = Assert.Throws<NullReferenceException>(() => { float z = textMesh.offsetZ; });
            Assert.AreEqual("", raised.Message);
        }
    }
}
