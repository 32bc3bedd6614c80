/*
 * Converts rotations between quaternions, matrices and Euler angles, and builds them from
 * directions or vector pairs. The 3x3 matrix is the common middle form: Euler extraction, look
 * rotations and from-to rotations go through it, and MatrixToQuaternion turns the last two back
 * into quaternions. The functions share no state and work only on their arguments. Most formulas
 * assume unit quaternions or unit vectors, so the entry points that accept vectors of any length
 * measure and divide first, and short inputs take an early exit.
 */
#include "Foundation/Math/Quaternion.h"

#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    // Expanded form of q v q^-1 for a unit quaternion.
    float x2 = q.x * 2.0F, y2 = q.y * 2.0F, z2 = q.z * 2.0F;
    // The doubled products stand in for the factor 2 in the matrix terms. Nothing divides by the
    // squared length of q, so a quaternion that is not unit length also distorts v.
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0F - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0F - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0F - (xx + yy)) * v.z};
}

// Writes the rotation block of q into m with element (r, c) at r + stride * c.
static void WriteQuaternionRotation(const Quaternionf& q, float* m, int stride)
{
    // A stride of 3 packs the columns tightly. A stride of 4 skips elements 3, 7 and 11, which the
    // caller must fill.
    float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = 1.0F - 2.0F * (y * y + z * z);
    m[1] = 2.0F * (x * y + w * z);
    m[2] = 2.0F * (x * z - w * y);
    m[stride + 0] = 2.0F * (x * y - w * z);
    m[stride + 1] = 1.0F - 2.0F * (x * x + z * z);
    m[stride + 2] = 2.0F * (y * z + w * x);
    m[2 * stride + 0] = 2.0F * (x * z + w * y);
    m[2 * stride + 1] = 2.0F * (y * z - w * x);
    m[2 * stride + 2] = 1.0F - 2.0F * (x * x + y * y);
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    WriteQuaternionRotation(q, out.m_Data, 3);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    float* m = out.m_Data;
    WriteQuaternionRotation(q, m, 4);
    m[3] = m[7] = m[11] = 0.0F;
    m[12] = m[13] = m[14] = 0.0F;
    m[15] = 1.0F;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation the trace equals 4w^2 - 1, so a positive trace means |w| is above 0.5 and the
    // division by s is well conditioned. Identity has trace 3: s is 2, w becomes 1, and x, y and z
    // are 0.
    if (trace > 0.0F)
    {
        float s = std::sqrt(trace + 1.0F);
        q.w = s * 0.5F;
        s = 0.5F / s;
        q.x = s * (m.Get(2, 1) - m.Get(1, 2));
        q.y = s * (m.Get(0, 2) - m.Get(2, 0));
        q.z = s * (m.Get(1, 0) - m.Get(0, 1));
    }
    else
    {
        // Largest diagonal element; ties keep the lower index.
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        // Cyclic successors keep the signs of the off-diagonal differences right for each choice
        // of i. For i = 1, j is 2 and k is 0.
        const int next[3] = {1, 2, 0};
        int j = next[i];
        int k = next[j];
        // The root is twice the size of component i, the largest of x, y and z, so the later
        // division stays away from zero. A half turn about x has diagonal (1, -1, -1): i is 0, s
        // is 2 and x becomes 1.
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0F);
        float* v = &q.x;
        v[i] = s * 0.5F;
        s = 0.5F / s;
        q.w = s * (m.Get(k, j) - m.Get(j, k));
        v[j] = s * (m.Get(j, i) + m.Get(i, j));
        v[k] = s * (m.Get(k, i) + m.Get(i, k));
    }
    // Takes out the length error left by a matrix that is not exactly orthonormal.
    return Normalize(q);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    float hx = euler.x * 0.5F, hy = euler.y * 0.5F, hz = euler.z * 0.5F;
    Quaternionf qx = {std::sin(hx), 0.0F, 0.0F, std::cos(hx)};
    Quaternionf qy = {0.0F, std::sin(hy), 0.0F, std::cos(hy)};
    Quaternionf qz = {0.0F, 0.0F, std::sin(hz), std::cos(hz)};
    // The right-hand factor acts first: z, then x, then y. Matrix3x3ToEuler relies on this same
    // order.
    return (qy * qx) * qz;
}

// Folds an angle into [-1e-4, 2pi - 1e-4] with a single step.
static float WrapAngle(float a)
{
    // One step is enough because the callers pass asin and atan2 results, which lie within [-pi,
    // pi]. The small tolerance leaves rounding noise such as -0.00005 near zero instead of moving
    // it almost a full turn away.
    if (a < -0.0001F)
        return a + kTwoPI;
    if (a > 6.2830853F)
        return a - kTwoPI;
    return a;
}

