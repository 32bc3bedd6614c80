/*
 * Owns the particles and drives their frame: it emits new ones, then hands the array and a shared
 * info record to the animator and the collider, and last tells the renderer to refresh its bounds.
 * Emitters of active game objects sit in one intrusive list, which a player loop step walks once
 * per frame; loading, deactivation, destruction and some script calls keep the membership current.
 * Timed emission turns a rate into a count, and Emit appends that many particles for the concrete
 * kind's SetupParticles to fill. Scripts exchange angles in degrees and colours as floats, while
 * the stored particles use radians and bytes.
 */
#include "LegacyParticles/ParticleEmitter.h"

#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleRenderer.h"
#include "LegacyParticles/WorldParticleCollider.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Particles/ParticleRandom.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Shared by every emitter for its emission counts; seeded with 5 at start and after each load.
ParticleRandom gLegacyEmissionRandom(5);

// The next entry of the list walk in progress: an emitter leaving the list while it is the next
// one moves the walk on past it, so scripts run during the walk may destroy any emitter.
ListNode<ParticleEmitter>* gLegacyWalkNext = nullptr;

// Stored floats that are not finite numbers read as 0, so later conversions to integers stay
// defined.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

void InitializeParticleEmitterClass()
{
    SetPlayerLoopStep(kStepLegacyParticles, &ParticleEmitter::UpdateAllParticleEmitters);
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &ParticleEmitter::ResetRandom);
}

void CleanupParticleEmitterClass()
{
    if (GetPlayerLoopStep(kStepLegacyParticles) == &ParticleEmitter::UpdateAllParticleEmitters)
        SetPlayerLoopStep(kStepLegacyParticles, nullptr);
    RemoveGlobalCallback(kGlobalCallbackLevelLoaded, &ParticleEmitter::ResetRandom);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleEmitter, &InitializeParticleEmitterClass, nullptr, &CleanupParticleEmitterClass)

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Particles(kMemParticles), m_Node(this)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // The list and a walk in progress can point to the node inside this object, so it must leave
    // both before its memory goes.
    Unlink();
}

void ParticleEmitter::ResetRandom()
{
    gLegacyEmissionRandom.Seed(5);
}

ParticleEmitter::EmitterList& ParticleEmitter::List()
{
    static EmitterList list;
    return list;
}

template<class TransferFunction> void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_Emit, "m_Emit", 2048);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", 2048);
    transfer.Transfer(m_MaxSize, "maxSize", 2048);
    transfer.Transfer(m_MinEnergy, "minEnergy", 2048);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", 2048);
    transfer.Transfer(m_MinEmission, "minEmission", 2048);
    transfer.Transfer(m_MaxEmission, "maxEmission", 2048);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", 2048);
    transfer.Transfer(m_LocalVelocity, "localVelocity", 2048);
    transfer.Transfer(m_RndVelocity, "rndVelocity", 2048);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity", 2048);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", 2048);
    transfer.Transfer(m_RndRotation, "rndRotation", 2048);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        for (float* value : {&m_MinSize, &m_MaxSize, &m_MinEnergy, &m_MaxEnergy, &m_MinEmission, &m_MaxEmission,
                             &m_AngularVelocity, &m_RndAngularVelocity, &m_EmitterVelocityScale})
            *value = FiniteOrZero(*value);
    }
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

// ---- List membership

void ParticleEmitter::UpdateManagerState(bool active)
{
    if (m_Node.IsInList() == active)
        return;
    if (active)
        List().push_back(m_Node);
    else
        Unlink();
}

void ParticleEmitter::Unlink()
{
    if (gLegacyWalkNext == &m_Node)
        gLegacyWalkNext = m_Node.GetNext();
    m_Node.RemoveFromList();
}

void ParticleEmitter::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    const bool active = IsActiveInHierarchy();
    if (active)
        ResetEmitterPos();
    // A one-shot emitter bursts when its array is empty, so clearing the array here lets the burst
    // happen again.
    if (m_OneShot)
        ClearParticles();
    UpdateManagerState(active);
}

void ParticleEmitter::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Without this, an armed animator that has seen no particles could find autodestruct due from
    // an emission before the deactivation.
    m_PrivateInfo.hadEverEmitted = false;
    Unlink();
}

// ---- Per-frame update

float ParticleEmitter::FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetDeltaTime() : 0.0f;
}

