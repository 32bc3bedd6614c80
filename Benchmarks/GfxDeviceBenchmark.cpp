// The ES 3.0 device on a 960 x 640 headless surface beside the same work done with plain GL
// calls: clear and present, and applying render states and uniforms. The ratio of the two
// rates is the cost (or the saving) of the device layer. Clear and present are timed in the
// calling thread's CPU time: the software rasteriser's own threads would otherwise drown the
// device layer's share in wall time.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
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
    const ColorRGBAf color{0.2f, 0.4f, 0.6f, 1.0f};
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
BENCHMARK(BM_DeviceClearPresent)->Unit(benchmark::kMicrosecond);

void BM_RawGLClearPresent(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLuint framebuffer = GetGLContextBackBuffer(g_Context);
    const GLenum colorBuffer = GL_COLOR_ATTACHMENT0;
    const GLenum depthStencil = GL_DEPTH_STENCIL_ATTACHMENT;
    // The GL calls of the device's frame: it binds the back buffer and clears it whole as the
    // frame begins (with every stencil bit writable), the frame clears it to its colour, and the
    // frame's end drops depth and stencil.
    const float colors[2][4] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.2f, 0.4f, 0.6f, 1.0f}};
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDrawBuffers(1, &colorBuffer);
        for (const float* color : colors)
        {
            glClearColor(color[0], color[1], color[2], color[3]);
            glClearDepthf(1.0f);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depthStencil);
        glFlush();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLClearPresent)->Unit(benchmark::kMicrosecond);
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

// The calls a renderer without state objects or caches sends for the same materials (every
// switch and value each time: more than the work needs, kept as the uncached renderer's cost).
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

// The shortest honest route to the same result: plain GL calls sent only when the value differs
// from the one last sent (the blend, depth and cull switches and values, each uniform's four
// floats), as any renderer that remembers its state does; the device's state objects and uniform
// cache are measured against this.
void BM_RawGLShadowedStateAndUniformCycle(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    StateBench bench;
    glUseProgram(bench.program);
    struct Sent
    {
        int blend = -1, depthFunc = -1, depthWrite = -1, cull = -1;
        float uniforms[4][4];
    } sent;
    std::memset(sent.uniforms, 0xFF, sizeof(sent.uniforms));
    int m = 0;
    for (auto _ : state)
    {
        const BenchMaterial& material = bench.materials[m];
        const BlendStateDesc& blend = material.blend->desc;
        const int blended = blend.srcBlend == kBlendOne && blend.dstBlend == kBlendZero ? 0 : 1;
        if (blended != sent.blend)
        {
            if (blended)
            {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
            }
            else
                glDisable(GL_BLEND);
            sent.blend = blended;
        }
        const int depthFunc = material.depth->desc.depthFunc == kFuncLess ? GL_LESS : GL_LEQUAL;
        if (depthFunc != sent.depthFunc)
            glDepthFunc(GLenum(sent.depthFunc = depthFunc));
        const int depthWrite = material.depth->desc.depthWrite ? 1 : 0;
        if (depthWrite != sent.depthWrite)
            glDepthMask(GLboolean(sent.depthWrite = depthWrite));
        const int cull = material.raster->desc.cullMode == kCullOff ? 0 : 1;
        if (cull != sent.cull)
        {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            sent.cull = cull;
        }
        for (int u = 0; u < 4; ++u)
            if (std::memcmp(sent.uniforms[u], material.values[u], sizeof(sent.uniforms[u])) != 0)
            {
                std::memcpy(sent.uniforms[u], material.values[u], sizeof(sent.uniforms[u]));
                glUniform4fv(bench.locations[u], 1, material.values[u]);
            }
        m = (m + 1) & 3;
    }
    glFinish();
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLShadowedStateAndUniformCycle);

// --- a frame of 1000 small draws

namespace
{
const int kDrawsPerFrame = 1000;

const char* const kDrawVertex =
    "in vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 v_color;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n";
const char* const kDrawFragment =
    "in lowp vec4 v_color;\nout lowp vec4 color;\n"
    "void main() { color = v_color; }\n";

// Where draw i of a frame goes: a small triangle on a 40 x 25 grid.
Matrix4x4f DrawWorld(int i)
{
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[0] = world.m_Data[5] = 0.02f;
    world.m_Data[12] = -0.975f + 0.05f * (i % 40);
    world.m_Data[13] = -0.96f + 0.08f * (i / 40);
    return world;
}

const float kTriangle[9] = {-1, -1, 0, -1, 1, 0, 1, -1, 0};
}

