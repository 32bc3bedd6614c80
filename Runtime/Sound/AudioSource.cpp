/*
 * Plays one main channel and a set of one-shot channels for a game object, driving the audio kit
 * from the component's stored settings. A channel feeds a dry group, which runs through a wet
 * group holding the filter units, or past it when effects are bypassed, into one of the manager's
 * routing groups. Play and PlayOneShot build a channel, route it, attach the filters, push the
 * settings and then release the pause. From then on the per-frame or fixed step sends position and
 * velocity and drops channels that have ended. Setters store a value and send it to the live
 * channels, so ApplyParameters can bring a new channel up to date by calling them with the stored
 * fields.
 */
#include "Sound/AudioSource.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoBehaviour.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioCustomFilter.h"
#include "Sound/AudioFilter.h"
#include "Sound/AudioListener.h"
#include "Sound/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{
const int kRigidbodyClassID = 54;

// Runs when a component joins a game object that has a source, so a filter added while sound is
// playing enters the chain at once. Without a wet group AttachFilters returns early and the next
// play attaches it instead.
void SourceDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioSource*>(receiver)->AttachFilters();
}

void LogSourceKitError(AudioKit::Result result)
{
    if (result != AudioKit::kOK)
        ErrorString(AudioKit::GetErrorText(result));
}

AudioKit::Vector KitVectorOf(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}

// Marks a channel's user data as a one-shot record by setting the lowest bit, which is free
// because a record from new has an even address. 0x1000 is stored as 0x1001; GetSourceFromChannel
// tests the bit and masks it off. A main channel stores the plain source pointer, so its bit stays
// 0.
void* OneShotUserData(AudioOneShot* record)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(record) | 1u);
}

// A curve with no keys gets the default keys; one with a single key has its value kept in [0, 1].
void CheckSourceCurve(AnimationCurve& curve, std::initializer_list<AnimationCurve::Key> defaults)
{
    // Curves with two or more keys pass through unchanged.
    if (curve.GetKeyCount() == 0)
    {
        std::vector<AnimationCurve::Key> keys(defaults);
        curve.Assign(keys.data(), keys.data() + keys.size());
    }
    else if (curve.GetKeyCount() == 1)
    {
        AnimationCurve::Key key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, 1.0f);
        curve.Assign(&key, &key + 1);
    }
}

// Replaces the whole curve, so the value then holds at every distance: EvaluateSourceCurve returns
// a lone key's value whatever t is.
void SetSingleKey(AnimationCurve& curve, float value)
{
    const AnimationCurve::Key key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// The curve at t, t first clamped into the curve's key range; a single key gives its value.
float EvaluateSourceCurve(AnimationCurve& curve, float t)
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    const auto range = curve.GetRange();
    return curve.Evaluate(std::clamp(t, range.first, range.second));
}
} // namespace

ORBEL_IMPLEMENT_CLASS(AudioBehaviour)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AudioSource, &AudioSource::InitializeClass, nullptr, nullptr)

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    // The strings name the stored fields and are not uniform ("m_Volume" beside "Loop"), so both
    // spelling and order belong to the saved format. The ignore-listener flags and the start
    // sample are not written and last only at run time.
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
    // Pads after the lone flag so that the volume behind it starts aligned; the later Align calls
    // close the other runs of flags in the same way.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void AudioSource::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &SourceDidAddComponent, Component::kClassID);
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    // Starts with full 3D panning and no spread at every distance, the same constants
    // CheckConsistency fills into empty curves.
    SetSingleKey(m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    if (GetAudioManagerPtr())
        ApplyParameters();
}

