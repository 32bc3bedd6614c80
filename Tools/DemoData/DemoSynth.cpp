#include "DemoData/DemoSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The generators' own names live in a namespace of their own: the batched build compiles this
// file with others whose unnamed namespaces it would share.
namespace synth
{
const double kPi = 3.14159265358979323846;
const double kRate = kDemoGameClipRate;

// A fixed-seed noise source (xorshift), uniform in -1 … 1.
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_State(seed ? seed : 1u) {}
    float Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return float(double(m_State) / 2147483647.5 - 1.0);
    }

private:
    uint32_t m_State;
};

int FrameCount(double seconds)
{
    return int(std::lround(seconds * kRate));
}

// One-pole low-pass of a signal: the cut-off in hertz.
void LowPass(std::vector<float>& samples, double hertz)
{
    const float a = float(1.0 - std::exp(-2.0 * kPi * hertz / kRate));
    float state = 0.0f;
    for (float& s : samples)
    {
        state += a * (s - state);
        s = state;
    }
}

// Low-passed noise `frames` long that loops: made a crossfade longer, its extra tail faded into
// its head, so the last sample runs on into the first as into its own next one.
std::vector<float> LoopedNoise(int frames, uint32_t seed, double hertz, int crossfade)
{
    Noise noise(seed);
    std::vector<float> raw(size_t(frames + crossfade));
    for (float& s : raw)
        s = noise.Next();
    LowPass(raw, hertz);
    std::vector<float> out(raw.begin(), raw.begin() + frames);
    for (int i = 0; i < crossfade; ++i)
    {
        const float w = float(i) / float(crossfade);
        out[size_t(i)] = raw[size_t(i)] * w + raw[size_t(frames + i)] * (1.0f - w);
    }
    return out;
}

void Normalize(std::vector<float>& samples, float peak)
{
    float most = 0.0f;
    for (float s : samples)
        most = std::max(most, std::fabs(s));
    if (most > 0.0f)
        for (float& s : samples)
            s *= peak / most;
}

// The last few milliseconds of a one-shot sound fade to nothing, so it ends without a click.
void FadeOut(std::vector<float>& samples, double seconds)
{
    const int n = std::min(int(samples.size()), FrameCount(seconds));
    for (int i = 0; i < n; ++i)
        samples[samples.size() - 1 - size_t(i)] *= float(i) / float(n);
}

double Sine(double hertz, int i)
{
    return std::sin(2.0 * kPi * hertz * i / kRate);
}

// The engine: a steady buzzing tone of the fundamental and its first harmonics (its loudness is
// the ride sound's, which follows the bike's speed).
std::vector<float> Engine(int frames)
{
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        double s = 0.0;
        for (int h = 1; h <= 6; ++h)
            s += Sine(kDemoRideEngineHertz * h, i) / h;
        out[size_t(i)] = float(s);
    }
    Normalize(out, 0.6f);
    return out;
}

// The platform: a metallic hum of two detuned partials over 220 Hz (whole cycles in the loop).
std::vector<float> Platform(int frames)
{
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[size_t(i)] = float(Sine(220.0, i) + 0.6 * Sine(331.0, i) + 0.3 * Sine(662.0, i));
    Normalize(out, 0.5f);
    return out;
}

// The air: wind, noise low-passed at 600 Hz, swelling twice over its two seconds.
std::vector<float> Air(int frames)
{
    std::vector<float> out = LoopedNoise(frames, 0xA11u, 600.0, FrameCount(0.25));
    for (int i = 0; i < frames; ++i)
        out[size_t(i)] *= float(0.6 + 0.4 * Sine(1.0, i));
    Normalize(out, 0.5f);
    return out;
}

// A one-shot noise burst: an attack of `attack` seconds, then an exponential decay of time
// constant `decay`, low-passed at `hertz`, with a sine of `toneHertz` under it.
std::vector<float> Burst(int frames, uint32_t seed, double hertz, double attack, double decay, double toneHertz, double tone)
{
    Noise noise(seed);
    std::vector<float> out(static_cast<size_t>(frames));
    for (float& s : out)
        s = noise.Next();
    LowPass(out, hertz);
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / kRate;
        const double envelope = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        out[size_t(i)] = float((out[size_t(i)] + tone * Sine(toneHertz * (1.0 - 0.3 * t), i)) * envelope);
    }
    Normalize(out, 0.8f);
    FadeOut(out, 0.01);
    return out;
}

