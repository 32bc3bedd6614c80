using OrbelEngine;

// The demo's disc in the 2D world, hanging from a hinge: pushed sideways once at the first frame,
// it swings, and it tells the hinge's angle at frames 1, 100, 200 and 300.
public class DemoDisc2D : MonoBehaviour
{
    const float kPush = 1.5f;

    int m_Frames;

    void OnCollisionEnter2D(Collision2D collision)
    {
        Debug.Log("DemoDisc2D OnCollisionEnter2D with " + collision.gameObject.name + " at frame " + m_Frames);
    }

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 1)
            GetComponent<Rigidbody2D>().AddForce(new Vector2(kPush, 0f), ForceMode2D.Impulse);
        if (m_Frames == 1 || m_Frames == 100 || m_Frames == 200 || m_Frames == 300)
            Debug.Log("DemoDisc2D frame " + m_Frames + ": hinge angle " + GetComponent<HingeJoint2D>().jointAngle.ToString("F1"));
    }
}
