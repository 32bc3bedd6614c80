/*
 * Keeps one process-wide recorder state, a grabber and a disc-space guard, and exposes it through
 * C entry points that take its lock whenever they touch it. InitScreenRecorder creates the
 * grabber, StartScreenRecorder opens a movie on the grabber's recorder, and each pushed frame
 * passes the guard and goes through Grab() to that recorder. StopScreenRecorder ends the movie but
 * keeps the grabber for another; ReleaseScreenRecorder, or a push that finds the disc low,
 * destroys it, and a new Init is then needed. The helpers for printing, the base folder and free
 * space work without the lock.
 */
#include "ScreenRecorder/ScreenRecorderAPI.h"
#include "ScreenRecorder/ScreenRecorderCore.h"

#include "ScreenRecorder/MP4RecorderProcessor.h"
#include "ScreenRecorder/ScreenGrabber.h"

#include "Application/DeviceInfo.h"
#include "Application/PlatformLog.h"
#include "Foundation/Files/DataFolders.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <sys/statvfs.h>

// Plain C names with default visibility, and "used" so that an entry point is emitted even if no
// C++ code calls it.
#define EXPORT_RECORDER_ENTRY extern "C" __attribute__((visibility("default"), used))

namespace ScreenRecorderUtils
{
// The three calls answer true on success; trylock() answers false instead of waiting when the
// mutex is held.
class NBaseMutex
{
public:
    virtual ~NBaseMutex() {}
    virtual bool lock() = 0;
    virtual bool unlock() = 0;
    virtual bool trylock() = 0;
};

// One default (not recursive) pthread mutex.
class NMutex : public NBaseMutex
{
public:
    NMutex() { pthread_mutex_init(&m_Mutex, nullptr); }
    ~NMutex() override { pthread_mutex_destroy(&m_Mutex); }
    bool lock() override { return pthread_mutex_lock(&m_Mutex) == 0; }
    bool unlock() override { return pthread_mutex_unlock(&m_Mutex) == 0; }
    bool trylock() override { return pthread_mutex_trylock(&m_Mutex) == 0; }

private:
    pthread_mutex_t m_Mutex;
};
} // namespace ScreenRecorderUtils

