#pragma once

// The engine's audio kit: a software mixer over a tree of channel groups, sounds decoded from
// memory, files or callbacks (samples decoded once, streams decoded on the kit's stream thread),
// 100 virtual channels with priority stealing, a linear resampler (negative rates play
// backwards), delays that start and end channels on exact samples of the 64-bit DSP clock,
// output and spectrum taps, and three outputs: none, a WAV file and the sound card (SDL2).
// Without a sound card the mixer renders in lock-step with a clock the caller can give, at
// System::update, so the same run renders the same samples.
//
// Every call answers a Result: 0 is success, any other value has a text (GetErrorText). A channel
// that ended or was taken by a more important sound answers kErrInvalidHandle.
// The kit's own threads: the mixer thread (lock-step rendering, or the sound card's callback) and
// the stream thread (stream decoding and the PCM callbacks of user sounds).
#include <cstddef>
#include <cstdint>
#include <cstddef>

namespace AudioKit
{
typedef int Result;
enum ResultCode
{
    kOK = 0,
    kErrChannelAlloc = 4,
    kErrFileBad = 17,
    kErrFileCouldNotSeek = 20,
    kErrFileEOF = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInitialized = 32,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrMemory = 43,
    kErrNeedsSoftware = 48,
    kErrNotReady = 54,
    kErrOutputCreateBuffer = 62,
    kErrOutputInit = 63,
    kErrUninitialized = 82,
    kErrUnsupported = 83,
    kResultTableSize = 96
};
// Text of a result; "Unknown error." outside the table.
const char* GetErrorText(Result result);

// Memory: every block the kit takes goes through these, with the kind of the block.
enum MemoryType : uint32_t
{
    kMemoryNormal = 0,
    kMemoryStreamFile = 1,
    kMemoryStreamDecode = 2,
    kMemorySampleData = 4,
    kMemoryDSPOutputBuffer = 8,
    kMemoryAll = 0xffffffffu
};
typedef void* (*MemoryAllocCallback)(unsigned int size, uint32_t type, const char* sourceString);
typedef void* (*MemoryReallocCallback)(void* pointer, unsigned int size, uint32_t type, const char* sourceString);
typedef void (*MemoryFreeCallback)(void* pointer, uint32_t type, const char* sourceString);
// The most bytes the kit asks for in one block, which also bounds the samples of a sound kept
// whole in memory (a sample, a user sound, a recording): the callbacks take 32-bit sizes, and a
// sound of 2 GiB or more is refused with kErrMemory, never handed on cut to 32 bits.
const size_t kLargestBlock = 0x7fffffff;
// Before the first system is made. A pool is not supported: pool must be null.
Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                         MemoryFreeCallback free, uint32_t typeFlags);

enum OutputType
{
    kOutputAutoDetect = 0,
    kOutputNoSound = 2,
    kOutputWavWriter = 3,
    kOutputSoundCard = 4
};
// What an auto-detecting system opens: the process sets it once (the player from its options).
// The default is kOutputNoSound with no drivers, so tests never need a device. The WAV writer
// writes the mix to the path; the sound card output is SDL2 audio.
void SetDefaultOutput(OutputType output, const char* wavPath);
// The time lock-step rendering follows (nanoseconds since any fixed point). Null: the monotonic
// clock. Held by every system made afterwards.
typedef uint64_t (*ClockSource)(void* user);
void SetDefaultClock(ClockSource clock, void* user);
// The speaker mode a driver reports (tests stand in for a device with a different setup).
void SetDefaultDriverSpeakerMode(int speakerMode);

// The record drivers (sound inputs) every system lists. Headless they are the devices the
// variable ORBEL_AUDIO_INPUTS names, read at the first query: entries separated by ';', each
// "name[:kind[:rate]]", kind "silence" (the default) or "tone" (a 440 Hz sine at half scale),
// rate the highest frequency it records (default 44100). Names may repeat; a name is cut to 255
// bytes. SetRecordDrivers replaces the list with one in the same form (null: read the variable
// again); a recording whose driver is gone from the list ends, keeping what it recorded.
void SetRecordDrivers(const char* list);
// Capability bits of a record driver: the sample formats it records.
enum : unsigned int
{
    kCapsOutputFormatPCM8 = 0x8,
    kCapsOutputFormatPCM16 = 0x10,
    kCapsOutputFormatPCM24 = 0x20,
    kCapsOutputFormatPCM32 = 0x40,
    kCapsOutputFormatPCMFloat = 0x80
};

