/*
 * Keeps the tree of canvases and turns each one's UI renderers into batches that are drawn or
 * submitted every frame. Root canvases stand in a global sorted list, nested ones in their
 * parent's child list, and the three player loop steps walk the roots. Changes only set dirty
 * flags; PrepareBatches later rebuilds the entries and then the mesh, just before the batches are
 * used. Drawing recurses into a child canvas where its placeholder batch comes up, so the child
 * keeps its place among the parent's own batches.
 */
#include "UI/Canvas.h"

#include "UI/RectTransform.h"
#include "UI/UIRenderer.h"

#include "Camera/Camera.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/ScreenManager.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include <algorithm>
#include <cmath>

namespace
{
// Holds canvases that are added and have no parent canvas; it owns none of them. It is null
// outside the span from InitializeClass to CleanupClass, hence the null tests around its uses.
std::vector<Canvas*>* gRootCanvases = nullptr;

// Larger key first.
bool DrawsFirst(const Canvas* a, const Canvas* b)
{
    return a->GetSortKey() > b->GetSortKey();
}

// Goes in after every leading key that is not smaller, so equal keys keep their order of arrival:
// adding 3 to 5, 3, 1 gives 5, 3, 3, 1 with the new one third. The list must already be sorted for
// this to hold.
void InsertRoot(Canvas& canvas)
{
    if (gRootCanvases == nullptr)
        return;
    auto at = gRootCanvases->begin();
    while (at != gRootCanvases->end() && !((*at)->GetSortKey() < canvas.GetSortKey()))
        ++at;
    gRootCanvases->insert(at, &canvas);
}

void Remove(std::vector<Canvas*>& list, Canvas& canvas)
{
    list.erase(std::remove(list.begin(), list.end(), &canvas), list.end());
}

// std::sort is not stable, so canvases with equal keys may change places here.
void SortRoots()
{
    if (gRootCanvases != nullptr)
        std::sort(gRootCanvases->begin(), gRootCanvases->end(), &DrawsFirst);
}

Transform* CanvasTransform(Component& component)
{
    return component.GetComponent<Transform>();
}

// The canvas above the transform's parent: on the parent or an ancestor of it.
Canvas* CanvasAbove(Transform& transform)
{
    // The search starts at the parent because a search from the canvas's own object could find the
    // canvas itself.
    Transform* parent = transform.GetParent();
    GameObject* gameObject = parent ? parent->GetGameObjectPtr() : nullptr;
    return gameObject ? FindNearestCanvas(*gameObject) : nullptr;
}

// Strict: an object is not its own ancestor, as the walk starts at the parent.
bool IsAncestorOf(GameObject& ancestor, GameObject& gameObject)
{
    Transform* transform = gameObject.GetComponent<Transform>();
    for (Transform* t = transform ? transform->GetParent() : nullptr; t != nullptr; t = t->GetParent())
        if (t->GetGameObjectPtr() == &ancestor)
            return true;
    return false;
}

// Prefers the screen manager, but only when both its sides are positive; otherwise takes the
// window rectangle, and 0 by 0 when there is no render manager.
void ScreenSize(float& width, float& height)
{
    if (ScreenManager* screen = GetScreenManagerUnchecked())
        if (screen->GetWidth() > 0 && screen->GetHeight() > 0)
        {
            width = float(screen->GetWidth());
            height = float(screen->GetHeight());
            return;
        }
    const RenderManager* manager = GetRenderManagerPtr();
    width = manager ? manager->GetWindowRect().width : 0.0f;
    height = manager ? manager->GetWindowRect().height : 0.0f;
}

void SetGUIZTestMode(float mode)
{
    // The property is global, so the value holds for later drawing too until it is set again.
    if (Vexil::PropertySheet* globals = Vexil::GetGlobalProperties())
        globals->SetFloat(FastPropertyName("orbel_GUIZTestMode"), mode);
}
} // namespace

const std::vector<Canvas*>* GetRootCanvases()
{
    return gRootCanvases;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Canvas, &Canvas::InitializeClass, nullptr, &Canvas::CleanupClass)

