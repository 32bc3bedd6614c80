// The audio manager's microphones: the kit's record drivers listed by unique name, and recordings
// into a looping kit sound wrapped in a clip named "Microphone". Every operation asks the user's
// authorisation of the microphone first.
#include "Sound/AudioManager.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "ObjectModel/Object.h"
#include "Player/UserAuthorizationManager.h"
#include "Sound/AudioClip.h"

#include <cstdint>
#include <cstdio>

namespace
{
// "<message>. result=<n> (<text>)", the form of every kit failure of the recording calls.
void LogRecordingFailure(const char* message, int result)
{
    // The text is looked up from the code here, so callers pass only the kit's result.
    ErrorStringMsg("%s. result=%d (%s)", message, result, AudioKit::GetErrorText(result));
}

// The sample format a driver records, from its capability bits, first match; 16-bit without any.
void RecordingFormat(unsigned int caps, int* format, int* bytes)
{
    // A driver may set several of these bits, and the order of the rows decides between them: with
    // both PCM8 and PCM24 set, the 8-bit row comes first, giving 1 byte a sample.
    static const struct
    {
        unsigned int bit;
        int format;
        int bytes;
    } kFormats[] = {
        {AudioKit::kCapsOutputFormatPCM16, AudioKit::kFormatPCM16, 2},
        {AudioKit::kCapsOutputFormatPCM8, AudioKit::kFormatPCM8, 1},
        {AudioKit::kCapsOutputFormatPCM24, AudioKit::kFormatPCM24, 3},
        {AudioKit::kCapsOutputFormatPCM32, AudioKit::kFormatPCM32, 4},
        {AudioKit::kCapsOutputFormatPCMFloat, AudioKit::kFormatPCMFloat, 4},
    };
    for (const auto& entry : kFormats)
        if (caps & entry.bit)
        {
            *format = entry.format;
            *bytes = entry.bytes;
            return;
        }
    *format = AudioKit::kFormatPCM16;
    *bytes = 2;
}
} // namespace

// The kit pointer is tested first, so a true answer also tells callers that m_System can be
// dereferenced. CreateRecordingSound has no such test of its own and must run after this one.
bool AudioManager::MicrophoneAllowed() const
{
    return m_System && GetUserAuthorizationManager().HasUserAuthorization(UserAuthorizationManager::kMicrophone);
}

std::vector<std::string> AudioManager::GetMicrophoneDeviceNames()
{
    std::vector<std::string> names;
    // The map is emptied before the authorisation is asked, so after a refusal no name from an
    // earlier listing can still be looked up.
    m_MicrophoneDevices.clear();
    if (!MicrophoneAllowed())
        return names;
    int count = 0;
    if (m_System->getRecordNumDrivers(&count) != AudioKit::kOK)
        return names;
    for (int i = 0; i < count; ++i)
    {
        // Zeroed, so that the string taken from it ends properly even if the call writes nothing.
        char name[256] = {};
        m_System->getRecordDriverInfo(i, name, sizeof(name), nullptr);
        std::string unique = name;
        // The number is put on the driver's own name, not on the last attempt: three drivers
        // called Mic become "Mic", "Mic 1" and "Mic 2".
        for (int suffix = 1; m_MicrophoneDevices.count(unique); ++suffix)
        {
            char text[16];
            std::snprintf(text, sizeof(text), " %i", suffix);
            unique = std::string(name) + text;
        }
        m_MicrophoneDevices[unique] = i;
        names.push_back(unique);
    }
    return names;
}

int AudioManager::GetMicrophoneDeviceIndex(const std::string& name)
{
    // Lists the drivers on the first lookup; later lookups use that listing until the names are
    // asked for again. The 0 returned for an unknown name is also the first driver's number.
    if (m_MicrophoneDevices.empty())
        GetMicrophoneDeviceNames();
    const auto found = m_MicrophoneDevices.find(name);
    return found == m_MicrophoneDevices.end() ? 0 : found->second;
}

