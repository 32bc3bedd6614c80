#include "TestSupport/LoadingTestSupport.h"
#include "TestSupport/LocalHttpServer.h"

#include "Network/HttpClient.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "Player/PlayerStartup.h"
#include "WebRequests/WebView.h"

#include <gtest/gtest.h>

namespace
{
bool PumpUntilLoaded(const WebViewController& view)
{
    for (int i = 0; i < 2000 && view.IsLoading(); ++i)
        HttpClient::Get().Pump(10);
    return !view.IsLoading();
}

TEST(WebView, ErrorTextIsEscapedIntoTheErrorPage)
{
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Couldn't connect", "Couldn&#39;t connect"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & \"b\"", "a &amp; &quot;b&quot;"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeHtmlText(c.text), c.escaped) << c.text;
    EXPECT_EQ(MakeWebViewErrorPage("<x>"), "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;x&gt;</font></center></html>");
}

// The player's pause state needs its settings in place.
class WebViewTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        m_Settings = CreateGameManagerFromCode(BuildSettings::kClassID);
        SetManagerInContext(kBuildSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        PlayerSetPauseState(0);
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        DeleteObjectNow(m_Settings);
        LoadingTest::TearDown();
    }
    Object* m_Settings = nullptr;
};

TEST_F(WebViewTest, APageIsFetchedAFailingOneShowsTheErrorPageAndClosingResumesThePlayer)
{
    LocalHttpServer server([](const HttpServerRequest& request, HttpServerConnection& connection) {
        if (request.target == "/page")
            connection.Respond(200, "OK", "<html>ride</html>");
        else
            connection.Respond(404, "Not Found", "<html>no such page</html>");
    });
    WebViewController view;
    // The frames are fixed, whatever the screen.
    EXPECT_EQ(view.GetWebViewFrame().y, 16.0f);
    EXPECT_EQ(view.GetWebViewFrame().height, 432.0f);
    EXPECT_EQ(view.GetCloseButtonFrame().y, 448.0f);
    EXPECT_EQ(view.GetCloseButtonFrame().width, 320.0f);
    EXPECT_EQ(view.GetCloseButtonTitle(), "Close");
    EXPECT_FALSE(view.IsShown());

    const struct
    {
        std::string url;
        std::string page; // a prefix
    } cases[] = {
        {server.Url("/page"), "<html>ride</html>"},
        {server.Url("/gone"), "<html>no such page</html>"}, // a page with an error status is still a page
        {"http://127.0.0.1:1/refused", "<html><center><font size=+5 color='red'>An error occurred:<br>"},
        {"not an address", "<html><center><font size=+5 color='red'>An error occurred:<br>"},
    };
    for (const auto& c : cases)
    {
        PlayerSetPauseState(1);
        ASSERT_EQ(PlayerGetPauseState(), 1);
        view.Load(c.url);
        EXPECT_TRUE(view.IsShown()) << c.url;
        EXPECT_TRUE(view.IsStatusBarShown()) << c.url;
        ASSERT_TRUE(PumpUntilLoaded(view)) << c.url;
        EXPECT_EQ(view.GetPageText().compare(0, c.page.size(), c.page), 0) << view.GetPageText();
        view.Action();
        EXPECT_FALSE(view.IsShown());
        EXPECT_FALSE(view.IsStatusBarShown());
        EXPECT_EQ(PlayerGetPauseState(), 0) << c.url;
    }
    // Closing while the page loads stops the transfer.
    view.Load(server.Url("/page"));
    view.Action();
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(HttpClient::Get().GetTransferCount(), 0);
}
} // namespace
