#include "StateHash.h"

#include "AnimatorStateHash.h"

#include "Animation/Animation.h"
#include "LegacyParticles/MeshParticleEmitter.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptRandom.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshManager.h"
#include "Particles/ParticleSystem.h"
#include "Physics/Cloth.h"
#include "Physics/Rigidbody.h"
#include "Physics2D/Collider2D.h"
#include "Physics2D/CollisionListener2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Cache/MemoryCache.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
void HashGameObjects(StateHasher& hasher, const GameObjectOrder& order)
{
    ForEachLiveObject<GameObject>(order.ids, [&](GameObject& gameObject) {
        hasher.AddInt(order.PlaceOf(&gameObject));
        hasher.AddInt(gameObject.IsActive() ? 1 : 0);
        Transform* transform = static_cast<Transform*>(gameObject.GetTransformPtr());
        if (transform == nullptr)
            return;
        hasher.AddVector(transform->GetLocalPosition());
        hasher.AddQuaternion(transform->GetLocalRotation());
        hasher.AddVector(transform->GetLocalScale());
        Transform* parent = transform->GetParent();
        hasher.AddInt(parent ? order.PlaceOf(*parent) : -1);
    });
}

void HashRigidbodies(StateHasher& hasher, const GameObjectOrder& order)
{
    ForEachLiveObject<Rigidbody>(order.LiveInstanceIDs(Rigidbody::kClassID), [&](Rigidbody& body) {
        hasher.AddInt(order.PlaceOf(body));
        hasher.AddVector(body.GetPosition());
        hasher.AddQuaternion(body.GetRotation());
        hasher.AddVector(body.GetVelocity());
        hasher.AddVector(body.GetAngularVelocity());
    });
}

// Every 2D body's pose and velocities, as the 2D world holds them.
void HashRigidbodies2D(StateHasher& hasher, const GameObjectOrder& order)
{
    ForEachLiveObject<Rigidbody2D>(order.LiveInstanceIDs(Rigidbody2D::kClassID), [&](Rigidbody2D& body) {
        hasher.AddInt(order.PlaceOf(body));
        const Vector2f position = body.GetPosition();
        const Vector2f velocity = body.GetVelocity();
        hasher.AddFloat(position.x);
        hasher.AddFloat(position.y);
        hasher.AddFloat(body.GetRotation());
        hasher.AddFloat(velocity.x);
        hasher.AddFloat(velocity.y);
        hasher.AddFloat(body.GetAngularVelocity());
        hasher.AddInt(body.IsSleeping() ? 1 : 0);
    });
    // The touching collider pairs and where their messages stand, ordered by the colliders'
    // places (the record map's own order follows instance IDs).
    std::vector<std::array<int32_t, 5>> pairs;
    for (const ColliderPairRecord& record : CollisionListener2D::GetRecords())
    {
        int32_t a = order.PlaceOf(*record.colliderA);
        int32_t b = order.PlaceOf(*record.colliderB);
        pairs.push_back({std::min(a, b), std::max(a, b), record.state, record.touchingCount, record.reported});
    }
    std::sort(pairs.begin(), pairs.end());
    hasher.AddInt(int32_t(pairs.size()));
    for (const auto& pair : pairs)
        for (int32_t value : pair)
            hasher.AddInt(value);
    // Each 2D joint: whether it holds a library joint, and the reference angle a hinge or slider
    // measures from (kept across rebuilds).
    ForEachLiveObject<Joint2D>(order.LiveInstanceIDs(Joint2D::kClassID), [&](Joint2D& joint) {
        hasher.AddInt(order.PlaceOf(joint));
        hasher.AddInt(joint.GetJoint() != nullptr ? 1 : 0);
        if (const HingeJoint2D* hinge = dynamic_cast<const HingeJoint2D*>(&joint))
            hasher.AddFloat(hinge->GetReferenceAngle());
        else if (const SliderJoint2D* slider = dynamic_cast<const SliderJoint2D*>(&joint))
            hasher.AddFloat(slider->GetReferenceAngle());
    });
}

void HashCloths(StateHasher& hasher, const GameObjectOrder& order)
{
    ForEachLiveObject<Cloth>(order.LiveInstanceIDs(Cloth::kClassID), [&](Cloth& cloth) {
        hasher.AddInt(order.PlaceOf(cloth));
        const ClothMeshData& data = cloth.GetMeshData();
        // The particles the kit wrote at its last step, or those set up before it stepped.
        const size_t count = std::min(size_t(std::max(data.kitVertexCount, data.simulationVertexCount)), data.simulationPositions.size());
        hasher.AddInt(int32_t(count));
        hasher.AddVectors(data.simulationPositions.data(), count);
    });
}

