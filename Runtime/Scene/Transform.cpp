/*
 * Works out where a transform stands in the world from its own local values and those of its
 * ancestors, and tells the hierarchy below when they change. World positions and rotations are
 * computed afresh by walking the parent links, while the local-to-world matrix is cached on the
 * transforms along the way until a change notice clears it. Notifying setters store the local
 * value first, bring scaleKind up to date if the scale changed, and then send the notice down
 * through the children. A subtree that is already marked stops the notice through quietBelow, so
 * whatever caches a matrix, clears hasChanged or adds a listener must end that state here and
 * above. Setters without notification leave telling the transforms below to their caller.
 */
#include "Scene/Transform.h"

#include <cmath>

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Transfer/Transfer.h"

namespace
{
// An absolute difference, not a relative one: axes of 1000 and 1000.001 already count as
// non-uniform.
const float kScaleTolerance = 0.0001f;
// Compared with a length in NormalizeRotationSafe but with a squared length in AxisRotation, so
// the two cut off at different lengths.
const float kNormalizeEpsilon = 0.00001f;
const float kInverseScaleEpsilon = 0.00001f;
const float kDegToRad = 0.017453294f;
const float kRadToDeg = 57.295776f;
// Bounds the stack array in CalculateLocalToWorldMatrix; a longer run of uncached ancestors goes
// through DeepLocalToWorld.
const int kUncachedChainLength = 31;

// bits OR kind, with the mirrored bit as the parity of the two.
int CombineKind(int bits, int kind)
{
    // Two mirrored scales cancel out: 6 with 6 gives 2. One mirrored and one uniform scale, 6 with
    // 1, give 7, which ClearUniformWhenNonUniform then turns into 6.
    return ((bits | kind) & ~kOddNegativeScaleTransform) | ((bits ^ kind) & kOddNegativeScaleTransform);
}

// A chain that mixes uniform and non-uniform scales is non-uniform as a whole, so 3 becomes 2 and
// 7 becomes 6.
int ClearUniformWhenNonUniform(int bits)
{
    return (bits & kNonUniformScaleTransform) ? (bits & ~kUniformScaleTransform) : bits;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4NEON(&a, &b, &out);
    return out;
}

// Per axis 1/s, or 0 for a collapsed axis.
Vector3f InverseScale(const Vector3f& s)
{
    // The sign is kept, so -2 gives -0.5, while 0.000001 gives 0 instead of a huge factor that
    // would swamp the result.
    Vector3f out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(s[i]) > kInverseScaleEpsilon ? 1.0f / s[i] : 0.0f;
    return out;
}

// The world matrix with world position and rotation taken out: scale and shear only.
Matrix4x4f ScaleOnlyPart(const Vector3f& position, const Quaternionf& rotation, const Matrix4x4f& world)
{
    // Position and rotation must be those of the same world matrix, as their inverse is multiplied
    // in from the left to cancel them.
    Matrix4x4f inverse;
    inverse.MakeInversePositionRotation(position, rotation);
    Matrix4x4f out = Multiply(inverse, world);
    // The translation cancels out in theory; clearing it removes the rounding error that is left.
    out.Get(0, 3) = out.Get(1, 3) = out.Get(2, 3) = 0;
    return out;
}

Matrix3x3f RotationMatrix(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    return m;
}

// The transform's side of the hierarchy for the game objects.
GameObject* ParentGameObject(Component& transform)
{
    // The cast relies on the caller passing a Transform, as do those in the other hooks. A root
    // yields null.
    Transform* father = static_cast<Transform&>(transform).GetParent();
    return father ? father->GetGameObjectPtr() : nullptr;
}

int ChildCount(Component& transform)
{
    return static_cast<Transform&>(transform).GetChildCount();
}

// The index must be below ChildCount. That count includes entries that do not resolve, so a valid
// index can still yield null.
GameObject* ChildGameObject(Component& transform, int index)
{
    Transform* child = static_cast<Transform&>(transform).GetChild(index);
    return child ? child->GetGameObjectPtr() : nullptr;
}

void DetachFromParent(Component& transform)
{
    static_cast<Transform&>(transform).SetParent(nullptr, kWorldPositionStays);
}

// Handed over by address, so it has static storage and stays valid while it is registered.
const TransformHierarchyHooks kHierarchyHooks = {&ParentGameObject, &ChildCount, &ChildGameObject, &DetachFromParent};

void TransformClassInit()
{
    SetTransformHierarchyHooks(&kHierarchyHooks);
}

// Takes the table out again, so that the game objects no longer call into this class after
// cleanup.
void TransformClassCleanup()
{
    SetTransformHierarchyHooks(nullptr);
}

} // namespace

