#include "AppEntryPoints.h"

#include "OrbelAppController.h"
#include "PlayerLoopDevice.h"
#include "PlayerOptions.h"
#include "PlayerProcess.h"
#include "StateHash.h"

#include "Social/Bindings/GameCenterBindings.h"
#include "Mono/Bindings/ScriptReleaseQueue.h"

#include "Application/DeviceInfo.h"
#include "GLContext/GLContext.h"
#include "GameView/InputFeed.h"
#include "GameView/ScreenManagerIPhone.h"
#include "GameView/WindowInput.h"
#include "IMGUI/GUIEventQueue.h"
#include "Notifications/Notifications.h"
#include "Social/LocalSocialService.h"
#include "Keyboard/Keyboard.h"
#include "Ads/AdHost.h"
#include "Video/FullScreenMovie.h"
#include "ObjectModel/PlayerSettings.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/PlatformEvents.h"
#include "PlatformInput/ScriptMessageQueue.h"
#include "PlatformInput/ScriptedInput.h"
#include "PlatformInput/TouchInput.h"
#include "Preferences/PlayerPrefs.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Input/InputManager.h"
#include "Networking/MasterServerInterface.h"
#include "Networking/NetworkManager.h"
#include "Scene/TimeManager.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptRandom.h"
#include "Mono/ScriptObjectMessages.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingInvocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Text/TextMeshGenerator.h"
#include "Player/PreloadManager.h"
#include "Player/UnusedAssetCollection.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/JobScheduler.h"
#include "Foundation/Utilities/CommandLine.h"

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace
{
// Queued platform events reach scripts as static methods of the engine's script API.
void InvokePlatformEvent(const char* className, const char* methodName)
{
    CallStaticMethodByClassName(className, methodName, nullptr);
}

PlayerOptions gOptions;
AppFinishRunFunc gFinishRun = nullptr;
std::vector<ScriptedInputEvent> gScriptedInput;
ScriptedInputPlayer* gScriptedInputPlayer = nullptr;
int gInputFrame = 0;
// The run's input as it reaches the engine, written when the run ends (--record-input); its
// destructor removes the unfinished file of a run that ends otherwise.
ScriptedInputRecorder gInputRecorder;

// An input event of the frame being fed, into the recording.
void RecordInputEvent(const ScriptedInputEvent& e)
{
    ScriptedInputEvent recorded = e;
    recorded.frame = gInputFrame;
    gInputRecorder.Record(recorded);
}

// A replayed file without a seed line (written by hand) draws the scripts' random numbers from
// this seed, so that its runs repeat too.
constexpr uint32_t kHandWrittenInputSeed = 1;
// What a replay holds the run to beside its input: the seed line and the level loads it lists.
uint32_t gReplaySeed = kHandWrittenInputSeed;
std::vector<ScriptedInputEvent> gRecordedLoads;
size_t gNextRecordedLoad = 0;
// The level loads completed since the last input frame was fed, in their order.
std::vector<ScriptedInputEvent> gLoadsSinceLastFrame;
// Set when the replay left its recording: the run stops, and writes no recording of its own.
bool gReplayLeftRecording = false;

// The scripts' random numbers: a replay draws from the file's seed (else the fixed one), any
// other run keeps the clock seed the script runtime started with; a recording stores the seed.
void SeedScriptRandomForRun()
{
    if (!GetPlayerOptions().inputPath.empty())
        SeedRandom(gReplaySeed);
    gInputRecorder.SetSeed(GetRandomSeed());
}

void OnLevelLoaded(const std::string& levelName, bool additive)
{
    ScriptedInputEvent e;
    e.kind = ScriptedInputEvent::kLevelLoaded;
    e.text = levelName;
    e.additive = additive;
    gLoadsSinceLastFrame.push_back(e);
}

std::string DescribeLoad(const ScriptedInputEvent& e)
{
    return std::string(e.additive ? "added '" : "loaded '") + e.text + "' at frame " + std::to_string(e.frame);
}

bool StandardErrorIsStandardOutput();

// The replay stops (exit code 3) with the reason on standard output and standard error, naming
// the line of the file it could not keep to.
[[noreturn]] void StopReplayLeavingRecording(const ScriptedInputEvent* recorded, const std::string& reason)
{
    const std::string& path = GetPlayerOptions().inputPath;
    const std::string where = recorded != nullptr ? path + ": line " + std::to_string(recorded->line) : path;
    const std::string message = "OrbelPlayer: " + where + ": " + reason + "; the replay stops here\n";
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    if (!StandardErrorIsStandardOutput())
    {
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
    }
    gReplayLeftRecording = true;
    AppExit(3);
}

// Headless, or in a window while recording, game time steps one frame interval per frame and
// background loads settle each step: a run repeats frame for frame. In a window on the real clock
// it does not.
bool RunsOnSteppedClock()
{
    return !GetPlayerOptions().window || !GetPlayerOptions().recordInputPath.empty();
}

// Before the input of a frame is fed: the level loads the step before it completed go into the
// recording at this frame, and a replay on the stepped clock whose file lists loads must have
// completed exactly the loads it lists for this frame, in their order; otherwise it would go on
// in another world than the recorded one.
void CheckLevelLoadsBeforeFrame()
{
    std::vector<ScriptedInputEvent> loads;
    loads.swap(gLoadsSinceLastFrame);
    for (ScriptedInputEvent& load : loads)
    {
        load.frame = gInputFrame;
        gInputRecorder.Record(load);
    }
    if (gRecordedLoads.empty() || !RunsOnSteppedClock())
        return;
    for (const ScriptedInputEvent& load : loads)
    {
        if (gNextRecordedLoad == gRecordedLoads.size())
            StopReplayLeavingRecording(&gRecordedLoads.back(), "this replay " + DescribeLoad(load) + ", after the recording's last load");
        const ScriptedInputEvent& next = gRecordedLoads[gNextRecordedLoad];
        if (next.frame != load.frame || next.text != load.text || next.additive != load.additive)
            StopReplayLeavingRecording(&next, "the recording " + DescribeLoad(next) + ", this replay " + DescribeLoad(load));
        ++gNextRecordedLoad;
    }
    if (gNextRecordedLoad < gRecordedLoads.size() && gRecordedLoads[gNextRecordedLoad].frame <= gInputFrame)
    {
        const ScriptedInputEvent& missed = gRecordedLoads[gNextRecordedLoad];
        StopReplayLeavingRecording(&missed, "the recording " + DescribeLoad(missed) + ", this replay had not loaded it by then");
    }
}

// Test-only: ORBEL_TEST_INPUT_TRACE=1 prints each frame's input state after the touch step, so
// two runs with the same input can be compared frame for frame.
bool TraceInput()
{
    static const bool trace = std::getenv("ORBEL_TEST_INPUT_TRACE") != nullptr;
    return trace;
}

int AccelerometerFrequencyFromSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->accelerometerFrequency : 0;
}

