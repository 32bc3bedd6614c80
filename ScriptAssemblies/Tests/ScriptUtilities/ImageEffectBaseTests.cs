using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // The image-effect base's support rules on the headless device: what switches an effect off,
    // which frame is copied, its materials and its one-texel frame.
    [TestFixture]
    [Category("Device")]
    public class ImageEffectBaseTests : EffectScene
    {
        const string kHalf = "gl_FragColor = texture2D (_MainTex, uv) * vec4 (0.5, 0.5, 0.5, 1.0);";
        static readonly Color kScene = new Color(0.8f, 0.4f, 0.2f, 1);
        static readonly Color kHalved = new Color(0.4f, 0.2f, 0.1f, 1);

        ProbeEffect Probe(Shader shader)
        {
            Camera cam = BackgroundCamera(Target(16, 16), kScene);
            ProbeEffect probe = cam.gameObject.AddComponent<ProbeEffect>();
            probe.shader = shader;
            Frames(1);
            return probe;
        }

        [Test]
        public void ASupportedEffectDrawsThroughItsMaterialInTheCameraChain()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            Assert.IsTrue(probe.enabled && probe.effectSupported);
            probe.camera.Render();
            AllNear(probe.camera.targetTexture, kHalved, "halved scene");
        }

        // Each row: image effects, render textures, depth format, half-float format, what the
        // effect needs (depth, HDR). Every row leaves the effect off with its warning, and the
        // frame asked for copied unchanged where a render texture can be drawn at all.
        [TestCase(false, true, true, true, false, false, TestName = "NoImageEffects")]
        [TestCase(true, false, true, true, false, false, TestName = "NoRenderTextures")]
        [TestCase(true, true, false, true, true, false, TestName = "DepthNeededWithoutDepthFormat")]
        [TestCase(true, true, true, false, false, true, TestName = "HdrNeededWithoutHalfFloatFormat")]
        public void AnUnsupportedDeviceSwitchesTheEffectOffAndCopiesThatFrame(bool imageEffects, bool renderTextures, bool depth,
                                                                               bool hdr, bool needDepth, bool needHdr)
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            probe.needDepth = needDepth;
            probe.needHdr = needHdr;
            RenderTexture source = Picture(8, 8, kScene);
            RenderTexture destination = Target(8, 8);
            var warnings = new List<string>();
            Logged(() => {
                NativeCameras.OverrideEffectCaps(imageEffects, renderTextures, 20, false, depth, hdr);
                probe.OnRenderImage(source, destination);
                NativeCameras.RestoreCaps();
            }, warnings);
            Assert.IsFalse(probe.enabled, "switched off");
            Assert.IsFalse(probe.effectSupported);
            Assert.AreEqual(1, warnings.Count, string.Join("\n", warnings.ToArray()));
            StringAssert.Contains("not supported on the current platform", warnings[0]);
            // Without render textures no draw reaches one, the copy among them.
            if (renderTextures)
                AllNear(destination, kScene, "copied frame");
            Assert.AreEqual(hdr && renderTextures, probe.supportsHdrTextures, "no format without render textures");
        }

        [Test]
        public void OnEnableTestsASwitchedOffEffectAfresh()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            probe.MarkUnsupported();
            Assert.IsFalse(probe.enabled || probe.effectSupported);
            probe.enabled = true;
            Assert.IsTrue(probe.effectSupported);
            probe.camera.Render();
            AllNear(probe.camera.targetTexture, kHalved, "drawn again");
        }

        [Test]
        public void AFieldHoldingTheShadersMaterialKeepsIt()
        {
            Shader half = FixtureShader("Tests/Half", kHalf);
            Shader other = FixtureShader("Tests/Other", "gl_FragColor = vec4 (1.0);");
            ProbeEffect probe = Probe(half);
            Material made = probe.material;
            Assert.IsTrue(made, "made in Start");
            Assert.AreEqual(4, made.hideFlags);
            Assert.AreSame(made, probe.EnsureSupportedMaterial(half, made));
            Assert.AreSame(made, probe.EnsureMaterial(half, made));
            Material mismatched = probe.EnsureSupportedMaterial(other, made);
            Assert.AreNotSame(made, mismatched);
            Assert.AreSame(other, mismatched.shader);
            Object.DestroyImmediate(mismatched);
            Object.DestroyImmediate(made);
        }

        [Test]
        public void ADestroyedShaderCountsAsMissingAndThatFrameIsCopied()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            Shader doomed = FixtureShader("Tests/Doomed", kHalf);
            Object.DestroyImmediate(doomed);
            Material leftOver = probe.material;
            probe.shader = doomed;
            probe.material = null;
            RenderTexture source = Picture(8, 8, kScene);
            RenderTexture destination = Picture(8, 8, Color.black);
            var warnings = new List<string>();
            string text = Logged(() => probe.OnRenderImage(source, destination), warnings);
            StringAssert.Contains("Missing shader in", text);
            StringAssert.DoesNotContain("error:", text);
            Assert.IsFalse(probe.enabled, "switched off from the next frame on");
            Assert.IsTrue(probe.effectSupported, "the device still supports it");
            AllNear(destination, kScene, "copied, not left black");
            // EnsureMaterial only logs.
            probe.enabled = true;
            text = Logged(() => Assert.IsNull(probe.EnsureMaterial(doomed, null)), warnings);
            StringAssert.Contains("Missing shader in", text);
            Assert.IsTrue(probe.enabled);
            Object.DestroyImmediate(leftOver);
        }

        // A shader whose program does not compile is not supported on the device.
        [Test]
        public void AnUnsupportedShaderMarksTheEffectUnsupportedOnlyWhereTheRulesSaySo()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            var warnings = new List<string>();
            Shader broken = null;
            Logged(() => broken = FixtureShader("Tests/Broken", "gl_FragColor = no_such_value;"), warnings);
            Assert.IsFalse(broken.isSupported, "the fixture cannot run");
            string text = Logged(() => Assert.IsNull(probe.EnsureMaterial(broken, probe.material)), warnings);
            Assert.IsTrue(probe.enabled && probe.effectSupported, "EnsureMaterial changes nothing");
            StringAssert.DoesNotContain("Tests/Broken", text);
            text = Logged(() => Assert.IsFalse(probe.CheckShaderSupport(broken)), warnings);
            StringAssert.Contains("Tests/Broken", text);
            StringAssert.Contains("(support check)", text);
            Assert.IsFalse(probe.enabled || probe.effectSupported, "the check marks it unsupported");
            probe.enabled = true;
            Assert.IsFalse(probe.CheckShaderSupport(probe.shader), "false even for a supported shader");
            Assert.IsTrue(probe.enabled);
            text = Logged(() => Assert.IsNull(probe.EnsureSupportedMaterial(broken, probe.material)), warnings);
            StringAssert.Contains("is not supported on this platform", text);
            StringAssert.Contains("Tests/Broken", text);
            Assert.IsFalse(probe.enabled || probe.effectSupported);
            // The single-material base switches off in Start on such a shader.
            var single = Make("Single").AddComponent<PassThroughShaderEffect>();
            single.shader = broken;
            Frames(1);
            Assert.IsFalse(single.enabled);
        }

        [Test]
        public void DepthRequestsAddBitOneAndKeepTheOthers()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            Camera cam = probe.camera;
            cam.depthTextureMode = DepthTextureMode.DepthNormals;
            NativeCameras.OverrideEffectCaps(true, true, 20, false, false, false);
            Assert.IsFalse(probe.VerifySupport(true), "no depth format");
            Assert.AreEqual(DepthTextureMode.DepthNormals, cam.depthTextureMode, "unchanged without the format");
            NativeCameras.OverrideEffectCaps(true, true, 20, false, true, false);
            probe.enabled = true;
            Assert.IsTrue(probe.VerifySupport(true));
            Assert.AreEqual(3, (int)cam.depthTextureMode);
            cam.depthTextureMode = DepthTextureMode.None;
            Assert.IsTrue(probe.VerifySupport(false));
            Assert.AreEqual(0, (int)cam.depthTextureMode, "no request without need");
        }

        [Test]
        public void HdrNeededWithoutFormatTwoDisablesEvenThoughTheBasicChecksPass()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            NativeCameras.OverrideEffectCaps(true, true, 20, false, true, false);
            Assert.IsTrue(probe.VerifySupport(false, false));
            Assert.IsFalse(probe.VerifySupport(false, true));
            Assert.IsFalse(probe.supportsHdrTextures);
            Assert.IsFalse(probe.enabled);
        }

        // The OpenGL ES devices have no compute level; a device overridden to shader level 50
        // with compute shaders has it, and only then.
        [Test]
        public void ComputeLevelNeedsShaderLevelFiftyAndComputeShaders()
        {
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            probe.VerifySupport();
            Assert.IsFalse(probe.ComputeLevelSupported(), "real ES device");
            var rows = new[] { new { level = 50, compute = true, expected = true }, new { level = 49, compute = true, expected = false },
                               new { level = 50, compute = false, expected = false } };
            foreach (var row in rows)
            {
                NativeCameras.OverrideEffectCaps(true, true, row.level, row.compute, true, true);
                probe.VerifySupport();
                Assert.AreEqual(row.expected, probe.supportsComputeLevel, "level " + row.level + ", compute " + row.compute);
            }
        }

        [Test]
        public void TheBaseWithoutAnOverrideWarnsAndAnswersItsSupport()
        {
            Camera cam = BackgroundCamera(Target(8, 8), kScene);
            var warnings = new List<string>();
            ImageEffectBase bare = null;
            Logged(() => {
                bare = cam.gameObject.AddComponent<ImageEffectBase>();
                Frames(1);
            }, warnings);
            Assert.AreEqual(1, warnings.Count, string.Join("\n", warnings.ToArray()));
            StringAssert.Contains("should be overwritten", warnings[0]);
            Assert.IsTrue(bare.PrepareResources());
        }

        // 40 / 255 red added by each of three passes: every border pixel gets 120, the corners,
        // where two strips overlap, 240, the inside nothing.
        [Test]
        public void DrawBorderQuadsDrawsItsOneTexelFrameOncePerPass()
        {
            const string kAdd = "+gl_FragColor = vec4 (40.0 / 255.0, 0.0, 0.0, 0.0);";
            Material threePass = Keep(new Material(FixtureShader("Tests/ThreeAdds", kAdd, kAdd, kAdd)));
            ProbeEffect probe = Probe(FixtureShader("Tests/Half", kHalf));
            RenderTexture dest = Picture(320, 240, Color.black);
            probe.DrawBorderQuads(dest, threePass);
            Assert.AreSame(dest, RenderTexture.active, "the target stays active");
            RenderTexture.active = null;
            Color32[] pixels = RendererTestSupport.ReadBack(dest);
            var rows = new[] {
                new { x = 0, y = 120, red = 120 }, new { x = 319, y = 120, red = 120 }, new { x = 160, y = 0, red = 120 },
                new { x = 160, y = 239, red = 120 }, new { x = 0, y = 0, red = 240 }, new { x = 319, y = 239, red = 240 },
                new { x = 1, y = 120, red = 0 }, new { x = 318, y = 120, red = 0 }, new { x = 160, y = 1, red = 0 },
                new { x = 160, y = 238, red = 0 }, new { x = 160, y = 120, red = 0 } };
            foreach (var row in rows)
                Assert.AreEqual(row.red, pixels[row.y * 320 + row.x].r, 2, "pixel " + row.x + ", " + row.y);
        }
    }
}
