#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

class ScriptingTypeRegistry;

// Search flags of method lookups; combinable.
enum ScriptingMethodSearchFlags
{
    kScriptingMethodAny = 0,
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodParameterless = 4,
    kScriptingMethodThisClassOnly = 8,
};

// Makes and frees method wrappers for the runtime.
class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() = default;
    virtual ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int flags) = 0;
    virtual ScriptingMethodPtr MakeMethodWrapper(MonoMethod* rawMethod) = 0;
    virtual void ReleaseMethodWrapper(ScriptingMethodPtr method) = 0;
};

class ScriptingMethodFactory_Mono final : public IScriptingMethodFactory
{
public:
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int flags) override;
    ScriptingMethodPtr MakeMethodWrapper(MonoMethod* rawMethod) override;
    void ReleaseMethodWrapper(ScriptingMethodPtr method) override;
};

// True when the method passes the instance, static and parameterless bits of the flags.
bool ScriptingMethodPassesFilter(ScriptingMethodPtr method, int flags);

// Cached lookups of methods by (class, name, flags) and by raw handle; misses are remembered
// per flag combination, so a miss under one combination never hides a method another finds.
class ScriptingMethodRegistry
{
public:
    ScriptingMethodRegistry(IScriptingMethodFactory* factory, ScriptingTypeRegistry* types)
        : m_Factory(factory), m_Types(types) {}
    ~ScriptingMethodRegistry() { Clear(); }

    ScriptingMethodPtr GetMethod(ScriptingClassPtr klass, const char* name, int flags = kScriptingMethodAny);
    ScriptingMethodPtr GetMethodByClassName(const char* assemblyName, const char* nameSpace, const char* className,
                                            const char* methodName, int flags = kScriptingMethodAny);
    void GetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out, int flags = kScriptingMethodAny);
    ScriptingMethodPtr GetMethodFromRaw(MonoMethod* rawMethod);
    void Clear();

private:
    struct CachedEntry
    {
        int flags;                 // the flags of the lookup that made the entry
        ScriptingMethodPtr method; // null records a miss under those flags
        bool fromBaseClass;        // found in a base class: never an answer for this-class-only lookups
    };
    std::recursive_mutex m_Mutex; // guards both maps: the loading thread finds methods too
    std::map<ScriptingClassPtr, std::map<std::string, std::vector<CachedEntry>>> m_ByClass;
    std::map<MonoMethod*, ScriptingMethodPtr> m_ByHandle;
    IScriptingMethodFactory* m_Factory;
    ScriptingTypeRegistry* m_Types;
};
