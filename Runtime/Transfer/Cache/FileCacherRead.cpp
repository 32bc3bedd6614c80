/*
 * Serves blocks of a file from a map of heap buffers, loading each one when it is acquired and not
 * yet present. Acquiring raises a block's lock count and releasing lowers it; EvictOne frees the
 * least recently used block without locks. Locked blocks are never evicted, so the map can exceed
 * its limit while many are held. m_Last remembers the entry acquired last and must be reset when
 * that entry is erased. ReadDirect goes to the file without touching the map.
 */
#include "Transfer/Cache/FileCacherRead.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include <cstring>

FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maxBlockCount)
    : m_BlockSize(blockSize ? blockSize : 1), m_MaxBlockCount(maxBlockCount), m_Path(MakeAbsolutePath(path))
{
    m_File = ORBEL_NEW(File, kMemFile)();
    // After a failed open m_FileSize stays 0, so blocks come out empty and direct reads copy
    // nothing.
    if (!m_File->Open(m_Path, kReadPermission, kFileOpenQuiet))
    {
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()).c_str());
        return;
    }
    m_FileSize = FileSizeAtPath(m_Path);
}

FileCacherRead::~FileCacherRead()
{
    // Buffers are freed whatever their lock count, so pointers from AcquireBlock end with this
    // object.
    for (auto& entry : m_Blocks)
        ORBEL_FREE(kMemFile, entry.second.data);
    if (m_File->IsOpen())
        m_File->Close();
    ORBEL_DELETE(m_File, kMemFile);
}

size_t FileCacherRead::ValidBytesOfBlock(size_t block) const
{
    // For a 1000-byte file in 256-byte blocks, block 3 starts at 768 and has 232 valid bytes, and
    // block 4 has none.
    const uint64_t start = uint64_t(block) * m_BlockSize;
    if (start >= m_FileSize)
        return 0;
    const uint64_t left = m_FileSize - start;
    return size_t(left < m_BlockSize ? left : m_BlockSize);
}

bool FileCacherRead::ReadFile(void* destination, size_t position, size_t size)
{
    return m_File->IsOpen() && m_File->ReadAt(position, destination, size) == size;
}

void FileCacherRead::ReadDirect(void* destination, size_t position, size_t size)
{
    // Written as a subtraction because position + size could overflow.
    if (position > m_FileSize || m_FileSize - position < size)
    {
        ErrorString("m_FileSize - position < size");
        // Read only what the file holds; the rest of the destination is left as it was.
        size = position > m_FileSize ? 0 : m_FileSize - position;
    }
    if (size > 0)
        ReadFile(destination, position, size);
}

std::map<size_t, FileCacherRead::CacheBlock>::iterator FileCacherRead::FindBlock(size_t block)
{
    // The end test comes first because the end iterator must not be dereferenced.
    return m_Last != m_Blocks.end() && m_Last->first == block ? m_Last : m_Blocks.find(block);
}

void FileCacherRead::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    auto found = FindBlock(block);
    if (found == m_Blocks.end())
    {
        // Room is made before inserting; the new entry still has no locks and could otherwise be
        // chosen as the victim.
        if (m_Blocks.size() >= m_MaxBlockCount)
            EvictOne();
        CacheBlock fresh;
        fresh.data = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemFile, m_BlockSize, 16));
        fresh.lockCount = 0;
        fresh.lastUse = 0;
        const size_t valid = ValidBytesOfBlock(block);
        // A file that shrank since it was opened reads as zeros rather than stale memory.
        if (valid > 0 && !ReadFile(fresh.data, block * m_BlockSize, valid))
            std::memset(fresh.data, 0, valid);
        found = m_Blocks.emplace(block, fresh).first;
    }
    m_Last = found;
    found->second.lastUse = ++m_UseCounter;
    found->second.lockCount++;
    *begin = found->second.data;
    *end = found->second.data + ValidBytesOfBlock(block);
}

void FileCacherRead::ReleaseBlock(size_t block)
{
    auto found = FindBlock(block);
    if (found == m_Blocks.end())
        return;
    // Unlocked blocks stay cached up to the limit; only an excess built up while others were
    // locked is trimmed here.
    if (--found->second.lockCount == 0 && m_Blocks.size() > m_MaxBlockCount)
        EvictOne();
}

void FileCacherRead::EvictOne()
{
    auto victim = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
        if (it->second.lockCount == 0 && (victim == m_Blocks.end() || it->second.lastUse < victim->second.lastUse))
            victim = it;
    // With every block locked nothing is freed, and AcquireBlock then goes over the limit.
    if (victim == m_Blocks.end())
        return;
    ORBEL_FREE(kMemFile, victim->second.data);
    // Compared before the erase, which invalidates the iterator.
    if (victim == m_Last)
        m_Last = m_Blocks.end();
    m_Blocks.erase(victim);
}
