using System;
using System.IO;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine.SocialPlatforms;
using OrbelEngine.SocialPlatforms.GameCenter;
using OrbelEngine.SocialPlatforms.Impl;

namespace OrbelEngine.Tests
{
    // The Game Center platform over the local service and the demo's catalogue, frame by frame on
    // the real player loop: the service answers on its own thread, the run loop hands the answers
    // over before each frame and the frame's end delivers one queued result.
    [TestFixture]
    public class GameCenterPlatformTests
    {
        const string kLocalID = "G:1000000001";
        const BindingFlags kStatics = BindingFlags.Static | BindingFlags.NonPublic;

        // Request kinds of the service (NativeSocial.InjectFailure).
        const int kAuthenticate = 0, kFriends = 1, kPlayers = 2, kDescriptions = 4, kAchievements = 6, kProgress = 7,
                  kReset = 8, kScoreReport = 9, kScoreLoad = 10;

        string m_Store;
        GameCenterPlatform m_Platform;

        [SetUp]
        public void Start()
        {
            m_Store = Path.Combine(Path.GetTempPath(), "orbel-social-" + Guid.NewGuid().ToString("N") + ".gamecenter");
            NativeSocial.Use(NativeSocial.DemoCatalogue(), m_Store);
            ForgetPlatformState();
            m_Platform = new GameCenterPlatform();
            NativePlayer.Begin();
        }

        [TearDown]
        public void Stop()
        {
            NativePlayer.End();
            NativeSocial.Use(null, null);
            ForgetPlatformState();
            if (File.Exists(m_Store))
                File.Delete(m_Store);
        }

        // The platform's static slots as a new process has them.
        static void ForgetPlatformState()
        {
            foreach (FieldInfo field in typeof(GameCenterPlatform).GetFields(kStatics))
                if (field.FieldType.IsSubclassOf(typeof(Delegate)) || field.FieldType == typeof(LocalPlayer))
                    field.SetValue(null, null);
        }

        // Frames until the condition holds (the service answering in between); fails after 20.
        static int FramesUntil(Func<bool> done)
        {
            for (int frame = 1; frame <= 20; frame++)
            {
                NativeSocial.WaitForService();
                NativePlayer.Step(1);
                if (done())
                    return frame;
            }
            Assert.Fail("no answer within 20 frames");
            return 0;
        }

        ILeaderboard Board(string id)
        {
            ILeaderboard board = m_Platform.CreateLeaderboard();
            board.id = id;
            return board;
        }

        void Authenticate()
        {
            bool answered = false;
            m_Platform.Authenticate(m_Platform.localUser, ok => answered = ok);
            FramesUntil(() => answered);
        }

        static T Answer<T>(Action<Action<T>> request) where T : class
        {
            T result = null;
            request(r => result = r);
            FramesUntil(() => result != null);
            return result;
        }

        static bool Status(Action<Action<bool>> request)
        {
            bool? result = null;
            request(r => result = r);
            FramesUntil(() => result.HasValue);
            return result.Value;
        }

        [Test]
        public void TheLocalUserBeforeAuthenticationIsTheDefaultPlayer()
        {
            ILocalPlayer user = m_Platform.localUser;
            Assert.IsInstanceOf<LocalPlayer>(user);
            Assert.IsFalse(user.authenticated);
            Assert.AreEqual("Unnamed rider", user.userName);
            Assert.AreEqual("no-player", user.id);
            Assert.AreEqual(32, user.image.width);
            Assert.AreEqual(32, user.image.height);
            Assert.AreSame(user, m_Platform.localUser, "one local player");
        }

        [Test]
        public void AuthenticationAnswersThroughTheQueueAndThenAtOnce()
        {
            int calls = 0;
            bool result = false;
            NativeLog.BeginCapture();
            m_Platform.Authenticate(m_Platform.localUser, ok => { calls++; result = ok; });
            Assert.AreEqual(0, calls, "the service answers later");
            NativeSocial.WaitForService();
            Assert.AreEqual(0, calls, "nothing reaches scripts between frames");
            int frames = FramesUntil(() => calls > 0);
            string console = NativeLog.EndCapture();
            Assert.AreEqual(2, frames, "the answer, then the photo, then the queued result at the second frame's end");
            Assert.IsTrue(result);
            StringAssert.Contains("User authenticated (>iOS5)\n", console);
            ILocalPlayer user = m_Platform.localUser;
            Assert.IsTrue(user.authenticated);
            Assert.AreEqual("Rider", user.userName);
            Assert.AreEqual(kLocalID, user.id);
            Assert.IsFalse(user.underage);
            Assert.AreEqual(64, user.image.width, "the photo from the catalogue");

            m_Platform.Authenticate(user, ok => { calls++; result = ok; });
            Assert.AreEqual(2, calls, "already authenticated: answered at once");
            Assert.IsTrue(result);
        }

