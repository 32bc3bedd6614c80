/*
 * Implements the kit's own sound units: low- and high-pass filter, echo, distortion, chorus and
 * reverb. CreateEffect picks the class for a type, and its Process then works through a signal
 * block by block. Parameters are read through Clamped while a block is processed, so a changed
 * value takes effect with the next block; the filter and the reverb do their costlier setup only
 * when TakeChanged reports a change. Echo and chorus share DelayLine, which needs a fixed order in
 * each frame: read, write every channel, then advance once. Filter memory, delay lines and sweep
 * phase carry over between blocks, so one instance must serve one continuous signal.
 */
#include "Audio/AudioKitEffects.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
// A value that is not finite yields the default rather than the nearest limit: an infinite echo
// delay becomes 500 ms, not 5000 ms.
float Effect::Clamped(int index, float low, float high) const
{
    const float value = m_Parameters[size_t(index)];
    // This test has to come before the clamp, because NaN compares false with both limits and
    // std::clamp would return it unchanged.
    if (!std::isfinite(value))
        return m_Defaults[size_t(index)];
    return std::clamp(value, low, high);
}

namespace
{
const double kPi = 3.14159265358979323846;

// A second-order low- or high-pass (bilinear transform of the analogue prototype): the gain at
// the cutoff is the resonance Q. Per-channel state in transposed direct form II, in doubles.
class BiquadEffect final : public Effect
{
public:
    // The defaults are a 5000 Hz cutoff and a Q of 1. The type is kept in the base class, where
    // Design reads it to choose the response.
    BiquadEffect(int type, int sampleRate) : Effect(type, {5000.0f, 1.0f}), m_Rate(sampleRate) {}

    void Process(const float* in, float* out, int frames, int channels) override
    {
        // The changed flag starts out true, so the first block designs the filter before any
        // sample passes through it.
        if (TakeChanged())
            Design();
        // The state only grows. A block with more channels keeps the memory of the earlier ones
        // and starts the new ones at zero.
        if (int(m_State.size()) < channels * 2)
            m_State.resize(size_t(channels) * 2, 0.0);
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(f) * size_t(channels) + size_t(c);
                double& z1 = m_State[size_t(c) * 2];
                double& z2 = m_State[size_t(c) * 2 + 1];
                const double x = in[k];
                const double y = m_B0 * x + z1;
                // z1 takes the old z2, so it must be updated before z2 is overwritten on the next
                // line.
                z1 = m_B1 * x - m_A1 * y + z2;
                z2 = m_B2 * x - m_A2 * y;
                out[k] = float(y);
            }
        // A signal that held NaN or infinities leaves none behind in the state.
        for (double& z : m_State)
            if (!std::isfinite(z))
                z = 0.0;
    }

private:
    void Design()
    {
        // Keeps the cutoff below half the sample rate, where w0 would reach pi and alpha would
        // fall to zero. At 48000 Hz the limit is 22000 Hz; at 22050 Hz it is about 11003 Hz.
        const float highest = std::min(22000.0f, 0.499f * float(m_Rate));
        const double cutoff = Clamped(0, 10.0f, highest);
        const double q = Clamped(1, 1.0f, 10.0f);
        // With a 12000 Hz cutoff at 48000 Hz and Q 1, w0 is pi/2, alpha 0.5 and a0 1.5. The
        // low-pass then gets B0 = B2 = 1/3, B1 = 2/3, A1 = 0 and A2 = 1/3, so a constant signal
        // passes with gain (4/3) / (4/3) = 1.
        const double w0 = 2.0 * kPi * cutoff / double(m_Rate);
        const double cosine = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const bool low = Type() == kDSPLowPass;
        const double b1 = low ? 1.0 - cosine : -(1.0 + cosine);
        // Every coefficient is divided by a0, which is why the loop in Process needs no division.
        m_B0 = m_B2 = (low ? (1.0 - cosine) : (1.0 + cosine)) / 2.0 / a0;
        m_B1 = b1 / a0;
        m_A1 = -2.0 * cosine / a0;
        m_A2 = (1.0 - alpha) / a0;
    }

