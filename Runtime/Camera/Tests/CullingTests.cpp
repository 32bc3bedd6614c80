// Culling over the renderer scene: frustum and culling mask, layer distances, LOD masks,
// visibility notices, handles, intermediate renderers, re-entrant culls, and the lights a cull
// finds for the view and for each renderer.
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/TransferTestSupport.h"

#include "Camera/CullResults.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/LODGroup.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"
#include "Camera/OcclusionPortal.h"
#include "Camera/RendererScene.h"
#include "Camera/SceneSettings.h"

#include "Foundation/Math/MathConstants.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Renderers/Renderer.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Scene/DestroyObject.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Transfer/TypeTreeBuilder.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

// A renderer with fixed local bounds that records, in one shared log, the visibility and
// will-render messages its game object hears.
class CullTestRenderer : public Renderer
{
    ORBEL_CLASS(CullTestRenderer, Renderer, 224)
    CullTestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererMesh) {}
    void Render(int, const VertexChannelBinding&) override {}
    void ComputeLocalBounds() override { m_TransformInfo.localAABB = {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}; }
    static void InitializeClass();
};
ORBEL_DECLARE_CLASS_ENTRY(CullTestRenderer);

namespace
{
std::vector<std::string> gHeard;
// Run from OnWillRenderObject and OnPreCull, when set.
void (*gOnWillRender)(CullTestRenderer& renderer) = nullptr;
void (*gOnPreCull)(CullTestRenderer& component) = nullptr;

template<const MessageIdentifier* Message>
void Record(Object* receiver, int, MessageData&)
{
    CullTestRenderer* renderer = static_cast<CullTestRenderer*>(receiver);
    gHeard.push_back(std::string(renderer->GetGameObject().GetName()) + " " + Message->name);
    if (Message == &kOnWillRenderObject && gOnWillRender != nullptr)
        gOnWillRender(*renderer);
    if (Message == &kOnPreCull && gOnPreCull != nullptr)
        gOnPreCull(*renderer);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(CullTestRenderer, &CullTestRenderer::InitializeClass, nullptr, nullptr)

void CullTestRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnBecameVisible, &Record<&kOnBecameVisible>, 0);
    RegisterMessageHandler(kClassID, kOnBecameInvisible, &Record<&kOnBecameInvisible>, 0);
    RegisterMessageHandler(kClassID, kOnWillRenderObject, &Record<&kOnWillRenderObject>, 0);
    RegisterMessageHandler(kClassID, kOnPreCull, &Record<&kOnPreCull>, 0);
}

namespace
{
typedef std::vector<std::string> NameList;

class CullingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        gHeard.clear();
        gOnWillRender = nullptr;
        gOnPreCull = nullptr;
        CameraTest::SetUp();
    }
    void TearDown() override
    {
        SetManagerInContext(kSceneSettingsIndex, nullptr);
        CameraTest::TearDown();
    }
    void RegisterMoreClasses() override
    {
        RegisterClass_Renderer();
        RegisterClass_CullTestRenderer();
        RegisterClass_QualitySettings();
    }

    CullTestRenderer& MakeRenderer(const char* name, const Vector3f& position, int layer = 0)
    {
        static const char* const kComponents[] = {"Transform", "CullTestRenderer", nullptr};
        GameObject& gameObject = CreateGameObject(name, kComponents);
        gameObject.SetLayer(unsigned(layer));
        gameObject.GetComponent<Transform>()->SetPosition(position);
        return *gameObject.GetComponent<CullTestRenderer>();
    }
    // A camera at the origin looking down world -z (turned half round).
    Camera& MakeViewer(const char* name)
    {
        Camera& camera = MakeCamera(name);
        camera.GetComponent<Transform>()->SetRotation({0, 1, 0, 0});
        return camera;
    }
    static NameList Cull(Camera& camera)
    {
        Renderer::FlushPendingRenderers();
        // As the camera loop does before each camera.
        Scene().RebuildOcclusionIfDirty();
        CullResults results;
        CullCamera(camera, results);
        NameList names;
        for (const VisibleNode& node : results.nodes)
            names.push_back(static_cast<Renderer*>(node.renderer)->GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    static RendererScene& Scene() { return GetRendererScene(); }

    // Baked data for a corridor along -z: three cells of 20 (z -60..-40, -40..-20, -20..0), 100
    // wide, with a slab across it at z -31..-29 that is an occluder or a gate. Objects get the
    // unit boxes around the positions, with the user numbers in order.
    static OcclusionDataWriter Corridor(const std::vector<Vector3f>& objects, bool slabIsGate, int gateUserNumber = 0)
    {
        OcclusionDataWriter writer({-50, -50, -60}, {100, 100, 20}, 1, 1, 3);
        for (size_t i = 0; i < objects.size(); ++i)
            writer.AddObject(int(i), objects[i] - Vector3f{0.5f, 0.5f, 0.5f}, objects[i] + Vector3f{0.5f, 0.5f, 0.5f});
        if (slabIsGate)
            writer.AddGate(gateUserNumber, {-1000, -1000, -31}, {1000, 1000, -29});
        else
            writer.AddOccluder({-1000, -1000, -31}, {1000, 1000, -29});
        writer.Bake();
        return writer;
    }
    // Scene settings made the scene's, with the block and the renderers of its objects.
    static SceneSettings& MakeSceneSettings(const std::vector<uint8_t>& block, const std::vector<Renderer*>& renderers)
    {
        SceneSettings* settings = CreateObjectFromCode<SceneSettings>();
        settings->SetPVSData(block.data(), block.size());
        std::vector<PPtr<Renderer>> pointers;
        for (Renderer* renderer : renderers)
            pointers.push_back(PPtr<Renderer>(renderer));
        settings->SetPVSObjectsArray(pointers);
        SetManagerInContext(kSceneSettingsIndex, settings);
        return *settings;
    }
    static void Rebuild()
    {
        Renderer::FlushPendingRenderers();
        Scene().MarkOcclusionStale();
        Scene().RebuildOcclusionIfDirty();
    }

    // Writes every live game object with its components (and the scene settings, when given)
    // into a level file, deletes them all and reads the file back as a level is read, the loaded
    // scene settings becoming the scene's. Answers the loaded game objects by name.
    static std::map<std::string, GameObject*> WriteAndLoadLevel(SceneSettings* settings = nullptr)
    {
        std::vector<int> ids;
        Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
        std::vector<GameObject*> gameObjects;
        for (int id : ids)
            gameObjects.push_back(static_cast<GameObject*>(FindObjectByInstanceID(id)));
        std::vector<Object*> objects;
        if (settings != nullptr)
            objects.push_back(settings);
        const std::string path = MakeTemporaryFolder("orbel-culling-") + "/level1";
        const std::vector<Object*> loaded = ::WriteAndLoadLevel(path, gameObjects, objects, [] {
            SetManagerInContext(kSceneSettingsIndex, nullptr);
            DeleteLiveObjects();
            Renderer::FlushPendingRenderers();
        });

        std::map<std::string, GameObject*> byName;
        for (Object* object : loaded)
        {
            if (object->GetClassID() == GameObject::kClassID)
                byName[object->GetName()] = static_cast<GameObject*>(object);
            if (object->GetClassID() == SceneSettings::kClassID)
                SetManagerInContext(kSceneSettingsIndex, object);
        }
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        return byName;
    }
};
} // namespace

