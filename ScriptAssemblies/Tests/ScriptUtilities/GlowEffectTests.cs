using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The glow, lens and atmosphere effects: vignette and aberration, distance fog, grain noise,
    // drawn over small pictures with their own shaders and read back.
    [TestFixture]
    [Category("Device")]
    public class GlowEffectTests : EffectScene
    {
        static float Grey(Color c)
        {
            return (c.r + c.g + c.b) / 3;
        }

        VignetteAberrationEffect Vignette()
        {
            var vignette = Make("Vignette").AddComponent<VignetteAberrationEffect>();
            vignette.vignetteShader = EffectShader("Vignette.shader");
            vignette.blurShader = EffectShader("SeparableBlur.shader");
            vignette.aberrationShader = EffectShader("Aberration.shader");
            Frames(1);
            return vignette;
        }

        // The corners come out darker than the centre, which keeps its colour; a flat picture has
        // nothing for the aberration to move, with or without the edge blur and the axial pass.
        [Test]
        public void TheVignetteDarkensTheCornersAndLeavesTheCentre()
        {
            Color flat = new Color(0.8f, 0.6f, 0.4f, 1);
            foreach (var row in new[] { new { blur = 0.0f, mode = 0 }, new { blur = 0.5f, mode = 1 }, new { blur = -0.5f, mode = 0 } })
            {
                VignetteAberrationEffect vignette = Vignette();
                vignette.edgeBlur = row.blur;
                vignette.aberrationMode = row.mode;
                RenderTexture destination = Target(32, 24);
                vignette.OnRenderImage(Picture(32, 24, flat), destination);
                string what = "edge blur " + row.blur + ", mode " + row.mode;
                Near(flat, At(destination, 16, 12), what + ": centre");
                foreach (int[] corner in new[] { new[] { 0, 0 }, new[] { 31, 0 }, new[] { 0, 23 }, new[] { 31, 23 } })
                {
                    Color seen = At(destination, corner[0], corner[1]);
                    Assert.Less(Grey(seen), Grey(flat) - 0.15f, what + ": corner " + corner[0] + ", " + corner[1] + " " + seen);
                }
                Object.DestroyImmediate(vignette.gameObject);
            }
        }

        // With both amounts 0 the source goes straight to the aberration pass: the pool gains no
        // temporary (the vignette's full-size one when either amount is set, a negative one too,
        // and the two half-size ones of the edge blur).
        [Test]
        public void NoTemporaryIsTakenWithoutVignetteOrEdgeBlur()
        {
            foreach (var row in new[] { new { blur = 0.0f, intensity = 0.0f, taken = 0 }, new { blur = 0.0f, intensity = -0.2f, taken = 1 },
                                        new { blur = 0.3f, intensity = 0.0f, taken = 3 } })
            {
                VignetteAberrationEffect vignette = Vignette();
                vignette.edgeBlur = row.blur;
                vignette.vignetteIntensity = row.intensity;
                int width = 26 + 2 * row.taken, height = 14 + 2 * row.taken;
                RenderTexture source = Picture(width, height, Color.grey);
                RenderTexture destination = Target(width, height);
                int free = NativeCameras.FreeTemporaryCount();
                vignette.OnRenderImage(source, destination);
                Assert.AreEqual(free + row.taken, NativeCameras.FreeTemporaryCount(), "blur " + row.blur + ", intensity " + row.intensity);
                if (row.taken == 0)
                {
                    AllNear(destination, Color.grey, "straight through the aberration");
                    Assert.AreEqual(TextureWrapMode.Clamp, source.wrapMode, "the aberration's input clamps");
                }
                Object.DestroyImmediate(vignette.gameObject);
            }
        }

        // A source one pixel high has no half for the edge blur: the frame is copied, and every
        // temporary taken goes back.
        [Test]
        public void AnEdgeBlurWithoutAHalfCopiesTheFrame()
        {
            VignetteAberrationEffect vignette = Vignette();
            vignette.edgeBlur = 0.5f;
            RenderTexture destination = Target(20, 1);
            int free = NativeCameras.FreeTemporaryCount();
            vignette.OnRenderImage(Picture(20, 1, Color.red, Color.blue), destination);
            Near(Color.red, At(destination, 2, 0), "copied");
            Near(Color.blue, At(destination, 17, 0), "copied");
            Assert.LessOrEqual(NativeCameras.FreeTemporaryCount() - free, 2, "what was taken went back");
        }

        // The luma factor is 1 / (smallest normal float + dependency): 4 for 0.25, about 8.5e37
        // for 0, with no division by zero.
        [Test]
        public void LumaDependencyZeroGivesAVeryLargeFactor()
        {
            VignetteAberrationEffect vignette = Vignette();
            RenderTexture destination = Target(8, 8);
            vignette.OnRenderImage(Picture(8, 8, Color.grey), destination);
            Assert.AreEqual(4.0f, vignette.aberrationMaterial.GetFloat(EffectProperties.LumaFactor), 1e-6f);
            vignette.lumaDependency = 0;
            vignette.OnRenderImage(Picture(8, 8, Color.grey), destination);
            Assert.AreEqual(8.507059e37f, vignette.aberrationMaterial.GetFloat(EffectProperties.LumaFactor), 1e32f);
        }

        DistanceFogEffect Fog(RenderTexture target, float near, float far, float fov, float aspect)
        {
            Camera cam = BackgroundCamera(target, Color.black);
            cam.nearClipPlane = near;
            cam.farClipPlane = far;
            cam.fieldOfView = fov;
            cam.aspect = aspect;
            var fog = cam.gameObject.AddComponent<DistanceFogEffect>();
            fog.fogShader = EffectShader("DistanceFog.shader");
            Frames(1);
            return fog;
        }

        // Near 0.3, far 1000, field of view 60, aspect 1.5: the four corner rays are of one length
        // (|near corner| x 1000 / 0.3, worked out from the frustum); start 200 sends (0.005,
        // length - 200), density 1 sends 0.01; zero start and range send infinities.
        [Test]
        public void TheCornerRaysAndParametersFollowTheCamera()
        {
            RenderTexture target = Target(12, 8);
            DistanceFogEffect fog = Fog(target, 0.3f, 1000, 60, 1.5f);
            fog.OnRenderImage(Picture(12, 8, Color.black), target);
            Assert.IsTrue(fog.effectSupported, "depth format on the headless devices");
            double t = System.Math.Tan(30 * System.Math.PI / 180);
            double length = 1000 * System.Math.Sqrt(1 + t * t + 1.5 * 1.5 * t * t);
            Matrix4x4 corners = fog.fogMaterial.GetMatrix(EffectProperties.FrustumCorners);
            for (int row = 0; row < 4; ++row)
            {
                Vector4 ray = corners.GetRow(row);
                Assert.AreEqual(length, new Vector3(ray.x, ray.y, ray.z).magnitude, 0.05, "row " + row);
                Assert.AreEqual(0, ray.w, "row " + row + " w");
                Assert.AreEqual(row == 0 || row == 3 ? -1 : 1, System.Math.Sign(ray.x), "row " + row + ": left or right");
                Assert.AreEqual(row < 2 ? 1 : -1, System.Math.Sign(ray.y), "row " + row + ": top or bottom");
            }
            Vector4 start = fog.fogMaterial.GetVector(EffectProperties.FogStartParams);
            Assert.AreEqual(0.005f, start.x, 1e-7f);
            Assert.AreEqual(length - 200, start.y, 0.05);
            Assert.AreEqual(0.01f, fog.fogMaterial.GetFloat(EffectProperties.FogDensityScale), 1e-7f);
            Assert.AreEqual(0.01f, fog.fogMaterial.GetVector(EffectProperties.FogHeightParams).y, 1e-7f);

            fog.fogStart = 0;
            fog.heightRange = 0;
            fog.fogColor = new Color(float.NaN, 0.5f, 0.5f, 1);
            fog.OnRenderImage(Picture(12, 8, Color.black), target);
            Assert.IsTrue(float.IsPositiveInfinity(fog.fogMaterial.GetVector(EffectProperties.FogStartParams).x), "1 / 0 handed on");
            Assert.IsTrue(float.IsPositiveInfinity(fog.fogMaterial.GetVector(EffectProperties.FogHeightParams).y), "1 / 0 handed on");
        }

        // Over a depth texture whose right half lies far and left half near, the far pixels come
        // out nearer the fog colour than the near ones; each pass the setting names is drawn.
        [Test]
        public void FarPixelsAreNearerTheFogColourThanNearOnes()
        {
            RenderTexture target = Target(16, 8);
            DistanceFogEffect fog = Fog(target, 1, 100, 60, 2);
            fog.camera.Render();
            Shader.SetGlobalTexture("_CameraDepthTexture", Picture(16, 8, new Color(0.5f, 0, 0, 1), new Color(0.99f, 0, 0, 1)));
            fog.fogStart = 1;
            fog.fogDensity = 10;
            fog.fogColor = Color.white;
            foreach (int pass in new[] { 0, 1 })
            {
                fog.fogPass = pass;
                RenderTexture destination = Target(16, 8);
                fog.OnRenderImage(Picture(16, 8, Color.black), destination);
                float near = Grey(At(destination, 3, 4)), far = Grey(At(destination, 12, 4));
                Assert.Greater(far, near + 0.5f, "pass " + pass + ": near " + near + ", far " + far);
            }
        }

        GrainNoiseEffect Grain(Texture noise)
        {
            var grain = Make("Grain").AddComponent<GrainNoiseEffect>();
            grain.grainShader = EffectShader("GrainNoise.shader");
            grain.noiseTexture = noise;
            Frames(1);
            return grain;
        }

        // A missing noise texture copies the frame and warns every frame it is asked to draw.
        [Test]
        public void AMissingNoiseTextureCopiesAndWarnsEachFrame()
        {
            GrainNoiseEffect grain = Grain(null);
            RenderTexture destination = Target(8, 8);
            var warnings = new List<string>();
            Logged(() =>
            {
                grain.OnRenderImage(Picture(8, 8, Color.red, Color.blue), destination);
                grain.OnRenderImage(Picture(8, 8, Color.red, Color.blue), destination);
            }, warnings);
            Assert.AreEqual(2, warnings.FindAll(w => w.Contains("noise texture is not assigned")).Count, string.Join("\n", warnings.ToArray()));
            Near(Color.red, At(destination, 1, 4), "copied");
            Near(Color.blue, At(destination, 6, 4), "copied");
        }

        // A 1024-wide source is covered by 16 columns and 12 rows of tiles (the rows follow the
        // 4:3 aspect), read from a pass writing the place inside each tile: 15 and 11 falls back
        // to the start of a tile across and down.
        [Test]
        public void A1024WideSourceIsCoveredBy16By12Tiles()
        {
            Shader places = FixtureShader("Tests/TilePlaces", "gl_FragColor = vec4 (uv1, 0.0, 1.0);");
            var material = Keep(new Material(places));
            RenderTexture destination = Target(64, 48);
            GrainNoiseEffect.DrawNoiseGrid(Target(1024, 768), destination, material, Flat(8, 8, Color.grey), 0);
            Color32[] pixels = RendererTestSupport.ReadBack(destination);
            int across = 0, down = 0;
            for (int x = 1; x < 64; ++x)
                if (pixels[20 * 64 + x].r < pixels[20 * 64 + x - 1].r)
                    ++across;
            for (int y = 1; y < 48; ++y)
                if (pixels[y * 64 + 30].g < pixels[(y - 1) * 64 + 30].g)
                    ++down;
            Assert.AreEqual(15, across, "falls across");
            Assert.AreEqual(11, down, "falls down");
        }

        // Monochrome sends intensities (1, 1, 1, 0) whatever the channels hold and its tiling in
        // all three channels; softness 1.5 is stored as 0.99 and the grain drawn into a temporary
        // 1 % of the source in each direction; the noise is set to repeat with the filter asked.
        [Test]
        public void MonochromeSoftnessAndTheNoiseSettings()
        {
            Texture2D noise = Flat(16, 16, Color.grey);
            noise.wrapMode = TextureWrapMode.Clamp;
            GrainNoiseEffect grain = Grain(noise);
            grain.monochrome = true;
            grain.channelIntensities = new Vector3(0.2f, 0.3f, 0.4f);
            grain.monochromeTiling = 32;
            grain.noiseFilterMode = 0;
            grain.softness = 1.5f;
            RenderTexture destination = Target(1024, 768);
            grain.OnRenderImage(Picture(1024, 768, Color.grey), destination);
            Assert.AreEqual(0.99f, grain.softness);
            Assert.AreEqual(new Vector4(1, 1, 1, 0), grain.grainMaterial.GetVector(EffectProperties.GrainIntensities));
            Assert.AreEqual(new Vector4(32, 32, 32, 0), grain.grainMaterial.GetVector(EffectProperties.GrainTiling));
            Assert.AreEqual(TextureWrapMode.Repeat, noise.wrapMode);
            Assert.AreEqual(FilterMode.Point, noise.filterMode);
            Assert.IsTrue(PoolHolds(10, 7), "the softened grain's temporary went back");
            Vector4 mid = grain.grainMaterial.GetVector(EffectProperties.GrainMidGrey);
            Assert.AreEqual(new Vector4(0.2f, 1.25f, -5, 0), mid);
            Assert.AreEqual(new Vector4(0.125f, 0.25f, 0.25f, 0), grain.grainMaterial.GetVector(EffectProperties.GrainLevels));
            // Mid-grey noise is no grain: the picture comes through.
            Near(Color.grey, At(destination, 500, 400), "grey noise adds nothing");

            // Softness that leaves no whole pixel of a small source copies the frame.
            RenderTexture small = Target(64, 48);
            grain.OnRenderImage(Picture(64, 48, Color.red), small);
            AllNear(small, Color.red, "no softened temporary: copied");

            grain.midGrey = 0;
            grain.softness = 0;
            grain.OnRenderImage(Picture(64, 48, Color.grey), Target(64, 48));
            Assert.IsTrue(float.IsNegativeInfinity(grain.grainMaterial.GetVector(EffectProperties.GrainMidGrey).z), "-1 / 0 handed on");
        }

        // Noise brighter than mid-grey brightens the picture, by more in the dark than in the
        // middle range (the dark weight adds to the overall one).
        [Test]
        public void BrightNoiseBrightensDarkPartsMost()
        {
            GrainNoiseEffect grain = Grain(Flat(16, 16, new Color(0.75f, 0.75f, 0.75f, 1)));
            RenderTexture destination = Target(64, 48);
            Color dark = new Color(0.05f, 0.05f, 0.05f, 1), middle = new Color(0.2f, 0.2f, 0.2f, 1);
            grain.OnRenderImage(Picture(64, 48, dark, middle), destination);
            // Grain 0.5; dark: (overall 0.5 + dark 1 x 0.75) x 0.25; middle: overall only.
            Near(new Color(0.05f + 0.5f * 0.3125f, 0.05f + 0.5f * 0.3125f, 0.05f + 0.5f * 0.3125f), At(destination, 10, 20), "dark");
            Near(new Color(0.2f + 0.5f * 0.125f, 0.2f + 0.5f * 0.125f, 0.2f + 0.5f * 0.125f), At(destination, 50, 20), "middle");
        }

        // The compute-level shader is unreachable on the ES devices; with the level forced the
        // effect draws its passes 1 (monochrome) and 0 (colour), and with softness 2 or 3 then 4.
        [Test]
        public void TheLevelShaderIsUsedOnlyWithTheComputeLevel()
        {
            var passes = new List<string>();
            for (int i = 0; i < 5; ++i)
                passes.Add("gl_FragColor = vec4 (" + (40 * (i + 1)) + ".0 / 255.0, 0.0, 0.0, 1.0);");
            GrainNoiseEffect grain = Grain(Flat(16, 16, Color.grey));
            grain.levelGrainShader = FixtureShader("Tests/LevelGrain", passes.ToArray());
            grain.useLevelShader = true;
            RenderTexture destination = Target(64, 48);
            grain.OnRenderImage(Picture(64, 48, Color.black), destination);
            Assert.IsFalse(grain.supportsComputeLevel, "not on the ES devices");
            Assert.IsNull(grain.levelGrainMaterial, "not made without the level");
            NativeCameras.OverrideEffectCaps(true, true, 50, true, true, true);
            foreach (var row in new[] { new { mono = true, soft = 0.0f, pass = 1 }, new { mono = false, soft = 0.0f, pass = 0 },
                                        new { mono = false, soft = 0.5f, pass = 4 } })
            {
                grain.monochrome = row.mono;
                grain.softness = row.soft;
                grain.OnRenderImage(Picture(64, 48, Color.black), destination);
                Assert.IsTrue(grain.supportsComputeLevel);
                AllNear(destination, new Color(40 * (row.pass + 1) / 255.0f, 0, 0), "monochrome " + row.mono + ", softness " + row.soft);
            }
            Assert.AreEqual((float)Time.frameCount, grain.levelGrainMaterial.GetFloat(EffectProperties.FrameIndex));
        }
            LightShaftsEffect Shafts(RenderTexture target)
        {
            Camera cam = BackgroundCamera(target, Color.black);
            cam.nearClipPlane = 1;
            cam.farClipPlane = 100;
            var shafts = cam.gameObject.AddComponent<LightShaftsEffect>();
            shafts.shaftsShader = EffectShader("LightShafts.shader");
            shafts.borderShader = EffectShader("BorderClear.shader");
            Frames(1);
            cam.Render();
            // All of the depth far: the whole picture is sky.
            Shader.SetGlobalTexture("_CameraDepthTexture", Picture(16, 16, Color.white));
            return shafts;
        }

        // Iterations are clamped to 1..4 and stored; the last step set is the iterations' last
        // widening, (2n x 6) x radius / 768: 2.5 x 12, 24 and 48 over 768 for 1, 2 and 4.
        [Test]
        public void ShaftIterationsAreClampedAndTheStepsWiden()
        {
            RenderTexture target = Target(32, 32);
            LightShaftsEffect shafts = Shafts(target);
            foreach (var row in new[] { new { iterations = 0, kept = 1 }, new { iterations = 2, kept = 2 }, new { iterations = 9, kept = 4 } })
            {
                shafts.blurIterations = row.iterations;
                shafts.OnRenderImage(Picture(32, 32, Color.grey), Target(32, 32));
                Assert.AreEqual(row.kept, shafts.blurIterations, "iterations " + row.iterations);
                Assert.AreEqual(2.5f * 12 * row.kept / 768, shafts.shaftsMaterial.GetVector(EffectProperties.ShaftStep).x, 1e-6f,
                                "last step, iterations " + row.iterations);
            }
            Assert.AreEqual(new Vector4(0.5f, 0.5f, 0, 0.75f), shafts.shaftsMaterial.GetVector(EffectProperties.ShaftCentre), "no light: the centre");
            Assert.AreEqual(1, (int)shafts.camera.depthTextureMode & 1, "depth asked for");
        }

        // A light in front brightens the sky round it; behind the camera the tint is zero and
        // the frame comes through unchanged, with either blend; the mask's size follows the
        // resolution setting (0 and 3 a quarter, 1 a half, 2 the whole).
        [Test]
        public void ALightBehindTheCameraChangesNothing()
        {
            RenderTexture target = Target(40, 24);
            LightShaftsEffect shafts = Shafts(target);
            Transform light = Make("Light").transform;
            shafts.lightSource = light;
            Color frame = new Color(0.2f, 0.2f, 0.2f, 1);
            foreach (int blend in new[] { 0, 1 })
            {
                shafts.blendMode = blend;
                light.position = new Vector3(0, 0, 10);
                RenderTexture destination = Target(40, 24);
                shafts.OnRenderImage(Picture(40, 24, frame), destination);
                Assert.Greater(Grey(At(destination, 20, 12)), 0.3f, "blend " + blend + ": shafts round a light in front");
                light.position = new Vector3(0, 0, -10);
                shafts.OnRenderImage(Picture(40, 24, frame), destination);
                Assert.AreEqual(Vector4.zero, shafts.shaftsMaterial.GetVector(EffectProperties.ShaftTint));
                AllNear(destination, frame, "blend " + blend + ": light behind");
            }
            foreach (var row in new[] { new { resolution = 0, divider = 4 }, new { resolution = 3, divider = 4 }, new { resolution = 1, divider = 2 },
                                        new { resolution = 2, divider = 1 } })
            {
                shafts.maskResolution = row.resolution;
                RenderTexture source = Picture(44 + 4 * row.resolution, 28, frame);
                Assert.IsFalse(PoolHolds(source.width / row.divider, 28 / row.divider), "resolution " + row.resolution + ": not before");
                shafts.OnRenderImage(source, Target(source.width, 28));
                Assert.IsTrue(PoolHolds(source.width / row.divider, 28 / row.divider), "resolution " + row.resolution);
            }
        }

        // Without the depth mask the mask comes from a skybox render into a temporary of the
        // source's size, given back the same frame; the effect then needs no depth format.
        [Test]
        public void TheSkyboxMaskTakesAFullSizeRenderAndNeedsNoDepth()
        {
            RenderTexture target = Target(36, 20);
            LightShaftsEffect shafts = Shafts(target);
            shafts.useDepthMask = false;
            NativeCameras.OverrideEffectCaps(true, true, 20, false, false, false);
            var warnings = new List<string>();
            string text = Logged(() => shafts.OnRenderImage(Picture(36, 20, Color.grey), Target(36, 20)), warnings);
            Assert.IsTrue(shafts.effectSupported, text);
            Assert.IsTrue(PoolHolds(36, 20), "the skybox render went back");
            shafts.useDepthMask = true;
            RenderTexture destination = Target(36, 20);
            Logged(() => shafts.OnRenderImage(Picture(36, 20, Color.grey), destination), warnings);
            Assert.IsFalse(shafts.effectSupported, "the depth mask needs the depth format");
            AllNear(destination, Color.grey, "copied");
        }
    }
}
