using System.Collections.Generic;
using OrbelEngine;

// The base of every tweener: while enabled it moves a progress factor from 0 to 1 (or back) over
// a duration after an optional delay, once, looping or ping-ponging; shapes it with an easing
// formula and a curve and hands the result to the subclass, which writes its property. A one-shot
// tween disables itself at its end, runs its finish callbacks and sends its finish message.
public abstract class TweenBase : MonoBehaviour
{
    public enum Easing { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 }
    public enum Style { Once = 0, Loop = 1, PingPong = 2 }

    // Single-precision quarter and whole turns, as the easing formulas were tuned with.
    const float kHalfPi = 1.5707964f;
    const float kTwoPi = 6.2831855f;

    // The tween whose finish callbacks and message are running; it also keeps a finish that
    // happens inside another from running callbacks of its own.
    public static TweenBase current;

    public AnimationCurve animationCurve = MakeDefaultCurve();
    public List<UIEventCallback> finishCallbacks = new List<UIEventCallback>();
    public GameObject messageTarget;
    public string messageName;
    [System.NonSerialized] public List<UIEventCallback> runningCallbacks;
    public Easing easing = Easing.Linear;
    public Style style = Style.Once;
    public bool useUnscaledTime = true;
    public float delay;
    public float duration = 1.0f;
    public bool sharpEasing;
    public int playGroup;
    [System.NonSerialized] public bool started;
    [System.NonSerialized] public float startTime;
    [System.NonSerialized] public float cachedDuration;
    [System.NonSerialized] public float stepPerSecond = 1000.0f;
    [System.NonSerialized] public float factor;

    static AnimationCurve MakeDefaultCurve()
    {
        return new AnimationCurve(new Keyframe(0.0f, 0.0f, 0.0f, 1.0f), new Keyframe(1.0f, 1.0f, 1.0f, 0.0f));
    }

    public float GetStepPerSecond()
    {
        // A duration that is 0, negative or NaN steps at 1000 per second, so a one-shot tween
        // finishes at its next update.
        if (duration != cachedDuration)
        {
            cachedDuration = duration;
            float step = duration > 0.0f ? Mathf.Abs(1.0f / duration) : 1000.0f;
            stepPerSecond = stepPerSecond < 0.0f ? -step : step;
        }
        return stepPerSecond;
    }

    public float GetFactor() { return factor; }
    public void SetFactor(float value) { factor = Mathf.Clamp01(value); }

    public int GetDirection() { return GetStepPerSecond() < 0.0f ? -1 : 1; }

    public virtual void CaptureEndValue() {}
    public virtual void CaptureStartValue() {}
    protected abstract void OnUpdate(float value, bool isFinished);

    protected virtual void Start()
    {
        Update();
    }

    void Reset()
    {
        if (!started)
        {
            CaptureStartValue();
            CaptureEndValue();
        }
    }

    void OnDisable()
    {
        started = false;
    }

    void Update()
    {
        float delta, time;
        if (useUnscaledTime)
        {
            Vector2 clocks = UIRealTime.GetTimeAndDeltaTime();
            time = clocks.x;
            delta = clocks.y;
        }
        else
        {
            delta = Time.deltaTime;
            time = Time.time;
        }
        if (!started)
        {
            started = true;
            startTime = time + delay;
        }
        if (time < startTime)
            return;

        factor += GetStepPerSecond() * delta;
        if (style == Style.Loop)
        {
            if (factor > 1.0f)
                factor -= Mathf.Floor(factor);
        }
        else if (style == Style.PingPong)
        {
            if (factor > 1.0f)
            {
                factor = 1.0f - (factor - Mathf.Floor(factor));
                stepPerSecond = -stepPerSecond;
            }
            else if (factor < 0.0f)
            {
                factor = -factor;
                factor -= Mathf.Floor(factor);
                stepPerSecond = -stepPerSecond;
            }
        }

        // Off its enumeration the style acts as Once; a NaN factor (from a NaN duration's step of
        // 1000 it cannot arise, but a stored NaN factor can) finishes too.
        bool once = style != Style.Loop && style != Style.PingPong;
        if (once && (duration == 0.0f || factor > 1.0f || factor < 0.0f || float.IsNaN(factor)))
            Finish();
        else
            Sample(factor, false);
    }

