#pragma once
// Whether the internet can be reached: with a network interface up other than loopback the
// host counts as reachable over a local network (never over a cellular one).
#include "ObjectModel/ModuleInterfaces.h"

class InterfaceReachability : public INetworkReachability
{
public:
    bool GetReachabilityFlags(unsigned* flags) override;
};

// Whether an interface other than loopback is up and has an address.
bool HasNonLoopbackInterfaceUp();
// Fills the engine's reachability slot.
void InstallNetworkReachability();