enum SpeakerMode
{
    kSpeakerRaw = 0,
    kSpeakerMono = 1,
    kSpeakerStereo = 2,
    kSpeakerQuad = 3,
    kSpeakerSurround = 4,
    kSpeaker5Point1 = 5,
    kSpeaker7Point1 = 6,
    kSpeakerModeCount = 7
};
enum SoundFormat
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5
};
enum SoundType
{
    kTypeUnknown = 0,
    kTypeIT = 10,
    kTypeMOD = 12,
    kTypeMPEG = 13,
    kTypeOggVorbis = 14,
    kTypeRaw = 16,
    kTypeS3M = 17,
    kTypeUser = 19,
    kTypeWAV = 20,
    kTypeXM = 21,
    kTypeAudioQueue = 24
};
enum Mode : uint32_t
{
    kModeDefault = 0,
    kLoopOff = 0x1,
    kLoopNormal = 0x2,
    k2D = 0x8,
    k3D = 0x10,
    kSoftware = 0x40,
    kCreateStream = 0x80,
    kCreateSample = 0x100,
    kCreateCompressedSample = 0x200,
    kOpenUser = 0x400,
    kOpenMemory = 0x800,
    kOpenMemoryPoint = 0x1000,
    kOpenRaw = 0x2000,
    kAccurateTime = 0x4000,
    kMpegSearch = 0x8000,
    kIgnoreTags = 0x10000,
    kUnicode = 0x20000,
    k3DCustomRolloff = 0x40000
};
enum TimeUnit : uint32_t
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8
};
enum InitFlags : uint32_t
{
    kInitNormal = 0,
    kInitEnableProfile = 0x20
};
enum DelayType
{
    kDelayDSPClockStart = 0,
    kDelayDSPClockEnd = 1
};
enum SystemCallbackType
{
    kSystemCallbackDeviceListChanged = 0
};
enum ResamplerType
{
    kResamplerLinear = 1
};
enum DSPFFTWindow
{
    kWindowRect = 0,
    kWindowTriangle = 1,
    kWindowHamming = 2,
    kWindowHanning = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5
};

class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;

// The kit's own units, made by System::createDSPByType. Parameters by index (DSP::setParameter):
// a value past a unit's range is kept as given and read back so; the unit processes with it
// clamped to its stable range (a NaN or infinite value acts as the parameter's default).
//   kDSPLowPass, kDSPHighPass: 0 cutoff (Hz, 10..22000, at most just below half the mixer rate;
//     default 5000), 1 resonance Q (1..10; default 1) - a second-order biquad.
//   kDSPEcho: 0 delay (ms, 10..5000; default 500), 1 decay ratio (0..1, the echo fed back;
//     default 0.5), 2 maximum channels (0..16, unused by the mix; default 0), 3 dry mix (0..1;
//     default 1), 4 wet mix (0..1; default 1).
//   kDSPDistortion: 0 level (0..1; default 0.5) - a soft clipper, 0 passes the signal unchanged.
//   kDSPChorus: 0 dry mix, 1..3 the three taps' wet mixes (0..1; default 0.5 each), 4 delay (ms,
//     0.1..100; default 40), 5 modulation rate (Hz, 0..20; default 0.8), 6 modulation depth (0..1
//     of the delay; default 0.03), 7 feedback (0..1, at most 0.95 fed back; default 0).
//   kDSPSFXReverb: the 14 parameters of kReverbParam* below, rendered by an EAX reverb.
enum DSPType
{
    kDSPUnknown = 0,
    kDSPLowPass = 3,
    kDSPHighPass = 5,
    kDSPEcho = 6,
    kDSPDistortion = 8,
    kDSPChorus = 12,
    kDSPSFXReverb = 17
};
enum ReverbParameter
{
    kReverbParamDryLevel = 0,  // mB, -10000..0
    kReverbParamRoom = 1,      // mB, -10000..0
    kReverbParamRoomHF = 2,    // mB, -10000..0
    kReverbParamDecayTime = 3, // s, 0.1..20
    kReverbParamDecayHFRatio = 4,
    kReverbParamReflections = 5,      // mB, -10000..1000
    kReverbParamReflectionsDelay = 6, // s, 0..0.3
    kReverbParamReverb = 7,           // mB, -10000..2000
    kReverbParamReverbDelay = 8,      // s, 0..0.1
    kReverbParamDiffusion = 9,        // %, 0..100
    kReverbParamDensity = 10,         // %, 0..100
    kReverbParamHFReference = 11,     // Hz, 20..20000
    kReverbParamRoomLF = 12,          // mB, -10000..0
    kReverbParamLFReference = 13,     // Hz, 20..1000
    kReverbParamCount = 14
};

