#include "Mono/ScriptingMethodRegistry.h"

#include "Foundation/Memory/Allocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/ScriptingTypeRegistry.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

#include <cstring>
#include <set>

bool ScriptingMethodPassesFilter(ScriptingMethodPtr method, int flags)
{
    if ((flags & kScriptingMethodInstanceOnly) && !method->isInstance)
        return false;
    if ((flags & kScriptingMethodStaticOnly) && method->isInstance)
        return false;
    if (flags & kScriptingMethodParameterless)
    {
        MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
        if (signature && mono_signature_get_param_count(signature) != 0)
            return false;
    }
    return true;
}

// ---- Factory ------------------------------------------------------------------------------

ScriptingMethodPtr ScriptingMethodFactory_Mono::FindMethod(ScriptingClassPtr klass, const char* name, int flags)
{
    void* iter = nullptr;
    while (MonoMethod* raw = mono_class_get_methods(klass, &iter))
    {
        if (std::strcmp(mono_method_get_name(raw), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(raw);
        if (signature == nullptr)
            continue;
        const bool isInstance = mono_signature_is_instance(signature) != 0;
        if ((flags & kScriptingMethodInstanceOnly) && !isInstance)
            continue;
        if ((flags & kScriptingMethodStaticOnly) && isInstance)
            continue;
        if ((flags & kScriptingMethodParameterless) && mono_signature_get_param_count(signature) != 0)
            continue;
        return MakeMethodWrapper(raw);
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::MakeMethodWrapper(MonoMethod* rawMethod)
{
    MonoMethodSignature* signature = mono_method_signature(rawMethod);
    if (signature == nullptr)
    {
        // The runtime keeps its loader error to itself: report the method that failed.
        ScriptingLog(std::string("Error looking up signature for method ") +
                     mono_class_get_name(mono_method_get_class(rawMethod)) + "." + mono_method_get_name(rawMethod));
        return nullptr;
    }
    auto* method = ORBEL_NEW(ScriptingMethod, kMemMono)();
    method->monoMethod = rawMethod;
    method->isInstance = mono_signature_is_instance(signature) != 0;
    if (method->isInstance && mono_signature_get_param_count(signature) == 0)
    {
        MonoType* ret = mono_signature_get_return_type(signature);
        const int code = ret ? mono_type_get_type(ret) : MONO_TYPE_VOID;
        method->directEntryAllowed = code == MONO_TYPE_VOID || code == MONO_TYPE_CLASS || code == MONO_TYPE_OBJECT ||
                                     code == MONO_TYPE_STRING || code == MONO_TYPE_SZARRAY;
        method->returnsBoolDirect = code == MONO_TYPE_BOOLEAN;
    }
    return method;
}

void ScriptingMethodFactory_Mono::ReleaseMethodWrapper(ScriptingMethodPtr method)
{
    if (method)
        ORBEL_DELETE(method, kMemMono);
}

// ---- Registry -----------------------------------------------------------------------------

ScriptingMethodPtr ScriptingMethodRegistry::GetMethod(ScriptingClassPtr klass, const char* name, int flags)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (klass == nullptr)
        return nullptr;
    std::vector<CachedEntry>& entries = m_ByClass[klass][name];
    for (const CachedEntry& entry : entries)
    {
        if (entry.method == nullptr)
        {
            if (entry.flags == flags)
                return nullptr;
            continue;
        }
        if (entry.fromBaseClass && (flags & kScriptingMethodThisClassOnly))
            continue;
        if (ScriptingMethodPassesFilter(entry.method, flags))
            return entry.method;
    }

    ScriptingMethodPtr method = m_Factory->FindMethod(klass, name, flags);
    bool fromBase = false;
    if (method)
    {
        // One wrapper per raw method: a method first met by handle keeps that wrapper.
        auto [it, inserted] = m_ByHandle.emplace(method->monoMethod, method);
        if (!inserted)
        {
            m_Factory->ReleaseMethodWrapper(method);
            method = it->second;
        }
    }
    else if (!(flags & kScriptingMethodThisClassOnly))
    {
        for (ScriptingClassPtr base = mono_class_get_parent(klass); base && !method; base = mono_class_get_parent(base))
        {
            method = GetMethod(base, name, flags | kScriptingMethodThisClassOnly);
            fromBase = method != nullptr;
        }
    }
    // GetMethod on the bases may have grown the map: look the list up again.
    m_ByClass[klass][name].push_back(CachedEntry{flags, method, fromBase});
    return method;
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethodByClassName(const char* assemblyName, const char* nameSpace,
                                                                 const char* className, const char* methodName,
                                                                 int flags)
{
    return GetMethod(m_Types->GetType(assemblyName, nameSpace, className), methodName, flags);
}

void ScriptingMethodRegistry::GetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out, int flags)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (; klass; klass = mono_class_get_parent(klass))
    {
        void* iter = nullptr;
        while (MonoMethod* raw = mono_class_get_methods(klass, &iter))
        {
            ScriptingMethodPtr method = GetMethodFromRaw(raw);
            if (method && ScriptingMethodPassesFilter(method, flags))
                out.push_back(method);
        }
        if (flags & kScriptingMethodThisClassOnly)
            break;
    }
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethodFromRaw(MonoMethod* rawMethod)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto found = m_ByHandle.find(rawMethod);
    if (found != m_ByHandle.end())
        return found->second;
    ScriptingMethodPtr method = m_Factory->MakeMethodWrapper(rawMethod);
    m_ByHandle.emplace(rawMethod, method);
    return method;
}

void ScriptingMethodRegistry::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::set<ScriptingMethodPtr> wrappers;
    for (auto& [klass, names] : m_ByClass)
        for (auto& [name, entries] : names)
            for (const CachedEntry& entry : entries)
                if (entry.method)
                    wrappers.insert(entry.method);
    for (auto& [raw, method] : m_ByHandle)
        if (method)
            wrappers.insert(method);
    for (ScriptingMethodPtr method : wrappers)
        m_Factory->ReleaseMethodWrapper(method);
    m_ByClass.clear();
    m_ByHandle.clear();
}
