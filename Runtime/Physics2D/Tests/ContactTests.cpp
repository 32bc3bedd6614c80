#include "Physics2DTestSupport.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/CollisionListener2D.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Rigidbody2D.h"

#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"

#include <algorithm>

namespace
{
class Contact2DTest : public Physics2DTest
{
protected:
    // A wide ground collider on the ground body, its top face at y = 0.5.
    BoxCollider2D& MakeGround(const char* name = "Ground")
    {
        GameObject& ground = MakeObject(name, {0, 0, 0});
        BoxCollider2D& box = Add<BoxCollider2D>(ground);
        box.SetSize({20, 1});
        Add<ContactRecorder2D>(ground);
        return box;
    }
    // A unit box with a body and a recorder, its centre at the height.
    Rigidbody2D& MakeBox(const char* name, float height)
    {
        GameObject& object = MakeObject(name, {0, height, 0}, true);
        Add<BoxCollider2D>(object);
        Add<ContactRecorder2D>(object);
        return *object.GetComponent<Rigidbody2D>();
    }
    // The messages of one step, sorted (pairs of one step report in the map's order).
    static std::vector<std::string> StepMessages()
    {
        gMessages2D.clear();
        Step();
        std::vector<std::string> messages = gMessages2D;
        std::sort(messages.begin(), messages.end());
        return messages;
    }
    static int CountOf(const std::vector<std::string>& messages, const std::string& text)
    {
        return int(std::count(messages.begin(), messages.end(), text));
    }
};
} // namespace