int GameViewOrientation()
{
    OrbelAppController* controller = GetAppController();
    return controller ? controller->gameView().contentOrientation() : 0;
}

// Orientations enabled for auto-rotation and the requested one, from the player settings.
void SetUpOrientationFromPlayerSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    ScreenManager* screen = GetScreenManagerUnchecked();
    if (!settings || !screen)
        return;
    screen->InitAutorotationFromPlayerSettings();
    if (settings->defaultScreenOrientation == 4)
        screen->SetRequestedOrientation(kAutoRotation);
    else
        screen->SetDefaultOrientation(settings->defaultScreenOrientation);
}

double ScriptedInputFrameSeconds()
{
    return double(FrameIntervalForTargetFrameRate(GetTargetFrameRate())) / DisplayLink::kRefreshRate;
}

// The player of the input file, made on first use; null without one.
ScriptedInputPlayer* GetScriptedInputPlayer()
{
    OrbelAppController* controller = GetAppController();
    if (gScriptedInput.empty() || !controller)
        return nullptr;
    if (!gScriptedInputPlayer)
        gScriptedInputPlayer =
            ORBEL_NEW(ScriptedInputPlayer, kMemInput)(gScriptedInput, controller->gameView().touchView(), ScriptedInputFrameSeconds());
    return gScriptedInputPlayer;
}

