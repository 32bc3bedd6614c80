using System.Collections;
using OrbelEngine;

// The detail card of one level in the level-select screen: its title, stars, the records of the
// chosen page (tier) among those unlocked, the badges of the level and the page, a completion bar
// and a marker sliding to the page. Play hands the level to the loading screen and keeps where
// the level list was scrolled for the way back.
public class LevelPanel : MonoBehaviour
{
    public const string ListPanelName = "ScrollPanel";
    public const string RefreshRoutine = "RefreshSequence";
    public const string BarRoutine = "BarFillSequence";
    public const string TitleName = "Title";
    public const string HeadingName = "Heading";
    public const string ValueAName = "ValueA";
    public const string ValueBName = "ValueB";
    public const string TextName = "Text";
    public const string CountName = "Count";
    public const string MarkerName = "PageMarker";
    public static readonly string[] PageReferenceNames = { "PageRef1", "PageRef2", "PageRef3" };
    public const string LevelBadgeName = "LevelBadge";
    public static readonly string[] PageBadgeNames = { "PageBadge1", "PageBadge2", "PageBadge3" };
    public static readonly string[] StarNames = { "Star1", "Star2", "Star3", "Star4", "Star5" };
    public const string CompletionBarName = "Completion";

    public const string HeadingText = LevelTexts.GoalsHeading;
    public const string TextA1 = LevelTexts.CardComboPrefix;
    public const string TextA2 = LevelTexts.PointsSuffix;
    public const string TextB1 = LevelTexts.ScoreGoalPrefix;
    public const string TextB2 = LevelTexts.PointsSuffix;
    public const string LockedText = LevelTexts.PageLocked;
    public const string CountCaption = LevelTexts.RunsCaption;
    public const string FilledStar = "Star Filled";

    public string levelName = "Level01";
    [System.NonSerialized] public LevelRecord record;
    [System.NonSerialized] public UIPanel listPanel;
    [System.NonSerialized] public UIScrollArea listScroller;
    [System.NonSerialized] public UITextLabel titleLabel, headingLabel, valueALabel, valueBLabel, textLabel, countLabel;
    [System.NonSerialized] public GameObject pageMarker;
    [System.NonSerialized] public GameObject pageReference1, pageReference2, pageReference3;
    [System.NonSerialized] public Behaviour levelBadge;
    [System.NonSerialized] public Behaviour pageBadge1, pageBadge2, pageBadge3;
    [System.NonSerialized] public UIAtlasSprite[] stars = new UIAtlasSprite[5];
    [System.NonSerialized] public UIValueBar completionBar;
    [System.NonSerialized] public int page = 1;
    [System.NonSerialized] public int unlockedPages = 1;

    void Awake()
    {
        RestoreList();
    }

    void Start()
    {
        SetUp();
    }

    public void RestoreList()
    {
        GameObject list = GameObject.Find(ListPanelName);
        listPanel = list != null ? list.GetComponent<UIPanel>() : null;
        listScroller = list != null ? list.GetComponent<UIScrollArea>() : null;
        SaveData store = SaveData.instance;
        if (store == null || listPanel == null)
            return;
        if (store.panelPosition.x != 0f)
        {
            listPanel.SetClipOffset(store.panelClipOffset);
            listPanel.transform.localPosition = store.panelPosition;
        }
        else
        {
            store.panelPosition = listPanel.transform.localPosition;
            store.panelClipOffset = listPanel.clipOffset;
            store.panelItemPosition = new Vector3(0f, -25f, 0f);
        }
    }

    T Child<T>(string name) where T : Component
    {
        Transform child = transform.Find(name);
        return child != null ? child.GetComponent<T>() : null;
    }

    GameObject ChildObject(string name)
    {
        Transform child = transform.Find(name);
        return child != null ? child.gameObject : null;
    }

    public void SetUp()
    {
        if (listScroller != null && SaveData.instance != null)
            listScroller.legacyScale = SaveData.instance.panelItemPosition;
        titleLabel = Child<UITextLabel>(TitleName);
        headingLabel = Child<UITextLabel>(HeadingName);
        valueALabel = Child<UITextLabel>(ValueAName);
        valueBLabel = Child<UITextLabel>(ValueBName);
        textLabel = Child<UITextLabel>(TextName);
        countLabel = Child<UITextLabel>(CountName);
        pageMarker = ChildObject(MarkerName);
        pageReference1 = ChildObject(PageReferenceNames[0]);
        pageReference2 = ChildObject(PageReferenceNames[1]);
        pageReference3 = ChildObject(PageReferenceNames[2]);
        levelBadge = Child<Behaviour>(LevelBadgeName);
        pageBadge1 = Child<UIAtlasSprite>(PageBadgeNames[0]);
        pageBadge2 = Child<UIAtlasSprite>(PageBadgeNames[1]);
        pageBadge3 = Child<UIAtlasSprite>(PageBadgeNames[2]);
        for (int i = 0; i < 5; ++i)
            stars[i] = Child<UIAtlasSprite>(StarNames[i]);
        completionBar = Child<UIValueBar>(CompletionBarName);
        record = SaveData.instance != null ? SaveData.instance.GetLevelRecord(levelName) : null;
        ReadUnlockedPages();
        ShowPage();
        ShowCount();
        ShowBadges();
        ShowStars();
        StartCoroutine(RefreshRoutine);
    }

