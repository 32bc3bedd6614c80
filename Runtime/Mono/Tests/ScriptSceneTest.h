#pragma once
// A scene for the script host's tests: the scene and script host classes, time and delayed-call
// managers on a fake clock, and a script manager; script components come from the test scripts.
#include "Mono/Tests/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class DelayedCallManager;
class GameObject;
class MonoBehaviour;
class MonoManager;
class MonoScript;
class TimeManager;

namespace scripting_test
{
class ScriptSceneTest : public ::testing::Test
{
protected:
    // extraClasses: registrations of further classes the test's scene needs.
    explicit ScriptSceneTest(std::initializer_list<void (*)()> extraClasses = {});

    void SetUp() override;
    void TearDown() override;

    // Adds a script component of the test class, failing the test when it cannot be added.
    static MonoBehaviour* AddScript(GameObject& gameObject, const char* className);
    // A script asset of the test class, known to the script manager.
    MonoScript* Script(const char* className);
    // Deletes the live script behaviours, then the persistent manager of a test that loaded files.
    static void CleanupLoadedScene();
    // What the test scripts wrote to their call log since the last call.
    static std::string Take();

    // The fake clock's time since start-up, in seconds.
    static double s_Now;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    MonoManager* m_Scripts = nullptr;
    LogCapture m_Log;

private:
    static double Clock();
    std::vector<void (*)()> m_ExtraClasses;
};
}
