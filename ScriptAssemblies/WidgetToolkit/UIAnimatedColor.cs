using OrbelEngine;

// Copies its colour onto the widget of its object every frame, so that whatever changes the field
// during the frame (an animation curve bound to it) reaches the widget. Without a widget it does
// nothing.
public class UIAnimatedColor : MonoBehaviour
{
    [System.NonSerialized] public UIWidget cachedWidget;
    public Color color = Color.white;

    public void OnEnable()
    {
        cachedWidget = GetComponent<UIWidget>();
        LateUpdate();
    }

    public void LateUpdate()
    {
        if (cachedWidget != null)
            cachedWidget.SetColor(color);
    }
}
