/*
 * Calls the networking code directly, without a connection: it packs call arguments to hexadecimal
 * text, runs such text as an arriving call, packs a view's state, and reports struct layouts and
 * the local address. No state is kept between calls, and a null view gives an empty string or
 * false.
 */
#include "NetworkTestNatives.h"

#include "Networking/Bindings/NetworkBindings.h"
#include "Networking/NetworkView.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/AddressUtilities.h"
#include "NetworkKit/BitStream.h"

#include <cstddef>
#include <vector>

std::string NetworkTest_PackRPCArguments(NetworkView* view, const std::string& name, ScriptingArrayPtr args)
{
    BitStream block;
    if (view == nullptr || !PackScriptRPCArguments(*view, name.c_str(), block, args))
        return std::string();
    return block.ToHexText();
}

int NetworkTest_NativeLayout(int which)
{
    switch (which)
    {
    case 0:
        return static_cast<int>(sizeof(NetworkMessageInfo));
    case 1:
        return static_cast<int>(offsetof(NetworkMessageInfo, sender));
    case 2:
        return static_cast<int>(offsetof(NetworkMessageInfo, viewID));
    case 3:
        return static_cast<int>(sizeof(NetworkViewID));
    default:
        // Number 4 lands here, and so does any number not listed above.
        return static_cast<int>(offsetof(NetworkViewID, id));
    }
}

bool NetworkTest_PackViewState(NetworkView* view)
{
    if (view == nullptr)
        return false;
    // The packed bits are dropped with this stream; only the packer's verdict is returned.
    BitStream stream;
    StateDeltaPacker packer(stream, nullptr, nullptr, false);
    NetworkMessageInfo info;
    info.viewID = view->GetViewID();
    return view->Pack(packer, info);
}

std::string NetworkTest_LocalIP()
{
    return GetLocalIP();
}

bool NetworkTest_InvokeArriving(NetworkView* view, const std::string& name, const std::string& hex)
{
    if (view == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    // Each step covers two digits and one separator: "0A FF" gives the bytes 10 and 255. A lone
    // digit at the end is ignored, and a pair that does not start as a number makes std::stoul
    // throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    BitStream block(bytes.data(), bytes.size());
    NetworkMessageInfo info;
    info.sender = 1;
    info.viewID = view->GetViewID();
    return InvokeNetworkRPC(*view, name.c_str(), block, info);
}
