#pragma once
// The 2D layout component of the canvas UI: from the parent's rectangle, its anchors, offset,
// size and pivot it computes its own rectangle and places its game object's Transform at the
// pivot (x and y; z is left alone). Changes reach the child rectangles and are broadcast as
// "OnRectTransformDimensionsChange" through the hierarchy. Main thread only.

#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Scene/GameObject.h"

class Transform;

class RectTransform : public Component
{
    ORBEL_CLASS(RectTransform, Component, 224)
    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    // Adding the component next to a sprite renderer sizes it to the sprite.
    void ResetForOwner() override { FitToSprite(); }
    // Only when this component alone is about to go: "OnRectTransformRemoved" to the hierarchy.
    void Deactivate(int mode) override;

    // The rectangle in the game object's own space, relative to the pivot; computed first when
    // it has not been (all four exactly 0).
    Rectf GetRect();
    enum UpdateBits
    {
        kLocalPositionChanged = 1,
        kRectChanged = 2
    };
    int UpdateRect(Transform& transform);
    void UpdateRectAndNotify();
    void UpdateChildRects(Transform& transform);
    void FitToSprite();

    // Kept across a re-parenting that keeps world placement: the world position of the pivot
    // and the rectangle, restored in the new parent's space.
    void CaptureWorldRect(Vector3f& worldPosition, Rectf& rect);
    void RestoreWorldRect(const Vector3f& oldWorldPosition, const Rectf& oldRect);

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetPosition() const { return m_Position; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Each assigns only a different value, then runs UpdateRectAndNotify.
    void SetAnchorMin(const Vector2f& value) { Assign(m_AnchorMin, value); }
    void SetAnchorMax(const Vector2f& value) { Assign(m_AnchorMax, value); }
    void SetPosition(const Vector2f& value) { Assign(m_Position, value); }
    void SetSizeDelta(const Vector2f& value) { Assign(m_SizeDelta, value); }
    void SetPivot(const Vector2f& value) { Assign(m_Pivot, value); }

    static void InitializeClass();
    static void CleanupClass();

private:
    Rectf CalculateParentSpaceRect(Transform& transform);
    void Assign(Vector2f& field, const Vector2f& value);
    void OnTransformChangedMessage(int flags) { (void)flags; }

    Rectf m_CachedRect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_Position;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

ORBEL_DECLARE_CLASS_ENTRY(RectTransform);
