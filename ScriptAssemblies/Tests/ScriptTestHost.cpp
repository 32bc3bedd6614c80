// Runs the NUnit console runner inside the engine's embedded runtime: the runtime starts from a
// data folder, the engine assembly loads (every declared internal call must be registered), then
// the runner executes the given test assemblies in the same domain.
//   ScriptTestHost <data folder> <nunit-console.exe> <test assembly>...
#include "ApplicationTestNatives.h"
#include "Mono/MonoRuntime.h"
#include "Mono/Tests/SceneObjectRuntime.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/environment.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <data folder> <nunit-console.exe> <test assembly>...\n", argv[0]);
        return 2;
    }
    if (!StartScriptingRuntime(argv[1]))
    {
        std::printf("   %s\n", "mono intialization failed");
        return 1;
    }
    StartSceneObjectRuntime({&RegisterClass_TimeManager, &RegisterClass_DelayedCallManager});
    char folder[] = "/tmp/scripttestsXXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::fprintf(stderr, "cannot make the tests' preferences folder\n");
        return 1;
    }
    StartApplicationTestServices(std::string(folder) + "/tests.prefs");
    const std::vector<std::string> unregistered = CheckInternalCallRegistrations(0);
    if (!unregistered.empty())
    {
        std::fprintf(stderr, "%zu internal calls of the engine assembly have no registration\n", unregistered.size());
        return 1;
    }

    MonoDomain* domain = mono_domain_get();
    MonoAssembly* runner = mono_domain_assembly_open(domain, argv[2]);
    if (runner == nullptr)
    {
        std::fprintf(stderr, "cannot open the test runner %s\n", argv[2]);
        return 1;
    }
    std::vector<char*> runnerArgs = {argv[2]};
    for (int i = 3; i < argc; ++i)
        runnerArgs.push_back(argv[i]);
    // The tests run on this, the engine's main thread, as scripts do in the player.
    static char nologo[] = "-nologo", noshadow[] = "-noshadow", domainNone[] = "-domain=None",
                singleProcess[] = "-process=Single", noResult[] = "-noresult", noThread[] = "-nothread";
    for (char* option : {nologo, noshadow, domainNone, singleProcess, noResult, noThread})
        runnerArgs.push_back(option);
    const int result = mono_jit_exec(domain, runner, static_cast<int>(runnerArgs.size()), runnerArgs.data());
    const int exitCode = mono_environment_exitcode_get();
    StopApplicationTestServices();
    std::filesystem::remove_all(folder);
    std::fflush(stdout);
    return result != 0 ? result : exitCode;
}
