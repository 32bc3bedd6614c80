using OrbelEngine;

// The demo level's rider: rolls its object along the ground and turns it a little every frame,
// and says where it is when it starts and every 100 frames after.
public class DemoRider : MonoBehaviour
{
    const float kSpeed = 0.05f;      // units per frame along x
    const float kTurn = 3.0f;        // degrees per frame about z
    int m_Frames;
    Transform m_Transform;           // looked up once: each transform read is an engine call

    void Start()
    {
        m_Transform = transform;
        Debug.Log("DemoRider starts at " + m_Transform.position + " on " + gameObject.name);
    }

    void Update()
    {
        m_Transform.Translate(new Vector3(kSpeed, 0.0f, 0.0f), Space.World);
        m_Transform.Rotate(new Vector3(0.0f, 0.0f, kTurn));
        ++m_Frames;
        if (m_Frames == 1 || m_Frames % 100 == 0)
            Debug.Log("DemoRider frame " + m_Frames + ": position " + m_Transform.position + ", rotation " + m_Transform.eulerAngles);
    }
}
