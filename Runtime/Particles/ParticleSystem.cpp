/*
 * Steps particle systems through time, either as jobs over the list of active systems or at once
 * for a fast-forward. A frame runs in three parts: prepare on the calling thread, update in jobs,
 * then sync, which merges staged particles, plays back sub-emitter commands and refreshes the
 * renderer's box. The update works in sub-steps that age, move and kill particles before emitting
 * new ones. Systems whose settings allow it can instead be rebuilt from emission records, which
 * lets them sleep while invisible and catch up later. The playing, stopped and stopEmitting flags
 * in m_State decide which systems stay listed.
 */
#include "Particles/ParticleSystem.h"

#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSystemRenderer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/JobScheduler.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Renderers/PreRenderSync.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace
{
// The systems updated each frame, room for 32 from the first; freed at the class's clean-up.
dynamic_array<ParticleSystem*>& ActiveSystems()
{
    static dynamic_array<ParticleSystem*> systems(kMemParticles);
    // Tested on each call and not once, because ClearActiveList frees the storage while the static
    // array lives on; the next use then reserves again.
    if (systems.capacity() == 0)
        systems.Reserve(32);
    return systems;
}

// Set when BeginUpdateAll has prepared the systems and cleared after SyncUpdateJobs has synced
// them, so further sync calls in the same frame return at once.
bool gParticleJobsPending = false;
// The group still running after BeginUpdateAll returns, or -1 for none. The ray-casting group
// needs no such variable, as it is finished before that function ends.
int gParticleJobGroupB = -1;
// Counts the queries of GetMaxSubEmitterLifetime, so each system counts once per query.
uint32_t gSubEmitterLifetimeQuery = 0;

float FrameDeltaTime()
{
    // Without a time manager the result is 0, which is below the threshold in BeginUpdateAll, so
    // no system advances.
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetDeltaTime() : 0.0f;
}

float FixedDeltaTime()
{
    // The fallback must not be zero: the value serves as a sub-step length and as the divisor of
    // fmod in CalculateStartTime.
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFixedDeltaTime() : 0.02f;
}

double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetCurTime() : 0.0;
}

bool IsWorldPlaying()
{
    return IsPlayModeActive();
}

Matrix4x4f IdentityParticleMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Systems that may ask the physics world this frame run in the job group finished before the
// pre-update ends. Exact systems cast for every particle whatever their share, so one that had
// no particles when the shares were made still casts for those it emits.
bool CastsRaysThisFrame(const ParticleRaycastBudgetSlot& slot)
{
    return slot.budget >= 1 || (slot.collidesWithWorld && slot.quality <= 0);
}