// A box comes to rest: one enter, stays while a party is awake or has no rigidbody, one exit.
TEST_F(Contact2DTest, EnterStayAndExitOverAwakeSleepingAndStaticPairs)
{
    struct Case
    {
        const char* name;
        int bottomSleepMode;
        bool topPairStaysWhenResting;
    };
    const Case cases[] = {
        {"both bodies asleep", Rigidbody2D::kStartAwake, false},
        {"one body never sleeps", Rigidbody2D::kNeverSleep, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeGround();
        Rigidbody2D& bottom = MakeBox("Bottom", 1.0f);
        Rigidbody2D& top = MakeBox("Top", 2.0f);
        bottom.SetSleepMode(c.bottomSleepMode);

        const std::vector<std::string> first = StepMessages();
        EXPECT_EQ(CountOf(first, "Bottom OnCollisionEnter2D Ground"), 1);
        EXPECT_EQ(CountOf(first, "Ground OnCollisionEnter2D Bottom"), 1);
        EXPECT_EQ(CountOf(first, "Top OnCollisionEnter2D Bottom"), 1);
        EXPECT_EQ(CountOf(first, "Bottom OnCollisionEnter2D Top"), 1);
        EXPECT_EQ(first.size(), 4u);

        const std::vector<std::string> second = StepMessages();
        EXPECT_EQ(CountOf(second, "Bottom OnCollisionStay2D Ground"), 1);
        EXPECT_EQ(CountOf(second, "Top OnCollisionStay2D Bottom"), 1);
        EXPECT_EQ(second.size(), 4u);

        Step(200);
        ASSERT_EQ(top.IsSleeping(), c.bottomSleepMode != Rigidbody2D::kNeverSleep);
        const std::vector<std::string> resting = StepMessages();
        // The ground has no rigidbody: its pair stays even with the box asleep.
        EXPECT_EQ(CountOf(resting, "Ground OnCollisionStay2D Bottom"), 1);
        EXPECT_EQ(CountOf(resting, "Top OnCollisionStay2D Bottom"), c.topPairStaysWhenResting ? 1 : 0);
        EXPECT_EQ(CountOf(resting, "Bottom OnCollisionStay2D Top"), c.topPairStaysWhenResting ? 1 : 0);

        // Contacts of two sleeping bodies are not updated: a teleport wakes the lifted box, so
        // its pair with the sleeping one ends.
        top.SetPosition({10, 50});
        EXPECT_FALSE(top.IsSleeping());
        const std::vector<std::string> leaving = StepMessages();
        EXPECT_EQ(CountOf(leaving, "Top OnCollisionExit2D Bottom"), 1);
        EXPECT_EQ(CountOf(leaving, "Bottom OnCollisionExit2D Top"), 1);
        EXPECT_EQ(StepMessages(), (std::vector<std::string>{"Bottom OnCollisionStay2D Ground", "Ground OnCollisionStay2D Bottom"}));
    }
}

// Rebuilt fixtures keep their pair staying; disabled ones end it without an exit.
TEST_F(Contact2DTest, ResizeKeepsStaysAndDisableEnableGivesNoExitThenAnEnter)
{
    MakeGround();
    Rigidbody2D& box = MakeBox("Box", 1.0f);
    BoxCollider2D& shape = *box.GetGameObjectPtr()->GetComponent<BoxCollider2D>();
    const std::vector<std::string> enter = {"Box OnCollisionEnter2D Ground", "Ground OnCollisionEnter2D Box"};
    const std::vector<std::string> stay = {"Box OnCollisionStay2D Ground", "Ground OnCollisionStay2D Box"};
    EXPECT_EQ(StepMessages(), enter);
    shape.SetSize({1.2f, 1.0f});
    EXPECT_EQ(StepMessages(), stay);
    shape.SetSize({0.8f, 1.0f});
    EXPECT_EQ(StepMessages(), stay);

    shape.SetEnabled(false);
    EXPECT_EQ(StepMessages(), std::vector<std::string>{});
    EXPECT_EQ(CollisionListener2D::GetRecordCount(), 0);
    shape.SetEnabled(true);
    EXPECT_EQ(StepMessages(), enter);
}

// A resized box that no longer reaches the ground exits after the rebuild.
TEST_F(Contact2DTest, ARebuildThatLosesTheContactExits)
{
    MakeGround();
    Rigidbody2D& box = MakeBox("Box", 1.0f);
    box.SetGravityScale(0);
    StepMessages();
    box.GetGameObjectPtr()->GetComponent<BoxCollider2D>()->SetSize({1.0f, 0.2f});
    EXPECT_EQ(StepMessages(), (std::vector<std::string>{"Box OnCollisionExit2D Ground", "Ground OnCollisionExit2D Box"}));
    EXPECT_EQ(CollisionListener2D::GetRecordCount(), 0);
}

// A trigger on a child of a body: the body's object and the child's both hear the other collider.
TEST_F(Contact2DTest, ATriggerOnAChildReachesTheBodyAndTheChild)
{
    for (bool kinematic : {false, true})
    {
        SCOPED_TRACE(kinematic ? "kinematic body (the sensor pass)" : "dynamic body");
        TearDown();
        SetUp();
        MakeGround("Wall");
        GameObject& body = MakeObject("Body", {0, 1, 0}, true);
        Rigidbody2D& rigidbody = *body.GetComponent<Rigidbody2D>();
        rigidbody.SetGravityScale(0);
        rigidbody.SetIsKinematic(kinematic);
        Add<ContactRecorder2D>(body);
        GameObject& child = MakeObject("Sensor", {0, 1, 0});
        Parent(child, body);
        CircleCollider2D& sensor = Add<CircleCollider2D>(child);
        sensor.SetIsTrigger(true);
        Add<ContactRecorder2D>(child);

        EXPECT_EQ(StepMessages(), (std::vector<std::string>{"Body OnTriggerEnter2D Wall", "Sensor OnTriggerEnter2D Wall",
                                                            "Wall OnTriggerEnter2D Sensor"}));
        EXPECT_EQ(StepMessages(), (std::vector<std::string>{"Body OnTriggerStay2D Wall", "Sensor OnTriggerStay2D Wall",
                                                            "Wall OnTriggerStay2D Sensor"}));
        rigidbody.SetPosition({0, 20});
        EXPECT_EQ(StepMessages(), (std::vector<std::string>{"Body OnTriggerExit2D Wall", "Sensor OnTriggerExit2D Wall",
                                                            "Wall OnTriggerExit2D Sensor"}));
        EXPECT_EQ(StepMessages(), std::vector<std::string>{});
    }
}

// The first receiver of a record disables the other side's collider: with the setting on the
// record's remaining deliveries are skipped, with it off everyone hears it.
TEST_F(Contact2DTest, DeleteStopsCallbacksOnAndOff)
{
    for (bool stops : {true, false})
    {
        SCOPED_TRACE(stops ? "on" : "off");
        TearDown();
        SetUp();
        Settings().SetDeleteStopsCallbacks(stops);
        BoxCollider2D& ground = MakeGround();
        GameObject& body = MakeObject("Body", {0, 1, 0}, true);
        Add<ContactRecorder2D>(body);
        GameObject& shapeObject = MakeObject("Shape", {0, 1, 0});
        Parent(shapeObject, body);
        BoxCollider2D& shape = Add<BoxCollider2D>(shapeObject);
        Add<ContactRecorder2D>(shapeObject);
        bool done = false;
        auto disableOther = [&](BoxCollider2D& other) {
            return [&done, &other](const char*) {
                if (!done)
                    other.SetEnabled(false);
                done = true;
            };
        };
        body.GetComponent<ContactRecorder2D>()->onMessage = disableOther(ground);
        shapeObject.GetComponent<ContactRecorder2D>()->onMessage = disableOther(ground);
        ground.GetGameObjectPtr()->GetComponent<ContactRecorder2D>()->onMessage = disableOther(shape);

        Step();
        EXPECT_EQ(gMessages2D.size(), stops ? 1u : 3u);
    }
}

// A ball touching flat ground while moving at (2, -3): each side sees the normal pointing from
// the other towards itself and its velocity relative to the other.
TEST_F(Contact2DTest, ContactRecordsAsEachSideSeesThem)
{
    Settings().SetGravity({0, 0});
    BoxCollider2D& ground = MakeGround();
    GameObject& ballObject = MakeObject("Ball", {0, 1, 0}, true);
    CircleCollider2D& ball = Add<CircleCollider2D>(ballObject);
    ball.SetRadius(0.5f);
    Rigidbody2D& body = *ballObject.GetComponent<Rigidbody2D>();
    body.SetVelocity({2, -3});
    Step();

    const ColliderPairRecord* found = CollisionListener2D::FindRecord(&ground, &ball);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->contactPointCount, 1);
    EXPECT_NEAR(found->points[0].x, 0.0f, 0.02f);
    EXPECT_NEAR(found->points[0].y, 0.5f, 0.02f);
    for (bool receiverIsA : {true, false})
    {
        ColliderPairRecord record = *found;
        record.receiverIsA = receiverIsA;
        const Collision2DView view = GetCollision2DView(record);
        SCOPED_TRACE(view.ownCollider == &ball ? "ball" : "ground");
        const float sign = view.ownCollider == &ball ? 1.0f : -1.0f;
        EXPECT_EQ(view.collider, view.ownCollider == &ball ? static_cast<Collider2D*>(&ground) : &ball);
        EXPECT_EQ(view.rigidbody, view.ownCollider == &ball ? nullptr : &body);
        EXPECT_NEAR(view.normal.x, 0.0f, 1e-5f);
        EXPECT_NEAR(view.normal.y, sign, 1e-5f);
        EXPECT_NEAR(view.relativeVelocity.x, 2.0f * sign, 1e-4f);
        EXPECT_NEAR(view.relativeVelocity.y, -3.0f * sign, 1e-4f);
    }
}