// Gives 0 for (1, 1, 1), 1 for (2, 2, 2), 6 for (1, -1, 1), and 2 for (-1, -1, 1), where the two
// mirrored axes cancel out.
int ClassifyLocalScale(const Vector3f& s)
{
    // All three pairs are compared: a scale like (1, 1.00008, 1.00016) is not uniform.
    if (std::fabs(s.x - s.y) < kScaleTolerance && std::fabs(s.y - s.z) < kScaleTolerance &&
        std::fabs(s.x - s.z) < kScaleTolerance)
    {
        if (std::fabs(s.x - 1.0f) < kScaleTolerance)
            return kNoScaleTransform;
        // An equal negative scale such as (-2, -2, -2) mirrors an odd number of axes, so it is
        // reported as non-uniform and mirrored, 6, and not as uniform.
        if (s.x < 0)
            return kNonUniformScaleTransform | kOddNegativeScaleTransform;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform | (s.x * s.y * s.z < 0 ? kOddNegativeScaleTransform : 0);
}

Quaternionf NormalizeRotationSafe(const Quaternionf& q)
{
    // The length is tested before the division, so a zero quaternion gives the identity and not a
    // division by zero.
    const float length = Magnitude(q);
    if (length < kNormalizeEpsilon)
        return Quaternionf::identity();
    return q / length;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Transform, &TransformClassInit, nullptr, &TransformClassCleanup)

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kMetaTransformValue);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaTransformValue);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaTransformValue);
    if constexpr (TransferFunction::IsReading())
    {
        // scaleKind is derived and not stored with the object, so it has to follow the scale that
        // was just read.
        RecalculateScaleKind();
        quietBelow = false; // the children may change; the ones above follow when it is awoken
    }
    // A state copy carries the local values alone; the links to parent and children stay as they
    // are in the target.
    if (!(transfer.GetOptions() & kTransferStateCopy))
    {
        transfer.Transfer(m_Children, "m_Children", kMetaStructuralLink | kMetaStrongReference | kMetaBaseField);
        transfer.Transfer(m_Father, "m_Father", kMetaStructuralLink | kMetaBaseField);
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Transform)

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation{0, 0, 0, 1}, m_LocalPosition{0, 0, 0}, m_LocalScale{0, 0, 0}, cachedType(0),
      hasCachedMatrix(false), hasChanged(false), scaleKind(0), hasChangeListeners(false), quietBelow(false)
{
    cachedLocalToWorld.SetIdentity();
}

Transform::~Transform() = default;

void Transform::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Must come before the notice or the marking below: both return at once on a quiet transform
    // and would skip children that were just loaded.
    EndQuietBelow();
    // The change notice marks the whole hierarchy below as changed too.
    if ((awakeMode & 1) == 0)
    {
        RecalculateScaleKind();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
    }
    else
        MarkHierarchyChanged();
}

// Restores the local values but leaves the parent and the children alone.
void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = {0, 0, 0};
    m_LocalScale = {1, 1, 1};
    RecalculateScaleKind();
    // Set directly because without a game object no notice is sent that would do it.
    hasCachedMatrix = false;
    hasChanged = true;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kAllTransformChanges);
}

// The bit 8 returned here is the one SetGameObjectMessageInterest tests; without a game object
// there is nobody to tell and the mask is 0.
uint32_t Transform::GetMessageInterest()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? 8 : 0;
}

void Transform::SetGameObjectMessageInterest(uint32_t mask)
{
    hasChangeListeners = (mask & 8) != 0;
    // A quiet transform or ancestor would stop the next notice before it reached the new listener.
    if (hasChangeListeners)
        EndQuietBelow();
}

