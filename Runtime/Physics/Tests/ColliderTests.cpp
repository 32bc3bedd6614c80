/*
 * Drives colliders, bodies and materials through their setters and checks what reaches the physics
 * kit: shape sizes, poses, flags, centres of mass and material descriptions. A test typically
 * makes objects with MakeObject, whose last argument decides whether a Rigidbody is present, adds
 * colliders with Add, and reads the result back through GetShape(), the body or the main scene.
 * Shapes are fetched again after a change, because a change may replace them. Kit box dimensions
 * and AABB extents are half sizes, while collider sizes are full ones.
 */
#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
// Stands in for the function that supplies an object's renderer or mesh box. It answers for
// objects named "Rendered" and returns false for others, so one test can cover both the fitted and
// the default case. The second triple is the extent, half the box's size.
bool LocalBoxOfOwner(GameObject& gameObject, AABB& bounds)
{
    if (std::string(gameObject.GetName()) != "Rendered")
        return false;
    bounds = {{0.0f, 1.0f, 0.0f}, {2.0f, 3.0f, 0.5f}};
    return true;
}
} // namespace

TEST_F(PhysicsTest, PrimitiveSizesFollowTheLossyScale)
{
    GameObject& boxObject = MakeObject("Box", {0.0f, 0.0f, 0.0f}, false);
    TransformOf(boxObject).SetLocalScale({-1.0f, 0.5f, 2.0f});
    BoxCollider& box = Add<BoxCollider>(boxObject);
    box.SetSize({2.0f, 4.0f, 6.0f});
    // Half the size times the absolute scale: 1 x 1, 2 x 0.5 and 3 x 2. The negative X scale must
    // not give a negative dimension.
    EXPECT_VECTOR_NEAR(Vector3f({1.0f, 1.0f, 6.0f}), box.GetShape()->GetDimensions(), 0.0f);

    // The kit radius is the absolute radius times the largest scale component: 0.5 x 3 = 1.5. A
    // radius of 0 is raised to 0.00001 so that a shape still exists, and -2 becomes 2.
    const struct
    {
        Vector3f scale;
        float radius, kitRadius;
    } spheres[] = {{{1.0f, 3.0f, 2.0f}, 0.5f, 1.5f}, {{1.0f, 1.0f, 1.0f}, 0.0f, 0.00001f}, {{1.0f, 1.0f, 1.0f}, -2.0f, 2.0f}};
    for (const auto& c : spheres)
    {
        GameObject& object = MakeObject("Sphere", {0.0f, 0.0f, 0.0f}, false);
        TransformOf(object).SetLocalScale(c.scale);
        SphereCollider& sphere = Add<SphereCollider>(object);
        sphere.SetRadius(c.radius);
        ASSERT_NE(nullptr, sphere.GetShape()) << c.radius;
        EXPECT_FLOAT_EQ(c.kitRadius, sphere.GetShape()->GetRadius()) << c.radius;
    }

    // The kit height is the straight part between the caps: scaled height minus twice the kit
    // radius, with 0.00001 as the floor. Row 1 gives 1 - 1 = 0 and takes the floor, row 3 gives 3
    // x 2 - 1 = 5, and row 4 gives 4 - 2 x 1.5 = 1.
    const struct
    {
        Vector3f scale;
        float radius, height;
        int direction;
        float kitRadius, kitHeight;
    } capsules[] = {
        {{1.0f, 1.0f, 1.0f}, 0.5f, 1.0f, 1, 0.5f, 0.00001f},
        {{1.0f, 1.0f, 1.0f}, 0.5f, 3.0f, 1, 0.5f, 2.0f},
        // Height follows the Y scale and radius the larger of X and Z, whatever the direction.
        {{1.0f, 2.0f, 1.0f}, 0.5f, 3.0f, 0, 0.5f, 5.0f},
        {{3.0f, 1.0f, 2.0f}, 0.5f, 4.0f, 2, 1.5f, 1.0f},
    };
    for (const auto& c : capsules)
    {
        GameObject& object = MakeObject("Capsule", {0.0f, 0.0f, 0.0f}, false);
        TransformOf(object).SetLocalScale(c.scale);
        CapsuleCollider& capsule = Add<CapsuleCollider>(object);
        capsule.SetDirection(c.direction);
        capsule.SetRadius(c.radius);
        capsule.SetHeight(c.height);
        EXPECT_FLOAT_EQ(c.kitRadius, capsule.GetShape()->GetRadius()) << c.height;
        EXPECT_FLOAT_EQ(c.kitHeight, capsule.GetShape()->GetHeight()) << c.height;
    }
}

