// The player executable: the process entry, the application object and its controller.
#include "AppEntryPoints.h"
#include "OrbelAppController.h"
#include "PlayerLoopDevice.h"
#include "PlayerOptions.h"
#include "PlayerProcess.h"
#include "PlayerSignals.h"
#include "Images/Image.h"

#include "Application/Application.h"
#include "Audio/AudioKit.h"
#include "Application/DeviceInfo.h"
#include "Application/PlatformLog.h"
#include "Application/UncaughtExceptionHandler.h"
#include "Controllers/GameControllers.h"
#include "CrashReporter/CrashReporter.h"
#include "GameView/InputFeed.h"
#include "GameView/WindowInput.h"
#include "Input/KeyNames.h"
#include "Particles/ParticleSystem.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptMessageQueue.h"
#include "PlatformInput/ScriptedInput.h"
#include "Preferences/PlayerPrefs.h"

#include "Mono/NativeEntries.h"
#include "Network/HttpClient.h"
#include "Network/Reachability.h"
#include "WebRequests/HardwareStatistics.h"
#include "WebRequests/PlatformServices.h"
#include "WebRequests/iPhoneWWW.h"
#include "Video/CameraCapture.h"
#include "Video/MovieAudio.h"

#include "Camera/RenderManager.h"
#include "Camera/Screenshot.h"
#include "Foundation/BuildInfo.h"
#include "GLContext/GLContext.h"
#include "Foundation/Files/File.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "Foundation/Memory/MemoryManager.h"
#include "ObjectModel/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Sound/AudioManager.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef ORBEL_DEFAULT_DATA_DIR
#define ORBEL_DEFAULT_DATA_DIR "Data"
#endif

// The native functions the script assemblies import, generated from the assemblies at build time.
extern const NativeEntry kPlayerNativeEntries[];
extern const size_t kPlayerNativeEntriesCount;