    void Finish()
    {
        factor = float.IsNaN(factor) ? (stepPerSecond < 0.0f ? 0.0f : 1.0f) : Mathf.Clamp01(factor);
        Sample(factor, true);
        if (duration == 0.0f || (factor == 1.0f && stepPerSecond > 0.0f) || (factor == 0.0f && stepPerSecond < 0.0f))
            enabled = false;
        if (current != null)
            return;
        current = this;
        try
        {
            if (finishCallbacks != null)
            {
                runningCallbacks = finishCallbacks;
                finishCallbacks = new List<UIEventCallback>();
                UIEventCallback.RunAll(runningCallbacks);
                for (int i = 0; i < runningCallbacks.Count; ++i)
                {
                    UIEventCallback callback = runningCallbacks[i];
                    if (callback != null)
                        UIEventCallback.Add(finishCallbacks, callback, callback.removeAfterRun);
                }
                runningCallbacks = null;
            }
            if (messageTarget != null && !string.IsNullOrEmpty(messageName))
                messageTarget.SendMessage(messageName, this, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            runningCallbacks = null;
            current = null;
        }
    }

    public void Play(bool forward)
    {
        float step = GetStepPerSecond();
        stepPerSecond = step < 0.0f ? -step : step;
        if (!forward)
            stepPerSecond = -stepPerSecond;
        enabled = true;
        Update();
    }

    public void Play() { Play(true); }
    public void PlayForward() { Play(true); }
    public void PlayReverse() { Play(false); }

    public void Toggle()
    {
        if (factor > 0.0f)
            stepPerSecond = -GetStepPerSecond();
        else
            stepPerSecond = Mathf.Abs(GetStepPerSecond());
        enabled = true;
    }

    public void ResetToStart()
    {
        started = false;
        factor = GetStepPerSecond() < 0.0f ? 1.0f : 0.0f;
        Sample(factor, false);
    }

    // from * (1 - f) + to * f, axis by axis with each product and the sum rounded to a float as
    // the vector operations round them, without making the three intermediate vectors.
    protected static Vector3 Blend(Vector3 from, Vector3 to, float f)
    {
        float g = 1.0f - f;
        return new Vector3((float)((float)(from.x * g) + (float)(to.x * f)),
                           (float)((float)(from.y * g) + (float)(to.y * f)),
                           (float)((float)(from.z * g) + (float)(to.z * f)));
    }

    public void Sample(float f, bool isFinished)
    {
        // Clamped to [0, 1] as Mathf.Clamp01 clamps, without the call.
        float v = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        switch (easing)
        {
            case Easing.EaseIn:
                v = 1.0f - Mathf.Sin(kHalfPi * (1.0f - v));
                if (sharpEasing)
                    v *= v;
                break;
            case Easing.EaseOut:
                v = Mathf.Sin(kHalfPi * v);
                if (sharpEasing)
                {
                    v = 1.0f - v;
                    v = 1.0f - v * v;
                }
                break;
            case Easing.EaseInOut:
                v = v - Mathf.Sin(v * kTwoPi) / kTwoPi;
                if (sharpEasing)
                {
                    v = v * 2.0f - 1.0f;
                    float s = Mathf.Sign(v);
                    v = 1.0f - Mathf.Abs(v);
                    v = 1.0f - v * v;
                    v = s * v * 0.5f + 0.5f;
                }
                break;
            case Easing.BounceIn:
                v = Bounce(v);
                break;
            case Easing.BounceOut:
                v = 1.0f - Bounce(1.0f - v);
                break;
        }
        if (animationCurve != null)
            v = animationCurve.Evaluate(v);
        OnUpdate(v, isFinished);
    }

    static float Bounce(float x)
    {
        if (x < 0.363636f)
            return 7.5685f * x * x;
        if (x < 0.727272f)
        {
            x -= 0.545454f;
            return 7.5625f * x * x + 0.75f;
        }
        if (x < 0.90909f)
        {
            x -= 0.818181f;
            return 7.5625f * x * x + 0.9375f;
        }
        x -= 0.9545454f;
        return 7.5625f * x * x + 0.984375f;
    }

    public void SetFinishCallback(UICallbackFn function) { UIEventCallback.Set(finishCallbacks, function); }

    public void SetFinishCallback(UIEventCallback callback)
    {
        finishCallbacks.Clear();
        if (callback != null)
            finishCallbacks.Add(callback);
    }

    public void AddFinishCallback(UICallbackFn function) { UIEventCallback.Add(finishCallbacks, function); }

    public void AddFinishCallback(UIEventCallback callback)
    {
        UIEventCallback.Add(finishCallbacks, callback, callback != null && callback.removeAfterRun);
    }

    public void RemoveFinishCallback(UIEventCallback callback)
    {
        if (finishCallbacks != null)
            finishCallbacks.Remove(callback);
        if (runningCallbacks != null)
            runningCallbacks.Remove(callback);
    }

    public static T Begin<T>(GameObject go, float duration) where T : TweenBase
    {
        T tween = go.GetComponent<T>();
        if (tween != null && tween.playGroup != 0)
        {
            tween = null;
            T[] all = go.GetComponents<T>();
            for (int i = 0; i < all.Length; ++i)
            {
                if (all[i] != null && all[i].playGroup == 0)
                {
                    tween = all[i];
                    break;
                }
            }
        }
        if (tween == null)
            tween = go.AddComponent<T>();
        tween.started = false;
        tween.duration = duration;
        tween.factor = 0.0f;
        tween.stepPerSecond = Mathf.Abs(tween.GetStepPerSecond());
        tween.style = Style.Once;
        tween.animationCurve = MakeDefaultCurve();
        tween.messageTarget = null;
        tween.messageName = null;
        tween.enabled = true;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
