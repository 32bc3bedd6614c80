// A shader pass applied per draw for 10,000 draws a frame, two materials in turn (a colour the
// program reads and a blend factor, both properties of the material), each followed by one
// small triangle; beside the GL calls the same draws need without the shader system (the
// program, matrix, depth and cull states once a frame; the colour uniform, the blend factors and
// the draw per draw). The ratio of the two times is the cost of pass application over bare GL.
#include "HeadlessGfxDevice.h"
#include "RawGLProgram.h"

#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <string>

ORBEL_DECLARE_CLASS_ENTRY(Shader);
ORBEL_DECLARE_CLASS_ENTRY(Material);

namespace
{
const int kDraws = 10000;

const char* const kVertex = "uniform highp mat4 glstate_matrix_mvp;\n"
                            "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
const char* const kFragment = "uniform lowp vec4 _Tint;\n";

std::string BenchShaderText()
{
    return std::string("Shader \"Bench/Tinted\" { Properties { _Tint (\"Tint\", Color) = (1, 1, 1, 1) _Src (\"Src\", Float) = 1 } "
                       "SubShader { Pass { Cull Off ZWrite Off Blend [_Src] OneMinusSrcAlpha "
                       "Program \"vp\" { SubProgram \"gles3 \" { Keywords { } Bind \"vertex\" Vertex "
                       "\"!!GLES3\n#version 300 es\n#ifdef VERTEX\nin vec4 _glesVertex;\n") +
           kVertex + "#endif\n#ifdef FRAGMENT\n" + kFragment +
           "out mediump vec4 _glesFragData;\nvoid main () { _glesFragData = _Tint; }\n#endif\" } } "
           "Program \"fp\" { SubProgram \"gles3 \" { Keywords { } \"!!GLES3\" } } } } Fallback Off }";
}

const float kTriangle[9] = {-0.01f, -0.01f, 0, -0.01f, 0.01f, 0, 0.01f, -0.01f, 0};

struct Materials
{
    Vexil::PropertySheet* sheets[2] = {};
    uint32_t keys[2] = {};
};

// The shader and its two materials, made once for the program.
struct PassBench
{
    Shader* shader = nullptr;
    Materials materials;
    // The same two value sets as material assets.
    Material* assets[2] = {};
    GLuint buffer = 0;

    bool Make()
    {
        InitObjectRuntime();
        RegisterClass_Shader();
        RegisterClass_Material();
        RunClassRegistrations();
        RunClassInitCallbacks();
        Vexil::InitializeShaderSystem();
        shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (!shader->SetScript(BenchShaderText()))
            return false;
        const float tints[2][4] = {{1, 0.5f, 0, 1}, {0, 0.5f, 1, 0.5f}};
        const float factors[2] = {1, 5};   // One, SrcAlpha
        for (int m = 0; m < 2; ++m)
        {
            Vexil::PropertySheet* sheet = shader->CreatePropertySheet();
            sheet->SetVectorXYZW(FastPropertyName("_Tint"), tints[m][0], tints[m][1], tints[m][2], tints[m][3]);
            sheet->SetFloat(FastPropertyName("_Src"), factors[m]);
            materials.sheets[m] = sheet;
            // The key of the material's device state records, made as materials make them.
            Vexil::RuntimeShader& runtime = *shader->GetRuntimeShader();
            materials.keys[m] = runtime.GetSubShader(runtime.GetActiveSubShaderIndex()).GetPass(0).GetState().ComputePropertyKey(sheet);
            runtime.UpdatePassStates(materials.keys[m], sheet);
            assets[m] = Material::CreateMaterial(shader, 0);
            assets[m]->SetColor(FastPropertyName("_Tint"), ColorRGBAf{tints[m][0], tints[m][1], tints[m][2], tints[m][3]});
            assets[m]->SetFloat(FastPropertyName("_Src"), factors[m]);
        }
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(kTriangle), kTriangle, GL_STATIC_DRAW);
        return true;
    }
};

PassBench* Bench()
{
    static PassBench* s_Bench = nullptr;
    if (s_Bench)
        return s_Bench;
    if (!EnsureHeadlessGfxDevice(256, 256))
        return nullptr;
    s_Bench = new PassBench();
    if (!s_Bench->Make())
        s_Bench = nullptr;
    return s_Bench;
}

void BindTriangle(const PassBench& bench, GLint location)
{
    glBindBuffer(GL_ARRAY_BUFFER, bench.buffer);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// 10,000 draws a frame, the two materials in turn; apply(m) sets material m's pass.
template<class ApplyFunction>
void RunPassDraws(benchmark::State& state, ApplyFunction apply)
{
    PassBench* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("no GL context or the shader did not build");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.InvalidateState();
    device.SetWorldMatrix(Matrix4x4f().SetIdentity());
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
    device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
    apply(*bench, 0);
    device.BeforeDrawCall(false);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const GLint location = glGetAttribLocation(GLuint(program), "_glesVertex");
    if (location < 0)
    {
        state.SkipWithError("the pass bound no program");
        return;
    }
    BindTriangle(*bench, location);
    auto frame = [&]() {
        for (int i = 0; i < kDraws; ++i)
        {
            apply(*bench, i & 1);
            device.BeforeDrawCall(false);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * kDraws);
    device.InvalidateState();
}

void BM_ApplyPassPerDraw(benchmark::State& state)
{
    RunPassDraws(state, [](PassBench& bench, int m) {
        bench.shader->ApplyPass(bench.shader->GetActiveSubShaderIndex(), 0, bench.materials.keys[m], bench.materials.sheets[m]);
    });
}
BENCHMARK(BM_ApplyPassPerDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same draws through Material::SetPass: the material's keyword bracket, its sheet and its
// properties hash around the pass.
void BM_MaterialSetPassPerDraw(benchmark::State& state)
{
    RunPassDraws(state, [](PassBench& bench, int m) { bench.assets[m]->SetPass(0, bench.shader->GetActiveSubShaderIndex()); });
}
BENCHMARK(BM_MaterialSetPassPerDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLPerDraw(benchmark::State& state)
{
    PassBench* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("no GL context or the shader did not build");
        return;
    }
    const std::string vertex = std::string("#version 300 es\nin vec4 _glesVertex;\n") + kVertex;
    const std::string fragment = std::string("#version 300 es\nprecision highp float;\n") + kFragment +
                                 "out mediump vec4 _glesFragData;\nvoid main () { _glesFragData = _Tint; }\n";
    RawGLProgram raw;
    if (!raw.Build(state, vertex, fragment))
        return;
    const GLuint program = raw.program;
    const GLint mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLint tint = glGetUniformLocation(program, "_Tint");
    BindTriangle(*bench, glGetAttribLocation(program, "_glesVertex"));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tints[2][4] = {{1, 0.5f, 0, 1}, {0, 0.5f, 1, 0.5f}};
    const GLenum sources[2] = {GL_ONE, GL_SRC_ALPHA};
    // As a careful hand-written loop: the program, matrix, depth and cull states the draws share
    // are set once a frame; each draw sets only what differs from the draw before (the tint and
    // the blend factors of the other material).
    auto frame = [&]() {
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (int i = 0; i < kDraws; ++i)
        {
            const int m = i & 1;
            glUniform4fv(tint, 1, tints[m]);
            glBlendFuncSeparate(sources[m], GL_ONE_MINUS_SRC_ALPHA, sources[m], GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    };
    raw.Run(state, kDraws, frame);
}
BENCHMARK(BM_RawGLPerDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
}
