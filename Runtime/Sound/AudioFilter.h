#pragma once

// The built-in filter components: each owns one unit of the audio kit, made when first needed,
// keeps its settings as stored fields and sends them to the unit as parameters. The source or
// listener on the same game object puts the units into its chain, in component order; a filter
// never inserts its own unit. Disabling bypasses the unit, which stays where it is.
#include "Foundation/Animation/AnimationCurve.h"
#include "Scene/Behaviour.h"

#include <cstdint>

namespace AudioKit
{
class DSP;
}

class AudioFilter : public Behaviour
{
    ORBEL_ABSTRACT_CLASS(AudioFilter, Behaviour, 181)
    AudioFilter(MemoryLabel label, ObjectCreationMode mode, int dspType) : Behaviour(label, mode), m_DSPType(dspType) {}
    ~AudioFilter() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The unit, made first when there is none (bypassed while the filter is disabled); null when
    // the kit cannot make one. Parameters reach it at the next Update.
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    void ReleaseDSP();
    // The first built-in filter among a game object's components is found by this derivation.
    static bool IsAudioFilter(const Object& object) { return object.IsDerivedFrom(kClassID); }

protected:
    void SendParameter(int index, float value);

private:
    int m_DSPType;
    AudioKit::DSP* m_DSP = nullptr;
};

class AudioLowPassFilter : public AudioFilter
{
    ORBEL_CLASS(AudioLowPassFilter, AudioFilter, 169)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioLowPassFilter() override = default;

    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value);
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value);
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }
    // The source's distance drive: t = distance / maxDistance. Only a curve of two keys or more
    // drives the cutoff: 22000 Hz at a curve value of 0, 10 Hz at 1.
    void DriveByDistance(float t);

private:
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;
};

class AudioHighPassFilter : public AudioFilter
{
    ORBEL_CLASS(AudioHighPassFilter, AudioFilter, 165)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioHighPassFilter() override = default;

    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value);
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float value);

private:
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

class AudioDistortionFilter : public AudioFilter
{
    ORBEL_CLASS(AudioDistortionFilter, AudioFilter, 170)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioDistortionFilter() override = default;

    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float value);

private:
    float m_DistortionLevel = 0.5f;
};

class AudioEchoFilter : public AudioFilter
{
    ORBEL_CLASS(AudioEchoFilter, AudioFilter, 168)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioEchoFilter() override = default;

    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    // Scripts see the delay in ms as a float; a set value keeps its whole milliseconds.
    float GetDelay() const { return float(m_Delay); }
    void SetDelay(float milliseconds);
    uint32_t GetStoredDelay() const { return m_Delay; }
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float value);
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value);
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float value);

private:
    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_DryMix = 1.0f;
    float m_WetMix = 1.0f;
};

class AudioChorusFilter : public AudioFilter
{
    ORBEL_CLASS(AudioChorusFilter, AudioFilter, 166)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioChorusFilter() override = default;

    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    // 0 dry mix, 1..3 wet mixes, 4 delay (ms), 5 rate (Hz), 6 depth: the kit's parameter order.
    enum Field
    {
        kDryMix,
        kWetMix1,
        kWetMix2,
        kWetMix3,
        kDelay,
        kRate,
        kDepth,
        kFieldCount
    };
    float Get(Field field) const { return m_Values[field]; }
    void Set(Field field, float value);

private:
    float m_Values[kFieldCount] = {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f};
};

ORBEL_DECLARE_CLASS_ENTRY(AudioFilter);
ORBEL_DECLARE_CLASS_ENTRY(AudioLowPassFilter);
ORBEL_DECLARE_CLASS_ENTRY(AudioHighPassFilter);
ORBEL_DECLARE_CLASS_ENTRY(AudioDistortionFilter);
ORBEL_DECLARE_CLASS_ENTRY(AudioEchoFilter);
ORBEL_DECLARE_CLASS_ENTRY(AudioChorusFilter);
