namespace OrbelEngine
{
    // Sixteen floats in the engine's column-major Matrix4x4f layout: mRC is row R, column C.
    public partial struct Matrix4x4
    {
        public float m00, m10, m20, m30;
        public float m01, m11, m21, m31;
        public float m02, m12, m22, m32;
        public float m03, m13, m23, m33;

        public static Matrix4x4 Inverse(Matrix4x4 m)
        {
            Matrix4x4 result;
            INTERNAL_CALL_Inverse(ref m, out result);
            return result;
        }

        public static Matrix4x4 Transpose(Matrix4x4 m)
        {
            Matrix4x4 result;
            INTERNAL_CALL_Transpose(ref m, out result);
            return result;
        }

        // False for a singular matrix, with the zero matrix written.
        public static bool Invert(Matrix4x4 m, out Matrix4x4 result)
        {
            return INTERNAL_CALL_Invert(ref m, out result);
        }

        public static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
        {
            Matrix4x4 result;
            Ortho(left, right, bottom, top, zNear, zFar, out result);
            return result;
        }

        // Vertical field of view in degrees.
        public static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar)
        {
            Matrix4x4 result;
            Perspective(fov, aspect, zNear, zFar, out result);
            return result;
        }

        public static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale)
        {
            Matrix4x4 result;
            INTERNAL_CALL_TRS(ref position, ref rotation, ref scale, out result);
            return result;
        }
    }
}
