using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// Runs one level scene from the rider's point of view: it finds the scene's HUD and panels, freezes
// and releases game time, opens and closes the pause panel and the level menu, restarts the run in
// place, and owns the message line, the hint panel and the HUD labels (LevelFlowMessages.cs) and
// the end and record panels (LevelFlowPanels.cs). Every object it needs is found by its name of
// LevelObjectNames; a scene without one of them fails at set-up with the exception logged, and the
// player runs on.
public partial class LevelFlowController : MonoBehaviour
{
    // Device generations whose HUD stays as authored, and those scaled to a half and to 0.6; every
    // other generation is scaled to 0.8.
    static readonly int[] kAuthoredHudGenerations = { 1, 8, 2, 3, 11, 13, 17, 18, 10001, 14, 10003 };
    static readonly int[] kHalfHudGenerations = { 10, 12, 16, 19 };
    static readonly int[] kSixTenthsHudGenerations = { 15, 20, 10002 };
    const int kLowEndGeneration = 8;

    [System.NonSerialized] public UITextLabel trickListLabel;
    [System.NonSerialized] public UITextLabel comboPointsLabel;
    [System.NonSerialized] public UITextLabel scoreLabel;
    [System.NonSerialized] public LevelMenu levelMenu;
    [System.NonSerialized] public RiderState riderState;
    [System.NonSerialized] public UIPanel infoPanel;
    [System.NonSerialized] public GameObject messageAnchor;
    [System.NonSerialized] public UIPanel pausePanel;
    [System.NonSerialized] public GameObject pauseTweenObject;
    [System.NonSerialized] public TweenBase pauseTween;
    [System.NonSerialized] public GameObject pauseResumeButton;
    [System.NonSerialized] public UIPanel hintPanel;
    [System.NonSerialized] public GameObject hintPanelMover;
    [System.NonSerialized] public GameObject hintCloseControl;
    [System.NonSerialized] public TweenBase hintTween;
    [System.NonSerialized] public GameObject messageObject;
    [System.NonSerialized] public UITextLabel messageLabel;
    [System.NonSerialized] public UITextureQuad messageUnderlay;
    [System.NonSerialized] public TweenBase messageTween;
    [System.NonSerialized] public List<string> successTexts;
    [System.NonSerialized] public List<string> crashTexts;
    [System.NonSerialized] public GameObject trickListAnchor;
    [System.NonSerialized] public GameObject levelMenuPanel;
    [System.NonSerialized] public GameObject levelMenuHiddenMark;
    [System.NonSerialized] public GameObject levelMenuShownMark;
    [System.NonSerialized] public GameObject endPanel;
    [System.NonSerialized] public GameObject endPanelHiddenMark;
    [System.NonSerialized] public GameObject endPanelShownMark;
    [System.NonSerialized] public TweenBase infoPanelTween;
    [System.NonSerialized] public UITextLabel infoTitleLabel;
    [System.NonSerialized] public UITextLabel infoBodyLabel;
    [System.NonSerialized] public UIPanel recordPanel;
    [System.NonSerialized] public TweenBase recordPanelTween;
    [System.NonSerialized] public GameObject scaledHudRoot;
    [System.NonSerialized] public GameObject trickListObject;
    [System.NonSerialized] public GameObject comboPointsObject;
    [System.NonSerialized] public GameObject riderObject;
    [System.NonSerialized] public RideControls rideControls;
    [System.NonSerialized] public AlphaTween trickListFade;
    [System.NonSerialized] public AudioSource infoSound;
    [System.NonSerialized] public UIAtlasSprite controlIconA;
    [System.NonSerialized] public UIAtlasSprite controlIconB;
    [System.NonSerialized] public UIAtlasSprite stateIconA;
    [System.NonSerialized] public UIAtlasSprite stateIconB;
    [System.NonSerialized] public UIAtlasSprite startFadeSprite;
    // hudControl1 ... hudControl11 at indices 0 to 10.
    [System.NonSerialized] public GameObject[] hudControls = new GameObject[11];
    // endButton1 ... endButton8 at indices 0 to 7.
    [System.NonSerialized] public GameObject[] endButtons = new GameObject[8];
    [System.NonSerialized] public GameObject runButton;
    [System.NonSerialized] public Behaviour tutorialSwitchA;
    [System.NonSerialized] public Behaviour tutorialSwitchB;
    [System.NonSerialized] public string pendingInfoTitle = "";
    [System.NonSerialized] public string pendingInfoBody = "";
    [System.NonSerialized] public requestCameraRollPermission cameraRollPrompt;
    [System.NonSerialized] public Vector3 hintPanelHome;
    // Requests to show a goal notification on a following frame, set only in the scene: the level
    // flow's only stored fields (everything else it finds when the scene starts).
    public bool notifyGoal2Request;
    public bool notifyGoal1Request;
    public bool notifyGoal3Request;
    [System.NonSerialized] public bool buttonsSwapped;
    int controlIconState = 1;
    int stateIconState = 1;
    bool tutorialScene;
    bool firstHint = true;
    bool exclusiveMessage;
    bool recordingRequested;
    bool permissionAsked;
    bool lowEndDevice;
    bool m_HintPanelOpen;
    bool m_MessageShowing;
    bool m_PanelOpen;
    float m_Multiplier = 1.0f;

