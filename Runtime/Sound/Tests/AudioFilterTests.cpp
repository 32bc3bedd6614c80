// The built-in filter components, reverb zones and the reverb filter on builder-made game objects,
// mixed by the kit in lock-step with a clock the tests step, into the WAV sink.
#include "AudioWriter/AudioFileWriter.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/SceneRuntime.h"
#include "SoundTestSupport.h"

#include "Audio/AudioKit.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioFilter.h"
#include "Sound/AudioListener.h"
#include "Sound/AudioManager.h"
#include "Sound/AudioModule.h"
#include "Sound/AudioReverb.h"
#include "Sound/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
class AudioFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("orbel-filter-");
        m_WavPath = m_Folder + "/mix.wav";
        AudioKit::SetDefaultOutput(AudioKit::kOutputWavWriter, m_WavPath.c_str());
        AudioKit::SetDefaultClock(&AudioTestClock::Read, &m_Clock);
        AudioKit::SetDefaultDriverSpeakerMode(AudioKit::kSpeakerStereo);
        m_Log = std::make_unique<LogCapture>();
        ASSERT_EQ("", StartAudioScene(m_Folder));
        ASSERT_NE(GetAudioManager().GetKitSystem(), nullptr);
    }
    void TearDown() override
    {
        StopAudioScene();
        m_Log.reset();
        AudioKit::SetDefaultClock(nullptr, nullptr);
        AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
        std::filesystem::remove_all(m_Folder);
    }
    GameObject& Make(const char* name, std::initializer_list<const char*> components)
    {
        std::vector<const char*> list(components);
        list.push_back(nullptr);
        return CreateGameObject(name, list.data());
    }
    // A mono 16-bit clip of the samples at 44100 Hz.
    AudioClip& Clip(const std::vector<float>& samples, bool threeD)
    {
        auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clip->Reset();
        clip->SetName("signal");
        const std::vector<uint8_t> wav = WriteWavBytes(samples, 1, 44100, 16);
        EXPECT_TRUE(clip->CreateFromMemory(wav.data(), wav.size(), threeD, false, 0, false, 20, 0));
        return *clip;
    }
    std::vector<float> Mix(int frames)
    {
        AudioKit::ChannelGroup* master = GetAudioManager().GetMasterGroup();
        std::vector<float> wave(size_t(frames), 0.0f);
        master->getWaveData(wave.data(), frames, 0);
        m_Frames += uint64_t(frames);
        m_Clock.now = (m_Frames * 1000000000ull + 44099u) / 44100u;
        GetAudioManager().Update();
        master->getWaveData(wave.data(), frames, 0);
        return wave;
    }
    // Closes the kit and answers the left channel of everything the WAV sink received.
    std::vector<float> WavLeftChannel()
    {
        GetAudioManager().ShutdownAudio();
        std::ifstream file(m_WavPath, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<float> left;
        for (size_t at = 44; at + 4 <= bytes.size(); at += 4)
        {
            int16_t value;
            std::memcpy(&value, &bytes[at], 2);
            left.push_back(float(value) / 32768.0f);
        }
        return left;
    }
    static float Parameter(AudioFilter& filter, int index)
    {
        float value = NAN;
        EXPECT_NE(filter.GetDSP(), nullptr);
        if (filter.GetDSP())
            filter.GetDSP()->getParameter(index, &value);
        return value;
    }

    std::string m_Folder, m_WavPath;
    AudioTestClock m_Clock;
    uint64_t m_Frames = 0;
    std::unique_ptr<LogCapture> m_Log;
};

