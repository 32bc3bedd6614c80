using System.Collections;
using OrbelEngine;

// Reads every input of a run (the on-screen buttons and stick, the accelerometer, and the input
// manager's buttons, axes and keys, which give the same controls on a keyboard or pad) and turns
// them into the control values the rider's other behaviours read each frame.
public class RideControls : MonoBehaviour
{
    // Scene objects and input names this behaviour looks for.
    public const string LevelFlowName = "LevelFlow";
    public const string PedalButtonName = "PedalButton";
    public const string ThrottleButtonName = "ThrottleButton";
    public const string RestartButtonName = "RestartButton";
    public const string ModeButtonName = "ModeButton";
    public const string StickName = "Stick";
    public const string MenuButtonName = "MenuButton";
    public const string RecordStopButtonName = "RecordStopButton";
    public const string PauseButtonName = "PauseButton";
    public const string ControlGroupAName = "ControlsA";
    public const string ControlGroupBName = "ControlsB";
    public const string LoadingSceneName = SceneNames.Loading;
    public const string SecondSceneName = SceneNames.LevelList;
    public const string MessageTargetName = "RestartListener";
    public const string RestartMessage = "OnRideRestart";
    public const string PedalInput = "Pedal";
    public const string RestartInput = "Restart";
    public const string ModeInput = "Mode";
    public const string LeanAxis = "Lean";
    public const string ThrottleAxis = "Throttle";
    public const string FullThrottleKey = "f";
    public const string AlternateModeToggleKey = "tab";
    public static readonly string[] TutorialScenes = { "Tutorial1", "Tutorial2", "Tutorial3", "Tutorial4", "Tutorial5" };

    const float kLeanAxisScale = 1.1f;
    const float kTiltNeutral = 0.25f;
    const float kFlickForward = 0.45f;
    const float kFlickBack = -0.4f;
    const float kStickRestSqr = 0.4f;
    const float kDegreesPerRadian = (float)(180.0 / System.Math.PI);
    const int kFlickBackUp = 1;
    const int kFlickForwardKind = 2;

    public LevelFlowController levelFlow;
    public RiderState state;
    public VCButtonBase pedalButton;
    public VCButtonBase throttleButton;
    public VCButtonBase restartButton;
    public VCButtonBase modeButton;
    public VCAnalogJoystickBase stick;
    public GameObject messageTarget;
    [System.NonSerialized] public GameObject tutorialObject;
    // Found when the run starts, never stored with the scene.
    [System.NonSerialized] public GameObject controlGroupA;
    [System.NonSerialized] public GameObject controlGroupB;
    [System.NonSerialized] public TweenBase controlGroupATween;
    [System.NonSerialized] public TweenBase controlGroupBTween;
    [System.NonSerialized] public VCButtonBase menuButton;
    [System.NonSerialized] public VCButtonBase recordStopButton;
    [System.NonSerialized] public VCButtonBase pauseButton;
    // The colliders of HUD controls 6, 1, 3, 4, 7, 9, 10 and 11, and the widgets of 9, 7, 4 and 6.
    [System.NonSerialized] public Collider[] hudColliders = new Collider[8];
    [System.NonSerialized] public UIWidget[] hudWidgets = new UIWidget[4];
    bool throttleSeen;
    bool pedalHoldTimerRunning;
    bool doubleTapWindow;
    bool tiltUpLatched;
    bool tiltForwardLatched;
    bool tiltGesturesUnlocked;
    bool pedalReleaseTimerRunning;
    bool tutorialLevel;
    bool tiltNeutralSeen;
    bool m_PedalHeldLong;
    bool m_TiltBoostUp;
    bool m_TiltBoostForward;
    bool m_BoostUpInput;
    bool m_BoostForwardInput;
    float m_StickAngle;
    float m_Lean;
    float m_Throttle;
    bool m_Pedal;
    bool m_PedalDoubleTap;
    bool m_StickDoubleTap;
    bool m_RestartRequested;
    // The frame the restart was asked for in.
    int m_RestartFrame;
    bool m_ControlMode;
    bool m_StickReleased;
    bool m_StickToggleUnlocked;

