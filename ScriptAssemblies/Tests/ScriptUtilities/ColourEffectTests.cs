using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;
using Object = OrbelEngine.Object;

namespace ScriptUtilities.Tests
{
    // The colour effects: curves, the colour cube, the selectable filter, tone mapping and the
    // single-pass effects, each drawn over small flat pictures and read back.
    [TestFixture]
    [Category("Device")]
    public class ColourEffectTests : EffectScene
    {
        const float kByte = 1.0f / 255;

        static AnimationCurve Line(float from, float to)
        {
            return AnimationCurve.Linear(0, from, 1, to);
        }

        ColorCurvesEffect Curves(AnimationCurve red, AnimationCurve green, AnimationCurve blue)
        {
            var curves = Make("Curves").AddComponent<ColorCurvesEffect>();
            curves.curveShader = EffectShader("ColorCurvesSimple.shader");
            curves.depthCurveShader = EffectShader("ColorCurvesDepth.shader");
            curves.selectiveShader = EffectShader("ColorCurvesSelective.shader");
            curves.redCurve = red;
            curves.greenCurve = green;
            curves.blueCurve = blue;
            curves.depthCurve = Line(0, 1);
            curves.depthRedCurve = Line(0, 1);
            curves.depthGreenCurve = Line(0, 1);
            curves.depthBlueCurve = Line(0, 1);
            Frames(1);
            return curves;
        }

        static void Fill(Texture2D lookup, Color colour)
        {
            var pixels = new Color[lookup.width * lookup.height];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            lookup.SetPixels(pixels);
            lookup.Apply();
        }

        // Every column of the three rows written once with the curve at column / 255, the values
        // beyond 0..1 clamped: a skipped column keeps the magenta the lookup was filled with.
        [Test]
        public void TheBakedLookupHoldsEveryColumnOfTheClampedCurves()
        {
            var curves = Curves(Line(-0.5f, 1.5f), Line(0, 1), Line(1, 0));
            Assert.IsTrue(curves.PrepareResources());
            Fill(curves.rgbLookup, Color.magenta);
            curves.BakeCurves();
            for (int x = 0; x < 256; ++x)
            {
                float t = x / 255.0f;
                float[] expected = { Mathf.Clamp01(2 * t - 0.5f), t, 1 - t };
                for (int row = 0; row < 3; ++row)
                {
                    Color seen = curves.rgbLookup.GetPixel(x, row);
                    Assert.AreEqual(expected[row], seen.r, 1.01f * kByte, "row " + row + " column " + x);
                    Assert.AreEqual(seen.r, seen.b, 0.001f, "grey at row " + row + " column " + x);
                }
            }
            Assert.AreEqual(0, curves.rgbLookup.GetPixel(0, 0).r, 0.001f, "clamped below");
            Assert.AreEqual(1, curves.rgbLookup.GetPixel(255, 0).r, 0.001f, "clamped above");
        }

        // Without the three colour curves the lookups keep what they held; a NaN curve bakes 0.
        [Test]
        public void MissingCurvesKeepTheLookupAndNaNBakesZero()
        {
            var curves = Curves(null, Line(0, 1), Line(0, 1));
            curves.PrepareResources();
            Fill(curves.rgbLookup, Color.magenta);
            curves.BakeCurves();
            Assert.AreEqual(Color.magenta, curves.rgbLookup.GetPixel(100, 1), "kept");
            curves.redCurve = new AnimationCurve(new Keyframe(0, float.NaN), new Keyframe(1, float.NaN));
            curves.BakeCurves();
            Assert.AreEqual(0, curves.rgbLookup.GetPixel(100, 0).r, 0.001f, "NaN as 0");
            Assert.AreEqual(100 / 255.0f, curves.rgbLookup.GetPixel(100, 1).r, kByte, "green baked");
        }