    int m_Rate;
    double m_B0 = 1.0, m_B1 = 0.0, m_B2 = 0.0, m_A1 = 0.0, m_A2 = 0.0;
    // Channel c keeps z1 at index 2c and z2 at 2c + 1.
    std::vector<double> m_State;
};

// Frames of one delay line per channel, up to a fixed length.
struct DelayLine
{
    std::vector<float> frames;
    int length = 0; // frames
    int channels = 0;
    // The slot the current frame goes into. Until it is written it still holds the oldest frame,
    // so delay 1 is the most recent one.
    int write = 0;
    // Called at every block. An unchanged shape returns early and keeps the tail; a new length or
    // channel count empties the line to silence.
    void Prepare(int lengthFrames, int channelCount)
    {
        if (length == lengthFrames && channels == channelCount)
            return;
        length = lengthFrames;
        channels = channelCount;
        write = 0;
        frames.assign(size_t(length) * size_t(channels), 0.0f);
    }
    // The sample written delay frames ago (0 < delay < length), linearly between neighbours.
    float Read(int channel, double delay) const
    {
        // A delay of 2.25 gives whole 2 and fraction 0.25, so the result is three quarters of the
        // sample 2 frames back and one quarter of the one 3 back.
        const int whole = int(delay);
        const float fraction = float(delay - whole);
        const float a = At(channel, whole), b = At(channel, whole + 1);
        return a + (b - a) * fraction;
    }
    float At(int channel, int delay) const
    {
        // The remainder of a negative number is negative in C++, hence the added length: write 1,
        // delay 3, length 10 gives -2, then 8.
        const int index = ((write - delay) % length + length) % length;
        return frames[size_t(index) * size_t(channels) + size_t(channel)];
    }
    // Storing zero for NaN and infinities stops feedback from sending them round the line again.
    void Write(int channel, float value) { frames[size_t(write) * size_t(channels) + size_t(channel)] = std::isfinite(value) ? value : 0.0f; }
    void Advance() { write = (write + 1) % length; }
};

// An echo: the dry signal, and the signal of delay ms ago, fed back scaled by the decay ratio.
class EchoEffect final : public Effect
{
public:
    explicit EchoEffect(int sampleRate) : Effect(kDSPEcho, {500.0f, 0.5f, 0.0f, 1.0f, 1.0f}), m_Rate(sampleRate) {}

    void Process(const float* in, float* out, int frames, int channels) override
    {
        // Room for the longest delay of 5 s plus two frames, whatever the current setting, so
        // changing the delay never reallocates or clears the line.
        m_Line.Prepare(m_Rate * 5 + 2, channels);
        // Milliseconds to whole frames: 500 ms at 48000 Hz is 24000.
        const int delay = std::max(1, int(std::lround(double(Clamped(0, 10.0f, 5000.0f)) * m_Rate / 1000.0)));
        const float decay = Clamped(1, 0.0f, 1.0f), dry = Clamped(3, 0.0f, 1.0f), wet = Clamped(4, 0.0f, 1.0f);
        for (int f = 0; f < frames; ++f)
        {
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(f) * size_t(channels) + size_t(c);
                const float delayed = m_Line.At(c, delay);
                out[k] = in[k] * dry + delayed * wet;
                // The line stores the input plus the decayed echo, which makes the repeats. With
                // decay 0.5 and wet 1, a single impulse of 1 comes back as 1, 0.5, 0.25 and so on;
                // with decay 1 it does not fade.
                m_Line.Write(c, in[k] + delayed * decay);
            }
            m_Line.Advance();
        }
    }

private:
    int m_Rate;
    DelayLine m_Line;
};

// A soft clipper: (1 + k) x / (1 + k |x|) with k = 2 level / (1 - level); level 0 passes the
// signal unchanged, and the output never passes (1 + k) / k.
class DistortionEffect final : public Effect
{
public:
    DistortionEffect() : Effect(kDSPDistortion, {0.5f}) {}

