/*
 * Runs the batch vertex transform and the sprite vertex transform on generated input and compares
 * the bytes they write with values worked out here. Vertices builds the input, Transform hands its
 * channels to the code under test and returns the output buffer, and the tests read floats back
 * from byte offsets. Bytes of 0xCD after the expected output show whether a call wrote too far.
 * The tests also pin which of two routines handles a batch, which shows in the length of normals
 * and tangents.
 */
#include "Foundation/Math/BatchVertexTransform.h"
#include "Foundation/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// The order is also the order of the channels within an output vertex, and each value is the
// channel's bit number in a mask. Reordering breaks the literal masks 2 to 32 in the first test.
enum Channel
{
    kPosition,
    kNormal,
    kColor,
    kUV0,
    kUV1,
    kTangent,
    kChannels
};
// Floats per channel. Colour counts as one float because its four bytes are copied as a unit.
const int kFloats[kChannels] = {3, 3, 1, 2, 2, 4};

// Vertices with the channels of mask, interleaved in one stream or each in its own array.
struct Vertices
{
    int count;
    unsigned mask;
    bool split;
    std::vector<float> data[kChannels];
    // Byte offset of each channel inside an interleaved vertex; with split arrays it still gives
    // the place in the output.
    int offset[kChannels] = {};
    int stride = 0;

    // Position is added to every mask, so m = 0 still gives vertices of 12 bytes. The values
    // depend only on the arguments.
    Vertices(int n, unsigned m, bool separate, unsigned seed) : count(n), mask(m | 1u), split(separate)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-2.0f, 2.0f);
        for (int c = 0; c < kChannels; ++c)
            if (mask & (1u << c))
            {
                offset[c] = stride;
                stride += kFloats[c] * 4;
            }
        // The sizes need the finished stride, hence a second loop. Interleaved channels all resize
        // data[0] to the same length; split ones size their own array.
        for (int c = 0; c < kChannels; ++c)
            if (mask & (1u << c))
            {
                const int perVertex = split ? kFloats[c] : stride / 4;
                data[split ? c : 0].resize(size_t(perVertex) * size_t(n));
            }
        for (int c = 0; c < kChannels; ++c)
            if (mask & (1u << c))
                for (int i = 0; i < n; ++i)
                    for (int k = 0; k < kFloats[c]; ++k)
                        *Element(c, i, k) = c == kColor ? float(random()) : value(random);
    }
    float* Element(int c, int i, int k)
    {
        // Offsets are in bytes and the arrays in floats, hence the division by 4. With position,
        // normal and UV0 the stride is 32, so UV0 of vertex 1 starts at float 8 + 6 = 14.
        return split ? &data[c][size_t(i * kFloats[c] + k)] : &data[0][size_t(i * stride / 4 + offset[c] / 4 + k)];
    }
    StridedChannel Get(int c)
    {
        if (!(mask & (1u << c)))
            return {nullptr, 0};
        return {Element(c, 0, 0), split ? kFloats[c] * 4 : stride};
    }
    // Holds for split input too, since the output is one interleaved stream either way.
    int OutputBytes() const { return stride * count; }
};

// The columns are not made orthogonal or equally long; only the first is brought to a length of
// scale, which is the divisor the per-vertex routine uses.
Matrix4x4f RandomMatrix(unsigned seed, float scale)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value(random);
    // An affine matrix whose first column has the given length.
    const float length = std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
    for (int r = 0; r < 3; ++r)
        m.m_Data[r] *= scale / length;
    m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
    m.m_Data[15] = 1.0f;
    return m;
}

// A guard of 0 sizes the buffer to the exact output, for tests that compare it whole.
std::vector<uint8_t> Transform(Vertices& v, const Matrix4x4f& m, bool multiStream, size_t guard = 16)
{
    std::vector<uint8_t> out(size_t(v.OutputBytes()) + guard, 0xCD);
    TransformVerticesForBatch(v.Get(kPosition), v.Get(kNormal), v.Get(kColor), v.Get(kUV0), v.Get(kUV1), v.Get(kTangent),
                              out.data(), m, v.count, multiStream);
    return out;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float f;
    std::memcpy(&f, &bytes[offset], 4);
    return f;
}

