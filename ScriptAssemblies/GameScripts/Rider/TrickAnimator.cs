using System.Collections;
using OrbelEngine;

// Turns the player's trick input into airborne tricks of the rider: while the rider is in the air
// it picks a trick by the stick's direction, plays its clips on the rider figure, repeats linked
// tricks while the direction is held, and reports every trick phase to the run's score keeper.
// It spins the figure about its upright axis on the spin input (the throttle), and reports the
// spins, flips, platform holds and one-wheel tricks the rider state detects.
//
// The rider state's and the controls' flags it works with: the trick in progress is the state's
// trickPlaying; the spin is followRiderYaw (spinning), figureTurned (turned away) and
// figureTurnAngle (the spin speed, degrees per second); alternateMode mirrors the spin; the
// controls' stickAngle is the trick direction, stickReleased the release, controlMode the
// alternate trick set and pedal the spin boost.
public class TrickAnimator : MonoBehaviour
{
    public const int MaxSpinSpeed = 700;
    public const float SpinAcceleration = 8f;
    public const string ReceiverName = "Tutorial";
    public const string ReceiverMethod = "ReportTrick";
    public const string StartSuffix = "Start";
    public const string LoopSuffix = "Loop";
    public const string EndSuffix = "End";
    public const string AirClipBase = "TrickAir";
    public const string RepeatClipBase = "TrickRepeat";
    public const int TrickCount = 43;

    // Holding one of these keys points the trick direction at 160, 120, 30 or 70 degrees.
    public static readonly string[] DirectionKeys = { "i", "o", "k", "l" };
    static readonly float[] kKeyDirections = { 160f, 120f, 30f, 70f };
    // Levels without one-wheel tricks: their combination goals ask for airborne tricks, which
    // their jumps hold (the data builder's goal table keeps the same four).
    public static readonly string[] NoOneWheelLevels = { "Level24", "Level26", "Level39", "Level44" };

    // Everything here is found at start or is trick state: nothing is stored with the scene.
    [System.NonSerialized] public TrickRecord[] tricks = new TrickRecord[TrickCount + 1];
    [System.NonSerialized] public GameObject messageReceiver;
    [System.NonSerialized] public GameObject riderModel;
    [System.NonSerialized] public TrickRecord currentTrick;
    [System.NonSerialized] public TrickRecord selectedTrick;
    [System.NonSerialized] public RideControls controls;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public RunScoreKeeper scoreKeeper;
    [System.NonSerialized] public int repeatCount = 1;
    [System.NonSerialized] public bool simpleClipPlaying;
    [System.NonSerialized] public bool linkedClipPlaying;
    [System.NonSerialized] public bool loopClipPlaying;
    [System.NonSerialized] public bool repeatBlocked;
    [System.NonSerialized] public bool spinFreshStart;
    [System.NonSerialized] public bool spinHalfTurn;
    [System.NonSerialized] public bool spinReported;
    [System.NonSerialized] public bool holdReportedA, holdReportedB, holdReportedC;
    [System.NonSerialized] public bool window16Reported, window19Reported;
    [System.NonSerialized] public bool oneWheelReported;
    [System.NonSerialized] public bool downReported;
    [System.NonSerialized] public bool oneWheelTricksEnabled = true;
    [System.NonSerialized] public bool groundPreloadDisabled;
    bool m_NotifyReceiver;
    Animation m_Animation;

    // Set by the in-level tutorial: every trick's kind goes to the receiver.
    public bool notifyReceiver { get { return m_NotifyReceiver; } set { m_NotifyReceiver = value; } }

    void Start()
    {
        SetUp();
    }

    void Update()
    {
        UpdateTricks();
    }

    void LateUpdate()
    {
        UpdateSpinReport();
    }

    public void SetUp()
    {
        riderModel = GameObject.Find(RiderState.RiderFigureName);
        m_Animation = riderModel != null ? riderModel.GetComponent<Animation>() : null;
        controls = GetComponent<RideControls>();
        state = GetComponent<RiderState>();
        scoreKeeper = GetComponent<RunScoreKeeper>();
        messageReceiver = GameObject.Find(ReceiverName);
        CheckLevel();
        BuildTrickTable();
        if (PlayerPrefs.GetInt(GameKeys.RiderAssistKey) == 1)
            groundPreloadDisabled = true;
    }

