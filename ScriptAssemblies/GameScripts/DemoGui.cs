using OrbelEngine;

// The demo's script GUI: a box in the frame's lower left corner with the distance the rider has
// come and a "Pause" button, drawn in the built-in skin by the GUI passes; a click on the button
// is reported with its frame.
public class DemoGui : MonoBehaviour
{
    const string kRiderName = "Rider";
    static readonly Vector2 kBoxSize = new Vector2(200.0f, 90.0f);
    const float kMargin = 16.0f;

    Transform m_Rider;
    float m_StartX;

    void Start()
    {
        GameObject rider = GameObject.Find(kRiderName);
        m_Rider = rider != null ? rider.transform : null;
        m_StartX = m_Rider != null ? m_Rider.position.x : 0.0f;
    }

    void OnGUI()
    {
        Rect box = new Rect(kMargin, Screen.height - kMargin - kBoxSize.y, kBoxSize.x, kBoxSize.y);
        float distance = m_Rider != null ? m_Rider.position.x - m_StartX : 0.0f;
        GUI.Box(box, "Distance " + distance.ToString("F1") + " m");
        if (GUI.Button(new Rect(box.x + 20.0f, box.y + 40.0f, box.width - 40.0f, 36.0f), "Pause"))
            Debug.Log("DemoGui pause clicked at frame " + Time.frameCount);
    }
}