        [Test]
        public void FriendsBeforeAuthenticationAreRefusedAtOnce()
        {
            bool? result = null;
            NativeLog.BeginCapture();
            m_Platform.LoadFriends(m_Platform.localUser, ok => result = ok);
            string console = NativeLog.EndCapture();
            Assert.AreEqual(false, result);
            StringAssert.Contains("Must authenticate first\n", console);
        }

        [Test]
        public void ThreeFriendsArriveWithTheirPhotosBeforeTheTrigger()
        {
            Authenticate();
            bool? result = null;
            m_Platform.LoadFriends(m_Platform.localUser, ok => result = ok);
            FieldInfo buffer = typeof(GameCenterPlatform).GetField("s_FriendsBuffer", kStatics);
            int frames = 0;
            UserProfile[] entries = null;
            // The entries come first, without photos; the trigger only after the third photo.
            while (result == null)
            {
                NativeSocial.WaitForService();
                NativePlayer.Step(1);
                frames++;
                UserProfile[] now = (UserProfile[])buffer.GetValue(null);
                if (now.Length == 3 && entries == null)
                {
                    entries = now;
                    Assert.IsNull(result, "entries before the trigger");
                    Assert.IsNull(now[0].image, "photos follow the entries");
                }
                Assert.Less(frames, 20);
            }
            Assert.IsTrue(result.Value);
            Assert.IsNotNull(entries);
            IUserProfile[] friends = m_Platform.localUser.friends;
            Assert.AreEqual(3, friends.Length);
            string[] names = { "Ann", "Bo", "Cy" };
            for (int i = 0; i < 3; i++)
            {
                Assert.AreEqual(names[i], friends[i].userName);
                Assert.IsTrue(friends[i].isFriend);
                Assert.AreEqual(UserState.Offline, friends[i].state);
                Assert.AreEqual(64, friends[i].image.width, names[i]);
            }
        }

        [Test]
        public void UsersWithoutAPhotoOrUnknownGetTheBlankImageOrAreLeftOut()
        {
            Authenticate();
            IUserProfile[] users = Answer<IUserProfile[]>(cb => m_Platform.LoadUsers(new[] { "G:1000000006", "G:nobody", "G:1000000005" }, cb));
            Assert.AreEqual(2, users.Length);
            Assert.AreEqual("Eli", users[0].userName);
            Assert.AreEqual(76, users[0].image.width, "no photo: the blank image");
            Assert.AreEqual("Dana", users[1].userName);
            Assert.AreEqual(64, users[1].image.width);
        }

        [Test]
        public void ProgressIsSuppressedByTheCacheUnlessItRises()
        {
            Authenticate();
            var steps = new[]
            {
                new { id = "ride.finish1000", progress = 60.0, expected = true },   // fills the cache first, then reports
                new { id = "ride.finish1000", progress = 50.0, expected = false },  // below the cached 60
                new { id = "ride.finish1000", progress = 70.0, expected = true },
                new { id = "ride.finish1000", progress = 100.0, expected = true },
                new { id = "ride.finish1000", progress = 100.0, expected = false }, // a cached 100 is never reported again
                new { id = "ride.finish1000", progress = 120.0, expected = false },
                // No number is refused and holds back no later report.
                new { id = "ride.finish500", progress = double.NaN, expected = false },
                new { id = "ride.finish500", progress = 30.0, expected = true },
            };
            foreach (var step in steps)
                Assert.AreEqual(step.expected, Status(cb => m_Platform.ReportProgress(step.id, step.progress, cb)), step.id + " " + step.progress);
            IAchievement[] achievements = Answer<IAchievement[]>(m_Platform.LoadAchievements);
            Assert.AreEqual(2, achievements.Length);
            Array.Sort(achievements, (a, b) => string.CompareOrdinal(a.id, b.id));
            Assert.AreEqual(100.0, achievements[0].percentCompleted);
            Assert.IsTrue(achievements[0].completed);
            Assert.AreEqual(30.0, achievements[1].percentCompleted);
        }