void Transform::SetHasChanged(bool value)
{
    hasChanged = value;
    // The next change has to set the flag again, which it could not do if the notice stopped at a
    // quiet transform here or above.
    if (!value)
        EndQuietBelow();
}

// Where this transform is no longer quiet, none above it is either; the walk stops at the first
// one that is not, as none above that one can be.
void Transform::EndQuietBelow()
{
    for (Transform* t = this; t != nullptr && t->quietBelow; t = t->GetParent())
        t->quietBelow = false;
}

void Transform::RecalculateScaleKind()
{
    scaleKind = uint8_t(ClassifyLocalScale(m_LocalScale));
}

// ---- local values

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

// The quaternion is stored as given. The world and inverse calculations use its conjugate as its
// inverse, so it should have unit length; SetLocalRotationSafe sees to that.
void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

// Drops the cached matrix of this transform alone. Descendants keep theirs until the caller sends
// a notice.
void Transform::SetLocalPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = position;
    hasCachedMatrix = false;
}

void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    hasCachedMatrix = false;
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    m_LocalScale = scale;
    // Kept in step even without a notice, as LocalMatrix and InverseTransformPoint decide by
    // scaleKind whether the scale is applied.
    RecalculateScaleKind();
    hasCachedMatrix = false;
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeRotationSafe(rotation));
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotationSafe(EulerToQuaternion(degrees * kDegToRad));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeRotationSafe(m_LocalRotation)) * kRadToDeg;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // Comes before the notice, since a listener may ask for a matrix, which reads scaleKind.
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalPositionRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // All three values are stored before the single notice, so listeners do not see a half-updated
    // transform.
    m_LocalRotation = NormalizeRotationSafe(rotation);
    m_LocalPosition = position;
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// ---- world values

Vector3f Transform::GetPosition() const
{
    // The local position is a point in the parent's space, so the walk starts at the parent; for a
    // root it is returned unchanged.
    return TransformPoint(GetParent(), m_LocalPosition);
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf q = m_LocalRotation;
    // Each ancestor's rotation goes on the left, so the one closest to the root is applied last.
    // Scale takes no part.
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        q = a->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndTransformType(position, rotation);
}

// Converts into the parent's space. Along a parent axis whose scale has collapsed the local value
// becomes 0, as InverseScale gives 0 there.
void Transform::StoreWorldPosition(const Vector3f& world)
{
    Transform* parent = GetParent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::StoreWorldRotation(const Quaternionf& world, bool normalize)
{
    Transform* parent = GetParent();
    // Takes the parent's world rotation off the left: if parent and target are both turned by 90
    // degrees about the same axis, the local rotation is the identity.
    Quaternionf local = parent ? Conjugate(parent->GetRotation()) * world : world;
    m_LocalRotation = normalize ? NormalizeRotationSafe(local) : local;
}

void Transform::SetPosition(const Vector3f& position)
{
    StoreWorldPosition(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    StoreWorldRotation(rotation, false);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    StoreWorldRotation(rotation, true);
    SendTransformChanged(kRotationChanged);
}

// Both conversions depend on the parent alone, so neither disturbs the other, and one notice
// covers both.
void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    StoreWorldPosition(position);
    StoreWorldRotation(rotation, true);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation)
{
    StoreWorldPosition(position);
    StoreWorldRotation(rotation, false);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    StoreWorldPosition(position);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    StoreWorldRotation(rotation, false);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    StoreWorldPosition(position);
    StoreWorldRotation(rotation, true);
}

// Multiplies rotation times scale from the root down. Unlike a separate rotation and scale vector,
// the 3x3 result keeps the shear of rotated children under non-uniform parents.
Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f local = RotationMatrix(m_LocalRotation);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    Multiply3x3InPlace(local, scale);
    Transform* parent = GetParent();
    if (parent == nullptr)
        return local;
    Matrix3x3f world = parent->GetWorldRotationAndScale();
    Multiply3x3InPlace(world, local);
    return world;
}

