// The batch builder over hand-made entries: draw layers from overlaps, the sort by layer, material
// and texture, batches split at material changes and nested canvases, the one mesh with a
// sub-mesh per batch, the tint, normals and position UVs, property blocks, and the limits (whole
// quads only, at most 65535 vertices).
#include "UI/CanvasBatching.h"

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/LogCapture.h"

#include "GfxDevice/FastPropertyName.h"
#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/NamedObject.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace
{
class CanvasBatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Log = std::make_unique<LogCapture>();
        StartSceneRuntime({&RegisterClass_NamedObject, &RegisterClass_Mesh, &RegisterClass_Texture, &RegisterClass_Texture2D});
    }
    void TearDown() override
    {
        ReleaseCanvasBatchOutput(m_Output);
        StopSceneRuntime();
        m_Log.reset();
    }

    // A quad entry over the rectangle (x, y, w, h) in canvas space, identity matrix, white tint.
    CanvasElement& Quad(int material, float x, float y, float w, float h, ColorRGBA32 vertexColor = {255, 255, 255, 255}, int vertexCount = 4)
    {
        std::vector<UIVertex>& v = m_Vertices.emplace_back();
        const Vector3f corners[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
        for (int i = 0; i < vertexCount; ++i)
            v.push_back(UIVertex{corners[i % 4], vertexColor, Vector2f{float(i), 0}});
        CanvasElement e{};
        e.material = material;
        e.matrix.SetIdentity();
        e.boundsMin = {x, y, 0};
        e.boundsMax = {x + w, y + h, 0};
        e.rect = Rectf{x, y, w, h};
        e.color = {255, 255, 255, 255};
        e.vertices = v.data();
        e.vertexCount = vertexCount;
        m_Elements.push_back(e);
        return m_Elements.back();
    }
    CanvasElement& Nested(int canvasID, float x, float y, float w, float h)
    {
        CanvasElement e{};
        e.matrix.SetIdentity();
        e.rect = Rectf{x, y, w, h};
        e.isNestedCanvas = true;
        e.nestedCanvas = canvasID;
        m_Elements.push_back(e);
        return m_Elements.back();
    }
    void Build(float alpha = 1.0f, bool normals = false, bool positionUVs = false)
    {
        BuildCanvasBatches(m_Elements.data(), int(m_Elements.size()), alpha, normals, positionUVs, m_Output);
    }
    // The first vertex index of each sub-mesh's first triangle, in sub-mesh order.
    std::vector<int> FirstIndices() const
    {
        std::vector<int> out;
        for (uint32_t s = 0; s < m_Output.GetMesh()->GetSubMeshCount(); ++s)
        {
            const SubMesh& sub = m_Output.GetMesh()->GetSubMesh(s);
            out.push_back(sub.indexCount == 0 ? -1 : int(m_Output.GetMesh()->GetSubMeshIndexPointer(s)[0]));
        }
        return out;
    }

    std::unique_ptr<LogCapture> m_Log;
    std::deque<std::vector<UIVertex>> m_Vertices;
    std::vector<CanvasElement> m_Elements;
    CanvasBatchOutput m_Output;
};

const int kM = 100, kN = 200;
} // namespace

