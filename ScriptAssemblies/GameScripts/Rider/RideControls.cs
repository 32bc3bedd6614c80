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
    bool m_ControlMode;
    bool m_StickReleased;
    bool m_StickToggleUnlocked;

    void Start()
    {
        pedalButton = FindControl<VCButtonBase>(PedalButtonName);
        throttleButton = FindControl<VCButtonBase>(ThrottleButtonName);
        restartButton = FindControl<VCButtonBase>(RestartButtonName);
        modeButton = FindControl<VCButtonBase>(ModeButtonName);
        stick = FindControl<VCAnalogJoystickBase>(StickName);
        tutorialLevel = System.Array.IndexOf(TutorialScenes, Application.loadedLevelName) >= 0;
        state = GetComponent<RiderState>();
        levelFlow = FindControl<LevelFlowController>(LevelFlowName);
        messageTarget = GameObject.Find(MessageTargetName);
        if (SaveData.instance != null)
            SaveData.instance.controlsFlag = true;
        ReadFeatureKeys();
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
        UpdateModeButton();
        UpdateRestart();
        UpdatePedal();
        UpdateLean();
        UpdateThrottle();
        UpdateStick();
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
            m_RestartRequested = true;
            ClearInput();
            if (levelFlow != null)
                levelFlow.RestartLevel();
            if (messageTarget != null)
                messageTarget.SendMessage(RestartMessage, SendMessageOptions.DontRequireReceiver);
        }
        else if (m_RestartRequested && !inputHeld && !Pressed(restartButton))
            m_RestartRequested = false;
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
        if (m_Lean > kFlickForward && !tiltForwardLatched)
            Flick(kFlickForwardKind, false);
        else if (m_Lean > kFlickForward && tiltUpLatched)
            Flick(kFlickForwardKind, true);
        else if (m_Lean < kFlickBack && !tiltUpLatched)
            Flick(kFlickBackUp, false);
        else if (m_Lean < kFlickBack && tiltForwardLatched)
            Flick(kFlickBackUp, true);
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
    // Hides and switches off the on-screen controls (the crash calls it).
    public void DisableControls() {}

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

    // Going to the background opens the pause menu unless the run is over or already paused, and
    // stops a recording.
    IEnumerator OnApplicationPause(bool paused)
    {
        SaveData save = SaveData.instance;
        if (paused)
        {
            bool stopped = state != null && state.stopped;
            if (!Finished && !stopped && save != null && !save.paused && levelFlow != null)
            {
                if (tutorialLevel)
                    levelFlow.ShowPauseMenu();
                else
                    levelFlow.ShowPauseMenuWithLevels();
                levelFlow.FreezeTime();
                save.paused = true;
            }
            if (save != null && save.recordingActive)
            {
                Debug.Log("RideControls: the recording stops as the game pauses");
                save.recordingActive = false;
                if (levelFlow != null)
                    levelFlow.StopRecorderAfterDelay();
            }
        }
        yield return null;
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
    public bool restartRequested { get { return m_RestartRequested; } set { m_RestartRequested = value; } }
    public bool controlMode { get { return m_ControlMode; } set { m_ControlMode = value; } }
    public bool stickReleased { get { return m_StickReleased; } set { m_StickReleased = value; } }
    public bool stickToggleUnlocked { get { return m_StickToggleUnlocked; } set { m_StickToggleUnlocked = value; } }
}