// Takes the world rotation out from the left; what remains is scale on the diagonal and shear off
// it.
Matrix3x3f Transform::GetWorldScaleMatrix() const
{
    Matrix3x3f m = RotationMatrix(Conjugate(GetRotation()));
    Multiply3x3InPlace(m, GetWorldRotationAndScale());
    return m;
}

// Shear is dropped. A child turned 45 degrees about z under a parent scaled (2, 1, 1) reports
// (1.5, 1.5, 1), while the off-diagonal -0.5 is lost.
Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f m = GetWorldScaleMatrix();
    return {m.Get(0, 0), m.Get(1, 1), m.Get(2, 2)};
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at 1, the matrix read next holds the ancestors and the own rotation
    // alone. Its inverse times the target leaves the scale still needed, so (2, 3, 4) on the
    // diagonal for an unrotated root becomes the local scale.
    m_LocalScale = {1, 1, 1};
    Matrix3x3f b = GetWorldRotationAndScale();
    b.Invert();
    Multiply3x3InPlace(b, worldRotationAndScale);
    // Off-diagonal parts cannot be held by a local scale and are dropped, and the local rotation
    // stays as it was.
    m_LocalScale = {b.Get(0, 0), b.Get(1, 1), b.Get(2, 2)};
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// ---- points and directions

Vector3f Transform::TransformPoint(const Transform* transform, const Vector3f& point)
{
    // Each level scales, then rotates, then moves. With position (1, 0, 0), scale 2 and no
    // rotation, the point (1, 0, 0) becomes (3, 0, 0). A null transform returns the point
    // unchanged.
    Vector3f p = point;
    for (const Transform* t = transform; t != nullptr; t = t->GetParent())
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& worldPoint) const
{
    // Undoes the levels from the root down, and within each level position, rotation and scale in
    // the reverse order of TransformPoint.
    Transform* parent = GetParent();
    Vector3f p = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    p = RotateVectorByQuat(Conjugate(m_LocalRotation), p - m_LocalPosition);
    if (scaleKind != kNoScaleTransform)
        p = Scale(p, InverseScale(m_LocalScale));
    return p;
}

// Applies rotation alone, so with unit rotations the length is kept whatever the scale of the
// chain.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Vector3f Transform::GetPositionPlacingLocalPointAt(const Vector3f& target, const Vector3f& localPoint) const
{
    // Moving the transform shifts all its points equally, so the gap to the target is added to the
    // position: at 5, with the point at 7 and a target of 10, the result is 8.
    return target - TransformPoint(this, localPoint) + GetPosition();
}

void Transform::PlaceLocalPointAt(const Vector3f& target, const Vector3f& localPoint)
{
    SetPosition(GetPositionPlacingLocalPointAt(target, localPoint));
}