namespace
{
// Headless, game time follows the stepping clock, so a run with the same data and input gives
// the same times, and what depends on them, frame for frame.
FrameClock* gHeadlessClock = nullptr;
double HeadlessTimeSinceStartup()
{
    return double(gHeadlessClock->Now()) * 1e-9;
}
uint64_t HeadlessAudioClock(void*)
{
    return gHeadlessClock ? uint64_t(gHeadlessClock->Now()) : 0;
}

const char kUsage[] =
    "usage: OrbelPlayer [options] [DATA_FOLDER]\n"
    "\n"
    "Starts the engine through the application's life cycle (launch: script runtime and engine;\n"
    "first activation: graphics device and first level) and drives one player-loop step per\n"
    "display refresh at the target frame rate until a quit request.\n"
    "\n"
    "  DATA_FOLDER        folder holding mainData, the levels and Managed/ (default: the build's Data)\n"
    "  --frames N         quit after N presented frames (headless default without --time: 300)\n"
    "  --time SECONDS     quit after this much game time from the first presented frame\n"
    "                     (headless the stepped clock: 2 at 30 frames per second is 60 frames;\n"
    "                     in a window real time)\n"
    "  --fps N            target frame rate (default 30; refreshes are 60 per second)\n"
    "  --window           an SDL2 window instead of the headless surface; frames follow the\n"
    "                     real display clock (headless they follow a stepped clock: no waiting)\n"
    "  --api 2|3          highest OpenGL ES level to ask for (default 3)\n"
    "  --msaa N           multisample count of the main surface, 0..4\n"
    "  --screenshot PATH  write the last presented frame as a PNG\n"
    "  --audio-wav PATH   write the run's audio mix to a WAV file (headless: in step with the\n"
    "                     stepped clock, so the file is as long as the frames run)\n"
    "  --input FILE       replay a scripted input file frame by frame (touches, keys,\n"
    "                     accelerometer; frame 0 is the first presented frame); in a window its\n"
    "                     touches and keys arrive as window events (finger 0 as the mouse)\n"
    "  --record-input FILE  record the run's input (touches, keys, accelerometer, orientation)\n"
    "                     into FILE, written when the run ends, with its quit as the last line,\n"
    "                     the seed of the scripts' random numbers and the frame of each level\n"
    "                     load; in a window the clock then steps one frame interval per frame,\n"
    "                     so the file replays headless frame for frame\n"
    "  --state-hash       print a hash of the simulated state after every player-loop step\n"
    "                     (\"state frame N: ...\"), to compare two runs frame by frame\n"
    "  --stats-url URL    post the hardware report once per installation to URL\n"
    "  --net-host PORT    run as a network server listening on PORT once the first level is loaded\n"
    "  --net-join ADDRESS:PORT  connect as a network client to the server at ADDRESS:PORT\n"
    "  --net-join master  connect to the first host the master server lists for the demo race\n"
    "  --net-master ADDRESS:PORT  the master server (127.0.0.1:23466 by default); with --net-host\n"
    "                     the game registers there\n"
    "  --net-relay        host or join through the relay proxy (127.0.0.1:10746 by default)\n"
    "  --net-proxy ADDRESS:PORT  the relay proxy --net-relay goes through\n"
    "  -batchmode, -automated  run unattended (no hardware report)\n"
    "  --help             this text\n"
    "\n"
    "Exit codes: 0 quit, 1 start-up failure, 2 bad argument, 3 a replay left its recording.\n";

const char kEngineModuleMarker[] = "OrbelEngine";
WWW* gHardwareStatisticsRequest = nullptr;
const int kDefaultHeadlessFrames = 300;
bool gFramesByDefault = false;

// In a window while the input is recorded: game time steps one frame interval per frame, as
// headless, so the recording replays headless frame for frame; the frames still wait for the
// real clock, so a person plays at the real pace (a slow frame is not caught up on). A replayed
// file needs no one's pace: its frames follow one another at once.
class PacedSteppingFrameClock : public FrameClock
{
public:
    explicit PacedSteppingFrameClock(bool paced) : m_Paced(paced) {}
    uint64_t Now() override { return m_Stepped.Now(); }
    void WaitUntil(uint64_t time) override
    {
        if (!m_Paced)
        {
            m_Stepped.WaitUntil(time);
            return;
        }
        FrameClock& real = GetRealFrameClock();
        const uint64_t realNow = real.Now();
        if (!m_Started || realNow > m_RealBase + time)
            m_RealBase = realNow > time ? realNow - time : 0;
        m_Started = true;
        real.WaitUntil(m_RealBase + time);
        m_Stepped.WaitUntil(time);
    }

private:
    const bool m_Paced;
    SteppingFrameClock m_Stepped;
    uint64_t m_RealBase = 0;
    bool m_Started = false;
};

[[noreturn]] void BadArgument(const char* text)
{
    std::fprintf(stderr, "OrbelPlayer: %s\n\n%s", text, kUsage);
    std::exit(2);
}

bool ParseInt(const char* text, int low, int high, int* out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high)
        return false;
    *out = int(value);
    return true;
}

// Test-only: ORBEL_TEST_SCREENSHOT_FRAMES=N,M,... writes those presented frames as screenshots of
// their own (see PlayerOptions) in one run.
void ReadScreenshotFramesForTest(PlayerOptions& options)
{
    const char* frames = std::getenv("ORBEL_TEST_SCREENSHOT_FRAMES");
    if (frames == nullptr)
        return;
    const std::string list = frames;
    for (size_t at = 0; at <= list.size();)
    {
        const size_t comma = std::min(list.find(',', at), list.size());
        int frame = 0;
        if (!ParseInt(list.substr(at, comma - at).c_str(), 1, 1 << 30, &frame))
            BadArgument("ORBEL_TEST_SCREENSHOT_FRAMES needs frame numbers of at least 1, separated by commas");
        options.screenshotFrames.push_back(frame);
        at = comma + 1;
    }
    if (options.screenshotPath.empty())
        BadArgument("ORBEL_TEST_SCREENSHOT_FRAMES goes with --screenshot PATH");
}

// A path given from the working directory, like the data folder, made absolute (the engine finds
// its own relative paths in the data folder).
std::string AbsolutePath(const std::string& given)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(given, error);
    return error ? given : path.lexically_normal().string();
}

// ADDRESS:PORT with a port from 1 to 65535, or the option's refusal.
void ParseAddressAndPort(const std::string& text, const char* option, std::string& address, int& port)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || !ParseInt(text.c_str() + colon + 1, 1, 65535, &port))
        BadArgument((std::string(option) + " needs ADDRESS:PORT with a port from 1 to 65535").c_str());
    address = text.substr(0, colon);
}

