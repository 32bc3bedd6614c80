using System.Collections.Generic;
using OrbelEngine;

// The game's one store that survives scene loads: the level catalogue by name and by world, the
// point milestones, what one scene hands to the next, and the points earned in the player
// preferences. Lasting progress lives only in the preferences; these fields last as long as the
// process.
public class SaveData : MonoBehaviour
{
    public const int LevelCount = 50;
    public const int WorldCount = 5;
    const string kUnlockNotice = "SaveData: everything unlocked";

    public static SaveData instance;

    public List<ProgressEntry> milestones;
    public string returnScene = "";
    Dictionary<string, LevelRecord> m_LevelsByName;
    readonly List<string> m_LevelNames = new List<string>(); // the catalogue's names in the order added
    readonly List<string>[] m_WorldLevelNames = new List<string>[WorldCount];
    public LevelRecord[] levelRecords = NewCatalogue();

    string m_TargetScene = "";
    string m_PreviousLevelName = "";
    LevelRecord m_CurrentRecord;
    string m_CurrentLevelName;
    string m_CurrentLevelId = "";
    List<KeyValuePair<string, float>> m_PendingMessages = new List<KeyValuePair<string, float>>();
    public bool riderOption;
    public bool[] colliderGates = { true, true, true };
    bool m_TutorialPending;
    readonly bool[] m_FeatureFlags = new bool[GameKeys.FeatureKeys.Length];
    int m_MenuPage = 1;
    bool m_ControlsFlag = true;
    bool m_PauseBlocked;
    bool m_RecordingActive;
    bool m_MusicFading;
    int m_SelectedWorld = 1;
    bool m_Paused;
    bool m_AdvancedToNextLevel;
    Vector3 m_PanelPosition;
    Vector2 m_PanelClipOffset;
    Vector3 m_PanelItemPosition;

    // The 50 fixed level names, one per catalogue entry.
    public static readonly string[] LevelNames = MakeLevelNames();

    public SaveData()
    {
        for (int w = 0; w < WorldCount; ++w)
            m_WorldLevelNames[w] = new List<string>();
    }

    static string[] MakeLevelNames()
    {
        string[] names = new string[LevelCount];
        for (int i = 0; i < LevelCount; ++i)
            names[i] = "Level" + (i + 1).ToString("00", System.Globalization.CultureInfo.InvariantCulture);
        return names;
    }

    static LevelRecord[] NewCatalogue()
    {
        LevelRecord[] records = new LevelRecord[LevelCount];
        for (int i = 0; i < LevelCount; ++i)
            records[i] = new LevelRecord();
        return records;
    }

    void Awake()
    {
        Initialise();
        if (instance == this)
            RunTrace.Scene(Application.loadedLevelName);
    }

    // The store outlives the scenes: the run's trace tells each scene it sees open.
    void OnLevelWasLoaded(int level)
    {
        RunTrace.Scene(Application.loadedLevelName);
    }

    // The run's summary, once, from the store that outlived the scenes.
    void OnApplicationQuit()
    {
        if (instance == this)
            RunTrace.PrintSummary();
    }

