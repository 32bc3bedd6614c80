/*
 * Mixes sounds, streams and generated signals through a tree of channel groups into an output, and
 * records inputs into sounds. Public handles are cast to the structs here, except channels, whose
 * pointer is a packed token that the channel methods look up again. Blocks render under the
 * system's recursive mutex: channels add into their group's mix, reverbs join the master, then the
 * tree is summed upwards. A realtime output pulls frames through a callback; otherwise update asks
 * the mixer thread for as many as the clock has moved. Another thread decodes streams into rings
 * the mixer reads.
 */
#include "Audio/AudioKit.h"
#include "Audio/AudioKitDecoders.h"
#include "Audio/AudioKitEffects.h"
#include "Audio/AudioKitOutputs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace AudioKit
{
namespace
{
// ---- memory

MemoryAllocCallback gAlloc = nullptr;
MemoryReallocCallback gRealloc = nullptr;
MemoryFreeCallback gFree = nullptr;
// Raised by System_Create and lowered by System::release; Memory_Initialize works only while it is
// 0.
std::atomic<int> gLiveSystems{0};

// ---- process-wide defaults

OutputType gDefaultOutput = kOutputNoSound;
std::string gDefaultWavPath;
ClockSource gDefaultClock = nullptr;
void* gDefaultClockUser = nullptr;
int gDefaultDriverSpeakerMode = kSpeakerStereo;

// The default clock, in nanoseconds of the steady clock, which does not jump when the wall time is
// set. Its zero point is arbitrary, so init keeps an origin and update works with the difference.
uint64_t MonotonicNanoseconds(void*)
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}


// The ring length of a Tap. TapSpectrum asks for up to 2 x 8192 frames, which just fills it, and
// TapWave accepts no more than this.
const int kTapFrames = 16384;
// Priorities run from 0 to 256 and a smaller number is more important, as AllocateSlot gives up
// the largest number first.
const int kDefaultPriority = 128;
// A token keeps slot + 1 in twelve bits, so 4095 slots use the values 1 to 0xfff, and 0 stays free
// to mean no channel.
const int kMaxChannelSlots = 4095;

// A mode out of range counts as stereo, so callers get a usable channel count without a test of
// their own.
int ChannelsOfSpeakerMode(int mode)
{
    static const int kChannels[kSpeakerModeCount] = {2, 1, 2, 4, 5, 6, 8};
    return mode >= 0 && mode < kSpeakerModeCount ? kChannels[mode] : 2;
}

// The last frames something played, kept once someone asked for them.
struct Tap
{
    std::vector<float> frames; // kTapFrames x channels, a ring
    int channels = 0;
    int write = 0;
    bool active = false;
    // Does nothing until Activate has run, so a channel or group nobody inspects pays for no
    // copying. When the data has fewer channels than the ring, the rest are filled with silence;
    // extra data channels are dropped.
    void Record(const float* data, int count, int dataChannels)
    {
        if (!active)
            return;
        for (int f = 0; f < count; ++f)
        {
            for (int c = 0; c < channels; ++c)
                frames[size_t(write) * channels + c] = c < dataChannels ? data[size_t(f) * dataChannels + c] : 0.0f;
            write = (write + 1) % kTapFrames;
        }
    }
    // Sizes the ring on the first request and fills it with zeros. A second call changes nothing,
    // not even the channel count.
    void Activate(int outputChannels)
    {
        if (active)
            return;
        channels = outputChannels;
        frames.assign(size_t(kTapFrames) * channels, 0.0f);
        active = true;
    }
    // The last count frames of one channel, oldest first.
    void Last(float* out, int count, int channel) const
    {
        for (int i = 0; i < count; ++i)
        {
            // The oldest frame wanted lies count frames behind write. Adding two ring lengths
            // keeps the sum positive before the remainder: write 5, count 10 and i 0 give -5 +
            // 32768, which ends at 16379.
            const int index = (write - count + i + 2 * kTapFrames) % kTapFrames;
            out[i] = active ? frames[size_t(index) * channels + channel] : 0.0f;
        }
    }
};

struct SystemImpl;

// The state behind a Sound handle. Without kCreateStream the sound is decoded whole into data; a
// stream leaves data null and goes through decoder and ring. frequency, volume, pan and priority
// are the values a channel copies when it starts to play the sound.
struct SoundImpl final : public Sound
{
    SystemImpl* system = nullptr;
    uint32_t mode = 0;
    int type = kTypeUnknown;
    int format = kFormatPCM16;
    int channels = 0;
    float frequency = 0.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    int priority = kDefaultPriority;
    void* userData = nullptr;
    // Size of the stored bytes as their source reports it, or the length given for a user sound;
    // getLength returns it for kTimeUnitRawBytes.
    uint64_t rawSize = 0;
    int64_t lengthFrames = 0;

    // A sample: the frames in the sound's format.
    uint8_t* data = nullptr;
    // Bytes filled by decoded frames. The allocation may be larger, because DecodeWholeSample
    // grows it by doubling.
    size_t dataBytes = 0;

    // A stream: decoded on the stream thread into a ring of float frames. streamMutex guards
    // everything below it.
    bool isStream = false;
    // Owned by the sound and freed in Sound::release, with KitDelete for a user sound and
    // DestroyDecoder for the others.
    Decoder* decoder = nullptr;
    std::mutex streamMutex;
    std::condition_variable streamFilled;
    // Decoded frame n sits at n % ringCapacity, so a frame's index is enough to find it while it
    // is held.
    std::vector<float> ring;   // capacity frames x channels
    int64_t ringCapacity = 0;  // frames
    int64_t ringStart = 0;     // decoded-frame index of the oldest frame held
    int64_t ringCount = 0;     // frames held
    int64_t decodedFrames = 0; // frames decoded since the last restart
    // Frames decoded in one go; FillStream does nothing until the ring has room for this many.
    int64_t chunkFrames = 0;
    // Set once the decoder gives nothing more and the stream does not loop on; readers then stop
    // waiting. RestartStream clears it.
    bool streamEnded = false;
    // Set when the decoder's bytes have not arrived yet, which ends the mixer's wait without
    // ending the sound.
    bool streamStarving = false;
    std::atomic<bool> streamLoops{false}; // set by setMode, read by the stream thread's decoding
    std::vector<float> chunk;

    // A user sound: its callbacks and layout.
    SoundPCMReadCallback pcmRead = nullptr;
    SoundPCMSetPosCallback pcmSetPosition = nullptr;
    // Scratch for the callback's raw frames, kept between reads to reuse its memory.
    std::vector<uint8_t> userBytes;

    int BytesPerSample() const { return BitsOfFormat(format) / 8; }
};

// A user sound's frames through its PCM callback, in its own format.
class UserDecoder final : public Decoder
{
public:
    explicit UserDecoder(SoundImpl* sound) : m_Sound(sound) {}
    int64_t Read(float* destination, int64_t frames) override;
    // Passes the frame on to the sound's position callback when there is one. It reports success
    // without one too, so a sound that only has a reader can still be restarted.
    bool SeekFrame(int64_t frame) override
    {
        if (m_Sound->pcmSetPosition)
            m_Sound->pcmSetPosition(m_Sound, 0, unsigned(frame), kTimeUnitPCM);
        m_Position = frame;
        return true;
    }

private:
    SoundImpl* m_Sound;
    // The next frame to be read, counted from the sound's start and wrapped at its length while
    // the sound loops.
    int64_t m_Position = 0;
};

// Turns one stored sample into a float by dividing by the format's full scale: 16-bit 16384
// becomes 0.5 and -32768 becomes -1.0. Wider values go through memcpy or single bytes because p
// need not be aligned. An unknown format reads as silence.
float ReadSampleValue(const uint8_t* p, int format)
{
    switch (format)
    {
    case kFormatPCM8:
        return float(int8_t(p[0])) * (1.0f / 128.0f);
    case kFormatPCM16:
    {
        int16_t v;
        std::memcpy(&v, p, 2);
        return float(v) * (1.0f / 32768.0f);
    }
    case kFormatPCM24:
    {
        // The three bytes go into the top of the word, and the arithmetic shift back carries the
        // sign down: bytes 00 00 80 make 0x80000000, then -8388608, which is -1.0.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v) * (1.0f / 8388608.0f);
    }
    case kFormatPCM32:
    {
        int32_t v;
        std::memcpy(&v, p, 4);
        // A float cannot hold 32 bits exactly, so the division is done in double and the result is
        // rounded once.
        return float(double(v) / 2147483648.0);
    }
    case kFormatPCMFloat:
    {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default:
        return 0.0f;
    }
}

// The reverse of ReadSampleValue, rounding to the nearest step. The second clamp is needed because
// full scale is one step too far on the positive side: 1.0 x 32768 is 32768 and is stored as
// 32767, while -1.0 fits as -32768.
void WriteSampleValue(uint8_t* p, int format, float value)
{
    const double v = std::clamp(double(value), -1.0, 1.0);
    switch (format)
    {
    case kFormatPCM8:
        p[0] = uint8_t(int8_t(std::clamp(std::lrint(v * 128.0), -128L, 127L)));
        break;
    case kFormatPCM16:
    {
        const int16_t s = int16_t(std::clamp(std::lrint(v * 32768.0), -32768L, 32767L));
        std::memcpy(p, &s, 2);
        break;
    }
    case kFormatPCM24:
    {
        const int32_t s = int32_t(std::clamp(std::lrint(v * 8388608.0), -8388608L, 8388607L));
        p[0] = uint8_t(s);
        p[1] = uint8_t(s >> 8);
        p[2] = uint8_t(s >> 16);
        break;
    }
    case kFormatPCM32:
    {
        const int32_t s = int32_t(std::clamp<long long>(std::llrint(v * 2147483648.0), -2147483648LL, 2147483647LL));
        std::memcpy(p, &s, 4);
        break;
    }
    // Float samples are stored as given and not clamped, so peaks above 1.0 survive.
    case kFormatPCMFloat:
        std::memcpy(p, &value, 4);
        break;
    default:
        break;
    }
}

// Fills destination from the sound's reader and returns the frames produced, 0 at the end. A
// looping sound is not cut at its length: the position wraps instead, so the stream goes on
// without FillStream having to seek.
int64_t UserDecoder::Read(float* destination, int64_t frames)
{
    SoundImpl& sound = *m_Sound;
    // Without a reader a sound of a known length is silence (what a recording starts from).
    if (!sound.pcmRead && sound.lengthFrames <= 0)
        return 0;
    // Length 1000 and position 900 leave 100 frames for a request of 256; at position 1000 nothing
    // is left and the test below returns 0.
    if (sound.lengthFrames > 0 && !sound.streamLoops)
        frames = std::min(frames, sound.lengthFrames - m_Position);
    if (frames <= 0)
        return 0;
    if (!sound.pcmRead)
    {
        std::fill(destination, destination + size_t(frames) * sound.channels, 0.0f);
        m_Position += frames;
        if (m_Position >= sound.lengthFrames && sound.streamLoops)
            m_Position %= sound.lengthFrames;
        return frames;
    }
    const int bytes = sound.BytesPerSample();
    const size_t length = size_t(frames) * sound.channels * bytes;
    // Zeroed first, so frames the callback leaves unwritten play as silence.
    sound.userBytes.assign(length, 0);
    sound.pcmRead(&sound, sound.userBytes.data(), unsigned(length));
    for (size_t i = 0; i < size_t(frames) * sound.channels; ++i)
        destination[i] = ReadSampleValue(sound.userBytes.data() + i * bytes, sound.format);
    m_Position += frames;
    if (sound.lengthFrames > 0 && m_Position >= sound.lengthFrames && sound.streamLoops)
        m_Position %= sound.lengthFrames;
    return frames;
}

struct GroupImpl;

// The state behind a DSP handle: either a custom unit with a read callback or a built-in one with
// an effect. RunUnit skips a unit that has neither.
struct DSPImpl final : public DSP
{
    SystemImpl* system = nullptr;
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
    bool bypass = false;
    bool active = true;
    GroupImpl* group = nullptr; // the group whose chain holds the unit, or none
    // Buffers of one block, filled by RunUnit. They belong to the unit because its callback works
    // on them while the mutex is free.
    std::vector<float> input, output;
    // The mixer's calls of the read callback in progress (guarded by the system's mutex; the
    // call itself runs without it), the thread making them, and whether the unit was released
    // from inside its own read (the mixer frees it once the call returns).
    int calls = 0;
    std::thread::id caller;
    bool released = false;
    std::string name;
    std::unique_ptr<Effect> effect; // the kit's own units
};

// A 3D reverb: its place, its environment and its renderer.
struct ReverbImpl final : public Reverb
{
    SystemImpl* system = nullptr;
    Vector position = {0, 0, 0};
    float minDistance = 0.0f, maxDistance = 0.0f;
    ReverbProperties properties;
    // A new reverb stays silent until setActive turns it on.
    bool active = false;
    std::unique_ptr<EaxReverbRenderer> renderer;
};

// The state behind a ChannelGroup handle. Channels point to their group but are not listed in it,
// which is why ChannelGroup::release walks the slots to find them.
struct GroupImpl final : public ChannelGroup
{
    SystemImpl* system = nullptr;
    std::vector<DSPImpl*> dsps; // the chain, in the order the units process
    std::string name;
    GroupImpl* parent = nullptr;
    std::vector<GroupImpl*> children;
    float volume = 1.0f;
    bool mute = false;
    bool paused = false;
    // One block of dspBufferLength frames, allocated when the group is made. RenderBlock clears
    // it, then channels and child groups add into it.
    std::vector<float> mix;
    Tap tap;
};

// One playing voice. AllocateSlot resets a slot to these defaults but carries the generation over,
// and StopSlot raises it, so tokens for an earlier voice in the slot stop matching.
struct ChannelSlot
{
    bool inUse = false;
    // Starts at 1 and skips 0 when it wraps, so the generation part of a valid token is not 0.
    uint32_t generation = 1;
    SoundImpl* sound = nullptr;
    DSPImpl* generator = nullptr; // a channel playing a unit has no sound
    GroupImpl* group = nullptr;
    bool paused = false;
    bool mute = false;
    float volume = 1.0f;
    // Sound frames taken per second, which sets pitch and speed together. A negative value runs a
    // sample backwards.
    float frequency = 44100.0f;
    float pan = 0.0f;
    int priority = kDefaultPriority;
    uint32_t mode = 0;
    // In sound frames, with a fraction, because the step per output frame need not be whole.
    double position = 0.0;
    // Measured on the system's dspClock, in output frames. The flags beside them tell whether a
    // time is set.
    uint64_t startClock = 0, endClock = 0;
    bool hasStart = false, hasEnd = false;
    void* userData = nullptr;
    // Rises with each start, so AllocateSlot can find the oldest of equally important channels.
    uint64_t playOrder = 0;
    Vector position3D = {0, 0, 0}, velocity3D = {0, 0, 0};
    float minDistance = 1.0f, maxDistance = 10000.0f;
    float panLevel3D = 1.0f;    // 0: the 2D pan alone, 1: the listener-relative pan alone
    float spread3D = 0.0f;      // degrees, 0..360
    float dopplerLevel3D = 1.0f;
    ReverbChannelProperties reverbSend;
    // Worked out once in setReverbProperties, so the mixer calls no pow for it.
    float reverbSendGain = 1.0f; // 10^(Room / 2000); 0 at -10000
    Tap tap;
};

// A token has 8 bits for the serial and 0 means none, so 255 systems can exist at a time and entry
// 0 stays empty.
const int kSystemTableSize = 256;

// ---- record drivers

// A listed stand-in, or a sound card capture device opened by its whole name.
using RecordDriver = RecordInput;

std::mutex gRecordDriversMutex;
std::vector<RecordDriver> gRecordDrivers;
// Set once the list has been read or given, so that an empty list is kept and not looked up again.
bool gRecordDriversRead = false;

// Reads entries of the form name:kind:rate, split by semicolons. "Mic:tone:48000;Line" gives Mic
// with the tone at 48000, and Line with the defaults of RecordDriver. Empty entries are skipped,
// and a null list gives no driver.
std::vector<RecordDriver> ParseRecordDrivers(const char* list)
{
    std::vector<RecordDriver> drivers;
    if (!list)
        return drivers;
    const std::string text(list);
    size_t start = 0;
    // start can equal the size, after a trailing semicolon or for an empty text, and then yields
    // an empty entry. After the last entry it is one past the size, which ends the loop.
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        RecordDriver driver;
        const size_t kindAt = entry.find(':');
        // With no colon kindAt is npos, so min leaves 255 and substr takes the whole entry up to
        // that many bytes.
        driver.name = entry.substr(0, std::min(kindAt, size_t(255)));
        if (kindAt != std::string::npos)
        {
            const size_t rateAt = entry.find(':', kindAt + 1);
            // The kind is compared only up to the next colon. A kind other than tone leaves the
            // input silent.
            driver.tone = entry.compare(kindAt + 1, rateAt == std::string::npos ? std::string::npos : rateAt - kindAt - 1, "tone") == 0;
            if (rateAt != std::string::npos)
            {
                const long rate = std::strtol(entry.c_str() + rateAt + 1, nullptr, 10);
                // A rate out of range, or text that strtol reads as 0, is ignored and the driver
                // keeps its default rate.
                if (rate >= 8000 && rate <= 192000)
                    driver.rate = int(rate);
            }
        }
        drivers.push_back(driver);
    }
    return drivers;
}

// The inputs the variable lists when it is set and not empty; else, with the sound card as the
// output (the player in a window), the sound card's capture devices; else none.
std::vector<RecordDriver> DefaultRecordDrivers()
{
    const char* list = std::getenv("ORBEL_AUDIO_INPUTS");
    if ((list && *list) || gDefaultOutput != kOutputSoundCard)
        return ParseRecordDrivers(list);
    std::vector<RecordDriver> drivers;
    for (const SoundCardInput& input : ListSoundCardInputs())
    {
        RecordDriver driver;
        // The listed name is cut to 255 bytes, so the whole name is kept in deviceName for opening
        // the device.
        driver.name = input.name.substr(0, 255);
        driver.rate = input.rate;
        driver.soundCard = true;
        driver.deviceName = input.name;
        drivers.push_back(driver);
    }
    return drivers;
}

// A copy of the list, read the first time.
std::vector<RecordDriver> RecordDrivers()
{
    // Callers get a copy of their own, so SetRecordDrivers on another thread cannot change a list
    // while it is being walked.
    std::lock_guard<std::mutex> guard(gRecordDriversMutex);
    if (!gRecordDriversRead)
    {
        gRecordDrivers = DefaultRecordDrivers();
        gRecordDriversRead = true;
    }
    return gRecordDrivers;
}

// One driver recording into a sound: samples written so far, from the clock time it started.
struct Recording
{
    int driver = 0;
    // A driver is numbered by its place in the list, which may mean another device once the list
    // changes; the name is kept to notice that.
    std::string driverName;
    bool tone = false;
    SoundImpl* sound = nullptr;
    bool loop = false;
    uint64_t startNanoseconds = 0;
    // Counts from the start and does not wrap in a looping recording; getRecordPosition takes the
    // remainder.
    int64_t written = 0;
    // A sound card driver's open device and what it handed over, not yet written.
    std::unique_ptr<SoundCardCapture> capture;
    std::vector<float> arrived;
};

// The state behind a System handle, with its mixer and stream threads. Where locks nest here, the
// system's mutex is taken before a sound's streamMutex, and streamsMutex before streamMutex.
// mixerMutex covers only the request passed between update and the mixer thread, and is not held
// while a block renders.
struct SystemImpl final : public System
{
    // Guards the channels, the groups and the output; recursive, because the rolloff callback
    // the mixer calls may ask channels about themselves.
    std::recursive_mutex mutex;

    // The index in gSystems and part of the channel tokens; 0 until System_Create finds a free
    // entry.
    uint32_t serial = 0;
    int requestedOutput = kOutputAutoDetect;
    int speakerMode = kSpeakerStereo;
    int sampleRate = 44100;
    // 0 leaves the number of channels to the speaker mode.
    int outputChannelsAsked = 0;
    int maxInputChannels = 8;
    // The longest block rendered in one go, in frames, and so the length of the group mixes.
    unsigned int dspBufferLength = 1024;
    int dspBufferCount = 4;
    bool initialized = false;
    // Settled in init. Group mixes, taps and render buffers are sized by it, so it must not change
    // while the system runs.
    int outputChannels = 2;
    uint32_t initFlags = 0;
    SystemCallback callback = nullptr;
    RolloffCallback rolloff = nullptr;
    float dopplerScale = 1.0f, distanceFactor = 1.0f, rolloffScale = 1.0f;
    Vector listenerPosition = {0, 0, 0}, listenerVelocity = {0, 0, 0};
    Vector listenerForward = {0, 0, 1}, listenerUp = {0, 1, 0};

    // Sized in init and not resized while the system runs, so a reference to a slot stays good
    // across a callback that runs without the mutex.
    std::vector<ChannelSlot> slots;
    uint64_t playCounter = 0;
    GroupImpl* master = nullptr;
    std::vector<GroupImpl*> groups;
    Output* output = nullptr;
    bool realtime = false;
    // Frames rendered since init, the time base of channel delays and of update. It is atomic, so
    // getDSPClock can read it without the mutex.
    std::atomic<uint64_t> dspClock{0};

    // Lock-step rendering on the mixer thread: update asks for frames and waits.
    std::thread mixerThread;
    std::mutex mixerMutex;
    std::condition_variable mixerWake, mixerDone;
    // Frames asked for and not yet delivered. update sets it, and MixerLoop puts it back to 0 when
    // the last one is written, which is what update waits for.
    int64_t mixerRequest = 0;
    bool mixerQuit = false;
    ClockSource clock = nullptr;
    void* clockUser = nullptr;
    // The clock's reading at init, which matches dspClock 0.
    uint64_t clockOrigin = 0;
    std::vector<float> renderBuffer;

    // The stream thread and the streams it fills (streamsMutex guards the list).
    std::thread streamThread;
    std::mutex streamsMutex;
    std::condition_variable streamsWake;
    bool streamsQuit = false;
    std::vector<SoundImpl*> streams;
    // Sounds and units are listed so that System::release can free those their owner has not.
    std::vector<SoundImpl*> sounds;
    std::vector<DSPImpl*> dsps;
    // A unit's read callback runs without the mutex, so it may call the kit, and a thread the
    // script runtime stops there stalls nothing else; the block being mixed stays open meanwhile.
    // Units and groups released while a block is open are freed when it closes (the mixer may
    // still hold them), and a unit's release waits for a read of it running on another thread.
    bool blockOpen = false;
    std::vector<DSPImpl*> retiredUnits;
    std::vector<GroupImpl*> retiredGroups;
    std::condition_variable_any readDone;
    // The 3D reverbs, what the channels send them in a block (frames x output channels), and
    // the stereo buffers of their renderers.
    std::vector<ReverbImpl*> reverbs;
    std::vector<float> reverbSend, reverbInput, reverbWet;
    bool reverbSendOpen = false;
    // The drivers recording (guarded by mutex).
    std::vector<Recording> recordings;
    void AdvanceRecordings();
    Recording* FindRecording(int driver);

    Channel* TokenOf(int slot) const
    {
        // Packs, above four zero bits, 8 bits of serial, 12 bits of slot + 1, then the generation.
        // Serial 1, slot 0 and generation 1 give 0x100101, shifted to 0x1001010. The result names
        // one voice and is not an address, so it can outlive the voice and still be tested.
        const uintptr_t token = (uintptr_t(slots[size_t(slot)].generation) << 20 | uintptr_t(slot + 1) << 8 | serial) << 4;
        return reinterpret_cast<Channel*>(token);
    }
    void RenderFrames(float* out, int64_t frames);
    void RenderBlock(float* out, int frames);
    void RenderChannel(int slotIndex, int frames);
    void RenderGenerator(int slotIndex, int frames);
    float ChannelGain(int slotIndex);
    float ChannelPan(int slotIndex);
    double ChannelRateFactor(int slotIndex);
    struct SpeakerGains
    {
        float mono, left, right;
    };
    SpeakerGains ChannelSpeakerGains(int slotIndex);
    // The most channels of a sound frame the mixer reads.
    static constexpr int kMaxFrameChannels = 32;
    enum class FrameRead
    {
        kFrame,     // a frame was read and the channel goes on
        kLastFrame, // a frame was read and the sound ends after it
        kSilent,    // nothing to play yet (a stream waiting for its bytes)
        kEnded      // the sound has ended before this frame
    };
    FrameRead ReadStreamFrame(ChannelSlot& channel, double step, float* frame);
    void StartStream(SoundImpl& made, Decoder* decoder, const CreateSoundExInfo& ex);
    FrameRead ReadSampleFrame(ChannelSlot& channel, double step, float* frame);
    void RunUnit(DSPImpl& unit, float* mix, int frames);
    Result CallRead(DSPImpl& unit, int frames);
    void SendToReverb(const ChannelSlot& channel, const float* local, int frames);
    void RenderReverbs(int frames);
    float ReverbWeight(const ReverbImpl& reverb) const;
    void DetachUnit(DSPImpl& unit);
    int AllocateSlot(int priority);
    void MixGroup(GroupImpl& group, int frames);
    void StopSlot(int slot);
    bool ReadStreamFrames(SoundImpl& sound, int64_t first, int64_t count);
    void MixerLoop();
    void StreamLoop();
    bool FillStream(SoundImpl& sound);
    void RestartStream(SoundImpl& sound, int64_t frame);
};

// From serial to system, guarded by gSystemsMutex. A released system's entry becomes null, so its
// tokens no longer resolve until the serial is given out again.
SystemImpl* gSystems[kSystemTableSize] = {};
std::mutex gSystemsMutex;
// Goes round the table and does not take the lowest free entry, so a released serial is reused
// late.
uint32_t gNextSerial = 1;

// A channel token's system and slot, or null when the channel is no longer the one the token
// named. The caller holds the system's mutex afterwards when it got a slot.
struct ChannelRef
{
    SystemImpl* system = nullptr;
    ChannelSlot* slot = nullptr;
    int index = -1;
    // Held while the ref lives, which keeps the slot from being stopped or reused between the
    // check and the use. Being recursive, it can be taken again by a channel method called from
    // the rolloff callback.
    std::unique_lock<std::recursive_mutex> lock;
};

// Undoes TokenOf: it drops the four low bits, then takes 8 bits of serial, 12 bits of slot + 1 and
// the generation above them. A zero value gives serial 0 and an empty ref. The token is taken
// apart as a number and not followed as a pointer.
ChannelRef ResolveChannel(const Channel* channel)
{
    ChannelRef ref;
    const uintptr_t token = reinterpret_cast<uintptr_t>(channel) >> 4;
    const uint32_t serial = uint32_t(token & 0xff);
    const int index = int((token >> 8) & 0xfff) - 1;
    const uint32_t generation = uint32_t(token >> 20);
    SystemImpl* system = nullptr;
    {
        // The table's lock is let go before the system's mutex is taken, so the two are not held
        // together here.
        std::lock_guard<std::mutex> guard(gSystemsMutex);
        system = serial ? gSystems[serial] : nullptr;
    }
    if (!system || index < 0)
        return ref;
    ref.lock = std::unique_lock<std::recursive_mutex>(system->mutex);
    // Checked under the system's mutex, because until then the slot may be stopped and given to
    // another voice. The generation tells the two voices apart.
    if (index >= int(system->slots.size()) || !system->slots[size_t(index)].inUse ||
        system->slots[size_t(index)].generation != generation)
    {
        ref.lock.unlock();
        return ref;
    }
    ref.system = system;
    ref.slot = &system->slots[size_t(index)];
    ref.index = index;
    return ref;
}

// Opens a channel method: ref holds the system's mutex until the method returns, and a stale token
// leaves at once with kErrInvalidHandle. The return is hidden in here, so an output value that
// needs a default must be set before this line.
#define ORBEL_KIT_CHANNEL(ref)                                                                                                 \
    ChannelRef ref = ResolveChannel(this);                                                                                       \
    if (!ref.slot)                                                                                                               \
        return kErrInvalidHandle;

// Ends a voice and frees its slot; the sound itself is left alone. A slot that is already free
// returns early, so its generation does not move. The caller holds the mutex.
void SystemImpl::StopSlot(int slot)
{
    ChannelSlot& channel = slots[size_t(slot)];
    if (!channel.inUse)
        return;
    channel.inUse = false;
    channel.sound = nullptr;
    channel.generator = nullptr;
    channel.userData = nullptr;
    channel.tap.active = false;
    channel.tap.frames.clear();
    ++channel.generation;
    // Keeps the generation within 20 bits and away from 0: after 0xfffff comes 1 again.
    if ((channel.generation & 0xfffffu) == 0)
        channel.generation = 1;
}

// ---- streams

void SystemImpl::RestartStream(SoundImpl& sound, int64_t frame)
{
    // Held over the seek too, so the stream thread is not in the middle of a chunk from the old
    // place. The ring is then emptied and numbered from the frame sought, which keeps ring indices
    // in step with the channel's position.
    std::lock_guard<std::mutex> guard(sound.streamMutex);
    if (sound.decoder)
        sound.decoder->SeekFrame(frame);
    sound.ringStart = frame;
    sound.ringCount = 0;
    sound.decodedFrames = frame;
    sound.streamEnded = false;
    sound.streamStarving = false;
    // The stream thread may be asleep on its timeout; this lets it fill the empty ring at once.
    streamsWake.notify_all();
}

// One chunk decoded into the ring when there is room; false when nothing was done.
bool SystemImpl::FillStream(SoundImpl& sound)
{
    std::unique_lock<std::mutex> guard(sound.streamMutex);
    // Room for a whole chunk is required, so a chunk is not split between passes. As the ring
    // holds three chunks, decoding goes on once the mixer has used up one of them.
    if (!sound.decoder || sound.streamEnded || sound.ringCapacity - sound.ringCount < sound.chunkFrames)
        return false;
    sound.chunk.resize(size_t(sound.chunkFrames) * sound.channels);
    int64_t got = sound.decoder->Read(sound.chunk.data(), sound.chunkFrames);
    if (got <= 0)
    {
        // Reading nothing can mean two things. Here the bytes have yet to arrive, so the stream is
        // marked starving and tried again on a later pass; it has not ended.
        if (sound.decoder->NotReady())
        {
            sound.streamStarving = true;
            sound.streamFilled.notify_all();
            return false;
        }
        // At the end of a looping stream the decoder goes back to frame 0 and the read is
        // repeated. Only the decoder rewinds: ringStart and ringCount go on counting, so frame
        // numbers rise past the sound's length. With nothing decoded so far the stream simply
        // ends.
        if (sound.streamLoops && sound.decodedFrames > 0 && sound.decoder->SeekFrame(0))
            got = sound.decoder->Read(sound.chunk.data(), sound.chunkFrames);
        // Still nothing: the stream does not loop, the seek failed or the start gave no frames.
        // Readers waiting in ReadStreamFrames are woken, so they do not wait for frames that will
        // not come.
        if (got <= 0)
        {
            sound.streamEnded = true;
            sound.streamFilled.notify_all();
            return false;
        }
    }
    sound.streamStarving = false;
    // Copied frame by frame, because the chunk may run over the ring's end: with capacity 300,
    // ringStart 250 and ringCount 40, the first frame goes to place 290 and the eleventh to place
    // 0.
    for (int64_t f = 0; f < got; ++f)
    {
        const int64_t at = (sound.ringStart + sound.ringCount + f) % sound.ringCapacity;
        std::memcpy(&sound.ring[size_t(at) * sound.channels], &sound.chunk[size_t(f) * sound.channels],
                    sizeof(float) * sound.channels);
    }
    sound.ringCount += got;
    sound.decodedFrames += got;
    sound.streamFilled.notify_all();
    return true;
}

// The stream thread's loop. It holds streamsMutex over a whole pass, decoding included, and lets
// go of it only while waiting, so the list cannot change under the loop.
void SystemImpl::StreamLoop()
{
    std::unique_lock<std::mutex> guard(streamsMutex);
    while (!streamsQuit)
    {
        bool worked = false;
        // The call stands before the ||, so a stream is still served when an earlier one already
        // had work.
        for (SoundImpl* sound : streams)
            worked = FillStream(*sound) || worked;
        // Sleeps only when a pass decoded nothing. The timeout makes sure a starving stream is
        // asked again even if no one signals; it is shorter when the output is realtime.
        if (!worked)
            streamsWake.wait_for(guard, std::chrono::milliseconds(realtime ? 5 : 50));
    }
}

// Makes decoded frames [first, first + count) available; false when the stream ended before or
// is starving (its bytes have not arrived).
bool SystemImpl::ReadStreamFrames(SoundImpl& sound, int64_t first, int64_t count)
{
    std::unique_lock<std::mutex> guard(sound.streamMutex);
    // Frames before first are no longer needed.
    if (first > sound.ringStart)
    {
        const int64_t drop = std::min(first - sound.ringStart, sound.ringCount);
        sound.ringStart += drop;
        sound.ringCount -= drop;
        if (sound.ringCount == 0)
            sound.ringStart = first;
        streamsWake.notify_all();
    }
    // Blocks the mixer until the frames are there, so a slow decoder delays the mix and does not
    // leave a gap in it. An ended or starving stream breaks the wait. Waiting lets go of
    // streamMutex, which the stream thread needs to fill the ring.
    while (sound.ringStart + sound.ringCount < first + count && !sound.streamEnded && !sound.streamStarving)
    {
        streamsWake.notify_all();
        sound.streamFilled.wait_for(guard, std::chrono::milliseconds(100));
    }
    // Can be false with one of two frames held, at a stream's last frame; ReadStreamFrame sorts
    // that case out.
    return sound.ringStart + sound.ringCount >= first + count;
}

// ---- mixing

// The channel's volume with its 3D distance gain.
float SystemImpl::ChannelGain(int slotIndex)
{
    ChannelSlot& channel = slots[size_t(slotIndex)];
    // A muted channel is still rendered, so its position moves on and it is at the right place
    // when unmuted.
    float gain = channel.mute ? 0.0f : channel.volume;
    // Without a callback a 3D channel keeps its plain volume. The callback's result is held to
    // 0..1, so distance can lower the volume but not raise it.
    if ((channel.mode & k3D) && rolloff)
    {
        const float dx = channel.position3D.x - listenerPosition.x, dy = channel.position3D.y - listenerPosition.y,
                    dz = channel.position3D.z - listenerPosition.z;
        gain *= std::clamp(rolloff(TokenOf(slotIndex), std::sqrt(dx * dx + dy * dy + dz * dz)), 0.0f, 1.0f);
    }
    return gain;
}

namespace
{
float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Minus(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The listener's right: up x forward, in the engine's left-handed axes (+x right, +y up, +z ahead).
Vector RightOf(const Vector& up, const Vector& forward)
{
    // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0).
    return {up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z, up.x * forward.y - up.y * forward.x};
}
} // namespace

// The channel's left-right pan. A 3D channel blends its own pan with where it lies from the
// listener, by its pan level: the cosine of its angle to the listener's right, narrowed by its
// spread (the cosine of half the spread: 180 degrees sounds from both sides alike, 360 swaps them).
float SystemImpl::ChannelPan(int slotIndex)
{
    const ChannelSlot& channel = slots[size_t(slotIndex)];
    // A 2D channel, or a 3D one at pan level 0, keeps the pan set on it.
    if (!(channel.mode & k3D) || channel.panLevel3D <= 0.0f)
        return channel.pan;
    const Vector offset = Minus(channel.position3D, listenerPosition);
    const Vector right = RightOf(listenerUp, listenerForward);
    const float distance = std::sqrt(Dot(offset, offset)), rightLength = std::sqrt(Dot(right, right));
    float positional = 0.0f;
    // At the listener's own place, or with forward parallel to up, there is no direction to take,
    // and the positional pan stays 0 where the division would fail. Otherwise a source at (3, 0,
    // 4) from a listener at the origin facing +z lies at 3 / 5 = 0.6 to the right.
    if (distance > 1e-6f && rightLength > 1e-6f && std::isfinite(distance) && std::isfinite(rightLength))
        positional = std::clamp(Dot(offset, right) / (distance * rightLength), -1.0f, 1.0f);
    positional *= std::cos(channel.spread3D * 0.5f * 3.14159265f / 180.0f);
    const float level = std::min(channel.panLevel3D, 1.0f);
    // Own pan -0.2, positional pan 0.6 and level 0.5 give -0.1 + 0.3 = 0.2.
    return std::clamp(channel.pan * (1.0f - level) + positional * level, -1.0f, 1.0f);
}

// The Doppler shift of a 3D channel: (c + listener speed towards the source) over (c + source
// speed away from the listener), both scaled by the system's Doppler scale and the channel's
// Doppler level, with c the speed of sound (340 metres a second in the distance units) and
// each speed kept below c so the factor stays positive and finite.
double SystemImpl::ChannelRateFactor(int slotIndex)
{
    const ChannelSlot& channel = slots[size_t(slotIndex)];
    const double scale = double(dopplerScale) * double(channel.dopplerLevel3D);
    // A scale of 0 turns the shift off. Because the test is negated, NaN lands here too.
    if (!(channel.mode & k3D) || !(scale > 0.0))
        return 1.0;
    const Vector offset = Minus(channel.position3D, listenerPosition);
    const double distance = std::sqrt(double(Dot(offset, offset)));
    if (!(distance > 1e-6) || !std::isfinite(distance))
        return 1.0;
    const double c = 340.0 / double(distanceFactor);
    // Both speeds are taken along the line from listener to source: towards is positive when the
    // listener closes in, away is positive when the source moves off.
    const double towards = double(Dot(listenerVelocity, offset)) / distance * scale;
    const double away = double(Dot(channel.velocity3D, offset)) / distance * scale;
    if (!std::isfinite(towards) || !std::isfinite(away))
        return 1.0;
    const double limit = 0.99 * c;
    // With c at 340, a listener closing in at 34 on a still source gives 374 / 340 = 1.1. A source
    // coming in at 34 has away at -34 and gives 340 / 306, about 1.11.
    return (c + std::clamp(towards, -limit, limit)) / (c + std::clamp(away, -limit, limit));
}

// The unit processes the mix in place: its output starts as a copy of its input, so whatever
// it leaves unwritten passes through.
void SystemImpl::RunUnit(DSPImpl& unit, float* mix, int frames)
{
    // Such a unit leaves the mix as it is and costs no copying.
    if (unit.bypass || !unit.active || (!unit.read && !unit.effect))
        return;
    const size_t count = size_t(frames) * outputChannels;
    unit.input.assign(mix, mix + count);
    // When a callback returns an error the copy back into the mix is skipped, and the mix stays as
    // it was.
    unit.output.assign(mix, mix + count);
    // A built-in effect runs with the mutex held, so setParameter cannot change it in mid-block; a
    // custom callback goes through CallRead, which lets the mutex go.
    if (unit.effect)
    {
        unit.effect->Process(unit.input.data(), unit.output.data(), frames, outputChannels);
        std::memcpy(mix, unit.output.data(), count * sizeof(float));
    }
    else if (CallRead(unit, frames) == kOK)
        std::memcpy(mix, unit.output.data(), count * sizeof(float));
    // The unit was released from inside its own read. Its buffers were in use up to here, so it
    // joins the retired list and RenderBlock frees it at the end of the block.
    if (unit.released && unit.calls == 0)
    {
        unit.released = false;
        retiredUnits.push_back(&unit);
    }
}

// The read callback over the unit's own buffers, with the mutex let go for the call (the mixer
// holds it once, in RenderBlock): the open block keeps the unit's memory, and its release
// waits for the call, so the callback's own data outlives it too.
Result SystemImpl::CallRead(DSPImpl& unit, int frames)
{
    const DSPReadCallback read = unit.read;
    // Counted as running before the mutex is let go, so a DSP::release on another thread sees the
    // call and waits for it. The thread id lets a release from inside the callback be told apart,
    // as that one must not wait for itself.
    ++unit.calls;
    unit.caller = std::this_thread::get_id();
    // One unlock frees a recursive mutex only when it is held once, so nothing on the way from
    // RenderBlock to here may keep a second lock on it.
    mutex.unlock();
    const Result result = read(&unit, unit.input.data(), unit.output.data(), unsigned(frames), outputChannels, outputChannels);
    mutex.lock();
    --unit.calls;
    // Wakes a DSP::release waiting for the count to reach 0; it goes on when the mixer next lets
    // go of the mutex.
    readDone.notify_all();
    return result;
}

// Takes a unit out of where it is used: its group's chain, and a channel that plays it. addDSP and
// playDSP call this first, so a unit sits in one place at a time and its buffers serve one user.
void SystemImpl::DetachUnit(DSPImpl& unit)
{
    if (unit.group)
    {
        auto& chain = unit.group->dsps;
        chain.erase(std::remove(chain.begin(), chain.end(), &unit), chain.end());
        unit.group = nullptr;
    }
    for (int i = 0; i < int(slots.size()); ++i)
        if (slots[size_t(i)].inUse && slots[size_t(i)].generator == &unit)
            StopSlot(i);
}

// A generator channel: its unit writes over silence; volume, pan and 3D gain follow.
void SystemImpl::RenderGenerator(int slotIndex, int frames)
{
    ChannelSlot& channel = slots[size_t(slotIndex)];
    const int oc = outputChannels;
    const SpeakerGains gains = ChannelSpeakerGains(slotIndex);
    std::vector<float> local(size_t(frames) * oc, 0.0f);
    // Remembered so that the voice can be recognised after the callback; inUse alone would also be
    // true for a new voice in the same slot.
    const uint32_t generation = channel.generation;
    RunUnit(*channel.generator, local.data(), frames);
    // The unit's read ran without the mutex: the channel may have stopped (or its slot been
    // taken by another) meanwhile, and its group changed.
    if (!channel.inUse || channel.generation != generation)
        return;
    // Looked up after the unit has run, since the channel may have been moved or its group
    // released during the call.
    GroupImpl& group = channel.group ? *channel.group : *master;
    const uint64_t clockNow = dspClock.load();
    bool ended = false;
    for (int i = 0; i < frames; ++i)
    {
        const uint64_t at = clockNow + uint64_t(i);
        float* out = &local[size_t(i) * oc];
        // The unit has filled the whole block already, so frames outside the start and end times
        // are silenced here. With start 1000 and a block that begins at 960, frames 0 to 39 are
        // cleared. Once the end is reached, ended keeps the rest silent.
        if ((channel.hasStart && at < channel.startClock) || ended || (channel.hasEnd && at >= channel.endClock))
        {
            ended = ended || (channel.hasEnd && at >= channel.endClock);
            std::fill(out, out + oc, 0.0f);
            continue;
        }
        // The first two outputs get the left and right gains and further ones the plain gain,
        // which a mono output gets as well.
        for (int c = 0; c < oc; ++c)
            out[c] *= oc >= 2 && c == 0 ? gains.left : oc >= 2 && c == 1 ? gains.right : gains.mono;
    }
    // Recorded after the channel's gains and before the group's units and volume.
    channel.tap.Record(local.data(), frames, oc);
    SendToReverb(channel, local.data(), frames);
    for (size_t k = 0; k < local.size(); ++k)
        group.mix[k] += local[k];
    if (ended)
        StopSlot(slotIndex);
}

// A channel's gain on a mono output, and on the left and right of a stereo one.
SystemImpl::SpeakerGains SystemImpl::ChannelSpeakerGains(int slotIndex)
{
    const float gain = ChannelGain(slotIndex);
    const float pan = ChannelPan(slotIndex);
    // Panning lowers the far side and leaves the near one at full gain: gain 1 and pan 0.6 give
    // left 0.4 and right 1.
    return {gain, gain * (pan > 0.0f ? 1.0f - pan : 1.0f), gain * (pan < 0.0f ? 1.0f + pan : 1.0f)};
}

// The stream's frame at the channel's position, linearly between its two neighbours, from the
// decoded ring; the position moves on by the step (never backwards: streams play forwards).
SystemImpl::FrameRead SystemImpl::ReadStreamFrame(ChannelSlot& channel, double step, float* frame)
{
    SoundImpl& sound = *channel.sound;
    const int sc = sound.channels;
    // Position 10.25 reads frames 10 and 11 with fraction 0.25.
    const int64_t whole = int64_t(std::floor(channel.position));
    const float fraction = float(channel.position - double(whole));
    // Not getting both frames has three causes. A starving stream gives silence and leaves the
    // position where it is, so nothing is skipped. If the frame itself is missing, the stream has
    // ended. If only the next one is missing, this is the last frame, read below without a
    // neighbour.
    if (!ReadStreamFrames(sound, whole, 2))
    {
        std::unique_lock<std::mutex> guard(sound.streamMutex);
        if (sound.streamStarving)
            return FrameRead::kSilent; // silence until the bytes arrive
        if (sound.ringStart + sound.ringCount <= whole)
            return FrameRead::kEnded;
    }
    std::unique_lock<std::mutex> guard(sound.streamMutex);
    const bool haveNext = sound.ringStart + sound.ringCount > whole + 1;
    const int64_t a = whole % sound.ringCapacity, b = (whole + 1) % sound.ringCapacity;
    for (int c = 0; c < sc && c < kMaxFrameChannels; ++c)
    {
        const float va = sound.ring[size_t(a) * sc + c];
        const float vb = haveNext ? sound.ring[size_t(b) * sc + c] : va;
        frame[c] = va + (vb - va) * fraction;
    }
    channel.position += std::max(step, 0.0);
    return FrameRead::kFrame;
}

// The sample's frame at the channel's position, linearly between its two neighbours (the next of
// the last frame is the first when the channel loops); the position moves on by the step in
// either direction, wrapping when it loops. The frame read is the last one of a channel that
// runs off either end without looping.
SystemImpl::FrameRead SystemImpl::ReadSampleFrame(ChannelSlot& channel, double step, float* frame)
{
    const SoundImpl& sound = *channel.sound;
    const int sc = sound.channels;
    const bool loops = (channel.mode & kLoopNormal) != 0;
    const int64_t length = sound.lengthFrames;
    if (length <= 0)
        return FrameRead::kEnded;
    const int64_t whole = int64_t(std::floor(channel.position));
    const float fraction = float(channel.position - double(whole));
    int64_t next = whole + 1;
    // Without looping the last frame is its own neighbour, which keeps the read inside data.
    if (next >= length)
        next = loops ? 0 : whole;
    const int bytes = sound.BytesPerSample();
    const uint8_t* pa = sound.data + size_t(whole) * sc * bytes;
    const uint8_t* pb = sound.data + size_t(next) * sc * bytes;
    for (int c = 0; c < sc && c < kMaxFrameChannels; ++c)
    {
        const float va = ReadSampleValue(pa + c * bytes, sound.format);
        const float vb = ReadSampleValue(pb + c * bytes, sound.format);
        // Values 0.4 and 0.8 at position 2.25 give 0.4 + 0.4 x 0.25 = 0.5.
        frame[c] = va + (vb - va) * fraction;
    }
    channel.position += step;
    if (channel.position >= double(length) || channel.position < 0.0)
    {
        if (!loops)
            return FrameRead::kLastFrame;
        // fmod also handles a step longer than the sound. It keeps the sign, so running backwards
        // needs the length added: length 100 and position -0.5 give 99.5.
        channel.position = std::fmod(channel.position, double(length));
        if (channel.position < 0.0)
            channel.position += double(length);
    }
    return FrameRead::kFrame;
}

namespace
{
// One frame of a sound's channels onto the output's: mono to both sides, stereo side by side,
// anything onto a mono output as the channels' average; channels past the second at the plain gain.
void PlaceFrame(const float* frame, int soundChannels, float* out, int outputChannels, const SystemImpl::SpeakerGains& gains)
{
    if (soundChannels == 1)
    {
        if (outputChannels == 1)
            out[0] = frame[0] * gains.mono;
        else
        {
            out[0] = frame[0] * gains.left;
            out[1] = frame[0] * gains.right;
        }
    }
    else if (outputChannels == 1)
    {
        float sum = 0.0f;
        for (int c = 0; c < soundChannels && c < SystemImpl::kMaxFrameChannels; ++c)
            sum += frame[c];
        // Stereo values 0.2 and 0.6 come out as 0.4 at gain 1.
        out[0] = sum / float(soundChannels) * gains.mono;
    }
    else
    {
        out[0] = frame[0] * gains.left;
        out[1] = frame[1] * gains.right;
        // Channels the output lacks are dropped; outputs the sound lacks keep the zeros of the
        // caller's buffer.
        for (int c = 2; c < outputChannels && c < soundChannels; ++c)
            out[c] = frame[c] * gains.mono;
    }
}
} // namespace

void SystemImpl::RenderChannel(int slotIndex, int frames)
{
    ChannelSlot& channel = slots[size_t(slotIndex)];
    // Without a sound the slot plays a unit; with neither it has no source and is given back.
    if (channel.sound == nullptr)
    {
        if (channel.generator)
            RenderGenerator(slotIndex, frames);
        else
            StopSlot(slotIndex);
        return;
    }
    SoundImpl& sound = *channel.sound;
    GroupImpl& group = channel.group ? *channel.group : *master;
    const int oc = outputChannels;
    const uint64_t clockNow = dspClock.load();
    // Sound frames per output frame: a 22050 Hz sound on a 44100 Hz output steps by 0.5. Step and
    // gains are worked out once for the block, so a change of volume, pan or place is heard from
    // the next block on.
    const double step = double(channel.frequency) * ChannelRateFactor(slotIndex) / double(sampleRate);
    const SpeakerGains gains = ChannelSpeakerGains(slotIndex);
    std::vector<float> local(size_t(frames) * oc, 0.0f);
    // As wide as the frame readers go; further channels of a sound are left out.
    float frame[kMaxFrameChannels];
    bool ended = false;
    for (int i = 0; i < frames && !ended; ++i)
    {
        const uint64_t at = clockNow + uint64_t(i);
        // The position does not move before the start time, so the first frame read falls exactly
        // on the output frame asked for.
        if (channel.hasStart && at < channel.startClock)
            continue;
        if (channel.hasEnd && at >= channel.endClock)
        {
            ended = true;
            break;
        }
        const FrameRead read = sound.isStream ? ReadStreamFrame(channel, step, frame) : ReadSampleFrame(channel, step, frame);
        // The output frame stays zero, and the loop goes on because the bytes may arrive within
        // this block.
        if (read == FrameRead::kSilent)
            continue;
        if (read == FrameRead::kEnded)
        {
            ended = true;
            break;
        }
        // The last frame is still placed below; the flag then ends the loop.
        ended = read == FrameRead::kLastFrame;
        PlaceFrame(frame, sound.channels, &local[size_t(i) * oc], oc, gains);
    }
    channel.tap.Record(local.data(), frames, oc);
    SendToReverb(channel, local.data(), frames);
    // Added and not stored, since other channels of the group share this mix.
    for (size_t k = 0; k < local.size(); ++k)
        group.mix[k] += local[k];
    // Done last: from here the slot may go to another voice.
    if (ended)
        StopSlot(slotIndex);
}

void SystemImpl::SendToReverb(const ChannelSlot& channel, const float* local, int frames)
{
    // With no active reverb reverbSend is not prepared for this block and must not be touched. The
    // negated test also turns a NaN gain away.
    if (!reverbSendOpen || !(channel.reverbSendGain > 0.0f))
        return;
    const size_t count = size_t(frames) * outputChannels;
    for (size_t k = 0; k < count; ++k)
        reverbSend[k] += local[k] * channel.reverbSendGain;
}

// All of the reverb within its minimum distance of the listener, nothing from its maximum on,
// and linearly between.
float SystemImpl::ReverbWeight(const ReverbImpl& reverb) const
{
    const Vector offset = Minus(listenerPosition, reverb.position);
    const float distance = std::sqrt(Dot(offset, offset));
    // Testing the maximum first also covers equal distances: one of the two returns is then taken,
    // and the division below does not meet a zero.
    if (!std::isfinite(distance) || distance >= reverb.maxDistance)
        return 0.0f;
    if (distance <= reverb.minDistance)
        return 1.0f;
    // Minimum 10, maximum 30 and distance 15 give 15 / 20 = 0.75.
    return (reverb.maxDistance - distance) / (reverb.maxDistance - reverb.minDistance);
}

// Each active reverb renders the send weighted by the listener's place; the wet signals join the
// master group's mix.
void SystemImpl::RenderReverbs(int frames)
{
    if (!reverbSendOpen)
        return;
    const int oc = outputChannels;
    // The renderers work in stereo whatever the output has. A mono send is doubled on the way in,
    // and the two wet sides are averaged on the way out.
    reverbInput.resize(size_t(frames) * 2);
    reverbWet.resize(size_t(frames) * 2);
    for (ReverbImpl* reverb : reverbs)
    {
        if (!reverb->active || !reverb->renderer)
            continue;
        const float weight = ReverbWeight(*reverb);
        // The input is built again for each reverb, because the weights differ.
        for (int f = 0; f < frames; ++f)
        {
            const float* frame = &reverbSend[size_t(f) * oc];
            reverbInput[size_t(f) * 2] = frame[0] * weight;
            reverbInput[size_t(f) * 2 + 1] = (oc > 1 ? frame[1] : frame[0]) * weight;
        }
        reverb->renderer->Process(reverbInput.data(), reverbWet.data(), frames);
        for (int f = 0; f < frames; ++f)
        {
            const float* wet = &reverbWet[size_t(f) * 2];
            // The wet signal is added before MixGroup runs, so it passes the master's units and
            // volume like the rest.
            float* out = &master->mix[size_t(f) * oc];
            if (oc == 1)
                out[0] += 0.5f * (wet[0] + wet[1]);
            else
            {
                out[0] += wet[0];
                out[1] += wet[1];
            }
        }
    }
}

// Sums the tree from the leaves up: child groups first, then this group's units over the sum, then
// mute or volume, then the tap. Units therefore hear the signal before the group's volume, and the
// parent gets it after.
void SystemImpl::MixGroup(GroupImpl& group, int frames)
{
    const size_t count = size_t(frames) * outputChannels;
    // A read callback may change the tree or the chain while it runs: the loops go over copies,
    // and skip what has left the group since (its memory stays until the block closes).
    for (GroupImpl* child : std::vector<GroupImpl*>(group.children))
    {
        if (child->parent != &group)
            continue;
        MixGroup(*child, frames);
        for (size_t k = 0; k < count; ++k)
            group.mix[k] += child->mix[k];
    }
    for (DSPImpl* unit : std::vector<DSPImpl*>(group.dsps))
        if (unit->group == &group)
            RunUnit(*unit, group.mix.data(), frames);
    const float gain = group.mute ? 0.0f : group.volume;
    for (size_t k = 0; k < count; ++k)
        group.mix[k] *= gain;
    group.tap.Record(group.mix.data(), frames, outputChannels);
}

// A pause holds for the groups below as well, so the walk goes up to the root. RenderBlock skips a
// held channel, whose position then stands still.
bool IsGroupPaused(const GroupImpl* group)
{
    for (; group; group = group->parent)
        if (group->paused)
            return true;
    return false;
}

// Renders one block into out. frames must not exceed dspBufferLength, the length of the group
// mixes, and the caller must not hold the mutex, because CallRead lets go of it only once.
void SystemImpl::RenderBlock(float* out, int frames)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    blockOpen = true;
    const size_t count = size_t(frames) * outputChannels;
    for (GroupImpl* group : groups)
        std::fill(group->mix.begin(), group->mix.begin() + count, 0.0f);
    // Decided once for the block, so a reverb switched on while a callback runs waits for the next
    // block and does not read a send that was not prepared.
    reverbSendOpen = std::any_of(reverbs.begin(), reverbs.end(), [](const ReverbImpl* r) { return r->active && r->renderer; });
    if (reverbSendOpen)
        reverbSend.assign(count, 0.0f);
    for (int i = 0; i < int(slots.size()); ++i)
        if (slots[size_t(i)].inUse && !slots[size_t(i)].paused && !IsGroupPaused(slots[size_t(i)].group))
            RenderChannel(i, frames);
    RenderReverbs(frames);
    // Groups that hang from no tree still take their channels' frames, which then go nowhere.
    MixGroup(*master, frames);
    std::memcpy(out, master->mix.data(), count * sizeof(float));
    // Moved on only after mixing: during the block dspClock is the time of its first frame, to
    // which the delay tests add their frame index.
    dspClock.fetch_add(uint64_t(frames));
    blockOpen = false;
    // Freed under the mutex, once the block no longer uses any of them.
    for (DSPImpl* unit : retiredUnits)
        KitDelete(unit, kMemoryNormal);
    retiredUnits.clear();
    for (GroupImpl* group : retiredGroups)
        KitDelete(group, kMemoryNormal);
    retiredGroups.clear();
}

// Cuts a request into blocks that fit the group mixes: 2500 frames at a block length of 1024
// become 1024, 1024 and 452.
void SystemImpl::RenderFrames(float* out, int64_t frames)
{
    int64_t done = 0;
    while (done < frames)
    {
        const int block = int(std::min<int64_t>(frames - done, dspBufferLength));
        RenderBlock(out + size_t(done) * outputChannels, block);
        done += block;
    }
}

// The mixer thread of an output that is not realtime. It reads the request under the lock, renders
// without it, and clears the request only after the last block is written, so update returns with
// the output complete.
void SystemImpl::MixerLoop()
{
    std::unique_lock<std::mutex> guard(mixerMutex);
    while (true)
    {
        // The predicate sends a wake-up without cause back to sleep, and catches a request made
        // before the wait began.
        mixerWake.wait(guard, [&] { return mixerQuit || mixerRequest > 0; });
        if (mixerQuit)
            break;
        const int64_t frames = mixerRequest;
        guard.unlock();
        int64_t done = 0;
        while (done < frames)
        {
            const int block = int(std::min<int64_t>(frames - done, dspBufferLength));
            renderBuffer.resize(size_t(block) * outputChannels);
            RenderBlock(renderBuffer.data(), block);
            output->Write(renderBuffer.data(), block);
            done += block;
        }
        guard.lock();
        mixerRequest = 0;
        mixerDone.notify_all();
    }
}

// The callback init hands to a realtime output; user is the SystemImpl given along with it.
void RealtimePull(void* user, float* destination, int frames)
{
    static_cast<SystemImpl*>(user)->RenderFrames(destination, frames);
}

SystemImpl* Impl(System* system)
{
    return static_cast<SystemImpl*>(system);
}

// Joins a surrogate pair into one code point: D83D DE00 becomes 0x1F600 and is written as F0 9F 98
// 80. Looking one unit ahead stays inside the text, as at worst it meets the closing zero. A
// surrogate without its partner is written as three bytes of its own.
void ConvertWideName(const char* name, std::string& out)
{
    // UTF-16 units up to a zero unit, into UTF-8.
    const uint16_t* units = reinterpret_cast<const uint16_t*>(name);
    for (size_t i = 0; units[i] != 0; ++i)
    {
        uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80)
            out.push_back(char(c));
        else if (c < 0x800)
        {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}
} // namespace

// ---- memory

void* KitAlloc(size_t size, uint32_t type)
{
    // Tested before the cast to unsigned that the callback's signature needs, and for malloc as
    // well, so both ways have the same limit.
    if (size > kLargestBlock)
        return nullptr;
    return gAlloc ? gAlloc(unsigned(size), type, "AudioKit") : std::malloc(size);
}

void* KitRealloc(void* pointer, size_t size, uint32_t type)
{
    // A refusal leaves the old block untouched and still the caller's, as a failed realloc does.
    if (size > kLargestBlock)
        return nullptr;
    return gRealloc ? gRealloc(pointer, unsigned(size), type, "AudioKit") : std::realloc(pointer, size);
}

void KitFree(void* pointer, uint32_t type)
{
    // Null is allowed, so a stream, which has no sample data, is released without a test, and a
    // callback does not see the null.
    if (!pointer)
        return;
    if (gFree)
        gFree(pointer, type, "AudioKit");
    else
        std::free(pointer);
}

Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                         MemoryFreeCallback free, uint32_t)
{
    // A block must go back to the allocator it came from, so the callbacks cannot change while a
    // system lives.
    if (gLiveSystems.load() != 0)
        return kErrInitialized;
    if (pool || poolLength)
        return kErrUnsupported;
    // The allocating and the freeing callback come as a pair, and a realloc callback needs that
    // pair.
    if ((alloc == nullptr) != (free == nullptr) || (realloc && !alloc))
        return kErrInvalidParam;
    gAlloc = alloc;
    gRealloc = realloc;
    gFree = free;
    return kOK;
}

