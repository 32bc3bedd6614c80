/*
 * Streams a download into the download cache on disk. Both stream classes pass unpacked bytes, in
 * order from offset 0, to a DiskCacheWriter, which cuts each piece along the member ranges and
 * writes the parts into a temporary folder. The first piece must hold the whole directory, because
 * it is parsed once and gives WritePiece its ranges. Finish then adds the information file and
 * moves the folder to its entry path; a stream destroyed without that removes the folder instead.
 * CreateDiskCachedFileStream picks the stream class, or returns null when the cache can't be used.
 */
#include "WebStreams/Caching/DiskCachedFileStream.h"

#include "WebStreams/Caching/Cache.h"
#include "WebStreams/WebFileHeader.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
const char* const kDiskLockFile = "__lock";

// The address as the console shows it: without its user and password, and without its query,
// which may carry credentials too.
std::string AddressWithoutQuery(const std::string& url)
{
    const std::string shown = UrlWithoutCredentials(url);
    const size_t query = shown.find('?');
    return query == std::string::npos ? shown : shown.substr(0, query);
}
} // namespace

DiskCacheWriter::DiskCacheWriter(const std::string& cacheUrl, int cacheVersion)
    : m_LockFile(-1), m_CacheUrl(cacheUrl), m_CacheVersion(cacheVersion), m_BytesWritten(0)
{
    // An empty folder path marks a writer that can't store anything: WritePiece reports an error,
    // Finish returns false, and the factory below discards the stream.
    m_TempFolder = MakeTempCacheFolderPath();
    if (m_TempFolder.empty())
        return;
    // Held while the stream lives: the cache's clean-ups see the folder as in use.
    m_LockFile = open(JoinPath(m_TempFolder, kDiskLockFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The lock belongs to the open descriptor, so closing it is what releases the lock. If the
    // open failed, the writer goes on without one.
    if (m_LockFile >= 0)
        flock(m_LockFile, LOCK_EX);
}

// Cleans up a download that did not reach its place. After a successful Finish the folder path is
// empty and the lock descriptor is -1, so the moved entry is left alone.
DiskCacheWriter::~DiskCacheWriter()
{
    CloseMember();
    if (m_LockFile >= 0)
        close(m_LockFile);
    if (!m_TempFolder.empty() && DirectoryExistsAtPath(m_TempFolder))
        RemovePathRecursively(m_TempFolder);
}

bool DiskCacheWriter::IsAcceptableMemberName(const std::string& name)
{
    if (!IsSingleCacheName(name) || name == "__info" || name == kDiskLockFile)
        return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, compare
    // below 0x20 and get the name refused.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string DiskCacheWriter::MemberNameError(const std::string& name)
{
    return FormatString("Invalid file name in the downloaded data: \"%s\".", name.c_str());
}

bool DiskCacheWriter::ReserveSpace(uint64_t expectedSize, std::string& error)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    const int64_t free = cache.GetSpaceFree();
    // The sign is tested before the cast, since -1 as an unsigned number would look like endless
    // room. A negative answer therefore goes to FreeSpace, just like too little space.
    if ((free >= 0 && uint64_t(free) >= expectedSize) || cache.FreeSpace(expectedSize))
        return true;
    error = "Not enough space in cache to write file.";
    return false;
}

void DiskCacheWriter::CloseMember()
{
    if (m_MemberFile.IsOpen())
        m_MemberFile.Close();
    // WritePiece takes a matching name to mean that the file is open, so the name has to be
    // cleared along with the handle.
    m_CurrentMember.clear();
}

// Intersects the piece with each member's range. With p = 100, n = 50 and a member at 120 to 200,
// from is 120 and to is 150: 30 bytes, starting at bytes + 20, go to offset 0 of the member's
// file. A piece may end one member and begin the next. Failures are reported through the error
// text alone.
void DiskCacheWriter::WritePiece(const std::vector<StreamFileEntry>& files, uint64_t p, const uint8_t* bytes, size_t n, std::string& error)
{
    if (m_TempFolder.empty())
    {
        error = "Couldn't write to cache file!";
        return;
    }
    for (const StreamFileEntry& file : files)
    {
        const uint64_t from = std::max<uint64_t>(p, file.start);
        const uint64_t to = std::min<uint64_t>(p + n, file.end);
        // Bytes outside every member, such as the directory itself, are dropped here. Empty
        // members are skipped too; Finish creates their files.
        if (from >= to)
            continue;
        if (file.name != m_CurrentMember)
        {
            // Members lie in directory order, so the open one is finished; one met again later
            // is reopened without losing what it holds.
            CloseMember();
            const std::string path = JoinPath(m_TempFolder, file.name);
            const int mode = FileExistsAtPath(path) ? kReadWritePermission : kWritePermission;
            if (!m_MemberFile.Open(path, mode, kFileOpenQuiet))
            {
                // Members further along in this piece are still tried; the caller sees the error
                // once the loop is done.
                error = "Couldn't write to cache file!";
                continue;
            }
            m_CurrentMember = file.name;
        }
        if (!m_MemberFile.WriteAt(size_t(from - file.start), bytes + (from - p), size_t(to - from)))
            error = "Couldn't write to cache file!";
        m_BytesWritten += to - from;
        if (to == file.end)
            CloseMember();
    }
}

// The order of steps matters: members are closed and the information file is written while the
// folder is still temporary, the old entry goes next, then the lock, and the move comes last. A
// failed step leaves m_TempFolder set, so the destructor removes what is left.
bool DiskCacheWriter::Finish(const std::vector<StreamFileEntry>& files, std::string& error)
{
    CloseMember();
    if (m_TempFolder.empty())
        return false;
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.GetEntryFolder(std::string(), true);
    std::vector<std::string> names;
    for (const StreamFileEntry& file : files)
    {
        names.push_back(file.name);
        // An empty member still gets its file.
        const std::string path = JoinPath(m_TempFolder, file.name);
        if (file.start >= file.end && !FileExistsAtPath(path))
        {
            File empty;
            if (empty.Open(path, kWritePermission, kFileOpenQuiet))
                empty.Close();
        }
    }
    // The size of the information file, where 0 means failure. It is added to the byte count
    // because the cache is told the size of the whole entry.
    const size_t infoSize = cache.MarkEntryUsedNow(m_TempFolder, names);
    if (infoSize == 0)
    {
        error = "Couldn't write cache header file.";
        return false;
    }
    m_BytesWritten += infoSize;
    const std::string entry = cache.GetEntryFolder(MakeCacheEntryName(cache, m_CacheUrl, m_CacheVersion), false);
    if (entry.empty())
    {
        error = "Couldn't move cache data into place.";
        return false;
    }
    // An earlier entry for the same address and version is removed first, so that the move has a
    // free target.
    if (DirectoryExistsAtPath(entry) && !RemovePathRecursively(entry))
    {
        error = "Couldn't remove existing cached file.";
        return false;
    }
    // The lock file must not become part of the entry, so it is released and deleted before the
    // move. Setting -1 keeps the destructor from closing the same descriptor number twice.
    if (m_LockFile >= 0)
        close(m_LockFile);
    m_LockFile = -1;
    RemovePathRecursively(JoinPath(m_TempFolder, kDiskLockFile));
    if (!MovePath(m_TempFolder, entry))
    {
        error = "Couldn't move cache data into place.";
        return false;
    }
    // From here on the writer owns no folder, and a late WritePiece would report an error instead
    // of touching the entry.
    m_TempFolder.clear();
    for (const std::string& name : names)
        SetNoBackupAttribute(JoinPath(entry, name));
    ConsolePrintf("%s cached to %s\n", AddressWithoutQuery(m_CacheUrl).c_str(), entry.c_str());
    cache.AddOrExpireEntry(entry, int64_t(m_BytesWritten));
    return true;
}

// ---- compressed

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    // Called for each directory entry while ReadDirectory parses. A refused name sets the error
    // but does not stop the parse, so ReadDirectory can return true with an error set; callers
    // have to check HasError as well.
    if (DiskCacheWriter::IsAcceptableMemberName(name))
        AppendFile(name, start, end);
    else
        SetError(DiskCacheWriter::MemberNameError(name));
}

bool CompressedFileStreamDiskCache::WriteDecompressed(const uint8_t* bytes, uint32_t length)
{
    std::string error;
    const uint32_t position = GetProcessedSize();
    // A processed size of 0 identifies the first piece. Space is reserved before the directory is
    // read, and a failure of either one stops the decoding.
    if (position == 0 && (!m_Writer.ReserveSpace(GetExpectedSize(), error) || !ReadDirectory(bytes, length)))
    {
        // The local text is filled by ReserveSpace alone. ReadDirectory has stored its own message
        // already, which an empty string must not replace.
        if (!error.empty())
            SetError(error);
        return false;
    }
    if (HasError())
        return false;
    // Keeps the write inside the expected size.
    const uint32_t n = std::min<uint32_t>(length, GetExpectedSize() - position);
    m_Writer.WritePiece(GetFiles(), position, bytes, n, error);
    if (!error.empty())
        SetError(error);
    return error.empty();
}

void CompressedFileStreamDiskCache::Finish()
{
    std::string error;
    // After an error the writer is not finished, so nothing reaches the entry path. The base class
    // still runs and releases the decoder.
    if (!HasError() && !m_Writer.Finish(GetFiles(), error))
        SetError(error);
    CompressedFileStream::Finish();
}

// ---- uncompressed

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    if (DiskCacheWriter::IsAcceptableMemberName(name))
        AppendFile(name, start, end);
    else
        SetError(DiskCacheWriter::MemberNameError(name));
}