    public bool hintPanelOpen { get { return m_HintPanelOpen; } set { m_HintPanelOpen = value; } }
    public bool messageShowing { get { return m_MessageShowing; } set { m_MessageShowing = value; } }
    public bool panelOpen { get { return m_PanelOpen; } set { m_PanelOpen = value; } }
    public float multiplier { get { return m_Multiplier; } set { m_Multiplier = value; } }
    public bool isTutorialScene { get { return tutorialScene; } }
    public bool isLowEndDevice { get { return lowEndDevice; } }

    GameObject Hud(int n) { return hudControls[n - 1]; }
    public GameObject EndButton(int n) { return endButtons[n - 1]; }

    static GameObject Require(string name)
    {
        GameObject found = GameObject.Find(name);
        if (found == null)
            throw new System.InvalidOperationException("LevelFlowController: the scene has no object named " + name);
        return found;
    }

    static T Require<T>(GameObject holder) where T : Component
    {
        T found = holder.GetComponent<T>();
        if (found == null)
            throw new System.InvalidOperationException("LevelFlowController: " + holder.name + " has no " + typeof(T).Name);
        return found;
    }

    // The show tween the scene authored on the object, else a fade in of its widgets over the
    // 0.3 s the message line takes to go.
    static TweenBase TweenOf(GameObject holder)
    {
        TweenBase tween = holder.GetComponent<TweenBase>();
        if (tween != null)
            return tween;
        AlphaTween fade = holder.AddComponent<AlphaTween>();
        fade.from = 0f;
        fade.to = 1f;
        fade.duration = 0.3f;
        fade.enabled = false;
        return fade;
    }

    static SaveData Store
    {
        get
        {
            if (SaveData.instance == null)
                throw new System.InvalidOperationException("LevelFlowController: the scene has no save data");
            return SaveData.instance;
        }
    }

    // The pause flag of the save data; each change reaches the run's trace.
    public static void SetGamePaused(bool paused)
    {
        SaveData save = Store;
        if (save.paused != paused)
            RunTrace.Pause(paused);
        save.paused = paused;
    }

    void Awake()
    {
        Initialise();
    }

    void Start()
    {
        StartLevel();
    }

    void Update()
    {
        UpdateHud();
    }

