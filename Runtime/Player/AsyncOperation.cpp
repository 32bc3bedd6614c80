/*
 * Implements the shared lifetime of background operations, the one-time callbacks of a waiting
 * script and the step that publishes an operation as finished.
 */
#include "Player/AsyncOperation.h"

#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/Object.h"

void AsyncOperation::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
}

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The object must not be touched after this block.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        AsyncOperation* self = this;
        ORBEL_DELETE(self, kMemManager);
    }
}

void AsyncOperationCallbacks::SetCompletionCallback(int behaviourInstanceID, CompletionCallback completion, CleanupCallback cleanup,
                                                    void* userData)
{
    m_Behaviour = behaviourInstanceID;
    m_CompletionCallback = completion;
    m_CleanupCallback = cleanup;
    m_UserData = userData;
}

void AsyncOperationCallbacks::InvokeCompletion(bool withCompletion)
{
    // A null completion callback means nothing is pending, so a cleanup callback set without one
    // doesn't run.
    if (m_CompletionCallback == nullptr)
        return;
    if (withCompletion)
    {
        // A behaviour destroyed meanwhile hears nothing; its cleanup still runs.
        if (Object* behaviour = FindObjectByInstanceID(m_Behaviour))
            m_CompletionCallback(behaviour, m_UserData);
    }
    if (m_CleanupCallback != nullptr)
        m_CleanupCallback(m_UserData);
    // Clearing this makes a later call return at the top, so neither callback runs twice.
    m_CompletionCallback = nullptr;
}

void PreloadManagerOperation::MarkDone(float finalProgress)
{
    m_Progress.store(finalProgress, std::memory_order_release);
    m_IsDone.store(true, std::memory_order_release);
}
