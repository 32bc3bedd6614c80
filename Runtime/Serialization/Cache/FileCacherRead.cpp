/*
 * Reads a file through a cache of fixed-size blocks. AcquireBlock loads a block on first use and
 * locks it, and each call needs a matching ReleaseBlock; a block without locks may be evicted, the
 * least recently used first. ReadDirect bypasses the cache and copies straight from the file.
 */
#include "Serialization/Cache/FileCacherRead.h"
#include "Serialization/SerializationLog.h"
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string MakeAbsolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof(buffer)))
        return path;
    return std::string(buffer) + "/" + path;
}

FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maxBlockCount)
    : m_BlockSize(blockSize ? blockSize : 1), m_MaxBlockCount(maxBlockCount), m_Path(MakeAbsolute(path))
{
    m_FD = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // After a failure m_FD is -1, which makes every ReadFile return false.
    if (m_FD < 0 || ::fstat(m_FD, &st) != 0 || !S_ISREG(st.st_mode))
    {
        SerializationLog(SerializationFormat("Could not open file %s for read", m_Path.c_str()), __LINE__);
        if (m_FD >= 0)
            ::close(m_FD);
        m_FD = -1;
        return;
    }
    m_FileSize = size_t(st.st_size);
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        std::free(entry.second.data);
    if (m_FD >= 0)
        ::close(m_FD);
}

size_t FileCacherRead::ValidBytesOfBlock(size_t block) const
{
    // With a file of 100 bytes and blocks of 40, block 2 starts at 80 and holds 20 valid bytes,
    // while block 3 holds none.
    const uint64_t start = uint64_t(block) * m_BlockSize;
    if (start >= m_FileSize)
        return 0;
    const uint64_t left = m_FileSize - start;
    return size_t(left < m_BlockSize ? left : m_BlockSize);
}

bool FileCacherRead::ReadFile(void* destination, size_t position, size_t size)
{
    if (m_FD < 0)
        return false;
    uint8_t* out = static_cast<uint8_t*>(destination);
    // pread may deliver less than asked, so the loop goes on from where it stopped. Getting 0
    // means the file ended early and counts as failure.
    while (size > 0)
    {
        ssize_t got = ::pread(m_FD, out, size, off_t(position));
        if (got <= 0)
            return false;
        out += got;
        position += size_t(got);
        size -= size_t(got);
    }
    return true;
}

void FileCacherRead::ReadDirect(void* destination, size_t position, size_t size)
{
    // Position is tested first, because the unsigned subtraction would wrap if it lay past the
    // end.
    if (position > m_FileSize || m_FileSize - position < size)
    {
        SerializationLog("m_FileSize - position < size", __LINE__);
        // Read only what the file holds; the rest of the destination is left as it was.
        size = position > m_FileSize ? 0 : m_FileSize - position;
    }
    ReadFile(destination, position, size);
}

void FileCacherRead::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        // When every block is locked nothing is evicted and the cache grows past its limit;
        // ReleaseBlock shrinks it again.
        if (m_Blocks.size() >= m_MaxBlockCount)
            EvictOne();
        CacheBlock fresh;
        // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20
        // becomes 32.
        fresh.data = static_cast<uint8_t*>(std::aligned_alloc(16, (m_BlockSize + 15) & ~size_t(15)));
        fresh.lockCount = 0;
        fresh.lastUse = 0;
        const size_t valid = ValidBytesOfBlock(block);
        // A failed read yields zeros instead of an error, so the caller cannot tell it from a
        // block of zeros.
        if (valid > 0 && !ReadFile(fresh.data, block * m_BlockSize, valid))
            std::memset(fresh.data, 0, valid);
        found = m_Blocks.emplace(block, fresh).first;
    }
    found->second.lastUse = ++m_UseCounter;
    found->second.lockCount++;
    *begin = found->second.data;
    *end = found->second.data + ValidBytesOfBlock(block);
}

void FileCacherRead::ReleaseBlock(size_t block)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return;
    if (--found->second.lockCount == 0 && m_Blocks.size() > m_MaxBlockCount)
        EvictOne();
}

void FileCacherRead::EvictOne()
{
    auto victim = m_Blocks.end();
    // Locked blocks are passed over, since callers still hold pointers into their data.
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
        if (it->second.lockCount == 0 && (victim == m_Blocks.end() || it->second.lastUse < victim->second.lastUse))
            victim = it;
    if (victim == m_Blocks.end())
        return;
    std::free(victim->second.data);
    m_Blocks.erase(victim);
}