TEST_F(CullingTest, FrustumCullingMaskAndLayerDistances)
{
    Camera& camera = MakeViewer("Eye");
    MakeRenderer("Ahead", {0, 0, -10});
    MakeRenderer("Behind", {0, 0, 10});
    MakeRenderer("Beside", {100, 0, -10});
    MakeRenderer("Far", {0, 0, -2000});
    MakeRenderer("Layer5", {0, 0, -20}, 5);
    MakeRenderer("Near8", {0, 0, -40}, 8);
    MakeRenderer("Far8", {0, 0, -60}, 8);
    EXPECT_EQ((NameList{"Ahead", "Far8", "Layer5", "Near8"}), Cull(camera));

    camera.SetCullingMask(~(1u << 5));
    EXPECT_EQ((NameList{"Ahead", "Far8", "Near8"}), Cull(camera));

    // Layer 8 ends at 50 along the view axis; 0 means the far plane.
    float distances[32] = {};
    distances[8] = 50.0f;
    camera.SetLayerCullDistances(distances);
    EXPECT_EQ((NameList{"Ahead", "Near8"}), Cull(camera));

    // Spherical: the centre's distance counts, so a renderer off to the side at 45 along the
    // axis but 30 across is beyond 50.
    MakeRenderer("Aside8", {-25, 0, -45}, 8);
    EXPECT_EQ((NameList{"Ahead", "Aside8", "Near8"}), Cull(camera));
    camera.SetLayerCullSpherical(true);
    EXPECT_EQ((NameList{"Ahead", "Near8"}), Cull(camera));

    // An invalid camera culls nothing, without an error.
    camera.SetNear(5000.0f);
    EXPECT_EQ(NameList{}, Cull(camera));
    EXPECT_EQ(NameList{}, LoggedErrors());
}

TEST_F(CullingTest, VisibilityNoticesOncePerFrameAcrossCameras)
{
    Camera& a = MakeViewer("A");
    Camera& b = MakeViewer("B");
    CullTestRenderer& seen = MakeRenderer("Seen", {0, 0, -10});
    Cull(a);
    Cull(b);
    EXPECT_EQ((NameList{"Seen OnBecameVisible"}), gHeard);
    Scene().NotifyBecameInvisible();
    // Next frame it is still seen: nothing new.
    Cull(a);
    Scene().NotifyBecameInvisible();
    EXPECT_EQ((NameList{"Seen OnBecameVisible"}), gHeard);
    // Then moved out of both views: one notice at the end of the first frame neither sees it.
    seen.GetComponent<Transform>()->SetPosition({0, 0, 50});
    Cull(a);
    Cull(b);
    EXPECT_EQ(1u, gHeard.size());
    Scene().NotifyBecameInvisible();
    EXPECT_EQ((NameList{"Seen OnBecameVisible", "Seen OnBecameInvisible"}), gHeard);
    Scene().NotifyBecameInvisible();
    EXPECT_EQ(2u, gHeard.size());
}

TEST_F(CullingTest, RemovalSwapsTheLastNodeIntoTheFreedSlot)
{
    std::vector<CullTestRenderer*> renderers;
    for (const char* name : {"R0", "R1", "R2", "R3", "R4"})
        renderers.push_back(&MakeRenderer(name, {0, 0, -10}));
    Renderer::FlushPendingRenderers();
    ASSERT_EQ(5, Scene().GetNodeCount());
    ASSERT_EQ(4, renderers[4]->GetSceneHandle());
    renderers[3]->SetEnabled(false);
    EXPECT_EQ(-1, renderers[3]->GetSceneHandle());
    EXPECT_EQ(4, Scene().GetNodeCount());
    EXPECT_EQ(3, renderers[4]->GetSceneHandle());
    EXPECT_EQ(static_cast<BaseRenderer*>(renderers[4]), Scene().GetNode(3).renderer);

    for (int handle : {-1, 4})
    {
        LogCapture::s_Entries.clear();
        Scene().RemoveRenderer(handle);
        EXPECT_EQ((NameList{"Invalid SceneHandle"}), LoggedErrors());
    }
    EXPECT_EQ(4, Scene().GetNodeCount());
}

TEST_F(CullingTest, ScriptsDuringCullingDeferSceneChangesAndCannotCullTheSameCamera)
{
    Camera& camera = MakeViewer("Eye");
    CullTestRenderer& watcher = MakeRenderer("Watcher", {0, 0, -10});
    MakeRenderer("Other", {1, 0, -10});
    Renderer::FlushPendingRenderers();
    Scene().SetNodeWillRenderObject(watcher.GetSceneHandle(), true);

    static Camera* s_Camera = nullptr;
    static int s_AddResult = 0;
    s_Camera = &camera;
    gOnWillRender = [](CullTestRenderer& renderer) {
        // Re-entrant cull: refused with the error, the outer cull goes on.
        CullResults inner;
        CullCamera(*s_Camera, inner);
        EXPECT_FALSE(inner.isCulled);
        s_AddResult = GetRendererScene().AddRenderer(renderer, 0, AABB::zero);
        renderer.SetEnabled(false);
    };
    CullResults results;
    CullCamera(camera, results);
    EXPECT_TRUE(results.isCulled);
    EXPECT_EQ(2u, results.nodes.size());
    EXPECT_EQ(-1, s_AddResult);
    EXPECT_EQ((NameList{"Recursive culling with the same camera is not possible."}), LoggedErrors());
    // The removal waits: the node is disabled, so a later cull skips it, and goes when applied.
    EXPECT_EQ(2, Scene().GetNodeCount());
    gOnWillRender = nullptr;
    EXPECT_EQ((NameList{"Other"}), Cull(camera));
    Scene().ApplyPendingRemovals();
    EXPECT_EQ(1, Scene().GetNodeCount());
}

