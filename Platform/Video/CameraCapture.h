#pragma once
// The machine's cameras for webcam textures: the Video4Linux devices (/dev/video*) through
// libv4l2, which converts their frames to BGR; or, when the variable ORBEL_WEBCAMS is set (or a
// test sets a list), the devices it lists, each giving a moving test pattern timed by the camera
// clock. A capture delivers frames on its own thread ("cameraQueue"); the main thread takes the
// newest whole frame through a locked hand-over, so it never sees a frame half written.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <condition_variable>

struct CameraFrameSize
{
    int width = 0;
    int height = 0;
};

// Frames per second a device can run at, from minRate to maxRate.
struct CameraFrameRateRange
{
    float minRate = 1.0f;
    float maxRate = 30.0f;
};

struct CameraDeviceInfo
{
    std::string name;
    bool frontFacing = false;
    std::vector<CameraFrameSize> sizes;
    std::vector<CameraFrameRateRange> rates;
    // The Video4Linux node the camera is ("/dev/video0"); empty for a listed test camera.
    std::string devicePath;
};

// The cameras, in the machine's order: the listed ones when ORBEL_WEBCAMS is set and not empty,
// else the Video4Linux devices (none where no /dev/video* opens as a capture device).
// ORBEL_WEBCAMS: entries separated by ';', each "name[:facing[:sizes[:rates]]]" with facing
// "front" or "back" (the default), sizes as "640x480,1280x720" (default 640x480) and rates as
// "2-30,1-60" (default 1-30). Read at the first query; SetCameraDevices replaces the list with one
// in the same form (null: choose again, from the variable or the devices). A test camera's capture
// delivers no more frames once its device leaves the list.
std::vector<CameraDeviceInfo> GetCameraDevices();
void SetCameraDevices(const char* list);

// The time the test pattern follows, in nanoseconds (null: the monotonic clock).
typedef uint64_t (*CameraClockSource)(void* user);
void SetCameraClock(CameraClockSource clock, void* user);

// The session presets a capture chooses its frame size from, in order.
struct CameraPreset
{
    int width;
    int height;
    const char* name;
};
const std::vector<CameraPreset>& GetCameraPresetTable();
// The preset row for a requested width: a row is tried while none is chosen or when its width is
// strictly nearer the request than the chosen row's, and chosen when the device can give its size
// (one of its sizes at least as large both ways; the picture is scaled down). -1 when none fits.
int ChooseCameraPreset(int requestedWidth, const std::vector<CameraFrameSize>& deviceSizes);
// The range whose rate nearest the requested one (clamped into the range) is nearest; the first
// of equals. -1 without ranges.
int ChooseCameraFrameRateRange(float requestedRate, const std::vector<CameraFrameRateRange>& ranges);

// What a driver enumerates for one frame size: a discrete size (min == max) or a stepwise range,
// and its frame intervals (seconds per frame as fractions; a discrete one has min == max).
struct CameraFrameIntervalEnumeration
{
    uint32_t minNumerator = 1, minDenominator = 30;
    uint32_t maxNumerator = 1, maxDenominator = 30;
};
struct CameraFrameSizeEnumeration
{
    int minWidth = 0, maxWidth = 0, stepWidth = 1;
    int minHeight = 0, maxHeight = 0, stepHeight = 1;
    std::vector<CameraFrameIntervalEnumeration> intervals;
};
// A camera record from a driver's enumeration: the name cut to 255 bytes, facing back; each
// discrete size, and of a stepwise range the preset sizes on its steps and its largest size
// (sides of 1 to 8192, each size once, in the driver's order); the rate ranges of every interval
// (the longest interval the slowest rate), clamped into 1 to 240 and each once. Without sizes the
// current size is the one; without rates, 1 to 30.
CameraDeviceInfo CameraDeviceFromEnumeration(const std::string& name, const std::string& devicePath,
                                             const std::vector<CameraFrameSizeEnumeration>& sizes, CameraFrameSize currentSize);
// The Video4Linux capture devices named video<N> in the directory, by N (none when no node
// opens as one).
std::vector<CameraDeviceInfo> FindVideo4LinuxCameras(const char* directory);

// The test pattern's pixel (BGRA) at (x, y) of frame `frameIndex`, rows counted from the top.
void CameraTestPatternPixel(int x, int y, int64_t frameIndex, uint8_t bgra[4]);

// One frame: BGRA pixels, rows top-down, width * 4 bytes each.
struct CameraFrame
{
    int width = 0;
    int height = 0;
    int64_t index = -1;
    std::vector<uint8_t> pixels;
};
// Rows of BGR pixels (`stride` bytes apart, top-down) into a frame of BGRA, opaque.
void CameraFrameFromBgr(const uint8_t* bgr, int width, int height, size_t stride, CameraFrame& frame);

class CameraDeviceStream;

class CameraCapture
{
public:
    // A capture of the device at that index, or null when there is none.
    static std::unique_ptr<CameraCapture> Create(int deviceIndex, int requestedWidth, int requestedHeight, int fps);
    ~CameraCapture();
    CameraCapture(const CameraCapture&) = delete;
    CameraCapture& operator=(const CameraCapture&) = delete;

    // Start runs (or resumes) the session, Pause halts it, Stop ends its thread.
    void Start();
    void Pause();
    void Stop();

    bool IsFrontFacing() const { return m_Device.frontFacing; }
    const CameraFrameSize& GetFrameSize() const { return m_Size; }
    float GetFrameRate() const { return m_Rate; }
    // Whether the device went away mid-capture: no more frames come (the last one stays taken).
    bool HasEnded();
    // Whether a frame arrived since the last TakeFrame.
    bool HasNewFrame();
    // Swaps the newest frame into `frame` (its old pixels come back for reuse); false when none
    // arrived since the last take.
    bool TakeFrame(CameraFrame& frame);
    // Test hook: the next frames are this size (a camera that changes its size mid-capture).
    void SetFrameSizeForTests(int width, int height);

private:
    CameraCapture() = default;
    void Run();
    void RunDevice();

    CameraDeviceInfo m_Device;
    CameraFrameSize m_Size;
    float m_Rate = 30.0f;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::thread m_Thread;
    bool m_Running = false;
    bool m_Quit = false;
    bool m_HasNew = false;
    CameraFrame m_Ready; // the newest whole frame (m_Mutex)
    int64_t m_LastIndex = -1;
    std::unique_ptr<CameraDeviceStream> m_Stream; // a Video4Linux device's frames; null for a test camera
    bool m_Ended = false;                         // the device went away (m_Mutex)
};