// Every animation component's states in their order: playback, fade, layer and event cursor.
void HashAnimations(StateHasher& hasher, const GameObjectOrder& order)
{
    ForEachLiveObject<Animation>(order.LiveInstanceIDs(Animation::kClassID), [&](Animation& animation) {
        hasher.AddInt(order.PlaceOf(animation));
        hasher.AddInt(int32_t(animation.GetStates().size()));
        for (const AnimationState* state : animation.GetStates())
        {
            hasher.AddBytes(state->GetName().data(), state->GetName().size());
            hasher.AddInt(state->GetFlags());
            hasher.AddDouble(state->GetTime());
            hasher.AddFloat(state->GetWrappedTime());
            hasher.AddFloat(state->GetWeight());
            hasher.AddFloat(state->GetTargetWeight());
            hasher.AddFloat(state->GetFadeSpeed());
            hasher.AddFloat(state->GetSpeed());
            hasher.AddInt(state->GetLayer());
            hasher.AddInt(state->GetEventIndex());
        }
        hasher.AddInt(int32_t(animation.GetQueue().size()));
    });
}

// Every particle system's running state and its particles, all channels in use.
void HashParticleSystems(StateHasher& hasher, const GameObjectOrder& order)
{
    ParticleSystem::SyncUpdateJobs();
    ForEachLiveObject<ParticleSystem>(order.LiveInstanceIDs(ParticleSystem::kClassID), [&](ParticleSystem& system) {
        hasher.AddInt(order.PlaceOf(system));
        const ParticleSystemState& state = system.GetState();
        hasher.AddInt(int32_t(state.playing) | int32_t(state.stopped) << 1 | int32_t(state.stopEmitting) << 2);
        hasher.AddFloat(state.t);
        hasher.AddInt(state.loopCount);
        hasher.AddFloat(state.accumulatedDt);
        hasher.AddFloat(state.emissionState.fraction);
        const ParticleSystemParticles& ps = system.GetParticlesStorage();
        const uint32_t count = ps.GetParticleCount();
        hasher.AddInt(int32_t(count));
        hasher.AddVectors(ps.position.data(), count);
        hasher.AddVectors(ps.velocity.data(), count);
        hasher.AddBytes(ps.lifetime.data(), count * sizeof(float));
        hasher.AddBytes(ps.size.data(), count * sizeof(float));
        hasher.AddBytes(ps.rotation.data(), count * sizeof(float));
        hasher.AddBytes(ps.color.data(), count * sizeof(ColorRGBA32));
        hasher.AddBytes(ps.randomSeed.data(), count * sizeof(uint32_t));
        hasher.AddVectors(ps.animatedVelocity.data(), count);
        if (ps.usesRotationalSpeed)
            hasher.AddBytes(ps.rotationalSpeed.data(), count * sizeof(float));
        // Birth sub-emitters carry each particle's fraction of a particle still to emit.
        hasher.AddInt(ps.numEmitAccumulators);
        for (int a = 0; a < ps.numEmitAccumulators; ++a)
            hasher.AddBytes(ps.emitAccumulator[a].data(), count * sizeof(float));
        hasher.AddBytes(ps.startLifetime.data(), count * sizeof(float));
        // Where the next particles start and the next per-frame force draws: the generators'
        // next words, taken from copies.
        // World collisions: where the next raycast window starts, the frames a sparse system
        // still skips, the surfaces cached and the hits scripts read.
        hasher.AddInt(state.raycastStartIndex);
        hasher.AddInt(system.GetRaycastBudgetSlot().skipCounter);
        hasher.AddInt(int32_t(system.GetCollisionModule().GetCachedSurfaceCount()));
        hasher.AddInt(system.GetSafeCollisionEventSize());
        ParticleRandom shape = system.GetShapeModule().random;
        ParticleRandom force = system.GetForceModule().random;
        hasher.AddInt(int32_t(shape.Next()));
        hasher.AddInt(int32_t(force.Next()));
    });
}

