/*
 * Exposes the master server interface and the network manager as free functions taking plain
 * numbers, flags and strings. State stays in those two singletons: nothing is cached here, and a
 * function that needs one fetches its pointer anew on each call. When the pointer is null, setters
 * do nothing and plain getters answer with false, zero or an empty string. Host entries are picked
 * by index and service addresses by number, through the helpers at the top. Changing a service
 * address is a read, modify and write back of the whole address.
 */
#include "Networking/Bindings/MasterServerBindings.h"

#include "Networking/ConnectionTester.h"
#include "Networking/MasterServerInterface.h"
#include "Networking/NetworkManager.h"

#include "NetworkKit/AddressUtilities.h"

#include "Foundation/Logging/LogAssert.h"

#include <cerrno>
#include <cstdlib>

namespace
{
// The result points into the master's polled list rather than to a copy, so callers read what they
// need at once and do not keep it. With three hosts, indices 0 to 2 give an entry, while -1 and 3
// give null.
const HostEntry* Host(int index)
{
    const MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (master == nullptr || index < 0 || static_cast<size_t>(index) >= master->PollHostList().size())
        return nullptr;
    return &master->PollHostList()[static_cast<size_t>(index)];
}

// Any number other than 0 or 1 selects the proxy, so 2, 7 and -1 all mean the same service. The
// address comes back by value; editing it changes nothing until SetServiceAddress stores it.
SystemAddress ServiceAddress(NetworkManager& manager, int service)
{
    return service == 0   ? manager.GetFacilitatorAddress()
           : service == 1 ? manager.GetConnectionTesterAddress()
                          : manager.GetProxyAddress();
}

// The numbering must match ServiceAddress, or the setters below would read one service's address
// and write it over another's.
void SetServiceAddress(NetworkManager& manager, int service, const SystemAddress& address)
{
    if (service == 0)
        manager.SetFacilitatorAddress(address);
    else if (service == 1)
        manager.SetConnectionTesterAddress(address);
    else
        manager.SetProxyAddress(address);
}
} // namespace

std::string ScriptMasterServer_GetAddress()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    return master != nullptr ? master->GetAddress() : std::string();
}

void ScriptMasterServer_SetAddress(const std::string& address)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetAddress(address);
}

int ScriptMasterServer_GetPort()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    return master != nullptr ? master->GetPort() : 0;
}

void ScriptMasterServer_SetPort(int port)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetPort(port);
}

int ScriptMasterServer_GetUpdateRate()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    return master != nullptr ? master->GetUpdateRate() : 0;
}

void ScriptMasterServer_SetUpdateRate(int seconds)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetUpdateRate(seconds);
}

bool ScriptMasterServer_GetDedicatedServer()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    return master != nullptr && master->GetDedicatedServer();
}

void ScriptMasterServer_SetDedicatedServer(bool dedicated)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetDedicatedServer(dedicated);
}

// Hands back no hosts itself; they are read through the host count and the per-index getters,
// which look at whatever the list holds at that moment.
void ScriptMasterServer_RequestHostList(const std::string& gameType)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->QueryHostList(gameType);
}

void ScriptMasterServer_RegisterHost(const std::string& gameType, const std::string& gameName,
                                     const std::string& comment)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->RegisterHost(gameType, gameName, comment);
}

void ScriptMasterServer_UnregisterHost()
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->UnregisterHost();
}

void ScriptMasterServer_ClearHostList()
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->ClearHostList();
}

int ScriptMasterServer_GetHostCount()
{
    const MasterServerInterface* master = GetMasterServerInterfacePtr();
    return master != nullptr ? static_cast<int>(master->PollHostList().size()) : 0;
}

// An index out of range and an unknown field both give an empty string, which a caller cannot tell
// from an entry whose text is empty.
std::string ScriptMasterServer_GetHostText(int index, int field)
{
    const HostEntry* host = Host(index);
    if (host == nullptr)
        return std::string();
    switch (field)
    {
    case 0: return host->gameType;
    case 1: return host->gameName;
    case 2: return host->comment;
    case 3: return host->guid;
    default: return std::string();
    }
}

