#pragma once

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <vector>

// Bit-packed arrays: item k of an array with b bits per item occupies stream bits k*b to
// k*b + b - 1, least significant bit first, stream bit n being bit n % 8 of byte n / 8. All
// kinds are stored under the one type name "PackedBitVector".
typedef std::vector<uint8_t> PackedBitData;

// Quantised floats: start + range * item / (2^bitSize - 1).
struct PackedBitVectorFloat
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    PackedBitData m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Unsigned integers of m_BitSize bits.
struct PackedBitVectorInt
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    PackedBitData m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The stored form of a mesh whose data is kept quantised; an uncompressed mesh stores every
// array empty.
struct CompressedMesh
{
    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_BindPoses;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;
    PackedBitVectorInt m_Colors;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};
