using OrbelEngine;

// Fades the object's audio source's volume, switching the source on while its volume is above
// 0.01 and off below. Without a source it reports an error once and switches itself off.
public class VolumeTween : TweenBase
{
    const float kAudibleVolume = 0.01f;

    public float from = 1.0f;
    public float to = 1.0f;
    [System.NonSerialized] public AudioSource cachedSource;

    AudioSource GetSource()
    {
        if (cachedSource == null)
            cachedSource = FindSource(gameObject);
        return cachedSource;
    }

    static AudioSource FindSource(GameObject go)
    {
        AudioSource source = go.audio;
        return source != null ? source : go.GetComponent<AudioSource>();
    }

    public float GetValue()
    {
        AudioSource source = GetSource();
        return source != null ? source.volume : 0.0f;
    }

    public void SetValue(float value)
    {
        AudioSource source = GetSource();
        if (source != null)
            source.volume = value;
    }

    public float volume { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        AudioSource source = GetSource();
        if (source == null)
        {
            Debug.LogError(ToolkitTexts.VolumeTweenWithoutSource, this);
            enabled = false;
            return;
        }
        source.volume = from * (1.0f - f) + to * f;
        source.enabled = source.volume > kAudibleVolume;
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    // The source's volume is read before the tween is begun: a begin of no duration samples the
    // component's older values at once, which would overwrite it. Such a begin then applies the
    // new volume at once and leaves the tween switched off.
    public static VolumeTween Begin(GameObject go, float duration, float volume)
    {
        AudioSource source = FindSource(go);
        float current = source != null ? source.volume : 0.0f;
        VolumeTween tween = TweenBase.Begin<VolumeTween>(go, duration);
        tween.from = current;
        tween.to = volume;
        if (!(duration > 0.0f) && source != null)
            tween.Sample(1.0f, true);
        return tween;
    }
}
