using OrbelEngine;

// The demo's script GUI: a "Ride" window in the frame's lower left corner, laid out by the
// automatic layout, with the distance the rider has come and a "Pause" button, drawn in the
// built-in skin by the GUI passes. A click on the button is reported with its frame; the window
// can be dragged by any point that is not the button, and where a drag leaves it is reported
// once the finger lifts.
public class DemoGui : MonoBehaviour
{
    const string kRiderName = "Rider";
    const int kWindowID = 7;
    const float kWidth = 200.0f;
    const float kHeight = 100.0f;
    const float kMargin = 16.0f;

    Transform m_Rider;
    float m_StartX;
    Rect m_Window;
    Rect m_Reported;
    bool m_Placed;

    void Start()
    {
        GameObject rider = GameObject.Find(kRiderName);
        m_Rider = rider != null ? rider.transform : null;
        m_StartX = m_Rider != null ? m_Rider.position.x : 0.0f;
    }

    void OnGUI()
    {
        if (!m_Placed)
        {
            m_Window = new Rect(kMargin, Screen.height - kMargin - kHeight, kWidth, kHeight);
            m_Reported = m_Window;
            m_Placed = true;
        }
        m_Window = GUILayout.Window(kWindowID, m_Window, DrawRide, "Ride", GUILayout.Width(kWidth), GUILayout.Height(kHeight));
        // A drag holds the mouse until the finger lifts; the place it ends at is reported once.
        if (Event.current.type == EventType.Repaint && GUIUtility.hotControl == 0 && !SamePlace(m_Window, m_Reported))
        {
            m_Reported = m_Window;
            Debug.Log("DemoGui Ride window moved to " + m_Window.x.ToString("F0") + ", " + m_Window.y.ToString("F0") + " ("
                      + m_Window.width.ToString("F0") + " x " + m_Window.height.ToString("F0") + ")");
        }
    }

    static bool SamePlace(Rect a, Rect b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    void DrawRide(int id)
    {
        float distance = m_Rider != null ? m_Rider.position.x - m_StartX : 0.0f;
        GUILayout.Label("Distance " + distance.ToString("F1") + " m");
        if (GUILayout.Button("Pause"))
            Debug.Log("DemoGui pause clicked at frame " + Time.frameCount);
        // After the button, so a press on the button is the button's.
        GUI.DragWindow();
    }
}
