/*
 * Lists the cameras, fits a requested width and rate to one of them, and runs a thread for each
 * capture that fills frames. GetCameraDevices caches the list; Create copies one entry from it,
 * picks the size and rate, opens a stream if the entry has a device path, and starts the thread.
 * The thread idles until Start, then draws the test pattern or reads the device. Either way it
 * fills a spare frame and swaps it with m_Ready under m_Mutex, where TakeFrame collects it. Stop
 * is final, since m_Quit is never cleared.
 */
#include "Video/CameraCapture.h"

#include "Video/CameraDeviceStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <pthread.h>

namespace
{
// Guards the device list, its read flag and the clock with its user pointer.
std::mutex gDevicesMutex;
std::vector<CameraDeviceInfo> gDevices;
bool gDevicesRead = false;
CameraClockSource gClock = nullptr;
void* gClockUser = nullptr;

uint64_t MonotonicNanoseconds()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The function and its user pointer are copied as a pair under the lock, so one is never used with
// the other's replacement. The clock is called after the lock is released, so it may itself query
// the devices without deadlocking.
uint64_t CameraNow()
{
    CameraClockSource clock;
    void* user;
    {
        std::lock_guard<std::mutex> guard(gDevicesMutex);
        clock = gClock;
        user = gClockUser;
    }
    return clock ? clock(user) : MonotonicNanoseconds();
}

// Empty parts are kept and there is at least one part, even for empty text, which is why
// ParseDevices can read fields[0] unchecked. "a::b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Sides of 1 to 8192 pixels; rates of 1 to 240 frames a second. Anything else is left out.
std::vector<CameraDeviceInfo> ParseDevices(const char* list)
{
    std::vector<CameraDeviceInfo> devices;
    if (!list)
        return devices;
    for (const std::string& entry : Split(list, ';'))
    {
        // A trailing ';' leaves an empty last part, which must not become a camera without a name.
        if (entry.empty())
            continue;
        // "Cam:front:640x480,0x5:5-30" gives a front camera with the one size 640x480, since 0x5
        // fails the range test, and the rates 5 to 30.
        const std::vector<std::string> fields = Split(entry, ':');
        CameraDeviceInfo device;
        device.name = fields[0].substr(0, 255);
        device.frontFacing = fields.size() > 1 && fields[1] == "front";
        if (fields.size() > 2)
            for (const std::string& size : Split(fields[2], ','))
            {
                int width = 0, height = 0;
                if (std::sscanf(size.c_str(), "%dx%d", &width, &height) == 2 && width >= 1 && height >= 1 && width <= 8192 &&
                    height <= 8192)
                    device.sizes.push_back({width, height});
            }
        if (fields.size() > 3)
            for (const std::string& range : Split(fields[3], ','))
            {
                float low = 0, high = 0;
                if (std::sscanf(range.c_str(), "%f-%f", &low, &high) == 2 && low >= 1 && high >= low && high <= 240)
                    device.rates.push_back({low, high});
            }
        // Neither list may stay empty: Create takes the front of both and indexes the rates
        // without a check.
        if (device.sizes.empty())
            device.sizes.push_back({640, 480});
        if (device.rates.empty())
            device.rates.push_back({1.0f, 30.0f});
        devices.push_back(device);
    }
    return devices;
}

// The listed cameras when the variable names any, else the machine's.
std::vector<CameraDeviceInfo> DefaultCameraDevices()
{
    const char* list = std::getenv("ORBEL_WEBCAMS");
    if (list && *list)
        return ParseDevices(list);
    return FindVideo4LinuxCameras("/dev");
}

void AddSizeOnce(std::vector<CameraFrameSize>& sizes, int width, int height)
{
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return;
    for (const CameraFrameSize& size : sizes)
        if (size.width == width && size.height == height)
            return;
    sizes.push_back({width, height});
}

// Frames a second of an interval numerator/denominator seconds long (0 for an empty fraction).
double RateOfInterval(uint32_t numerator, uint32_t denominator)
{
    return numerator && denominator ? double(denominator) / double(numerator) : 0.0;
}

// Steps count from low, not from zero: with low 160 and step 32, 192 fits and 200 does not. A step
// of 0 counts as 1, which avoids a division by zero.
bool OnSteps(int value, int low, int high, int step)
{
    return value >= low && value <= high && (value - low) % std::max(step, 1) == 0;
}
} // namespace