bool Matrix3x3ToEuler(const Matrix3x3f& m, Vector3f& v)
{
    // In this rotation order element (1, 2) is -sin(x). Within about 2.6 degrees of the pole, y
    // and z turn about nearly the same axis and cannot be told apart, so z is set to 0 and y takes
    // the combined turn, y + z here. The x written is 3pi/2, the wrapped form of -pi/2.
    if (m.Get(1, 2) >= 0.999F)
    {
        v.x = 4.712389F;
        v.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
        v.z = 0.0F;
        return false;
    }
    // The opposite pole, x = pi/2, where the combined turn stored in y is y - z.
    if (m.Get(1, 2) <= -0.999F)
    {
        v.x = kPI * 0.5F;
        v.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        v.z = 0.0F;
        return false;
    }
    // asin keeps x within a quarter turn of zero, so cos(x) is positive and cancels out of both
    // atan2 calls below. A negative x wraps: -0.5 becomes about 5.783.
    v.x = WrapAngle(std::asin(-m.Get(1, 2)));
    v.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
    v.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
    return true;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Vector3f euler = {0.0F, 0.0F, 0.0F};
    Matrix3x3ToEuler(m, euler);
    return euler;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    float viewLength = Magnitude(view);
    if (viewLength < Vector3f::epsilon)
    {
        out.SetIdentity();
        return false;
    }
    Vector3f z = view / viewLength;
    // The length of this product depends on the length of up as well as its angle to view, so a
    // zero or very short up fails the test below just as a parallel one does.
    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    if (xLength < Vector3f::epsilon)
    {
        out.SetIdentity();
        return false;
    }
    x = x / xLength;
    Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0F) >= 0.000001F)
        return false;
    for (int r = 0; r < 3; ++r)
    {
        out.Get(r, 0) = x[r];
        out.Get(r, 1) = y[r];
        out.Get(r, 2) = z[r];
    }
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    // The local matrix takes the identity that a failed call may write, which keeps out unchanged.
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}

void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    float e = Dot(from, to);
    float rows[3][3];
    // Nearly equal vectors have a cross product close to zero, and the general branch would divide
    // by its squared length.
    if (double(e) > 0.999999)
    {
        out.SetIdentity();
        return;
    }
    if (double(e) < -0.999999)
    {
        // Opposite vectors: rotate half a turn about an axis perpendicular to from.
        Vector3f left = {0.0F, from.z, -from.y};
        // When from lies along x, the first candidate vanishes, so a perpendicular in the xz plane
        // replaces it.
        if (double(Dot(left, left)) < 0.000001)
            left = {-from.z, 0.0F, from.x};
        left *= 1.0F / std::sqrt(Dot(left, left));
        // left, from and up are mutually perpendicular. The matrix keeps up and negates the other
        // two, which is a half turn about up that takes from to -from.
        Vector3f up = Cross(left, from);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rows[i][j] = -from[i] * from[j] + up[i] * up[j] - left[i] * left[j];
    }
    else
    {
        Vector3f v = Cross(from, to);
        // For unit vectors Dot(v, v) is 1 - e^2, so h equals 1 / (1 + e). Turning (1, 0, 0) to (0,
        // 1, 0) gives e = 0, v = (0, 0, 1) and h = 1, hence rows[1][0] = 1 and rows[0][1] = -1.
        float h = (1.0F - e) / Dot(v, v);
        float hvx = h * v.x;
        float hvz = h * v.z;
        float hvxy = hvx * v.y;
        float hvxz = hvx * v.z;
        float hvyz = hvz * v.y;
        rows[0][0] = e + hvx * v.x;
        rows[0][1] = hvxy - v.z;
        rows[0][2] = hvxz + v.y;
        rows[1][0] = hvxy + v.z;
        rows[1][1] = e + h * v.y * v.y;
        rows[1][2] = hvyz - v.x;
        rows[2][0] = hvxz - v.y;
        rows[2][1] = hvyz + v.x;
        rows[2][2] = e + hvz * v.z;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.Get(r, c) = rows[r][c];
}

Quaternionf FromToRotationQuaternion(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
        return Quaternionf::identity();
    Matrix3x3f m;
    FromToRotationMatrix(from / fromLength, to / toLength, m);
    return MatrixToQuaternion(m);
}

Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float d = Dot(q1, q2);
    // q and -q are the same rotation, so negating one end changes only which way round the blend
    // travels.
    if (d < 0.0F)
    {
        d = -d;
        q2 = -q2;
    }
    if (d < 0.95F)
    {
        // Below 0.95 the sine is at least about 0.31, so its inverse stays small. Closer ends
        // would drive it towards zero, which is why they take the linear blend below.
        float angle = std::acos(d);
        float inverseSin = 1.0F / std::sin(angle);
        return (q1 * std::sin((1.0F - t) * angle) + q2 * std::sin(t * angle)) * inverseSin;
    }
    return Normalize(q1 + (q2 - q1) * t);
}

float QuaternionAngle(const Quaternionf& q1, const Quaternionf& q2)
{
    // The absolute value treats q and -q as equal, giving a result in [0, pi]. The cap at 1 stops
    // rounding from pushing acos out of its domain and returning NaN.
    return 2.0F * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0F));
}
