/*
 * Runs queued operations one at a time on a loading thread and leaves their closing work to the
 * main thread. An operation moves from m_Queue to m_Current, is performed under m_LoadingMutex,
 * waits in m_AwaitingIntegration if it has main-thread work, and ends in m_Finished, from which
 * the main thread completes and releases it. m_QueueMutex guards the queue, the current operation
 * and the finished list. The main thread has to keep calling UpdatePreloading, directly or through
 * the waits, or a loading thread that awaits integration never moves on.
 */
#include "Player/PreloadManager.h"

#include "Player/AsyncOperation.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Semaphore.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <atomic>

namespace
{
PreloadManager* gPreloadManager = nullptr;
UnusedAssetCollector gUnusedAssetCollector = nullptr;

const char kThreadName[] = "OrbelPreload";
PreloadThreadHook gAttachThreadToScripting = nullptr;
PreloadThreadHook gDetachThreadFromScripting = nullptr;
const size_t kThreadStackSize = 512 * 1024;

// Seconds of integration per frame, chosen by the thread priority.
float IntegrationBudgetForPriority(int priority)
{
    switch (priority)
    {
    case Thread::kLowPriority: return 0.002f;
    case Thread::kBelowNormalPriority: return 0.004f;
    case Thread::kNormalPriority: return 0.010f;
    case Thread::kHighPriority: return 0.050f;
    default: return 0.004f;
    }
}

Semaphore* NewSemaphore()
{
    return ORBEL_NEW(Semaphore, kMemThread)(0);
}

// Posted whenever the loading thread leaves the main thread work; every main-thread wait of a
// preload manager waits on it, and empties it before it looks for work, so a post made after
// the look ends the wait and none made before it does.
Semaphore& LoadingWork()
{
    static Semaphore s_LoadingWork(0);
    return s_LoadingWork;
}

void PostLoadingWork() { LoadingWork().Signal(); }

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // There is nothing to do off the main thread. Passing through the queue still matters: while
    // this operation is current, no other one is being performed during the collection.
    void Perform() override {}
    void IntegrateMainThread() override
    {
        RunUnusedAssetCollection();
        MarkDone();
    }
    bool HasIntegrateMainThread() override { return true; }
};
} // namespace

PreloadManager::PreloadManager() : m_IntegrationDone(NewSemaphore()), m_WakeUp(NewSemaphore())
{
    m_Thread.SetName(kThreadName);
    // The thread is not started here; UpdatePreloading starts it once something is queued.
    SetLoadingWorkSignal(&PostLoadingWork);
}

void PreloadManager::WaitForLoadingWork(double seconds)
{
    if (m_Sleep != nullptr)
        m_Sleep(seconds);
    else
        LoadingWork().WaitForSignal(seconds);
}

namespace
{
// Drops the posts of work the coming look will see anyway.
void ForgetLoadingWorkPosts()
{
    while (LoadingWork().WaitForSignal(0.0))
    {
    }
}
} // namespace

PreloadManager::~PreloadManager()
{
    Stop();
    ORBEL_DELETE(m_WakeUp, kMemThread);
    ORBEL_DELETE(m_IntegrationDone, kMemThread);
}

void PreloadManager::SetSettledLoading(bool settled)
{
    Mutex::AutoLock lock(m_QueueMutex);
    m_Settled = settled;
    // Wakes a thread that MayTakeOperation had turned away, so that it asks again under the new
    // setting.
    m_WakeUp->Signal();
}

void PreloadManager::AdmitOperations(bool admit)
{
    Mutex::AutoLock lock(m_QueueMutex);
    m_Admitting = admit;
    // Only opening needs a wake-up. Closing does not interrupt an operation already taken; it
    // affects the next one.
    if (admit)
        m_WakeUp->Signal();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    // The queue's own reference, given back in ProcessFinished, or in Stop if the operation never
    // started.
    operation->Retain();
    m_Queue.push_back(operation);
    m_WakeUp->Signal();
}

int PreloadManager::ThreadEntry(void* self)
{
    static_cast<PreloadManager*>(self)->ThreadLoop();
    return 0;
}

// Needs m_QueueMutex held and a queue that is not empty. The comparison is strict, so equal
// priorities keep their queue order: with priorities 0, 2, 2 the entry at index 1 is taken.
PreloadManagerOperation* PreloadManager::TakeHighestPriority()
{
    size_t best = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    PreloadManagerOperation* operation = m_Queue[best];
    m_Queue.erase(m_Queue.begin() + long(best));
    return operation;
}