    void Start()
    {
        FindControls();
        tutorialLevel = System.Array.IndexOf(TutorialScenes, Application.loadedLevelName) >= 0;
        state = GetComponent<RiderState>();
        levelFlow = FindControl<LevelFlowController>(LevelFlowName);
        messageTarget = GameObject.Find(MessageTargetName);
        tutorialObject = GameObject.Find(TrickAnimator.ReceiverName);
        if (SaveData.instance != null)
            SaveData.instance.controlsFlag = true;
        ReadFeatureKeys();
    }

    // The on-screen controls, their groups and the HUD's controls, found once: at this behaviour's
    // start, or earlier when the level flow's start (which may come first) hides, shows or
    // disables them. Found later, the groups' slide-out would be lost and the controls stay drawn
    // under the level menu.
    bool m_ControlsFound;

    void FindControls()
    {
        if (m_ControlsFound)
            return;
        m_ControlsFound = true;
        pedalButton = FindControl<VCButtonBase>(PedalButtonName);
        throttleButton = FindControl<VCButtonBase>(ThrottleButtonName);
        restartButton = FindControl<VCButtonBase>(RestartButtonName);
        modeButton = FindControl<VCButtonBase>(ModeButtonName);
        stick = FindControl<VCAnalogJoystickBase>(StickName);
        menuButton = FindControl<VCButtonBase>(MenuButtonName);
        recordStopButton = FindControl<VCButtonBase>(RecordStopButtonName);
        pauseButton = FindControl<VCButtonBase>(PauseButtonName);
        controlGroupA = GameObject.Find(ControlGroupAName);
        controlGroupB = GameObject.Find(ControlGroupBName);
        controlGroupATween = controlGroupA != null ? controlGroupA.GetComponent<TweenBase>() : null;
        controlGroupBTween = controlGroupB != null ? controlGroupB.GetComponent<TweenBase>() : null;
        int[] colliderControls = { 6, 1, 3, 4, 7, 9, 10, 11 };
        for (int i = 0; i < colliderControls.Length; ++i)
            hudColliders[i] = FindControl<Collider>(LevelObjectNames.HudControls[colliderControls[i] - 1]);
        int[] widgetControls = { 9, 7, 4, 6 };
        for (int i = 0; i < widgetControls.Length; ++i)
            hudWidgets[i] = FindControl<UIWidget>(LevelObjectNames.HudControls[widgetControls[i] - 1]);
    }

    static T FindControl<T>(string name) where T : Component
    {
        GameObject found = GameObject.Find(name);
        return found != null ? found.GetComponent<T>() : null;
    }

    public void ReadFeatureKeys()
    {
        m_StickToggleUnlocked = PlayerPrefs.GetInt(GameKeys.StickToggleKey) == 1;
        if (PlayerPrefs.GetInt(GameKeys.TiltFlickKey) == 1)
            tiltGesturesUnlocked = true;
    }

    void Update()
    {
        UpdatePauseButton();
        UpdateMenuButton();
        UpdateModeButton();
        UpdateRestart();
        UpdatePedal();
        UpdateLean();
        UpdateThrottle();
        UpdateStick();
        UpdateRecordStopButton();
        if (Input.GetKey(KeyCode.LeftShift))
            m_ControlMode = true;
    }

    static bool Pressed(VCButtonBase button) { return button != null && button.pressed; }
    static bool JustPressed(VCButtonBase button) { return button != null && button.justPressed; }
    static bool JustReleased(VCButtonBase button) { return button != null && button.justReleased; }
    bool Finished { get { return state != null && state.finished; } }
    bool FrontAirborne { get { return state != null && state.frontWheelAirborne; } }
    bool RearAirborne { get { return state != null && state.rearWheelAirborne; } }

    void UpdateModeButton()
    {
        if (JustReleased(modeButton) || Input.GetButtonUp(ModeInput))
            m_ControlMode = !m_ControlMode;
    }