    void CheckLevel()
    {
        if (System.Array.IndexOf(NoOneWheelLevels, Application.loadedLevelName) >= 0)
            oneWheelTricksEnabled = false;
    }

    // The records by id (slot 0 stays empty); records 1-10 share one clip base, the repeat
    // variants another, every other record has its own.
    public void BuildTrickTable()
    {
        tricks = new TrickRecord[TrickCount + 1];
        Air(1, "Spin", 0, 0);
        Air(2, "Flip", 2500, 0);
        Air(3, "Back Flip", 4000, 0);
        Air(4, "Rear Grind", 3000, 1);
        Air(5, "Nose Grind", 3000, 1);
        Air(6, "Flat Slide", 2000, 1);
        Air(7, "Rear Stall", 3500, 1);
        Air(8, "Nose Stall", 4000, 1);
        Air(9, "Wheelie", 1500, 2);
        Air(10, "Stoppie", 1500, 2);
        Direction(11, "No Hander", 52, 1.4f, 1.5f);
        Direction(12, "No Footer", 2400, 1f, 1.4f);
        Direction(13, "Heel Clicker", 1900, 1.2f, 1.15f);
        Direction(14, "Can Can", 252, 1.5f, 0.9f);
        Direction(15, "Superman", 2000, 1.65f, 1.55f);
        Direction(16, "Seat Grab", 2500, 1.7f, 1.6f);
        Direction(17, "Cliffhanger", 2000, 1.2f, 1.1f);
        Direction(18, "Nac Nac", 2400, 1.2f, 1.1f);
        Direction(19, "Saran Wrap", 1800, 1.4f, 1.3f);
        Direction(20, "Heart Attack", 2400, 1.2f, 1.1f);
        Direction(21, "Lazy Boy", 1900, 1.8f, 1.7f);
        Direction(22, "Kiss of Death", 2400, 1.55f, 1.45f);
        Direction(23, "Tsunami", 252, 1.65f, 1.65f);
        Linked(24, "Barhop", 2000, 1.8f, 1.4f, 1.35f, 1500, 1000, 700, 500);
        Linked(29, "Tail Whip", 52, 1.85f, 1.45f, 1.4f, 1600, 76, 800, 600);
        Linked(34, "Table Top", 2400, 1.2f, 1.1f, 1.2f, 1800, 1500, 1400, 1000);
        Linked(39, "Bar Spin", 2800, 1.1f, 1.1f, 1.1f, 252, 1800, 1800, 1500);
    }

    void Air(int id, string name, int points, int group)
    {
        tricks[id] = new TrickRecord(id, name, AirClipBase, true, false, points, 1.7f, 1.7f, 0f, group);
    }

    void Direction(int id, string name, int points, float startSpeed, float endSpeed)
    {
        tricks[id] = new TrickRecord(id, name, "Trick" + id, false, false, points, startSpeed, endSpeed, 0f, 0);
    }

    // A linked trick and its four repeat variants (second, third, fourth, fifth time and later).
    void Linked(int id, string name, int points, float startSpeed, float endSpeed, float loopSpeed, params int[] repeats)
    {
        tricks[id] = new TrickRecord(id, name, "Trick" + id, true, true, points, startSpeed, endSpeed, loopSpeed, 0);
        for (int i = 0; i < repeats.Length; ++i)
            tricks[id + 1 + i] = new TrickRecord(id + 1 + i, name + " x" + (i + 2), RepeatClipBase, true, true, repeats[i], 0f, 0f, 0f, 0);
    }

    public TrickRecord Trick(int id)
    {
        return id >= 1 && id <= TrickCount ? tricks[id] : null;
    }

    bool Down { get { return state.stopped; } }

    public void UpdateTricks()
    {
        if (state.fullyAirborne && !Down && !state.finished)
            SelectAndPlay();
        if (!Down)
            UpdateSpin();
        if (!Down && oneWheelTricksEnabled)
            ReportOneWheel();
        if (!Down)
            ReportHolds();
        if (!Down)
            downReported = false;
        else if (!downReported)
        {
            scoreKeeper.DropCombo();
            downReported = true;
        }
    }

