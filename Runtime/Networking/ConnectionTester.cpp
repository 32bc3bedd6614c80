/*
 * Runs one connection test at a time as a small state machine spread over frames. Start picks the
 * NAT test or the public address test and opens a connection to the tester; once that is accepted,
 * Update calls RequestTest to send the actual request. The answer arrives as a later packet in
 * Update, or through ReachedServer, and Finish stores it and shuts the peer down. m_Running says
 * which test is under way and m_Status holds the last result, so callers have to keep polling
 * Update until the status is no longer undetermined.
 */
#include "Networking/ConnectionTester.h"

#include "Networking/NetworkManager.h"

#include "NetworkKit/AddressUtilities.h"
#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"

namespace
{
// Shared by all testers in the process and never null, so Start can call it unchecked.
PublicAddressQuery gPublicAddress = &HavePublicAddress;

// The status of each NAT type the detection reports.
constexpr int kStatusOfNatType[kNatTypeCount] = {
    kPublicIPIsConnectable, kNATpunchthroughFullCone, kNATpunchthroughAddressRestrictedCone,
    kLimitedNATPunchthroughPortRestricted, kLimitedNATPunchthroughSymmetric};
} // namespace

void ConnectionTester::SetPublicAddressQuery(PublicAddressQuery query)
{
    gPublicAddress = query != nullptr ? query : &HavePublicAddress;
}

ConnectionTester::ConnectionTester(NetworkManager& manager, const SystemAddress& address)
    : m_Manager(manager), m_Peer(MakeNetworkKitPeer()), m_Address(address)
{
    m_Detection.Attach(m_Peer.get());
}

// The detection client was given a raw pointer to the peer, so it lets go before the peer is shut
// down and destroyed.
ConnectionTester::~ConnectionTester()
{
    m_Detection.Detach();
    m_Peer->Shutdown(0);
}

void ConnectionTester::SetAddress(const SystemAddress& address)
{
    m_Address = address;
    m_Status = kTestUndetermined;
    m_Running = kNoTest;
    m_Peer->Shutdown(200);
}

int ConnectionTester::Start(bool natTest)
{
    const int64_t now = m_Manager.NowSeconds();
    // A failed test blocks new ones until 61 seconds after its start. With a start at 100, a call
    // at 160 still returns the error and one at 161 begins anew. A timeout is noticed at 161 at
    // the earliest, so a retry after it need not wait.
    if (m_Status == kTestError)
    {
        if (now - m_StartTime < 61)
            return kTestError;
        m_StartTime = now;
        m_Status = kTestUndetermined;
    }
    // A second call does not restart the clock or the test; the caller goes on polling.
    if (m_Running != kNoTest)
        return kTestUndetermined;
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 1, 0))
    {
        ErrorString("Failed to initialize network connection before NAT test.");
        return kTestError;
    }
    m_StartTime = now;
    if (!gPublicAddress() || natTest)
    {
        const bool connected = m_Peer->IsConnected(m_Address);
        if (!connected)
        {
            m_Manager.NetLog(1, "Connecting to connection tester at %s", m_Address.ToString().c_str());
            const std::string host = m_Address.ToString(false);
            if (!m_Peer->Connect(host.c_str(), m_Address.port, std::string(), 12, 500))
            {
                ErrorString("Failed to connect to connection tester during NAT test.");
                return kTestError;
            }
        }
        m_Running = kNatTest;
        // Still connected from an earlier test: no acceptance will come to start this one.
        if (connected)
            RequestTest();
    }
    else
    {
        m_Manager.NetLog(1, "Starting public address connection test.");
        // The service has to connect back to a listening port, so without a server there is
        // nothing to test and the result is final at once.
        if (!m_Manager.IsServer())
        {
            m_Status = kPublicIPNoServerStarted;
            m_Running = kNoTest;
            m_Peer->Shutdown(200);
            return m_Status;
        }
        const std::string host = m_Address.ToString(false);
        if (!m_Peer->Connect(host.c_str(), m_Address.port, std::string(), 12, 500))
        {
            ErrorString("Failed to connect the connection tester.");
            return kTestError;
        }
        m_Running = kPublicAddressTest;
    }
    m_Status = kTestUndetermined;
    return m_Status;
}

