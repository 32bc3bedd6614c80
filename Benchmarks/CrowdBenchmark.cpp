/*
 * Times a 500-agent crowd update on the engine's workers, on one slice, on both in turn, and as
 * plain steering over arrays. BenchCrowd writes a small navigation mesh, loads it, places the
 * agents and requests their first goals. Its callers then ask TurnsNow once per frame before
 * Update, and swap the goals outside the timed part when it says so. PlainCrowd repeats the
 * starts, goals and turn frames without a mesh, so the two sides can be set beside each other.
 */
#include "BenchmarkInTurn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
constexpr float kCell = 10.0f;
// Frames between turns: the agents walk to the far end and back.
const int kFramesPerLeg = 400;

// A strip of 20 × 4 cells of one polygon each; 500 agents in two groups walking through each
// other from both ends.
struct BenchCrowd
{
    // Declared before the crowd, which is given its address: members are destroyed in reverse
    // order, so the mesh outlives the crowd.
    dtNavMesh mesh;
    NavCrowd crowd;
    std::vector<int> slots;
    int frame = 0;
    // The direction the next Retarget will hand out. While true, even-numbered agents are sent
    // east and odd ones west.
    bool outward = true;

    explicit BenchCrowd(JobScheduler* scheduler)
    {
        NavMeshParams params{};
        params.tileWidth = kCell;
        params.tileHeight = kCell;
        // The strip needs 20 × 4 = 80 tiles with one polygon each, so both limits must be raised
        // if the strip grows past them.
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
                // Neighbouring cells repeat the same corner coordinates, so their edges meet
                // without a gap: cell (3, 1) spans x 30 to 40 and z 10 to 20, and cell (4, 1)
                // starts at x 40.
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
            // Even agents start at x 1 to 37, odd ones 160 m further east, in 20 rows 2 m apart.
            // Agent 27 gets column 2 and row 1, so x = 1 + 3 + 160 = 164 and z = 3.
            const float pos[3] = {1.0f + 1.5f * float(i % 25) + (i % 2 ? 160.0f : 0.0f), 0.0f, 1.0f + 2.0f * float(i / 25 % 20)};
            int slot = -1;
            crowd.AddAgent(&slot, pos, agent);
            slots.push_back(slot);
        }
        // Comes last because it needs the filled slots and the crowd's query, which depends on the
        // mesh being set.
        Retarget();
    }

    void Retarget()
    {
        const float extents[3] = {2, 2, 2};
        for (size_t i = 0; i < slots.size(); ++i)
        {
            // Parity is taken from the order of adding, not from the slot number, so it matches
            // the end where the agent started.
            const bool east = (i % 2 == 0) == outward;
            // The goal keeps the agent's present z, so a turn sends it straight along the strip
            // from wherever avoidance has left it.
            const float goal[3] = {east ? 195.0f : 5.0f, 0.0f, crowd.GetAgent(slots[i])->npos[2]};
            NavPolyRef ref = 0;
            float nearest[3];
            crowd.GetQuery()->findNearestPoly(goal, extents, crowd.GetFilter(slots[i]), &ref, nearest);
            crowd.RequestMoveTarget(slots[i], ref, nearest);
        }
        outward = !outward;
    }

    // The frame's update; at the end of a leg the agents turn first (untimed by the caller).
    bool TurnsNow() { return ++frame % kFramesPerLeg == 0; }
    // The step is fixed, so the simulated walk is the same however long a real frame takes.
    void Update() { crowd.Update(1.0f / 30.0f, nullptr); }
};