// A reverb's environment: levels in hundredths of a decibel (gain 10^(level / 2000)), times in
// seconds, references in Hz, diffusion and density in per cent. Flags bit kReverbDecayHFLimit
// limits the high-frequency decay as air absorption would.
struct ReverbProperties
{
    int Instance = 0;
    int Environment = -1;
    float EnvDiffusion = 1.0f;
    int Room = -1000;
    int RoomHF = -100;
    int RoomLF = 0;
    float DecayTime = 1.49f;
    float DecayHFRatio = 0.83f;
    float DecayLFRatio = 1.0f;
    int Reflections = -2602;
    float ReflectionsDelay = 0.007f;
    int Reverb = 200;
    float ReverbDelay = 0.011f;
    float ModulationTime = 0.25f;
    float ModulationDepth = 0.0f;
    float HFReference = 5000.0f;
    float LFReference = 250.0f;
    float Diffusion = 100.0f;
    float Density = 100.0f;
    unsigned int Flags = 0x3F;
};
enum : unsigned int { kReverbDecayHFLimit = 0x20 };
// What one channel sends to the 3D reverbs: Room is the send level (mB); -10000 sends nothing.
struct ReverbChannelProperties
{
    int Direct = 0;
    int Room = 0;
    unsigned int Flags = 0;
    int ConnectionPoint = 0;
};

// File access for sounds opened by name through callbacks (a download in progress): the name is
// handed to open unchanged.
typedef Result (*FileOpenCallback)(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
typedef Result (*FileCloseCallback)(void* handle, void* userData);
typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
typedef Result (*FileSeekCallback)(void* handle, unsigned int position, void* userData);
// The PCM of a user sound: fill data (format of the creation info, interleaved).
typedef Result (*SoundPCMReadCallback)(Sound* sound, void* data, unsigned int dataLength);
typedef Result (*SoundPCMSetPosCallback)(Sound* sound, int subSound, unsigned int position, TimeUnit unit);
typedef Result (*SystemCallback)(System* system, int type, void* data1, void* data2);
// Gain in [0, 1] for a channel's 3D distance.
typedef float (*RolloffCallback)(Channel* channel, float distance);

// A DSP unit's processing of one mixer block: length frames of interleaved floats. The kit hands
// the unit an output that already holds the input (in the output's layout), so a unit that
// writes nothing passes the signal through unchanged.
typedef Result (*DSPReadCallback)(DSP* dsp, float* inBuffer, float* outBuffer, unsigned int length, int inChannels,
                                  int outChannels);
struct DSPDescription
{
    char name[32] = {};
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

struct CreateSoundExInfo
{
    int cbsize = sizeof(CreateSoundExInfo);
    unsigned int length = 0;          // bytes of memory data, of a file region, or of a user sound
    unsigned int fileOffset = 0;      // start of the sound in a file
    int numChannels = 0;              // user and raw sounds
    int defaultFrequency = 0;         // user and raw sounds
    int format = kFormatNone;         // user and raw sounds
    unsigned int decodeBufferSize = 0; // stream decode chunk in sample frames (0: 400 ms)
    SoundPCMReadCallback pcmReadCallback = nullptr;
    SoundPCMSetPosCallback pcmSetPosCallback = nullptr;
    int suggestedSoundType = kTypeUnknown;
    FileOpenCallback userOpen = nullptr;
    FileCloseCallback userClose = nullptr;
    FileReadCallback userRead = nullptr;
    FileSeekCallback userSeek = nullptr;
    void* userData = nullptr;         // the sound's user data; also given to the file callbacks
    int audioQueuePolicy = 0;
};

struct Vector
{
    float x, y, z;
};

Result System_Create(System** system);

class System
{
public:
    Result release();
    Result getNumDrivers(int* count);
    Result setOutput(int output);
    Result getOutput(int* output);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result getDriverCaps(int driver, unsigned int* caps, int* controlPanelRate, int* speakerMode);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setSoftwareFormat(int sampleRate, int format, int numOutputChannels, int maxInputChannels, int resampler);
    Result getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels, int* resampler,
                             int* bits);
    Result setDSPBufferSize(unsigned int bufferLength, int numBuffers);
    Result getDSPBufferSize(unsigned int* bufferLength, int* numBuffers);
    Result init(int maxChannels, uint32_t flags, void* driverData);
    Result close();
    Result update();
    Result setStreamBufferSize(unsigned int size, uint32_t unit);
    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up);
    Result getDSPClock(unsigned int* high, unsigned int* low);
    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound);
    Result createStream(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound);
    // channelIndex -1: a free channel.
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    // One of the kit's own units (DSPType); kErrInvalidParam for any other type, and
    // kErrOutputInit when the reverb's renderer cannot start.
    Result createDSPByType(int type, DSP** dsp);
    // A 3D reverb: the channels' reverb sends pass it, weighted by where the listener is (full
    // within the minimum distance, fading to nothing at the maximum), and its wet signal returns
    // into the master group. Made inactive; Reverb::setActive starts it.
    Result createReverb(Reverb** reverb);
    // A channel whose signal is what the unit writes over silence (a generator). The unit leaves
    // any group it was on; the channel ends when the unit is removed or released.
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);
    Result getChannelsPlaying(int* channels);

    // Recording. A driver records into a sound of the caller's (mono, any sample format), at the
    // sound's frequency, following the system's clock: each call below brings what was recorded
    // up to the clock. A looping recording wraps at the sound's end; another stops there.
    Result getRecordNumDrivers(int* count);
    // The driver's name, cut to nameLength - 1 bytes and terminated.
    Result getRecordDriverInfo(int id, char* name, int nameLength, void* guid);
    Result getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency);
    // Restarts from the sound's first sample when the driver already records.
    Result recordStart(int id, Sound* sound, bool loop);
    Result recordStop(int id);
    // In samples from the sound's start.
    Result getRecordPosition(int id, unsigned int* position);
    Result isRecording(int id, bool* recording);

    // The device list changed (the sound card output calls this; tests too).
    Result NotifyDeviceListChanged();
    // The 64-bit DSP clock: output samples rendered since init.
    uint64_t GetDSPClock64();

