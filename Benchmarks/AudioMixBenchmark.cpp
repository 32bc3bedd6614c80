// One second of 44100 Hz stereo output from 32 playing channels. The kit's side: 32 channels of
// Ogg Vorbis clips (decoded to samples when loaded), each under a pair of groups below one of the
// four routing groups, as sources play, mixed in lock-step on the kit's mixer thread. The raw
// side: the same Ogg bytes decoded with libvorbisfile (outside the timing) and summed into a
// stereo buffer by a plain loop with each channel's volume. The ratio is what the kit's mixing
// (groups, resampling position, taps off, thread hand-over) costs over summing alone.
#include <benchmark/benchmark.h>

#include "Audio/AudioKit.h"
#include "AudioWriter/AudioFileWriter.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <vector>

namespace
{
const int kMixChannels = 32;
const int kMixRate = 44100;
const int kMixFrames = kMixRate; // one second

std::vector<uint8_t> MixBenchOgg(int index)
{
    return WriteOggBytes(MakeTone(kMixRate, 1, kMixRate, 110.0 + 20.0 * index, 0.02f), 1, kMixRate);
}

uint64_t gMixBenchNanoseconds = 0;
uint64_t MixBenchClock(void*)
{
    return gMixBenchNanoseconds;
}

void BM_KitMixes32Channels(benchmark::State& state)
{
    AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
    AudioKit::SetDefaultClock(&MixBenchClock, nullptr);
    gMixBenchNanoseconds = 0;
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->init(100, AudioKit::kInitNormal, nullptr);
    AudioKit::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    AudioKit::ChannelGroup* routing[4] = {};
    for (AudioKit::ChannelGroup*& group : routing)
    {
        system->createChannelGroup("routing", &group);
        master->addGroup(group);
    }
    std::vector<AudioKit::Sound*> sounds;
    for (int i = 0; i < kMixChannels; ++i)
    {
        const std::vector<uint8_t> bytes = MixBenchOgg(i);
        AudioKit::CreateSoundExInfo info;
        info.length = unsigned(bytes.size());
        AudioKit::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(bytes.data()), AudioKit::kOpenMemory | AudioKit::kLoopNormal, &info,
                            &sound);
        sounds.push_back(sound);
        AudioKit::ChannelGroup *wet = nullptr, *dry = nullptr;
        system->createChannelGroup("Wet Group", &wet);
        system->createChannelGroup("Dry Group", &dry);
        wet->addGroup(dry);
        routing[i % 4]->addGroup(wet);
        AudioKit::Channel* channel = nullptr;
        system->playSound(AudioKit::kChannelFree, sound, true, &channel);
        channel->setMode(AudioKit::kLoopNormal);
        channel->setChannelGroup(dry);
        channel->setVolume(0.5f + 0.01f * float(i));
        channel->setPaused(false);
    }
    uint64_t frames = 0;
    for (auto _ : state)
    {
        frames += kMixFrames;
        gMixBenchNanoseconds = (frames * 1000000000ull + kMixRate - 1) / kMixRate;
        system->update();
    }
    state.counters["channels"] = kMixChannels;
    for (AudioKit::Sound* sound : sounds)
        sound->release();
    system->release();
    AudioKit::SetDefaultClock(nullptr, nullptr);
}
BENCHMARK(BM_KitMixes32Channels)->Unit(benchmark::kMillisecond);

struct MixBenchMemory
{
    const std::vector<uint8_t>* bytes;
    size_t at;
};

size_t MixBenchRead(void* out, size_t size, size_t count, void* source)
{
    MixBenchMemory& memory = *static_cast<MixBenchMemory*>(source);
    const size_t bytes = std::min(size * count, memory.bytes->size() - memory.at);
    std::memcpy(out, memory.bytes->data() + memory.at, bytes);
    memory.at += bytes;
    return size ? bytes / size : 0;
}

// The whole clip, decoded by libvorbisfile into mono floats.
std::vector<float> MixBenchDecode(const std::vector<uint8_t>& bytes)
{
    MixBenchMemory memory{&bytes, 0};
    ov_callbacks callbacks = {&MixBenchRead, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    std::vector<float> samples;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return samples;
    float** pcm = nullptr;
    int section = 0;
    long got = 0;
    while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0)
        samples.insert(samples.end(), pcm[0], pcm[0] + got);
    ov_clear(&file);
    return samples;
}

void BM_RawVorbisAndLoopMix32Channels(benchmark::State& state)
{
    std::vector<std::vector<float>> decoded;
    std::vector<float> volumes;
    for (int i = 0; i < kMixChannels; ++i)
    {
        decoded.push_back(MixBenchDecode(MixBenchOgg(i)));
        volumes.push_back(0.5f + 0.01f * float(i));
    }
    std::vector<float> out(size_t(kMixFrames) * 2);
    size_t position = 0;
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int c = 0; c < kMixChannels; ++c)
        {
            const std::vector<float>& samples = decoded[size_t(c)];
            const float volume = volumes[size_t(c)];
            for (int f = 0; f < kMixFrames; ++f)
            {
                const float value = samples[(position + size_t(f)) % samples.size()] * volume;
                out[size_t(f) * 2] += value;
                out[size_t(f) * 2 + 1] += value;
            }
        }
        position += kMixFrames;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["channels"] = kMixChannels;
}
BENCHMARK(BM_RawVorbisAndLoopMix32Channels)->Unit(benchmark::kMillisecond);
} // namespace
