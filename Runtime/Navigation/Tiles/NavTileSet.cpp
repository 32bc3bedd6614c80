#include "Navigation/Tiles/NavMesh.h"

#include "Navigation/Tiles/NavGeometry.h"

#include <cstring>

// Tile sets: a 40-byte header with the mesh parameters, then one entry per tile slot
// (reference, data size, data). Every entry is checked against the set's size before it is read,
// and each tile's data is copied into its own 16-byte aligned block whatever the set's storage.

namespace
{
const NavStatus kBadSet = NavFailure | NavInvalidParam;

NavStatus ReadSetHeader(const void* set, size_t size, NavTileSetHeader& header)
{
    if (set == nullptr || size < sizeof(NavTileSetHeader))
        return kBadSet;
    std::memcpy(&header, set, sizeof(header));
    if (header.magic != kNavTileSetMagic)
        return NavFailure | NavWrongMagic;
    if (header.version != kNavTileSetVersion)
        return NavFailure | NavWrongVersion;
    // Every entry takes at least its own 8 bytes, so the count cannot exceed what the set holds.
    if (header.tileCount < 0 || uint64_t(header.tileCount) > (size - sizeof(header)) / kNavTileEntryHeaderSize)
        return kBadSet;
    return NavSuccess;
}

struct Entry
{
    uint32_t ref;
    uint32_t dataSize;
    const unsigned char* data;
};

// The entry at `offset`, and the offset of the next one; false when it runs past the set.
bool ReadEntry(const unsigned char* set, size_t size, uint64_t& offset, Entry& entry)
{
    if (offset + kNavTileEntryHeaderSize > size)
        return false;
    std::memcpy(&entry.ref, set + offset, 4);
    std::memcpy(&entry.dataSize, set + offset + 4, 4);
    const uint64_t end = offset + kNavTileEntryHeaderSize + entry.dataSize;
    if (end > size || entry.dataSize > uint32_t(INT32_MAX))
        return false;
    entry.data = set + offset + kNavTileEntryHeaderSize;
    offset = end;
    return true;
}

NavStatus AddCopy(dtNavMesh& mesh, const Entry& entry, NavPolyRef lastRef)
{
    unsigned char* copy = static_cast<unsigned char*>(NavAllocMayFail(entry.dataSize));
    if (!copy)
        return NavFailure | NavOutOfMemory;
    std::memcpy(copy, entry.data, entry.dataSize);
    const NavStatus status = mesh.AddTile(copy, int(entry.dataSize), NavTileFlagFreeData, lastRef, nullptr);
    if (NavStatusFailed(status))
        NavFree(copy);
    return status;
}
} // namespace

NavStatus dtNavMesh::LoadTileSet(dtNavMesh& mesh, const void* set, size_t size)
{
    NavTileSetHeader header;
    const NavStatus status = ReadSetHeader(set, size, header);
    if (NavStatusFailed(status))
        return status;
    // A set goes into a fresh mesh only; one that holds tiles keeps them and its count.
    if (mesh.m_Tiles != nullptr)
        return kBadSet;
    if (header.tileCount == 0)
    {
        mesh.m_LoadedTileCount = 0;
        return NavSuccess;
    }
    const NavStatus init = mesh.Init(header.params, header.tileCount);
    if (NavStatusFailed(init))
        return init;
    const unsigned char* bytes = static_cast<const unsigned char*>(set);
    uint64_t offset = sizeof(NavTileSetHeader);
    for (int i = 0; i < header.tileCount; ++i)
    {
        Entry entry;
        if (!ReadEntry(bytes, size, offset, entry))
            return kBadSet;
        if (entry.ref == 0 || entry.dataSize == 0)
            continue;
        const NavStatus added = AddCopy(mesh, entry, entry.ref);
        if (NavStatusFailed(added))
            return added;
    }
    return NavSuccess;
}

NavStatus dtNavMesh::ReloadTileFromSet(dtNavMesh& mesh, const void* set, size_t size, int n)
{
    NavTileSetHeader header;
    const NavStatus status = ReadSetHeader(set, size, header);
    if (NavStatusFailed(status))
        return status;
    if (n < 0 || n >= header.tileCount || n >= mesh.m_MaxTiles)
        return NavFailure;
    // The entry and its tile are checked before the tile in the slot goes, so a damaged set
    // leaves the mesh as it was.
    const unsigned char* bytes = static_cast<const unsigned char*>(set);
    uint64_t offset = sizeof(NavTileSetHeader);
    Entry entry;
    for (int i = 0; i <= n; ++i)
        if (!ReadEntry(bytes, size, offset, entry))
            return kBadSet;
    if (entry.ref == 0 || entry.dataSize == 0)
    {
        mesh.RemoveTile(mesh.EncodePolyId(mesh.m_Tiles[n].salt, uint32_t(n), 0), nullptr, nullptr);
        return NavFailure;
    }
    unsigned char* copy = static_cast<unsigned char*>(NavAllocMayFail(entry.dataSize));
    if (!copy)
        return NavFailure | NavOutOfMemory;
    std::memcpy(copy, entry.data, entry.dataSize);
    const NavStatus valid = NavValidateTileData(copy, int(entry.dataSize), int(1u << mesh.m_PolyBits));
    if (NavStatusFailed(valid))
    {
        NavFree(copy);
        return valid;
    }
    mesh.RemoveTile(mesh.EncodePolyId(mesh.m_Tiles[n].salt, uint32_t(n), 0), nullptr, nullptr);
    const NavStatus added = mesh.AddTile(copy, int(entry.dataSize), NavTileFlagFreeData, 0, nullptr);
    if (NavStatusFailed(added))
        NavFree(copy);
    return added;
}