void GrowBox(Vector3f& min, Vector3f& max, const Vector3f& p)
{
    min = Vector3f{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = Vector3f{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}
} // namespace

// --- Free helpers

float GetParticleSubStepLength(int mode, float d)
{
    // A fixed step ignores how much time is due; what does not fill a whole step stays in
    // accumulatedDt for the next update.
    if (mode == kParticleUpdateFixedStep)
        return FixedDeltaTime();
    if (d <= 0.03f)
        return d;
    // Splits the time into equal steps of at most 0.03, so no remainder is left over. For d = 0.1,
    // ceil(3.33) is 4 and the step is 0.025.
    return d / std::ceil(d / 0.03f);
}

// Systems of quality 0 or less get a ray for each particle outside the shared budget. The others
// first get an equal share, then what is left over, in list order. With a budget of 100 and
// systems of 10, 50 and 80 particles the share is 33: the first pass gives 10, 33 and 33, leaving
// 24, and the second raises them to 10, 50 and 40.
void DistributeRaycastBudget(ParticleRaycastBudgetSlot* slots, int count, int qualityBudget)
{
    int sharing = 0;
    for (int i = 0; i < count; ++i)
    {
        ParticleRaycastBudgetSlot& slot = slots[i];
        // A changed quality restarts the skip cycle, so a counter left from the old setting cannot
        // hold back a system that now casts every frame.
        if (slot.quality != slot.collisionQuality)
        {
            slot.skipFrames = slot.quality == 2 ? 4 : 0;
            slot.skipCounter = slot.skipFrames;
            slot.collisionQuality = slot.quality;
        }
        slot.budget = 0;
        if (slot.collidesWithWorld && slot.skipCounter == 0)
        {
            if (slot.quality <= 0)
                slot.budget = slot.particleCount;
            else
                ++sharing;
        }
    }
    if (sharing >= 1)
    {
        // A negative setting counts as zero. The equal share is rounded down, and the second pass
        // hands out the remainder as well as what small systems did not need.
        int budget = std::max(qualityBudget, 0);
        const int share = budget / sharing;
        auto shares = [&](ParticleRaycastBudgetSlot& slot) {
            return slot.collidesWithWorld && slot.skipCounter == 0 && slot.quality >= 1;
        };
        for (int i = 0; i < count; ++i)
            if (shares(slots[i]))
            {
                const int given = std::min(share, slots[i].particleCount);
                slots[i].budget = given;
                budget = std::max(budget - given, 0);
            }
        for (int i = 0; i < count; ++i)
            if (shares(slots[i]))
            {
                const int more = std::max(std::min(slots[i].particleCount - slots[i].budget, budget), 0);
                slots[i].budget += more;
                budget -= more;
            }
    }
    // Runs last, since both passes above read the counter of this frame. At quality 2 it goes 4,
    // 3, 2, 1, 0 and starts again, so the system casts on one frame in five; at the other
    // qualities it stays 0.
    for (int i = 0; i < count; ++i)
        slots[i].skipCounter = slots[i].skipCounter != 0 ? slots[i].skipCounter - 1 : slots[i].skipFrames;
}

// --- Class

namespace
{
void InitializeParticleSystemClass()
{
    SetPlayerLoopStep(kStepParticlesBegin, &ParticleSystem::BeginUpdateAll);
    SetPlayerLoopStep(kStepParticlesEnd, &ParticleSystem::EndUpdateAll);
    SetPreRenderSyncStep(&ParticleSystem::SyncUpdateJobs);
    RegisterMessageHandler(
        ParticleSystem::kClassID, kOnDidModifyMeshDelete,
        [](Object* receiver, int, MessageData&) { static_cast<ParticleSystem*>(receiver)->OnMeshDeleted(); }, Mesh::kClassID);
    RegisterMessageMethod<&ParticleSystem::OnMeshModified>(kOnDidModifyMesh);
}

void CleanupParticleSystemClass()
{
    // Each hook is taken down only if it still points here, so a step that other code has
    // installed since is left in place.
    if (GetPlayerLoopStep(kStepParticlesBegin) == &ParticleSystem::BeginUpdateAll)
        SetPlayerLoopStep(kStepParticlesBegin, nullptr);
    if (GetPlayerLoopStep(kStepParticlesEnd) == &ParticleSystem::EndUpdateAll)
        SetPlayerLoopStep(kStepParticlesEnd, nullptr);
    if (GetPreRenderSyncStep() == &ParticleSystem::SyncUpdateJobs)
        SetPreRenderSyncStep(nullptr);
    ParticleSystem::ClearActiveList();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleSystem, &InitializeParticleSystemClass, nullptr, &CleanupParticleSystemClass)

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
}

// The active list holds plain pointers, so the system must leave it before its memory goes.
ParticleSystem::~ParticleSystem()
{
    // No job may still be writing this system.
    if (m_ActiveIndex >= 0)
        SyncUpdateJobs();
    RemoveFromActiveList();
}

template<class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_ReadOnlyState.Transfer(transfer);
    m_ReadOnlyState.CheckConsistency();
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(m_SizeModule, "SizeModule");
    transfer.Transfer(m_RotationModule, "RotationModule");
    transfer.Transfer(m_ColorModule, "ColorModule");
    transfer.Transfer(m_UVModule, "UVModule");
    m_UVModule.CheckConsistency();
    transfer.Transfer(m_VelocityModule, "VelocityModule");
    transfer.Transfer(m_ForceModule, "ForceModule");
    transfer.Transfer(m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule.CheckConsistency();
    transfer.Transfer(m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule.CheckConsistency();
    transfer.Transfer(m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule.CheckConsistency();
    transfer.Transfer(m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule.CheckConsistency();
    transfer.Transfer(m_CollisionModule, "CollisionModule");
    m_CollisionModule.CheckConsistency();
    transfer.Transfer(m_SubModule, "SubModule");
    // Reading replaces the settings of all modules, so the verdict is worked out after the last of
    // them is in. The invalidated flag then keeps the settings-based path off until
    // OnLoadedOrCreated starts an active system or Play restarts a stopped one.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        m_State.supportsProcedural = CalculateSupportsProcedural();
        m_State.proceduralInvalidated = true;
    }
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

bool ParticleSystem::CalculateSupportsProcedural() const
{
    // Procedural means that UpdateProcedural can compute a particle directly from its age, without
    // stepping. World-space particles are ruled out because where they started depends on where
    // the emitter was at that moment, which the emission records do not hold.
    if (!m_ReadOnlyState.moveWithTransform)
        return false;
    const int16_t lifetimeState = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeState != kMinMaxScalar && lifetimeState != kMinMaxCurve)
        return false;
    if (m_EmissionModule.m_Type != kEmissionTypeTime)
        return false;
    // These modules have no counterpart in UpdateProcedural, so a system using one of them must be
    // stepped. A new module without a procedural form belongs in this list too.
    if (m_ExternalForcesModule.enabled || m_ClampVelocityModule.enabled || m_RotationBySpeedModule.enabled || m_SubModule.enabled ||
        m_CollisionModule.enabled)
        return false;
    if (m_RotationModule.enabled && !m_RotationModule.curve.IsPolynomialCompatible())
        return false;
    if (m_VelocityModule.enabled && !m_VelocityModule.IsPolynomialCompatible())
        return false;
    // A force drawn anew for each step depends on the steps taken, so it cannot be written as a
    // function of age even when its curves are polynomial.
    return !m_ForceModule.enabled || (m_ForceModule.IsPolynomialCompatible() && !m_ForceModule.randomizePerFrame);
}

void ParticleSystem::OnMeshModified()
{
    // A running job may be reading the shape module to place new particles, so the jobs must end
    // before its mesh cache is rebuilt.
    SyncUpdateJobs();
    m_ShapeModule.BuildMeshCache();
}

void ParticleSystem::OnMeshDeleted()
{
    SyncUpdateJobs();
    m_ShapeModule.OnMeshDeleted();
}

void ParticleSystem::UpdateEmitterMatrices()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? static_cast<Transform*>(gameObject->GetTransformPtr()) : nullptr;
    if (transform == nullptr)
        return;
    // The matrix leaves the scale out, and the scale is kept beside it in emitterScale for code
    // that needs it. Without a transform the function has returned above, and the previous
    // matrices stay in force.
    m_State.localToWorld = transform->GetLocalToWorldMatrixNoScale();
    InvertAffineMatrix4x4(m_State.localToWorld, m_State.worldToLocal);
    m_State.emitterScale = transform->GetWorldScaleLossy();
}

void ParticleSystem::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    m_InitialModule.AwakeFromLoad(m_ReadOnlyState);
    m_ShapeModule.AwakeFromLoad(m_ReadOnlyState);
    GameObject* gameObject = GetGameObjectPtr();
    // The modules have been woken by now, but a system on an inactive object, or one just created
    // from code, is neither started nor listed here.
    if (gameObject == nullptr || awakeMode == kDidCreateFromCode || !gameObject->IsActiveInHierarchy())
        return;
    // Refreshed before Play, because a prewarm runs PrepareForUpdate, which measures the emitter's
    // velocity from the position stored here. A stale position would look like a sudden jump.
    UpdateEmitterMatrices();
    m_State.maxScriptParticleSize = 0.0f;
    m_State.proceduralInvalidated = false;
    if (IsWorldPlaying() && m_ReadOnlyState.playOnAwake && awakeMode != 16)
        Play(true);
    if (m_Particles.GetParticleCount() > 0 || m_State.playing)
        AddToActiveList();
}

void ParticleSystem::Reset()
{
    Super::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    // A system is drawn through a renderer on the same object, so one is added if there is none.
    // When that fails the reason is logged and the system stays without.
    if (gameObject == nullptr || gameObject->GetComponent<ParticleSystemRenderer>() != nullptr)
        return;
    std::string error;
    Component* added = AddComponentByClassID(*gameObject, ParticleSystemRenderer::kClassID, &error);
    if (added == nullptr)
        LogStringMsg("%s", error.c_str());
    else
        static_cast<ParticleSystemRenderer*>(added)->SetMaterial(PPtr<Material>(), 0);
}

void ParticleSystem::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // The jobs must be done before the particles are cleared, since they write the same arrays.
    SyncUpdateJobs();
    m_State.stopped = true;
    // Set before Clear, which ends playing and unlists the system only when stopEmitting is true.
    // The removal after it is then a harmless repeat, as an unlisted system returns at once.
    m_State.stopEmitting = true;
    Clear(false);
    RemoveFromActiveList();
}

// --- The active list

void ParticleSystem::AddToActiveList()
{
    // m_ActiveIndex is the system's place in the list, or -1 outside it. It makes adding twice
    // harmless and removal possible without a search.
    if (m_ActiveIndex >= 0)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    m_ActiveIndex = int(list.size());
    list.push_back(this);
}

void ParticleSystem::RemoveFromActiveList()
{
    if (m_ActiveIndex < 0)
        return;
    // The last system fills the gap, so removing A from A, B, C leaves C, B. Loops that remove
    // while walking must therefore look at the same index again. When this system is itself the
    // last, the lines below write its own index, which is why -1 is set at the very end.
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    ParticleSystem* last = list.back();
    list[uint32_t(m_ActiveIndex)] = last;
    last->m_ActiveIndex = m_ActiveIndex;
    list.pop_back();
    m_ActiveIndex = -1;
}

void ParticleSystem::ClearActiveList()
{
    SyncUpdateJobs();
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    // The indices are reset before the storage goes; a system destroyed later would otherwise try
    // to remove itself from an empty list.
    for (ParticleSystem* system : list)
        system->m_ActiveIndex = -1;
    list.ClearAndFreeStorage();
}

int ParticleSystem::GetActiveCount()
{
    return int(ActiveSystems().size());
}

ParticleSystem* ParticleSystem::GetActive(int index)
{
    // The index must be at least 0 and below GetActiveCount. It stays valid only until the next
    // removal, which may move another system to that place.
    return ActiveSystems()[uint32_t(index)];
}

// --- Play, stop, pause, clear

void ParticleSystem::Play(bool allowPrewarm)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // A sub-emitter is only marked as playing and listed. The delay, prewarm and clock reset below
    // are skipped for it, and a second call while it plays changes nothing.
    if (m_State.isSubEmitter)
    {
        if (m_State.playing)
            return;
        m_State.playing = m_State.stopped = true;
        AddToActiveList();
        return;
    }
    m_State.stopEmitting = false;
    m_State.playing = true;
    // Only a stopped system starts over. Pause clears stopped, so playing after a pause goes on
    // from the same time, with the same particles and emission state.
    if (m_State.stopped)
    {
        if (m_ReadOnlyState.prewarm)
        {
            // Simulate restarts the system through Play(false), so this flag keeps the two from
            // calling each other without end. Simulate also leaves playing false, which is why it
            // is set again below.
            if (allowPrewarm && m_ReadOnlyState.looping)
                Simulate(0.0f, true);
        }
        else
            m_State.delayT = m_ReadOnlyState.startDelay;
        m_State.playing = true;
        m_State.t = 0.0f;
        m_State.loopCount = 0;
        m_State.proceduralInvalidated = false;
        m_State.accumulatedDt = 0.0f;
        m_State.emissionState.Clear();
    }
    // Played while invisible, the system goes to sleep at once. Because stopEmitting is false
    // here, the clear inside GoToSleep leaves playing true, which RendererBecameVisible later
    // checks before catching up.
    if (m_State.culled && CanCull())
    {
        GoToSleep();
        return;
    }
    AddToActiveList();
}