        // The inverted red curve turns 200 into 55; green and blue stay; saturation 0 gives the
        // luminance of the curved colour.
        [Test]
        public void AnInvertedRedCurveTurnsRed200Into55()
        {
            var curves = Curves(Line(1, 0), Line(0, 1), Line(0, 1));
            Color source = new Color(200 / 255.0f, 100 / 255.0f, 30 / 255.0f, 1);
            RenderTexture destination = Target(8, 8);
            curves.OnRenderImage(Picture(8, 8, source), destination);
            Color seen = At(destination, 3, 3);
            Assert.AreEqual(55 / 255.0f, seen.r, 1.01f * kByte, "red " + seen);
            Assert.AreEqual(100 / 255.0f, seen.g, 1.01f * kByte, "green " + seen);
            Assert.AreEqual(30 / 255.0f, seen.b, 1.01f * kByte, "blue " + seen);
            curves.colorSaturation = 0;
            curves.OnRenderImage(Picture(8, 8, source), destination);
            float lum = (0.22f * 55 + 0.707f * 100 + 0.071f * 30) / 255;
            Near(new Color(lum, lum, lum), At(destination, 3, 3), "saturation 0");
        }

        // The key colour is moved to the target through one temporary of the source's size,
        // given back the same frame; with depth the camera is asked for its depth texture.
        [Test]
        public void TheKeyColourIsReplacedAndDepthIsRequested()
        {
            var curves = Curves(Line(0, 1), Line(0, 1), Line(0, 1));
            curves.selectiveEnabled = true;
            curves.selectiveKeyColor = Color.red;
            curves.selectiveTargetColor = Color.blue;
            RenderTexture destination = Target(12, 6);
            curves.OnRenderImage(Picture(12, 6, Color.red, Color.green), destination);
            Near(Color.blue, At(destination, 2, 3), "key colour replaced");
            Near(Color.green, At(destination, 9, 3), "other colour kept");
            Assert.IsTrue(PoolHolds(12, 6), "the temporary went back");

            Camera cam = curves.gameObject.AddComponent<Camera>();
            cam.enabled = false;
            cam.depthTextureMode = 0;
            curves.selectiveEnabled = false;
            curves.useDepth = true;
            curves.OnRenderImage(Picture(12, 6, Color.red, Color.green), destination);
            Assert.AreEqual(1, (int)cam.depthTextureMode & 1, "depth bit requested");
        }

        // Only curve mode 1 makes the support check require the depth format; useDepth alone
        // asks the camera for its depth texture but runs without the format.
        [Test]
        public void OnlyCurveModeOneRequiresTheDepthFormat()
        {
            foreach (var row in new[] { new { mode = 0, supported = true }, new { mode = 1, supported = false } })
            {
                var curves = Curves(Line(0, 1), Line(0, 1), Line(0, 1));
                curves.gameObject.AddComponent<Camera>().enabled = false;
                curves.useDepth = true;
                curves.curveMode = row.mode;
                NativeCameras.OverrideEffectCaps(true, true, 20, false, false, false);
                RenderTexture destination = Target(8, 8);
                Logged(() => curves.OnRenderImage(Picture(8, 8, kScene), destination), new List<string>());
                NativeCameras.RestoreCaps();
                Assert.AreEqual(row.supported, curves.effectSupported, "curve mode " + row.mode);
                Near(kScene, At(destination, 4, 4), "curve mode " + row.mode + ": identity curves or a copy");
            }
        }

        LutGradingEffect Grading(Shader shader)
        {
            var grading = Make("Grading").AddComponent<LutGradingEffect>();
            grading.lutShader = shader;
            Frames(1);
            return grading;
        }

        // A strip of n slices laid out as the conversion reads it: column x of row y (from the
        // bottom) is red index x % n, blue index x / n, green index n - 1 - y; each entry's
        // colour is its indices over n - 1, the red one turned round when inverted.
        Texture2D Strip(int width, int height, bool invertRed, string name)
        {
            var strip = Keep(new Texture2D(width, height, TextureFormat.ARGB32, false));
            strip.name = name;
            int n = height;
            float last = n - 1;
            var pixels = new Color[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    float i = (x % n) / last, j = (n - 1 - y) / last, k = (x / n) / last;
                    pixels[y * width + x] = new Color(invertRed ? 1 - i : i, j, k, 1);
                }
            strip.SetPixels(pixels);
            strip.Apply();
            return strip;
        }

        static readonly Color kScene = new Color(200 / 255.0f, 100 / 255.0f, 30 / 255.0f, 1);

