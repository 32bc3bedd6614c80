using System.Collections;
using OrbelEngine;

// The level list's detail panel: one level's name, counter, medals and record texts of the
// chosen mode (tier), a bar of its ten progress flags, three mode tabs with a sliding marker,
// the play button and the leaderboard button.
public class GameCenterMenu : MonoBehaviour
{
    public const string DelayedRoutine = "DelayedProgress";
    public const string BarRoutine = MenuNames.BarRoutine;

    public const string CounterLabelName = "Counter";
    public const string NameLabelName = "Title";
    public const string MarkerName = "ModeMarker";
    public static readonly string[] TabNames = { "ModeTab1", "ModeTab2", "ModeTab3" };
    public const string CaptionLabelName = "Caption";
    public const string FirstValueLabelName = "FirstValue";
    public const string SecondValueLabelName = "SecondValue";
    public const string WordLabelName = "Word";
    public const string CompletionSpriteName = "Completed";
    public static readonly string[] MedalNames = { "Medal1", "Medal2", "Medal3" };

    public const string CaptionText = LevelTexts.GoalsHeading;
    public const string FirstValuePrefix = LevelTexts.ScoreGoalPrefix;
    public const string ModeTwoCaptionPrefix = LevelTexts.ModeTwoScorePrefix;
    public const string FirstValueSuffix = LevelTexts.PointsSuffix;
    public const string SecondValuePrefix = LevelTexts.ComboGoalPrefix;
    public const string SecondValueSuffix = LevelTexts.ComboSuffix;
    public const string AlternativePrefix = LevelTexts.ComboGoalVowelPrefix;
    public const string LockedText = LevelTexts.PanelLocked;
    public static readonly string[] Vowels = { "A", "E", "I", "O", "U" };
    public const string CounterCaption = LevelTexts.RunsCaption;
    // The level's leaderboard is the one its score keeper reports to: this prefix and its scene.
    public const string LeaderboardPrefix = "best.";

    [System.NonSerialized] public string levelId = "";
    [System.NonSerialized] public LevelRecord record;
    public AudioSource clickSound;
    [System.NonSerialized] public UITextLabel nameLabel;
    [System.NonSerialized] public UITextLabel captionLabel, firstValueLabel, secondValueLabel, wordLabel;
    [System.NonSerialized] public UITextLabel counterLabel;
    [System.NonSerialized] public GameObject modeMarker;
    [System.NonSerialized] public GameObject modeTab1, modeTab2, modeTab3;
    [System.NonSerialized] public UIAtlasSprite completionSprite, medalSprite1, medalSprite2, medalSprite3;
    [System.NonSerialized] public UIValueBar progressBar;
    [System.NonSerialized] public TweenStarter leaderboardTween;
    [System.NonSerialized] public int mode = 1;
    [System.NonSerialized] public int unlockedMode = 1;

    void Start()
    {
        SetUp();
    }

    GameObject ChildObject(string name)
    {
        Transform child = transform.Find(name);
        return child != null ? child.gameObject : null;
    }

    T Child<T>(string name) where T : Component
    {
        Transform child = transform.Find(name);
        return child != null ? child.GetComponent<T>() : null;
    }

    bool m_SetUp;

    public void SetUp()
    {
        m_SetUp = true;
        counterLabel = Child<UITextLabel>(CounterLabelName);
        nameLabel = Child<UITextLabel>(NameLabelName);
        modeMarker = ChildObject(MarkerName);
        modeTab1 = ChildObject(TabNames[0]);
        modeTab2 = ChildObject(TabNames[1]);
        modeTab3 = ChildObject(TabNames[2]);
        captionLabel = Child<UITextLabel>(CaptionLabelName);
        firstValueLabel = Child<UITextLabel>(FirstValueLabelName);
        secondValueLabel = Child<UITextLabel>(SecondValueLabelName);
        wordLabel = Child<UITextLabel>(WordLabelName);
        completionSprite = Child<UIAtlasSprite>(CompletionSpriteName);
        medalSprite1 = Child<UIAtlasSprite>(MedalNames[0]);
        medalSprite2 = Child<UIAtlasSprite>(MedalNames[1]);
        medalSprite3 = Child<UIAtlasSprite>(MedalNames[2]);
        progressBar = Child<UIValueBar>(MenuNames.ProgressBar);
        GameObject notice = GameObject.Find(MenuNames.LeaderboardTween);
        leaderboardTween = notice != null ? notice.GetComponent<TweenStarter>() : null;
    }

    // The list may ask a panel to show its first level before the panel's own start: it finds
    // its children first then.
    public void ShowLevel(string id)
    {
        if (!m_SetUp)
            SetUp();
        record = SaveData.instance != null ? SaveData.instance.GetLevelRecord(id) : null;
        levelId = id;
        ReadUnlockedMode();
        ShowRecordTexts();
        ShowCounter();
        ShowMedals();
        PlaceModeMarker();
        StartCoroutine(DelayedRoutine);
    }

