#pragma once

// Inside the audio kit: where the mix goes. The sound card's headers stay in AudioKitOutputs.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AudioKit
{
// Pulls frames of the mix (interleaved floats) on the output's own thread.
typedef void (*OutputPull)(void* user, float* destination, int frames);

class Output
{
public:
    virtual ~Output() = default;
    virtual bool Open(int rate, int channels, int bufferFrames) = 0;
    // Lock-step outputs take what the mixer renders at update; real-time ones pull.
    virtual bool IsRealtime() const { return false; }
    virtual void Write(const float* frames, int count) { (void)frames, (void)count; }
    virtual void Start(OutputPull pull, void* user) { (void)pull, (void)user; }
    virtual void Close() {}
};

Output* CreateNoSoundOutput();
Output* CreateWavOutput(const std::string& path);
Output* CreateSoundCardOutput();
void DestroyOutput(Output* output);
// Sound card devices (0 when the audio subsystem cannot start).
int CountSoundCardDevices();

// The sound card's capture devices (SDL2): names and the highest rate each records (none when the
// audio subsystem cannot start).
struct SoundCardInput
{
    std::string name;
    int rate = 44100;
};
std::vector<SoundCardInput> ListSoundCardInputs();

// A sound card capture device recording mono floats at a rate (the card's samples converted to
// it), on the card's own thread.
class SoundCardCapture
{
public:
    virtual ~SoundCardCapture() = default;
    // Appends the samples that arrived since the last call to `into`; false once the device has
    // stopped (it went away), after handing over what it had.
    virtual bool Take(std::vector<float>& into) = 0;
};
// Opens and starts the named capture device; null when it cannot be opened.
std::unique_ptr<SoundCardCapture> OpenSoundCardCapture(const std::string& name, int rate);

// The first of the record drivers (sound inputs) every system lists, for a capture outside a
// system (the screen recorder's): a listed stand-in, silent or playing the tone, or a sound card
// capture device. False when there is none.
struct RecordInput
{
    std::string name;
    bool tone = false;
    int rate = 44100;
    // A sound card capture device, opened by its whole name, records what it hears.
    bool soundCard = false;
    std::string deviceName;
};
bool FirstRecordInput(RecordInput& input);
// Sample n of the stand-in inputs' tone, at a rate: a 440 Hz sine at half scale.
float RecordedToneSample(int64_t n, int rate);

// Magnitudes of the last 2 * count samples: count values, a full-scale sine's bin near 1.
void ComputeSpectrum(const float* samples, int count, int window, float* spectrum);
} // namespace AudioKit
