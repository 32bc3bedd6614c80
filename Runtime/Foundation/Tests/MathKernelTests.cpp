/*
 * Tests the skinning, strided vertex and sprite transform kernels in two ways: random input
 * compared bit for bit with a reference or scalar routine, and small hand-made vertices with
 * results that can be worked out on paper. Most outputs go into a GuardedBuffer, so a kernel that
 * writes past its last vertex is noticed. The random tests use fixed seeds and draw all their data
 * from one generator in sequence, so an added or reordered draw changes all the data after it.
 */
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/SkinningKernels.h"
#include "Foundation/Math/VertexTransformKernels.h"
#include "TestSupport/MathKernelReference.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr unsigned char kGuard = 0xCD;
constexpr size_t kGuardBytes = 64;

// A destination buffer followed by guard bytes that no kernel may touch.
struct GuardedBuffer
{
    // The payload is filled with the guard value as well, so output bytes a kernel fails to write
    // keep 0xCD and show up in the comparison with the expected data.
    explicit GuardedBuffer(size_t bytes) : size(bytes), storage(bytes + kGuardBytes, kGuard) {}
    void* data() { return storage.data(); }
    const float* floats() const { return reinterpret_cast<const float*>(storage.data()); }
    bool GuardIntact() const
    {
        for (size_t i = size; i < storage.size(); ++i)
            if (storage[i] != kGuard)
                return false;
        return true;
    }
    size_t size;
    std::vector<unsigned char> storage;
};

std::vector<float> RandomFloats(std::mt19937& rng, size_t count)
{
    std::uniform_real_distribution<float> d(-3.0F, 3.0F);
    std::vector<float> v(count);
    for (float& f : v)
        f = d(rng);
    return v;
}

std::vector<Matrix4x4f> RandomBones(std::mt19937& rng, int count)
{
    std::vector<Matrix4x4f> bones(count);
    for (Matrix4x4f& m : bones)
    {
        std::vector<float> f = RandomFloats(rng, 16);
        // All 16 elements are random, so the matrices are not proper rotations or translations;
        // kernel and reference have to agree on the plain arithmetic. The 64 bytes are 16 floats.
        std::memcpy(m.m_Data, f.data(), 64);
    }
    return bones;
}

// Influence records of the given kind for count vertices over boneCount bones.
std::vector<unsigned char> RandomInfluences(std::mt19937& rng, int bonesPerVertex, int count, int boneCount)
{
    // Both ends of this distribution are inclusive, hence the - 1: 12 bones give indices 0 to 11.
    std::uniform_int_distribution<int> bone(0, boneCount - 1);
    std::uniform_real_distribution<float> weight(0.0F, 1.0F);
    std::vector<unsigned char> bytes;
    for (int v = 0; v < count; ++v)
    {
        // With one bone per vertex the record is a bare 4-byte index without a weight. The other
        // kinds hold weights followed by indices, and the random weights are not made to sum to 1.
        if (bonesPerVertex == 1)
        {
            int index = bone(rng);
            bytes.insert(bytes.end(), reinterpret_cast<unsigned char*>(&index), reinterpret_cast<unsigned char*>(&index) + 4);
        }
        else if (bonesPerVertex == 2)
        {
            // Braced initialisers are evaluated left to right, so the draws come in a fixed order
            // and the data repeats from run to run.
            BoneInfluence2 in = {{weight(rng), weight(rng)}, {bone(rng), bone(rng)}};
            bytes.insert(bytes.end(), reinterpret_cast<unsigned char*>(&in), reinterpret_cast<unsigned char*>(&in) + sizeof(in));
        }
        else
        {
            BoneInfluence in = {{weight(rng), weight(rng), weight(rng), weight(rng)}, {bone(rng), bone(rng), bone(rng), bone(rng)}};
            bytes.insert(bytes.end(), reinterpret_cast<unsigned char*>(&in), reinterpret_cast<unsigned char*>(&in) + sizeof(in));
        }
    }
    return bytes;
}

