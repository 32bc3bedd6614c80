// A 2D scene stepped through the module gives the same state hash at every step when it is
// built and run again in a fresh runtime.

#include "Physics2DTestSupport.h"
#include "StateHash.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/EdgeCollider2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Math/Quaternion.h"
#include "Scene/Transform.h"

#include <string>
#include <vector>

namespace
{
class Determinism2DTest;

struct Scene2D
{
    const char* name;
    void (*build)(Determinism2DTest& test);
    int steps;
};

class Determinism2DTest : public Physics2DTest
{
public:
    GameObject& Object(const char* name, const Vector3f& position, bool withBody) { return MakeObject(name, position, withBody); }
    template<class T> static T& AddTo(GameObject& gameObject) { return Add<T>(gameObject); }

protected:
    // The state line of every step of the scene, built in a fresh runtime.
    std::vector<std::string> Run(const Scene2D& scene)
    {
        StopPhysics2DRuntime();
        StartPhysics2DRuntime();
        scene.build(*this);
        std::vector<std::string> lines;
        for (int step = 0; step < scene.steps; ++step)
        {
            Step();
            lines.push_back(FormatStateHashLine(step, HashStateParts()));
        }
        return lines;
    }
};

// 80 boxes and circles in a staggered pile, turned a little each, falling onto two tilted ledges
// and a floor, so that they roll off each other.
void BuildPile(Determinism2DTest& test)
{
    GameObject& floor = test.Object("floor", {0.0f, -1.0f, 0.0f}, false);
    Determinism2DTest::AddTo<BoxCollider2D>(floor).SetSize({40.0f, 2.0f});
    for (int side = 0; side < 2; ++side)
    {
        GameObject& ledge = test.Object("ledge", {side ? 4.0f : -4.0f, 4.0f, 0.0f}, false);
        TransformOf(ledge).SetRotation(EulerToQuaternion({0.0f, 0.0f, side ? 0.3f : -0.3f}));
        Determinism2DTest::AddTo<BoxCollider2D>(ledge).SetSize({6.0f, 0.4f});
    }
    for (int i = 0; i < 80; ++i)
    {
        const int x = i % 10, y = i / 10;
        GameObject& object = test.Object("body", {float(x) * 1.1f - 5.0f + 0.3f * float(y % 2), 7.0f + float(y) * 1.2f, 0.0f}, true);
        TransformOf(object).SetRotation(EulerToQuaternion({0.0f, 0.0f, 0.1f * float(x + y)}));
        if (i % 2)
            Determinism2DTest::AddTo<CircleCollider2D>(object).SetRadius(0.45f);
        else
            Determinism2DTest::AddTo<BoxCollider2D>(object).SetSize({0.9f, 0.6f});
    }
}

// A chain of hinged pentagons hanging from the world, a wheeled box on a sprung slider, a rope and
// a spring, swinging over an edge ground line they land on.
void BuildJointedChain(Determinism2DTest& test)
{
    GameObject& ground = test.Object("ground", {0.0f, -3.0f, 0.0f}, false);
    const Vector2f line[4] = {{-10.0f, 2.0f}, {-3.0f, 0.0f}, {3.0f, 0.0f}, {10.0f, 2.0f}};
    Determinism2DTest::AddTo<EdgeCollider2D>(ground).SetPoints(line, 4);
    Rigidbody2D* previous = nullptr;
    for (int i = 0; i < 6; ++i)
    {
        GameObject& link = test.Object("link", {float(i) * 0.8f, 4.0f, 0.0f}, true);
        Determinism2DTest::AddTo<PolygonCollider2D>(link).CreatePrimitive(5, {0.35f, 0.35f}, {0.0f, 0.0f});
        HingeJoint2D& hinge = Determinism2DTest::AddTo<HingeJoint2D>(link);
        hinge.SetAnchor({-0.4f, 0.0f});
        hinge.SetLimits({-60.0f, 60.0f});
        if (previous != nullptr)
        {
            hinge.SetConnectedBody(previous);
            hinge.SetConnectedAnchor({0.4f, 0.0f});
        }
        else
            hinge.SetConnectedAnchor({-0.4f, 4.0f});
        previous = link.GetComponent<Rigidbody2D>();
    }
    GameObject& cart = test.Object("cart", {-4.0f, 1.0f, 0.0f}, true);
    Determinism2DTest::AddTo<PolygonCollider2D>(cart).CreatePrimitive(4, {0.6f, 0.4f}, {0.0f, 0.0f});
    GameObject& wheel = test.Object("wheel", {-4.0f, 0.4f, 0.0f}, true);
    Determinism2DTest::AddTo<CircleCollider2D>(wheel).SetRadius(0.3f);
    WheelJoint2D& axle = Determinism2DTest::AddTo<WheelJoint2D>(cart);
    axle.SetConnectedBody(wheel.GetComponent<Rigidbody2D>());
    axle.SetAnchor({0.0f, -0.6f});
    axle.SetMotor({-200.0f, 50.0f});
    SliderJoint2D& rail = Determinism2DTest::AddTo<SliderJoint2D>(cart);
    rail.SetConnectedAnchor({-4.0f, 1.0f});
    rail.SetLimits({-2.0f, 6.0f});
    GameObject& bob = test.Object("bob", {2.0f, 2.0f, 0.0f}, true);
    Determinism2DTest::AddTo<CircleCollider2D>(bob).SetRadius(0.25f);
    DistanceJoint2D& rope = Determinism2DTest::AddTo<DistanceJoint2D>(bob);
    rope.SetConnectedBody(previous);
    rope.SetDistance(1.5f);
    rope.SetMaxDistanceOnly(true);
    SpringJoint2D& spring = Determinism2DTest::AddTo<SpringJoint2D>(bob);
    spring.SetConnectedAnchor({2.0f, 3.0f});
    spring.SetFrequency(3.0f);
    spring.SetDampingRatio(0.2f);
}

// The 2D scenes of the table.
const Scene2D kScenes[] = {
    {"pile of boxes and circles", &BuildPile, 150},
    {"jointed chain over an edge line", &BuildJointedChain, 200},
};

std::string FirstDifferingLine(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return a[i] + "\n" + b[i];
    return a.size() == b.size() ? "" : "runs of different lengths";
}
} // namespace

TEST_F(Determinism2DTest, ScenesStepToTheSameStateTwice)
{
    for (const Scene2D& scene : kScenes)
    {
        SCOPED_TRACE(scene.name);
        const std::vector<std::string> first = Run(scene);
        ASSERT_EQ(size_t(scene.steps), first.size());
        // The 2D bodies moved: their part of the hash changed between the first and last step.
        const std::string firstBodies = first.front().substr(first.front().find("bodies2D"), 26);
        const std::string lastBodies = first.back().substr(first.back().find("bodies2D"), 26);
        EXPECT_NE(firstBodies, lastBodies) << "nothing moved";
        EXPECT_EQ("", FirstDifferingLine(first, Run(scene)));
    }
}
