/*
 * Runs managed enumerators as coroutines: a step calls MoveNext, reads Current and turns the
 * yielded object into the next wakeup. CreateCoroutine makes a native record, links it into the
 * behaviour's list and runs the first step; later steps enter through ContinueCoroutine, or
 * directly from a finished coroutine that this one waited for. Whatever is to wake a record holds
 * a reference on it, so a coroutine with no wakeup arranged ends when the remaining references are
 * released. A record that a managed Coroutine object still points at is kept after that, until
 * ReleaseFromManaged or the final clean-up frees it.
 */
#include "Mono/Coroutine.h"

#include "Foundation/Memory/Allocation.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMainThreadQueue.h"
#include "Scene/DelayedCallManager.h"

#include <cstring>

namespace
{
// Delayed-call modes of the next step: the next frame (after the update pass, not before the
// next frame), each fixed step, the end of the frame.
constexpr int kNextFrameMode = kRunDynamicFrameRate | kWaitForNextFrame;

// The pointer is stored, not a copy of the hooks, so the hooks object has to outlive its use.
// While this is null, a yielded asynchronous operation counts as an unknown value and the
// coroutine resumes in the next frame.
const CoroutineAsyncOperationHooks* gAsyncHooks = nullptr;
const CoroutineDownloadHooks* gDownloadHooks = nullptr;

// Finished records kept alive only for their managed Coroutine object.
List<Coroutine>& KeptRecords()
{
    static List<Coroutine> kept;
    return kept;
}
// Raised in CreateCoroutine and lowered in Free, so kept records still count as live.
int gLiveRecords = 0;

// False when the common class did not resolve; such a yield type then falls through
// ProcessYieldValue to the next-frame default. The object's class is read without a null test, so
// callers pass a non-null object.
bool IsInstanceOf(ScriptingObjectPtr object, CommonScriptingEntry entry)
{
    ScriptingClassPtr klass = GetScriptingHost().common.Class(entry);
    return klass != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), klass);
}

// The pointer-sized value of a field of the object, or null when its class has no such field.
void* ReadPointerField(ScriptingObjectPtr object, const char* name)
{
    const int offset = ScriptingClassGetFieldOffset(ScriptingObjectGetClass(object), name);
    if (offset < 0)
        return nullptr;
    void* value = nullptr;
    std::memcpy(&value, reinterpret_cast<char*>(object) + offset, sizeof(value));
    return value;
}

// A class without the field gives 0, which amounts to an ordinary next-frame wait.
float ReadSeconds(ScriptingObjectPtr waitForSeconds)
{
    const int offset = ScriptingClassGetFieldOffset(ScriptingObjectGetClass(waitForSeconds), "m_Seconds");
    float seconds = 0.0f;
    if (offset >= 0)
        std::memcpy(&seconds, reinterpret_cast<char*>(waitForSeconds) + offset, sizeof(seconds));
    return seconds;
}

// The native operation of a managed asynchronous operation, while operations can be waited for.
void* NativeAsyncOperationOf(ScriptingObjectPtr value)
{
    if (gAsyncHooks == nullptr || !IsInstanceOf(value, kCommonAsyncOperation))
        return nullptr;
    return ReadPointerField(value, "m_Ptr");
}

int BehaviourID(const Coroutine& record)
{
    return record.behaviour ? record.behaviour->GetInstanceID() : 0;
}
} // namespace

void SetCoroutineAsyncOperationHooks(const CoroutineAsyncOperationHooks* hooks)
{
    gAsyncHooks = hooks;
}

void SetCoroutineDownloadHooks(const CoroutineDownloadHooks* hooks)
{
    gDownloadHooks = hooks;
}

const CoroutineDownloadHooks* GetCoroutineDownloadHooks()
{
    return gDownloadHooks;
}

// ---- One step ------------------------------------------------------------------------------

ScriptingObjectPtr Coroutine::GetEnumerator() const
{
    // Null once the last Release has cleared the handle, so a kept record no longer leads to its
    // enumerator.
    return enumeratorHandle ? ScriptingGCHandleGetTarget(enumeratorHandle) : nullptr;
}

// The exception is reported apart from the result, because a bare false would look like normal
// completion and make Run resume the waiter.
bool Coroutine::InvokeMoveNext(bool* threw)
{
    ScriptingInvocationNoArgs invocation(moveNext);
    invocation.object = GetEnumerator();
    invocation.logObjectInstanceID = BehaviourID(*this);
    ScriptingExceptionPtr exception = nullptr;
    const bool more = invocation.InvokeReturningBool(&exception);
    *threw = exception != nullptr;
    return more;
}

