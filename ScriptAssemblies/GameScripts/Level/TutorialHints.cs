using OrbelEngine;

// The numbered hint pictures of the tutorial's hint zones, two short sequences of them, and the
// hold test: while a hold zone requires it, letting go of the action key crashes the rider.
public class TutorialHints : MonoBehaviour
{
    public static readonly string[] HintImages = {
        "HintHold", "HintPedal", "HintLean", "HintLand", "HintWellDone", "HintSpin", "HintTrick", "HintPlatform",
    };
    public const string HoldFailText = LevelTexts.HoldFailText;

    [System.NonSerialized] public LevelFlowController flow;
    [System.NonSerialized] public RideControls controls;
    [System.NonSerialized] public RiderPhysics riderPhysics;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public UIAtlasSprite hintImage;
    int m_StageA;
    int m_StageB;
    bool m_StageADone;
    bool m_SequenceBClosed;
    bool m_HoldRequired;
    bool m_SpareFlag;

    public int stageA { get { return m_StageA; } set { m_StageA = value; } }
    public int stageB { get { return m_StageB; } set { m_StageB = value; } }
    public bool stageADone { get { return m_StageADone; } set { m_StageADone = value; } }
    public bool sequenceBClosed { get { return m_SequenceBClosed; } set { m_SequenceBClosed = value; } }
    public bool holdRequired { get { return m_HoldRequired; } set { m_HoldRequired = value; } }
    public bool spareFlag { get { return m_SpareFlag; } set { m_SpareFlag = value; } }

    void Start()
    {
        SetUp();
    }

    void Update()
    {
        CheckHold();
    }

    public void SetUp()
    {
        GameObject flowObject = GameObject.Find(LevelObjectNames.LevelFlow);
        flow = flowObject != null ? flowObject.GetComponent<LevelFlowController>() : null;
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        controls = rider != null ? rider.GetComponent<RideControls>() : null;
        riderPhysics = rider != null ? rider.GetComponent<RiderPhysics>() : null;
        state = rider != null ? rider.GetComponent<RiderState>() : null;
        GameObject image = GameObject.Find(TutorialController.HintImageName);
        hintImage = image != null ? image.GetComponent<UIAtlasSprite>() : null;
        m_SpareFlag = false;
    }

    static void BlockTimeRamp(bool on)
    {
        if (SaveData.instance != null)
            SaveData.instance.pauseBlocked = on;
    }

    // The ride controls' restart message: the hints shown once stay shown.
    void OnRideRestart()
    {
        Reset();
    }

    public void Reset()
    {
        m_StageADone = m_HoldRequired = m_SpareFlag = false;
        m_StageA = m_StageB = 0;
        BlockTimeRamp(false);
        m_SequenceBClosed = true;
    }

    public void ShowImage(int n)
    {
        if (n < 0 || n >= HintImages.Length || hintImage == null)
            return;
        hintImage.SetSpriteName(HintImages[n]);
        RunTrace.Hint(HintImages[n]);
    }

    // Hint 4 comes without the continue button: time keeps running.
    public void ShowHint(int n)
    {
        ShowImage(n);
        if (n == 0)
            m_SequenceBClosed = false;
        if (flow != null)
            flow.ShowHintPanel(n != 4);
    }

    void ShowMarked(int n)
    {
        ShowHint(n);
        if (flow != null)
            flow.hintPanelOpen = true;
    }

    public void StageA()
    {
        if (m_StageA == 0)
        {
            ShowMarked(2);
            m_StageA = 1;
            BlockTimeRamp(true);
        }
        else if (m_StageA == 1)
        {
            ShowMarked(3);
            m_StageADone = true;
            BlockTimeRamp(false);
        }
    }

    public void StageB()
    {
        if (m_StageB == 0)
        {
            ShowMarked(1);
            m_StageB = 1;
            BlockTimeRamp(true);
        }
        else if (m_StageB == 1)
        {
            ShowMarked(2);
            m_StageB = 2;
            BlockTimeRamp(true);
        }
        else if (m_StageB == 2)
        {
            ShowMarked(3);
            m_SequenceBClosed = true;
            BlockTimeRamp(false);
        }
    }

