#include "Audio/AudioKit.h"
#include "AudioWriter/AudioFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace AudioKit;

namespace
{
const int kEffectRate = 44100;
const double kEffectPi = 3.14159265358979323846;

struct EffectClock
{
    uint64_t now = 0, frames = 0;
    static uint64_t Read(void* user) { return static_cast<EffectClock*>(user)->now; }
    void Advance(uint64_t count)
    {
        frames += count;
        now = (frames * 1000000000ull + kEffectRate - 1) / kEffectRate;
    }
};

// A kit with a stereo mix in blocks of 512 frames; signals play as mono float sounds, whose
// samples reach the left channel unchanged.
class EffectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultOutput(kOutputNoSound, nullptr);
        SetDefaultClock(&EffectClock::Read, &clock);
        SetDefaultDriverSpeakerMode(kSpeakerStereo);
        ASSERT_EQ(System_Create(&system), kOK);
        ASSERT_EQ(system->setDSPBufferSize(512, 4), kOK);
        ASSERT_EQ(system->init(32, kInitNormal, nullptr), kOK);
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
    }
    void TearDown() override
    {
        for (Sound* sound : sounds)
            sound->release();
        if (system)
            system->release();
        SetDefaultClock(nullptr, nullptr);
    }
    DSP* Unit(int type)
    {
        DSP* unit = nullptr;
        EXPECT_EQ(system->createDSPByType(type, &unit), kOK);
        return unit;
    }
    Channel* Play(const std::vector<float>& signal)
    {
        const std::vector<uint8_t> bytes = WriteWavBytes(signal, 1, kEffectRate, 0);
        CreateSoundExInfo info;
        info.length = unsigned(bytes.size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()), kOpenMemory, &info, &sound), kOK);
        sounds.push_back(sound);
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(kChannelFree, sound, false, &channel), kOK);
        return channel;
    }
    // The next frames of the mix's left channel (at most the tap's 16384).
    std::vector<float> Render(int frames)
    {
        std::vector<float> wave(size_t(frames), 0.0f);
        master->getWaveData(wave.data(), frames, 0);
        clock.Advance(uint64_t(frames));
        EXPECT_EQ(system->update(), kOK);
        master->getWaveData(wave.data(), frames, 0);
        return wave;
    }
    // The signal through the unit on the master group.
    std::vector<float> Through(DSP* unit, const std::vector<float>& signal, int frames)
    {
        EXPECT_EQ(master->addDSP(unit), kOK);
        Play(signal);
        std::vector<float> out = Render(frames);
        unit->remove();
        return out;
    }

    EffectClock clock;
    System* system = nullptr;
    ChannelGroup* master = nullptr;
    std::vector<Sound*> sounds;
};

std::vector<float> Sine(int frames, double hertz, float amplitude)
{
    std::vector<float> values(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        values[size_t(i)] = amplitude * float(std::sin(2.0 * kEffectPi * hertz * i / kEffectRate));
    return values;
}

std::vector<float> Impulse(int frames)
{
    std::vector<float> values(size_t(frames), 0.0f);
    values[0] = 1.0f;
    return values;
}

float Peak(const std::vector<float>& values, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < to && i < values.size(); ++i)
        peak = std::max(peak, std::fabs(values[i]));
    return peak;
}

double Energy(const std::vector<float>& values, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to && i < values.size(); ++i)
        sum += double(values[i]) * values[i];
    return sum;
}
} // namespace