        // Without volume textures (ES 2.0) the effect is off and the frame copied; with them the
        // identity cube (scale 15/16, offset 1/32) leaves the pixels within 1/255.
        [Test]
        public void TheIdentityCubeLeavesThePictureAndNoVolumeTexturesCopyIt()
        {
            var grading = Grading(EffectShader("LutGrading.shader"));
            RenderTexture destination = Target(8, 8);
            var warnings = new List<string>();
            Logged(() => grading.OnRenderImage(Picture(8, 8, kScene, Color.white), destination), warnings);
            Near(kScene, At(destination, 2, 4), "left");
            Near(Color.white, At(destination, 6, 4), "right");
            if (!SystemInfo.supports3DTextures)
            {
                Assert.IsFalse(grading.effectSupported, "off without volume textures");
                Assert.IsFalse(grading.enabled);
                return;
            }
            Assert.IsTrue(grading.effectSupported);
            Assert.AreEqual(16, grading.lutTexture3D.width, "identity cube");
            Assert.AreEqual(0.9375f, grading.lutMaterial.GetFloat(EffectProperties.CubeScale), 1e-6f);
            Assert.AreEqual(0.03125f, grading.lutMaterial.GetFloat(EffectProperties.CubeOffset), 1e-6f);
            Color seen = At(destination, 2, 4);
            Assert.AreEqual(kScene.r, seen.r, 1.01f * kByte, "red " + seen);
            Assert.AreEqual(kScene.g, seen.g, 1.01f * kByte, "green " + seen);
            Assert.AreEqual(kScene.b, seen.b, 1.01f * kByte, "blue " + seen);
        }

        // 256 x 16 and 1024 x 32 strips make 16- and 32-cubes with each entry from its place in
        // the strip; 257 x 16 (whose root floors to 16) and a strip of the wrong height are
        // refused with the warning, the name cleared and the cube kept; a missing image is an
        // error that keeps cube and name.
        [Test]
        public void StripsConvertOnlyWhenTheirWidthIsTheirHeightSquared()
        {
            var grading = Grading(EffectShader("LutGrading.shader"));
            foreach (int n in new[] { 16, 32 })
            {
                grading.ConvertStrip(Strip(n * n, n, false, "strip"), "grade " + n);
                Assert.AreEqual("grade " + n, grading.lutSourceName);
                Assert.AreEqual(n, grading.lutTexture3D.width);
                Assert.AreEqual(n, grading.lutTexture3D.depth);
                Color[] cube = grading.lutTexture3D.GetPixels();
                Assert.AreEqual(n * n * n, cube.Length);
                float last = n - 1;
                foreach (int[] e in new[] { new[] { 0, 0, 0 }, new[] { n - 1, 0, 0 }, new[] { 0, n - 1, 0 }, new[] { 0, 0, n - 1 }, new[] { 3, 7, 11 } })
                {
                    Color entry = cube[e[0] + e[1] * n + e[2] * n * n];
                    Near(new Color(e[0] / last, e[1] / last, e[2] / last), entry, "cube " + n + " entry " + e[0] + ", " + e[1] + ", " + e[2]);
                }
            }
            Texture3D kept = grading.lutTexture3D;
            foreach (var bad in new[] { new { w = 257, h = 16 }, new { w = 256, h = 15 }, new { w = 255, h = 16 } })
            {
                grading.lutSourceName = "before";
                var warnings = new List<string>();
                Logged(() => grading.ConvertStrip(Strip(bad.w, bad.h, false, "wrong strip"), "new"), warnings);
                string size = bad.w + " x " + bad.h;
                Assert.AreEqual(1, warnings.Count, size);
                StringAssert.Contains("wrong strip", warnings[0], size);
                Assert.AreEqual("", grading.lutSourceName, size);
                Assert.IsTrue(grading.lutTexture3D == kept, size + ": cube kept");
                Assert.IsFalse(grading.IsStripSizeValid(Strip(bad.w, bad.h, false, "s")), size);
            }
            grading.lutSourceName = "before";
            string text = Logged(() => grading.ConvertStrip(null, "new"), new List<string>());
            StringAssert.Contains("error:", text);
            Assert.AreEqual("before", grading.lutSourceName);
            Assert.IsTrue(grading.lutTexture3D == kept);
        }

