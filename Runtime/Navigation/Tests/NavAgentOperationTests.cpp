/*
 * Puts single agents on strips of cells along x and checks warping, stopping, path handling, path
 * sampling and layer costs, comparing the agent's answers with the crowd's own records. A mesh is
 * loaded before each agent is made, because an agent without one gets no crowd slot. Step advances
 * the frames in which requested paths are found, and a Warp far off the strip produces an agent
 * without a slot.
 */
#include "NavSceneTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Navigation/Tiles/NavCrowd.h"

namespace
{
// Four cells along x (z 0 to 10); cell 2 (x 20 to 30) is of layer 3.
std::vector<uint8_t> StripWithLayerThree()
{
    NavMeshWriter writer(TestParams());
    for (int x = 0; x < 4; ++x)
    {
        NavWriterTile tile = CellTile(x, 0);
        // The replacement covers the same ground as the cell it stands for, x 20 to 30, so the
        // strip stays connected and only the layer differs.
        if (x == 2)
            tile.polygons[0] = Rect(20, 0, 30, 10, 0.0f, 3);
        writer.AddTile(tile);
    }
    return writer.Write();
}
} // namespace

TEST_F(NavSceneTest, WarpFarAwayLeavesTheAgentRegisteredWithoutASlot)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Walker", {5, 0, 5});
    ASSERT_GE(agent.GetCrowdSlot(), 0);
    LogCapture log;
    EXPECT_FALSE(agent.Warp({5, 0, 200}));
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    EXPECT_EQ(agent.GetCrowdSlot(), -1);
    // Losing the slot is not leaving the manager: the agent stays registered, and the next Warp
    // onto the strip gives it a slot again.
    EXPECT_GE(agent.GetRegistryIndex(), 0);
    EXPECT_TRUE(agent.Warp({15, 0, 5}));
    EXPECT_NEAR(CrowdAgent(agent).npos[0], 15.0f, 1e-4f);
}

TEST_F(NavSceneTest, StopWithUpdatesThenResume)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Walker", {5, 0, 5});
    ASSERT_TRUE(agent.SetDestination({35, 0, 5}));
    Step(3);
    agent.Stop(true);
    EXPECT_FALSE(agent.GetUpdatePosition());
    EXPECT_TRUE(agent.GetStateFlags() & NavMeshAgent::kStoppedWithoutUpdates);
    agent.Resume();
    // Update position is back at once; the no-rotation bit falls at the next post-update.
    EXPECT_TRUE(agent.GetUpdatePosition());
    EXPECT_FALSE(agent.GetStateFlags() & NavMeshAgent::kStoppedByScript);
    EXPECT_TRUE(agent.GetStateFlags() & NavMeshAgent::kStoppedWithoutUpdates);
    Step();
    EXPECT_FALSE(agent.GetStateFlags() & NavMeshAgent::kStoppedWithoutUpdates);
}

TEST_F(NavSceneTest, SetPathByStatusAndCopyWithoutASlot)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Walker", {5, 0, 5});
    NavMeshPathData path;
    // From x 5 in cell 0 to x 35 in cell 3 the path crosses cells 0, 1, 2 and 3, hence four
    // polygons.
    ASSERT_EQ(agent.CalculatePolygonPath({35, 0, 5}, &path), 4);
    ASSERT_EQ(path.status, uint32_t(NavMeshPathData::kPathComplete));

    struct Case
    {
        uint32_t status;
        bool accepted;
        bool partial;
    } cases[] = {{NavMeshPathData::kPathComplete, true, false}, {NavMeshPathData::kPathPartial, true, true}, {NavMeshPathData::kPathInvalid, false, false}};
    for (const Case& c : cases)
    {
        NavMeshPathData given = path;
        // Only the status differs between the cases, so the polygons cannot be what decides
        // acceptance.
        given.status = c.status;
        EXPECT_EQ(agent.SetPath(given), c.accepted) << c.status;
        // The refused case runs after two accepted ones, so a false HasPath there shows that a
        // refused path also drops the earlier one.
        EXPECT_EQ(agent.HasPath(), c.accepted) << c.status;
        const NavPathCorridor& corridor = CrowdAgent(agent).corridor;
        if (c.accepted)
        {
            EXPECT_EQ(corridor.IsPartial(), c.partial) << c.status;
            EXPECT_EQ(corridor.GetPathCount(), 4);
        }
    }
    NavMeshPathData copied;
    // The loop ended with a refused path, so a complete one is set again before it is copied.
    agent.SetPath(path);
    agent.CopyPathTo(copied);
    EXPECT_EQ(copied.polygonCount, 4u);
    EXPECT_EQ(copied.status, uint32_t(NavMeshPathData::kPathComplete));
    EXPECT_NEAR(copied.targetPosition.x, 35.0f, 1e-4f);

    // Without a slot: count 0, status 2, the record's polygons and positions as they were.
    LogCapture log;
    agent.Warp({5, 0, 200});
    agent.CopyPathTo(copied);
    EXPECT_EQ(copied.polygonCount, 0u);
    EXPECT_EQ(copied.status, uint32_t(NavMeshPathData::kPathInvalid));
    EXPECT_EQ(copied.polygons[3], path.polygons[3]);
    EXPECT_NEAR(copied.targetPosition.x, 35.0f, 1e-4f);
    // Copying without a slot stays silent, unlike SetDestination, which logs that it needs an
    // agent placed on the mesh.
    EXPECT_EQ(log.CountContaining("can only be called"), 0u);
}

