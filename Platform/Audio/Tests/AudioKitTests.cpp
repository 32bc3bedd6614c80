#include "Audio/AudioKit.h"
#include "AudioWriter/AudioFileWriter.h"
#include "DiskSoundCard.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

using namespace AudioKit;

namespace
{
// A clock the test steps by hand.
struct SteppedClock
{
    uint64_t now = 0;
    uint64_t frames = 0;
    static uint64_t Read(void* user) { return static_cast<SteppedClock*>(user)->now; }
    // The first nanosecond at which that many frames are due.
    void AdvanceFrames(uint64_t count, int rate)
    {
        frames += count;
        now = (frames * 1000000000ull + uint64_t(rate) - 1) / uint64_t(rate);
    }
};

std::vector<float> Ramp(int frames)
{
    std::vector<float> values(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        values[size_t(i)] = float(i) / 1024.0f;
    return values;
}

class KitFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultOutput(kOutputNoSound, nullptr);
        SetDefaultClock(&SteppedClock::Read, &clock);
        SetDefaultDriverSpeakerMode(kSpeakerStereo);
    }
    void TearDown() override
    {
        if (system)
            system->release();
        SetDefaultClock(nullptr, nullptr);
        SetDefaultOutput(kOutputNoSound, nullptr);
    }
    void Start(int channels = 100, unsigned bufferLength = 0)
    {
        ASSERT_EQ(System_Create(&system), kOK);
        if (bufferLength)
        {
            ASSERT_EQ(system->setDSPBufferSize(bufferLength, 4), kOK);
        }
        ASSERT_EQ(system->init(channels, kInitNormal, nullptr), kOK);
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
    }
    Sound* Load(const std::vector<uint8_t>& bytes, uint32_t mode, int type = kTypeUnknown)
    {
        CreateSoundExInfo info;
        info.length = unsigned(bytes.size());
        info.suggestedSoundType = type;
        Sound* sound = nullptr;
        lastResult = system->createSound(reinterpret_cast<const char*>(bytes.data()), kOpenMemory | mode, &info, &sound);
        return sound;
    }
    // A unit made from the read callback on the group's chain, and a channel playing a ramp
    // (frame i is i / 1024) into that group.
    void PlayRampThrough(ChannelGroup* group, DSPReadCallback read, void* user, DSP** unit, Channel** channel)
    {
        DSPDescription description;
        description.read = read;
        description.userData = user;
        ASSERT_EQ(system->createDSP(&description, unit), kOK);
        ASSERT_EQ(group->addDSP(*unit), kOK);
        Sound* sound = Load(WriteWavBytes(Ramp(1000), 1, 44100, 16), kModeDefault);
        ASSERT_NE(sound, nullptr);
        ASSERT_EQ(system->playSound(kChannelFree, sound, false, channel), kOK);
        ASSERT_EQ((*channel)->setChannelGroup(group), kOK);
    }
    // Renders frames in lock-step and answers the master group's last frames of the left channel.
    std::vector<float> Render(int frames)
    {
        std::vector<float> wave(size_t(frames), 0.0f);
        master->getWaveData(wave.data(), frames, 0);
        clock.AdvanceFrames(uint64_t(frames), 44100);
        EXPECT_EQ(system->update(), kOK);
        master->getWaveData(wave.data(), frames, 0);
        return wave;
    }

    SteppedClock clock;
    System* system = nullptr;
    ChannelGroup* master = nullptr;
    Result lastResult = kOK;
};

TEST_F(KitFixture, StartsWithoutDriversAndTheClockFollowsTheSteppedTime)
{
    System* probe = nullptr;
    ASSERT_EQ(System_Create(&probe), kOK);
    int drivers = -1;
    EXPECT_EQ(probe->getNumDrivers(&drivers), kOK);
    EXPECT_EQ(drivers, 0);
    probe->release();

    Start();
    EXPECT_EQ(system->GetDSPClock64(), 0u);
    clock.now = 500000000; // half a second
    EXPECT_EQ(system->update(), kOK);
    EXPECT_EQ(system->GetDSPClock64(), 22050u);
    clock.now = 1000000000;
    system->update();
    EXPECT_EQ(system->GetDSPClock64(), 44100u);
    unsigned high = 1, low = 0;
    system->getDSPClock(&high, &low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 44100u);
}

TEST_F(KitFixture, DSPBufferDefaultsAndSettings)
{
    ASSERT_EQ(System_Create(&system), kOK);
    unsigned length = 0;
    int count = 0;
    system->getDSPBufferSize(&length, &count);
    EXPECT_EQ(length, 1024u);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(system->setDSPBufferSize(256, 4), kOK);
    system->getDSPBufferSize(&length, &count);
    EXPECT_EQ(length, 256u);
    EXPECT_EQ(system->setSpeakerMode(7), kErrInvalidParam);
    ASSERT_EQ(system->init(10, 0, nullptr), kOK);
    EXPECT_EQ(system->setDSPBufferSize(512, 4), kErrInitialized);
}

