#pragma once
// File streams that store a download in the download cache instead of memory: each member of
// the web file is written into a file of its own in a fresh temporary folder of the current
// cache, whose "__lock" is held under an exclusive advisory lock while the stream lives; when
// the download ends the folder gets its information file and is moved into place as the entry
// of the request's address and version. Nothing is kept in memory beyond the piece being
// written. Runs on the loader's worker thread; the caching manager must exist already.
#include "WebStreams/FileStream.h"

#include "Foundation/Files/File.h"

#include <string>

struct WebFileHeader;

// The member files of one download in its temporary folder, shared by both stream kinds.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& cacheUrl, int cacheVersion);
    ~DiskCacheWriter();

    // Whether a member name can name a file of the entry: one path component without control
    // characters, and not one of the cache's own file names.
    static bool IsAcceptableMemberName(const std::string& name);
    static std::string MemberNameError(const std::string& name);
    // Frees cache space for the expected size when needed; false with the error when it cannot.
    bool ReserveSpace(uint64_t expectedSize, std::string& error);
    // Writes bytes p .. p + n of the unpacked data area into the members they belong to.
    void WritePiece(const std::vector<StreamFileEntry>& files, uint64_t p, const uint8_t* bytes, size_t n, std::string& error);
    // Moves the finished entry into place; false with the error when a step fails.
    bool Finish(const std::vector<StreamFileEntry>& files, std::string& error);
    const std::string& GetTempFolder() const { return m_TempFolder; }

private:
    void CloseMember();

    File m_MemberFile;
    int m_LockFile;
    std::string m_CurrentMember;
    std::string m_TempFolder;
    std::string m_CacheUrl;
    int m_CacheVersion;
    uint64_t m_BytesWritten;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& cacheUrl, int cacheVersion) : m_Writer(cacheUrl, cacheVersion) {}
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    Kind GetKind() const override { return kCompressedDiskCache; }
    const std::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

protected:
    bool WriteDecompressed(const uint8_t* bytes, uint32_t length) override;

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public FileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& cacheUrl, int cacheVersion, uint32_t expectedSize)
        : m_Writer(cacheUrl, cacheVersion), m_ExpectedSize(expectedSize)
    {
    }
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Write(const uint8_t* data, size_t length) override;
    void Finish() override;
    Kind GetKind() const override { return kUncompressedDiskCache; }
    uint32_t GetExpectedSize() const override { return m_ExpectedSize; }
    uint32_t GetProcessedSize() const override { return m_ReceivedSize; }
    const std::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

    enum { kPieceSize = 262144 };

private:
    DiskCacheWriter m_Writer;
    uint32_t m_ExpectedSize;
    std::atomic<uint32_t> m_ReceivedSize{0};
    bool m_SpaceReserved = false;
};

// The loader's disk-cached stream of a cached download; null (the download stays in memory)
// while there is no enabled caching manager.
FileStream* CreateDiskCachedFileStream(bool compressed, const std::string& cacheUrl, int cacheVersion, const WebFileHeader& header);
