using OrbelEngine;

// The step machine of a tutorial scene: zones along the level show the hint pictures of six
// steps, and two of them (3 and 6) are challenges: the trick the scene asks for must be seen
// before the checkpoint, or the rider crashes there with the scene's failure text in orange. The
// trick animator tells it the kind of every trick.
public class TutorialController : MonoBehaviour
{
    public const string SwitchName = "TutorialSwitchA";
    public const string HintImageName = "HintImage";
    public const string FirstPropResource = "TutorialPropA";
    public const string SecondPropResource = "TutorialPropB";
    public const string FinalFallbackImage = "HintKeepGoing";

    // Set in the scene: the pictures of step 1, step 2, step 3's success, step 4, step 5, step
    // 6's success and the final one; the two failure texts; the two tricks asked for; the props.
    public string[] stepImages = new string[7];
    public string failText3 = "";
    public string failText6 = "";
    public int expectedTrickA;
    public int expectedTrickB;
    public bool spawnProps;

    [System.NonSerialized] public RiderPhysics riderPhysics;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public LevelFlowController flow;
    [System.NonSerialized] public UIAtlasSprite hintImage;
    [System.NonSerialized] public Behaviour stepSwitch;
    [System.NonSerialized] public bool resumeAtStep4;
    [System.NonSerialized] public GameObject propFirst;
    [System.NonSerialized] public GameObject propSecond;
    [System.NonSerialized] public int expectedTrick;
    int m_Step = 1;
    bool m_ChallengeArmed;
    bool m_ChallengeMet;