TEST_F(KitFixture, SamplesLoadInTheirStoredFormat)
{
    Start();
    const std::vector<float> tone = MakeTone(1000, 2, 22050, 440.0, 0.5f);
    struct Case
    {
        int bits, format, reportedBits;
    };
    for (Case c : {Case{8, kFormatPCM8, 8}, Case{16, kFormatPCM16, 16}, Case{24, kFormatPCM24, 24}, Case{32, kFormatPCM32, 32},
                   Case{0, kFormatPCMFloat, 32}})
    {
        SCOPED_TRACE(c.bits);
        Sound* sound = Load(WriteWavBytes(tone, 2, 22050, c.bits), kModeDefault);
        ASSERT_NE(sound, nullptr);
        int type = 0, format = 0, channels = 0, bits = 0;
        sound->getFormat(&type, &format, &channels, &bits);
        EXPECT_EQ(type, kTypeWAV);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(bits, c.reportedBits);
        float frequency = 0;
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
        EXPECT_EQ(frequency, 22050.0f);
        unsigned length = 0;
        sound->getLength(&length, kTimeUnitPCM);
        EXPECT_EQ(length, 1000u);
        sound->getLength(&length, kTimeUnitMS);
        EXPECT_EQ(length, 45u); // 1000 / 22050 s
        sound->release();
    }
}

TEST_F(KitFixture, CompressedFormatsDecodeAsSamplesAndStreams)
{
    Start();
    const std::vector<float> tone = MakeTone(44100, 1, 44100, 440.0, 0.5f);
    const std::vector<uint8_t> ogg = WriteOggBytes(tone, 1, 44100);
    const std::vector<uint8_t> mpeg = WriteMpegBytes(tone, 1, 44100);
    ASSERT_FALSE(ogg.empty());
    ASSERT_FALSE(mpeg.empty());
    struct Case
    {
        const std::vector<uint8_t>* bytes;
        int suggested, type;
    };
    for (Case c : {Case{&ogg, kTypeOggVorbis, kTypeOggVorbis}, Case{&ogg, kTypeUnknown, kTypeOggVorbis}, Case{&mpeg, kTypeMPEG, kTypeMPEG}})
        for (uint32_t mode : {uint32_t(kModeDefault), uint32_t(kCreateCompressedSample), uint32_t(kCreateStream)})
        {
            SCOPED_TRACE(testing::Message() << c.type << " mode " << mode);
            Sound* sound = Load(*c.bytes, mode, c.suggested);
            ASSERT_NE(sound, nullptr) << GetErrorText(lastResult);
            int type = 0, format = 0, channels = 0, bits = 0;
            sound->getFormat(&type, &format, &channels, &bits);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(format, kFormatPCM16);
            EXPECT_EQ(channels, 1);
            EXPECT_EQ(bits, 16);
            unsigned length = 0;
            sound->getLength(&length, kTimeUnitPCM);
            // The MPEG encoder's delay adds up to two frames of 1152 samples.
            EXPECT_GE(length, 44100u);
            EXPECT_LE(length, 44100u + 2 * 1152u);
            sound->release();
        }
    // MPEG bytes are only taken as MPEG when asked for: garbage otherwise has a format error.
    EXPECT_EQ(Load(std::vector<uint8_t>(3000, 0x55), kModeDefault), nullptr);
    EXPECT_EQ(lastResult, kErrFormat);
}

TEST_F(KitFixture, LockGivesTheWrappedRegionSecond)
{
    Start();
    const std::vector<float> ramp = Ramp(100);
    Sound* sound = Load(WriteWavBytes(ramp, 1, 44100, 16), kModeDefault);
    ASSERT_NE(sound, nullptr);
    void *p1 = nullptr, *p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    ASSERT_EQ(sound->lock(190, 20, &p1, &p2, &l1, &l2), kOK);
    EXPECT_EQ(l1, 10u);
    EXPECT_EQ(l2, 10u);
    EXPECT_EQ(static_cast<int16_t*>(p1)[0], 95 * 32);
    EXPECT_EQ(static_cast<int16_t*>(p2)[0], 0);
    EXPECT_EQ(static_cast<int16_t*>(p2)[4], 4 * 32);
    EXPECT_EQ(sound->lock(200, 2, &p1, &p2, &l1, &l2), kErrInvalidParam);
    sound->release();
}

