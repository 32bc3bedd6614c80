/*
 * Turns the assembly, namespace and class names stored in a script asset into a managed class and
 * its script cache. The names arrive through Transfer or InitFromClass; OnLoadedOrCreated then
 * looks the class up, and SetClass trades the held cache reference for one to that class's cache.
 * Questions about the class and its load result are answered from the cache, so changed names take
 * effect only at the next Rebuild. The lookups further down work on the caller's set of instance
 * IDs.
 */
#include "Mono/MonoScript.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>

ORBEL_IMPLEMENT_CLASS(MonoScript)

// ---- MonoScript ---------------------------------------------------------------------------

template <class TransferFunction> void MonoScript::Transfer(TransferFunction& transfer)
{
    // The NamedObject fields, not TextAsset's two texts.
    NamedObject::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    // The fields below are numbers, strings and a flag, with no object references for a remapping
    // pass to visit.
    if constexpr (TransferFunction::IsRemapping())
        return;
    constexpr uint32_t kScriptField = 16;
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptField);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptField);
    transfer.Transfer(m_ClassName, "m_ClassName", kScriptField);
    transfer.Transfer(m_Namespace, "m_Namespace", kScriptField);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kScriptField);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaBaseField);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

MonoScript::~MonoScript()
{
    if (m_ScriptCache)
        m_ScriptCache->Release();
}

void MonoScript::OnLoadedOrCreated(int awakeMode)
{
    TextAsset::OnLoadedOrCreated(awakeMode);
    // Bit 2 (set for scripts integrated from the loading thread) keeps a cache the script
    // already has; a script without one still finds its class, or its behaviours would miss it.
    if (!(awakeMode & 2) || m_ScriptCache == nullptr)
        Rebuild();
}

// A null class from the lookup goes on to SetClass like any other: the script then holds the
// "ClassNotFound" cache, GetClass gives null and GetLoadResult gives kScriptMissing rather than
// -1.
void MonoScript::Rebuild()
{
    SetClass(GetScriptingHost().assemblies.GetScriptClassFromAssembly(m_ClassName.c_str(), m_Namespace.c_str(),
                                                                      m_AssemblyName.c_str()));
}

void MonoScript::SetClass(ScriptingClassPtr klass)
{
    // If this release takes the cache out of the registry, the build below finds nothing under the
    // same key and reads the class's methods afresh; if other scripts still hold it, the same
    // cache comes back.
    if (m_ScriptCache)
        m_ScriptCache->Release();
    m_ScriptCache = BuildScriptCache(klass, GetInstanceID());
    m_ScriptCache->Retain();
}

ScriptingClassPtr MonoScript::GetClass() const
{
    return m_ScriptCache ? m_ScriptCache->klass : nullptr;
}

int MonoScript::GetLoadResult() const
{
    return m_ScriptCache ? m_ScriptCache->loadResult : -1;
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName.c_str();
    return std::string(m_Namespace.c_str()) + "." + m_ClassName.c_str();
}

void MonoScript::SetScriptIdentity(const std::string& className, const std::string& nameSpace,
                                   const std::string& assembly)
{
    m_ClassName.assign(className.data(), className.size());
    m_Namespace.assign(nameSpace.data(), nameSpace.size());
    m_AssemblyName.assign(assembly.data(), assembly.size());
}

// Sets the names but leaves the cache alone, so a Rebuild has to follow. A class Foo in namespace
// A of assembly Game is stored with assembly name "Game.dll", the form FindMonoScriptByFullName
// has to be given, while its cache key is "Game:A:Foo".
void MonoScript::InitFromClass(ScriptingClassPtr klass)
{
    SetScriptTextRaw("");
    SetScriptIdentity(ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass),
                      std::string(ScriptingClassGetAssemblyName(klass)) + ".dll");
    m_PropertiesHash = 0;
    m_IsEditorScript = false;
}

namespace
{
// The set is in ascending order, so of several matching scripts the one with the lowest instance
// ID wins. The walk ends there, and dead entries behind it stay for a later search.
template <class Match> MonoScript* FindScript(std::set<int>& scripts, Match match)
{
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        auto* script = static_cast<MonoScript*>(ResolveInstanceID(*it, MonoScript::kClassID));
        if (script == nullptr)
        {
            it = scripts.erase(it);
            continue;
        }
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}
}

MonoScript* FindMonoScriptByClassName(std::set<int>& scripts, const std::string& className)
{
    return FindScript(scripts, [&](const MonoScript& s) { return className == s.GetClassName().c_str(); });
}

MonoScript* FindMonoScriptByFullName(std::set<int>& scripts, const std::string& className,
                                     const std::string& nameSpace, const std::string& assemblyName)
{
    return FindScript(scripts, [&](const MonoScript& s) {
        return className == s.GetClassName().c_str() && nameSpace == s.GetNameSpace().c_str() &&
               assemblyName == s.GetAssemblyName().c_str();
    });
}

MonoScript* FindMonoScriptByClass(std::set<int>& scripts, ScriptingClassPtr klass)
{
    // Scripts whose class was not found also answer null from GetClass, so without this test a
    // null class would match the first of them.
    if (klass == nullptr)
        return nullptr;
    return FindScript(scripts, [&](const MonoScript& s) { return s.GetClass() == klass; });
}

void RegisterMonoScript(std::set<int>& scripts, MonoScript* script)
{
    if (script)
        scripts.insert(script->GetInstanceID());
}

MonoScript* CreateMonoScriptForClass(std::set<int>& scripts, ScriptingClassPtr klass)
{
    auto* script = static_cast<MonoScript*>(
        Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    // The names must be in place before OnLoadedOrCreated, because Rebuild finds the class by them
    // and not by klass.
    script->InitFromClass(klass);
    RegisterMonoScript(scripts, script);
    // 4 & 2 is 0, so this call goes through Rebuild whether or not a cache exists.
    script->OnLoadedOrCreated(4);
    return script;
}

void InstallMonoScriptFieldTargets();

void RegisterScriptHostClasses()
{
    // Animated script fields find their behaviours and managed instances through the script host.
    InstallMonoScriptFieldTargets();
    RegisterClass_TextAsset();
    RegisterClass_MonoScript();
    RegisterClass_MonoManager();
    RegisterClass_MonoBehaviour();
}
