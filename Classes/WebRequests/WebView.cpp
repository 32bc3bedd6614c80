#include "WebRequests/WebView.h"

#include "Player/PlayerStartup.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"

std::string EscapeHtmlText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string MakeWebViewErrorPage(const std::string& description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeHtmlText(description) +
           "</font></center></html>";
}

WebViewController::WebViewController()
    : m_WebViewFrame{0, 16, 320, 432}, m_CloseButtonFrame{0, 448, 320, 32}, m_CloseTitle("Close")
{
}

WebViewController::~WebViewController()
{
    StopLoading();
    m_Shown = false;
}

void WebViewController::StopLoading()
{
    if (m_Transfer)
        HttpClient::Get().Cancel(m_Transfer);
    m_Transfer = nullptr;
}

void WebViewController::Load(const std::string& url)
{
    m_Shown = true;
    m_StatusBarShown = true;
    StopLoading();
    m_Received.clear();
    m_Page.clear();
    LogString(FormatString("Web view: showing %s", UrlWithoutCredentials(url).c_str()).c_str());
    HttpRequestSpec request;
    request.url = url;
    WebViewDidStartLoad();
    m_Transfer = HttpClient::Get().Start(request, this);
}

void WebViewController::Action()
{
    StopLoading();
    m_Shown = false;
    m_StatusBarShown = false;
    PlayerSetPauseState(0);
}

void WebViewController::WebViewDidFailLoadWithError(const std::string& description)
{
    m_Page = MakeWebViewErrorPage(description);
}

void WebViewController::OnResponse(int, int64_t, const std::string&)
{
    // A page is shown whatever its status, as the server sent it.
}

void WebViewController::OnData(const uint8_t* bytes, size_t length)
{
    m_Received.append(reinterpret_cast<const char*>(bytes), length);
}

void WebViewController::OnFinished()
{
    m_Transfer = nullptr;
    m_Page = m_Received;
    WebViewDidFinishLoad();
}

void WebViewController::OnFailed(const std::string& message)
{
    m_Transfer = nullptr;
    WebViewDidFailLoadWithError(message);
}