// Object references of stored script fields by what they refer to, not by instance ID (which
// another count of engine objects made before, at another device level, would shift): a game
// object by its place, a component by its game object's place and its index there, anything
// else (assets, objects made at run time) by its class and name.
class StableReferences : public GenerateIDFunctor
{
public:
    explicit StableReferences(const GameObjectOrder& order) : m_Order(order) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
        if (object == nullptr)
            return 0;
        StateHasher stand;
        if (object->Is<GameObject>())
        {
            stand.AddInt(1);
            stand.AddInt(m_Order.PlaceOf(static_cast<GameObject*>(object)));
        }
        else if (object->Is<Component>())
        {
            Component& component = *static_cast<Component*>(object);
            GameObject* gameObject = component.GetGameObjectPtr();
            stand.AddInt(2);
            stand.AddInt(m_Order.PlaceOf(gameObject));
            for (int i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
                if (gameObject->GetComponentPtrAtIndex(i) == &component)
                    stand.AddInt(i);
        }
        else
        {
            stand.AddInt(3);
            stand.AddInt(object->GetClassID());
            const char* name = object->GetName();
            if (name != nullptr)
                stand.AddBytes(name, std::strlen(name));
        }
        return int32_t(stand.Value() & 0x7fffffff);
    }

private:
    const GameObjectOrder& m_Order;
};

// Every script behaviour's stored fields, as its script writes them into a scene, by the place
// of its game object and its index there, with its enabled state; then what the script
// utilities simulate in managed memory (trail points, running echo tweens): the digest their
// assembly computes, when it is loaded.
void HashScripts(StateHasher& hasher, const GameObjectOrder& order)
{
    if (GetMonoManagerPtr() == nullptr)
        return;
    StableReferences references(order);
    std::vector<uint8_t> fields;
    ForEachLiveObject<GameObject>(order.ids, [&](GameObject& gameObject) {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component == nullptr || !component->Is<MonoBehaviour>())
                continue;
            MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
            hasher.AddInt(order.PlaceOf(&gameObject));
            hasher.AddInt(i);
            hasher.AddInt(behaviour.GetEnabled() ? 1 : 0);
            const ScriptingObjectPtr instance = behaviour.GetInstance();
            hasher.AddInt(instance != nullptr ? 1 : 0);
            if (instance == nullptr)
                continue;
            fields.clear();
            MemoryCacheWriter cache(fields);
            BinaryWriteTransfer transfer(0);
            transfer.SetReferenceFunctor(&references);
            transfer.GetWriter().InitWrite(cache);
            TransferScriptInstance(transfer, instance, behaviour.GetScriptClass(), behaviour.GetScriptCache());
            transfer.GetWriter().CompleteWriting();
            hasher.AddInt(int32_t(fields.size()));
            hasher.AddBytes(fields.data(), fields.size());
        }
    });
    ScriptingClassPtr digest = GetScriptingHost().assemblies.FindClassInLoadedAssemblies("", "ScriptUtilitiesState");
    if (digest == nullptr)
        return;
    ScriptingObjectPtr boxed = CallStaticMethodByClass(digest, "Digest", nullptr);
    if (boxed == nullptr)
        return;
    hasher.AddBytes(ScriptingObjectUnbox(boxed), sizeof(int64_t));
}

// Every legacy emitter in the update list, in list order: its particles, whole records, the
// fraction of a particle it carries, and a mesh emitter's next vertex.
void HashLegacyParticles(StateHasher& hasher, const GameObjectOrder& order)
{
    ParticleEmitter::ForEachEmitter([&](ParticleEmitter& emitter) {
        hasher.AddInt(order.PlaceOf(emitter));
        hasher.AddFloat(emitter.GetEmissionAccumulator());
        if (emitter.Is<MeshParticleEmitter>())
            hasher.AddInt(static_cast<MeshParticleEmitter&>(emitter).GetVertexCursor());
        const ParticleArray& particles = emitter.GetParticles();
        hasher.AddInt(int32_t(particles.size()));
        for (const Particle& p : particles)
        {
            hasher.AddVector(p.position);
            hasher.AddVector(p.velocity);
            hasher.AddFloat(p.size);
            hasher.AddFloat(p.rotation);
            hasher.AddFloat(p.angularVelocity);
            hasher.AddFloat(p.energy);
            hasher.AddFloat(p.startEnergy);
            hasher.AddBytes(&p.color, sizeof(p.color));
        }
    });
}

// The engine's shared random generators: the scripts' (whose draws may leave no other trace, a
// text picked for a banner) and the cloths'.
void HashRandom(StateHasher& hasher, const GameObjectOrder&)
{
    uint32_t words[4];
    GetRandomState(words);
    hasher.AddBytes(words, sizeof(words));
    Cloth::GetRandomState(words);
    hasher.AddBytes(words, sizeof(words));
}

