using System.Collections;
using System.Globalization;
using OrbelEngine;
using OrbelEngine.Events;

// The rider's start event: listeners stored with the level receive the rider's name.
[System.Serializable]
public class RiderEvent : OrbelEvent<string>
{
}

// The demo level's rider: its body falls onto the ground and drives along it, pushed at every
// fixed step while a ray down from the body finds ground, until it drives off the ground's end.
// The script says where it is (and the screen's size) when it starts and every 100 frames after,
// with the ground's distance below it. A coroutine waits a frame and then a second and a half of
// game time; a repeating invoke reports every three seconds. Its riding settings are stored with
// the level and reported when it starts, and so are the listeners of its start event. The ride
// covers its distance by game time, keeps the best distance in the preferences (a second run
// prints what the first stored), and the player quits when the ride reaches the finish. The rider
// steers by the level's direction pad (while its right or left button is held the rider turns)
// and, where the pad holds no direction, by the input's horizontal axis (the arrow keys). When it
// starts it tints its body purple through the body renderer's own material instance. Its engine
// tone (the rider's audio source) rises in pitch with the body's speed; the position lines say
// the pitch. The HUD's distance label shows the distance ridden, in the built-in dynamic font.
// It gives its body a distance trail, which leaves a ribbon while the ground ray finds ground, and
// makes the level's panel an echo object whose checker it keeps scrolling through the pool of echo
// tweens, updated every frame; every 100 frames it says how many ribbons it draws and where the
// panel's texture stands. The back wheel's dust is thrown only while the wheel is on the ground:
// its emission is off while the rider is airborne, and a burst marks each landing (said with the
// dust's particle count).
public class DemoRider : MonoBehaviour
{
    public float speed = 0.05f;      // units per frame the rider rides at
    public float turn = 3.0f;        // degrees per frame its wheels turn
    public RiderEvent started = new RiderEvent();
    const float kWait = 1.5f;        // seconds the coroutine waits
    const float kFirstReport = 2.5f; // seconds to the first report
    const float kReportPeriod = 3.0f;
    const float kRideSpeed = 1.5f;   // units of the ride per second of game time
    const float kFinish = 30.0f;     // the ride's length
    const string kBestKey = "DemoRider best distance";
    const string kTitleName = "Screen Title";
    const float kDrive = 8.0f;       // push along x, as an acceleration
    const float kGroundRay = 2.0f;   // how far down the ground is looked for
    const string kPadName = "Pad";   // the level's direction pad, found by name at start
    const string kSteerAxis = "Horizontal";
    static readonly Color kBodyTint = new Color(0.62f, 0.25f, 0.85f, 1.0f); // the rider's own jersey
    static readonly Vector3 kCratePosition = new Vector3(3.0f, 0.5f, 2.5f);
    int m_Frames;
    float m_Distance;
    bool m_Finished;
    Transform m_Transform;           // looked up once: each transform read is an engine call
    Rigidbody m_Body;
    float m_Ground = -1.0f;          // distance to the ground at the last fixed step, -1 when none
    DirectionPadBase m_Pad;
    int m_Turning;                   // +1 turning right, -1 left, 0 not turning
    Animation m_Animation;           // plays "Idle", and "Lean" while the rider turns
    Transform m_FrontBone;
    const string kFrontBonePath = "Body/Body Front Bone";
    const int kBoneReportFrame = 300;
    const float kIdlePitch = 0.8f;       // the engine's pitch standing still
    const float kPitchPerSpeed = 0.1f;   // and what each unit per second of speed adds
    const float kTopPitch = 2.0f;
    AudioSource m_Engine;
    const string kDistanceLabelName = "HUD Distance";
    const string kProgressBarName = "HUD Progress Frame";
    const string kHudFontName = "Arial.ttf";
    const string kDistanceText = "Distance ";
    UITextLabel m_DistanceLabel;
    GUIText m_Title;
    UIValueBar m_ProgressBar;
    DistanceTrail m_Trail;           // on the body
    const string kBodyName = "Body";
    EchoGameObject m_EchoPanel;
    const string kEchoPanelName = "Echo Panel";
    const int kTweenPool = 8;
    const float kPanelScroll = 0.25f;   // texture widths a second the panel's checker moves
    const string kTrailShader = "Sprites/Default";
    static readonly Color kTrailColour = new Color(1.0f, 0.85f, 0.55f, 0.8f);
    const float kTrailHalfWidth = 0.12f;
    const float kTrailLifetime = 0.8f;
    // A point every quarter unit: the drop onto the ground at the start makes none of the ribbon
    // (the first frames look the same however fast they come), the ride a point every few frames.
    const float kTrailSpacing = 0.25f;
    const string kDustName = "Wheel Back Dust";
    const int kLandingBurst = 20;    // dust particles thrown at once when the rider lands
    // The ground below the body farther than this and the wheels are off it (riding, the ground
    // is about 0.69 below the body).
    const float kAirborneGround = 0.75f;
    ParticleSystem m_Dust;

