/*
 * Binds a game object's avatar and controller into a runtime set and moves it through time. The
 * set is built in two parts, avatar then controller, and counts as bound only once the controller
 * memory, created last, is there. A step puts its time into the avatar input, evaluation turns
 * that into values and root-motion deltas, and the later phases move the root, fire events and
 * write the results. Parameter, layer and state calls read and write the same memory between
 * steps. Scripts and asset changes can clear the set at many points, so most methods test for it
 * again before they use it.
 */
#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvents.h"
#include "Animation/SampleAnimation.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorBindings.h"
#include "Animator/AnimatorManager.h"
#include "Animator/Avatar.h"
#include "Animator/MotivoAnimation.h"
#include "Animator/AvatarRootSearch.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerEvaluation.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/ControllerTransfer.h"
#include "Motivo/Avatar/AvatarTransfer.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/Renderer.h"
#include "Scene/TimeManager.h"
#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/AnimatorMoveData.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"

#include <cmath>
#include <cstring>

namespace math = motivo::math;

// Null and the empty name give 0, which GotoState takes as "no particular state" when it picks a
// layer.
uint32_t AnimatorStringToHash(const char* name)
{
    if (name == nullptr || *name == 0)
        return 0;
    return Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)));
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Animator, &Animator::InitializeClass, nullptr, &Animator::CleanupClass)

template<class TransferFunction> void Animator::Transfer(TransferFunction& transfer)
{
    // One template serves each kind of transfer, so reading and writing go through the same names
    // in the same order; changing either changes the stored form.
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy");
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Animator)

namespace
{
constexpr int kRendererClass = 25;
// The game object's message-interest bit of a script that handles "OnAnimatorMove".
constexpr uint32_t kInterestAnimatorMove = 0x40;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    // The message carries its change bits as a plain integer in the data field.
    static_cast<Animator*>(receiver)->OnTransformChanged(int(data.data));
}

void HandleAssetChanged(Object* receiver, int, MessageData&)
{
    // Only clears. The set is built again when something asks for it, for instance through
    // EnsureBound, so several changes in a row do not cause several rebuilds.
    static_cast<Animator*>(receiver)->ClearRuntimeSet();
}

void HandleAddedComponent(Object* receiver, int, MessageData& data)
{
    Object* added = reinterpret_cast<Object*>(data.data);
    // A new renderer can change whether the animator counts as visible, so the list is collected
    // anew; other components leave it alone.
    if (added != nullptr && added->IsDerivedFrom(kRendererClass))
        static_cast<Animator*>(receiver)->InitVisibility();
}

math::float4 Lane(const Vector3f& v, float w) { return {v.x, v.y, v.z, w}; }

// Scales to length 1, so (0, 0, 0, 2) becomes (0, 0, 0, 1). The negated comparison also catches
// NaN, and the second test catches an infinite length, so the divisions below have a usable
// divisor.
Quaternionf NormalizedOrIdentity(const math::float4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 1e-12f) || !std::isfinite(length))
        return Quaternionf::identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
} // namespace

// Handlers, manager and hooks are set up once for the class. CleanupClass takes the hooks and the
// manager down again, with the manager last in both the hooks' removal and its own.
void Animator::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &HandleAssetChanged, 0);
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &HandleAssetChanged, 0);
    RegisterMessageHandler(kClassID, kOnDidModifyAvatar, &HandleAssetChanged, 0);
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleAddedComponent, Component::kClassID);
    AnimatorManager::Create();
    InstallMotivoAnimation();
    SetAnimatorClipSampler(&GameObjectSampleAnimation);
    // Older data names some constant fields differently.
    motivo::RegisterAvatarConstantFieldRenames();
    motivo::RegisterControllerConstantFieldRenames();
}

void Animator::CleanupClass()
{
    RemoveMotivoAnimation();
    SetAnimatorClipSampler(nullptr);
    AnimatorManager::Destroy();
}

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(kMemAnimation), m_AvatarDependency(this), m_ControllerDependency(this)
{
}

Animator::~Animator()
{
    // An animator deleted without being deactivated first (objects freed at shut-down, a game
    // object's components deleted with it) still holds its runtime set: it goes with it (its
    // listeners heard of the destruction already), and it leaves the manager's lists, which would
    // otherwise step it again after it is gone.
    RemoveFromManager();
    ReleaseRuntimeSet();
    UnregisterRenderers();
    m_AvatarDependency.Detach();
    m_ControllerDependency.Detach();
}

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = 0;
    m_ApplyRootMotion = true;
    m_UpdateMode = 0;
    m_HasTransformHierarchy = true;
}

void Animator::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    const bool physics = m_UpdateMode == 1;
    // Modes 0 and 2 belong in the normal list and mode 1 in the physics list. If loading changes
    // the mode from 0 to 1 while the animator is in the normal list, it is taken out here and
    // UpdateRegistration enters it again.
    const bool listedRight = (m_UpdateMode == 0 || m_UpdateMode == 2) ? m_NormalListIndex != -1 : physics && m_PhysicsListIndex != -1;
    if (!listedRight)
        RemoveFromManager();
    // Registration comes last, so the set and the visibility are already in place when the manager
    // gets the animator.
    BuildRuntimeSet();
    InitVisibility();
    UpdateRegistration();
}

void Animator::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Clearing here lasts while the object is inactive, because BuildRuntimeSet refuses to bind
    // until it is active again.
    ClearRuntimeSet();
    UnregisterRenderers();
}

