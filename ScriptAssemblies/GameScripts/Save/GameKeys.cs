// Every player-preference key of the game, each text defined here once. All values are integers:
// a missing key reads 0, and only 1 means earned or on.
public static class GameKeys
{
    const string kProgressPrefix = "Progress.";
    const string kCompletionSuffix = ".Completed";

    // The three goal tags of a level, in the order the goal keys are counted and written.
    public static readonly string[] GoalTags = { ".Goal1.Tier", ".Goal2.Tier", ".ComboGoal.Tier" };
    public const int TierCount = 3;

    // The four feature keys SaveData loads at start-up.
    public static readonly string[] FeatureKeys = { "Feature.1", "Feature.2", "Feature.3", "Feature.4" };

    // The eight reward keys of the point milestones, in milestone order.
    public static readonly string[] RewardKeys = {
        "Reward.World2", "Reward.World3", "Reward.TiltFlicks", "Reward.World4",
        "Reward.World5", "Reward.StickToggle", "Reward.Gallery", "Reward.Finale",
    };

    // The ride controls' feature keys are the third and sixth rewards.
    public static string TiltFlickKey { get { return RewardKeys[2]; } }
    public static string StickToggleKey { get { return RewardKeys[5]; } }

    // Settings written by the settings screen.
    public const string PlatformRidingKey = "Settings.PlatformRiding";
    public const string RiderAssistKey = "Settings.RiderAssist";
    // The rider's body (1 to 6) and accent (1 to 10) chosen on the settings screen.
    public const string BodyChoiceKey = "Settings.Body";
    public const string AccentChoiceKey = "Settings.Accent";
    // 1 once the main menu was left for a scene (until then it highlights one of its buttons).
    public const string MenuStartedKey = "Menu.StartedOnce";
    // The audio mode the main menu stores: at most one of the three is 1; none means all on.
    public const string SoundAllKey = "Settings.SoundAll";
    public const string SoundEffectsOnlyKey = "Settings.SoundEffectsOnly";
    public const string SoundMuteKey = "Settings.SoundMute";

    // The crashes so far, the all-levels-done flag, the distinct levels finished toward it and
    // each level's counted flag.
    public const string CrashCountKey = "Stats.Crashes";
    public const string AllLevelsDoneKey = "Progress.AllLevelsDone";
    public const string DistinctCompletionsKey = "Progress.DistinctCompletions";

    public static string CountedKey(string levelName)
    {
        return kProgressPrefix + levelName + ".Counted";
    }

    // How many runs of a level were started (the level list's counter).
    public static string RunCountKey(string levelName)
    {
        return kProgressPrefix + levelName + ".Runs";
    }

    // A level's best score.
    public static string BestScoreKey(string levelName)
    {
        return kProgressPrefix + levelName + ".Best";
    }

    // A level's tier: 2 or 3 is that tier, anything else tier 1.
    public static string TierKey(string levelName)
    {
        return kProgressPrefix + levelName + ".Tier";
    }

    // Every finish counted, for the two completion achievements.
    public const string TotalCompletionsKey = "Progress.TotalCompletions";

    public static string CompletionKey(string levelName)
    {
        return kProgressPrefix + levelName + kCompletionSuffix;
    }

    // 1 once the level menu told of a tier's goals all done (tier 1 to 3).
    public static string TierDoneKey(string levelName, int tier)
    {
        return kProgressPrefix + levelName + ".Tier" + tier.ToString(System.Globalization.CultureInfo.InvariantCulture) + "Done";
    }

    // goal: 0 to 2 (a tag of GoalTags); tier: 1 to 3.
    public static string GoalKey(string levelName, int goal, int tier)
    {
        return kProgressPrefix + levelName + GoalTags[goal] + tier.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }
}
