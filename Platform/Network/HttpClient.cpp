/*
 * Runs HTTP, HTTPS and file transfers on a curl multi handle, on whichever thread calls Pump.
 * Start configures an easy handle per request and adds it to the multi handle; curl then calls the
 * static functions of HttpTransfer from inside Pump, which pass data on to the delegate. The
 * cancelled flag is the common end mark: Cancel, a failure and a normal finish all set it, and
 * marked transfers are deleted once the pump has left curl. Nothing here is locked, so a client
 * must be used by one thread at a time.
 */
#include "Network/HttpClient.h"

#include "Foundation/Memory/Allocation.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace
{
// Clients may be built on several threads at once; the flag makes them all wait for a single
// global initialisation.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Accepts codes 33 to 126 except the listed separators. A colon, for example, would end the header
// name early.
bool IsTokenCharacter(unsigned char c)
{
    return c > 32 && c < 127 && std::strchr("()<>@,;:\\\"/[]?={}", c) == nullptr;
}
} // namespace

// One request from Start to its removal. Curl keeps raw pointers to this object, its error buffer,
// its body and its header list, so it must stay at one address until the easy handle is cleaned
// up.
class HttpTransfer
{
public:
    HttpClient* client = nullptr;
    HttpTransferDelegate* delegate = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    std::string pendingFailure; // a request that could not be made fails with this on the next pump
    std::string headerText;     // the fields of the response being received
    bool isHttp = false;
    bool responseDelivered = false;
    // Means that no further callback may be made and the object is due for removal; it is also set
    // after a normal end.
    bool cancelled = false;
    // The last amount passed on. Curl reports progress repeatedly, and unchanged amounts are
    // dropped by comparing with this.
    uint64_t uploadReported = 0;
    // Starts empty, which lets Pump tell whether curl wrote a specific message or the generic text
    // for the result code is needed.
    char errorText[CURL_ERROR_SIZE] = {};

    ~HttpTransfer()
    {
        // The handle goes first because it still refers to the header list. It must already have
        // been taken out of the multi handle.
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // The response is handed on once its final form is known: at its first data byte or when the
    // transfer ends (the bodies of answered challenges and followed redirects never arrive).
    void DeliverResponse()
    {
        if (responseDelivered || cancelled)
            return;
        responseDelivered = true;
        long status = 200;
        // Curl also gives -1 for an unknown length; both that and a real 0 reach the delegate as
        // 0.
        curl_off_t length = -1;
        if (isHttp)
        {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        }
        else
        {
            // Curl may pass header lines for a file as well; they are dropped so that a file
            // answers with status 200 and no headers.
            headerText.clear();
        }
        delegate->OnResponse(int(status), length > 0 ? int64_t(length) : 0, headerText);
    }

    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* user)
    {
        HttpTransfer* self = static_cast<HttpTransfer*>(user);
        const size_t length = size * count;
        // Returning a count other than the one received makes curl abort the transfer.
        if (self->cancelled)
            return 0;
        // The data has no terminating NUL, so it is copied by length. "X-One:   1\r\n" ends up as
        // "X-One: 1\n" in headerText; lines without a colon are left out.
        std::string line(data, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.compare(0, 5, "HTTP/") == 0)
            self->headerText.clear(); // a new response (after a challenge, a redirect or 100)
        else if (!line.empty())
        {
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
            {
                size_t value = colon + 1;
                while (value < line.size() && (line[value] == ' ' || line[value] == '\t'))
                    ++value;
                self->headerText += line.substr(0, colon) + ": " + line.substr(value) + "\n";
            }
        }
        return length;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        HttpTransfer* self = static_cast<HttpTransfer*>(user);
        const size_t length = size * count;
        // The response must come before the first data chunk. OnResponse may cancel, hence the
        // check before OnData, and OnData may cancel too, hence the one after it.
        self->DeliverResponse();
        if (self->cancelled)
            return 0;
        self->delegate->OnData(reinterpret_cast<const uint8_t*>(data), length);
        return self->cancelled ? 0 : length;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow)
    {
        HttpTransfer* self = static_cast<HttpTransfer*>(user);
        // A nonzero result makes curl abort. This is called even when no data moves, so a
        // cancelled transfer does not have to wait for its next chunk.
        if (self->cancelled)
            return 1;
        if (uploadNow > 0 && uint64_t(uploadNow) != self->uploadReported)
        {
            self->uploadReported = uint64_t(uploadNow);
            self->delegate->OnUploadProgress(uint64_t(uploadNow), uint64_t(std::max<curl_off_t>(uploadTotal, 0)));
        }
        return self->cancelled ? 1 : 0;
    }