namespace
{
// Bytes: 200 x 1024 x 1024.
const uint32_t kLowDiscSpaceThreshold = 209715200;
const int kVersionMajor = 1, kVersionMinor = 1, kVersionBuild = 68;
const char* const kVersionTag = "1a8daff";
const char* const kLowDiscSpaceLine = "Low disc space. Stop wrinting and release grabber";

// The lock guards the grabber pointer and the guard's counter. The state owns the grabber, which
// is null before Init and after a release.
struct RecorderState
{
    ScreenGrabber* grabber = nullptr;
    DiscSpaceChecker guard{kLowDiscSpaceThreshold, 30};
    ScreenRecorderUtils::NMutex lock;
};

// Created on first use and never deleted, so it stays valid while other statics are destroyed at
// exit.
RecorderState& GetRecorderState()
{
    static RecorderState* state = new RecorderState;
    return *state;
}

// Holds the state's lock for a scope, which covers the early returns. The mutex is not recursive:
// a function holding this must not call an entry point that takes it too.
class RecorderLock
{
public:
    RecorderLock() { GetRecorderState().lock.lock(); }
    ~RecorderLock() { GetRecorderState().lock.unlock(); }
};

std::atomic<FreeDiscBytesFunction> s_FreeDiscBytesFunction{nullptr};
// Negative means no override, so 0 can be set as a version.
std::atomic<int> s_MajorVersionOverride{-1};
std::string* s_BaseFolderOverride = nullptr;

int GetIOSMajorVersion()
{
    const int overridden = s_MajorVersionOverride;
    if (overridden >= 0)
        return overridden;
    // atoi stops at the first character that is no digit, so "9.3.5" gives 9; text without a
    // leading number gives 0 and fails the gate. The result is read once and kept, while the
    // override is looked at on each call.
    static const int major = std::atoi(GetPhoneSystemVersion().c_str());
    return major;
}

// The gate of the five entry points that need system version 5 or later.
bool PassesSystemVersionGate()
{
    if (GetIOSMajorVersion() > 4)
        return true;
    RecorderPrint("Error: ScreenRecorder requires iOS 5.0 and higher.");
    return false;
}

// One zeroed block of 200 bytes that is never freed, so the pointer ScreenRecorderVersion returns
// stays valid.
char* VersionBuffer()
{
    static char* buffer = static_cast<char*>(std::calloc(200, 1));
    return buffer;
}

void FormatVersionText()
{
    std::snprintf(VersionBuffer(), 200, "ScreenRecorder Orbel pluging %d.%d.%d [%s]", kVersionMajor, kVersionMinor,
                  kVersionBuild, kVersionTag);
}

// The version line, printed when the program loads.
struct RecorderVersionAnnouncer
{
    // Runs during static initialization. The buffer comes from a function, not a global, so it
    // exists whatever the order of initialization.
    RecorderVersionAnnouncer()
    {
        FormatVersionText();
        std::printf("%s\n", VersionBuffer());
        std::fflush(stdout);
    }
} s_RecorderVersionAnnouncer;

// The caller must hold the lock, and the GL context must be current because the grabber deletes
// its GL objects. A running movie is stopped first, without saving it to the camera roll, and the
// frame still waiting is discarded.
void StopAndReleaseGrabber(RecorderState& state)
{
    if (!state.grabber)
        return;
    ScreenRecorder::VideoRecorder* recorder = state.grabber->GetRecorder();
    if (recorder && recorder->isRecording())
    {
        state.grabber->ClearPending();
        recorder->stopRecording(false);
    }
    delete state.grabber;
    state.grabber = nullptr;
}
} // namespace

// Text beyond 1,023 characters is cut. The console gets a newline if the text lacks one, while
// PlatformLog gets the text with its trailing newlines removed.
void RecorderPrint(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    size_t length = std::strlen(text);
    std::fwrite(text, 1, length, stdout);
    if (length == 0 || text[length - 1] != '\n')
        std::fputc('\n', stdout);
    std::fflush(stdout);
    while (length > 0 && text[length - 1] == '\n')
        text[--length] = '\0';
    // Passed as an argument, not as the format, so a percent sign in the text is printed as it
    // stands.
    PlatformLog("%s", text);
}

// The result ends in "/", so a file name can be appended directly. The default is worked out once,
// on first use; later changes of the data path do not reach it.
const std::string& GetRecorderBaseFolder()
{
    if (s_BaseFolderOverride)
        return *s_BaseFolderOverride;
    // The application's documents folder as the player set it up (the scripts' persistent data
    // path), else the machine's.
    static const std::string folder = [] {
        const std::string documents = GetPersistentDataPath();
        return (documents.empty() ? GetDocumentsFolderPath() : documents) + "/";
    }();
    return folder;
}