TEST_F(KitFixture, MixesThroughTheGroupTreeWithResamplingBothWays)
{
    Start(100, 256);
    ChannelGroup *a = nullptr, *b = nullptr;
    ASSERT_EQ(system->createChannelGroup("a", &a), kOK);
    ASSERT_EQ(system->createChannelGroup("b", &b), kOK);
    ASSERT_EQ(a->addGroup(b), kOK);
    EXPECT_EQ(b->addGroup(a), kErrInvalidParam); // a loop
    a->setVolume(0.5f);
    b->setVolume(0.5f);
    Sound* sound = Load(WriteWavBytes(Ramp(1000), 1, 44100, 16), kModeDefault);
    ASSERT_NE(sound, nullptr);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(kChannelFree, sound, true, &channel), kOK);
    channel->setChannelGroup(b);
    channel->setPaused(false);
    std::vector<float> out = Render(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(out[size_t(i)], 0.25f * float(i) / 1024.0f) << i;

    // Half speed: every other output frame lies halfway between two sound frames.
    channel->setFrequency(22050.0f);
    channel->setPosition(100, kTimeUnitPCM);
    out = Render(4);
    EXPECT_FLOAT_EQ(out[1], 0.25f * 100.5f / 1024.0f);
    EXPECT_FLOAT_EQ(out[2], 0.25f * 101.0f / 1024.0f);

    // A negative rate plays backwards and ends at the start of a sound that does not loop.
    channel->setFrequency(-44100.0f);
    channel->setPosition(3, kTimeUnitPCM);
    out = Render(6);
    EXPECT_FLOAT_EQ(out[0], 0.25f * 3.0f / 1024.0f);
    EXPECT_FLOAT_EQ(out[2], 0.25f * 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(out[5], 0.0f);
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    sound->release();
}

// A 3D channel is panned by where it lies from the listener, blended with its own pan by its pan
// level and narrowed by its spread; its rate follows the Doppler shift of the two velocities.
TEST_F(KitFixture, ThreeDChannelsArePlacedAndShiftedFromTheListener)
{
    Start(100, 256);
    const Vector origin{0, 0, 0}, still{0, 0, 0}, ahead{0, 0, 1}, up{0, 1, 0};
    ASSERT_EQ(system->set3DListenerAttributes(0, &origin, &still, &ahead, &up), kOK);
    Sound* level = Load(WriteWavBytes(std::vector<float>(4000, 0.5f), 1, 44100, 16), kLoopNormal | k3D);
    ASSERT_NE(level, nullptr);
    struct PanCase
    {
        Vector position;
        float panLevel, spread, pan;
        float left, right; // gains on the constant 0.5
    } const panCases[] = {
        {{5, 0, 0}, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},   // to the right: the right speaker alone
        {{-5, 0, 0}, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},  // to the left
        {{0, 0, 5}, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f},   // straight ahead: both
        {{5, 0, 0}, 0.5f, 0.0f, 0.0f, 0.5f, 1.0f},   // half the positional pan of +1
        {{5, 0, 0}, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f},  // pan level 0: the channel's own pan
        {{5, 0, 0}, 1.0f, 180.0f, 0.0f, 1.0f, 1.0f}, // spread over half the circle: both sides alike
        {{5, 0, 0}, 1.0f, 360.0f, 0.0f, 1.0f, 0.0f}, // spread over the whole circle: the sides swap
        {{3, 0, 3}, 1.0f, 0.0f, 0.0f, 1.0f - std::sqrt(0.5f), 1.0f}, // 45 degrees right
    };
    for (const PanCase& c : panCases)
    {
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(kChannelFree, level, true, &channel), kOK);
        channel->set3DAttributes(&c.position, &still);
        channel->set3DPanLevel(c.panLevel);
        channel->set3DSpread(c.spread);
        channel->setPan(c.pan);
        channel->setPaused(false);
        Render(16);
        float left[16], right[16];
        master->getWaveData(left, 16, 0);
        master->getWaveData(right, 16, 1);
        EXPECT_NEAR(left[15], 0.5f * c.left, 1e-3f) << c.position.x << " " << c.panLevel << " " << c.spread;
        EXPECT_NEAR(right[15], 0.5f * c.right, 1e-3f) << c.position.x << " " << c.panLevel << " " << c.spread;
        channel->stop();
    }
    level->release();

    // Doppler on a ramp: the rate is (340 + listener speed towards) / (340 + source speed away).
    Sound* ramp = Load(WriteWavBytes(Ramp(1000), 1, 44100, 16), k3D);
    ASSERT_NE(ramp, nullptr);
    struct DopplerCase
    {
        Vector listenerVelocity, sourceVelocity;
        float dopplerLevel, scale;
        double factor;
    } const dopplerCases[] = {
        {{0, 0, 0}, {0, 0, -34}, 1.0f, 1.0f, 340.0 / 306.0}, // the source comes closer
        {{0, 0, 0}, {0, 0, 34}, 1.0f, 1.0f, 340.0 / 374.0},  // it goes away
        {{0, 0, 34}, {0, 0, 0}, 1.0f, 1.0f, 374.0 / 340.0},  // the listener comes closer
        {{0, 0, 0}, {0, 0, -34}, 0.0f, 1.0f, 1.0},           // Doppler level 0
        {{0, 0, 0}, {0, 0, -17}, 2.0f, 1.0f, 340.0 / 306.0}, // level 2 doubles the speed
        {{0, 0, 0}, {0, 0, -34}, 1.0f, 0.0f, 1.0},           // system scale 0
        {{0, 0, 0}, {34, 0, 0}, 1.0f, 1.0f, 1.0},            // moving across: no shift
    };
    const Vector front{0, 0, 10};
    for (const DopplerCase& c : dopplerCases)
    {
        ASSERT_EQ(system->set3DSettings(c.scale, 1.0f, 1.0f), kOK);
        ASSERT_EQ(system->set3DListenerAttributes(0, &origin, &c.listenerVelocity, &ahead, &up), kOK);
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(kChannelFree, ramp, true, &channel), kOK);
        channel->set3DAttributes(&front, &c.sourceVelocity);
        channel->set3DDopplerLevel(c.dopplerLevel);
        channel->setPaused(false);
        const std::vector<float> out = Render(64);
        // Straight ahead at pan level 1 both speakers carry the ramp at full gain.
        EXPECT_NEAR(out[63], float(63.0 * c.factor / 1024.0), 2e-4f) << c.factor;
        channel->stop();
    }
    ramp->release();
}

