#pragma once
// A queue of operations run one after another on a worker thread of its own, and the
// asynchronous send of a request on such a queue: the request runs synchronously on the queue's
// thread (with an HTTP client of that thread) and its handler is called there, not on the main
// thread.
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Semaphore.h"
#include "Foundation/Threads/Thread.h"
#include "Network/HttpClient.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class OperationQueue
{
public:
    explicit OperationQueue(const char* name = "OrbelOperationQueue");
    // Runs what is queued already, then stops the thread.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Whether the calling thread is the queue's.
    bool IsQueueThread() const { return m_Thread.IsCurrentThread(); }

private:
    static int Run(void* queue);

    Thread m_Thread;
    Mutex m_Mutex;
    Semaphore m_Queued;
    std::deque<std::function<void()>> m_Operations; // guarded by m_Mutex
    bool m_Stopping = false;                        // guarded by m_Mutex
};

// What a finished request gave: the final status (0 when none arrived), its header lines, the
// body and, when the transfer failed, the client's message.
struct HttpResponse
{
    int status = 0;
    std::string headerText;
    std::vector<uint8_t> data;
    std::string error;
};

// Runs the request to its end on the calling thread with a client of its own; true when it
// ended without a transfer error (any status).
bool SendSynchronousRequest(const HttpRequestSpec& request, HttpResponse& response, const std::string& caFile = std::string());

// Queues the synchronous send; the handler gets the response on the queue's thread.
void CustomSendAsynchronousRequest(const HttpRequestSpec& request, OperationQueue& queue,
                                   std::function<void(const HttpResponse&)> handler);
