/*
 * Runs four small network services on one packet loop: a list of hosted games, a port tester, a
 * relay between clients and servers, and an introducer for NAT punch-through. Update drains the
 * peer and gives each packet to the service's Handle, which picks the action by the first byte,
 * reads the fields after it and answers through SendTo. What a service remembers is keyed by
 * network address. The game list, the relay and the introducer drop an address's entries when its
 * disconnection or loss is reported.
 */
#include "NetServices.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"

#include <cstring>

namespace
{
// These identifiers are the first byte of messages on the wire, so a change here has to be made at
// the other end too.
constexpr uint8_t kMasterServerIdentifier = 200;
constexpr uint8_t kTesterPortTest = 253;
constexpr uint8_t kTesterPortBlocked = 254;
// The columns a host fills, in their place after the server's own four.
constexpr size_t kFirstHostColumn = 4;
// Also the end of the host's range: cells sent by a host are taken for columns 4 to 11 only.
constexpr size_t kGuidColumn = 12;
// The relay's messages.
constexpr uint8_t kProxyClientHello = 132;
constexpr uint8_t kRelayToServer = 133;
constexpr uint8_t kRelayToClient = 134;
// Marks what the relay hands to a server. The client's address and then the inner message follow
// it.
constexpr uint8_t kRelayed = 135;
constexpr uint8_t kProxyServerInit = 136;
constexpr uint8_t kClientHello = 131;
constexpr uint32_t kProxyVersion = 1;
} // namespace

// UpdateRow fills columns 0 to 3, 9 and 12 by position, so the order is fixed. The names and kinds
// are what a host's cells are matched against.
std::vector<DatabaseTable::Column> MasterServerColumns()
{
    return {{"__Row", kDatabaseNumeric},
            {"__Address", kDatabaseString},
            {"__Port", kDatabaseNumeric},
            {"__Updated", kDatabaseNumeric},
            {"NAT", kDatabaseNumeric},
            {"Game name", kDatabaseString},
            {"Connected players", kDatabaseNumeric},
            {"Player limit", kDatabaseNumeric},
            {"Password protected", kDatabaseNumeric},
            {"IP address", kDatabaseBinary},
            {"Port", kDatabaseNumeric},
            {"Comment", kDatabaseString},
            {"GUID", kDatabaseString}};
}

// Takes sole ownership of the peer, which must not be null: the destructor, Start and Update use
// it without a test.
NetService::NetService(std::unique_ptr<NetworkKitPeer> peer) : m_Peer(std::move(peer)) {}

NetService::~NetService()
{
    m_Peer->Shutdown(0);
}

// When the peer does not start, false is returned and the incoming limit is left untouched.
bool NetService::Start(uint16_t port, int maxConnections)
{
    if (!m_Peer->Startup(maxConnections, 1, port))
        return false;
    m_Peer->SetMaximumIncomingConnections(maxConnections);
    return true;
}

// Handles everything that is waiting in one call. Empty packets are dropped here because the
// handlers read the first byte without checking the size.
void NetService::Update()
{
    KitPacket packet;
    while (m_Peer->Receive(packet))
        if (!packet.data.empty())
            Handle(packet);
}

// All messages share ordering channel 0, so those to one target arrive in the order they were
// sent.
bool NetService::SendTo(const BitStream& stream, const SystemAddress& target)
{
    return m_Peer->Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false);
}

size_t MasterServerService::GetRowCount(const std::string& table) const
{
    auto found = m_Tables.find(table);
    return found != m_Tables.end() ? found->second.rows.size() : 0;
}

// Null for an unknown table; looking one up does not create it. The pointer leads to the live
// table, whose rows change as packets are handled.
const DatabaseTable* MasterServerService::GetTable(const std::string& table) const
{
    auto found = m_Tables.find(table);
    return found != m_Tables.end() ? &found->second : nullptr;
}

