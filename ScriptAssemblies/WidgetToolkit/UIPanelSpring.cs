using OrbelEngine;

// Moves a panel's object to a target local position in real time while shifting the panel's clip
// offset the opposite way, so the clip rectangle stays where it was on screen as the content
// moves. Scroll areas start it through Begin.
public class UIPanelSpring : MonoBehaviour
{
    // The spring whose finished callback is running, so the callback can tell which one arrived.
    public static UIPanelSpring activeSpring;

    public UICallbackFn finishedCallback;
    [System.NonSerialized] public UIPanel ownPanel;
    [System.NonSerialized] public Transform ownTransform;
    [System.NonSerialized] public UIScrollArea ownScrollArea;
    public Vector3 targetPosition = Vector3.zero;
    public float springStrength = 10.0f;

    // Starts or retargets the object's spring; a completion callback set before is dropped.
    public static UIPanelSpring Begin(GameObject go, Vector3 pos, float strength)
    {
        UIPanelSpring spring = UIToolbox.GetOrAddComponent<UIPanelSpring>(go);
        spring.targetPosition = pos;
        spring.springStrength = strength;
        spring.finishedCallback = null;
        spring.enabled = true;
        return spring;
    }

    public virtual void Start()
    {
        ownPanel = GetComponent<UIPanel>();
        ownScrollArea = GetComponent<UIScrollArea>();
        ownTransform = transform;
    }

    public virtual void Update()
    {
        AdvanceSpring();
    }

    public virtual void AdvanceSpring()
    {
        if (ownTransform == null)
            Start();
        float dt = UIRealTime.GetDeltaTime();
        bool arrived = false;
        Vector3 before = ownTransform.localPosition;
        Vector3 after = UIMath.SpringApproach(before, targetPosition, springStrength, dt);
        if ((after - targetPosition).sqrMagnitude < 0.01f)
        {
            after = targetPosition;
            enabled = false;
            arrived = true;
        }
        ownTransform.localPosition = after;
        Vector3 d = after - before;
        if (ownPanel != null)
        {
            Vector2 offset = ownPanel.GetClipShift();
            ownPanel.SetClipOffset(new Vector2(offset.x - d.x, offset.y - d.y));
        }
        if (ownScrollArea != null)
            ownScrollArea.UpdateBars(false);
        if (arrived && finishedCallback != null)
        {
            activeSpring = this;
            finishedCallback();
            activeSpring = null;
        }
    }
}
