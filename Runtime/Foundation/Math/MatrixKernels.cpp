// Four-wide matrix routines: copy, transpose and products.
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SimdFloat4.h"

#include <cstring>

// memmove keeps the copy defined even when the two matrices overlap or are the same object.
void CopyMatrix4x4NEON(const Matrix4x4f* source, Matrix4x4f* destination)
{
    std::memmove(destination->m_Data, source->m_Data, sizeof(Matrix4x4f));
}

void TransposeMatrix4x4NEON(const Matrix4x4f* source, Matrix4x4f* destination)
{
    // The result is built in a local array so destination may be source. Written in place, storing
    // s[4] into element 1 would destroy the value that element 4 still needs.
    float t[16];
    const float* s = source->m_Data;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[c + 4 * r] = s[r + 4 * c];
    std::memcpy(destination->m_Data, t, sizeof(t));
}

void MultiplyMatrices4x4NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    // The whole product is formed before anything is stored, so out may be a or b.
    Columns4 product = MulMatrices(LoadColumns(a->m_Data), b->m_Data);
    StoreColumns(out->m_Data, product);
}

void MultiplyMatrixArrayWithBase4x4NEON(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    // Loaded once, before the first store, so the products keep using the initial base even if out
    // overlaps it.
    Columns4 baseColumns = LoadColumns(base->m_Data);
    for (int i = 0; i < count; ++i)
    {
        // Computes base * (a[i] * b[i]). The inner product goes through t because MulMatrices
        // takes its right operand as plain floats.
        float t[16];
        StoreColumns(t, MulMatrices(LoadColumns(a[i].m_Data), b[i].m_Data));
        StoreColumns(out[i].m_Data, MulMatrices(baseColumns, t));
    }
}

void MultiplyMatrixArray4x4NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        StoreColumns(out[i].m_Data, MulMatrices(LoadColumns(a[i].m_Data), b[i].m_Data));
    }
}
