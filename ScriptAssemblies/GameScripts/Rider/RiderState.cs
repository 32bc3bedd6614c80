using System.Collections;
using OrbelEngine;

// The rider state's sensing: rays from the wheel probes and the sensor points, the body's speed
// and velocity, flips, wheelies and stoppies, platform contacts and airborne phases, and the
// collision of the bike's two sensor layers with the platform layer.
public partial class RiderState : MonoBehaviour
{
    public const string BodyObjectName = "BikeBody";
    public const string RiderFigureName = "RiderFigure";
    public const string FrontWheelProbeName = "FrontWheelProbe";
    public const string RearWheelProbeName = "RearWheelProbe";
    public const string FrontPointProbeName = "FrontPointProbe";
    public const string RearPointProbeName = "RearPointProbe";
    public const string EffectObjectName = "CrashEffect";

    const int kPlatformLayer = 9;
    const int kGroundLayer = 13;
    const int kSlowGroundLayer = 18;
    const int kRearSensorLayer = 16;
    const int kFrontSensorLayer = 19;
    const int kPlatformMask = 1 << kPlatformLayer;
    const float kRayZ = -0.5f;

    public GameObject bodyObject;
    public GameObject riderFigure;
    public GameObject frontWheelProbe;
    public GameObject rearWheelProbe;
    public GameObject frontPointProbe;
    public GameObject rearPointProbe;
    public EffectFollower effectFollower;
    public TrickAnimator trickAnimator;

    bool airborneTimerRunning;
    bool frontOver18, rearOver18;
    bool rearContactTimer, frontContactTimer, bothContactTimer;
    bool exitWindowRunning;
    bool wheelieTimer, stoppieTimer;
    bool airTimeTimer;
    bool longAirborne;
    internal bool flipPositive, flipNegative;
    bool frontPairPending, rearPairPending;
    bool frontPairOpen, rearPairOpen;
    bool pairConfirmed;
    internal bool frontWheelOn9, rearWheelOn9;
    bool layer16PairEnabled, layer19PairEnabled;
    int sensorMask;
    bool layer9RidingEnabled;
    Rigidbody m_Body;

    void Start()
    {
        layer9RidingEnabled = SaveData.instance != null && SaveData.instance.riderOption;
        GameObject effect = GameObject.Find(EffectObjectName);
        effectFollower = effect != null ? effect.GetComponent<EffectFollower>() : null;
        frontWheelProbe = GameObject.Find(FrontWheelProbeName);
        rearWheelProbe = GameObject.Find(RearWheelProbeName);
        frontPointProbe = GameObject.Find(FrontPointProbeName);
        rearPointProbe = GameObject.Find(RearPointProbeName);
        bodyObject = GameObject.Find(BodyObjectName);
        riderFigure = GameObject.Find(RiderFigureName);
        m_StartPosition = transform.position;
        if (bodyObject != null)
            m_BodyStartPosition = bodyObject.transform.position;
        trickAnimator = GetComponent<TrickAnimator>();
        m_Body = GetComponent<Rigidbody>();
        sensorMask = (1 << kPlatformLayer) | (1 << kGroundLayer) | (1 << kSlowGroundLayer);
        if (PlayerPrefs.GetInt(GameKeys.PlatformRidingKey) == 1)
            layer9RidingEnabled = true;
    }

    void Update()
    {
        Refresh();
    }

    public void Refresh()
    {
        if (m_Stopped)
            return;
        SenseWheels();
        CheckFullyAirborne();
        SensePoints();
        Vector3 bodyVelocity = m_Body != null ? m_Body.velocity : Vector3.zero;
        TrackVerticalDirection(bodyVelocity.y);
        m_Speed = bodyVelocity.magnitude;
        m_PreviousVelocity = m_Velocity;
        m_Velocity = bodyVelocity;
        UpdateBalance();
        TrackFlips();
        if (layer9RidingEnabled)
        {
            UpdateFrontPair();
            UpdateRearPair();
        }
        UpdateContactTimers();
        UpdateAirTime();
        if (m_FollowRiderYaw && riderFigure != null)
            m_FigureYaw = riderFigure.transform.localEulerAngles.y;
    }

    // ---- wheels

    struct WheelRays
    {
        public Vector3 low, high;
        public Vector3 down, diagonal, sideways;
    }