void ParticleEmitter::UpdateAllParticleEmitters()
{
    const float deltaTime = FrameDeltaTime();
    if (deltaTime < 0.0001f)
        return;
    // The walk keeps its next entry where an emitter leaving the list can move it on; a walk
    // reached from inside another (a script simulating an emitter) keeps the outer one's.
    ListNode<ParticleEmitter>* outerNext = gLegacyWalkNext;
    ListNode<ParticleEmitter>* node = List().front();
    while (node != List().end())
    {
        // Stored before the update, because the update may destroy the emitter and its node with
        // it; Unlink then moves this pointer on.
        gLegacyWalkNext = node->GetNext();
        node->GetOwner()->UpdateParticleSystem(deltaTime);
        node = gLegacyWalkNext;
    }
    gLegacyWalkNext = outerNext;
}

void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !m_Enabled)
        return;
    // The animator reads these from the record, so they are written before it runs, and again in
    // each update because scripts can change the settings in between.
    m_PrivateInfo.maxEmitterParticleSize = m_MaxSize;
    m_PrivateInfo.maxParticleSize = m_MaxSize;
    m_PrivateInfo.maxEnergy = m_MaxEnergy < 0.0f ? 0.0f : std::min(m_MaxEnergy, 1e20f);
    m_PrivateInfo.useWorldSpace = m_UseWorldSpace;
    if (m_Emit)
        m_PrivateInfo.hadEverEmitted = true;
    m_PrivateInfo.isEmitting = m_Emit;

    ParticleAnimator* animator = gameObject->GetComponent<ParticleAnimator>();
    // Once a one-shot burst has died out and autodestruct is due, emission is held back. A new
    // burst would refill the array, and the animator, which schedules the destruction when it
    // finds the array empty, would never get to do so.
    if (m_Emit && !(animator && m_OneShot && m_Particles.empty() && animator->IsAutodestructDue(m_PrivateInfo)))
        TimedEmit(deltaTime);
    if (animator)
        animator->UpdateAnimator(m_Particles, m_PrivateInfo, deltaTime);
    if (WorldParticleCollider* collider = gameObject->GetComponent<WorldParticleCollider>())
    {
        // Collision scripts may destroy this emitter: then nothing of it may be touched again.
        if (!collider->UpdateParticleCollider(m_Particles, m_PrivateInfo, deltaTime, GetInstanceID()))
            return;
        gameObject = GetGameObjectPtr();
        if (gameObject == nullptr)
            return;
    }
    if (ParticleRenderer* renderer = gameObject->GetComponent<ParticleRenderer>())
        renderer->RequestBoundsRefresh();
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
    // Float-to-unsigned truncation; negative values give 0.
    auto truncate = [](float value) { return value > 0.0f ? uint32_t(value) : 0u; };
    const float maxCount = float(kMaxLegacyParticles);
    // The cap is the number alive at a steady rate, emission times lifetime, rounded up. The
    // defaults of 50 a second and 3 seconds give 151, because 150 + 0.99999994 rounds to 151 as a
    // float. A one-shot emitter needs room for its single burst alone.
    const uint32_t cap = m_OneShot ? truncate(std::min(maxCount, m_MaxEmission) + 0.5f)
                                   : truncate(std::min(maxCount, m_MaxEmission * m_MaxEnergy) + 0.99999994f);
    if (m_Particles.capacity() < cap)
        m_Particles.Reserve(cap);

    const float r = gLegacyEmissionRandom.NextFloat();
    float rate = m_MinEmission * r + m_MaxEmission * (1.0f - r);
    rate = std::min(rate, float(cap));
    uint32_t count;
    if (m_OneShot)
        count = m_Particles.empty() ? truncate(rate + 0.5f) : 0u;
    else
    {
        // The fraction left over is carried to the next frame, so low rates still emit. At 50 a
        // second and 0.016 s, the first frame gives 0.8, so none; the next gives 1.6, so one, and
        // 0.6 is carried on.
        const float f = rate * deltaTime + m_EmissionAccumulator;
        count = truncate(f);
        m_EmissionAccumulator = f - float(count);
    }
    // Timed emission stays within the reserved capacity, so it doesn't reallocate the array.
    // Particles cut off here are not made up for later, as the accumulator has already been
    // reduced.
    count = std::min(count, m_Particles.capacity() - m_Particles.size());

    // The positions are tracked even when nothing is emitted, so that their difference covers one
    // frame and not the whole time since the last emission.
    if (m_UseWorldSpace)
    {
        m_PreviousEmitterPosition = m_EmitterPosition;
        Transform* transform = GetComponent<Transform>();
        m_EmitterPosition = transform ? transform->GetPosition() : Vector3f{0, 0, 0};
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f{0, 0, 0};

    if (count >= 1)
        Emit(int(count), deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f);
}

