using System;
using System.Collections.Generic;
using OrbelEngine.SocialPlatforms.GameCenter;
using OrbelEngine.SocialPlatforms.Impl;

namespace OrbelEngine.SocialPlatforms
{
    // One way for scripts to the social service: every call goes to the active platform.
    public static class SocialApi
    {
        public static ISocialPlatform Active
        {
            get { return SocialActivePlatform.instance; }
            set { SocialActivePlatform.instance = value; }
        }

        public static ILocalPlayer localUser { get { return Active.localUser; } }

        public static void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback) { Active.LoadUsers(userIDs, callback); }
        public static void ReportProgress(string achievementID, double progress, Action<bool> callback) { Active.ReportProgress(achievementID, progress, callback); }
        public static void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback) { Active.LoadAchievementDescriptions(callback); }
        public static void LoadAchievements(Action<IAchievement[]> callback) { Active.LoadAchievements(callback); }
        public static void ReportScore(long score, string board, Action<bool> callback) { Active.ReportScore(score, board, callback); }
        public static void LoadScores(string leaderboardID, Action<IScore[]> callback) { Active.LoadScores(leaderboardID, callback); }
        public static ILeaderboard CreateLeaderboard() { return Active.CreateLeaderboard(); }
        public static IAchievement CreateAchievement() { return Active.CreateAchievement(); }
        public static void ShowAchievementsUI() { Active.ShowAchievementsUI(); }
        public static void ShowLeaderboardUI() { Active.ShowLeaderboardUI(); }
    }

    // The active platform, a Game Center platform unless a script sets another.
    public static class SocialActivePlatform
    {
        static ISocialPlatform s_Instance;

        public static ISocialPlatform instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = SelectDefaultPlatform();
                return s_Instance;
            }
            set { s_Instance = value; }
        }

        static ISocialPlatform SelectDefaultPlatform()
        {
            return new GameCenterPlatform();
        }
    }
}

namespace OrbelEngine.SocialPlatforms.Impl
{
    // A platform of invented sample data kept in memory, for social features without a service.
    // Every call answers at once, on the calling thread.
    public class OfflineSocialPlatform : ISocialPlatform
    {
        static LocalPlayer s_LocalUser;
        static Comparison<Score> s_ScoreComparison;

        List<UserProfile> m_Friends = new List<UserProfile>();
        List<UserProfile> m_Users = new List<UserProfile>();
        List<AchievementDescription> m_AchievementDescriptions = new List<AchievementDescription>();
        List<Achievement> m_Achievements = new List<Achievement>();
        List<Leaderboard> m_Leaderboards = new List<Leaderboard>();
        Texture2D m_DefaultTexture;

        public ILocalPlayer localUser
        {
            get
            {
                if (s_LocalUser == null)
                    s_LocalUser = new LocalPlayer();
                return s_LocalUser;
            }
        }

        public void Authenticate(ILocalPlayer user, Action<bool> callback)
        {
            LocalPlayer player = (LocalPlayer)user;
            m_DefaultTexture = CreateDummyTexture(32, 32);
            PopulateStaticData();
            player.SetAuthenticated(true);
            player.SetUnderage(false);
            player.SetUserID("rider-0");
            player.SetUserName("Local Rider");
            player.SetImage(m_DefaultTexture);
            if (callback != null)
                callback(true);
        }

