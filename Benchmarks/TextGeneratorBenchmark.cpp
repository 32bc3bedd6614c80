// A 1,000-character text in a dynamic DejaVu Sans font at 16 pixels, laid out in a 2000 × 2000
// box: populated through the script text generator and its vertices read from C# (settings
// validated, the native population, the vertices copied into the script's list), beside the
// native generator populated and its vertices copied from C++. Both read the same number of
// vertices; the glyphs are in the font's texture after the first population.
#include "BenchmarkDejaVuFont.h"
#include "BenchmarkScriptScene.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Text/TextGeneration.h"
#include "Text/TextModule.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Texture);

namespace
{
struct Fixture
{
    Font* font = nullptr;
    std::string text;
    ScriptingClassPtr generation = nullptr;
    int scriptVertices = -1;
};

void RegisterFontClasses()
{
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterTextClasses();
}

// Words of a riding log, 1,000 characters with the spaces the layout wraps at.
std::string MakeText()
{
    const std::string words = "ride the ramp and land the jump ";
    std::string text;
    while (text.size() < 1000)
        text += words;
    text.resize(1000);
    return text;
}

const Fixture& Setup()
{
    static Fixture fixture = [] {
        Fixture f;
        StartBenchmarkScriptScene({&RegisterFontClasses}, {"TextGeneratorBenchmarkScripts.dll"});
        Texture2D* texture = nullptr;
        f.font = MakeBenchmarkDejaVuFont(texture);
        f.text = MakeText();
        f.generation = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "TextGeneratorBenchmarks", "Generation");
        if (f.generation != nullptr)
        {
            ScriptingInvocation build(f.generation, "Build");
            build.Arguments().AddObject(ObjectToScriptingObject(f.font));
            build.Arguments().AddString(f.text.c_str());
            ScriptingObjectPtr result = build.Invoke();
            f.scriptVertices = result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
        }
        return f;
    }();
    return fixture;
}

void BM_GenerateFromScripts_EngineVsEngine(benchmark::State& state)
{
    const Fixture& f = Setup();
    if (f.scriptVertices <= 4)
    {
        state.SkipWithError("the scripts generated nothing");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation generate(f.generation, "Generate");
        benchmark::DoNotOptimize(generate.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}
BENCHMARK(BM_GenerateFromScripts_EngineVsEngine)->Unit(benchmark::kMicrosecond);

// The baseline: the native generator populated and its vertices copied out.
void BM_GenerateNative(benchmark::State& state)
{
    const Fixture& f = Setup();
    TextGeneratorOutput output;
    std::vector<TextVertex> read;
    auto generate = [&] {
        PopulateTextGenerator(output, f.text, f.font, ColorRGBA32{255, 255, 255, 255}, 0, 0, false, 0, 0, Vector2f{2000, 2000},
                              Vector2f{0.5f, 0.5f});
        read.assign(output.vertices.begin(), output.vertices.begin() + output.vertexCount);
    };
    generate();
    if (int(read.size()) != f.scriptVertices)
    {
        state.SkipWithError("the two ways generate differently");
        return;
    }
    for (auto _ : state)
    {
        generate();
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}
BENCHMARK(BM_GenerateNative)->Unit(benchmark::kMicrosecond);
} // namespace
