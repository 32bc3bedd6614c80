using System.Collections;
using OrbelEngine;

// The rider figure's and the bike's animation. The lean clip is a strip of 62 poses that is never
// played over time: its normalized time is set from the figure's roll and the tilt, so frame 31
// stands upright and 0 and 62 lean furthest. On top of it the finish pose blends in, and the run
// starts with the launch clip running into the ride-off clip. After the frame's animation is
// sampled the upper-body bone takes procedural pitch and roll offsets, the two wheel models spin
// with the forward speed, and the bike yaws a little while a wheel stands on a platform.
public class RiderAnimation : MonoBehaviour
{
    // Set in the scene: the bone that takes the offsets, and the two wheel models (B spun about
    // its local z axis, A about its local x axis).
    public GameObject upperBodyBone;
    public GameObject wheelB;
    public GameObject wheelA;

    [System.NonSerialized] public RiderState riderState;
    [System.NonSerialized] public RideControls controls;
    [System.NonSerialized] public GameObject riderFigure;
    [System.NonSerialized] public float wheelAngle;
    [System.NonSerialized] public float wheelStep;
    [System.NonSerialized] public float pitchOffset;
    [System.NonSerialized] public float rollOffset;
    [System.NonSerialized] public bool finishPosePlayed;
    [System.NonSerialized] public bool tiltSide1Started;
    [System.NonSerialized] public bool tiltSide2Started;
    [System.NonSerialized] public Vector3 tiltEuler;
    [System.NonSerialized] public bool wheelsEnabled = true;
    bool m_TrickPosePlaying;
    Animation m_Figure;
    Rigidbody m_Body;

    // The names of the two routines started by name.
    public const string LaunchEndRoutineName = "LaunchEndRoutine";
    public const string TiltReturnRoutineName = "TiltReturnRoutine";
    // The lean strip's upright frame count: normalized time f / 62 shows pose f.
    const float kLeanFrames = 62f;

    // The trick pose is blended in; the ride does not start meanwhile.
    public bool trickPosePlaying { get { return m_TrickPosePlaying; } }

    static bool Paused { get { return SaveData.instance != null && SaveData.instance.paused; } }

    void Start()
    {
        Setup();
    }

    void Update()
    {
        UpdatePose();
    }

    void LateUpdate()
    {
        UpdateBody();
    }

    public void Setup()
    {
        riderState = GetComponent<RiderState>();
        controls = GetComponent<RideControls>();
        m_Body = GetComponent<Rigidbody>();
        riderFigure = GameObject.Find(RiderState.RiderFigureName);
        m_Figure = riderFigure != null ? riderFigure.GetComponent<Animation>() : null;
        tiltEuler = Vector3.zero;
        Clip(LevelObjectNames.LeanClip).speed = 0.00001f;
        int generation = (int)iPhone.generation;
        if (generation == 8 || generation == 9)
            wheelsEnabled = false;
    }

    // The state of one of the figure's clips; a clip the figure lacks ends the step with the
    // runtime's null-reference exception.
    AnimationState Clip(string name)
    {
        if (m_Figure == null)
            throw new System.NullReferenceException();
        AnimationState clip = m_Figure[name];
        if (clip == null)
            throw new System.NullReferenceException();
        return clip;
    }

    // The ride-off clip cross-faded in over 0.2 s, queued to play at once: the queued copy's state.
    AnimationState QueueRideOff()
    {
        AnimationState queued = m_Figure != null ? m_Figure.CrossFadeQueued(LevelObjectNames.RideOffClip, 0.2f, QueueMode.PlayNow) : null;
        if (queued == null)
            throw new System.NullReferenceException();
        return queued;
    }

    float ClipLength(string name)
    {
        AnimationState clip = m_Figure != null ? m_Figure[name] : null;
        return clip != null ? clip.length : 0f;
    }

    public float FinishClipLength() { return ClipLength(LevelObjectNames.FinishClip); }

    public void UpdatePose()
    {
        RiderState s = riderState;
        float spin = m_Body.angularVelocity.z;
        bool paused = Paused;
        if (!s.stopped && s.riding && spin > -3.5f && spin < 5f && !paused)
        {
            UpdateLeanPose();
        }
        else if (!s.stopped && s.riding && !paused && !s.trickPlaying)
        {
            AnimationState lean = Clip(LevelObjectNames.LeanClip);
            lean.normalizedTime = Mathf.Lerp(lean.normalizedTime, 15f / kLeanFrames, 2.2f * Time.deltaTime);
            m_Figure.CrossFade(LevelObjectNames.LeanClip, 0.4f);
        }
        if (s.finished && !finishPosePlayed && !s.frontWheelAirborne && !s.rearWheelAirborne)
            PlayFinishPose();
    }

