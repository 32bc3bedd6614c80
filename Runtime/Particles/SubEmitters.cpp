// Sub-emitters: the per-frame tables, the orders a running update records for its sub-emitters,
// their playback on the main thread, and the birth emission of the sub-emitter module.
#include "Particles/ParticleSystem.h"

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Quaternion.h"
#include "Scene/TimeManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Without a time manager the step falls back to 0.02 s, so the catch-up in EmitFromCommand still
// has a usable step.
float SubEmitterFixedStep()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFixedDeltaTime() : 0.02f;
}

// The slots of a kind among the module's six references: first, second.
int FirstSubEmitterSlot(int kind)
{
    // Kinds count from 0 in the order birth, collision, death, so collision (1) owns slots 2 and
    // 3.
    return kind * 2;
}
} // namespace

// --- The module

int SubModule::GetSubEmitters(int kind, ParticleSystem** out, const ParticleSystem* owner) const
{
    // The caller's array needs room for two pointers; an unknown kind writes nothing to it.
    if (kind < kSubEmitterBirth || kind > kSubEmitterDeath)
        return 0;
    int count = 0;
    // Results are packed: with the first slot empty and the second set, the second system lands in
    // out[0]. The slot stored in a command is this packed index, not the reference's own position.
    // The owner is left out so that a system cannot feed itself.
    for (int s = FirstSubEmitterSlot(kind); s < FirstSubEmitterSlot(kind) + 2; ++s)
        if (ParticleSystem* system = GetSubEmitter(s); system != nullptr && system != owner)
            out[count++] = system;
    return count;
}

int SubModule::GetSubEmitterCount(int kind, const ParticleSystem* owner) const
{
    ParticleSystem* systems[2];
    return GetSubEmitters(kind, systems, owner);
}

// Lets each particle in [first, end) act as an emitter for every birth entry. What persists
// between steps is one emission fraction per entry and particle, kept in emitAccumulator.
void SubModule::EmitBirth(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& particles,
                          uint32_t first, uint32_t end, float dt) const
{
    const std::vector<SubEmitterTableEntry>& births = state.subEmitterTables[kSubEmitterBirth];
    // The particle set may carry fewer accumulators than there are entries; the smaller count
    // keeps k inside both, and a negative count becomes 0.
    const uint32_t entries = std::min<uint32_t>(uint32_t(births.size()), uint32_t(std::max(particles.numEmitAccumulators, 0)));
    for (uint32_t k = 0; k < entries; ++k)
    {
        const SubEmitterTableEntry& entry = births[k];
        for (uint32_t i = first; i < end; ++i)
        {
            // The particle's age at the start of the step, measured from the child's start delay.
            const float age = std::max(particles.startLifetime[i] - particles.lifetime[i] - dt, 0.0f);
            // With a start lifetime of 5, 3.9 left and dt 0.1, the age is 1.0; a start delay of
            // 0.4 then puts the child at 0.6 of its own time.
            const float t = age - entry.startDelay;
            // Written as a negated test so that a NaN time is skipped too. The end is exclusive: a
            // child of length 2 no longer emits at t = 2.
            if (!(t >= 0.0f && t < entry.duration))
                continue;
            EmissionState accumulator;
            accumulator.fraction = particles.emitAccumulator[k][i];
            TriggerSubEmitter(accumulator, entry, roState, state, particles, kSubEmitterBirth, int(k), i, t, dt, entry.duration);
            // Stored even when no order came out of this step, because the partial amount has to
            // reach the next one.
            particles.emitAccumulator[k][i] = accumulator.fraction;
        }
    }
}

// --- Recording