AudioSource::~AudioSource()
{
    // The source owns its one-shot records, so it stops each channel and deletes the record here.
    // Channels stop before the groups they feed are released, and the manager drops its entry last
    // so that it keeps no pointer to a dead source.
    for (AudioOneShot* record : m_OneShots)
    {
        if (record->channel)
            record->channel->stop();
        delete record;
    }
    m_OneShots.clear();
    if (m_Channel)
        m_Channel->stop();
    if (m_DryGroup)
        m_DryGroup->release();
    if (m_WetGroup)
        m_WetGroup->release();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Keeps the range between the distances above zero for small minimums. At a minimum of 100 the
    // added 0.000001 is lost in float rounding and both can be equal, which is why ComputeRolloff
    // tests the range before dividing by it.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 0.000001f);
    CheckSourceCurve(m_RolloffCustomCurve, {AnimationCurve::Key(0.0f, 1.0f), AnimationCurve::Key(1.0f, 0.0f)});
    CheckSourceCurve(m_PanLevelCustomCurve, {AnimationCurve::Key(0.0f, 1.0f)});
    CheckSourceCurve(m_SpreadCustomCurve, {AnimationCurve::Key(0.0f, 0.0f)});
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Priority = 128;
    m_Loop = m_Mute = m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_Pan = 0.0f;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_RolloffMode = 0;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    // Emptying the curves is what makes the CheckConsistency call below fill in the default keys;
    // it has to come after these three lines.
    m_RolloffCustomCurve.Assign(nullptr, nullptr);
    m_PanLevelCustomCurve.Assign(nullptr, nullptr);
    m_SpreadCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::OnLoadedOrCreated(int awakeMode)
{
    const bool active = IsActiveInHierarchy();
    if (active)
        SetupGroups();
    ApplyParameters();
    // Seeds the position from which the first velocity is measured. Starting from the origin
    // instead, an object at x = 100 would seem to move at 6000 units per second in a frame of 1/60
    // second, heard as a burst of Doppler.
    if (active && (awakeMode & (kDidLoadFromMainThread | kDidCopyOrCreate | kDidActivate)))
        if (Transform* transform = GetComponent<Transform>())
            m_LastPosition = transform->GetPosition();
    Super::OnLoadedOrCreated(awakeMode);
}

void AudioSource::Deactivate(int mode)
{
    // Mode 1 leaves everything as it is, groups included. In the other modes the base class goes
    // first, then the groups are released and their pointers nulled, which lets SetupGroups create
    // new ones on the next activation.
    if (mode == 1)
        return;
    Super::Deactivate(mode);
    for (AudioKit::ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
        if (*group)
        {
            LogSourceKitError((*group)->release());
            *group = nullptr;
        }
}

void AudioSource::AddToManager()
{
    // A source that already plays is not restarted when it is added again. The 0.0 asks for no
    // scheduled delay.
    if (m_PlayOnAwake && !IsPlaying() && IsActiveInHierarchy() && GetEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

void AudioSource::ResolveVelocityUpdateMode()
{
    // 0 means not decided yet. The choice is made once and kept: 1 moves the channels in
    // FixedUpdate and 2 in Update, so one step alone does the work and velocity is measured over a
    // matching time interval.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticVelocityUpdateMode(GetGameObjectPtr());
}

void AudioSource::Update()
{
    ResolveVelocityUpdateMode();
    if (m_VelocityUpdateMode == 2)
        UpdateChannels();
    bool paused = false;
    // getPaused serves here as a probe of the handle: an invalid handle means the kit has ended
    // the channel. In mode 2 UpdateChannels has by now cleared such a pointer, so the null test
    // catches it; in mode 1 the probe can find it first.
    if (m_DestroyWhenFinished && (m_Channel == nullptr || m_Channel->getPaused(&paused) == AudioKit::kErrInvalidHandle))
    {
        // Cleared before scheduling so that later frames do not schedule the destruction again.
        m_DestroyWhenFinished = false;
        if (GameObject* gameObject = GetGameObjectPtr())
            ScheduleDelayedDestroy(gameObject, 0.0f);
    }
}

void AudioSource::FixedUpdate()
{
    ResolveVelocityUpdateMode();
    if (m_VelocityUpdateMode == 1)
        UpdateChannels();
}

AudioClip* AudioSource::GetClip()
{
    return m_AudioClip.Resolve();
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Setting the same clip leaves playback running. A different one stops the main channel and
    // the one-shots, while the old clip is still assigned.
    if (PPtr<AudioClip>(clip) == m_AudioClip)
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(clip);
}

// ---- routing and filters

void AudioSource::SetupGroups()
{
    // Can be called repeatedly: it creates only the missing groups, then redoes the routing from
    // the current flags. The bypass and ignore-volume setters, ApplyParameters and each play rely
    // on that. Without a manager, kit system or master group it does nothing.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr || manager->GetMasterGroup() == nullptr)
        return;
    AudioKit::System* system = manager->GetKitSystem();
    if (m_DryGroup == nullptr)
        LogSourceKitError(system->createChannelGroup("Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        LogSourceKitError(system->createChannelGroup("Wet Group", &m_WetGroup));
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    // Two flags select one of four parents. With listener effects bypassed and listener volume
    // respected, for example, the index is kNoFXUseVolume.
    const int parentIndex = m_BypassListenerEffects ? (m_IgnoreListenerVolume ? AudioManager::kNoFXIgnoreVolume : AudioManager::kNoFXUseVolume)
                                                    : (m_IgnoreListenerVolume ? AudioManager::kFXIgnoreVolume : AudioManager::kFXUseVolume);
    AudioKit::ChannelGroup* parent = manager->GetRoutingGroup(parentIndex);
    if (parent == nullptr)
        return;
    // The filter units sit on the wet group, so bypassing effects means hanging the dry group
    // directly on the parent. Otherwise the path is dry, wet, parent. Script filters are not
    // switched off in the loop below; this routing alone takes them out of the path.
    if (m_BypassEffects)
        LogSourceKitError(parent->addGroup(m_DryGroup));
    else
    {
        LogSourceKitError(m_WetGroup->addGroup(m_DryGroup));
        LogSourceKitError(parent->addGroup(m_WetGroup));
    }
    // The built-in filters' units are active unless the effects are bypassed.
    if (GameObject* gameObject = GetGameObjectPtr())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            if (AudioFilter::IsAudioFilter(component))
                if (AudioKit::DSP* unit = static_cast<AudioFilter&>(component).GetOrCreateDSP())
                    LogSourceKitError(unit->setActive(!m_BypassEffects));
        }
    // The reverb send: full, or none (-10000) when the source bypasses reverb zones.
    AudioKit::ReverbChannelProperties send;
    send.Room = m_BypassReverbZones ? -10000 : 0;
    if (m_Channel)
        LogSourceKitError(m_Channel->setReverbProperties(&send));
    for (AudioOneShot* record : m_OneShots)
        if (record->channel)
            LogSourceKitError(record->channel->setReverbProperties(&send));
}

// Collects the units in component order, from built-in filters and from scripts that have an audio
// filter. With create set, missing units are made; without it only existing ones are listed, which
// suits teardown. Returns false when there are none.
bool AudioSource::GetFilterUnits(bool create, std::vector<AudioKit::DSP*>& units)
{
    units.clear();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        AudioKit::DSP* unit = nullptr;
        if (AudioFilter::IsAudioFilter(component))
        {
            AudioFilter& filter = static_cast<AudioFilter&>(component);
            unit = create ? filter.GetOrCreateDSP() : filter.GetDSP();
        }
        else if (component.IsDerivedFrom(MonoBehaviour::kClassID))
        {
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
            unit = create ? behaviour.GetOrCreateAudioFilter() : behaviour.GetAudioFilterDSP();
        }
        if (unit)
            units.push_back(unit);
    }
    return !units.empty();
}

void AudioSource::AttachFilters()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<AudioKit::DSP*> units;
    GetFilterUnits(true, units);
    for (AudioKit::DSP* unit : units)
    {
        // This unit is the sound generator of the main channel. Moving it into the wet group would
        // take it away from the channel it plays on.
        if (unit == m_PlayedFilterUnit)
            continue;
        // Taking the unit out before adding it lets this method run on every play without
        // inserting a unit twice, and the chain is rebuilt in component order each time.
        AudioKit::Result result = unit->remove();
        if (result == AudioKit::kOK)
            result = m_WetGroup->addDSP(unit);
        LogSourceKitError(result);
    }
}

// Clears the pointer only if it refers to this unit; otherwise StopMainAndPlayedFilter would go on
// to call remove on it.
void AudioSource::ForgetPlayedFilter(AudioKit::DSP* unit)
{
    if (m_PlayedFilterUnit == unit)
        m_PlayedFilterUnit = nullptr;
}

// ---- playing

bool AudioSource::PausedByListener() const
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager && manager->GetPause() && !m_IgnoreListenerPause;
}

// The manager when the source may start a channel: audio is on and the source runs (a source that
// does not is warned about).
AudioManager* AudioSource::ManagerToPlayWith()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    if (!GetEnabled() || !IsActiveInHierarchy())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return nullptr;
    }
    // Deactivate and ReleaseAll drop the groups, so they are made again here before a caller
    // routes a channel into them.
    SetupGroups();
    return manager;
}

