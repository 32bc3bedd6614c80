using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// One world button of the world-select screen: locked with the stars still needed, or open with
// the share of its levels' earned flags as a bar and a percentage. A tap on an open world opens
// its level list through the loading scene.
public class WorldSelectMenu : MonoBehaviour
{
    public const string BarRoutine = MenuNames.BarRoutine;
    public const string PercentRoutine = "AnimatePercent";

    [System.NonSerialized] public UIAtlasSprite pip1, pip2, pip3, pip4, pip5;
    [System.NonSerialized] public Collider buttonCollider;
    [System.NonSerialized] public UIValueBar progressBar;
    [System.NonSerialized] public UITextLabel infoLabel;
    [System.NonSerialized] public List<string> levelList;
    public int worldNumber = 1;

    void Start()
    {
        SetUp();
    }

    void OnClicked()
    {
        OpenWorld();
    }

    T Child<T>(string name) where T : Component
    {
        Transform child = transform.Find(name);
        return child != null ? child.GetComponent<T>() : null;
    }

    public void SetUp()
    {
        pip1 = Child<UIAtlasSprite>(MenuNames.PipNames[0]);
        pip2 = Child<UIAtlasSprite>(MenuNames.PipNames[1]);
        pip3 = Child<UIAtlasSprite>(MenuNames.PipNames[2]);
        pip4 = Child<UIAtlasSprite>(MenuNames.PipNames[3]);
        pip5 = Child<UIAtlasSprite>(MenuNames.PipNames[4]);
        progressBar = Child<UIValueBar>(MenuNames.ProgressBar);
        infoLabel = Child<UITextLabel>(MenuNames.InfoLabel);
        buttonCollider = GetComponent<Collider>();
        ReadLevelList();
        ShowPips();
        if (IsLocked())
            ShowLocked();
        else
            ShowProgress();
    }

    public void ReadLevelList()
    {
        levelList = SaveData.instance != null ? SaveData.instance.GetSlotValue(worldNumber) : new List<string>();
    }

    public void ShowPips()
    {
        if (worldNumber < 1 || worldNumber > 5)
            return;
        UIAtlasSprite[] pips = { pip1, pip2, pip3, pip4, pip5 };
        for (int i = 0; i < worldNumber; ++i)
            if (pips[i] != null)
                pips[i].SetSpriteName(MenuNames.FilledPip);
    }

    // The unlock key of worlds 2 to 5; null for the others, which are always open.
    public static string UnlockKey(int world)
    {
        switch (world)
        {
            case 2: return GameKeys.RewardKeys[0];
            case 3: return GameKeys.RewardKeys[1];
            case 4: return GameKeys.RewardKeys[3];
            case 5: return GameKeys.RewardKeys[4];
            default: return null;
        }
    }

    public bool IsLocked()
    {
        string key = UnlockKey(worldNumber);
        return key != null && PlayerPrefs.GetInt(key) != 1;
    }

    public void ShowLocked()
    {
        if (buttonCollider != null)
            buttonCollider.enabled = false;
        string key = UnlockKey(worldNumber);
        int remaining = key != null && SaveData.instance != null ? SaveData.instance.PointsStillNeeded(key) : 0;
        if (infoLabel == null)
            return;
        infoLabel.SetColor(new Color(1f, 0.6666667f, 0f, 1f));
        infoLabel.SetText(MenuNames.Decimal(remaining) + (remaining == 1 ? MenuNames.SingularSuffix : MenuNames.PluralSuffix));
    }

    public void ShowProgress()
    {
        int count = 0;
        foreach (string id in levelList)
            count += MenuNames.CountEarnedFlags(id);
        if (count == 0)
        {
            if (progressBar != null)
                progressBar.SetValue(0f);
            return;
        }
        float target = (float)((double)(float)count / (double)(float)(levelList.Count * 10));
        StartCoroutine(BarRoutine, target);
        StartCoroutine(PercentRoutine, target);
    }

    IEnumerator AnimateBar(float target)
    {
        float f = MenuNames.FrameFactor();
        yield return new WaitForSeconds(0.7f);
        float t = 0f;
        while (target >= t)
        {
            if (progressBar != null)
                progressBar.SetValue(t);
            yield return null;
            t += target / (60f / f);
        }
        if (progressBar != null)
            progressBar.SetValue(target);
    }

