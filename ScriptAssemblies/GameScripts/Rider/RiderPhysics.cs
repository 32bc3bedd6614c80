using System.Collections;
using OrbelEngine;

// The rider's physics controller: once per physics step it turns the control values and the rider
// state's flags into forces and torques on the bike's rigid body; once per frame it checks the
// crash conditions, watches for a stalled bike, re-arms the boost and the air push, brakes after
// the finish and handles a restart request. It owns the crash and the reset to the level's start.
public class RiderPhysics : MonoBehaviour
{
    // The crash message body parts send upwards (CrashContactRelay), and its receiver.
    public const string CrashMessage = "Crash";
    public const string BailOutKey = "b";
    public const string BackBoostKey = "q";
    public const string ForwardBoostKey = "e";
    public const string CrashAchievement = "ride.crashes";
    public const int CrashAchievementCount = 666;
    public const string StallText = "Stalled!";
    public const string ImpactText = LevelTexts.ImpactText;
    public const string BackBoostText = LevelTexts.BackBoostText;
    public const string ForwardBoostText = LevelTexts.ForwardBoostText;
    const float kStallSpeedSqr = 25f;
    const float kImpactDrop = -700f;

    // Found at start; none is stored with the scene.
    [System.NonSerialized] public GameObject frontWheel;
    [System.NonSerialized] public GameObject rearWheel;
    [System.NonSerialized] public GameObject riderFigure;
    [System.NonSerialized] public GameObject bodyObject;
    [System.NonSerialized] public GameObject bodyParent;
    [System.NonSerialized] public FollowCamera followCamera;
    [System.NonSerialized] public RideControls controls;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public RiderRig rig;
    [System.NonSerialized] public RiderAnimation riderAnimation;
    [System.NonSerialized] public RunScoreKeeper scoreKeeper;
    [System.NonSerialized] public LevelFlowController levelFlow;
    [System.NonSerialized] public TrickAnimator trickAnimator;
    [System.NonSerialized] public RideSound rideSound;
    [System.NonSerialized] public ProgressData progress;
    [System.NonSerialized] public TrailQualityGate trailGate;
    [System.NonSerialized] public bool assistMode;
    [System.NonSerialized] public float upBoostGain;
    [System.NonSerialized] public float forwardBoostGain;
    [System.NonSerialized] public float backBoostGain;
    [System.NonSerialized] public float downBoostGain;
    [System.NonSerialized] public bool stallTimerRunning;
    [System.NonSerialized] public float maxSpinRate;
    [System.NonSerialized] public float launchStartTime;
    [System.NonSerialized] public float launchElapsed;
    [System.NonSerialized] public bool airPushArmed;
    [System.NonSerialized] public bool wasGrounded;
    [System.NonSerialized] public float airLean;
    [System.NonSerialized] public bool armingDelayRunning;
    [System.NonSerialized] public bool finishBrakeStarted;
    [System.NonSerialized] public Vector3 startEuler;
    [System.NonSerialized] public Vector3 startPosition;
    Rigidbody m_Body;
    // Set when Start found everything; a scene that lacks a named object logs Start's exception
    // and leaves the rider standing.
    bool m_Ready;

    public RiderPhysics()
    {
        upBoostGain = 1.0f;
        forwardBoostGain = 1.0f;
        backBoostGain = 1.0f;
        downBoostGain = 1.0f;
        maxSpinRate = 1.8f;
    }

    void Start()
    {
        controls = GetComponent<RideControls>();
        state = GetComponent<RiderState>();
        rig = GetComponent<RiderRig>();
        riderAnimation = GetComponent<RiderAnimation>();
        scoreKeeper = GetComponent<RunScoreKeeper>();
        levelFlow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
        trickAnimator = GetComponent<TrickAnimator>();
        rideSound = GetComponent<RideSound>();
        progress = GetComponent<ProgressData>();
        trailGate = GetComponent<TrailQualityGate>();
        m_Body = GetComponent<Rigidbody>();
        frontWheel = GameObject.Find(LevelObjectNames.FrontWheel);
        rearWheel = GameObject.Find(LevelObjectNames.RearWheel);
        riderFigure = GameObject.Find(RiderState.RiderFigureName);
        bodyObject = GameObject.Find(RiderState.BodyObjectName);
        bodyParent = GameObject.Find(LevelObjectNames.BodyParent);
        followCamera = GameObject.Find(LevelObjectNames.MainCamera).GetComponent<FollowCamera>();
        startEuler = transform.eulerAngles;
        startPosition = transform.position;
        Animation figureAnimation = riderFigure.GetComponent<Animation>();
        figureAnimation.Play(LevelObjectNames.IdleClip);
        figureAnimation[LevelObjectNames.IdleClip].speed = 0.8f;
        if (PlayerPrefs.GetInt(GameKeys.RiderAssistKey) == 1)
        {
            assistMode = true;
            forwardBoostGain = 3.5f;
            upBoostGain = 4.0f;
            downBoostGain = 1.3f;
            backBoostGain = 1.3f;
        }
        m_Ready = true;
    }

