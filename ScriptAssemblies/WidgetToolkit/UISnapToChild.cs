using OrbelEngine;

// Sits on the object whose children are the pages or items of a scroll area. When a drag of the
// area or of one of its bars ends, it picks the child nearest the panel's centre (where the drag's
// momentum would have carried it), steps one child further after a drag longer than the paging
// distance, and springs the panel so that the child sits in the centre.
public class UISnapToChild : MonoBehaviour
{
    public delegate void CenterCallback(GameObject centered);

    public UICallbackFn onFinished;
    public CenterCallback onCenter;
    [System.NonSerialized] public UIScrollArea scrollArea;
    [System.NonSerialized] public GameObject centeredObject;
    public float strength = 8.0f;
    public float pagingDistance;


    public GameObject GetCenteredObject()
    {
        return centeredObject;
    }

    public void OnEnable()
    {
        Recenter();
        if (scrollArea != null)
            scrollArea.onDragFinished = HandleDragFinished;
    }

    public void OnDisable()
    {
        if (scrollArea != null)
            scrollArea.onDragFinished -= HandleDragFinished;
    }

    public void OnValidate()
    {
        pagingDistance = Mathf.Abs(pagingDistance);
    }

    public void HandleDragFinished()
    {
        if (enabled)
            Recenter();
    }

    // The centre of the panel's clip region in world space.
    static Vector3 PanelCentre(UIPanel panel)
    {
        Vector3[] c = panel.GetWorldRectCorners();
        return (c[2] + c[0]) * 0.5f;
    }

    public void Recenter()
    {
        if (scrollArea == null)
        {
            scrollArea = UIToolbox.FindInAncestors<UIScrollArea>(gameObject);
            if (scrollArea == null)
            {
                Debug.LogWarning(GetType().Name + " needs a " + typeof(UIScrollArea).Name + " on a parent object", this);
                enabled = false;
                return;
            }
            scrollArea.onDragFinished = HandleDragFinished;
            if (scrollArea.horizontalBar != null)
                scrollArea.horizontalBar.onDragFinished = HandleDragFinished;
            if (scrollArea.verticalBar != null)
                scrollArea.verticalBar.onDragFinished = HandleDragFinished;
        }
        UIPanel panel = scrollArea.GetPanel();
        Transform t = transform;
        if (panel == null || t.childCount == 0)
            return;
        Vector3 centre = PanelCentre(panel);
        Vector3 m = scrollArea.GetMomentum() * scrollArea.momentumAmount;
        Vector3 d = UIMath.DampVelocity(ref m, 9.0f, 2.0f);
        Vector3 pick = centre - d * 0.05f;
        scrollArea.SetMomentum(Vector3.zero);

        float best = float.MaxValue;
        Transform chosen = null;
        int index = 0;
        for (int i = 0, n = t.childCount; i < n; ++i)
        {
            Transform child = t.GetChild(i);
            if (!child.gameObject.activeInHierarchy)
                continue;
            float sq = (child.position - pick).sqrMagnitude;
            if (sq < best)
            {
                best = sq;
                chosen = child;
                index = i;
            }
        }

        UICamera.MouseOrTouch touch = UICamera.activePointer;
        if (pagingDistance > 0.0f && touch != null && centeredObject != null && chosen != null &&
            centeredObject.transform == chosen)
        {
            Vector2 drag = touch.accumulatedDelta;
            float measure;
            if (scrollArea.movement == UIScrollArea.Axes.Horizontal)
                measure = drag.x;
            else if (scrollArea.movement == UIScrollArea.Axes.Vertical)
                measure = drag.y;
            else
                measure = drag.magnitude;
            if (measure > pagingDistance && index > 0)
                chosen = t.GetChild(index - 1);
            else if (measure < -pagingDistance && index < t.childCount - 1)
                chosen = t.GetChild(index + 1);
        }
        CenterOn(chosen, centre);
    }

    public void CenterOn(Transform target)
    {
        if (scrollArea != null && scrollArea.GetPanel() != null)
            CenterOn(target, PanelCentre(scrollArea.GetPanel()));
    }

    public void CenterOn(Transform target, Vector3 panelCentre)
    {
        UIPanel panel = scrollArea != null ? scrollArea.GetPanel() : null;
        if (panel != null && target != null)
        {
            centeredObject = target.gameObject;
            Transform pt = panel.transform;
            Vector3 offset = pt.InverseTransformPoint(target.position) - pt.InverseTransformPoint(panelCentre);
            if (!scrollArea.CanMoveHorizontally())
                offset.x = 0.0f;
            if (!scrollArea.CanMoveVertically())
                offset.y = 0.0f;
            offset.z = 0.0f;
            UIPanelSpring spring = UIPanelSpring.Begin(panel.gameObject, pt.localPosition - offset, strength);
            spring.finishedCallback = onFinished;
        }
        else
        {
            centeredObject = null;
        }
        if (onCenter != null)
            onCenter(centeredObject);
    }
}
