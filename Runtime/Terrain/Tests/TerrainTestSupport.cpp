/*
 * Starts a small engine runtime for each terrain test, supplies the objects the tests work on and
 * records what happens to them. SetUp opens the log capture before the runtime starts, and
 * TearDown closes them in reverse. Between the two, the recorder component appends terrain
 * messages to a global list, and the log helpers search the captured errors by substring.
 */
#include "TerrainTestSupport.h"

#include "Camera/CameraModule.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Textures/TexturesModule.h"
#include "Renderers/MeshRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"

// Shared by all recorders, so entries from several game objects interleave in arrival order; SetUp
// empties it so that no test sees another's messages.
std::vector<std::string> gTerrainMessages;

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainChangeRecorder, &TerrainChangeRecorder::InitializeClass, nullptr, nullptr)

void TerrainChangeRecorder::InitializeClass()
{
    RegisterMessageMethod<&TerrainChangeRecorder::OnTerrainChanged>(kOnTerrainChanged);
}

void TerrainChangeRecorder::OnTerrainChanged(int flags)
{
    GameObject* gameObject = GetGameObjectPtr();
    // Flags are written in decimal: flags 4 on an object named Hill gives "Hill 4". A recorder
    // without a game object writes "null" as the name.
    gTerrainMessages.push_back(std::string(gameObject != nullptr ? gameObject->GetName() : "null") + " " + std::to_string(flags));
    // The entry is already in the list here, so a callback can read its own message as the last
    // one.
    if (onMessage)
        onMessage(flags);
}

void TerrainTest::SetUp()
{
    m_Log = std::make_unique<LogCapture>();
    gTerrainMessages.clear();
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                       &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_Mesh, &RegisterClass_MeshFilter, &RegisterClass_MeshRenderer, &RegisterClass_Shader, &RegisterClass_Material, &RegisterClass_ScriptMapper,
                       &RegisterClass_SkinnedMeshRenderer, &RegisterTextureClasses, &RegisterPhysicsClasses, &RegisterTerrainClasses,
                       &RegisterCameraClasses, &RegisterClass_GraphicsSettings, &RegisterClass_PlayerSettings,
                       &RegisterClass_TerrainChangeRecorder});
    InitManagerContext();
    // The managers are created by class ID, so their classes must have been registered above, and
    // the context must exist before they are placed in it.
    SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
}

void TerrainTest::TearDown()
{
    // The capture outlives the runtime, so errors logged while objects are destroyed still reach
    // it.
    StopSceneRuntimeWithGameObjects();
    m_Log.reset();
}

TerrainData& TerrainTest::MakeTerrainData(int resolution, const Vector3f& size, const char* name)
{
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    data->SetName(name);
    data->GetHeightmap().SetResolution(resolution);
    data->GetHeightmap().SetSize(size);
    return *data;
}

GameObject& TerrainTest::MakeObject(const char* name, const Vector3f& position)
{
    // The null pointer ends the list of component names.
    static const char* const kPlain[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(name, kPlain);
    gameObject.GetComponent<Transform>()->SetPosition(position);
    return gameObject;
}

Component* TerrainTest::AddComponent(GameObject& gameObject, int classID)
{
    return AddComponentByClassID(gameObject, classID, nullptr);
}

int TerrainTest::CountErrors(const std::string& text)
{
    // Counts matching errors, not occurrences: one error containing the text twice adds 1.
    int count = 0;
    for (const std::string& error : LoggedErrors())
        if (error.find(text) != std::string::npos)
            ++count;
    return count;
}

bool TerrainTest::LoggedError(const std::string& text)
{
    return CountErrors(text) > 0;
}

void TerrainTest::ClearLog()
{
    // These lists are static, so clearing them needs no LogCapture instance and leaves m_Log in
    // place.
    LogCapture::s_Entries.clear();
    LogCapture::s_Printed.clear();
}
