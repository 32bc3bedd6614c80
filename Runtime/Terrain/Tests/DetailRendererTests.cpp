// The detail renderer's choices for one camera: the reach and range of patches, the density it
// builds with, which patches it keeps, the properties the detail shaders get and the nodes of
// its patch maps.
#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/DetailRenderer.h"

#include "Camera/Camera.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/RenderManager.h"
#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Textures/Texture2D.h"

#include <memory>
#include <string>

namespace
{
// Supplies a uniformly planted terrain and a movable camera, so that the set of cached patches
// depends only on the arguments of Render.
class DetailRendererTest : public HeadlessDeviceSuite<TerrainTest, 32>
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        GetRenderManager().SetWindowRect({0, 0, 32, 32});
    }

    // 16 x 16 patches of 8 samples over 512 x 512, one grass quad in every cell of every patch.
    TerrainData& Meadow()
    {
        // A patch is 512 / 16 = 32 units wide and a cell 4 units, the scale behind the ranges
        // expected below.
        TerrainData& data = MakeTerrainData(33, {512, 10, 512});
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetDetailResolution(128, 8);
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(texture);
        grass.renderMode = DetailRenderer::kWavingMode;
        // The prototypes come before the counts, because SetLayers refuses a layer that has no
        // prototype.
        details.SetDetailPrototypes({grass});
        std::vector<int> ones(128 * 128, 1);
        details.SetLayers(0, 0, 128, 128, 0, ones.data());
        return data;
    }
    // A camera at the position looking along +z, a little down.
    Camera& CameraAt(const Vector3f& position)
    {
        GameObject& object = MakeObject("Eye", position);
        object.GetComponent<Transform>()->SetLocalEulerAngles({10, 0, 0});
        Camera& camera = Add<Camera>(object);
        // Farther than the terrain's diagonal of about 724 units, so the far plane does not take
        // part in choosing patches.
        camera.SetFar(1000.0f);
        return camera;
    }
    static void MoveTo(Camera& camera, const Vector3f& position)
    {
        // Changes the position alone; the camera keeps looking the same way.
        camera.GetGameObject().GetComponent<Transform>()->SetPosition(position);
    }
    // A key is x + z * 16 for the 16 x 16 grid. The keys are returned in the container's order,
    // which the range test expects to be ascending.
    static std::vector<int> CachedKeys(const DetailRenderer& renderer, int mode)
    {
        std::vector<int> keys;
        for (const auto& entry : renderer.GetPatches(mode))
            keys.push_back(entry.first);
        return keys;
    }
};

using OwnedDetails = std::unique_ptr<DetailRenderer>;
} // namespace

TEST_F(DetailRendererTest, TheReachCoversTheDistanceInPatchesPlusOneClampedToTheGrid)
{
    TerrainData& data = Meadow();
    const struct
    {
        Vector3f camera;
        float distance;
        int x0, x1, z0, z1;
    } kCases[] = {
        // N 16 over 512: reach ceil(16 x 80 / 512) + 1 = 4 about the centre patch 8.
        {{256, 5, 256}, 80.0f, 4, 12, 4, 12},
        // Left of the terrain: p.x = -40 gives centre floor(-0.75) = -1, the range starts at 0.
        {{-40, 5, 256}, 80.0f, 0, 3, 4, 12},
        // Near the far corner: the centre rounds to patch 16, clamped to 15.
        {{500, 5, 500}, 10.0f, 14, 15, 14, 15},
    };
    // In the last case the reach is ceil(16 * 10 / 512) + 1 = 2, so patches 14 to 18 would be
    // wanted and those past 15 are cut.
    for (const auto& c : kCases)
    {
        // A new renderer for each case starts with empty patch maps; otherwise patches built for
        // the previous camera could be among the keys.
        OwnedDetails renderer = std::make_unique<DetailRenderer>(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, -1);
        // The last argument turns collecting on, and the key comparison depends on it: without
        // collecting, the first render builds the whole terrain.
        renderer->Render(CameraAt(c.camera), c.distance, 0, 1.0f, true);
        int x0, x1, z0, z1;
        renderer->GetLastRange(x0, x1, z0, z1);
        EXPECT_EQ((std::vector<int>{c.x0, c.x1, c.z0, c.z1}), (std::vector<int>{x0, x1, z0, z1})) << c.camera.x;
        // Exactly the patches of the range were built (mode 2; the other modes have nothing).
        std::vector<int> expected;
        for (int z = c.z0; z <= c.z1; ++z)
            for (int x = c.x0; x <= c.x1; ++x)
                expected.push_back(x + z * 16);
        EXPECT_EQ(expected, CachedKeys(*renderer, DetailRenderer::kWavingMode)) << c.camera.x;
        // The modes without objects may still have map entries, marked empty, so this checks the
        // mark and not the size of the map.
        for (const auto& entry : renderer->GetPatches(DetailRenderer::kVertexLitMode))
            EXPECT_TRUE(entry.second.empty);
    }
}

