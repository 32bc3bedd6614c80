using OrbelEngine;

// A button's feedback colour: follows the hover, press, select and drag notifications of the
// event system and fades its target (a widget, else a renderer's material, else a light) to the
// colour of the state. A target with none of them shows no colours.
public class UIButtonTint : UIWidgetContainerBase
{
    public enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 }

    public GameObject animatedTarget;
    [System.NonSerialized] public UIWidget cachedWidget;
    public Color hoverColor = new Color(225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
    public Color pressedColor = new Color(183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f);
    public Color disabledColor = Color.grey;
    public float duration = 0.2f;
    [System.NonSerialized] public Color startingColor = new Color(0, 0, 0, 0);
    [System.NonSerialized] public Color defaultColor = new Color(0, 0, 0, 0);
    [System.NonSerialized] public bool initialised;
    [System.NonSerialized] public State state = State.Normal;

    public State GetState() { return state; }
    public void SetStateValue(State value) { SetState(value, false); }

    public Color GetDefaultColor()
    {
        if (!initialised)
            OnInit();
        return defaultColor;
    }

    public void SetDefaultColor(Color value)
    {
        if (!initialised)
            OnInit();
        defaultColor = value;
        // The current state is applied again with the new colour: a request for the state already
        // shown would do nothing, so the state passes through Disabled first.
        State kept = state;
        state = State.Disabled;
        SetState(kept, false);
    }

    public void ResetDefaultColor() { SetDefaultColor(startingColor); }

    public virtual void SetState(State value, bool instant)
    {
        if (!initialised)
        {
            initialised = true;
            OnInit();
        }
        if (state == value)
            return;
        state = value;
        UpdateColor(instant);
    }

    void UpdateColor(bool instant)
    {
        if (animatedTarget == null)
            return;
        Color target;
        switch (state)
        {
            case State.Hover: target = hoverColor; break;
            case State.Pressed: target = pressedColor; break;
            case State.Disabled: target = disabledColor; break;
            default: target = defaultColor; break;
        }
        ColorTween tween = ColorTween.Begin(animatedTarget, duration, target);
        if (instant && tween != null)
        {
            tween.SetValue(tween.to);
            tween.enabled = false;
        }
    }

    protected void Awake()
    {
        if (!initialised)
            OnInit();
    }

    protected void Start()
    {
        if (!IsEnabled())
            SetState(State.Disabled, true);
    }

    protected virtual void OnInit()
    {
        initialised = true;
        if (animatedTarget == null)
            animatedTarget = gameObject;
        cachedWidget = animatedTarget.GetComponent<UIWidget>();
        Color found;
        if (cachedWidget != null)
            found = cachedWidget.color;
        else
        {
            Renderer r = animatedTarget.GetComponent<Renderer>();
            Light l = animatedTarget.GetComponent<Light>();
            if (r != null)
                found = Application.isPlaying ? r.material.color : r.sharedMaterial.color;
            else if (l != null)
                found = l.color;
            else
            {
                animatedTarget = null;
                initialised = false;
                return;
            }
        }
        defaultColor = startingColor = found;
    }

    public virtual bool IsEnabled() { return enabled; }
    public virtual void SetEnabled(bool value) { enabled = value; }

    // The event system's notifications, by the names it sends them under.
    protected void OnHoverChanged(bool over) { HandleHover(over); }
    protected void OnPressChanged(bool pressed) { HandlePress(pressed); }
    protected void OnFocusChanged(bool selected) { HandleSelect(selected); }
    protected void OnDragEntered(GameObject dragged) { HandleDragOver(); }
    protected void OnDragExited(GameObject dragged) { HandleDragOut(); }

    protected virtual void HandleSelect(bool selected)
    {
        if (!IsEnabled())
            return;
        if (selected && UICamera.inputScheme != UIInputScheme.Controller)
            return;
        HandleHover(selected);
    }

    protected virtual void HandleDragOut()
    {
        if (!IsEnabled())
            return;
        if (!initialised)
            OnInit();
        if (animatedTarget != null)
            SetState(State.Normal, false);
    }

    protected virtual void HandleDragOver()
    {
        if (!IsEnabled())
            return;
        if (!initialised)
            OnInit();
        if (animatedTarget != null)
            SetState(State.Pressed, false);
    }

    protected virtual void HandlePress(bool pressed)
    {
        if (!IsEnabled() || UICamera.activePointer == null)
            return;
        if (!initialised)
            OnInit();
        if (animatedTarget == null)
            return;
        if (pressed)
            SetState(State.Pressed, false);
        else if (UICamera.activePointer.currentTarget == gameObject)
        {
            if (UICamera.inputScheme == UIInputScheme.Controller)
                SetState(State.Hover, false);
            else if (UICamera.inputScheme == UIInputScheme.Mouse && UICamera.hoverTarget == gameObject)
                SetState(State.Hover, false);
            else
                SetState(State.Normal, false);
        }
        else
            SetState(State.Normal, false);
    }

    protected virtual void HandleHover(bool over)
    {
        if (!IsEnabled())
            return;
        if (!initialised)
            OnInit();
        if (animatedTarget != null)
            SetState(over ? State.Hover : State.Normal, false);
    }

    protected virtual void OnEnable()
    {
        if (initialised)
            HandleHover(UICamera.IsPointedAt(gameObject));
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        if (pointer != null)
        {
            if (pointer.pressTarget == gameObject)
                HandlePress(true);
            else if (pointer.currentTarget == gameObject)
                HandleHover(true);
        }
    }

    protected virtual void OnDisable()
    {
        if (!initialised || animatedTarget == null)
            return;
        SetState(State.Normal, true);
        ColorTween tween = animatedTarget.GetComponent<ColorTween>();
        if (tween != null)
        {
            tween.SetValue(tween.to);
            tween.enabled = false;
        }
    }
}
