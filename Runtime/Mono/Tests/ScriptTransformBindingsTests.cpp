/*
 * Checks the managed Transform and Behaviour bindings against the native scene objects behind
 * them. A test builds native transforms, passes their wrappers to static methods of managed caller
 * classes, and compares what comes back, or what the native object now holds, with values worked
 * out by hand or by native code. The fixture starts the runtime and a fresh scene for each test
 * and offers typed wrappers around one call helper. A few tests call the native binding functions
 * directly, where the result is easier to see without script code between.
 */
#include "Mono/ScriptTransformBindings.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "TestSupport/SceneObjectRuntime.h"
#include "Mono/Tests/ScriptingTestSupport.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/CloneObject.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

using namespace scripting_test;

namespace
{
// Values for the space argument of the managed Translate and Rotate callers.
constexpr int kWorld = 0;
constexpr int kLocal = 1;

// Scene transforms handed to the managed Transform through their wrappers.
class ScriptTransform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartRuntime());
        StartSceneObjectRuntime();
    }
    void TearDown() override { StopSceneObjectRuntime(); }

    static Transform& Make(const char* name, Transform* parent = nullptr)
    {
        // The game object comes with its transform, and the reference stays valid until a test or
        // the end of the scene deletes it.
        Transform& t = *CreateGameObjectWithTransform(name)->GetComponent<Transform>();
        if (parent)
            t.SetParent(parent);
        return t;
    }
    // A wrapper whose transform has been destroyed.
    static ScriptingObjectPtr DeadWrapper()
    {
        Transform& t = Make("dead");
        // The wrapper must be made while the transform lives. The game object is also fetched now,
        // because it is reached through the transform that is deleted first.
        ScriptingObjectPtr wrapper = ObjectToScriptingObject(&t);
        GameObject* gameObject = t.GetGameObjectPtr();
        DeleteObjectNow(&t);
        DeleteObjectNow(gameObject);
        return wrapper;
    }

    // Calls a static method of MonoTests.TransformCallers.
    static ScriptingObjectPtr Call(const char* name, std::initializer_list<ScriptArg> args)
    {
        return CallStatic("TransformCallers", name, args);
    }
    static Vector3f CallVector(const char* name, std::initializer_list<ScriptArg> args)
    {
        // The boxed result is copied out here, so no pointer into managed memory is kept. The
        // managed method must return a boxed vector, since null has nothing to unbox.
        return *static_cast<Vector3f*>(mono_object_unbox(Call(name, args)));
    }
    static std::string CallString(const char* name, std::initializer_list<ScriptArg> args)
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(name, args)));
    }
    static Transform* CallTransform(const char* name, std::initializer_list<ScriptArg> args)
    {
        return ScriptingObjectToNative<Transform>(Call(name, args));
    }
    static std::string Ids(std::initializer_list<Transform*> transforms)
    {
        // Puts a comma after the last ID too, to match the text of the managed ChildIDs method:
        // IDs 4 and 7 give "4,7,".
        std::string text;
        for (Transform* t : transforms)
            text += std::to_string(t->GetInstanceID()) + ",";
        return text;
    }
};

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

// Same rotation (either sign of the quaternion).
void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, const char* what)
{
    // For unit quaternions the dot product is 1 or -1 when they describe the same rotation, as q
    // and -q do, hence the absolute value below.
    const float dot = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
    EXPECT_NEAR(1.0F, std::fabs(dot), 1e-5F) << what;
}

Quaternionf EulerDegrees(float x, float y, float z)
{
    // The factor turns degrees into radians: 90 becomes about 1.5708.
    return EulerToQuaternion(Vector3f{x, y, z} * 0.0174532924F);
}
}

