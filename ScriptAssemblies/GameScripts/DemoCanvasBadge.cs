using OrbelEngine;

// An overlay canvas on the script's own object with the builder's disc at the bottom centre of
// the screen (the HUD holds the top corners, the ride badge the bottom right): one 64 x 64 quad
// of the disc's texture through the UI shader, 8 pixels above the bottom edge. The overlay
// root's origin is the screen's centre, so the disc is placed again when the screen's height
// changes; a still canvas is not rebuilt.
public class DemoCanvasBadge : MonoBehaviour
{
    public Texture disc;
    public Shader shader;

    const float kSize = 64f;
    const float kMargin = 8f;

    Transform m_Disc;
    int m_PlacedHeight = -1;

    void Start()
    {
        if (disc == null || shader == null)
        {
            Debug.LogError("DemoCanvasBadge needs the disc's texture and the UI shader");
            return;
        }
        Canvas canvas = gameObject.AddComponent<Canvas>();
        canvas.renderMode = 0;

        GameObject discObject = new GameObject("Canvas Badge Disc");
        m_Disc = discObject.transform;
        m_Disc.parent = transform;
        UIRenderer renderer = discObject.AddComponent<UIRenderer>();
        float h = kSize * 0.5f;
        UIVertex[] quad = new UIVertex[4];
        Vector3[] corners = { new Vector3(-h, -h, 0f), new Vector3(-h, h, 0f), new Vector3(h, h, 0f), new Vector3(h, -h, 0f) };
        Vector2[] uvs = { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f) };
        for (int i = 0; i < 4; ++i)
        {
            quad[i].position = corners[i];
            quad[i].color = new Color32(255, 255, 255, 255);
            quad[i].uv = uvs[i];
        }
        renderer.SetVertices(quad, 4);
        renderer.SetMaterial(new Material(shader), disc);
        Place();
    }

    void Update()
    {
        Place();
    }

    // The disc's centre half its size plus the margin above the screen's bottom edge.
    void Place()
    {
        if (m_Disc == null || Screen.height == m_PlacedHeight)
            return;
        m_PlacedHeight = Screen.height;
        m_Disc.localPosition = new Vector3(0f, -Screen.height * 0.5f + kMargin + kSize * 0.5f, 0f);
        m_Disc.localScale = Vector3.one;
        m_Disc.localRotation = Quaternion.identity;
    }
}
