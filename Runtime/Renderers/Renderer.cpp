/*
 * Ties a renderer component to the scene that draws it, reached through an interface pointer set
 * from outside. Becoming eligible only puts a renderer on a pending list; FlushPendingRenderers
 * later adds it to the scene or refreshes its node, while leaving the scene happens at once. A
 * scene handle of -1 means "not in the scene". Transform and bounds changes raise dirty flags,
 * which UpdateMatrixAndBounds reads to rebuild matrix and boxes. The setters for materials,
 * subsets and sorting keep the values derived from them in step.
 */
#include "Renderers/Renderer.h"

#include "Renderers/RendererAnimationBindings.h"

#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"

#include "Renderers/RendererSceneInterface.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/TagManager.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include "Foundation/Logging/LogAssert.h"

namespace
{
// The game object's combined message mask has this bit when a component handles
// "OnWillRenderObject".
const uint32_t kWillRenderObjectInterest = 0x10;

// Linked through each renderer's own node, so a renderer can be in it only once.
List<Renderer> gPendingRenderers;
RendererAnimationBinding* gMaterialSlotBinding = nullptr;
RendererMaterialAnimationBinding* gMaterialPropertyBinding = nullptr;
PPtr<Transform> gDefaultTransform;
// Not owned here, and null until a scene is set, so its users test it first.
RendererSceneInterface* gRendererScene = nullptr;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Renderer*>(receiver)->OnTransformChanged(int(data.data));
}

void HandleLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->OnLayersChanged();
}
}

void SetRendererSceneInterface(RendererSceneInterface* scene) { gRendererScene = scene; }
RendererSceneInterface* GetRendererSceneInterface() { return gRendererScene; }

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Renderer, &Renderer::InitializeClass, &Renderer::PostInitializeClass, &Renderer::CleanupClass)

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, 0);
    // Clips swap material slots and animate material properties through these bindings.
    if (!gMaterialSlotBinding)
    {
        // The two bindings are made and released as a pair, which is why testing the first is
        // enough. The test also keeps a second set-up from registering them twice.
        gMaterialSlotBinding = ORBEL_NEW(RendererAnimationBinding, kMemRenderer)();
        gMaterialPropertyBinding = ORBEL_NEW(RendererMaterialAnimationBinding, kMemRenderer)();
        RegisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kRendererMaterialSlotBindingType, gMaterialSlotBinding);
        RegisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kRendererMaterialPropertyBindingType, gMaterialPropertyBinding);
    }
}

void Renderer::PostInitializeClass()
{
    // The default transform needs both classes registered. If either is absent, it stays unset and
    // GetDefaultTransform answers null.
    if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
        return;
    GameObject* gameObject = CreateObjectFromCode<GameObject>(kDidCopyOrCreate);
    Transform* transform = CreateObjectFromCode<Transform>(kDidCopyOrCreate);
    if (!gameObject || !transform)
        return;
    gameObject->AddComponentInternal(transform);
    gameObject->SetHideFlags(kOrphanHideFlags);
    gDefaultTransform = PPtr<Transform>(transform);
}

void Renderer::CleanupClass()
{
    gDefaultTransform = PPtr<Transform>();
    if (gMaterialSlotBinding)
    {
        // Unregistered before deletion, so the registry does not hold pointers to freed bindings.
        UnregisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kRendererMaterialSlotBindingType);
        UnregisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kRendererMaterialPropertyBindingType);
        ORBEL_DELETE(gMaterialSlotBinding, kMemRenderer);
        ORBEL_DELETE(gMaterialPropertyBinding, kMemRenderer);
        gMaterialSlotBinding = nullptr;
        gMaterialPropertyBinding = nullptr;
    }
}

Transform* Renderer::GetDefaultTransform()
{
    return gDefaultTransform.Resolve();
}

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, RendererType type)
    : Component(label, mode), BaseRenderer(type), m_PendingNode(this)
{
}

