// Hosts register with the stand-in master server and clients list them, on the in-process fake
// kit and a clock of the test's own.

#include "NetServices/NetServices.h"
#include "TestSupport/NetworkTestPlayers.h"

#include "Networking/MasterServerInterface.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"

#include "TestSupport/LogCapture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Runs players that each own a MasterServerInterface against a MasterServerService on the fake
// network. Run updates the hosts and then the service, and the tests check the service's table,
// the log of sent packets and the events the scripts received. DeliverReply goes round the service
// and hands a packet built by the test straight to a client's query peer. Time moves only where a
// test adds to network.clockMs.
int TwoAddresses(char addresses[10][16])
{
    // The size is written out because an array parameter is really a pointer, so sizeof would give
    // the pointer's size. Zeroing also ends every slot's text.
    std::memset(addresses, 0, 10 * 16);
    std::strcpy(addresses[0], "10.0.0.5");
    std::strcpy(addresses[1], "192.168.1.10");
    return 2;
}

// Reports a machine with no interface addresses: the slots are zeroed and the count is 0.
int NoAddresses(char addresses[10][16])
{
    std::memset(addresses, 0, 10 * 16);
    return 0;
}

// Builds an address cell as the table stores it: each text padded with zero bytes to 16, with no
// separator. One address gives 16 bytes, three give 48, and an empty text gives a slot of zeros. A
// text must not be longer than 16 characters, or the copy would run past its slot.
std::string Slots(std::initializer_list<const char*> texts)
{
    std::string bytes;
    for (const char* text : texts)
    {
        std::string slot(16, '\0');
        std::memcpy(&slot[0], text, std::strlen(text));
        bytes += slot;
    }
    return bytes;
}

// A player with its master-server interface.
struct Host : Player
{
    MasterServerInterface* master = nullptr;
    explicit Host(FakeNetwork& network) : Player(network)
    {
        master = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(MasterServerInterface::kClassID));
        master->SetNetworkManager(manager);
        // The link goes both ways: the interface was given the manager above, and the manager now
        // gets the interface.
        manager->SetMasterServerInterface(master);
    }
    ~Host()
    {
        // The Player part is destroyed after this body, so the manager must let go of the
        // interface before it is deleted.
        manager->SetMasterServerInterface(nullptr);
        DeleteObjectNow(master);
    }
    void Step()
    {
        manager->Update();
        master->Update();
    }
};

class MasterServerTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        // The source is set through a static call and so is shared by every interface; TearDown
        // takes it out again, also when a test has replaced it.
        MasterServerInterface::SetInterfaceAddressSource(&TwoAddresses);
        network.clockMs = 100000;
        ASSERT_TRUE(service.Start(kMasterServerPort));
    }
    void TearDown() override
    {
        MasterServerInterface::SetInterfaceAddressSource(nullptr);
        NetworkManagerTest::TearDown();
    }
    void Run(std::initializer_list<Host*> hosts)
    {
        // Ten rounds leave room for connecting, asking and answering. The clock does not move
        // here, so whatever depends on time has to be made due by adding to clockMs before the
        // call.
        for (int round = 0; round < 10; ++round)
        {
            for (Host* host : hosts)
                host->Step();
            service.Update();
        }
    }
    size_t SentWith(uint8_t identifier) const
    {
        size_t count = 0;
        // Counts packets from all senders by their first byte, the identifier; the check for empty
        // packets must come before that byte is read. The log is not cleared between steps, so
        // tests take a count beforehand and compare.
        for (const FakeNetwork::Sent& sent : network.sent)
            count += !sent.bytes.empty() && sent.bytes[0] == identifier;
        return count;
    }
    const DatabaseCell& Cell(const std::string& column, size_t row = 0)
    {
        const DatabaseTable* table = service.GetTable("race");
        EXPECT_NE(table, nullptr);
        // A row's cells stand in the order of the table's columns, so the index found by name also
        // picks the cell. A row number out of range throws from at().
        for (size_t i = 0; i < table->columns.size(); ++i)
            if (table->columns[i].name == column)
                return table->rows.at(row).cells[i];
        // Static because the function returns a reference, which must stay valid after the call.
        static DatabaseCell none;
        ADD_FAILURE() << column;
        return none;
    }
    // A reply as the master server would send it, delivered to the client's query peer.
    void DeliverReply(Host& client, const BitStream& reply, const SystemAddress& from)
    {
        // The cast holds because the peers in this fixture are fakes. The sender address is the
        // caller's choice, which lets a test pose as the master server or as a stranger.
        static_cast<FakeKitPeer&>(client.master->GetQueryPeer())
            .Deliver(from, std::vector<uint8_t>(reply.GetData(), reply.GetData() + reply.GetNumberOfBytesUsed()));
        client.Step();
    }
    SystemAddress MasterAddress() const { return SystemAddress::FromText("127.0.0.1", kMasterServerPort); }

    MasterServerService service{MakeNetworkKitPeer()};
};