        // A converted cube grades the picture: the inverted red strip turns red 200 into 55.
        [Test]
        public void AConvertedCubeGradesThePicture()
        {
            if (!SystemInfo.supports3DTextures)
                Assert.Ignore("grading cubes need volume textures");
            var grading = Grading(EffectShader("LutGrading.shader"));
            grading.ConvertStrip(Strip(1024, 32, true, "inverted"), "inverted");
            RenderTexture destination = Target(8, 8);
            grading.OnRenderImage(Picture(8, 8, kScene), destination);
            Color seen = At(destination, 4, 4);
            Assert.AreEqual(55 / 255.0f, seen.r, 1.01f * kByte, "red " + seen);
            Assert.AreEqual(kScene.g, seen.g, 1.01f * kByte, "green " + seen);
        }

        // Pass 1 is drawn in linear colour space, pass 0 in gamma space. The player is in linear
        // space only on a device with sRGB formats (the headless devices here have none).
        [Test]
        public void TheColourSpaceChoosesThePass()
        {
            if (!SystemInfo.supports3DTextures)
                Assert.Ignore("grading cubes need volume textures");
            var grading = Grading(FixtureShader("Tests/RedThenGreen", "gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0);",
                                                "gl_FragColor = vec4 (0.0, 1.0, 0.0, 1.0);"));
            RenderTexture destination = Target(4, 4);
            try
            {
                foreach (var row in new[] { new { space = 0, expected = Color.red }, new { space = 1, expected = Color.green } })
                {
                    NativeTextures.SetPlayerColorSpace(row.space);
                    if (row.space == 1 && !NativeTextures.DeviceHasSRGB())
                        continue;
                    Assert.AreEqual(row.space, (int)QualitySettings.activeColorSpace, "colour space " + row.space);
                    grading.OnRenderImage(Picture(4, 4, Color.black), destination);
                    Near(row.expected, At(destination, 1, 1), "colour space " + row.space);
                }
            }
            finally
            {
                NativeTextures.SetPlayerColorSpace(-1);
            }
        }

        DepthNormalsFilterEffect DepthFilter()
        {
            GameObject holder = Make("Depth filter");
            Camera cam = holder.AddComponent<Camera>();
            cam.enabled = false;
            cam.depthTextureMode = 0;
            var filter = holder.AddComponent<DepthNormalsFilterEffect>();
            filter.filterShader = EffectShader("DepthNormalsFilter.shader");
            Frames(1);
            return filter;
        }

        // Modes 0 and 1 ask the camera for depth and normals (bit 2), higher modes for depth
        // (bit 1), on enabling and whenever the mode changes; bits set stay set, and the support
        // check asks for depth every frame. A flat picture
        // has no edges: it is kept, or moved to the fill colour by factor C.
        [Test]
        public void TheDepthFilterRequestsTheTextureOfItsModeAndFillsAFlatPicture()
        {
            DepthNormalsFilterEffect filter = DepthFilter();
            Camera cam = filter.GetComponent<Camera>();
            Assert.AreEqual(1, (int)cam.depthTextureMode, "mode 3 on enabling");
            RenderTexture destination = Target(8, 8);
            foreach (var row in new[] { new { mode = 0, bits = 3 }, new { mode = 1, bits = 3 }, new { mode = 2, bits = 1 }, new { mode = 4, bits = 1 } })
            {
                cam.depthTextureMode = 0;
                filter.filterMode = row.mode;
                filter.filterFactorC = 0;
                filter.OnRenderImage(Picture(8, 8, kScene), destination);
                Assert.AreEqual(row.bits, (int)cam.depthTextureMode, "mode " + row.mode);
                if (row.mode < 4)
                    Near(kScene, At(destination, 4, 4), "mode " + row.mode + " keeps a flat picture");
                cam.depthTextureMode = 0;
                filter.OnRenderImage(Picture(8, 8, kScene), destination);
                // Only the support check's depth bit: the mode is not applied again.
                Assert.AreEqual(1, (int)cam.depthTextureMode, "mode " + row.mode + " applied once");
            }
            filter.filterMode = 3;
            filter.filterFactorC = 1;
            filter.fillColor = Color.cyan;
            filter.OnRenderImage(Picture(8, 8, kScene), destination);
            Near(Color.cyan, At(destination, 4, 4), "filled");
        }