void ParticleEmitter::Emit(int count, float invDeltaTime)
{
    if (count <= 0)
        return;
    // Making both positions equal gives the first particles no velocity from a move made before
    // they existed.
    if (m_FirstEmission)
    {
        ResetEmitterPos();
        m_FirstEmission = false;
    }
    const uint32_t oldSize = m_Particles.size();
    const uint32_t newSize = std::min<uint32_t>(oldSize + uint32_t(count), kMaxLegacyParticles);
    if (newSize == oldSize)
        return;
    // The new entries must start at zero, because SetupCommonParticleValues adds to the velocity
    // it finds.
    m_Particles.resize_initialized(newSize, Particle{});
    Vector3f velocity;
    Matrix3x3f rotation;
    CalcEmitterVelocityAndRotation(invDeltaTime, velocity, rotation);
    SetupParticles(m_Particles, velocity, rotation, int(oldSize));
}

void ParticleEmitter::CalcEmitterVelocityAndRotation(float invDeltaTime, Vector3f& velocity, Matrix3x3f& rotation)
{
    Transform* transform = GetComponent<Transform>();
    if (m_UseWorldSpace)
    {
        Quaternionf worldRotation = Quaternionf::identity();
        if (transform)
            transform->GetPositionAndRotation(m_EmitterPosition, worldRotation);
        QuaternionToMatrix3x3(worldRotation, rotation);
        // The last term passes on a share of the emitter's own speed. A move of 0.2 units in 0.02
        // s is 10 units per second, of which the default scale of 0.05 leaves 0.5.
        velocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                   (m_EmitterPosition - m_PreviousEmitterPosition) * (invDeltaTime * m_EmitterVelocityScale);
    }
    else
    {
        // In local space the particles follow the transform by themselves, so there is no rotation
        // or emitter motion to add; the world velocity is turned into local space instead.
        rotation.SetIdentity();
        velocity = m_LocalVelocity + (transform ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    }
}

void ParticleEmitter::ResetEmitterPos()
{
    Transform* transform = m_UseWorldSpace ? GetComponent<Transform>() : nullptr;
    m_EmitterPosition = transform ? transform->GetPosition() : Vector3f{0, 0, 0};
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::InitParticleEnergy(ParticleRandom& random, Particle& particle, float deltaTime) const
{
    const float r = random.NextFloat();
    const float e = m_MinEnergy * r + m_MaxEnergy * (1.0f - r);
    const float startEnergy = e < 0.0f ? 0.0f : std::min(e, 1e20f);
    particle.startEnergy = startEnergy;
    // The animator runs right after emission and takes off the frame's time, so that time is added
    // in advance. The extra 0.001 carries even a zero lifetime through that first pass: with 0.02
    // s, the energy starts at 0.021 and 0.001 is left.
    particle.energy = startEnergy + deltaTime + 0.001f;
}

void ParticleEmitter::SetupCommonParticleValues(ParticleRandom& random, Particle& particle, const Matrix3x3f& rotation) const
{
    const float twoPi = 2.0f * float(M_PI);
    const float s1 = random.NextFloat();
    const float s2 = random.NextFloat();
    const float s3 = random.NextFloat();
    // s1 and s2 pick an even direction on the unit sphere and s3 a distance from its centre. The
    // cube root spreads the points evenly through the volume instead of crowding them at the
    // centre: a draw of 0.125 gives 0.5. m_RndVelocity then stretches the ball along each axis.
    const float z = 1.0f - 2.0f * s1;
    const float theta = (1.0f - s2) * twoPi;
    const float k = powf(s3, 0.33333334f);
    const float rho = std::sqrt(1.0f - z * z);
    particle.velocity += rotation.MultiplyVector3(Vector3f{m_RndVelocity.x * rho * std::cos(theta) * k,
                                                           m_RndVelocity.y * rho * std::sin(theta) * k, m_RndVelocity.z * z * k});
    // This draw is made just when m_RndRotation is on, so switching the setting shifts the draws
    // that follow.
    particle.rotation = m_RndRotation ? (1.0f - random.NextFloat()) * twoPi : 0.0f;
    const float a = random.NextFloat();
    // The settings are in degrees per second: 90 with no random part becomes about 1.571 radians
    // per second. The random part ranges from plus to minus m_RndAngularVelocity.
    particle.angularVelocity = (m_AngularVelocity + m_RndAngularVelocity * (1.0f - 2.0f * a)) / 360.0f * twoPi;
}

void ParticleEmitter::SetupColorAndSize(ParticleRandom& random, Particle& particle) const
{
    particle.color = ColorRGBA32{255, 255, 255, 255};
    const float b = random.NextFloat();
    particle.size = m_MinSize * b + m_MaxSize * (1.0f - b);
}

// ---- Script operations

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateManagerState(IsActiveInHierarchy());
    // Movement while emission was off must not count as speed for the first new particles.
    if (emit)
        ResetEmitterPos();
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateManagerState(IsActiveInHierarchy());
}

void ParticleEmitter::EmitOne(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color,
                              float rotation, float angularVelocity)
{
    if (m_Particles.size() >= uint32_t(kMaxLegacyParticles))
        return;
    Particle p{};
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    // Unlike in InitParticleEnergy, no frame time is added, so the next animator pass already
    // shortens the given energy.
    p.energy = p.startEnergy = energy;
    p.color = color;
    p.rotation = rotation * (2.0f * float(M_PI) / 360.0f);
    p.angularVelocity = angularVelocity * (2.0f * float(M_PI) / 360.0f);
    m_Particles.push_back(p);
    m_PrivateInfo.GrowBounds(position);
    UpdateManagerState(IsActiveInHierarchy());
}

namespace
{
const float kLegacyDegreesToRadians = 2.0f * float(M_PI) / 360.0f;
const float kLegacyRadiansToDegrees = 0.5f / float(M_PI) * 360.0f;
} // namespace

void ParticleEmitter::GetParticles(ScriptParticle* out, int first, int count) const
{
    // The sum is taken in 64 bits, since a first near the largest int plus count would overflow an
    // int and could slip past the test. A count of 0 with first equal to the size is accepted and
    // copies nothing.
    if (first < 0 || count < 0 || int64_t(first) + int64_t(count) > int64_t(m_Particles.size()))
    {
        ErrorString("Reading out of bounds particles");
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const Particle& p = m_Particles[uint32_t(first + i)];
        ScriptParticle& s = out[i];
        s.position = p.position;
        s.velocity = p.velocity;
        s.size = p.size;
        s.rotation = p.rotation * kLegacyRadiansToDegrees;
        s.angularVelocity = p.angularVelocity * kLegacyRadiansToDegrees;
        s.energy = p.energy;
        s.startEnergy = p.startEnergy;
        s.color = ColorRGBAf{p.color.r / 255.0f, p.color.g / 255.0f, p.color.b / 255.0f, p.color.a / 255.0f};
    }
}

void ParticleEmitter::SetParticles(const ScriptParticle* in, int count)
{
    if (count > kMaxLegacyParticles)
    {
        ErrorStringMsg("You are assigning more than %d particles", kMaxLegacyParticles);
        count = kMaxLegacyParticles;
    }
    if (count < 0)
        count = 0;
    m_PrivateInfo.ClearBounds();
    m_Particles.resize_uninitialized(uint32_t(count));
    // write moves on just past particles with energy left, so the next one overwrites a dead one
    // and the order is kept. Energies 2, 0, 1 end with write at 2 and the slots holding 2 and 1.
    // As write never passes i, the slot lies within the resized array.
    uint32_t write = 0;
    for (int i = 0; i < count; ++i)
    {
        const ScriptParticle& s = in[i];
        Particle& p = m_Particles[write];
        p.position = s.position;
        p.velocity = s.velocity;
        p.size = s.size;
        p.rotation = s.rotation * kLegacyDegreesToRadians;
        p.angularVelocity = s.angularVelocity * kLegacyDegreesToRadians;
        p.energy = s.energy;
        // Raising startEnergy to at least the energy keeps the ratio AnimatedColor works from at 1
        // or below, so the colour starts no earlier than the birth key.
        p.startEnergy = std::max(s.startEnergy, s.energy);
        p.color = ColorRGBA32{LegacyParticleColorByte(s.color.r), LegacyParticleColorByte(s.color.g),
                              LegacyParticleColorByte(s.color.b), LegacyParticleColorByte(s.color.a)};
        m_PrivateInfo.GrowBounds(s.position);
        if (s.energy > 0.0f)
            ++write;
    }
    m_Particles.resize_uninitialized(write);
}
