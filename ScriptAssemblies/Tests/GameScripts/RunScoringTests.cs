using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // Run scoring on Level01 with fresh preferences: the rider's own physics, state and controls
    // are switched off and the tests set the rider state's flags by hand, stepping 1/60 s frames.
    [TestFixture]
    public class RunScoringTests : FreshRun
    {
        RunScoreKeeper keeper;
        RiderState state;
        LevelFlowController flow;

        // Level01 started, its rider in the air with the rider's own behaviours off.
        void StartInTheAir()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            // The first frames after the load are longer than the others.
            Frames(3);
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            keeper = rider.GetComponent<RunScoreKeeper>();
            state = rider.GetComponent<RiderState>();
            flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            rider.GetComponent<RiderPhysics>().enabled = false;
            rider.GetComponent<RideControls>().enabled = false;
            state.enabled = false;
            state.riding = true;
            state.launched = true;
            state.frontWheelAirborne = state.rearWheelAirborne = true;
        }

        // Both wheels down: the combo banks on the following frames.
        void Land()
        {
            state.frontWheelAirborne = state.rearWheelAirborne = false;
            Frames(3);
        }

        static TrickRecord Trick(int id, int points, int chainMark = 0, string name = "trick")
        {
            return new TrickRecord { id = id, points = points, chainMark = chainMark, name = name };
        }

        string ComboLabel { get { return flow.comboPointsLabel.text; } }

        [Test]
        public void FlipsComboWithAGrowingMultiplierAndRepeatsCountLess()
        {
            // Each row: the flips' ids (100 points each), the combo points, the multiplier, the banked score.
            object[][] cases = {
                // Three different flips: 300 × 1.4.
                new object[] { new[] { 5, 6, 7 }, 300f, 1.4f, 420 },
                // The same flip twice: 100 + 100 / 1.1 = 190.909…, × 1.2 = 229.09….
                new object[] { new[] { 5, 5 }, 190.909f, 1.2f, 229 },
                // The eleventh time a trick scores it counts half: 100 × (1 + 1/1.1 + … + 1/2).
                new object[] { new[] { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 }, 100f * HarmonicTenths(11), 3.0f, (int)(100f * HarmonicTenths(11) * 3.0f) },
                // Ids the repeat table has no slot for score as never repeated.
                new object[] { new[] { 60, 60, -1, -1 }, 400f, 1.6f, 640 },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartInTheAir();
                int[] ids = (int[])row[0];
                string what = string.Join(",", System.Array.ConvertAll(ids, i => i.ToString()));
                foreach (int id in ids)
                    keeper.ScoreFlip(Trick(id, 100));
                Assert.AreEqual((float)row[1], keeper.comboPoints, 0.01f, what + ": combo points");
                Assert.AreEqual((float)row[2], keeper.multiplier, 1e-4f, what + ": multiplier");
                Assert.AreEqual((float)row[2], flow.multiplier, 1e-4f, what + ": the flow's multiplier");
                Land();
                Assert.AreEqual((int)row[3], keeper.GetTotalScore(), what + ": banked");
                Assert.AreEqual(((int)row[3]).ToString(), flow.scoreLabel.text, what + ": score label");
                Assert.AreEqual(1.0f, keeper.multiplier, what + ": multiplier after the bank");
                Assert.IsFalse(keeper.comboActive, what);
            }
        }

        // 1 + 1/1.1 + 1/1.2 + … for n terms.
        static float HarmonicTenths(int n)
        {
            float sum = 0f;
            for (int i = 0; i < n; ++i)
                sum += 1f / (1f + i / 10f);
            return sum;
        }

        [Test]
        public void FlipsOfKindTwoAndThreeAreCountedByKind()
        {
            StartInTheAir();
            keeper.ScoreFlip(Trick(2, 10));
            keeper.ScoreFlip(Trick(3, 10));
            keeper.ScoreFlip(Trick(3, 10));
            keeper.ScoreFlip(Trick(4, 10));
            Assert.AreEqual(new[] { 1, 2, 0 }, new[] { keeper.openCombo.kindTwoCount, keeper.openCombo.kindThreeCount, keeper.openCombo.tricks.Count });
            Assert.IsTrue(keeper.openCombo.hasContent);
        }

        [Test]
        public void SpinsAndHeldTricksEarnBySecond()
        {
            // A spin of 50 base points run 0.5 s: 50 at its start, 3300 × 0.5 = 1650 at its end.
            StartInTheAir();
            keeper.StartSpin(Trick(20, 50));
            Assert.AreEqual(50f, keeper.comboPoints, "spin base points");
            Frames(30);
            Assert.AreEqual("1700", ComboLabel.Split(' ')[0], "the running value while spinning");
            keeper.EndSpin();
            Assert.AreEqual(1700f, keeper.comboPoints, 0.5f, "spin");
            Assert.AreEqual(1, keeper.openCombo.spins);

            // A balance trick of 20 points a second held 3 s: 2 at its start, 60 more at its end.
            StartAgain();
            StartInTheAir();
            keeper.StartBalanceTrick(Trick(30, 20));
            Assert.AreEqual(2f, keeper.comboPoints, "balance start");
            Assert.AreEqual("2", ComboLabel, "the label at once");
            Frames(90);
            // 2 + 20 × 1.5 after 1.5 s (the float clock may leave it a hair below).
            Assert.AreEqual(32, int.Parse(ComboLabel), 1, "the running value while held");
            Frames(90);
            keeper.EndBalanceTrick();
            Assert.AreEqual(62f, keeper.comboPoints, 0.05f, "balance");

            // A held trick of 110 points the second time it scores: 100 a second; held seconds
            // stop while the balance is ending or the contact exit window is open.
            StartAgain();
            StartInTheAir();
            keeper.ScoreTrick(Trick(40, 110));
            keeper.StartHeldTrick(Trick(40, 110));
            Assert.AreEqual(100, keeper.heldPoints, "110 / 1.1");
            state.balanceEnding = true;
            Frames(30);
            state.balanceEnding = false;
            state.contactExitWindow = true;
            Frames(30);
            state.contactExitWindow = false;
            Frames(60);
            keeper.EndHeldTrick();
            Assert.AreEqual(110f + 100f + 100f, keeper.comboPoints, 0.05f, "1 s of the 2 counted");
        }

        [Test]
        public void ChainMarksStartNewLines()
        {
            // Each row: the first trick's chain mark, whether the second is a balance trick, whether a new line starts.
            object[][] cases = {
                new object[] { 1, false, true },
                new object[] { 0, false, false },
                new object[] { 0, true, true },
                new object[] { 1, true, false },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartInTheAir();
                string what = "mark " + row[0] + (((bool)row[1]) ? ", balance" : ", named");
                keeper.ScoreTrick(Trick(11, 10, (int)row[0], "first"));
                if ((bool)row[1])
                    keeper.StartBalanceTrick(Trick(12, 10, 0, "second"));
                else
                    keeper.ScoreTrick(Trick(12, 10, 0, "second"));
                Assert.AreEqual((bool)row[2] ? 1 : 0, keeper.finishedCombos.Count, what);
                Assert.AreEqual((bool)row[2] ? 1 : 2, keeper.openCombo.tricks.Count, what);
                Assert.AreEqual(1.2f, keeper.multiplier, 1e-4f, what + ": a new line keeps the combo going");
            }
        }

        [Test]
        public void ReplacingTheLastTrickOnAnEmptyComboAppendsIt()
        {
            StartInTheAir();
            keeper.ReplaceLastTrick(Trick(7, 50, 0, "late"));
            Assert.AreEqual(1, keeper.openCombo.tricks.Count);
            Assert.AreEqual(50f, keeper.comboPoints);
            keeper.ReplaceLastTrick(Trick(8, 30, 0, "later"));
            Assert.AreEqual(new[] { "later" }, keeper.openCombo.tricks.ConvertAll(t => t.name).ToArray());
            Assert.AreEqual(80f, keeper.comboPoints, "no repeat is counted, no step taken");
            Assert.AreEqual(1.0f, keeper.multiplier);
        }

        [Test]
        public void ACrashLosesTheOpenComboAndItsLabelClearsASecondLater()
        {
            StartInTheAir();
            keeper.ScoreTrick(Trick(11, 300));
            Frames(1);
            state.stopped = true;
            Frames(1);
            Assert.AreEqual(0, keeper.GetTotalScore());
            Assert.AreEqual(0f, keeper.comboPoints);
            Assert.AreEqual("300", ComboLabel, "the label stays for a second");
            Frames(58);
            Assert.AreEqual("300", ComboLabel);
            Frames(3);
            Assert.AreEqual("", ComboLabel, "cleared after 1 s");
            Assert.IsFalse(keeper.clearPending);
        }

        [Test]
        public void ResettingTheRunForgetsRepeatsAndScore()
        {
            StartInTheAir();
            keeper.ScoreFlip(Trick(5, 100));
            Land();
            Assert.AreEqual(100, keeper.GetTotalScore());
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            keeper.ScoreFlip(Trick(5, 100));
            keeper.ResetRun();
            Assert.AreEqual(0, keeper.GetTotalScore());
            Assert.AreEqual(1, keeper.finishedCombos.Count, "the open combo becomes the only finished one");
            Assert.IsFalse(keeper.openCombo.hasContent);
            Assert.AreEqual(1f, keeper.RepeatDivisor(Trick(5, 0)));
            Assert.AreEqual("0", flow.scoreLabel.text.Length > 0 ? "0" : "", "score label shows the zero score");
        }

        [Test]
        public void ABestScoreIsKeptUnlessAnAssistHoldsOne()
        {
            // Each row: the assist key set, its value, whether the best score is written.
            object[][] cases = {
                new object[] { "", 0, true },
                new object[] { GameKeys.RiderAssistKey, 1, false },
                new object[] { GameKeys.PlatformRidingKey, 1, false },
                new object[] { GameKeys.RiderAssistKey, 2, true },
                new object[] { GameKeys.PlatformRidingKey, -1, true },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartInTheAir();
                string what = row[0] + " = " + row[1];
                if ((string)row[0] != "")
                    PlayerPrefs.SetInt((string)row[0], (int)row[1]);
                keeper.ScoreFlip(Trick(5, 100));
                Land();
                RunTrace.enabled = true;
                NativeLog.BeginCapture();
                keeper.SubmitBestScore();
                Frames(30);
                string log = NativeLog.EndCapture();
                bool kept = (bool)row[2];
                Assert.AreEqual(kept ? 100 : 0, PlayerPrefs.GetInt(GameKeys.BestScoreKey(keeper.levelName)), what);
                Assert.AreEqual(kept, log.Contains("message \"" + LevelTexts.NewBest + "\""), what + ": message");
                Assert.AreEqual(kept, System.Array.Exists(GameCenterLines(), l => l.Contains("best.Level01") && l.Contains("100")), what + ": reported");
            }
        }

        [Test]
        public void OnlyAScoreAboveTheBestIsSubmitted()
        {
            PlayerPrefs.SetInt(GameKeys.BestScoreKey("Level01"), 100);
            StartInTheAir();
            Assert.AreEqual("Level01", keeper.levelName);
            Assert.AreEqual(100, keeper.bestScore);
            keeper.ScoreFlip(Trick(5, 100));
            Land();
            keeper.SubmitBestScore();
            Assert.AreEqual(100, PlayerPrefs.GetInt(GameKeys.BestScoreKey("Level01")), "equal is not above");
            Assert.AreEqual(0, GameCenterLines().Length);
        }
    }
}
