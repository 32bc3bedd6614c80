/*
 * Checks the audio manager and audio clips against the kit on its no-sound output, and also holds
 * the helpers that start and stop an audio scene for other test files. Settings are built as raw
 * bytes, written to a serialized file and loaded by the player's own path, so a test manager
 * starts from stored data. Clips come from encoded bytes in memory, from a write and read back
 * through a file, or from a fake download. Results are read from the objects' getters, the kit's
 * handles and the captured log. The order is fixed: kit defaults, then the runtime, then a
 * manager, and only then clips. Time moves only when a test sets the clock.
 */
#include "AudioWriter/AudioFileWriter.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/SceneRuntime.h"
#include "SoundTestSupport.h"

#include "Audio/AudioKit.h"
#include "Foundation/Memory/Allocation.h"
#include "Loading/WWW.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/NamedObject.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioManager.h"
#include "Sound/AudioModule.h"
#include "Scene/Transform.h"
#include "Transfer/ResourceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

// The stored audio settings in the order a settings file holds them.
std::vector<uint8_t> StoredAudioSettings(int speakerMode, int dspBufferSize)
{
    // Values are appended back to back in their in-memory form: four floats, two ints and one byte
    // make 25 bytes. The order is the format, since the bytes carry no names or tags, so a field
    // added or moved here has to match what the manager reads.
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    for (float value : {1.0f, 1.0f, 347.0f, 1.0f})
        put(&value, 4);
    put(&speakerMode, 4);
    put(&dspBufferSize, 4);
    // The bool is stored as one byte, with no padding after it.
    const uint8_t disabled = 0;
    put(&disabled, 1);
    return bytes;
}

namespace
{
// Fills the extra class's place in the registration list when the caller gives none, so that the
// list never holds a null function to call.
void RegisterNoExtraClass() {}
} // namespace

// The load's text is passed on unchanged, so a caller compares it with the empty string. The
// runtime is already running when an error comes back, which means StopAudioScene is still due
// after a failure.
std::string StartAudioScene(const std::string& folder, void (*extraClass)())
{
    // Transform stands before the extra class and the audio classes come last, so a component
    // passed in by a test is registered by the time the audio classes are.
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Transform,
                       extraClass ? extraClass : &RegisterNoExtraClass, &RegisterAudioClasses});
    InitManagerContext();
    SerializedFileWriter writer;
    writer.AddRawObject(1, AudioManager::kClassID, StoredAudioSettings(2, 256));
    const std::string path = folder + "/mainData";
    if (!writer.WriteToFile(path))
        return "the settings file could not be written";
    return PlayerLoadGlobalManagers(path);
}

// Also fits a start that failed: with no manager in the slot, only the runtime is stopped.
void StopAudioScene()
{
    if (Object* manager = GetManagerByContextIndex(kAudioManagerIndex))
    {
        DeleteObjectNow(manager);
        // The slot is emptied straight after the deletion, so that a lookup during the runtime's
        // stop finds null and not the deleted manager.
        SetManagerInContext(kAudioManagerIndex, nullptr);
    }
    StopSceneRuntime();
}