TEST_F(CullingTest, OnPreCullRenderingTheSameCameraIsRefused)
{
    // The camera's own OnPreCull runs before culling proper; a cull started from there is
    // refused as well instead of recursing, and the outer cull goes on.
    Camera& camera = MakeViewer("Eye");
    AddComponentByClassID(camera.GetGameObject(), CullTestRenderer::kClassID, nullptr);
    MakeRenderer("Ahead", {0, 0, -10});
    static Camera* s_Camera = nullptr;
    static int s_Calls = 0;
    s_Camera = &camera;
    s_Calls = 0;
    gOnPreCull = [](CullTestRenderer&) {
        ++s_Calls;
        CullResults inner;
        CullCamera(*s_Camera, inner);
        EXPECT_FALSE(inner.isCulled);
    };
    NameList seen = Cull(camera);
    EXPECT_EQ(1, s_Calls);
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), "Ahead"));
    EXPECT_EQ((NameList{"Recursive culling with the same camera is not possible."}), LoggedErrors());
}

TEST_F(CullingTest, IntermediateMeshesAreSeenByTheirCameraOrByAll)
{
    Camera& a = MakeViewer("A");
    Camera& b = MakeViewer("B");
    Matrix4x4f ahead;
    ahead.SetIdentity();
    ahead.Get(2, 3) = -10.0f;
    DrawMeshIntermediate(ahead, nullptr, PPtr<Material>(), 3, true, true, 0, &a);
    MeshIntermediateRenderer* global = DrawMeshIntermediate(ahead, nullptr, PPtr<Material>(), 40, true, true, 0, nullptr);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(0, global->GetLayer());
    CullResults resultsA, resultsB;
    CullCamera(a, resultsA);
    CullCamera(b, resultsB);
    EXPECT_EQ(2u, resultsA.nodes.size());
    EXPECT_EQ(1u, resultsB.nodes.size());
    EXPECT_EQ(static_cast<BaseRenderer*>(global), resultsB.nodes[0].renderer);
    // The frame's end takes the global one; the camera's list goes with its render.
    Scene().ClearIntermediateRenderers();
    a.GetIntermediateRenderers().Clear(0);
    CullResults after;
    CullCamera(a, after);
    EXPECT_TRUE(after.nodes.empty());
}

// A queued draw keeps the block it was given at the call: its own copy, hashed for batching, which
// later changes to the caller's block do not reach; the copy goes with the renderer.
TEST_F(CullingTest, IntermediateRenderersDrawWithTheirOwnCopyOfAPropertyBlock)
{
    Camera& camera = MakeViewer("Eye");
    Matrix4x4f ahead;
    ahead.SetIdentity();
    ahead.Get(2, 3) = -10.0f;
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(ahead, nullptr, PPtr<Material>(), 0, true, true, 0, &camera);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(nullptr, renderer->GetCustomProperties());
    EXPECT_EQ(0u, renderer->GetCustomPropertiesHash());

    MaterialPropertyBlock block;
    block.AddFloat(FastPropertyName("_Tint"), 0.25f);
    renderer->SetPropertyBlock(block);
    const MaterialPropertyBlock* copy = renderer->GetCustomProperties();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &block);
    const uint32_t hash = renderer->GetCustomPropertiesHash();
    EXPECT_NE(0u, hash);

    block.Clear();
    block.AddFloat(FastPropertyName("_Tint"), 0.75f);
    ASSERT_EQ(1u, copy->GetValues().size());
    EXPECT_EQ(0.25f, copy->GetValues()[0]);
    EXPECT_EQ(hash, renderer->GetCustomPropertiesHash());

    // A second block replaces the first copy.
    renderer->SetPropertyBlock(block);
    EXPECT_EQ(0.75f, renderer->GetCustomProperties()->GetValues()[0]);
    EXPECT_NE(hash, renderer->GetCustomPropertiesHash());
    camera.GetIntermediateRenderers().Clear(0);
}

TEST_F(CullingTest, LODSelectionByDistanceBiasAndForcedLevels)
{
    Camera& camera = MakeViewer("Eye");
    static const char* const kGroup[] = {"Transform", "LODGroup", nullptr};
    GameObject& groupObject = CreateGameObject("Group", kGroup);
    groupObject.GetComponent<Transform>()->SetPosition({0, 0, -1});
    LODGroup& group = *groupObject.GetComponent<LODGroup>();
    CullTestRenderer& fine = MakeRenderer("Fine", {0, 0, -1});
    CullTestRenderer& coarse = MakeRenderer("Coarse", {0, 0, -1});
    CullTestRenderer& both = MakeRenderer("Both", {0, 0, -1});
    Renderer::FlushPendingRenderers();
    std::vector<LOD> lods(3);
    const float heights[3] = {0.6f, 0.3f, 0.1f};
    for (int i = 0; i < 3; ++i)
        lods[size_t(i)].screenRelativeHeight = heights[i];
    lods[0].renderers = {{PPtr<Renderer>(&fine)}, {PPtr<Renderer>(&both)}};
    lods[1].renderers = {{PPtr<Renderer>(&coarse)}};
    lods[2].renderers = {{PPtr<Renderer>(&both)}};
    group.SetLODs(lods);
    group.SetSize(1.0f);
    EXPECT_EQ(0b101u, Scene().GetNode(both.GetSceneHandle()).lodMask);

    // At distance 1 from a 60-degree camera the relative height is 1 / (2 tan 30) = 0.866: LOD 0.
    EXPECT_EQ((NameList{"Both", "Fine"}), Cull(camera));
    // At 2.5: 0.346, LOD 1. At 10: 0.087, nothing.
    groupObject.GetComponent<Transform>()->SetPosition({0, 0, -2.5f});
    EXPECT_EQ((NameList{"Coarse"}), Cull(camera));
    groupObject.GetComponent<Transform>()->SetPosition({0, 0, -10});
    EXPECT_EQ(NameList{}, Cull(camera));
    // A bias of 2 doubles the relative height: 0.173, LOD 2.
    GetLODGroupManagerInstance().SetLODBias(2.0f);
    EXPECT_EQ((NameList{"Both"}), Cull(camera));
    GetLODGroupManagerInstance().SetLODBias(1.0f);

    // A forced level holds at any distance; -1 resumes; a level past the last only warns.
    group.ForceLOD(1);
    EXPECT_EQ((NameList{"Coarse"}), Cull(camera));
    group.ForceLOD(3);
    EXPECT_NE(std::string::npos, m_Log->AllText().find("SetLODs: Attempting to force a LOD outside the number available LODs"));
    EXPECT_EQ((NameList{"Coarse"}), Cull(camera));
    group.ForceLOD(-1);
    EXPECT_EQ(NameList{}, Cull(camera));

    // Close up with the maximum level 1, LOD 0 is never chosen.
    groupObject.GetComponent<Transform>()->SetPosition({0, 0, -1});
    GetLODGroupManagerInstance().SetMaximumLODLevel(1);
    EXPECT_EQ((NameList{"Coarse"}), Cull(camera));
    GetLODGroupManagerInstance().SetMaximumLODLevel(0);

    // A transition height of 0.1 on the level of height 0.6 gives a fade band of
    // 1 / 0.5 - 1 / 0.6 = 1/3 before the switch distance 1 / 0.6: at 1.5 (half-way into the
    // band, camera distance 1.5 / (2 tan 30)) both levels are drawn with fade 0.5.
    group.SetScreenRelativeTransitionHeight(0.1f);
    group.SetSize(1.0f);
    groupObject.GetComponent<Transform>()->SetPosition({0, 0, -1.5f / (2.0f * std::tan(kPI / 6.0f))});
    LODParameters lodCamera = {{0, 0, 0}, 60.0f, 5.0f, false};
    std::vector<uint8_t> masks(size_t(GetLODGroupManagerInstance().GetLODGroupCount()));
    std::vector<float> fades(masks.size());
    GetLODGroupManagerInstance().ComputeLODs(lodCamera, masks.data(), fades.data());
    EXPECT_EQ(0b11, masks[size_t(group.GetLODGroupIndex())]);
    EXPECT_NEAR(0.5f, fades[size_t(group.GetLODGroupIndex())], 1e-3f);
    group.SetScreenRelativeTransitionHeight(0.0f);
    group.SetSize(1.0f);

    // A disabled group hides its renderers; a deactivated one shows them all untested.
    group.SetEnabled(false);
    EXPECT_EQ(NameList{}, Cull(camera));
    groupObject.SetActive(false);
    EXPECT_EQ((NameList{"Both", "Coarse", "Fine"}), Cull(camera));
}

