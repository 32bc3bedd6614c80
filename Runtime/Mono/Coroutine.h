#pragma once
// Coroutines: script enumerators that the engine steps. Each step calls the enumerator's
// MoveNext and reads its Current; the yielded value decides when the next step runs (seconds
// of game time, the next fixed step, the end of the frame, another coroutine finishing, a
// download or an asynchronous operation completing, or the next frame). Every coroutine
// belongs to one behaviour and continues through the delayed-call manager under the
// behaviour's instance ID, so destroying or deactivating the behaviour cancels it.
// Main thread only, except Coroutine::ReleaseFromManaged (the managed finaliser's thread).
#include "Mono/ScriptingTypes.h"
#include "Scene/IntrusiveList.h"

class MonoBehaviour;
class Object;

struct Coroutine
{
    // The owning behaviour's list; unlinked once stopped or finished.
    ListNode<Coroutine> listNode{this};
    // The process-wide list of finished records kept for their managed Coroutine object.
    ListNode<Coroutine> keptNode{this};
    // Pinned handle on the enumerator, held while the record is alive.
    ScriptingGCHandle enumeratorHandle = 0;
    // The method whose call returned the enumerator (null for an enumerator passed directly).
    ScriptingMethodPtr startMethod = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    // Null once the coroutine has been stopped.
    MonoBehaviour* behaviour = nullptr;
    // The creator's during the first step, each pending continuation's and each running step's.
    int refCount = 1;
    // Non-zero while a managed Coroutine object points at this record.
    int managedReference = 0;
    bool finished = false;
    // The coroutine waiting for this one (at most one), and the one this waits for.
    Coroutine* waiter = nullptr;
    Coroutine* waitingFor = nullptr;
    // The asynchronous operation this coroutine waits for; holds one reference on it.
    void* asyncOperation = nullptr;

    ScriptingObjectPtr GetEnumerator() const;

    // One step: MoveNext, then Current when it answered true.
    void Run();
    // The delayed-call callback: runs the next step when the object is the record's behaviour.
    static void ContinueCoroutine(Object* object, void* record);
    // Drops one reference; the last one finishes the record (freed unless a managed object
    // still refers to it). Also the clean-up of every continuation.
    static void Release(void* record);
    // Stopping: out of the behaviour's list, behaviour cleared, the wait on another coroutine
    // or an operation given up.
    void CleanupCoroutine();
    // The managed Coroutine's finaliser. Off the main thread the release is queued for the main
    // thread (see ScriptingMainThreadQueue.h).
    static void ReleaseFromManaged(Coroutine* record);
    // Deletes the record (no reference test).
    void Free();

private:
    bool InvokeMoveNext(bool* threw);
    // Each true when the step must continue at once (a yielded coroutine has finished).
    bool ProcessCurrent();
    bool ProcessYieldValue(ScriptingObjectPtr value);
    bool WaitForCoroutine(Coroutine* other);
    void WaitForDownload(ScriptingObjectPtr value);
    void WaitForAsyncOperation(void* operation);
    // Adds the pending call's reference and schedules the next step.
    void ScheduleNextStep(float delay, int modeMask);
};

// The managed Coroutine object for the record (made without a constructor, the record's address
// in its first field), or null for null.
ScriptingObjectPtr CoroutineToScriptingObject(Coroutine* record);
// The record a managed Coroutine object points at, or null.
Coroutine* ScriptingObjectToCoroutine(ScriptingObjectPtr object);

// At runtime shut-down: runs the queued main-thread tasks, then frees every record still kept
// for a managed object (the managed objects are gone with the runtime).
void CleanupCoroutineRecords();
// Records alive, in a behaviour's list or kept for a managed object (for tests).
int GetLiveCoroutineRecordCount();

// How coroutines wait for downloads and asynchronous operations. The modules that own those
// classes fill their row (the script host does not depend on them); an empty row makes such a
// yield behave as the Part of the value that is missing says (no download: the coroutine ends;
// no operation: it continues in the next frame).
typedef void (*CoroutineContinueFunc)(Object* behaviour, void* userData);
typedef void (*CoroutineCleanupFunc)(void* userData);

struct CoroutineAsyncOperationHooks
{
    bool (*isDone)(void* operation);
    bool (*hasCompletionCallback)(void* operation);
    // A null completion clears the callback. False when the operation cannot call back (the
    // coroutine then looks again in the next frame).
    bool (*setCompletionCallback)(void* operation, int behaviourInstanceID, CoroutineContinueFunc completion,
                                  CoroutineCleanupFunc cleanup, void* userData);
    void (*retain)(void* operation);
    void (*release)(void* operation);
};

struct CoroutineDownloadHooks
{
    // The native download of a managed download object, or null.
    void* (*getDownload)(ScriptingObjectPtr download);
    // Adds a reference to the download and polls it once a frame for the behaviour; calls
    // completion (behaviour, userData) once it is done, and cleanup (userData) when the poll
    // is consumed or cancelled.
    void (*callWhenDone)(void* download, CoroutineContinueFunc completion, Object* behaviour, void* userData,
                         CoroutineCleanupFunc cleanup);
    // The delayed-call callback of that poll, cancelled with the behaviour's coroutines.
    CoroutineContinueFunc pollCallback;
};

void SetCoroutineAsyncOperationHooks(const CoroutineAsyncOperationHooks* hooks);
void SetCoroutineDownloadHooks(const CoroutineDownloadHooks* hooks);
const CoroutineDownloadHooks* GetCoroutineDownloadHooks();
