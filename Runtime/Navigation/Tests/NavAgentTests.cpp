#include "NavSceneTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Foundation/Math/Quaternion.h"
#include "Renderers/LocalBounds.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Scene/DestroyObject.h"
#include "TestSupport/LevelFile.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const float kPi = 3.14159265358979323846f;

// The stored bytes of an object, read back into another of its class as a file read does.
void ReadStored(Object& into, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    into.TransferRead(transfer);
}

// Replaces the 4 bytes following the stored words `after` (in order) by `value`.
void PatchAfter(std::vector<uint8_t>& bytes, const std::vector<uint32_t>& after, uint32_t value)
{
    const size_t run = after.size() * 4;
    for (size_t at = 0; at + run + 4 <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, after.data(), run) == 0)
        {
            std::memcpy(bytes.data() + at + run, &value, 4);
            return;
        }
    ADD_FAILURE() << "stored run not found";
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
} // namespace

// An agent of the defaults stored in a level file whose word after the stored run `after` is
// `value`, loaded and woken as a level is.
NavMeshAgent& NavSceneTest::LoadStoredAgent(const std::vector<uint32_t>& after, uint32_t value)
{
    NavMeshAgent& agent = MakeAgent("Stored", {25, 0, 5});
    GameObject& gameObject = agent.GetGameObject();
    SerializedFileWriter writer;
    int32_t localID = 1;
    AddGameObjectToLevel(writer, gameObject, localID);
    std::vector<uint8_t> file = writer.WriteToMemory();
    DestroyObjectWithChecks(&gameObject, false);
    PatchAfter(file, after, value);
    const std::string path = m_Folder / ("level" + std::to_string(m_Levels++));
    FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    for (Object* object : ReadLevelFile(path))
        if (object->GetClassID() == NavMeshAgent::kClassID)
            return *static_cast<NavMeshAgent*>(object);
    ADD_FAILURE() << "no agent loaded";
    return agent;
}

TEST_F(NavSceneTest, LayerTableDefaultsNamesAndBounds)
{
    // Reset values.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(m_Layers->GetLayerCost(unsigned(i)), i == 2 ? 2.0f : 1.0f) << i;
    struct Lookup
    {
        const char* name;
        int index;
    };
    const Lookup lookups[] = {{"Default", 0}, {"Not Walkable", 1}, {"Jump", 2}, {"", 3}, {"jump", -1}, {"Nowhere", -1}};
    for (const Lookup& l : lookups)
        EXPECT_EQ(m_Layers->GetNavMeshLayerFromName(l.name), l.index) << l.name;

    LogCapture log;
    m_Layers->SetLayerCost(32, 9.0f);
    m_Layers->SetLayerCost(unsigned(-1), 9.0f);
    EXPECT_EQ(m_Layers->GetLayerCost(40), 0.0f);
    EXPECT_EQ(LogCapture::CountContaining("Index out of bounds"), 3u);
    for (int i = 0; i < 32; ++i)
        EXPECT_NE(m_Layers->GetLayerCost(unsigned(i)), 9.0f) << i;

    // A file's own names for the built-in layers are kept when it is read.
    m_Layers->SetLayerName(2, "Leap");
    m_Layers->SetLayerCost(5, 4.5f);
    SerializedFileWriter writer;
    const std::vector<uint8_t> bytes = writer.WriteObjectData(*m_Layers);
    NavMeshLayers* loaded = CreateObjectFromCode<NavMeshLayers>();
    ReadStored(*loaded, bytes);
    EXPECT_EQ(loaded->GetNavMeshLayerFromName("Leap"), 2);
    EXPECT_EQ(loaded->GetNavMeshLayerFromName("Jump"), -1);
    EXPECT_EQ(loaded->GetLayerCost(5), 4.5f);
}

