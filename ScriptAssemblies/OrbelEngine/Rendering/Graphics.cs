namespace OrbelEngine
{
    // Queued and immediate mesh and texture drawing, blits and render targets.
    public partial class Graphics
    {
    }

    // Immediate-mode geometry with the script's own matrices and viewport.
    public partial class GL
    {
        public static void Vertex(Vector3 v) { INTERNAL_CALL_Vertex(ref v); }
        public static void Color(Color c) { INTERNAL_CALL_Color(ref c); }
        public static void TexCoord(Vector3 v) { INTERNAL_CALL_TexCoord(ref v); }
        public static void MultiTexCoord(int unit, Vector3 v) { INTERNAL_CALL_MultiTexCoord(unit, ref v); }

        public static void LoadPixelMatrix(float left, float right, float bottom, float top)
        {
            LoadPixelMatrixArgs(left, right, bottom, top);
        }

        public static void Viewport(Rect pixelRect) { INTERNAL_CALL_Viewport(ref pixelRect); }
        public static void LoadProjectionMatrix(Matrix4x4 mat) { INTERNAL_CALL_LoadProjectionMatrix(ref mat); }
        public static void MultMatrix(Matrix4x4 mat) { INTERNAL_CALL_MultMatrix(ref mat); }

        public static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture)
        {
            Matrix4x4 result;
            INTERNAL_CALL_GetGPUProjectionMatrix(ref proj, renderIntoTexture, out result);
            return result;
        }

        public static void Clear(bool clearDepth, bool clearColor, Color backgroundColor)
        {
            Clear(clearDepth, clearColor, backgroundColor, 1.0f);
        }

        public static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
        {
            Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
        }

        static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
        {
            INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, ref backgroundColor, depth);
        }
    }

    // Frustum planes and bounds tests.
    public partial class GeometryUtility
    {
    }

    // Scene-view helpers; the player draws none of them.
    public partial class Gizmos
    {
    }
}
