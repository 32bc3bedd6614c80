#pragma once

#include "NetworkKit/NatPlugins.h"
#include "NetworkKit/SystemAddress.h"

#include <cstdint>
#include <memory>

class NetworkKitPeer;
class NetworkManager;

// Connection-test status codes.
enum ConnectionTesterStatus
{
    kTestError = -2,
    kTestUndetermined = -1,
    kPublicIPIsConnectable = 2,
    kPublicIPPortBlocked = 3,
    kPublicIPNoServerStarted = 4,
    kLimitedNATPunchthroughPortRestricted = 5,
    kLimitedNATPunchthroughSymmetric = 6,
    kNATpunchthroughFullCone = 7,
    kNATpunchthroughAddressRestrictedCone = 8
};

// The tester service's own messages.
enum ConnectionTesterMessage
{
    MSG_TESTER_PORT_TEST = 253,
    MSG_TESTER_PORT_BLOCKED = 254
};

// Whether this device has a public address (the kit's query by default).
typedef bool (*PublicAddressQuery)();

// Asks an outside connection-tester service whether this device can be reached (the service
// connects back to the server's port) or which NAT stands in front of it (the kit's detection
// with the service's help). Runs over several frames on a kit peer of its own; the network
// manager owns it, makes it on first use and polls it each frame.
class ConnectionTester
{
public:
    ConnectionTester(NetworkManager& manager, const SystemAddress& address);
    ~ConnectionTester();

    // A new address: status -1, no test running, the peer shut down.
    void SetAddress(const SystemAddress& address);
    int Start(bool natTest);
    int Update();
    // The service reached the server's port: status 2.
    void ReachedServer();
    int GetStatus() const { return m_Status; }
    const SystemAddress& GetAddress() const { return m_Address; }
    NetworkKitPeer& GetPeer() { return *m_Peer; }

    static void SetPublicAddressQuery(PublicAddressQuery query);

private:
    enum RunningTest
    {
        kNoTest = 0,
        kNatTest = 1,
        kPublicAddressTest = 2
    };
    void RequestTest();
    void Finish(int status);

    NetworkManager& m_Manager;
    int m_Status = kTestUndetermined;
    int m_Running = kNoTest;
    std::unique_ptr<NetworkKitPeer> m_Peer;
    NatTypeDetectionClient m_Detection;
    SystemAddress m_Address;
    int64_t m_StartTime = 0;
};