// Starts the clip or, without one, the first filter on the game object. A paused channel is
// resumed and a playing one restarted. A start of 0 plays now, a positive one is a time on the
// audio clock and a negative one a delay from now, as ApplyScheduledStart reads it.
void AudioSource::Play(double start)
{
    AudioManager* manager = ManagerToPlayWith();
    if (manager == nullptr)
        return;
    AudioClip* clip = GetClip();
    // A clip that is not ready leaves everything untouched, including a channel that is already
    // playing.
    if (clip && !clip->IsReadyToPlay())
        return;
    if (m_Channel)
    {
        m_Channel->setChannelGroup(m_DryGroup);
        bool paused = false;
        if (m_Channel->getPaused(&paused) == AudioKit::kOK && paused)
        {
            // Resumes where it was; the start time and the user-paused flag stay as they are.
            ApplyParameters();
            m_Channel->setPaused(PausedByListener());
            if (clip)
                m_Channel->setMode(clip->Is3D() ? AudioKit::k3D : AudioKit::k2D);
            manager->MoveSourceToList(*this, PausedByListener());
            return;
        }
        // Restarts the main sound only; one-shots play on.
        Stop(false);
    }
    if (clip)
        m_Channel = clip->CreateChannel();
    else
    {
        std::vector<AudioKit::DSP*> units;
        // Only the first unit in component order is considered. If it belongs to a built-in
        // filter, the play is refused with a warning, even when a custom filter follows it.
        if (!GetFilterUnits(true, units))
            return;
        AudioCustomFilter* filter = AudioCustomFilter::FromUnit(units.front());
        if (filter == nullptr)
        {
            GameObject* gameObject = GetGameObjectPtr();
            WarningStringObject(("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (" +
                                 std::string(gameObject ? gameObject->GetName() : "") + ").")
                                    .c_str(),
                                GetInstanceID());
            return;
        }
        filter->SetPlayingSource(this);
        m_PlayedFilterUnit = units.front();
        // The unit may still sit in the wet group from an earlier AttachFilters, so it is taken
        // out before it becomes a channel's source. The true passed to playDSP starts the channel
        // paused, leaving time to route and configure it.
        LogSourceKitError(m_PlayedFilterUnit->remove());
        AudioKit::Result result = manager->GetKitSystem()->playDSP(AudioKit::kChannelFree, m_PlayedFilterUnit, true, &m_Channel);
        LogSourceKitError(result);
        if (result != AudioKit::kOK)
            m_Channel = nullptr;
        else
            LogSourceKitError(m_Channel->setMode(AudioKit::k3D));
    }
    if (m_Channel == nullptr)
        return;
    m_Channel->setChannelGroup(m_DryGroup);
    // Has to follow the assignment of m_PlayedFilterUnit, which this call checks in order to leave
    // that unit alone.
    AttachFilters();
    m_Channel->setUserData(this);
    ApplyParameters();
    // Sends position, pan level and spread before the pause is lifted, so the first samples are
    // already placed correctly.
    UpdateChannel3D(m_Channel);
    // Begins at the offset last given to SetTime or SetTimeSamples, which may have been set while
    // nothing was playing.
    m_Channel->setPosition(m_StartSample, AudioKit::kTimeUnitPCM);
    manager->ScheduleSource(*this, start);
    m_UserPaused = false;
    // When the listener is paused, the channel stays ready but held, and the source goes to the
    // manager's paused list.
    m_Channel->setPaused(PausedByListener());
    manager->MoveSourceToList(*this, PausedByListener());
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = ManagerToPlayWith();
    if (manager == nullptr)
        return;
    AudioOneShot* record = new AudioOneShot;
    record->channel = clip.CreateChannel();
    AttachFilters();
    record->clip = PPtr<AudioClip>(&clip);
    record->volumeScale = volumeScale;
    record->source = this;
    // Records without a channel are thrown away here. The setters count on this when they use
    // record->channel without a null test.
    if (record->channel == nullptr)
    {
        delete record;
        return;
    }
    record->channel->setUserData(OneShotUserData(record));
    if (m_DryGroup)
        record->channel->setChannelGroup(m_DryGroup);
    Vector3f position{0.0f, 0.0f, 0.0f};
    if (Transform* transform = GetComponent<Transform>())
        position = transform->GetPosition();
    const AudioKit::Vector kitPosition = KitVectorOf(position);
    // A one-shot starts with no velocity; UpdateChannels supplies one on its next step.
    record->channel->set3DAttributes(&kitPosition, nullptr);
    // The record joins the list before ApplyParameters, since the setters reach a one-shot's
    // channel only through that list.
    m_OneShots.push_back(record);
    ApplyParameters();
    record->channel->setPaused(PausedByListener());
    manager->MoveSourceToList(*this, PausedByListener());
}

