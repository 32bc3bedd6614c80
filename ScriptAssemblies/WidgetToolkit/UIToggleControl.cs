using System.Collections.Generic;
using OrbelEngine;

// A checkbox or radio button. A click flips it; toggles sharing a non-zero group form a radio
// group in which turning one on turns the others off. The checkmark fades in or out with the
// state, a check animation plays forwards as it turns on and backwards as it turns off, and
// every change runs the change callbacks (or, for older data, sends a message) while the toggle
// is the current one; a change made from inside those callbacks is not reported.
public class UIToggleControl : UIWidgetContainerBase
{
    // The message older data sends to its receiver when no change callback is set.
    public const string DefaultMessageName = "OnActivate";
    const float kFadeSeconds = 0.15f;

    // The enabled toggles, in enabling order.
    public static BetterList<UIToggleControl> all = new BetterList<UIToggleControl>();
    public static UIToggleControl current;

    public UIWidget checkmark;
    public Animation checkAnimation;
    public List<UIEventCallback> changeCallbacks = new List<UIEventCallback>();
    public UIWidget legacyCheckSprite;
    public Animation legacyCheckAnimation;
    public GameObject messageTarget;
    public string messageName = DefaultMessageName;
    public int group;
    public bool initiallyOn;
    public bool instantFade;
    public bool allowNone;
    public bool legacyStartsChecked;
    [System.NonSerialized] public bool isActive = true;
    [System.NonSerialized] public bool started;

    public bool GetValue() { return started ? isActive : initiallyOn; }
    public bool GetChecked() { return GetValue(); }

    public void SetValue(bool state)
    {
        if (!started)
            initiallyOn = state;
        else if (group == 0 || state || allowNone)
            Set(state);
    }

    public void SetChecked(bool state) { SetValue(state); }

    // The first live toggle of the group that is on. One that has not started yet counts as on:
    // it still holds its constructed state.
    public static UIToggleControl GetActiveToggle(int group)
    {
        for (int i = 0; i < all.count; ++i)
        {
            UIToggleControl t = all[i];
            if (t != null && t.group == group && t.isActive)
                return t;
        }
        return null;
    }

    // Older data of the toggle's companions named one target and whether it follows the toggle
    // inverted: it becomes the one entry of the matching list and is kept, unless the lists are
    // already set, in which case it is dropped (the returned value).
    public static T AdoptLegacyTarget<T>(T legacy, bool inverse, List<T> onList, List<T> offList) where T : OrbelEngine.Object
    {
        if (legacy == null)
            return null;
        if (onList.Count != 0 || offList.Count != 0)
            return null;
        (inverse ? offList : onList).Add(legacy);
        return legacy;
    }

    // Adds a change callback to the toggle on the object, when there is one.
    public static void FollowToggleOn(GameObject go, UICallbackFn handler)
    {
        UIToggleControl toggle = go.GetComponent<UIToggleControl>();
        if (toggle != null)
            UIEventCallback.Add(toggle.changeCallbacks, handler);
    }

    public static void StopFollowingToggleOn(GameObject go, UICallbackFn handler)
    {
        UIToggleControl toggle = go.GetComponent<UIToggleControl>();
        if (toggle != null)
            UIEventCallback.Remove(toggle.changeCallbacks, handler);
    }

    void OnEnable() { all.Add(this); }
    void OnDisable() { all.Remove(this); }

    void Start()
    {
        if (legacyStartsChecked)
        {
            legacyStartsChecked = false;
            initiallyOn = true;
        }
        if (!Application.isPlaying)
            return;
        // Starting from the opposite state makes the first Set a full change: the checkmark is
        // placed at once and the callbacks report the initial state.
        isActive = !initiallyOn;
        started = true;
        bool fade = instantFade;
        instantFade = true;
        Set(initiallyOn);
        instantFade = fade;
    }

    protected void OnClicked() { HandleClick(); }

    public void HandleClick()
    {
        if (enabled)
            SetValue(!GetValue());
    }

    public void Set(bool state)
    {
        if (!started)
        {
            isActive = initiallyOn = state;
            if (checkmark != null)
                checkmark.SetAlpha(state ? 1.0f : 0.0f);
            return;
        }
        if (state == isActive)
            return;
        if (group != 0 && state)
        {
            // A callback may enable or disable toggles while the group is walked: the walk then
            // starts again on the changed list.
            int size = all.count;
            for (int i = 0; i < size;)
            {
                UIToggleControl t = all[i];
                if (t != this && t != null && t.group == group)
                    t.Set(false);
                if (all.count != size)
                {
                    size = all.count;
                    i = 0;
                }
                else
                {
                    ++i;
                }
            }
        }
        isActive = state;
        if (checkmark != null)
        {
            if (instantFade)
                checkmark.SetAlpha(state ? 1.0f : 0.0f);
            else
                AlphaTween.Begin(checkmark.gameObject, kFadeSeconds, state ? 1.0f : 0.0f);
        }
        if (current == null)
        {
            current = this;
            try
            {
                UIEventCallback.RunOrSendMessage(changeCallbacks, messageTarget, messageName, state);
            }
            finally
            {
                current = null;
            }
        }
        if (checkAnimation != null)
        {
            UIAnimationPlayer player = UIAnimationPlayer.Play(checkAnimation, null, state ? UIPlayDirection.Forward : UIPlayDirection.Reverse);
            if (instantFade && player != null)
            {
                // At its end at once, its pose shown now; the player's next frame reports the end.
                player.Finish();
                checkAnimation.Sample();
            }
        }
    }
}
