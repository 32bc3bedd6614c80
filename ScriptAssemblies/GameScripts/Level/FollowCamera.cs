using OrbelEngine;

// The side-view camera of a run. It starts at a fixed offset from the rider, looks ahead and
// pulls back as the rider speeds up (by the average of the last 200 speed samples), keeps the
// rider within a band of the view's height, drifts off towards the bike's body when the rider
// crashes and sweeps away when the level is finished.
public class FollowCamera : MonoBehaviour
{
    public const int kSampleCount = 200;

    [System.NonSerialized] public GameObject target;
    [System.NonSerialized] public GameObject body;
    [System.NonSerialized] public RiderState riderState;
    [System.NonSerialized] public float[] speedSamples = new float[kSampleCount];
    [System.NonSerialized] public float offsetY;
    [System.NonSerialized] public float offsetX;
    [System.NonSerialized] public float offsetZ;
    [System.NonSerialized] public Vector3 startPosition;
    [System.NonSerialized] public Vector3 startEuler;
    [System.NonSerialized] public Vector3 restEuler;
    [System.NonSerialized] public bool followModeStarted;
    [System.NonSerialized] public Vector3 finishGoal;
    [System.NonSerialized] public float crashDepth;
    // One-based position of the next sample.
    [System.NonSerialized] public int sampleIndex = 1;
    [System.NonSerialized] public int sampleCount = kSampleCount;
    Camera m_Camera;
    Rigidbody m_TargetBody;

    static bool Paused { get { return SaveData.instance != null && SaveData.instance.paused; } }

    void Start()
    {
        Setup();
    }

    void Update()
    {
        UpdateCamera();
    }

    public void Setup()
    {
        m_Camera = Camera.main;
        m_Camera.transparencySortMode = TransparencySortMode.Orthographic;
        m_Camera.fieldOfView = 27f;
        target = GameObject.Find(LevelObjectNames.Rider);
        body = GameObject.Find(RiderState.BodyObjectName);
        riderState = target.GetComponent<RiderState>();
        m_TargetBody = target.GetComponent<Rigidbody>();
        int generation = (int)iPhone.generation;
        bool wide = generation == 8 || generation == 9 || generation == 11;
        transform.position = target.transform.position + (wide ? new Vector3(-3f, 2f, -18f) : new Vector3(-2f, 2f, -18f));
        transform.eulerAngles = new Vector3(8f, 14.3f, 0.5f);
        Vector3 offset = transform.position - target.transform.position;
        offsetX = offset.x;
        offsetY = offset.y;
        offsetZ = offset.z;
        // The pre-roll: 50 moves (100 samples) settle the height and start the average.
        for (int i = 0; i < 50; ++i)
        {
            Vector3 v = m_Camera.WorldToViewportPoint(target.transform.position);
            float x = target.transform.position.x - AverageSpeed() * 0.2f + offsetX;
            float y = transform.position.y - (0.65f - v.y);
            float z = offsetZ - AverageSpeed() / 1.2f;
            transform.position = new Vector3(x, y, z);
        }
        restEuler = Vector3.zero;
        startPosition = transform.position;
        offsetY = transform.position.y - target.transform.position.y;
        startEuler = transform.eulerAngles;
    }

    // Adds one sample of the target's speed (above 17 it counts 2.4 times) and answers the
    // average of the 200 slots, each cut to a whole number.
    public float AverageSpeed()
    {
        float s = m_TargetBody.velocity.magnitude;
        if (s > 17f)
            s = 17f + (s - 17f) * 2.4f;
        speedSamples[sampleIndex - 1] = s;
        if (sampleIndex % sampleCount == 0)
            sampleIndex = 0;
        sampleIndex += 1;
        int sum = 0;
        for (int i = 0; i < speedSamples.Length; ++i)
            sum += (int)speedSamples[i];
        return (float)sum / sampleCount;
    }

    public void UpdateCamera()
    {
        if (Paused)
            return;
        RiderState s = riderState;
        if (!s.finished && !s.stopped)
        {
            Vector3 v = m_Camera.WorldToViewportPoint(target.transform.position);
            float shift = 0f;
            if (v.y > 0.72f)
                shift = (0.72f - v.y) * (-0.5f + 5f * v.y);
            else if (v.y < 0.6f)
                shift = (0.6f - v.y) * (-0.5f + 2f - 2f * v.y);
            float x = target.transform.position.x - AverageSpeed() * 0.12f + offsetX;
            float y = transform.position.y - shift;
            float z = offsetZ - AverageSpeed() / 1.2f;
            transform.position = new Vector3(x, y, z);
        }
        else if (s.stopped && !s.finished)
        {
            if (!followModeStarted)
            {
                crashDepth = transform.position.z - 10f;
                followModeStarted = true;
            }
            Vector3 bodyPosition = body.transform.position;
            Vector3 goal = new Vector3(bodyPosition.x + offsetX, bodyPosition.y + 5f * offsetY, crashDepth);
            transform.position = Vector3.Lerp(transform.position, goal, 0.4f * Time.deltaTime);
        }
        else
        {
            if (!followModeStarted)
            {
                followModeStarted = true;
                finishGoal = transform.position + new Vector3(50f, 20f, 10f);
            }
            transform.position = Vector3.Lerp(transform.position, finishGoal, 0.2f * Time.deltaTime);
            transform.localEulerAngles = Vector3.Slerp(transform.localEulerAngles, restEuler, 0.2f * Time.deltaTime);
        }
        RunTrace.CameraAt(transform.position.x);
    }

    // A run starts again: an empty ring, the start pose, and the crash and finish modes re-armed.
    public void SnapToTarget()
    {
        speedSamples = new float[kSampleCount];
        transform.position = startPosition;
        transform.eulerAngles = startEuler;
        followModeStarted = false;
    }
}

// A lighter camera: a fixed horizontal offset and depth from its target, correcting only the
// height to keep the target within a band of the view (also while paused).
public class SimpleFollowCamera : MonoBehaviour
{
    public GameObject target;
    [System.NonSerialized] public float offsetX;
    [System.NonSerialized] public float offsetZ;
    [System.NonSerialized] public Vector3 startPosition;

    void Start()
    {
        Setup();
    }

    void Update()
    {
        UpdateCamera();
    }

    public void Setup()
    {
        offsetX = transform.position.x - target.transform.position.x;
        offsetZ = transform.position.z - target.transform.position.z;
        startPosition = transform.position;
    }

    public void UpdateCamera()
    {
        Vector3 v = Camera.main.WorldToViewportPoint(target.transform.position);
        float shift = 0f;
        if (v.y < 0.4f)
            shift = 0.4f - v.y;
        else if (v.y > 0.7f)
            shift = 0.7f - v.y;
        transform.position = new Vector3(target.transform.position.x + offsetX, transform.position.y - shift, offsetZ);
    }

    // Reached by name only.
    public void ResetPosition()
    {
        transform.position = startPosition;
    }
}