    // The record the direction selects (the first column, or the second with the alternate set);
    // null for no direction and for the two boundaries that belong to no sector.
    public TrickRecord SectorTrick(float d, bool alternate)
    {
        int id;
        if (d == 0f || d == 22.5f || d == -112.5f)
            return null;
        if (d > 22.5f && d < 67.5f)
            id = alternate ? 22 : 21;
        else if (d >= 67.5f && d < 112.5f)
            id = alternate ? 16 : 15;
        else if (d >= 112.5f && d < 157.5f)
            id = alternate ? 20 : 18;
        else if (d >= 157.5f || d < -157.5f)
            id = alternate ? 39 : 24;
        else if (d >= -157.5f && d < -112.5f)
            id = alternate ? 23 : 19;
        else if (d > -112.5f && d <= -67.5f)
            id = alternate ? 12 : 11;
        else if (d > -67.5f && d <= -22.5f)
            id = alternate ? 14 : 13;
        else
            id = alternate ? 34 : 29;
        return tricks[id];
    }

    void SelectAndPlay()
    {
        if (controls.stickReleased && state.trickPlaying)
        {
            controls.controlMode = false;
            repeatBlocked = true;
        }
        foreach (string key in DirectionKeys)
            if (Input.GetKeyUp(key))
                controls.controlMode = false;
        float d = controls.stickAngle;
        for (int i = 0; i < DirectionKeys.Length; ++i)
            if (Input.GetKey(DirectionKeys[i]))
                d = kKeyDirections[i];
        TrickRecord picked = SectorTrick(d, controls.controlMode);
        if (picked != null)
            selectedTrick = picked;
        if (d != 0f && selectedTrick != null)
            StartTrick(selectedTrick);
        if (currentTrick == null || !state.trickPlaying)
            return;
        bool changed = selectedTrick != null && currentTrick.id != selectedTrick.id;
        if ((d == 0f || changed) && currentTrick.linked && !linkedClipPlaying && !loopClipPlaying)
        {
            repeatCount = 1;
            linkedClipPlaying = true;
            float length = PlayClip(currentTrick.clipBase + EndSuffix, 0.00001f, currentTrick.endSpeed);
            StartCoroutine("EndTrickAfter", Seconds(length, currentTrick.endSpeed));
        }
        if (d == 0f && !simpleClipPlaying && !linkedClipPlaying && !currentTrick.linked)
        {
            simpleClipPlaying = true;
            float length = PlayClip(currentTrick.clipBase + EndSuffix, 0.1f, currentTrick.endSpeed);
            StartCoroutine("EndTrickAfter", Seconds(length, currentTrick.endSpeed));
        }
    }

    public void StartTrick(TrickRecord r)
    {
        if (!state.trickPlaying)
        {
            repeatBlocked = false;
            AchievementCenter service = AchievementCenter.instance;
            if (service != null && r.id == 24)
                service.AddToCounter2();
            if (service != null && (r.id == 15 || r.id == 16))
                service.AddToCounter3();
            Notify(r.id);
            currentTrick = r;
            state.trickPlaying = true;
            if (state.wheelieHeld || state.stoppieHeld)
                ReportOneWheel();
            if (state.rearContactHeld || state.frontContactHeld || state.bothContactHeld || state.rearPlatformConfirmed ||
                state.frontPlatformConfirmed)
                ReportHolds();
            if (r.linked)
                scoreKeeper.StartHeldTrick(r);
            else
                scoreKeeper.ScoreTrick(r);
            float length = PlayClip(r.clipBase + StartSuffix, 0.1f, r.startSpeed);
            StartCoroutine(r.linked ? "FlagLinkedClipFor" : "FlagSimpleClipFor", Seconds(length, r.startSpeed));
        }
        if (!repeatBlocked && currentTrick.linked && !loopClipPlaying && !linkedClipPlaying)
        {
            repeatCount += 1;
            TrickRecord variant = RepeatVariant(currentTrick);
            scoreKeeper.ReplaceLastTrick(variant);
            Notify(variant.id);
            float length = PlayClip(currentTrick.clipBase + LoopSuffix, 0.00001f, currentTrick.loopSpeed);
            StartCoroutine("FlagLoopClipFor", Seconds(length, currentTrick.loopSpeed));
        }
    }