    // Sets the easy handle up; false (with pendingFailure) when the request cannot be made.
    bool Configure(const HttpRequestSpec& request, const std::string& caFile)
    {
        // Flags of 0 make the parser demand an explicit scheme, so "example/path" fails here
        // rather than being guessed as http.
        CURLU* url = curl_url();
        char* scheme = nullptr;
        const bool parsed = curl_url_set(url, CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK &&
                            curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
        // Copied before the curl string is freed; scheme is still null when parsing failed.
        const std::string schemeText = scheme ? scheme : "";
        curl_free(scheme);
        curl_url_cleanup(url);
        if (!parsed)
        {
            pendingFailure = "The URL could not be parsed.";
            return false;
        }
        if (schemeText != "http" && schemeText != "https" && schemeText != "file")
        {
            pendingFailure = "The URL's scheme is not supported.";
            return false;
        }
        isHttp = schemeText != "file";
        // Checked before a handle exists. A line break in a value would start another header line,
        // so one bad header fails the whole request.
        for (const auto& header : request.headers)
        {
            if (!IsSendableHeader(header.first, header.second))
            {
                pendingFailure = "A request header cannot be sent.";
                return false;
            }
        }
        easy = curl_easy_init();
        if (easy == nullptr)
        {
            pendingFailure = "The request could not be made.";
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the list above: a request may name a file, but a server's redirect must
        // not lead to one.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps curl from using signals for timeouts, which would not suit clients running on
        // worker threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 requires the certificate to match the host name, in addition to the chain
        // check above.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Curl leaves progress calls off by default; without this OnProgress would not run.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        // Lets Pump get from a finished easy handle back to its transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (!request.user.empty() && !request.password.empty())
        {
            // Several methods: the first request goes without credentials and only the server's
            // challenge is answered (once); they never follow a redirect to another host.
            curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
            curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
        }
        const bool post = request.method == "POST" && !request.body.empty();
        for (const auto& header : request.headers)
        {
            // A POST's length is the body's own.
            if (post && strcasecmp(header.first.c_str(), "Content-Length") == 0)
                continue;
            headers = curl_slist_append(headers, (header.first + ": " + header.second).c_str());
        }
        if (post)
        {
            // CURLOPT_POSTFIELDS does not copy, so the bytes are kept in the transfer. The vector
            // must not be changed while the handle is in use.
            body = request.body;
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
            // A name with no value removes curl's own Expect header, so the body is sent without
            // first waiting for a 100 response.
            headers = curl_slist_append(headers, "Expect:");
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return true;
    }
};

HttpClient::HttpClient()
{
    InitCurlOnce();
    m_Multi = curl_multi_init();
}

HttpClient::~HttpClient()
{
    // Transfers still present are dropped without a callback. Each handle leaves the multi handle
    // before either is cleaned up.
    for (HttpTransfer* transfer : m_Transfers)
    {
        if (transfer->easy)
            curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), transfer->easy);
        ORBEL_DELETE(transfer, kMemCurl);
    }
    curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
}

HttpClient& HttpClient::Get()
{
    static HttpClient client;
    return client;
}

// Always returns a transfer, even when configuring fails: the error waits in pendingFailure, so no
// delegate call is made from inside Start.
HttpTransfer* HttpClient::Start(const HttpRequestSpec& request, HttpTransferDelegate* delegate)
{
    HttpTransfer* transfer = ORBEL_NEW(HttpTransfer, kMemCurl)();
    transfer->client = this;
    transfer->delegate = delegate;
    if (transfer->Configure(request, m_CaFile) &&
        curl_multi_add_handle(static_cast<CURLM*>(m_Multi), transfer->easy) != CURLM_OK)
        transfer->pendingFailure = "The request could not be started.";
    m_Transfers.push_back(transfer);
    return transfer;
}

void HttpClient::Remove(HttpTransfer* transfer)
{
    // Looked up before it is dereferenced, so a pointer this client does not hold is ignored here.
    auto it = std::find(m_Transfers.begin(), m_Transfers.end(), transfer);
    if (it == m_Transfers.end())
        return;
    m_Transfers.erase(it);
    if (transfer->easy)
        curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), transfer->easy);
    ORBEL_DELETE(transfer, kMemCurl);
}