TEST_F(NavSceneTest, LayerCostsReachEveryAgent)
{
    LoadGroundStrip();
    m_Layers->SetLayerCost(4, 3.0f);
    NavMeshAgent& a = MakeAgent("A", {5, 0, 5});
    NavMeshAgent& b = MakeAgent("B", {15, 0, 5});
    // Joining copies the table; a later change reaches agents already in the crowd.
    EXPECT_EQ(Crowd().GetFilter(a.GetCrowdSlot())->areaCosts[4], 3.0f);
    m_Layers->SetLayerCost(7, 6.0f);
    EXPECT_EQ(Crowd().GetFilter(a.GetCrowdSlot())->areaCosts[7], 6.0f);
    EXPECT_EQ(Crowd().GetFilter(b.GetCrowdSlot())->areaCosts[7], 6.0f);
    EXPECT_EQ(Crowd().GetFilter(b.GetCrowdSlot())->areaCosts[2], 2.0f);
}

TEST_F(NavSceneTest, AgentCrowdParametersAndClamps)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {5, 0, 5});
    struct Case
    {
        const char* name;
        int avoidancePriority;
        int crowdPriority;
    };
    const Case priorities[] = {{"80", 80, 19}, {"0", 0, 99}, {"120 is 99", 120, 0}, {"-5 is 0", -5, 99}};
    for (const Case& c : priorities)
    {
        agent.SetAvoidancePriority(c.avoidancePriority);
        EXPECT_EQ(CrowdAgent(agent).params.priority, c.crowdPriority) << c.name;
    }
    // Loaded values take the same clamps before the agent joins the crowd.
    const Case loaded[] = {{"loaded 120", 120, 0}, {"loaded -5", -5, 99}};
    for (const Case& c : loaded)
    {
        NavMeshAgent& other = LoadStoredAgent({Bits(0.5f), Bits(3.5f), Bits(8.0f)}, uint32_t(c.avoidancePriority));
        EXPECT_EQ(other.GetAvoidancePriority(), std::clamp(c.avoidancePriority, 0, 99)) << c.name;
        ASSERT_GE(other.GetCrowdSlot(), 0) << c.name;
        EXPECT_EQ(CrowdAgent(other).params.priority, c.crowdPriority) << c.name;
    }

    // The avoidance type indexes five quality records: set or loaded, it stays within 0 to 4.
    agent.SetObstacleAvoidanceType(9);
    EXPECT_EQ(agent.GetObstacleAvoidanceType(), 4);
    EXPECT_EQ(CrowdAgent(agent).params.obstacleAvoidanceType, 4);
    agent.SetObstacleAvoidanceType(-3);
    EXPECT_EQ(CrowdAgent(agent).params.obstacleAvoidanceType, 0);
    EXPECT_EQ(CrowdAgent(agent).params.updateFlags & kNavCrowdObstacleAvoidance, 0);
    NavMeshAgent& stored = LoadStoredAgent({Bits(2.0f), Bits(0.0f), 0xFFFFFFFFu}, 7);
    EXPECT_EQ(stored.GetObstacleAvoidanceType(), 4);
    ASSERT_GE(stored.GetCrowdSlot(), 0);
    EXPECT_EQ(CrowdAgent(stored).params.obstacleAvoidanceType, 4);

    // Non-finite and out-of-range sizes and speeds.
    const float nan = std::nanf("");
    agent.SetRadius(nan);
    EXPECT_EQ(agent.GetRadius(), 0.00001f);
    agent.SetSpeed(-2.0f);
    EXPECT_EQ(CrowdAgent(agent).params.maxSpeed, 0.0f);
    agent.SetSpeed(INFINITY);
    EXPECT_EQ(CrowdAgent(agent).params.maxSpeed, 1e15f);
    agent.SetAcceleration(nan);
    EXPECT_EQ(CrowdAgent(agent).params.maxAcceleration, 0.0f);
    agent.SetHeight(-1.0f);
    EXPECT_EQ(CrowdAgent(agent).params.height, 0.00001f);
}

TEST_F(NavSceneTest, AScaledAgentTakesTheWiderHorizontalScale)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Scaled", {5, 0, 5}, {2, 1, 3});
    EXPECT_EQ(CrowdAgent(agent).params.radius, 3.0f * 0.5f);
    EXPECT_EQ(CrowdAgent(agent).params.height, 1.0f * 2.0f);
    // A scale change reaches the crowd through the transform's notification.
    TransformOf(agent).SetLocalScale({1, 4, 1});
    EXPECT_EQ(CrowdAgent(agent).params.radius, 0.5f);
    EXPECT_EQ(CrowdAgent(agent).params.height, 8.0f);
}