void UncompressedFileStreamDiskCache::Write(const uint8_t* data, size_t length)
{
    if (m_ReceivedSize > m_ExpectedSize || length == 0 || HasError())
        return;
    while (length > 0)
    {
        // Large input is handled in slices, so the received size advances between them: 600000
        // bytes go through as 262144, 262144 and 75712.
        const size_t slice = std::min<size_t>(length, kPieceSize);
        std::string error;
        if (!m_SpaceReserved)
        {
            if (!ReadDirectory(data, slice))
                return;
            // The error test catches member names refused by AddFile, which ReadDirectory does not
            // report through its result.
            if (HasError() || !m_Writer.ReserveSpace(m_ExpectedSize, error))
            {
                if (!error.empty())
                    SetError(error);
                return;
            }
            // Set once both the directory and the space are in order, so later slices go straight
            // to the writer.
            m_SpaceReserved = true;
        }
        m_Writer.WritePiece(GetFiles(), m_ReceivedSize, data, slice, error);
        if (!error.empty())
            SetError(error);
        // The count sticks at the 32-bit maximum instead of wrapping, which would make an overlong
        // download look short again.
        m_ReceivedSize = uint32_t(std::min<uint64_t>(uint64_t(m_ReceivedSize) + slice, 0xFFFFFFFFu));
        data += slice;
        length -= slice;
    }
}

