using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine.SocialPlatforms;
using OrbelEngine.SocialPlatforms.GameCenter;
using OrbelEngine.SocialPlatforms.Impl;

namespace OrbelEngine.Tests
{
    // The facade, the active platform and the offline platform's sample data.
    [TestFixture]
    public class SocialApiTests
    {
        const BindingFlags kAny = BindingFlags.Static | BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        static void SetStatic(Type type, string field, object value)
        {
            type.GetField(field, kAny).SetValue(null, value);
        }

        [SetUp]
        public void Fresh()
        {
            SetStatic(typeof(SocialActivePlatform), "s_Instance", null);
            SetStatic(typeof(OfflineSocialPlatform), "s_LocalUser", null);
        }

        [TearDown]
        public void Restore()
        {
            Fresh();
        }

        static OfflineSocialPlatform AuthenticatedOffline()
        {
            OfflineSocialPlatform offline = new OfflineSocialPlatform();
            bool ok = false;
            offline.Authenticate(offline.localUser, r => ok = r);
            Assert.IsTrue(ok);
            return offline;
        }

        [Test]
        public void TheFirstActivePlatformIsGameCenterAndAnotherOneTakesEveryCall()
        {
            Assert.IsInstanceOf<GameCenterPlatform>(SocialApi.Active);
            Assert.AreSame(SocialApi.Active, SocialActivePlatform.instance);

            OfflineSocialPlatform offline = AuthenticatedOffline();
            SocialApi.Active = offline;
            Assert.AreSame(offline.localUser, SocialApi.localUser);
            Assert.IsTrue(SocialApi.localUser.authenticated);
            var answers = new List<string>();
            SocialApi.LoadUsers(new[] { "rider-4", "rider-1" }, users => answers.Add("users " + users.Length));
            SocialApi.LoadAchievementDescriptions(d => answers.Add("descriptions " + d.Length));
            SocialApi.ReportProgress("first-jump", 10, ok => answers.Add("progress " + ok));
            SocialApi.LoadAchievements(a => answers.Add("achievements " + a.Length));
            SocialApi.ReportScore(42, "longest-ride", ok => answers.Add("score " + ok));
            SocialApi.LoadScores("longest-ride", s => answers.Add("scores " + s.Length));
            CollectionAssert.AreEqual(new[] { "users 2", "descriptions 3", "progress True", "achievements 1", "score True", "scores 5" }, answers);
            IUserProfile[] nobody = null;
            SocialApi.LoadUsers(null, users => nobody = users);
            Assert.AreEqual(0, nobody.Length, "no identifiers find nobody");
            Assert.IsInstanceOf<Leaderboard>(SocialApi.CreateLeaderboard());
            Assert.IsInstanceOf<Achievement>(SocialApi.CreateAchievement());
            // The objects' own actions go to the active platform too.
            ILocalPlayer player = SocialApi.localUser;
            bool? friends = null;
            player.LoadFriends(ok => friends = ok);
            Assert.AreEqual(true, friends);
            Assert.AreEqual(3, player.friends.Length);
        }

        [Test]
        public void ProgressUpdatesTheFirstEntryAtOrBelowItAndOtherwiseAddsOne()
        {
            var cases = new[]
            {
                new { reports = new[] { 50.0, 100.0 }, entries = new[] { "100 True" } },
                new { reports = new[] { 100.0, 50.0 }, entries = new[] { "100 True", "50 False" } },
            };
            foreach (var c in cases)
            {
                OfflineSocialPlatform offline = AuthenticatedOffline();
                foreach (double progress in c.reports)
                {
                    bool ok = false;
                    offline.ReportProgress("clean-landing", progress, r => ok = r);
                    Assert.IsTrue(ok);
                }
                IAchievement[] achievements = null;
                offline.LoadAchievements(a => achievements = a);
                var entries = new List<string>();
                foreach (IAchievement a in achievements)
                    entries.Add(a.percentCompleted + " " + a.completed);
                CollectionAssert.AreEqual(c.entries, entries, string.Join(", ", Array.ConvertAll(c.reports, r => r.ToString())));
            }
            bool? unknown = null;
            NativeLog.BeginCapture();
            AuthenticatedOffline().ReportProgress("NoSuchAchievement", 10, r => unknown = r);
            NativeLog.EndCapture();
            Assert.AreEqual(false, unknown);
            Assert.AreEqual(1, NativeLog.ErrorCount());
        }

