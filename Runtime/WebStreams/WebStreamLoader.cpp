/*
 * Moves downloaded bytes through a chunk queue to a worker thread that strips the header and
 * writes the rest into a memory or disk-cached stream, while the main thread polls how many levels
 * are usable. FeedData fills chunks and RunWorker drains them in order through ProcessChunk;
 * atomic flags tell each side how far the other has come. Two locks have separate jobs: the queue
 * mutex covers the chunk links, the registry mutex the loader list, reference counts and stream
 * pointer. A worker must not be joined with the registry mutex held, because CreateFileStream
 * takes it.
 */
#include "WebStreams/WebStreamLoader.h"

#include "WebStreams/Caching/DiskCachedFileStream.h"
#include "WebStreams/FileStream.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/RuntimeInitialize.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct WebChunkNode
{
    WebChunkNode* next;
    // Bytes used in data, up to kChunkSize. Only the newest node may be partly filled, since
    // FeedData tops it up before it starts another chunk.
    size_t filled;
    // Deleting the node does not free this buffer; it goes back separately through
    // ReleaseWebChunk, or moves to a new node when FeedData tops it up.
    uint8_t* data;
};

// The loaders that still have levels to make available, and the mutex that guards the links,
// every reference count and the creation and replacement of a loader's stream (recursive: the
// frame step unlinks a loader while it walks the list).
struct WebStreamRegistry
{
    Mutex mutex;
    WebStreamLoader* head = nullptr;
    WebStreamLoader* tail = nullptr;

    void Append(WebStreamLoader& loader)
    {
        Mutex::AutoLock lock(mutex);
        loader.m_Previous = tail;
        loader.m_Next = nullptr;
        (tail ? tail->m_Next : head) = &loader;
        tail = &loader;
        loader.m_Linked = true;
    }
    void Remove(WebStreamLoader& loader)
    {
        Mutex::AutoLock lock(mutex);
        // Makes a second removal harmless: the last level, StopAll and the destructor can each ask
        // for one. Without the test, an unlinked loader, whose links are both null, would set head
        // and tail to null and drop the whole list.
        if (!loader.m_Linked)
            return;
        (loader.m_Previous ? loader.m_Previous->m_Next : head) = loader.m_Next;
        (loader.m_Next ? loader.m_Next->m_Previous : tail) = loader.m_Previous;
        loader.m_Previous = loader.m_Next = nullptr;
        loader.m_Linked = false;
    }
    template<class Step> void ForEach(Step step)
    {
        Mutex::AutoLock lock(mutex);
        for (WebStreamLoader* loader = head; loader;)
        {
            WebStreamLoader* next = loader->m_Next; // the step may unlink the loader
            step(*loader);
            loader = next;
        }
    }
    // Shutdown: every registered loader's worker is told to quit and waited for (outside the
    // mutex, which a worker making its stream takes), and the registry emptied.
    void StopAll()
    {
        std::vector<WebStreamLoader*> loaders;
        // All workers get the flag before the first join, so they wind down side by side and not
        // one after the other.
        ForEach([](WebStreamLoader& loader) { loader.m_Quit = true; });
        {
            Mutex::AutoLock lock(mutex);
            for (WebStreamLoader* loader = head; loader; loader = loader->m_Next)
                loaders.push_back(loader);
        }
        for (WebStreamLoader* loader : loaders)
        {
            // The pointers were copied out first because Remove clears the links that a walk would
            // follow.
            loader->JoinWorker();
            Remove(*loader);
        }
    }
};

