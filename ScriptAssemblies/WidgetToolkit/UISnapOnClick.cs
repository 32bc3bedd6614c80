using OrbelEngine;

// On an item: a click centres it, through the snap-to-child component above it when there is one,
// else by springing the clipped panel above it. A panel without a scroll area springs on both axes.
public class UISnapOnClick : MonoBehaviour
{
    public void OnClicked()
    {
        HandleClick();
    }

    public void HandleClick()
    {
        UISnapToChild snap = UIToolbox.FindInAncestors<UISnapToChild>(gameObject);
        UIPanel panel = UIPanel.Find(transform);
        if (snap != null)
        {
            if (snap.enabled)
                snap.CenterOn(transform);
            return;
        }
        if (panel == null || panel.GetClipMode() == UIClipMode.Off)
            return;
        Transform pt = panel.transform;
        UIScrollArea area = panel.GetComponent<UIScrollArea>();
        Vector3 offset = -pt.InverseTransformPoint(transform.position);
        if (area != null && !area.CanMoveHorizontally())
            offset.x = pt.localPosition.x;
        if (area != null && !area.CanMoveVertically())
            offset.y = pt.localPosition.y;
        UIPanelSpring.Begin(panel.gameObject, offset, 6.0f);
    }
}
