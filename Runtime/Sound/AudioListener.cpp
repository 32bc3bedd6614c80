/*
 * Keeps the audio kit's listener in step with a transform. AddToManager registers the component
 * with AudioManager, whose Update and FixedUpdate call back here; the velocity mode decides which
 * of the two sends position, velocity and axes. Velocity is the travel since m_LastPosition, so
 * that field has to follow the position sent. Filter units go into the manager's routing group on
 * registering, when a component is added and again after an audio restart.
 */
#include "Sound/AudioListener.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoBehaviour.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Sound/AudioFilter.h"
#include "Sound/AudioManager.h"

#include <string>

namespace
{
void ListenerDidAddComponent(Object* receiver, int, MessageData&)
{
    // A filter added to a live object gets its unit into the group at once, without waiting for
    // the next AddToManager.
    static_cast<AudioListener*>(receiver)->AttachListenerFilters();
}

// The unit's direction of the transform, or zero when it is too short to have one.
Vector3f ListenerAxis(Transform& transform, const Vector3f& local)
{
    const Vector3f direction = transform.TransformDirection(local);
    const float length = Magnitude(direction);
    return length > 0.00001f ? direction / length : Vector3f{0.0f, 0.0f, 0.0f};
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AudioListener, &AudioListener::InitializeClass, nullptr, nullptr)

template<class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

void AudioListener::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &ListenerDidAddComponent, Component::kClassID);
}

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}

AudioListener::~AudioListener()
{
    // The pointer is checked because the manager may already be gone; RemoveListener changes
    // nothing for a listener that is not in the list.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(*this);
}

void AudioListener::AddToManager()
{
    // Seeds the velocity: measured from the default origin, a listener at x = 500 would report 500
    // units of travel in its first step.
    if (Transform* transform = GetComponent<Transform>())
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(*this);
    AttachListenerFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(*this);
}

void AudioListener::ResolveVelocityUpdateMode()
{
    // 0 means undecided. The choice is made at the first update and then kept, so a later change
    // of parent does not alter it unless the mode is set back to 0.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticVelocityUpdateMode(GetGameObjectPtr());
}

void AudioListener::Update()
{
    ResolveVelocityUpdateMode();
    if (m_VelocityUpdateMode == 2)
        UpdateListener3D();
}

void AudioListener::FixedUpdate()
{
    ResolveVelocityUpdateMode();
    if (m_VelocityUpdateMode == 1)
        UpdateListener3D();
}

void AudioListener::AttachListenerFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr || manager->GetRoutingGroup(AudioManager::kFXIgnoreVolume) == nullptr)
        return;
    AudioKit::ChannelGroup* group = manager->GetRoutingGroup(AudioManager::kFXIgnoreVolume);
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        AudioKit::DSP* unit = nullptr;
        if (AudioFilter::IsAudioFilter(component))
            unit = static_cast<AudioFilter&>(component).GetOrCreateDSP();
        else if (component.IsDerivedFrom(MonoBehaviour::kClassID))
            unit = static_cast<MonoBehaviour&>(component).GetOrCreateAudioFilter();
        if (unit == nullptr)
            continue;
        // Detached first, as this method runs repeatedly over the same components and the unit may
        // still sit where an earlier call put it.
        AudioKit::Result result = unit->remove();
        if (result == AudioKit::kOK)
            result = group->addDSP(unit);
        if (result != AudioKit::kOK)
            ErrorString(AudioKit::GetErrorText(result));
    }
}

void AudioListener::ReleaseFilters()
{
    // Covers AudioFilter components only; the units of script behaviours are not released here.
    if (GameObject* gameObject = GetGameObjectPtr())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (AudioFilter::IsAudioFilter(gameObject->GetComponentAtIndex(i)))
                static_cast<AudioFilter&>(gameObject->GetComponentAtIndex(i)).ReleaseDSP();
}

void AudioListener::UpdateListener3D()
{
    Transform* transform = GetComponent<Transform>();
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    // Travel times the inverse step: 0.2 units at an inverse delta of 50 gives 10 units per
    // second. Without a time manager the velocity is zero.
    const Vector3f velocity = (position - m_LastPosition) * (GetTimeManagerPtr() ? GetTimeManagerPtr()->GetInvDeltaTime() : 0.0f);
    const Vector3f up = ListenerAxis(*transform, Vector3f{0.0f, 1.0f, 0.0f});
    const Vector3f forward = ListenerAxis(*transform, Vector3f{0.0f, 0.0f, 1.0f});
    manager->SetListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}
