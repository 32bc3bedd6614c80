using OrbelEngine;

// Copies its alpha onto the widget and the panel of its object every frame, so that whatever
// changes the field during the frame (an animation curve bound to it) reaches them.
public class UIAnimatedAlpha : MonoBehaviour
{
    [System.NonSerialized] public UIWidget cachedWidget;
    [System.NonSerialized] public UIPanel cachedPanel;
    public float alpha = 1.0f;

    public void OnEnable()
    {
        cachedWidget = GetComponent<UIWidget>();
        cachedPanel = GetComponent<UIPanel>();
        LateUpdate();
    }

    public void LateUpdate()
    {
        if (cachedWidget != null)
            cachedWidget.SetAlpha(alpha);
        if (cachedPanel != null)
            cachedPanel.SetAlpha(alpha);
    }
}
