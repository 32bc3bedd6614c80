#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoFont.h"
#include "DemoData/DemoMeshes.h"
#include "DemoData/DemoProcedural.h"
#include "DemoData/DemoTextures.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TextureSampling.h"
#include "RegisterCoreEngineClasses.h"
#include "TestSupport/SubstanceTestMaterial.h"

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/LegacyCurveBinding.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Camera/Camera.h"
#include "Camera/Light.h"
#include "Camera/RenderSettings.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Camera/RendererScene.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Math/MathConstants.h"
#include "GfxDevice/GfxDevice.h"
#include "Shaders/Material.h"
#include "Camera/LightmapSettings.h"
#include "Meshes/Mesh.h"
#include "Networking/NetworkView.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Physics/BoxCollider.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/MeshCollider.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PrimitiveCreation.h"
#include "Physics/SphereCollider.h"
#include "Scene/DestroyObject.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpritesModule.h"
#include "Sprites/TrailRenderer.h"
#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleRenderer.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Sound/AudioModule.h"
#include "Sound/AudioReverb.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Substance/SubstanceModule.h"
#include "Text/TextMesh.h"
#include "Text/TextModule.h"
#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureUploadQueue.h"
#include "Textures/Texture3D.h"
#include "Images/TextureFormat.h"
#include "Input/InputAxis.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/PlayerSettings.h"
#include "Physics2D/Physics2DManager.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadData.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/GameObjectUtility.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "TestSupport/TempFolder.h"
#include "Serialization/Resources/ResourceManager.h"
#include "ObjectModel/TextAsset.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Navigation/NavigationModule.h"

namespace
{
// What draws the demo's scene: shaders, materials, meshes, textures, renderers, cameras and lights.
void RegisterRenderingClasses()
{
    RegisterClass_Shader();
    RegisterClass_ScriptMapper();
    RegisterClass_Material();
    RegisterClass_LightmapSettings();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_MeshFilter();
    RegisterClass_MeshRenderer();
    RegisterClass_SkinnedMeshRenderer();
    RegisterClass_PreloadData();
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_Cubemap();
    RegisterClass_Texture3D();
    RegisterClass_RenderTexture();
    RegisterCameraClasses();
    RegisterSpritesClasses();
    RegisterSubstanceClasses();
    RegisterClass_Motion();
    RegisterClass_AnimationClip();
    RegisterClass_Avatar();
    RegisterClass_RuntimeAnimatorController();
    RegisterClass_AnimatorController();
    RegisterClass_Animator();
}
bool gPlayerRegistersRenderingClasses = false;
bool gPlayerRegistersPhysicsClasses = false;
} // namespace

// Set by the navigation test of the first level (DemoNavigationTests.cpp).
bool gPlayerRegistersNavigationClasses = false;

// The player's start-up stages register the engine's classes without the script host: a script
// manager loaded from the file would start loading assemblies without a script runtime. A test
// that draws the scene has the rendering classes registered too.
void RegisterAllClasses()
{
    RegisterCoreEngineClasses();
    if (gPlayerRegistersRenderingClasses)
        RegisterRenderingClasses();
    if (gPlayerRegistersPhysicsClasses)
        RegisterPhysicsClasses();
    // The 2D settings are among the global managers the folder holds.
    RegisterPhysics2DClasses();
    if (gPlayerRegistersNavigationClasses)
        RegisterNavigationClasses();
}

namespace
{
int LiveObjectCount()
{
    return Object::FindAllDerivedObjects(Object::kClassID, nullptr, false);
}

class DemoDataWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("demodata");
        InitObjectRuntime();
    }
    void TearDown() override
    {
        if (GetPersistentManagerPtr() != nullptr)
            PlayerShutdown(true, true);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
        GetPlayerState() = PlayerState();
    }

    // Registers the classes, writes the folder and takes the registry down again.
    void WriteFolder(const DemoDataOptions& options, bool withScriptHost, bool withRendering = false)
    {
        RegisterCoreEngineClasses();
        RegisterPhysics2DClasses();
        if (withScriptHost)
            RegisterScriptHostClasses();
        if (withScriptHost || withRendering)
            RegisterRenderingClasses();
        RunClassRegistrations();
        InitManagerContext();
        std::string error;
        ASSERT_TRUE(WriteDemoDataFolder(m_Folder, options, &error)) << error;
        EXPECT_EQ(0, LiveObjectCount()) << "objects made for writing were left behind";
    }

    // The local IDs of the objects of that class stored in the folder's file, in file order.
    std::vector<int32_t> StoredObjectsOfClass(const char* fileName, int classID)
    {
        PersistentManager& persistent = GetPersistentManager();
        std::vector<int32_t> localIDs;
        persistent.Lock();
        if (SerializedDataFile* file = persistent.OpenSerializedFile(persistent.PathToFileIndex(m_Folder + "/" + fileName)))
            for (const SerializedObjectEntry& entry : file->GetObjects())
                if (entry.classID == classID)
                    localIDs.push_back(entry.localID);
        persistent.Unlock();
        return localIDs;
    }
    // The instance IDs of the same objects.
    std::vector<int> StoredInstanceIDsOfClass(const char* fileName, int classID)
    {
        std::vector<int> ids;
        for (int32_t localID : StoredObjectsOfClass(fileName, classID))
            ids.push_back(GetPersistentManager().InstanceIDFromPathAndLocalID(m_Folder + "/" + fileName, localID));
        return ids;
    }

    void RestartObjectRuntime()
    {
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        InitObjectRuntime();
    }

    // The written folder started as the player starts it, on a headless device of that size with
    // the rendering classes (and the physics classes when asked), its first level loaded.
    void StartPlayerOnFirstLevel(int width, int height, bool physics)
    {
        WriteFolder(DemoDataOptions(), false, true);
        RestartObjectRuntime();
        ORBEL_START_HEADLESS_DEVICE(width, height);
        gPlayerRegistersRenderingClasses = true;
        gPlayerRegistersPhysicsClasses = physics;
        LogCapture capture;
        // The player finds the built-in resources (the sprite material, the primitives' meshes)
        // in the application's "Data" folder, which here is the data folder itself.
        std::filesystem::create_directory_symlink(".", m_Folder + "/Data");
        ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder, m_Folder)) << capture.AllText();
        ASSERT_TRUE(PlayerInitEngineGraphics()) << capture.AllText();
        GetPersistentManager().SetIntegrationPollInterval(0.0005);
        LoadFirstLevelAtStartup();
    }

    // One frame of the started level into the back buffer, its statistics fresh; the main camera.
    static Camera& RenderLevelFrame(int width, int height)
    {
        RenderManager& manager = GetRenderManager();
        manager.SetWindowRect({0, 0, float(width), float(height)});
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle colors[1] = {device.GetBackBufferColorSurface()};
        device.SetRenderTargets(1, colors, device.GetBackBufferDepthSurface(), 0, 0);
        device.ResetFrameStats();
        manager.RenderFrame();
        return *manager.GetOnscreenCameras().front().Resolve();
    }

    std::string m_Folder;
};

// Game objects of a file by name, loaded on demand.
std::map<std::string, GameObject*> LoadGameObjects(const std::string& path)
{
    std::map<std::string, GameObject*> byName;
    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    SerializedDataFile* file = persistent.OpenSerializedFile(persistent.PathToFileIndex(path));
    std::vector<int> ids;
    if (file != nullptr)
        for (const SerializedObjectEntry& entry : file->GetObjects())
            if (entry.classID == GameObject::kClassID)
                ids.push_back(persistent.InstanceIDFromPathAndLocalID(path, entry.localID));
    persistent.Unlock();
    for (int id : ids)
        if (auto* gameObject = static_cast<GameObject*>(LoadObjectByInstanceID(id)))
            byName[gameObject->GetName()] = gameObject;
    return byName;
}

// A content number's value (a scalar's text).
float ContentNumber(const ContentNode* node)
{
    return node != nullptr && node->kind == ContentNode::kScalar ? std::stof(node->text) : 0.0f;
}

// A content record of three numbers, written as a list or by x, y and z.
void ContentVector(const ContentNode& node, float out[3])
{
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = ContentNumber(node.kind == ContentNode::kList ? &node.items.at(size_t(axis)) : node.Get(std::string(1, char('x' + axis))));
}

// The field of the component of that class the content gives the object (its `class:
// Transform`'s m_LocalPosition, m_LocalScale, ...); null when it gives none.
const ContentNode* ContentObjectField(const ContentObject& object, const char* className, const char* field)
{
    for (const ContentComponent& component : object.components)
        if (component.className == className)
            return component.fields.Get(field);
    return nullptr;
}

// ... to the object at that path.
const ContentNode* ContentComponentField(const ContentScene& content, const std::string& path, const char* className, const char* field)
{
    const ContentObject* object = content.Find(path);
    return object != nullptr ? ContentObjectField(*object, className, field) : nullptr;
}

// ... of its `class: Transform`.
const ContentNode* ContentTransformField(const ContentScene& content, const std::string& path, const char* field)
{
    return ContentComponentField(content, path, "Transform", field);
}

// The first level's content file.
const ContentScene& FirstLevelContent()
{
    static const ContentScene content = [] {
        ContentScene scene;
        std::string error;
        if (!ReadDemoFirstLevelContent(scene, &error))
            ADD_FAILURE() << error;
        return scene;
    }();
    return content;
}

// The demo's materials as its materials file gives them, in the order they are stored.
const std::vector<ContentAsset>& DemoMaterialContent()
{
    static const std::vector<ContentAsset> assets = [] {
        ContentNode root;
        std::vector<ContentAsset> read;
        std::string error;
        if (!ReadContentFile(std::string(kDemoContentFolder) + "/" + kMaterialsContentFile, root, &error) || !ReadContentAssets(root, read, &error))
            ADD_FAILURE() << error;
        return read;
    }();
    return assets;
}

// The level's objects: each with its name and its parent's (none for a root), its place and its
// tag.
struct ExpectedObject
{
    std::string name;
    std::string parent;
    float position[3];
    unsigned short tag;
};

// The objects of a content file, at the places (their `class: Transform`'s m_LocalPosition, as a
// list or by x, y and z) and with the tags (their own m_Tag) it gives, else the defaults.
std::vector<ExpectedObject> ExpectedObjectsOf(const ContentScene& content)
{
    std::vector<ExpectedObject> objects;
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(content))
    {
        ExpectedObject object{placed.object->name, placed.parent.substr(placed.parent.rfind('/') + 1), {0.0f, 0.0f, 0.0f}, 0};
        if (const ContentNode* given = placed.object->fields.Get("m_Tag"))
            object.tag = static_cast<unsigned short>(ContentNumber(given));
        if (const ContentNode* place = ContentTransformField(content, placed.path, "m_LocalPosition"))
            ContentVector(*place, object.position);
        objects.push_back(object);
    }
    return objects;
}

// The level's objects are those (and the idle ones), each under its parent, at its place, with
// its tag.
void ExpectScene(const std::string& path, const std::vector<ExpectedObject>& objects, int idle)
{
    SCOPED_TRACE(path);
    std::map<std::string, GameObject*> byName = LoadGameObjects(path);
    EXPECT_EQ(objects.size() + (idle > 0 ? idle + 1 : 0), byName.size());
    for (const ExpectedObject& object : objects)
    {
        ASSERT_EQ(1u, byName.count(object.name)) << object.name;
        Transform* transform = byName[object.name]->GetComponent<Transform>();
        ASSERT_NE(nullptr, transform) << object.name;
        Transform* parent = transform->GetParent();
        if (object.parent.empty())
        {
            EXPECT_EQ(nullptr, parent) << object.name;
        }
        else
        {
            ASSERT_NE(nullptr, parent) << object.name;
            EXPECT_EQ(object.parent, parent->GetGameObjectPtr()->GetName());
        }
        const Vector3f position = transform->GetLocalPosition();
        EXPECT_FLOAT_EQ(object.position[0], position.x) << object.name;
        EXPECT_FLOAT_EQ(object.position[1], position.y) << object.name;
        EXPECT_FLOAT_EQ(object.position[2], position.z) << object.name;
        EXPECT_EQ(object.tag, byName[object.name]->GetTag()) << object.name;
    }
    if (idle > 0)
    {
        ASSERT_EQ(1u, byName.count("Idle"));
        EXPECT_EQ(idle, byName["Idle"]->GetComponent<Transform>()->GetChildCount());
    }
}

// The rider's script, the main camera's and the touch controls' three: the manager, the pad and
// its buttons; the sign's; then the toolkit's three of the HUD (its screen root, its camera and its panel),
// the game's script of the HUD's tappable area, the toolkit's label of its distance and the
// toolkit's atlas and atlas sprite of its progress bar; then the game's screen recorder and its
// record button, the game's script of the level's title, the toolkit's screen anchor of the
// HUD's corner, the game's script of the 2D disc, the game's ray on the hill, the net race's, the
// game's canvas badge, the pebbles' scatter, the spectator's and last the walker's.
std::vector<std::string> DemoScriptClasses()
{
    return {"DemoRider",      "DemoFollowCamera", "TouchController", "TouchControlVariantF", "TouchControlVariantE",
            "DemoSign",       "UIScreenRoot",     "UICamera",        "UIPanel",              "DemoHud",
            "UITextLabel",    "UISpriteAtlas",    "UIAtlasSprite",   "ScreenRecorder",       "RecordButton",
            "DemoTitle",      "UIScreenAnchor",   "DemoDisc2D",      "DemoHillRay",          "OrbelEngine.Terrain",
            "DemoCaptureDevices", "DemoNetRace",  "DemoCanvasBadge", "DemoPebbles", "DemoSpectator", "DemoWalker"};
}

