using OrbelEngine;

// Keeps its camera orthographic with one world unit below a unit-scaled transform per pixel of the
// viewport's height.
public class UIOrthoCameraFit : MonoBehaviour
{
    [System.NonSerialized] public Camera ownCamera;
    [System.NonSerialized] public Transform ownTransform;

    public virtual void Start()
    {
        ownCamera = GetComponent<Camera>();
        ownTransform = transform;
        if (ownCamera != null)
            ownCamera.orthographic = true;
    }

    public virtual void Update()
    {
        if (ownCamera == null)
            return;
        Rect r = ownCamera.rect;
        float h = Screen.height;
        float yMin = r.y * h, yMax = (r.y + r.height) * h;
        float size = (yMax - yMin) * 0.5f * ownTransform.lossyScale.y;
        if (!Mathf.Approximately(ownCamera.orthographicSize, size))
            ownCamera.orthographicSize = size;
    }
}
