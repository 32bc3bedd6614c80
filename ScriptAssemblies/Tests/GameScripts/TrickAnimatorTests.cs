using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace GameScripts.Tests
{
    // Trick sequencing on Level01 with fresh preferences: the rider's physics, state and controls
    // are switched off; the tests set the rider state's flags and the controls' values by hand and
    // step 1/60 s frames, while the trick animator and the score keeper run.
    [TestFixture]
    public class TrickAnimatorTests : FreshRun
    {
        TrickAnimator tricks;
        RunScoreKeeper keeper;
        RiderState state;
        RideControls controls;
        Transform figure;

        void StartOnTheGround(string level = LevelObjectNames.FirstLevel)
        {
            GameObject rider = RiderByHand(level);
            tricks = rider.GetComponent<TrickAnimator>();
            keeper = rider.GetComponent<RunScoreKeeper>();
            state = rider.GetComponent<RiderState>();
            controls = rider.GetComponent<RideControls>();
            figure = GameObject.Find(RiderState.RiderFigureName).transform;
        }

        void StartInTheAir(string level = LevelObjectNames.FirstLevel)
        {
            StartOnTheGround(level);
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            state.fullyAirborne = true;
        }

        void Land()
        {
            state.fullyAirborne = false;
            state.frontWheelAirborne = state.rearWheelAirborne = false;
            Frames(3);
        }

        int LastTrickId
        {
            get { return keeper.openCombo.tricks.Count > 0 ? keeper.openCombo.tricks[keeper.openCombo.tricks.Count - 1].id : 0; }
        }

        [Test]
        public void TheDirectionsSectorsPickTheirTricksInBothSets()
        {
            StartInTheAir();
            // Each row: direction, the trick with the alternate set clear, with it set (0: none).
            float[][] cases = {
                new[] { 45f, 21, 22 }, new[] { 90f, 15, 16 }, new[] { 180f, 24, 39 }, new[] { -180f, 24, 39 },
                new[] { -45f, 13, 14 }, new[] { 10f, 29, 34 }, new[] { 120f, 18, 20 }, new[] { -120f, 19, 23 },
                new[] { -90f, 11, 12 },
                // The bounds: each lower bound belongs to the sector it starts.
                new[] { 67.5f, 15, 16 }, new[] { 112.5f, 18, 20 }, new[] { 157.5f, 24, 39 }, new[] { -157.5f, 19, 23 },
                new[] { -67.5f, 11, 12 }, new[] { -22.5f, 13, 14 }, new[] { 22.6f, 21, 22 }, new[] { -112.4f, 11, 12 },
                new[] { -112.6f, 19, 23 }, new[] { -157.6f, 24, 39 }, new[] { 0.01f, 29, 34 },
                // No direction, and the two directions that belong to no sector.
                new[] { 0f, 0, 0 }, new[] { 22.5f, 0, 0 }, new[] { -112.5f, 0, 0 },
            };
            foreach (float[] row in cases)
                for (int set = 0; set < 2; ++set)
                {
                    TrickRecord picked = tricks.SectorTrick(row[0], set == 1);
                    Assert.AreEqual((int)row[1 + set], picked != null ? picked.id : 0, "direction " + row[0] + ", alternate " + (set == 1));
                }
        }

        [Test]
        public void ADirectionStartsItsTrickInTheAirOnlyAndABoundaryKeepsTheSelection()
        {
            // No trick is selected yet: 22.5 degrees starts nothing.
            StartInTheAir();
            controls.stickAngle = 22.5f;
            Frames(1);
            Assert.IsFalse(state.trickPlaying, "nothing selected yet");
            Assert.AreEqual(0, keeper.openCombo.tricks.Count);

            // 90 degrees starts record 15 and scores it at once; then 22.5 keeps it selected.
            controls.stickAngle = 90f;
            Frames(1);
            Assert.IsTrue(state.trickPlaying);
            Assert.AreEqual(15, LastTrickId);
            Assert.AreEqual(2000f, keeper.comboPoints, 0.01f);
            controls.stickAngle = 22.5f;
            Frames(1);
            Assert.AreEqual(15, tricks.selectedTrick.id, "22.5 keeps the selection");

            // On the ground nothing starts.
            StartAgain();
            StartOnTheGround();
            controls.stickAngle = 90f;
            Frames(2);
            Assert.IsFalse(state.trickPlaying, "on the ground");
            Assert.AreEqual(0, keeper.openCombo.tricks.Count);
        }

        [Test]
        public void ASimpleTrickEndsOnlyAfterItsStartClipAndScoresWhenTheRiderLands()
        {
            // Record 15: a start clip of 0.5 s at 1.65 (flagged 0.3 s × 0.99), an end clip of 0.4 s
            // at 1.55 (the trick ends 0.258 s × 0.95 after it starts).
            StartInTheAir();
            controls.stickAngle = 90f;
            Frames(1);
            controls.stickAngle = 0f;
            Frames(10);
            Assert.IsTrue(tricks.simpleClipPlaying, "the start clip still plays");
            Assert.IsTrue(state.trickPlaying);
            Frames(9);
            Assert.IsTrue(state.trickPlaying, "the end clip plays");
            Frames(20);
            Assert.IsFalse(state.trickPlaying, "the trick is over");
            Assert.IsFalse(tricks.simpleClipPlaying);

            // A flip in the same combo: (2000 + 2500) × 1.2 banked once both wheels are down.
            tricks.ReportFlip();
            Assert.AreEqual(1, keeper.openCombo.kindTwoCount);
            Land();
            Assert.AreEqual(5400, keeper.GetTotalScore());
        }

        [Test]
        public void HoldingALinkedTricksDirectionRepeatsItWithItsVariants()
        {
            // Record 24 held at 180 degrees: each loop replaces the combo's last trick with the
            // variant of its repeat count; the fifth and later loops score 28.
            StartInTheAir();
            controls.stickAngle = 180f;
            List<int> variants = new List<int>();
            int repeats = 1;
            for (int frame = 0; frame < 200 && variants.Count < 6; ++frame)
            {
                Frames(1);
                if (tricks.repeatCount != repeats)
                {
                    repeats = tricks.repeatCount;
                    variants.Add(LastTrickId);
                }
            }
            Assert.AreEqual(new[] { 25, 26, 27, 28, 28, 28 }, variants.ToArray());
            Assert.AreEqual(1, keeper.openCombo.tricks.Count, "each repeat replaces the last trick");

            // Letting go ends it: the end clip plays and the repeat count is back at 1.
            controls.stickAngle = 0f;
            for (int frame = 0; frame < 60 && tricks.repeatCount != 1; ++frame)
                Frames(1);
            Assert.AreEqual(1, tricks.repeatCount);
            Assert.IsTrue(tricks.linkedClipPlaying, "the end clip");
        }

        [Test]
        public void TheRepeatVariantOfOtherTricksOrCountsIsEmpty()
        {
            StartInTheAir();
            // Each row: the trick, the repeat count, the variant's id.
            int[][] cases = {
                new[] { 24, 2, 25 }, new[] { 24, 5, 28 }, new[] { 24, 9, 28 }, new[] { 29, 3, 31 }, new[] { 34, 4, 37 },
                new[] { 39, 2, 40 }, new[] { 39, 1, 0 }, new[] { 15, 2, 0 }, new[] { 25, 2, 0 },
            };
            foreach (int[] row in cases)
            {
                tricks.repeatCount = row[1];
                Assert.AreEqual(row[2], tricks.RepeatVariant(tricks.Trick(row[0])).id, "trick " + row[0] + " at " + row[1]);
            }
        }

        [Test]
        public void ASpinAcceleratesBoostsAndStopsAtTouchDown()
        {
            // Each row: ground frames with the spin input (the preload), air frames, the boost held,
            // the expected spin speed.
            object[][] cases = {
                // A fresh spin: 210 at once, then 8 a frame.
                new object[] { 0, 1, false, 218f },
                new object[] { 0, 3, false, 234f },
                // Five frames of preload on the ground add 1 each.
                new object[] { 5, 0, false, 5f },
                new object[] { 5, 1, false, 223f },
                // The boost adds 4 a frame on top.
                new object[] { 0, 3, true, 246f },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartOnTheGround();
                controls.throttle = 1f;
                Frames((int)row[0]);
                state.frontWheelAirborne = state.rearWheelAirborne = true;
                controls.pedal = (bool)row[2];
                Frames((int)row[1]);
                string what = row[0] + " ground frames, " + row[1] + " air frames, boost " + row[2];
                Assert.AreEqual((float)row[3], state.figureTurnAngle, 0.01f, what);
            }

            // Above 350 the spin gains 8 / 1.5 a frame, and stops gaining at 700.
            StartAgain();
            StartInTheAir();
            controls.throttle = 1f;
            Frames(1);
            state.figureTurnAngle = 360f;
            Frames(1);
            Assert.AreEqual(365.333f, state.figureTurnAngle, 0.01f, "above half the top speed");
            state.figureTurnAngle = 701f;
            Frames(1);
            Assert.AreEqual(701f, state.figureTurnAngle, 0.01f, "at the top speed");

            // Both wheels down in the middle of the spin: the speed drops to 0.
            state.frontWheelAirborne = state.rearWheelAirborne = false;
            Frames(1);
            Assert.AreEqual(0f, state.figureTurnAngle);
        }

        [Test]
        public void AFullSpinIsReportedAtItsHalfTurnAndEndsNearItsStart()
        {
            StartInTheAir();
            AchievementCenter service = AchievementCenter.instance;
            Assert.IsNotNull(service, "Level01's achievement service");
            int spinsBefore = service.counter1;
            controls.throttle = 1f;
            int frame = 0;
            while (!keeper.spinActive && frame++ < 120)
                Frames(1);
            Assert.IsTrue(keeper.spinActive, "the spin is reported");
            float y = figure.localEulerAngles.y;
            Assert.IsTrue(y > 80f && y < 280f, "at the half turn: " + y);
            Assert.IsTrue(state.figureTurned, "turned away");
            Assert.AreEqual(1, keeper.openCombo.spins);
            Assert.AreEqual(spinsBefore + 1, service.counter1, "the spin counter");

            // Letting go after the half turn: the figure coasts on to its start and the spin ends.
            controls.throttle = 0f;
            frame = 0;
            while (state.followRiderYaw && frame++ < 120)
                Frames(1);
            Assert.IsFalse(state.followRiderYaw, "the spin stopped");
            Assert.IsFalse(keeper.spinActive, "the spin ended in the scoring");
            y = figure.localEulerAngles.y;
            Assert.IsTrue(y > 350f || y < 10f, "back near the start: " + y);
            Land();
            Assert.Greater(keeper.GetTotalScore(), 0, "the spin's seconds score");
        }

        [Test]
        public void HoldsAndOneWheelTricksAreReportedOnceWhileTheyLast()
        {
            // Each row: the rider-state flag raised, the trick reported (a tenth of its points at once);
            // the wheels are off the ground, so the combo stays open.
            object[][] cases = {
                new object[] { "rearContactHeld", 4 }, new object[] { "frontContactHeld", 5 }, new object[] { "bothContactHeld", 6 },
                new object[] { "rearPlatformConfirmed", 7 }, new object[] { "frontPlatformConfirmed", 8 },
                new object[] { "wheelieHeld", 9 }, new object[] { "stoppieHeld", 10 },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartInTheAir();
                state.fullyAirborne = false;
                string flag = (string)row[0];
                int id = (int)row[1];
                SetFlag(flag, true);
                Frames(3);
                Assert.AreEqual(1, keeper.openCombo.tricks.Count, flag + ": reported once");
                Assert.AreEqual(id, LastTrickId, flag);
                Assert.AreEqual(tricks.Trick(id).points / 10f, keeper.comboPoints, 0.01f, flag);
                Assert.IsTrue(keeper.heldActive, flag + ": held");
                SetFlag(flag, false);
                Frames(1);
                if (id <= 8)
                    Assert.IsFalse(keeper.heldActive, flag + ": over");
            }

            // A wheelie and a stoppie at once: the wheelie is reported.
            StartAgain();
            StartInTheAir();
            state.wheelieHeld = state.stoppieHeld = true;
            Frames(1);
            Assert.AreEqual(9, LastTrickId);

            // A trick in progress: no hold is reported.
            StartAgain();
            StartInTheAir();
            state.fullyAirborne = false;
            state.trickPlaying = true;
            state.rearContactHeld = true;
            Frames(2);
            Assert.AreEqual(0, keeper.openCombo.tricks.Count, "while a trick plays");
        }

        void SetFlag(string name, bool value)
        {
            typeof(RiderState).GetProperty(name).SetValue(state, value, null);
        }

        [Test]
        public void GoingDownLosesTheComboOnce()
        {
            StartInTheAir();
            tricks.ReportFlipVariant();
            Assert.AreEqual(4000f, keeper.comboPoints, 0.01f);
            Assert.AreEqual(1, keeper.openCombo.kindThreeCount);
            state.stopped = true;
            Frames(1);
            Assert.AreEqual(0f, keeper.comboPoints);
            Assert.IsTrue(tricks.downReported);
            state.stopped = false;
            Frames(1);
            Assert.IsFalse(tricks.downReported);
        }

        [Test]
        public void ATrickInAFallSensedByTheRiderStateScoresAtTheLanding()
        {
            // Level01's rider dropped from 5 units above the ground with its own state sensing the
            // air and the ground by its rays (its physics and controls stay off): record 15
            // started in the fall and ended before the landing banks its 2000 points.
            StartOnTheGround();
            state.enabled = true;
            Rigidbody body = GameObject.Find(LevelObjectNames.Rider).GetComponent<Rigidbody>();
            body.isKinematic = false;
            body.transform.position = new Vector3(0f, 5.75f, 0f);
            body.velocity = Vector3.zero;
            body.angularVelocity = Vector3.zero;
            Frames(6);
            Assert.IsTrue(state.fullyAirborne, "the state senses the air");
            controls.stickAngle = 90f;
            Frames(1);
            controls.stickAngle = 0f;
            Assert.IsTrue(state.trickPlaying);
            int frame = 0;
            while (state.trickPlaying && frame++ < 60)
                Frames(1);
            Assert.IsFalse(state.trickPlaying, "the trick ended in the air");
            Assert.IsTrue(state.frontWheelAirborne && state.rearWheelAirborne, "still falling");
            frame = 0;
            while ((state.frontWheelAirborne || state.rearWheelAirborne) && frame++ < 120)
                Frames(1);
            Frames(3);
            Assert.AreEqual(2000, keeper.GetTotalScore());
        }

        [Test]
        public void OnTheFourLevelsWithoutOneWheelTricksNoneIsReportedAndNoGoalAsksForOne()
        {
            // Each row: the level, whether a wheelie or a stoppie held there is reported.
            object[][] cases = {
                new object[] { "Level24", false }, new object[] { "Level26", false }, new object[] { "Level39", false },
                new object[] { "Level44", false }, new object[] { "Level13", true }, new object[] { "Level01", true },
            };
            foreach (object[] row in cases)
                foreach (string flag in new[] { "wheelieHeld", "stoppieHeld" })
                {
                    StartAgain();
                    string level = (string)row[0];
                    StartInTheAir(level);
                    Assert.AreEqual(level, Application.loadedLevelName);
                    state.fullyAirborne = false;
                    SetFlag(flag, true);
                    Frames(3);
                    bool reported = (bool)row[1];
                    Assert.AreEqual(reported ? 1 : 0, keeper.openCombo.tricks.Count, level + ", " + flag);
                    Assert.AreEqual(reported, keeper.heldActive, level + ", " + flag + ": held");
                    Assert.AreEqual(!reported, keeper.comboPoints == 0f, level + ", " + flag + ": points");
                    // The catalogue's goals of a level without them name airborne tricks only.
                    LevelRecord record = SaveData.instance.GetLevelRecord(level);
                    foreach (List<RunRecord> goal in new[] { record.comboGoals1, record.comboGoals2, record.comboGoals3 })
                        foreach (RunRecord run in goal)
                            foreach (TrickRecord trick in run.tricks)
                                if (!reported)
                                    Assert.AreNotEqual(2, trick.chainMark, level + ": goal trick " + trick.name);
                }
        }

        [Test]
        public void LevelOnesStoredCombinationGoalsAreMetByTheTricksTheyName()
        {
            // Each row: the stored tier, the tricks scored in one jump (1: a spin), whether the
            // tier's goal (a Lazy Boy, a spin, a Lazy Boy with a spin) is met when they are banked
            // at the landing.
            object[][] cases = {
                new object[] { 1, new[] { 21 }, true },
                new object[] { 1, new[] { 15 }, false },
                new object[] { 1, new[] { 21, 21 }, false },
                new object[] { 1, new[] { 21, 1 }, false },
                new object[] { 2, new[] { 1 }, true },
                new object[] { 2, new[] { 21 }, false },
                new object[] { 3, new[] { 21, 1 }, true },
                new object[] { 3, new[] { 1, 21 }, true },
                new object[] { 3, new[] { 15, 1 }, false },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                PlayerPrefs.SetInt(GameKeys.TierKey("Level01"), (int)row[0]);
                StartInTheAir();
                ProgressData progress = tricks.GetComponent<ProgressData>();
                string what = "tier " + row[0] + ": " + string.Join(", ", System.Array.ConvertAll((int[])row[1], i => i.ToString()));
                Assert.AreEqual((int)row[0], progress.tier, what);
                Assert.AreEqual(1, StoredGoal(progress.currentRecord, (int)row[0]).Count, what + ": the stored goal");
                foreach (int id in (int[])row[1])
                {
                    if (id == 1)
                        keeper.StartSpin(tricks.Trick(1));
                    else
                        keeper.ScoreTrick(tricks.Trick(id));
                }
                Assert.IsFalse(progress.comboGoalMet, what + ": nothing before the landing");
                Land();
                Assert.IsFalse(keeper.comboActive, what + ": banked");
                Assert.AreEqual((bool)row[2], progress.comboGoalMet, what);
            }
        }

        static List<RunRecord> StoredGoal(LevelRecord record, int tier)
        {
            return tier == 2 ? record.comboGoals2 : tier == 3 ? record.comboGoals3 : record.comboGoals1;
        }
    }
}
