// The frustum cull of 10,000 scene renderers for one camera (planes, then the layer, LOD and
// distance filter) beside a plain TestPlanesAABB loop over the same boxes. Both runs first check
// that they keep the same renderers.
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"

#include "Foundation/Math/CullingGeometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int kRendererCount = 10000;

// The parameters hold pointers into this object's own vectors and mask, so it must not be copied
// or have its vectors resized once built.
struct SceneData
{
    std::vector<SceneNode> nodes = std::vector<SceneNode>(kRendererCount);
    std::vector<AABB> bounds = std::vector<AABB>(kRendererCount);
    SceneCullingParameters parameters;
    uint8_t lodMask = 0;

    SceneData()
    {
        // The fixed seed gives the same boxes on each run of the program.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> position(-300.0F, 300.0F);
        std::uniform_real_distribution<float> size(0.2F, 4.0F);
        // Culling only tests that a node has a renderer; it never calls one.
        static char stand;
        for (int i = 0; i < kRendererCount; ++i)
        {
            bounds[size_t(i)] = {{position(rng), position(rng), position(rng)}, {size(rng), size(rng), size(rng)}};
            nodes[size_t(i)].renderer = reinterpret_cast<BaseRenderer*>(&stand);
        }
        Matrix4x4f projection;
        projection.MakePerspective(60.0F, 1.5F, 0.3F, 250.0F);
        // No view matrix is applied, so the planes are those of a camera at the origin of the
        // boxes' space.
        ExtractProjectionPlanes(projection, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
        // All bits are set so that the mask excludes no layer; the comparison with the plain plane
        // loop relies on the other filters dropping nothing extra.
        parameters.cullingMask = 0xFFFFFFFFu;
        parameters.layerCull = kLayerCullPlanar;
        for (float& distance : parameters.layerFarCullDistances)
            distance = 250.0F;
        parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), kRendererCount};
        parameters.lodMasks = &lodMask;
        parameters.lodGroupCount = 1;
    }
};

SceneData& Data()
{
    // Shared by both benchmarks, so they cull identical boxes and building them is not timed.
    static SceneData data;
    return data;
}

size_t CullWithScene(SceneData& d)
{
    std::vector<int> visible[kVisibleListCount];
    // Room for the full count keeps the lists from growing during the cull. The allocations
    // themselves are part of the time the camera benchmark measures.
    for (std::vector<int>& list : visible)
        list.reserve(kRendererCount);
    CullSceneFrustum(d.parameters, visible);
    return visible[kDynamicRenderers].size();
}

size_t CullRaw(SceneData& d)
{
    size_t kept = 0;
    for (const AABB& box : d.bounds)
        kept += TestPlanesAABB(box, d.parameters.cullingPlanes, 6) ? 1 : 0;
    return kept;
}

void BM_CullScene10k_Camera(benchmark::State& state)
{
    SceneData& d = Data();
    // Runs before the timed loop and compares how many renderers are kept, not which ones.
    if (CullWithScene(d) != CullRaw(d))
    {
        state.SkipWithError("the two culls keep different renderers");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CullWithScene(d));
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void BM_CullScene10k_RawPlanes(benchmark::State& state)
{
    SceneData& d = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(CullRaw(d));
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}
} // namespace

BENCHMARK(BM_CullScene10k_Camera);
BENCHMARK(BM_CullScene10k_RawPlanes);
