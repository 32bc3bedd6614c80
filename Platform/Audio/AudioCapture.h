#pragma once
// Audio capture devices: sources of recorded sound that hand their samples, as they arrive, to a
// callback on the device's own thread. The default device is the first of the sound inputs the
// audio kit lists for the microphones (headless the stand-ins of ORBEL_AUDIO_INPUTS, in a window the
// sound card's capture devices); the silent device stands in wherever a capture is needed and no
// device exists, so a recording that asks for sound still gets a sound track.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One block of captured sound: interleaved float samples, `frames` per channel, and the monotonic
// clock time (nanoseconds) of its first sample.
struct AudioCaptureBuffer
{
    const float* samples = nullptr;
    int frames = 0;
    int channels = 0;
    int sampleRate = 0;
    uint64_t timeNanoseconds = 0;
};

class AudioCaptureDevice
{
public:
    typedef std::function<void(const AudioCaptureBuffer&)> Callback;
    virtual ~AudioCaptureDevice() {}
    virtual std::string GetName() const = 0;
    virtual int GetSampleRate() const = 0;
    virtual int GetChannels() const = 0;
    // Starts delivering blocks to the callback (on the device's thread); false when already
    // running.
    virtual bool Start(Callback callback) = 0;
    // Stops and waits until no callback runs any more.
    virtual void Stop() = 0;
};

// The monotonic clock the capture stamps its blocks with, in nanoseconds.
uint64_t GetAudioCaptureClockNanoseconds();

// The first sound input, opened, mono at its own rate; null when there is none or it cannot be
// opened.
std::unique_ptr<AudioCaptureDevice> OpenDefaultAudioCaptureDevice();

// A device of silence: blocks of `blockFrames` zero samples, each delivered when its time has come
// on the monotonic clock (so it runs in real time, as a microphone does).
std::unique_ptr<AudioCaptureDevice> MakeSilentAudioCaptureDevice(int sampleRate = 44100, int channels = 1,
                                                                 int blockFrames = 1024);
