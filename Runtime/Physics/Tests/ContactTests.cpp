#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsReports.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace
{
class ContactTest : public PhysicsTest
{
protected:
    // A static 10 x 1 x 10 slab whose top is at y = 0.
    GameObject& MakeGround()
    {
        GameObject& ground = MakeObject("Ground", {0.0f, -0.5f, 0.0f}, false);
        Add<BoxCollider>(ground).SetSize({10.0f, 1.0f, 10.0f});
        Add<ContactRecorder>(ground);
        return ground;
    }
    // A ball of radius 0.5 with a body and a recorder.
    Rigidbody& MakeBall(const Vector3f& position)
    {
        GameObject& ball = MakeObject("Ball", position, true);
        Add<SphereCollider>(ball);
        Add<ContactRecorder>(ball);
        return *ball.GetComponent<Rigidbody>();
    }
    static std::vector<std::string> MessagesWith(const std::string& part)
    {
        std::vector<std::string> found;
        for (const std::string& message : gMessages)
            if (message.find(part) != std::string::npos)
                found.push_back(message);
        return found;
    }
    PhysicMaterial& MakeMaterial(float friction, float bounciness, int bounceCombine)
    {
        PhysicMaterial& material = *static_cast<PhysicMaterial*>(
            Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material.Reset();
        material.OnLoadedOrCreated(kDidCreateFromCode);
        material.SetDynamicFriction(friction);
        material.SetBounciness(bounciness);
        material.SetBounceCombine(bounceCombine);
        return material;
    }
};
} // namespace

TEST_F(ContactTest, ABallDroppedOnTheGroundRestsAndBothHearOfIt)
{
    MakeGround();
    Rigidbody& ball = MakeBall({0.0f, 2.0f, 0.0f});
    Step(100);
    EXPECT_NEAR(0.5f, PositionOf(ball.GetGameObject()).y, 0.02f);
    EXPECT_NEAR(0.0f, ball.GetVelocity().y, 0.01f);
    EXPECT_TRUE(ball.IsSleeping());
    // The ground was made first: it is side 0 and hears first, then the ball, each of the other.
    ASSERT_GE(gMessages.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(gMessages.begin(), gMessages.begin() + 4),
                ElementsAre("Ground OnCollisionEnter Ball", "Ball OnCollisionEnter Ground", "Ground OnCollisionStay Ball",
                            "Ball OnCollisionStay Ground"));
    EXPECT_EQ(1u, MessagesWith("Ball OnCollisionEnter").size());
    EXPECT_TRUE(MessagesWith("OnCollisionExit").empty());
    EXPECT_TRUE(MessagesWith("OnTrigger").empty());
}

TEST_F(ContactTest, EachSideSeesTheOthersVelocityMinusItsOwnAndNormalsTowardSideZero)
{
    GameObject& ground = MakeGround();
    Rigidbody& ball = MakeBall({0.0f, 0.5f, 0.0f});
    // Sliding without friction along x.
    PhysicMaterial& slippery = MakeMaterial(0.0f, 0.0f, 0);
    slippery.SetFrictionCombine(PhysicMaterial::kScriptMinimum);
    ball.GetComponent<SphereCollider>()->SetMaterial(&slippery);
    ball.SetVelocity({2.0f, 0.0f, 0.0f});
    std::vector<Vector3f> seen;
    std::vector<Vector3f> normals;
    ground.GetComponent<ContactRecorder>()->onMessage = [&](const char* message, void* argument) {
        const CollisionRecord& record = *static_cast<const CollisionRecord*>(argument);
        if (std::string(message) != "OnCollisionStay")
            return;
        // The receiver's view: reversed 0 negates the stored velocity.
        seen.push_back(record.reversed ? record.relativeVelocity : record.relativeVelocity * -1.0f);
        for (int i = 0; i < record.contactCount; ++i)
            normals.push_back(record.contacts[i].normal);
        EXPECT_EQ(ground.GetComponent<BoxCollider>(), record.collider0);
        EXPECT_EQ(&ball, record.rigidbody1);
    };
    Step(10);
    ASSERT_FALSE(seen.empty());
    // The ground sees the ball's velocity; the record stores ground minus ball.
    EXPECT_NEAR(2.0f, seen.back().x, 0.01f);
    EXPECT_NEAR(0.0f, seen.back().y, 0.01f);
    ASSERT_FALSE(normals.empty());
    // From the ball (side 1) toward the ground (side 0): down.
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, -1.0f, 0.0f}), normals.back(), 1e-3f);
    EXPECT_NEAR(0.02f * 10 * 2.0f, PositionOf(ball.GetGameObject()).x, 0.01f);
}