    WheelRays RaysOf(GameObject probe, bool front)
    {
        Vector3 p = probe != null ? probe.transform.position : transform.position;
        Vector3 up = transform.up;
        Vector3 right = front ? transform.right : -transform.right;
        WheelRays rays;
        rays.low = new Vector3(p.x, p.y, kRayZ);
        rays.high = new Vector3(p.x, p.y + 0.5f, kRayZ);
        rays.down = -up;
        rays.diagonal = -up + right;
        rays.sideways = right;
        return rays;
    }

    void SenseWheels()
    {
        SenseWheel(RaysOf(rearWheelProbe, false), false, ref m_RearWheelAirborne, ref rearWheelOn9, ref rearOver18);
        SenseWheel(RaysOf(frontWheelProbe, true), true, ref m_FrontWheelAirborne, ref frontWheelOn9, ref frontOver18);
        if (rearOver18 || frontOver18)
            m_OverLayer18 = true;
        else
            m_OverLayer18 = false;
        if (rearOver18 && frontOver18)
            m_BothOverLayer18 = true;
        if (m_FrontWheelAirborne && m_RearWheelAirborne)
            m_BothOverLayer18 = false;
    }

    void SenseWheel(WheelRays rays, bool front, ref bool airborne, ref bool on9, ref bool over18)
    {
        Vector3[] directions = { rays.down, rays.diagonal, rays.sideways };
        if (airborne)
        {
            foreach (Vector3 direction in directions)
            {
                RaycastHit hit;
                if (!Physics.Raycast(rays.low, direction, out hit, 0.5f, sensorMask))
                    continue;
                int layer = hit.collider.gameObject.layer;
                if (layer == kSlowGroundLayer || layer == kGroundLayer)
                    airborne = false;
                else if (layer == kPlatformLayer)
                    on9 = true;
                over18 = layer == kSlowGroundLayer;
            }
            if (on9)
            {
                float sideways = front ? 0.5f : 1.0f;
                if (!Physics.Raycast(rays.high, rays.down, 1.0f, sensorMask) &&
                    !Physics.Raycast(rays.high, rays.diagonal, 1.0f, sensorMask) &&
                    !Physics.Raycast(rays.high, rays.sideways, sideways, sensorMask))
                    on9 = false;
            }
            return;
        }
        bool any = false;
        foreach (Vector3 direction in directions)
            any |= Physics.Raycast(rays.low, direction, 0.5f, sensorMask);
        if (!any)
        {
            airborne = true;
            on9 = false;
            over18 = false;
        }
        else if (over18)
        {
            foreach (Vector3 direction in directions)
            {
                RaycastHit hit;
                if (Physics.Raycast(rays.low, direction, out hit, 0.5f, sensorMask) &&
                    hit.collider.gameObject.layer != kSlowGroundLayer)
                    over18 = false;
            }
        }
    }

    // ---- sensor points

    void SensePoints()
    {
        SensePoint(rearPointProbe, false, ref m_RearPointClear);
        SensePoint(frontPointProbe, true, ref m_FrontPointClear);
    }

    void SensePoint(GameObject probe, bool front, ref bool clear)
    {
        Vector3 p = probe != null ? probe.transform.position : transform.position;
        Vector3 origin = new Vector3(p.x, p.y, p.z + 0.25f);
        Vector3 down = -transform.up;
        if (clear)
        {
            if (Physics.Raycast(origin, down, 0.2f, kPlatformMask))
                clear = false;
            return;
        }
        Vector3 diagonal = down + (front ? transform.right : -transform.right);
        if (!Physics.Raycast(origin, down, 0.3f, kPlatformMask) && !Physics.Raycast(origin, diagonal, 0.3f, kPlatformMask))
            clear = true;
    }

    bool AllFree { get { return m_FrontWheelAirborne && m_RearWheelAirborne && m_FrontPointClear && m_RearPointClear; } }

    void CheckFullyAirborne()
    {
        if (AllFree && !airborneTimerRunning && !m_FullyAirborne)
            StartCoroutine("AirborneRoutine", 0.02f);
        else if (!AllFree && m_FullyAirborne)
            m_FullyAirborne = false;
    }

    void TrackVerticalDirection(float vertical)
    {
        if (vertical > 0f && !m_MovingUp)
            m_MovingUp = true;
        else if (m_MovingUp && vertical < 0f)
            m_MovingUp = false;
    }

    // ---- balance tricks

