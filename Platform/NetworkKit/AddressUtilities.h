#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Thread.h"

// The device's addresses and ICMP pings, straight from the operating system's sockets.

// The outside IPv4 address a UDP socket is connected towards to find the local address (no packet
// is sent: the connect only picks the route). A setting; "8.8.8.8" by default.
void SetLocalAddressProbeTarget(const std::string& dottedAddress);
// The local IPv4 address as dotted text, "0.0.0.0" when none is known.
std::string GetLocalIP();
// The dotted addresses of the interfaces that are up (127.0.0.1 left out), at most 10 slots of
// 16 characters; returns the count.
int GetInterfaceAddresses(char addresses[10][16]);
// False for the private, link-local and loopback ranges; the address in network byte order.
bool IsPublicAddress(uint32_t networkOrderAddress);
// A host name or dotted address to its IPv4 address (network byte order); false when it does not
// resolve.
bool ResolveHostName(const char* host, uint32_t& networkOrderAddress);
bool HavePublicAddress();
// The Internet checksum (RFC 1071) over big-endian 16-bit words, to be stored big-endian.
uint16_t ICMPChecksum(const uint8_t* bytes, size_t length);
// The 64-byte echo request: type 8, code 0, checksum, identifier 0, sequence 0, 55 bytes "X", 0.
void BuildICMPEchoRequest(uint8_t request[64]);

// One ping, shared by its script object and the worker thread; every field access takes the lock.
class PingTime
{
public:
    static PingTime* Create(const std::string& address);
    void Retain();
    // The last release destroys the record.
    void Release();
    int GetTime();
    bool IsDone();
    std::string GetAddress();
    // Pings on the calling thread: echo request, a reply within 1 second (time -1 on a time-out).
    void Run();

private:
    explicit PingTime(const std::string& address) : m_Address(address) {}
    ~PingTime() = default;

    Mutex m_Lock;
    int m_Time = -1;
    bool m_Done = false;
    std::string m_Address;
    int m_References = 1;
};

// The network manager's worker: pings run on its one thread, one at a time in request order.
class PingWorker
{
public:
    ~PingWorker();
    // Adds a reference for the worker; starts the thread at once when it is idle, else queues.
    void StartPing(PingTime* ping);
    // Once per frame (main thread): starts the next queued ping when the thread is idle.
    void Update();
    // Joins the thread and releases every queued ping.
    void Shutdown();
    bool IsRunning() const { return m_Thread.IsRunning(); }
    size_t GetQueuedCount() const { return m_Queue.size(); }

private:
    static int Run(void* ping);
    Thread m_Thread;
    std::deque<PingTime*> m_Queue;
};
