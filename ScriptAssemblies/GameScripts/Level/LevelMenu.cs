using System.Collections;
using System.Globalization;
using OrbelEngine;

// The level-menu panel of an ordinary level: the level's title and best score, a page of goals
// per tier with four icons lit for the stored marks, a marker over the tier in force and a bar
// over the level's ten marks. At the level's end it saves the run's marks, lights the new ones
// one after the other, counts the run's score up and moves on to the next tier when one is done.
// In the tutorial scenes it stays inert.
public class LevelMenu : MonoBehaviour
{
    // The menu's children, found by name.
    public const string TitleName = "MenuTitle";
    public const string PageHeaderName = "MenuPageHeader";
    public const string SecondGoalName = "MenuSecondGoal";
    public const string FirstGoalName = "MenuFirstGoal";
    public const string ComboGoalName = "MenuComboGoal";
    public const string BestScoreName = "MenuBestScore";
    public const string NewBestName = "MenuNewBest";
    public const string ScoreName = "MenuScore";
    public const string TierMarkerName = "TierMarker";
    public static readonly string[] TierAnchorNames = { "TierAnchor1", "TierAnchor2", "TierAnchor3" };
    // In the order completion, second goal, first goal, combination goal.
    public static readonly string[] IconNames = { "CompletionIcon", "SecondGoalIcon", "FirstGoalIcon", "ComboGoalIcon" };
    public const string ProgressBarName = "ProgressBar";

    public const string PageHeading = LevelTexts.GoalsHeading;
    public const string SecondGoalPrefix = LevelTexts.ScoreGoalPrefix;
    public const string SecondGoalSuffix = LevelTexts.PointsSuffix;
    public const string FirstGoalPrefix = LevelTexts.ComboGoalPrefix;
    public const string FirstGoalSuffix = LevelTexts.ComboGoalSuffix;
    // Before a combination goal that starts with a vowel.
    public const string VowelPrefix = LevelTexts.ComboGoalVowelPrefix;
    const string kVowels = "AEIOU";
    public const string LockedText = LevelTexts.TierLocked;
    public const string BestPrefix = LevelTexts.BestPrefix;
    public const string CountStart = "0";
    public const string SignInText = LevelTexts.SignIn;
    public static readonly string[] TierDoneTexts = LevelTexts.TierDone;
    const string kLeaderboardPrefix = "best.";

    // Everything here is found at setup or is the menu's state: nothing is stored with the scene.
    [System.NonSerialized] public string levelName = "Level01";
    [System.NonSerialized] public LevelFlowController levelFlow;
    [System.NonSerialized] public LevelRecord levelRecord;
    [System.NonSerialized] public AudioSource revealSound;
    [System.NonSerialized] public AudioSource markerSound;
    [System.NonSerialized] public ProgressData progress;
    [System.NonSerialized] public RunScoreKeeper scoreKeeper;
    [System.NonSerialized] public UITextLabel titleLabel, pageHeaderLabel, secondGoalLabel, firstGoalLabel, comboGoalLabel;
    [System.NonSerialized] public UITextLabel bestScoreLabel, scoreLabel;
    [System.NonSerialized] public UIWidget newBestBadge;
    [System.NonSerialized] public GameObject tierMarker;
    [System.NonSerialized] public GameObject[] tierAnchors = new GameObject[3];
    [System.NonSerialized] public UIWidget[] icons = new UIWidget[4];
    [System.NonSerialized] public UIValueBar progressBar;
    [System.NonSerialized] public ScaleTween[] iconPulses = new ScaleTween[4];
    [System.NonSerialized] public int tier = 1;
    [System.NonSerialized] public int storedTier = 1;
    [System.NonSerialized] public int bestScore;
    [System.NonSerialized] public int markerTier = 1;

    void Awake()
    {
        if (System.Array.IndexOf(RideControls.TutorialScenes, Application.loadedLevelName) >= 0)
            enabled = false;
    }

