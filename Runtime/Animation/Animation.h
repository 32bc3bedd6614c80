/*
 * Holds the component's clip references, the states made from them and its link to the manager's
 * update lists. m_Animations is the serialized source, while m_States is derived from it on demand
 * and owns the state objects. m_Queue and m_ActiveStates only point at states in that list, so
 * deleting a state has to clear them too. Settings such as culling and physics decide whether the
 * component is linked and in which list.
 */
#pragma once

// The legacy animation component: plays clips on its game object and the hierarchy below it.
// One state per clip (plus short-lived clones for queued plays); the animation manager steps,
// samples and blends them once per update (or once per fixed step when animating physics).

#include "Animation/AnimationState.h"
#include "Animation/LegacyCurveBinding.h"

#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"
#include "Scene/IntrusiveList.h"

#include "Foundation/Utilities/dynamic_array.h"

#include <set>
#include <string>
#include <vector>

class AnimationClip;
class Renderer;
class Transform;

// kStopAll is tested as a bit, so its absence means the same layer only. Play and
// PlayDefaultAnimation also accept 1, which queues the state.
enum AnimationPlayMode
{
    kStopSameLayer = 0,
    kStopAll = 4,
};

// QueueState compares only with kCompleteOthers; any other value plays at once.
enum AnimationQueueMode
{
    kCompleteOthers = 0,
    kPlayNow = 2,
};

enum AnimationCullingType
{
    kAnimateAlways = 0,
    kAnimateWhenVisible = 1,
};

class Animation : public Behaviour
{
    ORBEL_CLASS(Animation, Behaviour, 111)
    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum { kMaxActiveStates = 32 };

