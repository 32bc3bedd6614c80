// The player executable: runs the start of the engine's process and its clean shutdown, and
// reports what it did.
#include "PlayerStartup.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageHandler.h"

#include "Foundation/BuildInfo.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Utilities/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace
{
const char kUsage[] =
    "usage: OrbelPlayer [--help]\n"
    "\n"
    "Starts the engine on the main thread (main thread recorded, memory manager set up,\n"
    "runtime initialise callbacks run), registers every engine class with the class registry\n"
    "and builds the derivation table, runs the class initialise callbacks, then shuts down\n"
    "through the class and runtime clean-up callbacks. Prints the registered classes and the\n"
    "memory in use per memory label after start-up and at exit.\n"
    "\n"
    "Exit codes: 0 clean run, 1 memory still in use at exit, 2 bad argument.\n";

struct LabelUse
{
    int labels = 0;
    long long bytes = 0;
    long long blocks = 0;
};

// Prints every label with live blocks; answers the totals.
LabelUse PrintMemoryInUse()
{
    EngineMemoryManager& manager = GetEngineMemoryManager();
    LabelUse total;
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        const long long bytes = manager.GetLabelAllocatedBytes(label);
        const long long blocks = manager.GetLabelAllocationCount(label);
        if (bytes == 0 && blocks == 0)
            continue;
        std::printf("  %-20s %12lld B in %lld blocks\n", GetMemoryLabelName(label), bytes, blocks);
        ++total.labels;
        total.bytes += bytes;
        total.blocks += blocks;
    }
    return total;
}
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "OrbelPlayer: unknown argument '%s'\n\n%s", argv[i], kUsage);
        return 2;
    }

    std::printf("OrbelPlayer %s\n", GetEngineVersionString());
    SetupArgv(argc, argv);
    PlayerEarlyInit();
    std::printf("Start-up: main thread recorded, memory manager set up (%d allocators), runtime initialise callbacks run\n",
                GetEngineMemoryManager().GetAllocatorCount());

    RegisterAllClasses();
    RunClassRegistrations();
    int tableSlots = 0;
    for (int classID = 0; classID < kClassCount; ++classID)
        tableSlots += IsClassRegistered(classID) ? 1 : 0;
    std::printf("Classes registered: %d\n", GetRegisteredClassCount());
    for (int classID = 0; classID <= 4095; ++classID)
    {
        if (const ClassRecord* record = Object::FindClassRecord(classID))
        {
            std::printf("  %4d %-24s base %s%s\n", classID, record->name,
                        record->base ? record->base->name : "-", record->isAbstract ? " (abstract)" : "");
        }
    }
    std::printf("Derivation table: %d of %d class IDs registered\n", tableSlots, kClassCount);
    CreateMessageHandler();
    RunClassInitCallbacks();
    std::printf("Class initialise callbacks run\n");
    RunClassPostInitCallbacks();
    BuildMessageTable();
    std::printf("Messages: %d numbered\n", GetMessageHandler().GetMessageCount());

    std::printf("Memory in use after start-up:\n");
    const LabelUse started = PrintMemoryInUse();
    std::printf("  %lld B in %lld blocks under %d labels\n", started.bytes, started.blocks, started.labels);

    RunClassCleanupCallbacks();
    PlayerRuntimeCleanup();
    std::printf("Shutdown: class clean-up and runtime clean-up callbacks run\n");

    // The memory shutdown releases the main thread's temporary stack, so the report follows it.
    PlayerMemoryShutdown();
    std::printf("Memory in use at exit:\n");
    const LabelUse left = PrintMemoryInUse();
    if (left.labels != 0)
    {
        std::printf("  %lld B in %lld blocks still in use under %d labels\n", left.bytes, left.blocks, left.labels);
        std::fprintf(stderr, "OrbelPlayer: memory still in use at exit\n");
        return 1;
    }
    std::printf("  0 B under each of the %d labels\n", static_cast<int>(kMemLabelCount));
    return 0;
}
