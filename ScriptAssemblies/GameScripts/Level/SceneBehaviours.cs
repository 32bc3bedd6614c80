using System.Collections;
using System.Globalization;
using OrbelEngine;

// Small behaviours of the level and menu scenes: the rider's dress, the level panel's page
// buttons, the start-up settings, the platform query, the menu backdrop, the completion counter and
// two scene buttons.

// Dresses the rider with the body (1 to 6: a material resource and a mesh) and the accent (1 to
// 10: a material resource) the player chose on the settings screen; other choices keep the
// authored look.
public class LevelSelection : MonoBehaviour
{
    public const string BodyMaterialPrefix = "RiderBody";
    public const string AccentMaterialPrefix = "RiderAccent";
    public const int BodyChoices = 6;
    public const int AccentChoices = 10;

    // Set in the scene.
    public GameObject bodyObject;
    public GameObject accentObject;
    public Mesh[] bodyMeshes = new Mesh[BodyChoices];
    [System.NonSerialized] public SkinnedMeshRenderer bodyRenderer;
    [System.NonSerialized] public SkinnedMeshRenderer accentRenderer;
    [System.NonSerialized] public int bodyChoice = 1;
    [System.NonSerialized] public int accentChoice = 1;

    void Start()
    {
        ApplySavedChoices();
    }

    public void ApplySavedChoices()
    {
        bodyRenderer = bodyObject != null ? bodyObject.GetComponent<SkinnedMeshRenderer>() : null;
        accentRenderer = accentObject != null ? accentObject.GetComponent<SkinnedMeshRenderer>() : null;
        accentChoice = PlayerPrefs.GetInt(GameKeys.AccentChoiceKey);
        bodyChoice = PlayerPrefs.GetInt(GameKeys.BodyChoiceKey);
        if (accentChoice == 0)
            accentChoice = 1;
        if (bodyChoice == 0)
            bodyChoice = 1;
        ApplyBodyChoice();
        ApplyAccentChoice();
    }

    // The material resource of that name; anything else loaded under it counts as none.
    static Material LoadMaterial(string name)
    {
        return Resources.Load(name) as Material;
    }

    public void ApplyBodyChoice()
    {
        if (bodyChoice < 1 || bodyChoice > BodyChoices || bodyRenderer == null)
            return;
        bodyRenderer.material = LoadMaterial(BodyMaterialPrefix + bodyChoice.ToString(CultureInfo.InvariantCulture));
        if (bodyMeshes != null && bodyChoice <= bodyMeshes.Length)
            bodyRenderer.sharedMesh = bodyMeshes[bodyChoice - 1];
    }

    public void ApplyAccentChoice()
    {
        if (accentChoice < 1 || accentChoice > AccentChoices || accentRenderer == null)
            return;
        accentRenderer.material = LoadMaterial(AccentMaterialPrefix + accentChoice.ToString(CultureInfo.InvariantCulture));
    }
}

// A page button of the level panel: its own name picks the page.
public class LevelPanelPageButton : MonoBehaviour
{
    public static readonly string[] PageButtonNames = { "PageButton1", "PageButton2", "PageButton3" };

    [System.NonSerialized] public LevelPanel levelPanel;

    void Start()
    {
        Setup();
    }

    // The toolkit's click message.
    void OnClicked()
    {
        OnClick();
    }

    public void Setup()
    {
        levelPanel = transform.parent != null ? transform.parent.GetComponent<LevelPanel>() : null;
    }

    public void OnClick()
    {
        int page = System.Array.IndexOf(PageButtonNames, gameObject.name) + 1;
        if (page >= 1 && levelPanel != null)
            levelPanel.ShowPage(page);
    }
}

// Fixes the frame rate at 60 and, on the low-end generations 8 and 9, runs at 0.6 of the screen's
// size in full screen.
public class StartupSettings : MonoBehaviour
{
    void Start()
    {
        Apply();
    }

