// One frame of an image effect at 960 x 640: a camera's render whose filter chain calls the
// script's OnRenderImage, beside the same blits issued directly from a script with no camera.
// The glow (BlurOverlayEffect): the camera's clear into the chain's source, a quarter-size tinted
// downsample, three four-tap passes, the copy and the overlay into the target. The adaptive tone
// mapping (ToneMappingEffect, box-filtered measure): the copy into the 256 x 256 measure, its log
// brightness and eight halvings, the adaptation step and the mapping. The high-quality glow with
// flares (BloomFlareEffect, its defaults): two halvings, the bright pass, two blur rounds, the
// accumulation and the composite. Each round ends with glFinish.
#include "CameraBenchmarkRuntime.h"
#include "EffectBenchmarkScripts.h"
#include "MonoBenchmarkRuntime.h"

#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Shaders/ScriptMapper.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <initializer_list>
#include <string>

ORBEL_DECLARE_CLASS_ENTRY(Texture);
ORBEL_DECLARE_CLASS_ENTRY(RenderTexture);
ORBEL_DECLARE_CLASS_ENTRY(ScriptMapper);

namespace
{
// The script runtime, the camera runtime with the script host's classes and the engine's copy
// shader under its name; false when any is missing.
bool StartEffectRuntime()
{
    static const bool s_Started = []() {
        StartBenchmarkScriptRuntime({"ScriptUtilities.dll", "ImageEffectBenchmarkScripts.dll"});
        if (!StartCameraBenchmarkRuntime({&RegisterClass_Texture, &RegisterClass_RenderTexture, &RegisterClass_ScriptMapper,
                                          &RegisterScriptHostClasses}))
            return false;
        RebuildClassIDToScriptingClass(GetScriptingHost());
        auto* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, mapper);
        Material* copy = Material::CreateWithShaderText(EffectShaderSource("Builtin/BlitCopy.shader"), 0);
        if (copy == nullptr)
            return false;
        mapper->AddShader(PPtr<Shader>(copy->GetShader()), "Hidden/BlitCopy");
        return true;
    }();
    return s_Started;
}

// The benchmark scripts' class of that name built with the texts of the shader files; its first
// frame through the chain makes the effect's materials, which the direct blits use too. Null when
// the runtime or the class is missing or the build fails.
ScriptingClassPtr BuildFrames(const char* className, std::initializer_list<const char*> shaderFiles)
{
    if (!StartEffectRuntime())
        return nullptr;
    ScriptingClassPtr frames = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "EffectBenchmarks", className);
    if (frames == nullptr)
        return nullptr;
    ScriptingInvocation build(frames, "Build");
    for (const char* file : shaderFiles)
        build.Arguments().AddString(EffectShaderSource(file).c_str());
    ScriptingObjectPtr built = build.Invoke();
    if (built == nullptr || *static_cast<int*>(mono_object_unbox(built)) != 1)
        return nullptr;
    CallScriptInt(frames, "ThroughChain");
    return frames;
}

ScriptingClassPtr SetupGlow()
{
    static ScriptingClassPtr s_Frames = BuildFrames(
        "GlowFrames", {"ImageEffects/BlurOverlayComposite.shader", "ImageEffects/BlurOverlayBlur.shader", "ImageEffects/BlurOverlayDownsample.shader"});
    return s_Frames;
}

ScriptingClassPtr SetupTone()
{
    static ScriptingClassPtr s_Frames = BuildFrames("ToneFrames", {"ImageEffects/ToneMapping.shader"});
    return s_Frames;
}

ScriptingClassPtr SetupBloom()
{
    static ScriptingClassPtr s_Frames = BuildFrames("BloomFrames", {"ImageEffects/BloomFlare.shader", "ImageEffects/BloomComposite.shader",
                                                                    "ImageEffects/BloomBlur.shader", "ImageEffects/BloomBrightPass.shader"});
    return s_Frames;
}

void RunFrames(benchmark::State& state, ScriptingClassPtr frames, const char* method)
{
    if (frames == nullptr)
    {
        state.SkipWithError("no headless device, or the effect's camera could not be made");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    int drawCalls = 0;
    for (auto _ : state)
    {
        device.BeginFrame();
        device.ResetFrameStats();
        benchmark::DoNotOptimize(CallScriptInt(frames, method));
        drawCalls = device.GetFrameStats().drawCalls;
        device.EndFrame();
        glFinish();
    }
    state.counters["draw calls per frame"] = double(drawCalls);
    RenderTexture::SetActive(nullptr);
}

void BM_GlowFrameThroughCameraChain_EngineVsEngine(benchmark::State& state)
{
    RunFrames(state, SetupGlow(), "ThroughChain");
}
BENCHMARK(BM_GlowFrameThroughCameraChain_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlowBlitsIssuedDirectly(benchmark::State& state)
{
    RunFrames(state, SetupGlow(), "Direct");
}
BENCHMARK(BM_GlowBlitsIssuedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdaptiveToneFrameThroughCameraChain_EngineVsEngine(benchmark::State& state)
{
    RunFrames(state, SetupTone(), "ThroughChain");
}
BENCHMARK(BM_AdaptiveToneFrameThroughCameraChain_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdaptiveToneBlitsIssuedDirectly(benchmark::State& state)
{
    RunFrames(state, SetupTone(), "Direct");
}
BENCHMARK(BM_AdaptiveToneBlitsIssuedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

void BM_BloomFrameThroughCameraChain_EngineVsEngine(benchmark::State& state)
{
    RunFrames(state, SetupBloom(), "ThroughChain");
}
BENCHMARK(BM_BloomFrameThroughCameraChain_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BloomBlitsIssuedDirectly(benchmark::State& state)
{
    RunFrames(state, SetupBloom(), "Direct");
}
BENCHMARK(BM_BloomBlitsIssuedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
