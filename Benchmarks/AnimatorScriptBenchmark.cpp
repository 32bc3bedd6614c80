// A script driving an animator every frame sets its parameters by ID (hashed once). From C#
// each of 10,000 SetFloat calls goes through the managed overload and the binding (the wrapper
// converted to the animator, the parameter found in the controller's table, the value stored);
// the baseline makes as many calls of an internal call with the same arguments that does
// nothing.
#include "BenchmarkScriptScene.h"

#include "DemoData/DemoAnimatorLayers.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include <cstdint>

namespace
{
const int kCalls = 10000;

void RawEmpty(MonoObject*, int, float)
{
}

struct AnimatorFixture
{
    ScriptingObjectPtr wrapper = nullptr;
    ScriptingClassPtr loops = nullptr;
};

void RegisterAnimatorScriptBenchmarkClasses()
{
    RegisterClass_Transform();
    RegisterClass_Motion();
    RegisterClass_AnimationClip();
    RegisterClass_RuntimeAnimatorController();
    RegisterClass_AnimatorController();
    RegisterClass_Avatar();
    RegisterClass_Animator();
}

const AnimatorFixture* Setup()
{
    static AnimatorFixture* fixture = []() -> AnimatorFixture* {
        StartBenchmarkScriptScene({&RegisterAnimatorScriptBenchmarkClasses});
        mono_add_internal_call("MonoBenchmarks.AnimatorParameterLoops::RawEmpty", reinterpret_cast<const void*>(&RawEmpty));
        static AnimatorFixture f;
        static const char* const kComponents[] = {"Transform", "Animator", nullptr};
        GameObject& animated = CreateGameObject("Animated", kComponents);
        Animator* animator = animated.GetComponent<Animator>();
        RuntimeAnimatorController* controller = MakeDemoLayeredController();
        if (animator == nullptr || controller == nullptr)
            return nullptr;
        animator->SetController(controller);
        float speed = 0.0f;
        if (animator->GetFloat(AnimatorStringToHash("Speed"), speed) != kParameterOK)
            return nullptr;
        f.wrapper = ObjectToScriptingObject(animator);
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "AnimatorParameterLoops");
        return f.wrapper != nullptr && f.loops != nullptr ? &f : nullptr;
    }();
    return fixture;
}

void Run(benchmark::State& state, const char* method)
{
    const AnimatorFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no animator or benchmark scripts");
        return;
    }
    for (auto _ : state)
    {
        ScriptingInvocation round(f->loops, method);
        round.Arguments().AddObject(f->wrapper);
        round.Arguments().AddInt(kCalls);
        benchmark::DoNotOptimize(round.Invoke());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalls);
}

void BM_ScriptSetFloatByID(benchmark::State& state)
{
    Run(state, "SetByID");
}
BENCHMARK(BM_ScriptSetFloatByID)->Unit(benchmark::kMicrosecond);

void BM_ScriptEmptyInternalCall(benchmark::State& state)
{
    Run(state, "CallRawEmpty");
}
BENCHMARK(BM_ScriptEmptyInternalCall)->Unit(benchmark::kMicrosecond);
} // namespace
