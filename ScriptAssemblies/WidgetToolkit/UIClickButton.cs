using System.Collections.Generic;
using OrbelEngine;

// The toolkit's ordinary button: the state colours of the tint, a sprite per state, a list of
// click callbacks, and an enabled state that is its collider's (the 3D one, else the 2D one), so
// a disabled button cannot be hit; without a collider the component's own flag counts.
public class UIClickButton : UIButtonTint
{
    // The button whose click callbacks are running; clicks do not nest.
    public static UIClickButton current;

    static int s_Made;

    // How many buttons have been made so far (for lookups that keep a finding of none).
    public static int madeCount { get { return s_Made; } }

    public UIClickButton()
    {
        System.Threading.Interlocked.Increment(ref s_Made);
    }

    public string hoverSprite;
    public string pressedSprite;
    public string disabledSprite;
    public Sprite hoverSprite2D;
    public Sprite pressedSprite2D;
    public Sprite disabledSprite2D;
    public List<UIEventCallback> clickCallbacks = new List<UIEventCallback>();
    [System.NonSerialized] public UIAtlasSprite cachedAtlasSprite;
    [System.NonSerialized] public UISpriteAssetWidget cachedSpriteAsset;
    [System.NonSerialized] public string normalSprite;
    [System.NonSerialized] public Sprite normalSprite2D;
    public bool highlightOnDragOver;
    public bool snapToPixels;

    public override bool IsEnabled()
    {
        return enabled && UIToolbox.IsColliderEnabled(gameObject, true);
    }

    public override void SetEnabled(bool value)
    {
        if (IsEnabled() == value)
            return;
        if (UIToolbox.SetColliderEnabled(gameObject, value))
            SetState(value ? State.Normal : State.Disabled, false);
        else
            enabled = value;
    }

    public string GetNormalSprite()
    {
        if (!initialised)
            OnInit();
        return normalSprite;
    }

    public void SetNormalSprite(string value)
    {
        if (cachedAtlasSprite != null && !string.IsNullOrEmpty(normalSprite) && normalSprite == cachedAtlasSprite.spriteName)
        {
            normalSprite = value;
            ShowSprite(value);
            return;
        }
        normalSprite = value;
        if (state == State.Normal)
            ShowSprite(value);
    }

    public Sprite GetNormalSprite2D()
    {
        if (!initialised)
            OnInit();
        return normalSprite2D;
    }

    public void SetNormalSprite2D(Sprite value)
    {
        if (cachedSpriteAsset != null && normalSprite2D == cachedSpriteAsset.GetEngineSprite())
        {
            normalSprite2D = value;
            ShowSprite(value);
            return;
        }
        normalSprite2D = value;
        if (state == State.Normal)
            ShowSprite(value);
    }

    protected override void OnInit()
    {
        base.OnInit();
        cachedAtlasSprite = cachedWidget as UIAtlasSprite;
        cachedSpriteAsset = cachedWidget as UISpriteAssetWidget;
        if (cachedAtlasSprite != null)
            normalSprite = cachedAtlasSprite.spriteName;
        if (cachedSpriteAsset != null)
            normalSprite2D = cachedSpriteAsset.GetEngineSprite();
    }

    public override void SetState(State value, bool instant)
    {
        base.SetState(value, instant);
        if (cachedAtlasSprite != null)
        {
            switch (state)
            {
                case State.Normal: ShowSprite(normalSprite); break;
                case State.Hover: ShowSprite(hoverSprite); break;
                case State.Pressed: ShowSprite(pressedSprite); break;
                case State.Disabled: ShowSprite(disabledSprite); break;
            }
        }
        else if (cachedSpriteAsset != null)
        {
            switch (state)
            {
                case State.Normal: ShowSprite(normalSprite2D); break;
                case State.Hover: ShowSprite(hoverSprite2D); break;
                case State.Pressed: ShowSprite(pressedSprite2D); break;
                case State.Disabled: ShowSprite(disabledSprite2D); break;
            }
        }
    }

    // An empty name or a missing sprite leaves the current one in place.
    void ShowSprite(string name)
    {
        if (cachedAtlasSprite == null || string.IsNullOrEmpty(name) || name == cachedAtlasSprite.spriteName)
            return;
        cachedAtlasSprite.SetSpriteName(name);
        if (snapToPixels)
            cachedAtlasSprite.SnapToPixels();
    }

    void ShowSprite(Sprite sprite)
    {
        if (sprite == null || cachedSpriteAsset == null || sprite == cachedSpriteAsset.GetEngineSprite())
            return;
        cachedSpriteAsset.SetEngineSprite(sprite);
        if (snapToPixels)
            cachedSpriteAsset.SnapToPixels();
    }

    protected override void OnEnable()
    {
        if (!IsEnabled())
        {
            SetState(State.Disabled, true);
            return;
        }
        if (!initialised)
            return;
        if (UICamera.inputScheme == UIInputScheme.Controller)
            HandleHover(UICamera.focusTarget == gameObject);
        else if (UICamera.inputScheme == UIInputScheme.Mouse)
            HandleHover(UICamera.hoverTarget == gameObject);
        else
            SetState(State.Normal, false);
    }

    bool DragHighlights()
    {
        return highlightOnDragOver || (UICamera.activePointer != null && UICamera.activePointer.pressTarget == gameObject);
    }

    protected override void HandleDragOver()
    {
        if (IsEnabled() && DragHighlights())
            base.HandleDragOver();
    }

    protected override void HandleDragOut()
    {
        if (IsEnabled() && DragHighlights())
            base.HandleDragOut();
    }

    protected void OnClicked() { HandleClick(); }

    protected virtual void HandleClick()
    {
        if (current != null || !IsEnabled())
            return;
        current = this;
        try
        {
            UIEventCallback.RunAll(clickCallbacks);
        }
        finally
        {
            current = null;
        }
    }
}
