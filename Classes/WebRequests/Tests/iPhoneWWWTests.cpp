#include "TestSupport/LocalHttpServer.h"

#include "Network/HttpClient.h"
#include "WebRequests/WWWConnection.h"
#include "WebRequests/iPhoneWWW.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace
{
// Opened by the test while the server holds a response half sent.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    }
};

Gate* gGate = nullptr;
std::atomic<bool> gPeerClosed{false};

const char kCredentials[] = "Basic cmlkZXI6c2VjcmV0"; // rider:secret

void Serve(const HttpServerRequest& request, HttpServerConnection& connection)
{
    const std::string& path = request.target;
    const std::vector<std::pair<std::string, std::string>> challenge = {{"WWW-Authenticate", "Basic realm=\"ride\""}};
    if (path.rfind("/status/", 0) == 0)
    {
        const int status = std::atoi(path.c_str() + 8);
        connection.Respond(status, "Server Text", "body of " + std::to_string(status));
    }
    else if (path == "/echo")
    {
        bool hasLength = false;
        const std::string length = request.Header("Content-Length", &hasLength);
        connection.Respond(200, "OK",
                           request.method + "|" + (hasLength ? length : "none") + "|" + request.Header("X-Orbel-Version") + "|" +
                               request.body,
                           {{"X-Ride", "yes"}});
    }
    else if (path.rfind("/auth/good", 0) == 0)
    {
        if (request.Header("Authorization") == kCredentials)
            connection.Respond(200, "OK", "welcome");
        else
            connection.Respond(401, "Unauthorized", "", challenge);
    }
    else if (path == "/auth/never")
    {
        connection.Respond(401, "Unauthorized", "", challenge);
    }
    else if (path == "/held")
    {
        // Half of an announced body, then the rest once the test opens the gate.
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 200000\r\nConnection: close\r\n\r\n" + std::string(100000, 'a'));
        if (gGate && gGate->Wait())
            connection.Send(std::string(100000, 'b'));
    }
    else if (path == "/upload-held")
    {
        // The whole body was read; the answer waits for the test.
        if (gGate && gGate->Wait())
            connection.Respond(200, "OK", "stored " + std::to_string(request.body.size()));
    }
    else if (path == "/held-until-closed")
    {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n" + std::string(1000, 'a'));
        gPeerClosed = connection.WaitForPeerClose(10000);
    }
    else if (path == "/nolength")
    {
        connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nno length given");
    }
    else if (path == "/chunked")
    {
        connection.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                        "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
    }
    else if (path == "/early-close")
    {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten..");
    }
    else if (path == "/huge-header")
    {
        connection.Send("HTTP/1.1 200 OK\r\nX-Huge: " + std::string(400000, 'h') + "\r\nContent-Length: 2\r\n\r\nok");
    }
    else if (path == "/bad-status")
    {
        connection.Send("NOT HTTP AT ALL\r\n\r\n");
    }
    else
    {
        connection.Respond(404, "Not Found", "");
    }
}

class iPhoneWWWTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallPlatformWebRequests(); }
    void TearDown() override { WWW::SetPlatformFactory(nullptr); }

    // Pumps the client until the request is done (bounded: a hung transfer fails the test).
    static bool RunUntilDone(WWW* request)
    {
        for (int i = 0; i < 2000 && !request->IsDownloadingDone(); ++i)
            HttpClient::Get().Pump(10);
        return request->IsDownloadingDone();
    }
    template<class Condition>
    static bool PumpUntil(Condition condition)
    {
        for (int i = 0; i < 2000 && !condition(); ++i)
            HttpClient::Get().Pump(10);
        return condition();
    }
    static std::string Body(WWW* request)
    {
        const uint8_t* data = request->GetData();
        return data ? std::string(reinterpret_cast<const char*>(data), request->GetSize()) : std::string();
    }
    static std::string Error(WWW* request)
    {
        const char* error = request->GetError();
        return error ? error : "";
    }

    LocalHttpServer server{&Serve};
};

