#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Foundation/Threads/JobScheduler.h"
#include "NavMeshWriter/NavMeshWriter.h"
#include "Navigation/Tiles/NavCrowd.h"
#include "Navigation/Tiles/NavMesh.h"

namespace
{
const int kAgents = 500;
const int kColumns = 20;
const int kRows = 4;
const float kCell = 10.0f;
// Frames between turns: the agents walk to the far end and back.
const int kFramesPerLeg = 400;

// A strip of 20 × 4 cells of one polygon each; 500 agents in two groups walking through each
// other from both ends.
struct BenchCrowd
{
    dtNavMesh mesh;
    NavCrowd crowd;
    std::vector<int> slots;
    int frame = 0;
    bool outward = true;

    explicit BenchCrowd(JobScheduler* scheduler)
    {
        NavMeshParams params{};
        params.tileWidth = kCell;
        params.tileHeight = kCell;
        params.maxTiles = 128;
        params.maxPolys = 4;
        NavMeshWriter writer(params);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
            {
                NavWriterTile tile;
                tile.x = x;
                tile.y = y;
                NavWriterPolygon poly;
                const float x0 = x * kCell, z0 = y * kCell;
                poly.verts = {{x0, 0, z0}, {x0, 0, z0 + kCell}, {x0 + kCell, 0, z0 + kCell}, {x0 + kCell, 0, z0}};
                tile.polygons.push_back(poly);
                writer.AddTile(tile);
            }
        const std::vector<uint8_t> set = writer.Write();
        dtNavMesh::LoadTileSet(mesh, set.data(), set.size());
        crowd.Init(4, 100);
        crowd.SetNavMesh(&mesh, 5.0f);
        crowd.SetJobScheduler(scheduler);
        NavCrowdAgentParams agent;
        agent.updateFlags = kNavCrowdObstacleAvoidance | kNavCrowdAutoBraking;
        agent.obstacleAvoidanceType = 3;
        for (int i = 0; i < kAgents; ++i)
        {
            const float pos[3] = {1.0f + 1.5f * float(i % 25) + (i % 2 ? 160.0f : 0.0f), 0.0f, 1.0f + 2.0f * float(i / 25 % 20)};
            int slot = -1;
            crowd.AddAgent(&slot, pos, agent);
            slots.push_back(slot);
        }
        Retarget();
    }

    void Retarget()
    {
        const float extents[3] = {2, 2, 2};
        for (size_t i = 0; i < slots.size(); ++i)
        {
            const bool east = (i % 2 == 0) == outward;
            const float goal[3] = {east ? 195.0f : 5.0f, 0.0f, crowd.GetAgent(slots[i])->npos[2]};
            NavPolyRef ref = 0;
            float nearest[3];
            crowd.GetQuery()->findNearestPoly(goal, extents, crowd.GetFilter(slots[i]), &ref, nearest);
            crowd.RequestMoveTarget(slots[i], ref, nearest);
        }
        outward = !outward;
    }
};

void RunCrowd(benchmark::State& state, JobScheduler* scheduler)
{
    BenchCrowd bench(scheduler);
    for (auto _ : state)
    {
        if (++bench.frame % kFramesPerLeg == 0)
        {
            state.PauseTiming();
            bench.Retarget();
            state.ResumeTiming();
        }
        bench.crowd.Update(1.0f / 30.0f, nullptr);
    }
    state.counters["slices"] = bench.crowd.GetLastSliceCount();
    state.counters["agents"] = bench.crowd.GetActiveAgentCount();
}
} // namespace

static void BM_CrowdUpdateOnTheEnginesWorkers_EngineVsEngine(benchmark::State& state)
{
    if (!HasJobScheduler())
        CreateJobScheduler();
    RunCrowd(state, &GetJobScheduler());
}
BENCHMARK(BM_CrowdUpdateOnTheEnginesWorkers_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CrowdUpdateOnOneSlice(benchmark::State& state)
{
    JobScheduler none(0);
    RunCrowd(state, &none);
}
BENCHMARK(BM_CrowdUpdateOnOneSlice)->Unit(benchmark::kMillisecond)->UseRealTime();
