/*
 * Checks how far meshes and rotation curves may drift when they are packed into few bits, and what
 * must survive exactly. The first tests drive the packed vectors alone, comparing stored bytes and
 * bit sizes with values worked out by hand. Later ones go through CompressedMesh, filled by
 * FromMesh and expanded by ToMesh, or through a whole mesh written to bytes and read again. The
 * fixture supplies a repeatable random mesh for the byte round trips, and one test damages the
 * packed part inside those bytes to see the load refused.
 */
#include "MeshTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TransferTestSupport.h"

#include "Meshes/CompressedMesh.h"

#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Math/Quaternion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "Serialization/Copy/CopySerializedState.h"

namespace
{
class MeshCompressionTest : public MeshTest
{
protected:
    // Reads into a newly created object, so nothing found in the result can be left over from the
    // mesh that was written.
    Mesh* ReadMesh(const std::vector<uint8_t>& bytes)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadTransferBytes(bytes, *mesh);
        return mesh;
    }

    // A mesh of every channel with values from a fixed generator.
    Mesh* RandomMesh(uint32_t vertexCount, bool withUv2)
    {
        // The fixed seed makes a failing tolerance repeatable. The draws share one generator, so
        // adding, removing or reordering a call to it changes the values that follow.
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<Vector3f> positions(vertexCount), normals(vertexCount);
        std::vector<Vector4f> tangents(vertexCount);
        std::vector<Vector2f> uvs(vertexCount), uv2s(vertexCount);
        std::vector<ColorRGBA32> colors(vertexCount);
        std::vector<BoneInfluence> skin(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            // The x axis is the widest, from -10 to 10. The position tolerance in the round trip
            // test is built on that extent of 20, so a larger factor here needs a larger range
            // there.
            positions[i] = Vector3f{unit(random) * 10, unit(random) * 3, unit(random)};
            normals[i] = Normalize(Vector3f{unit(random), unit(random), unit(random)});
            const Vector3f t = Normalize(Vector3f{unit(random), unit(random), unit(random)});
            tangents[i] = Vector4f{t.x, t.y, t.z, unit(random) < 0 ? -1.0f : 1.0f};
            uvs[i] = Vector2f{unit(random) * 0.5f + 0.5f, unit(random) * 0.5f + 0.5f};
            uv2s[i] = Vector2f{unit(random) * 2, unit(random) * 2};
            colors[i] = ColorRGBA32::FromUInt32(uint32_t(random()));
            float w[4] = {std::fabs(unit(random)), std::fabs(unit(random)), std::fabs(unit(random)), std::fabs(unit(random))};
            // The number of influences cycles through one to four with the vertex index: vertex 0
            // has one, vertex 6 has 1 + 6 % 4 = 3. This way every possible count is packed within
            // any four neighbouring vertices.
            const int used = 1 + int(i % 4);
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += k < used ? w[k] : 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                // Dividing by the sum of the used weights makes them add up to one, apart from
                // rounding. Unused slots get weight 0 and bone 0.
                skin[i].weight[k] = k < used ? w[k] / sum : 0.0f;
                skin[i].boneIndex[k] = k < used ? int32_t(random() % 5) : 0;
            }
        }
        std::vector<int32_t> triangles;
        // Adding to i rather than subtracting from the unsigned count keeps a mesh of fewer than
        // two vertices from wrapping round. A count of 20 gives 18 overlapping triangles, which is
        // 54 indices.
        for (uint32_t i = 0; i + 2 < vertexCount; ++i)
            triangles.insert(triangles.end(), {int32_t(i), int32_t(i + 1), int32_t(i + 2)});
        Mesh* mesh = NewMesh();
        mesh->SetName("Random");
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetNormals(normals.data(), vertexCount);
        mesh->SetTangents(tangents.data(), vertexCount);
        mesh->SetUv(0, uvs.data(), vertexCount);
        if (withUv2)
            mesh->SetUv(1, uv2s.data(), vertexCount);
        mesh->SetColors32(colors.data(), vertexCount);
        mesh->SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles);
        Matrix4x4f poses[5];
        for (Matrix4x4f& pose : poses)
            pose.SetIdentity();
        // Five poses match the bone indices above, which are taken modulo 5. Changing one number
        // without the other would leave bones without a pose.
        mesh->SetBindPoses(poses, 5);
        mesh->SetBoneWeights(skin.data(), vertexCount);
        return mesh;
    }
};

