using System;
using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // The toolkit's arithmetic, against values worked out independently of its formulas.
    [TestFixture]
    public class UIMathTests : ToolkitScene
    {
        [Test]
        public void IndicesAnglesAndHexDigitsWrapAsTheTablesSay()
        {
            Assert.AreEqual(3, UIMath.WrapIndex(-1, 4));
            Assert.AreEqual(1, UIMath.WrapIndex(9, 4));
            Assert.AreEqual(0, UIMath.WrapIndex(5, 0));
            Assert.AreEqual(4, UIMath.ClampIndexToCount(7, 5));
            Assert.AreEqual(-1, UIMath.ClampIndexToCount(0, 0));
            Assert.AreEqual(180.0f, UIMath.NormalizeAngle(540.0f));
            Assert.AreEqual(170.0f, UIMath.NormalizeAngle(-190.0f));
            Assert.AreEqual(355.0f, UIMath.StepAngleTowards(350.0f, 10.0f, 5.0f), "the short way, through 360");
            Assert.AreEqual(15, UIMath.HexDigitValue('g'));
            Assert.AreEqual(11, UIMath.HexDigitValue('b'));
            Assert.AreEqual('F', UIMath.HexDigitChar(16));
            Assert.AreEqual("0A", UIMath.ToHex2(0x10A));
            Assert.AreEqual("00FF80", UIMath.ToHex6(0x7700FF80));
            // Halves go to the even neighbour: 0.5 * 255 = 127.5 gives 128.
            Assert.AreEqual(unchecked((int)0xFF8000FF), UIMath.PackColor(new Color(1.0f, 0.5f, 0.0f, 1.0f)));
            Assert.AreEqual(new Color(1, 0, 0, 1), UIMath.UnpackColor(unchecked((int)0xFF0000FF)));
            Assert.AreEqual("1 00000001", UIMath.ToBinaryString(0x101, 9));
            Rect r = new Rect(1, 2, 3, 4);
            Assert.AreEqual(r, UIMath.PixelsToUV(r, 0, 16), "no size: unchanged");
            Assert.AreEqual(UIPivot.Center, UIMath.OffsetToPivot(new Vector2(0.5f, 0.25f)));
            Assert.AreEqual(UIPivot.TopRight, UIMath.OffsetToPivot(UIMath.PivotToOffset(UIPivot.TopRight)));
        }

        [Test]
        public void SpringsSimulateWholeMillisecondsOfAtMostOneSecond()
        {
            // 1/60 s is 17 steps (16.67 rounded); each keeps 1 - 0.008 of the remaining distance.
            float expected = 1.0f - (float)Math.Pow(1.0 - 0.008, 17);
            Assert.AreEqual(expected, UIMath.SpringFactor(8.0f, 1.0f / 60.0f), 1e-5f);
            Assert.AreEqual(UIMath.SpringFactor(3.0f, 1.0f), UIMath.SpringFactor(3.0f, 5.0f), "capped at one second");
            Assert.AreEqual(10.0f, UIMath.SpringApproach(0.0f, 10.0f, 1000.0f, 0.001f), "strength 1000 arrives in one step");
        }

        [Test]
        public void DampingStaysANumberWithoutDampingAndStopsAtOnceAtFullDamping()
        {
            var cases = new[]
            {
                // Undamped, 0.5 s: the velocity is kept and 500 ms of it travel (times 0.06).
                new { strength = 0.0f, dt = 0.5f, travelled = 30.0f, left = 1.0f },
                new { strength = 1000.0f, dt = 0.5f, travelled = 0.0f, left = 0.0f },
                new { strength = 5000.0f, dt = 0.5f, travelled = 0.0f, left = 0.0f },
                // d = 0.99 per millisecond over 1000 ms (dt 2 counts as 1).
                new { strength = 10.0f, dt = 2.0f, travelled = (float)((Math.Pow(0.99, 1000) - 1) / Math.Log(0.99) * 0.06),
                      left = (float)Math.Pow(0.99, 1000) },
            };
            foreach (var c in cases)
            {
                Vector3 v = new Vector3(1, 0, 0);
                Vector3 offset = UIMath.DampVelocity(ref v, c.strength, c.dt);
                Assert.AreEqual(c.travelled, offset.x, 1e-3f, "travelled at strength " + c.strength);
                Assert.AreEqual(c.left, v.x, 1e-5f, "velocity left at strength " + c.strength);
                Vector2 flat = new Vector2(1, 0);
                Assert.AreEqual(c.travelled, UIMath.DampVelocity(ref flat, c.strength, c.dt).x, 1e-3f);
            }
        }

        [Test]
        public void ConstrainingMovesContentBackInsideAndCentresContentLargerThanTheArea()
        {
            Assert.AreEqual(new Vector2(5, -3), UIMath.ConstrainOffset(new Vector2(-5, 8), new Vector2(5, 23),
                                                                       new Vector2(0, 0), new Vector2(100, 20)));
            // Content 20 wide in an area 10 wide: the area grows by 10 on both sides.
            Assert.AreEqual(new Vector2(0, 0), UIMath.ConstrainOffset(new Vector2(-15, 0), new Vector2(5, 1),
                                                                      new Vector2(-5, 0), new Vector2(5, 1)));
        }

        [Test]
        public void QuadDistanceIsZeroInsideAndToTheNearestSegmentOutside()
        {
            var square = new[] { new Vector2(0, 0), new Vector2(0, 10), new Vector2(10, 10), new Vector2(10, 0) };
            Assert.AreEqual(0.0f, UIMath.DistanceToQuad(square, new Vector2(5, 5)));
            Assert.AreEqual(3.0f, UIMath.DistanceToQuad(square, new Vector2(13, 5)), 1e-5f);
            Assert.AreEqual(5.0f, UIMath.DistanceToQuad(square, new Vector2(13, 14)), 1e-5f, "to the corner");
            Assert.AreEqual(5.0f, UIMath.DistanceToSegment(new Vector2(3, 4), Vector2.zero, Vector2.zero));
        }

        [Test]
        public void BoundsOfDisabledWidgetsHaveNoSizeAtTheTransform()
        {
            GameObject holder = Make("Holder");
            holder.transform.position = new Vector3(3, 4, 5);
            TestQuad quad = MakeQuad("Off", holder, 0, null);
            quad.enabled = false;
            Bounds none = UIMath.WorldWidgetBounds(holder.transform);
            Assert.AreEqual(new Vector3(3, 4, 5), none.center);
            Assert.AreEqual(Vector3.zero, none.size, "not the whole float range");
            quad.enabled = true;
            quad.transform.localPosition = new Vector3(10, 0, 0);
            Bounds one = UIMath.WorldWidgetBounds(holder.transform);
            Assert.AreEqual(new Vector3(13, 4, 5), one.center);
            Assert.AreEqual(new Vector3(100, 100, 0), one.size);
            Assert.AreEqual(Vector3.zero, UIMath.WorldWidgetBounds(null).size);
        }

        // In its own space a widget's bounds are its rectangle exactly, however its object is
        // placed, turned and scaled.
        [Test]
        public void OwnSpaceBoundsAreTheWidgetsRectangleExactly()
        {
            GameObject holder = Make("Holder");
            holder.transform.position = new Vector3(0.1f, 0.7f, 0.3f);
            holder.transform.rotation = Quaternion.Euler(10, 20, 33);
            holder.transform.localScale = new Vector3(1.7f, 0.3f, 2.1f);
            TestQuad own = holder.AddComponent<TestQuad>();
            own.pivot = UIPivot.BottomLeft;
            own.width = 13;
            own.height = 7;
            Bounds b = UIMath.RelativeWidgetBounds(holder.transform);
            Assert.AreEqual(new Vector3(0, 0, 0), b.min);
            Assert.AreEqual(new Vector3(13, 7, 0), b.max);
            holder.SetActive(false);
            Assert.AreEqual(Vector3.zero, UIMath.RelativeWidgetBounds(holder.transform).size, "an inactive object has none");
            Assert.AreEqual(new Vector3(13, 7, 0), UIMath.RelativeWidgetBounds(holder.transform, true).size, "unless asked");
        }

        // The box a layout measures a cell by: an object without children from its widget's
        // rectangle alone, one with children through the full measure; each as the bounds give it.
        [Test]
        public void OwnSpaceBoxesAreTheWidgetsRectangleWithOrWithoutChildren()
        {
            var cases = new[]
            {
                // pivot, width, height, widget enabled, active, child offset (none: no child),
                // expected centre and half-size on x and y.
                new { pivot = UIPivot.BottomLeft, w = 13, h = 7, on = true, active = true, child = (Vector3?)null, box = new Vector4(6.5f, 6.5f, 3.5f, 3.5f) },
                new { pivot = UIPivot.Center, w = 9, h = 5, on = true, active = true, child = (Vector3?)null, box = new Vector4(0, 4.5f, 0, 2.5f) },
                new { pivot = UIPivot.TopRight, w = 10, h = 4, on = true, active = true, child = (Vector3?)null, box = new Vector4(-5, 5, -2, 2) },
                new { pivot = UIPivot.BottomLeft, w = -6, h = 2, on = true, active = true, child = (Vector3?)null, box = new Vector4(-3, 3, 1, 1) },
                new { pivot = UIPivot.Center, w = 9, h = 5, on = false, active = true, child = (Vector3?)null, box = Vector4.zero },
                new { pivot = UIPivot.Center, w = 9, h = 5, on = true, active = false, child = (Vector3?)null, box = new Vector4(0, 4.5f, 0, 2.5f) },
                // A 4 x 2 child centred at (20, 0) beside the own 9 x 5 centred at 0.
                new { pivot = UIPivot.Center, w = 9, h = 5, on = true, active = true, child = (Vector3?)new Vector3(20, 0, 0), box = new Vector4(8.75f, 13.25f, 0, 2.5f) },
            };
            foreach (var c in cases)
            {
                string name = c.pivot + " " + c.w + "x" + c.h + (c.on ? "" : " disabled") + (c.active ? "" : " inactive") +
                              (c.child.HasValue ? " with a child" : "");
                GameObject holder = Make("Holder");
                holder.transform.localScale = new Vector3(3, 0.5f, 1);
                TestQuad own = holder.AddComponent<TestQuad>();
                own.pivot = c.pivot;
                own.width = c.w;
                own.height = c.h;
                own.enabled = c.on;
                if (c.child.HasValue)
                {
                    TestQuad child = MakeQuad("Child", holder, 0, null);
                    child.width = 4;
                    child.height = 2;
                    child.transform.localScale = Vector3.one;
                    child.transform.localPosition = c.child.Value;
                }
                holder.SetActive(c.active);
                float cx, hx, cy, hy;
                UIMath.OwnSpaceWidgetBox(holder.transform, own, !c.active, c.active, out cx, out hx, out cy, out hy);
                Assert.AreEqual(c.box, new Vector4(cx, hx, cy, hy), name);
                Bounds b = UIMath.RelativeWidgetBounds(holder.transform, true);
                Assert.AreEqual(new Vector4(b.center.x, b.extents.x, b.center.y, b.extents.y), new Vector4(cx, hx, cy, hy), name + ": as the bounds");
                UIMath.OwnSpaceWidgetBox(holder.transform, null, true, false, out cx, out hx, out cy, out hy);
                if (!c.child.HasValue)
                    Assert.AreEqual(Vector4.zero, new Vector4(cx, hx, cy, hy), name + ": without its widget, nothing");
                if (!c.active)
                {
                    UIMath.OwnSpaceWidgetBox(holder.transform, own, false, false, out cx, out hx, out cy, out hy);
                    Assert.AreEqual(Vector4.zero, new Vector4(cx, hx, cy, hy), name + ": an inactive object not considered");
                }
            }
        }

        [Test]
        public void RelativeBoundsStopAtAClippingPanelBelowTheRoot()
        {
            GameObject root = Make("Root");
            UIPanel clip = Make("Clip", root).AddComponent<UIPanel>();
            clip.clipMode = UIClipMode.SoftEdges;
            clip.clipArea = new Vector4(0, 0, 40, 20);
            TestQuad big = MakeQuad("Big", clip.gameObject, 0, null);
            big.width = 1000;
            Bounds b = UIMath.RelativeWidgetBounds(root.transform);
            Assert.AreEqual(new Vector3(40, 20, 0), b.size, "the clip area, not the 1000-wide content");
        }

        [Test]
        public void EdgeAdjustmentsKeepACentredWidgetEvenAndTheOppositeEdgeFixedAtTheMinimum()
        {
            GameObject holder = Make("Holder");
            TestQuad centred = MakeQuad("Centred", holder, 0, null);
            centred.width = 10;
            UIMath.AdjustWidgetEdges(centred, -3, 0, 3, 0);
            Assert.AreEqual(16, centred.width);
            Assert.AreEqual(Vector3.zero, centred.transform.localPosition);

            TestQuad left = MakeQuad("Left", holder, 0, null);
            left.pivot = UIPivot.Left;
            left.width = 50;
            UIMath.AdjustWidgetEdges(left, 0, 0, -500, 0);
            Assert.AreEqual(2, left.width, "the minimum");
            Assert.AreEqual(Vector3.zero, left.transform.localPosition, "the left edge stays");
        }
    }
}
