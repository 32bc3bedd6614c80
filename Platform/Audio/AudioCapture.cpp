#include "Audio/AudioCapture.h"
#include "Audio/AudioKitOutputs.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <time.h>
#include <vector>

uint64_t GetAudioCaptureClockNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

namespace
{
// A device delivering from a thread of its own between Start and Stop. A device stops its thread
// in its own destructor, before the members its thread uses go.
class ThreadedCaptureDevice : public AudioCaptureDevice
{
public:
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

protected:
    virtual void Run(const Callback& callback) = 0;
    // Waits until the monotonic clock reaches the time; false when the device is stopped first.
    bool WaitUntil(uint64_t nanoseconds)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Stop && GetAudioCaptureClockNanoseconds() < nanoseconds)
            m_Wake.wait_for(lock, std::chrono::nanoseconds(nanoseconds - GetAudioCaptureClockNanoseconds()));
        return !m_Stop;
    }

private:
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
};

// A device whose samples are made here, in real time on the monotonic clock as a microphone's
// arrive: a block is handed over once all its samples would have been heard. Silence, or the
// stand-in inputs' tone.
class GeneratedCaptureDevice : public ThreadedCaptureDevice
{
public:
    GeneratedCaptureDevice(std::string name, int sampleRate, int channels, int blockFrames, bool tone)
        : m_Name(std::move(name)), m_Rate(sampleRate > 0 ? sampleRate : 44100), m_Channels(channels > 0 ? channels : 1),
          m_BlockFrames(blockFrames > 0 ? blockFrames : 1024), m_Tone(tone)
    {
    }
    ~GeneratedCaptureDevice() override { Stop(); }

    std::string GetName() const override { return m_Name; }
    int GetSampleRate() const override { return m_Rate; }
    int GetChannels() const override { return m_Channels; }

private:
    void Run(const Callback& callback) override
    {
        std::vector<float> samples(size_t(m_BlockFrames) * m_Channels, 0.0f);
        const uint64_t start = GetAudioCaptureClockNanoseconds();
        for (uint64_t block = 0;; ++block)
        {
            const uint64_t blockStart = start + block * m_BlockFrames * 1000000000ull / m_Rate;
            if (!WaitUntil(start + (block + 1) * m_BlockFrames * 1000000000ull / m_Rate))
                return;
            if (m_Tone)
                for (int i = 0; i < m_BlockFrames; ++i)
                {
                    const float value = AudioKit::RecordedToneSample(int64_t(block) * m_BlockFrames + i, m_Rate);
                    for (int c = 0; c < m_Channels; ++c)
                        samples[size_t(i) * m_Channels + c] = value;
                }
            AudioCaptureBuffer buffer;
            buffer.samples = samples.data();
            buffer.frames = m_BlockFrames;
            buffer.channels = m_Channels;
            buffer.sampleRate = m_Rate;
            buffer.timeNanoseconds = blockStart;
            callback(buffer);
        }
    }

    const std::string m_Name;
    const int m_Rate, m_Channels, m_BlockFrames;
    const bool m_Tone;
};

// A sound card capture device: what the card recorded since it was opened is collected every
// 20 ms and handed over, stamped from the start by the samples delivered. It stops delivering when
// the card goes.
class SoundCardCaptureDevice : public ThreadedCaptureDevice
{
public:
    SoundCardCaptureDevice(std::string name, int sampleRate, std::unique_ptr<AudioKit::SoundCardCapture> capture)
        : m_Name(std::move(name)), m_Rate(sampleRate), m_Capture(std::move(capture))
    {
    }
    ~SoundCardCaptureDevice() override { Stop(); }

    std::string GetName() const override { return m_Name; }
    int GetSampleRate() const override { return m_Rate; }
    int GetChannels() const override { return 1; }

private:
    void Run(const Callback& callback) override
    {
        const uint64_t start = GetAudioCaptureClockNanoseconds();
        uint64_t delivered = 0;
        std::vector<float> arrived;
        for (bool alive = true; alive;)
        {
            if (!WaitUntil(GetAudioCaptureClockNanoseconds() + 20000000ull))
                return;
            arrived.clear();
            alive = m_Capture->Take(arrived);
            if (arrived.empty())
                continue;
            AudioCaptureBuffer buffer;
            buffer.samples = arrived.data();
            buffer.frames = int(arrived.size());
            buffer.channels = 1;
            buffer.sampleRate = m_Rate;
            buffer.timeNanoseconds = start + delivered * 1000000000ull / uint64_t(m_Rate);
            delivered += arrived.size();
            callback(buffer);
        }
    }

    const std::string m_Name;
    const int m_Rate;
    std::unique_ptr<AudioKit::SoundCardCapture> m_Capture;
};
} // namespace

std::unique_ptr<AudioCaptureDevice> OpenDefaultAudioCaptureDevice()
{
    AudioKit::RecordInput input;
    if (!AudioKit::FirstRecordInput(input))
        return nullptr;
    if (!input.soundCard)
        return std::unique_ptr<AudioCaptureDevice>(new GeneratedCaptureDevice(input.name, input.rate, 1, 1024, input.tone));
    std::unique_ptr<AudioKit::SoundCardCapture> capture = AudioKit::OpenSoundCardCapture(input.deviceName, input.rate);
    if (!capture)
        return nullptr;
    return std::unique_ptr<AudioCaptureDevice>(new SoundCardCaptureDevice(input.name, input.rate, std::move(capture)));
}

std::unique_ptr<AudioCaptureDevice> MakeSilentAudioCaptureDevice(int sampleRate, int channels, int blockFrames)
{
    return std::unique_ptr<AudioCaptureDevice>(new GeneratedCaptureDevice("Silence", sampleRate, channels, blockFrames, false));
}