TEST_F(iPhoneWWWTest, StatusesBodiesAndBrokenResponses)
{
    const struct
    {
        const char* path;
        const char* error; // "" for success; a prefix otherwise
        const char* body;
    } cases[] = {
        {"/status/404", "404: Not Found", "body of 404"},
        {"/status/300", "300: Multiple Choices", ""},
        {"/status/500", "500: Internal Server Error", ""},
        {"/status/299", "", "body of 299"},
        {"/status/200", "", "body of 200"},
        {"/nolength", "", "no length given"},
        {"/chunked", "", "hello world"},
        {"/early-close", "?", nullptr},
        {"/huge-header", "?", nullptr},
        {"/bad-status", "?", nullptr},
    };
    for (const auto& c : cases)
    {
        WWW* request = WWW::Create(server.Url(c.path), nullptr, -1, {});
        ASSERT_TRUE(request);
        ASSERT_TRUE(RunUntilDone(request)) << c.path;
        EXPECT_EQ(request->GetProgress(), 1.0f) << c.path;
        EXPECT_EQ(request->GetETA(), 0.0) << c.path;
        if (std::string(c.error) == "?")
            EXPECT_FALSE(Error(request).empty()) << c.path; // the client's own words
        else
            EXPECT_EQ(Error(request), c.error) << c.path;
        if (c.body && std::string(c.error).empty())
        {
            EXPECT_EQ(Body(request), c.body) << c.path;
        }
        request->Release();
    }
}

TEST_F(iPhoneWWWTest, GetsAndPostsWithTheirHeaders)
{
    const std::string body = "name=rider&score=12";
    const struct
    {
        const char* name;
        const uint8_t* body;
        int length;
        WWW::HeaderMap headers;
        std::string expected;
    } cases[] = {
        {"GET", nullptr, -1, {}, "GET|none|4.5.3p2|"},
        {"POST", reinterpret_cast<const uint8_t*>(body.data()), int(body.size()), {}, "POST|19|4.5.3p2|" + body},
        {"POST replacing the caller's length", reinterpret_cast<const uint8_t*>(body.data()), int(body.size()),
         {{"Content-Length", "9999"}}, "POST|19|4.5.3p2|" + body},
        {"empty POST goes as GET", reinterpret_cast<const uint8_t*>(body.data()), 0, {}, "GET|none|4.5.3p2|"},
        {"POST without bytes goes as GET", nullptr, 12, {}, "GET|none|4.5.3p2|"},
    };
    for (const auto& c : cases)
    {
        WWW* request = WWW::Create(server.Url("/echo"), c.body, c.length, c.headers);
        EXPECT_EQ(request->GetUploadProgress(), 0.0f) << c.name;
        ASSERT_TRUE(RunUntilDone(request)) << c.name;
        EXPECT_EQ(Error(request), "") << c.name;
        EXPECT_EQ(Body(request), c.expected) << c.name;
        EXPECT_EQ(request->GetUploadProgress(), 1.0f) << c.name;
        EXPECT_NE(request->GetResponseHeaders().find("X-Ride: yes\n"), std::string::npos) << c.name;
        request->Release();
    }
}

TEST_F(iPhoneWWWTest, CredentialsFromTheAddressAnswerTheFirstChallengeOnly)
{
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.GetPort());
    const struct
    {
        std::string url;
        const char* error;
        size_t requests;
        std::string shownUrl;
    } cases[] = {
        {"http://rider:secret@" + hostPort + "/auth/good?drop=1#part", "", 2, "http://" + hostPort + "/auth/good#part"},
        {"http://rider:wrong@" + hostPort + "/auth/good", "401: Unauthorized", 2, "http://" + hostPort + "/auth/good"},
        {"http://rider:secret@" + hostPort + "/auth/never", "401: Unauthorized", 2, "http://" + hostPort + "/auth/never"},
        {"http://rider:@" + hostPort + "/auth/good", "401: Unauthorized", 1, "http://" + hostPort + "/auth/good"},
        {"http://" + hostPort + "/auth/good", "401: Unauthorized", 1, "http://" + hostPort + "/auth/good"},
    };
    size_t seen = 0;
    for (const auto& c : cases)
    {
        WWW* request = WWW::Create(c.url, nullptr, -1, {});
        ASSERT_TRUE(RunUntilDone(request)) << c.url;
        EXPECT_EQ(Error(request), c.error) << c.url;
        EXPECT_EQ(request->GetUrl(), c.shownUrl) << c.url;
        const std::vector<HttpServerRequest> log = server.GetRequests();
        ASSERT_EQ(log.size() - seen, c.requests) << c.url;
        // The first request never carries credentials; the query is not sent.
        EXPECT_EQ(log[seen].Header("Authorization"), "") << c.url;
        EXPECT_EQ(log[seen].target.find('?'), std::string::npos) << c.url;
        seen = log.size();
        request->Release();
    }
}

