using OrbelEngine;

// The demo's disc in the 2D world: it says when it lands on its ledge and, at frame 100, which
// collider the world finds at its resting place.
public class DemoDisc2D : MonoBehaviour
{
    const int kReportFrame = 100;

    int m_Frames;

    void OnCollisionEnter2D(Collision2D collision)
    {
        Debug.Log("DemoDisc2D OnCollisionEnter2D with " + collision.gameObject.name + " at frame " + m_Frames);
    }

    void Update()
    {
        if (++m_Frames != kReportFrame)
            return;
        Vector2 at = transform.position;
        Collider2D found = Physics2D.OverlapPoint(at);
        Debug.Log("DemoDisc2D frame " + m_Frames + ": Physics2D.OverlapPoint at " + at + " finds " + (found != null ? found.gameObject.name : "nothing"));
    }
}
