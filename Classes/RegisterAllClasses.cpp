#include "RegisterNativeEngineClasses.h"

#include "Mono/MonoScript.h"
#include "Networking/NetworkManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "Player/PlayerStartup.h"

// Asset bundles sit above the script host.
ORBEL_DECLARE_CLASS_ENTRY(AssetBundle);

// The engine's native classes, the script host's and what sits above it, then the modules' own
// class lists.
void RegisterAllClasses()
{
    RegisterNativeEngineClasses();
    RegisterScriptHostClasses();
    RegisterClass_AssetBundle();
    // The multiplayer layer sits above the script host too.
    RegisterNetworkingClasses();
    RegisterEngineModuleClasses();
}