    void UpdateRestart()
    {
        bool inputHeld = Input.GetButton(RestartInput);
        bool panelOpen = levelFlow != null && levelFlow.panelOpen;
        if ((inputHeld || JustReleased(restartButton)) && !m_RestartRequested && !Finished && !panelOpen)
        {
            RequestRestart();
            ClearInput();
            if (levelFlow != null)
                levelFlow.RestartLevel();
            SendRestartMessage();
        }
        else if (m_RestartRequested && !inputHeld && !Pressed(restartButton) && Time.frameCount > m_RestartFrame + 1)
            m_RestartRequested = false;
    }

    // A request made by a menu action comes at any point of a frame, before or after the rider
    // physics' check of that frame: it lasts until this check two frames on, so that the rider
    // physics sees it once whatever the order of the behaviours' updates (once it has reset the
    // rider, the rider no longer rides and a second look does nothing).
    void RequestRestart()
    {
        m_RestartRequested = true;
        m_RestartFrame = Time.frameCount;
    }

    void UpdatePedal()
    {
        bool held = Input.GetButton(PedalInput) || Pressed(pedalButton);
        bool pressed = JustPressed(pedalButton) || Input.GetButtonDown(PedalInput);
        bool bothAirborne = FrontAirborne && RearAirborne;

        if (held && (!FrontAirborne || !RearAirborne) && !pedalHoldTimerRunning && !m_PedalHeldLong &&
            !(state != null && state.overLayer18))
            StartCoroutine("PedalHoldRoutine");

        if (pressed)
        {
            if (!doubleTapWindow)
                StartCoroutine("DoubleTapWindowRoutine");
            else
            {
                m_PedalDoubleTap = true;
                doubleTapWindow = false;
                StartCoroutine("PedalDoubleTapRoutine");
                StopCoroutine("DoubleTapWindowRoutine");
            }
        }

        if (held && !m_Pedal)
        {
            m_Pedal = true;
            if (pedalReleaseTimerRunning)
                StopCoroutine("PedalReleaseRoutine");
            pedalReleaseTimerRunning = false;
        }
        else if (m_Pedal && !held && bothAirborne)
        {
            ReleasePedal();
            if (pedalReleaseTimerRunning)
                StopCoroutine("PedalReleaseRoutine");
            pedalReleaseTimerRunning = false;
            EndLongHold();
        }
        else if (m_Pedal && !held && !pedalReleaseTimerRunning)
        {
            ReleasePedal();
            StartCoroutine("PedalReleaseRoutine");
            EndLongHold();
        }
        else if (bothAirborne && pedalHoldTimerRunning)
            EndLongHold();
    }

    void ReleasePedal()
    {
        m_Pedal = false;
        if (state != null)
            state.pedalling = false;
    }

    void EndLongHold()
    {
        m_PedalHeldLong = false;
        pedalHoldTimerRunning = false;
        StopCoroutine("PedalHoldRoutine");
    }

    void UpdateLean()
    {
        Vector3 acceleration = Input.acceleration;
        m_Lean = acceleration.x != 0f ? acceleration.x : Input.GetAxis(LeanAxis) * kLeanAxisScale;
        if (m_Lean > -kTiltNeutral && m_Lean < kTiltNeutral && !tiltNeutralSeen)
            tiltNeutralSeen = true;
        if (!tiltNeutralSeen || !tiltGesturesUnlocked)
            return;
        // A flick against a running pulse of the other direction ends that pulse first, so that
        // its end does not cut the new pulse short.
        if (m_Lean > kFlickForward && tiltUpLatched)
            Flick(kFlickForwardKind, true);
        else if (m_Lean > kFlickForward && !tiltForwardLatched)
            Flick(kFlickForwardKind, false);
        else if (m_Lean < kFlickBack && tiltForwardLatched)
            Flick(kFlickBackUp, true);
        else if (m_Lean < kFlickBack && !tiltUpLatched)
            Flick(kFlickBackUp, false);
    }

    void Flick(int kind, bool cancelFirst)
    {
        if (cancelFirst)
            CancelFlick();
        StartCoroutine("TiltFlickRoutine", kind);
        tiltNeutralSeen = false;
    }

    void CancelFlick()
    {
        StopCoroutine("TiltFlickRoutine");
        tiltUpLatched = false;
        tiltForwardLatched = false;
        m_TiltBoostUp = false;
        m_TiltBoostForward = false;
    }

