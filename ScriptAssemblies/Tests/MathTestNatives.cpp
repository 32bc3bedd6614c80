/*
 * Computes engine-side answers for managed math code to be checked against: vector rotations, a
 * matrix product, struct sizes and field offsets, and structs filled with known numbers. The
 * functions keep no state and can be called in any order. MathTest_SizeOf and MathTest_OffsetOf
 * share one type numbering, set by the two tables below. Pointer arguments are dereferenced
 * directly, so they must not be null.
 */
#include "MathTestNatives.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"

#include <cstddef>

Vector3f MathTest_RotateVector(const Quaternionf* q, const Vector3f* v)
{
    return RotateVectorByQuat(*q, *v);
}

// Ry(y) * Rx(x) * Rz(z) * v, from axis rotations.
Vector3f MathTest_EulerMatrixRotate(const Vector3f* e, const Vector3f* v)
{
    // The angles are in radians. Each in-place multiply puts its matrix on the right, so the
    // vector is turned about z first, then x, then y; swapping the two multiplies gives a
    // different rotation.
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
// Types in the order the tests number them: Vector2, Vector3, Quaternion, Matrix4x4, Bounds, Ray,
// Vector4, Color, Color32, Rect, Plane.
const int kSizes[] = {sizeof(Vector2f), sizeof(Vector3f), sizeof(Quaternionf), sizeof(Matrix4x4f), sizeof(AABB), sizeof(Ray),
                      sizeof(Vector4f), sizeof(ColorRGBAf), sizeof(ColorRGBA32), sizeof(Rectf), sizeof(Plane)};
// Rows follow the order of kSizes, and -1 fills columns without a field. The range check counts
// kSizes alone, so a type added there needs a row here too.
const int kOffsets[][4] = {
    {offsetof(Vector2f, x), offsetof(Vector2f, y), -1, -1},
    {offsetof(Vector3f, x), offsetof(Vector3f, y), offsetof(Vector3f, z), -1},
    {offsetof(Quaternionf, x), offsetof(Quaternionf, y), offsetof(Quaternionf, z), offsetof(Quaternionf, w)},
    {offsetof(Matrix4x4f, m_Data), -1, -1, -1},
    {offsetof(AABB, m_Center), offsetof(AABB, m_Extent), -1, -1},
    {offsetof(Ray, m_Origin), offsetof(Ray, m_Direction), -1, -1},
    {offsetof(Vector4f, x), offsetof(Vector4f, y), offsetof(Vector4f, z), offsetof(Vector4f, w)},
    {offsetof(ColorRGBAf, r), offsetof(ColorRGBAf, g), offsetof(ColorRGBAf, b), offsetof(ColorRGBAf, a)},
    {offsetof(ColorRGBA32, r), offsetof(ColorRGBA32, g), offsetof(ColorRGBA32, b), offsetof(ColorRGBA32, a)},
    {offsetof(Rectf, x), offsetof(Rectf, y), offsetof(Rectf, width), offsetof(Rectf, height)},
    {offsetof(Plane, m_Normal), offsetof(Plane, m_Distance), -1, -1},
};
constexpr int kTypeCount = int(sizeof(kSizes) / sizeof(kSizes[0]));
}  // namespace

int MathTest_SizeOf(int type)
{
    return type >= 0 && type < kTypeCount ? kSizes[type] : -1;
}

int MathTest_OffsetOf(int type, int field)
{
    // Type 1, field 2 gives the offset of z in Vector3f; type 1, field 3 gives -1 from the table,
    // and type 11 gives -1 from the range check.
    return type >= 0 && type < kTypeCount && field >= 0 && field < 4 ? kOffsets[type][field] : -1;
}

Matrix4x4f MathTest_MultiplyMatrices(const Matrix4x4f* a, const Matrix4x4f* b)
{
    // MultiplyInPlace overwrites its left operand, so the work is done on a copy and the caller's
    // matrix stays as it was.
    Matrix4x4f product = *a;
    product.MultiplyInPlace(*b);
    return product;
}

// Each component of the filled structs gets a different number, so swapped or shifted fields show
// up on the managed side.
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
