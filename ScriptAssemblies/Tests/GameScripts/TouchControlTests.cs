using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // A joystick touched anywhere inside a screen rectangle, its origin where the finger lands.
    public class RectJoystick : VCAnalogJoystickBase
    {
        public Rect area = new Rect(0.0f, 0.0f, 10000.0f, 10000.0f);
        public override void UpdateVisibility(bool visible, bool force) { lastVisible = visible; }
        public override void OnTouchCaptured(TouchRecord record) { origin = record.position; }
        public override bool HitTest(TouchRecord record) { return area.Contains(record.position); }
        public override void InitOrigin() { restPosition = movingPart.transform.position; }
    }

    // A button touched inside a screen rectangle that counts its events.
    public class RectButton : VCButtonBase
    {
        public Rect area = new Rect(0.0f, 0.0f, 10000.0f, 10000.0f);
        public int pressedEvents, heldEvents, releasedEvents;
        public override bool HitTest(TouchRecord record) { return area.Contains(record.position); }
        public override void UpdateVisual(bool down) { }
        void Awake()
        {
            pressedHandler = b => pressedEvents++;
            heldHandler = b => heldEvents++;
            releasedHandler = b => releasedEvents++;
        }
    }

    // The touch controls in the real player loop (0.02 s a frame), fed by scripted input files.
    // The test host's view is 480 x 320 points over a 960 x 640 screen: a point is two pixels and
    // view y runs down.
    [TestFixture]
    public class TouchControlTests : FreshGame
    {
        [TearDown]
        public void NoManager()
        {
            TouchController.ClearInstance();
        }

        TouchController Manager()
        {
            return Make("Touches").AddComponent<TouchController>();
        }

        RectJoystick Joystick(string name)
        {
            GameObject stick = Make(name);
            RectJoystick joystick = stick.AddComponent<RectJoystick>();
            joystick.movingPart = Make(name + "Knob");
            joystick.controlName = name;
            return joystick;
        }

        static void Play(string input)
        {
            Assert.AreEqual("", NativeInput.Play(input));
        }

        static int Occurrences(string text, string part)
        {
            int count = 0;
            for (int at = text.IndexOf(part); at >= 0; at = text.IndexOf(part, at + part.Length))
                count++;
            return count;
        }

        [Test]
        public void TheManagerKeepsFiveRecordsAndIgnoresFurtherFingers()
        {
            TouchController manager = Manager();
            string input = "";
            for (int finger = 0; finger < 7; finger++)
                input += "frame 1 touch " + finger + " began " + (10 + 10 * finger) + " 10\n";
            input += "frame 2 touch 0 moved 30 10\nframe 3 touch 0 ended 30 10\n";
            Play(input);
            NativeLog.BeginCapture();
            NativePlayer.Step(3);
            string console = NativeLog.EndCapture();
            Assert.AreEqual(5, manager.records.Count);
            Assert.AreEqual(5, manager.GetActiveTouches().Count);
            Assert.IsNull(manager.FindTouch(5), "the sixth finger finds no record");
            Assert.IsNull(manager.FindTouch(6), "nor does the seventh");
            Assert.AreEqual(2, Occurrences(console, TouchControlTexts.NoFreeRecord), "one warning in each of the two frames");
            TouchRecord first = manager.records[0];
            Assert.AreEqual(TouchRecord.Moved, first.phase);
            Assert.AreEqual(40.0f, first.delta.x, 1e-3f, "the manager's own difference of positions");
            NativePlayer.Step(1);
            Assert.AreEqual(TouchRecord.Ended, first.phase);
            Assert.IsFalse(first.IsActive);
            NativePlayer.Step(2);
            Assert.AreEqual(5, first.fingerId, "released after the end, the ignored sixth finger takes it");
            Assert.AreNotEqual(TouchRecord.Began, first.phase, "so no control captures it");
            Assert.AreEqual(1.0f, TouchControlUtil.Sign(0.0f));
            Assert.AreEqual(1.0f, TouchControlUtil.Sign(-0.0f));
            Assert.AreEqual(1.0f, TouchControlUtil.Sign(float.NaN));
            Assert.AreEqual(-1.0f, TouchControlUtil.Sign(-2.0f));
        }

        // Lands at the screen centre, moves by (dx, dy) pixels (y up) and holds.
        RectJoystick Drag(float dx, float dy, System.Action<RectJoystick> setup)
        {
            Manager();
            RectJoystick joystick = Joystick("Stick");
            if (setup != null)
                setup(joystick);
            Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 moved " + (240 + dx / 2) + " " + (160 - dy / 2) + "\n" +
                 "frame 3 touch 0 stationary " + (240 + dx / 2) + " " + (160 - dy / 2) + "\n");
            NativePlayer.Step(4);
            return joystick;
        }

        [Test]
        public void JoystickAxesFollowTheFingerWithinTheRadiusAndTheDeadZone()
        {
            var cases = new[]
            {
                new { dx = 25.0f, dy = 0.0f, dead = 0.0f, x = 0.5f, y = 0.0f, mag = 0.25f, angle = 0.0f },
                new { dx = -70.7107f, dy = 70.7107f, dead = 0.0f, x = -0.70711f, y = 0.70711f, mag = 1.0f, angle = 135.0f },
                new { dx = -141.42f, dy = 141.42f, dead = 0.0f, x = -0.70711f, y = 0.70711f, mag = 1.0f, angle = 135.0f },
                new { dx = 5.0f, dy = 0.0f, dead = 0.2f, x = 0.0f, y = 0.0f, mag = 0.0f, angle = 0.0f },
                new { dx = 30.0f, dy = 0.0f, dead = 0.2f, x = 0.5f, y = 0.0f, mag = 0.25f, angle = 0.0f },
                new { dx = -30.0f, dy = 0.0f, dead = 0.2f, x = -0.5f, y = 0.0f, mag = 0.25f, angle = 180.0f },
            };
            foreach (var c in cases)
            {
                Clean();
                StartFresh();
                float dead = c.dead;
                RectJoystick joystick = Drag(c.dx, c.dy, j => j.deadZone = new Vector2(dead, dead));
                string label = c.dx + ", " + c.dy + " dead " + c.dead;
                Assert.IsTrue(joystick.IsTouching, label);
                Assert.AreEqual(c.x, joystick.AxisX, 1e-3f, label);
                Assert.AreEqual(c.y, joystick.AxisY, 1e-3f, label);
                Assert.AreEqual(c.mag, joystick.AxisMagnitudeSqr(), 1e-3f, label);
                Assert.AreEqual(c.angle, joystick.AxisAngleDegrees(), 1e-2f, label);
                Assert.LessOrEqual(joystick.offset.magnitude, joystick.dragRadius + 1e-3f, label);
            }
            Assert.AreEqual(0.0f, VCAnalogJoystickBase.ShapeAxis(0.1f, 0.2f, 1.0f));
            Assert.AreEqual(0.5f, VCAnalogJoystickBase.ShapeAxis(0.6f, 0.2f, 1.0f), 1e-6f);
            Assert.AreEqual(-0.5f, VCAnalogJoystickBase.ShapeAxis(-0.6f, 0.2f, 1.0f), 1e-6f);
        }

        [Test]
        public void AJoystickLetsGoOutsideItsAreaAndPutsTheKnobBack()
        {
            RectJoystick joystick = Drag(20.0f, 0.0f, j =>
            {
                j.releaseWhenOutside = true;
                j.area = new Rect(400.0f, 200.0f, 200.0f, 200.0f);
                j.movingPart.transform.position = new Vector3(1.0f, 2.0f, 3.0f);
            });
            Assert.IsTrue(joystick.IsTouching);
            Play("frame 0 touch 0 moved 100 160\nframe 1 touch 0 stationary 100 160\n");
            NativePlayer.Step(2);
            Assert.IsFalse(joystick.IsTouching);
            Assert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), joystick.movingPart.transform.position);
            Assert.AreEqual(0.0f, joystick.AxisX);
        }

        [Test]
        public void ATouchThatBeganElsewhereIsNeverCaptured()
        {
            Manager();
            RectJoystick joystick = Joystick("Stick");
            joystick.area = new Rect(400.0f, 200.0f, 200.0f, 200.0f);
            Play("frame 1 touch 0 began 20 20\nframe 2 touch 0 moved 240 160\nframe 3 touch 0 stationary 240 160\n");
            NativePlayer.Step(4);
            Assert.IsFalse(joystick.IsTouching);
        }

        [Test]
        public void ExclusiveJoysticksShareNoFinger()
        {
            foreach (bool exclusive in new[] { true, false })
            {
                Clean();
                StartFresh();
                Manager();
                RectJoystick first = Joystick("First");
                RectJoystick second = Joystick("Second");
                first.exclusiveTouch = second.exclusiveTouch = exclusive;
                Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 stationary 240 160\n");
                NativePlayer.Step(3);
                if (exclusive)
                    Assert.AreNotEqual(first.IsTouching, second.IsTouching, "one finger, one joystick");
                else
                    Assert.IsTrue(first.IsTouching && second.IsTouching, "without the flag both take the finger");
            }
        }

        [Test]
        public void AControlStartingWithoutAManagerAddsOneThatTracksAtOnce()
        {
            RectJoystick joystick = Joystick("Lonely");
            Play("frame 0 touch 0 began 240 160\nframe 1 touch 0 ended 240 160\nframe 2 touch 1 began 300 160\n" +
                 "frame 3 touch 1 stationary 300 160\n");
            NativeLog.BeginCapture();
            NativePlayer.Step(1);
            string console = NativeLog.EndCapture();
            Assert.AreEqual(0, NativeLog.ErrorCount(), "the first step reads the new manager's records");
            StringAssert.Contains(TouchControlTexts.NoManager + "Lonely", console);
            TouchController manager = TouchController.Instance;
            Assert.IsNotNull(manager);
            Assert.AreSame(joystick.gameObject, manager.gameObject);
            Assert.AreEqual(5, manager.records.Count);
            NativePlayer.Step(3);
            Assert.IsTrue(joystick.IsTouching);
            Assert.AreEqual(600.0f, joystick.Touch.position.x, "the second finger, at view point 300");

            TouchController.ClearInstance();
            TouchController added = TouchControlUtil.EnsureManager(Make("Added"));
            Assert.AreSame(added, TouchController.Instance, "in charge as soon as it is added");
            Assert.AreEqual(5, added.records.Count);
        }

        [Test]
        public void ASecondManagerDestroysItsOwnObjectAndTheFirstStaysInCharge()
        {
            TouchController first = Manager();
            GameObject second = Make("Second");
            NativeLog.BeginCapture();
            second.AddComponent<TouchController>();
            NativePlayer.Step(1);
            NativeLog.EndCapture();
            Assert.AreEqual(1, NativeLog.ErrorCount());
            Assert.AreEqual(TouchControlTexts.SecondManager, NativeLog.Error(0));
            Assert.IsTrue(second == null, "the second manager's object is gone");
            Assert.AreSame(first, TouchController.Instance);
        }

        [Test]
        public void FingersThatDoNotBeginOnTheScreenAreNeverCaptured()
        {
            // Each row: a finger's first report (phase and view point; the view is 480 x 320),
            // then it rests where it is.
            var cases = new[]
            {
                new { phase = "ended", x = 240.0f, y = 160.0f },
                new { phase = "canceled", x = 240.0f, y = 160.0f },
                new { phase = "moved", x = 240.0f, y = 160.0f },
                new { phase = "began", x = -40.0f, y = 160.0f },
                new { phase = "began", x = 240.0f, y = 900.0f },
            };
            foreach (var c in cases)
            {
                Clean();
                StartFresh();
                Manager();
                RectJoystick joystick = Joystick("Stick");
                joystick.area = new Rect(0.0f, 0.0f, 960.0f, 640.0f);
                RectJoystick zoned = Joystick("Zoned");
                zoned.area = new Rect(0.0f, 0.0f, 0.0f, 0.0f);
                zoned.useTouchZone = true;
                RectButton button = Button("Pedal");
                button.area = new Rect(0.0f, 0.0f, 960.0f, 640.0f);
                string at = c.x + " " + c.y;
                Play("frame 1 touch 0 " + c.phase + " " + at + "\nframe 2 touch 0 stationary " + at + "\n");
                NativeLog.BeginCapture();
                NativePlayer.Step(4);
                NativeLog.EndCapture();
                string label = c.phase + " at " + at;
                Assert.AreEqual(0, NativeLog.ErrorCount(), label);
                Assert.IsFalse(joystick.IsTouching || zoned.IsTouching, label);
                Assert.IsFalse(button.pressed, label);
            }
        }

        [Test]
        public void FindCameraForLayerTakesTheFirstListedCameraThatSeesTheLayer()
        {
            GameObject control = Make("Control");
            control.layer = 8;
            Assert.IsNull(TouchControlUtil.FindCameraForLayer(control), "no camera at all");
            Camera blind = Make("Blind").AddComponent<Camera>();
            blind.cullingMask = ~256;
            Assert.IsNull(TouchControlUtil.FindCameraForLayer(control), "no camera sees layer 8");
            Camera first = Make("First").AddComponent<Camera>();
            first.cullingMask = 256;
            Camera second = Make("Second").AddComponent<Camera>();
            second.cullingMask = 256 | 1;
            List<Object> listed = new List<Object>(Object.FindObjectsOfType(typeof(Camera)));
            Assert.AreSame(listed.IndexOf(first) < listed.IndexOf(second) ? first : second, TouchControlUtil.FindCameraForLayer(control),
                           "of two cameras that see layer 8, the one listed first");
            Assert.AreSame(second, TouchControlUtil.FindCameraForLayer(Make("Default")), "layer 0 only the second sees");
        }

        [Test]
        public void DoubleTapsCountFromTheFirstCaptureOfASeries()
        {
            // Each row: the frames (0.02 s apart) at which a finger lands, lifting one frame later;
            // how often the handler fires.
            var cases = new[]
            {
                new { taps = new[] { 1, 4 }, fired = 1 },
                new { taps = new[] { 1, 4, 7 }, fired = 1 },
                new { taps = new[] { 1, 3, 5, 7 }, fired = 2 },
                new { taps = new[] { 1, 16 }, fired = 0 },
                // The second capture comes 0.22 s after the first: the series starts over with it.
                new { taps = new[] { 1, 12, 14 }, fired = 1 },
            };
            foreach (var c in cases)
            {
                Clean();
                StartFresh();
                Manager();
                RectJoystick joystick = Joystick("Stick");
                int fired = 0;
                joystick.doubleTapHandler = j => fired++;
                string input = "";
                foreach (int frame in c.taps)
                    input += "frame " + frame + " touch 0 began 240 160\nframe " + (frame + 1) + " touch 0 ended 240 160\n";
                Play(input);
                NativePlayer.Step(c.taps[c.taps.Length - 1] + 4);
                Assert.AreEqual(c.fired, fired, string.Join(",", System.Array.ConvertAll(c.taps, t => t.ToString())));
            }
        }

        [Test]
        public void JoysticksWithoutAKnobOrWithABadDeadZoneDestroyThemselves()
        {
            Manager();
            GameObject noKnob = Make("NoKnob");
            noKnob.AddComponent<RectJoystick>();
            RectJoystick badZone = Joystick("BadZone");
            badZone.deadZone = new Vector2(1.0f, 0.0f);
            RectJoystick good = Joystick("Good");
            NativeLog.BeginCapture();
            NativePlayer.Step(2);
            NativeLog.EndCapture();
            Assert.AreEqual(2, NativeLog.ErrorCount());
            Assert.IsTrue(noKnob == null && badZone == null, "both destroyed");
            Assert.IsTrue(good != null);
            Assert.AreSame(good, VCAnalogJoystickBase.GetInstance("Good"));
            Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 stationary 240 160\n");
            NativePlayer.Step(3);
            Assert.IsTrue(good.IsTouching, "the other controls keep working");
        }

        RectButton Button(string name)
        {
            RectButton button = Make(name).AddComponent<RectButton>();
            button.controlName = name;
            return button;
        }

        [Test]
        public void AButtonPressesWhereAFingerLandsAndCountsItsHoldTime()
        {
            Manager();
            RectButton button = Button("Pedal");
            button.area = new Rect(400.0f, 200.0f, 200.0f, 200.0f);
            Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 stationary 240 160\nframe 3 touch 0 stationary 240 160\n" +
                 "frame 4 touch 0 moved 20 160\nframe 5 touch 0 stationary 20 160\n");
            NativePlayer.Step(2);
            Assert.IsTrue(button.pressed && button.justPressed, "pressed in the landing frame");
            Assert.AreEqual(0.0f, button.holdTime);
            Assert.AreEqual(0, button.heldEvents);
            NativePlayer.Step(2);
            Assert.IsFalse(button.justPressed);
            Assert.AreEqual(0.04f, button.holdTime, 1e-4f);
            Assert.AreEqual(2, button.heldEvents);
            NativePlayer.Step(1);
            Assert.IsFalse(button.pressed, "slid off");
            Assert.IsTrue(button.justReleased);
            Assert.AreEqual(0.0f, button.holdTime);
            Assert.AreEqual(1, button.releasedEvents);
        }

        [Test]
        public void ControlsOfOneNameAreToldApartAndDestroyedOnesGiveTheirNameBack()
        {
            Manager();
            RectButton first = Button("Pedal");
            RectButton second = Button("Pedal");
            RectButton third = Button("Pedal");
            NativeLog.BeginCapture();
            NativePlayer.Step(1);
            string console = NativeLog.EndCapture();
            Assert.AreEqual("Pedal", first.controlName);
            Assert.AreEqual("Pedal" + TouchControlTexts.NameSuffix, second.controlName);
            Assert.AreEqual("Pedal" + TouchControlTexts.NameSuffix + TouchControlTexts.NameSuffix, third.controlName);
            StringAssert.Contains(TouchControlTexts.Renamed + second.controlName, console);
            Assert.AreSame(third, VCButtonBase.GetInstance(third.controlName));
            Assert.IsNull(VCButtonBase.GetInstance("no such button"));

            Object.DestroyImmediate(first.gameObject);
            RectButton later = Button("Pedal");
            NativePlayer.Step(1);
            Assert.AreEqual("Pedal", later.controlName, "the destroyed button's entry is dropped");
            Assert.AreSame(later, VCButtonBase.GetInstance("Pedal"));
        }

        [Test]
        public void ToggleButtonsFlipOnEachNewFinger()
        {
            Manager();
            RectButton button = Button("Mode");
            button.toggle = true;
            Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 ended 240 160\nframe 4 touch 1 began 240 160\nframe 5 touch 1 ended 240 160\n" +
                 "frame 7 touch 2 began 240 160\nframe 7 touch 3 began 100 100\n");
            NativePlayer.Step(3);
            Assert.IsTrue(button.pressed, "one tap presses and lifting keeps it");
            NativePlayer.Step(3);
            Assert.IsFalse(button.pressed, "the next tap releases");
            NativePlayer.Step(3);
            Assert.IsFalse(button.pressed, "two fingers in one frame flip it twice");
        }

        [Test]
        public void ForcedAndExternallyDrivenButtons()
        {
            Manager();
            RectButton button = Button("Throttle");
            NativePlayer.Step(1);
            button.ForceRelease();
            Assert.AreEqual(0, button.releasedEvents, "releasing a released button fires nothing");
            button.SetForced(true);
            Assert.IsTrue(button.pressed);
            NativePlayer.Step(2);
            Assert.IsTrue(button.pressed, "forced against no finger");
            button.SetForced(false);
            Assert.IsFalse(button.pressed);

            button.externallyDriven = true;
            Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 stationary 240 160\n");
            NativePlayer.Step(3);
            Assert.IsFalse(button.pressed, "touches are ignored");
            button.SetForced(true);
            NativePlayer.Step(2);
            Assert.AreEqual(0.04f, button.holdTime, 1e-4f, "the hold time follows the state");
        }

        [Test]
        public void TwoStateButtonsAreTouchedOnTheirCollidersProjectedBounds()
        {
            Manager();
            Camera camera = Make("Camera").AddComponent<Camera>();
            GameObject box = Make("Box");
            box.AddComponent<BoxCollider>();
            box.transform.position = new Vector3(0.0f, 0.0f, 10.0f);
            TouchControlVariantE button = Make("Button").AddComponent<TouchControlVariantE>();
            button.upObject = box;
            GameObject bare = Make("Bare");
            TouchControlVariantE withoutCollider = bare.AddComponent<TouchControlVariantE>();
            withoutCollider.upObject = bare;
            // Where the camera shows the box's centre, in view points.
            Vector3 centre = camera.WorldToScreenPoint(box.transform.position);
            string on = (centre.x / 2) + " " + (320 - centre.y / 2);
            Play("frame 1 touch 0 began 470 300\nframe 2 touch 0 ended 470 300\nframe 4 touch 1 began " + on + "\n" +
                 "frame 5 touch 1 stationary " + on + "\n");
            NativeLog.BeginCapture();
            NativePlayer.Step(3);
            NativeLog.EndCapture();
            Assert.IsTrue(bare == null, "a button without a collider destroys itself");
            Assert.AreEqual(1, NativeLog.ErrorCount());
            Assert.AreEqual(TouchControlTexts.NoCollider, NativeLog.Error(0));
            Assert.IsFalse(button.pressed, "a finger beside the box");
            NativePlayer.Step(2);
            Assert.IsTrue(button.pressed, "a finger on the box's projection");
        }

        [Test]
        public void APadFollowsItsJoysticksDirectionsAndDrivesItsButtons()
        {
            var cases = new[]
            {
                new { dx = 30.0f, dy = 30.0f, vertical = true, dead = 0.0f, expected = DirectionPadBase.Up | DirectionPadBase.Right },
                new { dx = 5.0f, dy = 5.0f, vertical = true, dead = 0.2f, expected = 0 },
                new { dx = 0.0f, dy = 40.0f, vertical = false, dead = 0.0f, expected = 0 },
                new { dx = -40.0f, dy = -20.0f, vertical = true, dead = 0.0f, expected = DirectionPadBase.Left | DirectionPadBase.Down },
            };
            foreach (var c in cases)
            {
                Clean();
                StartFresh();
                TouchControlVariantF pad = Make("Pad").AddComponent<TouchControlVariantF>();
                pad.useVertical = c.vertical;
                pad.upObject = Make("Up");
                RectButton up = pad.upObject.AddComponent<RectButton>();
                float dead = c.dead;
                NativeLog.BeginCapture();
                RectJoystick joystick = Drag(c.dx, c.dy, j => { j.deadZone = new Vector2(dead, dead); pad.joystick = j; });
                NativeLog.EndCapture();
                string label = c.dx + ", " + c.dy;
                Assert.AreEqual(c.expected, pad.directions, label);
                Assert.AreEqual(c.expected == 0, pad.IsPressed(0), label);
                Assert.IsTrue(up.externallyDriven, "the pad drives its buttons");
                Assert.AreEqual((c.expected & DirectionPadBase.Up) != 0, up.pressed, label);
                Assert.IsTrue(joystick.IsTouching);
            }
            Assert.AreEqual(DirectionPadBase.Right, DirectionPadBase.Opposite(DirectionPadBase.Left));
            Assert.AreEqual(DirectionPadBase.Down, DirectionPadBase.Opposite(DirectionPadBase.Up));
            Assert.AreEqual(0, DirectionPadBase.Opposite(3));
        }

        [Test]
        public void APadWithoutAJoystickHoldsWhatItsButtonsHold()
        {
            Manager();
            TouchControlVariantF pad = Make("Pad").AddComponent<TouchControlVariantF>();
            pad.leftObject = Make("Left");
            pad.rightObject = Make("Right");
            pad.leftObject.AddComponent<RectButton>().area = new Rect(0.0f, 0.0f, 480.0f, 640.0f);
            pad.rightObject.AddComponent<RectButton>().area = new Rect(480.0f, 0.0f, 480.0f, 640.0f);
            Play("frame 1 touch 0 began 100 160\nframe 1 touch 1 began 400 160\nframe 2 touch 0 stationary 100 160\n" +
                 "frame 2 touch 1 stationary 400 160\n");
            NativePlayer.Step(3);
            Assert.AreEqual(DirectionPadBase.Left | DirectionPadBase.Right, pad.directions);
        }
    }
}
