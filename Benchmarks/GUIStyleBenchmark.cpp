// A style measuring the content "Ride the ramp" in a dynamic DejaVu Sans font: a thousand CalcSize
// calls from C# through the style binding (the content converted from the script object each
// time, as the GUI's layout has it), beside the same thousand calls made natively on the native
// content. Both measure the same size; the text's mesh is cached after the first call. Then a
// repaint of 500 labels through GUI.Label beside 500 native DoLabel calls, and 500 GUILayout buttons
// through a Layout and a Repaint pass beside 500 GUI.Button calls at fixed rectangles.
#include "BenchmarkDejaVuFont.h"
#include "BenchmarkScriptScene.h"

#include "IMGUI/GUIControls.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/ObjectGUIState.h"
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
    ScriptingClassPtr labels = nullptr;
    ScriptingClassPtr buttons = nullptr;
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
        f.labels = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "GUIStyleBenchmarks", "LabelRepaint");
        if (f.labels != nullptr)
        {
            ScriptingInvocation build(f.labels, "Build");
            build.Arguments().AddObject(ObjectToScriptingObject(f.font));
            build.Invoke();
        }
        f.buttons = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "GUIStyleBenchmarks", "LayoutButtons");
        if (f.buttons != nullptr)
        {
            ScriptingInvocation build(f.buttons, "Build");
            build.Arguments().AddObject(ObjectToScriptingObject(f.font));
            build.Invoke();
        }
        return f;
    }();
    return fixture;
}

void BM_CalcSizeFromScripts_EngineVsEngine(benchmark::State& state)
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
BENCHMARK(BM_CalcSizeFromScripts_EngineVsEngine)->Unit(benchmark::kMicrosecond);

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
// A repaint of 500 labels from a script's GUI callback through GUI.Label, beside the same 500
// native DoLabel calls. The labels lie below the visible area (headless, without a device to
// draw text on), so both measure the call path down to the style's visibility test.
constexpr int kLabels = 500;
constexpr float kBelowTheScreen = 100000.0f;

void BeginRepaint()
{
    GUIState& state = GetGUIState();
    state.GetCurrentEvent() = GUIEvent();
    state.GetCurrentEvent().m_Type = GUIEvent::kRepaint;
    state.m_Clip.AbortPass();
    state.m_Clip.BeginPass(state.GetCurrentEvent());
}

void BM_LabelRepaintFromScripts_EngineVsEngine(benchmark::State& state)
{
    const Fixture& f = Setup();
    if (f.labels == nullptr)
    {
        state.SkipWithError("no label scripts");
        return;
    }
    BeginRepaint();
    for (auto _ : state)
    {
        ScriptingInvocation repaint(f.labels, "Repaint");
        repaint.Arguments().AddFloat(kBelowTheScreen);
        benchmark::DoNotOptimize(repaint.Invoke());
    }
    GetGUIState().m_Clip.AbortPass();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
}
BENCHMARK(BM_LabelRepaintFromScripts_EngineVsEngine)->Unit(benchmark::kMicrosecond);

// The baseline: DoLabel on the native style and content.
void BM_LabelRepaintNative(benchmark::State& state)
{
    const Fixture& f = Setup();
    GUIStyle style;
    style.m_Font = PPtr<Font>(f.font);
    GUIContent content;
    content.m_Text = UTF16String(std::string("Ride the ramp"));
    BeginRepaint();
    GUIState& gui = GetGUIState();
    for (auto _ : state)
        for (int i = 0; i < kLabels; ++i)
            DoLabel(gui, Rectf{10.0f, kBelowTheScreen + float(i) * 20.0f, 200.0f, 20.0f}, content, style);
    gui.m_Clip.AbortPass();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
}
BENCHMARK(BM_LabelRepaintNative)->Unit(benchmark::kMicrosecond);

// 500 GUILayout.Button calls through a Layout pass and a Repaint pass, beside 500 GUI.Button calls
// at fixed rectangles through the same two passes: what automatic layout costs over placing by
// hand. The passes run inside one open native GUI callback, as the script host runs them.
void RunButtonPasses(benchmark::State& state, const char* method)
{
    const Fixture& f = Setup();
    if (f.buttons == nullptr)
    {
        state.SkipWithError("no button scripts");
        return;
    }
    GUIState& gui = GetGUIState();
    static ObjectGUIState s_Owner;
    BeginRepaint();
    gui.BeginCallback(&s_Owner);
    for (auto _ : state)
    {
        ScriptingInvocation passes(f.buttons, method);
        passes.Arguments().AddFloat(kBelowTheScreen);
        benchmark::DoNotOptimize(passes.Invoke());
    }
    gui.EndCallback();
    gui.m_Clip.AbortPass();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
}

void BM_LayoutButtons_EngineVsEngine(benchmark::State& state)
{
    RunButtonPasses(state, "LayoutThenRepaint");
}
BENCHMARK(BM_LayoutButtons_EngineVsEngine)->Unit(benchmark::kMicrosecond);

// The baseline: the same buttons at fixed rectangles.
void BM_FixedButtons(benchmark::State& state)
{
    RunButtonPasses(state, "FixedThenRepaint");
}
BENCHMARK(BM_FixedButtons)->Unit(benchmark::kMicrosecond);
} // namespace