namespace
{
WebStreamRegistry gRegistry;

// Up to kMaxSpareChunks chunks kept for all loaders, oldest first.
Mutex gFreeChunksMutex;
std::vector<uint8_t*> gFreeChunks;

void DefaultSleep(double seconds)
{
    ThreadSleep(seconds);
}
std::atomic<WebStreamSleepFunction> gSleep{&DefaultSleep};
std::atomic<DiskCachedStreamFactory> gDiskCachedStreamFactory{&CreateDiskCachedFileStream};

const double kWaitSeconds = 0.05;

void Sleep()
{
    gSleep.load()(kWaitSeconds);
}

// A chunk for a loader, or null when it failed (or its worker ended) while the producer waited.
uint8_t* AcquireWebChunk(std::atomic<int>& chunksInFlight, const std::atomic<bool>& hasError, const std::atomic<bool>& workerEnded)
{
    // The slot is claimed first and given back if that went over the limit. With 8 chunks in
    // flight the add gives 9 and the slot stays taken until ReleaseWebChunk; with 9 it gives 10,
    // which is undone before the wait. The two flags are looked at only when the limit is hit.
    while (chunksInFlight.fetch_add(1) + 1 > WebStreamLoader::kMaxChunksInFlight)
    {
        chunksInFlight.fetch_sub(1);
        if (hasError || workerEnded)
            return nullptr;
        Sleep();
    }
    {
        Mutex::AutoLock lock(gFreeChunksMutex);
        if (!gFreeChunks.empty())
        {
            uint8_t* chunk = gFreeChunks.front();
            gFreeChunks.erase(gFreeChunks.begin());
            return chunk;
        }
    }
    uint8_t* chunk = static_cast<uint8_t*>(ORBEL_MALLOC(kMemFile, WebStreamLoader::kChunkSize));
    // A failed allocation gives its slot back, or the limit would shrink by one for good. FeedData
    // treats this null like an ended worker.
    if (!chunk)
        chunksInFlight.fetch_sub(1);
    return chunk;
}

void ReleaseWebChunk(std::atomic<int>& chunksInFlight, uint8_t* chunk)
{
    chunksInFlight.fetch_sub(1);
    {
        Mutex::AutoLock lock(gFreeChunksMutex);
        if (gFreeChunks.size() < WebStreamLoader::kMaxSpareChunks)
        {
            gFreeChunks.push_back(chunk);
            return;
        }
    }
    ORBEL_FREE(kMemFile, chunk);
}

// Engine shutdown: every registered loader's worker is told to quit and waited for, the registry
// is emptied, the spare chunks freed.
void CleanupWebStreams()
{
    gRegistry.StopAll();
    Mutex::AutoLock lock(gFreeChunksMutex);
    for (uint8_t* chunk : gFreeChunks)
        ORBEL_FREE(kMemFile, chunk);
    // clear keeps the vector's capacity, so shrink_to_fit follows to ask for that memory back too.
    gFreeChunks.clear();
    gFreeChunks.shrink_to_fit();
}
RegisterRuntimeInitializeAndCleanup s_RegisterWebStreams(nullptr, CleanupWebStreams, 0);
} // namespace

void SetWebStreamSleepFunction(WebStreamSleepFunction sleep)
{
    gSleep = sleep ? sleep : &DefaultSleep;
}

void SetDiskCachedStreamFactory(DiskCachedStreamFactory factory)
{
    gDiskCachedStreamFactory = factory != nullptr ? factory : &CreateDiskCachedFileStream;
}

WebStreamLoader::WebStreamLoader(const std::string& cacheUrl, int cacheVersion, uint32_t expectedCrc)
    : m_CacheUrl(cacheUrl), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
    // The thread is started last, as the worker uses the members at once.
    gRegistry.Append(*this);
    m_Thread.SetName("WebStream");
    m_Thread.Start(&DecompressionThreadMain, this);
}

WebStreamLoader::~WebStreamLoader()
{
    m_Quit = true;
    // The join comes before any clean-up: until the worker has ended it may still write to the
    // stream or take nodes from the queue.
    JoinWorker();
    {
        Mutex::AutoLock lock(gRegistry.mutex);
        if (m_Stream)
            ORBEL_DELETE(m_Stream, kMemFile);
        // The loader is still linked here, so a frame step may reach it once the mutex is free; it
        // finds the null stream and returns.
        m_Stream = nullptr;
    }
    // Walked without the queue mutex: the worker has ended, and the producer must have made its
    // last FeedData call before the loader is destroyed.
    while (WebChunkNode* node = m_QueueHead)
    {
        m_QueueHead = node->next;
        ReleaseWebChunk(m_ChunksInFlight, node->data);
        ORBEL_DELETE(node, kMemFile);
    }
    Unregister();
}

void WebStreamLoader::Retain()
{
    Mutex::AutoLock lock(gRegistry.mutex);
    ++m_RefCount;
}