    public int step { get { return m_Step; } set { m_Step = value; } }
    public bool challengeArmed { get { return m_ChallengeArmed; } set { m_ChallengeArmed = value; } }
    public bool challengeMet { get { return m_ChallengeMet; } set { m_ChallengeMet = value; } }

    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        riderPhysics = rider != null ? rider.GetComponent<RiderPhysics>() : null;
        state = rider != null ? rider.GetComponent<RiderState>() : null;
        GameObject flowObject = GameObject.Find(LevelObjectNames.LevelFlow);
        flow = flowObject != null ? flowObject.GetComponent<LevelFlowController>() : null;
        GameObject image = GameObject.Find(HintImageName);
        hintImage = image != null ? image.GetComponent<UIAtlasSprite>() : null;
        GameObject stepObject = GameObject.Find(SwitchName);
        stepSwitch = stepObject != null ? stepObject.GetComponent<Behaviour>() : null;
        m_Step = 1;
        m_ChallengeArmed = false;
        TrickAnimator tricks = rider != null ? rider.GetComponent<TrickAnimator>() : null;
        if (tricks != null)
            tricks.notifyReceiver = true;
        if (spawnProps && propFirst == null)
            propFirst = Spawn(FirstPropResource);
    }

    static GameObject Spawn(string resource)
    {
        GameObject prefab = Resources.Load(resource, typeof(GameObject)) as GameObject;
        return prefab != null ? (GameObject)Object.Instantiate(prefab) : null;
    }

    static SaveData Store { get { return SaveData.instance; } }

    // The kind of each trick the rider performs. A repeat of the trick asked for withdraws it.
    public void ReportTrick(int kind)
    {
        if (kind == expectedTrick)
            m_ChallengeMet = true;
        else if (m_ChallengeMet &&
                 ((expectedTrick == 24 && kind == 25) || (expectedTrick == 25 && kind == 26) || (expectedTrick == 34 && kind == 35)))
            m_ChallengeMet = false;
    }

    void ShowImage(int index)
    {
        if (stepImages != null && index < stepImages.Length && !string.IsNullOrEmpty(stepImages[index]))
            ShowPicture(stepImages[index]);
    }

    void ShowPicture(string picture)
    {
        if (hintImage == null)
            return;
        hintImage.SetSpriteName(picture);
        RunTrace.Hint(picture);
    }

    void ShowHint(bool withButton)
    {
        if (flow != null)
            flow.ShowHintPanel(withButton);
    }

    void SetSwitch(bool on)
    {
        if (stepSwitch != null)
            stepSwitch.enabled = on;
    }

    void Arm(int trick)
    {
        m_ChallengeArmed = true;
        expectedTrick = trick;
        if (Store != null)
            Store.pauseBlocked = false;
    }

    // A step zone: the step's picture, time stopped until the panel is closed.
    public void AdvanceStep()
    {
        SetSwitch(true);
        if (Store != null)
            Store.pauseBlocked = true;
        switch (m_Step)
        {
            case 1:
                ShowImage(0);
                break;
            case 2:
                ShowImage(1);
                Arm(expectedTrickA);
                break;
            case 4:
                ShowImage(3);
                break;
            case 5:
                ShowImage(4);
                Arm(expectedTrickB);
                if (spawnProps)
                {
                    if (propFirst != null)
                        Destroy(propFirst);
                    if (propSecond == null)
                        propSecond = Spawn(SecondPropResource);
                }
                break;
        }
        m_Step += 1;
        if (flow != null)
            flow.hintPanelOpen = true;
        ShowHint(true);
    }

    bool Down { get { return state != null && state.stopped; } }

    // The challenge's checkpoint: met, the step is done; otherwise the rider crashes and the
    // failure text shows in orange, and the challenge runs again after the retry.
    public void CheckChallenge()
    {
        if (!Down && m_ChallengeMet && (m_Step == 3 || m_Step == 6))
        {
            CompleteChallenge(m_Step);
            return;
        }
        if (m_Step != 3 && m_Step != 6)
            return;
        if (riderPhysics != null)
            riderPhysics.Crash();
        if (Store != null)
        {
            Store.controlsFlag = false;
            Store.tutorialPending = true;
        }
        if (flow != null)
            flow.ShowMessage(m_Step == 3 ? failText3 : failText6, 0.5f);
    }

    public void CompleteChallenge(int s)
    {
        if (s == 3)
        {
            ShowImage(2);
            ShowHint(true);
            SetSwitch(false);
            m_ChallengeArmed = false;
            m_ChallengeMet = false;
            m_Step += 1;
            resumeAtStep4 = true;
        }
        else if (s == 6)
        {
            ShowImage(5);
            ShowHint(true);
            SetSwitch(true);
            m_ChallengeArmed = false;
        }
    }

    // The ride controls' restart message.
    void OnRideRestart()
    {
        Restart();
    }

    // The run restarts: from step 1, or from step 4 once the first challenge was met.
    public void Restart()
    {
        m_Step = 1;
        m_ChallengeArmed = false;
        m_ChallengeMet = false;
        if (Store != null)
            Store.pauseBlocked = false;
        if (flow != null)
            flow.hintPanelOpen = false;
        if (resumeAtStep4)
        {
            m_Step = 4;
            return;
        }
        if (spawnProps)
        {
            if (propSecond != null)
                Destroy(propSecond);
            if (propFirst == null)
                propFirst = Spawn(FirstPropResource);
        }
    }

    // The level's end: the final picture (in the fifth scene only after the four before it).
    public void ShowFinalHint()
    {
        resumeAtStep4 = false;
        if (Application.loadedLevelName == RideControls.TutorialScenes[4] && !EarlierScenesDone())
        {
            ShowPicture(FinalFallbackImage);
        }
        else
            ShowImage(6);
        ShowHint(false);
    }

    static bool EarlierScenesDone()
    {
        for (int i = 0; i < 4; ++i)
            if (PlayerPrefs.GetInt(GameKeys.CompletionKey(RideControls.TutorialScenes[i])) != 1)
                return false;
        return true;
    }
}

// What the tutorial relays share: the controller or hints on the tutorial's object, the level
// flow, the rider state and controls found by name, and whether the rider is the one entering.
public class TutorialRelay : MonoBehaviour
{
    [System.NonSerialized] public bool fired;
    [System.NonSerialized] public TutorialController controller;
    [System.NonSerialized] public TutorialHints hints;
    [System.NonSerialized] public LevelFlowController flow;
    [System.NonSerialized] public RiderState state;
    [System.NonSerialized] public RideControls controls;

    void Start()
    {
        GameObject tutorial = GameObject.Find(TrickAnimator.ReceiverName);
        controller = tutorial != null ? tutorial.GetComponent<TutorialController>() : null;
        hints = tutorial != null ? tutorial.GetComponent<TutorialHints>() : null;
        GameObject flowObject = GameObject.Find(LevelObjectNames.LevelFlow);
        flow = flowObject != null ? flowObject.GetComponent<LevelFlowController>() : null;
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        state = rider != null ? rider.GetComponent<RiderState>() : null;
        controls = rider != null ? rider.GetComponent<RideControls>() : null;
        SetUpMore(rider);
    }