    void Update()
    {
        if (!m_Ready)
            return;
        UpdateRide();
        CheckRunHazards();
        CheckBailOut();
        RunTrace.RiderAt(transform.position.x);
    }

    void FixedUpdate()
    {
        if (m_Ready)
            StepPhysics();
    }

    bool FrontAirborne { get { return state.frontWheelAirborne; } }
    bool RearAirborne { get { return state.rearWheelAirborne; } }
    bool BothAirborne { get { return state.frontWheelAirborne && state.rearWheelAirborne; } }
    bool AnyGrounded { get { return !state.frontWheelAirborne || !state.rearWheelAirborne; } }
    bool PointOn9 { get { return !state.frontPointClear || !state.rearPointClear; } }
    static bool Paused { get { return SaveData.instance != null && SaveData.instance.paused; } }
    static bool Recording { get { return SaveData.instance != null && SaveData.instance.recordingActive; } }

    // ---- every frame

    void UpdateRide()
    {
        if (controls.restartRequested && state.riding)
        {
            ResetRider();
            progress.ResetRunGoals();
        }
        if (!FrontAirborne && !RearAirborne && state.boostUsed)
            state.boostUsed = false;
        UpdateAirPushArming();
        if (!airPushArmed && BothAirborne && controls.pedalHeldLong && !armingDelayRunning)
            StartCoroutine("AirPushArmingRoutine");
        if (state.finished && !FrontAirborne && !RearAirborne && !finishBrakeStarted && !state.stopped)
            StartCoroutine("FinishBrakeRoutine", riderAnimation.FinishClipLength() * 0.5f);
    }

    void UpdateAirPushArming()
    {
        if (BothAirborne && !controls.pedal && !airPushArmed)
            airPushArmed = true;
        else if (airPushArmed && AnyGrounded)
            airPushArmed = false;
    }

    void CheckRunHazards()
    {
        CheckCrashConditions();
        float speedSqr = state.velocity.sqrMagnitude;
        if (!FrontAirborne && !RearAirborne && !state.finished && !Paused && !state.stopped && state.riding && !stallTimerRunning &&
            speedSqr < kStallSpeedSqr)
        {
            StartCoroutine("StallRoutine");
            stallTimerRunning = true;
        }
        else if (!state.finished && !Paused && !state.stopped && stallTimerRunning && speedSqr >= kStallSpeedSqr)
        {
            StopCoroutine("StallRoutine");
            stallTimerRunning = false;
        }
        else if (state.finished && stallTimerRunning)
        {
            // The watch never starts once the level is finished; one started before the finish
            // would crash the finished rider later.
            StopCoroutine("StallRoutine");
            stallTimerRunning = false;
        }
    }

    void CheckBailOut()
    {
        if (!state.stopped && state.riding && !state.launchAnimating &&
            ((controls.pedalDoubleTap && controls.stickDoubleTap) || Input.GetKeyDown(BailOutKey)))
            Crash();
    }

    void CheckCrashConditions()
    {
        if (!state.riding)
            return;
        if (!CrashIfNeeded())
            return;
        // The end of the run: once per run, as both paths set the level flow's panelOpen at once.
        if (state.stopped && !levelFlow.panelOpen)
        {
            if (Recording)
                StartCoroutine(levelFlow.RecordPanelAfterRun("", ""));
            else
                levelFlow.ShowEndPanelFailed();
        }
    }

