using System.Globalization;
using System.Text;
using OrbelEngine;

// A test hook: with ORBEL_TEST_WIDGET_RECTS set to frame numbers (comma separated), the shared
// late update of those frames logs every widget drawn on screen and every button that takes
// touches, each with its rectangle in view pixels (origin at the top left):
//   WidgetRect frame N: text|sprite x0 y0 x1 y1 "object" "text" panel "name" path "a/b/object"
//   WidgetRect frame N: button x0 y0 x1 y1 "object" pictures P texts T panel "name" path "a/b/object"
// A widget's rectangle bounds the geometry it drew, seen through the first enabled camera that
// draws its layer; a button's is its touch box's, and P pictures and T texts are drawn on its
// object and below it. The panel named is the one that draws the widget (a button's: the panel on
// it or its nearest ancestor). What lies wholly outside the view is left out. Tests check the lines
// for overlaps (a text or a button over another panel's picture among them) and for buttons drawn
// bare.
public static class UIWidgetRectDump
{
    public const string Variable = "ORBEL_TEST_WIDGET_RECTS";

    static int[] s_Frames;
    // The cameras as the dump began (fetched once per dump, not per widget).
    static Camera[] s_Cameras = new Camera[0];
    static int s_CameraCount;

    static bool Asked(int frame)
    {
        if (s_Frames == null)
        {
            string value = System.Environment.GetEnvironmentVariable(Variable);
            string[] parts = string.IsNullOrEmpty(value) ? new string[0] : value.Split(',');
            s_Frames = new int[parts.Length];
            for (int i = 0; i < parts.Length; ++i)
                if (!int.TryParse(parts[i].Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out s_Frames[i]))
                    s_Frames[i] = -1;
        }
        foreach (int f in s_Frames)
            if (f == frame)
                return true;
        return false;
    }

    static void FetchCameras()
    {
        s_CameraCount = Camera.allCamerasCount;
        if (s_Cameras.Length < s_CameraCount)
            s_Cameras = new Camera[s_CameraCount];
        Camera.GetAllCameras(s_Cameras);
    }

    static Camera CameraOf(int layer)
    {
        for (int i = 0; i < s_CameraCount; ++i)
        {
            Camera c = s_Cameras[i];
            if (c != null && c.enabled && (c.cullingMask & (1 << layer)) != 0)
                return c;
        }
        return null;
    }

    // The view rectangle of what the widget drew; false when it drew nothing visible.
    static bool DrawnRect(UIWidget widget, out Rect rect)
    {
        rect = new Rect();
        if (!widget.IsVisible() || !widget.HasGeometry())
            return false;
        Camera camera = CameraOf(widget.gameObject.layer);
        if (camera == null)
            return false;
        BetterList<Vector3> vertices = widget.geometry.vertexList;
        Transform t = widget.transform;
        float x0 = float.MaxValue, y0 = float.MaxValue, x1 = float.MinValue, y1 = float.MinValue;
        float height = Screen.height;
        for (int i = 0; i < vertices.count; ++i)
        {
            Vector3 s = camera.WorldToScreenPoint(t.TransformPoint(vertices.items[i]));
            x0 = Mathf.Min(x0, s.x);
            x1 = Mathf.Max(x1, s.x);
            y0 = Mathf.Min(y0, height - s.y);
            y1 = Mathf.Max(y1, height - s.y);
        }
        return OnScreen(x0, y0, x1, y1, out rect);
    }

    // False for an empty rectangle or one wholly outside the view (a panel slid away).
    static bool OnScreen(float x0, float y0, float x1, float y1, out Rect rect)
    {
        rect = Rect.MinMaxRect(x0, y0, x1, y1);
        return x1 > x0 && y1 > y0 && x1 > 0f && y1 > 0f && x0 < Screen.width && y0 < Screen.height;
    }