CameraDeviceInfo CameraDeviceFromEnumeration(const std::string& name, const std::string& devicePath,
                                             const std::vector<CameraFrameSizeEnumeration>& sizes, CameraFrameSize currentSize)
{
    CameraDeviceInfo device;
    device.name = name.substr(0, 255);
    device.devicePath = devicePath;
    device.frontFacing = false;
    for (const CameraFrameSizeEnumeration& entry : sizes)
    {
        if (entry.minWidth == entry.maxWidth && entry.minHeight == entry.maxHeight)
            AddSizeOnce(device.sizes, entry.maxWidth, entry.maxHeight);
        else
        {
            // A range of 160x120 to 1280x720 in steps of 8 takes the first four presets; 1920x1080
            // is too large. The range's largest size, added afterwards, is then already listed and
            // dropped.
            for (const CameraPreset& preset : GetCameraPresetTable())
                if (OnSteps(preset.width, entry.minWidth, entry.maxWidth, entry.stepWidth) &&
                    OnSteps(preset.height, entry.minHeight, entry.maxHeight, entry.stepHeight))
                    AddSizeOnce(device.sizes, preset.width, preset.height);
            AddSizeOnce(device.sizes, entry.maxWidth, entry.maxHeight);
        }
        for (const CameraFrameIntervalEnumeration& interval : entry.intervals)
        {
            // The shortest interval is the fastest rate.
            const double fastest = RateOfInterval(interval.minNumerator, interval.minDenominator);
            const double slowest = RateOfInterval(interval.maxNumerator, interval.maxDenominator);
            // Taking min and max again puts the two rates in order whichever way round the
            // interval came. Intervals of 1/30 to 1/5 second give 5 to 30; a lone 1/500 is clamped
            // to 240 to 240.
            const double high = std::min(std::max(fastest, slowest), 240.0);
            const double low = std::clamp(std::min(fastest, slowest), 1.0, 240.0);
            // A range wholly below one frame a second is dropped: an interval of 2/1 seconds gives
            // high 0.5 while low was raised to 1. Two empty fractions give high 0 and go the same
            // way.
            if (!(high >= 1.0) || !(low <= high))
                continue;
            const CameraFrameRateRange range = {float(low), float(high)};
            bool listed = false;
            for (const CameraFrameRateRange& other : device.rates)
                listed = listed || (other.minRate == range.minRate && other.maxRate == range.maxRate);
            if (!listed)
                device.rates.push_back(range);
        }
    }
    // The current size passes the same limits, so a size of 0x0 is refused here and the 640x480
    // below takes over.
    if (device.sizes.empty())
        AddSizeOnce(device.sizes, currentSize.width, currentSize.height);
    if (device.sizes.empty())
        device.sizes.push_back({640, 480});
    if (device.rates.empty())
        device.rates.push_back({1.0f, 30.0f});
    return device;
}

