/*
 * Registers a running game with a master server and fetches the list of other hosts from it.
 * Registration travels over the network manager's own peer, while list queries use the separate
 * m_QueryPeer. Both work in two steps: if there is no connection yet, a pending flag is set and
 * the call returns, and HandlePacket repeats the request once the connection is accepted. Update
 * resends the host's row when its cells have changed and drains the query peer. The address, the
 * game type and the pending flags are shared by both paths, so a change to one path can affect the
 * other.
 */
#include "Networking/MasterServerInterface.h"

#include "Networking/NetworkManager.h"

#include "NetworkKit/AddressUtilities.h"
#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageIdentifier.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr uint16_t kDefaultMasterServerPort = 23466;
// The master server's default host: a stand-in on this machine unless the address is set.
constexpr const char* kDefaultMasterServerHost = "127.0.0.1";
const char* const kResolveFailure = "Cannot resolve master server address, you must be connected to the internet "
                                    "before using it or set the address to something accessible to you.";

// The cells of a reply row the interface reads.
enum ReplyCell
{
    // Counting on from 4, the game name is 5, the port 10 and the GUID 12, so a row needs at least
    // 13 cells. Cells 4 to 11 follow the order in which BuildHostCells writes its eight, so the
    // two lists must change together.
    kCellUseNat = 4,
    kCellGameName,
    kCellConnectedPlayers,
    kCellPlayerLimit,
    kCellPasswordProtected,
    kCellAddresses,
    kCellPort,
    kCellComment,
    kCellGUID,
    kReplyCellCount
};

// Never null, because the setter puts the default back when given null.
InterfaceAddressSource gInterfaceAddresses = &GetInterfaceAddresses;

