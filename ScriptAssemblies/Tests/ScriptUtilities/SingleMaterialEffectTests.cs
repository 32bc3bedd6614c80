using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The single-material image effects and the standalone ones on the headless device: when
    // they switch themselves off, and what each draws over a small coloured scene.
    [TestFixture]
    [Category("Device")]
    public class SingleMaterialEffectTests : EffectScene
    {
        static readonly Color kScene = new Color(0.8f, 0.4f, 0.2f, 1);

        T OnCamera<T>(Color background, int size) where T : Component
        {
            Camera cam = BackgroundCamera(Target(size, size), background);
            return cam.gameObject.AddComponent<T>();
        }

        // Every effect of both standalone groups, made on a camera with no shaders set, and with
        // its shaders from the data builder's sources.
        List<KeyValuePair<string, Func<bool, Behaviour>>> EveryEffect()
        {
            var all = new List<KeyValuePair<string, Func<bool, Behaviour>>>();
            Action<string, Func<bool, Behaviour>> add = (name, make) => all.Add(new KeyValuePair<string, Func<bool, Behaviour>>(name, make));
            Func<string, bool, Shader> shader = (file, given) => given ? EffectShader(file) : null;
            add("TextureParamEffect", given => { var e = OnCamera<TextureParamEffect>(kScene, 8); e.shader = shader("TextureParam.shader", given); return e; });
            add("SquaredParamEffect", given => { var e = OnCamera<SquaredParamEffect>(kScene, 8); e.shader = shader("SquaredParam.shader", given); return e; });
            add("TextureAndFloatEffect", given => { var e = OnCamera<TextureAndFloatEffect>(kScene, 8); e.shader = shader("TextureAndFloat.shader", given); return e; });
            add("PassThroughShaderEffect", given => { var e = OnCamera<PassThroughShaderEffect>(kScene, 8); e.shader = shader("PassThrough.shader", given); return e; });
            add("SwirlEffect", given => { var e = OnCamera<SwirlEffect>(kScene, 8); e.shader = shader("Swirl.shader", given); return e; });
            add("WhirlEffect", given => { var e = OnCamera<WhirlEffect>(kScene, 8); e.shader = shader("Whirl.shader", given); return e; });
            add("FrameAccumulationEffect", given => { var e = OnCamera<FrameAccumulationEffect>(kScene, 8); e.shader = shader("FrameAccumulation.shader", given); return e; });
            add("TapBlurEffect", given => { var e = OnCamera<TapBlurEffect>(kScene, 8); e.shader = shader("TapBlur.shader", given); return e; });
            add("BlurOverlayEffect", given => MakeBlurOverlay(given));
            add("AdaptiveLevelsEffect", given => MakeAdaptiveLevels(given));
            add("FilmGrainEffect", given => { var e = OnCamera<FilmGrainEffect>(kScene, 8); e.plainShader = shader("FilmGrainPlain.shader", given);
                                              e.colourShader = shader("FilmGrainColour.shader", given); return e; });
            add("DepthOcclusionEffect", given => { var e = OnCamera<DepthOcclusionEffect>(kScene, 8); e.occlusionShader = shader("DepthOcclusion.shader", given); return e; });
            return all;
        }

        BlurOverlayEffect MakeBlurOverlay(bool given)
        {
            var e = OnCamera<BlurOverlayEffect>(kScene, 8);
            if (given)
            {
                e.downsampleShader = EffectShader("BlurOverlayDownsample.shader");
                e.blurShader = EffectShader("BlurOverlayBlur.shader");
                e.compositeShader = EffectShader("BlurOverlayComposite.shader");
            }
            return e;
        }

        AdaptiveLevelsEffect MakeAdaptiveLevels(bool given)
        {
            var e = OnCamera<AdaptiveLevelsEffect>(kScene, 8);
            if (given)
            {
                e.measureShader = EffectShader("AdaptiveLevelsMeasure.shader");
                e.shrinkShader = EffectShader("AdaptiveLevelsShrink.shader");
                e.followShader = EffectShader("AdaptiveLevelsFollow.shader");
                e.finalShader = EffectShader("AdaptiveLevelsFinal.shader");
            }
            return e;
        }

        [Test]
        public void EveryEffectRunsWithItsShadersAndSwitchesItselfOffWithoutThemOrImageEffects()
        {
            foreach (var effect in EveryEffect())
            {
                Behaviour running = effect.Value(true);
                Behaviour bare = effect.Value(false);
                var warnings = new List<string>();
                Logged(() => Frames(1), warnings);
                Assert.IsTrue(running.enabled, effect.Key + " with its shaders");
                Assert.IsFalse(bare.enabled, effect.Key + " without shaders");
                Behaviour unsupported = effect.Value(true);
                NativeCameras.OverrideEffectCaps(false, true, 20, false, true, true);
                Frames(1);
                NativeCameras.RestoreCaps();
                Assert.IsFalse(unsupported.enabled, effect.Key + " without image effects");
                Object.DestroyImmediate(running.gameObject);
                Object.DestroyImmediate(bare.gameObject);
                Object.DestroyImmediate(unsupported.gameObject);
            }
        }

        // Every pass of every effect shader compiles on this device level and draws.
        [Test]
        public void EveryEffectShaderDrawsEachOfItsPassesWithoutAnError()
        {
            string[] files = { "AdaptiveLevelsFinal", "AdaptiveLevelsFollow", "AdaptiveLevelsMeasure", "AdaptiveLevelsShrink", "AspectOffset", "BlurOverlayBlur", "ColorCurvesDepth", "ColorCurvesSelective", "ColorCurvesSimple", "DepthNormalsFilter", "FilterGrey", "FilterInvert", "FilterLines", "FilterPosterize", "FilterSepia", "FilterSoften", "FilterTone", "LutGrading",
                               "BlurOverlayComposite", "BlurOverlayDownsample", "DepthOcclusion", "FilmGrainColour", "FilmGrainPlain",
                               "FrameAccumulation", "PassThrough", "SquaredParam", "Swirl", "TapBlur", "TextureAndFloat", "TextureOverlay", "TextureParam", "ToneMapping", "Whirl",
                               "AddIntensity", "Aberration", "BloomBlur", "BloomBrightPass", "BloomComposite", "BloomFlare", "BorderClear", "ClassicBrightPass", "DistanceFog", "EdgeDarken", "GrainNoise", "LightShafts", "OffsetBlur", "SeparableBlur", "Vignette" };
            RenderTexture source = Picture(8, 8, kScene);
            RenderTexture destination = Target(8, 8);
            foreach (string file in files)
            {
                var warnings = new List<string>();
                Material material = null;
                string text = Logged(() => {
                    material = Keep(new Material(EffectShader(file + ".shader")));
                    for (int pass = 0; pass < material.passCount; ++pass)
                        Graphics.Blit(source, destination, material, pass);
                }, warnings);
                Assert.IsTrue(material.shader.isSupported, file);
                var passCounts = new Dictionary<string, int> { { "DepthOcclusion", 5 }, { "DepthNormalsFilter", 5 }, { "FilterLines", 2 }, { "FilterTone", 3 }, { "LutGrading", 2 }, { "TextureOverlay", 5 }, { "ToneMapping", 11 },
                                                              { "Aberration", 3 }, { "BloomBlur", 5 }, { "BloomBrightPass", 2 }, { "BloomComposite", 11 }, { "DistanceFog", 3 },
                                                              { "GrainNoise", 3 }, { "LightShafts", 5 } };
                Assert.AreEqual(passCounts.ContainsKey(file) ? passCounts[file] : 1, material.passCount, file);
                StringAssert.DoesNotContain("error", text.ToLowerInvariant(), file);
                Assert.AreEqual(0, warnings.Count, file + ": " + string.Join("\n", warnings.ToArray()));
            }
        }

        [Test]
        public void EachSingleMaterialEffectDrawsItsShaderOverTheCamerasPicture()
        {
            Texture2D grey = Flat(4, 4, new Color(0.5f, 0.5f, 0.5f, 1));
            Texture2D black = Flat(4, 4, Color.black);
            // The grey of the scene by the shader's weights, 0.4968, a quarter of the way in.
            float g = 0.299f * 0.8f + 0.587f * 0.4f + 0.114f * 0.2f;
            var rows = new[] {
                new { what = "pass-through", expected = kScene, make = (Func<ShaderEffectBase>)(() => {
                          var e = OnCamera<PassThroughShaderEffect>(kScene, 8); e.shader = EffectShader("PassThrough.shader"); return e; }) },
                new { what = "texture parameter", expected = new Color(0.4f, 0.2f, 0.1f), make = (Func<ShaderEffectBase>)(() => {
                          var e = OnCamera<TextureParamEffect>(kScene, 8); e.shader = EffectShader("TextureParam.shader"); e.texture = grey; return e; }) },
                new { what = "squared parameter 0.5", expected = new Color(0.8f * 0.75f + g * 0.25f, 0.4f * 0.75f + g * 0.25f, 0.2f * 0.75f + g * 0.25f),
                      make = (Func<ShaderEffectBase>)(() => {
                          var e = OnCamera<SquaredParamEffect>(kScene, 8); e.shader = EffectShader("SquaredParam.shader"); e.amount = 0.5f; return e; }) },
                new { what = "texture and float", expected = new Color(0.6f, 0.3f, 0.15f), make = (Func<ShaderEffectBase>)(() => {
                          var e = OnCamera<TextureAndFloatEffect>(kScene, 8); e.shader = EffectShader("TextureAndFloat.shader"); e.texture = black;
                          e.amount = 0.25f; return e; }) },
                new { what = "first accumulated frame", expected = kScene, make = (Func<ShaderEffectBase>)(() => {
                          var e = OnCamera<FrameAccumulationEffect>(kScene, 8); e.shader = EffectShader("FrameAccumulation.shader"); return e; }) },
            };
            foreach (var row in rows)
            {
                ShaderEffectBase effect = row.make();
                Frames(1);
                effect.camera.Render();
                AllNear(effect.camera.targetTexture, row.expected, row.what);
                Assert.AreEqual(13, effect.material.hideFlags, row.what);
                effect.enabled = false;
                Assert.IsFalse(effect.material, row.what + ": material destroyed when disabled");
                Object.DestroyImmediate(effect.gameObject);
            }
        }

        // Turned half a turn about the centre, the left half of a two-tone picture shows the
        // right colour near the centre and the right half the left colour.
        [Test]
        public void AWhirlOfHalfATurnSwapsTheHalvesNearTheCentre()
        {
            var whirl = Make("Whirl").AddComponent<WhirlEffect>();
            whirl.shader = EffectShader("Whirl.shader");
            whirl.angle = 180;
            whirl.radius = new Vector2(10, 10);
            Frames(1);
            RenderTexture source = Picture(32, 32, Color.red, Color.blue);
            RenderTexture destination = Target(32, 32);
            whirl.OnRenderImage(source, destination);
            Near(Color.blue, At(destination, 12, 16), "left of the centre");
            Near(Color.red, At(destination, 19, 16), "right of the centre");
        }

        [Test]
        public void TheDistortionsFlipTheirCentreAndAngleOnUpsideDownSources()
        {
            foreach (bool upsideDown in new[] { false, true })
                foreach (RotationDistortionEffect effect in new RotationDistortionEffect[] { Make("Swirl").AddComponent<SwirlEffect>(),
                                                                                            Make("Whirl").AddComponent<WhirlEffect>() })
                {
                    effect.shader = EffectShader(effect is SwirlEffect ? "Swirl.shader" : "Whirl.shader");
                    effect.angle = 30;
                    effect.centre = new Vector2(0.25f, 0.3f);
                    RenderTexture source = Picture(16, 16, Color.red, Color.blue);
                    NativeCameras.SetUpsideDown(source, upsideDown);
                    Assert.AreEqual(upsideDown, source.texelSize.y < 0, "the source's addressing");
                    effect.OnRenderImage(source, Target(16, 16));
                    string what = effect.GetType().Name + (upsideDown ? " upside down" : " upright");
                    Material m = effect.material;
                    Vector4 centreAndRadius = m.GetVector(EffectProperties.CentreAndRadius);
                    Close(new Vector4(0.25f, upsideDown ? 0.7f : 0.3f, effect.radius.x, effect.radius.y), centreAndRadius, 1e-5f, what);
                    Assert.AreEqual((upsideDown ? -30 : 30) * (float)System.Math.PI / 180, m.GetFloat(EffectProperties.Angle), 1e-5f, what);
                    Assert.AreEqual(new Vector2(0.25f, 0.3f), effect.centre, what + ": the setting itself unchanged");
                }
        }

        // A pass cannot sample the texture it draws into; the engine's blit reads a pooled copy.
        [Test]
        public void ABlitWhoseSourceIsItsTargetReadsACopyOfIt()
        {
            Material half = Keep(new Material(FixtureShader("Tests/HalfOfTwo", "gl_FragColor = texture2D (_MainTex, uv) * 0.5;")));
            RenderTexture both = Picture(16, 16, kScene, Color.white);
            Graphics.Blit(both, both, half);
            Near(new Color(0.4f, 0.2f, 0.1f), At(both, 2, 8), "left half");
            Near(new Color(0.5f, 0.5f, 0.5f), At(both, 13, 8), "right half");
            Graphics.BlitMultiTap(both, both, half, new Vector2(0, 0));
            Near(new Color(0.2f, 0.1f, 0.05f), At(both, 2, 8), "multi-tap, left half");
            Assert.IsTrue(NativeCameras.FreeTemporaryCount() > 0, "the copy back in the pool");
        }

        [Test]
        public void AccumulationBlendsFramesClampsItsAmountAndRestartsOnASizeChange()
        {
            var effect = Make("Accumulation").AddComponent<FrameAccumulationEffect>();
            effect.shader = EffectShader("FrameAccumulation.shader");
            effect.blurAmount = 1;
            Frames(1);
            RenderTexture destination = Target(16, 16);
            effect.OnRenderImage(Picture(16, 16, kScene), destination);
            Assert.AreEqual(0.92f, effect.blurAmount, 1e-6f, "stored back clamped");
            AllNear(destination, kScene, "first frame");
            effect.blurAmount = 0.5f;
            effect.OnRenderImage(Picture(16, 16, Color.black), destination);
            AllNear(destination, new Color(0.4f, 0.2f, 0.1f), "half of the black frame over the first");
            effect.extraBlur = true;
            effect.OnRenderImage(Picture(16, 16, Color.black), destination);
            AllNear(destination, new Color(0.2f, 0.1f, 0.05f), "a quarter-size round trip of a flat picture keeps it flat");
            RenderTexture smaller = Target(8, 8);
            effect.OnRenderImage(Picture(8, 8, Color.white), smaller);
            AllNear(smaller, Color.white, "restarted from the new size's frame");
            Assert.AreEqual(8, effect.accumulation.width);
            Assert.AreEqual(13, effect.accumulation.hideFlags);
            effect.enabled = false;
            Assert.IsFalse(effect.accumulation, "destroyed when disabled");
        }
    }
}