void Coroutine::Run()
{
    // Loops instead of recursing when a yielded coroutine has already finished.
    for (;;)
    {
        // Holds the record during MoveNext, which runs script code that may stop this very
        // coroutine. The count is copied before Release because that call may free the record: a
        // count of 1 means it took the last reference, and no member may be read afterwards.
        ++refCount;
        bool threw = false;
        const bool more = InvokeMoveNext(&threw);
        const int count = refCount;
        Release(this);
        // The step's own reference was the last: the coroutine was stopped during MoveNext.
        if (count == 1 || threw)
            return;
        if (more)
        {
            // The behaviour is null when the coroutine was stopped during MoveNext while other
            // references kept the record; Current is then not read. ProcessCurrent returns true
            // for a yielded coroutine that needs no waiting, and the loop takes the next step at
            // once.
            if (behaviour != nullptr && ProcessCurrent())
                continue;
            return;
        }
        // Reached when MoveNext returned false without throwing. Both links are cut before the
        // waiter runs, since its next yield may set waitingFor anew, and the link's reference is
        // dropped after Run so that the waiter outlives its own step.
        if (Coroutine* next = waiter)
        {
            next->waitingFor = nullptr;
            waiter = nullptr;
            if (next->behaviour != nullptr)
                next->Run();
            Release(next); // the reference the waiter link held
        }
        return;
    }
}

bool Coroutine::ProcessCurrent()
{
    ScriptingInvocationNoArgs invocation(current);
    invocation.object = GetEnumerator();
    invocation.logObjectInstanceID = BehaviourID(*this);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr value = invocation.InvokeWithException(&exception);
    // With nothing scheduled, no new reference is taken, so an exception from Current ends the
    // coroutine.
    if (exception != nullptr)
        return false;
    if (value != nullptr)
        return ProcessYieldValue(value);
    ScheduleNextStep(0.0f, kNextFrameMode);
    return false;
}

void Coroutine::ScheduleNextStep(float delay, int modeMask)
{
    // The pending call holds a reference, released when it is consumed or cancelled.
    ++refCount;
    // Without a manager the reference just taken is given back, and no further step is arranged.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->ScheduleCall(&ContinueCoroutine, PPtr<Object>(behaviour), delay, this, 0.0f, &Release, modeMask);
    else
        Release(this);
}

// The first matching type decides. A WaitForSeconds of 2.5 schedules a call with delay 2.5 in the
// next-frame mode, while a yielded string matches no branch and resumes in the next frame. True,
// meaning go on at once, can come from the coroutine branch alone.
bool Coroutine::ProcessYieldValue(ScriptingObjectPtr value)
{
    if (IsInstanceOf(value, kCommonWaitForSeconds))
        ScheduleNextStep(ReadSeconds(value), kNextFrameMode);
    else if (IsInstanceOf(value, kCommonWaitForFixedUpdate))
        ScheduleNextStep(0.0f, kRunFixedFrameRate);
    else if (IsInstanceOf(value, kCommonWaitForEndOfFrame))
        ScheduleNextStep(0.0f, kEndOfFrame);
    else if (IsInstanceOf(value, kCommonCoroutine))
        return WaitForCoroutine(ScriptingObjectToCoroutine(value));
    else if (IsInstanceOf(value, kCommonWWW))
        WaitForDownload(value);
    else if (void* operation = NativeAsyncOperationOf(value))
        WaitForAsyncOperation(operation);
    else
        ScheduleNextStep(0.0f, kNextFrameMode); // anything else: the next frame
    return false;
}

bool Coroutine::WaitForCoroutine(Coroutine* other)
{
    // One that has finished (or a managed object without a record) continues this one at once.
    if (other == nullptr || other->finished)
        return true;
    if (other->waiter != nullptr)
    {
        ScriptingLog("Another coroutine is already waiting for this coroutine!\n"
                     "Currently only one coroutine can wait for another coroutine!",
                     kScriptingLogPlain, BehaviourID(*this));
        // No link and no scheduled step, so this second waiter ends. A second wait on an
        // asynchronous operation, by contrast, resumes in the next frame.
        return false;
    }
    // The awaited record's waiter pointer owns this reference; waitingFor owns none and exists so
    // that the waiter can unlink itself when it is stopped.
    ++refCount; // the waiter link's
    other->waiter = this;
    waitingFor = other;
    return false;
}

