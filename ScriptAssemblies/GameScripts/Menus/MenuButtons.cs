using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// The menus' and levels' small button handlers: each finds what it needs at start and, tapped
// (the toolkit button's click on the same object), hands the tap to the controller that acts. The
// ones that dispatch by their own object's name compare it with fixed names in order; a name that
// matches none does nothing.
public static class MenuButtonNames
{
    public const string MenuObject = "MainMenu";
    // The objects carrying the page buttons' close sounds: the first page's, the others'.
    public const string CloseSound1 = "CloseSound1";
    public const string CloseSound2 = "CloseSound2";
    public static readonly string[] PageNames = { "PageButton1", "PageButton2", "PageButton3" };
    public static readonly string[] ChoiceNames = { "Choice1", "Choice2", "Choice3", "Choice4", "Choice5" };
    public static readonly string[] ChoiceScenes = { "Level01", "Level02", "Level03", "Level04", "Level05" };
    public const string BadgeChild = "Badge";
    public const string TrickMessage = "ReportTrickZone";
    public const string ResumeName = "ResumeButton";
    public const string QuitName = "QuitButton";
    public const string RecordName = "RecordButton";
    public const string NextLevelName = "NextLevelButton";
    public const string RestartName = "RestartButton";
    public const string QuitToSceneName1 = "QuitToSceneButton1";
    public const string RetryName = "RetryButton";
    public const string NextPartName1 = "NextPartButton1";
    public const string QuitToSceneName2 = "QuitToSceneButton2";
    public const string NextPartName2 = "NextPartButton2";
    public const string DelayedEnableRoutine = "DelayedEnable";

    // 1, 2 or 3 for the three page names, else 0.
    public static int PageOf(string name)
    {
        for (int i = 0; i < PageNames.Length; ++i)
            if (string.Equals(name, PageNames[i], System.StringComparison.Ordinal))
                return i + 1;
        return 0;
    }

    public static MainMenuController Menu()
    {
        GameObject menu = GameObject.Find(MenuObject);
        return menu != null ? menu.GetComponent<MainMenuController>() : null;
    }
}

public class MenuHandler1 : MonoBehaviour
{
    public void OnHide() {}
    public void OnShow() {}
}

public class MenuHandler4 : MonoBehaviour
{
    public void OnShow() {}
}

// The page buttons that close a page of the main menu: each watches its on-screen button and,
// on the frame it is let go, closes its page and sounds the close.
public abstract class MenuPanelCloser : MonoBehaviour
{
    public VCButtonBase watchedButton;
    [System.NonSerialized] public MainMenuController menu;
    [System.NonSerialized] public UISoundTrigger closeSound;
    void Start() { SetUp(); }
    void Update() { WatchButton(); }

    protected abstract string SoundObject { get; }
    protected abstract void ClosePage(MainMenuController menu);

    public void SetUp()
    {
        menu = MenuButtonNames.Menu();
        GameObject sound = GameObject.Find(SoundObject);
        closeSound = sound != null ? sound.GetComponent<UISoundTrigger>() : null;
    }

    public void WatchButton()
    {
        if (watchedButton == null || !watchedButton.justReleased)
            return;
        if (menu != null)
            ClosePage(menu);
        if (closeSound != null)
            closeSound.Play();
    }
}

public class MenuPanelButton1 : MenuPanelCloser
{
    protected override string SoundObject { get { return MenuButtonNames.CloseSound1; } }
    protected override void ClosePage(MainMenuController menu) { menu.ClosePage1(); }
}

public class MenuPanelButton3 : MenuPanelCloser
{
    protected override string SoundObject { get { return MenuButtonNames.CloseSound2; } }
    protected override void ClosePage(MainMenuController menu) { menu.ClosePage3(); }
}

public class MenuPanelButton5 : MenuPanelCloser
{
    protected override string SoundObject { get { return MenuButtonNames.CloseSound2; } }
    protected override void ClosePage(MainMenuController menu) { menu.ClosePage2(); }
}

// The page buttons that open a page of the main menu.
public class MenuPanelButton2 : MonoBehaviour
{
    [System.NonSerialized] public MainMenuController menu;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }
    public void SetUp() { menu = MenuButtonNames.Menu(); }
    public void OnTap() { if (menu != null) menu.OpenPage1(); }
}

