#include "DemoData/DemoAudio.h"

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

DemoAudioAssets::DemoAudioAssets(const std::string& resourceImageName)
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
}

AudioClip* DemoAudioAssets::Find(const char* name) const
{
    for (AudioClip* clip : {m_Beep, m_Hum, m_Engine})
        if (clip && name && std::string(clip->GetName()) == name)
            return clip;
    return nullptr;
}

DemoAudioAssets::~DemoAudioAssets()
{
    if (m_Beep)
        DeleteObjectNow(m_Beep);
    if (m_Hum)
        DeleteObjectNow(m_Hum);
    if (m_Engine)
        DeleteObjectNow(m_Engine);
}

void DemoAudioAssets::Collect(std::vector<Object*>& out) const
{
    if (m_Beep)
        out.push_back(m_Beep);
    if (m_Hum)
        out.push_back(m_Hum);
    if (m_Engine)
        out.push_back(m_Engine);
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
