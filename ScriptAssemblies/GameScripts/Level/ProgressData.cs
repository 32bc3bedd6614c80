using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// The goal state of the current level at its tier, and the point milestones a run reaches.
// The flags start from the stored keys, grow through the run's checks and are written when the
// level menu shows the result.
public class ProgressData : MonoBehaviour
{
    const string kMilestoneNotice = "Milestone reached: ";

    // Found or loaded at start: nothing is stored with the scene.
    [System.NonSerialized] public LevelRecord currentRecord;
    [System.NonSerialized] public LevelFlowController levelFlow;
    [System.NonSerialized] public int tier = 1;
    [System.NonSerialized] public bool completed;
    [System.NonSerialized] public bool comboGoalMet;
    [System.NonSerialized] public bool firstGoalMet;
    [System.NonSerialized] public bool secondGoalMet;
    int m_PointsToNextMilestone;

    public int pointsToNextMilestone { get { return m_PointsToNextMilestone; } set { m_PointsToNextMilestone = value; } }

    // The goal tags of the goal keys: the combination goal, the first and the second measured goal.
    const int kComboGoal = 0, kFirstGoal = 1, kSecondGoal = 2;

    static string LevelName
    {
        get { return CurrentLevelName(); }
    }

    // The store's current level. A level started directly (the game's first scene, not chosen in
    // the level select) makes the loaded level the store's current one, so that its progress and
    // best score are kept under its own name.
    public static string CurrentLevelName()
    {
        SaveData store = SaveData.instance;
        if (store == null)
            return "";
        if (string.IsNullOrEmpty(store.currentLevelName) && store.GetLevelRecord(Application.loadedLevelName) != null)
        {
            store.currentLevelName = Application.loadedLevelName;
            store.SetCurrentLevel(Application.loadedLevelName);
        }
        return store.currentLevelName ?? "";
    }

    void Start()
    {
        Setup();
    }

    public void Setup()
    {
        GameObject flow = GameObject.Find(LevelObjectNames.LevelFlow);
        levelFlow = flow != null ? flow.GetComponent<LevelFlowController>() : null;
        CurrentLevelName();
        currentRecord = SaveData.instance != null ? SaveData.instance.currentRecord : null;
        LoadTier();
        LoadGoalFlags();
    }

    // A stored tier other than 2 or 3 reads as tier 1.
    public static int StoredTier(string levelName)
    {
        int stored = PlayerPrefs.GetInt(GameKeys.TierKey(levelName));
        return stored == 2 || stored == 3 ? stored : 1;
    }

    public void LoadTier()
    {
        tier = StoredTier(LevelName);
    }

    static bool Earned(string key)
    {
        return PlayerPrefs.GetInt(key) == 1;
    }

    public void LoadGoalFlags()
    {
        string level = LevelName;
        if (Earned(GameKeys.CompletionKey(level)))
            completed = true;
        if (Earned(GameKeys.GoalKey(level, kComboGoal, tier)))
            comboGoalMet = true;
        if (Earned(GameKeys.GoalKey(level, kFirstGoal, tier)))
            firstGoalMet = true;
        if (Earned(GameKeys.GoalKey(level, kSecondGoal, tier)))
            secondGoalMet = true;
    }

    public void ResetRunGoals()
    {
        completed = comboGoalMet = firstGoalMet = secondGoalMet = false;
        LoadGoalFlags();
        AchievementCenter.ResetRunProgress(AchievementCenter.instance);
    }

    public void MarkCompleted(bool done)
    {
        if (done)
            completed = true;
    }

    static int Threshold(int[] values, int tier)
    {
        return values != null && tier >= 1 && tier <= values.Length ? values[tier - 1] : 0;
    }

    void Notify(int goal)
    {
        if (levelFlow == null)
            return;
        if (goal == 1)
            levelFlow.notifyGoal1Request = true;
        else if (goal == 2)
            levelFlow.notifyGoal2Request = true;
        else
            levelFlow.notifyGoal3Request = true;
    }

    // Strictly above the threshold; a value that is not a number never meets it.
    public void CheckFirstGoal(float value)
    {
        if (currentRecord == null)
            return;
        if (value > (float)Threshold(currentRecord.firstGoal, tier) && !firstGoalMet)
        {
            firstGoalMet = true;
            Notify(1);
        }
    }