// The scripted events of this frame reach the touch slots, the input manager and the
// accelerometer as the platform's events would between two frames.
void FeedScriptedInput()
{
    OrbelAppController* controller = GetAppController();
    ScriptedInputPlayer* player = GetScriptedInputPlayer();
    if (!player)
        return;
    const double frameSeconds = ScriptedInputFrameSeconds();
    // In a window the file's touches and keys are the window's events, and are recorded as such.
    const bool window = GetPlayerOptions().window;
    std::vector<ScriptedInputEvent> fed;
    std::vector<ScriptedInputEvent> events = player->FeedFrame(gInputFrame, !window, &fed);
    for (const ScriptedInputEvent& e : fed)
        if (!window || (e.kind != ScriptedInputEvent::kTouch && e.kind != ScriptedInputEvent::kKey))
            RecordInputEvent(e);
    if (window)
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const ScriptedInputEvent& e) {
                                        if (DeliverScriptedEventToWindow(e, controller->gameView(), (gInputFrame + 1) * frameSeconds))
                                            return true;
                                        // A key no keyboard key stands for is applied as it is headless.
                                        if (e.kind == ScriptedInputEvent::kKey)
                                            RecordInputEvent(e);
                                        return e.kind == ScriptedInputEvent::kTouch;
                                    }),
                     events.end());
    // A quit line ends the run in this frame, as a script's quit request would.
    for (const ScriptedInputEvent& e : events)
        if (e.kind == ScriptedInputEvent::kQuit)
            RequestQuit();
    // Notifications and addresses go to the application, the rest to the input feed.
    if (Application* application = controller->application())
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const ScriptedInputEvent& e) {
                                        return DeliverScriptedPlatformEvent(*application, e) || DeliverScriptedKeyboardEvent(e) ||
                                               DeliverScriptedAdEvent(e);
                                    }),
                     events.end());
    // Sample times count from one frame before frame 0: a platform clock never reads 0.
    ApplyScriptedInputEvents(events, (gInputFrame + 1) * frameSeconds);
}

// While an advertisement or a full-screen movie covers the game the frames of the input file
// pass with the display's refreshes: advertisement lines act, a touch that ends lands on the
// movie (whose cancel view may end it), and everything else of those frames reaches nothing.
void FeedScriptedInputUnderPlatformView()
{
    ScriptedInputPlayer* player = GetScriptedInputPlayer();
    if (!player)
        return;
    for (const ScriptedInputEvent& e : player->FeedFrame(gInputFrame, false))
    {
        RecordInputEvent(e);
        if (e.kind == ScriptedInputEvent::kQuit)
            RequestQuit();
        DeliverScriptedMovieEvent(e) || DeliverScriptedAdEvent(e);
    }
    ++gInputFrame;
}

// Test-only: ORBEL_TEST_FAIL_STAGE names the start-up stage that must fail ("mono", "engine",
// "gfxdevice" or "gfx"), so the failure paths can be run.
bool ForcedFailure(const char* stage)
{
    const char* forced = std::getenv("ORBEL_TEST_FAIL_STAGE");
    return forced && std::strcmp(forced, stage) == 0;
}

