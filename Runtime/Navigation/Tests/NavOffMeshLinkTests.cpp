/*
 * Checks the off-mesh link component against the tile mesh, following a link from the component's
 * setters to the mesh record that agents and path searches use. MakeLink builds a component
 * without a baked reference; UpdatePositions or a step then puts a run-time link into the mesh,
 * while a baked component takes over a connection already stored in its tile. Each test loads a
 * scene first, as TileMesh has no mesh to return before that. Link references are read afresh
 * after a change, because a remake may hand out another one.
 */
#include "NavSceneTestSupport.h"

#include "Navigation/Tiles/NavMesh.h"

namespace
{
Transform& MakeEnd(const char* name, const Vector3f& position)
{
    const char* components[] = {"Transform", nullptr};
    Transform& transform = *CreateGameObject(name, components).GetComponent<Transform>();
    transform.SetPosition(position);
    return transform;
}

int Activated(const dtNavMesh& mesh, NavPolyRef ref)
{
    uint32_t userId = 0;
    uint16_t type = 0;
    // Starts at -1, so a call that writes nothing cannot pass for the 0 or 1 the tests expect.
    int activated = -1;
    mesh.GetLinkInfo(ref, &userId, &type, &activated);
    return activated;
}

// Whether the reference names a live run-time link (freed records keep their data and their
// reference is handed out again).
bool IsLive(dtNavMesh& mesh, NavPolyRef ref)
{
    // The probe writes: on a live link it replaces the cost override with -1, which stands for
    // none, so a test that still needs its override must not call this.
    return mesh.SetLinkCostOverride(ref, -1.0f) == NavSuccess;
}
} // namespace

class NavLinkTest : public NavSceneTest
{
protected:
    // A run-time link, by default over the ground strip from (8, 0, 5) to (12, 0, 5), across two
    // cells, before its first step.
    OffMeshLink& MakeLink(bool autoUpdate = false, const Vector3f& start = {8, 0, 5}, const Vector3f& end = {12, 0, 5})
    {
        m_Start = &MakeEnd("Start", start);
        m_End = &MakeEnd("End", end);
        const char* components[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject("Link", components);
        const char* link[] = {"OffMeshLink", nullptr};
        AddComponentsByName(gameObject, link);
        OffMeshLink& made = *gameObject.GetComponent<OffMeshLink>();
        // The tests follow up with UpdatePositions or Step before they expect a link in the mesh.
        made.SetStartTransform(m_Start);
        made.SetEndTransform(m_End);
        made.SetAutoUpdatePositions(autoUpdate);
        return made;
    }
    dtNavMesh& TileMesh() { return *GetNavMeshSettings()->GetTileMesh(); }

    // Null until MakeLink sets them; a second call overwrites both, so they belong to the latest
    // link.
    Transform* m_Start = nullptr;
    Transform* m_End = nullptr;
};

TEST_F(NavLinkTest, ARuntimeLinkIsMadeRemovedAndMadeAgain)
{
    LoadGroundStrip();
    OffMeshLink& link = MakeLink();
    // No step is run here: UpdatePositions makes the link at once.
    link.UpdatePositions();
    const NavPolyRef first = link.GetRuntimeLink();
    ASSERT_NE(first, 0u);
    ASSERT_NE(TileMesh().GetRuntimeLink(first), nullptr);
    // The mesh record carries the component's instance ID, which leads from a reference back to
    // its component.
    EXPECT_EQ(TileMesh().GetRuntimeLink(first)->userId, uint32_t(link.GetInstanceID()));
    EXPECT_GE(link.GetRegistryIndex(), 0);

    // Deactivating removes the link and unregisters; activating registers and makes it at once.
    link.SetActivated(false);
    EXPECT_EQ(link.GetRuntimeLink(), 0u);
    EXPECT_FALSE(IsLive(TileMesh(), first));
    EXPECT_EQ(link.GetRegistryIndex(), -1);
    EXPECT_TRUE(GetNavMeshManager()->GetLinks().empty());
    link.SetActivated(true);
    // Compared with 0 and not with the first reference, because the freed one may come back.
    EXPECT_NE(link.GetRuntimeLink(), 0u);
    EXPECT_EQ(GetNavMeshManager()->GetLinks().size(), 1u);

    // Layer 1 makes no link; another layer re-makes it.
    link.SetNavMeshLayer(1);
    EXPECT_EQ(link.GetRuntimeLink(), 0u);
    link.SetNavMeshLayer(2);
    ASSERT_NE(link.GetRuntimeLink(), 0u);
    // The layer number ends up as the link's area, by which a filter prices it.
    EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->area, 2u);
}

