// OrbelDataBuilder: writes the demo game's data folder (see DemoDataWriter.h).
//   OrbelDataBuilder FOLDER [--idle N] [--rendering-path N] [--rendering-size WxH] [--effects NAME,...] [--no-reverb-zones]
//                    [--demo-content FOLDER] [--game [--game-content FOLDER]]
#include "DemoData/DemoBundleWriter.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoGameCenter.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "Mono/MonoRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Physics/PhysicsModule.h"
#include "Player/PlayerStartup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <unistd.h>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: OrbelDataBuilder FOLDER [--idle N] [--rendering-path N] [--rendering-size WxH]\n"
                         "                        [--effects NAME,...] [--no-reverb-zones] [--authorization-request MODE]\n"
                         "                        [--demo-content FOLDER] [--game [--game-content FOLDER]]\n"
                         "Writes mainData, level0 and the shared-assets files into FOLDER\n"
                         "and the Game Center catalogue beside it;\n"
                         "--idle adds N idle game objects to each level;\n"
                         "--rendering-path puts the demo's cameras on path N (0 vertex lit,\n"
                         "1 forward, the default, 2 light pre-pass);\n"
                         "--rendering-size has the HUD's script ask for that rendering size\n"
                         "(1 to 4096 a side) as it starts;\n"
                         "--effects puts the named image effects on the first level's Main Camera,\n"
                         "in that order (TapBlurEffect, BlurOverlayEffect, SwirlEffect, ...);\n"
                         "--no-reverb-zones leaves the first level's reverb zones out;\n"
                         "--authorization-request has a script of the first level ask for the user\n"
                         "authorization MODE (1 to 255) as it starts and log the answer;\n"
                         "--game writes the game's folder instead: its level Level01, its own\n"
                         "bundle identifier and the catalogue beside it (no demo bundles);\n"
                         "--game-content reads the game's content files from FOLDER instead of\n"
                         "the build's Tools/GameContent/Content;\n"
                         "--demo-content reads the demo's content files from FOLDER instead of\n"
                         "the build's Tools/DemoData/Content.\n");
    return 2;
}

// A whole number from low to high, the whole text.
bool ParseWhole(const char* text, long low, long high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < low || value > high)
        return false;
    out = int(value);
    return true;
}

// Names separated by commas, each an effect the builder knows; none empty.
bool ParseEffects(const char* text, std::vector<std::string>& effects)
{
    std::string rest = text;
    for (;;)
    {
        const size_t comma = rest.find(',');
        const std::string name = rest.substr(0, comma);
        if (FindDemoCameraEffect(name) == nullptr)
        {
            std::fprintf(stderr, "OrbelDataBuilder: unknown image effect \"%s\"\n", name.c_str());
            return false;
        }
        effects.push_back(name);
        if (comma == std::string::npos)
            return true;
        rest = rest.substr(comma + 1);
    }
}

// The folder the build writes into, beside the target on the same file system (so its files move
// over the target's by renaming), hidden and of this process alone.
std::string ScratchFolderBeside(const std::string& target)
{
    return JoinPath(PathParent(target), "." + PathLastComponent(target) + ".building-" + std::to_string(getpid()));
}

// Every file under `from` moved to the same place under `to`, over a file of its name there; the
// target's other files (the build's script assemblies beside the data) stay.
bool MoveFilesOver(const std::string& from, const std::string& to, std::string* error)
{
    std::set<std::string> entries;
    if (!ListDirectoryEntries(from, entries))
        return *error = "cannot list " + from, false;
    for (const std::string& entry : entries)
    {
        const std::string into = JoinPath(to, PathLastComponent(entry));
        if (DirectoryExistsAtPath(entry))
        {
            if (!DirectoryExistsAtPath(into) && !CreateDirectoryAtPath(into))
                return *error = "cannot create " + into, false;
            if (!MoveFilesOver(entry, into, error))
                return false;
        }
        else if (!RenamePath(entry, into))
            return *error = "cannot move the built " + PathLastComponent(entry) + " to " + into, false;
    }
    return true;
}