void TriggerSubEmitter(EmissionState& accumulator, const SubEmitterTableEntry& entry, const ParticleSystemReadOnlyState& roState,
                       ParticleSystemState& state, const ParticleSystemParticles& particles, int kind, int slot, uint32_t i,
                       float from, float dt, float length)
{
    // Commands carry world space. A system that moves with its transform simulates locally, so its
    // position is converted with the translation and its velocity without it.
    Vector3f p = particles.position[i];
    Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
    if (roState.moveWithTransform)
    {
        p = state.localToWorld.MultiplyPoint3(p);
        v = state.localToWorld.MultiplyVector3(v);
    }
    // The child's own emission switch does not matter: the copy is counted as if it were on.
    EmissionModule emission = entry.emission;
    // The interval is cut at the child's length: from 0.95 with dt 0.1 and length 1 it ends at
    // 1.0, not 1.05.
    const EmissionModule::Counts counts = emission.CalculateEmission(accumulator, v, from, std::min(from + dt, length), dt, length);
    if (counts.total == 0)
        return;
    // Built only after CalculateEmission, which updates the spacing and fraction that the command
    // copies. Its age starts at 0.
    const SubEmitterEmitCommand command{accumulator.spacing, accumulator.fraction, p, v, kind, slot,
                                        int32_t(counts.total), int32_t(counts.rate), dt, from, 0.0f};
    if (state.runningInJob)
    {
        // A full buffer loses the order for good: the accumulator has already moved on, so the
        // next step does not repeat it.
        if (state.subEmitterCommands.size() < state.subEmitterCommandCapacity)
            state.subEmitterCommands.push_back(command);
        else
            ++state.droppedSubEmitterCommands;
        return;
    }
    // Outside a job the child emits at once, into its staging particles rather than its main set.
    if (entry.system)
        entry.system->EmitFromCommand(command, true);
}

// --- The component

int ParticleSystem::InitSubEmitterTables()
{
    int entries = 0;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        std::vector<SubEmitterTableEntry>& table = m_State.subEmitterTables[kind];
        // Cleared before the enabled test, so a module switched off leaves no entries from an
        // earlier frame.
        table.clear();
        if (!m_SubModule.enabled)
            continue;
        ParticleSystem* systems[2];
        const int count = m_SubModule.GetSubEmitters(kind, systems, this);
        for (int k = 0; k < count; ++k)
        {
            ParticleSystem& child = *systems[k];
            SubEmitterTableEntry entry;
            entry.emission = child.m_EmissionModule;
            entry.emission.enabled = true;
            if (kind == kSubEmitterBirth)
            {
                entry.startDelay = child.m_ReadOnlyState.startDelay;
                entry.duration = child.m_ReadOnlyState.looping ? FLT_MAX : child.m_ReadOnlyState.lengthInSec;
                entry.startLifetime = child.m_InitialModule.startLifetime.scalar;
            }
            entry.system = &child;
            // Entries are pushed in the order GetSubEmitters returns them, so an entry's index is
            // the slot that PlaybackSubEmitterCommands looks up later.
            table.push_back(entry);
            // A sub-emitter never emits by itself, never sleeps and plays only what its parent feeds it.
            child.m_State.stopEmitting = true;
            child.m_State.proceduralInvalidated = true;
            child.m_State.isSubEmitter = true;
            ++entries;
        }
    }
    return entries;
}