TEST_F(MasterServerTest, AHostRegistersItsRowOnceWithinTwoSecondsAndADedicatedServerCountsNoOwnPlayer)
{
    struct Case
    {
        bool dedicated;
        double players, limit;
    };
    // For InitializeServer(8), a playing host counts itself, giving 1 player and a limit of 9; a
    // dedicated one gives 0 and 8.
    for (const Case c : {Case{false, 1, 9}, Case{true, 0, 8}})
    {
        Host host(network);
        host.master->SetDedicatedServer(c.dedicated);
        ASSERT_EQ(host->InitializeServer(8, 25000, false), 0);
        host->SetIncomingPassword("secret");
        // Packets of the first case are still in the log during the second, so the checks use the
        // difference.
        const size_t before = SentWith(ID_DATABASE_UPDATE_ROW);
        host.master->RegisterHost("race", "Ride", "fun");
        Run({&host});
        host.master->RegisterHost("race", "Ride", "fun");
        // The repeat at the same clock time and the one 1000 ms later both fall within two seconds
        // of the first registration, so a single update goes out for the three calls.
        network.clockMs += 1000;
        host.master->RegisterHost("race", "Ride", "fun");
        Run({&host});
        EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW) - before, 1u) << c.dedicated;
        EXPECT_TRUE(host.messages.Has("OnMasterServerEvent(3)"));
        EXPECT_TRUE(host.master->IsRegistered());
        EXPECT_GT(host.master->GetRegistrationID(), 0);
        ASSERT_EQ(service.GetRowCount("race"), 1u);

        const struct
        {
            const char* column;
            // Password protected is 1 because of the SetIncomingPassword call above; the row tells
            // that there is a password, not what it is.
            double number;
        } numbers[] = {{"NAT", 0}, {"Connected players", c.players}, {"Player limit", c.limit}, {"Password protected", 1},
                       {"Port", 25000}};
        for (const auto& n : numbers)
            EXPECT_EQ(Cell(n.column).number, n.number) << n.column << " dedicated " << c.dedicated;
        EXPECT_EQ(Cell("Game name").bytes, "Ride");
        EXPECT_EQ(Cell("Comment").bytes, "fun");
        EXPECT_EQ(Cell("IP address").bytes, Slots({"127.0.0.1", "10.0.0.5", "192.168.1.10"}))
            << "the address the host is seen from first";
        EXPECT_EQ(Cell("GUID").bytes, host->GetOwnGUID());

        // Three seconds later a registration goes out again (the same row).
        network.clockMs += 3000;
        host.master->RegisterHost("race", "Ride", "fun");
        Run({&host});
        EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW) - before, 2u);
        // Still one row: the second registration updated the host's own row instead of adding
        // another.
        EXPECT_EQ(service.GetRowCount("race"), 1u);
        // The row has to go before the next case, which expects to find exactly one row again.
        host->Disconnect(0);
        Run({&host});
        EXPECT_EQ(service.GetRowCount("race"), 0u) << "the row is removed when the host goes";
    }
}

TEST_F(MasterServerTest, RegistrationRefusalsGiveTheirEvents)
{
    LogCapture log;
    Host host(network);
    host.master->RegisterHost("race", "Ride", "");
    EXPECT_TRUE(host.messages.Has("OnMasterServerEvent(2)"));
    EXPECT_TRUE(log.Contains("It's not possible to register a host until it is running."));
    ASSERT_EQ(host->InitializeServer(8, 25000, false), 0);
    // One call lacks the game type and the next the game name. Between them they must give events
    // 0 and 1, and as the last check shows, no refused call sends an update.
    host.master->RegisterHost("", "Ride", "");
    host.master->RegisterHost("race", "", "");
    EXPECT_TRUE(host.messages.Has("OnMasterServerEvent(0)"));
    EXPECT_TRUE(host.messages.Has("OnMasterServerEvent(1)"));
    EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW), 0u);
}