    void UpdateThrottle()
    {
        m_Throttle = (Input.GetAxis(ThrottleAxis) + 1f) / 2f;
        if (m_Throttle == 0.5f && !throttleSeen)
            m_Throttle = 0f;
        else if (!throttleSeen)
            throttleSeen = true;
        if (Input.GetKey(FullThrottleKey) || Pressed(throttleButton))
            m_Throttle = 1f;
    }

    void UpdateStick()
    {
        int taps = stick != null ? stick.TapCount : 0;
        if (taps == 2 && !doubleTapWindow)
        {
            m_StickDoubleTap = true;
            StartCoroutine("StickDoubleTapRoutine");
        }
        if (m_StickToggleUnlocked && state != null)
        {
            if ((taps == 2 || Input.GetKeyDown(AlternateModeToggleKey)) && !state.alternateMode && !state.spinStarted)
            {
                state.alternateMode = true;
                if (stick != null)
                    stick.TapCount = 1;
            }
            else if (taps == 2 && state.alternateMode && !state.spinStarted)
            {
                state.alternateMode = false;
                if (stick != null)
                    stick.TapCount = 1;
            }
        }
        if (stick != null && stick.AxisMagnitudeSqr() > kStickRestSqr)
            m_StickAngle = stick.AxisAngleDegrees();
        else
        {
            bool wasAtRest = m_StickAngle == 0f;
            if (!wasAtRest)
                m_StickReleased = true;
            m_StickAngle = 0f;
            if (wasAtRest && m_StickReleased)
                m_StickReleased = false;
        }
    }

    // Back to rest for a restart or retry; the restart request itself stays.
    public void ClearInput()
    {
        m_Lean = 0f;
        m_Throttle = 0f;
        m_StickAngle = 0f;
        m_Pedal = false;
        m_ControlMode = false;
        m_BoostUpInput = false;
        m_BoostForwardInput = false;
        m_PedalDoubleTap = false;
        doubleTapWindow = false;
        m_PedalHeldLong = false;
        m_TiltBoostUp = false;
        m_TiltBoostForward = false;
        throttleSeen = false;
        StopCoroutine("TiltFlickRoutine");
        StopCoroutine("PedalHoldRoutine");
        StopCoroutine("StickDoubleTapRoutine");
        m_StickDoubleTap = false;
        if (stick != null)
            stick.TapCount = 0;
        StopCoroutine("DoubleTapWindowRoutine");
        ReadFeatureKeys();
    }

    // The stick direction from two input-manager axes, with a band between 0.8 and 0.9 that keeps
    // the last angle.
    public void StickAngleFromAxes()
    {
        Vector2 v = new Vector2(Input.GetAxis("Horizontal"), Input.GetAxis("Vertical"));
        float length = v.magnitude;
        if (length > 0.9f)
            m_StickAngle = -Mathf.Atan2(v.y, v.x) * kDegreesPerRadian;
        else if (length < 0.8f)
            m_StickAngle = 0f;
    }

    // Any touch that began this frame, the key held, or a press of the pedal, throttle or mode
    // button this frame.
    public bool AnyInputBegan(KeyCode key)
    {
        foreach (Touch t in Input.touches)
            if (t.phase == TouchPhase.Began)
                return true;
        return Input.GetKey(key) || JustPressed(pedalButton) || JustPressed(throttleButton) || JustPressed(modeButton);
    }

    // The engine's call as the game goes to the background.
    IEnumerator OnApplicationPause(bool paused)
    {
        if (paused)
            PauseForApplication();
        yield return null;
    }

    // The game going to the background (or about to, as the app shell tells): the ride pauses
    // with its pause menu unless it is over or paused already, and a recording stops.
    public void PauseForApplication()
    {
        SaveData save = SaveData.instance;
        bool stopped = state != null && state.stopped;
        if (!Finished && !stopped && save != null && !save.paused && levelFlow != null)
        {
            if (tutorialLevel)
                levelFlow.ShowPauseMenu();
            else
                levelFlow.ShowPauseMenuWithLevels();
            levelFlow.FreezeTime();
            SetPaused(true);
        }
        if (save != null && save.recordingActive)
        {
            Debug.Log("RideControls: the recording stops as the game pauses");
            SetRecorderEnabled(false);
            RestoreControlLayout();
            save.recordingActive = false;
            if (levelFlow != null)
                levelFlow.StopRecorderAfterDelay();
        }
    }

