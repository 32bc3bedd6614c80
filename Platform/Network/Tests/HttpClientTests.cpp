/*
 * Exercises the HTTP client against a local server and a temporary file, without outside network
 * access. A recorder logs each callback as text, so one string comparison checks both which
 * callbacks came and in what order. Since callbacks run only while the client is pumped, the tests
 * pump in a loop until the recorder sees an end or the client has no transfers left.
 */
#include "TestSupport/LocalHttpServer.h"

#include "Network/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
// Records every callback in order.
struct Recorder : HttpTransferDelegate
{
    std::string events;
    std::string body;
    int status = 0;
    // Starts at -1 so that a delivered length of 0 differs from no response at all.
    int64_t length = -1;
    std::string headers;
    bool ended = false;
    // When set, OnResponse cancels the transfer, so transfer must be filled in before the first
    // Pump.
    HttpClient* cancelOnResponse = nullptr;
    HttpTransfer* transfer = nullptr;

    void OnResponse(int s, int64_t l, const std::string& h) override
    {
        events += "response|";
        status = s;
        length = l;
        headers = h;
        if (cancelOnResponse)
            cancelOnResponse->Cancel(transfer);
    }
    void OnData(const uint8_t* bytes, size_t n) override
    {
        // Neighbouring chunks are logged once, because how a body is split depends on the network.
        // The size test keeps the subtraction from wrapping on a short log.
        if (events.size() < 5 || events.compare(events.size() - 5, 5, "data|") != 0)
            events += "data|";
        body.append(reinterpret_cast<const char*>(bytes), n);
    }
    void OnUploadProgress(uint64_t, uint64_t) override {}
    void OnFinished() override
    {
        events += "finished|";
        ended = true;
    }
    void OnFailed(const std::string& message) override
    {
        events += "failed:" + message + "|";
        ended = true;
    }
};

bool RunToEnd(HttpClient& client, Recorder& recorder)
{
    // Bounded at 2000 rounds of up to 10 ms, about 20 seconds of waiting, so a stuck transfer
    // fails the test rather than hanging it.
    for (int i = 0; i < 2000 && !recorder.ended && client.GetTransferCount() > 0; ++i)
        client.Pump(10);
    return recorder.ended;
}

TEST(HttpClient, CallbacksComeInOrderAndOnlyFromThePump)
{
    LocalHttpServer server([](const HttpServerRequest&, HttpServerConnection& connection) {
        connection.Respond(200, "OK", "hello", {{"X-One", "1"}});
    });
    HttpClient client;
    Recorder recorder;
    HttpRequestSpec request;
    request.url = server.Url("/");
    client.Start(request, &recorder);
    // Start alone must not call the delegate.
    EXPECT_EQ(recorder.events, "");
    ASSERT_TRUE(RunToEnd(client, recorder));
    EXPECT_EQ(recorder.events, "response|data|finished|");
    EXPECT_EQ(recorder.status, 200);
    EXPECT_EQ(recorder.length, 5);
    EXPECT_EQ(recorder.body, "hello");
    EXPECT_NE(recorder.headers.find("X-One: 1\n"), std::string::npos);
    // The status line is not part of the header text.
    EXPECT_EQ(recorder.headers.find("HTTP/1.1"), std::string::npos);
    EXPECT_EQ(client.GetTransferCount(), 0);
}

TEST(HttpClient, ACancelInsideACallbackEndsTheTransferWithoutMoreCallbacks)
{
    LocalHttpServer server([](const HttpServerRequest&, HttpServerConnection& connection) {
        connection.Respond(200, "OK", std::string(50000, 'x'));
    });
    HttpClient client;
    Recorder recorder;
    recorder.cancelOnResponse = &client;
    HttpRequestSpec request;
    request.url = server.Url("/");
    // Assigning the pointer after Start is early enough, since no callback can come before the
    // pump below.
    recorder.transfer = client.Start(request, &recorder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // RunToEnd would report failure here: a cancelled transfer never sets ended. The transfer
    // count shows the removal, and the deadline limits the wait.
    while (client.GetTransferCount() > 0 && std::chrono::steady_clock::now() < deadline)
        client.Pump(10);
    EXPECT_EQ(client.GetTransferCount(), 0);
    EXPECT_EQ(recorder.events, "response|");
    EXPECT_EQ(recorder.body, "");
}

TEST(HttpClient, FileAddressesAnswerAsStatus200WithoutLengthOrHeaders)
{
    // The process id keeps test processes running at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() / ("http_client_" + std::to_string(getpid()))).string();
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // it is read.
    std::ofstream(path) << "from a file";
    HttpClient client;
    Recorder recorder;
    HttpRequestSpec request;
    request.url = "file://" + path;
    client.Start(request, &recorder);
    ASSERT_TRUE(RunToEnd(client, recorder));
    EXPECT_EQ(recorder.events, "response|data|finished|");
    EXPECT_EQ(recorder.status, 200);
    // The file has 11 bytes, but a length is announced only for http and https.
    EXPECT_EQ(recorder.length, 0);
    EXPECT_EQ(recorder.headers, "");
    EXPECT_EQ(recorder.body, "from a file");
    std::remove(path.c_str());
}

TEST(HttpClient, HeaderBytesThatCanBeSent)
{
    // Covers an empty value, which is allowed, and an empty name, a space, a colon, line breaks
    // and the DEL code, which are not.
    const struct
    {
        const char* name;
        const char* value;
        bool sendable;
    } cases[] = {
        {"Content-Type", "text/plain; charset=utf-8", true},
        {"X-A", "", true},
        {"", "x", false},
        {"Bad Name", "x", false},
        {"Colon:", "x", false},
        {"X-A", "one\r\nX-B: two", false},
        {"X-A", "line\nfeed", false},
        {"X-\x7f", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSendableHeader(c.name, c.value), c.sendable) << c.name << "=" << c.value;
    // Kept out of the table because a C string would stop at the NUL; the explicit length of 8
    // keeps "nul", the NUL and "byte" together.
    EXPECT_EQ(IsSendableHeader("X-A", std::string("nul\0byte", 8)), false);
    EXPECT_STREQ(HttpStatusText(404), "Not Found");
    EXPECT_STREQ(HttpStatusText(299), "Unknown Status");
}
} // namespace