void HashTime(StateHasher& hasher, const GameObjectOrder&)
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    hasher.AddDouble(time->GetCurTime());
    hasher.AddFloat(time->GetDeltaTime());
    hasher.AddFloat(time->GetSmoothDeltaTime());
    hasher.AddDouble(time->GetFixedTime());
    hasher.AddFloat(time->GetFixedDeltaTime());
    hasher.AddDouble(time->GetTimeSinceLevelLoad());
    hasher.AddFloat(time->GetTimeScale());
    hasher.AddInt(time->GetFrameCount());
}

// Every navigation agent's crowd state: where the crowd has it, how it moves and where to, and
// the heading it turns by.
void HashAgents(StateHasher& hasher, const GameObjectOrder& order)
{
    const NavMeshManager* manager = GetNavMeshManager();
    const NavCrowd* crowd = manager != nullptr ? manager->GetCrowd() : nullptr;
    ForEachLiveObject<NavMeshAgent>(order.LiveInstanceIDs(NavMeshAgent::kClassID), [&](NavMeshAgent& agent) {
        hasher.AddInt(order.PlaceOf(agent));
        hasher.AddInt(agent.GetStateFlags());
        hasher.AddFloat(agent.GetHeading());
        const int slot = agent.GetCrowdSlot();
        hasher.AddInt(slot >= 0 && crowd != nullptr ? 1 : 0);
        if (slot < 0 || crowd == nullptr)
            return;
        const NavCrowdAgent& a = *crowd->GetAgent(slot);
        for (const float* v : {a.npos, a.vel, a.dvel, a.nvel, a.corridor.GetTarget()})
            hasher.AddBytes(v, 3 * sizeof(float));
        hasher.AddFloat(a.remainingDistance);
        hasher.AddFloat(a.desiredSpeed);
        hasher.AddInt(a.corridor.GetPathCount());
        hasher.AddInt(a.cornerCount);
        hasher.AddBytes(a.cornerVerts, size_t(a.cornerCount) * 3 * sizeof(float));
        const uint8_t flags[] = {a.state, a.stopped, a.pending};
        hasher.AddBytes(flags, sizeof(flags));
    });
}

// The parts of the state. Simulation added later (navigation, networking) hashes its state in a part of its own here.
const struct
{
    const char* name;
    void (*hash)(StateHasher& hasher, const GameObjectOrder& order);
} kStateParts[] = {
    {"objects", &HashGameObjects},
    {"bodies", &HashRigidbodies},
    {"bodies2D", &HashRigidbodies2D},
    {"cloths", &HashCloths},
    {"animations", &HashAnimations},
    {"animators", &HashAnimators},
    {"particles", &HashParticleSystems},
    {"scripts", &HashScripts},
    {"legacyParticles", &HashLegacyParticles},
    {"agents", &HashAgents},
    {"random", &HashRandom},
    {"time", &HashTime},
};
} // namespace

std::vector<StateHashPart> HashStateParts()
{
    const GameObjectOrder order;
    std::vector<StateHashPart> parts;
    for (const auto& part : kStateParts)
    {
        StateHasher hasher;
        part.hash(hasher, order);
        parts.push_back({part.name, hasher.Value()});
    }
    return parts;
}

uint64_t CombineStateHashParts(const std::vector<StateHashPart>& parts)
{
    StateHasher hasher;
    for (const StateHashPart& part : parts)
        hasher.AddBytes(&part.hash, sizeof(part.hash));
    return hasher.Value();
}

uint64_t HashState()
{
    return CombineStateHashParts(HashStateParts());
}

std::string FormatStateHashLine(int frame, const std::vector<StateHashPart>& parts)
{
    char text[64];
    std::snprintf(text, sizeof(text), "state frame %d: %016" PRIx64 " (", frame, CombineStateHashParts(parts));
    std::string line = text;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        std::snprintf(text, sizeof(text), "%s%s %016" PRIx64, i ? ", " : "", parts[i].name, parts[i].hash);
        line += text;
    }
    return line + ")";
}

std::string DifferingStateHashParts(const std::vector<StateHashPart>& a, const std::vector<StateHashPart>& b)
{
    std::string names;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i].hash != b[i].hash)
        {
            if (!names.empty())
                names += ", ";
            names += i < a.size() ? a[i].name : b[i].name;
        }
    return names;
}

std::string FirstStateDifference(const StateHistory& a, const StateHistory& b)
{
    for (size_t frame = 0; frame < std::min(a.size(), b.size()); ++frame)
    {
        const std::string parts = DifferingStateHashParts(a[frame], b[frame]);
        if (!parts.empty())
            return "frame " + std::to_string(frame) + " on " + parts;
    }
    if (a.size() != b.size())
        return "frame " + std::to_string(std::min(a.size(), b.size())) + ": one run ends there";
    return "";
}