void PreloadManager::ThreadLoop()
{
    if (gAttachThreadToScripting != nullptr)
        gAttachThreadToScripting();
    while (!m_QuitRequested.load(std::memory_order_acquire))
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty() || !MayTakeOperation())
        {
            // A fresh semaphore drops surplus signals. Stop and AddToQueue signal under the same
            // mutex, so no signal reaches the semaphore while it is being replaced.
            ORBEL_DELETE(m_WakeUp, kMemThread);
            m_WakeUp = NewSemaphore();
            Semaphore* wakeUp = m_WakeUp;
            m_QueueMutex.Unlock();
            // A signal sent between the unlock and this wait is not lost, because the semaphore
            // counts it and the wait returns at once.
            wakeUp->WaitForSignal();
            continue;
        }
        PreloadManagerOperation* operation = TakeHighestPriority();
        // Set under the same lock that took it off the queue, so IsLoadingOrQueued cannot catch
        // the operation in neither place.
        m_Current = operation;
        m_QueueMutex.Unlock();

        if (OperationStartHook hook = m_OperationStartHook.load())
            hook();
        m_LoadingMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            // Stored before the post below, so a main thread woken by that post finds the
            // operation.
            m_AwaitingIntegration.store(operation, std::memory_order_seq_cst);
            // Released for the length of the wait, which lets LockPreloading succeed meanwhile.
            // m_Current stays set, so the operation still counts as loading.
            m_LoadingMutex.Unlock();
            SignalLoadingWork();
            m_IntegrationDone->WaitForSignal();
            m_LoadingMutex.Lock();
        }
        m_QueueMutex.Lock();
        m_Finished.push_back(m_Current);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_LoadingMutex.Unlock();
        SignalLoadingWork();
    }
    if (gDetachThreadFromScripting != nullptr)
        gDetachThreadFromScripting();
    // Lets a waiting Stop check the thread again without sitting out its timeout.
    SignalLoadingWork();
}

void SetPreloadThreadScriptingHooks(PreloadThreadHook attach, PreloadThreadHook detach)
{
    gAttachThreadToScripting = attach;
    gDetachThreadFromScripting = detach;
}

bool PreloadManager::IsAwaitingHeldBack()
{
    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    return awaiting != nullptr && !awaiting->GetAllowSceneActivation();
}

// One main-thread step: starts the thread if needed, uploads textures, integrates loaded objects
// within the time budget, then integrates and completes operations. With final set, an operation
// is integrated even if its activation flag holds it back.
void PreloadManager::UpdatePreloading(bool final)
{
    bool start = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        start = !m_Stopping && !m_Thread.IsRunning() && !m_Queue.empty();
    }
    if (start)
    {
        // Collects a thread that ended earlier before the same object is started again.
        m_Thread.Join(0);
        // An earlier Stop leaves this flag set, and a new thread would then leave its loop without
        // taking anything.
        m_QuitRequested.store(false, std::memory_order_release);
        m_Thread.Start(&ThreadEntry, this, kThreadStackSize);
    }

    // Textures the loading thread read go to the device before their objects are integrated.
    if (ITextureUploadQueue* uploads = GetTextureUploadQueue())
        uploads->UploadQueuedTextures();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->IntegrateThreadLoadedObjects(IntegrationBudgetForPriority(m_Thread.GetPriority()));

    // A level load's procedural textures are uploaded here while the loading thread waits for
    // them; a shutdown drops what is still queued.
    if (IProceduralTextureLoading* procedural = GetProceduralTextureLoading())
    {
        if (m_Stopping)
            procedural->Update(true);
        else if (!procedural->IsCurrentLoadDone())
            procedural->Update(false);
    }

    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    if (awaiting != nullptr && (final || awaiting->GetAllowSceneActivation()))
    {
        // Cleared before the signal, because the loading thread may then go on and store its next
        // operation here, which a later clear would wipe out.
        m_AwaitingIntegration.store(nullptr, std::memory_order_seq_cst);
        awaiting->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationDone->Signal();
    }
    ProcessFinished();
}

void PreloadManager::ProcessFinished()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // The list is swapped out so that completions run without the mutex; one that queues
        // another operation would otherwise block in AddToQueue.
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletion(true);
        operation->Release();
    }
}

void PreloadManager::UpdateFromPlayerLoop()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    }
    // Decided after the mutex is released, as the loading thread needs it to make progress. A
    // single operation that must complete makes this frame wait for all of them.
    if (mustComplete)
        WaitForAllOperations();
    else if (m_Settled)
        SettleLoading();
    else
        UpdatePreloading(false);
}

