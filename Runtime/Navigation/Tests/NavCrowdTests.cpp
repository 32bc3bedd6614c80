/*
 * Runs a crowd on small generated navigation meshes and checks how its agents move, share an
 * off-mesh connection, take slots and accept or refuse ready-made paths. CrowdMesh loads the mesh
 * and binds a crowd to it; a test then adds agents, sends them with MoveTo or SetPath, steps
 * Update by a fixed time and reads the result back through GetAgent. An agent must be added before
 * it is sent, because the target search uses the filter of its slot. Two tests look at how an
 * update is split into slices and whether worker threads change the outcome.
 */
#include "NavTestTiles.h"

#include "Foundation/Threads/JobScheduler.h"
#include "Navigation/Tiles/NavCrowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Ground cells of 10 x 10 from the origin, `columns` along x and `rows` along z, or the gap tile
// with its off-mesh connection.
struct CrowdMesh
{
    // Declared before the crowd, which is given its address: members are destroyed in reverse
    // order, so the mesh outlives the crowd.
    dtNavMesh mesh;
    std::unique_ptr<NavCrowd> crowd;

    explicit CrowdMesh(int columns, int rows = 1, bool gap = false)
    {
        NavMeshWriter writer(TestParams(64));
        if (gap)
            writer.AddTile(GapTileWithConnection());
        else
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    writer.AddTile(CellTile(x, y));
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is recorded and the setup still goes on.
        const std::vector<uint8_t> set = writer.Write();
        EXPECT_EQ(dtNavMesh::LoadTileSet(mesh, set.data(), set.size()), NavSuccess);
        crowd = MakeCrowd();
    }

    std::unique_ptr<NavCrowd> MakeCrowd()
    {
        std::unique_ptr<NavCrowd> c(new NavCrowd());
        // Room for 4 agents to begin with. AddingOffTheMeshFailsWithoutGrowing relies on this
        // number when its fifth agent raises the capacity to 8.
        EXPECT_EQ(c->Init(4, 100), 1);
        EXPECT_EQ(c->SetNavMesh(&mesh, 5.0f), 1);
        return c;
    }

    static NavCrowdAgentParams Params(uint8_t flags = kNavCrowdObstacleAvoidance | kNavCrowdAutoBraking |
                                                      kNavCrowdAutoTraverseOffMeshLink)
    {
        NavCrowdAgentParams p;
        p.updateFlags = flags;
        p.obstacleAvoidanceType = 4;
        return p;
    }

    // The slot starts at -1, so an add that writes no slot hands back an index that cannot be
    // mistaken for a real agent.
    int Add(NavCrowd& c, float x, float z, const NavCrowdAgentParams& p = Params())
    {
        const float pos[3] = {x, 0.0f, z};
        int slot = -1;
        EXPECT_EQ(c.AddAgent(&slot, pos, p), 1);
        return slot;
    }

    // Snaps the goal to the nearest polygon within 2 units on each axis, as seen by the agent's
    // own filter, and requests the snapped point rather than the raw one. A goal with no polygon
    // near it fails the test, but the assertion leaves only this function and the caller carries
    // on.
    static void MoveTo(NavCrowd& c, int slot, float x, float z)
    {
        const float goal[3] = {x, 0.0f, z};
        const float extents[3] = {2, 2, 2};
        NavPolyRef ref = 0;
        float nearest[3];
        c.GetQuery()->findNearestPoly(goal, extents, c.GetFilter(slot), &ref, nearest);
        ASSERT_NE(ref, 0u);
        EXPECT_EQ(c.RequestMoveTarget(slot, ref, nearest), 1);
    }
};

// Height is left out, so only motion over the ground counts.
float Speed2D(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}
} // namespace

