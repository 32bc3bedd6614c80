#include "PlatformInput/PlatformEvents.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace
{
struct PendingEvent
{
    const char* className;
    const char* methodName;
};

const PendingEvent kEvents[4] = {{"Display", "FireDisplaysUpdated"},
                                 {"ADBannerView", "FireBannerWasClicked"},
                                 {"ADBannerView", "FireBannerWasLoaded"},
                                 {"ADInterstitialAd", "FireInterstitialWasLoaded"}};

std::atomic<unsigned char> s_Pending[4];

struct Message
{
    std::string objectName, methodName, text;
};

std::mutex s_MessageMutex;
std::vector<Message> s_Messages;

PlatformEventInvoker s_Invoker = nullptr;
PlatformMessageSender s_Sender = nullptr;
} // namespace

void SetPlatformEventHandlers(PlatformEventInvoker invoker, PlatformMessageSender sender)
{
    s_Invoker = invoker;
    s_Sender = sender;
}

void QueueDisplaysUpdatedEvent() { s_Pending[0] = 1; }
void QueueBannerWasClickedEvent() { s_Pending[1] = 1; }
void QueueBannerWasLoadedEvent() { s_Pending[2] = 1; }
void QueueInterstitialWasLoadedEvent() { s_Pending[3] = 1; }

void QueuePlatformMessage(const char* objectName, const char* methodName, const char* text)
{
    Message m{objectName ? objectName : "", methodName ? methodName : "", text ? text : ""};
    std::lock_guard<std::mutex> lock(s_MessageMutex);
    s_Messages.push_back(std::move(m));
}

void DeliverQueuedPlatformEvents()
{
    for (int i = 0; i < 4; ++i)
        if (s_Pending[i].exchange(0) && s_Invoker)
            s_Invoker(kEvents[i].className, kEvents[i].methodName);

    // Swap out under the lock so a handler may queue further messages (they arrive next frame).
    std::vector<Message> batch;
    {
        std::lock_guard<std::mutex> lock(s_MessageMutex);
        batch.swap(s_Messages);
    }
    if (s_Sender)
        for (const Message& m : batch)
            s_Sender(m.objectName, m.methodName, m.text);
}