// Loads as much as possible within one frame, letting the thread take operations only while this
// runs.
void PreloadManager::SettleLoading()
{
    AdmitOperations(true);
    for (;;)
    {
        ForgetLoadingWorkPosts();
        UpdatePreloading(false);
        // An operation held back by its activation flag waits for a later step, as it would
        // without settling; a stopping manager starts nothing more.
        if (m_Stopping || !IsLoadingOrQueued() || IsAwaitingHeldBack())
        {
            AdmitOperations(false);
            return;
        }
        PersistentManager* persistent = GetPersistentManagerPtr();
        // Sleeps only when no loaded objects are left. If some are, the step merely ran out of its
        // time budget and the next round can continue at once.
        if (persistent == nullptr || !persistent->HasThreadLoadedObjects())
            WaitForLoadingWork(0.020);
    }
}

void PreloadManager::WaitForAllOperations()
{
    // The thread may take every operation while the main thread waits for them all.
    AdmitOperations(true);
    while (IsLoadingOrQueued())
    {
        ForgetLoadingWorkPosts();
        // An operation held back by its activation flag would block the loading thread, and so
        // this wait, for ever: everything waited for is integrated now.
        UpdatePreloading(IsAwaitingHeldBack());
        PersistentManager* persistent = GetPersistentManagerPtr();
        if (persistent == nullptr || !persistent->HasThreadLoadedObjects())
            WaitForLoadingWork(0.020);
    }
    AdmitOperations(false);
}

bool PreloadManager::IsLoadingOrQueued()
{
    // The mutex reveals an operation being performed; m_Current below covers one that awaits
    // integration, when the mutex is free.
    if (m_LoadingMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

// Polls instead of blocking, since the loading thread can hold the mutex while it waits for
// textures that only UpdatePreloading uploads; a plain lock would then hang both threads. On
// return the caller holds the mutex until UnlockPreloading.
void PreloadManager::LockPreloading()
{
    for (;;)
    {
        ForgetLoadingWorkPosts();
        if (m_LoadingMutex.TryLock())
            break;
        UpdatePreloading(false);
        WaitForLoadingWork(0.004);
    }
}

void PreloadManager::UnlockPreloading()
{
    m_LoadingMutex.Unlock();
}

void PreloadManager::SetThreadPriority(int priority)
{
    // A priority given while no thread runs is dropped, not remembered for the next start.
    if (m_Thread.IsRunning())
        m_Thread.SetPriority(priority);
}

// Lets the current operation finish, since the thread looks at the quit flag only between
// operations, and then ends the thread. Finished operations complete with true, those still queued
// with false. The manager remains usable: a later operation starts the thread again.
void PreloadManager::Stop()
{
    m_QuitRequested.store(true, std::memory_order_release);
    // Keeps the UpdatePreloading calls below from starting a new thread and makes them drop queued
    // procedural textures.
    m_Stopping = true;
    while (m_Thread.IsRunning())
    {
        ForgetLoadingWorkPosts();
        UpdatePreloading(true);
        {
            Mutex::AutoLock lock(m_QueueMutex);
            // Repeated each round, as the thread may be asleep on an empty queue and would not see
            // the quit flag.
            m_WakeUp->Signal();
        }
        if (m_Thread.IsRunning())
            WaitForLoadingWork(0.010);
    }
    m_Thread.Join(1);
    m_Stopping = false;
    ProcessFinished();
    Mutex::AutoLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_Queue)
    {
        operation->InvokeCompletion(false);
        operation->Release();
    }
    m_Queue.clear();
    m_Finished.clear();
}

PreloadManager& GetPreloadManager()
{
    if (gPreloadManager == nullptr)
        gPreloadManager = ORBEL_NEW(PreloadManager, kMemManager)();
    return *gPreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    // Unlike GetPreloadManager this creates nothing, so it answers null before the first use and
    // after deletion.
    return gPreloadManager;
}

void StopPreloadManager()
{
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}

void DeletePreloadManager()
{
    if (gPreloadManager == nullptr)
        return;
    PreloadManager* manager = gPreloadManager;
    // Cleared first, so GetPreloadManagerPtr answers null while the destructor stops the thread.
    gPreloadManager = nullptr;
    ORBEL_DELETE(manager, kMemManager);
}

void SetUnusedAssetCollector(UnusedAssetCollector collector)
{
    gUnusedAssetCollector = collector;
}

void RunUnusedAssetCollection()
{
    if (gUnusedAssetCollector != nullptr)
        gUnusedAssetCollector();
}

PreloadManagerOperation* CreateUnloadUnusedAssetsOperation()
{
    PreloadManagerOperation* operation = ORBEL_NEW(UnloadUnusedAssetsOperation, kMemManager)();
    // Creates the manager if there is none. The collection itself runs in a later
    // UpdatePreloading, not in this call.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