// Notes added into a buffer: each a sine with a few harmonics under an attack and decay; a note
// running past the end goes on at the start (for loops), or is cut (for one-shot sounds).
void AddNote(std::vector<float>& out, double start, double hertz, double length, double gain, int harmonics, bool wrap)
{
    const int first = FrameCount(start), n = FrameCount(length);
    const int size = int(out.size());
    for (int i = 0; i < n; ++i)
    {
        int at = first + i;
        if (at >= size)
        {
            if (!wrap)
                break;
            at %= size;
        }
        const double t = i / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / length) * (1.0 - double(i) / n);
        double s = 0.0;
        for (int h = 1; h <= harmonics; ++h)
            s += std::sin(2.0 * kPi * hertz * h * t) / (h * h);
        out[size_t(at)] += float(gain * envelope * s);
    }
}

double NoteHertz(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// The finish: a rising major arpeggio; the medal: two bell tones a fifth apart.
std::vector<float> Arpeggio(int frames, const std::vector<int>& notes, double step, double length, int harmonics)
{
    std::vector<float> out(static_cast<size_t>(frames));
    for (size_t k = 0; k < notes.size(); ++k)
        AddNote(out, step * double(k), NoteHertz(notes[k]), length, 1.0, harmonics, false);
    Normalize(out, 0.7f);
    FadeOut(out, 0.02);
    return out;
}

// A click: a 2 kHz tick decaying within a few milliseconds.
std::vector<float> Click(int frames)
{
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[size_t(i)] = float(Sine(2000.0, i) * std::exp(-(i / kRate) / 0.006));
    Normalize(out, 0.6f);
    FadeOut(out, 0.005);
    return out;
}

// A world's tune: its key (semitones from A4 of the root), a chord progression of four bars
// (semitones of each bar's root over the key) and a melody of 32 eighth notes over the four
// bars (semitones over the key; R rests).
struct Tune
{
    int key;
    bool minor;
    int progression[4];
    int melody[32];
};

const int R = 99;
const Tune kTunes[6] = {
    // The menus: calm, in C major.
    {-9, false, {0, 9, 5, 7}, {12, R, 16, R, 19, R, 16, R, 12, R, 14, R, 16, R, R, R, 9, R, 12, R, 16, R, 14, R, 12, R, 11, R, 7, R, R, R}},
    // The meadow: bright, in G major.
    {-2, false, {0, 5, 7, 5}, {12, 14, 16, R, 19, R, 16, 14, 12, R, 14, 16, 17, R, 16, R, 12, 14, 16, R, 19, 21, 19, 16, 14, R, 12, R, 14, R, R, R}},
    // The canyon: dusty, in E minor.
    {-5, true, {0, 8, 3, 10}, {12, R, 15, 17, 19, R, 17, 15, 12, R, R, 10, 12, R, R, R, 15, R, 17, 19, 20, R, 19, 17, 15, R, 12, R, 10, R, R, R}},
    // The harbour: swaying, in F major.
    {-4, false, {0, 7, 9, 5}, {12, R, R, 16, 19, R, R, 16, 17, R, 16, R, 14, R, R, R, 12, R, R, 14, 16, R, 14, 12, 11, R, 12, R, R, R, R, R}},
    // The quarry: driving, in D minor.
    {-7, true, {0, 0, 8, 7}, {12, 12, 15, 12, 17, 12, 15, 12, 10, 10, 15, 10, 17, 10, 15, 10, 12, 12, 15, 12, 19, 17, 15, 12, 11, R, 14, R, 11, R, R, R}},
    // The summit: wide, in A minor.
    {0, true, {0, 5, 8, 7}, {12, R, R, R, 19, R, 17, R, 15, R, R, R, 12, R, 14, R, 15, R, R, R, 17, R, 15, R, 14, R, R, R, 11, R, R, R}},
};

// Four bars at 120 beats a minute: bass on every beat, the bar's chord held, the melody in eighth
// notes, a kick on beats 1 and 3 and a tick on every off-beat; notes ringing past the end sound on
// at the start, so the loop joins without a seam.
std::vector<float> Music(int frames, const Tune& tune)
{
    std::vector<float> out(static_cast<size_t>(frames));
    const double beat = 0.5;
    Noise noise(0x5EEDu + uint32_t(tune.key + 20));
    for (int bar = 0; bar < 4; ++bar)
    {
        const int root = tune.key + tune.progression[bar];
        const int third = root + (tune.minor ? 3 : 4);
        for (int b = 0; b < 4; ++b)
        {
            const double at = (bar * 4 + b) * beat;
            AddNote(out, at, NoteHertz(root - 24), beat * 0.9, 0.5, 3, true);
            if (b == 0 || b == 2)
                AddNote(out, at, 55.0, 0.25, 0.6, 1, true);
        }
        for (int voice : {root - 12, third - 12, root - 5})
            AddNote(out, bar * 4 * beat, NoteHertz(voice), 4 * beat, 0.18, 2, true);
    }
    for (int step = 0; step < 32; ++step)
        if (tune.melody[step] != R)
            AddNote(out, step * beat / 2.0, NoteHertz(tune.key + tune.melody[step] - 12), beat * 0.8, 0.3, 4, true);
    for (int offBeat = 0; offBeat < 16; ++offBeat)
    {
        const int first = FrameCount((offBeat + 0.5) * beat), n = FrameCount(0.03);
        for (int i = 0; i < n && first + i < frames; ++i)
            out[size_t(first + i)] += 0.08f * noise.Next() * float(1.0 - double(i) / n);
    }
    Normalize(out, 0.7f);
    return out;
}
} // namespace synth

