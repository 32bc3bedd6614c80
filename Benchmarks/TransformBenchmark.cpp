#include <benchmark/benchmark.h>

#include <vector>

#include "SceneBenchmarkRuntime.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

namespace
{
const int kHierarchies = 1000;
const int kDepth = 10;

struct Placement
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

const Quaternionf kTilt = {0.0499792f, 0.0f, 0.0f, 0.9987503f}; // 0.1 rad about x

} // namespace

// 1,000 chains of 10 transforms: each iteration moves every root, then reads the world
// position of all 10,000 transforms.
static void BM_TransformHierarchyMoveAndRead(benchmark::State& state)
{
    SceneBenchmarkRuntime runtime;
    const char* components[] = {"Transform", nullptr};
    std::vector<Transform*> roots;
    std::vector<Transform*> all;
    for (int h = 0; h < kHierarchies; ++h)
    {
        Transform* parent = nullptr;
        for (int d = 0; d < kDepth; ++d)
        {
            Transform* t = CreateGameObject("node", components).GetComponent<Transform>();
            if (parent)
                t->SetParent(parent);
            t->SetLocalPositionRotationScale({0, 1, 0}, kTilt, {1, 1, 1});
            all.push_back(t);
            if (!parent)
                roots.push_back(t);
            parent = t;
        }
    }
    float offset = 0;
    for (auto _ : state)
    {
        offset += 0.001f;
        for (Transform* root : roots)
            root->SetLocalPosition({offset, 0, 0});
        float sum = 0;
        for (Transform* t : all)
            sum += t->GetPosition().y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHierarchies * kDepth);
}
BENCHMARK(BM_TransformHierarchyMoveAndRead)->Unit(benchmark::kMicrosecond);

// The same placements in flat arrays with parent indices: the same per-ancestor arithmetic.
static void BM_PlainArraysMoveAndRead(benchmark::State& state)
{
    std::vector<Placement> placements(size_t(kHierarchies * kDepth));
    std::vector<int> parents(placements.size());
    for (int h = 0; h < kHierarchies; ++h)
    {
        for (int d = 0; d < kDepth; ++d)
        {
            const int i = h * kDepth + d;
            placements[size_t(i)] = {{0, 1, 0}, kTilt, {1, 1, 1}};
            parents[size_t(i)] = d == 0 ? -1 : i - 1;
        }
    }
    float offset = 0;
    for (auto _ : state)
    {
        offset += 0.001f;
        for (int h = 0; h < kHierarchies; ++h)
            placements[size_t(h * kDepth)].position = {offset, 0, 0};
        float sum = 0;
        for (size_t i = 0; i < placements.size(); ++i)
        {
            Vector3f p = placements[i].position;
            for (int a = parents[i]; a >= 0; a = parents[size_t(a)])
            {
                const Placement& up = placements[size_t(a)];
                p = up.position + RotateVectorByQuat(up.rotation, Scale(up.scale, p));
            }
            sum += p.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHierarchies * kDepth);
}
BENCHMARK(BM_PlainArraysMoveAndRead)->Unit(benchmark::kMicrosecond);