void Animator::AddToManager()
{
    // The manager is created by InitializeClass and gone after CleanupClass, so it may be missing
    // while objects are freed at shut-down.
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

Transform& Animator::GetTransform()
{
    // Needs a game object with a Transform. BuildRuntimeSet and InitVisibility look for the game
    // object before they come here.
    return *GetComponent<Transform>();
}

Transform& Animator::GetAvatarRoot()
{
    Transform& transform = GetTransform();
    // Prefers the constant of the current binding and turns to the avatar asset only when there is
    // none, so the root can also be found while unbound. Without a skeleton or a match, the
    // animator's own transform is the root.
    const motivo::AvatarConstant* constant = m_AvatarConstant;
    if (constant == nullptr)
        if (Avatar* avatar = m_Avatar.Resolve())
            constant = avatar->GetAsset();
    if (constant != nullptr)
        if (const motivo::Skeleton* skeleton = constant->m_AvatarSkeleton.Get())
            if (Transform* found = FindAvatarRoot(*skeleton, constant->m_SkeletonNameIDArray.Get(), constant->m_SkeletonNameIDCount, transform,
                                                  m_HasTransformHierarchy))
                return *found;
    return transform;
}

RuntimeAnimatorController* Animator::GetController() const
{
    return m_Controller.Resolve();
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar.Resolve();
}

// ---- Binding

bool Animator::IsBound() const
{
    // The controller memory is set as the last act of BuildControllerPart, so a true result means
    // that the workspace, output, bound values and animation set are there as well. An avatar
    // without a controller has avatar memory but is not bound.
    return m_AvatarMemory != nullptr && !m_AvatarMemory->m_ControllerMemory.IsNull();
}

motivo::ControllerMemory* Animator::GetControllerMemory() const
{
    return m_AvatarMemory ? m_AvatarMemory->m_ControllerMemory.Get() : nullptr;
}

// Binds on demand. It can still return false, for instance when the object is inactive or no
// controller is set, so callers have to look at the result.
bool Animator::EnsureBound()
{
    if (IsBound())
        return true;
    BuildRuntimeSet();
    return IsBound();
}

void Animator::BuildRuntimeSet()
{
    // An inactive animator is left as it is, without even clearing.
    if (GetGameObjectPtr() == nullptr || !IsActiveInHierarchy())
        return;
    // Building starts from nothing: the old memory goes, and with it parameter values and state
    // times. Clearing also detaches both dependencies, so it has to come before they are attached
    // below.
    ClearRuntimeSet();
    motivo::AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = m_Avatar.Resolve())
    {
        avatarConstant = avatar->GetAsset();
        m_AvatarDependency.Attach(avatar->GetUsers());
    }
    // Runs even without an avatar, and before the controller part, which needs the avatar's
    // constant, memory, workspace, output and input.
    BuildAvatarPart(avatarConstant);
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        m_ControllerDependency.Attach(controller->GetDependents());
        motivo::ControllerConstant* constant = controller->GetAsset();
        AnimationSetBindings* set = controller->GetAnimationSet();
        if (constant != nullptr && set != nullptr && set->animationSet != nullptr)
            BuildControllerPart(constant, set);
    }
}

void Animator::BuildAvatarPart(motivo::AvatarConstant* constant)
{
    // Without an avatar the animator makes an empty constant of its own, so the code after this
    // has one to work with. The flag tells ReleaseRuntimeSet to destroy it; a constant from an
    // avatar asset stays with the asset.
    if (constant == nullptr)
    {
        constant = static_cast<motivo::AvatarConstant*>(m_Allocator.Allocate(sizeof(motivo::AvatarConstant), alignof(motivo::AvatarConstant)));
        if (constant == nullptr)
            return;
        new (constant) motivo::AvatarConstant();
        m_OwnsAvatarConstant = true;
    }
    m_AvatarConstant = constant;
    m_AvatarMemory = motivo::BuildAvatarMemory(m_Allocator);
    m_AvatarInput = motivo::BuildAvatarInput(m_Allocator);
    m_AvatarWorkspace = motivo::BuildAvatarWorkspace(*constant, m_Allocator);
    m_AvatarOutput = motivo::BuildAvatarOutput(*constant, m_HasTransformHierarchy, m_Allocator);

    Transform& transform = GetTransform();
    // GetAvatarRoot reads m_AvatarConstant, so that field has to be set first.
    m_AvatarRoot = &GetAvatarRoot();
    // Without a hierarchy only the exposed transforms are bound. With one, a human avatar gets a
    // skeleton binding, and other avatars need neither.
    if (!m_HasTransformHierarchy)
        m_ExposedTransforms = BindExposedTransforms(*m_AvatarRoot, *constant, m_Allocator);
    else if (motivo::AvatarIsHuman(constant))
        m_AvatarBinding = BindAvatarSkeleton(*m_AvatarRoot, *constant, m_Allocator);
    if (m_AvatarMemory != nullptr)
    {
        // Starts from where the object stands, so root motion continues from there.
        // OnTransformChanged keeps this placement up to date afterwards.
        m_AvatarMemory->m_AvatarX.t = Lane(transform.GetPosition(), 0.0f);
        const Quaternionf q = transform.GetRotation();
        m_AvatarMemory->m_AvatarX.q = {q.x, q.y, q.z, q.w};
        m_AvatarMemory->m_AvatarX.s = Lane(transform.GetWorldScaleLossy(), 1.0f);
    }
}

void Animator::BuildControllerPart(motivo::ControllerConstant* constant, AnimationSetBindings* set)
{
    // The avatar part can end with some allocations missing. Stopping here leaves the animator
    // unbound, and ReleaseRuntimeSet frees what was made.
    if (m_AvatarMemory == nullptr || m_AvatarWorkspace == nullptr || m_AvatarOutput == nullptr || m_AvatarInput == nullptr)
        return;
    m_ControllerConstant = constant;
    // Borrowed from the controller, so ReleaseRuntimeSet sets the pointer to null without
    // destroying the set.
    m_AnimationSet = set;
    const motivo::AnimationSet& animationSet = *set->animationSet;
    m_BoundValues = m_HasTransformHierarchy
                        ? BindAnimationSetToTransforms(*set, *m_AvatarRoot, m_AvatarConstant, constant, m_AllowConstantClipSamplingOptimization, m_Allocator)
                        : BindAnimationSetToAvatar(*set, *m_AvatarRoot, m_AvatarConstant, constant, m_AllowConstantClipSamplingOptimization, m_Allocator);
    if (m_BoundValues == nullptr)
        return;
    const motivo::ValueArrayConstant& values = *animationSet.m_ValueConstant;
    // Built after the bound values, because it needs their constantsPruned.
    m_AnimationSetMemory = motivo::CreateAnimationSetMemory(animationSet, m_BoundValues->constantsPruned, m_Allocator);
    m_AvatarWorkspace->m_ControllerWorkspace = motivo::BuildControllerWorkspace(*constant, *m_AvatarConstant, animationSet, values, m_Allocator);
    m_AvatarOutput->m_DynamicValues = motivo::BuildValueArray(values, m_Allocator);
    // One request slot per layer, indexed by layer in GotoState. A controller without layers has
    // none, and the test further down does not take that for a failure.
    if (constant->m_LayerCount > 0)
    {
        m_AvatarInput->m_GotoStateRequests = static_cast<motivo::GotoStateInfo*>(
            m_Allocator.Allocate(sizeof(motivo::GotoStateInfo) * constant->m_LayerCount, alignof(motivo::GotoStateInfo)));
        if (m_AvatarInput->m_GotoStateRequests != nullptr)
            for (uint32_t i = 0; i < constant->m_LayerCount; ++i)
                new (&m_AvatarInput->m_GotoStateRequests[i]) motivo::GotoStateInfo();
    }
    if (m_AnimationSetMemory == nullptr || m_AvatarWorkspace->m_ControllerWorkspace == nullptr || m_AvatarOutput->m_DynamicValues == nullptr ||
        (constant->m_LayerCount > 0 && m_AvatarInput->m_GotoStateRequests == nullptr))
        return; // stays unbound: the controller memory is what marks a bound set
    m_AvatarMemory->m_ControllerMemory.Set(motivo::BuildControllerMemory(*constant, *m_AvatarConstant, values, m_Allocator));
}

