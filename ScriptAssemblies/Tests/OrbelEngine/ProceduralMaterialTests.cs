using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Procedural materials as scripts see them, on a material of a known graph (the host's
    // fixture): its inputs read by name and set for the next generation, the cache flags and
    // budget, presets, rebuilds, and the generated pixels of its raw output against the graph's
    // own formula.
    [TestFixture]
    public class ProceduralMaterialTests
    {
        readonly List<ProceduralMaterial> m_Made = new List<ProceduralMaterial>();

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (ProceduralMaterial made in m_Made)
                NativeProcedural.DestroyMaterial(made);
            m_Made.Clear();
        }

        ProceduralMaterial Make(bool readable)
        {
            ProceduralMaterial material = NativeProcedural.MakeMaterial(readable, false);
            m_Made.Add(material);
            return material;
        }

        // Linked and generated once, so that its generator is set up.
        ProceduralMaterial Generated(bool readable)
        {
            ProceduralMaterial material = Make(readable);
            material.RebuildTexturesImmediately();
            return material;
        }

        // The graph's "Blend" output at pixel (x, y) of its 8 x 4: a gradient across x blended by
        // mix into a gradient across y, each sampled at the pixel's centre, as a rounded byte.
        static byte BlendByte(int x, int y, float mix)
        {
            float across = (x + 0.5f) / 8f, up = (y + 0.5f) / 4f;
            float value = across + (up - across) * mix;
            return (byte)Math.Floor(value * 255f + 0.5f);
        }

        [Test]
        public void DescriptionsTellEachInputInOrder()
        {
            ProceduralPropertyDescription[] descriptions = Make(false).GetProceduralPropertyDescriptions();
            var names = new List<string>();
            foreach (ProceduralPropertyDescription d in descriptions)
                names.Add(d.name);
            Assert.AreEqual(new[] { "mix", "flag", "style", "tint", "image", "$outputsize" }, names.ToArray());
            ProceduralPropertyDescription mix = descriptions[0];
            Assert.AreEqual(new[] { "Mix", "Blend" }, new[] { mix.label, mix.group });
            Assert.AreEqual(1, mix.type);
            Assert.IsTrue(mix.hasRange);
            Assert.AreEqual(new[] { 0f, 1f, 0.05f }, new[] { mix.minimum, mix.maximum, mix.step });
            Assert.IsEmpty(mix.enumOptions);
            Assert.IsEmpty(mix.componentLabels);
            Assert.IsFalse(descriptions[1].hasRange, "flag");
            Assert.AreEqual("", descriptions[1].label, "flag has no label");
            Assert.AreEqual(7, descriptions[2].type);
            Assert.AreEqual(new[] { "Flat", "Round", "Sharp" }, descriptions[2].enumOptions);
            Assert.AreEqual(new[] { "Red", "Green", "Blue", "Alpha" }, descriptions[3].componentLabels);
            Assert.AreEqual(8, descriptions[4].type, "a texture input");
        }

        [Test]
        public void InputsReadByNameAndUnknownNamesReadTheirDefaults()
        {
            ProceduralMaterial material = Make(false);
            var tint = new Vector4(0.1f, 0.2f, 0.3f, 0.4f);
            Assert.IsTrue(material.HasProceduralProperty("mix"));
            Assert.AreEqual(0.25f, material.GetProceduralFloat("mix"));
            Assert.IsTrue(material.GetProceduralBoolean("flag"), "0.6 is above the threshold");
            Assert.AreEqual(1, material.GetProceduralEnum("style"), "the item of value 5");
            Assert.AreEqual(tint, material.GetProceduralVector("tint"));
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), material.GetProceduralColor("tint"), "no colour-space conversion");
            Assert.AreEqual(-1, material.GetProceduralEnum("mix"), "a value that is no item's");
            Assert.IsNull(material.GetProceduralTexture("image"), "an image input without a texture");
            Assert.IsNull(material.GetProceduralTexture("mix"), "not an image input");
            foreach (string unknown in new[] { "Mix", "nope", "", null })
            {
                string what = "'" + unknown + "'";
                Assert.IsFalse(material.HasProceduralProperty(unknown), what);
                Assert.IsFalse(material.GetProceduralBoolean(unknown), what);
                Assert.AreEqual(0f, material.GetProceduralFloat(unknown), what);
                Assert.AreEqual(Vector4.zero, material.GetProceduralVector(unknown), what);
                Assert.AreEqual(new Color(0, 0, 0, 0), material.GetProceduralColor(unknown), what);
                Assert.AreEqual(-1, material.GetProceduralEnum(unknown), what);
                Assert.IsNull(material.GetProceduralTexture(unknown), what);
                Assert.IsFalse(material.IsProceduralPropertyCached(unknown), what);
                material.SetProceduralFloat(unknown, 3);
                material.CacheProceduralProperty(unknown, true);
            }
            material.RebuildTexturesImmediately();
            Assert.AreEqual(0.25f, material.GetProceduralFloat("mix"), "setting unknown names changed nothing");
        }

        [Test]
        public void SetValuesWaitForTheNextGenerationAndItsPixelsFollowTheGraph()
        {
            ProceduralMaterial material = Generated(true);
            ProceduralTexture blend = material.GetGeneratedTexture("Blend");
            Assert.IsTrue(blend.HasBeenGenerated());
            Color32[] before = blend.GetPixels32(0, 0, 8, 4);
            for (int i = 0; i < 32; i++)
                Assert.AreEqual(BlendByte(i % 8, i / 8, 0.25f), before[i].g, 1, "stored mix, pixel " + i);

            material.SetProceduralFloat("mix", 0.75f);
            material.SetProceduralFloat("flag", 0.5f);
            material.SetProceduralEnum("style", 2);
            material.SetProceduralVector("tint", new Vector4(1, 2, 3, 4));
            Assert.AreEqual(0.25f, material.GetProceduralFloat("mix"), "the old value until the material is generated");
            Assert.IsTrue(material.GetProceduralBoolean("flag"));
            Assert.AreEqual(1, material.GetProceduralEnum("style"));
            material.RebuildTexturesImmediately();
            Assert.IsFalse(material.isProcessing);
            Assert.AreEqual(0.75f, material.GetProceduralFloat("mix"));
            Assert.IsFalse(material.GetProceduralBoolean("flag"), "0.5 is not above the threshold");
            Assert.AreEqual(2, material.GetProceduralEnum("style"));
            Assert.AreEqual(new Vector4(1, 2, 3, 4), material.GetProceduralVector("tint"));

            Color32[] after = blend.GetPixels32(0, 0, 8, 4);
            for (int i = 0; i < 32; i++)
            {
                byte expected = BlendByte(i % 8, i / 8, 0.75f);
                Assert.AreEqual(expected, after[i].r, 1, "pixel " + i);
                Assert.AreEqual(after[i].r, after[i].g, "pixel " + i);
                Assert.AreEqual(after[i].r, after[i].b, "pixel " + i);
            }
            // A block from (5, 2) reaching past the right edge: what lies inside, zero beyond.
            Color32[] block = blend.GetPixels32(5, 2, 4, 2);
            Assert.AreEqual(8, block.Length);
            for (int row = 0; row < 2; row++)
                for (int column = 0; column < 4; column++)
                {
                    byte value = block[row * 4 + column].r;
                    string what = "block (" + column + ", " + row + ")";
                    if (column < 3)
                        Assert.AreEqual(BlendByte(5 + column, 2 + row, 0.75f), value, 1, what);
                    else
                        Assert.AreEqual(new Color32(0, 0, 0, 0), block[row * 4 + column], what);
                }

            // Enumeration indices outside the items, and clamped values.
            foreach (int index in new[] { 3, -1, int.MaxValue })
                material.SetProceduralEnum("style", index);
            material.SetProceduralFloat("mix", 7);
            material.RebuildTexturesImmediately();
            Assert.AreEqual(2, material.GetProceduralEnum("style"), "no item, nothing set");
            Assert.AreEqual(1f, material.GetProceduralFloat("mix"), "kept in its range");
        }

        [Test]
        public void ATextureOnTheImageInputIsQueuedLikeAnyValue()
        {
            ProceduralMaterial material = Generated(false);
            var image = new Texture2D(2, 2);
            material.SetProceduralTexture("image", image);
            material.SetProceduralTexture("mix", image);
            Assert.IsNull(material.GetProceduralTexture("image"), "until the next generation");
            material.RebuildTexturesImmediately();
            Assert.AreSame(image, material.GetProceduralTexture("image"));
            Assert.AreEqual(0.25f, material.GetProceduralFloat("mix"), "not an image input: nothing set");
            material.SetProceduralTexture("image", null);
            material.RebuildTexturesImmediately();
            Assert.IsNull(material.GetProceduralTexture("image"));
            Object.DestroyImmediate(image);
        }

        [Test]
        public void CacheFlagsBudgetCodesAndSettings()
        {
            ProceduralMaterial material = Make(false);
            Assert.IsFalse(material.IsProceduralPropertyCached("mix"));
            material.CacheProceduralProperty("mix", true);
            material.CacheProceduralProperty("tint", true);
            Assert.IsTrue(material.IsProceduralPropertyCached("mix"));
            material.CacheProceduralProperty("tint", false);
            Assert.IsFalse(material.IsProceduralPropertyCached("tint"));
            material.ClearCache();
            Assert.IsFalse(material.IsProceduralPropertyCached("mix"), "cleared on every input");

            var sizes = new[]
            {
                new { size = 0, code = 1 }, new { size = 1, code = 2 }, new { size = 2, code = 3 }, new { size = 3, code = 3 },
                new { size = 4, code = 0 }, new { size = 7, code = 0 }, new { size = -1, code = 0 },
            };
            foreach (var s in sizes)
            {
                material.cacheSize = s.size;
                Assert.AreEqual(s.code, material.cacheSize, "size " + s.size);
            }

            material.animationUpdateRate = -5;
            Assert.AreEqual(-5, material.animationUpdateRate, "stored unchecked");
            Assert.IsFalse(material.isReadable);
            material.isReadable = true;
            Assert.IsTrue(material.isReadable);
            Assert.AreEqual(0, material.loadingBehavior);
            Assert.IsFalse(material.isLoadTimeGenerated);
            material.isLoadTimeGenerated = true;
            Assert.AreEqual(1, material.loadingBehavior);
            Assert.IsTrue(material.isLoadTimeGenerated);
            material.isLoadTimeGenerated = false;
            Assert.AreEqual(0, material.loadingBehavior);
            Assert.IsFalse(material.isLoadTimeGenerated);
            Assert.IsFalse(material.isCachedDataAvailable, "nothing cached for it");
            Assert.IsTrue(ProceduralMaterial.isSupported);

            int usage = ProceduralMaterial.substanceProcessorUsage;
            ProceduralMaterial.substanceProcessorUsage = 2;
            Assert.AreEqual(2, ProceduralMaterial.substanceProcessorUsage);
            ProceduralMaterial.substanceProcessorUsage = usage;
        }

        [Test]
        public void PresetsWriteTheValuesAndReadOnlyWellFormedText()
        {
            ProceduralMaterial material = Generated(false);
            string preset = material.preset;
            StringAssert.StartsWith("<sbspresets formatversion=\"1.0\" count=\"1\">\n", preset);
            StringAssert.Contains("<presetinput identifier=\"mix\" uid=\"100\" type=\"0\" value=\"0.250000\"/>", preset);
            StringAssert.Contains("<presetinput identifier=\"style\" uid=\"102\" type=\"4\" value=\"5\"/>", preset);

            var ignored = new[]
            {
                new { what = "no format version", text = preset.Replace(" formatversion=\"1.0\"", "").Replace("0.250000", "0.5") },
                new { what = "another format version", text = preset.Replace("formatversion=\"1.0\"", "formatversion=\"2.0\"").Replace("0.250000", "0.5") },
                new { what = "empty", text = "" },
                new { what = "null", text = (string)null },
            };
            foreach (var i in ignored)
            {
                Assert.IsEmpty(TextureTestSupport.Errors(() => material.preset = i.text), i.what);
                material.RebuildTexturesImmediately();
                Assert.AreEqual(0.25f, material.GetProceduralFloat("mix"), i.what);
            }
            string lines = "<sbspresets formatversion=\"1.0\" count=\"1\">\n" +
                           " <presetinput identifier=\"mix\" uid=\"100\" type=\"0\" value=\"0.5\"/>\n" +
                           " <presetinput identifier=\"style\" type=\"4\" value=\"9,1\"/>\n" +
                           " <presetinput identifier=\"tint\" type=\"0\" value=\"1,1,1,1\"/>\n" +
                           " <presetinput identifier=\"flag\" type=\"0\" value=\"0.1\n" +
                           " <presetinput identifier=\"nope\" type=\"0\" value=\"1\"/>\n" +
                           " <presetinput identifier=\"style\" type=\"4\" value=\"9";
            material.preset = lines;
            material.RebuildTexturesImmediately();
            Assert.AreEqual(0.5f, material.GetProceduralFloat("mix"), "a well-formed line");
            Assert.AreEqual(1, material.GetProceduralEnum("style"), "too many values; then a line cut at the text's end");
            Assert.AreEqual(new Vector4(0.1f, 0.2f, 0.3f, 0.4f), material.GetProceduralVector("tint"), "the wrong type");
            Assert.IsTrue(material.GetProceduralBoolean("flag"), "an unclosed value");
        }

        [Test]
        public void GeneratedTexturesAnswerTheirOutputsAndWarnWhenTheyKeepNoPixels()
        {
            ProceduralMaterial material = Generated(true);
            Texture[] textures = material.GetGeneratedTextures();
            Assert.AreEqual(2, textures.Length);
            Assert.AreEqual(new[] { "Blend", "Tint" }, new[] { textures[0].name, textures[1].name });
            ProceduralTexture blend = material.GetGeneratedTexture("Blend");
            ProceduralTexture tint = material.GetGeneratedTexture("Tint");
            Assert.AreSame(textures[0], blend);
            Assert.IsNull(material.GetGeneratedTexture("blend"));
            Assert.IsNull(material.GetGeneratedTexture(null));
            Assert.AreSame(material, blend.GetProceduralMaterial());
            Assert.AreEqual(new[] { 3, 0 }, new[] { blend.GetProceduralOutputType(), tint.GetProceduralOutputType() });
            Assert.IsTrue(blend.hasAlpha, "raw");
            Assert.IsFalse(tint.hasAlpha);
            Assert.AreEqual(TextureFormat.RGBA32, blend.format);
            Assert.IsTrue(tint.HasBeenGenerated());
            Assert.AreEqual(new[] { 8, 4 }, new[] { blend.width, blend.height });

            foreach (var size in new[] { new[] { 0, 0 }, new[] { -3, 1 }, new[] { 1, -8 } })
                Assert.AreEqual(1, blend.GetPixels32(0, 0, size[0], size[1]).Length, size[0] + " x " + size[1]);

            MeshTestSupport.Logged notRaw = MeshTestSupport.Log(() =>
                Assert.AreEqual(new Color32[16], tint.GetPixels32(0, 0, 4, 4), "nothing copied"));
            Assert.AreEqual(new[] { "Substance Graph should be set to RAW in order to use GetPixels32 on its texture outputs." },
                            notRaw.warnings);
            Assert.IsEmpty(notRaw.errors);
            material.isReadable = false;
            MeshTestSupport.Logged notReadable = MeshTestSupport.Log(() =>
                Assert.AreEqual(new Color32[32], blend.GetPixels32(0, 0, 8, 4), "nothing copied"));
            Assert.AreEqual(new[] { "The isReadable property of Substance Graph should be set to true in order to use GetPixels32 on its " +
                                    "texture outputs." }, notReadable.warnings);
        }

        [Test]
        public void RebuildingImmediatelyReturnsWhenTheGenerationFails()
        {
            ProceduralMaterial broken = NativeProcedural.MakeMaterial(true, true);
            m_Made.Add(broken);
            TextureTestSupport.Errors(() => broken.RebuildTexturesImmediately());
            Assert.IsFalse(broken.isProcessing);
            Assert.IsFalse(broken.GetGeneratedTexture("Blend").HasBeenGenerated());
            broken.RebuildTexturesImmediately();
            ProceduralMaterial.StopRebuilds();
            Assert.IsFalse(broken.isProcessing);
        }

        [Test]
        public void MembersOfAGoneMaterialRaise()
        {
            ProceduralMaterial material = Make(false);
            ProceduralTexture blend = material.GetGeneratedTexture("Blend");
            m_Made.Remove(material);
            NativeProcedural.DestroyMaterial(material);
            var calls = new[]
            {
                new { what = "GetProceduralFloat", call = (Action)(() => material.GetProceduralFloat("mix")) },
                new { what = "RebuildTexturesImmediately", call = (Action)(() => material.RebuildTexturesImmediately()) },
                new { what = "cacheSize", call = (Action)(() => material.cacheSize = 1) },
                new { what = "GetPixels32", call = (Action)(() => blend.GetPixels32(0, 0, 1, 1)) },
            };
            foreach (var c in calls)
                Assert.IsInstanceOf<NullReferenceException>(TextureTestSupport.Raised(c.call), c.what);
        }
    }
}
