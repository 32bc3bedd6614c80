/*
 * Test bindings that destroy a script component and start additive level loads, keeping each
 * operation created in one list so that tests can look up the newest and drop the list's
 * references in one call.
 */
#include "Mono/Tests/BehaviourTestNatives.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Player/LevelLoading.h"
#include "Scene/DestroyObject.h"

#include <cstring>
#include <vector>

namespace
{
std::vector<AsyncOperation*> gOperations;
}

void BehaviourTestNative_DestroyImmediately(ScriptingObjectPtr target)
{
    DestroyObjectWithChecks(ScriptingObjectToNative<MonoBehaviour>(target), false);
}

ScriptingObjectPtr BehaviourTestNative_LoadLevelAdditive(const std::string& path)
{
    AsyncOperation* operation = CreateLevelLoadOperation(path, "", -1, kLoadLevelAdditive, false);
    gOperations.push_back(operation);
    operation->Retain(); // the handle's own, given back by its finaliser
    ScriptingClassPtr klass = GetScriptingHost().common.Class(kCommonAsyncOperation);
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    const int offset = ScriptingClassGetFieldOffset(klass, "m_Ptr");
    // The offset counts the object header, so it is added to the object pointer itself.
    std::memcpy(reinterpret_cast<char*>(wrapper) + offset, &operation, sizeof(operation));
    return wrapper;
}

AsyncOperation* LastTestOperation()
{
    return gOperations.empty() ? nullptr : gOperations.back();
}

void ReleaseTestOperations()
{
    for (AsyncOperation* operation : gOperations)
        operation->Release();
    // Emptying the list keeps a second call from releasing the same references again.
    gOperations.clear();
}
