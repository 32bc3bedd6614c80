using OrbelEngine;

// Camera settings stored for the object it sits on, for editing tools; at run time it only tags
// its object as editor-only.
public class UIPreviewPoint : MonoBehaviour
{
    public bool orthographic = true;
    public float nearDistance = -100.0f;
    public float farDistance = 100.0f;
    public int fieldOfView = 35;
    public float orthoHalfHeight = 30.0f;

    public virtual void Start()
    {
        if (gameObject.tag != ToolkitTexts.EditorOnlyTag)
            gameObject.tag = ToolkitTexts.EditorOnlyTag;
    }
}