TEST_F(AudioFilterTest, StoredValuesAreCheckedAndSettersKeepWhatTheyAreGiven)
{
    GameObject& object =
        Make("filters", {"Transform", "AudioSource", "AudioLowPassFilter", "AudioHighPassFilter", "AudioEchoFilter", "AudioDistortionFilter", "AudioChorusFilter"});
    AudioLowPassFilter& lowPass = *object.GetComponent<AudioLowPassFilter>();
    lowPass.Reset();
    // A reset low-pass holds the one key (0, 1 - 5000 / 22000) with flat slopes.
    ASSERT_EQ(lowPass.GetCustomLowpassLevelCurve().GetKeyCount(), 1);
    const AnimationCurve::Key key = lowPass.GetCustomLowpassLevelCurve().GetKey(0);
    EXPECT_FLOAT_EQ(key.time, 0.0f);
    EXPECT_FLOAT_EQ(key.value, 1.0f - 5000.0f / 22000.0f);
    EXPECT_EQ(key.inSlope, 0.0f);
    EXPECT_EQ(key.outSlope, 0.0f);

    // Setters store unclamped; the check clamps.
    lowPass.SetCutoffFrequency(0.0f);
    lowPass.SetLowpassResonanceQ(50.0f);
    EXPECT_EQ(lowPass.GetCutoffFrequency(), 0.0f);
    lowPass.CheckConsistency();
    EXPECT_EQ(lowPass.GetCutoffFrequency(), 10.0f);
    EXPECT_EQ(lowPass.GetLowpassResonanceQ(), 10.0f);
    AudioHighPassFilter& highPass = *object.GetComponent<AudioHighPassFilter>();
    highPass.SetCutoffFrequency(1e9f);
    highPass.CheckConsistency();
    EXPECT_EQ(highPass.GetCutoffFrequency(), 22000.0f);

    // The echo's delay: a script's 12.7 stores 12; the check lifts 3 to 10, holds 9000 at 5000,
    // and takes a wrapped-around value (negative as a signed number) to 10.
    AudioEchoFilter& echo = *object.GetComponent<AudioEchoFilter>();
    struct DelayCase
    {
        float set;
        uint32_t stored, checked;
    };
    for (const DelayCase c : {DelayCase{12.7f, 12, 12}, DelayCase{3.0f, 3, 10}, DelayCase{9000.0f, 9000, 5000}, DelayCase{-4.0f, 0, 10},
                              DelayCase{NAN, 0, 10}, DelayCase{4294967296.0f, 0xffffffffu, 10}})
    {
        echo.SetDelay(c.set);
        EXPECT_EQ(echo.GetStoredDelay(), c.stored) << c.set;
        echo.CheckConsistency();
        EXPECT_EQ(echo.GetStoredDelay(), c.checked) << c.set;
    }
    AudioDistortionFilter& distortion = *object.GetComponent<AudioDistortionFilter>();
    distortion.SetDistortionLevel(-1.0f);
    distortion.CheckConsistency();
    EXPECT_EQ(distortion.GetDistortionLevel(), 0.0f);
    AudioChorusFilter& chorus = *object.GetComponent<AudioChorusFilter>();
    chorus.Set(AudioChorusFilter::kDelay, 0.0f);
    chorus.Set(AudioChorusFilter::kRate, 99.0f);
    chorus.CheckConsistency();
    EXPECT_FLOAT_EQ(chorus.Get(AudioChorusFilter::kDelay), 0.1f);
    EXPECT_EQ(chorus.Get(AudioChorusFilter::kRate), 20.0f);
}

// A filter disabled when its unit is made gets a bypassed unit; enabling pushes its parameters
// and clears the bypass. The echo sends the delay as a float and never its parameter 2.
TEST_F(AudioFilterTest, UnitsAreMadeLazilyBypassedWhileDisabledAndSentTheFields)
{
    GameObject& object = Make("echoing", {"Transform", "AudioSource", "AudioEchoFilter"});
    AudioEchoFilter& echo = *object.GetComponent<AudioEchoFilter>();
    echo.SetEnabled(false);
    echo.ReleaseDSP();
    echo.SetDelay(250.0f);
    echo.SetWetMix(0.25f);
    EXPECT_EQ(echo.GetDSP(), nullptr);
    AudioKit::DSP* unit = echo.GetOrCreateDSP();
    ASSERT_NE(unit, nullptr);
    bool bypass = false;
    unit->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    echo.SetEnabled(true);
    unit->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    EXPECT_EQ(Parameter(echo, 0), 250.0f);
    EXPECT_EQ(Parameter(echo, 1), 0.5f);
    EXPECT_EQ(Parameter(echo, 2), 0.0f); // the kit's own default
    EXPECT_EQ(Parameter(echo, 3), 1.0f);
    EXPECT_EQ(Parameter(echo, 4), 0.25f);
    echo.SetEnabled(false);
    unit->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    EXPECT_EQ(echo.GetDSP(), unit);
}

