#pragma once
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
};

ScriptingHost& GetScriptingHost();
