/*
 * Checks transforms through live game objects: scale kinds, world matrices and inverses,
 * reparenting, sibling order, path lookup, repair of bad links, stored fields and change messages.
 * The fixture starts a runtime for the test, Make builds named objects in it, and results are
 * compared with values worked out by hand or multiplied up from local matrices. Errors are read
 * back from the captured log, which set-up empties once the runtime is running. A second fixture
 * adds a listener component that writes delivered messages to gChanges, so their order and flags
 * can be compared as well as their arrival.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Transfer/TypeTree/TypeTree.h"

namespace
{
// Game objects with real transforms, the message table built and log entries captured.
class TransformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Capture begins before the runtime starts, so start-up messages land in it too; they are
        // cleared below so that a test sees just its own.
        log = std::make_unique<LogCapture>();
        StartSceneRuntime({&RegisterClass_Transform});
        LogCapture::s_Entries.clear();
    }
    void TearDown() override
    {
        // The runtime stops while the capture still exists, so anything logged during shutdown is
        // still caught.
        StopSceneRuntime();
        log.reset();
    }
    // Parenting happens after creation and keeps the world placement. Under a parent that has
    // already moved, the new transform therefore gets compensating local values; tests that need
    // plain local values build the hierarchy first or set all three values afterwards.
    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        // The component list is ended by the null pointer.
        const char* components[] = {"Transform", nullptr};
        Transform& t = *CreateGameObject(name, components).GetComponent<Transform>();
        if (parent)
            t.SetParent(parent);
        return t;
    }
    // Rebuilds the matrix from the three local values alone, so products of these do not depend on
    // any matrix the transform has cached.
    static Matrix4x4f LocalMatrixOf(const Transform& t)
    {
        Matrix4x4f m;
        m.MakePositionRotationScale(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
        return m;
    }
    static void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    // q and -q are the same rotation, so the sign of the dot product is dropped. Both inputs must
    // be unit length. The tolerance of 1e-4 lets through a difference of about 0.028 radians, or
    // 1.6 degrees.
    static void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b)
    {
        EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, 1e-4f);
    }

    std::unique_ptr<LogCapture> log;
};

// Builds a unit quaternion from an axis of any nonzero length. A quarter turn about y gives (0,
// 0.707, 0, 0.707), since the half angle is what enters the sine and cosine.
Quaternionf AxisAngle(Vector3f axis, float radians)
{
    axis = Normalize(axis);
    const float s = std::sin(radians / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians / 2)};
}
} // namespace

TEST(TransformScale, ClassifiesEveryScaleKind)
{
    // The kind is a set of bits: 0 for unit scale, 1 for uniform, 2 for non-uniform, with 4 added
    // when an odd number of factors is negative. {1, -1, 1} gives 2 | 4 = 6, while in {2, -1, -1}
    // the two signs cancel and leave 2. {-1, -1, -1} is 6 although its factors are equal, and all
    // zeros count as uniform.
    struct Case { Vector3f scale; int kind; };
    const Case cases[] = {
        {{2, 2.00005f, 2}, 1}, {{1, 1.00005f, 1}, 0}, {{-1, -1, -1}, 6}, {{1, -1, 1}, 6}, {{0, 0, 0}, 1},
        {{2, 1, 1}, 2},        {{2, -1, -1}, 2},
        // x and z differ by more than the tolerance although each neighbour pair is close.
        {{1, 1.00008f, 1.00016f}, 2}, {{3, 3.00008f, 3.00016f}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyLocalScale(c.scale), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

TEST_F(TransformTest, ResetGivesIdentityPlacement)
{
    Transform& t = Make("a");
    EXPECT_EQ(t.GetLocalRotation(), Quaternionf::identity());
    EXPECT_EQ(t.GetLocalScale(), (Vector3f{1, 1, 1}));
    EXPECT_EQ(t.GetScaleKind(), 0);
    // A new transform already counts as changed, before any setter has run.
    EXPECT_TRUE(t.GetHasChanged());
}

TEST_F(TransformTest, DeepChainMatchesTheDirectProduct)
{
    std::vector<Transform*> chain;
    Matrix4x4f expected;
    expected.SetIdentity();
    for (int i = 0; i < 40; ++i)
    {
        Transform& t = Make("link", chain.empty() ? nullptr : chain.back());
        // Links 3, 10, 17, 24, 31 and 38 are mirrored in x. The mirrored factor also differs in
        // size from the other two, so those links are non-uniform.
        const float s = (i % 7 == 3) ? -1.05f : 1.02f;
        // Sets all three local values, replacing the ones Make worked out to hold the new link at
        // the world origin.
        t.SetLocalPositionRotationScale({0.3f * i, 1, -0.5f}, AxisAngle({1, float(i % 3), 2}, 0.1f * i), {s, 1.02f, 1.02f});
        chain.push_back(&t);
        Matrix4x4f next;
        const Matrix4x4f local = LocalMatrixOf(t);
        // The parent product stands on the left, so the chain is multiplied from the root down to
        // the leaf.
        MultiplyMatrices4x4NEON(&expected, &local, &next);
        expected = next;
    }
    Transform& leaf = *chain.back();
    for (int pass = 0; pass < 2; ++pass) // uncached, then after a change in the middle
    {
        Matrix4x4f m;
        const int type = leaf.CalculateLocalToWorldMatrix(m);
        EXPECT_TRUE(CompareMatricesApproximately(m, expected, 1e-3f));
        EXPECT_EQ(type, 2); // six mirrored links cancel out
        Matrix4x4f renderer, scale;
        float uniform = 0;
        // The split matrix and the position and rotation query find the type on their own paths,
        // and both must agree with the full matrix.
        EXPECT_EQ(leaf.CalculateTransformMatrixAndType(renderer, scale, uniform), type);
        Vector3f p;
        Quaternionf q;
        EXPECT_EQ(leaf.GetPositionRotationAndTransformType(p, q), type);
        ExpectNear(leaf.GetPosition(), m.GetPosition(), 1e-3f);
        ExpectNear(p, m.GetPosition(), 1e-3f);

        // Moving link 20 must drop the cached matrix of link 39, nineteen levels below. The
        // expected product is then rebuilt from the current local values for the next pass.
        chain[20]->SetLocalPosition(chain[20]->GetLocalPosition() + Vector3f{0, 0, 1});
        EXPECT_FALSE(leaf.HasCachedMatrix());
        expected.SetIdentity();
        for (Transform* t : chain)
        {
            Matrix4x4f next;
            const Matrix4x4f local = LocalMatrixOf(*t);
            MultiplyMatrices4x4NEON(&expected, &local, &next);
            expected = next;
        }
    }
}

TEST_F(TransformTest, MirroredParityOfTheChain)
{
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    // One negative factor here and three in b are each an odd count, so the two mirrorings cancel:
    // the type is 2 for b, and for c below it with its unit scale.
    a.SetLocalScale({1, -1, 1});
    b.SetLocalScale({-2, -2, -2});
    Matrix4x4f m;
    EXPECT_EQ(c.CalculateLocalToWorldMatrix(m), 2);
    EXPECT_EQ(b.CalculateLocalToWorldMatrix(m), 2);
    // A third mirrored level makes the count odd again, which adds the 4.
    c.SetLocalScale({1, 1, -1});
    EXPECT_EQ(c.CalculateLocalToWorldMatrix(m), 2 | 4);
    // With a uniform and b back at unit scale, b is uniform, type 1. The type comes from the whole
    // chain, so c reports 1 too once its own mirroring is gone, and 0 when a also returns to unit
    // scale.
    a.SetLocalScale({3, 3, 3});
    b.SetLocalScale({1, 1, 1});
    EXPECT_EQ(b.CalculateLocalToWorldMatrix(m), 1);
    c.SetLocalScale({1, 1, 1});
    EXPECT_EQ(c.CalculateLocalToWorldMatrix(m), 1);
    a.SetLocalScale({1, 1, 1});
    EXPECT_EQ(c.CalculateLocalToWorldMatrix(m), 0);
}

TEST_F(TransformTest, WorldValuesAndInverses)
{
    Transform& parent = Make("parent");
    // The child joins while the parent is still at the origin, so its local rotation and scale
    // stay neutral when the parent is moved next.
    Transform& child = Make("child", &parent);
    parent.SetLocalPositionRotationScale({1, 2, 3}, AxisAngle({0, 1, 0}, 1.5707964f), {2, 2, 2});
    child.SetLocalPosition({1, 0, 0});
    ExpectNear(child.GetPosition(), {1, 2, 1}); // x turned onto -z, doubled
    ExpectNear(parent.InverseTransformPoint({1, 2, 1}), {1, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.GetPosition()), {0, 0, 0});
    // Directions are turned but not scaled: the result has length 1 although the parent doubles
    // sizes.
    ExpectNear(child.TransformDirection({1, 0, 0}), {0, 0, -1});
    ExpectNear(child.InverseTransformDirection({0, 0, -1}), {1, 0, 0});
    ExpectNear(child.GetWorldScaleLossy(), {2, 2, 2});

    Matrix4x4f toWorld = child.GetLocalToWorldMatrix();
    Matrix4x4f toLocal = child.GetWorldToLocalMatrix();
    Matrix4x4f product;
    // World-to-local times local-to-world must cancel out, which checks the two getters against
    // each other.
    MultiplyMatrices4x4NEON(&toLocal, &toWorld, &product);
    EXPECT_TRUE(product.IsIdentity(1e-4f));

    // World setters convert through the parent: the child has to read back the same world values
    // although the parent is moved, turned and doubled.
    child.SetPosition({5, 5, 5});
    ExpectNear(child.GetPosition(), {5, 5, 5});
    const Quaternionf world = AxisAngle({1, 0, 0}, 0.5f);
    child.SetRotationSafe(world);
    ExpectSameRotation(child.GetRotation(), world);

    // The first argument is the world target, the second the local point to bring there. The
    // transform itself moves; its local point (1, 0, 0) ends up at the world origin.
    child.PlaceLocalPointAt({0, 0, 0}, {1, 0, 0});
    ExpectNear(child.TransformPoint({1, 0, 0}), {0, 0, 0});

    // A collapsed axis maps to 0 instead of dividing by zero.
    Transform& flat = Make("flat");
    flat.SetLocalScale({0, 1, 1});
    ExpectNear(flat.InverseTransformPoint({7, 2, 3}), {0, 2, 3});
}

TEST_F(TransformTest, EulerAnglesAndAxisRotations)
{
    Transform& t = Make("t");
    t.SetLocalEulerAngles({10, 20, 30});
    ExpectNear(t.GetLocalEulerAngles(), {10, 20, 30}, 1e-3f);

    t.SetHasChanged(false);
    const Quaternionf before = t.GetLocalRotation();
    // An axis too short to normalize, zero or 0.001 long, leaves the rotation exactly as it was
    // and does not mark the transform as changed.
    t.RotateAroundWorldAxis({0, 0, 0}, 1);
    t.RotateAroundLocalAxis({0.001f, 0, 0}, 1);
    EXPECT_EQ(t.GetLocalRotation(), before);
    EXPECT_FALSE(t.GetHasChanged());

    Transform& parent = Make("p");
    Transform& child = Make("c", &parent);
    parent.SetLocalRotationSafe(AxisAngle({0, 0, 1}, 0.7f));
    child.RotateAroundWorldAxis({0, 1, 0}, 0.4f);
    // A turn about a world axis goes on the left of the old world rotation. The child's local
    // rotation was identity, so its old world rotation equals the parent's.
    ExpectSameRotation(child.GetRotation(), AxisAngle({0, 1, 0}, 0.4f) * parent.GetRotation());
    child.SetLocalRotation(Quaternionf::identity());
    child.RotateAroundLocalAxis({0, 1, 0}, 0.4f);
    ExpectSameRotation(child.GetLocalRotation(), AxisAngle({0, 1, 0}, 0.4f));
    EXPECT_TRUE(child.GetHasChanged());
}

TEST_F(TransformTest, ReparentKeepsOrChangesWorldValues)
{
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    a.SetLocalPositionRotationScale({1, 0, 0}, AxisAngle({0, 1, 0}, 0.3f), {2, 2, 2});
    c.SetLocalPositionRotationScale({3, 4, 5}, AxisAngle({1, 1, 0}, 0.8f), {4, 1, 1});
    // Taken before the move, since the default SetParent must reproduce them under a parent that
    // is shifted, turned and doubled.
    const Vector3f position = c.GetPosition();
    const Quaternionf rotation = c.GetRotation();
    ASSERT_TRUE(c.SetParent(&a));
    ExpectNear(c.GetPosition(), position);
    ExpectSameRotation(c.GetRotation(), rotation);
    ExpectNear(c.GetWorldScaleLossy(), {4, 1, 1}, 1e-3f);

    // Under a, the world scale {4, 1, 1} had become {2, 0.5, 0.5} locally. Flag 0 carries those
    // numbers over unchanged, and as b sits at the origin, local and world position now coincide.
    ASSERT_TRUE(c.SetParent(&b, 0)); // local values kept, world placement moves
    ExpectNear(c.GetLocalScale(), {2, 0.5f, 0.5f}, 1e-3f);
    ExpectNear(c.GetPosition(), c.GetLocalPosition());

    Transform& zero = Make("zero");
    zero.SetLocalScale({0, 0, 0});
    // No local scale can restore a world size below a zero scale. The move still succeeds, and the
    // local scale becomes exactly 0 rather than infinite or NaN.
    ASSERT_TRUE(c.SetParent(&zero));
    EXPECT_EQ(c.GetLocalScale(), (Vector3f{0, 0, 0}));
    EXPECT_EQ(c.GetParent(), &zero);
    EXPECT_EQ(b.GetChildCount(), 0);
}

TEST_F(TransformTest, ReparentRefusals)
{
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    Transform& d = Make("d", &a);
    // A transform can go neither below itself nor below its own descendant, as either would close
    // a loop. The refusal is reported by the return value alone, with nothing logged.
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_FALSE(a.SetParent(&c));
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_TRUE(LoggedErrors().empty());

    ASSERT_EQ(b.GetSiblingIndex(), 0);
    EXPECT_TRUE(b.SetParent(&a)); // same parent: moves to the end
    EXPECT_EQ(a.GetChild(0), &d);
    EXPECT_EQ(a.GetChild(1), &b);
    EXPECT_EQ(c.GetDepth(), 2);
    EXPECT_EQ(&c.GetRoot(), &a);
    EXPECT_TRUE(c.IsChildOf(&a));
    // A transform counts as a child of itself here, so callers that want strict descendants have
    // to exclude equality.
    EXPECT_TRUE(c.IsChildOf(&c));
    EXPECT_FALSE(a.IsChildOf(&c));

    // Once destruction of its game object has begun, c can neither be moved nor take new children,
    // and its present link to b stays.
    c.GetGameObject().WillDestroyGameObject();
    EXPECT_FALSE(c.SetParent(nullptr));
    EXPECT_FALSE(d.SetParent(&c));
    EXPECT_EQ(c.GetParent(), &b);
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(TransformTest, SiblingOrderAndNotification)
{
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &root);
    Transform& c = Make("c", &root);
    // Joins the one-letter names in list order, so a whole sibling order can be compared as one
    // string.
    auto order = [&]() {
        std::string names;
        for (int i = 0; i < root.GetChildCount(); ++i)
            names += root.GetChild(i)->GetGameObject().GetName();
        return names;
    };
    a.SetHasChanged(false);
    a.SetSiblingIndex(0); // already first: nothing
    EXPECT_FALSE(a.GetHasChanged());
    b.SetHasChanged(false);
    b.SetSiblingIndex(1); // already at 1 of three: notified anyway
    EXPECT_TRUE(b.GetHasChanged());
    EXPECT_EQ(order(), "abc");
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    // The index is the place after the move: from "cab", c leaves and is put back at 1, giving
    // "acb".
    c.SetSiblingIndex(1);
    EXPECT_EQ(order(), "acb");
    // An index past the end is cut to the last place instead of failing.
    a.SetSiblingIndex(7);
    EXPECT_EQ(order(), "cba");
    b.SetAsLastSibling();
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    a.RemoveFromParent();
    EXPECT_EQ(order(), "cb");
}

TEST_F(TransformTest, PathLookupAndPaths)
{
    Transform& root = Make("root");
    // Two siblings share the name "a" and just the second has a child. Plain "a" must give the
    // first, while "a/b" must go on past it to the second.
    Transform& first = Make("a", &root);
    Transform& second = Make("a", &root);
    Transform& b = Make("b", &second);
    EXPECT_EQ(root.FindByPath(""), &root);
    // Stepping above a root finds nothing.
    EXPECT_EQ(root.FindByPath(".."), nullptr);
    EXPECT_EQ(root.FindByPath("a"), &first);
    EXPECT_EQ(root.FindByPath("a/b"), &b);
    // A trailing slash adds no component, so this is the same as "a".
    EXPECT_EQ(root.FindByPath("a/"), &first);
    // Climbs from b to the second a, then to root, and comes down by name, which lands on the
    // first a.
    EXPECT_EQ(b.FindByPath("../../a"), &first);
    EXPECT_EQ(b.FindByPath(".."), &second);
    EXPECT_EQ(root.FindByPath("ab"), nullptr);
    EXPECT_EQ(root.FindByPath("a/c"), nullptr);
    EXPECT_EQ(root.FindDescendantByName("b"), &b);
    // The search by name starts with the transform itself, before its descendants.
    EXPECT_EQ(root.FindDescendantByName("root"), &root);

    // The given root's own name is left out of the path; with a null root the path starts at the
    // topmost name. A transform relative to itself has an empty path.
    EXPECT_EQ(CalculateTransformPath(&b, &root), "a/b");
    EXPECT_EQ(CalculateTransformPath(&b, nullptr), "root/a/b");
    EXPECT_EQ(CalculateTransformPath(&b, &b), "");

    // Scene lookups match whole path components only: "Car" does not serve "Cart/x".
    Transform& car = Make("Car");
    // Builds Car/t/x, the trap for a plain prefix comparison: taking "Car" off "Cart/x" would
    // leave "t/x", which does exist below Car.
    Make("x", &Make("t", &car));
    EXPECT_EQ(FindTransformByPathInScene("Cart/x"), nullptr);
    EXPECT_EQ(FindTransformByPathInScene("/Cart/x"), nullptr);
    Transform& cart = Make("Cart");
    Transform& x = Make("x", &cart);
    EXPECT_EQ(FindTransformByPathInScene("/Cart/x"), &x);
    EXPECT_EQ(FindTransformByPathInScene("Cart/x"), &x);
    // A leading slash searches from the scene's roots, even when the call is made on a transform.
    EXPECT_EQ(root.FindByPath("/root/a/b"), &b);
    EXPECT_EQ(FindTransformByPathInScene("/a/b"), nullptr); // not a root
    EXPECT_EQ(FindTransformByPathInScene("/"), nullptr);
    cart.SetParent(&root);
    EXPECT_EQ(FindTransformByPathInScene("/Cart/x"), nullptr);
    EXPECT_EQ(FindTransformByPathInScene("Cart/x"), &x); // relative: any game object of that name
}

TEST_F(TransformTest, ConsistencyRepair)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Transform& stranger = Make("stranger");
    // A reference to the live child list. Pushing to it directly bypasses SetParent, so the
    // children's own parent links stay as they were.
    Transform::Children& children = parent.GetChildrenInternal();
    children.push_back(LazyPPtr<Transform>(&child));
    children.push_back(LazyPPtr<Transform>(&child));
    children.push_back(LazyPPtr<Transform>(&stranger));
    // A link with no object behind it, as opposed to the stranger, which exists but names another
    // parent.
    LazyPPtr<Transform> missing;
    missing.SetUnresolved(987654);
    children.push_back(missing);
    LogCapture::s_Entries.clear();

    parent.CheckConsistency();
    ASSERT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.GetChild(0), &child);
    // The child is listed three times, yet its extra links give one message. The stranger and the
    // unresolved link are dropped with one message apiece.
    EXPECT_EQ(LoggedErrors(), (std::vector<std::string>{
                            "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                            "CheckConsistency: Transform child has another parent",
                            "CheckConsistency: Transform child can't be loaded"}));

    // A child whose parent forgot it is listed again; broken numbers become 0.
    children.clear();
    // The repair works per number: the NaN becomes 0 while 1 and 2 survive. A rotation of all
    // zeros has no direction to normalize, so it becomes identity.
    child.SetLocalPosition({std::nanf(""), 1, 2});
    child.SetLocalRotation({0, 0, 0, 0});
    child.CheckConsistency();
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(child.GetLocalPosition(), (Vector3f{0, 1, 2}));
    EXPECT_EQ(child.GetLocalRotation(), Quaternionf::identity());
}

TEST_F(TransformTest, ConsistencyRepairKeepsTheOrderOfManyChildren)
{
    // Links interleaved with later copies of earlier ones: the first link of each child stays,
    // in order, and each child with copies is reported once.
    Transform& parent = Make("parent");
    std::vector<Transform*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(&Make(("child" + std::to_string(i)).c_str(), &parent));
    Transform::Children& children = parent.GetChildrenInternal();
    // The list becomes 0 1 2 3 4 5 0 2 0 4 2 2. Children 0, 2 and 4 have extra links, which makes
    // three messages for six removed links.
    for (int i : {0, 2, 0, 4, 2, 2})
        children.push_back(LazyPPtr<Transform>(made[i]));
    LogCapture::s_Entries.clear();
    parent.CheckConsistency();
    ASSERT_EQ(parent.GetChildCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(parent.GetChild(i), made[i]) << i;
    const std::string copies = "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent";
    EXPECT_EQ(LoggedErrors(), (std::vector<std::string>{copies, copies, copies}));

    // Every child finds itself in its parent's list, whatever order the children are checked in.
    for (int i = 5; i >= 0; --i)
        made[size_t(i)]->CheckConsistency();
    for (int i : {3, 0, 5, 1, 4, 2})
        made[size_t(i)]->CheckConsistency();
    EXPECT_EQ(parent.GetChildCount(), 6);
    // Checking the children against the repaired list must add no message and no link.
    EXPECT_EQ(LoggedErrors().size(), 3u);
}

TEST_F(TransformTest, ConsistencyRepairBreaksParentLoops)
{
    // Stored links that only a file can make: a transform its own parent, and a ring of three
    // hanging below a root; each check takes the looping transform out as a root.
    Transform& self = Make("self");
    self.SetParentInternal(&self);
    self.GetChildrenInternal().push_back(LazyPPtr<Transform>(&self));
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    // The ring is now a under c, c under b and b under a, while root still lists a although a no
    // longer names it as parent.
    a.SetParentInternal(&c);
    c.GetChildrenInternal().push_back(LazyPPtr<Transform>(&a));
    LogCapture::s_Entries.clear();

    self.CheckConsistency();
    EXPECT_EQ(self.GetParent(), nullptr);
    // Once the parent link is cut, the transform's entry in its own child list is stale too and
    // goes in the same check.
    EXPECT_EQ(self.GetChildCount(), 0);
    // The root's chain holds no loop; the ring is repaired by its members' own checks, and the
    // first of them checked becomes the root of the other two.
    root.CheckConsistency();
    EXPECT_EQ(root.GetChildCount(), 0); // a names c as its parent now
    // The order decides the outcome: b is checked first, so b is cut loose, and c and a then find
    // a chain that ends at b.
    for (Transform* t : {&b, &c, &a})
        t->CheckConsistency();
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(c.GetParent(), &b);
    EXPECT_EQ(a.GetParent(), &c);
    EXPECT_EQ(a.GetChildCount(), 0);
    // The first two entries come from self, the third from root dropping a. The fourth is b
    // leaving the ring, and the last is for the stale link to b in a's list.
    EXPECT_EQ(LoggedErrors(), (std::vector<std::string>{"CheckConsistency: Transform is its own ancestor; it becomes a root",
                                                        "CheckConsistency: Transform child has another parent",
                                                        "CheckConsistency: Transform child has another parent",
                                                        "CheckConsistency: Transform is its own ancestor; it becomes a root",
                                                        "CheckConsistency: Transform child has another parent"}));
}

TEST_F(TransformTest, StoredFieldsInOrder)
{
    Transform& t = Make("t");
    TypeTree tree;
    // Pins the type, name and order of the stored fields, so a change to any of them shows up
    // here.
    EXPECT_EQ(StoredFields(t, tree), (std::vector<std::string>{"PPtr<GameObject> m_GameObject", "Quaternionf m_LocalRotation",
                                                "Vector3f m_LocalPosition", "Vector3f m_LocalScale", "vector m_Children",
                                                "PPtr<Transform> m_Father"}));
}

namespace
{
// Shared by all listeners and outlives a single test, so set-up has to empty it.
std::vector<std::string> gChanges; // "name flags" per delivered change message

// Records every "OnTransformChanged" its game object receives.
class ChangeListener : public Component
{
    ORBEL_CLASS(ChangeListener, Component, 114)
    ChangeListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void OnTransformChanged(int flags)
    {
        // Long enough for any flags: a space, "0x", eight hex digits and the terminator take 12
        // bytes.
        char text[16];
        std::snprintf(text, sizeof(text), " %#x", flags);
        gChanges.push_back(std::string(GetGameObject().GetName()) + text);
    }
    static void InitializeClass() { RegisterMessageMethod<&ChangeListener::OnTransformChanged>(kOnTransformChanged); }
};
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ChangeListener, &ChangeListener::InitializeClass, nullptr, nullptr)

class TransformChangeTest : public TransformTest
{
protected:
    void SetUp() override
    {
        // Registered ahead of the base set-up, which starts the runtime, so that the listener
        // class is there when Listened asks for it by name.
        RegisterClass_ChangeListener();
        TransformTest::SetUp();
        gChanges.clear();
    }
    Transform& Listened(const char* name, Transform* parent = nullptr)
    {
        Transform& t = Make(name, parent);
        EXPECT_NE(AddComponentByName(t.GetGameObject(), "ChangeListener", nullptr), nullptr);
        return t;
    }
};
} // namespace

TEST_F(TransformChangeTest, ChangesReachListenersOfTheWholeSubtree)
{
    Transform& parent = Listened("p");
    Transform& child = Listened("c", &parent);
    Transform& quiet = Make("q", &child);
    gChanges.clear();

    // A message goes out even though the rotation was identity already. The parent gets 0x2, while
    // the child gets 0x3, because turning a parent also moves what hangs below it.
    parent.SetLocalRotation(Quaternionf::identity());
    parent.SetLocalScale({2, 2, 2});
    EXPECT_EQ(gChanges, (std::vector<std::string>{"p 0x2", "c 0x3", "p 0xb", "c 0xb"}));
    // Without a listener there is no message, but the changed flag and the dropped matrix still
    // reach the transform.
    EXPECT_TRUE(quiet.GetHasChanged());
    EXPECT_FALSE(quiet.HasCachedMatrix());

    gChanges.clear();
    // One message carries everything: 0x2b is 0xb combined with 0x20, the bit that appears here
    // when the parent changes.
    child.SetParent(nullptr, 0);
    EXPECT_EQ(gChanges, (std::vector<std::string>{"c 0x2b"}));
    gChanges.clear();
    child.SetParent(&parent, kWorldPositionStays | kDisableTransformMessage);
    EXPECT_TRUE(gChanges.empty());
    gChanges.clear();
    // Keeping the world placement rewrites rotation, position and scale one after another, each
    // with its own message, before the parent change is announced as 0x20.
    child.SetParent(nullptr);
    EXPECT_EQ(gChanges, (std::vector<std::string>{"c 0x2", "c 0x1", "c 0xb", "c 0x20"}));

    gChanges.clear();
    child.SetPositionWithoutNotification({1, 2, 3});
    child.RotateAroundLocalAxis({0, 0, 0}, 1);
    EXPECT_TRUE(gChanges.empty());
}

// A subtree already marked changed is not walked again by a further change above it, so each
// way a transform below stops being marked (its flag reset, a cached matrix, a new child, a
// listener) must still be seen by the next change.
TEST_F(TransformChangeTest, RepeatedChangesAboveKeepEveryTransformBelowUpToDate)
{
    Transform& root = Make("r");
    Transform& middle = Make("m", &root);
    Transform& leaf = Make("l", &middle);
    middle.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 1});
    root.SetLocalPosition({1, 0, 0});
    // The second move meets a subtree that the first has already marked.
    root.SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(leaf.GetHasChanged());
    EXPECT_FALSE(leaf.HasCachedMatrix());

    // With the flags below cleared, the next move must walk down again and set them, in the middle
    // transform as well as the leaf.
    leaf.SetHasChanged(false);
    middle.SetHasChanged(false);
    root.SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(middle.GetHasChanged());
    EXPECT_TRUE(leaf.GetHasChanged());

    // A cached matrix below goes stale with the next move above.
    ExpectNear(leaf.GetLocalToWorldMatrix().GetPosition(), {3, 1, 1});
    EXPECT_TRUE(leaf.HasCachedMatrix());
    // Asking for the leaf's matrix also fills the cache of the root above it.
    EXPECT_TRUE(root.HasCachedMatrix());
    root.SetLocalPosition({4, 0, 0});
    EXPECT_FALSE(leaf.HasCachedMatrix());
    EXPECT_FALSE(root.HasCachedMatrix());
    ExpectNear(leaf.GetLocalToWorldMatrix().GetPosition(), {4, 1, 1});
    root.SetLocalPosition({5, 0, 0});
    // After two moves in a row the matrix must show the second: (6, 1, 1), not (5, 1, 1).
    root.SetLocalPosition({6, 0, 0});
    ExpectNear(leaf.GetLocalToWorldMatrix().GetPosition(), {6, 1, 1});

    // A child that joins below, with its matrix cached, follows the next move.
    root.SetLocalPosition({7, 0, 0});
    Transform& joined = Make("j");
    joined.SetLocalPosition({0, 0, 5});
    // Caches the matrix before joining, at (0, 0, 5). After the join with local values kept, the
    // stale result must give way to (7, 1, 6).
    ExpectNear(joined.GetLocalToWorldMatrix().GetPosition(), {0, 0, 5});
    joined.SetParent(&leaf, 0);
    ExpectNear(joined.GetLocalToWorldMatrix().GetPosition(), {7, 1, 6});
    root.SetLocalPosition({8, 0, 0});
    root.SetLocalPosition({9, 0, 0});
    ExpectNear(joined.GetLocalToWorldMatrix().GetPosition(), {9, 1, 6});

    // A listener that arrives below hears every later move.
    root.SetLocalPosition({10, 0, 0});
    // Added while the subtree is still marked from the move to 10. Both later moves must reach it,
    // giving two messages and not one.
    ASSERT_NE(AddComponentByName(middle.GetGameObject(), "ChangeListener", nullptr), nullptr);
    gChanges.clear();
    root.SetLocalPosition({11, 0, 0});
    root.SetLocalPosition({12, 0, 0});
    EXPECT_EQ(gChanges, (std::vector<std::string>{"m 0x1", "m 0x1"}));
    ExpectNear(joined.GetLocalToWorldMatrix().GetPosition(), {12, 1, 6});
}
