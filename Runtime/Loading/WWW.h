#pragma once
// The engine's download request: one HTTP GET or POST whose bytes, progress, headers and error
// are polled by scripts and by the engine. The platform's request (made through a factory slot)
// does the transfer and calls back into this base as data arrives; when the bytes turn out to be
// a web file they are fed to a web-stream loader while the download runs, so an asset bundle can
// be made without waiting to decompress at the end. Main thread only.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class Object;
class WebStreamLoader;

class WWW
{
public:
    typedef std::map<std::string, std::string> HeaderMap;
    enum RequestType { kPlainDownload = 1, kCachedDownload = 2 };

    // The platform request's constructor: (address, body or null, body length or -1, headers,
    // cached, cache version, expected CRC). It starts the transfer. Requests are made with
    // ORBEL_NEW(..., kMemNetwork): the last Release deletes them with that label.
    typedef WWW* (*PlatformFactory)(const std::string& url, const uint8_t* body, int bodyLength, const HeaderMap& headers,
                                    bool cached, int cacheVersion, uint32_t expectedCrc);
    static void SetPlatformFactory(PlatformFactory factory);
    static PlatformFactory GetPlatformFactory();

    // A new request with one reference, or null (with an error) when no platform request can be
    // made. Addresses of more than 3 characters beginning with "http" get "X-Orbel-Version".
    static WWW* Create(const std::string& url, const uint8_t* body, int bodyLength, const HeaderMap& headers,
                       bool cached = false, int cacheVersion = 0, uint32_t expectedCrc = 0);
    // The headers Create hands to the platform request.
    static HeaderMap PrepareHeaders(const std::string& url, const HeaderMap& headers);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    void Retain();
    // The release that reaches 0 deletes the request.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Provided by the platform request.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() const = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() const = 0;
    virtual double GetETA() const = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    // The request's own error, else the web stream's with " URL: " and the address (without user
    // and password); null for none.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const std::string& GetUrl() const = 0;
    virtual std::string GetResponseHeaders() { return std::string(); }
    virtual bool IsDownloadingDone() const = 0;
    // Waits for the web stream to finish and makes its files available (after the transfer ended).
    virtual void FinishWebStream();
    virtual int IsAccessAllowed() { return 1; }
    virtual int GetRequestType() const = 0;
    WebStreamLoader* GetWebStream() const { return m_WebStream; }
    // With a web stream, whether its cache address is still set; otherwise whether it was asked.
    virtual bool IsCached() const;
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    // Whether the transfer itself is done.
    virtual bool IsTransferDone() const = 0;

    // With a web stream, whether enough of the web file is decoded; otherwise the transfer's.
    bool IsDone() const;
    // The platform request calls this as bytes arrive, and once more with true when the
    // transfer ended (successfully or not).
    void FeedWebStreamBytes(bool downloadFinished);
    // The web file's complete size once its header was parsed, else 0.
    uint32_t GetWebStreamCompleteSize() const;
    bool IsWebStreamChecked() const { return m_WebStreamChecked; }
    int GetThreadPriority() const { return m_ThreadPriority; }

    typedef void (*CompletionFunc)(Object* behaviour, void* userData);
    typedef void (*CleanupFunc)(void* userData);
    // Polls the request once a frame (after the update passes, from the next frame on) for the
    // behaviour; once it is done calls completion (behaviour, userData), then cancels the poll,
    // which releases the request and calls cleanup (userData).
    static void CallWhenDone(WWW* request, CompletionFunc completion, Object* behaviour, void* userData,
                             CleanupFunc cleanup);
    // The delayed-call callback of that poll (coroutines cancel it with the behaviour's calls).
    static void PollWhenDone(Object* behaviour, void* record);

protected:
    WWW(bool cached, int cacheVersion, uint32_t expectedCrc);

private:
    WebStreamLoader* m_WebStream = nullptr;
    bool m_WebStreamChecked = false;
    uint32_t m_WebStreamFedBytes = 0;
    std::string m_Error;
    bool m_Cached;
    int m_CacheVersion;
    uint32_t m_ExpectedCrc;
    int m_ThreadPriority = 2;
    std::atomic<int> m_RefCount{1};
};

// Seconds left at the rate so far: the elapsed time since startTime (seconds since start-up) is
// taken as at least 0.1 s; nothing left gives 0, nothing done yet (with bytes left) infinity.
double EstimateTimeLeft(size_t bytesDone, size_t bytesTotal, double startTime);
double EstimateTimeLeftAt(size_t bytesDone, size_t bytesTotal, double startTime, double now);