// The listeners are told before the memory goes, while the set still exists.
void Animator::ClearRuntimeSet()
{
    // Whoever keeps indexes into the bound set (a skinned mesh's skeleton table) drops them.
    FireEventCallbacks(kObjectEventAnimatorClearBinding);
    ReleaseRuntimeSet();
}

void Animator::ReleaseRuntimeSet()
{
    motivo::DestroyAnimationSetMemory(m_AnimationSetMemory, m_Allocator);
    DestroyAnimatorBoundValues(m_BoundValues, m_Allocator);
    DestroyExposedTransformList(m_ExposedTransforms, m_Allocator);
    m_ExposedTransforms = nullptr;
    DestroyAvatarSkeletonBinding(m_AvatarBinding, m_Allocator);
    m_AvatarBinding = nullptr;
    // The controller workspace hangs off the avatar workspace, so it is freed first, while the
    // pointer to it can still be read. The controller memory below goes before the avatar memory
    // for the same reason.
    if (m_AvatarWorkspace != nullptr)
        motivo::FreeControllerWorkspace(m_AvatarWorkspace->m_ControllerWorkspace, m_Allocator);
    motivo::FreeAvatarOutput(m_AvatarOutput, m_Allocator);
    // The input's goto-state requests go with it.
    motivo::FreeAvatarInput(m_AvatarInput, m_Allocator);
    // A memory made one image holds its controller memory inside.
    if (m_AvatarMemory != nullptr && m_MemoryBlobSize == 0)
        motivo::FreeControllerMemory(m_AvatarMemory->m_ControllerMemory.Get(), m_Allocator);
    motivo::FreeAvatarMemory(m_AvatarMemory, m_Allocator);
    m_MemoryBlobSize = 0;
    motivo::FreeAvatarWorkspace(m_AvatarWorkspace, m_Allocator);
    // The constant was built with placement new, so its destructor is called by hand before the
    // block goes back to the allocator.
    if (m_OwnsAvatarConstant && m_AvatarConstant != nullptr)
    {
        m_AvatarConstant->~AvatarConstant();
        m_Allocator.Deallocate(m_AvatarConstant);
    }
    m_OwnsAvatarConstant = false;
    // Clearing the pointers makes IsBound false and lets a second release find nothing left to
    // free. The destructor relies on this when the set was cleared earlier.
    m_AvatarConstant = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarMemory = nullptr;
    m_AvatarWorkspace = nullptr;
    m_ControllerConstant = nullptr;
    m_AnimationSetMemory = nullptr;
    m_BoundValues = nullptr;
    m_AnimationSet = nullptr;
    m_AvatarRoot = nullptr;
    m_AvatarDependency.Detach();
    m_ControllerDependency.Detach();
}

// Used when the avatar, the controller or the hierarchy setting changes, since each has a part in
// what gets bound. Registration is looked at again because a controller may have been set or
// removed.
void Animator::Rebind()
{
    BuildRuntimeSet();
    InitVisibility();
    UpdateRegistration();
}

void Animator::UpdateRegistration()
{
    // Goes by the controller's instance ID, not by whether it resolves or binds, so an animator
    // can be listed while it is still unbound. The manager is called only when wanted and actual
    // state differ.
    const bool wanted = m_Controller.GetInstanceID() != 0 && m_IsAddedToManager;
    const bool listed = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    if (wanted && !listed)
        AddToManager();
    else if (listed && !wanted)
        RemoveFromManager();
}

void Animator::OnTransformChanged(int flags)
{
    if (!IsBound())
        return;
    Transform& transform = GetTransform();
    // Bit 1 stands for position, bit 2 for rotation and bit 8 for scale, so flags of 3 refresh
    // position and rotation and keep the stored scale.
    if (flags & 1)
        m_AvatarMemory->m_AvatarX.t = Lane(transform.GetPosition(), 0.0f);
    if (flags & 2)
    {
        const Quaternionf q = transform.GetRotation();
        m_AvatarMemory->m_AvatarX.q = {q.x, q.y, q.z, q.w};
    }
    if (flags & 8)
        m_AvatarMemory->m_AvatarX.s = Lane(transform.GetWorldScaleLossy(), 1.0f);
}

void Animator::SetController(RuntimeAnimatorController* controller)
{
    // Instance IDs are compared, with 0 for null, so setting the same controller again keeps the
    // running states and parameter values.
    const int id = controller ? controller->GetInstanceID() : 0;
    if (id == m_Controller.GetInstanceID())
        return;
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    Rebind();
}

void Animator::SetAvatar(Avatar* avatar)
{
    const int id = avatar ? avatar->GetInstanceID() : 0;
    if (id == m_Avatar.GetInstanceID())
        return;
    m_Avatar = PPtr<Avatar>(avatar);
    Rebind();
}

void Animator::SetHasTransformHierarchy(bool has)
{
    if (has == m_HasTransformHierarchy)
        return;
    m_HasTransformHierarchy = has;
    Rebind();
}

const motivo::AvatarConstant* Animator::GetAvatarConstant(bool bindOnDemand)
{
    // The avatar part is enough here, so the test is on the avatar memory and not on IsBound. If
    // nothing can be bound, the avatar asset's own constant is returned, or null without one.
    if (m_AvatarMemory == nullptr && bindOnDemand)
        BuildRuntimeSet();
    if (m_AvatarConstant != nullptr)
        return m_AvatarConstant;
    Avatar* avatar = m_Avatar.Resolve();
    return avatar ? avatar->GetAsset() : nullptr;
}

const motivo::SkeletonPose* Animator::GetGlobalSkeletonPose() const
{
    // The pose is handed out only once WriteValues has made it global and set the ready flag.
    // SetVisible takes the flag back before it evaluates again.
    if (m_AvatarConstant == nullptr || m_AvatarMemory == nullptr || !m_AvatarMemory->m_SkeletonPoseOutputReady || m_AvatarOutput == nullptr)
        return nullptr;
    return m_AvatarOutput->m_SkeletonPoseOutput;
}

void Animator::SetCullingMode(int mode)
{
    if (mode == m_CullingMode)
        return;
    m_CullingMode = mode;
    InitVisibility();
}

void Animator::SetUpdateMode(int mode)
{
    if (mode == m_UpdateMode)
        return;
    m_UpdateMode = mode;
    RemoveFromManager();
    AddToManager();
}

