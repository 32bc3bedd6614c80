// Light probes: four probes at the corners of a tetrahedron with its four outer cells, the walk
// and the blend at probes, inside and far outside, the renderer's remembered cell, damaged data
// refused on load, the coefficient setter, the stored form, and objects lit from the probes in
// the forward light selection.
#include "TestSupport/CameraTestSupport.h"
#include "LightProbeTestSupport.h"
#include "TestSupport/TransferTestSupport.h"

#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/LightProbes.h"
#include "Camera/LightSelection.h"
#include "Camera/LightmapSettings.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
class LightProbeTest : public CameraTest
{
protected:
    void RegisterMoreClasses() override
    {
        RegisterClass_Renderer();
        RegisterClass_Mesh();
        RegisterClass_MeshFilter();
        RegisterClass_MeshRenderer();
        RegisterClass_LightmapSettings();
    }

    MeshRenderer& MakeRenderer(const Vector3f& position)
    {
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& object = CreateGameObject("Probe lit", kComponents);
        object.GetComponent<Transform>()->SetPosition(position);
        return *object.GetComponent<MeshRenderer>();
    }

    Tetrahedron m_Shape;
};

// The blend of the probes' coefficients (100 i + k) with the weights.
void ExpectBlend(const float weights[4], int corners, const int* indices, const float sh[27], const char* what)
{
    for (int k = 0; k < 27; ++k)
    {
        double expected = 0;
        for (int i = 0; i < corners; ++i)
            expected += double(weights[i]) * (100.0 * indices[i] + k);
        EXPECT_NEAR(expected, sh[k], 1e-2) << what << " coefficient " << k;
    }
}
} // namespace

TEST_F(LightProbeTest, QueriesBlendTheProbesOfTheCellThatHoldsThePosition)
{
    LightProbes& probes = *CreateObjectFromCode<LightProbes>();
    m_Shape.Fill(probes);
    ASSERT_EQ(5, probes.GetCellCount());
    float sh[27], weights[4], t = 0;

    // At each probe its own coefficients, whatever cell the walk starts from (a probe on the hull
    // lies on the outer cells of its faces too, with the extrusion 0).
    for (int i = 0; i < 4; ++i)
        for (int start : {-1, 0, 3})
        {
            int cell = start;
            probes.GetInterpolatedProbe(m_Shape.probes[i], nullptr, sh, cell, weights, t);
            for (int k = 0; k < 27; ++k)
                EXPECT_NEAR(100.0f * float(i) + float(k), sh[k], 1e-3f) << "probe " << i << " from " << start << " coefficient " << k;
        }

    // At the centre a quarter of each.
    const Vector3f centre = (m_Shape.probes[0] + m_Shape.probes[1] + m_Shape.probes[2] + m_Shape.probes[3]) * 0.25f;
    int cell = -1;
    probes.GetInterpolatedProbe(centre, nullptr, sh, cell, weights, t);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(0.25f, weights[i], 1e-5f);
    const int all[4] = {0, 1, 2, 3};
    ExpectBlend(weights, 4, all, sh, "the centre");

    // Far outside, below the base and beyond each face: an outer cell with three weights of at
    // least 0 and a fourth of 0; the extruded corners reproduce the position.
    for (const Vector3f& far : {Vector3f{1, 1, -20}, Vector3f{30, 20, 10}, Vector3f{-15, 1, 1}, Vector3f{1, -12, 2}})
    {
        cell = -1;
        probes.GetInterpolatedProbe(far, nullptr, sh, cell, weights, t);
        ASSERT_GE(cell, 1) << far.x;
        const ProbeCell& outer = probes.GetCells()[size_t(cell)];
        EXPECT_LT(outer.indices[3], 0);
        EXPECT_EQ(0.0f, weights[3]);
        Vector3f rebuilt{0, 0, 0};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(weights[i], -1e-4f) << far.x;
            const int p = outer.indices[i];
            rebuilt += (m_Shape.probes[p] + m_Shape.rays[p] * t) * weights[i];
        }
        ExpectNear(far, rebuilt, 2e-3f);
        ExpectBlend(weights, 3, outer.indices, sh, "far outside");
    }

    // Inside the hull but starting from an outer cell: (0, 0, 0, -1) there, then across into the
    // inner cell.
    cell = 1;
    probes.GetInterpolatedProbe(centre, nullptr, sh, cell, weights, t);
    EXPECT_EQ(0, cell);
    ExpectBlend(weights, 4, all, sh, "the centre from outside");
}

