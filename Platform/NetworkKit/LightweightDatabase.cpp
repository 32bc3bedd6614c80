/*
 * Turns database requests and tables into packet bytes and back, and sends the requests through a
 * borrowed peer. Each writer puts the message identifier first, while the matching reader expects
 * that byte to be consumed already. Only the order of the fields ties a writer to its reader, so
 * the two must change together. They share the string and value helpers, whose readers check a
 * length against the bits left before they allocate. The client methods build a message in a local
 * stream and pass it to SendTo.
 */
#include "NetworkKit/LightweightDatabase.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include <cstring>

namespace
{
void WriteString(BitStream& stream, const std::string& text)
{
    // Text past 65535 bytes is cut so that its length fits the u16; a 70000-byte string arrives as
    // its first 65535 bytes.
    const size_t length = text.size() < 65535 ? text.size() : 65535;
    stream.WriteU16(static_cast<uint16_t>(length));
    stream.WriteBytes(text.data(), length);
}

bool ReadString(BitStream& stream, std::string& text)
{
    uint16_t length = 0;
    // The length is checked before the resize, so a short packet that claims 60000 bytes fails
    // without allocating them and leaves text as it was.
    if (!stream.ReadU16(length) || static_cast<size_t>(length) * 8 > stream.GetNumberOfUnreadBits())
        return false;
    text.resize(length);
    return length == 0 || stream.ReadBytes(&text[0], length);
}

// The present flag is not written here, so a caller whose cells may be absent must send a presence
// bit of its own first.
void WriteValue(BitStream& stream, const DatabaseCell& cell)
{
    stream.WriteU8(cell.kind);
    if (cell.kind == kDatabaseNumeric)
    {
        // Copying the bits carries the double exactly, with no text conversion and no aliasing
        // cast.
        uint64_t bits = 0;
        std::memcpy(&bits, &cell.number, sizeof(bits));
        stream.WriteU64(bits);
        return;
    }
    stream.WriteU32(static_cast<uint32_t>(cell.bytes.size()));
    stream.WriteBytes(cell.bytes.data(), cell.bytes.size());
}

bool ReadValue(BitStream& stream, DatabaseCell& cell)
{
    // The kind decides the layout that follows, so a value above 2 is refused before anything more
    // is read.
    if (!stream.ReadU8(cell.kind) || cell.kind > kDatabaseBinary)
        return false;
    cell.present = true;
    if (cell.kind == kDatabaseNumeric)
    {
        uint64_t bits = 0;
        if (!stream.ReadU64(bits))
            return false;
        std::memcpy(&cell.number, &bits, sizeof(bits));
        return true;
    }
    uint32_t length = 0;
    // Widening to 64 bits keeps the product from wrapping: a length of 0x20000000 times 8 would be
    // 0 in 32 bits and pass the check.
    if (!stream.ReadU32(length) || static_cast<uint64_t>(length) * 8 > stream.GetNumberOfUnreadBits())
        return false;
    cell.bytes.resize(length);
    return length == 0 || stream.ReadBytes(&cell.bytes[0], length);
}
} // namespace

DatabaseCell DatabaseCell::Numeric(double value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.kind = kDatabaseNumeric;
    cell.number = value;
    return cell;
}

DatabaseCell DatabaseCell::Text(const std::string& text)
{
    DatabaseCell cell;
    cell.present = true;
    cell.kind = kDatabaseString;
    cell.bytes = text;
    return cell;
}

DatabaseCell DatabaseCell::Binary(const std::string& bytes)
{
    // Text and binary cells both keep their payload in bytes, so only the kind has to change.
    DatabaseCell cell = Text(bytes);
    cell.kind = kDatabaseBinary;
    return cell;
}

void WriteDatabaseRowUpdate(BitStream& stream, const DatabaseRowUpdate& update)
{
    stream.WriteU8(ID_DATABASE_UPDATE_ROW);
    stream.WriteBytes(update.requestPrefix, 3);
    WriteString(stream, update.table);
    WriteString(stream, update.password);
    stream.WriteU8(update.mode);
    stream.WriteBool(update.hasRowIdentifier);
    if (update.hasRowIdentifier)
        stream.WriteU32(update.rowIdentifier);
    stream.WriteU16(static_cast<uint16_t>(update.cells.size()));
    for (const DatabaseCellUpdate& cell : update.cells)
    {
        WriteString(stream, cell.column);
        WriteValue(stream, cell.cell);
    }
}

// A failed read can leave update partly filled, so its contents count only when this returns true.
bool ReadDatabaseRowUpdate(BitStream& stream, DatabaseRowUpdate& update)
{
    // The conditions run left to right in wire order. The row identifier is read only when its
    // flag was set; otherwise rowIdentifier keeps its earlier value.
    uint16_t count = 0;
    if (!stream.ReadBytes(update.requestPrefix, 3) || !ReadString(stream, update.table) ||
        !ReadString(stream, update.password) || !stream.ReadU8(update.mode) || !stream.ReadBool(update.hasRowIdentifier) ||
        (update.hasRowIdentifier && !stream.ReadU32(update.rowIdentifier)) || !stream.ReadU16(count))
        return false;
    // Each cell takes at least a name length and a kind.
    if (static_cast<size_t>(count) * 24 > stream.GetNumberOfUnreadBits())
        return false;
    // The count has passed the check above (10 cells need at least 240 bits), so it can size the
    // vector. Assigning also clears cells left from an earlier read.
    update.cells.assign(count, DatabaseCellUpdate());
    for (DatabaseCellUpdate& cell : update.cells)
        if (!ReadString(stream, cell.column) || !ReadValue(stream, cell.cell))
            return false;
    return true;
}