TEST_F(ScriptTransform, TranslateMovesInLocalSpaceByDefaultAndInWorldSpaceWhenAsked)
{
    Transform& t = Make("mover");
    // This turn sends local x to world -z and local z to world x, so a step taken in the wrong
    // space ends on another axis. The position carries over from check to check: (0,0,-1), then
    // (1,0,-1), then (3,0,-1).
    t.SetLocalEulerAngles({0, 90, 0});
    Call("TranslateDefault", {t, 1.0, 0.0, 0.0});
    ExpectNear({0, 0, -1}, t.GetPosition(), 1e-5F, "local +x after a quarter turn about y is world -z");
    Call("Translate", {t, 1.0, 0.0, 0.0, kWorld});
    ExpectNear({1, 0, -1}, t.GetPosition(), 1e-5F, "world +x");
    Call("Translate", {t, 0.0, 0.0, 2.0, kLocal});
    ExpectNear({3, 0, -1}, t.GetPosition(), 1e-5F, "local +z is world +x");

    // Relative to another transform: its directions; a null or destroyed one means world space.
    Transform& other = Make("other");
    // A quarter roll about z sends x to y, so a step of 1 along the other transform's x raises y
    // from 0 to 1.
    other.SetLocalEulerAngles({0, 0, 90});
    Call("TranslateRelative", {t, 1.0, 0.0, 0.0, other});
    ExpectNear({3, 1, -1}, t.GetPosition(), 1e-5F, "relative to a rolled transform");
    // Two calls share one check: each adds 1 to world x, taking it from 3 to 5. Falling back to
    // the mover's own axes would change z instead.
    Call("TranslateRelative", {t, 1.0, 0.0, 0.0, ScriptingObjectPtr(nullptr)});
    Call("TranslateRelative", {t, 1.0, 0.0, 0.0, DeadWrapper()});
    ExpectNear({5, 1, -1}, t.GetPosition(), 1e-5F, "null and destroyed relative transforms");
}

TEST_F(ScriptTransform, ReparentingThroughTheParentPropertyKeepsTheWorldPlacement)
{
    Transform& parent = Make("parent");
    // Offset, turn and scale all differ from the identity, so a reparenting that kept the local
    // values would visibly move the child.
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child");
    child.SetPosition({1, 2, 3});
    child.SetLocalEulerAngles({0, 30, 0});
    // Copied before the parent changes, as the reference for the world rotation afterwards.
    const Quaternionf worldRotation = child.GetRotation();

    Call("SetParent", {child, parent});
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(CallTransform("GetParent", {child}), &parent);
    ExpectNear({1, 2, 3}, child.GetPosition(), 1e-4F, "world position stays");
    ExpectSameRotation(worldRotation, child.GetRotation(), "world rotation stays");
    // Worked through: (1,2,3) minus (10,0,0) is (-9,2,3), undoing the quarter turn gives
    // (-3,2,-9), and halving gives (-1.5,1,-4.5).
    ExpectNear(parent.InverseTransformPoint({1, 2, 3}), child.GetLocalPosition(), 1e-5F, "local position in the parent's space");

    // The cast gives the null a type, so it is passed as an object argument.
    Call("SetParent", {child, ScriptingObjectPtr(nullptr)});
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(CallTransform("GetParent", {child}), nullptr);
    ExpectNear({1, 2, 3}, child.GetLocalPosition(), 1e-4F, "a root's local position is its world position");

    // Attached again first. The child is a root at this point, so without this the destroyed
    // parent would have nothing to undo.
    Call("SetParent", {child, parent});
    Call("SetParent", {child, DeadWrapper()});
    EXPECT_EQ(child.GetParent(), nullptr) << "a destroyed parent means the root";
    ExpectNear({1, 2, 3}, child.GetPosition(), 1e-4F, "world position stays");

    // A cycle is refused quietly.
    Call("SetParent", {child, parent});
    // The parent is a root before this call and must still be one after it, which shows that the
    // change was dropped.
    Call("SetParent", {parent, child});
    EXPECT_EQ(parent.GetParent(), nullptr);
}

TEST_F(ScriptTransform, RotateInLocalAndWorldSpace)
{
    Transform& parent = Make("parent");
    // The tilted parent makes local and world axes differ. Under an unturned parent both spaces
    // would give the same result here.
    parent.SetLocalEulerAngles({0, 0, 45});
    Transform& t = Make("t", &parent);
    t.SetLocalRotation(EulerDegrees(10, 20, 30));
    // Each expected value starts from a rotation read just before the call, since the calls build
    // on one another.
    const Quaternionf local = t.GetLocalRotation();
    Call("Rotate", {t, 0.0, 90.0, 0.0, kLocal});
    // In a product the right factor acts first on a vector. Multiplying on the right therefore
    // turns about the transform's own axes, and on the left, as in the world case, about the
    // world's.
    ExpectSameRotation(local * EulerDegrees(0, 90, 0), t.GetLocalRotation(), "local: applied after the own rotation");

    const Quaternionf world = t.GetRotation();
    Call("Rotate", {t, 0.0, 90.0, 0.0, kWorld});
    ExpectSameRotation(EulerDegrees(0, 90, 0) * world, t.GetRotation(), "world: applied before the world rotation");

    // Axis and angle: degrees, axis in the space asked for.
    const Quaternionf before = t.GetRotation();
    Call("RotateAxis", {t, 1.0, 0.0, 0.0, 90.0, kWorld});
    // Serves both axis checks: only the side it is multiplied on changes between world and local.
    Quaternionf quarterX = EulerDegrees(90, 0, 0);
    ExpectSameRotation(quarterX * before, t.GetRotation(), "world axis");
    const Quaternionf again = t.GetRotation();
    Call("RotateAxis", {t, 1.0, 0.0, 0.0, 90.0, kLocal});
    ExpectSameRotation(again * quarterX, t.GetRotation(), "local axis");
}

