// Sources and listeners on builder-made game objects, mixed by the kit in lock-step with a clock
// the tests step: what a source plays is read back from the master group's output tap.
#include "AudioWriter/AudioFileWriter.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/SceneRuntime.h"
#include "SoundTestSupport.h"

#include "Audio/AudioKit.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioListener.h"
#include "Sound/AudioManager.h"
#include "Sound/AudioModule.h"
#include "Sound/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
// Stands in for the physics module's body: only its class number matters to audio.
class SourceTestBody : public Component
{
    ORBEL_CLASS(SourceTestBody, Component, 54)
    SourceTestBody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~SourceTestBody() override = default;
};
ORBEL_IMPLEMENT_CLASS(SourceTestBody)

class AudioSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("orbel-source-");
        AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
        AudioKit::SetDefaultClock(&AudioTestClock::Read, &m_Clock);
        AudioKit::SetDefaultDriverSpeakerMode(AudioKit::kSpeakerStereo);
        m_Log = std::make_unique<LogCapture>();
        ASSERT_EQ("", StartAudioScene(m_Folder, &RegisterClass_SourceTestBody));
        ASSERT_NE(GetAudioManagerPtr(), nullptr);
        ASSERT_NE(GetAudioManager().GetKitSystem(), nullptr);
    }
    void TearDown() override
    {
        StopAudioScene();
        m_Log.reset();
        AudioKit::SetDefaultClock(nullptr, nullptr);
        std::filesystem::remove_all(m_Folder);
    }
    // A clip of a constant level: mono, 44100 Hz, 16-bit.
    AudioClip& ConstantClip(float level, int frames, bool threeD)
    {
        auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clip->Reset();
        clip->SetName("constant");
        const std::vector<uint8_t> wav = WriteWavBytes(std::vector<float>(size_t(frames), level), 1, 44100, 16);
        EXPECT_TRUE(clip->CreateFromMemory(wav.data(), wav.size(), threeD, false, 0, false, 20, 0));
        return *clip;
    }
    GameObject& MakeObject(const char* name, const char* const* components)
    {
        return CreateGameObject(name, components);
    }
    AudioSource& NewSource(const char* name, AudioClip* clip)
    {
        static const char* const kComponents[] = {"Transform", "AudioSource", nullptr};
        GameObject& gameObject = MakeObject(name, kComponents);
        AudioSource& source = *gameObject.GetComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(clip);
        return source;
    }
    // Steps the clock by that many output frames, updates audio and answers the master's last
    // frames of the left channel.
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
    const float kLevel = 16384.0f / 32768.0f;

    std::string m_Folder;
    AudioTestClock m_Clock;
    uint64_t m_Frames = 0;
    std::unique_ptr<LogCapture> m_Log;
};

TEST_F(AudioSourceTest, RolloffByMode)
{
    AudioSource& source = NewSource("rolloff", nullptr);
    struct Case
    {
        int mode;
        float minDistance, maxDistance, distance, gain;
    };
    // Logarithmic: min / d; linear: (max - d) / (max - min); custom: the curve at d / max.
    const Case cases[] = {
        {0, 1.0f, 500.0f, 10.0f, 0.1f}, {0, 1.0f, 500.0f, 0.0f, 1.0f},   {0, 2.0f, 500.0f, 8.0f, 0.25f},
        {1, 5.0f, 5.0f, 3.0f, 1.0f},    {1, 0.0f, 10.0f, 2.5f, 0.75f},   {1, 0.0f, 10.0f, 20.0f, 0.0f},
        {2, 0.0f, 0.0f, 3.0f, 1.0f},    {2, 0.0f, 10.0f, 0.0f, 1.0f},    {2, 0.0f, 10.0f, 10.0f, 0.0f},
        {7, 1.0f, 10.0f, 5.0f, 1.0f},
    };
    source.Reset(); // the default rolloff curve: (0, 1) to (1, 0)
    for (const Case& c : cases)
    {
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(0.0f);
        source.SetMaxDistance(c.maxDistance);
        source.SetMinDistance(c.minDistance);
        EXPECT_NEAR(source.ComputeRolloff(c.distance), c.gain, 1e-6f) << c.mode << " at " << c.distance;
    }
}

TEST_F(AudioSourceTest, StoredValuesAreCheckedAndSettersClamp)
{
    AudioSource& source = NewSource("checks", nullptr);
    source.GetRolloffCurve().Assign(nullptr, nullptr);
    const AnimationCurve::Key loud(0.0f, 4.0f);
    source.GetPanLevelCurve().Assign(&loud, &loud + 1);
    source.CheckConsistency();
    EXPECT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(source.GetRolloffCurve().GetKey(1).value, 0.0f);
    EXPECT_FLOAT_EQ(source.GetPanLevel(), 1.0f);

    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.GetVolume(), 1.0f);
    source.SetPriority(-4);
    EXPECT_EQ(source.GetPriority(), 0);
    source.SetMinDistance(2.0f);
    source.SetMaxDistance(1.0f);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 2.0f); // the maximum never goes below the minimum
    source.SetMinDistance(50.0f);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 2.0f); // a larger minimum leaves the maximum alone
    source.SetSpread(720.0f);
    EXPECT_FLOAT_EQ(source.GetSpread(), 360.0f);

    source.SetPitch(-1.5f);
    EXPECT_FLOAT_EQ(source.GetPitch(), -1.5f); // backwards
    source.SetPitch(INFINITY);
    source.SetPitch(NAN);
    EXPECT_FLOAT_EQ(source.GetPitch(), -1.5f);
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"), std::string::npos);
    EXPECT_NE(errors[1].find("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"), std::string::npos);
}

