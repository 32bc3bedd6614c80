// The EAX reverb of the reverb library (OpenAL Soft) rendered on a loopback device: a streaming
// source whose direct path is silenced feeds an auxiliary effect slot holding the reverb, and
// the device renders the slot's output into the caller's buffer. Every call makes the renderer's
// context current on the calling thread only (thread-local contexts), so several renderers and
// the mixer thread never disturb one another.
#include "Audio/AudioKitEffects.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace AudioKit
{
namespace
{
float GainOfLevel(int millibels, float highest)
{
    return std::clamp(std::pow(10.0f, float(millibels) / 2000.0f), 0.0f, highest);
}

// Makes a context current on this thread for a scope, and puts back what was current.
class ThreadContextScope
{
public:
    explicit ThreadContextScope(ALCcontext* context) : m_Previous(alcGetThreadContext()) { alcSetThreadContext(context); }
    ~ThreadContextScope() { alcSetThreadContext(m_Previous); }

private:
    ALCcontext* m_Previous;
};

class OpenALEaxReverb final : public EaxReverbRenderer
{
public:
    ~OpenALEaxReverb() override
    {
        if (m_Context)
        {
            {
                ThreadContextScope scope(m_Context);
                alSourceStop(m_Source);
                alSourcei(m_Source, AL_BUFFER, 0);
                alDeleteSources(1, &m_Source);
                alDeleteBuffers(ALsizei(m_Buffers.size()), m_Buffers.data());
                alAuxiliaryEffectSloti(m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
                alDeleteAuxiliaryEffectSlots(1, &m_Slot);
                alDeleteEffects(1, &m_Effect);
            }
            alcDestroyContext(m_Context);
        }
        if (m_Device)
            alcCloseDevice(m_Device);
    }

    bool Open(int sampleRate)
    {
        m_Rate = sampleRate;
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context"))
            return false;
        m_Device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!m_Device)
            return false;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate,
                                     ALC_MAX_AUXILIARY_SENDS, 1, 0};
        if (!alcIsRenderFormatSupportedSOFT(m_Device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) ||
            !alcIsExtensionPresent(m_Device, "ALC_EXT_EFX"))
            return false;
        m_Context = alcCreateContext(m_Device, attributes);
        if (!m_Context)
            return false;
        ThreadContextScope scope(m_Context);
        if (!alIsExtensionPresent("AL_EXT_FLOAT32"))
            return false;
        alGetError();
        alGenEffects(1, &m_Effect);
        alEffecti(m_Effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
        alGenAuxiliaryEffectSlots(1, &m_Slot);
        alGenSources(1, &m_Source);
        // The source plays unplaced at the listener, its direct path silent: only the wet signal
        // of the slot reaches the device.
        alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(m_Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(m_Source, AL_ROLLOFF_FACTOR, 0.0f);
        ALuint filter = 0;
        alGenFilters(1, &filter);
        alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alFilterf(filter, AL_LOWPASS_GAIN, 0.0f);
        alFilterf(filter, AL_LOWPASS_GAINHF, 0.0f);
        alSourcei(m_Source, AL_DIRECT_FILTER, ALint(filter));
        alSource3i(m_Source, AL_AUXILIARY_SEND_FILTER, ALint(m_Slot), 0, AL_FILTER_NULL);
        alDeleteFilters(1, &filter);
        if (alGetError() != AL_NO_ERROR)
            return false;
        m_Pending = ReverbProperties();
        m_Dirty = true;
        return true;
    }

    void SetProperties(const ReverbProperties& properties) override
    {
        std::lock_guard<std::mutex> guard(m_PendingMutex);
        m_Pending = properties;
        m_Dirty = true;
    }

    void Clear() override
    {
        m_ClearAsked = true;
    }

    void Process(const float* stereoIn, float* wetOut, int frames) override
    {
        ThreadContextScope scope(m_Context);
        ApplyPending();
        if (m_ClearAsked)
        {
            // A new slot holds a reverb that starts from silence.
            alSourceStop(m_Source);
            alSourcei(m_Source, AL_BUFFER, 0);
            alSource3i(m_Source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
            alDeleteAuxiliaryEffectSlots(1, &m_Slot);
            alGenAuxiliaryEffectSlots(1, &m_Slot);
            alAuxiliaryEffectSloti(m_Slot, AL_EFFECTSLOT_EFFECT, ALint(m_Effect));
            alSource3i(m_Source, AL_AUXILIARY_SEND_FILTER, ALint(m_Slot), 0, AL_FILTER_NULL);
            m_Free = m_Buffers;
            m_Queued = 0;
            m_ClearAsked = false;
        }
        // Buffers the source has played come back for the next blocks.
        ALint processed = 0;
        alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_Source, 1, &buffer);
            m_Free.push_back(buffer);
            --m_Queued;
        }
        // The source keeps one block queued ahead of what is rendered, so it never runs dry in
        // the middle of a block; the wet signal is that block late.
        if (m_Queued == 0)
            Queue(nullptr, frames);
        Queue(stereoIn, frames);
        ALint state = 0;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            alSourcePlay(m_Source);
        alcRenderSamplesSOFT(m_Device, wetOut, frames);
        for (int i = 0; i < frames * 2; ++i)
            if (!std::isfinite(wetOut[i]))
                wetOut[i] = 0.0f;
    }

private:
    void Queue(const float* stereo, int frames)
    {
        ALuint buffer = 0;
        if (!m_Free.empty())
        {
            buffer = m_Free.back();
            m_Free.pop_back();
        }
        else
        {
            alGenBuffers(1, &buffer);
            m_Buffers.push_back(buffer);
        }
        if (stereo == nullptr)
        {
            m_Silence.assign(size_t(frames) * 2, 0.0f);
            stereo = m_Silence.data();
        }
        alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, stereo, ALsizei(size_t(frames) * 2 * sizeof(float)), m_Rate);
        alSourceQueueBuffers(m_Source, 1, &buffer);
        ++m_Queued;
    }

    // The record onto the EAX reverb: levels as gains 10^(L / 2000), diffusion and density as
    // fractions, each within the reverb's own range.
    void ApplyPending()
    {
        ReverbProperties p;
        {
            std::lock_guard<std::mutex> guard(m_PendingMutex);
            if (!m_Dirty)
                return;
            p = m_Pending;
            m_Dirty = false;
        }
        auto range = [](float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : low; };
        alEffectf(m_Effect, AL_EAXREVERB_DENSITY, range(p.Density / 100.0f, AL_EAXREVERB_MIN_DENSITY, AL_EAXREVERB_MAX_DENSITY));
        alEffectf(m_Effect, AL_EAXREVERB_DIFFUSION, range(p.Diffusion / 100.0f, AL_EAXREVERB_MIN_DIFFUSION, AL_EAXREVERB_MAX_DIFFUSION));
        alEffectf(m_Effect, AL_EAXREVERB_GAIN, GainOfLevel(p.Room, AL_EAXREVERB_MAX_GAIN));
        alEffectf(m_Effect, AL_EAXREVERB_GAINHF, GainOfLevel(p.RoomHF, AL_EAXREVERB_MAX_GAINHF));
        alEffectf(m_Effect, AL_EAXREVERB_GAINLF, GainOfLevel(p.RoomLF, AL_EAXREVERB_MAX_GAINLF));
        alEffectf(m_Effect, AL_EAXREVERB_DECAY_TIME, range(p.DecayTime, AL_EAXREVERB_MIN_DECAY_TIME, AL_EAXREVERB_MAX_DECAY_TIME));
        alEffectf(m_Effect, AL_EAXREVERB_DECAY_HFRATIO, range(p.DecayHFRatio, AL_EAXREVERB_MIN_DECAY_HFRATIO, AL_EAXREVERB_MAX_DECAY_HFRATIO));
        alEffectf(m_Effect, AL_EAXREVERB_DECAY_LFRATIO, range(p.DecayLFRatio, AL_EAXREVERB_MIN_DECAY_LFRATIO, AL_EAXREVERB_MAX_DECAY_LFRATIO));
        alEffectf(m_Effect, AL_EAXREVERB_REFLECTIONS_GAIN, GainOfLevel(p.Reflections, AL_EAXREVERB_MAX_REFLECTIONS_GAIN));
        alEffectf(m_Effect, AL_EAXREVERB_REFLECTIONS_DELAY,
                  range(p.ReflectionsDelay, AL_EAXREVERB_MIN_REFLECTIONS_DELAY, AL_EAXREVERB_MAX_REFLECTIONS_DELAY));
        alEffectf(m_Effect, AL_EAXREVERB_LATE_REVERB_GAIN, GainOfLevel(p.Reverb, AL_EAXREVERB_MAX_LATE_REVERB_GAIN));
        alEffectf(m_Effect, AL_EAXREVERB_LATE_REVERB_DELAY,
                  range(p.ReverbDelay, AL_EAXREVERB_MIN_LATE_REVERB_DELAY, AL_EAXREVERB_MAX_LATE_REVERB_DELAY));
        alEffectf(m_Effect, AL_EAXREVERB_MODULATION_TIME,
                  range(p.ModulationTime, AL_EAXREVERB_MIN_MODULATION_TIME, AL_EAXREVERB_MAX_MODULATION_TIME));
        alEffectf(m_Effect, AL_EAXREVERB_MODULATION_DEPTH,
                  range(p.ModulationDepth, AL_EAXREVERB_MIN_MODULATION_DEPTH, AL_EAXREVERB_MAX_MODULATION_DEPTH));
        alEffectf(m_Effect, AL_EAXREVERB_HFREFERENCE, range(p.HFReference, AL_EAXREVERB_MIN_HFREFERENCE, AL_EAXREVERB_MAX_HFREFERENCE));
        alEffectf(m_Effect, AL_EAXREVERB_LFREFERENCE, range(p.LFReference, AL_EAXREVERB_MIN_LFREFERENCE, AL_EAXREVERB_MAX_LFREFERENCE));
        alEffecti(m_Effect, AL_EAXREVERB_DECAY_HFLIMIT, (p.Flags & kReverbDecayHFLimit) ? AL_TRUE : AL_FALSE);
        // The slot takes a copy of the effect: loading it again applies the change.
        alAuxiliaryEffectSloti(m_Slot, AL_EFFECTSLOT_EFFECT, ALint(m_Effect));
    }

    int m_Rate = 44100;
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    ALuint m_Effect = 0, m_Slot = 0, m_Source = 0;
    std::vector<ALuint> m_Buffers, m_Free;
    int m_Queued = 0;
    std::vector<float> m_Silence;
    std::mutex m_PendingMutex;
    ReverbProperties m_Pending;
    bool m_Dirty = false;
    bool m_ClearAsked = false;
};
} // namespace

std::unique_ptr<EaxReverbRenderer> EaxReverbRenderer::Create(int sampleRate)
{
    auto renderer = std::make_unique<OpenALEaxReverb>();
    if (!renderer->Open(sampleRate))
        return nullptr;
    return renderer;
}
} // namespace AudioKit
