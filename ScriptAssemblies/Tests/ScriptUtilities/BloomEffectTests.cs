using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // Both glows with their flares, drawn over a bright square on black and read back.
    [TestFixture]
    [Category("Device")]
    public class BloomEffectTests : EffectScene
    {
        // A black picture of the size with a white square of the side at its centre.
        RenderTexture Square(int width, int height, int side)
        {
            RenderTexture target = Keep(new RenderTexture(width, height, 0));
            var pixels = new Texture2D(width, height, TextureFormat.ARGB32, false);
            pixels.filterMode = FilterMode.Point;
            int x0 = (width - side) / 2, y0 = (height - side) / 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.SetPixel(x, y, x >= x0 && x < x0 + side && y >= y0 && y < y0 + side ? Color.white : Color.black);
            pixels.Apply();
            Graphics.Blit(pixels, target);
            Object.DestroyImmediate(pixels);
            return target;
        }

        BloomFlareEffect Bloom()
        {
            var bloom = Make("Bloom").AddComponent<BloomFlareEffect>();
            bloom.compositeShader = EffectShader("BloomComposite.shader");
            bloom.flareShader = EffectShader("BloomFlare.shader");
            bloom.blurShader = EffectShader("BloomBlur.shader");
            bloom.brightPassShader = EffectShader("BloomBrightPass.shader");
            Frames(1);
            return bloom;
        }

        static Color32[] Drawn(BloomFlareEffect bloom, RenderTexture source)
        {
            return Drawn(bloom.OnRenderImage, source);
        }

        static Color32[] Drawn(BloomFlareClassicEffect classic, RenderTexture source)
        {
            return Drawn(classic.OnRenderImage, source);
        }

        // What the effect's image callback draws from the source, read back.
        static Color32[] Drawn(System.Action<RenderTexture, RenderTexture> render, RenderTexture source)
        {
            RenderTexture destination = RenderTexture.GetTemporary(source.width, source.height);
            render(source, destination);
            Color32[] pixels = RendererTestSupport.ReadBack(destination);
            RenderTexture.ReleaseTemporary(destination);
            return pixels;
        }

        static void Same(Color32[] expected, Color32[] seen, string what)
        {
            Assert.AreEqual(0, RendererTestSupport.Differing(expected, seen), what + ": pixels that differ");
        }

        static void Differ(Color32[] expected, Color32[] seen, string what)
        {
            Assert.Greater(RendererTestSupport.Differing(expected, seen), 0, what + ": pixels that differ");
        }

        // A white square on black gains a glow outside it that falls off with distance, on both
        // paths and through both blends; with intensity 0 the frame comes through unchanged.
        [Test]
        public void ABrightSquareGlowsAroundItFallingOffWithDistance()
        {
            foreach (var row in new[] { new { quality = 1, blend = 1 }, new { quality = 0, blend = 1 }, new { quality = 1, blend = 0 } })
            {
                BloomFlareEffect bloom = Bloom();
                bloom.qualityLevel = row.quality;
                bloom.blendPass = row.blend;
                bloom.intensity = 1;
                bloom.threshold = 0.2f;
                // Steps are in 1/512 of the height: 16 reach about 12 pixels of this small picture.
                bloom.blurStep = 16;
                RenderTexture source = Square(128, 128, 16);
                Color32[] pixels = Drawn(bloom, source);
                string what = "quality " + row.quality + ", blend " + row.blend;
                // The square spans 56..71; along row 64 to its right.
                int[] xs = { 74, 79, 84, 127 };
                var seen = new int[xs.Length];
                for (int i = 0; i < xs.Length; ++i)
                    seen[i] = pixels[64 * 128 + xs[i]].g;
                Assert.Greater(seen[0], 25, what + ": glow beside the square " + string.Join(", ", System.Array.ConvertAll(seen, v => v.ToString())));
                string values = string.Join(", ", System.Array.ConvertAll(seen, v => v.ToString()));
                Assert.Greater(seen[0], seen[1], what + ": falls off " + values);
                Assert.Greater(seen[1], seen[2], what + ": falls off further " + values);
                Assert.LessOrEqual(seen[3], 3, what + ": nothing at the edge");
                Assert.AreEqual(255, pixels[64 * 128 + 64].g, what + ": the square stays white");

                bloom.intensity = 0;
                pixels = Drawn(bloom, source);
                Assert.LessOrEqual(pixels[64 * 128 + 74].g, 1, what + ": no glow with intensity 0");
                Assert.AreEqual(255, pixels[64 * 128 + 64].g, what + ": intensity 0 keeps the square");
                Object.DestroyImmediate(bloom.gameObject);
            }
        }

        // Flare intensity 0 (the default) draws exactly what no flares draw, in every flare mode;
        // a positive one adds the streak; ghosts through a black mask add nothing.
        [Test]
        public void FlareIntensityZeroDrawsExactlyWhatNoFlaresDraw()
        {
            BloomFlareEffect bloom = Bloom();
            bloom.threshold = 0.1f;
            bloom.flareThreshold = 0.05f;
            RenderTexture source = Square(96, 64, 24);
            Color32[] plain = Drawn(bloom, source);
            foreach (int mode in new[] { 0, 1, 2 })
            {
                bloom.flareMode = mode;
                Same(plain, Drawn(bloom, source), "mode " + mode);
            }
            bloom.flareIntensity = 1;
            bloom.flareMode = 1;
            Differ(plain, Drawn(bloom, source), "the streak");
            bloom.flareMode = 0;
            Differ(plain, Drawn(bloom, source), "unmasked ghosts");
            bloom.flareMask = Flat(8, 8, Color.black);
            Same(plain, Drawn(bloom, source), "ghosts under a black mask");
            bloom.flareMode = 2;
            Differ(plain, Drawn(bloom, source), "the streak and masked ghosts");
        }

        // A 1023 x 767 source works in truncated halves and quarters, 511 x 383 and 255 x 191,
        // all given back; blur passes are clamped to 1..10 and stored.
        [Test]
        public void TemporariesAreTruncatedFractionsAndPassesAreClamped()
        {
            BloomFlareEffect bloom = Bloom();
            Assert.IsFalse(PoolHolds(511, 383) || PoolHolds(255, 191), "none before");
            bloom.blurPasses = 0;
            Drawn(bloom, Target(1023, 767));
            Assert.IsTrue(PoolHolds(511, 383), "half");
            Assert.IsTrue(PoolHolds(255, 191), "quarter");
            Assert.AreEqual(1, bloom.blurPasses);
            bloom.blurPasses = 15;
            Drawn(bloom, Target(64, 64));
            Assert.AreEqual(10, bloom.blurPasses);
        }

        // HDR mode 1 works in the half-float format where the device renders it and then
        // composites with pass 1; automatic mode stays in the default format for a source that
        // is not half-float; other modes never.
        [Test]
        public void HdrWorksInHalfFloatOnlyWhereTheDeviceRendersIt()
        {
            bool half = SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGBHalf);
            foreach (var row in new[] { new { mode = 1, active = half, width = 76 }, new { mode = 0, active = false, width = 84 },
                                        new { mode = 2, active = false, width = 92 } })
            {
                BloomFlareEffect bloom = Bloom();
                bloom.hdrMode = row.mode;
                bloom.blendPass = 0;
                Drawn(bloom, Square(row.width, 44, 8));
                Assert.AreEqual(row.active, bloom.hdrActive, "mode " + row.mode);
                Assert.AreEqual(row.active, PoolHolds(row.width / 4, 11, RenderTextureFormat.ARGBHalf), "mode " + row.mode + ": half-float quarters");
                Assert.AreEqual(!row.active, PoolHolds(row.width / 4, 11), "mode " + row.mode + ": default-format quarters");
                Object.DestroyImmediate(bloom.gameObject);
            }
        }

        // A source below 4 x 4 has no quarter: the frame is copied unchanged. NaN colours from a
        // stored setting reach the shaders without an exception.
        [Test]
        public void ASourceBelowFourByFourIsCopiedAndNaNColoursPass()
        {
            BloomFlareEffect bloom = Bloom();
            bloom.thresholdTint = new Color(float.NaN, 1, 1, 1);
            bloom.flareIntensity = 1;
            bloom.flareTint0 = new Color(float.NaN, float.NaN, 0, 1);
            bloom.flareMode = 2;
            Drawn(bloom, Square(32, 32, 8));
            RenderTexture destination = Target(3, 3);
            var warnings = new List<string>();
            string text = Logged(() => bloom.OnRenderImage(Picture(3, 3, Color.red), destination), warnings);
            AllNear(destination, Color.red, "copied: " + text);
        }
            BloomFlareClassicEffect Classic()
        {
            var classic = Make("Classic").AddComponent<BloomFlareClassicEffect>();
            classic.compositeShader = EffectShader("BloomComposite.shader");
            classic.flareShader = EffectShader("BloomFlare.shader");
            classic.vignetteShader = EffectShader("EdgeDarken.shader");
            classic.blurShader = EffectShader("OffsetBlur.shader");
            classic.addShader = EffectShader("AddIntensity.shader");
            classic.streakShader = EffectShader("BloomBlur.shader");
            classic.brightPassShader = EffectShader("ClassicBrightPass.shader");
            Frames(1);
            return classic;
        }

        // The classic glow spreads round the square and falls off; its flares are off by default
        // whatever their intensity; switched on, the ghosts keep the glow and add to it, and the
        // streak and both together change the picture.
        [Test]
        public void TheClassicGlowFallsOffAndItsFlaresAreOffByDefault()
        {
            BloomFlareClassicEffect classic = Classic();
            classic.blurStep = 16;
            classic.threshold = 0.1f;
            classic.flareThreshold = 0.05f;
            RenderTexture source = Square(128, 128, 16);
            Color32[] plain = Drawn(classic, source);
            Assert.IsFalse(classic.flaresEnabled, "off by default");
            int[] xs = { 74, 79, 84, 127 };
            int[] seen = System.Array.ConvertAll(xs, x => (int)plain[64 * 128 + x].g);
            string values = string.Join(", ", System.Array.ConvertAll(seen, v => v.ToString()));
            Assert.Greater(seen[0], 25, "glow beside the square " + values);
            Assert.Greater(seen[0], seen[1], "falls off " + values);
            Assert.Greater(seen[1], seen[2], "falls off further " + values);
            Assert.LessOrEqual(seen[3], 3, "nothing at the edge " + values);

            classic.flareIntensity = 5;
            Same(plain, Drawn(classic, source), "flares off, intensity 5");
            classic.flaresEnabled = true;
            classic.flareMode = 0;
            Color32[] ghosts = Drawn(classic, source);
            Differ(plain, ghosts, "ghosts");
            for (int i = 0; i < plain.Length; ++i)
                Assert.GreaterOrEqual(ghosts[i].g + 1, plain[i].g, "the glow kept under the ghosts at " + i);
            classic.flareMode = 1;
            Differ(plain, Drawn(classic, source), "the streak");
            classic.flareMode = 2;
            Differ(plain, Drawn(classic, source), "the streak and the ghosts");
        }

        // Blur passes below 1 become 1 and are stored; 25 stays 25 (no upper limit); the half
        // copy and the quarters go back to the pool.
        [Test]
        public void ClassicPassesAreRaisedToOneAndKeptAbove()
        {
            BloomFlareClassicEffect classic = Classic();
            foreach (var row in new[] { new { passes = 0, kept = 1 }, new { passes = -3, kept = 1 }, new { passes = 25, kept = 25 } })
            {
                classic.blurPasses = row.passes;
                Drawn(classic, Square(68, 36, 8));
                Assert.AreEqual(row.kept, classic.blurPasses, "passes " + row.passes);
            }
            Assert.IsTrue(PoolHolds(34, 18) && PoolHolds(17, 9), "given back");
        }
    }
}