namespace
{
void RendererEventCallback(void* animator, Object* renderer, int event)
{
    // Registered on renderers alone, which is why the object can be cast to one.
    static_cast<Animator*>(animator)->OnRendererEvent(*static_cast<Renderer*>(renderer), event);
}
} // namespace

void Animator::UnregisterRenderers()
{
    // A callback is removed by the same function and animator it was added with, so this has to
    // match the call in InitVisibility.
    for (Renderer* renderer : m_VisibilityRenderers)
        renderer->RemoveEventCallback(&RendererEventCallback, this);
    m_VisibilityRenderers.clear();
}

void Animator::InitVisibility()
{
    if (GetGameObjectPtr() == nullptr || !IsActiveInHierarchy())
        return;
    // Old registrations go first, so a repeated call does not register a renderer twice, and
    // renderers that have left the hierarchy are dropped.
    UnregisterRenderers();
    // Stored modes other than 1 animate always.
    if (m_CullingMode != 1)
    {
        m_Visible = true;
        return;
    }
    std::vector<Transform*> transforms;
    CollectHierarchyTransforms(GetTransform(), transforms);
    for (Transform* transform : transforms)
        if (Renderer* renderer = transform->GetComponent<Renderer>())
        {
            m_VisibilityRenderers.push_back(renderer);
            renderer->AddEventCallback(&RendererEventCallback, this);
        }
    // With renderers, the visibility waits for their next report.
    if (m_VisibilityRenderers.empty())
        m_Visible = false;
}

// A renderer that becomes visible settles the matter at once. When one disappears or is destroyed,
// the remaining ones are asked, so the animator stays visible as long as one of them is.
void Animator::OnRendererEvent(Renderer& renderer, int event)
{
    if (event == kObjectEventBecameVisible)
    {
        SetVisible(true);
        return;
    }
    if (event == kObjectEventWillDestroy)
    {
        for (size_t i = 0; i < m_VisibilityRenderers.size(); ++i)
            if (m_VisibilityRenderers[i] == &renderer)
            {
                // The last entry fills the gap, since the order of the list does not matter. This
                // happens before the loop below, which therefore does not ask the renderer that is
                // being destroyed.
                m_VisibilityRenderers[i] = m_VisibilityRenderers.back();
                m_VisibilityRenderers.pop_back();
                break;
            }
    }
    else if (event != kObjectEventBecameInvisible)
        return;
    bool any = false;
    for (Renderer* other : m_VisibilityRenderers)
        any = any || other->IsVisibleInScene();
    SetVisible(any);
}

void Animator::SetVisible(bool visible)
{
    // Compared with the old value before it is overwritten, so the extra evaluation runs on the
    // change from hidden to visible and not on repeated reports.
    const bool became = visible && !m_Visible;
    m_Visible = visible;
    if (!became || !IsPlayModeActive() || (m_NormalListIndex == -1 && m_PhysicsListIndex == -1))
        return;
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time ? (m_UpdateMode == 1 ? time->GetFixedDeltaTime() : time->GetDeltaTime()) : 0.0f;
    // A time step of 0 writes no pose; the animator then waits for its next regular step.
    if (dt == 0.0f || !EnsureBound())
        return;
    // The first visible frame shows a current pose: written now, stepped when it never was.
    const bool firstEval = m_AvatarMemory->m_FirstEval;
    // The old flag is saved above because it decides whether this call steps, while the flag
    // itself is raised for the evaluation in either case. FinishWrite lowers it again after a step
    // with a time other than 0.
    m_AvatarMemory->m_FirstEval = true;
    m_AvatarMemory->m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAnimators(&self, 1, dt, firstEval, true, 0.0f);
}

Vector3f Animator::GetRootPosition() const
{
    if (m_AvatarMemory == nullptr)
        return {0.0f, 0.0f, 0.0f};
    const math::float4& t = m_AvatarMemory->m_AvatarX.t;
    return {t.x, t.y, t.z};
}

Quaternionf Animator::GetRootRotation() const
{
    // Stored rotations need not have length 1, so they are normalized on reading, with the
    // identity for one that cannot be.
    return m_AvatarMemory ? NormalizedOrIdentity(m_AvatarMemory->m_AvatarX.q) : Quaternionf::identity();
}

void Animator::SetRootPosition(const Vector3f& position)
{
    if (m_AvatarMemory != nullptr)
        m_AvatarMemory->m_AvatarX.t = Lane(position, 0.0f);
}

void Animator::SetRootRotation(const Quaternionf& rotation)
{
    if (m_AvatarMemory == nullptr)
        return;
    // The zero quaternion is no rotation, so the identity is stored instead. Other values are kept
    // as given and normalized when read.
    const Quaternionf stored = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 0.0f ? Quaternionf::identity() : rotation;
    m_AvatarMemory->m_AvatarX.q = {stored.x, stored.y, stored.z, stored.w};
}

// ---- Stepping

void Animator::PrepareStep(float dt)
{
    // Kept even while unbound; FinishWrite hands it to the recorder and uses it to decide about
    // the first-evaluation flag.
    m_StepDeltaTime = dt;
    if (m_AvatarInput == nullptr)
        return;
    // A negative speed in this mode moves the recorder's cursor instead of running the state
    // machines backwards: with the cursor at 5.0, speed -1 and a step of 0.1, the jump goes to
    // 4.9. Otherwise the step is scaled by the speed, and a negative speed gives a negative time.
    if (m_RecorderMode == 2 && m_Speed < 0.0f)
        JumpToPlaybackTime(m_Recorder.CursorTime() + m_Speed * dt);
    else
        m_AvatarInput->m_DeltaTime = m_Speed * dt;
    // Playing back (or scrubbing back while recording) advances only by what the last jump to a
    // recorded frame left over.
    if (IsPlayingBack())
    {
        // Replaces the time set above and is then zeroed, so what a jump left over is used for one
        // step only.
        m_AvatarInput->m_DeltaTime = m_PlaybackDeltaTime;
        m_PlaybackDeltaTime = 0.0f;
    }
}