// init reads both values when it opens the output, so they must be set before that. A null path
// becomes an empty string.
void SetDefaultOutput(OutputType output, const char* wavPath)
{
    gDefaultOutput = output;
    gDefaultWavPath = wavPath ? wavPath : "";
}

// Applies to systems created afterwards, since System_Create copies the clock and its user
// pointer.
void SetDefaultClock(ClockSource clock, void* user)
{
    gDefaultClock = clock;
    gDefaultClockUser = user;
}

void SetDefaultDriverSpeakerMode(int speakerMode)
{
    gDefaultDriverSpeakerMode = speakerMode;
}

// ---- system

Result System_Create(System** system)
{
    if (!system)
        return kErrInvalidParam;
    SystemImpl* impl = KitNew<SystemImpl>(kMemoryNormal);
    if (!impl)
        return kErrMemory;
    {
        std::lock_guard<std::mutex> guard(gSystemsMutex);
        // 255 tries visit the entries 1 to 255 once. If none is free, the serial stays 0 and
        // creation fails below.
        for (int tries = 0; tries < kSystemTableSize - 1; ++tries)
        {
            const uint32_t serial = gNextSerial;
            // After 255 comes 255 % 255 + 1 = 1, so 0 is passed over.
            gNextSerial = gNextSerial % (kSystemTableSize - 1) + 1;
            if (!gSystems[serial])
            {
                impl->serial = serial;
                gSystems[serial] = impl;
                break;
            }
        }
    }
    if (impl->serial == 0)
    {
        KitDelete(impl, kMemoryNormal);
        return kErrMemory;
    }
    // The user pointer belongs to the default clock and is handed on only together with it.
    impl->clock = gDefaultClock ? gDefaultClock : &MonotonicNanoseconds;
    impl->clockUser = gDefaultClock ? gDefaultClockUser : nullptr;
    ++gLiveSystems;
    *system = impl;
    return kOK;
}

