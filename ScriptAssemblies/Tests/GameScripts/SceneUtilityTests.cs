using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The UI art selector on the game's start scene and its resources.
    [TestFixture]
    public class UiArtSelectionTests : FreshRun
    {
        [TearDown]
        public void MachineGenerationAgain()
        {
            NativeApplication.OverrideDeviceGeneration(-1);
        }

        // The start scene loaded on a device of that generation: its selector.
        UiAtlasSelector StartSceneOn(int generation)
        {
            StartAgain();
            NativeApplication.OverrideDeviceGeneration(generation);
            LoadLevel(MenuNames.MainMenuScene);
            Assert.IsNotNull(UiAtlasSelector.instance, "generation " + generation);
            return UiAtlasSelector.instance;
        }

        [Test]
        public void TheOlderDevicesGetTheSmallPairAndTheOthersTheStandardOne()
        {
            // generation, the atlas and font installed
            object[][] cases = {
                new object[] { 9, "Small HUD Atlas", "Small HUD Font" },
                new object[] { 8, "Small HUD Atlas", "Small HUD Font" },
                new object[] { 14, "Small HUD Atlas", "Small HUD Font" },
                new object[] { 10, "Standard HUD Atlas", "Standard HUD Font" },
                new object[] { 10001, "Standard HUD Atlas", "Standard HUD Font" },
            };
            foreach (object[] c in cases)
            {
                UiAtlasSelector selector = StartSceneOn((int)c[0]);
                string what = "generation " + c[0];
                Assert.IsNotNull(selector.loadedAtlas, what);
                Assert.IsNotNull(selector.loadedFont, what);
                Assert.AreEqual(c[1], selector.loadedAtlas.name, what);
                Assert.AreEqual(c[2], selector.loadedFont.name, what);
                Assert.AreSame(selector.loadedAtlas, selector.referenceAtlas.GetReplacement(), what);
                Assert.AreSame(selector.loadedFont, selector.referenceFont.replacement, what);
                // The scene's widgets drawing through the reference find the loaded atlas's sprites.
                Assert.IsNotNull(selector.referenceAtlas.FindSprite("Bar Fill"), what);
            }
        }

        [Test]
        public void TheSelectorOutlivesTheStartSceneAndKeepsNoneOfItsObjects()
        {
            UiAtlasSelector selector = StartSceneOn(9);
            Assert.IsNotNull(GameObject.Find("PlayButton"));
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            Assert.IsTrue(selector != null, "the selector lives on");
            Assert.IsNull(GameObject.Find("PlayButton"), "the menu's objects went with the menu");
            Assert.AreEqual("Small HUD Atlas", selector.referenceAtlas.GetReplacement().name);
        }

        [Test]
        public void AnotherStartSceneLeavesOneSelector()
        {
            UiAtlasSelector first = StartSceneOn(10);
            LoadLevel(MenuNames.MainMenuScene);
            Object[] selectors = Object.FindObjectsOfType(typeof(UiAtlasSelector));
            Assert.AreEqual(1, selectors.Length);
            Assert.AreSame(first, selectors[0]);
            Assert.AreSame(first, UiAtlasSelector.instance);
        }

        // A selector of the test's own over the start scene's reference atlas and font.
        UiAtlasSelector OwnSelector(string atlasName, string fontName, bool skipInEditor)
        {
            UiAtlasSelector scene = StartSceneOn(10);
            UISpriteAtlas reference = scene.referenceAtlas;
            UIBitmapFont font = scene.referenceFont;
            reference.SetReplacement(null);
            font.SetReplacement(null);
            GameObject holder = Make("Selector");
            holder.SetActive(false);
            UiAtlasSelector selector = holder.AddComponent<UiAtlasSelector>();
            selector.referenceAtlas = reference;
            selector.referenceFont = font;
            selector.smallDeviceAtlasName = selector.otherDeviceAtlasName = atlasName;
            selector.smallDeviceFontName = selector.otherDeviceFontName = fontName;
            selector.skipInEditor = skipInEditor;
            return selector;
        }

        [Test]
        public void InTheEditorTheSelectorCanSkipAndElsewhereItCannot()
        {
            UiAtlasSelector selector = OwnSelector("HUD Atlas", "HUD Font", true);
            selector.InstallArt(true);
            Assert.IsNull(selector.loadedAtlas);
            Assert.IsNull(selector.referenceAtlas.GetReplacement());
            Assert.IsNull(selector.referenceFont.replacement);
            selector.InstallArt(false);
            Assert.AreEqual("Standard HUD Atlas", selector.referenceAtlas.GetReplacement().name);
            selector.skipInEditor = false;
            selector.referenceAtlas.SetReplacement(null);
            selector.InstallArt(true);
            Assert.AreEqual("Standard HUD Atlas", selector.referenceAtlas.GetReplacement().name, "not told to skip");
        }

        [Test]
        public void ArtMissingFromTheResourcesLeavesTheReferencesDrawing()
        {
            UiAtlasSelector selector = OwnSelector("No Such Atlas", "No Such Font", false);
            selector.InstallArt(false);
            Assert.IsNull(selector.loadedAtlas);
            Assert.IsNull(selector.loadedFont);
            Assert.IsNull(selector.referenceAtlas.GetReplacement());
            Assert.IsNull(selector.referenceFont.replacement);
            Assert.IsNotNull(selector.referenceAtlas.FindSprite("Bar Fill"), "the reference's own sprites");
            // A font resource asked for as an atlas is not an atlas.
            selector.otherDeviceAtlasName = "HUD Font";
            selector.InstallArt(false);
            Assert.IsNull(selector.loadedAtlas);
            Assert.IsNull(selector.referenceAtlas.GetReplacement());
        }
    }

    // The menu's picture switchers on objects of the tests' own, 1/60 s frames.
    [TestFixture]
    public class MenuPictureTests : FreshRun
    {
        static Texture2D Picture(string name)
        {
            Texture2D picture = new Texture2D(2, 2);
            picture.name = name;
            return picture;
        }

        [Test]
        public void ThePictureOfTheFurthestUnlockedWorldShows()
        {
            // the worlds whose unlock flag holds 1 (a 2 for world 3 in the last row), the picture shown
            object[][] cases = {
                new object[] { new int[0], "p1" },
                new object[] { new[] { 2 }, "p2" },
                new object[] { new[] { 2, 3 }, "p3" },
                new object[] { new[] { 2, 4 }, "p4" },
                new object[] { new[] { 3 }, "p3" },
                new object[] { new[] { 2, -3 }, "p2" },
            };
            foreach (object[] c in cases)
            {
                StartAgain();
                foreach (int world in (int[])c[0])
                    PlayerPrefs.SetInt(WorldSelectMenu.UnlockKey(System.Math.Abs(world)), world > 0 ? 1 : 2);
                GameObject holder = Make("Picture");
                UITextureQuad quad = holder.AddComponent<UITextureQuad>();
                PrefsFlagActivator activator = holder.AddComponent<PrefsFlagActivator>();
                activator.picture1 = Picture("p1");
                activator.picture2 = Picture("p2");
                activator.picture3 = Picture("p3");
                activator.picture4 = Picture("p4");
                Frames(1);
                Assert.IsNotNull(quad.GetMainTexture(), string.Join(",", (int[])c[0]));
                Assert.AreEqual(c[1], quad.GetMainTexture().name, "worlds " + string.Join(",", (int[])c[0]));
            }
        }

        [Test]
        public void TheMainMenuShowsTheUnlockedWorldAndCrossFadesItsBackdropOnRequest()
        {
            PlayerPrefs.SetInt(WorldSelectMenu.UnlockKey(2), 1);
            LoadLevel(MenuNames.MainMenuScene);
            Frames(2);
            Assert.AreEqual("Backdrop2", NameOf(GameObject.Find("WorldPicture").GetComponent<UITextureQuad>()));
            UITextureQuad a = GameObject.Find(MenuWidgetBinder.LayerAName).GetComponent<UITextureQuad>();
            UITextureQuad b = GameObject.Find(MenuWidgetBinder.LayerBName).GetComponent<UITextureQuad>();
            Assert.AreEqual("Backdrop1", NameOf(a), "the stored first picture, unfaded");
            Assert.AreEqual(1f, a.GetAlpha());
            GameObject.Find("Backdrop").SendMessage("SetWanted", 3);
            Frames(40);
            Assert.AreEqual("Backdrop3", NameOf(b));
            Assert.AreEqual(0f, a.GetAlpha(), 1e-4f);
            Assert.AreEqual(3, SaveData.instance.menuPage);
        }

        [Test]
        public void TheMainMenusPageClosersWatchTheirOwnButtonsAndFindTheirSounds()
        {
            LoadLevel(MenuNames.MainMenuScene);
            Frames(2);
            // button, closer, its sound
            object[][] cases = {
                new object[] { "CloseButton1", typeof(MenuPanelButton1), "CloseSound1" },
                new object[] { "CloseButton3", typeof(MenuPanelButton3), "CloseSound2" },
                new object[] { "CloseButton5", typeof(MenuPanelButton5), "CloseSound2" },
            };
            foreach (object[] c in cases)
            {
                GameObject button = GameObject.Find((string)c[0]);
                MenuPanelCloser closer = (MenuPanelCloser)button.GetComponent((System.Type)c[1]);
                Assert.IsNotNull(closer, (string)c[0]);
                Assert.AreSame(button.GetComponent<VCButtonBase>(), closer.watchedButton, (string)c[0]);
                Assert.IsNotNull(closer.menu, (string)c[0]);
                Assert.IsNotNull(closer.closeSound, (string)c[0]);
                Assert.AreEqual(c[2], closer.closeSound.name, (string)c[0]);
                Assert.IsNotNull(closer.closeSound.audioClip, (string)c[0]);
            }
            Assert.AreEqual(1.5f, GameObject.Find("CloseSound2").GetComponent<UISoundTrigger>().pitch, "told apart by pitch");
        }

        MenuWidgetBinder MakeBackdrop(int storedIndex, out UITextureQuad a, out UITextureQuad b)
        {
            SaveData store = MakeStore();
            store.menuPage = storedIndex;
            GameObject layerA = Make(MenuWidgetBinder.LayerAName);
            GameObject layerB = Make(MenuWidgetBinder.LayerBName);
            a = layerA.AddComponent<UITextureQuad>();
            b = layerB.AddComponent<UITextureQuad>();
            MenuWidgetBinder binder = Make("Backdrop").AddComponent<MenuWidgetBinder>();
            binder.picture1 = Picture("p1");
            binder.picture2 = Picture("p2");
            binder.picture3 = Picture("p3");
            binder.picture4 = Picture("p4");
            return binder;
        }

        static string NameOf(UITextureQuad quad)
        {
            return quad.GetMainTexture() != null ? quad.GetMainTexture().name : null;
        }

        [Test]
        public void AStoredThirdBackdropShowsOnLayerBAtOnce()
        {
            UITextureQuad a, b;
            MenuWidgetBinder binder = MakeBackdrop(3, out a, out b);
            Frames(1);
            Assert.AreEqual("p3", NameOf(b));
            Assert.IsNull(NameOf(a));
            Assert.AreEqual(0f, a.GetAlpha(), "layer A hidden in the first frame");
            Assert.AreEqual(2, binder.front);
            Assert.AreEqual(3, binder.shown);
            Assert.AreEqual(3, SaveData.instance.menuPage);
        }

        [Test]
        public void AStoredFirstBackdropFadesNothing()
        {
            UITextureQuad a, b;
            MenuWidgetBinder binder = MakeBackdrop(1, out a, out b);
            Frames(3);
            Assert.IsNull(NameOf(a));
            Assert.IsNull(NameOf(b));
            Assert.AreEqual(1f, a.GetAlpha());
            Assert.IsNull(a.GetComponent<AlphaTween>());
            Assert.AreEqual(1, binder.front);
        }

        [Test]
        public void TwoWishesInOneFrameShowTheLastAndLayerAFadesOverHalfASecond()
        {
            UITextureQuad a, b;
            MenuWidgetBinder binder = MakeBackdrop(1, out a, out b);
            Frames(1);
            binder.SetWanted(2);
            binder.SetWanted(4);
            Frames(1);
            Assert.AreEqual("p4", NameOf(b));
            Assert.AreEqual(4, binder.shown);
            Assert.AreEqual(4, SaveData.instance.menuPage);
            Assert.Greater(a.GetAlpha(), 0.5f, "fading, not hidden at once");
            Frames(15);
            Assert.AreEqual(0.5f, a.GetAlpha(), 0.1f, "half way after a quarter second");
            Frames(30);
            Assert.AreEqual(0f, a.GetAlpha(), 1e-4f);
            // Back to the first: it goes on layer A, which fades in over B.
            binder.SetWanted(1);
            Frames(1);
            Assert.AreEqual("p1", NameOf(a));
            Assert.AreEqual("p4", NameOf(b));
            Assert.AreEqual(1, binder.front);
            Frames(40);
            Assert.AreEqual(1f, a.GetAlpha(), 1e-4f);
            Assert.AreEqual(1, SaveData.instance.menuPage);
        }
    }

    // The level list's screen fitter and the static batching set-up on scenes of the tests' own.
    [TestFixture]
    public class ScreenFitTests : FreshRun
    {
        [TearDown]
        public void ScreenAndGenerationAgain()
        {
            NativeScreen.Reset();
            NativeCameras.SetWindowSize(-1, -1);
            NativeApplication.OverrideDeviceGeneration(-1);
        }

        GameObject At(string name, float x, float y)
        {
            GameObject made = Make(name);
            made.transform.position = new Vector3(x, y, 0f);
            return made;
        }

        // The level list's objects under an orthographic camera showing one unit a pixel (640
        // pixels high, centred on the origin); the first panel's box is `panelPixels` wide.
        ScreenFitter MakeList(float panelPixels)
        {
            // The cameras draw into a window of the screen's size.
            NativeCameras.SetWindowSize(960, 640);
            GameObject cameraObject = Make("UI Camera");
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = cameraObject.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 320f;
            GameObject panelA = At(MenuNames.PanelA, 100f, 50f);
            BoxCollider box = panelA.AddComponent<BoxCollider>();
            box.size = new Vector3(panelPixels, 300f, 1f);
            At(MenuNames.PanelB, 900f, 50f);
            foreach (string name in new[] { MenuNames.PanelA, MenuNames.PanelB })
                GameObject.Find(name).AddComponent<UIButtonGrow>();
            At(MenuNames.ListBuilder, -400f, 200f);
            At(MenuNames.LeftAnchor, -900f, 50f);
            At(MenuNames.CentreAnchor, 100f, 50f);
            At(MenuNames.RightAnchor, 900f, 50f);
            // The buttons' rest scales are taken first, as in the scene.
            Frames(1);
            GameObject holder = Make("Fitter");
            holder.SetActive(false);
            ScreenFitter fitter = holder.AddComponent<ScreenFitter>();
            fitter.uiCamera = camera;
            holder.SetActive(true);
            Frames(1);
            return fitter;
        }

        static void AssertScaled(float s, string what)
        {
            Vector3 flat = new Vector3(s, s, 1f), whole = new Vector3(s, s, s);
            foreach (string name in new[] { MenuNames.PanelA, MenuNames.PanelB })
            {
                GameObject panel = GameObject.Find(name);
                Assert.That(Vector3.Distance(flat, panel.transform.localScale), Is.LessThan(1e-4f), what + ": " + name);
                UIButtonGrow grow = panel.GetComponent<UIButtonGrow>();
                // Unscaled, the button keeps its authored hover amount.
                Vector3 hover = s == 1f ? new Vector3(1.1f, 1.1f, 1.1f) : whole;
                Assert.That(Vector3.Distance(hover, grow.hoverAmount), Is.LessThan(1e-4f), what + ": hover of " + name);
                Assert.That(Vector3.Distance(whole, grow.restValue), Is.LessThan(1e-4f), what + ": rest of " + name);
            }
            Assert.That(Vector3.Distance(whole, GameObject.Find(MenuNames.ListBuilder).transform.localScale), Is.LessThan(1e-4f), what);
            foreach (string name in new[] { MenuNames.LeftAnchor, MenuNames.CentreAnchor, MenuNames.RightAnchor })
                Assert.That(Vector3.Distance(flat, GameObject.Find(name).transform.localScale), Is.LessThan(1e-4f), what + ": " + name);
        }

        static void AssertPlaced(float screenWidth, float screenHeight, string what)
        {
            // 32% of the width, half the height: the camera shows 320 units each side of its
            // centre vertically and as many more horizontally as the screen is wider than high;
            // on the camera's plane.
            float halfWidth = 320f * screenWidth / screenHeight;
            Vector3 expected = new Vector3((0.32f * 2f - 1f) * halfWidth, 0f, -10f);
            foreach (string name in new[] { MenuNames.PanelA, MenuNames.CentreAnchor })
                Assert.That(Vector3.Distance(expected, GameObject.Find(name).transform.position), Is.LessThan(1e-3f),
                            what + ": " + name + " at " + GameObject.Find(name).transform.position);
        }

        [Test]
        public void APanelWiderThan62PercentShrinksAndANarrowerOneDoesNot()
        {
            // panel width in pixels on the 960-pixel screen, the scale (595.2 / width, or none)
            float[][] cases = { new[] { 700f, 0.8503f }, new[] { 800f, 0.744f }, new[] { 400f, 1f }, new[] { 0f, 1f } };
            foreach (float[] c in cases)
            {
                StartAgain();
                ScreenFitter fitter = MakeList(c[0]);
                string what = "a panel of " + c[0] + " pixels";
                Assert.AreEqual(c[0], fitter.panelScreenWidth, 1e-3f, what);
                Assert.AreEqual(595.2f, fitter.targetPanelWidth, 1e-3f, what);
                if (c[1] != 1f)
                    Assert.AreEqual(c[1], GameObject.Find(MenuNames.PanelA).transform.localScale.x, 1e-4f, what);
                AssertScaled(c[1], what);
                AssertPlaced(960f, 640f, what);
            }
        }

        [Test]
        public void TheLevelListsPanelSitsAt32PercentAndShrinksOnANarrowScreen()
        {
            NativeCameras.SetWindowSize(960, 640);
            LoadLevel(MenuNames.LevelListScene);
            Frames(2);
            ScreenFitter fitter = GameObject.Find("ScreenFitter").GetComponent<ScreenFitter>();
            // The panel's box is 360 layout pixels wide, one screen pixel each: under 62% of 960.
            Assert.AreEqual(360f, fitter.panelScreenWidth, 0.01f);
            foreach (string name in new[] { MenuNames.PanelA, MenuNames.CentreAnchor })
            {
                Vector3 onScreen = fitter.uiCamera.WorldToScreenPoint(GameObject.Find(name).transform.position);
                Assert.AreEqual(307.2f, onScreen.x, 0.01f, name);
                Assert.AreEqual(320f, onScreen.y, 0.01f, name);
            }
            Assert.AreEqual(Vector3.one, GameObject.Find(MenuNames.PanelA).transform.localScale);
            // 480 pixels wide: 0.62 x 480 = 297.6 of the 360 measured.
            NativeScreen.SetSize(480, 640);
            NativeCameras.SetWindowSize(480, 640);
            Frames(1);
            Assert.AreEqual(297.6f / 360f, GameObject.Find(MenuNames.PanelA).transform.localScale.x, 1e-4f);
            Assert.AreEqual(297.6f / 360f, GameObject.Find(MenuNames.ListBuilder).transform.localScale.z, 1e-4f);
        }

        [Test]
        public void ANewScreenWidthFitsAgainFromTheFirstMeasure()
        {
            MakeList(700f);
            Frames(2);
            AssertScaled(0.8503f, "unchanged width: the same fit");
            NativeScreen.SetSize(640, 960);
            NativeCameras.SetWindowSize(640, 960);
            Frames(1);
            // 0.62 x 640 = 396.8 of the 700 pixels measured at start.
            AssertScaled(396.8f / 700f, "portrait");
            AssertPlaced(640f, 960f, "portrait");
            NativeScreen.SetSize(960, 640);
            NativeCameras.SetWindowSize(960, 640);
            Frames(1);
            AssertScaled(0.8503f, "landscape again");
        }

        [Test]
        public void TheDetailRootGoesOnTheTwoOldestGenerationsOnly()
        {
            // generation, the detail root stays
            object[][] cases = { new object[] { 8, false }, new object[] { 9, false }, new object[] { 10, true }, new object[] { 11, true } };
            foreach (object[] c in cases)
            {
                StartAgain();
                NativeApplication.OverrideDeviceGeneration((int)c[0]);
                Make(StaticBatchSetup.SceneryRoot);
                Make(StaticBatchSetup.DetailRoot);
                Make("Batching").AddComponent<StaticBatchSetup>();
                Frames(2);
                Assert.AreEqual(c[1], GameObject.Find(StaticBatchSetup.DetailRoot) != null, "generation " + c[0]);
                Assert.IsNotNull(GameObject.Find(StaticBatchSetup.SceneryRoot), "generation " + c[0]);
            }
        }
    }

    // The small props' behaviours on objects of the tests' own, 1/60 s frames.
    [TestFixture]
    public class PropBehaviourTests : FreshRun
    {
        // The first frames of a fresh game are longer than the others.
        [SetUp]
        public void PastTheFirstFrames()
        {
            Frames(3);
        }

        [Test]
        public void TimedObjectsLastTheirLifetimeAndMoversMoveForwardUntilThen()
        {
            GameObject mover = Make("Mover");
            mover.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
            mover.SetActive(false);
            TimedMover moving = mover.AddComponent<TimedMover>();
            moving.speed = 3f;
            moving.lifetime = 1f;
            mover.SetActive(true);
            GameObject timed = Make("Timed");
            timed.AddComponent<TimedDestroy>().lifetime = 0.5f;
            Frames(20);
            // Facing +x: 3 units a second for a third of a second.
            Assert.That(Vector3.Distance(new Vector3(1f, 0f, 0f), mover.transform.position), Is.LessThan(1e-3f), mover.transform.position.ToString());
            Assert.IsTrue(timed != null);
            Frames(20);
            Assert.IsTrue(timed == null, "gone after half a second");
            Assert.That(Vector3.Distance(new Vector3(2f, 0f, 0f), mover.transform.position), Is.LessThan(1e-3f));
            Frames(25);
            Assert.IsTrue(mover == null, "gone after its second");
        }

        [Test]
        public void TheThrowersHeatStaysWithinItsBounds()
        {
            RandomPropThrower thrower = Make("Thrower").AddComponent<RandomPropThrower>();
            StateIndicator indicator = Make("Heat").AddComponent<StateIndicator>();
            GameObject flash = Make("Flash");
            flash.SetActive(false);
            thrower.heatIndicator = indicator;
            thrower.muzzleFlash = flash;
            thrower.heatThreshold = 1.5f;
            thrower.heatMaximum = 3f;
            thrower.heatPerShot = 2f;
            Frames(1);
            Assert.AreEqual(0f, thrower.heat, "never below 0");
            Assert.IsFalse(indicator.on);
            thrower.Fire();
            Assert.IsTrue(flash.activeSelf);
            Frames(1);
            Assert.IsTrue(indicator.on, "one shot over the threshold lights it");
            Assert.AreEqual(2f - 1f / 60f, thrower.heat, 1e-4f);
            Frames(5);
            Assert.IsFalse(flash.activeSelf, "the flash is out after 0.05 s");
            thrower.Fire();
            thrower.Fire();
            Frames(1);
            Assert.AreEqual(3f, thrower.heat, 1e-6f, "never above its maximum");
            // It cools by one a second: under the threshold after 1.5 s, at 0 after 3 s.
            Frames(100);
            Assert.IsFalse(indicator.on);
            Frames(90);
            Assert.AreEqual(0f, thrower.heat);
        }

        [Test]
        public void AShotLeavesTheMuzzleAlongItsRightAtTheLaunchSpeed()
        {
            GameObject muzzle = Make("Muzzle");
            muzzle.transform.position = new Vector3(1f, 2f, 3f);
            muzzle.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
            GameObject prefab = Make("Shot");
            prefab.AddComponent<Rigidbody>().useGravity = false;
            RandomPropThrower thrower = Make("Thrower").AddComponent<RandomPropThrower>();
            thrower.muzzle = muzzle.transform;
            thrower.projectilePrefab = prefab.rigidbody;
            thrower.launchSpeed = 10f;
            thrower.heatMaximum = 5f;
            thrower.heatPerShot = 1f;
            thrower.Fire();
            GameObject shot = GameObject.Find("Shot(Clone)");
            Assert.IsNotNull(shot);
            try
            {
                Assert.That(Vector3.Distance(muzzle.transform.position, shot.transform.position), Is.LessThan(1e-4f));
                // Turned a quarter about z, the muzzle's right is +y; a jitter of at most 0.25.
                Assert.That(Vector3.Distance(new Vector3(0f, 10f, 0f), shot.rigidbody.velocity), Is.LessThanOrEqualTo(0.2501f));
                Assert.That(shot.rigidbody.angularVelocity.magnitude, Is.LessThanOrEqualTo(10.001f));
            }
            finally
            {
                Object.DestroyImmediate(shot);
            }
        }

        [Test]
        public void RandomPitchesStayInTheirRange()
        {
            var pitches = new System.Collections.Generic.HashSet<float>();
            for (int i = 0; i < 20; ++i)
            {
                GameObject holder = Make("Pitch " + i);
                holder.SetActive(false);
                RandomPitch pitch = holder.AddComponent<RandomPitch>();
                pitch.source = holder.AddComponent<AudioSource>();
                pitch.pitchRange.minimum = 0.8f;
                pitch.pitchRange.maximum = 1.25f;
                holder.SetActive(true);
                Frames(1);
                Assert.That(pitch.source.pitch, Is.InRange(0.8f, 1.25f));
                pitches.Add(pitch.source.pitch);
            }
            Assert.Greater(pitches.Count, 10, "drawn at random");
        }

        [Test]
        public void TheSweepingCameraHeadsForTheOtherPointAndBack()
        {
            LookAtCamera sweep = Make("Sweep").AddComponent<LookAtCamera>();
            sweep.easeRate = 3f;
            Vector3 a = new Vector3(200f, 20f, 200f), b = new Vector3(100f, 20f, 100f);
            Frames(1);
            // Starting at B it heads for A at once: a twentieth of the way (1/60 s x 3).
            Vector3 first = b + (a - b) * 0.05f;
            Assert.That(Vector3.Distance(first, sweep.currentPoint), Is.LessThan(1e-3f), sweep.currentPoint.ToString());
            Assert.That(Vector3.Distance(first.normalized, sweep.transform.forward), Is.LessThan(1e-4f), "looking at it");
            int frames = 0;
            while (Vector3.Distance(sweep.currentPoint, a) >= 1f && frames < 200)
            {
                Frames(1);
                ++frames;
            }
            // 141.4 units shrink by 0.95 a frame: under 1 after 97 frames (0.95^96 x 141.4 = 1.03).
            Assert.AreEqual(96, frames);
            float near = Vector3.Distance(sweep.currentPoint, b);
            Frames(1);
            Assert.AreEqual(b, sweep.goalPoint);
            Assert.Less(Vector3.Distance(sweep.currentPoint, b), near, "on its way back");
        }

        [Test]
        public void LevelTwosCrateDriftsAndItsCharacterWandersOnItsField()
        {
            LoadLevel(SceneNames.LinkedB);
            Frames(3);
            GameObject crate = GameObject.Find("DriftingCrate");
            CharacterWanderer wanderer = GameObject.Find("Wanderer").GetComponent<CharacterWanderer>();
            Assert.IsNotNull(wanderer.controller);
            Vector3 start = crate.transform.position;
            Frames(60);
            // Turned a quarter about y it drifts along +x, half a unit a second.
            Assert.That(Vector3.Distance(start + new Vector3(0.5f, 0f, 0f), crate.transform.position), Is.LessThan(1e-3f));
            Vector3 p = wanderer.transform.position;
            Assert.That(p.x, Is.InRange(130f, 170f));
            Assert.That(p.z, Is.InRange(130f, 170f));
            // Standing on the field (its top at 0; the controller reaches 0.8 below its centre).
            Assert.That(p.y, Is.InRange(0.7f, 1.0f));
        }

        [Test]
        public void TheWandererKeepsItsHeadingInsideTheSquareAndPicksAnewOutside()
        {
            GameObject inside = Make("Inside");
            inside.transform.position = new Vector3(150f, 0f, 150f);
            inside.SetActive(false);
            inside.AddComponent<CharacterController>();
            CharacterWanderer wanderer = inside.AddComponent<CharacterWanderer>();
            inside.SetActive(true);
            GameObject outside = Make("Outside");
            outside.transform.position = new Vector3(150f, 0f, 300f);
            outside.SetActive(false);
            outside.AddComponent<CharacterController>();
            CharacterWanderer lost = outside.AddComponent<CharacterWanderer>();
            outside.SetActive(true);
            Frames(1);
            Vector3 heading = wanderer.moveVector;
            // Down by 10 a second, across by at most the speed, a frame's worth.
            Assert.AreEqual(-10f / 60f, heading.y, 1e-5f);
            Assert.That(Mathf.Abs(heading.x), Is.LessThanOrEqualTo(15f / 60f));
            Assert.That(Mathf.Abs(heading.z), Is.LessThanOrEqualTo(15f / 60f));
            Assert.Less(inside.transform.position.y, 0f, "moved by its controller");
            var seen = new System.Collections.Generic.HashSet<Vector3> { lost.moveVector };
            for (int i = 0; i < 5; ++i)
            {
                Frames(1);
                Assert.AreEqual(heading, wanderer.moveVector, "inside: the same heading");
                seen.Add(lost.moveVector);
            }
            Assert.AreEqual(6, seen.Count, "outside: a new heading every frame");
        }
    }

    // Counts the contacts its relays report.
    public class ContactCounter : MonoBehaviour
    {
        public int contacts;
        void OnLayerContact() { ++contacts; }
    }

    // The small ride behaviours of the scenes on objects of the tests' own, 1/60 s frames.
    [TestFixture]
    public class RidePropTests : FreshRun
    {
        [Test]
        public void OnlyContactsOnTheRidersLayerAreRelayedUpwards()
        {
            // the other collider's layer, the contacts the relay's parent hears
            int[][] cases = { new[] { 14, 1 }, new[] { 13, 0 }, new[] { 0, 0 }, new[] { 15, 0 } };
            foreach (int[] c in cases)
            {
                StartAgain();
                GameObject parent = Make("Holder");
                ContactCounter counter = parent.AddComponent<ContactCounter>();
                GameObject zone = Make("Zone");
                zone.transform.parent = parent.transform;
                zone.AddComponent<BoxCollider>().isTrigger = true;
                LayerTriggerRelay relay = zone.AddComponent<LayerTriggerRelay>();
                GameObject other = Make("Other");
                other.layer = c[0];
                relay.OnTriggerContact(other.AddComponent<SphereCollider>());
                Assert.AreEqual(c[1], counter.contacts, "layer " + c[0]);
            }
        }

        [Test]
        public void ABodyOnTheRidersLayerEnteringTheTriggerIsRelayed()
        {
            GameObject parent = Make("Holder");
            ContactCounter counter = parent.AddComponent<ContactCounter>();
            GameObject zone = Make("Zone");
            zone.transform.parent = parent.transform;
            zone.AddComponent<BoxCollider>().isTrigger = true;
            zone.AddComponent<LayerTriggerRelay>();
            GameObject body = Make("Body");
            body.layer = 14;
            body.transform.position = new Vector3(5f, 0f, 0f);
            body.AddComponent<SphereCollider>().radius = 0.25f;
            Rigidbody rigid = body.AddComponent<Rigidbody>();
            rigid.isKinematic = true;
            Frames(3);
            Assert.AreEqual(0, counter.contacts, "outside");
            rigid.MovePosition(Vector3.zero);
            Frames(3);
            Assert.AreEqual(1, counter.contacts, "entered once");
        }

        // A box drawn with a material of its own, in Level01 (whose resources hold the materials).
        Renderer MakeBox(string name)
        {
            GameObject box = Make(name);
            box.AddComponent<MeshFilter>();
            MeshRenderer renderer = box.AddComponent<MeshRenderer>();
            Material own = new Material((Material)Resources.Load("RiderAccent5"));
            own.color = Color.white;
            own.name = "Own";
            renderer.sharedMaterial = own;
            return renderer;
        }

        [Test]
        public void TheModesPickTheirMaterialsAndOtherModesKeepTheRenderersOwn()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            // mode, the material drawn after the start
            object[][] cases = { new object[] { 1, "RiderAccent1" }, new object[] { 4, "RiderAccent4" }, new object[] { 0, "Own" },
                                 new object[] { 5, "Own" }, new object[] { -1, "Own" } };
            foreach (object[] c in cases)
            {
                Renderer renderer = MakeBox("Picker " + c[0]);
                renderer.gameObject.SetActive(false);
                renderer.gameObject.AddComponent<ModeMaterialPicker>().materialMode = (int)c[0];
                renderer.gameObject.SetActive(true);
                Frames(1);
                Assert.AreEqual(c[1], renderer.sharedMaterial.name.Replace(" (Instance)", ""), "mode " + c[0]);
            }
        }

        [Test]
        public void TheColourSetterTintsTheRenderersOwnMaterialWithWholeChannels()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Renderer renderer = MakeBox("Tinted");
            Material shared = renderer.sharedMaterial;
            renderer.gameObject.AddComponent<MaterialColorSetter>();
            Frames(1);
            // 0.207, 0.24 and 0.3 of 255 cut to 52, 61 and 76.
            Color expected = new Color(52f / 255f, 61f / 255f, 76f / 255f, 1f);
            Color tint = renderer.sharedMaterial.GetColor(MaterialColorSetter.ColorProperty);
            Assert.AreEqual(expected.r, tint.r, 1e-6f);
            Assert.AreEqual(expected.g, tint.g, 1e-6f);
            Assert.AreEqual(expected.b, tint.b, 1e-6f);
            Assert.AreEqual(1f, tint.a);
            Assert.AreNotSame(shared, renderer.sharedMaterial, "its own instance");
            Assert.AreEqual(Color.white, shared.GetColor(MaterialColorSetter.ColorProperty), "the shared material stays");
        }

        [Test]
        public void TheSliderRisesTwentyWhenShownAndComesBack()
        {
            GameObject widget = Make("Widget");
            WidgetSlider slider = widget.AddComponent<WidgetSlider>();
            slider.Slide(true);
            Frames(6);
            Assert.That(widget.transform.localPosition.y, Is.InRange(1f, 19f), "on its way at 0.1 s");
            Frames(10);
            Assert.AreEqual(new Vector3(0f, 20f, 0f), widget.transform.localPosition);
            slider.Slide(false);
            Frames(16);
            Assert.AreEqual(Vector3.zero, widget.transform.localPosition);
        }
    }
}