    // The HUD: found by name, gated by the save data's collider gates, scaled for the device.
    public void Initialise()
    {
        scaledHudRoot = Require(LevelObjectNames.HudRoot);
        for (int i = 0; i < 6; ++i)
            hudControls[i] = Require(LevelObjectNames.HudControls[i]);
        runButton = Require(LevelObjectNames.RunButton);
        for (int i = 6; i < 11; ++i)
            hudControls[i] = Require(LevelObjectNames.HudControls[i]);
        controlIconA = Require<UIAtlasSprite>(Hud(11));
        controlIconB = Require<UIAtlasSprite>(Require(LevelObjectNames.ControlIconB));
        stateIconA = Require<UIAtlasSprite>(Hud(10));
        stateIconB = Require<UIAtlasSprite>(Require(LevelObjectNames.StateIconB));
        foreach (int n in new[] { 1, 6, 7, 8, 2, 3, 4, 5 })
            endButtons[n - 1] = Require(LevelObjectNames.EndButtons[n - 1]);
        tutorialSwitchB = Require<Behaviour>(Require(LevelObjectNames.TutorialSwitchB));
        tutorialSwitchA = Require<Behaviour>(Require(LevelObjectNames.TutorialSwitchA));

        // A store that is not there yet leaves every gate open.
        bool[] gates = SaveData.instance != null ? SaveData.instance.colliderGates : null;
        if (gates != null && gates.Length > 1 && !gates[1])
        {
            SetCollider(Hud(1), false);
            SetCollider(Hud(2), false);
            SetSpriteAlpha(Hud(1), 0f);
            SetSpriteAlpha(Hud(2), 0f);
        }
        if (gates != null && gates.Length > 2 && !gates[2])
        {
            SetCollider(Hud(11), false);
            controlIconA.SetAlpha(0f);
            controlIconB.SetAlpha(0f);
        }
        if (gates != null && gates.Length > 0 && !gates[0])
        {
            SetCollider(Hud(10), true);
            stateIconA.SetAlpha(0f);
        }

        float scale = HudScaleFor((int)iPhone.generation, Application.isEditor);
        if (scale > 0f)
        {
            scaledHudRoot.transform.localScale = scaledHudRoot.transform.localScale * 0.75f;
            Vector3 small = new Vector3(0.7f, 0.7f, 0.7f);
            Hud(6).transform.localScale = small;
            Hud(9).transform.localScale = small;
            Vector3 scaled = new Vector3(scale, scale, scale);
            foreach (int n in new[] { 1, 11, 3, 10 })
                Hud(n).transform.localScale = scaled;
        }
    }

    // The scale of the device's HUD controls, 0 where the HUD stays as authored.
    public static float HudScaleFor(int generation, bool editor)
    {
        if (editor)
            return 0.8f;
        if (System.Array.IndexOf(kAuthoredHudGenerations, generation) >= 0)
            return 0f;
        if (System.Array.IndexOf(kHalfHudGenerations, generation) >= 0)
            return 0.5f;
        if (System.Array.IndexOf(kSixTenthsHudGenerations, generation) >= 0)
            return 0.6f;
        return 0.8f;
    }

    static void SetCollider(GameObject holder, bool on)
    {
        Collider collider = holder.GetComponent<Collider>();
        if (collider != null)
            collider.enabled = on;
    }

    static void SetSpriteAlpha(GameObject holder, float alpha)
    {
        UIAtlasSprite sprite = holder.GetComponent<UIAtlasSprite>();
        if (sprite != null)
            sprite.SetAlpha(alpha);
    }

    static void SetSpriteOn(GameObject holder, bool on)
    {
        UIAtlasSprite sprite = holder.GetComponent<UIAtlasSprite>();
        if (sprite != null)
            sprite.enabled = on;
    }