void ParticleSystem::Stop()
{
    // Only emission ends here. Living particles go on being updated, and EndUpdateAll takes the
    // system off the list when the last of them is gone.
    m_State.stopped = true;
    m_State.stopEmitting = true;
}

void ParticleSystem::Pause()
{
    m_State.playing = false;
    // False marks the system as paused and not stopped, so the next Play resumes and does not
    // restart.
    m_State.stopped = false;
    RemoveFromActiveList();
}

void ParticleSystem::Clear(bool full)
{
    m_Particles.SetParticleCount(0);
    m_ParticlesStaging.SetParticleCount(0);
    m_State.emissionRecords.clear();
    // Whether clearing also ends playback depends on stopEmitting, so callers that want the system
    // finished set it first. A system still emitting loses its particles but stays listed.
    if (m_State.stopEmitting)
    {
        m_State.playing = false;
        RemoveFromActiveList();
    }
    if (full)
    {
        // The renderer's settings are read first, because UpdateBounds chooses its method by the
        // cached render mode.
        CacheRendererSettings();
        UpdateBounds();
        Sync();
    }
}

// --- Fast-forwarding

float ParticleSystem::GetMaxSubEmitterLifetime(float base)
{
    // A new number for each query makes all older marks stale at once, so no pass is needed to
    // clear them.
    const uint32_t query = ++gSubEmitterLifetimeQuery;
    // The walk below marks each system it enters with this query; a system met again (a cycle)
    // counts no further.
    struct Walk
    {
        static float From(ParticleSystem& system, float base, uint32_t query)
        {
            system.m_LifetimeQuery = query;
            float result = 0.0f;
            if (!system.m_SubModule.enabled)
                return result;
            for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
            {
                ParticleSystem* sub = system.m_SubModule.GetSubEmitter(slot);
                if (sub == nullptr || sub == &system || sub->m_LifetimeQuery == query)
                    continue;
                // Lifetimes add up along a chain: a base of 2, a sub-emitter living 3 and its own
                // sub-emitter living 1 give 6. Without sub-emitters the result is 0, so the caller
                // takes the larger of it and its own lifetime.
                const float b = base + sub->m_InitialModule.startLifetime.GetRange().second;
                const float c = From(*sub, b, query);
                result = std::max(result, std::max(b, c));
            }
            return result;
        }
    };
    return Walk::From(*this, base, query);
}

// Works out from where, and for how long, to simulate so that the state matches time t. Particles
// older than the longest lifetime are dead by then, so only the last stretch is stepped. With
// length 5, longest lifetime 3 and t = 10.5, ignoring the sub-step remainder, s is 7.5: the clock
// starts at 2.5 and runs 3 seconds, ending at 0.5 of the next loop.
bool ParticleSystem::CalculateStartTime(float t, float& duration)
{
    const float L = m_InitialModule.startLifetime.GetRange().second;
    const float D = m_ReadOnlyState.lengthInSec;
    const float F = FixedDeltaTime();
    // By then a single run has ended and its last particle has expired, so nothing is left to
    // simulate and the caller clears the system.
    if (!m_ReadOnlyState.looping && t > L + D)
        return false;
    float M = L;
    if (m_SubModule.enabled)
        M = std::max(L, GetMaxSubEmitterLifetime(L));
    const float f = std::fmod(t, F);
    duration = f + M;
    float s = t - M - f;
    float span;
    float sign = 1.0f;
    // With prewarm the start may lie before time zero and is raised by whole loops. For length 5,
    // lifetime 3 and t = 0, s is -3 and becomes 2, and 3 simulated seconds end exactly at the
    // start of a loop. Without prewarm nothing exists before zero, so s stops there and the
    // duration is at most t.
    if (m_ReadOnlyState.prewarm)
    {
        sign = s < 0.0f ? -1.0f : 1.0f;
        span = std::fabs(s);
        if (s < 0.0f)
            s += std::ceil(-s / D) * D;
    }
    else
    {
        duration = std::min(duration, t);
        s = std::max(s, 0.0f);
        span = s;
    }
    m_State.t = std::fmod(s, D);
    // When s is so large that adding one fixed step no longer changes a float, the loop below
    // would never end. The negated comparisons also turn NaN away.
    if (!(s + F > s) || !((span + s) + F > span + s))
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.",
                          GetInstanceID());
        return false;
    }
    // Replays the emission counts over the span on a temporary state. No particle is made; only
    // the fraction carried from step to step is kept, so that later particles are spaced as if
    // emission had been running.
    EmissionState emission;
    const Vector3f still{0.0f, 0.0f, 0.0f};
    for (float x = s; x + 0.0001f < span + s; x += F)
        if (m_EmissionModule.enabled)
            m_EmissionModule.CalculateEmission(emission, still, std::fmod(x, D), std::fmod(x + F, D), F, D);
    m_State.emissionState.fraction = (sign < 0.0f ? 1.0f - emission.fraction : emission.fraction) + 0.0001f;
    return true;
}

void ParticleSystem::Simulate(float t, bool restart)
{
    if (restart)
    {
        m_InitialModule.ResetSeed(m_ReadOnlyState);
        m_ShapeModule.ResetSeed(m_ReadOnlyState);
        m_State.stopped = m_State.stopEmitting = true;
        Clear(true);
        Play(false);
        // The start delay uses up simulated time first. A delay of 2 with t = 5 leaves 3 seconds
        // to simulate; a delay of 5 with t = 2 leaves a delay of 3 and nothing to simulate.
        if (m_State.delayT > 0.0f)
        {
            const float d = m_State.delayT - t;
            m_State.delayT = std::max(d, 0.0f);
            t = d > 0.0f ? 0.0f : -d;
        }
        float duration = 0.0f;
        if (!CalculateStartTime(t, duration))
        {
            m_State.stopped = m_State.stopEmitting = true;
            Clear(true);
            RemoveFromActiveList();
            return;
        }
        // After a restart there are no older particles to carry on, so a system that supports it
        // may be rebuilt from records. The branch below steps the particles that exist and so
        // passes false.
        SimulateImmediate(duration, kParticleUpdateFixedStep, CanCull(), 0);
    }
    else
    {
        m_State.playing = true;
        SimulateImmediate(t, kParticleUpdateFixedStep, false, 0);
    }
    // The system is left paused and off the list, showing the simulated moment. Callers that want
    // it to run on call Play, which resumes because stopped is false.
    m_State.playing = false;
    m_State.stopped = false;
    RemoveFromActiveList();
}

// --- Sleeping while invisible

void ParticleSystem::CacheRendererSettings()
{
    // Copied into the system so that the update, which may run in a job, reads plain fields and
    // does not look up the component. A mode of -1 stands for no renderer.
    const ParticleSystemRenderer* renderer = GetComponent<ParticleSystemRenderer>();
    m_RendererMode = renderer ? renderer->m_RenderMode : -1;
    m_RendererVelocityScale = renderer ? renderer->m_VelocityScale : 0.0f;
    m_RendererLengthScale = renderer ? renderer->m_LengthScale : 0.0f;
}