TEST_F(LightProbeTest, TheRendererRemembersItsCellAndAWalkOutOfTheCellsGivesNothing)
{
    LightProbes& probes = *CreateObjectFromCode<LightProbes>();
    m_Shape.Fill(probes);
    MeshRenderer& renderer = MakeRenderer({0, 0, 0});
    float sh[27], weights[4], t = 0;
    int cell = -1;
    probes.GetInterpolatedProbe({1, 1, -20}, &renderer, sh, cell, weights, t);
    EXPECT_GE(cell, 1);
    EXPECT_EQ(cell, renderer.GetLightProbeSearchHint());

    // A division whose cells name no neighbours: the walk ends on -1 and the renderer keeps its
    // cell; nothing is blended.
    std::vector<ProbeCell> open = m_Shape.cells;
    for (ProbeCell& c : open)
        std::fill(c.neighbors, c.neighbors + 4, -1);
    ASSERT_TRUE(probes.SetBakedData({m_Shape.probes, m_Shape.probes + 4}, m_Shape.Coefficients(), open, {m_Shape.rays, m_Shape.rays + 4}));
    renderer.GetLightProbeSearchHint() = 0;
    cell = -1;
    probes.GetInterpolatedProbe({1, 1, -20}, &renderer, sh, cell, weights, t);
    EXPECT_EQ(-1, cell);
    EXPECT_EQ(0, renderer.GetLightProbeSearchHint());
    for (float v : sh)
        EXPECT_EQ(0.0f, v);

    // Two copies of the inner cell that name each other: the walk goes back and forth, stops where
    // it returns and blends that cell, negative weight and all.
    std::vector<ProbeCell> pair = {m_Shape.cells[0], m_Shape.cells[0]};
    std::fill(pair[0].neighbors, pair[0].neighbors + 4, 1);
    std::fill(pair[1].neighbors, pair[1].neighbors + 4, 0);
    ASSERT_TRUE(probes.SetBakedData({m_Shape.probes, m_Shape.probes + 4}, m_Shape.Coefficients(), pair, {m_Shape.rays, m_Shape.rays + 4}));
    cell = 0;
    probes.GetInterpolatedProbe({1, 1, -20}, nullptr, sh, cell, weights, t);
    EXPECT_EQ(0, cell);
    EXPECT_LT(std::min({weights[0], weights[1], weights[2], weights[3]}), 0.0f);
    const int all[4] = {0, 1, 2, 3};
    ExpectBlend(weights, 4, all, sh, "the returning walk");

    // Without cells: nothing, and no cell.
    ASSERT_TRUE(probes.SetBakedData({}, {}, {}, {}));
    cell = 3;
    probes.GetInterpolatedProbe({0, 0, 0}, &renderer, sh, cell, weights, t);
    EXPECT_EQ(-1, cell);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0.0f, weights[i]);
}

// The stored form of a probes asset as a file holds it, written whatever it holds.
struct StoredProbes
{
    std::string name = "Level Probes";
    std::vector<Vector3f> positions;
    std::vector<LightProbeCoefficients> coefficients;
    std::vector<ProbeCell> cells;
    std::vector<Vector3f> rays;

    static const char* GetTypeString() { return "LightProbes"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(positions, "bakedPositions");
        transfer.Transfer(coefficients, "bakedCoefficients");
        transfer.Transfer(cells, "tetrahedra");
        transfer.Transfer(rays, "hullRays");
    }
};

