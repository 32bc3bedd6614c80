// The animator's recorder: frames of its memory taken after each write while recording
// forwards, jumps back to them while scrubbing or playing back. Main thread only.
#include "Animator/Animator.h"

#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/CopyBlob.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Logging/LogAssert.h"

#include <cmath>

namespace
{
template<class T> bool SameCounts(const T* a, const T* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->m_BoolCount == b->m_BoolCount && a->m_IntCount == b->m_IntCount && a->m_FloatCount == b->m_FloatCount &&
           a->m_PositionCount == b->m_PositionCount && a->m_QuaternionCount == b->m_QuaternionCount && a->m_ScaleCount == b->m_ScaleCount;
}

// Whether a frame has the records and counts of the memory it would replace: a frame recorded
// before the set was built again for another controller must not stand in for its memory
// (the evaluation would index past its arrays).
bool SameLayout(const motivo::AvatarMemory& frame, const motivo::AvatarMemory& memory)
{
    const motivo::ControllerMemory* a = frame.m_ControllerMemory.Get();
    const motivo::ControllerMemory* b = memory.m_ControllerMemory.Get();
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->m_StateMachineCount != b->m_StateMachineCount || a->m_LayerCount != b->m_LayerCount || !SameCounts(a->m_Values.Get(), b->m_Values.Get()))
        return false;
    for (uint32_t i = 0; i < a->m_StateMachineCount; ++i)
    {
        const motivo::StateMachineMemory* ma = a->m_StateMachineMemory[i].Get();
        const motivo::StateMachineMemory* mb = b->m_StateMachineMemory[i].Get();
        if ((ma == nullptr || mb == nullptr) ? ma != mb : ma->m_MotionSetCount != mb->m_MotionSetCount)
            return false;
    }
    const motivo::BlendingState* sa = a->m_InteruptedTransitionsBlendingStateArray.Get();
    const motivo::BlendingState* sb = b->m_InteruptedTransitionsBlendingStateArray.Get();
    if (sa == nullptr || sb == nullptr)
        return sa == sb;
    for (uint32_t i = 0; i < a->m_LayerCount; ++i)
        if (!SameCounts(sa[i].m_DynamicValuesBlending.Get(), sb[i].m_DynamicValuesBlending.Get()) ||
            !SameCounts(sa[i].m_DynamicValuesBlendingMask.Get(), sb[i].m_DynamicValuesBlendingMask.Get()) ||
            sa[i].m_MotionBlending.IsNull() != sb[i].m_MotionBlending.IsNull() || sa[i].m_HumanPoseBlending.IsNull() != sb[i].m_HumanPoseBlending.IsNull())
            return false;
    return true;
}
} // namespace

void Animator::StartRecording(int frameCount)
{
    if (m_AvatarMemory == nullptr)
        return;
    MakeMemoryBlob();
    if (m_RecorderMode == 1)
        return;
    m_Recorder.Init(frameCount);
    m_RecorderMode = 2;
}

void Animator::StartPlayback()
{
    if (m_RecorderMode != 2)
        m_RecorderMode = 1;
}

void Animator::SetPlaybackTime(float time)
{
    if (!std::isfinite(time))
    {
        ErrorString("Animator.playbackTime: the time is not a finite number");
        return;
    }
    if (m_RecorderMode == 1)
        JumpToPlaybackTime(time);
}

void Animator::RecordFrame(float dt)
{
    if (m_RecorderMode == 2 && m_Speed >= 0.0f && m_AvatarMemory != nullptr)
        m_Recorder.RecordFrame(m_Speed * dt, *m_AvatarMemory);
}

void Animator::MakeMemoryBlob()
{
    if (m_AvatarMemory == nullptr || m_MemoryBlobSize != 0)
        return;
    size_t length = 0;
    motivo::AvatarMemory* image = motivo::memory::CopyBlob(*m_AvatarMemory, m_Allocator, &length);
    if (image == nullptr)
        return; // stays separate records, which work the same
    motivo::FreeControllerMemory(m_AvatarMemory->m_ControllerMemory.Get(), m_Allocator);
    motivo::FreeAvatarMemory(m_AvatarMemory, m_Allocator);
    m_AvatarMemory = image;
    m_MemoryBlobSize = length;
}

void Animator::JumpToPlaybackTime(float t)
{
    motivo::AvatarMemory* frame = nullptr;
    float frameTime = 0.0f;
    if (!m_Recorder.FindFrame(t, frame, frameTime) || frame == nullptr || m_AvatarMemory == nullptr || !SameLayout(*frame, *m_AvatarMemory))
    {
        m_PlaybackDeltaTime = 0.0f;
        m_PlaybackTime = 0.0f;
        return;
    }
    MakeMemoryBlob();
    m_PlaybackTime = t;
    // The frame goes into the memory's own block when it fits there (frames of one set always
    // do); else into a new block.
    size_t length = 0;
    motivo::AvatarMemory* placed = nullptr;
    if (m_MemoryBlobSize != 0)
    {
        motivo::memory::InPlaceAllocator block(m_AvatarMemory, m_MemoryBlobSize);
        placed = motivo::memory::CopyBlob(*frame, block, &length);
    }
    if (placed == nullptr)
    {
        if (m_MemoryBlobSize != 0)
            m_Allocator.Deallocate(m_AvatarMemory);
        else
        {
            motivo::FreeControllerMemory(m_AvatarMemory->m_ControllerMemory.Get(), m_Allocator);
            motivo::FreeAvatarMemory(m_AvatarMemory, m_Allocator);
        }
        placed = motivo::memory::CopyBlob(*frame, m_Allocator, &length);
    }
    m_AvatarMemory = placed;
    m_MemoryBlobSize = placed != nullptr ? length : 0;
    if (placed == nullptr)
    {
        // Unbound now: the next update binds afresh.
        m_PlaybackDeltaTime = 0.0f;
        m_PlaybackTime = 0.0f;
        return;
    }
    m_PlaybackDeltaTime = t - frameTime;
}