TEST_F(NavSceneTest, SameTargetPolygonAdjustsUnlessThePathIsStale)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {2, 0, 5});
    ASSERT_TRUE(agent.SetDestination({35, 0, 5}));
    Step(3);
    ASSERT_TRUE(agent.HasPath());
    const NavPathCorridor& corridor = CrowdAgent(agent).corridor;
    const int pathLength = corridor.GetPathCount();
    // Same polygon (cell 3): the target moves along, no new search.
    EXPECT_TRUE(agent.SetDestination({36, 0, 7}));
    EXPECT_TRUE(agent.IsPathPending());
    Step();
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_EQ(corridor.GetPathCount(), pathLength);
    EXPECT_NEAR(corridor.GetTarget()[0], 36.0f, 1e-4f);
    EXPECT_NEAR(agent.GetDestination().z, 7.0f, 1e-4f);
    // A changed walkable mask makes the path stale: the same polygon asks for a new path (an
    // adjustment would leave the stale stamp).
    agent.SetWalkableMask(0x7FFFFFFFu);
    ASSERT_TRUE(agent.IsPathStale());
    EXPECT_TRUE(agent.SetDestination({37, 0, 7}));
    Step(3);
    EXPECT_FALSE(agent.IsPathStale());
    EXPECT_NEAR(corridor.GetTarget()[0], 37.0f, 1e-4f);

    // A point no polygon is near: false, but still the requested destination.
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({200, 0, 200}));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(agent.GetStateFlags() & NavMeshAgent::kHasRequestedDestination);
}

TEST_F(NavSceneTest, AnAgentWithoutASlotReportsItsMisuse)
{
    NavMeshAgent* agent = nullptr;
    {
        LogCapture log;
        agent = &MakeAgent("Nowhere", {5, 0, 5});
        EXPECT_TRUE(LogCapture::Contains("Failed to create agent because there is no valid NavMesh"));
    }
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    EXPECT_EQ(agent->GetRemainingDistance(), INFINITY);
    EXPECT_TRUE(LogCapture::Contains(
        "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    EXPECT_TRUE(LogCapture::Contains(
        "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh."));
    EXPECT_EQ(agent->GetPathStatus(), 2);
    EXPECT_FALSE(agent->HasPath());
    // Loading a mesh puts the registered agent on it.
    LoadGroundStrip();
    EXPECT_GE(agent->GetCrowdSlot(), 0);
    // Far off the mesh: a warning and no slot.
    LogCapture far;
    NavMeshAgent& off = MakeAgent("Far", {100, 50, 100});
    EXPECT_TRUE(LogCapture::Contains("Failed to create agent because it is not close enough to the NavMesh"));
    EXPECT_EQ(off.GetCrowdSlot(), -1);
}

TEST_F(NavSceneTest, StoppingDistanceHoldsTheAgent)
{
    LoadGroundStrip();
    struct Case
    {
        float stoppingDistance;
        bool held;
        NavMeshAgent* agent;
    };
    Case cases[] = {{1.0f, true, nullptr}, {0.0f, false, nullptr}};
    float z = 2.0f;
    for (Case& c : cases)
    {
        c.agent = &MakeAgent("Agent", {2, 0, z});
        c.agent->SetStoppingDistance(c.stoppingDistance);
        c.agent->SetAutoBraking(false);
        ASSERT_TRUE(c.agent->SetDestination({2.5f, 0, z}));
        z += 6.0f;
    }
    Step();
    // Half a unit from the destination with a path: held every frame while within 1; with the
    // default 0 the rule never holds it.
    for (int frame = 0; frame < 5; ++frame)
    {
        for (const Case& c : cases)
        {
            if (!c.agent->HasPath())
                continue;
            EXPECT_EQ(CrowdAgent(*c.agent).stopped != 0, c.held) << c.stoppingDistance << " frame " << frame;
            EXPECT_EQ((c.agent->GetStateFlags() & NavMeshAgent::kWithinStoppingDistance) != 0, c.held);
        }
        Step();
    }
    EXPECT_TRUE(cases[0].agent->HasPath());
    EXPECT_LT(CrowdAgent(*cases[0].agent).npos[0], 2.1f);
}