TEST_F(ContactTest, AMaterialChangedWhileSlidingActsOnTheNextStep)
{
    MakeGround();
    GameObject& crate = MakeObject("Crate", {0.0f, 0.5f, 0.0f}, true);
    Add<BoxCollider>(crate);
    Rigidbody& body = *crate.GetComponent<Rigidbody>();
    // Without friction (the smaller of the two counts) the crate keeps its speed.
    PhysicMaterial& material = MakeMaterial(0.0f, 0.0f, 0);
    material.SetFrictionCombine(PhysicMaterial::kScriptMinimum);
    crate.GetComponent<BoxCollider>()->SetMaterial(&material);
    body.SetVelocity({2.0f, 0.0f, 0.0f});
    Step(10);
    EXPECT_NEAR(2.0f, body.GetVelocity().x, 0.05f);
    // Friction 1 against the ground's 0.6: the crate slides to a stop at 0.6 g, losing about
    // 1.2 m/s in the next ten steps.
    material.SetDynamicFriction(1.0f);
    Step(10);
    EXPECT_NEAR(2.0f - 0.6f * 9.81f * 0.2f, body.GetVelocity().x, 0.25f);
    // And back to none: the speed holds again.
    material.SetDynamicFriction(0.0f);
    const float held = body.GetVelocity().x;
    Step(5);
    EXPECT_NEAR(held, body.GetVelocity().x, 0.05f);
}

TEST_F(ContactTest, TriggersReachTheTriggerTheOtherPartysBodyAndTheTriggersBody)
{
    // A static gate trigger and a car whose solid bumper and trigger sensor are its children.
    GameObject& gate = MakeObject("Gate", {0.0f, 0.0f, 0.0f}, false);
    Add<BoxCollider>(gate).SetIsTrigger(true);
    Add<ContactRecorder>(gate);
    GameObject& car = MakeObject("Car", {-3.0f, 0.0f, 0.0f}, true);
    Rigidbody& body = *car.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    Add<ContactRecorder>(car);
    GameObject& bumper = MakeObject("Bumper", {-3.0f, 0.0f, 0.0f}, false);
    Parent(bumper, car);
    Add<SphereCollider>(bumper).SetRadius(0.25f);
    Add<ContactRecorder>(bumper);
    GameObject& wall = MakeObject("Wall", {0.0f, 0.0f, 3.0f}, false);
    Add<BoxCollider>(wall);
    Add<ContactRecorder>(wall);
    GameObject& sensor = MakeObject("Sensor", {-3.0f, 0.0f, 2.5f}, false);
    Parent(sensor, car);
    Add<SphereCollider>(sensor).SetIsTrigger(true);
    Add<ContactRecorder>(sensor);

    body.SetVelocity({5.0f, 0.0f, 0.0f});
    Step(30); // 3 units: the bumper is in the gate, the sensor in the wall
    ASSERT_NEAR(0.0f, PositionOf(bumper).x, 1e-3f);
    const std::vector<std::string> enters = MessagesWith("OnTriggerEnter");
    EXPECT_THAT(enters, Contains("Gate OnTriggerEnter Bumper"));
    EXPECT_THAT(enters, Contains("Car OnTriggerEnter Gate"));
    EXPECT_THAT(enters, Contains("Sensor OnTriggerEnter Wall"));
    EXPECT_THAT(enters, Contains("Wall OnTriggerEnter Sensor"));
    EXPECT_THAT(enters, Contains("Car OnTriggerEnter Wall"));
    // The bumper is no trigger, so its own object is not told; nothing else is either.
    EXPECT_EQ(5u, enters.size());
    EXPECT_TRUE(MessagesWith("OnCollision").empty());

    // While the time scale is 0 the paused frames still deliver.
    body.SetVelocity({0.0f, 0.0f, 0.0f});
    gMessages.clear();
    PhysicsPausedFrameStep();
    EXPECT_THAT(gMessages, Contains("Gate OnTriggerStay Bumper"));
    EXPECT_THAT(gMessages, Contains("Car OnTriggerStay Wall"));
    EXPECT_EQ(5u, gMessages.size());

    body.SetVelocity({5.0f, 0.0f, 0.0f});
    gMessages.clear();
    Step(20);
    EXPECT_THAT(gMessages, Contains("Gate OnTriggerExit Bumper"));
    EXPECT_THAT(gMessages, Contains("Sensor OnTriggerExit Wall"));
}