namespace
{
// The rotation of `radians` about the axis, or false when the axis is too short to use.
bool AxisRotation(const Vector3f& axis, float radians, Quaternionf& out)
{
    // The squared length is tested, so axes up to a length of about 0.003 are refused.
    if (SqrMagnitude(axis) <= kNormalizeEpsilon)
        return false;
    const Vector3f a = Normalize(axis);
    const float s = std::sin(radians * 0.5f);
    out = {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
    return true;
}
} // namespace

void Transform::RotateAroundWorldAxis(const Vector3f& axis, float radians)
{
    Quaternionf r;
    // The axis is brought into this transform's own space, which lets the turn be multiplied on
    // the right of the local rotation and still act about the world axis.
    if (!AxisRotation(InverseTransformDirection(axis), radians, r))
        return;
    const Quaternionf q = m_LocalRotation * r;
    // Dividing by the length keeps rounding errors from building up over many small turns.
    m_LocalRotation = q / Magnitude(q);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocalAxis(const Vector3f& axis, float radians)
{
    Quaternionf r;
    if (!AxisRotation(axis, radians, r))
        return;
    // Multiplied on the left, so the axis is read in the parent's space and not in the already
    // rotated one.
    const Quaternionf q = r * m_LocalRotation;
    m_LocalRotation = q / Magnitude(q);
    SendTransformChanged(kRotationChanged);
}

// ---- matrices

void Transform::LocalMatrix(Matrix4x4f& out) const
{
    // Relies on scaleKind matching m_LocalScale. A scale within 0.0001 of 1 on each axis is
    // treated as exactly 1.
    if (scaleKind == kNoScaleTransform)
        out.MakePositionRotation(m_LocalPosition, m_LocalRotation);
    else
        out.MakePositionRotationScale(m_LocalPosition, m_LocalRotation, m_LocalScale);
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f out;
    CalculateLocalToWorldMatrix(out);
    return out;
}

// Needs no list, so it copes with a chain of any length, but it leaves no caches behind on the
// ancestors it passes; the caller stores the result.
void Transform::DeepLocalToWorld(Matrix4x4f& out, int& bits)
{
    LocalMatrix(out);
    bits = scaleKind;
    for (Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        // A cached matrix already covers everything above it, so the walk can end here.
        if (a->hasCachedMatrix)
        {
            out = Multiply(a->cachedLocalToWorld, out);
            bits = CombineKind(bits, a->cachedType);
            break;
        }
        Matrix4x4f local;
        a->LocalMatrix(local);
        out = Multiply(local, out);
        bits = CombineKind(bits, a->scaleKind);
    }
    bits = ClearUniformWhenNonUniform(bits);
}

// Collects the uncached transforms up to the nearest cached ancestor, then fills in their matrices
// from the top down, so that siblings asked later find their parent cached.
int Transform::CalculateLocalToWorldMatrix(Matrix4x4f& out)
{
    if (hasCachedMatrix)
    {
        CopyMatrix4x4NEON(&cachedLocalToWorld, &out);
        return cachedType;
    }

    Transform* chain[kUncachedChainLength];
    int count = 0;
    Transform* anchor = nullptr;
    for (Transform* t = this; t != nullptr; t = t->GetParent())
    {
        if (t->hasCachedMatrix)
        {
            anchor = t;
            break;
        }
        // With 32 uncached transforms up to the root, the first 31 fill the list and the root
        // itself is computed here as the anchor.
        if (count == kUncachedChainLength)
        {
            // Too long for the list: the next ancestor is brought up to date the slow way.
            Matrix4x4f deep;
            int deepBits = 0;
            t->DeepLocalToWorld(deep, deepBits);
            t->cachedLocalToWorld = deep;
            t->cachedType = uint8_t(deepBits);
            t->hasCachedMatrix = true;
            anchor = t;
            break;
        }
        chain[count++] = t;
    }

    int bits = anchor ? anchor->cachedType : 0;
    // Runs from the topmost entry down to this transform, because each matrix is built on that of
    // its parent, the anchor of the previous step.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform* entry = chain[i];
        Matrix4x4f local;
        entry->LocalMatrix(local);
        if (anchor)
            MultiplyMatrices4x4NEON(&anchor->cachedLocalToWorld, &local, &entry->cachedLocalToWorld);
        else
            entry->cachedLocalToWorld = local;
        bits = CombineKind(bits, entry->scaleKind);
        // The running bits keep their uniform mark; it is cleared in the stored copy of each
        // entry, which has to be right by itself.
        entry->cachedType = uint8_t(ClearUniformWhenNonUniform(bits));
        entry->hasCachedMatrix = true;
        anchor = entry;
    }
    // This transform and the ones above it on the chain now hold cached matrices.
    EndQuietBelow();
    CopyMatrix4x4NEON(&cachedLocalToWorld, &out);
    return cachedType;
}

// Walks the whole chain without reading or writing cached matrices. With uniform scaling the scale
// stays in out and uniformScale is the product of the factors, so 2 under 3 gives 6.
int Transform::CalculateTransformMatrixAndType(Matrix4x4f& out, Matrix4x4f& scaleOut, float& uniformScale) const
{
    uniformScale = m_LocalScale.x;
    LocalMatrix(out);
    int bits = scaleKind;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        bits = CombineKind(bits, a->scaleKind);
        Matrix4x4f local;
        a->LocalMatrix(local);
        out = Multiply(local, out);
        uniformScale *= a->m_LocalScale.x;
    }
    bits = ClearUniformWhenNonUniform(bits);
    if (bits & kNonUniformScaleTransform)
    {
        Vector3f p;
        Quaternionf q;
        GetPositionAndRotation(p, q);
        // Must run before out is overwritten, as it takes the scale from the full matrix.
        // Afterwards out times scaleOut gives the world matrix again, and uniformScale is 1
        // because scaleOut carries it all.
        scaleOut = ScaleOnlyPart(p, q, out);
        out.MakePositionRotation(p, q);
        uniformScale = 1;
    }
    else
        scaleOut.SetIdentity();
    return bits;
}