TEST(NavCrowd, AnAgentArrivesWithAndWithoutBraking)
{
    struct Case
    {
        const char* name;
        uint8_t flags;
        bool brakes;
    };
    const Case cases[] = {
        {"braking", kNavCrowdObstacleAvoidance | kNavCrowdAutoBraking, true},
        {"no braking", kNavCrowdObstacleAvoidance, false},
    };
    for (const Case& c : cases)
    {
        // A new mesh and crowd for each case, so no agent or velocity carries over.
        CrowdMesh m(4);
        const int slot = m.Add(*m.crowd, 2.0f, 5.0f, CrowdMesh::Params(c.flags));
        CrowdMesh::MoveTo(*m.crowd, slot, 35.0f, 5.0f);
        EXPECT_EQ(m.crowd->GetAgent(slot)->state, kNavCrowdAgentMoving) << c.name;
        // Right after the request the distance is not known yet.
        EXPECT_EQ(m.crowd->GetAgent(slot)->remainingDistance, -1.0f) << c.name;
        // Negative means not recorded yet; a real speed is zero or more.
        float speedHalfAUnitOut = -1.0f;
        float closest = 1e9f;
        // 600 frames of 1/30 s are 20 seconds. The 33 units from x = 2 to x = 35 take about 9.4
        // seconds at 3.5 units per second, which leaves ample time to settle.
        for (int frame = 0; frame < 600; ++frame)
        {
            m.crowd->Update(1.0f / 30.0f, nullptr);
            const NavCrowdAgent& a = *m.crowd->GetAgent(slot);
            // Distance along x is enough, since start and goal share z = 5.
            const float d = std::fabs(35.0f - a.npos[0]);
            closest = std::min(closest, d);
            // Taken once, on the first frame within half a unit; later frames, when a braking
            // agent is slower still, do not overwrite it.
            if (speedHalfAUnitOut < 0.0f && d < 0.5f)
                speedHalfAUnitOut = Speed2D(a.vel);
        }
        const NavCrowdAgent& a = *m.crowd->GetAgent(slot);
        // Uses the closest approach of the whole run, because nothing is asserted about where an
        // agent without braking ends up.
        EXPECT_LT(closest, 0.05f) << c.name;
        // The two speed limits leave a gap between the cases: braking must be below 2.625, no
        // braking above 3.15.
        if (c.brakes)
        {
            // Braking ends exactly on the corridor's target, at rest.
            EXPECT_EQ(a.npos[0], 35.0f) << c.name;
            EXPECT_EQ(a.npos[2], 5.0f) << c.name;
            EXPECT_EQ(Speed2D(a.vel), 0.0f) << c.name;
            // A constant deceleration from full speed 1 unit out: 3.5 × sqrt(0.5) = 2.47 half a unit out.
            EXPECT_LT(speedHalfAUnitOut, 0.75f * 3.5f) << c.name;
        }
        else
            EXPECT_GT(speedHalfAUnitOut, 0.9f * 3.5f) << c.name;
    }
}

TEST(NavCrowd, SlicesFollowTheAgentAndWorkerCounts)
{
    JobScheduler scheduler(3);
    struct Case
    {
        int agents;
        JobScheduler* scheduler;
        std::vector<int> slices;
    };
    // Below 50 agents, or without a scheduler, one slice is expected. 230 agents in 4 slices show
    // the rounding: 230 / 4 = 57, then 173 / 3 = 57, 116 / 2 = 58 and the last 58, so the larger
    // slices come last.
    const Case cases[] = {
        {49, &scheduler, {49}},
        {50, nullptr, {50}},
        {200, &scheduler, {50, 50, 50, 50}},
        {230, &scheduler, {57, 57, 58, 58}},
    };
    for (const Case& c : cases)
    {
        CrowdMesh m(8, 2);
        m.crowd->SetJobScheduler(c.scheduler);
        // Forty agents to a row, 2 units apart: x runs from 1 to 79 and z from 1 to 11 at most,
        // all on the 80 x 20 ground.
        for (int i = 0; i < c.agents; ++i)
            m.Add(*m.crowd, 1.0f + 2.0f * float(i % 40), 1.0f + 2.0f * float(i / 40));
        // No agent has a target here; being added is enough to be counted in a slice.
        m.crowd->Update(0.1f, nullptr);
        std::vector<int> sizes;
        for (int k = 0; k < m.crowd->GetLastSliceCount(); ++k)
            sizes.push_back(m.crowd->GetLastSliceSize(k));
        EXPECT_EQ(sizes, c.slices) << c.agents;
    }
}