// A destroyed body's pairs go with it: no exit, and nothing names it afterwards.
TEST_F(Contact2DTest, DestroyingABodyDropsItsPairsWithoutMessages)
{
    MakeGround();
    Rigidbody2D& box = MakeBox("Box", 1.0f);
    box.SetGravityScale(0);
    Step();
    gMessages2D.clear();
    DestroyGameObjectHierarchy(*box.GetGameObjectPtr());
    Step();
    EXPECT_EQ(gMessages2D, std::vector<std::string>{});
    EXPECT_EQ(CollisionListener2D::GetRecordCount(), 0);
}

// A handler that destroys an object immediately is refused while messages are delivered; after
// delivery the object can go, and its pairs with it.
TEST_F(Contact2DTest, ImmediateDestructionInAHandlerIsRefusedUntilDeliveryEnds)
{
    BoxCollider2D& ground = MakeGround();
    GameObject& groundObject = *ground.GetGameObjectPtr();
    const int groundID = groundObject.GetInstanceID();
    Rigidbody2D& box = MakeBox("Box", 1.0f);
    box.GetGameObjectPtr()->GetComponent<ContactRecorder2D>()->onMessage = [&](const char*) { DestroyObjectWithChecks(&groundObject, false); };
    Step(3);
    EXPECT_TRUE(LoggedError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                            "event callbacks or OnValidate. You must use Destroy instead."));
    EXPECT_NE(nullptr, FindObjectByInstanceID(groundID));
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    box.GetGameObjectPtr()->GetComponent<ContactRecorder2D>()->onMessage = nullptr;
    DestroyObjectWithChecks(&groundObject, false);
    EXPECT_EQ(nullptr, FindObjectByInstanceID(groundID));
    EXPECT_EQ(CollisionListener2D::GetRecordCount(), 0);
}
