#pragma once
// Turns the bytes of one web file, as they arrive, into a file stream on a worker thread of its
// own: the producer queues 131,072-byte chunks (at most 9 in flight), the worker parses the
// header from the first, makes the stream and writes every chunk into it; the main thread polls
// each frame (UpdateAllWebStreams) for the levels whose data has arrived.
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Thread.h"
#include "WebStreams/WebFileHeader.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class FileStream;
struct WebChunkNode;

class WebStreamLoader
{
public:
    enum { kChunkSize = 131072, kMaxChunksInFlight = 9, kMaxSpareChunks = 4 };

    // Registers the loader and starts its worker. An empty cache address: not cached. The
    // creator sets the worker's priority and takes the first reference.
    WebStreamLoader(const std::string& cacheUrl, int cacheVersion, uint32_t expectedCrc);
    ~WebStreamLoader();
    WebStreamLoader(const WebStreamLoader&) = delete;
    WebStreamLoader& operator=(const WebStreamLoader&) = delete;

    void Retain();
    // The release that leaves the count at 0 or below destroys the loader (waiting for its worker).
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Producer's thread: queues the bytes; status 1 means the download is complete after them.
    // Waits while 9 chunks are in flight; stops (dropping the rest) once the worker failed or ended.
    void FeedData(const uint8_t* bytes, size_t length, int status);

    // Main thread.
    bool IsDone() const;
    float GetProgressForLevel(int level) const;
    float GetProgress() const;
    // Counts the levels whose data is complete and lists their members (see the frame step).
    void RegisterAvailableFiles();
    // Waits for the worker to end, then registers what is available once. Only after FeedData
    // with status 1.
    void FinishWebStreamLoading();

    Thread& GetThread() { return m_Thread; }
    const WebFileHeader& GetHeader() const { return m_Header; }
    bool IsHeaderParsed() const { return m_HeaderParsed; }
    bool HasError() const { return m_HasError; }
    bool IsReady() const { return m_Ready; }
    bool IsFinished() const { return m_Finished; }
    int GetLevelsAvailable() const { return m_LevelsAvailable; }
    uint32_t GetBytesProcessed() const { return m_BytesProcessed; }
    const std::string& GetError() const { return m_Error; }
    const std::string& GetCacheUrl() const { return m_CacheUrl; }
    int GetCacheVersion() const { return m_CacheVersion; }
    // The stream, made by the worker from the first chunk (null before); the web-stream mutex
    // guards its creation and replacement.
    FileStream* GetStream() const { return m_Stream; }
    int GetBundleInstanceID() const { return m_BundleInstanceID; }
    void SetBundleInstanceID(int instanceID) { m_BundleInstanceID = instanceID; }
    bool IsRegistered() const;

private:
    friend struct WebStreamRegistry;
    static int DecompressionThreadMain(void* loader);
    int RunWorker();
    bool ProcessChunk(const uint8_t* data, size_t length);
    bool ParseHeaderInChunk(const uint8_t*& data, size_t& length);
    void CreateFileStream();
    bool CheckFileLength();
    void FinishDecompression();
    void Fail(const std::string& error);
    void Unregister();
    void JoinWorker();

    WebStreamLoader* m_Previous = nullptr; // registry links, guarded by the web-stream mutex
    WebStreamLoader* m_Next = nullptr;
    bool m_Linked = false;
    std::atomic<int> m_ChunksInFlight{0};
    std::string m_CacheUrl;
    int m_CacheVersion;
    std::atomic<int> m_LevelsAvailable{0};
    int m_RefCount = 0; // guarded by the web-stream mutex
    std::atomic<uint32_t> m_BytesProcessed{0};
    int m_BundleInstanceID = 0;
    uint32_t m_ExpectedCrc;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Quit{false};
    std::atomic<bool> m_DownloadComplete{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_HasError{false};
    std::atomic<bool> m_WorkerEnded{false};
    std::string m_Error; // written by the worker before m_HasError is set
    WebFileHeader m_Header;
    Thread m_Thread;
    FileStream* m_Stream = nullptr;
    WebChunkNode* m_QueueHead = nullptr; // oldest first; guarded by m_QueueMutex
    WebChunkNode* m_QueueTail = nullptr;
    Mutex m_QueueMutex;
    Mutex m_JoinMutex; // one joiner at a time (the loading thread may wait while the owner releases)
};

// The frame step: RegisterAvailableFiles for every registered loader, under the web-stream mutex.
void UpdateAllWebStreams();
// Loaders still registered (those with levels to make available).
int GetRegisteredWebStreamCount();

// The 0.05 s waits of producers and idle workers go through this function (tests hold or count them).
typedef void (*WebStreamSleepFunction)(double seconds);
void SetWebStreamSleepFunction(WebStreamSleepFunction sleep);

// Makes the disk-cached stream of a cached download (compressed or not), or null when it cannot
// be had, in which case the download is kept in memory and its cache address emptied. The
// download cache's streams by default; null restores them.
typedef FileStream* (*DiskCachedStreamFactory)(bool compressed, const std::string& cacheUrl, int cacheVersion,
                                               const WebFileHeader& header);
void SetDiskCachedStreamFactory(DiskCachedStreamFactory factory);