TEST(NavCrowd, WorkerThreadsGiveTheSameMovesAsTheCaller)
{
    JobScheduler scheduler(3);
    std::vector<float> runs[2];
    for (int run = 0; run < 2; ++run)
    {
        CrowdMesh m(8, 2);
        m.crowd->SetJobScheduler(run == 0 ? nullptr : &scheduler);
        // Ten rows of 20. Even agents start at x = 1 to 37 and head for 77, odd ones start at 43
        // to 79 and head for 3, so the groups meet head on and avoidance has work to do in both
        // runs.
        for (int i = 0; i < 200; ++i)
        {
            // Two crowds crossing each other on the same rows.
            const int slot = m.Add(*m.crowd, 1.0f + 2.0f * float(i % 20) + (i % 2 ? 40.0f : 0.0f), 1.0f + 2.0f * float(i / 20));
            CrowdMesh::MoveTo(*m.crowd, slot, i % 2 ? 3.0f : 77.0f, 1.0f + 2.0f * float(i / 20));
        }
        for (int frame = 0; frame < 40; ++frame)
            m.crowd->Update(1.0f / 30.0f, nullptr);
        // Shows that the second run really was split; otherwise the comparison below would say
        // nothing about threads.
        EXPECT_EQ(m.crowd->GetLastSliceCount(), run == 0 ? 1 : 4);
        // Reads slots 0 to 199 directly, which relies on a new crowd handing out slots in order.
        for (int i = 0; i < 200; ++i)
        {
            const NavCrowdAgent& a = *m.crowd->GetAgent(i);
            runs[run].insert(runs[run].end(), {a.npos[0], a.npos[1], a.npos[2], a.vel[0], a.vel[2]});
        }
    }
    // Must stop the test on a mismatch, as the byte comparison would read past the shorter run.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Compares bits, not values within a tolerance: even 0.0 against -0.0 would count as a
    // difference.
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
}

TEST(NavCrowd, ASecondAgentWaitsForTheOffMeshConnection)
{
    CrowdMesh m(1, 1, true);
    const int first = m.Add(*m.crowd, 1.0f, 4.0f);
    const int second = m.Add(*m.crowd, 0.5f, 8.0f);
    CrowdMesh::MoveTo(*m.crowd, first, 9.0f, 5.0f);
    CrowdMesh::MoveTo(*m.crowd, second, 9.0f, 5.0f);
    bool sawWaiting = false;
    for (int frame = 0; frame < 300; ++frame)
    {
        m.crowd->Update(1.0f / 30.0f, nullptr);
        const NavCrowdAgent& a = *m.crowd->GetAgent(first);
        const NavCrowdAgent& b = *m.crowd->GetAgent(second);
        // The rule under test, checked on every frame: the two agents are never on the connection
        // together.
        EXPECT_FALSE(a.state == kNavCrowdAgentOffMesh && b.state == kNavCrowdAgentOffMesh) << frame;
        if (a.state == kNavCrowdAgentOffMesh && b.state == kNavCrowdAgentWaitingForLink)
        {
            sawWaiting = true;
            // It waits at the trigger distance, standing.
            EXPECT_LT(std::sqrt(NavDistSqr2D(b.npos, m.crowd->GetLinkTraversal(first)->startPos)), 2.25f * 0.5f + 0.2f);
        }
    }
    // Without this the exclusion check would also hold if the second agent never came near the
    // connection.
    EXPECT_TRUE(sawWaiting);
    // The far ground starts at x = 7, so both agents have crossed within the 300 frames, and
    // waiting did not leave the second one stuck.
    EXPECT_GT(m.crowd->GetAgent(first)->npos[0], 7.0f);
    EXPECT_GT(m.crowd->GetAgent(second)->npos[0], 7.0f);
}

