/*
 * Runs queued functions in order on one worker thread, and sends HTTP requests either on the
 * calling thread or as such a function. The mutex guards the deque and the stop flag, while the
 * semaphore counts wake-ups. A synchronous send pumps a client of its own until the collecting
 * delegate sees the end.
 */
#include "Network/OperationQueue.h"

namespace
{
// Collects one transfer's callbacks into a response.
class CollectingDelegate : public HttpTransferDelegate
{
public:
    // Holds only a reference, so the response must outlive the delegate.
    explicit CollectingDelegate(HttpResponse& response) : m_Response(response) {}
    void OnResponse(int status, int64_t, const std::string& headerText) override
    {
        m_Response.status = status;
        m_Response.headerText = headerText;
    }
    void OnData(const uint8_t* bytes, size_t length) override { m_Response.data.insert(m_Response.data.end(), bytes, bytes + length); }
    void OnUploadProgress(uint64_t, uint64_t) override {}
    void OnFinished() override { m_Ended = true; }
    void OnFailed(const std::string& message) override
    {
        m_Response.error = message;
        m_Ended = true;
    }
    bool HasEnded() const { return m_Ended; }

private:
    HttpResponse& m_Response;
    bool m_Ended = false;
};

// Longest wait per pump round; network activity ends it sooner.
const int kSynchronousPumpMs = 50;
} // namespace

OperationQueue::OperationQueue(const char* name)
{
    m_Thread.SetName(name);
    m_Thread.Start(&OperationQueue::Run, this);
}

OperationQueue::~OperationQueue()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        // Set under the lock, then signalled, then joined: the members the worker uses are
        // destroyed only after it has returned.
        m_Stopping = true;
    }
    m_Queued.Signal();
    m_Thread.Join(0);
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Queued.Signal();
}

int OperationQueue::Run(void* data)
{
    OperationQueue& queue = *static_cast<OperationQueue*>(data);
    // One signal per operation and one for the stop: every operation queued before the stop runs.
    for (;;)
    {
        // With three operations and then a stop there are four signals: three wake-ups each run
        // one, and the fourth finds the deque empty and returns.
        queue.m_Queued.WaitForSignal();
        std::function<void()> operation;
        {
            Mutex::AutoLock lock(queue.m_Mutex);
            if (queue.m_Operations.empty())
            {
                if (queue.m_Stopping)
                    return 0;
                continue;
            }
            operation = std::move(queue.m_Operations.front());
            queue.m_Operations.pop_front();
        }
        // Called without the lock, so an operation can itself add to this queue.
        operation();
    }
}

bool SendSynchronousRequest(const HttpRequestSpec& request, HttpResponse& response, const std::string& caFile)
{
    // Clears what a reused response still holds, above all an old error, which would make the
    // result false.
    response = HttpResponse();
    HttpClient client;
    client.SetCertificateAuthorityFile(caFile);
    CollectingDelegate delegate(response);
    client.Start(request, &delegate);
    while (!delegate.HasEnded() && client.GetTransferCount() > 0)
        client.Pump(kSynchronousPumpMs);
    // A 404 still counts as success; only a transfer failure sets error.
    return response.error.empty();
}

void CustomSendAsynchronousRequest(const HttpRequestSpec& request, OperationQueue& queue,
                                   std::function<void(const HttpResponse&)> handler)
{
    // The request and handler are captured by copy because this function returns before the
    // operation runs.
    queue.AddOperation([request, handler]() {
        HttpResponse response;
        SendSynchronousRequest(request, response);
        // An empty handler is allowed: the request is still sent and its response is dropped.
        if (handler)
            handler(response);
    });
}
