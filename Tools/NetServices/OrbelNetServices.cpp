// OrbelNetServices: the master server, NAT facilitator, relay proxy and connection tester on
// 127.0.0.1, for games on this machine to register, find and reach each other.
//   OrbelNetServices [--seconds N] [--nat-type 0-4] [--free-ports]
// Runs until stopped (SIGINT or SIGTERM) or for N seconds; prints one line with each service's
// address once every service listens, and exits 1 when a port cannot be opened. --free-ports
// puts each service on a port the system picks instead of its own, so that several copies (a
// test run beside another) never meet on one port; the line tells the ports.

#include "NetServices.h"

#include "NetworkKit/EnetKitPeer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace
{
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int)
{
    gStop = 1;
}

std::unique_ptr<NetworkKitPeer> LoopbackPeer()
{
    std::unique_ptr<EnetKitPeer> peer(new EnetKitPeer());
    peer->SetBindAddress("127.0.0.1");
    return std::unique_ptr<NetworkKitPeer>(std::move(peer));
}

int Usage(const char* problem)
{
    std::fprintf(stderr, "OrbelNetServices: %s\nusage: OrbelNetServices [--seconds N] [--nat-type 0-4] [--free-ports]\n", problem);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    double seconds = 0.0;
    int natType = 0;
    bool freePorts = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        char* end = nullptr;
        if (arg == "--seconds" && i + 1 < argc)
        {
            seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds > 0.0))
                return Usage("--seconds needs a positive number");
        }
        else if (arg == "--nat-type" && i + 1 < argc)
        {
            natType = static_cast<int>(std::strtol(argv[++i], &end, 10));
            if (*end != '\0' || natType < 0 || natType > 4)
                return Usage("--nat-type needs 0 to 4");
        }
        else if (arg == "--free-ports")
            freePorts = true;
        else
            return Usage(("unknown argument '" + arg + "'").c_str());
    }
    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);

    MasterServerService master(LoopbackPeer());
    FacilitatorService facilitator(LoopbackPeer());
    ProxyService proxy(LoopbackPeer());
    ConnectionTesterService tester(LoopbackPeer());
    tester.natType = natType;
    struct Listed
    {
        NetService* service;
        uint16_t port;
        const char* name;
    };
    const Listed services[] = {{&master, kMasterServerPort, "master server"},
                               {&facilitator, kFacilitatorPort, "facilitator"},
                               {&proxy, kProxyPort, "proxy"},
                               {&tester, kTesterPort, "connection tester"}};
    std::string listening;
    for (const Listed& listed : services)
    {
        if (!listed.service->Start(freePorts ? 0 : listed.port))
        {
            if (freePorts)
                std::fprintf(stderr, "OrbelNetServices: cannot open a port for the %s on 127.0.0.1\n", listed.name);
            else
                std::fprintf(stderr, "OrbelNetServices: cannot open the %s's port %u on 127.0.0.1\n", listed.name,
                             listed.port);
            return 1;
        }
        const unsigned bound = listed.service->GetPeer().GetInternalID().port;
        listening += std::string(listening.empty() ? "" : ", ") + listed.name + " 127.0.0.1:" + std::to_string(bound);
    }
    std::printf("OrbelNetServices: %s\n", listening.c_str());
    std::fflush(stdout);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!gStop)
    {
        for (const Listed& listed : services)
            listed.service->Update();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (seconds > 0.0 && (now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) * 1e-9 >= seconds)
            break;
        timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
    std::printf("OrbelNetServices: stopped\n");
    return 0;
}
