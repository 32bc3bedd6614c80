// The ES 3.0 device on a 960 x 640 headless surface beside the same work done with plain GL
// calls: clear and present, and applying render states and uniforms. The ratio of the two
// rates is the cost (or the saving) of the device layer.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "GLContext/GLContext.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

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

// --- render-state objects and uniform uploads

namespace
{
// Four materials: blend, depth and raster states and four vector uniforms each, applied in
// turn as a renderer does between draws.
struct BenchMaterial
{
    const DeviceBlendState* blend;
    const DeviceDepthState* depth;
    const DeviceRasterState* raster;
    float values[4][4];
};

const char* const kBenchVertex =
    "#version 300 es\n"
    "in vec4 _glesVertex;\n"
    "uniform vec4 u0; uniform vec4 u1; uniform vec4 u2; uniform vec4 u3;\n"
    "void main() { gl_Position = _glesVertex + u0 + u1 + u2 + u3; }\n";
const char* const kBenchFragment =
    "#version 300 es\n"
    "out lowp vec4 color;\n"
    "void main() { color = vec4(1.0); }\n";

struct StateBench
{
    GLuint program = 0;
    GLint locations[4] = {};
    BenchMaterial materials[4];
    UniformCache cache;

    StateBench()
    {
        GfxDevice& device = GetGfxDevice();
        GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
        CompileShaderGLES(vs, kGLSLLogVertex, kBenchVertex);
        CompileShaderGLES(fs, kGLSLLogFragment, kBenchFragment);
        program = glCreateProgram();
        LinkProgramGLES(program, vs, fs);
        for (int i = 0; i < 4; ++i)
            locations[i] = glGetUniformLocation(program, ("u" + std::to_string(i)).c_str());
        cache.count = 16;
        cache.values = static_cast<float*>(ORBEL_MALLOC(kMemGfxDevice, 16 * 16));
        std::memset(cache.values, 0xFF, 16 * 16);
        for (int m = 0; m < 4; ++m)
        {
            BlendStateDesc blend;
            blend.srcBlend = m & 1 ? kBlendSrcAlpha : kBlendOne;
            blend.dstBlend = m & 1 ? kBlendOneMinusSrcAlpha : kBlendZero;
            blend.srcBlendAlpha = kBlendOne;
            blend.dstBlendAlpha = kBlendZero;
            blend.writeMask = kColorWriteAll;
            DepthStateDesc depth;
            depth.depthFunc = m & 2 ? kFuncLEqual : kFuncLess;
            depth.depthWrite = m < 2;
            RasterStateDesc raster;
            raster.cullMode = m == 3 ? kCullOff : kCullBack;
            materials[m] = {device.CreateBlendState(blend), device.CreateDepthState(depth), device.CreateRasterState(raster), {}};
            // Two uniforms differ between materials, two are shared.
            for (int u = 0; u < 4; ++u)
                for (int c = 0; c < 4; ++c)
                    materials[m].values[u][c] = u < 2 ? float(m) * 0.25f + float(c) : float(c);
        }
    }
    ~StateBench()
    {
        cache.Free();
        glDeleteProgram(program);
    }
};
}

void BM_DeviceStateAndUniformCycle(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.InvalidateState();
    StateBench bench;
    glUseProgram(bench.program);
    int m = 0;
    for (auto _ : state)
    {
        const BenchMaterial& material = bench.materials[m];
        device.SetBlendState(material.blend, 0.0f);
        device.SetDepthState(material.depth);
        device.SetRasterState(material.raster);
        for (int u = 0; u < 4; ++u)
            SetUniform4(bench.cache, false, bench.locations[u], material.values[u]);
        m = (m + 1) & 3;
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeviceStateAndUniformCycle);

// The calls a renderer without state objects or caches sends for the same materials.
void BM_RawGLStateAndUniformCycle(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    StateBench bench;
    glUseProgram(bench.program);
    int m = 0;
    for (auto _ : state)
    {
        const BenchMaterial& material = bench.materials[m];
        const BlendStateDesc& blend = material.blend->desc;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (blend.srcBlend == kBlendOne && blend.dstBlend == kBlendZero)
            glDisable(GL_BLEND);
        else
        {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(material.depth->desc.depthFunc == kFuncLess ? GL_LESS : GL_LEQUAL);
        glDepthMask(material.depth->desc.depthWrite ? GL_TRUE : GL_FALSE);
        if (material.raster->desc.cullMode == kCullOff)
            glDisable(GL_CULL_FACE);
        else
        {
            glCullFace(GL_BACK);
            glEnable(GL_CULL_FACE);
        }
        glPolygonOffset(0.0f, 0.0f);
        glDisable(GL_POLYGON_OFFSET_FILL);
        for (int u = 0; u < 4; ++u)
            glUniform4fv(bench.locations[u], 1, material.values[u]);
        m = (m + 1) & 3;
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLStateAndUniformCycle);
