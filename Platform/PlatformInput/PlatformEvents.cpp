/*
 * Records script events as atomic flags that the Queue functions set and
 * DeliverQueuedPlatformEvents turns into invoker calls.
 */
#include "PlatformInput/PlatformEvents.h"

#include <atomic>

namespace
{
struct PendingEvent
{
    const char* className;
    const char* methodName;
};

// Entry i belongs to s_Pending[i], and the Queue functions use these positions as plain numbers.
const PendingEvent kEvents[4] = {{"Display", "FireDisplaysUpdated"},
                                 {"ADBannerView", "FireBannerWasClicked"},
                                 {"ADBannerView", "FireBannerWasLoaded"},
                                 {"ADInterstitialAd", "FireInterstitialWasLoaded"}};

std::atomic<unsigned char> s_Pending[4];

PlatformEventInvoker s_Invoker = nullptr;
} // namespace

void SetPlatformEventInvoker(PlatformEventInvoker invoker)
{
    s_Invoker = invoker;
}

void QueueDisplaysUpdatedEvent() { s_Pending[0] = 1; }
void QueueBannerWasClickedEvent() { s_Pending[1] = 1; }
void QueueBannerWasLoadedEvent() { s_Pending[2] = 1; }
void QueueInterstitialWasLoadedEvent() { s_Pending[3] = 1; }

void DeliverQueuedPlatformEvents()
{
    // The exchange clears a flag before the call, so an event queued again by the called method is
    // kept. Queuing twice before delivery gives one call, and without an invoker the event is
    // dropped.
    for (int i = 0; i < 4; ++i)
        if (s_Pending[i].exchange(0) && s_Invoker)
            s_Invoker(kEvents[i].className, kEvents[i].methodName);
}