        // Every mode needs the depth format; a mode beyond the passes is the engine's refusal.
        [Test]
        public void TheDepthFilterNeedsTheDepthFormatInEveryMode()
        {
            foreach (int mode in new[] { 0, 3 })
            {
                DepthNormalsFilterEffect filter = DepthFilter();
                filter.filterMode = mode;
                NativeCameras.OverrideEffectCaps(true, true, 20, false, false, false);
                RenderTexture destination = Target(8, 8);
                Logged(() => filter.OnRenderImage(Picture(8, 8, kScene), destination), new List<string>());
                NativeCameras.RestoreCaps();
                Assert.IsFalse(filter.effectSupported, "mode " + mode);
                Near(kScene, At(destination, 4, 4), "copied in mode " + mode);
            }
            DepthNormalsFilterEffect beyond = DepthFilter();
            beyond.filterMode = 7;
            string text = Logged(() => beyond.OnRenderImage(Picture(8, 8, kScene), Target(8, 8)), new List<string>());
            StringAssert.Contains("Invalid pass number", text);
        }

        // 1024 x 768 with the default offsets sends (0.05 x 4/3 x 0.15625, 0.05 x 0.15625) twice;
        // red comes from 10.7 pixels to the left, blue from 6 to the right.
        [Test]
        public void TheAspectOffsetIsCorrectedForTheAspectRatio()
        {
            var offset = Make("Offset").AddComponent<AspectOffsetEffect>();
            offset.offsetShader = EffectShader("AspectOffset.shader");
            Frames(1);
            RenderTexture destination = Target(1024, 768);
            offset.OnRenderImage(Picture(1024, 768, Color.red, Color.blue), destination);
            Vector4 sent = offset.offsetMaterial.GetVector(EffectProperties.OffsetParameters);
            float[] expected = { 0.0104167f, 0.0078125f, 0.0104167f, 0.0078125f };
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(expected[i], sent[i], 1e-6f, "component " + i);
            Near(Color.red, At(destination, 10, 384), "left");
            Near(Color.blue, At(destination, 1000, 384), "right");
            Near(Color.magenta, At(destination, 515, 384), "red from the left half, blue from the right");
        }

        // Grey 0.6 with a 0.5 overlay through each pass, mixed in by the intensity; a pass beyond
        // the shader's is the engine's refusal; no overlay texture still draws.
        [Test]
        public void TheTextureOverlayCombinesThroughItsPass()
        {
            var overlay = Make("Overlay").AddComponent<TextureOverlayEffect>();
            overlay.overlayShader = EffectShader("TextureOverlay.shader");
            overlay.overlayTexture = Flat(4, 4, new Color(0.5f, 0.5f, 0.5f, 1));
            Frames(1);
            RenderTexture destination = Target(8, 8);
            var rows = new[] {
                new { pass = 0, intensity = 1.0f, expected = 0.3f },
                new { pass = 1, intensity = 1.0f, expected = 1.0f },
                new { pass = 2, intensity = 1.0f, expected = 0.8f },
                new { pass = 3, intensity = 1.0f, expected = 0.6f },
                new { pass = 4, intensity = 1.0f, expected = 0.5f },
                new { pass = 0, intensity = 0.5f, expected = 0.45f },
            };
            foreach (var row in rows)
            {
                overlay.overlayPass = row.pass;
                overlay.overlayIntensity = row.intensity;
                overlay.OnRenderImage(Picture(8, 8, new Color(0.6f, 0.6f, 0.6f, 1)), destination);
                float v = row.expected;
                Near(new Color(v, v, v), At(destination, 4, 4), "pass " + row.pass + " intensity " + row.intensity);
            }
            overlay.overlayPass = 5;
            string text = Logged(() => overlay.OnRenderImage(Picture(8, 8, kScene), Target(8, 8)), new List<string>());
            StringAssert.Contains("Invalid pass number", text);
            overlay.overlayPass = 0;
            overlay.overlayTexture = null;
            text = Logged(() => overlay.OnRenderImage(Picture(8, 8, kScene), Target(8, 8)), new List<string>());
            StringAssert.DoesNotContain("error", text);
            Assert.IsTrue(overlay.overlayMaterial.GetTexture(EffectProperties.OverlayTexture) == null);
        }