TEST(NavCrowd, AddingOffTheMeshFailsWithoutGrowing)
{
    CrowdMesh m(1);
    // Starts at a value other than -1 to show that the failed add overwrites it.
    int slot = 5;
    const float far[3] = {100.0f, 0.0f, 100.0f};
    EXPECT_EQ(m.crowd->AddAgent(&slot, far, CrowdMesh::Params()), 0);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(m.crowd->GetAgentCapacity(), 4);
    // Slots from 0 show that the failed add used none up. The fifth agent finds the 4 places full
    // and the capacity doubles.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.Add(*m.crowd, 1.0f + i, 5.0f), i);
    EXPECT_EQ(m.crowd->GetAgentCapacity(), 8);
    // A freed slot is the next one taken.
    int removed = 2;
    // Takes the slot by pointer and sets it to -1, so the caller keeps no index to a removed
    // agent.
    m.crowd->RemoveAgent(&removed);
    EXPECT_EQ(removed, -1);
    // Slots 5 to 7 are free as well, yet the one just released is expected.
    EXPECT_EQ(m.Add(*m.crowd, 3.0f, 3.0f), 2);
}

TEST(NavCrowd, AnUpdateWithoutActiveAgentsDoesNothing)
{
    CrowdMesh m(1);
    int slot = m.Add(*m.crowd, 2.0f, 2.0f);
    // Leaves a crowd that has capacity but no active agent, a different state from one that never
    // had any.
    m.crowd->RemoveAgent(&slot);
    m.crowd->Update(0.1f, nullptr);
    EXPECT_EQ(m.crowd->GetLastSliceCount(), 0);
    EXPECT_EQ(m.crowd->GetActiveAgentCount(), 0);
}

TEST(NavCrowd, AReadyPathIsFollowedOnlyWhenItReachesTheAgent)
{
    CrowdMesh m(4);
    const int slot = m.Add(*m.crowd, 2.0f, 5.0f);
    dtNavMeshQuery& q = *m.crowd->GetQuery();
    const float extents[3] = {1, 1, 1};
    // Runs a sliced search from start to finish in one go and trims the path to the count found.
    // The buffer is sized first because the result is written through a raw pointer. Statuses are
    // not looked at; a failed search shows up in the path size its callers assert.
    auto search = [&](float x0, float x1, std::vector<NavPolyRef>& path, float* start, float* end) {
        const float a[3] = {x0, 0, 5}, b[3] = {x1, 0, 5};
        NavPolyRef ra = 0, rb = 0;
        q.findNearestPoly(a, extents, m.crowd->GetFilter(slot), &ra, start);
        q.findNearestPoly(b, extents, m.crowd->GetFilter(slot), &rb, end);
        q.InitSlicedFindPath(ra, rb, start, end, m.crowd->GetFilter(slot));
        q.UpdateSlicedFindPath(1000, nullptr);
        path.resize(256);
        int n = 0;
        q.FinalizeSlicedFindPath(path.data(), &n, 256);
        path.resize(size_t(n));
    };
    std::vector<NavPolyRef> path;
    float start[3], end[3];
    // Cells 0 to 3: the agent's cell is in it.
    search(2.0f, 35.0f, path, start, end);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(m.crowd->SetPath(slot, start, end, path.data(), int(path.size()), false), 1);
    EXPECT_EQ(m.crowd->GetAgent(slot)->state, kNavCrowdAgentMoving);
    EXPECT_EQ(m.crowd->GetAgent(slot)->corridor.GetPathCount(), 4);
    EXPECT_GT(m.crowd->GetAgent(slot)->cornerCount, 0);
    // Cells 2 and 3 only: the start walks over the surface to the agent and the path grows.
    search(25.0f, 35.0f, path, start, end);
    ASSERT_EQ(path.size(), 2u);
    // No update has run, so the agent still stands at x = 2 in cell 0. Cells 1 and 0 are put
    // before the two given, which makes 4.
    EXPECT_EQ(m.crowd->SetPath(slot, start, end, path.data(), int(path.size()), false), 1);
    EXPECT_EQ(m.crowd->GetAgent(slot)->corridor.GetPathCount(), 4);
    // An empty path, and one the agent's filter refuses.
    EXPECT_EQ(m.crowd->SetPath(slot, start, end, path.data(), 0, false), 0);
    search(2.0f, 35.0f, path, start, end);
    // The mask is cleared only after the search, which uses this agent's filter; an empty path
    // would be refused for the other reason.
    NavCrowdAgentParams fussy = CrowdMesh::Params();
    fussy.walkableMask = 0;
    m.crowd->UpdateAgentParameters(slot, fussy);
    EXPECT_EQ(m.crowd->SetPath(slot, start, end, path.data(), int(path.size()), false), 0);
}

