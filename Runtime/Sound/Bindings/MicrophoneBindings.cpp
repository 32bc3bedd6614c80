/*
 * Passes microphone calls to the audio manager, which addresses record drivers by index. Each call
 * that takes a device name looks its index up afresh and nothing is kept here, so Start,
 * GetPosition and End meet on one recording only through the name passed. The manager is used by
 * reference without a null test, so it must exist before any call.
 */
#include "Sound/Bindings/MicrophoneBindings.h"

#include "ObjectModel/Object.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioManager.h"

std::vector<std::string> ScriptMicrophone_GetDevices()
{
    return GetAudioManager().GetMicrophoneDeviceNames();
}

AudioClip* ScriptMicrophone_Start(const std::string& deviceName, bool loop, int lengthSec, int frequency)
{
    AudioManager& manager = GetAudioManager();
    const int clip = manager.StartMicrophone(manager.GetMicrophoneDeviceIndex(deviceName), loop, lengthSec, frequency);
    // StartMicrophone answers an instance ID, 0 meaning no clip; the cast also gives null if that
    // object is not an AudioClip.
    return clip ? dynamic_cast<AudioClip*>(FindObjectByInstanceID(clip)) : nullptr;
}

void ScriptMicrophone_End(const std::string& deviceName)
{
    AudioManager& manager = GetAudioManager();
    manager.EndMicrophone(manager.GetMicrophoneDeviceIndex(deviceName));
}

bool ScriptMicrophone_IsRecording(const std::string& deviceName)
{
    AudioManager& manager = GetAudioManager();
    return manager.IsMicrophoneRecording(manager.GetMicrophoneDeviceIndex(deviceName));
}

int ScriptMicrophone_GetPosition(const std::string& deviceName)
{
    AudioManager& manager = GetAudioManager();
    return manager.GetMicrophonePosition(manager.GetMicrophoneDeviceIndex(deviceName));
}

void ScriptMicrophone_GetDeviceCaps(const std::string& deviceName, int* minFreq, int* maxFreq)
{
    AudioManager& manager = GetAudioManager();
    manager.GetMicrophoneDeviceCaps(manager.GetMicrophoneDeviceIndex(deviceName), minFreq, maxFreq);
}