TEST_F(ContactTest, TriggersAreToldWhenNoBodyAsksForContacts)
{
    // Nobody here asks for contact reports: the gate's recorder stands for a script with trigger
    // handlers only, and the bodies have no recorders. A crate rests on the ground while a car
    // drives through the gate.
    GameObject& gate = MakeObject("Gate", {0.0f, 0.0f, 0.0f}, false);
    Add<BoxCollider>(gate).SetIsTrigger(true);
    Add<ContactRecorder>(gate).m_Interest = 0;
    gate.UpdateMessageInterest();
    GameObject& ground = MakeObject("Ground", {0.0f, -2.5f, 0.0f}, false);
    Add<BoxCollider>(ground).SetSize({10.0f, 1.0f, 10.0f});
    Rigidbody& crate = MakeBody("Crate", {3.0f, -1.5f, 0.0f});
    Add<BoxCollider>(crate.GetGameObject());
    Rigidbody& car = MakeBody("Car", {-3.0f, 0.0f, 0.0f});
    Add<SphereCollider>(car.GetGameObject()).SetRadius(0.25f);
    car.SetUseGravity(false);
    car.SetVelocity({5.0f, 0.0f, 0.0f});
    Step(60); // 6 units: in and out of the gate
    ASSERT_NEAR(-1.5f, PositionOf(crate.GetGameObject()).y, 0.02f);
    ASSERT_GE(gMessages.size(), 3u);
    EXPECT_EQ("Gate OnTriggerEnter Car", gMessages.front());
    EXPECT_EQ("Gate OnTriggerExit Car", gMessages.back());
    EXPECT_EQ(gMessages.size() - 2, MessagesWith("Gate OnTriggerStay Car").size());
}

TEST_F(ContactTest, ImmediateDestructionInAHandlerIsRefusedUntilDeliveryEnds)
{
    GameObject& ground = MakeGround();
    Rigidbody& ball = MakeBall({0.0f, 0.55f, 0.0f});
    const int groundID = ground.GetInstanceID();
    ball.GetComponent<ContactRecorder>()->onMessage = [&](const char*, void*) { DestroyObjectWithChecks(&ground, false); };
    Step(10);
    EXPECT_TRUE(LoggedError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                            "event callbacks or OnValidate. You must use Destroy instead."));
    EXPECT_NE(nullptr, FindObjectByInstanceID(groundID));
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    // Outside delivery it goes, and the ball's pair ends with a null collider.
    ball.GetComponent<ContactRecorder>()->onMessage = nullptr;
    DestroyObjectWithChecks(&ground, false);
    EXPECT_EQ(nullptr, FindObjectByInstanceID(groundID));
    gMessages.clear();
    Step();
    EXPECT_THAT(gMessages, ElementsAre("Ball OnCollisionExit null"));
}

TEST_F(ContactTest, IgnoringTheLayerPairOfARestingBodyDropsItsContactAndWakesIt)
{
    GameObject& ground = MakeGround();
    ground.SetLayer(16);
    Rigidbody& ball = MakeBall({0.0f, 0.6f, 0.0f});
    ball.GetGameObject().SetLayer(9);
    Step(60);
    ASSERT_NEAR(0.5f, PositionOf(ball.GetGameObject()).y, 0.02f);
    ASSERT_TRUE(ball.IsSleeping());
    gMessages.clear();
    Manager().IgnoreLayerCollision(9, 16, true);
    // The sleeper loses its support and is woken by the change: it falls without help.
    Step();
    EXPECT_THAT(gMessages, ElementsAre("Ground OnCollisionExit Ball", "Ball OnCollisionExit Ground"));
    EXPECT_FALSE(ball.IsSleeping());
    Step(10);
    EXPECT_LT(PositionOf(ball.GetGameObject()).y, 0.3f);
    EXPECT_TRUE(MessagesWith("Enter").empty());

    // Colliding again brings the contact back.
    Manager().IgnoreLayerCollision(9, 16, false);
    ball.SetPosition({0.0f, 0.6f, 0.0f});
    ball.SetVelocity({0.0f, 0.0f, 0.0f});
    Step(20);
    EXPECT_THAT(gMessages, Contains("Ball OnCollisionEnter Ground"));
    EXPECT_NEAR(0.5f, PositionOf(ball.GetGameObject()).y, 0.02f);
}