    // The variant row of a linked trick for the current repeat count; an empty record for any
    // other trick or count.
    public TrickRecord RepeatVariant(TrickRecord r)
    {
        bool linkedBase = r.id == 24 || r.id == 29 || r.id == 34 || r.id == 39;
        if (!linkedBase || repeatCount < 2)
            return new TrickRecord();
        return tricks[r.id + System.Math.Min(repeatCount, 5) - 1];
    }

    void Notify(int kind)
    {
        if (m_NotifyReceiver && messageReceiver != null)
            messageReceiver.SendMessage(ReceiverMethod, kind, SendMessageOptions.DontRequireReceiver);
    }

    // Plays a clip of the figure at a speed, fading over the seconds; its length, 0 for a clip the
    // figure does not have (then nothing plays).
    float PlayClip(string clip, float fade, float speed)
    {
        AnimationState clipState = m_Animation != null ? m_Animation[clip] : null;
        if (clipState == null)
            return 0f;
        AnimationState playing = m_Animation.CrossFadeQueued(clip, fade, QueueMode.PlayNow);
        if (playing != null)
            playing.speed = speed;
        return clipState.length;
    }

    // A clip's playing time at a speed; a speed of 0 or less plays it as long as it is.
    static float Seconds(float length, float speed)
    {
        return speed > 0f ? length / speed : length;
    }

    IEnumerator EndTrickAfter(float seconds)
    {
        scoreKeeper.EndHeldTrick();
        yield return new WaitForSeconds(seconds * 0.95f);
        state.trickPlaying = false;
        simpleClipPlaying = false;
        linkedClipPlaying = false;
    }

    IEnumerator FlagSimpleClipFor(float seconds)
    {
        simpleClipPlaying = true;
        yield return new WaitForSeconds(seconds * 0.99f);
        simpleClipPlaying = false;
    }

    IEnumerator FlagLinkedClipFor(float seconds)
    {
        linkedClipPlaying = true;
        yield return new WaitForSeconds(seconds * 0.97f);
        linkedClipPlaying = false;
    }

    IEnumerator FlagLoopClipFor(float seconds)
    {
        loopClipPlaying = true;
        yield return new WaitForSeconds(seconds * 0.97f);
        loopClipPlaying = false;
    }

    float ModelYaw { get { return riderModel != null ? riderModel.transform.localEulerAngles.y : 0f; } }

    float SpinSign { get { return state.alternateMode ? -1f : 1f; } }

    void Turn(float degrees)
    {
        if (riderModel == null)
            return;
        float sign = SpinSign;
        riderModel.transform.Rotate(new Vector3(-0.09f * sign, 0.7f, 0.13f * sign), degrees, Space.Local);
    }

    // One full turn of the figure on the spin input: it cannot stop before the half turn, and it
    // stops in the first frame without spin input within 10 degrees of its start. On the ground
    // the held input only preloads the speed.
    public void UpdateSpin()
    {
        float k = 60f * Time.deltaTime;
        float input = controls.throttle;
        float y = ModelYaw;
        if (input == 0f && !state.followRiderYaw && y > 0.5f && y < 359.5f && !spinFreshStart)
        {
            if (y >= 350f)
                Turn((360f - y) / 2f * k);
            else if (y <= 10f)
                Turn(-(y / 2f) * k);
        }
        if (state.followRiderYaw || input != 0f)
        {
            state.figureTurned = y > 30f && y < 330f;
            if (input == 0f && state.followRiderYaw && (y > 350f || y < 10f) && !spinFreshStart)
            {
                state.figureTurnAngle = 0f;
                state.followRiderYaw = false;
            }
            if (input > 0f)
            {
                bool bothWheelsUp = state.frontWheelAirborne && state.rearWheelAirborne;
                bool bothProbesUp = state.frontPointClear && state.rearPointClear;
                if ((!bothWheelsUp && !state.followRiderYaw) || (!bothProbesUp && !state.followRiderYaw && !groundPreloadDisabled))
                {
                    if (state.figureTurnAngle <= MaxSpinSpeed / 2)
                        state.figureTurnAngle += k;
                    return;
                }
                if (!state.followRiderYaw)
                {
                    spinFreshStart = true;
                    state.spinStarted = true;
                    state.figureTurnAngle += 210f;
                    state.followRiderYaw = true;
                }
                if (state.figureTurnAngle <= MaxSpinSpeed / 2)
                    state.figureTurnAngle += SpinAcceleration * k;
                else if (state.figureTurnAngle <= MaxSpinSpeed)
                    state.figureTurnAngle += SpinAcceleration / 1.5f * k;
                Turn(state.figureTurnAngle * k / 78f * SpinSign);
            }
            if (controls.pedal && state.followRiderYaw && state.figureTurnAngle < MaxSpinSpeed)
            {
                state.figureTurnAngle += 4f;
                Turn(state.figureTurnAngle * k / 78f * SpinSign);
            }
            if (input == 0f && state.followRiderYaw)
                Turn(state.figureTurnAngle * k / 78f * SpinSign);
        }
        if (!state.frontWheelAirborne && !state.rearWheelAirborne && state.figureTurnAngle != 0f)
            state.figureTurnAngle = 0f;
        y = ModelYaw;
        if (state.followRiderYaw && y > 80f && y < 280f)
        {
            spinHalfTurn = true;
            spinFreshStart = false;
        }
    }