void CameraFrameFromBgr(const uint8_t* bgr, int width, int height, size_t stride, CameraFrame& frame)
{
    frame.width = width;
    frame.height = height;
    // The sides are widened before multiplying, so the product is not worked out in int. A frame
    // that comes back with the same size keeps its buffer.
    frame.pixels.resize(size_t(width) * size_t(height) * 4);
    uint8_t* out = frame.pixels.data();
    for (int y = 0; y < height; ++y)
    {
        // Each row starts from the stride, not from where the last one ended, so padding is
        // skipped: three pixels in a 12-byte stride use 9 bytes and pass over 3.
        const uint8_t* in = bgr + size_t(y) * stride;
        for (int x = 0; x < width; ++x, in += 3, out += 4)
        {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
}

std::vector<CameraDeviceInfo> GetCameraDevices()
{
    // The lock is held through the first enumeration, so two early callers do not both run it.
    // Callers get a copy, which a later SetCameraDevices does not change.
    std::lock_guard<std::mutex> guard(gDevicesMutex);
    if (!gDevicesRead)
    {
        gDevices = DefaultCameraDevices();
        gDevicesRead = true;
    }
    return gDevices;
}

void SetCameraDevices(const char* list)
{
    std::lock_guard<std::mutex> guard(gDevicesMutex);
    // An empty string is not null: it parses to no cameras at all, while null goes back to the
    // default choice. Setting the flag below keeps the next query from overwriting the list.
    gDevices = list ? ParseDevices(list) : DefaultCameraDevices();
    gDevicesRead = true;
}

void SetCameraClock(CameraClockSource clock, void* user)
{
    std::lock_guard<std::mutex> guard(gDevicesMutex);
    gClock = clock;
    gClockUser = user;
}

const std::vector<CameraPreset>& GetCameraPresetTable()
{
    static const std::vector<CameraPreset> kPresets = {
        {192, 144, "Low"}, {480, 360, "Medium"}, {640, 480, "640x480"}, {1280, 720, "1280x720"}, {1920, 1080, "1920x1080"},
    };
    return kPresets;
}

int ChooseCameraPreset(int requestedWidth, const std::vector<CameraFrameSize>& deviceSizes)
{
    const std::vector<CameraPreset>& presets = GetCameraPresetTable();
    int chosen = -1;
    for (int i = 0; i < int(presets.size()); ++i)
    {
        const CameraPreset& row = presets[size_t(i)];
        // For width 1000 and a device with 640x480 and 1280x720, the rows 192, 480, 640 and 1280
        // each come nearer and fit, and 1920 is farther, so row 3 wins. For width 960, rows 640
        // and 1280 are both 320 away and the earlier one stays.
        if (chosen >= 0 &&
            !(std::llabs(int64_t(row.width) - requestedWidth) < std::llabs(int64_t(presets[size_t(chosen)].width) - requestedWidth)))
            continue;
        for (const CameraFrameSize& size : deviceSizes)
            if (size.width >= row.width && size.height >= row.height)
            {
                chosen = i;
                break;
            }
    }
    return chosen;
}

// A request inside a range has distance 0. For 120 with ranges 2-30 and 1-60 the distances are 90
// and 60, so index 1 is returned.
int ChooseCameraFrameRateRange(float requestedRate, const std::vector<CameraFrameRateRange>& ranges)
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < int(ranges.size()); ++i)
    {
        const CameraFrameRateRange& range = ranges[size_t(i)];
        const float target = requestedRate > range.maxRate ? range.maxRate : requestedRate < range.minRate ? range.minRate : requestedRate;
        const float distance = std::fabs(requestedRate - target);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The value depends only on the arguments, so a test can work out any pixel of a frame from its
// index. Blue repeats every 64 frames, as 4 * 64 is 256; at x 0 in frame 1 the mask turns -4 into
// 252. Red is a checkerboard of 16-pixel squares, 40 at the origin and 200 in the square beside
// it.
void CameraTestPatternPixel(int x, int y, int64_t frameIndex, uint8_t bgra[4])
{
    // Stripes moving right four pixels a frame over a vertical ramp.
    bgra[0] = uint8_t((int64_t(x) - 4 * frameIndex) & 0xff);
    bgra[1] = uint8_t(y & 0xff);
    bgra[2] = uint8_t(((x / 16 + y / 16) & 1) ? 200 : 40);
    bgra[3] = 255;
}

// The requested height takes no part in the choice; only the width picks the preset.
std::unique_ptr<CameraCapture> CameraCapture::Create(int deviceIndex, int requestedWidth, int, int fps)
{
    const std::vector<CameraDeviceInfo> devices = GetCameraDevices();
    if (deviceIndex < 0 || deviceIndex >= int(devices.size()))
        return nullptr;
    std::unique_ptr<CameraCapture> capture(new CameraCapture());
    // The capture keeps its own copy of the record, so replacing the list does not alter its name,
    // sizes or rates.
    capture->m_Device = devices[size_t(deviceIndex)];
    const int preset = ChooseCameraPreset(requestedWidth, capture->m_Device.sizes);
    // Without a fitting preset the session keeps its default: the device's first size.
    if (preset >= 0)
        capture->m_Size = {GetCameraPresetTable()[size_t(preset)].width, GetCameraPresetTable()[size_t(preset)].height};
    else
        capture->m_Size = capture->m_Device.sizes.front();
    // The chosen range's fastest rate (its minimum frame duration); 0 asks for nothing: 30.
    if (fps > 0)
    {
        // The capture runs at the range's top rate, not at the request: 20 with ranges 2-30 and
        // 1-60 lies in both, the first wins, and the rate is 30.
        const int range = ChooseCameraFrameRateRange(float(fps), capture->m_Device.rates);
        capture->m_Rate = capture->m_Device.rates[size_t(range)].maxRate;
    }
    else
        capture->m_Rate = std::min(30.0f, capture->m_Device.rates.front().maxRate);
    if (!capture->m_Device.devicePath.empty())
    {
        // A device that will not open now (gone, or busy) gives no capture.
        capture->m_Stream = OpenCameraDeviceStream(capture->m_Device.devicePath, capture->m_Size, fps > 0 ? capture->m_Rate : 0.0f);
        if (!capture->m_Stream)
            return nullptr;
        // The driver may settle on another size than the one asked for, and GetFrameSize should
        // report the real one.
        capture->m_Size = capture->m_Stream->GetFrameSize();
    }
    // The thread starts last because Run reads m_Stream without the lock, so it has to be in place
    // by now. The raw pointer stays good when the unique_ptr is moved, and the destructor joins
    // the thread before the members go.
    capture->m_Thread = std::thread([raw = capture.get()] { raw->Run(); });
    return capture;
}

CameraCapture::~CameraCapture()
{
    Stop();
}

void CameraCapture::Start()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Running = true;
    }
    // RunDevice waits without a timeout while paused, so it needs this call to resume.
    m_Wake.notify_all();
}

