/*
 * Owns the audio kit's system and drives it through start-up, frame updates, pause and restart.
 * InitializeAudio opens the output and builds a tree of four routing groups; ShutdownAudio takes
 * down what depends on the kit but keeps the system object, so settings can be changed before the
 * next start. A null m_MasterGroup means that audio is not running, and many methods return early
 * on it. Sources, listeners and reverb zones are held as plain pointers, so they have to be
 * removed from the lists before they die. Failures are kept as the last error, and start-up
 * failures are logged too.
 */
#include "Sound/AudioManager.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/CommandLine.h"
#include "Foundation/Utilities/UTF8.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Loading/WWW.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerSettings.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioCustomFilter.h"
#include "Sound/AudioListener.h"
#include "Sound/AudioReverb.h"
#include "Sound/AudioSource.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScriptCache.h"
#include "Sound/AudioModule.h"

#include <algorithm>
#include <cstring>
#include <vector>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AudioManager, &AudioModuleInitialize, nullptr, &AudioModuleCleanup)

namespace
{
const int kKitChannelCount = 100;
const unsigned kStreamBufferBytes = 64000;

// Blocks of the kit by the kind the kit names: stream file and decode buffers, sample data, DSP
// output buffers, everything else.
MemoryLabel LabelOfKitMemory(uint32_t type)
{
    // Only the low 16 bits name the kind; higher bits are masked off so that they cannot turn a
    // known kind into the default label.
    switch (type & 0xffffu)
    {
    case AudioKit::kMemoryStreamFile:
    case AudioKit::kMemoryStreamDecode:
        return kMemFMODStream;
    case AudioKit::kMemorySampleData:
        return kMemFMODSample;
    case AudioKit::kMemoryDSPOutputBuffer:
        return kMemFMODExtraDSP;
    default:
        return kMemFMOD;
    }
}

// The kit asks a source for the distance gain of its channels while it mixes.
float SourceRolloff(AudioKit::Channel* channel, float distance)
{
    // A channel with no source behind it gets gain 0 and is silent.
    AudioSource* source = AudioSource::GetSourceFromChannel(channel);
    return source ? source->ComputeRolloff(distance) : 0.0f;
}

// Removes every occurrence by comparing pointers, without touching the object, and does nothing if
// the item is absent.
template<class T>
void EraseFrom(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void* KitAllocate(unsigned int size, uint32_t type, const char*)
{
    return MallocWithLabel(size, 16, LabelOfKitMemory(type), kAllocateOptionNone, "", __LINE__);
}

void* KitReallocate(void* pointer, unsigned int size, uint32_t type, const char*)
{
    return ReallocWithLabel(pointer, size, 16, LabelOfKitMemory(type), kAllocateOptionNone, "", __LINE__);
}

void KitRelease(void* pointer, uint32_t type, const char*)
{
    // The label is worked out from the kind again, so this has to use the same mapping as the
    // allocation, or the block would be freed under another label.
    FreeWithLabel(pointer, LabelOfKitMemory(type));
}

// The order has to match the routing group indices, as InitializeAudio gives name i to group i.
const char* const kGroupNames[AudioManager::kRoutingGroupCount] = {"FX_IgnoreVol", "FX_UseVol", "NoFX_IgnoreVol",
                                                                     "NoFX_UseVol"};

AudioKit::Result HandleDeviceChange(AudioKit::System* system, int type, void*, void*)
{
    // Other events are answered with kOK, as nothing needs doing for them. With no driver left,
    // the current one is kept and the count's own result is returned.
    if (type != AudioKit::kSystemCallbackDeviceListChanged)
        return AudioKit::kOK;
    int drivers = 0;
    AudioKit::Result result = system->getNumDrivers(&drivers);
    if (result != AudioKit::kOK || drivers == 0)
        return result;
    // Driver 0 is the first in the list the kit has just reported.
    result = system->setDriver(0);
    if (result != AudioKit::kOK)
        ErrorStringMsg("Default audio device was changed, but the audio system failed to initialize it (%s). This may be because "
                       "the audio device that Orbel was started on and the device switched to have different sampling rates or "
                       "speaker configurations. To get sound back you can either adjust the sampling rate on the new device (on "
                       "Windows using the control panel, on Mac via the Audio MIDI Setup application), switch back to the old "
                       "device or restart Orbel.",
                       AudioKit::GetErrorText(result));
    return result;
}

// The file callbacks of a sound read from a download while it arrives: the sound's name is the
// download itself. Every access to the received bytes holds the download's own lock.
struct DownloadHandle
{
    // A plain pointer that the handle does not own: the download has to outlive the sound that
    // reads from it.
    WWW* download;
    uint32_t position;
    uint32_t size;
};

AudioKit::Result DownloadOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    if (name == nullptr || fileSize == nullptr || handle == nullptr)
        return AudioKit::kErrInvalidParam;
    // The kit hands the name back as it was given to createSound, so the cast undoes the one in
    // CreateSoundFromDownload. Treating it as text anywhere would read the object's bytes.
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    const float progress = download->GetProgress();
    download->UnlockPartialData();
    // Without a single byte neither the size nor the format can be judged, so opening is refused
    // as not ready.
    if (received == 0)
        return AudioKit::kErrNotReady;
    // The whole size from the share received so far; with no progress yet (or none reported)
    // the received bytes stand in, as estimating would divide by zero.
    double estimate = progress > 0.0f ? double(received) / double(progress) : double(received);
    // Progress above 1 would put the estimate below what is already here: 1000 bytes at 1.25 give
    // 800, which is raised to 1000. In the usual case 1000 bytes at 0.25 give 4000.
    if (!(estimate >= double(received)))
        estimate = double(received);
    // The kit takes a 32-bit size, so larger estimates are capped before the cast, which would
    // otherwise be undefined.
    const uint32_t size = estimate > 4294967295.0 ? 0xffffffffu : uint32_t(estimate);
    *fileSize = size;
    *handle = ORBEL_NEW(DownloadHandle, kMemAudio){download, 0, size};
    return AudioKit::kOK;
}

AudioKit::Result DownloadClose(void* handle, void*)
{
    if (handle == nullptr)
        return AudioKit::kErrInvalidParam;
    // Frees only the handle; the download belongs to someone else.
    ORBEL_DELETE(static_cast<DownloadHandle*>(handle), kMemAudio);
    return AudioKit::kOK;
}

AudioKit::Result DownloadRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    if (handle == nullptr || buffer == nullptr || bytesRead == nullptr)
        return AudioKit::kErrInvalidParam;
    DownloadHandle& file = *static_cast<DownloadHandle*>(handle);
    *bytesRead = 0;
    // Size and data pointer are taken under one lock, as the buffer may grow or move while bytes
    // arrive. Each way out has to unlock.
    file.download->LockPartialData();
    const size_t received = file.download->GetPartialSize();
    // Also keeps the unsigned subtraction below from wrapping round to a huge count.
    if (received < file.position)
    {
        file.download->UnlockPartialData();
        return AudioKit::kErrNotReady;
    }
    // Takes what is there, up to the amount asked for. At position 100 with 150 bytes received, a
    // read of 80 copies 50, moves the position to 150 and returns kErrFileEOF with a count of 50.
    const size_t copied = std::min<size_t>(received - file.position, size);
    if (copied)
        std::memcpy(buffer, file.download->GetPartialData() + file.position, copied);
    file.download->UnlockPartialData();
    file.position += uint32_t(copied);
    *bytesRead = unsigned(copied);
    return copied < size ? AudioKit::kErrFileEOF : AudioKit::kOK;
}