TEST_F(KitFixture, DelaysStartAndEndOnExactSamples)
{
    Start(100, 64);
    std::vector<float> ones(1000, 0.5f);
    Sound* sound = Load(WriteWavBytes(ones, 1, 44100, 16), kModeDefault);
    ASSERT_NE(sound, nullptr);
    Channel* channel = nullptr;
    system->playSound(kChannelFree, sound, true, &channel);
    channel->setDelay(kDelayDSPClockStart, 0, 100);
    channel->setDelay(kDelayDSPClockEnd, 0, 150);
    channel->setPaused(false);
    const std::vector<float> out = Render(200);
    EXPECT_EQ(out[99], 0.0f);
    EXPECT_EQ(out[100], 0.5f);
    EXPECT_EQ(out[149], 0.5f);
    EXPECT_EQ(out[150], 0.0f);
    EXPECT_EQ(channel->stop(), kErrInvalidHandle);
    sound->release();
}

TEST_F(KitFixture, BusyChannelsAreStolenByPriority)
{
    Start(2);
    Sound* sound = Load(WriteWavBytes(std::vector<float>(1000, 0.1f), 1, 44100, 16), kModeDefault);
    ASSERT_NE(sound, nullptr);
    Channel *first = nullptr, *second = nullptr, *third = nullptr;
    system->playSound(kChannelFree, sound, false, &first);
    system->playSound(kChannelFree, sound, false, &second);
    first->setPriority(0); // most important: never stolen by a default sound
    ASSERT_EQ(system->playSound(kChannelFree, sound, false, &third), kOK);
    EXPECT_EQ(first->setVolume(1.0f), kOK);
    EXPECT_EQ(second->setVolume(1.0f), kErrInvalidHandle);
    EXPECT_EQ(third->setVolume(1.0f), kOK);
    third->setPriority(0);
    Channel* fourth = nullptr;
    EXPECT_EQ(system->playSound(kChannelFree, sound, false, &fourth), kErrChannelAlloc);
    EXPECT_EQ(fourth, nullptr);
    sound->release();
    EXPECT_EQ(first->setVolume(1.0f), kErrInvalidHandle);
}

std::atomic<int> gUserReads{0};
std::atomic<bool> gUserReadOffMain{false};
std::thread::id gMainThread;

Result FillUserSound(Sound*, void* data, unsigned int length)
{
    ++gUserReads;
    if (std::this_thread::get_id() != gMainThread)
        gUserReadOffMain = true;
    float* values = static_cast<float*>(data);
    for (unsigned i = 0; i < length / 4; ++i)
        values[i] = 0.25f;
    return kOK;
}

TEST_F(KitFixture, UserStreamsAreReadOnTheStreamThread)
{
    Start();
    gMainThread = std::this_thread::get_id();
    gUserReads = 0;
    gUserReadOffMain = false;
    CreateSoundExInfo info;
    info.numChannels = 1;
    info.defaultFrequency = 44100;
    info.format = kFormatPCMFloat;
    info.length = 44100 * 4;
    info.pcmReadCallback = &FillUserSound;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound("user", kOpenUser | kCreateStream, &info, &sound), kOK);
    Channel* channel = nullptr;
    system->playSound(kChannelFree, sound, false, &channel);
    const std::vector<float> out = Render(64);
    EXPECT_EQ(out[10], 0.25f);
    EXPECT_GT(gUserReads.load(), 0);
    EXPECT_TRUE(gUserReadOffMain.load());
    sound->release();
}