TEST_F(MasterServerTest, UpdatesGoOutEachPeriodOnlyWhenSomethingChangedAndNeverAtRateZero)
{
    for (const int rate : {10, 0})
    {
        Host host(network);
        host.master->SetUpdateRate(rate);
        ASSERT_EQ(host->InitializeServer(8, 25000, false), 0);
        host.master->RegisterHost("race", "Ride", "");
        Run({&host});
        // Taken after the registration, so any higher count later comes from a periodic update.
        const size_t registered = SentWith(ID_DATABASE_UPDATE_ROW);

        Player joiner(network);
        ASSERT_EQ(joiner->Connect("127.0.0.1", 25000, 0, ""), 0);
        // The joiner has no master server interface and cannot be passed to Run, so it and the
        // host are stepped by hand. The service is not needed for this connection.
        for (int i = 0; i < 10; ++i)
        {
            joiner->Update();
            host.Step();
        }
        // GetPlayers leaves out the host itself, while the table counts it: one joined player
        // makes Connected players 2.
        ASSERT_EQ(host->GetPlayers().size(), 1u);
        // With rate 10 the period is ten seconds. At 5 seconds nothing may go out; the 6 added
        // below make 11, and the changed player count is sent.
        network.clockMs += 5000;
        Run({&host});
        EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW), registered) << "within the period, rate " << rate;
        network.clockMs += 6000;
        Run({&host});
        EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW), registered + (rate > 0 ? 1 : 0)) << "rate " << rate;
        // At rate 0 the row keeps the 1 it was registered with, although a second player is there.
        EXPECT_EQ(Cell("Connected players").number, rate > 0 ? 2.0 : 1.0) << "rate " << rate;

        // Another full period passes with the same player count, so being due is not enough to
        // send an update.
        network.clockMs += 11000;
        Run({&host});
        EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW), registered + (rate > 0 ? 1 : 0)) << "nothing changed, rate " << rate;
        // Frees port 25000 and removes the row for the next rate; Cell reads the first row, so a
        // leftover one would be read in its place.
        host->Disconnect(0);
        Run({&host});
    }
}

TEST_F(MasterServerTest, AClientListsTheRegisteredHosts)
{
    Host host(network);
    ASSERT_EQ(host->InitializeServer(8, 25000, false), 0);
    host.master->RegisterHost("race", "Ride", "come along");
    Run({&host});
    Host client(network);
    client.master->QueryHostList("race");
    // No host is registered under this type. Had this query replaced the first, the list below
    // would be empty.
    client.master->QueryHostList("other");
    Run({&host, &client});
    EXPECT_TRUE(client.messages.Has("OnMasterServerEvent(4)"));
    const std::vector<HostEntry>& hosts = client.master->PollHostList();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].gameType, "race") << "the second query, made while the first waited, was ignored";
    EXPECT_EQ(hosts[0].gameName, "Ride");
    EXPECT_EQ(hosts[0].comment, "come along");
    EXPECT_EQ(hosts[0].connectedPlayers, 1);
    // The 8 given to InitializeServer plus the host itself.
    EXPECT_EQ(hosts[0].playerLimit, 9);
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].IP, (std::vector<std::string>{"127.0.0.1", "10.0.0.5", "192.168.1.10"}));
    EXPECT_EQ(hosts[0].guid, host->GetOwnGUID());
    EXPECT_FALSE(hosts[0].passwordProtected);

    // The query connection closes 20 seconds after the last query.
    network.clockMs += 21000;
    client.Step();
    EXPECT_FALSE(client.master->GetQueryPeer().IsActive());
}