// Ends the main sound and forgets its schedule. The channel stops first, then the filter unit it
// played is detached and told that it has no source any more. One-shots are not touched.
void AudioSource::StopMainAndPlayedFilter()
{
    m_HasScheduledStart = m_HasScheduledEnd = false;
    if (m_Channel)
        m_Channel->stop();
    m_Channel = nullptr;
    if (m_PlayedFilterUnit)
    {
        LogSourceKitError(m_PlayedFilterUnit->remove());
        if (AudioCustomFilter* filter = AudioCustomFilter::FromUnit(m_PlayedFilterUnit))
            filter->SetPlayingSource(nullptr);
        m_PlayedFilterUnit = nullptr;
    }
}

void AudioSource::RemoveFiltersIfIdle()
{
    // One-shots sound through the same wet group, so while one is left the filters stay attached
    // and the source stays with the manager.
    if (!m_OneShots.empty())
        return;
    std::vector<AudioKit::DSP*> units;
    GetFilterUnits(false, units);
    for (AudioKit::DSP* unit : units)
        LogSourceKitError(unit->remove());
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

void AudioSource::Stop(bool stopOneShots)
{
    StopMainAndPlayedFilter();
    if (stopOneShots)
    {
        for (AudioOneShot* record : m_OneShots)
        {
            if (record->channel)
                record->channel->stop();
            delete record;
        }
        m_OneShots.clear();
    }
    RemoveFiltersIfIdle();
}

// Finds what the ended channel belonged to: the main sound, or the one-shot whose record is then
// deleted. A channel that matches neither changes no record.
void AudioSource::ChannelEnded(AudioKit::Channel* channel)
{
    if (channel == nullptr)
        return;
    if (channel == m_Channel)
        StopMainAndPlayedFilter();
    else
        for (size_t i = 0; i < m_OneShots.size(); ++i)
            if (m_OneShots[i]->channel == channel)
            {
                channel->stop();
                delete m_OneShots[i];
                m_OneShots.erase(m_OneShots.begin() + long(i));
                // The erase shifts the later records, and a channel has just one record, so the
                // search ends here.
                break;
            }
    RemoveFiltersIfIdle();
}

void AudioSource::ReleaseAll()
{
    // Everything stops first so that no channel is using the units and groups released below. The
    // group pointers are nulled, so SetupGroups can build new ones later.
    Stop(true);
    if (GameObject* gameObject = GetGameObjectPtr())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            if (AudioFilter::IsAudioFilter(component))
                static_cast<AudioFilter&>(component).ReleaseDSP();
            else if (component.IsDerivedFrom(MonoBehaviour::kClassID))
                if (auto* filter = static_cast<AudioCustomFilter*>(static_cast<MonoBehaviour&>(component).GetAudioCustomFilter()))
                    filter->Release();
        }
    for (AudioKit::ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
        if (*group)
        {
            LogSourceKitError((*group)->release());
            *group = nullptr;
        }
}

void AudioSource::Pause()
{
    // Affects the main channel only; one-shots are paused through SetOneShotsPaused. The flag
    // tells a pause asked for here from one caused by the listener.
    m_UserPaused = true;
    if (m_Channel)
        m_Channel->setPaused(true);
}

void AudioSource::PauseForListener()
{
    if (IsPlaying())
        Pause();
}

void AudioSource::SetOneShotsPaused(bool paused)
{
    for (AudioOneShot* record : m_OneShots)
        if (record->channel)
            record->channel->setPaused(paused);
}

bool AudioSource::IsPlaying()
{
    if (m_Channel == nullptr)
        return false;
    bool playing = false, paused = false;
    m_Channel->isPlaying(&playing);
    if (m_Channel->getPaused(&paused) != AudioKit::kOK)
        return false;
    // Without a user pause, a channel with a valid handle counts as playing even while it is held.
    // With the listener paused, for instance, paused is true yet the answer is true. After a user
    // pause the kit's own state decides.
    if (!m_UserPaused)
        return true;
    return playing && !paused;
}

bool AudioSource::IsPaused()
{
    bool paused = false;
    return m_Channel && m_Channel->getPaused(&paused) == AudioKit::kOK && paused;
}

void AudioSource::SetScheduledStartTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    const int rate = manager ? manager->GetOutputSampleRate() : 0;
    if (m_Channel == nullptr || rate <= 0)
        return;
    m_HasScheduledStart = true;
    // Converts seconds to samples on the audio clock: with a base of 1000 and a rate of 48000, 2.5
    // seconds gives 1000 + 120000 = 121000. The kit takes the 64-bit value as two 32-bit halves,
    // high half first.
    m_ScheduledStartClock = manager->GetDSPClockBase() + uint64_t(double(rate) * time);
    m_Channel->setDelay(AudioKit::kDelayDSPClockStart, unsigned(m_ScheduledStartClock >> 32), unsigned(m_ScheduledStartClock));
}