TEST_F(ScriptTransform, RotateAroundAPointTakesDegreesAndTheAxisFormRadians)
{
    Transform& t = Make("orbiter");
    t.SetPosition({2, 0, 0});
    // The arguments are the point (1,0,0), the axis (0,1,0) and 90 degrees. The offset from the
    // point is (1,0,0), which turns to (0,0,-1) and puts the transform at (1,0,-1).
    Call("RotateAroundPoint", {t, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 90.0});
    ExpectNear({1, 0, -1}, t.GetPosition(), 1e-5F, "quarter turn about the point");
    ExpectSameRotation(EulerDegrees(0, 90, 0), t.GetRotation(), "turned with the orbit");

    Transform& spinner = Make("spinner");
    // Taken as degrees, this angle would barely turn the transform. As radians it is just short of
    // half a turn, and the looser tolerance covers the missing digits.
    Call("RotateAroundRadians", {spinner, 0.0, 1.0, 0.0, 3.14159});
    ExpectNear({0, 0, -1}, RotateVectorByQuat(spinner.GetRotation(), {0, 0, 1}), 1e-4F, "half a turn");
    const Quaternionf kept = spinner.GetLocalRotation();
    // The axis has length 0.001. The comparison below is exact because the stored rotation must
    // not be rewritten at all, not even with a nearly equal value.
    Call("RotateAroundRadians", {spinner, 0.0, 0.0, 0.001, 1.0});
    EXPECT_TRUE(kept == spinner.GetLocalRotation()) << "a too short axis changes nothing";
}

TEST_F(ScriptTransform, LookAtTurnsForwardOntoTheTargetWithItsFallbacks)
{
    Transform& t = Make("looker");
    t.SetPosition({1, 1, 1});
    // The direction is (4,1,1) minus (1,1,1), which is (3,0,0), so forward becomes +x.
    Call("LookAtPoint", {t, 4.0, 1.0, 1.0});
    ExpectNear({1, 0, 0}, CallVector("Forward", {t}), 1e-5F, "forward points at the target");
    ExpectNear({0, 1, 0}, CallVector("Up", {t}), 1e-5F, "up stays up");

    const Quaternionf kept = t.GetLocalRotation();
    // Target and position coincide, so the direction has no length and gives no rotation.
    Call("LookAtPoint", {t, 1.0, 1.0, 1.0});
    EXPECT_TRUE(kept == t.GetLocalRotation()) << "looking at the own position changes nothing";

    // The direction is (0,4,0), parallel to the up axis, so up and forward cannot span a frame.
    // The expected rotation is the one that carries +z onto +y, whatever the transform's rotation
    // was before.
    Call("LookAtPoint", {t, 1.0, 5.0, 1.0});
    Matrix3x3f m;
    FromToRotationMatrix({0, 0, 1}, {0, 1, 0}, m);
    ExpectSameRotation(MatrixToQuaternion(m), t.GetRotation(), "straight up falls back to the from-to rotation");
    ExpectNear({0, 1, 0}, CallVector("Forward", {t}), 1e-5F, "forward is up");

    // Taken after the upward look, so this check compares with a rotation that is not the
    // identity.
    const Quaternionf before = t.GetLocalRotation();
    Call("LookAtTarget", {t, DeadWrapper()});
    EXPECT_TRUE(before == t.GetLocalRotation()) << "a destroyed target changes nothing";
    Transform& target = Make("target");
    // Seen from (1,1,1) the target lies along (0,0,-4), hence a forward of -z.
    target.SetPosition({1, 1, -3});
    Call("LookAtTarget", {t, target});
    ExpectNear({0, 0, -1}, CallVector("Forward", {t}), 1e-5F, "at the target transform");
}