public class MenuPanelButton4 : MonoBehaviour
{
    [System.NonSerialized] public MainMenuController menu;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }
    public void SetUp() { menu = MenuButtonNames.Menu(); }
    public void OnTap() { if (menu != null) menu.OpenPage3(); }
}

public class MenuPanelButton6 : MonoBehaviour
{
    [System.NonSerialized] public MainMenuController menu;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }
    public void SetUp() { menu = MenuButtonNames.Menu(); }
    public void OnTap() { if (menu != null) menu.OpenPage2(); }
}

// The restart button beside the level flow: restarts the run in place (the level flow's own
// restart steps).
public class LevelFlowButton1 : MonoBehaviour
{
    [System.NonSerialized] public LevelFlowController flow;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }
    public void SetUp() { flow = GetComponent<LevelFlowController>(); }
    public void OnTap() { if (flow != null) flow.RestartLevel(); }
}

// The buttons that find the level flow by its object's name.
public abstract class LevelFlowFinder : MonoBehaviour
{
    [System.NonSerialized] public LevelFlowController flow;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }

    public void SetUp()
    {
        GameObject found = GameObject.Find(LevelObjectNames.LevelFlow);
        flow = found != null ? found.GetComponent<LevelFlowController>() : null;
    }

    public void OnTap() { if (flow != null) Act(flow); }
    protected abstract void Act(LevelFlowController flow);
}

// The info panel's close button.
public class LevelFlowButton2 : LevelFlowFinder
{
    protected override void Act(LevelFlowController flow) { flow.CloseInfoPanel(); }
}

// The pause panel's resume button.
public class LevelFlowButton3 : LevelFlowFinder
{
    protected override void Act(LevelFlowController flow) { flow.ResumeFromPause(); }
}

// The hint panel's button: in continue mode it closes the hint and lets time run again,
// otherwise it retries the run without telling the rider object.
public class ControlsButtonHandler : MonoBehaviour
{
    [System.NonSerialized] public RideControls controls;
    bool m_ContinueMode;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }

    public bool continueMode { get { return m_ContinueMode; } set { m_ContinueMode = value; } }

    public void SetUp()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        controls = rider != null ? rider.GetComponent<RideControls>() : null;
        continueMode = true;
    }

    public void OnTap()
    {
        if (controls == null)
            return;
        if (continueMode)
            controls.DismissHint();
        else
            controls.RestartFromMenu();
    }
}

// Enables its object's tween once the frame after its start has been drawn.
public class MenuHandler2 : MonoBehaviour
{
    void Start() { StartDelayedEnable(); }

    public void StartDelayedEnable() { StartCoroutine(MenuButtonNames.DelayedEnableRoutine); }

    IEnumerator DelayedEnable()
    {
        yield return new WaitForEndOfFrame();
        yield return null;
        TweenBase tween = GetComponent<TweenBase>();
        if (tween != null)
            tween.enabled = true;
    }
}

// A page tab of the level menu: its name picks the page.
public class MenuHandler3 : MonoBehaviour
{
    [System.NonSerialized] public LevelMenu levelMenu;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }
    public void SetUp() { levelMenu = transform.parent != null ? transform.parent.GetComponent<LevelMenu>() : null; }

    public void OnTap()
    {
        int page = MenuButtonNames.PageOf(name);
        if (page != 0 && levelMenu != null)
            levelMenu.SetPage(page);
    }
}

// A mode tab of the level detail panel: its name picks the mode.
public class GameCenterMenuButton1 : MonoBehaviour
{
    [System.NonSerialized] public GameCenterMenu panel;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }
    public void SetUp() { panel = transform.parent != null ? transform.parent.GetComponent<GameCenterMenu>() : null; }

    public void OnTap()
    {
        int mode = MenuButtonNames.PageOf(name);
        if (mode != 0 && panel != null)
            panel.SetMode(mode);
    }
}

// Back to the main menu.
public class MenuHandler5 : MonoBehaviour
{
    void OnClicked() { OnTap(); }
    public void OnTap() { Application.LoadLevel(MenuNames.MainMenuScene); }
}

