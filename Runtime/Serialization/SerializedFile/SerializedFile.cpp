/*
 * Opens a stored file of objects from disk or memory blocks, checks its header, parses its
 * metadata into an object table and a list of external files, and later fills single objects from
 * their byte ranges. Either initializer sets up the cache and options and then runs ReadHeader,
 * which hands the metadata to ParseMetadata. The lookups, MarkDestroyed and ReadObject all work on
 * the table this leaves behind, which stays sorted by local ID. ReadObject needs the cache, so it
 * can only follow an initializer that returned true.
 */
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/Cache/FileCacherRead.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/ResourceImage.h"

#include <algorithm>
#include <cstring>

const char* const kSerializedEngineVersion = "4.5.3p2";

SerializedDataFile::~SerializedDataFile()
{
    ORBEL_DELETE(m_Cache, kMemFile);
    for (ResourceImage*& image : m_ResourceImages)
    {
        ORBEL_DELETE(image, kMemResource);
        image = nullptr;
    }
}

// The images are taken over before the header is checked, so they belong to this object even when
// the result is false.
bool SerializedDataFile::InitializeRead(const std::string& path, ResourceImage* const images[3], size_t blockSize,
                                        size_t blockCount, uint32_t options, uint32_t readOffset)
{
    for (int i = 0; i < 3; ++i)
        m_ResourceImages[i] = images ? images[i] : nullptr;
    m_ReadOffset = readOffset;
    m_Cache = ORBEL_NEW(FileCacherRead, kMemFile)(path, blockSize, blockCount);
    m_ReadingOptions = options | kTransferReadFromFile;
    return ReadHeader();
}

bool SerializedDataFile::InitializeMemoryBlocks(uint8_t** blocks, size_t dataLength, uint32_t readOffset, uint32_t options)
{
    m_MemoryBacked = true;
    m_ReadOffset = readOffset;
    m_Cache = ORBEL_NEW(MemoryCacherReadBlocks, kMemFile)(blocks, dataLength, kMemoryBlockSize);
    m_ReadingOptions = options | kTransferReadFromFile;
    return ReadHeader();
}

// Header numbers are big-endian whatever the metadata uses; shifting bytes gives the same result
// on any machine: 00 00 00 09 reads as 9.
static uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool SerializedDataFile::ReadHeader()
{
    const uint64_t dataLength = m_Cache->GetDataLength();
    if (dataLength < kSerializedHeaderSize || uint64_t(m_ReadOffset) + kSerializedHeaderSize > dataLength)
        return false;
    uint8_t header[kSerializedHeaderSize];
    m_Cache->ReadDirect(header, m_ReadOffset, kSerializedHeaderSize);
    const uint32_t metadataSize = BigEndian32(header);
    const uint64_t fileSize = BigEndian32(header + 4);
    const uint32_t version = BigEndian32(header + 8);
    const uint64_t storedDataOffset = BigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > kSerializedFileVersion)
        return false;
    if (m_ReadOffset + fileSize > dataLength)
        return false;

    // Version 9 puts the metadata right after the header and counts object positions from the
    // stored data offset. Older files keep it at the end and count from the file's start: with a
    // file size of 1000 and a metadata size of 200, the byte order flag is at 800, the metadata
    // runs for 199 bytes from 801, and object data must end by 800.
    uint64_t metadataPosition, metadataLength, dataOffset, objectLimit;
    if (version == kSerializedFileVersion)
    {
        // The metadata must lie inside the file, so nothing is allocated for a size the
        // file merely claims.
        if (storedDataOffset > fileSize || kSerializedHeaderSize + uint64_t(metadataSize) > fileSize)
            return false;
        m_OtherByteOrder = header[16];
        metadataPosition = kSerializedHeaderSize;
        metadataLength = metadataSize;
        dataOffset = storedDataOffset;
        objectLimit = fileSize;
    }
    else
    {
        // The flag byte is part of the size, so a size of zero would make the length below wrap.
        if (metadataSize == 0 || metadataSize > fileSize)
            return false;
        const uint64_t p = fileSize - metadataSize;
        m_Cache->ReadDirect(&m_OtherByteOrder, m_ReadOffset + p, 1);
        metadataPosition = p + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        objectLimit = p;
    }
    if (m_OtherByteOrder > 1)
        return false;

    // At least one byte is requested, so that a null result can only mean failure.
    uint8_t* metadata = static_cast<uint8_t*>(ORBEL_MALLOC(kMemSerialization, metadataLength ? metadataLength : 1));
    if (!metadata)
        return false;
    m_Cache->ReadDirect(metadata, m_ReadOffset + metadataPosition, metadataLength);
    const bool parsed = m_OtherByteOrder ? ParseMetadata<true>(metadata, metadataLength, version, dataOffset, objectLimit)
                                         : ParseMetadata<false>(metadata, metadataLength, version, dataOffset, objectLimit);
    ORBEL_FREE(kMemSerialization, metadata);
    if (!parsed)
    {
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", m_Cache->GetSourceName()).c_str());
        return false;
    }
    return true;
}