// Talks to the scene directly instead of calling RemoveFromScene, which could also send visibility
// messages to the game object from a half-destroyed renderer.
Renderer::~Renderer()
{
    if (m_LODGroup && gRendererScene)
        gRendererScene->RemoveRendererFromLODGroup(*m_LODGroup, *this);
    m_LODGroup = nullptr;
    m_PendingNode.RemoveFromList();
    // A renderer deleted without leaving the scene first must not leave its node behind.
    if (m_SceneHandle != -1 && gRendererScene)
        gRendererScene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
}

// ---- Property block

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    // An empty block is stored as no block at all, so it counts the same as having none.
    if (block.IsEmpty())
    {
        ClearPropertyBlock();
        return;
    }
    // Copied before the old block is deleted, so passing the renderer's own block works.
    MaterialPropertyBlock* copy = ORBEL_NEW(MaterialPropertyBlock, kMemRenderer)(block);
    ORBEL_DELETE(m_CustomProperties, kMemRenderer);
    m_CustomProperties = copy;
    // Batching compares renderers by this hash, so it has to follow every change of the block.
    UpdatePropertyBlockHash();
}

void Renderer::ClearPropertyBlock()
{
    ORBEL_DELETE(m_CustomProperties, kMemRenderer);
    m_CustomProperties = nullptr;
    UpdatePropertyBlockHash();
}

// The caller gets the live block, and values written through the reference do not update the hash.
MaterialPropertyBlock& Renderer::GetOrCreatePropertyBlock()
{
    if (!m_CustomProperties)
        m_CustomProperties = ORBEL_NEW(MaterialPropertyBlock, kMemRenderer)();
    return *m_CustomProperties;
}

// The destination is overwritten in either case, so values from an earlier use do not linger.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest) const
{
    if (m_CustomProperties)
        dest = *m_CustomProperties;
    else
        dest.Clear();
}

// ---- Object and component hooks

void Renderer::OnLoadedOrCreated(int awakeMode)
{
    Component::OnLoadedOrCreated(awakeMode);
    if (!(awakeMode & kDidLoadFromMainThread))
        SetVisible(m_Renderable);
    // Queues by activity alone, even for a disabled renderer; UpdateSceneRegistration applies the
    // full eligibility test at the flush.
    SetPendingRegistration(IsActiveInHierarchy());
    // The key is not stored with the object and must be built from the loaded layer and order.
    UpdateSortingKey();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    // Materials and subset indices are stored as separate lists, so their lengths can disagree
    // after loading.
    FixSubsetIndices();
}

void Renderer::ResetForOwner()
{
    Component::ResetForOwner();
    SetMaterialCount(1);
}

void Renderer::Deactivate(int mode)
{
    Component::Deactivate(mode);
    RemoveFromScene();
    // Also leaves the pending list, or the next flush would still visit this renderer.
    m_PendingNode.RemoveFromList();
}

void Renderer::SetGameObjectMessageInterest(uint32_t mask)
{
    // Outside the scene nothing is lost: RefreshSceneNode reads the same bit from the game object
    // when the renderer is registered.
    if (IsInScene() && gRendererScene)
        gRendererScene->SetNodeWillRenderObject(m_SceneHandle, (mask & kWillRenderObjectInterest) != 0);
}

int Renderer::GetLayer() const
{
    GameObject* gameObject = const_cast<Renderer*>(this)->GetGameObjectPtr();
    return gameObject ? int(gameObject->GetLayer()) : 0;
}

// ---- Scene membership

bool Renderer::IsEligibleForScene()
{
    if (!m_Enabled || !m_Renderable)
        return false;
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->IsActiveInHierarchy();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passes the unchanged flag only to have eligibility judged again with the new enabled state.
    SetVisible(m_Renderable);
}

void Renderer::SetVisible(bool renderable)
{
    m_Renderable = renderable;
    const bool eligible = IsEligibleForScene();
    // Switching on and off before a flush ends here with the renderer still queued; the flush then
    // finds it ineligible and does not add it.
    if (eligible == IsInScene())
        return;
    if (eligible)
    {
        SetPendingRegistration(true);
        return;
    }
    RemoveFromScene();
    m_PendingNode.RemoveFromList();
    FireEventCallbacks(kObjectEventBecameInvisible);
}

void Renderer::SetPendingRegistration(bool pending)
{
    // Adding a node that is already linked is avoided, so repeated requests before a flush cost
    // nothing.
    if (!pending)
        m_PendingNode.RemoveFromList();
    else if (!m_PendingNode.IsInList())
        gPendingRenderers.push_back(m_PendingNode);
}

