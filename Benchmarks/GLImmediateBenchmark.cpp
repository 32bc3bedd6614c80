// 1,000 small quads drawn one Begin / End at a time with a flat pass under the full-screen
// orthographic projection, into the 64 x 64 back buffer. From C# each quad is six internal calls
// (GL.Begin, four GL.Vertex3, GL.End); the baseline makes the same device calls from C++ with
// the same vertices. The pass is set once before each round, and each round ends with glFinish.
#include "BenchmarkScriptScene.h"
#include "HeadlessGfxDevice.h"

#include "Camera/CameraUtility.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Mono/ScriptingInvocation.h"
#include "Shaders/Material.h"
#include "Shaders/ShaderSystem.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

ORBEL_DECLARE_CLASS_ENTRY(Shader);
ORBEL_DECLARE_CLASS_ENTRY(Material);

namespace
{
const int kQuads = 1000;

struct QuadFixture
{
    Material* material = nullptr;
    ScriptingClassPtr loops = nullptr;
};

void RegisterQuadBenchmarkClasses()
{
    RegisterClass_Shader();
    RegisterClass_Material();
}

// The device first, then the script scene.
const QuadFixture* Setup()
{
    static QuadFixture* fixture = []() -> QuadFixture* {
        if (!EnsureHeadlessGfxDevice(64, 64))
            return nullptr;
        StartBenchmarkScriptScene({&RegisterQuadBenchmarkClasses});
        Vexil::InitializeShaderSystem();
        static QuadFixture f;
        f.material = Material::CreateWithShaderText("Shader \"Bench/Flat\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off "
                                                    "Color (1, 0.5, 0, 1) } } }",
                                                    0);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "GLQuadLoops");
        if (f.material == nullptr || f.loops == nullptr)
            return nullptr;
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, GetGfxDevice());
        return &f;
    }();
    return fixture;
}

void BM_ScriptGLQuads_EngineVsEngine(benchmark::State& state)
{
    const QuadFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no headless device or no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        f->material->SetPass(0, 0);
        ScriptingInvocation round(f->loops, "DrawQuads");
        round.Arguments().AddInt(kQuads);
        round.Invoke();
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}
BENCHMARK(BM_ScriptGLQuads_EngineVsEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EngineGLQuads(benchmark::State& state)
{
    const QuadFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no headless device or no benchmark scripts");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        f->material->SetPass(0, 0);
        for (int i = 0; i < kQuads; ++i)
        {
            const float x = float(i % 32) / 32.0f, y = float(i / 32 % 32) / 32.0f;
            device.ImmediateBegin(kPrimitiveQuads);
            device.ImmediateVertex(x, y, 0.1f);
            device.ImmediateVertex(x, y + 0.03f, 0.1f);
            device.ImmediateVertex(x + 0.03f, y + 0.03f, 0.1f);
            device.ImmediateVertex(x + 0.03f, y, 0.1f);
            device.ImmediateEnd();
        }
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}
BENCHMARK(BM_EngineGLQuads)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