    public void CheckSecondGoal(float value)
    {
        if (currentRecord == null)
            return;
        if (value > (float)Threshold(currentRecord.secondGoal, tier) && !secondGoalMet)
        {
            secondGoalMet = true;
            Notify(2);
        }
    }

    List<RunRecord> ComboGoalsOfTier()
    {
        if (tier == 2)
            return currentRecord.comboGoals2;
        if (tier == 3)
            return currentRecord.comboGoals3;
        return currentRecord.comboGoals1;
    }

    // Two chains match when they agree run by run in their counts and their tricks' ids.
    public static bool SameChain(List<RunRecord> a, List<RunRecord> b)
    {
        if (a == null || b == null || a.Count != b.Count)
            return false;
        for (int i = 0; i < a.Count; ++i)
        {
            RunRecord x = a[i], y = b[i];
            if (x.kindThreeCount != y.kindThreeCount || x.kindTwoCount != y.kindTwoCount || x.spins != y.spins)
                return false;
            int xn = x.tricks != null ? x.tricks.Count : 0, yn = y.tricks != null ? y.tricks.Count : 0;
            if (xn != yn)
                return false;
            for (int t = 0; t < xn; ++t)
                if (x.tricks[t].id != y.tricks[t].id)
                    return false;
        }
        return true;
    }

    public void CheckComboGoal(List<RunRecord> runs)
    {
        if (currentRecord == null)
            return;
        if (SameChain(runs, ComboGoalsOfTier()) && !comboGoalMet)
        {
            comboGoalMet = true;
            Notify(3);
        }
    }

    // The stored points plus the marks this run earned that are not stored yet.
    public int ComputePoints()
    {
        int points = SaveData.instance != null ? SaveData.instance.CountEarnedPoints() : 0;
        string level = LevelName;
        if (completed && PlayerPrefs.GetInt(GameKeys.CompletionKey(level)) == 0)
            ++points;
        if (comboGoalMet && PlayerPrefs.GetInt(GameKeys.GoalKey(level, kComboGoal, tier)) == 0)
            ++points;
        if (firstGoalMet && PlayerPrefs.GetInt(GameKeys.GoalKey(level, kFirstGoal, tier)) == 0)
            ++points;
        if (secondGoalMet && PlayerPrefs.GetInt(GameKeys.GoalKey(level, kSecondGoal, tier)) == 0)
            ++points;
        return points;
    }

    // Takes the first milestone the points reach that is not unlocked yet, one per call.
    public ProgressEntry CheckMilestones()
    {
        int points = ComputePoints();
        List<ProgressEntry> milestones = SaveData.instance != null ? SaveData.instance.milestones : null;
        if (milestones != null)
            for (int i = 0; i < milestones.Count; ++i)
            {
                ProgressEntry entry = milestones[i];
                if (entry.pointsRequired > points || Earned(entry.unlockKey))
                    continue;
                PlayerPrefs.SetInt(entry.unlockKey, 1);
                Debug.Log(kMilestoneNotice + entry.unlockKey);
                pointsToNextMilestone = i + 1 < milestones.Count ? milestones[i + 1].pointsRequired - entry.pointsRequired : 0;
                return entry;
            }
        return new ProgressEntry("", 0, "", "");
    }

    public void SaveProgress()
    {
        SaveGoals();
    }

    public void SaveGoals()
    {
        string level = LevelName;
        if (completed)
            PlayerPrefs.SetInt(GameKeys.CompletionKey(level), 1);
        if (comboGoalMet)
            PlayerPrefs.SetInt(GameKeys.GoalKey(level, kComboGoal, tier), 1);
        if (firstGoalMet)
            PlayerPrefs.SetInt(GameKeys.GoalKey(level, kFirstGoal, tier), 1);
        if (secondGoalMet)
            PlayerPrefs.SetInt(GameKeys.GoalKey(level, kSecondGoal, tier), 1);
        if (completed && comboGoalMet && firstGoalMet && secondGoalMet)
        {
            AdvanceTier();
            LoadTier();
        }
    }

    public void AdvanceTier()
    {
        if (tier == 1)
            PlayerPrefs.SetInt(GameKeys.TierKey(LevelName), 2);
        else if (tier == 2)
            PlayerPrefs.SetInt(GameKeys.TierKey(LevelName), 3);
    }
}
