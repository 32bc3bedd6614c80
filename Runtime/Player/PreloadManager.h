#pragma once
#include <atomic>
#include <vector>

#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Thread.h"

class PreloadManagerOperation;
class Semaphore;

// The one queue of background loading: a loading thread ("OrbelPreload") runs the loading
// half of one operation at a time; the main thread, once a frame, integrates what the thread
// read within a time budget and runs each operation's main-thread half.
class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference on the operation; the thread starts at the next main-thread step.
    void AddToQueue(PreloadManagerOperation* operation);
    // The player loop's step: waits for everything when an operation must complete now.
    void UpdateFromPlayerLoop();
    // Settled loading: each player-loop step also waits until the loading thread has done all it
    // can (nothing queued, or an operation waiting for its activation), and the thread starts an
    // operation only while the main thread waits for it there, never beside the rest of a step
    // (whose scripts would then make objects in an order that depends on the thread's pace). A
    // background load thus takes the same frames on every run, however fast the thread reads:
    // runs on a stepped clock repeat frame for frame.
    void SetSettledLoading(bool settled);
    void UpdatePreloading(bool final);
    void WaitForAllOperations();
    bool IsLoadingOrQueued();
    // Keeps the loading thread out at an operation boundary until UnlockPreloading.
    void LockPreloading();
    void UnlockPreloading();
    // 0 low, 1 below normal, 2 normal, 4 high; kept only while the thread runs.
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(int priority);
    // Integrates what waits for activation, joins the thread and drops what never ran.
    void Stop();

    // How a main-thread wait pauses. By default it waits until the loading thread leaves the
    // main thread work (SignalLoadingWork) or the wait's longest pause runs out; tests install
    // their own, e.g. one that yields.
    typedef void (*SleepFunction)(double seconds);
    void SetSleepFunction(SleepFunction sleep) { m_Sleep = sleep; }
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // Called on the loading thread before each operation's loading half (null: none); tests slow
    // the thread with it, as a busy machine would.
    typedef void (*OperationStartHook)();
    void SetOperationStartHook(OperationStartHook hook) { m_OperationStartHook = hook; }

private:
    static int ThreadEntry(void* self);
    void ThreadLoop();
    PreloadManagerOperation* TakeHighestPriority();
    void ProcessFinished();
    // True when the operation waiting for its main-thread half refuses activation.
    bool IsAwaitingHeldBack();
    // A main-thread wait for the loading thread of at most `seconds`.
    void WaitForLoadingWork(double seconds);
    // The settled step: integrates and waits until the thread is idle or held back.
    void SettleLoading();
    // Settled, the thread takes operations only while the main thread admits them (it waits for
    // the thread then); otherwise always.
    void AdmitOperations(bool admit);
    bool MayTakeOperation() const { return !m_Settled || m_Admitting; } // m_QueueMutex held

    Thread m_Thread;
    Semaphore* m_IntegrationDone;
    Semaphore* m_WakeUp; // replaced by the thread under m_QueueMutex; signalled only under it
    Mutex m_QueueMutex;
    Mutex m_LoadingMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration{nullptr};
    std::atomic<bool> m_QuitRequested{false};
    bool m_Stopping = false; // main thread: no new start while Stop runs
    bool m_Settled = false;   // guarded by m_QueueMutex
    bool m_Admitting = false; // guarded by m_QueueMutex
    SleepFunction m_Sleep = nullptr;
    std::atomic<OperationStartHook> m_OperationStartHook{nullptr};
};

// Created on first use; the thread starts with the first queued operation.
// The loading thread joins the script runtime for its life (objects read there may make script
// instances): the app shell installs both hooks once the runtime runs; empty hooks are skipped.
typedef void (*PreloadThreadHook)();
void SetPreloadThreadScriptingHooks(PreloadThreadHook attach, PreloadThreadHook detach);

PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void StopPreloadManager();
void DeletePreloadManager();

// The collection of unused assets, run as the main-thread half of its operation. The
// collection's module installs it; while none is installed the operation only finishes.
typedef void (*UnusedAssetCollector)();
void SetUnusedAssetCollector(UnusedAssetCollector collector);
void RunUnusedAssetCollection();
// Queued; the caller holds the creation reference.
PreloadManagerOperation* CreateUnloadUnusedAssetsOperation();