void WriteDatabaseRowRemoval(BitStream& stream, const DatabaseRowRemoval& removal)
{
    stream.WriteU8(ID_DATABASE_REMOVE_ROW);
    WriteString(stream, removal.table);
    WriteString(stream, removal.password);
    stream.WriteU32(removal.rowIdentifier);
}

bool ReadDatabaseRowRemoval(BitStream& stream, DatabaseRowRemoval& removal)
{
    return ReadString(stream, removal.table) && ReadString(stream, removal.password) &&
           stream.ReadU32(removal.rowIdentifier);
}

void WriteDatabaseQuery(BitStream& stream, const DatabaseQuery& query)
{
    stream.WriteU8(ID_DATABASE_QUERY_REQUEST);
    stream.WriteBytes(query.requestPrefix, 3);
    WriteString(stream, query.table);
    WriteString(stream, query.password);
    stream.WriteU16(0);
    stream.WriteU16(0);
    stream.WriteU16(0);
}

bool ReadDatabaseQuery(BitStream& stream, DatabaseQuery& query)
{
    // The three counts must be zero: nothing here reads the entries that a larger count would
    // announce.
    uint16_t subset = 0, filters = 0, rows = 0;
    return stream.ReadBytes(query.requestPrefix, 3) && ReadString(stream, query.table) &&
           ReadString(stream, query.password) && stream.ReadU16(subset) && stream.ReadU16(filters) &&
           stream.ReadU16(rows) && subset == 0 && filters == 0 && rows == 0;
}

void WriteDatabaseTable(BitStream& stream, const DatabaseTable& table)
{
    stream.WriteU8(ID_DATABASE_QUERY_REPLY);
    stream.WriteU16(static_cast<uint16_t>(table.columns.size()));
    for (const DatabaseTable::Column& column : table.columns)
    {
        WriteString(stream, column.name);
        stream.WriteU8(column.kind);
    }
    stream.WriteU32(static_cast<uint32_t>(table.rows.size()));
    for (const DatabaseTable::Row& row : table.rows)
    {
        stream.WriteU32(row.identifier);
        for (size_t i = 0; i < table.columns.size(); ++i)
        {
            // The loop follows the columns, not the cells, so a row has one presence bit per
            // column. With 3 columns and 2 cells the third goes out as absent; cells past the last
            // column are not sent.
            const bool present = i < row.cells.size() && row.cells[i].present;
            stream.WriteBool(present);
            if (present)
                WriteValue(stream, row.cells[i]);
        }
    }
}

bool ReadDatabaseTable(BitStream& stream, DatabaseTable& table)
{
    table = DatabaseTable();
    uint16_t columnCount = 0;
    // A column takes at least 24 bits, a u16 name length and a u8 kind, so a count of 4 needs 96
    // bits left.
    if (!stream.ReadU16(columnCount) || static_cast<size_t>(columnCount) * 24 > stream.GetNumberOfUnreadBits())
        return false;
    table.columns.resize(columnCount);
    for (DatabaseTable::Column& column : table.columns)
        if (!ReadString(stream, column.name) || !stream.ReadU8(column.kind))
            return false;
    // With 2 columns a row needs at least 34 bits, so a count of 10 needs 340. The identifier's 32
    // bits bound the row count even when there are no columns.
    uint32_t rowCount = 0;
    // A row takes at least its identifier and a presence bit per column.
    if (!stream.ReadU32(rowCount) ||
        static_cast<uint64_t>(rowCount) * (32 + columnCount) > stream.GetNumberOfUnreadBits())
        return false;
    table.rows.resize(rowCount);
    for (DatabaseTable::Row& row : table.rows)
    {
        if (!stream.ReadU32(row.identifier))
            return false;
        // A cell absent on the wire keeps its default, present false, and still holds its column's
        // place.
        row.cells.resize(columnCount);
        for (DatabaseCell& cell : row.cells)
        {
            bool present = false;
            if (!stream.ReadBool(present) || (present && !ReadValue(stream, cell)))
                return false;
        }
    }
    return true;
}

// True means that the peer took the message, not that the server carried it out.
bool LightweightDatabaseClient::SendTo(const BitStream& stream, const SystemAddress& server)
{
    return m_Peer != nullptr && m_Peer->Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
}

bool LightweightDatabaseClient::UpdateRow(const DatabaseRowUpdate& update, const SystemAddress& server)
{
    BitStream stream;
    WriteDatabaseRowUpdate(stream, update);
    return SendTo(stream, server);
}

bool LightweightDatabaseClient::RemoveRow(const DatabaseRowRemoval& removal, const SystemAddress& server)
{
    BitStream stream;
    WriteDatabaseRowRemoval(stream, removal);
    return SendTo(stream, server);
}

bool LightweightDatabaseClient::QueryTable(const DatabaseQuery& query, const SystemAddress& server)
{
    BitStream stream;
    WriteDatabaseQuery(stream, query);
    return SendTo(stream, server);
}