TEST_F(CullingTest, LODGroupRecordsStayDenseAndFilesAreChecked)
{
    static const char* const kGroup[] = {"Transform", "LODGroup", nullptr};
    LODGroup& first = *CreateGameObject("First", kGroup).GetComponent<LODGroup>();
    LODGroup& second = *CreateGameObject("Second", kGroup).GetComponent<LODGroup>();
    LODGroup& third = *CreateGameObject("Third", kGroup).GetComponent<LODGroup>();
    CullTestRenderer& renderer = MakeRenderer("Shared", {0, 0, 0});
    Renderer::FlushPendingRenderers();
    std::vector<LOD> lods(1);
    lods[0].screenRelativeHeight = 0.5f;
    lods[0].renderers = {{PPtr<Renderer>(&renderer)}};
    third.SetLODs(lods);
    EXPECT_EQ(3, third.GetLODGroupIndex());
    // The middle group goes: the last record moves into its slot and its renderer follows.
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(2, third.GetLODGroupIndex());
    EXPECT_EQ(3, GetLODGroupManagerInstance().GetLODGroupCount());
    EXPECT_EQ(2, Scene().GetNode(renderer.GetSceneHandle()).lodIndexIntoLODGroup);
    // A renderer claimed by a second group keeps its first, with the warning.
    first.SetLODs(lods);
    EXPECT_NE(std::string::npos,
              m_Log->AllText().find("Renderer 'Shared' is registered with more than one LODGroup ('First' and 'Third')."));
    EXPECT_EQ(&third, renderer.GetLODGroup());

    // Nine levels (as a file can hold them) register with eight distances and lose the ninth in
    // the consistency check, here after a round trip through the stored form.
    std::vector<LOD> nine(9);
    for (int i = 0; i < 9; ++i)
        nine[size_t(i)].screenRelativeHeight = 0.9f - 0.1f * float(i);
    first.SetLODs(nine);
    EXPECT_EQ(8, GetLODGroupManagerInstance().GetRecord(first.GetLODGroupIndex()).lodCount);
    LODGroup& loaded = *CreateGameObject("Loaded", kGroup).GetComponent<LODGroup>();
    GameObject* owner = loaded.GetGameObjectPtr();
    ReadTransferBytes(WriteTransferBytes(first), loaded);
    loaded.SetGameObjectInternal(owner);
    EXPECT_EQ(9, loaded.GetLODCount());
    loaded.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(8, GetLODGroupManagerInstance().GetRecord(loaded.GetLODGroupIndex()).lodCount);
    loaded.CheckConsistency();
    EXPECT_EQ(8, loaded.GetLODCount());
}

TEST_F(CullingTest, ALoadedLevelCullsByMaskLayerDistanceAndLOD)
{
    // Two cameras looking down -z: "Wide" sees every layer, "Narrow" leaves out layer 5 and
    // (set after loading: layer distances are not stored) ends layer 8 at 50. A LOD group 1 unit
    // ahead shows its fine level; its coarse level waits.
    MakeViewer("Wide");
    MakeViewer("Narrow").SetCullingMask(~(1u << 5));
    MakeRenderer("Ground", {0, 0, -10});
    MakeRenderer("Sign5", {0, 0, -20}, 5);
    MakeRenderer("Tree8", {0, 0, -60}, 8);
    MakeRenderer("Rock8", {0, 0, -40}, 8);
    CullTestRenderer& fine = MakeRenderer("Fine", {0, 0, -1});
    CullTestRenderer& coarse = MakeRenderer("Coarse", {0, 0, -1});
    static const char* const kGroup[] = {"Transform", "LODGroup", nullptr};
    GameObject& groupObject = CreateGameObject("Group", kGroup);
    groupObject.GetComponent<Transform>()->SetPosition({0, 0, -1});
    std::vector<LOD> lods(2);
    lods[0].screenRelativeHeight = 0.6f;
    lods[0].renderers = {{PPtr<Renderer>(&fine)}};
    lods[1].renderers = {{PPtr<Renderer>(&coarse)}};
    groupObject.GetComponent<LODGroup>()->SetLODs(lods);

    std::map<std::string, GameObject*> level = WriteAndLoadLevel();
    for (const char* name : {"Wide", "Narrow", "Group"})
        ASSERT_EQ(1u, level.count(name)) << name;
    Camera& loadedWide = *level.at("Wide")->GetComponent<Camera>();
    Camera& loadedNarrow = *level.at("Narrow")->GetComponent<Camera>();
    float distances[32] = {};
    distances[8] = 50.0f;
    loadedNarrow.SetLayerCullDistances(distances);
    EXPECT_EQ((NameList{"Fine", "Ground", "Rock8", "Sign5", "Tree8"}), Cull(loadedWide));
    EXPECT_EQ((NameList{"Fine", "Ground", "Rock8"}), Cull(loadedNarrow));
    // Moved back to 2.5 the group shows its coarse level; forced, its fine one again.
    level.at("Group")->GetComponent<Transform>()->SetPosition({0, 0, -2.5f});
    EXPECT_EQ((NameList{"Coarse", "Ground", "Rock8"}), Cull(loadedNarrow));
    level.at("Group")->GetComponent<LODGroup>()->ForceLOD(0);
    EXPECT_EQ((NameList{"Fine", "Ground", "Rock8"}), Cull(loadedNarrow));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(CullingTest, LoadedLODHeightsOutOfOrderOrNaNSelectWithoutFault)
{
    // Heights as a damaged file can hold them: each case names the levels seen at distance 1
    // (relative height 0.866) and 10 (0.087) from a 60-degree camera.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float heights[3];
        NameList near, far;
    } cases[] = {
        // Rising heights: the first level whose height is below the object's wins.
        {{0.1f, 0.3f, 0.6f}, {"L0"}, NameList{}},
        // NaN counts as 0: that level shows at any distance it is reached.
        {{nan, 0.3f, 0.1f}, {"L0"}, {"L0"}},
        {{0.6f, nan, 0.1f}, {"L0"}, {"L1"}},
        // Heights above 1 are clamped: such a level never shows.
        {{2.0f, 0.3f, 0.01f}, {"L1"}, {"L2"}},
    };
    for (const auto& c : cases)
    {
        MakeViewer("Eye");
        static const char* const kGroup[] = {"Transform", "LODGroup", nullptr};
        GameObject& groupObject = CreateGameObject("Group", kGroup);
        groupObject.GetComponent<Transform>()->SetPosition({0, 0, -1});
        std::vector<LOD> lods(3);
        for (int i = 0; i < 3; ++i)
        {
            lods[size_t(i)].screenRelativeHeight = c.heights[i];
            const std::string name = "L" + std::to_string(i);
            lods[size_t(i)].renderers = {{PPtr<Renderer>(&MakeRenderer(name.c_str(), {0, 0, -1}))}};
        }
        groupObject.GetComponent<LODGroup>()->SetLODs(lods);
        std::map<std::string, GameObject*> level = WriteAndLoadLevel();
        Camera& loaded = *level.at("Eye")->GetComponent<Camera>();
        const std::string where = std::to_string(c.heights[0]) + " " + std::to_string(c.heights[1]) + " " + std::to_string(c.heights[2]);
        EXPECT_EQ(c.near, Cull(loaded)) << where;
        level.at("Group")->GetComponent<Transform>()->SetPosition({0, 0, -10});
        EXPECT_EQ(c.far, Cull(loaded)) << where;
        DeleteLiveObjects();
        Renderer::FlushPendingRenderers();
    }
}