void Canvas::InitializeClass()
{
    RegisterMessageMethod<&Canvas::OnTransformChanged>(kOnTransformChanged);
    if (gRootCanvases == nullptr)
        gRootCanvases = ORBEL_NEW(std::vector<Canvas*>, kMemDynamicArray)();
    SetPlayerLoopStep(kStepCanvasLayouts, &UpdateCanvasLayouts);
    SetPlayerLoopStep(kStepCameraCanvases, &RenderCameraCanvases);
    SetPlayerLoopStep(kStepOverlayCanvases, &RenderOverlayCanvases);
}

void Canvas::CleanupClass()
{
    // The steps are taken out before the list they walk is deleted.
    SetPlayerLoopStep(kStepCanvasLayouts, nullptr);
    SetPlayerLoopStep(kStepCameraCanvases, nullptr);
    SetPlayerLoopStep(kStepOverlayCanvases, nullptr);
    if (gRootCanvases != nullptr)
        ORBEL_DELETE(gRootCanvases, kMemDynamicArray);
    gRootCanvases = nullptr;
}

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_OverlayMatrix.SetIdentity();
}

Canvas::~Canvas()
{
    // Removing a canvas that is not in a list changes nothing, so both lists can be tried whatever
    // state the canvas is in.
    if (gRootCanvases != nullptr)
        Remove(*gRootCanvases, *this);
    if (m_ParentCanvas != nullptr)
        Remove(m_ParentCanvas->m_ChildCanvases, *this);
    // Children outlive this canvas and would otherwise keep a pointer to freed memory, which
    // GetEffectiveAlpha and PrepareBatches follow.
    for (Canvas* child : m_ChildCanvases)
        child->m_ParentCanvas = nullptr;
    ReleaseCanvasBatchOutput(m_Batches);
    m_ElementList.Destroy();
}

// The order of these calls is the order of the fields in the class's type tree. The scale factor
// is not transferred, so a loaded canvas starts with 1.
template<class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 0x800);
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_PositionUVs, "m_PositionUVs");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Canvas)

void Canvas::MarkDirty()
{
    // Nothing is rebuilt here. The first flag makes RebuildElementList collect the renderers
    // again, the second makes PrepareBatches build the mesh again; several changes in one frame
    // therefore cost one rebuild.
    m_ElementList.m_ElementListDirty = true;
    m_ElementList.m_BatchesDirty = true;
}

void Canvas::OnLoadedOrCreated(int awakeMode)
{
    Behaviour::OnLoadedOrCreated(awakeMode);
    MarkDirty();
    SortRoots();
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // A stored value that is not a number becomes 1.
    m_Alpha = m_Alpha < 0.0f ? 0.0f : std::min(1.0f, m_Alpha);
    // A scale that is not a number becomes 0.001, since std::max returns its first argument when
    // the comparison fails.
    m_ScaleFactor = std::max(0.001f, m_ScaleFactor);
    if (Transform* transform = CanvasTransform(*this))
    {
        MessageData data;
        transform->BroadcastMessage(kOnRectTransformDimensionsChange, data);
    }
}

void Canvas::SetRenderMode(int mode)
{
    if (mode == m_RenderMode)
        return;
    m_RenderMode = mode;
    MarkDirty();
}

// The clamping is left to CheckConsistency, which also broadcasts a dimensions change to the
// hierarchy, so setting an alpha has that cost too.
void Canvas::SetAlpha(float alpha)
{
    m_Alpha = alpha;
    CheckConsistency();
}

void Canvas::SetScaleFactor(float factor)
{
    // Infinity would pass the lower limit in CheckConsistency and shrink the laid out size to 0,
    // so non-finite values become 1 first.
    m_ScaleFactor = std::isfinite(factor) ? factor : 1.0f;
    CheckConsistency();
}

void Canvas::AddToManager()
{
    // Entered as a root first because no parent is known yet; UpdateParentCanvas moves it to a
    // parent's child list if it finds one. The layout comes after that, since it skips nested
    // canvases, and the matrix comes last because the layout can change the transform.
    InsertRoot(*this);
    UpdateParentCanvas();
    UpdateScreenLayout();
    UpdateWorldToCanvas();
    MarkDirty();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->MarkDirty();
}

void Canvas::RemoveFromManager()
{
    // An added canvas is in one list only, its parent's or the roots, and m_ParentCanvas tells
    // which. The parent is marked dirty so that its placeholder for this canvas goes away.
    if (m_ParentCanvas != nullptr)
    {
        Remove(m_ParentCanvas->m_ChildCanvases, *this);
        m_ParentCanvas->MarkDirty();
        m_ParentCanvas = nullptr;
    }
    else if (gRootCanvases != nullptr)
        Remove(*gRootCanvases, *this);
    ReleaseCanvasBatchOutput(m_Batches);
    m_ElementList.Destroy();
    // The entries and batches are gone, so the flags make sure they are built again if the canvas
    // is added back.
    MarkDirty();
}

