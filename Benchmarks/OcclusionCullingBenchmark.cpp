// The cull of a level of 10,000 renderers for one camera with baked occlusion data (the camera's
// cell's objects through the occlusion query, the other renderers by the occlusion buffer's box
// test, then the layer, LOD and distance filter) beside plane culling alone over the same
// renderers. The level is 10 x 10 rooms walled off from each other, each with 90 baked renderers
// and 10 moving ones; the camera stands in a room looking along it. Both runs first check that
// occlusion keeps only renderers that plane culling keeps too, and fewer.
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"

#include "Foundation/Math/Matrix4x4.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr int kRooms = 10;
constexpr float kRoomSize = 30.0F;
constexpr int kStaticPerRoom = 90;
constexpr int kDynamicPerRoom = 10;
constexpr int kStaticCount = kRooms * kRooms * kStaticPerRoom;
constexpr int kDynamicCount = kRooms * kRooms * kDynamicPerRoom;
constexpr int kRendererCount = kStaticCount + kDynamicCount;
static_assert(kRendererCount == 10000, "a level of 10,000 renderers");

struct Level
{
    std::vector<SceneNode> nodes = std::vector<SceneNode>(kRendererCount);
    std::vector<AABB> bounds = std::vector<AABB>(kRendererCount);
    OcclusionData* data = nullptr;
    OcclusionQuery* query = nullptr;
    CullResults results;
    uint8_t lodMask = 0;

    Level()
    {
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> inRoom(2.0F, kRoomSize - 2.0F);
        std::uniform_real_distribution<float> height(0.5F, 9.5F);
        std::uniform_real_distribution<float> size(0.2F, 1.0F);
        OcclusionDataWriter writer({0, 0, 0}, {kRoomSize, 10, kRoomSize}, kRooms, 1, kRooms);
        // Walls across the whole level between the rows and columns of rooms.
        for (int k = 1; k < kRooms; ++k)
        {
            const float at = float(k) * kRoomSize;
            writer.AddOccluder({at - 0.5F, -1000, -1000}, {at + 0.5F, 1000, 1000});
            writer.AddOccluder({-1000, -1000, at - 0.5F}, {1000, 1000, at + 0.5F});
        }
        // Culling only tests that a node has a renderer; it never calls one.
        static char stand;
        int nextStatic = 0, nextDynamic = kStaticCount;
        for (int x = 0; x < kRooms; ++x)
            for (int z = 0; z < kRooms; ++z)
            {
                const int cell = writer.CellIndex(x, 0, z);
                OcclusionDataWriter::Path room;
                room.clusters = {cell};
                auto place = [&](int index) {
                    const Vector3f centre = {float(x) * kRoomSize + inRoom(rng), height(rng), float(z) * kRoomSize + inRoom(rng)};
                    bounds[size_t(index)] = {centre, {size(rng), size(rng), size(rng)}};
                    nodes[size_t(index)].renderer = reinterpret_cast<BaseRenderer*>(&stand);
                };
                for (int i = 0; i < kStaticPerRoom; ++i, ++nextStatic)
                {
                    place(nextStatic);
                    const AABB& box = bounds[size_t(nextStatic)];
                    room.objects.push_back(writer.AddObject(nextStatic, box.GetMin(), box.GetMax()));
                    nodes[size_t(nextStatic)].pvsHandle = nextStatic;
                }
                for (int i = 0; i < kDynamicPerRoom; ++i, ++nextDynamic)
                    place(nextDynamic);
                // A room sees itself alone; its walls test the moving renderers' boxes.
                writer.AddCellPath(cell, room);
                for (int wall : {2 * (x - 1), 2 * x, 2 * (z - 1) + 1, 2 * z + 1})
                    if (wall >= 0 && wall < 2 * (kRooms - 1))
                        writer.AddCellOccluder(cell, wall);
            }
        const std::vector<uint8_t> block = writer.Write();
        data = OcclusionData::Load(block.data(), block.size());
        query = new OcclusionQuery(*data);

        // A camera in the middle of room (5, 5) looking along -z, 60 degrees, out to 250.
        SceneCullingParameters& p = results.sceneCullParameters;
        const Vector3f eye = {5.5F * kRoomSize, 5.0F, 5.5F * kRoomSize};
        Matrix4x4f view;
        view.MakeTranslation(-eye);
        p.worldToClipMatrix.MakePerspective(60.0F, 1.5F, 0.3F, 250.0F);
        p.worldToClipMatrix.MultiplyInPlace(view);
        p.position = eye;
        ExtractProjectionPlanes(p.worldToClipMatrix, p.cullingPlanes);
        p.cullingPlaneCount = 6;
        p.cullingMask = 0xFFFFFFFFu;
        p.layerCull = kLayerCullNone;
        p.renderers[kStaticRenderers] = {bounds.data(), nodes.data(), kStaticCount};
        p.renderers[kDynamicRenderers] = {bounds.data() + kStaticCount, nodes.data() + kStaticCount, kDynamicCount};
        p.lodMasks = &lodMask;
        p.lodGroupCount = 1;
        p.occlusionData = data;
        p.occlusionQuery = query;
        p.cullResults = &results;
    }
};