    void UpdateBalance()
    {
        float t = m_OverLayer18 && !m_BothOverLayer18 ? 0.15f : 0.5f;
        bool frontUp = m_FrontWheelAirborne && !m_RearWheelAirborne;
        bool rearUp = m_RearWheelAirborne && !m_FrontWheelAirborne;
        bool bothUp = m_FrontWheelAirborne && m_RearWheelAirborne;
        bool bothDown = !m_FrontWheelAirborne && !m_RearWheelAirborne;
        if ((frontUp || rearUp) && m_BalanceEnding)
        {
            StopCoroutine("BalanceEndRoutine");
            m_BalanceEnding = false;
        }
        else if (frontUp && !wheelieTimer && m_Riding)
            StartCoroutine("WheelieRoutine", t);
        else if (rearUp && !stoppieTimer && m_Riding)
            StartCoroutine("StoppieRoutine", t);
        else if (bothUp && !m_WheelieHeld && !m_StoppieHeld && (wheelieTimer || stoppieTimer))
            StartCoroutine("BalanceEndRoutine", 0f);
        else if (bothUp && (m_WheelieHeld || m_StoppieHeld) && !m_BalanceEnding)
            StartCoroutine("BalanceEndRoutine", 0.75f);
        else if (bothDown && (wheelieTimer || stoppieTimer) && !m_BalanceEnding)
            StartCoroutine("BalanceEndRoutine", 0f);

        if ((frontUp && stoppieTimer) || (rearUp && wheelieTimer) || (bothDown && (wheelieTimer || stoppieTimer)))
            EndBalance();
    }

    void EndBalance()
    {
        StopCoroutine("WheelieRoutine");
        StopCoroutine("StoppieRoutine");
        if ((m_WheelieHeld || m_StoppieHeld) && trickAnimator != null)
            trickAnimator.EndOneWheel();
        m_BalanceEnding = false;
        m_WheelieHeld = false;
        m_StoppieHeld = false;
        wheelieTimer = false;
        stoppieTimer = false;
    }

    // ---- flips

    void TrackFlips()
    {
        WatchFlips(transform.eulerAngles.z, m_Body != null ? m_Body.angularVelocity.z : 0f);
    }

    // z: the rider's roll in degrees (0 to 360); w: the body's spin about z.
    internal void WatchFlips(float z, float w)
    {
        bool upsideDown = z > 140f && z < 220f;
        if (!flipPositive && !flipNegative && upsideDown && w > 0f)
        {
            flipPositive = true;
            if (trickAnimator != null)
                trickAnimator.ReportFlip();
        }
        else if (!flipPositive && !flipNegative && upsideDown && w < 0f)
        {
            flipNegative = true;
            if (trickAnimator != null)
                trickAnimator.ReportFlipVariant();
        }
        if (flipPositive && z > 300f && !m_Stopped)
            flipPositive = false;
        if (flipNegative && z < 60f && !m_Stopped)
            flipNegative = false;
    }

    // ---- platform layer pairs

    void UpdateFrontPair()
    {
        if (!rearWheelOn9 && frontPairOpen && pairConfirmed)
            ClosePairs();
        if (!m_FrontPointClear && !rearWheelOn9 && !frontPairPending && !rearPairPending && !frontPairOpen)
        {
            layer19PairEnabled = true;
            Physics.IgnoreLayerCollision(kPlatformLayer, kFrontSensorLayer, false);
            frontPairOpen = true;
            frontPairPending = true;
            StartCoroutine("FrontPairTimeoutRoutine");
        }
        if (rearWheelOn9 && frontPairPending)
        {
            pairConfirmed = true;
            m_FrontPlatformConfirmed = true;
            StopCoroutine("FrontPairTimeoutRoutine");
            frontPairPending = false;
        }
    }

    void UpdateRearPair()
    {
        if (m_FrontPointClear && m_RearPointClear && !frontWheelOn9 && !rearWheelOn9 && rearPairOpen && pairConfirmed)
            ClosePairs();
        if (!m_RearPointClear && !frontWheelOn9 && !rearPairPending && !frontPairPending && !rearPairOpen)
        {
            layer16PairEnabled = true;
            Physics.IgnoreLayerCollision(kPlatformLayer, kRearSensorLayer, false);
            rearPairOpen = true;
            rearPairPending = true;
            StartCoroutine("RearPairTimeoutRoutine");
        }
        if (frontWheelOn9 && rearPairPending)
        {
            pairConfirmed = true;
            m_RearPlatformConfirmed = true;
            StopCoroutine("RearPairTimeoutRoutine");
            rearPairPending = false;
            rearPairOpen = true;
        }
    }