// Whether standard error is the very file standard output is (a terminal, or 2>&1).
bool StandardErrorIsStandardOutput()
{
    struct stat out, err;
    if (fstat(fileno(stdout), &out) != 0 || fstat(fileno(stderr), &err) != 0)
        return false;
    return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

// The failing stage's own line and the shell's reason reach the console and, once, standard
// error, where a caller that keeps only the errors still finds why the player did not start.
[[noreturn]] void FailStartup(const char* reason)
{
    ConsolePrintf("   %s\n", reason);
    std::fflush(stdout);
    if (!StandardErrorIsStandardOutput())
    {
        std::fputs(GetStartupFailureLine().c_str(), stderr);
        std::fprintf(stderr, "   %s\n", reason);
        std::fflush(stderr);
    }
    std::exit(1);
}

// The data folder as given, made absolute against the working directory once, without a
// trailing '/': every path of the run is derived from it.
std::string ResolveDataFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (error)
        return folder;
    std::string resolved = path.lexically_normal().string();
    while (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    return resolved;
}

GfxFrameRecord gLastFrameRecord;

// The device hands over each presented frame with its statistics.
void PresentToScreen(const GfxFrameRecord& frame)
{
    gLastFrameRecord = frame;
    AppPresentFrame();
}

// --state-hash (or ORBEL_TEST_STATE_HASH=1, the tests' switch) prints a hash of the simulated
// state at the end of each player-loop step, so two runs can be compared frame by frame on what
// they simulated.
bool TraceStateHash()
{
    static const bool trace = GetPlayerOptions().stateHash || std::getenv("ORBEL_TEST_STATE_HASH") != nullptr;
    return trace;
}

// Test-only: ORBEL_TEST_WORKER_THREADS=N runs the engine's jobs on N worker threads (0 to 128)
// instead of one per processor beyond the first, so runs can be compared across worker counts.
void CreateJobSchedulerForTest()
{
    const char* text = std::getenv("ORBEL_TEST_WORKER_THREADS");
    if (text == nullptr || *text == '\0')
        return;
    char* end = nullptr;
    const long workers = std::strtol(text, &end, 10);
    if (*end != '\0' || workers < 0 || workers > 128)
    {
        std::fprintf(stderr, "OrbelPlayer: ORBEL_TEST_WORKER_THREADS needs a count from 0 to 128, not '%s'\n", text);
        std::exit(2);
    }
    CreateJobSchedulerWithWorkers(int(workers));
}

// Test-only: ORBEL_TEST_LOADING_DELAY_MS=N makes the loading thread wait N milliseconds before
// each operation it reads, as a busy machine would hold it; a replay must not change for it.
int gLoadingDelayMs = 0;
void DelayLoadingOperation()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(gLoadingDelayMs));
}
void SlowLoadingThreadForTest()
{
    const char* text = std::getenv("ORBEL_TEST_LOADING_DELAY_MS");
    gLoadingDelayMs = text != nullptr ? std::atoi(text) : 0;
    if (gLoadingDelayMs > 0)
        GetPreloadManager().SetOperationStartHook(&DelayLoadingOperation);
}

// Test-only: ORBEL_TEST_QUIT_AT_FRAME=N asks to quit during the Nth player-loop step, as a
// script's Application.Quit would; 0 when unset.
int QuitAtFrameForTest()
{
    const char* text = std::getenv("ORBEL_TEST_QUIT_AT_FRAME");
    return text ? std::atoi(text) : 0;
}

// Test-only: ORBEL_TEST_HANG_AT_FRAME=N stops the main thread for good in the Nth player-loop
// step, as a driver call that never returns would; 0 when unset.
int HangAtFrameForTest()
{
    const char* text = std::getenv("ORBEL_TEST_HANG_AT_FRAME");
    return text ? std::atoi(text) : 0;
}

int gLoopSteps = 0;
}

const PlayerOptions& GetPlayerOptions() { return gOptions; }
void SetScriptedInput(std::vector<ScriptedInputEvent> events)
{
    // The seed and the level loads are what the replay is held to, not input to feed.
    gRecordedLoads.clear();
    gNextRecordedLoad = 0;
    gReplaySeed = kHandWrittenInputSeed;
    std::vector<ScriptedInputEvent> input;
    for (ScriptedInputEvent& e : events)
    {
        if (e.kind == ScriptedInputEvent::kSeed)
            gReplaySeed = e.seed;
        else if (e.kind == ScriptedInputEvent::kLevelLoaded)
            gRecordedLoads.push_back(std::move(e));
        else
            input.push_back(std::move(e));
    }
    gScriptedInput = std::move(input);
}
void SetPlayerOptions(const PlayerOptions& options) { gOptions = options; }

