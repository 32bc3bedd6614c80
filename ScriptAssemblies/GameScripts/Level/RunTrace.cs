using System.Collections.Generic;
using System.Globalization;
using OrbelEngine;

// The run's trace for tests of whole rides: with ORBEL_TEST_GAME_TRACE=1 in the environment, one
// "RunTrace frame N: ..." line for each launch, crash, restart, pause, resume, message, finish,
// score, tier, new best and tutorial hint picture, and the
// rider's x every 100 frames. The level flow reports its restarts, pauses and messages here too.
// Traced or not, the run is summed up when the application quits (PrintSummary): the scenes in
// the order they opened, each level's finish, crashes, restarts, score, tier and best, the
// progress its levels keep, the Game Center reports and the last scene.
public static class RunTrace
{
    public const string Variable = "ORBEL_TEST_GAME_TRACE";
    const int kPositionInterval = 100;

    static bool? s_Enabled;

    // Read once; tests switch it on and off themselves. Tracing changes nothing of the run: two
    // replays of the same input trace the same texts because the player seeds the random numbers
    // they are drawn from.
    public static bool enabled
    {
        get
        {
            if (!s_Enabled.HasValue)
                s_Enabled = System.Environment.GetEnvironmentVariable(Variable) == "1";
            return s_Enabled.Value;
        }
        set { s_Enabled = value; }
    }