void Animator::EvaluateStep()
{
    // Cleared before the bound test, so an unbound animator, or one without root motion, reports
    // no movement instead of the last step's.
    m_DeltaPosition = {0.0f, 0.0f, 0.0f};
    m_DeltaRotation = Quaternionf::identity();
    if (!IsBound())
        return;
    const motivo::AnimationSet& set = *m_AnimationSet->animationSet;
    // The state machines run before the controller is evaluated, so the evaluation sees this
    // step's states and blend weights in the shared workspace.
    motivo::EvaluateStateMachines(m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant, set);
    motivo::EvaluationBindings bindings;
    bindings.m_ValueConstant = set.m_ValueConstant;
    bindings.m_DefaultValues = m_BoundValues->defaultValues;
    // The cast requires the bound node slots to have the same layout as motivo::NodeValueSlots; a
    // change to one has to be made in the other. WriteValues does the same.
    bindings.m_NodeValueSlots = reinterpret_cast<const motivo::NodeValueSlots*>(m_BoundValues->skeletonNodeValues);
    bindings.m_LayerKeepsRootMotion = m_BoundValues->layerMasksRootMotionBone;
    bindings.m_AvatarConstant = m_AvatarConstant;
    bindings.m_ControllerConstant = m_ControllerConstant;
    bindings.m_AnimationSet = &set;
    motivo::EvaluateController(bindings, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, *m_AnimationSetMemory);

    const bool human = motivo::AvatarIsHuman(m_AvatarConstant);
    const bool rootMotion = motivo::AvatarHasRootMotion(m_AvatarConstant);
    if ((human || rootMotion) && m_AvatarOutput->m_RootMotion != nullptr)
    {
        if (human)
        {
            // The match target in the rig's size; target matching corrects this step's motion.
            math::float4& target = m_AvatarOutput->m_RootMotion->m_TargetX.t;
            const float scale = m_AvatarConstant->m_Human->m_Scale;
            target = {target.x * scale, target.y * scale, target.z * scale, target.w};
            // Runs before the deltas are read from m_DX below, so they include the correction.
            UpdateTargetMatching();
            m_CompleteMatch = false;
        }
        const math::xform& avatarX = m_AvatarMemory->m_AvatarX;
        const math::xform& dx = m_AvatarOutput->m_RootMotion->m_DX;
        const float scale = human ? m_AvatarConstant->m_Human->m_Scale : 1.0f;
        // The deltas are worked out from the placement before IntegrateRootMotion is called, so
        // they describe the step from the old placement. The movement is scaled first and then
        // turned: 0.1 forward at object scale 2 and human scale 0.9 gives 0.18 along the object's
        // own forward axis.
        const Quaternionf r = NormalizedOrIdentity(avatarX.q);
        const Vector3f local{dx.t.x * avatarX.s.x * scale, dx.t.y * avatarX.s.y * scale, dx.t.z * avatarX.s.z * scale};
        m_DeltaPosition = RotateVectorByQuat(r, local);
        m_DeltaRotation = NormalizedOrIdentity(dx.q);
        motivo::IntegrateRootMotion(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace);
        if (human)
            PublishHumanTargets();
    }
}

// One source moves the root, tried in this order: the recording, a script with its own handler,
// root motion, then plain curves on the root. A script comes before the m_ApplyRootMotion test, so
// it is called even when that setting is off.
void Animator::ApplyRootMotion()
{
    if (!IsBound() || GetGameObjectPtr() == nullptr)
        return;
    Transform& transform = GetTransform();
    const bool rootMotion = motivo::AvatarIsHuman(m_AvatarConstant) || motivo::AvatarHasRootMotion(m_AvatarConstant);
    const bool rootCurves = HasRootTransformBinding(*m_BoundValues) && m_AvatarOutput->m_DynamicValues != nullptr;
    if (IsPlayingBack())
    {
        // The recording holds where the root was: it is placed there, and neither scripts nor
        // bodies move it.
        if (rootMotion && m_ApplyRootMotion)
        {
            const math::float4& t = m_AvatarMemory->m_AvatarX.t;
            transform.SetPositionAndRotation({t.x, t.y, t.z}, NormalizedOrIdentity(m_AvatarMemory->m_AvatarX.q));
        }
        else if (rootCurves)
            WriteRootTransform(*m_BoundValues, *m_AvatarOutput->m_DynamicValues, transform);
        return;
    }
    if (GetGameObject().GetMessageInterest() & kInterestAnimatorMove)
    {
        // The script moves the object itself.
        MessageData none;
        GetGameObject().SendMessageToComponents(kOnAnimatorMove, none);
        // The script may have cleared or rebuilt the set, and the code below reads the avatar
        // memory.
        if (!IsBound())
            return;
    }
    else if (rootMotion && m_ApplyRootMotion)
    {
        const Quaternionf rotation = NormalizedOrIdentity(m_AvatarMemory->m_AvatarX.q);
        AnimatorMoveData record = {m_DeltaPosition, rotation, m_AvatarOutput->m_RootMotion ? m_AvatarOutput->m_RootMotion->m_GravityWeight : 0.0f,
                                   false};
        // The record is passed by address and lives on the stack, so a receiver has to finish with
        // it during the call. Setting hasBeenHandled there keeps the transform from being placed a
        // second time.
        MessageData data(kMessageParamAnimatorMove, reinterpret_cast<intptr_t>(&record));
        GetGameObject().SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
        if (!record.hasBeenHandled)
        {
            const math::float4& t = m_AvatarMemory->m_AvatarX.t;
            transform.SetPositionAndRotation({t.x, t.y, t.z}, rotation);
        }
    }
    else if (rootCurves)
        WriteRootTransform(*m_BoundValues, *m_AvatarOutput->m_DynamicValues, transform);
    // Reads back where the object ended up, which may differ from the computed placement when a
    // script or another component moved it. The next step starts from there.
    m_AvatarMemory->m_AvatarX.t = Lane(transform.GetPosition(), 0.0f);
    const Quaternionf q = transform.GetRotation();
    m_AvatarMemory->m_AvatarX.q = {q.x, q.y, q.z, q.w};
}

void Animator::FireAnimationEvents()
{
    if (!m_FireEvents || !IsBound())
        return;
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    if (controller == nullptr)
        return;
    // The clip list is fetched once, when a record first needs it.
    RuntimeAnimatorController::AnimationClips clips;
    bool fetched = false;
    // A handler may clear the runtime set: the set and the count are read again for each record.
    for (int32_t i = 0; IsBound() && i < m_AvatarWorkspace->m_ControllerWorkspace->m_ClipInfoCount; ++i)
    {
        // Copied, because a handler may free the workspace that holds the record while the loop is
        // still using it.
        const motivo::ClipPlaybackInfo info = m_AvatarWorkspace->m_ControllerWorkspace->m_ClipInfos[i];
        if (!fetched && info.m_ClipID >= 0)
        {
            clips = controller->GetAnimationClips();
            fetched = true;
        }
        AnimationClip* clip = info.m_ClipID >= 0 && size_t(info.m_ClipID) < clips.size() ? clips[info.m_ClipID].Resolve() : nullptr;
        if (clip == nullptr || !clip->HasEvents())
            continue;
        // A clip played in reverse passes its two times swapped, so the interval runs in the
        // clip's own direction.
        if (info.m_Reverse)
            FireClipEvents(*clip, info.m_Time, info.m_PreviousTime, *this);
        else
            FireClipEvents(*clip, info.m_PreviousTime, info.m_Time, *this);
    }
}

