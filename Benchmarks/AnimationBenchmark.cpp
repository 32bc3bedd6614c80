#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/LegacyCurveBinding.h"
#include "Animation/Motion.h"
#include "SceneBenchmarkRuntime.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

namespace
{
const int kComponents = 200;
const int kBones = 20;

// A clip turning each bone of a chain of 20 about z through three keys over one second.
AnimationClip* MakeChainClip(const std::vector<std::string>& paths, const char* name, float degrees)
{
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    clip->SetName(name);
    for (size_t bone = 0; bone < paths.size(); ++bone)
    {
        QuaternionCurve curve;
        curve.path = paths[bone];
        for (int key = 0; key < 3; ++key)
        {
            const float half = float(key) * 0.5f * degrees * 3.14159265f / 360.0f + float(bone) * 0.01f;
            curve.curve.AddKey(KeyframeTpl<Quaternionf>(float(key) * 0.5f, Quaternionf{0.0f, 0.0f, std::sin(half), std::cos(half)}));
        }
        clip->GetRotationCurves().push_back(curve);
    }
    clip->SetWrapMode(kWrapLoop);
    clip->ClipWasModified();
    return clip;
}

// 200 riders of a chain of 20 bones, each with an animation component blending "Walk" and
// "Sway" (weight 0.5 each) in a loop.
struct Crowd
{
    Crowd()
    {
        RegisterClass_Behaviour();
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_Animation();
        RunClassRegistrations();
        RunClassInitCallbacks();
        const char* plain[] = {"Transform", nullptr};
        std::vector<std::string> paths;
        std::string path;
        for (int bone = 0; bone < kBones; ++bone)
        {
            path += (path.empty() ? "" : "/") + ("Bone" + std::to_string(bone));
            paths.push_back(path);
        }
        walk = MakeChainClip(paths, "Walk", 40.0f);
        sway = MakeChainClip(paths, "Sway", -30.0f);
        const char* animated[] = {"Transform", "Animation", nullptr};
        for (int i = 0; i < kComponents; ++i)
        {
            GameObject& rider = CreateGameObject("Rider", animated);
            Transform* parent = rider.GetComponent<Transform>();
            for (int bone = 0; bone < kBones; ++bone)
            {
                Transform* transform = CreateGameObject(("Bone" + std::to_string(bone)).c_str(), plain).GetComponent<Transform>();
                transform->SetParent(parent);
                parent = transform;
            }
            Animation* animation = rider.GetComponent<Animation>();
            animation->AddClip(walk);
            animation->AddClip(sway);
            animation->Blend("Walk", 0.5f, 0.0f);
            animation->Blend("Sway", 0.5f, 0.0f);
            components.push_back(animation);
        }
    }
    SceneBenchmarkRuntime runtime; // first, so it is torn down last
    AnimationClip* walk = nullptr;
    AnimationClip* sway = nullptr;
    std::vector<Animation*> components;
};

Crowd& GetCrowd()
{
    static Crowd crowd;
    return crowd;
}
} // namespace

// The engine's path: every component steps its two states, samples their curves and blends
// them into its bones, then tells the top bone its transform changed.
static void BM_AnimationComponentsUpdate(benchmark::State& state)
{
    Crowd& crowd = GetCrowd();
    double now = 0.0;
    for (auto _ : state)
    {
        now += 1.0 / 60.0;
        for (Animation* animation : crowd.components)
            animation->UpdateAnimation(now);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_AnimationComponentsUpdate);

// Raw: the same 200 x 2 x 20 curves evaluated at the time, with nothing blended or written.
static void BM_CurveEvaluateLoop(benchmark::State& state)
{
    Crowd& crowd = GetCrowd();
    float now = 0.0f;
    Quaternionf sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (auto _ : state)
    {
        now = std::fmod(now + 1.0f / 60.0f, 1.0f);
        for (int i = 0; i < kComponents; ++i)
            for (AnimationClip* clip : {crowd.walk, crowd.sway})
                for (QuaternionCurve& curve : clip->GetRotationCurves())
                    sum = sum + curve.curve.EvaluateClamped(now);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_CurveEvaluateLoop);

BENCHMARK_MAIN();
