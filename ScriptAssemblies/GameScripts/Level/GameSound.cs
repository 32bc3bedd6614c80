using System.Collections;
using OrbelEngine;

// The stored audio mode: at most one of the three flags is 1, none set means all on.
public static class SoundMode
{
    public static bool AllOn { get { return PlayerPrefs.GetInt(GameKeys.SoundAllKey) == 1; } }
    public static bool EffectsOnly { get { return PlayerPrefs.GetInt(GameKeys.SoundEffectsOnlyKey) == 1; } }
    public static bool Muted { get { return PlayerPrefs.GetInt(GameKeys.SoundMuteKey) == 1; } }

    // The menu scenes, where the menu music plays instead of a scene's own.
    public static readonly string[] MenuScenes = { SceneNames.MainMenu, SceneNames.WorldSelect, SceneNames.LevelList };

    public static bool InMenuScene()
    {
        return System.Array.IndexOf(MenuScenes, Application.loadedLevelName) >= 0;
    }
}

// The menu music: one player for the whole run of the application, fading in slowly and out
// before a level loads (the loading screen waits for the fade-out).
public class MusicPlayer : MonoBehaviour
{
    public const float TargetVolume = 0.446f;
    public const int FadeSteps = 75;
    public const float StartPosition = 2f;

    public static MusicPlayer instance;

    public AudioSource musicSource;
    bool m_IsPlaying;

    public bool IsPlaying { get { return m_IsPlaying; } set { m_IsPlaying = value; } }

    void Awake()
    {
        if (instance != null && instance != this)
        {
            DestroyImmediate(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        instance = this;
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    public void PlayMusic()
    {
        StartCoroutine("FadeInRoutine");
        m_IsPlaying = true;
    }

    public void StopMusic()
    {
        musicSource.Stop();
        m_IsPlaying = false;
    }

    public void FadeOutMusic()
    {
        StartCoroutine("FadeOutRoutine");
        m_IsPlaying = false;
    }

    public void ApplyMuteToToolkit()
    {
        if (SoundMode.Muted)
            UIToolbox.SetSoundVolume(0f);
    }

    public void PlayInMenuScenes()
    {
        if (SoundMode.AllOn && !m_IsPlaying && SoundMode.InMenuScene())
            PlayMusic();
    }

    IEnumerator FadeInRoutine()
    {
        float step = TargetVolume / FadeSteps;
        musicSource.volume = 0f;
        musicSource.Play();
        musicSource.time = StartPosition;
        for (int i = 0; i < FadeSteps; ++i)
        {
            musicSource.volume = musicSource.volume + step;
            yield return null;
        }
    }

    IEnumerator FadeOutRoutine()
    {
        SaveData store = SaveData.instance;
        if (store != null)
            store.musicFading = true;
        float step = musicSource.volume / FadeSteps;
        for (int i = 0; i < FadeSteps; ++i)
        {
            musicSource.volume = musicSource.volume - step;
            yield return null;
        }
        if (store != null)
            store.musicFading = false;
        musicSource.Stop();
    }
}

// A scene's music and ambience: applies the stored audio mode at start and fades the sources in
// to the volumes the scene gave them, or both out.
public class SoundToggle : MonoBehaviour
{
    public const float MusicDelay = 5f;

    public AudioSource musicSource;
    public AudioSource ambienceSource;
    float m_SavedMusicVolume;
    float m_SavedAmbienceVolume;

    public float savedMusicVolume { get { return m_SavedMusicVolume; } }
    public float savedAmbienceVolume { get { return m_SavedAmbienceVolume; } }

    void Start()
    {
        m_SavedAmbienceVolume = ambienceSource.volume;
        m_SavedMusicVolume = musicSource.volume;
        bool muted = SoundMode.Muted;
        if ((SoundMode.InMenuScene() && !muted) || SoundMode.EffectsOnly)
        {
            musicSource.enabled = false;
            ambienceSource.enabled = true;
            StartCoroutine("AmbienceFadeInRoutine");
        }
        else if (muted)
        {
            AudioListener.volume = 0f;
            musicSource.enabled = false;
            ambienceSource.enabled = false;
        }
        else
        {
            musicSource.enabled = true;
            ambienceSource.enabled = true;
            StartCoroutine("MusicFadeInRoutine");
            StartCoroutine("AmbienceFadeInRoutine");
        }
    }

    public void StartAmbience()
    {
        if (ambienceSource.enabled)
            return;
        ambienceSource.enabled = true;
        StartCoroutine("AmbienceFadeInRoutine");
    }

    public void StopAmbience()
    {
        ambienceSource.Stop();
        ambienceSource.enabled = false;
    }

    public void FadeOutAll()
    {
        StartCoroutine("FadeOutRoutine");
    }

    IEnumerator AmbienceFadeInRoutine()
    {
        return FadeUp(ambienceSource, m_SavedAmbienceVolume, 2f);
    }

    IEnumerator MusicFadeInRoutine()
    {
        yield return new WaitForSeconds(MusicDelay);
        for (IEnumerator fade = FadeUp(musicSource, m_SavedMusicVolume, 70f); fade.MoveNext();)
            yield return fade.Current;
    }

    // From silence up to the authored volume, by the frame time over `seconds` a frame.
    static IEnumerator FadeUp(AudioSource source, float volume, float seconds)
    {
        source.volume = 0f;
        source.Play();
        float v = 0f;
        while (v < volume)
        {
            v += Time.deltaTime / seconds;
            source.volume = v;
            yield return null;
        }
    }

    IEnumerator FadeOutRoutine()
    {
        StopCoroutine("MusicFadeInRoutine");
        float a = musicSource.volume;
        float b = ambienceSource.volume;
        float f = 1f;
        while (f > 0f)
        {
            f -= 2f * Time.deltaTime;
            musicSource.volume = a * f;
            ambienceSource.volume = b * f;
            yield return null;
        }
    }
}

// On the crashed rider's body: its collisions become impact sounds, louder with the relative
// speed, up to a quarter of full volume.
public class ImpactSound : MonoBehaviour
{
    public const float MaxVolume = 0.25f;

    // Found at start.
    [System.NonSerialized] public RideSound rideSound;
    [System.NonSerialized] public RiderState riderState;

    void Start()
    {
        GameObject rider = GameObject.Find(LevelObjectNames.Rider);
        if (rider == null)
            return;
        rideSound = rider.GetComponent<RideSound>();
        riderState = rider.GetComponent<RiderState>();
    }

    void OnCollisionEnter(Collision collision)
    {
        OnImpact(collision.relativeVelocity);
    }

    public void OnImpact(Vector3 relativeVelocity)
    {
        if (riderState == null || rideSound == null || !riderState.crashed)
            return;
        float v = relativeVelocity.sqrMagnitude / 100f;
        if (v > MaxVolume)
            v = MaxVolume;
        rideSound.PlayImpact(v);
    }
}