void WebStreamLoader::Release()
{
    bool destroy;
    {
        Mutex::AutoLock lock(gRegistry.mutex);
        destroy = --m_RefCount <= 0;
    }
    // Destroyed only after the mutex is let go. The destructor waits for the worker, which may
    // itself be waiting for that mutex in CreateFileStream, so holding it here would deadlock.
    if (destroy)
        ORBEL_DELETE(this, kMemFile);
}

bool WebStreamLoader::IsRegistered() const
{
    Mutex::AutoLock lock(gRegistry.mutex);
    return m_Linked;
}

void WebStreamLoader::Unregister()
{
    gRegistry.Remove(*this);
}

void WebStreamLoader::JoinWorker()
{
    // Can run more than once for a loader: FinishWebStreamLoading, StopAll and the destructor all
    // come through here.
    Mutex::AutoLock lock(m_JoinMutex);
    m_Thread.Join(0);
}

void WebStreamLoader::FeedData(const uint8_t* bytes, size_t length, int status)
{
    // Splits the bytes over chunks. On an empty queue, 200,000 bytes make one full chunk of
    // 131,072 and one of 68,928; a following call with 100,000 first adds 62,144 to the second,
    // then starts a third with 37,856.
    while (length > 0)
    {
        uint8_t* chunk = nullptr;
        size_t filled = 0;
        m_QueueMutex.Lock();
        WebChunkNode* newest = m_QueueTail;
        if (newest && newest->filled < kChunkSize)
        {
            // Unlink the partly filled newest node and top it up.
            chunk = newest->data;
            filled = newest->filled;
            // Taking the node off the queue keeps the worker from it while the bytes are copied
            // without the lock. The chunk keeps its in-flight slot, so none is claimed for it
            // again.
            WebChunkNode** link = &m_QueueHead;
            while (*link != newest)
                link = &(*link)->next;
            *link = nullptr;
            m_QueueTail = nullptr;
            for (WebChunkNode* n = m_QueueHead; n; n = n->next)
                m_QueueTail = n;
            m_QueueMutex.Unlock();
            ORBEL_DELETE(newest, kMemFile);
        }
        else
        {
            m_QueueMutex.Unlock();
            chunk = AcquireWebChunk(m_ChunksInFlight, m_HasError, m_WorkerEnded);
            if (!chunk)
                return; // the worker failed or ended: the rest is dropped
        }
        const size_t copied = std::min(length, size_t(kChunkSize) - filled);
        std::memcpy(chunk + filled, bytes, copied);
        bytes += copied;
        length -= copied;
        WebChunkNode* node = ORBEL_NEW(WebChunkNode, kMemFile)(WebChunkNode{nullptr, filled + copied, chunk});
        Mutex::AutoLock lock(m_QueueMutex);
        (m_QueueTail ? m_QueueTail->next : m_QueueHead) = node;
        m_QueueTail = node;
    }
    // Set only after the last node is linked, since the worker takes an empty queue as the end of
    // the file once it has seen this flag.
    if (status == 1)
        m_DownloadComplete = true;
}

int WebStreamLoader::DecompressionThreadMain(void* loader)
{
    return static_cast<WebStreamLoader*>(loader)->RunWorker();
}

int WebStreamLoader::RunWorker()
{
    while (!m_Quit)
    {
        // Read before the queue is looked at. If it were read after finding the queue empty, the
        // producer could add the last chunk and set the flag in between, and the worker would end
        // without that chunk.
        const bool complete = m_DownloadComplete;
        for (;;)
        {
            m_QueueMutex.Lock();
            WebChunkNode* node = m_QueueHead;
            if (!node)
            {
                m_QueueMutex.Unlock();
                if (!complete)
                    break;
                if (CheckFileLength())
                    FinishDecompression();
                m_WorkerEnded = true;
                return 0;
            }
            if (!complete && node->filled < kChunkSize)
            {
                // Only full chunks until the download is complete.
                m_QueueMutex.Unlock();
                break;
            }
            m_QueueHead = node->next;
            if (!m_QueueHead)
                m_QueueTail = nullptr;
            m_QueueMutex.Unlock();
            // Runs without the queue mutex, so the producer can go on queueing during a slow
            // write. The chunk still counts as in flight, which leaves room for 8 others.
            const bool processed = ProcessChunk(node->data, node->filled);
            ReleaseWebChunk(m_ChunksInFlight, node->data);
            ORBEL_DELETE(node, kMemFile);
            if (!processed)
            {
                m_WorkerEnded = true;
                return 1;
            }
        }
        Sleep();
    }
    // Reached when m_Quit is seen between two passes over the queue. The stream is closed, but
    // m_Finished stays false because the data was not checked.
    if (m_Stream)
        m_Stream->Finish();
    m_WorkerEnded = true;
    return 0;
}

