using System.Collections;
using System.Globalization;
using OrbelEngine;

// The end of a level: the completion mark, the completion achievements, the milestone a finish
// reaches, then the record panel, the milestone's info panel or the end panel with the level menu.
public class LevelAchievements : MonoBehaviour
{
    public const string FinishedFiveHundred = "ride.finish500";
    public const string FinishedThousand = "ride.finish1000";
    public const string AllLevels = "ride.alllevels";
    const int kAllLevelsCount = 50;
    const string kMilestonePointsJoin = " ";
    const string kMilestonePointsEnd = LevelTexts.MorePointsEnd;
    const string kUnlockedPrefix = LevelTexts.UnlockedPrefix;

    [System.NonSerialized] public GameObject riderObject;
    [System.NonSerialized] public RiderState riderState;
    [System.NonSerialized] public LevelFlowController levelFlow;
    [System.NonSerialized] public LevelMenu levelMenu;
    [System.NonSerialized] public ProgressData progress;

    void Start()
    {
        Setup();
    }

    public void Setup()
    {
        riderObject = GameObject.Find(LevelObjectNames.Rider);
        riderState = riderObject != null ? riderObject.GetComponent<RiderState>() : null;
        GameObject flow = GameObject.Find(LevelObjectNames.LevelFlow);
        levelFlow = flow != null ? flow.GetComponent<LevelFlowController>() : null;
        GameObject menu = GameObject.Find(LevelObjectNames.LevelMenuPanel);
        levelMenu = menu != null ? menu.GetComponent<LevelMenu>() : null;
        progress = riderObject != null ? riderObject.GetComponent<ProgressData>() : null;
    }

    bool Blocked { get { return riderState.finished || (levelFlow != null && levelFlow.panelOpen); } }

    public void StartSequenceOnce()
    {
        if (Blocked)
            return;
        StartCoroutine("TutorialFinishRoutine");
        riderState.finished = true;
        RunTrace.Finish(riderObject.transform.position.x);
    }

    public void StartFinishSequenceOnce()
    {
        if (Blocked)
            return;
        StartCoroutine("LevelFinishRoutine");
        riderState.finished = true;
        RunTrace.Finish(riderObject.transform.position.x);
    }

    public static bool IsTutorialScene()
    {
        return System.Array.IndexOf(RideControls.TutorialScenes, Application.loadedLevelName) >= 0;
    }

    static IEnumerator TwoFramesAndEnd()
    {
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();
    }

    IEnumerator TutorialFinishRoutine()
    {
        for (IEnumerator wait = TwoFramesAndEnd(); wait.MoveNext();)
            yield return wait.Current;
        bool paused = SaveData.instance != null && SaveData.instance.paused;
        if (!riderState.stopped && !levelFlow.panelOpen && !paused)
        {
            levelFlow.DisableRideControls();
            levelFlow.ShowTutorialPartDone();
        }
        else if (!riderState.stopped && levelFlow.panelOpen)
            riderState.finished = false;
    }

    // The text of the milestone's info panel: the world rewards tell the points to the next one.
    public static string MilestoneText(ProgressEntry entry, int pointsToNext)
    {
        if (string.IsNullOrEmpty(entry.unlockKey))
            return "";
        int index = System.Array.IndexOf(GameKeys.RewardKeys, entry.unlockKey);
        if (index == 0 || index == 1 || index == 3 || index == 4)
            return entry.detail + kMilestonePointsJoin + pointsToNext.ToString(CultureInfo.InvariantCulture) + kMilestonePointsEnd;
        return kUnlockedPrefix + entry.detail;
    }

    IEnumerator LevelFinishRoutine()
    {
        for (IEnumerator wait = TwoFramesAndEnd(); wait.MoveNext();)
            yield return wait.Current;
        if (!riderState.stopped && !levelFlow.panelOpen)
        {
            levelFlow.ClearQueuedMessages();
            levelFlow.HideMessage();
            progress.MarkCompleted(true);
            ReportRideAchievements();
            AchievementCenter.FinishRun(AchievementCenter.instance);
            levelFlow.DisableRideControls();
            ProgressEntry entry = progress.CheckMilestones();
            string pending = MilestoneText(entry, progress.pointsToNextMilestone);
            bool hasKey = !string.IsNullOrEmpty(entry.unlockKey);
            if (SaveData.instance != null && SaveData.instance.recordingActive)
                StartCoroutine(hasKey ? levelFlow.RecordPanelAfterRun(entry.title, pending) : levelFlow.RecordPanelAfterRun("", ""));
            else if (hasKey)
                levelFlow.ShowInfoPanel(entry.title, pending);
            else
            {
                if (levelMenu != null)
                    levelMenu.UpdateResults();
                StartCoroutine(levelFlow.LevelEndPanelRoutine());
            }
        }
        else if (!riderState.stopped && levelFlow.panelOpen)
            riderState.finished = false;
    }

    // The percent of a completion achievement: the whole part of total / goal × 100, in double.
    public static float CompletionPercent(int total, int goal)
    {
        return (float)System.Math.Truncate((double)total / goal * 100.0);
    }

    public void ReportRideAchievements()
    {
        int total = PlayerPrefs.GetInt(GameKeys.TotalCompletionsKey) + 1;
        PlayerPrefs.SetInt(GameKeys.TotalCompletionsKey, total);
        if (total <= 500)
            GameCenterBinding.ReportAchievement(FinishedFiveHundred, CompletionPercent(total, 500));
        if (total <= 1000)
            GameCenterBinding.ReportAchievement(FinishedThousand, CompletionPercent(total, 1000));
        GameCenterBinding.GetAchievements();
        string counted = GameKeys.CountedKey(Application.loadedLevelName);
        if (PlayerPrefs.GetInt(counted) == 1 || IsTutorialScene() || PlayerPrefs.GetInt(GameKeys.AllLevelsDoneKey) == 1)
            return;
        PlayerPrefs.SetInt(counted, 1);
        int distinct = PlayerPrefs.GetInt(GameKeys.DistinctCompletionsKey) + 1;
        PlayerPrefs.SetInt(GameKeys.DistinctCompletionsKey, distinct);
        if (distinct >= kAllLevelsCount)
        {
            GameCenterBinding.ReportAchievement(AllLevels, 100f);
            GameCenterBinding.GetAchievements();
            PlayerPrefs.SetInt(GameKeys.AllLevelsDoneKey, 1);
        }
    }
}
