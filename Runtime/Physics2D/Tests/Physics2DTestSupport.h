#pragma once
// The object runtime with the scene classes, the time manager and the 2D physics classes, as the
// engine starts them: the world comes up through the settings class's hook and both managers sit
// in their context slots. Every live object goes at tear-down.

#include "TestSupport/LogCapture.h"

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Scene/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Non-finite inputs the tests share.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

class Physics2DSettings;
class Rigidbody2D;
class TimeManager;
class Transform;

// Records the 2D collision and trigger messages its game object receives:
// "<receiver> <message> <other party's collider's game object>", and the last collision record.
class ContactRecorder2D : public Component
{
    ORBEL_CLASS(ContactRecorder2D, Component, 20)
    ContactRecorder2D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    // Run for each message, after recording it.
    std::function<void(const char* message)> onMessage;
};
ORBEL_DECLARE_CLASS_ENTRY(ContactRecorder2D);
// Every message the recorders got, in order.
extern std::vector<std::string> gMessages2D;

void StartPhysics2DRuntime();
void StopPhysics2DRuntime();
Transform& TransformOf(GameObject& gameObject);

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform at the position, and a Rigidbody2D when asked.
    static GameObject& MakeObject(const char* name, const Vector3f& position, bool withBody = false);
    template<class T> static T& Add(GameObject& gameObject) { return *static_cast<T*>(AddComponent(gameObject, T::kClassID)); }
    static Component* AddComponent(GameObject& gameObject, int classID);
    static void Parent(GameObject& child, GameObject& parent);
    // Runs the fixed 2D step n times, advancing the fixed clock as the player loop does.
    static void Step(int count = 1);
    // One frame of the player loop's time and 2D passes at the fake clock's time: the fixed
    // steps it is due (unless left out), then the interpolation. Answers the steps run.
    static int Frame(double now, bool runFixedSteps = true);
    static Physics2DSettings& Settings();
    static TimeManager& Time();
    static bool LoggedError(const std::string& text);

    std::unique_ptr<LogCapture> m_Log;
};
