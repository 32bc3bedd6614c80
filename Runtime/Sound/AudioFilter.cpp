/*
 * Keeps the settings of five effect components in step with units of the audio kit. The base class
 * makes, bypasses and releases the unit; each derived class stores its settings and sends them in
 * Update. Setters store a value and call Update at once, but without a unit SendParameter drops
 * it, so the fields are the lasting copy and Update must run again once a unit exists. Ranges are
 * applied in CheckConsistency, not in the setters.
 */
#include "Sound/AudioFilter.h"

#include "Audio/AudioKit.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Sound/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below the low bound becomes the low bound, else at most the high bound (NaN stays as it is:
// the kit's units treat it as their default).
template<class T> T ClampFilterValue(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

ORBEL_IMPLEMENT_CLASS(AudioFilter)
ORBEL_IMPLEMENT_CLASS(AudioLowPassFilter)
ORBEL_IMPLEMENT_CLASS(AudioHighPassFilter)
ORBEL_IMPLEMENT_CLASS(AudioDistortionFilter)
ORBEL_IMPLEMENT_CLASS(AudioEchoFilter)
ORBEL_IMPLEMENT_CLASS(AudioChorusFilter)

// ---- the common base

AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

// Update is virtual and reaches the derived class. If no unit exists yet it sends nothing, and
// AddToManager sends the values later.
void AudioFilter::OnLoadedOrCreated(int awakeMode)
{
    Behaviour::OnLoadedOrCreated(awakeMode);
    Update();
}

// The order matters: the settings reach the unit before the bypass is lifted, so it does not
// process sound with the kit's defaults.
void AudioFilter::AddToManager()
{
    GetOrCreateDSP();
    Update();
    if (m_DSP)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP)
        m_DSP->setBypass(true);
}

// A new unit still has the kit's default parameters. A caller that needs the stored settings in it
// must call Update afterwards, as AddToManager does.
AudioKit::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP)
        return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager ? manager->GetKitSystem() : nullptr;
    if (system == nullptr || system->createDSPByType(m_DSPType, &m_DSP) != AudioKit::kOK)
    {
        // Null marks the unit as missing, so the next call tries again.
        m_DSP = nullptr;
        return nullptr;
    }
    m_DSP->setBypass(!GetEnabled());
    return m_DSP;
}