Result System::release()
{
    SystemImpl* self = Impl(this);
    // Comes first because it joins the mixer and stream threads, so what is freed below is no
    // longer used by them.
    close();
    // release takes the sound off this list itself, so the loop runs until the list is empty and
    // holds no iterator into it. Units and reverbs go the same way.
    while (!self->sounds.empty())
        self->sounds.back()->release();
    while (!self->dsps.empty())
        self->dsps.back()->release();
    while (!self->reverbs.empty())
        self->reverbs.back()->release();
    {
        // Once the entry is null, the system's channel tokens resolve to nothing.
        std::lock_guard<std::mutex> guard(gSystemsMutex);
        gSystems[self->serial] = nullptr;
    }
    --gLiveSystems;
    KitDelete(self, kMemoryNormal);
    return kOK;
}

namespace
{
// Auto-detect is resolved anew at each call, so it follows SetDefaultOutput until init opens an
// output.
int EffectiveOutput(const SystemImpl& system)
{
    return system.requestedOutput == kOutputAutoDetect ? int(gDefaultOutput) : system.requestedOutput;
}
} // namespace

Result System::getNumDrivers(int* count)
{
    if (!count)
        return kErrInvalidParam;
    switch (EffectiveOutput(*Impl(this)))
    {
    case kOutputWavWriter:
        *count = 1;
        break;
    case kOutputSoundCard:
        *count = CountSoundCardDevices();
        break;
    default:
        *count = 0;
        break;
    }
    return kOK;
}

