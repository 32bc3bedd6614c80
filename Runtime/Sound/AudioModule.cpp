/*
 * Connects the core to audio: one object answers the IAudio calls, passing pause, awake and the
 * frame steps to the audio manager and building clips from downloads itself. AudioModuleInitialize
 * installs that object and two player loop steps. Each step finds the object again through the
 * interface, and the manager is looked up at every call, so either may be absent and the call then
 * does nothing. AudioModuleCleanup takes the steps and the interface away before it deletes the
 * object.
 */
#include "Sound/AudioModule.h"

#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Memory/Allocation.h"
#include "Loading/WWW.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Audio/AudioKit.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioCustomFilter.h"
#include "Sound/AudioFilter.h"
#include "Sound/AudioListener.h"
#include "Sound/AudioReverb.h"
#include "Sound/AudioSource.h"
#include "Sound/AudioManager.h"

namespace
{
// The new clip belongs to the caller, which has to delete it if filling it fails.
AudioClip* NewClip()
{
    auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    if (clip)
        clip->Reset();
    return clip;
}

class AudioModule final : public IAudio
{
public:
    void SetPause(bool pause) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPause(pause);
    }
    void FixedUpdate() override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->FixedUpdate();
    }
    void Update() override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->Update();
    }
    Object* CreateAudioClipFromDownload(WWW* download, bool threeD, bool stream, int type) override
    {
        if (download == nullptr)
            return nullptr;
        AudioClip* clip = NewClip();
        if (clip == nullptr)
            return nullptr;
        clip->Set3D(threeD);
        if (!clip->CreateFromDownload(download, threeD, stream, type))
        {
            // A half-made clip does not leave this method: the caller gets a filled clip or null.
            DeleteObjectNow(clip);
            return nullptr;
        }
        return clip;
    }
    Object* CreateAudioClipFromDownloadData(WWW* download) override
    {
        if (download == nullptr)
            return nullptr;
        AudioClip* clip = NewClip();
        if (clip == nullptr)
            return nullptr;
        clip->SetName(PathLastComponent(download->GetUrl()).c_str());
        const bool made = clip->CreateFromMemory(download->GetData(), download->GetSize(), false, false, AudioClip::kCompressedInMemory,
                                                 false, 14, 2);
        if (!made)
        {
            DeleteObjectNow(clip);
            return nullptr;
        }
        return clip;
    }
    // The leading :: reaches the free function; without it the method would call itself without
    // end.
    bool IsKnownNonVorbisType(const std::string& extension) override { return ::IsKnownNonVorbisType(extension); }
    // Makes the unit when there is none, whereas GetExistingCustomFilterUnit only hands out what
    // the filter already has. Both casts rely on the filter being an AudioCustomFilter, the type
    // CreateCustomFilter makes.
    AudioKit::DSP* GetCustomFilterUnit(IAudioCustomFilter* filter) override
    {
        return filter ? static_cast<AudioCustomFilter*>(filter)->GetOrCreateDSP() : nullptr;
    }
    // The module keeps no pointer to the new filter, so releasing it is left to the receiver.
    IAudioCustomFilter* CreateCustomFilter(MonoBehaviour* behaviour) override { return new AudioCustomFilter(behaviour); }
    AudioKit::DSP* GetExistingCustomFilterUnit(IAudioCustomFilter* filter) override
    {
        return filter ? static_cast<AudioCustomFilter*>(filter)->GetDSP() : nullptr;
    }
    void SetCustomFilterBypass(AudioKit::DSP* unit, bool bypass) override
    {
        if (unit)
            unit->setBypass(bypass);
    }
    void AwakeAudioManager(int awakeMode) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->OnLoadedOrCreated(awakeMode);
    }
};

// Null except between AudioModuleInitialize and AudioModuleCleanup.
AudioModule* gAudioModule = nullptr;

void AudioFixedUpdateStep()
{
    if (IAudio* audio = GetAudioInterface())
        audio->FixedUpdate();
}

void AudioUpdateStep()
{
    if (IAudio* audio = GetAudioInterface())
        audio->Update();
}

} // namespace

// A second call makes no second object; it installs the same one again.
void AudioModuleInitialize()
{
    if (gAudioModule == nullptr)
        gAudioModule = ORBEL_NEW(AudioModule, kMemAudio)();
    SetAudioInterface(gAudioModule);
    SetPlayerLoopStep(kStepAudioFixedUpdate, &AudioFixedUpdateStep);
    SetPlayerLoopStep(kStepAudioUpdate, &AudioUpdateStep);
}

// The steps go first, then the interface, and the object last, so neither can lead to a deleted
// object. A call without a matching initialise finds null and deletes nothing.
void AudioModuleCleanup()
{
    SetPlayerLoopStep(kStepAudioFixedUpdate, nullptr);
    SetPlayerLoopStep(kStepAudioUpdate, nullptr);
    SetAudioInterface(nullptr);
    if (gAudioModule)
        ORBEL_DELETE(gAudioModule, kMemAudio);
    gAudioModule = nullptr;
}

void RegisterAudioClasses()
{
    RegisterClass_AudioManager();
    RegisterClass_AudioListener();
    RegisterClass_AudioSource();
    RegisterClass_AudioClip();
    RegisterClass_AudioBehaviour();
    RegisterClass_AudioFilter();
    RegisterClass_AudioReverbFilter();
    RegisterClass_AudioHighPassFilter();
    RegisterClass_AudioChorusFilter();
    RegisterClass_AudioReverbZone();
    RegisterClass_AudioEchoFilter();
    RegisterClass_AudioLowPassFilter();
    RegisterClass_AudioDistortionFilter();
}
