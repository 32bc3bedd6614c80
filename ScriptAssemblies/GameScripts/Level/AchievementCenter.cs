using System;
using System.Collections.Generic;
using System.Globalization;
using OrbelEngine;

// One achievement: the three trick-chain patterns a run must each meet once, and what the
// current run has met of them.
[Serializable]
public class AchievementRule
{
    public string title = "";
    public string id = "";
    public string description = "";
    public List<RunRecord> condition1 = new List<RunRecord>();
    public List<RunRecord> condition2 = new List<RunRecord>();
    public List<RunRecord> condition3 = new List<RunRecord>();
    public bool met1;
    public bool met2;
    public bool met3;
}

// The achievement service: one live instance that outlives level loads. It matches every banked
// trick chain against its rules, collects the achievements the run earns, counts spins and two
// tricks toward three cumulative achievements, and at the run's end reports it all to Game
// Center, never an achievement Game Center already shows complete.
public class AchievementCenter : MonoBehaviour
{
    public const string SpinsTotalKey = "Stats.Spins";
    public const string BarhopsTotalKey = "Stats.Barhops";
    public const string SupermansTotalKey = "Stats.Supermans";
    public static readonly string[] TotalKeys = { SpinsTotalKey, BarhopsTotalKey, SupermansTotalKey };
    public static readonly string[] ProgressIds = { "ride.spins", "ride.barhops", "ride.supermans" };
    public static readonly int[] ProgressScales = { 3000, 1000, 500 };
    const string kEarnedPrefix = "Achievement earned: ";
    const string kCompletePrefix = "Achievement already complete: ";
    const string kLoadedPrefix = "Achievements loaded: ";

    public static AchievementCenter instance;
    // What Game Center last answered for the player; null until its first answer.
    public static List<GameCenterAchievement> loadedAchievements;

    public List<AchievementRule> rules = new List<AchievementRule>();
    [NonSerialized] public List<string> earnedThisRun = new List<string>();
    [NonSerialized] public int counter1;
    [NonSerialized] public int counter2;
    [NonSerialized] public int counter3;

    void Awake()
    {
        if (instance != null && instance != this)
        {
            DestroyImmediate(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        instance = this;
    }

    void Start()
    {
        earnedThisRun = new List<string>();
        GameCenterBinding.playerAuthenticated += OnPlayerAuthenticated;
        GameCenterBinding.achievementsLoaded += OnAchievementsLoaded;
        GameCenterBinding.GetAchievements();
    }

    void OnDestroy()
    {
        GameCenterBinding.playerAuthenticated -= OnPlayerAuthenticated;
        GameCenterBinding.achievementsLoaded -= OnAchievementsLoaded;
        if (instance == this)
            instance = null;
    }

    // The plugin's answers, by message to this object.
    public void OnPlayerAuthenticatedEvent(string unused)
    {
        GameCenterBinding.RaisePlayerAuthenticated();
    }

    public void OnAchievementsLoadedEvent(string answer)
    {
        GameCenterBinding.RaiseAchievementsLoaded(answer);
    }

    public void OnPlayerAuthenticated()
    {
        GameCenterBinding.GetAchievements();
        GameCenterBinding.ShowCompletionBannerForAchievements();
    }

    public static void OnAchievementsLoaded(List<GameCenterAchievement> achievements)
    {
        loadedAchievements = achievements;
        Debug.Log(kLoadedPrefix + (achievements != null ? achievements.Count.ToString(CultureInfo.InvariantCulture) : "none"));
    }

    public void AddToCounter1() { counter1 += 1; }
    public void AddToCounter2() { counter2 += 1; }
    public void AddToCounter3() { counter3 += 1; }

    // Equal chains: the same number of combos, and combo by combo the same flip counts of each
    // kind, spins and trick ids in order.
    public static bool RecordsMatch(List<RunRecord> pattern, List<RunRecord> events)
    {
        if (pattern == null || events == null || pattern.Count != events.Count)
            return false;
        for (int i = 0; i < pattern.Count; ++i)
        {
            RunRecord p = pattern[i], e = events[i];
            if (p.kindTwoCount != e.kindTwoCount || p.kindThreeCount != e.kindThreeCount || p.spins != e.spins)
                return false;
            if (p.tricks.Count != e.tricks.Count)
                return false;
            for (int j = 0; j < p.tricks.Count; ++j)
                if (p.tricks[j].id != e.tricks[j].id)
                    return false;
        }
        return true;
    }

    public void EvaluateAchievements(List<RunRecord> events)
    {
        foreach (AchievementRule rule in rules)
        {
            if (RecordsMatch(rule.condition1, events))
                rule.met1 = true;
            if (RecordsMatch(rule.condition2, events))
                rule.met2 = true;
            if (RecordsMatch(rule.condition3, events))
                rule.met3 = true;
            if (rule.met1 && rule.met2 && rule.met3 && !earnedThisRun.Contains(rule.id))
            {
                Debug.Log(kEarnedPrefix + rule.id);
                earnedThisRun.Add(rule.id);
            }
        }
    }

    public void ResetRunProgress()
    {
        counter1 = counter2 = counter3 = 0;
        foreach (AchievementRule rule in rules)
            rule.met1 = rule.met2 = rule.met3 = false;
        earnedThisRun = new List<string>();
    }

    public void ReportAchievement(string id, int percent)
    {
        if (loadedAchievements != null)
            foreach (GameCenterAchievement loaded in loadedAchievements)
                if (loaded.identifier == id && loaded.percentComplete == 100.0f)
                {
                    Debug.Log(kCompletePrefix + id);
                    return;
                }
        GameCenterBinding.ReportAchievement(id, (float)percent);
    }

    // The run's earned ids at 100, then each cumulative total with this run's count added
    // (uncapped), then a fresh ask for the player's achievements.
    public void ReportRunEnd()
    {
        foreach (string id in earnedThisRun)
            ReportAchievement(id, 100);
        int[] counters = { counter1, counter2, counter3 };
        for (int k = 0; k < TotalKeys.Length; ++k)
        {
            int total = PlayerPrefs.GetInt(TotalKeys[k]) + counters[k];
            PlayerPrefs.SetInt(TotalKeys[k], total);
            if (total != 0)
                ReportAchievement(ProgressIds[k], (int)Math.Truncate((double)total / ProgressScales[k] * 100.0));
        }
        GameCenterBinding.GetAchievements();
    }

    // The riding layer's calls, on the live service (none: nothing happens).
    public static void ResetRunProgress(AchievementCenter service)
    {
        if (service != null)
            service.ResetRunProgress();
    }

    public static void EvaluateAchievements(AchievementCenter service, List<RunRecord> runs)
    {
        if (service != null)
            service.EvaluateAchievements(runs);
    }

    public static void FinishRun(AchievementCenter service)
    {
        if (service != null)
            service.ReportRunEnd();
    }
}

// Signs the local player in and turns Game Center's completion banners on.
public class GameCenterLogin : MonoBehaviour
{
    void Start()
    {
        GameCenterBinding.AuthenticateLocalPlayer();
        GameCenterBinding.ShowCompletionBannerForAchievements();
        GameCenterBinding.playerAuthenticated += OnAuthenticated;
    }

    void OnDestroy()
    {
        GameCenterBinding.playerAuthenticated -= OnAuthenticated;
    }

    void OnAuthenticated() {}
}

// One of the player's achievements as Game Center answers it.
public class GameCenterAchievement
{
    public string identifier = "";
    public float percentComplete;
    public bool completed;
}