void Coroutine::WaitForDownload(ScriptingObjectPtr value)
{
    void* download = gDownloadHooks ? gDownloadHooks->getDownload(value) : nullptr;
    if (download == nullptr)
        return; // nothing to wait for: the coroutine ends
    ++refCount;
    gDownloadHooks->callWhenDone(download, &ContinueCoroutine, behaviour, this, &Release);
}

void Coroutine::WaitForAsyncOperation(void* operation)
{
    // The hooks are known to be set, because NativeAsyncOperationOf returns null without them. An
    // operation that is already done still costs a frame, unlike a finished coroutine, which
    // continues at once.
    if (gAsyncHooks->isDone(operation))
    {
        ScheduleNextStep(0.0f, kNextFrameMode);
    }
    else if (!gAsyncHooks->hasCompletionCallback(operation))
    {
        ++refCount; // the operation's callback's, released by its clean-up
        if (!gAsyncHooks->setCompletionCallback(operation, BehaviourID(*this), &ContinueCoroutine, &Release, this))
        {
            // Nobody took over the reference. A plain decrement undoes it, whereas Release could
            // tear the record down in the middle of its step; the coroutine then goes on in the
            // next frame without waiting for the operation.
            --refCount;
            ScheduleNextStep(0.0f, kNextFrameMode);
            return;
        }
        asyncOperation = operation;
        gAsyncHooks->retain(operation);
    }
    else
    {
        ScriptingLog("This asynchronous operation is already being yielded from another coroutine. "
                     "An asynchronous operation can only be yielded once.",
                     kScriptingLogError, BehaviourID(*this));
        ScheduleNextStep(0.0f, kNextFrameMode);
    }
}

void Coroutine::ContinueCoroutine(Object* object, void* userData)
{
    // The queue may hold ReleaseFromManaged calls put off from other threads. They cannot free
    // this record while its wakeup holds a reference: with a non-zero count they merely clear
    // managedReference.
    RunQueuedMainThreadTasks();
    auto* record = static_cast<Coroutine*>(userData);
    // CleanupCoroutine clears the record's behaviour, so a call that still arrives for a stopped
    // coroutine does not match and takes no step.
    if (object != nullptr && object == static_cast<Object*>(record->behaviour))
        record->Run();
    else
        ScriptingLog("Coroutine continue failure", kScriptingLogError);
}

// ---- References ----------------------------------------------------------------------------

void Coroutine::Release(void* userData)
{
    auto* record = static_cast<Coroutine*>(userData);
    // Going from 2 to 1 returns here; going from 1 to 0 continues with the teardown.
    const int before = record->refCount--;
    if (before != 1 && record->refCount >= 0)
        return;
    // Matters for a record that is kept: a coroutine that later yields its managed object sees the
    // flag in WaitForCoroutine and continues at once.
    record->finished = true;
    // Run detaches the waiter when a coroutine completes there. One found here is released without
    // being run, and if the link held its last reference it ends too, as does its own waiter in
    // turn.
    if (Coroutine* next = record->waiter)
    {
        record->waiter = nullptr;
        next->waitingFor = nullptr;
        Release(next);
    }
    if (Coroutine* awaited = record->waitingFor)
    {
        awaited->waiter = nullptr;
        record->waitingFor = nullptr;
    }
    record->listNode.RemoveFromList();
    if (void* operation = record->asyncOperation)
    {
        record->asyncOperation = nullptr;
        if (gAsyncHooks)
        {
            // The callback is cleared first, while the record's hold on the operation still keeps
            // it alive.
            gAsyncHooks->setCompletionCallback(operation, 0, nullptr, nullptr, nullptr);
            gAsyncHooks->release(operation);
        }
    }
    if (record->enumeratorHandle)
    {
        // After the runtime has shut down the handle is gone with it.
        if (IsMonoRuntimeInitialized())
            ScriptingGCHandleFree(record->enumeratorHandle);
        record->enumeratorHandle = 0;
    }
    // The managed object's m_Ptr still points at this record, so deleting it now would leave that
    // pointer dangling.
    if (record->managedReference)
        KeptRecords().push_back(record->keptNode);
    else
        record->Free();
}

void Coroutine::Free()
{
    --gLiveRecords;
    ORBEL_DELETE(this, kMemMono);
}