const std::vector<DemoGameClip>& GetDemoGameClips()
{
    static const std::vector<DemoGameClip> clips = {
        {"RideEngine", 1.0, true},  {"RideRoll", 2.0, true},     {"RidePlatform", 1.0, true},
        {"RideAir", 2.0, true},     {"RideCrash", 0.8, false},   {"RideImpact", 0.25, false},
        {"RideFinish", 0.9, false}, {"MenuMedal", 0.7, false},   {"MenuClick", 0.05, false},
        {"MusicMenu", kDemoMusicSeconds, true},   {"MusicWorld1", kDemoMusicSeconds, true},
        {"MusicWorld2", kDemoMusicSeconds, true}, {"MusicWorld3", kDemoMusicSeconds, true},
        {"MusicWorld4", kDemoMusicSeconds, true}, {"MusicWorld5", kDemoMusicSeconds, true},
    };
    return clips;
}

const char* DemoWorldMusic(int world)
{
    static const char* const kWorlds[5] = {"MusicWorld1", "MusicWorld2", "MusicWorld3", "MusicWorld4", "MusicWorld5"};
    return world >= 1 && world <= 5 ? kWorlds[world - 1] : "MusicMenu";
}

std::vector<float> SynthesizeDemoGameClip(const std::string& name)
{
    const DemoGameClip* clip = nullptr;
    for (const DemoGameClip& c : GetDemoGameClips())
        if (name == c.name)
            clip = &c;
    if (!clip)
        return {};
    const int frames = synth::FrameCount(clip->seconds);
    if (name == "RideEngine")
        return synth::Engine(frames);
    if (name == "RideRoll")
    {
        // Rolling: a low rumble of noise low-passed at 180 Hz.
        std::vector<float> out = synth::LoopedNoise(frames, 0x2011u, 180.0, synth::FrameCount(0.2));
        synth::Normalize(out, 0.6f);
        return out;
    }
    if (name == "RidePlatform")
        return synth::Platform(frames);
    if (name == "RideAir")
        return synth::Air(frames);
    if (name == "RideCrash")
        return synth::Burst(frames, 0xC4A5u, 2500.0, 0.005, 0.18, 70.0, 0.4);
    if (name == "RideImpact")
        return synth::Burst(frames, 0x1A9Cu, 400.0, 0.002, 0.05, 80.0, 1.5);
    if (name == "RideFinish")
        return synth::Arpeggio(frames, {-9, -5, -2, 3}, 0.15, 0.45, 3);
    if (name == "MenuMedal")
        return synth::Arpeggio(frames, {7, 14}, 0.12, 0.55, 5);
    if (name == "MenuClick")
        return synth::Click(frames);
    for (int tune = 0; tune < 6; ++tune)
        if (name == (tune == 0 ? std::string("MusicMenu") : std::string(DemoWorldMusic(tune))))
            return synth::Music(frames, synth::kTunes[tune]);
    return {};
}