void CameraCapture::Pause()
{
    // No wake is needed, as a running loop reads the flag on its next pass. A frame already being
    // drawn or read can still arrive after Pause returns.
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Running = false;
}

void CameraCapture::Stop()
{
    {
        // The lock is let go before the join, because the thread must take it to see m_Quit. A
        // second Stop finds nothing to join, so the destructor may follow an explicit call.
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Running = false;
        m_Quit = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool CameraCapture::HasEnded()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Ended;
}

bool CameraCapture::HasNewFrame()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_HasNew;
}

bool CameraCapture::TakeFrame(CameraFrame& frame)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    if (!m_HasNew)
        return false;
    // The caller's old buffer goes into m_Ready and from there becomes the thread's spare, so
    // buffers circulate instead of being allocated for each frame. Clearing m_HasNew keeps that
    // old picture from being handed out as new.
    std::swap(frame, m_Ready);
    m_HasNew = false;
    return true;
}

void CameraCapture::SetFrameSizeForTests(int width, int height)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Size = {width, height};
}

// The session's thread: a frame each time the clock passes a frame time, drawn outside the lock
// into a spare frame, then swapped in whole as the newest.
void CameraCapture::Run()
{
    pthread_setname_np(pthread_self(), "cameraQueue");
    if (m_Stream)
    {
        RunDevice();
        return;
    }
    CameraFrame spare;
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Quit)
    {
        // The wait gives up the lock for up to a millisecond and so paces the loop; m_Quit ends it
        // early.
        m_Wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_Quit; });
        if (m_Quit || !m_Running)
            continue;
        // The size and the time are read together, so a frame is never of a size set after its time.
        const CameraFrameSize size = m_Size;
        const float rate = m_Rate;
        // At 30 frames a second, 1.00 s and 1.02 s both give index 30 and 1.04 s gives 31. Frame
        // times missed by a slow pass are skipped, not caught up.
        const int64_t index = int64_t(double(CameraNow()) * double(rate) / 1e9);
        lock.unlock();
        bool present = false;
        // The list is checked again on each pass and by name, so a camera that leaves it falls
        // silent and one listed again under that name resumes.
        for (const CameraDeviceInfo& device : GetCameraDevices())
            present = present || device.name == m_Device.name;
        // Any change of index counts, so a clock set back still gives a frame. Only this thread
        // uses m_LastIndex, so it needs no lock.
        const bool due = present && index != m_LastIndex;
        if (due)
        {
            spare.width = size.width;
            spare.height = size.height;
            spare.index = index;
            spare.pixels.resize(size_t(size.width) * size_t(size.height) * 4);
            uint8_t* p = spare.pixels.data();
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x, p += 4)
                    CameraTestPatternPixel(x, y, index, p);
            m_LastIndex = index;
        }
        lock.lock();
        if (due)
        {
            std::swap(spare, m_Ready);
            m_HasNew = true;
        }
    }
}

// A device's session: each frame libv4l2 gives, converted outside the lock into a spare frame,
// then swapped in whole as the newest. A device that goes away ends the session; the newest frame
// stays for the texture.
void CameraCapture::RunDevice()
{
    CameraFrame spare;
    int64_t index = 0;
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Quit)
    {
        // Nothing clears m_Ended, so after the device is gone the thread sleeps here until Stop.
        if (!m_Running || m_Ended)
        {
            m_Wake.wait(lock, [this] { return m_Quit || (m_Running && !m_Ended); });
            continue;
        }
        // Reading can take the whole timeout, and holding the lock meanwhile would stall TakeFrame
        // on the main thread.
        lock.unlock();
        // A short wait, so Pause and Stop are seen soon.
        const int got = m_Stream->ReadFrame(spare, 50);
        lock.lock();
        if (got < 0)
            m_Ended = true;
        else if (got > 0)
        {
            // The index counts delivered frames from 0 and does not follow the camera clock; a
            // wait that ends without a frame leaves it alone.
            spare.index = index++;
            std::swap(spare, m_Ready);
            m_HasNew = true;
        }
    }
}