AudioKit::Result DownloadSeek(void* handle, unsigned int position, void*)
{
    if (handle == nullptr)
        return AudioKit::kErrInvalidParam;
    DownloadHandle& file = *static_cast<DownloadHandle*>(handle);
    file.download->LockPartialData();
    const size_t received = file.download->GetPartialSize();
    file.download->UnlockPartialData();
    // A seek may go as far as the bytes received, but not past them or past the size reported at
    // opening. With 150 received, 150 is accepted and 151 refused; a refused seek leaves the
    // position alone.
    if (received < position || position > file.size)
        return AudioKit::kErrFileCouldNotSeek;
    file.position = position;
    return AudioKit::kOK;
}
} // namespace

AudioManager& GetAudioManager()
{
    // For callers that know the manager exists; code that may run before or after its lifetime has
    // to use the pointer form.
    return *GetAudioManagerPtr();
}

AudioManager* GetAudioManagerPtr()
{
    return GetManagerOfClass<AudioManager>(kAudioManagerIndex);
}

AudioKit::System* GetAudioManagerKit()
{
    const AudioManager* audio = GetAudioManagerPtr();
    return audio ? audio->GetKitSystem() : nullptr;
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

AudioManager::~AudioManager()
{
    // Runs first, while the system still exists and the lists are intact, because releasing
    // sources, groups and sounds needs both.
    ShutdownAudio();
    // Every script filter's unit goes with the kit; the filters outlive it without one.
    std::vector<Object*> behaviours;
    Object::CollectDerivedObjects(MonoBehaviour::kClassID, behaviours, false);
    for (Object* object : behaviours)
        if (auto* filter = static_cast<AudioCustomFilter*>(static_cast<MonoBehaviour*>(object)->GetAudioCustomFilter()))
            filter->Release();
    m_Listeners.clear();
    m_ActiveSources.clear();
    m_PausedSources.clear();
    m_ScheduledSources.clear();
    // ShutdownAudio has only closed the system; this frees it, after the script filters have let
    // go of their units.
    if (m_System)
        m_System->release();
    m_System = nullptr;
    m_LastErrorText.clear();
}

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The strings are the keys of the stored data, including those with spaces, so changing one
    // would lose saved values. m_DSPBufferCount is not stored.
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

void AudioManager::RecordError(int result)
{
    // Keeps number and text together, so that the last error can be asked for after a call has
    // returned null or false.
    m_LastError = result;
    m_LastErrorText = AudioKit::GetErrorText(result);
}

bool AudioManager::CheckStartup(int result, const char* prefix)
{
    // Returns true on success so that calls can be chained with ||: the first failure ends the
    // chain and stays the recorded error.
    if (result == AudioKit::kOK)
        return true;
    RecordError(result);
    ErrorString((std::string(prefix) + m_LastErrorText).c_str());
    return false;
}

// Chooses driver, speaker mode and buffer size, then opens the output with init. The settings come
// first because init starts the kit with whatever is set by then.
bool AudioManager::InitializeOutput()
{
    int drivers = 0;
    if (!CheckStartup(m_System->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // A machine without a sound device still gets a running kit, so the rest of the start-up and
    // the clock go on as usual.
    if (drivers == 0 && !CheckStartup(m_System->setOutput(AudioKit::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
        return false;
    int driver = 0;
    m_System->getDriver(&driver);
    if (!CheckStartup(m_System->getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
                      "FMOD failed to get driver capabilities ... "))
        return false;
    // The requested mode where the driver reaches it (or 7 was asked for), else the driver's.
    m_ActualSpeakerMode = m_DriverSpeakerMode >= m_DefaultSpeakerMode || m_DefaultSpeakerMode == 7 ? m_DefaultSpeakerMode
                                                                                                    : m_DriverSpeakerMode;
    // With a driver mode of 3, a request for 2 is used as it is, a request for 6 becomes 3, and 7
    // passes unchanged. If the kit refuses the result, stereo is tried before giving up.
    if (m_System->setSpeakerMode(m_ActualSpeakerMode) != AudioKit::kOK)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        m_ActualSpeakerMode = AudioKit::kSpeakerStereo;
        if (!CheckStartup(m_System->setSpeakerMode(AudioKit::kSpeakerStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }
    uint32_t flags = AudioKit::kInitNormal;
    if (HasArgument("fmodprofiler"))
        flags |= AudioKit::kInitEnableProfile;
    // The phone's session set-up: the category the player settings ask for; the kit's outputs here
    // have no session and ignore it.
    struct
    {
        int sessionCategory;
        bool forceSpeakerOutput;
        bool forceMixWithOthers;
    } driverData = {1, false, true};
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        // Recording takes precedence over the music override. Without player settings the initial
        // values above stand.
        driverData.sessionCategory = settings->prepareIOSForRecording ? 4 : settings->overrideIPodMusic ? 2 : 1;
        driverData.forceMixWithOthers = !settings->overrideIPodMusic;
    }
    // A size of 0 means no preference and leaves the kit's own buffer in place.
    if (m_DSPBufferSize != 0 &&
        !CheckStartup(m_System->setDSPBufferSize(unsigned(m_DSPBufferSize), m_DSPBufferCount), "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckStartup(m_System->init(kKitChannelCount, flags, &driverData), "FMOD failed to initialize ... ");
}

bool AudioManager::InitializeAudio()
{
    // The system is created only once: ShutdownAudio closes it without releasing it, so a restart
    // comes back here with the pointer set. The memory callbacks have to be in place before the
    // kit makes its first allocation.
    if (m_System == nullptr)
    {
        AudioKit::Memory_Initialize(nullptr, 0, &KitAllocate, &KitReallocate, &KitRelease, AudioKit::kMemoryAll);
        AudioKit::System* system = nullptr;
        if (!CheckStartup(AudioKit::System_Create(&system), "FMOD failed to initialize ... "))
            return false;
        m_System = system;
    }
    if (!InitializeOutput())
        return false;
    if (!CheckStartup(m_System->setStreamBufferSize(kStreamBufferBytes, AudioKit::kTimeUnitRawBytes), "FMOD failed to initialize ... ") ||
        !CheckStartup(m_System->setCallback(&HandleDeviceChange), "FMOD failed to setup system callbacks ... ") ||
        !CheckStartup(m_System->set3DRolloffCallback(&SourceRolloff), "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groupsFailed = "FMOD failed to setup channel groups ... ";
    // The master group belongs to the system and is only fetched, not created. From here on the
    // pointer marks audio as running.
    if (!CheckStartup(m_System->getMasterChannelGroup(&m_MasterGroup), groupsFailed))
        return false;
    for (int i = 0; i < kRoutingGroupCount; ++i)
        if (!CheckStartup(m_System->createChannelGroup(kGroupNames[i], &m_Groups[i]), groupsFailed))
            return false;
    // Nests the groups as master > FX_IgnoreVol > FX_UseVol and master > NoFX_IgnoreVol >
    // NoFX_UseVol. A filter on FX_IgnoreVol therefore also hears FX_UseVol but neither of the NoFX
    // groups, and a volume set on a UseVol group leaves its parent alone.
    if (!CheckStartup(m_MasterGroup->addGroup(m_Groups[kFXIgnoreVolume]), groupsFailed) ||
        !CheckStartup(m_Groups[kFXIgnoreVolume]->addGroup(m_Groups[kFXUseVolume]), groupsFailed) ||
        !CheckStartup(m_MasterGroup->addGroup(m_Groups[kNoFXIgnoreVolume]), groupsFailed) ||
        !CheckStartup(m_Groups[kNoFXIgnoreVolume]->addGroup(m_Groups[kNoFXUseVolume]), groupsFailed))
        return false;
    // Records the mode that was asked for, not the one the driver gave. The later comparisons thus
    // detect a changed request; a driver that cannot reach the mode does not cause a restart on
    // each load.
    m_ActualSpeakerMode = m_DefaultSpeakerMode;
    // The kit's DSP clock starts again from 0 with every start-up; dspTime counts from there.
    m_DSPClockBase = 0;
    m_PausedDSPClock = 0;
    return true;
}

void AudioManager::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Starts audio on the first load. Later loads, such as changed settings, find the group set
    // and only apply what differs.
    if (m_MasterGroup == nullptr)
    {
        InitializeAudio();
        m_IsPaused = false;
    }
    if (m_MasterGroup == nullptr)
        return;
    // Equal right after a start-up, so this restarts only when a reload brought another speaker
    // mode.
    if (m_DefaultSpeakerMode != m_ActualSpeakerMode)
    {
        ReinitializeAudio();
        if (m_MasterGroup == nullptr)
            return;
    }
    // Set again after any restart, as new groups know nothing of the stored volume.
    m_ListenerVolume = m_Volume;
    for (int group : {int(kFXUseVolume), int(kNoFXUseVolume)})
        if (m_Groups[group])
            m_Groups[group]->setVolume(m_ListenerVolume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

// Takes things down from the users to the used: sources, listener filters and reverbs first, then
// groups, then the clips' sounds, and the system last. Closing earlier would leave those objects
// releasing handles of a closed system. Callers that change kit settings run this and then
// ReinitializeAudio, which runs it again; the groups are null by then and are skipped.
void AudioManager::ShutdownAudio()
{
    if (m_System != nullptr)
    {
        std::vector<Object*> objects;
        Object::CollectDerivedObjects(AudioSource::kClassID, objects, false);
        for (Object* source : objects)
            static_cast<AudioSource*>(source)->ReleaseAll();
        objects.clear();
        Object::CollectDerivedObjects(AudioListener::kClassID, objects, false);
        for (Object* listener : objects)
            static_cast<AudioListener*>(listener)->ReleaseFilters();
        objects.clear();
        Object::CollectDerivedObjects(AudioReverbZone::kClassID, objects, false);
        for (Object* zone : objects)
            static_cast<AudioReverbZone*>(zone)->ReleaseReverb();
        for (int i : {int(kFXIgnoreVolume), int(kNoFXIgnoreVolume), int(kFXUseVolume), int(kNoFXUseVolume)})
            if (m_Groups[i])
            {
                m_Groups[i]->release();
                m_Groups[i] = nullptr;
            }
        // Not released, as it is the system's own; null tells the other methods that audio is
        // down.
        m_MasterGroup = nullptr;
        std::vector<Object*> clips;
        Object::CollectDerivedObjects(AudioClip::kClassID, clips, false);
        for (Object* clip : clips)
            static_cast<AudioClip*>(clip)->ReleaseSounds();
        // Closed but not released, so that a sample rate or buffer size can be set on it before
        // the next init.
        m_System->close();
    }
    // Outside the test above because the buffers do not depend on the system; GetScriptBuffers
    // makes new ones when asked.
    if (m_ScriptBuffers)
    {
        ORBEL_DELETE(m_ScriptBuffers, kMemAudio);
        m_ScriptBuffers = nullptr;
    }
}

// Restarts the kit and rebuilds what the shutdown released, in order of need: clips first, since
// sources play them, then script filters, sources, listener filters and reverb zones.
void AudioManager::ReinitializeAudio()
{
    ShutdownAudio();
    InitializeAudio();
    std::vector<Object*> clips;
    Object::CollectDerivedObjects(AudioClip::kClassID, clips, false);
    for (Object* object : clips)
    {
        AudioClip& clip = *static_cast<AudioClip*>(object);
        // Clips that can make their sound again do so; script and download clips from their
        // callbacks and download (they have no file to be read from); the rest are read again.
        if (clip.CanRebuildSound())
            clip.LoadSound();
        else if (object->IsPersistent())
            GetPersistentManager().ReloadFromDisk(*object);
    }
    std::vector<Object*> objects;
    Object::CollectDerivedObjects(MonoBehaviour::kClassID, objects, false);
    for (Object* object : objects)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
        // Only behaviours with a filter method get a unit. A new unit knows nothing of the
        // behaviour's state, so a disabled one has to be bypassed again.
        if (behaviour.GetMethod(kSlotOnAudioFilterRead) && behaviour.GetOrCreateAudioFilter())
            behaviour.SetAudioFilterBypass(!behaviour.GetEnabled());
    }
    objects.clear();
    Object::CollectDerivedObjects(AudioSource::kClassID, objects, false);
    for (Object* source : objects)
        static_cast<AudioSource*>(source)->OnLoadedOrCreated(0);
    // Has to follow the behaviours' loop, which makes the script units that are attached here.
    for (AudioListener* listener : std::vector<AudioListener*>(m_Listeners))
        listener->AttachListenerFilters();
    for (AudioReverbZone* zone : std::vector<AudioReverbZone*>(m_ReverbZones))
        zone->CreateAndActivateReverb();
}

void AudioManager::SetSpeakerMode(int mode)
{
    // Asking for the mode already in use costs nothing; another one causes a full restart, which
    // cuts off sounds that are playing.
    m_DefaultSpeakerMode = mode;
    if (m_DefaultSpeakerMode != m_ActualSpeakerMode)
        ReinitializeAudio();
}

int AudioManager::GetOutputSampleRate() const
{
    // Stays 0 while audio is not running, which GetDSPTime takes as having no clock.
    int rate = 0;
    if (m_System && m_MasterGroup)
        m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

void AudioManager::SetOutputSampleRate(int rate)
{
    // The format is set between close and init, as a running system cannot take a new one. If the
    // kit refuses the rate, the error is logged and audio still starts again.
    ShutdownAudio();
    if (m_System && m_System->setSoftwareFormat(rate, AudioKit::kFormatPCM16, 0, 8, AudioKit::kResamplerLinear) != AudioKit::kOK)
        ErrorStringMsg("%dHz is an invalid output samplerate for this platform", rate);
    ReinitializeAudio();
}

void AudioManager::SetDSPBufferSizeFromScript(int bufferLength, int numBuffers)
{
    // Clamps to 64..4096 samples: 32 becomes 64, 8192 becomes 4096 and 1024 stays.
    bufferLength = bufferLength < 64 ? 64 : bufferLength > 4096 ? 4096 : bufferLength;
    ShutdownAudio();
    // On refusal the stored values stay as they were and the restart uses them. With no system
    // yet, the values are simply stored for the first start-up.
    if (m_System && m_System->setDSPBufferSize(unsigned(bufferLength), numBuffers) != AudioKit::kOK)
        ErrorStringMsg("DSP ringbuffer of %d samples (x %d) is invalid for this platform", bufferLength, numBuffers);
    else
    {
        // The start-up that follows sets the stored buffer again: it takes the script's.
        m_DSPBufferSize = bufferLength;
        m_DSPBufferCount = numBuffers;
    }
    ReinitializeAudio();
}

bool AudioManager::GetDSPBufferSize(unsigned int& bufferLength, int& numBuffers) const
{
    if (!m_System)
        return false;
    const AudioKit::Result result = m_System->getDSPBufferSize(&bufferLength, &numBuffers);
    if (result != AudioKit::kOK)
        ErrorString(AudioKit::GetErrorText(result));
    return result == AudioKit::kOK;
}

void AudioManager::SetPause(bool pause)
{
    // A repeated call must not get through: a second pause would move m_PausedDSPClock forward,
    // and a second resume would add the pause to the clock base twice.
    if (pause == m_IsPaused)
        return;
    // Set before the sources are touched, since PlaySound reads it: a channel opened during the
    // resume loop would otherwise start paused.
    m_IsPaused = pause;
    const uint64_t clock = m_System ? m_System->GetDSPClock64() : 0;
    if (pause)
    {
        m_PausedDSPClock = clock;
        // Walks a copy because MoveSourceToList edits m_ActiveSources inside the loop. Sources
        // that are not playing stay in the active list, and the second loop holds their one-shots.
        for (AudioSource* source : std::vector<AudioSource*>(m_ActiveSources))
            if (source->IsPlaying())
            {
                source->Pause();
                MoveSourceToList(*source, true);
            }
        for (AudioSource* source : std::vector<AudioSource*>(m_ActiveSources))
            source->SetOneShotsPaused(true);
    }
    else
    {
        // Takes the pause out of dspTime. At 48000 Hz, a pause from clock 96000 to 144000 adds
        // 48000 to the base, so the time is 2.0 s before and after it.
        const uint64_t pausedFor = clock - m_PausedDSPClock;
        m_DSPClockBase += pausedFor;
        for (AudioSource* source : std::vector<AudioSource*>(m_PausedSources))
        {
            source->Play(0.0);
            // Scheduled starts and ends are kept on the running kit clock, so they move back by
            // the length of the pause.
            if (source->HasScheduledStartOrEnd())
                source->ShiftScheduledTimes(pausedFor);
        }
        for (AudioSource* source : std::vector<AudioSource*>(m_ActiveSources))
            source->SetOneShotsPaused(false);
    }
}

void AudioManager::SetListenerVolume(float volume)
{
    if (!m_MasterGroup)
        return;
    // Only the two UseVol groups follow the listener volume; sounds in the IgnoreVol groups keep
    // their level.
    for (int group : {int(kFXUseVolume), int(kNoFXUseVolume)})
        m_Groups[group]->setVolume(volume);
    m_ListenerVolume = volume;
}

double AudioManager::GetDSPTime() const
{
    const int rate = GetOutputSampleRate();
    // Also guards the division and the system pointer below, since the rate is above 0 only while
    // both system and master group exist.
    if (rate <= 0)
        return 0.0;
    // The kit's clock runs on during a pause, so the value saved at its start is used to hold the
    // time still.
    const uint64_t clock = m_IsPaused ? m_PausedDSPClock : m_System->GetDSPClock64();
    return double(clock - m_DSPClockBase) / double(rate);
}

// Applies waiting starts, then moves the listeners, the sources and the zones, and lets the kit
// take it all in at the end. Listeners go before sources so that distances are measured to this
// frame's position.
void AudioManager::Update()
{
    if (!m_System || !m_MasterGroup)
        return;
    if (!m_ScheduledSources.empty())
    {
        const uint64_t clock = m_System->GetDSPClock64();
        const int rate = GetOutputSampleRate();
        // The list is emptied before the starts are applied, so one scheduled meanwhile lands in
        // the fresh list and waits for the next update. All entries share one clock value, so
        // sources scheduled for the same time stay together.
        const auto scheduled = std::move(m_ScheduledSources);
        m_ScheduledSources.clear();
        for (const auto& entry : scheduled)
            entry.first->ApplyScheduledStart(entry.second, clock, m_DSPClockBase, rate);
    }
    for (AudioListener* listener : std::vector<AudioListener*>(m_Listeners))
        listener->Update();
    // Updates may add or remove sources, hence the copy. The check skips a source that an earlier
    // one in this loop removed, which may no longer exist.
    for (AudioSource* source : std::vector<AudioSource*>(m_ActiveSources))
        if (IsSourceListed(*source))
            source->Update();
    // A zone's update only moves its reverb, never the list: no copy each frame.
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->Update();
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (!m_System || !m_MasterGroup)
        return;
    // Listeners and sources get both kinds of update; a listener's velocity mode makes it act in
    // just one, so its position is not sent twice.
    for (AudioListener* listener : std::vector<AudioListener*>(m_Listeners))
        listener->FixedUpdate();
    for (AudioSource* source : std::vector<AudioSource*>(m_ActiveSources))
        if (IsSourceListed(*source))
            source->FixedUpdate();
}

void AudioManager::AddReverbZone(AudioReverbZone& zone)
{
    // Erasing first keeps a zone from being listed twice; adding it again moves it to the end.
    EraseFrom(m_ReverbZones, &zone);
    m_ReverbZones.push_back(&zone);
}

void AudioManager::RemoveReverbZone(AudioReverbZone& zone)
{
    EraseFrom(m_ReverbZones, &zone);
}

void AudioManager::AddListener(AudioListener& listener)
{
    // One entry per listener. One that registers again goes behind those already listed, so the
    // order is that of the latest registration.
    EraseFrom(m_Listeners, &listener);
    m_Listeners.push_back(&listener);
}

void AudioManager::RemoveListener(AudioListener& listener)
{
    EraseFrom(m_Listeners, &listener);
}

void AudioManager::MoveSourceToList(AudioSource& source, bool paused)
{
    // Taken out of both lists first, so a source is in exactly one afterwards. A waiting scheduled
    // start is left alone.
    EraseFrom(m_ActiveSources, &source);
    EraseFrom(m_PausedSources, &source);
    (paused ? m_PausedSources : m_ActiveSources).push_back(&source);
}

void AudioManager::RemoveSource(AudioSource& source)
{
    EraseFrom(m_ActiveSources, &source);
    EraseFrom(m_PausedSources, &source);
    // The waiting start has to go too, or the next Update would call into a source that may be
    // gone.
    m_ScheduledSources.erase(std::remove_if(m_ScheduledSources.begin(), m_ScheduledSources.end(),
                                            [&](const std::pair<AudioSource*, double>& entry) { return entry.first == &source; }),
                             m_ScheduledSources.end());
}

void AudioManager::ScheduleSource(AudioSource& source, double start)
{
    // One waiting start per source: a new time replaces the old one.
    m_ScheduledSources.erase(std::remove_if(m_ScheduledSources.begin(), m_ScheduledSources.end(),
                                            [&](const std::pair<AudioSource*, double>& entry) { return entry.first == &source; }),
                             m_ScheduledSources.end());
    m_ScheduledSources.emplace_back(&source, start);
}

bool AudioManager::IsSourceListed(const AudioSource& source) const
{
    // Compares addresses only, so it can be asked about a source that has already been destroyed.
    return std::find(m_ActiveSources.begin(), m_ActiveSources.end(), &source) != m_ActiveSources.end() ||
           std::find(m_PausedSources.begin(), m_PausedSources.end(), &source) != m_PausedSources.end();
}

// Walks from the object up through its parents. A rigidbody on the way gives 1, for movement in
// fixed steps; none, or a null object, gives 2, for movement per frame. Velocity measured in the
// wrong kind of update would jump between zero and too much.
int AudioManager::GetAutomaticVelocityUpdateMode(GameObject* gameObject)
{
    const int kRigidbodyClassID = 54;
    // The depth limit ends the walk even if the parent links form a loop.
    for (int depth = 0; gameObject && depth < 10000; ++depth)
    {
        if (gameObject->FindComponentDerivedFrom(kRigidbodyClassID))
            return 1;
        Transform* transform = gameObject->GetComponent<Transform>();
        Transform* parent = transform ? transform->GetParent() : nullptr;
        gameObject = parent ? parent->GetGameObjectPtr() : nullptr;
    }
    return 2;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward)
{
    if (!m_System)
        return;
    const AudioKit::Vector p{position.x, position.y, position.z}, v{velocity.x, velocity.y, velocity.z}, u{up.x, up.y, up.z},
        f{forward.x, forward.y, forward.z};
    // The kit takes forward before up, the reverse of this method's parameters.
    m_System->set3DListenerAttributes(0, &p, &v, &f, &u);
}

AudioKit::Sound* AudioManager::CreateSound(const char* nameOrData, uint32_t mode, AudioKit::CreateSoundExInfo* info,
                                           bool useHardwareDecoder)
{
    if (!m_System || !m_MasterGroup)
        return nullptr;
    dynamic_array<uint16_t> wide(kMemAudio);
    const char* name = nameOrData;
    // A plain file name is passed on as UTF-16. User-opened and in-memory sounds carry no text
    // here, and a name already marked as Unicode must not be converted again.
    if (!(mode & (AudioKit::kOpenUser | AudioKit::kOpenMemory | AudioKit::kOpenMemoryPoint | AudioKit::kUnicode)) && nameOrData)
    {
        UTF8ToUTF16Array(nameOrData, wide);
        wide.push_back(0);
        wide.push_back(0);
        // Points into the local array, which therefore has to live until the last createSound
        // below.
        name = reinterpret_cast<const char*>(wide.data());
        mode |= AudioKit::kUnicode;
    }
    AudioKit::CreateSoundExInfo none;
    // Refers to the caller's own info when given, so the type and policy set below remain in it
    // after the call.
    AudioKit::CreateSoundExInfo& ex = info ? *info : none;
    if ((mode & AudioKit::kCreateStream) && ex.suggestedSoundType == AudioKit::kTypeMPEG)
        ex.suggestedSoundType = AudioKit::kTypeAudioQueue;
    ex.audioQueuePolicy = useHardwareDecoder ? 0 : 1;
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result result = m_System->createSound(name, mode, &ex, &sound);
    // The kit may refuse the suggested type, so one more try is made as plain MPEG before the
    // failure is recorded.
    if (result == AudioKit::kErrFormat)
    {
        ex.suggestedSoundType = AudioKit::kTypeMPEG;
        result = m_System->createSound(name, mode, &ex, &sound);
    }
    if (result != AudioKit::kOK)
    {
        RecordError(result);
        return nullptr;
    }
    sound->setMode(AudioKit::kLoopOff);
    return sound;
}

AudioKit::Sound* AudioManager::CreateSoundFromDownload(WWW* download, bool threeD, int soundType, int format, int frequency,
                                                       int channels, bool stream)
{
    if (!m_System || !m_MasterGroup || download == nullptr)
        return nullptr;
    // Format, frequency and channel count are passed along because raw data has no header to read
    // them from. The callbacks above serve the file access.
    AudioKit::CreateSoundExInfo info;
    info.decodeBufferSize = 16384;
    info.suggestedSoundType = soundType;
    info.format = format;
    info.defaultFrequency = frequency;
    info.numChannels = channels;
    info.userOpen = &DownloadOpen;
    info.userClose = &DownloadClose;
    info.userRead = &DownloadRead;
    info.userSeek = &DownloadSeek;
    info.userData = download;
    // The custom rolloff leaves the distance gain to SourceRolloff.
    uint32_t mode = AudioKit::kSoftware | AudioKit::k3DCustomRolloff | AudioKit::kLoopNormal | (threeD ? AudioKit::k3D : AudioKit::k2D) |
                    (soundType == AudioKit::kTypeMPEG ? AudioKit::kMpegSearch : AudioKit::kIgnoreTags) |
                    (soundType == AudioKit::kTypeRaw ? uint32_t(AudioKit::kOpenRaw) : 0u) |
                    (stream ? AudioKit::kCreateStream : AudioKit::kCreateSample);
    AudioKit::Sound* sound = nullptr;
    // The download's address goes in place of a name; DownloadOpen casts it back.
    const AudioKit::Result result = m_System->createSound(reinterpret_cast<const char*>(download), mode, &info, &sound);
    if (result != AudioKit::kOK)
    {
        RecordError(result);
        return nullptr;
    }
    sound->setMode(AudioKit::kLoopOff);
    return sound;
}

AudioKit::Channel* AudioManager::PlaySound(AudioKit::Sound* sound, bool paused)
{
    if (!m_System || !m_MasterGroup || sound == nullptr)
        return nullptr;
    AudioKit::Channel* channel = nullptr;
    // During a global pause a new channel starts paused, whatever the caller asked for.
    const AudioKit::Result result = m_System->playSound(AudioKit::kChannelFree, sound, paused || m_IsPaused, &channel);
    if (result != AudioKit::kOK)
    {
        RecordError(result);
        return nullptr;
    }
    return channel;
}

AudioScriptBuffers& AudioManager::GetScriptBuffers()
{
    // Made on first use. ShutdownAudio deletes them, so the reference must not be kept across a
    // restart.
    if (!m_ScriptBuffers)
        m_ScriptBuffers = ORBEL_NEW(AudioScriptBuffers, kMemAudio)();
    return *m_ScriptBuffers;
}