    // The lean strip's frame for the figure's roll angle z (degrees, 0 to 360) in a held wheelie.
    public static float WheelieFrame(float z)
    {
        if (z <= 20f)
            return 2f;
        if (z <= 90f)
            return 2f + z / 3f;
        if (z > 270f)
            return 1f;
        return 2f;
    }

    // The lean strip's frame for the roll angle z and the tilt: a triangle upright at 0 and 180
    // degrees, shifted by the tilt and capped at 61 (there is no lower cap).
    public static float LeanFrame(float z, float tilt)
    {
        float frame;
        if (z <= 60f)
            frame = 31f + z / 1.935f;
        else if (z <= 180f)
            frame = 62f - (z - 60f) / 3.87f;
        else if (z <= 300f)
            frame = 31f - (z - 180f) / 3.87f;
        else
            frame = (z - 300f) / 1.935f;
        frame += tilt * 20f;
        if (frame > 61f)
            frame = 61f;
        return frame;
    }

    public void UpdateLeanPose()
    {
        RiderState s = riderState;
        if (s.trickPlaying || s.launchAnimating)
            return;
        float z = riderFigure.transform.eulerAngles.z;
        AnimationState lean = Clip(LevelObjectNames.LeanClip);
        if (s.wheelieHeld && !s.rearWheelAirborne)
        {
            lean.normalizedTime = Mathf.Lerp(lean.normalizedTime, WheelieFrame(z) / kLeanFrames, 0.1f);
            m_Figure.CrossFade(LevelObjectNames.LeanClip, 0.35f);
            return;
        }
        float tilt = controls != null ? controls.lean : 0f;
        lean.normalizedTime = Mathf.Lerp(lean.normalizedTime, LeanFrame(z, tilt) / kLeanFrames, 15f * Time.deltaTime);
        m_Figure.CrossFade(LevelObjectNames.LeanClip, 0.35f);
    }

    public void PlayFinishPose()
    {
        finishPosePlayed = true;
        AnimationState finish = Clip(LevelObjectNames.FinishClip);
        finish.speed = 2f;
        finish.layer = 2;
        finish.weight = 1f;
        m_Figure.Blend(LevelObjectNames.FinishClip);
    }

    public void UpdateBody()
    {
        RiderState s = riderState;
        if (!s.stopped && s.riding)
            UpdateBodyOffsets();
        if (wheelsEnabled)
        {
            if (!(s.frontWheelAirborne && s.rearWheelAirborne))
                wheelStep = transform.InverseTransformDirection(m_Body.velocity).x * 1.2f;
            if (!Paused)
            {
                wheelAngle += wheelStep;
                if (wheelAngle > 360f)
                    wheelAngle -= 360f;
                if (wheelA != null)
                    wheelA.transform.Rotate(wheelAngle, 0f, 0f);
                if (wheelB != null)
                    wheelB.transform.Rotate(0f, 0f, wheelAngle);
            }
        }
        if (s.rearPlatformConfirmed && !tiltSide1Started)
        {
            tiltSide1Started = true;
            StartCoroutine(TiltRoutine(1));
        }
        else if (s.frontPlatformConfirmed && !tiltSide2Started)
        {
            tiltSide2Started = true;
            StartCoroutine(TiltRoutine(2));
        }
        else if (!s.rearPlatformConfirmed && !s.frontPlatformConfirmed && (tiltSide1Started || tiltSide2Started))
        {
            tiltSide1Started = false;
            tiltSide2Started = false;
            StartCoroutine(TiltReturnRoutineName);
        }
    }

    public void UpdateBodyOffsets()
    {
        RiderState s = riderState;
        float dt = Time.deltaTime;
        float y = s.figureYaw;
        bool bothAirborne = s.frontWheelAirborne && s.rearWheelAirborne;
        bool pointsClear = s.frontPointClear && s.rearPointClear;
        if (!s.alternateMode)
        {
            if (y > 230f && pitchOffset > 0f && !s.stopped)
                pitchOffset -= 250f * dt;
            else if (s.followRiderYaw && pitchOffset < 90f && bothAirborne && y < 180f && pointsClear && !s.stopped)
                pitchOffset += 240f * dt;
            else if (pitchOffset > 0f && !s.followRiderYaw)
                pitchOffset -= 300f * dt;
        }
        else
        {
            // The mirror image.
            if (y < 100f && pitchOffset < 0f && !s.stopped)
                pitchOffset += 250f * dt;
            else if (s.followRiderYaw && pitchOffset > -90f && bothAirborne && y > 180f && pointsClear && !s.stopped)
                pitchOffset -= 240f * dt;
            else if (pitchOffset < 0f && !s.followRiderYaw)
                pitchOffset += 300f * dt;
        }
        float z = transform.eulerAngles.z;
        if (z > 150f && z < 280f && !s.stopped && rollOffset > -30f)
            rollOffset -= 150f * dt;
        else if ((z > 280f || z < 150f) && rollOffset < 0f)
            rollOffset += 100f * dt;
        if (upperBodyBone != null)
        {
            Vector3 sampled = upperBodyBone.transform.localEulerAngles;
            upperBodyBone.transform.localEulerAngles = new Vector3(sampled.x + pitchOffset, sampled.y, sampled.z + rollOffset);
        }
    }