// The low-pass curve (0, 0) to (1, 1) on a source of maxDistance 100: 11005 Hz at 50 from the
// listener, 10 Hz beyond the maximum; a reset filter's one key leaves the cutoff alone.
TEST_F(AudioFilterTest, TheSourcesDistanceDrivesTheLowPassCutoff)
{
    Make("ears", {"Transform", "AudioListener"});
    AudioClip& clip = Clip(std::vector<float>(44100, 0.25f), true);
    GameObject& object = Make("engine", {"Transform", "AudioSource", "AudioLowPassFilter"});
    AudioSource& source = *object.GetComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(&clip);
    source.SetLoop(true);
    source.SetMaxDistance(100.0f);
    AudioLowPassFilter& lowPass = *object.GetComponent<AudioLowPassFilter>();
    lowPass.Reset();
    source.Play();
    object.GetComponent<Transform>()->SetPosition(Vector3f{0.0f, 0.0f, 50.0f});
    Mix(256);
    EXPECT_EQ(lowPass.GetCutoffFrequency(), 5000.0f);

    const AnimationCurve::Key keys[] = {AnimationCurve::Key(0.0f, 0.0f), AnimationCurve::Key(1.0f, 1.0f)};
    lowPass.GetCustomLowpassLevelCurve().Assign(keys, keys + 2);
    struct Case
    {
        float distance, cutoff;
    };
    for (const Case c : {Case{50.0f, 11005.0f}, Case{150.0f, 10.0f}, Case{0.0f, 22000.0f}})
    {
        object.GetComponent<Transform>()->SetPosition(Vector3f{0.0f, 0.0f, c.distance});
        Mix(256);
        EXPECT_NEAR(lowPass.GetCutoffFrequency(), c.cutoff, 0.01f) << c.distance;
        EXPECT_NEAR(Parameter(lowPass, 0), c.cutoff, 0.01f) << c.distance;
    }
}

// Filters process in component order: a low-pass listed before an echo filters the echo's
// input, and a distortion after them both clips what they made. The expected output is
// computed here from the three effects' formulas in that order (a different order gives a
// different signal, the clipper being non-linear).
TEST_F(AudioFilterTest, FiltersProcessAnImpulseInComponentOrder)
{
    std::vector<float> impulse(2048, 0.0f);
    impulse[0] = 1.0f;
    AudioClip& clip = Clip(impulse, false);
    GameObject& object = Make("chain", {"Transform", "AudioSource", "AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter"});
    AudioLowPassFilter& lowPass = *object.GetComponent<AudioLowPassFilter>();
    lowPass.SetCutoffFrequency(2000.0f);
    lowPass.SetLowpassResonanceQ(2.0f);
    AudioEchoFilter& echo = *object.GetComponent<AudioEchoFilter>();
    echo.SetDelay(10.0f);
    echo.SetDecayRatio(0.5f);
    echo.SetDryMix(1.0f);
    echo.SetWetMix(1.0f);
    object.GetComponent<AudioDistortionFilter>()->SetDistortionLevel(0.6f);
    AudioSource& source = *object.GetComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(&clip);
    Mix(512);
    source.Play();
    Mix(2048);
    const std::vector<float> wav = WavLeftChannel();
    size_t start = 0;
    while (start < wav.size() && std::fabs(wav[start]) < 1e-3f)
        ++start;
    ASSERT_LT(start + 1500, wav.size());

    // The low-pass: the bilinear biquad of cutoff 2000 Hz and Q 2 at 44100 Hz.
    const double w = 2.0 * M_PI * 2000.0 / 44100.0, alpha = std::sin(w) / (2.0 * 2.0), a0 = 1.0 + alpha;
    const double b0 = (1.0 - std::cos(w)) / 2.0 / a0, b1 = (1.0 - std::cos(w)) / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    const double x0 = 32767.0 / 32768.0;
    std::vector<double> filtered(1500, 0.0);
    for (size_t n = 0; n < filtered.size(); ++n)
    {
        const double x = n == 0 ? x0 : 0.0, xPrev = n == 1 ? x0 : 0.0, xPrev2 = n == 2 ? x0 : 0.0;
        filtered[n] = b0 * x + b1 * xPrev + b0 * xPrev2 - a1 * (n >= 1 ? filtered[n - 1] : 0.0) - a2 * (n >= 2 ? filtered[n - 2] : 0.0);
    }
    // The echo of 441 frames fed back at half, then the soft clipper of level 0.6 (k = 3).
    std::vector<double> line(filtered.size(), 0.0);
    const double k = 2.0 * 0.6 / (1.0 - 0.6);
    for (size_t n = 0; n < filtered.size(); ++n)
    {
        const double delayed = n >= 441 ? line[n - 441] : 0.0;
        line[n] = filtered[n] + 0.5 * delayed;
        const double echoed = filtered[n] + delayed;
        const double expected = (1.0 + k) * echoed / (1.0 + k * std::fabs(echoed));
        ASSERT_NEAR(wav[start + n], expected, 2.5 / 32768.0) << "frame " << n;
    }
}