Result System::setOutput(int output)
{
    if (Impl(this)->initialized)
        return kErrInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound && output != kOutputWavWriter && output != kOutputSoundCard)
        return kErrInvalidParam;
    Impl(this)->requestedOutput = output;
    return kOK;
}

Result System::getOutput(int* output)
{
    if (!output)
        return kErrInvalidParam;
    *output = EffectiveOutput(*Impl(this));
    return kOK;
}

Result System::getDriver(int* driver)
{
    if (!driver)
        return kErrInvalidParam;
    *driver = 0;
    return kOK;
}

Result System::setDriver(int driver)
{
    int count = 0;
    getNumDrivers(&count);
    // Driver 0 is accepted even when no driver is listed, so choosing the default succeeds without
    // a sound card.
    return driver == 0 || (driver > 0 && driver < count) ? kOK : kErrInvalidParam;
}

Result System::getDriverCaps(int, unsigned int* caps, int* controlPanelRate, int* speakerMode)
{
    if (caps)
        *caps = 0;
    if (controlPanelRate)
        *controlPanelRate = 44100;
    if (speakerMode)
        *speakerMode = gDefaultDriverSpeakerMode;
    return kOK;
}

Result System::setSpeakerMode(int speakerMode)
{
    if (Impl(this)->initialized)
        return kErrInitialized;
    if (speakerMode < 0 || speakerMode >= kSpeakerModeCount)
        return kErrInvalidParam;
    Impl(this)->speakerMode = speakerMode;
    return kOK;
}

