using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The end of a run on Level01 with fresh preferences: the finish zone, the finish sequence and
    // the end panel's buttons.
    [TestFixture]
    public class LevelEndTests : FreshRun
    {
        RiderState state;
        LevelFlowController flow;
        StateAchievementTrigger finish;

        void StartRiding(string level = LevelObjectNames.FirstLevel)
        {
            LoadLevel(level);
            Frames(3);
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            rider.GetComponent<RiderPhysics>().enabled = false;
            rider.GetComponent<RideControls>().enabled = false;
            state = rider.GetComponent<RiderState>();
            state.enabled = false;
            state.riding = true;
            state.launched = true;
            flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            finish = GameObject.Find(LevelObjectNames.FinishZone).GetComponent<StateAchievementTrigger>();
        }

        // Each button's tint, collider and label switches, and "p" when its frame and icon both
        // draw ("?" when only one of them does, or it has no picture).
        string ButtonStates()
        {
            string states = "";
            for (int n = 1; n <= 8; ++n)
            {
                GameObject button = flow.EndButton(n);
                UIButtonTint tint = button.GetComponent<UIButtonTint>();
                Collider collider = button.GetComponent<Collider>();
                UITextLabel label = button.GetComponentInChildren<UITextLabel>();
                UIAtlasSprite[] pictures = button.GetComponentsInChildren<UIAtlasSprite>();
                int drawn = 0;
                foreach (UIAtlasSprite picture in pictures)
                    drawn += picture.enabled ? 1 : 0;
                string look = pictures.Length != 2 || (drawn != 0 && drawn != 2) ? "?" : drawn == 2 ? "p" : "-";
                states += n + ":" + (tint != null && tint.enabled ? "t" : "-") + (collider != null && collider.enabled ? "c" : "-") +
                          (label != null && label.enabled ? "l" : "-") + look + " ";
            }
            return states;
        }

        [Test]
        public void TheEndButtonsThatLeaveTheLevelGoThroughTheLoadingSceneToTheirScene()
        {
            // Each row: the button, the store's target and return scene before the click, the
            // target handed to the loading scene, the scene that opens after it.
            object[][] cases = {
                new object[] { 3, "", "LevelList", "LevelList", "LevelList" },     // menu: back where the level came from
                new object[] { 3, "", "", "", SceneNames.Default },                 // started directly: the default scene
                new object[] { 7, "", "WorldSelect", "LevelList", "LevelList" },   // levels: the level list
                new object[] { 2, "Level02", "", "Level02", "Level02" },           // skip outside the tutorials keeps the target
                new object[] { 8, "", "WorldSelect", "Level01", "Level01" },       // replay: this level again
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                object[] c = cases[i];
                string row = "button " + c[0] + ", row " + i;
                if (i > 0)
                    StartAgain();
                StartRiding();
                SaveData store = SaveData.instance;
                Assert.IsNotNull(store, row);
                store.targetScene = (string)c[1];
                store.returnScene = (string)c[2];
                flow.EndButton((int)c[0]).SendMessage("OnClicked");
                Assert.AreEqual((string)c[3], store.targetScene, row);
                // The level's sounds fade for 1.2 s of real time (72 frames) before the loading
                // scene opens, which then opens the target: the scenes frame by frame.
                List<string> scenes = new List<string> { Application.loadedLevelName };
                int left = -1;
                for (int frame = 1; frame <= 160; ++frame)
                {
                    Frames(1);
                    FinishLevelLoads();
                    if (Application.loadedLevelName != scenes[scenes.Count - 1])
                    {
                        scenes.Add(Application.loadedLevelName);
                        if (left < 0)
                            left = frame;
                    }
                }
                Assert.That(left, Is.InRange(72, 74), row + ": the level is left after the fade");
                CollectionAssert.AreEqual(new[] { LevelObjectNames.FirstLevel, SceneNames.Loading, (string)c[4] }, scenes, row);
                if ((int)c[0] == 8)
                    Assert.AreEqual(LevelObjectNames.FirstLevel, store.returnScene, "replay returns to the level it left");
            }
        }

        [Test]
        public void ASecondButtonWhileTheSoundsFadeChangesNeitherTheLoadNorItsTarget()
        {
            StartRiding();
            SaveData store = SaveData.instance;
            store.returnScene = "WorldSelect";
            flow.EndButton(3).SendMessage("OnClicked");
            Frames(30);
            // Replay would go to this level again.
            flow.EndButton(8).SendMessage("OnClicked");
            List<string> scenes = new List<string> { Application.loadedLevelName };
            for (int frame = 0; frame < 160; ++frame)
            {
                Frames(1);
                FinishLevelLoads();
                if (Application.loadedLevelName != scenes[scenes.Count - 1])
                    scenes.Add(Application.loadedLevelName);
            }
            CollectionAssert.AreEqual(new[] { LevelObjectNames.FirstLevel, SceneNames.Loading, "WorldSelect" }, scenes);
        }

        [Test]
        public void AFailedOrdinaryRunSwapsOnlyTheFirstAndSixthButtons()
        {
            StartRiding();
            flow.SetButtonsPauseMenu();
            string before = ButtonStates();
            flow.ShowEndPanelFailed();
            string after = ButtonStates();
            string[] b = before.Trim().Split(' '), a = after.Trim().Split(' ');
            for (int i = 0; i < 8; ++i)
                if (i != 0 && i != 5)
                    Assert.AreEqual(b[i], a[i], "button " + (i + 1) + " kept");
            Assert.AreEqual("1:----", b[0]);
            Assert.AreEqual("1:tclp", a[0], "the first button shown");
            Assert.AreEqual("6:tclp", b[5]);
            Assert.AreEqual("6:----", a[5], "the sixth hidden");
            Assert.IsTrue(flow.panelOpen);
        }

        [Test]
        public void TheRetryAfterACrashPutsTheRiderBackAndClosesTheEndPanel()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            Vector3 start = rider.transform.position;
            state = rider.GetComponent<RiderState>();
            flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            RideControls controls = rider.GetComponent<RideControls>();
            state.riding = true;
            rider.transform.position = start + new Vector3(3f, 0f, 0f);
            rider.GetComponent<RiderPhysics>().Crash();
            Frames(2);
            Assert.IsTrue(flow.panelOpen, "the failed end panel is up");
            Assert.IsTrue(flow.EndButton(1).GetComponent<Collider>().enabled, "with its retry button");
            // The retry button's click, between two frames' updates.
            controls.RetryRun();
            Frames(1);
            Assert.IsFalse(state.crashed, "reset on the next frame");
            Assert.IsFalse(state.riding);
            Assert.AreEqual(start.x, rider.transform.position.x, 1e-4, "back at the start");
            Frames(30);
            Assert.IsFalse(controls.restartRequested, "the request ends");
            Assert.IsFalse(flow.panelOpen, "the end panel is gone");
            Assert.IsFalse(state.crashed, "reset once");
        }

        [Test]
        public void FinishingTheLastTutorialSceneGreysItsNextButtonAndAccentsTheMenuButton()
        {
            StartRiding(RideControls.TutorialScenes[4]);
            Assert.AreEqual("Tutorial5", Application.loadedLevelName);
            Assert.IsTrue(flow.isTutorialScene);
            GameObject.Find(LevelObjectNames.Rider).GetComponent<LevelAchievements>().StartSequenceOnce();
            Frames(5);
            Assert.IsTrue(flow.panelOpen, "the tutorial-done end panel is up");
            Assert.AreEqual("1:---- 2:---- 3:tclp 4:tclp 5:--lp 6:---- 7:---- 8:---- ", ButtonStates(),
                            "the next button's tint state is off and it takes no touches");
            Color grey = new Color(152f / 255f, 152f / 255f, 152f / 255f, 1f);
            Color orange = new Color(1f, 170f / 255f, 0f, 1f);
            AssertLabel(5, grey, "greyed");
            AssertLabel(3, orange, "accented");
            AssertLabel(4, Color.white, "plain");
            Assert.AreEqual(orange, flow.EndButton(3).GetComponent<UIButtonTint>().defaultColor);
            GameObject tinted = flow.EndButton(3).GetComponent<UIButtonTint>().animatedTarget;
            Assert.IsTrue(tinted != null && tinted.GetComponent<UIAtlasSprite>() != null, "the tint colours the button's frame");
            Assert.IsTrue(flow.EndButton(3).GetComponent<ButtonHighlight>().enabled, "the accented button is highlighted");
            Assert.IsFalse(flow.EndButton(4).GetComponent<ButtonHighlight>().enabled, "the plain one is not");
            Assert.IsFalse(flow.EndButton(5).GetComponent<ButtonHighlight>().enabled, "nor the greyed one");
        }

        [Test]
        public void FinishingTheFirstFourTutorialScenesAccentsTheirNextButton()
        {
            Color orange = new Color(1f, 170f / 255f, 0f, 1f);
            for (int scene = 0; scene < 4; ++scene)
            {
                if (scene > 0)
                    StartAgain();
                string name = RideControls.TutorialScenes[scene];
                StartRiding(name);
                Assert.AreEqual(name, Application.loadedLevelName);
                GameObject.Find(LevelObjectNames.Rider).GetComponent<LevelAchievements>().StartSequenceOnce();
                Frames(5);
                Assert.IsTrue(flow.panelOpen, name + ": the tutorial-done end panel is up");
                Assert.AreEqual("1:---- 2:---- 3:tclp 4:tclp 5:tclp 6:---- 7:---- 8:---- ", ButtonStates(), name + ": menu, retry and next");
                AssertLabel(5, orange, name + ": next accented");
                AssertLabel(3, Color.white, name + ": menu plain");
                AssertLabel(4, Color.white, name + ": retry plain");
                Assert.IsTrue(flow.EndButton(5).GetComponent<ButtonHighlight>().enabled, name + ": the accented button is highlighted");
                Assert.IsFalse(flow.EndButton(3).GetComponent<ButtonHighlight>().enabled, name + ": the menu button is not");
            }
        }

        [Test]
        public void AHighlightedButtonSwellsByATenthTwiceASecondInRealTimeAndGoesBackWhenOff()
        {
            GameObject button = Make("Button");
            button.transform.localScale = new Vector3(2f, 1f, 1f);
            ButtonHighlight highlight = button.AddComponent<ButtonHighlight>();
            Time.timeScale = 0f;
            // Each row: frames of 1/60 s since the last, the size as a multiple of the button's own.
            // 1 + 0.05 (1 - cos 4πt): at 1/12 s 1.025, at a quarter second the top, at half a
            // second its own size.
            float[][] rows = { new[] { 5f, 1.025f }, new[] { 10f, 1.1f }, new[] { 15f, 1f } };
            foreach (float[] row in rows)
            {
                Frames((int)row[0]);
                Assert.AreEqual(2f * row[1], button.transform.localScale.x, 0.01f, "after " + row[0] + " more frames");
                Assert.AreEqual(row[1], button.transform.localScale.y, 0.01f);
            }
            highlight.enabled = false;
            Assert.AreEqual(new Vector3(2f, 1f, 1f), button.transform.localScale, "its own size again");
            Time.timeScale = 1f;
        }

        void AssertLabel(int button, Color colour, string what)
        {
            Color label = flow.EndButton(button).GetComponentInChildren<UITextLabel>().color;
            Assert.AreEqual(colour.r, label.r, 1e-4f, what);
            Assert.AreEqual(colour.g, label.g, 1e-4f, what);
            Assert.AreEqual(colour.b, label.b, 1e-4f, what);
        }

        [Test]
        public void TheFinishZoneStartsTheFinishOnceWhileTheRiderIsOnTheGround()
        {
            StartRiding();
            Assert.IsFalse(finish.enabled, "stored off until the rider enters");
            // The run's start counted it (the rider physics is off here): the card shows it at the finish.
            LevelPanel card = GameObject.Find("LevelCard").GetComponent<LevelPanel>();
            Assert.AreEqual(LevelPanel.CountCaption + "0", card.countLabel.text);
            PlayerPrefs.SetInt(GameKeys.RunCountKey("Level01"), 1);
            // Both wheels in the air: nothing yet.
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            finish.enabled = true;
            Frames(5);
            Assert.IsFalse(state.finished);
            state.frontWheelAirborne = false;
            Frames(1);
            Assert.IsTrue(state.finished, "one wheel down finishes");
            Frames(60);
            Assert.IsTrue(flow.panelOpen, "the end panel is up");
            Assert.AreEqual(LevelPanel.CountCaption + "1", card.countLabel.text, "the card's count read again");
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.CompletionKey("Level01")), "completion saved by the level menu");
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey));
            Assert.IsTrue(flow.buttonsSwapped, "the completed level's end panel shows the first button in place of the sixth");
            Assert.IsTrue(flow.EndButton(1).GetComponent<Collider>().enabled);
            // A second start is refused: the rider is finished.
            GameObject.Find(LevelObjectNames.Rider).GetComponent<LevelAchievements>().StartFinishSequenceOnce();
            Frames(10);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey), "counted once");
        }

        // Level02 entered by the next-level action: its ride controls slide away under the level
        // menu shown at once (they once stayed drawn when the level flow started before them), and
        // come back when the menu continues the level.
        [Test]
        public void TheNextLevelsRideControlsAreAwayWhileItsLevelMenuStands()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            SaveData.instance.advancedToNextLevel = true;
            LoadLevel("Level02");
            Frames(40);
            Transform groupA = GameObject.Find(RideControls.ControlGroupAName).transform;
            Transform groupB = GameObject.Find(RideControls.ControlGroupBName).transform;
            Assert.AreEqual(0f, Time.timeScale, "frozen behind the level menu");
            Assert.AreEqual(-600f, groupA.localPosition.x, 1e-3f, "the left controls out of the view");
            Assert.AreEqual(600f, groupB.localPosition.x, 1e-3f, "the right controls out of the view");
            GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>().ContinueFromLevelMenu();
            Frames(40);
            Assert.AreEqual(0f, groupA.localPosition.x, 1e-3f, "back in");
            Assert.AreEqual(0f, groupB.localPosition.x, 1e-3f, "back in");
        }

        // The app shell tells of the game going inactive by a message to an object it names; the
        // object lives with the store, in the menus as in a level, and a ride pauses at once.
        [Test]
        public void TheShellsNoticeOfGoingInactiveFindsItsObjectAndPausesTheRide()
        {
            LoadLevel("MainMenu");
            Frames(2);
            GameObject notice = GameObject.Find(ApplicationPauseNotice.ObjectName);
            Assert.IsNotNull(notice, "in the main menu");
            notice.SendMessage("OnApplicationWillPause");
            StartAgain();
            StartRiding();
            notice = GameObject.Find(ApplicationPauseNotice.ObjectName);
            Assert.IsNotNull(notice, "in a level");
            Assert.IsFalse(SaveData.instance.paused);
            notice.SendMessage("OnApplicationWillPause");
            Assert.IsTrue(SaveData.instance.paused);
            Assert.AreEqual(0f, Time.timeScale);
            Assert.IsTrue(flow.panelOpen, "the pause menu is up");
        }

        [Test]
        public void NoFinishForAStoppedOrUnlaunchedRider()
        {
            // Each row: riding, launched, stopped.
            bool[][] cases = { new[] { false, true, false }, new[] { true, false, false }, new[] { true, true, true } };
            foreach (bool[] row in cases)
            {
                StartAgain();
                StartRiding();
                state.riding = row[0];
                state.launched = row[1];
                state.stopped = row[2];
                finish.enabled = true;
                Frames(5);
                Assert.IsFalse(state.finished, string.Join(",", System.Array.ConvertAll(row, v => v.ToString())));
            }
        }

        [Test]
        public void ARecordedFinishWithARewardShowsTheRecordPanelFirstAndTheRewardAfterIt()
        {
            // 29 levels completed before: Level01's finish makes 30 points, the first milestone.
            for (int i = 1; i < 30; ++i)
                PlayerPrefs.SetInt(GameKeys.CompletionKey(SaveData.LevelNames[i]), 1);
            StartRiding();
            SaveData store = SaveData.instance;
            ProgressEntry reward = store.milestones[0];
            store.recordingActive = true;
            GameObject.Find(LevelObjectNames.Rider).GetComponent<LevelAchievements>().StartFinishSequenceOnce();
            int frame = 0;
            while (!flow.recordPanel.enabled && frame++ < 120)
            {
                Frames(1);
                Assert.IsFalse(flow.infoPanel.enabled, "no reward before the record panel, frame " + frame);
            }
            Assert.IsTrue(flow.recordPanel.enabled, "the record panel");
            Assert.That(frame, Is.InRange(88, 95), "1.5 s after the finish's settling frames");
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.RewardKeys[0]), "the reward is booked");
            Assert.IsFalse(store.recordingActive);
            Assert.AreEqual(reward.title, flow.pendingInfoTitle, "the reward waits");
            StringAssert.StartsWith(reward.detail, flow.pendingInfoBody);
            StringAssert.Contains("20", flow.pendingInfoBody, "the points to the next milestone, 50 - 30");
            Frames(60);
            Assert.IsFalse(flow.infoPanel.enabled, "the reward waits for the record panel to close");
            Assert.IsFalse(flow.endPanel.GetComponent<UIPanel>().enabled, "and so does the end panel");

            // Closing the record panel: 0.4 s later the reward, whose closing brings the end panel.
            flow.CancelRecordPanel();
            Frames(23);
            Assert.IsFalse(flow.infoPanel.enabled, "0.4 s after the close");
            Frames(2);
            Assert.IsTrue(flow.infoPanel.enabled, "the reward dialog");
            Assert.AreEqual(reward.title, flow.infoTitleLabel.text);
            Assert.IsFalse(flow.recordPanel.enabled);
            Assert.IsFalse(flow.endPanel.GetComponent<UIPanel>().enabled);
            flow.CloseInfoPanel();
            Frames(2);
            Assert.IsTrue(flow.endPanel.GetComponent<UIPanel>().enabled, "the end panel after the reward");
        }

        // The next run, the rider away from the finish zone: no finish there, and a finish once
        // the rider is in the zone again.
        void RideOnAndIntoTheZone(Rigidbody body)
        {
            Frames(5);
            Assert.IsFalse(state.finished, "no finish away from the zone");
            body.transform.position = finish.transform.position;
            Frames(3);
            Assert.IsTrue(state.finished, "the zone finishes the next run");
        }

        [Test]
        public void ARiderPutBackAtTheStartAfterAFinishDoesNotFinishItsNextRunAtOnce()
        {
            StartRiding();
            Rigidbody body = GameObject.Find(LevelObjectNames.Rider).GetComponent<Rigidbody>();
            body.isKinematic = true;
            Vector3 start = body.transform.position;
            // Into the finish zone: the finish check comes on and the run finishes.
            body.transform.position = finish.transform.position;
            Frames(3);
            Assert.IsTrue(finish.enabled, "the rider's entry switches the check on");
            Assert.IsTrue(state.finished);
            // Back at the start, as a retry puts it: the check goes off, the next run rides on.
            body.transform.position = start;
            Frames(3);
            Assert.IsFalse(finish.enabled, "the rider's leaving switches it off");
            // The retry's restart clears the finish and closes the end panel.
            state.finished = false;
            flow.panelOpen = false;
            RideOnAndIntoTheZone(body);
        }

        [Test]
        public void ARiderThatCrashedInTheFinishZoneAndRestartedDoesNotFinishItsNextRunAtOnce()
        {
            StartRiding();
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            RiderPhysics physics = rider.GetComponent<RiderPhysics>();
            Rigidbody body = rider.GetComponent<Rigidbody>();
            body.isKinematic = true;
            body.transform.position = finish.transform.position;
            Frames(3);
            Assert.IsTrue(finish.enabled, "the rider's entry switches the check on");
            // A crash inside the zone: the ragdoll's colliders come on there and the bike's body
            // comes off the rider.
            physics.Crash();
            Frames(3);
            // The retry's restart puts the rider back at the start and clears the finish; the
            // rig's restore switches the ragdoll's colliders off inside the zone.
            physics.ResetRider();
            state.finished = false;
            flow.panelOpen = false;
            Frames(5);
            Assert.IsFalse(finish.enabled, "nothing of the rider is left in the zone");
            // The next run rides away from the zone: no finish.
            state.enabled = false;
            state.riding = true;
            state.launched = true;
            body.isKinematic = true;
            RideOnAndIntoTheZone(body);
        }
    }
}