// The distance between neighbouring codes: n bits give 2^n codes with 2^n - 1 gaps, so a range of
// 20 in 10 bits has steps of 20 / 1023, about 0.0196. The shift is done in 64 bits because
// shifting a 32-bit one by 32 would be undefined.
float Step(float range, int bits)
{
    return range / float((uint64_t(1) << bits) - 1);
}
} // namespace

TEST_F(MeshCompressionTest, FloatVectorsQuantiseOverTheirRange)
{
    PackedBitVectorFloat packed;
    const float zeroOne[2] = {0.0f, 1.0f};
    packed.Encode(zeroOne, 1, 4, 2, 16, false);
    EXPECT_EQ(packed.m_Start, 0.0f);
    EXPECT_EQ(packed.m_Range, 1.0f);
    ASSERT_EQ(packed.m_Data.size(), 4u);
    // The start of the range becomes code 0 and its end the highest code, 65535. Two items of 16
    // bits fill four bytes.
    EXPECT_EQ(packed.m_Data, (PackedBitData{0, 0, 0xFF, 0xFF}));
    float decoded[2];
    packed.Decode(decoded, 1, 4, 0, -1);
    EXPECT_EQ(decoded[0], 0.0f);
    EXPECT_EQ(decoded[1], 1.0f);

    const float same[3] = {2.5f, 2.5f, 2.5f};
    // Equal values leave a range of zero, so each code is 0 and decoding gives back the start
    // exactly. With the adjustment off the 8 bits are still spent, hence three zero bytes.
    packed.Encode(same, 1, 4, 3, 8, false);
    EXPECT_EQ(packed.m_Range, 0.0f);
    EXPECT_EQ(packed.m_Data, (PackedBitData{0, 0, 0}));
    packed.Decode(decoded, 1, 4, 1, 2);
    EXPECT_EQ(decoded[1], 2.5f);

    // The adjusted bit size: a range of 1 keeps it, 0.5 takes one away, 100 adds 7, and it stays
    // within 0 to 32; a zero range needs no bits, like a range too small to leave any.
    const struct
    {
        float top;
        int bits, expected;
    } adjusted[] = {{1.0f, 10, 10}, {0.5f, 10, 9}, {100.0f, 10, 17}, {0.0f, 10, 0}, {1e-30f, 10, 0}, {1e30f, 10, 32}};
    for (const auto& a : adjusted)
    {
        // With 0 as the other value the range equals top. The change in bits follows its base-two
        // logarithm rounded up: for 100 that is about 6.6, so 7, and 10 bits become 17. For 1e30
        // it is near 100, which the upper limit cuts to 32, and for 1e-30 it is near -99, which
        // the lower limit cuts to 0.
        const float values[2] = {0.0f, a.top};
        packed.Encode(values, 1, 4, 2, a.bits, true);
        EXPECT_EQ(packed.m_BitSize, a.expected) << a.top;
        EXPECT_TRUE(packed.IsValid());
    }

    // Decoded and encoded again, a range too small for any bit keeps its size: the items all
    // decode to the start, and that zero range again takes no bits.
    const float tiny[2] = {0.0f, 1e-30f};
    packed.Encode(tiny, 1, 4, 2, 8, true);
    float back[2];
    packed.Decode(back, 1, 4, 0, -1);
    PackedBitVectorFloat again;
    again.Encode(back, 1, 4, 2, 8, true);
    EXPECT_EQ(again.m_BitSize, packed.m_BitSize);
    EXPECT_EQ(again.m_Data.size(), packed.m_Data.size());
}

