// One audio update of 100 playing 3D sources that all moved since the last: each source's
// channel gets its position and velocity, its pan level and spread from the distance to the
// listener. Beside it the same attributes set on 100 kit channels directly, from the same
// positions, with the same velocity arithmetic. The ratio is what the components (lists,
// transform reads, curve lookups) add over the kit calls themselves. Neither side mixes: the
// kit's clock does not move.
#include <benchmark/benchmark.h>

#include "TestSupport/SceneRuntime.h"

#include "Audio/AudioKit.h"
#include "AudioWriter/AudioFileWriter.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioManager.h"
#include "Sound/AudioModule.h"
#include "Sound/AudioSource.h"

#include <cmath>
#include <vector>

namespace
{
// Both benchmarks loop over this count, but the kit system further down is initialised with a
// literal 100, so the two numbers have to change together.
const int kBenchSources = 100;

uint64_t SourceBenchClock(void*)
{
    return 0;
}

// Lays the sources out on a grid, ten to a row and 3 units apart in x and z, at height 1; the
// integer division picks the row. Index 37 at step 5 gives x = 7 * 3 + 0.05 = 21.05 and z = 3 * 3
// = 9. Only x depends on the step.
Vector3f SourceBenchPosition(int index, int step)
{
    return Vector3f{float(index % 10) * 3.0f + 0.01f * float(step), 1.0f, float(index / 10) * 3.0f};
}

struct SourceBenchScene
{
    std::vector<AudioSource*> sources;
    SourceBenchScene()
    {
        // The output and clock defaults are set before the audio manager is made, just as the kit
        // benchmark sets them ahead of System_Create.
        AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
        AudioKit::SetDefaultClock(&SourceBenchClock, nullptr);
        StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject,
                           &RegisterClass_Transform, &RegisterAudioClasses});
        InitManagerContext();
        SetManagerInContext(kAudioManagerIndex, CreateGameManagerFromCode(AudioManager::kClassID));
        auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clip->Reset();
        // The kit benchmark builds its bytes with the same arguments, so both sides play the same
        // tone.
        const std::vector<uint8_t> wav = WriteWavBytes(MakeTone(4410, 1, 44100, 220.0, 0.1f), 1, 44100, 16);
        clip->CreateFromMemory(wav.data(), wav.size(), true, false, 0, false, 20, 0);
        static const char* const kEars[] = {"Transform", "AudioListener", nullptr};
        CreateGameObject("ears", kEars);
        static const char* const kSource[] = {"Transform", "AudioSource", nullptr};
        for (int i = 0; i < kBenchSources; ++i)
        {
            AudioSource& source = *CreateGameObject("source", kSource).GetComponent<AudioSource>();
            source.SetClip(clip);
            source.SetLoop(true);
            source.Play();
            sources.push_back(&source);
        }
        // Run once here so that the starts left over from Play do not fall into the first timed
        // iteration.
        GetAudioManager().Update(); // the scheduled starts
    }
};

void BM_UpdatePlaying3DSources_EngineVsEngine(benchmark::State& state)
{
    // Being static, the scene is built on the first entry and reused when the library calls the
    // function again with another iteration count; only the step starts over.
    static SourceBenchScene scene;
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        // Moving the transforms is part of the measured time, and so is the component lookup for
        // each source.
        for (int i = 0; i < kBenchSources; ++i)
            scene.sources[size_t(i)]->GetComponent<Transform>()->SetPosition(SourceBenchPosition(i, step));
        GetAudioManager().Update();
    }
    state.counters["sources"] = kBenchSources;
}
BENCHMARK(BM_UpdatePlaying3DSources_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineKitChannelsSet3DAttributes(benchmark::State& state)
{
    AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
    AudioKit::SetDefaultClock(&SourceBenchClock, nullptr);
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->init(100, AudioKit::kInitNormal, nullptr);
    const std::vector<uint8_t> wav = WriteWavBytes(MakeTone(4410, 1, 44100, 220.0, 0.1f), 1, 44100, 16);
    AudioKit::CreateSoundExInfo info;
    // createSound gets a bare pointer to the bytes in memory, so their size has to travel in this
    // structure.
    info.length = unsigned(wav.size());
    AudioKit::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(wav.data()), AudioKit::kOpenMemory | AudioKit::k3D, &info, &sound);
    std::vector<AudioKit::Channel*> channels;
    std::vector<Vector3f> last;
    for (int i = 0; i < kBenchSources; ++i)
    {
        AudioKit::Channel* channel = nullptr;
        system->playSound(AudioKit::kChannelFree, sound, false, &channel);
        channel->setMode(AudioKit::kLoopNormal | AudioKit::k3D);
        channels.push_back(channel);
        // Step 0 is stored and the loop starts at step 1, so the first velocity is already a
        // regular one.
        last.push_back(SourceBenchPosition(i, 0));
    }
    const Vector3f listener{0.0f, 0.0f, 0.0f};
    const float invDeltaTime = 30.0f, maxDistance = 500.0f;
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        for (int i = 0; i < kBenchSources; ++i)
        {
            const Vector3f p = SourceBenchPosition(i, step);
            // Each step moves a source by 0.01 in x, so the velocity comes to about 0.01 * 30 =
            // 0.3 units per second.
            const Vector3f v = (p - last[size_t(i)]) * invDeltaTime;
            const AudioKit::Vector kp{p.x, p.y, p.z}, kv{v.x, v.y, v.z};
            AudioKit::Channel* channel = channels[size_t(i)];
            bool playing = false;
            channel->isPlaying(&playing);
            channel->set3DAttributes(&kp, &kv);
            const float t = Magnitude(p - listener) / maxDistance;
            // Nothing reads t, so without this the compiler could drop the distance computation
            // from the timed loop.
            benchmark::DoNotOptimize(t);
            channel->set3DPanLevel(1.0f);
            channel->set3DSpread(0.0f);
            last[size_t(i)] = p;
        }
        system->update();
    }
    state.counters["sources"] = kBenchSources;
    // The sound goes before the system that created it.
    sound->release();
    system->release();
}
BENCHMARK(BM_EngineKitChannelsSet3DAttributes)->Unit(benchmark::kMicrosecond);
} // namespace
