#pragma once

#include <string>
#include <vector>

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Scene/GameObject.h"

struct MessageIdentifier;
struct MessageData;

// Transform-type bits of a scale, of a cached matrix and of a whole parent chain.
enum TransformType
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4
};

// What changed, passed to "OnTransformChanged".
enum TransformChangeFlags
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kParentingChanged = 0x20,
    kAllTransformChanges = 0x2B
};

// Options of Transform::SetParent.
enum SetParentOption
{
    kWorldPositionStays = 0x1,
    kDisableTransformMessage = 0x8
};

// Places a game object relative to its parent and owns the scene hierarchy; keeps a cached
// local-to-world matrix that every change of the transform or an ancestor invalidates.
// Main thread only.
class Transform : public Component
{
    ORBEL_CLASS(Transform, Component, 4)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    typedef std::vector<LazyPPtr<Transform>, LabelledAllocator<LazyPPtr<Transform>, kMemDynamicArray>> Children;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    uint32_t GetMessageInterest() override;
    void SetGameObjectMessageInterest(uint32_t mask) override;
    void Deactivate(int mode) override { (void)mode; }

    // Local values.
    Vector3f GetLocalPosition() const { return m_LocalPosition; }
    Quaternionf GetLocalRotation() const { return m_LocalRotation; }
    Vector3f GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalRotationSafe(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    void SetLocalPositionRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Local values stored without any notification (the animator's writers, which touch only
    // their own hierarchy from a job and notify afterwards on the main thread).
    void SetLocalPositionWithoutNotification(const Vector3f& position);
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleWithoutNotification(const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScaleMatrix() const;
    Vector3f GetWorldScaleLossy() const;
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);

    // Points and directions.
    static Vector3f TransformPoint(const Transform* transform, const Vector3f& point);
    Vector3f TransformPoint(const Vector3f& point) const { return TransformPoint(this, point); }
    Vector3f InverseTransformPoint(const Vector3f& worldPoint) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    void PlaceLocalPointAt(const Vector3f& target, const Vector3f& localPoint);
    Vector3f GetPositionPlacingLocalPointAt(const Vector3f& target, const Vector3f& localPoint) const;
    void RotateAroundWorldAxis(const Vector3f& axis, float radians);
    void RotateAroundLocalAxis(const Vector3f& axis, float radians);

    // Matrices; the int results are transform-type bits.
    Matrix4x4f GetLocalToWorldMatrix();
    int CalculateLocalToWorldMatrix(Matrix4x4f& out);
    int CalculateTransformMatrixAndType(Matrix4x4f& out, Matrix4x4f& scaleOut, float& uniformScale) const;
    int CalculateScaleMatrix(Matrix4x4f& out);
    Matrix4x4f GetWorldToLocalMatrix() const;
    int GetPositionRotationAndTransformType(Vector3f& position, Quaternionf& rotation) const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;

    // Notification.
    void SendTransformChanged(unsigned flags);
    void MarkHierarchyChanged();
    void RecalculateScaleKind();
    bool GetHasChanged() const { return hasChanged; }
    void SetHasChanged(bool value);
    int GetScaleKind() const { return scaleKind; }
    bool HasCachedMatrix() const { return hasCachedMatrix; }

    // Hierarchy.
    Transform* GetParent() const { return const_cast<LazyPPtr<Transform>&>(m_Father).Resolve(); }
    Transform* GetChild(int index) const { return const_cast<LazyPPtr<Transform>&>(m_Children[size_t(index)]).Resolve(); }
    int GetChildCount() const { return int(m_Children.size()); }
    // For callers that edit the children themselves: the transform no longer counts as quiet.
    Children& GetChildrenInternal()
    {
        EndQuietBelow();
        return m_Children;
    }
    void SetParentInternal(Transform* father) { m_Father = LazyPPtr<Transform>(father); }
    bool SetParent(Transform* newParent, unsigned options = kWorldPositionStays);
    Transform& GetRoot();
    int GetDepth() const;
    bool IsChildOf(const Transform* transform) const;
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    void RemoveFromParent();
    Transform* FindByPath(const char* path);
    Transform* FindDescendantByName(const char* name);
    void BroadcastMessage(const MessageIdentifier& message, MessageData& data);

private:
    void LocalMatrix(Matrix4x4f& out) const;
    void StoreWorldRotation(const Quaternionf& world, bool normalize);
    void StoreWorldPosition(const Vector3f& world);
    void MoveSibling(int from, int to);
    void DeepLocalToWorld(Matrix4x4f& out, int& bits);
    bool IsQuietNow() const;
    void EndQuietBelow();

    // What a walk up the hierarchy reads (the local values and the parent) lies together, then
    // what a change notice walking down writes and follows; the cached matrix comes last.
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    LazyPPtr<Transform> m_Father;
    uint8_t cachedType;
    bool hasCachedMatrix;
    bool hasChanged;
    uint8_t scaleKind;
    bool hasChangeListeners;
    // Set by a change notice when this transform and every one below it are marked changed
    // without a cached matrix and none has change listeners: a further notice that does not
    // change the parent has nothing to do here. Cleared on this transform and the ones above
    // whenever one of them stops being so (a cached matrix, a reset change flag, listeners, a
    // new child); when it is set, it is set on every transform below.
    bool quietBelow;
    Children m_Children;
    // Where the consistency check of a child last found it in m_Children, plus one: children
    // are mostly checked in their order, so the next one is looked for there first.
    size_t m_ChildCheckHint = 0;
    Matrix4x4f cachedLocalToWorld;
};

// What a re-parenting keeps of a game object's 2D layout rectangle: the world position of its
// pivot and the rectangle. The UI module fills the slot; while it is empty nothing is kept.
struct WorldRectState
{
    Vector3f worldPosition;
    Rectf rect;
};
struct RectTransformReparentHooks
{
    // False when the game object has no layout rectangle.
    bool (*capture)(GameObject& gameObject, WorldRectState& state);
    void (*restore)(GameObject& gameObject, const WorldRectState& state);
};
void SetRectTransformReparentHooks(const RectTransformReparentHooks* hooks);

// Scale classification of one local scale: 0, 1, 2 or 6.
int ClassifyLocalScale(const Vector3f& scale);
// Rotation divided by its length; shorter than 0.00001 becomes the identity.
Quaternionf NormalizeRotationSafe(const Quaternionf& rotation);

// Absolute ("/name/...") or relative lookup starting from the scene's root game objects.
Transform* FindTransformByPathInScene(const char* path);
// Names of `from` and its ancestors below `stop`, root-most first, joined by "/".
std::string CalculateTransformPath(const Transform* from, const Transform* stop);
void AppendTransformPath(std::string& path, const char* name);

ORBEL_DECLARE_CLASS_ENTRY(Transform);