    public void ResetAnimation()
    {
        finishPosePlayed = false;
        pitchOffset = 0f;
        rollOffset = 0f;
        tiltSide1Started = false;
        tiltSide2Started = false;
        StopAllCoroutines();
        PlayBase();
    }

    public void PlayBase()
    {
        StopCoroutine(LaunchEndRoutineName);
        riderState.launchAnimating = false;
        if (m_Figure == null)
            throw new System.NullReferenceException();
        m_Figure.Stop();
        Clip(LevelObjectNames.IdleClip).speed = 0.8f;
        m_Figure.Play(LevelObjectNames.IdleClip);
    }

    public void PlayLaunch()
    {
        CancelInvoke();
        riderState.launchAnimating = true;
        AnimationState launch = Clip(LevelObjectNames.LaunchClip);
        launch.speed = 1.4f;
        m_Figure.Play(LevelObjectNames.LaunchClip);
        StartCoroutine(LaunchEndRoutineName, launch.length / 1.9f);
    }

    // Reached by name only.
    public void PlayRideOff()
    {
        if (riderState.launchAnimating)
            return;
        riderState.launchAnimating = true;
        AnimationState rideOff = QueueRideOff();
        rideOff.speed = 1.3f;
        StartCoroutine(RideOffEndRoutine(rideOff.length / rideOff.speed));
    }

    // Reached by name only.
    public void PlayTrickPose()
    {
        m_TrickPosePlaying = true;
        AnimationState trick = Clip(LevelObjectNames.TrickClip);
        trick.speed = 0.8f;
        m_Figure.Blend(LevelObjectNames.TrickClip, 50f, 0.75f);
        StartCoroutine(TrickPoseRoutine(trick.length / trick.speed));
    }

    // A 5 degree yaw over eleven frames, set absolutely: side 1 ends at -5 (read back as 355),
    // side 2 at +5.
    IEnumerator TiltRoutine(int side)
    {
        for (float t = 0f; t <= 5f; t += 0.5f)
        {
            Vector3 e = transform.eulerAngles;
            tiltEuler = new Vector3(e.x, side == 1 ? -t : t, e.z);
            m_Body.MoveRotation(Quaternion.Euler(tiltEuler));
            yield return null;
        }
    }

    // Back to straight on the side the bike turned to (towards 359.9 from above 300, without
    // crossing 0), faster as u grows since each frame starts from the current angles; the yaw
    // snaps to 0 at the end.
    IEnumerator TiltReturnRoutine()
    {
        float target = transform.eulerAngles.y > 300f ? 359.9f : 0f;
        for (float u = 0f; u <= 1f; u += 0.05f)
        {
            Vector3 e = transform.eulerAngles;
            tiltEuler = new Vector3(e.x, target, e.z);
            m_Body.MoveRotation(Quaternion.Euler(Vector3.Lerp(e, tiltEuler, u)));
            yield return null;
        }
        Vector3 last = transform.eulerAngles;
        tiltEuler = new Vector3(last.x, 0f, last.z);
        m_Body.MoveRotation(Quaternion.Euler(tiltEuler));
    }

    IEnumerator TrickPoseRoutine(float duration)
    {
        yield return new WaitForSeconds(duration * 0.9f);
        m_TrickPosePlaying = false;
    }

    // The launch clip into the ride-off clip, 0.7 of the launch's scaled length after the start.
    IEnumerator LaunchEndRoutine(float duration)
    {
        yield return new WaitForSeconds(duration * 0.7f);
        AnimationState rideOff = QueueRideOff();
        rideOff.speed = 1f;
        StartCoroutine(RideOffEndRoutine(rideOff.length / rideOff.speed));
    }

    // The start animation is over 0.9 of the ride-off clip after it began.
    IEnumerator RideOffEndRoutine(float duration)
    {
        yield return new WaitForSeconds(duration * 0.9f);
        riderState.launched = true;
        riderState.launchAnimating = false;
    }
}