TEST_F(MeshCompressionTest, IntegerVectorsTakeTheFewestBitsThatHoldTheLargestValue)
{
    PackedBitVectorInt packed;
    const uint32_t small[4] = {0, 1, 2, 3};
    packed.Encode(small, 4);
    EXPECT_EQ(packed.m_BitSize, 2);
    // Items are laid down from the lowest bit up: 0, 1, 2 and 3 in two bits each make 0 + (1 << 2)
    // + (2 << 4) + (3 << 6) = 228, or 0xE4.
    EXPECT_EQ(packed.m_Data, PackedBitData{0xE4});
    const uint32_t zeros[3] = {0, 0, 0};
    packed.Encode(zeros, 3);
    EXPECT_EQ(packed.m_BitSize, 0);
    EXPECT_TRUE(packed.m_Data.empty());
    // The nines would show through if Decode left the array alone. With no data stored at all, it
    // still has to write one zero for each counted item.
    uint32_t out[3] = {9, 9, 9};
    packed.Decode(out);
    EXPECT_EQ(out[2], 0u);
    packed.Encode(zeros, 0);
    EXPECT_EQ(packed.m_NumItems, 0u);
    // Values whose width a single-precision logarithm misjudges keep every bit.
    const uint32_t wide[3] = {0xFFFFFFFFu, 1u << 24, 0xFF808080u};
    packed.Encode(wide, 3);
    EXPECT_EQ(packed.m_BitSize, 32);
    packed.Decode(out);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 3), std::vector<uint32_t>(wide, wide + 3));
    // 1 << 24 has its highest bit at position 24 and so needs 25 bits. A width of 24 would turn it
    // into zero.
    const uint32_t power[2] = {1u << 24, 5};
    packed.Encode(power, 2);
    EXPECT_EQ(packed.m_BitSize, 25);
    EXPECT_EQ(packed.Get(0), 1u << 24);
}

TEST_F(MeshCompressionTest, QuaternionsKeepTheLargestComponentImplicit)
{
    PackedBitVectorQuat packed;
    const Quaternionf identity{0, 0, 0, 1};
    packed.Encode(&identity, 1);
    ASSERT_EQ(packed.m_Data.size(), 4u);
    uint32_t item;
    std::memcpy(&item, packed.m_Data.data(), 4);
    // Reading from the low end: two bits name the dropped component, here 3 for w, and the next
    // bit is its sign. Then follow 9 bits for x and 10 each for y and z. Zero lies in the middle
    // of [-1, 1], at 255.5 of 511 and 511.5 of 1023, and truncation makes these 255 and 511.
    EXPECT_EQ(item, 3u | (255u << 3) | (511u << 12) | (511u << 22));
    Quaternionf decoded;
    packed.Decode(&decoded);
    // The codes turned back into numbers: 255 / 511 * 2 - 1 is the same as 255 / 255.5 - 1, about
    // -0.002. Zero itself has no code, so even the identity comes back slightly off, and w is
    // whatever completes the unit length.
    const float x = 255.0f / 255.5f - 1.0f, y = 511.0f / 511.5f - 1.0f;
    EXPECT_NEAR(decoded.x, x, 1e-6f);
    EXPECT_NEAR(decoded.y, y, 1e-6f);
    EXPECT_NEAR(decoded.w, std::sqrt(1 - x * x - 2 * y * y), 1e-6f);

    const Quaternionf tie{-0.5f, 0.5f, 0.5f, 0.5f};
    packed.Encode(&tie, 1);
    std::memcpy(&item, packed.m_Data.data(), 4);
    // All four magnitudes are equal, and the first one, x, is the one dropped: index 0 in the low
    // two bits. Its negative sign sets the third bit, which gives 4.
    EXPECT_EQ(item & 7u, 4u);
    packed.Decode(&decoded);
    EXPECT_NEAR(decoded.x, -0.5f, 0.002f);
    EXPECT_NEAR(decoded.w, 0.5f, 0.002f);
}

