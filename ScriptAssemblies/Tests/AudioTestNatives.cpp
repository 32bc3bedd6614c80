#include "AudioTestNatives.h"

#include "Audio/AudioKit.h"
#include "ObjectModel/GameManager.h"
#include "Sound/AudioManager.h"

#include <cstdint>

namespace
{
uint64_t gAudioTestFrames = 0;
uint64_t gAudioTestNanoseconds = 0;

uint64_t AudioTestClock(void*)
{
    return gAudioTestNanoseconds;
}
} // namespace

void AudioTest_Start()
{
    if (GetAudioManagerPtr() != nullptr)
        return;
    AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
    AudioKit::SetDefaultClock(&AudioTestClock, nullptr);
    SetManagerInContext(kAudioManagerIndex, CreateGameManagerFromCode(AudioManager::kClassID));
}

void AudioTest_Advance(int frames)
{
    if (frames <= 0)
        return;
    gAudioTestFrames += uint64_t(frames);
    gAudioTestNanoseconds = (gAudioTestFrames * 1000000000ull + 44099u) / 44100u;
}

uint64_t AudioTest_Nanoseconds()
{
    return gAudioTestNanoseconds;
}

void AudioTest_Mix(int frames)
{
    if (frames <= 0 || GetAudioManagerPtr() == nullptr)
        return;
    AudioTest_Advance(frames);
    GetAudioManager().Update();
}

void AudioTest_SetInputs(const std::string& inputs)
{
    AudioKit::SetRecordDrivers(inputs.c_str());
}
