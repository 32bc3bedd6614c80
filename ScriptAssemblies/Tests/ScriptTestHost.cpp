// Runs the NUnit console runner inside the engine's embedded runtime: the runtime starts from a
// data folder, the engine assembly and the game's script assemblies load (every declared internal
// call must be registered), the player's classes come up (the player's own class list) with the
// time, script and physics managers, then the runner executes the given test assemblies in the
// same domain. As in the player, the loading thread joins the script runtime, so the script
// behaviours of a loaded level keep their stored fields. The scripts get a 960 x 640 screen and one display; with --api 2 or
// --api 3 a headless graphics device runs at exactly that OpenGL ES level. The preferences live in
// a file of the run's own, or in the file ORBEL_TEST_PREFERENCES names.
//   ScriptTestHost [--api 2|3] <data folder> <nunit-console.exe> <test assembly>...
#include "ApplicationTestNatives.h"
#include "MaterialTestNatives.h"
#include "ResourceTestNatives.h"
#include "ScreenTestNatives.h"
#include "Camera/RenderManager.h"
#include "DemoData/DemoDataWriter.h"
#include "Mono/MonoManager.h"
#include "Networking/MasterServerInterface.h"
#include "Networking/NetworkManager.h"
#include "Mono/MonoRuntime.h"
#include "Mono/NativeEntries.h"
#include "TestSupport/SceneObjectRuntime.h"
#include "ObjectModel/GameManager.h"
#include "Physics/PhysicsManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Player/PreloadManager.h"
#include "TestSupport/TempFolder.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/environment.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

extern const NativeEntry kTestHostNativeEntries[];
extern const size_t kTestHostNativeEntriesCount;

int main(int argc, char** argv)
{
    int apiLevel = 0;
    if (argc > 2 && std::string(argv[1]) == "--api")
    {
        apiLevel = std::atoi(argv[2]);
        if (apiLevel != 2 && apiLevel != 3)
        {
            std::fprintf(stderr, "--api needs 2 or 3\n");
            return 2;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s [--api 2|3] <data folder> <nunit-console.exe> <test assembly>...\n", argv[0]);
        return 2;
    }
    // The device comes first: the driver's version is pinned before anything starts EGL.
    if (!StartTestScreen(apiLevel))
    {
        std::fprintf(stderr, "no headless OpenGL ES %d.0 device\n", apiLevel);
        return 1;
    }
    // The game's script assemblies join the engine's, as the game folder's script manager lists
    // them for the player: the host then knows their classes as script classes (their nested
    // serializable classes among the stored fields of behaviours).
    const std::vector<std::string> scriptAssemblies = DemoDataOptions().assemblyNames;
    if (!StartScriptingRuntime(argv[1], std::vector<std::string>(scriptAssemblies.begin() + 2, scriptAssemblies.end())))
    {
        std::printf("   %s\n", "mono intialization failed");
        return 1;
    }
    RegisterNativeEntries(kTestHostNativeEntries, kTestHostNativeEntriesCount);
    SetPreloadThreadScriptingHooks(&AttachThreadToScriptRuntime, &DetachThreadFromScriptRuntime);
    StartSceneObjectRuntime();
    StartMaterialTestServices();
    std::string folderPath = TemporaryRoot() + "/scripttestsXXXXXX";
    const char* folder = mkdtemp(folderPath.data());
    if (folder == nullptr)
    {
        std::fprintf(stderr, "cannot make the tests' preferences folder in %s\n", TemporaryRoot().c_str());
        return 1;
    }
    // A test that starts the host again hands the new process its preferences file.
    const char* preferences = std::getenv("ORBEL_TEST_PREFERENCES");
    StartApplicationTestServices(preferences != nullptr && *preferences != 0 ? std::string(preferences) : std::string(folder) + "/tests.prefs");
    StartResourceTestServices(folder);
    // Cameras made by the tests join the render manager.
    InitializeRenderManager();
    SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
    SetManagerInContext(kPhysics2DSettingsIndex, CreateGameManagerFromCode(Physics2DSettings::kClassID));
    // The networking tests run a server on this machine.
    SetManagerInContext(kNetworkManagerIndex, CreateGameManagerFromCode(NetworkManager::kClassID));
    SetManagerInContext(kMasterServerInterfaceIndex, CreateGameManagerFromCode(MasterServerInterface::kClassID));
    SetManagerInContext(kMonoManagerIndex, Object::CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<std::string> unregistered = CheckInternalCallRegistrations(0);
    if (!unregistered.empty())
    {
        std::fprintf(stderr, "%zu internal calls of the engine assembly have no registration\n", unregistered.size());
        return 1;
    }

    PublishTestDisplays();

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
    // The tests run on this, the engine's main thread, as scripts do in the player. The runner
    // prints no progress dots: they come from its event thread and would land in the console
    // text that tests capture.
    static char nologo[] = "-nologo", noshadow[] = "-noshadow", domainNone[] = "-domain=None",
                singleProcess[] = "-process=Single", noResult[] = "-noresult", noThread[] = "-nothread", noDots[] = "-nodots";
    for (char* option : {nologo, noshadow, domainNone, singleProcess, noResult, noThread, noDots})
        runnerArgs.push_back(option);
    const int result = mono_jit_exec(domain, runner, static_cast<int>(runnerArgs.size()), runnerArgs.data());
    const int exitCode = mono_environment_exitcode_get();
    StopApplicationTestServices();
    std::filesystem::remove_all(folder);
    std::fflush(stdout);
    StopTestScreen();
    return result != 0 ? result : exitCode;
}
