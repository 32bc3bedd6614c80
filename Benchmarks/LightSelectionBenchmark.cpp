// Light selection for 1,000 objects with 8 point lights each (two per-pixel lights allowed), beside
// the same selection written plainly over a flat array of the lights' values: each object's
// importances computed and sorted, the lights split into per-pixel, vertex and spherical-harmonics
// ones with the two border fades, the harmonics lights and the ambient added, one record written
// per object. (A third figure, std::sort of the precomputed importances alone, is the floor.)
#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/LightSelection.h"

#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
    // The lights' values as a plain selection keeps them.
    struct PlainLight
    {
        float x, y, z;
        float importance; // intensity times the colour's luminance
        float quadratic;  // attenuation 1 / (1 + distance² × quadratic)
        float r, g, b, intensity;
    };
    std::vector<PlainLight> plainLights;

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
            const Vector3f& at = light->GetWorldPosition();
            const ColorRGBAf& color = light->GetColor();
            plainLights.push_back({at.x, at.y, at.z, light->GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b),
                                   LightQuadraticAttenuation(light->GetRange()), color.r, color.g, color.b, light->GetIntensity()});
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

// One object's record in the plain selection, followed in its buffer by the lights' pointers.
struct PlainSelection
{
    float sh[27];
    int pixelCount, vertexCount;
    float pixelFade, vertexFade;
};

// The weight of the light at sorted position k between its neighbours (all fade here: their
// importances lie well within the selection's no-fade difference).
float PlainFade(const float* importance, int k)
{
    return std::clamp((importance[k] - importance[k + 1]) / (importance[k - 1] - importance[k + 1] + 0.001f), 0.0f, 1.0f);
}

// A point light into the object's harmonics: its direction, its attenuated intensity (the
// object's half-diagonal as the least distance) and its colour in the nine bands.
void PlainAddToSH(const SelectionData::PlainLight& light, const LightSelectionObject& object, float sh[27])
{
    const Vector3f& c = object.worldBounds.m_Center;
    const float dx = light.x - c.x, dy = light.y - c.y, dz = light.z - c.z;
    const float distanceSq = dx * dx + dy * dy + dz * dz;
    const float inverse = distanceSq > 1e-10f ? 1.0f / std::sqrt(distanceSq) : 0.0f;
    const float x = dx * inverse, y = dy * inverse, z = dz * inverse;
    const float halfDiagonalSq = SqrMagnitude(object.localBounds.m_Extent / object.inverseScale);
    const float intensity = light.intensity / (1.0f + std::max(distanceSq, halfDiagonalSq) * light.quadratic);
    const float scale = intensity * 2.0f * 2.956793f;
    const float rgb[3] = {light.r * scale, light.g * scale, light.b * scale};
    const float basis[9] = {0.2820948f, -0.4886025f * y, 0.4886025f * z, -0.4886025f * x, 1.0925485f * x * y, -1.0925485f * y * z,
                            0.9461747f * (z * z - 1.0f / 3.0f), -1.0925485f * x * z, 0.5462742f * (x * x - y * y)};
    for (int k = 0; k < 9; ++k)
        for (int ch = 0; ch < 3; ++ch)
            sh[k * 3 + ch] += rgb[ch] * basis[k];
}

const int kPlainPixel = 2;
const int kPlainVertex = 4;

