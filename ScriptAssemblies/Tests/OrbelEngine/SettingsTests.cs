using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The render, quality and lightmap settings as scripts change them: fog reaching the device,
    // stored values, quality levels remembered across starts with their clamps, lightmap sets
    // written and read back through LightmapData, and light probes blended at positions.
    [TestFixture]
    public class SettingsTests
    {
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }
        static bool HasDevice { get { return TextureTestSupport.HasDevice; } }

        readonly List<Object> m_Made = new List<Object>();

        T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        [TearDown]
        public void Restore()
        {
            RenderSettings.fog = false;
            RenderSettings.fogMode = FogMode.ExponentialSquared;
            RenderSettings.fogColor = new Color(0.5f, 0.5f, 0.5f, 1);
            RenderSettings.fogDensity = 0.01f;
            RenderSettings.fogStartDistance = 0;
            RenderSettings.fogEndDistance = 300;
            RenderSettings.ambientLight = new Color(0.2f, 0.2f, 0.2f, 1);
            RenderSettings.haloStrength = 0.5f;
            RenderSettings.flareStrength = 1;
            RenderSettings.flareFadeSpeed = 3;
            RenderSettings.skybox = null;
            LightmapSettings.lightmaps = null;
            LightmapSettings.lightmapsMode = LightmapsMode.Dual;
            LightmapSettings.lightProbes = null;
            // The level the tests' textures expect (full size, anisotropic filtering per texture),
            // and no remembered level for quality settings made later.
            QualitySettings.SetQualityLevel(3);
            PlayerPrefs.DeleteKey("OrbelGraphicsQuality");
            NativeCameras.SetAntiAliasing(-1);
            NativeScreen.Reset();
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made is Component ? ((Component)made).gameObject : made);
            m_Made.Clear();
        }

        // A Texture2D wrapper that stands for another kind of texture.
        static Texture2D Disguised(Texture texture)
        {
            var forged = (Texture2D)FormatterServices.GetUninitializedObject(typeof(Texture2D));
            typeof(Object).GetField("m_InstanceID", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(forged, texture.GetInstanceID());
            return forged;
        }

        static Vector4 DeviceFog(out Color color)
        {
            Vector4 startEndDensity;
            NativeSettings.DeviceFog(out startEndDensity, out color);
            return startEndDensity;
        }

        [Test]
        public void FogOffHandsTheDeviceItsFarDefaultsWhateverIsStored()
        {
            RenderSettings.fogMode = FogMode.Linear;
            RenderSettings.fogStartDistance = 5;
            RenderSettings.fogEndDistance = 50;
            RenderSettings.fogDensity = 0.25f;
            var cases = new[]
            {
                new { fog = true, mode = 1, start = 5.0f, end = 50.0f, density = 0.25f },
                new { fog = false, mode = 0, start = 10000.0f, end = 20000.0f, density = 0.0f },
            };
            foreach (var c in cases)
            {
                RenderSettings.fog = c.fog;
                Assert.AreEqual(c.fog, RenderSettings.fog);
                Assert.AreEqual(c.mode, NativeSettings.DeviceFogMode(), "fog " + c.fog);
                if (HasDevice)
                {
                    Color color;
                    Assert.AreEqual(new Vector4(c.start, c.end, c.density, 0), DeviceFog(out color), "fog " + c.fog);
                }
                Assert.AreEqual(new object[] { FogMode.Linear, 5.0f, 50.0f, 0.25f },
                                new object[] { RenderSettings.fogMode, RenderSettings.fogStartDistance, RenderSettings.fogEndDistance, RenderSettings.fogDensity },
                                "the stored values read back unchanged");
            }
            // A code outside the three modes is stored and handed on as it is.
            RenderSettings.fog = true;
            RenderSettings.fogMode = (FogMode)7;
            Assert.AreEqual((FogMode)7, RenderSettings.fogMode);
            Assert.AreEqual(7, NativeSettings.DeviceFogMode());
        }

        [Test]
        public void TheFogColourReachesTheDeviceLinearisedInLinearSpace()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var grey = new Color(0.5f, 0.5f, 0.5f, 1);
            var cases = new[]
            {
                new { linear = false, color = grey, expected = grey },
                // ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.2140; 0.02 is below the linear threshold: 0.02 / 12.92.
                new { linear = true, color = grey, expected = new Color(0.2140f, 0.2140f, 0.2140f, 1) },
                new { linear = true, color = new Color(0.02f, 1, 0, 0.25f), expected = new Color(0.001548f, 1, 0, 0.25f) },
            };
            foreach (var c in cases)
            {
                var pass = c;
                Color device = Color.clear;
                Action set = () =>
                {
                    RenderSettings.fogColor = pass.color;
                    DeviceFog(out device);
                };
                if (c.linear)
                    MaterialTests.InLinearSpace(set);
                else
                    set();
                string what = (c.linear ? "linear " : "gamma ") + c.color;
                Assert.AreEqual(c.expected.r, device.r, 0.0005f, what);
                Assert.AreEqual(c.expected.g, device.g, 0.0005f, what);
                Assert.AreEqual(c.expected.b, device.b, 0.0005f, what);
                Assert.AreEqual(c.expected.a, device.a, 0.0f, what + ": alpha as stored");
                Assert.AreEqual(c.color, RenderSettings.fogColor, what + ": stored as given");
            }
        }

        [Test]
        public void AmbientHaloAndFlareValuesAreStoredAsGivenAndReachTheLightsFlares()
        {
            var ambient = new Color(0.1f, 0.9f, 2.5f, -1);
            RenderSettings.ambientLight = ambient;
            Assert.AreEqual(ambient, RenderSettings.ambientLight, "no clamp");
            RenderSettings.haloStrength = 5;
            RenderSettings.flareFadeSpeed = -2;
            Assert.AreEqual(5.0f, RenderSettings.haloStrength);
            Assert.AreEqual(-2.0f, RenderSettings.flareFadeSpeed);

            Light light = Keep(new GameObject("Sun")).AddComponent<Light>();
            light.flare = NativeCameras.NewFlare();
            Keep(light.flare);
            Assert.AreEqual(1.0f, NativeSettings.LightFlareBrightness(light), "the flare record takes the flare strength");
            RenderSettings.flareStrength = 0.25f;
            Assert.AreEqual(0.25f, RenderSettings.flareStrength);
            Assert.AreEqual(0.25f, NativeSettings.LightFlareBrightness(light), "every light's flare is refreshed at once");
        }

        [Test]
        public void TheSkyboxIsTheMaterialSetOrNone()
        {
            Assert.IsNull(RenderSettings.skybox);
            var sky = Keep(new Material("Shader \"Tests/SettingsSky\" { SubShader { Pass { } } }"));
            Keep(sky.shader);
            RenderSettings.skybox = sky;
            Assert.AreSame(sky, RenderSettings.skybox);
            RenderSettings.skybox = null;
            Assert.IsNull(RenderSettings.skybox);
            RenderSettings.skybox = sky;
            Object.DestroyImmediate(sky);
            Assert.IsNull(RenderSettings.skybox, "a destroyed material reads as none");
        }

        [Test]
        public void QualityLevelsClampIntoTheListAndAreRememberedInThePreferences()
        {
            Assert.AreEqual(new[] { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" }, QualitySettings.names);
            // The lod biases of the six built-in levels tell which one was applied.
            float[] biases = { 0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f };
            var cases = new[]
            {
                new { what = "SetQualityLevel(-5)", change = (Action)(() => QualitySettings.SetQualityLevel(-5)), level = 0 },
                new { what = "DecreaseLevel at 0", change = (Action)(() => QualitySettings.DecreaseLevel()), level = 0 },
                new { what = "IncreaseLevel", change = (Action)(() => QualitySettings.IncreaseLevel()), level = 1 },
                new { what = "SetQualityLevel(99)", change = (Action)(() => QualitySettings.SetQualityLevel(99, false)), level = 5 },
                new { what = "IncreaseLevel past the last", change = (Action)(() => QualitySettings.IncreaseLevel(true)), level = 5 },
                new { what = "currentLevel = 2", change = (Action)(() => QualitySettings.currentLevel = 2), level = 2 },
                new { what = "DecreaseLevel", change = (Action)(() => QualitySettings.DecreaseLevel(true)), level = 1 },
            };
            foreach (var c in cases)
            {
                c.change();
                Assert.AreEqual(c.level, QualitySettings.GetQualityLevel(), c.what);
                Assert.AreEqual(c.level, QualitySettings.currentLevel, c.what);
                Assert.AreEqual(c.level, PlayerPrefs.GetInt("OrbelGraphicsQuality", -1), c.what + ": remembered");
                Assert.AreEqual(biases[c.level], QualitySettings.lodBias, c.what);
                Assert.AreEqual(biases[c.level], NativeSettings.LODBias(), c.what + ": handed to the LOD manager");
            }
        }

        [Test]
        public void ANewStartOpensAtTheLevelLastChosen()
        {
            QualitySettings.SetQualityLevel(1);
            NativeSettings.RestartQualitySettings();
            Assert.AreEqual(1, QualitySettings.GetQualityLevel(), "the level is read from the preferences file");
            Assert.AreEqual(0.4f, NativeSettings.LODBias(), "and applied");
            // A stored level past the list opens at the last one.
            PlayerPrefs.SetInt("OrbelGraphicsQuality", 40);
            NativeSettings.RestartQualitySettings();
            Assert.AreEqual(5, QualitySettings.GetQualityLevel());
            PlayerPrefs.DeleteKey("OrbelGraphicsQuality");
        }

        // The test host again (this program, at this process's OpenGL ES level, on the data folder
        // of this test assembly) running only the test that checks the level it starts at; the
        // result is its exit code and what it printed. The runner moves the working folder, so
        // every path is whole.
        static int RunHostAgain(string preferences, int expectedLevel, out string output)
        {
            string[] command = File.ReadAllText("/proc/self/cmdline").Split('\0');
            string testAssembly = typeof(QualityLevelAtStart).Assembly.Location;
            var arguments = new List<string>();
            if (command.Length > 2 && command[1] == "--api")
                arguments.AddRange(new[] { "--api", command[2] });
            arguments.Add(Path.GetDirectoryName(Path.GetDirectoryName(testAssembly)));
            arguments.Add(System.Reflection.Assembly.GetEntryAssembly().Location);
            arguments.Add(testAssembly);
            arguments.Add("-run=" + typeof(QualityLevelAtStart).FullName + ".TheLevelRememberedIsTheLevelThisProcessStartsAt");
            var start = new ProcessStartInfo("/proc/self/exe", string.Join(" ", arguments.Select(a => "\"" + a + "\"").ToArray()))
            {
                UseShellExecute = false,
                RedirectStandardOutput = true,
            };
            start.EnvironmentVariables["ORBEL_TEST_PREFERENCES"] = preferences;
            start.EnvironmentVariables[QualityLevelAtStart.ExpectedLevelVariable] = expectedLevel.ToString();
            using (Process host = Process.Start(start))
            {
                output = host.StandardOutput.ReadToEnd();
                host.WaitForExit();
                return host.ExitCode;
            }
        }

        [Test]
        public void ANewProcessStartsAtTheLevelChosenLast()
        {
            string preferences = Path.Combine(Path.GetTempPath(), "orbel-quality-" + Guid.NewGuid().ToString("N") + ".prefs");
            NativeApplication.UsePreferencesFile(preferences);
            try
            {
                QualitySettings.SetQualityLevel(4);
                Assert.AreEqual(4, PlayerPrefs.GetInt("OrbelGraphicsQuality", -1));
                PlayerPrefs.Save();
                string output;
                int exit = RunHostAgain(preferences, 4, out output);
                Assert.AreEqual(0, exit, output);
                StringAssert.Contains("Tests run: 1, Errors: 0, Failures: 0", output, "the new process ran its check");
            }
            finally
            {
                NativeApplication.UsePreferencesFile(null);
                File.Delete(preferences);
            }
        }

        [Test]
        public void SettersOfTheCurrentLevelKeepTheirLimits()
        {
            QualitySettings.SetQualityLevel(3);
            var cases = new[]
            {
                new { what = "shadowCascades 3", set = (Action)(() => QualitySettings.shadowCascades = 3), get = (Func<object>)(() => QualitySettings.shadowCascades), expected = (object)2 },
                new { what = "shadowCascades 0", set = (Action)(() => QualitySettings.shadowCascades = 0), get = (Func<object>)(() => QualitySettings.shadowCascades), expected = (object)1 },
                new { what = "shadowCascades 9", set = (Action)(() => QualitySettings.shadowCascades = 9), get = (Func<object>)(() => QualitySettings.shadowCascades), expected = (object)4 },
                new { what = "shadowDistance -10", set = (Action)(() => QualitySettings.shadowDistance = -10), get = (Func<object>)(() => QualitySettings.shadowDistance), expected = (object)0.0f },
                new { what = "shadowDistance 55", set = (Action)(() => QualitySettings.shadowDistance = 55), get = (Func<object>)(() => QualitySettings.shadowDistance), expected = (object)55.0f },
                new { what = "shadowProjection 5", set = (Action)(() => QualitySettings.shadowProjection = (ShadowProjection)5), get = (Func<object>)(() => QualitySettings.shadowProjection), expected = (object)ShadowProjection.StableFit },
                new { what = "shadowProjection -1", set = (Action)(() => QualitySettings.shadowProjection = (ShadowProjection)(-1)), get = (Func<object>)(() => QualitySettings.shadowProjection), expected = (object)ShadowProjection.CloseFit },
                new { what = "pixelLightCount -3", set = (Action)(() => QualitySettings.pixelLightCount = -3), get = (Func<object>)(() => QualitySettings.pixelLightCount), expected = (object)(-3) },
                new { what = "softVegetation", set = (Action)(() => QualitySettings.softVegetation = false), get = (Func<object>)(() => QualitySettings.softVegetation), expected = (object)false },
                // The changed-value setters run the levels' consistency check before applying.
                new { what = "masterTextureLimit 20", set = (Action)(() => QualitySettings.masterTextureLimit = 20), get = (Func<object>)(() => QualitySettings.masterTextureLimit), expected = (object)10 },
                new { what = "anisotropicFiltering", set = (Action)(() => QualitySettings.anisotropicFiltering = AnisotropicFiltering.ForceEnable), get = (Func<object>)(() => QualitySettings.anisotropicFiltering), expected = (object)AnisotropicFiltering.ForceEnable },
                new { what = "maximumLODLevel 3", set = (Action)(() => QualitySettings.maximumLODLevel = 3), get = (Func<object>)(() => QualitySettings.maximumLODLevel), expected = (object)3 },
                new { what = "particleRaycastBudget", set = (Action)(() => QualitySettings.particleRaycastBudget = 100), get = (Func<object>)(() => QualitySettings.particleRaycastBudget), expected = (object)100 },
                new { what = "blendWeights 3", set = (Action)(() => QualitySettings.blendWeights = (BlendWeights)3), get = (Func<object>)(() => QualitySettings.blendWeights), expected = (object)BlendWeights.TwoBones },
                new { what = "vSyncCount 2", set = (Action)(() => QualitySettings.vSyncCount = 2), get = (Func<object>)(() => QualitySettings.vSyncCount), expected = (object)2 },
                new { what = "antiAliasing 3", set = (Action)(() => QualitySettings.antiAliasing = 3), get = (Func<object>)(() => QualitySettings.antiAliasing), expected = (object)2 },
            };
            foreach (var c in cases)
            {
                c.set();
                Assert.AreEqual(c.expected, c.get(), c.what);
            }
            QualitySettings.lodBias = 2.5f;
            Assert.AreEqual(2.5f, NativeSettings.LODBias(), "a new bias is applied at once");
            // Only the current level changes.
            QualitySettings.SetQualityLevel(2);
            Assert.AreEqual(new object[] { 1, 20.0f, 0, 0.7f }, new object[] { QualitySettings.shadowCascades, QualitySettings.shadowDistance,
                                                                                QualitySettings.masterTextureLimit, QualitySettings.lodBias });
            Light.pixelLightCount = 7;
            Assert.AreEqual(7, QualitySettings.pixelLightCount, "the light class sets the current level's count");
            QualitySettings.pixelLightCount = 12;
            Assert.AreEqual(12, Light.pixelLightCount);
        }

        [Test]
        public void OnlyAChangedAntiAliasingOrSyncRebuildsTheRenderingSurface()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            QualitySettings.SetQualityLevel(3, false);
            NativeScreen.Reset();
            var cases = new[]
            {
                new { what = "antiAliasing unchanged", change = (Action)(() => QualitySettings.antiAliasing = 0), rebuilds = false },
                new { what = "antiAliasing 4", change = (Action)(() => QualitySettings.antiAliasing = 4), rebuilds = true },
                new { what = "vSyncCount unchanged", change = (Action)(() => QualitySettings.vSyncCount = 1), rebuilds = false },
                new { what = "vSyncCount 0", change = (Action)(() => QualitySettings.vSyncCount = 0), rebuilds = true },
                // Level 4 ("Beautiful") has anti-aliasing 2, level 5 the same 2 and sync 1.
                new { what = "a level with other values, cheap changes only", change = (Action)(() => QualitySettings.SetQualityLevel(4, false)), rebuilds = false },
                new { what = "a level with the same values", change = (Action)(() => QualitySettings.SetQualityLevel(5, true)), rebuilds = false },
                new { what = "a level with other values", change = (Action)(() => QualitySettings.SetQualityLevel(0)), rebuilds = true },
            };
            foreach (var c in cases)
            {
                NativeScreen.Reset();
                c.change();
                Assert.AreEqual(c.rebuilds, NativeScreen.FullscreenRequest() != -1, c.what);
                Assert.AreEqual(960, NativeScreen.RequestedWidth(), c.what + ": at the screen's own size");
            }
        }

        [Test]
        public void QueuedFramesReachTheDeviceWithinMinusOneToTen()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            int before = QualitySettings.maxQueuedFrames;
            foreach (var c in new[] { new[] { 50, 10 }, new[] { -7, -1 }, new[] { 3, 3 }, new[] { 10, 10 }, new[] { -1, -1 } })
            {
                QualitySettings.maxQueuedFrames = c[0];
                Assert.AreEqual(c[1], QualitySettings.maxQueuedFrames, "set " + c[0]);
            }
            QualitySettings.maxQueuedFrames = before;
        }

        [Test]
        public void ColourSpacesComeFromThePlayerSettings()
        {
            Assert.AreEqual(ColorSpace.Uninitialized, QualitySettings.desiredColorSpace, "no player settings");
            NativeTextures.SetPlayerColorSpace(1);
            try
            {
                Assert.AreEqual(ColorSpace.Linear, QualitySettings.desiredColorSpace, "whatever the device can do");
                Assert.AreEqual(NativeTextures.DeviceHasSRGB() ? ColorSpace.Linear : ColorSpace.Gamma, QualitySettings.activeColorSpace);
                NativeTextures.SetPlayerColorSpace(0);
                Assert.AreEqual(ColorSpace.Gamma, QualitySettings.desiredColorSpace);
            }
            finally
            {
                NativeTextures.SetPlayerColorSpace(-1);
            }
        }

        [Test]
        public void LightmapsRoundTripThroughLightmapData()
        {
            Assert.AreEqual(0, LightmapSettings.lightmaps.Length, "none yet: an empty array");
            Texture2D far = Keep(new Texture2D(4, 4)), near = Keep(new Texture2D(4, 4));
            LightmapSettings.lightmaps = new[] { new LightmapData { lightmap = far } };
            LightmapData[] read = LightmapSettings.lightmaps;
            Assert.AreEqual(1, read.Length);
            Assert.AreSame(far, read[0].lightmap);
            Assert.AreSame(far, read[0].primaryLightmap);
            Assert.IsNull(read[0].indirectLightmap, "none was written");
            Assert.AreNotSame(read[0], LightmapSettings.lightmaps[0], "each read makes new objects");

            // Textures that are not live 2D textures are stored as none.
            RenderTexture target = Keep(new RenderTexture(4, 4, 0));
            Texture2D gone = new Texture2D(2, 2);
            Object.DestroyImmediate(gone);
            LightmapSettings.lightmaps = new[]
            {
                new LightmapData { primaryLightmap = near, indirectLightmap = far },
                new LightmapData(),
                new LightmapData { lightmap = gone, indirectLightmap = Disguised(target) },
            };
            read = LightmapSettings.lightmaps;
            Assert.AreEqual(3, read.Length);
            Assert.AreEqual(new object[] { near, far, null, null, null, null },
                            new object[] { read[0].lightmap, read[0].indirectLightmap, read[1].lightmap, read[1].indirectLightmap,
                                           read[2].lightmap, read[2].indirectLightmap });

            Exception raised = Raised(() => LightmapSettings.lightmaps = new[] { new LightmapData { lightmap = far }, null });
            Assert.IsInstanceOf<NullReferenceException>(raised);
            Assert.AreEqual("(null)", raised.Message);
            Assert.AreEqual(3, LightmapSettings.lightmaps.Length, "the list is left as it was");
            Assert.AreSame(near, LightmapSettings.lightmaps[0].lightmap);

            LightmapSettings.lightmaps = null;
            Assert.AreEqual(0, LightmapSettings.lightmaps.Length, "null empties the list");
        }

        [Test]
        public void LightmapModesOutsideTheirCodesRaiseAndTheBakedColourSpaceStays()
        {
            foreach (int mode in new[] { 0, 3, 2 })
            {
                LightmapSettings.lightmapsMode = (LightmapsMode)mode;
                Assert.AreEqual((LightmapsMode)mode, LightmapSettings.lightmapsMode);
            }
            foreach (int mode in new[] { 4, -1, int.MinValue })
            {
                Exception raised = Raised(() => LightmapSettings.lightmapsMode = (LightmapsMode)mode);
                Assert.IsInstanceOf<ArgumentException>(raised, "mode " + mode);
                Assert.AreEqual("Invalid value for lightmapsmode", raised.Message);
                Assert.AreEqual(LightmapsMode.Directional, LightmapSettings.lightmapsMode, "unchanged");
            }
            ColorSpace baked = LightmapSettings.bakedColorSpace;
            LightmapSettings.bakedColorSpace = ColorSpace.Linear;
            LightmapSettings.bakedColorSpace = (ColorSpace)9;
            Assert.AreEqual(baked, LightmapSettings.bakedColorSpace);
        }

        // The test set's probes lie at (1, 0, 0), (0, 1, 0), (0, 0, 1) and the origin; coefficient
        // k of probe i is 100 i + k, so every coefficient of a blend names the probes' weights.
        static float ProbeCoefficient(int probe, int k) { return 100 * probe + k; }

        LightProbes ProbesWithCoefficients()
        {
            LightProbes probes = Keep(NativeSettings.NewLightProbes());
            var coefficients = new float[4 * 27];
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 27; ++k)
                    coefficients[i * 27 + k] = ProbeCoefficient(i, k);
            probes.coefficients = coefficients;
            return probes;
        }

        [Test]
        public void ProbesBlendAtAPositionBetweenTheCoefficientsOfTheCellsProbes()
        {
            LightProbes probes = ProbesWithCoefficients();
            Assert.AreEqual(new object[] { 4, 1, 4 * 27 }, new object[] { probes.count, probes.cellCount, probes.coefficients.Length });
            Assert.AreEqual(new[] { new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(0, 0, 1), Vector3.zero }, probes.positions);
            Renderer renderer = Keep(new GameObject("Lit").AddComponent<MeshRenderer>());
            // The weights of the first three probes are the position's x, y and z, the last one's
            // the rest; a position outside the only cell takes no probe at all.
            var cases = new[]
            {
                new { at = new Vector3(1, 0, 0), renderer = (Renderer)null, weights = new[] { 1f, 0, 0, 0 } },
                new { at = Vector3.zero, renderer = renderer, weights = new[] { 0f, 0, 0, 1 } },
                new { at = new Vector3(0.25f, 0.25f, 0.25f), renderer = renderer, weights = new[] { 0.25f, 0.25f, 0.25f, 0.25f } },
                new { at = new Vector3(0.1f, 0.2f, 0.3f), renderer = (Renderer)null, weights = new[] { 0.1f, 0.2f, 0.3f, 0.4f } },
                new { at = new Vector3(0.5f, 0, 0.5f), renderer = renderer, weights = new[] { 0.5f, 0, 0.5f, 0 } },
                new { at = new Vector3(2, 2, 2), renderer = renderer, weights = new[] { 0f, 0, 0, 0 } },
            };
            foreach (var c in cases)
            {
                var blended = new float[27];
                for (int k = 0; k < 27; ++k)
                    blended[k] = -1;
                probes.GetInterpolatedLightProbe(c.at, c.renderer, blended);
                bool inside = c.weights[0] + c.weights[1] + c.weights[2] + c.weights[3] > 0;
                for (int k = 0; k < 27; ++k)
                {
                    float expected = 0;
                    for (int i = 0; i < 4; ++i)
                        expected += c.weights[i] * ProbeCoefficient(i, k);
                    Assert.AreEqual(expected, blended[k], 1e-3f, c.at + ", coefficient " + k);
                    if (inside)
                    {
                        Assert.GreaterOrEqual(blended[k], ProbeCoefficient(0, k) - 1e-3f, c.at + ": between the probes");
                        Assert.LessOrEqual(blended[k], ProbeCoefficient(3, k) + 1e-3f, c.at + ": between the probes");
                    }
                }
            }
        }

        [Test]
        public void ProbeArraysOfTheWrongLengthRaiseBeforeTheSetIsLookedAt()
        {
            LightProbes probes = ProbesWithCoefficients();
            LightProbes gone = NativeSettings.NewLightProbes();
            Object.DestroyImmediate(gone);
            var cases = new[]
            {
                new { what = "26 floats", probes = probes, coefficients = new float[26], raised = typeof(ArgumentException) },
                new { what = "28 floats", probes = probes, coefficients = new float[28], raised = typeof(ArgumentException) },
                new { what = "no array", probes = probes, coefficients = (float[])null, raised = typeof(ArgumentException) },
                new { what = "a destroyed set and 26 floats", probes = gone, coefficients = new float[26], raised = typeof(ArgumentException) },
                new { what = "a destroyed set", probes = gone, coefficients = new float[27], raised = typeof(NullReferenceException) },
            };
            foreach (var c in cases)
            {
                var call = c;
                Exception raised = Raised(() => call.probes.GetInterpolatedLightProbe(new Vector3(0.1f, 0.1f, 0.1f), null, call.coefficients));
                Assert.IsInstanceOf(c.raised, raised, c.what);
                if (c.raised == typeof(ArgumentException))
                    Assert.AreEqual("Coefficients array must have 9*3 elements", raised.Message, c.what);
            }
            foreach (float[] wrong in new[] { new float[4 * 27 - 1], new float[27], null })
            {
                Exception raised = Raised(() => probes.coefficients = wrong);
                Assert.IsInstanceOf<ArgumentException>(raised);
                Assert.AreEqual("Coefficients array must have probeCount*9*3 elements", raised.Message);
                Assert.AreEqual(ProbeCoefficient(3, 26), probes.coefficients[3 * 27 + 26], "the coefficients stay");
            }
        }

        [Test]
        public void TheLevelsLightProbesAreTheSetStoredOrNone()
        {
            Assert.IsNull(LightmapSettings.lightProbes);
            LightProbes probes = Keep(NativeSettings.NewLightProbes());
            LightmapSettings.lightProbes = probes;
            Assert.AreSame(probes, LightmapSettings.lightProbes);
            LightmapSettings.lightProbes = null;
            Assert.IsNull(LightmapSettings.lightProbes);
            LightProbes gone = NativeSettings.NewLightProbes();
            LightmapSettings.lightProbes = gone;
            Object.DestroyImmediate(gone);
            Assert.IsNull(LightmapSettings.lightProbes, "a destroyed set reads as none");
            LightmapSettings.lightProbes = gone;
            Assert.IsNull(LightmapSettings.lightProbes);
        }
    }

    // Run only in a process of its own that SettingsTests starts: the quality level this process
    // started at, read from the preferences file it was given.
    [TestFixture]
    public class QualityLevelAtStart
    {
        public const string ExpectedLevelVariable = "ORBEL_TEST_EXPECTED_QUALITY";

        [Test, Explicit("started by SettingsTests.ANewProcessStartsAtTheLevelChosenLast in a process of its own")]
        public void TheLevelRememberedIsTheLevelThisProcessStartsAt()
        {
            Assert.AreEqual(int.Parse(Environment.GetEnvironmentVariable(ExpectedLevelVariable)), QualitySettings.GetQualityLevel());
        }
    }
}
