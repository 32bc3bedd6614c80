// The depth of field's bokeh sprites for a 960 x 640 frame (a 240 x 160 work target, 38,400
// quads): the quad cache's four meshes of up to 10,833 quads drawn with DrawMeshNow after the
// sprite pass is set, beside the same vertex data (one buffer, 32-bit indices) drawn by one raw GL
// call with the program that pass bound. Both clear the target and set the pass the same way;
// each round ends with glFinish.
#include "CameraBenchmarkRuntime.h"
#include "EffectBenchmarkScripts.h"
#include "MonoBenchmarkRuntime.h"

#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Shaders/ScriptMapper.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Texture);
ORBEL_DECLARE_CLASS_ENTRY(RenderTexture);
ORBEL_DECLARE_CLASS_ENTRY(ScriptMapper);

namespace
{
const int kWidth = 240;
const int kHeight = 160;
const int kMeshes = 4;

ScriptingClassPtr Frames()
{
    static ScriptingClassPtr s_Frames = []() -> ScriptingClassPtr {
        StartBenchmarkScriptRuntime({"ScriptUtilities.dll", "BokehDrawBenchmarkScripts.dll"});
        if (!StartCameraBenchmarkRuntime({&RegisterClass_Texture, &RegisterClass_RenderTexture, &RegisterClass_ScriptMapper,
                                          &RegisterScriptHostClasses}))
            return nullptr;
        RebuildClassIDToScriptingClass(GetScriptingHost());
        ScriptingClassPtr frames = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "EffectBenchmarks", "BokehFrames");
        if (frames == nullptr)
            return nullptr;
        ScriptingInvocation build(frames, "Build");
        build.Arguments().AddString(EffectShaderSource("ImageEffects/DepthOfFieldBokeh.shader").c_str());
        ScriptingObjectPtr built = build.Invoke();
        if (built == nullptr || *static_cast<int*>(mono_object_unbox(built)) != kMeshes)
            return nullptr;
        return frames;
    }();
    return s_Frames;
}

// The cache's vertex data in one buffer: per quad four vertices at the pixel's clip-space corner
// (z 1) with the quad's corner and the pixel's place as coordinates, two triangles 0 1 2, 1 2 3.
struct RawQuads
{
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

const RawQuads& Quads()
{
    static RawQuads s_Quads = []() {
        RawQuads quads;
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        std::vector<float> data;
        std::vector<GLuint> indices;
        data.reserve(size_t(kWidth) * kHeight * 4 * 7);
        indices.reserve(size_t(kWidth) * kHeight * 6);
        for (int p = 0; p < kWidth * kHeight; ++p)
        {
            const float x = float(p % kWidth) / kWidth, y = float(p / kWidth) / kHeight;
            const GLuint v = GLuint(p) * 4;
            for (const auto& corner : corners)
                data.insert(data.end(), {x * 2 - 1, y * 2 - 1, 1.0f, corner[0], corner[1], x, y});
            indices.insert(indices.end(), {v, v + 1, v + 2, v + 1, v + 2, v + 3});
        }
        glGenBuffers(1, &quads.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, quads.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &quads.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        quads.indexCount = GLsizei(indices.size());
        return quads;
    }();
    return s_Quads;
}

// One draw of all the quads with the program the sprite pass bound; the buffers and attribute
// arrays are unbound again for the engine's own draws.
void DrawRaw(const RawQuads& quads)
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    GLint vao = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glBindVertexArray(0);
    const GLint position = glGetAttribLocation(GLuint(program), "_glesVertex");
    const GLint corner = glGetAttribLocation(GLuint(program), "_glesMultiTexCoord0");
    const GLint pixel = glGetAttribLocation(GLuint(program), "_glesMultiTexCoord1");
    glBindBuffer(GL_ARRAY_BUFFER, quads.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads.indices);
    const GLsizei stride = 7 * sizeof(float);
    const GLint attributes[3] = {position, corner, pixel};
    const int sizes[3] = {3, 2, 2};
    const size_t offsets[3] = {0, 3 * sizeof(float), 5 * sizeof(float)};
    for (int a = 0; a < 3; ++a)
        if (attributes[a] >= 0)
        {
            glEnableVertexAttribArray(GLuint(attributes[a]));
            glVertexAttribPointer(GLuint(attributes[a]), sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[a]));
        }
    glDrawElements(GL_TRIANGLES, quads.indexCount, GL_UNSIGNED_INT, nullptr);
    for (GLint attribute : attributes)
        if (attribute >= 0)
            glDisableVertexAttribArray(GLuint(attribute));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindVertexArray(GLuint(vao));
}

void BM_BokehQuadMeshesDrawMeshNow(benchmark::State& state)
{
    ScriptingClassPtr frames = Frames();
    if (frames == nullptr)
    {
        state.SkipWithError("no headless device, or the bokeh shader or the quad meshes could not be made");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    int drawCalls = 0;
    for (auto _ : state)
    {
        device.BeginFrame();
        device.ResetFrameStats();
        benchmark::DoNotOptimize(CallScriptInt(frames, "DrawCached"));
        drawCalls = device.GetFrameStats().drawCalls;
        device.EndFrame();
        glFinish();
    }
    state.counters["draw calls per frame"] = double(drawCalls);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BokehQuadMeshesDrawMeshNow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same preparation, then one raw draw of the same quads.
void BM_BokehQuadsOneRawDraw(benchmark::State& state)
{
    ScriptingClassPtr frames = Frames();
    if (frames == nullptr)
    {
        state.SkipWithError("no headless device, or the bokeh shader or the quad meshes could not be made");
        return;
    }
    const RawQuads& quads = Quads();
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        device.BeginFrame();
        CallScriptInt(frames, "Prepare");
        DrawRaw(quads);
        CallScriptInt(frames, "Finish");
        device.EndFrame();
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BokehQuadsOneRawDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
