#pragma once
// The platform's download request: a GET, or a POST when a body of at least one byte is given,
// run by a connection delegate on the player's HTTP client. Statuses outside 200-299 end it
// with "<status>: <text>"; received bytes are handed to the request base as they arrive.
#include "Loading/WWW.h"

class OrbelWWWConnectionDelegate;

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const uint8_t* body, int bodyLength, const HeaderMap& headers, bool cached, int cacheVersion,
              uint32_t expectedCrc);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetSize() override;
    size_t GetPartialSize() const override;
    double GetETA() const override { return m_Done ? 0.0 : m_TimeLeft; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() const override;
    float GetUploadProgress() const override { return m_ResponseReceived ? 1.0f : float(m_UploadProgress); }
    const std::string& GetUrl() const override;
    std::string GetResponseHeaders() override { return m_ResponseHeaders; }
    bool IsDownloadingDone() const override { return m_Done; }
    // Pumps the HTTP client until the transfer ended, then finishes the web stream.
    void FinishWebStream() override;
    int GetRequestType() const override { return kPlainDownload; }
    bool IsTransferDone() const override { return m_Done; }

    void BlockUntilDone() { FinishWebStream(); }
    void FeedWebStream(bool finished) { FeedWebStreamBytes(finished); }
    // The announced length, else the size the web stream's header declares (0 before it arrived).
    uint32_t GetExpectedDownloadSize() const;

    // The connection's callbacks.
    void OnResponse(int status, int32_t expectedLength, const std::string* headerText);
    void OnHTTPStatusError(int status, const char* statusText);
    void OnDataProgress(size_t received, int32_t expectedLength);
    void OnFinished();
    void OnConnectionFailed(const char* message);
    void OnUploadProgress(uint32_t written, uint32_t expected);

private:
    OrbelWWWConnectionDelegate* m_Connection = nullptr;
    std::string m_ResponseHeaders;
    double m_StartTime = 0;
    double m_TimeLeft = 0;
    double m_UploadProgress = 0;
    int32_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
};

// Makes every WWW::Create an iPhoneWWW.
void InstallPlatformWebRequests();
