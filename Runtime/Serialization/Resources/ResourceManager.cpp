/*
 * Holds two stored tables: assets by path, and the objects an asset depends on. The dependency
 * table is sorted by instance ID after each read and each SetDependencies, because FindDependency
 * binary-searches it. PreloadDependencies and CollectDependencies both walk that table from one ID
 * through what it reaches; the first resolves the objects on the way, the second only gathers
 * their IDs.
 */
#include "Serialization/Resources/ResourceManager.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include "Foundation/Utilities/Word.h"

#include <algorithm>

ORBEL_IMPLEMENT_CLASS(ResourceManager)

namespace
{
bool ObjectLess(const ResourceManagerDependency& a, const ResourceManagerDependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}
} // namespace

template<class TransferFunction>
void ResourceManagerDependency::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Object);
    TRANSFER(m_Dependencies);
}

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Drops paths entered before the read, so they can't mix with the stored ones.
    if constexpr (TransferFunction::IsReading())
        m_Container.clear();
    TRANSFER(m_Container);
    TRANSFER(m_DependentAssets);
    // Lookups binary-search the table by object ID, which the file's remapping decides.
    if constexpr (TransferFunction::IsReading())
        SortDependencies();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    return m_Container.equal_range(ToLowerASCII(path));
}

void ResourceManager::AddResource(const std::string& path, Object* asset)
{
    m_Container.insert(std::make_pair(path, PPtr<Object>(asset)));
}

void ResourceManager::SetDependencies(const std::vector<ResourceManagerDependency>& dependencies)
{
    m_DependentAssets = dependencies;
    SortDependencies();
}

void ResourceManager::SortDependencies()
{
    // Stable, so of two entries with the same ID the one given first stays first, and lower_bound
    // finds that one.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), ObjectLess);
}

const ResourceManagerDependency* ResourceManager::FindDependency(int instanceID) const
{
    ResourceManagerDependency key;
    key.m_Object.SetInstanceID(instanceID);
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, ObjectLess);
    return found != m_DependentAssets.end() && found->m_Object.GetInstanceID() == instanceID ? &*found : nullptr;
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    // Each dependency is resolved and then followed before the next one, as a recursion would;
    // the walk keeps its own stack, since stored tables may chain deeper than the thread's.
    struct Frame
    {
        // Points into m_DependentAssets, so the table must not change during the walk.
        const ResourceManagerDependency* entry;
        size_t next;
    };
    std::set<int> visited;
    std::vector<Frame> stack;
    auto enter = [&](int id) {
        // Ends cycles and repeats: with A needing B and C, and B needing C, the walk resolves B,
        // C, then C again, but enters C only once.
        if (!visited.insert(id).second)
            return;
        if (const ResourceManagerDependency* entry = FindDependency(id))
            stack.push_back({entry, 0});
    };
    enter(instanceID);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.entry->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // The index moves on before enter, whose push_back may reallocate the stack and leave
        // frame dangling.
        const PPtr<Object>& dependency = frame.entry->m_Dependencies[frame.next++];
        dependency.Resolve();
        enter(dependency.GetInstanceID());
    }
}

void ResourceManager::CollectDependencies(int instanceID, std::set<int>& ids) const
{
    std::vector<int> pending = {instanceID};
    while (!pending.empty())
    {
        const int id = pending.back();
        pending.pop_back();
        // An ID already in the set isn't followed, and that includes IDs the caller put there
        // beforehand. The starting ID ends up in the set too.
        if (!ids.insert(id).second)
            continue;
        if (const ResourceManagerDependency* entry = FindDependency(id))
            for (const PPtr<Object>& dependency : entry->m_Dependencies)
                pending.push_back(dependency.GetInstanceID());
    }
}

ResourceManager& GetResourceManager()
{
    // Dereferences the result unchecked, so the manager has to exist by then.
    return *static_cast<ResourceManager*>(GetManagerByContextIndex(kResourceManagerIndex));
}

ResourceManager* GetResourceManagerPtr()
{
    return GetManagerOfClass<ResourceManager>(kResourceManagerIndex);
}