bool ParticleSystem::CanCullWithCachedRenderer() const
{
    // The bounds of stretched particles depend on each particle's present velocity, which the box
    // that UpdateBounds derives from settings does not cover.
    if (m_RendererMode == kParticleRenderStretched)
        return false;
    return m_State.supportsProcedural && !m_State.proceduralInvalidated;
}

bool ParticleSystem::CanCull()
{
    CacheRendererSettings();
    return CanCullWithCachedRenderer();
}

void ParticleSystem::GoToSleep()
{
    if (!IsWorldPlaying())
        return;
    // The particles are dropped to save both work and memory traffic; the loop count, the loop
    // time and the moment noted here are enough to bring them back. If emission had already
    // stopped, Clear also ends playback and nothing is brought back.
    m_State.culled = true;
    Clear(false);
    m_State.cullTime = CurrentTime();
    RemoveFromActiveList();
}

void ParticleSystem::RendererBecameInvisible()
{
    ParticleSystemRenderer* renderer = GetComponent<ParticleSystemRenderer>();
    if (renderer == nullptr || !renderer->IsInScene() || m_State.culled)
        return;
    if (CanCull())
        GoToSleep();
}

void ParticleSystem::RendererBecameVisible()
{
    if (!m_State.culled)
        return;
    m_State.culled = false;
    if (!m_State.stopEmitting && m_State.playing && IsWorldPlaying() && CanCull())
    {
        // The time asleep plus the time played before it. With length 5, two loops done, loop time
        // 1.5 and 4 seconds asleep, this is 15.5. Sums are in double, as the clock may be large,
        // and only the result becomes a float.
        const double elapsed = (CurrentTime() - m_State.cullTime) +
                               (double(m_State.loopCount) * double(m_ReadOnlyState.lengthInSec) + double(m_State.t));
        Simulate(float(elapsed), true);
        // Needed because Simulate leaves the system paused. Simulate has cleared stopped, so this
        // call resumes and does not prewarm or reset the clock.
        Play(true);
    }
}

// --- Script emission and particles

void ParticleSystem::PrepareScriptEmission()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && gameObject->IsActiveInHierarchy())
    {
        m_State.playing = true;
        m_State.stopEmitting = true;
        AddToActiveList();
    }
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    PrepareScriptEmission();
    // Script emission uses the emitter's present place for this call only. PrepareForUpdate takes
    // the emitter's velocity from the change in localToWorld since the last update, so leaving the
    // fresh matrix here would lose the movement made so far this frame.
    const Matrix4x4f savedLocalToWorld = m_State.localToWorld;
    const Matrix4x4f savedWorldToLocal = m_State.worldToLocal;
    const Vector3f savedScale = m_State.emitterScale;
    UpdateEmitterMatrices();
    // With a step of 0 and no rate share, all the particles start at the same moment with no time
    // already lived. The maximum particle count still applies.
    EmitParticles(m_State.t, 0.0f, 0, uint32_t(count), 0);
    m_State.localToWorld = savedLocalToWorld;
    m_State.worldToLocal = savedWorldToLocal;
    m_State.emitterScale = savedScale;
    UpdateBoundsWhileNotPlaying();
}

namespace
{
void StoreScriptParticle(ParticleSystemParticles& ps, uint32_t i, const ParticleSystemParticle& p)
{
    ps.position[i] = p.position;
    ps.velocity[i] = p.velocity;
    ps.animatedVelocity[i] = p.animatedVelocity;
    // The axis, the rotation speed and the accumulators are optional channels, so each is written
    // only when the particle set uses it.
    if (ps.usesAxisOfRotation)
        ps.axisOfRotation[i] = p.axisOfRotation;
    ps.rotation[i] = p.rotation;
    if (ps.usesRotationalSpeed)
        ps.rotationalSpeed[i] = p.rotationalSpeed;
    ps.size[i] = p.size;
    ps.color[i] = p.color;
    ps.randomSeed[i] = p.randomSeed;
    ps.lifetime[i] = p.lifetime;
    ps.startLifetime[i] = p.startLifetime;
    for (int a = 0; a < ps.numEmitAccumulators; ++a)
        ps.emitAccumulator[a][i] = p.emitAccumulator[a];
}

void MakeEveryChannel(ParticleSystemParticles& ps)
{
    // GetParticles reads the axis and both accumulators without testing for them, so this must run
    // before it touches the arrays.
    ps.SetUsesAxisOfRotation();
    ps.SetNumEmitAccumulators(2);
}
} // namespace

void ParticleSystem::EmitParticle(const ParticleSystemParticle& particle)
{
    // A particle made by a script cannot be rebuilt from the settings, so the procedural path is
    // shut off until the system restarts.
    m_State.proceduralInvalidated = true;
    ParticleSystemParticle p = particle;
    // Age is startLifetime minus lifetime, so a longer remaining lifetime would make the age
    // negative.
    p.lifetime = std::min(p.lifetime, p.startLifetime);
    // Kept as a running maximum, because the bounds are padded from the settings, which know
    // nothing of sizes given by scripts.
    m_State.maxScriptParticleSize = std::max(m_State.maxScriptParticleSize, p.size);
    // Written as a negation so that a NaN lifetime is refused along with zero and negative ones.
    if (!(p.lifetime > 0.0f))
        return;
    PrepareScriptEmission();
    StoreScriptParticle(m_Particles, m_Particles.AddParticle(), p);
    UpdateBoundsWhileNotPlaying();
}

int ParticleSystem::GetParticles(ParticleSystemParticle* records, int n)
{
    MakeEveryChannel(m_Particles);
    const int count = std::min(std::max(n, 0), GetParticleCount());
    const ParticleSystemParticles& ps = m_Particles;
    for (int k = 0; k < count; ++k)
    {
        const uint32_t i = uint32_t(k);
        ParticleSystemParticle& p = records[k];
        p.position = ps.position[i];
        p.velocity = ps.velocity[i];
        p.animatedVelocity = ps.animatedVelocity[i];
        p.axisOfRotation = ps.axisOfRotation[i];
        p.rotation = ps.rotation[i];
        // When the system keeps no rotation speeds, the caller's record keeps whatever value it
        // held.
        if (ps.usesRotationalSpeed)
            p.rotationalSpeed = ps.rotationalSpeed[i];
        p.size = ps.size[i];
        p.color = ps.color[i];
        p.randomSeed = ps.randomSeed[i];
        p.lifetime = ps.lifetime[i];
        p.startLifetime = ps.startLifetime[i];
        p.emitAccumulator[0] = ps.emitAccumulator[0][i];
        p.emitAccumulator[1] = ps.emitAccumulator[1][i];
    }
    return count;
}

void ParticleSystem::SetParticles(const ParticleSystemParticle* records, int arrayLength, int size)
{
    MakeEveryChannel(m_Particles);
    m_State.proceduralInvalidated = true;
    arrayLength = std::max(arrayLength, 0);
    // A negative size, or one beyond the array, means the whole array.
    const int n = size < 0 || size > arrayLength ? arrayLength : size;
    m_Particles.SetParticleCount(uint32_t(n));
    for (int k = 0; k < n; ++k)
    {
        ParticleSystemParticle p = records[k];
        p.lifetime = std::min(p.lifetime, p.startLifetime);
        m_State.maxScriptParticleSize = std::max(m_State.maxScriptParticleSize, p.size);
        StoreScriptParticle(m_Particles, uint32_t(k), p);
    }
    // Removal happens in a second pass, once each record has been stored at its own index. After a
    // kill the same index is looked at again. A lifetime of exactly 0 passes here and ends with
    // the next step that takes time off it.
    for (uint32_t i = 0; i < m_Particles.GetParticleCount();)
    {
        if (m_Particles.lifetime[i] < 0.0f)
            KillParticle(i);
        else
            ++i;
    }
    UpdateBoundsWhileNotPlaying();
}

// --- Script setters