    void Start()
    {
        Setup();
    }

    T Child<T>(string name) where T : Component
    {
        GameObject found = ChildObject(name);
        return found != null ? found.GetComponent<T>() : null;
    }

    GameObject ChildObject(string name)
    {
        Transform found = FindBelow(transform, name);
        return found != null ? found.gameObject : null;
    }

    static Transform FindBelow(Transform parent, string name)
    {
        for (int i = 0; i < parent.childCount; ++i)
        {
            Transform child = parent.GetChild(i);
            if (child.name == name)
                return child;
            Transform below = FindBelow(child, name);
            if (below != null)
                return below;
        }
        return null;
    }

    public void Setup()
    {
        GameObject flow = GameObject.Find(LevelObjectNames.LevelFlow);
        levelFlow = flow != null ? flow.GetComponent<LevelFlowController>() : null;
        levelName = ProgressData.CurrentLevelName();
        revealSound = GetComponent<AudioSource>();
        titleLabel = Child<UITextLabel>(TitleName);
        pageHeaderLabel = Child<UITextLabel>(PageHeaderName);
        secondGoalLabel = Child<UITextLabel>(SecondGoalName);
        firstGoalLabel = Child<UITextLabel>(FirstGoalName);
        comboGoalLabel = Child<UITextLabel>(ComboGoalName);
        bestScoreLabel = Child<UITextLabel>(BestScoreName);
        newBestBadge = Child<UIWidget>(NewBestName);
        scoreLabel = Child<UITextLabel>(ScoreName);
        tierMarker = ChildObject(TierMarkerName);
        markerSound = tierMarker != null ? tierMarker.GetComponent<AudioSource>() : null;
        for (int i = 0; i < 3; ++i)
            tierAnchors[i] = ChildObject(TierAnchorNames[i]);
        for (int i = 0; i < 4; ++i)
            icons[i] = Child<UIWidget>(IconNames[i]);
        progressBar = Child<UIValueBar>(ProgressBarName);
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        progress = rider != null ? rider.GetComponent<ProgressData>() : null;
        scoreKeeper = rider != null ? rider.GetComponent<RunScoreKeeper>() : null;
        levelRecord = FindRecord();
        BuildIconPulses();
        SyncTier();
        ShowBestScore();
        SelectTier(storedTier);
        string title = levelRecord != null ? levelRecord.title : "";
        SetText(titleLabel, title);
        SetText(scoreLabel, title);
        PlaceTierMarker();
        UpdateProgressBar();
    }

    // The store's current record; with none, the record of the loaded scene (the last that names
    // it) becomes the current one.
    static LevelRecord FindRecord()
    {
        SaveData store = SaveData.instance;
        if (store == null)
            return null;
        if (store.currentRecord == null && store.levelsByName != null)
            foreach (System.Collections.Generic.KeyValuePair<string, LevelRecord> entry in store.levelsByName)
                if (entry.Value != null && entry.Value.sceneName == Application.loadedLevelName)
                    store.SetCurrentLevel(entry.Key);
        return store.currentRecord;
    }

    static void SetText(UITextLabel label, string text)
    {
        if (label != null)
            label.SetText(text);
    }

    static void SetLit(UIWidget widget, bool on)
    {
        if (widget != null)
            widget.enabled = on;
    }

    static bool Lit(UIWidget widget)
    {
        return widget != null && widget.enabled;
    }

    static bool Earned(string key)
    {
        return PlayerPrefs.GetInt(key) == 1;
    }