TEST_F(MeshCompressionTest, RandomQuaternionsComeBackWithinTheStepsOfTheirBits)
{
    std::mt19937 random(99);
    std::normal_distribution<float> gauss;
    std::vector<Quaternionf> values(2000);
    for (Quaternionf& q : values)
    {
        // Four independent normal values scaled to length one point evenly in all directions, so
        // the 2000 samples are spread over the choices of dropped component and both signs.
        float c[4] = {gauss(random), gauss(random), gauss(random), gauss(random)};
        const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
        q = Quaternionf{c[0] / length, c[1] / length, c[2] / length, c[3] / length};
    }
    PackedBitVectorQuat packed;
    packed.Encode(values.data(), values.size());
    ASSERT_EQ(packed.m_Data.size(), values.size() * 4);
    std::vector<Quaternionf> back(values.size());
    packed.Decode(back.data());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const float a[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        const float b[4] = {back[i].x, back[i].y, back[i].z, back[i].w};
        // The strict comparison lets the lowest index win a tie, as the encoder does in the tie
        // test. No other component is larger in magnitude, so their errors reach the rebuilt one
        // at no more than about full size: 0.0039 + 2 * 0.002 is about 0.008, inside the 0.015
        // allowed below.
        int largest = 0;
        for (int k = 1; k < 4; ++k)
            largest = std::fabs(a[k]) > std::fabs(a[largest]) ? k : largest;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // Over [-1, 1] in 9 or 10 bits, truncated: at most one step low.
            const float step = 2.0f / float(k == (largest + 1) % 4 ? 511 : 1023);
            // Truncation can only lower a value, so the upper bound has room for rounding alone
            // while the lower one allows a full step.
            EXPECT_LE(b[k], a[k] + 1e-6f) << i << " component " << k;
            EXPECT_GE(b[k], a[k] - step - 1e-6f) << i << " component " << k;
        }
        // The dropped one, at least a half, follows from the others with its sign.
        EXPECT_NEAR(b[largest], a[largest], 0.015f) << i;
        EXPECT_EQ(std::signbit(b[largest]), std::signbit(a[largest])) << i;
    }
}

TEST_F(MeshCompressionTest, SkinWeightsTravelInThirtyFirsts)
{
    const struct
    {
        // The weights are the stored integers, not the decoded ones. In the second case 0.5 and
        // 0.3 times 31 truncate to 15 and 9, and the last used weight is 7, not 6, so that the sum
        // is 31. In the third the fourth weight is not stored: three sevens leave 31 - 21 = 10.
        // Its bone is stored all the same.
        BoneInfluence influence;
        std::vector<uint32_t> weights, bones;
        float lastWeight;
    } cases[] = {
        {{{1, 0, 0, 0}, {6, 0, 0, 0}}, {31}, {6}, 0.0f},
        {{{0.5f, 0.3f, 0.2f, 0}, {1, 2, 3, 0}}, {15, 9, 7}, {1, 2, 3}, 0.0f},
        {{{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}}, {7, 7, 7}, {1, 2, 3, 4}, 10.0f / 31.0f},
    };
    for (const auto& c : cases)
    {
        Mesh* mesh = NewMesh();
        const Vector3f position{0, 0, 0};
        mesh->SetVertices(&position, 1);
        ASSERT_TRUE(mesh->SetBoneWeights(&c.influence, 1));
        CompressedMesh compressed;
        compressed.FromMesh(*mesh, 1);
        std::vector<uint32_t> weights(compressed.m_Weights.m_NumItems), bones(compressed.m_BoneIndices.m_NumItems);
        compressed.m_Weights.Decode(weights.data());
        compressed.m_BoneIndices.Decode(bones.data());
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(bones, c.bones);
        Mesh* back = NewMesh();
        // ToMesh reports success by returning null.
        ASSERT_EQ(compressed.ToMesh(*back), nullptr);
        const BoneInfluence& decoded = back->GetSkin()[0];
        EXPECT_FLOAT_EQ(decoded.weight[0] + decoded.weight[1] + decoded.weight[2] + decoded.weight[3], 1.0f);
        EXPECT_FLOAT_EQ(decoded.weight[3], c.lastWeight);
        EXPECT_EQ(decoded.boneIndex[0], c.influence.boneIndex[0]);
    }
}

