/*
 * Checks DeformSkinnedVertices, which moves vertices by blend shapes and then by weighted bone
 * matrices. Small cases have answers worked out by hand, and random meshes are compared with a
 * reference kernel. Most tests go through SkinRecordFixture, which describes the caller's buffers
 * in a SkinMeshInfo and allocates its scratch; the test then fills in the matrices, and weights if
 * any, before deforming.
 */
#include "Meshes/BlendShapes.h"
#include "Meshes/Mesh.h"
#include "Meshes/Skinning.h"

#include "TestSupport/MathKernelReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// The offset goes in the fourth column: Get takes the row first, then the column.
Matrix4x4f SkinTestTranslation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}

// A record over caller-owned vertices and influences, with its scratch allocated.
struct SkinRecordFixture
{
    SkinMeshInfo info;
    // Keeps only pointers to the influences, source and destination, so the caller's arrays must
    // outlive the record.
    SkinRecordFixture(int bones, int bonesPerVertex, const void* influences, const float* source, float* destination, int floatsPerVertex,
           int vertexCount, bool normals, bool tangents)
    {
        info.bonesPerVertex = bonesPerVertex;
        info.boneCount = bones;
        info.influences = influences;
        info.source = source;
        info.destination = destination;
        // Strides are in bytes: 10 floats per vertex make 40.
        info.sourceStride = info.destinationStride = floatsPerVertex * 4;
        info.hasNormals = normals;
        info.hasTangents = tangents;
        info.normalOffset = 12;
        // Tangents follow the normals if there are any, at 12 + 12 = 24 bytes, and otherwise come
        // straight after the position at 12.
        info.tangentOffset = normals ? 24 : 12;
        info.vertexCount = vertexCount;
        // Runs after the bone count is set, since that decides the size of the scratch. A test
        // that sets a blend-shape count later has to allocate again.
        EXPECT_TRUE(info.Allocate());
    }
};
} // namespace

TEST(SkinningTest, RecordScratchIsOneAlignedBlockOfMatricesThenWeights)
{
    SkinMeshInfo info;
    EXPECT_TRUE(info.Allocate());
    EXPECT_EQ(info.scratch, nullptr);   // neither matrices nor weights: nothing allocated
    info.boneCount = 3;
    info.activeBlendShapeCount = 2;
    ASSERT_TRUE(info.Allocate());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info.scratch) % 64, 0u);
    EXPECT_EQ(static_cast<void*>(info.skinMatrices), info.scratch);
    // The weights start right after three matrices of 64 bytes each, at byte 192.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(info.blendWeights), static_cast<uint8_t*>(info.scratch) + 3 * 64);
    info.Release();
    // Release also clears the pointers, so no stale address into the freed block remains.
    EXPECT_EQ(info.scratch, nullptr);
    EXPECT_EQ(info.skinMatrices, nullptr);
}