namespace
{
// Bounds-checked cursor over the metadata buffer; every field read fails once past the end.
template<bool kSwap>
struct MetadataCursor
{
    const uint8_t* data;
    size_t length;
    // Stays at or below length, which keeps Remaining() from wrapping.
    size_t position = 0;

    size_t Remaining() const { return length - position; }
    template<class T> bool Read(T& value)
    {
        if (Remaining() < sizeof(T))
            return false;
        // Copied rather than cast, because strings of any length leave later fields unaligned.
        std::memcpy(&value, data + position, sizeof(T));
        position += sizeof(T);
        // Values of 2 and 4 bytes are swapped; an 8-byte one would pass unswapped, so callers read
        // it as two words.
        if constexpr (kSwap)
        {
            if constexpr (sizeof(T) == 2)
                value = T(__builtin_bswap16(uint16_t(value)));
            else if constexpr (sizeof(T) == 4)
                value = T(__builtin_bswap32(uint32_t(value)));
        }
        return true;
    }
    bool ReadString(std::string* out)
    {
        const void* nul = std::memchr(data + position, 0, Remaining());
        if (!nul)
            return false;
        const size_t n = size_t(static_cast<const uint8_t*>(nul) - (data + position));
        if (out)
            out->assign(reinterpret_cast<const char*>(data + position), n);
        position += n + 1;
        return true;
    }
};

// A version containing a line feed is judged only by what follows the first one, which must be
// exactly 1; without a line feed the whole text must equal the engine version.
bool EngineVersionMatches(const std::string& version)
{
    const size_t lineFeed = version.find('\n');
    if (lineFeed != std::string::npos)
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return version == kSerializedEngineVersion;
}
} // namespace