        FilterSelectEffect Filters()
        {
            var select = Make("Filters").AddComponent<FilterSelectEffect>();
            select.filterShader0 = EffectShader("FilterGrey.shader");
            select.filterShader1 = EffectShader("FilterPosterize.shader");
            select.filterShader2 = EffectShader("FilterSoften.shader");
            select.filterShader3 = EffectShader("FilterSepia.shader");
            select.filterShader4 = EffectShader("FilterLines.shader");
            select.filterShader5 = EffectShader("FilterInvert.shader");
            select.filterShader6 = EffectShader("FilterTone.shader");
            Frames(1);
            return select;
        }

        static float Posterized(float c)
        {
            float q = Mathf.Floor(Mathf.Clamp01(c + 0.05f) * 4 + 0.5f) / 4;
            return q + (c - q) * 0.2f;
        }

        // Each filter over a flat picture by its shader's definition; 7 and -1 copy; filter 6
        // draws pass 0 then pass 1, or pass 2 with its alternate pass.
        [Test]
        public void EachFilterDrawsItsShaderAndOthersCopy()
        {
            FilterSelectEffect select = Filters();
            float y = 0.299f * kScene.r + 0.587f * kScene.g + 0.114f * kScene.b;
            var rows = new[] {
                new { filter = 0, alt = false, expected = new Color(y, y, y) },
                new { filter = 1, alt = false, expected = new Color(Posterized(kScene.r), Posterized(kScene.g), Posterized(kScene.b)) },
                new { filter = 2, alt = false, expected = kScene },
                new { filter = 3, alt = false, expected = new Color(Mathf.Min(1, 1.07f * y), 0.74f * y, 0.43f * y) },
                new { filter = 5, alt = false, expected = new Color(1 - kScene.r, 1 - kScene.g, 1 - kScene.b) },
                new { filter = 6, alt = false, expected = new Color(y, 0.8f * y, 0.6f * y) },
                new { filter = 6, alt = true, expected = new Color(0.6f * y, 0.8f * y, y) },
                new { filter = 7, alt = false, expected = kScene },
                new { filter = -1, alt = false, expected = kScene },
            };
            RenderTexture destination = Target(8, 8);
            foreach (var row in rows)
            {
                select.activeFilter = row.filter;
                select.filter6AltPass = row.alt;
                select.OnRenderImage(Picture(8, 8, kScene), destination);
                Near(row.expected, At(destination, 4, 4), "filter " + row.filter + (row.alt ? " alternate" : ""));
            }
            Assert.IsTrue(PoolHolds(8, 8), "filter 6's temporary went back");
        }

        // Filter 4 darkens the upper half of each band by parameter A (one band here): pass 0
        // across, its alternate pass down the frame.
        [Test]
        public void FilterFourDrawsItsLinesThroughThePassChosen()
        {
            FilterSelectEffect select = Filters();
            select.activeFilter = 4;
            select.filter4ParamA = 0.5f;
            select.filter4ParamB = 1;
            RenderTexture destination = Target(8, 8);
            Color dark = new Color(0.5f * kScene.r, 0.5f * kScene.g, 0.5f * kScene.b);
            select.OnRenderImage(Picture(8, 8, kScene), destination);
            Near(kScene, At(destination, 6, 1), "pass 0, lower half");
            Near(dark, At(destination, 1, 6), "pass 0, upper half");
            select.filter4AltPass = true;
            select.OnRenderImage(Picture(8, 8, kScene), destination);
            Near(kScene, At(destination, 1, 6), "pass 1, left half");
            Near(dark, At(destination, 6, 1), "pass 1, right half");
        }

