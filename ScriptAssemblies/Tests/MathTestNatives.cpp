#include "MathTestNatives.h"

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Vector2.h"

#include <cstddef>

Vector3f MathTest_RotateVector(const Quaternionf* q, const Vector3f* v)
{
    return RotateVectorByQuat(*q, *v);
}

// Ry(y) * Rx(x) * Rz(z) * v, from axis rotations.
Vector3f MathTest_EulerMatrixRotate(const Vector3f* e, const Vector3f* v)
{
    Matrix3x3f m, rx, rz;
    AxisAngleToMatrix3x3({0.0F, 1.0F, 0.0F}, e->y, m);
    AxisAngleToMatrix3x3({1.0F, 0.0F, 0.0F}, e->x, rx);
    AxisAngleToMatrix3x3({0.0F, 0.0F, 1.0F}, e->z, rz);
    Multiply3x3InPlace(m, rx);
    Multiply3x3InPlace(m, rz);
    return m.MultiplyVector3(*v);
}

namespace
{
// Types in the order the tests number them: Vector2, Vector3, Quaternion, Matrix4x4, Bounds, Ray.
const int kSizes[] = {sizeof(Vector2f), sizeof(Vector3f), sizeof(Quaternionf), sizeof(Matrix4x4f), sizeof(AABB), sizeof(ScriptRay)};
const int kOffsets[][4] = {
    {offsetof(Vector2f, x), offsetof(Vector2f, y), -1, -1},
    {offsetof(Vector3f, x), offsetof(Vector3f, y), offsetof(Vector3f, z), -1},
    {offsetof(Quaternionf, x), offsetof(Quaternionf, y), offsetof(Quaternionf, z), offsetof(Quaternionf, w)},
    {offsetof(Matrix4x4f, m_Data), -1, -1, -1},
    {offsetof(AABB, m_Center), offsetof(AABB, m_Extent), -1, -1},
    {offsetof(ScriptRay, m_Origin), offsetof(ScriptRay, m_Direction), -1, -1},
};
}  // namespace

int MathTest_SizeOf(int type)
{
    return type >= 0 && type < 6 ? kSizes[type] : -1;
}

int MathTest_OffsetOf(int type, int field)
{
    return type >= 0 && type < 6 && field >= 0 && field < 4 ? kOffsets[type][field] : -1;
}

void MathTest_FillVector2(Vector2f* v)
{
    v->x = 1.0F;
    v->y = 2.0F;
}

void MathTest_FillVector3(Vector3f* v)
{
    v->x = 1.0F;
    v->y = 2.0F;
    v->z = 3.0F;
}

void MathTest_FillQuaternion(Quaternionf* q)
{
    q->x = 1.0F;
    q->y = 2.0F;
    q->z = 3.0F;
    q->w = 4.0F;
}
