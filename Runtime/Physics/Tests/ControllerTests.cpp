/*
 * Moves a character controller through small scenes of boxes and checks where it ends, what it
 * touched and how fast it went. The fixture pins time to a steady rate, so the expected positions
 * and speeds can be worked out by hand. Tests of falling and walking run SimpleMove inside fixed
 * steps, because speed has to build up over time, while the wall and step test calls Move directly
 * with whole displacements. Hits arrive as text in the global message list, which has to be
 * cleared before a count means anything.
 */
#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/CharacterController.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsStep.h"
#include "Physics/RaycastHit.h"

#include "Foundation/Math/Ray.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>

class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        gMessages.clear();
        Time().SetFixedDeltaTime(kStep);
        // The frame time comes from this rate and not from the real clock: 1 / 50 = 0.02 s,
        // however slowly the test runs.
        Time().SetCaptureFramerate(50);
    }

    // The size is the full extent about the center: a center y of -0.5 with a height of 1 puts the
    // top face at y = 0.
    BoxCollider& Block(const char* name, const Vector3f& center, const Vector3f& size)
    {
        BoxCollider& box = Add<BoxCollider>(MakeObject(name, center, false));
        box.SetSize(size);
        return box;
    }

    CharacterController& Walker(const Vector3f& position)
    {
        return Add<CharacterController>(MakeObject("Walker", position, false));
    }

    // One frame of 0.02 s with one fixed step, the controller moved in it as a fixed update does.
    void FixedFrame(const std::function<void()>& move)
    {
        Time().Update();
        while (Time().StepFixedTime())
        {
            move();
            PhysicsFixedStep();
        }
    }
};

TEST_F(CharacterControllerTest, AControllerIsNeverATriggerAndTakesItsSizeFromItsObject)
{
    CharacterController& controller = Walker({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(0.5f, controller.GetRadius());
    EXPECT_FLOAT_EQ(2.0f, controller.GetHeight());
    EXPECT_FLOAT_EQ(45.0f, controller.GetSlopeLimit());
    EXPECT_FLOAT_EQ(0.08f, controller.GetSkinWidth());
    ASSERT_NE(nullptr, controller.GetShape());
    EXPECT_EQ(&controller, controller.GetShape()->userData);
    EXPECT_EQ(nullptr, controller.GetAttachedRigidbody());

    ClearLog();
    controller.SetIsTrigger(true);
    EXPECT_TRUE(LoggedError("A Character Controller cannot be a trigger."));
    EXPECT_FALSE(controller.GetIsTrigger());

    // Rays find the capsule as the controller.
    RaycastHit hit;
    ASSERT_TRUE(Manager().Raycast(Ray{{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}}, 10.0f, hit, -1));
    EXPECT_EQ(&controller, hit.collider);

    // The kit's slope limit is a cosine; from 90 degrees on nothing is too steep to be a wall.
    const struct
    {
        float degrees;
        float cosine;
    } limits[] = {{0.0f, 1.0f}, {45.0f, 0.70710677f}, {60.0f, 0.5f}, {90.0f, 0.0f}, {180.0f, 0.0f}, {300.0f, 0.0f}, {360.0f, 0.0f}};
    // The last two rows show that the angle is what gets limited, not the cosine: the plain
    // cosines of 300 and 360 degrees are 0.5 and 1, yet 0 is expected.
    for (const auto& c : limits)
        EXPECT_NEAR(c.cosine, CharacterController::SlopeLimitCosine(c.degrees), 1e-5f) << c.degrees;

    controller.SetEnabled(false);
    EXPECT_EQ(0, controller.Move({1.0f, 0.0f, 0.0f}));
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 0.0f, 0.0f}), PositionOf(controller.GetGameObject()), 1e-6f);
}

