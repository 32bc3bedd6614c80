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
    }
}
