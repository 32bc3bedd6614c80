#pragma once
// A small HTTP server for tests on 127.0.0.1 (an ephemeral port): one request per connection,
// handled on the server's thread by the test's handler, every request kept in a log.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct HttpServerRequest
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The value of the first header of that name (any case), or "" (present: whether it was sent).
    std::string Header(const std::string& name, bool* present = nullptr) const;
};

class HttpServerConnection
{
public:
    explicit HttpServerConnection(int fd) : m_Fd(fd) {}
    // False once the peer has gone.
    bool Send(const std::string& bytes);
    // A whole response with Content-Length and "Connection: close".
    bool Respond(int status, const std::string& reason, const std::string& body,
                 const std::vector<std::pair<std::string, std::string>>& headers = {});
    // Waits up to the time for the peer to close the connection; true when it did.
    bool WaitForPeerClose(int milliseconds);

private:
    int m_Fd;
};

class LocalHttpServer
{
public:
    typedef std::function<void(const HttpServerRequest&, HttpServerConnection&)> Handler;
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();

    int GetPort() const { return m_Port; }
    std::string Url(const std::string& path) const;
    std::vector<HttpServerRequest> GetRequests();

private:
    void Run();
    bool ReadRequest(int fd, HttpServerRequest& request);

    Handler m_Handler;
    int m_Listen = -1;
    int m_Port = 0;
    int m_StopPipe[2] = {-1, -1};
    std::mutex m_Mutex;
    std::vector<HttpServerRequest> m_Requests; // guarded by m_Mutex
    std::thread m_Thread;
};