// A numeric cell as an integer: non-finite values count as 0 and others are clamped to the int
// range before they are truncated.
int CellInteger(const DatabaseCell& cell)
{
    const double value = cell.number;
    // The checks come before the cast because converting a NaN or an out-of-range double to int is
    // undefined. So 3.7 gives 3, -3.7 gives -3, 1e12 gives 2147483647 and NaN gives 0.
    if (!std::isfinite(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool IsKind(const DatabaseCell& cell, uint8_t kind)
{
    return cell.present && cell.kind == kind;
}

// The addresses as one binary cell: each text in a 16-byte slot padded with zero bytes.
std::string AddressCell(const char addresses[10][16], int count)
{
    std::string bytes(static_cast<size_t>(count) * 16, '\0');
    for (int i = 0; i < count; ++i)
        std::memcpy(&bytes[static_cast<size_t>(i) * 16], addresses[i], strnlen(addresses[i], 15));
    return bytes;
}
} // namespace

ORBEL_IMPLEMENT_CLASS(MasterServerInterface)

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return GetManagerOfClass<MasterServerInterface>(kMasterServerInterfaceIndex);
}

void MasterServerInterface::SetInterfaceAddressSource(InterfaceAddressSource source)
{
    gInterfaceAddresses = source != nullptr ? source : &GetInterfaceAddresses;
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QueryPeer(MakeNetworkKitPeer()), m_HostDatabase(new LightweightDatabaseClient())
{
    // The host part stays 0, meaning not yet resolved, so that creating the manager does no name
    // lookup; ResolveAddress does it on first need.
    m_MasterServerAddress.port = kDefaultMasterServerPort;
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface()
{
    if (m_QueryPeer)
        m_QueryPeer->Shutdown(0);
}

void MasterServerInterface::Reset()
{
    Super::Reset();
    if (m_QueryPeer)
        m_QueryPeer->Shutdown(100);
    m_HostList.clear();
    m_MasterServerAddress = SystemAddress();
    // The fresh address above wiped the port as well, so the default has to be set again after it.
    m_MasterServerAddress.port = kDefaultMasterServerPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = false;
    m_PendingHostListQuery = false;
    m_Registered = false;
    // -1 stands for no row on the master server, so the next host update goes out without an
    // identifier.
    m_RegistrationID = -1;
    m_DedicatedServer = false;
    m_UpdateRate = 10;
}

// A manager set on this object wins over the global one. The result can be null, which callers
// have to allow for.
NetworkManager* MasterServerInterface::Network() const
{
    return m_Network != nullptr ? m_Network : GetNetworkManagerPtr();
}

int64_t MasterServerInterface::Now() const
{
    NetworkManager* network = Network();
    return network != nullptr ? network->NowSeconds() : 0;
}

// Selects the script message: 0 is a failed connection, 1 a disconnection and anything else a
// master server event. For the first two, the argument is either a packet identifier or a negative
// code for a failure on this side.
void MasterServerInterface::Report(int eventMessage, int argument)
{
    NetworkManager* network = Network();
    if (network == nullptr)
        return;
    const MessageIdentifier& message = eventMessage == 0   ? kOnFailedToConnectToMasterServer
                                       : eventMessage == 1 ? kOnDisconnectedFromMasterServer
                                                           : kOnMasterServerEvent;
    network->SendToScripts(message, argument);
}

std::string MasterServerInterface::GetAddress() const
{
    return m_MasterServerAddress.ToString(false);
}

void MasterServerInterface::SetAddress(const std::string& text)
{
    uint32_t address = 0;
    // A failed lookup leaves the previous address in use. The port is kept either way.
    if (!ResolveHostName(text.c_str(), address))
    {
        ErrorString(("Cannot resolve master server address '" + text + "'").c_str());
        return;
    }
    m_MasterServerAddress.binaryAddress = address;
}

void MasterServerInterface::SetPort(int port)
{
    // Checked before the narrowing cast, which would otherwise wrap: 70000 would become port 4464.
    if (port < 0 || port > 65535)
    {
        ErrorString("The master server port must be from 0 to 65535");
        return;
    }
    m_MasterServerAddress.port = static_cast<uint16_t>(port);
}

bool MasterServerInterface::ResolveAddress()
{
    // A nonzero address, whether set by a script, a redirection or an earlier call, is kept; the
    // default host is looked up only when there is none.
    if (m_MasterServerAddress.binaryAddress != 0)
        return true;
    uint32_t address = 0;
    if (!ResolveHostName(kDefaultMasterServerHost, address))
    {
        ErrorString(kResolveFailure);
        return false;
    }
    m_MasterServerAddress.binaryAddress = address;
    return true;
}

// True means the row can be sent right now. False covers a missing manager, an unresolved address
// and a connection still being made, so callers simply stop. The connection belongs to the network
// manager's peer, whose packets Update does not read.
bool MasterServerInterface::ConnectForHost()
{
    NetworkManager* network = Network();
    if (network == nullptr || !ResolveAddress())
        return false;
    NetworkKitPeer& peer = network->GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!peer.Connect(host.c_str(), m_MasterServerAddress.port, std::string(), 12, 500))
    {
        network->NetGatedError("Internal error while attempting to connect to master server\n");
        Report(0, -5);
    }
    network->NetLog(1, "Attempting to connect to master server at %s:%d", host.c_str(), m_MasterServerAddress.port);
    m_PendingRegistration = true;
    return false;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // Limits scripts to one registration in two seconds: with the last update at 99, a call at 100
    // is dropped and one at 101 passes. While a registration is pending, further calls are ignored
    // and the stored names stay as they were.
    if (m_PendingRegistration || m_LastUpdateTime > Now() - 2)
        return;
    Register(gameType, gameName, comment);
}

// Does the work without the time limit, so that HandlePacket can repeat a registration as soon as
// the connection stands. The checks run before anything is stored, so a refused call leaves the
// earlier names intact.
void MasterServerInterface::Register(const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    NetworkManager* network = Network();
    if (network == nullptr)
        return;
    if (gameType.empty())
    {
        network->NetGatedError("Empty game type given during host registration, aborting");
        Report(2, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        network->NetGatedError("Empty game name given during host registration, aborting");
        Report(2, kRegistrationFailedGameName);
        return;
    }
    if (network->GetInternalPort() == 0)
    {
        network->NetGatedError("It's not possible to register a host until it is running.");
        Report(2, kRegistrationFailedNoServer);
        return;
    }
    // Copies first: the strings may be this interface's own (a repeat after the connection).
    const std::string type = gameType, name = gameName, text = comment;
    m_GameType = type;
    m_GameName = name;
    m_Comment = text;
    m_HostDatabase->Attach(&network->GetPeer());
    // The names are stored by now, and HandlePacket passes them in again after the connection is
    // accepted.
    if (!ConnectForHost())
        return;
    bool addressesFound = true;
    BuildHostCells(m_HostCells, addressesFound);
    // Starts both the two-second limit in RegisterHost and the interval for periodic updates in
    // Update.
    m_LastUpdateTime = Now();
    // Sent without an identifier; the server's answer brings one later, and HandlePacket keeps it
    // for updates and removal.
    SendRowUpdate(false);
    // Cells 2 and 3 are the connected players and the player limit, by the order in
    // BuildHostCells.
    network->NetLog(2,
                    "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
                    "%s, \"%s\"",
                    network->GetUseNat() ? "" : "non-", m_GameName.c_str(), CellInteger(m_HostCells[2].cell),
                    CellInteger(m_HostCells[3].cell),
                    network->IsPasswordProtected() ? "password protected" : "not password protected", m_Comment.c_str());
    m_Registered = true;
}

void MasterServerInterface::BuildHostCells(std::vector<DatabaseCellUpdate>& cells, bool& addressesFound) const
{
    NetworkManager& network = *Network();
    // On a server that is not dedicated, the host plays too and is counted in both numbers: 3
    // connected players and a limit of 8 are published as 4 and 9.
    const int extra = m_DedicatedServer ? 0 : 1;
    char addresses[10][16];
    const int count = gInterfaceAddresses(addresses);
    addressesFound = count > 0;
    // The order is fixed, because other code reads these cells by position and SendHostUpdate
    // compares them pairwise with the last set sent.
    cells.clear();
    cells.push_back({"NAT", DatabaseCell::Numeric(network.GetUseNat() ? 1.0 : 0.0)});
    cells.push_back({"Game name", DatabaseCell::Text(m_GameName)});
    cells.push_back({"Connected players", DatabaseCell::Numeric(static_cast<double>(network.GetPlayers().size()) + extra)});
    cells.push_back({"Player limit", DatabaseCell::Numeric(static_cast<double>(network.GetMaxConnections()) + extra)});
    cells.push_back({"Password protected", DatabaseCell::Numeric(network.IsPasswordProtected() ? 1.0 : 0.0)});
    cells.push_back({"IP address", DatabaseCell::Binary(AddressCell(addresses, count > 0 ? count : 0))});
    cells.push_back({"Port", DatabaseCell::Numeric(network.GetInternalPort())});
    cells.push_back({"Comment", DatabaseCell::Text(m_Comment)});
}

void MasterServerInterface::SendRowUpdate(bool withIdentifier)
{
    DatabaseRowUpdate update;
    std::memcpy(update.requestPrefix, m_DatabaseRequestPrefix, 3);
    update.table = m_GameType;
    update.mode = 1;
    update.hasRowIdentifier = withIdentifier;
    // With no registration, the -1 becomes 4294967295 here, which is why hasRowIdentifier has to
    // say whether the number means anything.
    update.rowIdentifier = static_cast<uint32_t>(m_RegistrationID);
    update.cells = m_HostCells;
    m_HostDatabase->UpdateRow(update, m_MasterServerAddress);
}

// Sends the row only if something in it differs from the last one sent. Without a connection it
// starts one and leaves the sending to the registration that follows acceptance.
void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* network = Network();
    if (network == nullptr || !ConnectForHost())
        return;
    std::vector<DatabaseCellUpdate> cells;
    bool addressesFound = true;
    BuildHostCells(cells, addressesFound);
    // Names need no comparison, since BuildHostCells always gives the same eight in the same
    // order. Clearing m_HostCells forces a send, because 8 cells then face 0.
    bool same = cells.size() == m_HostCells.size();
    for (size_t i = 0; same && i < cells.size(); ++i)
        same = cells[i].cell.kind == m_HostCells[i].cell.kind && cells[i].cell.number == m_HostCells[i].cell.number &&
               cells[i].cell.bytes == m_HostCells[i].cell.bytes;
    // The update time is left alone here, so Update goes on comparing on its following calls and a
    // change goes out soon after it happens.
    if (same)
        return;
    if (!addressesFound)
        network->NetGatedError("Could not retrieve internal IP address. Host registration failed.");
    m_HostCells = cells;
    m_LastUpdateTime = Now();
    m_HostDatabase->Attach(&network->GetPeer());
    if (m_RegistrationID != -1)
    {
        SendRowUpdate(true);
        network->NetLog(1, "Sent host update to master server with identifier %d", m_RegistrationID);
    }
    else
    {
        SendRowUpdate(false);
        network->NetLog(1, "Sent new host update to master server");
    }
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* network = Network())
    {
        NetworkKitPeer& peer = network->GetPeer();
        // The removal needs the table name and the identifier, so it is sent before both are
        // cleared below. Without a connection or an identifier, only the local state is reset.
        if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress) && m_RegistrationID != -1)
        {
            m_HostDatabase->Attach(&peer);
            DatabaseRowRemoval removal;
            removal.table = m_GameType;
            removal.rowIdentifier = static_cast<uint32_t>(m_RegistrationID);
            m_HostDatabase->RemoveRow(removal, m_MasterServerAddress);
        }
        // Detached after the removal, which still needs the peer.
        if (network->IsServer())
            m_HostDatabase->Detach();
    }
    m_RegistrationID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Stamped even when the call is then refused, so asking repeatedly keeps Update from closing
    // the query peer as idle.
    m_LastQueryTime = Now();
    if (m_PendingHostListQuery)
        return;
    NetworkManager* network = Network();
    if (gameType.empty())
    {
        if (network != nullptr)
            network->NetGatedError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    const std::string type = gameType;
    m_GameType = type;
    if (!ResolveAddress())
        return;
    DatabaseQuery query;
    std::memcpy(query.requestPrefix, m_DatabaseRequestPrefix, 3);
    query.table = m_GameType;
    // An open connection lets the query go out at once, with no pending flag, so several calls in
    // a row send several queries.
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        m_QueryDatabase.Attach(m_QueryPeer.get());
        m_QueryDatabase.QueryTable(query, m_MasterServerAddress);
        return;
    }
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 30, 0))
    {
        Report(0, -2);
        return;
    }
    m_QueryDatabase.Attach(m_QueryPeer.get());
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, std::string(), 12, 500))
    {
        // Scripts hear of the failure only if the peer still had room for a connection; when it is
        // full, the problem is just logged.
        if (m_QueryPeer->NumberOfConnections() < m_QueryPeer->GetMaximumIncomingConnections() + 1)
        {
            if (network != nullptr)
                network->NetGatedError("Internal error while attempting to connect to master server.");
            Report(0, -3);
        }
        else if (network != nullptr)
            network->NetGatedError("Internal error while connecting to master server. Too many connected peers.");
    }
    m_PendingHostListQuery = true;
}

