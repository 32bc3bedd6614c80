#pragma once

// 3 rows by 4 columns of floats, column-major: row r, column c at index r + 3c
// (48 bytes). Serialized as "e00" ... "e23", row by row.
struct Matrix3x4f
{
    float m_Data[12];

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }
};

static_assert(sizeof(Matrix3x4f) == 48, "Matrix3x4f is 12 packed floats");