// Whether the script of that index in DemoScriptClasses() is one of the widget toolkit's.
bool IsToolkitScript(size_t i)
{
    return (i >= 6 && i < 9) || (i >= 10 && i < 13) || i == 16;
}
} // namespace

TEST_F(DemoDataWriterTest, MainDataHoldsEachRegisteredGlobalManagerOnceWithTheScriptAssemblies)
{
    WriteFolder(DemoDataOptions(), true);
    for (const char* name : {"mainData", "level0", "sharedassets0.assets", "sharedassets1.assets", "orbel default resources"})
        EXPECT_TRUE(std::filesystem::exists(m_Folder + "/" + name)) << name;

    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    const std::string path = m_Folder + "/mainData";
    persistent.Lock();
    const int fileIndex = persistent.PathToFileIndex(path);
    SerializedDataFile* file = persistent.OpenSerializedFile(fileIndex);
    ASSERT_NE(nullptr, file);
    std::map<int, int> countByClass;
    int32_t monoManagerLocalID = 0;
    std::vector<int32_t> behaviourLocalIDs;
    for (const SerializedObjectEntry& entry : file->GetObjects())
    {
        ++countByClass[entry.classID];
        if (entry.classID == MonoManager::kClassID)
            monoManagerLocalID = entry.localID;
        if (entry.classID == MonoBehaviour::kClassID)
            behaviourLocalIDs.push_back(entry.localID);
    }
    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        if (context.m_ManagerClassIDs[slot] != -1)
        {
            EXPECT_EQ(1, countByClass[context.m_ManagerClassIDs[slot]]) << GetManagerContextClassName(slot);
        }
    }
    // A time or delayed-call manager missing from the file would be made from code twice: at
    // start-up and again when the first level settles its managers.
    EXPECT_EQ(1, countByClass[5]);
    EXPECT_EQ(1, countByClass[98]);
    // The 2D physics settings (class 19) are written like the other global managers.
    EXPECT_EQ(1, countByClass[19]);

    // The script manager is read without being woken: waking would load the assemblies.
    ASSERT_NE(0, monoManagerLocalID);
    Object* object = nullptr;
    persistent.PushActiveFile(fileIndex);
    file->ReadObject(monoManagerLocalID, persistent.GetRemapper().InstanceIDOfFileIdentifier({fileIndex, monoManagerLocalID}),
                     kCreateObjectDefault, true, nullptr, object);
    persistent.PopActiveFile();
    persistent.Unlock();
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(DemoDataOptions().assemblyNames, static_cast<MonoManager*>(object)->GetAssemblyNames());
    const std::vector<std::string> scriptClasses = DemoScriptClasses();
    EXPECT_EQ(scriptClasses.size(), static_cast<MonoManager*>(object)->GetScripts().size());
    DeleteObjectNow(object);

    // The behaviours are stored with the scene and their script assets in the shared assets (which
    // the scene names by file name), one asset per script of DemoScriptClasses() from local ID 2
    // on: each behaviour runs one of those scripts, and each script runs on at least one
    // behaviour, so the demo shows every one. Read without a script runtime, a behaviour keeps its
    // script reference and passes its fields over.
    std::vector<int> behavioursByScript(scriptClasses.size(), 0);
    ASSERT_FALSE(behaviourLocalIDs.empty());
    for (int32_t localID : behaviourLocalIDs)
    {
        Object* behaviour = nullptr;
        persistent.Lock();
        persistent.PushActiveFile(fileIndex);
        file->ReadObject(localID, persistent.GetRemapper().InstanceIDOfFileIdentifier({fileIndex, localID}), kCreateObjectDefault,
                         true, nullptr, behaviour);
        persistent.PopActiveFile();
        persistent.Unlock();
        ASSERT_NE(nullptr, behaviour) << localID;
        const int scriptID = static_cast<MonoBehaviour*>(behaviour)->GetScriptInstanceID();
        ObjectFileIdentifier where;
        const bool stored = persistent.GetRemapper().FileIdentifierOfInstanceID(scriptID, where);
        const size_t script = size_t(where.localID - 2);
        const bool shared =
            stored && std::filesystem::path(persistent.FileIndexToPath(where.serializedFileIndex)).filename() == "sharedassets0.assets";
        if (shared && where.localID >= 2 && script < scriptClasses.size())
            ++behavioursByScript[script];
        else
            ADD_FAILURE() << "behaviour " << localID << " runs no script of the shared assets (script " << scriptID << ", "
                          << (stored ? persistent.FileIndexToPath(where.serializedFileIndex) : "no file") << " local ID "
                          << where.localID << ")";
        DeleteObjectNow(behaviour);
    }
    for (size_t i = 0; i < scriptClasses.size(); ++i)
        EXPECT_LT(0, behavioursByScript[i]) << scriptClasses[i] << " runs on no behaviour of the scene";
    CleanupPersistentManager();
}

TEST_F(DemoDataWriterTest, SharedAssetsListTheirObjectsAndHoldTheScriptAssetsInOrder)
{
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    const std::vector<std::string> scriptClasses = DemoScriptClasses();
    const std::string sharedPath = m_Folder + "/sharedassets0.assets";
    persistent.Lock();
    const int sharedIndex = persistent.PathToFileIndex(sharedPath);
    SerializedDataFile* shared = persistent.OpenSerializedFile(sharedIndex);
    ASSERT_NE(nullptr, shared);
    // The preload list, the script assets, then the game's shaders (the engine's go to the built-in
    // resources), then the meshes, the textures, the sprites and the materials, and last the
    // billboard's archive, its two outputs and its procedural material, which the loading thread
    // resolves from them, then the rider's two clips, the pause icon's, the sign's two clips and its
    // controller, and the localisation table.
    std::vector<int> expectedClasses = {PreloadData::kClassID};
    expectedClasses.insert(expectedClasses.end(), scriptClasses.size(), MonoScript::kClassID);
    for (const DemoShaderFile& file : GetDemoShaderFiles())
        if (file.builtinLocalID == 0)
            expectedClasses.push_back(Shader::kClassID);
    expectedClasses.insert(expectedClasses.end(), GetDemoMeshRecipes().size(), Mesh::kClassID);
    expectedClasses.insert(expectedClasses.end(), GetDemoTextureRecipes().size(), Texture2D::kClassID);
    expectedClasses.insert(expectedClasses.end(), GetDemoSpriteRecipes().size(), Sprite::kClassID);
    expectedClasses.insert(expectedClasses.end(), DemoMaterialContent().size(), Material::kClassID);
    expectedClasses.insert(expectedClasses.end(), {SubstanceArchive::kClassID, ProceduralTexture::kClassID, ProceduralTexture::kClassID,
                                                   ProceduralMaterial::kClassID, AnimationClip::kClassID, AnimationClip::kClassID,
                                                   AnimationClip::kClassID, AnimationClip::kClassID, AnimationClip::kClassID,
                                                   AnimatorController::kClassID, TextAsset::kClassID});
    // The two-player demo's ghost prefab, last, where network views are registered.
    if (IsClassRegistered(NetworkView::kClassID))
        expectedClasses.insert(expectedClasses.end(), {GameObject::kClassID, Transform::kClassID, NetworkView::kClassID});
    std::vector<int> storedClasses;
    for (const SerializedObjectEntry& entry : shared->GetObjects())
        storedClasses.push_back(entry.classID);
    ASSERT_EQ(expectedClasses, storedClasses);
    EXPECT_EQ(1, shared->GetObjects()[0].localID);
    const size_t scripts = scriptClasses.size();
    std::vector<int> fileIDs;
    for (const SerializedObjectEntry& entry : shared->GetObjects())
        fileIDs.push_back(persistent.InstanceIDFromPathAndLocalID(sharedPath, entry.localID));
    std::vector<Object*> scriptAssets(scripts, nullptr);
    persistent.PushActiveFile(sharedIndex);
    for (size_t i = 0; i < scripts; ++i)
        shared->ReadObject(int32_t(2 + i), fileIDs[1 + i], kCreateObjectDefault, true, nullptr, scriptAssets[i]);
    persistent.PopActiveFile();
    persistent.Unlock();
    // The list names every other object of the file, in file order; the second level's file has
    // an empty one.
    auto* list = dynamic_cast<PreloadData*>(LoadObjectByInstanceID(fileIDs[0]));
    ASSERT_NE(nullptr, list);
    std::vector<int> listed;
    for (const PPtr<Object>& asset : list->m_Assets)
        listed.push_back(asset.GetInstanceID());
    EXPECT_EQ(std::vector<int>(fileIDs.begin() + 1, fileIDs.end()), listed);
    auto* empty = dynamic_cast<PreloadData*>(LoadObjectByInstanceID(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/sharedassets1.assets", 1)));
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->m_Assets.empty());
    for (size_t i = 0; i < scripts; ++i)
    {
        ASSERT_NE(nullptr, scriptAssets[i]) << i;
        EXPECT_EQ(scriptClasses[i], static_cast<MonoScript*>(scriptAssets[i])->GetScriptFullClassName());
        const bool engine = scriptClasses[i].rfind("OrbelEngine.", 0) == 0;
        EXPECT_STREQ(engine ? "OrbelEngine.dll" : IsToolkitScript(i) ? "WidgetToolkit.dll" : "GameScripts.dll",
                     static_cast<MonoScript*>(scriptAssets[i])->GetAssemblyName().c_str());
        DeleteObjectNow(scriptAssets[i]);
    }
    CleanupPersistentManager();
}

TEST_F(DemoDataWriterTest, SharedAssetsHoldTheGroundBoxAndWheelMeshesFacingOutwards)
{
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    const std::vector<int> ids = StoredInstanceIDsOfClass("sharedassets0.assets", Mesh::kClassID);

    // Vertices, triangles and bounds of each, worked out from the shapes.
    const struct
    {
        const char* name;
        uint32_t vertices, triangles;
        Vector3f extent;
    } expected[] = {{"Ground", 102, 100, {50, 0, 5}},
                    {"Box", 24, 12, {0.5f, 0.5f, 0.5f}},
                    {"Wheel", 100, 96, {0.5f, 0.5f, 0.125f}},
                    // Four slices of four faces and two ends; the lean reaches 0.25 further along x.
                    {"Rider Body", 72, 36, {0.625f, 0.5f, 0.5f}},
                    {"Billboard", 4, 2, {0.5f, 0.5f, 0}},
                    // The walker's capsule: 25 columns of two 9-point quarter arcs, 24 x 17 quads.
                    {"Walker Capsule", 450, 816, {0.5f, 1.0f, 0.5f}}};
    ASSERT_EQ(ids.size(), std::size(expected));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        Mesh* mesh = PPtr<Mesh>(ids[i]).Resolve();
        ASSERT_NE(nullptr, mesh);
        EXPECT_STREQ(expected[i].name, mesh->GetName());
        // The ground is stored quantised and read back whole.
        EXPECT_EQ(std::string("Ground") == expected[i].name ? 1 : 0, mesh->GetMeshCompression());
        EXPECT_EQ(expected[i].vertices, mesh->GetVertexCount());
        MeshIndexList triangles;
        mesh->GetTriangles(triangles);
        EXPECT_EQ(expected[i].triangles * 3, triangles.size());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(expected[i].extent[k], mesh->GetBounds().m_Extent[k], 1e-5f) << k;
        // The stored normals agree with the ones the triangles' winding gives.
        std::vector<Vector3f> stored(mesh->GetVertexCount()), computed(mesh->GetVertexCount());
        mesh->GetNormals(stored.data());
        mesh->RecalculateNormals();
        mesh->GetNormals(computed.data());
        // (The capsule's pole vertices meet only triangles without area, which give no normal.)
        const bool capsule = std::string("Walker Capsule") == expected[i].name;
        for (size_t v = 0; v < stored.size(); ++v)
            if (!capsule || std::fabs(stored[v].y) < 0.999f) {
                EXPECT_GT(Dot(stored[v], computed[v]), 0.7f) << v;
            }
    }
    // The rider's body is skinned to two bones and has its blend shape, hashed by name.
    Mesh* body = PPtr<Mesh>(ids[3]).Resolve();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(body->GetBindPoses().size(), 2u);
    EXPECT_EQ(body->GetSkin().size(), body->GetVertexCount());
    EXPECT_EQ(body->GetMaxBoneIndex(), 1);
    ASSERT_EQ(body->GetBlendShapeChannelCount(), 1);
    EXPECT_STREQ(body->GetBlendShapeName(0), "Lean");
    EXPECT_EQ(body->GetBlendShapeIndexByHash(0x687627EBu), 0);   // CRC-32 of "Lean"

    // They are the project's resources too, under "meshes/<name>" in lower case.
    const std::string mainData = m_Folder + "/mainData";
    int resourcesID = 0;
    persistent.Lock();
    if (SerializedDataFile* managers = persistent.OpenSerializedFile(persistent.PathToFileIndex(mainData)))
        for (const SerializedObjectEntry& entry : managers->GetObjects())
            if (entry.classID == ResourceManager::kClassID)
                resourcesID = persistent.InstanceIDFromPathAndLocalID(mainData, entry.localID);
    persistent.Unlock();
    auto* resources = dynamic_cast<ResourceManager*>(LoadObjectByInstanceID(resourcesID));
    ASSERT_NE(nullptr, resources);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const ResourceManager::Range range = resources->GetPathRange(std::string("Meshes/") + expected[i].name);
        ASSERT_NE(range.first, range.second) << expected[i].name;
        EXPECT_EQ(std::next(range.first), range.second);
        // mainData names the shared assets relative to the data folder, the test by full path:
        // the same file and local ID.
        ObjectFileIdentifier mesh, resource;
        ASSERT_TRUE(persistent.GetRemapper().FileIdentifierOfInstanceID(ids[i], mesh));
        ASSERT_TRUE(persistent.GetRemapper().FileIdentifierOfInstanceID(range.first->second.GetInstanceID(), resource));
        EXPECT_EQ(mesh.localID, resource.localID) << expected[i].name;
        EXPECT_EQ("sharedassets0.assets", PathLastComponent(persistent.FileIndexToPath(resource.serializedFileIndex)));
    }
    // So is the localisation table, the one text asset of the shared assets.
    const std::vector<int> texts = StoredInstanceIDsOfClass("sharedassets0.assets", TextAsset::kClassID);
    ASSERT_EQ(1u, texts.size());
    const ResourceManager::Range table = resources->GetPathRange("Localization");
    ASSERT_NE(table.first, table.second);
    ObjectFileIdentifier stored, listed;
    ASSERT_TRUE(persistent.GetRemapper().FileIdentifierOfInstanceID(texts[0], stored));
    ASSERT_TRUE(persistent.GetRemapper().FileIdentifierOfInstanceID(table.first->second.GetInstanceID(), listed));
    EXPECT_EQ(stored.localID, listed.localID);
    EXPECT_EQ("sharedassets0.assets", PathLastComponent(persistent.FileIndexToPath(listed.serializedFileIndex)));
    CleanupPersistentManager();
}