void ParticleSystem::SetEmissionRate(float rate)
{
    m_EmissionModule.rate.scalar = rate;
    // The curves are rebuilt after the scalar is changed, so that evaluation follows the new rate.
    // Living particles were emitted under the old one, which is why recomputing them from settings
    // is no longer allowed.
    m_EmissionModule.rate.BuildCurves();
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetEnableEmission(bool enabled)
{
    m_EmissionModule.enabled = enabled;
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetStartLifetime(float lifetime)
{
    m_InitialModule.startLifetime.scalar = lifetime;
    m_InitialModule.startLifetime.BuildCurves();
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetStartSpeed(float speed)
{
    m_InitialModule.startSpeed.scalar = speed;
    m_InitialModule.startSpeed.BuildCurves();
    m_State.proceduralInvalidated = true;
}

void ParticleSystem::SetStartSize(float size)
{
    // Size and rotation do not affect where a particle is, so unlike the setters for rate,
    // lifetime, speed and gravity these two leave the procedural state alone.
    m_InitialModule.startSize.scalar = size;
    m_InitialModule.startSize.BuildCurves();
}

void ParticleSystem::SetStartRotation(float rotation)
{
    m_InitialModule.startRotation.scalar = rotation;
    m_InitialModule.startRotation.BuildCurves();
}

void ParticleSystem::SetGravityModifier(float modifier)
{
    m_InitialModule.gravityModifier = modifier;
    m_State.proceduralInvalidated = true;
}

// --- The frame

void ParticleSystem::BeginUpdateAll()
{
    const float dt = FrameDeltaTime();
    // A frame with practically no time passing, such as while the game is paused, prepares nothing
    // and starts no jobs.
    if (dt < 0.0001f)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    for (uint32_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        GameObject* gameObject = system->GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        {
            // Removal puts the last system at this index, so i is not advanced.
            system->RemoveFromActiveList();
            continue;
        }
        system->m_State.runningInJob = true;
        system->PrepareForUpdate(dt, kParticleUpdateNormal);
        ++i;
    }
    gParticleJobsPending = true;

    // World collisions share the quality level's ray budget.
    const int count = int(list.size());
    dynamic_array<ParticleRaycastBudgetSlot> slots(kMemTempAlloc);
    slots.resize_uninitialized(uint32_t(count));
    for (int i = 0; i < count; ++i)
    {
        const ParticleSystem& system = *list[uint32_t(i)];
        ParticleRaycastBudgetSlot& slot = slots[uint32_t(i)];
        slot = system.m_Raycast;
        // Counted after PrepareForUpdate has merged the staged particles, so the share covers all
        // those the update starts with.
        slot.particleCount = system.GetParticleCount();
        // Inactive game objects left the list above.
        slot.quality = system.m_CollisionModule.quality;
        slot.collidesWithWorld = system.m_CollisionModule.enabled && system.m_CollisionModule.type == kCollisionWorld;
    }
    QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the budget is 0, and only systems that cast for each particle still
    // get rays.
    DistributeRaycastBudget(slots.data(), count, quality ? quality->GetCurrent().particleRaycastBudget : 0);
    int colliding = 0;
    for (int i = 0; i < count; ++i)
    {
        // Written back because the skip counters must last from frame to frame, and because the
        // job reads its budget from here.
        list[uint32_t(i)]->m_Raycast = slots[uint32_t(i)];
        colliding += CastsRaysThisFrame(slots[uint32_t(i)]) ? 1 : 0;
    }

    // The scheduler starts with the first system to update, as the other modules' jobs start
    // it: a host without the player's start-up (a test host, a tool) has none before.
    CreateJobScheduler();
    JobScheduler& scheduler = GetJobScheduler();
    // Systems that cast rays go in a group of their own, waited for before this function returns.
    // The rest may run on until SyncUpdateJobs. Each group is reserved for exactly the number of
    // jobs it receives.
    const int groupA = colliding > 0 ? scheduler.ReserveGroup(colliding) : -1;
    gParticleJobGroupB = count - colliding > 0 ? scheduler.ReserveGroup(count - colliding) : -1;
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem* system = list[uint32_t(i)];
        system->m_JobDeltaTime = dt;
        const int group = CastsRaysThisFrame(system->m_Raycast) ? groupA : gParticleJobGroupB;
        // Without a group (every group in use, logged) the system updates here.
        if (group < 0 || !scheduler.AddJobToGroup(group, &ParticleSystem::UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    if (groupA >= 0)
        scheduler.FinishGroup(groupA);
}

int ParticleSystem::UpdateJob(void* data)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(data);
    // A job is handed a single pointer, so the time step travels in m_JobDeltaTime, set just
    // before the job is added.
    system.Update(system.m_JobDeltaTime, kParticleUpdateNormal, false, system.m_Raycast.budget);
    return 0;
}

void ParticleSystem::SyncUpdateJobs()
{
    if (!gParticleJobsPending)
        return;
    // The wait comes first, since Sync changes the particle arrays and state that a running job
    // may still be writing.
    if (gParticleJobGroupB >= 0)
    {
        GetJobScheduler().FinishGroup(gParticleJobGroupB);
        gParticleJobGroupB = -1;
    }
    if (FrameDeltaTime() < 0.0001f)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    for (uint32_t i = 0; i < list.size(); ++i)
        list[i]->Sync();
    gParticleJobsPending = false;
}

void ParticleSystem::EndUpdateAll()
{
    // Must come first: the events and particle counts used below are settled only when the updates
    // are finished.
    SyncUpdateJobs();
    DeliverCollisionEvents();
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    for (uint32_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        // A system that no longer emits stays listed until its last particle dies. An emitting one
        // with no particles at the moment is kept, as it may emit again.
        if (system->GetParticleCount() == 0 && system->m_State.playing && system->m_State.stopEmitting)
        {
            system->m_State.playing = false;
            system->RemoveFromActiveList();
            continue;
        }
        ++i;
    }
}

void ParticleSystem::PrepareForUpdate(float dt, int mode)
{
    // Read before the matrices are refreshed; the difference between old and new positions,
    // divided by dt, is the emitter's velocity. Moving from x = 1 to x = 3 in 0.5 seconds gives 4.
    // Particles in local space follow the emitter by themselves, so theirs is zero.
    const Vector3f oldPosition = m_State.localToWorld.GetPosition();
    UpdateEmitterMatrices();
    CacheRendererSettings();
    // Mesh particles turn about their own axis, which the update then keeps.
    if (m_RendererMode == kParticleRenderMesh)
        ParticleSystemRenderer::PrepareMeshParticles(*this, true);
    if (m_State.playing && dt > 0.0001f)
        m_State.emitterVelocity = m_ReadOnlyState.moveWithTransform
                                      ? Vector3f{0.0f, 0.0f, 0.0f}
                                      : (m_State.localToWorld.GetPosition() - oldPosition) / dt;
    MergeStagingParticles();
    if (m_RotationModule.enabled || m_RotationBySpeedModule.enabled)
    {
        // The channel is switched on before the update starts, in the staging set too, as its
        // particles are copied into the main one.
        m_Particles.SetUsesRotationalSpeed();
        m_ParticlesStaging.SetUsesRotationalSpeed();
    }
    PrepareSubEmitters(dt, mode);
    if (m_CollisionModule.enabled)
        m_CollisionModule.PreparePlanes(m_ReadOnlyState, m_State);
    if (m_ExternalForcesModule.enabled)
        ExternalForcesModule::CollectWindZones(m_State);
}

void ParticleSystem::Sync()
{
    // Frees what PrepareForUpdate collected for this update. Commands for sub-emitters were
    // recorded during the update because they concern other systems, which may have been updating
    // at the same time; they are played back here and then released.
    ExternalForcesModule::FreeWindZones(m_State);
    MergeStagingParticles();
    CollisionModule::FreePlanes(m_State);
    PlaybackSubEmitterCommands();
    ReleaseSubEmitterCommands();
    UpdateRendererBounds();
}

void ParticleSystem::UpdateRendererBounds()
{
    ParticleSystemRenderer* renderer = GetComponent<ParticleSystemRenderer>();
    if (renderer == nullptr)
        return;
    // An inside-out box: the first real bounds replace both corners, whatever their values.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f min{inf, inf, inf}, max{-inf, -inf, -inf};
    renderer->CalculateSystemBounds(*this, min, max, true);
    // The systems of child game objects that have no renderer of their own are drawn with this one.
    struct Children
    {
        static void Grow(ParticleSystemRenderer& renderer, Transform& parent, Vector3f& min, Vector3f& max)
        {
            for (int i = 0; i < parent.GetChildCount(); ++i)
            {
                Transform* child = parent.GetChild(i);
                ParticleSystem* system = child ? child->GetComponent<ParticleSystem>() : nullptr;
                // Such a child ends the walk on its branch: neither it nor its descendants are
                // added to this renderer's box.
                if (system == nullptr || system->GetComponent<ParticleSystemRenderer>() != nullptr)
                    continue;
                renderer.CalculateSystemBounds(*system, min, max, false);
                Grow(renderer, *child, min, max);
            }
        }
    };
    if (Transform* transform = GetComponent<Transform>())
        Children::Grow(*renderer, *transform, min, max);
    AABB box;
    box.m_Center = (min + max) * 0.5f;
    box.m_Extent = (max - min) * 0.5f;
    renderer->SetLocalAABB(box);
}

void ParticleSystem::UpdateBoundsWhileNotPlaying()
{
    // A playing system gets the same refresh from its next update and sync.
    if (m_State.playing)
        return;
    CacheRendererSettings();
    UpdateBounds();
    UpdateRendererBounds();
}

void ParticleSystem::SimulateImmediate(float t, int mode, bool procedural, int raycastBudget)
{
    // Does for one system, on the calling thread, the three parts a frame spreads over jobs. The
    // order is fixed: Update relies on what PrepareForUpdate gathers, and Sync releases it.
    m_State.runningInJob = false;
    PrepareForUpdate(t, mode);
    Update(t, mode, procedural, raycastBudget);
    Sync();
}

void ParticleSystem::MergeStagingParticles()
{
    const uint32_t staged = m_ParticlesStaging.GetParticleCount();
    if (staged == 0)
        return;
    const uint32_t first = m_Particles.GetParticleCount();
    // The main set grows first, so that the copy finds room from the old count on. The staging set
    // is emptied afterwards; otherwise the next merge would add the same particles again.
    m_Particles.SetParticleCount(first + staged);
    m_Particles.CopyRange(m_ParticlesStaging, first, m_Particles.usesAxisOfRotation, m_Particles.numEmitAccumulators > 0);
    m_ParticlesStaging.SetParticleCount(0);
}

// --- One system's frame

void ParticleSystem::Update(float dt, int mode, bool procedural, int raycastBudget)
{
    m_State.raycastBudget = raycastBudget;
    // A negative playback speed counts as 0, so time can stand still but not run backwards.
    const float d = std::max(m_ReadOnlyState.speed, 0.0f) * dt;
    const float h = GetParticleSubStepLength(mode, d);
    // The negated test also catches NaN. When no time passes in normal mode, h is 0 and the bounds
    // stay as they were.
    if (!(h >= 0.00001f))
        return;
    if (m_State.playing)
    {
        m_State.accumulatedDt += d;
        // Emission by distance runs once for the whole update, since the emitter's movement is
        // known only per update. It takes the loop time as it will be at the end, wrapped when
        // looping and held at the length otherwise.
        if (m_EmissionModule.m_Type == kEmissionTypeDistance)
        {
            float y = m_State.t + m_State.accumulatedDt;
            y = m_ReadOnlyState.looping ? std::fmod(y, m_ReadOnlyState.lengthInSec) : std::min(y, m_ReadOnlyState.lengthInSec);
            const EmissionModule::Counts counts = GetEmissionCount(m_State.t, y, d);
            EmitParticles(y, d, counts.rate, counts.total, 0);
        }
        UpdateSteps(h, procedural);
        // The steps of this mode only note and age emissions; the particles themselves are made
        // here, once, at their final ages.
        if (procedural)
            UpdateProcedural();
    }
    UpdateBounds();
}

void ParticleSystem::UpdateSteps(float h, bool procedural)
{
    // The delay eats accumulated time before any step is taken. A delay of 0.5 with 0.2 due
    // becomes 0.3 with nothing due; a delay of 0.3 with 0.4 due becomes 0 and leaves 0.1 to step.
    if (m_State.delayT > 0.0f)
    {
        const float e = m_State.delayT - m_State.accumulatedDt;
        m_State.delayT = std::max(e, 0.0f);
        m_State.accumulatedDt = e > 0.0f ? 0.0f : -e;
    }
    if (m_State.accumulatedDt < h)
        return;
    // After a long stall the steps are lengthened so that their number stays at the limit, which
    // bounds the cost of one update at the price of accuracy.
    if (double(m_State.accumulatedDt) / h > kMaxParticleSubStepsPerUpdate)
        h = float(double(m_State.accumulatedDt) / kMaxParticleSubStepsPerUpdate);
    const int steps = int(m_State.accumulatedDt / h);
    for (int k = 0; m_State.accumulatedDt >= h; ++k)
    {
        const float x = m_State.t;
        m_State.AdvanceTime(h, m_ReadOnlyState.lengthInSec, m_ReadOnlyState.looping);
        const float y = m_State.t;
        if (!m_ReadOnlyState.looping && y >= m_ReadOnlyState.lengthInSec)
            m_State.stopped = m_State.stopEmitting = true;
        // Existing particles are stepped before new ones are emitted, because StartParticles
        // itself gives a new one the part of the step it has lived through. The other order would
        // count that time twice.
        if (procedural)
        {
            for (EmissionRecord& record : m_State.emissionRecords)
                record.elapsed += h;
        }
        else
            UpdateParticles(0, h);
        if (m_EmissionModule.m_Type == kEmissionTypeTime && !m_State.stopEmitting)
        {
            const EmissionModule::Counts counts = GetEmissionCount(x, y, h);
            if (procedural)
            {
                // The cap is applied to the emissions on record, as no particles exist yet to be
                // counted. With a maximum of 100, 90 on record and 20 wanted, the new record holds
                // 10.
                int32_t recorded = 0;
                for (const EmissionRecord& record : m_State.emissionRecords)
                    recorded += record.count;
                const int32_t room = m_InitialModule.maxNumParticles - recorded;
                if (counts.total > 0 && room > 0)
                    m_State.emissionRecords.push_back({y, 0.0f, m_State.emissionState.fraction, m_State.emissionState.spacing * h,
                                                       std::min(int32_t(counts.total), room), int32_t(counts.rate)});
            }
            else
                EmitParticles(y, h, counts.rate, counts.total, steps - 1 - k);
        }
        m_State.accumulatedDt -= h;
        // Commands recorded in earlier steps grow older with each further step, so that at
        // playback it is known how long ago they were due.
        for (SubEmitterEmitCommand& command : m_State.subEmitterCommands)
            command.age += h;
        MergeStagingParticles();
        // The wind zones are matched against the bounds of the step before.
        if (!procedural && m_State.accumulatedDt >= h && m_ExternalForcesModule.enabled)
            UpdateBounds();
    }
}

EmissionModule::Counts ParticleSystem::GetEmissionCount(float x, float y, float h)
{
    if (!m_EmissionModule.enabled)
        return {0, 0};
    // The emission state is passed to be updated, so this must run once for each stretch of time;
    // a second call for the same stretch would count its particles again.
    return m_EmissionModule.CalculateEmission(m_State.emissionState, m_State.emitterVelocity, x, y, h, m_ReadOnlyState.lengthInSec);
}

void ParticleSystem::EmitParticles(float time, float h, uint32_t rateCount, uint32_t count, int remainingSteps)
{
    const uint32_t current = m_Particles.GetParticleCount();
    // A negative maximum counts as zero. The sum below is made in 64 bits, so a huge requested
    // count cannot wrap around and slip under the cap.
    const uint32_t cap = uint32_t(std::max(m_InitialModule.maxNumParticles, 0));
    // The cap limits emission only: particles scripts added past it stay.
    const uint32_t wanted = uint32_t(std::min<uint64_t>(uint64_t(current) + count, cap));
    if (wanted <= current)
        return;
    m_Particles.SetParticleCount(wanted);
    // Local-space particles are stored relative to the emitter and need no placement; the others
    // are put into the world as they start.
    const Matrix4x4f matrix = m_ReadOnlyState.moveWithTransform ? IdentityParticleMatrix() : m_State.localToWorld;
    StartParticles(matrix, current, time, h, rateCount, remainingSteps, m_State.emissionState, m_State.emitterVelocity);
}

void ParticleSystem::ApplyStartSpeed(uint32_t i, float tn)
{
    // Velocity holds a direction until this scales it. The random value comes from the particle's
    // own seed, so stepping and rebuilding from records give the same speed.
    const float r = ParticleRandomFloat(m_Particles.randomSeed[i], kParticleRandomStartSpeed);
    m_Particles.velocity[i] *= m_InitialModule.startSpeed.Evaluate(tn, r);
}

void ParticleSystem::StartParticles(const Matrix4x4f& matrix, uint32_t first, float time, float h, uint32_t rateCount,
                                    int remainingSteps, const EmissionState& emission, const Vector3f& emitterVelocity)
{
    const float tn = time / m_ReadOnlyState.lengthInSec;
    m_InitialModule.StartRange(m_ReadOnlyState, m_Particles, matrix, first, time);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(m_State, m_Particles, matrix, first);
    const Vector3f v = emitterVelocity;
    for (uint32_t i = first; i < m_Particles.GetParticleCount(); ++i)
    {
        ApplyStartSpeed(i, tn);
        m_Particles.velocity[i] += v * m_InitialModule.inheritVelocity;
        for (int a = 0; a < m_Particles.numEmitAccumulators; ++a)
            m_Particles.emitAccumulator[a][i] = 0.0f;
    }
    const float spacing = emission.spacing;
    const float fraction = emission.fraction;
    uint32_t k = 0;
    for (uint32_t i = first; i < m_Particles.GetParticleCount();)
    {
        // Spreads the particles emitted by rate over the step; a is the part of it particle k has
        // already lived. With spacing 0.25, fraction 0.5 and h = 0.02, the first has lived 0.0025
        // and the second 0.0075. Particles beyond rateCount get 0 and start at the end of the
        // step.
        const float product = (float(k) + fraction) * spacing;
        const float a = k < rateCount && product >= 0.0f ? std::min(product, 1.0f) : 0.0f;
        const float lived = a * h;
        UpdateStepModules(i, i + 1, lived);
        // The emitter's matrix is that of the end of the update, so a particle is moved back along
        // the emitter's path to where it was emitted. With a = 0.5 and two steps still to come,
        // that is 2.5 steps back.
        m_Particles.position[i] -= v * ((a + float(remainingSteps)) * h);
        m_Particles.lifetime[i] -= lived;
        if (m_Particles.lifetime[i] < 0.0f)
        {
            // The particle died within the step it was born in. The index is not advanced, so
            // whatever is now in that slot is handled next.
            KillParticle(i);
            continue;
        }
        // Called before the particle is moved, as in IntegrateAndKill, so EmitBirth sees the
        // position at the start of the time it covers.
        if (m_SubModule.enabled)
            m_SubModule.EmitBirth(m_ReadOnlyState, m_State, m_Particles, i, i + 1, lived);
        m_Particles.position[i] += (m_Particles.velocity[i] + m_Particles.animatedVelocity[i]) * lived;
        if (m_Particles.usesRotationalSpeed)
            m_Particles.rotation[i] += m_Particles.rotationalSpeed[i] * lived;
        ++i;
        ++k;
    }
}

void ParticleSystem::UpdateParticles(uint32_t first, float dt)
{
    UpdateStepModules(first, m_Particles.GetParticleCount(), dt);
    IntegrateAndKill(first, dt);
}

void ParticleSystem::UpdateStepModules(uint32_t first, uint32_t end, float dt)
{
    // The order matters, since each module works on what the ones before it left. The speed limit
    // comes after velocity and forces have been added, and rotation by speed comes after the
    // limit.
    m_InitialModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end, dt);
    if (m_RotationModule.enabled)
        m_RotationModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end);
    if (m_VelocityModule.enabled)
        m_VelocityModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end);
    if (m_ForceModule.enabled)
        m_ForceModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end, dt);
    if (m_ExternalForcesModule.enabled)
        m_ExternalForcesModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end, dt);
    if (m_ClampVelocityModule.enabled)
        m_ClampVelocityModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end);
    if (m_RotationBySpeedModule.enabled)
        m_RotationBySpeedModule.Update(m_ReadOnlyState, m_State, m_Particles, first, end);
}

