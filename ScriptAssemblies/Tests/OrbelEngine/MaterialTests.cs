using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Shaders, materials and the global shader state as scripts use them, and a material's pass
    // drawing a mesh into a render texture on the host's device. Shader text is built for the
    // device's renderer, so without a device every shader is the error shader and the tests of
    // parsed shaders return early.
    [TestFixture]
    public class MaterialTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        // A colour, a float and a texture property; a first pass drawing the colour, a second
        // the quality level leaves out.
        const string kFlat = "Shader \"Tests/Flat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) _Gloss (\"Gloss\", Float) = 0.5 " +
                             "_MainTex (\"Base\", 2D) = \"white\" { } } SubShader { Tags { \"RenderType\" = \"Opaque\" } " +
                             "Pass { Cull Off ZTest Always ZWrite Off Color [_Color] } Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } } } }";
        const string kQueued = "Shader \"Tests/Queued\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } } }";
        // The first subshader asks for more detail than the limit allows, so the second is active.
        const string kTwoLevels = "Shader \"Tests/TwoLevels\" { SubShader { LOD 500 Tags { \"Level\" = \"High\" } Pass { } } " +
                                  "SubShader { LOD 100 Tags { \"Extra\" = \"Low\" } Pass { } Pass { } } }";

        static Material Make(string text, string name)
        {
            var material = new Material(text);
            material.name = name;
            return material;
        }

        static void Destroy(params Material[] materials)
        {
            foreach (var material in materials)
            {
                Object.DestroyImmediate(material.shader);
                Object.DestroyImmediate(material);
            }
        }

        // Linear rendering: the player asks for it and the device services report sRGB formats.
        internal static void InLinearSpace(Action action)
        {
            NativeTextures.SetPlayerColorSpace(1);
            NativeMaterials.OverrideSRGBCapability(true);
            try
            {
                Assert.AreEqual(ColorSpace.Linear, QualitySettings.activeColorSpace);
                action();
            }
            finally
            {
                NativeMaterials.OverrideSRGBCapability(false);
                NativeTextures.SetPlayerColorSpace(-1);
            }
        }

        internal static float ToLinear(float c)
        {
            return c <= 0.04045f ? c / 12.92f : (float)Math.Pow((c + 0.055) / 1.055, 2.4);
        }

        [Test]
        public void PropertyIDsAreStablePerNameAndNullIsMinusOne()
        {
            int id = Shader.PropertyToID("_TestsStable");
            Assert.AreEqual(id, Shader.PropertyToID("_TestsStable"));
            Assert.AreEqual(id, Shader.PropertyToID("_Tests" + "Stable"), "the text, not the string object");
            Assert.AreNotEqual(id, Shader.PropertyToID("_TestsOther"));
            Assert.AreEqual(-1, Shader.PropertyToID(null));
            Assert.AreNotEqual(-1, Shader.PropertyToID(new string('x', 5000)), "long names are names");
        }

        [Test]
        public void FindLooksUpOldNamesUnderTheirCurrentOnes()
        {
            var diffuse = Make(kQueued, "D");
            var fast = Make(kQueued, "F");
            NativeMaterials.RegisterShader(diffuse.shader, "Diffuse");
            NativeMaterials.RegisterShader(fast.shader, "Legacy Shaders/Diffuse Fast");
            var cases = new[]
            {
                new { name = "Diffuse", found = diffuse.shader },
                new { name = " Diffuse", found = diffuse.shader },
                new { name = "Diffuse Fast", found = fast.shader },
                new { name = " Diffuse (fast)", found = fast.shader },
                new { name = "Legacy Shaders/Diffuse Fast", found = fast.shader },
                new { name = "diffuse", found = (Shader)null },
                new { name = "Diffuse ", found = (Shader)null },
                new { name = "  Diffuse", found = (Shader)null },
                new { name = "", found = (Shader)null },
                new { name = (string)null, found = (Shader)null },
                new { name = new string('D', 4000), found = (Shader)null },
            };
            foreach (var c in cases)
            {
                Shader found = null;
                Assert.AreEqual(0, Log(() => found = Shader.Find(c.name)).errors.Length, "a miss logs nothing");
                Assert.AreSame(c.found, found, "'" + c.name + "'");
            }
            Assert.IsNull(Shader.FindBuiltin("Tests/NotBuiltin.shader"));
            Destroy(diffuse, fast);
        }

        [Test]
        public void QueuesComeFromTheShaderUntilTheMaterialSetsItsOwn()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var plain = Make(kFlat, "Plain");
            var queued = Make(kQueued, "Queued");
            Assert.AreEqual(2000, plain.shader.renderQueue, "no queue tag");
            Assert.AreEqual(2000, plain.renderQueue);
            Assert.AreEqual(3000, queued.renderQueue);
            queued.renderQueue = 2500;
            Assert.AreEqual(2500, queued.renderQueue);
            queued.renderQueue = -1;
            Assert.AreEqual(3000, queued.renderQueue, "negative: the shader's again");
            Destroy(plain, queued);
        }

        [Test]
        public void AbsentPropertiesReadAsTheirDefaultsAndDeclaredOnesAsTheShaders()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var material = Make(kFlat, "Defaults");
            Assert.AreEqual(Matrix4x4.identity, material.GetMatrix("_TestsAbsent"));
            Assert.AreEqual(new Color(0, 0, 0, 0), material.GetColor("_TestsAbsent"));
            Assert.AreEqual(Vector4.zero, material.GetVector("_TestsAbsent"));
            Assert.AreEqual(0.0f, material.GetFloat("_TestsAbsent"));
            Assert.AreEqual(0, material.GetInt("_TestsAbsent"));
            Assert.IsNull(material.GetTexture("_TestsAbsent"));
            Assert.AreEqual(Vector2.zero, material.GetTextureOffset("_TestsAbsent"));
            Assert.AreEqual(Vector2.one, material.GetTextureScale("_TestsAbsent"));
            Assert.IsFalse(material.HasProperty("_TestsAbsent"));

            Assert.IsTrue(material.HasProperty("_Color") && material.HasProperty("_Gloss"));
            Assert.AreEqual(Color.white, material.color);
            Assert.AreEqual(0.5f, material.GetFloat("_Gloss"));
            Assert.AreEqual(Vector2.one, material.mainTextureScale);
            Destroy(material);
        }

        [Test]
        public void ValuesRoundTripWithIntsTruncatedAndVectorsAsColours()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var material = Make(kFlat, "Values");
            material.SetInt("_Gloss", 3);
            Assert.AreEqual(3.0f, material.GetFloat("_Gloss"));
            var truncations = new[] { new { value = 2.7f, expected = 2 }, new { value = -2.7f, expected = -2 }, new { value = 0.99f, expected = 0 } };
            foreach (var t in truncations)
            {
                material.SetFloat(Shader.PropertyToID("_Gloss"), t.value);
                Assert.AreEqual(t.expected, material.GetInt("_Gloss"), t.value.ToString());
            }
            material.SetVector("_Color", new Vector4(0.1f, 0.2f, 0.3f, 0.4f));
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), material.color);
            var matrix = Matrix4x4.Scale(new Vector3(2, 3, 4));
            material.SetMatrix("_TestsMatrix", matrix);
            Assert.AreEqual(matrix, material.GetMatrix("_TestsMatrix"));

            var texture = new Texture2D(2, 2);
            material.mainTexture = texture;
            material.mainTextureOffset = new Vector2(0.25f, 0.5f);
            material.mainTextureScale = new Vector2(2, 3);
            Assert.AreSame(texture, material.GetTexture("_MainTex"));
            Assert.AreEqual(new Vector2(0.25f, 0.5f), material.GetTextureOffset("_MainTex"));
            Assert.AreEqual(new Vector2(2, 3), material.mainTextureScale);
            material.SetTexture("_MainTex", null);
            Assert.IsNull(material.mainTexture);
            Object.DestroyImmediate(texture);
            Destroy(material);
        }

        [Test]
        public void LinearSpaceConvertsColourPropertiesButNotTheGlobalSheet()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var material = Make(kFlat, "Linear");
            InLinearSpace(() =>
            {
                var gamma = new Color(0.5f, 0.25f, 1.0f, 0.5f);
                material.color = gamma;
                Color back = material.color;
                Assert.AreEqual(gamma.r, back.r, 1e-5f, "converted back on reading");
                Assert.AreEqual(gamma.a, back.a, 1e-6f);
                material.SetVector("_Color", new Vector4(0.5f, 0.25f, 1.0f, 0.5f));
                Assert.AreEqual(0.25f, material.GetVector("_Color").y, 1e-5f);

                Shader.SetGlobalColor("_TestsGlobalTint", gamma);
                Color stored;
                NativeMaterials.GlobalVector("_TestsGlobalTint", out stored);
                Assert.AreEqual(gamma, stored, "the global sheet takes the values unconverted");
                Shader.SetGlobalVector(Shader.PropertyToID("_TestsGlobalTint"), new Vector4(0.5f, 0.5f, 0.5f, 1));
                NativeMaterials.GlobalVector("_TestsGlobalTint", out stored);
                Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 1), stored);
            });
            Shader.SetGlobalFloat("_TestsGlobalFloat", 1.5f);
            Assert.AreEqual(1.5f, NativeMaterials.GlobalFloat("_TestsGlobalFloat"));
            Shader.SetGlobalInt("_TestsGlobalFloat", 7);
            Assert.AreEqual(7.0f, NativeMaterials.GlobalFloat("_TestsGlobalFloat"));
            Destroy(material);
        }

        [Test]
        public void SetPassRefusesIndicesTheAppliedSubShaderLacksAndPassesLeftOut()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var material = Make(kFlat, "Passes");
            Assert.AreEqual(2, material.passCount);
            foreach (int pass in new[] { 2, -1 })
            {
                bool set = true;
                var logged = Log(() => set = material.SetPass(pass));
                Assert.IsFalse(set);
                Assert.AreEqual(new[] { "Trying to access pass " + pass + ", but material 'Passes' subshader (0) has only 2 valid passes." }, logged.errors);
            }
            int recorded = NativeMaterials.RecordedPassShader();
            bool leftOut = true;
            Assert.AreEqual(0, Log(() => leftOut = material.SetPass(1)).errors.Length, "a pass the quality level leaves out is no error");
            Assert.IsFalse(leftOut);
            Assert.AreEqual(recorded, NativeMaterials.RecordedPassShader(), "nothing recorded");
            Assert.IsTrue(material.SetPass(0));
            Assert.AreEqual(material.shader.GetInstanceID(), NativeMaterials.RecordedPassShader());
            Assert.IsTrue(NativeMaterials.RecordedPassHasChannels());

            // The second subshader is active with two passes, but passes are applied from the first,
            // which has one: its missing pass is refused too.
            var levels = Make(kTwoLevels, "Levels");
            levels.shader.maximumLOD = 200;
            Assert.AreEqual(200, levels.shader.maximumLOD);
            Assert.AreEqual(2, levels.passCount);
            bool second = true;
            var refused = Log(() => second = levels.SetPass(1));
            Assert.IsFalse(second);
            Assert.AreEqual(new[] { "Trying to access pass 1, but material 'Levels' subshader (0) has only 1 valid passes." }, refused.errors);

            Assert.AreEqual("Low", levels.GetTag("Extra", false, "none"), "the active subshader's tag");
            Assert.AreEqual("High", levels.GetTag("Level", true, "none"), "found in the first subshader");
            Assert.AreEqual("none", levels.GetTag("Level", false, "none"), "not in the active one");
            Assert.AreEqual("", levels.GetTag("Missing", true));
            Assert.AreEqual("Opaque", material.GetTag("RenderType", false));
            Destroy(material, levels);
        }

        [Test]
        public void LerpClampsTAndFadesFloatsTheEndLacksTowardZero()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var start = Make(kFlat, "Start");
            var end = Make(kQueued, "End");
            var target = Make(kFlat, "Target");
            start.SetFloat("_Gloss", 4);
            start.color = new Color(0, 0, 0, 0);
            end.SetFloat("_Gloss", 8);
            end.color = new Color(1, 1, 1, 1);
            start.SetFloat("_TestsOnlyInStart", 6);
            var cases = new[] { new { t = -1.0f, gloss = 4.0f, red = 0.0f, only = 6.0f }, new { t = 2.0f, gloss = 8.0f, red = 1.0f, only = 0.0f },
                                new { t = 0.25f, gloss = 5.0f, red = 0.25f, only = 4.5f } };
            foreach (var c in cases)
            {
                target.Lerp(start, end, c.t);
                Assert.AreEqual(c.gloss, target.GetFloat("_Gloss"), 1e-5f, "t " + c.t);
                Assert.AreEqual(c.red, target.color.r, 1e-5f, "t " + c.t);
                Assert.AreEqual(c.only, target.GetFloat("_TestsOnlyInStart"), 1e-5f, "t " + c.t);
            }
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => target.Lerp(null, end, 0.5f)));
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => target.Lerp(start, null, 0.5f)));
            Destroy(start, end, target);
        }

        [Test]
        public void ConstructorsMakeMaterialsAndBadShaderTextGivesTheErrorShader()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var source = Make(kFlat, "Source");
            source.color = new Color(0.2f, 0.4f, 0.6f, 1);
            var copy = new Material(source);
            Assert.AreEqual("Source", copy.name);
            Assert.AreSame(source.shader, copy.shader);
            Assert.AreEqual(source.color, copy.color);
            var forShader = new Material(source.shader);
            Assert.AreEqual("Tests/Flat", forShader.name);
            Assert.AreEqual(Color.white, forShader.color, "the shader's defaults");
            Assert.IsTrue(source.shader.isSupported);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => new Material((Shader)null)));
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => new Material((Material)null)));

            foreach (string text in new[] { "Shader \"Broken\" { SubShader { Pass { Color [_Color } } ", "", "not a shader at all", null })
            {
                Material broken = null;
                Log(() => broken = new Material(text));
                Assert.IsNotNull(broken.shader, "never null while the error shader exists");
                Assert.IsFalse(broken.shader.isSupported, "'" + text + "'");
                Destroy(broken);
            }

            forShader.CopyPropertiesFromMaterial(source);
            Assert.AreEqual(source.color, forShader.color);
            var logged = Log(() => forShader.CopyPropertiesFromMaterial(null));
            Assert.AreEqual(new[] { "Trying to copy properties from null material." }, logged.errors);
            Assert.AreEqual(source.color, forShader.color, "unchanged");
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(forShader);
            Destroy(source);
        }

        [Test]
        public void KeywordsKeepTheirOrderWithoutDuplicatesAndGlobalOnesSetTheirBit()
        {
            var material = Make(kFlat, "Keywords");
            material.EnableKeyword("TESTS_A");
            material.EnableKeyword("TESTS_B");
            material.EnableKeyword("TESTS_A");
            Assert.AreEqual(new[] { "TESTS_A", "TESTS_B" }, material.shaderKeywords);
            material.DisableKeyword("TESTS_A");
            material.DisableKeyword("TESTS_NEVER");
            Assert.AreEqual(new[] { "TESTS_B" }, material.shaderKeywords);
            material.shaderKeywords = new[] { "TESTS_C", "TESTS_D" };
            Assert.AreEqual(new[] { "TESTS_C", "TESTS_D" }, material.shaderKeywords);
            material.shaderKeywords = null;
            Assert.AreEqual(0, material.shaderKeywords.Length);

            Assert.IsFalse(NativeMaterials.GlobalKeywordEnabled("TESTS_GLOBAL"));
            Shader.EnableKeyword("TESTS_GLOBAL");
            Shader.EnableKeyword("TESTS_GLOBAL");
            Assert.IsTrue(NativeMaterials.GlobalKeywordEnabled("TESTS_GLOBAL"));
            Shader.DisableKeyword("TESTS_GLOBAL");
            Assert.IsFalse(NativeMaterials.GlobalKeywordEnabled("TESTS_GLOBAL"));
            Shader.DisableKeyword("TESTS_NEVER_ENABLED");
            Assert.IsFalse(NativeMaterials.GlobalKeywordEnabled("TESTS_NEVER_ENABLED"));
            Destroy(material);
        }

        [Test]
        public void GlobalTextureMatrixNamesRefuseEmptyNamesAndWarmupRunsOnADevice()
        {
            var cases = new[]
            {
                new { property = "", matrix = "_M", error = "SetGlobalTextureMatrixName: Invalid empty propertyName" },
                new { property = (string)null, matrix = "", error = "SetGlobalTextureMatrixName: Invalid empty propertyName" },
                new { property = "_TestsTex", matrix = "", error = "SetGlobalTextureMatrixName: Invalid empty matrixName" },
                new { property = "_TestsTex", matrix = (string)null, error = "SetGlobalTextureMatrixName: Invalid empty matrixName" },
            };
            foreach (var c in cases)
                Assert.AreEqual(new[] { c.error }, Log(() => Shader.SetGlobalTextureMatrixName(c.property, c.matrix)).errors);
            Assert.AreEqual(0, Log(() => Shader.SetGlobalTextureMatrixName("_TestsNoTexture", "_M")).errors.Length, "no texture: nothing");
            Assert.AreEqual(0, Log(() => Shader.SetGlobalTexGenMode("_TestsNoTexture", 2)).errors.Length);

            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            // The warm-up draws, so it needs a complete target.
            var material = Make(kFlat, "Warm");
            var target = new RenderTexture(4, 4, 16);
            RenderTexture.active = target;
            NativeLog.BeginCapture();
            Shader.WarmupAllShaders();
            string console = NativeLog.EndCapture();
            RenderTexture.active = null;
            StringAssert.StartsWith("Shader warmup: ", console);
            Object.DestroyImmediate(target);
            Destroy(material);
        }

        // A buffer binds its device handle; null, or a buffer without its native record, binds none.
        [Test]
        public void BuffersBindTheirDeviceHandleOrNone()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var material = Make(kFlat, "Buffers");
            var recorded = new ComputeBuffer(4, 16);
            var bare = new ComputeBuffer(4, 16);
            bare.Release();
            int handle = NativeDrawing.ComputeBufferHandle(recorded);
            Assert.AreNotEqual(0, handle, "the device hands out a handle");
            // Each case replaces what the one before bound.
            var cases = new[]
            {
                new { what = "with its record", buffer = recorded, expected = handle },
                new { what = "no native record", buffer = bare, expected = 0 },
                new { what = "with its record again", buffer = recorded, expected = handle },
                new { what = "null", buffer = (ComputeBuffer)null, expected = 0 },
            };
            foreach (var c in cases)
            {
                Shader.SetGlobalBuffer("_TestsBuffer", c.buffer);
                material.SetBuffer("_TestsBuffer", c.buffer);
                Assert.AreEqual(c.expected, NativeMaterials.GlobalBuffer("_TestsBuffer"), c.what);
                Assert.AreEqual(c.expected, NativeMaterials.MaterialBuffer(material, "_TestsBuffer"), c.what);
            }
            recorded.Release();
            Destroy(material);
        }

        // A mesh and a material made from scripts, drawn with the recorded pass into a render
        // texture whose pixels read back the material's colour.
        [Test]
        public void AMaterialPassDrawsAScriptMeshInItsColour()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var quad = new Mesh();
            quad.vertices = new[] { new Vector3(-1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
            quad.triangles = new[] { 0, 1, 2, 0, 2, 3 };
            var material = Make(kFlat, "Painted");
            var target = new RenderTexture(16, 16, 16);
            var readBack = new Texture2D(16, 16, TextureFormat.ARGB32, false);
            var cases = new[]
            {
                new { linear = false, color = new Color(0.2f, 0.6f, 0.8f, 1) },
                new { linear = true, color = new Color(0.5f, 0.25f, 1.0f, 1) },
            };
            foreach (var c in cases)
            {
                var pass = c;
                Action draw = () =>
                {
                    RenderTexture.active = target;
                    Color black = Color.black;
                    NativeTextures.ClearActiveTarget(ref black);
                    material.color = pass.color;
                    Assert.IsTrue(material.SetPass(0));
                    Assert.IsTrue(NativeMaterials.DrawWithRecordedPass(quad, 16, 16));
                    readBack.ReadPixels(new Rect(0, 0, 16, 16), 0, 0);
                    RenderTexture.active = null;
                };
                if (c.linear)
                    InLinearSpace(draw);
                else
                    draw();
                // In linear space the pass reads the converted value; the target stores it as it is.
                Color expected = c.linear ? new Color(ToLinear(c.color.r), ToLinear(c.color.g), ToLinear(c.color.b), 1) : c.color;
                foreach (var xy in new[] { new[] { 8, 8 }, new[] { 1, 1 }, new[] { 14, 14 } })
                {
                    Color32 pixel = readBack.GetPixel(xy[0], xy[1]);
                    string what = (c.linear ? "linear " : "gamma ") + xy[0] + "," + xy[1] + " " + pixel;
                    Assert.AreEqual(Mathf.RoundToInt(expected.r * 255), pixel.r, 2, what);
                    Assert.AreEqual(Mathf.RoundToInt(expected.g * 255), pixel.g, 2, what);
                    Assert.AreEqual(Mathf.RoundToInt(expected.b * 255), pixel.b, 2, what);
                }
            }
            Object.DestroyImmediate(readBack);
            Object.DestroyImmediate(target);
            Object.DestroyImmediate(quad);
            Destroy(material);
            Assert.IsFalse(NativeMaterials.DrawWithRecordedPass(new Mesh(), 16, 16), "the recorded shader is gone");
        }
    }
}
