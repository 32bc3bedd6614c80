using System.Collections;
using OrbelEngine;

// A UI panel that shows 7 s after start-up (or after each restart), fading in over 2.5 s to 0.9.
public class DelayedFadeIn : MonoBehaviour
{
    public const string FadeRoutine = "FadeInLater";

    [System.NonSerialized] public AlphaTween fadeTween;
    [System.NonSerialized] public bool fadeStarted;

    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        UIPanel panel = GetComponent<UIPanel>();
        if (panel != null)
            panel.SetAlpha(0f);
        StartCoroutine(FadeRoutine);
    }

    public void Restart()
    {
        if (fadeStarted && fadeTween != null)
            fadeTween.enabled = false;
        UIPanel panel = GetComponent<UIPanel>();
        if (panel != null)
            panel.SetAlpha(0f);
        StopCoroutine(FadeRoutine);
        StartCoroutine(FadeRoutine);
    }

    IEnumerator FadeInLater()
    {
        fadeStarted = false;
        yield return new WaitForSeconds(7f);
        fadeTween = AlphaTween.Begin(gameObject, 2.5f, 0.9f);
        fadeStarted = true;
    }
}

// A tween that plays forward, holds 2 s and plays back; a call while it runs does nothing.
public class TweenStarter : MonoBehaviour
{
    public const string TweenChildName = "Tween";
    public const string HoldRoutine = "HoldAndReverse";

    [System.NonSerialized] public TweenBase tween;
    [System.NonSerialized] public bool playing;

    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        Transform child = transform.Find(TweenChildName);
        tween = child != null ? child.GetComponent<TweenBase>() : null;
    }

    public void PlayOnce()
    {
        if (playing)
            return;
        if (tween != null)
        {
            tween.enabled = true;
            tween.PlayForward();
        }
        StartCoroutine(HoldRoutine);
        playing = true;
    }

    IEnumerator HoldAndReverse()
    {
        yield return new WaitForSeconds(2f);
        if (tween != null)
            tween.PlayReverse();
        yield return new WaitForSeconds(0.6f);
        playing = false;
    }
}

// A behaviour with nothing to do; scenes name it.
public class EmptyBehaviour3 : MonoBehaviour
{
    void Start() {}
    void Update() {}
}

// A host object made on first use for one instance; nothing in the game calls it.
public class SingletonHost : MonoBehaviour
{
    const string kCreated = "SingletonHost: host created";
    static SingletonHost s_Instance;

    public string text = "";

    public string GetText() { return text; }

    public static SingletonHost instance
    {
        get
        {
            if (s_Instance == null)
            {
                s_Instance = new GameObject("SingletonHost").AddComponent<SingletonHost>();
                Debug.Log(kCreated);
            }
            return s_Instance;
        }
    }
}
