// Physics scenes stepped through the physics module give the same state hash at every step, run
// twice in one process and once more in a process of its own (other addresses, a fresh heap).
// Big scenes: these run in the release tree, not under the sanitizers.

#include "TestSupport/PhysicsTestSupport.h"
#include "StateHash.h"

#include "Physics/BoxCollider.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"

#include "Foundation/Math/Quaternion.h"
#include "Scene/Transform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

extern char** environ;

namespace
{
// Set in the child process: the name of the one case it runs and prints.
const char* const kChildCaseVariable = "ORBEL_TEST_DETERMINISM_CASE";

class BodyDeterminismTest;

struct BodyScene
{
    const char* name;
    void (*build)(BodyDeterminismTest& test);
    int steps;
};

class BodyDeterminismTest : public PhysicsTest
{
public:
    GameObject& Object(const char* name, const Vector3f& position, bool withBody) { return MakeObject(name, position, withBody); }
    template<class T> static T& AddTo(GameObject& gameObject) { return Add<T>(gameObject); }
    static void ParentTo(GameObject& child, GameObject& parent) { Parent(child, parent); }

protected:
    // Builds the scene in a fresh runtime and steps it: the state line of every step.
    std::vector<std::string> Run(const BodyScene& scene)
    {
        StopPhysicsRuntime();
        StartPhysicsRuntime();
        scene.build(*this);
        std::vector<std::string> lines;
        for (int step = 0; step < scene.steps; ++step)
        {
            Step();
            lines.push_back(FormatStateHashLine(step, HashStateParts()));
        }
        return lines;
    }

    // Starts the case in a process of its own (this test program again, running just this test),
    // which runs beside this one's runs; the future gives its state lines.
    static std::future<std::vector<std::string>> StartInChildProcess(const BodyScene& scene)
    {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        std::string filter = "--gtest_filter=";
        filter.append(test.test_suite_name()).append(".").append(test.name());
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
            environment.push_back(*entry);
        environment.push_back(kChildCaseVariable);
        environment.back().append("=").append(scene.name);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        char* argv[] = {program.data(), filter.data(), nullptr};

        int output[2];
        if (pipe(output) != 0)
            return std::async(std::launch::deferred, [] { return std::vector<std::string>{"no pipe"}; });
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        return std::async(std::launch::async, [spawned, child, fd = output[0]] {
            std::string text;
            char buffer[4096];
            for (ssize_t got; spawned == 0 && (got = read(fd, buffer, sizeof(buffer))) > 0;)
                text.append(buffer, size_t(got));
            close(fd);
            int status = 0;
            if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return std::vector<std::string>{"the child process failed:\n" + text};
            std::vector<std::string> lines;
            for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                if (text.compare(start, 12, "state frame ") == 0)
                    lines.push_back(text.substr(start, end - start));
            return lines;
        });
    }
};

// Where two runs' state lines first differ, empty when they agree.
std::string FirstDifferingLine(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return a[i] + "\n" + b[i];
    return a.size() == b.size() ? "" : std::to_string(a.size()) + " steps against " + std::to_string(b.size());
}

// 1,000 bodies in a 10 x 10 x 10 lattice above a ground box, a third each boxes, spheres and
// compounds of a box and a sphere on two children; each lattice row is shifted and turned a little
// so that the bodies fall onto each other and tumble.
void BuildMixedBodies(BodyDeterminismTest& test)
{
    GameObject& ground = test.Object("ground", {0, -1, 0}, false);
    BodyDeterminismTest::AddTo<BoxCollider>(ground).SetSize({60, 2, 60});
    for (int i = 0; i < 1000; ++i)
    {
        const int x = i % 10, z = (i / 10) % 10, y = i / 100;
        const Vector3f position = {float(x) * 1.5f - 7.0f + 0.25f * float(y % 3), 1.0f + float(y) * 1.6f, float(z) * 1.5f - 7.0f + 0.2f * float(x % 2)};
        GameObject& object = test.Object("body", position, true);
        TransformOf(object).SetRotation(EulerToQuaternion({0.1f * float(y), 0.3f * float(x), 0.2f * float(z)}));
        switch (i % 3)
        {
            case 0: BodyDeterminismTest::AddTo<BoxCollider>(object).SetSize({1.0f, 0.6f, 0.8f}); break;
            case 1: BodyDeterminismTest::AddTo<SphereCollider>(object).SetRadius(0.45f); break;
            default:
            {
                GameObject& box = test.Object("part", position + Vector3f{-0.3f, 0, 0}, false);
                BodyDeterminismTest::ParentTo(box, object);
                BodyDeterminismTest::AddTo<BoxCollider>(box).SetSize({0.5f, 0.5f, 0.5f});
                GameObject& sphere = test.Object("part", position + Vector3f{0.35f, 0, 0}, false);
                BodyDeterminismTest::ParentTo(sphere, object);
                BodyDeterminismTest::AddTo<SphereCollider>(sphere).SetRadius(0.3f);
                break;
            }
        }
    }
}

// The physics scenes of the table. Simulation added later brings a scene of its own.
const BodyScene kBodyScenes[] = {
    {"mixed-bodies", &BuildMixedBodies, 400},
};
} // namespace

TEST_F(BodyDeterminismTest, ScenesStepToTheSameStateTwiceInOneProcessAndInAnother)
{
    // In the child process this case only runs its one scene and prints the state lines, which
    // the parent's run of the case compares.
    const char* only = std::getenv(kChildCaseVariable);
    for (const BodyScene& scene : kBodyScenes)
    {
        if (only)
        {
            if (std::string(only) == scene.name)
                for (const std::string& line : Run(scene))
                    std::printf("%s\n", line.c_str());
            continue;
        }
        SCOPED_TRACE(scene.name);
        std::future<std::vector<std::string>> other = StartInChildProcess(scene);
        const std::vector<std::string> first = Run(scene);
        ASSERT_EQ(size_t(scene.steps), first.size());
        EXPECT_NE(first.front().substr(first.front().find(':')), first.back().substr(first.back().find(':')))
            << "nothing moved";
        EXPECT_EQ("", FirstDifferingLine(first, Run(scene))) << "a second run in the same process";
        EXPECT_EQ("", FirstDifferingLine(first, other.get())) << "a run in another process";
    }
}
