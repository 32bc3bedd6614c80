#pragma once
// The machine's cameras for webcam textures. Headless, the cameras are the devices the variable
// ORBEL_WEBCAMS lists (or a test sets): each gives a moving test pattern timed by the camera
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
};

// The cameras, in the machine's order. ORBEL_WEBCAMS: entries separated by ';', each
// "name[:facing[:sizes[:rates]]]" with facing "front" or "back" (the default), sizes as
// "640x480,1280x720" (default 640x480) and rates as "2-30,1-60" (default 1-30). Read at the first
// query; SetCameraDevices replaces the list with one in the same form (null: read the variable
// again). A capture whose device leaves the list delivers no more frames.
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
};