TEST_F(DemoDataWriterTest, GroundBodyAndWheelsShowTheirMeshesThroughFilterAndRenderer)
{
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    // mainData names the shared assets by their file name.
    std::map<int, std::string> meshNames;
    const std::vector<int32_t> meshIDs = StoredObjectsOfClass("sharedassets0.assets", Mesh::kClassID);
    ASSERT_EQ(meshIDs.size(), GetDemoMeshRecipes().size());
    for (size_t i = 0; i < meshIDs.size(); ++i)
        meshNames[persistent.InstanceIDFromPathAndLocalID("sharedassets0.assets", meshIDs[i])] = GetDemoMeshRecipes()[i].name;

    std::map<int, std::string> materialNames;
    const std::vector<int32_t> materialIDs = StoredObjectsOfClass("sharedassets0.assets", Material::kClassID);
    ASSERT_EQ(materialIDs.size(), DemoMaterialContent().size());
    for (size_t i = 0; i < materialIDs.size(); ++i)
        materialNames[persistent.InstanceIDFromPathAndLocalID("sharedassets0.assets", materialIDs[i])] = DemoMaterialContent()[i].name;
    const std::vector<int32_t> proceduralIDs = StoredObjectsOfClass("sharedassets0.assets", ProceduralMaterial::kClassID);
    ASSERT_EQ(proceduralIDs.size(), 1u);
    materialNames[persistent.InstanceIDFromPathAndLocalID("sharedassets0.assets", proceduralIDs[0])] = "Billboard";

    std::map<std::string, std::string> shown, drawnWith;
    for (int32_t localID : StoredObjectsOfClass("mainData", MeshFilter::kClassID))
    {
        MeshFilter* filter = PPtr<MeshFilter>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/mainData", localID)).Resolve();
        ASSERT_NE(nullptr, filter);
        MeshRenderer* renderer = filter->GetGameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), filter->GetSharedMesh().GetInstanceID());
        EXPECT_EQ(renderer->GetMaterialCount(), 1);
        shown[filter->GetGameObject().GetName()] = meshNames[filter->GetSharedMesh().GetInstanceID()];
        drawnWith[filter->GetGameObject().GetName()] = materialNames[renderer->GetMaterial(0).GetInstanceID()];
    }
    // The body is skinned: its renderer holds the mesh and the two bones under it.
    for (int32_t localID : StoredObjectsOfClass("mainData", SkinnedMeshRenderer::kClassID))
    {
        SkinnedMeshRenderer* renderer =
            PPtr<SkinnedMeshRenderer>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/mainData", localID)).Resolve();
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(renderer->GetMaterialCount(), 1);
        const std::string name = renderer->GetGameObject().GetName();
        shown[name] = meshNames[renderer->GetSharedMesh().GetInstanceID()];
        drawnWith[name] = materialNames[renderer->GetMaterial(0).GetInstanceID()];
        ASSERT_EQ(renderer->GetBones().size(), 2u);
        const char* boneNames[2] = {"Body Back Bone", "Body Front Bone"};
        for (int i = 0; i < 2; ++i)
        {
            Transform* bone = renderer->GetBones()[size_t(i)].Resolve();
            ASSERT_NE(nullptr, bone);
            EXPECT_STREQ(bone->GetGameObject().GetName(), boneNames[i]);
            EXPECT_EQ(bone->GetParent(), renderer->GetGameObject().GetComponent<Transform>());
        }
        EXPECT_EQ(renderer->GetBlendShapeWeights().size(), 1u);
    }
    // The echo panel is a quad like the billboard's, drawn with a material of its own; the 2D
    // disc's ledge is a box in the ground's material; so is the walker's crate, and the walker a
    // capsule in the rider's colour.
    std::map<std::string, std::string> expected = {{"Billboard", "Billboard"}, {"Body", "Rider Body"}, {"Echo Panel", "Billboard"},
                                                   {"Ground", "Ground"},       {"Ledge 2D", "Box"},     {"Wheel Back", "Wheel"},
                                                   {"Wheel Front", "Wheel"},   {"Walker", "Walker Capsule"},
                                                   {"Walker Crate", "Box"}};
    std::map<std::string, std::string> materials = {{"Billboard", "Billboard"}, {"Body", "Rider Body"}, {"Echo Panel", "Echo Panel"},
                                                    {"Ground", "Ground"},       {"Ledge 2D", "Ground"},  {"Wheel Back", "Wheel"},
                                                    {"Wheel Front", "Wheel"},   {"Walker", "Rider Body"},
                                                    {"Walker Crate", "Ground"}};
    // The spectator's boxes, one on each of its bones, as the level's content file gives them.
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(FirstLevelContent()))
    {
        const ContentNode* mesh = ContentObjectField(*placed.object, "MeshFilter", "m_Mesh");
        const ContentNode* slots = ContentObjectField(*placed.object, "MeshRenderer", "m_Materials");
        if (placed.path.rfind("Spectator/", 0) == 0 && mesh != nullptr && mesh->Get("asset") != nullptr && slots != nullptr &&
            slots->items.size() == 1 && slots->items[0].Get("asset") != nullptr)
        {
            expected[placed.object->name] = mesh->Get("asset")->text;
            materials[placed.object->name] = slots->items[0].Get("asset")->text;
        }
    }
    EXPECT_EQ(expected.size(), 9u + 17u);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(drawnWith, materials);
    // The materials draw with "Diffuse"; the ground's has the checker as its texture, the others
    // take the shader's white; the HUD's atlas draws its texture through the toolkit's shader, and
    // the echo panel scrolls the checker through its own shader.
    for (int id : StoredInstanceIDsOfClass("sharedassets0.assets", Material::kClassID))
    {
        Material* material = PPtr<Material>(id).Resolve();
        ASSERT_NE(nullptr, material);
        SCOPED_TRACE(material->GetName());
        ASSERT_NE(nullptr, material->GetShader());
        const std::string name = material->GetName();
        const char* shader = name == "HUD Atlas" ? "Toolkit/Unlit Transparent Colored" : name == "Echo Panel" ? "Game/EchoPanel" : "Diffuse";
        EXPECT_EQ(shader, material->GetShader()->GetShaderName());
        Texture* texture = material->GetTexture(FastPropertyName("_MainTex"));
        const char* textureName = name == "Ground" || name == "Echo Panel" ? "GroundChecker" : name == "HUD Atlas" ? "HudAtlas" : "";
        EXPECT_STREQ(textureName, texture ? texture->GetName() : "");
    }
    // Each level has its main camera and render settings (the first level also the touch
    // controls' camera and the HUD's) and the first one its directional light.
    for (const char* level : {"mainData", "level0"})
    {
        EXPECT_EQ(std::string(level) == "mainData" ? 3u : 1u, StoredObjectsOfClass(level, Camera::kClassID).size()) << level;
        EXPECT_EQ(1u, StoredObjectsOfClass(level, RenderSettings::kClassID).size()) << level;
    }
    EXPECT_EQ(1u, StoredObjectsOfClass("mainData", Light::kClassID).size());
    CleanupPersistentManager();
}

// The level's title is a text mesh stored without its text (its script sets it), centred on its
// node in 32-pixel glyphs, drawn by a mesh renderer with the built-in font's material, which
// mainData names in the built-in resources; it casts and receives no shadows.
TEST_F(DemoDataWriterTest, TheTitleIsATextMeshDrawnWithTheBuiltinFontsMaterial)
{
    RegisterTextClasses();
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    const std::vector<int> texts = StoredInstanceIDsOfClass("mainData", TextMesh::kClassID);
    ASSERT_EQ(texts.size(), 1u);
    TextMesh* title = PPtr<TextMesh>(texts[0]).Resolve();
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetGameObject().GetName(), "Title");
    EXPECT_EQ(title->GetText(), "");
    EXPECT_EQ(title->GetFontReference().GetInstanceID(), 0) << "the built-in font";
    EXPECT_EQ(title->GetAnchor(), 4);
    EXPECT_EQ(title->GetAlignment(), 1);
    EXPECT_FLOAT_EQ(title->GetCharacterSize(), 0.15f);
    EXPECT_EQ(title->GetFontSize(), 32);
    const ColorRGBA32 color = title->GetColor();
    EXPECT_EQ((std::array<int, 4>{color.r, color.g, color.b, color.a}), (std::array<int, 4>{255, 236, 170, 255}));
    MeshRenderer* renderer = title->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->GetCastShadows());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    ObjectFileIdentifier where;
    ASSERT_TRUE(GetPersistentManager().GetRemapper().FileIdentifierOfInstanceID(renderer->GetMaterial(0).GetInstanceID(), where));
    EXPECT_EQ(GetPersistentManager().FileIndexToPath(where.serializedFileIndex), "library/orbel default resources");
    EXPECT_EQ(where.localID, kBuiltinFontMaterialLocalID);
    CleanupPersistentManager();
}