void MasterServerInterface::Update()
{
    const int64_t now = Now();
    // A rate below 1 turns periodic updates off. The comparison is strict, so a rate of 10 sends
    // after 11 whole seconds. A pending registration will carry the current values itself, so
    // nothing is sent beside it.
    if (m_UpdateRate >= 1 && m_Registered && now - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_PendingRegistration)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // Closes a query peer that nobody has used for more than 20 seconds, unless a host is
    // registered or about to be.
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > 20)
    {
        m_QueryPeer->Shutdown(50);
        return;
    }
    KitPacket packet;
    // A redirection shuts this peer down while its packet is being handled, so the loop tests for
    // activity each time round.
    while (m_QueryPeer->IsActive() && m_QueryPeer->Receive(packet))
        HandlePacket(packet);
}

void MasterServerInterface::HandlePacket(const KitPacket& packet)
{
    NetworkManager* network = Network();
    if (network == nullptr || packet.data.empty())
        return;
    // Replies and redirections are taken only from the configured master server.
    if (packet.systemAddress != m_MasterServerAddress)
    {
        network->NetGatedError("Dropped message %d from %s: it did not come from the master server",
                               packet.data[0], packet.systemAddress.ToString().c_str());
        return;
    }
    const std::string sender = packet.systemAddress.ToString();
    BitStream stream(packet.data.data(), packet.data.size());
    // Skips the 8 bits of the message identifier, so the readers below start at the payload.
    stream.SetReadOffset(8);
    const int identifier = packet.data[0];
    switch (identifier)
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        network->NetLog(1, "Connected to master server at %s", sender.c_str());
        if (m_PendingRegistration)
        {
            // The registration that waited for this connection goes out now, however recent the
            // last one (a host that reconnects at once would otherwise stay unregistered).
            m_PendingRegistration = false;
            Register(m_GameType, m_GameName, m_Comment);
        }
        if (m_PendingHostListQuery)
        {
            // Must be cleared before the call, since QueryHostList returns at once while the flag
            // is set and the query would never be sent.
            m_PendingHostListQuery = false;
            QueryHostList(m_GameType);
        }
        return;
    case ID_CONNECTION_ATTEMPT_FAILED:
        ErrorString(("Failed to connect to master server at " + sender).c_str());
        Report(0, identifier);
        m_PendingRegistration = false;
        // Stops the periodic updates until a registration succeeds in being sent again.
        m_Registered = false;
        return;
    case ID_ALREADY_CONNECTED:
        network->NetGatedError("Already connected to the master server, the server probably hasn't cleaned up because "
                               "of an abrupt disconnection.");
        Report(0, identifier);
        m_PendingHostListQuery = false;
        return;
    case ID_DISCONNECTION_NOTIFICATION:
        network->NetLog(1, "Disconnected from master server");
        Report(1, identifier);
        m_PendingHostListQuery = false;
        return;
    case ID_CONNECTION_LOST:
        // A server reconnects by itself and scripts are not told. Emptying the cells makes the
        // next comparison fail, so the full row is sent even if no value has changed.
        if (network->IsServer())
        {
            network->NetLog(1, "Lost connection to master server, reconnecting and resending host info");
            m_PendingRegistration = false;
            m_Registered = false;
            m_HostCells.clear();
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            Report(1, identifier);
            m_PendingHostListQuery = false;
        }
        return;
    case ID_CONNECTION_BANNED:
        ErrorString("Temporarily banned from the master server");
        Report(0, identifier);
        return;
    case ID_DATABASE_QUERY_REPLY:
        network->NetLog(1, "Incoming host list query response from master server.");
        // The list is filled before the event is reported, so a script that reacts to the event
        // finds the new hosts.
        ReadHostList(stream);
        Report(2, kHostListReceived);
        return;
    case ID_DATABASE_UNKNOWN_TABLE:
        ErrorString("Unkown game type");
        return;
    case ID_DATABASE_INCORRECT_PASSWORD:
        ErrorString("Incorrect master server password");
        return;
    case ID_MASTER_SERVER_IDENTIFIER:
    {
        uint32_t rowIdentifier = 0;
        if (!stream.ReadU32(rowIdentifier))
        {
            network->NetGatedError("Dropped message %d from %s: too short", identifier, sender.c_str());
            return;
        }
        network->NetLog(1, "Received identifier %u from master server", rowIdentifier);
        Report(2, kRegistrationSucceeded);
        // Kept as signed so that -1 can mean none; the cast back to unsigned in SendRowUpdate
        // restores the same bits.
        m_RegistrationID = static_cast<int32_t>(rowIdentifier);
        return;
    }
    case ID_MASTER_SERVER_REDIRECT:
        HandleRedirection(packet, stream);
        return;
    case ID_MASTER_SERVER_MESSAGE:
        HandleTextMessage(stream);
        return;
    default:
        network->NetGatedError("Unknown message from master server (%s) %d", sender.c_str(), identifier);
        return;
    }
}

