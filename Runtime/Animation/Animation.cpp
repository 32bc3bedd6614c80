/*
 * Builds AnimationStates from the component's clip references when they are first needed, then
 * carries out play, fade, queue and stop requests by changing those states. Calls by name look up
 * a state and hand it to CrossFadeState, BlendState or QueueState. A clone waiting its turn stands
 * both in m_States, which owns it, and in m_Queue. AddToManager decides whether the component sits
 * in one of the manager's update lists, and renderer events reach that decision through
 * SetVisible. Adding or removing clips marks the curve bindings as stale in m_DirtyMask.
 */
#include "Animation/Animation.h"

#include "Animation/AnimationClip.h"
#include "Animation/CurveEditing.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Player/PlayerLoop.h"
#include "Renderers/Renderer.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <climits>

void InstallAnimationStateNetworkProvider();
void RemoveAnimationStateNetworkProvider();

namespace
{
AnimationManager* gAnimationManager = nullptr;

// Falls back to 0.0 without a time manager, so states can still be initialised then.
double AnimationCurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetCurTime() : 0.0;
}

void InitializeAnimationClass()
{
    AnimationClip::SetClipChangedCallback(&AnimationState::ClipDidChange);
    // GetAnimationManager may already have made a manager on demand; deleting it here keeps the
    // assignment below from leaking it. With no manager yet, this deletes null and does nothing.
    delete gAnimationManager;
    gAnimationManager = new AnimationManager();
    InstallAnimationStateNetworkProvider();
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    hooks.AnimationUpdate = &AnimationManagerUpdateHook;
    RegisterFieldNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldNameConversion("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void CleanupAnimationClass()
{
    AnimationClip::SetClipChangedCallback(nullptr);
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    // Clears the hook only while it is still this module's own, so a function installed by someone
    // else stays. This comes before the manager is deleted, so the player loop no longer calls in
    // for a manager that is gone.
    if (hooks.AnimationUpdate == &AnimationManagerUpdateHook)
        hooks.AnimationUpdate = nullptr;
    delete gAnimationManager;
    gAnimationManager = nullptr;
    RemoveAnimationStateNetworkProvider();
}

// Folds 2 and 3 into kAnimateWhenVisible (1), the value the visibility code compares against;
// other values pass through unchanged. Both Transfer, when reading, and SetCullingType go through
// here, so m_CullingType does not hold 2 or 3.
int NormalizedCullingType(int type)
{
    return (type == 2 || type == 3) ? int(kAnimateWhenVisible) : type;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Animation, &InitializeAnimationClass, nullptr, &CleanupAnimationClass)

AnimationManager& GetAnimationManager()
{
    // Creates the manager on first use, so callers get a valid reference even before the class
    // registration has run.
    if (!gAnimationManager)
        gAnimationManager = new AnimationManager();
    return *gAnimationManager;
}

// Unlike GetAnimationManager, this creates nothing and returns null before the manager is made and
// after class cleanup.
AnimationManager* GetAnimationManagerPtr()
{
    return gAnimationManager;
}

// The order of the calls is the order of the serialized data, so a field moved here changes the
// layout. Remapping deals only with object references, which is why it returns once the two clip
// fields are done.
template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kMetaTransformValue);
    transfer.Transfer(m_Animations, "m_Animations", kMetaTransformValue);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kMetaTransformValue);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two bools before this take less than a full word, so the stream is aligned again before
    // the integer that follows.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::IsReading())
        m_CullingType = NormalizedCullingType(m_CullingType);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Animation)

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_ManagerNode(this) {}

Animation::~Animation()
{
    // The renderers hold this object as callback data, so they must let go of it before its
    // members are torn down.
    StopFollowingRenderers();
    // DeleteState frees the state as well as its entry. Taking the last index each time means no
    // other entries have to shift.
    while (!m_States.empty())
        DeleteState(m_States.size() - 1);
    m_BoundCurves.clear();
    m_Queue.clear();
    m_ManagerNode.RemoveFromList();
}

// ---- Lifecycle

