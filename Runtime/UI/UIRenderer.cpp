/*
 * Holds one element's geometry, colour, material and texture and copies them into the entries a
 * canvas keeps for it. Setters store the new value and then call RefreshEntries with bits naming
 * what changed; RefreshEntry does nothing while a slot has no list, so data can be set before a
 * canvas is found. Registration goes the other way: the renderer only marks a canvas's list dirty,
 * and AddToCanvas takes the slot and fills the whole entry. An entry points straight at the vertex
 * buffer, so freeing the buffer must be followed by a refresh.
 */
#include "UI/UIRenderer.h"

#include "UI/Canvas.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/FastPropertyName.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Textures/Texture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
const int kOwnCopyHideFlags = 13;
const ColorRGBA32 kWhite{255, 255, 255, 255};

// The colour is left out because bytes cannot be NaN or infinite. An infinite position would
// spread into the bounds and the rectangle.
bool IsFinite(const UIVertex& v)
{
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z) && std::isfinite(v.uv.x) &&
           std::isfinite(v.uv.y);
}

// Goes through the ID, so a copy that something else has already destroyed is skipped and not
// deleted twice.
void DestroyMaterialByID(int id)
{
    if (Object* object = ResolveInstanceID(id, Material::kClassID))
        DeleteObjectNow(object);
}

// The renderer's own copy: the source's shader and name, and its values as they are now (also
// those set at run time, which live in its sheet only).
Material* CopyOf(Material& source)
{
    Material* copy = Material::CreateFromMaterial(source, kOwnCopyHideFlags);
    if (copy != nullptr)
        copy->CopyPropertiesFromMaterial(source);
    return copy;
}

