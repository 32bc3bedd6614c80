// One second of 44100 Hz stereo output. The kit's side: a looping tone on one channel under a
// group whose chain holds a low-pass, an echo and the SFX reverb, mixed in lock-step in blocks of
// 1024 frames. The raw side: the reverb library alone, a streaming source of the same tone feeding
// an EAX reverb of the same settings on a loopback device, rendered in the same blocks. The ratio
// is what the kit's mixing and its two own units cost over the reverb they wrap.
#include <benchmark/benchmark.h>

#include "Audio/AudioKit.h"
#include "AudioWriter/AudioFileWriter.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <vector>

namespace
{
const int kFilterRate = 44100;
const int kFilterBlock = 1024;

// The time the kit is told. It moves only when the benchmark sets it, so the amount mixed does not
// depend on how fast the machine runs.
uint64_t gFilterBenchNanoseconds = 0;
uint64_t FilterBenchClock(void*)
{
    return gFilterBenchNanoseconds;
}

void BM_KitRendersLowPassEchoAndReverb(benchmark::State& state)
{
    AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
    AudioKit::SetDefaultClock(&FilterBenchClock, nullptr);
    gFilterBenchNanoseconds = 0;
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    // The same 1024 frames as the raw side renders per call, set before init.
    system->setDSPBufferSize(kFilterBlock, 4);
    system->init(32, AudioKit::kInitNormal, nullptr);
    AudioKit::ChannelGroup *master = nullptr, *group = nullptr;
    system->getMasterChannelGroup(&master);
    system->createChannelGroup("filtered", &group);
    master->addGroup(group);
    AudioKit::DSP *lowPass = nullptr, *echo = nullptr, *reverb = nullptr;
    system->createDSPByType(AudioKit::kDSPLowPass, &lowPass);
    system->createDSPByType(AudioKit::kDSPEcho, &echo);
    system->createDSPByType(AudioKit::kDSPSFXReverb, &reverb);
    lowPass->setParameter(0, 2000.0f);
    echo->setParameter(0, 250.0f);
    reverb->setParameter(AudioKit::kReverbParamRoom, -1000.0f);
    reverb->setParameter(AudioKit::kReverbParamReverb, 200.0f);
    reverb->setParameter(AudioKit::kReverbParamDecayTime, 1.49f);
    for (AudioKit::DSP* unit : {lowPass, echo, reverb})
        group->addDSP(unit);
    // One second of 220 Hz is 220 whole cycles, so the end of the tone meets its start without a
    // jump when it loops.
    const std::vector<uint8_t> wav = WriteWavBytes(MakeTone(kFilterRate, 1, kFilterRate, 220.0, 0.25f), 1, kFilterRate, 16);
    AudioKit::CreateSoundExInfo info;
    // With kOpenMemory the first argument of createSound is the data itself, not a file name, so
    // its size has to be given here.
    info.length = unsigned(wav.size());
    AudioKit::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(wav.data()), AudioKit::kOpenMemory | AudioKit::kLoopNormal, &info, &sound);
    AudioKit::Channel* channel = nullptr;
    system->playSound(AudioKit::kChannelFree, sound, false, &channel);
    channel->setChannelGroup(group);
    uint64_t frames = 0;
    for (auto _ : state)
    {
        frames += kFilterRate;
        // Rounds up so that converting back to frames does not lose one: 1024 frames are
        // 23219954.6 ns, and 23219954 would give 1023 whole frames. The step here is a whole
        // second, which divides exactly: 44100 frames give 1000000000 ns.
        gFilterBenchNanoseconds = (frames * 1000000000ull + kFilterRate - 1) / kFilterRate;
        system->update();
    }
    system->release();
    // Taken away only after the system using the clock has been released.
    AudioKit::SetDefaultClock(nullptr, nullptr);
}
BENCHMARK(BM_KitRendersLowPassEchoAndReverb)->Unit(benchmark::kMillisecond);

void BM_OpenALRendersTheReverbAlone(benchmark::State& state)
{
    // A loopback device plays nothing by itself; it mixes only when alcRenderSamplesSOFT asks for
    // frames.
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    // Pairs of name and value, ended by 0. Stereo floats are what `out` is sized for, two per
    // frame, and the one auxiliary send carries the source to the reverb.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kFilterRate,
                                 ALC_MAX_AUXILIARY_SENDS, 1, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    alcSetThreadContext(context);
    ALuint effect = 0, slot = 0, source = 0, filter = 0;
    alGenEffects(1, &effect);
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alEffectf(effect, AL_EAXREVERB_GAIN, 0.891f);
    // 1.259 is a gain of 2 dB, 10^(2/20), which matches the kit's 200 taken as hundredths of a
    // decibel.
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, 1.259f);
    alEffectf(effect, AL_EAXREVERB_DECAY_TIME, 1.49f);
    alGenAuxiliaryEffectSlots(1, &slot);
    // The slot takes a copy of the effect's settings at this call, so they must all be set before
    // it; later changes to `effect` would not reach the slot.
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));
    alGenSources(1, &source);
    alGenFilters(1, &filter);
    alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    // Silences the direct path, so only what goes through the send to the reverb is heard in the
    // output.
    alFilterf(filter, AL_LOWPASS_GAIN, 0.0f);
    alSourcei(source, AL_DIRECT_FILTER, ALint(filter));
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(slot), 0, AL_FILTER_NULL);
    const std::vector<float> tone = MakeTone(kFilterRate, 2, kFilterRate, 220.0, 0.25f);
    std::vector<ALuint> buffers(4);
    alGenBuffers(ALsizei(buffers.size()), buffers.data());
    std::vector<float> out(size_t(kFilterBlock) * 2);
    size_t at = 0;
    // Puts the next 1024 frames of the tone into a buffer and queues it. The buffer must not be in
    // the queue already, since OpenAL refuses new data for one in use.
    auto fill = [&](ALuint buffer) {
        // Goes back to the start when less than a whole block is left: 43 blocks use 88064 of the
        // 88200 floats, and the last 136 are skipped.
        if (at + size_t(kFilterBlock) * 2 > tone.size())
            at = 0;
        alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, &tone[at], ALsizei(kFilterBlock * 2 * sizeof(float)), kFilterRate);
        at += size_t(kFilterBlock) * 2;
        alSourceQueueBuffers(source, 1, &buffer);
    };
    // All four buffers are queued before playing, as a source with an empty queue would stop at
    // once.
    for (ALuint buffer : buffers)
        fill(buffer);
    alSourcePlay(source);
    for (auto _ : state)
    {
        // The last pass starts at frame 44032, so this renders 44 blocks, or 45056 frames.
        for (int done = 0; done < kFilterRate; done += kFilterBlock)
        {
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            // Only buffers already played can be unqueued. They are refilled before each render,
            // which uses up one block, so the queue does not run dry.
            while (processed-- > 0)
            {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(source, 1, &buffer);
                fill(buffer);
            }
            alcRenderSamplesSOFT(device, out.data(), kFilterBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Buffers still attached to a source cannot be deleted, so it is stopped and emptied first.
    // The source also goes before the slot it sends to.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
    alDeleteFilters(1, &filter);
    alDeleteAuxiliaryEffectSlots(1, &slot);
    alDeleteEffects(1, &effect);
    // The context is released from the thread before it is destroyed, and the device is closed
    // once it has no context left.
    alcSetThreadContext(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_OpenALRendersTheReverbAlone)->Unit(benchmark::kMillisecond);
} // namespace