TEST_F(PhysicsTest, CapsuleRadiusChangesKeepItsTotalHeightAndItsAxisTurnsTheShape)
{
    GameObject& object = MakeObject("Capsule", {0.0f, 2.0f, 0.0f}, false);
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetHeight(4.0f);
    // The collider's height is the total including both caps, so a radius change must also update
    // the kit height: 4 - 2 x 1 = 2 here, then 4 - 2 x 0.5 = 3 below.
    capsule.SetRadius(1.0f);
    EXPECT_FLOAT_EQ(2.0f, capsule.GetShape()->GetHeight());
    capsule.SetRadius(0.5f);
    EXPECT_FLOAT_EQ(3.0f, capsule.GetShape()->GetHeight());

    // Lying along X the capsule's world box is long in X.
    capsule.SetDirection(0);
    const AABB bounds = capsule.GetWorldBounds();
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 2.0f, 0.0f}), bounds.m_Center, 1e-5f);
    // Half the total height of 4 along X, and the radius of 0.5 on the other two axes.
    EXPECT_VECTOR_NEAR(Vector3f({2.0f, 0.5f, 0.5f}), bounds.m_Extent, 1e-5f);
    Vector3f min, max;
    // The kit reports the same box as corners rather than centre and extent: X runs from -2 to 2,
    // and Y starts at 2 - 0.5 = 1.5.
    capsule.GetShape()->GetWorldBounds(min, max);
    EXPECT_NEAR(-2.0f, min.x, 1e-4f);
    EXPECT_NEAR(2.0f, max.x, 1e-4f);
    EXPECT_NEAR(1.5f, min.y, 1e-4f);
}

TEST_F(PhysicsTest, NonFiniteOrBrokenGeometryGetsNoShapeAndTheIllegalParametersMessage)
{
    const char kIllegal[] = "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
    GameObject& a = MakeObject("A", {0.0f, 0.0f, 0.0f}, false);
    BoxCollider& box = Add<BoxCollider>(a);
    box.SetSize({1.0f, kNaN, 1.0f});
    // The explicit rebuild runs shape creation itself with the NaN size, whatever SetSize did with
    // the shape it already had.
    box.RecreateShape();
    EXPECT_EQ(nullptr, box.GetShape());
    EXPECT_TRUE(LoggedError(kIllegal));

    // Without this the box's message would still be in the log and would satisfy the sphere's
    // check below.
    ClearLog();
    GameObject& b = MakeObject("B", {0.0f, 0.0f, 0.0f}, false);
    SphereCollider& sphere = Add<SphereCollider>(b);
    // The radius stays valid here: a centre that is not finite is enough to refuse the shape.
    sphere.SetCenter({std::numeric_limits<float>::infinity(), 0.0f, 0.0f});
    sphere.RecreateShape();
    EXPECT_EQ(nullptr, sphere.GetShape());
    EXPECT_TRUE(LoggedError(kIllegal));

    // A zero-sized box still gets a shape with zero extents, a zero radius the smallest radius.
    ClearLog();
    GameObject& c = MakeObject("C", {0.0f, 0.0f, 0.0f}, false);
    BoxCollider& flat = Add<BoxCollider>(c);
    flat.SetSize({0.0f, 0.0f, 0.0f});
    ASSERT_NE(nullptr, flat.GetShape());
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 0.0f, 0.0f}), flat.GetShape()->GetDimensions(), 0.0f);
    // Zero sizes count as legal input, so they must not log the illegal parameters message.
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(PhysicsTest, CollidersFitTheOwnersLocalBoxWhenAddedAndResetOtherwise)
{
    // The function must be installed before the colliders are added, because the fitting happens
    // as part of adding them.
    SetRendererOrMeshLocalAABBFunction(&LocalBoxOfOwner);
    BoxCollider& fitted = Add<BoxCollider>(MakeObject("Rendered", {0.0f, 0.0f, 0.0f}, false));
    // Twice the extents: 2 x 2, 2 x 3 and 2 x 0.5. The centre is taken over as it is.
    EXPECT_VECTOR_NEAR(Vector3f({4.0f, 6.0f, 1.0f}), fitted.GetSize(), 0.0f);
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 1.0f, 0.0f}), fitted.GetCenter(), 0.0f);
    CapsuleCollider& capsule = Add<CapsuleCollider>(MakeObject("Rendered", {0.0f, 0.0f, 0.0f}, false));
    // The radius is the larger of the X and Z extents, max(2, 0.5), and the height is twice the Y
    // extent.
    EXPECT_EQ(2.0f, capsule.GetRadius());
    EXPECT_EQ(6.0f, capsule.GetHeight());
    SphereCollider& sphere = Add<SphereCollider>(MakeObject("Rendered", {0.0f, 0.0f, 0.0f}, false));
    // The sphere takes the largest of the three extents, here Y.
    EXPECT_EQ(3.0f, sphere.GetRadius());
    // The function returns false for this name, so the box keeps its reset size of 1.
    BoxCollider& plain = Add<BoxCollider>(MakeObject("Empty", {0.0f, 0.0f, 0.0f}, false));
    EXPECT_VECTOR_NEAR(Vector3f({1.0f, 1.0f, 1.0f}), plain.GetSize(), 0.0f);
    // The function is set globally and not on an object of this test, so it is removed here to
    // keep it from fitting colliders made later.
    SetRendererOrMeshLocalAABBFunction(nullptr);
}

