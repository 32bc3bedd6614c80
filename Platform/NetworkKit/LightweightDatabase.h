#pragma once

#include "NetworkKit/SystemAddress.h"

#include <cstdint>
#include <string>
#include <vector>

class BitStream;
class NetworkKitPeer;

// The kit's lightweight database: a client asks a database server, over a kit connection, to add
// or update a row of a named table, remove a row, or send a whole table back. Tables have named
// columns of three kinds; a row's cell may be absent.
//
// Wire forms (after the identifier byte; strings are a u16 length and the bytes, values a u8 kind
// and then a double as its u64 bits, or a u32 length and the bytes):
//   76 update row: bytes(3) request prefix, table, password, u8 mode, bool has row, [u32 row],
//      u16 cell count, cells (column name, value)
//   77 remove row: table, password, u32 row
//   75 query: bytes(3) request prefix, table, password, u16 0, u16 0, u16 0 (no column subset,
//      filters or row list)
//   78 reply: u16 column count, columns (name, u8 kind), u32 row count, rows (u32 row identifier,
//      then per column a presence bit and the value when present)
// Every reader is bounded by the packet: counts beyond the bits left fail the read.

enum DatabaseCellKind : uint8_t
{
    kDatabaseNumeric = 0,
    kDatabaseString = 1,
    kDatabaseBinary = 2
};

struct DatabaseCell
{
    bool present = false;
    uint8_t kind = kDatabaseNumeric;
    double number = 0.0;
    // A string's text or a binary cell's bytes.
    std::string bytes;

    static DatabaseCell Numeric(double value);
    static DatabaseCell Text(const std::string& text);
    static DatabaseCell Binary(const std::string& bytes);
};

struct DatabaseCellUpdate
{
    std::string column;
    DatabaseCell cell;
};

struct DatabaseTable
{
    struct Column
    {
        std::string name;
        uint8_t kind = kDatabaseNumeric;
    };
    struct Row
    {
        uint32_t identifier = 0;
        std::vector<DatabaseCell> cells;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
};

struct DatabaseRowUpdate
{
    uint8_t requestPrefix[3] = {0, 0, 0};
    std::string table;
    std::string password;
    uint8_t mode = 1;
    bool hasRowIdentifier = false;
    uint32_t rowIdentifier = 0;
    std::vector<DatabaseCellUpdate> cells;
};

struct DatabaseRowRemoval
{
    std::string table;
    std::string password;
    uint32_t rowIdentifier = 0;
};

struct DatabaseQuery
{
    uint8_t requestPrefix[3] = {0, 0, 0};
    std::string table;
    std::string password;
};

// Whole messages, identifier included.
void WriteDatabaseRowUpdate(BitStream& stream, const DatabaseRowUpdate& update);
void WriteDatabaseRowRemoval(BitStream& stream, const DatabaseRowRemoval& removal);
void WriteDatabaseQuery(BitStream& stream, const DatabaseQuery& query);
void WriteDatabaseTable(BitStream& stream, const DatabaseTable& table);
// Readers start right after the identifier.
bool ReadDatabaseRowUpdate(BitStream& stream, DatabaseRowUpdate& update);
bool ReadDatabaseRowRemoval(BitStream& stream, DatabaseRowRemoval& removal);
bool ReadDatabaseQuery(BitStream& stream, DatabaseQuery& query);
bool ReadDatabaseTable(BitStream& stream, DatabaseTable& table);

// The client side, attached to one peer at a time (the peer is borrowed). Each request is sent
// reliably and in order on channel 0 to the given server; false when the peer could not send it
// (no peer attached, or not connected there).
class LightweightDatabaseClient
{
public:
    void Attach(NetworkKitPeer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    NetworkKitPeer* GetPeer() const { return m_Peer; }

    bool UpdateRow(const DatabaseRowUpdate& update, const SystemAddress& server);
    bool RemoveRow(const DatabaseRowRemoval& removal, const SystemAddress& server);
    bool QueryTable(const DatabaseQuery& query, const SystemAddress& server);

private:
    bool SendTo(const BitStream& stream, const SystemAddress& server);
    NetworkKitPeer* m_Peer = nullptr;
};