TEST_F(MeshCompressionTest, CompressedMeshesStoreTheQuantisedFormAndReadBackWithinEachStep)
{
    for (int level = 1; level <= 3; ++level)
        for (bool withUv2 : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "level " << level << " uv2 " << withUv2);
            Mesh* mesh = RandomMesh(200, withUv2);
            // The uncompressed size has to be measured before the level is set, because both
            // writes use the same mesh.
            const std::vector<uint8_t> plain = WriteTransferBytes(*mesh);
            mesh->SetMeshCompression(level);
            const std::vector<uint8_t> bytes = WriteTransferBytes(*mesh);
            EXPECT_LT(bytes.size(), plain.size());
            LogCapture log;
            Mesh* back = ReadMesh(bytes);
            EXPECT_TRUE(log.s_Entries.empty()) << log.AllText();
            ASSERT_EQ(back->GetVertexCount(), 200u);
            EXPECT_EQ(back->GetAvailableChannels(), mesh->GetAvailableChannels());
            // Indices are packed as integers in as many bits as the largest needs, so unlike the
            // positions they must come back exactly.
            EXPECT_EQ(back->GetIndexBuffer(), mesh->GetIndexBuffer());
            // Indexed by level. Entry 0 is a filler, since the loop starts at 1. The extent of x
            // serves as the bound for all three axes: at level 3 it allows 20 / 1023, about 0.02.
            const int positionBits[] = {0, 20, 16, 10};
            std::vector<Vector3f> a(200), b(200);
            mesh->GetVertices(a.data());
            back->GetVertices(b.data());
            for (uint32_t i = 0; i < 200; ++i)
                for (int k = 0; k < 3; ++k)
                    // Truncation loses up to one step; single-precision encoding and decoding of values
                    // up to 10 from a start near -10 add a few roundings of about 20 * epsilon each.
                    EXPECT_LE(std::fabs(a[i][k] - b[i][k]), Step(20.0f, positionBits[level]) + 4 * 20.0f * FLT_EPSILON);
            // For unit vectors a dot product above 0.97 means less than about 14 degrees apart,
            // and above 0.9 less than about 26.
            mesh->GetNormals(a.data());
            back->GetNormals(b.data());
            for (uint32_t i = 0; i < 200; ++i)
                EXPECT_GT(Dot(a[i], b[i]), level == 3 ? 0.9f : 0.97f) << i;
            std::vector<ColorRGBA32> colorsA(200), colorsB(200);
            mesh->GetColors32(colorsA.data());
            back->GetColors32(colorsB.data());
            // Colours are compared for exact equality. Taking the last vertex also shows up any
            // shift that builds up while the items before it are unpacked.
            EXPECT_EQ(colorsA[199].GetUInt32(), colorsB[199].GetUInt32());
            std::vector<Vector2f> uvA(200), uvB(200);
            // The second set, where present, is the one compared, as it spans -2 to 2 while the
            // first lies within 0 to 1.
            mesh->GetUv(withUv2 ? 1 : 0, uvA.data());
            back->GetUv(withUv2 ? 1 : 0, uvB.data());
            for (uint32_t i = 0; i < 200; ++i)
                EXPECT_NEAR(uvA[i].x, uvB[i].x, 0.02f);
            for (const BoneInfluence& influence : back->GetSkin())
                EXPECT_NEAR(influence.weight[0] + influence.weight[1] + influence.weight[2] + influence.weight[3], 1.0f, 1e-5f);
            // The object copy carries the data as it is.
            Mesh* copy = NewMesh();
            // The source still has its compression level set, so equal positions show that this
            // route does not quantise them.
            ASSERT_TRUE(CopySerializedState(*mesh, *copy));
            copy->GetVertices(b.data());
            // The array was last filled with normals, so the positions have to be fetched again
            // before they are compared.
            mesh->GetVertices(a.data());
            EXPECT_EQ(a[7], b[7]);
        }
}

