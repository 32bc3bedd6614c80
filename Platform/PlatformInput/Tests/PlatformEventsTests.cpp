/*
 * Checks that queued banner events reach the installed invoker as class and method names, once per
 * drain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformInput/PlatformEvents.h"

namespace
{
std::vector<std::string> s_Calls;

void Invoke(const char* className, const char* methodName) { s_Calls.push_back(std::string(className) + "." + methodName); }

class PlatformEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPlatformEventInvoker(Invoke);
        // Drains leftovers into the recorder before it is cleared, so a test starts with no
        // pending events.
        DeliverQueuedPlatformEvents();
        s_Calls.clear();
    }
    void TearDown() override { SetPlatformEventInvoker(nullptr); }
};

TEST_F(PlatformEventsTest, PendingEventsAreDeliveredOnceInSlotOrder)
{
    DeliverQueuedPlatformEvents();
    EXPECT_TRUE(s_Calls.empty());

    QueueBannerWasLoadedEvent();
    QueueBannerWasClickedEvent();
    // Queuing the loaded event twice yields one call, and the clicked event comes first although
    // it was queued second.
    QueueBannerWasLoadedEvent();
    DeliverQueuedPlatformEvents();
    EXPECT_EQ((std::vector<std::string>{"ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded"}), s_Calls);
    s_Calls.clear();
    DeliverQueuedPlatformEvents();
    EXPECT_TRUE(s_Calls.empty());
}

} // namespace
