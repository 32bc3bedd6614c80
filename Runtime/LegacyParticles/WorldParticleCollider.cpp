/*
 * Resolves particle hits in one pass over the emitter's array, working in world space and
 * converting back when the emitter is local. UpdateParticleCollider asks the shared ray-cast slot
 * about a particle's last step, stores the mirrored state, optionally messages both objects, then
 * charges energy and keeps or removes the particle. Message handlers can destroy or change what
 * the loop uses, so objects are carried across them as instance IDs and looked up again. Reset and
 * Transfer supply the settings that the pass copies at its start.
 */
#include "LegacyParticles/WorldParticleCollider.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Ray.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Transfer/Transfer.h"

#include <cmath>

ORBEL_IMPLEMENT_CLASS(WorldParticleCollider)

namespace
{
float ColliderFiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// The live game object of a component named by instance ID, or null when a script removed it.
GameObject* LiveGameObjectOf(int componentInstanceID)
{
    // The class is checked before the cast, since the ID alone does not prove that the object is a
    // component.
    Object* object = FindObjectByInstanceID(componentInstanceID);
    if (object == nullptr || !object->Is<Component>())
        return nullptr;
    return static_cast<Component*>(object)->GetGameObjectPtr();
}

void SendParticleCollision(GameObject& receiver, GameObject& other)
{
    MessageData data = MessageData::ObjectValue(GameObject::kClassID, &other);
    receiver.SendMessageToComponents(kOnParticleCollision, data);
}
} // namespace

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
    m_MinKillVelocity = 0.0f;
}

template<class TransferFunction> void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    // Pads after the one-byte bool so that the next float starts aligned; this is part of the
    // stored layout, as is the order of the fields.
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // Stored values that are not numbers would make every particle's state NaN.
        for (float* value : {&m_BounceFactor, &m_CollisionEnergyLoss, &m_MinKillVelocity})
            *value = ColliderFiniteOrZero(*value);
    }
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

bool WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime,
                                                   int emitterInstanceID)
{
    IRaycast* raycast = GetRaycastInterface();
    // True means that the emitter is still there, not that anything was hit.
    if (raycast == nullptr)
        return true;
    // Settings and identities are copied: a collision script may destroy this component too.
    const float dt = deltaTime;
    const float bounceFactor = m_BounceFactor;
    const float energyLoss = m_CollisionEnergyLoss;
    // Squared once here, so the loop can compare squared speeds without a square root.
    const float killSpeed2 = m_MinKillVelocity * m_MinKillVelocity;
    const int layerMask = int(m_CollidesWith.m_Bits);
    const bool sendMessages = m_SendCollisionMessage;
    const int selfID = GetInstanceID();

    const bool local = !info.useWorldSpace;
    Matrix4x4f toWorld, toLocal;
    toWorld.SetIdentity();
    toLocal.SetIdentity();
    if (local)
        if (Transform* transform = GetComponent<Transform>())
        {
            // Without scale, lengths are equal in both spaces, so size and speed need no
            // conversion. If there is no Transform, the identity matrices stay in place.
            toWorld = transform->GetLocalToWorldMatrixNoScale();
            toLocal = transform->GetWorldToLocalMatrixNoScale();
        }

    uint32_t i = 0;
    while (i < particles.size())
    {
        Particle& p = particles[i];
        Vector3f position = local ? toWorld.MultiplyPoint3(p.position) : p.position;
        Vector3f velocity = local ? toWorld.MultiplyVector3(p.velocity) : p.velocity;
        const Vector3f step = velocity * dt;
        const float dist = Magnitude(step);
        // Not moved (or not a number): not tested.
        if (!(dist >= 0.00001f) || !std::isfinite(dist))
        {
            ++i;
            continue;
        }
        // The position is already the end of the step, so the ray starts one step back. The
        // division is sound because shorter steps were skipped above.
        const Ray ray{position - step, step / dist};
        RaycastHitRecord hit;
        if (!raycast->Raycast(ray, dist + 0.5f * p.size, layerMask, hit))
        {
            ++i;
            continue;
        }
        const Vector3f& n = hit.normal;
        const Vector3f b = velocity * bounceFactor;
        // Mirrors the scaled velocity about the surface. With (0, -10, 0), bounce 0.5 and an
        // upward normal, b is (0, -5, 0), its dot product is -5, and -5 + 10 = 5 upwards. The
        // sideways part is scaled by the bounce too.
        velocity = b - n * (2.0f * Dot(b, n));
        // Half the size plus a hundredth of it: size 0.4 gives 0.204, just clear of the surface.
        position = hit.point + n * (0.51f * p.size);
        // Written back before any message, so scripts see the state after the bounce.
        p.position = local ? toLocal.MultiplyPoint3(position) : position;
        p.velocity = local ? toLocal.MultiplyVector3(velocity) : velocity;

        if (sendMessages)
        {
            GameObject* own = LiveGameObjectOf(selfID);
            GameObject* other = LiveGameObjectOf(hit.colliderInstanceID);
            // The IDs are taken while both pointers are known to be good; after the first message
            // they are the only way back to the objects.
            const int otherID = other ? other->GetInstanceID() : 0;
            const int ownID = own ? own->GetInstanceID() : 0;
            if (own && other)
            {
                SendParticleCollision(*own, *other);
                // The first handler may have destroyed either object.
                Object* ownAfter = FindObjectByInstanceID(ownID);
                Object* otherAfter = FindObjectByInstanceID(otherID);
                if (ownAfter && otherAfter)
                    SendParticleCollision(*static_cast<GameObject*>(otherAfter), *static_cast<GameObject*>(ownAfter));
            }
            // The scripts may have destroyed the emitter (and its particles) or this collider, or
            // changed the particles: carry on only with what is still there.
            if (FindObjectByInstanceID(emitterInstanceID) == nullptr)
                return false;
            // This comes after the emitter check because the array goes with the emitter, and its
            // size must not be read then.
            if (FindObjectByInstanceID(selfID) == nullptr || i >= particles.size())
                return true;
        }

        // Fetched again by index, since a script that added particles may have moved the array and
        // left p dangling.
        Particle& q = particles[i];
        q.energy -= energyLoss;
        // The speed test is strict, so a kill speed of 0 kills nothing, not even a particle at
        // rest.
        if (q.energy <= 0.0f || SqrMagnitude(q.velocity) < killSpeed2)
        {
            // The last particle fills the gap, so order is not kept. The index stays put so that
            // the moved particle is tested next.
            q = particles[particles.size() - 1];
            particles.resize_uninitialized(particles.size() - 1);
            continue;
        }
        info.GrowBounds(q.position);
        ++i;
    }
    return true;
}
