#pragma once
// The start a camera benchmark shares: the headless device at 960 x 640, the object runtime with
// the scene, mesh, renderer, shader, settings and camera classes and any more a benchmark names,
// the manager context with build settings, the shader system, and the render manager's window
// over the whole device. Once per process; false when the device or the render manager is missing.
#include "HeadlessGfxDevice.h"

#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PlayerSettings.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"

#include <initializer_list>

inline bool StartCameraBenchmarkRuntime(std::initializer_list<void (*)()> moreClasses)
{
    static bool s_Started = false;
    if (s_Started)
        return true;
    if (!EnsureHeadlessGfxDevice(960, 640))
        return false;
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_NamedObject();
    RegisterClass_Behaviour();
    RegisterClass_Transform();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_GameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_BuildSettings();
    RegisterClass_PlayerSettings();
    RegisterClass_GraphicsSettings();
    RegisterCameraClasses();
    for (void (*registerClass)() : moreClasses)
        registerClass();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    InitManagerContext();
    Vexil::InitializeShaderSystem();
    SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
    if (GetRenderManagerPtr() == nullptr)
        return false;
    GetRenderManager().SetWindowRect({0, 0, 960, 640});
    s_Started = true;
    return true;
}
