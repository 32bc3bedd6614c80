using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The focus blur over pictures with a laid-in depth, read back; its pass choices shown by a
    // fixture shader whose passes write their own numbers.
    [TestFixture]
    [Category("Device")]
    public class FocusBlurTests : DepthEffectScene
    {
        FocusBlurEffect FocusBlur(Camera cam)
        {
            var blur = cam.gameObject.AddComponent<FocusBlurEffect>();
            blur.blurShader = EffectShader("FocusBlur.shader");
            blur.splatShader = EffectShader("FocusSplat.shader");
            Frames(1);
            return blur;
        }

        // An aperture of -1 is stored as 0 and a blur limit of 0.05 as 0.1; the range is clamped
        // to 0..2; the parameters go out as (1, range, aperture / 10, focus depth). Full resolution
        // doubles the blur width for its frame only.
        [Test]
        public void StoredSettingsAreCorrected()
        {
            Camera cam = DepthCamera("Focus Blur");
            FocusBlurEffect blur = FocusBlur(cam);
            LayDepth(cam, 16, 16, 8, 0.3f, 1);
            foreach (var row in new[] { new { aperture = -1.0f, limit = 0.05f, range = 3.0f, keptAperture = 0.0f, keptLimit = 0.1f, keptRange = 2.0f },
                                        new { aperture = 11.5f, limit = 2.0f, range = -1.0f, keptAperture = 11.5f, keptLimit = 2.0f, keptRange = 0.0f },
                                        new { aperture = 4.0f, limit = 0.1f, range = 0.05f, keptAperture = 4.0f, keptLimit = 0.1f, keptRange = 0.05f } })
            {
                blur.apertureSize = row.aperture;
                blur.blurLimit = row.limit;
                blur.focusRange = row.range;
                blur.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
                string what = "aperture " + row.aperture + ", limit " + row.limit + ", range " + row.range;
                Assert.AreEqual(row.keptAperture, blur.apertureSize, what);
                Assert.AreEqual(row.keptLimit, blur.blurLimit, what);
                Assert.AreEqual(row.keptRange, blur.focusRange, what);
                Assert.AreEqual(row.keptLimit, blur.blurWidth, what + ": width");
                Close(new Vector4(1, row.keptRange, row.keptAperture / 10, (10.0f - 1) / 99), blur.blurMaterial.GetVector(EffectProperties.FocusParameters),
                      1e-5f, what + ": parameters");
            }
            blur.fullResolution = true;
            blur.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
            Assert.AreEqual(0.2f, blur.blurWidth, 1e-6f, "doubled for the frame");
            blur.fullResolution = false;
            blur.OnRenderImage(Picture(32, 16, Color.grey), Target(32, 16));
            Assert.AreEqual(0.1f, blur.blurWidth, 1e-6f, "recomputed the next");
        }

        // Taps 0 blur with pass 11 and combine with 12, 1 with 17 and 12, 2 with 17 and 18 (any
        // other value as 0); full resolution blurs straight into the destination. Every fixture
        // pass writes its number / 32 in red, the combines the blurred image's red and their own
        // number in green.
        [Test]
        public void BlurTapsPickTheirPasses()
        {
            var passes = new List<string>();
            for (int i = 0; i < 22; ++i)
                passes.Add(i == 12 || i == 18 ? "gl_FragColor = vec4 (texture2D (_LowRez, uv).r, " + i + ".0 / 32.0, 0.0, 1.0);"
                                              : "gl_FragColor = vec4 (" + i + ".0 / 32.0, 0.0, 0.0, 1.0);");
            Camera cam = DepthCamera("Focus Blur");
            FocusBlurEffect blur = FocusBlur(cam);
            blur.blurShader = FixtureShaderWith("Tests/FocusPasses", "uniform sampler2D _LowRez;\n", passes.ToArray());
            LayDepth(cam, 16, 16, 8, 0.3f, 1);
            foreach (var row in new[] { new { taps = 0, full = false, blur = 11, combine = 12 }, new { taps = 1, full = false, blur = 17, combine = 12 },
                                        new { taps = 2, full = false, blur = 17, combine = 18 }, new { taps = 5, full = false, blur = 11, combine = 12 },
                                        new { taps = 2, full = true, blur = 17, combine = 0 }, new { taps = 0, full = true, blur = 11, combine = 0 } })
            {
                blur.blurTaps = row.taps;
                blur.fullResolution = row.full;
                RenderTexture destination = Target(32, 16);
                blur.OnRenderImage(Picture(32, 16, Color.grey), destination);
                Near(new Color(row.blur / 32.0f, row.combine / 32.0f, 0), At(destination, 16, 8), "taps " + row.taps + ", full " + row.full);
            }
        }

        // Stripes one pixel wide stay where the depth is the focus target's (its depth over far
        // only) and blur to grey far behind; the preview shows the focus white and the far dark.
        // A target at no finite place leaves the distance's depth.
        [Test]
        public void TheFocusStaysSharpAndTheFarBlurs()
        {
            Camera cam = DepthCamera("Focus Blur");
            FocusBlurEffect blur = FocusBlur(cam);
            LayDepth(cam, 256, 64, 128, 0.3f, 1);
            Transform target = Make("Focus").transform;
            target.position = new Vector3(-2, 1, 30);
            blur.focusTarget = target;
            blur.focusDistance = 50;
            foreach (int taps in new[] { 0, 1, 2 })
            {
                blur.blurTaps = taps;
                RenderTexture destination = Target(256, 64);
                blur.OnRenderImage(Stripes(256, 64), destination);
                Assert.AreEqual(0.3f, blur.focusDepth01, 1e-5f, "the target's depth over far");
                Color32[] pixels = RendererTestSupport.ReadBack(destination);
                Assert.Greater(RowContrast(pixels, 256, 32, 8, 112), 0.95f, "taps " + taps + ": in focus");
                Assert.Less(RowContrast(pixels, 256, 32, 144, 248), 0.3f, "taps " + taps + ": far");
            }
            blur.showFocusOnly = true;
            RenderTexture preview = Target(256, 64);
            blur.OnRenderImage(Stripes(256, 64), preview);
            Near(Color.white, At(preview, 60, 32), "preview: in focus");
            Assert.Less(At(preview, 200, 32).r, 0.3f, "preview: far");

            target.position = new Vector3(float.NaN, 0, 0);
            blur.OnRenderImage(Stripes(256, 64), preview);
            Assert.AreEqual((50.0f - 1) / 99, blur.focusDepth01, 1e-5f, "a NaN target: the distance's depth");
        }

        // The splat blur needs the compute level: without it method 1 makes neither the splat
        // material nor the buffers and draws the shader-only blur. With the level forced it makes
        // both buffers (1 x 16 bytes of arguments, 90000 points); the device refuses the indirect
        // draw of the points (logged), and without a splat texture the frame still fills at either
        // resolution; switching the effect off gives the buffers back.
        [Test]
        public void TheSplatBlurNeedsTheComputeLevel()
        {
            Camera cam = DepthCamera("Focus Blur");
            FocusBlurEffect blur = FocusBlur(cam);
            LayDepth(cam, 64, 32, 32, 0.3f, 1);
            Color flat = new Color(0.4f, 0.5f, 0.6f, 1);
            RenderTexture shaderOnly = Target(64, 32);
            blur.OnRenderImage(Picture(64, 32, flat), shaderOnly);
            blur.blurMethod = 1;
            RenderTexture destination = Target(64, 32);
            blur.OnRenderImage(Picture(64, 32, flat), destination);
            Assert.IsFalse(blur.supportsComputeLevel, "not on the ES devices");
            Assert.IsNull(blur.splatMaterial);
            Assert.IsNull(blur.indirectArgs);
            AllNear(destination, flat, "the shader-only blur");

            int live = NativeDrawing.LiveComputeBufferCount();
            NativeCameras.OverrideEffectCaps(true, true, 50, true, true, true);
            var warnings = new List<string>();
            foreach (bool full in new[] { false, true })
            {
                blur.fullResolution = full;
                RenderTexture splatted = Target(64, 32);
                string text = Logged(() => blur.OnRenderImage(Picture(64, 32, flat), splatted), warnings);
                Assert.IsNotNull(blur.splatMaterial, "full " + full + ": " + text);
                StringAssert.Contains("Can't do indirect Graphics.DrawProcedural", text, "full " + full + ": the device refuses the points");
                AllNear(splatted, flat, "full " + full + ": the frame fills");
            }
            Assert.AreEqual(live + 2, NativeDrawing.LiveComputeBufferCount(), "made once");
            Assert.AreEqual(1, blur.indirectArgs.count);
            Assert.AreEqual(16, blur.indirectArgs.stride);
            Assert.AreEqual(90000, blur.splatPoints.count);
            Assert.AreEqual(28, blur.splatPoints.stride);
            blur.enabled = false;
            Assert.AreEqual(live, NativeDrawing.LiveComputeBufferCount(), "released");
            Assert.IsNull(blur.splatPoints);
            Assert.IsNull(blur.blurMaterial);
        }

        // Without the depth format the effect switches itself off and copies the frame.
        [Test]
        public void WithoutTheDepthFormatTheFrameIsCopied()
        {
            Camera cam = DepthCamera("Focus Blur");
            FocusBlurEffect blur = FocusBlur(cam);
            Assert.AreEqual(1, (int)cam.depthTextureMode & 1, "depth asked for on enabling");
            ExpectCopiedWithoutDepthFormat(blur, blur.OnRenderImage);
        }
    }
}