// A second-order filter's gain at its cutoff is its Q; the low-pass keeps DC and removes the
// alternation at half the rate, the high-pass the other way round.
TEST_F(EffectFixture, BiquadsPassTheirBandAndHaveGainQAtTheCutoff)
{
    struct Case
    {
        int type;
        float q;
    };
    for (const Case c : {Case{kDSPLowPass, 1.0f}, Case{kDSPLowPass, 4.0f}, Case{kDSPHighPass, 1.0f}, Case{kDSPHighPass, 4.0f}})
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " Q " << c.q);
        DSP* unit = Unit(c.type);
        ASSERT_NE(unit, nullptr);
        int type = 0;
        unit->getType(&type);
        EXPECT_EQ(type, c.type);
        unit->setParameter(0, 1000.0f);
        unit->setParameter(1, c.q);
        // A sine at the cutoff, past the filter's settling.
        std::vector<float> out = Through(unit, Sine(8192, 1000.0, 0.1f), 8192);
        EXPECT_NEAR(Peak(out, 4096, 8192), 0.1f * c.q, 0.004f * c.q);
        std::vector<float> dc(6000, 0.25f), nyquist(6000);
        for (size_t i = 0; i < nyquist.size(); ++i)
            nyquist[i] = i % 2 ? -0.25f : 0.25f;
        std::vector<float> dcOut = Through(unit, dc, 6000), nyquistOut = Through(unit, nyquist, 6000);
        const bool low = c.type == kDSPLowPass;
        EXPECT_NEAR(Peak(dcOut, 5000, 5900), low ? 0.25f : 0.0f, 0.002f);
        EXPECT_NEAR(Peak(nyquistOut, 5000, 5900), low ? 0.0f : 0.25f, 0.002f);
        unit->release();
    }
}

// An echo of delay D with decay g: the dry impulse, then the wet one at D, g at 2D, g^2 at 3D.
TEST_F(EffectFixture, EchoRepeatsAtItsDelayScaledByTheDecay)
{
    DSP* unit = Unit(kDSPEcho);
    unit->setParameter(0, 10.0f); // 441 frames
    unit->setParameter(1, 0.5f);
    unit->setParameter(3, 0.8f);
    unit->setParameter(4, 0.6f);
    std::vector<float> out = Through(unit, Impulse(2048), 2048);
    EXPECT_NEAR(out[0], 0.8f, 1e-6f);
    EXPECT_NEAR(out[441], 0.6f, 1e-6f);
    EXPECT_NEAR(out[882], 0.3f, 1e-6f);
    EXPECT_NEAR(out[1323], 0.15f, 1e-6f);
    EXPECT_NEAR(Peak(out, 1, 441) + Peak(out, 442, 882), 0.0f, 1e-6f);
    // A delay below the kit's range acts as its lowest, 10 ms, and reads back as set.
    float read = 0.0f;
    unit->setParameter(0, 3.0f);
    unit->getParameter(0, &read);
    EXPECT_EQ(read, 3.0f);
    unit->release();
}

// With the sweep at rest, the three taps are one pure delay: the impulse comes back at the delay
// with the three wet mixes added, after the dry one.
TEST_F(EffectFixture, ChorusTapsAtRestAreOnePureDelay)
{
    DSP* unit = Unit(kDSPChorus);
    int count = 0;
    unit->getNumParameters(&count);
    EXPECT_EQ(count, 8);
    const float settings[] = {0.4f, 0.1f, 0.2f, 0.3f, 10.0f, 0.0f, 0.0f};
    for (int i = 0; i < 7; ++i)
        unit->setParameter(i, settings[i]);
    std::vector<float> out = Through(unit, Impulse(1024), 1024);
    EXPECT_NEAR(out[0], 0.4f, 1e-6f);
    EXPECT_NEAR(out[441], 0.6f, 1e-5f);
    EXPECT_NEAR(Peak(out, 1, 441) + Peak(out, 442, 1024), 0.0f, 1e-6f);
    unit->release();
}

// The soft clipper: level 0 changes nothing; a higher level lifts quiet samples, keeps the sign
// and never passes full scale for a full-scale input.
TEST_F(EffectFixture, DistortionIsASoftClipper)
{
    DSP* unit = Unit(kDSPDistortion);
    unit->setParameter(0, 0.0f);
    const std::vector<float> sine = Sine(1024, 440.0, 1.0f);
    std::vector<float> out = Through(unit, sine, 1024);
    for (int i = 0; i < 1024; i += 17)
        EXPECT_NEAR(out[size_t(i)], sine[size_t(i)], 1e-6f);
    unit->setParameter(0, 0.7f);
    out = Through(unit, sine, 1024);
    for (int i = 1; i < 1024; i += 13)
    {
        const float x = sine[size_t(i)], y = out[size_t(i)];
        EXPECT_GE(std::fabs(y), std::fabs(x) - 1e-6f);
        EXPECT_LE(std::fabs(y), 1.0f + 1e-6f);
        EXPECT_EQ(std::signbit(y), std::signbit(x));
    }
    unit->release();
}