void Canvas::OnTransformChanged(int flags)
{
    if (!IsAddedToManager())
        return;
    // Looking for a parent canvas walks up the hierarchy, so it is done only when the parenting
    // changed; the matrix depends on any move.
    if (flags & kParentingChanged)
        UpdateParentCanvas();
    UpdateWorldToCanvas();
}

// Moves the canvas between the root list and a parent's child list, then refreshes what its new
// place needs. The old m_ParentCanvas must stay set until the canvas has left the old list, since
// it decides which list that is.
void Canvas::UpdateParentCanvas()
{
    Transform* transform = CanvasTransform(*this);
    if (transform == nullptr)
        return;
    Canvas* parent = CanvasAbove(*transform);
    if (parent != m_ParentCanvas)
    {
        if (m_ParentCanvas != nullptr)
            Remove(m_ParentCanvas->m_ChildCanvases, *this);
        else if (gRootCanvases != nullptr)
            Remove(*gRootCanvases, *this);
        if (parent != nullptr)
            parent->m_ChildCanvases.push_back(this);
        m_ParentCanvas = parent;
        if (parent == nullptr)
            InsertRoot(*this);
    }
    // A nested canvas keeps its sort key untouched: there it is the position among its siblings,
    // which the parent's next rebuild assigns.
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->MarkDirty();
        return;
    }
    // For a root the key is world z. InsertRoot used the old key, which may still be a sibling
    // position: with position 2 and z 0.5 the difference of 1.5 exceeds the tolerance, so 0.5 is
    // stored and an overlay canvas is sorted again. Differences up to 0.0001 leave the key and the
    // order alone.
    const float z = transform->GetPosition().z;
    if (std::fabs(m_SortKey - z) > 0.0001f)
    {
        m_SortKey = z;
        if (m_RenderMode == kCanvasRenderOverlay)
            SortRoots();
    }
}

// Fits a root overlay canvas to the screen; nested canvases and other modes keep their own layout.
void Canvas::UpdateScreenLayout()
{
    if (m_ParentCanvas != nullptr || m_RenderMode != kCanvasRenderOverlay)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    RectTransform* rect = gameObject ? gameObject->GetComponent<RectTransform>() : nullptr;
    Transform* transform = CanvasTransform(*this);
    if (rect == nullptr || transform == nullptr)
        return;
    float width = 0, height = 0;
    ScreenSize(width, height);
    rect->SetAnchorMin(Vector2f{0, 0});
    rect->SetAnchorMax(Vector2f{0, 0});
    rect->SetPivot(Vector2f{0.5f, 0.5f});
    // The size is divided by the scale that the transform multiplies back in: a 1920 by 1080
    // screen with scale 2 gets a size of 960 by 540 centred at (960, 540), and so covers the whole
    // screen.
    rect->SetSizeDelta(Vector2f{width / m_ScaleFactor, height / m_ScaleFactor});
    rect->SetPosition(Vector2f{width * 0.5f, height * 0.5f});
    // Only a different scale is set: the setter notifies the whole hierarchy, and every UI
    // renderer below would refresh its entries, rebuilding a still canvas's mesh each frame.
    const Vector3f scale{m_ScaleFactor, m_ScaleFactor, m_ScaleFactor};
    if (!(transform->GetLocalScale() == scale))
        transform->SetLocalScale(scale);
    for (Canvas* child : m_ChildCanvases)
        child->UpdateScreenLayout();
}

void Canvas::UpdateWorldToCanvas()
{
    if (Transform* transform = CanvasTransform(*this))
        m_ElementList.m_WorldToCanvas = transform->GetWorldToLocalMatrix();
}

// Alphas multiply up the chain: 0.5 inside a parent of 0.5 gives 0.25, and a parent of 0 hides
// everything below it.
float Canvas::GetEffectiveAlpha() const
{
    float alpha = 1.0f;
    for (const Canvas* c = this; c != nullptr; c = c->m_ParentCanvas)
        alpha *= c->m_Alpha;
    return alpha;
}