float Length3(const std::vector<uint8_t>& bytes, size_t offset)
{
    const float x = FloatAt(bytes, offset), y = FloatAt(bytes, offset + 4), z = FloatAt(bytes, offset + 8);
    return std::sqrt(x * x + y * y + z * z);
}
}

// Checks 64 masks in both layouts. Since bit 0 is forced on, masks 2k and 2k + 1 cover the same
// channels with different values.
TEST(BatchVertexTransform, EveryChannelSetMatchesAPerVertexReference)
{
    for (unsigned mask = 0; mask < 64; mask += 1)
        for (int split = 0; split < 2; ++split)
        {
            Vertices v(9, mask, split != 0, mask * 2 + unsigned(split));
            const Matrix4x4f m = RandomMatrix(mask, 2.5f);
            const std::vector<uint8_t> out = Transform(v, m, split != 0);
            for (size_t i = size_t(v.OutputBytes()); i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xCD) << "mask " << mask << " wrote past the output";
            // The vector kernels leave directions unscaled; the per-vertex routine divides by the
            // first column's length (2.5). Which one runs follows the routing rule.
            const bool gap = (v.mask & 4) && (v.mask & 16) && !(v.mask & 8);
            const bool generic = split || gap || ((v.mask & 32) && !(v.mask & 2));
            const double directionScale = generic ? 1.0 / 2.5 : 1.0;
            // Runs on across vertices without padding, so a channel of the wrong size or in the
            // wrong place upsets the checks after it.
            size_t o = 0;
            for (int i = 0; i < v.count; ++i)
                for (int c = 0; c < kChannels; ++c)
                {
                    if (!(v.mask & (1u << c)))
                        continue;
                    const float* in = v.Element(c, i, 0);
                    if (c == kColor || c == kUV0 || c == kUV1)
                    {
                        ASSERT_EQ(0, std::memcmp(&out[o], in, size_t(kFloats[c]) * 4)) << "mask " << mask << " channel " << c;
                        o += size_t(kFloats[c]) * 4;
                        continue;
                    }
                    for (int r = 0; r < 3; ++r)
                    {
                        double expected = 0;
                        for (int k = 0; k < 3; ++k)
                            expected += double(m.Get(r, k)) * in[k];
                        // Positions take the translation column; normals and tangents are
                        // directions and don't.
                        expected = c == kPosition ? expected + m.Get(r, 3) : expected * directionScale;
                        ASSERT_NEAR(FloatAt(out, o + size_t(r) * 4), expected, 1e-5 * (1 + std::fabs(expected)))
                            << "mask " << mask << (split ? " split" : "") << " vertex " << i << " channel " << c;
                    }
                    if (c == kTangent)
                    {
                        ASSERT_EQ(FloatAt(out, o + 12), in[3]);
                    }
                    o += size_t(kFloats[c]) * 4;
                }
        }
}

