#pragma once
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

// Indexes of the managed classes and methods that native code uses by name (the entries not
// named here are reached by number).
enum CommonScriptingEntry
{
    kCommonMonoBehaviour = 0,
    kCommonComponent = 1,
    kCommonScriptableObject = 2,
    kCommonRenderTexture = 20,
    kCommonEnum = 23,
    kCommonIEnumerator = 24,
    kCommonSystemObject = 25,
    kCommonByte = 31,
    kCommonInt32 = 32,
    kCommonString = 33,
    kCommonSingle = 34,
    kCommonWaitForSeconds = 36,
    kCommonWaitForFixedUpdate = 37,
    kCommonWaitForEndOfFrame = 38,
    kCommonWWW = 42,
    kCommonCoroutine = 44,
    kCommonCollision = 45,
    kCommonCollision2D = 48,
    kCommonEngineObject = 51,
    kCommonRPC = 57,
    kCommonBitStream = 59,
    kCommonNetworkMessageInfo = 62,
    kCommonSetupCoroutineInvokeMember = 68,
    kCommonSetupCoroutineInvokeStatic = 69,
    kCommonExtractStackTrace = 71,
    kCommonExtractStringFromExceptionInternal = 72,
    kCommonPostprocessStacktrace = 73,
    kCommonIEnumeratorMoveNext = 74,
    kCommonIEnumeratorGetCurrent = 76,
    kCommonGetRequiredComponents = 78,
    kCommonAsyncOperation = 91,
    kCommonSetProjectFolder = 99,
    kCommonSingleArray = 109,
    kCommonScriptingEntryCount = 129,
};

// The fixed record of managed classes and methods; every entry null until filled.
struct CommonScriptingClasses
{
    void* entries[kCommonScriptingEntryCount] = {};

    ScriptingClassPtr Class(CommonScriptingEntry index) const { return static_cast<ScriptingClassPtr>(entries[index]); }
    ScriptingMethodPtr Method(CommonScriptingEntry index) const { return static_cast<ScriptingMethodPtr>(entries[index]); }
    void Clear()
    {
        for (void*& entry : entries)
            entry = nullptr;
    }
};

struct ScriptingHost;
// Fills every entry from the loaded assemblies. Each entry names the engine area whose script
// API holds its class; a missing entry is logged only when that area has built the class and
// the entry is not optional.
void InitCommonScriptingClasses(CommonScriptingClasses& common, ScriptingHost& host);
// The entries marked built that did not resolve ("index area: Namespace.Class[::Method]").
std::vector<std::string> FindUnresolvedBuiltCommonEntries(const CommonScriptingClasses& common);
ScriptingClassPtr FindScriptingClassOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                          const char* className);
ScriptingMethodPtr FindScriptingMethodOrLog(ScriptingHost& host, const char* assembly, const char* nameSpace,
                                            const char* className, const char* methodName);