TEST_F(MeshCompressionTest, UvTwoWithoutUvOneIsDroppedWithItsMessage)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> positions = SamplePositions(3);
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {1, 1}};
    mesh->SetVertices(positions.data(), 3);
    mesh->SetUv(1, uvs, 3);
    CompressedMesh compressed;
    LogCapture log;
    compressed.FromMesh(*mesh, 2);
    EXPECT_EQ(log.s_Entries.size(), 1u);
    // The text must match the logged message character for character, so a change to either has to
    // be made in both places.
    EXPECT_EQ(log.AllText().find("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be dropped.") != std::string::npos, true);
    EXPECT_EQ(compressed.m_UV.m_NumItems, 0u);
}

TEST_F(MeshCompressionTest, ZeroZNormalDecodesAsNegativeZero)
{
    Mesh* mesh = NewMesh();
    const Vector3f position{0, 0, 0}, normal{1, 0, 0};
    mesh->SetVertices(&position, 1);
    mesh->SetNormals(&normal, 1);
    CompressedMesh compressed;
    compressed.FromMesh(*mesh, 1);
    Mesh* back = NewMesh();
    ASSERT_EQ(compressed.ToMesh(*back), nullptr);
    Vector3f decoded;
    back->GetNormals(&decoded);
    // Negative zero compares equal to zero, so the sign bit has to be looked at directly. Packing
    // keeps only a sign for z, and a z of exactly zero falls on the negative side.
    EXPECT_TRUE(std::signbit(decoded.z));
}