    protected virtual void SetUpMore(GameObject rider) {}

    protected static bool RiderEnters(Collider other)
    {
        return other.gameObject.name == LevelObjectNames.Rider ||
               (other.attachedRigidbody != null && other.attachedRigidbody.gameObject.name == LevelObjectNames.Rider);
    }

    // The rider's wheels and body are colliders of their own, each reporting its contact: the
    // rider arrives with the first of them and leaves with the last, so a zone acts once a pass.
    [System.NonSerialized] public int riderContacts;

    protected bool RiderArrives(Collider other)
    {
        if (!RiderEnters(other))
            return false;
        riderContacts += 1;
        return riderContacts == 1;
    }

    protected bool RiderLeaves(Collider other)
    {
        if (!RiderEnters(other) || riderContacts == 0)
            return false;
        riderContacts -= 1;
        return riderContacts == 0;
    }

    protected bool RiderInside { get { return riderContacts > 0; } }

    protected virtual void OnTriggerExit(Collider other)
    {
        RiderLeaves(other);
    }

    protected bool Down { get { return state == null || state.stopped; } }
    protected bool Finished { get { return state != null && state.finished; } }
    protected bool EndPanelUp { get { return flow != null && flow.panelOpen; } }
    protected static bool Paused { get { return SaveData.instance != null && SaveData.instance.paused; } }
    protected bool KeyHeld { get { return controls != null && controls.pedal; } }
    // Play goes on, the rider is up, no end panel and the action key let go.
    protected bool Free { get { return !Paused && !Down && !EndPanelUp && !KeyHeld; } }
}

// The level's end zone: with the challenge met, the finish sequence, the final hint and the
// scene's completion flag.
public class TutorialTrigger1 : TutorialRelay
{
    [System.NonSerialized] public LevelAchievements achievements;

    protected override void SetUpMore(GameObject rider)
    {
        achievements = rider != null ? rider.GetComponent<LevelAchievements>() : null;
    }

    void OnTriggerEnter(Collider other)
    {
        if (RiderArrives(other) && !fired && !Down && !Finished && controller != null && controller.challengeMet)
            fired = true;
    }

    void Update()
    {
        if (!fired || EndPanelUp || Finished)
            return;
        if (achievements != null)
            achievements.StartSequenceOnce();
        if (controller != null)
            controller.ShowFinalHint();
        int scene = System.Array.IndexOf(RideControls.TutorialScenes, Application.loadedLevelName);
        if (scene >= 1)
            PlayerPrefs.SetInt(GameKeys.CompletionKey(RideControls.TutorialScenes[scene]), 1);
        fired = false;
    }
}

// A challenge's checkpoint.
public class TutorialTrigger2 : TutorialRelay
{
    void OnTriggerEnter(Collider other)
    {
        if (RiderArrives(other) && !Down)
            fired = true;
    }

    void Update()
    {
        if (!fired || Paused || Down || EndPanelUp)
            return;
        if (controller != null)
            controller.CheckChallenge();
        fired = false;
    }
}

// A step zone: any contact advances the steps while no challenge runs and no hint is open. The
// contact lasts until the object leaves: a step whose hint leaves time stopped when it is closed
// is followed, on the next frame the panel is shut, by the next step's hint, which lets time run
// again (steps 1 and 2, 4 and 5 come in pairs from one zone).
public class TutorialTrigger3 : TutorialRelay
{
    [System.NonSerialized] public int contacts;

    bool CanAdvance { get { return controller != null && !controller.challengeArmed && (flow == null || !flow.hintPanelOpen); } }

    void OnTriggerEnter(Collider other)
    {
        contacts += 1;
        if (CanAdvance)
            controller.AdvanceStep();
    }

    protected override void OnTriggerExit(Collider other)
    {
        if (contacts > 0)
            contacts -= 1;
    }

    void Update()
    {
        if (contacts > 0 && CanAdvance && SaveData.instance != null && SaveData.instance.pauseBlocked)
            controller.AdvanceStep();
    }
}
