using System;

namespace OrbelEngine
{
    // Four floats in the engine's Vector4f layout. Formulas of more than one operation are
    // evaluated in double from the float inputs and rounded at each named value and the result.
    public struct Vector4
    {
        const float kEpsilon = 1E-05f;

        public float x;
        public float y;
        public float z;
        public float w;

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public Vector4(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            w = 0f;
        }

        public Vector4(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0f;
            w = 0f;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    case 2: return z;
                    case 3: return w;
                    default: throw new IndexOutOfRangeException("Invalid Vector4 index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    case 2: z = value; break;
                    case 3: w = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Vector4 index!");
                }
            }
        }

        public void Set(float newX, float newY, float newZ, float newW)
        {
            x = newX;
            y = newY;
            z = newZ;
            w = newW;
        }

        public static Vector4 Lerp(Vector4 from, Vector4 to, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector4((float)(from.x + ((double)to.x - from.x) * t), (float)(from.y + ((double)to.y - from.y) * t),
                               (float)(from.z + ((double)to.z - from.z) * t), (float)(from.w + ((double)to.w - from.w) * t));
        }

        public static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
        {
            Vector4 delta = target - current;
            float m = delta.magnitude;
            if (m <= maxDistanceDelta || m == 0f)
                return target;
            return new Vector4((float)(current.x + (double)delta.x / m * maxDistanceDelta),
                               (float)(current.y + (double)delta.y / m * maxDistanceDelta),
                               (float)(current.z + (double)delta.z / m * maxDistanceDelta),
                               (float)(current.w + (double)delta.w / m * maxDistanceDelta));
        }

        public static Vector4 Scale(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
        }

        public void Scale(Vector4 scale)
        {
            x *= scale.x;
            y *= scale.y;
            z *= scale.z;
            w *= scale.w;
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
        }

        public static Vector4 Normalize(Vector4 a)
        {
            float m = Magnitude(a);
            if (m > kEpsilon)
                return a / m;
            return zero;
        }

        public void Normalize()
        {
            this = Normalize(this);
        }

        public Vector4 normalized { get { return Normalize(this); } }

        public override string ToString()
        {
            return StringFormatHelper.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format("({0}, {1}, {2}, {3})", x.ToString(format), y.ToString(format),
                                             z.ToString(format), w.ToString(format));
        }

        public static float Dot(Vector4 a, Vector4 b)
        {
            return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z + (double)a.w * b.w);
        }

        public static Vector4 Project(Vector4 a, Vector4 b)
        {
            float along = Dot(a, b);
            float length = Dot(b, b);
            return new Vector4((float)((double)b.x * along / length), (float)((double)b.y * along / length),
                               (float)((double)b.z * along / length), (float)((double)b.w * along / length));
        }

        public static float Distance(Vector4 a, Vector4 b)
        {
            return Magnitude(a - b);
        }

        // The squared length is taken in double, so a vector too long to square in float still has
        // its finite length.
        public static float Magnitude(Vector4 a)
        {
            return (float)Math.Sqrt((double)a.x * a.x + (double)a.y * a.y + (double)a.z * a.z + (double)a.w * a.w);
        }

        public float magnitude { get { return Magnitude(this); } }

        public static float SqrMagnitude(Vector4 a)
        {
            return Dot(a, a);
        }

        public float SqrMagnitude()
        {
            return Dot(this, this);
        }

        public float sqrMagnitude { get { return Dot(this, this); } }

        public static Vector4 Min(Vector4 lhs, Vector4 rhs)
        {
            return new Vector4(Mathf.Min(lhs.x, rhs.x), Mathf.Min(lhs.y, rhs.y), Mathf.Min(lhs.z, rhs.z), Mathf.Min(lhs.w, rhs.w));
        }

        public static Vector4 Max(Vector4 lhs, Vector4 rhs)
        {
            return new Vector4(Mathf.Max(lhs.x, rhs.x), Mathf.Max(lhs.y, rhs.y), Mathf.Max(lhs.z, rhs.z), Mathf.Max(lhs.w, rhs.w));
        }

        public static Vector4 zero { get { return new Vector4(0f, 0f, 0f, 0f); } }
        public static Vector4 one { get { return new Vector4(1f, 1f, 1f, 1f); } }

        public static Vector4 operator +(Vector4 a, Vector4 b) { return new Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
        public static Vector4 operator -(Vector4 a, Vector4 b) { return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
        public static Vector4 operator -(Vector4 a) { return new Vector4(-a.x, -a.y, -a.z, -a.w); }
        public static Vector4 operator *(Vector4 a, float d) { return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
        public static Vector4 operator *(float d, Vector4 a) { return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
        public static Vector4 operator /(Vector4 a, float d) { return new Vector4(a.x / d, a.y / d, a.z / d, a.w / d); }
        // Ordered comparisons: a NaN distance makes both false.
        public static bool operator ==(Vector4 lhs, Vector4 rhs) { return SqrMagnitude(lhs - rhs) < 9.99999944E-11f; }
        public static bool operator !=(Vector4 lhs, Vector4 rhs) { return SqrMagnitude(lhs - rhs) >= 9.99999944E-11f; }

        public static implicit operator Vector4(Vector3 v) { return new Vector4(v.x, v.y, v.z, 0f); }
        public static implicit operator Vector3(Vector4 v) { return new Vector3(v.x, v.y, v.z); }
        public static implicit operator Vector4(Vector2 v) { return new Vector4(v.x, v.y, 0f, 0f); }
        public static implicit operator Vector2(Vector4 v) { return new Vector2(v.x, v.y); }
    }
}