// GUI texts without a material copy the built-in "Font.mat": a white material on the shader the
// built-in font's own material uses, with no texture of its own.
TEST_F(DemoDataWriterTest, TheGUITextsFallbackMaterialIsAWhiteFontMaterialWithoutATexture)
{
    RegisterTextClasses();
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    const std::string builtin = m_Folder + "/" + kBuiltinResourcesDataFileName;
    PersistentManager& persistent = GetPersistentManager();
    Material* fallback = PPtr<Material>(persistent.InstanceIDFromPathAndLocalID(builtin, 10104)).Resolve();
    Material* fontOwn = PPtr<Material>(persistent.InstanceIDFromPathAndLocalID(builtin, kBuiltinFontMaterialLocalID)).Resolve();
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(fontOwn, nullptr);
    EXPECT_STREQ(fallback->GetName(), "Font");
    EXPECT_NE(fallback->GetShaderReference().GetInstanceID(), 0);
    EXPECT_EQ(fallback->GetShaderReference().GetInstanceID(), fontOwn->GetShaderReference().GetInstanceID());
    const OrbelPropertySheet& saved = fallback->GetSavedProperties();
    const auto color = saved.m_Colors.find(FastPropertyName("_Color"));
    ASSERT_NE(color, saved.m_Colors.end());
    EXPECT_EQ((std::array<float, 4>{color->second.r, color->second.g, color->second.b, color->second.a}),
              (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    const auto texture = saved.m_TexEnvs.find(FastPropertyName("_MainTex"));
    ASSERT_NE(texture, saved.m_TexEnvs.end());
    EXPECT_EQ(texture->second.m_Texture.GetInstanceID(), 0);
    CleanupPersistentManager();
}

// The player loads the first level with the spectator's animator holding its controller, whose
// one clip is the human "Cheer" with curves for the body root, the foot goals and the right arm
// and hand, and the human avatar the data builder built from its hierarchy, stored beside it:
// valid, human, its chest and neck mapped, a collider on each of its seventeen bones, only the
// bones' paths; its hierarchy optimised, every bone exposed.
TEST_F(DemoDataWriterTest, TheSpectatorLoadsWithItsBuiltHumanAvatar)
{
    StartPlayerOnFirstLevel(64, 64, false);
    if (HasFatalFailure())
        return;
    std::vector<Object*> animators;
    Object::CollectDerivedObjects(Animator::kClassID, animators, false);
    const Animator* spectator = nullptr;
    for (Object* object : animators)
        if (!object->IsPersistent() && std::strcmp(static_cast<Animator*>(object)->GetGameObject().GetName(), "Spectator") == 0)
            spectator = static_cast<Animator*>(object);
    ASSERT_NE(spectator, nullptr);
    const RuntimeAnimatorController* controller = spectator->GetController();
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), "Spectator");
    const auto clips = controller->GetAnimationClips();
    ASSERT_EQ(clips.size(), 1u);
    AnimationClip* cheer = clips[0].Resolve();
    ASSERT_NE(cheer, nullptr);
    EXPECT_STREQ(cheer->GetName(), "Cheer");
    EXPECT_EQ(cheer->GetAnimationType(), 3) << "a human clip";
    const motivo::ClipMuscleConstant* muscle = cheer->GetRuntimeAsset();
    ASSERT_NE(muscle, nullptr);
    for (int entry : {7, 14, 21, 42 + 45, 42 + 50})
        EXPECT_GE(muscle->m_IndexArray[entry], 0) << "body root, foot goals, right arm, right hand: entry " << entry;
    const Avatar* avatar = spectator->GetAvatar();
    ASSERT_NE(avatar, nullptr);
    EXPECT_STREQ(avatar->GetName(), "Spectator");
    EXPECT_TRUE(avatar->IsValid());
    EXPECT_TRUE(avatar->IsHuman());
    EXPECT_GE(avatar->GetHumanSkeletonIndex(8), 0) << "the chest";
    EXPECT_GE(avatar->GetHumanSkeletonIndex(9), 0) << "the neck";
    if (avatar->IsHuman()) {
        EXPECT_EQ(avatar->GetAsset()->m_Human->m_ColliderCount, 17u);
    }
    EXPECT_EQ(avatar->GetTOS().size(), 18u) << "the root and its bones, not the boxes";
    EXPECT_NEAR(avatar->GetLeftFeetBottomHeight(), 0.08f, 1e-5f);
    // Optimised: the bones flat under the root, each still holding its box.
    EXPECT_FALSE(spectator->GetHasTransformHierarchy());
    Transform* root = const_cast<Animator*>(spectator)->GetGameObject().GetComponent<Transform>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetChildCount(), 17);
    for (const char* bone : {"Hips", "Chest", "RightHand", "LeftFoot"})
    {
        const Transform* flat = root->FindByPath(bone);
        ASSERT_NE(flat, nullptr) << bone;
        ASSERT_EQ(flat->GetChildCount(), 1) << bone;
        EXPECT_EQ(std::string(flat->GetChild(0)->GetGameObject().GetName()), std::string(bone) + " Box");
    }
    gPlayerRegistersRenderingClasses = false;
    PlayerShutdown(true, true);
    StopHeadlessDevice();
}

// The sign's animator reads back from the level with its controller "Sign" and the controller's
// two clips, which hold their samples: the swing tilts the sign from -8 degrees through 8 at
// 1 s, the rest holds it upright; "Swing" leaves by exit time after two loops, "Rest" after one.
TEST_F(DemoDataWriterTest, TheSignsAnimatorHoldsItsStoredSwing)
{
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    const std::vector<int32_t> animators = StoredObjectsOfClass("mainData", Animator::kClassID);
    ASSERT_EQ(animators.size(), 2u) << "the sign's and the spectator's";
    Animator* animator = nullptr;
    for (int32_t localID : animators)
        if (Animator* each = PPtr<Animator>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/mainData", localID)).Resolve())
            if (std::strcmp(each->GetGameObject().GetName(), "Sign") == 0)
                animator = each;
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(StoredObjectsOfClass("sharedassets0.assets", AnimatorController::kClassID).size(), 1u);
    EXPECT_EQ(StoredObjectsOfClass("sharedassets0.assets", AnimationClip::kClassID).size(), 5u) << "the rider's, the icon's, the sign's";
    // The controller of the shared assets (this test's reader opens files by the folder's path;
    // the animator's stored reference names the file by its name, which the player resolves: the
    // sign's player test sees it swing).
    const int32_t controllerLocalID = StoredObjectsOfClass("sharedassets0.assets", AnimatorController::kClassID)[0];
    auto* controller = dynamic_cast<AnimatorController*>(
        PPtr<Object>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/sharedassets0.assets", controllerLocalID)).Resolve());
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), "Sign");
    const RuntimeAnimatorController::AnimationClips clips = controller->GetAnimationClips();
    ASSERT_EQ(clips.size(), 2u);
    const struct
    {
        const char* name;
        float seconds;
        float degreesAtOneSecond;
    } expected[] = {{"SignSwing", 2.0f, 8.0f}, {"SignRest", 1.0f, 0.0f}};
    for (size_t i = 0; i < 2; ++i)
    {
        AnimationClip* clip = clips[i].Resolve();
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_STREQ(clip->GetName(), expected[i].name);
        const motivo::ClipMuscleConstant* muscle = clip->GetRuntimeAsset();
        ASSERT_NE(muscle, nullptr) << expected[i].name;
        EXPECT_FLOAT_EQ(muscle->m_StopTime - muscle->m_StartTime, expected[i].seconds) << expected[i].name;
        EXPECT_TRUE(muscle->m_LoopTime);
        const motivo::DenseClip& dense = muscle->m_Clip->m_DenseClip;
        ASSERT_EQ(dense.m_CurveCount, 4u);
        ASSERT_EQ(dense.m_FrameCount, int32_t(expected[i].seconds * dense.m_SampleRate) + 1);
        // The sample at 1 s: a turn about z by the expected degrees (x, y, z, w).
        const float* q = dense.m_SampleArray.Get() + 4 * int(dense.m_SampleRate);
        const float half = expected[i].degreesAtOneSecond * kPI / 360.0f;
        EXPECT_NEAR(q[2], std::sin(half), 1e-5f) << expected[i].name;
        EXPECT_NEAR(q[3], std::cos(half), 1e-5f) << expected[i].name;
        ASSERT_EQ(clip->GetBindingConstant().genericBindings.size(), 1u);
        EXPECT_EQ(clip->GetBindingConstant().genericBindings[0].path, 0u) << "the animator's own transform";
    }
    const motivo::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->m_LayerCount, 1u);
    const motivo::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    ASSERT_EQ(machine.m_StateConstantCount, 2u);
    const float exitTimes[] = {2.0f, 1.0f};
    for (uint32_t state = 0; state < 2; ++state)
    {
        const motivo::StateConstant& s = *machine.m_StateConstantArray[state];
        ASSERT_EQ(s.m_TransitionConstantCount, 1u);
        const motivo::TransitionConstant& t = *s.m_TransitionConstantArray[0];
        EXPECT_EQ(t.m_DestinationState, 1 - state);
        ASSERT_EQ(t.m_ConditionConstantCount, 1u);
        EXPECT_EQ(t.m_ConditionConstantArray[0]->m_ConditionMode, 5u) << "by exit time";
        EXPECT_EQ(t.m_ConditionConstantArray[0]->m_ExitTime, exitTimes[state]);
    }
    EXPECT_EQ(controller->StringFromID(machine.m_StateConstantArray[0]->m_NameID), "Swing");
    CleanupPersistentManager();
}

TEST_F(DemoDataWriterTest, TheRidersClipsLoadAndBindToItsFrontBone)
{
    RegisterClass_Animation();
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    std::vector<AnimationClip*> clips;
    for (int32_t localID : StoredObjectsOfClass("sharedassets0.assets", AnimationClip::kClassID))
        clips.push_back(PPtr<AnimationClip>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/sharedassets0.assets", localID)).Resolve());
    // The rider's two and the pause icon's, before the sign's two (TheSignsAnimatorHoldsItsStoredSwing).
    ASSERT_EQ(clips.size(), 5u);
    clips.resize(3);
    ASSERT_TRUE(clips[0] && clips[1] && clips[2]);
    EXPECT_STREQ(clips[0]->GetName(), "Idle");
    EXPECT_STREQ(clips[1]->GetName(), "Lean");
    EXPECT_EQ(clips[0]->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(clips[1]->GetRange(), std::make_pair(0.0f, 0.3f));
    // Lean ends at 40 degrees about z, Idle holds 20.
    AnimationCurveQuat& lean = clips[1]->GetRotationCurves().at(0).curve;
    EXPECT_NEAR(lean.EvaluateClamped(0.3f).z, std::sin(20.0f * kPI / 180.0f), 1e-5f);
    EXPECT_NEAR(clips[0]->GetRotationCurves().at(0).curve.EvaluateClamped(0.5f).z, std::sin(10.0f * kPI / 180.0f), 1e-5f);
    // The HUD's pause icon's own clip: 20 degrees about z at 0.1 s, upright again at 0.2 s; the
    // rider does not hold it.
    AnimationClip* tilt = clips[2];
    EXPECT_STREQ(tilt->GetName(), "Tilt");
    EXPECT_EQ(tilt->GetRange(), std::make_pair(0.0f, 0.2f));
    ASSERT_EQ(tilt->GetRotationCurves().size(), 1u);
    EXPECT_EQ(tilt->GetRotationCurves()[0].path, "");
    AnimationCurveQuat& turn = tilt->GetRotationCurves()[0].curve;
    EXPECT_NEAR(turn.EvaluateClamped(0.1f).z, std::sin(10.0f * kPI / 180.0f), 1e-5f);
    EXPECT_NEAR(turn.EvaluateClamped(0.2f).z, 0.0f, 1e-5f);
    EXPECT_NEAR(turn.EvaluateClamped(0.2f).w, 1.0f, 1e-5f);
    clips.pop_back();
    // The rider's animation plays its clip at load and holds both of its own; the icon's waits
    // with its one clip for the HUD's script.
    std::map<std::string, Animation*> animations;
    for (int32_t localID : StoredObjectsOfClass("mainData", Animation::kClassID))
    {
        Animation* animation = PPtr<Animation>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/mainData", localID)).Resolve();
        ASSERT_NE(animation, nullptr);
        animations[animation->GetGameObject().GetName()] = animation;
    }
    ASSERT_EQ(animations.size(), 2u);
    ASSERT_TRUE(animations.count("Rider") && animations.count(kDemoPauseIconName));
    EXPECT_TRUE(animations["Rider"]->GetPlayAutomatically());
    EXPECT_EQ(animations["Rider"]->GetClips().size(), 2u);
    Animation* icon = animations[kDemoPauseIconName];
    EXPECT_FALSE(icon->GetPlayAutomatically());
    ASSERT_EQ(icon->GetClips().size(), 1u);
    ObjectFileIdentifier held, stored;
    ASSERT_TRUE(persistent.GetRemapper().FileIdentifierOfInstanceID(icon->GetClips()[0].GetInstanceID(), held));
    ASSERT_TRUE(persistent.GetRemapper().FileIdentifierOfInstanceID(tilt->GetInstanceID(), stored));
    EXPECT_EQ(held.localID, stored.localID);
    EXPECT_EQ(std::filesystem::path(persistent.FileIndexToPath(held.serializedFileIndex)).filename(), "sharedassets0.assets");

    // The rider is the parent of the skinned body.
    const std::vector<int32_t> skinned = StoredObjectsOfClass("mainData", SkinnedMeshRenderer::kClassID);
    ASSERT_EQ(skinned.size(), 1u);
    SkinnedMeshRenderer* body = PPtr<SkinnedMeshRenderer>(persistent.InstanceIDFromPathAndLocalID(m_Folder + "/mainData", skinned[0])).Resolve();
    ASSERT_NE(body, nullptr);
    Transform* rider = body->GetGameObject().GetComponent<Transform>()->GetParent();
    ASSERT_NE(rider, nullptr);
    EXPECT_STREQ(rider->GetName(), "Rider");
    CurveTargetTable table;
    table.Init();
    std::vector<CurveTargetKey> keys;
    for (AnimationClip* clip : clips)
        for (QuaternionCurve& curve : clip->GetRotationCurves())
        {
            CurveTargetKey key;
            key.path = curve.path.c_str();
            key.classID = Transform::kClassID;
            key.attribute = "m_LocalRotation";
            key.ComputeHash();
            EXPECT_EQ(table.Insert(key), 0);
            keys.push_back(key);
        }
    dynamic_array<BoundCurveTarget> bound;
    dynamic_array<Transform*> topmost;
    int channels = 0;
    GetLegacyCurveBinder().BindAll(table, *rider, bound, topmost, channels);
    RemoveUnboundTargets(table, bound);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].GetKind(), kBindTransformRotation);
    EXPECT_STREQ(bound[0].targetObject->GetName(), "Body Front Bone");
    EXPECT_EQ(channels, 2);
    ASSERT_EQ(topmost.size(), 1u);
    EXPECT_EQ(topmost[0], bound[0].targetObject);
    DestroyLegacyCurveBinder();
}