    // The crash checks in their order; false when a check ends the list before the end-of-run step.
    bool CrashIfNeeded()
    {
        if (state.stopped && !state.crashed)
        {
            Crash();
            return true;
        }
        if (state.launchAnimating)
            return false;
        if (assistMode && state.overLayer18)
            return false;
        if (state.stopped)
            return true;
        if ((state.figureTurned || state.trickPlaying) && AnyGrounded)
        {
            Crash();
            return true;
        }
        if (!assistMode && (state.figureTurned || state.trickPlaying) && PointOn9)
        {
            Crash();
            return true;
        }
        if (!assistMode && state.velocity.sqrMagnitude - state.previousVelocity.sqrMagnitude < kImpactDrop)
        {
            Crash(ImpactText, 0.1f);
        }
        return true;
    }

    // ---- every physics step

    void StepPhysics()
    {
        if (!state.riding && controls.pedal && !riderAnimation.trickPosePlaying)
            StartRide();
        if (!state.stopped)
            UpdateSteering();
        bool boostInput = controls.boostForwardInput || controls.boostUpInput || Input.GetKey(BackBoostKey) ||
                          Input.GetKey(ForwardBoostKey) || controls.tiltBoostUp || controls.tiltBoostForward;
        if (wasGrounded && boostInput)
            ApplyTakeoffBoost();
        if (BothAirborne && wasGrounded)
            wasGrounded = false;
        else if (AnyGrounded && !wasGrounded)
            wasGrounded = true;
        if ((AnyGrounded && controls.pedal && !state.overLayer18) || state.launchAnimating ||
            (controls.pedal && BothAirborne && (airPushArmed || !controls.pedalHeldLong)))
            ApplyDrive();
        else if (state.pedalling)
            state.pedalling = false;
        if (PointOn9 && controls.pedal)
            ApplyLayer9Traction();
    }

    void StartRide()
    {
        CountRun();
        state.riding = true;
        riderAnimation.PlayLaunch();
        StartCoroutine("LaunchRoutine", 0.4f);
        RunTrace.Launch(transform.position.x);
    }

    void Launch()
    {
        m_Body.isKinematic = false;
        m_Body.AddForce(Vector3.right * 180f / (Time.fixedDeltaTime * 50f), ForceMode.Acceleration);
        launchElapsed = 0f;
        launchStartTime = Time.time;
        InvokeRepeating("LaunchPush", 0f, 0.01f);
    }

    void LaunchPush()
    {
        if (launchElapsed < 0.3f)
        {
            m_Body.AddForce(Vector3.right * 5f / (Time.fixedDeltaTime * 60f), ForceMode.Acceleration);
            launchElapsed = Time.time - launchStartTime;
        }
        else
            CancelInvoke("LaunchPush");
    }

    void UpdateSteering()
    {
        float t = controls.lean;
        float dt = Time.deltaTime;
        bool grounded = !FrontAirborne && !RearAirborne;
        if (t < -0.25f && grounded)
            airLean -= 0.62f * dt;
        else if (t > 0.2f && grounded)
            airLean += 0.85f * dt;
        else if (t < -0.3f && BothAirborne)
            airLean -= 0.52f * dt;
        else if (t > 0.27f && BothAirborne)
            airLean += 0.75f * dt;
        else
            airLean /= 1.12f;
        airLean = Mathf.Clamp(airLean, -1.4f, 1.4f);

        float x = t > 0f ? t + 0.05f : t < 0f ? t - 0.05f : 0f;
        float w = m_Body.angularVelocity.z;
        bool balance = (!FrontAirborne && RearAirborne) || (FrontAirborne && !RearAirborne && !PointOn9);
        if (balance)
        {
            // Torque against the spin is always allowed; with it only below the spin limit.
            if ((w > 0f && x > 0f) || (w < 0f && x < 0f) || (w > 0f && w < maxSpinRate) || (w < 0f && w > -maxSpinRate))
                m_Body.AddTorque(Vector3.forward * (-x * 80f));
        }
        else if (PointOn9 && !state.frontPlatformConfirmed && !state.rearPlatformConfirmed)
            m_Body.AddTorque(Vector3.forward * (-x * 55f));
        else if (BothAirborne && !PointOn9)
            m_Body.AddTorque(Vector3.forward * (-(x + airLean) * 55f));
    }