TEST_F(MasterServerTest, MalformedRowsAreReportedAndDropped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fields up to textName describe the row to send: comment and guid tell whether that cell
    // is filled, textName whether the game name is text or a number. The rest is what the client
    // should make of it.
    struct RowCase
    {
        const char* what;
        double players;
        double limit;
        std::string addresses;
        double port;
        bool comment, guid, textName;
        bool kept;
        std::vector<std::string> ips;
        int wantPlayers, wantLimit;
    };
    const std::string one = Slots({"10.0.0.7"});
    // A row is dropped when its GUID, port, address or game name is unusable. Otherwise the host
    // is kept with what can be read: a missing comment becomes empty, 17 address bytes are no
    // whole number of 16-byte slots and give no addresses, not-a-number becomes 0, and 1e300 is
    // held at the largest int.
    const RowCase rows[] = {
        {"sound", 2, 8, one, 25000, true, true, true, true, {"10.0.0.7"}, 2, 8},
        {"no comment", 2, 8, one, 25000, false, true, true, true, {"10.0.0.7"}, 2, 8},
        {"no GUID", 2, 8, one, 25000, true, false, true, false, {}, 0, 0},
        {"port 0", 2, 8, one, 0, true, true, true, false, {}, 0, 0},
        {"empty address cell", 2, 8, "", 25000, true, true, true, false, {}, 0, 0},
        {"numeric game name", 2, 8, one, 25000, true, true, false, false, {}, 0, 0},
        {"address cell of 17 bytes", 2, 8, one + "x", 25000, true, true, true, true, {}, 2, 8},
        {"non-finite and huge numbers", nan, 1e300, one, 25000, true, true, true, true, {"10.0.0.7"}, 0,
         std::numeric_limits<int>::max()},
        {"an empty slot ends the list", 2, 8, Slots({"10.0.0.7", "", "10.0.0.8"}), 25000, true, true, true, true,
         {"10.0.0.7"}, 2, 8},
    };
    DatabaseTable table;
    table.columns = MasterServerColumns();
    for (const RowCase& c : rows)
    {
        DatabaseTable::Row row;
        // All cells start unset, so a cell skipped below arrives empty. Cells 0 to 3 are the
        // server's own and stay unset, 4 to 11 are the host's eight, and 12 is its GUID.
        row.cells.assign(table.columns.size(), DatabaseCell());
        row.cells[4] = DatabaseCell::Numeric(0);
        row.cells[5] = c.textName ? DatabaseCell::Text(c.what) : DatabaseCell::Numeric(5);
        row.cells[6] = DatabaseCell::Numeric(c.players);
        row.cells[7] = DatabaseCell::Numeric(c.limit);
        // 0.5 tells a test for non-zero from a conversion to int, which would cut it to 0 and read
        // as false.
        row.cells[8] = DatabaseCell::Numeric(0.5);
        row.cells[9] = DatabaseCell::Binary(c.addresses);
        row.cells[10] = DatabaseCell::Numeric(c.port);
        if (c.comment)
            row.cells[11] = DatabaseCell::Text("hi");
        if (c.guid)
            row.cells[12] = DatabaseCell::Text("42");
        table.rows.push_back(row);
    }
    BitStream reply;
    WriteDatabaseTable(reply, table);

    Host client(network);
    client.master->QueryHostList("race");
    // The query has to be under way before the reply is handed over. The service has no hosts of
    // its own here, so the entries checked below come from the reply built above.
    Run({&client});
    LogCapture log;
    DeliverReply(client, reply, MasterAddress());
    // The four are the rows with no GUID, port 0, an empty address cell and a numeric game name.
    // The 17-byte cell has a message of its own, since its host is kept.
    EXPECT_EQ(log.CountContaining("Received malformed data in the host list from the master server"), 4u);
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 17"));
    std::vector<HostEntry> hosts = client.master->PollHostList();
    // Counts only the kept rows, so it follows the host list while the loop walks all rows; this
    // relies on the list keeping the reply's order. The comparison after the loop finds any host
    // too many.
    size_t next = 0;
    for (const RowCase& c : rows)
    {
        if (!c.kept)
            continue;
        ASSERT_LT(next, hosts.size()) << c.what;
        const HostEntry& entry = hosts[next++];
        EXPECT_EQ(entry.gameName, c.what);
        EXPECT_EQ(entry.IP, c.ips) << c.what;
        EXPECT_EQ(entry.connectedPlayers, c.wantPlayers) << c.what;
        EXPECT_EQ(entry.playerLimit, c.wantLimit) << c.what;
        EXPECT_EQ(entry.comment, c.comment ? "hi" : "") << c.what;
        EXPECT_TRUE(entry.passwordProtected) << c.what << ": any non-zero value is true";
    }
    EXPECT_EQ(next, hosts.size());

    // A reply cut anywhere is decoded to no host at all, still ending with the event; never read
    // past the packet.
    for (size_t length : {size_t(1), size_t(5), reply.GetNumberOfBytesUsed() / 2, reply.GetNumberOfBytesUsed() - 1})
    {
        // Without clearing, the event left from the full reply would satisfy the check below.
        client.messages.texts.clear();
        BitStream cut(reply.GetData(), length);
        DeliverReply(client, cut, MasterAddress());
        // Even one byte short, the reply is dropped as a whole; no partial list is shown.
        EXPECT_TRUE(client.master->PollHostList().empty()) << length;
        EXPECT_TRUE(client.messages.Has("OnMasterServerEvent(4)")) << length;
    }

    // The same reply from anyone but the master server changes nothing.
    client.messages.texts.clear();
    // The list is empty after the last cut reply, so any host found now would have come from this
    // stranger.
    DeliverReply(client, reply, SystemAddress::FromText("127.0.0.1", 23999));
    EXPECT_TRUE(client.master->PollHostList().empty());
    EXPECT_FALSE(client.messages.Has("OnMasterServerEvent(4)"));
    EXPECT_TRUE(log.Contains("it did not come from the master server"));
}