// Collects the UI renderers below this canvas and adds their entries in the order found. A mask is
// added twice, with 1 when it is reached and with 2 once the renderers below it are done. For mask
// A with child B and a following sibling C the order is A(1), B, A(2), C. This relies on parents
// being listed before their children.
void Canvas::RebuildElementList()
{
    if (!m_ElementList.m_ElementListDirty)
        return;
    std::vector<Component*> renderers;
    if (GameObject* gameObject = GetGameObjectPtr())
        CollectComponentsInChildrenAll(*gameObject, UIRenderer::kClassID, renderers);
    m_ElementList.Clear();
    // -1 marks a child canvas that has no placeholder yet; real positions start at 0.
    for (Canvas* child : m_ChildCanvases)
        child->m_SortKey = -1.0f;
    int nested = 0;
    std::vector<UIRenderer*> openMasks;
    for (Component* component : renderers)
    {
        UIRenderer& q = *static_cast<UIRenderer*>(component);
        if (q.IsMask())
            openMasks.push_back(&q);
        // Closes the open masks that do not enclose this renderer, innermost first. The loop stops
        // at the first one that does, or at the renderer itself when it is the mask just pushed.
        while (!openMasks.empty() && openMasks.back() != &q)
        {
            UIRenderer& t = *openMasks.back();
            if (IsAncestorOf(t.GetGameObject(), q.GetGameObject()))
                break;
            t.AddToCanvas(*this, 2);
            openMasks.pop_back();
        }
        Canvas* c = q.AddToCanvas(*this, q.IsMask() ? 1 : 0);
        // The first renderer found to belong to a direct child canvas fixes where that child is
        // drawn. Its key then stops being -1, so later renderers of the same child add no second
        // placeholder.
        if (c != nullptr && c != this && c->m_ParentCanvas == this && c->m_SortKey == -1.0f)
        {
            AddNestedCanvasElement(*c);
            c->m_SortKey = float(nested++);
        }
    }
    // Masks still open at the end of the list have no later renderer to close them.
    while (!openMasks.empty())
    {
        openMasks.back()->AddToCanvas(*this, 2);
        openMasks.pop_back();
    }
    // Puts the children in the order of their placeholders. A child that got none still has -1 and
    // comes first.
    std::sort(m_ChildCanvases.begin(), m_ChildCanvases.end(), [](const Canvas* a, const Canvas* b) { return a->m_SortKey < b->m_SortKey; });
    m_ElementList.m_BatchesDirty = true;
    m_ElementList.m_ElementListDirty = false;
}

void Canvas::AddNestedCanvasElement(Canvas& child)
{
    // A placeholder slot: nothing owns it, so nothing writes through it.
    CanvasSlot slot;
    CanvasElement& e = m_ElementList.AddElement(slot);
    m_ElementList.m_Owners.back() = nullptr;
    Transform* transform = CanvasTransform(child);
    const Matrix4x4f localToWorld = transform ? transform->GetLocalToWorldMatrix() : Matrix4x4f().SetIdentity();
    MultiplyMatrices3x4(child.m_ElementList.m_WorldToCanvas, localToWorld, e.matrix);
    // Without a rect transform the child stands at its origin with no area.
    Vector3f low{0, 0, 0}, high{0, 0, 0};
    GameObject* gameObject = child.GetGameObjectPtr();
    if (RectTransform* rect = gameObject ? gameObject->GetComponent<RectTransform>() : nullptr)
    {
        // A size can be negative, so each axis is ordered: position 10 with size -4 gives 6 to 10.
        const Vector2f p = rect->GetPosition(), s = rect->GetSizeDelta();
        low = Vector3f{std::min(p.x, p.x + s.x), std::min(p.y, p.y + s.y), 0};
        high = Vector3f{std::max(p.x, p.x + s.x), std::max(p.y, p.y + s.y), 0};
    }
    e.boundsMin = low;
    e.boundsMax = high;
    float xs[2], ys[2];
    for (int i = 0; i < 2; ++i)
    {
        const Vector3f corner = e.matrix.MultiplyPoint3(i == 0 ? low : high);
        xs[i] = corner.x;
        ys[i] = corner.y;
    }
    e.rect = Rectf{std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::fabs(xs[1] - xs[0]), std::fabs(ys[1] - ys[0])};
    e.isNestedCanvas = true;
    // The child is stored by instance ID, not by pointer, so it can be destroyed while the batches
    // still mention it; NestedCanvasOfBatch checks it when drawing.
    e.nestedCanvas = child.GetInstanceID();
    e.material = 0;
    e.texture = 0;
    e.vertices = nullptr;
    e.vertexCount = 0;
    e.color = ColorRGBA32{255, 255, 255, 255};
}

