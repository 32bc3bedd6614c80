// Eight temporary render textures (128 x 128, colour and 24-bit depth with stencil) taken from
// the pool, given their surfaces and released every frame, for 1,000 frames with the player
// loop's collection in between, on the ES 3.0 device; beside creating and deleting the same GL
// textures, depth renderbuffers and framebuffers every frame with plain GL.
#include "HeadlessGfxDevice.h"

#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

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
}