        [Test]
        public void ScoresLoadInTheirOrderRankedBestFirst()
        {
            OfflineSocialPlatform offline = AuthenticatedOffline();
            Leaderboard stored = new Leaderboard();
            stored.id = "Ranked";
            typeof(Leaderboard).GetMethod("SetScores", kAny).Invoke(stored, new object[]
            {
                new IScore[] { new Score("Ranked", 300), new Score("Ranked", 500), new Score("Ranked", 100) }
            });
            ((List<Leaderboard>)typeof(OfflineSocialPlatform).GetField("m_Leaderboards", kAny).GetValue(offline)).Add(stored);

            IScore[] scores = null;
            offline.LoadScores("Ranked", s => scores = s);
            CollectionAssert.AreEqual(new long[] { 300, 500, 100 }, Array.ConvertAll(scores, s => s.value));
            CollectionAssert.AreEqual(new[] { 2, 1, 3 }, Array.ConvertAll(scores, s => s.rank));

            // A board object of that id takes the stored scores, their number and the local score.
            offline.ReportScore(400, "Ranked", ok => { });
            ILeaderboard board = offline.CreateLeaderboard();
            board.id = "Ranked";
            bool loaded = false;
            offline.LoadScores(board, ok => loaded = ok);
            Assert.IsTrue(loaded);
            Assert.AreEqual(4u, board.maxRange);
            Assert.AreEqual(400L, board.localUserScore.value);
            Assert.AreEqual(2, board.localUserScore.rank);
            Assert.IsFalse(offline.GetLoading(board));
        }

        [Test]
        public void TheDummyTextureIsGreyWhereXAndYShareNoBit()
        {
            OfflineSocialPlatform offline = new OfflineSocialPlatform();
            Texture2D texture = (Texture2D)typeof(OfflineSocialPlatform).GetMethod("CreateDummyTexture", kAny).Invoke(offline, new object[] { 4, 4 });
            Assert.AreEqual(4, texture.width);
            Assert.AreEqual(4, texture.height);
            string[] expected = { "GGGG", "GWGW", "GGWW", "GWWW" }; // row y, column x
            for (int y = 0; y < 4; y++)
                for (int x = 0; x < 4; x++)
                {
                    Color c = texture.GetPixel(x, y);
                    float shade = expected[y][x] == 'G' ? 0.5f : 1.0f;
                    Assert.AreEqual(shade, c.r, 0.01f, "(" + x + ", " + y + ")");
                    Assert.AreEqual(shade, c.b, 0.01f, "(" + x + ", " + y + ")");
                    Assert.AreEqual(1.0f, c.a, 0.01f);
                }
        }

        [Test]
        public void RequestsBeforeAuthenticationLogAnErrorAndCallNothingBack()
        {
            OfflineSocialPlatform offline = new OfflineSocialPlatform();
            int calls = 0;
            NativeLog.BeginCapture();
            offline.ReportProgress("first-jump", 10, ok => calls++);
            offline.ReportScore(1, "longest-ride", ok => calls++);
            offline.LoadFriends(offline.localUser, ok => calls++);
            offline.LoadUsers(new[] { "rider-1" }, u => calls++);
            NativeLog.EndCapture();
            Assert.AreEqual(0, calls);
            Assert.AreEqual(4, NativeLog.ErrorCount());
            Assert.IsFalse(offline.GetLoading(offline.CreateLeaderboard()));
        }

        [Test]
        public void TextFormsNameTheirFields()
        {
            Assert.AreEqual("7 | Ann | True | Offline", new UserProfile("Ann", "7", true, UserState.Offline, null).ToString());
            StringAssert.StartsWith("rank 3, value 42, board board, player G:1, on ",
                                    new Score("board", 42, "G:1", new DateTime(2024, 1, 1), "42", 3).ToString());
            StringAssert.Contains(", ranks 1+10, ", new Leaderboard().ToString());
            Assert.AreEqual("a | 50 | False | False | " + DateTime.MinValue, new Achievement("a", 50).ToString());
        }
    }
}
