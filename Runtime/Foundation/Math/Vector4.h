/*
 * Gives four floats componentwise arithmetic, a dot product and a stored form, with indexing and
 * Transfer both walking on from the address of x, so the fields must stay adjacent and in this
 * order.
 */
#pragma once

#include "Foundation/Math/FieldTransfer.h"

// Plain four-component float vector; no constructor, 16 bytes, fields x, y, z, w.
struct Vector4f
{
    float x, y, z, w;

    // i must be 0 to 3; it is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferFloatFields(transfer, &x, kVectorFieldNames, 4);
    }
};

inline Vector4f operator+(const Vector4f& a, const Vector4f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4f operator-(const Vector4f& a, const Vector4f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4f operator*(const Vector4f& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline bool operator==(const Vector4f& a, const Vector4f& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// w counts like the other components: (1, 2, 3, 1) with itself gives 15.
inline float Dot(const Vector4f& a, const Vector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

static_assert(sizeof(Vector4f) == 16, "Vector4f is shared with scripts as raw bytes");