    public void CheckHold()
    {
        if (!m_HoldRequired || state == null || !state.riding || state.stopped || state.finished)
            return;
        if ((controls != null && controls.pedal) || (flow != null && flow.panelOpen))
            return;
        if (riderPhysics != null)
            riderPhysics.Crash();
        if (SaveData.instance != null)
        {
            SaveData.instance.controlsFlag = false;
            SaveData.instance.tutorialPending = true;
        }
        if (flow != null)
            flow.ShowMessage(HoldFailText, 0.5f);
    }
}

// A hint zone: hint 6 when the rider rolls in without the action key.
public class HintTrigger1 : TutorialRelay
{
    void OnTriggerEnter(Collider other)
    {
        if (RiderArrives(other) && !Down && !KeyHeld)
            fired = true;
    }

    void Update()
    {
        if (fired && Free && hints != null)
        {
            hints.ShowHint(6);
            fired = false;
        }
    }
}

// The first tutorial's end: the finish sequence, hint 4 and the first scene's completion flag.
public class HintTrigger2 : TutorialRelay
{
    [System.NonSerialized] public LevelAchievements achievements;

    protected override void SetUpMore(GameObject rider)
    {
        achievements = rider != null ? rider.GetComponent<LevelAchievements>() : null;
    }

    void OnTriggerEnter(Collider other)
    {
        if (RiderArrives(other) && !Down)
            fired = true;
    }

    void Update()
    {
        if (!fired || Finished || EndPanelUp)
            return;
        if (achievements != null)
            achievements.StartSequenceOnce();
        if (hints != null)
            hints.ShowHint(4);
        PlayerPrefs.SetInt(GameKeys.CompletionKey(RideControls.TutorialScenes[0]), 1);
        fired = false;
    }
}

// A hint zone of two kinds: with the variant hint 7; without it the hold zone (hint 0), whose
// hold requirement ends where the rider leaves it.
public class HintTrigger3 : TutorialRelay
{
    public bool variant;
    [System.NonSerialized] public bool holdFired;

    void OnTriggerEnter(Collider other)
    {
        if (!RiderArrives(other) || hints == null)
            return;
        if (!Down && !KeyHeld && variant)
            fired = true;
        if (!hints.holdRequired && !variant)
            holdFired = true;
    }

    // Leaving the zone ends its hold requirement, and a hold hint not yet shown is not shown.
    protected override void OnTriggerExit(Collider other)
    {
        if (!RiderLeaves(other))
            return;
        holdFired = false;
        if (hints != null && !Down && hints.holdRequired)
            hints.holdRequired = false;
    }

    void Update()
    {
        if (hints == null || !Free)
            return;
        if (fired)
        {
            hints.ShowHint(7);
            fired = false;
        }
        if (holdFired)
        {
            hints.holdRequired = true;
            hints.ShowHint(0);
            holdFired = false;
        }
    }
}

// The zone of the second hint sequence: one hint of it each time the rider is in the zone with
// no hint panel open. The first two leave time stopped when closed, so the rider is still in the
// zone when the panel shuts and the next hint follows; the third lets time run again.
public class HintTrigger4 : TutorialRelay
{
    bool Ready { get { return !fired && !Down && hints != null && (flow == null || !flow.hintPanelOpen) && !hints.sequenceBClosed; } }

    void OnTriggerEnter(Collider other)
    {
        if (!RiderArrives(other))
            return;
        if (Ready)
            fired = true;
    }

    protected override void OnTriggerExit(Collider other)
    {
        if (!RiderLeaves(other))
            return;
        fired = false;
        if (SaveData.instance != null)
            SaveData.instance.pauseBlocked = false;
    }

    void Update()
    {
        if (hints != null && hints.sequenceBClosed)
        {
            fired = false;
            return;
        }
        if (RiderInside && Ready)
            fired = true;
        if (fired && !Down && !EndPanelUp && hints != null)
        {
            hints.StageB();
            fired = false;
        }
    }
}

// A hint zone of two kinds: with the variant hint 5 while the action key is held, without it
// hint 1 at once.
public class HintTrigger5 : TutorialRelay
{
    public bool variant;

    void OnTriggerEnter(Collider other)
    {
        if (!RiderArrives(other) || Down || hints == null)
            return;
        if (variant && KeyHeld)
            fired = true;
        else if (!variant)
            hints.ShowHint(1);
    }

    void Update()
    {
        if (fired && !Paused && !Down && !EndPanelUp && hints != null)
        {
            hints.ShowHint(5);
            fired = false;
        }
    }
}
