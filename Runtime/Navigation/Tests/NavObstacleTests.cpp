/*
 * Follows an obstacle from its creation with a transform, through the manager's registry, into a
 * slot of the crowd. Registration needs no mesh, but a crowd slot does, so the order of creating
 * and loading matters. Transform changes and velocity messages then reach the obstacle, and
 * disabling takes it out of both places. The setters are checked for the values they clamp.
 */
#include "NavSceneTestSupport.h"

#include "Scene/MessageIdentifier.h"

#include <cmath>

namespace
{
NavMeshObstacle& MakeObstacle(const Vector3f& position, const Vector3f& scale = {1, 1, 1})
{
    const char* components[] = {"Transform", "NavMeshObstacle", nullptr};
    GameObject& gameObject = CreateGameObject("Crate", components);
    Transform& transform = *gameObject.GetComponent<Transform>();
    transform.SetPosition(position);
    transform.SetLocalScale(scale);
    return *gameObject.GetComponent<NavMeshObstacle>();
}
} // namespace

TEST_F(NavSceneTest, AnObstacleJoinsTheCrowdScaledAndFollowsItsTransform)
{
    NavMeshObstacle& early = MakeObstacle({5, 0, 5});
    EXPECT_GE(early.GetRegistryIndex(), 0);
    // Registered, but without a loaded mesh there is no slot yet.
    EXPECT_EQ(early.GetCrowdSlot(), -1);
    // A loaded mesh gives the registered obstacle its slot.
    LoadGroundStrip();
    EXPECT_GE(early.GetCrowdSlot(), 0);

    NavMeshObstacle& obstacle = MakeObstacle({15, 0, 5}, {2, 1, 3});
    obstacle.SetRadius(1.0f);
    // The larger horizontal scale counts: 1.0 × max(2, 3) = 3.
    EXPECT_FLOAT_EQ(obstacle.GetScaledRadius(), 3.0f);
    EXPECT_FLOAT_EQ(obstacle.GetScaledHeight(), 2.0f);
    ASSERT_GE(obstacle.GetCrowdSlot(), 0);
    obstacle.GetComponent<Transform>()->SetPosition({18, 0, 4});
    EXPECT_TRUE(obstacle.GetChangeFlags() & NavMeshObstacle::kMoved);

    // The physics step's velocity notice.
    Vector3f velocity{1, 0, 2};
    MessageData data(kMessageParamVelocityChange, reinterpret_cast<intptr_t>(&velocity));
    obstacle.GetGameObject().SendMessageToComponents(kOnDidVelocityChange, data);
    EXPECT_EQ(obstacle.GetVelocity().z, 2.0f);

    // Disabling leaves the crowd and the registry.
    obstacle.SetEnabled(false);
    EXPECT_EQ(obstacle.GetCrowdSlot(), -1);
    EXPECT_EQ(obstacle.GetRegistryIndex(), -1);
    // Only the first obstacle is left.
    EXPECT_EQ(GetNavMeshManager()->GetObstacles().size(), 1u);
}

TEST_F(NavSceneTest, ObstacleValuesClampAsSetAndStored)
{
    NavMeshObstacle& obstacle = MakeObstacle({5, 0, 5});
    // NaN compares false with everything, so the clamp has to turn it into the minimum explicitly
    // or by its order of comparison.
    obstacle.SetRadius(std::nanf(""));
    obstacle.SetHeight(-2.0f);
    EXPECT_EQ(obstacle.GetRadius(), 0.00001f);
    EXPECT_EQ(obstacle.GetHeight(), 0.00001f);
    // Scripts may store a negative threshold; only loading clamps it.
    obstacle.SetCarvingMoveThreshold(-1.0f);
    EXPECT_EQ(obstacle.GetCarvingMoveThreshold(), -1.0f);
    EXPECT_TRUE(obstacle.GetChangeFlags() & NavMeshObstacle::kCarveNow);
}
