/*
 * Turns script calls into calls on the audio manager, a clip or a source. The settings and
 * listener functions fetch the manager on each call; without one the getters that return a value
 * give 0 or false and the setters do nothing. Sample arrays go down as a raw pointer to their
 * first element, so an empty array is caught before that address is taken. Play, PlayDelayed and
 * PlayScheduled all end in AudioSource::Play, whose single signed argument tells now, a delay and
 * an absolute time apart.
 */
#include "Sound/Bindings/AudioBindings.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/ClassRegistry.h"
#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioSource.h"
#include "Sound/AudioManager.h"

#include <cmath>
#include <string>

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
    // Setting the rate already in use is dropped here, so the manager is only asked for a real
    // change.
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
    // Without a manager, or when it reports failure, neither output is written and the caller's
    // integers keep what they held.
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
    // Both tests are needed before the call: element 0 must exist for its address to be taken, and
    // the channel count is a divisor.
    if (length == 0 || channels <= 0)
        return;
    // The count is in frames, not floats, and rounds down: 1001 floats for a stereo clip ask for
    // 500 frames.
    self->GetData(static_cast<float*>(ScriptingArrayElementAddress(data, 0, sizeof(float))), uint32_t(length / channels),
                  offsetSamples);
}

void ScriptAudioClip_SetData(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    const char* kInvalidOffset = "AudioClip.SetData failed; invalid offsetSamples";
    // Tested before the clip is resolved, so a negative offset raises ArgumentException even when
    // the object has no native clip.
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
    // The offset is not negative here, so the cast keeps its value. In a clip of 100 samples 99
    // passes and 100 is refused; a clip with no samples refuses every offset.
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
    // A clip reporting no channels is skipped without an exception, which also keeps the division
    // valid.
    if (channels > 0)
        clip->SetData(static_cast<const float*>(ScriptingArrayElementAddress(data, 0, sizeof(float))), uint32_t(length / channels),
                      offsetSamples);
}

// The clip handed back has only been Reset; its name, length and format come from a separate
// ScriptAudioClip_Init call. Null if creation fails.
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

float ScriptAudioListener_GetVolume()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetListenerVolume() : 0.0f;
}

void ScriptAudioListener_SetVolume(float volume)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerVolume(volume);
}

bool ScriptAudioListener_GetPause()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager && manager->GetPause();
}

void ScriptAudioListener_SetPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause);
}

namespace
{
// Null stands for an empty array, so callers test the pointer alone before reading the length
// again.
float* AudioArrayData(ScriptingArrayPtr samples)
{
    return ScriptingArrayLength(samples) > 0 ? static_cast<float*>(ScriptingArrayElementAddress(samples, 0, sizeof(float))) : nullptr;
}
} // namespace

void ScriptAudioListener_GetOutputDataHelper(ScriptingArrayPtr samples, int channel)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (float* data = AudioArrayData(samples))
        if (manager && manager->GetMasterGroup())
            manager->GetMasterGroup()->getWaveData(data, ScriptingArrayLength(samples), channel);
}

void ScriptAudioListener_GetSpectrumDataHelper(ScriptingArrayPtr samples, int channel, int window)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (float* data = AudioArrayData(samples))
        if (manager && manager->GetMasterGroup())
            manager->GetMasterGroup()->getSpectrum(data, ScriptingArrayLength(samples), channel, window);
}

void ScriptAudioSource_SetPitch(AudioSource* self, float pitch)
{
    // Infinity and NaN need explicit tests, since NaN compares false with everything and would
    // slip through range checks. Either one leaves the source's pitch unchanged.
    if (std::isinf(pitch))
        WarningStringObject("Attempt to set pitch to infinite value from script ignored!", self->GetInstanceID());
    else if (std::isnan(pitch))
        WarningStringObject("Attempt to set pitch to NaN value from script ignored!", self->GetInstanceID());
    else
        self->SetPitch(pitch);
}

float ScriptAudioSource_Removed(const char* property)
{
    ErrorString((std::string(property) + " is not supported anymore. Use min-, maxDistance and rolloffMode instead.").c_str());
    return 0.0f;
}

void ScriptAudioSource_Play(AudioSource* self, unsigned long long delay)
{
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                            self->GetInstanceID());
    // The delay counts samples at a fixed 44100 Hz, whatever the output rate, and is negated
    // because Play reads negatives as seconds of delay: 22050 becomes -0.5. A delay of 0 gives
    // -0.0, which equals 0 and starts at once.
    self->Play(-(double(delay) / 44100.0));
}

void ScriptAudioSource_PlayDelayed(AudioSource* self, float delay)
{
    // A negative delay must become 0: negating -2 would give 2, which Play takes as an absolute
    // time.
    self->Play(delay < 0.0f ? 0.0 : -double(delay));
}

void ScriptAudioSource_PlayScheduled(AudioSource* self, double time)
{
    // Held at 0 for the opposite reason: -3 would be taken as a delay of three seconds.
    self->Play(time < 0.0 ? 0.0 : time);
}

void ScriptAudioSource_SetScheduledStartTime(AudioSource* self, double time)
{
    self->SetScheduledStartTime(time);
}

void ScriptAudioSource_SetScheduledEndTime(AudioSource* self, double time)
{
    self->SetScheduledEndTime(time);
}

void ScriptAudioSource_Stop(AudioSource* self)
{
    // True stops the one-shots along with the main channel.
    self->Stop(true);
}

void ScriptAudioSource_Pause(AudioSource* self)
{
    self->Pause();
}

void ScriptAudioSource_PlayOneShot(AudioSource* self, AudioClip* clip, float volumeScale)
{
    // PlayOneShot takes a reference, so a null clip is ignored here.
    if (clip)
        self->PlayOneShot(*clip, volumeScale);
}

void ScriptAudioSource_GetOutputDataHelper(AudioSource* self, ScriptingArrayPtr samples, int channel)
{
    if (float* data = AudioArrayData(samples))
        self->GetOutputData(data, ScriptingArrayLength(samples), channel);
}

void ScriptAudioSource_GetSpectrumDataHelper(AudioSource* self, ScriptingArrayPtr samples, int channel, int window)
{
    if (float* data = AudioArrayData(samples))
        self->GetSpectrumData(data, ScriptingArrayLength(samples), channel, window);
}

void ScriptAudioSource_DestroyWhenFinished(AudioSource* self)
{
    // Only ever switches the flag on; no binding here clears it.
    self->SetDestroyWhenFinished(true);
}
