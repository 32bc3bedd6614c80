using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The depth of field with bokeh over pictures with a laid-in depth, read back.
    [TestFixture]
    [Category("Device")]
    public class DepthOfFieldTests : DepthEffectScene
    {
        const RenderTextureFormat kBokehFormat = (RenderTextureFormat)2;

        DepthOfFieldEffect DepthOfField(Camera cam)
        {
            var dof = cam.gameObject.AddComponent<DepthOfFieldEffect>();
            dof.defocusBlurShader = EffectShader("DepthOfFieldBlur.shader");
            dof.focusShader = EffectShader("DepthOfFieldFocus.shader");
            dof.spriteShader = EffectShader("DepthOfFieldBokeh.shader");
            dof.bokehSprite = Flat(8, 8, Color.white);
            Frames(1);
            return dof;
        }

        static float Sum(RenderTexture target)
        {
            float sum = 0;
            foreach (Color32 c in RendererTestSupport.ReadBack(target))
                sum += c.r + c.g + c.b;
            return sum / 255;
        }

        // Level 4 on 1024 x 768 takes medium and defocus buffers of 512 x 384, a low one of
        // 256 x 192 and, with bokeh, two of 256 x 192 in the half-float format; the other levels
        // by the divider table; the bokeh divisor divides further, below 1 it counts as 1. A
        // falloff of 0.05 is raised to 0.1 and stored.
        [Test]
        public void TheBuffersFollowTheResolutionLevel()
        {
            Camera cam = DepthCamera("Depth Of Field");
            DepthOfFieldEffect dof = DepthOfField(cam);
            dof.bokehEnabled = true;
            dof.focusFalloff = 0.05f;
            LayDepth(cam, 16, 16, 8, 0.3f, 1);
            foreach (var row in new[] { new { level = 4, divisor = 1, w = 1024, h = 768, medium = 2, low = 4, bokeh = 4 },
                                        new { level = 4, divisor = 0, w = 208, h = 104, medium = 2, low = 4, bokeh = 4 },
                                        new { level = 4, divisor = -3, w = 216, h = 104, medium = 2, low = 4, bokeh = 4 },
                                        new { level = 4, divisor = 2, w = 224, h = 112, medium = 2, low = 4, bokeh = 8 },
                                        new { level = 3, divisor = 1, w = 232, h = 104, medium = 2, low = 2, bokeh = 2 },
                                        new { level = 2, divisor = 1, w = 240, h = 104, medium = 1, low = 2, bokeh = 2 },
                                        new { level = 1, divisor = 1, w = 248, h = 104, medium = 1, low = 1, bokeh = 1 },
                                        new { level = 7, divisor = 1, w = 256, h = 104, medium = 1, low = 1, bokeh = 1 } })
            {
                dof.resolutionLevel = row.level;
                dof.bokehDivisor = row.divisor;
                string what = "level " + row.level + ", divisor " + row.divisor;
                dof.OnRenderImage(Picture(row.w, row.h, Color.grey), Target(row.w, row.h));
                Assert.IsTrue(dof.bokehEnabled, what + ": bokeh stays on");
                Assert.IsTrue(PoolHolds(row.w / row.low, row.h / row.low), what + ": low");
                if (row.medium != row.low)
                    Assert.IsTrue(PoolHolds(row.w / row.medium, row.h / row.medium), what + ": medium");
                Assert.IsTrue(PoolHolds(row.w / row.bokeh, row.h / row.bokeh, kBokehFormat), what + ": bokeh");
                Assert.AreEqual(row.divisor, dof.bokehDivisor, what + ": the divisor is left as set");
            }
            Assert.AreEqual(0.1f, dof.focusFalloff, "raised and stored");
            Assert.IsTrue(QuadMeshCache.HasMeshes(), "the bokeh quads are cached");
            dof.enabled = false;
            Assert.IsFalse(QuadMeshCache.HasMeshes(), "and dropped when the effect is switched off");
        }

        // Quality 1 never takes the foreground's full-size buffer (beside the one the blit of the
        // frame onto itself copies through); quality 2 does while the simple focal distance lies
        // beyond the near plane, in either mode (the advanced distance does not open the gate).
        [Test]
        public void QualityOneNeverRunsTheForeground()
        {
            Camera cam = DepthCamera("Depth Of Field");
            DepthOfFieldEffect dof = DepthOfField(cam);
            LayDepth(cam, 16, 16, 8, 0.3f, 1);
            foreach (var row in new[] { new { quality = 1, simple = true, distance = 5.0f, foreground = false, w = 97 },
                                        new { quality = 2, simple = true, distance = 5.0f, foreground = true, w = 101 },
                                        new { quality = 2, simple = true, distance = 0.5f, foreground = false, w = 103 },
                                        new { quality = 2, simple = false, distance = 0.5f, foreground = false, w = 107 },
                                        new { quality = 2, simple = false, distance = 5.0f, foreground = true, w = 109 } })
            {
                dof.qualityLevel = row.quality;
                dof.simpleMode = row.simple;
                dof.simpleFocusDistance = row.distance;
                dof.advancedFocusDistance = 30;
                RenderTexture destination = Target(row.w, 47);
                string what = "quality " + row.quality + ", simple " + row.simple + ", distance " + row.distance;
                Assert.AreEqual(0, PoolCount(row.w, 47), what + ": none before");
                dof.OnRenderImage(Picture(row.w, 47, Color.grey), destination);
                Assert.AreEqual(row.foreground ? 2 : 1, PoolCount(row.w, 47), what);
                Near(Color.grey, At(destination, row.w / 2, 23), what + ": the destination is drawn");
            }
        }

        // Stripes one pixel wide: at the focal depth they stay, behind it they blur to grey. A
        // focus target sets the focal depth to its depth over the far distance only; a distance to
        // (distance - near) / (far - near); a target at no finite place is ignored for the frame.
        [Test]
        public void AFocusedObjectStaysSharpWhileTheFarBlurs()
        {
            Camera cam = DepthCamera("Depth Of Field");
            DepthOfFieldEffect dof = DepthOfField(cam);
            LayDepth(cam, 256, 64, 128, 0.3f, 1);
            Transform target = Make("Focus").transform;
            target.position = new Vector3(3, 0, 30);
            dof.focusTarget = target;
            dof.simpleFocusDistance = 60;
            RenderTexture destination = Target(256, 64);
            dof.OnRenderImage(Stripes(256, 64), destination);
            Assert.AreEqual(0.3f, dof.focusDepth01, 1e-5f, "the target's depth over far");
            Color32[] pixels = RendererTestSupport.ReadBack(destination);
            Assert.Greater(RowContrast(pixels, 256, 32, 8, 112), 0.95f, "in focus");
            Assert.Less(RowContrast(pixels, 256, 32, 144, 248), 0.3f, "far");

            foreach (float bad in new[] { float.NaN, float.PositiveInfinity })
            {
                target.position = new Vector3(0, 0, bad);
                dof.OnRenderImage(Stripes(256, 64), destination);
                Assert.AreEqual((60.0f - 1) / 99, dof.focusDepth01, 1e-5f, "target at " + bad + ": the distance's depth");
                Assert.AreEqual(1 / (dof.focusDepth01 * 0.5f), dof.focusMaterial.GetVector(EffectProperties.CurveParams).x, 1e-3f, "finite curve");
            }
        }

        // A bright dot far behind the focus grows a bokeh sprite: the picture gains light round it
        // over the same frame without bokeh. Without a sprite texture the frame is still drawn;
        // without a usable sprite shader bokeh is switched off and the blur still runs.
        [Test]
        public void ABrightFarDotGrowsABokehSprite()
        {
            Camera cam = DepthCamera("Depth Of Field");
            DepthOfFieldEffect dof = DepthOfField(cam);
            LayDepth(cam, 128, 128, 0, 0.3f, 1);
            dof.simpleFocusDistance = 30;
            dof.bokehSize = 40;
            dof.bokehStrength = 1;
            dof.bokehLuminanceThreshold = 0.2f;
            dof.bokehContrastThreshold = 0.05f;
            System.Func<RenderTexture> dot = () => Pattern(128, 128, (x, y) => x >= 60 && x < 68 && y >= 60 && y < 68 ? Color.white : Color.black);
            var sums = new Dictionary<string, float>();
            foreach (string row in new[] { "off", "on", "no sprite texture" })
            {
                dof.bokehEnabled = row != "off";
                if (row == "no sprite texture")
                    dof.bokehSprite = null;
                RenderTexture destination = Target(128, 128);
                dof.OnRenderImage(dot(), destination);
                sums[row] = Sum(destination);
            }
            Assert.Greater(sums["on"], sums["off"] * 1.3f, "bokeh adds light: " + sums["on"] + " over " + sums["off"]);
            Assert.Greater(sums["no sprite texture"], 0, "still drawn");

            dof.spriteShader = null;
            dof.bokehEnabled = true;
            RenderTexture plain = Target(128, 128);
            dof.OnRenderImage(dot(), plain);
            Assert.IsFalse(dof.bokehAvailable);
            Assert.IsFalse(dof.bokehEnabled, "cleared");
            Assert.IsTrue(dof.effectSupported, "the rest runs");
            Assert.AreEqual(sums["off"], Sum(plain), sums["off"] * 0.01f, "as without bokeh");
        }

        // Without the depth format the effect switches itself off and copies the frame.
        [Test]
        public void WithoutTheDepthFormatTheFrameIsCopied()
        {
            Camera cam = DepthCamera("Depth Of Field");
            DepthOfFieldEffect dof = DepthOfField(cam);
            Assert.AreEqual(1, (int)cam.depthTextureMode & 1, "depth asked for on enabling");
            ExpectCopiedWithoutDepthFormat(dof, dof.OnRenderImage);
        }
    }
}
