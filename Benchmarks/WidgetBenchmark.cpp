// A panel's late update (its widgets, then its batches) over 1,000 widgets that stay still, then
// over 100 widgets that all move each frame, so the panel refills its batch; beside the same
// quads set into one mesh from C# out of arrays the script keeps, the least a rebuild can cost
// through the script API. And the image builders: 1,000 sliced and radially filled widgets
// filling their quads, beside the same quads appended by hand. And 1,000 colour and 1,000
// position tweens stepped a frame, beside the same eased blends over plain arrays. And a momentum
// frame of a scroll area over 500 widgets, beside moving its transform and clip offset by the same
// amounts directly. And a grid of 500 children and a table of 200 arranged again, beside writing
// the same positions out of an array. And 200 key navigators each finding its neighbour to the
// right, beside the same nearest-centre search over a plain array of centres. And a paste of
// 32,000 characters into a name-filtered text input, beside the same name rule run over the
// characters into a char array.
// Each toolkit loop is also timed in turn with its raw side doing the same work in plain C# over
// arrays (RunPanelInTurn/*, RunBuiltInTurn/*): the panel's dirty tracking and quads, the grid's
// and the table's arrangements, the tweens' blends written into the same widgets and objects, the
// navigators' search over their centres read afresh. The separate baselines above are floors.
#include "BenchmarkInTurn.h"
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Meshes/Mesh.h"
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

ORBEL_DECLARE_CLASS_ENTRY(Mesh);

namespace
{
struct WidgetFixture
{
    TimeManager* time = nullptr;
    Material* material = nullptr;
    ScriptingClassPtr loops = nullptr;
    ScriptingClassPtr images = nullptr;
    ScriptingClassPtr tweens = nullptr;
    ScriptingClassPtr scrolls = nullptr;
    ScriptingClassPtr grids = nullptr;
    ScriptingClassPtr tables = nullptr;
    ScriptingClassPtr navigators = nullptr;
    ScriptingClassPtr pastes = nullptr;
    int tweensBuilt = 0;
    int scrollsBuilt = 0;
    int gridsBuilt = 0;
    int tablesBuilt = 0;
    int navigatorsBuilt = 0;
    int pastesBuilt = 0;
    int built = 0;
    int imagesBuilt = 0;
};

// The clock the time manager reads: a frame of a sixtieth of a second each late update.
double gNow = 10.0;
double Clock()
{
    return gNow;
}

void RegisterWidgetBenchmarkClasses()
{
    RegisterClass_TimeManager();
    RegisterClass_Transform();
    RegisterClass_Mesh();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_MeshFilter();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
}

WidgetFixture* Setup()
{
    static WidgetFixture* fixture = []() -> WidgetFixture* {
        SetTimeSinceStartupSource(&Clock);
        StartBenchmarkScriptScene({&RegisterWidgetBenchmarkClasses}, {"WidgetToolkit.dll", "WidgetBenchmarkScripts.dll"});
        static WidgetFixture f;
        f.time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, f.time);
        f.time->Update();
        // A shader object without programs: the widgets only ask that their material has one.
        f.material = CreateObjectFromCode<Material>();
        f.material->SetShader(CreateObjectFromCode<Shader>());
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "WidgetLoops");
        f.images = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "ImageFillLoops");
        f.tweens = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "TweenLoops");
        f.scrolls = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "ScrollLoops");
        f.grids = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "GridLoops");
        f.tables = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "TableLoops");
        f.navigators = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "NavigationLoops");
        f.pastes = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "PasteLoops");
        return f.loops != nullptr && f.images != nullptr && f.tweens != nullptr && f.scrolls != nullptr &&
                       f.grids != nullptr && f.tables != nullptr && f.navigators != nullptr && f.pastes != nullptr
                   ? &f
                   : nullptr;
    }();
    return fixture;
}

// The next frame, as the player loop starts one before the late update.
void NextFrame(const WidgetFixture& f)
{
    gNow += 1.0 / 60.0;
    f.time->Update();
}

