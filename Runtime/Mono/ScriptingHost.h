#pragma once
#include <map>
#include <utility>
#include <vector>

#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptAssemblySet.h"
#include "Mono/ScriptingMethodRegistry.h"
#include "Mono/ScriptingTypeRegistry.h"

// What every part of the script host shares: the assemblies, the registries that cache class
// and method lookups, and the managed classes and methods native code uses by name.
struct ScriptingHost
{
    ScriptingHost() : types(&assemblies), methods(&factory, &types) {}

    ScriptAssemblySet assemblies;
    ScriptingMethodFactory_Mono factory;
    ScriptingTypeRegistry types;
    ScriptingMethodRegistry methods;
    CommonScriptingClasses common;
    // Shared script caches by key hash (several keys may share one hash).
    std::multimap<int, struct ScriptCache*> scriptCaches;
    // Managed class of every engine class ID (its own, or its nearest registered base's).
    std::vector<ScriptingClassPtr> classIDToClass;
    // Classes whose name is exactly their engine class's, sorted by address.
    std::vector<std::pair<ScriptingClassPtr, int>> classToID;
};

ScriptingHost& GetScriptingHost();

// Rebuilds the tables between engine class IDs and the engine assembly's managed classes.
void RebuildClassIDToScriptingClass(ScriptingHost& host);
ScriptingClassPtr ClassIDToScriptingClass(int classID);
int ScriptingClassToClassIDExact(ScriptingClassPtr klass);
// A new object (no constructor run) of the managed class of an engine class ID, or null.
ScriptingObjectPtr InstantiateScriptingObjectForClassID(int classID);
