// A 2D scene stepped through the module gives the same state hash at every step when it is
// built and run again in a fresh runtime.

#include "Physics2DTestSupport.h"
#include "StateHash.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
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

// The 2D scenes of the table.
const Scene2D kScenes[] = {
    {"pile of boxes and circles", &BuildPile, 150},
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