// The networking options (a host's port, the relay, the master server, a host or the master
// server to join); false when the argument is none of them.
template<class NeedValue>
bool ParseNetworkOption(const std::string& arg, const char* value, NeedValue& needValue, PlayerOptions& options)
{
    if (arg == "--net-host")
    {
        if (!ParseInt(needValue(), 1, 65535, &options.netHostPort))
            BadArgument("--net-host needs a port from 1 to 65535");
    }
    else if (arg == "--net-relay")
        options.netRelay = true;
    else if (arg == "--net-master")
        ParseAddressAndPort(needValue(), "--net-master", options.netMasterAddress, options.netMasterPort);
    else if (arg == "--net-proxy")
    {
        ParseAddressAndPort(needValue(), "--net-proxy", options.netProxyAddress, options.netProxyPort);
        in_addr numeric{};
        if (inet_pton(AF_INET, options.netProxyAddress.c_str(), &numeric) != 1)
            BadArgument("--net-proxy needs a numeric IPv4 address, as in 127.0.0.1:10746");
    }
    else if (arg == "--net-join" && value != nullptr && std::string(value) == "master")
    {
        needValue();
        options.netJoinMaster = true;
    }
    else if (arg == "--net-join")
        ParseAddressAndPort(needValue(), "--net-join", options.netJoinAddress, options.netJoinPort);
    else
        return false;
    return true;
}

PlayerOptions ParseOptions(int argc, char** argv)
{
    PlayerOptions options;
    options.dataFolder = ORBEL_DEFAULT_DATA_DIR;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&] {
            if (!value)
                BadArgument(("missing value after '" + arg + "'").c_str());
            ++i;
            return value;
        };
        if (arg == "--help" || arg == "-h")
        {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        else if (arg == "--window")
            options.window = true;
        else if (arg == "--frames")
        {
            if (!ParseInt(needValue(), 1, 1 << 30, &options.frames))
                BadArgument("--frames needs a count of at least 1");
        }
        else if (arg == "--fps")
        {
            if (!ParseInt(needValue(), -1, 1000, &options.targetFrameRate))
                BadArgument("--fps needs a frame rate");
        }
        else if (arg == "--api")
        {
            if (!ParseInt(needValue(), 2, 3, &options.apiLevel))
                BadArgument("--api needs 2 or 3");
        }
        else if (arg == "--msaa")
        {
            if (!ParseInt(needValue(), 0, 64, &options.msaaSamples))
                BadArgument("--msaa needs a sample count");
        }
        else if (arg == "--time")
        {
            char* end = nullptr;
            const char* text = needValue();
            options.seconds = std::strtod(text, &end);
            if (!*text || *end || !(options.seconds > 0) || !std::isfinite(options.seconds))
                BadArgument("--time needs a positive number of seconds");
        }
        else if (arg == "--screenshot")
            options.screenshotPath = AbsolutePath(needValue());
        else if (arg == "--audio-wav")
            options.audioWavPath = AbsolutePath(needValue());
        else if (arg == "--input")
            options.inputPath = needValue();
        else if (arg == "--record-input")
            options.recordInputPath = needValue();
        else if (arg == "--state-hash")
            options.stateHash = true;
        else if (arg == "--stats-url")
            options.statsUrl = needValue();
        else if (ParseNetworkOption(arg, value, needValue, options))
            continue;
        else if (arg == "-batchmode" || arg == "-automated")
            continue; // read from the stored arguments
        else if (!arg.empty() && arg[0] != '-' && !folderGiven)
        {
            options.dataFolder = arg;
            folderGiven = true;
        }
        else
            BadArgument(("unknown argument '" + arg + "'").c_str());
    }
    if (options.netHostPort != 0 && (!options.netJoinAddress.empty() || options.netJoinMaster))
        BadArgument("--net-host and --net-join exclude each other");
    if (options.netRelay && options.netHostPort == 0 && options.netJoinAddress.empty() && !options.netJoinMaster)
        BadArgument("--net-relay goes with --net-host or --net-join");
    if (!options.netProxyAddress.empty() && !options.netRelay)
        BadArgument("--net-proxy goes with --net-relay");
    ReadScreenshotFramesForTest(options);
    // Headless there is no one to close a window: a run without a limit ends after 300 frames
    // (unless its input file quits; see LoadScriptedInput).
    if (!options.window && options.frames < 0 && options.seconds <= 0)
    {
        options.frames = kDefaultHeadlessFrames;
        gFramesByDefault = true;
    }
    return options;
}

