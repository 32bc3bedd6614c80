/*
 * Computes a rectangle from the parent's rectangle, moves the Transform to its pivot point and
 * caches the rectangle relative to that pivot. A changed field leads to an update of this object,
 * then of its children as far down as rectangles keep changing, and then to one broadcast.
 * Children read the parent's cached rectangle, so a parent has to be updated before them.
 * Re-parenting enters through two hooks, one that captures the rectangle and one that restores it.
 */
#include "UI/RectTransform.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"

#include <cmath>

namespace
{
Transform* OwnTransform(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::kClassID)) : nullptr;
}

RectTransform* RectTransformOf(GameObject* gameObject)
{
    return gameObject ? static_cast<RectTransform*>(gameObject->FindComponentDerivedFrom(RectTransform::kClassID)) : nullptr;
}

void Broadcast(Transform& transform, const MessageIdentifier& message)
{
    MessageData data;
    transform.BroadcastMessage(message, data);
}

// The re-parenting of a Transform keeps the rectangle of its game object in place.
bool CaptureRect(GameObject& gameObject, WorldRectState& state)
{
    RectTransform* rect = RectTransformOf(&gameObject);
    if (rect == nullptr)
        return false;
    rect->CaptureWorldRect(state.worldPosition, state.rect);
    return true;
}

void RestoreRect(GameObject& gameObject, const WorldRectState& state)
{
    if (RectTransform* rect = RectTransformOf(&gameObject))
        rect->RestoreWorldRect(state.worldPosition, state.rect);
}

// The hooks are registered by address, so this object has to outlive the registration that
// CleanupClass ends.
const RectTransformReparentHooks kReparentHooks = {&CaptureRect, &RestoreRect};
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(RectTransform, &RectTransform::InitializeClass, nullptr, &RectTransform::CleanupClass)

void RectTransform::InitializeClass()
{
    RegisterMessageMethod<&RectTransform::OnTransformChangedMessage>(kOnTransformChanged);
    SetRectTransformReparentHooks(&kReparentHooks);
}

void RectTransform::CleanupClass()
{
    SetRectTransformReparentHooks(nullptr);
}

// The all-zero cached rectangle is the mark by which GetRect knows that nothing has been computed
// yet.
RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_CachedRect{0, 0, 0, 0}
{
    Reset();
}

void RectTransform::Reset()
{
    m_AnchorMin = Vector2f{0.5f, 0.5f};
    m_AnchorMax = Vector2f{0.5f, 0.5f};
    m_Position = Vector2f{0, 0};
    m_SizeDelta = Vector2f{100, 100};
    m_Pivot = Vector2f{0.5f, 0.5f};
}

template<class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", 0x200000);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", 0x200000);
    transfer.Transfer(m_Position, "m_Position", 0x200000);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", 0x200000);
    transfer.Transfer(m_Pivot, "m_Pivot", 0x200000);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

void RectTransform::OnLoadedOrCreated(int awakeMode)
{
    Component::OnLoadedOrCreated(awakeMode);
    // Adding a component wakes it once as activated while it joins the list, before the wake-up
    // as created from code: placing the object then would move it before its offset is taken
    // from it. An activation alone changes no value, so it has nothing to place.
    if (GetGameObjectPtr() == nullptr || awakeMode == kDidActivate)
        return;
    // Takes the offset from where the object already is, so that the update below need not move
    // it. With the default anchors and a parent rectangle of x = -50, width = 100, the anchor
    // point is -50 + 100 * 0.5 = 0 and the pivot lands on the old position.
    if (awakeMode & kDidCopyOrCreate)
        if (Transform* transform = OwnTransform(*this))
        {
            const Vector3f local = transform->GetLocalPosition();
            m_Position = Vector2f{local.x, local.y};
        }
    UpdateRectAndNotify();
}

void RectTransform::Deactivate(int mode)
{
    if (mode != 2)
        return;
    if (Transform* transform = OwnTransform(*this))
        Broadcast(*transform, kOnRectTransformRemoved);
}

// A first call may also move the Transform, as UpdateRect does, and it climbs through parents that
// are not computed yet. No dimensions message is broadcast from here. A rectangle that really is
// all zero is computed again on each call.
Rectf RectTransform::GetRect()
{
    if (m_CachedRect.x == 0 && m_CachedRect.y == 0 && m_CachedRect.width == 0 && m_CachedRect.height == 0)
        if (Transform* transform = OwnTransform(*this))
            UpdateRect(*transform);
    return m_CachedRect;
}

