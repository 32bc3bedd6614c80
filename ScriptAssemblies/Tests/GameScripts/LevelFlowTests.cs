using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // A behaviour the level flow switches on and off in tutorial scenes.
    public class TestSwitch : MonoBehaviour {}

    // An ordinary level scene built in code with every object the level flow finds by name, under
    // one panel of its own, on the real player loop stepped at 60 frames a second.
    public class LevelScene : FreshGame
    {
        protected const double kFrame = 1.0 / 60;
        protected SaveData store;
        protected LevelFlowController flow;
        protected RideControls controls;
        protected RiderState rider;
        protected TestButton pauseButton, restartButton, menuButton, recordStopButton;
        GameObject m_Root;

        [SetUp]
        public void StartLevelScene()
        {
            NativeApplication.OverrideDeviceGeneration(-1);
            NativeApplication.UsePhotoLibraryAccess(null);
            NativeApplication.UseFreeDiscUnits(-1);
        }

        [TearDown]
        public void EndLevelScene()
        {
            Time.timeScale = 1f;
            NativeApplication.OverrideDeviceGeneration(-1);
            NativeApplication.UsePhotoLibraryAccess(null);
            NativeApplication.UseFreeDiscUnits(-1);
        }

        protected static void Step(int frames)
        {
            for (int i = 0; i < frames; ++i)
                NativePlayer.StepFrameOf(kFrame);
        }

        protected GameObject Part(string name)
        {
            GameObject part = new GameObject(name);
            part.transform.parent = m_Root.transform;
            return part;
        }

        protected GameObject Part<T>(string name) where T : Component
        {
            GameObject part = Part(name);
            part.AddComponent<T>();
            return part;
        }

        // The scene before the level flow wakes; `before` may change it (a store flag, a scale).
        protected void MakeLevel(System.Action before = null)
        {
            store = MakeStore();
            m_Root = Make("Hud");
            m_Root.AddComponent<UIPanel>();
            Part<UITextLabel>(LevelObjectNames.HudRoot).transform.localScale = new Vector3(2f, 2f, 2f);
            foreach (string name in LevelObjectNames.HudControls)
            {
                GameObject control = Part<UIAtlasSprite>(name);
                control.AddComponent<BoxCollider>();
            }
            Part<UIButtonTint>(LevelObjectNames.RunButton);
            Part<UIAtlasSprite>(LevelObjectNames.ControlIconB);
            Part<UIAtlasSprite>(LevelObjectNames.StateIconB);
            foreach (string name in LevelObjectNames.EndButtons)
            {
                GameObject button = Part<UIButtonTint>(name);
                button.AddComponent<BoxCollider>();
                button.AddComponent<UITextLabel>();
            }
            Part<TestSwitch>(LevelObjectNames.TutorialSwitchA);
            Part<TestSwitch>(LevelObjectNames.TutorialSwitchB);
            Part<UIPanel>(LevelObjectNames.PausePanel);
            Part<PositionTween>(LevelObjectNames.PauseTween);
            Part<UIPanel>(LevelObjectNames.HintPanel);
            Part(LevelObjectNames.HintMover);
            Part<BoxCollider>(LevelObjectNames.HintClose);
            GameObject menu = Part<UIPanel>(LevelObjectNames.LevelMenuPanel);
            menu.AddComponent<LevelMenu>();
            Part(LevelObjectNames.LevelMenuHiddenMark).transform.position = new Vector3(0f, -600f, 0f);
            Part(LevelObjectNames.LevelMenuShownMark).transform.position = new Vector3(0f, 40f, 0f);
            GameObject message = Part<UITextLabel>(LevelObjectNames.MessageObject);
            message.AddComponent<AlphaTween>();
            Part(LevelObjectNames.MessageAnchor).transform.position = new Vector3(0f, 200f, 0f);
            Part<UITextureQuad>(LevelObjectNames.MessageUnderlay);
            Part<UIPanel>(LevelObjectNames.InfoPanel).AddComponent<AlphaTween>();
            Part<UITextLabel>(LevelObjectNames.InfoTitle);
            Part<UITextLabel>(LevelObjectNames.InfoBody);
            Part<UIPanel>(LevelObjectNames.RecordPanel).AddComponent<AlphaTween>();
            Part<UIPanel>(LevelObjectNames.EndPanel);
            Part(LevelObjectNames.EndPanelHiddenMark).transform.position = new Vector3(0f, 700f, 0f);
            Part(LevelObjectNames.EndPanelShownMark);
            Part<UITextLabel>(LevelObjectNames.TrickList);
            Part(LevelObjectNames.TrickListAnchor);
            Part<UITextLabel>(LevelObjectNames.ComboPoints);
            Part<UIAtlasSprite>(LevelObjectNames.StartFade);
            Part<requestCameraRollPermission>(LevelObjectNames.CameraRollPrompt);
            pauseButton = Part<TestButton>(RideControls.PauseButtonName).GetComponent<TestButton>();
            restartButton = Part<TestButton>(RideControls.RestartButtonName).GetComponent<TestButton>();
            menuButton = Part<TestButton>(RideControls.MenuButtonName).GetComponent<TestButton>();
            recordStopButton = Part<TestButton>(RideControls.RecordStopButtonName).GetComponent<TestButton>();
            GameObject riderObject = Make(LevelObjectNames.Rider);
            rider = riderObject.AddComponent<RiderState>();
            controls = riderObject.AddComponent<RideControls>();
            // The panels start hidden, as the scenes keep them.
            foreach (string name in new[] { LevelObjectNames.PausePanel, LevelObjectNames.HintPanel,
                                            LevelObjectNames.LevelMenuPanel, LevelObjectNames.InfoPanel,
                                            LevelObjectNames.RecordPanel, LevelObjectNames.EndPanel })
                GameObject.Find(name).GetComponent<UIPanel>().enabled = false;
            if (before != null)
                before();
            GameObject flowObject = Make(RideControls.LevelFlowName);
            flowObject.AddComponent<BoxCollider>();
            flow = flowObject.AddComponent<LevelFlowController>();
            // The first frame starts every behaviour.
            Step(1);
        }

        protected string MessageText { get { return flow.messageLabel.text; } }
    }

    [TestFixture]
    public class LevelFlowTests : LevelScene
    {
        [Test]
        public void TheTimeRampDownHalvesTheScaleEachFrameAndStopsTimeOnTheTenth()
        {
            MakeLevel();
            Step(2);
            flow.StartTimeRampDown();
            Assert.AreEqual(1f, Time.timeScale, "the first step sets 1 at once");
            for (int frame = 1; frame <= 12; ++frame)
            {
                Step(1);
                float expected = frame < 10 ? (float)System.Math.Pow(0.5, frame) : 0f;
                Assert.AreEqual(expected, Time.timeScale, 1e-5f, "frame " + frame);
            }
        }

        [Test]
        public void TheTimeRampUpRisesByNineHundredthsAFrameWhileGameTimeStandsStill()
        {
            MakeLevel();
            flow.FreezeTime();
            Step(2);
            flow.StartTimeRampUp();
            Assert.AreEqual(0f, Time.timeScale);
            for (int frame = 1; frame <= 13; ++frame)
            {
                Step(1);
                float expected = frame < 12 ? 0.09f * frame : 1f;
                Assert.AreEqual(expected, Time.timeScale, 1e-5f, "frame " + frame);
            }
        }

        // A pause (or any other writer) setting the scale while a ramp runs ends the ramp: it
        // leaves the scale it found, and a later resume is not undone.
        [TestCase(true)]
        [TestCase(false)]
        public void ARampFindingTheScaleChangedByAnotherEndsAndLeavesIt(bool down)
        {
            {
                MakeLevel();
                Step(2);
                if (down)
                    flow.StartTimeRampDown();
                else
                {
                    flow.FreezeTime();
                    flow.StartTimeRampUp();
                }
                Step(3);
                Time.timeScale = 0f;
                for (int frame = 1; frame <= 3; ++frame)
                {
                    Step(1);
                    Assert.AreEqual(0f, Time.timeScale, (down ? "down" : "up") + ", paused frame " + frame);
                }
                Time.timeScale = 1f;
                for (int frame = 1; frame <= 12; ++frame)
                {
                    Step(1);
                    Assert.AreEqual(1f, Time.timeScale, (down ? "down" : "up") + ", resumed frame " + frame);
                }
            }
        }

        // Steps frame by frame and records what the message line shows after each frame.
        List<string> RecordMessageLine(int frames, List<bool> showing = null, List<int> direction = null)
        {
            List<string> texts = new List<string>();
            for (int f = 1; f <= frames; ++f)
            {
                Step(1);
                texts.Add(MessageText);
                if (showing != null)
                    showing.Add(flow.messageShowing);
                if (direction != null)
                    direction.Add(flow.messageTween.GetDirection());
            }
            return texts;
        }

        // The frame (counted from 1 after the call) at which the condition first holds, -1 if never.
        static int FirstFrame<T>(List<T> frames, System.Predicate<T> holds, int from = 0)
        {
            for (int i = from; i < frames.Count; ++i)
                if (holds(frames[i]))
                    return i + 1;
            return -1;
        }

        // A boundary at `seconds` after the call falls on frame seconds × 60; the real-time clock's
        // float rounding may put it one frame later.
        static void AssertAtFrame(double seconds, int frame, string what)
        {
            int expected = (int)System.Math.Round(seconds * 60);
            Assert.That(frame, Is.InRange(expected, expected + 1), what + " at " + seconds + " s");
        }

        [Test]
        public void QueuedMessagesFollowEachOtherInRealTimeWhileTimeIsStopped()
        {
            MakeLevel();
            flow.FreezeTime();
            Step(1);
            // Three in one frame: the first at once (after its delay), the others queued.
            flow.ShowMessage("first", 0.4f);
            flow.ShowMessage("second", 0f);
            flow.ShowMessage("third", 0f);
            Assert.AreEqual(2, store.pendingMessages.Count);
            List<bool> showing = new List<bool>();
            List<int> direction = new List<int>();
            List<string> texts = RecordMessageLine(400, showing, direction);

            Assert.AreEqual(0f, Time.timeScale, "the line ran on the real-time clock");
            int firstShown = FirstFrame(texts, t => t == "first");
            AssertAtFrame(0.4, firstShown, "the first text after its delay");
            int fadeStart = FirstFrame(direction, d => d < 0);
            AssertAtFrame(1.9, fadeStart, "the first text starts to fade 1.5 s after it showed");
            int firstGone = FirstFrame(showing, s => !s);
            AssertAtFrame(2.2, firstGone, "the line is free 0.3 s later");
            int secondShown = FirstFrame(texts, t => t == "second");
            Assert.That(secondShown, Is.InRange(firstGone, firstGone + 1), "the next one as soon as the line is free");
            int secondGone = FirstFrame(showing, s => !s, secondShown);
            Assert.That(secondGone - secondShown, Is.InRange(108, 109), "1.5 s on screen and 0.3 s fading, no delay");
            int thirdShown = FirstFrame(texts, t => t == "third");
            Assert.That(thirdShown, Is.InRange(secondGone, secondGone + 1));
            Assert.AreEqual(0, store.pendingMessages.Count);
        }

        [Test]
        public void AMessageNowPushesTheShownOneOutAndASecondOneWaits()
        {
            MakeLevel();
            Step(1);
            flow.ShowMessage("old", 0f);
            flow.ShowMessage("queued", 0f);
            Step(30);
            Assert.AreEqual("old", MessageText);
            flow.ShowMessageNow("now");
            flow.ShowMessageNow("ignored");
            List<string> texts = RecordMessageLine(300);
            int nowShown = FirstFrame(texts, t => t == "now");
            AssertAtFrame(0.2, nowShown, "the old one fades in 0.2 s, the new one follows");
            Assert.AreEqual(-1, FirstFrame(texts, t => t == "queued"), "the queue was emptied");
            Assert.AreEqual(-1, FirstFrame(texts, t => t == "ignored"), "a second one while the first is up does nothing");
        }

        [Test]
        public void AMessageNowDropsAMessageStillWaitingForItsDelay()
        {
            MakeLevel();
            Step(1);
            // The line is taken by a message that shows only after 1 s; the one now pushes it out
            // before it ever showed, and it must not come back after its wait.
            flow.ShowMessage("late", 1f);
            Step(10);
            flow.ShowMessageNow("now");
            List<string> texts = RecordMessageLine(300);
            Assert.AreNotEqual(-1, FirstFrame(texts, t => t == "now"), "the message now shows");
            Assert.AreEqual(-1, FirstFrame(texts, t => t == "late"), "the pushed-out message never shows");
        }

        [Test]
        public void TheHudScalesByDeviceGeneration()
        {
            // generation, scale of controls 1, 3, 10 and 11 (0: the HUD as authored)
            float[][] cases = {
                new[] { 0f, 0.8f }, new[] { 10f, 0.5f }, new[] { 12f, 0.5f }, new[] { 16f, 0.5f }, new[] { 19f, 0.5f },
                new[] { 15f, 0.6f }, new[] { 20f, 0.6f }, new[] { 10002f, 0.6f }, new[] { 7f, 0.8f }, new[] { 10004f, 0.8f },
                new[] { 13f, 0f }, new[] { 8f, 0f }, new[] { 1f, 0f }, new[] { 10001f, 0f }, new[] { 10003f, 0f },
            };
            foreach (float[] c in cases)
            {
                Clean();
                StartFresh();
                NativeApplication.OverrideDeviceGeneration((int)c[0]);
                MakeLevel();
                string what = "generation " + c[0];
                bool scaled = c[1] > 0f;
                Vector3 s = scaled ? new Vector3(c[1], c[1], c[1]) : Vector3.one;
                foreach (int n in new[] { 1, 3, 10, 11 })
                    Assert.AreEqual(s, GameObject.Find(LevelObjectNames.HudControls[n - 1]).transform.localScale, what + ", control " + n);
                Vector3 small = scaled ? new Vector3(0.7f, 0.7f, 0.7f) : Vector3.one;
                foreach (int n in new[] { 6, 9 })
                    Assert.AreEqual(small, GameObject.Find(LevelObjectNames.HudControls[n - 1]).transform.localScale, what + ", control " + n);
                Assert.AreEqual(scaled ? new Vector3(1.5f, 1.5f, 1.5f) : new Vector3(2f, 2f, 2f),
                                GameObject.Find(LevelObjectNames.HudRoot).transform.localScale, what + ", the score root");
                Assert.AreEqual(c[0] == 8f, flow.isLowEndDevice, what);
            }
        }

        [Test]
        public void ALevelEnteredByTheNextLevelActionStartsFrozenWithItsMenuShown()
        {
            MakeLevel(() => store.advancedToNextLevel = true);
            GameObject menu = GameObject.Find(LevelObjectNames.LevelMenuPanel);
            Assert.IsFalse(store.advancedToNextLevel, "taken");
            Assert.AreEqual(0f, Time.timeScale);
            Assert.IsTrue(store.paused);
            Assert.IsTrue(flow.panelOpen);
            Assert.IsTrue(menu.GetComponent<UIPanel>().enabled);
            Assert.AreEqual(new Vector3(0f, 40f, 0f), menu.transform.position, "at its shown mark, without a tween");
            Assert.IsTrue(flow.GetComponent<Collider>().enabled);
            Step(60);
            Assert.AreEqual(0f, Time.timeScale, "still frozen");

            flow.ContinueFromLevelMenu();
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
            Assert.IsFalse(flow.panelOpen);
            Assert.IsFalse(flow.GetComponent<Collider>().enabled);
            Step(27);
            Assert.IsTrue(menu.GetComponent<UIPanel>().enabled, "hidden 0.5 s later");
            Step(6);
            Assert.IsFalse(menu.GetComponent<UIPanel>().enabled);
        }

        // A level loaded from a frozen panel of the scene before (the level card's ride button, a
        // replay from the end panel) starts riding: it once stayed frozen, answering no control.
        [Test]
        public void ALevelEnteredAnyOtherWayStartsWithTimeRunningAndNoPause()
        {
            MakeLevel(() => { Time.timeScale = 0f; store.paused = true; });
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
            Assert.IsFalse(flow.panelOpen);
            Assert.IsFalse(GameObject.Find(LevelObjectNames.LevelMenuPanel).GetComponent<UIPanel>().enabled, "no menu over the ride");
        }

        // The card's ride button does nothing while the level menu slides away after it was used.
        [Test]
        public void TheLevelMenuContinuesOnceAndATapAsItSlidesAwayDoesNothing()
        {
            MakeLevel(() => store.advancedToNextLevel = true);
            flow.ContinueFromLevelMenu();
            Time.timeScale = 0.5f;
            flow.ContinueFromLevelMenu();
            Assert.AreEqual(0.5f, Time.timeScale, "the second tap left time alone");
            Assert.AreEqual("", store.targetScene, "and loaded nothing");
        }

        [Test]
        public void AMissingSceneObjectIsLoggedAtStartAndTheGameRunsOn()
        {
            NativeLog.BeginCapture();
            MakeLevel(() => Object.DestroyImmediate(GameObject.Find(LevelObjectNames.RecordPanel)));
            store.pendingMessages.Add(new KeyValuePair<string, float>("still here", 0f));
            rider.alternateMode = true;
            Step(10);
            string console = NativeLog.EndCapture();
            string missing = "the scene has no object named " + LevelObjectNames.RecordPanel;
            Assert.AreEqual(1, console.Split(new[] { missing }, System.StringSplitOptions.None).Length - 1, console);
            StringAssert.Contains("LevelFlowController.Start", console, "logged at start");
            Assert.AreEqual("still here", MessageText, "the message line found before still works");
            // What was found before still works.
            flow.FreezeTime();
            Assert.AreEqual(0f, Time.timeScale);
        }

        [Test]
        public void PanelsAndTheMessageLineWithoutTweensOfTheSceneFadeIn()
        {
            MakeLevel(() =>
            {
                foreach (string name in new[] { LevelObjectNames.MessageObject, LevelObjectNames.PauseTween,
                                                LevelObjectNames.InfoPanel, LevelObjectNames.RecordPanel })
                    Object.DestroyImmediate(GameObject.Find(name).GetComponent<TweenBase>());
                Object.DestroyImmediate(GameObject.Find(LevelObjectNames.MessageUnderlay).GetComponent<UITextureQuad>());
            });
            Assert.IsInstanceOf<AlphaTween>(flow.messageTween);
            Assert.IsInstanceOf<AlphaTween>(flow.pauseTween);
            flow.ShowMessage("hello", 0f);
            Step(1);
            Assert.AreEqual("hello", MessageText);
            Step(30);
            Assert.AreEqual(1f, flow.messageLabel.GetAlpha(), 1e-4f, "faded in");
            // 1.5 s on the line, 0.3 s fading: then the line is free and the text stays faded out,
            // also once a second text waits for its delay.
            Step(90);
            Assert.IsFalse(flow.messageShowing);
            Assert.AreEqual(0f, flow.messageLabel.GetAlpha(), 1e-4f, "faded out");
            Assert.AreEqual(Color.white.r, flow.messageLabel.color.r);
            flow.ShowMessage("later", 0.5f);
            Step(5);
            Assert.AreEqual(0f, flow.messageLabel.GetAlpha(), 1e-4f, "nothing shown while the next one waits");
            flow.OpenPausePanel();
            Assert.IsTrue(flow.pausePanel.enabled);
        }

        [Test]
        public void EverySuccessAndCrashTextCanBeChosen()
        {
            MakeLevel();
            Assert.AreEqual(21, flow.successTexts.Count);
            Assert.AreEqual(32, flow.crashTexts.Count);
            HashSet<string> success = new HashSet<string>(), crash = new HashSet<string>();
            for (int i = 0; i < 3000; ++i)
            {
                success.Add(flow.PickSuccessText());
                crash.Add(flow.PickCrashText());
            }
            Assert.AreEqual(21, success.Count, "the last entry included");
            Assert.AreEqual(32, crash.Count);
        }

        [Test]
        public void TheScoreLabelsShowPointsWithTheMultiplierAndAZeroText()
        {
            MakeLevel();
            // points, multiplier, combo label
            object[][] combo = {
                new object[] { 0, 1.2f, "" }, new object[] { 250, 1f, "250" },
                new object[] { 250, 1.2f, "250 x1.2" }, new object[] { 1234, 1.4f, "1234 x1.4" },
            };
            foreach (object[] c in combo)
            {
                flow.multiplier = (float)c[1];
                flow.ShowComboPoints((int)c[0]);
                Assert.AreEqual(c[2], flow.comboPointsLabel.text, c[0] + " at " + c[1]);
            }
            flow.ShowScore(0);
            Assert.AreEqual(LevelFlowController.ZeroScoreText, flow.scoreLabel.text);
            flow.ShowScore(420);
            Assert.AreEqual("420", flow.scoreLabel.text);
        }

        [Test]
        public void AnOrdinaryLevelDropsTheHintPanelAndShowsNoIntro()
        {
            MakeLevel();
            Step(2);
            Assert.IsNull(GameObject.Find(LevelObjectNames.HintPanel));
            Step(60);
            Assert.AreEqual("", MessageText);
            Assert.IsFalse(flow.isTutorialScene);
        }

        [Test]
        public void TheComboTextJoinsFinishedAndOpenCombosAndLowersWithTheInvariantCulture()
        {
            RunRecord finished = new RunRecord();
            finished.spins = 2;
            finished.tricks.Add(new TrickRecord { name = "Nose_Pick" });
            finished.tricks.Add(new TrickRecord { name = "Tail_Whip" });
            RunRecord open = new RunRecord();
            open.tricks.Add(new TrickRecord { name = "INDY" });
            Assert.AreEqual("720 Nose_Pick + Tail_Whip + INDY",
                            LevelFlowController.ComboText(open, new List<RunRecord> { finished }));
            RunRecord flips = new RunRecord();
            flips.kindTwoCount = 2;
            flips.kindThreeCount = 1;
            Assert.AreEqual(" Double_Backflip Frontflip ", LevelFlowController.ComboText(flips, new List<RunRecord>()));
            Assert.AreEqual(" ", LevelFlowController.ComboText(new RunRecord(), new List<RunRecord>()));

            MakeLevel();
            System.Globalization.CultureInfo host = System.Threading.Thread.CurrentThread.CurrentCulture;
            try
            {
                // A host whose lower case of "I" is a dotless i.
                System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("tr-TR");
                flow.BuildTrickListText(open, new List<RunRecord> { finished });
            }
            finally
            {
                System.Threading.Thread.CurrentThread.CurrentCulture = host;
            }
            Assert.AreEqual("720 nose pick + tail whip + indy", flow.trickListLabel.text);
        }
    }

    // The pause, menu and record actions of the ride controls on the level scene.
    [TestFixture]
    public class PauseAndRecordTests : LevelScene
    {
        // Presses and releases the pause button while the restart button does what `restart` says.
        void TapPause(string restart)
        {
            pauseButton.Press();
            if (restart == "held")
                restartButton.Press();
            Step(1);
            pauseButton.Release();
            if (restart == "released")
                restartButton.Release();
            Step(1);
            pauseButton.Settle();
            restartButton.Settle();
        }

        static void Tap(TestButton button)
        {
            button.Press();
            Step(1);
            button.Release();
            Step(1);
            button.Settle();
        }

        [Test]
        public void PauseIsRefusedWhileRestartIsPressedOrReleasedAndAfterTheRun()
        {
            // Each row: the button tapped, and how: the restart button held or released with it,
            // or the run stopped or finished before.
            string[][] refused = {
                new[] { "pause", "held" }, new[] { "pause", "released" }, new[] { "pause", "stopped" },
                new[] { "pause", "finished" }, new[] { "menu", "stopped" }, new[] { "menu", "finished" },
            };
            foreach (string[] c in refused)
            {
                Clean();
                StartFresh();
                MakeLevel();
                rider.stopped = c[1] == "stopped";
                rider.finished = c[1] == "finished";
                if (c[0] == "pause")
                    TapPause(c[1]);
                else
                    Tap(menuButton);
                string what = c[0] + ", " + c[1];
                Assert.AreEqual(1f, Time.timeScale, what);
                Assert.IsFalse(store.paused, what);
                Assert.IsFalse(flow.panelOpen, what);
            }

            Clean();
            StartFresh();
            MakeLevel();
            TapPause("");
            Assert.AreEqual(0f, Time.timeScale);
            Assert.IsTrue(store.paused);
            Assert.IsTrue(flow.panelOpen);
            Assert.IsTrue(flow.pausePanel.enabled);
            Assert.IsFalse(store.controlsFlag, "the ride controls are off");

            flow.ResumeFromPause();
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
            Step(20);
            Assert.IsTrue(flow.panelOpen, "the panel slides out for 0.4 s");
            Step(6);
            Assert.IsFalse(flow.panelOpen);
            Assert.IsFalse(flow.pausePanel.enabled);
        }

        [Test]
        public void PauseResumeAndMessagesReachTheRunsTrace()
        {
            MakeLevel();
            RunTrace.enabled = true;
            NativeLog.BeginCapture();
            try
            {
                TapPause("");
                Tap(pauseButton);
                flow.ResumeFromPause();
                flow.ShowMessage("hello", 0f);
                flow.ShowMessage("queued", 0f);
                // The queued one takes the line 1.8 s later; it was traced when asked for.
                Step(120);
                Assert.AreEqual("queued", MessageText);
            }
            finally
            {
                RunTrace.enabled = false;
            }
            string[] lines = RunTraceLines(NativeLog.EndCapture());
            Assert.AreEqual(4, lines.Length);
            StringAssert.EndsWith(": pause", lines[0], "once: the second tap is refused while paused");
            StringAssert.EndsWith(": resume", lines[1]);
            StringAssert.EndsWith(": message \"hello\"", lines[2]);
            StringAssert.EndsWith(": message \"queued\"", lines[3]);
        }

        static string[] RunTraceLines(string log)
        {
            return System.Array.FindAll(log.Split('\n'), l => l.StartsWith("RunTrace"));
        }

        [Test]
        public void TheMenuButtonOpensThePauseMenuWithTheLevelsAndResumeClosesIt()
        {
            MakeLevel();
            Tap(menuButton);
            Assert.AreEqual(0f, Time.timeScale);
            Assert.IsTrue(store.paused);
            Assert.IsTrue(flow.endPanel.GetComponent<UIPanel>().enabled);
            Assert.IsTrue(flow.levelMenuPanel.GetComponent<UIPanel>().enabled);
            Step(1);
            Assert.AreEqual(LevelTexts.Pause, MessageText, "shown in real time");

            controls.ResumeGame();
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
            Assert.IsTrue(flow.panelOpen, "kept 0.2 s after time resumes");
            Step(14);
            Assert.IsFalse(flow.panelOpen);
            Assert.IsFalse(flow.endPanel.GetComponent<UIPanel>().enabled);
        }

        [Test]
        public void GoingToTheBackgroundDuringARecordedRunPausesAndStopsTheRecording()
        {
            MakeLevel();
            controls.ShowRecordingLayout();
            store.recordingActive = true;
            controls.gameObject.SendMessage("OnApplicationPause", true);
            Assert.AreEqual(0f, Time.timeScale);
            Assert.IsTrue(store.paused);
            Assert.IsTrue(flow.panelOpen, "the pause menu with the levels");
            Assert.IsTrue(flow.levelMenuPanel.GetComponent<UIPanel>().enabled);
            Assert.IsFalse(store.recordingActive);
            Assert.IsTrue(pauseButton.gameObject.activeSelf, "the normal layout");
            Assert.IsFalse(recordStopButton.gameObject.activeSelf);

            // Back from the background: nothing more happens, the menu stays.
            controls.gameObject.SendMessage("OnApplicationPause", false);
            Step(5);
            Assert.IsTrue(store.paused);
        }

        [Test]
        public void ARestartFromTheMenuClosesItsPanelsAndClearsTheLineAtTheEndOfTheFrame()
        {
            MakeLevel();
            Tap(menuButton);
            Assert.IsTrue(flow.panelOpen);
            store.pendingMessages.Add(new KeyValuePair<string, float>("later", 0f));
            flow.trickListLabel.SetText("combo");
            rider.finished = true;

            controls.RestartFromMenu();
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
            Assert.IsTrue(controls.restartRequested);
            Assert.IsTrue(flow.panelOpen, "the level flow's part waits for the end of the frame");
            Step(1);
            Assert.IsFalse(flow.panelOpen);
            Assert.IsFalse(rider.finished);
            Assert.AreEqual(0, store.pendingMessages.Count);
            Assert.IsFalse(flow.messageShowing);
            Assert.AreEqual("", flow.trickListLabel.text);
            Assert.AreEqual(GameObject.Find(LevelObjectNames.MessageAnchor).transform.position, flow.messageObject.transform.position);
            Assert.IsTrue(store.controlsFlag);
            Step(13);
            Assert.IsFalse(flow.endPanel.GetComponent<UIPanel>().enabled, "slid out and hidden");
            Assert.IsFalse(flow.levelMenuPanel.GetComponent<UIPanel>().enabled);
        }

        [Test]
        public void TheNextLevelGoesToTheFollowingLevelOfTheWorldAndFromTheLastBackToTheMenu()
        {
            MakeLevel();
            store.returnScene = "WorldOne";
            // Every level is in the first world by default.
            store.levelRecords[SaveData.LevelCount - 1].sceneName = "Scene50";
            store.Initialise();
            List<string> world = store.GetCurrentSlotValue();
            Assert.AreEqual(SaveData.LevelCount, world.Count);
            store.currentLevelName = world[world.Count - 2];
            NativeLog.BeginCapture();
            controls.PlayNextLevel();
            NativeLog.EndCapture();
            Assert.AreEqual(world[world.Count - 1], store.currentLevelName);
            Assert.IsTrue(store.advancedToNextLevel);
            Assert.AreEqual("Scene50", store.targetScene);

            store.advancedToNextLevel = false;
            NativeLog.BeginCapture();
            controls.PlayNextLevel();
            NativeLog.EndCapture();
            Assert.AreEqual("WorldOne", store.targetScene, "the last level has no next one");
            Assert.AreEqual(world[world.Count - 1], store.currentLevelName, "the level stays");
            Assert.IsFalse(store.advancedToNextLevel);
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
        }

        // Generation, photo-library setting, free units, the refusal text (null: it starts).
        static readonly object[][] kRecordCases = {
            new object[] { 0, null, 450, null },
            new object[] { 0, null, 449, LevelTexts.NoDiscSpace },
            new object[] { 8, null, 100000, LevelTexts.UnsupportedDevice },
            new object[] { 0, "notdetermined", 100000, null },
            new object[] { 0, "denied", 100000, LevelTexts.NoPhotoAccess },
            new object[] { 0, "restricted", 100000, LevelTexts.NoPhotoAccess },
        };

        [Test]
        public void RecordingIsRefusedOnTheOldDeviceWithoutAccessOrSpaceAndStartsOtherwise()
        {
            foreach (object[] c in kRecordCases)
            {
                Clean();
                StartFresh();
                NativeApplication.OverrideDeviceGeneration((int)c[0]);
                NativeApplication.UsePhotoLibraryAccess((string)c[1]);
                NativeApplication.UseFreeDiscUnits((int)c[2]);
                MakeLevel();
                string refusal = (string)c[3];
                string what = c[0] + ", " + (c[1] ?? "authorised") + ", " + c[2];
                controls.StartRecording();
                Step(1);
                if (refusal != null)
                {
                    Assert.AreEqual(refusal, MessageText, what);
                    Assert.IsTrue(pauseButton.gameObject.activeSelf, what + ": the layout stays");
                    Step(30);
                    Assert.IsFalse(store.recordingActive, what);
                    continue;
                }
                Assert.IsFalse(pauseButton.gameObject.activeSelf, what + ": the recording layout");
                Assert.IsTrue(recordStopButton.gameObject.activeSelf, what);
                Step(16);
                Assert.IsFalse(store.recordingActive, what + ": the recorder comes on 0.3 s later");
                Step(3);
                Assert.IsTrue(store.recordingActive, what);
            }
        }

        [Test]
        public void ASecondRecordPressWhileThePanelSlidesOutDoesNothing()
        {
            MakeLevel();
            flow.FreezeTime();
            Assert.IsTrue(flow.StartRecordingFromPanel());
            Assert.AreEqual(1f, Time.timeScale, "the panel closes");
            Step(1);
            flow.FreezeTime();
            flow.ShowMessage("other", 0f);
            Assert.IsTrue(flow.StartRecordingFromPanel());
            Assert.AreEqual(0f, Time.timeScale, "not closed again");
            Assert.AreEqual(1, store.pendingMessages.Count, "only the other text waits, no second recording text");
        }

        [Test]
        public void AnUndeterminedLibraryAsksFromTheRecordPanelAndRecordsWhenThePlayerComesBack()
        {
            NativeApplication.UsePhotoLibraryAccess("notdetermined");
            MakeLevel();
            NativeLog.BeginCapture();
            Assert.IsTrue(flow.StartRecordingFromPanel());
            Assert.AreEqual(PhotoLibrary.NotDetermined, PhotoLibrary.AuthorizationStatus(), "asked, not answered yet");
            Step(1);
            string log = NativeLog.EndCapture();
            StringAssert.Contains("requestCameraRollPermission", log);
            Assert.AreEqual(PhotoLibrary.Authorised, PhotoLibrary.AuthorizationStatus(), "answered yes");
            Assert.AreEqual("", MessageText, "the panel stays open");

            flow.FreezeTime();
            flow.OnAppPauseChanged(false);
            Step(8);
            Assert.AreEqual(0f, Time.timeScale, "rechecked 0.15 s later in real time");
            Step(2);
            Assert.AreEqual(1f, Time.timeScale, "the panel closed");
            Assert.AreEqual("", MessageText);
            Step(25);
            Assert.AreEqual("", MessageText);
            Step(7);
            Assert.AreEqual(LevelTexts.Recording, MessageText, "the recording text 0.5 s later");
        }

        // The prompt's answer from the platform decides on the recording, a yes as well as a no;
        // the resume after it asks nothing again.
        [TestCase("1", "authorised")]
        [TestCase("0", "denied")]
        public void ThePromptsAnswerDecidesTheRecordingOnce(string answer, string access)
        {
            NativeApplication.UsePhotoLibraryAccess("notdetermined");
            MakeLevel();
            Assert.IsTrue(flow.StartRecordingFromPanel());
            Step(1);
            NativeApplication.UsePhotoLibraryAccess(access);
            flow.FreezeTime();
            flow.cameraRollPrompt.OnPermissionAnswer(answer);
            Step(8);
            Assert.AreEqual(0f, Time.timeScale, "decided 0.15 s later in real time");
            Step(2);
            Assert.AreEqual(1f, Time.timeScale, "the panel closed");
            Step(40);
            Assert.AreEqual(answer == "1" ? LevelTexts.Recording : LevelTexts.RecordingRefused, MessageText);
            flow.FreezeTime();
            flow.OnAppPauseChanged(false);
            flow.OnPermissionAnswered(true);
            Step(20);
            Assert.AreEqual(0f, Time.timeScale, "no second decision closes anything");
        }

        [Test]
        public void TheRecheckOnResumeRecordsAtZeroOrThreeAndRefusesAtOneOrTwo()
        {
            // Each row: the library's answer when the player comes back, the text that follows.
            object[][] cases = {
                new object[] { "notdetermined", LevelTexts.Recording },
                new object[] { null, LevelTexts.Recording },
                new object[] { "restricted", LevelTexts.RecordingRefused },
                new object[] { "denied", LevelTexts.RecordingRefused },
            };
            foreach (object[] row in cases)
            {
                Clean();
                StartFresh();
                NativeApplication.UsePhotoLibraryAccess("notdetermined");
                MakeLevel();
                Assert.IsTrue(flow.StartRecordingFromPanel());
                Step(1);
                NativeApplication.UsePhotoLibraryAccess((string)row[0]);
                flow.FreezeTime();
                flow.OnAppPauseChanged(false);
                Step(45);
                string what = "answer " + (row[0] ?? "authorised");
                Assert.AreEqual(1f, Time.timeScale, what + ": the panel closed");
                Assert.AreEqual((string)row[1], MessageText, what);
            }
        }
    }

    // The level flow on the game's Level01, loaded by name, at 60 frames a second.
    [TestFixture]
    public class LevelOneFlowTests : FreshGame
    {
        [TearDown]
        public void UseTheMachinesGeneration()
        {
            NativeApplication.OverrideDeviceGeneration(-1);
        }

        static Vector3 ScaleOf(string name)
        {
            return GameObject.Find(name).transform.localScale;
        }

        // Level01 started on a device of that generation: the scales of the score root and of HUD
        // controls 1, 3, 6, 9, 10 and 11.
        Vector3[] HudScalesOn(int generation)
        {
            Clean();
            StartFresh();
            NativeApplication.OverrideDeviceGeneration(generation);
            LoadLevel(LevelObjectNames.FirstLevel);
            NativePlayer.StepFrameOf(1.0 / 60);
            List<Vector3> scales = new List<Vector3> { ScaleOf(LevelObjectNames.HudRoot) };
            foreach (int n in new[] { 1, 3, 6, 9, 10, 11 })
                scales.Add(ScaleOf(LevelObjectNames.HudControls[n - 1]));
            return scales.ToArray();
        }

        [Test]
        public void LevelOnesHudScalesByDeviceGeneration()
        {
            Vector3[] authored = HudScalesOn(13);
            // generation, scale of controls 1, 3, 10 and 11
            float[][] cases = { new[] { 0f, 0.8f }, new[] { 10f, 0.5f }, new[] { 20f, 0.6f } };
            foreach (float[] c in cases)
            {
                Vector3[] scales = HudScalesOn((int)c[0]);
                string what = "generation " + c[0];
                Assert.AreEqual(authored[0] * 0.75f, scales[0], what + ": the score root");
                Vector3 s = new Vector3(c[1], c[1], c[1]), small = new Vector3(0.7f, 0.7f, 0.7f);
                Assert.AreEqual(new[] { s, s, small, small, s, s }, new[] { scales[1], scales[2], scales[3], scales[4], scales[5], scales[6] }, what);
            }
            Assert.AreEqual(authored, HudScalesOn(8), "generation 8 keeps the HUD as authored");
        }

        [Test]
        public void LevelOnesPanelsStartHiddenAndItsMessagesQueue()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            NativePlayer.StepFrameOf(1.0 / 60);
            foreach (string name in new[] { LevelObjectNames.PausePanel, LevelObjectNames.LevelMenuPanel, LevelObjectNames.InfoPanel,
                                            LevelObjectNames.RecordPanel, LevelObjectNames.EndPanel })
                Assert.IsFalse(GameObject.Find(name).GetComponent<UIPanel>().enabled, name);
            LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            flow.ShowMessage("one", 0f);
            flow.ShowMessage("two", 0f);
            UITextLabel line = GameObject.Find(LevelObjectNames.MessageObject).GetComponent<UITextLabel>();
            for (int i = 0; i < 100; ++i)
                NativePlayer.StepFrameOf(1.0 / 60);
            Assert.AreEqual("one", line.text);
            for (int i = 0; i < 20; ++i)
                NativePlayer.StepFrameOf(1.0 / 60);
            Assert.AreEqual("two", line.text, "after 1.8 s");
        }

        static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                NativePlayer.StepFrameOf(1.0 / 60);
        }

        [Test]
        public void TheLevelMenuSlidesInOnItsOwnWithTheControlsLockedAndCloses()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            GameObject menu = flow.levelMenuPanel;
            Collider own = flow.GetComponent<Collider>();
            Assert.IsNotNull(own, "the level flow's own collider");
            own.enabled = false;
            flow.StartCoroutine("RetryPanelSequence");
            Assert.IsTrue(own.enabled, "at once");
            Assert.IsFalse(SaveData.instance.controlsFlag, "the controls locked at once");
            Assert.IsFalse(flow.panelOpen, "the panel waits 0.01 s");
            Frames(1);
            Assert.IsTrue(flow.panelOpen);
            Assert.IsTrue(menu.GetComponent<UIPanel>().enabled);
            Vector3 shown = flow.levelMenuShownMark.transform.position;
            Assert.AreNotEqual(shown, menu.transform.position, "sliding");
            Frames(22);
            Assert.AreEqual(shown.y, menu.transform.position.y, 0.01f, "in place after 0.35 s");

            flow.CloseLevelMenu();
            Assert.IsFalse(own.enabled);
            Frames(29);
            Assert.IsTrue(menu.GetComponent<UIPanel>().enabled, "hidden 0.5 s later");
            Frames(2);
            Assert.IsFalse(menu.GetComponent<UIPanel>().enabled);
        }

        // The discard after a recording: the movie (a stand-in file at the recorder's fixed path)
        // is deleted only after the recorder's own stop, at the end of the frame it is switched
        // off in, has finished writing it; a recording started again before that keeps it.
        [TestCase(false)]
        [TestCase(true)]
        public void TheDiscardDeletesTheMovieOnceTheRecordersStopHasWrittenIt(bool recordingAgain)
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            ScreenRecorder recorder = ScreenRecorder.Instance;
            Assert.IsNotNull(recorder, "Level01's recorder");
            Assert.IsTrue(recorder.IsInitialized, "set up at its wake-up");
            string movie = Application.persistentDataPath + "/" + ScreenRecorderNames.MovieFileName;
            try
            {
                System.IO.File.WriteAllText(movie, "movie");
                recorder.enabled = true;
                Frames(2);
                flow.StopRecorderAfterDelay();
                int frame = 0;
                while (recorder.enabled && frame++ < 120)
                    Frames(1);
                Assert.IsFalse(recorder.enabled, "stopped 1.5 s later");
                Assert.Greater(frame, 80);
                Assert.IsTrue(System.IO.File.Exists(movie), "kept through the frame of the stop");
                if (recordingAgain)
                    recorder.enabled = true;
                Frames(2);
                Assert.AreEqual(recordingAgain, System.IO.File.Exists(movie), "deleted the frame after unless recording again");
                recorder.enabled = false;
                Frames(2);
            }
            finally
            {
                if (System.IO.File.Exists(movie))
                    System.IO.File.Delete(movie);
            }
        }

        [Test]
        public void LevelOneEnteredByTheNextLevelActionStartsFrozenWithItsMenu()
        {
            // The store of the scene before: the level's own gives way to it.
            SaveData store = MakeStore();
            store.advancedToNextLevel = true;
            LoadLevel(LevelObjectNames.FirstLevel);
            NativePlayer.StepFrameOf(1.0 / 60);
            Assert.AreSame(store, SaveData.instance);
            LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            GameObject menu = GameObject.Find(LevelObjectNames.LevelMenuPanel);
            Assert.AreEqual(0f, Time.timeScale);
            Assert.IsTrue(store.paused);
            Assert.IsTrue(flow.panelOpen);
            Assert.IsTrue(menu.GetComponent<UIPanel>().enabled);
            Assert.AreEqual(GameObject.Find(LevelObjectNames.LevelMenuShownMark).transform.position, menu.transform.position);
            for (int i = 0; i < 60; ++i)
                NativePlayer.StepFrameOf(1.0 / 60);
            Assert.AreEqual(0f, Time.timeScale, "still frozen a second later");
            flow.ContinueFromLevelMenu();
            Assert.AreEqual(1f, Time.timeScale);
            Assert.IsFalse(store.paused);
        }
    }
}
