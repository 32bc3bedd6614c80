#pragma once
// An HTTP(S) client driven by the thread that pumps it (the main run loop): transfers run inside
// Pump, and every callback of a transfer arrives there, in order: the final response (status,
// announced length, header text), its data chunks and upload progress, then finished or failed.
// Peers are checked against the system's certificate store; redirects are followed between
// http and https; credentials given with a request answer the first challenge of the request's
// own host and port only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class HttpTransferDelegate
{
public:
    virtual ~HttpTransferDelegate() = default;
    // The final response: its status (200 for addresses other than http and https), the
    // announced length (0 when none) and the header fields, one "Name: value\n" line each.
    virtual void OnResponse(int status, int64_t expectedLength, const std::string& headerText) = 0;
    virtual void OnData(const uint8_t* bytes, size_t length) = 0;
    virtual void OnUploadProgress(uint64_t written, uint64_t expected) = 0;
    virtual void OnFinished() = 0;
    virtual void OnFailed(const std::string& message) = 0;
};

struct HttpRequestSpec
{
    std::string method = "GET"; // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // in the order they are sent
    std::vector<uint8_t> body;                              // POST only; its length is sent as Content-Length
    std::string user;                                        // both set: answered to the first challenge
    std::string password;
};

class HttpTransfer;

class HttpClient
{
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The player's client, pumped by the main run loop.
    static HttpClient& Get();

    // Starts a transfer; a request that cannot be made (an address that does not parse, header
    // bytes that cannot be sent) fails on the next Pump. The delegate outlives the transfer,
    // which ends after OnFinished or OnFailed or when cancelled.
    HttpTransfer* Start(const HttpRequestSpec& request, HttpTransferDelegate* delegate);
    // Stops the transfer at once (also from inside its callbacks): no callback follows.
    void Cancel(HttpTransfer* transfer);

    // Runs the transfers and delivers their callbacks; waits up to timeoutMs for network activity
    // when there are transfers.
    void Pump(int timeoutMs = 0);
    int GetTransferCount() const;
    // Inside Pump (its callbacks): a nested Pump returns at once.
    bool IsPumping() const { return m_Pumping; }

    // Certificate authorities to trust in place of the system's (tests); empty: the system's.
    void SetCertificateAuthorityFile(const std::string& path) { m_CaFile = path; }

private:
    void Remove(HttpTransfer* transfer);
    void ReapCancelled();

    void* m_Multi;
    std::vector<HttpTransfer*> m_Transfers;
    bool m_Pumping = false;
    std::string m_CaFile;
};

// The reason phrase of an HTTP status ("Not Found"); "Unknown Status" for codes without one.
const char* HttpStatusText(int status);
// Whether a header name and value can be sent as they are (a name of token characters, a value
// without CR, LF or NUL).
bool IsSendableHeader(const std::string& name, const std::string& value);
