#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Mesh;
struct Quaternionf;
struct QuaternionCurve;

// Bit-packed arrays: item k of an array with b bits per item occupies stream bits k*b to
// k*b + b - 1, least significant bit first, stream bit n being bit n % 8 of byte n / 8. All
// kinds are stored under the one type name "PackedBitVector". Decoding reads only items inside
// the stream of a valid vector (IsValid); items past m_NumItems read as 0.
typedef std::vector<uint8_t> PackedBitData;

// Quantised floats: start + item / ((1 / range) * (2^bitSize - 1)).
struct PackedBitVectorFloat
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    PackedBitData m_Data;

    // chunkCount chunks of itemsPerChunk consecutive floats, one chunk every strideBytes. With
    // adjustBitSize the bit size grows by ceil(log2(range)) (not for a zero range); it is kept
    // within 0 to 32.
    void Encode(const float* values, int itemsPerChunk, int strideBytes, int chunkCount, int bitSize, bool adjustBitSize);
    // From item firstItem on, chunkCount chunks (-1: every item) into chunks every strideBytes.
    void Decode(float* destination, int itemsPerChunk, int strideBytes, int firstItem, int chunkCount) const;
    bool IsValid() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Unsigned integers of m_BitSize bits: the fewest bits that hold the largest value.
struct PackedBitVectorInt
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    PackedBitData m_Data;

    void Encode(const uint32_t* values, size_t count);
    void Encode(const uint16_t* values, size_t count);
    void Decode(uint32_t* destination) const;
    void Decode(uint16_t* destination) const;
    uint32_t Get(uint32_t item) const;
    bool IsValid() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Unit quaternions in 32 bits each: the index and sign of the largest component, the other three
// in 9, 10 and 10 bits.
struct PackedBitVectorQuat
{
    uint32_t m_NumItems = 0;
    PackedBitData m_Data;

    void Encode(const Quaternionf* values, size_t count);
    void Decode(Quaternionf* destination) const;
    bool IsValid() const;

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

    // Quantises the mesh's vertices, texture coordinates, normals, tangents, colours, skin and
    // indices at level 1, 2 or 3 (any other level gives 0 bits to the fixed-size arrays).
    void FromMesh(const Mesh& mesh, int level);
    // Rebuilds them in the mesh; null, or why the arrays do not fit together (the mesh is then
    // left as it was).
    const char* ToMesh(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A rotation curve stored quantised: key times as deltas in hundredths of a second, the values
// as packed quaternions, the slopes in 6 bits each (in-slopes, then out-slopes unless every key's
// two are equal), the wrap modes and the bound path.
struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedBitVectorInt m_Times;
    PackedBitVectorQuat m_Values;
    PackedBitVectorFloat m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    void FromCurve(const QuaternionCurve& source);
    // False (the target untouched) when the arrays do not hold one value and four or eight slopes
    // per time.
    bool ToCurve(QuaternionCurve& target) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};