// Without authorisation neither output is written, so the caller has to give both a value
// beforehand.
void AudioManager::GetMicrophoneDeviceCaps(int index, int* minFrequency, int* maxFrequency)
{
    if (!MicrophoneAllowed())
        return;
    const int result = m_System->getRecordDriverCaps(index, nullptr, minFrequency, maxFrequency);
    if (result != AudioKit::kOK)
        LogRecordingFailure("Failed to get record driver caps", result);
}

AudioKit::Sound* AudioManager::CreateRecordingSound(int index, int lengthSec, int frequency)
{
    unsigned int caps = 0;
    int result = m_System->getRecordDriverCaps(index, &caps, nullptr, nullptr);
    if (result != AudioKit::kOK)
    {
        LogRecordingFailure("Failed to get record driver caps", result);
        return nullptr;
    }
    int format = 0, bytes = 0;
    RecordingFormat(caps, &format, &bytes);
    // The recording is kept whole in memory: its bytes must fit one of the kit's blocks.
    const uint64_t length = uint64_t(frequency) * uint64_t(lengthSec) * uint64_t(bytes);
    // The product is made in 64 bits because it can pass 32: 44100 Hz for 10 seconds at 2 bytes is
    // 882000, but 48000 Hz for 50000 seconds at 2 bytes is 4800000000.
    if (length > AudioKit::kLargestBlock)
    {
        LogRecordingFailure("Failed to create sound clip for recording", AudioKit::kErrMemory);
        return nullptr;
    }
    AudioKit::CreateSoundExInfo info;
    info.numChannels = 1;
    info.format = format;
    info.defaultFrequency = frequency;
    info.length = unsigned(length);
    AudioKit::Sound* sound = nullptr;
    result = m_System->createSound(nullptr, AudioKit::k2D | AudioKit::kSoftware | AudioKit::kOpenUser, &info, &sound);
    if (result != AudioKit::kOK)
    {
        LogRecordingFailure("Failed to create sound clip for recording", result);
        return nullptr;
    }
    return sound;
}

// Makes the clip, then the sound, then starts the driver, and undoes the finished steps when a
// later one fails.
int AudioManager::StartMicrophone(int index, bool loop, int lengthSec, int frequency)
{
    if (!MicrophoneAllowed())
        return 0;
    if (lengthSec < 1)
    {
        ErrorString("Length of the recording must be greater than zero (0)");
        return 0;
    }
    if (frequency < 1)
    {
        ErrorString("Frequency must be greater than zero (0)");
        return 0;
    }
    auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    if (!clip)
        return 0;
    AudioKit::Sound* sound = CreateRecordingSound(index, lengthSec, frequency);
    if (!sound)
    {
        DeleteObjectNow(clip);
        return 0;
    }
    const int result = m_System->recordStart(index, sound, loop);
    if (result != AudioKit::kOK)
    {
        // The clip has not been given the sound at this point, so deleting the clip would not free
        // it; each has to go separately.
        sound->release();
        DeleteObjectNow(clip);
        LogRecordingFailure("Starting Microphone failed", result);
        return 0;
    }
    clip->Reset();
    clip->SetRecordingSound(sound);
    clip->SetName("Microphone");
    return clip->GetInstanceID();
}

void AudioManager::EndMicrophone(int index)
{
    if (MicrophoneAllowed())
        m_System->recordStop(index);
}

bool AudioManager::IsMicrophoneRecording(int index)
{
    bool recording = false;
    if (MicrophoneAllowed())
        m_System->isRecording(index, &recording);
    return recording;
}

// Position 0 is also the answer without authorisation, so it does not prove that a recording has
// just begun.
int AudioManager::GetMicrophonePosition(int index)
{
    unsigned int position = 0;
    if (MicrophoneAllowed())
        m_System->getRecordPosition(index, &position);
    return int(position);
}