    IEnumerator PedalHoldRoutine()
    {
        pedalHoldTimerRunning = true;
        yield return new WaitForSeconds(0.6f);
        pedalHoldTimerRunning = false;
        m_PedalHeldLong = true;
    }

    IEnumerator DoubleTapWindowRoutine()
    {
        doubleTapWindow = true;
        yield return new WaitForSeconds(0.15f);
        doubleTapWindow = false;
    }

    IEnumerator PedalDoubleTapRoutine()
    {
        yield return new WaitForSeconds(0.4f);
        m_PedalDoubleTap = false;
    }

    IEnumerator StickDoubleTapRoutine()
    {
        doubleTapWindow = true;
        yield return new WaitForSeconds(0.4f);
        doubleTapWindow = false;
        m_StickDoubleTap = false;
    }

    IEnumerator PedalReleaseRoutine()
    {
        pedalReleaseTimerRunning = true;
        yield return new WaitForSeconds(0.19f);
        if (state != null)
            state.pedalling = false;
        m_Pedal = false;
        pedalReleaseTimerRunning = false;
    }

    IEnumerator TiltFlickRoutine(int kind)
    {
        if (kind == kFlickBackUp)
        {
            tiltUpLatched = true;
            m_TiltBoostUp = true;
            m_TiltBoostForward = false;
        }
        else
        {
            tiltForwardLatched = true;
            m_TiltBoostForward = true;
            m_TiltBoostUp = false;
        }
        yield return new WaitForSeconds(0.25f);
        tiltUpLatched = false;
        tiltForwardLatched = false;
        m_TiltBoostUp = false;
        m_TiltBoostForward = false;
    }

    IEnumerator BoostInputClearRoutine()
    {
        yield return new WaitForSeconds(0.1f);
        m_BoostUpInput = false;
        m_BoostForwardInput = false;
    }

    // Pause, menu and record-stop buttons.

    bool Stopped { get { return state != null && state.stopped; } }
    bool PanelOpen { get { return levelFlow != null && levelFlow.panelOpen; } }
    static bool Paused { get { return SaveData.instance != null && SaveData.instance.paused; } }

    static void SetPaused(bool paused)
    {
        if (SaveData.instance != null)
            LevelFlowController.SetGamePaused(paused);
    }

    void UpdatePauseButton()
    {
        if (!JustReleased(pauseButton) || Pressed(restartButton) || JustReleased(restartButton))
            return;
        if (Stopped || Finished || PanelOpen || Paused || levelFlow == null)
            return;
        levelFlow.ClearQueuedMessages();
        levelFlow.HideMessage();
        levelFlow.OpenPausePanel();
        levelFlow.FreezeTime();
        SetPaused(true);
    }

    void UpdateMenuButton()
    {
        if (JustReleased(menuButton) && !Stopped && !Finished)
            OpenPauseMenu();
    }

    void UpdateRecordStopButton()
    {
        if (!JustReleased(recordStopButton) || Finished || Stopped || Paused || PanelOpen || levelFlow == null)
            return;
        StartCoroutine("RestoreLayoutNextFrameRoutine");
        ResetControlsDisplay();
        StartCoroutine(levelFlow.RecordPanelRoutineFactory());
    }

    // The pause menu of the end panel, with the level menu in an ordinary level.
    void OpenPauseMenu()
    {
        if (PanelOpen || Paused || Finished || levelFlow == null)
            return;
        if (tutorialLevel)
        {
            levelFlow.ClearQueuedMessages();
            if (levelFlow.messageShowing)
                levelFlow.HideMessage();
            levelFlow.ShowPauseMenu();
        }
        else
            levelFlow.ShowPauseMenuWithLevels();
        levelFlow.FreezeTime();
        SetPaused(true);
    }

    // Menu actions.

    static void ResetRunProgress()
    {
        AchievementCenter.ResetRunProgress(AchievementCenter.instance);
    }