TEST_F(KitFixture, TheWavOutputHoldsEveryRenderedFrame)
{
    std::string path = TemporaryRoot() + "/orbel-kit-wav-XXXXXX";
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
    SetDefaultOutput(kOutputWavWriter, path.c_str());
    ASSERT_EQ(System_Create(&system), kOK);
    int drivers = 0;
    system->getNumDrivers(&drivers);
    EXPECT_EQ(drivers, 1);
    ASSERT_EQ(system->init(8, 0, nullptr), kOK);
    clock.AdvanceFrames(1470 * 3, 44100);
    system->update();
    system->release();
    system = nullptr;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    ASSERT_EQ(bytes.size(), 44u + 1470u * 3u * 2u * 2u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
}

std::map<uint32_t, int> gBlocksByType;
void* CountingAlloc(unsigned int size, uint32_t type, const char*)
{
    ++gBlocksByType[type];
    return std::malloc(size);
}
void* CountingRealloc(void* pointer, unsigned int size, uint32_t type, const char*)
{
    if (!pointer)
        ++gBlocksByType[type];
    return std::realloc(pointer, size);
}
void CountingFree(void* pointer, uint32_t, const char*)
{
    std::free(pointer);
}

TEST_F(KitFixture, MemoryGoesThroughTheCallbacksByKind)
{
    gBlocksByType.clear();
    ASSERT_EQ(Memory_Initialize(nullptr, 0, &CountingAlloc, &CountingRealloc, &CountingFree, kMemoryAll), kOK);
    Start();
    EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kErrInitialized);
    Sound* sample = Load(WriteWavBytes(Ramp(100), 1, 44100, 16), kModeDefault);
    Sound* stream = Load(WriteWavBytes(Ramp(100), 1, 44100, 16), kCreateStream);
    EXPECT_GT(gBlocksByType[kMemorySampleData], 0);
    EXPECT_GT(gBlocksByType[kMemoryStreamFile], 0);
    sample->release();
    stream->release();
    system->release();
    system = nullptr;
    EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kOK);
}

// The largest size the callbacks were asked for, and whether one was asked for 0 bytes.
std::atomic<uint64_t> gLargestAsked{0};
std::atomic<bool> gAskedForNothing{false};
void* RecordingRealloc(void* pointer, unsigned int size, uint32_t, const char*)
{
    gLargestAsked = std::max<uint64_t>(gLargestAsked, size);
    gAskedForNothing = gAskedForNothing || size == 0;
    return std::realloc(pointer, size);
}
void* RecordingAlloc(unsigned int size, uint32_t type, const char* source)
{
    return RecordingRealloc(nullptr, size, type, source);
}

// Sounds kept whole in memory of 2 GiB or more are refused before anything is allocated or
// decoded: the callbacks carry 32-bit sizes, and a size past them must never reach them cut short.
// A stream of that length keeps only its decode chunks and is made.
TEST_F(KitFixture, WholeSoundsOfTwoGibibytesOrMoreAreRefused)
{
    gLargestAsked = 0;
    gAskedForNothing = false;
    ASSERT_EQ(Memory_Initialize(nullptr, 0, &RecordingAlloc, &RecordingRealloc, &CountingFree, kMemoryAll), kOK);
    Start();
    struct Case
    {
        const char* name;
        int format, channels;
        unsigned length;
        uint32_t mode;
        Result result;
    } cases[] = {
        {"2^29 + 1 float samples", kFormatPCMFloat, 1, 536870913u * 4u, 0, kErrMemory},
        {"12.4 hours of 16-bit mono at 48 kHz", kFormatPCM16, 1, 44739u * 48000u * 2u, 0, kErrMemory},
        {"a second at 2^31 - 1 Hz, 16-bit", kFormatPCM16, 1, 2147483647u * 2u, 0, kErrMemory},
        {"exactly 2 GiB in 8 channels", kFormatPCM16, 8, 0x80000000u, 0, kErrMemory},
        {"a stream of 2^29 + 1 float samples", kFormatPCMFloat, 1, 536870913u * 4u, kCreateStream, kOK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CreateSoundExInfo info;
        info.numChannels = c.channels;
        info.format = c.format;
        info.defaultFrequency = 48000;
        info.length = c.length;
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(nullptr, k2D | kSoftware | kOpenUser | c.mode, &info, &sound), c.result);
        EXPECT_EQ(sound != nullptr, c.result == kOK);
        if (sound)
            sound->release();
    }
    EXPECT_LT(gLargestAsked.load(), uint64_t(1) << 24) << "nothing of the sounds' size was asked for";
    EXPECT_FALSE(gAskedForNothing.load());
    system->release();
    system = nullptr;
    EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kOK);
}

TEST(AudioKitErrors, EveryResultHasAText)
{
    EXPECT_STREQ(GetErrorText(-1), "Unknown error.");
    EXPECT_STREQ(GetErrorText(96), "Unknown error.");
    for (int code = 0; code < kResultTableSize; ++code)
        EXPECT_GT(std::string(GetErrorText(code)).size(), 5u) << code;
}