void Renderer::FlushPendingRenderers()
{
    // Renderers whose bounds change every frame queue themselves again while they are
    // registered: they wait for the next flush.
    List<Renderer> flushing;
    flushing.splice_back(gPendingRenderers);
    while (!flushing.empty())
    {
        ListNode<Renderer>* node = flushing.front();
        // Unlinked before the update, so that the renderer can put itself on the pending list
        // again while it is being updated.
        node->RemoveFromList();
        node->GetOwner()->UpdateSceneRegistration();
    }
}

void Renderer::UpdateSceneRegistration()
{
    if (!IsEligibleForScene())
    {
        RemoveFromScene();
        return;
    }
    if (!gRendererScene)
        return;
    if (m_SceneHandle == -1)
    {
        // The scene may refuse with -1; the renderer then stays outside and there is no node to
        // refresh.
        m_SceneHandle = gRendererScene->AddRenderer(*this, GetLayer(), GetWorldAABB());
        if (m_SceneHandle == -1)
            return;
    }
    // Needed for new nodes too, since AddRenderer receives neither the will-render flag nor the
    // LOD data.
    RefreshSceneNode();
}

// Expects a scene and a valid handle, which UpdateSceneRegistration makes sure of before calling.
// Without an LOD group, index and mask are both 0.
void Renderer::RefreshSceneNode()
{
    GameObject* gameObject = GetGameObjectPtr();
    const bool willRender = gameObject && (gameObject->GetMessageInterest() & kWillRenderObjectInterest) != 0;
    int lodIndex = 0;
    uint32_t lodMask = 0;
    if (m_LODGroup)
        gRendererScene->GetLODData(*m_LODGroup, GetInstanceID(), lodIndex, lodMask);
    gRendererScene->UpdateRendererNode(m_SceneHandle, GetWorldAABB(), GetLayer(), willRender, lodIndex, lodMask);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    if (gRendererScene)
        gRendererScene->RemoveRenderer(m_SceneHandle);
    // Cleared before the notice below, so a handler that asks already finds the renderer outside
    // the scene.
    m_SceneHandle = -1;
    // Enabled again it starts from where it is then, not from where it was taken out.
    ForgetPreviousWorldMatrix();
    if (m_IsVisibleInScene)
        NotifyBecameInvisible();
}

// ---- Visibility notices

void Renderer::NotifyBecameVisible()
{
    // Set before the callbacks and the message, so handlers see the new state.
    // NotifyBecameInvisible does the same but sends the message before the callbacks.
    m_IsVisibleInScene = true;
    FireEventCallbacks(kObjectEventBecameVisible);
    MessageData data;
    SendMessageToGameObject(kOnBecameVisible, data);
}

void Renderer::NotifyBecameInvisible()
{
    m_IsVisibleInScene = false;
    MessageData data;
    SendMessageToGameObject(kOnBecameInvisible, data);
    FireEventCallbacks(kObjectEventBecameInvisible);
}

// ---- Bounds and transform

void Renderer::MarkBoundsDirty()
{
    m_BoundsDirty = true;
    // A renderer outside the scene needs no mark, as its bounds are read when it is added.
    if (IsInScene() && gRendererScene)
        gRendererScene->MarkNodeNeedsUpdate(m_SceneHandle);
}

void Renderer::OnTransformChanged(int)
{
    m_TransformDirty = true;
    MarkBoundsDirty();
}

void Renderer::OnLayersChanged()
{
    if (IsInScene() && gRendererScene)
        gRendererScene->SetNodeLayer(m_SceneHandle, GetLayer());
}

Transform* Renderer::GetEffectiveTransform()
{
    Transform* transform = nullptr;
    // Subset indices mark a static batch member. It is placed by the batch root, because the
    // combined mesh it draws from is not in the space of its own transform.
    if (m_SubsetIndices.empty())
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            transform = static_cast<Transform*>(gameObject->GetTransformPtr());
    }
    else
        transform = m_StaticBatchRoot.Resolve();
    // A root that is unset or cannot be had (and a detached renderer) draws in the default
    // transform's space, so every caller has a transform.
    if (!transform)
        transform = GetDefaultTransform();
    return transform;
}

