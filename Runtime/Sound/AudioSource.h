#pragma once

// The component that plays clips at its game object's position: one main channel (Play and its
// delayed and scheduled forms) and any number of one-shots, all routed through the source's own
// "Dry Group" and "Wet Group" (which holds the filters of the game object) into one of the audio
// manager's four routing groups. The audio manager steps sources, not the behaviour managers.
#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"

#include <vector>

namespace AudioKit
{
class Channel;
class ChannelGroup;
class DSP;
} // namespace AudioKit
class AudioClip;
class AudioManager;
class AudioSource;

// The common base of sources and listeners; no fields of its own.
class AudioBehaviour : public Behaviour
{
    ORBEL_ABSTRACT_CLASS(AudioBehaviour, Behaviour, 180)
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~AudioBehaviour() override = default;
};

// A one-shot channel of a source; owned by the source.
struct AudioOneShot
{
    AudioKit::Channel* channel = nullptr;
    PPtr<AudioClip> clip;
    float volumeScale = 1.0f;
    AudioSource* source = nullptr;
};

class AudioSource : public AudioBehaviour
{
    ORBEL_CLASS(AudioSource, AudioBehaviour, 82)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;

    static void InitializeClass();

    // start 0: now; > 0 an absolute dspTime; < 0 a delay in seconds.
    void Play(double start = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying();
    bool IsPaused();
    void SetScheduledStartTime(double time);
    void SetScheduledEndTime(double time);
    bool HasScheduledStartOrEnd() const { return m_HasScheduledStart || m_HasScheduledEnd; }
    // Moves the scheduled start and end later by that many samples (the listener's pause).
    void ShiftScheduledTimes(uint64_t samples);
    // The manager's scheduled-start step: the delay, then paused or not as the source's own pause
    // and the listener's say.
    void ApplyScheduledStart(double start, uint64_t clockNow, uint64_t clockBase, int rate);
    // The listener's pause: main channel paused (user paused) or one-shots paused/resumed.
    void PauseForListener();
    void SetOneShotsPaused(bool paused);

    float GetTime();
    void SetTime(float seconds);
    uint32_t GetTimeSamples();
    void SetTimeSamples(uint32_t samples);

    AudioClip* GetClip();
    void SetClip(AudioClip* clip);

    // Parameters: stored (clamped as noted) and sent to every channel of the source.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan; }
    void SetPan(float pan);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    float GetPanLevel() const;
    void SetPanLevel(float level);
    float GetSpread() const;
    void SetSpread(float degrees);
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    void GetOutputData(float* data, int count, int channel);
    void GetSpectrumData(float* data, int count, int channel, int window);

    void ApplyParameters();
    void SetupGroups();
    bool GetFilterUnits(bool create, std::vector<AudioKit::DSP*>& units);
    void AttachFilters();
    void ChannelEnded(AudioKit::Channel* channel);
    void ReleaseAll();
    void UpdateChannels();
    bool UpdateChannel3D(AudioKit::Channel* channel);

    // The distance gain of a channel of the source (the kit's rolloff callback, mixer thread).
    float ComputeRolloff(float distance) const;
    static AudioSource* GetSourceFromChannel(AudioKit::Channel* channel);

    AudioKit::Channel* GetMainChannel() const { return m_Channel; }
    const std::vector<AudioOneShot*>& GetOneShots() const { return m_OneShots; }
    bool IsUserPaused() const { return m_UserPaused; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    // The script filter unit the source plays without a clip; its record forgets the source when
    // the filter goes.
    void ForgetPlayedFilter(AudioKit::DSP* unit);
    // The game object is destroyed once the main channel has played to its end, checked every
    // frame whatever the time scale (clips played at a position).
    void SetDestroyWhenFinished(bool destroy) { m_DestroyWhenFinished = destroy; }

private:
    AudioManager* ManagerToPlayWith();
    bool PausedByListener() const;
    void ResolveVelocityUpdateMode();
    void StopMainAndPlayedFilter();
    void RemoveFiltersIfIdle();
    void ApplyFrequency(AudioKit::Channel* channel);
    void SendMinMax(AudioKit::Channel* channel);

    // Serialized.
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan = 0.0f;
    int m_RolloffMode = 0;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

    // Runtime.
    AudioKit::Channel* m_Channel = nullptr;
    std::vector<AudioOneShot*> m_OneShots;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    AudioKit::DSP* m_PlayedFilterUnit = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_IgnoreListenerPause = false;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    uint32_t m_StartSample = 0;
    bool m_UserPaused = true;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;
    bool m_DestroyWhenFinished = false;
    uint64_t m_ScheduledStartClock = 0;
    uint64_t m_ScheduledEndClock = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(AudioBehaviour);
ORBEL_DECLARE_CLASS_ENTRY(AudioSource);
