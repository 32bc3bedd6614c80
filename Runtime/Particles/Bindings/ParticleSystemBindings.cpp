/*
 * Carries script calls over to the native ParticleSystem. Calls that go through Synced wait for
 * the particle update jobs before they reach the system, so no job works on the data being read or
 * changed. Script arrays are used in place: ArrayRecords turns one into a plain record pointer,
 * and the count is bounded by the array's length before records are read or filled.
 */
#include "Particles/Bindings/ParticleSystemBindings.h"

#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/PPtr.h"
#include "Physics/Collider.h"
#include "Scene/GameObject.h"

#include <algorithm>

namespace
{
template <class Record> Record* ArrayRecords(ScriptingArrayPtr array)
{
    // An empty array has no element 0 to take the address of, so null and empty arrays both give a
    // null pointer; callers pass a count of 0 with it or return earlier. Nothing is converted, so
    // Record must match the layout of the script array's elements.
    return array != nullptr && ScriptingArrayLength(array) > 0
               ? static_cast<Record*>(ScriptingArrayElementAddress(array, 0, sizeof(Record)))
               : nullptr;
}
} // namespace

Collider* ScriptParticleSystem_InstanceIDToCollider(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Handed back as the wrapper of whatever the ID names: the event only ever stores colliders.
    return static_cast<Collider*>(ResolveInstanceID(instanceID, Object::kClassID));
}

ColorRGBAf ScriptParticleSystem_GetStartColor(ParticleSystem* self)
{
    // A stored byte of 128 comes back as 128 / 255, about 0.502.
    const ColorRGBA32 c = Synced(self).GetInitialModule().startColor.maxColor;
    return ColorRGBAf{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void ScriptParticleSystem_SetStartColor(ParticleSystem* self, const ColorRGBAf& color)
{
    Synced(self).GetInitialModule().startColor.maxColor = ColorRGBAfToColorRGBA32(color);
}

void ScriptParticleSystem_SetParticles(ParticleSystem* self, ScriptingArrayPtr particles, int size)
{
    ParticleSystem& system = Synced(self);
    const int length = ScriptingArrayLength(particles);
    // With 10 records, size 4 gives 4, while -1 and 12 both give 10, so the loop below stays
    // inside the array.
    const int count = size < 0 || size > length ? length : size;
    ParticleSystemParticle* records = ArrayRecords<ParticleSystemParticle>(particles);
    // The caller sees the clamped lifetimes, as the system stores them.
    for (int i = 0; i < count; ++i)
        records[i].lifetime = std::min(records[i].lifetime, records[i].startLifetime);
    system.SetParticles(records, count, count);
}

int ScriptParticleSystem_GetParticles(ParticleSystem* self, ScriptingArrayPtr particles)
{
    ParticleSystem& system = Synced(self);
    // 50 particles and an array of 20 copy 20.
    const int count = std::min(system.GetParticleCount(), ScriptingArrayLength(particles));
    if (count <= 0)
        return 0;
    return system.GetParticles(ArrayRecords<ParticleSystemParticle>(particles), count);
}

int ScriptParticleSystem_GetCollisionEvents(ParticleSystem* self, ScriptingObjectPtr gameObject, ScriptingArrayPtr events)
{
    // Resolved before the array is looked at, so a destroyed game object throws even when the
    // array is empty.
    GameObject* go = ScriptingObjectToNativeOrThrow<GameObject>(gameObject);
    if (go == nullptr)
        return 0;
    const int capacity = ScriptingArrayLength(events);
    if (capacity <= 0)
        return 0;
    return self->GetCollisionEvents(*go, ArrayRecords<ParticleSystemCollisionEvent>(events), capacity);
}

void ScriptParticleSystem_Simulate(ParticleSystem* self, float t, bool restart)
{
    Synced(self).Simulate(t, restart);
}

void ScriptParticleSystem_Play(ParticleSystem* self)
{
    Synced(self).Play(true);
}

void ScriptParticleSystem_Stop(ParticleSystem* self)
{
    Synced(self).Stop();
}

void ScriptParticleSystem_Pause(ParticleSystem* self)
{
    Synced(self).Pause();
}

void ScriptParticleSystem_Clear(ParticleSystem* self)
{
    Synced(self).Clear(true);
}

bool ScriptParticleSystem_IsAlive(ParticleSystem* self)
{
    return Synced(self).IsAlive();
}

void ScriptParticleSystem_Emit(ParticleSystem* self, int count)
{
    Synced(self).Emit(count);
}

void ScriptParticleSystem_EmitParticle(ParticleSystem* self, ParticleSystemParticle* particle)
{
    // The record is dereferenced here, so particle must not be null.
    Synced(self).EmitParticle(*particle);
}