    IEnumerator AnimatePercent(float target)
    {
        float f = MenuNames.FrameFactor();
        yield return new WaitForSeconds(0.8f);
        float t = 0f;
        while (target >= t)
        {
            if (infoLabel != null)
                infoLabel.SetText(MenuNames.Decimal((int)(t * 100f)) + MenuNames.PercentSuffix);
            yield return null;
            t += target / (60f / f);
        }
        if (infoLabel != null)
            infoLabel.SetText(MenuNames.Decimal((int)(target * 100f)) + MenuNames.PercentSuffix);
    }

    public void OpenWorld()
    {
        SaveData store = SaveData.instance;
        if (store != null)
        {
            store.returnScene = Application.loadedLevelName;
            store.targetScene = MenuNames.LevelListScene;
            store.selectedWorld = worldNumber;
        }
        Application.LoadLevel(RideControls.LoadingSceneName);
    }
}

// The level list of the chosen world: one entry per level, the selected level, and two detail
// panels that slide in turn to show it.
public class ItemListBuilder : MonoBehaviour
{
    public GameObject entryPrefab;
    [System.NonSerialized] public List<string> levelList = new List<string>();
    [System.NonSerialized] public GameCenterMenu panelA, panelB;
    [System.NonSerialized] public LevelValueDisplay valueDisplay;
    [System.NonSerialized] public Transform leftAnchor, centreAnchor, rightAnchor;
    [System.NonSerialized] public DelayedFadeIn selectionMarker;
    [System.NonSerialized] public int world;
    [System.NonSerialized] public int nextPanel = 1;
    string m_SelectedLevel = "";

    public string SelectedLevel { get { return m_SelectedLevel; } set { m_SelectedLevel = value; } }

    void Awake()
    {
        FindPanels();
    }

    void Start()
    {
        SetUp();
    }

    static T Found<T>(string name) where T : Component
    {
        GameObject go = GameObject.Find(name);
        return go != null ? go.GetComponent<T>() : null;
    }

    static Transform FoundTransform(string name)
    {
        GameObject go = GameObject.Find(name);
        return go != null ? go.transform : null;
    }

    public void FindPanels()
    {
        panelA = Found<GameCenterMenu>(MenuNames.PanelA);
        panelB = Found<GameCenterMenu>(MenuNames.PanelB);
    }

    public void SetUp()
    {
        SelectedLevel = "";
        selectionMarker = Found<DelayedFadeIn>(MenuNames.SelectionMarker);
        world = SaveData.instance != null ? SaveData.instance.selectedWorld : 1;
        valueDisplay = Found<LevelValueDisplay>(MenuNames.ValueDisplay);
        leftAnchor = FoundTransform(MenuNames.LeftAnchor);
        centreAnchor = FoundTransform(MenuNames.CentreAnchor);
        rightAnchor = FoundTransform(MenuNames.RightAnchor);
        BuildEntries();
        RepositionGrid();
        SelectInitial();
    }

    public void BuildEntries()
    {
        levelList = SaveData.instance != null ? SaveData.instance.GetSlotValue(world) : new List<string>();
        foreach (string id in levelList)
        {
            GameObject entry = Object.Instantiate(entryPrefab) as GameObject;
            entry.transform.parent = transform;
            entry.transform.localScale = new Vector3(1f, 1f, 1f);
            entry.transform.localPosition = new Vector3(-159f, -58f, 0f);
            entry.layer = 8;
            Transform child = entry.transform.Find(MenuNames.EntryChild);
            LevelStartMenu menu = child != null ? child.GetComponent<LevelStartMenu>() : null;
            if (menu == null)
                continue;
            LevelRecord record = SaveData.instance.GetLevelRecord(id);
            menu.displayName = record != null ? record.title : id;
            menu.levelId = id;
        }
    }

    public void RepositionGrid()
    {
        UIGridLayout grid = GetComponent<UIGridLayout>();
        if (grid != null)
            grid.Reposition();
    }

