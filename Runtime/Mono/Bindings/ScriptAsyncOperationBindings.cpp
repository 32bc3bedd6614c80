// Handles on the player's asynchronous operations: the managed AsyncOperation's first field holds
// the operation and one reference on it. Coroutines that yield a handle wait for its operation
// through the hooks below, installed when the program starts.
#include "Mono/Bindings/ScriptPlayerBindings.h"

#include "Mono/Coroutine.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMainThreadQueue.h"
#include "Player/AsyncOperation.h"

#include <cstring>
#include <unordered_set>

namespace
{
AsyncOperation* AsOperation(void* operation)
{
    // The void pointer must have been made from an AsyncOperation pointer. A static_cast from void
    // does no adjustment, so a pointer to another base of the same object would come back wrong.
    return static_cast<AsyncOperation*>(operation);
}

// The callbacks of an operation that can call a waiting script back, or null.
AsyncOperationCallbacks* CallbacksOf(void* operation)
{
    // The cast goes through AsyncOperation first because a void pointer carries no type that
    // dynamic_cast could start from.
    return dynamic_cast<AsyncOperationCallbacks*>(AsOperation(operation));
}

bool IsDone(void* operation)
{
    return AsOperation(operation)->IsDone();
}

bool HasCompletionCallback(void* operation)
{
    AsyncOperationCallbacks* callbacks = CallbacksOf(operation);
    // False covers two cases: no callback is set yet, or the operation cannot take one at all.
    // SetCompletionCallback tells them apart by its result.
    return callbacks != nullptr && callbacks->HasCompletionCallback();
}

bool SetCompletionCallback(void* operation, int behaviourInstanceID, CoroutineContinueFunc completion,
                           CoroutineCleanupFunc cleanup, void* userData)
{
    AsyncOperationCallbacks* callbacks = CallbacksOf(operation);
    // On false nothing was registered: neither function is kept by the operation, and userData
    // stays with the caller.
    if (callbacks == nullptr)
        return false;
    callbacks->SetCompletionCallback(behaviourInstanceID, completion, cleanup, userData);
    return true;
}

void Retain(void* operation)
{
    AsOperation(operation)->Retain();
}

void Release(void* operation)
{
    AsOperation(operation)->Release();
}

// The entries are matched to the structure's fields by position. IsDone and HasCompletionCallback
// share one signature, as do Retain and Release, so swapping either pair would still compile.
const CoroutineAsyncOperationHooks kHooks = {&IsDone, &HasCompletionCallback, &SetCompletionCallback, &Retain, &Release};

struct InstallHooks
{
    InstallHooks()
    {
        // Only the address of kHooks is passed on, which stays valid because the table has static
        // storage.
        SetCoroutineAsyncOperationHooks(&kHooks);
        SetScriptRuntimeShutdownHook(&ReleaseOperationsHeldByScriptHandles);
    }
};
const InstallHooks kInstallHooks;

int OperationFieldOffset()
{
    // The offset is taken from the base AsyncOperation class and serves handles of derived classes
    // too, since a derived object keeps its base fields in place. Callers treat a negative offset
    // as "no such field".
    return ScriptingClassGetFieldOffset(GetScriptingHost().common.Class(kCommonAsyncOperation), "m_Ptr");
}

// Gives null for a null handle, a negative offset or a field already cleared, so callers need a
// single test for all three.
AsyncOperation* ReadOperation(ScriptingObjectPtr handle, int offset)
{
    AsyncOperation* operation = nullptr;
    if (handle != nullptr && offset >= 0)
        std::memcpy(&operation, reinterpret_cast<char*>(handle) + offset, sizeof(operation));
    return operation;
}

// The operations whose reference a managed handle holds, one entry per handle (main thread
// only). The runtime's shut-down does not finalise every managed object, so the handles still
// alive then give their references back through this list.
std::unordered_multiset<AsyncOperation*>& HeldByHandles()
{
    static std::unordered_multiset<AsyncOperation*> held;
    return held;
}

// A handle's reference given back, on the main thread.
void ReleaseOperation(void* operation)
{
    std::unordered_multiset<AsyncOperation*>& held = HeldByHandles();
    auto found = held.find(AsOperation(operation));
    // Erasing by iterator removes one entry only. If two handles hold the same operation it is
    // listed twice, and erasing by value would drop both entries while just one reference is given
    // back.
    if (found != held.end())
        held.erase(found);
    AsOperation(operation)->Release();
}
} // namespace