Result System::getSpeakerMode(int* speakerMode)
{
    if (!speakerMode)
        return kErrInvalidParam;
    *speakerMode = Impl(this)->speakerMode;
    return kOK;
}

Result System::setSoftwareFormat(int sampleRate, int format, int numOutputChannels, int maxInputChannels, int)
{
    SystemImpl* self = Impl(this);
    if (self->initialized)
        return kErrInitialized;
    // An output channel count of 0 is allowed and leaves the choice to the speaker mode. The
    // format must be a known one but is not stored.
    if (sampleRate < 8000 || sampleRate > 192000 || numOutputChannels < 0 || numOutputChannels > 8 || maxInputChannels < 1 ||
        maxInputChannels > 32 || format < kFormatPCM8 || format > kFormatPCMFloat)
        return kErrInvalidParam;
    self->sampleRate = sampleRate;
    self->outputChannelsAsked = numOutputChannels;
    self->maxInputChannels = maxInputChannels;
    return kOK;
}

Result System::getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels, int* resampler,
                                 int* bits)
{
    SystemImpl* self = Impl(this);
    if (sampleRate)
        *sampleRate = self->sampleRate;
    if (format)
        *format = kFormatPCM16;
    // Before init this gives the count init would settle on, by the same rule.
    if (numOutputChannels)
        *numOutputChannels = self->initialized ? self->outputChannels
                                               : (self->outputChannelsAsked ? self->outputChannelsAsked : ChannelsOfSpeakerMode(self->speakerMode));
    if (maxInputChannels)
        *maxInputChannels = self->maxInputChannels;
    if (resampler)
        *resampler = kResamplerLinear;
    if (bits)
        *bits = 16;
    return kOK;
}

Result System::setDSPBufferSize(unsigned int bufferLength, int numBuffers)
{
    SystemImpl* self = Impl(this);
    if (self->initialized)
        return kErrInitialized;
    if (bufferLength < 1 || bufferLength > 16384 || numBuffers < 2 || numBuffers > 16)
        return kErrInvalidParam;
    self->dspBufferLength = bufferLength;
    self->dspBufferCount = numBuffers;
    return kOK;
}

Result System::getDSPBufferSize(unsigned int* bufferLength, int* numBuffers)
{
    if (bufferLength)
        *bufferLength = Impl(this)->dspBufferLength;
    if (numBuffers)
        *numBuffers = Impl(this)->dspBufferCount;
    return kOK;
}

Result System::init(int maxChannels, uint32_t flags, void*)
{
    SystemImpl* self = Impl(this);
    if (self->initialized)
        return kErrInitialized;
    if (maxChannels < 1 || maxChannels > kMaxChannelSlots)
        return kErrInvalidParam;
    self->outputChannels = self->outputChannelsAsked ? self->outputChannelsAsked : ChannelsOfSpeakerMode(self->speakerMode);
    switch (EffectiveOutput(*self))
    {
    case kOutputWavWriter:
        self->output = CreateWavOutput(gDefaultWavPath);
        break;
    case kOutputSoundCard:
        self->output = CreateSoundCardOutput();
        break;
    default:
        self->output = CreateNoSoundOutput();
        break;
    }
    if (!self->output)
        return kErrMemory;
    // The output is destroyed and forgotten, so init can be called again, perhaps with another
    // output.
    if (!self->output->Open(self->sampleRate, self->outputChannels, int(self->dspBufferLength)))
    {
        DestroyOutput(self->output);
        self->output = nullptr;
        return kErrOutputInit;
    }
    self->realtime = self->output->IsRealtime();
    self->initFlags = flags;
    self->slots.assign(size_t(maxChannels), ChannelSlot());
    self->master = KitNew<GroupImpl>(kMemoryNormal);
    self->master->system = self;
    self->master->name = "Master";
    self->master->mix.assign(size_t(self->dspBufferLength) * self->outputChannels, 0.0f);
    self->groups.push_back(self->master);
    self->dspClock = 0;
    // Taken after the output is open, so the time spent opening it does not count as sound to
    // catch up on.
    self->clockOrigin = self->clock(self->clockUser);
    self->initialized = true;
    self->mixerQuit = false;
    self->mixerRequest = 0;
    self->streamsQuit = false;
    // Threads start last, when the slots, groups and flags they use are in place. The stream
    // thread comes before the mixing, which waits for it whenever a stream plays.
    self->streamThread = std::thread([self] { self->StreamLoop(); });
    if (self->realtime)
        self->output->Start(&RealtimePull, self);
    else
        self->mixerThread = std::thread([self] { self->MixerLoop(); });
    return kOK;
}

Result System::close()
{
    SystemImpl* self = Impl(this);
    if (!self->initialized)
        return kOK;
    // The mixer ends before the stream thread, as it may be waiting in ReadStreamFrames for frames
    // only that thread delivers. The output goes next for the same reason, because a realtime one
    // mixes through RealtimePull.
    if (self->mixerThread.joinable())
    {
        {
            // Set under the mutex, so it cannot fall between the mixer's test and its sleep, where
            // the wake-up would be lost.
            std::lock_guard<std::mutex> guard(self->mixerMutex);
            self->mixerQuit = true;
        }
        self->mixerWake.notify_all();
        self->mixerThread.join();
    }
    DestroyOutput(self->output);
    self->output = nullptr;
    {
        std::lock_guard<std::mutex> guard(self->streamsMutex);
        self->streamsQuit = true;
    }
    self->streamsWake.notify_all();
    if (self->streamThread.joinable())
        self->streamThread.join();
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    self->recordings.clear();
    // Stops the voices before their groups are freed, which also makes their tokens stale.
    for (int i = 0; i < int(self->slots.size()); ++i)
        self->StopSlot(i);
    // Units outlive the groups (their owners release them); they leave every chain.
    for (DSPImpl* unit : self->dsps)
        unit->group = nullptr;
    for (GroupImpl* group : self->groups)
        KitDelete(group, kMemoryNormal);
    self->groups.clear();
    self->master = nullptr;
    // Sounds, units and reverbs outlast close; they go by their own release or by the system's.
    self->initialized = false;
    return kOK;
}

Result System::update()
{
    SystemImpl* self = Impl(this);
    if (!self->initialized)
        return kErrUninitialized;
    // Recordings follow the clock with either kind of output, so they are advanced before the
    // realtime return.
    self->AdvanceRecordings();
    if (self->realtime)
        return kOK;
    // Lock-step: the mix catches up with the clock, sample for sample.
    const uint64_t elapsed = self->clock(self->clockUser) - self->clockOrigin;
    // The product needs 128 bits: at 44100 Hz it passes 64 bits after about 4.8 days of
    // nanoseconds. 10 ms give 441 frames. Rounding down does not add up over time, because the
    // target is taken from the origin and not from the last update.
    const uint64_t target = uint64_t((unsigned __int128)elapsed * uint64_t(self->sampleRate) / 1000000000u);
    const uint64_t rendered = self->dspClock.load();
    if (target <= rendered)
        return kOK;
    std::unique_lock<std::mutex> guard(self->mixerMutex);
    self->mixerRequest = int64_t(target - rendered);
    self->mixerWake.notify_all();
    // The wait lets go of mixerMutex so that the mixer can take the request. When it ends,
    // dspClock stands at the target.
    self->mixerDone.wait(guard, [&] { return self->mixerRequest == 0; });
    return kOK;
}

Result System::setStreamBufferSize(unsigned int size, uint32_t unit)
{
    return size > 0 && (unit == kTimeUnitRawBytes || unit == kTimeUnitPCM || unit == kTimeUnitMS) ? kOK : kErrInvalidParam;
}

Result System::setCallback(SystemCallback callback)
{
    Impl(this)->callback = callback;
    return kOK;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->mutex);
    Impl(this)->rolloff = callback;
    return kOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // The negated test refuses NaN as well as 0, since ChannelRateFactor divides by the distance
    // factor.
    if (!(distanceFactor > 0.0f) || dopplerScale < 0.0f || rolloffScale < 0.0f)
        return kErrInvalidParam;
    SystemImpl* self = Impl(this);
    self->dopplerScale = dopplerScale;
    self->distanceFactor = distanceFactor;
    self->rolloffScale = rolloffScale;
    return kOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                       const Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    SystemImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    // Null leaves that attribute as it was, so a caller can move the listener without turning it.
    if (position)
        self->listenerPosition = *position;
    if (velocity)
        self->listenerVelocity = *velocity;
    if (forward)
        self->listenerForward = *forward;
    if (up)
        self->listenerUp = *up;
    return kOK;
}

Result System::getDSPClock(unsigned int* high, unsigned int* low)
{
    // Loaded once, so that the two halves belong to the same moment. A clock of 2^32 + 2 gives
    // high 1 and low 2.
    const uint64_t clock = Impl(this)->dspClock.load();
    if (high)
        *high = unsigned(clock >> 32);
    if (low)
        *low = unsigned(clock);
    return kOK;
}

uint64_t System::GetDSPClock64()
{
    return Impl(this)->dspClock.load();
}

Result System::NotifyDeviceListChanged()
{
    SystemCallback callback = Impl(this)->callback;
    return callback ? callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr) : kOK;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    *group = Impl(this)->master;
    return Impl(this)->master ? kOK : kErrUninitialized;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    SystemImpl* self = Impl(this);
    if (!group)
        return kErrInvalidParam;
    if (!self->initialized)
        return kErrUninitialized;
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    GroupImpl* made = KitNew<GroupImpl>(kMemoryNormal);
    if (!made)
        return kErrMemory;
    made->system = self;
    made->name = name ? name : "";
    // Sized by the channel count init settled on, which is why a group cannot be made before init.
    made->mix.assign(size_t(self->dspBufferLength) * self->outputChannels, 0.0f);
    // A new group hangs from the master group until it is put elsewhere.
    made->parent = self->master;
    self->master->children.push_back(made);
    self->groups.push_back(made);
    *group = made;
    return kOK;
}

Result System::createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound)
{
    return createSound(nameOrData, mode | kCreateStream, info, sound);
}

