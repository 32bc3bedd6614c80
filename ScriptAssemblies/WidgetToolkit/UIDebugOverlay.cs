using System.Collections.Generic;
using OrbelEngine;

// The toolkit's diagnostic display: a rolling list of text lines any code may add (written to the
// log outside play), or the path of the object the event system's last raycast hit, and a bounds
// outline drawn with debug lines. One overlay object at most, made on demand, kept across loads.
public class UIDebugOverlay : MonoBehaviour
{
    const int kMaxLines = 21;

    static bool showRayHitPath;
    static readonly List<string> debugLines = new List<string>();
    static UIDebugOverlay overlayInstance;

    public static bool GetShowRayHitPath()
    {
        return showRayHitPath;
    }

    public static void SetShowRayHitPath(bool value)
    {
        if (!Application.isPlaying)
            return;
        showRayHitPath = value;
        if (value)
            EnsureInstance();
    }

    public static List<string> GetLines()
    {
        return debugLines;
    }

    public static UIDebugOverlay GetInstance()
    {
        return overlayInstance;
    }

    public static void EnsureInstance()
    {
        if (overlayInstance != null)
            return;
        GameObject go = new GameObject(ToolkitTexts.DebugOverlayName);
        overlayInstance = go.AddComponent<UIDebugOverlay>();
        DontDestroyOnLoad(go);
    }

    public static void AddLine(string text)
    {
        if (!Application.isPlaying)
        {
            Debug.Log(text);
            return;
        }
        if (debugLines.Count >= kMaxLines)
            debugLines.RemoveAt(0);
        debugLines.Add(text);
        EnsureInstance();
    }

    public static void AddValues(params object[] values)
    {
        string text = "";
        for (int i = 0; i < values.Length; ++i)
        {
            if (i > 0)
                text += ToolkitTexts.DebugValueSeparator;
            text += values[i].ToString();
        }
        AddLine(text);
    }

    // The bounds' rectangle in the x-y plane at the centre's depth, in red, for one frame.
    public static void DrawBoundsOutline(Bounds b)
    {
        Vector3 min = b.center - b.extents, max = b.center + b.extents;
        float z = b.center.z;
        Color red = new Color(1.0f, 0.0f, 0.0f, 1.0f);
        Debug.DrawLine(new Vector3(min.x, min.y, z), new Vector3(max.x, min.y, z), red);
        Debug.DrawLine(new Vector3(min.x, min.y, z), new Vector3(min.x, max.y, z), red);
        Debug.DrawLine(new Vector3(max.x, min.y, z), new Vector3(max.x, max.y, z), red);
        Debug.DrawLine(new Vector3(min.x, max.y, z), new Vector3(max.x, max.y, z), red);
    }

    // What the GUI callback shows: the held lines, oldest first; without lines, the fixed label and
    // the path of the object the last raycast hit, while the switch is on and the game plays.
    public static string[] ShownLabels()
    {
        if (debugLines.Count > 0)
            return debugLines.ToArray();
        GameObject hit = UICamera.rayHitObject;
        if (!showRayHitPath || hit == null || !Application.isPlaying)
            return new string[0];
        string path = UIToolbox.HierarchyPath(hit).Replace(ToolkitTexts.DebugPathRemoved.ToString(), "");
        return new[] { ToolkitTexts.DebugOverlayHitLabel + path };
    }

    // Run by the GUI pass.
    void OnGUI()
    {
        foreach (string text in ShownLabels())
            GUILayout.Label(text);
    }
}