int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The bounds' eight corners through the matrix: the smallest rectangle holding them.
Rectf TransformedRect(const Vector3f& low, const Vector3f& high, const Matrix4x4f& m)
{
    Vector3f lo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0};
    Vector3f hi{-lo.x, -lo.y, 0};
    for (int i = 0; i < 8; ++i)
    {
        // The bits of i choose the corner: 5 is high x, low y, high z. All eight are needed since
        // a rotation changes which of them lie outermost: (0, 0) to (10, 4) turned by 90 degrees
        // about z gives x from -4 to 0 and y from 0 to 10.
        const Vector3f corner{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
        const Vector3f p = m.MultiplyPoint3(corner);
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    return Rectf{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
} // namespace

Canvas* FindNearestCanvas(GameObject& gameObject)
{
    return static_cast<Canvas*>(FindComponentInParents(gameObject, Canvas::kClassID));
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(UIRenderer, &UIRenderer::InitializeClass, nullptr, nullptr)

void UIRenderer::InitializeClass()
{
    RegisterMessageMethod<&UIRenderer::OnTransformChanged>(kOnTransformChanged);
}

UIRenderer::UIRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Color(kWhite) {}

UIRenderer::~UIRenderer()
{
    // The slots go back before Clear frees the vertices their entries point at. Clear then also
    // destroys the two material copies, which belong to this renderer.
    if (m_CanvasSlot.list != nullptr)
        m_CanvasSlot.list->ReleaseSlot(m_CanvasSlot);
    if (m_UnmaskSlot.list != nullptr)
        m_UnmaskSlot.list->ReleaseSlot(m_UnmaskSlot);
    Clear();
}

template<class TransferFunction>
void UIRenderer::Transfer(TransferFunction& transfer)
{
    // Only the base's fields are stored; a loaded renderer starts white and without vertices or
    // material until they are set again.
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(UIRenderer)

void UIRenderer::OnLoadedOrCreated(int awakeMode)
{
    Component::OnLoadedOrCreated(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_CanvasSlot.IsRegistered() || (awakeMode & kDidLoadFromMainThread))
        return;
    if (Canvas* canvas = FindNearestCanvas(*gameObject))
        canvas->GetElementList().m_ElementListDirty = true;
}

void UIRenderer::ReleaseVertices()
{
    if (m_Vertices != nullptr)
        ORBEL_FREE(GetMemoryLabel(), m_Vertices);
    m_Vertices = nullptr;
    m_VertexCount = 0;
}

void UIRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (count < 0 || (count > 0 && vertices == nullptr))
        count = 0;
    for (int i = 0; i < count; ++i)
        if (!IsFinite(vertices[i]))
        {
            const std::string message = "UIRenderer.SetVertices: vertex " + std::to_string(i) + " is not finite; the element is not drawn.";
            // One bad vertex drops all of them, and the scan stops there, so a call logs at most
            // one such error.
            ErrorStringObject(message.c_str(), GetInstanceID());
            count = 0;
            break;
        }
    // Equal counts overwrite the block in place; only another count frees and allocates. A count
    // of 0 leaves the pointer null.
    if (count != m_VertexCount)
    {
        ReleaseVertices();
        if (count > 0)
            m_Vertices = static_cast<UIVertex*>(ORBEL_MALLOC_ALIGNED(GetMemoryLabel(), size_t(count) * sizeof(UIVertex), 16));
        m_VertexCount = count;
    }
    if (count > 0)
        std::memcpy(m_Vertices, vertices, size_t(count) * sizeof(UIVertex));
    RefreshEntries(kRefreshVertices | kRefreshBounds | kRefreshRect);
}

void UIRenderer::SetColor(const ColorRGBA32& color)
{
    // A refresh marks the canvas's batches dirty even if nothing differs, so an unchanged colour
    // must stop here.
    if (color.GetUInt32() == m_Color.GetUInt32())
        return;
    m_Color = color;
    RefreshEntries(kRefreshColor);
}

void UIRenderer::DestroyMaterialCopies()
{
    DestroyMaterialByID(m_MaskMaterial);
    DestroyMaterialByID(m_UnmaskMaterial);
    m_MaskMaterial = 0;
    m_UnmaskMaterial = 0;
}

void UIRenderer::SetMaterial(Material* material, Texture* texture)
{
    const int materialID = InstanceIDOf(material);
    // Compared by ID only: setting the same material again after changing its values keeps the
    // copies with the values they were made with.
    const bool materialChanged = materialID != m_Material;
    if (materialChanged)
    {
        m_Material = materialID;
        DestroyMaterialCopies();
        if (material != nullptr)
        {
            const FastPropertyName stencilOp("_StencilOp"), stencil("_Stencil"), colorMask("_ColorMask");
            Material* mask = CopyOf(*material);
            Material* unmask = CopyOf(*material);
            if (mask != nullptr)
            {
                mask->SetFloat(stencilOp, 3);
                m_MaskMaterial = mask->GetInstanceID();
            }
            if (unmask != nullptr)
            {
                unmask->SetFloat(stencilOp, 4);
                unmask->SetFloat(colorMask, 0);
                if (material->HasProperty(stencil))
                    unmask->SetFloat(stencil, material->GetFloat(stencil) + 1);
                m_UnmaskMaterial = unmask->GetInstanceID();
            }
        }
    }
    const int textureID = InstanceIDOf(texture);
    const bool textureChanged = textureID != m_Texture;
    m_Texture = textureID;
    if (materialChanged || textureChanged)
        RefreshEntries(kRefreshMaterial);
}

void UIRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    // The closing entries come from the canvas's walk over its renderers.
    if (m_CanvasSlot.list != nullptr)
        m_CanvasSlot.list->m_ElementListDirty = true;
    RefreshEntries(kRefreshMode | kRefreshMaterial);
}

void UIRenderer::Clear()
{
    ReleaseVertices();
    // Has to follow the release at once: the entries still hold the freed pointer until this
    // overwrites it. The mask setting is not reset.
    RefreshEntries(kRefreshVertices | kRefreshBounds | kRefreshRect);
    SetColor(kWhite);
    SetMaterial(nullptr, nullptr);
}

Canvas* UIRenderer::AddToCanvas(Canvas& canvas, int flags)
{
    GameObject* gameObject = GetGameObjectPtr();
    Canvas* nearest = gameObject ? FindNearestCanvas(*gameObject) : nullptr;
    // A nested canvas closer to the object takes precedence; the caller learns which from the
    // answer, and no slot is touched.
    if (nearest != &canvas)
        return nearest;
    // Only bit 2 chooses the slot. Flags 0 and 1 share the main one, and whether that entry acts
    // as a mask comes from m_IsMask.
    canvas.GetElementList().AddElement((flags & 2) ? m_UnmaskSlot : m_CanvasSlot);
    RefreshEntries(kRefreshAll);
    return nearest;
}

void UIRenderer::OnTransformChanged(int flags)
{
    if (flags & kParentingChanged)
    {
        GameObject* gameObject = GetGameObjectPtr();
        Canvas* nearest = gameObject ? FindNearestCanvas(*gameObject) : nullptr;
        if (nearest != nullptr)
            nearest->GetElementList().m_ElementListDirty = true;
        // The slot still belongs to the old list here, so the old canvas has to be told too. With
        // no canvas above any more, only the old one is marked.
        if (m_CanvasSlot.list != nullptr && (nearest == nullptr || m_CanvasSlot.list != &nearest->GetElementList()))
            m_CanvasSlot.list->m_ElementListDirty = true;
    }
    // The bounds are in local space and do not change with the Transform.
    RefreshEntries(kRefreshMatrix | kRefreshRect);
}

void UIRenderer::RefreshEntries(unsigned what)
{
    RefreshEntry(m_CanvasSlot, m_IsMask ? kCanvasMaterialMask : kCanvasMaterialPlain, what);
    RefreshEntry(m_UnmaskSlot, kCanvasMaterialUnmask, what);
}

void UIRenderer::RefreshEntry(CanvasSlot& slot, int mode, unsigned what)
{
    if (slot.list == nullptr)
        return;
    CanvasElementList& list = *slot.list;
    CanvasElement& e = list.GetElement(slot);
    // The order of the steps matters: the material is chosen by the entry's mode, and the
    // rectangle is made from its matrix and bounds, so each of these is written first.
    if (what & kRefreshMode)
        e.materialMode = mode;
    if (what & kRefreshMaterial)
    {
        e.material = e.materialMode == kCanvasMaterialUnmask ? m_UnmaskMaterial : e.materialMode == kCanvasMaterialMask ? m_MaskMaterial : m_Material;
        e.texture = m_Texture;
    }
    if (what & kRefreshColor)
        e.color = m_Color;
    if (what & kRefreshVertices)
    {
        e.vertices = m_Vertices;
        e.vertexCount = m_VertexCount;
    }
    if (what & kRefreshMatrix)
    {
        Transform* transform = GetComponent<Transform>();
        Matrix4x4f localToWorld;
        if (transform != nullptr)
            localToWorld = transform->GetLocalToWorldMatrix();
        else
            localToWorld.SetIdentity();
        // Local to world, then world to canvas, so the entry's matrix depends on the list it is
        // in.
        MultiplyMatrices3x4(list.m_WorldToCanvas, localToWorld, e.matrix);
    }
    if (what & kRefreshBounds)
    {
        const float inf = std::numeric_limits<float>::infinity();
        e.boundsMin = Vector3f{inf, inf, inf};
        e.boundsMax = Vector3f{-inf, -inf, -inf};
        for (int i = 0; i < m_VertexCount; ++i)
        {
            const Vector3f& p = m_Vertices[i].position;
            e.boundsMin = Vector3f{std::min(e.boundsMin.x, p.x), std::min(e.boundsMin.y, p.y), std::min(e.boundsMin.z, p.z)};
            e.boundsMax = Vector3f{std::max(e.boundsMax.x, p.x), std::max(e.boundsMax.y, p.y), std::max(e.boundsMax.z, p.z)};
        }
    }
    if (what & kRefreshRect)
    {
        // Without vertices the entry covers no area: an empty rectangle at the element's origin,
        // never one of infinities that would overlap every other entry.
        if (m_VertexCount > 0)
            e.rect = TransformedRect(e.boundsMin, e.boundsMax, e.matrix);
        else
        {
            const Vector3f origin = e.matrix.GetPosition();
            e.rect = Rectf{origin.x, origin.y, 0, 0};
        }
    }
    list.m_BatchesDirty = true;
}