    // Through the level flow, which lets the level's sounds fade out first.
    void LoadLoadingScene()
    {
        LevelFlowController.LoadLoadingScene(levelFlow);
    }

    public void ResumeGame()
    {
        Time.timeScale = 1f;
        if (levelFlow != null)
        {
            if (tutorialLevel)
                levelFlow.HideEndPanel();
            else
                levelFlow.HideEndPanelAndLevelMenu();
        }
        SetPaused(false);
    }

    void QuitTo(string scene)
    {
        ResetRunProgress();
        StopAllCoroutines();
        if (levelFlow != null)
            levelFlow.ClearQueuedMessages();
        Time.timeScale = 1f;
        SaveData save = SaveData.instance;
        if (save != null)
            save.targetScene = scene ?? "";
        SetPaused(false);
        LoadLoadingScene();
    }

    public void QuitToMenu()
    {
        QuitTo(SaveData.instance != null ? SaveData.instance.returnScene : "");
    }

    public void QuitToScene()
    {
        QuitTo(SecondSceneName);
    }

    // The next level of the selected world. On a world's last level there is none: the run goes
    // back to the scene it came from, as the quit action does.
    public void PlayNextLevel()
    {
        SaveData save = SaveData.instance;
        if (save == null)
            return;
        ResetRunProgress();
        StopAllCoroutines();
        if (levelFlow != null)
            levelFlow.ClearQueuedMessages();
        string next = "";
        System.Collections.Generic.List<string> list = save.GetCurrentSlotValue();
        int i = list.IndexOf(save.currentLevelName);
        if (i >= 0 && i < list.Count - 1)
            next = list[i + 1];
        LevelRecord record = next != "" ? save.GetLevelRecord(next) : null;
        if (record == null)
        {
            Time.timeScale = 1f;
            save.targetScene = save.returnScene ?? "";
            SetPaused(false);
            LoadLoadingScene();
            return;
        }
        save.previousLevelName = save.currentLevelName;
        save.currentLevelName = next;
        save.advancedToNextLevel = true;
        save.targetScene = record.sceneName;
        save.SetCurrentLevel(next);
        LoadLoadingScene();
        Time.timeScale = 1f;
        SetPaused(false);
    }

    // The restart listener and, in a tutorial scene, the tutorial, which starts its steps again.
    void SendRestartMessage()
    {
        if (messageTarget != null)
            messageTarget.SendMessage(RestartMessage, SendMessageOptions.DontRequireReceiver);
        if (tutorialObject != null)
            tutorialObject.SendMessage(RestartMessage, SendMessageOptions.DontRequireReceiver);
    }

    void RestartLevelFlow()
    {
        if (levelFlow != null)
            levelFlow.RestartLevel();
    }

    public void RestartRun()
    {
        Time.timeScale = 1f;
        RestartLevelFlow();
        Time.timeScale = 1f;
        SetPaused(false);
        RequestRestart();
        ClearInput();
        RestartLevelFlow();
        SendRestartMessage();
    }

    public void RetryRun()
    {
        ResetRunProgress();
        Time.timeScale = 1f;
        SetPaused(false);
        RestartLevelFlow();
        SendRestartMessage();
        RequestRestart();
        ClearInput();
        RestartLevelFlow();
    }

    public void RestartFromMenu()
    {
        ResetRunProgress();
        Time.timeScale = 1f;
        RestartLevelFlow();
        SetPaused(false);
        RequestRestart();
        ClearInput();
        RestartLevelFlow();
    }

    public void LoadNextPart()
    {
        ResetRunProgress();
        Time.timeScale = 1f;
        SetPaused(false);
        SaveData save = SaveData.instance;
        if (save != null)
        {
            save.pauseBlocked = false;
            int k = System.Array.IndexOf(TutorialScenes, Application.loadedLevelName) + 1;
            if (k >= 1 && k <= 4)
                save.targetScene = TutorialScenes[k];
        }
        LoadLoadingScene();
    }

    // The second menu button of the next-part action.
    public void LoadNextPartFromEnd()
    {
        LoadNextPart();
    }

    public void DismissHint()
    {
        if (levelFlow != null)
            levelFlow.DismissHintPanel();
    }

