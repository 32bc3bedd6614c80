/*
 * Loads and checks the asset of a terrain and tells its users of changes. OnLoadedOnLoadingThread
 * prepares the detail atlas, and OnLoadedOrCreated refreshes the parts and has the users drop what
 * they built. NotifyUsers turns the stored instance ids into messages, which
 * TerrainInstance::OnTerrainChanged takes as flags. The class callbacks bound the life of the
 * terrain manager.
 */
#include "Terrain/TerrainData.h"

#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainRenderer.h"
#include "Terrain/Tree.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"

#include <string>
#include <vector>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainData, &TerrainData::InitializeClass, nullptr, &TerrainData::CleanupClass)

void TerrainData::InitializeClass()
{
    CreateTerrainManager();
}

void TerrainData::CleanupClass()
{
    // The manager goes first: its destructor deletes the instances that have an owner, renderers
    // included, before the shared renderer state is cleaned up.
    DestroyTerrainManager();
    TerrainRenderer::CleanupShared();
}

void RegisterTerrainClasses()
{
    RegisterClass_TerrainData();
    RegisterClass_TerrainCollider();
    RegisterClass_Tree();
}

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(this), m_TreeDatabase(this), m_DetailDatabase(this, m_TreeDatabase), m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    // The users hear of it while everything is still intact; the members go after.
    NotifyUsers(kDataWillBeDestroyed);
    m_Users.clear();
}

template<class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase");
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase");
    transfer.Transfer(m_Heightmap, "m_Heightmap");
    // Decided at compile time, so only the reading transfers carry the check.
    if constexpr (TransferFunction::IsReading())
        CheckReadData();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

void TerrainData::CheckReadData()
{
    const char* problem = nullptr;
    // Refused heights cost the detail patches too, so the second check is skipped. Refused patches
    // alone leave the heights in place.
    if (!m_Heightmap.IsConsistent(problem))
    {
        ErrorStringObject((std::string("Terrain data '") + GetName() + "' is refused: " + problem + ".").c_str(), GetInstanceID());
        m_Heightmap.Clear();
        // The detail patches lie over the heightmap's extent: without it they have no place.
        m_DetailDatabase.ClearPatches();
        return;
    }
    if (!m_DetailDatabase.IsConsistent(problem))
    {
        ErrorStringObject((std::string("Terrain data '") + GetName() + "' is refused: " + problem + ".").c_str(), GetInstanceID());
        m_DetailDatabase.ClearPatches();
    }
}

void TerrainData::OnLoadedOnLoadingThread()
{
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.PreparePreloadedAtlas();
}

void TerrainData::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    m_SplatDatabase.AwakeFromLoad(awakeMode);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.RefreshPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    // On this flag a terrain instance deletes its renderers at once and makes new ones at a later
    // cull, so none built from the state before the load lives on.
    NotifyUsers(kFlushEverything);
    m_Heightmap.AwakeFromLoad();
    m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}

// The set holds an id once however often it is added, so a single RemoveUser takes it out. A null
// user counts as id 0.
void TerrainData::AddUser(GameObject* user)
{
    m_Users.insert(user != nullptr ? user->GetInstanceID() : 0);
}

int TerrainData::RemoveUser(GameObject* user)
{
    return int(m_Users.erase(user != nullptr ? user->GetInstanceID() : 0));
}

bool TerrainData::HasUser(GameObject* user) const
{
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::NotifyUsers(int flags)
{
    // A receiver may add or remove users; the walk goes over the set as it was.
    const std::vector<int> users(m_Users.begin(), m_Users.end());
    for (int id : users)
    {
        // Resolved one at a time, since an earlier receiver may have destroyed a later user; that
        // one is skipped.
        GameObject* gameObject = PPtr<GameObject>(id).Resolve();
        if (gameObject == nullptr)
            continue;
        MessageData data = MessageData::Int(flags);
        gameObject->SendMessageToComponents(kOnTerrainChanged, data);
    }
}
