#pragma once
// The scene of the script-host benchmarks: the benchmark's script runtime, the object runtime
// with the scene and script host classes (and any further ones), the message table built, the
// manager context and the class-ID tables; and script behaviours on fresh game objects.
#include "MonoBenchmarkRuntime.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);

inline void StartBenchmarkScriptScene(std::initializer_list<void (*)()> extraClasses = {},
                                      const std::vector<std::string>& assemblies = {"MonoBenchmarkScripts.dll"})
{
    StartBenchmarkScriptRuntime(assemblies);
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_NamedObject();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Behaviour();
    for (auto registerClass : extraClasses)
        registerClass();
    RegisterScriptHostClasses();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    BuildMessageTable();
    InitManagerContext();
    RebuildClassIDToScriptingClass(GetScriptingHost());
}

// A new game object with a script behaviour of the class; the program ends when it has no instance.
inline MonoBehaviour* AddBenchmarkBehaviour(ScriptingClassPtr klass)
{
    GameObject& gameObject = CreateGameObject("Bench", nullptr);
    MonoBehaviour* behaviour = AddScriptComponent(gameObject, klass, nullptr);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        std::fprintf(stderr, "script behaviour could not be made\n");
        std::exit(1);
    }
    return behaviour;
}