void WebStreamLoader::Fail(const std::string& error)
{
    m_Error = error;
    m_HasError = true;
}

bool WebStreamLoader::ParseHeaderInChunk(const uint8_t*& data, size_t& length)
{
    // The header has to fit in the first chunk. That chunk is either full or the whole download,
    // so an answer of kWebFileNeedsMoreBytes is a failure here too.
    if (ParseWebFileHeader(m_Header, data, data + length) != kWebFileHeaderComplete)
    {
        Fail("Invalid Orbel Web File (Can't parse header).");
        m_Quit = true;
        return false;
    }
    // Both are references to ProcessChunk's own arguments, so what it writes next starts at the
    // data area.
    data += m_Header.headerSize;
    length -= m_Header.headerSize;
    // Set once m_Header is filled; the progress methods test this flag before they touch the level
    // table.
    m_HeaderParsed = true;
    return true;
}

void WebStreamLoader::CreateFileStream()
{
    Mutex::AutoLock lock(gRegistry.mutex);
    FileStream* stream = nullptr;
    if (!m_CacheUrl.empty())
    {
        DiskCachedStreamFactory factory = gDiskCachedStreamFactory;
        stream = factory ? factory(m_Header.compressed, m_CacheUrl, m_CacheVersion, m_Header) : nullptr;
        // ProcessChunk later reads the empty address as a sign that no disk-cached stream is in
        // use and no second attempt is due.
        if (!stream)
            m_CacheUrl.clear(); // kept in memory
    }
    if (!stream && m_Header.compressed)
        stream = ORBEL_NEW(CompressedFileStreamMemory, kMemFile)();
    else if (!stream)
    {
        UncompressedFileStream* raw = ORBEL_NEW(UncompressedFileStream, kMemFile)();
        // The size of the data area alone: 1,000 bytes in all with a header of 100 gives 900. A
        // completeFileSize of 0, as in old formats, gives 0 where the subtraction would wrap
        // around.
        raw->SetExpectedSize(m_Header.completeFileSize >= m_Header.headerSize ? m_Header.completeFileSize - m_Header.headerSize : 0);
        stream = raw;
    }
    stream->SetExpectedCrc(m_ExpectedCrc);
    m_Stream = stream;
}

bool WebStreamLoader::ProcessChunk(const uint8_t* data, size_t length)
{
    if (!m_HeaderParsed && !ParseHeaderInChunk(data, length))
        return false;
    // Remembered because only the first chunk can be replayed into another stream. After a later
    // error the earlier chunks are already released, so the loader fails.
    const bool created = m_Stream == nullptr;
    if (created)
        CreateFileStream();
    m_Stream->Write(data, length);
    if (m_Stream->GetError().empty())
    {
        // Counts data-area bytes as stored, without the header, to match the streamEnd values that
        // GetProgressForLevel divides by.
        m_BytesProcessed += uint32_t(length);
        return true;
    }
    if (created && !m_CacheUrl.empty())
    {
        // A new disk-cached stream that failed at once (no cache space): continue in memory.
        m_Stream->Finish();
        {
            Mutex::AutoLock lock(gRegistry.mutex);
            ORBEL_DELETE(m_Stream, kMemFile);
            m_Stream = nullptr;
            m_CacheUrl.clear();
        }
        CreateFileStream();
        // The new stream is empty, so the same bytes are written again from their start.
        m_Stream->Write(data, length);
        if (m_Stream->GetError().empty())
        {
            m_BytesProcessed += uint32_t(length);
            return true;
        }
    }
    Fail(m_Stream->GetError());
    m_Stream->Finish();
    return false;
}

bool WebStreamLoader::CheckFileLength()
{
    if (!m_Stream)
    {
        // The download ended before a header arrived: nothing can come any more.
        if (!m_HasError)
            Fail("Invalid Orbel Web File (Can't parse header).");
        return false;
    }
    if (m_Stream->GetProcessedSize() != m_Stream->GetExpectedSize() && !m_HasError)
    {
        Fail("Bad file length.");
        m_Finished = true;
        m_Stream->Finish();
        return false;
    }
    return true;
}