int Transform::CalculateScaleMatrix(Matrix4x4f& out)
{
    Matrix4x4f world;
    const int bits = CalculateLocalToWorldMatrix(world);
    // The mirrored bit comes only together with the non-uniform one, so it needs no test of its
    // own.
    if (bits & (kUniformScaleTransform | kNonUniformScaleTransform))
    {
        Vector3f p;
        Quaternionf q;
        GetPositionAndRotation(p, q);
        out = ScaleOnlyPart(p, q, world);
    }
    else
        out.SetIdentity();
    return bits;
}

// Inverts level by level: the own inverse scale, rotation and position stand left of the parent's
// inverse. Collapsed axes become 0 instead of infinite, and nothing is cached.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f out;
    out.MakeInversePositionRotation(m_LocalPosition, m_LocalRotation);
    if (scaleKind != kNoScaleTransform)
    {
        Matrix4x4f scale;
        scale.MakeScale(InverseScale(m_LocalScale));
        out = Multiply(scale, out);
    }
    if (Transform* parent = GetParent())
        out = Multiply(out, parent->GetWorldToLocalMatrix());
    return out;
}

// Gathers position, rotation and type bits in one walk, with the same steps as TransformPoint and
// GetRotation.
int Transform::GetPositionRotationAndTransformType(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    int bits = scaleKind;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        p = a->m_LocalPosition + RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p));
        q = a->m_LocalRotation * q;
        bits = CombineKind(bits, a->scaleKind);
    }
    position = p;
    rotation = q;
    return ClearUniformWhenNonUniform(bits);
}

// The matrix has no scale of its own, yet its position still reflects the scales of the ancestors.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f out;
    out.MakePositionRotation(p, q);
    return out;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f out;
    out.MakeInversePositionRotation(p, q);
    return out;
}

// ---- notification

// Whether the transform is quiet afterwards is read from the state the walk leaves, as the
// listeners called on the way may change anything.
void Transform::SendTransformChanged(unsigned flags)
{
    // A changed parent goes through even when quiet, because each game object below has to refresh
    // its activation.
    if (quietBelow && !(flags & kParentingChanged))
        return;
    // Both are set before the listeners run, so a listener asking for the matrix gets a newly
    // computed one.
    hasCachedMatrix = false;
    hasChanged = true;
    // Most transforms have no listeners and most changes keep the parent: the game object is
    // looked at only when it has something to be told.
    const bool listeners = hasChangeListeners;
    if (listeners || (flags & kParentingChanged))
    {
        if (GameObject* gameObject = GetGameObjectPtr())
        {
            if (listeners)
            {
                MessageData data = MessageData::Int(int(flags));
                gameObject->SendMessageToComponents(kOnTransformChanged, data);
            }
            if (flags & kParentingChanged)
                gameObject->RefreshActivation();
        }
    }
    // The size is read again on each pass, as a listener may add or remove children during the
    // walk.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->SendTransformChanged(flags | kPositionChanged);
    }
    quietBelow = IsQuietNow();
}

// Looking at the direct children is enough, since each child's flag speaks for its whole subtree.
// A transform without children depends on its own state alone.
bool Transform::IsQuietNow() const
{
    if (hasChangeListeners || hasCachedMatrix || !hasChanged)
        return false;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const Transform* child = const_cast<LazyPPtr<Transform>&>(m_Children[i]).Resolve();
        if (child && !child->quietBelow)
            return false;
    }
    return true;
}

// Marks like a change notice but tells no listeners and refreshes no activation. It does not set
// quietBelow, so the next real notice still walks down from here.
void Transform::MarkHierarchyChanged()
{
    if (quietBelow)
        return; // everything below is marked already
    hasCachedMatrix = false;
    hasChanged = true;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->MarkHierarchyChanged();
    }
}