    // The record button of the pause and end menus: refused on a device that cannot record,
    // without photo access or without the space; otherwise the run starts afresh (or resumes when
    // it had not begun) and the recorder comes on 0.3 s later.
    public void StartRecording()
    {
        if (levelFlow == null)
            return;
        if ((int)iPhone.generation == 8)
        {
            levelFlow.ShowMessageNow(LevelTexts.UnsupportedDevice);
            return;
        }
        int status = PhotoLibrary.AuthorizationStatus();
        if (status == PhotoLibrary.Denied || status == PhotoLibrary.Restricted)
        {
            levelFlow.ShowMessageNow(LevelTexts.NoPhotoAccess);
            return;
        }
        if (ScreenRecorderAPI.AvailableDiscSpace() < 450)
        {
            levelFlow.ShowMessageNow(LevelTexts.NoDiscSpace);
            return;
        }
        if (state != null && state.riding)
            RestartRun();
        else
            ResumeGame();
        levelFlow.CancelRecorderStop();
        ShowRecordingLayout();
        StartCoroutine("RecorderStartRoutine");
    }

    // Control display.

    VCButtonBase[] AllButtons()
    {
        return new[] { pedalButton, throttleButton, restartButton, modeButton, menuButton, recordStopButton, pauseButton };
    }

    static void Release(VCButtonBase button)
    {
        if (button != null)
            button.ForceRelease();
    }

    static void SetColliderOf(Collider collider, bool on)
    {
        if (collider != null)
            collider.enabled = on;
    }

    static void SetControlsFlag(bool on)
    {
        if (SaveData.instance != null)
            SaveData.instance.controlsFlag = on;
    }

    public void DisableControls()
    {
        FindControls();
        SetControlsFlag(false);
        foreach (VCButtonBase button in AllButtons())
            Release(button);
        SetColliderOf(hudColliders[4], false);
        SetColliderOf(hudColliders[5], false);
        SetColliderOf(hudColliders[3], false);
        StopCoroutine("CollidersOnRoutine");
        StopCoroutine("PauseAtEndOfFrameRoutine");
        StartCoroutine("CollidersOffRoutine");
        foreach (TweenBase tween in new[] { controlGroupATween, controlGroupBTween })
            if (tween != null)
            {
                tween.enabled = false;
                tween.PlayReverse();
            }
    }

    public void ResetControlsDisplay()
    {
        FindControls();
        SetControlsFlag(false);
        foreach (VCButtonBase button in AllButtons())
            Release(button);
        StartCoroutine("CollidersOffRoutine");
        UIWidget groupA = controlGroupA != null ? controlGroupA.GetComponent<UIWidget>() : null;
        if (groupA != null && groupA.GetAlpha() != 0f)
            foreach (TweenBase tween in new[] { controlGroupBTween, controlGroupATween })
                if (tween != null)
                {
                    tween.PlayForward();
                    tween.ResetToStart();
                }
    }

    public void HideControls()
    {
        FindControls();
        StartCoroutine("CollidersOffRoutine");
        foreach (TweenBase tween in new[] { controlGroupATween, controlGroupBTween })
            if (tween != null)
                tween.PlayReverse();
    }

    public void EnableControls()
    {
        FindControls();
        if (hudWidgets[0] != null)
            hudWidgets[0].SetAlpha(1f);
        SetControlsFlag(true);
        Release(pauseButton);
        Release(restartButton);
        Release(menuButton);
        foreach (TweenBase tween in new[] { controlGroupATween, controlGroupBTween })
            if (tween != null)
                tween.PlayForward();
        StartCoroutine("CollidersOnRoutine");
    }

    public IEnumerator EnableControlsAfter(float seconds)
    {
        SetControlsFlag(true);
        yield return new WaitForSeconds(seconds);
        EnableControls();
    }

    static void SetBehaviour(Behaviour behaviour, bool on)
    {
        if (behaviour != null)
            behaviour.enabled = on;
    }

    public void DisableButtonA() { SetBehaviour(throttleButton, false); }
    public void DisableButtonB() { SetBehaviour(modeButton, false); }
    public void DisableButtonC() { SetBehaviour(stick, false); }