    public void ReadUnlockedMode()
    {
        int u = PlayerPrefs.GetInt(GameKeys.TierKey(levelId));
        if (u == 0)
            u = 1;
        else if (u == 99)
            u = 3;
        unlockedMode = u;
        mode = u;
    }

    static void Set(UITextLabel label, string text)
    {
        if (label != null)
            label.SetText(text);
    }

    public void ShowRecordTexts()
    {
        if (record != null)
            Set(nameLabel, record.title);
        bool open = record != null && (mode == 1 || (mode == 2 && unlockedMode >= 2) || (mode == 3 && unlockedMode >= 3));
        Set(captionLabel, CaptionText);
        if (!open)
        {
            Set(firstValueLabel, LockedText);
            Set(secondValueLabel, LockedText);
            Set(wordLabel, LockedText);
            return;
        }
        int i = mode - 1;
        int first = record.firstGoal != null && i < record.firstGoal.Length ? record.firstGoal[i] : 0;
        int second = record.secondGoal != null && i < record.secondGoal.Length ? record.secondGoal[i] : 0;
        string word = record.comboGoalText != null && i < record.comboGoalText.Length ? record.comboGoalText[i] : "";
        Set(firstValueLabel, (mode == 2 ? ModeTwoCaptionPrefix : FirstValuePrefix) + MenuNames.Decimal(second) + FirstValueSuffix);
        Set(secondValueLabel, SecondValuePrefix + MenuNames.Decimal(first) + SecondValueSuffix);
        Set(wordLabel, WordText(word));
    }

    // The article before the mode's word: the alternative one before a vowel. A word of no
    // characters (or none at all) has no first character to look at: the plain prefix alone.
    public static string WordText(string word)
    {
        if (string.IsNullOrEmpty(word))
            return SecondValuePrefix;
        string first = word.Substring(0, 1);
        string shown = word.ToLower();
        foreach (string vowel in Vowels)
            if (first == vowel)
                return AlternativePrefix + shown;
        return SecondValuePrefix + shown;
    }

    public void ShowCounter()
    {
        Set(counterLabel, CounterCaption + MenuNames.Decimal(PlayerPrefs.GetInt(GameKeys.RunCountKey(levelId))));
    }

    static void Show(UIAtlasSprite sprite, bool on)
    {
        if (sprite != null)
            sprite.enabled = on;
    }

    public void ShowMedals()
    {
        Show(completionSprite, PlayerPrefs.GetInt(GameKeys.CompletionKey(levelId)) == 1);
        UIAtlasSprite[] medals = { medalSprite1, medalSprite2, medalSprite3 };
        for (int k = 0; k < 3; ++k)
            Show(medals[k], mode >= 1 && mode <= 3 && PlayerPrefs.GetInt(GameKeys.GoalKey(levelId, k, mode)) == 1);
    }

    GameObject TabOfMode()
    {
        if (mode == 1)
            return modeTab1;
        if (mode == 2)
            return modeTab2;
        if (mode >= 3)
            return modeTab3;
        return null;
    }

    public void PlaceModeMarker()
    {
        GameObject tab = TabOfMode();
        if (tab != null && modeMarker != null)
            modeMarker.transform.position = tab.transform.position;
    }

    public void SetMode(int m)
    {
        mode = m;
        ShowRecordTexts();
        ShowMedals();
        MoveModeMarker();
    }

    public void MoveModeMarker()
    {
        if (clickSound != null)
            clickSound.Play();
        GameObject tab = TabOfMode();
        if (tab == null || modeMarker == null)
            return;
        TransformTween tween = TransformTween.Begin(modeMarker, mode >= 3 ? 0.7f : 0.35f, modeMarker.transform, tab.transform);
        tween.easing = TweenBase.Easing.EaseIn;
    }

    IEnumerator DelayedProgress()
    {
        yield return new WaitForSeconds(0.2f);
        ShowProgress();
    }

    public void ShowProgress()
    {
        MenuNames.ShowLevelProgress(this, progressBar, levelId);
    }

    IEnumerator AnimateBar(float target)
    {
        return MenuNames.RiseBar(progressBar, target);
    }

    void OnClicked()
    {
        PlayLevel();
    }

    public void PlayLevel()
    {
        SaveData store = SaveData.instance;
        string scene = record != null ? record.sceneName : "";
        if (store != null)
            store.currentLevelName = scene;
        if (MusicPlayer.instance != null)
            MusicPlayer.instance.FadeOutMusic();
        if (store != null)
        {
            store.returnScene = Application.loadedLevelName;
            store.targetScene = scene;
            store.currentLevelId = levelId;
            store.currentRecord = record;
        }
        Application.LoadLevel(RideControls.LoadingSceneName);
    }

    public void ShowLeaderboard()
    {
        string id = LeaderboardPrefix + (record != null ? record.sceneName : "");
        if (GameCenterBinding.IsPlayerAuthenticated())
            GameCenterBinding.ShowLeaderboardWithTimeScopeAndLeaderboardId(2, id);
        if (leaderboardTween != null)
            leaderboardTween.PlayOnce();
    }
}