TEST(SkinningTest, DeformationCases)
{
    // One vertex in the full layout: position, normal (0, 0.6, 0.8), then tangent (1, 0, 0) with w
    // = -1.
    const float vertex[10] = {0.5f, -1.25f, 3, 0, 0.6f, 0.8f, 1, 0, 0, -1};
    float out[10];

    // Bone count 0 and no blend shapes: the source unchanged.
    {
        SkinRecordFixture r(0, 4, nullptr, vertex, out, 10, 1, true, true);
        // Clears the buffer, so the comparison can only succeed if the deformation wrote to it.
        std::memset(out, 0, sizeof(out));
        DeformSkinnedVertices(r.info);
        EXPECT_EQ(std::memcmp(out, vertex, sizeof(out)), 0);
    }
    // One bone naming an identity matrix keeps every bit.
    {
        const int32_t index = 1;
        SkinRecordFixture r(2, 1, &index, vertex, out, 10, 1, true, true);
        // Bone 0 would shift the vertex by 5 on each axis, so using the wrong matrix shows at
        // once.
        r.info.skinMatrices[0] = SkinTestTranslation(5, 5, 5);
        r.info.skinMatrices[1].SetIdentity();
        DeformSkinnedVertices(r.info);
        EXPECT_EQ(std::memcmp(out, vertex, sizeof(out)), 0);
    }
    // Weights (0.25, 0.75) of translations (4, 0, 0) and (0, 8, 0) move the origin to (1, 6, 0).
    {
        const float origin[3] = {0, 0, 0};
        const BoneInfluence2 influence = {{0.25f, 0.75f}, {0, 1}};
        SkinRecordFixture r(2, 2, &influence, origin, out, 3, 1, false, false);
        // The weighted sum is 0.25 * 4 = 1 in x and 0.75 * 8 = 6 in y.
        r.info.skinMatrices[0] = SkinTestTranslation(4, 0, 0);
        r.info.skinMatrices[1] = SkinTestTranslation(0, 8, 0);
        DeformSkinnedVertices(r.info);
        EXPECT_FLOAT_EQ(out[0], 1);
        EXPECT_FLOAT_EQ(out[1], 6);
        EXPECT_FLOAT_EQ(out[2], 0);
    }
    // A mirroring bone turns the tangent's direction but never its w.
    {
        const int32_t index = 0;
        SkinRecordFixture r(1, 1, &index, vertex, out, 10, 1, true, true);
        r.info.skinMatrices[0].SetIdentity();
        // Flips x: position 0.5 becomes -0.5 and tangent 1 becomes -1, while w at out[9] keeps its
        // -1.
        r.info.skinMatrices[0].Get(0, 0) = -1;
        DeformSkinnedVertices(r.info);
        EXPECT_EQ(out[0], -0.5f);
        EXPECT_EQ(out[6], -1.0f);
        EXPECT_EQ(out[9], -1.0f);
    }
    // Bones per vertex other than 1, 2 and 4 deform nothing.
    {
        const BoneInfluence influence = {{1, 0, 0, 0}, {0, 0, 0, 0}};
        SkinRecordFixture r(1, 3, &influence, vertex, out, 10, 1, true, true);
        // If this bone were applied, out[0] would be 0.5 + 1 = 1.5 instead of the zero left by the
        // clearing below.
        r.info.skinMatrices[0] = SkinTestTranslation(1, 2, 3);
        std::memset(out, 0, sizeof(out));
        DeformSkinnedVertices(r.info);
        EXPECT_EQ(out[0], 0.0f);
    }
}

// Random meshes of every bone count and channel set, dense and with padding after the
// skinned channels, deform bit for bit as the reference kernel does.
TEST(SkinningTest, RandomMeshesDeformLikeTheReferenceKernels)
{
    // A fixed seed repeats the same meshes on each run, so a failure can be reproduced.
    std::mt19937 random(65);
    std::uniform_real_distribution<float> value(-2, 2), weight(0, 1);
    const int kVertices = 97, kBones = 9;
    for (int bonesPerVertex : {1, 2, 4})
        for (int floats : {3, 6, 10})
            for (int padding : {0, 3})
            {
                const int stride = floats + padding;
                // The reference kernel reads vertices without gaps, so it gets a packed copy that
                // leaves out the padding floats.
                std::vector<float> source(size_t(kVertices) * stride), packed(size_t(kVertices) * floats);
                for (size_t i = 0; i < source.size(); ++i)
                    source[i] = value(random);
                for (int v = 0; v < kVertices; ++v)
                    std::memcpy(&packed[size_t(v) * floats], &source[size_t(v) * stride], floats * 4);
                std::vector<int32_t> one(kVertices);
                std::vector<BoneInfluence2> two(kVertices);
                std::vector<BoneInfluence> four(kVertices);
                for (int v = 0; v < kVertices; ++v)
                {
                    one[v] = int32_t(random() % kBones);
                    // The weights are not scaled to add up to 1, so a kernel that normalised them
                    // would differ from the reference.
                    two[v] = {{weight(random), weight(random)}, {int32_t(random() % kBones), int32_t(random() % kBones)}};
                    four[v] = {{weight(random), weight(random), weight(random), weight(random)},
                               {int(random() % kBones), int(random() % kBones), int(random() % kBones), int(random() % kBones)}};
                }
                // The influence layout depends on the bones per vertex: a bare index for one, and
                // weights with indices for two and four.
                const void* influences = bonesPerVertex == 1 ? static_cast<const void*>(one.data())
                                         : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                               : static_cast<const void*>(four.data());
                std::vector<float> out(source.size(), 0.0f), expected(packed.size());
                // The float count stands for the channels: 3 is position only, 6 adds normals and
                // 10 adds tangents too.
                SkinRecordFixture r(kBones, bonesPerVertex, influences, source.data(), out.data(), stride, kVertices, floats >= 6, floats == 10);
                for (int b = 0; b < kBones; ++b)
                    for (int e = 0; e < 16; ++e)
                        r.info.skinMatrices[b].m_Data[e] = value(random);
                DeformSkinnedVertices(r.info);
                MathReference::SkinVertices(r.info.skinMatrices, packed.data(), kVertices, floats, bonesPerVertex, influences, expected.data());
                // Compares only the skinned floats, at different strides: with 10 floats and 3 of
                // padding, vertex 2 starts at out[26] but at expected[20]. The padding in the
                // output is not checked.
                for (int v = 0; v < kVertices; ++v)
                    ASSERT_EQ(std::memcmp(&out[size_t(v) * stride], &expected[size_t(v) * floats], floats * 4), 0)
                        << bonesPerVertex << " bones, " << floats << " floats, padding " << padding << ", vertex " << v;
            }
}

