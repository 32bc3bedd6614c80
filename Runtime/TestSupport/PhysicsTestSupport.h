#pragma once
// The object runtime with the scene classes, the time manager and the physics classes, as the
// engine starts them: the physics module comes up through the physics manager's class hook and
// the two managers sit in their context slots. Every live object goes at tear-down.

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Foundation/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/GameObject.h"

#include <functional>
#include <limits>

// Values the physics tests share: non-finite inputs, the default gravity and fixed step.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();
const float kGravity = 9.81f;
const float kStep = 0.02f;

class Collider;
class PhysicsManager;
class Rigidbody;
class TimeManager;
class Transform;

// The game object's Transform.
Transform& TransformOf(GameObject& gameObject);

// Records the trigger, collision, controller-hit and joint-break messages its game object receives:
// "<receiver> <message> <other party's game object>".
class ContactRecorder : public Component
{
    ORBEL_CLASS(ContactRecorder, Component, 20)
    ContactRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    // The script interest it stands for: 1 handles "OnCollisionStay" (every contact event is
    // reported), 2 only enter and exit.
    uint32_t GetMessageInterest() override { return m_Interest; }
    uint32_t m_Interest = 1;
    // Run for each message, after recording it.
    std::function<void(const char* message, void* argument)> onMessage;
};
ORBEL_DECLARE_CLASS_ENTRY(ContactRecorder);
// Every message the recorders got, in order.
extern std::vector<std::string> gMessages;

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
    // Adds a component of the class, as scripts add one.
    template<class T> static T& Add(GameObject& gameObject) { return *static_cast<T*>(AddComponent(gameObject, T::kClassID)); }
    static Component* AddComponent(GameObject& gameObject, int classID);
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
