// One round of a script's pixel work on a 512 x 512 ARGB32 texture without mip maps: read the
// pixels as 32-bit colours, write them back and upload the texture. From C# it goes through the
// bindings (a new managed array each read, the readable and level checks, the array handed in
// place); the baseline calls the same engine operations from C++ into a buffer it keeps. Each
// round ends with glFinish, so both include the upload.
#include "BenchmarkScriptScene.h"
#include "HeadlessGfxDevice.h"

#include "Foundation/Math/Color.h"
#include "Images/TextureFormat.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <vector>

namespace
{
const int kSide = 512;

struct PixelFixture
{
    Texture2D* texture = nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    ScriptingClassPtr loops = nullptr;
};

// The device first, then the script scene; one texture with its wrapper for both benchmarks.
const PixelFixture* Setup()
{
    static PixelFixture* fixture = []() -> PixelFixture* {
        if (!EnsureHeadlessGfxDevice(64, 64))
            return nullptr;
        StartBenchmarkScriptScene({&RegisterTextureClasses});
        static PixelFixture f;
        f.texture = CreateObjectFromCode<Texture2D>();
        f.texture->InitTexture(kSide, kSide, kTexFormatARGB32, 0, 1);
        std::vector<ColorRGBA32> start(size_t(kSide) * kSide);
        for (size_t i = 0; i < start.size(); ++i)
            start[i] = ColorRGBA32{uint8_t(i), uint8_t(i >> 8), uint8_t(i * 7), 255};
        f.texture->SetPixels32(0, start.data(), int(start.size()));
        f.texture->Apply(false, false);
        f.wrapper = ObjectToScriptingObject(f.texture);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "TexturePixelLoops");
        return f.wrapper != nullptr && f.loops != nullptr ? &f : nullptr;
    }();
    return fixture;
}

void BM_ScriptCopiesAndUploadsPixels_EngineVsEngine(benchmark::State& state)
{
    const PixelFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no headless device or no benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation round(f->loops, "CopyAndApply");
        round.Arguments().AddObject(f->wrapper);
        benchmark::DoNotOptimize(round.Invoke());
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_ScriptCopiesAndUploadsPixels_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineCopiesAndUploadsPixels(benchmark::State& state)
{
    const PixelFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no headless device or no benchmark scripts");
        return;
    }
    std::vector<ColorRGBA32> pixels(size_t(kSide) * kSide);
    for (auto _ : state)
    {
        f->texture->GetPixels32(0, pixels.data());
        f->texture->SetPixels32(0, pixels.data(), int(pixels.size()));
        f->texture->Apply(false, false);
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_EngineCopiesAndUploadsPixels)->Unit(benchmark::kMicrosecond);
}
