/*
 * Calls the registration of six navigation classes in a fixed order, so a class added to the
 * module needs its own call here.
 */
#include "Navigation/NavigationModule.h"

#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshObstacle.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/OffMeshLink.h"

void RegisterNavigationClasses()
{
    RegisterClass_NavMeshLayers();
    RegisterClass_NavMesh();
    RegisterClass_NavMeshAgent();
    RegisterClass_NavMeshSettings();
    RegisterClass_OffMeshLink();
    RegisterClass_NavMeshObstacle();
}