void WebStreamLoader::FinishDecompression()
{
    // Finish comes before the error is read, so that an error raised while closing is reported as
    // well.
    m_Stream->Finish();
    const std::string error = m_Stream->GetError();
    if (!error.empty())
        Fail(error);
    // Set after Fail, so whoever sees the stream finished can also see its error.
    m_Finished = true;
}

bool WebStreamLoader::IsDone() const
{
    if (m_HasError)
        return true;
    // Without an expected CRC the needed levels are enough. With one, the whole stream must have
    // been finished first.
    if (m_ExpectedCrc == 0)
        return m_Ready;
    return m_Finished && m_Ready;
}

float WebStreamLoader::GetProgressForLevel(int level) const
{
    // The flag is tested before the table's size, because the worker fills the table until then.
    if (level < 0 || !m_HeaderParsed || level >= int(m_Header.levels.size()))
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (level < m_LevelsAvailable)
        return 1.0f;
    const uint32_t streamEnd = m_Header.levels[size_t(level)].streamEnd;
    if (streamEnd == 0)
        return 1.0f;
    // With a streamEnd of 400,000, 100,000 processed bytes give 0.25. Chunks do not stop at level
    // ends, so the count can pass streamEnd and is clamped to 1.
    const float progress = float(m_BytesProcessed) / float(streamEnd);
    return std::clamp(progress, 0.0f, 1.0f);
}

float WebStreamLoader::GetProgress() const
{
    if (!m_HeaderParsed)
        return 0.0f;
    // No level needed before the stream is ready: nothing to wait for.
    if (m_Header.levelsBeforeReady == 0)
        return 1.0f;
    // Levels count from 0: with 2 levels needed, the progress is that of level 1. The parser
    // refuses a count above the table's size, so the index is in range.
    return GetProgressForLevel(int(m_Header.levelsBeforeReady) - 1);
}

void WebStreamLoader::RegisterAvailableFiles()
{
    Mutex::AutoLock lock(gRegistry.mutex);
    if (m_HasError || !m_Stream)
        return;
    const int levelCount = int(m_Header.levels.size());
    const int available = m_LevelsAvailable;
    if (available >= levelCount && levelCount > 0)
        return;
    const uint32_t processed = m_Stream->GetProcessedSize();
    int count = available;
    // Compares unpacked bytes and stops at the first level that lacks data. With dataEnd values of
    // 100, 250 and 400 and 300 bytes processed, count becomes 2.
    while (count < levelCount && m_Header.levels[size_t(count)].dataEnd <= processed)
        ++count;
    // A file with no levels goes on past this test, so that its directory is still read.
    if (count == available && levelCount > 0)
        return;
    switch (m_Stream->GetKind())
    {
    case FileStream::kCompressedMemory:
        // When the directory cannot be read yet, nothing has been changed and the next frame tries
        // again.
        if (!static_cast<CompressedFileStreamMemory*>(m_Stream)->ReadDirectoryFromBlocks(true))
            return;
        break;
    case FileStream::kUncompressedMemory:
        if (!static_cast<UncompressedFileStream*>(m_Stream)->ReadDirectoryFromBlocks(true))
            return;
        break;
    default:
        // Members of disk-cached streams are usable only through the download cache.
        if (!m_Finished)
            return;
        break;
    }
    // Raised only after the directory was read, so a level counted here has its members listed.
    m_LevelsAvailable = count;
    m_Ready = uint32_t(count) >= m_Header.levelsBeforeReady;
    if (count == levelCount)
        Unregister();
}

void WebStreamLoader::FinishWebStreamLoading()
{
    // After the join the processed size no longer changes, so a single registration sees
    // everything that arrived.
    JoinWorker();
    RegisterAvailableFiles();
}

void UpdateAllWebStreams()
{
    gRegistry.ForEach([](WebStreamLoader& loader) { loader.RegisterAvailableFiles(); });
}

int GetRegisteredWebStreamCount()
{
    int count = 0;
    gRegistry.ForEach([&count](WebStreamLoader&) { ++count; });
    return count;
}
