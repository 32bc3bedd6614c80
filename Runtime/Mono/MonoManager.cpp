/*
 * Stores which script assets and script assemblies belong to the build, and loads the assemblies
 * when the manager itself is loaded. Transfer or SetAssemblyNames must have filled the name list
 * before OnLoadedOrCreated hands it to LoadScriptAssemblies. The order of the names matters, since
 * that function loads the first entry alone as the engine assembly and GetAssemblyIndexFromName
 * answers positions in the same list.
 */
#include "Mono/MonoManager.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingLog.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"

#include <chrono>

ORBEL_IMPLEMENT_CLASS(MonoManager)

namespace
{
// Wraps a bare instance ID so that it is serialized as a reference to a MonoScript. Ordering by ID
// lets it be a std::set element.
struct ScriptReference
{
    int32_t instanceID = 0;
    bool operator<(const ScriptReference& other) const { return instanceID < other.instanceID; }
    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferPPtr(instanceID); }
};
}

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

template <class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    std::set<ScriptReference> scripts;
    if constexpr (!TransferFunction::IsReading())
        for (int id : m_Scripts)
            scripts.insert(ScriptReference{id});
    transfer.Transfer(scripts, "m_Scripts");
    // Reading and remapping can both change the IDs, and set keys can't be altered in place, so
    // m_Scripts is rebuilt. Two references that end up with the same ID become one entry.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapping())
    {
        m_Scripts.clear();
        for (const ScriptReference& reference : scripts)
            m_Scripts.insert(reference.instanceID);
    }
    // Names contain no object references, so a remapping pass has nothing to change in them.
    if constexpr (!TransferFunction::IsRemapping())
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

void MonoManager::OnLoadedOrCreated(int)
{
    ScriptingConsolePrintf("Begin MonoManager ReloadAssembly\n");
    const auto start = std::chrono::steady_clock::now();
    m_LoadResult = LoadScriptAssemblies(GetAssemblyNames());
    // Without the engine assembly the checks and the completion message are skipped. Result 1, a
    // failed script assembly, carries on.
    if (m_LoadResult == 2)
        return;
    // Script objects made before the assemblies were loaded would hold stale classes.
    if (Object::FindAllDerivedObjects(MonoBehaviour::kClassID, nullptr, false) != 0)
        ScriptingLog("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindAllDerivedObjects(MonoScript::kClassID, nullptr, false) != 0)
        ScriptingLog("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ScriptingConsolePrintf("- Completed reload, in %6.3f seconds\n", seconds);
}

std::vector<std::string> MonoManager::GetAssemblyNames() const
{
    std::vector<std::string> names;
    for (const EngineString& name : m_AssemblyNames)
        names.emplace_back(name.c_str(), name.size());
    return names;
}

// Replaces the list only; no assembly is loaded or unloaded here.
void MonoManager::SetAssemblyNames(const std::vector<std::string>& names)
{
    m_AssemblyNames.clear();
    for (const std::string& name : names)
        m_AssemblyNames.emplace_back(name.c_str(), name.size());
}

int MonoManager::GetAssemblyIndexFromName(const std::string& name) const
{
    // The comparison is exact, including case and extension, and the first match wins. With
    // "OrbelEngine.dll", "" and "Game.dll", the name "Game.dll" gives 2 and "Game" gives -1.
    for (std::size_t i = 0; i < m_AssemblyNames.size(); ++i)
        if (name == m_AssemblyNames[i].c_str())
            return static_cast<int>(i);
    return -1;
}

MonoManager& GetMonoManager()
{
    return *static_cast<MonoManager*>(GetManagerByContextIndex(kMonoManagerIndex));
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetManagerPtrByContextIndex(kMonoManagerIndex));
}
