#pragma once

#include "NetworkKit/SystemAddress.h"

class BitStream;

class NetworkKitPeer;

// NAT type detection with the help of a connection-tester service: the client asks over its
// connection to the service (ID_NAT_TYPE_DETECTION_REQUEST); the service answers with
// ID_NAT_TYPE_DETECTION_RESULT and a second byte, the NAT type:
enum NatType
{
    kNatTypeNone = 0,
    kNatTypeFullCone = 1,
    kNatTypeAddressRestricted = 2,
    kNatTypePortRestricted = 3,
    kNatTypeSymmetric = 4,
    kNatTypeCount
};

class NatTypeDetectionClient
{
public:
    void Attach(NetworkKitPeer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    // False when no peer is attached or it is not connected to the service.
    bool DetectNATType(const SystemAddress& service);

private:
    NetworkKitPeer* m_Peer = nullptr;
};

// NAT punch-through with the help of a facilitator the peer is connected to: OpenNAT asks it to
// introduce this peer to the target; HandleIntroduction answers the facilitator's
// ID_NAT_CONNECT_AT_TIME by punching towards the other end.
class NatPunchthroughClient
{
public:
    void Attach(NetworkKitPeer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }
    bool OpenNAT(const KitGuid& target, const SystemAddress& facilitator);
    // The introduction's payload after its identifier; false when malformed.
    bool HandleIntroduction(BitStream& stream);

private:
    NetworkKitPeer* m_Peer = nullptr;
};