// The wheel's dust reaches the puff of a later node through its first death slot once the level
// loads; the puff waits to be fed, and the dust collides with the world. The sign's sparks are
// the older components' emitter, animator and renderer, drawn with the dust's sprite material.
TEST_F(DemoDataWriterTest, TheDustPuffsThroughALaterNodeAndTheSignsSparksCarryTheOlderComponents)
{
    RegisterClass_ParticleSystem();
    RegisterClass_ParticleSystemRenderer();
    RegisterClass_ParticleEmitter();
    RegisterClass_EllipsoidParticleEmitter();
    RegisterClass_ParticleAnimator();
    RegisterClass_ParticleRenderer();
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    std::map<std::string, ParticleSystem*> systems;
    for (int id : StoredInstanceIDsOfClass("mainData", ParticleSystem::kClassID))
        if (ParticleSystem* system = PPtr<ParticleSystem>(id).Resolve())
            systems[system->GetGameObject().GetName()] = system;
    ASSERT_EQ(systems.size(), 2u);
    ParticleSystem* dust = systems["Wheel Back Dust"];
    ParticleSystem* puff = systems["Dust Puff"];
    ASSERT_TRUE(dust && puff);
    const SubModule& sub = dust->GetSubModule();
    EXPECT_TRUE(sub.enabled);
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
        EXPECT_EQ(sub.GetSubEmitter(slot), slot == kSubEmitterDeath * 2 ? puff : nullptr) << slot;
    EXPECT_TRUE(dust->GetReadOnlyState().playOnAwake);
    EXPECT_FALSE(puff->GetReadOnlyState().playOnAwake);
    const EmissionModule& burst = puff->GetEmissionModule();
    EXPECT_EQ(burst.GetBurstCount(), 1);
    // The first level's content file's burst of four.
    EXPECT_EQ(burst.m_BurstParticleCount[0], 4);
    EXPECT_EQ(burst.m_BurstTime[0], 0.0f);
    CollisionModule& collision = dust->GetCollisionModule();
    EXPECT_TRUE(collision.enabled);
    EXPECT_EQ(collision.type, kCollisionWorld);
    EXPECT_EQ(collision.quality, 1);
    EXPECT_FALSE(puff->GetCollisionModule().enabled);

    std::vector<int> emitters = StoredInstanceIDsOfClass("mainData", EllipsoidParticleEmitter::kClassID);
    ASSERT_EQ(emitters.size(), 1u);
    EllipsoidParticleEmitter* emitter = PPtr<EllipsoidParticleEmitter>(emitters[0]).Resolve();
    ASSERT_NE(emitter, nullptr);
    GameObject& sparks = emitter->GetGameObject();
    EXPECT_STREQ(sparks.GetName(), "Sign Sparks");
    EXPECT_STREQ(sparks.GetComponent<Transform>()->GetParent()->GetName(), "Sign");
    // The first level's content file gives 60 to 80 a second, their alphas fading from 255 to 0.
    EXPECT_EQ(emitter->m_MaxEmission, 80.0f);
    ParticleAnimator* animator = sparks.GetComponent<ParticleAnimator>();
    ParticleRenderer* renderer = sparks.GetComponent<ParticleRenderer>();
    ASSERT_TRUE(animator && renderer);
    const int alphas[5] = {255, 255, 230, 160, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(animator->m_ColorAnimation[i].a, alphas[i]) << i;
    EXPECT_EQ(animator->m_Force.y, -4.0f);
    EXPECT_EQ(renderer->m_StretchParticles, kLegacyStretched);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    ParticleSystemRenderer* dustRenderer = dust->GetGameObject().GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(dustRenderer, nullptr);
    EXPECT_NE(renderer->GetMaterial(0).GetInstanceID(), 0);
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), dustRenderer->GetMaterial(0).GetInstanceID());
    CleanupPersistentManager();
}

// The sign stands in a concert hall (preset 8) heard fully within 12 units and not from 20 on; the
// builder's option leaves the level dry.
TEST_F(DemoDataWriterTest, TheSignStandsInAReverbZoneUnlessZonesAreLeftOut)
{
    for (bool zones : {true, false})
    {
        SCOPED_TRACE(zones);
        DemoDataOptions options;
        options.reverbZones = zones;
        RegisterAudioClasses();
        WriteFolder(options, false);
        CreatePersistentManager();
        std::vector<AudioReverbZone*> found;
        for (int id : StoredInstanceIDsOfClass("mainData", AudioReverbZone::kClassID))
            if (AudioReverbZone* zone = PPtr<AudioReverbZone>(id).Resolve())
                found.push_back(zone);
        ASSERT_EQ(found.size(), zones ? 1u : 0u);
        if (zones)
        {
            AudioReverbZone& zone = *found[0];
            EXPECT_STREQ(zone.GetGameObject().GetName(), "Sign");
            EXPECT_EQ(zone.GetReverbPreset(), 8);
            EXPECT_EQ(zone.GetFloat(AudioReverbZone::kMinDistance), 12.0f);
            EXPECT_EQ(zone.GetFloat(AudioReverbZone::kMaxDistance), 20.0f);
            // The preset's own levels, which the player's test bounds the reverb it hears by.
            EXPECT_EQ(zone.GetInt(AudioReverbZone::kRoom), -1000);
            EXPECT_EQ(zone.GetInt(AudioReverbZone::kReflections), -1230);
            EXPECT_EQ(zone.GetInt(AudioReverbZone::kReverb), -2);
            EXPECT_FLOAT_EQ(zone.GetFloat(AudioReverbZone::kReflectionsDelay), 0.02f);
        }
        CleanupPersistentManager();
        RestartObjectRuntime();
    }
}

TEST_F(DemoDataWriterTest, SharedAssetsHoldTheCheckerDecalSolidBlockSignHudAtlasAndNoiseTextures)
{
    WriteFolder(DemoDataOptions(), true);
    CreatePersistentManager();
    const std::vector<int> ids = StoredInstanceIDsOfClass("sharedassets0.assets", Texture2D::kClassID);
    const struct
    {
        const char* name;
        int width, height, format, mipCount;
    } expected[] = {{"GroundChecker", 64, 64, kTexFormatRGB24, 7},
                    {"Decal", 100, 60, kTexFormatRGBA32, 1},
                    {"SolidBlocks", 16, 16, kTexFormatDXT1, 1},
                    {"Sign", 64, 64, kTexFormatRGBA32, 1},
                    {"HudAtlas", 32, 16, kTexFormatRGBA32, 1},
                    {"NoisePattern", 64, 64, kTexFormatRGB24, 1}};
    ASSERT_EQ(ids.size(), std::size(expected));
    std::vector<Texture2D*> loaded;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        Texture2D* texture = PPtr<Texture2D>(ids[i]).Resolve();
        ASSERT_NE(nullptr, texture);
        EXPECT_STREQ(expected[i].name, texture->GetName());
        EXPECT_EQ(expected[i].width, texture->GetDataWidth());
        EXPECT_EQ(expected[i].height, texture->GetDataHeight());
        EXPECT_EQ(expected[i].format, texture->GetTextureFormat());
        EXPECT_EQ(expected[i].mipCount, texture->CountMipmaps());
        ASSERT_NE(nullptr, texture->GetRawImageData());
        loaded.push_back(texture);
    }
    // Checker: 8-texel squares of the two colours, light at the origin; at level 3 (8 x 8) each
    // texel is one square, at level 4 (4 x 4) each averages two light and two dark squares.
    const Texture2D& checker = *loaded[0];
    const uint8_t* level0 = checker.GetRawImageData();
    const int probes[][2] = {{0, 0}, {7, 7}, {8, 0}, {0, 8}, {8, 8}, {63, 63}, {63, 0}};
    for (const auto& p : probes)
    {
        const bool light = ((p[0] / 8 + p[1] / 8) % 2) == 0;
        const uint8_t* texel = level0 + (p[1] * 64 + p[0]) * 3;
        EXPECT_EQ(texel[0], light ? 200 : 60) << p[0] << "," << p[1];
        EXPECT_EQ(texel[2], light ? 190 : 50) << p[0] << "," << p[1];
    }
    const uint8_t* level3 = level0 + checker.GetMipLevelOffset(3);
    EXPECT_EQ(level3[0], 200);
    EXPECT_EQ(level3[3], 60);
    const uint8_t* level4 = level0 + checker.GetMipLevelOffset(4);
    EXPECT_NEAR(level4[0], 130, 1);
    EXPECT_NEAR(level4[1], 145, 1);
    EXPECT_NEAR(level4[2], 120, 1);
    // Decal: opaque at the centre, transparent in the corners.
    const uint8_t* decal = loaded[1]->GetRawImageData();
    EXPECT_GT(decal[(30 * 100 + 50) * 4 + 3], 250);
    EXPECT_EQ(decal[3], 0);
    // Solid blocks: block (1, 0) is 5:6:5 (10, 0, 31) at both ends with zero indices.
    const uint8_t* blocks = loaded[2]->GetRawImageData();
    const uint8_t block1[8] = {0x1F, 0x50, 0x1F, 0x50, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(blocks + 8, block1, 8));
    // Sign: texel (x, y) lies (x + 0.5 - 32, y + 0.5 - 32) from the centre: (32, 32) is white and
    // opaque, (32, 58) 26.5 away is in the rim, (32, 62) 30.5 away and the corner are empty.
    // An RGBA32 texel of a loaded texture.
    auto texelOf = [&](size_t texture, int x, int y) {
        const uint8_t* p = loaded[texture]->GetRawImageData() + (y * loaded[texture]->GetDataWidth() + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    auto signTexel = [&](int x, int y) { return texelOf(3, x, y); };
    EXPECT_EQ(signTexel(32, 32), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(signTexel(32, 58), (std::vector<int>{50, 50, 55, 255}));
    EXPECT_EQ(signTexel(32, 62), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(signTexel(0, 0), (std::vector<int>{0, 0, 0, 0}));
    // HUD atlas, rows from the bottom: the frame's top-left texel (0, 15) is its light edge, (3, 12)
    // just inside its 3-texel edge the dark inside; the fill's rectangle (18, 5) 12 x 6 from the
    // top holds rows 5 to 10 from the bottom: (18, 10) is green, (17, 10) and (18, 11) are clear.
    auto atlasTexel = [&](int x, int y) { return texelOf(4, x, y); };
    EXPECT_EQ(atlasTexel(0, 15), (std::vector<int>{235, 235, 220, 255}));
    EXPECT_EQ(atlasTexel(2, 13), (std::vector<int>{235, 235, 220, 255}));
    EXPECT_EQ(atlasTexel(3, 12), (std::vector<int>{20, 20, 30, 160}));
    EXPECT_EQ(atlasTexel(18, 10), (std::vector<int>{90, 210, 80, 255}));
    EXPECT_EQ(atlasTexel(29, 5), (std::vector<int>{90, 210, 80, 255}));
    EXPECT_EQ(atlasTexel(17, 10), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(atlasTexel(18, 11), (std::vector<int>{0, 0, 0, 0}));
    CleanupPersistentManager();
}

TEST_F(DemoDataWriterTest, TheUploadedCheckerSamplesItsTexelsNearAndFar)
{
    WriteFolder(DemoDataOptions(), true);
    ORBEL_START_HEADLESS_DEVICE(64, 64);
    CreatePersistentManager();
    const std::vector<int> ids = StoredInstanceIDsOfClass("sharedassets0.assets", Texture2D::kClassID);
    ASSERT_FALSE(ids.empty());
    Texture2D* checker = PPtr<Texture2D>(ids[0]).Resolve();   // loading uploads it
    ASSERT_NE(nullptr, checker);
    EXPECT_TRUE(checker->IsUploaded());
    {
        SamplerProgram program(kSample2D);
        // Near: the quad covers 64 x 64 pixels and shows level 0, one texel a pixel.
        const std::vector<uint8_t> near = program.Draw(checker->GetTextureID(), 64, 64);
        for (int y = 0; y < 64; y += 5)
            for (int x = 0; x < 64; x += 3)
            {
                const bool light = ((x / 8 + y / 8) % 2) == 0;
                const uint8_t* p = &near[(size_t(y) * 64 + x) * 4];
                EXPECT_EQ(p[0], light ? 200 : 60) << x << "," << y;
                EXPECT_EQ(p[1], light ? 200 : 90) << x << "," << y;
                EXPECT_EQ(p[2], light ? 190 : 50) << x << "," << y;
            }
        // Far: 4 x 4 pixels show level 4, where every texel averages light and dark squares.
        const std::vector<uint8_t> far = program.Draw(checker->GetTextureID(), 4, 4);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_NEAR(far[i * 4 + 0], 130, 2) << i;
            EXPECT_NEAR(far[i * 4 + 1], 145, 2) << i;
            EXPECT_NEAR(far[i * 4 + 2], 120, 2) << i;
        }
    }
    CleanupPersistentManager();
    StopHeadlessDevice();
}

TEST_F(DemoDataWriterTest, TheTexturesLoadOnEitherThreadAndSampleAsTheRecipesMadeThem)
{
    WriteFolder(DemoDataOptions(), true);
    ORBEL_START_HEADLESS_DEVICE(128, 128);
    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    // The recipes again, made here: what each sampled pixel must show.
    std::vector<Texture2D*> recipes;
    for (const DemoTextureRecipe& recipe : GetDemoTextureRecipes())
        recipes.push_back(recipe.build());
    ASSERT_EQ(recipes.size(), 6u);
    auto expectedPixel = [&](size_t index, int x, int y) {
        const Texture2D& recipe = *recipes[index];
        if (recipe.GetTextureFormat() == kTexFormatDXT1)
        {
            // Blocks bottom row first, each of one 5:6:5 colour widened by repeating its top bits.
            const uint16_t c = DemoSolidBlockColor(x / 4, y / 4);
            const int r = c >> 11, g = (c >> 5) & 63, b = c & 31;
            return std::vector<int>{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255};
        }
        const int bytes = recipe.GetTextureFormat() == kTexFormatRGB24 ? 3 : 4;
        const uint8_t* p = recipe.GetRawImageData() + (size_t(y) * recipe.GetDataWidth() + x) * bytes;
        return std::vector<int>{p[0], p[1], p[2], bytes == 4 ? p[3] : 255};
    };

    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "loading thread" : "main thread");
        std::vector<int> ids = StoredInstanceIDsOfClass("sharedassets0.assets", Texture2D::kClassID);
        ASSERT_EQ(ids.size(), recipes.size());
        if (threaded)
        {
            // The loading thread reads and queues them, then waits for their integration; each
            // frame uploads the queue, then integrates, as the preload manager does.
            std::atomic<bool> integrated{false};
            std::thread loader([&] {
                persistent.LoadObjectsThreaded(ids.data(), int(ids.size()), nullptr);
                persistent.WaitForIntegration();
                integrated.store(true);
            });
            while (!integrated.load())
            {
                UploadQueuedTextures();
                persistent.IntegrateThreadLoadedObjects(0.004f);
                std::this_thread::yield();
            }
            loader.join();
        }
        SamplerProgram program(kSample2D);
        for (size_t i = 0; i < ids.size(); ++i)
        {
            Texture2D* texture = PPtr<Texture2D>(ids[i]).Resolve();
            ASSERT_NE(nullptr, texture);
            SCOPED_TRACE(texture->GetName());
            ASSERT_TRUE(texture->IsUploaded());
            texture->SetFilterMode(0);
            const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
            const std::vector<uint8_t> pixels = program.Draw(texture->GetTextureID(), width, height);
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const std::vector<int> want = expectedPixel(i, x, y);
                    const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                    bool same = true;
                    for (int c = 0; c < 4; ++c)
                        same = same && std::abs(int(p[c]) - want[c]) <= 1;
                    if (!same && wrong++ == 0)
                        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ","
                                      << int(p[3]) << ", expected " << want[0] << "," << want[1] << "," << want[2] << "," << want[3];
                }
            EXPECT_EQ(wrong, 0);
        }
        for (int id : ids)
            DeleteObjectByInstanceID(id);
        persistent.UnloadUnusedFiles();
    }
    for (Texture2D* recipe : recipes)
        DeleteObjectNow(recipe);
    CleanupPersistentManager();
    StopHeadlessDevice();
}