void AudioSource::SetScheduledEndTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    const int rate = manager ? manager->GetOutputSampleRate() : 0;
    if (m_Channel == nullptr || rate <= 0)
        return;
    m_HasScheduledEnd = true;
    m_ScheduledEndClock = manager->GetDSPClockBase() + uint64_t(double(rate) * time);
    m_Channel->setDelay(AudioKit::kDelayDSPClockEnd, unsigned(m_ScheduledEndClock >> 32), unsigned(m_ScheduledEndClock));
}

void AudioSource::ApplyScheduledStart(double start, uint64_t clockNow, uint64_t clockBase, int rate)
{
    if (m_Channel == nullptr)
        return;
    if (start != 0.0 && rate > 0)
    {
        // The sign picks the origin. With a rate of 48000, a base of 10000 and a clock now at
        // 50000, a start of 2 gives 106000, while -0.5 means half a second from now and gives
        // 74000. Zero sets no delay.
        const uint64_t at = start > 0.0 ? clockBase + uint64_t(start * double(rate)) : clockNow + uint64_t(-start * double(rate));
        m_Channel->setDelay(AudioKit::kDelayDSPClockStart, unsigned(at >> 32), unsigned(at));
        m_ScheduledStartClock = at;
        m_HasScheduledStart = true;
    }
    const bool paused = m_UserPaused || PausedByListener();
    // Lifts the pause only once the delay is set, so the sound cannot start ahead of its time.
    m_Channel->setPaused(paused);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->MoveSourceToList(*this, paused);
}