void Animation::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Loading may have changed m_CullingType, so callbacks from the earlier setting are dropped
    // first, even when the new type needs none. With no states yet, following is left to
    // BuildStates.
    StopFollowingRenderers();
    if (m_CullingType == kAnimateWhenVisible && !m_States.empty())
        FollowRenderers();
    if (m_PlayAutomatically && (awakeMode & (1 | 4 | 8)) != 0 && IsActiveInHierarchy())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int kind)
{
    Super::Deactivate(kind);
    // For this kind the states, queue and bindings are kept, so playback can go on from where it
    // was.
    if (kind == 1)
        return;
    Stop();
    // The bindings are dropped together with raising the rebind flag; clearing them without the
    // flag would make the empty list look up to date.
    m_BoundCurves.clear();
    m_DirtyMask |= kAnimationRebindDirty;
}

void Animation::AddToManager()
{
    // Unlinking comes first, so this call also takes the component out when a condition below
    // fails. SetVisible(false) relies on that: with kAnimateWhenVisible the node is unlinked here
    // and the visibility test then returns.
    m_ManagerNode.RemoveFromList();
    // A component without states is not linked, which is why BuildStates calls this again once it
    // has made some.
    if (!GetEnabled() || m_States.empty() || !IsActiveInHierarchy())
        return;
    if (m_CullingType == kAnimateWhenVisible && !m_Visible)
        return;
    GetAnimationManager().GetList(m_AnimatePhysics).push_back(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

// ---- States

int Animation::WrapModeFor(AnimationClip* clip) const
{
    // The clip's own wrap mode wins and 0 means it has none. With m_WrapMode 2, a clip set to 1
    // gives 1 and a clip set to 0 gives 2.
    return clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode;
}

// The new state belongs to m_States and is freed by DeleteState. This does not raise the rebind
// flag; BuildStates and AddClip do that themselves.
AnimationState* Animation::NewState(AnimationClip* clip, const std::string& name)
{
    AnimationState* state = new AnimationState();
    state->Init(name, clip, AnimationCurrentTime(), WrapModeFor(clip), false);
    m_States.push_back(state);
    return state;
}

// Removes every pointer the component holds to the state before freeing it: the list entry, the
// queue entries and the active list. Later indices move down by one, but a state that is firing
// events keeps its place, so callers must not assume the list got shorter.
void Animation::DeleteState(size_t index)
{
    AnimationState* state = m_States[index];
    // A state whose event handler removes it is stopped now and deleted by the update that
    // fired the event, once the handler has returned.
    if (state->IsFiringEvents())
    {
        state->Stop();
        state->MarkPendingDestruction();
        return;
    }
    // Erasing the state here also means the curve loop below meets only other states, never the
    // one being deleted.
    m_States.erase(m_States.begin() + std::ptrdiff_t(index));
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), [state](const QueuedPlay& play) { return play.state == state; }),
                  m_Queue.end());
    // One match empties the whole active list, as the count bounds what is valid in it. Setting it
    // to 0 also ends the loop.
    for (int i = 0; i < m_ActiveStateCount; ++i)
        if (m_ActiveStates[i] == state)
            m_ActiveStateCount = 0;
    // Clones share this state's curves: they must not keep the freed array.
    if ((state->GetFlags() & AnimationState::kOwnsCurves) && state->GetCurves())
        for (AnimationState* other : m_States)
            if (other->GetCurves() == state->GetCurves())
                other->ReleaseCurves();
    state->Cleanup();
    delete state;
}

// Does nothing once any state exists, so the lookups can call it freely. Entries that do not
// resolve or are not legacy are skipped; if that leaves no state at all, the next call tries
// again.
void Animation::BuildStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Resolve();
        if (!clip)
            continue;
        if (!clip->IsLegacy())
        {
            WarningStringObject(FormatLegacyWarning(clip).c_str(), clip->GetInstanceID());
            continue;
        }
        NewState(clip, clip->GetName());
    }
    if (m_CullingType == kAnimateWhenVisible)
        FollowRenderers();
    m_DirtyMask |= kAnimationRebindDirty;
    AddToManager();
}

// Returns the first match, so of two states with the same name the earlier one wins. Queued clones
// are in the list too, but their names carry a suffix: "Run" finds the original and not "Run -
// Queued Clone".
AnimationState* Animation::FindState(const std::string& name)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::GetState(const std::string& name)
{
    return FindState(name);
}

// Queued clones count as states here, so an index can refer to one. The component keeps ownership
// of the returned state.
AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildStates();
    if (index < 0 || size_t(index) >= m_States.size())
        return nullptr;
    return m_States[size_t(index)];
}

