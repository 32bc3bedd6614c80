#pragma once
// Engine-side answers that the C# math tests compare the managed types with.
#include "Mono/ScriptMathBindings.h"

struct Vector2f;

Vector3f MathTest_RotateVector(const Quaternionf* q, const Vector3f* v);
Vector3f MathTest_EulerMatrixRotate(const Vector3f* eulerRadians, const Vector3f* v);
int MathTest_SizeOf(int type);
int MathTest_OffsetOf(int type, int field);
// The engine's own product a * b.
Matrix4x4f MathTest_MultiplyMatrices(const Matrix4x4f* a, const Matrix4x4f* b);
void MathTest_FillVector2(Vector2f* v);
void MathTest_FillVector3(Vector3f* v);
void MathTest_FillQuaternion(Quaternionf* q);
