using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // Goals, tiers, milestones and the finish achievements on Level01 with fresh preferences.
    [TestFixture]
    public class ProgressTests : FreshRun
    {
        ProgressData progress;
        LevelAchievements achievements;
        LevelFlowController flow;

        void StartLevel()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            progress = rider.GetComponent<ProgressData>();
            achievements = rider.GetComponent<LevelAchievements>();
            flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
        }

        static LevelRecord Goals()
        {
            LevelRecord record = new LevelRecord();
            record.firstGoal = new[] { 100, 200, 300 };
            record.secondGoal = new[] { 1000, 2000, 3000 };
            return record;
        }

        [Test]
        public void AMeasuredGoalIsMetOnlyStrictlyAboveItsThreshold()
        {
            // Each row: tier, value, first goal met, second goal met.
            object[][] cases = {
                new object[] { 1, 100f, false, false },
                new object[] { 1, 100.01f, true, false },
                new object[] { 2, 200f, false, false },
                new object[] { 2, 2000.5f, true, true },
                new object[] { 3, 300f, false, false },
                new object[] { 1, float.NaN, false, false },
                new object[] { 1, float.PositiveInfinity, true, true },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartLevel();
                progress.currentRecord = Goals();
                progress.tier = (int)row[0];
                float value = (float)row[1];
                progress.CheckFirstGoal(value);
                progress.CheckSecondGoal(value);
                string what = "tier " + row[0] + ", " + value;
                Assert.AreEqual((bool)row[2], progress.firstGoalMet, what + ": first");
                Assert.AreEqual((bool)row[3], progress.secondGoalMet, what + ": second");
                Assert.AreEqual((bool)row[2], flow.notifyGoal1Request, what + ": notice 1");
                Assert.AreEqual((bool)row[3], flow.notifyGoal2Request, what + ": notice 2");
            }
        }

        static RunRecord Run(int three, int two, int spins, params int[] ids)
        {
            List<TrickRecord> tricks = new List<TrickRecord>();
            foreach (int id in ids)
                tricks.Add(new TrickRecord { id = id, name = "t" + id });
            return new RunRecord(three, two, spins, tricks, true);
        }

        [Test]
        public void TheComboGoalAsksForTheSameRunsAndTrickIds()
        {
            List<RunRecord> goal = new List<RunRecord> { Run(1, 0, 1, 4, 5), Run(0, 2, 0) };
            // Each row: what is banked, whether it matches.
            object[][] cases = {
                new object[] { "same", new List<RunRecord> { Run(1, 0, 1, 4, 5), Run(0, 2, 0) }, true },
                new object[] { "one run short", new List<RunRecord> { Run(1, 0, 1, 4, 5) }, false },
                new object[] { "tricks swapped", new List<RunRecord> { Run(1, 0, 1, 5, 4), Run(0, 2, 0) }, false },
                new object[] { "one spin more", new List<RunRecord> { Run(1, 0, 2, 4, 5), Run(0, 2, 0) }, false },
                new object[] { "a kind count differs", new List<RunRecord> { Run(1, 0, 1, 4, 5), Run(0, 1, 0) }, false },
                new object[] { "one trick more", new List<RunRecord> { Run(1, 0, 1, 4, 5, 6), Run(0, 2, 0) }, false },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                StartLevel();
                LevelRecord record = Goals();
                record.comboGoals1 = goal;
                progress.currentRecord = record;
                progress.CheckComboGoal((List<RunRecord>)row[1]);
                Assert.AreEqual((bool)row[2], progress.comboGoalMet, (string)row[0]);
                Assert.AreEqual((bool)row[2], flow.notifyGoal3Request, (string)row[0]);
            }
            // Tier 2 asks its own list; a tier outside 2 and 3 asks the first.
            StartAgain();
            StartLevel();
            LevelRecord second = Goals();
            second.comboGoals2 = new List<RunRecord> { Run(0, 0, 3) };
            progress.currentRecord = second;
            progress.tier = 2;
            progress.CheckComboGoal(goal);
            Assert.IsFalse(progress.comboGoalMet);
            progress.CheckComboGoal(new List<RunRecord> { Run(0, 0, 3) });
            Assert.IsTrue(progress.comboGoalMet);
        }

        [Test]
        public void StoredTiersOtherThanTwoAndThreeReadAsTierOne()
        {
            int[][] cases = { new[] { 0, 1 }, new[] { 1, 1 }, new[] { 7, 1 }, new[] { -2, 1 }, new[] { 2, 2 }, new[] { 3, 3 } };
            foreach (int[] row in cases)
            {
                StartAgain();
                PlayerPrefs.SetInt(GameKeys.TierKey("Level01"), row[0]);
                StartLevel();
                Assert.AreEqual(row[1], progress.tier, "stored " + row[0]);
            }
        }

        [Test]
        public void SavingAllFourMarksAdvancesTheTierUpToThree()
        {
            // Each row: tier, the tier key after saving all four marks.
            int[][] cases = { new[] { 1, 2 }, new[] { 2, 3 }, new[] { 3, 3 } };
            foreach (int[] row in cases)
            {
                StartAgain();
                PlayerPrefs.SetInt(GameKeys.TierKey("Level01"), row[0]);
                StartLevel();
                progress.completed = progress.comboGoalMet = progress.firstGoalMet = progress.secondGoalMet = true;
                progress.SaveGoals();
                string what = "tier " + row[0];
                Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.CompletionKey("Level01")), what);
                for (int goal = 0; goal < 3; ++goal)
                    Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.GoalKey("Level01", goal, row[0])), what + ", goal " + goal);
                Assert.AreEqual(row[1], PlayerPrefs.GetInt(GameKeys.TierKey("Level01")), what);
                Assert.AreEqual(row[1], progress.tier, what + ": the tier is read again");
            }
            // Three marks of four keep the tier.
            StartAgain();
            StartLevel();
            progress.completed = progress.comboGoalMet = progress.firstGoalMet = true;
            progress.SaveGoals();
            Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.TierKey("Level01")));
        }

        // Earned marks in the preferences: the completions of the first levels, then the goal keys.
        static void EarnPoints(int points)
        {
            for (int i = 0; i < points && i < SaveData.LevelCount; ++i)
                PlayerPrefs.SetInt(GameKeys.CompletionKey(SaveData.LevelNames[i]), 1);
            for (int i = SaveData.LevelCount; i < points; ++i)
                PlayerPrefs.SetInt(GameKeys.GoalKey(SaveData.LevelNames[(i - SaveData.LevelCount) / 3 + 1], (i - SaveData.LevelCount) % 3, 1), 1);
        }

        [Test]
        public void OneMilestoneIsTakenACall()
        {
            EarnPoints(85);
            StartLevel();
            Assert.AreEqual(85, progress.ComputePoints());
            ProgressEntry first = progress.CheckMilestones();
            Assert.AreEqual(GameKeys.RewardKeys[0], first.unlockKey);
            Assert.AreEqual(20, progress.pointsToNextMilestone, "50 - 30");
            Assert.AreEqual(new[] { 1, 0, 0 }, new[] { PlayerPrefs.GetInt(GameKeys.RewardKeys[0]), PlayerPrefs.GetInt(GameKeys.RewardKeys[1]), PlayerPrefs.GetInt(GameKeys.RewardKeys[2]) });
            Assert.AreEqual(GameKeys.RewardKeys[1], progress.CheckMilestones().unlockKey);
            Assert.AreEqual(30, progress.pointsToNextMilestone, "80 - 50");
            Assert.AreEqual(GameKeys.RewardKeys[2], progress.CheckMilestones().unlockKey);
            ProgressEntry none = progress.CheckMilestones();
            Assert.AreEqual("", none.unlockKey, "160 is out of reach: the empty entry");
            Assert.AreEqual(0, none.pointsRequired);
        }

        [Test]
        public void MarksOfThisRunCountOnceUntilSaved()
        {
            EarnPoints(29);
            StartLevel();
            // Level01's completion is stored already; its first goal at tier 1 is not.
            progress.completed = true;
            progress.firstGoalMet = true;
            Assert.AreEqual(30, progress.ComputePoints());
            Assert.AreEqual(GameKeys.RewardKeys[0], progress.CheckMilestones().unlockKey, "the 30-point milestone");
            progress.SaveGoals();
            Assert.AreEqual(30, progress.ComputePoints(), "saved: counted once");
            progress.ResetRunGoals();
            Assert.IsTrue(progress.completed && progress.firstGoalMet, "read back from the keys");
            Assert.IsFalse(progress.comboGoalMet || progress.secondGoalMet);
        }

        [Test]
        public void CompletionAchievementsAtTheirBounds()
        {
            // Each row: finishes counted before, the lines of the report.
            object[][] cases = {
                new object[] { 0, new[] { "0", "0" } },
                new object[] { 4, new[] { "1", "0" } },
                new object[] { 499, new[] { "100", "50" } },
                new object[] { 500, new[] { null, "50" } },
                new object[] { 999, new[] { null, "100" } },
                new object[] { 1000, new string[] { null, null } },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                PlayerPrefs.SetInt(GameKeys.TotalCompletionsKey, (int)row[0]);
                StartLevel();
                achievements.ReportRideAchievements();
                string[] lines = GameCenterLines();
                string[] percents = (string[])row[1];
                string what = "after " + row[0];
                Assert.AreEqual((int)row[0] + 1, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey), what);
                string[] ids = { LevelAchievements.FinishedFiveHundred, LevelAchievements.FinishedThousand };
                for (int i = 0; i < 2; ++i)
                {
                    string line = System.Array.Find(lines, l => l.EndsWith("\t" + ids[i]));
                    if (percents[i] == null)
                        Assert.IsNull(line, what + ": " + ids[i] + " " + string.Join("|", lines));
                    else
                        Assert.AreEqual("achievement\t" + percents[i] + "\t" + ids[i], line, what + ": " + string.Join("|", lines));
                }
            }
        }

        [Test]
        public void ALevelCountsOnceTowardAllLevels()
        {
            PlayerPrefs.SetInt(GameKeys.DistinctCompletionsKey, 48);
            StartLevel();
            achievements.ReportRideAchievements();
            achievements.ReportRideAchievements();
            Assert.AreEqual(49, PlayerPrefs.GetInt(GameKeys.DistinctCompletionsKey), "Level01 counted once");
            Assert.AreEqual(2, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey), "every finish counted");
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.CountedKey("Level01")));
            Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.AllLevelsDoneKey));

            // The fiftieth distinct level reports all levels once.
            StartAgain();
            PlayerPrefs.SetInt(GameKeys.DistinctCompletionsKey, 49);
            StartLevel();
            achievements.ReportRideAchievements();
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.AllLevelsDoneKey));
            Assert.Contains("achievement\t100\t" + LevelAchievements.AllLevels, GameCenterLines());
        }

        [Test]
        public void ATutorialFinishCountsTowardTheTotalButNeverTowardTheDistinctLevels()
        {
            foreach (string scene in new[] { RideControls.TutorialScenes[0], RideControls.TutorialScenes[4] })
            {
                StartAgain();
                PlayerPrefs.SetInt(GameKeys.DistinctCompletionsKey, 49);
                LoadLevel(scene);
                Frames(3);
                Assert.AreEqual(scene, Application.loadedLevelName);
                LevelAchievements tutorial = GameObject.Find(LevelObjectNames.Rider).GetComponent<LevelAchievements>();
                Assert.IsTrue(LevelAchievements.IsTutorialScene(), scene);
                tutorial.ReportRideAchievements();
                Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey), scene + ": counted in the total");
                Assert.AreEqual(49, PlayerPrefs.GetInt(GameKeys.DistinctCompletionsKey), scene + ": not a distinct level");
                Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.CountedKey(scene)), scene);
                Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.AllLevelsDoneKey), scene + ": the fiftieth is not a tutorial");
            }
        }
    }
}