TEST_F(NavLinkTest, BidirectionalWaitsForARemake)
{
    LoadGroundStrip();
    OffMeshLink& link = MakeLink();
    Step();
    ASSERT_NE(link.GetRuntimeLink(), 0u);
    EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->bidirectional, 1u);
    // The setter leaves the mesh alone. With automatic updating off the step does not touch the
    // link either, so its flag stays 1 until UpdatePositions builds it anew.
    link.SetBiDirectional(false);
    Step();
    EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->bidirectional, 1u);
    link.UpdatePositions();
    EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->bidirectional, 0u);
}

TEST_F(NavLinkTest, EndsMovedUnderTheRadiusKeepTheLink)
{
    LoadGroundStrip();
    OffMeshLink& link = MakeLink(true);
    Step();
    const NavPolyRef made = link.GetRuntimeLink();
    ASSERT_NE(made, 0u);
    // Read from the mesh record, so the test holds for whatever radius the link was given.
    const float radius = TileMesh().GetRuntimeLink(made)->radius;
    ASSERT_GT(radius, 0.0f);
    // Under the radius the reference stays the same and the stored end remains exactly 12, not the
    // moved transform's position.
    m_End->SetPosition({12.0f + 0.9f * radius, 0, 5});
    Step();
    EXPECT_EQ(link.GetRuntimeLink(), made);
    EXPECT_EQ(TileMesh().GetRuntimeLink(made)->endPos[0], 12.0f);
    // This is only 0.11 radius beyond the last position, but 1.01 radius from the stored end at
    // 12. The remake shows that the distance is measured from where the link was made, so small
    // moves add up instead of being lost one by one.
    m_End->SetPosition({12.0f + 1.01f * radius, 0, 5});
    Step();
    ASSERT_NE(link.GetRuntimeLink(), 0u);
    EXPECT_NEAR(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->endPos[0], 12.0f + 1.01f * radius, 1e-4f);
}

TEST_F(NavLinkTest, ADisabledBakedLinkStaysActive)
{
    NavMeshWriter writer(TestParams());
    writer.AddTile(GapTileWithConnection());
    LoadScene(&MakeMesh(writer.Write()));
    const NavPolyRef baked = TileMesh().GetOffMeshConnectionRef(0, 0);
    ASSERT_NE(baked, 0u);

    const char* components[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject("Baked", components);
    const char* names[] = {"OffMeshLink", nullptr};
    AddComponentsByName(gameObject, names);
    OffMeshLink& link = *gameObject.GetComponent<OffMeshLink>();
    // The reference has to be in place before OnLoadedOrCreated, after which the baked connection
    // carries the component's instance ID.
    link.SetBakedReference(baked);
    link.OnLoadedOrCreated(kDidLoadFromMainThread);
    uint32_t userId = 0;
    TileMesh().GetLinkUserId(baked, &userId);
    EXPECT_EQ(userId, uint32_t(link.GetInstanceID()));
    // A baked link is not entered in the registry, hence -1 even though it is in use.
    EXPECT_EQ(link.GetRegistryIndex(), -1);

    // Enabled and activated are separate states: disabling leaves the connection open at 1, while
    // SetActivated closes it (0) and opens it again (1).
    link.SetEnabled(false);
    EXPECT_EQ(Activated(TileMesh(), baked), 1);
    link.SetActivated(false);
    EXPECT_EQ(Activated(TileMesh(), baked), 0);
    link.SetActivated(true);
    EXPECT_EQ(Activated(TileMesh(), baked), 1);
    // Reactivating switches the baked connection back on and makes no run-time link beside it.
    EXPECT_EQ(link.GetRuntimeLink(), 0u);
}

TEST_F(NavLinkTest, AnAgentReadsAndSwitchesTheLinkItCrossesThroughItsComponent)
{
    NavMeshWriter writer(TestParams());
    writer.AddTile(GapTileWithConnection());
    LoadScene(&MakeMesh(writer.Write()));
    const NavPolyRef baked = TileMesh().GetOffMeshConnectionRef(0, 0);
    const char* components[] = {"Transform", "OffMeshLink", nullptr};
    OffMeshLink& link = *CreateGameObject("Baked", components).GetComponent<OffMeshLink>();
    link.SetBakedReference(baked);
    link.OnLoadedOrCreated(kDidLoadFromMainThread);

    // Far enough from the connection's start (2, 0, 5) not to be on it at the first step.
    NavMeshAgent& agent = MakeAgent("Jumper", {0.5f, 0, 1});
    OffMeshLinkData data;
    // Filled with 7 to show that a failed read resets the struct as well as returning false.
    data.valid = 7;
    EXPECT_FALSE(agent.GetCurrentOffMeshLinkData(&data));
    EXPECT_EQ(data.valid, 0);
    ASSERT_TRUE(agent.SetDestination({9, 0, 5}));
    Step(2);
    ASSERT_FALSE(agent.IsPathPending());
    // With at least two polygons the connection still lies ahead in the corridor, which the
    // next-link read depends on.
    ASSERT_GE(CrowdAgent(agent).corridor.GetPathCount(), 2);
    ASSERT_TRUE(agent.GetNextOffMeshLinkData(&data));
    EXPECT_EQ(data.instanceID, link.GetInstanceID());
    EXPECT_EQ(data.activated, 1);
    EXPECT_NEAR(data.startPos.x, 2.0f, 0.01f);
    EXPECT_NEAR(data.endPos.x, 8.0f, 0.01f);

    // Outside a traversal nothing changes.
    agent.ActivateCurrentOffMeshLink(false);
    EXPECT_TRUE(link.GetActivated());
    // Capped at 90 frames, so an agent that never gets onto the connection fails the assertion
    // below instead of looping for ever.
    for (int frame = 0; frame < 90 && CrowdAgent(agent).state != kNavCrowdAgentOffMesh; ++frame)
        Step();
    ASSERT_EQ(CrowdAgent(agent).state, kNavCrowdAgentOffMesh);
    ASSERT_TRUE(agent.GetCurrentOffMeshLinkData(&data));
    EXPECT_EQ(data.instanceID, link.GetInstanceID());
    EXPECT_NEAR(data.endPos.x, 8.0f, 0.01f);

    // False deactivates the component and remembers it; true re-activates the remembered one.
    agent.ActivateCurrentOffMeshLink(false);
    EXPECT_FALSE(link.GetActivated());
    // The switch goes through the component and on to the mesh, so both are checked after each
    // call.
    EXPECT_EQ(Activated(TileMesh(), baked), 0);
    agent.ActivateCurrentOffMeshLink(true);
    EXPECT_TRUE(link.GetActivated());
    EXPECT_EQ(Activated(TileMesh(), baked), 1);
}

TEST_F(NavLinkTest, APathWithoutConnectionsHasNoNextLink)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Walker", {5, 0, 5});
    ASSERT_TRUE(agent.SetDestination({35, 0, 5}));
    Step();
    OffMeshLinkData data;
    // Preset to 9 so that the 0 below shows the failed call clearing the struct.
    data.linkType = 9;
    EXPECT_FALSE(agent.GetNextOffMeshLinkData(&data));
    EXPECT_EQ(data.linkType, 0);
    EXPECT_EQ(data.valid, 0);
    EXPECT_EQ(data.endPos.x, 0.0f);
}