TEST_F(NavSceneTest, TurningTakesTheShortWayWithinTheAngularSpeed)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {20, 0, 5});
    agent.SetUpdatePosition(false);
    TransformOf(agent).SetRotation(EulerToQuaternion({0.0f, 170.0f * kPi / 180.0f, 0.0f}));
    agent.SetUpdateRotation(true);
    EXPECT_NEAR(agent.GetHeading(), 170.0f * kPi / 180.0f, 1e-4f);
    // The crowd velocity points at -170 degrees (atan2(x, z)).
    const float target = -170.0f * kPi / 180.0f;
    const float v[3] = {2.0f * std::sin(target), 0.0f, 2.0f * std::cos(target)};
    float previous = agent.GetHeading();
    const float maxStep = 120.0f * kPi / 180.0f / 30.0f;
    // The first frame: the rate is |delta| × (speed + 1) = 20° × 3 per second, below 120°.
    bool first = true;
    for (int frame = 0; frame < 200; ++frame)
    {
        Crowd().SetAgentVelocity(agent.GetCrowdSlot(), v);
        Crowd().StopAgent(agent.GetCrowdSlot());
        agent.WriteBackTransform(1.0f / 30.0f);
        const float step = agent.GetHeading() - previous;
        EXPECT_GE(step, 0.0f) << frame;
        EXPECT_LE(step, maxStep + 1e-5f) << frame;
        if (first)
            EXPECT_NEAR(step, 20.0f * kPi / 180.0f * 3.0f / 30.0f, 1e-5f);
        first = false;
        previous = agent.GetHeading();
    }
    // +20 degrees in all: 190 degrees, which is -170.
    EXPECT_NEAR(agent.GetHeading(), 190.0f * kPi / 180.0f, 1e-4f);
    const Quaternionf q = TransformOf(agent).GetRotation();
    EXPECT_NEAR(std::fabs(q.y), std::sin(190.0f * kPi / 360.0f), 1e-4f);
}

TEST_F(NavSceneTest, TheAgentDoesNotHearItsOwnWrite)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {2, 0, 5});
    agent.SetUpdateRotation(false);
    ASSERT_TRUE(agent.SetDestination({30, 0, 5}));
    Step(10);
    // Its own position write would reset the crowd's distance to "not known" and put the feet
    // back; neither happened.
    EXPECT_GE(CrowdAgent(agent).remainingDistance, 0.0f);
    EXPECT_GT(TransformOf(agent).GetPosition().x, 2.0f);
    agent.SetUpdateRotation(true);
    Step();
    EXPECT_NE(agent.GetHeading(), kCrowdInfinity);
    // Someone else's rotation change is heard: the heading is read again.
    TransformOf(agent).SetRotation(Quaternionf::identity());
    EXPECT_EQ(agent.GetHeading(), kCrowdInfinity);
}

TEST_F(NavSceneTest, ManagerRegistryAndFrames)
{
    LoadGroundStrip();
    NavMeshAgent& a = MakeAgent("A", {5, 0, 5});
    NavMeshAgent& b = MakeAgent("B", {15, 0, 5});
    NavMeshAgent& c = MakeAgent("C", {25, 0, 5});
    EXPECT_EQ(c.GetRegistryIndex(), 2);
    // The first leaves: the last takes its place and is told; the others keep theirs.
    a.SetEnabled(false);
    EXPECT_EQ(a.GetRegistryIndex(), -1);
    EXPECT_EQ(a.GetCrowdSlot(), -1);
    EXPECT_EQ(c.GetRegistryIndex(), 0);
    EXPECT_EQ(b.GetRegistryIndex(), 1);
    EXPECT_EQ(GetNavMeshManager()->GetAgents()[0], &c);
    c.SetEnabled(false);
    EXPECT_EQ(b.GetRegistryIndex(), 0);

    // Paused time moves neither the crowd nor the transforms.
    ASSERT_TRUE(b.SetDestination({35, 0, 5}));
    m_Time->SetTimeScale(0.0f);
    Step(10);
    EXPECT_EQ(TransformOf(b).GetPosition().x, 15.0f);
    EXPECT_EQ(CrowdAgent(b).npos[0], 15.0f);
    EXPECT_TRUE(b.IsPathPending());
    m_Time->SetTimeScale(1.0f);
    Step(10);
    EXPECT_GT(TransformOf(b).GetPosition().x, 15.0f);
}