TEST_F(MeshCompressionTest, InconsistentCompressedArraysLoadEmptyWithOneError)
{
    struct Case
    {
        const char* what;
        std::function<void(CompressedMesh&)> spoil;
    };
    // Each entry breaks one agreement between arrays that otherwise belong to a valid mesh of 20
    // vertices, which is why index 99 is out of range. The zero-bit counts are whole multiples,
    // 2^24 poses of 16 floats and 2^28 triangles of 3 indices, and items of no bits can never
    // outrun the data. Neither divisibility nor data length gives them away.
    const std::vector<Case> cases = {
        {"short normal signs", [](CompressedMesh& c) { c.m_NormalSigns.m_NumItems -= 1; }},
        {"short tangent signs", [](CompressedMesh& c) { c.m_TangentSigns.m_NumItems -= 2; }},
        {"short bone indices", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems -= 1; }},
        {"uv count", [](CompressedMesh& c) { c.m_UV.m_NumItems -= 2; }},
        {"colour count", [](CompressedMesh& c) { c.m_Colors.m_NumItems -= 1; }},
        {"bit size above 32", [](CompressedMesh& c) { c.m_Vertices.m_BitSize = 33; }},
        {"data shorter than its items", [](CompressedMesh& c) { c.m_Triangles.m_Data.pop_back(); }},
        {"index past the vertices", [](CompressedMesh& c) { c.m_Triangles.Encode(std::vector<uint32_t>{0, 1, 99}.data(), 3); }},
        {"partial vertex", [](CompressedMesh& c) { c.m_Vertices.m_NumItems -= 1; }},
        // A few bytes claiming billions of zero-bit items.
        {"zero-bit bind poses", [](CompressedMesh& c) { c.m_BindPoses.m_BitSize = 0; c.m_BindPoses.m_NumItems = 16u << 24; }},
        {"zero-bit triangles", [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 0; c.m_Triangles.m_NumItems = 3u << 28; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh* mesh = RandomMesh(20, false);
        mesh->SetMeshCompression(1);
        // The stored compressed part, spoilt, put back where the writer put it.
        std::vector<uint8_t> bytes = WriteTransferBytes(*mesh);
        CompressedMesh compressed;
        // The level must equal the one set on the mesh. Only then are these bytes the same as
        // those inside the written mesh, which the search below depends on.
        compressed.FromMesh(*mesh, 1);
        const std::vector<uint8_t> good = WriteTransferBytes(compressed);
        auto at = std::search(bytes.begin(), bytes.end(), good.begin(), good.end());
        ASSERT_NE(at, bytes.end());
        c.spoil(compressed);
        const std::vector<uint8_t> bad = WriteTransferBytes(compressed);
        // Kept as an offset because erasing and inserting invalidate the iterator. The two steps,
        // rather than an overwrite, allow the spoilt part to differ in length, as it does after
        // pop_back.
        const size_t offset = size_t(at - bytes.begin());
        bytes.erase(bytes.begin() + offset, bytes.begin() + offset + good.size());
        bytes.insert(bytes.begin() + offset, bad.begin(), bad.end());
        LogCapture log;
        Mesh* back = ReadMesh(bytes);
        EXPECT_EQ(log.s_Entries.size(), 1u) << log.AllText();
        // The error has to name the mesh. The name is the one RandomMesh sets.
        EXPECT_NE(log.AllText().find("'Random'"), std::string::npos) << log.AllText();
        // A refused mesh must be empty throughout, not filled up to the array that failed.
        EXPECT_EQ(back->GetVertexCount(), 0u);
        EXPECT_EQ(back->GetTotalIndexCount(), 0u);
        EXPECT_TRUE(back->GetSkin().empty());
    }
}

TEST_F(MeshCompressionTest, RotationCurvesKeepTimesInHundredthsAndSlopesOnceWhenEqual)
{
    QuaternionCurve curve;
    curve.path = "Rider/Wheel";
    const float times[3] = {0.0f, 0.5f, 1.25f};
    std::vector<AnimationCurveQuat::Key> keys(3);
    for (int i = 0; i < 3; ++i)
    {
        keys[i].time = times[i];
        keys[i].value = Quaternionf{0, 0, 0, 1};
        // Slope components run from -0.5 to 0.5, a range of 1, which leaves an adjusted bit size
        // as it is. That is why 6 bits are expected below, with steps of 1 / 63, about 0.016,
        // inside the 0.02 allowed after decoding.
        keys[i].inSlope = keys[i].outSlope = Quaternionf{0.25f * i, 0, -0.5f, 0};
    }
    curve.curve.Assign(keys.data(), keys.data() + 3);
    curve.curve.SetPreInfinityInternal(kCurveWrapRepeat);
    CompressedAnimationCurve compressed;
    compressed.FromCurve(curve);
    std::vector<uint32_t> deltas(3);
    compressed.m_Times.Decode(deltas.data());
    // Times are stored as differences from the key before, in hundredths: 0.5 - 0 gives 50 and
    // 1.25 - 0.5 gives 75.
    EXPECT_EQ(deltas, (std::vector<uint32_t>{0, 50, 75}));
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u);
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);

    // Through the stored form and back.
    CompressedAnimationCurve stored;
    ReadTransferBytes(WriteTransferBytes(compressed), stored);
    QuaternionCurve back;
    ASSERT_TRUE(stored.ToCurve(back));
    ASSERT_EQ(back.curve.GetKeyCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(back.curve.GetKey(i).time, times[i]);
        EXPECT_EQ(back.curve.GetKey(i).inSlope.x, back.curve.GetKey(i).outSlope.x);
        EXPECT_NEAR(back.curve.GetKey(i).value.w, 1.0f, 1e-5f);
    }
    EXPECT_NEAR(back.curve.GetKey(2).inSlope.x, 0.5f, 0.02f);
    EXPECT_EQ(back.curve.GetPreInfinityInternal(), int(kCurveWrapRepeat));
    EXPECT_EQ(back.path, "Rider/Wheel");

    // Different in- and out-slopes take eight items a key; counts that disagree are refused.
    keys[1].outSlope.y = 1.0f;
    curve.curve.Assign(keys.data(), keys.data() + 3);
    compressed.FromCurve(curve);
    // One differing component in one key is enough to store both slopes for all keys: 3 keys * 2
    // slopes * 4 components = 24.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 24u);
    compressed.m_Values.m_NumItems = 2;
    EXPECT_FALSE(compressed.ToCurve(back));
    // The curve still has the three keys of the earlier successful call, so a refusal leaves the
    // target's keys in place.
    EXPECT_EQ(back.curve.GetKeyCount(), 3);
}