namespace
{
// Starts the runtime without a manager, so each test picks its own settings through LoadManager
// and may load more than once. The fixture owns the clock, the log capture and the opened files,
// and all of them outlive the objects made in a test.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("orbel-sound-");
        // The defaults are set before any manager exists because a kit system takes them up when
        // it starts; a test that wants another driver mode likewise sets it before LoadManager.
        AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
        AudioKit::SetDefaultClock(&AudioTestClock::Read, &m_Clock);
        AudioKit::SetDefaultDriverSpeakerMode(AudioKit::kSpeakerStereo);
        m_Log = std::make_unique<LogCapture>();
        StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterAudioClasses});
        InitManagerContext();
    }
    void TearDown() override
    {
        // There are no sources here that need their game objects, so the manager can go in the
        // runtime's unordered deletion. The clock is detached only afterwards, while m_Clock still
        // exists; left in place, the static default would point into a destroyed fixture.
        StopSceneRuntime();
        m_Log.reset();
        AudioKit::SetDefaultClock(nullptr, nullptr);
        AudioKit::SetDefaultDriverSpeakerMode(AudioKit::kSpeakerStereo);
        std::filesystem::remove_all(m_Folder);
    }
    // The settings as "mainData" holds them, loaded as the player loads its global managers.
    AudioManager& LoadManager(int speakerMode = 2, int dspBufferSize = 0)
    {
        SerializedFileWriter writer;
        writer.AddRawObject(1, AudioManager::kClassID, StoredAudioSettings(speakerMode, dspBufferSize));
        // The counter gives each load a file name of its own, so a second load in the same test
        // never rewrites the file of the first.
        const std::string path = m_Folder + "/mainData" + std::to_string(++m_Files);
        EXPECT_TRUE(writer.WriteToFile(path));
        // The old manager goes before the new one is loaded, and with it any reference that an
        // earlier call returned. After a second call, use only the new result or GetAudioManager.
        if (Object* old = GetManagerByContextIndex(kAudioManagerIndex))
        {
            DeleteObjectNow(old);
            SetManagerInContext(kAudioManagerIndex, nullptr);
        }
        EXPECT_EQ("", PlayerLoadGlobalManagers(path));
        EXPECT_NE(GetAudioManagerPtr(), nullptr);
        return GetAudioManager();
    }
    // A clip written by our writer and read back as a loaded asset (with a streamed image beside
    // the file when one is given), then awoken.
    AudioClip* RoundTrip(AudioClip& clip, const std::vector<uint8_t>* streamedImage = nullptr)
    {
        SerializedFileWriter writer;
        writer.AddObject(&clip, 1);
        const std::string base = m_Folder + "/clips" + std::to_string(++m_Files) + ".assets";
        EXPECT_TRUE(writer.WriteToFile(base));
        // The reader takes three resource images by position. Only the last place is filled, with
        // the ".resS" file, and the path stored in the clip plays no part in opening it.
        ResourceImage* images[3] = {nullptr, nullptr, nullptr};
        if (streamedImage)
        {
            std::ofstream(base + ".resS", std::ios::binary).write(reinterpret_cast<const char*>(streamedImage->data()),
                                                                  std::streamsize(streamedImage->size()));
            images[2] = ORBEL_NEW(ResourceImage, kMemResource)(base + ".resS", true);
        }
        // The counter moves a second time so that the instance id is fresh as well: after one
        // LoadManager call the file is "clips2.assets" and the id 9003.
        m_Files++;
        SerializedDataFile* file = ORBEL_NEW(SerializedDataFile, kMemSerialization)();
        // The file stays open until the fixture is destroyed, since a streamed clip may go on
        // reading through it after this call returns.
        m_OpenFiles.emplace_back(file);
        EXPECT_TRUE(file->InitializeRead(base, images, kFileCacheBlockSize, 2, 0));
        Object* object = nullptr;
        file->ReadObject(1, 9000 + m_Files, kCreateObjectDefault, true, nullptr, object);
        if (object)
            object->OnLoadedOrCreated(kDidLoadFromMainThread);
        // Null when nothing could be read, so callers check it first. The result is a second
        // object beside the clip passed in, and each has to be deleted separately.
        return static_cast<AudioClip*>(object);
    }
    AudioClip& NewClip()
    {
        auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clip->Reset();
        // The name matters: SampleAccessAtTheEndsOfAClip looks for it in the text of a warning.
        clip->SetName("clip");
        return *clip;
    }
    std::vector<std::string> Errors() const { return LoggedErrors(); }

    // Hands the file back under the memory label it was allocated with, which the default deleter
    // of unique_ptr would not do.
    struct FileDeleter
    {
        void operator()(SerializedDataFile* file) const { ORBEL_DELETE(file, kMemSerialization); }
    };
    std::string m_Folder;
    int m_Files = 0;
    AudioTestClock m_Clock;
    std::unique_ptr<LogCapture> m_Log;
    std::vector<std::unique_ptr<SerializedDataFile, FileDeleter>> m_OpenFiles;
};

std::string GroupName(AudioKit::ChannelGroup* group)
{
    char name[64] = {};
    group->getName(name, sizeof(name));
    return name;
}