    public void Initialise()
    {
        if (instance != null && instance != this)
        {
            DestroyImmediate(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        instance = this;

        m_MenuPage = 1;
        m_MusicFading = false;
        m_PreviousLevelName = "";
        m_TargetScene = "";
        m_SelectedWorld = 1;
        m_ControlsFlag = true;
        m_PauseBlocked = false;
        m_PanelPosition = Vector3.zero;
        m_PendingMessages = new List<KeyValuePair<string, float>>();
        m_LevelsByName = new Dictionary<string, LevelRecord>();
        m_LevelNames.Clear();
        m_RecordingActive = false;

        // A catalogue the scene stored short or with holes still has its 50 levels, so the points
        // add up to the milestones'.
        for (int i = 0; i < LevelCount; ++i)
        {
            LevelRecord record = levelRecords != null && i < levelRecords.Length ? levelRecords[i] : null;
            m_LevelsByName.Add(LevelNames[i], record ?? new LevelRecord());
            m_LevelNames.Add(LevelNames[i]);
        }
        foreach (List<string> names in m_WorldLevelNames)
            names.Clear();
        foreach (string name in m_LevelNames)
        {
            int world = m_LevelsByName[name].world;
            if (world >= 1 && world <= WorldCount)
                m_WorldLevelNames[world - 1].Add(name);
        }

        // The milestones' points in table order; their titles and details are the texts table's.
        int[] points = { 30, 50, 80, 160, 220, 280, 400, 500 };
        milestones = new List<ProgressEntry>();
        for (int i = 0; i < points.Length; ++i)
            milestones.Add(new ProgressEntry(GameKeys.RewardKeys[i], points[i], LevelTexts.MilestoneTitles[i], LevelTexts.MilestoneDetails[i]));

        for (int i = 0; i < GameKeys.FeatureKeys.Length; ++i)
            if (IsEarned(GameKeys.FeatureKeys[i]))
                m_FeatureFlags[i] = true;
    }

    // A stored value earns only when it is exactly 1.
    static bool IsEarned(string key)
    {
        return PlayerPrefs.GetInt(key) == 1;
    }

    public LevelRecord GetLevelRecord(string name)
    {
        LevelRecord record;
        return name != null && m_LevelsByName != null && m_LevelsByName.TryGetValue(name, out record) ? record : null;
    }

    public void SetCurrentLevel(string name)
    {
        m_CurrentRecord = GetLevelRecord(name);
    }

    public int GetCurrentListValue()
    {
        return m_CurrentRecord != null ? m_CurrentRecord.listValue : 0;
    }

    // Worlds 1 to 4 give their lists; any other number the fifth world's.
    public List<string> GetSlotValue(int world)
    {
        return m_WorldLevelNames[world >= 1 && world <= 4 ? world - 1 : 4];
    }

    public List<string> GetCurrentSlotValue()
    {
        return GetSlotValue(m_SelectedWorld);
    }

    // One point per earned completion and goal key of every level: 0 to 500.
    public int CountEarnedPoints()
    {
        int points = 0;
        foreach (string name in m_LevelNames)
        {
            if (IsEarned(GameKeys.CompletionKey(name)))
                ++points;
            for (int tier = 1; tier <= GameKeys.TierCount; ++tier)
                for (int goal = 0; goal < GameKeys.GoalTags.Length; ++goal)
                    if (IsEarned(GameKeys.GoalKey(name, goal, tier)))
                        ++points;
        }
        return points;
    }

    // The points the milestone of that key still needs (negative once passed), 0 for no milestone.
    public int PointsStillNeeded(string unlockKey)
    {
        int result = 0;
        foreach (ProgressEntry entry in milestones)
            if (entry.unlockKey == unlockKey)
                result = entry.pointsRequired - CountEarnedPoints();
        return result;
    }

    // Marks every level and goal earned (the first level's completion excepted) with the features
    // and the first six rewards.
    public void UnlockEverything()
    {
        Debug.Log(kUnlockNotice);
        for (int i = 0; i < m_LevelNames.Count; ++i)
        {
            string name = m_LevelNames[i];
            PlayerPrefs.SetInt(GameKeys.CompletionKey(name), i == 0 ? 0 : 1);
            for (int tier = 1; tier <= GameKeys.TierCount; ++tier)
                for (int goal = 0; goal < GameKeys.GoalTags.Length; ++goal)
                    PlayerPrefs.SetInt(GameKeys.GoalKey(name, goal, tier), 1);
        }
        foreach (string key in GameKeys.FeatureKeys)
            PlayerPrefs.SetInt(key, 1);
        foreach (int reward in new[] { 0, 1, 3, 4, 2, 5 })
            PlayerPrefs.SetInt(GameKeys.RewardKeys[reward], 1);
    }

    public Dictionary<string, LevelRecord> levelsByName { get { return m_LevelsByName; } }
    public bool[] featureFlags { get { return m_FeatureFlags; } }
    public string targetScene { get { return m_TargetScene; } set { m_TargetScene = value; } }
    public string previousLevelName { get { return m_PreviousLevelName; } set { m_PreviousLevelName = value; } }
    public LevelRecord currentRecord { get { return m_CurrentRecord; } set { m_CurrentRecord = value; } }
    public string currentLevelName { get { return m_CurrentLevelName; } set { m_CurrentLevelName = value; } }
    public string currentLevelId { get { return m_CurrentLevelId; } set { m_CurrentLevelId = value; } }
    public List<KeyValuePair<string, float>> pendingMessages { get { return m_PendingMessages; } set { m_PendingMessages = value; } }
    public bool tutorialPending { get { return m_TutorialPending; } set { m_TutorialPending = value; } }
    public int menuPage { get { return m_MenuPage; } set { m_MenuPage = value; } }
    public bool controlsFlag { get { return m_ControlsFlag; } set { m_ControlsFlag = value; } }
    public bool pauseBlocked { get { return m_PauseBlocked; } set { m_PauseBlocked = value; } }
    public bool recordingActive { get { return m_RecordingActive; } set { m_RecordingActive = value; } }
    public bool musicFading { get { return m_MusicFading; } set { m_MusicFading = value; } }
    public int selectedWorld { get { return m_SelectedWorld; } set { m_SelectedWorld = value; } }
    public bool paused { get { return m_Paused; } set { m_Paused = value; } }
    public bool advancedToNextLevel { get { return m_AdvancedToNextLevel; } set { m_AdvancedToNextLevel = value; } }
    public Vector3 panelPosition { get { return m_PanelPosition; } set { m_PanelPosition = value; } }
    public Vector2 panelClipOffset { get { return m_PanelClipOffset; } set { m_PanelClipOffset = value; } }
    public Vector3 panelItemPosition { get { return m_PanelItemPosition; } set { m_PanelItemPosition = value; } }
}