int ParseCommandLine(int argc, char** argv)
{
    PlayerEarlyInit();
    SetupArgv(argc, argv);
    return 1;
}

void AppInitPlayerNoGraphics(const std::string& givenDataFolder)
{
    const std::string dataFolder = ResolveDataFolder(givenDataFolder);
    const std::string managedFolder = JoinPath(dataFolder, "Managed");
    CreateJobSchedulerForTest();
    SetDataFolder(dataFolder);
    SetDocumentsFolder(GetDocumentsFolderPath());
    SetCachesFolder(GetCachesFolderPath());
    SetLibraryFolder(GetLibraryFolderPath());
    // The script assemblies load with the script manager from "mainData".
    if (ForcedFailure("mono") || !InitializeMonoRuntime({managedFolder}, managedFolder))
        FailStartup("mono intialization failed");
    SeedScriptRandomForRun();
    SetScriptingBaseFolder(dataFolder);
    // The loading thread joins the script runtime, so the behaviours it reads keep their fields.
    SetPreloadThreadScriptingHooks(&AttachThreadToScriptRuntime, &DetachThreadFromScriptRuntime);
    // Level loads end with a full collection of the script heap.
    SetLevelLoadStep(kLevelLoadCollectScriptHeap, &CollectScriptHeap);
    // Text laid out for the old level is not kept: the cached text meshes go after the load.
    SetLevelLoadStep(kLevelLoadClearTextMeshCache, &TextMeshGenerator::Flush);
    // Level loads and Resources.UnloadUnusedAssets free the assets nothing live refers to; the
    // script bindings walk the script heap for what scripts still hold.
    InstallUnusedAssetCollector();
    SetScriptRuntimeCleanup(CleanupMonoRuntime);
    // The settings read from "mainData" already ask for preferences (the quality level).
    SetPlayerPrefsInterface(&GetPlayerPrefsStore());
    RegisterScreenManagerIPhone();
    InitScreenManager();
    // The data folder lies in the application's folder.
    std::string applicationFolder = PathParent(dataFolder);
    if (applicationFolder.empty())
        applicationFolder = "/";
    if (ForcedFailure("engine") || !PlayerInitEngineNoGraphics(dataFolder, applicationFolder))
        FailStartup("engine intialization failed");
    SetUpOrientationFromPlayerSettings();
    // On a stepped clock (headless, or a window while recording) background loads settle each
    // frame, so they take the same frames on every run and a run repeats frame for frame.
    GetPreloadManager().SetSettledLoading(RunsOnSteppedClock());
    SlowLoadingThreadForTest();
    SetPlatformEventInvoker(InvokePlatformEvent);
    SetPlayerLoopStep(kStepPlatformEvents, DeliverQueuedPlatformEvents);
    // Native code reaches scripts through the message queue, drained once a frame.
    SetScriptMessageDeliverer(SendMessageToGameObjectAtPath);
    SetPlayerLoopStep(kStepScriptMessages, DispatchScriptMessages);
    // What script finalisers queued for the main thread is released at the end of each frame.
    SetPlayerLoopStep(kStepScriptReleases, RunQueuedScriptReleases);
    // One queued Game Center result reaches scripts at the end of each frame.
    SetPlayerLoopStep(kStepPlatformCallback, DeliverQueuedPlatformCallback);
    // GUI events nobody read by the end of the frame are dropped.
    SetPlayerLoopStep(kStepGUIEventQueueClear, ClearGUIEventQueue);
    std::printf("Classes registered: %d\n", GetRegisteredClassCount());
}

