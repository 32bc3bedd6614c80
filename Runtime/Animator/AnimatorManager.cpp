#include "Animator/AnimatorManager.h"

#include "Animator/Animator.h"
#include "Animator/AnimatorBindings.h"
#include "Foundation/Threads/JobScheduler.h"
#include "Player/PlayerLoop.h"
#include "Scene/TimeManager.h"

#include <cmath>
#include <algorithm>
#include <vector>

namespace
{
AnimatorManager* gAnimatorManager = nullptr;

void FixedStepHook()
{
    if (gAnimatorManager)
        gAnimatorManager->FixedUpdateStep();
}
void FixedWriteHook()
{
    if (gAnimatorManager)
        gAnimatorManager->FixedUpdateWrite();
}
void FrameStepHook()
{
    if (gAnimatorManager)
        gAnimatorManager->UpdateStep();
}
void FrameWriteHook()
{
    if (gAnimatorManager)
        gAnimatorManager->UpdateWrite();
}

int StepJob(void* animator)
{
    static_cast<Animator*>(animator)->EvaluateStep();
    return 0;
}

int WriteJob(void* animator)
{
    static_cast<Animator*>(animator)->WriteValues();
    return 0;
}

int RetargetJob(void* animator)
{
    static_cast<Animator*>(animator)->RetargetPose();
    return 0;
}

int IKJob(void* animator)
{
    static_cast<Animator*>(animator)->EvaluateIK();
    return 0;
}

// A run of a pass's animators that one job takes, one after the other.
struct AnimatorRun
{
    Animator* const* first;
    size_t count;
    JobScheduler::JobFunction job;
};

int RunJob(void* data)
{
    const AnimatorRun& run = *static_cast<const AnimatorRun*>(data);
    for (size_t i = 0; i < run.count; ++i)
        run.job(run.first[i]);
    return 0;
}

// The pass's animators in runs, about four per thread (the workers and the main thread, which
// runs pending jobs while it waits): a job's hand-off is paid once per run, not once per animator,
// and the runs still spread over every thread. Runs never share an animator. With no scheduler,
// or when every job group is taken, the jobs run here on the main thread: a pass never skips its
// work.
void RunJobs(const std::vector<Animator*>& animators, JobScheduler::JobFunction job)
{
    if (animators.empty())
        return;
    const size_t threads = HasJobScheduler() ? size_t(GetJobScheduler().GetWorkerCount()) + 1 : 1;
    const size_t runCount = std::min(animators.size(), threads * 4);
    const int group = HasJobScheduler() ? GetJobScheduler().ReserveGroup(int(runCount)) : -1;
    if (group < 0)
    {
        for (Animator* animator : animators)
            job(animator);
        return;
    }
    std::vector<AnimatorRun> runs(runCount);
    for (size_t r = 0, begin = 0; r < runCount; ++r)
    {
        const size_t end = animators.size() * (r + 1) / runCount;
        runs[r] = AnimatorRun{animators.data() + begin, end - begin, job};
        begin = end;
    }
    for (AnimatorRun& run : runs)
        GetJobScheduler().AddJobToGroup(group, &RunJob, &run, nullptr);
    GetJobScheduler().FinishGroup(group);
}

// Transform -> the last write group that writes it (-1 when none), open addressing over a table
// at least twice the size of the records it may hold.
class TargetGroups
{
public:
    explicit TargetGroups(uint32_t records)
    {
        size_t size = 16;
        while (size < 2 * size_t(records))
            size *= 2;
        m_Slots.assign(size, Slot{nullptr, -1});
    }
    int Find(const Transform* target) const { return m_Slots[Index(target)].group; }
    void Set(const Transform* target, int group)
    {
        Slot& slot = m_Slots[Index(target)];
        slot.target = target;
        slot.group = group;
    }

private:
    struct Slot
    {
        const Transform* target;
        int group;
    };
    size_t Index(const Transform* target) const
    {
        const size_t mask = m_Slots.size() - 1;
        size_t i = (reinterpret_cast<uintptr_t>(target) >> 4) * 0x9E3779B97F4A7C15ull & mask;
        while (m_Slots[i].target != nullptr && m_Slots[i].target != target)
            i = (i + 1) & mask;
        return i;
    }
    std::vector<Slot> m_Slots;
};

// The last entry moves into the freed slot and learns its new position.
void RemoveAt(dynamic_array<Animator*>& list, Animator& animator, int32_t Animator::*position)
{
    const int32_t slot = animator.*position;
    if (slot < 0 || uint32_t(slot) >= list.size())
        return;
    Animator* last = list[list.size() - 1];
    list[slot] = last;
    last->*position = slot;
    list.pop_back();
    animator.*position = -1;
}
} // namespace

AnimatorManager* GetAnimatorManager()
{
    return gAnimatorManager;
}

void AnimatorManager::Create()
{
    delete gAnimatorManager;
    gAnimatorManager = new AnimatorManager();
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    hooks.AnimatorFixedUpdateWrite = &FixedWriteHook;
    hooks.AnimatorUpdateWrite = &FrameWriteHook;
    hooks.AnimatorUpdateStep = &FrameStepHook;
    hooks.AnimatorFixedUpdateStep = &FixedStepHook;
}