// One object's plain selection appended to the buffer; the record's offset.
size_t PlainSelect(const SelectionData& d, int i, std::vector<uint8_t>& buffer, const ColorRGBAf& ambient)
{
    const LightSelectionObject& object = d.objects[size_t(i)];
    const Vector3f& c = object.worldBounds.m_Center;
    std::pair<float, int> sorted[kLightsPerObject];
    for (int k = 0; k < kLightsPerObject; ++k)
    {
        const int index = d.indices[size_t(i) * kLightsPerObject + size_t(k)];
        const SelectionData::PlainLight& light = d.plainLights[size_t(index)];
        const float dx = light.x - c.x, dy = light.y - c.y, dz = light.z - c.z;
        sorted[k] = {light.importance / (1.0f + (dx * dx + dy * dy + dz * dz) * light.quadratic), index};
    }
    std::sort(sorted, sorted + kLightsPerObject, [](const auto& a, const auto& b) { return a.first > b.first; });
    float importance[kLightsPerObject];
    for (int k = 0; k < kLightsPerObject; ++k)
        importance[k] = sorted[k].first;
    // The record: two per-pixel lights, the border one of them again at the head of the four
    // vertex lights, the rest in the harmonics over the ambient.
    const size_t at = buffer.size();
    buffer.resize(at + sizeof(PlainSelection) + (kPlainPixel + kPlainVertex) * sizeof(void*));
    PlainSelection& record = *reinterpret_cast<PlainSelection*>(buffer.data() + at);
    const SelectionData::PlainLight** lights = reinterpret_cast<const SelectionData::PlainLight**>(&record + 1);
    std::fill(record.sh, record.sh + 27, 0.0f);
    record.sh[0] = ambient.r * 3.5449078f;
    record.sh[1] = ambient.g * 3.5449078f;
    record.sh[2] = ambient.b * 3.5449078f;
    for (int k = 0; k < kPlainPixel; ++k)
        lights[k] = &d.plainLights[size_t(sorted[k].second)];
    for (int k = 0; k < kPlainVertex; ++k)
        lights[kPlainPixel + k] = &d.plainLights[size_t(sorted[kPlainPixel - 1 + k].second)];
    for (int k = kPlainPixel + kPlainVertex; k < kLightsPerObject; ++k)
        PlainAddToSH(d.plainLights[size_t(sorted[k].second)], object, record.sh);
    record.pixelCount = kPlainPixel;
    record.vertexCount = kPlainVertex;
    record.pixelFade = PlainFade(importance, kPlainPixel - 1);
    record.vertexFade = PlainFade(importance, kPlainPixel + kPlainVertex - 2);
    return at;
}

// Whether the plain selection gives every object the engine's lights, fades and harmonics.
bool PlainSelectionMatchesTheEngines(const SelectionData& d, const ColorRGBAf& ambient)
{
    LightSelectionBuffer engine;
    std::vector<uint8_t> plain;
    for (int i = 0; i < kObjectCount; ++i)
    {
        const size_t e = SelectForwardLights(engine, &d.indices[size_t(i) * kLightsPerObject], kLightsPerObject, d.set, d.objects[size_t(i)],
                                             false, false, false, kPlainPixel, false, ambient);
        const size_t p = PlainSelect(d, i, plain, ambient);
        const ObjectLightSelection& a = *reinterpret_cast<const ObjectLightSelection*>(engine.data() + e);
        const PlainSelection& b = *reinterpret_cast<const PlainSelection*>(plain.data() + p);
        if (a.pixelCount != b.pixelCount || a.vertexCount != b.vertexCount || std::fabs(a.pixelFade - b.pixelFade) > 1e-5f ||
            std::fabs(a.vertexFade - b.vertexFade) > 1e-5f)
            return false;
        for (int k = 0; k < 27; ++k)
            if (std::fabs(a.sh[k] - b.sh[k]) > 1e-4f * (1.0f + std::fabs(a.sh[k])))
                return false;
        const SelectionData::PlainLight* const* lights = reinterpret_cast<const SelectionData::PlainLight* const*>(&b + 1);
        for (int k = 0; k < a.pixelCount + a.vertexCount; ++k)
            if (a.GetLights()[k] - d.set.lights.data() != lights[k] - d.plainLights.data())
                return false;
    }
    return true;
}

void BM_PlainForwardLightSelection1000x8(benchmark::State& state)
{
    SelectionData& d = Data();
    const ColorRGBAf ambient{0.2f, 0.2f, 0.2f, 1.0f};
    if (!PlainSelectionMatchesTheEngines(d, ambient))
        return state.SkipWithError("the plain selection differs from the engine's");
    std::vector<uint8_t> buffer;
    buffer.reserve(kObjectCount * (sizeof(PlainSelection) + kLightsPerObject * sizeof(void*)));
    for (auto _ : state)
    {
        buffer.clear();
        for (int i = 0; i < kObjectCount; ++i)
            PlainSelect(d, i, buffer, ambient);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// The floor: each object's eight importances copied and sorted in descending order.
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
BENCHMARK(BM_PlainForwardLightSelection1000x8);
BENCHMARK(BM_StdSortImportances1000x8);