    static void SetObjectActive(Component component, bool on)
    {
        if (component != null)
            component.gameObject.SetActive(on);
    }

    void SetRecordingLayout(bool recording)
    {
        SetObjectActive(restartButton, !recording);
        SetObjectActive(menuButton, !recording);
        SetObjectActive(pauseButton, !recording);
        SetObjectActive(hudWidgets[0], !recording);
        SetObjectActive(hudWidgets[1], !recording);
        SetObjectActive(hudWidgets[2], !recording);
        if (recording)
            SetBehaviour(recordStopButton, true);
        SetObjectActive(recordStopButton, recording);
        SetObjectActive(hudWidgets[3], recording);
    }

    public void RestoreControlLayout() { SetRecordingLayout(false); }
    public void ShowRecordingLayout() { SetRecordingLayout(true); }

    // The small operations no scene calls yet.
    public void DisableRecorder() { SetRecorderEnabled(false); }
    public void ReleasePedalButton() { Release(pedalButton); }
    public void EnableControl3Collider() { SetColliderOf(hudColliders[2], true); }
    public void DisableControl3Collider() { SetColliderOf(hudColliders[2], false); }

    static void SetRecorderEnabled(bool on)
    {
        ScreenRecorder recorder = ScreenRecorder.Instance;
        if (recorder != null)
            recorder.enabled = on;
    }

    IEnumerator RecorderStartRoutine()
    {
        yield return new WaitForSeconds(0.3f);
        SetRecorderEnabled(true);
        if (SaveData.instance != null)
            SaveData.instance.recordingActive = true;
    }

    IEnumerator CollidersOffRoutine()
    {
        yield return null;
        foreach (Collider collider in hudColliders)
            SetColliderOf(collider, false);
    }

    IEnumerator CollidersOnRoutine()
    {
        yield return new WaitForSeconds(0.1f);
        foreach (Collider collider in hudColliders)
            SetColliderOf(collider, true);
    }

    IEnumerator RestoreLayoutNextFrameRoutine()
    {
        yield return null;
        RestoreControlLayout();
    }

    IEnumerator PauseAtEndOfFrameRoutine()
    {
        yield return new WaitForEndOfFrame();
        OpenPauseMenu();
    }

    public bool pedalHeldLong { get { return m_PedalHeldLong; } set { m_PedalHeldLong = value; } }
    public bool tiltBoostUp { get { return m_TiltBoostUp; } set { m_TiltBoostUp = value; } }
    public bool tiltBoostForward { get { return m_TiltBoostForward; } set { m_TiltBoostForward = value; } }
    public bool boostUpInput { get { return m_BoostUpInput; } set { m_BoostUpInput = value; } }
    public bool boostForwardInput { get { return m_BoostForwardInput; } set { m_BoostForwardInput = value; } }
    public float stickAngle { get { return m_StickAngle; } set { m_StickAngle = value; } }
    public float lean { get { return m_Lean; } set { m_Lean = value; } }
    public float throttle { get { return m_Throttle; } set { m_Throttle = value; } }
    public bool pedal { get { return m_Pedal; } set { m_Pedal = value; } }
    public bool pedalDoubleTap { get { return m_PedalDoubleTap; } set { m_PedalDoubleTap = value; } }
    public bool stickDoubleTap { get { return m_StickDoubleTap; } set { m_StickDoubleTap = value; } }
    public bool restartRequested
    {
        get { return m_RestartRequested; }
        set
        {
            if (value)
                RequestRestart();
            else
                m_RestartRequested = false;
        }
    }
    public bool controlMode { get { return m_ControlMode; } set { m_ControlMode = value; } }
    public bool stickReleased { get { return m_StickReleased; } set { m_StickReleased = value; } }
    public bool stickToggleUnlocked { get { return m_StickToggleUnlocked; } set { m_StickToggleUnlocked = value; } }
    // The input windows the rider's physics may read: a tap's window for a second tap, the
    // release's grace, the hold before it latches (pedalHeldLong).
    public bool tapWindowOpen { get { return doubleTapWindow; } }
    public bool releaseGrace { get { return pedalReleaseTimerRunning; } }
    public bool holdActive { get { return pedalHoldTimerRunning; } }
}
