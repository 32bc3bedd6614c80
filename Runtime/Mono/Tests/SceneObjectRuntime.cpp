/*
 * Brings up the object system for tests in a fixed sequence: classes are registered first, then
 * the managers, message handler and init callbacks follow, and the message table comes after them.
 */
#include "Mono/Tests/SceneObjectRuntime.h"

#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

void StartSceneObjectRuntime()
{
    InitObjectRuntime();
    RegisterClass_NamedObject();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Transform();
    RegisterClass_Behaviour();
    RegisterScriptHostClasses();
    RunClassRegistrations();
    InitManagerContext();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    // The class-ID tables are filled from the scripting host, so a process without a started
    // script runtime skips them.
    if (IsMonoRuntimeInitialized())
        RebuildClassIDToScriptingClass(GetScriptingHost());
}
