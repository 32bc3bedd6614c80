#pragma once

// Inside the audio kit: its own units (filters, echo, distortion, chorus and the SFX reverb) and
// the EAX reverb renderer that the SFX reverb and the 3D reverbs share. The reverb library's
// headers stay in AudioKitReverb.cpp.
#include "Audio/AudioKit.h"

#include <memory>
#include <vector>

namespace AudioKit
{
// A kit unit's processing: parameters are stored as given; Process reads them clamped.
class Effect
{
public:
    virtual ~Effect() = default;
    int Type() const { return m_Type; }
    int ParameterCount() const { return int(m_Parameters.size()); }
    float Parameter(int index) const { return m_Parameters[size_t(index)]; }
    void SetParameter(int index, float value)
    {
        m_Parameters[size_t(index)] = value;
        m_Changed = true;
    }
    // in and out hold frames x channels interleaved floats; out starts as a copy of in.
    virtual void Process(const float* in, float* out, int frames, int channels) = 0;

protected:
    Effect(int type, std::vector<float> defaults) : m_Type(type), m_Defaults(defaults), m_Parameters(std::move(defaults)) {}
    // The parameter clamped to [low, high]; NaN and infinities give the default.
    float Clamped(int index, float low, float high) const;
    // True once after a parameter was set (units recompute their coefficients then).
    bool TakeChanged()
    {
        const bool changed = m_Changed;
        m_Changed = false;
        return changed;
    }

private:
    int m_Type;
    std::vector<float> m_Defaults;
    std::vector<float> m_Parameters;
    bool m_Changed = true;
};

// The unit of a DSP type at the mixer rate, or null for a type the kit does not make (or a
// reverb whose renderer cannot start).
std::unique_ptr<Effect> CreateEffect(int type, int sampleRate);

// An EAX reverb rendered by the reverb library on a loopback device of its own (stereo floats at
// the mixer rate, no output): Process feeds a block of stereo input and takes the same number of
// frames of wet signal. Runs on the mixer thread; SetProperties may be called from any thread
// holding the kit's lock.
class EaxReverbRenderer
{
public:
    static std::unique_ptr<EaxReverbRenderer> Create(int sampleRate);
    virtual ~EaxReverbRenderer() = default;
    virtual void SetProperties(const ReverbProperties& properties) = 0;
    // stereoIn and wetOut: frames x 2 floats.
    virtual void Process(const float* stereoIn, float* wetOut, int frames) = 0;
    // Forgets the tail (the reverb falls silent at once).
    virtual void Clear() = 0;
};
} // namespace AudioKit
