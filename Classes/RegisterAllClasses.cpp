#include "RegisterCoreEngineClasses.h"

#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "Player/PlayerStartup.h"

// The engine's classes, the script host's, then the modules' own class lists.
void RegisterAllClasses()
{
    RegisterCoreEngineClasses();
    RegisterScriptHostClasses();
    RegisterAllModuleClasses();
}