    int RecordValue(string id)
    {
        LevelRecord record = SaveData.instance != null ? SaveData.instance.GetLevelRecord(id) : null;
        return record != null ? record.listValue : 0;
    }

    // An empty list selects nothing: no level is shown.
    public void SelectInitial()
    {
        SaveData store = SaveData.instance;
        if (store != null && !string.IsNullOrEmpty(store.currentLevelName))
            SelectedLevel = store.currentLevelId ?? "";
        else if (levelList.Count > 0)
            SelectedLevel = levelList[0];
        else
            return;
        if (panelA != null)
            panelA.ShowLevel(SelectedLevel);
        if (valueDisplay != null)
            valueDisplay.value = RecordValue(SelectedLevel);
    }

    public void Select(string id)
    {
        if (selectionMarker != null)
            selectionMarker.Restart();
        bool backward = levelList.IndexOf(SelectedLevel) > levelList.IndexOf(id);
        SelectedLevel = id;
        if (valueDisplay != null)
            valueDisplay.value = RecordValue(id);
        GameCenterMenu incoming, outgoing;
        if (nextPanel == 1)
        {
            incoming = panelA;
            outgoing = panelB;
            nextPanel = 2;
        }
        else if (nextPanel == 2)
        {
            incoming = panelB;
            outgoing = panelA;
            nextPanel = 1;
        }
        else
            return;
        incoming.ShowLevel(id);
        Transform comeFrom = backward ? leftAnchor : rightAnchor;
        Transform goTo = backward ? rightAnchor : leftAnchor;
        TransformTween.Begin(outgoing.gameObject, 0.3f, centreAnchor, goTo);
        incoming.transform.position = comeFrom.position;
        TransformTween.Begin(incoming.gameObject, 0.3f, comeFrom, centreAnchor);
    }

    public void AlignEntries()
    {
        for (int i = 0; i < transform.childCount; ++i)
        {
            Transform child = transform.GetChild(i);
            child.localPosition = new Vector3(-176f, child.localPosition.y, 0f);
        }
    }
}

// The level list's integer display (the selected level's value).
public class LevelValueDisplay : MonoBehaviour
{
    public int value;
}

// One entry of the level list: the level's name and a bar of its earned flags. The first tap
// selects the level, a tap on the selected entry starts it.
public class LevelStartMenu : MonoBehaviour
{
    public const string BarRoutine = MenuNames.BarRoutine;

    string m_LevelId = "";
    string m_DisplayName = "";
    [System.NonSerialized] public UIValueBar progressBar;
    [System.NonSerialized] public UITextLabel entryLabel;
    [System.NonSerialized] public ItemListBuilder listBuilder;

    public string levelId { get { return m_LevelId; } set { m_LevelId = value; } }
    public string displayName { get { return m_DisplayName; } set { m_DisplayName = value; } }

    void Start()
    {
        SetUp();
    }

    void OnClicked()
    {
        OnTap();
    }

    public void SetUp()
    {
        Transform bar = transform.Find(MenuNames.ProgressBar);
        progressBar = bar != null ? bar.GetComponent<UIValueBar>() : null;
        Transform label = transform.Find(MenuNames.EntryLabel);
        entryLabel = label != null ? label.GetComponent<UITextLabel>() : null;
        GameObject builder = GameObject.Find(MenuNames.ListBuilder);
        listBuilder = builder != null ? builder.GetComponent<ItemListBuilder>() : null;
        ShowName();
    }

    public void ShowName()
    {
        if (entryLabel != null)
            entryLabel.SetText(displayName);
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

    public void OnTap()
    {
        if (listBuilder != null && listBuilder.SelectedLevel != levelId)
        {
            listBuilder.Select(levelId);
            return;
        }
        if (MusicPlayer.instance != null)
            MusicPlayer.instance.FadeOutMusic();
        SaveData store = SaveData.instance;
        if (store != null)
        {
            store.currentLevelName = levelId;
            store.returnScene = Application.loadedLevelName;
            store.currentRecord = store.GetLevelRecord(levelId);
            store.currentLevelId = levelId;
            store.targetScene = store.currentRecord != null ? store.currentRecord.sceneName : "";
        }
        Application.LoadLevel(RideControls.LoadingSceneName);
    }
}
