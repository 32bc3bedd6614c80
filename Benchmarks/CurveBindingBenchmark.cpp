#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Animation/AnimationClip.h"
#include "Animation/LegacyCurveBinding.h"
#include "SceneBenchmarkRuntime.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

namespace
{
const int kBones = 50;
const int kClips = 20;

// A rig of 50 bones: five limbs of ten bones each below one root, and 20 clips whose 50 rotation
// curves each name one bone by its path (the clips share every target).
struct Rig
{
    Rig()
    {
        const char* components[] = {"Transform", nullptr};
        root = CreateGameObject("Rig", components).GetComponent<Transform>();
        for (int limb = 0; limb < 5; ++limb)
        {
            Transform* parent = root;
            std::string path;
            for (int bone = 0; bone < 10; ++bone)
            {
                const std::string name = "Limb" + std::to_string(limb) + "Bone" + std::to_string(bone);
                Transform* transform = CreateGameObject(name.c_str(), components).GetComponent<Transform>();
                transform->SetParent(parent);
                parent = transform;
                path += (path.empty() ? "" : "/") + name;
                paths.push_back(path);
            }
        }
        for (int clip = 0; clip < kClips; ++clip)
            for (const std::string& path : paths)
                curvePaths.push_back(path);
    }
    SceneBenchmarkRuntime runtime;       // first, so it is torn down last
    Transform* root = nullptr;
    std::vector<std::string> paths;      // one per bone
    std::vector<std::string> curvePaths; // one per curve of every clip
};

Rig& GetRig()
{
    static Rig rig;
    return rig;
}
} // namespace

// The engine's path: every curve's key into the table (hashes cached in the curves after the
// first rebuild), the bind of each distinct target and the compaction.
static void BM_LegacyCurveBinderBindsClipsOntoRig(benchmark::State& state)
{
    Rig& rig = GetRig();
    std::vector<uint32_t> cachedHashes(rig.curvePaths.size(), 0);
    dynamic_array<BoundCurveTarget> bound;
    dynamic_array<Transform*> topmost;
    for (auto _ : state)
    {
        CurveTargetTable table;
        table.Init();
        for (size_t i = 0; i < rig.curvePaths.size(); ++i)
        {
            CurveTargetKey key;
            key.path = rig.curvePaths[i].c_str();
            key.classID = 4;
            key.attribute = "m_LocalRotation";
            key.hash = cachedHashes[i];
            if (key.hash == 0)
            {
                key.ComputeHash();
                cachedHashes[i] = key.hash;
            }
            table.Insert(key);
        }
        int channels = 0;
        GetLegacyCurveBinder().BindAll(table, *rig.root, bound, topmost, channels);
        RemoveUnboundTargets(table, bound);
        benchmark::DoNotOptimize(bound.size());
    }
    state.counters["curves"] = double(rig.curvePaths.size());
}
BENCHMARK(BM_LegacyCurveBinderBindsClipsOntoRig);

// Raw: every curve's transform found by its path.
static void BM_FindByPathForEveryCurve(benchmark::State& state)
{
    Rig& rig = GetRig();
    for (auto _ : state)
        for (const std::string& path : rig.curvePaths)
            benchmark::DoNotOptimize(rig.root->FindByPath(path.c_str()));
}
BENCHMARK(BM_FindByPathForEveryCurve);

// Raw: a hash map of path to transform, built once per rebuild, then looked up per curve.
static void BM_HashMapForEveryCurve(benchmark::State& state)
{
    Rig& rig = GetRig();
    std::vector<Transform*> transforms;
    for (const std::string& path : rig.paths)
        transforms.push_back(rig.root->FindByPath(path.c_str()));
    for (auto _ : state)
    {
        std::unordered_map<std::string, Transform*> map;
        map.reserve(rig.paths.size());
        for (size_t i = 0; i < rig.paths.size(); ++i)
            map.emplace(rig.paths[i], transforms[i]);
        for (const std::string& path : rig.curvePaths)
            benchmark::DoNotOptimize(map.find(path)->second);
    }
}
BENCHMARK(BM_HashMapForEveryCurve);