// Moves pending start and end times later by the same number of samples, which keeps the length
// between them. The stored clocks are updated too, so repeated shifts add up.
void AudioSource::ShiftScheduledTimes(uint64_t samples)
{
    if (m_Channel == nullptr)
        return;
    if (m_HasScheduledStart)
    {
        m_ScheduledStartClock += samples;
        m_Channel->setDelay(AudioKit::kDelayDSPClockStart, unsigned(m_ScheduledStartClock >> 32), unsigned(m_ScheduledStartClock));
    }
    if (m_HasScheduledEnd)
    {
        m_ScheduledEndClock += samples;
        m_Channel->setDelay(AudioKit::kDelayDSPClockEnd, unsigned(m_ScheduledEndClock >> 32), unsigned(m_ScheduledEndClock));
    }
}

// ---- time

float AudioSource::GetTime()
{
    if (m_Channel)
    {
        unsigned int ms = 0;
        m_Channel->getPosition(&ms, AudioKit::kTimeUnitMS);
        return float(ms) / 1000.0f;
    }
    AudioClip* clip = GetClip();
    // With no channel, reports where the next play would begin: start sample 22050 of a 44100 Hz
    // clip is 0.5 seconds. Without a clip or a valid frequency the answer is 0.
    return clip && clip->GetFrequency() > 0 ? float(m_StartSample) / float(clip->GetFrequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    if (m_Channel)
        m_Channel->setPosition(unsigned(seconds * 1000.0f), AudioKit::kTimeUnitMS);
    AudioClip* clip = GetClip();
    // The offset is stored even when a channel was moved, so the next Play begins there too. 2.5
    // seconds is sent as 2500 ms and stored as sample 110250 for a 44100 Hz clip.
    m_StartSample = clip ? uint32_t(seconds * float(clip->GetFrequency())) : 0;
}

uint32_t AudioSource::GetTimeSamples()
{
    if (m_Channel)
    {
        unsigned int samples = 0;
        m_Channel->getPosition(&samples, AudioKit::kTimeUnitPCM);
        return samples;
    }
    return m_StartSample;
}

void AudioSource::SetTimeSamples(uint32_t samples)
{
    if (m_Channel)
        m_Channel->setPosition(samples, AudioKit::kTimeUnitPCM);
    m_StartSample = samples;
}

// ---- 3D

void AudioSource::UpdateChannels()
{
    if (!GetEnabled() || !IsActiveInHierarchy())
        return;
    // The index advances only for a record that is kept; after an erase the next record has moved
    // into the same slot. A one-shot goes when its channel has ended or UpdateChannel3D reports
    // failure.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        AudioOneShot* record = m_OneShots[i];
        bool playing = false;
        record->channel->isPlaying(&playing);
        if (playing && UpdateChannel3D(record->channel))
        {
            ++i;
            continue;
        }
        record->channel->stop();
        delete record;
        m_OneShots.erase(m_OneShots.begin() + long(i));
    }
    if (m_Channel)
    {
        bool paused = false;
        const AudioKit::Result result = m_Channel->getPaused(&paused);
        // The kit has already ended this channel, so the pointer and the schedule are dropped
        // without calling stop. A paused channel is kept but not moved.
        if (result == AudioKit::kErrInvalidHandle)
        {
            m_HasScheduledStart = m_HasScheduledEnd = false;
            m_Channel = nullptr;
        }
        else if (!paused)
            UpdateChannel3D(m_Channel);
    }
}