TEST_F(SoundTest, StartsOnTheNoSoundOutputWithTheRoutingTree)
{
    AudioManager& manager = LoadManager();
    ASSERT_NE(manager.GetKitSystem(), nullptr);
    int output = -1;
    manager.GetKitSystem()->getOutput(&output);
    EXPECT_EQ(output, AudioKit::kOutputNoSound);
    AudioKit::ChannelGroup* master = manager.GetMasterGroup();
    ASSERT_NE(master, nullptr);
    int count = 0;
    master->getNumGroups(&count);
    ASSERT_EQ(count, 2);
    AudioKit::ChannelGroup *fx = nullptr, *noFx = nullptr, *child = nullptr;
    master->getGroup(0, &fx);
    master->getGroup(1, &noFx);
    EXPECT_EQ(GroupName(fx), "FX_IgnoreVol");
    EXPECT_EQ(GroupName(noFx), "NoFX_IgnoreVol");
    fx->getGroup(0, &child);
    EXPECT_EQ(GroupName(child), "FX_UseVol");
    noFx->getGroup(0, &child);
    EXPECT_EQ(GroupName(child), "NoFX_UseVol");
    EXPECT_TRUE(Errors().empty());
    // The listener volume reaches the two groups that follow it.
    manager.SetListenerVolume(0.25f);
    float volume = 0;
    // One group of each sort is enough to tell the two apart: the following group takes 0.25 while
    // the ignoring one stays at 1.
    manager.GetRoutingGroup(AudioManager::kNoFXUseVolume)->getVolume(&volume);
    EXPECT_EQ(volume, 0.25f);
    manager.GetRoutingGroup(AudioManager::kFXIgnoreVolume)->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
}

TEST_F(SoundTest, SpeakerModesFallBackToTheDriversOrToStereo)
{
    struct Case
    {
        int driver, requested, actual;
        bool stereoFallbackLogged;
    };
    // Requests 5 and 7 on a driver of mode 2 both end at 2, but by different ways. The first
    // quietly takes the driver's mode, the second falls back to stereo and says so, and only the
    // log shows the difference.
    for (Case c : {Case{2, 2, 2, false}, Case{2, 1, 1, false}, Case{2, 5, 2, false}, Case{6, 5, 5, false}, Case{2, 7, 2, true}})
    {
        SCOPED_TRACE(testing::Message() << c.driver << " " << c.requested);
        AudioKit::SetDefaultDriverSpeakerMode(c.driver);
        // A fresh capture per case keeps an earlier fallback message from counting for a later
        // case. The old one is destroyed first because a plain assignment would build the new
        // capture while the old one was still alive.
        m_Log.reset();
        m_Log = std::make_unique<LogCapture>();
        AudioManager& manager = LoadManager(c.requested);
        int kitMode = -1;
        manager.GetKitSystem()->getSpeakerMode(&kitMode);
        EXPECT_EQ(kitMode, c.actual);
        EXPECT_EQ(manager.GetDriverSpeakerMode(), c.driver);
        EXPECT_EQ(m_Log->AllText().find("Falling back to stereo.") != std::string::npos, c.stereoFallbackLogged);
    }
}

TEST_F(SoundTest, TheMixerBufferIsTheKitsUnlessOneIsSet)
{
    unsigned length = 0;
    int count = 0;
    LoadManager(2, 0).GetDSPBufferSize(length, count);
    EXPECT_EQ(length, 1024u);
    LoadManager(2, 256).GetDSPBufferSize(length, count);
    EXPECT_EQ(length, 256u);
    EXPECT_EQ(count, 4);
    // From script the length is clamped to what the kit takes.
    AudioManager& manager = GetAudioManager();
    // Both ends are tried: 32 is raised to 64 and 10000 is lowered to 4096. The master group is
    // checked at the end because the routing has to be there after the buffer has changed.
    manager.SetDSPBufferSizeFromScript(32, 4);
    manager.GetDSPBufferSize(length, count);
    EXPECT_EQ(length, 64u);
    manager.SetDSPBufferSizeFromScript(10000, 2);
    manager.GetDSPBufferSize(length, count);
    EXPECT_EQ(length, 4096u);
    EXPECT_NE(manager.GetMasterGroup(), nullptr);
}