// Cuts the coroutine off from its behaviour. A step in progress sees the null behaviour after
// MoveNext and stops. The record may be freed on return, so callers must not touch it or its list
// node afterwards.
void Coroutine::CleanupCoroutine()
{
    listNode.RemoveFromList();
    behaviour = nullptr;
    if (Coroutine* awaited = waitingFor)
    {
        awaited->waiter = nullptr;
        waitingFor = nullptr;
        Release(this);
    }
    else if (asyncOperation != nullptr)
    {
        Release(this);
    }
    // Else a delayed call holds the reference; its cancellation releases it.
}

void Coroutine::ReleaseFromManaged(Coroutine* record)
{
    if (record == nullptr)
        return;
    // Reference counts and lists are changed here without a lock, so a call from another thread is
    // queued for the main thread.
    if (!IsScriptingMainThread())
    {
        QueueMainThreadTask([](void* queued) { ReleaseFromManaged(static_cast<Coroutine*>(queued)); }, record);
        return;
    }
    if (record->managedReference == 0)
        return;
    if (record->refCount != 0)
    {
        record->managedReference = 0; // the last Release frees it
        return;
    }
    if (record->listNode.IsInList())
        ScriptingLog("coroutine->IsInList()", kScriptingLogError);
    record->listNode.RemoveFromList();
    record->keptNode.RemoveFromList();
    record->Free();
}

void CleanupCoroutineRecords()
{
    // Must come first: queued tasks carry bare record pointers, which would dangle if the kept
    // records were freed before the tasks ran.
    RunQueuedMainThreadTasks();
    List<Coroutine>& kept = KeptRecords();
    while (!kept.empty())
    {
        Coroutine* record = kept.front()->GetOwner();
        record->keptNode.RemoveFromList();
        record->Free();
    }
}

int GetLiveCoroutineRecordCount()
{
    return gLiveRecords;
}

// ---- Managed Coroutine objects -------------------------------------------------------------

ScriptingObjectPtr CoroutineToScriptingObject(Coroutine* record)
{
    if (record == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetScriptingHost().common.Class(kCommonCoroutine);
    const int offset = ScriptingClassGetFieldOffset(klass, "m_Ptr");
    ScriptingObjectPtr object = offset >= 0 ? ScriptingObjectNew(klass) : nullptr;
    if (object == nullptr)
        return nullptr;
    // Set after the managed object exists. Had creation failed with the flag set, the record would
    // be kept for an object that never releases it.
    record->managedReference = 1;
    std::memcpy(reinterpret_cast<char*>(object) + offset, &record, sizeof(record));
    return object;
}

Coroutine* ScriptingObjectToCoroutine(ScriptingObjectPtr object)
{
    return object ? static_cast<Coroutine*>(ReadPointerField(object, "m_Ptr")) : nullptr;
}

// ---- Starting and stopping, on the behaviour -----------------------------------------------

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr startMethod)
{
    RunQueuedMainThreadTasks();
    ScriptingHost& host = GetScriptingHost();
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    if (enumerator != nullptr)
    {
        if (ScriptingMethodPtr method = host.common.Method(kCommonIEnumeratorMoveNext))
            moveNext = GetVirtualMethodForObject(enumerator, method, host.methods);
        if (ScriptingMethodPtr method = host.common.Method(kCommonIEnumeratorGetCurrent))
            current = GetVirtualMethodForObject(enumerator, method, host.methods);
    }
    if (moveNext == nullptr || current == nullptr)
    {
        if (startMethod != nullptr)
            ScriptingLog(std::string("Coroutine '") + ScriptingMethodGetName(startMethod) + "' couldn't be started!",
                         kScriptingLogPlain, GetInstanceID());
        else
            ScriptingLog("Coroutine couldn't be started!", kScriptingLogPlain, GetInstanceID());
        return nullptr;
    }
    auto* record = ORBEL_NEW(Coroutine, kMemMono)();
    ++gLiveRecords;
    record->enumeratorHandle = ScriptingGCHandleNew(enumerator);
    record->startMethod = startMethod;
    record->moveNext = moveNext;
    record->current = current;
    record->behaviour = this;
    // Linked before the first step, so that script code run by that step can already find and stop
    // this coroutine.
    m_Coroutines.push_back(record->listNode);

    record->Run();
    // Read before Release, which may free the record. A first step that yields null leaves 2, the
    // creator's and the pending call's, so the record is returned with 1 left. A coroutine that
    // finishes at once leaves 1, is released, and the caller gets null.
    const int count = record->refCount;
    Coroutine::Release(record); // the creator's reference
    return count < 2 ? nullptr : record;
}

