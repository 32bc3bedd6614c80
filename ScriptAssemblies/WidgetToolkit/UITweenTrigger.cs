using System.Collections.Generic;
using OrbelEngine;

// Plays, toggles or restarts the tweens of one group on a target object when an input condition
// of the event system is met, or when the toggle on the same object changes. The end of the last
// tween runs the finish callbacks while the trigger is the current one; a disable rule
// deactivates the target once the group finished in the rule's direction.
public class UITweenTrigger : MonoBehaviour
{
    public static UITweenTrigger current;

    public GameObject tweenTarget;
    public List<UIEventCallback> finishCallbacks = new List<UIEventCallback>();
    public GameObject messageTarget;
    public string messageName;
    [System.NonSerialized] public TweenBase[] playedTweens;
    public int tweenGroup;
    public UITriggerCondition triggerCondition = UITriggerCondition.OnClick;
    public UIPlayDirection playDirection = UIPlayDirection.Forward;
    public bool restartOnPlay;
    public bool resetIfDisabled;
    public UIEnableCondition enableRule = UIEnableCondition.DoNothing;
    public UIDisableCondition disableRule = UIDisableCondition.DoNotDisable;
    public bool includeChildren;
    [System.NonSerialized] public bool started;
    [System.NonSerialized] public int activeTweenCount;
    [System.NonSerialized] public bool isActivated;

    void Awake()
    {
        UIEventCallback.DropSupersededMessage(finishCallbacks, ref messageTarget, ref messageName);
    }

    void Start()
    {
        started = true;
        if (tweenTarget == null)
            tweenTarget = gameObject;
    }

    void OnEnable()
    {
        if (started)
            OnHoverChanged(UICamera.IsPointedAt(gameObject));
        isActivated = IsActivatedByPointer(gameObject, triggerCondition, isActivated);
        UIToggleControl.FollowToggleOn(gameObject, HandleToggle);
    }

    void OnDisable()
    {
        UIToggleControl.StopFollowingToggleOn(gameObject, HandleToggle);
    }

    // What a trigger's activation becomes as it is enabled while a touch is being handled: a
    // press condition is active when the touch presses the object, a hover condition when the
    // touch is over it; otherwise it stays as it was.
    public static bool IsActivatedByPointer(GameObject go, UITriggerCondition condition, bool activated)
    {
        UICamera.MouseOrTouch touch = UICamera.activePointer;
        if (touch == null)
            return activated;
        if (condition == UITriggerCondition.OnPress || condition == UITriggerCondition.OnPressTrue)
            return touch.pressTarget == go;
        if (condition == UITriggerCondition.OnHover || condition == UITriggerCondition.OnHoverTrue)
            return touch.currentTarget == go;
        return activated;
    }

    // The dual-state handlers: the condition that follows both ways or the one matching the side.
    public static bool Matches(UITriggerCondition c, UITriggerCondition both, UITriggerCondition onTrue, UITriggerCondition onFalse, bool state)
    {
        return c == both || (c == onTrue && state) || (c == onFalse && !state);
    }

    void OnHoverChanged(bool over)
    {
        if (!enabled || !Matches(triggerCondition, UITriggerCondition.OnHover, UITriggerCondition.OnHoverTrue, UITriggerCondition.OnHoverFalse, over))
            return;
        isActivated = over && triggerCondition == UITriggerCondition.OnHover;
        Play(over);
    }

    void OnDragExited(GameObject dragged)
    {
        if (!enabled || !isActivated)
            return;
        isActivated = false;
        Play(false);
    }

    void OnPressChanged(bool pressed)
    {
        if (!enabled || !Matches(triggerCondition, UITriggerCondition.OnPress, UITriggerCondition.OnPressTrue, UITriggerCondition.OnPressFalse, pressed))
            return;
        isActivated = pressed && triggerCondition == UITriggerCondition.OnPress;
        Play(pressed);
    }

    void OnClicked()
    {
        if (enabled && triggerCondition == UITriggerCondition.OnClick)
            Play(true);
    }

    void OnDoubleClicked()
    {
        if (enabled && triggerCondition == UITriggerCondition.OnDoubleClick)
            Play(true);
    }

    void OnFocusChanged(bool selected)
    {
        if (!enabled || !Matches(triggerCondition, UITriggerCondition.OnSelect, UITriggerCondition.OnSelectTrue, UITriggerCondition.OnSelectFalse, selected))
            return;
        isActivated = selected && triggerCondition == UITriggerCondition.OnSelect;
        Play(selected);
    }

    public void HandleToggle()
    {
        UIToggleControl toggle = UIToggleControl.current;
        if (!enabled || toggle == null)
            return;
        bool on = toggle.GetValue();
        if (Matches(triggerCondition, UITriggerCondition.OnActivate, UITriggerCondition.OnActivateTrue, UITriggerCondition.OnActivateFalse, on))
            Play(on);
    }

    void Update()
    {
        if (disableRule == UIDisableCondition.DoNotDisable || playedTweens == null)
            return;
        bool finished = true;
        bool wrongDirection = false;
        foreach (TweenBase tween in playedTweens)
        {
            if (tween == null || tween.playGroup != tweenGroup)
                continue;
            if (tween.enabled)
            {
                finished = false;
                break;
            }
            if (tween.GetDirection() != (int)disableRule)
                wrongDirection = true;
        }
        if (!finished)
            return;
        if (!wrongDirection && tweenTarget != null)
            UIToolbox.SetObjectActive(tweenTarget, false);
        playedTweens = null;
    }

    public void Play(bool forward)
    {
        // A stored direction off the enumeration plays nothing.
        if (playDirection != UIPlayDirection.Reverse && playDirection != UIPlayDirection.Toggle && playDirection != UIPlayDirection.Forward)
            return;
        activeTweenCount = 0;
        GameObject target = tweenTarget != null ? tweenTarget : gameObject;
        if (!UIToolbox.IsObjectActive(target))
        {
            if (enableRule != UIEnableCondition.EnableThenPlay)
                return;
            UIToolbox.SetObjectActive(target, true);
        }
        playedTweens = includeChildren ? target.GetComponentsInChildren<TweenBase>(true) : target.GetComponents<TweenBase>();
        if (playedTweens.Length == 0)
        {
            if (disableRule != UIDisableCondition.DoNotDisable && tweenTarget != null)
                UIToolbox.SetObjectActive(tweenTarget, false);
            return;
        }
        if (playDirection == UIPlayDirection.Reverse)
            forward = !forward;
        bool activated = false;
        foreach (TweenBase tween in playedTweens)
        {
            if (tween.playGroup != tweenGroup)
                continue;
            if (!activated && !UIToolbox.IsObjectActive(target))
                UIToolbox.SetObjectActive(target, true);
            activated = true;
            ++activeTweenCount;
            UIEventCallback.Add(tween.finishCallbacks, HandleFinished, true);
            if (playDirection == UIPlayDirection.Toggle)
            {
                tween.Toggle();
                continue;
            }
            if (restartOnPlay || (resetIfDisabled && !tween.enabled))
                tween.ResetToStart();
            tween.Play(forward);
        }
    }

    void HandleFinished()
    {
        if (--activeTweenCount != 0 || current != null)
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
