using OrbelEngine;

// Resizes a widget by dragging the corner or edge its pivot names, within minimum and maximum
// sizes, keeping the opposite edges in place.
public class UIDragResizer : MonoBehaviour
{
    public UIWidget target;
    public UIPivot pivot = UIPivot.BottomRight;
    public int minWidth = 100;
    public int minHeight = 100;
    public int maxWidth = 100000;
    public int maxHeight = 100000;

    [System.NonSerialized] Plane dragPlane;
    [System.NonSerialized] Vector3 startHit;
    [System.NonSerialized] Vector3 startPosition;
    [System.NonSerialized] int startWidth;
    [System.NonSerialized] int startHeight;
    [System.NonSerialized] bool dragging;

    public void OnDragBegan()
    {
        HandleDragStart();
    }

    public void OnDragMoved(Vector2 delta)
    {
        HandleDrag(delta);
    }

    public void OnDragEnded()
    {
        HandleDragEnd();
    }

    public void HandleDragStart()
    {
        if (target == null)
            return;
        Vector3[] c = target.GetWorldRectCorners();
        dragPlane = new Plane(c[0], c[1], c[3]);
        Ray ray = UICamera.GetActivePointerRay();
        float distance;
        if (dragPlane.Raycast(ray, out distance))
        {
            startHit = ray.GetPoint(distance);
            startPosition = target.transform.localPosition;
            startWidth = target.width;
            startHeight = target.height;
            dragging = true;
        }
    }

    public void HandleDrag(Vector2 delta)
    {
        if (!dragging || target == null)
            return;
        Ray ray = UICamera.GetActivePointerRay();
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Transform t = target.transform;
        t.localPosition = startPosition;
        target.SetWidth(startWidth);
        target.SetHeight(startHeight);
        t.position = t.position + (ray.GetPoint(distance) - startHit);
        // The resize turns the local movement into the widget's own axes.
        Vector3 moved = t.localPosition - startPosition;
        t.localPosition = startPosition;
        UIMath.DragResizeWidget(target, pivot, moved.x, moved.y, minWidth, minHeight, maxWidth, maxHeight);
    }

    public void HandleDragEnd()
    {
        dragging = false;
    }
}