    // How much of the ride is behind it: 0 at the start, 1 at the finish.
    public float GetProgress()
    {
        return Mathf.Clamp01(m_Distance / kFinish);
    }

    void Start()
    {
        m_Transform = transform;
        m_Body = GetComponent<Rigidbody>();
        m_Animation = animation;
        m_Engine = audio;
        m_FrontBone = m_Transform.Find(kFrontBonePath);
        m_Body.freezeRotation = true; // pushed against the wheels' friction it would tip over
        GameObject pad = GameObject.Find(kPadName);
        m_Pad = pad != null ? pad.GetComponent<DirectionPadBase>() : null;
        Debug.Log("DemoRider starts at " + m_Transform.position + " on " + gameObject.name + ", speed " + speed + ", turn " + turn +
                  ", screen " + Screen.width + " x " + Screen.height);
        started.Invoke(gameObject.name);
        TintBody();
        StartCoroutine(Wait());
        InvokeRepeating("Report", kFirstReport, kReportPeriod);
        float best = PlayerPrefs.GetFloat(kBestKey, -1.0f);
        Debug.Log("DemoRider best distance so far: " + (best < 0.0f ? "none" : best.ToString("F1")));
        ShowBestOnTitle(best);
        ReportDemoBundle();
        PlaceCrate();
        new GameObject("DemoGui").AddComponent<DemoGui>();
        FindDistanceLabel();
        SetUpTrail();
        GameObject dust = GameObject.Find(kDustName);
        m_Dust = dust != null ? dust.particleSystem : null;
        EchoTween.InitPool(kTweenPool, false);
        GameObject panel = GameObject.Find(kEchoPanelName);
        if (panel != null)
        {
            m_EchoPanel = EchoGameObject.Attach(panel, false, false, null, null);
            EchoTween.Scroll(m_EchoPanel, kPanelScroll, 0.0f, 0.0f, 0.0f, 0.0f);
        }
    }

    // The HUD's label, found by name; a label stored without a font gets the built-in one.
    // The screen's GUI text title shows the best distance; a tap on it is reported.
    void ShowBestOnTitle(float best)
    {
        GameObject title = GameObject.Find(kTitleName);
        m_Title = title != null ? title.guiText : null;
        if (m_Title != null)
            m_Title.text = "Best " + (best < 0.0f ? "none" : best.ToString("F1", CultureInfo.InvariantCulture));
    }