// Fields have no markers, so they must be read in stored order, and even unused ones have to be
// consumed for the next to line up. Returning false can leave the tables partly filled.
template<bool kSwap>
bool SerializedDataFile::ParseMetadata(const uint8_t* data, size_t length, uint32_t version, uint64_t dataOffset, uint64_t objectLimit)
{
    MetadataCursor<kSwap> in{data, length};
    std::string engineVersion;
    if (version >= 7 && !in.ReadString(&engineVersion))
        return false;
    if (version >= 8)
    {
        if (!in.Read(m_BuildTarget))
            return false;
        if (m_BuildTarget != kSerializedBuildTarget)
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target that is not "
                                     "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                                     "target platform that it is used by.\nFile's Build target is: %d\n",
                                     m_BuildTarget)
                            .c_str());
            return false;
        }
    }
    int32_t typeTrees = 0;
    if (!in.Read(typeTrees))
        return false;
    if (typeTrees != 0)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
    int32_t longIDs = 0;
    if (version >= 7 && !in.Read(longIDs))
        return false;

    int32_t objectCount = 0;
    if (!in.Read(objectCount))
        return false;
    // An entry takes 20 bytes, or 24 with long IDs. Checking the count against the bytes left
    // stops a false count from reserving huge amounts of memory.
    const size_t entrySize = (longIDs ? 8 : 4) + 4 + 4 + 4 + 2 + 2;
    if (objectCount < 0 || uint64_t(objectCount) * entrySize > in.Remaining())
        return false;
    m_Objects.clear();
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectEntry entry;
        if (longIDs)
        {
            uint32_t words[2];
            if (!in.Read(words[0]) || !in.Read(words[1]))
                return false;
            // Only the low half is kept; it is the first word in this machine's order and the
            // second in the swapped order.
            entry.localID = int32_t(kSwap ? words[1] : words[0]);
        }
        else if (!in.Read(entry.localID))
            return false;
        // Lookups bisect the table, and one local ID must name one object.
        if (!m_Objects.empty() && entry.localID <= m_Objects.back().localID)
            return false;
        if (!in.Read(entry.byteStart) || !in.Read(entry.byteSize) || !in.Read(entry.typeID) || !in.Read(entry.classID) ||
            !in.Read(entry.destroyed))
            return false;
        // Worked out in 64 bits and checked before it is narrowed: a data offset of 4096 and a
        // stored start of 100 give 4196, and from here on the entry holds that position within the
        // file.
        const int64_t start = int64_t(entry.byteStart) + int64_t(dataOffset);
        if (entry.byteStart < 0 || entry.byteSize < 0 || uint64_t(start) + uint64_t(entry.byteSize) > objectLimit || start > INT32_MAX)
            return false;
        entry.byteStart = int32_t(start);
        if (entry.classID == 1012)
            entry.classID = 1011;
        if (entry.typeID == 1012)
            entry.typeID = 1011;
        m_Objects.push_back(entry);
    }

    if (!m_Objects.empty() && typeTrees == 0 && !(m_ReadingOptions & kTransferBuiltinResources) && !EngineVersionMatches(engineVersion))
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                                 m_Cache->GetSourceName(), kSerializedEngineVersion, engineVersion.c_str())
                        .c_str());
        return false;
    }

    int32_t externalCount = 0;
    if (!in.Read(externalCount))
        return false;
    // The smallest possible entry: from version 6 an empty string (1), the GUID (16), the type (4)
    // and an empty path (1) make 22; version 5 lacks the first string, and older files store just
    // the path.
    const size_t minimumExternal = version < 5 ? 1 : (version >= 6 ? 22 : 21);
    if (externalCount < 0 || uint64_t(externalCount) * minimumExternal > in.Remaining())
        return false;
    m_Externals.clear();
    m_Externals.resize(size_t(externalCount));
    for (FileIdentifier& external : m_Externals)
    {
        if (version >= 5)
        {
            if (version >= 6 && !in.ReadString(nullptr))
                return false;
            for (uint32_t& word : external.guid)
                if (!in.Read(word))
                    return false;
            if (!in.Read(external.type))
                return false;
        }
        if (!in.ReadString(&external.pathName))
            return false;
    }
    if (version >= 5 && !in.ReadString(nullptr))
        return false;
    return true;
}

const SerializedObjectEntry* SerializedDataFile::FindEntry(int32_t localID) const
{
    // The table is sorted by local ID; files numbered 1 to n find each entry at its own place.
    if (localID >= 1 && size_t(localID) <= m_Objects.size() && m_Objects[size_t(localID) - 1].localID == localID)
        return &m_Objects[size_t(localID) - 1];
    // With IDs 1, 2 and 5, ID 2 is found at index 1 directly, while 5 exceeds the count and gets
    // here. ID 3 also does: the search stops at 5, which differs, so the result is null.
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                                  [](const SerializedObjectEntry& e, int32_t id) { return e.localID < id; });
    if (found == m_Objects.end() || found->localID != localID)
        return nullptr;
    return &*found;
}

bool SerializedDataFile::IsAvailable(int32_t localID) const
{
    const SerializedObjectEntry* entry = FindEntry(localID);
    return entry && !entry->destroyed;
}

