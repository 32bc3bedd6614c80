#include "MeshTestSupport.h"

#include "Meshes/BlendShapes.h"

#include <cstring>

namespace
{
// One vertex (position, normal, tangent: ten floats) and blend-shape data of channels with
// frames; frame f moves vertex 0 by kFrameOffsets[f] (position), the same for its normal
// and tangent when the frame has them.
struct ShapeFixture
{
    BlendShapeData data;
    float source[10] = {1, 1, 1, 0, 0, 1, 1, 0, 0, 1};

    // Adds a channel whose frames (one per full weight) take offsets (f + 1, 10 (f + 1), 100 (f + 1)).
    void AddChannel(const char* name, std::vector<float> fullWeights, bool normals = true, bool tangents = true)
    {
        MeshBlendShapeChannel channel;
        channel.name.Assign(name, kMemGeometry);
        channel.frameIndex = int32_t(data.shapes.size());
        channel.frameCount = int32_t(fullWeights.size());
        for (float w : fullWeights)
        {
            const float f = float(data.shapes.size() + 1);
            BlendShapeVertex vertex;
            vertex.vertex = Vector3f{f, 10 * f, 100 * f};
            vertex.normal = Vector3f{f, 0, 0};
            vertex.tangent = Vector3f{0, f, 0};
            vertex.index = 0;
            data.shapes.push_back(MeshBlendShape{data.vertices.size(), 1, normals, tangents});
            data.vertices.push_back(vertex);
            data.fullWeights.push_back(w);
        }
        data.channels.push_back(channel);
    }

    std::vector<float> Apply(std::vector<float> weights, bool normals = true, bool tangents = true)
    {
        BlendShapeVertexInput input;
        input.source = source;
        input.stride = sizeof(source);
        input.normalOffset = 12;
        input.tangentOffset = 24;
        input.updateNormals = normals;
        input.updateTangents = tangents;
        input.vertexCount = 1;
        input.weights = weights.data();
        input.weightCount = int(weights.size());
        input.shapes = &data;
        std::vector<float> out(10, -7.0f);
        ApplyBlendShapes(input, out.data());
        return out;
    }
};
} // namespace

TEST(BlendShapeApplyTest, InBetweenFramesMixByTheirFullWeights)
{
    struct Case
    {
        std::vector<float> fullWeights;
        float weight;
        float frame0, frame1;   // how much of each frame applies
    };
    const Case cases[] = {
        {{100}, 50, 0.5f, 0},
        {{100}, 150, 1, 0},          // one frame: its weight is limited to 1
        {{50, 100}, 75, 0.5f, 0.5f},
        {{50, 100}, 25, 0.5f, 0},    // below the first frame: scaled from zero
        {{50, 100}, 100, 0, 1},
        {{50, 100}, 150, 0, 1},      // past the last frame: the last frame fully, nothing past it
        {{50, 100}, 1e-4f, 0, 0},
        {{100}, -20, 0, 0},
    };
    for (const Case& c : cases)
    {
        ShapeFixture fixture;
        fixture.AddChannel("smile", c.fullWeights);
        const std::vector<float> out = fixture.Apply({c.weight});
        // Frame 0 moves by (1, 10, 100), frame 1 by (2, 20, 200).
        const float moved = c.frame0 * 1 + c.frame1 * 2;
        EXPECT_FLOAT_EQ(out[0], 1 + moved) << c.weight;
        EXPECT_FLOAT_EQ(out[1], 1 + 10 * moved) << c.weight;
        EXPECT_FLOAT_EQ(out[2], 1 + 100 * moved) << c.weight;
        EXPECT_FLOAT_EQ(out[3], moved) << c.weight;   // normal x
        EXPECT_FLOAT_EQ(out[7], moved) << c.weight;   // tangent y
        EXPECT_EQ(out[9], 1.0f) << c.weight;          // tangent w never moves
    }
}