void ConnectionTester::RequestTest()
{
    // Called on acceptance, or directly when the connection already exists, so m_Running must be
    // set before either can happen.
    if (m_Running == kNatTest)
    {
        m_Manager.NetLog(1, "Starting NAT connection test.");
        m_Detection.DetectNATType(m_Address);
        return;
    }
    // Port 0 is sent when the manager's peer is not running.
    const int port = m_Manager.GetPeer().IsActive() ? m_Manager.GetPeer().GetInternalID().port : 0;
    BitStream request;
    request.WriteU8(MSG_TESTER_PORT_TEST);
    request.WriteI32(port);
    m_Peer->Send(request, HIGH_PRIORITY, RELIABLE, 0, m_Address, false);
    m_Manager.NetLog(1, "Connection Tester requesting test on external IP and port %d", port);
}

void ConnectionTester::Finish(int status)
{
    m_Status = status;
    m_Running = kNoTest;
    m_Peer->Shutdown(200);
}

// The good outcome of the port test comes in by this call, while Update handles the blocked one as
// a packet.
void ConnectionTester::ReachedServer()
{
    Finish(kPublicIPIsConnectable);
}

int ConnectionTester::Update()
{
    // Times are whole seconds, so the limit strikes at 61. The peer is left up here, which is why
    // Start checks for a live connection.
    if (m_Running != kNoTest && m_Manager.NowSeconds() - m_StartTime > 60)
    {
        m_Manager.NetLog(1, "Timeout during connection test");
        m_Running = kNoTest;
        // The error stands until a forced test (a later update must not report "undetermined"
        // and so start a new test unasked).
        m_Status = kTestError;
        return kTestError;
    }
    if (!m_Peer->IsActive() || m_Running == kNoTest)
        return m_Status;
    KitPacket packet;
    // Handling a packet may call Finish, which shuts the peer down, so its activity is checked
    // again before each Receive.
    while (m_Peer->IsActive() && m_Peer->Receive(packet))
    {
        if (packet.data.empty())
            continue;
        const std::string sender = packet.systemAddress.ToString();
        // Only the tester's own answers count.
        if (packet.systemAddress != m_Address)
        {
            m_Manager.NetLog(1, "Received invalid message type %d from connection tester at %s", packet.data[0],
                             sender.c_str());
            continue;
        }
        switch (packet.data[0])
        {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            RequestTest();
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
            m_Manager.NetLog(1, "Failed to connect to connection tester at %s", sender.c_str());
            Finish(kTestError);
            break;
        case ID_ALREADY_CONNECTED:
            m_Manager.NetLog(1, "Already connected to connection tester, attempting to trigger new test.");
            RequestTest();
            break;
        case ID_NO_FREE_INCOMING_CONNECTIONS:
            ErrorString("The connection tester is not accepting new connections, test finished.");
            Finish(kTestError);
            break;
        case ID_DISCONNECTION_NOTIFICATION:
            m_Manager.NetLog(1, "Disconnected from connection tester.");
            Finish(kTestError);
            break;
        case ID_CONNECTION_LOST:
            ErrorString("Lost connection to connection tester.");
            Finish(kTestError);
            break;
        case ID_CONNECTION_BANNED:
            m_Manager.NetLog(1, "The connection tester has banned this connection.");
            Finish(kTestError);
            break;
        case ID_NAT_TYPE_DETECTION_RESULT:
            // The second byte indexes the table, so both the length and the range are checked
            // first. A byte of 3, for example, gives kLimitedNATPunchthroughPortRestricted, which
            // is status 5.
            if (packet.data.size() >= 2 && packet.data[1] < kNatTypeCount)
                Finish(kStatusOfNatType[packet.data[1]]);
            else
            {
                ErrorString("Connection Tester returned invalid NAT type.");
                Finish(kTestError);
            }
            break;
        case MSG_TESTER_PORT_BLOCKED:
            Finish(kPublicIPPortBlocked);
            break;
        default:
            m_Manager.NetLog(1, "Received invalid message type %d from connection tester at %s", packet.data[0],
                             sender.c_str());
            break;
        }
    }
    return m_Status;
}
