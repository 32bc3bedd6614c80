/*
 * Builds the demo's hill terrain from its content file and checks the result value by value, then
 * builds from altered copies of that file and checks how each is refused. Both tests go through
 * MakeDemoTerrainData with the fixture's m_Assets, the first reading the demo's own content folder
 * and the second the fixture's temporary one. The fixture's ground texture has to exist before a
 * build, because the texture lookup hands it out while the terrain's layers are being made. A
 * build reports through three outputs: the terrain data, the list of objects stored after it, and
 * an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DemoData/DemoTerrain.h"
#include "DemoData/Tests/ChangedContentCopy.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TempFolder.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Physics/PhysicsModule.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/TerrainData.h"
#include "Images/TextureFormat.h"
#include "TestSupport/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

namespace
{
// GoogleTest makes a new fixture for each test, so the runtime, the folder and the ground texture
// are never shared between the two tests.
class DemoTerrainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                           &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_Mesh, &RegisterClass_MeshFilter,
                           &RegisterClass_MeshRenderer, &RegisterClass_Shader, &RegisterClass_Material, &RegisterTextureClasses,
                           &RegisterPhysicsClasses, &RegisterTerrainClasses});
        m_Folder = MakeTemporaryFolder("demoterrain");
        // Instance ID 0 has the factory assign and register a new ID, which the first test later
        // compares with the splat layer's.
        m_Ground = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Ground->Reset();
        m_Ground->SetName("GroundChecker");
        m_Ground->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        // Stands in for the folder's textures with a single known name. Any other name gives null,
        // which is what the misspelt 'GroundCheckr' row below relies on. The lambda captures this,
        // so it reads m_Ground at the time of the call.
        m_Assets.texture = [this](const std::string& name) { return name == "GroundChecker" ? m_Ground : nullptr; };
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_Folder);
        StopSceneRuntimeWithGameObjects();
    }

    std::string m_Folder;
    Texture2D* m_Ground = nullptr;
    DemoTerrainAssets m_Assets;
};
} // namespace

// The hill as its file gives it: a 65-sample side over 64 x 8 x 64, highest at the centre, one
// layer of the ground texture repeating every 8 units, a grass prototype over 4 x 4 patches of 16,
// and 24 + 12 trees of the one tree prefab; the grass texture and the tree's mesh, material, prefab
// and components stored after the data, in that order.
TEST_F(DemoTerrainTest, TheHillIsMadeAsItsFileGivesIt)
{
    TerrainData* data = nullptr;
    std::vector<Object*> stored;
    std::string error;
    // The tree's material is made without the tree shader here, which the tree database names.
    LogCapture capture;
    ASSERT_TRUE(MakeDemoTerrainData(kDemoContentFolder, "Hill", m_Assets, data, stored, &error)) << error;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetName(), std::string("Hill"));
    const Heightmap& heightmap = data->GetHeightmap();
    // 65 samples span 64 intervals, so over 64 units the samples lie one unit apart and the centre
    // sample is (65 - 1) / 2 = 32.
    EXPECT_EQ(heightmap.GetWidth(), 65);
    EXPECT_FLOAT_EQ(heightmap.GetSize().x, 64.0f);
    EXPECT_FLOAT_EQ(heightmap.GetSize().y, 8.0f);
    // The centre reaches the full vertical size of 8, while the middle of an edge, sample (0, 32),
    // lies at 0.
    EXPECT_FLOAT_EQ(heightmap.GetHeight(32, 32), 8.0f);
    EXPECT_FLOAT_EQ(heightmap.GetHeight(0, 32), 0.0f);
    SplatDatabase& splats = data->GetSplatDatabase();
    EXPECT_EQ(splats.GetAlphamapResolution(), 16);
    EXPECT_EQ(splats.GetBaseMapResolution(), 16);
    ASSERT_EQ(splats.GetSplatPrototypes().size(), 1u);
    // The prototype refers to its texture by instance ID, so equal IDs show it is the very object
    // the lookup returned, not another of the same name.
    EXPECT_EQ(splats.GetSplatPrototypes()[0].texture.GetInstanceID(), m_Ground->GetInstanceID());
    EXPECT_FLOAT_EQ(splats.GetSplatPrototypes()[0].tileSize.x, 8.0f);
    DetailDatabase& details = data->GetDetailDatabase();
    // 4 patches of 16 samples make 64 detail samples along a side.
    EXPECT_EQ(details.GetPatchCount(), 4);
    EXPECT_EQ(details.GetPatchSamples(), 16);
    ASSERT_EQ(details.GetDetailPrototypes().size(), 1u);
    EXPECT_FLOAT_EQ(details.GetDetailPrototypes()[0].noiseSpread, 0.3f);
    EXPECT_EQ(details.GetDetailPrototypes()[0].renderMode, 0);
    EXPECT_EQ(data->GetTreeDatabase().GetInstances().size(), 36u);
    ASSERT_EQ(data->GetTreeDatabase().GetTreePrototypes().size(), 1u);
    EXPECT_FLOAT_EQ(data->GetTreeDatabase().GetTreePrototypes()[0].bendFactor, 0.5f);
    std::vector<std::string> names;
    for (Object* object : stored)
        names.push_back(Object::GetClassName(object) + std::string(" ") + object->GetName());
    // The whole list is compared, so an extra, missing or reordered object fails. Neither the
    // terrain data nor the ground texture, which the caller supplied, belongs in it.
    EXPECT_EQ(names, (std::vector<std::string>{"Texture2D Grass Blades", "Mesh Hill Tree", "Material Hill Tree", "GameObject Hill Tree",
                                               "Transform Hill Tree", "MeshFilter Hill Tree", "MeshRenderer Hill Tree"}));
}

// A value the terrain's setters would change or refuse, or one of the wrong form, stops the build
// at its place in the file.
TEST_F(DemoTerrainTest, AFaultInTheTerrainFileStopsItAtItsPlace)
{
    // Each row replaces one piece of the file's text and gives the message expected after the
    // place. Where a bare number would be ambiguous, the text runs on into the next line's
    // indentation and key: "16\n        m_BaseMap" is the value just before m_BaseMap..., the
    // alphamap resolution. Reordering or reindenting those keys in the file therefore means
    // changing these rows too. The last two rows swap the names of the grass texture and the tree
    // prefab, showing that a name known for one kind of plant is not accepted for the other.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } faults[] = {
        {"65\n", "64\n", "terrain data Hill's m_Heightmap's m_Width 64 is not a side the heightmap keeps (33, 65, 129 ... 4097 samples)"},
        {"[64, 8, 64]", "[64, -8, 64]", "terrain data Hill's m_Heightmap's size is negative"},
        {"RoundHill", "RoundHil", "terrain data Hill's m_Heightmap's m_Heights: the builder has no procedure 'RoundHil'"},
        {"16\n        m_BaseMap", "4096\n        m_BaseMap", "terrain data Hill's m_SplatDatabase's m_AlphamapResolution is 4096, outside 16 to 2048"},
        {"GroundChecker", "GroundCheckr", "terrain data Hill's m_SplatDatabase's m_Splats[0]'s texture: no texture 'GroundCheckr' among the folder's"},
        {"16\n        m_DetailPrototypes", "4\n        m_DetailPrototypes", "terrain data Hill's m_DetailDatabase's m_PatchSamples is 4, outside 8 to 1000"},
        {"0\n            minWidth", "3\n            minWidth", "terrain data Hill's m_DetailDatabase's m_DetailPrototypes[0]'s renderMode is 3, outside 0 to 2"},
        {"noiseSpread", "noiseSpred", "terrain data Hill's m_DetailDatabase's m_DetailPrototypes[0] has no key 'noiseSpred'"},
        {"1\n            minHeight", "wide\n            minHeight", "terrain data Hill's m_DetailDatabase's m_DetailPrototypes[0]'s maxWidth expects a number, not 'wide'"},
        {"Grass Blades", "Hill Tree", "terrain data Hill's m_DetailDatabase's m_DetailPrototypes[0]'s prototypeTexture: no grass texture 'Hill Tree' among the builder's plants"},
        {"Hill Tree}", "Grass Blades}", "terrain data Hill's m_DetailDatabase's m_TreePrototypes[0]'s prefab: no tree prefab 'Grass Blades' among the builder's plants"},
    };
    LogCapture capture;
    for (const auto& fault : faults)
    {
        // Returns the place of the change, which the error must begin with.
        const std::string place = WriteChangedContentCopy(m_Folder, kTerrainContentFile, fault.from, fault.to);
        // Declared inside the loop so that no row starts with the pointer, objects or message of
        // the row before.
        TerrainData* data = nullptr;
        std::vector<Object*> stored;
        std::string error;
        EXPECT_FALSE(MakeDemoTerrainData(m_Folder, "Hill", m_Assets, data, stored, &error)) << fault.to;
        // Exact equality checks the reported place as well as the wording, so an error of the
        // right kind raised at another spot still fails.
        EXPECT_EQ(error, place + ": " + fault.message);
    }
}