// Unlike IsAvailable, this still reports the class of an entry marked destroyed; -1 means the ID
// is not in the table.
int SerializedDataFile::ClassIDOfLocalID(int32_t localID) const
{
    const SerializedObjectEntry* entry = FindEntry(localID);
    return entry ? entry->classID : -1;
}

void SerializedDataFile::CollectLocalIDs(std::vector<int32_t>& out) const
{
    out.reserve(out.size() + m_Objects.size());
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        // Classes that are unregistered or have no factory are left out, since their objects could
        // not be created.
        const ClassRecord* record = entry.destroyed ? nullptr : Object::FindClassRecord(entry.classID);
        if (record && record->factory)
            out.push_back(entry.localID);
    }
}

// An unknown ID gets an empty entry that is already destroyed, inserted where the search stopped
// so the order holds; it then counts towards HighestLocalID. Inserting may move the entries, so
// pointers to them do not survive it.
void SerializedDataFile::MarkDestroyed(int32_t localID)
{
    m_Modified = true;
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                                  [](const SerializedObjectEntry& e, int32_t id) { return e.localID < id; });
    if (found != m_Objects.end() && found->localID == localID)
    {
        found->destroyed = 1;
        return;
    }
    m_Objects.insert(found, SerializedObjectEntry{localID, 0, 0, 0, 0, 1});
}

int SerializedDataFile::AddExternalRef(const FileIdentifier& identifier)
{
    m_Externals.push_back(identifier);
    // The result is one-based: the first reference gets 1 and is found at index 0.
    return int(m_Externals.size());
}

// A missing or destroyed entry leaves the passed pointer as it was, so a caller that gave null
// gets null back.
void SerializedDataFile::ReadObject(int32_t localID, int instanceID, ObjectCreationMode mode, bool persistent, bool* layoutChanged,
                                    Object*& object)
{
    const SerializedObjectEntry* entry = FindEntry(localID);
    if (!entry || entry->destroyed)
        return;
    if (!object)
    {
        object = Object::CreateObjectOfClass(entry->classID, instanceID, kMemBaseObject, mode);
        if (!object)
        {
            ErrorString(FormatString("Could not produce class with ID %d", int(entry->classID)).c_str());
            return;
        }
    }
    object->SetPersistent(persistent);
    if (!m_OtherByteOrder)
    {
        uint32_t options = m_ReadingOptions | kTransferFileReferences;
        if (mode == kCreateObjectFromLoadingThread)
            options |= kTransferLoadingThread;
        BinaryReadTransfer transfer(options);
        // byteStart counts from the start of this file, which itself begins at the read offset
        // within the cache: 1000 + 4196 = 5196.
        const size_t start = size_t(m_ReadOffset) + size_t(entry->byteStart);
        transfer.GetReader().InitRead(*m_Cache, start, size_t(entry->byteSize));
        transfer.GetReader().SetResourceImages(m_ResourceImages);
        object->TransferRead(transfer);
        const size_t bytesRead = transfer.GetReader().End() - start;
        // A mismatch is reported but not undone: the object keeps whatever was read.
        if (bytesRead != size_t(entry->byteSize))
        {
            if (entry->classID == 114)
                ErrorString(FormatString("A script behaviour has a different serialization layout when loading. (Read %d bytes but "
                                         "expected %d bytes)\nDid you #ifdef ORBEL_EDITOR a section of your serialized properties "
                                         "in any of your scripts?",
                                         int(bytesRead), int(entry->byteSize))
                                .c_str());
            else
                ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                                         Object::ClassNameOfID(entry->classID) ? Object::ClassNameOfID(entry->classID) : "", int(bytesRead), int(entry->byteSize))
                                .c_str());
        }
        if (layoutChanged)
            *layoutChanged = false;
    }
    // Set after the read, so these flags stand whatever the data held.
    if (m_ReadingOptions & kTransferBuiltinResources)
        object->SetHideFlags(0xF);
}