    // The view rectangle of a touch box, seen through the camera of its layer.
    static bool TouchRect(Collider collider, out Rect rect)
    {
        rect = new Rect();
        Camera camera = CameraOf(collider.gameObject.layer);
        if (camera == null)
            return false;
        Bounds b = collider.bounds;
        Vector3 p0 = camera.WorldToScreenPoint(b.min), p1 = camera.WorldToScreenPoint(b.max);
        float height = Screen.height;
        return OnScreen(Mathf.Min(p0.x, p1.x), height - Mathf.Max(p0.y, p1.y), Mathf.Max(p0.x, p1.x), height - Mathf.Min(p0.y, p1.y),
                        out rect);
    }

    static string Quoted(string s)
    {
        return "\"" + (s ?? "").Replace("\"", "'").Replace("\n", " ") + "\"";
    }

    static string Numbers(Rect r)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0:0.0} {1:0.0} {2:0.0} {3:0.0}", r.xMin, r.yMin, r.xMax, r.yMax);
    }

    static string PanelName(UIPanel panel)
    {
        return Quoted(panel != null ? panel.gameObject.name : "");
    }

    static string PathOf(Transform t)
    {
        string path = t.name;
        for (Transform up = t.parent; up != null; up = up.parent)
            path = up.name + "/" + path;
        return Quoted(path);
    }

    // A button: an object whose enabled touch box a toolkit button behaviour answers.
    static bool IsButton(GameObject go)
    {
        Collider collider = go.GetComponent<Collider>();
        if (collider == null || !collider.enabled)
            return false;
        foreach (MonoBehaviour b in go.GetComponents<MonoBehaviour>())
            if (b != null && b.enabled && b.GetType().Name.StartsWith("UIButton"))
                return true;
        return false;
    }

    public static void DumpIfAsked(int frame)
    {
        if (!Asked(frame))
            return;
        FetchCameras();
        string head = "WidgetRect frame " + frame.ToString(CultureInfo.InvariantCulture) + ": ";
        StringBuilder lines = new StringBuilder();
        OrbelEngine.Object[] widgets = OrbelEngine.Object.FindObjectsOfType(typeof(UIWidget));
        foreach (OrbelEngine.Object o in widgets)
        {
            UIWidget w = o as UIWidget;
            Rect r;
            if (w == null || !DrawnRect(w, out r))
                continue;
            UITextLabel label = w as UITextLabel;
            lines.Append(head).Append(label != null ? "text " : "sprite ").Append(Numbers(r)).Append(' ')
                .Append(Quoted(w.gameObject.name)).Append(' ').Append(Quoted(label != null ? label.text : ""))
                .Append(" panel ").Append(PanelName(w.panel != null ? w.panel : UIPanel.Find(w.transform)))
                .Append(" path ").Append(PathOf(w.transform)).Append('\n');
        }
        foreach (OrbelEngine.Object o in OrbelEngine.Object.FindObjectsOfType(typeof(Collider)))
        {
            Collider c = o as Collider;
            if (c == null || !c.gameObject.activeInHierarchy || !IsButton(c.gameObject))
                continue;
            Rect bounds;
            if (!TouchRect(c, out bounds))
                continue;
            int pictures = 0, texts = 0;
            foreach (UIWidget w in c.gameObject.GetComponentsInChildren<UIWidget>())
            {
                Rect r;
                if (!DrawnRect(w, out r))
                    continue;
                if (w is UITextLabel)
                    ++texts;
                else
                    ++pictures;
            }
            lines.Append(head).Append("button ").Append(Numbers(bounds)).Append(' ').Append(Quoted(c.gameObject.name))
                .Append(" pictures ").Append(pictures.ToString(CultureInfo.InvariantCulture))
                .Append(" texts ").Append(texts.ToString(CultureInfo.InvariantCulture))
                .Append(" panel ").Append(PanelName(UIPanel.Find(c.transform)))
                .Append(" path ").Append(PathOf(c.transform)).Append('\n');
        }
        Debug.Log(lines.Length > 0 ? lines.ToString().TrimEnd('\n') : head + "nothing");
    }
}
