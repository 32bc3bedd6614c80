using System.Collections;
using OrbelEngine;

// The rider figure's and the bike's animation. So far it plays the start of a run: the launch clip,
// then the ride-off clip, after which the rider counts as launched; a reset returns to the idle
// clip.
public class RiderAnimation : MonoBehaviour
{
    // Busy with its blended clip: no ride starts meanwhile.
    [System.NonSerialized] public bool blendBusy;
    RiderState m_State;
    Animation m_Figure;

    void Start()
    {
        m_State = GetComponent<RiderState>();
        GameObject figure = GameObject.Find(RiderState.RiderFigureName);
        m_Figure = figure != null ? figure.GetComponent<Animation>() : null;
    }

    float ClipLength(string clip)
    {
        AnimationState clipState = m_Figure != null ? m_Figure[clip] : null;
        return clipState != null ? clipState.length : 0f;
    }

    public float FinishClipLength() { return ClipLength(LevelObjectNames.FinishClip); }

    public void PlayLaunch()
    {
        CancelInvoke();
        m_State.launchAnimating = true;
        if (m_Figure != null && m_Figure[LevelObjectNames.LaunchClip] != null)
        {
            m_Figure[LevelObjectNames.LaunchClip].speed = 1.4f;
            m_Figure.Play(LevelObjectNames.LaunchClip);
        }
        StartCoroutine("LaunchEndRoutine", ClipLength(LevelObjectNames.LaunchClip) / 1.9f);
    }

    public void ResetAnimation()
    {
        StopAllCoroutines();
        if (m_Figure != null && m_Figure[LevelObjectNames.IdleClip] != null)
            m_Figure.Play(LevelObjectNames.IdleClip);
    }

    IEnumerator LaunchEndRoutine(float duration)
    {
        yield return new WaitForSeconds(duration * 0.7f);
        if (m_Figure != null && m_Figure[LevelObjectNames.RideOffClip] != null)
        {
            m_Figure[LevelObjectNames.RideOffClip].speed = 1f;
            m_Figure.CrossFade(LevelObjectNames.RideOffClip, 0.2f, PlayMode.StopSameLayer);
        }
        StartCoroutine("RideOffEndRoutine", ClipLength(LevelObjectNames.RideOffClip));
    }

    IEnumerator RideOffEndRoutine(float duration)
    {
        yield return new WaitForSeconds(duration * 0.9f);
        m_State.launched = true;
        m_State.launchAnimating = false;
    }
}

// The riding, rolling, platform, crash, finish and impact sounds.
public class RideSound : MonoBehaviour
{
    // The finish and stop sounds play once a run.
    [System.NonSerialized] public bool finishSoundPlayed;
    [System.NonSerialized] public bool stopSoundPlayed;

    public void PlayImpact(float volume) {}
}

// Keeps the rider's trails where the device can afford them.
public class TrailQualityGate : MonoBehaviour
{
    public void ResetTrails() {}
}

// An effect that follows a scene object and is shown after a crash; off on the low-end device
// generations.
public class EffectFollower : MonoBehaviour
{
    public Behaviour effect;
    public bool effectAllowed = true;

    public void SwitchOn()
    {
        if (effect != null && effectAllowed)
            effect.enabled = true;
    }

    public void SwitchOff()
    {
        if (effect != null && effectAllowed)
            effect.enabled = false;
    }
}