TEST_F(MasterServerTest, ARedirectionMovesQueriesOnlyWhenTheMasterServerSendsIt)
{
    // A second master server on its own port, so that the test can see where the client's queries
    // go after the move.
    MasterServerService second{MakeNetworkKitPeer()};
    ASSERT_TRUE(second.Start(23467));
    Host client(network);
    client.master->QueryHostList("race");
    Run({&client});
    const SystemAddress moved = SystemAddress::FromText("127.0.0.1", 23467);
    const SystemAddress facilitator = SystemAddress::FromText("127.0.0.1", 50006);
    BitStream redirect;
    // The packet is the identifier, then the new master server's address, then the facilitator's.
    // Both take effect together, as the checks after the accepted delivery show.
    redirect.WriteU8(ID_MASTER_SERVER_REDIRECT);
    WriteSystemAddress(redirect, moved);
    WriteSystemAddress(redirect, facilitator);

    LogCapture log;
    // The very packet that is obeyed below, so the sender alone makes the difference.
    DeliverReply(client, redirect, SystemAddress::FromText("127.0.0.1", 23999));
    EXPECT_EQ(client.master->GetMasterServerAddress(), MasterAddress()) << "a redirection from a stranger";

    network.sent.clear();
    DeliverReply(client, redirect, MasterAddress());
    EXPECT_EQ(client.master->GetMasterServerAddress(), moved);
    EXPECT_EQ(client->GetFacilitatorAddress(), facilitator);
    // Steps the second service instead of the first: from here on the query has to reach the new
    // address to be answered.
    for (int i = 0; i < 10; ++i)
    {
        client.Step();
        second.Update();
    }
    bool queriedThere = false;
    // Matches the identifier as well as the address, because packets that merely set up the
    // connection also go there.
    for (const FakeNetwork::Sent& sent : network.sent)
        queriedThere |= sent.to == moved && sent.bytes[0] == ID_DATABASE_QUERY_REQUEST;
    EXPECT_TRUE(queriedThere);
    EXPECT_TRUE(client.messages.Has("OnMasterServerEvent(4)"));

    // A redirection cut short is dropped.
    BitStream cut(redirect.GetData(), 5);
    // Sent from the new address, which is now the master server's. From the old one it could be
    // refused for its sender, and the length check would not be reached.
    static_cast<FakeKitPeer&>(client.master->GetQueryPeer())
        .Deliver(moved, std::vector<uint8_t>(cut.GetData(), cut.GetData() + cut.GetNumberOfBytesUsed()));
    client.Step();
    EXPECT_EQ(client.master->GetMasterServerAddress(), moved);
    EXPECT_TRUE(log.Contains("a malformed redirection"));
}

TEST_F(MasterServerTest, TextMessagesAreLoggedAndOnesLongerThanThePacketDropped)
{
    Host client(network);
    client.master->QueryHostList("race");
    Run({&client});
    struct Case
    {
        // The length written into the packet, which need not match the bytes that follow it.
        uint32_t length;
        std::string bytes;
        const char* logged;
    };
    // The first length fits its text. 4000 is far more than the 5 bytes present, and 0xFFFFFFFF is
    // the largest 32-bit value: adding even 1 to it in 32 bits gives 0, so a check made by such a
    // sum would let it through.
    for (const Case& c : {Case{2, "hi", "Message from master server: hi"},
                          Case{4000, "short", "its text runs past the packet"},
                          Case{0xFFFFFFFFu, "", "its text runs past the packet"}})
    {
        LogCapture log;
        BitStream message;
        message.WriteU8(ID_MASTER_SERVER_MESSAGE);
        message.WriteU32(c.length);
        message.WriteBytes(c.bytes.data(), c.bytes.size());
        DeliverReply(client, message, MasterAddress());
        EXPECT_TRUE(log.Contains(c.logged)) << c.length;
        // When the length does not fit, no part of the text may be logged as a message either.
        EXPECT_FALSE(c.length != 2 && log.Contains("Message from master server")) << c.length;
    }
}