    public void StartLevel()
    {
        ClearQueuedMessages();
        Store.tutorialPending = false;
        lowEndDevice = (int)iPhone.generation == kLowEndGeneration;

        pausePanel = Require<UIPanel>(Require(LevelObjectNames.PausePanel));
        pauseTweenObject = Require(LevelObjectNames.PauseTween);
        pauseTween = TweenOf(pauseTweenObject);
        // The resume button takes touches only while the pause panel shows.
        pauseResumeButton = GameObject.Find(LevelObjectNames.PauseResume);
        if (pauseResumeButton != null)
            SetCollider(pauseResumeButton, false);
        GameObject hint = GameObject.Find(LevelObjectNames.HintPanel);
        hintPanel = hint != null ? hint.GetComponent<UIPanel>() : null;
        hintPanelMover = GameObject.Find(LevelObjectNames.HintMover);
        hintCloseControl = GameObject.Find(LevelObjectNames.HintClose);
        levelMenuPanel = Require(LevelObjectNames.LevelMenuPanel);
        levelMenu = levelMenuPanel.GetComponent<LevelMenu>();
        levelMenuHiddenMark = Require(LevelObjectNames.LevelMenuHiddenMark);
        levelMenuShownMark = Require(LevelObjectNames.LevelMenuShownMark);
        messageObject = Require(LevelObjectNames.MessageObject);
        messageLabel = Require<UITextLabel>(messageObject);
        messageTween = TweenOf(messageObject);
        messageAnchor = Require(LevelObjectNames.MessageAnchor);
        messageUnderlay = Require(LevelObjectNames.MessageUnderlay).GetComponent<UITextureQuad>();
        infoPanel = Require<UIPanel>(Require(LevelObjectNames.InfoPanel));
        infoPanelTween = TweenOf(infoPanel.gameObject);
        infoTitleLabel = Require<UITextLabel>(Require(LevelObjectNames.InfoTitle));
        infoBodyLabel = Require<UITextLabel>(Require(LevelObjectNames.InfoBody));
        recordPanel = Require<UIPanel>(Require(LevelObjectNames.RecordPanel));
        recordPanelTween = TweenOf(recordPanel.gameObject);
        endPanel = Require(LevelObjectNames.EndPanel);
        endPanelHiddenMark = Require(LevelObjectNames.EndPanelHiddenMark);
        endPanelShownMark = Require(LevelObjectNames.EndPanelShownMark);
        trickListObject = Require(LevelObjectNames.TrickList);
        trickListLabel = Require<UITextLabel>(trickListObject);
        trickListAnchor = Require(LevelObjectNames.TrickListAnchor);
        comboPointsObject = Require(LevelObjectNames.ComboPoints);
        comboPointsLabel = Require<UITextLabel>(comboPointsObject);
        scoreLabel = Require<UITextLabel>(scaledHudRoot);
        riderObject = Require(LevelObjectNames.Rider);
        riderState = Require<RiderState>(riderObject);
        rideControls = Require<RideControls>(riderObject);
        m_HintPanelOpen = false;
        if (hintPanelMover != null)
            hintPanelHome = hintPanelMover.transform.position;
        infoSound = GetComponent<AudioSource>();
        trickListFade = trickListObject.GetComponent<AlphaTween>();
        if (trickListFade == null)
            trickListFade = trickListObject.AddComponent<AlphaTween>();
        trickListFade.from = 0f;
        trickListFade.to = 1f;
        startFadeSprite = Require<UIAtlasSprite>(Require(LevelObjectNames.StartFade));
        startFadeSprite.SetAlpha(0f);
        GameObject prompt = GameObject.Find(LevelObjectNames.CameraRollPrompt);
        cameraRollPrompt = prompt != null ? prompt.GetComponent<requestCameraRollPermission>() : GetComponent<requestCameraRollPermission>();

        successTexts = new List<string>(LevelTexts.Success);
        crashTexts = new List<string>(LevelTexts.Crash);

        if (Store.advancedToNextLevel)
        {
            Store.advancedToNextLevel = false;
            FreezeTime();
            ShowLevelMenuAtOnce();
            SetGamePaused(true);
        }
        else
        {
            // Every other way in starts the ride at once: time and the pause flag may still be
            // as a panel of the scene before left them (a frozen end panel or level menu whose
            // button loaded this scene), and a level entered frozen would answer no control.
            Time.timeScale = 1f;
            SetGamePaused(false);
        }

        IsTutorialScene();
        ConfigureTutorialHud();

        if (tutorialScene)
        {
            rideControls.ResetControlsDisplay();
            StartCoroutine("TutorialIntroRoutine");
        }
        else
        {
            if (hintPanel != null)
                UIToolbox.DestroySafe(hintPanel.gameObject);
            Resources.UnloadUnusedAssets();
        }
    }

    // The tutorial scene's number, 1 to 5, or 0 in any other scene.
    public static int TutorialSceneNumber()
    {
        return System.Array.IndexOf(RideControls.TutorialScenes, Application.loadedLevelName) + 1;
    }

    public void IsTutorialScene()
    {
        tutorialScene = TutorialSceneNumber() > 0;
    }

    public void ConfigureTutorialHud()
    {
        int scene = TutorialSceneNumber();
        if (scene < 1 || scene > 3)
            return;
        tutorialSwitchA.enabled = true;
        if (scene == 3)
        {
            tutorialSwitchB.enabled = true;
            SetSpriteOn(Hud(7), true);
            SetSpriteOn(Hud(8), true);
            SetCollider(Hud(7), true);
            rideControls.DisableButtonB();
            controlIconA.SetAlpha(0f);
            controlIconB.SetAlpha(0f);
            return;
        }
        tutorialSwitchB.enabled = false;
        SetSpriteOn(Hud(4), false);
        SetSpriteOn(Hud(5), false);
        SetCollider(Hud(4), false);
        SetSpriteOn(Hud(7), true);
        SetSpriteOn(Hud(8), true);
        SetCollider(Hud(7), scene == 2);
        rideControls.DisableButtonC();
        SetSpriteAlpha(Hud(1), 0f);
        SetSpriteAlpha(Hud(2), 0f);
        rideControls.DisableButtonB();
        controlIconA.SetAlpha(0f);
        controlIconB.SetAlpha(0f);
        if (scene == 1)
        {
            rideControls.DisableButtonA();
            stateIconA.SetAlpha(0f);
        }
    }

