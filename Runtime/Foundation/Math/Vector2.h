/*
 * Gives a pair of floats componentwise arithmetic, a dot product and a stored form, with indexing
 * and Transfer both walking on from the address of x, so x and y must stay adjacent and in this
 * order.
 */
#pragma once

#include "Foundation/Math/FieldTransfer.h"

// Plain two-component float vector; no constructor, 8 bytes, fields x, y.
struct Vector2f
{
    float x, y;

    // i must be 0 or 1; it is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferFloatFields(transfer, &x, kVectorFieldNames, 2);
    }
};

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2f operator*(const Vector2f& a, float s) { return {a.x * s, a.y * s}; }
// Exact comparison without tolerance: 0 equals -0, and NaN equals nothing.
inline bool operator==(const Vector2f& a, const Vector2f& b) { return a.x == b.x && a.y == b.y; }
inline float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }

static_assert(sizeof(Vector2f) == 8, "Vector2f is shared with scripts as raw bytes");