protected:
    System() = default;
};

enum { kChannelFree = -1 };

class Sound
{
public:
    Result release();
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result setDefaults(float frequency, float volume, float pan, int priority);
    Result getLength(unsigned int* length, uint32_t unit);
    Result getMode(uint32_t* mode);
    Result setMode(uint32_t mode);
    // Two regions: the second holds what wrapped past the end of the sound (or null).
    Result lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1, unsigned int* len2);
    Result unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getOpenState(int* state, unsigned int* percentBuffered, bool* starving);

protected:
    Sound() = default;
};

// A channel is a handle: it is never dereferenced, so one that ended answers kErrInvalidHandle.
class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result setMute(bool mute);
    Result setPriority(int priority);
    Result getPriority(int* priority);
    Result setPosition(unsigned int position, uint32_t unit);
    Result getPosition(unsigned int* position, uint32_t unit);
    Result setDelay(int type, unsigned int high, unsigned int low);
    Result getDelay(int type, unsigned int* high, unsigned int* low);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result setMode(uint32_t mode);
    Result getCurrentSound(Sound** sound);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    // How a 3D channel is placed: its spread in degrees (0..360; 180 sounds from both sides
    // alike, 360 swaps them), its pan level (0 keeps the 2D pan, 1 places it by where it lies
    // from the listener) and its Doppler level (0..5, scaling the system's Doppler scale).
    // Values past the ranges are clamped; NaN is refused.
    Result set3DSpread(float angle);
    Result set3DPanLevel(float level);
    Result set3DDopplerLevel(float level);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getSpectrum(float* spectrum, int numValues, int channelOffset, int window);
    Result getWaveData(float* waveArray, int numValues, int channelOffset);
    // The channel's send to the 3D reverbs (default 0 mB: full).
    Result setReverbProperties(const ReverbChannelProperties* properties);
    Result getReverbProperties(ReverbChannelProperties* properties);

private:
    Channel() = delete;
};

class ChannelGroup
{
public:
    Result release();
    Result addGroup(ChannelGroup* group);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setPaused(bool paused);
    Result setMute(bool mute);
    Result getSpectrum(float* spectrum, int numValues, int channelOffset, int window);
    Result getWaveData(float* waveArray, int numValues, int channelOffset);
    Result getName(char* name, int length);
    Result getNumGroups(int* count);
    Result getGroup(int index, ChannelGroup** group);
    // Appends the unit to the group's chain (it leaves wherever it was): the group's mix passes
    // through its units in the order they were added.
    Result addDSP(DSP* dsp);
    Result getNumDSPs(int* count);

protected:
    ChannelGroup() = default;
};

// A unit of processing on a group's mix, or a generator played as a channel. A bypassed or
// inactive unit is not called: the signal passes it unchanged.
class DSP
{
public:
    Result release();
    // Detaches the unit from its group, or ends the channel that plays it.
    Result remove();
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    // The kit's own units (createDSPByType): their type and parameters; a unit made from a
    // description has none (kErrInvalidParam).
    Result getType(int* type);
    Result getNumParameters(int* count);
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);

protected:
    DSP() = default;
};

class Reverb
{
public:
    Result release();
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result setActive(bool active);
    Result getActive(bool* active);

protected:
    Reverb() = default;
};

} // namespace AudioKit