TEST_F(SoundTest, DSPTimeStandsStillWhileTheListenerIsPaused)
{
    AudioManager& manager = LoadManager();
    m_Clock.now = 1000000000;
    manager.Update();
    EXPECT_DOUBLE_EQ(manager.GetDSPTime(), 1.0);
    manager.SetPause(true);
    // Pauses are not counted: after these two calls a single SetPause(false) is enough to resume.
    manager.SetPause(true); // a second pause changes nothing
    m_Clock.now = 3000000000;
    manager.Update();
    EXPECT_DOUBLE_EQ(manager.GetDSPTime(), 1.0);
    manager.SetPause(false);
    EXPECT_DOUBLE_EQ(manager.GetDSPTime(), 1.0);
    // The clock is in nanoseconds. It stands at 3.5 s, of which the 2 s between 1.0 and 3.0 were
    // spent paused, so the DSP time is 1.5 s. The repeated resume below must not subtract the
    // pause again.
    m_Clock.now = 3500000000;
    manager.Update();
    EXPECT_DOUBLE_EQ(manager.GetDSPTime(), 1.5);
    manager.SetPause(false);
    EXPECT_DOUBLE_EQ(manager.GetDSPTime(), 1.5);
}

TEST_F(SoundTest, ClipsLoadByTypeAndLoadType)
{
    LoadManager();
    const int rate = 22050;
    // Half a second of stereo: 11025 frames for each channel.
    const std::vector<float> tone = MakeTone(rate / 2, 2, rate, 330.0, 0.5f);
    struct Kind
    {
        int type;
        std::vector<uint8_t> bytes;
    };
    const Kind kinds[] = {{20, WriteWavBytes(tone, 2, rate, 16)}, {14, WriteOggBytes(tone, 2, rate)}, {13, WriteMpegBytes(tone, 2, rate)}};
    for (const Kind& kind : kinds)
        for (int loadType : {0, 1, 2})
        {
            SCOPED_TRACE(testing::Message() << "type " << kind.type << " load type " << loadType);
            ASSERT_FALSE(kind.bytes.empty());
            AudioClip& written = NewClip();
            std::vector<uint8_t> image;
            if (loadType == 2)
            {
                // Streamed from the file's resource image, after other bytes.
                image.assign(100, 0xEE);
                // The 100 filler bytes push the sound away from the start of the image, so a
                // reader that ignored the stored offset would meet 0xEE bytes and fail to open the
                // clip.
                image.insert(image.end(), kind.bytes.begin(), kind.bytes.end());
                written.SetAudioData({}, kind.type, 0, 2);
                written.SetStreamedResource("unused", 100, uint32_t(kind.bytes.size()));
            }
            else
                written.SetAudioData(kind.bytes, kind.type, 0, loadType);
            AudioClip* clip = RoundTrip(written, loadType == 2 ? &image : nullptr);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->GetLoadState(), 0);
            EXPECT_EQ(clip->GetFrequency(), rate);
            EXPECT_EQ(clip->GetChannelCount(), 2);
            EXPECT_EQ(clip->GetBitsPerSample(), 16);
            EXPECT_EQ(clip->GetType(), kind.type);
            EXPECT_EQ(clip->GetFormat(), AudioKit::kFormatPCM16);
            // MPEG frames of 1152 samples round the length up.
            EXPECT_GE(clip->GetSampleCount(), uint32_t(rate / 2));
            // Up to two extra MPEG frames are allowed, giving 11025 + 2304 = 13329 samples at
            // most. The same bounds serve all three types.
            EXPECT_LE(clip->GetSampleCount(), uint32_t(rate / 2 + 2 * 1152));
            // Load type 2 streams whatever the type, while load type 1 streams only type 14 here;
            // WAV and MPEG with load type 1 are not streamed.
            const bool streamed = loadType == 2 || (loadType == 1 && kind.type == 14);
            EXPECT_EQ(clip->IsStreamed(), streamed);
            EXPECT_EQ(clip->GetResourcePath().empty(), loadType != 2);
            DeleteObjectNow(clip);
            DeleteObjectNow(&written);
        }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundTest, BadClipBytesLeaveTheClipSilent)
{
    AudioManager& manager = LoadManager();
    std::vector<uint8_t> wav = WriteWavBytes(MakeTone(1000, 1, 22050, 440.0, 0.5f), 1, 22050, 16);
    std::vector<uint8_t> zeroChannels = wav;
    // In a WAV header with the format chunk first, bytes 22 and 23 hold the channel count and
    // bytes 24 to 27 the sample rate. The cut at 30 bytes falls inside that same chunk.
    zeroChannels[22] = 0;
    zeroChannels[23] = 0;
    std::vector<uint8_t> absurdRate = wav;
    for (int i = 24; i < 28; ++i)
        absurdRate[size_t(i)] = 0xFF;
    const std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 30);
    const std::vector<uint8_t> garbage(5000, 0x37);
    for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&zeroChannels, &absurdRate, &truncated, &garbage})
    {
        AudioClip& clip = NewClip();
        clip.CreateFromMemory(bytes->data(), bytes->size(), false, false, 0, false, 20, 0);
        EXPECT_EQ(clip.GetMainSound(), nullptr);
        EXPECT_EQ(manager.GetLastErrorCode(), AudioKit::kErrFormat);
        EXPECT_EQ(clip.GetSampleCount(), 0u);
        DeleteObjectNow(&clip);
    }
    // Streamed bytes said to lie past the end of the resource image.
    AudioClip& written = NewClip();
    written.SetAudioData({}, 20, 0, 2);
    // The image is exactly as long as the sound, so starting at 50 the stated range runs 50 bytes
    // past its end.
    written.SetStreamedResource("unused", 50, uint32_t(wav.size()));
    AudioClip* clip = RoundTrip(written, &wav);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetMainSound(), nullptr);
    EXPECT_EQ(manager.GetLastErrorCode(), AudioKit::kErrFormat);
    // A clip that cannot be opened reports through the manager's last error code; nothing is
    // logged as an error.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundTest, SampleDataConvertsBetweenFloatsAndEveryPCMFormat)
{
    LoadManager();
    struct Case
    {
        int bits, format;
        int64_t stored; // 0.5 as the format stores it
    };
    // The stored value is 0.5 times 2 to the power of bits - 1, for example 0.5 * 32768 = 16384
    // for 16 bits. The 8-bit case expects 64, so samples are held signed even at that width. Both
    // 0.5 and -0.25 are exact in every format, which allows the comparisons without a tolerance.
    for (Case c : {Case{8, 1, 64}, Case{16, 2, 16384}, Case{24, 3, 4194304}, Case{32, 4, 1073741824}})
    {
        SCOPED_TRACE(c.bits);
        AudioClip& clip = NewClip();
        const std::vector<uint8_t> wav = WriteWavBytes(std::vector<float>(100, 0.0f), 1, 8000, c.bits);
        ASSERT_TRUE(clip.CreateFromMemory(wav.data(), wav.size(), false, false, 0, false, 20, 0));
        const float half[2] = {0.5f, -0.25f};
        clip.SetData(half, 2, 10);
        void *p1 = nullptr, *p2 = nullptr;
        unsigned l1 = 0, l2 = 0;
        const int bytes = c.bits / 8;
        ASSERT_EQ(clip.GetMainSound()->lock(10 * bytes, bytes, &p1, &p2, &l1, &l2), AudioKit::kOK);
        int64_t stored = 0;
        std::memcpy(&stored, p1, size_t(bytes));
        // For 24 bits the shift is 40: the three bytes move to the top of the 64-bit value and
        // come back with their sign bit copied down. The copy above fills the low bytes first,
        // which relies on a little-endian machine.
        stored = (stored << (64 - 8 * bytes)) >> (64 - 8 * bytes); // sign-extend
        EXPECT_EQ(stored, c.stored);
        float back[2] = {};
        clip.GetData(back, 2, 10);
        EXPECT_EQ(back[0], 0.5f);
        EXPECT_EQ(back[1], -0.25f);
        DeleteObjectNow(&clip);
    }
}