TEST_F(KitFixture, TapsGiveTheOutputAndItsSpectrum)
{
    Start(100, 512);
    const std::vector<float> tone = MakeTone(44100, 1, 44100, 44100.0 / 64.0, 1.0f); // bin 16 of a 1024-point FFT
    Sound* sound = Load(WriteWavBytes(tone, 1, 44100, 0), kModeDefault);
    ASSERT_NE(sound, nullptr);
    Channel* channel = nullptr;
    system->playSound(kChannelFree, sound, false, &channel);
    std::vector<float> spectrum(512);
    master->getSpectrum(spectrum.data(), 512, 0, kWindowRect);
    Render(2048);
    ASSERT_EQ(master->getSpectrum(spectrum.data(), 512, 0, kWindowRect), kOK);
    EXPECT_NEAR(spectrum[16], 1.0f, 0.02f);
    EXPECT_LT(spectrum[40], 0.01f);
    EXPECT_EQ(master->getSpectrum(spectrum.data(), 500, 0, kWindowRect), kErrInvalidParam);
    std::vector<float> wave(4);
    ASSERT_EQ(channel->getWaveData(wave.data(), 4, 0), kOK);
    sound->release();
}
} // namespace

namespace
{
// Doubles what it is given, or writes nothing (which must leave the signal as it was).
struct ScaleUnit
{
    bool write = true;
    std::atomic<int> calls{0};
    static Result Read(DSP* dsp, float* in, float* out, unsigned int length, int inChannels, int outChannels)
    {
        void* user = nullptr;
        dsp->getUserData(&user);
        ScaleUnit& self = *static_cast<ScaleUnit*>(user);
        ++self.calls;
        EXPECT_EQ(inChannels, outChannels);
        if (self.write)
            for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
                out[i] = in[i] * 2.0f;
        return kOK;
    }
};

// A generator: a constant over the silence it is handed.
Result ConstantUnitRead(DSP*, float*, float* out, unsigned int length, int, int outChannels)
{
    for (unsigned i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = 0.125f;
    return kOK;
}
} // namespace

TEST_F(KitFixture, GroupUnitsProcessTheMixUnlessBypassedAndGeneratorsPlayAsChannels)
{
    Start(100, 256);
    ChannelGroup* group = nullptr;
    ASSERT_EQ(system->createChannelGroup("filtered", &group), kOK);
    ASSERT_EQ(master->addGroup(group), kOK);
    ScaleUnit scale;
    DSP* unit = nullptr;
    Channel* channel = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayRampThrough(group, &ScaleUnit::Read, &scale, &unit, &channel));
    std::vector<float> out = Render(4);
    EXPECT_FLOAT_EQ(out[3], 2.0f * 3.0f / 1024.0f);
    EXPECT_GT(scale.calls.load(), 0);

    // A unit that writes nothing passes the signal on unchanged; a bypassed one is not called.
    scale.write = false;
    out = Render(4);
    EXPECT_FLOAT_EQ(out[3], 7.0f / 1024.0f);
    scale.write = true;
    unit->setBypass(true);
    const int calls = scale.calls.load();
    out = Render(4);
    EXPECT_FLOAT_EQ(out[3], 11.0f / 1024.0f);
    EXPECT_EQ(scale.calls.load(), calls);
    channel->stop();

    // A generator plays as a channel (through its group's units), and ends when removed.
    DSPDescription constant;
    constant.read = &ConstantUnitRead;
    DSP* generator = nullptr;
    ASSERT_EQ(system->createDSP(&constant, &generator), kOK);
    unit->setBypass(false);
    Channel* played = nullptr;
    ASSERT_EQ(system->playDSP(kChannelFree, generator, false, &played), kOK);
    played->setChannelGroup(group);
    played->setVolume(0.5f);
    out = Render(4);
    EXPECT_FLOAT_EQ(out[2], 0.125f * 0.5f * 2.0f);
    int count = -1;
    group->getNumDSPs(&count);
    EXPECT_EQ(count, 1);
    generator->remove();
    bool playing = true;
    EXPECT_EQ(played->isPlaying(&playing), kErrInvalidHandle);
    generator->release();
    unit->release();
    group->getNumDSPs(&count);
    EXPECT_EQ(count, 0);
}

// A unit whose read calls the kit, as a script's filter may: it sets a channel's volume and
// counts its group's chain, then waits (up to a generous deadline) for the test's thread to call
// the kit too, so a read run under the kit's lock would hold that call until the deadline.
struct CallingUnit
{
    Channel* channel = nullptr;
    ChannelGroup* group = nullptr;
    bool releaseSelf = false;
    int chainLength = -1;
    std::mutex mutex;
    std::condition_variable changed;
    bool inRead = false, callerDone = false, sawCaller = false;
    static Result Read(DSP* dsp, float* in, float* out, unsigned int length, int inChannels, int)
    {
        void* user = nullptr;
        dsp->getUserData(&user);
        CallingUnit& self = *static_cast<CallingUnit*>(user);
        self.channel->setVolume(0.5f);
        self.group->getNumDSPs(&self.chainLength);
        {
            std::unique_lock<std::mutex> lock(self.mutex);
            self.inRead = true;
            self.changed.notify_all();
            self.sawCaller = self.changed.wait_for(lock, std::chrono::seconds(30), [&] { return self.callerDone; });
        }
        for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
            out[i] = in[i] * 2.0f;
        if (self.releaseSelf)
            dsp->release();
        return kOK;
    }
};