TEST_F(CullingTest, ACullFindsTheViewsLightsInTheirGroupsAndEachRenderersLights)
{
    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    SetManagerInContext(kQualitySettingsIndex, quality);
    quality->SetShadowDistance(40.0f);
    Camera& camera = MakeViewer("Eye");
    Light& dim = MakeSceneLight(kLightTypeDirectional);
    dim.SetIntensity(0.5f);
    Light& bright = MakeSceneLight(kLightTypeDirectional);
    bright.SetShadowType(1);
    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, -10});
    point.SetRange(2);
    Light& spot = MakeSceneLight(kLightTypeSpot, {0, 0, -20});   // shines back at the camera
    spot.SetRange(5);
    // Half a radius short of the left plane's reach (1.5 radii outside it): fade 0.5. The camera's
    // horizontal half angle follows from its 60-degree view on the 1024 x 768 window.
    const double halfAngle = std::atan(std::tan(30.0 * 3.14159265358979 / 180.0) * 1024.0 / 768.0);
    const float outsideX = float((-3.0 - 10.0 * std::sin(halfAngle)) / std::cos(halfAngle));
    Light& fading = MakeSceneLight(kLightTypePoint, {outsideX, 0, -10});
    fading.SetRange(2);
    MakeRenderer("In the point light", {0, 0, -10});
    MakeRenderer("In the spot cone", {0, 0, -17.5f});
    MakeRenderer("Far off", {5, 0, -30});

    Renderer::FlushPendingRenderers();
    const struct
    {
        int shadows;
        std::vector<int> shadowed;
    } cases[] = {{0, {}}, {2, {0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shadows);
        quality->m_QualitySettings[quality->GetCurrentIndex()].shadows = c.shadows;
        CullResults results;
        CullCamera(camera, results);
        const VisibleLightSet& set = results.visibleLights;
        std::vector<Light*> order;
        for (const VisibleLight& entry : set.lights)
            order.push_back(entry.light);
        EXPECT_EQ(order, (std::vector<Light*>{&bright, &dim, &spot, &point, &fading}));
        EXPECT_TRUE(set.hasMainLight);
        EXPECT_EQ(set.directionalCount, 2);
        EXPECT_EQ(set.onScreenSpotCount + set.onScreenPointCount, 2);
        EXPECT_EQ(set.offScreenPointCount, 1);
        EXPECT_NEAR(set.lights[4].fade, 0.5f, 1e-3f);

        ASSERT_EQ(results.objectLightOffsets.size(), results.nodes.size() + 1);
        std::map<std::string, std::vector<int>> lightsOf;
        for (size_t i = 0; i < results.nodes.size(); ++i)
            lightsOf[static_cast<Renderer*>(results.nodes[i].renderer)->GetGameObject().GetName()] = std::vector<int>(
                results.objectLightIndices.begin() + results.objectLightOffsets[i], results.objectLightIndices.begin() + results.objectLightOffsets[i + 1]);
        EXPECT_EQ(lightsOf["In the point light"], (std::vector<int>{0, 1, 3}));
        EXPECT_EQ(lightsOf["In the spot cone"], (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(lightsOf["Far off"], (std::vector<int>{0, 1}));

        EXPECT_EQ(results.shadowedLights, c.shadowed) << "only with shadows on, and only lights that cast them";
        EXPECT_EQ(set.lights[0].shadowEntry, c.shadowed.empty() ? -1 : 0);
        EXPECT_EQ(set.lights[1].shadowEntry, -1);

        ASSERT_TRUE(results.hasShadowCullContext);
        EXPECT_EQ(results.shadowCullContext.shadowRange, 40.0f) << "the shadow distance, within the far clip";
        EXPECT_FLOAT_EQ(results.shadowCullContext.rangeFraction, 40.0f / camera.GetFar());
        ExpectNear({0, 0, -1}, results.shadowCullContext.viewDirection);
    }
    SetManagerInContext(kQualitySettingsIndex, nullptr);
}

// The renderers that can cast into a light's shadow: in the region between the light and the
// shadow range, on a layer both see and within its distance, casting shadows and (when asked)
// not lightmapped, within a point light's range, inside a spot light's volume by both their world
// and their own box.
TEST_F(CullingTest, ShadowCastersByRegionLayerFlagsAndLightVolume)
{
    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    SetManagerInContext(kQualitySettingsIndex, quality);
    quality->SetShadowDistance(40.0f);
    Camera& camera = MakeViewer("Eye");
    float distances[32] = {};
    distances[8] = 20.0f;
    camera.SetLayerCullDistances(distances);

    MakeRenderer("Inside", {0, 0, -15});
    MakeRenderer("Near the camera", {0, 0, -4});
    MakeRenderer("Layer 8 within its distance", {0, 0, -15}, 8);
    MakeRenderer("Layer 8 beyond its distance", {0, 0, -25}, 8);
    MakeRenderer("Layer 9", {0, 0, -13}, 9);
    MakeRenderer("No shadows", {0, 0, -16}).SetCastShadows(false);
    MakeRenderer("Lightmapped", {0, 0, -14}).SetLightmapIndex(3);
    MakeRenderer("Above the view", {0, 30, -15});
    MakeRenderer("Below the view", {0, -30, -15});
    // Turned 45 degrees about y: its world box reaches 0.71 to each side, its own box as a
    // diamond only along the axes. 11.06 across at 10 into a spot light's 90-degree cone, the
    // world box's corner is inside the cone's side (at 11.06 - 0.71 - 0.71 = 9.65 < 10), the
    // diamond's nearest corner outside it (11.06 - 0.71 = 10.35).
    MakeRenderer("Corner only", {11.06f, 0, -15}).GetComponent<Transform>()->SetRotation({0, std::sin(kPI / 8), 0, std::cos(kPI / 8)});

    // The camera looks down -z from the origin; the spot light sits 5 ahead of it looking the same
    // way, the point light at the centre of the renderers, the directional light shines down.
    Light& spot = MakeSceneLight(kLightTypeSpot, {0, 0, -5});
    spot.GetComponent<Transform>()->SetRotation({0, 1, 0, 0});
    spot.SetSpotAngle(90.0f);
    spot.SetRange(30.0f);
    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, -15});
    point.SetRange(3.0f);
    Light& sun = MakeSceneLight(kLightTypeDirectional);
    sun.GetComponent<Transform>()->SetRotation({std::sin(kPI / 4), 0, 0, std::cos(kPI / 4)});
    for (Light* light : {&spot, &point, &sun})
        light->SetCullingMask(~(1u << 9));

    const struct
    {
        const char* what;
        Light* light;
        bool excludeLightmapped;
        NameList casters;
    } cases[] = {
        {"spot", &spot, true, {"Inside", "Layer 8 within its distance"}},
        {"spot, lightmapped ones too", &spot, false, {"Inside", "Layer 8 within its distance", "Lightmapped"}},
        {"point", &point, false, {"Inside", "Layer 8 within its distance", "Lightmapped"}},
        {"directional", &sun, true, {"Above the view", "Corner only", "Inside", "Layer 8 within its distance", "Near the camera"}},
    };
    Renderer::FlushPendingRenderers();
    CullResults results;
    CullCamera(camera, results);
    ASSERT_TRUE(results.hasShadowCullContext);
    for (const auto& c : cases)
    {
        std::vector<int> lists[kVisibleListCount];
        CullShadowCasters(*c.light, results.shadowCullContext, c.excludeLightmapped, lists);
        NameList names;
        for (int l = 0; l < kVisibleListCount; ++l)
            for (int index : lists[l])
                names.push_back(static_cast<Renderer*>(results.sceneCullParameters.renderers[l].nodes[index].renderer)->GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        NameList expected = c.casters;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, names) << c.what;
    }
    SetManagerInContext(kQualitySettingsIndex, nullptr);
}