    void ApplyDrive()
    {
        state.pedalling = true;
        if (PointOn9)
            return;
        Vector3 rear = rearWheel.transform.position;
        Vector3 front = frontWheel.transform.position;
        float vy = m_Body.velocity.y;
        if (!FrontAirborne && !RearAirborne)
        {
            m_Body.AddForceAtPosition(rearWheel.transform.forward * 7.5f, rear);
            m_Body.AddForceAtPosition(frontWheel.transform.forward * 7.5f, front);
            if (vy < 3f)
            {
                m_Body.AddForceAtPosition(Vector3.up * -7f, rear);
                m_Body.AddForceAtPosition(Vector3.up * -7f, front);
            }
            else
            {
                m_Body.AddForceAtPosition(Vector3.up * 0.5f, rear);
                m_Body.AddForceAtPosition(Vector3.up * 0.5f, front);
            }
        }
        else if (FrontAirborne && !RearAirborne)
        {
            m_Body.AddForceAtPosition(Vector3.right * 10f, rear);
            if (vy >= 0f)
                m_Body.AddForceAtPosition(rearWheel.transform.up * 3f, rear);
            if (state.wheelieHeld && !state.overLayer18)
                m_Body.AddForceAtPosition(Vector3.right * 3f, rear);
        }
        else if (RearAirborne && !FrontAirborne)
        {
            m_Body.AddForceAtPosition(Vector3.right * 10f, front);
            m_Body.AddForceAtPosition(frontWheel.transform.up * -3f, front);
            if (state.stoppieHeld && !state.overLayer18)
                m_Body.AddForceAtPosition(Vector3.right * 3f, rear);
        }
        else if (vy > -28f)
            m_Body.AddForce(Vector3.down * 28.5f);
    }

    void ApplyLayer9Traction()
    {
        m_Body.AddForce(transform.right * 2f);
        m_Body.AddForce(Vector3.up * -2f);
    }

    void ApplyTakeoffBoost()
    {
        if (!BothAirborne || PointOn9)
            return;
        Vector3 s = state.velocity;
        if ((controls.boostUpInput || Input.GetKey(BackBoostKey) || controls.tiltBoostUp) && state.movingUp && !state.boostUsed)
        {
            if (m_Body.velocity.x > 5f)
            {
                m_Body.AddForce(Vector3.right * (-s.x * 11f * backBoostGain));
                m_Body.AddForce(Vector3.up * (s.y * 9f * upBoostGain));
            }
            else
            {
                m_Body.AddForce(Vector3.right * (-s.x * 4f * backBoostGain));
                m_Body.AddForce(Vector3.up * (s.y * 8f * upBoostGain));
            }
            airLean = 0f;
            state.boostUsed = true;
            levelFlow.ShowTrickMessage(BackBoostText);
        }
        else if ((controls.boostForwardInput || Input.GetKey(ForwardBoostKey) || controls.tiltBoostForward) && !state.boostUsed)
        {
            m_Body.AddForce(transform.right * (s.x * 13f * forwardBoostGain));
            m_Body.AddForce(Vector3.right * (s.x * 4f * forwardBoostGain));
            m_Body.AddForce(Vector3.up * (-s.y * 15f * downBoostGain));
            state.boostUsed = true;
            levelFlow.ShowTrickMessage(ForwardBoostText);
            airLean = 0f;
        }
    }

    void FinishBrakePush()
    {
        if (m_Body.velocity.x > 17f)
            m_Body.AddForce(Vector3.right * -100f);
    }

    // ---- crash and reset

    public void Crash()
    {
        Crash(null, 0f);
    }

    // A crash with a banner of its own (the stall's, the hard impact's) shows that banner in place
    // of a crash text picked at random: one banner per crash.
    void Crash(string banner, float delay)
    {
        // A stall watch still running would crash the stopped rider a second time.
        if (stallTimerRunning)
        {
            StopCoroutine("StallRoutine");
            stallTimerRunning = false;
        }
        CountCrash();
        rig.ReleaseRagdoll(1);
        state.crashed = true;
        trickAnimator.enabled = false;
        riderAnimation.enabled = false;
        state.enabled = false;
        state.StopRider();
        rig.TumbleBody();
        controls.DisableControls();
        if (!state.finished)
        {
            levelFlow.ClearQueuedMessages();
            if (banner == null)
                levelFlow.OnRiderCrashed();
        }
        if (banner != null)
        {
            levelFlow.HideMessage();
            levelFlow.ShowMessage(banner, delay);
        }
        RunTrace.Crash(transform.position.x);
    }

