// An agent in the real player loop on the capture clock: the navigation step runs before the
// scripts' update, so a behaviour reads this frame's position.

#include "NavSceneTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerLoopManagers.h"
#include "Scene/BehaviourManager.h"

#include <vector>

namespace
{
// Records its game object's position in every Update.
class NavPositionReader : public Behaviour
{
    ORBEL_CLASS(NavPositionReader, Behaviour, 233)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    NavPositionReader(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_UpdateNode(this) {}
    void Update() override { seen.push_back(GetComponent<Transform>()->GetPosition()); }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_UpdateNode, 0); }
    void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_UpdateNode); }

    std::vector<Vector3f> seen;
    BehaviourListNode m_UpdateNode;
};

template<class TransferFunction> void NavPositionReader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
} // namespace

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NavPositionReader)
ORBEL_IMPLEMENT_CLASS(NavPositionReader)
ORBEL_DECLARE_CLASS_ENTRY(NavPositionReader);

namespace
{
class NavPlayerLoopTest : public NavSceneTest
{
protected:
    void SetUp() override
    {
        StartRuntime(&RegisterClass_NavPositionReader);
        CreateBehaviourManagers();
        InstallContextManagersInPlayerLoop();
    }
    void TearDown() override
    {
        DeleteLiveObjects();
        RemoveContextManagersFromPlayerLoop();
        ClearPlayerLoopSteps();
        DestroyBehaviourManagers();
        GetPlayerState() = PlayerState();
        NavSceneTest::TearDown();
    }
};
} // namespace

TEST_F(NavPlayerLoopTest, AnAgentSentFromCodeArrivesAndScriptsSeeThisFramesPosition)
{
    LoadGroundStrip();
    NavMeshAgent& agent = MakeAgent("Agent", {2, 0, 5});
    const char* reader[] = {"NavPositionReader", nullptr};
    AddComponentsByName(agent.GetGameObject(), reader);
    NavPositionReader& script = *agent.GetComponent<NavPositionReader>();
    ASSERT_TRUE(agent.SetDestination({24, 0, 5}));

    // Until it has arrived (within 0.01 it has no corner left, so no path), and a second more.
    std::vector<Vector3f> afterFrames;
    int after = 30;
    for (int frame = 0; frame < 400 && after > 0; ++frame)
    {
        ASSERT_TRUE(PlayerLoop(true, false, nullptr));
        afterFrames.push_back(TransformOf(agent).GetPosition());
        if (frame > 2 && !agent.HasPath() && !agent.IsPathPending())
            --after;
    }
    EXPECT_EQ(after, 0);
    ASSERT_EQ(script.seen.size(), afterFrames.size());
    // What the script saw in each frame is where the frame left the agent.
    for (size_t i = 0; i < afterFrames.size(); ++i)
    {
        EXPECT_EQ(script.seen[i].x, afterFrames[i].x) << i;
        EXPECT_EQ(script.seen[i].z, afterFrames[i].z) << i;
    }
    EXPECT_NEAR(afterFrames.back().x, 24.0f, 1e-3f);
    EXPECT_NEAR(afterFrames.back().z, 5.0f, 1e-3f);
    EXPECT_GT(afterFrames[afterFrames.size() / 2].x, 2.5f);
}
