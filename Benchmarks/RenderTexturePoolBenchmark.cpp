// Eight temporary render textures (128 x 128, colour and 24-bit depth with stencil) taken from
// the pool, given their surfaces and released every frame, for 1,000 frames with the player
// loop's collection in between, on the ES 3.0 device; beside the shortest honest route to the
// same targets with plain GL: a fixed table of eight textures, depth renderbuffers and
// framebuffers made on first use, each frame's requests matched to a free entry of the same size
// and format, its sampling reset to the defaults (clamped, bilinear) as the pool resets a reused
// texture's, and handed back (what the pool does in a steady frame). Creating and deleting the
// GL objects every frame, the cost the pool saves, is measured beside both.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GraphicsCaps.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int kTextures = 8;
const int kFrames = 1000;
const int kSide = 128;

void RegisterTextureClasses()
{
    RegisterClass_Texture();
    RegisterClass_RenderTexture();
}

bool Prepare(benchmark::State& state) { return EnsureHeadlessObjectRuntime(state, &RegisterTextureClasses); }

void BM_PoolTemporaryRenderTextures(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* textures[kTextures];
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (RenderTexture*& texture : textures)
            {
                texture = pool.Get(kSide, kSide, 2, 0, 0, 0, 1);
                texture->GetColorBuffer();
            }
            for (RenderTexture* texture : textures)
                pool.Release(texture);
            pool.Collect(15);
        }
        glFinish();
    }
    pool.ClearAll();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_PoolTemporaryRenderTextures)->Unit(benchmark::kMillisecond);

void BM_RawGLCreateDeleteRenderTargets(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    GLuint textures[kTextures], depths[kTextures], framebuffers[kTextures];
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            glGenTextures(kTextures, textures);
            glGenRenderbuffers(kTextures, depths);
            glGenFramebuffers(kTextures, framebuffers);
            for (int i = 0; i < kTextures; ++i)
            {
                glBindTexture(GL_TEXTURE_2D, textures[i]);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                glBindRenderbuffer(GL_RENDERBUFFER, depths[i]);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSide, kSide);
                glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depths[i]);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, GetGLContextBackBuffer(HeadlessBenchmarkContext()));
            glDeleteFramebuffers(kTextures, framebuffers);
            glDeleteRenderbuffers(kTextures, depths);
            glDeleteTextures(kTextures, textures);
        }
        glFinish();
    }
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_RawGLCreateDeleteRenderTargets)->Unit(benchmark::kMillisecond);

// A plain table of render targets: an entry is taken when its size and format match a request and
// it is free, made when none is (once, on the first frame), and given back at the frame's end.
struct RawTarget
{
    int width = 0, height = 0, format = 0;
    GLuint texture = 0, depth = 0, framebuffer = 0;
    bool used = false;
};

RawTarget& TakeRawTarget(std::vector<RawTarget>& table, int width, int height, int format)
{
    for (RawTarget& entry : table)
        if (!entry.used && entry.width == width && entry.height == height && entry.format == format)
        {
            entry.used = true;
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            if (gGraphicsCaps.hasAnisoFilter)
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            return entry;
        }
    RawTarget& entry = table.emplace_back();
    entry.width = width;
    entry.height = height;
    entry.format = format;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &entry.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, GetGLContextBackBuffer(HeadlessBenchmarkContext()));
    entry.used = true;
    return entry;
}

void BM_RawGLReusedRenderTargets(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    std::vector<RawTarget> table;
    table.reserve(kTextures);
    RawTarget* taken[kTextures];
    GLuint sum = 0;
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (RawTarget*& target : taken)
            {
                target = &TakeRawTarget(table, kSide, kSide, 2);
                sum += target->framebuffer;
            }
            for (RawTarget* target : taken)
                target->used = false;
        }
        glFinish();
    }
    benchmark::DoNotOptimize(sum);
    for (RawTarget& entry : table)
    {
        glDeleteFramebuffers(1, &entry.framebuffer);
        glDeleteRenderbuffers(1, &entry.depth);
        glDeleteTextures(1, &entry.texture);
    }
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_RawGLReusedRenderTargets)->Unit(benchmark::kMillisecond);
}
