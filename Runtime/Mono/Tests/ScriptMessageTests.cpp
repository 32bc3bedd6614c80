/*
 * Tests messages that native code queues for scripts by object name, from the queue to the script
 * methods. Each frame runs the real player loop, whose message step drains the queue through the
 * installed deliverer. Scripts record their calls as text that Take returns, while delivery errors
 * land in the console capture.
 */
#include "Foundation/Logging/LogAssert.h"
#include "Mono/NativeEntries.h"
#include "Mono/ScriptObjectMessages.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "PlatformInput/ScriptMessageQueue.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerLoopManagers.h"
#include "Scene/CloneObject.h"
#include "Scene/GameObject.h"

#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include <memory>
#include <string>
#include <thread>

using namespace scripting_test;

// Native functions the test scripts import from this program.
extern "C" int MonoTestNative_Multiply(int a, int b)
{
    return a * b;
}

extern "C" void MonoTestNative_QueueMessage(const char* objectName, const char* methodName, const char* text)
{
    // Scripts call this through their import, so it can run while the queue is being drained.
    QueueScriptMessage(objectName, methodName, text);
}

namespace
{
// The scene's frames run through the player loop, with the message queue drained at its step.
class ScriptMessages : public ScriptSceneTest
{
protected:
    void SetUp() override
    {
        ScriptSceneTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before building on the scene.
        if (HasFatalFailure())
            return;
        InstallContextManagersInPlayerLoop();
        // The deliverer resolves the object and calls it, while the step below decides when the
        // queue is drained. Both are needed for a message to arrive.
        SetScriptMessageDeliverer(SendMessageToGameObjectAtPath);
        SetPlayerLoopStep(kStepScriptMessages, DispatchScriptMessages);
        m_Console = std::make_unique<ConsoleCapture>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. This also runs after a failed SetUp, when m_Console is still
        // null, which reset accepts.
        m_Console.reset();
        SetPlayerLoopStep(kStepScriptMessages, nullptr);
        SetScriptMessageDeliverer(nullptr);
        RemoveContextManagersFromPlayerLoop();
        ScriptSceneTest::TearDown();
    }
    void Frame()
    {
        s_Now += 0.02;
        // In a helper, a failed ASSERT leaves only the helper, and the calling test goes on.
        ASSERT_TRUE(PlayerLoop(true, false, nullptr));
    }
    std::unique_ptr<ConsoleCapture> m_Console;
};
}

TEST_F(ScriptMessages, FromAWorkerTheyReachEveryScriptInComponentOrderAfterLateUpdate)
{
    GameObject& rider = *CreateGameObjectWithTransform("Rider");
    AddScript(rider, "NativeListener");
    AddScript(rider, "SecondListener");
    GameObject& ground = *CreateGameObjectWithTransform("Ground");
    AddScript(ground, "SecondListener");
    GameObject& sleeper = *CreateGameObjectWithTransform("Sleeper");
    AddScript(sleeper, "NativeListener");
    sleeper.Deactivate();
    Frame();
    // Throws away what the scripts recorded in their first frame, so the later comparisons start
    // from nothing.
    Take();

    std::thread worker([] {
        QueueScriptMessage("Rider", "OnNative", "from the worker");
        QueueScriptMessage("Ground", "OnPlain", "unheard");
        QueueScriptMessage("Sleeper", "OnNative", "asleep");
        QueueScriptMessage(nullptr, "OnNative", nullptr);
        QueueScriptMessage("Rider", "OnPlain", "not passed");
        QueueScriptMessage("Rider", "OnNative", "echo, please");
    });
    // Joining first makes sure that all six messages are queued, in this order, before the frame
    // drains them.
    worker.join();
    EXPECT_EQ("", Take()) << "nothing arrives before the frame";
    Frame();
    // The scripts' LateUpdate comes first; the message the first receiver queued through its
    // import is delivered in the same drain.
    EXPECT_EQ("Rider.LateUpdate Rider.OnNative(from the worker) Rider.Second(from the worker) Rider.OnPlain "
              "Rider.OnNative(echo, please) Rider.Second(echo, please) Rider.OnEcho(echoed)",
              Take());
    // Errors follow queue order. An inactive object counts as not found, and the null name prints
    // as nothing, hence the two spaces.
    EXPECT_EQ("SendMessage: object Ground does not have receiver for function OnPlain!\n"
              "SendMessage: object Sleeper not found!\n"
              "SendMessage: object  not found!\n",
              m_Console->Text());
    Frame();
    EXPECT_EQ("Rider.LateUpdate", Take()) << "every message is delivered once";
}

TEST_F(ScriptMessages, TextThatIsNotUTF8ArrivesEmpty)
{
    GameObject& rider = *CreateGameObjectWithTransform("Rider");
    AddScript(rider, "SecondListener");
    // The byte C3 opens a two-byte UTF-8 sequence, but "(" cannot continue one. The message is
    // still delivered, only with empty text.
    QueueScriptMessage("Rider", "OnNative", "bad \xC3(");
    Frame();
    EXPECT_EQ("Rider.Second()", Take());
}

TEST_F(ScriptMessages, ImportsOfTheProgramResolveToItsFunctions)
{
    // The script's int comes back boxed, and unboxing gives a pointer to the value inside the
    // object.
    EXPECT_EQ(42, *static_cast<int*>(mono_object_unbox(CallStatic("ImportedNatives", "Multiply", {6, 7}))));
    EXPECT_NE(nullptr, FindNativeEntry("MonoTestNative_QueueMessage"));
    EXPECT_EQ(nullptr, FindNativeEntry("NoSuchEntry"));
}
