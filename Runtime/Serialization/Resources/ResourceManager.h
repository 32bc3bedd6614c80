#pragma once
// The assets of the project's resources folders by path, and for each asset the assets it needs:
// a global manager read from "mainData", so code finds an asset by name and preloads what it
// depends on.
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct ResourceManagerDependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    DECLARE_SERIALIZE(ResourceManager_Dependency)
};

class ResourceManager : public GlobalGameManager
{
    ORBEL_CLASS(ResourceManager, GlobalGameManager, 147)
    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Keys compare byte by byte; several assets may share a path.
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    // The entries stored under the path turned to lower case (A-Z only): a key stored with
    // upper-case letters is never found.
    Range GetPathRange(const std::string& path) const;
    Range GetAllEntries() const { return Range(m_Container.begin(), m_Container.end()); }
    // Loads, on the calling thread, every asset the given one depends on, recursively (each ID
    // followed once, so cycles end).
    void PreloadDependencies(int instanceID);
    // Adds the ID and what it depends on, recursively, to the set; loads nothing.
    void CollectDependencies(int instanceID, std::set<int>& ids) const;

    void AddResource(const std::string& path, Object* asset);
    // Replaces the dependency table; kept sorted by object ID.
    void SetDependencies(const std::vector<ResourceManagerDependency>& dependencies);
    const std::vector<ResourceManagerDependency>& GetDependencies() const { return m_DependentAssets; }

private:
    const ResourceManagerDependency* FindDependency(int instanceID) const;
    void SortDependencies();

    std::vector<ResourceManagerDependency> m_DependentAssets;
    Container m_Container;
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();

ORBEL_DECLARE_CLASS_ENTRY(ResourceManager);
