using OrbelEngine;

// The demo's spectator cheers on its animator: it tells its right hand's height above the ground
// at frames 1, 100, 200 and 300.
public class DemoSpectator : MonoBehaviour
{
    Transform m_Hand;
    int m_Frames;

    void Start()
    {
        m_Hand = FindBone(transform, "RightHand");
    }

    // The bone of that name anywhere under the figure: under its arm as built, straight under
    // the root once the hierarchy is flattened.
    static Transform FindBone(Transform parent, string name)
    {
        for (int i = 0; i < parent.childCount; ++i)
        {
            Transform child = parent.GetChild(i);
            if (child.name == name)
                return child;
            Transform found = FindBone(child, name);
            if (found != null)
                return found;
        }
        return null;
    }

    void Update()
    {
        ++m_Frames;
        if (m_Hand != null && (m_Frames == 1 || m_Frames == 100 || m_Frames == 200 || m_Frames == 300))
            Debug.Log("DemoSpectator frame " + m_Frames + ": right hand at " + m_Hand.position.y.ToString("F2"));
    }
}
