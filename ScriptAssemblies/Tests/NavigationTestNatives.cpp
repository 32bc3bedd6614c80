/*
 * Places the demo's navigation mesh and its settings in the running context in the way a level
 * load would, and removes them again. It also reports an agent's crowd slot and the native layout
 * of two structs that managed code mirrors. Loading unloads first, so repeated loads replace each
 * other.
 */
#include "NavigationTestNatives.h"

#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoNavigation.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/DestroyObject.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace
{
// Keeps the loaded settings and mesh until the unload destroys them; null settings mean there is
// nothing to unload.
DemoNavigation gLoaded;
}

void NavigationTest_LoadGroundMesh()
{
    NavigationTest_UnloadGroundMesh();
    // Made only when absent, and left in place by the unload.
    if (GetNavMeshLayers() == nullptr)
        SetManagerInContext(kNavMeshLayersIndex, CreateGameManagerFromCode(NavMeshLayers::kClassID));
    // The demo's own mesh, from its content file.
    std::string error;
    if (!MakeDemoNavigation(kDemoContentFolder, gLoaded, &error))
        std::fprintf(stderr, "NavigationTest_LoadGroundMesh: %s\n", error.c_str());
    if (gLoaded.mesh == nullptr)
        return;
    // A level wakes its managers before its assets: the mesh's wake hands it to the crowd.
    SetManagerInContext(kNavMeshSettingsIndex, gLoaded.settings);
    gLoaded.settings->OnLoadedOrCreated(kDidLoadFromMainThread);
    gLoaded.mesh->OnLoadedOrCreated(kDidLoadFromMainThread);
}

void NavigationTest_UnloadGroundMesh()
{
    if (gLoaded.settings == nullptr)
        return;
    // The context lets go of the settings before they are destroyed, so it does not keep a pointer
    // to a dead object.
    SetManagerInContext(kNavMeshSettingsIndex, nullptr);
    DestroyObjectWithChecks(gLoaded.settings, true);
    DestroyObjectWithChecks(gLoaded.mesh, true);
    // Clearing the pointers makes a second unload do nothing.
    gLoaded = DemoNavigation();
}

int NavigationTest_CrowdSlot(NavMeshAgent* agent)
{
    return agent != nullptr ? agent->GetCrowdSlot() : -1;
}

int NavigationTest_HitSize() { return int(sizeof(NavMeshHit)); }
int NavigationTest_HitDistanceOffset() { return int(offsetof(NavMeshHit, distance)); }
int NavigationTest_HitFlagOffset() { return int(offsetof(NavMeshHit, hit)); }
int NavigationTest_LinkDataSize() { return int(sizeof(OffMeshLinkData)); }
int NavigationTest_LinkDataStartOffset() { return int(offsetof(OffMeshLinkData, startPos)); }
int NavigationTest_LinkDataEndOffset() { return int(offsetof(OffMeshLinkData, endPos)); }
