/*
 * Finds this machine's IPv4 addresses, resolves and classifies addresses, and measures ICMP round
 * trips with plain sockets. GetLocalIP asks the system which source address it would use and falls
 * back on the interface list; HavePublicAddress runs that list through IsPublicAddress. A PingTime
 * is a reference-counted record that a worker thread fills in while other threads poll it under
 * its lock. PingWorker holds a reference for every ping it has accepted and needs Update called
 * repeatedly, since a finished ping does not start the next one.
 */
#include "NetworkKit/AddressUtilities.h"

#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
std::string gProbeTarget = "8.8.8.8";

// Reads errno, so it has to run before close() or another call that may change it; the error paths
// below keep that order.
void PrintSystemError(const char* text)
{
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(errno));
}

std::string FirstInterfaceAddress()
{
    char addresses[10][16];
    return GetInterfaceAddresses(addresses) > 0 ? std::string(addresses[0]) : std::string("0.0.0.0");
}
} // namespace

void SetLocalAddressProbeTarget(const std::string& dottedAddress)
{
    gProbeTarget = dottedAddress;
}

std::string GetLocalIP()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
    {
        PrintSystemError("GetLocalIP: Error setting socket");
        return "0.0.0.0";
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(80);
    if (inet_pton(AF_INET, gProbeTarget.c_str(), &target.sin_addr) != 1 ||
        connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
    {
        PrintSystemError("GetLocalIP: Error during connect");
        close(fd);
        return FirstInterfaceAddress();
    }
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    // After the connect, the socket's own address is the source address the system chose for the
    // route to the probe target.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        PrintSystemError("GetLocalIP: Error using getsockname");
        close(fd);
        return FirstInterfaceAddress();
    }
    close(fd);
    char text[INET_ADDRSTRLEN] = "0.0.0.0";
    inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text));
    return text;
}

