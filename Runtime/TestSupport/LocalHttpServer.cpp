/*
 * Accepts connections on a loopback socket and serves them one after another on a single
 * background thread. For each connection the thread reads one request, appends it to the log,
 * passes it to the handler with a connection object to answer through, and closes the socket. The
 * log is shared with the test's thread under a mutex. A pipe carries the stop signal, so that the
 * destructor can end a thread that is blocked waiting for connections.
 */
#include "TestSupport/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

std::string HttpServerRequest::Header(const std::string& name, bool* present) const
{
    // The first match wins when a header is repeated. An empty value and a missing header both
    // give "", and only the flag tells them apart.
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
        {
            if (present)
                *present = true;
            return header.second;
        }
    if (present)
        *present = false;
    return std::string();
}

bool HttpServerConnection::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error result; without it SIGPIPE could end the test process.
        const ssize_t n = send(m_Fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

bool HttpServerConnection::Respond(int status, const std::string& reason, const std::string& body,
                                   const std::vector<std::pair<std::string, std::string>>& headers)
{
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const auto& header : headers)
        response += header.first + ": " + header.second + "\r\n";
    // The length counts the bytes of the body, so "hi" gives 2. It is added after the caller's
    // headers, which therefore should not carry their own.
    response += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return Send(response);
}

bool HttpServerConnection::WaitForPeerClose(int milliseconds)
{
    pollfd entry = {m_Fd, POLLIN, 0};
    // Waits in slices of 10 ms, so 25 allows up to three polls and 0 allows none.
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        if (poll(&entry, 1, 10) > 0)
        {
            char byte;
            // Zero means the peer ended its stream, and an error counts as closed too. A byte that
            // does arrive is dropped and the wait goes on.
            if (recv(m_Fd, &byte, 1, MSG_DONTWAIT) <= 0)
                return true;
        }
    }
    return false;
}

LocalHttpServer::LocalHttpServer(Handler handler) : m_Handler(std::move(handler))
{
    m_Listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_Listen, 16);
    socklen_t length = sizeof(address);
    getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    if (pipe(m_StopPipe) != 0)
        m_StopPipe[0] = m_StopPipe[1] = -1;
    // Started last, because Run uses the listening socket and the pipe at once.
    m_Thread = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    if (m_StopPipe[1] >= 0)
    {
        // The byte is never read: it only makes the pipe's read end readable, which wakes the poll
        // in Run.
        const char stop = 1;
        (void)!write(m_StopPipe[1], &stop, 1);
    }
    // Waits for a handler still at work, and comes before the closes because the thread uses these
    // descriptors until it returns.
    m_Thread.join();
    close(m_Listen);
    close(m_StopPipe[0]);
    close(m_StopPipe[1]);
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<HttpServerRequest> LocalHttpServer::GetRequests()
{
    // The caller gets a copy made under the lock, since the server thread may append at any
    // moment.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

bool LocalHttpServer::ReadRequest(int fd, HttpServerRequest& request)
{
    std::string data;
    char buffer[4096];
    size_t headerEnd;
    // The blank line can arrive split over two reads, so the whole of the data is searched again
    // after each one.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return false;
        data.append(buffer, size_t(n));
    }
    size_t lineEnd = data.find("\r\n");
    const std::string requestLine = data.substr(0, lineEnd);
    const size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // The target lies between the first and the last space: in "GET /a HTTP/1.1" these are at 3
    // and 6, which leaves two characters, "/a".
    request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
    size_t at = lineEnd + 2;
    // The last header line ends at headerEnd, so the step past its line break ends the loop.
    // Without any headers the loop is not entered.
    while (at < headerEnd)
    {
        lineEnd = data.find("\r\n", at);
        const std::string line = data.substr(at, lineEnd - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            request.headers.push_back({line.substr(0, colon), line.substr(value)});
        }
        at = lineEnd + 2;
    }
    // The reads above may already have taken in the start of the body, so only the rest is still
    // to be received.
    request.body = data.substr(headerEnd + 4);
    // A missing Content-Length parses as 0, and then nothing more is awaited.
    const size_t length = size_t(std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10));
    while (request.body.size() < length)
    {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return false;
        request.body.append(buffer, size_t(n));
    }
    return true;
}

void LocalHttpServer::Run()
{
    for (;;)
    {
        pollfd entries[2] = {{m_Listen, POLLIN, 0}, {m_StopPipe[0], POLLIN, 0}};
        // Blocks without a time limit. The stop pipe is checked before accept, so a stop wins over
        // a connection that is waiting.
        if (poll(entries, 2, -1) < 0 || (entries[1].revents & POLLIN))
            return;
        const int fd = accept(m_Listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        HttpServerRequest request;
        // A request cut short by the peer is neither logged nor handled; its socket is just
        // closed.
        if (ReadRequest(fd, request))
        {
            {
                // The lock covers only the append. The handler runs outside it, so it may take its
                // time or call GetRequests itself without a deadlock.
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
            }
            HttpServerConnection connection(fd);
            m_Handler(request, connection);
        }
        // HttpServerConnection does not close the descriptor, so it is done here for handled and
        // failed requests alike.
        close(fd);
    }
}