namespace
{
typedef std::array<float, 3> DemoColor;

// What the Diffuse shader gives a surface of that albedo and normal under the demo's directional
// light and ambient: albedo x (light colour x intensity x max(0, n.l) + ambient). The light's
// Euler angles (x, y) turn its forward axis to (cos x sin y, -sin x, cos x cos y).
DemoColor DiffuseUnderDemoLight(const DemoColor& albedo, const Vector3f& normal, const float lightEuler[3])
{
    const float x = lightEuler[0] * kPI / 180.0f, y = lightEuler[1] * kPI / 180.0f;
    const Vector3f towardLight{-std::cos(x) * std::sin(y), std::sin(x), -std::cos(x) * std::cos(y)};
    const float ndotl = std::max(0.0f, Dot(normal, towardLight));
    // The light's colour and intensity as the level's content file gives them.
    const ContentNode* color = ContentComponentField(FirstLevelContent(), "Directional Light", "Light", "m_Color");
    const ContentNode* intensity = ContentComponentField(FirstLevelContent(), "Directional Light", "Light", "m_Intensity");
    EXPECT_TRUE(color != nullptr && intensity != nullptr);
    DemoColor out;
    for (int c = 0; c < 3; ++c)
        out[c] = albedo[c] * (ContentNumber(color != nullptr ? color->Get(std::string(1, "rgb"[c])) : nullptr) * ContentNumber(intensity) * ndotl +
                              kDemoAmbientLight[c]);
    return out;
}

// The colour the frame shows where the camera sees the world point.
std::array<int, 3> ScreenPixelAt(const Camera& camera, GfxDevice& device, const Vector3f& world)
{
    const Vector3f screen = camera.WorldToScreenPoint(world);
    uint8_t rgba[4] = {};
    EXPECT_TRUE(device.CaptureScreenshot(int(screen.x), int(screen.y), 1, 1, rgba));
    return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
}

// The first level's light's turn in degrees about x, then y, as its content file turns it.
const float kDemoLightEuler[3] = {50.0f, -30.0f, 0.0f};

// A vector field of the `class: Transform` the first level's content file gives the object at that
// path (m_LocalPosition, m_LocalScale); zero when it gives none.
Vector3f FirstLevelTransform(const std::string& path, const char* field)
{
    float value[3] = {0.0f, 0.0f, 0.0f};
    const ContentNode* given = ContentTransformField(FirstLevelContent(), path, field);
    EXPECT_NE(given, nullptr) << path << " " << field;
    if (given != nullptr)
        ContentVector(*given, value);
    return {value[0], value[1], value[2]};
}

DemoColor DemoMaterialColor(const char* name)
{
    // The file's "_Color" (its saved colours' one entry), red, green and blue.
    for (const ContentAsset& asset : DemoMaterialContent())
    {
        const ContentNode* properties = asset.name == name ? asset.fields.Get("m_SavedProperties") : nullptr;
        const ContentNode* colors = properties != nullptr ? properties->Get("m_Colors") : nullptr;
        const ContentNode* color = colors != nullptr && colors->items.size() == 1 ? colors->items[0].Get("second") : nullptr;
        if (color != nullptr && color->items.size() == 4)
            return {std::stof(color->items[0].text), std::stof(color->items[1].text), std::stof(color->items[2].text)};
    }
    ADD_FAILURE() << name;
    return {0, 0, 0};
}
} // namespace

// The player's first frame of the written level, without the physics and scripts that would move
// the rider: its camera draws the ground's checker, the body and the wheels lit by the level's
// directional light and ambient over the camera's background, and the rider's shadow on the
// ground.
TEST_F(DemoDataWriterTest, TheFirstLevelDrawsItsGroundBodyAndWheelsLitOverTheBackground)
{
    const int width = 240, height = 160;
    StartPlayerOnFirstLevel(width, height, false);
    if (HasFatalFailure())
        return;

    Camera& camera = RenderLevelFrame(width, height);
    RenderManager& manager = GetRenderManager();
    GfxDevice& device = GetGfxDevice();
    // The main camera, then the touch controls' camera and the HUD's, which see only their layers.
    EXPECT_EQ(3, manager.GetCamerasRenderedLastFrame());
    // The light's shadow map first: the ground, the body and the two wheels merged into one.
    // Then the view: ground and body one call each, each wheel on its own (renderers that cast
    // shadows are not merged while the map is in use), the billboard (its shader has no caster
    // pass), then the sign and the echo panel; the back wheel's trail has one point so far and
    // draws nothing. The 2D disc's ledge casts too, and with the disc it is drawn in the view: two
    // calls more. The spectator's seventeen boxes cast and are drawn, one call each; the walker and
    // its crate cast and are drawn: two casters, four calls more.
    EXPECT_EQ(5 + 17 + 2, device.GetFrameStats().shadowCasters);
    EXPECT_EQ(3 + 7 + 2 + 17 + 4, device.GetFrameStats().drawCalls);
    // The level's scenery is culled through its baked occlusion data: the ground, the billboard,
    // the echo panel (its script scrolls only its texture), the ledge and the walker's crate are
    // the data's objects, in order.
    const char* const scenery[] = {"Ground", "Billboard", "Echo Panel", "Ledge 2D", "Walker Crate"};
    ASSERT_EQ(GetRendererScene().GetStaticObjectCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        BaseRenderer* renderer = GetRendererScene().GetNode(i).renderer;
        ASSERT_NE(renderer, nullptr) << scenery[i];
        EXPECT_STREQ(static_cast<Renderer*>(renderer)->GetGameObject().GetName(), scenery[i]);
    }
    auto pixelAt = [&](const Vector3f& world) { return ScreenPixelAt(camera, device, world); };
    auto expectColor = [](const DemoColor& expected, const std::array<int, 3>& actual, const char* what) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::min(expected[c], 1.0f) * 255.0f, actual[c], 2.0f) << what << " channel " << c;
    };
    const float* lightEuler = kDemoLightEuler;
    const Vector3f front{0, 0, -1}, up{0, 1, 0};
    // The body's face toward the camera, and the front wheel's cap: the rider's places in the
    // content file place them.
    const Vector3f rider = FirstLevelTransform("Rider", "m_LocalPosition");
    const Vector3f bodyPlace = FirstLevelTransform("Rider/Body", "m_LocalPosition");
    const Vector3f bodyFace = rider + bodyPlace - Vector3f{0, 0, FirstLevelTransform("Rider/Body", "m_LocalScale").z * 0.5f};
    expectColor(DiffuseUnderDemoLight(DemoMaterialColor("Rider Body"), front, lightEuler), pixelAt(bodyFace), "the body");
    const Vector3f wheelCap = rider + FirstLevelTransform("Rider/Wheel Front", "m_LocalPosition") -
                              Vector3f{0, 0, 0.125f * FirstLevelTransform("Rider/Wheel Front", "m_LocalScale").z};
    expectColor(DiffuseUnderDemoLight(DemoMaterialColor("Wheel"), front, lightEuler), pixelAt(wheelCap), "the wheel");
    // Two neighbouring checker squares of the ground: its u runs 10 times over the 100 units, its
    // v once over the 10 units of depth, so each 8-texel square is 1.25 units wide; the points
    // lie in the middle of squares (0, 0), light, and (0, 1), dark.
    DemoColor light, dark;
    for (int c = 0; c < 3; ++c)
    {
        light[c] = kDemoCheckerLight[c] / 255.0f;
        dark[c] = kDemoCheckerDark[c] / 255.0f;
    }
    expectColor(DiffuseUnderDemoLight(light, up, lightEuler), pixelAt({0.625f, 0, -4.375f}), "a light square");
    expectColor(DiffuseUnderDemoLight(dark, up, lightEuler), pixelAt({0.625f, 0, -3.125f}), "a dark square");
    // The light casts hard shadows: where the back half of the body (centred 0.4 behind the
    // rider's centre, 1.5 up) throws its shadow along the light's direction onto the ground, the
    // ground has the ambient light alone, between the dark and the light square's colours under
    // it (the point lies near a border of the filtered checker).
    {
        const float x = lightEuler[0] * kPI / 180.0f, y = lightEuler[1] * kPI / 180.0f;
        const Vector3f along{std::cos(x) * std::sin(y), -std::sin(x), std::cos(x) * std::cos(y)};
        const Vector3f inBody = rider + Vector3f{-0.4f, bodyPlace.y, 0.0f};
        const std::array<int, 3> shadowed = pixelAt(inBody + along * (inBody.y / -along.y));
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_GE(shadowed[c], dark[c] * kDemoAmbientLight[c] * 255.0f - 2.0f) << "the shadow, channel " << c;
            EXPECT_LE(shadowed[c], light[c] * kDemoAmbientLight[c] * 255.0f + 2.0f) << "the shadow, channel " << c;
        }
    }
    // The sign's white centre through the sprite material, tinted (1, 0.5, 0, 1): the bytes 255,
    // 128 (0.5 x 255 + 0.5, truncated) and 0, drawn opaque over what is behind.
    const Vector3f sign = FirstLevelTransform("Sign", "m_LocalPosition");
    EXPECT_EQ((std::array<int, 3>{255, 128, 0}), pixelAt(sign));
    // Beside the disc (0.6 units from its centre, past its 30-texel radius of 64 a unit) the
    // transparent texels leave the background.
    const std::array<int, 3> besideSign = pixelAt(sign + Vector3f{0, 0.6f, 0});
    // The camera's background as the level's content file gives it.
    const ContentNode* given = ContentComponentField(FirstLevelContent(), "Main Camera", "Camera", "m_BackGroundColor");
    ASSERT_NE(nullptr, given);
    const DemoColor background = {ContentNumber(given->Get("r")), ContentNumber(given->Get("g")), ContentNumber(given->Get("b"))};
    expectColor(background, besideSign, "beside the sign");
    // Above the horizon the camera's background.
    uint8_t rgba[4] = {};
    ASSERT_TRUE(device.CaptureScreenshot(2, height - 3, 1, 1, rgba));
    expectColor(background, {rgba[0], rgba[1], rgba[2]}, "the background");

    gPlayerRegistersRenderingClasses = false;
    PlayerShutdown(true, true);
    StopHeadlessDevice();
}

