// A webcam texture showing 640 x 480 frames on a GPU without non-power-of-two textures (its
// copy, spare row and column and sub-image upload) beside the raw work: the same flipped
// row-by-row memcpy into a 641 x 481 buffer and one glTexSubImage2D of it.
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

void BM_WebCamTextureShowsFrames(benchmark::State& state)
{
    WebCamTexture* texture = Texture();
    if (!texture)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const CameraFrame& frame = Frame();
    for (auto _ : state)
    {
        texture->ShowFrame(frame);
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.pixels.size()));
}
BENCHMARK(BM_WebCamTextureShowsFrames)->Unit(benchmark::kMicrosecond);

void BM_RawMemcpyAndTexSubImage(benchmark::State& state)
{
    if (!Texture())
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
    for (auto _ : state)
    {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&buffer[size_t(y) * bufferWidth], &frame.pixels[size_t(kHeight - 1 - y) * kWidth * 4], size_t(kWidth) * 4);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bufferWidth, bufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.pixels.size()));
}
BENCHMARK(BM_RawMemcpyAndTexSubImage)->Unit(benchmark::kMicrosecond);
} // namespace