namespace
{
// A user sound's decoder: the layout given, data from the read callback. Null for a layout out
// of range.
Decoder* OpenUserDecoder(SoundImpl& made, const CreateSoundExInfo& ex)
{
    // Tested first because the length below is divided by the channel count and the sample size.
    if (ex.numChannels < 1 || ex.numChannels > 32 || ex.defaultFrequency < 1 || ex.format < kFormatPCM8 ||
        ex.format > kFormatPCMFloat)
        return nullptr;
    made.type = kTypeUser;
    made.format = ex.format;
    made.channels = ex.numChannels;
    made.frequency = float(ex.defaultFrequency);
    made.pcmRead = ex.pcmReadCallback;
    made.pcmSetPosition = ex.pcmSetPosCallback;
    // From bytes to frames: 176400 bytes of 16-bit stereo are 44100 frames. A length of 0 means
    // unknown, and Read then sets no end of its own as long as there is a callback.
    made.lengthFrames = int64_t(ex.length) / (int64_t(ex.numChannels) * made.BytesPerSample());
    made.rawSize = ex.length;
    Decoder* decoder = KitNew<UserDecoder>(kMemoryNormal, &made);
    decoder->channels = made.channels;
    decoder->rate = ex.defaultFrequency;
    decoder->format = made.format;
    decoder->lengthFrames = made.lengthFrames;
    decoder->soundType = kTypeUser;
    return decoder;
}

// The decoder of stored bytes, from memory, the open callbacks or a file; the sound takes its
// type, format, channels, rate and length from it. Null, with the reason in result, when the
// bytes cannot be reached or read.
Decoder* OpenStoredDecoder(const char* nameOrData, uint32_t mode, const CreateSoundExInfo& ex, SoundImpl& made, Result& result)
{
    const bool stream = (mode & kCreateStream) != 0;
    ByteSource* source = nullptr;
    // Memory goes before the open callbacks, and those before a file name.
    if (mode & (kOpenMemory | kOpenMemoryPoint))
    {
        // The length of a block of memory cannot be found from its pointer, so it has to be given.
        if (!nameOrData || ex.length == 0)
            result = kErrInvalidParam;
        else
            source = CreateMemorySource(nameOrData + ex.fileOffset, ex.length, (mode & kOpenMemory) && stream);
    }
    else if (ex.userOpen)
        source = CreateCallbackSource(nameOrData, ex, result);
    else if (!nameOrData)
        result = kErrInvalidParam;
    else
    {
        std::string path;
        if (mode & kUnicode)
            ConvertWideName(nameOrData, path);
        else
            path = nameOrData;
        source = CreateFileSource(path, ex.fileOffset, ex.length, result);
    }
    if (!source)
        return nullptr;
    made.rawSize = source->Size();
    Decoder* decoder = OpenDecoder(source, ex.suggestedSoundType, (mode & kOpenRaw) != 0, &ex, result);
    if (!decoder)
        return nullptr;
    made.type = decoder->soundType;
    made.format = decoder->format;
    made.channels = decoder->channels;
    made.frequency = float(decoder->rate);
    // A negative length becomes 0, which stands for unknown from here on.
    made.lengthFrames = std::max<int64_t>(decoder->lengthFrames, 0);
    return decoder;
}

// A sample is decoded whole, in its format; the decoder is done with afterwards. kErrFormat when
// the bytes hold no frame.
Result DecodeWholeSample(SoundImpl& made, Decoder* decoder)
{
    Result result = kOK;
    const int bytes = made.BytesPerSample();
    const size_t frameBytes = size_t(bytes) * made.channels;
    std::vector<float> chunk(size_t(8192) * made.channels);
    size_t capacity = 0;
    int64_t frames = 0;
    // With an unknown length the loop reads until the decoder gives nothing more.
    const int64_t limit = made.lengthFrames > 0 ? made.lengthFrames : INT64_MAX;
    // A sound known to be larger than the largest block is refused before anything is decoded.
    if (made.lengthFrames > 0 && uint64_t(made.lengthFrames) > kLargestBlock / frameBytes)
        result = kErrMemory;
    while (result == kOK && frames < limit)
    {
        const int64_t ask = std::min<int64_t>(8192, limit - frames);
        const int64_t got = decoder->Read(chunk.data(), ask);
        if (got <= 0)
            break;
        const size_t need = size_t(frames + got) * frameBytes;
        // For 16-bit stereo of unknown length a full chunk is 32768 bytes, and the capacity goes
        // 32768, 65536, 131072. Doubling keeps the number of moves small for a long sound.
        if (need > capacity)
        {
            // Doubling stops at the largest block; a sound that needs more is refused.
            const size_t grown = std::max(need, std::min(capacity * 2, kLargestBlock));
            void* bigger = KitRealloc(made.data, grown, kMemorySampleData);
            // The old block is still in made.data, and createSound frees it when the result is not
            // kOK.
            if (!bigger)
            {
                result = kErrMemory;
                break;
            }
            made.data = static_cast<uint8_t*>(bigger);
            capacity = grown;
        }
        // Written back in the sound's own format, so data holds what getFormat reports and lock
        // hands out.
        for (int64_t i = 0; i < got * made.channels; ++i)
            WriteSampleValue(made.data + size_t(frames) * frameBytes + size_t(i) * bytes, made.format, chunk[size_t(i)]);
        frames += got;
    }
    // A user decoder was made with KitNew and the others by OpenDecoder, so they go back by
    // different ways.
    if (made.type == kTypeUser)
        KitDelete(decoder, kMemoryNormal);
    else
        DestroyDecoder(decoder);
    if (result != kOK || frames == 0)
        return result != kOK ? result : kErrFormat;
    // The frames counted replace the length stated, which may have been unknown or too long.
    made.lengthFrames = frames;
    made.dataBytes = size_t(frames) * frameBytes;
    return kOK;
}
} // namespace

// A stream keeps its decoder and a ring of three decode chunks, filled on the stream thread.
void SystemImpl::StartStream(SoundImpl& made, Decoder* decoder, const CreateSoundExInfo& ex)
{
    made.isStream = true;
    made.decoder = decoder;
    // Without a size from the caller a chunk is 0.4 s, 17640 frames at 44100 Hz with a ring of
    // 52920, and not less than 256. The next line caps the caller's size too, at 262144 frames.
    made.chunkFrames = ex.decodeBufferSize ? int64_t(ex.decodeBufferSize) : std::max<int64_t>(int64_t(made.frequency * 0.4f), 256);
    made.chunkFrames = std::min<int64_t>(made.chunkFrames, 1 << 18);
    made.ringCapacity = made.chunkFrames * 3;
    made.ring.assign(size_t(made.ringCapacity) * made.channels, 0.0f);
    // The stream joins the list last, because the stream thread may start decoding as soon as it
    // finds it there.
    std::lock_guard<std::mutex> guard(streamsMutex);
    streams.push_back(&made);
    streamsWake.notify_all();
}

Result System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound)
{
    SystemImpl* self = Impl(this);
    if (!sound)
        return kErrInvalidParam;
    *sound = nullptr;
    if (!self->initialized)
        return kErrUninitialized;
    // Its default values stand in for a missing info, so the code below reads ex without testing
    // for null.
    CreateSoundExInfo none;
    const CreateSoundExInfo& ex = info ? *info : none;
    SoundImpl* made = KitNew<SoundImpl>(kMemoryNormal);
    if (!made)
        return kErrMemory;
    made->system = self;
    made->mode = mode;
    made->userData = ex.userData;
    // Set before the decoder is used, since a user sound's Read looks at it to know whether to
    // stop at the length.
    made->streamLoops = (mode & kLoopNormal) != 0;
    Result result = kOK;
    Decoder* decoder = (mode & kOpenUser) ? OpenUserDecoder(*made, ex) : OpenStoredDecoder(nameOrData, mode, ex, *made, result);
    if (!decoder)
    {
        KitDelete(made, kMemoryNormal);
        return (mode & kOpenUser) ? kErrInvalidParam : result != kOK ? result : kErrFormat;
    }
    if (mode & kCreateStream)
        self->StartStream(*made, decoder, ex);
    else if ((result = DecodeWholeSample(*made, decoder)) != kOK)
    {
        // Frees what was decoded before the failure; data may also still be null.
        KitFree(made->data, kMemorySampleData);
        KitDelete(made, kMemoryNormal);
        return result;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(self->mutex);
        self->sounds.push_back(made);
    }
    *sound = made;
    return kOK;
}

Result System::playSound(int, Sound* sound, bool paused, Channel** channel)
{
    SystemImpl* self = Impl(this);
    if (!sound || !channel)
        return kErrInvalidParam;
    *channel = nullptr;
    if (!self->initialized)
        return kErrUninitialized;
    SoundImpl* made = static_cast<SoundImpl*>(sound);
    std::unique_lock<std::recursive_mutex> guard(self->mutex);
    // A stream plays on one channel at a time: playing it again takes it from its channel.
    if (made->isStream)
        for (int i = 0; i < int(self->slots.size()); ++i)
            if (self->slots[size_t(i)].inUse && self->slots[size_t(i)].sound == made)
                self->StopSlot(i);
    const int slot = self->AllocateSlot(made->priority);
    if (slot < 0)
        return kErrChannelAlloc;
    ChannelSlot& c = self->slots[size_t(slot)];
    c.sound = made;
    c.group = self->master;
    c.paused = paused;
    // These are copies, so a later Sound::setDefaults does not reach a channel that is already
    // playing.
    c.volume = made->volume;
    c.pan = made->pan;
    c.frequency = made->frequency;
    c.priority = made->priority;
    c.mode = made->mode;
    c.playOrder = ++self->playCounter;
    // The mutex is let go because RestartStream waits for streamMutex, which FillStream holds for
    // the decoding of a whole chunk.
    guard.unlock();
    if (made->isStream)
        self->RestartStream(*made, 0);
    guard.lock();
    *channel = self->TokenOf(slot);
    return kOK;
}

// A fresh slot for a sound of the priority: a free one, else the least important one (the
// oldest among equals) when it is not more important than the new sound; -1 when none.
int SystemImpl::AllocateSlot(int priority)
{
    int slot = -1;
    for (int i = 0; i < int(slots.size()) && slot < 0; ++i)
        if (!slots[size_t(i)].inUse)
            slot = i;
    if (slot < 0)
    {
        int victim = -1;
        for (int i = 0; i < int(slots.size()); ++i)
        {
            const ChannelSlot& c = slots[size_t(i)];
            if (victim < 0 || c.priority > slots[size_t(victim)].priority ||
                (c.priority == slots[size_t(victim)].priority && c.playOrder < slots[size_t(victim)].playOrder))
                victim = i;
        }
        // With priorities 0, 128 and 128 the older 128 is the victim. A new sound of priority 128
        // takes its place, while one of 200 gets -1, as 128 is the more important.
        if (victim < 0 || slots[size_t(victim)].priority < priority)
            return -1;
        StopSlot(victim);
        slot = victim;
    }
    ChannelSlot& c = slots[size_t(slot)];
    const uint32_t generation = c.generation;
    // The slot returns to its defaults except for the generation; if that were lost, an old token
    // could fit the new voice.
    c = ChannelSlot();
    c.generation = generation;
    c.inUse = true;
    return slot;
}

Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    SystemImpl* self = Impl(this);
    if (!description || !dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    DSPImpl* unit = KitNew<DSPImpl>(kMemoryNormal);
    if (!unit)
        return kErrMemory;
    unit->system = self;
    unit->read = description->read;
    unit->userData = description->userData;
    // The name field may be filled to its end without a closing zero, so the search for its length
    // is bounded by the field's size.
    unit->name.assign(description->name, strnlen(description->name, sizeof(description->name)));
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    // Listed, but in no chain yet: the unit runs once addDSP or playDSP gives it a place.
    self->dsps.push_back(unit);
    *dsp = unit;
    return kOK;
}

Result System::createDSPByType(int type, DSP** dsp)
{
    SystemImpl* self = Impl(this);
    if (!dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    // The name table further down is indexed by the type, so a type not named here must not get
    // that far.
    if (type != kDSPLowPass && type != kDSPHighPass && type != kDSPEcho && type != kDSPDistortion && type != kDSPChorus &&
        type != kDSPSFXReverb)
        return kErrInvalidParam;
    // Made for the sample rate set at this moment; setSoftwareFormat refuses to change it once the
    // system is initialised.
    std::unique_ptr<Effect> effect = CreateEffect(type, self->sampleRate);
    if (!effect)
        return kErrOutputInit;
    DSPImpl* unit = KitNew<DSPImpl>(kMemoryNormal);
    if (!unit)
        return kErrMemory;
    unit->system = self;
    unit->effect = std::move(effect);
    static const char* const kNames[] = {"", "", "", "lowpass", "", "highpass", "echo", "", "distortion", "", "", "", "chorus",
                                         "", "", "", "", "sfxreverb"};
    unit->name = kNames[type];
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    self->dsps.push_back(unit);
    *dsp = unit;
    return kOK;
}

Result System::createReverb(Reverb** reverb)
{
    SystemImpl* self = Impl(this);
    if (!reverb)
        return kErrInvalidParam;
    *reverb = nullptr;
    // Made first, so a reverb that enters the list has its renderer, and setProperties and
    // setActive can use it without a test.
    std::unique_ptr<EaxReverbRenderer> renderer = EaxReverbRenderer::Create(self->sampleRate);
    if (!renderer)
        return kErrOutputInit;
    ReverbImpl* made = KitNew<ReverbImpl>(kMemoryNormal);
    if (!made)
        return kErrMemory;
    made->system = self;
    made->renderer = std::move(renderer);
    made->renderer->SetProperties(made->properties);
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    self->reverbs.push_back(made);
    *reverb = made;
    return kOK;
}

Result System::playDSP(int, DSP* dsp, bool paused, Channel** channel)
{
    SystemImpl* self = Impl(this);
    if (!dsp || !channel)
        return kErrInvalidParam;
    *channel = nullptr;
    if (!self->initialized)
        return kErrUninitialized;
    DSPImpl* unit = static_cast<DSPImpl*>(dsp);
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    // Takes the unit from its chain or from the channel that played it. That channel's slot is
    // then free for AllocateSlot.
    self->DetachUnit(*unit);
    const int slot = self->AllocateSlot(kDefaultPriority);
    if (slot < 0)
        return kErrChannelAlloc;
    ChannelSlot& c = self->slots[size_t(slot)];
    c.generator = unit;
    c.group = self->master;
    c.paused = paused;
    // A unit makes its frames at the output's rate. RenderGenerator does not read this value; it
    // is what getFrequency reports.
    c.frequency = float(self->sampleRate);
    c.mode = kLoopOff | k2D;
    c.playOrder = ++self->playCounter;
    *channel = self->TokenOf(slot);
    return kOK;
}

Result System::getChannelsPlaying(int* channels)
{
    if (!channels)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->mutex);
    int count = 0;
    for (const ChannelSlot& slot : Impl(this)->slots)
        count += slot.inUse ? 1 : 0;
    *channels = count;
    return kOK;
}

// ---- sound

Result Sound::release()
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    SystemImpl* system = self->system;
    {
        // The order matters: under the mutex the sound leaves its channels and recordings, so
        // neither the mixer nor AdvanceRecordings can reach it; then it leaves the stream list;
        // only then are decoder and data freed.
        std::lock_guard<std::recursive_mutex> guard(system->mutex);
        for (int i = 0; i < int(system->slots.size()); ++i)
            if (system->slots[size_t(i)].inUse && system->slots[size_t(i)].sound == self)
                system->StopSlot(i);
        system->sounds.erase(std::remove(system->sounds.begin(), system->sounds.end(), self), system->sounds.end());
        system->recordings.erase(std::remove_if(system->recordings.begin(), system->recordings.end(),
                                                [self](const Recording& r) { return r.sound == self; }),
                                 system->recordings.end());
    }
    if (self->isStream)
    {
        // Taking this mutex waits for the stream thread to finish its pass, after which it no
        // longer decodes this sound.
        std::lock_guard<std::mutex> guard(system->streamsMutex);
        system->streams.erase(std::remove(system->streams.begin(), system->streams.end(), self), system->streams.end());
    }
    if (self->decoder)
    {
        if (self->type == kTypeUser)
            KitDelete(self->decoder, kMemoryNormal);
        else
            DestroyDecoder(self->decoder);
    }
    KitFree(self->data, kMemorySampleData);
    KitDelete(self, kMemoryNormal);
    return kOK;
}

Result Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    if (type)
        *type = self->type;
    if (format)
        *format = self->format;
    if (channels)
        *channels = self->channels;
    if (bits)
        *bits = BitsOfFormat(self->format);
    return kOK;
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    if (frequency)
        *frequency = self->frequency;
    if (volume)
        *volume = self->volume;
    if (pan)
        *pan = self->pan;
    if (priority)
        *priority = self->priority;
    return kOK;
}

Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    if (priority < 0 || priority > 256 || !(volume >= 0.0f))
        return kErrInvalidParam;
    self->frequency = frequency;
    self->volume = volume;
    self->pan = std::clamp(pan, -1.0f, 1.0f);
    self->priority = priority;
    return kOK;
}

Result Sound::getLength(unsigned int* length, uint32_t unit)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    if (!length)
        return kErrInvalidParam;
    const uint64_t frames = uint64_t(std::max<int64_t>(self->lengthFrames, 0));
    switch (unit)
    {
    case kTimeUnitPCM:
        *length = unsigned(frames);
        return kOK;
    // 44100 frames at 44100 Hz are 1000 ms. A frequency of 0 or less gives 0 and avoids the
    // division.
    case kTimeUnitMS:
        *length = self->frequency > 0 ? unsigned(double(frames) * 1000.0 / self->frequency) : 0;
        return kOK;
    // The decoded size, which for a compressed sound is not the raw size below.
    case kTimeUnitPCMBytes:
        *length = unsigned(frames * uint64_t(self->channels) * self->BytesPerSample());
        return kOK;
    case kTimeUnitRawBytes:
        *length = unsigned(self->rawSize);
        return kOK;
    default:
        return kErrInvalidParam;
    }
}

Result Sound::getMode(uint32_t* mode)
{
    if (!mode)
        return kErrInvalidParam;
    *mode = static_cast<SoundImpl*>(this)->mode;
    return kOK;
}

