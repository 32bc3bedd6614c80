// Light selection for 1,000 objects with 8 point lights each, beside a plain std::sort of the
// same importances. The selection also computes the importances, splits the lights into their
// categories with the border fades, adds the spherical-harmonics lights and writes its records.
#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/LightSelection.h"

#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace
{
constexpr int kObjectCount = 1000;
constexpr int kLightsPerObject = 8;

struct SelectionData
{
    VisibleLightSet set;
    std::vector<LightSelectionObject> objects = std::vector<LightSelectionObject>(kObjectCount);
    std::vector<int> indices;
    // Each object's eight importances as the selection computes them.
    std::vector<float> importances;

    SelectionData()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_Light();
        RunClassRegistrations();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> intensity(0.1f, 2.0f);
        std::uniform_real_distribution<float> position(-20.0f, 20.0f);
        // The lights sit at the origin; the objects spread around them.
        for (int i = 0; i < 32; ++i)
        {
            Light* light = CreateObjectFromCode<Light>();
            light->SetIntensity(intensity(rng));
            light->SetRange(15.0f);
            VisibleLight entry;
            entry.light = light;
            entry.type = kLightTypePoint;
            entry.cullingMask = 0xFFFFFFFFu;
            entry.onScreen = true;
            set.lights.push_back(entry);
        }
        std::uniform_int_distribution<int> pick(0, 31);
        for (LightSelectionObject& object : objects)
        {
            object.worldBounds = {{position(rng), position(rng), position(rng)}, {0.5f, 0.5f, 0.5f}};
            object.localBounds = {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
            std::vector<int> chosen;
            while (int(chosen.size()) < kLightsPerObject)
            {
                const int index = pick(rng);
                if (std::find(chosen.begin(), chosen.end(), index) == chosen.end())
                    chosen.push_back(index);
            }
            std::sort(chosen.begin(), chosen.end());
            indices.insert(indices.end(), chosen.begin(), chosen.end());
            std::vector<SortedLight> sorted(kLightsPerObject);
            SortLightsByImportance(sorted.data(), chosen.data(), kLightsPerObject, set, object.worldBounds.m_Center);
            for (int index : chosen)
                for (const SortedLight& light : sorted)
                    if (light.index == index)
                        importances.push_back(light.importance);
        }
    }
};

SelectionData& Data()
{
    static SelectionData data;
    return data;
}

void BM_SelectForwardLights1000x8(benchmark::State& state)
{
    SelectionData& d = Data();
    LightSelectionBuffer buffer;
    buffer.reserve(kObjectCount * (sizeof(ObjectLightSelection) + kLightsPerObject * sizeof(void*)));
    const ColorRGBAf ambient{0.2f, 0.2f, 0.2f, 1.0f};
    for (auto _ : state)
    {
        buffer.clear();
        for (int i = 0; i < kObjectCount; ++i)
            SelectForwardLights(buffer, &d.indices[size_t(i) * kLightsPerObject], kLightsPerObject, d.set, d.objects[i], false, false, false,
                                2, false, ambient);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// The baseline: each object's eight importances copied and sorted in descending order.
void BM_StdSortImportances1000x8(benchmark::State& state)
{
    SelectionData& d = Data();
    std::vector<float> work(kLightsPerObject);
    for (auto _ : state)
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            const float* first = &d.importances[size_t(i) * kLightsPerObject];
            work.assign(first, first + kLightsPerObject);
            std::sort(work.begin(), work.end(), std::greater<float>());
            benchmark::DoNotOptimize(work.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
} // namespace

BENCHMARK(BM_SelectForwardLights1000x8);
BENCHMARK(BM_StdSortImportances1000x8);