// The reverb filter's presets: the fields read back as the preset's (the push re-applies it),
// the dry level and reflections delay stay as set, and the kit receives what the fields hold.
TEST_F(AudioFilterTest, ReverbFilterPresetsFillTheFieldsAndTheParameters)
{
    GameObject& object = Make("cave", {"Transform", "AudioSource", "AudioReverbFilter"});
    AudioReverbFilter& filter = *object.GetComponent<AudioReverbFilter>();
    filter.GetOrCreateDSP();
    ASSERT_NE(filter.GetDSP(), nullptr);
    EXPECT_EQ(filter.GetReverbPreset(), kReverbUser);
    filter.Set(AudioReverbFilter::kDryLevel, -300.0f);
    filter.Set(AudioReverbFilter::kReflectionsDelay, 0.05f);
    struct Case
    {
        int preset;
        float room, roomHF, decayTime, reflections, reverb, reverbDelay, density;
    };
    // Values of the preset table; User (27, 40 and a negative preset) keeps the fields as they were
    // (here the Hangar's, set just before, with the room a script set).
    const Case cases[] = {
        {9, -1000, 0, 2.91f, -602, -302, 0.022f, 100},       {11, -1000, -1000, 10.05f, -602, 198, 0.03f, 100},
        {22, -1000, -1000, 2.81f, 429, 1023, 0.021f, 60},    {23, -1000, -4000, 1.49f, -449, 1700, 0.011f, 100},
        {0, -10000, -10000, 1.0f, -2602, 200, 0.011f, 0},    {11, -1000, -1000, 10.05f, -602, 198, 0.03f, 100},
        {27, -200, -1000, 10.05f, -602, 198, 0.03f, 100},    {40, -200, -1000, 10.05f, -602, 198, 0.03f, 100},
        {-3, -200, -1000, 10.05f, -602, 198, 0.03f, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset);
        filter.SetReverbPreset(c.preset);
        filter.Set(AudioReverbFilter::kRoom, -200.0f); // re-applied away by a preset, kept by User
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kRoom), c.room);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kRoomHF), c.roomHF);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kDecayTime), c.decayTime);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kReflectionsLevel), c.reflections);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kReverbLevel), c.reverb);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kReverbDelay), c.reverbDelay);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kDensity), c.density);
        EXPECT_EQ(filter.Get(AudioReverbFilter::kDryLevel), -300.0f);
        EXPECT_FLOAT_EQ(filter.Get(AudioReverbFilter::kReflectionsDelay), 0.05f);
        // Parameters 0..13: dry, room, room HF, decay, HF ratio, reflections, reflections delay,
        // reverb, reverb delay, diffusion, density, HF reference, room LF, LF reference.
        EXPECT_EQ(Parameter(filter, 0), -300.0f);
        EXPECT_FLOAT_EQ(Parameter(filter, 1), c.room);
        EXPECT_FLOAT_EQ(Parameter(filter, 3), c.decayTime);
        EXPECT_FLOAT_EQ(Parameter(filter, 5), c.reflections);
        EXPECT_FLOAT_EQ(Parameter(filter, 6), 0.05f);
        EXPECT_FLOAT_EQ(Parameter(filter, 7), c.reverb);
        EXPECT_FLOAT_EQ(Parameter(filter, 10), c.density);
    }
    // The room rolloff: 25 is kept by the setter, becomes 10 at a check, and is never sent.
    filter.Set(AudioReverbFilter::kRoomRolloff, 25.0f);
    EXPECT_EQ(filter.Get(AudioReverbFilter::kRoomRolloff), 25.0f);
    filter.CheckConsistency();
    EXPECT_EQ(filter.Get(AudioReverbFilter::kRoomRolloff), 10.0f);
    filter.Set(AudioReverbFilter::kRoomRolloff, 7.25f);
    int count = 0;
    filter.GetDSP()->getNumParameters(&count);
    ASSERT_EQ(count, 14);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(Parameter(filter, i), 7.25f) << i;
}

