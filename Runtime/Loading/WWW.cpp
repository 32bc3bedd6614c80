/*
 * Makes requests through a factory the platform registers, counts their references and decides, as
 * bytes arrive, whether a download is a web file. If it is, a stream loader gets the bytes from
 * then on, and the request's error, cache state and doneness follow that loader. Waiting callers
 * are served by a delayed call that polls the request and owns a record of what to call and free.
 * The time estimates at the end are plain arithmetic on sizes and times.
 */
#include "Loading/WWW.h"

#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"
#include "WebStreams/WebFileHeader.h"
#include "WebStreams/WebStreamLoader.h"

#include "Foundation/BuildInfo.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"

#include <algorithm>
#include <limits>
#include <strings.h>

namespace
{
// Null until a platform registers its factory; Create fails with an error until then.
WWW::PlatformFactory gPlatformFactory = nullptr;
const char kVersionHeader[] = "X-Orbel-Version";

// One coroutine (or engine caller) waiting for a request.
struct WaitRecord
{
    // Holds a reference of its own, given back by CleanupWaitRecord; may be null.
    WWW* request;
    WWW::CompletionFunc completion;
    Object* behaviour;
    void* userData;
    WWW::CleanupFunc cleanup;
};

// The one place a record ends, whether its poll was cancelled or could never be scheduled.
// Releasing the request here may delete it.
void CleanupWaitRecord(void* data)
{
    WaitRecord* record = static_cast<WaitRecord*>(data);
    if (record->request)
        record->request->Release();
    if (record->cleanup)
        record->cleanup(record->userData);
    ORBEL_DELETE(record, kMemNetwork);
}

// Lets CancelCalls pick out one record's poll, so other waits of the same behaviour go on.
bool IsThisRecord(void* userData, void* record)
{
    return userData == record;
}
} // namespace

void WWW::SetPlatformFactory(PlatformFactory factory)
{
    gPlatformFactory = factory;
}

WWW::PlatformFactory WWW::GetPlatformFactory()
{
    return gPlatformFactory;
}

WWW::HeaderMap WWW::PrepareHeaders(const std::string& url, const HeaderMap& headers)
{
    HeaderMap prepared = headers;
    if (url.size() > 3 && url.compare(0, 4, "http") == 0)
    {
        // Header names are case-insensitive: a caller's value under any spelling is replaced.
        for (auto it = prepared.begin(); it != prepared.end();)
            it = strcasecmp(it->first.c_str(), kVersionHeader) == 0 ? prepared.erase(it) : std::next(it);
        prepared[kVersionHeader] = GetEngineVersionString();
    }
    return prepared;
}

WWW* WWW::Create(const std::string& url, const uint8_t* body, int bodyLength, const HeaderMap& headers, bool cached,
                 int cacheVersion, uint32_t expectedCrc)
{
    if (gPlatformFactory == nullptr)
    {
        ErrorString("No web requests can be made on this platform.");
        return nullptr;
    }
    return gPlatformFactory(url, body, bodyLength, PrepareHeaders(url, headers), cached, cacheVersion, expectedCrc);
}

WWW::WWW(bool cached, int cacheVersion, uint32_t expectedCrc)
    : m_Cached(cached), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
}

WWW::~WWW()
{
    // Gives back the reference FeedWebStreamBytes took.
    if (m_WebStream)
        m_WebStream->Release();
}

void WWW::Retain()
{
    m_RefCount.fetch_add(1);
}

void WWW::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // Nothing may touch the object afterwards.
    if (m_RefCount.fetch_sub(1) == 1)
        ORBEL_DELETE(this, kMemNetwork);
}

const char* WWW::GetError()
{
    // A stream error is copied into m_Error the first time it is seen, and later calls return that
    // copy. The pointer is good until the error is next set or the request is deleted.
    if (!m_Error.empty())
        return m_Error.c_str();
    if (m_WebStream && m_WebStream->HasError())
    {
        // The address is shown without its user and password.
        m_Error = m_WebStream->GetError() + " URL: " + UrlWithoutCredentials(GetUrl());
        return m_Error.c_str();
    }
    return nullptr;
}

void WWW::SetError(const std::string& error)
{
    m_Error = error;
}

bool WWW::IsCached() const
{
    return m_WebStream ? !m_WebStream->GetCacheUrl().empty() : m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    // Kept even without a stream, because a loader made later starts with this priority.
    m_ThreadPriority = priority;
    if (m_WebStream)
        m_WebStream->GetThread().SetPriority(priority);
}

void WWW::FinishWebStream()
{
    if (m_WebStream)
        m_WebStream->FinishWebStreamLoading();
}

bool WWW::IsDone() const
{
    return m_WebStream ? m_WebStream->IsDone() : IsTransferDone();
}