// Builds a new crowd on each call, so runs begin from the same starts with the frame count at 0.
// The scheduler must outlive the call.
void RunCrowd(benchmark::State& state, JobScheduler* scheduler)
{
    BenchCrowd bench(scheduler);
    for (auto _ : state)
    {
        if (bench.TurnsNow())
        {
            state.PauseTiming();
            bench.Retarget();
            state.ResumeTiming();
        }
        bench.Update();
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
// Real time is used because work done on other threads would not show in the calling thread's CPU
// time.
BENCHMARK(BM_CrowdUpdateOnTheEnginesWorkers_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CrowdUpdateOnOneSlice(benchmark::State& state)
{
    JobScheduler none(0);
    RunCrowd(state, &none);
}
BENCHMARK(BM_CrowdUpdateOnOneSlice)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two crowds, one on the engine's workers and one on one slice, each updated once in every
// iteration in turn, on the wall clock: their ratio holds on a busy machine.
static void BM_CrowdUpdateOnWorkersAndOnOneSliceInTurn_EngineVsEngine(benchmark::State& state)
{
    if (!HasJobScheduler())
        CreateJobScheduler();
    // Declared before the crowds so that it is destroyed after the one that uses it.
    JobScheduler none(0);
    BenchCrowd workers(&GetJobScheduler()), oneSlice(&none);
    InTurnTimes times(&SteadyMilliseconds);
    for (auto _ : state)
    {
        // Both crowds count the same frames, so they turn together.
        const bool turns = workers.TurnsNow();
        // The call must stay on the left of the &&. With the operands swapped, a false turns would
        // skip it, and this crowd's frame count would fall behind.
        if (oneSlice.TurnsNow() && turns)
        {
            state.PauseTiming();
            workers.Retarget();
            oneSlice.Retarget();
            state.ResumeTiming();
        }
        times.Run([&] { workers.Update(); }, [&] { oneSlice.Update(); });
    }
    times.Report(state);
    state.counters["slices"] = workers.crowd.GetLastSliceCount();
}
BENCHMARK(BM_CrowdUpdateOnWorkersAndOnOneSliceInTurn_EngineVsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw side: the same 500 agents, starts, goals and turns as plain steering over arrays, on one
// thread: each agent's velocity turns toward its goal within the acceleration, is pushed off the
// neighbours in its own and the eight cells around (a grid of 2 m cells, rebuilt each frame),
// then moves the agent, kept on the strip. No paths, corridors or sampled avoidance.
struct PlainCrowd
{
    static constexpr float kRadius = 0.5f, kMaxSpeed = 3.5f, kMaxAcceleration = 8.0f, kGridCell = 2.0f;
    // 200 m by 40 m in 2 m cells gives 100 columns and 20 rows.
    static constexpr int kGridColumns = int(kColumns * kCell / kGridCell), kGridRows = int(kRows * kCell / kGridCell);
    std::vector<float> x, z, vx, vz, goalX;
    // The agents of cell c are cellAgents[cellStart[c]] up to, but not including,
    // cellAgents[cellStart[c + 1]]. The one extra entry in cellStart closes the last cell.
    std::vector<int> cellStart, cellAgents;
    int frame = 0;
    bool outward = true;

    PlainCrowd() : x(kAgents), z(kAgents), vx(kAgents), vz(kAgents), goalX(kAgents), cellStart(kGridColumns * kGridRows + 1), cellAgents(kAgents)
    {
        for (int i = 0; i < kAgents; ++i)
        {
            x[size_t(i)] = 1.0f + 1.5f * float(i % 25) + (i % 2 ? 160.0f : 0.0f);
            z[size_t(i)] = 1.0f + 2.0f * float(i / 25 % 20);
        }
        Retarget();
    }

    void Retarget()
    {
        for (size_t i = 0; i < goalX.size(); ++i)
            goalX[i] = (i % 2 == 0) == outward ? 195.0f : 5.0f;
        outward = !outward;
    }

    // Clamping puts a position on the far edge into the last cell: x = 200 gives 100, which
    // becomes 99.
    static int CellOf(float v, int cells) { return std::clamp(int(v / kGridCell), 0, cells - 1); }

    void Update(float dt)
    {
        // Counting sort of the agents into their cells.
        std::fill(cellStart.begin(), cellStart.end(), 0);
        // Counts go one place to the right so that the running sum leaves each cell's start.
        // Counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
        for (int i = 0; i < kAgents; ++i)
            ++cellStart[size_t(CellOf(z[size_t(i)], kGridRows) * kGridColumns + CellOf(x[size_t(i)], kGridColumns) + 1)];
        for (size_t c = 1; c < cellStart.size(); ++c)
            cellStart[c] += cellStart[c - 1];
        // Placing agents moves these cursors forward, so they are a copy; the neighbour search
        // still needs cellStart unchanged.
        std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
        for (int i = 0; i < kAgents; ++i)
            cellAgents[size_t(fill[size_t(CellOf(z[size_t(i)], kGridRows) * kGridColumns + CellOf(x[size_t(i)], kGridColumns))]++)] = i;

        // The reach of 2 m must not exceed the grid cell size, or the search of adjacent cells
        // would miss neighbours. At 1/30 s the velocity may change by about 0.27 m/s per frame.
        const float maxChange = kMaxAcceleration * dt, reach = 4.0f * kRadius;
        // This pass writes velocities and leaves positions alone, so the grid stays valid and the
        // order of the agents does not affect the result.
        for (int i = 0; i < kAgents; ++i)
        {
            const size_t a = size_t(i);
            float dx = goalX[a] - x[a], dz = 0.0f;
            const float distance = std::fabs(dx);
            // Arrival slows the agent over the last two metres.
            const float speed = kMaxSpeed * std::min(1.0f, distance / 2.0f);
            // The test avoids dividing by zero at the goal. One metre away, the wanted speed is
            // half the maximum, 1.75 m/s.
            float wantX = distance > 0.0f ? dx / distance * speed : 0.0f, wantZ = dz;
            const int cx = CellOf(x[a], kGridColumns), cz = CellOf(z[a], kGridRows);
            for (int gz = std::max(cz - 1, 0); gz <= std::min(cz + 1, kGridRows - 1); ++gz)
                for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, kGridColumns - 1); ++gx)
                {
                    const int c = gz * kGridColumns + gx;
                    for (int k = cellStart[size_t(c)]; k < cellStart[size_t(c) + 1]; ++k)
                    {
                        const size_t b = size_t(cellAgents[size_t(k)]);
                        if (b == a)
                            continue;
                        const float ox = x[a] - x[b], oz = z[a] - z[b], d2 = ox * ox + oz * oz;
                        // Nearly coincident agents are skipped too, since they give no usable
                        // direction and d would be a divisor close to zero.
                        if (d2 >= reach * reach || d2 < 1e-6f)
                            continue;
                        // The push fades linearly to zero at the reach: at 0.5 m it is 1.5 / 2 ×
                        // 3.5 = 2.625 m/s.
                        const float d = std::sqrt(d2), push = (reach - d) / reach * kMaxSpeed;
                        wantX += ox / d * push;
                        wantZ += oz / d * push;
                    }
                }
            const float wantSpeed = std::sqrt(wantX * wantX + wantZ * wantZ);
            if (wantSpeed > kMaxSpeed)
            {
                wantX *= kMaxSpeed / wantSpeed;
                wantZ *= kMaxSpeed / wantSpeed;
            }
            float changeX = wantX - vx[a], changeZ = wantZ - vz[a];
            const float change = std::sqrt(changeX * changeX + changeZ * changeZ);
            // Shortens the change as a vector, keeping its direction. From rest, full speed along
            // a straight line takes 14 frames.
            if (change > maxChange)
            {
                changeX *= maxChange / change;
                changeZ *= maxChange / change;
            }
            vx[a] += changeX;
            vz[a] += changeZ;
        }
        const float right = kColumns * kCell - kRadius, far = kRows * kCell - kRadius;
        for (size_t a = 0; a < x.size(); ++a)
        {
            // Centres stay one radius inside the strip, x 0.5 to 199.5 and z 0.5 to 39.5. The
            // velocity is left as it was at the edge.
            x[a] = std::clamp(x[a] + vx[a] * dt, kRadius, right);
            z[a] = std::clamp(z[a] + vz[a] * dt, kRadius, far);
        }
    }
};

static void BM_RawCrowdPlainSteering(benchmark::State& state)
{
    PlainCrowd crowd;
    for (auto _ : state)
    {
        // Turns on the same frames as BenchCrowd, but inside the timed loop, as it only rewrites
        // 500 goals.
        if (++crowd.frame % kFramesPerLeg == 0)
            crowd.Retarget();
        crowd.Update(1.0f / 30.0f);
        benchmark::DoNotOptimize(crowd.x.data());
    }
    state.counters["agents"] = kAgents;
}
BENCHMARK(BM_RawCrowdPlainSteering)->Unit(benchmark::kMillisecond)->UseRealTime();