struct SkinMember
{
    int bones;
    bool normals;
    bool tangents;
    // Floats per vertex, which has to agree with the flags because it sizes the source and output:
    // 3 for the position, 3 more for a normal and 4 more for a tangent, 10 in all.
    int floats;
};
const SkinMember kSkinMembers[] = {
    {1, false, false, 3}, {1, true, false, 6}, {1, true, true, 10},
    {2, false, false, 3}, {2, true, false, 6}, {2, true, true, 10},
    {4, false, false, 3}, {4, true, false, 6}, {4, true, true, 10},
};
}

TEST(MathSkinning, EveryMemberMatchesTheReferenceBitForBitWithinItsRange)
{
    std::mt19937 rng(1234);
    std::vector<Matrix4x4f> bones = RandomBones(rng, 12);
    for (const SkinMember& member : kSkinMembers)
    {
        for (int count : {1, 2, 37})
        {
            SCOPED_TRACE(testing::Message() << member.bones << " bones, " << member.floats << " floats, " << count << " vertices");
            std::vector<float> src = RandomFloats(rng, size_t(count) * member.floats);
            std::vector<unsigned char> influences = RandomInfluences(rng, member.bones, count, 12);
            std::vector<float> expected(src.size());
            MathReference::SkinVertices(bones.data(), src.data(), count, member.floats, member.bones, influences.data(), expected.data());

            SkinVerticesFunction skin = SkinVerticesNEON::Select(member.bones, member.normals, member.tangents);
            ASSERT_NE(nullptr, skin);
            GuardedBuffer dst(src.size() * sizeof(float));
            // The end pointer is one past the last source float. Output has the same dense layout
            // as the source, so both take the same number of bytes.
            skin(bones.data(), src.data(), src.data() + src.size(), influences.data(), dst.data());
            EXPECT_EQ(0, std::memcmp(expected.data(), dst.data(), dst.size));
            EXPECT_TRUE(dst.GuardIntact());
        }
    }
}

TEST(MathSkinning, StatedBlends)
{
    Matrix4x4f bones[2];
    bones[0].MakeTranslation({1, 2, 3});
    bones[1].MakeTranslation({2, 0, 0});
    const float src[10] = {1, 1, 1, 0, 1, 0, 1, 0, 0, -1};
    float dst[10];

    int index = 0;
    SkinVerticesNEON::Bones1PositionNormalTangent(bones, src, src + 10, &index, dst);
    // Only the position takes the translation: (1, 1, 1) moves by (1, 2, 3) to (2, 3, 4). Normal
    // and tangent keep their values, including the tangent's w of -1.
    const float moved[10] = {2, 3, 4, 0, 1, 0, 1, 0, 0, -1};
    EXPECT_EQ(0, std::memcmp(moved, dst, sizeof(dst)));

    Matrix4x4f halves[2];
    halves[0].SetIdentity();
    halves[1].MakeTranslation({2, 0, 0});
    BoneInfluence2 half = {{0.5F, 0.5F}, {0, 1}};
    SkinVerticesNEON::Bones2Position(halves, src, src + 3, &half, dst);
    // Bone 0 leaves x at 1 and bone 1 moves it to 3, so equal weights give 0.5 * 1 + 0.5 * 3 = 2.
    EXPECT_EQ(2.0F, dst[0]);
    EXPECT_EQ(1.0F, dst[1]);

    // Weights are not renormalised: 0.3 + 0.3 scales by 0.6.
    Matrix4x4f identities[2];
    identities[0].SetIdentity();
    identities[1].SetIdentity();
    BoneInfluence2 partial = {{0.3F, 0.3F}, {0, 1}};
    const float far[3] = {10, -5, 2};
    SkinVerticesNEON::Bones2Position(identities, far, far + 3, &partial, dst);
    EXPECT_FLOAT_EQ(6.0F, dst[0]);
    EXPECT_FLOAT_EQ(-3.0F, dst[1]);

    // Scale 2 doubles normal length.
    Matrix4x4f scale;
    scale.MakeScale({2, 2, 2});
    // Only one matrix is passed, so all four indices must be 0, even those with zero weight.
    BoneInfluence four = {{1, 0, 0, 0}, {0, 0, 0, 0}};
    SkinVerticesNEON::Bones4PositionNormal(&scale, src, src + 6, &four, dst);
    EXPECT_EQ(2.0F, dst[4]);

    EXPECT_EQ(nullptr, SkinVerticesNEON::Select(4, false, true));  // tangents without normals
    EXPECT_EQ(nullptr, SkinVerticesNEON::Select(3, true, false));
}

