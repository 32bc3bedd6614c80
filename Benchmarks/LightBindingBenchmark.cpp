// The game's light feeder each frame: it lists the point lights that light the rider's layer and
// reads each one's kind, colour, intensity and range. From C# the list is Light.GetLights (a new
// array of the lights' wrappers) and every value goes through the binding (the wrapper converted
// to the light, the colour by reference); the baseline walks GetLightsOfType and the light's
// getters from C++ over the same 64 lights.
#include "BenchmarkScriptScene.h"

#include "Camera/Light.h"
#include "Camera/RenderSettings.h"
#include "Mono/ScriptingInvocation.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <cstdint>
#include <vector>

namespace
{
const int kLights = 64;

void RegisterLightBindingBenchmarkClasses()
{
    RegisterClass_Transform();
    // Its class start-up makes the scene's light list, which enabled lights join.
    RegisterClass_RenderSettings();
    RegisterClass_Light();
}

// The benchmark scripts' class, with 64 point lights in the scene, or null.
ScriptingClassPtr Setup()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        StartBenchmarkScriptScene({&RegisterLightBindingBenchmarkClasses});
        static const char* const kComponents[] = {"Transform", "Light", nullptr};
        for (int i = 0; i < kLights; ++i)
        {
            Light* light = CreateGameObject("Lamp", kComponents).GetComponent<Light>();
            if (light == nullptr)
                return nullptr;
            light->SetType(kLightTypePoint);
            light->SetColor(ColorRGBAf{0.5f + (i % 5) * 0.1f, 0.8f, 1.0f - (i % 3) * 0.2f, 1.0f});
            light->SetIntensity(0.5f + (i % 4) * 0.25f);
            light->SetRange(5.0f + float(i % 7));
        }
        if (GetLightsOfType(kLightTypePoint, 0).size() != size_t(kLights))
            return nullptr;
        return mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "LightFeederLoops");
    }();
    return loops;
}

void BM_ScriptLightFeederFrame_EngineVsEngine(benchmark::State& state)
{
    ScriptingClassPtr loops = Setup();
    if (loops == nullptr)
    {
        state.SkipWithError("no benchmark scripts or lights");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation frame(loops, "Feed");
        benchmark::DoNotOptimize(frame.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLights);
}
BENCHMARK(BM_ScriptLightFeederFrame_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineLightFeederFrame(benchmark::State& state)
{
    if (Setup() == nullptr)
    {
        state.SkipWithError("no benchmark scripts or lights");
        return;
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (Light* light : GetLightsOfType(kLightTypePoint, 0))
        {
            const ColorRGBAf color = light->GetColor();
            sum += float(light->GetType()) + color.r + color.g + color.b + light->GetIntensity() + light->GetRange();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLights);
}
BENCHMARK(BM_EngineLightFeederFrame)->Unit(benchmark::kMicrosecond);
} // namespace