void Animator::WriteValues()
{
    // A human animator written in its IK passes is not written again.
    if (!m_DoWrite || !IsBound())
        return;
    // Lowered at once, so a second call in the same step does nothing until the flag is raised
    // again.
    m_DoWrite = false;
    if (m_HasTransformHierarchy)
    {
        // The skeleton pose is written before the curve values, so where both touch a transform
        // the curve value is the one that stays.
        if (m_AvatarBinding != nullptr && m_AvatarOutput->m_SkeletonPoseOutput != nullptr)
            WriteSkeletonLocalPose(*m_AvatarBinding, *m_AvatarOutput->m_SkeletonPoseOutput);
        WriteTransformValues(*m_BoundValues, *m_AvatarOutput->m_DynamicValues, nullptr);
        return;
    }
    // Without a hierarchy the pose goes into memory: the animated nodes from the values (node 0
    // is the root's own placement), the rest from the avatar's skeleton pose, then made global.
    const motivo::Skeleton* skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    const motivo::SkeletonPose* defaults = m_AvatarConstant->m_AvatarSkeletonPose.Get();
    motivo::SkeletonPose* pose = m_AvatarOutput->m_SkeletonPoseOutput;
    // The pose must have room for each skeleton node. When something is missing, the ready flag
    // stays as it was and no new pose is announced.
    if (skeleton == nullptr || skeleton->m_Count == 0 || defaults == nullptr || pose == nullptr || pose->m_Count < skeleton->m_Count)
        return;
    const bool human = motivo::AvatarIsHuman(m_AvatarConstant);
    motivo::ValuesToSkeletonPose(*skeleton, *defaults, *m_AvatarOutput->m_DynamicValues,
                                 reinterpret_cast<const motivo::NodeValueSlots*>(m_BoundValues->skeletonNodeValues), *pose,
                                 human ? m_AvatarConstant->m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    // Node 0 has to be set before the poses are made global, because the placement of the root
    // carries down to its children. A human avatar keeps the value that is already in the pose.
    if (!human)
        pose->m_X[0] = m_AvatarMemory->m_AvatarX;
    // Reads and writes the same pose, so from here on it holds global placements and no longer
    // local ones.
    motivo::SkeletonPoseComputeGlobal(*skeleton, *pose, *pose);
    m_AvatarMemory->m_SkeletonPoseOutputReady = true;
}

void Animator::FinishWrite()
{
    // Tested again because scripts and event handlers may have cleared the set or switched the
    // object off since evaluation.
    if (!IsBound() || GetGameObjectPtr() == nullptr || !IsActiveInHierarchy())
        return;
    if (m_HasTransformHierarchy)
        NotifyAnimatedTransforms(*m_AvatarRoot, *m_BoundValues, m_AvatarBinding, false);
    else if (const motivo::SkeletonPose* pose = GetGlobalSkeletonPose())
        if (m_ExposedTransforms != nullptr)
            WriteExposedTransforms(*m_ExposedTransforms, *pose);
    WriteFloatValues(*m_BoundValues, *m_AvatarOutput->m_DynamicValues);
    WriteObjectReferenceValues(*m_BoundValues, *m_AvatarOutput->m_DynamicValues);
    RecordFrame(m_StepDeltaTime);
    // A step of 0 leaves the flag raised, so the next step that moves time still counts as the
    // first.
    if (m_StepDeltaTime != 0.0f)
        m_AvatarMemory->m_FirstEval = false;
}

void Animator::Update(float deltaTime)
{
    // NaN or infinity would spread through the state times and the root placement and stay there,
    // so such a step is refused before it reaches them.
    if (!std::isfinite(deltaTime))
    {
        ErrorString("Animator.Update: the time step is not a finite number");
        return;
    }
    Animator* self = this;
    UpdateAnimators(&self, 1, deltaTime, true, true, 0.0f);
}

void Animator::SetSpeed(float speed)
{
    if (!std::isfinite(speed))
    {
        ErrorString("Animator.speed: the value is not a finite number");
        return;
    }
    m_Speed = speed;
}

// ---- Parameters

int Animator::FindParameter(uint32_t id, bool setter, uint32_t type, int32_t& index)
{
    index = -1;
    if (setter && IsPlayingBack())
        return kAnimatorInPlaybackMode;
    if (!EnsureBound())
        return kAnimatorNotBound;
    const motivo::ValueArrayConstant* values = m_ControllerConstant->m_Values.Get();
    const int32_t position = motivo::FindValueIndexByID(values, id);
    if (position < 0)
        return kParameterDoesNotExist;
    const motivo::AnimationSet& set = *m_AnimationSet->animationSet;
    if (setter && uint32_t(position) < set.m_ControllerValueCount && set.m_ControllerValueMap[position] != -1)
        return kParameterIsControlledByCurve;
    const uint32_t actual = values->m_ValueArray[position].m_Type;
    // A bool request also accepts triggers, which are kept among the bool values. The other types
    // have to match exactly.
    const bool matches = type == motivo::kBoolType ? (actual == motivo::kBoolType || actual == motivo::kTriggerType) : actual == type;
    if (!matches)
        return kParameterTypeMismatch;
    // The position counts through all parameters, while the index counts within one type. With a
    // float, a bool and another float, the second float has position 2 and index 1.
    index = int32_t(values->m_ValueArray[position].m_Index);
    return kParameterOK;
}

int Animator::SetFloat(uint32_t id, float value)
{
    int32_t index;
    const int code = FindParameter(id, true, motivo::kFloatType, index);
    if (code == kParameterOK)
        GetControllerMemory()->m_Values->m_FloatValues[index] = value;
    return code;
}

int Animator::SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime)
{
    if (!std::isfinite(dampTime) || !std::isfinite(deltaTime))
    {
        ErrorString("Animator.SetFloat: the damp time or the time step is not a finite number");
        return kParameterOK;
    }
    // Moves a part of the way to the target, t / (dampTime + t). From 0 towards 10 with a damp
    // time of 0.1 and a step of 0.1 that is half, so 5 is stored. A step of 0 keeps the current
    // value, and a damp time of 0 or less sets the target directly.
    if (dampTime > 0.0f)
    {
        float current = 0.0f;
        // The code can be ignored here: current is 0 on failure, and SetFloat below returns its
        // own code for the same parameter.
        GetFloat(id, current);
        const float t = std::fabs(deltaTime);
        value = current + t * (value - current) / (dampTime + t);
    }
    return SetFloat(id, value);
}

