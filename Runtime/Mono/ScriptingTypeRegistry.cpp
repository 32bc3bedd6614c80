/*
 * Caches class lookups in two maps, one keyed by assembly and full name and one by raw handle,
 * both guarded by one recursive mutex. A name lookup also fills the handle map, so both routes can
 * answer the same wrapped class. A system type is first reduced to its raw class and then takes
 * the handle route.
 */
#include "Mono/ScriptingTypeRegistry.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

ScriptingClassPtr ScriptingTypeRegistry::GetType(const char* assemblyName, const char* nameSpace, const char* className)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::string fullName = nameSpace && *nameSpace ? std::string(nameSpace) + "." + className : std::string(className);
    auto key = std::make_pair(std::string(assemblyName ? assemblyName : ""), std::move(fullName));
    // The entry found may hold null, a remembered miss, which stands until Clear even if the class
    // could be found later.
    auto found = m_ByName.find(key);
    if (found != m_ByName.end())
        return found->second;
    ScriptingClassPtr raw = m_Provider ? m_Provider->FindClass(assemblyName, nameSpace, className) : nullptr;
    ScriptingClassPtr wrapped = raw ? m_Provider->WrapClass(raw) : nullptr;
    m_ByName.emplace(std::move(key), wrapped);
    if (raw)
        m_ByHandle.emplace(raw, wrapped);
    return wrapped;
}

ScriptingClassPtr ScriptingTypeRegistry::GetTypeFromClass(ScriptingClassPtr rawClass)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (rawClass == nullptr)
        return nullptr;
    auto found = m_ByHandle.find(rawClass);
    if (found != m_ByHandle.end())
        return found->second;
    ScriptingClassPtr wrapped = m_Provider ? m_Provider->WrapClass(rawClass) : rawClass;
    m_ByHandle.emplace(rawClass, wrapped);
    return wrapped;
}

ScriptingClassPtr ScriptingTypeRegistry::GetTypeFromSystemType(ScriptingObjectPtr typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(typeObject));
    return type ? GetTypeFromClass(mono_class_from_mono_type(type)) : nullptr;
}

void ScriptingTypeRegistry::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Released through the handle map alone: the name map repeats the same classes under other
    // keys, and going through both would release them twice.
    if (m_Provider)
        for (auto& entry : m_ByHandle)
            m_Provider->ReleaseClass(entry.second);
    m_ByName.clear();
    m_ByHandle.clear();
}