TEST_F(CullingTest, ALevelWithBakedDataCullsWhatTheWallHidesFromTheCamerasCell)
{
    // Front is in the camera's cell, Hidden two cells on behind the wall, Mover beside it is not
    // in the data (its box goes to the occlusion buffer).
    MakeViewer("Eye");
    MakeViewer("Second");
    MakeViewer("Planes only").SetUseOcclusionCulling(false);
    Renderer& front = MakeRenderer("Front", {0, 0, -10});
    Renderer& hidden = MakeRenderer("Hidden", {0, 0, -50});
    MakeRenderer("Mover", {0, 0, -52});
    MakeRenderer("Off mask", {0, 0, -12}, 5);
    SceneSettings& settings = MakeSceneSettings(Corridor({{0, 0, -10}, {0, 0, -50}}, false).Write(), {&front, &hidden});

    std::map<std::string, GameObject*> level = WriteAndLoadLevel(&settings);
    ASSERT_NE(GetSceneSettingsPtr(), nullptr);
    ASSERT_NE(GetSceneSettingsPtr()->GetOcclusionData(), nullptr);
    Camera& eye = *level.at("Eye")->GetComponent<Camera>();
    Camera& second = *level.at("Second")->GetComponent<Camera>();
    Camera& planes = *level.at("Planes only")->GetComponent<Camera>();
    for (Camera* camera : {&eye, &second, &planes})
    {
        camera->SetCullingMask(~(1u << 5));
        camera->GetComponent<Transform>()->SetPosition({0, 0, -5});
    }
    EXPECT_EQ((NameList{"Front"}), Cull(eye));
    ASSERT_EQ(Scene().GetStaticObjectCount(), 2);
    EXPECT_EQ(Scene().GetNode(0).renderer, level.at("Front")->GetComponent<CullTestRenderer>());
    EXPECT_EQ(Scene().GetNode(1).renderer, level.at("Hidden")->GetComponent<CullTestRenderer>());
    EXPECT_EQ((NameList{"Front", "Hidden", "Mover"}), Cull(planes));

    const struct
    {
        Vector3f position;
        NameList seen;
    } moves[] = {
        {{0, 0, -35}, {"Hidden", "Mover"}},          // past the wall
        {{0, 0, -5}, {"Front"}},                      // back
        {{0, 0, 5}, {"Front", "Hidden", "Mover"}},    // outside the grid: plane culling
        {{0, 0, -5}, {"Front"}},
    };
    for (const auto& move : moves)
    {
        eye.GetComponent<Transform>()->SetPosition(move.position);
        EXPECT_EQ(move.seen, Cull(eye)) << move.position.z;
        // The second camera still culls with the data.
        EXPECT_EQ((NameList{"Front"}), Cull(second)) << move.position.z;
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(CullingTest, LightsAndShadowCastersOfTheHiddenRoomAreLeftOut)
{
    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    SetManagerInContext(kQualitySettingsIndex, quality);
    quality->SetShadowDistance(100.0f);
    Camera& eye = MakeViewer("Eye");
    Camera& planes = MakeViewer("Planes only");
    planes.SetUseOcclusionCulling(false);
    for (Camera* camera : {&eye, &planes})
        camera->GetComponent<Transform>()->SetPosition({0, 0, -5});
    Renderer& front = MakeRenderer("Front", {0, 0, -10});
    Renderer& hidden = MakeRenderer("Hidden", {0, 0, -50});
    MakeRenderer("Mover", {0, 0, -52});
    MakeSceneSettings(Corridor({{0, 0, -10}, {0, 0, -50}}, false).Write(), {&front, &hidden});
    Rebuild();
    Light& lamp = MakeSceneLight(kLightTypePoint, {0, 0, -10});
    lamp.SetRange(3.0f);
    Light& hiddenLamp = MakeSceneLight(kLightTypePoint, {0, 0, -50});
    hiddenLamp.SetRange(3.0f);
    Light& sun = MakeSceneLight(kLightTypeDirectional);
    sun.GetComponent<Transform>()->SetRotation({std::sin(kPI / 4), 0, 0, std::cos(kPI / 4)});

    const struct
    {
        Camera* camera;
        std::vector<Light*> lights;
        NameList casters;
    } cases[] = {
        {&eye, {&sun, &lamp}, {"Front"}},
        {&planes, {&sun, &lamp, &hiddenLamp}, {"Front", "Hidden", "Mover"}},
    };
    for (const auto& c : cases)
    {
        Renderer::FlushPendingRenderers();
        CullResults results;
        CullCamera(*c.camera, results);
        std::vector<Light*> lights;
        for (const VisibleLight& light : results.visibleLights.lights)
            lights.push_back(light.light);
        EXPECT_EQ(c.lights, lights) << c.camera->GetGameObject().GetName();
        std::vector<int> lists[kVisibleListCount];
        CullShadowCasters(sun, results.shadowCullContext, true, lists);
        NameList names;
        for (int l = 0; l < kVisibleListCount; ++l)
            for (int index : lists[l])
                names.push_back(static_cast<Renderer*>(results.sceneCullParameters.renderers[l].nodes[index].renderer)->GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(c.casters, names) << c.camera->GetGameObject().GetName();
    }
    SetManagerInContext(kQualitySettingsIndex, nullptr);
}

TEST_F(CullingTest, ObjectsTheDataCannotNameGetPlaceholdersThatAreNeverDrawn)
{
    Camera& eye = MakeViewer("Eye");
    eye.GetComponent<Transform>()->SetPosition({0, 0, -5});
    Renderer& front = MakeRenderer("Front", {0, 0, -10});
    Renderer& gone = MakeRenderer("Gone", {0, 0, -12});
    Renderer& dynamic = MakeRenderer("Dynamic", {0, 0, -14});
    Camera& notARenderer = MakeViewer("Not a renderer");
    // User numbers: beyond the array, negative, Front twice, a deleted renderer, an object of
    // another class.
    OcclusionDataWriter writer({-50, -50, -60}, {100, 100, 20}, 1, 1, 3);
    for (int user : {7, -3, 0, 0, 1, 2})
        writer.AddObject(user, {-1, -1, -15}, {1, 1, -9});
    writer.Bake();
    SceneSettings& settings = MakeSceneSettings(writer.Write(), {&front, &gone});
    std::vector<PPtr<Renderer>> objects = settings.GetPVSObjectsArray();
    objects.push_back(PPtr<Renderer>(notARenderer.GetInstanceID()));
    settings.SetPVSObjectsArray(objects);
    DestroyGameObjectHierarchy(gone.GetGameObject());
    Rebuild();

    ASSERT_EQ(Scene().GetStaticObjectCount(), 6);
    ASSERT_EQ(Scene().GetNodeCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(Scene().GetNode(i).pvsHandle, i < 6 ? i : -1) << i;
        EXPECT_EQ(Scene().GetNode(i).renderer, i == 2 ? &front : i == 6 ? &dynamic : nullptr) << i;
    }
    EXPECT_EQ(front.GetSceneHandle(), 2);
    EXPECT_EQ(dynamic.GetSceneHandle(), 6);
    EXPECT_EQ((NameList{"Dynamic", "Front"}), Cull(eye));

    // Deleted once bound, Front leaves its slot as a placeholder.
    DestroyGameObjectHierarchy(front.GetGameObject());
    EXPECT_EQ((NameList{"Dynamic"}), Cull(eye));
    EXPECT_EQ(Scene().GetStaticObjectCount(), 6);
    EXPECT_EQ(Scene().GetNode(2).renderer, nullptr);

    // Without data the placeholders go.
    SetManagerInContext(kSceneSettingsIndex, nullptr);
    Rebuild();
    EXPECT_EQ(Scene().GetStaticObjectCount(), 0);
    ASSERT_EQ(Scene().GetNodeCount(), 1);
    EXPECT_EQ(dynamic.GetSceneHandle(), 0);
    EXPECT_EQ((NameList{"Dynamic"}), Cull(eye));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(CullingTest, PortalsOpenAndCloseTheRoomBehindThem)
{
    Camera& eye = MakeViewer("Eye");
    eye.GetComponent<Transform>()->SetPosition({0, 0, -5});
    Renderer& front = MakeRenderer("Front", {0, 0, -10});
    Renderer& room = MakeRenderer("Room", {0, 0, -50});
    static const char* const kPortal[] = {"Transform", "OcclusionPortal", nullptr};
    OcclusionPortal& door = *CreateGameObject("Door", kPortal).GetComponent<OcclusionPortal>();
    OcclusionPortal& loose = *CreateGameObject("Loose", kPortal).GetComponent<OcclusionPortal>();
    // The gate's user number is the object array's size (2) plus the portal's index.
    OcclusionDataWriter writer = Corridor({{0, 0, -10}, {0, 0, -50}}, true, 2);
    // Gates whose numbers name no portal: below the object array (2 - 1 = 1) and past the
    // portal array.
    writer.AddGate(1, {0, 0, 0}, {1, 1, 1});
    writer.AddGate(9, {0, 0, 0}, {1, 1, 1});
    SceneSettings& settings = MakeSceneSettings(writer.Write(), {&front, &room});
    settings.SetPVSPortalsArray({PPtr<OcclusionPortal>(&door)});
    door.SetOpen(false);
    EXPECT_EQ(door.GetGateIndex(), -1);
    Rebuild();
    EXPECT_EQ(door.GetGateIndex(), 0);
    EXPECT_EQ(loose.GetGateIndex(), -1);
    EXPECT_EQ((NameList{"Front"}), Cull(eye)) << "the gate starts as the closed portal is";

    const struct
    {
        const char* step;
        void (*apply)(OcclusionPortal& door);
        NameList seen;
    } steps[] = {
        {"open", [](OcclusionPortal& d) { d.SetOpen(true); }, {"Front", "Room"}},
        {"closed", [](OcclusionPortal& d) { d.SetOpen(false); }, {"Front"}},
        {"deactivated", [](OcclusionPortal& d) { d.GetGameObject().Deactivate(); }, {"Front", "Room"}},
        {"closed while inactive", [](OcclusionPortal& d) { d.SetOpen(false); }, {"Front", "Room"}},
        {"activated again", [](OcclusionPortal& d) { d.GetGameObject().Activate(); }, {"Front"}},
        {"open again", [](OcclusionPortal& d) { d.SetOpen(true); }, {"Front", "Room"}},
    };
    for (const auto& step : steps)
    {
        step.apply(door);
        EXPECT_EQ(step.seen, Cull(eye)) << step.step;
    }
    // A portal the data does not name changes nothing.
    loose.SetOpen(false);
    EXPECT_EQ((NameList{"Front", "Room"}), Cull(eye));
    EXPECT_TRUE(LoggedErrors().empty());

    for (int gate : {3, -1})
    {
        LogCapture::s_Entries.clear();
        Scene().SetGateState(gate, false);
        EXPECT_EQ(NameList{"Invalid portal index"}, LoggedErrors()) << gate;
    }
    EXPECT_EQ((NameList{"Front", "Room"}), Cull(eye));
    // New data takes the portal's gate away.
    SetManagerInContext(kSceneSettingsIndex, nullptr);
    Rebuild();
    EXPECT_EQ(door.GetGateIndex(), -1);
}

TEST_F(CullingTest, SceneSettingsStoreTheirBlockAndRefuseOneThatIsNotOurs)
{
    Renderer& front = MakeRenderer("Front", {0, 0, -10});
    static const char* const kPortal[] = {"Transform", "OcclusionPortal", nullptr};
    OcclusionPortal& door = *CreateGameObject("Door", kPortal).GetComponent<OcclusionPortal>();
    const std::vector<uint8_t> block = Corridor({{0, 0, -10}}, false).Write();
    SceneSettings& settings = MakeSceneSettings({}, {&front});
    settings.SetPVSPortalsArray({PPtr<OcclusionPortal>(&door)});
    // The stored form: the byte count, the bytes, alignment to 4, then the two arrays.
    std::vector<uint8_t> arrays = WriteObjectBytes(settings);
    ASSERT_EQ(arrays[0] | arrays[1] | arrays[2] | arrays[3], 0) << "without a block the byte vector is empty";
    arrays.erase(arrays.begin(), arrays.begin() + 4);
    auto storedForm = [&](const std::vector<uint8_t>& pvsData) {
        std::vector<uint8_t> bytes(4);
        const uint32_t length = uint32_t(pvsData.size());
        std::memcpy(bytes.data(), &length, 4);
        bytes.insert(bytes.end(), pvsData.begin(), pvsData.end());
        bytes.resize((bytes.size() + 3) & ~size_t(3));
        bytes.insert(bytes.end(), arrays.begin(), arrays.end());
        return bytes;
    };
    settings.SetPVSData(block.data(), block.size());
    EXPECT_EQ(WriteObjectBytes(settings), storedForm(block));
    Rebuild();
    ASSERT_EQ(Scene().GetStaticObjectCount(), 1);

    const std::vector<uint8_t> foreign = {'P', 'V', 'S', '1', 0, 0, 0, 0, 9, 9};
    const struct
    {
        const char* what;
        std::vector<uint8_t> pvsData;
        bool loads;
    } cases[] = {
        {"our block", block, true},
        {"no block", {}, false},
        {"a foreign block", foreign, false},
        {"a cut block", std::vector<uint8_t>(block.begin(), block.begin() + 40), false},
        {"our block again", block, true},
    };
    for (const auto& c : cases)
    {
        LogCapture::s_Entries.clear();
        // Reading the scene's own manager again drops the block the scene culls with.
        const std::vector<uint8_t> bytes = storedForm(c.pvsData);
        EXPECT_EQ(ReadObjectBytes(bytes, settings), bytes.size()) << c.what;
        EXPECT_EQ(Scene().GetStaticObjectCount(), 0) << c.what;
        EXPECT_EQ(settings.GetOcclusionData() != nullptr, c.loads) << c.what;
        EXPECT_EQ(settings.GetPVSObjectsArray().size(), 1u) << c.what;
        EXPECT_EQ(settings.GetPVSPortalsArray().size(), 1u) << c.what;
        const bool warns = !c.loads && !c.pvsData.empty();
        ASSERT_EQ(LogCapture::s_Entries.size(), warns ? 1u : 0u) << c.what;
        if (warns)
        {
            EXPECT_EQ(LogCapture::s_Entries[0].message, "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
        }
        settings.OnLoadedOrCreated(kDidLoadFromMainThread);
        Scene().RebuildOcclusionIfDirty();
        EXPECT_EQ(Scene().GetStaticObjectCount(), c.loads ? 1 : 0) << c.what << ": the level runs without occlusion";
        // Written again: our block as read, else an empty vector.
        EXPECT_EQ(WriteObjectBytes(settings), storedForm(c.loads ? block : std::vector<uint8_t>())) << c.what;
    }

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, &settings, sizeof(settings));
    settings.TransferTypeTree(builder);
    const TypeTree* pvsData = FindTypeTreeNodeByPath(tree, "m_PVSData");
    ASSERT_NE(pvsData, nullptr);
    EXPECT_EQ(pvsData->m_Type, "vector");
    for (const char* path : {"m_PVSObjectsArray", "m_PVSPortalsArray"})
        EXPECT_NE(FindTypeTreeNodeByPath(tree, path), nullptr) << path;

    // The portal's stored fields.
    door.SetOpen(false);
    door.m_Center = {1, 2, 3};
    door.m_Size = {4, 5, 6};
    OcclusionPortal* read = CreateObjectFromCode<OcclusionPortal>();
    const std::vector<uint8_t> portalBytes = WriteObjectBytes(door);
    EXPECT_EQ(ReadObjectBytes(portalBytes, *read), portalBytes.size());
    EXPECT_FALSE(read->GetOpen());
    ExpectNear({1, 2, 3}, read->m_Center);
    ExpectNear({4, 5, 6}, read->m_Size);
    EXPECT_EQ(read->GetGateIndex(), -1);

    // Destroyed with its level, the settings take their block out of the scene first.
    ASSERT_EQ(Scene().GetStaticObjectCount(), 1);
    DeleteObjectNow(&settings);
    EXPECT_EQ(Scene().GetOcclusionData(), nullptr);
    EXPECT_EQ(Scene().GetStaticObjectCount(), 0);
    EXPECT_EQ(GetSceneSettingsPtr(), nullptr);
    EXPECT_EQ((NameList{"Front"}), Cull(MakeViewer("Eye")));
}
