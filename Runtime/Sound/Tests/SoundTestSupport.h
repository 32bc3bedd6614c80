#pragma once
// What the audio test files share.
#include <cstdint>
#include <string>
#include <vector>

// A mixer clock the test moves by hand (the kit's default clock reads it through Read).
struct AudioTestClock
{
    uint64_t now = 0;
    static uint64_t Read(void* user) { return static_cast<AudioTestClock*>(user)->now; }
};

// The stored audio settings in the order a settings file holds them.
std::vector<uint8_t> StoredAudioSettings(int speakerMode, int dspBufferSize);

// The scene runtime with the audio classes (and the extra class given, after the transform),
// the audio manager loaded from stored settings (stereo, 256-frame DSP buffer) in the folder.
// Answers the load's error text, empty when the manager started.
std::string StartAudioScene(const std::string& folder, void (*extraClass)() = nullptr);
// Deletes the audio manager first, while every source still has its game object (the runtime's
// stop deletes objects in no particular order), then stops the runtime.
void StopAudioScene();