// The billboard's procedural material loads with its archive and both outputs bound to its
// shader's textures; the first level's load waits until the worker generated them, each output
// samples as the kit computes the material's graph, and the drawn level shows their product.
TEST_F(DemoDataWriterTest, TheBillboardsOutputsGenerateWhileTheFirstLevelLoadsAsTheKitComputesThem)
{
    const int width = 240, height = 160;
    StartPlayerOnFirstLevel(width, height, false);
    if (HasFatalFailure())
        return;
    ProceduralMaterial* material = nullptr;
    std::vector<Object*> found;
    Object::CollectDerivedObjects(GameObject::kClassID, found, false);
    for (Object* object : found)
        if (std::strcmp(object->GetName(), "Billboard") == 0)
            if (MeshRenderer* renderer = static_cast<GameObject*>(object)->GetComponent<MeshRenderer>())
                material = dynamic_cast<ProceduralMaterial*>(renderer->GetMaterial(0).Resolve());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetLoadingBehavior(), 1);
    EXPECT_FALSE(material->IsUnsupported());
    EXPECT_EQ(material->GetShader()->GetShaderName(), "Game/Billboard");
    const struct
    {
        const char* name;
        const char* property;
        uint32_t uid;
    } outputs[] = {{"Billboard Pattern", "_MainTex", kDemoBillboardPatternUid}, {"Billboard Shade", "_ShadeTex", kDemoBillboardShadeUid}};
    ASSERT_EQ(material->GetTextures().size(), std::size(outputs));
    for (ProceduralTexture* texture : material->GetTextures())
        ASSERT_TRUE(texture != nullptr && texture->HasBeenGenerated()) << "the load waited for the generation";

    Camera& camera = RenderLevelFrame(width, height);
    GfxDevice& device = GetGfxDevice();
    // The billboard shows its pattern times its shade, unlit: at (u, v) = (0.125, 0.375), in the
    // middle of a dark cell of the 4 x 4 checker, the dark colour times the tint blended half-way
    // into the gradient from the shade's bottom colour to white (within 3: the gradient moves
    // about one level a texel).
    const Vector3f billboard = FirstLevelTransform("Billboard", "m_LocalPosition");
    const Vector3f billboardScale = FirstLevelTransform("Billboard", "m_LocalScale");
    const float u = 0.125f, v = 0.375f;
    const std::array<int, 3> shown =
        ScreenPixelAt(camera, device, {billboard.x + (u - 0.5f) * billboardScale.x, billboard.y + (v - 0.5f) * billboardScale.y, billboard.z});
    for (int c = 0; c < 3; ++c)
    {
        const float shade = 0.5f * (kDemoBillboardShadeBottom[c] + (1.0f - kDemoBillboardShadeBottom[c]) * v) + 0.5f * kDemoBillboardTint[c];
        EXPECT_NEAR(kDemoBillboardDark[c] * shade * 255.0f, shown[c], 3.0f) << "the billboard, channel " << c;
    }
    {
        // The sampling program goes before the device does.
        SamplerProgram program(kSample2D);
        for (size_t i = 0; i < std::size(outputs); ++i)
        {
            SCOPED_TRACE(outputs[i].name);
            ProceduralTexture* texture = material->GetTextures()[i];
            EXPECT_STREQ(texture->GetName(), outputs[i].name);
            EXPECT_EQ(material->GetTexture(FastPropertyName(outputs[i].property)), texture);
            const int size = kDemoBillboardOutputSize;
            EXPECT_EQ(texture->GetDataWidth(), size);
            texture->SetFilterMode(0);
            const std::vector<uint8_t> shown = program.Draw(texture->GetTextureID(), size, size);
            const std::vector<unsigned char> computed = KitOutputPixels(BuildDemoBillboardPackage(), outputs[i].uid);
            ASSERT_EQ(computed.size(), shown.size());
            int wrong = 0;
            for (size_t p = 0; p < shown.size(); p += 4)
                for (int c = 0; c < 3; ++c) // alpha is the shuffle's: these outputs have none
                    if (shown[p + c] != computed[p + c] && wrong++ == 0)
                        ADD_FAILURE() << "texel " << p / 4 << " channel " << c << " is " << int(shown[p + c]) << ", the kit's "
                                      << int(computed[p + c]);
            EXPECT_EQ(wrong, 0);
        }
    }
    // The two outputs differ as the graph says: a dark cell of the checker at texel (8, 24), and
    // the shade rising from its bottom row to its top.
    const std::vector<unsigned char> pattern = KitOutputPixels(BuildDemoBillboardPackage(), kDemoBillboardPatternUid);
    const std::vector<unsigned char> shade = KitOutputPixels(BuildDemoBillboardPackage(), kDemoBillboardShadeUid);
    ASSERT_EQ(pattern.size(), size_t(kDemoBillboardOutputSize * kDemoBillboardOutputSize * 4));
    ASSERT_EQ(shade.size(), pattern.size());
    EXPECT_EQ(int(pattern[(24 * 64 + 8) * 4]), int(std::lround(kDemoBillboardDark[0] * 255)));
    EXPECT_EQ(int(pattern[0]), 255);
    EXPECT_LT(shade[0], shade[(63 * 64) * 4]);

    gPlayerRegistersRenderingClasses = false;
    PlayerShutdown(true, true);
    StopHeadlessDevice();
}

// The light pre-pass over the written level: two point lights beside the ground, one seen small
// (drawn through the icosahedron) and one large (the icosphere), and a spot light aimed down at it
// (the pyramid), each marked in the stencil before it lights, light the ground as the forward
// path's additive passes do; only the volumes' insides are lit.
TEST_F(DemoDataWriterTest, TheLightVolumesLightTheGroundOnThePrePassPathAsOnTheForwardPath)
{
    const int width = 240, height = 160;
    StartPlayerOnFirstLevel(width, height, false);
    if (HasFatalFailure())
        return;
    GetQualitySettings().SetPixelLightCount(4);
    const struct
    {
        int type;
        Vector3f position;
        float range;
    } lights[] = {
        {kLightTypePoint, {3.0f, 0.5f, -3.5f}, 1.5f},
        {kLightTypePoint, {-3.0f, 1.0f, -2.5f}, 5.0f},
        {kLightTypeSpot, {1.0f, 2.5f, -1.5f}, 5.0f},
    };
    std::vector<Light*> made;
    for (const auto& l : lights)
    {
        static const char* const kComponents[] = {"Transform", "Light", nullptr};
        GameObject& object = CreateGameObject("Test Light", kComponents);
        object.GetComponent<Transform>()->SetPosition(l.position);
        object.GetComponent<Transform>()->SetLocalEulerAngles({90, 0, 0});
        Light& light = *object.GetComponent<Light>();
        light.SetType(l.type);
        light.SetColor({1.0f, 0.8f, 0.6f, 1.0f});
        light.SetIntensity(1.0f);
        light.SetRange(l.range);
        light.SetSpotAngle(70.0f);
        light.SetEnabled(false);
        made.push_back(&light);
    }
    // Ground points under each light and around it, inside and outside its reach.
    std::vector<Vector3f> points;
    for (const auto& l : lights)
        for (float dx : {-1.2f, -0.4f, 0.0f, 0.5f, 1.5f})
            for (float dz : {-0.6f, 0.0f, 0.7f})
                points.push_back({l.position.x + dx, 0.0f, l.position.z + dz});
    auto readPoints = [&](Camera& camera) {
        std::vector<std::array<int, 3>> out;
        for (const Vector3f& p : points)
            out.push_back(ScreenPixelAt(camera, GetGfxDevice(), p));
        return out;
    };
    Camera& camera = RenderLevelFrame(width, height);
    camera.SetRenderingPath(kRenderPathPrePass);
    ASSERT_EQ(kRenderPathPrePass, camera.GetRenderingPath());
    RenderLevelFrame(width, height);
    const std::vector<std::array<int, 3>> unlit = readPoints(camera);
    for (Light* light : made)
        light->SetEnabled(true);
    camera.SetRenderingPath(kRenderPathForward);
    RenderLevelFrame(width, height);
    const std::vector<std::array<int, 3>> forward = readPoints(camera);
    camera.SetRenderingPath(kRenderPathPrePass);
    RenderLevelFrame(width, height);
    const std::vector<std::array<int, 3>> prePass = readPoints(camera);
    int lit = 0;
    for (size_t i = 0; i < points.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(forward[i][c], prePass[i][c], 3) << "ground point " << i << " channel " << c;
    // Each light reaches the ground under it, and the small one nothing past its range.
    for (size_t l = 0; l < std::size(lights); ++l)
        lit += prePass[l * 15 + 7][0] > unlit[l * 15 + 7][0] + 8 ? 1 : 0;
    EXPECT_EQ(3, lit);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(unlit[13][c], prePass[13][c]) << "beyond the small light's reach, channel " << c;

    gPlayerRegistersRenderingClasses = false;
    PlayerShutdown(true, true);
    StopHeadlessDevice();
}

// The engine's primitive shapes over the built-in resources the builder writes: each named after
// its shape with the shape's collider, built-in mesh and the default material, the cube drawn
// lit by the level's light.
TEST_F(DemoDataWriterTest, PrimitivesTakeTheirBuiltinMeshColliderAndTheDefaultMaterial)
{
    const int width = 240, height = 160;
    StartPlayerOnFirstLevel(width, height, true);
    if (HasFatalFailure())
        return;

    const int before = LiveObjectCount();
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(LiveObjectCount(), before) << "nothing is made for a type outside 0 to 5";

    const struct
    {
        int type;
        const char* name;
        int collider;
        const char* mesh;
    } shapes[] = {
        {0, "Sphere", SphereCollider::kClassID, "Sphere"},     {1, "Capsule", CapsuleCollider::kClassID, "Capsule"},
        {2, "Cylinder", CapsuleCollider::kClassID, "Cylinder"}, {3, "Cube", BoxCollider::kClassID, "Cube"},
        {4, "Plane", MeshCollider::kClassID, "Plane"},         {5, "Quad", MeshCollider::kClassID, "Quad"},
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        GameObject* primitive = CreatePrimitive(shape.type);
        ASSERT_NE(primitive, nullptr);
        EXPECT_STREQ(primitive->GetName(), shape.name);
        EXPECT_TRUE(primitive->IsActive());
        std::vector<int> classes;
        for (int i = 0; i < primitive->GetComponentCount(); ++i)
            classes.push_back(primitive->GetComponentClassIDAtIndex(i));
        EXPECT_EQ(classes, (std::vector<int>{Transform::kClassID, MeshFilter::kClassID, shape.collider, MeshRenderer::kClassID}));
        const Mesh* mesh = primitive->GetComponent<MeshFilter>()->GetSharedMesh().Resolve();
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(mesh->GetName(), shape.mesh);
        EXPECT_EQ(primitive->GetComponent<MeshRenderer>()->GetMaterial(0).Resolve(), Material::GetDefaultMaterial());
        if (const CapsuleCollider* capsule = primitive->GetComponent<CapsuleCollider>()) {
            EXPECT_EQ(capsule->GetHeight(), 2.0f);
        }
        if (const BoxCollider* box = primitive->GetComponent<BoxCollider>())
        {
            // Fitted to the unit cube around its centre.
            EXPECT_EQ(box->GetSize(), (Vector3f{1, 1, 1}));
            EXPECT_EQ(box->GetCenter(), (Vector3f{0, 0, 0}));
        }
        if (shape.type != 3)
            DestroyObjectWithChecks(primitive, false);
    }

    // The cube, placed before the camera, shows its face lit like any white diffuse surface.
    GameObject* cube = nullptr;
    std::vector<Object*> found;
    Object::CollectDerivedObjects(GameObject::kClassID, found, false);
    for (Object* object : found)
        if (std::strcmp(object->GetName(), "Cube") == 0)
            cube = static_cast<GameObject*>(object);
    ASSERT_NE(cube, nullptr);
    cube->GetComponent<Transform>()->SetPosition(Vector3f{0, 2.5f, -5.0f});
    RenderManager& manager = GetRenderManager();
    manager.SetWindowRect({0, 0, float(width), float(height)});
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colors[1] = {device.GetBackBufferColorSurface()};
    device.SetRenderTargets(1, colors, device.GetBackBufferDepthSurface(), 0, 0);
    manager.RenderFrame();
    Camera& camera = *manager.GetOnscreenCameras().front().Resolve();
    const Vector3f face = camera.WorldToScreenPoint(Vector3f{0, 2.5f, -5.5f});
    uint8_t rgba[4] = {};
    ASSERT_TRUE(device.CaptureScreenshot(int(face.x), int(face.y), 1, 1, rgba));
    const DemoColor lit = DiffuseUnderDemoLight({1, 1, 1}, Vector3f{0, 0, -1}, kDemoLightEuler);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(std::min(lit[c], 1.0f) * 255.0f, rgba[c], 2.0f) << "channel " << c;

    gPlayerRegistersRenderingClasses = false;
    gPlayerRegistersPhysicsClasses = false;
    PlayerShutdown(true, true);
    StopHeadlessDevice();
}

// The light pre-pass draws point lights as an icosahedron or an icosphere scaled by their range
// and spot lights as a pyramid scaled to their cone: the built-in meshes hold positions alone,
// their faces turned outwards, and hold the unit sphere (the pyramid the cone of 45 degrees
// around +z out to 1).
TEST_F(DemoDataWriterTest, TheLightVolumesAreBuiltinMeshesThatHoldTheirLights)
{
    StartPlayerOnFirstLevel(64, 64, false);
    if (HasFatalFailure())
        return;
    const struct
    {
        const char* fileName;
        int vertices, triangles;
        float farthest;   // no vertex further from the origin
    } volumes[] = {{"icosahedron.fbx", 12, 20, 1.26f}, {"icosphere.fbx", 162, 320, 1.02f}, {"pyramid.fbx", 5, 6, 1.74f}};
    for (const auto& volume : volumes)
    {
        SCOPED_TRACE(volume.fileName);
        Mesh* mesh = static_cast<Mesh*>(GetBuiltinResources().GetResource(Mesh::kClassID, volume.fileName));
        ASSERT_NE(mesh, nullptr);
        std::vector<Vector3f> positions(mesh->GetVertexCount());
        mesh->GetVertices(positions.data());
        MeshIndexList triangles;
        mesh->GetTriangles(triangles);
        EXPECT_EQ(volume.vertices, int(positions.size()));
        EXPECT_EQ(volume.triangles * 3, int(triangles.size()));
        for (const Vector3f& p : positions)
            EXPECT_LE(Magnitude(p), volume.farthest);
        const bool pyramid = std::strcmp(volume.fileName, "pyramid.fbx") == 0;
        // A point well inside: the centre, or halfway up the pyramid's axis.
        const Vector3f inside = pyramid ? Vector3f{0, 0, 0.5f} : Vector3f{0, 0, 0};
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        {
            const Vector3f a = positions[triangles[i]], b = positions[triangles[i + 1]], c = positions[triangles[i + 2]];
            const Vector3f n = Normalize(Cross(b - a, c - a));
            EXPECT_GT(Dot(n, a - inside), 0.0f) << "triangle " << i / 3 << " faces inwards";
            if (!pyramid)
            {
                EXPECT_GE(Dot(n, a), 1.0f - 1e-4f) << "triangle " << i / 3 << " cuts into the unit sphere";
                continue;
            }
            // Points of the cone (|x|, |y| <= z <= 1) lie behind every face.
            for (const Vector3f& p : {Vector3f{1, 1, 1}, Vector3f{-1, 1, 1}, Vector3f{0.7f, -0.7f, 0.99f}, Vector3f{0, 0, 0.001f}})
                EXPECT_LE(Dot(n, p - a), 1e-5f) << "triangle " << i / 3;
        }
    }
    gPlayerRegistersRenderingClasses = false;
    PlayerShutdown(true, true);
    StopHeadlessDevice();
}

TEST_F(DemoDataWriterTest, PlayerStartsOnTheFolderWithoutManagersFromCodeAndFindsBothScenes)
{
    DemoDataOptions options;
    options.extraIdleGameObjects = 3;
    options.productName = "Idle Rider";
    WriteFolder(options, false);
    RestartObjectRuntime();

    LogCapture capture;
    ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder, m_Folder)) << capture.AllText();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << capture.AllText();
    const std::string text = capture.AllText();
    EXPECT_EQ(std::string::npos, text.find("creating from code")) << text;
    EXPECT_EQ(std::string::npos, text.find("Too many instances")) << text;
    EXPECT_EQ("Idle Rider", GetPlayerSettingsPtr()->productName);
    BuildSettings& build = GetBuildSettings();
    ASSERT_EQ(2, build.GetLevelCount());
    EXPECT_EQ("DemoStart", build.GetLevelName(0));
    EXPECT_EQ("mainData", build.GetLevelFileName(0));
    EXPECT_EQ("level0", build.GetLevelFileName(1));
    // The demo's crate takes pointer messages.
    EXPECT_TRUE(build.usesOnMouseEvents);

    ExpectScene(m_Folder + "/mainData", ExpectedObjectsOf(FirstLevelContent()), 3);
    ContentScene secondLevel;
    std::string error;
    ASSERT_TRUE(ReadDemoSecondLevelContent(secondLevel, &error)) << error;
    ExpectScene(m_Folder + "/level0", ExpectedObjectsOf(secondLevel), 3);

    // The ride controls' axes follow the default ones, their keys stored by name.
    const InputManager* input = GetInputManagerPtr();
    ASSERT_NE(nullptr, input);
    std::map<std::string, std::vector<std::string>> keysByAxis;
    for (const InputAxis& axis : input->m_Axes)
        for (int code : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton})
            if (code != 0)
                keysByAxis[axis.m_Name].push_back(KeyNameFromCode(code));
    EXPECT_EQ((std::vector<std::string>{"space", "joystick button 0"}), keysByAxis["Pedal"]);
    EXPECT_EQ((std::vector<std::string>{"r", "joystick button 3"}), keysByAxis["Restart"]);
    EXPECT_EQ((std::vector<std::string>{"m", "joystick button 2"}), keysByAxis["Mode"]);
    EXPECT_EQ((std::vector<std::string>{"right", "left", "d"}), keysByAxis["Lean"]);
    EXPECT_EQ((std::vector<std::string>{"up", "down", "w"}), keysByAxis["Throttle"]);
    EXPECT_EQ("Horizontal", input->m_Axes.front().m_Name) << "the default axes come first";
}