void PrintMemoryInUse()
{
    EngineMemoryManager& manager = GetEngineMemoryManager();
    int labels = 0;
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        const long long bytes = manager.GetLabelAllocatedBytes(label);
        const long long blocks = manager.GetLabelAllocationCount(label);
        if (bytes == 0 && blocks == 0)
            continue;
        std::printf("  %-20s %12lld B in %lld blocks\n", GetMemoryLabelName(label), bytes, blocks);
        ++labels;
    }
    if (labels == 0)
        std::printf("  0 B under each of the %d labels\n", static_cast<int>(kMemLabelCount));
}

// The loaded level with its name in the build settings, and how many of the scene's game objects
// are awake (active in the hierarchy). Objects hidden from the hierarchy (hide flag 1: the
// engine's own hidden objects and those scripts keep out of sight) and assets still mapped to
// their file (prefabs, which never wake) are not the scene's.
void PrintLevelReport()
{
    const int level = GetPlayerState().loadedLevel;
    const BuildSettings* build = GetBuildSettingsPtr();
    const std::string name = build ? build->GetLevelName(level) : std::string();
    const std::string file = build ? build->GetLevelFileName(level) : std::string();
    std::printf("Level loaded: %d '%s' from %s\n", level, name.c_str(), file.empty() ? "nothing" : file.c_str());
    std::vector<Object*> gameObjects;
    Object::CollectDerivedObjects(GameObject::kClassID, gameObjects, false);
    int awake = 0, scene = 0;
    for (Object* object : gameObjects)
    {
        const int kHiddenInHierarchy = 1;
        if ((object->GetHideFlags() & kHiddenInHierarchy) || object->IsPersistent())
            continue;
        ++scene;
        if (static_cast<GameObject*>(object)->IsActiveInHierarchy())
            ++awake;
    }
    std::printf("Game objects awake: %d of %d\n", awake, scene);
    // The particle systems playing at the end of the run, and how many particles they hold.
    int particles = 0;
    const int playing = ParticleSystem::GetActiveCount();
    for (int i = 0; i < playing; ++i)
        particles += ParticleSystem::GetActive(i)->GetParticleCount();
    std::printf("Particle systems playing: %d, %d particle%s\n", playing, particles, particles == 1 ? "" : "s");
}

// What the run did, printed before the player shuts down.
void FinishRun()
{
    OrbelAppController* controller = GetAppController();
    DisplayConnection* display = DisplayManager::Shared().mainDisplay();
    PrintLevelReport();
    std::printf("Player-loop steps: %d\n", GetPlayerLoopStepCount());
    if (controller)
        std::printf("Frames run: %d, %.3f ms per frame\n", controller->presentedFrames(), controller->secondsPerFrame() * 1000.0);
    const RenderManager* renderManager = GetRenderManagerPtr();
    const int camerasRendered = renderManager ? renderManager->GetCamerasRenderedLastFrame() : 0;
    const int drawCalls = GetLastFrameDrawCalls();
    std::printf("Last frame: %d camera%s rendered, %d draw call%s\n", camerasRendered, camerasRendered == 1 ? "" : "s", drawCalls,
                drawCalls == 1 ? "" : "s");
    if (const AudioManager* audio = GetAudioManagerPtr())
    {
        const std::string& wav = GetPlayerOptions().audioWavPath;
        std::printf("Audio mixed: %.3f s at %d Hz, to %s\n", audio->GetDSPTime(), audio->GetOutputSampleRate(),
                    wav.empty() ? (GetPlayerOptions().window ? "the sound card" : "no output") : wav.c_str());
    }
    const size_t keys = PlayerPrefs::GetKeyCount();
    std::printf("Player preferences: %zu key%s, kept in %s\n", keys, keys == 1 ? "" : "s", PlayerPrefs::GetFilePath().c_str());
    const PlayerOptions& options = GetPlayerOptions();
    if (!options.screenshotPath.empty() && options.screenshotFrames.empty() && display)
    {
        OrbelRenderingSurface& surface = display->surface;
        if (!surface.lastFrame)
            std::printf("Screenshot not written: no frame was presented\n");
        else
        {
            // The screenshot writer takes the frame over and stores it as an RGB PNG.
            const int width = surface.lastFrame->GetWidth(), height = surface.lastFrame->GetHeight();
            StartScreenshotWriter(options.screenshotPath, surface.lastFrame);
            surface.lastFrame = nullptr;
            if (FinishScreenshotWriter())
                std::printf("Screenshot written: %s (%dx%d)\n", options.screenshotPath.c_str(), width, height);
        }
    }
}