TEST_F(ScriptTransform, LocalRotationIsStoredNormalisedOrAsIdentity)
{
    Transform& t = Make("t");
    // An all-zero quaternion has no length to divide by, so identity is stored in its place.
    Call("SetLocalRotation", {t, 0.0, 0.0, 0.0, 0.0});
    EXPECT_TRUE(t.GetLocalRotation() == Quaternionf::identity());
    // Dividing by the length 2 gives identity exactly, so the check can compare without a
    // tolerance.
    Call("SetLocalRotation", {t, 0.0, 0.0, 0.0, 2.0});
    EXPECT_TRUE(t.GetLocalRotation() == Quaternionf::identity());
    // The length of (0,3,0,4) is 5, so y becomes 3/5 and w becomes 4/5.
    Call("SetLocalRotation", {t, 0.0, 3.0, 0.0, 4.0});
    EXPECT_FLOAT_EQ(0.6F, t.GetLocalRotation().y);
    EXPECT_FLOAT_EQ(0.8F, t.GetLocalRotation().w);

    Call("SetLocalEulerAngles", {t, 90.0, 0.0, 0.0});
    ExpectNear({90, 0, 0}, CallVector("LocalEulerAngles", {t}), 1e-3F, "local Euler angles round trip");
    // A root has no parent rotation to add, so world and local angles must agree.
    ExpectNear({90, 0, 0}, CallVector("EulerAngles", {t}), 1e-3F, "managed conversion of a root");
}

TEST_F(ScriptTransform, DirectionPropertiesAndPointConversions)
{
    Transform& parent = Make("parent");
    parent.SetPosition({0, 5, 0});
    // Unequal scales show whether they leak into the directions: a scaled right vector would come
    // out as (0,0,-4) and not (0,0,-1).
    parent.SetLocalScale({2, 3, 4});
    Transform& t = Make("t", &parent);
    t.SetLocalPosition({1, 0, 0});
    t.SetLocalEulerAngles({0, 90, 0});
    ExpectNear({0, 0, -1}, CallVector("Right", {t}), 1e-5F, "right");
    ExpectNear({1, 0, 0}, CallVector("Forward", {t}), 1e-5F, "forward");
    // Turning (1,2,3) gives (3,2,-1), the local offset makes it (4,2,-1), and the parent's scale
    // and position make it (8,11,-4).
    const Vector3f world = CallVector("TransformPoint", {t, 1.0, 2.0, 3.0});
    ExpectNear(Transform::TransformPoint(&t, {1, 2, 3}), world, 1e-5F, "point to world");
    // Feeds the result back in, with a wider tolerance because the error of both conversions adds
    // up.
    ExpectNear({1, 2, 3}, CallVector("InverseTransformPoint", {t, world.x, world.y, world.z}), 1e-4F, "and back");
    ExpectNear(t.GetWorldScaleLossy(), CallVector("LossyScale", {t}), 1e-5F, "lossy scale");

    Transform& root = Make("root");
    // Straight up is parallel to the default up axis, the same awkward direction as in the look-at
    // test.
    Call("SetForward", {root, 0.0, 1.0, 0.0});
    ExpectNear({0, 1, 0}, CallVector("Forward", {root}), 1e-5F, "forward set straight up");
}

TEST_F(ScriptTransform, SiblingOrderMovesWithinTheParentOnly)
{
    Transform& parent = Make("parent");
    Transform& a = Make("a", &parent);
    Transform& b = Make("b", &parent);
    Transform& c = Make("c", &parent);
    // An index below zero is clamped to the first place, and one past the end, as in the next
    // call, to the last.
    Call("SetSiblingIndex", {c, -5});
    EXPECT_EQ(CallString("ChildIDs", {parent}), Ids({&c, &a, &b}));
    Call("SetSiblingIndex", {c, 1000});
    EXPECT_EQ(CallString("ChildIDs", {parent}), Ids({&a, &b, &c}));
    // The index counts places once the child has been taken out: b and c remain, and a goes in at
    // 1, giving b, a, c.
    Call("SetSiblingIndex", {a, 1});
    EXPECT_EQ(CallString("ChildIDs", {parent}), Ids({&b, &a, &c}));
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(Call("GetSiblingIndex", {a}))), 1);

    // A root has no parent whose child list could be reordered, so the request has no effect on
    // its index.
    Call("SetSiblingIndex", {parent, 3});
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(Call("GetSiblingIndex", {parent}))), 0) << "a root has index 0";
}