// A zone's preset: its values copied into the fields and its record sent; a script's change of a
// field is read back but the kit keeps the preset's record until User; User sends the fields.
TEST_F(AudioFilterTest, ReverbZonePresetsFillTheFieldsAndTheRecordsSent)
{
    GameObject& object = Make("zone", {"Transform", "AudioReverbZone"});
    AudioReverbZone& zone = *object.GetComponent<AudioReverbZone>();
    ASSERT_NE(zone.GetKitReverb(), nullptr);
    auto sent = [&zone] {
        AudioKit::ReverbProperties record;
        zone.GetKitReverb()->getProperties(&record);
        return record;
    };
    EXPECT_EQ(sent().Room, -1000);
    EXPECT_EQ(sent().Environment, 0); // Generic
    struct Case
    {
        int preset;
        int environment, room, reverb;
        float decayTime, modulationTime;
        unsigned flags;
    };
    const Case cases[] = {
        {11, 10, -1000, 198, 10.05f, 0.25f, 0x3F}, {23, 22, -1000, 1700, 1.49f, 1.18f, 0x3F}, {9, 8, -1000, -302, 2.91f, 0.25f, 0x1F},
        {0, -1, -10000, 200, 1.0f, 0.25f, 0x33F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset);
        zone.SetReverbPreset(c.preset);
        EXPECT_EQ(zone.GetInt(AudioReverbZone::kRoom), c.room);
        EXPECT_EQ(zone.GetInt(AudioReverbZone::kReverb), c.reverb);
        EXPECT_FLOAT_EQ(zone.GetFloat(AudioReverbZone::kDecayTime), c.decayTime);
        const AudioKit::ReverbProperties record = sent();
        EXPECT_EQ(record.Environment, c.environment);
        EXPECT_EQ(record.Room, c.room);
        EXPECT_EQ(record.Reverb, c.reverb);
        EXPECT_FLOAT_EQ(record.ModulationTime, c.modulationTime);
        EXPECT_EQ(record.Flags, c.flags);
    }
    zone.SetReverbPreset(11);
    zone.SetInt(AudioReverbZone::kRoom, -500);
    EXPECT_EQ(zone.GetInt(AudioReverbZone::kRoom), -500);
    EXPECT_EQ(sent().Room, -1000);
    // User, and a negative preset that acts as User: the fields, Environment -1, flags 0x33F.
    for (int user : {27, -1})
    {
        zone.SetReverbPreset(user);
        const AudioKit::ReverbProperties record = sent();
        EXPECT_EQ(record.Room, -500) << user;
        EXPECT_EQ(record.Environment, -1) << user;
        EXPECT_EQ(record.Flags, 0x33Fu) << user;
        EXPECT_FLOAT_EQ(record.DecayTime, 10.05f) << user;
        EXPECT_EQ(zone.GetInt(AudioReverbZone::kRoom), -500) << user;
    }
    // Distances: the minimum never below 0, the maximum never below the minimum.
    zone.SetFloat(AudioReverbZone::kMinDistance, -5.0f);
    EXPECT_EQ(zone.GetFloat(AudioReverbZone::kMinDistance), 0.0f);
    zone.SetFloat(AudioReverbZone::kMinDistance, 8.0f);
    zone.SetFloat(AudioReverbZone::kMaxDistance, 3.0f);
    EXPECT_EQ(zone.GetFloat(AudioReverbZone::kMaxDistance), 8.0f);
    zone.SetFloat(AudioReverbZone::kReflectionsDelay, 0.15f);
    EXPECT_FLOAT_EQ(zone.GetFloat(AudioReverbZone::kReflectionsDelay), 0.15f);
    zone.SetFloat(AudioReverbZone::kReflectionsDelay, 0.5f);
    EXPECT_FLOAT_EQ(zone.GetFloat(AudioReverbZone::kReflectionsDelay), 0.3f);
    // A loaded room rolloff factor of 5 reads 0 once the zone is loaded.
    zone.SetFloat(AudioReverbZone::kRoomRolloffFactor, 5.0f);
    EXPECT_EQ(zone.GetFloat(AudioReverbZone::kRoomRolloffFactor), 5.0f);
    zone.OnLoadedOrCreated(0);
    EXPECT_EQ(zone.GetFloat(AudioReverbZone::kRoomRolloffFactor), 0.0f);
}