    void ClosePairs()
    {
        if (m_RearPlatformConfirmed)
            m_RearPlatformConfirmed = false;
        else
            m_FrontPlatformConfirmed = false;
        Physics.IgnoreLayerCollision(kPlatformLayer, kFrontSensorLayer, true);
        Physics.IgnoreLayerCollision(kPlatformLayer, kRearSensorLayer, true);
        layer16PairEnabled = false;
        layer19PairEnabled = false;
        StopCoroutine("FrontPairTimeoutRoutine");
        StopCoroutine("RearPairTimeoutRoutine");
        pairConfirmed = false;
        frontPairOpen = false;
        rearPairOpen = false;
        frontPairPending = false;
        rearPairPending = false;
    }

    // ---- platform contacts

    void UpdateContactTimers()
    {
        bool frontOn9 = !m_FrontPointClear;
        bool rearOn9 = !m_RearPointClear;
        bool anyTimer = rearContactTimer || frontContactTimer || bothContactTimer;
        if (!frontOn9 && !rearOn9 && !exitWindowRunning && anyTimer)
        {
            m_ContactExitWindow = true;
            exitWindowRunning = true;
            StartCoroutine("ContactExitRoutine", 0.25f);
        }
        else if ((frontOn9 || rearOn9) && exitWindowRunning)
        {
            StopCoroutine("ContactExitRoutine");
            m_ContactExitWindow = false;
            exitWindowRunning = false;
        }

        bool noPair = !layer16PairEnabled && !layer19PairEnabled;
        if (noPair && frontOn9 && rearOn9 && !bothContactTimer && !m_RearContactHeld && !m_FrontContactHeld)
            StartBoth(0.1f / 3f);
        else if (frontOn9 && rearOn9 && !bothContactTimer)
            StartBoth(0.3f);
        else if (!layer19PairEnabled && frontOn9 && !rearOn9 && !anyTimer)
            StartFront(0.1f * 2f);
        else if (!layer19PairEnabled && frontOn9 && !rearOn9 && !frontContactTimer)
            StartFront(0.3f);
        else if (!layer16PairEnabled && rearOn9 && !frontOn9 && !anyTimer)
            StartRear(0.1f * 2f);
        else if (!layer16PairEnabled && rearOn9 && !frontOn9 && !rearContactTimer)
            StartRear(0.3f * 1.5f);
    }

    void StartBoth(float time)
    {
        StartCoroutine("BothContactRoutine", time);
        StopCoroutine("RearContactRoutine");
        StopCoroutine("FrontContactRoutine");
        m_RearContactHeld = false;
        rearContactTimer = false;
        m_FrontContactHeld = false;
        frontContactTimer = false;
    }

    void StartFront(float time)
    {
        StartCoroutine("FrontContactRoutine", time);
        StopCoroutine("RearContactRoutine");
        StopCoroutine("BothContactRoutine");
        m_RearContactHeld = false;
        rearContactTimer = false;
        bothContactTimer = false;
        m_BothContactHeld = false;
    }

    void StartRear(float time)
    {
        StartCoroutine("RearContactRoutine", time);
        StopCoroutine("FrontContactRoutine");
        StopCoroutine("BothContactRoutine");
        m_FrontContactHeld = false;
        frontContactTimer = false;
        m_BothContactHeld = false;
        bothContactTimer = false;
    }

    void ClearContactTimers()
    {
        m_ContactExitWindow = false;
        exitWindowRunning = false;
        m_RearContactHeld = false;
        m_FrontContactHeld = false;
        m_BothContactHeld = false;
        rearContactTimer = false;
        frontContactTimer = false;
        bothContactTimer = false;
        StopCoroutine("BothContactRoutine");
        StopCoroutine("FrontContactRoutine");
        StopCoroutine("RearContactRoutine");
    }

    void UpdateAirTime()
    {
        if (AllFree && !longAirborne && !airTimeTimer)
            StartCoroutine("AirTimeRoutine");
        else if (!AllFree && longAirborne)
        {
            longAirborne = false;
            if (m_SpinStarted)
            {
                StartCoroutine("SpinLandingRoutine");
                m_SpinStarted = false;
            }
        }
    }

    // ---- crash and reset

