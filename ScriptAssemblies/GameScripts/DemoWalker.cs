using OrbelEngine;

// The demo's walker: as the level starts it makes its crate a carving obstacle and itself a
// navigation agent heading for the ground's far end, around the hole the crate cuts; it tells
// where it is and how far it still has to go at frames 1, 100, 200 and 300.
public class DemoWalker : MonoBehaviour
{
    public GameObject crate;

    static readonly Vector3 kFarEnd = new Vector3(45f, 0f, 3f);

    NavMeshAgent m_Agent;
    int m_Frames;

    void Start()
    {
        if (crate != null)
            crate.AddComponent<NavMeshObstacle>().carving = true;
        m_Agent = gameObject.AddComponent<NavMeshAgent>();
        m_Agent.SetDestination(kFarEnd);
    }

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 1 || m_Frames == 100 || m_Frames == 200 || m_Frames == 300)
            Debug.Log("DemoWalker frame " + m_Frames + ": at " + transform.position.ToString("F2") + ", remaining distance " +
                      m_Agent.remainingDistance.ToString("F2"));
    }
}