TEST_F(SoundTest, SampleAccessAtTheEndsOfAClip)
{
    LoadManager();
    AudioClip& clip = NewClip();
    std::vector<float> ramp(100);
    // Steps of 1/128 are whole 16-bit values (256 apart), so the samples read back can be compared
    // exactly.
    for (int i = 0; i < 100; ++i)
        ramp[size_t(i)] = float(i) / 128.0f;
    const std::vector<uint8_t> wav = WriteWavBytes(ramp, 1, 8000, 16);
    ASSERT_TRUE(clip.CreateFromMemory(wav.data(), wav.size(), false, false, 0, false, 20, 0));
    // Past the end: written up to the end, the rest discarded with a warning.
    const float ones[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    // The clip has 100 samples, so from offset 98 two fit and three are dropped.
    clip.SetData(ones, 5, 98);
    EXPECT_NE(m_Log->AllText().find("Data too long to fit the audioclip: clip. 3 sample(s) discarded"), std::string::npos);
    // Near the end the read wraps round to the start of the clip.
    float got[4] = {};
    // Samples 98 and 99 are the two just written; the next two are the ramp's first values, 0 and
    // 1/128.
    clip.GetData(got, 4, 98);
    EXPECT_EQ(got[0], 0.5f);
    EXPECT_EQ(got[1], 0.5f);
    EXPECT_EQ(got[2], 0.0f);
    EXPECT_EQ(got[3], 1.0f / 128.0f);
    // An offset outside the clip is the kit's invalid parameter, logged.
    clip.GetData(got, 1, 100);
    EXPECT_NE(m_Log->AllText().find(AudioKit::GetErrorText(AudioKit::kErrInvalidParam)), std::string::npos);
    DeleteObjectNow(&clip);

    AudioClip& streamed = NewClip();
    ASSERT_TRUE(streamed.CreateFromMemory(wav.data(), wav.size(), false, false, 1, false, 0, 0));
    // Unknown type with load type 1 streams from memory.
    ASSERT_TRUE(streamed.IsStreamed());
    streamed.GetData(got, 1, 0);
    streamed.SetData(ones, 1, 0);
    const std::vector<std::string> errors = Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Cannot get data from streamed sample"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Cannot set data on streamed sample"), errors.end());
    DeleteObjectNow(&streamed);
}

