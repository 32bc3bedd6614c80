namespace OrbelEngine
{
    // Debugging shapes. The player draws none of them: the calls return without drawing, the
    // colour reads white and the matrix the identity whatever was assigned.
    public sealed partial class Gizmos
    {
        public Gizmos()
        {
        }

        public static void DrawLine(Vector3 from, Vector3 to) { INTERNAL_CALL_DrawLine(ref from, ref to); }
        public static void DrawRay(Ray r) { DrawLine(r.origin, r.origin + r.direction); }
        public static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }
        public static void DrawWireSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawWireSphere(ref center, radius); }
        public static void DrawSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawSphere(ref center, radius); }
        public static void DrawWireCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawWireCube(ref center, ref size); }
        public static void DrawCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawCube(ref center, ref size); }
        public static void DrawIcon(Vector3 center, string name, bool allowScaling) { INTERNAL_CALL_DrawIcon(ref center, name, allowScaling); }
        public static void DrawIcon(Vector3 center, string name) { DrawIcon(center, name, true); }

        public static void DrawGUITexture(Rect screenRect, Texture texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                                          Material mat)
        {
            INTERNAL_CALL_DrawGUITexture(ref screenRect, texture, leftBorder, rightBorder, topBorder, bottomBorder, mat);
        }

        public static void DrawGUITexture(Rect screenRect, Texture texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder)
        {
            DrawGUITexture(screenRect, texture, leftBorder, rightBorder, topBorder, bottomBorder, null);
        }

        public static void DrawGUITexture(Rect screenRect, Texture texture, Material mat)
        {
            DrawGUITexture(screenRect, texture, 0, 0, 0, 0, mat);
        }

        public static void DrawGUITexture(Rect screenRect, Texture texture)
        {
            DrawGUITexture(screenRect, texture, 0, 0, 0, 0, null);
        }

        public static Color color
        {
            get
            {
                Color c;
                INTERNAL_get_color(out c);
                return c;
            }
            set { INTERNAL_set_color(ref value); }
        }

        public static Matrix4x4 matrix
        {
            get
            {
                Matrix4x4 m;
                INTERNAL_get_matrix(out m);
                return m;
            }
            set { INTERNAL_set_matrix(ref value); }
        }

        public static void DrawFrustum(Vector3 center, float fov, float maxRange, float minRange, float aspect)
        {
            INTERNAL_CALL_DrawFrustum(ref center, fov, maxRange, minRange, aspect);
        }
    }
}
