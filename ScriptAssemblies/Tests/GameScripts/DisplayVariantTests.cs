using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // A class of another sprite system, as the display checks look for it.
    public class ForeignSpriteWidget
    {
        public static int ManagedSpriteClient;
    }

    // The joystick and button variants drawn in the world, in the real player loop (0.02 s a
    // frame) fed by scripted input files. The host's view is 480 x 320 points over a 960 x 640
    // screen (y down in points); the controls' orthographic camera at z -10 shows 100 pixels a unit
    // with the screen's centre at the world's origin.
    [TestFixture]
    public class DisplayVariantTests : FreshGame
    {
        const int kLayer = 8;

        [TearDown]
        public void NoManager()
        {
            TouchController.ClearInstance();
            NativeScreen.Reset();
            NativeCameras.SetWindowSize(-1, -1);
        }

        // A 1024 x 768 screen and window, as GUI textures measure themselves against.
        static void Screen1024By768()
        {
            NativeScreen.SetSize(1024, 768);
            NativeCameras.SetWindowSize(1024, 768);
        }

        // The scripted view point of a screen pixel: the input's view is 480 x 320 points over
        // 960 x 640 touch pixels, y down in points.
        static string At(float x, float y)
        {
            return (x / 2) + " " + (320 - y / 2);
        }

        // A GUI texture of no scale at the normalised screen point, its inset giving its pixels.
        GameObject Textured(string name, Vector3 position, Rect inset)
        {
            GameObject o = Make(name);
            o.transform.position = position;
            o.transform.localScale = Vector3.zero;
            o.AddComponent<GUITexture>().pixelInset = inset;
            return o;
        }

        void ControlsScene()
        {
            Make("Touches").AddComponent<TouchController>();
            GameObject o = Make("Controls Camera");
            o.transform.position = new Vector3(0.0f, 0.0f, -10.0f);
            Camera camera = o.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 3.2f;
            camera.cullingMask = 1 << kLayer;
        }

        GameObject OnLayer(string name, GameObject parent, Vector3 localPosition)
        {
            GameObject o = Make(name);
            o.layer = kLayer;
            if (parent != null)
                o.transform.parent = parent.transform;
            o.transform.localPosition = localPosition;
            return o;
        }

        static void Play(string input)
        {
            Assert.AreEqual("", NativeInput.Play(input));
        }

        // A stick whose base is scaled to pixels (0.01 a unit) at `position`, its knob (with a box
        // 60 pixels wide) half a unit nearer the camera.
        T Stick<T>(Vector3 position, System.Action<GameObject> dressKnob) where T : VCAnalogJoystickBase
        {
            GameObject stickBase = OnLayer("StickBase", null, position);
            stickBase.transform.localScale = new Vector3(0.01f, 0.01f, 0.01f);
            GameObject knob = OnLayer("StickKnob", stickBase, new Vector3(0.0f, 0.0f, -50.0f));
            knob.AddComponent<BoxCollider>().size = new Vector3(60.0f, 60.0f, 1.0f);
            if (dressKnob != null)
                dressKnob(knob);
            T stick = stickBase.AddComponent<T>();
            stick.movingPart = knob;
            stick.controlName = "Stick";
            return stick;
        }

        [Test]
        public void TheDisplayChecksPassOurPlaceholderAndToolkitAndStopAForeignClass()
        {
            GameObject kept = Make("Kept");
            Assert.IsTrue(ColliderTouchBase.CheckSpriteSystem(kept));
            Assert.IsTrue(ColliderTouchBase.CheckWidgetToolkit(kept));
            GameObject refused = Make("Refused");
            NativeLog.BeginCapture();
            Assert.IsFalse(DisplayChecks.Check(refused, typeof(ForeignSpriteWidget), DisplayChecks.SpriteSystemMember, "foreign"));
            NativePlayer.Step(1);
            NativeLog.EndCapture();
            Assert.AreEqual("foreign", NativeLog.Error(0));
            Assert.IsTrue(refused == null, "the control's object goes");
            Assert.IsTrue(kept != null);
        }

        // A toolkit stick at (2, 1, 2) whose touch zone is the screen's lower left quarter.
        TouchControlVariantG ZoneStick()
        {
            TouchControlVariantG stick = Stick<TouchControlVariantG>(new Vector3(2.0f, 1.0f, 2.0f), null);
            stick.useTouchZone = true;
            stick.touchZoneMax = new Vector2(0.5f, 0.5f);
            return stick;
        }

        [Test]
        public void AToolkitStickMovesBaseAndKnobUnderANewTouchInItsZoneKeepingTheirDepths()
        {
            ControlsScene();
            TouchControlVariantG stick = ZoneStick();
            // View point (100, 250) is pixel (200, 140), inside the lower left quarter; then 25
            // pixels right.
            Play("frame 2 touch 0 began 100 250\nframe 3 touch 0 moved 112.5 250\nframe 4 touch 0 stationary 112.5 250\n");
            NativePlayer.Step(3);
            Assert.IsTrue(stick.IsTouching);
            Assert.IsNull(stick.knobWidget, "a knob without widgets still runs");
            Transform stickBase = stick.transform, knob = stick.movingPart.transform;
            // Where the camera puts that pixel.
            Vector3 landed = stick.camera.ScreenToWorldPoint(new Vector3(200.0f, 140.0f, 0.0f));
            Assert.AreEqual(landed.x, stickBase.position.x, 1e-4f);
            Assert.AreEqual(landed.y, stickBase.position.y, 1e-4f);
            Assert.AreEqual(landed.x, knob.position.x, 1e-4f);
            Assert.AreEqual(2.0f, stickBase.position.z, 1e-4f, "the base keeps its depth");
            Assert.AreEqual(1.5f, knob.position.z, 1e-4f, "the knob keeps its depth");
            NativePlayer.Step(2);
            Assert.AreEqual(0.5f, stick.AxisX, 1e-4f, "the drag starts where the finger landed");
            Assert.AreEqual(landed.x + 0.25f, knob.position.x, 1e-4f, "25 pixel units right");
            Assert.AreEqual(landed.y, knob.position.y, 1e-4f);
            Assert.AreEqual(1.5f, knob.position.z, 1e-4f);
            Assert.AreEqual(landed.x, stickBase.position.x, 1e-4f, "the base stays");

            // Outside the zone and off the knob nothing is captured.
            Clean();
            StartFresh();
            ControlsScene();
            TouchControlVariantG outside = ZoneStick();
            Play("frame 2 touch 0 began 400 250\nframe 3 touch 0 stationary 400 250\n");
            NativePlayer.Step(3);
            Assert.IsFalse(outside.IsTouching);
            Assert.AreEqual(2.0f, outside.transform.position.x, 1e-4f);
        }

        [Test]
        public void APlaceholderStickDragsItsKnobInPixelsAndNeedsItsPlaceholder()
        {
            ControlsScene();
            // The knob at the screen's centre, pixel (480, 320): view point (240, 160).
            TouchControlVariantA stick = Stick<TouchControlVariantA>(new Vector3(0.0f, 0.0f, 0.0f),
                                                                     knob => knob.AddComponent<PlaceholderSpriteWidget>());
            TouchControlVariantA bare = Stick<TouchControlVariantA>(new Vector3(-3.0f, 0.0f, 0.0f), null);
            bare.controlName = "Bare";
            NativeLog.BeginCapture();
            Play("frame 2 touch 0 began 240 160\nframe 3 touch 0 moved 255 145\nframe 4 touch 0 stationary 255 145\n");
            NativePlayer.Step(5);
            NativeLog.EndCapture();
            Assert.IsTrue(bare == null, "no placeholder on the knob: destroyed");
            Assert.AreEqual(DisplayVariantTexts.NoKnobDisplay, NativeLog.Error(0));
            Assert.IsNotNull(stick.knobDisplay);
            Assert.IsTrue(stick.IsTouching);
            // 30 pixels right and up: the knob's local position moves by (30, 30) pixel units.
            Assert.AreEqual(0.6f, stick.AxisX, 1e-4f);
            Assert.AreEqual(0.6f, stick.AxisY, 1e-4f);
            Vector3 local = stick.movingPart.transform.localPosition;
            Assert.AreEqual(new Vector3(30.0f, 30.0f, -50.0f), local);
        }

        [Test]
        public void StateViewsCopyTheirControlsAndDestroyObjectsWithout()
        {
            Make("Touches").AddComponent<TouchController>();
            GameObject stick = Make("Stick");
            RectJoystick joystick = stick.AddComponent<RectJoystick>();
            joystick.movingPart = Make("Knob");
            JoystickStateView stickView = stick.AddComponent<JoystickStateView>();
            GameObject pedal = Make("Pedal");
            pedal.AddComponent<RectButton>();
            ButtonStateView buttonView = pedal.AddComponent<ButtonStateView>();
            GameObject lonely = Make("Lonely");
            lonely.AddComponent<ButtonStateView>();
            GameObject alsoLonely = Make("AlsoLonely");
            alsoLonely.AddComponent<DirectionPadStateView>();
            // Lands at the centre, 25 pixels right a frame later, held.
            Play("frame 1 touch 0 began 240 160\nframe 2 touch 0 moved 252.5 160\nframe 3 touch 0 stationary 252.5 160\n" +
                 "frame 4 touch 0 stationary 252.5 160\n");
            NativeLog.BeginCapture();
            NativePlayer.Step(5);
            NativeLog.EndCapture();
            Assert.IsTrue(lonely == null && alsoLonely == null, "views without their controls go");
            Assert.AreEqual(2, NativeLog.ErrorCount());
            Assert.AreEqual(0.5f, stickView.axisX, 1e-4f);
            Assert.AreEqual(0.5f, stickView.rawAxisX, 1e-4f);
            Assert.AreEqual(1, stickView.tapCount);
            Assert.IsTrue(buttonView.pressed);
            Assert.IsFalse(buttonView.forced);
            Assert.Greater(buttonView.holdTime, 0.0f);
        }

        // The demo's target with its particle system, on an inactive object: the demo sets the
        // emission rate all the same, and the system is not stepped (this host steps the player
        // loop without a graphics device, where a stepped particle system is not wanted).
        ParticleSystem ParkedParticles()
        {
            GameObject target = Make("Target");
            target.SetActive(false);
            return target.AddComponent<ParticleSystem>();
        }

        [Test]
        public void TheDemoFeedsParticlesByTheButtonsHold()
        {
            Make("Touches").AddComponent<TouchController>();
            ParticleSystem particles = ParkedParticles();
            GameObject target = particles.gameObject;
            TouchControlDemo demo = Make("Demo").AddComponent<TouchControlDemo>();
            demo.target = target;
            RectButton button = Make("DemoButton").AddComponent<RectButton>();
            button.controlName = TouchControlDemo.ButtonName;
            button.area = new Rect(0.0f, 0.0f, 400.0f, 10000.0f);
            RectJoystick joystick = Make("DemoStick").AddComponent<RectJoystick>();
            joystick.movingPart = Make("DemoKnob");
            joystick.controlName = TouchControlDemo.JoystickName;
            joystick.area = new Rect(500.0f, 0.0f, 460.0f, 10000.0f);
            // The button held by a finger on the screen's left from frame 1.
            Play("frame 1 touch 0 began 100 160\n");
            NativeLog.BeginCapture();
            NativePlayer.Step(3);
            string console = NativeLog.EndCapture();
            StringAssert.Contains(StateViewTexts.DemoPressed, console);
            for (int i = 0; i < 200 && button.holdTime < 2.0f - 1e-4f; ++i)
                NativePlayer.Step(1);
            // Its GUI lines while the finger holds the button: the stick at rest, the button
            // pressed, no line for the pad it does not find.
            CollectionAssert.AreEqual(new[] { StateViewTexts.DemoJoystick + "0.00, 0.00", StateViewTexts.DemoButtonPressed }, demo.LabelTexts());
            // The hold stops growing; the demo reads 2 s.
            button.enabled = false;
            NativePlayer.Step(1);
            Assert.AreEqual(2.0f, button.holdTime, 1e-3f);
            Assert.AreEqual(100.0f, particles.emissionRate, 0.05f, "2 s held");

        }

        [Test]
        public void ADoubleTapOnTheDemoStickFeeds150Particles()
        {
            // Two taps on the joystick 0.04 s apart: 150, the button held or not.
            Make("Touches").AddComponent<TouchController>();
            ParticleSystem particles = ParkedParticles();
            GameObject target = particles.gameObject;
            RectJoystick joystick;
            Make("Demo").AddComponent<TouchControlDemo>().target = target;
            Make("DemoButton").AddComponent<RectButton>().controlName = TouchControlDemo.ButtonName;
            joystick = Make("DemoStick").AddComponent<RectJoystick>();
            joystick.movingPart = Make("DemoKnob");
            joystick.controlName = TouchControlDemo.JoystickName;
            Play("frame 1 touch 0 began 300 160\nframe 2 touch 0 ended 300 160\nframe 3 touch 0 began 300 160\nframe 4 touch 0 ended 300 160\n");
            NativePlayer.Step(5);
            Assert.AreEqual(150.0f, particles.emissionRate, "a double tap");
        }

        [Test]
        public void Level01sStickAndButtonsAreDrawnByTheToolkit()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            NativePlayer.Step(3);
            RideControls controls = GameObject.Find(LevelObjectNames.Rider).GetComponent<RideControls>();
            TouchControlVariantG stick = controls.stick as TouchControlVariantG;
            Assert.IsNotNull(stick, "the ride's stick is a toolkit stick");
            Assert.IsNotNull(stick.knobWidget as UIAtlasSprite, "its knob a sprite");
            Assert.IsNotNull(stick.collider, "touched on its knob's box");
            Assert.AreEqual(50.0f, stick.dragRadius);
            foreach (VCButtonBase button in new[] { controls.pedalButton, controls.throttleButton, controls.restartButton, controls.modeButton,
                                                    controls.pauseButton, controls.menuButton })
            {
                TouchControlVariantH drawn = button as TouchControlVariantH;
                Assert.IsNotNull(drawn, button.name + " is drawn by the toolkit");
                Assert.IsNotNull(drawn.upVisual as UIAtlasSprite, button.name);
                Assert.IsNotNull(drawn.downVisual as UIAtlasSprite, button.name);
                Assert.IsTrue(drawn.upVisual.enabled && !drawn.downVisual.enabled, button.name + " shows up");
            }
        }

        [Test]
        public void ButtonVariantsSwapTheirLooksAsTheyDraw()
        {
            // Each row: the variant, whether its looks are toolkit sprites (else placeholders) and
            // whether pressing swaps them.
            var cases = new[]
            {
                new { type = typeof(TouchControlVariantH), sprites = true, swaps = true },
                new { type = typeof(TouchControlVariantI), sprites = true, swaps = true },
                new { type = typeof(TouchControlVariantB), sprites = false, swaps = false },
            };
            foreach (var c in cases)
            {
                Clean();
                StartFresh();
                ControlsScene();
                GameObject up = OnLayer("Up", null, Vector3.zero);
                up.AddComponent<BoxCollider>();
                GameObject down = OnLayer("Down", null, Vector3.zero);
                Behaviour upLook = c.sprites ? (Behaviour)up.AddComponent<UIAtlasSprite>() : up.AddComponent<PlaceholderSpriteWidget>();
                Behaviour downLook = c.sprites ? (Behaviour)down.AddComponent<UIAtlasSprite>() : down.AddComponent<PlaceholderSpriteWidget>();
                TouchControlVariantE button = (TouchControlVariantE)Make("Button").AddComponent(c.type);
                button.upObject = up;
                button.downObject = down;
                string what = c.type.Name;
                // Where the camera shows the up box's centre, in view points.
                Vector3 centre = TouchControlUtil.FindCameraForLayer(up).WorldToScreenPoint(up.transform.position);
                string on = (centre.x / 2) + " " + (320 - centre.y / 2);
                Play("frame 2 touch 0 began " + on + "\nframe 3 touch 0 stationary " + on + "\nframe 4 touch 0 ended " + on + "\n");
                NativePlayer.Step(3);
                Assert.IsTrue(button.pressed, what);
                Assert.AreSame(upLook, button.upVisual, what);
                Assert.AreSame(downLook, button.downVisual, what);
                Assert.AreEqual(!c.swaps, upLook.enabled, what + ": the up look while pressed");
                Assert.AreEqual(true, downLook.enabled, what + ": the down look while pressed");
                NativePlayer.Step(2);
                Assert.IsFalse(button.pressed, what);
                Assert.IsTrue(upLook.enabled, what + ": the up look once released");
                Assert.AreEqual(!c.swaps, downLook.enabled, what + ": the down look once released");
            }
        }

        [Test]
        public void AGUITextureStickMovesItsKnobInScreenUnits()
        {
            Screen1024By768();
            Make("Touches").AddComponent<TouchController>();
            GameObject stickBase = Textured("PadBase", new Vector3(0.25f, 0.25f, 0.0f), new Rect(-64, -64, 128, 128));
            GameObject knob = Textured("PadKnob", new Vector3(0.25f, 0.25f, 1.0f), new Rect(-30, -30, 60, 60));
            TouchControlVariantC stick = stickBase.AddComponent<TouchControlVariantC>();
            stick.movingPart = knob;
            // The knob's centre is pixel (256, 192); the finger lands there and goes 50 pixels right.
            Play("frame 2 touch 0 began " + At(256, 192) + "\nframe 3 touch 0 moved " + At(306, 192) +
                 "\nframe 4 touch 0 stationary " + At(306, 192) + "\nframe 5 touch 0 ended " + At(306, 192) + "\n");
            NativePlayer.Step(3);
            Assert.AreSame(knob.guiTexture, stick.knobTexture);
            Assert.AreEqual(new Vector2(256, 192), stick.origin);
            Assert.IsTrue(stick.IsTouching, "touched on the knob's texture");
            NativePlayer.Step(2);
            Assert.AreEqual(50.0f, stick.dragRadius);
            Assert.AreEqual(1.0f, stick.AxisX, 1e-5f);
            Assert.AreEqual(0.0f, stick.AxisY, 1e-5f);
            Vector3 moved = knob.transform.position;
            Assert.AreEqual(0.25f + 50.0f / 1024.0f, moved.x, 1e-6f, "50/1024 of the screen's width");
            Assert.AreEqual(0.25f, moved.y, 1e-6f);
            Assert.AreEqual(1.0f, moved.z, "the knob keeps its depth");
            Assert.IsTrue(knob.guiTexture.enabled && stickBase.guiTexture.enabled, "both shown");
            NativePlayer.Step(2);
            Assert.IsFalse(stick.IsTouching);
            Assert.AreEqual(new Vector3(0.25f, 0.25f, 1.0f), knob.transform.position, "back at rest");
        }

        [Test]
        public void AGUITextureButtonWithoutColliderIsPressedOnItsScaledTexture()
        {
            // The texture covers pixels 462..562 across and 359..409 up.
            var cases = new[]
            {
                new { x = 512f, y = 384f, scale = new Vector2(1, 1), pressed = true, what = "the centre" },
                new { x = 463f, y = 360f, scale = new Vector2(1, 1), pressed = true, what = "just inside the lower left" },
                new { x = 600f, y = 384f, scale = new Vector2(1, 1), pressed = false, what = "38 pixels beyond the right" },
                new { x = 600f, y = 384f, scale = new Vector2(2, 1), pressed = true, what = "38 pixels beyond, scaled" },
                new { x = 414f, y = 384f, scale = new Vector2(2, 1), pressed = true, what = "48 pixels before the left, scaled" },
                new { x = 614f, y = 384f, scale = new Vector2(2, 1), pressed = false, what = "52 pixels beyond, scaled" },
                new { x = 512f, y = 420f, scale = new Vector2(2, 1), pressed = false, what = "above: the height is not scaled" },
            };
            foreach (var c in cases)
            {
                Clean();
                StartFresh();
                Screen1024By768();
                Make("Touches").AddComponent<TouchController>();
                GameObject up = Textured("Up", new Vector3(0.5f, 0.5f, 0.0f), new Rect(-50, -25, 100, 50));
                GameObject down = Textured("Down", new Vector3(0.5f, 0.5f, 0.0f), new Rect(-50, -25, 100, 50));
                TouchControlVariantD button = Make("Button").AddComponent<TouchControlVariantD>();
                button.upObject = up;
                button.downObject = down;
                button.hitScale = c.scale;
                Play("frame 2 touch 0 began " + At(c.x, c.y) + "\nframe 3 touch 0 stationary " + At(c.x, c.y) + "\n");
                NativePlayer.Step(3);
                Assert.AreSame(up.guiTexture, button.hitTexture, c.what);
                Assert.AreEqual(c.pressed, button.pressed, c.what);
                Assert.AreEqual(c.pressed, down.guiTexture.enabled, c.what + ": the down look");
                Assert.AreEqual(!c.pressed, up.guiTexture.enabled, c.what + ": the up look");
            }

            // Neither a collider nor a texture to be touched on: the button goes.
            Clean();
            StartFresh();
            Make("Touches").AddComponent<TouchController>();
            TouchControlVariantD bare = Make("Bare").AddComponent<TouchControlVariantD>();
            NativeLog.BeginCapture();
            NativePlayer.Step(2);
            NativeLog.EndCapture();
            Assert.IsTrue(bare == null);
            Assert.AreEqual(DisplayVariantTexts.NoHitTexture, NativeLog.Error(0));
        }
    }
}
