// One frame of the glow image effect (BlurOverlayEffect) at 960 x 640: a camera's render whose
// filter chain calls the script's OnRenderImage (the camera's clear into the chain's source, a
// quarter-size tinted downsample, three four-tap passes, the copy and the overlay into the
// target), beside the same six blits issued directly from a script with no camera. Each round
// ends with glFinish.
#include "CameraBenchmarkRuntime.h"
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

#include <fstream>
#include <sstream>
#include <string>

ORBEL_DECLARE_CLASS_ENTRY(Texture);
ORBEL_DECLARE_CLASS_ENTRY(RenderTexture);
ORBEL_DECLARE_CLASS_ENTRY(ScriptMapper);

namespace
{
std::string ShaderSource(const std::string& file)
{
    std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CallInt(ScriptingClassPtr klass, const char* method)
{
    ScriptingInvocation call(klass, method);
    ScriptingObjectPtr result = call.Invoke();
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// The script runtime, the camera runtime with the script host's classes, the engine's copy shader
// under its name, and the glow camera; null when any is missing.
ScriptingClassPtr SetupGlow()
{
    static ScriptingClassPtr s_Frames = []() -> ScriptingClassPtr {
        StartBenchmarkScriptRuntime({"ScriptUtilities.dll", "ImageEffectBenchmarkScripts.dll"});
        if (!StartCameraBenchmarkRuntime({&RegisterClass_Texture, &RegisterClass_RenderTexture, &RegisterClass_ScriptMapper,
                                          &RegisterScriptHostClasses}))
            return nullptr;
        RebuildClassIDToScriptingClass(GetScriptingHost());
        auto* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, mapper);
        Material* copy = Material::CreateWithShaderText(ShaderSource("Builtin/BlitCopy.shader"), 0);
        if (copy == nullptr)
            return nullptr;
        mapper->AddShader(PPtr<Shader>(copy->GetShader()), "Hidden/BlitCopy");
        ScriptingClassPtr frames = mono_class_from_name(GetScriptingHost().assemblies.GetImage(3), "EffectBenchmarks", "GlowFrames");
        if (frames == nullptr)
            return nullptr;
        ScriptingInvocation build(frames, "Build");
        for (const char* file : {"ImageEffects/BlurOverlayComposite.shader", "ImageEffects/BlurOverlayBlur.shader",
                                 "ImageEffects/BlurOverlayDownsample.shader"})
            build.Arguments().AddString(ShaderSource(file).c_str());
        ScriptingObjectPtr built = build.Invoke();
        if (built == nullptr || *static_cast<int*>(mono_object_unbox(built)) != 1)
            return nullptr;
        // The first frame makes the effect's materials, which the direct blits use too.
        CallInt(frames, "ThroughChain");
        return frames;
    }();
    return s_Frames;
}

void RunGlowFrames(benchmark::State& state, const char* method)
{
    ScriptingClassPtr frames = SetupGlow();
    if (frames == nullptr)
    {
        state.SkipWithError("no headless device, or the glow camera could not be made");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    int drawCalls = 0;
    for (auto _ : state)
    {
        device.BeginFrame();
        device.ResetFrameStats();
        benchmark::DoNotOptimize(CallInt(frames, method));
        drawCalls = device.GetFrameStats().drawCalls;
        device.EndFrame();
        glFinish();
    }
    state.counters["draw calls per frame"] = double(drawCalls);
    RenderTexture::SetActive(nullptr);
}

void BM_GlowFrameThroughCameraChain(benchmark::State& state)
{
    RunGlowFrames(state, "ThroughChain");
}
BENCHMARK(BM_GlowFrameThroughCameraChain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlowBlitsIssuedDirectly(benchmark::State& state)
{
    RunGlowFrames(state, "Direct");
}
BENCHMARK(BM_GlowBlitsIssuedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