TEST_F(NavSceneTest, SamplePathPositionAlongThePath)
{
    LoadScene(&MakeMesh(StripWithLayerThree()));
    NavMeshAgent& agent = MakeAgent("Walker", {5, 0, 5});
    ASSERT_TRUE(agent.SetDestination({35, 0, 5}));
    Step(2);
    ASSERT_GT(CrowdAgent(agent).cornerCount, 0);
    const float* npos = CrowdAgent(agent).npos;
    // Clears bit 3 alone, so layer 3 is closed and the other 31 layers stay open.
    const uint32_t allButThree = ~(1u << 3);

    NavMeshHit hit;
    // Distance 0: false at the simulated position.
    EXPECT_FALSE(agent.SamplePathPosition(-1, 0.0f, &hit));
    EXPECT_FLOAT_EQ(hit.position.x, npos[0]);
    EXPECT_EQ(hit.distance, 0.0f);
    // Bit 0 is set, the layer of the cell under the agent.
    EXPECT_EQ(hit.mask, 1u);
    // A mask without the agent's own layer: blocked where it stands.
    EXPECT_TRUE(agent.SamplePathPosition(int(~1u), 10.0f, &hit));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.hit, 1u);
    // Open within the distance: false, the distance the whole maxDistance.
    EXPECT_FALSE(agent.SamplePathPosition(int(allButThree), 10.0f, &hit));
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);
    // Layer 3 begins at x 20, on the last (cut) segment: blocked there, true with the distance
    // walked from the corridor position.
    const float start = CrowdAgent(agent).corridor.GetPos()[0];
    // A walk of 25 would reach about x 30, so it meets the edge at x 20. The start is read from
    // the corridor because the agent has moved during the two steps; from x 5.1 the distance would
    // be 14.9.
    EXPECT_TRUE(agent.SamplePathPosition(int(allButThree), 25.0f, &hit));
    EXPECT_EQ(hit.hit, 1u);
    EXPECT_NEAR(hit.position.x, 20.0f, 0.01f);
    EXPECT_NEAR(hit.distance, 20.0f - start, 0.01f);
}

TEST_F(NavSceneTest, PerAgentLayerCostsAndTheirBounds)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Walker", {5, 0, 5});
    agent.SetLayerCost(4, 3.0f);
    EXPECT_EQ(agent.GetLayerCost(4), 3.0f);
    // The agent's cost is its own: the shared layer table still holds 1 for layer 4.
    EXPECT_EQ(m_Layers->GetLayerCost(4), 1.0f);
    LogCapture log;
    // Valid layers run from 0 to 31, so 32 is the first index past the end, and -1 turns into the
    // largest unsigned value. Each call logs once, and the getter answers 0.
    agent.SetLayerCost(32, 2.0f);
    EXPECT_EQ(agent.GetLayerCost(unsigned(-1)), 0.0f);
    EXPECT_EQ(log.CountContaining("Index out of bounds"), 2u);
}