    public void Apply()
    {
        Application.targetFrameRate = 60;
        int generation = (int)iPhone.generation;
        if (generation == 8 || generation == 9)
        {
            Screen.SetResolution((int)(Screen.width * 0.6f), (int)(Screen.height * 0.6f), true);
            Application.targetFrameRate = 60;
        }
    }
}

// Asks for the platform at start and keeps nothing.
public class PlatformCheck : MonoBehaviour
{
    void Start()
    {
        RuntimePlatform platform = Application.platform;
    }
}

// Cross-fades the menu's backdrop between the four sections' pictures as the scroll view moves:
// backdrop A lies over B, so fading A out shows B with its new picture and fading A in shows A.
public class ScrollPageBackdrop : MonoBehaviour
{
    public const string BackdropAName = "BackdropA";
    public const string BackdropBName = "BackdropB";
    public const string ScrollPanelName = "ScrollPanel";

    // Set in the scene.
    public Texture[] sectionTextures = new Texture[4];
    [System.NonSerialized] public GameObject backdropA;
    [System.NonSerialized] public GameObject backdropB;
    [System.NonSerialized] public UITextureQuad textureA;
    [System.NonSerialized] public UITextureQuad textureB;
    [System.NonSerialized] public UIPanelSpring scroller;
    [System.NonSerialized] public int visibleBackdrop = 1;
    [System.NonSerialized] public int targetSection = 1;
    [System.NonSerialized] public int shownSection = 1;

    void Start()
    {
        Setup();
    }

    void Update()
    {
        UpdateBackdrop();
    }

    public void Setup()
    {
        backdropA = GameObject.Find(BackdropAName);
        backdropB = GameObject.Find(BackdropBName);
        textureA = backdropA != null ? backdropA.GetComponent<UITextureQuad>() : null;
        textureB = backdropB != null ? backdropB.GetComponent<UITextureQuad>() : null;
        GameObject panel = GameObject.Find(ScrollPanelName);
        scroller = panel != null ? panel.GetComponent<UIPanelSpring>() : null;
    }

    // The section the scroll spring heads for; beyond the fourth, or not a number, it stays.
    public void SectionFromScroll()
    {
        if (scroller == null)
            return;
        float x = scroller.targetPosition.x;
        if (x > -1f)
            targetSection = 1;
        else if (x > -560f)
            targetSection = 2;
        else if (x > -1150f)
            targetSection = 3;
        else if (x > -1700f)
            targetSection = 4;
    }

    public void UpdateBackdrop()
    {
        SectionFromScroll();
        if (targetSection == shownSection)
            return;
        int s = targetSection;
        Texture section = sectionTextures != null && s <= sectionTextures.Length ? sectionTextures[s - 1] : null;
        if (visibleBackdrop == 1)
        {
            Fade(1f, 0f);
            if (textureB != null)
                textureB.SetMainTexture(section);
            visibleBackdrop = 2;
        }
        else
        {
            Fade(0f, 1f);
            if (textureA != null)
                textureA.SetMainTexture(section);
            visibleBackdrop = 1;
        }
        shownSection = s;
    }

    void Fade(float from, float to)
    {
        if (backdropA == null)
            return;
        AlphaTween tween = AlphaTween.Begin(backdropA, 0.5f, to);
        tween.from = from;
        tween.to = to;
    }
}

// Shows how many of a world's 108 goal marks (12 levels, three goals, three tiers) are earned: a
// percentage label and a bar that fills by 0.02 a frame.
public class CompletionCounter : MonoBehaviour
{
    public const string PercentLabelName = "CompletionPercent";
    public const string ProgressBarName = "CompletionBar";
    public const string PercentSuffix = "%";
    public const int MarkCount = 108;

    // Set in the scene.
    public int world;
    [System.NonSerialized] public UITextLabel percentLabel;
    [System.NonSerialized] public UIValueBar progressBar;
    [System.NonSerialized] public int earnedMarks;

    void Start()
    {
        Setup();
    }

