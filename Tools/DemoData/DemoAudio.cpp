#include "DemoData/DemoAudio.h"
#include "DemoData/DemoSynth.h"

#include "AudioWriter/AudioFileWriter.h"
#include "ObjectModel/ClassRegistry.h"
#include "Sound/AudioClip.h"

#include <fstream>

namespace
{
const int kWavType = 20, kOggVorbisType = 14;

AudioClip* MakeDemoClip(const char* name)
{
    auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    clip->SetName(name);
    return clip;
}
} // namespace

DemoAudioAssets::DemoAudioAssets(const std::string& resourceImageName, bool game)
{
    if (!IsClassRegistered(AudioClip::kClassID))
        return;
    m_Beep = MakeDemoClip("Beep");
    m_Beep->SetAudioData(WriteWavBytes(MakeTone(kDemoBeepFrames, 1, kDemoBeepRate, kDemoBeepHertz, 0.5f), 1, kDemoBeepRate, 16),
                         kWavType, 0, AudioClip::kDecompressOnLoad);
    m_Beep->Set3D(false);
    m_HumBytes = WriteOggBytes(MakeTone(kDemoHumFrames, 2, kDemoHumRate, kDemoHumHertz, 0.25f), 2, kDemoHumRate);
    m_Hum = MakeDemoClip("Hum");
    m_Hum->SetAudioData({}, kOggVorbisType, 0, AudioClip::kStreamFromFile);
    m_Hum->SetStreamedResource(resourceImageName, 0, uint32_t(m_HumBytes.size()));
    m_Hum->Set3D(false);
    m_Engine = MakeDemoClip("Engine");
    m_Engine->SetAudioData(
        WriteWavBytes(MakeTone(kDemoEngineFrames, 1, kDemoEngineRate, kDemoEngineHertz, kDemoEngineAmplitude), 1, kDemoEngineRate, 16),
        kWavType, 0, AudioClip::kDecompressOnLoad);
    m_Engine->Set3D(true);
    m_Click = MakeDemoClip("Click");
    m_Click->SetAudioData(
        WriteWavBytes(MakeTone(kDemoClickFrames, 1, kDemoClickRate, kDemoClickHertz, kDemoClickAmplitude), 1, kDemoClickRate, 16),
        kWavType, 0, AudioClip::kDecompressOnLoad);
    m_Click->Set3D(false);
    if (!game)
        return;
    // The game's clips, kept whole in the clip and decompressed on load.
    for (const DemoGameClip& recipe : GetDemoGameClips())
    {
        AudioClip* clip = MakeDemoClip(recipe.name);
        clip->SetAudioData(WriteWavBytes(SynthesizeDemoGameClip(recipe.name), 1, kDemoGameClipRate, 16), kWavType, 0,
                           AudioClip::kDecompressOnLoad);
        clip->Set3D(recipe.threeD);
        m_GameClips.push_back(clip);
    }
}

std::vector<AudioClip*> DemoAudioAssets::All() const
{
    std::vector<AudioClip*> all = {m_Beep, m_Hum, m_Engine, m_Click};
    all.insert(all.end(), m_GameClips.begin(), m_GameClips.end());
    return all;
}

AudioClip* DemoAudioAssets::Find(const char* name) const
{
    for (AudioClip* clip : All())
        if (clip && name && std::string(clip->GetName()) == name)
            return clip;
    return nullptr;
}

DemoAudioAssets::~DemoAudioAssets()
{
    for (AudioClip* clip : All())
        if (clip)
            DeleteObjectNow(clip);
}

void DemoAudioAssets::Collect(std::vector<Object*>& out) const
{
    for (AudioClip* clip : All())
        if (clip)
            out.push_back(clip);
}

bool DemoAudioAssets::WriteResourceImage(const std::string& sharedAssetsPath, std::string* error) const
{
    if (!m_Hum)
        return true;
    const std::string path = sharedAssetsPath + ".resS";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_HumBytes.data()), std::streamsize(m_HumBytes.size()));
    if (file)
        return true;
    if (error)
        *error = "could not write " + path;
    return false;
}