TEST_F(ScriptTransform, HierarchyQueriesAndDetachingChildren)
{
    Transform& root = Make("root");
    Transform& arm = Make("arm", &root);
    Transform& hand = Make("hand", &arm);
    EXPECT_EQ(CallTransform("Find", {root, "arm/hand"}), &hand);
    // Each ".." climbs one level: from hand to arm, then to root.
    EXPECT_EQ(CallTransform("Find", {hand, "../.."}), &root);
    EXPECT_EQ(CallTransform("Find", {root, "leg"}), nullptr);
    EXPECT_EQ(CallTransform("Root", {hand}), &root);
    EXPECT_EQ(CallTransform("Root", {root}), &root);
    EXPECT_TRUE(IsBoxedTrue(Call("IsChildOf", {hand, root})));
    // A transform counts as a child of itself, and the relation reaches through several levels, as
    // hand under root shows.
    EXPECT_TRUE(IsBoxedTrue(Call("IsChildOf", {hand, hand})));
    EXPECT_FALSE(IsBoxedTrue(Call("IsChildOf", {root, hand})));

    root.SetPosition({0, 1, 0});
    // With the root moved and turned, arm stands at (0,1,-1) and other at (2,1,0). Keeping local
    // values on detaching would put them elsewhere.
    root.SetLocalEulerAngles({0, 90, 0});
    arm.SetLocalPosition({1, 0, 0});
    Transform& other = Make("other", &root);
    other.SetLocalPosition({0, 0, 2});
    // Read before detaching, while the parent still takes part in the world positions.
    const Vector3f armWorld = arm.GetPosition(), otherWorld = other.GetPosition();
    Call("DetachChildren", {root});
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(arm.GetParent(), nullptr);
    EXPECT_EQ(other.GetParent(), nullptr);
    ExpectNear(armWorld, arm.GetPosition(), 1e-5F, "arm stays in place");
    ExpectNear(otherWorld, other.GetPosition(), 1e-5F, "other stays in place");
    EXPECT_EQ(hand.GetParent(), &arm) << "grandchildren stay with their parent";
}

TEST_F(ScriptTransform, EnumeratorReadsTheLiveChildCount)
{
    Transform& parent = Make("parent");
    Transform& a = Make("a", &parent);
    Transform& b = Make("b", &parent);
    Transform& c = Make("c", &parent);
    Transform& d = Make("d", &parent);
    EXPECT_EQ(CallString("ChildIDs", {parent}), Ids({&a, &b, &c, &d}));
    // Detaching the current child shifts the rest down: every second child is seen, and it stops early.
    EXPECT_EQ(CallString("EnumerateWhileDetaching", {parent}), Ids({&a, &c}));
    // Trace: index 0 is a, and detaching it leaves b, c, d. Index 1 is now c, and detaching it
    // leaves b, d. Index 2 is no longer below the count of 2, so the walk ends.
    EXPECT_EQ(CallString("ChildIDs", {parent}), Ids({&b, &d}));
}

// The gathering a layout makes in one call: the children in order, those inactive in the
// hierarchy left out only when asked, and none active under an inactive parent.
TEST_F(ScriptTransform, ChildrenGatheredInOrderWithOrWithoutTheInactiveOnes)
{
    Transform& parent = Make("parent");
    Transform& a = Make("a", &parent);
    Transform& off = Make("off", &parent);
    Transform& c = Make("c", &parent);
    // Must not turn up in any result, as only direct children are gathered.
    Make("grandchild", &c);
    off.GetGameObject().SetActive(false);
    auto gathered = [](Transform& t, bool activeOnly) {
        std::vector<Transform*> found;
        // Room for exactly the three direct children. The returned count, not the array length,
        // says how many slots were filled, which matters when the inactive one is left out.
        ScriptingArrayPtr array = ScriptingArrayNew(ClassIDToScriptingClass(Transform::kClassID), 3);
        const int count = ScriptTransform_FillChildren(&t, array, activeOnly);
        for (int i = 0; i < count; ++i)
            found.push_back(ScriptingObjectToNative<Transform>(ScriptingArrayGetObjectElement(array, i)));
        return found;
    };
    EXPECT_EQ(gathered(parent, false), (std::vector<Transform*>{&a, &off, &c}));
    EXPECT_EQ(gathered(parent, true), (std::vector<Transform*>{&a, &c}));
    EXPECT_EQ(gathered(off, true), std::vector<Transform*>{}) << "no children";
    // The children's own active flags stay as they were, yet none is active in the hierarchy any
    // more. Asking for all of them still gives three.
    parent.GetGameObject().SetActive(false);
    EXPECT_EQ(gathered(parent, true), std::vector<Transform*>{}) << "under an inactive parent none is active";
    EXPECT_EQ(gathered(parent, false), (std::vector<Transform*>{&a, &off, &c}));
}