void MasterServerService::Handle(const KitPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    // Skips the 8 bits of the identifier, which the switch reads from the raw data.
    stream.SetReadOffset(8);
    switch (packet.data[0])
    {
    case ID_DATABASE_UPDATE_ROW:
        UpdateRow(packet, stream);
        return;
    case ID_DATABASE_REMOVE_ROW:
    {
        DatabaseRowRemoval removal;
        if (ReadDatabaseRowRemoval(stream, removal))
            RemoveRows(packet.systemAddress, &removal.table, removal.rowIdentifier);
        return;
    }
    case ID_DATABASE_QUERY_REQUEST:
        Query(packet, stream);
        return;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        // A null table means every row this host owns, in every table; the row number is then
        // ignored.
        RemoveRows(packet.systemAddress, nullptr, 0);
        return;
    default:
        return;
    }
}

void MasterServerService::UpdateRow(const KitPacket& packet, BitStream& stream)
{
    DatabaseRowUpdate update;
    if (!ReadDatabaseRowUpdate(stream, update) || update.table.empty())
        return;
    // The first update that names a table creates it, and its empty column list shows that it is
    // new.
    DatabaseTable& table = m_Tables[update.table];
    if (table.columns.empty())
        table.columns = MasterServerColumns();
    // The row named, or without a name the host's own row of the table: one row per host.
    DatabaseTable::Row* row = nullptr;
    // A row counts as found only if the sender owns it, so naming another host's row does not
    // touch that row but adds a new one for the sender.
    for (DatabaseTable::Row& existing : table.rows)
        if (m_Owners[existing.identifier] == packet.systemAddress &&
            (!update.hasRowIdentifier || existing.identifier == update.rowIdentifier))
            row = &existing;
    const bool added = row == nullptr;
    if (added)
    {
        table.rows.emplace_back();
        // The pointer is taken after the row is added, as growing the vector may move the rows.
        row = &table.rows.back();
        // The counter is shared by all tables, which is why m_Owners can be keyed by the number
        // alone.
        row->identifier = ++m_NextRow;
        m_Owners[row->identifier] = packet.systemAddress;
    }
    // An update replaces the whole row: a column the host does not send this time loses its
    // earlier value.
    row->cells.assign(table.columns.size(), DatabaseCell());
    row->cells[0] = DatabaseCell::Numeric(row->identifier);
    row->cells[1] = DatabaseCell::Text(packet.systemAddress.ToString(false));
    row->cells[2] = DatabaseCell::Numeric(packet.systemAddress.port);
    row->cells[3] = DatabaseCell::Numeric(static_cast<double>(m_Peer->GetTime() / 1000));
    // A cell is kept only if both name and kind match, and otherwise dropped silently. As the
    // search starts at column 4, a host cannot set "__Address" or the other columns the service
    // fills itself.
    for (const DatabaseCellUpdate& cell : update.cells)
        for (size_t column = kFirstHostColumn; column < kGuidColumn; ++column)
            if (table.columns[column].name == cell.column && table.columns[column].kind == cell.cell.kind)
                row->cells[column] = cell.cell;
    // The address the host is seen from comes first (on this machine the one every joiner
    // reaches), then the host's own interface addresses.
    DatabaseCell& addresses = row->cells[9];
    // The cell is a run of 16-byte slots, and a length that is no multiple of 16 is left as it is.
    // A cell present but empty passes and ends up with the seen address alone.
    if (addresses.present && addresses.bytes.size() % 16 == 0)
    {
        const std::string seen = packet.systemAddress.ToString(false);
        std::string slot(16, '\0');
        // Copies at most 15 characters, so a slot always ends in a zero byte: a nine-character
        // address leaves seven zeros.
        std::memcpy(&slot[0], seen.data(), seen.size() < 15 ? seen.size() : 15);
        // Only the first slot is compared, which keeps repeated updates from stacking the same
        // address. If it stands further down the list it is still put in front.
        if (addresses.bytes.compare(0, 16, slot) != 0)
            addresses.bytes.insert(0, slot);
    }
    // Taken from the packet and not from the host's cells.
    row->cells[kGuidColumn] = DatabaseCell::Text(packet.guid.ToString());
    // A host that gave no row number is told the one it has, to name the row in later updates and
    // removals. Repeating such an update finds the same row and returns the same number.
    if (!update.hasRowIdentifier)
    {
        BitStream reply;
        reply.WriteU8(kMasterServerIdentifier);
        reply.WriteU32(row->identifier);
        SendTo(reply, packet.systemAddress);
    }
}