TEST_F(CanvasBatchingTest, NonOverlappingEntriesGroupByMaterialAndOverlapsKeepTheirOrder)
{
    struct Case
    {
        const char* name;
        int bMaterial, cMaterial;
        bool bOverlapsA;
        std::vector<int> materials;  // per batch
    };
    const Case cases[] = {
        // A pair of M around an N that overlaps neither: the pair shares one batch.
        {"pair around a third", kM, kN, false, {kM, kN}},
        // B over A, both M; C of N apart: layers 0, 0, 1. M below N: A, C, then B alone.
        {"overlap, lower material first", kM, kN, true, {kM, kN, kM}},
        // N below M: C, A, B, and A and B share a batch.
        {"overlap, other material first", kM, kM / 2, true, {kM / 2, kM}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Elements.clear();
        Quad(kM, 0, 0, 10, 10);                                  // A
        Quad(c.cMaterial, 100, 100, 10, 10);                     // C
        Quad(c.bMaterial, c.bOverlapsA ? 5 : 50, 0, 10, 10);     // B
        Build();
        ASSERT_EQ(m_Output.GetBatchCount(), int(c.materials.size()));
        EXPECT_EQ(m_Output.GetMesh()->GetSubMeshCount(), c.materials.size());
        for (size_t i = 0; i < c.materials.size(); ++i)
            EXPECT_EQ(m_Output.materials[uint32_t(i)], c.materials[i]) << "batch " << i;
    }
}

TEST_F(CanvasBatchingTest, SharedBatchDrawsItsEntriesInLayerOrder)
{
    // C (N < M) first, then A and B in one batch: A's quad before B's, which lies over it.
    Quad(kM, 0, 0, 10, 10, {255, 0, 0, 255});
    Quad(kM / 2, 100, 100, 10, 10, {0, 0, 255, 255});
    Quad(kM, 5, 0, 10, 10, {0, 255, 0, 255});
    Build();
    ASSERT_EQ(m_Output.GetBatchCount(), 2);
    std::vector<ColorRGBA32> colors(m_Output.GetMesh()->GetVertexCount());
    m_Output.GetMesh()->GetColors32(colors.data());
    ASSERT_EQ(colors.size(), 12u);
    EXPECT_EQ(colors[0].b, 255);
    EXPECT_EQ(colors[4].r, 255);
    EXPECT_EQ(colors[8].g, 255);
    EXPECT_EQ(FirstIndices(), (std::vector<int>{0, 4}));
    EXPECT_EQ(m_Output.GetMesh()->GetSubMesh(1).indexCount, 12u);
}

TEST_F(CanvasBatchingTest, RectsTouchingAtAnEdgeOverlap)
{
    struct Case
    {
        Rectf second;
        int layer;
    };
    const Case cases[] = {{{10, 0, 10, 10}, 1}, {{0, 10, 10, 10}, 1}, {{10.01f, 0, 10, 10}, 0}, {{0, -10.01f, 10, 10}, 0}};
    for (const Case& c : cases)
    {
        m_Elements.clear();
        Quad(kM, 0, 0, 10, 10);
        Quad(kM, c.second.x, c.second.y, c.second.width, c.second.height);
        int layers[2] = {-1, -1};
        AssignDrawLayers(m_Elements.data(), 2, layers);
        EXPECT_EQ(layers[0], 0);
        EXPECT_EQ(layers[1], c.layer) << c.second.x << "," << c.second.y;
    }
}

TEST_F(CanvasBatchingTest, ANestedCanvasEntryBatchesAloneAndNamesItsCanvas)
{
    // The nested entry overlaps both quads, so the second quad sorts after it: three batches.
    Quad(kM, 0, 0, 10, 10);
    Nested(4242, 0, 0, 30, 10);
    Quad(kM, 20, 0, 10, 10);
    Build();
    ASSERT_EQ(m_Output.GetBatchCount(), 3);
    EXPECT_FALSE(m_Output.isNested[0]);
    EXPECT_TRUE(m_Output.isNested[1]);
    EXPECT_FALSE(m_Output.isNested[2]);
    EXPECT_EQ(m_Output.materials[1], 0);
    EXPECT_EQ(m_Output.nestedCanvases[1], 4242);
    EXPECT_EQ(m_Output.nestedCanvases[0], 0);
    EXPECT_EQ(m_Output.GetMesh()->GetSubMesh(1).indexCount, 0u);
    EXPECT_EQ(m_Output.GetMesh()->GetVertexCount(), 8u);
}

TEST_F(CanvasBatchingTest, NoElementsGiveAnEmptyNamedMesh)
{
    Build(0.5f);
    ASSERT_NE(m_Output.GetMesh(), nullptr);
    EXPECT_EQ(m_Output.GetMesh()->GetName(), std::string("BatchedMesh"));
    EXPECT_EQ(m_Output.GetMesh()->GetHideFlags(), 13);
    EXPECT_EQ(m_Output.GetMesh()->GetSubMeshCount(), 0u);
    EXPECT_EQ(m_Output.GetMesh()->GetVertexCount(), 0u);
    EXPECT_EQ(m_Output.GetBatchCount(), 0);
    EXPECT_FLOAT_EQ(m_Output.builtAlpha, 0.5f);
}

TEST_F(CanvasBatchingTest, TintMultipliesEightBitChannels)
{
    struct Case
    {
        const char* name;
        ColorRGBA32 vertex, tint;
        float alpha;
        ColorRGBA32 expected;
    };
    const Case cases[] = {
        {"white at full alpha changes nothing", {12, 130, 250, 77}, {255, 255, 255, 255}, 1.0f, {12, 130, 250, 77}},
        // A = 128, a = (128 * 129) >> 8 = 64, (255 * 65) >> 8 = 64.
        {"half alpha of a half-transparent tint", {255, 255, 255, 255}, {255, 255, 255, 128}, 0.5f, {255, 255, 255, 64}},
        // (200 * 101) >> 8 = 78, (100 * 1) >> 8 = 0, (255 * 129) >> 8 = 128.
        {"colour channels", {200, 100, 255, 255}, {100, 0, 128, 255}, 1.0f, {78, 0, 128, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Elements.clear();
        Quad(kM, 0, 0, 10, 10, c.vertex).color = c.tint;
        Build(c.alpha);
        ColorRGBA32 colors[4];
        m_Output.GetMesh()->GetColors32(colors);
        EXPECT_EQ(colors[2].r, c.expected.r);
        EXPECT_EQ(colors[2].g, c.expected.g);
        EXPECT_EQ(colors[2].b, c.expected.b);
        EXPECT_EQ(colors[2].a, c.expected.a);
    }
}

TEST_F(CanvasBatchingTest, PositionsNormalsAndPositionUVsFollowTheMatrix)
{
    CanvasElement& e = Quad(kM, 1, 2, 3, 4);
    e.matrix.SetIdentity();
    e.matrix.Translate({5, 0, 0});
    e.matrix.Scale({2, 2, 2});
    Build(1.0f, true, true);
    Vector3f positions[4], normals[4];
    Vector4f tangents[4];
    Vector2f local[4];
    m_Output.GetMesh()->GetVertices(positions);
    m_Output.GetMesh()->GetNormals(normals);
    m_Output.GetMesh()->GetTangents(tangents);
    m_Output.GetMesh()->GetUv(1, local);
    // Corner (4, 6) of the quad: 2 * (4, 6) + (5, 0).
    EXPECT_FLOAT_EQ(positions[2].x, 13);
    EXPECT_FLOAT_EQ(positions[2].y, 12);
    EXPECT_FLOAT_EQ(local[2].x, 4);
    EXPECT_FLOAT_EQ(local[2].y, 6);
    // Not normalised: the scale stays in them.
    EXPECT_FLOAT_EQ(normals[0].z, -2);
    EXPECT_FLOAT_EQ(tangents[0].x, 2);
    EXPECT_FLOAT_EQ(tangents[0].w, -1);
}

TEST_F(CanvasBatchingTest, ATextureBatchGetsItsMainTexBlock)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    Quad(kM, 0, 0, 10, 10).texture = texture.GetInstanceID();
    Quad(kN, 20, 0, 10, 10).texture = 987654;  // resolves to nothing
    Build();
    ASSERT_EQ(m_Output.GetBatchCount(), 2);
    ASSERT_NE(m_Output.propertyBlocks[0], nullptr);
    EXPECT_EQ(m_Output.propertyBlocks[0]->GetTexture(FastPropertyName("_MainTex")), texture.GetTextureID());
    EXPECT_EQ(m_Output.propertyBlocks[1], nullptr);
}

TEST_F(CanvasBatchingTest, OnlyWholeQuadsAreDrawn)
{
    // Six vertices: one quad and two left over, which take neither index room nor vertices.
    Quad(kM, 0, 0, 10, 10, {255, 255, 255, 255}, 6);
    Quad(kM, 20, 0, 10, 10, {255, 255, 255, 255}, 3);
    Quad(kM, 40, 0, 10, 10);
    Build();
    ASSERT_EQ(m_Output.GetBatchCount(), 1);
    EXPECT_EQ(m_Output.GetMesh()->GetVertexCount(), 8u);
    EXPECT_EQ(m_Output.GetMesh()->GetSubMesh(0).indexCount, 12u);
    EXPECT_EQ(LogCapture::CountContaining("65535"), 0u);
}

TEST_F(CanvasBatchingTest, ElementsPastSixteenBitIndicesAreDroppedWithOneError)
{
    // 40,000 + 20,000 + 40,000 vertices in draw order (by material): the third would pass 65,535
    // and is dropped. The kept quads index the right vertices.
    Quad(kN, 0, 0, 10, 10, {255, 255, 255, 255}, 40000);
    Quad(kM, 20, 0, 10, 10, {255, 255, 255, 255}, 40000);
    Quad(kM + 1, 40, 0, 10, 10, {255, 255, 255, 255}, 20000);
    Build();
    EXPECT_EQ(m_Output.GetMesh()->GetVertexCount(), 60000u);
    EXPECT_EQ(LogCapture::CountContaining("more than 65535 UI vertices"), 1u);
    ASSERT_EQ(m_Output.GetBatchCount(), 3);
    EXPECT_EQ(m_Output.GetMesh()->GetSubMesh(2).indexCount, 0u);
    EXPECT_EQ(FirstIndices(), (std::vector<int>{0, 40000, -1}));
}
