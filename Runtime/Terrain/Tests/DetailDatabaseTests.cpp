#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/DetailDatabase.h"

#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/Material.h"

namespace
{
class DetailDatabaseTest : public TerrainTest
{
protected:
    // A database of 4 x 4 patches of 8 samples and two prototypes, its asset heard by a user
    // that notes which patches are dirty when it is told of changed details.
    DetailDatabase& Details()
    {
        TerrainData& data = MakeTerrainData(33, {32, 1, 32});
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetDetailResolution(32, 8);
        details.GetDetailPrototypesForWriting().resize(2);
        GameObject& user = MakeObject("user", {});
        Add<TerrainChangeRecorder>(user).onMessage = [this, &details](int flags) {
            m_DirtyWhenTold.clear();
            if (flags == TerrainData::kDetailsChanged)
                for (size_t i = 0; i < details.GetPatches().size(); ++i)
                    if (details.GetPatches()[i].dirty)
                        m_DirtyWhenTold.push_back(int(i));
        };
        data.AddUser(&user);
        gTerrainMessages.clear();
        return details;
    }
    static std::vector<int> Supported(const DetailDatabase& details, int x, int z, int width, int height)
    {
        std::vector<int> layers(size_t(details.GetSupportedLayers(x, z, width, height, nullptr)), -1);
        details.GetSupportedLayers(x, z, width, height, layers.data());
        return layers;
    }

    std::vector<int> m_DirtyWhenTold;
};
} // namespace

TEST_F(DetailDatabaseTest, TheResolutionGivesThePatchCountAndClampedSamplesWithEmptyPatches)
{
    struct Case
    {
        int resolution, perPatch, patches, samples;
    };
    // The samples are clamped to [8, 1000]; the patch count comes from the unclamped value.
    for (const Case& c : {Case{1024, 16, 64, 16}, Case{1024, 4, 256, 8}, Case{4000, 2000, 2, 1000}, Case{7, 8, 0, 8}})
    {
        DetailDatabase& details = MakeTerrainData(33, {32, 1, 32}).GetDetailDatabase();
        details.SetDetailResolution(c.resolution, c.perPatch);
        EXPECT_EQ(c.patches, details.GetPatchCount()) << c.resolution << " " << c.perPatch;
        EXPECT_EQ(c.samples, details.GetPatchSamples()) << c.resolution << " " << c.perPatch;
        EXPECT_EQ(size_t(c.patches) * size_t(c.patches), details.GetPatches().size());
    }
}

TEST_F(DetailDatabaseTest, WrittenCountsAreClampedAndOnlyChangesMarkTheirPatch)
{
    DetailDatabase& details = Details();
    // A 2 x 2 block at (7, 7): one cell in each of the patches (0, 0), (1, 0), (0, 1), (1, 1).
    const int values[4] = {300, -5, 7, 1};
    details.SetLayers(7, 7, 2, 2, 1, values);
    int read[4] = {-1, -1, -1, -1};
    details.GetLayer(7, 7, 2, 2, 1, read);
    // -5 is stored as 0; its patch then has no slot of the layer, so its cell is not read.
    EXPECT_EQ((std::vector<int>{255, -1, 7, 1}), std::vector<int>(read, read + 4));
    const std::vector<DetailPatch>& patches = details.GetPatches();
    // The users hear of it while the changed patches are dirty: -5 is stored as 0, as it was.
    EXPECT_EQ((std::vector<std::string>{"user 16"}), gTerrainMessages);
    EXPECT_EQ((std::vector<int>{0, 4, 5}), m_DirtyWhenTold);
    for (const DetailPatch& patch : patches)
        EXPECT_FALSE(patch.dirty) << "cleared after the write";
    EXPECT_TRUE(patches[1].layerIndices.empty());
    EXPECT_EQ(std::vector<uint8_t>{1}, patches[0].layerIndices);
    EXPECT_EQ(64u, patches[0].numberOfObjects.size());
    EXPECT_EQ(255, patches[0].numberOfObjects[7 * 8 + 7]);

    details.SetLayers(7, 7, 2, 2, 1, values);
    EXPECT_TRUE(m_DirtyWhenTold.empty()) << "the same values again";

    // Cells without data are not written.
    int untouched[2] = {-1, -1};
    details.GetLayer(0, 0, 2, 1, 0, untouched);
    EXPECT_EQ(-1, untouched[0]);
    EXPECT_EQ((std::vector<int>{1}), Supported(details, 0, 0, 32, 32));
    EXPECT_EQ((std::vector<int>{1}), Supported(details, 8, 8, 8, 8));
    EXPECT_TRUE(Supported(details, 16, 16, 8, 8).empty());

    // Clearing every value of the layer in a patch removes its slot there.
    const int cleared[1] = {0};
    details.SetLayers(8, 8, 1, 1, 1, cleared);
    EXPECT_TRUE(patches[5].layerIndices.empty());
    EXPECT_TRUE(patches[5].numberOfObjects.empty());
}