void AppInitPlayerGraphics()
{
    SetCreateGfxDeviceForContext(CreatePlatformGfxDevice);
    if (ForcedFailure("gfxdevice") || !InitializeGfxDevice())
        FailStartup("gfx device intialization failed");
    InstallPlayerLoopDevice();
    NotifyGfxInited();
    if (ForcedFailure("gfx") || !PlayerInitEngineGraphics())
        FailStartup("gfx intialization failed");
    SetContentOrientationQuery(GameViewOrientation);
    SetAccelerometerFrequencyQuery(AccelerometerFrequencyFromSettings);
    StartMotionSensors();
    InitTouches();
    InstallTouchFrameStep();
}

// Test-only: ORBEL_TEST_START_SCENE=<scene> opens that scene of the build right after the first
// one, so a test can ride a level without going through the menus. An unknown name is logged and
// the first scene stays.
void LoadTestStartScene()
{
    const char* scene = std::getenv("ORBEL_TEST_START_SCENE");
    if (scene == nullptr || *scene == '\0')
        return;
    if (!LoadLevelAndWait(scene, -1, false))
        return;
    if (ITimeManagerLoop* time = GetTimeManagerLoop())
        time->ResetTime();
}

namespace
{
// The game type the demo registers with the master server and looks for there.
const char kDemoGameType[] = "OrbelDemoRace";
// --net-join master: the host list is asked for again this often until a host is listed.
constexpr double kHostListRetrySeconds = 1.0;
bool gJoiningFromMaster = false;
double gLastHostListRequest = 0.0;

double RealtimeNow()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
}

// --net-host and --net-join: the network manager starts as a server or connects as a client once
// the first level is there to hear about it; --net-master names the master server a host registers
// with and a joiner asks, --net-relay puts the relay proxy (--net-proxy names it) in between.
void StartNetworkFromOptions(const PlayerOptions& options)
{
    NetworkManager* network = GetNetworkManagerPtr();
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (network == nullptr)
        return;
    if (master != nullptr && !options.netMasterAddress.empty())
    {
        master->SetAddress(options.netMasterAddress);
        master->SetPort(options.netMasterPort);
    }
    network->SetUseProxy(options.netRelay);
    if (!options.netProxyAddress.empty())
        network->SetProxyAddress(
            SystemAddress::FromText(options.netProxyAddress.c_str(), static_cast<uint16_t>(options.netProxyPort)));
    if (options.netHostPort != 0)
    {
        network->InitializeServer(32, options.netHostPort, false);
        if (master != nullptr && !options.netMasterAddress.empty())
            master->RegisterHost(kDemoGameType, "Orbel demo race", options.netRelay ? "through the relay" : "");
    }
    else if (options.netJoinMaster && master != nullptr)
    {
        gJoiningFromMaster = true;
        gLastHostListRequest = RealtimeNow();
        master->QueryHostList(kDemoGameType);
    }
    else if (!options.netJoinAddress.empty())
        network->Connect(options.netJoinAddress, options.netJoinPort, 0, "");
}

// --net-join master, once per frame until it joins: the first listed host, by its identity when
// it is behind a NAT, else at its addresses (through the relay: its first).
void JoinFromMasterServer()
{
    NetworkManager* network = GetNetworkManagerPtr();
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (!gJoiningFromMaster || network == nullptr || master == nullptr)
        return;
    const std::vector<HostEntry>& hosts = master->PollHostList();
    if (hosts.empty() || hosts[0].IP.empty())
    {
        if (RealtimeNow() - gLastHostListRequest >= kHostListRetrySeconds)
        {
            gLastHostListRequest = RealtimeNow();
            master->QueryHostList(kDemoGameType);
        }
        return;
    }
    gJoiningFromMaster = false;
    const HostEntry host = hosts[0];
    std::printf("Joining \"%s\" at %s:%d, listed by the master server\n", host.gameName.c_str(), host.IP[0].c_str(),
                host.port);
    KitGuid guid;
    guid.value = std::strtoull(host.guid.c_str(), nullptr, 10);
    if (host.useNat != 0 && guid.IsAssigned())
        network->ConnectToGUID(guid, 0, "");
    else if (network->GetUseProxy())
        network->Connect(host.IP[0], host.port, 0, "");
    else
        network->ConnectToIPs(host.IP, host.port, 0, "");
}
} // namespace