bool ResolveHostName(const char* host, uint32_t& networkOrderAddress)
{
    if (host == nullptr || host[0] == '\0')
        return false;
    // Dotted text is converted directly and does not go through the resolver.
    in_addr parsed{};
    if (inet_pton(AF_INET, host, &parsed) == 1)
    {
        networkOrderAddress = parsed.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The AF_INET hint makes this cast valid. The first result is taken, and it is copied before
    // the list is freed.
    networkOrderAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

int GetInterfaceAddresses(char addresses[10][16])
{
    std::memset(addresses, 0, 10 * 16);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        PrintSystemError("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = list; entry != nullptr && count < 10; entry = entry->ifa_next)
    {
        // An interface may have no address at all, so the null test has to come before the family
        // is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, addresses[count], 16) == nullptr)
        {
            ConsolePrintf("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        if (std::strcmp(addresses[count], "127.0.0.1") == 0)
        {
            std::memset(addresses[count], 0, 16);
            continue;
        }
        ++count;
    }
    freeifaddrs(list);
    return count;
}

bool IsPublicAddress(uint32_t networkOrderAddress)
{
    const uint32_t a = ntohl(networkOrderAddress);
    auto within = [a](uint32_t low, uint32_t high) { return a >= low && a <= high; };
    return !(within(0x0A000001u, 0x0AFFFFFEu) || within(0xA9FE0001u, 0xA9FEFFFEu) || within(0xAC100001u, 0xAC1FFFFEu) ||
             within(0xC0A80001u, 0xC0A8FFFEu) || a == 0x7F000001u);
}

bool HavePublicAddress()
{
    char addresses[10][16];
    const int count = GetInterfaceAddresses(addresses);
    for (int i = 0; i < count; ++i)
    {
        in_addr address{};
        if (inet_pton(AF_INET, addresses[i], &address) == 1 && IsPublicAddress(address.s_addr))
            return true;
    }
    return false;
}

uint16_t ICMPChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero: 01 02 03 sums to 0x0102
    // + 0x0300 = 0x0402, and the result is 0xFBFD.
    if (length % 2 != 0)
        sum += static_cast<uint32_t>(bytes[length - 1] << 8);
    // Folding in the carry can produce another one, hence a loop: 0x1FFFF becomes 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<uint16_t>(~sum & 0xFFFFu);
}

void BuildICMPEchoRequest(uint8_t request[64])
{
    std::memset(request, 0, 64);
    request[0] = 8;
    std::memset(request + 8, 'X', 55);
    // The checksum field must still be zero here. The words add up to 0x9B148, which folds to
    // 0xB151, so 0x4EAE is stored as 4E AE.
    const uint16_t checksum = ICMPChecksum(request, 64);
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum & 0xFF);
}

// The new record starts with one reference, which belongs to the caller.
PingTime* PingTime::Create(const std::string& address)
{
    return new PingTime(address);
}

void PingTime::Retain()
{
    Mutex::AutoLock hold(m_Lock);
    ++m_References;
}

void PingTime::Release()
{
    m_Lock.Lock();
    const bool last = --m_References == 0;
    m_Lock.Unlock();
    // Deletion waits until the lock is released, because the mutex is a member of the object being
    // destroyed.
    if (last)
        delete this;
}

int PingTime::GetTime()
{
    Mutex::AutoLock hold(m_Lock);
    return m_Time;
}

bool PingTime::IsDone()
{
    Mutex::AutoLock hold(m_Lock);
    return m_Done;
}

std::string PingTime::GetAddress()
{
    Mutex::AutoLock hold(m_Lock);
    return m_Address;
}

// Blocks for up to the receive time-out, so it works on a copy of the address and holds the lock
// only at the start and the end; the getters stay responsive meanwhile. m_Done turns true after a
// reply or a failed recv.
void PingTime::Run()
{
    std::string address;
    {
        Mutex::AutoLock hold(m_Lock);
        m_Time = -1;
        m_Done = false;
        address = m_Address;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (address.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        return;
    }
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
    {
        errno = EINVAL;
        PrintSystemError("Ping: Error during connect");
        return;
    }
    // A datagram ICMP socket, not SOCK_RAW, which would need elevated rights.
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
    {
        PrintSystemError("Ping: Error creating socket");
        return;
    }
    timeval timeout{1, 0};
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        PrintSystemError("Ping: Error setting socket options");
        close(fd);
        return;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
    {
        PrintSystemError("Ping: Error during connect");
        close(fd);
        return;
    }
    uint8_t request[64];
    BuildICMPEchoRequest(request);
    const uint64_t sentAt = KitMonotonicMilliseconds(nullptr);
    if (send(fd, request, sizeof(request), 0) != static_cast<ssize_t>(sizeof(request)))
    {
        PrintSystemError("Ping: Error sending ICMP packet");
        close(fd);
        return;
    }
    uint8_t reply[64];
    const ssize_t received = recv(fd, reply, sizeof(reply), 0);
    int result = -1;
    if (received < 0)
        PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
    else if (received == 0)
    {
        ConsolePrintf("%s", "Ping: Nothing to receive");
        close(fd);
        return;
    }
    else
        result = static_cast<int>(KitMonotonicMilliseconds(nullptr) - sentAt);
    if (close(fd) != 0)
        PrintSystemError("Ping: Error closing socket");
    // Both fields change under one hold of the lock, so whoever sees IsDone() true also gets the
    // matching time.
    Mutex::AutoLock hold(m_Lock);
    m_Time = result;
    m_Done = true;
}

PingWorker::~PingWorker()
{
    Shutdown();
}

int PingWorker::Run(void* ping)
{
    PingTime* record = static_cast<PingTime*>(ping);
    record->Run();
    // Gives back the reference StartPing took; this may destroy the record.
    record->Release();
    return 0;
}

void PingWorker::StartPing(PingTime* ping)
{
    ping->Retain();
    // A ping also queues behind waiting ones when the thread is idle, otherwise it would overtake
    // them.
    if (m_Thread.IsRunning() || !m_Queue.empty())
    {
        m_Queue.push_back(ping);
        return;
    }
    m_Thread.Join(0);
    m_Thread.Start(&PingWorker::Run, ping);
}

void PingWorker::Update()
{
    if (m_Queue.empty() || m_Thread.IsRunning())
        return;
    // The queue's reference passes to the thread, where PingWorker::Run releases it, so none is
    // released here.
    PingTime* next = m_Queue.front();
    m_Queue.pop_front();
    m_Thread.Join(0);
    m_Thread.Start(&PingWorker::Run, next);
}

void PingWorker::Shutdown()
{
    // Joining first means no ping is running when the queue is emptied. Queued pings are released
    // without being sent, and a second call finds an empty queue.
    m_Thread.Join(1);
    for (PingTime* ping : m_Queue)
        ping->Release();
    m_Queue.clear();
}