// Works in two steps: settle once whether the bytes are a web file, then pass on what is new. If
// the header completes at 250 bytes, all 250 are fed, header included; at 400 bytes the next call
// feeds the 150 from offset 250.
void WWW::FeedWebStreamBytes(bool downloadFinished)
{
    if (!m_WebStreamChecked)
    {
        // The pointer and size are used only while the lock is held, and fetched again below under
        // a second lock.
        LockPartialData();
        WebFileHeader header;
        const uint8_t* bytes = GetPartialData();
        const int result = bytes ? ParseWebFileHeader(header, bytes, bytes + GetPartialSize()) : kWebFileNeedsMoreBytes;
        UnlockPartialData();
        if (result == kWebFileInvalid)
        {
            m_WebStreamChecked = true;
        }
        else if (result == kWebFileHeaderComplete)
        {
            // An uncached request passes an empty address and version 0, which is why IsCached
            // then reports false. The CRC is passed on either way.
            if (m_Cached)
                m_WebStream = ORBEL_NEW(WebStreamLoader, kMemFile)(GetUrl(), m_CacheVersion, m_ExpectedCrc);
            else
                m_WebStream = ORBEL_NEW(WebStreamLoader, kMemFile)(std::string(), 0, m_ExpectedCrc);
            m_WebStream->Retain();
            m_WebStream->GetThread().SetPriority(m_ThreadPriority);
            m_WebStreamChecked = true;
        }
        else if (downloadFinished)
        {
            // The transfer ended before a header could be decided: it stays a plain download.
            m_WebStreamChecked = true;
        }
    }
    if (m_WebStream)
    {
        LockPartialData();
        const size_t size = GetPartialSize();
        const uint8_t* bytes = GetPartialData();
        // The last call goes through even with no new bytes, or the loader would never hear that
        // the data has ended.
        if (size > m_WebStreamFedBytes || downloadFinished)
            m_WebStream->FeedData(bytes + m_WebStreamFedBytes, size - m_WebStreamFedBytes, downloadFinished ? 1 : 0);
        m_WebStreamFedBytes = uint32_t(size);
        UnlockPartialData();
    }
}

uint32_t WWW::GetWebStreamCompleteSize() const
{
    return m_WebStream && m_WebStream->IsHeaderParsed() ? m_WebStream->GetHeader().completeFileSize : 0;
}

void WWW::CallWhenDone(WWW* request, CompletionFunc completion, Object* behaviour, void* userData, CleanupFunc cleanup)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (request)
        request->Retain();
    WaitRecord* record = ORBEL_NEW(WaitRecord, kMemNetwork){request, completion, behaviour, userData, cleanup};
    // With no manager to poll, the completion is never called, but the request is released and the
    // user data cleaned up all the same.
    if (calls == nullptr)
    {
        CleanupWaitRecord(record);
        return;
    }
    calls->ScheduleCall(&PollWhenDone, PPtr<Object>(behaviour), 0.0f, record, -1.0f, &CleanupWaitRecord,
                        kRunDynamicFrameRate | kWaitForNextFrame);
}

void WWW::PollWhenDone(Object* behaviour, void* data)
{
    WaitRecord* record = static_cast<WaitRecord*>(data);
    // A null request counts as done, so its completion runs at the first poll.
    if (record->request && !record->request->IsDone())
        return;
    // Completion comes before the cancel because cancelling frees the record and cleans up
    // userData; the record must not be used after that.
    if (record->completion)
        record->completion(behaviour, record->userData);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCalls(PPtr<Object>(behaviour), &PollWhenDone, &IsThisRecord, record);
}

// For example, 250 of 1000 bytes in 5 s is 50 bytes per second, so the other 750 take 15 s. The
// same 250 bytes at the very start time count as 0.1 s, which gives 0.3 s.
double EstimateTimeLeftAt(size_t bytesDone, size_t bytesTotal, double startTime, double now)
{
    // Compared before subtracting, since the sizes are unsigned: 12 done of 10 gives 0 instead of
    // wrapping to a huge number.
    const double left = bytesTotal > bytesDone ? double(bytesTotal - bytesDone) : 0.0;
    // Tested before bytesDone, so 0 of 0 bytes is finished rather than infinitely far off.
    if (left == 0.0)
        return 0.0;
    if (bytesDone == 0)
        return std::numeric_limits<double>::infinity();
    const double elapsed = std::max(0.1, now - startTime);
    return left / (double(bytesDone) / elapsed);
}

double EstimateTimeLeft(size_t bytesDone, size_t bytesTotal, double startTime)
{
    return EstimateTimeLeftAt(bytesDone, bytesTotal, startTime, GetTimeSinceStartup());
}
