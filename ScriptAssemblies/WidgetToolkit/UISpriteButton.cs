using OrbelEngine;

// The simplest button: an atlas sprite widget shows a normal, hover, pressed or disabled sprite,
// and the object's collider is the button's enabled state.
public class UISpriteButton : MonoBehaviour
{
    public UIAtlasSprite target;
    public string normalSprite;
    public string hoverSprite;
    public string pressedSprite;
    public string disabledSprite;
    public bool snapToPixels = true;

    public bool IsEnabled()
    {
        Collider c = GetComponent<Collider>();
        return c != null && c.enabled;
    }

    public void SetEnabled(bool value)
    {
        Collider c = GetComponent<Collider>();
        if (c == null || c.enabled == value)
            return;
        c.enabled = value;
        UpdateImage();
    }

    void OnEnable()
    {
        if (target == null)
            target = GetComponentInChildren<UIAtlasSprite>();
        UpdateImage();
    }

    void OnValidate()
    {
        if (target == null)
            return;
        string shown = target.spriteName;
        if (string.IsNullOrEmpty(normalSprite)) normalSprite = shown;
        if (string.IsNullOrEmpty(hoverSprite)) hoverSprite = shown;
        if (string.IsNullOrEmpty(pressedSprite)) pressedSprite = shown;
        if (string.IsNullOrEmpty(disabledSprite)) disabledSprite = shown;
    }

    public void UpdateImage()
    {
        if (target == null)
            return;
        if (IsEnabled())
            SetSprite(UICamera.IsPointedAt(gameObject) ? hoverSprite : normalSprite);
        else
            SetSprite(disabledSprite);
    }

    void OnHoverChanged(bool over)
    {
        if (IsEnabled() && target != null)
            SetSprite(over ? hoverSprite : normalSprite);
    }

    void OnPressChanged(bool pressed)
    {
        if (pressed)
            SetSprite(pressedSprite);
        else
            UpdateImage();
    }

    // A name the atlas lacks leaves the shown sprite.
    public void SetSprite(string spriteName)
    {
        UISpriteAtlas atlas = target != null ? target.GetAtlas() : null;
        if (atlas == null || atlas.FindSprite(spriteName) == null)
            return;
        target.SetSpriteName(spriteName);
        if (snapToPixels)
            target.SnapToPixels();
    }
}