    void Process(const float* in, float* out, int frames, int channels) override
    {
        // The limit just under 1 keeps the divisor on the next line above zero; k then peaks near
        // 1998.
        const float level = Clamped(0, 0.0f, 0.999f);
        // Level 0.5 gives k = 2: an input of 0.5 becomes 1.5 / 2 = 0.75, while 1 becomes 3 / 3 =
        // 1. Full scale stays full scale at any level.
        const float k = 2.0f * level / (1.0f - level);
        for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
        {
            const float x = std::isfinite(in[i]) ? in[i] : 0.0f;
            out[i] = (1.0f + k) * x / (1.0f + k * std::fabs(x));
        }
    }
};

// Three taps of one delay line, each swept by a sine (the three a third of a turn apart) by the
// depth's share of the delay, mixed with the dry signal; the taps' mean may be fed back.
class ChorusEffect final : public Effect
{
public:
    explicit ChorusEffect(int sampleRate) : Effect(kDSPChorus, {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f, 0.0f}), m_Rate(sampleRate) {}

    void Process(const float* in, float* out, int frames, int channels) override
    {
        // The longest tap: 100 ms swept by the whole depth, with room for the interpolation.
        m_Line.Prepare(m_Rate / 5 + 4, channels);
        const float dry = Clamped(0, 0.0f, 1.0f);
        const float wet[3] = {Clamped(1, 0.0f, 1.0f), Clamped(2, 0.0f, 1.0f), Clamped(3, 0.0f, 1.0f)};
        // The centre delay in frames, kept fractional: 40 ms at 48000 Hz is 1920, and a depth of
        // 0.03 sweeps it by about 58 frames either way.
        const double delay = double(Clamped(4, 0.1f, 100.0f)) * m_Rate / 1000.0;
        const double rate = Clamped(5, 0.0f, 20.0f), depth = Clamped(6, 0.0f, 1.0f);
        const float feedback = Clamped(7, 0.0f, 0.95f);
        const double step = 2.0 * kPi * rate / m_Rate;
        for (int f = 0; f < frames; ++f)
        {
            // Worked out once per frame, so all channels are swept alike. The floor of 1 keeps
            // Read off the slot that this frame has not written yet.
            double tapDelay[3];
            for (int t = 0; t < 3; ++t)
                tapDelay[t] = std::max(1.0, delay * (1.0 + depth * std::sin(m_Phase + t * 2.0 * kPi / 3.0)));
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(f) * size_t(channels) + size_t(c);
                float mix = in[k] * dry, taps = 0.0f;
                for (int t = 0; t < 3; ++t)
                {
                    const float tap = m_Line.Read(c, tapDelay[t]);
                    mix += tap * wet[t];
                    taps += tap;
                }
                out[k] = mix;
                // Feeding back the mean of the taps, at most 0.95 of it, keeps the loop gain below
                // 1 so that the tail dies away.
                m_Line.Write(c, in[k] + feedback * taps / 3.0f);
            }
            m_Line.Advance();
            // Wrapping at a full turn keeps the phase small, so its precision does not wear off
            // over a long run.
            m_Phase = std::fmod(m_Phase + step, 2.0 * kPi);
        }
    }

private:
    int m_Rate;
    double m_Phase = 0.0;
    DelayLine m_Line;
};

// The SFX reverb: the dry signal at the dry level and the EAX reverb's wet signal.
class SFXReverbEffect final : public Effect
{
public:
    // Takes ownership of the renderer, which must not be null because Process uses it unchecked;
    // CreateEffect tests it first.
    SFXReverbEffect(std::unique_ptr<EaxReverbRenderer> renderer)
        : Effect(kDSPSFXReverb, {0.0f, -10000.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f, 0.0f, 250.0f}),
          m_Renderer(std::move(renderer))
    {
    }