TEST_F(MasterServerTest, TheMasterServersNoticesReachTheScriptsAndOthersAreReported)
{
    Host client(network);
    client.master->QueryHostList("race");
    Run({&client});
    const struct
    {
        uint8_t identifier;
        const char* message; // to the scripts, "" for none
        const char* logged;
    } cases[] = {
        {ID_CONNECTION_ATTEMPT_FAILED, "OnFailedToConnectToMasterServer(15)", "Failed to connect to master server at"},
        {ID_ALREADY_CONNECTED, "OnFailedToConnectToMasterServer(16)", "Already connected to the master server"},
        {ID_CONNECTION_BANNED, "OnFailedToConnectToMasterServer(22)", "Temporarily banned from the master server"},
        {ID_DISCONNECTION_NOTIFICATION, "OnDisconnectedFromMasterServer(19)", ""},
        {ID_CONNECTION_LOST, "OnDisconnectedFromMasterServer(20)", "Connection with master server lost"},
        {ID_DATABASE_UNKNOWN_TABLE, "", "Unkown game type"},
        {ID_DATABASE_INCORRECT_PASSWORD, "", "Incorrect master server password"},
        {99, "", "Unknown message from master server (127.0.0.1:23466) 99"},
        {ID_MASTER_SERVER_IDENTIFIER, "", "Dropped message 200 from 127.0.0.1:23466: too short"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        // Cleared for each case, so that an empty list really means this notice sent nothing to
        // the scripts.
        client.messages.texts.clear();
        // Only the identifier is written. That is enough for the plain notices, while
        // ID_MASTER_SERVER_IDENTIFIER should be followed by a value and is therefore reported as
        // too short.
        BitStream notice;
        notice.WriteU8(c.identifier);
        DeliverReply(client, notice, MasterAddress());
        if (c.message[0] != '\0')
            EXPECT_TRUE(client.messages.Has(c.message)) << int(c.identifier);
        else
            EXPECT_TRUE(client.messages.texts.empty()) << int(c.identifier);
        // An empty text here means that the log is not checked, unlike an empty message above,
        // which demands that no message was sent.
        if (c.logged[0] != '\0')
            EXPECT_TRUE(log.Contains(c.logged)) << int(c.identifier);
    }
}

TEST_F(MasterServerTest, AHostThatLosesTheMasterServerRegistersAgainWhenItIsBack)
{
    Host host(network);
    ASSERT_EQ(host->InitializeServer(8, 25000, false), 0);
    host.master->RegisterHost("race", "Ride", "");
    Run({&host});
    ASSERT_EQ(service.GetRowCount("race"), 1u);
    const size_t updates = SentWith(ID_DATABASE_UPDATE_ROW);
    // The master server's connection is lost; it is back at once, within 2 seconds of the
    // registration.
    service.GetPeer().Shutdown(0);
    ASSERT_TRUE(service.Start(kMasterServerPort));
    // Drops the event of the first registration, so the event 3 expected below can only belong to
    // the second.
    host.messages.texts.clear();
    Run({&host});
    EXPECT_TRUE(host.master->IsRegistered());
    // Exactly one more: the host registers again by itself, with no new RegisterHost call, and
    // does not repeat it in the ten rounds.
    EXPECT_EQ(SentWith(ID_DATABASE_UPDATE_ROW), updates + 1) << "the host info sent again";
    EXPECT_TRUE(host.messages.Has("OnMasterServerEvent(3)")) << "and accepted again";
    EXPECT_FALSE(host.messages.Has("OnDisconnectedFromMasterServer(20)")) << "a server reconnects instead";
}

TEST_F(MasterServerTest, AHostWithoutInterfaceAddressesIsListedAtTheAddressItIsSeenFrom)
{
    // Replaces the two addresses set in SetUp and must come before the host registers, as its row
    // is built from this source.
    MasterServerInterface::SetInterfaceAddressSource(&NoAddresses);
    Host host(network);
    ASSERT_EQ(host->InitializeServer(8, 25000, false), 0);
    host.master->RegisterHost("race", "Ride", "");
    Run({&host});
    ASSERT_EQ(service.GetRowCount("race"), 1u);
    // The host sends no address, so the one slot is what the service put in front: the address it
    // sees the host at.
    EXPECT_EQ(Cell("IP address").bytes, Slots({"127.0.0.1"}));
}
} // namespace
