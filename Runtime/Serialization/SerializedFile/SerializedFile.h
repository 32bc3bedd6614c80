#pragma once
#include "ObjectModel/Object.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CacheReaderBase;
class ResourceImage;

// Names another serialized file from inside a file.
struct FileIdentifier
{
    std::string pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

struct SerializedObjectEntry
{
    int32_t localID;
    int32_t byteStart; // absolute within the file
    int32_t byteSize;
    uint32_t typeID;
    int16_t classID;
    uint16_t destroyed;
};

enum
{
    kSerializedHeaderSize = 20,
    kSerializedFileVersion = 9,
    kSerializedBuildTarget = 9,
    kFileCacheBlockSize = 7168,
    kMemoryBlockSize = 102400,
};
extern const char* const kSerializedEngineVersion; // "4.5.3p2"

// One stored file of objects: header and metadata are read when it is opened, each
// object's data later, on demand.
class SerializedDataFile
{
public:
    SerializedDataFile() = default;
    ~SerializedDataFile();
    SerializedDataFile(const SerializedDataFile&) = delete;
    SerializedDataFile& operator=(const SerializedDataFile&) = delete;

    // Takes ownership of the images (any may be null).
    bool InitializeRead(const std::string& path, ResourceImage* const images[3], size_t blockSize, size_t blockCount,
                        uint32_t options, uint32_t readOffset = 0);
    bool InitializeMemoryBlocks(uint8_t** blocks, size_t dataLength, uint32_t readOffset, uint32_t options);
    bool ReadHeader();

    // Creates the object when none is passed in, marks it persistent and reads its data.
    void ReadObject(int32_t localID, int instanceID, ObjectCreationMode mode, bool persistent, bool* layoutChanged, Object*& object);
    bool IsAvailable(int32_t localID) const;
    int ClassIDOfLocalID(int32_t localID) const;
    void CollectLocalIDs(std::vector<int32_t>& out) const;
    int32_t HighestLocalID() const { return m_Objects.empty() ? 0 : m_Objects.back().localID; }
    void MarkDestroyed(int32_t localID);
    int AddExternalRef(const FileIdentifier& identifier);

    const std::deque<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
    const std::vector<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    bool IsOtherByteOrder() const { return m_OtherByteOrder != 0; }
    bool IsMemoryBacked() const { return m_MemoryBacked; }
    bool IsModified() const { return m_Modified; }
    uint32_t GetReadingOptions() const { return m_ReadingOptions; }
    CacheReaderBase* GetCache() const { return m_Cache; }
    ResourceImage* GetResourceImage(int i) const { return m_ResourceImages[i]; }
    bool m_External = false;

private:
    const SerializedObjectEntry* FindEntry(int32_t localID) const;
    template<bool kSwap> bool ParseMetadata(const uint8_t* data, size_t length, uint32_t version, uint64_t dataOffset, uint64_t objectLimit);

    uint32_t m_ReadOffset = 0;
    std::vector<SerializedObjectEntry> m_Objects;
    uint8_t m_OtherByteOrder = 0;
    bool m_Modified = false;
    bool m_MemoryBacked = false;
    uint32_t m_ReadingOptions = 0;
    int32_t m_BuildTarget = -2;
    std::deque<FileIdentifier> m_Externals; // entries never move when it grows
    CacheReaderBase* m_Cache = nullptr;
    ResourceImage* m_ResourceImages[3] = {nullptr, nullptr, nullptr};
};

// Name conversions for data stored under older type and field names.
void RegisterBuiltinTypeNameConversions();
void RegisterTypeNameConversion(const char* oldTypeName, const char* newTypeName);
void RegisterFieldNameConversion(const char* className, const char* oldFieldName, const char* newFieldName);
void ClearNameConversions();
// Every type name that may replace oldTypeName, in registration order.
std::vector<std::string> GetTypeNameConversions(const std::string& oldTypeName);
// The old names the field had; null when none are registered.
const std::vector<std::string>* GetFieldNameConversions(const std::string& className, const std::string& newFieldName);
