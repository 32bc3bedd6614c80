/*
 * Builds perpendicular bases, turns and moves vectors by limited steps, and normalises with
 * scaling. The rotating functions split a vector into unit direction and length, turn the
 * direction with RotateAboutAxis and scale it back. Near-zero, nearly parallel and opposite inputs
 * branch off first, because the cross product that supplies the axis has no usable direction
 * there.
 */
#include "Foundation/Math/Vector3.h"

#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"

#include <algorithm>
#include <cmath>

static Vector3f RotateAboutAxis(const Vector3f& v, const Vector3f& axis, float angle)
{
    Matrix3x3f m;
    AxisAngleToMatrix3x3(axis, angle, m);
    return m.MultiplyVector3(v);
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Divides by the length of two components that cannot both be small: for a unit n that length
    // is at least about 0.707 in either branch. (0, 0, 1) gives (0, -1, 0).
    if (std::fabs(n.z) > 0.70710677F)
    {
        float k = 1.0F / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0F, -n.z * k, n.y * k};
    }
    float k = 1.0F / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0F};
}

// a unit (or (1,0,0)); b made perpendicular to a. The two callers differ only in
// whether a remainder of exactly 1e-5 is kept.
static void OrthoNormalizePair(Vector3f& a, Vector3f& b, bool keepAtEpsilon)
{
    float aLength = Magnitude(a);
    if (aLength > Vector3f::epsilon)
        a = a / aLength;
    else
        a = {1.0F, 0.0F, 0.0F};
    // Needs a to be unit already. With a = (1, 0, 0) and b = (3, 4, 0) this leaves (0, 4, 0).
    b = b - a * Dot(a, b);
    float bLength = Magnitude(b);
    bool keep = keepAtEpsilon ? !(bLength < Vector3f::epsilon) : bLength > Vector3f::epsilon;
    if (keep)
        b = b / bLength;
    else
        b = OrthoNormalVector(a);
}

void OrthoNormalizeVectors(Vector3f& a, Vector3f& b)
{
    OrthoNormalizePair(a, b, true);
}

void OrthoNormalizeVectors3(Vector3f& a, Vector3f& b, Vector3f& c)
{
    OrthoNormalizePair(a, b, false);
    // Both projections can be taken from the original c because a and b are already unit and
    // perpendicular; the cross product below is unit for the same reason.
    float ac = Dot(a, c);
    float bc = Dot(b, c);
    c = c - a * ac - b * bc;
    float cLength = Magnitude(c);
    if (cLength > Vector3f::epsilon)
        c = c / cLength;
    else
        c = Cross(a, b);
}

Vector3f SlerpVector3(const Vector3f& a, const Vector3f& b, float t)
{
    float la = Magnitude(a);
    float lb = Magnitude(b);
    if (la < Vector3f::epsilon || lb < Vector3f::epsilon)
        return a * (1.0F - t) + b * t;
    float d = Dot(a, b) / (la * lb);
    float length = (1.0F - t) * la + t * lb;
    if (d > 0.99999F)
        return a * (1.0F - t) + b * t;
    Vector3f unitA = a / la;
    // Opposite vectors span no plane, so any perpendicular axis serves and the full turn is pi.
    if (d < -0.99999F)
        return RotateAboutAxis(unitA, OrthoNormalVector(unitA), t * kPI) * length;
    Vector3f axis = Normalize(Cross(a, b));
    return RotateAboutAxis(unitA, axis, t * std::acos(d)) * length;
}

Vector3f MoveTowardsVector3(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    Vector3f diff = target - current;
    float sqrLength = SqrMagnitude(diff);
    // Returning target itself makes the last step land exactly, without overshoot.
    if (sqrLength <= maxDistance * maxDistance)
        return target;
    float length = std::sqrt(sqrLength);
    if (length > Vector3f::epsilon)
        return current + diff * maxDistance / length;
    return current;
}

Vector3f RotateTowardsVector3(const Vector3f& current, const Vector3f& target, float maxAngle, float maxLengthDelta)
{
    float lc = Magnitude(current);
    float lt = Magnitude(target);
    if (!(lc > Vector3f::epsilon && lt > Vector3f::epsilon))
        return MoveTowardsVector3(current, target, maxLengthDelta);
    Vector3f c = current / lc;
    Vector3f u = target / lt;
    float d = Dot(c, u);
    if (d > 0.99999F)
        return MoveTowardsVector3(current, target, maxLengthDelta);
    Vector3f rotated;
    if (d < -0.99999F)
        rotated = RotateAboutAxis(c, OrthoNormalVector(c), maxAngle);
    else
        rotated = RotateAboutAxis(c, Normalize(Cross(c, u)), std::min(std::acos(d), maxAngle));
    // Length changes by at most maxLengthDelta: from 2 towards 5 with a limit of 1 gives 3.
    float delta = lt - lc;
    float length = delta <= 0.0F ? lc - std::min(-delta, maxLengthDelta) : lc + std::min(delta, maxLengthDelta);
    return rotated * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& factor, float& largestMagnitude)
{
    float a[3];
    for (int i = 0; i < 3; ++i)
        a[i] = std::fabs(v[i]) < Vector3f::epsilon ? 0.0F : v[i];
    int k = std::fabs(a[1]) > std::fabs(a[0]) ? 1 : 0;
    if (std::fabs(a[2]) > std::fabs(a[k]))
        k = 2;
    float m = std::fabs(a[k]);
    if (m == 0.0F)
    {
        factor = 0.0F;
        largestMagnitude = 1.0F;
        return {0.0F, 1.0F, 0.0F};
    }
    // Dividing by the largest component keeps both ratios within -1 to 1, so the sum under the
    // root stays between 1 and 3. For (3, 0, 4): m = 4, ratios 0.75 and 0, f = 0.8, result (0.6,
    // 0, 0.8), and f / m = 0.2.
    int p = (k + 1) % 3;
    int q = (k + 2) % 3;
    float pm = a[p] / m;
    float qm = a[q] / m;
    float f = 1.0F / std::sqrt(pm * pm + qm * qm + 1.0F);
    Vector3f result;
    result[k] = a[k] < 0.0F ? -f : f;
    result[p] = pm * f;
    result[q] = qm * f;
    factor = f;
    largestMagnitude = m;
    return result;
}

float InverseLengthRobust(const Vector3f& v)
{
    float factor, magnitude;
    NormalizeRobust(v, factor, magnitude);
    return factor / magnitude;
}
