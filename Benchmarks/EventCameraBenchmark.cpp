// The toolkit's raycast for touches: ten screen positions a frame cast through an event camera
// over a panel of 50 widgets with fitted trigger boxes (the widget filter, the depth order and
// the panel test on top of the physics query), beside the same ten rays given to
// Physics.RaycastAll from C# alone; and the same in the 2D by-depth mode over fitted 2D boxes,
// beside Physics2D.OverlapPointAll at the ten points alone.
#include "BenchmarkScriptScene.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Meshes/Mesh.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/Renderer.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

ORBEL_DECLARE_CLASS_ENTRY(Mesh);

namespace
{
const int kTouchesPerFrame = 10;

void RegisterEventCameraBenchmarkClasses()
{
    RegisterClass_TimeManager();
    RegisterClass_Transform();
    RegisterClass_Camera();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_Mesh();
    RegisterClass_MeshFilter();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    RegisterPhysicsClasses();
    RegisterPhysics2DClasses();
}

ScriptingClassPtr Setup()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        StartBenchmarkScriptScene({&RegisterEventCameraBenchmarkClasses}, {"WidgetToolkit.dll", "WidgetBenchmarkScripts.dll"});
        InitializeRenderManager();
        GetRenderManager().SetWindowRect({0.0f, 0.0f, 960.0f, 640.0f});
        TimeManager* time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, time);
        time->Update();
        SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
        SetManagerInContext(kPhysics2DSettingsIndex, CreateGameManagerFromCode(Physics2DSettings::kClassID));
        ScriptingClassPtr found = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "EventCameraLoops");
        if (found == nullptr)
            return nullptr;
        // A shader object without programs: the widgets only ask that their material has one.
        Material* material = CreateObjectFromCode<Material>();
        material->SetShader(CreateObjectFromCode<Shader>());
        ScriptingInvocation build(found, "Build");
        build.Arguments().AddObject(ObjectToScriptingObject(material));
        build.Invoke();
        PhysicsFixedStep();
        Physics2DStepHook();
        return found;
    }();
    return loops;
}

int CallInt(ScriptingClassPtr loops, const char* method)
{
    ScriptingInvocation call(loops, method);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// One frame's ten casts an iteration; `expected` is what the first call must answer.
void RunCasts(benchmark::State& state, const char* method, int expected)
{
    ScriptingClassPtr loops = Setup();
    if (loops == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    const int first = CallInt(loops, method);
    if (first != expected)
    {
        std::fprintf(stderr, "%s answered %d, not %d\n", method, first, expected);
        state.SkipWithError("the casts did not find the widgets");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CallInt(loops, method));
    state.SetItemsProcessed(int64_t(state.iterations()) * kTouchesPerFrame);
}

void BM_EventCameraCastsTenTouches_EngineVsEngine(benchmark::State& state)
{
    RunCasts(state, "CastTouches", kTouchesPerFrame);
}
BENCHMARK(BM_EventCameraCastsTenTouches_EngineVsEngine)->Unit(benchmark::kMicrosecond);

// The baseline, the engine again: the physics query of each touch's ray alone, from C#.
void BM_EngineRaycastAllTenRays(benchmark::State& state)
{
    RunCasts(state, "RaycastAllAlone", kTouchesPerFrame);
}
BENCHMARK(BM_EngineRaycastAllTenRays)->Unit(benchmark::kMicrosecond);

void BM_EventCamera2DCastsTenTouches_EngineVsEngine(benchmark::State& state)
{
    RunCasts(state, "CastTouches2D", kTouchesPerFrame);
}
BENCHMARK(BM_EventCamera2DCastsTenTouches_EngineVsEngine)->Unit(benchmark::kMicrosecond);

// The 2D baseline, the engine again: the overlap query at each touch's point alone, from C#.
void BM_EngineOverlapPointAllTenPoints(benchmark::State& state)
{
    RunCasts(state, "OverlapPointAllAlone", kTouchesPerFrame);
}
BENCHMARK(BM_EngineOverlapPointAllTenPoints)->Unit(benchmark::kMicrosecond);
} // namespace
