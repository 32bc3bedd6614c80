using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The standalone effects that keep their own materials: four-tap blur and glow, adaptive
    // levels, film grain and depth occlusion, drawn over small flat pictures.
    [TestFixture]
    [Category("Device")]
    public class StandaloneEffectTests : EffectScene
    {
        static Color Grey(float v)
        {
            return new Color(v, v, v, 1);
        }

        [Test]
        public void TapBlurKeepsAFlatPictureAndWorksAtAQuarterOfTheSize()
        {
            var blur = Make("Tap blur").AddComponent<TapBlurEffect>();
            blur.shader = EffectShader("TapBlur.shader");
            Frames(1);
            RenderTexture destination = Target(16, 16);
            blur.OnRenderImage(Picture(16, 16, Grey(0.6f)), destination);
            AllNear(destination, Grey(0.6f), "flat picture blurred");
            // 1022 / 4 = 255 (and 8 / 4 = 2): the pass's two temporaries wait in the pool.
            blur.iterations = 0;
            RenderTexture wide = Target(1022, 8);
            blur.OnRenderImage(Picture(1022, 8, Color.red, Color.blue), wide);
            Assert.IsTrue(PoolHolds(255, 2), "temporaries of 255 x 2");
            Assert.IsFalse(PoolHolds(256, 2), "none of 256 x 2");
            Near(Color.red, At(wide, 40, 4), "quarter-size downsample, left");
            Near(Color.blue, At(wide, 980, 4), "quarter-size downsample, right");
            blur.enabled = false;
            Assert.IsFalse(blur.shader == null);
        }

        [Test]
        public void ASourceTooSmallForTheQuarterIsCopied()
        {
            var blur = Make("Tap blur").AddComponent<TapBlurEffect>();
            blur.shader = EffectShader("TapBlur.shader");
            Frames(1);
            RenderTexture destination = Target(3, 3);
            var warnings = new List<string>();
            Logged(() => blur.OnRenderImage(Picture(3, 3, Grey(0.6f)), destination), warnings);
            AllNear(destination, Grey(0.6f), "copied");
        }

        BlurOverlayEffect Glow()
        {
            var glow = Make("Glow").AddComponent<BlurOverlayEffect>();
            glow.downsampleShader = EffectShader("BlurOverlayDownsample.shader");
            glow.blurShader = EffectShader("BlurOverlayBlur.shader");
            glow.compositeShader = EffectShader("BlurOverlayComposite.shader");
            Frames(1);
            return glow;
        }

        // A flat 0.6 grey glows by what is above one half, stretched: 0.2, plus the tint's weight;
        // a blurred flat picture stays flat, and is added with the overlay weight.
        [Test]
        public void BlurOverlayAddsItsWeightedGlowAndKeepsItsSettingsClamped()
        {
            var rows = new[] {
                new { intensity = 1.0f, tintAlpha = 0.0f, iterations = 3, blurAlpha = 0.25f, weight = 1.0f, expected = 0.8f },
                new { intensity = 0.0f, tintAlpha = 0.0f, iterations = 3, blurAlpha = 0.25f, weight = 0.0f, expected = 0.6f },
                new { intensity = 1.0f, tintAlpha = 0.4f, iterations = 2, blurAlpha = 0.25f, weight = 1.0f, expected = 0.9f },
                new { intensity = 3.0f, tintAlpha = 0.0f, iterations = 0, blurAlpha = 0.75f, weight = 1.0f, expected = 0.8f },
            };
            foreach (var row in rows)
            {
                BlurOverlayEffect glow = Glow();
                glow.intensity = row.intensity;
                glow.tint = new Color(1, 1, 1, row.tintAlpha);
                glow.blurIterations = row.iterations;
                RenderTexture destination = Target(16, 16);
                glow.OnRenderImage(Picture(16, 16, Grey(0.6f)), destination);
                string what = "intensity " + row.intensity + ", tint alpha " + row.tintAlpha;
                AllNear(destination, Grey(row.expected), what);
                Assert.AreEqual(row.blurAlpha, glow.blurMaterial.color.a, 0.002f, what + ": blur colour");
                Assert.AreEqual(row.weight, glow.compositeMaterial.color.a, 0.002f, what + ": overlay weight");
                Assert.AreEqual(row.tintAlpha / 4, glow.downsampleMaterial.color.a, 0.002f, what + ": tint weight");
                Assert.AreEqual(13, glow.blurMaterial.hideFlags);
                Object.DestroyImmediate(glow.gameObject);
            }
            BlurOverlayEffect clamped = Glow();
            clamped.blurIterations = 40;
            clamped.intensity = 12;
            clamped.blurSpread = 0.2f;
            clamped.OnRenderImage(Picture(8, 8, Grey(0.25f)), Target(8, 8));
            Assert.AreEqual(30, clamped.blurIterations);
            Assert.AreEqual(10, clamped.intensity);
            Assert.AreEqual(0.5f, clamped.blurSpread);
            clamped.enabled = false;
            Assert.IsFalse(clamped.blurMaterial || clamped.compositeMaterial || clamped.downsampleMaterial, "destroyed when disabled");
        }

        [Test]
        public void BlurOverlayWithoutItsDownsampleShaderSaysSoAndSwitchesOff()
        {
            var glow = Make("Glow").AddComponent<BlurOverlayEffect>();
            glow.blurShader = EffectShader("BlurOverlayBlur.shader");
            glow.compositeShader = EffectShader("BlurOverlayComposite.shader");
            var warnings = new List<string>();
            string text = Logged(() => Frames(1), warnings);
            StringAssert.Contains("No downsample shader", text);
            Assert.IsFalse(glow.enabled);
            // Its other two shaders missing switch it off the same way, without a message.
            var onlyDownsample = Make("Glow").AddComponent<BlurOverlayEffect>();
            onlyDownsample.downsampleShader = EffectShader("BlurOverlayDownsample.shader");
            text = Logged(() => Frames(1), warnings);
            Assert.IsFalse(onlyDownsample.enabled);
            Assert.IsFalse(onlyDownsample.blurMaterial || onlyDownsample.compositeMaterial);
            StringAssert.DoesNotContain("Exception", text);
        }

        AdaptiveLevelsEffect Levels()
        {
            var levels = Make("Levels").AddComponent<AdaptiveLevelsEffect>();
            levels.measureShader = EffectShader("AdaptiveLevelsMeasure.shader");
            levels.shrinkShader = EffectShader("AdaptiveLevelsShrink.shader");
            levels.followShader = EffectShader("AdaptiveLevelsFollow.shader");
            levels.finalShader = EffectShader("AdaptiveLevelsFinal.shader");
            Frames(1);
            return levels;
        }

        [Test]
        public void AdaptiveLevelsMeasureInHalvingsDownToOneTexel()
        {
            AdaptiveLevelsEffect levels = Levels();
            levels.OnRenderImage(Picture(1024, 768, Grey(0.3f)), Target(1024, 768));
            int[,] chain = { { 1024, 768 }, { 512, 384 }, { 256, 192 }, { 128, 96 }, { 64, 48 }, { 32, 24 }, { 16, 12 }, { 8, 6 }, { 4, 3 }, { 2, 1 }, { 1, 1 } };
            for (int i = 0; i < chain.GetLength(0); ++i)
                Assert.IsTrue(PoolHolds(chain[i, 0], chain[i, 1]), "measured at " + chain[i, 0] + " x " + chain[i, 1]);
            Assert.IsFalse(PoolHolds(3, 2), "no 3 x 2 step");
        }

        [Test]
        public void TheFollowRateIsFrameRateIndependentAndHeldAtOneHundredth()
        {
            AdaptiveLevelsEffect levels = Levels();
            // 1 - 0.98 ^ (30 t): 0.02 at 1/30 s, 0.0100505 at 1/60 s; 0.0050378 at 1/120 s and 0 at no
            // frame time, both held at 0.01.
            Assert.AreEqual(0.02f, levels.FrameRate(1 / 30.0f), 1e-6f);
            Assert.AreEqual(0.0100505f, levels.FrameRate(1 / 60.0f), 1e-6f);
            Assert.AreEqual(0.01f, levels.FrameRate(1 / 120.0f), 1e-7f);
            Assert.AreEqual(0.01f, levels.FrameRate(0), 1e-7f);
        }

        // With a follow rate of 1 the level is the measurement held within [0.2, 0.6], and the
        // frame is scaled by 0.4 over it.
        [Test]
        public void TheFinalPictureFollowsTheMeasuredLevelWithinItsBounds()
        {
            AdaptiveLevelsEffect levels = Levels();
            levels.followRate = 1;
            var rows = new[] { new { grey = 0.1f, expected = 0.2f }, new { grey = 0.5f, expected = 0.4f }, new { grey = 0.9f, expected = 0.6f } };
            int slot = levels.levelSlot;
            foreach (var row in rows)
            {
                RenderTexture destination = Target(16, 16);
                levels.OnRenderImage(Picture(16, 16, Grey(row.grey)), destination);
                AllNear(destination, Grey(row.expected), "grey " + row.grey);
                Assert.AreEqual(1 - slot, levels.levelSlot, "the other level texture");
                slot = levels.levelSlot;
            }
            Assert.AreEqual(13, levels.levelTextures[0].hideFlags);
            levels.enabled = false;
            Assert.IsFalse(levels.levelTextures[0] || levels.levelTextures[1], "level textures destroyed when disabled");
            Assert.IsFalse(levels.finalMaterial);
        }

        FilmGrainEffect Grain()
        {
            var grain = Make("Grain").AddComponent<FilmGrainEffect>();
            grain.plainShader = EffectShader("FilmGrainPlain.shader");
            grain.colourShader = EffectShader("FilmGrainColour.shader");
            Frames(1);
            return grain;
        }

        [Test]
        public void FilmGrainScalesItsPatternsToTheScreenAndClampsItsSettings()
        {
            FilmGrainEffect grain = Grain();
            grain.grainPattern = Flat(256, 256, Grey(0.5f));
            grain.scratchPattern = Flat(64, 32, Grey(0.5f));
            grain.scratchRate = 0;
            grain.OnRenderImage(Picture(8, 8, Grey(0.4f)), Target(8, 8));
            Assert.AreEqual(1, grain.scratchRate, "stored back");
            Assert.IsTrue(grain.scratchHold <= 2, "held at most 2 seconds");
            Material m = grain.plainMaterial;
            // 960 / 256 x 1 / 2 and 640 / 256 x 1 / 2; the scratches 960 / 64 and 640 / 32.
            Vector4 grainScale = m.GetVector(EffectProperties.GrainOffsetScale);
            Assert.AreEqual(1.875f, grainScale.z, 1e-5f);
            Assert.AreEqual(1.25f, grainScale.w, 1e-5f);
            Vector4 scratchScale = m.GetVector(EffectProperties.ScratchOffsetScale);
            Assert.AreEqual(15, scratchScale.z, 1e-5f);
            Assert.AreEqual(20, scratchScale.w, 1e-5f);
            grain.grainCellSize = 0;
            grain.OnRenderImage(Picture(8, 8, Grey(0.4f)), Target(8, 8));
            Assert.AreEqual(0.1f, grain.grainCellSize, 1e-6f);
            Assert.AreEqual(960 / 256.0f * 10, m.GetVector(EffectProperties.GrainOffsetScale).z, 1e-3f, "ten times the ratio");
        }

        // A white grain pattern at strength 0.1 and a neutral scratch pattern add 0.1; the colour
        // mode takes the pattern's own colours, unless the device cannot run its shader.
        [Test]
        public void FilmGrainAddsItsPatternsAtTheirStrengths()
        {
            FilmGrainEffect grain = Grain();
            grain.grainPattern = Flat(4, 4, new Color(1, 0.5f, 0.5f, 1));
            grain.scratchPattern = Flat(4, 4, Grey(0.5f));
            grain.grainStrengthLow = grain.grainStrengthHigh = 0.1f;
            var rows = new[] { new { greyOnly = true, unsupported = false, expected = Grey(0.5f) },
                               new { greyOnly = false, unsupported = false, expected = new Color(0.5f, 0.4f, 0.4f) },
                               new { greyOnly = false, unsupported = true, expected = Grey(0.5f) } };
            foreach (var row in rows)
            {
                grain.greyOnly = row.greyOnly;
                grain.colourUnsupported = row.unsupported;
                RenderTexture destination = Target(8, 8);
                grain.OnRenderImage(Picture(8, 8, Grey(0.4f)), destination);
                string what = "grey only " + row.greyOnly + ", colour unsupported " + row.unsupported;
                AllNear(destination, row.expected, what);
                Assert.AreSame(row.greyOnly || row.unsupported ? grain.plainMaterial : grain.colourMaterial, grain.ActiveMaterial(), what);
            }
        }

        // Passes 0 to 2 write 40, 80 and 120 red into the term, the blur pass adds a quarter of
        // green each time, the composite shows the term.
        Shader NumberedPasses(int count)
        {
            var passes = new List<string>();
            for (int i = 0; i < count; ++i)
            {
                if (i == 3)
                    passes.Add("gl_FragColor = texture2D (_OcclusionTex, uv) + vec4 (0.0, 0.25, 0.0, 0.0);");
                else if (i == 4)
                    passes.Add("gl_FragColor = texture2D (_OcclusionTex, uv);");
                else
                    passes.Add("gl_FragColor = vec4 (" + (40 * (i + 1)) + ".0 / 255.0, 0.0, 0.0, 1.0);");
            }
            return FixtureShader("Tests/Occlusion" + count, passes.ToArray());
        }

        DepthOcclusionEffect Occlusion(Shader shader, RenderTexture target)
        {
            Camera cam = BackgroundCamera(target, Grey(0.5f));
            var occlusion = cam.gameObject.AddComponent<DepthOcclusionEffect>();
            occlusion.occlusionShader = shader;
            Frames(1);
            return occlusion;
        }

        [Test]
        public void DepthOcclusionRunsThePassItsSettingChoosesAndBlursOnlyWhenAsked()
        {
            foreach (DepthOcclusionEffect.SampleSetting setting in new[] { DepthOcclusionEffect.SampleSetting.Few,
                                                                           DepthOcclusionEffect.SampleSetting.Medium,
                                                                           DepthOcclusionEffect.SampleSetting.Many })
                foreach (int blur in new[] { 0, 2 })
                {
                    RenderTexture target = Target(24, 24);
                    DepthOcclusionEffect occlusion = Occlusion(NumberedPasses(5), target);
                    Assert.IsTrue(occlusion.ready && occlusion.enabled);
                    occlusion.sampleSetting = setting;
                    occlusion.blurWidth = blur;
                    occlusion.camera.Render();
                    int pass = (int)setting;
                    AllNear(target, new Color(40 * (pass + 1) / 255.0f, blur > 0 ? 0.5f : 0, 0), "pass " + pass + ", blur " + blur);
                    Object.DestroyImmediate(occlusion.gameObject);
                }
        }

        [Test]
        public void DepthOcclusionNeedsExactlyFivePassesAndAsksForDepthAndNormals()
        {
            foreach (int count in new[] { 4, 6 })
            {
                DepthOcclusionEffect wrong = Occlusion(NumberedPasses(count), Target(8, 8));
                Assert.IsFalse(wrong.ready || wrong.enabled, count + " passes");
                Assert.AreEqual(DepthTextureMode.DepthNormals, wrong.camera.depthTextureMode & DepthTextureMode.DepthNormals,
                                "the request stays after switching off");
            }
            NativeCameras.OverrideEffectCaps(true, true, 20, false, false, true);
            DepthOcclusionEffect noDepth = Occlusion(NumberedPasses(5), Target(8, 8));
            Assert.IsFalse(noDepth.ready || noDepth.enabled, "no depth format");
        }

        [Test]
        public void DepthOcclusionClampsItsSettingsAndSizesItsParameters()
        {
            RenderTexture target = Target(48, 48);
            DepthOcclusionEffect occlusion = Occlusion(NumberedPasses(5), target);
            occlusion.shrinkFactor = 8;
            occlusion.blurWidth = 9;
            occlusion.sampleRadius = 3;
            occlusion.falloff = 0;
            occlusion.camera.fieldOfView = 60;
            occlusion.camera.farClipPlane = 100;
            occlusion.camera.aspect = 1.5f;
            occlusion.noisePattern = Flat(4, 4, Grey(0.5f));
            occlusion.camera.Render();
            Assert.AreEqual(6, occlusion.shrinkFactor);
            Assert.AreEqual(4, occlusion.blurWidth);
            Assert.AreEqual(1, occlusion.sampleRadius);
            Assert.AreEqual(0.2f, occlusion.falloff, 1e-6f);
            Material m = occlusion.occlusionMaterial;
            // tan 30 degrees x 100 = 57.735, times the aspect 86.603.
            Close(new Vector4(86.6025f, 57.735f, 100, 0), m.GetVector(EffectProperties.FarCorner), 0.01f, "far corner");
            // 48 / 6 = 8 texels over a pattern of 4.
            Close(new Vector4(2, 2, 0, 0), m.GetVector(EffectProperties.NoiseScale), 1e-4f, "noise scale");
            Close(new Vector4(1, 0.01f, 5, 1.5f), m.GetVector(EffectProperties.OcclusionParameters), 1e-4f, "parameters");
            Close(new Vector4(0, 4 / 48.0f, 0, 0), m.GetVector(EffectProperties.TexelOffset), 1e-6f, "last blur step");
            occlusion.shrinkFactor = 0;
            occlusion.camera.Render();
            Assert.AreEqual(1, occlusion.shrinkFactor);
            Close(new Vector4(12, 12, 0, 0), m.GetVector(EffectProperties.NoiseScale), 1e-4f, "noise scale at full size");
            occlusion.noisePattern = null;
            occlusion.camera.Render();
            Close(new Vector4(48, 48, 0, 0), m.GetVector(EffectProperties.NoiseScale), 1e-4f, "a missing pattern counts as 1 x 1");
            occlusion.enabled = false;
            Assert.IsFalse(occlusion.occlusionMaterial, "destroyed when disabled");
        }
    }
}