// Estimates how many orders one sub-emitter entry could need this frame by walking the emission
// step by step on local copies of time and accumulator, leaving m_State untouched.
uint32_t ParticleSystem::EstimateParticleCount(float dt, int mode)
{
    const float h = GetParticleSubStepLength(mode, dt);
    uint32_t c = m_Particles.GetParticleCount();
    // The negated comparison also catches a NaN step. Without a usable step inside dt, the
    // estimate is the present count plus 5.
    if (!(h >= 0.00001f) || h > dt)
        return c + 5;
    EmissionState emission;
    float r = dt;
    float x = m_State.t;
    uint64_t sum = 0;
    const float length = m_ReadOnlyState.lengthInSec;
    // Bounded: a frame has at most dt / h steps, and h is at least 0.00001.
    do
    {
        r -= h;
        float y = x + (dt - r);
        y = m_ReadOnlyState.looping ? std::fmod(y, length) : std::min(y, length);
        // A looping system's y may have wrapped below x, so the step length is passed instead of
        // the difference. Otherwise y - x shrinks to 0 once the time is capped at the length.
        if (m_EmissionModule.enabled)
            c += m_EmissionModule.CalculateEmission(emission, m_State.emitterVelocity, x, y, m_ReadOnlyState.looping ? h : y - x, length)
                     .total;
        // Adds the whole count at each step, as every live particle may trigger in each: 10
        // particles over three steps without emission give 30, and the function returns 30 + 5 +
        // 10 = 45.
        sum += c;
        x = y;
    } while (r >= h && sum < kMaxSubEmitterCommands);
    return uint32_t(std::min<uint64_t>(sum + 5 + c, 0xFFFFFFFFu));
}

void ParticleSystem::PrepareSubEmitters(float dt, int mode)
{
    const int births = m_SubModule.enabled ? m_SubModule.GetSubEmitterCount(kSubEmitterBirth, this) : 0;
    if (births >= 1)
    {
        // Both sets get the same number of accumulators because EmitFromCommand swaps them.
        m_Particles.SetNumEmitAccumulators(births);
        m_ParticlesStaging.SetNumEmitAccumulators(births);
    }
    // Has to come before the tables are filled, since it empties them. It also resets the capacity
    // to 0, which stays so when no job runs.
    ReleaseSubEmitterCommands();
    const int entries = InitSubEmitterTables();
    if (m_State.runningInJob && entries > 0)
    {
        // Multiplied in 64 bits so that it cannot overflow before the cap. Two entries at 45 make
        // room for 90 commands; two at 600 would want 1200 and get 1024.
        const uint64_t wanted = uint64_t(entries) * EstimateParticleCount(dt, mode);
        m_State.subEmitterCommandCapacity = uint32_t(std::min<uint64_t>(wanted, kMaxSubEmitterCommands));
        m_State.subEmitterCommands.Reserve(m_State.subEmitterCommandCapacity);
    }
}

void ParticleSystem::ReleaseSubEmitterCommands()
{
    for (std::vector<SubEmitterTableEntry>& table : m_State.subEmitterTables)
        table.clear();
    m_State.subEmitterCommands.ClearAndFreeStorage();
    m_State.subEmitterCommandCapacity = 0;
}

void ParticleSystem::PlaybackSubEmitterCommands()
{
    if (m_State.subEmitterCommands.size() == 0)
        return;
    // Children are looked up again from the module instead of through the table's pointers. If the
    // module has been disabled since, the counts stay 0 and every order is skipped.
    ParticleSystem* systems[3][2] = {};
    int counts[3] = {0, 0, 0};
    if (m_SubModule.enabled)
        for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
            counts[kind] = m_SubModule.GetSubEmitters(kind, systems[kind], this);
    // A child records into its own buffer only: ours does not change while it is walked.
    for (const SubEmitterEmitCommand& command : m_State.subEmitterCommands)
    {
        // The kind must be checked first, because the slot test below uses it as an index.
        if (command.kind < kSubEmitterBirth || command.kind > kSubEmitterDeath)
            continue;
        if (command.slot < 0 || command.slot >= counts[command.kind])
            continue;
        ParticleSystem* child = systems[command.kind][command.slot];
        if (child != nullptr && child != this)
            child->EmitFromCommand(command, false);
    }
    // Emptied so that a second call does not emit the same orders again.
    m_State.subEmitterCommands.clear();
}