    // The crash count toward its achievement; a crash also restarts the count of distinct levels
    // finished toward the all-levels achievement, until that is earned.
    void CountCrash()
    {
        int n = PlayerPrefs.GetInt(GameKeys.CrashCountKey) + 1;
        PlayerPrefs.SetInt(GameKeys.CrashCountKey, n);
        if (n <= CrashAchievementCount)
            GameCenterBinding.ReportAchievement(CrashAchievement, CrashPercent(n));
        if (PlayerPrefs.GetInt(GameKeys.AllLevelsDoneKey) != 1 && SaveData.instance != null && SaveData.instance.levelsByName != null)
        {
            foreach (string level in SaveData.instance.levelsByName.Keys)
                PlayerPrefs.SetInt(GameKeys.CountedKey(level), 0);
            PlayerPrefs.SetInt(GameKeys.DistinctCompletionsKey, 0);
        }
    }

    // Every run a level starts counts toward its stored number of runs (the level cards' "Runs"),
    // a restart's as the first; a tutorial scene's runs count toward no level.
    void CountRun()
    {
        if (LevelAchievements.IsTutorialScene())
            return;
        string key = GameKeys.RunCountKey(ProgressData.CurrentLevelName());
        PlayerPrefs.SetInt(key, PlayerPrefs.GetInt(key) + 1);
    }

    // The whole part of n / 666 × 100, in double precision (an integer division would give 0 below
    // the last crash).
    public static float CrashPercent(int n)
    {
        return (float)System.Math.Truncate((double)n / CrashAchievementCount * 100.0);
    }

    public void ResetRider()
    {
        trailGate.ResetTrails();
        stallTimerRunning = false;
        StopCoroutine("StallRoutine");
        wasGrounded = false;
        airPushArmed = true;
        airLean = 0f;
        trickAnimator.enabled = true;
        riderAnimation.enabled = true;
        state.enabled = true;
        state.riding = false;
        m_Body.rotation = Quaternion.identity;
        transform.rotation = Quaternion.identity;
        riderFigure.transform.rotation = Quaternion.identity;
        transform.position = state.startPosition;
        rig.RestoreRig();
        bodyObject.transform.parent = bodyParent.transform;
        bodyObject.transform.rotation = Quaternion.identity;
        bodyObject.transform.position = state.bodyStartPosition;
        transform.position = startPosition;
        transform.eulerAngles = startEuler;
        state.ResetState();
        scoreKeeper.ResetRun();
        trickAnimator.ResetTricks();
        rideSound.finishPlayed = false;
        rideSound.crashPlayed = false;
        m_Body.isKinematic = false;
        m_Body.angularVelocity = Vector3.zero;
        m_Body.velocity = Vector3.zero;
        StartCoroutine("FreezeRoutine");
        state.followRiderYaw = false;
        followCamera.SnapToTarget();
        riderAnimation.ResetAnimation();
        CancelInvoke("LaunchPush");
        StopCoroutine("LaunchRoutine");
        CancelInvoke("FinishBrakePush");
        StopCoroutine("FinishBrakeRoutine");
        finishBrakeStarted = false;
        RunTrace.Restart(transform.position.x);
    }

    // ---- timing routines (game time)

    IEnumerator AirPushArmingRoutine()
    {
        armingDelayRunning = true;
        yield return new WaitForSeconds(0.4f);
        armingDelayRunning = false;
        airPushArmed = true;
    }

    IEnumerator StallRoutine()
    {
        yield return new WaitForSeconds(2.5f);
        // Cleared first: the crash stops a stall watch that is still running.
        stallTimerRunning = false;
        Crash(StallText, 0f);
    }

    IEnumerator LaunchRoutine(float delay)
    {
        yield return new WaitForSeconds(0.9f * delay);
        Launch();
    }

    IEnumerator FreezeRoutine()
    {
        yield return null;
        m_Body.isKinematic = true;
    }

    IEnumerator FinishBrakeRoutine(float duration)
    {
        finishBrakeStarted = true;
        InvokeRepeating("FinishBrakePush", 0f, 0.1f);
        yield return new WaitForSeconds(duration);
        CancelInvoke("FinishBrakePush");
    }
}