        // The source's anisotropy is 0 after filters 2, 4 and 6, whatever it was.
        [Test]
        public void TheFiltersLeaveTheSourceWithoutAnisotropy()
        {
            FilterSelectEffect select = Filters();
            foreach (int filter in new[] { 2, 4, 6 })
            {
                RenderTexture source = Picture(8, 8, kScene);
                source.anisoLevel = 9;
                select.activeFilter = filter;
                select.OnRenderImage(source, Target(8, 8));
                Assert.AreEqual(0, source.anisoLevel, "filter " + filter);
            }
        }

        // A filter-1 shader the device cannot run copies filter 1 only, the effect stays on; a
        // missing filter-5 shader switches the whole effect off.
        [Test]
        public void OnlyFilterFivesShaderSwitchesTheEffectOff()
        {
            FilterSelectEffect select = Filters();
            var warnings = new List<string>();
            Logged(() => select.filterShader1 = FixtureShader("Tests/Broken", "gl_FragColor = no_such_value;"), warnings);
            select.filterMaterial1 = null;
            RenderTexture destination = Target(8, 8);
            select.activeFilter = 1;
            Logged(() => select.OnRenderImage(Picture(8, 8, kScene), destination), warnings);
            Near(kScene, At(destination, 4, 4), "filter 1 copied");
            Assert.IsTrue(select.enabled && select.effectSupported, "still on");
            select.activeFilter = 5;
            select.OnRenderImage(Picture(8, 8, kScene), destination);
            Near(new Color(1 - kScene.r, 1 - kScene.g, 1 - kScene.b), At(destination, 4, 4), "filter 5 drawn");

            select.filterShader5 = null;
            Logged(() => select.OnRenderImage(Picture(8, 8, kScene), destination), warnings);
            Near(kScene, At(destination, 4, 4), "copied without filter 5");
            Assert.IsFalse(select.effectSupported || select.enabled, "off");
        }

        ToneMappingEffect Tone(int kind)
        {
            var tone = Make("Tone").AddComponent<ToneMappingEffect>();
            tone.toneShader = EffectShader("ToneMapping.shader");
            tone.operatorKind = kind;
            Frames(1);
            return tone;
        }

        static readonly Color kGrey = new Color(0.5f, 0.5f, 0.5f, 1);

        static bool HalfFloatTargets()
        {
            return SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGBHalf);
        }

        // Without a renderable half-float format the effect is off and copies; with it, grey 0.5
        // through each fixed operator at exposure 1.5 (operator 4 at half of it), and exposure 0
        // stored as 0.001.
        [Test]
        public void TheFixedOperatorsMapGreyByTheirCurves()
        {
            float x = 0.75f - 0.004f;
            var rows = new[] {
                new { kind = 0, expected = 0.75f / 1.75f },
                new { kind = 2, expected = 1 - Mathf.Exp(-0.75f) },
                new { kind = 3, expected = (x * (6.2f * x + 0.5f)) / (x * (6.2f * x + 1.7f) + 0.06f) },
                new { kind = 4, expected = 0.375f / 1.375f },
            };
            RenderTexture destination = Target(8, 8);
            foreach (var row in rows)
            {
                ToneMappingEffect tone = Tone(row.kind);
                Logged(() => tone.OnRenderImage(Picture(8, 8, kGrey), destination), new List<string>());
                if (!HalfFloatTargets())
                {
                    Assert.IsFalse(tone.effectSupported, "off without half floats");
                    Near(kGrey, At(destination, 4, 4), "copied");
                    return;
                }
                float v = row.expected;
                Near(new Color(v, v, v), At(destination, 4, 4), "operator " + row.kind);
            }
            ToneMappingEffect dark = Tone(0);
            dark.exposure = 0;
            dark.OnRenderImage(Picture(8, 8, kGrey), destination);
            Assert.AreEqual(0.001f, dark.exposure);
        }

