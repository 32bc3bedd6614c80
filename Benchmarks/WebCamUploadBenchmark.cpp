// A webcam texture showing 640 x 480 BGRA frames on a GPU without non-power-of-two textures (its
// copy, spare row and column, conversion and sub-image upload) beside the raw work: the frame
// flipped and reordered to RGBA into a 641 x 481 buffer in one pass, and one glTexSubImage2D of it.
#include "BenchmarkInTurn.h"
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ClassRegistry.h"
#include "Video/CameraCapture.h"
#include "VideoTextures/WebCamTexture.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
const int kWidth = 640, kHeight = 480;

CameraFrame& Frame()
{
    static CameraFrame frame = [] {
        CameraFrame made;
        made.width = kWidth;
        made.height = kHeight;
        made.pixels.resize(size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                CameraTestPatternPixel(x, y, 3, &made.pixels[(size_t(y) * kWidth + x) * 4]);
        return made;
    }();
    return frame;
}

WebCamTexture* Texture()
{
    static WebCamTexture* s_Texture = []() -> WebCamTexture* {
        if (!EnsureHeadlessGfxDevice(64, 64))
            return nullptr;
        gGraphicsCaps.npotSupport = 0;
        InitObjectRuntime();
        RegisterClass_Texture();
        RegisterClass_WebCamTexture();
        RunClassRegistrations();
        RunClassInitCallbacks();
        return CreateObjectFromCode<WebCamTexture>();
    }();
    return s_Texture;
}

// The frame's BGRA rows, bottom row first, as RGBA rows of the buffer (the ES 3.0 texture holds
// RGBA), each row's last pixel repeated into the spare column and the last row into the spare row:
// what the texture must hold, in one pass over the frame.
void CopyFlippedAsRGBA(const CameraFrame& frame, std::vector<uint32_t>& buffer, int bufferWidth)
{
    for (int y = 0; y < kHeight; ++y)
    {
        // The frame's pixel vector is aligned for 32-bit words.
        const uint32_t* __restrict source = reinterpret_cast<const uint32_t*>(&frame.pixels[size_t(kHeight - 1 - y) * kWidth * 4]);
        uint32_t* __restrict row = &buffer[size_t(y) * bufferWidth];
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t p = source[x];
            row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
        row[kWidth] = row[kWidth - 1];
    }
    std::memcpy(&buffer[size_t(kHeight) * bufferWidth], &buffer[size_t(kHeight - 1) * bufferWidth], size_t(bufferWidth) * 4);
}

// In turn, wall time of each side with its glFinish: the texture showing the frame (its flipped
// copy, edges, the device's BGRA to RGBA conversion and sub-image upload) beside the plain pass
// above and one glTexSubImage2D of the 641 x 481 buffer into a 1024 x 512 texture.
void BM_WebCamShowFrameEngineAndRaw(benchmark::State& state)
{
    WebCamTexture* texture = Texture();
    if (!texture)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const CameraFrame& frame = Frame();
    const int bufferWidth = kWidth + 1, bufferHeight = kHeight + 1;
    std::vector<uint32_t> buffer(size_t(bufferWidth) * bufferHeight);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    InTurnTimes times(&SteadyMilliseconds);
    for (auto _ : state)
        times.Run(
            [&] {
                texture->ShowFrame(frame);
                glFinish();
            },
            [&] {
                CopyFlippedAsRGBA(frame, buffer, bufferWidth);
                glBindTexture(GL_TEXTURE_2D, name);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bufferWidth, bufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
                glFinish();
            });
    glDeleteTextures(1, &name);
    GetGfxDevice().InvalidateState();
    times.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.pixels.size()) * 2);
}
BENCHMARK(BM_WebCamShowFrameEngineAndRaw)->Unit(benchmark::kMicrosecond);
} // namespace
