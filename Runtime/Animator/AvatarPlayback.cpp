/*
 * Keeps timed copies of an animator's evaluation memory and finds them again by time. Start, stop
 * and cursor are indices into one frame vector; all three are −1 while nothing is recorded and set
 * together from the first frame on. Init picks ring or open list and has to run before recording,
 * which then continues from wherever the last recording or search left the cursor.
 */
#include "Animator/AvatarPlayback.h"

#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/CopyBlob.h"

#include "Foundation/Logging/LogAssert.h"

AvatarPlayback::~AvatarPlayback()
{
    Clear();
}

// The reset leaves a null image in the slot, so a later pass over it cannot release the old
// pointer twice.
void AvatarPlayback::FreeFrame(Frame& frame)
{
    m_Allocator.Deallocate(frame.image);
    frame = Frame();
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        FreeFrame(frame);
    m_Frames.clear();
    m_StartIndex = m_StopIndex = m_CursorIndex = -1;
}

void AvatarPlayback::Init(int frameCount)
{
    Clear();
    if (frameCount > 0)
    {
        if (frameCount > kMaxFrameCount)
            WarningString("Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.");
        m_FrameCount = frameCount < kMaxFrameCount ? frameCount : kMaxFrameCount;
        m_Frames.resize(size_t(m_FrameCount));
    }
    else
        m_FrameCount = 0;
}

void AvatarPlayback::RecordFrame(float dt, motivo::AvatarMemory& memory)
{
    if (m_FrameCount == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    // Has to be read before the cursor moves on, since the new time counts from the frame under
    // it.
    const float time = m_StartIndex == -1 ? 0.0f : CursorTime() + dt;
    Frame frame;
    frame.image = motivo::memory::CopyBlob(memory, m_Allocator);
    frame.time = time;

    m_CursorIndex = Next(m_CursorIndex);
    // Landing on the oldest frame means the ring is full, so start moves on: with 3 slots, the
    // fourth frame goes into slot 0 and start becomes 1.
    if (m_CursorIndex == m_StartIndex || m_StartIndex == -1)
        m_StartIndex = Next(m_StartIndex);
    m_StopIndex = m_CursorIndex;
    if (m_FrameCount > 0)
    {
        FreeFrame(m_Frames[size_t(m_CursorIndex)]);
        m_Frames[size_t(m_CursorIndex)] = frame;
        return;
    }
    // The open list keeps the ring's rule: frames after the cursor (scrubbed back over) are
    // dropped before the new one goes after it, so the list always ends at the newest frame.
    while (m_Frames.size() > size_t(m_CursorIndex))
    {
        FreeFrame(m_Frames.back());
        m_Frames.pop_back();
    }
    m_Frames.push_back(frame);
}

bool AvatarPlayback::FindFrame(float t, motivo::AvatarMemory*& image, float& frameTime)
{
    image = nullptr;
    frameTime = 0.0f;
    if (m_StartIndex == -1)
        return false;
    int answer = m_StopIndex;
    // With times 0, 0.5 and 1, t = 0.7 stops at index 2 and answers 1, while t = 5 reaches the
    // stop index and keeps it.
    for (int index = m_StartIndex, previous = -1;; previous = index, index = Next(index))
    {
        if (m_Frames[size_t(index)].time > t)
        {
            answer = previous == -1 ? index : previous;
            break;
        }
        if (index == m_StopIndex)
            break;
    }
    m_CursorIndex = answer;
    image = m_Frames[size_t(answer)].image;
    frameTime = m_Frames[size_t(answer)].time;
    return true;
}

float AvatarPlayback::CursorTime() const
{
    return TimeAt(m_CursorIndex);
}

float AvatarPlayback::StartTime() const
{
    return TimeAt(m_StartIndex);
}

float AvatarPlayback::StopTime() const
{
    return TimeAt(m_StopIndex);
}

std::vector<float> AvatarPlayback::FrameTimes() const
{
    std::vector<float> times;
    if (m_StartIndex == -1)
        return times;
    for (int index = m_StartIndex;; index = Next(index))
    {
        times.push_back(m_Frames[size_t(index)].time);
        if (index == m_StopIndex)
            break;
    }
    return times;
}
