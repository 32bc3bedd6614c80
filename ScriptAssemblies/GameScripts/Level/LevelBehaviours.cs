using OrbelEngine;

// Small behaviours of the level and menu scenes; they do their work once their scenes exist.


// Starts the level-finish sequence when the rider state allows it; enabled by the finish zone
// once the rider enters it, it checks every frame from then on.
public class StateAchievementTrigger : MonoBehaviour
{
    [System.NonSerialized] public LevelAchievements levelAchievements;
    [System.NonSerialized] public RiderState riderState;

    void Start()
    {
        Setup();
    }

    void Update()
    {
        CheckFinish();
    }

    public void Setup()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        levelAchievements = rider != null ? rider.GetComponent<LevelAchievements>() : null;
        riderState = rider != null ? rider.GetComponent<RiderState>() : null;
    }

    public void CheckFinish()
    {
        if (riderState == null || levelAchievements == null)
            return;
        if (riderState.frontWheelAirborne && riderState.rearWheelAirborne)
            return;
        if (!riderState.finished && riderState.riding && riderState.launched && !riderState.stopped)
            levelAchievements.StartFinishSequenceOnce();
    }
}

// The finish zone's trigger: the rider's entry enables the zone's finish check.
public class FinishZoneRelay : MonoBehaviour
{
    void OnTriggerEnter(Collider other)
    {
        bool rider = (other.attachedRigidbody != null && other.attachedRigidbody.gameObject.name == LevelObjectNames.Rider) ||
                     other.transform.root.name == LevelObjectNames.Rider;
        if (!rider)
            return;
        StateAchievementTrigger trigger = GetComponent<StateAchievementTrigger>();
        if (trigger != null)
            trigger.enabled = true;
    }
}

// The level-menu panel of a level scene: at the level's end it submits the best score and saves
// the run's marks.
public class LevelMenu : MonoBehaviour
{
    [System.NonSerialized] public RunScoreKeeper scoreKeeper;
    [System.NonSerialized] public ProgressData progress;
    [System.NonSerialized] public string levelName = "";
    [System.NonSerialized] public int bestScore;
    [System.NonSerialized] public int storedTier = 1;

    void Start()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        scoreKeeper = rider != null ? rider.GetComponent<RunScoreKeeper>() : null;
        progress = rider != null ? rider.GetComponent<ProgressData>() : null;
        levelName = ProgressData.CurrentLevelName();
        SyncTier();
    }

    public void SyncTier()
    {
        storedTier = ProgressData.StoredTier(levelName);
    }

    public void UpdateResults()
    {
        bestScore = PlayerPrefs.GetInt(GameKeys.BestScoreKey(levelName));
        SyncTier();
        if (scoreKeeper != null)
        {
            RunTrace.Score(scoreKeeper.GetTotalScore());
            RunTrace.Best(bestScore);
            scoreKeeper.SubmitBestScore();
        }
        if (progress != null)
            progress.SaveProgress();
        SyncTier();
        RunTrace.Tier(storedTier);
    }

    public void Refresh()
    {
        SyncTier();
    }
}

// The detail card of one level in the level-select screen.
public class LevelPanel : MonoBehaviour
{
    public void ShowPage(int page) {}
}

// The loading scene's behaviour: loads the scene the save data names.
public class LoadingScreen : MonoBehaviour {}

// The achievement rules and what a run has met of them.
public class AchievementCenter : MonoBehaviour
{
    // The shared service the menus and the ride controls report to.
    public static AchievementCenter instance;

    // Forgets the conditions the service met in the current run.
    public static void ResetRunProgress(AchievementCenter service) {}

    // Checks a banked combo chain against the achievement rules.
    public static void EvaluateAchievements(AchievementCenter service, System.Collections.Generic.List<RunRecord> runs) {}

    // The end of a run's update of the rules met.
    public static void FinishRun(AchievementCenter service) {}
}

// Fades a button's material.
public class ButtonMaterialFader : MonoBehaviour {}

// Shows the frame rate.
public class FrameRateDisplay : MonoBehaviour {}