void ReleaseOperationsHeldByScriptHandles()
{
    std::unordered_multiset<AsyncOperation*> held;
    // The swap empties the shared list before the first release, so a second call finds nothing,
    // and a change to the shared list during a release cannot disturb this loop. An operation held
    // by two handles appears twice and is released twice.
    held.swap(HeldByHandles());
    for (AsyncOperation* operation : held)
        operation->Release();
}

AsyncOperation* ScriptAsyncOperationOrThrow(ScriptingObjectPtr self)
{
    // Releases queued by finalisers run first, on the calling thread, so the accessors built on
    // this method belong on the main thread.
    RunQueuedMainThreadTasks();
    AsyncOperation* operation = ReadOperation(self, OperationFieldOffset());
    // Raising the exception returns here, and the null then goes back to the caller. This is why
    // the accessors below test the pointer again before using it.
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    return operation;
}

ScriptingObjectPtr AsyncOperationToScriptingObject(AsyncOperation* operation)
{
    return AsyncOperationToScriptingObjectOfClass(operation, GetScriptingHost().common.Class(kCommonAsyncOperation));
}

// Takes over the caller's reference on each path: it moves into the new handle, or is released
// when no handle can be made. The caller must retain the operation first if it wants to go on
// using it.
ScriptingObjectPtr AsyncOperationToScriptingObjectOfClass(AsyncOperation* operation, ScriptingClassPtr klass)
{
    if (operation == nullptr)
        return nullptr;
    const int offset = OperationFieldOffset();
    ScriptingObjectPtr handle = offset >= 0 && klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (handle == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    std::memcpy(reinterpret_cast<char*>(handle) + offset, &operation, sizeof(operation));
    // This entry stands for the reference now stored in the handle. ReleaseOperation removes it
    // when the handle is finalised; otherwise the shut-down sweep gives the reference back.
    HeldByHandles().insert(operation);
    return handle;
}

void ScriptAsyncOperation_InternalDestroy(ScriptingObjectPtr self)
{
    const int offset = OperationFieldOffset();
    // The field is read directly, not through ScriptAsyncOperationOrThrow, which would run
    // main-thread tasks on the finaliser thread and raise an exception for an empty handle.
    AsyncOperation* operation = ReadOperation(self, offset);
    if (operation == nullptr)
        return;
    // Clearing the field before the release makes a second call on the same handle return early,
    // so the reference is given back once.
    AsyncOperation* none = nullptr;
    std::memcpy(reinterpret_cast<char*>(self) + offset, &none, sizeof(none));
    // The finaliser thread does not free engine records: the main thread releases it.
    if (IsScriptingMainThread())
        ReleaseOperation(operation);
    else
        QueueMainThreadTask(&ReleaseOperation, operation);
}

bool ScriptAsyncOperation_IsDone(ScriptingObjectPtr self)
{
    AsyncOperation* operation = ScriptAsyncOperationOrThrow(self);
    return operation && operation->IsDone();
}

float ScriptAsyncOperation_GetProgress(ScriptingObjectPtr self)
{
    AsyncOperation* operation = ScriptAsyncOperationOrThrow(self);
    return operation ? operation->GetProgress() : 0.0f;
}

int ScriptAsyncOperation_GetPriority(ScriptingObjectPtr self)
{
    AsyncOperation* operation = ScriptAsyncOperationOrThrow(self);
    return operation ? operation->GetPriority() : 0;
}

void ScriptAsyncOperation_SetPriority(ScriptingObjectPtr self, int priority)
{
    AsyncOperation* operation = ScriptAsyncOperationOrThrow(self);
    if (operation == nullptr)
        return;
    // The value is corrected and still applied, not refused: -3 logs the error and then sets 0.
    if (priority < 0)
    {
        ScriptingLog("Priority can't be set to negative value", kScriptingLogError);
        priority = 0;
    }
    operation->SetPriority(priority);
}

bool ScriptAsyncOperation_GetAllowSceneActivation(ScriptingObjectPtr self)
{
    AsyncOperation* operation = ScriptAsyncOperationOrThrow(self);
    return operation && operation->GetAllowSceneActivation();
}

void ScriptAsyncOperation_SetAllowSceneActivation(ScriptingObjectPtr self, bool allow)
{
    if (AsyncOperation* operation = ScriptAsyncOperationOrThrow(self))
        operation->SetAllowSceneActivation(allow);
}