void AppLoadFirstLevel()
{
    LoadFirstLevelAtStartup();
    StartNetworkFromOptions(GetPlayerOptions());
    LoadTestStartScene();
    // The loads the run's frames complete, from here on, are recorded and held to the replay's.
    SetLevelLoadedHook(&OnLevelLoaded);
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->BeginFrameStats();
}

bool IsQuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->quitting;
}

void RequestQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->quitting = true;
}

void AppPlayerLoopStep()
{
    if (PlayerGetPauseState() != kPlayerRunning)
        return;
    static const int quitAtFrame = QuitAtFrameForTest();
    static const int hangAtFrame = HangAtFrameForTest();
    if (gLoopSteps + 1 == hangAtFrame)
    {
        std::printf("Hanging in player-loop step %d (test)\n", hangAtFrame);
        std::fflush(stdout);
        for (;;)
            pause();
    }
    PlayerLoop(false, true, nullptr);
    JoinFromMasterServer();
    if (TraceStateHash())
        std::printf("%s\n", FormatStateHashLine(gLoopSteps, HashStateParts()).c_str());
    if (++gLoopSteps == quitAtFrame)
        RequestQuit();
    if (IsQuitRequested())
        AppExit(0);
}

int GetPlayerLoopStepCount()
{
    return gLoopSteps;
}

void AppProcessInput()
{
    CheckLevelLoadsBeforeFrame();
    if (IsGameCoveredByAdvertisement() || IsFullScreenMoviePlaying())
        FeedScriptedInputUnderPlatformView();
    if (PlayerGetPauseState() != kPlayerRunning)
        return;
    FeedScriptedInput();
    UpdateMotionSensors();
    UpdateTouchPhasesForFrame();
    if (TraceInput())
        std::printf("%s\n", FormatInputState(gInputFrame).c_str());
    ++gInputFrame;
}

void AppSetPaused(bool paused)
{
    PlayerSetPauseState(paused ? kPlayerPausedForBackground : kPlayerRunning);
    // The preferences are written on every pause and every resume.
    PlayerPrefs::Sync();
}

void AppShutdown()
{
    SetLevelLoadedHook(nullptr);
    SetPlayerLoopStep(kStepPlatformEvents, nullptr);
    SetPlatformEventInvoker(nullptr);
    SetPlayerLoopStep(kStepScriptMessages, nullptr);
    SetScriptMessageDeliverer(nullptr);
    SetPlayerLoopStep(kStepGUIEventQueueClear, nullptr);
    SetPlayerLoopStep(kStepPlatformCallback, nullptr);
    ShutdownLocalSocialService();
    PlayerShutdown(true, true);
    SetPlayerPrefsInterface(nullptr);
    RemovePlayerLoopDevice();
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        DisplayManager::Shared().ReleaseDeviceSurfaces(*device);
        DestroyGfxDevice();
    }
    ResetTouches();
    SetTouchFrameHook(nullptr);
    ReleaseMotionSensors();
    ORBEL_DELETE(gScriptedInputPlayer, kMemInput);
    gScriptedInputPlayer = nullptr;
    ReleaseScreenManager();
    DisplayManager::Shared().Release();
    if (OrbelAppController* controller = GetAppController())
        controller->releaseDisplayLink();
    PlayerCleanupAtExit();
}

bool IsRenderingAPISupported(int apiLevel)
{
    if (apiLevel == 3)
        return gOptions.apiLevel >= 3;
    return apiLevel == 2;
}