// May be called repeatedly: the pointer is cleared, so the unit is released once, and
// GetOrCreateDSP can make a new one later.
void AudioFilter::ReleaseDSP()
{
    if (m_DSP)
        m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::SendParameter(int index, float value)
{
    if (m_DSP)
        m_DSP->setParameter(index, value);
}

// ---- low-pass

template<class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the type tree pass sets the version; the other transfers compile without this call.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // The name passed here has no m_ prefix, unlike the two above.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, AudioKit::kDSPLowPass) {}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = ClampFilterValue(m_LowpassResonanceQ, 1.0f, 10.0f);
    // Runs after the cutoff is clamped, so the key lies between 0 and 1: a cutoff of 5000 gives 1
    // - 5000 / 22000, about 0.773. This single key does not drive anything, since DriveByDistance
    // needs two.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
        m_LowpassLevelCustomCurve.AddKey(AnimationCurve::Key(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // The curve must be emptied first, because CheckConsistency adds the key for the new cutoff
    // only to a curve without keys.
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioLowPassFilter::Update()
{
    SendParameter(0, m_CutoffFrequency);
    SendParameter(1, m_LowpassResonanceQ);
}

// Stores the value as given, so the getter returns exactly that. With a curve of two or more keys,
// the next DriveByDistance replaces it.
void AudioLowPassFilter::SetCutoffFrequency(float value)
{
    m_CutoffFrequency = value;
    Update();
}

void AudioLowPassFilter::SetLowpassResonanceQ(float value)
{
    m_LowpassResonanceQ = value;
    Update();
}

void AudioLowPassFilter::DriveByDistance(float t)
{
    AnimationCurve& curve = m_LowpassLevelCustomCurve;
    if (curve.GetKeyCount() < 2)
        return;
    const auto range = curve.GetRange();
    // Keeps the lookup inside the curve's first and last key. NaN is tested apart because clamp
    // would hand it through; it counts as the start of the curve.
    const float at = std::isnan(t) ? range.first : std::clamp(t, range.first, range.second);
    // A curve value of 0.5 gives 22000 - 10995 = 11005 Hz. The result overwrites the stored
    // cutoff, so the value set before is not kept.
    m_CutoffFrequency = 22000.0f - 21990.0f * curve.Evaluate(at);
    Update();
}

// ---- high-pass

template<class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, AudioKit::kDSPHighPass) {}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = ClampFilterValue(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

// The index is the kit's parameter number: 0 takes the cutoff and 1 the resonance, as in the
// low-pass filter.
void AudioHighPassFilter::Update()
{
    SendParameter(0, m_CutoffFrequency);
    SendParameter(1, m_HighpassResonanceQ);
}

void AudioHighPassFilter::SetCutoffFrequency(float value)
{
    m_CutoffFrequency = value;
    Update();
}

void AudioHighPassFilter::SetHighpassResonanceQ(float value)
{
    m_HighpassResonanceQ = value;
    Update();
}

// ---- distortion

template<class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, AudioKit::kDSPDistortion) {}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = ClampFilterValue(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Update()
{
    SendParameter(0, m_DistortionLevel);
}

void AudioDistortionFilter::SetDistortionLevel(float value)
{
    m_DistortionLevel = value;
    Update();
}

// ---- echo

template<class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The wet mix is transferred before the dry mix, the reverse of Update; this order is separate
    // from the kit's parameter numbers.
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)

AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, AudioKit::kDSPEcho) {}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The stored delay is compared as a signed number: a wrapped-around value counts as negative.
    m_Delay = uint32_t(ClampFilterValue(int32_t(m_Delay), 10, 5000));
    m_DecayRatio = ClampFilterValue(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = ClampFilterValue(m_WetMix, 0.0f, 1.0f);
    m_DryMix = ClampFilterValue(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = m_WetMix = 1.0f;
}

// The numbers are not consecutive: parameter 2 is not sent, and the dry and wet mixes go to 3 and
// 4.
void AudioEchoFilter::Update()
{
    SendParameter(0, float(m_Delay));
    SendParameter(1, m_DecayRatio);
    SendParameter(3, m_DryMix);
    SendParameter(4, m_WetMix);
}

// A value of 250.9 stores 250, and GetDelay then returns 250. Results outside 10 to 5000 stay
// until CheckConsistency runs.
void AudioEchoFilter::SetDelay(float milliseconds)
{
    // The fraction is dropped; a negative or NaN value (whose conversion would be undefined)
    // stores 0 and a value past the unsigned range its largest.
    if (!(milliseconds > 0.0f))
        m_Delay = 0;
    else if (milliseconds >= 4294967295.0f)
        m_Delay = 0xffffffffu;
    else
        m_Delay = uint32_t(milliseconds);
    Update();
}

void AudioEchoFilter::SetDecayRatio(float value)
{
    m_DecayRatio = value;
    Update();
}

void AudioEchoFilter::SetDryMix(float value)
{
    m_DryMix = value;
    Update();
}

void AudioEchoFilter::SetWetMix(float value)
{
    m_WetMix = value;
    Update();
}

// ---- chorus

template<class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The values live in one array but are transferred under a name each, so the Field order does
    // not decide which name a value gets.
    transfer.Transfer(m_Values[kDryMix], "m_DryMix");
    transfer.Transfer(m_Values[kWetMix1], "m_WetMix1");
    transfer.Transfer(m_Values[kWetMix2], "m_WetMix2");
    transfer.Transfer(m_Values[kWetMix3], "m_WetMix3");
    transfer.Transfer(m_Values[kDelay], "m_Delay");
    transfer.Transfer(m_Values[kRate], "m_Rate");
    transfer.Transfer(m_Values[kDepth], "m_Depth");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, AudioKit::kDSPChorus) {}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Both tables follow the Field order, so a new field needs an entry in each. The delay runs
    // from 0.1 to 100 ms: 0 becomes 0.1 and 250 becomes 100.
    static const float kLow[kFieldCount] = {0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f};
    static const float kHigh[kFieldCount] = {1.0f, 1.0f, 1.0f, 1.0f, 100.0f, 20.0f, 1.0f};
    for (int i = 0; i < kFieldCount; ++i)
        m_Values[i] = ClampFilterValue(m_Values[i], kLow[i], kHigh[i]);
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    // The same values as the member's initialiser in the header; change both together.
    static const float kDefaults[kFieldCount] = {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f};
    std::copy(kDefaults, kDefaults + kFieldCount, m_Values);
}

void AudioChorusFilter::Update()
{
    // The kit's feedback (its parameter 7) is never set: the component has none.
    for (int i = 0; i < kFieldCount; ++i)
        SendParameter(i, m_Values[i]);
}

void AudioChorusFilter::Set(Field field, float value)
{
    // An integer cast to Field can hold other values, which would write outside m_Values.
    // kFieldCount itself is refused too.
    if (field < 0 || field >= kFieldCount)
        return;
    m_Values[field] = value;
    Update();
}
