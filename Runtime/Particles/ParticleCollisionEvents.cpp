/*
 * Keeps two arrays of hits and one index that says which of them is being written. AddEvent and
 * SortWriteBuffer work on the write side, SwapBuffers turns that side into the read side, and
 * SendMessages walks the read side. The sort has to run before the swap, because SendMessages
 * joins hits of one body only where they are neighbours.
 */
#include "Particles/ParticleCollisionEvents.h"

#include "Particles/ParticleSystem.h"

#include "ObjectModel/PPtr.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"

#include <algorithm>

ParticleCollisionEvents::ParticleCollisionEvents() : m_Buffers{dynamic_array<ParticleCollisionEvent>(kMemParticles), dynamic_array<ParticleCollisionEvent>(kMemParticles)}
{
}

void ParticleCollisionEvents::AddEvent(const ParticleCollisionEvent& event)
{
    m_Buffers[m_WriteIndex].push_back(event);
}

void ParticleCollisionEvents::SortWriteBuffer()
{
    dynamic_array<ParticleCollisionEvent>& events = m_Buffers[m_WriteIndex];
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.rigidbodyInstanceID < b.rigidbodyInstanceID;
    });
}

void ParticleCollisionEvents::SwapBuffers()
{
    // 1 - index turns 0 into 1 and 1 into 0. The clearing must follow the flip: it then empties
    // the array that was read until now, not the hits just written.
    m_WriteIndex = 1 - m_WriteIndex;
    m_Buffers[m_WriteIndex].ClearAndFreeStorage();
}

void ParticleCollisionEvents::Clear()
{
    m_Buffers[0].ClearAndFreeStorage();
    m_Buffers[1].ClearAndFreeStorage();
}

namespace
{
GameObject* GameObjectOfComponent(int instanceID)
{
    Component* component = static_cast<Component*>(ResolveInstanceID(instanceID, Component::kClassID));
    return component != nullptr ? component->GetGameObjectPtr() : nullptr;
}
} // namespace

void ParticleCollisionEvents::SendMessages(ParticleSystem& system) const
{
    // The bodies in buffer order, each run of one body once: a script reached by a message may
    // destroy the system, and with it this buffer.
    const dynamic_array<ParticleCollisionEvent>& events = GetReadBuffer();
    dynamic_array<int32_t> bodies(kMemTempAlloc);
    for (const ParticleCollisionEvent& event : events)
        if (bodies.empty() || bodies.back() != event.rigidbodyInstanceID)
            bodies.push_back(event.rigidbodyInstanceID);
    // Taken before any message goes out; after one, the reference to the system may no longer be
    // valid.
    const int systemID = system.GetInstanceID();
    for (int32_t body : bodies)
    {
        GameObject* hit = GameObjectOfComponent(body);
        GameObject* own = GameObjectOfComponent(systemID);
        if (own == nullptr)
            return;
        if (hit == nullptr)
            continue;
        MessageData toSystem = MessageData::ObjectValue(GameObject::kClassID, hit);
        own->SendMessageToComponents(kOnParticleCollision, toSystem);
        // The first message may have destroyed either game object.
        hit = GameObjectOfComponent(body);
        own = GameObjectOfComponent(systemID);
        // If the system's own object is the one that went, the check at the top of the next turn
        // ends the walk.
        if (hit == nullptr || own == nullptr)
            continue;
        MessageData toBody = MessageData::ObjectValue(GameObject::kClassID, own);
        hit->SendMessageToComponents(kOnParticleCollision, toBody);
    }
}