    void Process(const float* in, float* out, int frames, int channels) override
    {
        if (TakeChanged())
            m_Renderer->SetProperties(Properties());
        // Levels are in hundredths of a decibel: 0 gives gain 1, -2000 gives 0.1 and -10000 gives
        // 0.00001.
        const float dry = std::pow(10.0f, Clamped(kReverbParamDryLevel, -10000.0f, 0.0f) / 2000.0f);
        m_Stereo.resize(size_t(frames) * 2);
        m_Wet.resize(size_t(frames) * 2);
        for (int f = 0; f < frames; ++f)
        {
            const float* frame = in + size_t(f) * size_t(channels);
            const float left = std::isfinite(frame[0]) ? frame[0] : 0.0f;
            // Mono input feeds both sides of the renderer, and a right sample that is not finite
            // is replaced by the left one.
            const float right = channels > 1 && std::isfinite(frame[1]) ? frame[1] : left;
            m_Stereo[size_t(f) * 2] = left;
            m_Stereo[size_t(f) * 2 + 1] = right;
        }
        m_Renderer->Process(m_Stereo.data(), m_Wet.data(), frames);
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(f) * size_t(channels) + size_t(c);
                const float* wet = &m_Wet[size_t(f) * 2];
                // Mono output takes the mean of both wet sides, so 0.4 and 0.2 add 0.3. With more
                // than two channels, the third and later ones get the dry signal alone.
                const float w = channels == 1 ? 0.5f * (wet[0] + wet[1]) : c < 2 ? wet[c] : 0.0f;
                out[k] = in[k] * dry + w;
            }
    }

private:
    ReverbProperties Properties() const
    {
        ReverbProperties p;
        p.Environment = -1;
        p.Room = int(Clamped(kReverbParamRoom, -10000.0f, 0.0f));
        p.RoomHF = int(Clamped(kReverbParamRoomHF, -10000.0f, 0.0f));
        p.RoomLF = int(Clamped(kReverbParamRoomLF, -10000.0f, 0.0f));
        p.DecayTime = Clamped(kReverbParamDecayTime, 0.1f, 20.0f);
        p.DecayHFRatio = Clamped(kReverbParamDecayHFRatio, 0.1f, 2.0f);
        p.Reflections = int(Clamped(kReverbParamReflections, -10000.0f, 1000.0f));
        p.ReflectionsDelay = Clamped(kReverbParamReflectionsDelay, 0.0f, 0.3f);
        p.Reverb = int(Clamped(kReverbParamReverb, -10000.0f, 2000.0f));
        p.ReverbDelay = Clamped(kReverbParamReverbDelay, 0.0f, 0.1f);
        p.Diffusion = Clamped(kReverbParamDiffusion, 0.0f, 100.0f);
        p.Density = Clamped(kReverbParamDensity, 0.0f, 100.0f);
        p.HFReference = Clamped(kReverbParamHFReference, 20.0f, 20000.0f);
        p.LFReference = Clamped(kReverbParamLFReference, 20.0f, 1000.0f);
        p.Flags = 0;
        return p;
    }

    std::unique_ptr<EaxReverbRenderer> m_Renderer;
    std::vector<float> m_Stereo, m_Wet;
};
} // namespace

std::unique_ptr<Effect> CreateEffect(int type, int sampleRate)
{
    switch (type)
    {
    case kDSPLowPass:
    case kDSPHighPass:
        return std::make_unique<BiquadEffect>(type, sampleRate);
    case kDSPEcho:
        return std::make_unique<EchoEffect>(sampleRate);
    case kDSPDistortion:
        return std::make_unique<DistortionEffect>();
    case kDSPChorus:
        return std::make_unique<ChorusEffect>(sampleRate);
    case kDSPSFXReverb:
    {
        // Created before the effect so that a failed start gives null instead of a unit without a
        // renderer.
        std::unique_ptr<EaxReverbRenderer> renderer = EaxReverbRenderer::Create(sampleRate);
        if (!renderer)
            return nullptr;
        return std::make_unique<SFXReverbEffect>(std::move(renderer));
    }
    default:
        return nullptr;
    }
}
} // namespace AudioKit
