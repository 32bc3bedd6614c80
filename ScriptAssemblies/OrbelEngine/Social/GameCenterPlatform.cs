using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrbelEngine.SocialPlatforms.Impl;

namespace OrbelEngine.SocialPlatforms.GameCenter
{
    // The records the Game Center layer writes field by field; their layout is the runtime's.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserState.Offline, image);
        }

        public void AddToArray(ref UserProfile[] array, int number)
        {
            if (array.Length > number && number >= 0)
                array[number] = ToUserProfile();
            else
                Debug.Log("Invalid index " + number + " when setting a user's data");
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string identifier;
        public string title;
        public Texture2D image;
        public string achievedDescription;
        public string unachievedDescription;
        public int hidden;
        public int points;

        public AchievementDescription ToAchievementDescription()
        {
            return new AchievementDescription(identifier, title, image, achievedDescription, unachievedDescription, hidden != 0, points);
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string identifier;
        public double percentCompleted;
        public int completed;
        public int hidden;
        public int lastReportedDate;

        public Achievement ToAchievement()
        {
            DateTime date = new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(lastReportedDate);
            return new Achievement(identifier, percentCompleted, completed != 0, hidden != 0, date);
        }
    }

    // The Game Center social platform: each request checks the local player, keeps the script's
    // callback in its slot (a second request of a kind replaces the first's callback) and asks the
    // native layer, which later calls the result entries below by name.
    public partial class GameCenterPlatform : ISocialPlatform
    {
        const string kNotAuthenticated = "Not authenticated with Game Center: authenticate the local user first";

        static Action<bool> s_AuthenticateCallback;
        static Action<bool> s_FriendsCallback;
        static Action<IAchievementDescription[]> s_DescriptionsCallback;
        static Action<IAchievement[]> s_AchievementsCallback;
        static Action<bool> s_ProgressCallback;
        static Action<bool> s_ScoreCallback;
        static Action<IScore[]> s_ScoresCallback;
        static Action<bool> s_LeaderboardCallback;
        static Action<IUserProfile[]> s_UsersCallback;
        static AchievementDescription[] s_DescriptionCache = new AchievementDescription[0];
        static UserProfile[] s_FriendsBuffer = new UserProfile[0];
        static UserProfile[] s_UsersBuffer = new UserProfile[0];
        static Action<bool> s_ResetCallback;
        static LocalPlayer s_LocalPlayer;
        static List<GcLeaderboard> s_LeaderboardRequests = new List<GcLeaderboard>();

        public ILocalPlayer localUser { get { return GetLocalPlayer(); } }

        static LocalPlayer GetLocalPlayer()
        {
            if (s_LocalPlayer == null)
                s_LocalPlayer = new LocalPlayer();
            if (Internal_Authenticated() && s_LocalPlayer.id == UserProfile.kDefaultUserID)
                RefreshLocalPlayer();
            return s_LocalPlayer;
        }

        static void RefreshLocalPlayer()
        {
            if (s_LocalPlayer == null)
                s_LocalPlayer = new LocalPlayer();
            s_LocalPlayer.SetAuthenticated(Internal_Authenticated());
            s_LocalPlayer.SetUserName(Internal_UserName());
            s_LocalPlayer.SetUserID(Internal_UserID());
            s_LocalPlayer.SetUnderage(Internal_Underage());
            s_LocalPlayer.SetImage(Internal_UserImage());
        }

        // False, logged, while the local player has not authenticated; a request it refuses
        // answers its callback, when one was given, with false or an empty array.
        bool EnsureAuthenticated()
        {
            if (localUser.authenticated)
                return true;
            Debug.Log(kNotAuthenticated);
            return false;
        }

        public void Authenticate(ILocalPlayer user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalPlayer user, Action<bool> callback)
        {
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(new UserProfile[0]);
                return;
            }
            s_UsersCallback = callback;
            Internal_LoadUsers(userIDs);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(new AchievementDescription[0]);
                return;
            }
            s_DescriptionsCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(new Achievement[0]);
                return;
            }
            s_AchievementsCallback = callback;
            Internal_LoadAchievements();
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(false);
                return;
            }
            s_ProgressCallback = callback;
            Internal_ReportProgress(id, progress);
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(false);
                return;
            }
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(new Score[0]);
                return;
            }
            s_ScoresCallback = callback;
            Internal_LoadScores(leaderboardID);
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!EnsureAuthenticated())
            {
                if (callback != null)
                    callback(false);
                return;
            }
            s_LeaderboardCallback = callback;
            Leaderboard genericBoard = (Leaderboard)board;
            GcLeaderboard request = new GcLeaderboard(genericBoard);
            s_LeaderboardRequests.Add(request);
            string[] filter = genericBoard.GetUserFilter();
            if (filter.Length > 0)
                request.Internal_LoadScoresWithUsers(board.id, (int)board.timeScope, filter);
            else
                request.Internal_LoadScores(board.id, board.range.from, board.range.count, (int)board.userScope, (int)board.timeScope);
        }

        public bool GetLoading(ILeaderboard board)
        {
            if (!EnsureAuthenticated())
                return false;
            foreach (GcLeaderboard request in s_LeaderboardRequests)
                if (request.Contains((Leaderboard)board))
                    return request.Loading();
            return false;
        }

        public void ShowAchievementsUI()
        {
            Internal_ShowAchievementsUI();
        }

        public void ShowLeaderboardUI()
        {
            Internal_ShowLeaderboardUI();
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetCallback = callback;
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        public static void ShowLeaderboardUI(string leaderboardID, TimeScope timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
        }

        // ---- result entries, called by the native layer by name

        static void AuthenticateCallbackWrapper(int result)
        {
            if (s_AuthenticateCallback == null)
                return;
            RefreshLocalPlayer();
            s_AuthenticateCallback(result == 1);
        }

        static void ClearFriends(int size)
        {
            ResizeProfileArray(ref s_FriendsBuffer, size);
        }

        static void ClearUsers(int size)
        {
            ResizeProfileArray(ref s_UsersBuffer, size);
        }

        static void ResizeProfileArray(ref UserProfile[] array, int size)
        {
            if (array == null || array.Length != size)
                array = new UserProfile[size];
        }

        static void SetFriends(GcUserProfileData data, int number)
        {
            data.AddToArray(ref s_FriendsBuffer, number);
        }

        static void SetUser(GcUserProfileData data, int number)
        {
            data.AddToArray(ref s_UsersBuffer, number);
        }

        static void SetFriendImage(Texture2D texture, int number)
        {
            SetUserImageSafely(s_FriendsBuffer, texture, number);
        }

        static void SetUserImage(Texture2D texture, int number)
        {
            SetUserImageSafely(s_UsersBuffer, texture, number);
        }

        static void SetUserImageSafely(UserProfile[] array, Texture2D texture, int number)
        {
            if (array != null && number >= 0 && number < array.Length && array[number] != null)
                array[number].SetImage(texture);
            else
                Debug.Log("Invalid index " + number + " when setting a user image");
        }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_FriendsBuffer != null)
                GetLocalPlayer().SetFriends(s_FriendsBuffer);
            if (s_FriendsCallback != null)
                s_FriendsCallback(result == 1);
        }

        static void TriggerUsersCallbackWrapper()
        {
            if (s_UsersCallback != null)
                s_UsersCallback(s_UsersBuffer);
        }

        static void ClearAchievementDescriptions(int size)
        {
            if (s_DescriptionCache == null || s_DescriptionCache.Length != size)
                s_DescriptionCache = new AchievementDescription[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            s_DescriptionCache[number] = data.ToAchievementDescription();
        }

        static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            if (s_DescriptionCache != null && number >= 0 && number < s_DescriptionCache.Length && s_DescriptionCache[number] != null)
                s_DescriptionCache[number].SetImage(texture);
            else
                Debug.Log("Achievement description image index " + number + " is out of bounds");
        }

        static void TriggerAchievementDescriptionCallback()
        {
            if (s_DescriptionsCallback == null || s_DescriptionCache == null)
                return;
            if (s_DescriptionCache.Length == 0)
                Debug.Log("No achievement descriptions returned");
            s_DescriptionsCallback(s_DescriptionCache);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            if (s_AchievementsCallback == null)
                return;
            if (result.Length == 0)
                Debug.Log("No achievements returned");
            Achievement[] achievements = new Achievement[result.Length];
            for (int i = 0; i < result.Length; i++)
                achievements[i] = result[i].ToAchievement();
            s_AchievementsCallback(achievements);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            if (s_ScoresCallback == null)
                return;
            Score[] scores = new Score[result.Length];
            for (int i = 0; i < result.Length; i++)
                scores[i] = result[i].ToScore();
            s_ScoresCallback(scores);
        }

        static void ProgressCallbackWrapper(bool success)
        {
            if (s_ProgressCallback != null)
                s_ProgressCallback(success);
        }

        static void ScoreCallbackWrapper(bool success)
        {
            if (s_ScoreCallback != null)
                s_ScoreCallback(success);
        }

        static void LeaderboardCallbackWrapper(bool success)
        {
            if (s_LeaderboardCallback != null)
                s_LeaderboardCallback(success);
        }

        static void TriggerResetAchievementCallback(bool success)
        {
            if (s_ResetCallback != null)
                s_ResetCallback(success);
        }
    }
}
