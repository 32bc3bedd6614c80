#pragma once

// An animator's recording: its whole evaluation memory, frame by frame, each frame one
// position-independent image with its time. A ring of a fixed size keeps the newest frames; an
// open list keeps them all. Finding a frame moves the cursor there, and recording continues
// right after the cursor: frames after it (left behind by scrubbing back) are dropped, so every
// kept frame lies between the oldest and the newest.
#include "Motivo/Memory/Allocator.h"

#include <cstdint>
#include <vector>

namespace motivo
{
struct AvatarMemory;
}

class AvatarPlayback
{
public:
    // The largest ring.
    static constexpr int kMaxFrameCount = 10000;

    explicit AvatarPlayback(MemoryLabel label) : m_Allocator(label) {}
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // Drops every frame; a count above 0 makes a ring of at most kMaxFrameCount (a larger one
    // is warned about), 0 or less an open list.
    void Init(int frameCount);
    void Clear();
    // The frame after the cursor, dt later (time 0 for the first); its image is null when it
    // could not be allocated.
    void RecordFrame(float dt, motivo::AvatarMemory& memory);
    // The last frame not later than t (the oldest when all are later); the cursor moves there.
    // False when nothing was recorded.
    bool FindFrame(float t, motivo::AvatarMemory*& image, float& frameTime);

    // −1 when nothing was recorded.
    float CursorTime() const;
    float StartTime() const;
    float StopTime() const;

    int GetFrameCount() const { return m_FrameCount; }
    int GetStartIndex() const { return m_StartIndex; }
    int GetStopIndex() const { return m_StopIndex; }
    int GetCursorIndex() const { return m_CursorIndex; }
    // The kept frames' times, oldest first.
    std::vector<float> FrameTimes() const;

private:
    struct Frame
    {
        motivo::AvatarMemory* image = nullptr;
        float time = 0.0f;
    };
    int Next(int index) const { return m_FrameCount > 0 ? (index + 1) % m_FrameCount : index + 1; }
    float TimeAt(int index) const { return m_CursorIndex == -1 ? -1.0f : m_Frames[size_t(index)].time; }
    void FreeFrame(Frame& frame);

    std::vector<Frame> m_Frames;
    int m_FrameCount = -1;
    int m_StartIndex = -1;
    int m_StopIndex = -1;
    int m_CursorIndex = -1;
    motivo::memory::MotivoAllocator m_Allocator;
};