TEST_F(ContactTest, IgnoredColliderPairsPassThroughEachOther)
{
    GameObject& ground = MakeGround();
    Rigidbody& ball = MakeBall({0.0f, 1.0f, 0.0f});
    ClearLog();
    Manager().IgnoreCollision(*ground.GetComponent<BoxCollider>(), *ball.GetComponent<SphereCollider>(), true);
    Step(30);
    EXPECT_LT(PositionOf(ball.GetGameObject()).y, -0.5f);
    EXPECT_TRUE(gMessages.empty());

    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    Manager().IgnoreCollision(*ground.GetComponent<BoxCollider>(), *ball.GetComponent<SphereCollider>(), false);
    EXPECT_TRUE(LoggedError("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision"));
}

TEST_F(ContactTest, BouncinessCombinesByTheLargerMode)
{
    const struct
    {
        float bounciness;
        int combine; // script numbering
        bool bounces;
    } cases[] = {
        {1.0f, PhysicMaterial::kScriptMaximum, true},  // max(1, 0)
        {1.0f, PhysicMaterial::kScriptAverage, true},  // (1 + 0) / 2
        {1.0f, PhysicMaterial::kScriptMultiply, false}, // 1 x 0
        {0.0f, PhysicMaterial::kScriptMaximum, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.combine);
        GameObject& ground = MakeGround();
        Rigidbody& ball = MakeBall({0.0f, 3.0f, 0.0f});
        ball.GetComponent<SphereCollider>()->SetMaterial(&MakeMaterial(0.5f, c.bounciness, c.combine));
        float highest = -1.0f;
        for (int i = 0; i < 60; ++i)
        {
            Step();
            highest = std::max(highest, ball.GetVelocity().y);
        }
        EXPECT_EQ(c.bounces, highest > 1.0f) << highest;
        DestroyGameObjectHierarchy(ground);
        DestroyGameObjectHierarchy(ball.GetGameObject());
    }
}

TEST_F(ContactTest, ARebuiltSceneGivesEveryMaterialANewKitMaterial)
{
    PhysicMaterial& material = MakeMaterial(0.25f, 0.5f, 0);
    const int before = material.GetMaterialIndex();
    ASSERT_GT(before, 2);
    RebuildPhysicsScenesWhenEmpty();
    KitMaterialDesc desc;
    ASSERT_TRUE(GetMainScene()->GetMaterial(material.GetMaterialIndex(), desc));
    EXPECT_GT(material.GetMaterialIndex(), 2);
    EXPECT_EQ(0.25f, desc.dynamicFriction);
    EXPECT_EQ(0.5f, desc.restitution);
    // The report callbacks came back with the scene.
    MakeGround();
    MakeBall({0.0f, 0.55f, 0.0f});
    Step(10);
    EXPECT_FALSE(MessagesWith("OnCollisionEnter").empty());
}