    static string Number(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    static void Line(string what)
    {
        if (enabled)
            Debug.Log("RunTrace frame " + Time.frameCount.ToString(CultureInfo.InvariantCulture) + ": " + what);
    }

    public static void Scene(string name)
    {
        s_Scenes.Add(name);
        if (IsLevel(name))
            LevelRun(name);
        Line("scene \"" + name + "\"");
    }
    public static void Launch(float x) { Line("launch at x " + Number(x)); }
    public static void Crash(float x)
    {
        ++LevelRun(Application.loadedLevelName).crashes;
        Line("crash at x " + Number(x));
    }
    public static void Restart(float x)
    {
        ++LevelRun(Application.loadedLevelName).restarts;
        Line("restart at x " + Number(x));
    }
    public static void Pause(bool paused) { Line(paused ? "pause" : "resume"); }
    public static void Message(string text) { Line("message \"" + text + "\""); }
    public static void Finish(float x)
    {
        LevelRun(Application.loadedLevelName).finished = true;
        Line("finish at x " + Number(x));
    }
    public static void Score(int score)
    {
        LevelRun(Application.loadedLevelName).score = score;
        Line("score " + score.ToString(CultureInfo.InvariantCulture));
    }
    public static void Tier(int tier)
    {
        LevelRun(Application.loadedLevelName).tier = tier;
        Line("tier " + tier.ToString(CultureInfo.InvariantCulture));
    }
    public static void Best(int best)
    {
        LevelRun(Application.loadedLevelName).best = best;
        Line("best " + best.ToString(CultureInfo.InvariantCulture));
    }

    // What the run did in one level, for the summary.
    class LevelRecordOfRun
    {
        public string name;
        public bool finished;
        public int crashes, restarts;
        public int score = -1, tier = -1, best = -1;
    }

    static readonly List<string> s_Scenes = new List<string>();
    static readonly List<LevelRecordOfRun> s_Levels = new List<LevelRecordOfRun>();
    static readonly List<string> s_GameCenter = new List<string>();
    static readonly List<string> s_GameCenterNames = new List<string>();

    static bool IsLevel(string scene)
    {
        return System.Array.IndexOf(SaveData.LevelNames, scene) >= 0 || System.Array.IndexOf(RideControls.TutorialScenes, scene) >= 0;
    }

    static LevelRecordOfRun LevelRun(string name)
    {
        foreach (LevelRecordOfRun level in s_Levels)
            if (level.name == name)
                return level;
        LevelRecordOfRun added = new LevelRecordOfRun();
        added.name = name;
        s_Levels.Add(added);
        return added;
    }

    // The game's reports to Game Center, for the summary: each achievement and leaderboard once, in
    // the order first reported, with the last value reported for it (a level finished twice
    // reports its completion achievements twice; the player has each of them once).
    public static void GameCenterAchievement(string id, float percent)
    {
        GameCenterEntry(id, id + " " + percent.ToString("0.##", CultureInfo.InvariantCulture) + "%");
    }
    public static void GameCenterScore(long score, string leaderboard)
    {
        GameCenterEntry(leaderboard, leaderboard + " score " + score.ToString(CultureInfo.InvariantCulture));
    }
    static void GameCenterEntry(string name, string text)
    {
        int at = s_GameCenterNames.IndexOf(name);
        if (at >= 0)
        {
            s_GameCenter[at] = text;
            return;
        }
        s_GameCenterNames.Add(name);
        s_GameCenter.Add(text);
    }

    static string Count(int n, string what)
    {
        return n.ToString(CultureInfo.InvariantCulture) + " " + what + (n == 1 ? "" : what.EndsWith("h") ? "es" : "s");
    }

    static void Progress(List<string> entries, string key)
    {
        if (PlayerPrefs.HasKey(key))
            entries.Add(key + " " + PlayerPrefs.GetInt(key, 0).ToString(CultureInfo.InvariantCulture));
    }

    // The summary's lines.
    public static List<string> SummaryLines()
    {
        List<string> lines = new List<string>();
        lines.Add("scenes " + (s_Scenes.Count == 0 ? "none" : string.Join(", ", s_Scenes.ToArray())));
        List<string> progress = new List<string>();
        foreach (LevelRecordOfRun level in s_Levels)
        {
            string line = level.name + (level.finished ? " finished, " : " not finished, ") + Count(level.crashes, "crash") + ", " +
                          Count(level.restarts, "restart");
            if (level.score >= 0)
                line += ", score " + level.score.ToString(CultureInfo.InvariantCulture);
            if (level.tier >= 0)
                line += ", tier " + level.tier.ToString(CultureInfo.InvariantCulture);
            // The best the level keeps now (the trace's best is the one stored before the run).
            int best = PlayerPrefs.GetInt(GameKeys.BestScoreKey(level.name), level.best);
            if (best >= 0)
                line += ", best " + best.ToString(CultureInfo.InvariantCulture);
            lines.Add(line);
            Progress(progress, GameKeys.CompletionKey(level.name));
            Progress(progress, GameKeys.BestScoreKey(level.name));
            Progress(progress, GameKeys.TierKey(level.name));
            Progress(progress, GameKeys.RunCountKey(level.name));
            Progress(progress, GameKeys.CountedKey(level.name));
            for (int tier = 1; tier <= GameKeys.TierCount; ++tier)
            {
                Progress(progress, GameKeys.TierDoneKey(level.name, tier));
                for (int goal = 0; goal < GameKeys.GoalTags.Length; ++goal)
                    Progress(progress, GameKeys.GoalKey(level.name, goal, tier));
            }
        }
        Progress(progress, GameKeys.TotalCompletionsKey);
        Progress(progress, GameKeys.DistinctCompletionsKey);
        Progress(progress, GameKeys.AllLevelsDoneKey);
        lines.Add("progress " + (progress.Count == 0 ? "none" : string.Join(", ", progress.ToArray())));
        lines.Add("Game Center " + (s_GameCenter.Count == 0 ? "none" : string.Join(", ", s_GameCenter.ToArray())));
        lines.Add("last scene " + Application.loadedLevelName);
        return lines;
    }

    // Logged once, when the application quits: "Game summary:" and one indented line each.
    public static void PrintSummary()
    {
        Debug.Log("Game summary:\n  " + string.Join("\n  ", SummaryLines().ToArray()));
    }
    public static void Hint(string picture) { Line("hint \"" + picture + "\""); }
    public static void Medal(string icon) { Line("medal \"" + icon + "\""); }
    public static void Trick(string name, int points) { Line("trick \"" + name + "\" " + points.ToString(CultureInfo.InvariantCulture)); }
    public static void Combo(int points, int total)
    {
        Line("combo " + points.ToString(CultureInfo.InvariantCulture) + " total " + total.ToString(CultureInfo.InvariantCulture));
    }

    // Called every frame; logs on every 100th.
    public static void RiderAt(float x)
    {
        if (enabled && Time.frameCount % kPositionInterval == 0)
            Line("rider at x " + Number(x));
    }

    // Called every frame by the follow camera; logs on every 100th.
    public static void CameraAt(float x)
    {
        if (enabled && Time.frameCount % kPositionInterval == 0)
            Line("camera at x " + Number(x));
    }
}