TEST_F(iPhoneWWWTest, ProgressRisesWithTheDataAndTimeLeftIsEstimated)
{
    Gate gate;
    gGate = &gate;
    iPhoneWWW* request = static_cast<iPhoneWWW*>(WWW::Create(server.Url("/held"), nullptr, -1, {}));
    EXPECT_EQ(request->GetProgress(), 0.0f);
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() >= 100000; }));
    EXPECT_EQ(request->GetSize(), 100000u);
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.5f);
    EXPECT_EQ(request->GetExpectedDownloadSize(), 200000u);
    EXPECT_FALSE(request->IsDone());
    EXPECT_GT(request->GetETA(), 0.0);
    gate.Open();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetSize(), 200000u);
    gGate = nullptr;
    request->Release();
}

TEST_F(iPhoneWWWTest, UploadProgressFollowsTheBodySentBeforeAnyResponse)
{
    Gate gate;
    gGate = &gate;
    const std::string body(1u << 20, 'u');
    WWW* request = WWW::Create(server.Url("/upload-held"), reinterpret_cast<const uint8_t*>(body.data()), int(body.size()), {});
    EXPECT_EQ(request->GetUploadProgress(), 0.0f);
    ASSERT_TRUE(PumpUntil([&] { return request->GetUploadProgress() == 1.0f; }));
    // All of it went, and no response has come: the reading is the body's own progress.
    EXPECT_EQ(request->GetResponseHeaders(), "");
    EXPECT_FALSE(request->IsDone());
    gate.Open();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(Body(request), "stored 1048576");
    gGate = nullptr;
    request->Release();
}

TEST_F(iPhoneWWWTest, CancelStopsTheTransferAtOnceAndLeavesTheRequestNotDone)
{
    gPeerClosed = false;
    WWW* request = WWW::Create(server.Url("/held-until-closed"), nullptr, -1, {});
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() > 0; }));
    request->Cancel();
    EXPECT_EQ(HttpClient::Get().GetTransferCount(), 0);
    // The server sees the connection close while it still has bytes to send.
    for (int i = 0; i < 1000 && !gPeerClosed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gPeerClosed);
    HttpClient::Get().Pump(10);
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->IsDownloadingDone());
    EXPECT_EQ(request->GetSize(), 1000u);
    request->Release();

    // After done, cancelling changes nothing.
    WWW* finished = WWW::Create(server.Url("/status/200"), nullptr, -1, {});
    ASSERT_TRUE(RunUntilDone(finished));
    finished->Cancel();
    EXPECT_TRUE(finished->IsDone());
    EXPECT_EQ(Body(finished), "body of 200");
    finished->Release();
}

TEST_F(iPhoneWWWTest, RequestsThatCannotBeMadeEndDoneWithAnError)
{
    const struct
    {
        std::string url;
        WWW::HeaderMap headers;
    } cases[] = {
        {"not a url at all", {}},
        {"http://", {}},
        {"gopher://127.0.0.1/", {}},
        {server.Url("/echo"), {{"X-Bad", "line\r\nInjected: yes"}}},
        {server.Url("/echo"), {{"Bad Name", "x"}}},
        {"http://127.0.0.1:1/refused", {}},
    };
    for (const auto& c : cases)
    {
        WWW* request = WWW::Create(c.url, nullptr, -1, c.headers);
        ASSERT_TRUE(RunUntilDone(request)) << c.url;
        EXPECT_FALSE(Error(request).empty()) << c.url;
        request->Release();
    }
    // Nothing with an injected header reached the server.
    for (const HttpServerRequest& logged : server.GetRequests())
        EXPECT_EQ(logged.Header("Injected"), "");
}

TEST_F(iPhoneWWWTest, AddressesWithCredentialsAreRebuiltWithoutThem)
{
    const struct
    {
        const char* url;
        bool hasUser;
        const char* user;
        const char* password;
        const char* rebuilt;
    } cases[] = {
        {"http://a:b@host:8080/p/q?x=1#frag", true, "a", "b", "http://host:8080/p/q#frag"},
        {"https://a@host/", true, "a", "", "https://host/"},
        {"http://host/p?x=1", false, "", "", ""},
        {"::", false, "", "", ""},
    };
    for (const auto& c : cases)
    {
        std::string user, password, rebuilt;
        EXPECT_EQ(ExtractUserPassFromUrl(c.url, user, password, rebuilt), c.hasUser) << c.url;
        EXPECT_EQ(user, c.user) << c.url;
        EXPECT_EQ(password, c.password) << c.url;
        EXPECT_EQ(rebuilt, c.rebuilt) << c.url;
    }
}
} // namespace
