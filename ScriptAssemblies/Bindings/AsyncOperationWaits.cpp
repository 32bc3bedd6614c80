// Coroutines that yield a managed AsyncOperation wait for the player's operation through these:
// the operation calls the coroutine back once it is done. Installed when the program starts.
#include "Mono/Coroutine.h"
#include "Player/AsyncOperation.h"

namespace
{
AsyncOperation* AsOperation(void* operation)
{
    return static_cast<AsyncOperation*>(operation);
}

PreloadManagerOperation* AsPreloadOperation(void* operation)
{
    return dynamic_cast<PreloadManagerOperation*>(AsOperation(operation));
}

bool IsDone(void* operation)
{
    return AsOperation(operation)->IsDone();
}

bool HasCompletionCallback(void* operation)
{
    PreloadManagerOperation* preload = AsPreloadOperation(operation);
    return preload != nullptr && preload->HasCompletionCallback();
}

bool SetCompletionCallback(void* operation, int behaviourInstanceID, CoroutineContinueFunc completion,
                           CoroutineCleanupFunc cleanup, void* userData)
{
    PreloadManagerOperation* preload = AsPreloadOperation(operation);
    if (preload == nullptr)
        return false;
    preload->SetCompletionCallback(behaviourInstanceID, completion, cleanup, userData);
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

const CoroutineAsyncOperationHooks kHooks = {&IsDone, &HasCompletionCallback, &SetCompletionCallback, &Retain, &Release};

struct InstallHooks
{
    InstallHooks() { SetCoroutineAsyncOperationHooks(&kHooks); }
};
const InstallHooks kInstallHooks;
} // namespace