// Values past every range (a cutoff of 0 or 1e9, NaN mixes, delays past 5 s, infinities) are
// kept as given, and the units still put out finite sound of bounded size.
TEST_F(EffectFixture, ValuesPastTheRangesKeepTheUnitsStable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> loud = Sine(4096, 3000.0, 1.0f);
    for (int type : {int(kDSPLowPass), int(kDSPHighPass), int(kDSPEcho), int(kDSPDistortion), int(kDSPChorus)})
        for (float value : {0.0f, 1e9f, -1e9f, nan, inf, -inf})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " value " << value);
            DSP* unit = Unit(type);
            int count = 0;
            unit->getNumParameters(&count);
            for (int i = 0; i < count; ++i)
                unit->setParameter(i, value);
            float read = 0.0f;
            unit->getParameter(0, &read);
            EXPECT_TRUE(std::isnan(value) ? std::isnan(read) : read == value);
            std::vector<float> out = Through(unit, loud, 4096);
            for (float y : out)
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 50.0f) << y;
            unit->release();
        }
    DSP* unit = nullptr;
    EXPECT_EQ(system->createDSPByType(4, &unit), kErrInvalidParam);
    EXPECT_EQ(unit, nullptr);
}

// The SFX reverb: with its room off only the dry signal passes; with it on, an impulse leaves a
// tail that the decay time shapes, and a dry level of -10000 leaves the tail alone.
TEST_F(EffectFixture, SFXReverbAddsATailToTheDrySignal)
{
    DSP* unit = Unit(kDSPSFXReverb);
    ASSERT_NE(unit, nullptr);
    int count = 0;
    unit->getNumParameters(&count);
    EXPECT_EQ(count, kReverbParamCount);
    std::vector<float> out = Through(unit, Impulse(8192), 8192);
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);
    EXPECT_LT(Energy(out, 1, 8192), 1e-8);

    unit->setParameter(kReverbParamRoom, 0.0f);
    unit->setParameter(kReverbParamReverb, 0.0f);
    unit->setParameter(kReverbParamDecayTime, 2.0f);
    unit->setParameter(kReverbParamDryLevel, -10000.0f);
    out = Through(unit, Impulse(16384), 16384);
    EXPECT_LT(std::fabs(out[0]), 1e-3f);
    const double early = Energy(out, 512, 8192), late = Energy(out, 8192, 16384);
    EXPECT_GT(early, 1e-4);
    EXPECT_GT(late, early * 0.05);
    unit->release();
}

// A 3D reverb takes what channels send it while the listener is within its maximum distance; a
// send of -10000 and an inactive reverb give no tail.
TEST_F(EffectFixture, ThreeDReverbTailOnlyNearItAndForChannelsThatSend)
{
    Reverb* reverb = nullptr;
    ASSERT_EQ(system->createReverb(&reverb), kOK);
    ReverbProperties hall;
    hall.Room = 0;
    hall.Reverb = 0;
    hall.DecayTime = 2.0f;
    ASSERT_EQ(reverb->setProperties(&hall), kOK);
    const Vector at{10.0f, 0.0f, 0.0f};
    ASSERT_EQ(reverb->set3DAttributes(&at, 2.0f, 6.0f), kOK);
    struct Case
    {
        float listenerX;
        bool active;
        int send;
        bool tail;
    };
    for (const Case c : {Case{11.0f, true, 0, true}, Case{15.0f, true, 0, true}, Case{17.0f, true, 0, false}, Case{10.0f, true, -10000, false},
                         Case{10.0f, false, 0, false}})
    {
        SCOPED_TRACE(testing::Message() << "listener " << c.listenerX << " active " << c.active << " send " << c.send);
        const Vector listener{c.listenerX, 0.0f, 0.0f};
        system->set3DListenerAttributes(0, &listener, nullptr, nullptr, nullptr);
        reverb->setActive(c.active);
        Channel* channel = Play(Impulse(16));
        ReverbChannelProperties send;
        send.Room = c.send;
        channel->setReverbProperties(&send);
        std::vector<float> out = Render(8192);
        EXPECT_NEAR(out[0], 1.0f, 1e-6f);
        EXPECT_EQ(Energy(out, 16, 8192) > 1e-5, c.tail);
        reverb->setActive(false);
        Render(4096);
    }
    reverb->release();
}
