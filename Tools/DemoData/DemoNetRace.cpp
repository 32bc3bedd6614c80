/*
 * The prefab is built as a flat list with its root game object first, and that order is what lets
 * the configuring step pick the root out again and register it with whichever manager it is given.
 */
#include "DemoNetRace.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkView.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Serialization/Resources/ResourceManager.h"

namespace
{
// "DemoNetRaceGhost" in four words.
NetworkAssetGUID GhostGUID()
{
    NetworkAssetGUID guid;
    guid.data[0] = 0x44656D6Fu;
    guid.data[1] = 0x4E657452u;
    guid.data[2] = 0x61636547u;
    guid.data[3] = 0x686F7374u;
    return guid;
}
} // namespace

std::vector<Object*> MakeDemoNetGhostPrefab()
{
    // An empty list is the signal for "no ghost"; ConfigureDemoNetGhost then registers nothing.
    if (!IsClassRegistered(NetworkView::kClassID))
        return {};
    // No manager hears of the prefab's view: it is an asset, not a view of the scene.
    CurrentNetworkViewManagerScope noManager(nullptr);
    static const char* const kComponents[] = {"Transform", "NetworkView", nullptr};
    GameObject& ghost = CreateGameObject("Ghost", kComponents);
    std::vector<Object*> objects = {&ghost};
    // Components follow the root in their own order on the object, so the list holds everything
    // the prefab is made of.
    for (int i = 0; i < ghost.GetComponentCount(); ++i)
        objects.push_back(ghost.GetComponentPtrAtIndex(i));
    return objects;
}

void ConfigureDemoNetGhost(Object& manager, const std::vector<Object*>& ghost)
{
    if (ghost.empty())
        return;
    // The cast relies on the front element being the game object; a list in another order would
    // register a component as the prefab.
    GameObject* prefab = static_cast<GameObject*>(ghost.front());
    if (manager.GetClassID() == NetworkManager::kClassID)
        static_cast<NetworkManager&>(manager).AddPrefab(GhostGUID(), prefab);
    else if (manager.GetClassID() == ResourceManager::kClassID)
        static_cast<ResourceManager&>(manager).AddResource("ghost", prefab);
}
