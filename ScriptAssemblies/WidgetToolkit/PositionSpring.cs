using OrbelEngine;

// Pulls its transform towards a target position with a frame-rate independent spring (on the
// scaled clock unless told otherwise) and reports its arrival: the spring stops once the remaining
// squared distance falls to a small share of the one it started with (a thousandth in world
// space, a hundred-thousandth locally), snaps to the target and switches itself off. Grid
// layouts, camera panners and panels keeping content inside start it through Begin.
public class PositionSpring : MonoBehaviour
{
    // The spring whose finish notifications are running.
    public static PositionSpring current;

    public UICallbackFn onFinished;
    public GameObject messageTarget;
    public string messageName;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIScrollArea scrollArea;
    public Vector3 target = Vector3.zero;
    public float strength = 10.0f;
    public bool worldSpace;
    public bool useUnscaledTime;
    public bool updateScrollArea;
    [System.NonSerialized] public float threshold;

    // Retargets the object's spring (adding one when there is none); a stopped spring measures its
    // stopping distance again from where it starts now.
    public static PositionSpring Begin(GameObject go, Vector3 pos, float strength)
    {
        PositionSpring spring = UIToolbox.GetOrAddComponent<PositionSpring>(go);
        spring.target = pos;
        spring.strength = strength;
        spring.onFinished = null;
        if (!spring.enabled)
        {
            spring.threshold = 0.0f;
            spring.enabled = true;
        }
        return spring;
    }

    public void Start()
    {
        cachedTransform = transform;
        if (updateScrollArea)
            scrollArea = UIToolbox.FindInAncestors<UIScrollArea>(gameObject);
    }

    public void Update()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        float delta = useUnscaledTime ? UIRealTime.GetDeltaTime() : Time.deltaTime;
        Vector3 p = worldSpace ? cachedTransform.position : cachedTransform.localPosition;
        if (threshold == 0.0f)
            threshold = (target - p).sqrMagnitude * (worldSpace ? 0.001f : 0.00001f);
        // A strength or target that is not a number would carry the object away with it.
        if (float.IsNaN(strength) || float.IsNaN(threshold))
        {
            enabled = false;
            return;
        }
        p = UIMath.SpringApproach(p, target, strength, delta);
        Write(p);
        if (threshold >= (target - p).sqrMagnitude)
        {
            Write(target);
            Finish();
            enabled = false;
        }
        if (scrollArea != null)
            scrollArea.UpdateBars(true);
    }

    void Write(Vector3 p)
    {
        if (worldSpace)
            cachedTransform.position = p;
        else
            cachedTransform.localPosition = p;
    }

    void Finish()
    {
        current = this;
        try
        {
            if (onFinished != null)
                onFinished();
            if (messageTarget != null && !string.IsNullOrEmpty(messageName))
                messageTarget.SendMessage(messageName, this, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            current = null;
        }
    }
}
