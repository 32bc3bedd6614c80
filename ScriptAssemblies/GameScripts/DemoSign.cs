using OrbelEngine;

// The demo's round sign swings on its animator: it tells its tilt (the turn about its z axis,
// in degrees from -180 to 180) at frames 1, 100, 200 and 300.
public class DemoSign : MonoBehaviour
{
    int m_Frames;

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 1 || m_Frames == 100 || m_Frames == 200 || m_Frames == 300)
        {
            float tilt = transform.localEulerAngles.z;
            if (tilt > 180f)
                tilt -= 360f;
            Debug.Log("DemoSign frame " + m_Frames + ": tilt " + tilt.ToString("F1"));
        }
    }
}