void ParticleSystem::EmitFromCommand(const SubEmitterEmitCommand& command, bool intoStaging)
{
    if (command.count < 1)
        return;
    const Vector3f v = command.velocity;
    const float speed = Magnitude(v);
    const Vector3f d = speed > 0.00001f ? v / speed : Vector3f{0.0f, 0.0f, 0.0f};
    // Blends the up vector by how far the velocity points along z: straight along z it is the y
    // axis, straight along y it is the z axis, so neither case leaves up parallel to the
    // direction.
    const float c = std::fabs(Dot(d, Vector3f{0.0f, 0.0f, 1.0f}));
    const Vector3f up = Vector3f{0.0f, 1.0f, 0.0f} * c + Vector3f{0.0f, 0.0f, 1.0f} * (1.0f - c);
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(d, up, rotation))
        rotation.SetIdentity();
    Matrix4x4f matrix;
    matrix.SetPositionAndAxes(command.position, Vector3f{rotation.Get(0, 0), rotation.Get(1, 0), rotation.Get(2, 0)},
                              Vector3f{rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1)},
                              Vector3f{rotation.Get(0, 2), rotation.Get(1, 2), rotation.Get(2, 2)});
    Vector3f emitterVelocity = v;
    // The command is in world space; a child that simulates locally needs both the emission matrix
    // and the velocity in its own space.
    if (m_ReadOnlyState.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyMatrices3x4(m_State.worldToLocal, matrix, local);
        matrix = local;
        emitterVelocity = m_State.worldToLocal.MultiplyVector3(v);
    }
    float time = command.time;
    // The parent particle can be older than the child's cycle: time 12.5 with a length of 5
    // becomes 2.5.
    if (m_ReadOnlyState.looping)
        time = std::fmod(time, m_ReadOnlyState.lengthInSec);

    // The staging set stands in for the main one while the particles start.
    if (intoStaging)
        std::swap(m_Particles, m_ParticlesStaging);
    const uint32_t c0 = m_Particles.GetParticleCount();
    const uint32_t cap = uint32_t(std::max(m_InitialModule.maxNumParticles, 0));
    // Only what fits is started: 95 particles, a count of 10 and a cap of 100 give wanted = 100
    // and first = 95, so five start. A cap below the present count starts none and removes none.
    const uint32_t wanted = uint32_t(std::min<uint64_t>(uint64_t(c0) + uint32_t(command.count), cap));
    const uint32_t first = std::min(wanted, c0);
    if (wanted > c0)
    {
        m_Particles.SetParticleCount(wanted);
        EmissionState emission;
        emission.spacing = command.spacing;
        emission.fraction = command.fraction;
        StartParticles(matrix, first, time, command.stepLength, uint32_t(std::max(command.rateCount, 0)), 0, emission,
                       emitterVelocity);
        // Catch up on the steps the parent took since it recorded the command. Their collisions
        // count: a child that did not update this frame has its planes prepared for them.
        const float step = SubEmitterFixedStep();
        // Planes are prepared only if the loop below will take at least one step and none are
        // there already. Just those prepared here are freed afterwards, so planes belonging to the
        // child's own update stay.
        const bool preparePlanes = step > 0.0001f && step <= command.age && m_CollisionModule.enabled &&
                                   m_State.collisionPlanes.empty();
        if (preparePlanes)
            m_CollisionModule.PreparePlanes(m_ReadOnlyState, m_State);
        // Only particles from first on are advanced, so older ones are not stepped twice. An age
        // of 0.05 with a step of 0.02 takes two steps, and the loop ends early once all the new
        // particles have died.
        if (step > 0.0001f)
            for (float age = command.age; step <= age && first < m_Particles.GetParticleCount(); age -= step)
                UpdateParticles(first, step);
        if (preparePlanes)
            CollisionModule::FreePlanes(m_State);
    }
    // Must mirror the swap above, or the main and staging sets would stay exchanged.
    if (intoStaging)
        std::swap(m_Particles, m_ParticlesStaging);
    // first is 0 when the set filled here, main or staging, held no particles before, and also
    // when the cap is 0.
    if (first == 0)
        PrepareScriptEmission();
}