TEST_F(LightProbeTest, DamagedDataReadFromAFileHasNoCellsAndAnError)
{
    const struct
    {
        const char* what;
        int coefficients, rays;
        int cell, slot, index;   // cell < 0: the cells as built
        const char* error;
    } cases[] = {
        {"whole", 4, 4, -1, 0, 0, nullptr},
        {"a coefficient set short", 3, 4, -1, 0, 0, "3 coefficient sets for 4 probes"},
        {"a hull ray more", 4, 5, -1, 0, 0, "5 hull rays for 4 probes"},
        {"a probe past the end", 4, 4, 2, 1, 4, "cell 2 names probe 4 of 4"},
        {"a negative first corner", 4, 4, 0, 0, -1, "cell 0 names probe -1 of 4"},
        {"an inner corner far out", 4, 4, 0, 3, 1 << 30, "cell 0 names probe 1073741824 of 4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoredProbes stored;
        stored.positions.assign(m_Shape.probes, m_Shape.probes + 4);
        stored.coefficients = m_Shape.Coefficients();
        stored.coefficients.resize(size_t(c.coefficients));
        stored.cells = m_Shape.cells;
        if (c.cell >= 0)
            stored.cells[size_t(c.cell)].indices[c.slot] = c.index;
        stored.rays.assign(m_Shape.rays, m_Shape.rays + 4);
        stored.rays.resize(size_t(c.rays), Vector3f{0, 0, 1});
        const std::vector<uint8_t> bytes = WriteTransferBytes(stored);

        LogCapture::s_Entries.clear();
        LightProbes& loaded = *static_cast<LightProbes*>(Object::CreateObjectOfClass(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_EQ(bytes.size(), ReadObjectBytes(bytes, loaded));
        loaded.OnLoadedOrCreated(kDidLoadFromMainThread);
        EXPECT_EQ(4, loaded.GetProbeCount());
        if (c.error == nullptr)
        {
            EXPECT_EQ(5, loaded.GetCellCount());
            EXPECT_EQ(std::vector<std::string>{}, LoggedErrors());
            continue;
        }
        EXPECT_EQ(0, loaded.GetCellCount());
        EXPECT_TRUE(LoggedError(std::string("Light probes 'Level Probes' are damaged (") + c.error + "): they light nothing."))
            << ::testing::PrintToString(LoggedErrors());
        float sh[27], weights[4], t = 0;
        int cell = 0;
        loaded.GetInterpolatedProbe({1, 1, 1}, nullptr, sh, cell, weights, t);
        EXPECT_EQ(-1, cell);
        for (float v : sh)
            EXPECT_EQ(0.0f, v);
    }
}

TEST_F(LightProbeTest, CoefficientsAreReplacedOnlyByOneSetPerProbe)
{
    LightProbes& probes = *CreateObjectFromCode<LightProbes>();
    m_Shape.Fill(probes);
    std::vector<float> data(4 * 27, 0.5f);
    probes.SetCoefficients(data.data(), 26);
    EXPECT_TRUE(LoggedError("Number of coefficient sets (0) has to be equal to current light probe count (4)."));
    EXPECT_EQ(1.0f, probes.GetCoefficients()[0].sh[1]);
    probes.SetCoefficients(nullptr, 4 * 27);
    EXPECT_EQ(1.0f, probes.GetCoefficients()[0].sh[1]);
    probes.SetCoefficients(data.data(), 4 * 27);
    for (const LightProbeCoefficients& set : probes.GetCoefficients())
        for (float v : set.sh)
            EXPECT_EQ(0.5f, v);
}

TEST_F(LightProbeTest, TheStoredFormNamesItsFieldsAndKeepsTheMatrixRowByRow)
{
    LightProbes& probes = *CreateObjectFromCode<LightProbes>();
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, &probes, sizeof(probes));
    probes.TransferTypeTree(builder);
    const struct
    {
        const char* path;
        const char* type;
        uint32_t flags;
    } fields[] = {
        {"bakedPositions", "vector", 1},
        {"bakedPositions.Array.data", "Vector3f", 0x200001},
        {"bakedCoefficients", "vector", 0},
        {"bakedCoefficients.Array.data", "LightmapData", 0},
        {"bakedCoefficients.Array.data.sh[26]", "float", 0},
        {"tetrahedra", "vector", 1},
        {"tetrahedra.Array.data", "Tetrahedron", 1},
        {"tetrahedra.Array.data.indices[3]", "int", 1},
        {"tetrahedra.Array.data.neighbors[0]", "int", 1},
        {"tetrahedra.Array.data.matrix", "Matrix3x4f", 1},
        {"tetrahedra.Array.data.matrix.e23", "float", 1},
        {"hullRays", "vector", 1},
        {"hullRays.Array.data", "Vector3f", 0x200001},
    };
    for (const auto& field : fields)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, field.path);
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(field.type, node->m_Type) << field.path;
        // A node's flags reach its children.
        EXPECT_EQ(field.flags, node->m_MetaFlag & 0x200001u) << field.path;
    }

    // A cell is its eight ints, then its matrix row by row.
    ProbeCell cell{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            cell.matrix.Get(row, column) = float(10 * row + column);
    const std::vector<uint8_t> bytes = WriteTransferBytes(cell);
    ASSERT_EQ(8u * 4u + 12u * 4u, bytes.size());
    for (int i = 0; i < 12; ++i)
    {
        float value;
        std::memcpy(&value, &bytes[size_t(32 + 4 * i)], 4);
        EXPECT_EQ(float(10 * (i / 4) + i % 4), value) << i;
    }

    // The group component is its behaviour's fields alone.
    const ClassRecord* group = Object::FindClassRecord(LightProbeGroup::kClassID);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ("LightProbeGroup", group->name);
    EXPECT_STREQ("LightProbes", Object::FindClassRecord(LightProbes::kClassID)->name);
}

// A renderer that uses light probes takes their blend at its bounds' centre, or at its anchor,
// into its spherical harmonics.
TEST_F(LightProbeTest, ForwardSelectionAddsTheProbesToTheSphericalHarmonics)
{
    LightProbes& probes = *CreateObjectFromCode<LightProbes>();
    m_Shape.Fill(probes);
    LightmapSettings* settings = CreateObjectFromCode<LightmapSettings>();
    settings->SetLightProbes(&probes);
    SetManagerInContext(kLightmapSettingsIndex, settings);

    MeshRenderer& renderer = MakeRenderer(m_Shape.probes[2]);
    Light& sun = MakeSceneLight(kLightTypeDirectional);
    VisibleLightSet set;
    VisibleLight entry;
    entry.light = &sun;
    entry.type = kLightTypeDirectional;
    entry.cullingMask = 0xFFFFFFFFu;
    entry.onScreen = true;
    entry.lightmapMode = 1;
    set.lights.push_back(entry);
    set.hasMainLight = true;
    const int indices[1] = {0};

    const struct
    {
        const char* what;
        bool useProbes, dualLightmaps;
        float firstCoefficient;   // ambient red x 3.5449078, plus probe 2's 200 with probes
    } cases[] = {
        {"without probes", false, false, 0.1f * 3.5449078f},
        {"with probes", true, false, 0.1f * 3.5449078f + 200.0f},
        {"with probes and dual lightmaps", true, true, 0.1f * 3.5449078f + 200.0f},
    };
    for (const auto& c : cases)
    {
        renderer.SetUseLightProbes(c.useProbes);
        LightSelectionObject object;
        object.worldBounds = AABB{m_Shape.probes[2], {0.1f, 0.1f, 0.1f}};
        object.renderer = &renderer;
        LightSelectionBuffer buffer;
        const size_t offset =
            SelectForwardLights(buffer, indices, 1, set, object, false, c.dualLightmaps, false, 4, false, ColorRGBAf{0.1f, 0.2f, 0.3f, 1});
        const ObjectLightSelection& selection = GetLightSelection(buffer, offset);
        EXPECT_NEAR(c.firstCoefficient, selection.sh[0], 1e-3f) << c.what;
        EXPECT_NEAR(c.useProbes ? 226.0f : 0.0f, selection.sh[26], 1e-3f) << c.what;
        // The directional light is still the main light: the probes add to it.
        EXPECT_NE(nullptr, selection.mainLight) << c.what;
    }
    // The anchor, when set, is where the probes are sampled: at probe 1.
    static const char* const kAnchor[] = {"Transform", nullptr};
    GameObject& anchor = CreateGameObject("Anchor", kAnchor);
    anchor.GetComponent<Transform>()->SetPosition(m_Shape.probes[1]);
    renderer.SetUseLightProbes(true);
    renderer.SetLightProbeAnchor(PPtr<Transform>(anchor.GetComponent<Transform>()));
    LightSelectionObject object;
    object.worldBounds = AABB{m_Shape.probes[2], {0.1f, 0.1f, 0.1f}};
    object.renderer = &renderer;
    LightSelectionBuffer buffer;
    const size_t offset = SelectForwardLights(buffer, indices, 1, set, object, false, false, false, 4, false, ColorRGBAf{0, 0, 0, 1});
    EXPECT_NEAR(126.0f, GetLightSelection(buffer, offset).sh[26], 1e-3f);
    SetManagerInContext(kLightmapSettingsIndex, nullptr);
}
