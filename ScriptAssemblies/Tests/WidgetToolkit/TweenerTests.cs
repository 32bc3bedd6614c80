using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    [TestFixture]
    public class TweenerTests : ToolkitScene
    {
        const float kEps = 1e-4f;

        static AnimationCurve Overshooting()
        {
            return new AnimationCurve(new Keyframe(0, 0), new Keyframe(0.5f, 1.2f), new Keyframe(1, 1));
        }

        [Test]
        public void WidthAndHeightRoundHalvesToEven()
        {
            TestQuad quad = MakeQuad("Q", MakeInPanel("Holder"), 0, s_White);
            quad.height = 100;
            quad.width = 100;
            HeightTween height = HeightTween.Begin(quad, 1.0f, 105);
            WidthTween width = WidthTween.Begin(quad, 1.0f, 96);
            // Each row: factor, height (100 -> 105), width (100 -> 96).
            var cases = new[] { new { f = 0.5f, h = 102, w = 98 }, new { f = 0.7f, h = 104, w = 97 }, new { f = 0.125f, h = 101, w = 100 } };
            foreach (var c in cases)
            {
                height.Sample(c.f, false);
                width.Sample(c.f, false);
                Assert.AreEqual(c.h, quad.height, "height at " + c.f);
                Assert.AreEqual(c.w, quad.width, "width at " + c.f);
            }
        }

        [Test]
        public void AColourTweenTintsWidgetMaterialAndLightAndSwitchesTheLightByBrightness()
        {
            GameObject lit = Make("Lit");
            Light light = lit.AddComponent<Light>();
            ColorTween tween = ColorTween.Begin(lit, 1.0f, new Color(0, 0, 0.005f, 1));
            Assert.AreEqual(light.color, tween.from, "begins from the light's colour");
            tween.Sample(1.0f, false);
            Assert.IsFalse(light.enabled, "too dark to see");
            tween.to = new Color(0.02f, 0, 0, 1);
            tween.Sample(1.0f, false);
            Assert.IsTrue(light.enabled);
            Assert.AreEqual(0.02f, light.color.r, 1e-6f);

            // Without a target of its own a colour tween tints the first widget below it; with
            // none at all it reads black and writes nothing.
            GameObject holder = MakeInPanel("Holder");
            TestQuad quad = MakeQuad("Q", holder, 0, s_White);
            ColorTween onHolder = ColorTween.Begin(holder, 0.0f, new Color(1, 0, 0, 1));
            Assert.AreEqual(new Color(1, 0, 0, 1), quad.color);
            Assert.IsFalse(onHolder.enabled, "a zero duration ends at once");
            ColorTween onNothing = Make("Empty").AddComponent<ColorTween>();
            Assert.AreEqual(Color.black, onNothing.GetValue());
            Assert.AreEqual(0, Log(() => onNothing.Sample(0.5f, false)).errors.Length);
        }

        [Test]
        public void AnOvershootingCurvePassesUnclampedBlendsButAlphaAndColourStopAtTheEnd()
        {
            GameObject holder = MakeInPanel("Holder");
            TestQuad quad = MakeQuad("Q", holder, 0, s_White);
            ScaleTween scale = ScaleTween.Begin(holder, 1.0f, new Vector3(2, 2, 2));
            AlphaTween alpha = AlphaTween.Begin(quad.gameObject, 1.0f, 0.0f);
            FieldOfViewTween fov = Make("Cam").AddComponent<FieldOfViewTween>();
            fov.gameObject.AddComponent<Camera>();
            fov.from = 40;
            fov.to = 60;
            alpha.from = 1.0f;
            foreach (TweenBase t in new TweenBase[] { scale, alpha, fov })
            {
                t.easing = TweenBase.Easing.EaseOut;
                t.animationCurve = Overshooting();
            }
            // EaseOut at 1/3 is sin(pi/6) = 0.5, where the curve is 1.2.
            foreach (TweenBase t in new TweenBase[] { scale, alpha, fov })
                t.Sample(1.0f / 3.0f, false);
            Assert.AreEqual(2.2f, holder.transform.localScale.x, kEps, "past to");
            Assert.AreEqual(64.0f, fov.GetComponent<Camera>().fieldOfView, kEps, "past to");
            Assert.AreEqual(0.0f, quad.GetAlpha(), kEps, "alpha stops at to");
        }

        [Test]
        public void AlphaBeginWithoutDurationSetsTheValueAtOnce()
        {
            GameObject holder = MakeInPanel("Holder");
            TestQuad quad = MakeQuad("Q", holder, 0, s_White);
            AlphaTween tween = AlphaTween.Begin(holder, 0.0f, 0.25f);
            Assert.AreEqual(0.25f, quad.GetAlpha(), kEps, "found in the children");
            Assert.IsFalse(tween.enabled);
            Assert.AreEqual(1.0f, tween.from);
        }

        [Test]
        public void PositionsMoveAnchoredRectanglesWithTheirAnchorsOrWriteTheTransform()
        {
            // Two widgets anchored alike; one is moved by the tween, the other by the rectangle
            // move it should go through.
            GameObject anchor = MakeInPanel("Anchor");
            TestQuad[] quads = new TestQuad[2];
            for (int i = 0; i < 2; ++i)
            {
                quads[i] = MakeQuad("Q" + i, MakeInPanel("Holder" + i), 0, s_White);
                quads[i].transform.localPosition = new Vector3(10, 20, 3);
                quads[i].anchorLeft.Set(anchor.transform, 0.0f, 5.0f);
                quads[i].anchorTop.Set(anchor.transform, 0.0f, 25.0f);
            }
            TestQuad quad = quads[0];
            Vector3 start = quad.transform.localPosition;
            PositionTween tween = PositionTween.Begin(quad.gameObject, 1.0f, start + new Vector3(20, -10, 40));
            tween.Sample(0.5f, false);
            UIMath.MoveRectBy(quads[1], 10, -5);
            Assert.AreEqual(15, quad.anchorLeft.absolute, "the anchors move along");
            Assert.AreEqual(20, quad.anchorTop.absolute);
            Assert.AreEqual(quads[1].transform.localPosition, quad.transform.localPosition);
            Assert.AreEqual(3.0f, quad.transform.localPosition.z, "z is left alone");
            int left = quad.anchorLeft.absolute;

            tween.worldSpace = true;
            tween.from = new Vector3(0, 0, 0);
            tween.to = new Vector3(100, 40, 8);
            tween.Sample(0.25f, false);
            Assert.AreEqual(new Vector3(25, 10, 2), quad.transform.position);
            Assert.AreEqual(left, quad.anchorLeft.absolute, "world space leaves the anchors");

            // An object without a rectangle: local position, z included.
            PositionTween plain = PositionTween.Begin(Make("Plain"), 1.0f, new Vector3(4, 8, 12));
            plain.Sample(0.5f, false);
            Assert.AreEqual(new Vector3(2, 4, 6), plain.transform.localPosition);

            // Between values that do not blend exactly, the same floats as the vector operations give.
            plain.from = new Vector3(0.1f, 0.2f, -0.3f);
            plain.to = new Vector3(4.7f, -8.3f, 12.9f);
            plain.Sample(0.3f, false);
            Vector3 blended = plain.from * (1.0f - 0.3f) + plain.to * 0.3f;
            Vector3 got = plain.transform.localPosition;
            Assert.AreEqual(blended.x, got.x, 0.0);
            Assert.AreEqual(blended.y, got.y, 0.0);
            Assert.AreEqual(blended.z, got.z, 0.0);
        }

        [Test]
        public void RotationsBlendEachAngleWithoutTakingTheShortWay()
        {
            GameObject go = Make("R");
            go.transform.localRotation = Quaternion.Euler(0, 0, 350);
            RotationTween tween = RotationTween.Begin(go, 1.0f, Quaternion.Euler(0, 0, 10));
            Assert.AreEqual(350.0f, tween.from.z, 1e-3f);
            tween.Sample(0.5f, false);
            Assert.AreEqual(180.0f, go.transform.localEulerAngles.z, 1e-3f, "halfway back through 340 degrees");
            tween.Sample(0.25f, false);
            Assert.AreEqual(265.0f, go.transform.localEulerAngles.z, 1e-3f);
        }

        [Test]
        public void TransformTweensStartWhereTheObjectWasAtTheirFirstUpdate()
        {
            GameObject mover = Make("Mover");
            mover.transform.position = new Vector3(0, 0, 0);
            Transform target = Make("Target").transform;
            target.position = new Vector3(10, 0, 0);
            target.localScale = new Vector3(3, 3, 3);

            TransformTween tween = TransformTween.Begin(mover, 1.0f, target);
            tween.reparentOnFinish = true;
            tween.Sample(0.5f, false);
            Assert.AreEqual(new Vector3(5, 0, 0), mover.transform.position);
            Assert.AreEqual(new Vector3(2, 2, 2), mover.transform.localScale);
            Assert.IsNull(mover.transform.parent);
            tween.Sample(1.0f, true);
            Assert.AreSame(target, mover.transform.parent, "re-parented on the finishing call");

            // Begun again later, it still starts from the first recorded place, not the current.
            mover.transform.parent = null;
            mover.transform.position = new Vector3(50, 0, 0);
            TransformTween again = TransformTween.Begin(mover, 1.0f, target);
            again.reparentOnFinish = false;
            again.Sample(0.5f, false);
            Assert.AreEqual(new Vector3(5, 0, 0), mover.transform.position);

            // With a from transform it blends the two.
            Transform from = Make("From").transform;
            from.position = new Vector3(0, 4, 0);
            TransformTween between = TransformTween.Begin(mover, 1.0f, from, target);
            between.Sample(0.25f, false);
            Assert.AreEqual(new Vector3(2.5f, 3, 0), mover.transform.position);
        }

        [Test]
        public void TweensWithoutTheirTargetsWriteAndRaiseNothing()
        {
            TweenBase[] tweens =
            {
                Make("A").AddComponent<AlphaTween>(), Make("F").AddComponent<FieldOfViewTween>(),
                Make("O").AddComponent<OrthoSizeTween>(), Make("H").AddComponent<HeightTween>(),
                Make("W").AddComponent<WidthTween>(), Make("T").AddComponent<TransformTween>(),
            };
            var logged = Log(() =>
            {
                foreach (TweenBase t in tweens)
                {
                    t.Sample(0.5f, true);
                    t.CaptureStartValue();
                }
                NativePlayer.Step(2);
            });
            Assert.AreEqual(0, logged.errors.Length);
        }
    }
}