// "WxH", each side a whole number from 1 to 4096.
bool ParseSize(const char* text, int& width, int& height)
{
    const char* x = std::strchr(text, 'x');
    if (x == nullptr)
        return false;
    const std::string first(text, x);
    return ParseWhole(first.c_str(), 1, 4096, width) && ParseWhole(x + 1, 1, 4096, height);
}
}

int main(int argc, char** argv)
{
    std::string folder;
    DemoDataOptions options;
    bool game = false;
    for (int i = 1; i < argc; ++i)
        game = game || std::strcmp(argv[i], "--game") == 0;
    if (game)
        options = GameDataOptions();
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--game") == 0)
            continue;
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
        {
            if (!ParseWhole(argv[++i], 0, 1000000, options.extraIdleGameObjects))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--rendering-path") == 0 && i + 1 < argc)
        {
            if (!ParseWhole(argv[++i], 0, 2, options.renderingPath))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--rendering-size") == 0 && i + 1 < argc)
        {
            if (!ParseSize(argv[++i], options.hudRenderingWidth, options.hudRenderingHeight))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--effects") == 0 && i + 1 < argc)
        {
            if (!ParseEffects(argv[++i], options.cameraEffects))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--authorization-request") == 0 && i + 1 < argc)
        {
            if (!ParseWhole(argv[++i], 1, 255, options.authorizationRequestMode))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--game-content") == 0 && i + 1 < argc)
            options.gameContentFolder = argv[++i];
        else if (std::strcmp(argv[i], "--demo-content") == 0 && i + 1 < argc)
            options.demoContentFolder = argv[++i];
        else if (std::strcmp(argv[i], "--no-reverb-zones") == 0)
            options.reverbZones = false;
        else if (argv[i][0] != '-' && folder.empty())
            folder = argv[i];
        else
            return Usage();
    }
    if (folder.empty())
        return Usage();
    // From the working folder, whatever base folder the engine's start-up sets.
    if (folder[0] != '/')
    {
        char here[4096];
        if (getcwd(here, sizeof(here)) == nullptr)
        {
            std::fprintf(stderr, "OrbelDataBuilder: cannot tell the working folder\n");
            return 1;
        }
        folder = JoinPath(here, folder);
    }
    if (!CreateDirectoryRecursive(folder))
    {
        std::fprintf(stderr, "OrbelDataBuilder: cannot create %s\n", folder.c_str());
        return 1;
    }

    RuntimeInitialize();
    RegisterAllClasses();
    RunClassRegistrations();
    InitManagerContext();
    // Script behaviours are written with their managed instances, their fields laid out as the
    // player reads them from the compiled assemblies the build put in its own data folder. After
    // the classes are registered: the runtime pairs each registered class with its script class.
    const std::vector<std::string> scriptAssemblies(options.assemblyNames.begin() + 2, options.assemblyNames.end());
    if (!StartScriptingRuntime(ORBEL_BUILT_ASSEMBLIES_FOLDER, scriptAssemblies))
    {
        std::fprintf(stderr, "OrbelDataBuilder: the script runtime does not start on %s/Managed\n", ORBEL_BUILT_ASSEMBLIES_FOLDER);
        return 1;
    }
    // The physics manager writes the settings the kit holds, so the kit runs while it is written.
    PhysicsModuleInitialize();
    // The folder is written whole into a scratch folder first and moved over the target only when
    // every file of it was written: a build that stops leaves the target as it was, never part
    // old and part new.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string scratch = ScratchFolderBeside(folder);
    std::string error;
    const bool written = CreateDirectoryAtPath(scratch) && WriteDemoDataFolder(scratch, options, &error) &&
                         (game || WriteDemoBundles(scratch, &error)) && WriteDemoGameCenterCatalogue(folder, &error) &&
                         MoveFilesOver(scratch, folder, &error);
    if (!written && error.empty())
        error = "cannot create " + scratch;
    RemovePathRecursively(scratch);
    PhysicsModuleCleanup();
    RunClassCleanupCallbacks();
    RuntimeCleanup();
    if (!written)
    {
        std::fprintf(stderr, "OrbelDataBuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
