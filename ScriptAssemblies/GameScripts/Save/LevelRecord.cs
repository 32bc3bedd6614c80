using System;
using System.Collections.Generic;

// One level of the catalogue, as the scene that holds the save data configures it.
[Serializable]
public class LevelRecord
{
    public string title = "";
    public string sceneName = "";
    // The combination goal of each tier (1, 2, 3): its description and the tricks it asks for.
    public string[] comboGoalText = new string[GameKeys.TierCount];
    public List<RunRecord> comboGoals1 = new List<RunRecord>();
    public List<RunRecord> comboGoals2 = new List<RunRecord>();
    public List<RunRecord> comboGoals3 = new List<RunRecord>();
    public int listValue = 1;
    public int world = 1;
    // Thresholds of the two measured goals at each tier.
    public int[] firstGoal = new int[GameKeys.TierCount];
    public int[] secondGoal = new int[GameKeys.TierCount];
    // The level's star rating on its level-select card (1 to 5 fill that many).
    public int stars = 1;
}

// One point milestone: the reward key it earns once enough level points are earned.
public class ProgressEntry
{
    public string unlockKey;
    public string title;
    public string detail;
    public int pointsRequired;

    public ProgressEntry(string unlockKey, int pointsRequired, string title, string detail)
    {
        this.unlockKey = unlockKey;
        this.pointsRequired = pointsRequired;
        this.title = title;
        this.detail = detail;
    }
}
