#pragma once
// Script assets: MonoScript, a text asset, names one script class by assembly, namespace and
// class name and holds that class's shared script cache.
#include <set>
#include <string>

#include "Mono/ScriptingTypes.h"
#include "ObjectModel/TextAsset.h"
#include "Foundation/Utilities/LabelledString.h"

struct ScriptCache;

class MonoScript : public TextAsset
{
    ORBEL_CLASS(MonoScript, TextAsset, 115)
    MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~MonoScript() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Awake mode bit 2 keeps the current cache when there is one; otherwise the class is looked up again.
    void OnLoadedOrCreated(int awakeMode) override;
    virtual void Rebuild();
    std::string GetScriptClassName() const override { return m_ClassName.c_str(); }

    ScriptingClassPtr GetClass() const;
    int GetLoadResult() const;
    ScriptCache* GetScriptCache() const { return m_ScriptCache; }
    void SetClass(ScriptingClassPtr klass);
    void InitFromClass(ScriptingClassPtr klass);

    std::string GetScriptFullClassName() const;
    const EngineString& GetClassName() const { return m_ClassName; }
    const EngineString& GetNameSpace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    void SetScriptIdentity(const std::string& className, const std::string& nameSpace, const std::string& assembly);
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    // Scripts of the editor's own folders never run as components.
    bool IsEditorScript() const { return m_IsEditorScript; }
    unsigned GetPropertiesHash() const { return m_PropertiesHash; }

private:
    int m_ExecutionOrder = 0;
    unsigned m_PropertiesHash = 0;
    ScriptCache* m_ScriptCache = nullptr;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript = false;
};

ORBEL_DECLARE_CLASS_ENTRY(MonoScript);

// Lookups in a set of script instance IDs, ascending; entries that no longer resolve to a
// MonoScript are erased on the way.
MonoScript* FindMonoScriptByClassName(std::set<int>& scripts, const std::string& className);
MonoScript* FindMonoScriptByFullName(std::set<int>& scripts, const std::string& className,
                                     const std::string& nameSpace, const std::string& assemblyName);
MonoScript* FindMonoScriptByClass(std::set<int>& scripts, ScriptingClassPtr klass);
void RegisterMonoScript(std::set<int>& scripts, MonoScript* script);
// A script asset made from code for a class that has none (registered in `scripts`).
MonoScript* CreateMonoScriptForClass(std::set<int>& scripts, ScriptingClassPtr klass);

// Registers the script host's engine classes (TextAsset, MonoScript, MonoManager, MonoBehaviour) with the class registry.
void RegisterScriptHostClasses();
