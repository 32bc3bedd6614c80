using System;

namespace OrbelEngine
{
    // Sixteen floats in the engine's column-major Matrix4x4f layout: mRC is row R, column C, at
    // position R + 4 C. Points and vectors are columns multiplied on the right. Products are
    // evaluated in double from the float elements and rounded once per result element.
    public partial struct Matrix4x4
    {
        public float m00, m10, m20, m30;
        public float m01, m11, m21, m31;
        public float m02, m12, m22, m32;
        public float m03, m13, m23, m33;

        // Only the position is formed: (4, 0) is m01, and a position outside 0 to 15 raises.
        public float this[int row, int column]
        {
            get { return this[row + column * 4]; }
            set { this[row + column * 4] = value; }
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return m00;
                    case 1: return m10;
                    case 2: return m20;
                    case 3: return m30;
                    case 4: return m01;
                    case 5: return m11;
                    case 6: return m21;
                    case 7: return m31;
                    case 8: return m02;
                    case 9: return m12;
                    case 10: return m22;
                    case 11: return m32;
                    case 12: return m03;
                    case 13: return m13;
                    case 14: return m23;
                    case 15: return m33;
                    default: throw new IndexOutOfRangeException("Invalid matrix index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: m00 = value; break;
                    case 1: m10 = value; break;
                    case 2: m20 = value; break;
                    case 3: m30 = value; break;
                    case 4: m01 = value; break;
                    case 5: m11 = value; break;
                    case 6: m21 = value; break;
                    case 7: m31 = value; break;
                    case 8: m02 = value; break;
                    case 9: m12 = value; break;
                    case 10: m22 = value; break;
                    case 11: m32 = value; break;
                    case 12: m03 = value; break;
                    case 13: m13 = value; break;
                    case 14: m23 = value; break;
                    case 15: m33 = value; break;
                    default: throw new IndexOutOfRangeException("Invalid matrix index!");
                }
            }
        }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
                   (GetColumn(3).GetHashCode() >> 1);
        }

        // Exact per column (NaN equal to NaN), unlike the approximate ==.
        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 m = (Matrix4x4)other;
            return GetColumn(0).Equals(m.GetColumn(0)) && GetColumn(1).Equals(m.GetColumn(1)) &&
                   GetColumn(2).Equals(m.GetColumn(2)) && GetColumn(3).Equals(m.GetColumn(3));
        }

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

        public Matrix4x4 inverse { get { return Inverse(this); } }
        public Matrix4x4 transpose { get { return Transpose(this); } }

        public Vector4 GetColumn(int i)
        {
            return new Vector4(this[0, i], this[1, i], this[2, i], this[3, i]);
        }

        public Vector4 GetRow(int i)
        {
            return new Vector4(this[i, 0], this[i, 1], this[i, 2], this[i, 3]);
        }

        public void SetColumn(int i, Vector4 v)
        {
            this[0, i] = v.x;
            this[1, i] = v.y;
            this[2, i] = v.z;
            this[3, i] = v.w;
        }

        // A row outside 0 to 3 writes the elements whose positions exist before it raises.
        public void SetRow(int i, Vector4 v)
        {
            this[i, 0] = v.x;
            this[i, 1] = v.y;
            this[i, 2] = v.z;
            this[i, 3] = v.w;
        }

        // Projective: divides by the bottom row's w, without a guard (w = 0 gives infinities).
        public Vector3 MultiplyPoint(Vector3 v)
        {
            float w = (float)((double)m30 * v.x + (double)m31 * v.y + (double)m32 * v.z + m33);
            float k = 1f / w;
            return new Vector3((float)(((double)m00 * v.x + (double)m01 * v.y + (double)m02 * v.z + m03) * k),
                               (float)(((double)m10 * v.x + (double)m11 * v.y + (double)m12 * v.z + m13) * k),
                               (float)(((double)m20 * v.x + (double)m21 * v.y + (double)m22 * v.z + m23) * k));
        }

        public Vector3 MultiplyPoint3x4(Vector3 v)
        {
            return new Vector3((float)((double)m00 * v.x + (double)m01 * v.y + (double)m02 * v.z + m03),
                               (float)((double)m10 * v.x + (double)m11 * v.y + (double)m12 * v.z + m13),
                               (float)((double)m20 * v.x + (double)m21 * v.y + (double)m22 * v.z + m23));
        }

        public Vector3 MultiplyVector(Vector3 v)
        {
            return new Vector3((float)((double)m00 * v.x + (double)m01 * v.y + (double)m02 * v.z),
                               (float)((double)m10 * v.x + (double)m11 * v.y + (double)m12 * v.z),
                               (float)((double)m20 * v.x + (double)m21 * v.y + (double)m22 * v.z));
        }

        public static Matrix4x4 Scale(Vector3 v)
        {
            Matrix4x4 m = new Matrix4x4();
            m.m00 = v.x;
            m.m11 = v.y;
            m.m22 = v.z;
            m.m33 = 1f;
            return m;
        }

        public static Matrix4x4 zero { get { return new Matrix4x4(); } }

        public static Matrix4x4 identity
        {
            get
            {
                Matrix4x4 m = new Matrix4x4();
                m.m00 = 1f;
                m.m11 = 1f;
                m.m22 = 1f;
                m.m33 = 1f;
                return m;
            }
        }

        public void SetTRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            this = TRS(pos, q, s);
        }

        // Row by row: m00, m01, m02, m03, m10, ...
        public override string ToString()
        {
            return StringFormatHelper.Format(
                "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format(
                "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n",
                m00.ToString(format), m01.ToString(format), m02.ToString(format), m03.ToString(format),
                m10.ToString(format), m11.ToString(format), m12.ToString(format), m13.ToString(format),
                m20.ToString(format), m21.ToString(format), m22.ToString(format), m23.ToString(format),
                m30.ToString(format), m31.ToString(format), m32.ToString(format), m33.ToString(format));
        }

        public static Matrix4x4 operator *(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            Matrix4x4 r;
            Multiply(ref lhs, ref rhs, out r);
            return r;
        }

        // The product lhs * rhs written into r, the matrices read where they are kept (Mono copies
        // a matrix passed by value with a call of its own); r is neither lhs nor rhs.
        internal static void Multiply(ref Matrix4x4 lhs, ref Matrix4x4 rhs, out Matrix4x4 r)
        {
            r.m00 = (float)((double)lhs.m00 * rhs.m00 + (double)lhs.m01 * rhs.m10 + (double)lhs.m02 * rhs.m20 + (double)lhs.m03 * rhs.m30);
            r.m01 = (float)((double)lhs.m00 * rhs.m01 + (double)lhs.m01 * rhs.m11 + (double)lhs.m02 * rhs.m21 + (double)lhs.m03 * rhs.m31);
            r.m02 = (float)((double)lhs.m00 * rhs.m02 + (double)lhs.m01 * rhs.m12 + (double)lhs.m02 * rhs.m22 + (double)lhs.m03 * rhs.m32);
            r.m03 = (float)((double)lhs.m00 * rhs.m03 + (double)lhs.m01 * rhs.m13 + (double)lhs.m02 * rhs.m23 + (double)lhs.m03 * rhs.m33);
            r.m10 = (float)((double)lhs.m10 * rhs.m00 + (double)lhs.m11 * rhs.m10 + (double)lhs.m12 * rhs.m20 + (double)lhs.m13 * rhs.m30);
            r.m11 = (float)((double)lhs.m10 * rhs.m01 + (double)lhs.m11 * rhs.m11 + (double)lhs.m12 * rhs.m21 + (double)lhs.m13 * rhs.m31);
            r.m12 = (float)((double)lhs.m10 * rhs.m02 + (double)lhs.m11 * rhs.m12 + (double)lhs.m12 * rhs.m22 + (double)lhs.m13 * rhs.m32);
            r.m13 = (float)((double)lhs.m10 * rhs.m03 + (double)lhs.m11 * rhs.m13 + (double)lhs.m12 * rhs.m23 + (double)lhs.m13 * rhs.m33);
            r.m20 = (float)((double)lhs.m20 * rhs.m00 + (double)lhs.m21 * rhs.m10 + (double)lhs.m22 * rhs.m20 + (double)lhs.m23 * rhs.m30);
            r.m21 = (float)((double)lhs.m20 * rhs.m01 + (double)lhs.m21 * rhs.m11 + (double)lhs.m22 * rhs.m21 + (double)lhs.m23 * rhs.m31);
            r.m22 = (float)((double)lhs.m20 * rhs.m02 + (double)lhs.m21 * rhs.m12 + (double)lhs.m22 * rhs.m22 + (double)lhs.m23 * rhs.m32);
            r.m23 = (float)((double)lhs.m20 * rhs.m03 + (double)lhs.m21 * rhs.m13 + (double)lhs.m22 * rhs.m23 + (double)lhs.m23 * rhs.m33);
            r.m30 = (float)((double)lhs.m30 * rhs.m00 + (double)lhs.m31 * rhs.m10 + (double)lhs.m32 * rhs.m20 + (double)lhs.m33 * rhs.m30);
            r.m31 = (float)((double)lhs.m30 * rhs.m01 + (double)lhs.m31 * rhs.m11 + (double)lhs.m32 * rhs.m21 + (double)lhs.m33 * rhs.m31);
            r.m32 = (float)((double)lhs.m30 * rhs.m02 + (double)lhs.m31 * rhs.m12 + (double)lhs.m32 * rhs.m22 + (double)lhs.m33 * rhs.m32);
            r.m33 = (float)((double)lhs.m30 * rhs.m03 + (double)lhs.m31 * rhs.m13 + (double)lhs.m32 * rhs.m23 + (double)lhs.m33 * rhs.m33);
        }

        public static Vector4 operator *(Matrix4x4 lhs, Vector4 v)
        {
            return new Vector4((float)((double)lhs.m00 * v.x + (double)lhs.m01 * v.y + (double)lhs.m02 * v.z + (double)lhs.m03 * v.w),
                               (float)((double)lhs.m10 * v.x + (double)lhs.m11 * v.y + (double)lhs.m12 * v.z + (double)lhs.m13 * v.w),
                               (float)((double)lhs.m20 * v.x + (double)lhs.m21 * v.y + (double)lhs.m22 * v.z + (double)lhs.m23 * v.w),
                               (float)((double)lhs.m30 * v.x + (double)lhs.m31 * v.y + (double)lhs.m32 * v.z + (double)lhs.m33 * v.w));
        }

        // Approximate, column by column, as Vector4's ==.
        public static bool operator ==(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            return lhs.GetColumn(0) == rhs.GetColumn(0) && lhs.GetColumn(1) == rhs.GetColumn(1) &&
                   lhs.GetColumn(2) == rhs.GetColumn(2) && lhs.GetColumn(3) == rhs.GetColumn(3);
        }

        public static bool operator !=(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            return !(lhs == rhs);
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