Level& TheLevel()
{
    static Level level;
    return level;
}

// As a cull with occlusion data prepares its lists, then the cull; answers the visible count.
size_t CullWithOcclusion(Level& level)
{
    CullResults& results = level.results;
    SceneCullingParameters& p = results.sceneCullParameters;
    PrepareVisibleLists(results);
    p.useOcclusionCulling = p.occlusionForStaticObjects = p.occlusionForDynamicObjects = true;
    CullSceneWithOcclusion(p, results);
    return results.visibleIndices[kStaticRenderers].size() + results.visibleIndices[kDynamicRenderers].size();
}

size_t CullWithPlanes(Level& level, std::vector<int> visible[kVisibleListCount])
{
    for (int i = 0; i < kVisibleListCount; ++i)
    {
        visible[i].clear();
        visible[i].reserve(size_t(level.results.sceneCullParameters.renderers[i].count));
    }
    CullSceneFrustum(level.results.sceneCullParameters, visible);
    return visible[kStaticRenderers].size() + visible[kDynamicRenderers].size();
}

// Whether occlusion kept a part of what the planes kept, and less.
bool OcclusionKeepsASubset(Level& level)
{
    std::vector<int> planes[kVisibleListCount];
    const size_t planeCount = CullWithPlanes(level, planes);
    const size_t occlusionCount = CullWithOcclusion(level);
    if (!level.results.sceneCullParameters.useOcclusionCulling || occlusionCount == 0 || occlusionCount >= planeCount)
        return false;
    for (int list : {kStaticRenderers, kDynamicRenderers})
        for (int index : level.results.visibleIndices[list])
            if (!std::binary_search(planes[list].begin(), planes[list].end(), index))
                return false;
    return true;
}

void BM_CullLevel10k_Occlusion_EngineVsEngine(benchmark::State& state)
{
    Level& level = TheLevel();
    if (!OcclusionKeepsASubset(level))
    {
        state.SkipWithError("occlusion kept renderers the planes did not, or none fewer");
        return;
    }
    size_t visible = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(visible = CullWithOcclusion(level));
    state.counters["visible"] = double(visible);
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void BM_CullLevel10k_PlanesOnly(benchmark::State& state)
{
    Level& level = TheLevel();
    if (!OcclusionKeepsASubset(level))
    {
        state.SkipWithError("occlusion kept renderers the planes did not, or none fewer");
        return;
    }
    std::vector<int> visible[kVisibleListCount];
    size_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = CullWithPlanes(level, visible));
    state.counters["visible"] = double(count);
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}
} // namespace

BENCHMARK(BM_CullLevel10k_Occlusion_EngineVsEngine);
BENCHMARK(BM_CullLevel10k_PlanesOnly);