void UncompressedFileStreamDiskCache::Finish()
{
    std::string error;
    if (!HasError() && !m_Writer.Finish(GetFiles(), error))
        SetError(error);
}

namespace
{
// Without a temporary folder (no root, or one that cannot be written) the download stays in
// memory from the start rather than failing once its first bytes are decoded.
template<class Stream>
FileStream* WithTempFolderOrNone(Stream* stream)
{
    if (!stream->GetTempFolder().empty())
        return stream;
    ORBEL_DELETE(stream, kMemFile);
    return nullptr;
}
} // namespace

FileStream* CreateDiskCachedFileStream(bool compressed, const std::string& cacheUrl, int cacheVersion, const WebFileHeader& header)
{
    // The caching manager is made on the main thread by the download that asks for caching.
    CachingManager* manager = GetExistingCachingManager();
    if (manager == nullptr || !manager->GetEnabled())
        return nullptr;
    if (compressed)
        return WithTempFolderOrNone(ORBEL_NEW(CompressedFileStreamDiskCache, kMemFile)(cacheUrl, cacheVersion));
    // A header size larger than the file gives 0 instead of wrapping around; 1000 bytes with a
    // 60-byte header give 940. The compressed stream needs no size here because it reads its own
    // from the LZMA header.
    const uint32_t expected = header.completeFileSize >= header.headerSize ? header.completeFileSize - header.headerSize : 0;
    return WithTempFolderOrNone(ORBEL_NEW(UncompressedFileStreamDiskCache, kMemFile)(cacheUrl, cacheVersion, expected));
}
