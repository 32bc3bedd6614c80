#include "PlatformInput/ScriptMessageQueue.h"

#include "Foundation/Logging/LogAssert.h"

#include <atomic>

namespace
{
std::atomic<ScriptMessageDeliverer> gDeliverer{nullptr};
}

ScriptMessageQueue& GetScriptMessageQueue()
{
    static ScriptMessageQueue queue;
    return queue;
}

void QueueScriptMessage(const char* objectName, const char* methodName, const char* text)
{
    QueuedScriptMessage message{objectName ? objectName : "", methodName ? methodName : "", text ? text : ""};
    ScriptMessageQueue& queue = GetScriptMessageQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.messages.push_back(std::move(message));
}

void SetScriptMessageDeliverer(ScriptMessageDeliverer deliverer)
{
    gDeliverer.store(deliverer);
}

void DispatchQueuedScriptMessages(ScriptMessageQueue& queue)
{
    // The count is read again after every delivery: messages queued meanwhile, by the scripts
    // called or by other threads, are delivered in this same pass. The queue is emptied under
    // the lock that saw its end, so a message is delivered once and never lost.
    for (size_t i = 0;; ++i)
    {
        QueuedScriptMessage message;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (i >= queue.messages.size())
            {
                queue.messages.clear();
                return;
            }
            message = std::move(queue.messages[i]);
        }
        const ScriptMessageDeliverer deliver = gDeliverer.load();
        const int result = deliver ? deliver(message.objectName.c_str(), message.methodName.c_str(), message.text.data(),
                                              message.text.size())
                                   : -1;
        if (result < 0)
            ConsolePrintf("SendMessage: object %s not found!\n", message.objectName.c_str());
        else if (result == 0)
            ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                          message.methodName.c_str());
    }
}

void DispatchScriptMessages()
{
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
}
