// Clear and present of a 960 x 640 headless surface through the ES 3.0 device, beside the same
// GL calls made directly. The ratio of the two rates is the cost of the device layer.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GfxDevice.h"

#include "Foundation/Math/Color.h"
#include "GLContext/GLContext.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

namespace
{
GLContext* g_Context = nullptr;

bool EnsureDevice()
{
    g_Context = EnsureHeadlessGfxDevice(960, 640);
    return g_Context != nullptr;
}

void BM_DeviceClearPresent(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const ColorRGBAf color(0.2f, 0.4f, 0.6f, 1.0f);
    for (auto _ : state)
    {
        device.BeginFrame();
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        device.EndFrame();
        device.PresentFrame();
        PresentGLContext(g_Context);
        device.FinishRendering();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeviceClearPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawGLClearPresent(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLuint framebuffer = GetGLContextBackBuffer(g_Context);
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClearDepthf(1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFlush();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLClearPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