namespace
{
struct NameMatch
{
    const char* name;
};

// Serves both as the filter for CancelCalls, hence the void pointers, and as the test in the list
// scan. Coroutines started from a bare enumerator have no start method and do not match.
bool HasStartMethodNamed(void* userData, void* match)
{
    auto* record = static_cast<Coroutine*>(userData);
    return record->startMethod != nullptr &&
           std::strcmp(ScriptingMethodGetName(record->startMethod), static_cast<NameMatch*>(match)->name) == 0;
}

bool HoldsEnumerator(void* userData, void* enumerator)
{
    return static_cast<Coroutine*>(userData)->GetEnumerator() == static_cast<ScriptingObjectPtr>(enumerator);
}
} // namespace

void MonoBehaviour::GetCoroutineEnumerators(std::vector<ScriptingObjectPtr>& enumerators) const
{
    for (auto* node = m_Coroutines.front(); node != m_Coroutines.end(); node = node->GetNext())
        if (ScriptingObjectPtr enumerator = node->GetOwner()->GetEnumerator())
            enumerators.push_back(enumerator);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.empty())
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
    {
        // Downloads may be polled through a callback of their own; its pending calls are cancelled
        // along with the normal ones. Without one, the same callback is passed twice.
        const CoroutineDownloadHooks* download = GetCoroutineDownloadHooks();
        calls->CancelCallsWithEitherCallback(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                             download && download->pollCallback ? download->pollCallback
                                                                                : &Coroutine::ContinueCoroutine);
    }
    // The front is read anew in each pass, because ending one coroutine can also end its waiter
    // and take that out of the list.
    while (!m_Coroutines.empty())
        m_Coroutines.front()->GetOwner()->CleanupCoroutine();
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    NameMatch match{name ? name : ""};
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCalls(PPtr<Object>(this), &Coroutine::ContinueCoroutine, &HasStartMethodNamed, &match);
    // Every coroutine started under that name ends, not only the first of the list.
    for (bool found = true; found;)
    {
        found = false;
        // The scan restarts after each hit, since the clean-up may free the node and its
        // neighbours. With two matches left, the first two passes end one each and the third finds
        // none and stops the loop.
        for (auto* node = m_Coroutines.front(); node != m_Coroutines.end(); node = node->GetNext())
        {
            if (HasStartMethodNamed(node->GetOwner(), &match))
            {
                node->GetOwner()->CleanupCoroutine();
                found = true;
                break;
            }
        }
    }
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCalls(PPtr<Object>(this), &Coroutine::ContinueCoroutine, &HoldsEnumerator, enumerator);
    for (auto* node = m_Coroutines.front(); node != m_Coroutines.end(); node = node->GetNext())
    {
        if (HoldsEnumerator(node->GetOwner(), enumerator))
        {
            node->GetOwner()->CleanupCoroutine();
            // Leaves after the first match; the node may be gone by now, so the loop could not
            // advance from it.
            return;
        }
    }
}

Coroutine* MonoBehaviour::StartCoroutineIfEnumerator(ScriptingMethodPtr method, ScriptingObjectPtr result)
{
    // The declared return type must be IEnumerator itself. A method declared with a class that
    // implements it yields null here and starts no coroutine.
    ScriptingClassPtr enumeratorClass = GetScriptingHost().common.Class(kCommonIEnumerator);
    if (result == nullptr || method == nullptr || enumeratorClass == nullptr ||
        ScriptingMethodGetReturnClass(method) != enumeratorClass)
        return nullptr;
    return CreateCoroutine(result, method);
}

Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ScriptingLog(std::string("Coroutine '") + name + "' couldn't be started because the the game object '" +
                         GetName() + "' is inactive!",
                     kScriptingLogError, GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = FindMethod(name);
    if (method == nullptr)
    {
        ScriptingLog(std::string("Coroutine '") + name + "' couldn't be started!", kScriptingLogError, GetInstanceID());
        return nullptr;
    }
    return CallMethodOrCoroutine(method, argument);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(const char* name, ScriptingObjectPtr argument)
{
    return CoroutineToScriptingObject(StartCoroutineByName(name, argument));
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ScriptingLog(std::string("Coroutine couldn't be started because the the game object '") + GetName() +
                         "' is inactive!",
                     kScriptingLogError, GetInstanceID());
        return nullptr;
    }
    // With no start method recorded, StopCoroutineByName does not find this coroutine; it is
    // stopped by its enumerator or together with all the others.
    return CoroutineToScriptingObject(CreateCoroutine(enumerator, nullptr));
}
