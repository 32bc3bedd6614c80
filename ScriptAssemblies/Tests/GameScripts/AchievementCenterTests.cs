using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace GameScripts.Tests
{
    // Level01's achievement service with fresh preferences and a Game Center file of the test's
    // own: its rules met across a run's banked chains, the reports at the run's end and the
    // achievements Game Center already shows complete.
    [TestFixture]
    public class AchievementCenterTests : FreshRun
    {
        AchievementCenter service;

        void StartLevel()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            service = AchievementCenter.instance;
            Assert.IsNotNull(service);
            service.ResetRunProgress();
            service.rules = new List<AchievementRule>();
            AchievementCenter.loadedAchievements = null;
        }

        [TearDown]
        public void ForgetLoadedAchievements()
        {
            AchievementCenter.loadedAchievements = null;
        }

        static RunRecord Combo(int kindThree, int kindTwo, int spins, params int[] ids)
        {
            List<TrickRecord> tricks = new List<TrickRecord>();
            foreach (int id in ids)
                tricks.Add(new TrickRecord { id = id });
            return new RunRecord(kindThree, kindTwo, spins, tricks, true);
        }

        static List<RunRecord> Chain(params RunRecord[] combos)
        {
            return new List<RunRecord>(combos);
        }

        static AchievementRule Rule(string id, List<RunRecord> a, List<RunRecord> b, List<RunRecord> c)
        {
            return new AchievementRule { id = id, condition1 = a, condition2 = b, condition3 = c };
        }

        int Reports(string id)
        {
            int n = 0;
            foreach (string line in GameCenterLines())
                if (line.StartsWith("achievement\t") && line.EndsWith("\t" + id))
                    ++n;
            return n;
        }

        [Test]
        public void ChainsMatchCountByCountAndTrickByTrick()
        {
            List<RunRecord> pattern = Chain(Combo(1, 2, 3, 15, 24), Combo(0, 1, 0));
            // Each row: the chain, whether it matches the pattern.
            object[][] cases = {
                new object[] { Chain(Combo(1, 2, 3, 15, 24), Combo(0, 1, 0)), true },
                new object[] { Chain(Combo(1, 2, 3, 15, 24)), false },
                new object[] { Chain(Combo(0, 2, 3, 15, 24), Combo(0, 1, 0)), false },
                new object[] { Chain(Combo(1, 1, 3, 15, 24), Combo(0, 1, 0)), false },
                new object[] { Chain(Combo(1, 2, 2, 15, 24), Combo(0, 1, 0)), false },
                new object[] { Chain(Combo(1, 2, 3, 15), Combo(0, 1, 0)), false },
                new object[] { Chain(Combo(1, 2, 3, 24, 15), Combo(0, 1, 0)), false },
            };
            foreach (object[] row in cases)
                Assert.AreEqual((bool)row[1], AchievementCenter.RecordsMatch(pattern, (List<RunRecord>)row[0]), "row " + System.Array.IndexOf(cases, row));

            // The flag and the tricks' other fields are not compared.
            RunRecord empty = Combo(1, 2, 3, 15, 24);
            empty.hasContent = false;
            empty.tricks[0].points = 99;
            empty.tricks[0].chainMark = 1;
            Assert.IsTrue(AchievementCenter.RecordsMatch(pattern, Chain(empty, Combo(0, 1, 0))));
        }

        [Test]
        public void ARuleIsEarnedOnceWhenItsThreeConditionsAreMetAcrossTheRun()
        {
            StartLevel();
            List<RunRecord> spin = Chain(Combo(0, 0, 1)), flip = Chain(Combo(0, 1, 0)), superman = Chain(Combo(0, 0, 0, 15));
            service.rules.Add(Rule("ride.combo", spin, flip, superman));
            // A second rule under the same id, whose three patterns are equal: one chain meets all.
            service.rules.Add(Rule("ride.combo", flip, flip, flip));
            service.rules.Add(Rule("ride.other", spin, spin, spin));

            service.EvaluateAchievements(superman);
            service.EvaluateAchievements(spin);
            Assert.AreEqual(new[] { "ride.other" }, service.earnedThisRun.ToArray(), "one chain meets all three of equal patterns");
            Assert.IsFalse(service.rules[0].met2, "no flip yet");
            service.EvaluateAchievements(Chain(Combo(0, 3, 0)));
            Assert.IsFalse(service.rules[0].met2, "another chain clears nothing and meets nothing");
            service.EvaluateAchievements(flip);
            Assert.AreEqual(new[] { "ride.other", "ride.combo" }, service.earnedThisRun.ToArray(), "met at the last condition, once");
            service.EvaluateAchievements(flip);
            Assert.AreEqual(2, service.earnedThisRun.Count);

            service.ResetRunProgress();
            Assert.AreEqual(0, service.earnedThisRun.Count);
            Assert.IsFalse(service.rules[0].met1 || service.rules[0].met3);
        }

        [Test]
        public void TheRunsEndReportsEarnedIdsAndTheCumulativeTotals()
        {
            StartLevel();
            service.earnedThisRun.Add("ride.alllevels");
            PlayerPrefs.SetInt(AchievementCenter.SpinsTotalKey, 1497);
            for (int i = 0; i < 3; ++i)
                service.AddToCounter1();
            service.AddToCounter3();
            service.ReportRunEnd();
            // 1500 of 3000 spins: 50; one of 500 supermans: 0 (a report all the same); no barhop.
            Assert.AreEqual(1500, PlayerPrefs.GetInt(AchievementCenter.SpinsTotalKey));
            Assert.Contains("achievement\t50\tride.spins", GameCenterLines());
            Assert.Contains("achievement\t0\tride.supermans", GameCenterLines());
            Assert.AreEqual(0, Reports("ride.barhops"), "a total of 0 reports nothing");
            Assert.Contains("achievement\t100\tride.alllevels", GameCenterLines());

            // Again without a reset: the counters are added once more (the file keeps one line an
            // achievement, so the repeated report of the id shows as that one line).
            service.ReportRunEnd();
            Assert.AreEqual(1503, PlayerPrefs.GetInt(AchievementCenter.SpinsTotalKey));
            Assert.AreEqual(1, Reports("ride.alllevels"));

            // A total beyond its scale: 1500 of 1000 barhops reports 150, which the local Game
            // Center keeps as complete.
            PlayerPrefs.SetInt(AchievementCenter.BarhopsTotalKey, 1499);
            service.ResetRunProgress();
            service.AddToCounter2();
            service.ReportRunEnd();
            Assert.Contains("achievement\t100\tride.barhops", GameCenterLines());
        }

        [Test]
        public void AnAchievementShownCompleteIsNotReportedAgain()
        {
            StartLevel();
            AchievementCenter.OnAchievementsLoaded(new List<GameCenterAchievement> {
                new GameCenterAchievement { identifier = "ride.finish500", percentComplete = 100f },
                new GameCenterAchievement { identifier = "ride.finish1000", percentComplete = 99.9f },
            });
            service.ReportAchievement("ride.finish500", 100);
            service.ReportAchievement("ride.finish1000", 100);
            service.ReportAchievement("ride.alllevels", 100);
            Assert.AreEqual(0, Reports("ride.finish500"), "complete");
            Assert.AreEqual(1, Reports("ride.finish1000"), "at 99.9");
            Assert.AreEqual(1, Reports("ride.alllevels"), "not in the list");
        }

        [Test]
        public void TheLocalServicesAnswerLoadsTheListAndAMalformedOneLeavesItAsItWas()
        {
            // The test host delivers no script messages: the answer is handed over as the plugin
            // queues it for the service's object.
            StartLevel();
            service.OnAchievementsLoadedEvent("100\tride.finish500\n40\tride.spins\n");
            List<GameCenterAchievement> loaded = AchievementCenter.loadedAchievements;
            Assert.IsNotNull(loaded);
            Assert.AreEqual(2, loaded.Count);
            Assert.AreEqual("ride.finish500", loaded[0].identifier);
            Assert.AreEqual(100f, loaded[0].percentComplete);
            Assert.AreEqual(40f, loaded[1].percentComplete);

            // Each row: an answer that is no list of achievements.
            string[] malformed = { "oops", "50", "50\t", "101\tride.finish500", "-1\tride.finish500", "nan\tride.finish500",
                                   "50\tride.finish500\textra", "50\tride.finish500\nbad line" };
            foreach (string answer in malformed)
            {
                Assert.IsNull(GameCenterBinding.ParseAchievements(answer), answer);
                service.OnAchievementsLoadedEvent(answer);
                Assert.AreSame(loaded, AchievementCenter.loadedAchievements, answer + ": the list stays");
            }
            Assert.AreEqual(0, GameCenterBinding.ParseAchievements("").Count, "no achievements yet");
        }
    }
}
