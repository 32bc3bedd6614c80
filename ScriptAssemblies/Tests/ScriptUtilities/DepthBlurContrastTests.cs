using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The depth blur and the two contrast effects over pictures with a laid-in depth, read back.
    [TestFixture]
    [Category("Device")]
    public class DepthBlurContrastTests : DepthEffectScene
    {
        DepthBlurEffect DepthBlur(Camera cam)
        {
            var blur = cam.gameObject.AddComponent<DepthBlurEffect>();
            blur.depthBlurShader = EffectShader("DepthBlur.shader");
            Frames(1);
            return blur;
        }

        // Focal point 30 of far 100 is depth 0.3: the curve runs 0..1 with width 1.65 x 0.3; the
        // reduction and the iterations are clamped and stored, the low-resolution pair taken at
        // the source over the clamped reduction.
        [Test]
        public void DepthBlurClampsItsSettingsAndSetsTheCurve()
        {
            Camera cam = DepthCamera("Depth Blur");
            DepthBlurEffect blur = DepthBlur(cam);
            LayDepth(cam, 96, 48, 48, 0.3f, 1);
            foreach (var row in new[] { new { down = 0, iterations = -1, keptDown = 1, keptIterations = 0 },
                                        new { down = 7, iterations = 9, keptDown = 4, keptIterations = 4 },
                                        new { down = 3, iterations = 2, keptDown = 3, keptIterations = 2 } })
            {
                blur.downsample = row.down;
                blur.smoothIterations = row.iterations;
                int w = 96 + 8 * row.keptDown, h = 48;
                Assert.IsFalse(PoolHolds(w / row.keptDown, h / row.keptDown), "not before: " + row.down);
                blur.OnRenderImage(Picture(w, h, Color.grey), Target(w, h));
                Assert.AreEqual(row.keptDown, blur.downsample, "downsample " + row.down);
                Assert.AreEqual(row.keptIterations, blur.smoothIterations, "iterations " + row.iterations);
                Assert.IsTrue(PoolHolds(w / row.keptDown, h / row.keptDown), "low resolution, downsample " + row.down);
            }
            Assert.AreEqual(0.3f, blur.focalDepth01, 1e-5f);
            Assert.AreEqual(0, blur.curveStart);
            Assert.AreEqual(1, blur.curveEnd);
            Assert.AreEqual(1.65f * 0.3f, blur.curveWidth, 1e-5f);
            Close(new Vector4(0, 0.3f, 1, 0.495f), blur.depthBlurMaterial.GetVector(EffectProperties.CurveParams), 1e-5f, "curve vector");
        }

        // Stripes one pixel wide: where the depth is the focal one they come out as they were,
        // behind it they are blurred to grey, with and without the foreground pass, with and
        // without smoothing iterations (the reduced copy alone already blurs them).
        [Test]
        public void DepthBlurKeepsTheFocusSharpAndBlursTheFar()
        {
            Camera cam = DepthCamera("Depth Blur");
            DepthBlurEffect blur = DepthBlur(cam);
            LayDepth(cam, 128, 64, 64, 0.3f, 1);
            foreach (var row in new[] { new { foreground = true, iterations = 2 }, new { foreground = false, iterations = 2 },
                                        new { foreground = false, iterations = 0 } })
            {
                blur.foregroundBlur = row.foreground;
                blur.smoothIterations = row.iterations;
                RenderTexture destination = Target(128, 64);
                blur.OnRenderImage(Stripes(128, 64), destination);
                Color32[] pixels = RendererTestSupport.ReadBack(destination);
                string what = "foreground " + row.foreground + ", iterations " + row.iterations;
                Assert.Greater(RowContrast(pixels, 128, 32, 4, 56), 0.95f, what + ": in focus");
                Assert.Less(RowContrast(pixels, 128, 32, 72, 124), 0.25f, what + ": far");
            }
        }

        // The coverage view: 0 at the focal depth, 1 far behind it. Without the foreground pass the
        // coverage starts from a cleared image, so a reused temporary's white does not leak in;
        // with it, something nearer than the focus is covered too.
        [Test]
        public void DepthBlurCoverageStartsFromBlack()
        {
            Camera cam = DepthCamera("Depth Blur");
            DepthBlurEffect blur = DepthBlur(cam);
            blur.showCoverage = true;
            blur.foregroundBlur = false;
            LayDepth(cam, 64, 32, 32, 0.3f, 1);
            LeaveStaleTemporary(64, 32, Color.white);
            RenderTexture destination = Target(64, 32);
            blur.OnRenderImage(Picture(64, 32, Color.grey), destination);
            Near(Color.black, At(destination, 8, 16), "focused: no coverage");
            Near(Color.white, At(destination, 56, 16), "far: full coverage");

            blur.foregroundBlur = true;
            LayDepth(cam, 64, 32, 32, 0.02f, 0.3f);
            blur.OnRenderImage(Picture(64, 32, Color.grey), destination);
            Assert.Greater(At(destination, 8, 16).r, 0.9f, "near: covered by the foreground pass");
            Assert.Less(At(destination, 60, 16).r, 0.1f, "focused, away from the near half");
        }

        // Without the depth format the effect switches itself off and copies the frame.
        [Test]
        public void DepthEffectsWithoutTheDepthFormatCopy()
        {
            Camera cam = DepthCamera("Depth Effects");
            DepthBlurEffect blur = DepthBlur(cam);
            DepthContrastEffect contrast = DepthContrast(cam);
            ExpectCopiedWithoutDepthFormat(blur, blur.OnRenderImage);
            Assert.IsFalse(blur.enabled, "DepthBlurEffect");
            ExpectCopiedWithoutDepthFormat(contrast, contrast.OnRenderImage);
            Assert.IsFalse(contrast.enabled, "DepthContrastEffect");
        }

        UnsharpContrastEffect Unsharp()
        {
            var unsharp = Make("Unsharp").AddComponent<UnsharpContrastEffect>();
            unsharp.blurShader = EffectShader("SeparableBlur.shader");
            unsharp.compositeShader = EffectShader("UnsharpComposite.shader");
            Frames(1);
            return unsharp;
        }

        // 1366 x 768: half 683 x 384 and quarter 341 x 192, both given back; the last blur step is
        // the horizontal one, blurStep / 341. No depth format is needed.
        [Test]
        public void UnsharpTemporariesFollowTheFrame()
        {
            UnsharpContrastEffect unsharp = Unsharp();
            unsharp.blurStep = 2;
            NoDepthFormat();
            unsharp.OnRenderImage(Picture(1366, 768, Color.grey), Target(1366, 768));
            Assert.IsTrue(unsharp.effectSupported, "no depth needed");
            Assert.IsTrue(PoolHolds(683, 384), "half");
            Assert.IsTrue(PoolHolds(341, 192), "quarter");
            Close(new Vector4(2.0f / 341, 0, 0, 0), unsharp.blurMaterial.GetVector(EffectProperties.SeparableBlurStep), 1e-7f, "horizontal step");
        }

        // Across an edge of dark and light grey the dark side darkens and the light side lightens
        // next to it, far from it nothing changes; a threshold above the difference, or intensity
        // 0, leaves the whole frame as it was.
        [Test]
        public void UnsharpRaisesTheContrastAtAnEdge()
        {
            UnsharpContrastEffect unsharp = Unsharp();
            unsharp.blurStep = 1.5f;
            Color dark = new Color(0.3f, 0.3f, 0.3f, 1), light = new Color(0.6f, 0.6f, 0.6f, 1);
            foreach (var row in new[] { new { intensity = 1.0f, threshold = 0.0f, raised = true }, new { intensity = 1.0f, threshold = 0.5f, raised = false },
                                        new { intensity = 0.0f, threshold = 0.0f, raised = false } })
            {
                unsharp.intensity = row.intensity;
                unsharp.threshold = row.threshold;
                RenderTexture destination = Target(128, 32);
                unsharp.OnRenderImage(Picture(128, 32, dark, light), destination);
                string what = "intensity " + row.intensity + ", threshold " + row.threshold;
                Near(dark, At(destination, 10, 16), what + ": far left");
                Near(light, At(destination, 118, 16), what + ": far right");
                if (row.raised)
                {
                    Assert.Less(At(destination, 63, 16).r, dark.r - 0.05f, what + ": dark side");
                    Assert.Greater(At(destination, 64, 16).r, light.r + 0.05f, what + ": light side");
                }
                else
                    HalvesNear(destination, dark, light, what);
            }
        }

        static void HalvesNear(RenderTexture target, Color left, Color right, string what)
        {
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            for (int i = 0; i < pixels.Length; ++i)
                Near(i % target.width < target.width / 2 ? left : right, pixels[i], what + " at " + (i % target.width));
        }

        DepthContrastEffect DepthContrast(Camera cam)
        {
            var contrast = cam.gameObject.AddComponent<DepthContrastEffect>();
            contrast.blurShader = EffectShader("SeparableBlur.shader");
            contrast.depthFetchShader = EffectShader("DepthFetch.shader");
            contrast.compositeShader = EffectShader("DepthContrastComposite.shader");
            Frames(1);
            return contrast;
        }

        static int Darkened(Color32[] pixels, int width, int y, Color flat)
        {
            int count = 0;
            for (int x = 0; x < width; ++x)
                if (pixels[y * width + x].r / 255.0f < flat.r - 0.03f)
                    ++count;
            return count;
        }

        // A near left half before a far right half over a flat frame: the far side next to the
        // edge darkens, far from it nothing changes. With 0 passes the composite reads the plain
        // half-size copy (only the edge's own texels differ); blurring widens the creased band.
        [Test]
        public void DepthContrastCreasesTheFarSideOfADepthEdge()
        {
            Camera cam = DepthCamera("Depth Contrast");
            DepthContrastEffect contrast = DepthContrast(cam);
            contrast.intensity = 2;
            contrast.blurStep = 8;
            LayDepth(cam, 128, 32, 64, 0.1f, 0.9f);
            Color flat = new Color(0.5f, 0.5f, 0.5f, 1);
            var bands = new Dictionary<int, int>();
            foreach (int passes in new[] { 0, 2 })
            {
                contrast.blurPasses = passes;
                RenderTexture destination = Target(128, 32);
                contrast.OnRenderImage(Picture(128, 32, flat), destination);
                Assert.IsTrue(PoolHolds(64, 16), passes + " passes: the half-size pair went back");
                Color32[] pixels = RendererTestSupport.ReadBack(destination);
                Near(flat, pixels[16 * 128 + 4], passes + " passes: far from the edge, near side");
                Near(flat, pixels[16 * 128 + 124], passes + " passes: far from the edge, far side");
                bands[passes] = Darkened(pixels, 128, 16, flat);
                Assert.Less(pixels[16 * 128 + 64].r / 255.0f, flat.r - 0.03f, passes + " passes: the far side at the edge");
            }
            Assert.LessOrEqual(bands[0], 2, "unblurred: the edge's texels only");
            Assert.Greater(bands[2], bands[0] + 3, "blurred: a wider band");
        }
    }
}
