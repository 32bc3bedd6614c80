#pragma once
#include <atomic>
#include <cstdint>

class Object;

// A background job that scripts poll, prioritise and wait for. Reference counted: the
// creator holds the first reference, every further holder retains and releases its own.
// Operations are made with ORBEL_NEW under kMemManager; the last release frees them.
class AsyncOperation
{
public:
    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) { (void)priority; }
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool allow) { (void)allow; }

    void Retain();
    // Deletes the operation when the last reference goes.
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> m_RefCount{1};
};

// The callbacks of a script that waits for an operation: set when the script yields it, run on
// the main thread once the operation is finished.
class AsyncOperationCallbacks
{
public:
    typedef void (*CompletionCallback)(Object* behaviour, void* userData);
    typedef void (*CleanupCallback)(void* userData);

    // behaviourInstanceID names the waiting behaviour (0 for none).
    void SetCompletionCallback(int behaviourInstanceID, CompletionCallback completion, CleanupCallback cleanup, void* userData);
    bool HasCompletionCallback() const { return m_CompletionCallback != nullptr; }
    // Calls the completion callback (with the waiting behaviour when it still exists) and the
    // cleanup callback, then forgets both. withCompletion false runs the cleanup only.
    void InvokeCompletion(bool withCompletion);

protected:
    ~AsyncOperationCallbacks() = default;

private:
    CompletionCallback m_CompletionCallback = nullptr;
    CleanupCallback m_CleanupCallback = nullptr;
    void* m_UserData = nullptr;
    int m_Behaviour = 0;
};

// An operation that runs on the preload manager's queue: one half on the loading thread,
// an optional half on the main thread between two frames.
class PreloadManagerOperation : public AsyncOperation, public AsyncOperationCallbacks
{
public:
    bool IsDone() override { return m_IsDone.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread.
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() = 0;
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    // Progress 1 becomes visible before done, so a reader that sees done sees the final progress.
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }
    void MarkDone(float finalProgress = 1.0f);

private:
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_IsDone{false};
    std::atomic<float> m_Progress{0.0f};
};