        [Test]
        public void TwoQueuedResultsReachScriptsInTwoConsecutiveFrames()
        {
            Authenticate();
            int answers = 0;
            m_Platform.ReportScore(10, "best.Level01", ok => answers++);
            m_Platform.ReportScore(20, "best.Level02", ok => answers++);
            NativeSocial.WaitForService();
            NativePlayer.Step(1);
            Assert.AreEqual(1, answers);
            Assert.AreEqual(1, NativeSocial.QueuedResults());
            NativePlayer.Step(1);
            Assert.AreEqual(2, answers);
        }

        [Test]
        public void ScoresKeepTheirWholeValueAndLeaderboardsLoadWithAndWithoutAUserFilter()
        {
            Authenticate();
            Assert.IsTrue(Status(cb => m_Platform.ReportScore(3000000000L, "best.Level01", cb)));
            Assert.IsTrue(Status(cb => m_Platform.ReportScore(-5, "best.Level02", cb)));

            IScore[] top = Answer<IScore[]>(cb => m_Platform.LoadScores("best.Level01", cb));
            Assert.AreEqual(1, top.Length, "a plain load answers the top score");
            Assert.AreEqual(3000000000L, top[0].value);
            Assert.AreEqual(kLocalID, top[0].userID);

            ILeaderboard board = m_Platform.CreateLeaderboard();
            board.id = "best.Level01";
            bool? loaded = null;
            m_Platform.LoadScores(board, ok => loaded = ok);
            Assert.IsTrue(m_Platform.GetLoading(board), "loading until the answer arrives");
            FramesUntil(() => loaded.HasValue);
            Assert.IsTrue(loaded.Value);
            Assert.IsFalse(m_Platform.GetLoading(board));
            Assert.AreEqual("Level 1", board.title);
            Assert.AreEqual(4u, board.maxRange);
            string[] order = { kLocalID, "G:1000000005", "G:1000000002", "G:1000000003" };
            Assert.AreEqual(order.Length, board.scores.Length);
            for (int i = 0; i < order.Length; i++)
            {
                Assert.AreEqual(order[i], board.scores[i].userID);
                Assert.AreEqual(i + 1, board.scores[i].rank);
            }
            Assert.AreEqual(3000000000L, board.localUserScore.value);
            Assert.AreEqual(1, board.localUserScore.rank);

            ILeaderboard filtered = m_Platform.CreateLeaderboard();
            filtered.id = "best.Level02";
            filtered.SetUserFilter(new[] { kLocalID });
            Assert.IsTrue(Status(cb => m_Platform.LoadScores(filtered, cb)));
            Assert.AreEqual(1, filtered.scores.Length);
            Assert.AreEqual(-5L, filtered.scores[0].value);
            Assert.AreEqual(-5L, filtered.localUserScore.value);

            ILeaderboard friends = m_Platform.CreateLeaderboard();
            friends.id = "best.Level01";
            friends.userScope = UserScope.FriendsOnly;
            friends.range = new OrbelEngine.SocialPlatforms.Range(2, 5);
            Assert.IsTrue(Status(cb => m_Platform.LoadScores(friends, cb)));
            Assert.AreEqual(2, friends.scores.Length, "ranks 2 and 3 of the local player and the friends");
            Assert.AreEqual("G:1000000002", friends.scores[0].userID);
            Assert.AreEqual(2, friends.scores[0].rank);
            Assert.AreEqual(3u, friends.maxRange);
        }

