#include "Audio/AudioCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <time.h>
#include <vector>

uint64_t GetAudioCaptureClockNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

std::unique_ptr<AudioCaptureDevice> OpenDefaultAudioCaptureDevice()
{
    return nullptr;
}

namespace
{
class SilentCaptureDevice : public AudioCaptureDevice
{
public:
    SilentCaptureDevice(int sampleRate, int channels, int blockFrames)
        : m_Rate(sampleRate > 0 ? sampleRate : 44100), m_Channels(channels > 0 ? channels : 1),
          m_BlockFrames(blockFrames > 0 ? blockFrames : 1024)
    {
    }
    ~SilentCaptureDevice() override { Stop(); }

    std::string GetName() const override { return "Silence"; }
    int GetSampleRate() const override { return m_Rate; }
    int GetChannels() const override { return m_Channels; }

    bool Start(Callback callback) override
    {
        if (m_Thread.joinable())
            return false;
        m_Stop = false;
        m_Thread = std::thread([this, callback] { Run(callback); });
        return true;
    }

    void Stop() override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run(const Callback& callback)
    {
        std::vector<float> zeros(size_t(m_BlockFrames) * m_Channels, 0.0f);
        const uint64_t start = GetAudioCaptureClockNanoseconds();
        for (uint64_t block = 0;; ++block)
        {
            // A block is ready once all of its samples would have been heard.
            const uint64_t blockStart = start + block * m_BlockFrames * 1000000000ull / m_Rate;
            const uint64_t blockEnd = start + (block + 1) * m_BlockFrames * 1000000000ull / m_Rate;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                while (!m_Stop && GetAudioCaptureClockNanoseconds() < blockEnd)
                    m_Wake.wait_for(lock, std::chrono::nanoseconds(blockEnd - GetAudioCaptureClockNanoseconds()));
                if (m_Stop)
                    return;
            }
            AudioCaptureBuffer buffer;
            buffer.samples = zeros.data();
            buffer.frames = m_BlockFrames;
            buffer.channels = m_Channels;
            buffer.sampleRate = m_Rate;
            buffer.timeNanoseconds = blockStart;
            callback(buffer);
        }
    }

    const int m_Rate, m_Channels, m_BlockFrames;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
};
} // namespace

std::unique_ptr<AudioCaptureDevice> MakeSilentAudioCaptureDevice(int sampleRate, int channels, int blockFrames)
{
    return std::unique_ptr<AudioCaptureDevice>(new SilentCaptureDevice(sampleRate, channels, blockFrames));
}
