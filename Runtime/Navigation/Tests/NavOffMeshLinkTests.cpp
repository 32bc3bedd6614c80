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
    int activated = -1;
    mesh.GetLinkInfo(ref, &userId, &type, &activated);
    return activated;
}

// Whether the reference names a live run-time link (freed records keep their data and their
// reference is handed out again).
bool IsLive(dtNavMesh& mesh, NavPolyRef ref)
{
    return mesh.SetLinkCostOverride(ref, -1.0f) == NavSuccess;
}
} // namespace

class NavLinkTest : public NavSceneTest
{
protected:
    // A run-time link over the ground strip from (8, 0, 5) to (12, 0, 5), across two cells, before its first step.
    OffMeshLink& MakeLink(bool autoUpdate = false)
    {
        m_Start = &MakeEnd("Start", {8, 0, 5});
        m_End = &MakeEnd("End", {12, 0, 5});
        const char* components[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject("Link", components);
        const char* link[] = {"OffMeshLink", nullptr};
        AddComponentsByName(gameObject, link);
        OffMeshLink& made = *gameObject.GetComponent<OffMeshLink>();
        made.SetStartTransform(m_Start);
        made.SetEndTransform(m_End);
        made.SetAutoUpdatePositions(autoUpdate);
        return made;
    }
    dtNavMesh& TileMesh() { return *GetNavMeshSettings()->GetTileMesh(); }

    Transform* m_Start = nullptr;
    Transform* m_End = nullptr;
};

TEST_F(NavLinkTest, ARuntimeLinkIsMadeRemovedAndMadeAgain)
{
    LoadGroundStrip();
    OffMeshLink& link = MakeLink();
    link.UpdatePositions();
    const NavPolyRef first = link.GetRuntimeLink();
    ASSERT_NE(first, 0u);
    ASSERT_NE(TileMesh().GetRuntimeLink(first), nullptr);
    EXPECT_EQ(TileMesh().GetRuntimeLink(first)->userId, uint32_t(link.GetInstanceID()));
    EXPECT_GE(link.GetRegistryIndex(), 0);

    // Deactivating removes the link and unregisters; activating registers and makes it at once.
    link.SetActivated(false);
    EXPECT_EQ(link.GetRuntimeLink(), 0u);
    EXPECT_FALSE(IsLive(TileMesh(), first));
    EXPECT_EQ(link.GetRegistryIndex(), -1);
    EXPECT_TRUE(GetNavMeshManager()->GetLinks().empty());
    link.SetActivated(true);
    EXPECT_NE(link.GetRuntimeLink(), 0u);
    EXPECT_EQ(GetNavMeshManager()->GetLinks().size(), 1u);

    // Layer 1 makes no link; another layer re-makes it.
    link.SetNavMeshLayer(1);
    EXPECT_EQ(link.GetRuntimeLink(), 0u);
    link.SetNavMeshLayer(2);
    ASSERT_NE(link.GetRuntimeLink(), 0u);
    EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->area, 2u);
}

TEST_F(NavLinkTest, BidirectionalWaitsForARemake)
{
    LoadGroundStrip();
    OffMeshLink& link = MakeLink();
    Step();
    ASSERT_NE(link.GetRuntimeLink(), 0u);
    EXPECT_EQ(TileMesh().GetRuntimeLink(link.GetRuntimeLink())->bidirectional, 1u);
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
    const float radius = TileMesh().GetRuntimeLink(made)->radius;
    ASSERT_GT(radius, 0.0f);
    m_End->SetPosition({12.0f + 0.9f * radius, 0, 5});
    Step();
    EXPECT_EQ(link.GetRuntimeLink(), made);
    EXPECT_EQ(TileMesh().GetRuntimeLink(made)->endPos[0], 12.0f);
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
    link.SetBakedReference(baked);
    link.OnLoadedOrCreated(kDidLoadFromMainThread);
    uint32_t userId = 0;
    TileMesh().GetLinkUserId(baked, &userId);
    EXPECT_EQ(userId, uint32_t(link.GetInstanceID()));
    EXPECT_EQ(link.GetRegistryIndex(), -1);

    link.SetEnabled(false);
    EXPECT_EQ(Activated(TileMesh(), baked), 1);
    link.SetActivated(false);
    EXPECT_EQ(Activated(TileMesh(), baked), 0);
    link.SetActivated(true);
    EXPECT_EQ(Activated(TileMesh(), baked), 1);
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
    data.valid = 7;
    EXPECT_FALSE(agent.GetCurrentOffMeshLinkData(&data));
    EXPECT_EQ(data.valid, 0);
    ASSERT_TRUE(agent.SetDestination({9, 0, 5}));
    Step(2);
    ASSERT_FALSE(agent.IsPathPending());
    ASSERT_GE(CrowdAgent(agent).corridor.GetPathCount(), 2);
    ASSERT_TRUE(agent.GetNextOffMeshLinkData(&data));
    EXPECT_EQ(data.instanceID, link.GetInstanceID());
    EXPECT_EQ(data.activated, 1);
    EXPECT_NEAR(data.startPos.x, 2.0f, 0.01f);
    EXPECT_NEAR(data.endPos.x, 8.0f, 0.01f);

    // Outside a traversal nothing changes.
    agent.ActivateCurrentOffMeshLink(false);
    EXPECT_TRUE(link.GetActivated());
    for (int frame = 0; frame < 90 && CrowdAgent(agent).state != kNavCrowdAgentOffMesh; ++frame)
        Step();
    ASSERT_EQ(CrowdAgent(agent).state, kNavCrowdAgentOffMesh);
    ASSERT_TRUE(agent.GetCurrentOffMeshLinkData(&data));
    EXPECT_EQ(data.instanceID, link.GetInstanceID());
    EXPECT_NEAR(data.endPos.x, 8.0f, 0.01f);

    // False deactivates the component and remembers it; true re-activates the remembered one.
    agent.ActivateCurrentOffMeshLink(false);
    EXPECT_FALSE(link.GetActivated());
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
    data.linkType = 9;
    EXPECT_FALSE(agent.GetNextOffMeshLinkData(&data));
    EXPECT_EQ(data.linkType, 0);
    EXPECT_EQ(data.valid, 0);
    EXPECT_EQ(data.endPos.x, 0.0f);
}
