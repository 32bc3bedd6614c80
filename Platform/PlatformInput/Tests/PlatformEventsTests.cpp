#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "PlatformInput/PlatformEvents.h"

namespace
{
std::vector<std::string> s_Calls;

void Invoke(const char* className, const char* methodName) { s_Calls.push_back(std::string(className) + "." + methodName); }
void Send(const std::string& object, const std::string& method, const std::string& text) { s_Calls.push_back(object + "." + method + "(" + text + ")"); }

class PlatformEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPlatformEventHandlers(Invoke, Send);
        DeliverQueuedPlatformEvents();
        s_Calls.clear();
    }
    void TearDown() override { SetPlatformEventHandlers(nullptr, nullptr); }
};

TEST_F(PlatformEventsTest, PendingEventsAreDeliveredOnceInSlotOrder)
{
    DeliverQueuedPlatformEvents();
    EXPECT_TRUE(s_Calls.empty());

    QueueBannerWasLoadedEvent();
    QueueBannerWasClickedEvent();
    QueueBannerWasLoadedEvent();
    DeliverQueuedPlatformEvents();
    EXPECT_EQ((std::vector<std::string>{"ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded"}), s_Calls);
    s_Calls.clear();
    DeliverQueuedPlatformEvents();
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(PlatformEventsTest, MessagesFromAnotherThreadArriveInOrderAtTheDrainPoint)
{
    std::thread sender([] {
        for (int i = 0; i < 50; ++i)
            QueuePlatformMessage("Rider", "OnNative", std::to_string(i).c_str());
    });
    sender.join();
    EXPECT_TRUE(s_Calls.empty()); // nothing is delivered before the drain
    QueueDisplaysUpdatedEvent();
    DeliverQueuedPlatformEvents();
    ASSERT_EQ(51u, s_Calls.size());
    EXPECT_EQ("Display.FireDisplaysUpdated", s_Calls[0]);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ("Rider.OnNative(" + std::to_string(i) + ")", s_Calls[i + 1]);
}
} // namespace