        [Test]
        public void AchievementsAndScoresSurviveARestart()
        {
            Authenticate();
            Assert.IsTrue(Status(cb => m_Platform.ReportProgress("ride.finish1000", 40, cb)));
            Assert.IsTrue(Status(cb => m_Platform.ReportScore(777, "best.Level02", cb)));

            NativeSocial.Restart();
            ForgetPlatformState();
            Assert.IsFalse(m_Platform.localUser.authenticated, "a new run authenticates again");
            Authenticate();
            IAchievement[] achievements = Answer<IAchievement[]>(m_Platform.LoadAchievements);
            Assert.AreEqual(1, achievements.Length);
            Assert.AreEqual("ride.finish1000", achievements[0].id);
            Assert.AreEqual(40.0, achievements[0].percentCompleted);
            Assert.IsFalse(achievements[0].completed);
            IScore[] top = Answer<IScore[]>(cb => m_Platform.LoadScores("best.Level02", cb));
            Assert.AreEqual(2500L, top[0].value, "the best of the board");
            ILeaderboard mine = m_Platform.CreateLeaderboard();
            mine.id = "best.Level02";
            mine.SetUserFilter(new[] { kLocalID });
            Assert.IsTrue(Status(cb => m_Platform.LoadScores(mine, cb)));
            Assert.AreEqual(777L, mine.localUserScore.value);
        }

        [Test]
        public void AnInjectedFailureOfEachRequestAnswersFalseOrAnEmptyArray()
        {
            // Authentication itself first.
            NativeSocial.InjectFailure(kAuthenticate, 1);
            Assert.IsFalse(Status(cb => m_Platform.Authenticate(m_Platform.localUser, cb)));
            Assert.IsFalse(m_Platform.localUser.authenticated);
            Authenticate();
            // The users of an earlier answer are not handed out again.
            Assert.AreEqual(1, Answer<IUserProfile[]>(cb => m_Platform.LoadUsers(new[] { "G:1000000002" }, cb)).Length);

            var statuses = new[]
            {
                new { kind = kFriends, request = (Action<Action<bool>>)(cb => m_Platform.LoadFriends(m_Platform.localUser, cb)) },
                new { kind = kAchievements, request = (Action<Action<bool>>)(cb => m_Platform.ReportProgress("ride.finish500", 10, cb)) },
                new { kind = kProgress, request = (Action<Action<bool>>)(cb => m_Platform.ReportProgress("ride.finish500", 20, cb)) },
                new { kind = kScoreReport, request = (Action<Action<bool>>)(cb => m_Platform.ReportScore(5, "best.Level01", cb)) },
                new { kind = kScoreLoad, request = (Action<Action<bool>>)(cb => m_Platform.LoadScores(Board("best.Level01"), cb)) },
                new { kind = kReset, request = (Action<Action<bool>>)(cb => GameCenterPlatform.ResetAllAchievements(cb)) },
            };
            foreach (var s in statuses)
            {
                NativeSocial.InjectFailure(s.kind, 1);
                Assert.IsFalse(Status(s.request), "request kind " + s.kind);
            }

            NativeSocial.InjectFailure(kPlayers, 1);
            Assert.AreEqual(0, Answer<IUserProfile[]>(cb => m_Platform.LoadUsers(new[] { "G:1000000002" }, cb)).Length);
            NativeSocial.InjectFailure(kDescriptions, 1);
            Assert.AreEqual(0, Answer<IAchievementDescription[]>(m_Platform.LoadAchievementDescriptions).Length);
            NativeSocial.InjectFailure(kAchievements, 1);
            Assert.AreEqual(0, Answer<IAchievement[]>(m_Platform.LoadAchievements).Length);
            NativeSocial.InjectFailure(kScoreLoad, 1);
            Assert.AreEqual(0, Answer<IScore[]>(cb => m_Platform.LoadScores("best.Level01", cb)).Length);
        }