int GetDesiredMSAASampleCount(int defaultCount)
{
    return ClampMSAASampleCount(defaultCount);
}

GfxDevice* CreatePlatformGfxDevice()
{
    DisplayConnection* display = DisplayManager::Shared().mainDisplay();
    const PlatformView* view = GetAppController() ? GetAppController()->orbelView() : nullptr;
    const int width = view ? view->PixelWidth() : display->screen.width;
    const int height = view ? view->PixelHeight() : display->screen.height;
    if (!display->createContext(nullptr, IsRenderingAPISupported(3) ? 3 : 2, gOptions.window, width, height))
        return nullptr;
    OrbelRenderingSurface& surface = display->surface;
    SetGLFunctionLookup(LookupGLContextProc);
    // The caps read the new context's extensions afresh.
    SetGLExtensionStringQuery(nullptr);
    // The device takes the framebuffer it renders into when it is made.
    InitGLESExtensions(surface.apiLevel);
    surface.msaaSamples = GetDesiredMSAASampleCount(gOptions.msaaSamples);
    surface.systemFB = GetGLContextBackBuffer(surface.context);
    surface.systemW = unsigned(GetGLContextWidth(surface.context));
    surface.systemH = unsigned(GetGLContextHeight(surface.context));
    // The first rendering size follows "targetResolution"; it stays asked for, so the game
    // view's surface rebuilds keep it until a script asks for another.
    int renderW = int(surface.systemW), renderH = int(surface.systemH);
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        GetTargetResolutionSize(settings->targetResolution, GetDeviceGeneration(), renderW, renderH, &renderW, &renderH);
    if (renderW > 0 && renderH > 0 && (renderW != int(surface.systemW) || renderH != int(surface.systemH)))
    {
        surface.targetW = unsigned(renderW);
        surface.targetH = unsigned(renderH);
        if (ScreenManager* screen = GetScreenManagerUnchecked())
            screen->RequestResolution(renderW, renderH, true, -1);
    }
    CreateRenderingSurface(surface);
    SetPresentFrameToScreen(PresentToScreen);
    if (surface.apiLevel != 2 && surface.apiLevel != 3)
        return nullptr;
    GfxDevice* device = CreateGfxDeviceForAPILevel(surface.apiLevel);
    if (device)
        RegisterRenderingSurface(surface, *device);
    return device;
}

const GfxFrameRecord& GetLastFrameRecord()
{
    return gLastFrameRecord;
}

void AppPresentFrame()
{
    NotifyPresent();
}

void SetAppFinishRun(AppFinishRunFunc finish)
{
    gFinishRun = finish;
}

bool BeginInputRecording(const std::string& path, std::string& error)
{
    if (!gInputRecorder.Begin(path, error))
        return false;
    SetWindowInputRecorder(RecordInputEvent);
    return true;
}

namespace
{
// The recording ends with the last frame whose input was fed: a replay quits in that frame.
void FinishInputRecording()
{
    // A replay that left its recording has nothing to record: the file stays as it was.
    if (!gInputRecorder.IsRecording() || gReplayLeftRecording)
        return;
    SetWindowInputRecorder(nullptr);
    std::string error;
    if (gInputRecorder.Finish(gInputFrame - 1, error))
        std::printf("Input recorded: %s, quit at frame %d\n", GetPlayerOptions().recordInputPath.c_str(), gInputFrame > 0 ? gInputFrame - 1 : 0);
    else
        ErrorStringMsg("The input recording was not written: %s", error.c_str());
}
}

void AppExit(int code)
{
    // Scripts hear of the quit (OnApplicationQuit) before the run's report, which then tells what
    // they stored.
    if (GetPlayerSettingsPtr() != nullptr)
        PlayerRequestQuit(true);
    FinishInputRecording();
    if (gFinishRun)
    {
        AppFinishRunFunc finish = gFinishRun;
        gFinishRun = nullptr;
        finish();
    }
    AppShutdown();
    std::fflush(stdout);
    std::exit(code);
}