// Shares its index rule with the text getter but has its own field numbering: 3 is the guid there
// and the port here.
int ScriptMasterServer_GetHostNumber(int index, int field)
{
    const HostEntry* host = Host(index);
    if (host == nullptr)
        return 0;
    switch (field)
    {
    case 0: return host->useNat;
    case 1: return host->connectedPlayers;
    case 2: return host->playerLimit;
    case 3: return host->port;
    case 4: return host->passwordProtected ? 1 : 0;
    default: return 0;
    }
}

std::vector<std::string> ScriptMasterServer_GetHostIPs(int index)
{
    const HostEntry* host = Host(index);
    return host != nullptr ? host->IP : std::vector<std::string>();
}

// Returns -2 without a manager and -3 when the text is no usable identity; otherwise the manager's
// own result is passed through.
int ScriptNetwork_ConnectToGuid(const std::string& guid, const std::string& password)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return -2;
    KitGuid target;
    // strtoull would accept leading spaces and a sign, turning "-1" into the largest value, so
    // only digits are let through. Twenty is the length of the largest 64-bit number,
    // 18446744073709551615.
    const bool digits = !guid.empty() && guid.size() <= 20 && guid.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
    {
        // strtoull leaves errno alone on success, so an old error would otherwise look like a
        // failed conversion. Twenty nines pass the digit test but overflow and set it.
        errno = 0;
        target.value = std::strtoull(guid.c_str(), nullptr, 10);
    }
    // The order matters: errno means something only if the conversion ran, that is, when digits is
    // true.
    if (!digits || errno != 0 || !target.IsAssigned())
    {
        ErrorString(("Cannot connect to '" + guid + "': not a connection identity").c_str());
        return -3;
    }
    return manager->ConnectToGUID(target, 0, password);
}

int ScriptNetwork_TestConnection(bool natTest, bool force)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->TestConnection(natTest, force) : kTestUndetermined;
}

bool ScriptNetwork_HavePublicAddress()
{
    return HavePublicAddress();
}

bool ScriptNetwork_GetUseNat()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->GetUseNat();
}

void ScriptNetwork_SetUseNat(bool useNat)
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->SetUseNat(useNat);
}

bool ScriptNetwork_GetUseProxy()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->GetUseProxy();
}

void ScriptNetwork_SetUseProxy(bool useProxy)
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->SetUseProxy(useProxy);
}

std::string ScriptNetwork_GetProxyPassword()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetProxyPassword() : std::string();
}

void ScriptNetwork_SetProxyPassword(const std::string& password)
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->SetProxyPassword(password);
}

std::string ScriptNetwork_GetServiceAddress(int service)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return std::string();
    // This is a local copy, so a default host filled in below is not stored back by this function.
    SystemAddress address = ServiceAddress(*manager, service);
    // An unset address reads as the default host it stands for.
    manager->ResolveDefaultHost(address, "Cannot resolve the service's default host");
    return address.ToString(false);
}

void ScriptNetwork_SetServiceAddress(int service, const std::string& text)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    // Starting from the current address keeps its port, as only the binary address is replaced. A
    // failed lookup returns before the store, leaving the manager's address as it was.
    SystemAddress address = ServiceAddress(*manager, service);
    if (!ResolveHostName(text.c_str(), address.binaryAddress))
    {
        ErrorString(("Cannot resolve address '" + text + "'").c_str());
        return;
    }
    SetServiceAddress(*manager, service, address);
}

// Reads the stored port as it stands, without the default host lookup that the address getter
// does.
int ScriptNetwork_GetServicePort(int service)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? ServiceAddress(*manager, service).port : 0;
}

void ScriptNetwork_SetServicePort(int service, int port)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    // Checked before the cast to 16 bits, which would wrap 65536 to 0 and -1 to 65535.
    if (port < 0 || port > 65535)
    {
        ErrorString("A service port must be from 0 to 65535");
        return;
    }
    SystemAddress address = ServiceAddress(*manager, service);
    address.port = static_cast<uint16_t>(port);
    SetServiceAddress(*manager, service, address);
}
