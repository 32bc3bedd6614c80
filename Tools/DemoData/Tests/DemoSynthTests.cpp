#include "DemoData/DemoSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
float Peak(const std::vector<float>& s, size_t first, size_t last)
{
    float most = 0.0f;
    for (size_t i = first; i < last && i < s.size(); ++i)
        most = std::max(most, std::fabs(s[i]));
    return most;
}

// The largest step between neighbouring samples.
float LargestStep(const std::vector<float>& s)
{
    float most = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        most = std::max(most, std::fabs(s[i] - s[i - 1]));
    return most;
}

// The strength of one frequency in the samples (a single-bin discrete Fourier transform),
// relative to the signal's own root mean square.
double Strength(const std::vector<float>& s, double hertz)
{
    double re = 0.0, im = 0.0, power = 0.0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const double phase = 2.0 * 3.14159265358979323846 * hertz * double(i) / kDemoGameClipRate;
        re += s[i] * std::cos(phase);
        im += s[i] * std::sin(phase);
        power += double(s[i]) * s[i];
    }
    const double n = double(s.size());
    return std::sqrt(re * re + im * im) / n / std::sqrt(power / n);
}
} // namespace

// Every clip has its length's samples, finite and within full scale, audible; a loop's last
// sample runs into its first by no more than its own largest step; a one-shot sound ends in
// silence, so neither clicks where it stops or wraps.
TEST(DemoSynth, EveryClipHasItsLengthAndJoinsOrEndsWithoutAStep)
{
    const struct
    {
        const char* name;
        double seconds;
        bool loop;
    } kClips[] = {{"RideEngine", 1.0, true},  {"RideRoll", 2.0, true},     {"RidePlatform", 1.0, true}, {"RideAir", 2.0, true},
                  {"RideCrash", 0.8, false},  {"RideImpact", 0.25, false}, {"RideFinish", 0.9, false}, {"MenuMedal", 0.7, false},
                  {"MenuClick", 0.05, false}, {"MusicMenu", 8.0, true},    {"MusicWorld1", 8.0, true},  {"MusicWorld2", 8.0, true},
                  {"MusicWorld3", 8.0, true}, {"MusicWorld4", 8.0, true},  {"MusicWorld5", 8.0, true}};
    ASSERT_EQ(std::size(kClips), GetDemoGameClips().size());
    for (size_t k = 0; k < std::size(kClips); ++k)
    {
        const auto& want = kClips[k];
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(want.name, GetDemoGameClips()[k].name);
        EXPECT_EQ(want.loop, GetDemoGameClips()[k].loop);
        const std::vector<float> s = SynthesizeDemoGameClip(want.name);
        ASSERT_EQ(size_t(std::lround(want.seconds * 22050)), s.size());
        for (float v : s)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
        EXPECT_GT(Peak(s, 0, s.size()), 0.3f) << "audible";
        if (want.loop)
            EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(s) * 1.01f) << "the join";
        else
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << "ends silent";
    }
    EXPECT_TRUE(SynthesizeDemoGameClip("NoSuchClip").empty());
    EXPECT_TRUE(SynthesizeDemoGameClip("").empty());
}

// Two calls give the same samples; the six music loops and the three noise loops are each
// their own.
TEST(DemoSynth, ClipsAreTheSameEachTimeAndEachLoopIsItsOwn)
{
    std::set<std::vector<float>> seen;
    for (const DemoGameClip& clip : GetDemoGameClips())
    {
        const std::vector<float> s = SynthesizeDemoGameClip(clip.name);
        EXPECT_EQ(s, SynthesizeDemoGameClip(clip.name)) << clip.name;
        EXPECT_TRUE(seen.insert(s).second) << clip.name << " differs from the others";
    }
    EXPECT_STREQ("MusicWorld1", DemoWorldMusic(1));
    EXPECT_STREQ("MusicWorld5", DemoWorldMusic(5));
    EXPECT_STREQ("MusicMenu", DemoWorldMusic(0));
    EXPECT_STREQ("MusicMenu", DemoWorldMusic(6));
}

// What the clips are made of: the engine hums at 110 Hz (its strongest partial), not at the
// platform's 220; the roll's rumble keeps below the click's 2 kHz; a one-shot impact is loudest
// at its start and fades out.
TEST(DemoSynth, TheClipsSoundAsTheyAreMeantTo)
{
    const std::vector<float> engine = SynthesizeDemoGameClip("RideEngine");
    EXPECT_GT(Strength(engine, 110.0), 0.5);
    EXPECT_GT(Strength(engine, 110.0), 3.0 * Strength(engine, 330.0));
    EXPECT_LT(Strength(engine, 97.0), 0.05) << "no partial between the harmonics";
    const std::vector<float> roll = SynthesizeDemoGameClip("RideRoll");
    EXPECT_GT(Strength(roll, 60.0), 5.0 * Strength(roll, 2000.0));
    const std::vector<float> click = SynthesizeDemoGameClip("MenuClick");
    EXPECT_GT(Strength(click, 2000.0), 0.2);
    const std::vector<float> impact = SynthesizeDemoGameClip("RideImpact");
    const size_t tenth = impact.size() / 10;
    EXPECT_GT(Peak(impact, 0, tenth), 4.0f * Peak(impact, impact.size() - tenth, impact.size()));
}
