// A style measuring the content "Ride the ramp" in a dynamic DejaVu Sans font: a thousand CalcSize
// calls from C# through the style binding (the content converted from the script object each
// time, as the GUI's layout has it), beside the same thousand calls made natively on the native
// content. Both measure the same size; the text's mesh is cached after the first call.
#include "BenchmarkDejaVuFont.h"
#include "BenchmarkScriptScene.h"

#include "IMGUI/GUIStyle.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Text/TextModule.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>


ORBEL_DECLARE_CLASS_ENTRY(Texture);

namespace
{
constexpr int kCalls = 1000;

struct Fixture
{
    Font* font = nullptr;
    ScriptingClassPtr measures = nullptr;
    int scriptWidth = -1;
};

void RegisterFontClasses()
{
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterTextClasses();
}

const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene({&RegisterFontClasses}, {"GUIStyleBenchmarkScripts.dll"});
        Texture2D* texture = nullptr;
        f.font = MakeBenchmarkDejaVuFont(texture);
        f.measures = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "GUIStyleBenchmarks", "StyleMeasures");
        if (f.measures != nullptr)
        {
            ScriptingInvocation build(f.measures, "Build");
            build.Arguments().AddObject(ObjectToScriptingObject(f.font));
            ScriptingObjectPtr result = build.Invoke();
            f.scriptWidth = result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
        }
        return f;
    }();
    return fixture;
}

void BM_CalcSizeFromScripts(benchmark::State& state)
{
    const Fixture& f = Setup();
    if (f.scriptWidth <= 0)
    {
        state.SkipWithError("the scripts measured nothing");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation measure(f.measures, "Measure");
        benchmark::DoNotOptimize(measure.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}
BENCHMARK(BM_CalcSizeFromScripts)->Unit(benchmark::kMicrosecond);

// The baseline: the same measurements on the native style and content.
void BM_CalcSizeNative(benchmark::State& state)
{
    const Fixture& f = Setup();
    GUIStyle style;
    style.m_Font = PPtr<Font>(f.font);
    GUIContent content;
    content.m_Text = UTF16String(std::string("Ride the ramp"));
    if (int(style.CalcSize(content).x) != f.scriptWidth)
    {
        state.SkipWithError("the two ways measure differently");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(style.CalcSize(content));
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}
BENCHMARK(BM_CalcSizeNative)->Unit(benchmark::kMicrosecond);
} // namespace
