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

    // The platform the calls are made on; tests ask as another platform.
    internal static System.Func<RuntimePlatform> platformQuery = () => Application.platform;

    static bool OnPlugin { get { return platformQuery() == RuntimePlatform.IPhonePlayer; } }

    public static void ReportAchievement(string identifier, float percentComplete)
    {
        if (OnPlugin)
            _gameCenterReportAchievement(identifier, percentComplete);
    }

    public static void ReportScore(long score, string leaderboardId)
    {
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

    // timeScope 2 shows all time.
    public static void ShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, string leaderboardId)
    {
        if (OnPlugin)
            _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(timeScope, leaderboardId);
    }
}
