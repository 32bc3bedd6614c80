/*
 * Checks the operation queue from outside: HTTP requests answered on its thread, and plain
 * operations run in order. The request test sends three cases to a local server or a refused port,
 * and each handler copies what it saw into a HandlerCall for the test's thread to check. The
 * ordering test instead relies on the queue's destructor to finish the work.
 */
#include "TestSupport/LocalHttpServer.h"

#include "Network/OperationQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
// What one handler call saw, handed to the test's thread.
struct HandlerCall
{
    std::mutex mutex;
    std::condition_variable changed;
    bool called = false;
    bool onQueueThread = false;
    HttpResponse response;

    bool Wait()
    {
        // The predicate also covers a handler that ran before the wait began; after 20 seconds
        // without one the result is false.
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return called; });
    }
};

TEST(OperationQueue, ARequestSentAsynchronouslyAnswersOnTheQueuesThread)
{
    LocalHttpServer server([](const HttpServerRequest& request, HttpServerConnection& connection) {
        if (request.target == "/page")
            connection.Respond(200, "OK", request.method + ":" + request.body, {{"X-Queue", "1"}});
        else
            connection.Respond(404, "Not Found", "missing");
    });
    OperationQueue queue;
    const struct
    {
        std::string url;
        const char* method;
        int status;
        const char* body;
        bool failed;
    } cases[] = {
        {server.Url("/page"), "POST", 200, "POST:ride", false},
        {server.Url("/other"), "GET", 404, "missing", false}, // a status is an answer, not a failure
        {"http://127.0.0.1:1/refused", "GET", 0, "", true},
    };
    for (const auto& c : cases)
    {
        HttpRequestSpec request;
        request.url = c.url;
        request.method = c.method;
        if (std::string(c.method) == "POST")
            request.body = {'r', 'i', 'd', 'e'};
        HandlerCall call;
        CustomSendAsynchronousRequest(request, queue, [&call, &queue](const HttpResponse& response) {
            // The notification is sent with the lock held, so the test's thread cannot leave Wait
            // and destroy call while the handler still uses it.
            std::lock_guard<std::mutex> lock(call.mutex);
            call.response = response;
            call.onQueueThread = queue.IsQueueThread();
            call.called = true;
            call.changed.notify_all();
        });
        ASSERT_TRUE(call.Wait()) << c.url;
        EXPECT_TRUE(call.onQueueThread) << c.url;
        EXPECT_EQ(call.response.status, c.status) << c.url;
        EXPECT_EQ(std::string(call.response.data.begin(), call.response.data.end()), c.body) << c.url;
        EXPECT_EQ(call.response.error.empty(), !c.failed) << c.url;
        if (c.status == 200)
        {
            EXPECT_NE(call.response.headerText.find("X-Queue: 1\n"), std::string::npos);
        }
    }
    EXPECT_FALSE(queue.IsQueueThread());
}

TEST(OperationQueue, OperationsRunInOrderAndAllQueuedBeforeTheEndRun)
{
    std::vector<int> order;
    {
        // The inner scope ends the queue before order is read, so the vector needs no lock and
        // must be declared outside it.
        OperationQueue queue;
        for (int i = 0; i < 20; ++i)
            queue.AddOperation([&order, i] { order.push_back(i); });
    }
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}
} // namespace
