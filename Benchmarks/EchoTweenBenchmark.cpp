// The pooled echo tweens' frame update: 1,000 endless scroll tweens, ten on each of 100 echo
// objects, walked by EchoTween.UpdateAll (each steps and wraps its object's offsets and queues
// the object; each object is then committed once through the shared property block). Beside it,
// a plain script loop over arrays making the same steps, wraps and 100 commits. On the headless
// device, which the shader of the objects' materials is made on.
#include "BenchmarkScriptScene.h"
#include "HeadlessGfxDevice.h"

#include "Mono/ScriptingInvocation.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/Renderer.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>

namespace
{
const int kEchoObjects = 100;
const int kTweensPerObject = 10;

struct EchoFixture
{
    TimeManager* time = nullptr;
    ScriptingClassPtr loops = nullptr;
};

// The clock the time manager reads: a sixtieth of a second a frame.
double gEchoNow = 10.0;
double EchoClock()
{
    return gEchoNow;
}

void RegisterEchoBenchmarkClasses()
{
    RegisterClass_TimeManager();
    RegisterClass_Transform();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
}

int CallEchoInt(ScriptingClassPtr klass, const char* method)
{
    ScriptingInvocation call(klass, method);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

void NextEchoFrame(const EchoFixture& f)
{
    gEchoNow += 1.0 / 60.0;
    f.time->Update();
}

// The device first, then the script scene, the objects and their tweens; null when any is missing.
const EchoFixture* SetupEcho()
{
    static EchoFixture* fixture = []() -> EchoFixture* {
        if (!EnsureHeadlessGfxDevice(64, 64))
            return nullptr;
        SetTimeSinceStartupSource(&EchoClock);
        StartBenchmarkScriptScene({&RegisterEchoBenchmarkClasses}, {"ScriptUtilities.dll", "EchoTweenBenchmarkScripts.dll"});
        Vexil::InitializeShaderSystem();
        static EchoFixture f;
        f.time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, f.time);
        f.time->Update();
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "EchoBenchmarks", "EchoTweenLoops");
        if (f.loops == nullptr)
            return nullptr;
        ScriptingInvocation build(f.loops, "Build");
        build.Arguments().AddInt(kEchoObjects);
        build.Arguments().AddInt(kTweensPerObject);
        ScriptingObjectPtr running = build.Invoke();
        if (running == nullptr || *static_cast<int*>(mono_object_unbox(running)) != kEchoObjects * kTweensPerObject)
            return nullptr;
        NextEchoFrame(f);
        return &f;
    }();
    return fixture;
}

void RunEchoLoop(benchmark::State& state, const char* method)
{
    const EchoFixture* f = SetupEcho();
    if (f == nullptr)
    {
        state.SkipWithError("no headless device, or the echo objects and tweens could not be made");
        return;
    }
    for (auto _ : state)
    {
        NextEchoFrame(*f);
        benchmark::DoNotOptimize(CallEchoInt(f->loops, method));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEchoObjects * kTweensPerObject);
}

void BM_EchoTweenUpdateAll1000On100Objects(benchmark::State& state)
{
    RunEchoLoop(state, "UpdateTweens");
}
BENCHMARK(BM_EchoTweenUpdateAll1000On100Objects)->Unit(benchmark::kMicrosecond);

// The baseline: the same offset steps and wraps over plain arrays, and the same 100 commits.
void BM_EchoOffsetsPlainLoop1000On100Objects(benchmark::State& state)
{
    RunEchoLoop(state, "StepArrays");
}
BENCHMARK(BM_EchoOffsetsPlainLoop1000On100Objects)->Unit(benchmark::kMicrosecond);
} // namespace