void PrintMemoryAtExit()
{
    PlayerMemoryShutdown();
    std::printf("Memory in use at exit:\n");
    PrintMemoryInUse();
    std::fflush(stdout);
}

// Reads and checks the scripted input file; a file that cannot be read or parsed is a bad
// argument (exit code 2) naming the file and the line. Only a regular file is read: a pipe or a
// device would block the player before its first frame.
void LoadScriptedInput(const std::string& path)
{
    std::string text;
    if (!ReadRegularFile(path, text))
    {
        std::fprintf(stderr, "OrbelPlayer: cannot read the input file '%s'\n", path.c_str());
        std::exit(2);
    }
    std::vector<ScriptedInputEvent> events;
    std::string error;
    bool valid = ParseScriptedInput(text, events, error) && ValidateScriptedInputKeys(events, error);
    CleanupKeyNames();
    if (!valid)
    {
        std::fprintf(stderr, "OrbelPlayer: %s: %s\n", path.c_str(), error.c_str());
        std::exit(2);
    }
    std::printf("Scripted input: %zu events from %s\n", events.size(), path.c_str());
    // A file that quits ends the run there, not at the headless default.
    const bool quits = std::any_of(events.begin(), events.end(), [](const ScriptedInputEvent& e) { return e.kind == ScriptedInputEvent::kQuit; });
    if (quits && gFramesByDefault)
    {
        PlayerOptions options = GetPlayerOptions();
        options.frames = -1;
        SetPlayerOptions(options);
    }
    SetScriptedInput(std::move(events));
}

// The recording's file must be another than the replayed one and must be writable, both known
// before the first frame (exit code 2 otherwise).
void BeginRecordingInput(const PlayerOptions& options)
{
    if (options.recordInputPath.empty())
        return;
    std::error_code error;
    const std::filesystem::path record = std::filesystem::absolute(options.recordInputPath, error).lexically_normal();
    if (!options.inputPath.empty())
    {
        const std::filesystem::path input = std::filesystem::absolute(options.inputPath, error).lexically_normal();
        std::error_code sameError;
        if (record == input || std::filesystem::equivalent(record, input, sameError))
        {
            std::fprintf(stderr, "OrbelPlayer: --record-input and --input name the same file '%s'\n", options.recordInputPath.c_str());
            std::exit(2);
        }
    }
    std::string reason;
    if (!BeginInputRecording(options.recordInputPath, reason))
    {
        std::fprintf(stderr, "OrbelPlayer: --record-input: %s\n", reason.c_str());
        std::exit(2);
    }
}

// Mouse, touch and keyboard events of the window go to the game view and the input manager.
void HandleWindowEvent(const void* sdlEvent)
{
    if (OrbelAppController* controller = GetAppController())
        HandleWindowInputEvent(sdlEvent, controller->gameView());
}

// Process-wide set-up before the application object exists.
void InitAppShellEarly()
{
    InstallUncaughtExceptionHandler();
    // Fatal signals leave a crash report in the caches folder (before the script runtime, which
    // hands crashes in native code on to it).
    InstallCrashReporter();
    // The queue through which native code of any thread reaches scripts exists before any of it runs.
    GetScriptMessageQueue();
    // Console lines written to a pipe or a terminal are kept in the platform log as well.
    InstallPlatformLogHookUnlessSeekable(stdout);
    // Configuration of the libraries (and the platform log) goes under the player's documents
    // folder.
    setenv("XDG_CONFIG_HOME", (GetHomeFolderPath() + "/Documents").c_str(), 1);
    LoadGameControllerFramework();
}