TEST_F(NavSceneTest, AMeshRebuiltOrDestroyedUnderTheCrowdUnloadsFirst)
{
    NavMesh& mesh = LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {5, 0, 5});
    ASSERT_GE(agent.GetCrowdSlot(), 0);
    mesh.Create();
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_EQ(agent.GetCrowdSlot(), -1);
    // The settings load it again and the registered agent gets a new slot.
    GetNavMeshSettings()->OnLoadedOrCreated(kDidLoadFromMainThread);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_GE(agent.GetCrowdSlot(), 0);
    // A level wakes its settings before its assets: the asset's own wake-up rebuilds the mesh
    // and gives it back to the crowd.
    mesh.OnLoadedOrCreated(kDidLoadFromMainThread);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_EQ(GetNavMeshManager()->GetCrowdTileMesh(), mesh.GetTileMesh());
    EXPECT_GE(agent.GetCrowdSlot(), 0);
    DeleteObjectNow(&mesh);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_EQ(agent.GetCrowdSlot(), -1);
    Step();
    // A mesh whose first slot is empty unloads instead.
    NavMeshWriter emptyFirst(TestParams());
    emptyFirst.AddEntry(0, {});
    emptyFirst.AddTile(CellTile(1, 0));
    NavMesh& other = MakeMesh(emptyFirst.Write());
    GetNavMeshManager()->LoadNavMesh(other.GetTileMesh(), nullptr);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
}

TEST_F(NavSceneTest, AnAgentSentFromCodeArrivesAndItsTransformFollows)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {2, 1, 5});
    agent.SetBaseOffset(1.0f);
    ASSERT_TRUE(agent.SetDestination({33, 0, 6}));
    bool arrived = false;
    for (int frame = 0; frame < 400 && !arrived; ++frame)
    {
        Step();
        arrived = !agent.IsPathPending() && !agent.HasPath() && frame > 2;
    }
    EXPECT_TRUE(arrived);
    const Vector3f position = TransformOf(agent).GetPosition();
    // The transform stands its base offset above the feet.
    EXPECT_NEAR(position.x, 33.0f, 1e-3f);
    EXPECT_NEAR(position.y, 1.0f, 1e-3f);
    EXPECT_NEAR(position.z, 6.0f, 1e-3f);
    EXPECT_NEAR(agent.GetRemainingDistance(), 0.0f, 1e-3f);
    // Facing its last direction of travel (+x, slightly +z).
    EXPECT_NEAR(agent.GetHeading(), std::atan2(31.0f, 1.0f), 0.1f);
}

TEST_F(NavSceneTest, ResetForTheOwnerFitsTheBounds)
{
    NavMeshAgent& agent = MakeAgent("Fitted", {5, 0, 5});
    SetRendererOrMeshLocalAABBFunction([](GameObject&, AABB& bounds) {
        bounds.m_Center = {0.1f, 1.0f, -0.2f};
        bounds.m_Extent = {0.3f, 1.0f, 0.9f};
        return true;
    });
    agent.ResetForOwner();
    // max(0.1 + 0.3, -0.2 + 0.9), 2 × (1 + 1), 1 + 1.
    EXPECT_FLOAT_EQ(agent.GetRadius(), 0.7f);
    EXPECT_FLOAT_EQ(agent.GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(agent.GetBaseOffset(), 2.0f);
    SetRendererOrMeshLocalAABBFunction([](GameObject&, AABB& bounds) {
        bounds = AABB();
        return false;
    });
    agent.ResetForOwner();
    EXPECT_EQ(agent.GetRadius(), 0.5f);
    EXPECT_EQ(agent.GetHeight(), 2.0f);
    EXPECT_EQ(agent.GetBaseOffset(), 0.0f);
    SetRendererOrMeshLocalAABBFunction(nullptr);
}
