using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The tutorial's step machine on Level01 (no tutorial scene is built yet): a controller on an
    // object of the tutorial's name, told the tricks by the rider's trick animator; the rider's
    // physics, state and controls are off and set by hand, 1/60 s frames.
    [TestFixture]
    public class TutorialControllerTests : FreshRun
    {
        TutorialController tutorial;
        TrickAnimator tricks;
        RiderState state;
        RideControls controls;
        LevelFlowController flow;

        void StartWithTutorial()
        {
            GameObject rider = RiderByHand();
            tricks = rider.GetComponent<TrickAnimator>();
            state = rider.GetComponent<RiderState>();
            controls = rider.GetComponent<RideControls>();
            flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            GameObject host = new GameObject(TrickAnimator.ReceiverName);
            tutorial = host.AddComponent<TutorialController>();
            tutorial.expectedTrickA = 24;
            tutorial.failText3 = "Hold the barhop!";
            Frames(1);
            // The animator found its receiver at start, before this one existed.
            tricks.messageReceiver = host;
            // The first challenge armed, its checkpoint next.
            tutorial.step = 3;
            tutorial.challengeArmed = true;
            tutorial.expectedTrick = 24;
        }

        [Test]
        public void ARepeatWithdrawsTheTrickAskedFor()
        {
            StartWithTutorial();
            Assert.IsTrue(tricks.notifyReceiver, "the controller asks for the tricks");
            // Each row: the trick asked for, the kinds reported in order, met afterwards.
            object[][] cases = {
                new object[] { 24, new[] { 24 }, true }, new object[] { 24, new[] { 24, 25 }, false },
                new object[] { 25, new[] { 25, 26 }, false }, new object[] { 34, new[] { 34, 35 }, false },
                new object[] { 29, new[] { 29, 30 }, true }, new object[] { 24, new[] { 24, 26 }, true },
                new object[] { 24, new[] { 25 }, false }, new object[] { 24, new[] { 24, 25, 24 }, true },
            };
            foreach (object[] row in cases)
            {
                tutorial.challengeMet = false;
                tutorial.expectedTrick = (int)row[0];
                foreach (int kind in (int[])row[1])
                    tutorial.ReportTrick(kind);
                Assert.AreEqual((bool)row[2], tutorial.challengeMet, "asked " + row[0] + ", seen " + string.Join(",", System.Array.ConvertAll((int[])row[1], k => k.ToString())));
            }
            // With no challenge armed the report is still compared with the last trick asked for.
            tutorial.challengeArmed = false;
            tutorial.challengeMet = false;
            tutorial.expectedTrick = 15;
            tutorial.ReportTrick(15);
            Assert.IsTrue(tutorial.challengeMet);
        }

        // Holds the barhop's direction in the air for five frames, or on until its repeat count
        // reaches the loops asked for, then lets go until the trick has ended.
        void Barhop(int loops)
        {
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            state.fullyAirborne = true;
            controls.stickAngle = 180f;
            for (int frame = 0; frame < 200 && (frame < 5 || tricks.repeatCount < loops); ++frame)
                Frames(1);
            controls.stickAngle = 0f;
            for (int frame = 0; frame < 60 && state.trickPlaying; ++frame)
                Frames(1);
            Assert.IsFalse(state.trickPlaying, "the barhop ended");
        }

        [Test]
        public void AChallengeWithdrawnByARepeatCrashesTheRiderAtTheCheckpointInOrange()
        {
            StartWithTutorial();
            Barhop(2);
            Assert.IsFalse(tutorial.challengeMet, "the loop reported 25 and withdrew the barhop");
            tutorial.CheckChallenge();
            Assert.IsTrue(state.crashed, "crashed at the checkpoint");
            Assert.AreEqual(3, tutorial.step, "the challenge runs again");
            // Level01 is no tutorial scene: the crash's own text shows first, the failure text after it.
            for (int frame = 0; frame < 400 && flow.messageLabel.text != "Hold the barhop!"; ++frame)
                Frames(1);
            Assert.AreEqual("Hold the barhop!", flow.messageLabel.text);
            Color orange = new Color(1f, 170f / 255f, 0f);
            Color shown = flow.messageLabel.color;
            Assert.AreEqual(orange.r, shown.r, 1e-3f);
            Assert.AreEqual(orange.g, shown.g, 1e-3f);
            Assert.AreEqual(orange.b, shown.b, 1e-3f);
        }

        [Test]
        public void AMetChallengeCompletesItsStepAndARestartResumesAtStepFour()
        {
            StartWithTutorial();
            Barhop(1);
            Assert.IsTrue(tutorial.challengeMet, "one barhop, no loop");
            tutorial.CheckChallenge();
            Assert.IsFalse(state.crashed);
            Assert.AreEqual(4, tutorial.step);
            Assert.IsFalse(tutorial.challengeArmed || tutorial.challengeMet);
            Assert.IsTrue(tutorial.resumeAtStep4);
            tutorial.Restart();
            Assert.AreEqual(4, tutorial.step, "resumes after the first challenge");
            tutorial.resumeAtStep4 = false;
            tutorial.Restart();
            Assert.AreEqual(1, tutorial.step);
        }

        [Test]
        public void AStepZoneDoesNothingWhileTheHintPanelIsOpenOrAChallengeRuns()
        {
            StartWithTutorial();
            GameObject zone = new GameObject("StepZone");
            TutorialTrigger3 relay = zone.AddComponent<TutorialTrigger3>();
            Collider other = zone.AddComponent<BoxCollider>();
            Frames(1);
            tutorial.step = 1;
            tutorial.challengeArmed = false;
            flow.hintPanelOpen = true;
            relay.SendMessage("OnTriggerEnter", other);
            Assert.AreEqual(1, tutorial.step, "hint panel open");
            tutorial.challengeArmed = true;
            flow.hintPanelOpen = false;
            relay.SendMessage("OnTriggerEnter", other);
            Assert.AreEqual(1, tutorial.step, "challenge running");
            tutorial.challengeArmed = false;
            relay.SendMessage("OnTriggerEnter", other);
            Assert.AreEqual(2, tutorial.step);
            Assert.IsTrue(flow.hintPanelOpen);
        }

        [Test]
        public void HoldingTheKeyThroughAHoldZoneNeverCrashesLettingGoCrashesOnce()
        {
            GameObject rider = RiderByHand();
            state = rider.GetComponent<RiderState>();
            controls = rider.GetComponent<RideControls>();
            TutorialHints hints = new GameObject(TrickAnimator.ReceiverName).AddComponent<TutorialHints>();
            Frames(1);
            hints.holdRequired = true;
            controls.pedal = true;
            Frames(30);
            Assert.IsFalse(state.crashed, "held through");
            RunTrace.enabled = true;
            NativeLog.BeginCapture();
            controls.pedal = false;
            Frames(5);
            string log = NativeLog.EndCapture();
            Assert.IsTrue(state.crashed, "let go");
            string line = "message \"" + TutorialHints.HoldFailText + "\"";
            Assert.AreEqual(1, log.Split(new[] { line }, System.StringSplitOptions.None).Length - 1, log);
        }
    }
}