namespace
{
// Source vertex of the strided tests: position, normal, five copied words,
// then a tangent, with padding so the stride differs from the dense size.
constexpr int kSourceFloats = 20;
// Position, normal and the five words fill floats 0 to 10. Three floats of padding follow, the
// tangent takes 14 to 17, and two more pad the vertex to 20.
constexpr int kTangentOffset = 14;

// Each set of six entries copies 0 to 5 words: the first set writes positions, the second adds
// normals and the third adds tangents. Entry 17 is set 2 with 5 words, so 12 + 12 + 20 + 16 = 60
// bytes.
size_t DestinationVertexBytes(int entry)
{
    int set = entry / 6, words = entry % 6;
    return 12 + (set >= 1 ? 12 : 0) + size_t(words) * 4 + (set == 2 ? 16 : 0);
}
}

TEST(MathVertexTransform, EveryEntryMatchesItsScalarTwinAndStopsAtTheLastVertex)
{
    std::mt19937 rng(99);
    Matrix4x4f m;
    m.MakePositionRotationScale({1, -2, 3}, Normalize(Quaternionf{0.3F, 0.1F, -0.4F, 0.8F}), {1.5F, 0.5F, 2.0F});
    for (int entry = 0; entry < kVertexTransformKernelCount; ++entry)
    {
        for (int count : {1, 5})
        {
            SCOPED_TRACE(testing::Message() << "entry " << entry << ", " << count << " vertices");
            std::vector<float> src = RandomFloats(rng, size_t(count) * kSourceFloats);
            const int stride = kSourceFloats * 4;
            const float* end = src.data() + count * kSourceFloats;
            size_t bytes = DestinationVertexBytes(entry) * count;
            GuardedBuffer fast(bytes), scalar(bytes);
            bool tangents = entry >= 12;
            // Copied words and tangent have their own pointers into the first vertex and advance
            // by the same stride. Entries below 12 write no tangent and are given null.
            VertexTransformKernelTable[entry](src.data(), end, src.data() + 6, m, fast.data(), stride,
                                              tangents ? src.data() + kTangentOffset : nullptr);
            TransformVerticesStridedVFP[entry](src.data(), end, src.data() + 6, m, scalar.data(), stride,
                                               tangents ? src.data() + kTangentOffset : nullptr);
            EXPECT_EQ(0, std::memcmp(fast.data(), scalar.data(), bytes));
            EXPECT_TRUE(fast.GuardIntact());
            EXPECT_TRUE(scalar.GuardIntact());

            // Independent check of the first vertex: position, copied words, tangent w.
            const float* out = fast.floats();
            Vector3f p = m.MultiplyPoint3({src[0], src[1], src[2]});
            // A tolerance is used here because MultiplyPoint3 may round differently from the
            // kernels, whereas the copied words below must match exactly.
            EXPECT_NEAR(p.x, out[0], 1e-5F);
            EXPECT_NEAR(p.z, out[2], 1e-5F);
            int words = entry % 6;
            // Float index where the copied words begin in the output: after position and normal,
            // or after the position alone. The tangent follows them, so for entry 17 its w is at 6
            // + 5 + 3 = 14.
            int copied = entry >= 6 ? 6 : 3;
            EXPECT_EQ(0, std::memcmp(out + copied, src.data() + 6, size_t(words) * 4));
            if (tangents)
            {
                EXPECT_EQ(src[kTangentOffset + 3], out[copied + words + 3]);
            }
        }
    }
}