uint64_t GetFreeDiscBytes()
{
    if (FreeDiscBytesFunction function = s_FreeDiscBytesFunction)
        return function();
    struct statvfs info;
    std::error_code error;
    // statvfs fails on a path that does not exist, so the folder is made first. An error here is
    // ignored, since it shows in the call below; that failure returns 0, which the guard takes for
    // a full disc.
    std::filesystem::create_directories(GetRecorderBaseFolder(), error);
    if (statvfs(GetRecorderBaseFolder().c_str(), &info) != 0)
    {
        RecorderPrint("Error Obtaining System Memory Info: Domain = %s, Code = %d", "NSPOSIXErrorDomain", errno);
        return 0;
    }
    // Blocks open to ordinary users times the block unit, both widened first so the product cannot
    // overflow 32 bits.
    return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

// Asks for the free space only at multiples of the interval: with 30, at counts 0, 30 and 60.
// Calls in between answer true unasked. A low result leaves the counter where it is, so the next
// call asks again. Starts and pushes share the one counter.
bool DiscSpaceChecker::Check()
{
    if (uint32_t(m_Counter) % m_Interval != 0)
    {
        ++m_Counter;
        return true;
    }
    const uint64_t free = GetFreeDiscBytes();
    // The upper half is tested first: 4 GiB + 100 MiB cut to 32 bits would look like 100 MiB and
    // count as low. Exactly the threshold is enough.
    if ((free >> 32) == 0 && uint32_t(free) < m_Threshold)
    {
        RecorderPrint("%s", kLowDiscSpaceLine);
        return false;
    }
    ++m_Counter;
    return true;
}

void SetRecorderFreeDiscBytesFunction(FreeDiscBytesFunction function)
{
    s_FreeDiscBytesFunction = function;
}

// An empty folder restores the default. The old override is deleted, so no reference from
// GetRecorderBaseFolder may be kept across this call.
void SetRecorderBaseFolderForTests(const std::string& folder)
{
    delete s_BaseFolderOverride;
    s_BaseFolderOverride = folder.empty() ? nullptr : new std::string(folder.back() == '/' ? folder : folder + "/");
}

void SetRecorderMajorVersionForTests(int major)
{
    s_MajorVersionOverride = major;
}

// A fresh checker restarts the count; the lock keeps a push from using the guard meanwhile.
void ResetRecorderDiscSpaceGuardForTests()
{
    RecorderLock lock;
    GetRecorderState().guard = DiscSpaceChecker(kLowDiscSpaceThreshold, 30);
}

bool IsPlainMovieFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

namespace ScreenRecorder
{
// The factor per pixel runs from 2 at quality 0 to 15 at quality 1. 1280 x 720 at 0.5 gives
// 921,600 x 8.5 = 7,833,600. Working in double keeps large sizes from overflowing an int.
double MovieBitrate(int width, int height, float quality)
{
    const double factor = double(quality) * 13.0 + 2.0;
    return double(height) * (double(width) * factor);
}

namespace
{
// The processor lives from one start to its stop, so each movie gets a new one and a null pointer
// means no movie is open.
class MP4Recorder : public VideoRecorder
{
public:
    MP4Recorder(float frameRate, float quality, int width, int height)
        : m_FrameRate(frameRate), m_Bitrate(MovieBitrate(width, height, quality)), m_Width(width), m_Height(height)
    {
        RecorderPrint("%lf %f\n", double(quality) * 13.0 + 2.0, m_Bitrate);
    }
    ~MP4Recorder() override
    {
        if (m_Processor)
            m_Processor->stopAndTearDownCaptureSession(false);
    }

    void startRecording(const std::string& fileName, bool withAudio, bool orientationCorrection, int64_t delay) override
    {
        // A second start while a movie is open is ignored, name and options included.
        if (m_Processor)
            return;
        m_Processor.reset(new MP4RecorderProcessor(fileName, m_Width, m_Height, m_Bitrate, delay));
        m_Processor->setVideoFrameRate(m_FrameRate);
        m_Processor->startRecording(withAudio, orientationCorrection);
    }
    void stopRecording(bool save) override
    {
        if (!m_Processor)
            return;
        m_Processor->stopAndTearDownCaptureSession(save);
        // Destroying the processor waits for its queue, so this call returns only after the file
        // is finished and, if asked, the save has run. The entry points hold the recorder lock for
        // that time.
        m_Processor.reset();
    }
    // Answers 1 even without a processor, so the grabber moves on to its next slot although the
    // frame went nowhere.
    int pushPixelBuffer(const PixelBufferRef& buffer) override
    {
        if (m_Processor)
            m_Processor->pushPixelBuffer(buffer);
        return 1;
    }
    bool isRecording() override { return m_Processor && m_Processor->isRecording(); }
    // True as soon as a processor exists, so frames are let through even while isRecording() still
    // answers false.
    bool isReadyToBeSessionStarted() override { return m_Processor != nullptr; }

private:
    std::unique_ptr<MP4RecorderProcessor> m_Processor;
    float m_FrameRate;
    double m_Bitrate;
    int m_Width, m_Height;
};
} // namespace

std::unique_ptr<VideoRecorder> MakeMP4Recorder(float frameRate, float quality, int width, int height)
{
    return std::unique_ptr<VideoRecorder>(new MP4Recorder(frameRate, quality, width, height));
}
} // namespace ScreenRecorder

// A second call keeps the existing grabber and ignores the new values; release first to change
// them. 0 is returned even if the grabber's set-up stopped early, and later pushes then draw
// nothing.
EXPORT_RECORDER_ENTRY int InitScreenRecorder(int width, int height, int frameRate, float quality, int jpegMode)
{
    if (!PassesSystemVersionGate())
        return -2;
    RecorderLock lock;
    RecorderState& state = GetRecorderState();
    if (!state.grabber)
        state.grabber = new ScreenGrabber(width, height, frameRate, quality, jpegMode);
    return 0;
}

// The two options count only when exactly 1. Apart from the version gate the answer is 0, whether
// or not a movie was started, so the caller learns the outcome from IsStartedScreenRecorder.
EXPORT_RECORDER_ENTRY int StartScreenRecorder(const char* movieFileName, int withAudio, int orientationCorrection)
{
    const std::string name = movieFileName ? movieFileName : "";
    if (!PassesSystemVersionGate())
        return -2;
    // The name is a file of the base folder: one that reaches elsewhere starts nothing.
    if (!name.empty() && !IsPlainMovieFileName(name))
    {
        RecorderPrint("ScreenRecorder: \"%s\" is not a plain file name; nothing is recorded", name.c_str());
        return 0;
    }
    RecorderLock lock;
    RecorderState& state = GetRecorderState();
    if (state.grabber && !(state.grabber->GetRecorder() && state.grabber->GetRecorder()->isRecording()))
    {
        if (state.guard.Check())
        {
            if (state.grabber->HasProgramAndRecorder())
            {
                // A frame left waiting from earlier must not become the first of the new movie.
                state.grabber->ClearPending();
                state.grabber->GetRecorder()->startRecording(name, withAudio == 1, orientationCorrection == 1, 0);
            }
        }
        else
            RecorderPrint("Low disc space");
    }
    return 0;
}

EXPORT_RECORDER_ENTRY int StopScreenRecorder(bool saveToCameraRoll)
{
    if (!PassesSystemVersionGate())
        return -2;
    RecorderLock lock;
    RecorderState& state = GetRecorderState();
    if (state.grabber && state.grabber->GetRecorder() && state.grabber->GetRecorder()->isRecording())
    {
        // The last frame drawn is still waiting for its push and is left out of the movie.
        state.grabber->ClearPending();
        state.grabber->GetRecorder()->stopRecording(saveToCameraRoll);
    }
    return 0;
}

EXPORT_RECORDER_ENTRY int ReleaseScreenRecorder()
{
    if (!PassesSystemVersionGate())
        return -2;
    RecorderLock lock;
    StopAndReleaseGrabber(GetRecorderState());
    return 0;
}

// Has no version gate of its own. HasProgramAndRecorder() is tested before GetRecorder() is used,
// as the recorder may be null.
EXPORT_RECORDER_ENTRY int DoScreenRecorderPushFrame(int textureName)
{
    RecorderLock lock;
    RecorderState& state = GetRecorderState();
    ScreenGrabber* grabber = state.grabber;
    if (!grabber || !grabber->HasProgramAndRecorder() || !grabber->GetRecorder()->isReadyToBeSessionStarted())
        return 0;
    if (state.guard.Check())
    {
        grabber->Grab(unsigned(textureName));
        return 0;
    }
    RecorderPrint("%s", kLowDiscSpaceLine);
    // The movie ends unsaved to the camera roll and the grabber is gone, so later pushes return at
    // the first test until Init is called again.
    StopAndReleaseGrabber(state);
    return 0;
}

EXPORT_RECORDER_ENTRY int ScreenRecorderPushFrame(int textureName)
{
    if (!PassesSystemVersionGate())
        return -2;
    // Called without the lock, which this function takes itself.
    DoScreenRecorderPushFrame(textureName);
    return 0;
}

EXPORT_RECORDER_ENTRY int ScreenRecorderBaseFolder(char* destination)
{
    if (!destination)
        return 1;
    // The caller's buffer holds 1,024 bytes: a longer path is not written past it.
    const std::string& folder = GetRecorderBaseFolder();
    // A path of 1,023 characters still fits with its NUL; a longer one gives an empty string and
    // 1.
    if (folder.size() >= 1024)
    {
        destination[0] = '\0';
        return 1;
    }
    std::memcpy(destination, folder.c_str(), folder.size() + 1);
    return 0;
}

EXPORT_RECORDER_ENTRY int IsStartedScreenRecorder()
{
    RecorderLock lock;
    const ScreenGrabber* grabber = GetRecorderState().grabber;
    return grabber && grabber->HasProgramAndRecorder() && grabber->GetRecorder()->isRecording() ? 1 : 0;
}

EXPORT_RECORDER_ENTRY int32_t AvailableDiscSpace()
{
    // Whole MiB, rounded down: 209,715,200 bytes give 200. A failed query gives 0.
    return int32_t(uint32_t(GetFreeDiscBytes() >> 20));
}

EXPORT_RECORDER_ENTRY int SaveMovieToCameraRoll(const char* moviePath)
{
    RecorderPrint("SaveMovieToCameraRoll:%s\n", moviePath ? moviePath : "(null)");
    if (!moviePath)
        return -1;
    // Only movies of the recorder's own folder go to the camera roll.
    namespace fs = std::filesystem;
    std::error_code error;
    // Links and ".." are resolved before the comparison, so a path that starts with the folder but
    // leads out of it is refused. The parent must equal the folder, so a file in a subfolder is
    // refused too.
    const fs::path movie = fs::weakly_canonical(fs::path(moviePath), error);
    std::string folder = GetRecorderBaseFolder();
    // A trailing slash can survive as an empty last part, and the folder would then not equal
    // parent_path(). The size test keeps a bare "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::error_code baseError;
    const fs::path base = fs::weakly_canonical(fs::path(folder), baseError);
    if (error || baseError || movie.parent_path() != base)
    {
        RecorderPrint("SaveMovieToCameraRoll: %s is not a movie of %s", moviePath, GetRecorderBaseFolder().c_str());
        return -1;
    }
    return MP4RecorderProcessor::saveMovieToCameraRollWithFileUrl(movie.string());
}

EXPORT_RECORDER_ENTRY const char* ScreenRecorderVersion(char* destination, int size)
{
    FormatVersionText();
    if (destination && size > 0)
    {
        // strncpy writes no NUL when the text is too long, so the last byte is set by hand: size 5
        // yields "Scre" and the NUL.
        std::strncpy(destination, VersionBuffer(), size_t(size - 1));
        destination[size - 1] = '\0';
    }
    return VersionBuffer();
}

// This and the two getters below return the constants that the version text is built from, here
// 1.1.68.
EXPORT_RECORDER_ENTRY int ScreenRecorderMajorVersion()
{
    return kVersionMajor;
}

EXPORT_RECORDER_ENTRY int ScreenRecorderMinorVersion()
{
    return kVersionMinor;
}

EXPORT_RECORDER_ENTRY int ScreenRecorderBuildNumber()
{
    return kVersionBuild;
}