TEST_F(NavLinkTest, ACostOverrideSteersPathsAroundTheLink)
{
    // A U of ground in cell (0, 0): two arms (x 0..3 and 7..10) joined at the bottom (z 0..2),
    // with a run-time link across the top from (2, 0, 8) to (8, 0, 8). From (1, 0, 8) to
    // (9, 0, 8) the way over the link costs 1 + 6 f + 1 for the link's cost factor f (its
    // override, else its layer's cost 1), the way round the bottom about 16.6.
    NavWriterTile tile;
    // Between x 3 and 7 there is no ground above z 2, so the link and the bottom strip are the two
    // ways from arm to arm.
    tile.polygons = {Rect(0, 0, 3, 2), Rect(0, 2, 3, 10), Rect(3, 0, 7, 2), Rect(7, 0, 10, 2), Rect(7, 2, 10, 10)};
    NavMeshWriter writer(TestParams());
    writer.AddTile(tile);
    NavMesh& mesh = MakeMesh(writer.Write());
    LoadScene(&mesh);
    OffMeshLink& link = MakeLink(false, {2, 0, 8}, {8, 0, 8});
    link.UpdatePositions();
    ASSERT_NE(link.GetRuntimeLink(), 0u);

    // The link's reference is read at each comparison and not captured once. The path must also be
    // complete: a partial one that stops short of the link would otherwise look like the detour.
    auto crossesLink = [&] {
        NavMeshPathData path;
        dtQueryFilter filter;
        EXPECT_GT(mesh.CalculatePath(&path, {1, 0, 8}, {9, 0, 8}, filter), 0);
        EXPECT_EQ(path.status, uint32_t(NavMeshPathData::kPathComplete));
        for (uint32_t i = 0; i < path.polygonCount; ++i)
            if (path.polygons[i] == link.GetRuntimeLink())
                return true;
        return false;
    };
    // With the lengths above, both ways cost the same at f = (16.6 - 2) / 6, about 2.4; the
    // factors 2 and 4 lie on either side of it. The last case checks that -1 takes an override
    // back after 100.
    struct Case
    {
        float cost;
        bool across;
    };
    // No override: 8; factor 2: 14, still the shorter; 4: 26, round the bottom; 100; none again.
    const Case cases[] = {{-1.0f, true}, {2.0f, true}, {4.0f, false}, {100.0f, false}, {-1.0f, true}};
    for (const Case& c : cases)
    {
        // Takes effect on the existing mesh link: neither UpdatePositions nor Step runs before the
        // record and the path are checked.
        link.SetCostOverride(c.cost);
        EXPECT_EQ(link.GetCostOverride(), c.cost);
        EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->costOverride, c.cost);
        EXPECT_EQ(crossesLink(), c.across) << c.cost;
    }
}
