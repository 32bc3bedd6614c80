// Writes the seed corpus of the network packet fuzzer: each engine message and kit notice the
// manager dispatches, well formed and cut short, routed to each receiver.
//   NetworkPacketSeedCorpus <corpus folder>
#include "NetworkKit/BitStream.h"
#include "NetworkKit/NetworkKitPeer.h"
#include "Networking/NetworkViewID.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Copies the used bytes out of the stream, so a packet can outlive it; the RPC streams below last
// for one loop pass.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// Appends one record: the route byte, the packet's size in two bytes, low byte first, then the
// packet. A packet of 300 bytes gets the size bytes 44 and 1. Sizes must stay below 65536 to fit.
void AddRecord(std::vector<uint8_t>& input, uint8_t route, const std::vector<uint8_t>& packet)
{
    input.push_back(route);
    input.push_back(static_cast<uint8_t>(packet.size() & 0xFF));
    input.push_back(static_cast<uint8_t>(packet.size() >> 8));
    input.insert(input.end(), packet.begin(), packet.end());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> packets;
    BitStream welcome;
    welcome.WriteU8(129);
    for (int32_t value : {1, 0, 1})
        welcome.WriteI32(value);
    welcome.WriteU32(50);
    welcome.WriteU32(2);
    welcome.WriteU32(1);
    welcome.WriteU32(2);
    packets.push_back(Bytes(welcome));
    packets.push_back({131, 0, 0, 0, 1});
    BitStream state;
    state.WriteU8(27);
    state.WriteU64(1234);
    state.WriteU8(127);
    NetworkViewID::Allocated(60).Write(state);
    state.WriteU32(0xDEADBEEF);
    packets.push_back(Bytes(state));
    BitStream batch;
    batch.WriteU32(3);
    // The three calls carry the same payload, the number 3, and differ in their names.
    for (const char* name : {"__RPCRequestViewIDBatch", "__RPCReceiveViewIDBatch", "__RPCNetworkDestroy"})
    {
        BitStream call;
        NetworkKitPeer::WriteRPCPacket(call, name, batch, nullptr);
        packets.push_back(Bytes(call));
    }
    for (uint8_t notice : {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 28, 130, 135, 136, 200})
        packets.push_back({notice, 0, 0, 0, 0});

    int written = 0;
    for (uint8_t route = 0; route < 12; ++route)
    {
        std::vector<uint8_t> input;
        for (size_t i = 0; i < packets.size(); ++i)
        {
            // A copy is cut, so the packet stays whole for the routes that follow.
            std::vector<uint8_t> packet = packets[i];
            // The cut moves with the route: route 0 halves packets 0, 3, 6 and so on, route 1
            // halves 2, 5, 8. Over the 12 routes a packet is thus seen both whole and cut; a
            // five-byte notice keeps two bytes.
            if ((i + route) % 3 == 0 && packet.size() > 2)
                packet.resize(packet.size() / 2);
            // The route stays below 12, so the top two bits are free for i % 4: route 5 with
            // packet 3 gives 5 + 192 = 197.
            AddRecord(input, static_cast<uint8_t>(route + ((i % 4) << 6)), packet);
        }
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(written++);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return 1;
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
    return 0;
}