// Needs no fixture, as the functions work on text alone. Type 0 means not recognised: a dot in the
// host name does not count as an extension, and a query after ".mp3" hides the type. Letter case
// makes no difference.
TEST(AudioClipExtensions, TypesComeFromTheLastExtensionOfTheAddress)
{
    struct Case
    {
        const char* url;
        int type;
    };
    for (Case c : {Case{"http://host/a/song.MP3", 13}, Case{"http://host/a/song.mp2", 13}, Case{"http://host/a/tune.Ogg", 14},
                   Case{"http://host/a/beep.wav", 20}, Case{"http://host/x.it", 10}, Case{"http://host/x.xm", 21},
                   Case{"http://host/x.s3m", 17}, Case{"http://host/x.mod", 12}, Case{"http://host.with.dots/song", 0},
                   Case{"http://host/song.mp3?user=1", 0}, Case{"http://host/song", 0}})
        EXPECT_EQ(GetSoundTypeFromExtension(GetAudioExtensionOfURL(c.url)), c.type) << c.url;
    EXPECT_TRUE(IsKnownNonVorbisType("MP3"));
    // False has two meanings here: "ogg" is known but is Vorbis, while "txt" is not known at all.
    EXPECT_FALSE(IsKnownNonVorbisType("ogg"));
    EXPECT_FALSE(IsKnownNonVorbisType("txt"));
}

// A download whose bytes the test hands over piece by piece.
class TestDownload final : public WWW
{
public:
    explicit TestDownload(std::string url) : WWW(false, 0, 0), m_Url(std::move(url)) {}
    // Takes the same mutex as LockPartialData, and it is not recursive, so calling this between
    // lock and unlock on one thread would hang. Appending may move the buffer, so a pointer from
    // GetPartialData holds only until the next call.
    void Arrive(const std::vector<uint8_t>& bytes, float progress, bool done)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        m_Progress = progress;
        m_Done = done;
    }
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() const override { return m_Bytes.size(); }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override { m_Mutex.lock(); }
    void UnlockPartialData() override { m_Mutex.unlock(); }
    void Cancel() override {}
    float GetProgress() const override { return m_Progress; }
    float GetUploadProgress() const override { return 1.0f; }
    const std::string& GetUrl() const override { return m_Url; }
    bool IsDownloadingDone() const override { return m_Done; }
    int GetRequestType() const override { return kPlainDownload; }
    bool IsTransferDone() const override { return m_Done; }

private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    float m_Progress = 0.0f;
    bool m_Done = false;
    mutable std::mutex m_Mutex;
};