TEST(MathVertexTransform, StatedLayouts)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    GuardedBuffer dst(24);
    VertexTransformKernelTable[0](positions, positions + 6, nullptr, identity, dst.data(), 12, nullptr);
    EXPECT_EQ(0, std::memcmp(positions, dst.data(), 24));
    EXPECT_TRUE(dst.GuardIntact());

    // Entry 17 on a full vertex: position, normal, colour, uv0, uv1, tangent (60 bytes).
    Matrix4x4f scale;
    scale.MakeScale({2, 2, 2});
    uint32_t colour = 0x11223344;
    // The last float is padding: the source stride is 64 bytes, while the output vertex is packed
    // into 60. The zero at index 6 is overwritten with the colour's bits below.
    float full[16] = {1, 1, 1, 0, 1, 0, 0, 0.25F, 0.5F, 0.75F, 1.0F, 1, 0, 0, -1, 0};
    std::memcpy(&full[6], &colour, 4);
    GuardedBuffer big(60);
    VertexTransformKernelTable[17](full, full + 16, full + 6, scale, big.data(), 64, full + 11);
    const float* out = big.floats();
    EXPECT_EQ(2.0F, out[0]);
    EXPECT_EQ(2.0F, out[4]);  // normal doubled, not renormalised
    // These 20 bytes are the colour and four uv floats, copied without scaling. After them the
    // tangent's x is doubled, but its w stays -1.
    EXPECT_EQ(0, std::memcmp(out + 6, full + 6, 20));
    EXPECT_EQ(2.0F, out[11]);
    EXPECT_EQ(-1.0F, out[14]);
    EXPECT_TRUE(big.GuardIntact());
}

TEST(MathVertexTransform, SpriteNormalAndTangentIgnoreTranslation)
{
    Matrix4x4f m;
    // A quaternion holds the half angle, so a quarter of pi here is a turn of 90 degrees about z.
    // The first vertex (1, 0, 0) turns to (0, 1, 0) and then moves to (5, 1, 0).
    m.MakePositionRotation({5, 0, 0}, Quaternionf{0, 0, std::sin(0.25F * 3.14159265F), std::cos(0.25F * 3.14159265F)});
    const float sprite[10] = {1, 0, 0, 0.5F, 0.25F, 0, 1, 0, 1, 1};
    const uint32_t colour = 0xAABBCCDD;

    // Room for two vertices each: 24 bytes for position, colour and uv, 36 with a normal and 52
    // with a tangent as well.
    GuardedBuffer a(48), b(72), c(104);
    TransformSpriteVerticesNEON::ColorUV(sprite, sprite + 10, m, a.data(), colour);
    TransformSpriteVerticesNEON::NormalColorUV(sprite, sprite + 10, m, b.data(), colour);
    TransformSpriteVerticesNEON::NormalColorUVTangent(sprite, sprite + 10, m, c.data(), colour);
    EXPECT_TRUE(a.GuardIntact() && b.GuardIntact() && c.GuardIntact());

    const float* v = c.floats();
    EXPECT_NEAR(5.0F, v[0], 1e-6F);
    EXPECT_NEAR(1.0F, v[1], 1e-6F);
    // The normal (0, 0, -1) lies on the rotation axis, so it comes out unchanged; had the
    // translation been applied, its x would be 5.
    EXPECT_EQ(0.0F, v[3]);
    EXPECT_EQ(0.0F, v[4]);
    EXPECT_EQ(-1.0F, v[5]);
    uint32_t written;
    std::memcpy(&written, v + 6, 4);
    EXPECT_EQ(colour, written);
    EXPECT_EQ(0.5F, v[7]);
    EXPECT_EQ(0.25F, v[8]);
    // The tangent is the x axis turned to (0, 1, 0), with w fixed at -1.
    EXPECT_NEAR(0.0F, v[9], 1e-6F);
    EXPECT_NEAR(1.0F, v[10], 1e-6F);
    EXPECT_EQ(-1.0F, v[12]);
    EXPECT_NEAR(4.0F, v[13], 1e-6F);  // second vertex (0, 1, 0)
    EXPECT_EQ(-1.0F, v[18]);         // same constant normal

    // The scalar sprite routine over strided positions with a separate uv channel.
    GuardedBuffer s(48);
    // The stride of 20 bytes is five floats, three of position and two of uv, and it steps both
    // the position and the uv pointer.
    TransformSpriteVerticesVFP(sprite, sprite + 10, sprite + 3, m, s.data(), 20, colour);
    const float* sv = s.floats();
    EXPECT_NEAR(5.0F, sv[0], 1e-6F);
    std::memcpy(&written, sv + 3, 4);
    EXPECT_EQ(colour, written);
    EXPECT_EQ(0.5F, sv[4]);
    EXPECT_NEAR(4.0F, sv[6], 1e-6F);  // second vertex starts 24 bytes on
    EXPECT_TRUE(s.GuardIntact());
}
