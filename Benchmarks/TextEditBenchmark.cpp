// Word moves of the script text editor: 10,000 MoveWordRight calls over a 10,000-character text
// measured in a dynamic DejaVu Sans font, in one managed loop, beside the same word scans over a
// char array in the same runtime. And typing: letters typed into a long text and taken back,
// each measured, beside the same string edits with only what changed measured: into a
// 10,000-character text, and into a 100,000-character one (past the characters the layout places)
// inside its laid-out part and past it.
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
#include <cstring>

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

// The loop class, set up once with the font.
MonoClass* LoopClass(const char* className)
{
    static Font* font = [] {
        StartBenchmarkScriptScene({&RegisterFontClasses}, {"TextEditBenchmarkScripts.dll"});
        Texture2D* texture = nullptr;
        return MakeBenchmarkDejaVuFont(texture);
    }();
    MonoClass* found = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "TextEditBenchmarks", className);
    if (found == nullptr)
    {
        std::fprintf(stderr, "benchmark script class %s missing\n", className);
        std::exit(1);
    }
    ScriptingInvocation setup(found, "Setup");
    setup.Arguments().AddObject(ObjectToScriptingObject(font));
    setup.Invoke();
    return found;
}

MonoMethod* LoopMethod(const char* name, const char* className = "WordMoveLoop")
{
    static MonoClass* words = LoopClass("WordMoveLoop");
    static MonoClass* typing = LoopClass("TypingLoop");
    MonoClass* klass = std::strcmp(className, "TypingLoop") == 0 ? typing : words;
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

const int kTyped = 100;

// 100 letters typed into the middle of a 10,000-character text and taken back, each measured.
void BM_ScriptEditorTyping100(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("EditorTyping", "TypingLoop"), kTyped);
}
BENCHMARK(BM_ScriptEditorTyping100)->Unit(benchmark::kMicrosecond);

// The floor: the same string edits with the edited line alone measured.
void BM_ScriptStringTypingLineMeasured100(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("StringTyping", "TypingLoop"), kTyped);
}
BENCHMARK(BM_ScriptStringTypingLineMeasured100)->Unit(benchmark::kMicrosecond);

// 100 letters typed at 8,000 into a 100,000-character text and taken back, each measured: inside
// the part the layout places.
void BM_ScriptEditorTypingLongLaidOut100(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("EditorTypingLongLaidOut", "TypingLoop"), kTyped);
}
BENCHMARK(BM_ScriptEditorTypingLongLaidOut100)->Unit(benchmark::kMicrosecond);

// The floor: the same string edits with the edited line and the laid-out part's last line measured.
void BM_ScriptStringTypingLongLaidOutLinesMeasured100(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("StringTypingLongLaidOut", "TypingLoop"), kTyped);
}
BENCHMARK(BM_ScriptStringTypingLongLaidOutLinesMeasured100)->Unit(benchmark::kMicrosecond);

// 100 letters typed at 50,000 into a 100,000-character text and taken back, each measured: past
// the part the layout places.
void BM_ScriptEditorTypingLongPast100(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("EditorTypingLongPast", "TypingLoop"), kTyped);
}
BENCHMARK(BM_ScriptEditorTypingLongPast100)->Unit(benchmark::kMicrosecond);

// The floor: the same string edits alone (nothing the layout places changed).
void BM_ScriptStringTypingLongPast100(benchmark::State& state)
{
    RunScriptLoop(state, LoopMethod("StringTypingLongPast", "TypingLoop"), kTyped);
}
BENCHMARK(BM_ScriptStringTypingLongPast100)->Unit(benchmark::kMicrosecond);
} // namespace