void AnimatorManager::Destroy()
{
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    hooks.AnimatorFixedUpdateWrite = hooks.AnimatorUpdateWrite = hooks.AnimatorUpdateStep = hooks.AnimatorFixedUpdateStep = nullptr;
    delete gAnimatorManager;
    gAnimatorManager = nullptr;
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    if (!animator.GetEnabled() || animator.GetGameObjectPtr() == nullptr || !animator.IsActiveInHierarchy() || animator.GetController() == nullptr)
        return;
    if (animator.GetUpdateMode() == 1)
    {
        if (animator.m_PhysicsListIndex != -1)
            return;
        animator.m_PhysicsListIndex = int32_t(m_Physics.size());
        m_Physics.push_back(&animator);
    }
    else
    {
        if (animator.m_NormalListIndex != -1)
            return;
        animator.m_NormalListIndex = int32_t(m_Normal.size());
        m_Normal.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    RemoveAt(m_Normal, animator, &Animator::m_NormalListIndex);
    RemoveAt(m_Physics, animator, &Animator::m_PhysicsListIndex);
}

void AnimatorManager::FixedUpdateStep()
{
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time ? time->GetFixedDeltaTime() : 0.0f;
    if (m_Physics.size() != 0 && dt != 0.0f)
        UpdateAnimators(m_Physics.data(), m_Physics.size(), dt, true, false, 0.0f);
}

void AnimatorManager::FixedUpdateWrite()
{
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time ? time->GetFixedDeltaTime() : 0.0f;
    if (m_Physics.size() != 0 && dt != 0.0f)
        UpdateAnimators(m_Physics.data(), m_Physics.size(), dt, false, true, 0.0f);
}

bool AnimatorManagerHasFrameTime(float deltaTime, float timeScale, float realDeltaTime)
{
    if (deltaTime > 0.0f)
        return true;
    return std::fabs(timeScale) < 1e-6f && realDeltaTime > 0.0f;
}

namespace
{
void RunFramePass(const dynamic_array<Animator*>& list, bool doStep, bool doWrite)
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || list.size() == 0)
        return;
    const float dt = time->GetDeltaTime();
    const float real = float(time->GetUnscaledDeltaTime());
    if (AnimatorManagerHasFrameTime(dt, time->GetTimeScale(), real))
        UpdateAnimators(list.data(), list.size(), dt, doStep, doWrite, real);
}
} // namespace

void AnimatorManager::UpdateStep()
{
    RunFramePass(m_Normal, true, false);
}

void AnimatorManager::UpdateWrite()
{
    RunFramePass(m_Normal, false, true);
}

namespace
{
// The human animators' passes: retargeted, goals applied and written once, then again after
// "OnAnimatorIK" for each layer index with an IK pass in any of them.
void RunHumanPasses(const std::vector<Animator*>& humans, uint32_t layerCount)
{
    for (Animator* animator : humans)
        animator->SetWritePass(true, true);
    RunJobs(humans, &RetargetJob);
    RunJobs(humans, &IKJob);
    RunJobs(humans, &WriteJob);
    for (uint32_t layer = 0; layer < layerCount; ++layer)
    {
        for (Animator* animator : humans)
        {
            if (!animator->IsBound())
                continue;
            const bool pass = animator->LayerHasIKPass(int(layer));
            if (pass)
                animator->SendAnimatorIK(int(layer));
            animator->SetWritePass(pass, pass);
        }
        RunJobs(humans, &IKJob);
        RunJobs(humans, &WriteJob);
    }
}
} // namespace

void UpdateAnimators(Animator* const* animators, uint32_t count, float timeStep, bool doStep, bool doWrite, float unscaledTimeStep)
{
    if (doStep)
    {
        std::vector<Animator*> stepped;
        stepped.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            if (animators[i]->EnsureBound())
            {
                animators[i]->PrepareStep(animators[i]->GetUpdateMode() == 2 ? unscaledTimeStep : timeStep);
                stepped.push_back(animators[i]);
            }
        RunJobs(stepped, &StepJob);
        for (Animator* animator : stepped)
            animator->FireAnimationEvents();
        for (Animator* animator : stepped)
            animator->ApplyRootMotion();
    }
    if (doWrite)
    {
        // The write jobs of one group write their hierarchies without locks: an animator whose
        // bound transforms overlap one already in a group waits for a later group. Each target
        // remembers the last group that writes it; an animator joins the group after the latest
        // of its targets' groups, so no group holds a target twice (disjoint animators all share
        // group 0). One flat table for the pass, no allocation per transform.
        std::vector<Animator*> written;
        written.reserve(count);
        uint32_t records = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            Animator* animator = animators[i];
            if (!animator->EnsureBound() || !animator->IsVisible())
                continue;
            written.push_back(animator);
            records += animator->GetBoundValues()->transformCount;
            animator->SetWritePass(false, true);
        }
        std::vector<Animator*> humans;
        uint32_t layerCount = 0;
        for (Animator* animator : written)
            if (animator->IsBoundHuman())
            {
                humans.push_back(animator);
                layerCount = std::max(layerCount, uint32_t(animator->GetLayerCount()));
            }
        if (!humans.empty())
            RunHumanPasses(humans, layerCount);
        TargetGroups targets(records);
        std::vector<std::vector<Animator*>> groups;
        for (Animator* animator : written)
        {
            const AnimatorBoundValues* bound = animator->GetBoundValues();
            int group = 0;
            for (uint32_t t = 0; t < bound->transformCount; ++t)
                if (const Transform* target = bound->transforms[t].target)
                    group = std::max(group, targets.Find(target) + 1);
            for (uint32_t t = 0; t < bound->transformCount; ++t)
                if (const Transform* target = bound->transforms[t].target)
                    targets.Set(target, group);
            if (size_t(group) >= groups.size())
                groups.resize(size_t(group) + 1);
            groups[size_t(group)].push_back(animator);
        }
        for (const std::vector<Animator*>& group : groups)
            RunJobs(group, &WriteJob);
        for (Animator* animator : written)
            animator->FinishWrite();
    }
}