    void CheckTitleTap()
    {
        if (m_Title == null)
            return;
        for (int i = 0; i < Input.touchCount; i++)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase != TouchPhase.Began)
                continue;
            Camera camera = Camera.main;
            GUILayer layer = camera != null ? camera.GetComponent<GUILayer>() : null;
            if (layer != null && layer.HitTest(touch.position) == m_Title)
                Debug.Log("DemoRider title tapped");
        }
    }

    void FindDistanceLabel()
    {
        GameObject hud = GameObject.Find(kDistanceLabelName);
        m_DistanceLabel = hud != null ? hud.GetComponent<UITextLabel>() : null;
        if (m_DistanceLabel != null && !m_DistanceLabel.HasFont())
            m_DistanceLabel.SetDirectFont(Resources.GetBuiltinResource<Font>(kHudFontName));
        ShowDistance();
    }

    void ShowDistance()
    {
        if (m_DistanceLabel != null)
            m_DistanceLabel.SetText(kDistanceText + m_Distance.ToString("F1", CultureInfo.InvariantCulture));
        ShowProgress();
    }

    // The HUD's progress bar (a value bar the HUD's script makes at its start) shows how much of the
    // ride is behind.
    void ShowProgress()
    {
        if (m_ProgressBar == null)
        {
            GameObject bar = GameObject.Find(kProgressBarName);
            m_ProgressBar = bar != null ? bar.GetComponent<UIValueBar>() : null;
        }
        if (m_ProgressBar != null)
            m_ProgressBar.SetValue(GetProgress());
    }

    // The body's ribbon: a warm colour fading out and narrowing towards its oldest point, drawn
    // with the sprite shader (which takes the vertex colours).
    void SetUpTrail()
    {
        Transform body = m_Transform.Find(kBodyName);
        if (body == null)
            return;
        m_Trail = body.gameObject.AddComponent<DistanceTrail>();
        m_Trail.minSpacing = kTrailSpacing;
        TrailAppearance look = m_Trail.appearance;
        look.material = new Material(Shader.Find(kTrailShader));
        look.lifetime = kTrailLifetime;
        look.widthOverAge = new AnimationCurve(new Keyframe(0.0f, kTrailHalfWidth), new Keyframe(1.0f, 0.0f));
        Gradient fade = new Gradient();
        fade.SetKeys(new[] { new GradientColorKey(kTrailColour, 0.0f), new GradientColorKey(kTrailColour, 1.0f) },
                     new[] { new GradientAlphaKey(kTrailColour.a, 0.0f), new GradientAlphaKey(0.0f, 1.0f) });
        look.colourOverAge = fade;
    }

    // A crate by the track, behind the rider's path and to its right: the engine's cube
    // primitive on the ground, reporting the pointer's messages.
    static void PlaceCrate()
    {
        GameObject crate = GameObject.CreatePrimitive(PrimitiveType.Cube);
        crate.transform.position = kCratePosition;
        crate.AddComponent<DemoCrate>();
        Debug.Log("DemoRider placed a " + crate.name + " at " + crate.transform.position);
    }

    // The body wears the rider's colour: its renderer's own copy of the shared body material,
    // tinted, so that other objects drawn with the shared material keep theirs.
    void TintBody()
    {
        SkinnedMeshRenderer body = GetComponentInChildren<SkinnedMeshRenderer>();
        if (body == null)
            return;
        Material own = body.material;
        own.color = kBodyTint;
        Debug.Log("DemoRider tints its body's " + own.name + " " + kBodyTint);
    }

    // Opens the data folder's plain demo bundle, names what it holds and what draws, and lets it go.
    static void ReportDemoBundle()
    {
        string path = Application.streamingAssetsPath + "/demo.orbel3d";
        AssetBundle bundle = AssetBundle.CreateFromFile(path);
        if (bundle == null)
        {
            Debug.Log("DemoRider found no demo bundle at " + path);
            return;
        }
        Object[] assets = bundle.LoadAll();
        string[] names = new string[assets.Length];
        for (int i = 0; i < assets.Length; i++)
            names[i] = assets[i].name;
        string device = SystemInfo.graphicsDeviceName;
        Debug.Log("DemoRider opened the demo bundle holding " + string.Join(", ", names) + "; graphics device " +
                  (device.Length > 0 ? device : "none"));
        bundle.Unload(true);
    }

    void FixedUpdate()
    {
        RaycastHit hit;
        m_Ground = Physics.Raycast(m_Body.position, Vector3.down, out hit, kGroundRay) ? hit.distance : -1.0f;
        if (m_Ground >= 0.0f)
            m_Body.AddForce(kDrive, 0.0f, 0.0f, ForceMode.Acceleration);
    }

    void Update()
    {
        ++m_Frames;
        if (m_Trail != null)
            m_Trail.emitEnabled = m_Ground >= 0.0f;
        ThrowDust();
        EchoTween.UpdateAll();
        Steer();
        SetEnginePitch();
        CheckTitleTap();
        m_Distance += kRideSpeed * Time.deltaTime;
        ShowDistance();
        if (m_Distance >= kFinish && !m_Finished)
        {
            m_Finished = true;
            Debug.Log("DemoRider reached the finish at frame " + m_Frames + ", quitting");
            Application.Quit();
        }
        if (m_Frames == 1 || m_Frames % 100 == 0)
            Debug.Log("DemoRider frame " + m_Frames + ": position " + m_Transform.position + ", rotation " + m_Transform.eulerAngles
                      + ", " + Ground() + EnginePitch());
        if (m_Frames % 100 == 0)
            ReportTrailsAndPanel();
        if (m_Frames == kBoneReportFrame && m_FrontBone != null)
            Debug.Log("DemoRider front bone angle at frame " + m_Frames + ": " + m_FrontBone.localEulerAngles.z.ToString("F1"));
    }

    // Dust only while on the ground; a burst when the wheel comes down.
    void ThrowDust()
    {
        if (m_Dust == null)
            return;
        bool onGround = m_Ground >= 0.0f && m_Ground <= kAirborneGround;
        if (onGround == m_Dust.enableEmission)
            return;
        m_Dust.enableEmission = onGround;
        if (!onGround)
            return;
        m_Dust.Emit(kLandingBurst);
        Debug.Log("DemoRider lands at frame " + m_Frames + ": a burst of " + kLandingBurst + " dust particles, " + m_Dust.particleCount + " in all");
    }

    void ReportTrailsAndPanel()
    {
        int strips = m_Trail != null ? m_Trail.StripCount() : 0;
        Vector4 offsets = m_EchoPanel != null ? m_EchoPanel.GetTextureOffsets() : Vector4.zero;
        Debug.Log("DemoRider trails at frame " + m_Frames + ": " + strips + " strip" + (strips == 1 ? "" : "s") + ", echo panel offsets " +
                  offsets.x.ToString("0.00") + ", " + offsets.y.ToString("0.00"));
    }

    // While the pad holds right (or left) the rider turns by `turn` degrees a frame in the side
    // view's plane, clockwise to the right; without the pad by the horizontal axis times `turn`
    // (-1 left to 1 right). It says when a turn starts and where it ends.
    void Steer()
    {
        int padDirection = 0;
        if (m_Pad != null)
            padDirection = m_Pad.IsPressed(DirectionPadBase.Right) ? 1 : m_Pad.IsPressed(DirectionPadBase.Left) ? -1 : 0;
        float steer = padDirection != 0 ? padDirection : Input.GetAxis(kSteerAxis);
        int direction = steer > 0.0f ? 1 : steer < 0.0f ? -1 : 0;
        if (direction != m_Turning)
        {
            if (direction != 0)
                Debug.Log("DemoRider turns " + (direction > 0 ? "right" : "left") + " at frame " + m_Frames);
            else
                Debug.Log("DemoRider stops turning at frame " + m_Frames + ", rotation " + m_Transform.eulerAngles);
            Lean(m_Turning == 0, direction == 0);
            m_Turning = direction;
        }
        if (direction != 0)
            m_Transform.Rotate(0.0f, 0.0f, -steer * turn);
    }

    // The rider leans into a turn and straightens up after it, cross-fading between its clips.
    void Lean(bool wasStraight, bool isStraight)
    {
        if (m_Animation == null || wasStraight == isStraight)
            return;
        m_Animation.CrossFade(isStraight ? "Idle" : "Lean");
        Debug.Log(isStraight ? "DemoRider stops leaning at frame " + m_Frames : "DemoRider leans at frame " + m_Frames);
    }

    void SetEnginePitch()
    {
        if (m_Engine != null)
            m_Engine.pitch = Mathf.Min(kIdlePitch + m_Body.velocity.magnitude * kPitchPerSpeed, kTopPitch);
    }

    string EnginePitch()
    {
        return m_Engine != null ? ", engine pitch " + m_Engine.pitch.ToString("0.00") : "";
    }

    // Called by the "Lean" clip's event when the lean is nearly complete.
    void Leaned(float angle)
    {
        Debug.Log("DemoRider leaned " + angle.ToString("F1"));
    }

    string Ground()
    {
        return m_Ground >= 0.0f ? "ground " + m_Ground.ToString("0.00") + " below" : "no ground below";
    }

    IEnumerator Wait()
    {
        yield return null;
        Debug.Log("DemoRider coroutine resumed at frame " + m_Frames);
        yield return new WaitForSeconds(kWait);
        Debug.Log("DemoRider coroutine waited " + kWait + " s, at frame " + m_Frames);
    }

    // The player's shut-down writes the preferences after this.
    void OnApplicationQuit()
    {
        float best = PlayerPrefs.GetFloat(kBestKey, 0.0f);
        if (m_Distance > best)
            PlayerPrefs.SetFloat(kBestKey, m_Distance);
        Debug.Log("DemoRider rode " + m_Distance.ToString("F1") + " in " + m_Frames + " frames");
    }

    // The listener the level wires to the start event.
    void Greet(string rider)
    {
        Debug.Log("DemoRider start event called the level's listener for " + rider);
    }

    void Report()
    {
        Debug.Log("DemoRider report at frame " + m_Frames + ": position " + m_Transform.position + ", " + Ground());
    }
}