Rectf RectTransform::CalculateParentSpaceRect(Transform& transform)
{
    // Without a parent rectangle this stays zero, so the anchors have no effect and m_Position
    // alone places the pivot.
    Rectf p{0, 0, 0, 0};
    if (Transform* parent = transform.GetParent())
        if (RectTransform* parentRect = RectTransformOf(parent->GetGameObjectPtr()))
            p = parentRect->GetRect();
    const float minX = p.x + p.width * m_AnchorMin.x, minY = p.y + p.height * m_AnchorMin.y;
    const float maxX = p.x + p.width * m_AnchorMax.x, maxY = p.y + p.height * m_AnchorMax.y;
    // The size is the anchor span plus m_SizeDelta. For a parent of x = -200, width = 400, anchors
    // 0.25 and 0.75, position 10, size delta -20 and pivot 0.5, the anchors lie at -100 and 100, x
    // is -100 + 10 + 10 = -80 and the width is 200 - 20 = 180.
    return Rectf{minX + m_Position.x - m_SizeDelta.x * m_Pivot.x, minY + m_Position.y - m_SizeDelta.y * m_Pivot.y,
                 (maxX - minX) + m_SizeDelta.x, (maxY - minY) + m_SizeDelta.y};
}

int RectTransform::UpdateRect(Transform& transform)
{
    const Rectf r = CalculateParentSpaceRect(transform);
    const float px = r.x + r.width * m_Pivot.x, py = r.y + r.height * m_Pivot.y;
    int bits = 0;
    const Vector3f local = transform.GetLocalPosition();
    if (local.x != px || local.y != py || std::isnan(local.z))
    {
        transform.SetLocalPositionWithoutNotification(Vector3f{px, py, local.z});
        // The position bit and the bit that only this component sends.
        transform.SendTransformChanged(0x41);
        bits |= kLocalPositionChanged;
    }
    // Relative to the pivot, a rectangle 100 wide with pivot 0.5 starts at -50 wherever it lies. A
    // pure move thus sets only the position bit, and the children, placed in this space, need no
    // update.
    const Rectf cached{r.x - px, r.y - py, r.width, r.height};
    if (cached.x != m_CachedRect.x || cached.y != m_CachedRect.y || cached.width != m_CachedRect.width || cached.height != m_CachedRect.height)
    {
        m_CachedRect = cached;
        bits |= kRectChanged;
    }
    return bits;
}

void RectTransform::UpdateRectAndNotify()
{
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    const int bits = UpdateRect(*transform);
    // Children come before the broadcast, so its receivers find their rectangles already updated.
    // A pure move skips them but is still broadcast.
    if (bits & kRectChanged)
        UpdateChildRects(*transform);
    if (bits != 0)
        Broadcast(*transform, kOnRectTransformDimensionsChange);
}

// Descends only below a child whose own rectangle changed. A child without a RectTransform ends
// its branch, because rectangles look no further than the direct parent.
void RectTransform::UpdateChildRects(Transform& transform)
{
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        RectTransform* rect = child ? RectTransformOf(child->GetGameObjectPtr()) : nullptr;
        if (rect != nullptr && (rect->UpdateRect(*child) & kRectChanged))
            rect->UpdateChildRects(*child);
    }
}

void RectTransform::Assign(Vector2f& field, const Vector2f& value)
{
    if (field == value)
        return;
    field = value;
    UpdateRectAndNotify();
}

void RectTransform::FitToSprite()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    SpriteRenderer* renderer = static_cast<SpriteRenderer*>(gameObject->FindComponentOfExactClass(SpriteRenderer::kClassID));
    if (renderer == nullptr)
        return;
    Sprite* sprite = renderer->GetSprite().Resolve();
    if (sprite == nullptr)
    {
        SetSizeDelta(Vector2f{1, 1});
        return;
    }
    const float unitsPer = sprite->GetPixelsToUnits();
    const Vector2f size{sprite->GetRect().width / unitsPer, sprite->GetRect().height / unitsPer};
    SetSizeDelta(size);
    // A zero size would be a divisor in the pivot below, so the pivot is left as it was.
    if (size.x == 0 || size.y == 0)
        return;
    const AABB bounds = sprite->GetBounds();
    const Vector3f low = bounds.GetMin();
    // Turns the lower corner of the bounds into a fraction of the size: a corner at -0.5 with size
    // 2 gives a pivot of 0.25.
    SetPivot(Vector2f{-low.x / size.x, -low.y / size.y});
}

void RectTransform::CaptureWorldRect(Vector3f& worldPosition, Rectf& rect)
{
    // Has to come before the position is read, because computing a missing rectangle can move the
    // Transform.
    rect = GetRect();
    Transform* transform = OwnTransform(*this);
    worldPosition = transform ? transform->GetPosition() : Vector3f{0, 0, 0};
}

void RectTransform::RestoreWorldRect(const Vector3f& oldWorldPosition, const Rectf& oldRect)
{
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    UpdateRect(*transform);
    // The width is the anchor span plus the size delta, so adding the difference restores it
    // exactly: if the new parent makes an old width of 100 into 150, the delta drops by 50.
    m_SizeDelta.x += oldRect.width - m_CachedRect.width;
    m_SizeDelta.y += oldRect.height - m_CachedRect.height;
    UpdateRect(*transform);
    const Vector3f d = oldWorldPosition - transform->GetPosition();
    Transform* parent = transform->GetParent();
    const Matrix4x4f m = (parent ? parent : transform)->GetWorldToLocalMatrix();
    // The gap is a direction, so only the matrix's rotation and scale part applies, without its
    // translation. Just x and y are corrected, as m_Position has no z.
    m_Position.x += m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    m_Position.y += m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    UpdateRectAndNotify();
}
