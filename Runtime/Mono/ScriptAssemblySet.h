#pragma once
#include <string>
#include <vector>

#include "Mono/ScriptingTypeRegistry.h"
#include "Mono/ScriptingTypes.h"

// The script assemblies of the data folder's "Managed" folder: names by index (0 the engine's
// script API, 1 never loaded, 2 and up the game's scripts) and their loaded images.
class ScriptAssemblySet : public IScriptingTypeProvider
{
public:
    void SetManagedFolder(const std::string& folder) { m_ManagedFolder = folder; }
    const std::string& GetManagedFolder() const { return m_ManagedFolder; }
    void SetAssemblyNames(std::vector<std::string> names) { m_Names = std::move(names); }
    const std::vector<std::string>& GetAssemblyNames() const { return m_Names; }

    // Loads the assemblies whose mask bit is set; 0 success, 1 at least one failure.
    int LoadAssemblies(const std::vector<bool>& mask);
    // The mask of every assembly that should load: bit 0, and bits 2 and up whose files exist.
    std::vector<bool> MaskOfExistingAssemblies() const;
    void UnloadAll();

    ScriptingImagePtr GetImage(std::size_t index) const { return index < m_Images.size() ? m_Images[index] : nullptr; }
    bool IsEmpty() const { return m_Images.empty(); }
    int GetAssemblyIndexFromName(const std::string& name) const;
    int GetAssemblyIndexFromImage(ScriptingImagePtr image) const;

    ScriptingClassPtr GetScriptClassFromAssembly(const std::string& className, const std::string& nameSpace,
                                                 const std::string& assemblyName) const;
    // The core library first, then every loaded image in list order.
    ScriptingClassPtr FindClassInLoadedAssemblies(const char* nameSpace, const char* className) const;
    ScriptingClassPtr FindEngineClass(const char* className, bool silent) const;

    ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* className) override;

private:
    ScriptingImagePtr LoadOne(std::size_t index);

    std::string m_ManagedFolder;
    std::vector<std::string> m_Names;
    std::vector<ScriptingImagePtr> m_Images;
};

// Finds a class of that name in the engine namespaces and its method by name (any parameters).
MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName);
