#pragma once

// The process's audio settings and the owner of the audio kit: it starts the kit from its
// settings when it is awakened (output, speaker mode, mixer buffer, the four routing groups under
// the master group), steps the kit once a frame, keeps the DSP clock script time is measured in
// (standing still while the listener is paused), and tears the kit down and starts it again when
// the output settings change. Clips reach the kit through its sound calls. Main thread only,
// except the script buffers, which the kit's stream thread uses through the clips' callbacks.
#include "ObjectModel/GameManager.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace AudioKit
{
class System;
class Sound;
class Channel;
class ChannelGroup;
struct CreateSoundExInfo;
} // namespace AudioKit
class WWW;
class AudioSource;
class AudioListener;
class AudioReverbZone;
class GameObject;
struct Vector3f;

// Managed float arrays shared by the script callbacks of audio. Each length asked for gets an
// array of its own, made once and pinned for the life of the buffers, so no array's length field
// is ever rewritten under the collector.
class AudioScriptBuffers
{
public:
    enum { kReaderCapacity = 4096 };
    ~AudioScriptBuffers();
    // The reader array holding exactly n floats (1 <= n <= kReaderCapacity), or null.
    void* GetReaderArray(int n);
    // The script filters' array holding exactly n floats (1 <= n <= kFilterCapacity), or null.
    enum { kFilterCapacity = 4096 * 32 };
    void* GetFilterArray(int n);

private:
    void* GetArray(std::map<int, uint32_t>& arrays, int n);
    std::mutex m_Mutex; // the stream thread, the mixer thread and the main thread all ask
    std::map<int, uint32_t> m_Arrays; // length -> pinning handle
    std::map<int, uint32_t> m_FilterArrays;
};

class AudioManager : public GlobalGameManager
{
    ORBEL_CLASS(AudioManager, GlobalGameManager, 11)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    void OnLoadedOrCreated(int awakeMode) override;

    bool InitializeAudio();
    void ShutdownAudio();
    void ReinitializeAudio();

    void SetSpeakerMode(int mode);
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    int GetActualSpeakerMode() const { return m_ActualSpeakerMode; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    void SetOutputSampleRate(int rate);
    // 0 while the kit is not running.
    int GetOutputSampleRate() const;
    // The script call: bufferLength clamped to 64..4096, set while the kit is down.
    void SetDSPBufferSizeFromScript(int bufferLength, int numBuffers);
    bool GetDSPBufferSize(unsigned int& bufferLength, int& numBuffers) const;

    void SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }
    void SetListenerVolume(float volume);
    float GetListenerVolume() const { return m_ListenerVolume; }
    double GetDSPTime() const;

    void Update();
    void FixedUpdate();

    // Sound creation for the clips: none (and the last error recorded) on failure.
    AudioKit::Sound* CreateSound(const char* nameOrData, uint32_t mode, AudioKit::CreateSoundExInfo* info, bool useHardwareDecoder);
    AudioKit::Sound* CreateSoundFromDownload(WWW* download, bool threeD, int soundType, int format, int frequency, int channels,
                                             bool stream);
    AudioKit::Channel* PlaySound(AudioKit::Sound* sound, bool paused);

    AudioScriptBuffers& GetScriptBuffers();

    // Microphones: the kit's record drivers by unique name (a repeated name gets " 1", " 2", ...).
    // Nothing is listed or recorded unless the user authorised the microphone.
    std::vector<std::string> GetMicrophoneDeviceNames();
    // The driver of a name; 0 for a name not listed (the empty name included).
    int GetMicrophoneDeviceIndex(const std::string& name);
    void GetMicrophoneDeviceCaps(int index, int* minFrequency, int* maxFrequency);
    // A clip named "Microphone" recording lengthSec seconds at frequency (looping when asked);
    // its instance ID, or 0 (the reason logged).
    int StartMicrophone(int index, bool loop, int lengthSec, int frequency);
    void EndMicrophone(int index);
    bool IsMicrophoneRecording(int index);
    // In samples.
    int GetMicrophonePosition(int index);

    // The live audio components. Sources are on the active or the paused list once they played;
    // scheduled sources wait for the next update to get their start delay.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // The enabled reverb zones, stepped every frame.
    void AddReverbZone(AudioReverbZone& zone);
    void RemoveReverbZone(AudioReverbZone& zone);
    const std::vector<AudioReverbZone*>& GetReverbZones() const { return m_ReverbZones; }
    AudioListener* GetFirstListener() const { return m_Listeners.empty() ? nullptr : m_Listeners.front(); }
    void MoveSourceToList(AudioSource& source, bool paused);
    void RemoveSource(AudioSource& source);
    void ScheduleSource(AudioSource& source, double start);
    bool IsSourceListed(const AudioSource& source) const;
    static int GetAutomaticVelocityUpdateMode(GameObject* gameObject);
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward);
    float GetRolloffScale() const { return m_RolloffScale; }
    // The DSP clock that dspTime 0 stands for, in output samples.
    uint64_t GetDSPClockBase() const { return m_DSPClockBase; }

    AudioKit::System* GetKitSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    AudioKit::ChannelGroup* GetRoutingGroup(int index) const { return m_Groups[index]; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastError; }
    float GetVolume() const { return m_Volume; }
    int GetDSPBufferSetting() const { return m_DSPBufferSize; }
    bool IsAudioDisabled() const { return m_DisableAudio; }

    // The routing groups, in the order they are made.
    enum { kFXIgnoreVolume, kFXUseVolume, kNoFXIgnoreVolume, kNoFXUseVolume, kRoutingGroupCount };

private:
    bool InitializeOutput();
    // Logs prefix + the kit's text as an error, keeps it as the last error; false for a failure.
    bool CheckStartup(int result, const char* prefix);
    void RecordError(int result);
    AudioKit::Sound* CreateRecordingSound(int index, int lengthSec, int frequency);
    bool MicrophoneAllowed() const;

    // Serialized.
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f; // stored only
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = 2;
    int m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

    // Runtime.
    int m_DSPBufferCount = 4;
    float m_ListenerVolume = 1.0f;
    bool m_IsPaused = false;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MasterGroup = nullptr;
    AudioKit::ChannelGroup* m_Groups[kRoutingGroupCount] = {};
    int m_ActualSpeakerMode = 2;
    unsigned int m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    std::string m_LastErrorText;
    int m_LastError = 0;
    AudioScriptBuffers* m_ScriptBuffers = nullptr;
    uint64_t m_DSPClockBase = 0;
    uint64_t m_PausedDSPClock = 0;
    std::vector<AudioListener*> m_Listeners;
    std::vector<AudioReverbZone*> m_ReverbZones;
    std::vector<AudioSource*> m_ActiveSources;
    std::vector<AudioSource*> m_PausedSources;
    std::vector<std::pair<AudioSource*, double>> m_ScheduledSources;
    std::map<std::string, int> m_MicrophoneDevices; // unique name -> record driver
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
// The audio manager's kit, or null while there is no manager or its audio is not running (what
// the platform's movies play their sound on).
AudioKit::System* GetAudioManagerKit();

ORBEL_DECLARE_CLASS_ENTRY(AudioManager);
