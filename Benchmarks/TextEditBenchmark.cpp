// Word moves of the script text editor: 10,000 MoveWordRight calls over a 10,000-character text
// measured in a dynamic DejaVu Sans font, in one managed loop, beside the same word scans over a
// char array in the same runtime.
#include "BenchmarkDejaVuFont.h"
#include "BenchmarkScriptScene.h"
#include "ScriptLoopBenchmark.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Text/TextModule.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>

ORBEL_DECLARE_CLASS_ENTRY(Texture);

namespace
{
const int kMoves = 10000;

void RegisterFontClasses()
{
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterTextClasses();
}

MonoMethod* LoopMethod(const char* name)
{
    static MonoClass* klass = [] {
        StartBenchmarkScriptScene({&RegisterFontClasses}, {"TextEditBenchmarkScripts.dll"});
        Texture2D* texture = nullptr;
        Font* font = MakeBenchmarkDejaVuFont(texture);
        MonoClass* found = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "TextEditBenchmarks", "WordMoveLoop");
        if (found == nullptr)
        {
            std::fprintf(stderr, "benchmark script class missing\n");
            std::exit(1);
        }
        ScriptingInvocation setup(found, "Setup");
        setup.Arguments().AddObject(ObjectToScriptingObject(font));
        setup.Invoke();
        return found;
    }();
    MonoMethod* method = mono_class_get_method_from_name(klass, name, 1);
    if (method == nullptr)
    {
        std::fprintf(stderr, "benchmark script method %s missing\n", name);
        std::exit(1);
    }
    return method;
}

void BM_ScriptEditorWordMoves10000(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("EditorMoves"), kMoves);
}
BENCHMARK(BM_ScriptEditorWordMoves10000)->Unit(benchmark::kMicrosecond);

// The raw baseline: the same word scans over a char array.
void BM_ScriptCharArrayWordScans10000(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("ArrayScans"), kMoves);
}
BENCHMARK(BM_ScriptCharArrayWordScans10000)->Unit(benchmark::kMicrosecond);
} // namespace