// Must run before the batches are read. The entries are brought up to date first because the mesh
// is built from them.
bool Canvas::PrepareBatches()
{
    const float alpha = GetEffectiveAlpha();
    // Written so that an alpha that is not a number also stops here. The dirty flags stay set, and
    // the rebuild happens once the canvas is visible again.
    if (!(alpha > 0.0f))
        return false;
    RebuildElementList();
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr)
        root = root->m_ParentCanvas;
    // The root decides the normals and position UV settings for its whole tree; a nested canvas's
    // own values are overwritten.
    if (root->m_Normals != m_Normals || root->m_PositionUVs != m_PositionUVs)
    {
        m_Normals = root->m_Normals;
        m_PositionUVs = root->m_PositionUVs;
        m_ElementList.m_BatchesDirty = true;
    }
    // The effective alpha goes into the build, so a change of alpha in a parent canvas also
    // rebuilds this mesh, even when no entry changed.
    if (m_ElementList.m_BatchesDirty || alpha != m_Batches.builtAlpha || m_Batches.GetMesh() == nullptr)
    {
        const dynamic_array<CanvasElement>& elements = m_ElementList.GetElements();
        BuildCanvasBatches(elements.data(), int(elements.size()), alpha, m_Normals, m_PositionUVs, m_Batches);
        m_ElementList.m_BatchesDirty = false;
    }
    return m_Batches.GetBatchCount() > 0;
}

// The child may have been destroyed or moved to another canvas since the batches were built. Both
// cases give null, so it is not drawn from its former parent.
Canvas* Canvas::NestedCanvasOfBatch(int index) const
{
    Object* object = ResolveInstanceID(m_Batches.nestedCanvases[uint32_t(index)], Canvas::kClassID);
    Canvas* child = static_cast<Canvas*>(object);
    return child != nullptr && child->m_ParentCanvas == this ? child : nullptr;
}

// Combines the canvas transform with a projection that maps one world unit to one pixel, with (0,
// 0) in a corner of the screen. The result lives in a member, so the reference shows new values
// after the next call.
const Matrix4x4f& Canvas::GetOverlayMatrix()
{
    float width = 0, height = 0;
    ScreenSize(width, height);
    Matrix4x4f projection;
    projection.MakeOrthographic(0, width, 0, height, -1000, 1000);
    Transform* transform = CanvasTransform(*this);
    Matrix4x4f localToWorld;
    if (transform != nullptr)
        localToWorld = transform->GetLocalToWorldMatrix();
    else
        localToWorld.SetIdentity();
    m_OverlayMatrix = projection;
    m_OverlayMatrix.MultiplyInPlace(localToWorld);
    return m_OverlayMatrix;
}

void Canvas::SetupOverlayMatrices()
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(GetOverlayMatrix());
    Matrix4x4f identity;
    identity.SetIdentity();
    // The canvas transform is already part of the projection matrix; a world matrix here would
    // apply it twice.
    device.SetWorldMatrix(identity);
    device.SetViewMatrix(identity);
}

void Canvas::DrawOverlay()
{
    if (!PrepareBatches())
        return;
    for (int i = 0; i < m_Batches.GetBatchCount(); ++i)
    {
        if (m_Batches.isNested[uint32_t(i)])
        {
            // Each nested entry names its canvas: a child without one is simply not drawn.
            if (Canvas* child = NestedCanvasOfBatch(i))
                child->DrawOverlay();
            continue;
        }
        // Set again for every batch because a nested canvas drawn in between leaves its own
        // matrices on the device.
        SetupOverlayMatrices();
        DrawOverlayBatch(i);
    }
}