void ParticleSystem::IntegrateAndKill(uint32_t first, float dt)
{
    // Deaths come first, so expired particles are neither moved nor tested for collision. One
    // whose lifetime reaches exactly 0 lasts through this step.
    for (uint32_t i = first; i < m_Particles.GetParticleCount();)
    {
        m_Particles.lifetime[i] -= dt;
        if (m_Particles.lifetime[i] < 0.0f)
            KillParticle(i);
        else
            ++i;
    }
    const uint32_t count = m_Particles.GetParticleCount();
    if (m_SubModule.enabled)
        m_SubModule.EmitBirth(m_ReadOnlyState, m_State, m_Particles, first, count, dt);
    for (uint32_t i = first; i < count; ++i)
        m_Particles.position[i] += (m_Particles.velocity[i] + m_Particles.animatedVelocity[i]) * dt;
    if (m_Particles.usesRotationalSpeed)
        for (uint32_t i = first; i < count; ++i)
            m_Particles.rotation[i] += m_Particles.rotationalSpeed[i] * dt;
    // Comes after the move, since collisions are judged by where the particles have got to.
    if (m_CollisionModule.enabled)
        CollideParticles(first, dt);
}

void ParticleSystem::KillParticle(uint32_t i)
{
    // Death sub-emitters fire where the particle was, before it is gone.
    if (m_SubModule.enabled)
    {
        const std::vector<SubEmitterTableEntry>& deaths = m_State.subEmitterTables[kSubEmitterDeath];
        for (uint32_t k = 0; k < deaths.size(); ++k)
        {
            // A fresh accumulator for each death, so that no fraction of an emission carries over
            // from one dying particle to another.
            EmissionState accumulator;
            TriggerSubEmitter(accumulator, deaths[k], m_ReadOnlyState, m_State, m_Particles, kSubEmitterDeath, int(k), i,
                              0.0f, 0.0001f, 1.0f);
        }
    }
    // The particle count drops here, so callers must read it again and look at index i once more
    // instead of moving on.
    m_Particles.RemoveParticle(i);
}

