using System.Collections;
using System.Globalization;
using OrbelEngine;

// The menu scenes' names, the objects the menu scripts find by name, and their texts.
public static class MenuNames
{
    public const string MainMenuScene = "MainMenu";
    public const string WorldSelectScene = "WorldSelect";
    public const string LevelListScene = "LevelList";

    // The level list's objects.
    public const string PanelA = "LevelPanelA";
    public const string PanelB = "LevelPanelB";
    public const string ValueDisplay = "LevelValue";
    public const string LeftAnchor = "PanelLeft";
    public const string CentreAnchor = "PanelCentre";
    public const string RightAnchor = "PanelRight";
    public const string SelectionMarker = "SelectionMarker";
    public const string ListBuilder = "LevelList";
    public const string EntryChild = "Entry";
    public const string LeaderboardTween = "LeaderboardNotice";

    // Children of the world buttons, the level entries and the detail panels.
    public static readonly string[] PipNames = { "Pip1", "Pip2", "Pip3", "Pip4", "Pip5" };
    public const string ProgressBar = "Progress";
    public const string InfoLabel = "Info";
    public const string EntryLabel = "Name";
    public const string FilledPip = "Pip Filled";

    public const string SingularSuffix = LevelTexts.StarToGo;
    public const string PluralSuffix = LevelTexts.StarsToGo;
    public const string PercentSuffix = LevelTexts.Percent;

    public static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    // The earned progress flags of a level (0 to 10): its completion, then the three goals of
    // each tier. Only a stored 1 is earned.
    public static int CountEarnedFlags(string levelId)
    {
        int count = PlayerPrefs.GetInt(GameKeys.CompletionKey(levelId)) == 1 ? 1 : 0;
        for (int tier = 1; tier <= GameKeys.TierCount; ++tier)
            for (int goal = 0; goal < GameKeys.GoalTags.Length; ++goal)
                if (PlayerPrefs.GetInt(GameKeys.GoalKey(levelId, goal, tier)) == 1)
                    ++count;
        return count;
    }

    // 60 × the frame time, the bars' step factor. While the game's time stands still (time scale
    // 0) the frame time is 0 and a bar stepping by it would never end: the unscaled frame time
    // steps it then (a frame of no time at all counts as 1/60 s).
    public static float FrameFactor()
    {
        float dt = Time.deltaTime;
        if (dt <= 0f)
            dt = Time.unscaledDeltaTime;
        if (dt <= 0f)
            dt = 1f / 60f;
        return 60f * dt;
    }

    // A bar rising from 0 by 0.02 × the frame factor (read once) a frame while the target is not
    // passed, then set to the target.
    public static IEnumerator RiseBar(UIValueBar bar, float target)
    {
        float f = FrameFactor();
        float t = 0f;
        while (target >= t)
        {
            if (bar != null)
                bar.SetValue(t);
            yield return null;
            t += 0.02f * f;
        }
        if (bar != null)
            bar.SetValue(target);
    }

    // A level's earned flags on a bar: empty at once when none is earned, else rising to the
    // earned tenth through the owner's coroutine started by name (the entries' and the panels'
    // bar routines share one name).
    public const string BarRoutine = "AnimateBar";

    public static void ShowLevelProgress(MonoBehaviour owner, UIValueBar bar, string levelId)
    {
        int count = CountEarnedFlags(levelId);
        if (count == 0)
        {
            if (bar != null)
                bar.SetValue(0f);
            return;
        }
        owner.StartCoroutine(BarRoutine, (float)(count / 10.0));
    }
}