// Removes either all rows of an owner (null table) or the one numbered row in the named table. In
// both cases a row owned by another address stays.
void MasterServerService::RemoveRows(const SystemAddress& owner, const std::string* table, uint32_t row)
{
    for (auto& named : m_Tables)
    {
        if (table != nullptr && named.first != *table)
            continue;
        std::vector<DatabaseTable::Row>& rows = named.second.rows;
        // Walks from the last row to the first so that an erase moves only rows already visited.
        // The test comes before the decrement takes effect, so the unsigned index ends cleanly at
        // 0.
        for (size_t i = rows.size(); i-- > 0;)
        {
            const uint32_t identifier = rows[i].identifier;
            if (m_Owners[identifier] != owner || (table != nullptr && identifier != row))
                continue;
            // Owner and row go together, or m_Owners would keep entries for rows that no longer
            // exist.
            m_Owners.erase(identifier);
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Answers with the whole table; of the query only the table name is used.
void MasterServerService::Query(const KitPacket& packet, BitStream& stream)
{
    DatabaseQuery query;
    if (!ReadDatabaseQuery(stream, query))
        return;
    // A game type nobody registered is an empty list, not an error.
    DatabaseTable empty;
    // The empty list still carries the columns, so the asker reads it like any other table.
    empty.columns = MasterServerColumns();
    auto found = m_Tables.find(query.table);
    BitStream reply;
    WriteDatabaseTable(reply, found != m_Tables.end() ? found->second : empty);
    SendTo(reply, packet.systemAddress);
}

// A port test spans several packets. The request starts a connection to the asker's host at the
// given port, and the outcome arrives later as a packet from that tested address, which
// m_PortTests leads back to the asker. Only failure is answered with a message; success shows as
// the connection itself.
void ConnectionTesterService::Handle(const KitPacket& packet)
{
    const uint8_t identifier = packet.data[0];
    if (identifier == ID_NAT_TYPE_DETECTION_REQUEST)
    {
        BitStream reply;
        reply.WriteU8(ID_NAT_TYPE_DETECTION_RESULT);
        reply.WriteU8(static_cast<uint8_t>(natType));
        SendTo(reply, packet.systemAddress);
        return;
    }
    if (identifier == kTesterPortTest)
    {
        BitStream stream(packet.data.data(), packet.data.size());
        stream.SetReadOffset(8);
        int32_t port = 0;
        // Checked before the cast to 16 bits, where 65536 would turn into 0.
        if (!stream.ReadI32(port) || port <= 0 || port > 65535)
            return;
        // Only the port is replaced, so the host tested is always the asker's own.
        SystemAddress target = packet.systemAddress;
        target.port = static_cast<uint16_t>(port);
        const std::string host = target.ToString(false);
        m_PortTests[target] = packet.systemAddress;
        if (!m_Peer->Connect(host.c_str(), target.port, std::string(), 4, 500))
        {
            // The attempt did not begin, so the entry is withdrawn and the asker is told at once.
            m_PortTests.erase(target);
            BitStream blocked;
            blocked.WriteU8(kTesterPortBlocked);
            SendTo(blocked, packet.systemAddress);
        }
        return;
    }
    // Anything else counts only as the outcome of a running test; packets from other addresses are
    // ignored.
    auto test = m_PortTests.find(packet.systemAddress);
    if (test == m_PortTests.end())
        return;
    if (identifier == ID_CONNECTION_REQUEST_ACCEPTED || identifier == ID_ALREADY_CONNECTED)
    {
        // The port answered: the server hears a connection from this service's address.
        m_Peer->CloseConnection(packet.systemAddress, true);
        m_PortTests.erase(test);
    }
    else if (identifier == ID_CONNECTION_ATTEMPT_FAILED || identifier == ID_NO_FREE_INCOMING_CONNECTIONS ||
             identifier == ID_INVALID_PASSWORD)
    {
        BitStream blocked;
        blocked.WriteU8(kTesterPortBlocked);
        // The packet came from the tested port, so the answer goes to the stored asker. It is sent
        // before the erase, which destroys that stored address.
        SendTo(blocked, test->second);
        m_PortTests.erase(test);
    }
}

// Two maps carry the relay: m_Servers holds each registered server's port, and m_ServerOf the
// server each client was introduced to. A server registers first, a client's hello then pairs the
// two, and only paired addresses have messages passed on.
void ProxyService::Handle(const KitPacket& packet)
{
    const uint8_t identifier = packet.data[0];
    BitStream stream(packet.data.data(), packet.data.size());
    stream.SetReadOffset(8);
    switch (identifier)
    {
    case kProxyServerInit:
    {
        int32_t request = 0;
        if (!stream.ReadI32(request) || request != 1)
            return;
        // A server not seen before is entered with port 0, which stands for none given yet. One
        // that asks again gets the port it already has.
        uint16_t& port = m_Servers[packet.systemAddress];
        if (port == 0)
            port = m_NextRelayPort++;
        BitStream reply;
        reply.WriteU8(kProxyServerInit);
        reply.WriteU32(kProxyVersion);
        reply.WriteU16(port);
        SendTo(reply, packet.systemAddress);
        return;
    }
    case kProxyClientHello:
        ClientHello(packet, stream);
        return;
    case kRelayToServer:
    {
        // A client without an accepted hello has no entry here, and a packet of one byte has
        // nothing inside to relay.
        auto server = m_ServerOf.find(packet.systemAddress);
        if (server == m_ServerOf.end() || packet.data.size() <= 1)
            return;
        // The server takes what arrives relayed as its client's own word, a notice too: a client
        // that sent one would end or reopen its own connection on the server while it stays.
        const int inner = MessageIdentifierOf(packet.data.data() + 1, packet.data.size() - 1);
        if (IsKitNoticeIdentifier(inner))
        {
            ErrorStringMsg("Refused to relay message %d from %s: connection notices come from the network, never from a "
                           "client",
                           inner, packet.systemAddress.ToString().c_str());
            return;
        }
        // The offset of 1 drops the relay's own identifier and leaves the inner message.
        ToServer(packet, 1, server->second);
        return;
    }
    case kRelayToClient:
    {
        SystemAddress client;
        auto server = m_ServerOf.end();
        if (ReadSystemAddress(stream, client))
            server = m_ServerOf.find(client);
        // Only to a client this server was introduced to.
        const size_t offset = stream.GetReadOffset() / 8;
        // An unreadable address leaves server at end and is refused here too, as is a message with
        // nothing after the address.
        if (server == m_ServerOf.end() || server->second != packet.systemAddress || offset >= packet.data.size())
            return;
        // The client gets the inner bytes without any wrapping, unlike the server, which needs the
        // address to tell its clients apart.
        BitStream inner(packet.data.data() + offset, packet.data.size() - offset);
        SendTo(inner, client);
        return;
    }
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        Forget(packet.systemAddress);
        return;
    default:
        return;
    }
}

void ProxyService::ClientHello(const KitPacket& packet, BitStream& stream)
{
    int32_t one = 0, version = 0;
    SystemAddress server;
    bool hasPassword = false, useNat = false;
    // The fields are read in wire order and a short message is dropped without an answer. The
    // password flag is judged before the remaining fields are read.
    if (!stream.ReadI32(one) || !ReadSystemAddress(stream, server) || !stream.ReadBool(hasPassword))
        return;
    if (hasPassword)
    {
        // A relay has no business with a game's password.
        ++refusedPasswords;
        BitStream refused;
        refused.WriteU8(ID_CONNECTION_ATTEMPT_FAILED);
        SendTo(refused, packet.systemAddress);
        return;
    }
    if (!stream.ReadBool(useNat) || !stream.ReadI32(version))
        return;
    // The server must have registered with kProxyServerInit first. The refusal is the same message
    // as for a password.
    if (m_Servers.count(server) == 0)
    {
        BitStream refused;
        refused.WriteU8(ID_CONNECTION_ATTEMPT_FAILED);
        SendTo(refused, packet.systemAddress);
        return;
    }
    // From here on messages pass both ways between the two. A second hello replaces the client's
    // earlier server.
    m_ServerOf[packet.systemAddress] = server;
    // The hello is written anew, not forwarded, but in the form ToServer uses: kRelayed, the
    // client's address, then the inner message.
    BitStream hello;
    hello.WriteU8(kRelayed);
    WriteSystemAddress(hello, packet.systemAddress);
    hello.WriteU8(kClientHello);
    hello.WriteU32(kProxyVersion);
    hello.WriteI32(version);
    SendTo(hello, server);
}

// Passes on the packet's bytes from offsetBytes under the sender's address: a 10-byte packet with
// offset 1 hands over 9 bytes. Forget passes 0, as its notice has no relay identifier in front.
void ProxyService::ToServer(const KitPacket& packet, size_t offsetBytes, const SystemAddress& server)
{
    BitStream relayed;
    relayed.WriteU8(kRelayed);
    WriteSystemAddress(relayed, packet.systemAddress);
    relayed.WriteBytes(packet.data.data() + offsetBytes, packet.data.size() - offsetBytes);
    SendTo(relayed, server);
}

// Handles the loss of either end. A lost client is reported to its server, a lost server has its
// clients disconnected, and an unknown address changes nothing.
void ProxyService::Forget(const SystemAddress& address)
{
    auto client = m_ServerOf.find(address);
    if (client != m_ServerOf.end())
    {
        // The server hears that its relayed client left.
        KitPacket notice;
        // The notice is made here in the client's name, since Handle refuses to relay one that a
        // client sends itself.
        notice.systemAddress = address;
        notice.data.push_back(ID_DISCONNECTION_NOTIFICATION);
        ToServer(notice, 0, client->second);
        m_ServerOf.erase(client);
        return;
    }
    if (m_Servers.erase(address) == 0)
        return;
    for (auto it = m_ServerOf.begin(); it != m_ServerOf.end();)
    {
        if (it->second == address)
        {
            m_Peer->CloseConnection(it->first, true);
            // erase returns the next entry, so the loop steps forward by itself only when nothing
            // was removed.
            it = m_ServerOf.erase(it);
        }
        else
            ++it;
    }
}

void FacilitatorService::Handle(const KitPacket& packet)
{
    const uint8_t identifier = packet.data[0];
    if (identifier == ID_DISCONNECTION_NOTIFICATION || identifier == ID_CONNECTION_LOST)
    {
        m_Guids.erase(packet.systemAddress);
        return;
    }
    // Any packet with an assigned GUID records its sender, so a host can be found without a
    // separate registration.
    if (packet.guid.IsAssigned())
        m_Guids[packet.systemAddress] = packet.guid.value;
    if (identifier != ID_NAT_PUNCHTHROUGH_REQUEST)
        return;
    BitStream stream(packet.data.data(), packet.data.size());
    stream.SetReadOffset(8);
    uint64_t target = 0;
    if (!stream.ReadU64(target))
        return;
    // The map is keyed by address, so finding a GUID means going through it. The asker's own entry
    // is passed over, and asking for oneself ends in the not-connected reply.
    for (const auto& connected : m_Guids)
        if (connected.second == target && connected.first != packet.systemAddress)
        {
            // Each side gets the other's GUID and address. If A asks for B, A is told of B with
            // true and B is told of A with false, so just one of them is the initiator.
            Introduce(packet.systemAddress, target, connected.first, true);
            Introduce(connected.first, packet.guid.value, packet.systemAddress, false);
            return;
        }
    BitStream absent;
    absent.WriteU8(ID_NAT_TARGET_NOT_CONNECTED);
    // The GUID asked for is sent back so that the asker can tell which request failed.
    absent.WriteU64(target);
    SendTo(absent, packet.systemAddress);
}

// The order of the writes is the message's layout: identifier, GUID, address, initiator flag.
void FacilitatorService::Introduce(const SystemAddress& to, uint64_t otherGuid, const SystemAddress& other, bool initiator)
{
    BitStream introduction;
    introduction.WriteU8(ID_NAT_CONNECT_AT_TIME);
    introduction.WriteU64(otherGuid);
    WriteSystemAddress(introduction, other);
    introduction.WriteBool(initiator);
    SendTo(introduction, to);
}
