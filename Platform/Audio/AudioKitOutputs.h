#pragma once

// Inside the audio kit: where the mix goes. The sound card's headers stay in AudioKitOutputs.cpp.
#include <cstdint>
#include <string>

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

// Magnitudes of the last 2 * count samples: count values, a full-scale sine's bin near 1.
void ComputeSpectrum(const float* samples, int count, int window, float* spectrum);
} // namespace AudioKit