TEST_F(CharacterControllerTest, RestingOnAFloorStaysGroundedWithNoVerticalSpeed)
{
    Block("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    CharacterController& controller = Walker({0.0f, 1.5f, 0.0f});
    // The capsule starts with its bottom 0.5 above the floor, so these 50 frames (1 s) let it drop
    // and settle before the checks on consecutive frames begin.
    for (int i = 0; i < 50; ++i)
        FixedFrame([&] { controller.SimpleMove({0.0f, 0.0f, 0.0f}); });
    for (int i = 0; i < 10; ++i)
    {
        FixedFrame([&] { controller.SimpleMove({0.0f, 0.0f, 0.0f}); });
        EXPECT_TRUE(controller.IsGrounded());
        EXPECT_EQ(0.0f, controller.GetVerticalSpeed());
    }
    // Half the height above the floor, and the skin.
    EXPECT_NEAR(1.0f + controller.GetSkinWidth(), PositionOf(controller.GetGameObject()).y, 0.01f);
    EXPECT_NEAR(0.0f, controller.GetVelocity().y, 0.05f);
}

TEST_F(CharacterControllerTest, WalkingOffALedgeKeepsTheGroundSpeedUntilItLands)
{
    Block("Ledge", {-5.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Block("Below", {0.0f, -5.5f, 0.0f}, {40.0f, 1.0f, 10.0f});
    CharacterController& controller = Walker({-3.0f, 1.2f, 0.0f});
    Vector3f input = {5.0f, 0.0f, 0.0f};
    bool fell = false, landed = false;
    // The 150 frames (3 s) are only a bound for a controller that never lands: walking 3.8 units
    // at 5 per second takes about 0.8 s and falling 5 units about 1 s.
    for (int i = 0; i < 150 && !landed; ++i)
    {
        FixedFrame([&] { controller.SimpleMove(input); });
        // The ledge ends at x = 0 and the radius is 0.5, so past 0.8 the whole capsule is clear of
        // it. The x test also leaves out the short drop at the start, when the controller is not
        // grounded either.
        if (!controller.IsGrounded() && PositionOf(controller.GetGameObject()).x > 0.8f)
        {
            fell = true;
            // In the air the script's speed no longer counts.
            input = {0.0f, 0.0f, -3.0f};
            EXPECT_NEAR(5.0f, controller.GetVelocity().x, 0.01f);
            EXPECT_NEAR(0.0f, controller.GetVelocity().z, 0.01f);
        }
        // Without the fell condition, standing on the ledge would count as landing and end the
        // loop early.
        landed = fell && controller.IsGrounded();
    }
    EXPECT_TRUE(fell);
    ASSERT_TRUE(landed);
    EXPECT_NEAR(-4.0f + controller.GetSkinWidth(), PositionOf(controller.GetGameObject()).y, 0.05f);
    // One more move is needed, because the frame that landed still began in the air and ignored
    // the input.
    FixedFrame([&] { controller.SimpleMove(input); });
    EXPECT_NEAR(-3.0f, controller.GetVelocity().z, 0.05f) << "grounded, the speed counts again";
}

TEST_F(CharacterControllerTest, MovesSlideAlongWallsClimbStepsAndReportWhatTheyTouch)
{
    Block("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    Block("Wall", {3.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 40.0f});
    Block("Step", {0.0f, 0.1f, 8.0f}, {5.0f, 0.2f, 2.0f});
    CharacterController& controller = Walker({0.0f, 1.1f, 0.0f});
    ContactRecorder& recorder = Add<ContactRecorder>(controller.GetGameObject());
    controller.Move({0.0f, -0.5f, 0.0f});
    ASSERT_TRUE(controller.IsGrounded());

    // Into the wall at 45 degrees: stopped in x by the wall, free along z.
    gMessages.clear();
    const int flags = controller.Move({3.0f, 0.0f, 3.0f});
    EXPECT_TRUE(flags & CharacterController::kCollidedSides);
    EXPECT_TRUE(flags & CharacterController::kCollidedBelow);
    const Vector3f position = PositionOf(controller.GetGameObject());
    EXPECT_NEAR(2.5f - 0.5f - controller.GetSkinWidth(), position.x, 0.01f);
    EXPECT_GT(position.z, 2.0f);
    EXPECT_NE(std::find(gMessages.begin(), gMessages.end(), "Walker OnControllerColliderHit Wall"), gMessages.end());

    // Up a 0.2 step (below the 0.3 offset) onto its top.
    controller.Move({0.0f, 0.0f, 5.0f});
    EXPECT_NEAR(8.0f, PositionOf(controller.GetGameObject()).z, 0.01f);
    EXPECT_NEAR(0.2f + 1.0f + controller.GetSkinWidth(), PositionOf(controller.GetGameObject()).y, 0.02f);
    EXPECT_TRUE(controller.IsGrounded());

    // A move made from a hit handler reports its own hits, apart from the outer move's.
    gMessages.clear();
    int inner = 0;
    recorder.onMessage = [&](const char*, void*) {
        // Only the first hit moves again; otherwise the nested move's own hit would call the
        // handler without end. One outer and one nested hit give the two messages expected.
        if (inner++ == 0)
            controller.Move({0.0f, -0.1f, 0.0f});
    };
    controller.Move({0.0f, -0.1f, 0.0f});
    EXPECT_EQ(2u, gMessages.size());

    // Disabling the controller from a handler ends the move there.
    gMessages.clear();
    recorder.onMessage = [&](const char*, void*) { controller.SetEnabled(false); };
    const Vector3f before = PositionOf(controller.GetGameObject());
    controller.Move({5.0f, -0.1f, 0.0f});
    recorder.onMessage = nullptr;
    EXPECT_EQ(1u, gMessages.size());
    EXPECT_VECTOR_NEAR(before, PositionOf(controller.GetGameObject()), 1e-5f);
}

TEST_F(CharacterControllerTest, TeleportingThroughTheTransformStopsTheFall)
{
    CharacterController& controller = Walker({0.0f, 10.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        FixedFrame([&] { controller.SimpleMove({0.0f, 0.0f, 0.0f}); });
    // Nothing is below to land on: 0.2 s of gravity gives roughly -2, well past the -1 asked for.
    EXPECT_LT(controller.GetVerticalSpeed(), -1.0f);
    controller.GetGameObject().GetComponent<Transform>()->SetPosition({0.0f, 20.0f, 0.0f});
    // No step runs after SetPosition, so both the speed and the kit controller's position must
    // change within that call.
    EXPECT_EQ(0.0f, controller.GetVerticalSpeed());
    EXPECT_VECTOR_NEAR((Vector3f{0.0f, 20.0f, 0.0f}), controller.GetKitController()->GetPosition(), 1e-5f);
}
