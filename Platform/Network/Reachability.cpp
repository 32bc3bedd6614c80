/*
 * Derives reachability from the local interface list alone; no packet is sent.
 */
#include "Network/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool HasNonLoopbackInterfaceUp()
{
    ifaddrs* list = nullptr;
    // A failed query counts as having no interface.
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
    {
        // Entries can lack an address, so null is tested before the family is read.
        if (entry->ifa_addr == nullptr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = entry->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

bool InterfaceReachability::GetReachabilityFlags(unsigned* flags)
{
    *flags = HasNonLoopbackInterfaceUp() ? unsigned(kReachable) : 0u;
    // True says the flags were obtained, even when they are 0.
    return true;
}

void InstallNetworkReachability()
{
    // Static, so the registered pointer stays valid after this returns.
    static InterfaceReachability reachability;
    SetNetworkReachability(&reachability);
}