TEST_F(PhysicsTest, AChildColliderIsAShapeOfTheParentsBodyPosedWithoutScale)
{
    GameObject& parent = MakeObject("Body", {1.0f, 0.0f, 0.0f}, true);
    TransformOf(parent).SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& child = MakeObject("Child", {1.0f, 3.0f, 0.0f}, false);
    Parent(child, parent);
    // Set after parenting, so that the child's lossy scale is exactly the parent's 2. The unit box
    // then has half sizes of 0.5 x 2 = 1.
    TransformOf(child).SetLocalScale({1.0f, 1.0f, 1.0f});
    BoxCollider& box = Add<BoxCollider>(child);
    Rigidbody& body = *parent.GetComponent<Rigidbody>();
    ASSERT_EQ(&body, box.GetAttachedRigidbody());
    EXPECT_EQ(body.GetActor(), &box.GetShape()->GetActor());
    // The offset from the body in world units: (1, 3, 0) minus (1, 0, 0). Dividing by the parent's
    // scale would wrongly give a Y of 1.5.
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 3.0f, 0.0f}), box.GetShape()->GetLocalPose().position, 1e-5f);
    // The child inherits the parent's scale, which goes into the box size instead.
    EXPECT_VECTOR_NEAR(Vector3f({1.0f, 1.0f, 1.0f}), box.GetShape()->GetDimensions(), 1e-6f);
    // All of the mass sits in the one solid shape.
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 3.0f, 0.0f}), body.GetCenterOfMass(), 1e-5f);

    // Reparenting under an unrelated object makes it static; between children of one body it stays.
    GameObject& other = MakeObject("Other", {5.0f, 0.0f, 0.0f}, false);
    // Parenting keeps the child's world position, so the static shape must still stand at (1, 3,
    // 0) although its new parent is at X = 5.
    Parent(child, other);
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_VECTOR_NEAR(Vector3f({1.0f, 3.0f, 0.0f}), box.GetShape()->GetGlobalPose().position, 1e-5f);
    Parent(child, parent);
    GameObject& sibling = MakeObject("Sibling", {0.0f, 0.0f, 0.0f}, false);
    Parent(sibling, parent);
    // Remembered to show that moving the child between parents under the same body keeps the very
    // same shape instead of rebuilding it.
    KitShape* shape = box.GetShape();
    Parent(child, sibling);
    EXPECT_EQ(shape, box.GetShape());
    EXPECT_EQ(&body, box.GetAttachedRigidbody());
}