int Animator::GetFloat(uint32_t id, float& value)
{
    int32_t index;
    const int code = FindParameter(id, false, motivo::kFloatType, index);
    value = code == kParameterOK ? GetControllerMemory()->m_Values->m_FloatValues[index] : 0.0f;
    return code;
}

int Animator::SetBool(uint32_t id, bool value)
{
    int32_t index;
    const int code = FindParameter(id, true, motivo::kBoolType, index);
    if (code == kParameterOK)
        GetControllerMemory()->m_Values->m_BoolValues[index] = value;
    return code;
}

int Animator::GetBool(uint32_t id, bool& value)
{
    int32_t index;
    const int code = FindParameter(id, false, motivo::kBoolType, index);
    // The value is read only when the code is OK, since the index is -1 otherwise; on failure the
    // caller gets false.
    value = code == kParameterOK && GetControllerMemory()->m_Values->m_BoolValues[index];
    return code;
}

int Animator::SetInteger(uint32_t id, int32_t value)
{
    int32_t index;
    const int code = FindParameter(id, true, motivo::kIntType, index);
    if (code == kParameterOK)
        GetControllerMemory()->m_Values->m_IntValues[index] = value;
    return code;
}

int Animator::GetInteger(uint32_t id, int32_t& value)
{
    int32_t index;
    const int code = FindParameter(id, false, motivo::kIntType, index);
    value = code == kParameterOK ? GetControllerMemory()->m_Values->m_IntValues[index] : 0;
    return code;
}

int Animator::SetTrigger(uint32_t id)
{
    // Works through SetBool because FindParameter lets triggers pass as bools. It follows that a
    // plain bool parameter is accepted here as well.
    return SetBool(id, true);
}

int Animator::ResetTrigger(uint32_t id)
{
    return SetBool(id, false);
}

int Animator::IsParameterControlledByCurve(uint32_t id)
{
    if (!EnsureBound())
        return kAnimatorNotBound;
    const int32_t position = motivo::FindValueIndexByID(m_ControllerConstant->m_Values.Get(), id);
    if (position < 0)
        return kParameterDoesNotExist;
    const motivo::AnimationSet& set = *m_AnimationSet->animationSet;
    // Returns a code and not a truth value: kParameterOK means that the parameter exists and no
    // curve drives it. An entry of -1 in the map stands for "no curve".
    return uint32_t(position) < set.m_ControllerValueCount && set.m_ControllerValueMap[position] != -1 ? kParameterIsControlledByCurve : kParameterOK;
}

std::string Animator::ParameterErrorText(int code, const std::string& name)
{
    switch (code)
    {
    case kParameterTypeMismatch:
        return "Parameter type '" + name + "' does not match.";
    case kParameterDoesNotExist:
        return "Parameter '" + name + "' does not exist.";
    case kParameterIsControlledByCurve:
        return "Parameter '" + name + "' is controlled by a curve.";
    // The playback and not-bound codes have no text, so callers have to expect an empty string for
    // a call that failed.
    default:
        return std::string();
    }
}

std::string Animator::ParameterErrorTextByHash(int code, uint32_t id)
{
    // The hash is printed as a signed number, as in the state info, so 4294967295 appears as "Hash
    // -1".
    return ParameterErrorText(code, "Hash " + std::to_string(int32_t(id)));
}

// ---- Layers

int Animator::GetLayerCount() const
{
    return IsBound() ? int(m_ControllerConstant->m_LayerCount) : 0;
}

// Logs only for an index out of range. An unbound animator and a layer without a state machine
// give false silently, so callers return their defaults without adding an error.
bool Animator::ValidateLayerIndex(int layer) const
{
    if (!IsBound())
        return false;
    if (layer < 0 || layer >= int(m_ControllerConstant->m_LayerCount))
    {
        ErrorString("Invalid Layer Index");
        return false;
    }
    return m_ControllerConstant->m_LayerArray[layer]->m_StateMachineIndex != motivo::kNoStateMachine;
}

std::string Animator::GetLayerName(int layer) const
{
    if (!ValidateLayerIndex(layer))
        return std::string();
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    return controller ? controller->StringFromID(m_ControllerConstant->m_LayerArray[layer]->m_Binding) : std::string();
}

float Animator::GetLayerWeight(int layer) const
{
    // For a layer that cannot be read, the base layer reports full weight and others report none.
    if (!ValidateLayerIndex(layer))
        return layer == 0 ? 1.0f : 0.0f;
    return GetControllerMemory()->m_LayerWeights[layer];
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (!std::isfinite(weight))
    {
        ErrorString("Animator.SetLayerWeight: the weight is not a finite number");
        return;
    }
    // The weight is stored as given, without a clamp to 0 to 1.
    if (ValidateLayerIndex(layer))
        GetControllerMemory()->m_LayerWeights[layer] = weight;
}

// ---- States

bool Animator::LayerStateMachine(int layer, const motivo::StateMachineConstant*& machine, motivo::StateMachineMemory*& memory) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    // The layer leads to its state machine through an index, and the same index finds the
    // machine's memory. Layers with the same index therefore share states and times.
    const uint32_t index = m_ControllerConstant->m_LayerArray[layer]->m_StateMachineIndex;
    if (index >= m_ControllerConstant->m_StateMachineCount)
        return false;
    machine = m_ControllerConstant->m_StateMachineArray[index].Get();
    memory = GetControllerMemory()->m_StateMachineMemory[index].Get();
    return machine != nullptr && memory != nullptr;
}

bool Animator::GetAnimatorStateInfo(int layer, bool current, AnimatorStateInfo& info) const
{
    info = AnimatorStateInfo();
    const motivo::StateMachineConstant* machine;
    motivo::StateMachineMemory* memory;
    if (!LayerStateMachine(layer, machine, memory))
        return false;
    // Outside a transition there is no next state, so the state count is used as an index that is
    // out of range on purpose; the test below then returns false with a cleared info.
    const uint32_t state = current ? memory->m_CurrentStateIndex : (memory->m_InTransition ? memory->m_NextStateIndex : machine->m_StateConstantCount);
    if (state >= machine->m_StateConstantCount)
        return false;
    const motivo::StateConstant& constant = *machine->m_StateConstantArray[state];
    info.nameHash = int32_t(constant.m_NameID);
    info.pathHash = int32_t(constant.m_PathID);
    info.normalizedTime = current ? memory->m_CurrentStatePreviousTime : memory->m_NextStatePreviousTime;
    info.length = current ? memory->m_CurrentStateDuration : memory->m_NextStateDuration;
    info.tagHash = int32_t(constant.m_TagID);
    info.loop = constant.m_Loop;
    return true;
}