void ParticleSystem::UpdateProcedural()
{
    // Nothing is carried over between calls: all particles are made again from the emission
    // records at their present ages.
    m_Particles.SetParticleCount(0);
    const Matrix4x4f matrix = m_ReadOnlyState.moveWithTransform ? IdentityParticleMatrix() : m_State.localToWorld;
    const Vector3f g = m_InitialModule.GetGravity(m_ReadOnlyState, m_State);
    dynamic_array<EmissionRecord>& records = m_State.emissionRecords;
    for (uint32_t r = 0; r < records.size();)
    {
        const EmissionRecord record = records[r];
        const uint32_t before = m_Particles.GetParticleCount();
        m_InitialModule.Start(m_ReadOnlyState, m_State, m_Particles, record);
        const uint32_t after = m_Particles.GetParticleCount();
        // A record that yields no particles any more is dropped by putting the last one in its
        // place, so r is not advanced.
        if (after == before)
        {
            records[r] = records.back();
            records.pop_back();
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.Start(m_State, m_Particles, matrix, before);
        const float tn = record.time / m_ReadOnlyState.lengthInSec;
        for (uint32_t i = before; i < after; ++i)
        {
            const uint32_t k = i - before;
            ApplyStartSpeed(i, tn);
            // Particles emitted by rate are older by their place in the step, the others are
            // exactly as old as the record. With elapsed 0.1, fraction 0.5 and a spacing of 0.005
            // seconds, particle 2 is 0.1125 old.
            const float e = int32_t(k) < record.rateCount ? record.elapsed + (float(k) + record.fraction) * record.spacing
                                                          : record.elapsed;
            // Distance under constant gravity: starting velocity times age plus half of gravity
            // times age squared. The position must come first, as the next line turns the starting
            // velocity into the present one. At age 2 with gravity -10 the second term is -20.
            m_Particles.position[i] += m_Particles.velocity[i] * e + g * (e * e / 2.0f);
            m_Particles.velocity[i] += g * e;
        }
        ++r;
    }
    // These add their effect in closed form on top of the motion above, which is why
    // CalculateSupportsProcedural insists on polynomial curves for them.
    if (m_RotationModule.enabled)
        m_RotationModule.UpdateProcedural(m_ReadOnlyState, m_State, m_Particles);
    if (m_VelocityModule.enabled)
        m_VelocityModule.UpdateProcedural(m_ReadOnlyState, m_State, m_Particles);
    if (m_ForceModule.enabled)
        m_ForceModule.UpdateProcedural(m_ReadOnlyState, m_State, m_Particles);
}

void ParticleSystem::UpdateBounds()
{
    Vector3f& min = m_State.minMaxAABBMin;
    Vector3f& max = m_State.minMaxAABBMax;
    const uint32_t count = m_Particles.GetParticleCount();
    if (count == 0)
    {
        // With no particles the box shrinks to a point at the origin, with no margin for size.
        min = max = Vector3f{0.0f, 0.0f, 0.0f};
        return;
    }
    // This box covers the whole life of the effect and does not look at single particles, so it
    // holds whichever of them are alive.
    if (CanCullWithCachedRenderer())
    {
        // From the settings: how far the longest-lived, fastest particle can go.
        const float T = m_InitialModule.startLifetime.GetRange().second;
        const std::pair<float, float> speed = m_InitialModule.startSpeed.GetRange();
        min = max = Vector3f{0.0f, 0.0f, 0.0f};
        GrowBox(min, max, Vector3f{0.0f, 0.0f, T * speed.first});
        GrowBox(min, max, Vector3f{0.0f, 0.0f, T * speed.second});
        if (m_ShapeModule.enabled)
            m_ShapeModule.CalculateBounds(min, max, m_State.emitterScale, T * speed.first, T * speed.second);
        const Vector3f g = m_InitialModule.GetGravity(m_ReadOnlyState, m_State);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Gravity stretches the box on one side only, because particles start from the
            // original box. With T = 2 and gravity -10, w is -20 and the lower edge drops by 20.
            const float w = T * T * g[axis] / 2.0f;
            if (w > 0.0f)
                max[axis] += w;
            else
                min[axis] += w;
        }
        // What velocity and force over life add to the reach.
        Vector3f low, high;
        if (m_VelocityModule.enabled)
        {
            m_VelocityModule.CalculateBoundsContribution(low, high, m_State.localToWorld, T);
            min += low;
            max += high;
        }
        if (m_ForceModule.enabled)
        {
            m_ForceModule.CalculateBoundsContribution(low, high, m_State.localToWorld, T);
            min += low;
            max += high;
        }
    }
    else
    {
        min = max = m_Particles.position[0];
        for (uint32_t i = 1; i < count; ++i)
            GrowBox(min, max, m_Particles.position[i]);
        // Stretched particles reach back along their velocity.
        if (m_RendererMode == kParticleRenderStretched)
            for (uint32_t i = 0; i < count; ++i)
            {
                const float speed2 = SqrMagnitude(m_Particles.velocity[i] + m_Particles.animatedVelocity[i]);
                if (speed2 > 0.00001f)
                {
                    // The first part lengthens with speed; the second is divided by the speed so
                    // that it adds a fixed length. With velocity 4 and no animated velocity, size
                    // 0.5, length scale 2 and velocity scale 0.1, length is 0.35 and the tail
                    // reaches back 1.4. The test above keeps out a division by zero.
                    const float length = m_RendererVelocityScale + m_RendererLengthScale * m_Particles.size[i] / std::sqrt(speed2);
                    GrowBox(min, max, m_Particles.position[i] - m_Particles.velocity[i] * length);
                }
            }
    }
    // The margin for particle size takes the largest start size and the peaks of both size curves:
    // start size 2 gives 1.42, and a curve peaking at 1.5 makes it 2.13. Script sizes are compared
    // afterwards, so the curves do not scale them.
    float r = 0.71f * m_InitialModule.startSize.GetRange().second;
    if (m_SizeModule.enabled)
        r *= m_SizeModule.curve.GetRange().second;
    if (m_SizeBySpeedModule.enabled)
        r *= m_SizeBySpeedModule.curve.GetRange().second;
    r = std::max(r, m_State.maxScriptParticleSize);
    min -= Vector3f{r, r, r};
    max += Vector3f{r, r, r};
}