// A changed transform answers true once and its flag is cleared; an unchanged one answers false.
TEST_F(ScriptTransform, TakingTheChangedFlagAnswersOnceAndClearsIt)
{
    Transform& t = Make("t");
    // Building the transform may already have set the flag, so the test starts from a known state.
    t.SetHasChanged(false);
    EXPECT_FALSE(ScriptTransform_TakeHasChanged(&t));
    t.SetLocalPosition({1, 2, 3});
    ASSERT_TRUE(t.GetHasChanged());
    EXPECT_TRUE(ScriptTransform_TakeHasChanged(&t));
    // Read on the native object, to show that the flag itself was cleared and not just the answer.
    EXPECT_FALSE(t.GetHasChanged());
    EXPECT_FALSE(ScriptTransform_TakeHasChanged(&t)) << "once";
}

TEST_F(ScriptTransform, BadInputRaisesTheExceptionsScriptsSee)
{
    Transform& t = Make("t");
    // With a single child, index 1 equals the count and is the first one out of bounds.
    Make("child", &t);
    // The first text picks what the managed method tries. The second is the exception's class
    // name, a colon and its message, or "none" when nothing was raised.
    struct Case
    {
        const char* what;
        const char* raised;
    } cases[] = {
        {"childAtCount", "OrbelException:Transform child out of bounds"},
        {"childAtMinusOne", "OrbelException:Transform child out of bounds"},
        {"isChildOfNull", "NullReferenceException:"},
        {"findNull", "NullReferenceException:(null)"},
        {"position", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallString("Raised", {t, c.what}), c.raised) << c.what;
    // Reading the position succeeds on the live transform above, so the exception here comes from
    // the destroyed native object alone.
    EXPECT_EQ(CallString("Raised", {DeadWrapper(), "position"}), "NullReferenceException:");
}

TEST_F(ScriptTransform, DetachChildrenStopsWhenTheHierarchyRefusesAChange)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    child.GetGameObjectPtr()->WillDestroyGameObject(); // marks it as being destroyed
    // The marked child cannot be moved, so the child count does not reach zero. A loop waiting for
    // zero would not end, and returning at all is part of what is tested.
    ScriptTransform_DetachChildren(&parent);
    EXPECT_EQ(parent.GetChildCount(), 1);
}

TEST_F(ScriptTransform, BehaviourGuiLayoutFlagAndMissingNativeHalf)
{
    GameObject* gameObject = CreateGameObjectWithTransform("holder");
    std::string error;
    MonoBehaviour* behaviour = AddScriptComponent(*gameObject, TestClass("PlainBehaviour"), &error);
    ASSERT_NE(behaviour, nullptr) << error;
    ScriptingObjectPtr instance = behaviour->GetInstance();
    // Writes the flag when given 0 or 1 and reports it as "on" or "off". The value -1 only reads,
    // which lets the first check see the default.
    auto guiLayout = [&](ScriptingObjectPtr object, int write) {
        ScriptingInvocation invocation(TestClass("BehaviourCallers"), "GuiLayout");
        invocation.Arguments().AddObject(object);
        invocation.Arguments().AddInt(write);
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(invocation.InvokeChecked()));
    };
    EXPECT_EQ(guiLayout(instance, -1), "on");
    EXPECT_EQ(guiLayout(instance, 0), "off");
    // The native flag must follow the managed write, not only the value that scripts read back.
    EXPECT_FALSE(behaviour->GetUseGUILayout());
    EXPECT_EQ(guiLayout(instance, 1), "on");

    // Takes no instance argument: the managed side makes a behaviour without a native half,
    // catches the exception and returns its class name.
    ScriptingInvocation unattached(TestClass("BehaviourCallers"), "GuiLayoutOfUnattached");
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(unattached.InvokeChecked())), "NullReferenceException");
}