// Tangents without normals are transformed as normals would be, w copied.
TEST(SkinningTest, TangentsWithoutNormalsAreTransformed)
{
    const float vertex[7] = {1, 2, 3, 0, 1, 0, -1};   // position, tangent
    float out[7] = {};
    const int32_t index = 0;
    SkinRecordFixture r(1, 1, &index, vertex, out, 7, 1, false, true);
    r.info.skinMatrices[0].SetIdentity();
    // A quarter turn about z: (0, 1, 0) becomes (-1, 0, 0).
    r.info.skinMatrices[0].Get(0, 0) = 0;
    // The new x is -y and the new y is x, so the position (1, 2, 3) moves to (-2, 1, 3).
    r.info.skinMatrices[0].Get(0, 1) = -1;
    r.info.skinMatrices[0].Get(1, 0) = 1;
    r.info.skinMatrices[0].Get(1, 1) = 0;
    DeformSkinnedVertices(r.info);
    EXPECT_FLOAT_EQ(out[0], -2);
    EXPECT_FLOAT_EQ(out[1], 1);
    EXPECT_FLOAT_EQ(out[3], -1);
    EXPECT_FLOAT_EQ(out[4], 0);
    EXPECT_EQ(out[6], -1.0f);
}

// Blend shapes apply before the bones; the source stays as it was.
TEST(SkinningTest, BlendShapesApplyBeforeTheBones)
{
    BlendShapeData shapes;
    MeshBlendShapeChannel channel;
    channel.frameIndex = 0;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.shapes.push_back(MeshBlendShape{0, 1, true, false});
    // Moves vertex 1 by 1 along x and adds (0, 1, 0) to its normal. Vertex 0 is not listed and
    // must stay put.
    shapes.vertices.push_back(BlendShapeVertex{Vector3f{1, 0, 0}, Vector3f{0, 1, 0}, Vector3f{0, 0, 0}, 1});
    shapes.fullWeights.push_back(100);

    const float vertices[12] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    const int32_t indices[2] = {0, 0};
    // Runs without bones as well, because blend shapes must still apply when the bone count is 0.
    for (int bones : {0, 1})
    {
        float out[12] = {};
        SkinRecordFixture r(bones, 1, indices, vertices, out, 6, 2, true, false);
        r.info.activeBlendShapeCount = 1;
        r.info.blendShapes = &shapes;
        // The fixture allocated before the blend-shape count was known, so there was no room for a
        // weight. This has to come before the weight and the matrix are written, as both live in
        // the scratch.
        ASSERT_TRUE(r.info.Allocate());
        // The shape's full weight is 100, so 50 applies half of each offset.
        r.info.blendWeights[0] = 50;
        if (bones)
            r.info.skinMatrices[0] = SkinTestTranslation(0, 0, 10);
        DeformSkinnedVertices(r.info);
        const float z = bones ? 10.0f : 0.0f;
        EXPECT_FLOAT_EQ(out[0], 0);
        EXPECT_FLOAT_EQ(out[2], z);
        EXPECT_FLOAT_EQ(out[6], 0.5f) << bones;   // the second vertex moved half its offset
        EXPECT_FLOAT_EQ(out[8], z);
        EXPECT_FLOAT_EQ(out[10], 0.5f);           // and its normal
        // The normal becomes (0, 0.5, 1) and is not scaled back to unit length; if it were, z
        // would be about 0.894.
        EXPECT_FLOAT_EQ(out[11], 1);
        EXPECT_EQ(vertices[6], 0.0f);
    }
}