void HttpClient::Cancel(HttpTransfer* transfer)
{
    if (transfer == nullptr)
        return;
    // Written before any lookup, so the transfer must still exist. One that ended is deleted as
    // its Pump returns; callers should drop the pointer in OnFinished or OnFailed.
    transfer->cancelled = true;
    // Inside a callback the handle is still in use: it goes once the pump returns from it.
    if (!m_Pumping)
        Remove(transfer);
}

void HttpClient::ReapCancelled()
{
    // Collected first because Remove erases from m_Transfers, which would invalidate the loop over
    // it.
    std::vector<HttpTransfer*> cancelled;
    for (HttpTransfer* transfer : m_Transfers)
        if (transfer->cancelled)
            cancelled.push_back(transfer);
    for (HttpTransfer* transfer : cancelled)
        Remove(transfer);
}

int HttpClient::GetTransferCount() const
{
    return int(m_Transfers.size());
}

void HttpClient::Pump(int timeoutMs)
{
    if (m_Pumping || m_Transfers.empty())
        return;
    CURLM* multi = static_cast<CURLM*>(m_Multi);
    m_Pumping = true;
    // Requests that could not be made fail first.
    const std::vector<HttpTransfer*> current = m_Transfers;
    // Walks a copy, since OnFailed may call Start and grow m_Transfers. The pointers stay valid
    // because Cancel deletes nothing while pumping.
    for (HttpTransfer* transfer : current)
        if (!transfer->pendingFailure.empty() && !transfer->cancelled)
        {
            transfer->cancelled = true; // ends with this callback
            transfer->delegate->OnFailed(transfer->pendingFailure);
        }
    // Returns early on socket activity, so timeoutMs is an upper limit. At 0 the wait is skipped.
    if (timeoutMs > 0)
        curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    int running = 0;
    // Header, data and progress callbacks run inside this call. Finished transfers are only queued
    // by it and are read out below.
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer == nullptr)
            for (HttpTransfer* candidate : m_Transfers)
                if (candidate->easy == message->easy_handle)
                    transfer = candidate;
        // A cancel in a callback makes curl report an abort for that handle; skipping it keeps the
        // delegate from getting OnFailed.
        if (transfer == nullptr || transfer->cancelled)
            continue;
        const CURLcode result = message->data.result;
        if (result == CURLE_OK)
        {
            // With an empty body OnBody never ran, so the response is delivered here. After
            // earlier data this call does nothing.
            transfer->DeliverResponse();
            if (!transfer->cancelled)
                transfer->delegate->OnFinished();
        }
        else
        {
            transfer->delegate->OnFailed(transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result));
        }
        transfer->cancelled = true; // ended: removed below
    }
    m_Pumping = false;
    ReapCancelled();
}

bool IsSendableHeader(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!IsTokenCharacter(c))
            return false;
    // An empty value passes. NUL is refused because the header is handed to curl as a C string and
    // would be cut there.
    for (unsigned char c : value)
        if (c == '\r' || c == '\n' || c == 0)
            return false;
    return true;
}

const char* HttpStatusText(int status)
{
    static const struct
    {
        int status;
        const char* text;
    } kTexts[] = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"}, {304, "Not Modified"},
        {305, "Use Proxy"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"},
        {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"},
        {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {407, "Proxy Authentication Required"},
        {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"},
        {412, "Precondition Failed"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
        {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
        {429, "Too Many Requests"}, {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
    };
    // Codes not in the table fall through, so 299 gives "Unknown Status". The returned pointers
    // are literals and need no freeing.
    for (const auto& entry : kTexts)
        if (entry.status == status)
            return entry.text;
    return "Unknown Status";
}
