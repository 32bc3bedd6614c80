#pragma once
// What the recorder's parts share: frames as reference-counted pixel buffers, the writers behind
// one interface, the base folder, the free-space guard and the recorder's reports.
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One frame: width × height pixels of 4 bytes (red, green, blue, alpha), the top row first.
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> pixels;
};
typedef std::shared_ptr<PixelBuffer> PixelBufferRef;
PixelBufferRef MakePixelBuffer(int width, int height);

namespace ScreenRecorder
{
class VideoRecorder
{
public:
    virtual ~VideoRecorder() {}
    virtual void startRecording(const std::string& fileName, bool withAudio, bool orientationCorrection, int64_t delayMillisec) = 0;
    virtual void stopRecording(bool saveToCameraRoll) = 0;
    // 1 when the writer took the frame.
    virtual int pushPixelBuffer(const PixelBufferRef& buffer) = 0;
    virtual bool isRecording() = 0;
    virtual bool isReadyToBeSessionStarted() = 0;
};

std::unique_ptr<VideoRecorder> MakeMP4Recorder(float frameRate, float quality, int width, int height);
std::unique_ptr<VideoRecorder> MakeJPEGRecorder(float quality, int width, int height);
// The movie bitrate for a capture size and quality: height × width × (quality × 13 + 2).
double MovieBitrate(int width, int height, float quality);
} // namespace ScreenRecorder

// Reports of the recorder: formatted into 1,024 bytes, written to standard output and the
// platform log.
void RecorderPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The documents folder followed by "/", found once.
const std::string& GetRecorderBaseFolder();
// Free bytes of the documents file system (statvfs); 0 when the query fails.
uint64_t GetFreeDiscBytes();

// The free-space guard: the first call asks the file system, then every `interval`-th call;
// after a failure every call asks again.
class DiscSpaceChecker
{
public:
    DiscSpaceChecker(uint32_t threshold, uint32_t interval) : m_Threshold(threshold), m_Interval(interval) {}
    bool Check();
    int32_t GetCounter() const { return m_Counter; }

private:
    uint32_t m_Threshold;
    int32_t m_Counter = 0;
    uint32_t m_Interval;
};

// Test hooks: the free-space query, the base folder and the phone system's major version (-1 back
// to the device's own). Each answers nothing and takes effect at once.
typedef uint64_t (*FreeDiscBytesFunction)();
void SetRecorderFreeDiscBytesFunction(FreeDiscBytesFunction function);
void SetRecorderBaseFolderForTests(const std::string& folder);
void SetRecorderMajorVersionForTests(int major);
// A new free-space guard for the recorder (its counter back at 0).
void ResetRecorderDiscSpaceGuardForTests();
// A plain file name: not empty, no "/", not "." or "..".
bool IsPlainMovieFileName(const std::string& name);
