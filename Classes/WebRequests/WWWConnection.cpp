#include "WebRequests/WWWConnection.h"

#include "WebRequests/iPhoneWWW.h"

#include "Foundation/Memory/Allocation.h"
#include "Network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// The buffer of an announced length is made at once, up to this much: a hostile length costs
// nothing until the bytes really arrive.
const size_t kMaxInitialCapacity = 16u << 20;

std::string UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    std::string value;
    if (curl_url_get(url, part, &text, 0) == CURLUE_OK && text)
        value = text;
    curl_free(text);
    return value;
}
} // namespace

class OrbelWWWConnectionDelegate : public HttpTransferDelegate
{
public:
    OrbelWWWConnectionDelegate(const char* url, iPhoneWWW* owner) : m_Owner(owner)
    {
        m_Url = url ? url : "";
        std::string rebuilt;
        if (ExtractUserPassFromUrl(m_Url, m_User, m_Password, rebuilt))
            m_Url = rebuilt;
    }
    ~OrbelWWWConnectionDelegate() override { Cleanup(); }

    void Start(const char* method, const WWWHeaderDictionary& headers, const uint8_t* body, size_t length)
    {
        HttpRequestSpec request;
        request.method = method;
        request.url = m_Url;
        request.user = m_User;
        request.password = m_Password;
        for (const auto& header : headers)
            request.headers.push_back(header);
        if (body && length > 0)
            request.body.assign(body, body + length);
        m_Transfer = HttpClient::Get().Start(request, this);
    }

    // Stops the transfer; what arrived stays readable.
    void StopTransfer()
    {
        if (m_Transfer)
            HttpClient::Get().Cancel(m_Transfer);
        m_Transfer = nullptr;
    }

    void Cleanup()
    {
        StopTransfer();
        std::vector<uint8_t>().swap(m_Data);
        m_HasData = false;
    }

    void OnResponse(int status, int64_t expectedLength, const std::string& headerText) override
    {
        m_Status = status;
        m_EstimatedLength = expectedLength > 0 ? int32_t(uint32_t(uint64_t(expectedLength))) : 0;
        if (m_Status < 200 || m_Status >= 300)
        {
            m_Owner->OnHTTPStatusError(m_Status, HttpStatusText(m_Status));
            StopTransfer();
        }
        m_Owner->OnResponse(m_Status, m_EstimatedLength, &headerText);
    }

    void OnData(const uint8_t* bytes, size_t length) override
    {
        if (!m_HasData)
        {
            m_HasData = true;
            m_Data.reserve(m_EstimatedLength > 0 ? std::min(size_t(uint32_t(m_EstimatedLength)), kMaxInitialCapacity) : 1024);
        }
        m_Data.insert(m_Data.end(), bytes, bytes + length);
        m_Owner->OnDataProgress(m_Data.size(), m_EstimatedLength);
    }

    void OnUploadProgress(uint64_t written, uint64_t expected) override
    {
        m_Owner->OnUploadProgress(uint32_t(written), uint32_t(expected));
    }

    void OnFinished() override
    {
        m_Transfer = nullptr;
        m_Owner->OnFinished();
    }

    void OnFailed(const std::string& message) override
    {
        m_Transfer = nullptr;
        m_Owner->OnConnectionFailed(message.c_str());
    }

    const uint8_t* GetBytes() const { return m_HasData ? m_Data.data() : nullptr; }
    size_t GetLength() const { return m_Data.size(); }
    const std::string& GetUrl() const { return m_Url; }
    void Abort() { StopTransfer(); }
    bool IsRunning() const { return m_Transfer != nullptr; }

private:
    iPhoneWWW* m_Owner;
    HttpTransfer* m_Transfer = nullptr;
    std::string m_Url;
    std::string m_User;
    std::string m_Password;
    int m_Status = 0;
    int32_t m_EstimatedLength = 0;
    std::vector<uint8_t> m_Data;
    bool m_HasData = false;
};

bool ExtractUserPassFromUrl(const std::string& url, std::string& user, std::string& password, std::string& rebuilt)
{
    CURLU* parsed = curl_url();
    bool hasUser = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* text = nullptr;
        hasUser = curl_url_get(parsed, CURLUPART_USER, &text, 0) == CURLUE_OK;
        curl_free(text);
    }
    if (hasUser)
    {
        user = UrlPart(parsed, CURLUPART_USER);
        password = UrlPart(parsed, CURLUPART_PASSWORD);
        const std::string port = UrlPart(parsed, CURLUPART_PORT);
        const std::string fragment = UrlPart(parsed, CURLUPART_FRAGMENT);
        rebuilt = UrlPart(parsed, CURLUPART_SCHEME) + "://" + UrlPart(parsed, CURLUPART_HOST) + (port.empty() ? "" : ":") + port +
                  UrlPart(parsed, CURLUPART_PATH) + (fragment.empty() ? "" : "#") + fragment;
    }
    curl_url_cleanup(parsed);
    return hasUser;
}

namespace
{
OrbelWWWConnectionDelegate* StartConnection(iPhoneWWW* owner, const char* method, const WWWHeaderDictionary& headers,
                                            const char* url, const uint8_t* body, size_t length)
{
    OrbelWWWConnectionDelegate* delegate = ORBEL_NEW(OrbelWWWConnectionDelegate, kMemNetwork)(url, owner);
    delegate->Start(method, headers, body, length);
    return delegate;
}
} // namespace

OrbelWWWConnectionDelegate* WWWConnectionStartGet(iPhoneWWW* owner, const WWWHeaderDictionary& headers, const char* url)
{
    return StartConnection(owner, "GET", headers, url, nullptr, 0);
}

OrbelWWWConnectionDelegate* WWWConnectionStartPost(iPhoneWWW* owner, const WWWHeaderDictionary& headers, const char* url,
                                                   const uint8_t* body, size_t length)
{
    return StartConnection(owner, "POST", headers, url, body, length);
}

void WWWConnectionDestroy(OrbelWWWConnectionDelegate* delegate)
{
    ORBEL_DELETE(delegate, kMemNetwork);
}

const uint8_t* WWWConnectionGetBytes(OrbelWWWConnectionDelegate* delegate)
{
    return delegate->GetBytes();
}

size_t WWWConnectionGetLength(OrbelWWWConnectionDelegate* delegate)
{
    return delegate->GetLength();
}

const std::string& WWWConnectionGetURL(OrbelWWWConnectionDelegate* delegate)
{
    return delegate->GetUrl();
}

bool WWWConnectionIsRunning(OrbelWWWConnectionDelegate* delegate)
{
    return delegate->IsRunning();
}

void WWWConnectionAbort(OrbelWWWConnectionDelegate* delegate)
{
    delegate->Abort();
}