TEST_F(DetailDatabaseTest, UnknownPrototypesAndAZeroResolutionAreRefusedWithTheirErrors)
{
    DetailDatabase& details = Details();
    const int values[1] = {5};
    ClearLog();
    details.SetLayers(0, 0, 1, 1, 2, values);
    EXPECT_TRUE(LoggedError("Detail index out of bounds in DetailDatabase.SetLayers"));
    EXPECT_TRUE(Supported(details, 0, 0, 32, 32).empty());

    details.SetDetailResolution(0, 8);
    ClearLog();
    details.SetLayers(0, 0, 1, 1, 0, values);
    EXPECT_EQ(0, details.GetSupportedLayers(0, 0, 1, 1, nullptr));
    EXPECT_EQ(2, CountErrors("Terrain has zero detail resolution"));
}

class DetailPrototypeTest : public HeadlessDeviceSuite<DetailDatabaseTest, 32>
{
};

TEST_F(DetailPrototypeTest, GrassIsAUnitQuadAndAMeshNeedsOneMaterial)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    const int32_t triangle[3] = {0, 2, 1};
    mesh->SetVertices(positions, 3);
    mesh->SetUv(0, uvs, 3);
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles));
    Material* material = Material::CreateWithShaderText("Shader \"Test/Plain\" { SubShader { Pass { } } }", 0);
    ASSERT_NE(nullptr, material);
    static const char* const kBush[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& bush = CreateGameObject("Bush", kBush);
    bush.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    Renderer& renderer = *bush.GetComponent<Renderer>();
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(material), 0);

    DetailPrototype grass, shrub, bare;
    grass.prototypeTexture = PPtr<Texture2D>(texture);
    shrub.prototype = PPtr<GameObject>(&bush);
    shrub.usePrototypeMesh = 1;
    shrub.lightmapFactor = 0.25f;
    DetailDatabase& details = Details();
    details.SetDetailPrototypes({grass, shrub, bare});
    EXPECT_FALSE(details.IsDirty());
    EXPECT_EQ((std::vector<std::string>{"user 8"}), gTerrainMessages);
    const std::vector<DetailPrototype>& built = details.GetDetailPrototypes();
    ASSERT_EQ(3u, built.size());
    EXPECT_EQ((std::vector<Vector3f>{{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}}), built[0].vertices);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), built[0].triangles);
    EXPECT_EQ(160, built[0].colors[0].r);
    EXPECT_EQ(0, built[0].colors[3].a);
    EXPECT_EQ(255, built[0].colors[1].a);
    EXPECT_EQ((std::vector<Vector2f>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}), built[0].uvs);
    EXPECT_TRUE(built[0].normals.empty());
    // The mesh without colours or normals: white, facing up.
    EXPECT_EQ((std::vector<Vector3f>(positions, positions + 3)), built[1].vertices);
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1}), built[1].triangles);
    EXPECT_EQ(255, built[1].colors[2].g);
    EXPECT_EQ((Vector3f{0, 1, 0}), built[1].normals[1]);
    EXPECT_FLOAT_EQ(0.25f, built[1].lightmapFactor);
    EXPECT_TRUE(built[2].vertices.empty()) << "neither texture nor mesh";

    // Two materials: the mesh prototype produces nothing.
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<Material>(material), 1);
    details.SetDirty();
    details.RefreshPrototypes();
    EXPECT_TRUE(details.GetDetailPrototypes()[1].vertices.empty());
    EXPECT_TRUE(details.GetDetailPrototypes()[1].triangles.empty());
    EXPECT_EQ(4u, details.GetDetailPrototypes()[0].vertices.size());
}
