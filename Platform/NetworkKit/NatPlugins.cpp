/*
 * Builds the client's NAT requests, sends them reliably to the helping service, and answers an
 * introduction with punches. Both classes borrow their peer and return false while none is
 * attached.
 */
#include "NetworkKit/NatPlugins.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

bool NatTypeDetectionClient::DetectNATType(const SystemAddress& service)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteU8(ID_NAT_TYPE_DETECTION_REQUEST);
    return m_Peer->Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, service, false);
}

bool NatPunchthroughClient::OpenNAT(const KitGuid& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteU8(ID_NAT_PUNCHTHROUGH_REQUEST);
    request.WriteU64(target.value);
    return m_Peer->Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

bool NatPunchthroughClient::HandleIntroduction(BitStream& stream)
{
    uint64_t other = 0;
    SystemAddress address;
    bool initiator = false;
    // The fields are read in wire order, so the identity must be consumed to reach the address
    // behind it.
    if (m_Peer == nullptr || !stream.ReadU64(other) || !ReadSystemAddress(stream, address) || !stream.ReadBool(initiator) ||
        !address.IsAssigned())
        return false;
    // Both ends punch: the datagrams open each end's NAT towards the other.
    for (int i = 0; i < 3; ++i)
        m_Peer->SendPunch(address);
    // True reports a well-formed introduction; a punch that gets through is reported later as
    // ID_NAT_PUNCHTHROUGH_SUCCEEDED.
    return true;
}
