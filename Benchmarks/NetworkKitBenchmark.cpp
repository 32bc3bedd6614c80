// 10,000 reliable ordered messages from a client to a server on 127.0.0.1 through the network
// kit (its handshake done, each peer serviced by its own thread), beside the same messages through
// raw ENet hosts serviced by the benchmark's thread. Each iteration sends all of them and waits
// until the server has received the last.
#include "NetworkKit/EnetKitPeer.h"
#include "NetworkKit/MessageIdentifiers.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <thread>

namespace
{
constexpr int kMessages = 10000;

// Returns true once the client has been told its request was accepted, with serverAddress filled
// in for later sends. On false, serverAddress has not been written.
bool KitConnect(EnetKitPeer& server, EnetKitPeer& client, SystemAddress& serverAddress)
{
    if (!server.Startup(4, 1, 0) || !client.Startup(2, 1, 0))
        return false;
    server.SetMaximumIncomingConnections(2);
    // The port is read back from the running server, so this has to come after its Startup.
    if (!client.Connect("127.0.0.1", server.GetInternalID().port, "", 12, 500))
        return false;
    // Up to 60,000 passes with a sleep of at least 1 ms each, so a connection that never completes
    // gives up after a minute or more.
    for (int i = 0; i < 60000; ++i)
    {
        KitPacket packet;
        // Empties the queue on each pass; messages other than the acceptance are dropped.
        while (client.Receive(packet))
            if (packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
            {
                serverAddress = packet.systemAddress;
                return true;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void BM_KitReliableMessages(benchmark::State& state)
{
    EnetKitPeer server;
    EnetKitPeer client;
    SystemAddress serverAddress;
    if (!KitConnect(server, client, serverAddress))
    {
        state.SkipWithError("no connection");
        return;
    }
    KitPacket packet;
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
        {
            BitStream message;
            // The leading 200 lets the receiving loop tell these messages from the kit's own
            // notices. With two 32-bit values the payload is 9 bytes, the same size as in the raw
            // baseline.
            message.WriteU8(200);
            message.WriteU32(static_cast<uint32_t>(i));
            message.WriteU32(0x12345678);
            client.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false);
        }
        int received = 0;
        // Ends only when every message has arrived, so it depends on reliable delivery: with an
        // unreliable send, one lost message would keep it spinning.
        while (received < kMessages)
        {
            if (server.Receive(packet))
            {
                if (packet.data[0] == 200)
                    ++received;
            }
            else
                std::this_thread::yield();
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_RawEnetReliableMessages(benchmark::State& state)
{
    enet_initialize();
    ENetAddress any;
    any.host = ENET_HOST_ANY;
    // Port 0 lets the system pick a free port, which is read back from the server host below.
    any.port = 0;
    ENetHost* server = enet_host_create(&any, 4, 2, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress target;
    enet_address_set_host(&target, "127.0.0.1");
    target.port = server->address.port;
    ENetPeer* peer = enet_host_connect(client, &target, 2, 0);
    ENetEvent event;
    bool connected = false;
    // ENet does no work between service calls, so one thread has to service both ends in turn for
    // the handshake to finish. The server's events are of no interest here and are discarded.
    for (int i = 0; i < 60000 && !connected; ++i)
    {
        while (enet_host_service(client, &event, 0) > 0)
            connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
        while (enet_host_service(server, &event, 0) > 0)
        {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!connected)
    {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
        {
            uint8_t message[9] = {200, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78};
            // Writes the index with its high byte first: 300 becomes 0, 0, 1, 44.
            message[1] = static_cast<uint8_t>(i >> 24);
            message[2] = static_cast<uint8_t>(i >> 16);
            message[3] = static_cast<uint8_t>(i >> 8);
            message[4] = static_cast<uint8_t>(i);
            // Without a no-allocate flag ENet copies the bytes, so the local array can go out of
            // scope. The packet is only queued here; servicing the client sends it.
            enet_peer_send(peer, 0, enet_packet_create(message, sizeof(message), ENET_PACKET_FLAG_RELIABLE));
        }
        int received = 0;
        while (received < kMessages)
        {
            // Must stay inside the waiting loop, since it both sends queued packets and handles
            // the server's acknowledgements. The zero timeout makes it return without waiting.
            enet_host_service(client, &event, 0);
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    ++received;
                    // A received packet belongs to the caller, who has to destroy it.
                    enet_packet_destroy(event.packet);
                }
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    enet_host_destroy(client);
    enet_host_destroy(server);
}
// The raw baseline runs first, on ENet's own allocator, before the kit installs the labelled one.
BENCHMARK(BM_RawEnetReliableMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is used because the kit's threads do part of the work, which the CPU time of the
// benchmark's thread would leave out.
BENCHMARK(BM_KitReliableMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
