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
