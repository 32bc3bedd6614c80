using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // Level01's level menu with fresh preferences (its catalogue record as the scene stores it),
    // stepped at 60 frames a second: its tier pages, goal icons, progress bar, the reveal of new
    // marks and the score's count-up.
    [TestFixture]
    public class LevelMenuTests : FreshRun
    {
        LevelMenu menu;
        const string Level = "Level01";

        void StartLevel()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            menu = GameObject.Find(LevelObjectNames.LevelMenuPanel).GetComponent<LevelMenu>();
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            rider.GetComponent<RiderPhysics>().enabled = false;
            rider.GetComponent<RideControls>().enabled = false;
        }

        // Level01's bar under the menu, driving its fill.
        UIValueBar SceneBar()
        {
            UIValueBar bar = menu.progressBar;
            Assert.IsNotNull(bar, "the menu's bar");
            Assert.IsNotNull(bar.foreground, "its fill");
            return bar;
        }

        static void EarnAllMarks()
        {
            PlayerPrefs.SetInt(GameKeys.CompletionKey(Level), 1);
            for (int tier = 1; tier <= 3; ++tier)
                for (int goal = 0; goal < 3; ++goal)
                    PlayerPrefs.SetInt(GameKeys.GoalKey(Level, goal, tier), 1);
        }

        bool[] IconsLit()
        {
            return System.Array.ConvertAll(menu.icons, icon => icon.enabled);
        }

        [Test]
        public void TheTierPagesShowTheirGoalsOrTheLockedTexts()
        {
            StartLevel();
            Assert.AreEqual("First Pedals", menu.titleLabel.text);
            Assert.AreEqual(1, menu.tier, "no tier key");
            Assert.AreEqual("Score 3000 points", menu.secondGoalLabel.text);
            Assert.AreEqual("Get a 1500 point combo", menu.firstGoalLabel.text);
            Assert.AreEqual("Get a lazy boy", menu.comboGoalLabel.text, "lower-cased");

            // Page 2 while the level is at tier 1: locked, under the usual heading.
            menu.SetPage(2);
            Assert.AreEqual(LevelMenu.PageHeading, menu.pageHeaderLabel.text);
            foreach (UITextLabel line in new[] { menu.secondGoalLabel, menu.firstGoalLabel, menu.comboGoalLabel })
                Assert.AreEqual(LevelMenu.LockedText, line.text);
            Assert.AreEqual(2, menu.markerTier, "the marker slides to the page's tab");

            // Each row: the stored tier key, the tier shown after a refresh.
            int[][] cases = { new[] { 0, 1 }, new[] { 2, 2 }, new[] { 3, 3 }, new[] { 7, 1 }, new[] { -2, 1 } };
            foreach (int[] row in cases)
            {
                PlayerPrefs.SetInt(GameKeys.TierKey(Level), row[0]);
                menu.Refresh();
                Assert.AreEqual(row[1], menu.tier, "tier key " + row[0]);
                Assert.AreEqual(row[1], menu.markerTier, "marker at tier key " + row[0]);
            }
            // A stored 3 opens page 3 with its own thresholds and combination goal; a goal text
            // starting with a vowel takes the longer prefix.
            PlayerPrefs.SetInt(GameKeys.TierKey(Level), 3);
            menu.Refresh();
            Assert.AreEqual("Score 15000 points", menu.secondGoalLabel.text);
            Assert.AreEqual("Get a lazy boy with a spin", menu.comboGoalLabel.text);
            menu.levelRecord.comboGoalText[2] = "Any three tricks";
            menu.ShowPage();
            Assert.AreEqual("Get an any three tricks", menu.comboGoalLabel.text);
        }

        [Test]
        public void TheIconsShowTheStoredMarksOfThePagesTier()
        {
            StartLevel();
            PlayerPrefs.SetInt(GameKeys.CompletionKey(Level), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey(Level, 0, 1), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey(Level, 2, 2), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey(Level, 1, 1), 2);
            menu.UpdateGoalIcons();
            // Completion, second, first, combination: the first goal's 2 is not earned.
            Assert.AreEqual(new[] { true, false, false, true }, IconsLit(), "tier 1");
            menu.SelectTier(2);
            Assert.AreEqual(new[] { true, true, false, false }, IconsLit(), "tier 2");
        }

        [Test]
        public void TheBarFillsOverFiftyFramesNeverShrinksAndJumpsToZeroWithoutMarks()
        {
            StartLevel();
            UIValueBar bar = SceneBar();
            bar.SetValue(0.7f);
            menu.UpdateProgressBar();
            Assert.AreEqual(0f, bar.GetValue(), "no marks: 0 at once");

            EarnAllMarks();
            menu.UpdateProgressBar();
            Frames(25);
            Assert.IsTrue(bar.GetValue() > 0.4f && bar.GetValue() < 0.6f, "half-way: " + bar.GetValue());
            Frames(27);
            Assert.AreEqual(1f, bar.GetValue(), 1e-5f, "full after about 50 frames");

            // Five marks (0.5) over a bar at 0.6: it stays at 0.6.
            StartAgain();
            StartLevel();
            bar = SceneBar();
            bar.SetValue(0.6f);
            PlayerPrefs.SetInt(GameKeys.CompletionKey(Level), 1);
            for (int tier = 1; tier <= 2; ++tier)
                PlayerPrefs.SetInt(GameKeys.GoalKey(Level, 0, tier), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey(Level, 1, 1), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey(Level, 2, 1), 1);
            Assert.AreEqual(5, menu.MarkCount());
            menu.UpdateProgressBar();
            Frames(60);
            Assert.AreEqual(0.6f, bar.GetValue(), 1e-5f, "never lowered");

            // With the game standing still the bar fills by the real frame time.
            StartAgain();
            StartLevel();
            bar = SceneBar();
            EarnAllMarks();
            Time.timeScale = 0f;
            Frames(2);
            menu.UpdateProgressBar();
            Frames(60);
            Assert.AreEqual(1f, bar.GetValue(), 1e-5f, "filled at time scale 0");
        }

        [Test]
        public void NewMarksLightInOrderHalfASecondApartAndAFullTierIsToldOnce()
        {
            StartLevel();
            // The completion and the combination goal are new: lit at 0.5 s and 1.0 s.
            menu.StartCoroutine(menu.RevealRoutine(true, false, false, true));
            Frames(28);
            Assert.AreEqual(new[] { false, false, false, false }, IconsLit(), "before 0.5 s");
            Frames(4);
            Assert.AreEqual(new[] { true, false, false, false }, IconsLit(), "at 0.5 s");
            Frames(26);
            Assert.AreEqual(new[] { true, false, false, false }, IconsLit(), "before 1.0 s");
            Frames(4);
            Assert.AreEqual(new[] { true, false, false, true }, IconsLit(), "at 1.0 s");
            Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.TierDoneKey(Level, 1)), "two marks do not finish the tier");

            // The other two as well: the tier-1 notice once, its key written.
            RunTrace.enabled = true;
            NativeLog.BeginCapture();
            menu.StartCoroutine(menu.RevealRoutine(false, true, true, false));
            Frames(1);
            menu.StartCoroutine(menu.RevealRoutine(false, true, true, false));
            Frames(1);
            string log = NativeLog.EndCapture();
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.TierDoneKey(Level, 1)));
            Assert.AreEqual(1, Count(log, LevelMenu.TierDoneTexts[0]), log);
        }

        static int Count(string text, string part)
        {
            int n = 0;
            for (int at = text.IndexOf(part); at >= 0; at = text.IndexOf(part, at + 1))
                ++n;
            return n;
        }

        [Test]
        public void TheScoreCountsUpToTheRunsScoreEvenAfterALongFrame()
        {
            // Each row: the run's score, the length of the frames until the count starts.
            object[][] cases = { new object[] { 10, 1.0 / 60.0 }, new object[] { 1000, 1.0 / 60.0 }, new object[] { 500, 2.0 } };
            float longestBefore = Time.maximumDeltaTime;
            Time.maximumDeltaTime = 5f;
            try
            {
                foreach (object[] row in cases)
                    CountUp((int)row[0], (double)row[1]);
            }
            finally
            {
                Time.maximumDeltaTime = longestBefore;
            }
        }

        void CountUp(int score, double frame)
        {
            {
                StartAgain();
                StartLevel();
                RunScoreKeeper keeper = menu.scoreKeeper;
                keeper.totalScore = score;
                menu.bestScore = 0;
                menu.StartCoroutine("ScoreCountRoutine");
                for (double t = 0; t < 1.6; t += frame)
                    NativePlayer.StepFrameOf(frame);
                Frames(60);
                string what = "score " + score + ", frames of " + frame + " s";
                Assert.AreEqual(score.ToString(), menu.scoreLabel.text, what);
                Assert.AreEqual(LevelMenu.BestPrefix + score, menu.bestScoreLabel.text, what);
            }
        }

        [Test]
        public void ABestScoreBeatenWithoutAssistShowsTheBadge()
        {
            // Each row: the stored best, the run's score, the assist key set (none, platform riding,
            // rider assist), the badge shown.
            object[][] cases = {
                new object[] { 0, 100, "", true }, new object[] { 100, 100, "", false }, new object[] { 200, 100, "", false },
                new object[] { 0, 100, GameKeys.PlatformRidingKey, false }, new object[] { 0, 100, GameKeys.RiderAssistKey, false },
            };
            foreach (object[] row in cases)
            {
                StartAgain();
                PlayerPrefs.SetInt(GameKeys.BestScoreKey(Level), (int)row[0]);
                if ((string)row[2] != "")
                    PlayerPrefs.SetInt((string)row[2], 1);
                StartLevel();
                menu.scoreKeeper.totalScore = (int)row[1];
                menu.UpdateResults();
                string what = "best " + row[0] + ", score " + row[1] + ", assist " + row[2];
                Assert.AreEqual((bool)row[3], menu.newBestBadge.enabled, what);
                Assert.AreEqual((int)row[0], menu.bestScore, what + ": the best before the run");
                menu.Refresh();
                Assert.IsFalse(menu.newBestBadge.enabled, what + ": hidden again");
            }
        }

        [Test]
        public void TheLeaderboardShowsTheLevelsBoardAllTime()
        {
            // The test host's local player is signed in.
            StartLevel();
            NativeLog.BeginCapture();
            menu.ShowLeaderboard();
            string log = NativeLog.EndCapture();
            StringAssert.Contains("the leaderboard best.Level01 is shown (time scope 2)", log);
        }
    }
}