    public void Setup()
    {
        Transform label = transform.Find(PercentLabelName);
        Transform bar = transform.Find(ProgressBarName);
        percentLabel = label != null ? label.GetComponent<UITextLabel>() : null;
        progressBar = bar != null ? bar.GetComponent<UIValueBar>() : null;
        CountEarnedMarks();
        StartBarFill();
        ShowPercent();
    }

    // Level i of the world is the i-th level the catalogue lists for it (the catalogue names
    // levels on their own, not by world and number).
    static string LevelOfWorld(int world, int i)
    {
        SaveData store = SaveData.instance;
        if (store == null)
            return null;
        System.Collections.Generic.List<string> levels = store.GetSlotValue(world);
        return i <= levels.Count ? levels[i - 1] : null;
    }

    public void CountEarnedMarks()
    {
        earnedMarks = 0;
        for (int i = 1; i <= 12; ++i)
        {
            string level = LevelOfWorld(world, i);
            if (level == null)
                continue;
            for (int goal = 0; goal < GameKeys.GoalTags.Length; ++goal)
                for (int tier = 1; tier <= GameKeys.TierCount; ++tier)
                    if (PlayerPrefs.GetInt(GameKeys.GoalKey(level, goal, tier)) == 1)
                        earnedMarks += 1;
        }
    }

    // The earned fraction in float: the whole-number division would show 0 for every world that
    // is not complete.
    public float EarnedFraction() { return (float)earnedMarks / MarkCount; }

    public void ShowPercent()
    {
        if (percentLabel != null)
            percentLabel.SetText(((int)(EarnedFraction() * 100f)).ToString(CultureInfo.InvariantCulture) + PercentSuffix);
    }

    public void StartBarFill()
    {
        StartCoroutine("FillBarRoutine", EarnedFraction());
    }

    IEnumerator FillBarRoutine(float fraction)
    {
        float v = 0f;
        while (v <= fraction)
        {
            if (progressBar != null)
                progressBar.SetValue(v);
            yield return null;
            v += 0.02f;
        }
    }
}

// A toolkit button that starts a scene, normally through the loading scene: the scene named in
// the scene, else the one named like the pressed button.
public class SceneLoadButton : MonoBehaviour
{
    public string sceneName = "";
    public bool viaLoadingScene = true;

    void OnClicked()
    {
        HandleClick();
    }

    public void HandleClick()
    {
        if (PlayerPrefs.GetInt(GameKeys.MenuStartedKey) != 1)
            PlayerPrefs.SetInt(GameKeys.MenuStartedKey, 1);
        string scene = sceneName;
        if (string.IsNullOrEmpty(scene))
            scene = UICamera.hoverTarget != null ? UICamera.hoverTarget.name : "";
        if (viaLoadingScene)
        {
            if (SaveData.instance != null)
                SaveData.instance.targetScene = scene;
            Application.LoadLevelAsync(RideControls.LoadingSceneName);
        }
        else
        {
            Application.LoadLevelAsync(scene);
        }
    }
}

// A toolkit button of the end panel: one name closes the end panel and the level menu and resumes
// the run, the other leaves the level for the scene to return to.
public class ResumeAndLoadButton : MonoBehaviour
{
    public const string ResumeButtonName = "EndResumeButton";
    public const string LeaveButtonName = "EndLeaveButton";

    [System.NonSerialized] public LevelFlowController levelFlow;

    void Start()
    {
        Setup();
    }

    void OnClicked()
    {
        HandleClick();
    }

    public void Setup()
    {
        GameObject flow = GameObject.Find(LevelObjectNames.LevelFlow);
        levelFlow = flow != null ? flow.GetComponent<LevelFlowController>() : null;
    }

    public void HandleClick()
    {
        if (gameObject.name == ResumeButtonName)
        {
            if (levelFlow != null)
                levelFlow.HideEndPanelAndLevelMenu();
        }
        else if (gameObject.name == LeaveButtonName)
        {
            Time.timeScale = 1f;
            if (SaveData.instance != null)
                SaveData.instance.targetScene = SaveData.instance.returnScene;
            Application.LoadLevelAsync(RideControls.LoadingSceneName);
        }
    }
}
