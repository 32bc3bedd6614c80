using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Value bars, sliders, scroll bars and the volume slider.
    [TestFixture]
    public class ValueBarTests : PointerScene
    {
        // A bar at the origin with a foreground of the given size centred on it.
        T MakeBar<T>(string name, int width, int height, UIValueBar.FillDirection direction) where T : UIValueBar
        {
            T bar = MakeInPanel(name).AddComponent<T>();
            TestQuad fg = MakeQuad(name + " Foreground", bar.gameObject, 1, s_White);
            fg.width = width;
            fg.height = height;
            bar.SetForeground(fg);
            bar.fillDirection = direction;
            return bar;
        }

        [Test]
        public void StepsShowAndReportOnlyChangesOfTheSteppedValue()
        {
            UIValueBar bar = MakeBar<UIValueBar>("Bar", 200, 20, UIValueBar.FillDirection.LeftToRight);
            bar.numberOfSteps = 5;
            bar.SetValue(0.5f);
            var reported = new List<float>();
            UIEventCallback.Add(bar.changeCallbacks, () => reported.Add(UIValueBar.current.GetValue()));
            Frame();
            reported.Clear();

            bar.SetValue(0.55f);
            bar.SetValue(0.6f);
            Assert.AreEqual(0.6f, bar.GetRawValue(), "stored");
            Assert.AreEqual(0.5f, bar.GetValue());
            Assert.AreEqual(0.5f, bar.GetForeground().GetDrawnPortion().z, "not redrawn");
            CollectionAssert.IsEmpty(reported);
            bar.SetValue(0.63f);
            Assert.AreEqual(0.75f, bar.GetForeground().GetDrawnPortion().z);
            CollectionAssert.AreEqual(new[] { 0.75f }, reported);
            Assert.IsNull(UIValueBar.current);

            // Halves go to the even step: with 3 steps 0.25 is step 0 and 0.75 step 2.
            bar.numberOfSteps = 3;
            bar.SetValue(0.25f);
            Assert.AreEqual(0.0f, bar.GetValue());
            bar.SetValue(0.75f);
            Assert.AreEqual(1.0f, bar.GetValue());
        }

        [Test]
        public void FillRegionsAndThumbsFollowTheDirection()
        {
            // A 200 x 20 foreground (80 high when vertical) centred on the bar, value 0.25: the
            // drawn part and the thumb's local place under the bar.
            var cases = new[]
            {
                new { dir = UIValueBar.FillDirection.LeftToRight, region = new Vector4(0, 0, 0.25f, 1), thumb = new Vector3(-50, 0, 0) },
                new { dir = UIValueBar.FillDirection.RightToLeft, region = new Vector4(0.75f, 0, 1, 1), thumb = new Vector3(50, 0, 0) },
                new { dir = UIValueBar.FillDirection.BottomToTop, region = new Vector4(0, 0, 1, 0.25f), thumb = new Vector3(0, -50, 0) },
                new { dir = UIValueBar.FillDirection.TopToBottom, region = new Vector4(0, 0.75f, 1, 1), thumb = new Vector3(0, 50, 0) },
            };
            foreach (var c in cases)
            {
                bool horizontal = (int)c.dir < 2;
                UIValueBar bar = MakeBar<UIValueBar>("Bar " + c.dir, horizontal ? 200 : 20, horizontal ? 20 : 200, c.dir);
                bar.thumb = Make("Thumb", bar.gameObject).transform;
                bar.SetValue(0.25f);
                Assert.AreEqual(c.region, bar.GetForeground().GetDrawnPortion(), c.dir.ToString());
                Assert.AreEqual(c.thumb, bar.thumb.localPosition, c.dir.ToString());
            }
        }

        [Test]
        public void FilledSpritesTakeTheBarsStraightDirectionButKeepARadialOne()
        {
            var cases = new[]
            {
                new { dir = UIValueBar.FillDirection.TopToBottom, before = UIQuadFillPattern.Horizontal,
                      after = UIQuadFillPattern.Vertical, inverted = true },
                new { dir = UIValueBar.FillDirection.LeftToRight, before = UIQuadFillPattern.Vertical,
                      after = UIQuadFillPattern.Horizontal, inverted = false },
                new { dir = UIValueBar.FillDirection.RightToLeft, before = UIQuadFillPattern.QuarterRadial,
                      after = UIQuadFillPattern.QuarterRadial, inverted = false },
                new { dir = UIValueBar.FillDirection.BottomToTop, before = UIQuadFillPattern.FullRadial,
                      after = UIQuadFillPattern.FullRadial, inverted = false },
            };
            foreach (var c in cases)
            {
                UIValueBar bar = MakeInPanel("Bar").AddComponent<UIValueBar>();
                UITextureQuad fill = Make("Fill", bar.gameObject).AddComponent<UITextureQuad>();
                fill.SetDrawMode(UIQuadDrawMode.Filled);
                fill.SetFillPattern(c.before);
                bar.SetForeground(fill);
                bar.fillDirection = c.dir;
                bar.SetValue(0.4f);
                Assert.AreEqual(c.after, fill.GetFillPattern(), c.dir.ToString());
                Assert.AreEqual(c.inverted, fill.GetFillInverted(), c.dir.ToString());
                Assert.AreEqual(0.4f, fill.GetFillFraction(), c.dir.ToString());
                Assert.AreEqual(new Vector4(0, 0, 1, 1), fill.GetDrawnPortion(), "a filled sprite keeps its whole rectangle");
            }
        }

        [Test]
        public void AZeroSizeForegroundGivesNoNumberWhichIsNotStored()
        {
            UIValueBar bar = MakeBar<UIValueBar>("Bar", 0, 20, UIValueBar.FillDirection.LeftToRight);
            bar.SetValue(0.3f);
            float measured = bar.LocalToValue(Vector2.zero);
            Assert.IsTrue(float.IsNaN(measured), "0 / 0 at the foreground's edge");
            bar.SetValue(measured);
            Assert.AreEqual(0.3f, bar.GetValue());
            Assert.AreEqual(0.3f, bar.GetForeground().GetDrawnPortion().z);
            bar.SetValue(bar.LocalToValue(new Vector2(5, 0)));
            Assert.AreEqual(1.0f, bar.GetValue(), "an infinite result clamps");
            bar.SetValue(float.NegativeInfinity);
            Assert.AreEqual(0.0f, bar.GetValue());
        }

        [Test]
        public void StoredSettingsAreBroughtIntoRangeAtStartAndValidation()
        {
            var cases = new[]
            {
                new { steps = 25, raw = 1.5f, steps2 = 20, raw2 = 1.0f },
                new { steps = -3, raw = -0.5f, steps2 = 0, raw2 = 0.0f },
                new { steps = 7, raw = float.NaN, steps2 = 7, raw2 = 0.0f },
            };
            foreach (var c in cases)
            {
                UIValueBar bar = MakeBar<UIValueBar>("Bar", 200, 20, UIValueBar.FillDirection.LeftToRight);
                bar.numberOfSteps = c.steps;
                bar.rawValue = c.raw;
                Frame();
                Assert.AreEqual(c.steps2, bar.numberOfSteps, "start");
                Assert.AreEqual(c.raw2, bar.GetRawValue(), "start");
                bar.numberOfSteps = c.steps;
                bar.rawValue = c.raw;
                bar.OnValidate();
                Assert.AreEqual(c.steps2, bar.numberOfSteps, "validation");
                Assert.AreEqual(c.raw2, bar.GetRawValue(), "validation");
            }
        }

        [Test]
        public void AlphaSwitchesTheCollidersOfForegroundBackgroundAndThumb()
        {
            UIValueBar bar = MakeBar<UIValueBar>("Bar", 200, 20, UIValueBar.FillDirection.LeftToRight);
            TestQuad bg = MakeQuad("Background", bar.gameObject, 0, s_White);
            TestQuad thumb = MakeQuad("Thumb", bar.gameObject, 2, s_White);
            bar.SetBackground(bg);
            bar.thumb = thumb.transform;
            var colliders = new List<Collider>();
            foreach (UIWidget w in new UIWidget[] { bar.GetForeground(), bg, thumb })
                colliders.Add(w.gameObject.AddComponent<BoxCollider>());
            bar.SetAlpha(0.001f);
            foreach (Collider c in colliders)
                Assert.IsFalse(c.enabled, c.name + " at 0.001");
            Assert.AreEqual(0.001f, bar.GetAlpha());
            bar.SetAlpha(0.002f);
            foreach (Collider c in colliders)
                Assert.IsTrue(c.enabled, c.name + " at 0.002");
            Assert.AreEqual(0.002f, thumb.GetAlpha());
        }

        // A 3D trigger box, a 2D box or no collider on the object; the collider's switch as read
        // from the component itself ("none" without one).
        static void AddCollider(GameObject go, string kind)
        {
            if (kind == "3D")
                go.AddComponent<BoxCollider>().isTrigger = true;
            else if (kind == "2D")
                go.AddComponent<BoxCollider2D>().isTrigger = true;
        }

        static string ColliderState(GameObject go)
        {
            Collider c = go.GetComponent<Collider>();
            if (c != null)
                return c.enabled ? "on" : "off";
            Collider2D c2 = go.GetComponent<Collider2D>();
            if (c2 != null)
                return c2.enabled ? "on" : "off";
            return "none";
        }

        [Test]
        public void ButtonsBarsAndSlidersAnswerAlikeWithA3DOrA2DCollider()
        {
            var cases = new[]
            {
                new { kind = "3D", collider = true },
                new { kind = "2D", collider = true },
                new { kind = "none", collider = false },
            };
            foreach (var c in cases)
            {
                // A click button is enabled as its collider is, and switches it.
                GameObject go = MakeInPanel("Button " + c.kind);
                AddCollider(go, c.kind);
                UIClickButton button = go.AddComponent<UIClickButton>();
                Frame();
                Assert.IsTrue(button.IsEnabled(), c.kind);
                button.SetEnabled(false);
                Assert.IsFalse(button.IsEnabled(), c.kind);
                Assert.AreEqual(c.collider ? "off" : "none", ColliderState(go), c.kind);
                Assert.AreEqual(c.collider, button.enabled, c.kind + ": a collider takes the switch, else the component");
                Assert.AreEqual(c.collider ? UIButtonTint.State.Disabled : UIButtonTint.State.Normal, button.GetState(), c.kind);
                button.SetEnabled(true);
                Assert.IsTrue(button.IsEnabled(), c.kind);
                Assert.AreEqual(c.collider ? "on" : "none", ColliderState(go), c.kind);
                if (c.collider)
                {
                    if (c.kind == "3D")
                        go.GetComponent<Collider>().enabled = false;
                    else
                        go.GetComponent<Collider2D>().enabled = false;
                    Assert.IsFalse(button.IsEnabled(), c.kind + ": a collider switched off elsewhere");
                }

                // A bar's alpha switches its widgets' colliders.
                UIValueBar bar = MakeBar<UIValueBar>("Bar " + c.kind, 200, 20, UIValueBar.FillDirection.LeftToRight);
                AddCollider(bar.GetForeground().gameObject, c.kind);
                bar.SetAlpha(0.0f);
                Assert.AreEqual(c.collider ? "off" : "none", ColliderState(bar.GetForeground().gameObject), c.kind);
                bar.SetAlpha(1.0f);
                Assert.AreEqual(c.collider ? "on" : "none", ColliderState(bar.GetForeground().gameObject), c.kind);

                // A slider takes presses and drags on a background and a thumb that have colliders.
                UISliderControl slider = MakeBar<UISliderControl>("Slider " + c.kind, 200, 20, UIValueBar.FillDirection.LeftToRight);
                TestQuad bg = MakeQuad("Slider Background " + c.kind, slider.gameObject, 0, s_White);
                AddCollider(bg.gameObject, c.kind);
                slider.SetBackground(bg);
                TestQuad thumb = MakeQuad("Slider Thumb " + c.kind, slider.gameObject, 2, s_White);
                AddCollider(thumb.gameObject, c.kind);
                slider.thumb = thumb.transform;
                Frame();
                foreach (GameObject part in new[] { bg.gameObject, thumb.gameObject })
                {
                    UIEventHooks hooks = part.GetComponent<UIEventHooks>();
                    Assert.AreEqual(c.collider, hooks != null && hooks.onPressChanged != null && hooks.onDragMoved != null, c.kind + " " + part.name);
                }

                // A scroll bar's foreground on its own object likewise.
                UIScrollbarControl scroll = MakeBar<UIScrollbarControl>("Scroll " + c.kind, 20, 200, UIValueBar.FillDirection.TopToBottom);
                AddCollider(scroll.GetForeground().gameObject, c.kind);
                Frame();
                UIEventHooks fgHooks = scroll.GetForeground().GetComponent<UIEventHooks>();
                Assert.AreEqual(c.collider, fgHooks != null && fgHooks.onPressChanged != null, c.kind + " scroll bar");
            }
        }

        [Test]
        public void ABarChangedByAnotherBarsReportShowsItWithoutReporting()
        {
            UIValueBar outer = MakeBar<UIValueBar>("Outer", 200, 20, UIValueBar.FillDirection.LeftToRight);
            UIValueBar inner = MakeBar<UIValueBar>("Inner", 200, 20, UIValueBar.FillDirection.LeftToRight);
            Frame();
            int innerReports = 0;
            UIEventCallback.Add(inner.changeCallbacks, () => ++innerReports);
            UIEventCallback.Add(outer.changeCallbacks, () => inner.SetValue(UIValueBar.current.GetValue() * 0.5f));
            outer.SetValue(0.8f);
            Assert.AreEqual(0.4f, inner.GetValue(), 1e-6f);
            Assert.AreEqual(0.4f, inner.GetForeground().GetDrawnPortion().z, 1e-6f);
            Assert.AreEqual(0, innerReports);
            inner.SetValue(0.1f);
            Assert.AreEqual(1, innerReports);
        }

        [Test]
        public void OlderSlidersAndScrollBarsConvertTheirDirectionOnce()
        {
            var cases = new[]
            {
                new { scroll = false, dir = 0, inverted = false, expected = UIValueBar.FillDirection.LeftToRight },
                new { scroll = false, dir = 0, inverted = true, expected = UIValueBar.FillDirection.RightToLeft },
                new { scroll = false, dir = 1, inverted = false, expected = UIValueBar.FillDirection.BottomToTop },
                new { scroll = false, dir = 7, inverted = true, expected = UIValueBar.FillDirection.TopToBottom },
                new { scroll = true, dir = 0, inverted = true, expected = UIValueBar.FillDirection.RightToLeft },
                new { scroll = true, dir = 1, inverted = false, expected = UIValueBar.FillDirection.TopToBottom },
                new { scroll = true, dir = -4, inverted = true, expected = UIValueBar.FillDirection.BottomToTop },
            };
            foreach (var c in cases)
            {
                string what = (c.scroll ? "scroll bar " : "slider ") + c.dir + (c.inverted ? " inverted" : "");
                GameObject go = MakeInPanel("Old");
                UISliderControl slider;
                TestQuad fg = MakeQuad("Old Foreground", go, 0, s_White);
                if (c.scroll)
                {
                    UIScrollbarControl bar = go.AddComponent<UIScrollbarControl>();
                    bar.legacyScrollDirection = c.dir;
                    bar.legacyScroll = 0.25f;
                    bar.SetForeground(fg);
                    slider = bar;
                }
                else
                {
                    slider = go.AddComponent<UISliderControl>();
                    slider.legacyDirection = c.dir;
                    slider.legacyRawValue = 0.25f;
                    slider.legacyForeground = fg.transform;
                }
                slider.legacyInverted = c.inverted;
                Frame();
                Assert.AreEqual(c.expected, slider.GetFillDirection(), what);
                Assert.AreEqual(0.25f, slider.GetValue(), what);
                Assert.AreSame(fg, slider.GetForeground(), what);
                slider.SetValue(0.5f);
                slider.OnValidate();
                Assert.AreEqual(0.5f, slider.GetValue(), what + ": converted once");
            }
        }

        // A slider whose 400-wide background takes the presses and whose 200-wide foreground
        // measures them, both centred on the origin, with a thumb on the bar.
        UISliderControl MakeSlider(UIValueBar.FillDirection direction, out TestQuad thumb)
        {
            UISliderControl slider = MakeBar<UISliderControl>("Slider", 200, 20, direction);
            TestQuad bg = MakeQuad("Slider Background", slider.gameObject, 0, s_White);
            bg.width = 400;
            bg.height = 40;
            bg.gameObject.AddComponent<BoxCollider>();
            slider.SetBackground(bg);
            thumb = MakeQuad("Slider Thumb", slider.gameObject, 2, s_White);
            thumb.width = 10;
            thumb.height = 30;
            thumb.gameObject.AddComponent<BoxCollider>();
            slider.thumb = thumb.transform;
            slider.SetValue(0.5f);
            Frame();
            return slider;
        }

        static void TouchAt(GameObject target, string notification, object argument, float worldX)
        {
            UICamera.lastPointerPosition = ScreenOf(worldX, 0);
            target.SendMessage(notification, argument, SendMessageOptions.DontRequireReceiver);
        }

        [Test]
        public void PressesOnTheBackgroundAreMeasuredOnTheForeground()
        {
            foreach (var dir in new[] { UIValueBar.FillDirection.LeftToRight, UIValueBar.FillDirection.RightToLeft })
            {
                TestQuad thumb;
                UISliderControl slider = MakeSlider(dir, out thumb);
                int finished = 0;
                slider.onDragFinished = () => ++finished;
                GameObject bg = slider.GetBackground().gameObject;
                // Three quarters along the foreground: world x = +50 (the background's own
                // three quarters would be +100).
                TouchAt(bg, "OnPressChanged", true, 50);
                Assert.AreEqual(dir == UIValueBar.FillDirection.LeftToRight ? 0.75f : 0.25f, slider.GetValue(), 1e-5f, dir.ToString());
                TouchAt(bg, "OnDragMoved", Vector2.zero, -100);
                Assert.AreEqual(dir == UIValueBar.FillDirection.LeftToRight ? 0.0f : 1.0f, slider.GetValue(), 1e-5f, "beyond the foreground clamps");
                Assert.AreEqual(0, finished);
                TouchAt(bg, "OnPressChanged", false, -100);
                Assert.AreEqual(1, finished, "the release ends the drag");
            }
        }

        [Test]
        public void ADraggedThumbKeepsTheOffsetWhereItWasGrabbed()
        {
            TestQuad thumb;
            UISliderControl slider = MakeSlider(UIValueBar.FillDirection.LeftToRight, out thumb);
            Assert.AreEqual(0.0f, thumb.transform.localPosition.x);
            // Grabbed 10 units right of its centre, then the finger moves to +60.
            TouchAt(thumb.gameObject, "OnPressChanged", true, 10);
            Assert.AreEqual(0.5f, slider.GetValue(), "a press on the thumb does not jump");
            TouchAt(thumb.gameObject, "OnDragMoved", new Vector2(50, 0), 60);
            Assert.AreEqual(0.75f, slider.GetValue(), 1e-6f);
            Assert.AreEqual(50.0f, thumb.transform.localPosition.x, "still 10 units left of the finger");

            UICamera.inputScheme = UIInputScheme.Controller;
            TouchAt(thumb.gameObject, "OnDragMoved", new Vector2(50, 0), 110);
            Assert.AreEqual(0.75f, slider.GetValue(), 1e-6f, "controller input does not drag");
        }

        [Test]
        public void ArrowKeysAlongTheBarStepTheValue()
        {
            // Each row: direction, steps, key, value after it from 0.5.
            var cases = new[]
            {
                new { dir = UIValueBar.FillDirection.LeftToRight, steps = 0, key = KeyCode.RightArrow, after = 0.625f },
                new { dir = UIValueBar.FillDirection.RightToLeft, steps = 1, key = KeyCode.LeftArrow, after = 0.375f },
                new { dir = UIValueBar.FillDirection.LeftToRight, steps = 5, key = KeyCode.RightArrow, after = 0.75f },
                new { dir = UIValueBar.FillDirection.LeftToRight, steps = 0, key = KeyCode.UpArrow, after = 0.5f },
                new { dir = UIValueBar.FillDirection.BottomToTop, steps = 5, key = KeyCode.DownArrow, after = 0.25f },
                new { dir = UIValueBar.FillDirection.TopToBottom, steps = 0, key = KeyCode.UpArrow, after = 0.625f },
                new { dir = UIValueBar.FillDirection.BottomToTop, steps = 0, key = KeyCode.RightArrow, after = 0.5f },
            };
            foreach (var c in cases)
            {
                UISliderControl slider = MakeBar<UISliderControl>("Keys", 200, 20, c.dir);
                slider.numberOfSteps = c.steps;
                slider.SetValue(0.5f);
                slider.SendMessage("OnNavigationKey", c.key);
                Assert.AreEqual(c.after, slider.GetValue(), c.dir + " " + c.steps + " " + c.key);
                slider.enabled = false;
                slider.HandleKey(c.key);
                Assert.AreEqual(c.after, slider.GetValue(), "a disabled slider ignores keys");
            }
        }

        [Test]
        public void AScrollBarsSegmentCoversItsSizeAtItsValue()
        {
            UIScrollbarControl bar = MakeBar<UIScrollbarControl>("Scroll", 200, 20, UIValueBar.FillDirection.LeftToRight);
            bar.SetBarSize(0.25f);
            bar.SetValue(0.0f);
            Assert.AreEqual(new Vector4(0, 0, 0.25f, 1), bar.GetForeground().GetDrawnPortion());
            bar.SetValue(1.0f);
            Assert.AreEqual(new Vector4(0.75f, 0, 1, 1), bar.GetForeground().GetDrawnPortion());
            // A press is measured along the 150 units the segment's centre travels (-75..75).
            Assert.AreEqual(0.5f, bar.LocalToValue(new Vector2(0, 0)), 1e-6f);
            Assert.AreEqual(0.0f, bar.LocalToValue(new Vector2(-75, 0)), 1e-6f);
            bar.fillDirection = UIValueBar.FillDirection.TopToBottom;
            bar.GetForeground().height = 200;
            bar.ForceUpdate();
            Assert.AreEqual(new Vector4(0, 0, 1, 0.25f), bar.GetForeground().GetDrawnPortion(), "top to bottom, value 1");

            int reports = 0;
            UIEventCallback.Add(bar.changeCallbacks, () => ++reports);
            Frame();
            reports = 0;
            bar.SetBarSize(1.0f);
            Assert.AreEqual(1, reports, "a new size is reported");
            bar.SetValue(0.3f);
            Assert.AreEqual(0.3f, bar.LocalToValue(new Vector2(0, 40)), "a segment filling the bar keeps the value");
        }

        [Test]
        public void TheVolumeSliderStartsAtTheStoredVolumeAndStoresItsChanges()
        {
            float before = UIToolbox.GetSoundVolume();
            try
            {
                UIToolbox.SetSoundVolume(0.4f);
                GameObject go = MakeInPanel("Volume");
                go.SetActive(false);
                UISliderControl slider = go.AddComponent<UISliderControl>();
                slider.numberOfSteps = 5;
                go.AddComponent<UIVolumeSlider>();
                go.SetActive(true);
                Assert.AreEqual(0.5f, slider.GetValue(), "0.4 on five steps");
                Frame();
                slider.SetValue(0.2f);
                Assert.AreEqual(0.25f, UIToolbox.GetSoundVolume(), "the stepped value");
                Assert.AreEqual(0.25f, PlayerPrefs.GetFloat(ToolkitTexts.SoundVolumeKey, 1.0f));
            }
            finally
            {
                UIToolbox.SetSoundVolume(before);
            }
        }

        [Test]
        public void ABarWithoutForegroundMovesItsThumbAlongTheBackgroundAndMeasuresNothing()
        {
            UISliderControl bar = MakeInPanel("Bare").AddComponent<UISliderControl>();
            bar.SetValue(0.5f);
            Assert.AreEqual(0.5f, bar.LocalToValue(new Vector2(90, 0)), "without a foreground the value stays");
            Assert.AreEqual(1.0f, bar.GetAlpha());
            bar.SetAlpha(0.0f);
            TestQuad bg = MakeQuad("Background", bar.gameObject, 0, s_White);
            bg.width = 200;
            bg.height = 20;
            bar.SetBackground(bg);
            bar.thumb = Make("Thumb", bar.gameObject).transform;
            bar.SetValue(0.75f);
            Assert.AreEqual(new Vector3(50, 0, 0), bar.thumb.localPosition);
            bar.HandleThumbPress(bar.thumb.gameObject, true);
            bar.HandleThumbDrag(bar.thumb.gameObject, Vector2.zero);
            Assert.AreEqual(0.75f, bar.GetValue(), "no foreground, no offset and nothing measured");
        }
    }
}
