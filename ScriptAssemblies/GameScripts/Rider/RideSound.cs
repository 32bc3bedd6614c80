using OrbelEngine;

// The ride's six sounds: the riding and rolling sounds follow the bike's speed, the platform sound
// plays while a sensor point touches a platform, the crash and finish sounds play once a run and
// the impact sound at the volume its caller chooses. The looping sources pause, not stop, while
// the game is paused and resume once it goes on.
public class RideSound : MonoBehaviour
{
    // Set in the scene.
    public AudioSource crashSource;
    public AudioSource rideSource;
    public AudioSource platformSource;
    public AudioSource rollSource;
    public AudioSource finishSource;
    public AudioSource impactSource;

    [System.NonSerialized] public RiderState riderState;
    [System.NonSerialized] public float crashBaseVolume;
    [System.NonSerialized] public float platformBaseVolume;
    [System.NonSerialized] public float finishBaseVolume;
    [System.NonSerialized] public float impactBaseVolume;
    // The one-shot sounds were played this run.
    [System.NonSerialized] public bool finishPlayed;
    [System.NonSerialized] public bool crashPlayed;
    Rigidbody m_Body;

    static bool Paused { get { return SaveData.instance != null && SaveData.instance.paused; } }

    void Start()
    {
        Setup();
    }

    void Update()
    {
        UpdateSounds();
    }

    public void Setup()
    {
        riderState = GetComponent<RiderState>();
        m_Body = GetComponent<Rigidbody>();
        ApplyBaseVolumes();
    }

    public void ApplyBaseVolumes()
    {
        crashBaseVolume = 0.5f;
        platformBaseVolume = 0.0425f;
        finishBaseVolume = 0.04f;
        impactBaseVolume = 0.2f;
        crashSource.volume = crashBaseVolume;
        platformSource.volume = platformBaseVolume;
        finishSource.volume = finishBaseVolume;
        impactSource.volume = impactBaseVolume;
    }

    public void UpdateSounds()
    {
        UpdateRideSound();
        UpdatePlatformSound();
        UpdateCrashSound();
        UpdateRollSound();
        UpdateFinishSound();
    }

    bool BothAirborne { get { return riderState.frontWheelAirborne && riderState.rearWheelAirborne; } }
    float Speed { get { return m_Body.velocity.magnitude; } }

    public void UpdateRideSound()
    {
        RiderState s = riderState;
        bool paused = Paused;
        if (!BothAirborne && !rideSource.isPlaying && s.riding && !s.stopped && !paused)
            rideSource.Play();
        else if (rideSource.volume != 0f && paused)
            rideSource.Pause();
        else if (BothAirborne && !s.stopped && rideSource.volume > 0.002f)
            rideSource.volume -= 0.007f;
        else if (s.stopped)
            rideSource.volume = 0f;
        if (!BothAirborne && !s.stopped)
        {
            rideSource.volume = Speed / 120f;
            rideSource.pitch = 1f + s.velocity.y / 400f;
        }
    }

    public void UpdatePlatformSound()
    {
        RiderState s = riderState;
        bool paused = Paused;
        bool touching = !(s.frontPointClear && s.rearPointClear);
        if (platformSource.volume != 0f && paused)
            platformSource.Pause();
        // Started here, its volume follows in a later frame.
        if (touching && !platformSource.isPlaying && s.riding && !paused)
            platformSource.Play();
        else if (touching && s.riding && !s.stopped)
            platformSource.volume = platformBaseVolume;
        else if ((!touching || s.stopped) && platformSource.volume != 0f)
            platformSource.volume = 0f;
    }

    public void UpdateCrashSound()
    {
        if (riderState.stopped && !crashPlayed)
        {
            crashSource.Play();
            crashPlayed = true;
        }
    }

    public void UpdateRollSound()
    {
        bool paused = Paused;
        if (!rollSource.isPlaying && !paused)
        {
            rollSource.Play();
            rollSource.volume = 0f;
        }
        else if (rollSource.volume != 0f && paused)
        {
            rollSource.Pause();
        }
        if (!riderState.rearWheelAirborne)
            rollSource.volume = Speed / 400f;
        else if (rollSource.volume > 0f)
            rollSource.volume -= 0.0007f;
    }

    public void UpdateFinishSound()
    {
        if (riderState.finished && !finishPlayed)
        {
            finishSource.Play();
            finishPlayed = true;
        }
    }

    // Called with the collision's relative speed / 100, at most 0.25; it plays even while paused.
    public void PlayImpact(float volume)
    {
        impactSource.volume = volume;
        impactSource.Play();
    }

    // Reached by name only.
    public void ClearPlayedFlags()
    {
        finishPlayed = false;
        crashPlayed = false;
    }
}
