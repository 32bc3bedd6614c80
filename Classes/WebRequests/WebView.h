#pragma once
// A web page shown over the game with a Close button. This host draws no page: the controller
// logs the page it would show and fetches it on the player's HTTP client, so a page that cannot
// be loaded shows the error page; closing hides both views and resumes the player.
#include "Network/HttpClient.h"

#include <string>

struct WebViewFrame
{
    float x, y, width, height; // points
};

// The error page of a failed load, the description HTML-escaped.
std::string MakeWebViewErrorPage(const std::string& description);
// "&", "<", ">", '"' and "'" as character references.
std::string EscapeHtmlText(const std::string& text);

class WebViewController : private HttpTransferDelegate
{
public:
    // Builds the web view and the Close button at their fixed frames.
    WebViewController();
    // Removes both views.
    ~WebViewController();
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Shows the views over the game with the status bar and loads the page.
    void Load(const std::string& url);
    // The Close button: both views go, the status bar is hidden and the player runs (pause 0).
    void Action();

    void WebViewDidStartLoad() {}
    void WebViewDidFinishLoad() {}
    void WebViewDidFailLoadWithError(const std::string& description);

    bool IsShown() const { return m_Shown; }
    bool IsStatusBarShown() const { return m_StatusBarShown; }
    bool IsLoading() const { return m_Transfer != nullptr; }
    // The page shown: what the address answered, or the error page.
    const std::string& GetPageText() const { return m_Page; }
    const WebViewFrame& GetWebViewFrame() const { return m_WebViewFrame; }
    const WebViewFrame& GetCloseButtonFrame() const { return m_CloseButtonFrame; }
    const std::string& GetCloseButtonTitle() const { return m_CloseTitle; }

private:
    void StopLoading();
    void OnResponse(int status, int64_t expectedLength, const std::string& headerText) override;
    void OnData(const uint8_t* bytes, size_t length) override;
    void OnUploadProgress(uint64_t, uint64_t) override {}
    void OnFinished() override;
    void OnFailed(const std::string& message) override;

    WebViewFrame m_WebViewFrame;
    WebViewFrame m_CloseButtonFrame;
    std::string m_CloseTitle;
    HttpTransfer* m_Transfer = nullptr;
    std::string m_Received;
    std::string m_Page;
    bool m_Shown = false;
    bool m_StatusBarShown = false;
};