        // An empty response curve becomes (0, 0)-(2, 1): range 2, 0.5 sent; every column written
        // with the curve at column / 255 of its length; grey 0.5 maps to the curve at 0.5.
        [Test]
        public void AnEmptyResponseCurveIsBakedOverTheDefaultsLength()
        {
            ToneMappingEffect tone = Tone(1);
            tone.responseCurve = new AnimationCurve();
            RenderTexture destination = Target(8, 8);
            Logged(() => tone.OnRenderImage(Picture(8, 8, kGrey), destination), new List<string>());
            if (!HalfFloatTargets())
                Assert.Ignore("the curve is baked only where half-float targets exist");
            Assert.AreEqual(2, tone.responseCurve.length);
            Assert.AreEqual(2, tone.responseCurve[1].time);
            Assert.AreEqual(0.5f, tone.toneMaterial.GetFloat(EffectProperties.CurveRange), 1e-6f);
            Fill(tone.curveTexture, Color.magenta);
            Assert.AreEqual(0.5f, tone.BakeCurve(), 1e-6f);
            for (int column = 0; column < 256; ++column)
                Assert.AreEqual(tone.responseCurve.Evaluate(column * 2 / 255.0f), tone.curveTexture.GetPixel(column, 0).r, 1.01f * kByte, "column " + column);
            tone.OnRenderImage(Picture(8, 8, kGrey), destination);
            float v = tone.responseCurve.Evaluate(0.5f);
            Near(new Color(v, v, v), At(destination, 4, 4), "grey through the curve");
        }

        // The first adaptive frame starts the adapted brightness at the measure (pass 3): a flat
        // grey maps to the key compressed, 0.4 (1 + 0.4 / 4) / 1.4; a brighter later frame only
        // moves it (pass 2), so the picture comes out brighter than that. Measure 256 takes the
        // eight levels 128 down to 1, all back in the pool; the format is chosen with the
        // adapted texture.
        [Test]
        public void TheAdaptiveOperatorsStartAtTheMeasureAndThenFollowIt()
        {
            float start = 0.4f * 1.1f / 1.4f;
            foreach (int kind in new[] { 5, 6 })
            {
                ToneMappingEffect tone = Tone(kind);
                RenderTexture destination = Target(8, 8);
                Assert.AreEqual(2, tone.measureFormat, "before the adapted texture");
                Logged(() => tone.OnRenderImage(Picture(8, 8, new Color(0.2f, 0.2f, 0.2f, 1)), destination), new List<string>());
                if (!HalfFloatTargets())
                {
                    Assert.IsFalse(tone.effectSupported);
                    return;
                }
                int expectedFormat = SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.RGHalf) ? 13 : 2;
                Assert.AreEqual(expectedFormat, tone.measureFormat, "operator " + kind);
                Near(new Color(start, start, start), At(destination, 4, 4), "operator " + kind + ", first frame");
                for (int side = 128; side >= 1; side /= 2)
                    Assert.IsTrue(PoolHolds(side, side, (RenderTextureFormat)tone.measureFormat), "operator " + kind + ": level of " + side);
                tone.OnRenderImage(Picture(8, 8, kGrey), destination);
                Color later = At(destination, 4, 4);
                Assert.Greater(later.r, start + 0.03f, "operator " + kind + ", later frame " + later);
            }
        }

        // An operator beyond 0..6 logs its error every frame and copies; a measure below 2 is
        // taken at 2.
        [Test]
        public void AnUnknownOperatorCopiesAndATinyMeasureIsTakenAtTwo()
        {
            ToneMappingEffect tone = Tone(7);
            RenderTexture destination = Target(8, 8);
            for (int frame = 0; frame < 2; ++frame)
            {
                string text = Logged(() => tone.OnRenderImage(Picture(8, 8, kScene), destination), new List<string>());
                Near(kScene, At(destination, 4, 4), "copied");
                if (HalfFloatTargets())
                    StringAssert.Contains("error: Unknown tone-mapping operator 7", text, "frame " + frame);
            }
            if (!HalfFloatTargets())
                Assert.Ignore("the curve is baked only where half-float targets exist");
            ToneMappingEffect tiny = Tone(5);
            tiny.measureSize = 1;
            string logged = Logged(() => tiny.OnRenderImage(Picture(8, 8, new Color(0.2f, 0.2f, 0.2f, 1)), destination), new List<string>());
            StringAssert.DoesNotContain("error", logged);
            float start = 0.4f * 1.1f / 1.4f;
            Near(new Color(start, start, start), At(destination, 4, 4), "measured at 2");
        }
    }
}