// A batch's index is also its sub-mesh index and its place in the materials and property block
// arrays. A material that no longer resolves, or has no usable shader, skips the batch.
void Canvas::DrawOverlayBatch(int index)
{
    Material* material = static_cast<Material*>(ResolveInstanceID(m_Batches.materials[uint32_t(index)], Material::kClassID));
    Mesh* mesh = m_Batches.GetMesh();
    Shader* shader = material ? material->GetShader() : nullptr;
    Vexil::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (mesh == nullptr || runtime == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Vexil::SubShader& subShader = runtime->GetActiveSubShader();
    for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
    {
        // Only passes in the always light mode are drawn.
        if (subShader.GetPass(pass).GetLightMode() != Vexil::kLightModeAlways)
            continue;
        const VertexChannelBinding* channels = material->SetPass(pass, runtime->GetActiveSubShaderIndex());
        if (channels == nullptr)
            continue;
        // The property block is applied after the pass is set and before the draw that uses it.
        if (const MaterialPropertyBlock* block = m_Batches.propertyBlocks[uint32_t(index)])
            SetMaterialProperties(device, *block);
        DrawMeshSubmesh(*channels, *mesh, index);
    }
}

// Draws nothing itself: each batch becomes a renderer for the cameras, placed by the canvas's
// local-to-world matrix and on its object's layer. Nested canvases submit with their own matrix
// and layer.
void Canvas::SubmitToCameras(Camera* camera)
{
    if (!PrepareBatches())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = CanvasTransform(*this);
    const int layer = gameObject ? int(gameObject->GetLayer()) : 0;
    Matrix4x4f matrix;
    if (transform != nullptr)
        matrix = transform->GetLocalToWorldMatrix();
    else
        matrix.SetIdentity();
    for (int i = 0; i < m_Batches.GetBatchCount(); ++i)
    {
        if (m_Batches.isNested[uint32_t(i)])
        {
            if (Canvas* child = NestedCanvasOfBatch(i))
                child->SubmitToCameras(camera);
            continue;
        }
        SubmitBatch(i, matrix, layer, camera);
    }
}

// The material is resolved before a renderer is made, so a batch whose material is gone adds
// nothing to the queue. The key shifts the batch index up by 16 bits: batch 3 gets 196608, above
// the 131072 of batch 2.
void Canvas::SubmitBatch(int index, const Matrix4x4f& matrix, int layer, Camera* camera)
{
    Mesh* mesh = m_Batches.GetMesh();
    const int materialID = m_Batches.materials[uint32_t(index)];
    if (mesh == nullptr || ResolveInstanceID(materialID, Material::kClassID) == nullptr)
        return;
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(matrix, mesh, PPtr<Material>(materialID), layer, false, false, index, camera);
    if (renderer == nullptr)
        return;
    if (const MaterialPropertyBlock* block = m_Batches.propertyBlocks[uint32_t(index)])
    {
        // The hash is updated after the block is set so that it matches the new content.
        renderer->SetPropertyBlock(*block);
        renderer->UpdatePropertyBlockHash();
    }
    // Sorting order = batch index, sorting layer 0: the batches keep their order in the queue.
    renderer->SetSortingKey(int32_t(uint32_t(index) << 16));
}

void UpdateCanvasLayouts()
{
    if (gRootCanvases == nullptr)
        return;
    // Works on a copy because a layout changes transforms, and the messages that follow can add or
    // remove roots, which would invalidate iterators into the live list.
    const std::vector<Canvas*> roots = *gRootCanvases;
    for (Canvas* canvas : roots)
        canvas->UpdateScreenLayout();
}

// Hands only the roots in camera mode over, to every camera; nested canvases follow through their
// parents whatever their own mode is.
void RenderCameraCanvases()
{
    if (gRootCanvases == nullptr || gRootCanvases->empty())
        return;
    SetGUIZTestMode(4);
    const std::vector<Canvas*> roots = *gRootCanvases;
    for (Canvas* canvas : roots)
        if (canvas->GetRenderMode() == kCanvasRenderCamera)
            canvas->SubmitToCameras(nullptr);
}

// Draws in list order, so the overlay root with the smallest sort key comes last and lands over
// the others.
void RenderOverlayCanvases()
{
    if (gRootCanvases == nullptr || gRootCanvases->empty())
        return;
    SetGUIZTestMode(8);
    const std::vector<Canvas*> roots = *gRootCanvases;
    for (Canvas* canvas : roots)
        if (canvas->GetRenderMode() == kCanvasRenderOverlay)
            canvas->DrawOverlay();
}

void RegisterUIClasses()
{
    RegisterClass_UIRenderer();
    RegisterClass_RectTransform();
    RegisterClass_Canvas();
}