TEST_F(PhysicsTest, TriggersDoNotTakeMassAndSolidShapesShareTheBodysMass)
{
    GameObject& object = MakeObject("Body", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody& body = *object.GetComponent<Rigidbody>();
    body.SetMass(6.0f);
    GameObject& left = MakeObject("Left", {-1.0f, 0.0f, 0.0f}, false);
    GameObject& right = MakeObject("Right", {2.0f, 0.0f, 0.0f}, false);
    Parent(left, object);
    Parent(right, object);
    Add<BoxCollider>(left);
    BoxCollider& big = Add<BoxCollider>(right);
    // Resizing after the collider was added must shift the centre of mass too. With equal volumes
    // it would lie at 0.5 instead of 1.
    big.SetSize({2.0f, 1.0f, 1.0f});
    // Volumes 1 and 2: the centre of mass lies a third of the way from the big box to the small one.
    EXPECT_NEAR(6.0f, body.GetMass(), 1e-5f);
    EXPECT_NEAR((-1.0f * 1.0f + 2.0f * 2.0f) / 3.0f, body.GetCenterOfMass().x, 1e-5f);

    GameObject& sensor = MakeObject("Sensor", {5.0f, 0.0f, 0.0f}, false);
    Parent(sensor, object);
    SphereCollider& trigger = Add<SphereCollider>(sensor);
    trigger.SetIsTrigger(true);
    // The sphere was solid when added, so becoming a trigger has to take its share out again. If
    // it still counted, its place at X = 5 would pull the centre beyond 1.
    EXPECT_NEAR(1.0f, body.GetCenterOfMass().x, 1e-5f);
    EXPECT_EQ(kKitShapeTrigger, trigger.GetShape()->GetFlags() & kKitShapeTrigger);
}

TEST_F(PhysicsTest, TriggersIgnoreRaysWhenTheSettingSaysSoAndSolidShapesNever)
{
    Manager().SetRaycastsHitTriggers(false);
    SphereCollider& sphere = Add<SphereCollider>(MakeObject("Sensor", {0.0f, 0.0f, 0.0f}, false));
    // The setting is already off, yet a solid sphere must stay visible to rays.
    EXPECT_EQ(0u, sphere.GetShape()->GetFlags() & kKitShapeDisableRaycasting);
    sphere.SetIsTrigger(true);
    // Compares the whole flag word, so the trigger must carry both bits and no others. Turning it
    // solid again has to clear both.
    EXPECT_EQ(uint32_t(kKitShapeDisableRaycasting | kKitShapeTrigger), sphere.GetShape()->GetFlags());
    sphere.SetIsTrigger(false);
    EXPECT_EQ(0u, sphere.GetShape()->GetFlags());
}

TEST_F(PhysicsTest, DestroyingOnlyTheBodyLeavesItsColliderStaticInPlace)
{
    GameObject& object = MakeObject("Crate", {0.0f, 0.0f, 0.0f}, true);
    BoxCollider& box = Add<BoxCollider>(object);
    Rigidbody& body = *object.GetComponent<Rigidbody>();
    // Without gravity the crate moves along X alone: ten steps of 0.02 s at speed 1 give the 0.2
    // checked below.
    body.SetUseGravity(false);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    Step(10);
    const Vector3f where = PositionOf(object);
    ASSERT_NEAR(0.2f, where.x, 1e-4f);
    // The reference body dangles from here on. The collider reaches its new state through box, and
    // the later body gets a reference of its own.
    DestroyObjectWithChecks(&body, false);
    ASSERT_EQ(nullptr, object.GetComponent<Rigidbody>());
    ASSERT_NE(nullptr, box.GetShape());
    // The actor now holding the shape has no Rigidbody behind it, which its null userData shows.
    EXPECT_EQ(nullptr, box.GetShape()->GetActor().userData);
    EXPECT_VECTOR_NEAR(where, box.GetShape()->GetGlobalPose().position, 1e-5f);
    EXPECT_EQ(1, GetMainScene()->GetStaticShapeCount());
    // Adding a body again takes the static collider over.
    Rigidbody& again = Add<Rigidbody>(object);
    EXPECT_EQ(again.GetActor(), &box.GetShape()->GetActor());
    // The shape has to leave the static count when the new body takes it, or it would be in the
    // scene twice.
    EXPECT_EQ(0, GetMainScene()->GetStaticShapeCount());
}

TEST_F(PhysicsTest, ContinuousModesGiveEveryShapeItsSkeletonAndRebuildOnlyOnChange)
{
    GameObject& object = MakeObject("Fast", {0.0f, 0.0f, 0.0f}, true);
    Rigidbody& body = *object.GetComponent<Rigidbody>();
    BoxCollider& box = Add<BoxCollider>(object);
    EXPECT_EQ(nullptr, box.GetShape()->GetCCDSkeleton());
    body.SetCollisionDetectionMode(2);
    // Fetched again because the mode change may have replaced the shape read before it. Mode 2
    // gives a skeleton and the dynamic against dynamic flag, mode 1 the skeleton alone, and mode 0
    // neither.
    KitShape* rebuilt = box.GetShape();
    EXPECT_NE(nullptr, rebuilt->GetCCDSkeleton());
    EXPECT_EQ(uint32_t(kKitShapeDynamicDynamicCCD), rebuilt->GetFlags() & kKitShapeDynamicDynamicCCD);
    // Setting the mode it already has must keep the same shape, so the pointers are compared.
    body.SetCollisionDetectionMode(2);
    EXPECT_EQ(rebuilt, box.GetShape());
    body.SetCollisionDetectionMode(1);
    EXPECT_NE(nullptr, box.GetShape()->GetCCDSkeleton());
    EXPECT_EQ(0u, box.GetShape()->GetFlags() & kKitShapeDynamicDynamicCCD);
    body.SetCollisionDetectionMode(0);
    EXPECT_EQ(nullptr, box.GetShape()->GetCCDSkeleton());
}

TEST_F(PhysicsTest, BoundsAndClosestPointsOfShapesAndBodies)
{
    GameObject& object = MakeObject("Box", {0.0f, 0.0f, 0.0f}, false);
    BoxCollider& box = Add<BoxCollider>(object);
    Vector3f point;
    float sqrDistance;
    // Both results come back through the reference arguments. The nearest face of the unit box is
    // at X = 0.5, so the distance is 2.5 and its square 6.25.
    box.ClosestPointOnBounds({3.0f, 0.0f, 0.0f}, point, sqrDistance);
    EXPECT_VECTOR_NEAR(Vector3f({0.5f, 0.0f, 0.0f}), point, 1e-5f);
    EXPECT_NEAR(2.5f * 2.5f, sqrDistance, 1e-4f);
    // A point inside the box counts as distance 0, not as the distance to the nearest face.
    box.ClosestPointOnBounds({0.1f, 0.2f, 0.0f}, point, sqrDistance);
    EXPECT_EQ(0.0f, sqrDistance);

    // Without a shape: the Transform's position with zero extents.
    box.SetEnabled(false);
    const AABB none = box.GetWorldBounds();
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 0.0f, 0.0f}), none.m_Extent, 0.0f);
    box.SetEnabled(true);
    EXPECT_NE(nullptr, box.GetShape());
    // Enabling a collider on an inactive object must not build a shape: it takes both an enabled
    // collider and an active object.
    object.SetActive(false);
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_EQ(nullptr, box.GetShape());
}

