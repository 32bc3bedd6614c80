#include "Sound/Bindings/AudioBindings.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/ClassRegistry.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioManager.h"

int ScriptAudioSettings_GetDriverCaps()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetDriverSpeakerMode() : 0;
}

int ScriptAudioSettings_GetSpeakerMode()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetSpeakerMode() : 0;
}

void ScriptAudioSettings_SetSpeakerMode(int mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetSpeakerMode(mode);
}

double ScriptAudioSettings_GetDSPTime()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetDSPTime() : 0.0;
}

int ScriptAudioSettings_GetOutputSampleRate()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetOutputSampleRate() : 0;
}

void ScriptAudioSettings_SetOutputSampleRate(int rate)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager && rate != manager->GetOutputSampleRate())
        manager->SetOutputSampleRate(rate);
}

void ScriptAudioSettings_SetDSPBufferSize(int bufferLength, int numBuffers)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetDSPBufferSizeFromScript(bufferLength, numBuffers);
}

void ScriptAudioSettings_GetDSPBufferSize(int* bufferLength, int* numBuffers)
{
    unsigned int length = 0;
    int count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager && manager->GetDSPBufferSize(length, count))
    {
        *bufferLength = int(length);
        *numBuffers = count;
    }
}

void ScriptAudioClip_GetData(AudioClip* self, ScriptingArrayPtr data, int offsetSamples)
{
    const int length = ScriptingArrayLength(data);
    const int channels = self->GetChannelCount();
    if (length == 0 || channels <= 0)
        return;
    self->GetData(static_cast<float*>(ScriptingArrayElementAddress(data, 0, sizeof(float))), uint32_t(length / channels),
                  offsetSamples);
}

void ScriptAudioClip_SetData(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    const char* kInvalidOffset = "AudioClip.SetData failed; invalid offsetSamples";
    if (offsetSamples < 0)
    {
        RaiseArgumentException("%s", kInvalidOffset);
        return;
    }
    AudioClip* clip = ScriptingObjectToNative<AudioClip>(self);
    if (clip == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return;
    }
    if (uint32_t(offsetSamples) >= clip->GetSampleCount())
    {
        RaiseArgumentException("%s", kInvalidOffset);
        return;
    }
    const int length = ScriptingArrayLength(data);
    if (length == 0)
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
        return;
    }
    const int channels = clip->GetChannelCount();
    if (channels > 0)
        clip->SetData(static_cast<const float*>(ScriptingArrayElementAddress(data, 0, sizeof(float))), uint32_t(length / channels),
                      offsetSamples);
}

AudioClip* ScriptAudioClip_Construct()
{
    auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    if (clip)
        clip->Reset();
    return clip;
}

void ScriptAudioClip_Init(AudioClip* self, const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                          bool stream)
{
    self->InitUserClip(name, lengthSamples, channels, frequency, threeD, stream);
}