void ParticleSystem::UpdateRenderData(const ParticleSystemParticles& ps, ParticleRenderData& data, uint32_t first, uint32_t end)
{
    // The stored colours and sizes are copied and the modules change only the copies, so drawing
    // leaves the particles as they were and the effects do not pile up from draw to draw.
    for (uint32_t i = first; i < end; ++i)
    {
        data.colors[i] = ps.color[i];
        data.sizes[i] = ps.size[i];
    }
    if (m_ColorModule.enabled)
        m_ColorModule.Update(ps, data.colors, first, end);
    if (m_ColorBySpeedModule.enabled)
        m_ColorBySpeedModule.Update(ps, data.colors, first, end);
    if (m_SizeModule.enabled)
        m_SizeModule.Update(ps, data.sizes, first, end);
    if (m_SizeBySpeedModule.enabled)
        m_SizeBySpeedModule.Update(ps, data.sizes, first, end);
    if (m_UVModule.enabled)
    {
        if (data.sheetPositions == nullptr)
        {
            // Freed with the rest of the draw's data; earlier systems of the draw had no sheet.
            data.sheetPositions = static_cast<float*>(ORBEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(float) * std::max(data.capacity, 1u), 16));
            // The new memory is uninitialised, so the entries of systems handled before this one
            // are set to the start of the sheet.
            std::fill(data.sheetPositions, data.sheetPositions + first, 0.0f);
        }
        m_UVModule.Update(ps, data.sheetPositions, first, end);
    }
    else if (data.sheetPositions != nullptr)
        std::fill(data.sheetPositions + first, data.sheetPositions + end, 0.0f);
}

void ParticleSystem::GetNumTiles(int& x, int& y) const
{
    // Without a sheet animation the whole texture counts as a single tile.
    x = 1;
    y = 1;
    if (m_UVModule.enabled)
        m_UVModule.GetNumTiles(x, y);
}