void MasterServerInterface::ReadHostList(BitStream& stream)
{
    NetworkManager& network = *Network();
    // Emptied before parsing, so a malformed reply leaves no hosts rather than old ones. A single
    // bad row is skipped and the others are kept.
    m_HostList.clear();
    DatabaseTable table;
    if (!ReadDatabaseTable(stream, table))
    {
        network.NetGatedError("Received malformed data in the host list from the master server\n");
        return;
    }
    for (const DatabaseTable::Row& row : table.rows)
    {
        const std::vector<DatabaseCell>& cells = row.cells;
        // The size test comes first because the tests after it index the cells. The port is judged
        // after truncation, so 0.4 counts as 0 and the row is rejected. The comment cell may be of
        // another kind, in which case the entry's comment stays empty.
        const bool valid = cells.size() >= kReplyCellCount && IsKind(cells[kCellGameName], kDatabaseString) &&
                           IsKind(cells[kCellAddresses], kDatabaseBinary) && !cells[kCellAddresses].bytes.empty() &&
                           IsKind(cells[kCellPort], kDatabaseNumeric) && CellInteger(cells[kCellPort]) != 0 &&
                           IsKind(cells[kCellGUID], kDatabaseString) && IsKind(cells[kCellUseNat], kDatabaseNumeric) &&
                           IsKind(cells[kCellConnectedPlayers], kDatabaseNumeric) &&
                           IsKind(cells[kCellPlayerLimit], kDatabaseNumeric) &&
                           IsKind(cells[kCellPasswordProtected], kDatabaseNumeric);
        if (!valid)
        {
            network.NetGatedError("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostEntry entry;
        entry.useNat = CellInteger(cells[kCellUseNat]);
        // Taken from the stored query type, not from the reply.
        entry.gameType = m_GameType;
        entry.gameName = cells[kCellGameName].bytes;
        entry.connectedPlayers = CellInteger(cells[kCellConnectedPlayers]);
        entry.playerLimit = CellInteger(cells[kCellPlayerLimit]);
        // The second test catches fractions: 0.5 truncates to 0 but still counts as protected. NaN
        // and infinity do not.
        entry.passwordProtected = CellInteger(cells[kCellPasswordProtected]) != 0 ||
                                  (std::isfinite(cells[kCellPasswordProtected].number) &&
                                   cells[kCellPasswordProtected].number != 0.0);
        entry.port = CellInteger(cells[kCellPort]);
        if (IsKind(cells[kCellComment], kDatabaseString))
            entry.comment = cells[kCellComment].bytes;
        entry.guid = cells[kCellGUID].bytes;
        const std::string& addresses = cells[kCellAddresses].bytes;
        // A cell of 20 bytes, say, does not divide into slots; the host is still listed, but with
        // no addresses.
        if (addresses.size() % 16 != 0)
            network.NetGatedError("Malformed data inside IP information packet. Size was %zu", addresses.size());
        else
            for (size_t slot = 0; slot < addresses.size(); slot += 16)
            {
                // The length is bounded by the slot, so a text that fills all 16 bytes without a
                // zero does not run into the next one.
                const std::string text(addresses.data() + slot, strnlen(addresses.data() + slot, 16));
                if (text.empty())
                    break;
                entry.IP.push_back(text);
            }
        m_HostList.push_back(entry);
    }
}

void MasterServerInterface::HandleRedirection(const KitPacket& packet, BitStream& stream)
{
    NetworkManager& network = *Network();
    SystemAddress master, facilitator;
    // Nothing is changed until both addresses have been read. The master address must be a real
    // one, while an unassigned facilitator is accepted.
    if (!ReadSystemAddress(stream, master) || !ReadSystemAddress(stream, facilitator) || !master.IsAssigned())
    {
        network.NetGatedError("Dropped message %d from %s: a malformed redirection", ID_MASTER_SERVER_REDIRECT,
                              packet.systemAddress.ToString().c_str());
        return;
    }
    // Kept before the member is overwritten, as the manager is told to ignore this address and a
    // server closes its connection to it.
    const SystemAddress old = m_MasterServerAddress;
    network.SetFacilitatorAddress(facilitator);
    network.SetIgnoredMasterServerAddress(old);
    m_MasterServerAddress = master;
    m_PendingRegistration = false;
    m_Registered = false;
    if (network.IsServer())
    {
        network.GetPeer().CloseConnection(old, true);
        network.NetLog(1, "Redirecting master server host updates to %s", master.ToString().c_str());
        network.NetLog(1, "Changing facilitator location to %s", facilitator.ToString().c_str());
        // The new server has no row yet, so the unchanged cells must not count as already sent.
        m_HostCells.clear();
        SendHostUpdate();
        return;
    }
    network.NetLog(1, "Redirecting master server host list queries to %s", master.ToString().c_str());
    network.NetLog(1, "Changing facilitator location to %s", facilitator.ToString().c_str());
    m_QueryPeer->Shutdown(200);
    m_QueryDatabase.Detach();
    // Any pending query was meant for the old server; left set, the flag would make the call below
    // return without asking the new one.
    m_PendingHostListQuery = false;
    QueryHostList(m_GameType);
}

void MasterServerInterface::HandleTextMessage(BitStream& stream)
{
    NetworkManager& network = *Network();
    uint32_t length = 0;
    // The product is taken in 64 bits, since a length of 536870912 times 8 would wrap to 0 in 32
    // bits and pass. The check also comes before the string is allocated, so a false length cannot
    // demand a huge buffer.
    if (!stream.ReadU32(length) || static_cast<uint64_t>(length) * 8 > stream.GetNumberOfUnreadBits())
    {
        network.NetGatedError("Dropped message %d from the master server: its text runs past the packet",
                              ID_MASTER_SERVER_MESSAGE);
        return;
    }
    if (length == 0)
        return;
    std::string text(length, '\0');
    stream.ReadBytes(&text[0], length);
    LogString(("Message from master server: " + text).c_str());
}
