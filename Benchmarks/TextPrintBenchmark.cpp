// The toolkit's text printing: 1,000 characters of 20 lines through the text layout's PrintText
// with a bitmap font (glyph lookup, markup and line handling, colours and texture coordinates),
// beside appending the same quads from a glyph table the script computed once.
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingInvocation.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>

namespace
{
void RegisterTextPrintBenchmarkClasses()
{
    RegisterClass_Transform();
}

int CallTextLoop(ScriptingClassPtr loops, const char* method)
{
    ScriptingInvocation call(loops, method);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// The script class with its font and text built, or null when the scripts are missing.
ScriptingClassPtr SetupTextLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        StartBenchmarkScriptScene({&RegisterTextPrintBenchmarkClasses}, {"WidgetToolkit.dll", "WidgetBenchmarkScripts.dll"});
        ScriptingClassPtr found = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "WidgetBenchmarks", "TextPrintLoops");
        if (found == nullptr || CallTextLoop(found, "Build") != 1000)
            return nullptr;
        return found;
    }();
    return loops;
}

void RunTextLoop(benchmark::State& state, const char* method)
{
    ScriptingClassPtr loops = SetupTextLoops();
    if (loops == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    // Both ways make the same quads: four vertices for each of the 840 letters.
    if (CallTextLoop(loops, method) != 840 * 4)
    {
        state.SkipWithError("unexpected vertex count");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CallTextLoop(loops, method));
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}

void BM_PrintTextThousandCharacters(benchmark::State& state)
{
    RunTextLoop(state, "Print");
}
BENCHMARK(BM_PrintTextThousandCharacters)->Unit(benchmark::kMicrosecond);

// The baseline: the same quads appended from the precomputed glyph table.
void BM_AppendPrecomputedGlyphQuads(benchmark::State& state)
{
    RunTextLoop(state, "AppendPrecomputed");
}
BENCHMARK(BM_AppendPrecomputedGlyphQuads)->Unit(benchmark::kMicrosecond);
} // namespace
