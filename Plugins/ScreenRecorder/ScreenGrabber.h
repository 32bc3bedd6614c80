#pragma once
// The grabber: copies one GL texture per frame, scaled to the capture size and turned top row
// first, into three pixel buffers in turn and hands each to the writer one push later. It works in
// the current GL context and leaves the GL state changed behind it.
#include "ScreenRecorder/ScreenRecorderCore.h"

#include <memory>

struct GrabProgram;

class ScreenGrabber
{
public:
    ScreenGrabber(int width, int height, int frameRate, float quality, int jpegMode);
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    // The GL program, the three buffers and their textures all exist. A grabber whose set-up
    // stopped early never takes frames.
    bool IsComplete() const;
    bool HasProgramAndRecorder() const;
    ScreenRecorder::VideoRecorder* GetRecorder() const { return m_Recorder.get(); }
    // Hands the waiting frame to the writer, then draws the texture into the next buffer.
    void Grab(unsigned textureName);
    void ClearPending() { m_Pending = false; }
    bool IsPending() const { return m_Pending; }
    int GetIndex() const { return m_Index; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFrameRate() const { return m_FrameRate; }
    int GetMode() const { return m_Mode; }
    const PixelBufferRef& GetPixelBuffer(int index) const { return m_PixelBuffers[index]; }

private:
    std::unique_ptr<GrabProgram> m_Program;
    std::unique_ptr<ScreenRecorder::VideoRecorder> m_Recorder;
    PixelBufferRef m_PixelBuffers[3];
    unsigned m_Textures[3] = {0, 0, 0};
    int m_Index = 0;
    int m_Width, m_Height;
    int m_FrameRate, m_Mode;
    int m_SavedFramebuffer = 0, m_SavedRenderbuffer = 0;
    bool m_Pending = false;
};