TEST_F(KitFixture, UnitReadsRunOutsideTheKitsLockSoTheyAndOthersMayCallTheKitMeanwhile)
{
    Start(100, 256);
    CallingUnit calling;
    DSP* unit = nullptr;
    Channel* channel = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayRampThrough(master, &CallingUnit::Read, &calling, &unit, &channel));
    calling.channel = channel;
    calling.group = master;

    // The mixer runs the read on its thread while this one asks the kit about its channels.
    std::vector<float> wave(4, 0.0f);
    master->getWaveData(wave.data(), 4, 0); // the master's tap records from now on
    clock.AdvanceFrames(4, 44100);
    std::thread mixing([&] { EXPECT_EQ(system->update(), kOK); });
    {
        std::unique_lock<std::mutex> lock(calling.mutex);
        EXPECT_TRUE(calling.changed.wait_for(lock, std::chrono::seconds(30), [&] { return calling.inRead; }));
    }
    int playing = -1;
    EXPECT_EQ(system->getChannelsPlaying(&playing), kOK);
    EXPECT_EQ(playing, 1);
    {
        std::lock_guard<std::mutex> lock(calling.mutex);
        calling.callerDone = true;
        calling.changed.notify_all();
    }
    mixing.join();
    EXPECT_TRUE(calling.sawCaller);
    EXPECT_EQ(calling.chainLength, 1);
    // The block was mixed in order: the channel at its old volume, then the unit's doubling; the
    // volume the read set holds from the next block on.
    master->getWaveData(wave.data(), 4, 0);
    EXPECT_FLOAT_EQ(wave[3], 2.0f * 3.0f / 1024.0f);
    float volume = 0.0f;
    EXPECT_EQ(channel->getVolume(&volume), kOK);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_FLOAT_EQ(Render(4)[3], 2.0f * 0.5f * 7.0f / 1024.0f);

    // A unit released from inside its own read finishes that block and is never called again.
    calling.releaseSelf = true;
    EXPECT_FLOAT_EQ(Render(4)[3], 2.0f * 0.5f * 11.0f / 1024.0f);
    int count = -1;
    EXPECT_EQ(master->getNumDSPs(&count), kOK);
    EXPECT_EQ(count, 0);
    EXPECT_FLOAT_EQ(Render(4)[3], 0.5f * 15.0f / 1024.0f);
}

