#include "RegisterCoreEngineClasses.h"

#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "Physics/PhysicsModule.h"
#include "Player/PlayerStartup.h"

namespace
{
// The optional modules' entries of the module table.
void RegisterEngineModules()
{
    RegisterModule(&RegisterPhysicsClasses, nullptr);
}
} // namespace

// The engine's classes, the script host's, then the modules' own class lists.
void RegisterAllClasses()
{
    RegisterCoreEngineClasses();
    RegisterScriptHostClasses();
    SetModuleRegistrationFunction(&RegisterEngineModules);
    RegisterAllModuleClasses();
}