    // A stored 0 (never written) counts as one page, 99 as all three.
    public void ReadUnlockedPages()
    {
        int stored = PlayerPrefs.GetInt(GameKeys.TierKey(levelName));
        unlockedPages = stored == 0 ? 1 : stored == 99 ? 3 : stored;
        page = unlockedPages;
    }

    // The stored progress read again (after a run): the pages unlocked, the page shown, the run
    // count and the badges.
    public void ShowProgress()
    {
        ReadUnlockedPages();
        ShowPage();
        ShowCount();
        ShowBadges();
        MovePageMarker();
    }

    public void SetPage(int p)
    {
        page = p;
        ShowPage();
        ShowBadges();
        MovePageMarker();
    }

    // The page buttons' way in.
    public void ShowPage(int p)
    {
        SetPage(p);
    }

    static void Set(UITextLabel label, string text)
    {
        if (label != null)
            label.SetText(text);
    }

    public void ShowPage()
    {
        if (record != null)
            Set(titleLabel, record.title);
        Set(headingLabel, HeadingText);
        bool open = record != null && (page == 1 || (page == 2 && unlockedPages >= 2) || (page == 3 && unlockedPages >= 3));
        if (!open)
        {
            Set(valueALabel, LockedText);
            Set(valueBLabel, LockedText);
            Set(textLabel, LockedText);
            return;
        }
        int i = page - 1;
        int a = record.firstGoal != null && i < record.firstGoal.Length ? record.firstGoal[i] : 0;
        int b = record.secondGoal != null && i < record.secondGoal.Length ? record.secondGoal[i] : 0;
        string text = record.comboGoalText != null && i < record.comboGoalText.Length ? record.comboGoalText[i] : "";
        Set(valueALabel, TextA1 + MenuNames.Decimal(a) + TextA2);
        Set(valueBLabel, TextB1 + MenuNames.Decimal(b) + TextB2);
        Set(textLabel, TextB1 + text);
    }

    public void ShowCount()
    {
        Set(countLabel, CountCaption + MenuNames.Decimal(PlayerPrefs.GetInt(GameKeys.RunCountKey(levelName))));
    }

    static void Show(Behaviour badge, bool on)
    {
        if (badge != null)
            badge.enabled = on;
    }

    public void ShowBadges()
    {
        Show(levelBadge, PlayerPrefs.GetInt(GameKeys.CompletionKey(levelName)) == 1);
        Behaviour[] badges = { pageBadge1, pageBadge2, pageBadge3 };
        for (int k = 0; k < 3; ++k)
            Show(badges[k], page >= 1 && page <= 3 && PlayerPrefs.GetInt(GameKeys.GoalKey(levelName, k, page)) == 1);
    }

    // 1 to 5 stars fill that many; any other number leaves them as authored.
    public void ShowStars()
    {
        int n = record != null ? record.stars : 0;
        if (n < 1 || n > 5)
            return;
        for (int i = 0; i < n; ++i)
            if (stars[i] != null)
                stars[i].SetSpriteName(FilledStar);
    }

    IEnumerator RefreshSequence()
    {
        yield return new WaitForSeconds(0.2f);
        ShowCompletion();
        MovePageMarker();
    }

    public void ShowCompletion()
    {
        int count = MenuNames.CountEarnedFlags(levelName);
        if (count == 0)
        {
            if (completionBar != null)
                completionBar.SetValue(0f);
            return;
        }
        StartCoroutine(BarRoutine, count / 10f);
    }

    // 0.02 a frame up to the last step not above the target; the steps are counted, so that
    // adding 0.02 in floats does not stop a step short (0.5 is reached in 25 frames).
    IEnumerator BarFillSequence(float target)
    {
        for (int step = 0; step * 0.02f <= target + 1e-6f; ++step)
        {
            if (completionBar != null)
                completionBar.SetValue(step * 0.02f);
            yield return null;
        }
    }

    public void MovePageMarker()
    {
        GameObject to = page == 1 ? pageReference1 : page == 2 ? pageReference2 : pageReference3;
        if (pageMarker == null || to == null)
            return;
        TransformTween tween = TransformTween.Begin(pageMarker, page >= 3 ? 0.7f : 0.35f, pageMarker.transform, to.transform);
        tween.easing = TweenBase.Easing.EaseIn;
    }

    public void Play()
    {
        SaveData store = SaveData.instance;
        if (store != null)
        {
            store.returnScene = Application.loadedLevelName;
            store.targetScene = record != null ? record.sceneName : "";
            store.currentRecord = record;
        }
        // The list's state is kept before the load is asked for: a load that replaces the scene
        // at once would leave nothing to read.
        if (store != null && listPanel != null)
        {
            store.panelPosition = listPanel.transform.localPosition;
            store.panelClipOffset = listPanel.clipOffset;
            if (listScroller != null)
                store.panelItemPosition = listScroller.legacyScale;
        }
        Application.LoadLevel(RideControls.LoadingSceneName);
    }
}