// Sends one channel its position, velocity, pan level and spread. Returns false for a dead handle
// or a game object without a transform, which UpdateChannels takes as the sign to drop a one-shot.
bool AudioSource::UpdateChannel3D(AudioKit::Channel* channel)
{
    bool playing = false;
    if (channel == nullptr || channel->isPlaying(&playing) == AudioKit::kErrInvalidHandle)
        return false;
    Transform* transform = GetComponent<Transform>();
    if (transform == nullptr)
        return false;
    const Vector3f position = transform->GetPosition();
    Vector3f velocity;
    Component* body = GetGameObjectPtr() ? GetGameObjectPtr()->FindComponentDerivedFrom(kRigidbodyClassID) : nullptr;
    IPhysics* physics = GetPhysicsInterface();
    // A rigidbody's own velocity is preferred. Otherwise it comes from the movement since the last
    // update: 0.5 units at 50 steps per second is 25 units per second. Without a time manager it
    // is zero.
    if (body && physics)
        velocity = physics->GetRigidbodyVelocity(reinterpret_cast<Rigidbody&>(*body));
    else
        velocity = (position - m_LastPosition) * (GetTimeManagerPtr() ? GetTimeManagerPtr()->GetInvDeltaTime() : 0.0f);
    const AudioKit::Vector kitPosition = KitVectorOf(position), kitVelocity = KitVectorOf(velocity);
    channel->set3DAttributes(&kitPosition, &kitVelocity);
    AudioManager* manager = GetAudioManagerPtr();
    if (AudioListener* listener = manager ? manager->GetFirstListener() : nullptr)
    {
        // The curves run over distance as a fraction of the maximum: 125 units with a maximum of
        // 500 reads them at 0.25.
        const float t = Magnitude(position - listener->GetLastPosition()) / m_MaxDistance;
        channel->set3DPanLevel(EvaluateSourceCurve(m_PanLevelCustomCurve, t));
        // The curve stores spread as a fraction of a full circle, so 0.25 is sent as 90 degrees.
        if (GetClip())
            channel->set3DSpread(EvaluateSourceCurve(m_SpreadCustomCurve, t) * 360.0f);
        // The first low-pass filter on the game object follows the distance by its curve.
        if (Component* lowPass = GetGameObjectPtr() ? GetGameObjectPtr()->FindComponentDerivedFrom(AudioLowPassFilter::kClassID) : nullptr)
            static_cast<AudioLowPassFilter*>(lowPass)->DriveByDistance(t);
    }
    m_LastPosition = position;
    return true;
}

// Turns a distance into a gain from 0 to 1 by the rolloff mode: 0 inverse distance, 1 linear, 2
// custom curve. An unknown mode gives full gain.
float AudioSource::ComputeRolloff(float distance) const
{
    const float minDistance = m_MinDistance, maxDistance = m_MaxDistance;
    AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager ? manager->GetRolloffScale() : 1.0f;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case 0:
        // The global scale stretches only the part beyond the minimum. With a minimum of 1 and a
        // distance of 4, scale 1 gives 1/4; scale 2 gives 1 + 2 * 3 = 7 and so 1/7.
        if (distance > minDistance && scale != 1.0f)
            distance = minDistance + scale * (distance - minDistance);
        // Inside the minimum the quotient exceeds 1 and the final clamp brings it to full gain.
        // The floor on distance prevents a division by zero at the source itself.
        gain = minDistance / std::max(distance, 0.000001f);
        break;
    case 1:
        // With distances 10 and 110, a listener at 60 gets 50/100 = 0.5. If the two are equal the
        // gain is 1, as there is no range to fade over.
        gain = maxDistance - minDistance > 0.0f ? (maxDistance - distance) / (maxDistance - minDistance) : 1.0f;
        break;
    case 2:
        // The mixer thread reads the curve; evaluating a copy keeps the curve's cache to itself.
        if (maxDistance > 0.0f)
        {
            AnimationCurve curve = m_RolloffCustomCurve;
            gain = curve.Evaluate(distance / maxDistance);
        }
        break;
    default:
        break;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

AudioSource* AudioSource::GetSourceFromChannel(AudioKit::Channel* channel)
{
    void* user = nullptr;
    if (channel == nullptr || channel->getUserData(&user) != AudioKit::kOK || user == nullptr)
        return nullptr;
    const uintptr_t value = reinterpret_cast<uintptr_t>(user);
    // An odd value is a tagged one-shot record, which leads to its source; an even one is the
    // source itself. Every channel started here must carry one of the two forms.
    if (value & 1u)
        return reinterpret_cast<AudioOneShot*>(value & ~uintptr_t(1))->source;
    return static_cast<AudioSource*>(user);
}

// ---- parameters

void AudioSource::ApplyParameters()
{
    // Runs the stored fields through their setters, which clamp them again and send them to the
    // main channel and the one-shots. The minimum distance goes before the maximum because
    // SetMaxDistance clamps against it.
    SetupGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = GetClip();
    if (clip && m_Channel)
        m_Channel->setMode(clip->Is3D() ? AudioKit::k3D : AudioKit::k2D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Channel)
        m_Channel->setVolume(m_Volume);
    // A one-shot keeps its own scale under the source's volume: 0.5 with a scale of 0.8 plays at
    // 0.4.
    for (AudioOneShot* record : m_OneShots)
        record->channel->setVolume(m_Volume * record->volumeScale);
}

void AudioSource::ApplyFrequency(AudioKit::Channel* channel)
{
    AudioKit::Sound* sound = nullptr;
    float frequency = 0.0f;
    // Starts from the sound's default frequency rather than the channel's current one, so repeated
    // calls do not compound: 44100 at pitch 1.5 is 66150 however often it is applied.
    if (channel && channel->getCurrentSound(&sound) == AudioKit::kOK && sound &&
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr) == AudioKit::kOK)
        channel->setFrequency(frequency * m_Pitch);
}

