#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A UDP relay on 127.0.0.1 between one client and a server port: it records every datagram (a
// tap on the wire) and drops a fixed pattern of them (every dropEvery-th in each direction, 0 for
// none), so loss is the same on every run.
class UdpRelay
{
public:
    UdpRelay(uint16_t serverPort, int dropEvery) : m_DropEvery(dropEvery)
    {
        m_Socket = socket(AF_INET, SOCK_DGRAM, 0);
        m_Upstream = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Socket, reinterpret_cast<sockaddr*>(&any), sizeof(any));
        bind(m_Upstream, reinterpret_cast<sockaddr*>(&any), sizeof(any));
        socklen_t length = sizeof(any);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&any), &length);
        m_Port = ntohs(any.sin_port);
        m_Server.sin_family = AF_INET;
        m_Server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_Server.sin_port = htons(serverPort);
        m_Thread = std::thread([this] { Run(); });
    }
    ~UdpRelay()
    {
        m_Stop = true;
        m_Thread.join();
        close(m_Socket);
        close(m_Upstream);
    }
    uint16_t GetPort() const { return m_Port; }
    // Every datagram seen so far, both directions, concatenated.
    std::string Tapped()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Tapped;
    }
    int Dropped() const { return m_DroppedCount; }
    // Flips the last bit of the next datagram from the client longer than `bytes` (a message
    // changed on the way).
    void FlipNextLongerThan(size_t bytes) { m_FlipLongerThan = bytes; }

private:
    void Run()
    {
        uint8_t buffer[65536];
        int seen[2] = {0, 0};
        while (!m_Stop)
        {
            pollfd fds[2] = {{m_Socket, POLLIN, 0}, {m_Upstream, POLLIN, 0}};
            if (poll(fds, 2, 10) <= 0)
                continue;
            for (int side = 0; side < 2; ++side)
            {
                if (!(fds[side].revents & POLLIN))
                    continue;
                sockaddr_in from{};
                socklen_t length = sizeof(from);
                const ssize_t n = recvfrom(fds[side].fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
                if (n <= 0)
                    continue;
                {
                    std::lock_guard<std::mutex> hold(m_Lock);
                    m_Tapped.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
                }
                if (side == 0)
                    m_Client = from;
                if (m_DropEvery > 0 && ++seen[side] % m_DropEvery == 0)
                {
                    ++m_DroppedCount;
                    continue;
                }
                if (side == 0 && m_FlipLongerThan > 0 && static_cast<size_t>(n) > m_FlipLongerThan)
                {
                    buffer[n - 1] ^= 1;
                    m_FlipLongerThan = 0;
                }
                if (side == 0)
                    sendto(m_Upstream, buffer, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&m_Server), sizeof(m_Server));
                else if (m_Client.sin_port != 0)
                    sendto(m_Socket, buffer, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&m_Client), sizeof(m_Client));
            }
        }
    }

    int m_Socket = -1;
    int m_Upstream = -1;
    uint16_t m_Port = 0;
    int m_DropEvery = 0;
    std::atomic<int> m_DroppedCount{0};
    std::atomic<size_t> m_FlipLongerThan{0};
    sockaddr_in m_Server{};
    sockaddr_in m_Client{};
    std::atomic<bool> m_Stop{false};
    std::mutex m_Lock;
    std::string m_Tapped;
    std::thread m_Thread;
};
