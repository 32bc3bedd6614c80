/*
 * Creates manager objects by class number and fills in the settings in which the written data
 * differs from their defaults. A manager first comes from MakeManager, then goes through
 * Configure, which picks its settings by class. The values come from the options and from asset
 * groups made beforehand, and options.game decides between the game's settings and the demo's.
 */
#include "DemoData/DemoManagers.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneBuilder.h"
#include "GameContent/GameSceneParts.h"

#include "Input/InputManager.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Networking/NetworkManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "Physics/PhysicsManager.h"
#include "Serialization/Resources/ResourceManager.h"
#include "Shaders/ScriptMapper.h"

// Returns null when no object of the class can be made. Configure takes a reference, so the caller
// has to test for null in between.
Object* MakeManager(int classID)
{
    Object* manager = Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    // Puts the defaults in place, so it has to run before Configure sets anything.
    manager->Reset();
    manager->SetName(Object::ClassNameOfID(classID));
    return manager;
}

namespace
{
// The ride controls' buttons and axes, after the default axes: each a key and a pad button, or
// keys and a pad stick. The controls' full-throttle ("f") and mode-toggle ("tab") keys and the
// left shift they read directly need no axis.
void AddGameInputAxes(InputManager& input)
{
    // Lean and Throttle each appear twice, once for keys and once for a stick, so that both
    // devices feed one axis name.
    static const InputAxisSpec kAxes[] = {
        {"Pedal", InputAxis::kKeyOrMouseButton, "space", "", "joystick button 0", "", 0, 1000, 1000, 0.001f, false, false},
        {"Restart", InputAxis::kKeyOrMouseButton, "r", "", "joystick button 3", "", 0, 1000, 1000, 0.001f, false, false},
        {"Mode", InputAxis::kKeyOrMouseButton, "m", "", "joystick button 2", "", 0, 1000, 1000, 0.001f, false, false},
        {"Lean", InputAxis::kKeyOrMouseButton, "right", "left", "d", "a", 0, 3, 3, 0.001f, true, false},
        {"Lean", InputAxis::kJoystickAxis, "", "", "", "", 0, 0, 1, 0.19f, false, false},
        {"Throttle", InputAxis::kKeyOrMouseButton, "up", "down", "w", "s", 0, 3, 3, 0.001f, true, false},
        {"Throttle", InputAxis::kJoystickAxis, "", "", "", "", 1, 0, 1, 0.19f, false, true},
    };
    // The count comes from the table itself, so a new row needs no other change.
    input.AddAxes(kAxes, sizeof(kAxes) / sizeof(kAxes[0]));
}
} // namespace

// The three pointers may be null and are read only for the resource manager; a null one just
// registers nothing. A class without a case keeps its defaults.
void Configure(Object& manager, const DemoDataOptions& options, const ScriptAssets& scripts, const ShaderAssets& shaders,
               const MeshAssets& meshes, const LocalizationAssets* localization, const MaterialAssets* materials,
               const PrefabAssets* prefabs)
{
    // Each cast below relies on this class number matching the object's real type, so a case and
    // its cast must be changed together.
    switch (manager.GetClassID())
    {
    case PlayerSettings::kClassID:
    {
        PlayerSettings& settings = static_cast<PlayerSettings&>(manager);
        settings.productName = options.productName;
        settings.companyName = options.companyName;
        settings.m_MobileRenderingPath = options.renderingPath;
        settings.iPhoneBundleIdentifier = options.bundleIdentifier;
        break;
    }
    case BuildSettings::kClassID:
    {
        BuildSettings& settings = static_cast<BuildSettings&>(manager);
        settings.levels = options.game ? GetGameLevelScenes() : GetDemoLevelScenes();
        // The demo's crate takes pointer messages; the game's scripts have no pointer handlers.
        settings.usesOnMouseEvents = !options.game;
        break;
    }
    case NetworkManager::kClassID:
        // The demo prints its connection lines (log level 1); the game keeps the default 0.
        if (!options.game)
            static_cast<NetworkManager&>(manager).SetDebugLevel(1);
        break;
    // The 13 is also the default gravity in LevelRiderLimits, with which the level rows' jumps are
    // worked out. Changing one alone would make the checked gaps and blocks disagree with the
    // ride.
    case PhysicsManager::kClassID:
        // The game's levels fall faster than the world's gravity.
        if (options.game)
            static_cast<PhysicsManager&>(manager).SetGravity({0.0f, -13.0f, 0.0f});
        break;
    case MonoManager::kClassID:
    {
        MonoManager& monoManager = static_cast<MonoManager&>(manager);
        monoManager.SetAssemblyNames(options.assemblyNames);
        // Scripts are entered by instance ID, not by pointer, so the script objects must already
        // exist with their IDs.
        for (MonoScript* script : scripts.Scripts())
            monoManager.GetScripts().insert(script->GetInstanceID());
        break;
    }
    case ScriptMapper::kClassID:
        shaders.Configure(static_cast<ScriptMapper&>(manager));
        break;
    // The ride controls' axes are added for the demo as well as for the game.
    case InputManager::kClassID:
        AddGameInputAxes(static_cast<InputManager&>(manager));
        break;
    case GraphicsSettings::kClassID:
        shaders.Configure(static_cast<GraphicsSettings&>(manager));
        break;
    // Several asset groups add to this one manager: the meshes in every case, the others when they
    // were made.
    case ResourceManager::kClassID:
        meshes.Configure(static_cast<ResourceManager&>(manager));
        if (localization != nullptr)
            localization->Configure(static_cast<ResourceManager&>(manager));
        if (materials != nullptr)
            materials->Configure(static_cast<ResourceManager&>(manager));
        if (prefabs != nullptr)
            prefabs->Configure(static_cast<ResourceManager&>(manager));
        break;
    default:
        break;
    }
}

const std::vector<std::string>& GetDemoLevelScenes()
{
    // Built once and kept, so the returned reference stays valid. The start scene comes first, and
    // BuildSettings takes the list in this order when options.game is off.
    static const std::vector<std::string> scenes = {"Assets/Scenes/DemoStart.scene", "Assets/Scenes/DemoFinish.scene"};
    return scenes;
}