TEST(BlendShapeApplyTest, ChannelsMoveOnlyWhatBothTheInputAndTheFrameHave)
{
    struct Case
    {
        bool frameNormals, frameTangents, inputNormals, inputTangents;
        bool normalMoves, tangentMoves;
    };
    const Case cases[] = {
        {false, false, true, true, false, false},
        {true, false, true, true, true, false},
        {true, true, true, false, true, false},
        {true, true, false, true, false, false},
        {true, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        ShapeFixture fixture;
        fixture.AddChannel("a", {100}, c.frameNormals, c.frameTangents);
        const std::vector<float> out = fixture.Apply({100}, c.inputNormals, c.inputTangents);
        EXPECT_FLOAT_EQ(out[0], 2);
        EXPECT_FLOAT_EQ(out[3], c.normalMoves ? 1 : 0);
        EXPECT_FLOAT_EQ(out[7], c.tangentMoves ? 1 : 0);
    }
}

TEST(BlendShapeApplyTest, WeightsPastTheChannelsAndBrokenFrameTablesAreIgnored)
{
    ShapeFixture fixture;
    fixture.AddChannel("a", {100});
    // A second weight with no channel for it.
    std::vector<float> out = fixture.Apply({100, 100});
    EXPECT_FLOAT_EQ(out[0], 2);
    // A channel reaching past the frames, or frames without full weights, adds nothing.
    fixture.data.channels[0].frameCount = 3;
    out = fixture.Apply({100});
    EXPECT_FLOAT_EQ(out[0], 1);
    fixture.data.channels[0].frameCount = 1;
    fixture.data.fullWeights.clear();
    out = fixture.Apply({100});
    EXPECT_FLOAT_EQ(out[0], 1);
    // An offset for a vertex past the buffer is skipped.
    fixture.data.fullWeights.push_back(100);
    fixture.data.vertices[0].index = 1;
    out = fixture.Apply({100});
    EXPECT_FLOAT_EQ(out[0], 1);
}

TEST_F(MeshTest, BlendShapeLookupsAndClear)
{
    Mesh* mesh = NewMesh();
    ShapeFixture fixture;
    fixture.AddChannel("blink", {100});
    fixture.AddChannel("smile", {50, 100});
    fixture.AddChannel("smile", {100});
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    shapes.vertices.assign(fixture.data.vertices.begin(), fixture.data.vertices.end());
    shapes.shapes.assign(fixture.data.shapes.begin(), fixture.data.shapes.end());
    shapes.fullWeights.assign(fixture.data.fullWeights.begin(), fixture.data.fullWeights.end());
    for (MeshBlendShapeChannel& channel : fixture.data.channels)
        shapes.channels.push_back(channel);
    shapes.channels[0].nameHash = 0x1234;
    shapes.channels[1].nameHash = 0xBEEF;
    shapes.channels[2].nameHash = 0xBEEF;

    EXPECT_STREQ(mesh->GetBlendShapeName(1), "smile");
    EXPECT_STREQ(mesh->GetBlendShapeName(-1), "");
    EXPECT_STREQ(mesh->GetBlendShapeName(3), "");
    EXPECT_EQ(mesh->GetBlendShapeIndex("smile"), 1);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Smile"), -1);
    EXPECT_EQ(mesh->GetBlendShapeIndex("frown"), -1);
    EXPECT_EQ(mesh->GetBlendShapeIndexByHash(0xBEEF), 1);
    EXPECT_EQ(mesh->GetBlendShapeIndexByHash(0x1234), 0);
    EXPECT_EQ(mesh->GetBlendShapeIndexByHash(7), -1);

    shapes.Clear();
    EXPECT_EQ(mesh->GetBlendShapeChannelCount(), 0);
    EXPECT_EQ(shapes.vertices.capacity(), 0u);
    EXPECT_EQ(shapes.shapes.capacity(), 0u);
    EXPECT_EQ(shapes.fullWeights.capacity(), 0u);
    EXPECT_EQ(shapes.channels.capacity(), 0u);
}
