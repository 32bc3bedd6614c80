#pragma once

// One piece of audio and its kit sound. A clip's bytes come from its serialized data (held in
// the clip or, streamed, in the file's resource image), from a download (read while it arrives),
// from Ogg Vorbis bytes in memory, or from a script that feeds samples through callbacks. The
// clip chooses how the kit opens them (sample, compressed sample or stream), keeps one kit sound
// per playing channel of a stream, and converts samples between the kit's PCM formats and float
// arrays. Main thread only, except the script callbacks, which run on the kit's stream thread.
#include "ObjectModel/NamedObject.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace AudioKit
{
class Sound;
class Channel;
struct CreateSoundExInfo;
} // namespace AudioKit
class WWW;

// The sound type of a file extension, compared in lower case; 0 for none the engine names.
int GetSoundTypeFromExtension(const std::string& extension);
// The extension names a type other than unknown and Ogg Vorbis.
bool IsKnownNonVorbisType(const std::string& extension);
// The extension of an address: the text after the last "." that follows the last "/", lowered.
std::string GetAudioExtensionOfURL(const std::string& url);

class AudioClip : public NamedObject
{
    ORBEL_CLASS(AudioClip, NamedObject, 83)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    void Reset() override;

    enum LoadType
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromFile = 2
    };

    bool LoadSound();
    void ReleaseSounds();
    bool IsReadyToPlay();
    // A paused channel for a source (null for now: sources come later), or none.
    AudioKit::Channel* CreateChannel();
    void Set3D(bool threeD);
    bool Is3D() const { return m_3D; }

    float GetLength() const;
    uint32_t GetSampleCount() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool IsStreamed() const;
    int GetFormat() const { return m_Format; }
    int GetType() const { return m_Type; }
    int GetLoadType() const { return m_Stream; }
    int GetLoadState() const { return m_LoadState; }
    bool IsScriptCreated() const { return m_ScriptCreated; }
    AudioKit::Sound* GetMainSound() const { return m_Sound; }

    // count frames per channel at offset, to and from interleaved floats.
    void GetData(float* data, uint32_t count, int32_t offset);
    void SetData(const float* data, uint32_t count, int32_t offset);

    // False (the clip's error logged) when the download cannot give a clip of that kind.
    bool CreateFromDownload(WWW* download, bool threeD, bool stream, int type);
    bool CreateFromMemory(const uint8_t* bytes, size_t length, bool threeD, bool useHardware, int loadType, bool fromDownload,
                          int type, int format);
    // A clip scripts fill through callbacks; the managed object's reader and set-position methods
    // are looked up when the clip has one.
    bool InitUserClip(const std::string& name, int sampleCount, int channels, int frequency, bool threeD, bool stream);

    // The clip takes a recording's sound (2D, the kit's), releasing what it had.
    void SetRecordingSound(AudioKit::Sound* sound);

    // Whether LoadSound can make the sound again without reading the file (after a restart).
    bool CanRebuildSound() const;
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetAudioData(const std::vector<uint8_t>& bytes, int type, int format, int loadType);
    // The clip's bytes lie in a resource image file (written beside a serialized file).
    void SetStreamedResource(const std::string& path, uint32_t offset, uint32_t size);
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    uint32_t GetResourceOffset() const { return m_ResourceOffset; }
    uint32_t GetResourceSize() const { return m_ResourceSize; }
    WWW* GetDownload() const { return m_Download; }

    // The kit's callbacks of a script clip (stream thread).
    int ReadFromScript(void* data, unsigned int length);
    int SetPositionFromScript(unsigned int position);

private:
    uint32_t SoundMode() const;
    void FillCreationInfo(AudioKit::CreateSoundExInfo& info) const;
    AudioKit::Sound* CreateKitSound();
    void ReadSoundFormat();
    void PrepareScriptCallbacks();
    void DropDownload();

    // Serialized.
    int m_Format = 0;
    int m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = 0;
    std::vector<uint8_t> m_AudioData;

    // Runtime.
    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    std::string m_ResourcePath;
    uint32_t m_ResourceOffset = 0;
    uint32_t m_ResourceSize = 0;
    bool m_ScriptCreated = false;
    int m_ScriptSampleCount = 0;
    bool m_ScriptStream = true;
    WWW* m_Download = nullptr;
    bool m_FromDownload = false;
    bool m_StreamingDownload = false;
    AudioKit::Sound* m_Sound = nullptr;
    int m_LoadState = 3;
    void* m_ScriptDomain = nullptr;
    void* m_ReaderMethod = nullptr;
    // Set (on the stream thread) once the reader threw: it is not asked again, the clip is silent.
    std::atomic<bool> m_ReaderThrew{false};
    void* m_SetPositionMethod = nullptr;
    struct Instance
    {
        AudioKit::Sound* sound;
        AudioKit::Channel* channel;
    };
    std::vector<Instance> m_Instances;
};

ORBEL_DECLARE_CLASS_ENTRY(AudioClip);
