#pragma once
// The object runtime with the scene classes, the time manager and the physics classes, as the
// engine starts them: the physics module comes up through the physics manager's class hook and
// the two managers sit in their context slots. Every live object goes at tear-down.

#include "LogCapture.h"
#include "SceneRuntime.h"

#include "Foundation/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GameObject;
class PhysicsManager;
class Rigidbody;
class TimeManager;

void StartPhysicsRuntime();
void StopPhysicsRuntime();
// Whether the log capture recorded an error containing the text.
bool LoggedError(const std::string& message);

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform at the position, and a Rigidbody when asked.
    GameObject& MakeObject(const char* name, const Vector3f& position, bool withBody);
    Rigidbody& MakeBody(const char* name, const Vector3f& position);
    static void Parent(GameObject& child, GameObject& parent);
    static Vector3f PositionOf(GameObject& gameObject);
    // Runs the fixed physics step n times.
    static void Step(int count = 1);

    static void ClearLog();
    PhysicsManager& Manager();
    TimeManager& Time();

    std::unique_ptr<LogCapture> m_Log;
};

// Vectors compared component-wise within a tolerance.
#define EXPECT_VECTOR_NEAR(expected, actual, tolerance)  \
    do                                                   \
    {                                                    \
        const Vector3f e_ = (expected), a_ = (actual);   \
        EXPECT_NEAR(e_.x, a_.x, tolerance);              \
        EXPECT_NEAR(e_.y, a_.y, tolerance);              \
        EXPECT_NEAR(e_.z, a_.z, tolerance);              \
    } while (0)