TEST_F(SoundTest, DownloadsGiveClipsOrTheirRefusals)
{
    AudioManager& manager = LoadManager();
    IAudio* audio = GetAudioInterface();
    ASSERT_NE(audio, nullptr);
    struct Refusal
    {
        const char* url;
        bool stream;
        int type;
        const char* message;
    };
    for (Refusal r : {Refusal{"http://127.0.0.1/a.b/sound", false, 0, "Unable to determine the audio type from the URL (http://127.0.0.1/a.b/sound) . Please specify the type."},
                      Refusal{"http://127.0.0.1/tune.XM", true, 0, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
                      Refusal{"http://127.0.0.1/tune.OGG", false, 0, "Streaming of 'ogg' on this platform is not supported"}})
    {
        // The test owns the first reference. A refusal must leave the count at 1, so that the
        // Release below frees the download.
        TestDownload* download = ORBEL_NEW(TestDownload, kMemNetwork)(r.url);
        EXPECT_EQ(audio->CreateAudioClipFromDownload(download, false, r.stream, r.type), nullptr) << r.url;
        EXPECT_EQ(download->GetRefCount(), 1);
        const std::vector<std::string> errors = Errors();
        // The log gathers errors over the whole loop, so the message is searched for among them
        // and not expected at a fixed place.
        EXPECT_NE(std::find(errors.begin(), errors.end(), r.message), errors.end()) << r.url;
        download->Release();
    }

    // A WAV that streams while it arrives: nothing to open before the first bytes.
    const std::vector<uint8_t> wav = WriteWavBytes(MakeTone(8000, 1, 8000, 440.0, 0.5f), 1, 8000, 16);
    TestDownload* download = ORBEL_NEW(TestDownload, kMemNetwork)("http://127.0.0.1/beep.wav");
    Object* made = audio->CreateAudioClipFromDownload(download, false, true, 0);
    ASSERT_NE(made, nullptr);
    AudioClip& clip = *static_cast<AudioClip*>(made);
    // The clip holds a reference of its own although it has no sound yet. Not being ready is no
    // refusal: the clip is still returned, and LoadSound tries again later.
    EXPECT_EQ(download->GetRefCount(), 2);
    EXPECT_EQ(clip.GetMainSound(), nullptr);
    EXPECT_EQ(manager.GetLastErrorCode(), AudioKit::kErrNotReady);
    // Half of it with no progress reported yet: the received bytes stand in for the size.
    download->Arrive(std::vector<uint8_t>(wav.begin(), wav.begin() + 4000), 0.0f, false);
    // The bytes so far include the WAV header, which is enough to open the sound and know its
    // frequency before the rest arrives.
    clip.LoadSound();
    ASSERT_NE(clip.GetMainSound(), nullptr);
    EXPECT_EQ(clip.GetFrequency(), 8000);
    download->Arrive(std::vector<uint8_t>(wav.begin() + 4000, wav.end()), 1.0f, true);
    DeleteObjectNow(&clip);
    // Deleting the clip gave back its reference, which leaves the test's own for the Release
    // below.
    EXPECT_EQ(download->GetRefCount(), 1);
    download->Release();

    // A finished Ogg Vorbis download's bytes make a clip of their own, named after the address.
    const std::vector<uint8_t> ogg = WriteOggBytes(MakeTone(8000, 1, 8000, 440.0, 0.5f), 1, 8000);
    TestDownload* oggDownload = ORBEL_NEW(TestDownload, kMemNetwork)("http://127.0.0.1/music/tune.ogg");
    oggDownload->Arrive(ogg, 1.0f, true);
    Object* oggClip = audio->CreateAudioClipFromDownloadData(oggDownload);
    ASSERT_NE(oggClip, nullptr);
    EXPECT_STREQ(oggClip->GetName(), "tune.ogg");
    EXPECT_EQ(static_cast<AudioClip*>(oggClip)->GetType(), 14);
    // Exact, unlike the MPEG lengths above, because an Ogg stream records its final sample
    // position.
    EXPECT_EQ(static_cast<AudioClip*>(oggClip)->GetSampleCount(), 8000u);
    DeleteObjectNow(oggClip);
    oggDownload->Release();
}
} // namespace
