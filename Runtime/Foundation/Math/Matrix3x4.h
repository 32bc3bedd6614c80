#pragma once

// 3 rows by 4 columns of floats, column-major: row r, column c at index r + 3c
// (48 bytes). Serialized as "e00" ... "e23", row by row.
struct Matrix3x4f
{
    float m_Data[12];

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }

    static const char* GetTypeString() { return "Matrix3x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                               "e12", "e13", "e20", "e21", "e22", "e23"};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                transfer.Transfer(Get(r, c), kNames[r * 4 + c]);
    }
};

static_assert(sizeof(Matrix3x4f) == 48, "Matrix3x4f is 12 packed floats");
