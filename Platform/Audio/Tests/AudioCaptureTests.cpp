#include "Audio/AudioCapture.h"
#include "Audio/AudioKit.h"
#include "DiskSoundCard.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What a capture device handed over: the samples in order, and the blocks' stamps and rates.
struct Captured
{
    std::mutex mutex;
    std::vector<float> samples;
    std::vector<uint64_t> stamps;
    std::vector<int> rates, channels;
    void Take(const AudioCaptureBuffer& buffer)
    {
        std::lock_guard<std::mutex> lock(mutex);
        samples.insert(samples.end(), buffer.samples, buffer.samples + size_t(buffer.frames) * size_t(buffer.channels));
        stamps.push_back(buffer.timeNanoseconds);
        rates.push_back(buffer.sampleRate);
        channels.push_back(buffer.channels);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return samples.size();
    }
};

// Runs the device until it has handed over at least that many samples (or a generous time has
// passed), then stops it.
void CaptureAtLeast(AudioCaptureDevice& device, Captured& captured, size_t count)
{
    ASSERT_TRUE(device.Start([&](const AudioCaptureBuffer& buffer) { captured.Take(buffer); }));
    for (int i = 0; i < 6000 && captured.Count() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device.Stop();
}
} // namespace

// Headless, the default capture device is the first stand-in input: the tone input records the
// same 440 Hz sine the microphones record, mono at the input's rate, blocks stamped in order.
TEST(AudioCapture, TheDefaultDeviceIsTheFirstSoundInput)
{
    AudioKit::SetRecordDrivers("");
    EXPECT_EQ(OpenDefaultAudioCaptureDevice(), nullptr) << "no input, no device";

    AudioKit::SetRecordDrivers("Mic:tone:22050;Other");
    std::unique_ptr<AudioCaptureDevice> device = OpenDefaultAudioCaptureDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetName(), "Mic");
    EXPECT_EQ(device->GetSampleRate(), 22050);
    EXPECT_EQ(device->GetChannels(), 1);
    Captured captured;
    CaptureAtLeast(*device, captured, 2048);
    ASSERT_GE(captured.samples.size(), 2048u);
    for (size_t n = 0; n < 2048; n += 97)
        EXPECT_NEAR(captured.samples[n], 0.5 * std::sin(2 * M_PI * 440 * double(n) / 22050.0), 1e-6) << n;
    for (size_t i = 0; i < captured.rates.size(); ++i)
    {
        EXPECT_EQ(captured.rates[i], 22050);
        EXPECT_EQ(captured.channels[i], 1);
        if (i > 0)
            EXPECT_GT(captured.stamps[i], captured.stamps[i - 1]);
    }

    AudioKit::SetRecordDrivers("Quiet:silence");
    device = OpenDefaultAudioCaptureDevice();
    ASSERT_NE(device, nullptr);
    Captured quiet;
    CaptureAtLeast(*device, quiet, 1024);
    ASSERT_GE(quiet.samples.size(), 1024u);
    EXPECT_EQ(quiet.samples[100], 0.0f);
    AudioKit::SetRecordDrivers("");
}

// In a window the inputs are the sound card's capture devices. SDL's disk driver reads its capture
// from a file, so a known pattern goes in and is handed over from the first sample, in order.
TEST(AudioCapture, InAWindowTheDefaultDeviceIsTheSoundCardsCapture)
{
    ScopedTempFolder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string input = folder / "capture.raw";
    const int kFrames = 4000;
    std::vector<float> pattern(static_cast<size_t>(kFrames));
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = float(int(i * 37 % 256) - 128) / 128.0f;
    DiskSoundCard card(input, pattern);

    std::unique_ptr<AudioCaptureDevice> device = OpenDefaultAudioCaptureDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->GetName().empty());
    EXPECT_EQ(device->GetChannels(), 1);
    const int rate = device->GetSampleRate();
    Captured captured;
    CaptureAtLeast(*device, captured, 1000);
    device.reset();
    ASSERT_GE(captured.samples.size(), 1000u);
    for (int rateSeen : captured.rates)
        EXPECT_EQ(rateSeen, rate);
    int mismatches = 0;
    for (size_t i = 0; i < 1000; ++i)
        mismatches += captured.samples[i] != pattern[i];
    EXPECT_EQ(mismatches, 0) << "the file's samples, in order, from its first";

}