// Record drivers from the variable's form: names cut to 255 bytes, the tone recorded into a
// looping sound at the clock's pace, a one-shot recording ending at the sound's end, a driver
// leaving the list ending its recording with what it recorded kept.
TEST_F(KitFixture, RecordDriversRecordAtTheClocksPace)
{
    const std::string longName(300, 'x');
    SetRecordDrivers(("Mic:tone:22050;Mic;" + longName + ":silence").c_str());
    Start();
    int count = 0;
    ASSERT_EQ(system->getRecordNumDrivers(&count), kOK);
    ASSERT_EQ(count, 3);
    char name[512];
    ASSERT_EQ(system->getRecordDriverInfo(1, name, sizeof(name), nullptr), kOK);
    EXPECT_STREQ(name, "Mic");
    ASSERT_EQ(system->getRecordDriverInfo(2, name, sizeof(name), nullptr), kOK);
    EXPECT_EQ(std::string(name), longName.substr(0, 255));
    ASSERT_EQ(system->getRecordDriverInfo(0, name, 3, nullptr), kOK);
    EXPECT_STREQ(name, "Mi");
    EXPECT_EQ(system->getRecordDriverInfo(3, name, sizeof(name), nullptr), kErrInvalidParam);
    unsigned caps = 0;
    int minimum = 0, maximum = 0;
    ASSERT_EQ(system->getRecordDriverCaps(0, &caps, &minimum, &maximum), kOK);
    EXPECT_TRUE(caps & kCapsOutputFormatPCM16);
    EXPECT_EQ(minimum, 8000);
    EXPECT_EQ(maximum, 22050);

    // A second at 8000 Hz, 16-bit.
    CreateSoundExInfo info;
    info.numChannels = 1;
    info.format = kFormatPCM16;
    info.defaultFrequency = 8000;
    info.length = 8000 * 2;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(nullptr, k2D | kSoftware | kOpenUser, &info, &sound), kOK);
    ASSERT_EQ(system->recordStart(0, sound, true), kOK);
    clock.AdvanceFrames(44100 / 4, 44100); // a quarter second
    ASSERT_EQ(system->update(), kOK);
    unsigned position = 0;
    ASSERT_EQ(system->getRecordPosition(0, &position), kOK);
    EXPECT_EQ(position, 2000u);
    void *p1 = nullptr, *p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    ASSERT_EQ(sound->lock(0, 8000 * 2, &p1, &p2, &l1, &l2), kOK);
    const int16_t* samples = static_cast<const int16_t*>(p1);
    // Sample 5 of a 440 Hz sine at half scale, 8000 Hz.
    EXPECT_NEAR(samples[5] / 32768.0, 0.5 * std::sin(2 * M_PI * 440 * 5 / 8000.0), 1e-3);
    EXPECT_EQ(samples[2100], 0) << "nothing past the position yet";
    sound->unlock(p1, p2, l1, l2);
    // A second and a quarter later the loop has wrapped.
    clock.AdvanceFrames(44100, 44100);
    ASSERT_EQ(system->getRecordPosition(0, &position), kOK);
    EXPECT_EQ(position, 2000u);
    bool recording = false;
    ASSERT_EQ(system->isRecording(0, &recording), kOK);
    EXPECT_TRUE(recording);
    ASSERT_EQ(system->recordStop(0), kOK);
    ASSERT_EQ(system->isRecording(0, &recording), kOK);
    EXPECT_FALSE(recording);

    // Without looping the recording ends at the sound's end.
    ASSERT_EQ(system->recordStart(1, sound, false), kOK);
    clock.AdvanceFrames(2 * 44100, 44100);
    ASSERT_EQ(system->isRecording(1, &recording), kOK);
    EXPECT_FALSE(recording);

    // The driver leaves the list mid-recording: the recording ends, the tone it wrote stays.
    ASSERT_EQ(system->recordStart(0, sound, true), kOK);
    clock.AdvanceFrames(44100 / 100, 44100);
    ASSERT_EQ(system->getRecordPosition(0, &position), kOK);
    EXPECT_EQ(position, 80u);
    SetRecordDrivers("Other");
    clock.AdvanceFrames(44100 / 100, 44100);
    ASSERT_EQ(system->isRecording(0, &recording), kOK);
    EXPECT_FALSE(recording);
    ASSERT_EQ(sound->lock(0, 8000 * 2, &p1, &p2, &l1, &l2), kOK);
    EXPECT_NE(static_cast<const int16_t*>(p1)[5], 0);
    sound->unlock(p1, p2, l1, l2);
    EXPECT_EQ(system->recordStart(1, sound, true), kErrInvalidParam) << "one driver left";
    SetRecordDrivers("");
}

// In a window the record drivers are the sound card's capture devices. SDL's disk driver reads its
// capture from a file, so a known pattern goes in and is read back from the recorded sound.
TEST_F(KitFixture, SoundCardCaptureIsRecordedIntoTheSound)
{
    ScopedTempFolder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string input = folder / "capture.raw";
    const int kRate = 8000, kFrames = 3000;
    std::vector<float> pattern(size_t(kFrames) * 2);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = float(int(i * 37 % 256) - 128) / 128.0f;
    DiskSoundCard card(input, pattern);

    ASSERT_EQ(System_Create(&system), kOK);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOK); // the mix goes nowhere; only the capture is the card's
    ASSERT_EQ(system->init(16, kInitNormal, nullptr), kOK);
    int count = 0;
    ASSERT_EQ(system->getRecordNumDrivers(&count), kOK);
    ASSERT_EQ(count, 1) << "the disk driver's one capture device";
    char name[256] = {};
    ASSERT_EQ(system->getRecordDriverInfo(0, name, sizeof(name), nullptr), kOK);
    EXPECT_GT(std::strlen(name), 0u);

    CreateSoundExInfo info;
    info.numChannels = 1;
    info.format = kFormatPCMFloat;
    info.defaultFrequency = kRate;
    info.length = kFrames * 4;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(nullptr, k2D | kSoftware | kOpenUser, &info, &sound), kOK);
    ASSERT_EQ(system->recordStart(0, sound, false), kOK);
    // The disk driver reads at the rate's pace: 3000 frames take under half a second.
    bool recording = true;
    for (int i = 0; i < 6000 && recording; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(system->isRecording(0, &recording), kOK);
    }
    EXPECT_FALSE(recording) << "a one-shot recording ends at the sound's end";
    void *p1 = nullptr, *p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    ASSERT_EQ(sound->lock(0, kFrames * 4, &p1, &p2, &l1, &l2), kOK);
    const float* samples = static_cast<const float*>(p1);
    int mismatches = 0;
    for (int i = 0; i < kFrames; ++i)
        mismatches += samples[i] != pattern[size_t(i)];
    EXPECT_EQ(mismatches, 0) << "the file's samples, in order, from its first";
    sound->unlock(p1, p2, l1, l2);
    sound->release();
}
