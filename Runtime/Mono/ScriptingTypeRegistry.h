#pragma once
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "Mono/ScriptingTypes.h"

// Finds runtime classes by name; the script host's assembly list implements it.
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() = default;
    virtual ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* className) = 0;
    virtual ScriptingClassPtr WrapClass(ScriptingClassPtr rawClass) { return rawClass; }
    virtual void ReleaseClass(ScriptingClassPtr) {}
};

// Cached lookups of classes by (assembly, full name) and by raw handle; misses are remembered.
// Safe on any attached thread (the loading thread finds script classes too).
class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider* provider) : m_Provider(provider) {}

    ScriptingClassPtr GetType(const char* assemblyName, const char* nameSpace, const char* className);
    ScriptingClassPtr GetTypeFromClass(ScriptingClassPtr rawClass);
    ScriptingClassPtr GetTypeFromSystemType(ScriptingObjectPtr typeObject);
    void Clear();

private:
    std::recursive_mutex m_Mutex; // guards both maps
    std::map<std::pair<std::string, std::string>, ScriptingClassPtr> m_ByName;
    std::map<ScriptingClassPtr, ScriptingClassPtr> m_ByHandle;
    IScriptingTypeProvider* m_Provider;
};