TEST_F(DemoDataWriterTest, UnwritableFolderAndMissingClassesAreReported)
{
    std::string error;
    EXPECT_FALSE(WriteDemoDataFolder(m_Folder, DemoDataOptions(), &error));
    EXPECT_EQ("the GameObject and Transform classes are not registered", error);

    RegisterCoreEngineClasses();
    RunClassRegistrations();
    InitManagerContext();
    EXPECT_FALSE(WriteDemoDataFolder(m_Folder + "/no/such/folder", DemoDataOptions(), &error));
    EXPECT_EQ("could not write " + m_Folder + "/no/such/folder/mainData", error);
    EXPECT_EQ(0, LiveObjectCount());
}

// A scene's list of content files is read in order, each laid over the ones before: a later file's
// component stands in whole for an earlier one's of the same script, the earlier file's other
// components and objects stay, the later file's objects are added; a listed file that is missing
// stops the reading with its path.
TEST_F(DemoDataWriterTest, ASceneReadsItsContentFilesEachLaidOverTheOnesBefore)
{
    const auto write = [this](const char* file, const char* text) { std::ofstream(m_Folder + "/" + file) << text; };
    write("Levels.yaml", "scene: Levels\n"
                         "objects:\n"
                         "  - name: EndButton\n"
                         "    components:\n"
                         "      - {class: Transform, fields: {m_LocalPosition: [1, 2, 0]}}\n"
                         "      - {script: UIButtonSendMessage, fields: {messageName: PlayNextLevel, includeChildren: true}}\n"
                         "  - name: Rider\n");
    write("Tutorials.yaml", "scene: Tutorials\n"
                            "objects:\n"
                            "  - name: EndButton\n"
                            "    components:\n"
                            "      - {script: UIButtonSendMessage, fields: {messageName: LoadNextPart}}\n"
                            "  - name: Tutorial\n");
    ContentScene scene;
    std::string error;
    ASSERT_TRUE(ReadGameContentFiles(m_Folder, {"Levels.yaml", "Tutorials.yaml"}, scene, &error)) << error;
    EXPECT_EQ(scene.name, "Levels");
    ASSERT_EQ(scene.objects.size(), 3u);
    EXPECT_EQ(scene.objects[2].name, "Tutorial");
    EXPECT_NE(scene.Find("Rider"), nullptr);
    const ContentObject* end = scene.Find("EndButton");
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->components.size(), 2u);
    EXPECT_EQ(end->components[0].className, "Transform");
    const ContentComponent& message = end->components[1];
    EXPECT_EQ(message.script, "UIButtonSendMessage");
    ASSERT_NE(message.fields.Get("messageName"), nullptr);
    EXPECT_EQ(message.fields.Get("messageName")->text, "LoadNextPart");
    EXPECT_EQ(message.fields.Get("includeChildren"), nullptr) << "the earlier file's component is replaced whole";
    EXPECT_EQ(message.mark.File(), m_Folder + "/Tutorials.yaml");

    EXPECT_FALSE(ReadGameContentFiles(m_Folder, {"Levels.yaml", "Tutorial.yaml"}, scene, &error));
    EXPECT_EQ(error, m_Folder + "/Tutorial.yaml: cannot be read");
    // A fault of a later file names that file's line.
    write("Bad.yaml", "scene: Bad\nobjects:\n  - components: []\n");
    EXPECT_FALSE(ReadGameContentFiles(m_Folder, {"Levels.yaml", "Bad.yaml"}, scene, &error));
    EXPECT_EQ(error.rfind(m_Folder + "/Bad.yaml:3:", 0), 0u) << error;
}
// In a scene made whole from its content, a `when:` component is written only with its option:
// left out without it; with it made where its object's first `when:` component stands (the
// components after it in the file follow), the image effects in the option's order, then the
// authorization request with the option's mode over the file's. A `when:`
// the builder does not read stops the build at its place.
TEST(DemoContentOptionsTest, AWholeScenesWhenComponentsFollowTheBuildersOptions)
{
    const char* text = "scene: a\n"
                       "objects:\n"
                       "  - name: Camera\n"
                       "    components:\n"
                       "      - {script: Follow}\n"
                       "      - {script: VignetteAberrationEffect, when: effects}\n"
                       "      - {script: DemoAuthorizationRequest, when: authorization-request, fields: {mode: 3}}\n"
                       "      - {script: TapBlurEffect, when: effects}\n"
                       "      - {class: Camera}\n"
                       "      - {class: AudioListener}\n"
                       "    children:\n"
                       "      - name: Inner\n"
                       "        components: [{script: DemoAuthorizationRequest, when: authorization-request}, {script: Spin}]\n";
    const auto written = [text](const DemoDataOptions& options) {
        ContentNode node;
        ContentScene scene;
        std::string error;
        EXPECT_TRUE(ReadContentText(text, "a.yaml", node, &error) && ReadContentScene(node, scene, &error)) << error;
        EXPECT_TRUE(ApplyContentOptionsToWholeScene(scene, options, &error)) << error;
        std::vector<std::string> made;
        for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(scene))
            for (const ContentComponent& component : placed.object->components)
            {
                const ContentNode* mode = component.fields.Get("mode");
                made.push_back(placed.path + ":" + component.className + component.script + (mode != nullptr ? "=" + mode->text : ""));
            }
        return made;
    };
    EXPECT_EQ(written(DemoDataOptions()), (std::vector<std::string>{"Camera:Follow", "Camera:Camera", "Camera:AudioListener", "Camera/Inner:Spin"}));
    DemoDataOptions options;
    options.cameraEffects = {"TapBlurEffect", "VignetteAberrationEffect"};
    options.authorizationRequestMode = 5;
    EXPECT_EQ(written(options), (std::vector<std::string>{"Camera:Follow", "Camera:TapBlurEffect", "Camera:VignetteAberrationEffect",
                                                          "Camera:DemoAuthorizationRequest=5", "Camera:Camera", "Camera:AudioListener",
                                                          "Camera/Inner:DemoAuthorizationRequest=5", "Camera/Inner:Spin"}));
    options = DemoDataOptions();
    options.cameraEffects = {"VignetteAberrationEffect"};
    EXPECT_EQ(written(options), (std::vector<std::string>{"Camera:Follow", "Camera:VignetteAberrationEffect", "Camera:Camera",
                                                          "Camera:AudioListener", "Camera/Inner:Spin"}));

    const struct
    {
        const char* component;
        const char* error;
    } kFaults[] = {
        {"{script: TapBlurEffect, when: effect}", "a.yaml:5:9: 'when' names no option of the builder: effect"},
        {"{class: Camera, when: effects}", "a.yaml:5:9: 'when' belongs to script components"},
        {"{script: Spin, when: effects}", "a.yaml:5:9: script Spin is no image effect the builder knows ('when: effects')"},
    };
    for (const auto& fault : kFaults)
    {
        ContentNode node;
        ContentScene scene;
        std::string error;
        ASSERT_TRUE(ReadContentText(std::string("scene: a\nobjects:\n  - name: Camera\n    components:\n      - ") + fault.component + "\n",
                                    "a.yaml", node, &error) &&
                    ReadContentScene(node, scene, &error))
            << error;
        EXPECT_FALSE(ApplyContentOptionsToWholeScene(scene, DemoDataOptions(), &error)) << fault.component;
        EXPECT_EQ(error, fault.error);
    }
}