    public void UpdateSpinReport()
    {
        if (Down)
            return;
        float y = ModelYaw;
        if (state.followRiderYaw && spinHalfTurn && !spinReported)
        {
            spinReported = true;
            Notify(1);
            scoreKeeper.StartSpin(tricks[1]);
            if (AchievementCenter.instance != null)
                AchievementCenter.instance.AddToCounter1();
        }
        else if (spinReported && spinHalfTurn && (y > 350f || y < 10f))
        {
            spinReported = false;
            spinHalfTurn = false;
            scoreKeeper.EndSpin();
        }
    }

    // The five platform holds of the rider state: each reported once while it lasts and no trick
    // plays; its end (or a trick) ends it in the scoring.
    void ReportHolds()
    {
        holdReportedA = WatchHold(state.rearContactHeld, holdReportedA, 4, true);
        holdReportedB = WatchHold(state.frontContactHeld, holdReportedB, 5, true);
        holdReportedC = WatchHold(state.bothContactHeld, holdReportedC, 6, true);
        window16Reported = WatchHold(state.rearPlatformConfirmed, window16Reported, 7, false);
        window19Reported = WatchHold(state.frontPlatformConfirmed, window19Reported, 8, false);
    }

    bool WatchHold(bool done, bool reported, int id, bool notify)
    {
        if (!reported && done && !state.trickPlaying)
        {
            scoreKeeper.StartBalanceTrickB(tricks[id]);
            if (notify)
                Notify(id);
            return true;
        }
        if (reported && (!done || state.trickPlaying))
        {
            scoreKeeper.EndBalanceTrickB();
            return false;
        }
        return reported;
    }

    void ReportOneWheel()
    {
        bool done = state.wheelieHeld || state.stoppieHeld;
        if (!oneWheelReported && done && !state.trickPlaying)
        {
            oneWheelReported = true;
            int id = state.wheelieHeld ? 9 : 10;
            scoreKeeper.StartBalanceTrick(tricks[id]);
            Notify(id);
        }
        else if (oneWheelReported && (!done || state.trickPlaying))
        {
            oneWheelReported = false;
            state.wheelieHeld = false;
            state.stoppieHeld = false;
            state.balanceEnding = false;
        }
    }

    // The rider state's reports.
    public void EndOneWheel()
    {
        scoreKeeper.EndBalanceTrick();
    }

    public void ReportFlip()
    {
        scoreKeeper.ScoreFlip(tricks[2]);
        Notify(2);
    }

    public void ReportFlipVariant()
    {
        scoreKeeper.ScoreFlip(tricks[3]);
    }

    public void ResetTricks()
    {
        spinReported = spinHalfTurn = spinFreshStart = false;
        simpleClipPlaying = loopClipPlaying = false;
        oneWheelReported = false;
        holdReportedA = holdReportedB = holdReportedC = window16Reported = window19Reported = false;
        downReported = false;
        repeatCount = 1;
        repeatBlocked = true;
    }
}