TEST(NavCrowd, AReadyPathAcrossAGapTheAgentCannotWalkIsRefused)
{
    CrowdMesh m(1, 1, true);
    const int slot = m.Add(*m.crowd, 1.0f, 5.0f);
    // Only the far ground (x 7 to 10), joined to the agent's by the connection alone.
    const float start[3] = {8, 0, 5}, end[3] = {9, 0, 5}, extents[3] = {1, 1, 1};
    NavPolyRef far = 0;
    float nearest[3];
    m.crowd->GetQuery()->findNearestPoly(start, extents, m.crowd->GetFilter(slot), &far, nearest);
    ASSERT_NE(far, 0u);
    // Noted before the call, to compare with the corridor after the refusal.
    const NavPolyRef own = m.crowd->GetAgent(slot)->corridor.GetFirstPoly();
    EXPECT_EQ(m.crowd->SetPath(slot, start, end, &far, 1, false), 0);
    const NavCrowdAgent& a = *m.crowd->GetAgent(slot);
    EXPECT_EQ(a.state, kNavCrowdAgentIdle);
    // Not valid, although it still holds one polygon, the agent's own: the refused polygon has not
    // replaced it.
    EXPECT_FALSE(a.corridor.IsValid());
    EXPECT_EQ(a.corridor.GetPathCount(), 1);
    EXPECT_EQ(a.corridor.GetFirstPoly(), own);
    EXPECT_EQ(a.npos[0], 1.0f);
}

TEST(NavCrowd, AnAgentKeepsClearOfAnAvoidanceObstacle)
{
    struct Case
    {
        const char* name;
        bool obstacle;
    };
    // The run without an obstacle is the control: it shows that the straight line does pass
    // through the point the other run must avoid.
    for (const Case& c : {Case{"obstacle", true}, Case{"none", false}})
    {
        CrowdMesh m(4);
        const int slot = m.Add(*m.crowd, 2.0f, 5.0f);
        const float at[3] = {15.0f, 0.0f, 5.0f};
        if (c.obstacle)
        {
            int obstacle = -1;
            ASSERT_EQ(m.crowd->AddObstacle(&obstacle), 1);
            m.crowd->SetObstaclePosition(obstacle, at);
            m.crowd->SetObstacleShape(obstacle, 1.0f, 2.0f);
        }
        CrowdMesh::MoveTo(*m.crowd, slot, 35.0f, 5.0f);
        float closest = 1e9f;
        // 400 frames are about 13.3 seconds, some 4 more than the straight walk needs, which
        // leaves time for the detour.
        for (int frame = 0; frame < 400; ++frame)
        {
            m.crowd->Update(1.0f / 30.0f, nullptr);
            closest = std::min(closest, std::sqrt(NavDistSqr2D(m.crowd->GetAgent(slot)->npos, at)));
        }
        // The radii sum to 1.5; the straight line runs through the obstacle's centre.
        if (c.obstacle)
            EXPECT_GT(closest, 1.4f) << c.name;
        else
            EXPECT_LT(closest, 0.1f) << c.name;
        // Keeping clear must not mean stopping: in both cases the agent ends within a unit of its
        // goal or beyond.
        EXPECT_GT(m.crowd->GetAgent(slot)->npos[0], 34.0f) << c.name;
    }
}