int Animation::GetStateCount()
{
    BuildStates();
    return int(m_States.size());
}

bool Animation::HasState(const AnimationState& state) const
{
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

std::string Animation::FormatLegacyWarning(AnimationClip* clip) const
{
    char buffer[1024];
    // snprintf cuts the text at 1023 characters plus the terminator, so long names shorten the
    // message and cannot overrun the buffer.
    snprintf(buffer, sizeof(buffer), "The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
             clip->GetName(), GetName());
    return buffer;
}

void Animation::ReportNotFound(const std::string& name) const
{
    LogMessageFormatted(kLogModeError, GetInstanceID(), __LINE__,
                        "The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                        "animation clip with the name '%s' or call this function only for existing animations.",
                        name.c_str(), name.c_str());
}

void Animation::ReportNotAttached(const AnimationState& state) const
{
    LogMessageFormatted(kLogModeError, GetInstanceID(), __LINE__,
                        "The animation state %s could not be played because it is not attached to the animation "
                        "component!\nYou have to provide an animation state that is attached to the same animation component.",
                        state.GetName().c_str());
}

// ---- Playback

bool Animation::Play(const std::string& name, int playMode)
{
    // Mode 1 is not one of the AnimationPlayMode values: it asks for the state to be queued behind
    // what is playing. Other values go on to CrossFadeState, which looks only at the kStopAll bit.
    // The zero fade length makes the switch immediate.
    if (playMode == 1)
        CrossFadeQueued(name, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(name, 0.0f, playMode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    AnimationState* state = FindState(name);
    if (!state)
    {
        ReportNotFound(name);
        return;
    }
    CrossFadeState(*state, fadeLength, playMode, true);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    AnimationState* state = FindState(name);
    if (!state)
    {
        ReportNotFound(name);
        return;
    }
    BlendState(*state, targetWeight, fadeLength);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = FindState(name);
    if (!state)
    {
        ReportNotFound(name);
        return nullptr;
    }
    return QueueState(*state, fadeLength, queueMode, playMode);
}

// Brings the target to weight 1 and the other affected states to 0. Mode 0 affects only states in
// the target's layer, mode 4 (kStopAll) affects all of them. With a fade of 0.3 both sides change
// over that time; with 0 the target gets its full weight at once and the others are stopped. The
// target must already be in m_States, or it is never enabled.
void Animation::CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool clearQueue)
{
    const bool allLayers = (playMode & kStopAll) != 0;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            found = true;
            state->SetEnabled(true);
            // Lengths up to 0.001 count as no fade at all, here and for the other states below.
            if (fadeLength > 0.001f)
                state->StartFade(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > 0.001f)
            state->StartFade(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    if (clearQueue)
        ClearQueueOfLayer(target.GetLayer(), allLayers);
    if (!found)
        ReportNotAttached(target);
}

// Drops waiting plays of one layer, or of all. The clones are only marked for destruction and
// remain in m_States, so code walking that list at the time is not disturbed.
void Animation::ClearQueueOfLayer(int layer, bool allLayers)
{
    for (size_t i = 0; i < m_Queue.size();)
    {
        AnimationState* clone = m_Queue[i].state;
        if (!allLayers && clone->GetLayer() != layer)
        {
            ++i;
            continue;
        }
        clone->Stop();
        clone->SetQueueClone();
        clone->MarkPendingDestruction();
        // The next entry moves into slot i, so i advances only when an entry is kept.
        m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
    }
}

// Changes this one state only: other states keep their weights and the queue is left alone, unlike
// CrossFadeState.
void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!HasState(state))
    {
        ReportNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.StartFade(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

// Plays a clone, so the original state can be running at the same time with its own time and
// weight. The clone takes the original's clip, wrap mode, layer and curves, and records its name
// as parent name, by which Stop and IsPlaying find it. The caller gets a pointer to the clone,
// which the component owns.
AnimationState* Animation::QueueState(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    BuildStates();
    if (!HasState(state))
    {
        ReportNotAttached(state);
        return nullptr;
    }
    AnimationState* clone = new AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), AnimationCurrentTime(), state.GetWrapMode(), true);
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->ShareCurves(state);
    clone->SetDirtyMask(0);
    // The clone must be in m_States before CrossFadeState runs, because that function enables its
    // target only when it meets it in the list.
    m_States.push_back(clone);
    m_DirtyMask |= kAnimationLayersDirty;
    clone->SetQueueClone();
    // Any mode other than kCompleteOthers starts the clone now. It is not in m_Queue at that
    // point, so clearing the queue removes earlier waiting plays and leaves this one.
    if (queueMode != kCompleteOthers)
        CrossFadeState(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back(QueuedPlay{playMode, fadeLength, clone});
    return clone;
}

// The default clip must also be among the attached clips, because only those get states. States
// are matched by clip pointer, so a renamed copy of the clip does not count. Returns false without
// logging when no default clip is set.
bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation.Resolve();
    if (!clip)
        return false;
    BuildStates();
    AnimationState* found = nullptr;
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
        {
            found = state;
            break;
        }
    if (!found)
    {
        LogMessageFormatted(kLogModeLog, GetInstanceID(), __LINE__, "Default clip could not be found in attached animations list.");
        return false;
    }
    if (playMode == 1)
        QueueState(*found, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFadeState(*found, 0.0f, playMode, true);
    return true;
}

void Animation::StopState(AnimationState& state)
{
    state.Stop();
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // A clone that is still waiting would have nothing to start it once the queue is cleared, so
    // each is marked for destruction first.
    for (const QueuedPlay& play : m_Queue)
    {
        play.state->SetQueueClone();
        play.state->MarkPendingDestruction();
    }
    m_Queue.clear();
}

// Does not build states, since without any there is nothing to stop. Waiting clones are matched by
// the name of the state they were made from.
void Animation::Stop(const std::string& name)
{
    for (AnimationState* state : m_States)
        if (state->GetQueryName() == name)
            state->Stop();
    for (size_t i = 0; i < m_Queue.size();)
    {
        if (m_Queue[i].state->GetParentName() == name)
        {
            m_Queue[i].state->MarkPendingDestruction();
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
        }
        else
            ++i;
    }
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

void Animation::Rewind(const std::string& name)
{
    // FindState would build the states just to rewind them, so an empty list returns early.
    if (m_States.empty())
        return;
    if (AnimationState* state = FindState(name))
        state->SetTime(0.0f);
}

bool Animation::IsPlaying() const
{
    for (AnimationState* state : m_States)
        if (state->GetEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name)
{
    if (AnimationState* state = FindState(name); state && state->GetEnabled())
        return true;
    // The original may be idle while a clone of it runs. A clone named "Run - Queued Clone" has
    // the parent name "Run" and so counts as "Run" playing, provided it is enabled.
    for (AnimationState* state : m_States)
        if ((state->GetFlags() & AnimationState::kIsClone) && state->GetEnabled() && state->GetParentName() == name)
            return true;
    return false;
}

// ---- Clips

void Animation::AddClip(AnimationClip* clip)
{
    if (clip)
        AddClip(clip, clip->GetName(), INT_MIN, INT_MAX, false);
}

// Attaches a clip under a name, replacing the entry and state that already use it. INT_MIN and
// INT_MAX without a loop frame mean the whole clip, which is attached directly if the name fits.
// In other cases a copy is made, so the caller's clip keeps its name and curves.
void Animation::AddClip(AnimationClip* clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame)
{
    if (!clip)
        return;
    if (!clip->IsLegacy())
    {
        WarningStringObject(FormatLegacyWarning(clip).c_str(), clip->GetInstanceID());
        return;
    }
    const bool wholeClip = firstFrame == INT_MIN && lastFrame == INT_MAX && !addLoopFrame;
    AnimationClip* chosen = clip;
    if (!wholeClip || name != clip->GetName())
    {
        chosen = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
        CopySerializedState(*clip, *chosen);
        chosen->SetName(name.c_str());
        if (!wholeClip)
        {
            // The copy keeps the frames between first and last of the source's sample rate.
            chosen->ClearCurves();
            const float rate = clip->GetSampleRate();
            // Frames become seconds through the sample rate: frames 30 to 60 at a rate of 30 copy
            // the range from 1.0 to 2.0.
            CopyClipRange(*clip, *chosen, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
            chosen->ClipWasModified(true);
        }
    }
    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* existing = entry.Resolve();
        if (existing && name == existing->GetName())
        {
            entry = PPtr<AnimationClip>(chosen);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(chosen));
    // With no states built yet the new entry is enough, as BuildStates will pick it up later.
    if (m_States.empty())
        return;
    m_DirtyMask |= kAnimationRebindDirty;
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i]->GetName() == name)
        {
            DeleteState(i);
            // DeleteState may have shifted the list, so the loop must not go on with the old
            // index.
            break;
        }
    NewState(chosen, name);
}

void Animation::RemoveClip(AnimationClip* clip)
{
    RemoveClipsMatching(clip, nullptr);
}

void Animation::RemoveClip(const std::string& name)
{
    RemoveClipsMatching(nullptr, &name);
}

// Removes the clip entries (walking from the end) that are the clip, or whose clip has the
// name; when any went, the states of that clip, or of that name, go too.
void Animation::RemoveClipsMatching(const AnimationClip* clip, const std::string* name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* entry = m_Animations[i].Resolve();
        if (name ? (entry && *name == entry->GetName()) : entry == clip)
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    // Walking down keeps the remaining indices valid whether or not DeleteState erases the entry.
    for (size_t i = m_States.size(); i-- > 0;)
        if (name ? m_States[i]->GetName() == *name : m_States[i]->GetClip() == clip)
            DeleteState(i);
    m_DirtyMask |= kAnimationRebindDirty;
}

// ---- Settings

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

AnimationClip* Animation::GetClip() const
{
    return m_Animation.Resolve();
}

// Sets only the default reference; it neither attaches the clip nor starts it.
void Animation::SetClip(AnimationClip* clip)
{
    m_Animation = PPtr<AnimationClip>(clip);
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    // Only a linked component has to change lists now. An unlinked one gets the right list when
    // AddToManager next runs.
    if (m_ManagerNode.IsInList())
        GetAnimationManager().GetList(m_AnimatePhysics).push_back(m_ManagerNode);
}

// ---- Visibility culling

void Animation::SetCullingType(int type)
{
    type = NormalizedCullingType(type);
    if (m_CullingType == kAnimateAlways)
        RemoveFromManager();
    else if (m_CullingType == kAnimateWhenVisible)
        StopFollowingRenderers();
    m_CullingType = type;
    if (type == kAnimateAlways)
    {
        if (!m_ManagerNode.IsInList())
            AddToManager();
    }
    else if (type == kAnimateWhenVisible && !m_States.empty())
        FollowRenderers();
}

// Registers with the renderer on this object and on each one below it, depth first. The result is
// a snapshot of the hierarchy, which FollowRenderers takes afresh.
void Animation::CollectRenderers(Transform& transform)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
        if (Renderer* renderer = gameObject->GetComponent<Renderer>())
        {
            m_CullingRenderers.push_back(renderer);
            renderer->AddEventCallback(&Animation::OnRendererEvent, this);
        }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectRenderers(*child);
}

void Animation::FollowRenderers()
{
    StopFollowingRenderers();
    if (Transform* root = GetComponent<Transform>())
        CollectRenderers(*root);
    RecomputeVisibility();
}

void Animation::StopFollowingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEventCallback(&Animation::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

// One visible renderer is enough. With no renderers at all the result is false, so a component
// that animates only when visible is then left out of the update lists.
void Animation::RecomputeVisibility()
{
    for (Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisibleInScene())
        {
            SetVisible(true);
            return;
        }
    SetVisible(false);
}

void Animation::OnRendererEvent(void* userData, Object* renderer, int event)
{
    Animation& animation = *static_cast<Animation*>(userData);
    switch (event)
    {
    case kObjectEventBecameVisible:
        animation.SetVisible(true);
        break;
    case kObjectEventBecameInvisible:
        // Another renderer may still be in view, so the whole list is checked before hiding.
        animation.RecomputeVisibility();
        break;
    case kObjectEventWillDestroy:
    {
        std::vector<Renderer*>& list = animation.m_CullingRenderers;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == renderer)
            {
                // The order of the list does not matter, so the last entry fills the gap. The
                // dying renderer has to go before visibility is recomputed, as that calls into
                // every renderer in the list.
                list[i] = list.back();
                list.pop_back();
                break;
            }
        animation.RecomputeVisibility();
        break;
    }
    default:
        break;
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool wasLinked = m_ManagerNode.IsInList();
    AddToManager();
    // A component that has just been linked is updated at once, so it does not show an old pose
    // until the manager's next pass.
    if (m_ManagerNode.IsInList() && !wasLinked)
        UpdateAnimation(AnimationCurrentTime());
}