// The start-up switches and the native functions that scripts import from the player. The
// script runtime runs its JIT here: there are no ahead-of-time compiled modules to register.
void RegisterMonoModules()
{
    SetGyroscopeSwitch(false);
    RegisterNativeEntries(kPlayerNativeEntries, kPlayerNativeEntriesCount);
    PlatformLog("Script modules: just-in-time compiled, %zu native entries registered\n", kPlayerNativeEntriesCount);
}
}

int main(int argc, char** argv)
{
    const PlayerOptions options = ParseOptions(argc, argv);
    SetPlayerOptions(options);
    // The driver's ES version must be pinned before EGL starts, so the device runs at exactly the
    // level the context was made at.
    if (options.apiLevel == 2)
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    // The driver's rasteriser threads, likewise, before any thread of the player starts.
    PrepareGLDriverEnvironment();

    std::printf("OrbelPlayer %s\n", GetFullEngineVersionString());
    // The system-version flags are set once, before the application object exists.
    SetSystemVersionFlags(GetPhoneSystemVersion());
    InitAppShellEarly();
    if (ParseCommandLine(argc, argv) != 1)
        return -1;
    if (!options.inputPath.empty())
        LoadScriptedInput(options.inputPath);
    BeginRecordingInput(options);
    RegisterMonoModules();
    PlatformLog("-> registered mono modules %p\n", static_cast<const void*>(kEngineModuleMarker));

    if (options.targetFrameRate != -1)
        SetTargetFrameRate(options.targetFrameRate);
    SetTargetFrameRateListener(NotifyFramerateChange);
    SetAppFinishRun(FinishRun);
    std::atexit(PrintMemoryAtExit);

    OrbelAppController controller;
    SetAppController(&controller);
    SteppingFrameClock steppingClock;
    PacedSteppingFrameClock pacedClock(options.inputPath.empty());
    const bool recordingWindow = options.window && !options.recordInputPath.empty();
    FrameClock& clock = recordingWindow ? static_cast<FrameClock&>(pacedClock)
                        : options.window ? GetRealFrameClock()
                                         : static_cast<FrameClock&>(steppingClock);
    if (!options.window || recordingWindow)
    {
        gHeadlessClock = &clock;
        SetTimeSinceStartupSource(&HeadlessTimeSinceStartup);
    }
    if (!options.window)
    {
        // Headless the mixer renders in step with the stepped clock, so runs repeat exactly.
        AudioKit::SetDefaultClock(&HeadlessAudioClock, nullptr);
        // The cameras' test pattern moves on the same clock.
        SetCameraClock(&HeadlessAudioClock, nullptr);
    }
    // Where the mix goes: a WAV file when asked for, the sound card in a window, else nowhere.
    if (!options.audioWavPath.empty())
        AudioKit::SetDefaultOutput(AudioKit::kOutputWavWriter, options.audioWavPath.c_str());
    else
        AudioKit::SetDefaultOutput(options.window ? AudioKit::kOutputSoundCard : AudioKit::kOutputNoSound, nullptr);
    // Movies play their sound on the engine's audio kit, whichever it is at the time.
    SetMovieAudioSystemSource(&GetAudioManagerKit);
    Application application(controller, clock);
    application.SetEventPump(PumpWindowEvents);
    // Downloads: requests run on the HTTP client, whose callbacks come on each run-loop turn.
    InstallPlatformWebRequests();
    InstallNetworkReachability();
    InstallURLOpener();
    SetHardwareStatisticsUrl(options.statsUrl);
    SetHardwareStatisticsHooks([] { SendHardwareStatistics(&gHardwareStatisticsRequest); },
                               [] { ReleaseHardwareStatisticsRequest(&gHardwareStatisticsRequest); });
    application.AddRunLoopSource([](Application&) { HttpClient::Get().Pump(); });
    SetWindowEventHandler(HandleWindowEvent);
    // SIGTERM and SIGINT quit the run; the handlers go in again on the first run-loop turn, after
    // the script runtime's start-up has set up its own.
    InstallQuitSignalHandlers();
    application.AddRunLoopSource([](Application&) {
        static bool s_Reinstalled = false;
        if (!s_Reinstalled)
        {
            s_Reinstalled = true;
            InstallQuitSignalHandlers();
        }
        QuitIfSignalled();
    });
    const int code = application.Run();
    SetTimeSinceStartupSource(nullptr);
    return code;
}