        public void LoadFriends(ILocalPlayer user, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ((LocalPlayer)user).SetFriends(m_Friends.ToArray());
            if (callback != null)
                callback(true);
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!VerifyUser())
                return;
            // No identifier array finds nobody.
            List<UserProfile> found = new List<UserProfile>();
            foreach (string id in userIDs ?? new string[0])
            {
                foreach (UserProfile user in m_Users)
                    if (user.id == id)
                        found.Add(user);
                foreach (UserProfile user in m_Friends)
                    if (user.id == id)
                        found.Add(user);
            }
            if (callback != null)
                callback(found.ToArray());
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Achievement achievement in m_Achievements)
            {
                if (achievement.id == id && achievement.percentCompleted <= progress)
                {
                    if (progress >= 100.0)
                        achievement.SetCompleted(true);
                    achievement.SetHidden(false);
                    achievement.SetLastReportedDate(DateTime.Now);
                    achievement.percentCompleted = progress;
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            foreach (AchievementDescription description in m_AchievementDescriptions)
            {
                if (description.id == id)
                {
                    m_Achievements.Add(new Achievement(id, progress, progress >= 100.0, false, DateTime.Now));
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError("No achievement is described as " + id);
            if (callback != null)
                callback(false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (VerifyUser() && callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (VerifyUser() && callback != null)
                callback(m_Achievements.ToArray());
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == board)
                {
                    List<IScore> scores = new List<IScore>(leaderboard.scores);
                    scores.Add(new Score(board, score, localUser.id, DateTime.Now, score + " m", 0));
                    leaderboard.SetScores(scores.ToArray());
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError("No leaderboard is called " + board);
            if (callback != null)
                callback(false);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == leaderboardID)
                {
                    SortScores(leaderboard);
                    if (callback != null)
                        callback(leaderboard.scores);
                    return;
                }
            }
            Debug.LogError("No leaderboard is called " + leaderboardID);
            if (callback != null)
                callback(new Score[0]);
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            Leaderboard target = (Leaderboard)board;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == target.id)
                {
                    target.SetTitle(leaderboard.title);
                    target.SetScores(leaderboard.scores);
                    target.SetMaxRange((uint)leaderboard.scores.Length);
                }
            }
            SortScores(target);
            SetLocalPlayerScore(target);
            if (callback != null)
                callback(true);
        }

        public bool GetLoading(ILeaderboard board)
        {
            if (!VerifyUser())
                return false;
            return ((Leaderboard)board).m_Loading;
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        public void ShowAchievementsUI()
        {
            Debug.Log("The offline platform has no achievements screen");
        }

        public void ShowLeaderboardUI()
        {
            Debug.Log("The offline platform has no leaderboard screen");
        }

        // The board's scores ranked by value, highest first, in a copy; the board keeps its order.
        void SortScores(Leaderboard board)
        {
            if (s_ScoreComparison == null)
                s_ScoreComparison = (first, second) => second.value.CompareTo(first.value);
            List<Score> sorted = new List<Score>();
            foreach (IScore score in board.scores)
                sorted.Add((Score)score);
            sorted.Sort(s_ScoreComparison);
            for (int i = 0; i < sorted.Count; i++)
                sorted[i].SetRank(i + 1);
        }

        void SetLocalPlayerScore(Leaderboard board)
        {
            foreach (IScore score in board.scores)
            {
                if (score.userID == localUser.id)
                {
                    board.SetLocalUserScore(score);
                    return;
                }
            }
        }

        bool VerifyUser()
        {
            if (localUser.authenticated)
                return true;
            Debug.LogError("The offline platform answers an authenticated local user only");
            return false;
        }

        void PopulateStaticData()
        {
            m_Friends.Add(new UserProfile("Tess", "rider-1", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Ravi", "rider-2", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Mo", "rider-3", true, UserState.Online, m_DefaultTexture));
            m_Users.Add(new UserProfile("Ines", "rider-4", false, UserState.Offline, m_DefaultTexture));
            m_Users.Add(new UserProfile("Kofi", "rider-5", false, UserState.Offline, m_DefaultTexture));
            m_AchievementDescriptions.Add(new AchievementDescription("first-jump", "First jump", m_DefaultTexture,
                                                                     "Jumped a ramp", "Jump a ramp", false, 10));
            m_AchievementDescriptions.Add(new AchievementDescription("clean-landing", "Clean landing", m_DefaultTexture,
                                                                     "Landed on both wheels", "Land on both wheels", false, 20));
            m_AchievementDescriptions.Add(new AchievementDescription("long-ride", "Long ride", m_DefaultTexture,
                                                                     "Rode a whole level", "Ride a whole level", false, 15));
            Leaderboard board = new Leaderboard();
            board.SetTitle("Longest rides");
            board.id = "longest-ride";
            DateTime yesterday = DateTime.Now.AddDays(-1);
            board.SetScores(new Score[]
            {
                new Score("longest-ride", 300, "rider-1", yesterday, "300 m", 1),
                new Score("longest-ride", 255, "rider-2", yesterday, "255 m", 2),
                new Score("longest-ride", 55, "rider-3", yesterday, "55 m", 3),
                new Score("longest-ride", 10, "rider-4", yesterday, "10 m", 4),
            });
            m_Leaderboards.Add(board);
        }

        // A width x height texture, grey where x AND y is 0 and white elsewhere, applied.
        Texture2D CreateDummyTexture(int width, int height)
        {
            Texture2D texture = new Texture2D(width, height);
            Color grey = new Color(0.5f, 0.5f, 0.5f, 1.0f);
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    texture.SetPixel(x, y, (x & y) == 0 ? grey : Color.white);
            texture.Apply();
            return texture;
        }
    }
}
