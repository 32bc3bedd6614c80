using System.Collections.Generic;
using OrbelEngine;

// Plays an object's legacy animation to its end, forwards or backwards, stepping its states by
// hand on the toolkit's real-time clock, so interface animations run on while the game is paused.
// At the end it runs its finish callbacks, sends an optional message and can deactivate the
// object after a play in one direction. Interaction components start it through the class-wide
// Play, which adds the player to the animated object on first use.
public class UIAnimationPlayer : MonoBehaviour
{
    // The player whose finish callbacks are running; a finish inside them reports nothing.
    public static UIAnimationPlayer finishingPlayer;

    public List<UIEventCallback> finishedCallbacks = new List<UIEventCallback>();
    public GameObject notifyObject;
    public string notifyMethod;
    public Animation legacyAnimation;
    public UIPlayDirection lastDirection = UIPlayDirection.Toggle;
    public UIDisableCondition disableWhen = UIDisableCondition.DoNotDisable;
    public bool finishPending;

    // --- Class-wide starts -----------------------------------------------------------------------

    public static UIAnimationPlayer Play(Animation animation, UIPlayDirection direction)
    {
        return Play(animation, null, direction, UIEnableCondition.DoNothing, UIDisableCondition.DoNotDisable);
    }

    public static UIAnimationPlayer Play(Animation animation, string stateName, UIPlayDirection direction)
    {
        return Play(animation, stateName, direction, UIEnableCondition.DoNothing, UIDisableCondition.DoNotDisable);
    }

    // Null for an inactive object unless it is to be activated first, and for a state name the
    // animation has no state of. The finish callbacks are emptied: callers add theirs after
    // this call.
    public static UIAnimationPlayer Play(Animation animation, string stateName, UIPlayDirection direction,
                                         UIEnableCondition enableCondition, UIDisableCondition disableCondition)
    {
        // A state the animation does not have plays nothing (stored names may be stale).
        if (animation == null || (!string.IsNullOrEmpty(stateName) && animation[stateName] == null))
            return null;
        GameObject go = animation.gameObject;
        if (!UIToolbox.IsObjectActive(go))
        {
            if (enableCondition != UIEnableCondition.EnableThenPlay)
                return null;
            UIToolbox.SetActiveWithPanels(go, true);
            UIPanel[] panels = go.GetComponentsInChildren<UIPanel>();
            for (int i = 0; i < panels.Length; ++i)
                panels[i].Refresh();
        }
        UIAnimationPlayer player = UIToolbox.GetOrAddComponent<UIAnimationPlayer>(go);
        player.legacyAnimation = animation;
        player.disableWhen = disableCondition;
        player.finishedCallbacks.Clear();
        player.Play(stateName, direction);
        animation.Sample();
        return player;
    }

    // --- Playing ---------------------------------------------------------------------------------

    public void Play(string stateName, UIPlayDirection direction)
    {
        if (direction == UIPlayDirection.Toggle)
            direction = lastDirection == UIPlayDirection.Forward ? UIPlayDirection.Reverse : UIPlayDirection.Forward;
        if (legacyAnimation == null)
            return;
        enabled = true;
        legacyAnimation.enabled = false; // this player steps it
        bool all = string.IsNullOrEmpty(stateName);
        if (all)
        {
            if (!legacyAnimation.isPlaying)
                legacyAnimation.Play();
        }
        else if (!legacyAnimation.IsPlaying(stateName))
            legacyAnimation.Play(stateName);
        float sign = (float)(int)direction;
        foreach (AnimationState state in legacyAnimation)
        {
            if (!all && state.name != stateName)
                continue;
            state.speed = Mathf.Abs(state.speed) * sign;
            if (direction == UIPlayDirection.Reverse && state.time == 0.0f)
                state.time = state.length;
            else if (direction == UIPlayDirection.Forward && state.time == state.length)
                state.time = 0.0f;
        }
        lastDirection = direction;
        finishPending = true;
        legacyAnimation.Sample();
    }

    public bool IsPlaying()
    {
        if (legacyAnimation == null)
            return false;
        foreach (AnimationState state in legacyAnimation)
        {
            if (!legacyAnimation.IsPlaying(state.name))
                continue;
            if (lastDirection == UIPlayDirection.Forward)
            {
                if (state.time < state.length)
                    return true;
            }
            else if (lastDirection == UIPlayDirection.Reverse)
            {
                if (state.time > 0.0f)
                    return true;
            }
            else
                return true;
        }
        return false;
    }

    // Jumps every playing state to its end in the last direction; samples nothing, reports nothing.
    public void Finish()
    {
        JumpStates(lastDirection == UIPlayDirection.Reverse);
    }

    // The opposite jump: to where a play in the last direction starts.
    public void Rewind()
    {
        JumpStates(lastDirection != UIPlayDirection.Reverse);
    }

    void JumpStates(bool toStart)
    {
        if (legacyAnimation == null)
            return;
        foreach (AnimationState state in legacyAnimation)
            if (legacyAnimation.IsPlaying(state.name))
                state.time = toStart ? 0.0f : state.length;
    }

    // Data that has both the callbacks and the older message pair reports a finish once, through
    // the callbacks.
    void Start()
    {
        UIEventCallback.DropSupersededMessage(finishedCallbacks, ref notifyObject, ref notifyMethod);
    }

    void Update()
    {
        float dt = UIRealTime.GetDeltaTime();
        if (dt == 0.0f)
            return;
        if (legacyAnimation == null)
        {
            enabled = false;
            return;
        }
        bool stillPlaying = false;
        foreach (AnimationState state in legacyAnimation)
        {
            if (!legacyAnimation.IsPlaying(state.name))
                continue;
            float movement = state.speed * dt;
            float time = state.time + movement;
            if (float.IsNaN(time) || float.IsInfinity(time))
                time = movement < 0.0f ? 0.0f : state.length; // an unusable step ends the state
            if (movement < 0.0f)
            {
                if (time > 0.0f)
                    stillPlaying = true;
                else
                    time = 0.0f;
            }
            else if (time < state.length)
                stillPlaying = true;
            else
                time = state.length;
            state.time = time;
        }
        legacyAnimation.Sample();
        if (stillPlaying)
            return;
        enabled = false;
        if (!finishPending)
            return;
        finishPending = false;
        if (finishingPlayer == null)
        {
            finishingPlayer = this;
            try
            {
                UIEventCallback.RunAll(finishedCallbacks);
                if (notifyObject != null && !string.IsNullOrEmpty(notifyMethod))
                    notifyObject.SendMessage(notifyMethod, SendMessageOptions.DontRequireReceiver);
            }
            finally
            {
                finishingPlayer = null;
            }
        }
        if (disableWhen != UIDisableCondition.DoNotDisable && (int)disableWhen == (int)lastDirection)
            UIToolbox.SetActiveWithPanels(gameObject, false);
    }
}