Result Sound::setMode(uint32_t mode)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    // The loop bits and the 2D/3D bits change apart from each other: a mode that names neither bit
    // of a pair leaves that pair alone, and further bits are ignored. A channel already playing
    // keeps the copy it took in playSound.
    if (mode & (kLoopOff | kLoopNormal))
        self->mode = (self->mode & ~uint32_t(kLoopOff | kLoopNormal)) | (mode & (kLoopOff | kLoopNormal));
    if (mode & (k2D | k3D))
        self->mode = (self->mode & ~uint32_t(k2D | k3D)) | (mode & (k2D | k3D));
    // A stream's looping is decided while decoding, which reads this flag, so here a change
    // reaches a stream that is already playing.
    self->streamLoops = (self->mode & kLoopNormal) != 0;
    return kOK;
}

Result Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1, unsigned int* len2)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    if (!ptr1 || !ptr2 || !len1 || !len2)
        return kErrInvalidParam;
    *ptr1 = *ptr2 = nullptr;
    *len1 = *len2 = 0;
    // A stream's ring keeps being overwritten, so there is no lasting sample memory to lend.
    if (self->isStream || !self->data)
        return kErrUnsupported;
    if (offset >= self->dataBytes || length == 0)
        return kErrInvalidParam;
    *ptr1 = self->data + offset;
    *len1 = unsigned(std::min<uint64_t>(length, self->dataBytes - offset));
    // The range wraps at the end of the data: with 1000 bytes, offset 900 and length 300, the
    // first part is 100 bytes from 900 and the second 200 bytes from 0. The second part stops at
    // offset, so the two do not overlap.
    if (length > *len1)
    {
        *ptr2 = self->data;
        *len2 = unsigned(std::min<uint64_t>(length - *len1, offset));
    }
    return kOK;
}

// lock lends the sample memory itself, so there is nothing to copy back.
Result Sound::unlock(void*, void*, unsigned int, unsigned int)
{
    return kOK;
}

Result Sound::setUserData(void* userData)
{
    static_cast<SoundImpl*>(this)->userData = userData;
    return kOK;
}

Result Sound::getUserData(void** userData)
{
    if (!userData)
        return kErrInvalidParam;
    *userData = static_cast<SoundImpl*>(this)->userData;
    return kOK;
}

Result Sound::getOpenState(int* state, unsigned int* percentBuffered, bool* starving)
{
    SoundImpl* self = static_cast<SoundImpl*>(this);
    bool isStarving = false;
    // A sample is decoded whole in createSound and reports 100. For a stream it is how full the
    // ring is: two of its three chunks give 66.
    unsigned int percent = 100;
    if (self->isStream)
    {
        std::lock_guard<std::mutex> guard(self->streamMutex);
        isStarving = self->streamStarving;
        percent = self->ringCapacity ? unsigned(self->ringCount * 100 / self->ringCapacity) : 0;
    }
    if (state)
        *state = 0;
    if (percentBuffered)
        *percentBuffered = percent;
    if (starving)
        *starving = isStarving;
    return kOK;
}

// ---- channel

Result Channel::stop()
{
    // Stopping raises the slot's generation, so a second stop on the same handle returns
    // kErrInvalidHandle.
    ORBEL_KIT_CHANNEL(ref);
    ref.system->StopSlot(ref.index);
    return kOK;
}

Result Channel::setPaused(bool paused)
{
    ORBEL_KIT_CHANNEL(ref);
    ref.slot->paused = paused;
    return kOK;
}

Result Channel::getPaused(bool* paused)
{
    if (paused)
        *paused = false;
    ORBEL_KIT_CHANNEL(ref);
    if (paused)
        *paused = ref.slot->paused;
    return kOK;
}

Result Channel::isPlaying(bool* playing)
{
    if (playing)
        *playing = false;
    // Resolving the token is the whole test: a channel that ended or lost its slot leaves here
    // with false. A paused channel counts as playing.
    ORBEL_KIT_CHANNEL(ref);
    if (playing)
        *playing = true;
    return kOK;
}

Result Channel::setVolume(float volume)
{
    ORBEL_KIT_CHANNEL(ref);
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    // Negative values become silence; there is no upper limit here.
    ref.slot->volume = std::max(volume, 0.0f);
    return kOK;
}

Result Channel::getVolume(float* volume)
{
    ORBEL_KIT_CHANNEL(ref);
    if (volume)
        *volume = ref.slot->volume;
    return kOK;
}

Result Channel::setFrequency(float frequency)
{
    ORBEL_KIT_CHANNEL(ref);
    if (!std::isfinite(frequency))
        return kErrInvalidParam;
    // A negative frequency is let through, because ReadSampleFrame can step backwards;
    // ReadStreamFrame holds the step of a stream at 0 instead.
    ref.slot->frequency = frequency;
    return kOK;
}

Result Channel::getFrequency(float* frequency)
{
    ORBEL_KIT_CHANNEL(ref);
    if (frequency)
        *frequency = ref.slot->frequency;
    return kOK;
}

Result Channel::setPan(float pan)
{
    ORBEL_KIT_CHANNEL(ref);
    ref.slot->pan = std::clamp(pan, -1.0f, 1.0f);
    return kOK;
}

Result Channel::setMute(bool mute)
{
    ORBEL_KIT_CHANNEL(ref);
    ref.slot->mute = mute;
    return kOK;
}

Result Channel::setPriority(int priority)
{
    ORBEL_KIT_CHANNEL(ref);
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    ref.slot->priority = priority;
    return kOK;
}

Result Channel::getPriority(int* priority)
{
    ORBEL_KIT_CHANNEL(ref);
    if (priority)
        *priority = ref.slot->priority;
    return kOK;
}

Result Channel::setPosition(unsigned int position, uint32_t unit)
{
    ORBEL_KIT_CHANNEL(ref);
    if (!ref.slot->sound)
        return unit == kTimeUnitMS || unit == kTimeUnitPCM ? kOK : kErrInvalidParam; // a generator has no position
    SoundImpl& sound = *ref.slot->sound;
    double frame = unit == kTimeUnitMS ? double(position) * sound.frequency / 1000.0 : double(position);
    if (unit != kTimeUnitMS && unit != kTimeUnitPCM)
        return kErrInvalidParam;
    // An unknown length is 0 and sets no bound, so the position is then taken as given.
    if (sound.lengthFrames > 0 && frame >= double(sound.lengthFrames))
        return kErrInvalidParam;
    ref.slot->position = frame;
    if (sound.isStream)
    {
        // Let go first, because the restart may have to wait for a chunk that is being decoded.
        ref.lock.unlock();
        ref.system->RestartStream(sound, int64_t(frame));
    }
    return kOK;
}

Result Channel::getPosition(unsigned int* position, uint32_t unit)
{
    ORBEL_KIT_CHANNEL(ref);
    if (!position)
        return kErrInvalidParam;
    *position = 0;
    if (!ref.slot->sound)
        return kOK;
    const SoundImpl& sound = *ref.slot->sound;
    double frame = ref.slot->position;
    // The position of a looping stream rises past the sound's length, so it is folded back: length
    // 1000 and position 2300 read as frame 300.
    if (sound.isStream && sound.lengthFrames > 0)
        frame = std::fmod(frame, double(sound.lengthFrames));
    *position = unit == kTimeUnitMS ? unsigned(frame * 1000.0 / sound.frequency) : unsigned(frame);
    return kOK;
}

Result Channel::setDelay(int type, unsigned int high, unsigned int low)
{
    ORBEL_KIT_CHANNEL(ref);
    const uint64_t clock = uint64_t(high) << 32 | low;
    // Clock 0 takes the delay away. A start time already past lets the channel play at once, and
    // an end time already past stops it when it is next rendered.
    if (type == kDelayDSPClockStart)
    {
        ref.slot->startClock = clock;
        ref.slot->hasStart = clock != 0;
    }
    else if (type == kDelayDSPClockEnd)
    {
        ref.slot->endClock = clock;
        ref.slot->hasEnd = clock != 0;
    }
    else
        return kErrInvalidParam;
    return kOK;
}

Result Channel::getDelay(int type, unsigned int* high, unsigned int* low)
{
    ORBEL_KIT_CHANNEL(ref);
    const uint64_t clock = type == kDelayDSPClockStart ? ref.slot->startClock : ref.slot->endClock;
    if (high)
        *high = unsigned(clock >> 32);
    if (low)
        *low = unsigned(clock);
    return kOK;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    ORBEL_KIT_CHANNEL(ref);
    // Null puts the channel back under the master group.
    ref.slot->group = group ? static_cast<GroupImpl*>(group) : ref.system->master;
    return kOK;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    ORBEL_KIT_CHANNEL(ref);
    if (group)
        *group = ref.slot->group;
    return kOK;
}

Result Channel::setMode(uint32_t mode)
{
    ORBEL_KIT_CHANNEL(ref);
    // A reference to the slot's own copy of the mode. ReadSampleFrame reads the loop bit for each
    // frame, so clearing it lets a playing sample run out at its end.
    uint32_t& current = ref.slot->mode;
    if (mode & (kLoopOff | kLoopNormal))
        current = (current & ~uint32_t(kLoopOff | kLoopNormal)) | (mode & (kLoopOff | kLoopNormal));
    if (mode & (k2D | k3D))
        current = (current & ~uint32_t(k2D | k3D)) | (mode & (k2D | k3D));
    return kOK;
}

Result Channel::getCurrentSound(Sound** sound)
{
    ORBEL_KIT_CHANNEL(ref);
    if (sound)
        *sound = ref.slot->sound;
    return kOK;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    ORBEL_KIT_CHANNEL(ref);
    if (position)
        ref.slot->position3D = *position;
    if (velocity)
        ref.slot->velocity3D = *velocity;
    return kOK;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    ORBEL_KIT_CHANNEL(ref);
    // Both tests are negated, so NaN is refused as well.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    ref.slot->minDistance = minDistance;
    ref.slot->maxDistance = maxDistance;
    return kOK;
}

Result Channel::set3DSpread(float angle)
{
    ORBEL_KIT_CHANNEL(ref);
    // clamp would hand NaN through and it would reach the pan; an infinite angle is clamped like
    // other values.
    if (std::isnan(angle))
        return kErrInvalidParam;
    ref.slot->spread3D = std::clamp(angle, 0.0f, 360.0f);
    return kOK;
}

Result Channel::set3DPanLevel(float level)
{
    ORBEL_KIT_CHANNEL(ref);
    if (std::isnan(level))
        return kErrInvalidParam;
    ref.slot->panLevel3D = std::clamp(level, 0.0f, 1.0f);
    return kOK;
}

Result Channel::set3DDopplerLevel(float level)
{
    ORBEL_KIT_CHANNEL(ref);
    if (std::isnan(level))
        return kErrInvalidParam;
    ref.slot->dopplerLevel3D = std::clamp(level, 0.0f, 5.0f);
    return kOK;
}

Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    ORBEL_KIT_CHANNEL(ref);
    // Kept as given for getReverbProperties; only the gain below uses the clamped room.
    ref.slot->reverbSend = *properties;
    const int room = std::clamp(properties->Room, -10000, 1000);
    // Room counts hundredths of a decibel: 0 gives gain 1, -2000 gives 0.1 and 1000 about 3.16.
    // The lowest value is taken as no send at all, where the power would leave 0.00001.
    ref.slot->reverbSendGain = room <= -10000 ? 0.0f : std::pow(10.0f, float(room) / 2000.0f);
    return kOK;
}

Result Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    ORBEL_KIT_CHANNEL(ref);
    *properties = ref.slot->reverbSend;
    return kOK;
}

Result Channel::setUserData(void* userData)
{
    ORBEL_KIT_CHANNEL(ref);
    ref.slot->userData = userData;
    return kOK;
}

Result Channel::getUserData(void** userData)
{
    if (userData)
        *userData = nullptr;
    ORBEL_KIT_CHANNEL(ref);
    if (userData)
        *userData = ref.slot->userData;
    return kOK;
}

namespace
{
Result TapSpectrum(Tap& tap, int outputChannels, float* spectrum, int numValues, int channelOffset, int window)
{
    // numValues must be a power of two. The upper limit keeps the 2 x numValues samples below
    // within the tap's ring.
    if (!spectrum || numValues < 64 || numValues > 8192 || (numValues & (numValues - 1)) != 0 || channelOffset < 0 ||
        channelOffset >= outputChannels)
        return kErrInvalidParam;
    // The first call switches the tap on and finds it empty, so it answers with silence; sound
    // shows once a block has been rendered after it.
    tap.Activate(outputChannels);
    // A spectrum of n values is worked out from the last 2n samples.
    std::vector<float> samples(size_t(numValues) * 2);
    tap.Last(samples.data(), numValues * 2, channelOffset);
    ComputeSpectrum(samples.data(), numValues, window, spectrum);
    return kOK;
}

Result TapWave(Tap& tap, int outputChannels, float* waveArray, int numValues, int channelOffset)
{
    if (!waveArray || numValues < 1 || numValues > kTapFrames || channelOffset < 0 || channelOffset >= outputChannels)
        return kErrInvalidParam;
    tap.Activate(outputChannels);
    tap.Last(waveArray, numValues, channelOffset);
    return kOK;
}
} // namespace

Result Channel::getSpectrum(float* spectrum, int numValues, int channelOffset, int window)
{
    ORBEL_KIT_CHANNEL(ref);
    return TapSpectrum(ref.slot->tap, ref.system->outputChannels, spectrum, numValues, channelOffset, window);
}

Result Channel::getWaveData(float* waveArray, int numValues, int channelOffset)
{
    ORBEL_KIT_CHANNEL(ref);
    return TapWave(ref.slot->tap, ref.system->outputChannels, waveArray, numValues, channelOffset);
}

// ---- channel group

Result ChannelGroup::release()
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    SystemImpl* system = self->system;
    std::lock_guard<std::recursive_mutex> guard(system->mutex);
    // The master group belongs to the system, and close frees it.
    if (self == system->master)
        return kErrInvalidParam;
    // Children and channels move up to the master group.
    for (GroupImpl* child : self->children)
    {
        child->parent = system->master;
        system->master->children.push_back(child);
    }
    for (ChannelSlot& slot : system->slots)
        if (slot.inUse && slot.group == self)
            slot.group = system->master;
    // The units live on outside a chain, for their owner to place again or release.
    for (DSPImpl* unit : self->dsps)
        unit->group = nullptr;
    if (self->parent)
    {
        auto& siblings = self->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    }
    system->groups.erase(std::remove(system->groups.begin(), system->groups.end(), self), system->groups.end());
    // MixGroup may still hold this group in a copied list; with the parent null its test passes
    // over it. The emptied lists do the same for a loop that has yet to start.
    self->parent = nullptr;
    self->children.clear();
    self->dsps.clear();
    // The mixer may be inside this very group while a callback runs, so with a block open the
    // memory stays until RenderBlock ends.
    if (system->blockOpen)
        system->retiredGroups.push_back(self);
    else
        KitDelete(self, kMemoryNormal);
    return kOK;
}

Result ChannelGroup::addGroup(ChannelGroup* group)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    GroupImpl* child = static_cast<GroupImpl*>(group);
    if (!child || child == self)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    // Walks from this group up to the root. MixGroup recurses through the children, so a group
    // below itself would never finish.
    for (GroupImpl* up = self; up; up = up->parent)
        if (up == child)
            return kErrInvalidParam; // would make a loop
    if (child->parent)
    {
        auto& siblings = child->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->parent = self;
    self->children.push_back(child);
    return kOK;
}

Result ChannelGroup::setVolume(float volume)
{
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    GroupImpl* self = static_cast<GroupImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->volume = volume;
    return kOK;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (!volume)
        return kErrInvalidParam;
    *volume = static_cast<GroupImpl*>(this)->volume;
    return kOK;
}

Result ChannelGroup::setPaused(bool paused)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->paused = paused;
    return kOK;
}

Result ChannelGroup::setMute(bool mute)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->mute = mute;
    return kOK;
}