int CallInt(ScriptingClassPtr klass, const char* method)
{
    ScriptingInvocation call(klass, method);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// The panel with `count` widgets (built once per count), or null when the scripts are missing.
const WidgetFixture* Prepare(benchmark::State& state, int count)
{
    WidgetFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return nullptr;
    }
    if (f->built != count)
    {
        ScriptingInvocation build(f->loops, "Build");
        build.Arguments().AddObject(ObjectToScriptingObject(f->material));
        build.Arguments().AddInt(count);
        build.Invoke();
        f->built = count;
        NextFrame(*f);
        if (CallInt(f->loops, "LateUpdate") != 1)
            state.SkipWithError("the panel did not batch its widgets");
    }
    return f;
}

// Calls the script method once an iteration over a panel of state.range(0) widgets, a new frame
// before each call when `frames` is set.
void RunScriptLoop(benchmark::State& state, const char* method, bool frames)
{
    const int count = int(state.range(0));
    const WidgetFixture* f = Prepare(state, count);
    if (f == nullptr)
        return;
    for (auto _ : state)
    {
        if (frames)
            NextFrame(*f);
        benchmark::DoNotOptimize(CallInt(f->loops, method));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_PanelLateUpdateIdleWidgets(benchmark::State& state)
{
    RunScriptLoop(state, "LateUpdate", true);
}
BENCHMARK(BM_PanelLateUpdateIdleWidgets)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PanelLateUpdateMovingWidgets(benchmark::State& state)
{
    RunScriptLoop(state, "MoveAndLateUpdate", true);
}
BENCHMARK(BM_PanelLateUpdateMovingWidgets)->Arg(100)->Unit(benchmark::kMicrosecond);

// The baseline: the same quads set into one mesh from C#.
void BM_ScriptFillsOneMeshWithTheQuads(benchmark::State& state)
{
    RunScriptLoop(state, "FillMesh", false);
}
BENCHMARK(BM_ScriptFillsOneMeshWithTheQuads)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);

// Calls the image script method once an iteration over state.range(0) image widgets.
void RunImageLoop(benchmark::State& state, const char* method)
{
    WidgetFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    const int count = int(state.range(0));
    if (f->imagesBuilt != count)
    {
        ScriptingInvocation build(f->images, "Build");
        build.Arguments().AddInt(count);
        build.Invoke();
        f->imagesBuilt = count;
    }
    // 500 sliced widgets of 9 quads and 500 radial fills of 2.
    if (CallInt(f->images, method) != (count / 2) * (9 + 2) * 4)
        state.SkipWithError("the widgets did not fill their quads");
    for (auto _ : state)
        benchmark::DoNotOptimize(CallInt(f->images, method));
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_FillSlicedAndRadialImages(benchmark::State& state)
{
    RunImageLoop(state, "FillAll");
}
BENCHMARK(BM_FillSlicedAndRadialImages)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The baseline: the same quads appended to the same lists by hand.
void BM_AppendTheSameQuadsByHand(benchmark::State& state)
{
    RunImageLoop(state, "AppendByHand");
}
BENCHMARK(BM_AppendTheSameQuadsByHand)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Steps state.range(0) colour and as many position tweens (or their array blends) a frame.
void RunTweenLoop(benchmark::State& state, const char* method)
{
    WidgetFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    const int count = int(state.range(0));
    if (f->tweensBuilt != count)
    {
        ScriptingInvocation build(f->tweens, "Build");
        build.Arguments().AddInt(count);
        build.Invoke();
        f->tweensBuilt = count;
    }
    for (auto _ : state)
    {
        NextFrame(*f);
        benchmark::DoNotOptimize(CallInt(f->tweens, method));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count * 2);
}

void BM_StepColourAndPositionTweens(benchmark::State& state)
{
    RunTweenLoop(state, "StepTweens");
}
BENCHMARK(BM_StepColourAndPositionTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The baseline: the same eased blends written into plain C# arrays.
void BM_StepEasedBlendsOverArrays(benchmark::State& state)
{
    RunTweenLoop(state, "StepArrays");
}
BENCHMARK(BM_StepEasedBlendsOverArrays)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The fixture after the class's Build made its scene of state.range(0) objects (once per count;
// Build is given the material first unless the class is the tweens'), or null with the benchmark
// skipped when the scripts are missing or Build did not answer the count.
WidgetFixture* BuildOnce(benchmark::State& state, ScriptingClassPtr WidgetFixture::*klass, int WidgetFixture::*built,
                         const char* buildError)
{
    WidgetFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return nullptr;
    }
    const int count = int(state.range(0));
    if (f->*built != count)
    {
        ScriptingInvocation build(f->*klass, "Build");
        if (klass != &WidgetFixture::tweens)
            build.Arguments().AddObject(ObjectToScriptingObject(f->material));
        build.Arguments().AddInt(count);
        ScriptingObjectPtr made = build.Invoke();
        if (made == nullptr || *static_cast<int*>(mono_object_unbox(made)) != count)
        {
            state.SkipWithError(buildError);
            return nullptr;
        }
        f->*built = count;
    }
    return f;
}

// Calls the method of a script class once an iteration, a new frame before each, after the
// class's Build made its scene.
void RunBuiltLoop(benchmark::State& state, ScriptingClassPtr WidgetFixture::*klass, int WidgetFixture::*built,
                  const char* method, const char* buildError)
{
    WidgetFixture* f = BuildOnce(state, klass, built, buildError);
    if (f == nullptr)
        return;
    for (auto _ : state)
    {
        NextFrame(*f);
        benchmark::DoNotOptimize(CallInt(f->*klass, method));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// One frame of a scroll area over state.range(0) widgets (or the direct moves).
void RunScrollLoop(benchmark::State& state, const char* method)
{
    RunBuiltLoop(state, &WidgetFixture::scrolls, &WidgetFixture::scrollsBuilt, method, "the scroll area did not build");
}

void BM_ScrollAreaMomentumFrame(benchmark::State& state)
{
    RunScrollLoop(state, "MomentumFrame");
}
BENCHMARK(BM_ScrollAreaMomentumFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

// The baseline: the transform and the clip offset moved by the same amounts directly.
void BM_MoveTransformAndClipOffsetDirectly(benchmark::State& state)
{
    RunScrollLoop(state, "MoveDirectly");
}
BENCHMARK(BM_MoveTransformAndClipOffsetDirectly)->Arg(500)->Unit(benchmark::kMicrosecond);

// A grid of state.range(0) children arranged again.
void BM_RepositionGrid(benchmark::State& state)
{
    RunBuiltLoop(state, &WidgetFixture::grids, &WidgetFixture::gridsBuilt, "Reposition", "the grid did not build");
}
BENCHMARK(BM_RepositionGrid)->Arg(500)->Unit(benchmark::kMicrosecond);

// The baseline: the grid's positions written out of an array.
void BM_WriteGridPositionsFromAnArray(benchmark::State& state)
{
    RunBuiltLoop(state, &WidgetFixture::grids, &WidgetFixture::gridsBuilt, "WriteDirectly", "the grid did not build");
}
BENCHMARK(BM_WriteGridPositionsFromAnArray)->Arg(500)->Unit(benchmark::kMicrosecond);

// A table of state.range(0) children with a widget each arranged again.
void BM_RepositionTable(benchmark::State& state)
{
    RunBuiltLoop(state, &WidgetFixture::tables, &WidgetFixture::tablesBuilt, "Reposition", "the table did not build");
}
BENCHMARK(BM_RepositionTable)->Arg(200)->Unit(benchmark::kMicrosecond);

// The baseline: the table's positions written out of an array.
void BM_WriteTablePositionsFromAnArray(benchmark::State& state)
{
    RunBuiltLoop(state, &WidgetFixture::tables, &WidgetFixture::tablesBuilt, "WriteDirectly", "the table did not build");
}
BENCHMARK(BM_WriteTablePositionsFromAnArray)->Arg(200)->Unit(benchmark::kMicrosecond);

// Each of state.range(0) key navigators asked for its right neighbour (or the array search).
void RunNavigationLoop(benchmark::State& state, const char* method)
{
    RunBuiltLoop(state, &WidgetFixture::navigators, &WidgetFixture::navigatorsBuilt, method, "the navigators did not register");
}

void BM_KeyNavigatorGet(benchmark::State& state)
{
    RunNavigationLoop(state, "GetAll");
}
BENCHMARK(BM_KeyNavigatorGet)->Arg(200)->Unit(benchmark::kMicrosecond);

// The baseline: the same nearest-centre search over a plain array.
void BM_NearestCentreOverArray(benchmark::State& state)
{
    RunNavigationLoop(state, "NearestOverArray");
}
BENCHMARK(BM_NearestCentreOverArray)->Arg(200)->Unit(benchmark::kMicrosecond);

// A script method resolved once, called with no arguments; its int result.
struct ScriptCall
{
    ScriptingMethodPtr method = nullptr;
    ScriptCall(ScriptingClassPtr klass, const char* name)
        : method(GetScriptingHost().methods.GetMethod(klass, name, kScriptingMethodAny))
    {
    }
    int operator()() const
    {
        ScriptingInvocation call(method);
        ScriptingObjectPtr result = call.Invoke();
        return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
    }
};

// The toolkit's method and its raw side's, one of each in turn every frame, each timed on the
// main thread's CPU clock.
void RunInTurn(benchmark::State& state, const WidgetFixture& f, ScriptingClassPtr klass, const char* engine, const char* raw)
{
    const ScriptCall engineCall(klass, engine), rawCall(klass, raw);
    if (engineCall.method == nullptr || rawCall.method == nullptr)
        return state.SkipWithError("a benchmark script method is missing");
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
    {
        NextFrame(f);
        times.Run([&] { benchmark::DoNotOptimize(engineCall()); }, [&] { benchmark::DoNotOptimize(rawCall()); });
    }
    times.Report(state);
}

// The panel's late update over state.range(0) widgets, still or all moved each frame.
void RunPanelInTurn(benchmark::State& state, const char* engine, const char* raw)
{
    if (const WidgetFixture* f = Prepare(state, int(state.range(0))))
        RunInTurn(state, *f, f->loops, engine, raw);
}

BENCHMARK_CAPTURE(RunPanelInTurn, PanelIdleWidgets, "LateUpdate", "UpdateOverArrays")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunPanelInTurn, PanelMovingWidgets, "MoveAndLateUpdate", "MoveAndUpdateOverArrays")
    ->Arg(100)->Unit(benchmark::kMicrosecond);

// A class's Build of state.range(0) objects (once per count) and then its pair in turn.
void RunBuiltInTurn(benchmark::State& state, ScriptingClassPtr WidgetFixture::*klass, int WidgetFixture::*built,
                    const char* engine, const char* raw)
{
    if (WidgetFixture* f = BuildOnce(state, klass, built, "the scene did not build, or its raw side placed its objects elsewhere"))
        RunInTurn(state, *f, f->*klass, engine, raw);
}

BENCHMARK_CAPTURE(RunBuiltInTurn, RepositionGrid, &WidgetFixture::grids, &WidgetFixture::gridsBuilt, "Reposition", "ArrangeOverArray")
    ->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBuiltInTurn, RepositionTable, &WidgetFixture::tables, &WidgetFixture::tablesBuilt, "Reposition", "ArrangeOverArrays")
    ->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBuiltInTurn, StepTweens, &WidgetFixture::tweens, &WidgetFixture::tweensBuilt, "StepTweens", "StepIntoWidgets")
    ->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBuiltInTurn, KeyNavigatorGet, &WidgetFixture::navigators, &WidgetFixture::navigatorsBuilt, "GetAll",
                  "NearestOverFreshCentres")
    ->Arg(200)->Unit(benchmark::kMicrosecond);

// A paste of state.range(0) characters into a name-filtered text input (or the rule by hand).
void RunPasteLoop(benchmark::State& state, const char* method)
{
    RunBuiltLoop(state, &WidgetFixture::pastes, &WidgetFixture::pastesBuilt, method, "the text input did not build");
}

void BM_TextInputPasteUnderTheNameFilter(benchmark::State& state)
{
    RunPasteLoop(state, "Paste");
}
BENCHMARK(BM_TextInputPasteUnderTheNameFilter)->Arg(32000)->Unit(benchmark::kMicrosecond);

// The baseline: the name rule run over the characters into a char array.
void BM_NameRuleOverTheCharacters(benchmark::State& state)
{
    RunPasteLoop(state, "PasteByHand");
}
BENCHMARK(BM_NameRuleOverTheCharacters)->Arg(32000)->Unit(benchmark::kMicrosecond);
} // namespace