TEST(BatchVertexTransform, RoutingCases)
{
    const unsigned positionNormalUV = (1u << kNormal) | (1u << kUV0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Identity, one stream: 32 bytes per vertex equal to the input; the same through several streams.
    Vertices single(4, positionNormalUV, false, 1);
    std::vector<uint8_t> out = Transform(single, identity, false, 0);
    EXPECT_EQ(out.size(), 4u * 32u);
    EXPECT_EQ(0, std::memcmp(out.data(), single.data[0].data(), out.size()));
    out = Transform(single, identity, true, 0);
    EXPECT_EQ(0, std::memcmp(out.data(), single.data[0].data(), out.size()));

    // Uniform scale 2 on unit normals: the per-vertex routine keeps them unit length, the vector
    // kernels double them. Colour and UV1 without UV0, and a tangent without a normal, go per vertex.
    Matrix4x4f scale2 = identity;
    scale2.m_Data[0] = scale2.m_Data[5] = scale2.m_Data[10] = 2.0f;
    struct Case
    {
        unsigned mask;
        bool multiStream;
        int checkedChannel;
        float length;
    };
    const Case cases[] = {
        {positionNormalUV, false, kNormal, 2.0f},
        {positionNormalUV, true, kNormal, 1.0f},
        {(1u << kNormal) | (1u << kColor) | (1u << kUV1), false, kNormal, 1.0f},
        {(1u << kNormal) | (1u << kColor) | (1u << kUV0) | (1u << kUV1), false, kNormal, 2.0f},
        {1u << kTangent, false, kTangent, 1.0f},
        {(1u << kNormal) | (1u << kTangent), false, kTangent, 2.0f},
    };
    for (const Case& c : cases)
    {
        Vertices v(3, c.mask, false, 7);
        // (0.6, 0, 0.8) has length 1: scaled by 2 it becomes (1.2, 0, 1.6) of length 2, and
        // divided by the first column's length 2 it is back at 1.
        for (int i = 0; i < 3; ++i)
        {
            float* d = v.Element(c.checkedChannel, i, 0);
            d[0] = 0.6f;
            d[1] = 0.0f;
            d[2] = 0.8f;
        }
        out = Transform(v, scale2, c.multiStream, 0);
        // Input and output share one layout here, so the input offset finds the channel in output
        // vertex 0.
        EXPECT_NEAR(Length3(out, size_t(v.offset[c.checkedChannel])), c.length, 1e-6) << "mask " << c.mask;
    }

    // A first column of zeros: the per-vertex routine uses the 3x3 as it stands.
    Matrix4x4f flat = identity;
    flat.m_Data[0] = 0.0f;
    flat.m_Data[5] = 3.0f;
    Vertices normals(1, 1u << kNormal, true, 3);
    float* n = normals.Element(kNormal, 0, 0);
    n[0] = 1.0f;
    n[1] = 1.0f;
    n[2] = 0.0f;
    out = Transform(normals, flat, true, 0);
    // Position takes the first 12 bytes. The normal (1, 1, 0) becomes (0, 3, 0); a division by the
    // column's length of 0 would turn it into NaN and infinity.
    EXPECT_EQ(FloatAt(out, 12), 0.0f);
    EXPECT_EQ(FloatAt(out, 16), 3.0f);
}

TEST(BatchVertexTransform, SpriteVertices)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[0] = 2.0f;  // x scale
    m.m_Data[1] = 0.5f;  // first column y
    m.m_Data[10] = -1.0f;
    m.m_Data[12] = 10.0f; // translation
    const float source[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    const uint32_t color = 0x11223344;
    // 24 bytes a vertex: position 12, colour 4, UV 8.
    std::vector<uint8_t> out(4 * 24 + 16, 0xCD);
    TransformSpriteVertices(out.data(), m, int(sizeof(source)), source, color, false, false);
    for (size_t i = 4 * 24; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xCD);
    EXPECT_EQ(FloatAt(out, 24), 12.0f); // vertex 1: x = 2 * 1 + 10
    EXPECT_EQ(FloatAt(out, 28), 0.5f);
    uint32_t written;
    std::memcpy(&written, &out[24 + 12], 4);
    EXPECT_EQ(written, color);
    EXPECT_EQ(FloatAt(out, 24 + 16), 1.0f);

    // Normal and tangent: the normal is the negated third column, the tangent the first column's
    // axis with w = -1 (the translation stays out of it).
    std::vector<uint8_t> full(4 * 52 + 16, 0xCD);
    TransformSpriteVertices(full.data(), m, int(sizeof(source)) + 7, source, color, true, true); // a partial vertex is ignored
    for (size_t i = 4 * 52; i < full.size(); ++i)
        ASSERT_EQ(full[i], 0xCD);
    const float normal[3] = {FloatAt(full, 12), FloatAt(full, 16), FloatAt(full, 20)};
    EXPECT_EQ(normal[2], 1.0f);
    const float tangent[4] = {FloatAt(full, 36), FloatAt(full, 40), FloatAt(full, 44), FloatAt(full, 48)};
    EXPECT_EQ(tangent[0], 2.0f);
    EXPECT_EQ(tangent[1], 0.5f);
    EXPECT_EQ(tangent[2], 0.0f);
    EXPECT_EQ(tangent[3], -1.0f);
}
