// A script's conversion of 1,000 world points into screen points with one camera (a follow
// camera keeping its target in view, a UI placing its widgets). From C# each point goes through
// the binding (the wrapper converted to the camera, the point and the result by reference); the
// baseline calls Camera::WorldToScreenPoint from C++ on the same camera with the same points.
#include "BenchmarkScriptScene.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Foundation/Math/Vector3.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <cstdint>
#include <vector>

namespace
{
const int kPoints = 1000;

struct CameraFixture
{
    Camera* camera = nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    ScriptingClassPtr loops = nullptr;
    // The points the C# side converts as well.
    std::vector<Vector3f> points;
};

void RegisterCameraBindingBenchmarkClasses()
{
    RegisterClass_Transform();
    RegisterClass_Camera();
}

const CameraFixture* Setup()
{
    static CameraFixture* fixture = []() -> CameraFixture* {
        StartBenchmarkScriptScene({&RegisterCameraBindingBenchmarkClasses});
        InitializeRenderManager();
        GetRenderManager().SetWindowRect({0.0f, 0.0f, 960.0f, 640.0f});
        static CameraFixture f;
        for (int i = 0; i < kPoints; ++i)
            f.points.push_back(Vector3f{float(i % 21 - 10), float(i % 13 - 6), float(5 + i % 40)});
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        GameObject& eye = CreateGameObject("Eye", kComponents);
        f.camera = eye.GetComponent<Camera>();
        f.wrapper = ObjectToScriptingObject(f.camera);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "CameraPointLoops");
        if (f.camera == nullptr || f.wrapper == nullptr || f.loops == nullptr)
            return nullptr;
        ScriptingInvocation prepare(f.loops, "Prepare");
        prepare.Arguments().AddInt(kPoints);
        prepare.Invoke();
        return &f;
    }();
    return fixture;
}

void BM_ScriptWorldToScreenPoint_EngineVsEngine(benchmark::State& state)
{
    const CameraFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation round(f->loops, "ToScreen");
        round.Arguments().AddObject(f->wrapper);
        benchmark::DoNotOptimize(round.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}
BENCHMARK(BM_ScriptWorldToScreenPoint_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineWorldToScreenPoint(benchmark::State& state)
{
    const CameraFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& point : f->points)
            sum += f->camera->WorldToScreenPoint(point).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}
BENCHMARK(BM_EngineWorldToScreenPoint)->Unit(benchmark::kMicrosecond);
} // namespace