    static string Number(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static void Fade(UIWidget widget, float alpha, float seconds)
    {
        if (widget != null)
            AlphaTween.Begin(widget.gameObject, seconds, alpha);
    }

    public void BuildIconPulses()
    {
        for (int i = 0; i < 4; ++i)
        {
            if (icons[i] == null)
                continue;
            ScaleTween pulse = ScaleTween.Begin(icons[i].gameObject, 0.7f, new Vector3(0.5f, 0.5f, 1f));
            pulse.style = TweenBase.Style.PingPong;
            pulse.enabled = false;
            iconPulses[i] = pulse;
        }
    }

    public void ResetIconPulses()
    {
        foreach (ScaleTween pulse in iconPulses)
            if (pulse != null)
            {
                pulse.ResetToStart();
                pulse.enabled = false;
            }
    }

    // A stored tier other than 2 or 3 reads as tier 1.
    public void SyncTier()
    {
        storedTier = ProgressData.StoredTier(levelName);
        tier = storedTier >= 3 ? 3 : storedTier;
    }

    public void SelectTier(int t)
    {
        tier = t;
        ShowPage();
        UpdateGoalIcons();
    }

    public void SetPage(int t)
    {
        SelectTier(t);
        SlideTierMarker();
    }

    int PageShown { get { return tier >= 3 ? 3 : tier; } }

    public void ShowPage()
    {
        bool open = tier == 1 || (tier == 2 && storedTier >= 2) || (tier >= 3 && storedTier >= 3);
        SetText(pageHeaderLabel, PageHeading);
        if (!open || levelRecord == null)
        {
            SetText(secondGoalLabel, LockedText);
            SetText(firstGoalLabel, LockedText);
            SetText(comboGoalLabel, LockedText);
            return;
        }
        int k = System.Math.Max(PageShown, 1) - 1;
        SetText(secondGoalLabel, SecondGoalPrefix + Number(At(levelRecord.secondGoal, k)) + SecondGoalSuffix);
        SetText(firstGoalLabel, FirstGoalPrefix + Number(At(levelRecord.firstGoal, k)) + FirstGoalSuffix);
        string combo = levelRecord.comboGoalText != null && k < levelRecord.comboGoalText.Length ? levelRecord.comboGoalText[k] ?? "" : "";
        bool vowel = combo.Length > 0 && kVowels.IndexOf(combo[0]) >= 0;
        SetText(comboGoalLabel, (vowel ? VowelPrefix : FirstGoalPrefix) + combo.ToLowerInvariant());
    }

    static int At(int[] values, int i)
    {
        return values != null && i < values.Length ? values[i] : 0;
    }

    // The four marks of the page's tier as stored: completion, second, first, combination goal.
    bool[] StoredMarks(int t)
    {
        int digit = System.Math.Min(System.Math.Max(t, 1), 3);
        return new[] {
            Earned(GameKeys.CompletionKey(levelName)), Earned(GameKeys.GoalKey(levelName, 2, digit)),
            Earned(GameKeys.GoalKey(levelName, 1, digit)), Earned(GameKeys.GoalKey(levelName, 0, digit)),
        };
    }

    public void UpdateGoalIcons()
    {
        bool[] marks = StoredMarks(tier);
        for (int i = 0; i < 4; ++i)
            SetLit(icons[i], marks[i]);
    }

    public void ShowBestScore()
    {
        SetText(bestScoreLabel, BestPrefix + Number(PlayerPrefs.GetInt(GameKeys.BestScoreKey(levelName))));
    }

    public void ShowNewBest() { SetLit(newBestBadge, true); }
    public void HideNewBest() { SetLit(newBestBadge, false); }

    public void PlaceTierMarker()
    {
        if (tier < 1)
            return;
        int k = PageShown;
        if (tierMarker != null && tierAnchors[k - 1] != null)
            tierMarker.transform.position = tierAnchors[k - 1].transform.position;
        markerTier = k;
    }

    public void SlideTierMarker()
    {
        int k = System.Math.Max(PageShown, 1);
        if (markerTier == k)
            return;
        if (markerSound != null)
            markerSound.Play();
        markerTier = k;
        if (tierMarker != null && tierAnchors[k - 1] != null)
        {
            TransformTween slide = TransformTween.Begin(tierMarker, k == 3 ? 0.7f : 0.35f, tierMarker.transform, tierAnchors[k - 1].transform);
            slide.easing = TweenBase.Easing.EaseIn;
        }
    }

    // The level's marks that hold 1: completion, then each tier's three goals.
    public int MarkCount()
    {
        int count = Earned(GameKeys.CompletionKey(levelName)) ? 1 : 0;
        for (int t = 1; t <= 3; ++t)
            for (int goal = 2; goal >= 0; --goal)
                if (Earned(GameKeys.GoalKey(levelName, goal, t)))
                    count += 1;
        return count;
    }

    public void UpdateProgressBar()
    {
        int count = MarkCount();
        if (count == 0)
        {
            if (progressBar != null)
                progressBar.SetValue(0f);
            return;
        }
        StartCoroutine("ProgressBarRoutine", count / 10f);
    }

    // Grows the bar to the target, never lowering it, 0.02 a sixtieth of a second. While the game
    // stands still it steps by the unscaled frame time, so that it fills all the same.
    IEnumerator ProgressBarRoutine(float target)
    {
        float step = FrameStep(Time.timeScale > 0f ? Time.deltaTime : Time.unscaledDeltaTime);
        float current = progressBar != null ? progressBar.GetValue() : 0f;
        for (float v = 0f; v <= target; v += 0.02f * step)
        {
            if (current < v && progressBar != null)
                progressBar.SetValue(v);
            yield return null;
        }
        if (current < target && progressBar != null)
            progressBar.SetValue(target);
    }

    // 60 × a frame's time; a frame of no time counts as a sixtieth of a second.
    static float FrameStep(float frameTime)
    {
        return frameTime > 0f ? 60f * frameTime : 1f;
    }

    static bool AssistOn()
    {
        return Earned(GameKeys.PlatformRidingKey) || Earned(GameKeys.RiderAssistKey);
    }

    int RunScore { get { return scoreKeeper != null ? scoreKeeper.GetTotalScore() : 0; } }

    // The level has just been finished.
    public void UpdateResults()
    {
        bestScore = PlayerPrefs.GetInt(GameKeys.BestScoreKey(levelName));
        SyncTier();
        RunTrace.Score(RunScore);
        RunTrace.Best(bestScore);
        if (scoreKeeper != null)
            scoreKeeper.SubmitBestScore();
        if (RunScore > bestScore && !AssistOn())
            ShowNewBest();
        bool[] before = StoredMarks(storedTier);
        UpdateGoalIcons();
        if (progress != null)
            progress.SaveProgress();
        bool[] after = StoredMarks(storedTier);
        bool[] fresh = new bool[4];
        for (int i = 0; i < 4; ++i)
            fresh[i] = before[i] != after[i];
        StartCoroutine(RevealRoutine(fresh[0], fresh[1], fresh[2], fresh[3]));
        StartCoroutine("ScoreCountRoutine");
        SyncTier();
        RunTrace.Tier(storedTier);
        // The level card beside the menu shows the run just counted and the pages it opened.
        LevelPanel card = gameObject.GetComponentInChildren<LevelPanel>();
        if (card != null)
            card.ShowProgress();
    }

    string TierDoneKey(int t)
    {
        return GameKeys.TierDoneKey(levelName, t);
    }

    void TierNotice(int t)
    {
        if (levelFlow != null)
            levelFlow.ShowMessage(TierDoneTexts[t - 1], 0.4f);
    }

    // Lights the newly earned icons (completion, first goal, second goal, combination) half a
    // second apart; with all four held, tells of the finished tier once and turns to the next.
    public IEnumerator RevealRoutine(bool newCompletion, bool newSecond, bool newFirst, bool newCombo)
    {
        bool all = (newCompletion || Lit(icons[0])) && (newSecond || Lit(icons[1])) && (newFirst || Lit(icons[2])) &&
                   (newCombo || Lit(icons[3]));
        if (storedTier == 3 && !Earned(TierDoneKey(3)) && all && levelFlow != null)
            levelFlow.HighlightActiveButton();
        if (all && storedTier >= 1 && storedTier <= 3 && !Earned(TierDoneKey(storedTier)))
        {
            TierNotice(storedTier);
            PlayerPrefs.SetInt(TierDoneKey(storedTier), 1);
        }
        yield return new WaitForSeconds(0.5f);
        int[] order = { 0, 2, 1, 3 };
        bool[] flags = { newCompletion, newSecond, newFirst, newCombo };
        foreach (int i in order)
        {
            if (!flags[i])
                continue;
            SetLit(icons[i], true);
            RunTrace.Medal(IconNames[i]);
            if (revealSound != null)
                revealSound.Play();
            yield return new WaitForSeconds(0.5f);
        }
        if (Lit(icons[0]) && Lit(icons[1]) && Lit(icons[2]) && Lit(icons[3]))
        {
            SelectTier(tier);
            SlideTierMarker();
        }
    }

    // Counts the run's score up over about 50 frames in place of the title. However long the
    // first frame, the count takes at least one step of at least 1.
    IEnumerator ScoreCountRoutine()
    {
        yield return new WaitForSeconds(1f);
        float step = FrameStep(Time.deltaTime);
        UpdateProgressBar();
        Fade(titleLabel, 0f, 0.2f);
        SetText(scoreLabel, CountStart);
        Fade(scoreLabel, 1f, 0.2f);
        yield return new WaitForSeconds(0.5f);
        int target = RunScore;
        int steps = System.Math.Max(1, (int)(50f / step));
        int increment = System.Math.Max(1, target / steps);
        bool assist = AssistOn();
        for (int count = 0; count < target; count += increment)
        {
            if (count > bestScore && !assist)
                SetText(bestScoreLabel, BestPrefix + Number(count));
            SetText(scoreLabel, Number(count));
            yield return null;
        }
        if (target > bestScore && !assist)
            SetText(bestScoreLabel, BestPrefix + Number(target));
        SetText(scoreLabel, Number(target));
        yield return new WaitForSeconds(4f);
        RestoreTitle();
    }

    public void RestoreTitle()
    {
        Fade(titleLabel, 1f, 0.4f);
        Fade(scoreLabel, 0f, 0.4f);
    }

    // The panel is put back for a new run.
    public void Refresh()
    {
        HideNewBest();
        StopAllCoroutines();
        SyncTier();
        ShowPage();
        Fade(titleLabel, 1f, 0.2f);
        string title = levelRecord != null ? levelRecord.title : "";
        SetText(titleLabel, title);
        SetText(scoreLabel, title);
        UpdateGoalIcons();
        PlaceTierMarker();
        ResetIconPulses();
        ShowBestScore();
        if (titleLabel != null)
            titleLabel.SetAlpha(1f);
        if (scoreLabel != null)
            scoreLabel.SetAlpha(0f);
        SetText(scoreLabel, "");
    }

    IEnumerator RefreshAfterFrame()
    {
        yield return null;
        UpdateProgressBar();
        SlideTierMarker();
    }

    public void ReplayLevel()
    {
        SaveData store = SaveData.instance;
        if (store != null)
        {
            store.returnScene = Application.loadedLevelName;
            store.targetScene = levelName;
        }
        LevelFlowController.LoadLoadingScene(levelFlow);
    }

    public void ShowLeaderboard()
    {
        string identifier = kLeaderboardPrefix + Application.loadedLevelName;
        if (GameCenterBinding.IsPlayerAuthenticated())
            GameCenterBinding.ShowLeaderboardWithTimeScopeAndLeaderboardId(2, identifier);
        else if (levelFlow != null)
            levelFlow.ShowMessageNow(SignInText);
    }

    public void CancelTouchClick()
    {
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickMode = UIClickMode.Never;
    }
}
