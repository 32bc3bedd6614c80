#pragma once
// Native side of the script math calls: each takes the managed values in their engine layout.
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Ray.h"
#include "Foundation/Math/Vector3.h"

Vector3f ScriptMath_Vector3Slerp(const Vector3f* a, const Vector3f* b, float t);
void ScriptMath_OrthoNormalize2(Vector3f* a, Vector3f* b);
void ScriptMath_OrthoNormalize3(Vector3f* a, Vector3f* b, Vector3f* c);
Vector3f ScriptMath_Vector3RotateTowards(const Vector3f* current, const Vector3f* target, float maxRadiansDelta, float maxMagnitudeDelta);

// Angle in degrees.
Quaternionf ScriptMath_AngleAxis(float angle, const Vector3f* axis);
// Angle in radians.
Quaternionf ScriptMath_AxisAngle(const Vector3f* axis, float angle);
Quaternionf ScriptMath_FromToRotation(const Vector3f* from, const Vector3f* to);
// The rotation whose forward axis looks along `forward` with `upwards` up; when no basis has
// that up, the shortest arc from the forward axis. False when `forward` is shorter than 1e-5.
bool ScriptLookRotation(const Vector3f& forward, const Vector3f& upwards, Quaternionf& out);
Quaternionf ScriptMath_LookRotation(const Vector3f* forward, const Vector3f* upwards);
Quaternionf ScriptMath_QuaternionSlerp(const Quaternionf* from, const Quaternionf* to, float t);
Quaternionf ScriptMath_QuaternionUnclampedSlerp(const Quaternionf* from, const Quaternionf* to, float t);
Quaternionf ScriptMath_QuaternionLerp(const Quaternionf* from, const Quaternionf* to, float t);
Quaternionf ScriptMath_QuaternionInverse(const Quaternionf* q);
Vector3f ScriptMath_ToEulerRad(const Quaternionf* q);
Quaternionf ScriptMath_FromEulerRad(const Vector3f* euler);
void ScriptMath_ToAxisAngleRad(const Quaternionf* q, Vector3f* axis, float* angle);

Matrix4x4f ScriptMath_MatrixInverse(const Matrix4x4f* m);
Matrix4x4f ScriptMath_MatrixTranspose(const Matrix4x4f* m);
bool ScriptMath_MatrixInvert(const Matrix4x4f* m, Matrix4x4f* result);
bool ScriptMath_MatrixIsIdentity(const Matrix4x4f* m);
Matrix4x4f ScriptMath_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale);
Matrix4x4f ScriptMath_Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
Matrix4x4f ScriptMath_Perspective(float fov, float aspect, float zNear, float zFar);

bool ScriptMath_BoundsContains(const AABB* bounds, const Vector3f* point);
float ScriptMath_BoundsSqrDistance(const AABB* bounds, const Vector3f* point);
bool ScriptMath_BoundsIntersectRay(const Ray* ray, const AABB* bounds, float* distance);

int ScriptMath_NextPowerOfTwo(int value);
int ScriptMath_ClosestPowerOfTwo(int value);
bool ScriptMath_IsPowerOfTwo(int value);
float ScriptMath_GammaToLinearSpace(float value);
float ScriptMath_LinearToGammaSpace(float value);
float ScriptMath_PerlinNoise(float x, float y);
