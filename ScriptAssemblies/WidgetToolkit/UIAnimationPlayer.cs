using System.Collections.Generic;
using OrbelEngine;

// Plays an object's legacy animation or animator state to its end, forwards or backwards,
// stepping it by hand on the toolkit's real-time clock, so interface animations run on while the
// game is paused.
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
    public Animator animator;
    public string animatorState = "";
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
        if (!ActivateForPlay(animation.gameObject, enableCondition))
            return null;
        UIAnimationPlayer player = UIToolbox.GetOrAddComponent<UIAnimationPlayer>(animation.gameObject);
        player.legacyAnimation = animation;
        player.disableWhen = disableCondition;
        player.finishedCallbacks.Clear();
        player.Play(stateName, direction);
        animation.Sample();
        return player;
    }

    // An inactive object plays only when it is to be activated first; the finish callbacks are
    // emptied, callers add theirs after this call. The pose is applied at once (an update by 0).
    public static UIAnimationPlayer Play(Animator animator, string stateName, UIPlayDirection direction,
                                         UIEnableCondition enableCondition, UIDisableCondition disableCondition)
    {
        if (animator == null || !ActivateForPlay(animator.gameObject, enableCondition))
            return null;
        UIAnimationPlayer player = UIToolbox.GetOrAddComponent<UIAnimationPlayer>(animator.gameObject);
        player.animator = animator;
        player.disableWhen = disableCondition;
        player.finishedCallbacks.Clear();
        player.Play(stateName, direction);
        animator.Update(0.0f);
        return player;
    }

    // False for an inactive object that is not to be activated; an activated one has its panels
    // refreshed.
    static bool ActivateForPlay(GameObject go, UIEnableCondition enableCondition)
    {
        if (UIToolbox.IsObjectActive(go))
            return true;
        if (enableCondition != UIEnableCondition.EnableThenPlay)
            return false;
        UIToolbox.SetActiveWithPanels(go, true);
        UIPanel[] panels = go.GetComponentsInChildren<UIPanel>();
        for (int i = 0; i < panels.Length; ++i)
            panels[i].Refresh();
        return true;
    }

    // --- Playing ---------------------------------------------------------------------------------

    public void Play(string stateName, UIPlayDirection direction)
    {
        if (direction == UIPlayDirection.Toggle)
            direction = lastDirection == UIPlayDirection.Forward ? UIPlayDirection.Reverse : UIPlayDirection.Forward;
        if (legacyAnimation == null)
        {
            if (animator != null)
                PlayAnimator(stateName ?? "", direction);
            return;
        }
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

    // A play already running on the state only turns round; any other starts the state from the
    // end its direction begins at (an empty name is the layer's current state).
    void PlayAnimator(string stateName, UIPlayDirection direction)
    {
        if (enabled && IsPlaying() && animatorState == stateName)
        {
            lastDirection = direction;
            return;
        }
        enabled = true;
        finishPending = true;
        lastDirection = direction;
        animatorState = stateName;
        animator.Play(stateName, 0, direction == UIPlayDirection.Forward ? 0.0f : 1.0f);
    }

    // Layer 0's current state, its normalised time within 0 and 1; 0 without an animator.
    public float GetAnimatorProgress()
    {
        if (animator == null)
            return 0.0f;
        return Mathf.Clamp01(animator.GetCurrentAnimatorStateInfo(0).normalizedTime);
    }

    public bool IsPlaying()
    {
        if (legacyAnimation == null)
        {
            if (animator == null)
                return false;
            float progress = GetAnimatorProgress();
            return lastDirection == UIPlayDirection.Reverse ? progress != 0.0f : progress != 1.0f;
        }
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
        JumpStates(lastDirection == UIPlayDirection.Reverse, lastDirection == UIPlayDirection.Forward);
    }

    // The opposite jump: to where a play in the last direction starts.
    public void Rewind()
    {
        JumpStates(lastDirection != UIPlayDirection.Reverse, lastDirection == UIPlayDirection.Reverse);
    }

    // Legacy states go to their start or their end; the animator's state to its end or its start.
    void JumpStates(bool toStart, bool animatorToEnd)
    {
        if (legacyAnimation == null)
        {
            if (animator != null)
                animator.Play(animatorState ?? "", 0, animatorToEnd ? 1.0f : 0.0f);
            return;
        }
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
            if (animator == null)
            {
                enabled = false;
                return;
            }
            animator.Update(lastDirection == UIPlayDirection.Reverse ? -dt : dt);
            if (IsPlaying())
                return;
            animator.enabled = false;
            enabled = false;
            ReportFinish();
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
        ReportFinish();
    }

    // The one report that follows a play: the callbacks (unless another player's are running),
    // the legacy message, then the deactivation after a play in the rule's direction.
    void ReportFinish()
    {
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
