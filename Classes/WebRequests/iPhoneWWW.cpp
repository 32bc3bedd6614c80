#include "WebRequests/iPhoneWWW.h"

#include "WebRequests/WWWConnection.h"

#include "Foundation/Memory/Allocation.h"
#include "Network/HttpClient.h"
#include "Scene/TimeManager.h"

#include <cstdio>

namespace
{
WWW* CreateIPhoneWWW(const std::string& url, const uint8_t* body, int bodyLength, const WWW::HeaderMap& headers, bool cached,
                     int cacheVersion, uint32_t expectedCrc)
{
    return ORBEL_NEW(iPhoneWWW, kMemNetwork)(url.c_str(), body, bodyLength, headers, cached, cacheVersion, expectedCrc);
}
} // namespace

void InstallPlatformWebRequests()
{
    WWW::SetPlatformFactory(&CreateIPhoneWWW);
}

iPhoneWWW::iPhoneWWW(const char* url, const uint8_t* body, int bodyLength, const HeaderMap& headers, bool cached,
                     int cacheVersion, uint32_t expectedCrc)
    : WWW(cached, cacheVersion, expectedCrc)
{
    m_StartTime = GetTimeSinceStartup();
    if (body && bodyLength >= 1)
        m_Connection = WWWConnectionStartPost(this, headers, url, body, size_t(bodyLength));
    else
        m_Connection = WWWConnectionStartGet(this, headers, url);
}

iPhoneWWW::~iPhoneWWW()
{
    WWWConnectionDestroy(m_Connection);
}

const uint8_t* iPhoneWWW::GetData()
{
    return WWWConnectionGetBytes(m_Connection);
}

const uint8_t* iPhoneWWW::GetPartialData() const
{
    return WWWConnectionGetBytes(m_Connection);
}

size_t iPhoneWWW::GetSize()
{
    return WWWConnectionGetLength(m_Connection);
}

size_t iPhoneWWW::GetPartialSize() const
{
    return WWWConnectionGetLength(m_Connection);
}

void iPhoneWWW::Cancel()
{
    if (!m_Done)
        WWWConnectionAbort(m_Connection);
}

float iPhoneWWW::GetProgress() const
{
    if (m_Done)
        return 1.0f;
    if (m_ExpectedLength == 0)
        return 0.0f;
    const float progress = float(double(WWWConnectionGetLength(m_Connection)) / double(uint32_t(m_ExpectedLength)));
    return progress < 1.0f ? progress : 1.0f;
}

const std::string& iPhoneWWW::GetUrl() const
{
    return WWWConnectionGetURL(m_Connection);
}

void iPhoneWWW::FinishWebStream()
{
    // The transfer's callbacks come from the client's pump: run it here while waiting (not from
    // inside the pump's own callbacks, where it cannot run again).
    HttpClient& client = HttpClient::Get();
    while (!m_Done && WWWConnectionIsRunning(m_Connection) && !client.IsPumping())
        client.Pump(50);
    if (m_Done)
        WWW::FinishWebStream();
}

uint32_t iPhoneWWW::GetExpectedDownloadSize() const
{
    return m_ExpectedLength != 0 ? uint32_t(m_ExpectedLength) : GetWebStreamCompleteSize();
}

void iPhoneWWW::OnResponse(int, int32_t expectedLength, const std::string* headerText)
{
    m_ResponseReceived = true;
    m_ExpectedLength = expectedLength;
    if (headerText)
        m_ResponseHeaders = *headerText;
}

void iPhoneWWW::OnHTTPStatusError(int status, const char* statusText)
{
    char code[9];
    std::snprintf(code, sizeof(code), "%d: ", status);
    SetError(std::string(code) + statusText);
    m_Done = true;
}

void iPhoneWWW::OnDataProgress(size_t received, int32_t expectedLength)
{
    m_TimeLeft = EstimateTimeLeft(received, size_t(uint32_t(expectedLength)), m_StartTime);
    FeedWebStream(false);
}

void iPhoneWWW::OnFinished()
{
    m_Done = true;
    FeedWebStream(true);
}

void iPhoneWWW::OnConnectionFailed(const char* message)
{
    m_Done = true;
    SetError(message);
    FeedWebStream(true);
}

void iPhoneWWW::OnUploadProgress(uint32_t written, uint32_t expected)
{
    m_UploadProgress = expected ? double(float(written) / float(expected)) : 0.0;
}