// Each draw: a blend state (two alternate), a world matrix, and a triangle through immediate
// mode drawn with a GLSL program that reads the model-view-projection matrix.
void BM_DeviceSmallDrawsFrame(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(GetGfxDevice());
    device.InvalidateState();
    const std::string text = std::string("!!GLES3#version 300 es\n#ifdef VERTEX\n") + kDrawVertex + "#endif\n#ifdef FRAGMENT\n" + kDrawFragment + "#endif\n";
    GpuProgramCreateOutput output;
    GpuProgram* program = device.CreateGpuProgram(text.c_str(), output);
    if (!program || !program->IsSupported())
    {
        state.SkipWithError("program did not build");
        return;
    }
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    programs[kShaderVertex] = program;
    params[kShaderVertex] = output.params;
    BlendStateDesc opaque, alpha;
    opaque.srcBlend = opaque.srcBlendAlpha = kBlendOne;
    opaque.writeMask = alpha.writeMask = kColorWriteAll;
    alpha.srcBlend = kBlendSrcAlpha;
    alpha.dstBlend = kBlendOneMinusSrcAlpha;
    alpha.srcBlendAlpha = kBlendOne;
    const DeviceBlendState* blends[2] = {device.CreateBlendState(opaque), device.CreateBlendState(alpha)};
    device.SetDepthState(device.CreateDepthState(DepthStateDesc()));
    device.SetRasterState(device.CreateRasterState(RasterStateDesc()));
    const ColorRGBAf clear{0, 0, 0, 1};
    auto frame = [&]() {
        device.Clear(kGfxClearColor, clear, 1.0f, 0);
        device.SetShadersThreadable(programs, params, nullptr);
        for (int i = 0; i < kDrawsPerFrame; ++i)
        {
            device.SetBlendState(blends[i & 1], 0.0f);
            device.SetWorldMatrix(DrawWorld(i));
            device.ImmediateBegin(kPrimitiveTriangles);
            device.ImmediateColor(1, (i & 7) / 7.0f, 0.5f, 0.75f);
            for (int v = 0; v < 3; ++v)
                device.ImmediateVertex(kTriangle[v * 3], kTriangle[v * 3 + 1], kTriangle[v * 3 + 2]);
            device.ImmediateEnd();
        }
        device.FinishRendering();
    };
    // The driver compiles its variants of the programs and states on the first frame.
    frame();
    for (auto _ : state)
        frame();
    device.SetShadersThreadable(nullptr, nullptr, nullptr);
    device.DestroyGpuProgram(program);
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_DeviceSmallDrawsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with plain GL: the blend calls, the matrix product and upload, client arrays.
void BM_RawGLSmallDrawsFrame(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    CompileShaderGLES(vs, kGLSLLogVertex, std::string("#version 300 es\n") + kDrawVertex);
    CompileShaderGLES(fs, kGLSLLogFragment, std::string("#version 300 es\n") + kDrawFragment);
    GLuint program = glCreateProgram();
    glBindAttribLocation(program, 0, "_glesVertex");
    glBindAttribLocation(program, 1, "_glesColor");
    LinkProgramGLES(program, vs, fs);
    const GLint mvpLocation = glGetUniformLocation(program, "glstate_matrix_mvp");
    glUseProgram(program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, GetGLContextBackBuffer(g_Context));
    Matrix4x4f projection, view, viewProjection;
    projection.SetIdentity();
    view.SetIdentity();
    MultiplyMatrices4x4NEON(&projection, &view, &viewProjection);
    uint8_t colors[12];
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    auto frame = [&]() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < kDrawsPerFrame; ++i)
        {
            if (i & 1)
            {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
            }
            else
                glDisable(GL_BLEND);
            const Matrix4x4f world = DrawWorld(i);
            Matrix4x4f mvp;
            MultiplyMatrices4x4NEON(&viewProjection, &world, &mvp);
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.m_Data);
            for (int v = 0; v < 3; ++v)
            {
                colors[v * 4 + 0] = 255;
                colors[v * 4 + 1] = static_cast<uint8_t>((i & 7) / 7.0f * 255.0f);
                colors[v * 4 + 2] = 127;
                colors[v * 4 + 3] = 191;
            }
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, kTriangle);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_RawGLSmallDrawsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
