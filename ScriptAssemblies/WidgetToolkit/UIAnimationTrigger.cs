using System.Collections.Generic;
using OrbelEngine;

// Plays a legacy animation clip or an animator state through the toolkit's animation player when an input condition
// of the event system is met, or when the toggle on the same object changes. Hover and press
// conditions play forwards and back with their state and ignore a repeat of the same side; the
// end of the play runs the finish callbacks while the trigger is the current one.
public class UIAnimationTrigger : MonoBehaviour
{
    public static UIAnimationTrigger current;

    public Animation targetAnimation;
    public Animator targetAnimator;
    public string clipName;
    public List<UIEventCallback> finishCallbacks = new List<UIEventCallback>();
    public GameObject messageTarget;
    public string messageName;
    public UITriggerCondition triggerCondition = UITriggerCondition.OnClick;
    public UIPlayDirection playDirection = UIPlayDirection.Forward;
    public bool restartOnPlay;
    public bool clearSelection;
    public UIEnableCondition enableRule = UIEnableCondition.DoNothing;
    public UIDisableCondition disableRule = UIDisableCondition.DoNotDisable;
    [System.NonSerialized] public bool started;
    [System.NonSerialized] public bool isActivated;
    [System.NonSerialized] public bool dragHighlight;

    bool IsDualState()
    {
        return triggerCondition == UITriggerCondition.OnPress || triggerCondition == UITriggerCondition.OnHover;
    }

    void Awake()
    {
        UIClickButton button = GetComponent<UIClickButton>();
        if (button != null)
            dragHighlight = button.highlightOnDragOver;
        UIEventCallback.DropSupersededMessage(finishCallbacks, ref messageTarget, ref messageName);
    }

    // Without a target the first animator in the object's children (itself included) is taken,
    // else the first animation; the player steps either, so the engine's own playback is off.
    void Start()
    {
        started = true;
        if (targetAnimation == null && targetAnimator == null)
            targetAnimator = GetComponentInChildren<Animator>();
        if (targetAnimator != null)
        {
            if (targetAnimator.enabled)
                targetAnimator.enabled = false;
            return;
        }
        if (targetAnimation == null)
            targetAnimation = GetComponentInChildren<Animation>();
        if (targetAnimation != null && targetAnimation.enabled)
            targetAnimation.enabled = false;
    }

    void OnEnable()
    {
        if (started)
            OnHoverChanged(UICamera.IsPointedAt(gameObject));
        isActivated = UITweenTrigger.IsActivatedByPointer(gameObject, triggerCondition, isActivated);
        UIToggleControl.FollowToggleOn(gameObject, HandleToggle);
    }

    void OnDisable()
    {
        UIToggleControl.StopFollowingToggleOn(gameObject, HandleToggle);
    }

    void OnHoverChanged(bool over)
    {
        if (enabled && UITweenTrigger.Matches(triggerCondition, UITriggerCondition.OnHover, UITriggerCondition.OnHoverTrue, UITriggerCondition.OnHoverFalse, over))
            Play(over, IsDualState());
    }

    void OnPressChanged(bool pressed)
    {
        if (enabled && UITweenTrigger.Matches(triggerCondition, UITriggerCondition.OnPress, UITriggerCondition.OnPressTrue, UITriggerCondition.OnPressFalse, pressed))
            Play(pressed, IsDualState());
    }

    void OnClicked()
    {
        if (enabled && triggerCondition == UITriggerCondition.OnClick)
            Play(true, false);
    }

    void OnDoubleClicked()
    {
        if (enabled && triggerCondition == UITriggerCondition.OnDoubleClick)
            Play(true, false);
    }

    void OnFocusChanged(bool selected)
    {
        if (enabled && UITweenTrigger.Matches(triggerCondition, UITriggerCondition.OnSelect, UITriggerCondition.OnSelectTrue, UITriggerCondition.OnSelectFalse, selected))
            Play(selected, IsDualState());
    }

    public void HandleToggle()
    {
        UIToggleControl toggle = UIToggleControl.current;
        if (!enabled || toggle == null)
            return;
        bool on = toggle.GetValue();
        if (UITweenTrigger.Matches(triggerCondition, UITriggerCondition.OnActivate, UITriggerCondition.OnActivateTrue, UITriggerCondition.OnActivateFalse, on))
            Play(on, IsDualState());
    }

    // A drag coming over the object: the dragged object itself, or, for a press trigger of a
    // button that highlights under drags, any dragged object.
    void OnDragEntered(GameObject dragged)
    {
        if (!enabled || !IsDualState())
            return;
        UICamera.MouseOrTouch touch = UICamera.activePointer;
        if (touch != null && touch.dragTarget == gameObject)
            Play(true, true);
        else if (dragHighlight && triggerCondition == UITriggerCondition.OnPress)
            Play(true, true);
    }

    void OnDragExited(GameObject dragged)
    {
        if (enabled && IsDualState() && UICamera.hoverTarget != gameObject)
            Play(false, true);
    }

    void OnDropReceived(GameObject dragged)
    {
        if (!enabled || triggerCondition != UITriggerCondition.OnPress)
            return;
        UICamera.MouseOrTouch touch = UICamera.activePointer;
        if (touch == null || touch.dragTarget != gameObject)
            Play(false, true);
    }

    public void Play(bool forward)
    {
        Play(forward, true);
    }

    // With onlyIfDifferent a play in the direction of the last one is ignored.
    public void Play(bool forward, bool onlyIfDifferent)
    {
        if (targetAnimation == null && targetAnimator == null)
            return;
        // A stored direction off the enumeration plays nothing.
        if (playDirection != UIPlayDirection.Reverse && playDirection != UIPlayDirection.Toggle && playDirection != UIPlayDirection.Forward)
            return;
        if (onlyIfDifferent)
        {
            if (isActivated == forward)
                return;
            isActivated = forward;
        }
        if (clearSelection && UICamera.GetFocusTarget() == gameObject)
            UICamera.SetFocusTarget(null);
        UIPlayDirection direction = forward ? playDirection : (UIPlayDirection)(-(int)playDirection);
        UIAnimationPlayer player = targetAnimation != null
            ? UIAnimationPlayer.Play(targetAnimation, clipName, direction, enableRule, disableRule)
            : UIAnimationPlayer.Play(targetAnimator, clipName, direction, enableRule, disableRule);
        if (player == null)
            return;
        if (restartOnPlay)
            player.Rewind();
        if (finishCallbacks.Count > 0)
            UIEventCallback.Add(player.finishedCallbacks, HandleFinished, true);
    }

    void HandleFinished()
    {
        if (current != null)
            return;
        current = this;
        try
        {
            UIEventCallback.RunFinishReport(finishCallbacks, ref messageTarget, messageName);
        }
        finally
        {
            current = null;
        }
    }
}
