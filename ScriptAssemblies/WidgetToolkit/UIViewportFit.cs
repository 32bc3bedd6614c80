using OrbelEngine;

// Gives its camera the viewport between two markers as another camera sees them, the orthographic
// size scaled with the viewport's height.
public class UIViewportFit : MonoBehaviour
{
    public Camera viewingCamera;
    public Transform upperLeftMarker;
    public Transform lowerRightMarker;
    [System.NonSerialized] public Camera ownCamera;
    public float fullOrthoSize = 1.0f;

    public virtual void Start()
    {
        ownCamera = GetComponent<Camera>();
        if (viewingCamera == null)
            viewingCamera = Camera.main;
    }

    public virtual void Update()
    {
        if (upperLeftMarker == null || lowerRightMarker == null || viewingCamera == null || ownCamera == null)
            return;
        Vector3 a = viewingCamera.WorldToScreenPoint(upperLeftMarker.position);
        Vector3 b = viewingCamera.WorldToScreenPoint(lowerRightMarker.position);
        float w = Screen.width, h = Screen.height;
        Rect r = new Rect(a.x / w, b.y / h, (b.x - a.x) / w, (a.y - b.y) / h);
        float size = fullOrthoSize * r.height;
        if (ownCamera.rect != r)
            ownCamera.rect = r;
        if (ownCamera.orthographicSize != size)
            ownCamera.orthographicSize = size;
    }
}
