using OrbelEngine;

// The demo level's camera: the main camera keeps the rider in view. It narrows its field of view
// to the level's setting at start; whenever the rider's viewport point leaves the middle of the
// view (0.4 to 0.6 across, 0.3 to 0.7 up) the camera moves sideways or up and down by the world
// distance that gap stands for at the rider's depth, so the rider rides inside that box. It logs
// the rider's viewport point at frame 1 and every 100 frames, the frames the rider reports at.
public class DemoFollowCamera : MonoBehaviour
{
    public GameObject target;          // the rider, set in the level
    public float fieldOfView = 60.0f;  // degrees, applied at start
    const float kLeft = 0.4f;          // the box of viewport points the rider is kept in
    const float kRight = 0.6f;
    const float kLow = 0.3f;
    const float kHigh = 0.7f;
    Camera m_Camera;
    Transform m_Transform;
    Transform m_Target;
    int m_Frames;

    void Start()
    {
        m_Camera = Camera.main;
        if (m_Camera == null || target == null)
        {
            Debug.Log("DemoFollowCamera found " + (m_Camera == null ? "no main camera" : "no target") + " and follows nothing");
            enabled = false;
            return;
        }
        m_Camera.fieldOfView = fieldOfView;
        m_Transform = m_Camera.transform;
        m_Target = target.transform;
        Debug.Log("DemoFollowCamera follows " + target.name + " with " + m_Camera.name + " at a field of view of " + m_Camera.fieldOfView);
    }

    void LateUpdate()
    {
        ++m_Frames;
        Vector3 rider = m_Target.position;
        Vector3 viewport = m_Camera.WorldToViewportPoint(rider);
        if (m_Frames == 1 || m_Frames % 100 == 0)
            Debug.Log("DemoFollowCamera frame " + m_Frames + ": rider at viewport " + viewport.ToString("F3"));
        float across = Gap(viewport.x, kLeft, kRight);
        float up = Gap(viewport.y, kLow, kHigh);
        if (across == 0.0f && up == 0.0f)
            return;
        // The view is 2 d tan(fov / 2) high at the rider's depth d, and aspect times that wide.
        float viewHeight = 2.0f * viewport.z * Mathf.Tan(m_Camera.fieldOfView * 0.5f * (float)System.Math.PI / 180.0f);
        m_Transform.position += new Vector3(across * viewHeight * m_Camera.aspect, up * viewHeight, 0.0f);
    }

    // How far the value lies outside [low, high], negative below.
    static float Gap(float value, float low, float high)
    {
        return value < low ? value - low : value > high ? value - high : 0.0f;
    }
}