    public void StopRider()
    {
        m_Stopped = true;
        if (effectFollower != null)
            effectFollower.ShowEffect();
        m_FigureTurnAngle = 0f;
    }

    public void ResetState()
    {
        m_Finished = m_Launched = m_Riding = m_TrickPlaying = m_LaunchAnimating = m_Pedalling = m_MovingUp = false;
        m_FrontWheelAirborne = m_RearWheelAirborne = m_Stopped = m_Crashed = m_BoostUsed = m_ContactExitWindow = false;
        pairConfirmed = exitWindowRunning = false;
        rearContactTimer = frontContactTimer = bothContactTimer = false;
        m_RearContactHeld = m_FrontContactHeld = m_BothContactHeld = false;
        frontPairPending = rearPairPending = frontPairOpen = rearPairOpen = false;
        frontWheelOn9 = rearWheelOn9 = layer16PairEnabled = layer19PairEnabled = false;
        m_FrontPointClear = true;
        m_RearPointClear = true;
        Physics.IgnoreLayerCollision(kPlatformLayer, kFrontSensorLayer, true);
        Physics.IgnoreLayerCollision(kPlatformLayer, kRearSensorLayer, true);
        m_RearPlatformConfirmed = false;
        m_FrontPlatformConfirmed = false;
        StopCoroutine("BothContactRoutine");
        StopCoroutine("FrontContactRoutine");
        StopCoroutine("RearContactRoutine");
        StopCoroutine("AirborneRoutine");
        wheelieTimer = stoppieTimer = m_BalanceEnding = m_StoppieHeld = m_WheelieHeld = false;
        rearOver18 = frontOver18 = m_BothOverLayer18 = false;
        StopCoroutine("WheelieRoutine");
        StopCoroutine("StoppieRoutine");
        m_FullyAirborne = airborneTimerRunning = airTimeTimer = longAirborne = false;
        flipPositive = flipNegative = m_SpinStarted = m_AlternateMode = m_FollowRiderYaw = m_FigureTurned = false;
        m_FigureTurnAngle = 0f;
        if (effectFollower != null)
            effectFollower.HideEffect();
    }

    // ---- timing routines (game time)

    IEnumerator AirborneRoutine(float delay)
    {
        airborneTimerRunning = true;
        yield return new WaitForSeconds(delay);
        m_FullyAirborne = true;
        airborneTimerRunning = false;
    }

    IEnumerator AirTimeRoutine()
    {
        airTimeTimer = true;
        yield return new WaitForSeconds(0.3f);
        airTimeTimer = false;
        longAirborne = true;
    }

    IEnumerator SpinLandingRoutine()
    {
        yield return new WaitForSeconds(0.2f);
        m_AlternateMode = false;
    }

    IEnumerator WheelieRoutine(float time)
    {
        wheelieTimer = true;
        yield return new WaitForSeconds(time);
        m_WheelieHeld = true;
    }

    IEnumerator StoppieRoutine(float time)
    {
        stoppieTimer = true;
        yield return new WaitForSeconds(time);
        m_StoppieHeld = true;
    }

    IEnumerator BalanceEndRoutine(float delay)
    {
        m_BalanceEnding = true;
        yield return new WaitForSeconds(delay);
        EndBalance();
    }

    IEnumerator FrontPairTimeoutRoutine()
    {
        yield return new WaitForSeconds(0.2f);
        layer19PairEnabled = false;
        Physics.IgnoreLayerCollision(kPlatformLayer, kFrontSensorLayer, true);
        frontPairPending = false;
    }

    IEnumerator RearPairTimeoutRoutine()
    {
        yield return new WaitForSeconds(0.2f);
        layer16PairEnabled = false;
        Physics.IgnoreLayerCollision(kPlatformLayer, kRearSensorLayer, true);
        rearPairPending = false;
    }

    IEnumerator RearContactRoutine(float time)
    {
        rearContactTimer = true;
        yield return new WaitForSeconds(time);
        m_RearContactHeld = true;
    }

    IEnumerator FrontContactRoutine(float time)
    {
        frontContactTimer = true;
        yield return new WaitForSeconds(time);
        m_FrontContactHeld = true;
    }

    IEnumerator BothContactRoutine(float time)
    {
        bothContactTimer = true;
        yield return new WaitForSeconds(time);
        m_BothContactHeld = true;
    }

    IEnumerator ContactExitRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        ClearContactTimers();
    }
}
