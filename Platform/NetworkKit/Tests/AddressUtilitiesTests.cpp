#include "NetworkKit/AddressUtilities.h"

#include "TestSupport/PollUntil.h"

#include "TestSupport/LogCapture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace
{
uint32_t Address(const char* text)
{
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

// The ICMP cases run only in a private network namespace whose loopback is up and whose ICMP
// datagram sockets are open to every group (NetworkKit.PrivateNetworkPings sets it up).
bool InPrivateNetwork()
{
    const char* flag = std::getenv("ORBEL_PRIVATE_NETWORK");
    return flag != nullptr && flag[0] == '1';
}
} // namespace

TEST(AddressUtilities, PrivateRangesAreNotPublic)
{
    struct Case
    {
        const char* address;
        bool isPublic;
    };
    const Case cases[] = {
        {"172.31.255.254", false}, {"172.32.0.1", true},   {"10.255.255.255", true}, {"10.0.0.1", false},
        {"10.0.0.0", true},        {"169.254.3.4", false}, {"192.168.0.1", false},   {"192.168.255.255", true},
        {"127.0.0.1", false},      {"127.0.0.2", true},    {"8.8.8.8", true},        {"172.16.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPublicAddress(Address(c.address)), c.isPublic) << c.address;
}

TEST(AddressUtilities, TheEchoRequestCarriesItsChecksum)
{
    uint8_t request[64];
    BuildICMPEchoRequest(request);
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(request[1], 0);
    // The RFC 1071 sum of these 64 bytes, worked out by hand: 0x4EAE.
    EXPECT_EQ(request[2], 0x4E);
    EXPECT_EQ(request[3], 0xAE);
    EXPECT_EQ(request[8], 'X');
    EXPECT_EQ(request[62], 'X');
    EXPECT_EQ(request[63], 0);
    // A message with its checksum in place sums to zero.
    EXPECT_EQ(ICMPChecksum(request, 64), 0);
    const uint8_t odd[3] = {0x01, 0x02, 0x03};
    EXPECT_EQ(ICMPChecksum(odd, 3), static_cast<uint16_t>(~(0x0102 + 0x0300) & 0xFFFF));
}

TEST(AddressUtilities, APingWithoutAnAddressNeverFinishes)
{
    LogCapture log;
    PingTime* ping = PingTime::Create("");
    ping->Run();
    EXPECT_FALSE(ping->IsDone());
    EXPECT_EQ(ping->GetTime(), -1);
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
    ping->Release();
}

TEST(AddressUtilities, PingsRunOneAfterAnotherOnTheWorker)
{
    if (!InPrivateNetwork())
        GTEST_SKIP() << "ICMP pings run in NetworkKit.PrivateNetworkPings";
    PingWorker worker;
    std::vector<PingTime*> pings;
    for (int i = 0; i < 10; ++i)
    {
        pings.push_back(PingTime::Create("127.0.0.1"));
        worker.StartPing(pings.back());
    }
    // One ping runs at a time, the rest wait their turn; on a busy machine the first ones may
    // already be done, so the waiting and the done together make up all but the running one
    // (the done are counted after the queue, so ones finishing in between only add).
    const size_t queued = worker.GetQueuedCount();
    const size_t done = size_t(std::count_if(pings.begin(), pings.end(), [](PingTime* ping) { return ping->IsDone(); }));
    EXPECT_LE(queued, 9u);
    EXPECT_GE(queued + done, 9u);
    ASSERT_TRUE(PollUntil([&] {
        worker.Update();
        // Done in request order: a later ping is never done before an earlier one.
        for (size_t i = 1; i < pings.size(); ++i)
            EXPECT_FALSE(pings[i]->IsDone() && !pings[i - 1]->IsDone());
        return pings.back()->IsDone();
    }));
    for (PingTime* ping : pings)
    {
        EXPECT_TRUE(ping->IsDone());
        EXPECT_GE(ping->GetTime(), 0);
        ping->Release();
    }
    // The loopback's own address is found through the route towards a probe target on it.
    SetLocalAddressProbeTarget("127.0.0.2");
    EXPECT_EQ(GetLocalIP(), "127.0.0.1");
    SetLocalAddressProbeTarget("8.8.8.8");
    // The namespace's one listed address is the link's near end (the loopback's is left out): it
    // is private, and with no route outside, the local address falls back to it.
    char addresses[10][16];
    ASSERT_EQ(GetInterfaceAddresses(addresses), 1);
    EXPECT_STREQ(addresses[0], "10.9.0.1");
    EXPECT_FALSE(HavePublicAddress());
    EXPECT_EQ(GetLocalIP(), "10.9.0.1");
}

TEST(AddressUtilities, APingNobodyAnswersFinishesWithoutATime)
{
    if (!InPrivateNetwork())
        GTEST_SKIP() << "ICMP pings run in NetworkKit.PrivateNetworkPings";
    // Routed over the link, whose far end has no address: the receive times out.
    PingTime* silent = PingTime::Create("10.9.0.7");
    silent->Run();
    EXPECT_TRUE(silent->IsDone());
    EXPECT_EQ(silent->GetTime(), -1);
    silent->Release();
    // No route at all: the connect fails and the ping never finishes.
    PingTime* unrouted = PingTime::Create("192.0.2.1");
    unrouted->Run();
    EXPECT_FALSE(unrouted->IsDone());
    EXPECT_EQ(unrouted->GetTime(), -1);
    unrouted->Release();
}
