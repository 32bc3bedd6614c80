/*
 * Exercises the script message queue through a fake deliverer that records accepted calls and
 * reports failures by return code. Messages are queued by the test, by the delivery hook or by
 * worker threads, and are handed over when DispatchScriptMessages drains the queue. The tests
 * cover order, the logged failures, messages queued during a drain, and threads queuing while
 * scripts run.
 */
#include "PlatformInput/ScriptMessageQueue.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A scene of three objects: "Rider" and "Bike" have scripts with the method "Hit", "Bike"
// nothing else, "Ground" no scripts with methods at all. What each delivery does next is up to
// the test's hook.
std::vector<std::string> gDelivered;
void (*gOnDelivery)(const std::string& object, const std::string& method) = nullptr;

// Returns -1 for an unknown object, 0 for an object without a receiver for the method, and 1 after
// a delivery. The queue turns the first two into different log lines, and neither reaches
// gDelivered or the hook.
int Deliver(const char* objectName, const char* methodName, const char* text, size_t length)
{
    const std::string object = objectName, method = methodName;
    if (object != "Rider" && object != "Bike" && object != "Ground")
        return -1;
    if (object == "Ground" || method == "Missing")
        return 0;
    // Builds the text from its pointer and length rather than relying on a terminator.
    gDelivered.push_back(object + "." + method + "(" + std::string(text, length) + ")");
    if (gOnDelivery)
        gOnDelivery(object, method);
    return 1;
}

class ScriptMessageQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetScriptMessageDeliverer(Deliver);
        // Needs the deliverer installed first; whatever an earlier test left queued is recorded
        // here and then wiped by the clear below.
        DispatchScriptMessages();
        gDelivered.clear();
        gOnDelivery = nullptr;
    }
    void TearDown() override
    {
        SetScriptMessageDeliverer(nullptr);
        gOnDelivery = nullptr;
    }
    LogCapture m_Log;
};
}

TEST_F(ScriptMessageQueueTest, MessagesArriveInOrderOnceWithTheLinesForWhatCannotBeDelivered)
{
    QueueScriptMessage("Rider", "Hit", "1");
    QueueScriptMessage("Nobody", "Hit", "2");
    // Null names and texts are accepted and treated as empty, which is why the expected log line
    // has two spaces after "object".
    QueueScriptMessage(nullptr, "Hit", nullptr);
    QueueScriptMessage("Ground", "Hit", "3");
    QueueScriptMessage("Bike", "Missing", "4");
    QueueScriptMessage("Bike", "Hit", "5");
    EXPECT_TRUE(gDelivered.empty()) << "nothing is delivered before the drain";
    DispatchScriptMessages();
    EXPECT_EQ((std::vector<std::string>{"Rider.Hit(1)", "Bike.Hit(5)"}), gDelivered);
    EXPECT_EQ("SendMessage: object Nobody not found!\n"
              "SendMessage: object  not found!\n"
              "SendMessage: object Ground does not have receiver for function Hit!\n"
              "SendMessage: object Bike does not have receiver for function Missing!\n",
              m_Log.AllText());
    EXPECT_TRUE(GetScriptMessageQueue().messages.empty());
    gDelivered.clear();
    DispatchScriptMessages();
    EXPECT_TRUE(gDelivered.empty()) << "a message is delivered once";
}

TEST_F(ScriptMessageQueueTest, AMessageQueuedDuringTheDrainIsDeliveredInIt)
{
    gOnDelivery = [](const std::string& object, const std::string&) {
        // Reacts to Rider alone. The echo goes to Bike, so its own delivery queues nothing more
        // and the drain can end.
        if (object == "Rider")
            QueueScriptMessage("Bike", "Hit", "echo");
    };
    QueueScriptMessage("Rider", "Hit", "first");
    QueueScriptMessage("Bike", "Hit", "second");
    DispatchScriptMessages();
    EXPECT_EQ((std::vector<std::string>{"Rider.Hit(first)", "Bike.Hit(second)", "Bike.Hit(echo)"}), gDelivered);
}

// A script that waits for a thread which queues a message must not block that thread: the
// drain does not hold the queue's lock while a script runs.
TEST_F(ScriptMessageQueueTest, AScriptWaitingForAProducerThreadDoesNotDeadlock)
{
    gOnDelivery = [](const std::string& object, const std::string&) {
        if (object != "Rider")
            return;
        // Detached, so a blocked producer fails the test instead of hanging it.
        auto queued = std::make_shared<std::promise<void>>();
        // The worker shares ownership of the promise, so it remains valid for a late set_value
        // even if the wait below gives up first.
        std::future<void> done = queued->get_future();
        std::thread([queued] {
            QueueScriptMessage("Bike", "Hit", "from the worker");
            queued->set_value();
        }).detach();
        // Waits inside the delivery, that is, in the middle of the drain. Were the queue's lock
        // held here, the worker could not finish queuing and the wait would time out.
        ASSERT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(30))) << "the producer is blocked";
    };
    QueueScriptMessage("Rider", "Hit", "wait");
    DispatchScriptMessages();
    EXPECT_EQ((std::vector<std::string>{"Rider.Hit(wait)", "Bike.Hit(from the worker)"}), gDelivered);
}

TEST_F(ScriptMessageQueueTest, MessagesFromWorkerThreadsDuringDrainsAreNeverLostOrRepeated)
{
    // Thread numbers must stay a single digit, because the check at the end reads one character
    // for them.
    const int kThreads = 4, kPerThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                QueueScriptMessage("Rider", "Hit", (std::to_string(t) + ":" + std::to_string(i)).c_str());
        });
    size_t drains = 0;
    // Drains while the workers are still queuing. They never touch gDelivered, which the deliverer
    // fills during the drain, and the cap on drains ends the loop if messages get lost.
    while (gDelivered.size() < size_t(kThreads * kPerThread) && drains < 100000)
    {
        DispatchScriptMessages();
        ++drains;
    }
    for (std::thread& worker : workers)
        worker.join();
    // After the joins nothing more can be queued, so this drain picks up whatever the capped loop
    // left behind, and a repeated message would push the count past 2000.
    DispatchScriptMessages();
    ASSERT_EQ(size_t(kThreads * kPerThread), gDelivered.size());
    // Each thread's messages arrive in the order it queued them.
    std::vector<int> next(kThreads, 0);
    for (const std::string& call : gDelivered)
    {
        // "Rider.Hit(" takes up indices 0 to 9, so index 10 is the thread number:
        // "Rider.Hit(2:17)" gives 2 and must match that thread's counter at 17.
        const int t = call[10] - '0';
        EXPECT_EQ("Rider.Hit(" + std::to_string(t) + ":" + std::to_string(next[t]++) + ")", call);
    }
}