// A zone's tail reaches the listener only within its maximum distance, and never from a source
// that bypasses reverb zones; a disabled zone gives none.
TEST_F(AudioFilterTest, AZonesTailOnlyInsideItsMaximumDistance)
{
    GameObject& ears = Make("ears", {"Transform", "AudioListener"});
    GameObject& zoneObject = Make("hall", {"Transform", "AudioReverbZone"});
    AudioReverbZone& zone = *zoneObject.GetComponent<AudioReverbZone>();
    zone.SetReverbPreset(8); // Concerthall
    zone.SetFloat(AudioReverbZone::kMinDistance, 2.0f);
    zone.SetFloat(AudioReverbZone::kMaxDistance, 6.0f);
    std::vector<float> click(64, 0.0f);
    click[0] = 1.0f;
    AudioClip& clip = Clip(click, false);
    GameObject& sourceObject = Make("click", {"Transform", "AudioSource"});
    AudioSource& source = *sourceObject.GetComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(&clip);
    struct Case
    {
        float listenerX;
        bool bypass, enabled, tail;
    };
    for (const Case c : {Case{1.0f, false, true, true}, Case{5.0f, false, true, true}, Case{7.0f, false, true, false},
                         Case{1.0f, true, true, false}, Case{1.0f, false, false, false}})
    {
        SCOPED_TRACE(testing::Message() << "listener at " << c.listenerX << " bypass " << c.bypass << " enabled " << c.enabled);
        ears.GetComponent<Transform>()->SetPosition(Vector3f{c.listenerX, 0.0f, 0.0f});
        source.SetBypassReverbZones(c.bypass);
        zone.SetEnabled(c.enabled);
        Mix(256);
        source.Play();
        const std::vector<float> out = Mix(8192);
        double tail = 0.0;
        for (size_t i = 256; i < out.size(); ++i)
            tail += double(out[i]) * out[i];
        EXPECT_EQ(tail > 1e-6, c.tail) << tail;
        zone.SetEnabled(false);
        Mix(8192);
    }
}
} // namespace

// A source without a clip plays its first filter when that is a script's filter; a built-in
// filter cannot play alone: the warning names the object and nothing plays.
TEST_F(AudioFilterTest, ASourceWithoutAClipWhoseFirstFilterIsBuiltInWarnsAndPlaysNothing)
{
    Make("ears", {"Transform", "AudioListener"});
    GameObject& object = Make("hum", {"Transform", "AudioSource", "AudioLowPassFilter"});
    AudioSource& source = *object.GetComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    LogCapture log;
    source.Play();
    EXPECT_EQ(log.CountContaining("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (hum)."), 1u);
    EXPECT_FALSE(source.IsPlaying());
    Mix(256);
    EXPECT_FALSE(source.IsPlaying());
}