TEST_F(PhysicsTest, ExplosionsFallOffWithDistanceAndPushFromTheLoweredCentre)
{
    // The fall-off is 1 - distance / radius, measured to the nearest point of the box: 3 - 0.5 =
    // 2.5 gives 1 - 2.5 / 5 = 0.5. Lowering the centre changes the direction of the push but not
    // the fall-off. In the last row the distance from the lowered point would be 1.5 and leave a
    // speed of 7, not 10.
    const struct
    {
        Vector3f center;
        float radius, upwards;
        Vector3f velocity; // after the impulse of 10 on a 1 kg unit box at the origin
    } cases[] = {
        {{3.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {-10.0f, 0.0f, 0.0f}},    // radius 0: no fall-off
        {{3.0f, 0.0f, 0.0f}, 5.0f, 0.0f, {-5.0f, 0.0f, 0.0f}},     // 2.5 of 5 away: half
        {{0.0f, 0.0f, 0.0f}, 5.0f, 0.0f, {0.0f, 10.0f, 0.0f}},     // inside: straight up
        {{0.0f, 0.0f, 0.0f}, 5.0f, 2.0f, {0.0f, 10.0f, 0.0f}},     // lowered by 2 under the box
    };
    for (const auto& c : cases)
    {
        GameObject& object = MakeObject("Crate", {0.0f, 0.0f, 0.0f}, true);
        Rigidbody& body = *object.GetComponent<Rigidbody>();
        Add<BoxCollider>(object);
        // The last argument selects the impulse mode, which changes the velocity at once, so it
        // can be read without a step.
        body.AddExplosionForce(10.0f, c.center, c.radius, c.upwards, 1);
        EXPECT_VECTOR_NEAR(c.velocity, body.GetVelocity(), 1e-4f);
        // Removed so that the next row's crate does not share the origin with this one.
        DestroyGameObjectHierarchy(object);
    }
}

TEST_F(PhysicsTest, MaterialCombineModesConvertAndOutOfRangeValuesAreLogged)
{
    PhysicMaterial& material = *static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material.Reset();
    material.SetName("Rubber");
    material.OnLoadedOrCreated(kDidCreateFromCode);
    // Script and stored numbering swap 1 and 2 and agree on 0 and 3. Values outside 0 to 3 are
    // stored as 0, and the getter converts back, so a script reads the number it set, or 0.
    const struct
    {
        int script, stored;
    } cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {7, 0}, {-1, 0}};
    for (const auto& c : cases)
    {
        material.SetFrictionCombine(c.script);
        EXPECT_EQ(c.stored, material.GetStoredFrictionCombine()) << c.script;
        EXPECT_EQ(c.script >= 0 && c.script < 4 ? c.script : 0, material.GetFrictionCombine()) << c.script;
    }
    // The setter clamps to 1, but the message quotes the rejected value.
    material.SetBounciness(1.5f);
    EXPECT_EQ(1.0f, material.GetBounciness());
    EXPECT_TRUE(LoggedError("Physics material Rubber cannot have bounciness = 1.500000"));
    material.SetDynamicFriction(-2.0f);
    EXPECT_EQ(0.0f, material.GetDynamicFriction());
    EXPECT_TRUE(LoggedError("Physics material Rubber cannot have dynamicFriction = -2.000000"));

    // A direction this short counts as none, so the material stays isotropic. The length of 2
    // below turns anisotropy on and is normalised to 1 in the description.
    material.SetFrictionDirection2({0.0f, 0.05f, 0.0f});
    EXPECT_EQ(0u, material.BuildDesc().flags & kKitMaterialAnisotropic);
    material.SetFrictionDirection2({0.0f, 2.0f, 0.0f});
    EXPECT_EQ(uint32_t(kKitMaterialAnisotropic), material.BuildDesc().flags & kKitMaterialAnisotropic);
    EXPECT_VECTOR_NEAR(Vector3f({0.0f, 1.0f, 0.0f}), material.BuildDesc().dirOfAnisotropy, 0.0f);

    // Values from files are not corrected, only their kit description.
    KitMaterialDesc desc;
    // Reads the scene's own copy by index, which shows that the setters' changes reach the kit and
    // not just the object.
    ASSERT_TRUE(GetMainScene()->GetMaterial(material.GetMaterialIndex(), desc));
    EXPECT_EQ(1.0f, desc.restitution);
    EXPECT_GT(material.GetMaterialIndex(), 2);
}