TEST_F(ContactTest, EndsOfSeveralPairsComeInTheOrderOfTheirPartiesNotOfTheirLanding)
{
    GameObject& ground = MakeGround();
    ground.SetLayer(16);
    // Made in one order, landing in another: the middle ball first, then the right, then the left.
    const struct
    {
        const char* name;
        float x, height;
    } drops[] = {{"Left", -3.0f, 2.0f}, {"Middle", 0.0f, 0.6f}, {"Right", 3.0f, 1.2f}};
    std::vector<std::pair<int, std::string>> balls;
    for (const auto& drop : drops)
    {
        GameObject& ball = MakeObject(drop.name, {drop.x, drop.height, 0.0f}, true);
        Add<SphereCollider>(ball);
        Add<ContactRecorder>(ball);
        ball.SetLayer(9);
        balls.emplace_back(ball.GetComponent<Rigidbody>()->GetInstanceID(), drop.name);
    }
    Step(100);
    ASSERT_EQ(3u, MessagesWith("OnCollisionEnter Ground").size());
    gMessages.clear();
    Manager().IgnoreLayerCollision(9, 16, true);
    Step();
    // The ground was made first, so each pair is (ground, ball): the pairs' order is their balls' IDs.
    std::sort(balls.begin(), balls.end());
    std::vector<std::string> expected;
    for (const auto& ball : balls)
    {
        expected.push_back("Ground OnCollisionExit " + ball.second);
        expected.push_back(ball.second + " OnCollisionExit Ground");
    }
    EXPECT_EQ(expected, gMessages);
    // Once ended, a pair is not ended again.
    gMessages.clear();
    Step(3);
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(ContactTest, EveryPairsPointsAreItsOwnWhenBodiesOfSeveralShapesPileUp)
{
    GameObject& ground = MakeGround();
    // Bodies of two boxes each, dropped onto the ground and onto each other, so that one pair's
    // contacts come from several shape pairs found at different times.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f at = {0.3f * float(i), 0.8f + 1.3f * float(i), 0.1f * float(i)};
        GameObject& body = MakeObject("Body", at, true);
        Add<ContactRecorder>(body);
        for (float side : {-0.6f, 0.6f})
        {
            GameObject& part = MakeObject("Part", {at.x + side, at.y + 0.1f * side * float(i % 2), at.z}, false);
            Parent(part, body);
            Add<BoxCollider>(part);
        }
        bodies.push_back(body.GetComponent<Rigidbody>());
    }
    int checkedPoints = 0, multiShapePairs = 0;
    auto partyOf = [&](const Collider* collider) -> const Component* {
        if (collider == nullptr)
            return nullptr;
        if (const Rigidbody* body = collider->GetAttachedRigidbody())
            return body;
        return collider;
    };
    auto check = [&](const char* message, void* argument) {
        if (std::string(message) != "OnCollisionStay")
            return;
        const CollisionRecord& record = *static_cast<const CollisionRecord*>(argument);
        const Component* side0 = record.rigidbody0 != nullptr ? static_cast<const Component*>(record.rigidbody0) : record.collider0;
        const Component* side1 = record.rigidbody1 != nullptr ? static_cast<const Component*>(record.rigidbody1) : record.collider1;
        std::vector<const Collider*> shapes;
        for (int p = 0; p < record.contactCount; ++p)
        {
            const ContactPointRecord& point = record.contacts[p];
            const Component* a = partyOf(point.thisCollider);
            const Component* b = partyOf(point.otherCollider);
            EXPECT_TRUE((a == side0 && b == side1) || (a == side1 && b == side0));
            if (std::find(shapes.begin(), shapes.end(), point.thisCollider) == shapes.end())
                shapes.push_back(point.thisCollider);
            ++checkedPoints;
        }
        multiShapePairs += shapes.size() > 1 ? 1 : 0;
    };
    ground.GetComponent<ContactRecorder>()->onMessage = check;
    for (Rigidbody* body : bodies)
        body->GetGameObject().GetComponent<ContactRecorder>()->onMessage = check;
    Step(120);
    EXPECT_GT(checkedPoints, 100);
    EXPECT_GT(multiShapePairs, 10);
}

TEST_F(ContactTest, AChildShapesLayerDecidesWhatItMeetsAndFollowsALayerChange)
{
    GameObject& ground = MakeGround();
    ground.SetLayer(16);
    Manager().IgnoreLayerCollision(9, 16, true);
    GameObject& body = MakeObject("Body", {0.0f, 2.0f, 0.0f}, true);
    GameObject* parts[2];
    for (int i = 0; i < 2; ++i)
    {
        parts[i] = &MakeObject(i == 0 ? "Left" : "Right", {i == 0 ? -1.0f : 1.0f, 2.0f, 0.0f}, false);
        Parent(*parts[i], body);
        Add<BoxCollider>(*parts[i]);
        parts[i]->SetLayer(9);
    }
    // Both shapes on a layer that does not meet the ground's: the body falls through.
    Step(60);
    EXPECT_LT(PositionOf(body).y, -1.0f);

    // One shape moved to a layer that does: it lands, the other goes on through the ground.
    Rigidbody& rigidbody = *body.GetComponent<Rigidbody>();
    rigidbody.SetPosition({0.0f, 2.0f, 0.0f});
    rigidbody.SetVelocity({0.0f, 0.0f, 0.0f});
    parts[1]->SetLayer(10);
    Step(45);
    EXPECT_GT(PositionOf(*parts[1]).y, 0.3f);
    EXPECT_LT(PositionOf(*parts[0]).y, -0.2f);
}
