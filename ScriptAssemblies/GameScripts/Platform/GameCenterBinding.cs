using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;
using OrbelEngine;

// The game's way to Game Center: each call reaches the plugin only on the handheld player
// platform; elsewhere it does nothing and the authentication query answers false. Nothing is
// awaited.
public static class GameCenterBinding
{
    [DllImport("__Internal")]
    static extern void _gameCenterReportAchievement(string identifier, float percentComplete);
    [DllImport("__Internal")]
    static extern void _gameCenterReportScore(long score, ulong context, string leaderboardId);
    [DllImport("__Internal")]
    static extern void _gameCenterGetAchievements();
    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool _gameCenterIsPlayerAuthenticated();
    [DllImport("__Internal")]
    static extern void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, string leaderboardId);
    [DllImport("__Internal")]
    static extern void _gameCenterAuthenticateLocalPlayer();
    [DllImport("__Internal")]
    static extern void _gameCenterShowCompletionBannerForAchievements();

    // The plugin's answers arrive as messages to this object's scripts, which raise the events.
    public const string EventsObjectName = "AchievementCenter";
    const string kMalformedAnswer = "Game Center: an answer that is no list of achievements is ignored: ";

    // The local player signed in; the player's achievements (identifier and percent complete).
    public static event System.Action playerAuthenticated;
    public static event System.Action<List<GameCenterAchievement>> achievementsLoaded;

    public static void RaisePlayerAuthenticated()
    {
        if (playerAuthenticated != null)
            playerAuthenticated();
    }

    // A malformed answer is logged and raises nothing.
    public static void RaiseAchievementsLoaded(string answer)
    {
        List<GameCenterAchievement> achievements = ParseAchievements(answer);
        if (achievements == null)
        {
            Debug.LogWarning(kMalformedAnswer + answer);
            return;
        }
        if (achievementsLoaded != null)
            achievementsLoaded(achievements);
    }

    // "<percent>\t<identifier>" a line; null when a line is not of that form or its percent is no
    // number from 0 to 100.
    public static List<GameCenterAchievement> ParseAchievements(string answer)
    {
        List<GameCenterAchievement> achievements = new List<GameCenterAchievement>();
        if (answer == null)
            return null;
        foreach (string line in answer.Split('\n'))
        {
            if (line.Length == 0)
                continue;
            string[] parts = line.Split('\t');
            float percent;
            if (parts.Length != 2 || parts[1].Length == 0 ||
                !float.TryParse(parts[0], NumberStyles.Float, CultureInfo.InvariantCulture, out percent) ||
                !(percent >= 0f && percent <= 100f))
                return null;
            achievements.Add(new GameCenterAchievement { identifier = parts[1], percentComplete = percent, completed = percent == 100f });
        }
        return achievements;
    }

    // The platform the calls are made on; tests ask as another platform.
    internal static System.Func<RuntimePlatform> platformQuery = () => Application.platform;

    static bool OnPlugin { get { return platformQuery() == RuntimePlatform.IPhonePlayer; } }

    public static void ReportAchievement(string identifier, float percentComplete)
    {
        RunTrace.GameCenterAchievement(identifier, percentComplete);
        if (OnPlugin)
            _gameCenterReportAchievement(identifier, percentComplete);
    }

    public static void ReportScore(long score, string leaderboardId)
    {
        RunTrace.GameCenterScore(score, leaderboardId);
        if (OnPlugin)
            _gameCenterReportScore(score, 0, leaderboardId);
    }

    public static void GetAchievements()
    {
        if (OnPlugin)
            _gameCenterGetAchievements();
    }

    public static bool IsPlayerAuthenticated()
    {
        return OnPlugin && _gameCenterIsPlayerAuthenticated();
    }

    public static void AuthenticateLocalPlayer()
    {
        if (OnPlugin)
            _gameCenterAuthenticateLocalPlayer();
    }

    public static void ShowCompletionBannerForAchievements()
    {
        if (OnPlugin)
            _gameCenterShowCompletionBannerForAchievements();
    }

    // timeScope 2 shows all time.
    public static void ShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, string leaderboardId)
    {
        if (OnPlugin)
            _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(timeScope, leaderboardId);
    }
}