TEST_F(AudioSourceTest, PlayResumesPausedRestartsPlayingAndStopChoosesOneShots)
{
    AudioClip& clip = ConstantClip(0.5f, 44100, false);
    AudioSource& source = NewSource("player", &clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Mix(1000);
    EXPECT_NEAR(source.GetTimeSamples(), 1000u, 1u);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(clip, 0.5f);
    Mix(500);
    const std::vector<float> paused = Mix(64);
    EXPECT_NEAR(paused[10], kLevel * 0.5f, 1e-3f); // only the one-shot plays while paused
    EXPECT_NEAR(source.GetTimeSamples(), 1000u, 1u);

    source.Play(); // resumes where it was
    EXPECT_TRUE(source.IsPlaying());
    Mix(100);
    EXPECT_NEAR(source.GetTimeSamples(), 1100u, 1u);
    source.Play(); // restarts from the start sample
    Mix(10);
    EXPECT_NEAR(source.GetTimeSamples(), 10u, 1u);
    ASSERT_EQ(source.GetOneShots().size(), 1u);

    source.Stop(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetOneShots().size(), 1u);
    EXPECT_NEAR(Mix(64)[10], kLevel * 0.5f, 1e-3f);
    source.Stop(true);
    EXPECT_TRUE(source.GetOneShots().empty());
    Mix(64);
    EXPECT_FLOAT_EQ(Mix(64)[10], 0.0f);
}

TEST_F(AudioSourceTest, ScheduledAndDelayedStartsWaitForTheirSample)
{
    AudioClip& clip = ConstantClip(0.5f, 44100, false);
    AudioSource& scheduled = NewSource("scheduled", &clip);
    // At dspTime 0.01 s, output sample 441; playing at once as far as scripts can tell.
    scheduled.Play(0.01);
    EXPECT_TRUE(scheduled.IsPlaying());
    std::vector<float> out = Mix(1024);
    EXPECT_FLOAT_EQ(out[440], 0.0f);
    EXPECT_NEAR(out[441], kLevel, 1e-3f);
    scheduled.Stop(true);

    // A delay counts from the update after the call: 100 samples after frame 2048.
    Mix(1024);
    AudioSource& delayed = NewSource("delayed", &clip);
    delayed.Play(-100.0 / 44100.0);
    out = Mix(1024);
    EXPECT_FLOAT_EQ(out[98], 0.0f);
    EXPECT_NEAR(out[101], kLevel, 1e-3f);
}

TEST_F(AudioSourceTest, DisabledSourcesWarnAndPlayNothing)
{
    AudioClip& clip = ConstantClip(0.5f, 4410, false);
    AudioSource& source = NewSource("off", &clip);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(clip, 1.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_EQ(LogCapture::CountContaining("Can not play a disabled audio source"), 2u);
    EXPECT_FLOAT_EQ(Mix(64)[10], 0.0f);
}

TEST_F(AudioSourceTest, VelocityUpdateModeFollowsABodyAmongTheAncestors)
{
    static const char* const kBody[] = {"Transform", "SourceTestBody", nullptr};
    GameObject& parent = MakeObject("body", kBody);
    AudioSource& child = NewSource("child", nullptr);
    child.GetComponent<Transform>()->SetParent(parent.GetComponent<Transform>());
    AudioSource& loose = NewSource("loose", nullptr);
    EXPECT_EQ(AudioManager::GetAutomaticVelocityUpdateMode(child.GetGameObjectPtr()), 1);
    EXPECT_EQ(AudioManager::GetAutomaticVelocityUpdateMode(loose.GetGameObjectPtr()), 2);
    // Resolved once, on the first update, and then reported as it was resolved.
    child.Update();
    loose.FixedUpdate();
    EXPECT_EQ(child.GetVelocityUpdateMode(), 1);
    EXPECT_EQ(loose.GetVelocityUpdateMode(), 2);
}

TEST_F(AudioSourceTest, SourcesFadeWithDistanceToTheFirstListener)
{
    static const char* const kEars[] = {"Transform", "AudioListener", nullptr};
    GameObject& first = MakeObject("first ears", kEars);
    GameObject& second = MakeObject("second ears", kEars);
    first.GetComponent<Transform>()->SetPosition(Vector3f{0.0f, 0.0f, 0.0f});
    second.GetComponent<Transform>()->SetPosition(Vector3f{0.0f, 0.0f, 2.0f});
    EXPECT_EQ(GetAudioManager().GetFirstListener(), first.GetComponent<AudioListener>());

    AudioClip& clip = ConstantClip(0.5f, 44100, true);
    AudioSource& source = NewSource("engine", &clip);
    source.SetLoop(true);
    // Straight ahead of the listeners, then above them: the pan stays in the middle, so the left
    // channel read here carries the whole gain.
    source.GetComponent<Transform>()->SetPosition(Vector3f{0.0f, 0.0f, 10.0f});
    source.Play();
    Mix(256);
    // Logarithmic rolloff, minimum distance 1: gain 1 / 10 at the first listener's 10 units.
    // The second listener updates last, so the kit hears from its place: 1 / 8.
    const std::vector<float> out = Mix(256);
    EXPECT_NEAR(out[100], kLevel / 8.0f, 1e-3f);

    second.GetComponent<AudioListener>()->SetEnabled(false);
    EXPECT_NEAR(Mix(512)[400], kLevel / 10.0f, 1e-3f);
    source.GetComponent<Transform>()->SetPosition(Vector3f{0.0f, 4.0f, 0.0f});
    Mix(512);
    EXPECT_NEAR(Mix(512)[400], kLevel / 4.0f, 1e-3f);
}
} // namespace