        [Test]
        public void DescriptionsComeWithTheirImagesAndTheScreensCloseOnTheNextTurn()
        {
            // The demo's catalogue with an image for its first achievement (the game's have none).
            string folder = Path.Combine(Path.GetTempPath(), "orbel-social-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            try
            {
                string catalogue = NativeSocial.DemoCatalogueWithImage(folder);
                Assert.IsNotEmpty(catalogue);
                NativeSocial.Use(catalogue, m_Store);
                Authenticate();
                IAchievementDescription[] descriptions = Answer<IAchievementDescription[]>(m_Platform.LoadAchievementDescriptions);
                // The crash count, the three finish achievements, then the three trick totals.
                Assert.AreEqual(7, descriptions.Length);
                Assert.AreEqual("ride.finish500", descriptions[1].id);
                Assert.AreEqual("ride.crashes", descriptions[0].id);
                Assert.AreEqual("Crash test", descriptions[0].title);
                Assert.AreEqual(15, descriptions[0].points);
                Assert.AreEqual(64, descriptions[0].image.width);
                Assert.IsTrue(descriptions[0].hidden);
                Assert.IsNull(descriptions[1].image, "no image in the catalogue");
                Assert.IsFalse(descriptions[1].hidden);
            }
            finally
            {
                NativeSocial.WaitForService();
                Directory.Delete(folder, true);
            }

            NativeLog.BeginCapture();
            m_Platform.ShowAchievementsUI();
            GameCenterPlatform.ShowLeaderboardUI("best.Level01", TimeScope.Week);
            NativePlayer.Step(1);
            string console = NativeLog.EndCapture();
            StringAssert.Contains("the achievements screen is shown", console);
            StringAssert.Contains("the leaderboard best.Level01 is shown (time scope 1)", console);
            StringAssert.Contains("the achievements screen was closed", console);
            StringAssert.Contains("the leaderboard screen was closed", console);
        }

        [Test]
        public void ASecondLoadOnOneRequestLetsTheFirstGoUnanswered()
        {
            Authenticate();
            const BindingFlags kMembers = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;
            Leaderboard board = new Leaderboard();
            object request = Activator.CreateInstance(typeof(GcLeaderboard), kMembers, null, new object[] { board }, null);
            MethodInfo load = typeof(GcLeaderboard).GetMethod("Internal_LoadScores", kMembers);
            MethodInfo loading = typeof(GcLeaderboard).GetMethod("Loading", kMembers);
            MethodInfo dispose = typeof(GcLeaderboard).GetMethod("Dispose", kMembers);
            int answers = 0;
            typeof(GameCenterPlatform).GetField("s_LeaderboardCallback", kStatics).SetValue(null, (Action<bool>)(ok => answers++));
            load.Invoke(request, new object[] { "best.Level01", 1, 10, 0, 2 });
            load.Invoke(request, new object[] { "best.Level02", 1, 10, 0, 2 });
            Assert.IsTrue((bool)loading.Invoke(request, null));
            FramesUntil(() => answers > 0);
            NativeSocial.WaitForService();
            NativePlayer.Step(3);
            Assert.AreEqual(1, answers, "only the second request answers");
            Assert.AreEqual("Level 2", board.title);
            Assert.IsFalse((bool)loading.Invoke(request, null));
            dispose.Invoke(request, null);
            dispose.Invoke(request, null);
            Assert.IsFalse((bool)loading.Invoke(request, null), "a released request loads nothing");
        }

        [Test]
        public void RequestsThatNeedThePlayerAnswerAtOnceBeforeAuthentication()
        {
            var answers = new System.Collections.Generic.List<string>();
            NativeLog.BeginCapture();
            m_Platform.LoadAchievements(list => answers.Add("achievements " + list.Length));
            m_Platform.LoadAchievementDescriptions(list => answers.Add("descriptions " + list.Length));
            m_Platform.LoadUsers(new[] { "G:1000000002" }, list => answers.Add("users " + list.Length));
            m_Platform.LoadScores("best.Level01", list => answers.Add("scores " + list.Length));
            m_Platform.ReportProgress("ride.finish500", 10, ok => answers.Add("progress " + ok));
            m_Platform.ReportScore(1, "best.Level01", ok => answers.Add("score " + ok));
            m_Platform.LoadScores(m_Platform.CreateLeaderboard(), ok => answers.Add("board " + ok));
            Assert.IsFalse(m_Platform.GetLoading(m_Platform.CreateLeaderboard()));
            NativeLog.EndCapture();
            CollectionAssert.AreEqual(new[] { "achievements 0", "descriptions 0", "users 0", "scores 0", "progress False", "score False", "board False" }, answers);
            Assert.AreEqual(0, NativeSocial.QueuedResults());

            // Without a callback they are refused all the same, and nothing throws.
            Assert.DoesNotThrow(() =>
            {
                m_Platform.LoadAchievements(null);
                m_Platform.LoadAchievementDescriptions(null);
                m_Platform.LoadUsers(new[] { "G:1000000002" }, null);
                m_Platform.LoadScores("best.Level01", null);
                m_Platform.ReportProgress("ride.finish500", 10, null);
                m_Platform.ReportScore(1, "best.Level01", null);
                m_Platform.LoadScores(m_Platform.CreateLeaderboard(), null);
            });
            Assert.AreEqual(0, NativeSocial.QueuedResults());
        }
    }
}
