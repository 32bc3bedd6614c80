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

        void StartRiding()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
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

        // Each button's tint, collider and label switches.
        string ButtonStates()
        {
            string states = "";
            for (int n = 1; n <= 8; ++n)
            {
                GameObject button = flow.EndButton(n);
                UIButtonTint tint = button.GetComponent<UIButtonTint>();
                Collider collider = button.GetComponent<Collider>();
                UITextLabel label = button.GetComponentInChildren<UITextLabel>();
                states += n + ":" + (tint != null && tint.enabled ? "t" : "-") + (collider != null && collider.enabled ? "c" : "-") +
                          (label != null && label.enabled ? "l" : "-") + " ";
            }
            return states;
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
            Assert.AreEqual("1:---", b[0]);
            Assert.AreEqual("1:tcl", a[0], "the first button shown");
            Assert.AreEqual("6:tcl", b[5]);
            Assert.AreEqual("6:---", a[5], "the sixth hidden");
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
        public void TheFinishZoneStartsTheFinishOnceWhileTheRiderIsOnTheGround()
        {
            StartRiding();
            Assert.IsFalse(finish.enabled, "stored off until the rider enters");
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
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.CompletionKey("Level01")), "completion saved by the level menu");
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey));
            Assert.IsTrue(flow.buttonsSwapped, "the completed level's end panel shows the first button in place of the sixth");
            Assert.IsTrue(flow.EndButton(1).GetComponent<Collider>().enabled);
            // A second start is refused: the rider is finished.
            GameObject.Find(LevelObjectNames.Rider).GetComponent<LevelAchievements>().StartFinishSequenceOnce();
            Frames(10);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey), "counted once");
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
    }
}