// Refreshes the matrix alone, scale included, and leaves the dirty flag set so that
// UpdateMatrixAndBounds still does the bounds and the scale split.
Transform* Renderer::RefreshWorldMatrixIfMoved()
{
    Transform* transform = GetEffectiveTransform();
    if (m_TransformDirty && transform)
    {
        m_TransformInfo.transformType = transform->CalculateLocalToWorldMatrix(m_TransformInfo.worldMatrix);
        m_TransformInfo.invScale = 1.0f;
    }
    return transform;
}

void Renderer::UpdateMatrixAndBounds()
{
    Transform* effective = GetEffectiveTransform();
    if (!effective)
        return;
    Transform& transform = *effective;
    TransformInfo& info = m_TransformInfo;
    // New local bounds under a non-uniform scale need the full matrix again: the stored one
    // has its scale taken out.
    if (m_TransformDirty || (m_BoundsDirty && (info.transformType & kNonUniformScaleTransform)))
    {
        info.invScale = 1.0f;
        info.transformType = transform.CalculateLocalToWorldMatrix(info.worldMatrix);
    }
    if (m_BoundsDirty)
        ComputeLocalBounds();
    // Must come before the split below, while the matrix still holds the full scale; afterwards
    // the box would come out too small or too large under non-uniform scale.
    info.worldAABB = TransformAABB(info.localAABB, info.worldMatrix);
    if (info.transformType != kNoScaleTransform)
    {
        Matrix4x4f scaleOnly;
        float uniformScale = 1.0f;
        info.transformType = transform.CalculateTransformMatrixAndType(info.worldMatrix, scaleOnly, uniformScale);
        // A uniform scale of 2 gives 0.5. A scale of 0 gives 1, which avoids the division by zero.
        info.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        if (info.transformType & kNonUniformScaleTransform)
        {
            // The local box is computed afresh because the stored one may already be scaled from
            // an earlier update. An extent of 1 under scale 2 becomes 2; scaling the stored box
            // again would make it 4.
            ComputeLocalBounds();
            info.localAABB = TransformAABB(info.localAABB, scaleOnly);
        }
    }
}

Matrix4x4f Renderer::GetWorldToLocalMatrix()
{
    if (Transform* transform = GetEffectiveTransform())
        return transform->GetWorldToLocalMatrix();
    Matrix4x4f identity;
    return identity.SetIdentity();
}

Matrix4x4f Renderer::GetLocalToWorldMatrix()
{
    if (Transform* transform = GetEffectiveTransform())
        return transform->GetLocalToWorldMatrix();
    Matrix4x4f identity;
    return identity.SetIdentity();
}

// ---- Materials and sub-meshes

int Renderer::GetSubsetIndex(int index) const
{
    // Without subset indices, or for an index outside the list, material slot and sub-mesh have
    // the same number.
    if (!m_SubsetIndices.empty() && index >= 0 && size_t(index) < m_SubsetIndices.size())
        return int(m_SubsetIndices[size_t(index)]);
    return index;
}