void AudioSource::SetPitch(float pitch)
{
    // Infinity and NaN are refused with an error and the old pitch stays. Finite values are stored
    // as given here; the limit of -3 to 3 is applied in CheckConsistency.
    if (std::isinf(pitch))
    {
        ErrorStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    m_Pitch = pitch;
    // A main channel without a clip plays a filter unit and has no sound whose frequency could be
    // scaled.
    if (m_Channel && GetClip())
        ApplyFrequency(m_Channel);
    for (AudioOneShot* record : m_OneShots)
        ApplyFrequency(record->channel);
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    if (m_Channel)
        m_Channel->setPriority(m_Priority);
    for (AudioOneShot* record : m_OneShots)
        record->channel->setPriority(m_Priority);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    if (m_Channel)
        m_Channel->set3DDopplerLevel(m_DopplerLevel);
    for (AudioOneShot* record : m_OneShots)
        record->channel->set3DDopplerLevel(m_DopplerLevel);
}

void AudioSource::SendMinMax(AudioKit::Channel* channel)
{
    if (channel)
        channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(0.0f, distance);
    SendMinMax(m_Channel);
    for (AudioOneShot* record : m_OneShots)
        SendMinMax(record->channel);
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    SendMinMax(m_Channel);
    for (AudioOneShot* record : m_OneShots)
        SendMinMax(record->channel);
}

void AudioSource::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_Channel)
        m_Channel->setPan(m_Pan);
    for (AudioOneShot* record : m_OneShots)
        record->channel->setPan(m_Pan);
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (m_Channel)
        m_Channel->setMode(loop ? AudioKit::kLoopNormal : AudioKit::kLoopOff);
    // One-shots do not loop whatever the source's setting is, since a looping one would not end
    // and its record would stay in the list.
    for (AudioOneShot* record : m_OneShots)
        record->channel->setMode(AudioKit::kLoopOff);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    if (m_Channel)
        m_Channel->setMute(mute);
    for (AudioOneShot* record : m_OneShots)
        record->channel->setMute(mute);
}

void AudioSource::SetBypassEffects(bool bypass)
{
    // SetupGroups then does both halves of the change: it reroutes the dry group and switches the
    // built-in filter units on or off.
    m_BypassEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    SetupGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    SetupGroups();
}

float AudioSource::GetPanLevel() const
{
    // Reports the first key only, so for a curve with several keys this is the level at its near
    // end.
    return m_PanLevelCustomCurve.GetKeyCount() ? m_PanLevelCustomCurve.GetKey(0).value : 0.0f;
}

void AudioSource::SetPanLevel(float level)
{
    // Discards a custom curve in favour of one constant level. Channels receive it on the next
    // UpdateChannel3D, not at once.
    SetSingleKey(m_PanLevelCustomCurve, std::clamp(level, 0.0f, 1.0f));
}

float AudioSource::GetSpread() const
{
    return m_SpreadCustomCurve.GetKeyCount() ? m_SpreadCustomCurve.GetKey(0).value * 360.0f : 0.0f;
}

void AudioSource::SetSpread(float degrees)
{
    // Degrees are stored as a fraction of the circle, so 90 becomes 0.25, and GetSpread multiplies
    // it back.
    SetSingleKey(m_SpreadCustomCurve, std::clamp(degrees, 0.0f, 360.0f) / 360.0f);
}

void AudioSource::GetOutputData(float* data, int count, int channel)
{
    // With no main channel the caller's buffer is left as it was; one-shots are not part of the
    // data.
    if (m_Channel)
        m_Channel->getWaveData(data, count, channel);
}

void AudioSource::GetSpectrumData(float* data, int count, int channel, int window)
{
    if (m_Channel)
        m_Channel->getSpectrum(data, count, channel, window);
}