// Patches over a heightmap that was cleared (as a refused one is) have no extent to lie on: none
// is built, and the reach is not divided by the zero size.
TEST_F(DetailRendererTest, ATerrainWithoutExtentDrawsNoDetails)
{
    TerrainData& data = Meadow();
    // Only the heightmap goes; the detail counts remain, so the missing patches are due to the
    // lost extent.
    data.GetHeightmap().Clear();
    OwnedDetails renderer = std::make_unique<DetailRenderer>(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, -1);
    renderer->Render(CameraAt({256, 5, 256}), 80.0f, 0, 1.0f, true);
    // Not even empty entries may be made, unlike for a patch in reach that has no objects.
    for (int mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        EXPECT_TRUE(renderer->GetPatches(mode).empty()) << mode;
}

TEST_F(DetailRendererTest, DensityIsClampedBeforeThePatchesAreBuilt)
{
    TerrainData& data = Meadow();
    const struct
    {
        // Values below 0 act as 0 and values above 1 as 1.
        float density;
        bool empty;
    } kCases[] = {{-0.5f, true}, {0.0f, true}, {3.0f, false}, {1.0f, false}};
    size_t fullCount = 0;
    for (const auto& c : kCases)
    {
        OwnedDetails renderer = std::make_unique<DetailRenderer>(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, -1);
        renderer->Render(CameraAt({256, 5, 256}), 20.0f, 0, c.density, true);
        // Position 256 is in patch floor(256 / 32 + 0.5) = 8 both ways, key 136. The lookup with
        // at() also requires that the patch is cached when it has no mesh.
        const DetailRenderer::CachedPatch& patch = renderer->GetPatches(DetailRenderer::kWavingMode).at(8 + 8 * 16);
        EXPECT_EQ(c.empty, patch.mesh == nullptr) << c.density;
        if (patch.mesh != nullptr)
        {
            // Density 3 builds what density 1 builds: one quad a cell.
            EXPECT_EQ(64u * 4u, patch.mesh->GetVertexCount()) << c.density;
            fullCount = patch.mesh->GetVertexCount();
        }
    }
    // The count starts at 0, so this fails if no case built a mesh.
    EXPECT_EQ(256u, fullCount);
}

TEST_F(DetailRendererTest, CollectingDropsPatchesLeftOutOfReachInTheSameFrame)
{
    TerrainData& data = Meadow();
    for (bool collect : {true, false})
    {
        OwnedDetails renderer = std::make_unique<DetailRenderer>(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, -1);
        Camera& camera = CameraAt({40, 5, 40});
        renderer->Render(camera, 20.0f, 0, 1.0f, collect);
        // A reference to the renderer's own map, so the checks after the second render see its new
        // contents.
        const auto& patches = renderer->GetPatches(DetailRenderer::kWavingMode);
        // Centre patch floor(1.75) = 1, reach ceil(0.625) + 1 = 2: patches 0 to 3 each way.
        // Without collecting, every patch of the terrain is built on the first render.
        EXPECT_EQ(collect ? 16u : 256u, patches.size()) << collect;
        ASSERT_EQ(1u, patches.count(1 + 1 * 16)) << collect;
        // Used only for comparison in the run without collecting. With collecting, the patch is
        // dropped by the second render and this pointer must not be followed.
        const Mesh* kept = patches.at(1 + 1 * 16).mesh;
        MoveTo(camera, {400, 5, 400});
        // The centre is now patch 13 and the reach still 2, so patches 11 to 15 are in range and
        // (1, 1) is well outside.
        renderer->Render(camera, 20.0f, 0, 1.0f, collect);
        EXPECT_EQ(collect ? 0u : 1u, patches.count(1 + 1 * 16)) << collect;
        if (!collect)
        {
            EXPECT_EQ(kept, patches.at(1 + 1 * 16).mesh) << "the same mesh, not rebuilt";
            EXPECT_FALSE(patches.at(1 + 1 * 16).visible);
        }
    }
}

TEST_F(DetailRendererTest, ShadersGetTheWavingAndCameraPropertiesAndModeOneNoWaving)
{
    TerrainData& data = MakeTerrainData(33, {64, 10, 64});
    DetailDatabase& details = data.GetDetailDatabase();
    // 16 / 8 makes 2 x 2 patches, all within the distance of 100 used below.
    details.SetDetailResolution(16, 8);
    details.SetWavingGrassAmount(0.25f);
    details.SetWavingGrassSpeed(2.0f);
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    DetailPrototype waving, still;
    // Both prototypes use one texture and the same counts, so the two modes differ in nothing but
    // the render mode.
    waving.prototypeTexture = still.prototypeTexture = PPtr<Texture2D>(texture);
    waving.renderMode = DetailRenderer::kWavingMode;
    still.renderMode = DetailRenderer::kVertexLitMode;
    details.SetDetailPrototypes({waving, still});
    std::vector<int> ones(16 * 16, 1);
    details.SetLayers(0, 0, 16, 16, 0, ones.data());
    details.SetLayers(0, 0, 16, 16, 1, ones.data());

    OwnedDetails renderer = std::make_unique<DetailRenderer>(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, 3);
    // Placed in front of the terrain's near edge and looking along +z, with a negative z that can
    // be recognised in the camera position property.
    Camera& camera = CameraAt({32, 5, -10});
    renderer->Render(camera, 100.0f, 5, 1.0f, true);
    // Render only queues nodes on the camera, so the properties can be read here without drawing.
    IntermediateRendererList& queued = camera.GetIntermediateRenderers();
    int waved = 0, stillCount = 0;
    for (int i = 0; i < queued.GetCount(); ++i)
    {
        const BaseRenderer* node = queued.GetNodes()[i].renderer;
        ASSERT_NE(nullptr, node->GetCustomProperties());
        const MaterialPropertyBlock& block = *node->GetCustomProperties();
        const float* wave = block.GetVector(FastPropertyName("_WaveAndDistance"));
        const float* position = block.GetVector(FastPropertyName("_CameraPosition"));
        ASSERT_NE(nullptr, wave);
        ASSERT_NE(nullptr, position);
        EXPECT_EQ(5, queued.GetNodes()[i].layer);
        EXPECT_EQ(3, node->GetLightmapIndex());
        EXPECT_FLOAT_EQ(0.8f, wave[1]);
        // The fourth component is the square of the distance, 100 * 100, and the fourth of the
        // camera position is its reciprocal.
        EXPECT_FLOAT_EQ(10000.0f, wave[3]);
        EXPECT_FLOAT_EQ(-10.0f, position[2]);
        EXPECT_FLOAT_EQ(1.0f / 10000.0f, position[3]);
        ASSERT_NE(nullptr, block.GetFloat(FastPropertyName("_maxDistanceSqr")));
        EXPECT_FLOAT_EQ(10000.0f, *block.GetFloat(FastPropertyName("_maxDistanceSqr")));
        // The camera's right: level, along +x for a camera looking along +z.
        const float* right = block.GetVector(FastPropertyName("_CameraRight"));
        ASSERT_NE(nullptr, right);
        // The camera is only pitched, a turn about its own x axis, so its right stays exactly
        // along +x.
        EXPECT_NEAR(1.0f, right[0], 1e-5f);
        EXPECT_NEAR(0.0f, right[1], 1e-5f);
        const Material* material = node->GetMaterial(0).Resolve();
        ASSERT_NE(nullptr, material);
        // Nodes carry no mode of their own that is read here; the material they share with the
        // renderer tells which mode they belong to.
        if (material == renderer->GetMaterial(DetailRenderer::kVertexLitMode))
        {
            EXPECT_EQ(0.0f, wave[2]) << "mode 1 does not wave";
            ++stillCount;
        }
        else
        {
            EXPECT_FLOAT_EQ(1.5f, wave[2]);
            ++waved;
        }
    }
    // Without this an empty queue would pass, as the loop would check nothing and both counts
    // would be 0.
    EXPECT_GT(waved, 0);
    // Both layers fill the same patches, so a patch queued for one mode is queued for the other
    // too.
    EXPECT_EQ(waved, stillCount);
}

TEST_F(DetailRendererTest, MapNodesComeFromTheSharedPoolAndGoBackWithTheRenderer)
{
    TerrainData& data = Meadow();
    // The pool is shared by all renderers, so the test compares with the count at the start rather
    // than with zero.
    const int before = CountDetailPatchNodes();
    {
        DetailRenderer first(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, -1);
        DetailRenderer second(PPtr<TerrainData>(&data), Vector3f{0, 0, 0}, -1);
        Camera& camera = CameraAt({256, 5, 256});
        // Reach 4 gives 9 x 9 patches in the waving mode; the second renderer's reach of 2 gives 5
        // x 5. The different sizes show that the count is the sum over both.
        first.Render(camera, 80.0f, 0, 1.0f, true);
        second.Render(camera, 10.0f, 0, 1.0f, true);
        size_t nodes = 0;
        for (int mode = 0; mode < DetailRenderer::kModeCount; ++mode)
            nodes += first.GetPatches(mode).size() + second.GetPatches(mode).size();
        EXPECT_EQ(before + int(nodes), CountDetailPatchNodes());
        // Every material came with its cut-off.
        for (int mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        {
            ASSERT_NE(nullptr, first.GetMaterial(mode));
            EXPECT_EQ(13, first.GetMaterial(mode)->GetHideFlags());
        }
    }
    // Both renderers have been destroyed at the end of the block above, and their map nodes must
    // have gone back with them.
    EXPECT_EQ(before, CountDetailPatchNodes());
}
