namespace OrbelEngine
{
    // Screen-space GUI elements: a texture or a text placed by the viewport, drawn and hit-tested
    // by the GUI layer of each camera.
    public partial class GUIElement : Behaviour
    {
        public bool HitTest(Vector3 screenPosition, Camera camera)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, camera);
        }

        public bool HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, null);
        }

        public Rect GetScreenRect(Camera camera)
        {
            Rect rect;
            GetScreenRect(camera, out rect);
            return rect;
        }

        public Rect GetScreenRect()
        {
            return GetScreenRect(null);
        }
    }

    public sealed partial class GUITexture : GUIElement
    {
    }

    public sealed partial class GUIText : GUIElement
    {
        public Vector2 pixelOffset
        {
            get { Vector2 value; Internal_GetPixelOffset(out value); return value; }
            set { INTERNAL_CALL_Internal_SetPixelOffset(this, ref value); }
        }
    }

    // The camera component that draws and hit-tests the GUI elements.
    public sealed partial class GUILayer : Behaviour
    {
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }
    }
}