public class MusicButton1 : MonoBehaviour
{
    void OnClicked() { OnTap(); }

    public void OnTap()
    {
        if (MusicPlayer.instance != null)
            MusicPlayer.instance.PlayInMenuScenes();
    }
}

// A scene-choice button: its name picks the target scene; its badge shows while the preference of
// its own name is 1. Any tap fades the music out and opens the loading scene.
public class MusicButton2 : MonoBehaviour
{
    [System.NonSerialized] public UIAtlasSprite badge;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }

    public void SetUp()
    {
        Transform child = transform.Find(MenuButtonNames.BadgeChild);
        badge = child != null ? child.GetComponent<UIAtlasSprite>() : null;
        ShowBadge();
    }

    public void ShowBadge()
    {
        if (badge != null && PlayerPrefs.GetInt(name) == 1)
            badge.enabled = true;
    }

    public void OnTap()
    {
        for (int k = 0; k < MenuButtonNames.ChoiceNames.Length; ++k)
            if (string.Equals(name, MenuButtonNames.ChoiceNames[k], System.StringComparison.Ordinal))
            {
                if (SaveData.instance != null)
                    SaveData.instance.targetScene = MenuButtonNames.ChoiceScenes[k];
                break;
            }
        if (MusicPlayer.instance != null)
            MusicPlayer.instance.FadeOutMusic();
        Application.LoadLevel(RideControls.LoadingSceneName);
    }
}

// The level's menu buttons that ask the rider's controls, by their own name; the next-level one
// is switched off on the last level of the current list.
public class ControlsRelay1 : MonoBehaviour
{
    [System.NonSerialized] public RideControls controls;
    void Start() { SetUp(); }
    void OnClicked() { OnTap(); }

    public void SetUp()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        controls = rider != null ? rider.GetComponent<RideControls>() : null;
        SaveData store = SaveData.instance;
        List<string> list = store != null ? store.GetCurrentSlotValue() : null;
        // An empty list has no last level: the button stays.
        if (name != MenuButtonNames.NextLevelName || list == null || list.Count == 0)
            return;
        if (list[list.Count - 1] == store.currentLevelId)
        {
            UIClickButton button = GetComponent<UIClickButton>();
            if (button != null)
                button.SetEnabled(false);
        }
    }

    public void OnTap()
    {
        if (controls == null)
            return;
        switch (name)
        {
            case MenuButtonNames.ResumeName: controls.ResumeGame(); break;
            case MenuButtonNames.QuitName: controls.QuitToMenu(); break;
            case MenuButtonNames.RecordName: controls.StartRecording(); break;
            case MenuButtonNames.NextLevelName: controls.PlayNextLevel(); break;
            case MenuButtonNames.RestartName: controls.RestartRun(); break;
            case MenuButtonNames.QuitToSceneName1: controls.QuitToScene(); break;
            case MenuButtonNames.RetryName: controls.RetryRun(); break;
            case MenuButtonNames.NextPartName1: controls.LoadNextPart(); break;
            case MenuButtonNames.QuitToSceneName2: controls.QuitToScene(); break;
            case MenuButtonNames.NextPartName2: controls.LoadNextPart(); break;
        }
    }
}

// A trigger zone that reports the rider's tricks upwards while neither gameplay option is on.
public class MenuHandler6 : MonoBehaviour
{
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public bool optionY;
    [System.NonSerialized] public bool optionX;
    void Start() { SetUp(); }
    void OnTriggerEnter(Collider other) { OnTriggerContact(other); }

    public void SetUp()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        state = rider != null ? rider.GetComponent<RiderState>() : null;
        optionY = PlayerPrefs.GetInt(MainMenuController.OptionYKey) == 1;
        optionX = PlayerPrefs.GetInt(MainMenuController.OptionXKey) == 1;
    }

    public void OnTriggerContact(Collider other)
    {
        if (state == null || state.stopped || !state.launched || other.gameObject.layer != 9)
            return;
        if (!(state.followRiderYaw || state.trickPlaying) || optionY || optionX)
            return;
        SendMessageUpwards(MenuButtonNames.TrickMessage, SendMessageOptions.DontRequireReceiver);
    }
}
