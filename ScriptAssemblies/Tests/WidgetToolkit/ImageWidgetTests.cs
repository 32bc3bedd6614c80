using System;
using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // A texture quad at a pixel scale the test chooses (texture quads themselves stay at 1).
    public class ScaledTextureQuad : UITextureQuad
    {
        public float scale = 1.0f;

        public override float GetPixelScale() { return scale; }
    }

    // What one fill appended.
    public class FilledGeometry
    {
        public readonly BetterList<Vector3> positions = new BetterList<Vector3>();
        public readonly BetterList<Vector2> texCoords = new BetterList<Vector2>();
        public readonly BetterList<Color32> colors = new BetterList<Color32>();

        public static FilledGeometry Of(UIWidget widget)
        {
            var g = new FilledGeometry();
            widget.EmitGeometry(g.positions, g.texCoords, g.colors);
            Assert.AreEqual(g.positions.count, g.texCoords.count);
            Assert.AreEqual(g.positions.count, g.colors.count);
            Assert.AreEqual(0, g.positions.count % 4, "whole quads");
            return g;
        }

        public int QuadCount { get { return positions.count / 4; } }

        // Quad q spans x0..x1 by y0..y1 with texture s0..s1 by t0..t1, corners in the order
        // bottom-left, top-left, top-right, bottom-right.
        public void AssertQuad(int q, float x0, float x1, float y0, float y1, float s0, float s1, float t0, float t1, string what)
        {
            AssertPoints(q, new[] { x0, y0, x0, y1, x1, y1, x1, y0 }, new[] { s0, t0, s0, t1, s1, t1, s1, t0 }, what);
        }

        // Quad q has these four positions and texture coordinates (x, y pairs), z 0.
        public void AssertPoints(int q, float[] xy, float[] st, string what)
        {
            Assert.Less(q, QuadCount, what + ": quad missing");
            for (int k = 0; k < 4; ++k)
            {
                Vector3 p = positions[q * 4 + k];
                Vector2 t = texCoords[q * 4 + k];
                string at = what + ", quad " + q + " corner " + k;
                Assert.AreEqual(xy[2 * k], p.x, 1e-4f, at + " x");
                Assert.AreEqual(xy[2 * k + 1], p.y, 1e-4f, at + " y");
                Assert.AreEqual(0.0f, p.z, at + " z");
                if (st != null)
                {
                    Assert.AreEqual(st[2 * k], t.x, 1e-5f, at + " s");
                    Assert.AreEqual(st[2 * k + 1], t.y, 1e-5f, at + " t");
                }
            }
        }
    }

    // The image builders through the texture quad: plain, sliced, tiled, per-region and filled
    // quads, mirroring, minimum sizes and the fill settings.
    [TestFixture]
    public class ImageWidgetTests : ToolkitScene
    {
        Texture2D MakeTexture(int width, int height)
        {
            return Keep(new Texture2D(width, height, TextureFormat.ARGB32, false));
        }

        T MakeImage<T>(int texWidth, int texHeight, int width, int height, UIQuadDrawMode mode) where T : UITextureQuad
        {
            T image = MakeInPanel("Image").AddComponent<T>();
            image.texture = MakeTexture(texWidth, texHeight);
            image.pivot = UIPivot.BottomLeft;
            image.width = width;
            image.height = height;
            image.drawMode = mode;
            return image;
        }

        UITextureQuad MakeImage(int texWidth, int texHeight, int width, int height, UIQuadDrawMode mode)
        {
            return MakeImage<UITextureQuad>(texWidth, texHeight, width, height, mode);
        }

        // The nine cells from column edges X, row edges Y and texture edges S, T, column by
        // column from the left, each from the bottom, the centre left out when asked.
        static void AssertCells(FilledGeometry g, float[] X, float[] Y, float[] S, float[] T, bool centre, string what)
        {
            Assert.AreEqual(centre ? 9 : 8, g.QuadCount, what);
            int q = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                {
                    if (i == 1 && j == 1 && !centre)
                        continue;
                    g.AssertQuad(q++, X[i], X[i + 1], Y[j], Y[j + 1], S[i], S[i + 1], T[j], T[j + 1], what + " cell " + i + "," + j);
                }
        }

        [Test]
        public void SlicedImagesCutNineCellsAlongTheirBordersMirroredOrNot()
        {
            // 64 x 64 texels, borders left 4, bottom 6, right 10, top 12, in a 100 x 60 widget.
            UITextureQuad image = MakeImage(64, 64, 100, 60, UIQuadDrawMode.Sliced);
            image.border = new Vector4(4, 6, 10, 12);
            float[] S = { 0, 4 / 64f, 54 / 64f, 1 }, T = { 0, 6 / 64f, 52 / 64f, 1 };
            AssertCells(FilledGeometry.Of(image), new float[] { 0, 4, 90, 100 }, new float[] { 0, 6, 48, 60 }, S, T, true, "plain borders");

            image.centerMode = UIQuadRegionMode.Hidden;
            AssertCells(FilledGeometry.Of(image), new float[] { 0, 4, 90, 100 }, new float[] { 0, 6, 48, 60 }, S, T, false, "hidden centre");

            image.centerMode = UIQuadRegionMode.Tiled;
            AssertCells(FilledGeometry.Of(image), new float[] { 0, 4, 90, 100 }, new float[] { 0, 6, 48, 60 }, S, T, true,
                        "a tiled centre is one stretched quad when sliced");

            // Mirrored both ways: the right border comes first from the left, the top one from the
            // bottom, and the texture runs backwards.
            image.centerMode = UIQuadRegionMode.Stretched;
            image.mirror = UIQuadMirror.Both;
            AssertCells(FilledGeometry.Of(image), new float[] { 0, 10, 96, 100 }, new float[] { 0, 12, 54, 60 },
                        new[] { 1, 54 / 64f, 4 / 64f, 0 }, new[] { 1, 52 / 64f, 6 / 64f, 0 }, true, "mirrored both ways");

            image.mirror = UIQuadMirror.Horizontal;
            AssertCells(FilledGeometry.Of(image), new float[] { 0, 10, 96, 100 }, new float[] { 0, 6, 48, 60 },
                        new[] { 1, 54 / 64f, 4 / 64f, 0 }, T, true, "mirrored horizontally");
        }

        [Test]
        public void BordersScaleWithThePixelScaleInPositionsOnly()
        {
            ScaledTextureQuad image = MakeImage<ScaledTextureQuad>(64, 64, 100, 100, UIQuadDrawMode.Sliced);
            image.border = new Vector4(10, 10, 10, 10);
            image.scale = 2.0f;
            float[] edges = { 0, 20, 80, 100 }, tex = { 0, 10 / 64f, 54 / 64f, 1 };
            AssertCells(FilledGeometry.Of(image), edges, edges, tex, tex, true, "pixel scale 2");
        }

        [Test]
        public void AZeroBorderSlicesIntoTheSinglePlainQuad()
        {
            foreach (UIQuadDrawMode mode in new[] { UIQuadDrawMode.Plain, UIQuadDrawMode.Sliced, UIQuadDrawMode.PerRegion })
            {
                UITextureQuad image = MakeImage(64, 32, 50, 40, mode);
                image.uvRegion = new Rect(0.25f, 0.5f, 0.5f, 0.5f);
                FilledGeometry g = FilledGeometry.Of(image);
                Assert.AreEqual(1, g.QuadCount, mode.ToString());
                g.AssertQuad(0, 0, 50, 0, 40, 0.25f, 0.75f, 0.5f, 1.0f, mode.ToString());
                Assert.AreEqual(new Color32(255, 255, 255, 255), g.colors[0]);
            }
        }

        [Test]
        public void ContentTextureCoordinatesFollowTheMirror()
        {
            // uvRegion (0.25, 0.5, 0.5, 0.25): x 0.25..0.75, y 0.5..0.75.
            var cases = new[]
            {
                new { mirror = UIQuadMirror.None, uvs = new Vector4(0.25f, 0.5f, 0.75f, 0.75f) },
                new { mirror = UIQuadMirror.Horizontal, uvs = new Vector4(0.75f, 0.5f, 0.25f, 0.75f) },
                new { mirror = UIQuadMirror.Vertical, uvs = new Vector4(0.25f, 0.75f, 0.75f, 0.5f) },
                new { mirror = UIQuadMirror.Both, uvs = new Vector4(0.75f, 0.75f, 0.25f, 0.5f) },
            };
            foreach (var c in cases)
            {
                UITextureQuad image = MakeImage(64, 64, 64, 64, UIQuadDrawMode.Plain);
                image.uvRegion = new Rect(0.25f, 0.5f, 0.5f, 0.25f);
                image.mirror = c.mirror;
                FilledGeometry g = FilledGeometry.Of(image);
                Assert.AreEqual(c.uvs, image.GetContentUvs(), c.mirror.ToString());
                g.AssertQuad(0, 0, 64, 0, 64, c.uvs.x, c.uvs.z, c.uvs.y, c.uvs.w, c.mirror.ToString());
            }
        }

        [Test]
        public void TheContentColourCarriesTheEffectiveAlphaPremultipliedWhenTheMaterialSaysSo()
        {
            UITextureQuad image = MakeImage(8, 8, 8, 8, UIQuadDrawMode.Plain);
            // Channels that are whole bytes before and after premultiplying: 1/3 is 85, times 0.6 51.
            image.color = new Color(1.0f, 0.0f, 1.0f / 3.0f, 1.0f);
            image.effectiveAlpha = 0.6f;
            Assert.AreEqual(new Color32(255, 0, 85, 153), image.GetContentColor(), "straight alpha");

            Shader premultiplied = Keep(new Material("Shader \"Tests/" + ToolkitTexts.PremultipliedMarker + " Colored\" { SubShader { Pass { } } }")).shader;
            image.SetShader(premultiplied);
            Assert.IsFalse(image.IsPremultipliedAlpha(), "only a material's shader counts");
            Material material = MakeMaterial("Premultiplied");
            material.shader = premultiplied;
            image.SetMaterial(material);
            Assert.IsNull(image.shader, "a material drops the widget's own shader");
            Assert.IsTrue(image.IsPremultipliedAlpha());
            Assert.AreEqual(new Color32(153, 0, 51, 153), image.GetContentColor(), "premultiplied");
        }

        [Test]
        public void TilesRunBottomToTopLeftToRightCuttingTheLastColumnAndRow()
        {
            // The left half of a 200 x 100 texture: tiles of 100 x 100 over 250 x 150.
            UITextureQuad image = MakeImage(200, 100, 250, 150, UIQuadDrawMode.Tiled);
            image.uvRegion = new Rect(0, 0, 0.5f, 1);
            FilledGeometry g = FilledGeometry.Of(image);
            Assert.AreEqual(6, g.QuadCount);
            g.AssertQuad(0, 0, 100, 0, 100, 0, 0.5f, 0, 1, "first column");
            g.AssertQuad(1, 100, 200, 0, 100, 0, 0.5f, 0, 1, "second column");
            g.AssertQuad(2, 200, 250, 0, 100, 0, 0.25f, 0, 1, "the cut column runs to the tile's middle");
            g.AssertQuad(3, 0, 100, 100, 150, 0, 0.5f, 0, 0.5f, "the cut row");
            g.AssertQuad(5, 200, 250, 100, 150, 0, 0.25f, 0, 0.5f, "the cut corner");

            image.mirror = UIQuadMirror.Horizontal;
            g = FilledGeometry.Of(image);
            g.AssertQuad(2, 200, 250, 0, 100, 0.5f, 0.25f, 0, 1, "mirrored tiles run backwards");
        }

        [Test]
        public void TilesBelowTwoUnitsDrawNothingAndATextureIsNeeded()
        {
            // The left half of an 8 x 8 texture with borders 1, 1, 1.5, 1: an inner tile of 1.5 x 6.
            UITextureQuad image = MakeImage(8, 8, 20, 20, UIQuadDrawMode.Tiled);
            image.uvRegion = new Rect(0, 0, 0.5f, 1);
            image.border = new Vector4(1, 1, 1.5f, 1);
            Assert.AreEqual(0, FilledGeometry.Of(image).QuadCount, "tiled, 1.5 units");

            // Per region tiles with it (only tiles below 1 unit are raised to 1): the centre,
            // 17.5 x 18 units, takes 12 columns of 3 rows beside the 8 other cells.
            image.drawMode = UIQuadDrawMode.PerRegion;
            image.centerMode = UIQuadRegionMode.Tiled;
            FilledGeometry g = FilledGeometry.Of(image);
            Assert.AreEqual(8 + 12 * 3, g.QuadCount, "per region, 1.5 units");

            image.texture = null;
            Assert.AreEqual(0, FilledGeometry.Of(image).QuadCount, "per region without a texture");
            image.drawMode = UIQuadDrawMode.Tiled;
            Assert.AreEqual(0, FilledGeometry.Of(image).QuadCount, "tiled without a texture");
        }

        [Test]
        public void PerRegionCellsTileStretchOrHideByTheirModes()
        {
            // 40 x 40 texels with a 10-texel border: an inner tile of 20 x 20 over a 100 x 60 widget
            // whose middle column is 80 units and middle row 40.
            UITextureQuad image = MakeImage(40, 40, 100, 60, UIQuadDrawMode.PerRegion);
            image.border = new Vector4(10, 10, 10, 10);
            image.bottomMode = UIQuadRegionMode.Tiled;
            image.leftMode = UIQuadRegionMode.Tiled;
            image.topMode = UIQuadRegionMode.Hidden;
            image.centerMode = UIQuadRegionMode.Hidden;
            FilledGeometry g = FilledGeometry.Of(image);
            // Column 0: corner, left edge tiled along y (2 tiles), corner; column 1: bottom tiled
            // along x (4 tiles); column 2: corner, stretched right edge, corner.
            Assert.AreEqual(2 + 2 + 4 + 3, g.QuadCount);
            float a = 0.25f, b = 0.75f;
            g.AssertQuad(0, 0, 10, 0, 10, 0, a, 0, a, "bottom-left corner");
            g.AssertQuad(1, 0, 10, 10, 30, 0, a, a, b, "left edge, first tile");
            g.AssertQuad(2, 0, 10, 30, 50, 0, a, a, b, "left edge, second tile");
            g.AssertQuad(3, 0, 10, 50, 60, 0, a, b, 1, "top-left corner");
            g.AssertQuad(4, 10, 30, 0, 10, a, b, 0, a, "bottom edge, first tile");
            g.AssertQuad(7, 70, 90, 0, 10, a, b, 0, a, "bottom edge, last tile");
            g.AssertQuad(9, 90, 100, 10, 50, b, 1, a, b, "stretched right edge");

            image.leftMode = image.rightMode = image.bottomMode = UIQuadRegionMode.Hidden;
            Assert.AreEqual(4, FilledGeometry.Of(image).QuadCount, "all regions hidden: the four corners");
        }

        [Test]
        public void TilingStopsAtTheBatchsVertexLimitWithOneError()
        {
            // 2 x 2 texel tiles over 1000 x 1000 units would be 250,000 quads.
            UITextureQuad image = MakeImage(2, 2, 1000, 1000, UIQuadDrawMode.Tiled);
            FilledGeometry g = null;
            string[] errors = Log(() => g = FilledGeometry.Of(image)).errors;
            Assert.AreEqual(1, errors.Length);
            StringAssert.StartsWith(ToolkitTexts.TilingStopped, errors[0]);
            Assert.Less(g.positions.count, UIDrawBatch.kVertexLimit);
            Assert.GreaterOrEqual(g.positions.count, UIDrawBatch.kVertexLimit - 4, "tiles up to the limit");

            // The same in a per-region centre, under a panel: the batch still draws.
            image.drawMode = UIQuadDrawMode.PerRegion;
            image.border = new Vector4(1, 1, 1, 1);
            image.centerMode = UIQuadRegionMode.Tiled;
            UIPanel panel = MakePanel("Panel");
            image.transform.parent = panel.transform;
            image.SetMaterial(MakeMaterial("Tiles"));
            errors = Log(() => Frame()).errors;
            Assert.AreEqual(1, errors.Length, string.Join("\n", errors));
            StringAssert.StartsWith(ToolkitTexts.TilingStopped, errors[0]);
            Assert.AreEqual(1, panel.batches.count);
            Assert.Greater(panel.batches[0].GetTriangleCount(), 30000, "the batch keeps its geometry");
        }

        [Test]
        public void MinimumSizesKeepBothBordersInEvenUnits()
        {
            var cases = new[]
            {
                new { mode = UIQuadDrawMode.Sliced, border = new Vector4(5, 3, 6, 0), w = 12, h = 4 },
                new { mode = UIQuadDrawMode.PerRegion, border = new Vector4(5, 3, 6, 0), w = 12, h = 4 },
                new { mode = UIQuadDrawMode.Sliced, border = Vector4.zero, w = 2, h = 2 },
                new { mode = UIQuadDrawMode.Plain, border = new Vector4(5, 3, 6, 0), w = 2, h = 2 },
                new { mode = UIQuadDrawMode.Filled, border = new Vector4(50, 50, 50, 50), w = 2, h = 2 },
            };
            foreach (var c in cases)
            {
                UITextureQuad image = MakeImage(64, 64, 100, 100, c.mode);
                image.border = c.border;
                string what = c.mode + " " + c.border;
                Assert.AreEqual(c.w, image.GetMinWidth(), what);
                Assert.AreEqual(c.h, image.GetMinHeight(), what);
                image.SetWidth(1);
                Assert.AreEqual(c.w, image.width, what + ": SetWidth keeps the minimum");
            }
            ScaledTextureQuad scaled = MakeImage<ScaledTextureQuad>(64, 64, 100, 100, UIQuadDrawMode.Sliced);
            scaled.border = new Vector4(2.5f, 0, 2.5f, 0);
            scaled.scale = 1.5f;
            // 3.75 + 3.75 = 7.5 rounds to the even 8.
            Assert.AreEqual(8, scaled.GetMinWidth());
        }

        [Test]
        public void FillSettingsClampAndMarkTheWidgetOnlyOnChange()
        {
            UITextureQuad image = MakeImage(8, 8, 8, 8, UIQuadDrawMode.Filled);
            var cases = new[]
            {
                new { value = 1.5f, stored = 1.0f, changes = false },
                new { value = -1.0f, stored = 0.0f, changes = true },
                new { value = 0.0f, stored = 0.0f, changes = false },
                new { value = float.NaN, stored = 0.0f, changes = false },
                new { value = 0.25f, stored = 0.25f, changes = true },
            };
            foreach (var c in cases)
            {
                image.changed = false;
                image.SetFillFraction(c.value);
                Assert.AreEqual(c.stored, image.GetFillFraction(), "fraction " + c.value);
                Assert.AreEqual(c.changes, image.changed, "changed by " + c.value);
            }
            image.changed = false;
            image.SetFillPattern(UIQuadFillPattern.FullRadial);
            Assert.IsFalse(image.changed, "the same pattern");
            image.SetFillPattern(UIQuadFillPattern.Vertical);
            Assert.IsTrue(image.changed);
            image.changed = false;
            image.SetFillInverted(true);
            Assert.IsTrue(image.changed);
            Assert.AreEqual(UIQuadFillPattern.Vertical, image.GetFillPattern());
            Assert.IsTrue(image.GetFillInverted());
        }

        [Test]
        public void FilledImagesShowTheirFractionStraightOrAsASweep()
        {
            // A 100 x 100 widget over the whole texture: texture coordinates are positions / 100.
            var cases = new[]
            {
                new { pattern = UIQuadFillPattern.Horizontal, f = 0.25f, inverted = false,
                      quads = new[] { new float[] { 0, 0, 0, 100, 25, 100, 25, 0 } } },
                new { pattern = UIQuadFillPattern.Horizontal, f = 0.25f, inverted = true,
                      quads = new[] { new float[] { 75, 0, 75, 100, 100, 100, 100, 0 } } },
                new { pattern = UIQuadFillPattern.Vertical, f = 0.25f, inverted = false,
                      quads = new[] { new float[] { 0, 0, 0, 25, 100, 25, 100, 0 } } },
                new { pattern = UIQuadFillPattern.Vertical, f = 0.25f, inverted = true,
                      quads = new[] { new float[] { 0, 75, 0, 100, 100, 100, 100, 75 } } },
                // Past 0.999 the quarter sweep does not cut.
                new { pattern = UIQuadFillPattern.QuarterRadial, f = 0.9995f, inverted = false,
                      quads = new[] { new float[] { 0, 0, 0, 100, 100, 100, 100, 0 } } },
                // Inverted it does: the bottom-right corner rises by 100 tan(0.0005 x 90 degrees).
                new { pattern = UIQuadFillPattern.QuarterRadial, f = 0.9995f, inverted = true,
                      quads = new[] { new float[] { 0, 0, 0, 100, 100, 100, 100, 100f * (float)Math.Tan(0.0005 * Math.PI / 2) } } },
                // Half of a half sweep: the left half whole, nothing of the right.
                new { pattern = UIQuadFillPattern.HalfRadial, f = 0.5f, inverted = false,
                      quads = new[] { new float[] { 0, 0, 0, 100, 50, 100, 50, 0 } } },
                new { pattern = UIQuadFillPattern.HalfRadial, f = 0.5f, inverted = true,
                      quads = new[] { new float[] { 50, 0, 50, 100, 100, 100, 100, 0 } } },
                // An eighth of a full sweep: the triangle from the centre over the top-left
                // quarter's upper side, from 12 o'clock to the top-left corner.
                new { pattern = UIQuadFillPattern.FullRadial, f = 0.125f, inverted = false,
                      quads = new[] { new float[] { 0, 100, 0, 100, 50, 100, 50, 50 } } },
                new { pattern = UIQuadFillPattern.FullRadial, f = 0.25f, inverted = false,
                      quads = new[] { new float[] { 0, 50, 0, 100, 50, 100, 50, 50 } } },
                new { pattern = UIQuadFillPattern.FullRadial, f = 0.5f, inverted = false,
                      quads = new[] { new float[] { 0, 0, 0, 50, 50, 50, 50, 0 }, new float[] { 0, 50, 0, 100, 50, 100, 50, 50 } } },
                new { pattern = UIQuadFillPattern.FullRadial, f = 0.25f, inverted = true,
                      quads = new[] { new float[] { 50, 50, 50, 100, 100, 100, 100, 50 } } },
            };
            foreach (var c in cases)
            {
                UITextureQuad image = MakeImage(64, 64, 100, 100, UIQuadDrawMode.Filled);
                image.fillPattern = c.pattern;
                image.fillFraction = c.f;
                image.fillInverted = c.inverted;
                FilledGeometry g = FilledGeometry.Of(image);
                string what = c.pattern + " " + c.f + (c.inverted ? " inverted" : "");
                Assert.AreEqual(c.quads.Length, g.QuadCount, what);
                for (int q = 0; q < c.quads.Length; ++q)
                {
                    float[] st = new float[8];
                    for (int i = 0; i < 8; ++i)
                        st[i] = c.quads[q][i] / 100.0f;
                    g.AssertPoints(q, c.quads[q], st, what);
                }
            }
        }

        [Test]
        public void TinyFullAndNaNFractionsComeBeforeTheDirection()
        {
            foreach (UIQuadFillPattern pattern in Enum.GetValues(typeof(UIQuadFillPattern)))
            {
                UITextureQuad image = MakeImage(64, 64, 100, 100, UIQuadDrawMode.Filled);
                image.fillPattern = pattern;
                image.fillFraction = 0.0005f;
                Assert.AreEqual(0, FilledGeometry.Of(image).QuadCount, pattern + " at 0.0005");
                image.fillFraction = float.NaN;
                Assert.AreEqual(0, FilledGeometry.Of(image).QuadCount, pattern + " at NaN (a stored value)");
                image.fillFraction = 1.0f;
                FilledGeometry g = FilledGeometry.Of(image);
                Assert.AreEqual(1, g.QuadCount, pattern + " at 1");
                g.AssertQuad(0, 0, 100, 0, 100, 0, 1, 0, 1, pattern + " at 1");
            }
        }

        [Test]
        public void OddSizedTexturesLeaveOneScaledUnitSoTexelsStayWhole()
        {
            var cases = new[]
            {
                // 255 x 128 at its size: x 0 to 254, y 0 to 128; mirrored, x 1 to 255.
                new { mirror = UIQuadMirror.None, w = 255, h = 128, mode = UIQuadDrawMode.Plain, edges = new Vector4(0, 0, 254, 128) },
                new { mirror = UIQuadMirror.Horizontal, w = 255, h = 128, mode = UIQuadDrawMode.Plain, edges = new Vector4(1, 0, 255, 128) },
                // Stretched to twice its size the lost unit is two.
                new { mirror = UIQuadMirror.Vertical, w = 510, h = 256, mode = UIQuadDrawMode.Filled, edges = new Vector4(0, 0, 508, 256) },
                // Sliced and tiled images keep the whole rectangle.
                new { mirror = UIQuadMirror.None, w = 255, h = 128, mode = UIQuadDrawMode.Sliced, edges = new Vector4(0, 0, 255, 128) },
                new { mirror = UIQuadMirror.None, w = 255, h = 128, mode = UIQuadDrawMode.Tiled, edges = new Vector4(0, 0, 255, 128) },
            };
            foreach (var c in cases)
            {
                UITextureQuad image = MakeImage(255, 128, c.w, c.h, c.mode);
                image.mirror = c.mirror;
                Assert.AreEqual(c.edges, image.GetContentEdges(), c.mode + " " + c.mirror + " " + c.w);
            }
            UITextureQuad odd = MakeImage(255, 127, 255, 127, UIQuadDrawMode.Plain);
            odd.mirror = UIQuadMirror.Vertical;
            Assert.AreEqual(new Vector4(0, 1, 254, 127), odd.GetContentEdges(), "odd height mirrored vertically");
            FilledGeometry g = FilledGeometry.Of(odd);
            g.AssertQuad(0, 0, 254, 1, 127, 0, 1, 1, 0, "the texture still spans the whole region");
        }

        [Test]
        public void TheRegionAndBorderGiveTheInnerRectangle()
        {
            // The right half of a 256 x 256 texture with a 16-texel border: inner u from
            // (128 + 16) / 256 to (256 - 16) / 256.
            UITextureQuad image = MakeImage(256, 256, 128, 256, UIQuadDrawMode.Sliced);
            image.SetUvRegion(new Rect(0.5f, 0, 0.5f, 1));
            image.SetBorder(new Vector4(16, 16, 16, 16));
            FilledGeometry g = FilledGeometry.Of(image);
            Assert.AreEqual(144 / 256f, image.innerUvRect.xMin, 1e-6f);
            Assert.AreEqual(240 / 256f, image.innerUvRect.xMax, 1e-6f);
            Assert.AreEqual(0.5f, image.outerUvRect.xMin);
            g.AssertQuad(4, 16, 112, 16, 240, 144 / 256f, 240 / 256f, 16 / 256f, 240 / 256f, "centre");
        }

        [Test]
        public void SnappingTakesTheWholeTexturesSizeInEvenUnits()
        {
            UITextureQuad image = MakeImage(100, 100, 10, 10, UIQuadDrawMode.Plain);
            image.uvRegion = new Rect(0, 0, 0.5f, 0.5f);
            image.SnapToPixels();
            Assert.AreEqual(100, image.width, "the whole texture, not the region shown");
            Assert.AreEqual(100, image.height);

            image.texture = MakeTexture(33, 20);
            image.SnapToPixels();
            Assert.AreEqual(34, image.width, "raised to even");

            image.drawMode = UIQuadDrawMode.Sliced;
            image.border = new Vector4(2, 2, 2, 2);
            image.texture = MakeTexture(64, 64);
            image.SnapToPixels();
            Assert.AreEqual(34, image.width, "a sliced image with a border keeps its size");
            image.drawMode = UIQuadDrawMode.Tiled;
            image.SnapToPixels();
            Assert.AreEqual(34, image.width, "a tiled one too");
        }

        [Test]
        public void MaterialAndShaderAreExclusiveAndEachChangeRebatches()
        {
            UIPanel panel = MakePanel("Panel");
            UITextureQuad image = MakeImage(8, 8, 8, 8, UIQuadDrawMode.Plain);
            image.transform.parent = panel.transform;
            Frame();
            Assert.AreSame(panel, image.panel, "drawn with the default shader");
            Assert.AreEqual(ToolkitTexts.DefaultShader, image.GetShader().name);

            Material material = MakeMaterial("Own");
            image.SetMaterial(material);
            Assert.IsNull(image.panel, "left its panel to be batched again");
            Assert.IsNull(image.shader);
            Assert.AreSame(material.shader, image.GetShader());
            Frame();
            Assert.AreSame(panel, image.panel);

            Shader other = ToolkitShader("Hidden/Toolkit/Unlit Transparent Colored 1");
            image.SetShader(other);
            Assert.IsNull(image.material, "a shader drops the material");
            Assert.AreSame(other, image.GetShader());
            Assert.IsNull(image.panel);

            Texture2D texture = image.texture as Texture2D;
            image.SetMainTexture(null);
            Assert.IsNull(image.GetMainTexture());
            Assert.AreEqual(0, FilledGeometry.Of(image).QuadCount, "nothing without a texture");
            image.SetMainTexture(texture);
            Assert.AreSame(texture, image.GetMainTexture());
        }
    }
}