void Renderer::SetSubsetIndex(int index, int subset)
{
    if (m_SubsetIndices.empty())
    {
        // The first change builds a list that maps each slot to itself. With three materials,
        // setting slot 1 to subset 5 gives 0, 5, 2.
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (index >= 0 && size_t(index) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(index)] = uint32_t(subset);
    MarkBoundsDirty();
}

void Renderer::SetSubsetIndices(const uint32_t* indices, int count)
{
    // A count of zero or less empties the list, which takes the renderer out of its static batch.
    m_SubsetIndices.assign(indices, indices + (count > 0 ? count : 0));
    FixSubsetIndices();
    MarkBoundsDirty();
}

void Renderer::FixSubsetIndices()
{
    // An empty list stays empty, since that means "no static batch". Otherwise it is kept at one
    // subset per material.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // New slots name the sub-mesh of their own number: 4, 7 grown to three materials becomes 4, 7,
    // 2. Shrinking just cuts the end off.
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    MarkBoundsDirty();
}

void Renderer::SetMaterialCount(int count)
{
    // A negative count is taken as zero before the cast, which would otherwise turn it into a huge
    // size.
    const size_t size = size_t(count > 0 ? count : 0);
    if (size == m_Materials.size())
        return;
    m_Materials.resize(size);
    FixSubsetIndices();
    MarkBoundsDirty();
}

void Renderer::SetMaterial(PPtr<Material> material, int index)
{
    // An index outside the list is ignored; the list grows through SetMaterialCount.
    if (index >= 0 && size_t(index) < m_Materials.size())
        m_Materials[size_t(index)] = material;
}

Material* Renderer::GetInstantiatedMaterial(int index)
{
    if (index < 0)
        return nullptr;
    const bool inList = size_t(index) < m_Materials.size();
    Material* shared = inList ? m_Materials[size_t(index)].Resolve() : nullptr;
    Material* copy = Material::GetInstantiatedCopy(shared, this);
    // The same pointer coming back means the slot needs no change. Only a new copy is written to
    // the slot, and the list grows for it only once the copy exists.
    if (copy && copy != shared)
    {
        if (!inList)
            SetMaterialCount(index + 1);
        m_Materials[size_t(index)] = PPtr<Material>(copy);
    }
    return copy;
}

// ---- Lightmaps and light probes

void Renderer::SetLightmapTilingOffset(const Vector4f& value)
{
    const Vector4f& old = m_LightmapTilingOffset;
    if (old.x != value.x || old.y != value.y || old.z != value.z || old.w != value.w)
        m_LightmapTilingOffset = value;
}

Vector3f Renderer::GetLightProbePosition(const Vector3f& center) const
{
    // A set anchor replaces the given centre, so several renderers can take their light from the
    // same point.
    if (Transform* anchor = m_LightProbeAnchor.Resolve())
        return anchor->GetPosition();
    return center;
}

// ---- Sorting

void Renderer::UpdateSortingKey()
{
    // The order fills the high 16 bits and the layer the low 16: order 1 and layer 2 give
    // 0x00010002. The casts to uint16_t stop a negative layer from spreading its sign into the
    // order: layer -1 with order 1 gives 0x0001FFFF.
    m_SortingKey = int32_t((uint32_t(uint16_t(m_SortingOrder)) << 16) | uint32_t(uint16_t(m_SortingLayer)));
}

void Renderer::SetSortingLayerID(uint32_t id)
{
    // The unique ID is what gets stored; the layer value is looked up from it and goes into the
    // sorting key.
    const uint32_t unique = GetSortingLayerUniqueIDFromUserID(id);
    if (unique == m_SortingLayerID)
        return;
    m_SortingLayerID = unique;
    m_SortingLayer = int16_t(GetSortingLayerValueFromUniqueID(unique));
    UpdateSortingKey();
}

uint32_t Renderer::GetSortingLayerID() const
{
    // Layer value 0 is answered with ID 0 directly, without a lookup.
    return m_SortingLayer == 0 ? 0 : GetSortingLayerUserID(m_SortingLayer);
}

void Renderer::SetSortingLayerName(const std::string& name)
{
    // The name is turned into a value and then a user ID, so the change passes through the one
    // setter that keeps ID, value and key together.
    SetSortingLayerID(GetSortingLayerUserID(GetSortingLayerValueFromName(name)));
}

std::string Renderer::GetSortingLayerName() const
{
    return m_SortingLayer == 0 ? std::string() : ::GetSortingLayerName(m_SortingLayer);
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    UpdateSortingKey();
}

// ---- Stored form

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored fields, and reading and writing share
    // it.
    Super::Transfer(transfer);
    const uint32_t kLightmapFlags = 0x800001;
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaBaseField);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapFlags);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kLightmapFlags | 0x200000);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kMetaBaseField);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaBaseField);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kMetaBaseField);
    // Only the unique ID is stored, so the layer value is looked up again on reading.
    // OnLoadedOrCreated then builds the sorting key from it.
    if constexpr (TransferFunction::IsReading())
        m_SortingLayer = int16_t(GetSortingLayerValueFromUniqueID(m_SortingLayerID));
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kMetaBaseField);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Renderer)