    // A play waiting for its turn. The mode and fade length are stored because they are not
    // applied at queueing time. The state is a clone owned by m_States.
    struct QueuedPlay
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };
    typedef std::vector<AnimationState*> States;
    typedef std::vector<PPtr<AnimationClip>> Clips;

    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int kind) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- Playback by name (the script API's)
    bool Play(const std::string& name, int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    // Returns null when the name has no state. Otherwise the result is a clone that the component
    // owns and may destroy, so callers must not delete it.
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* PlayQueued(const std::string& name, int queueMode, int playMode)
    {
        return CrossFadeQueued(name, 0.0f, queueMode, playMode);
    }
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    bool IsPlaying() const;
    // Not const, unlike the overload above, because the lookup may build the states.
    bool IsPlaying(const std::string& name);
    bool PlayDefaultAnimation(int playMode);

    // ---- Playback of states
    void CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool clearQueue);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueState(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void StopState(AnimationState& state);
    // Moves the time only and does not check that the state belongs to this component.
    void RewindState(AnimationState& state) { state.SetTime(0.0f); }

    // ---- Clips and states
    void AddClip(AnimationClip* clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);
    void AddClip(AnimationClip* clip);
    void RemoveClip(AnimationClip* clip);
    void RemoveClip(const std::string& name);
    // Counts entries, not states. Three entries of which one does not resolve give 3 here but 2
    // from GetStateCount, which in turn also counts queued clones.
    int GetClipCount() const { return int(m_Animations.size()); }
    AnimationState* GetState(const std::string& name);
    AnimationState* GetStateAtIndex(int index);
    int GetStateCount();
    void BuildStates();
    // Does not build anything, so the list can be empty although clips are attached.
    const States& GetStates() const { return m_States; }
    const std::vector<QueuedPlay>& GetQueue() const { return m_Queue; }
    void SyncLayer(int layer) { m_SyncedLayers.insert(layer); }

    // ---- Settings
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    AnimationClip* GetClip() const;
    void SetClip(AnimationClip* clip);
    // Edits through this reference do not touch the states, and BuildStates will not pick them up
    // while any state exists. AddClip and RemoveClip keep both in step.
    Clips& GetClips() { return m_Animations; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool GetAnimateOnlyIfVisible() const { return m_CullingType == kAnimateWhenVisible; }
    void SetAnimateOnlyIfVisible(bool value) { SetCullingType(value ? kAnimateWhenVisible : kAnimateAlways); }

    // ---- Update and sampling (the manager's)
    void UpdateAnimation(double now);
    // Samples and blends the states as they are: no time advance, queue or deletion.
    void Sample();
    bool IsLinkedToManager() const { return m_ManagerNode.IsInList(); }
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }
    const dynamic_array<BoundCurveTarget>& GetBoundCurves() const { return m_BoundCurves; }
    int GetDirtyMask() const { return m_DirtyMask; }

    // ---- Visibility culling
    bool IsVisible() const { return m_Visible; }
    // Re-evaluates the manager link and may run an update before returning.
    void SetVisible(bool visible);
    void FollowRenderers();
    void StopFollowingRenderers();
    const std::vector<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }
    // Static so that it can be registered as a plain callback; userData must be the Animation that
    // registered it. The same function and pointer pair is used to unregister.
    static void OnRendererEvent(void* userData, Object* renderer, int event);

private:
    AnimationState* FindState(const std::string& name);
    AnimationState* NewState(AnimationClip* clip, const std::string& name);
    // May leave the state in place, stopped and marked, while its events are being fired.
    void DeleteState(size_t index);
    void RemoveClipsMatching(const AnimationClip* clip, const std::string* name);
    int WrapModeFor(AnimationClip* clip) const;
    void RecomputeVisibility();
    void CollectRenderers(Transform& transform);
    void ClearQueueOfLayer(int layer, bool allLayers);
    std::string FormatLegacyWarning(AnimationClip* clip) const;
    void ReportNotFound(const std::string& name) const;
    void ReportNotAttached(const AnimationState& state) const;
    bool HasState(const AnimationState& state) const;

    void SyncLayerTimes(int layer);
    bool ProcessQueue();
    void SampleAndBlend();
    void ValidateBindings();
    void RebuildBindings();
    void SortStates();
    bool UpdateActiveStates();
    void BlendMasked();
    void BlendGeneral();
    void BlendAdditive();

    // Used for clips whose own wrap mode is 0.
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    // Matters for linking only with kAnimateWhenVisible. It starts false, so such a component
    // waits until its renderers have been checked.
    bool m_Visible = false;
    int32_t m_CullingType = kAnimateAlways;
    dynamic_array<Transform*> m_AnimatedTransforms;
    int32_t m_TransformChangeMask = 0;
    // Not owned. Each entry has a callback registered for this component, so entries must be
    // unregistered when the list is dropped.
    std::vector<Renderer*> m_CullingRenderers;
    dynamic_array<BoundCurveTarget> m_BoundCurves;
    States m_States;
    // Only the first m_ActiveStateCount entries are valid; the rest may hold stale pointers.
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    // Bits for work that is due, such as rebinding curves after clips change or handling layers
    // after a clone is added.
    int32_t m_DirtyMask = 0;
    ListNode<Animation> m_ManagerNode;
    std::set<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    std::vector<QueuedPlay> m_Queue;
};

// The lists of components to update; one per process, made by the class registration.
class AnimationManager
{
public:
    // Updates the animate-physics list inside a fixed step, the normal list otherwise.
    void Update();
    // The choice must match the component's m_AnimatePhysics, which is why SetAnimatePhysics
    // relinks a component that is already in a list.
    List<Animation>& GetList(bool animatePhysics) { return animatePhysics ? m_FixedList : m_List; }

private:
    List<Animation> m_List;
    List<Animation> m_FixedList;
};
AnimationManager& GetAnimationManager();
AnimationManager* GetAnimationManagerPtr();
// The player loop's hook: both the fixed-step and the frame calls run this.
void AnimationManagerUpdateHook();

ORBEL_DECLARE_CLASS_ENTRY(Animation);