    public void UpdateHud()
    {
        RefreshControlIcons();
        RefreshStateIcons();
        SaveData save = SaveData.instance;
        // A scene that failed its set-up has no message line to show the queue on.
        if (save != null && messageObject != null && !m_MessageShowing && !(infoPanel != null && infoPanel.enabled) &&
            save.pendingMessages.Count > 0)
        {
            KeyValuePair<string, float> first = save.pendingMessages[0];
            PutOnLine(first.Key, first.Value);
            save.pendingMessages.RemoveAt(0);
        }
        if (notifyGoal1Request)
        {
            notifyGoal1Request = false;
            ShowNotification(1);
        }
        else if (notifyGoal2Request)
        {
            notifyGoal2Request = false;
            ShowNotification(2);
        }
        else if (notifyGoal3Request)
        {
            notifyGoal3Request = false;
            ShowNotification(3);
        }
    }

    public void FreezeTime()
    {
        Time.timeScale = 0f;
    }

    public void StartTimeRampDown()
    {
        StartCoroutine("TimeRampDownRoutine");
    }

    public void StartTimeRampUp()
    {
        StartCoroutine("TimeRampUpRoutine");
    }

    public void DisableRideControls()
    {
        rideControls.DisableControls();
    }

    public void OpenPausePanel()
    {
        DisableRideControls();
        m_PanelOpen = true;
        pausePanel.enabled = true;
        pauseTween.enabled = true;
        pauseTween.PlayForward();
        if (pauseResumeButton != null)
            SetCollider(pauseResumeButton, true);
    }

    public void ResumeFromPause()
    {
        if (pauseResumeButton != null)
            SetCollider(pauseResumeButton, false);
        pauseTween.PlayReverse();
        Time.timeScale = 1f;
        SetGamePaused(false);
        StartCoroutine(rideControls.EnableControlsAfter(0.15f));
        if (!tutorialScene && levelMenu != null)
            levelMenu.Refresh();
        StartCoroutine("ClosePausePanelRoutine");
    }

    public void ShowLevelMenuAtOnce()
    {
        m_LevelMenuAtStart = true;
        SetOwnCollider(true);
        rideControls.HideControls();
        m_PanelOpen = true;
        SetPanel(levelMenuPanel, true);
        levelMenuPanel.transform.position = levelMenuShownMark.transform.position;
    }

    // The level menu's ride button. Shown at the level's start (after the next-level action) it
    // closes the menu and lets the ride begin; shown with the end panel after a run or with the
    // pause menu it plays the level again. While the menu slides away (no panel open) a tap does
    // nothing.
    public void ContinueFromLevelMenu()
    {
        if (!m_PanelOpen)
            return;
        if (m_LevelMenuAtStart)
            CloseLevelMenu();
        else if (levelMenu != null)
            levelMenu.ReplayLevel();
    }

    // The level menu stands at the level's start, time frozen, until CloseLevelMenu.
    bool m_LevelMenuAtStart;

    public void CloseLevelMenu()
    {
        m_LevelMenuAtStart = false;
        SetOwnCollider(false);
        messageObject.transform.position = messageAnchor.transform.position;
        m_MessageShowing = false;
        m_PanelOpen = false;
        TransformTween.Begin(levelMenuPanel, 0.3f, levelMenuShownMark.transform, levelMenuHiddenMark.transform);
        Time.timeScale = 1f;
        SetGamePaused(false);
        StartCoroutine(rideControls.EnableControlsAfter(0.15f));
        StartCoroutine("HideLevelMenuRoutine");
        if (levelMenu != null)
            levelMenu.Refresh();
    }

    void SetOwnCollider(bool on)
    {
        Collider own = GetComponent<Collider>();
        if (own != null)
            own.enabled = on;
    }

    static void SetPanel(GameObject holder, bool on)
    {
        UIPanel panel = holder.GetComponent<UIPanel>();
        if (panel != null)
            panel.enabled = on;
    }

    public void RestartLevel()
    {
        StartCoroutine("RestartRoutine");
    }

