#pragma once
// The script host's global manager (context slot 5): the script assets of the build and the
// names of the script assemblies, loaded when the manager is loaded from "mainData".
#include <set>
#include <string>
#include <vector>

#include "Foundation/Utilities/LabelledString.h"
#include "ObjectModel/GameManager.h"

class MonoManager : public GlobalGameManager
{
    ORBEL_CLASS(MonoManager, GlobalGameManager, 116)
    MonoManager(MemoryLabel label, ObjectCreationMode mode);

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Loads the engine assembly, then the script assemblies whose files exist; the result is
    // kept: 0 success, 1 a script assembly failed, 2 the engine assembly failed.
    void OnLoadedOrCreated(int awakeMode) override;
    int GetLoadResult() const { return m_LoadResult; }

    std::set<int>& GetScripts() { return m_Scripts; }
    std::vector<std::string> GetAssemblyNames() const;
    void SetAssemblyNames(const std::vector<std::string>& names);
    int GetAssemblyIndexFromName(const std::string& name) const;

private:
    std::set<int> m_Scripts;
    std::vector<EngineString> m_AssemblyNames;
    int m_LoadResult = -1;
};

ORBEL_DECLARE_CLASS_ENTRY(MonoManager);

MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