TEST_F(PhysicsTest, TheDefaultMaterialIsCopiedIntoMaterialZeroAndFollowsItsChanges)
{
    KitMaterialDesc desc;
    ASSERT_TRUE(GetMainScene()->GetMaterial(0, desc));
    EXPECT_EQ(0.6f, desc.dynamicFriction);
    PhysicMaterial& ice = *static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ice.Reset();
    ice.OnLoadedOrCreated(kDidCreateFromCode);
    ice.SetDynamicFriction(0.05f);
    // Material zero receives a copy of the values, so the later friction change on ice must be
    // copied into it again.
    Manager().SetDefaultMaterial(&ice);
    ASSERT_TRUE(GetMainScene()->GetMaterial(0, desc));
    EXPECT_EQ(0.05f, desc.dynamicFriction);
    ice.SetDynamicFriction(0.1f);
    ASSERT_TRUE(GetMainScene()->GetMaterial(0, desc));
    EXPECT_EQ(0.1f, desc.dynamicFriction);

    // Own copies for colliders: one per collider, named after the shared material.
    ice.SetName("Ice");
    // The second argument identifies the owner of the copy. Asking again with the copy and the
    // same owner returns it unchanged instead of copying the copy.
    PhysicMaterial* first = GetInstantiatedPhysicMaterial(&ice, 1234);
    EXPECT_STREQ("Ice (Instance)", first->GetName());
    EXPECT_EQ(0.1f, first->GetDynamicFriction());
    EXPECT_EQ(first, GetInstantiatedPhysicMaterial(first, 1234));
    // Without a shared material the result is still a usable material of its own, with a separate
    // index in the scene.
    PhysicMaterial* fresh = GetInstantiatedPhysicMaterial(nullptr, 99);
    EXPECT_STREQ("Default (Instance)", fresh->GetName());
    EXPECT_NE(first->GetMaterialIndex(), fresh->GetMaterialIndex());
}