    IEnumerator RestartRoutine()
    {
        yield return new WaitForEndOfFrame();
        SaveData save = Store;
        recordingRequested = false;
        permissionAsked = false;
        recordPanelTween.useUnscaledTime = true;
        save.pendingMessages.Clear();
        riderState.finished = false;
        StopCoroutine("MessageShowRoutine");
        StopCoroutine("MessageExpireRoutine");
        StopCoroutine("MessageHideRoutine");
        notifyGoal1Request = false;
        notifyGoal2Request = false;
        notifyGoal3Request = false;
        messageTween.PlayForward();
        messageTween.ResetToStart();
        messageTween.enabled = false;
        messageObject.transform.position = messageAnchor.transform.position;
        m_MessageShowing = false;
        if (m_PanelOpen)
        {
            if (tutorialScene)
                HideEndPanel();
            else
                HideEndPanelAndLevelMenu();
        }
        m_PanelOpen = false;
        if (tutorialScene)
        {
            save.pauseBlocked = false;
            if (hintTween != null)
                hintTween.RemoveFinishCallback(new UIEventCallback(this, "OnHintPanelDismissed"));
            m_HintPanelOpen = false;
            if (hintPanelMover != null)
                hintPanelMover.transform.position = hintPanelHome;
            m_HintPanelOpen = false;
            ConfigureTutorialHud();
            SetRunButtonTint(false);
        }
        else
            SetRunButtonTint(true);
        save.controlsFlag = true;
        UnhighlightButtons();
        RestoreSwappedButtons();
        trickListLabel.SetText("");
        stateIconState = 1;
        RefreshStateIcons();
    }

    IEnumerator TutorialIntroRoutine()
    {
        yield return new WaitForEndOfFrame();
        int scene = TutorialSceneNumber();
        if (scene > 0)
            ShowMessage(LevelTexts.TutorialIntro[scene - 1], 0.75f);
    }

    IEnumerator ClosePausePanelRoutine()
    {
        yield return new WaitForSeconds(0.4f);
        m_PanelOpen = false;
        pausePanel.enabled = false;
        pauseTween.enabled = false;
    }

    IEnumerator HideLevelMenuRoutine()
    {
        yield return new WaitForSeconds(0.5f);
        SetPanel(levelMenuPanel, false);
    }

    // The time scale falls by the scaled frame time times 30 each frame, so at a steady frame rate
    // it halves every frame; then time stops. A ramp that finds the scale changed by someone else
    // (a pause, a panel, the other ramp) ends there and leaves that scale alone.
    IEnumerator TimeRampDownRoutine()
    {
        float t = 0f;
        while (t < 0.999f)
        {
            if (t > 1f)
                t = 1f;
            float written = 1f - t;
            Time.timeScale = written;
            yield return null;
            if (Time.timeScale != written)
                yield break;
            t += Time.deltaTime * 30f;
        }
        Time.timeScale = 0f;
        StopCoroutine("TimeRampDownRoutine");
    }

    // Back to full speed in steps of 0.09 a frame.
    IEnumerator TimeRampUpRoutine()
    {
        float t = 0f;
        while (t < 0.999f)
        {
            Time.timeScale = t;
            yield return null;
            if (Time.timeScale != t)
                yield break;
            t += 0.09f;
        }
        Time.timeScale = 1f;
        StopCoroutine("TimeRampUpRoutine");
    }

    // Leaving the level: its sounds fade out, and 1.2 s of real time later (time may stand
    // still behind a panel) the scene loads. The first request holds: a second one meanwhile
    // starts no second load, and the target scene stored with the first is the one handed on.
    public void LoadLevelAfterFade(string levelName)
    {
        if (m_LevelLoadPending)
            return;
        m_LevelLoadPending = true;
        StartCoroutine("LevelLoadRoutine", levelName);
    }

    bool m_LevelLoadPending;

    // The loading scene from a level: after the fade of the level's flow, or at once without one.
    public static void LoadLoadingScene(LevelFlowController flow)
    {
        if (flow != null)
            flow.LoadLevelAfterFade(SceneNames.Loading);
        else
            Application.LoadLevelAsync(SceneNames.Loading);
    }

    IEnumerator LevelLoadRoutine(string levelName)
    {
        string target = Store.targetScene;
        SoundToggle sound = (SoundToggle)Object.FindObjectOfType(typeof(SoundToggle));
        if (sound != null)
            sound.FadeOutAll();
        for (IEnumerator wait = Realtime(1.2f); wait.MoveNext();)
            yield return wait.Current;
        Store.targetScene = target;
        Application.LoadLevel(levelName);
    }
}