Result ChannelGroup::getSpectrum(float* spectrum, int numValues, int channelOffset, int window)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    return TapSpectrum(self->tap, self->system->outputChannels, spectrum, numValues, channelOffset, window);
}

Result ChannelGroup::getWaveData(float* waveArray, int numValues, int channelOffset)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    return TapWave(self->tap, self->system->outputChannels, waveArray, numValues, channelOffset);
}

Result ChannelGroup::getName(char* name, int length)
{
    if (!name || length < 1)
        return kErrInvalidParam;
    // Cut to length - 1 bytes so that the closing zero fits: "Master" with length 4 gives "Mas".
    const std::string& own = static_cast<GroupImpl*>(this)->name;
    const size_t n = std::min(own.size(), size_t(length - 1));
    std::memcpy(name, own.data(), n);
    name[n] = '\0';
    return kOK;
}

Result ChannelGroup::getNumGroups(int* count)
{
    if (!count)
        return kErrInvalidParam;
    *count = int(static_cast<GroupImpl*>(this)->children.size());
    return kOK;
}

Result ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    if (!group || index < 0 || index >= int(self->children.size()))
        return kErrInvalidParam;
    *group = self->children[size_t(index)];
    return kOK;
}

// ---- DSP units

Result ChannelGroup::addDSP(DSP* dsp)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    if (!dsp)
        return kErrInvalidParam;
    DSPImpl* unit = static_cast<DSPImpl*>(dsp);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    // The unit leaves its old place first. Adding it to the group it is already in therefore moves
    // it to the end of the chain.
    self->system->DetachUnit(*unit);
    unit->group = self;
    self->dsps.push_back(unit);
    return kOK;
}

Result ChannelGroup::getNumDSPs(int* count)
{
    GroupImpl* self = static_cast<GroupImpl*>(this);
    if (!count)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    *count = int(self->dsps.size());
    return kOK;
}

Result DSP::release()
{
    DSPImpl* self = static_cast<DSPImpl*>(this);
    SystemImpl* system = self->system;
    std::unique_lock<std::recursive_mutex> guard(system->mutex);
    // Detached before the wait below, which lets go of the mutex, so the mixer cannot start
    // another call of the unit meanwhile.
    system->DetachUnit(*self);
    system->dsps.erase(std::remove(system->dsps.begin(), system->dsps.end(), self), system->dsps.end());
    // Waiting here for a call made by this same thread would never end.
    if (self->calls > 0 && self->caller == std::this_thread::get_id())
    {
        // Released from inside its own read: the mixer frees it when the call returns.
        self->released = true;
        return kOK;
    }
    // Once this returns the callback is neither running nor called again, so its owner may free
    // what the callback uses.
    system->readDone.wait(guard, [self] { return self->calls == 0; });
    // The call is over, but the block may still be open and the mixer's copy of a chain may still
    // name the unit.
    if (system->blockOpen)
        system->retiredUnits.push_back(self);
    else
        KitDelete(self, kMemoryNormal);
    return kOK;
}

Result DSP::remove()
{
    DSPImpl* self = static_cast<DSPImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->system->DetachUnit(*self);
    return kOK;
}

Result DSP::setBypass(bool bypass)
{
    DSPImpl* self = static_cast<DSPImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->bypass = bypass;
    return kOK;
}

Result DSP::getBypass(bool* bypass)
{
    if (!bypass)
        return kErrInvalidParam;
    *bypass = static_cast<DSPImpl*>(this)->bypass;
    return kOK;
}

Result DSP::setActive(bool active)
{
    DSPImpl* self = static_cast<DSPImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->active = active;
    return kOK;
}

Result DSP::getActive(bool* active)
{
    if (!active)
        return kErrInvalidParam;
    *active = static_cast<DSPImpl*>(this)->active;
    return kOK;
}

Result DSP::setUserData(void* userData)
{
    static_cast<DSPImpl*>(this)->userData = userData;
    return kOK;
}

Result DSP::getUserData(void** userData)
{
    if (!userData)
        return kErrInvalidParam;
    *userData = static_cast<DSPImpl*>(this)->userData;
    return kOK;
}

} // namespace AudioKit

namespace AudioKit
{
Result DSP::getType(int* type)
{
    if (!type)
        return kErrInvalidParam;
    // A custom unit has no effect object, so its type is unknown to the kit.
    DSPImpl* self = static_cast<DSPImpl*>(this);
    *type = self->effect ? self->effect->Type() : kDSPUnknown;
    return kOK;
}

Result DSP::getNumParameters(int* count)
{
    if (!count)
        return kErrInvalidParam;
    DSPImpl* self = static_cast<DSPImpl*>(this);
    *count = self->effect ? self->effect->ParameterCount() : 0;
    return kOK;
}

Result DSP::setParameter(int index, float value)
{
    DSPImpl* self = static_cast<DSPImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    if (!self->effect || index < 0 || index >= self->effect->ParameterCount())
        return kErrInvalidParam;
    self->effect->SetParameter(index, value);
    return kOK;
}

Result DSP::getParameter(int index, float* value)
{
    DSPImpl* self = static_cast<DSPImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    if (!value || !self->effect || index < 0 || index >= self->effect->ParameterCount())
        return kErrInvalidParam;
    *value = self->effect->Parameter(index);
    return kOK;
}

// ---- 3D reverbs

Result Reverb::release()
{
    ReverbImpl* self = static_cast<ReverbImpl*>(this);
    SystemImpl* system = self->system;
    {
        // RenderReverbs walks this list under the same mutex and lets no callback in, so once the
        // entry is gone the reverb can be freed without waiting for a block to close.
        std::lock_guard<std::recursive_mutex> guard(system->mutex);
        system->reverbs.erase(std::remove(system->reverbs.begin(), system->reverbs.end(), self), system->reverbs.end());
    }
    KitDelete(self, kMemoryNormal);
    return kOK;
}

Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    ReverbImpl* self = static_cast<ReverbImpl*>(this);
    // Equal distances are allowed; ReverbWeight then gives 1 inside that distance and 0 from it
    // on. NaN is refused.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    if (position)
        self->position = *position;
    self->minDistance = minDistance;
    self->maxDistance = maxDistance;
    return kOK;
}

Result Reverb::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    ReverbImpl* self = static_cast<ReverbImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    if (position)
        *position = self->position;
    if (minDistance)
        *minDistance = self->minDistance;
    if (maxDistance)
        *maxDistance = self->maxDistance;
    return kOK;
}

Result Reverb::setProperties(const ReverbProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    ReverbImpl* self = static_cast<ReverbImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    self->properties = *properties;
    self->renderer->SetProperties(*properties);
    return kOK;
}

Result Reverb::getProperties(ReverbProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    ReverbImpl* self = static_cast<ReverbImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    *properties = self->properties;
    return kOK;
}

Result Reverb::setActive(bool active)
{
    ReverbImpl* self = static_cast<ReverbImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->mutex);
    // The renderer is cleared only on the way from on to off, not when the reverb was off already.
    if (self->active && !active)
        self->renderer->Clear();
    self->active = active;
    return kOK;
}

Result Reverb::getActive(bool* active)
{
    if (!active)
        return kErrInvalidParam;
    *active = static_cast<ReverbImpl*>(this)->active;
    return kOK;
}

// ---- recording

void SetRecordDrivers(const char* list)
{
    // Null goes back to the default list. Recordings that are running notice the change in
    // AdvanceRecordings, which compares the names.
    std::lock_guard<std::mutex> guard(gRecordDriversMutex);
    gRecordDrivers = list ? ParseRecordDrivers(list) : DefaultRecordDrivers();
    gRecordDriversRead = true;
}

bool FirstRecordInput(RecordInput& input)
{
    const std::vector<RecordDriver> drivers = RecordDrivers();
    if (drivers.empty())
        return false;
    input = drivers.front();
    return true;
}

// A 440 Hz sine at half scale, worked out from the sample number alone, so one block joins the
// next without a step. At 44000 Hz sample 25 is a quarter of a period and gives 0.5.
float RecordedToneSample(int64_t n, int rate)
{
    return float(0.5 * std::sin(2.0 * 3.14159265358979323846 * 440.0 * double(n) / double(rate)));
}

// recordStart reuses the entry of a driver that already records, so there is one match at most.
// The pointer is good until recordings changes.
Recording* SystemImpl::FindRecording(int driver)
{
    for (Recording& recording : recordings)
        if (recording.driver == driver)
            return &recording;
    return nullptr;
}

// Brings every recording up to the clock (to the nearest sample, so a clock stepped in whole
// nanoseconds gives whole periods their exact count); a recording whose driver left the list, or that
// reached its sound's end without looping, ends.
void SystemImpl::AdvanceRecordings()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (recordings.empty())
        return;
    const std::vector<RecordDriver> drivers = RecordDrivers();
    const uint64_t now = clock(clockUser);
    for (size_t i = 0; i < recordings.size();)
    {
        Recording& r = recordings[i];
        SoundImpl& sound = *r.sound;
        // A list that shrank or shifted puts another name, or none, at this number, and the
        // recording ends below.
        const bool present = r.driver < int(drivers.size()) && drivers[size_t(r.driver)].name == r.driverName;
        const int64_t length = sound.lengthFrames;
        // A sound card records what has arrived; a listed input as much as the clock says.
        bool alive = true;
        if (r.capture)
        {
            r.arrived.clear();
            alive = r.capture->Take(r.arrived);
        }
        // For a listed input the clock gives the count: 10 ms at 44100 Hz are (10000000 x 44100 +
        // 500000000) / 1000000000 = 441 samples, in 128 bits against overflow. For a card it is
        // what Take has just added.
        const int64_t due = r.capture ? r.written + int64_t(r.arrived.size())
                            : now > r.startNanoseconds
                                ? int64_t(((unsigned __int128)(now - r.startNanoseconds) * uint64_t(sound.frequency) + 500000000u) / 1000000000u)
                                : 0;
        const int bytes = sound.BytesPerSample();
        const size_t frameBytes = size_t(bytes) * size_t(sound.channels);
        int64_t end = due;
        // Without looping, samples past the sound's end are dropped.
        if (!r.loop)
            end = std::min(end, length);
        // At most one pass over the sound: older samples would be overwritten anyway.
        const int64_t from = std::max(r.written, end - length);
        // n counts from the start of the recording, and its remainder is the place in the sound:
        // length 1000, written 900 and end 1100 fill frames 900 to 999, then 0 to 99. After a long
        // gap, with end at 5000, the loop begins at 4000.
        if (present && sound.data && length > 0)
            for (int64_t n = from; n < end; ++n)
            {
                const float value =
                    r.capture ? r.arrived[size_t(n - r.written)]
                    : r.tone  ? RecordedToneSample(n, int(sound.frequency))
                              : 0.0f;
                uint8_t* frame = sound.data + size_t(n % length) * frameBytes;
                // An input has one channel, and its value goes to all channels of the sound.
                for (int c = 0; c < sound.channels; ++c)
                    WriteSampleValue(frame + size_t(c) * size_t(bytes), sound.format, value);
            }
        // Moved on only after the loop, which finds its place in arrived by n - r.written.
        if (present)
            r.written = std::max(r.written, end);
        // A card that is gone ends the recording only after its last samples are written above.
        // Erasing moves the next entry to place i, so i rises only when nothing was erased.
        if (!present || !alive || (!r.loop && r.written >= length))
            recordings.erase(recordings.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

Result System::getRecordNumDrivers(int* count)
{
    if (!count)
        return kErrInvalidParam;
    *count = int(RecordDrivers().size());
    return kOK;
}

Result System::getRecordDriverInfo(int id, char* name, int nameLength, void*)
{
    const std::vector<RecordDriver> drivers = RecordDrivers();
    if (id < 0 || id >= int(drivers.size()))
        return kErrInvalidParam;
    if (name && nameLength > 0)
    {
        const size_t n = std::min(drivers[size_t(id)].name.size(), size_t(nameLength - 1));
        std::memcpy(name, drivers[size_t(id)].name.data(), n);
        name[n] = 0;
    }
    return kOK;
}

Result System::getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency)
{
    const std::vector<RecordDriver> drivers = RecordDrivers();
    if (id < 0 || id >= int(drivers.size()))
        return kErrInvalidParam;
    if (caps)
        *caps = kCapsOutputFormatPCM16 | kCapsOutputFormatPCMFloat;
    if (minFrequency)
        *minFrequency = 8000;
    if (maxFrequency)
        *maxFrequency = drivers[size_t(id)].rate;
    return kOK;
}

Result System::recordStart(int id, Sound* sound, bool loop)
{
    SystemImpl* self = Impl(this);
    if (!self->initialized)
        return kErrUninitialized;
    const std::vector<RecordDriver> drivers = RecordDrivers();
    SoundImpl* target = static_cast<SoundImpl*>(sound);
    // A stream has no sample memory to write into, and a frequency above 0 is needed to turn time
    // into a number of samples.
    if (id < 0 || id >= int(drivers.size()) || !target || target->isStream || !target->data || target->channels < 1 ||
        !(target->frequency > 0.0f))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    // Starting a driver that is already recording turns its entry to the new sound and begins
    // again at 0; the sound recorded before keeps what it has.
    Recording* recording = self->FindRecording(id);
    if (!recording)
    {
        self->recordings.push_back(Recording());
        recording = &self->recordings.back();
    }
    recording->driver = id;
    recording->driverName = drivers[size_t(id)].name;
    recording->tone = drivers[size_t(id)].tone;
    recording->sound = target;
    recording->loop = loop;
    recording->startNanoseconds = self->clock(self->clockUser);
    recording->written = 0;
    // The old capture is closed before another may be opened on the same device.
    recording->capture.reset();
    recording->arrived.clear();
    if (drivers[size_t(id)].soundCard)
    {
        // The card's samples arrive converted to the sound's frequency.
        recording->capture = OpenSoundCardCapture(drivers[size_t(id)].deviceName, int(std::lround(target->frequency)));
        // Without its capture the entry would look like a listed input and be filled by the clock,
        // so it is taken out again.
        if (!recording->capture)
        {
            self->recordings.erase(self->recordings.begin() + (recording - self->recordings.data()));
            return kErrOutputInit;
        }
    }
    return kOK;
}

Result System::recordStop(int id)
{
    SystemImpl* self = Impl(this);
    // Brought up to the clock first, so the sound holds the samples up to this moment. Stopping a
    // driver that does not record changes nothing and returns kOK.
    self->AdvanceRecordings();
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    self->recordings.erase(std::remove_if(self->recordings.begin(), self->recordings.end(),
                                          [id](const Recording& r) { return r.driver == id; }),
                           self->recordings.end());
    return kOK;
}

Result System::getRecordPosition(int id, unsigned int* position)
{
    if (!position)
        return kErrInvalidParam;
    SystemImpl* self = Impl(this);
    // Advancing here makes the position fit this moment and not the last update.
    self->AdvanceRecordings();
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    // May be null, also because the advance above has just ended the recording; the position is
    // then 0. Otherwise the remainder gives the place in the sound: 2300 samples into a loop of
    // 1000 give 300.
    const Recording* recording = self->FindRecording(id);
    *position = recording && recording->sound->lengthFrames > 0
                    ? unsigned(recording->written % recording->sound->lengthFrames)
                    : 0u;
    return kOK;
}

Result System::isRecording(int id, bool* recording)
{
    if (!recording)
        return kErrInvalidParam;
    SystemImpl* self = Impl(this);
    // A recording that has reached its sound's end is dropped here, so the answer turns false
    // without an update in between.
    self->AdvanceRecordings();
    std::lock_guard<std::recursive_mutex> guard(self->mutex);
    *recording = self->FindRecording(id) != nullptr;
    return kOK;
}
} // namespace AudioKit