bool Animator::GetAnimatorTransitionInfo(int layer, AnimatorTransitionInfo& info) const
{
    info = AnimatorTransitionInfo();
    const motivo::StateMachineConstant* machine;
    motivo::StateMachineMemory* memory;
    if (!LayerStateMachine(layer, machine, memory) || !memory->m_InTransition)
        return false;
    // When the transition cannot be looked up, its hashes keep their defaults, but the time is
    // still filled in and the result is true.
    if (memory->m_CurrentStateIndex < machine->m_StateConstantCount)
        if (const motivo::TransitionConstant* transition =
                motivo::GetTransitionConstant(*machine, *machine->m_StateConstantArray[memory->m_CurrentStateIndex], memory->m_TransitionId))
        {
            info.nameHash = int32_t(transition->m_ID);
            info.userNameHash = int32_t(transition->m_UserID);
        }
    info.normalizedTime = memory->m_TransitionTime;
    return true;
}

bool Animator::GetAnimationClipState(int layer, bool current, std::vector<AnimatorClipWeight>& clips) const
{
    clips.clear();
    const motivo::StateMachineConstant* machine;
    motivo::StateMachineMemory* memory;
    if (!LayerStateMachine(layer, machine, memory))
        return false;
    const motivo::LayerConstant& layerConstant = *m_ControllerConstant->m_LayerArray[layer];
    const motivo::StateMachineOutput* output =
        m_AvatarWorkspace->m_ControllerWorkspace->m_StateMachineOutputs[layerConstant.m_StateMachineIndex];
    // Layers that share a state machine pick their own clips from its output by motion set.
    const uint32_t motionSet = layerConstant.m_StateMachineMotionSetIndex;
    // The blend factor is the share of the next state. At 0.25, a clip with weight 0.4 inside its
    // state is reported with 0.3 for the current state and with 0.1 for the next.
    const float factor = current ? 1.0f - output->m_BlendFactor : output->m_BlendFactor;
    const motivo::StateOutput& state = current ? output->m_CurrentState : output->m_NextState;
    // These cases are an empty list and not an error, so the result is true; false is kept for a
    // layer without a usable state machine.
    if ((!current && !memory->m_InTransition) || state.m_MotionSets == nullptr || motionSet >= output->m_MotionSetCount)
        return true;
    const motivo::MotionSetLeaves& leaves = state.m_MotionSets[motionSet];
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    const RuntimeAnimatorController::AnimationClips list = controller ? controller->GetAnimationClips() : RuntimeAnimatorController::AnimationClips();
    clips.resize(leaves.m_LeafCount);
    for (uint32_t k = 0; k < leaves.m_LeafCount; ++k)
    {
        // A leaf numbers an entry of the animation set, which names its clip in the list; an
        // entry or clip index past either list gives no clip.
        const int32_t leaf = leaves.m_ClipIndexArray[k];
        const motivo::AnimationSet& set = *m_AnimationSet->animationSet;
        const int32_t clip = leaf >= 0 && uint32_t(leaf) < set.m_ClipCount ? set.m_ClipArray[leaf].m_ClipIndex : -1;
        clips[k].clip = clip >= 0 && size_t(clip) < list.size() ? list[clip].Resolve() : nullptr;
        clips[k].weight = factor * leaves.m_WeightArray[k];
    }
    return true;
}

bool Animator::IsInTransition(int layer) const
{
    const motivo::StateMachineConstant* machine;
    motivo::StateMachineMemory* memory;
    return LayerStateMachine(layer, machine, memory) && memory->m_InTransition;
}

bool Animator::FindStateInLayers(uint32_t stateID, int& layer, int& stateIndex) const
{
    layer = -1;
    stateIndex = -1;
    if (!IsBound())
        return false;
    for (uint32_t i = 0; i < m_ControllerConstant->m_LayerCount; ++i)
    {
        const motivo::LayerConstant& constant = *m_ControllerConstant->m_LayerArray[i];
        // Layers that only take another motion set from a shared state machine are passed over,
        // since GotoState refuses them. The first layer that knows the state wins.
        if (constant.m_StateMachineMotionSetIndex != 0 || constant.m_StateMachineIndex == motivo::kNoStateMachine ||
            constant.m_StateMachineIndex >= m_ControllerConstant->m_StateMachineCount)
            continue;
        const int32_t found = motivo::StateMachineFindStateIndex(*m_ControllerConstant->m_StateMachineArray[constant.m_StateMachineIndex], stateID);
        if (found >= 0)
        {
            layer = int(i);
            stateIndex = found;
            return true;
        }
    }
    return false;
}

void Animator::GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime)
{
    // NaN and positive infinity are refused, but negative infinity passes: it marks a call that
    // gave no start time and is dealt with further down.
    if (std::isnan(normalizedTime) || normalizedTime == INFINITY || !std::isfinite(transitionDuration) || !std::isfinite(transitionTime))
    {
        ErrorString("Animator.GotoState: the time is not a finite number");
        return;
    }
    // Does not bind on demand, unlike the parameter calls; on an unbound animator the request is
    // dropped.
    if (GetControllerMemory() == nullptr)
        return;
    // A layer of -1 asks for a search. When no layer has the state, layer is still -1 afterwards,
    // and ValidateLayerIndex ends the call.
    if (layer == -1)
    {
        if (stateID == 0)
            layer = 0;
        else
        {
            int stateIndex;
            if (!FindStateInLayers(stateID, layer, stateIndex))
                ErrorString("Animator.GotoState: State could not be found");
        }
    }
    if (!ValidateLayerIndex(layer))
        return;
    const motivo::LayerConstant& constant = *m_ControllerConstant->m_LayerArray[layer];
    if (constant.m_StateMachineIndex >= m_ControllerConstant->m_StateMachineCount)
    {
        ErrorString("Animator.GotoState: Cannot find statemachine");
        return;
    }
    if (constant.m_StateMachineMotionSetIndex != 0)
    {
        ErrorString("Calling Animator.GotoState on Synchronize layer");
        return;
    }
    // Without a start time, a state that is already playing is left to run on, whether it was
    // named by its path or its short hash. Any other state starts from 0.
    if (normalizedTime == -INFINITY)
    {
        AnimatorStateInfo info;
        if (GetAnimatorStateInfo(layer, true, info) && (stateID == uint32_t(info.pathHash) || stateID == uint32_t(info.nameHash)))
            return;
        normalizedTime = 0.0f;
    }
    // The request is only noted here and carried out by a later step. There is one slot per layer,
    // so a second call before that step replaces the first.
    GetControllerMemory()->m_StateMachineMemory[constant.m_StateMachineIndex]->m_ActiveGotoState = true;
    motivo::GotoStateInfo& request = m_AvatarInput->m_GotoStateRequests[layer];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}
