// The ES 3.0 device on a headless surface beside the same work done with plain GL: uploading
// a 1024 x 1024 RGBA32 texture with its whole mip chain (glTexImage2D per level), and
// switching between two render textures and the back buffer with a clear in each
// (glBindFramebuffer). The ratio of the two rates is the device layer's cost.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GfxDevice.h"

#include "Foundation/Math/Color.h"
#include "Images/TextureFormat.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int kSize = 1024;

const std::vector<uint8_t>& MipChain()
{
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> bytes(size_t(CalculateFullMipChainSize(kSize, kSize, kTexFormatRGBA32)));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 31 + (i >> 12));
        return bytes;
    }();
    return data;
}

bool EnsureDevice(benchmark::State& state)
{
    if (EnsureHeadlessGfxDevice(256, 256))
        return true;
    state.SkipWithError("no GL context");
    return false;
}

void BM_DeviceUploadMipChain(benchmark::State& state)
{
    if (!EnsureDevice(state))
        return;
    GfxDevice& device = GetGfxDevice();
    const std::vector<uint8_t>& data = MipChain();
    const int levels = CalculateMipMapCount(kSize, kSize, 1);
    const TextureID texture = device.CreateTextureID();
    for (auto _ : state)
    {
        device.UploadTexture2D(texture, 2, data.data(), int(data.size()), kSize, kSize, kTexFormatRGBA32, levels, 0, 0, 0, 0);
        glFinish();
    }
    device.DeleteTexture(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_DeviceUploadMipChain)->Unit(benchmark::kMillisecond);

void BM_RawGLUploadMipChain(benchmark::State& state)
{
    if (!EnsureDevice(state))
        return;
    const std::vector<uint8_t>& data = MipChain();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        size_t offset = 0;
        int level = 0;
        for (int size = kSize;; size /= 2, ++level)
        {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data() + offset);
            offset += size_t(size) * size * 4;
            if (size == 1)
                break;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glFinish();
    }
    glDeleteTextures(1, &texture);
    GetGfxDevice().InvalidateState();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_RawGLUploadMipChain)->Unit(benchmark::kMillisecond);

// Two 64 x 64 render textures and the back buffer, each bound and cleared in turn.
const int kTargetSize = 64;

void BM_DeviceSwitchRenderTargets(benchmark::State& state)
{
    if (!EnsureDevice(state))
        return;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colors[2], depths[2];
    TextureID textures[2];
    for (int i = 0; i < 2; ++i)
    {
        textures[i] = device.CreateTextureID();
        colors[i] = device.CreateRenderColorSurface(textures[i], kTargetSize, kTargetSize, 1, 1, 2, 0, 0);
        depths[i] = device.CreateRenderDepthSurface(0, kTargetSize, kTargetSize, 1, 2, 2, 0);
    }
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    const ColorRGBAf color{0.1f, 0.2f, 0.3f, 1.0f};
    device.SetViewport(0, 0, kTargetSize, kTargetSize);
    for (auto _ : state)
    {
        for (int i = 0; i < 2; ++i)
        {
            device.SetRenderTargets(1, &colors[i], depths[i], 0, 0);
            device.Clear(kGfxClearAll, color, 1.0f, 0);
        }
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, 0);
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        glFinish();
    }
    for (int i = 0; i < 2; ++i)
    {
        device.DestroyRenderSurface(colors[i]);
        device.DestroyRenderSurface(depths[i]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 3);
}
BENCHMARK(BM_DeviceSwitchRenderTargets)->Unit(benchmark::kMicrosecond);

void BM_RawGLSwitchRenderTargets(benchmark::State& state)
{
    if (!EnsureDevice(state))
        return;
    GLuint framebuffers[2], textures[2], depths[2];
    glGenFramebuffers(2, framebuffers);
    glGenTextures(2, textures);
    glGenRenderbuffers(2, depths);
    for (int i = 0; i < 2; ++i)
    {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depths[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kTargetSize, kTargetSize);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depths[i]);
    }
    const GLuint back = GetGLContextBackBuffer(HeadlessBenchmarkContext());
    glViewport(0, 0, kTargetSize, kTargetSize);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < 2; ++i)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, back);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(2, textures);
    glDeleteRenderbuffers(2, depths);
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * 3);
}
BENCHMARK(BM_RawGLSwitchRenderTargets)->Unit(benchmark::kMicrosecond);
}
