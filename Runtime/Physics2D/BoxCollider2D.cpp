/*
 * Turns a stored size and centre into one convex Box2D polygon on the body the collider belongs
 * to. Loading, resetting and the setters keep both values finite and the size positive; a setter
 * then calls RecreateFixtures, which comes back to CreateShape when the collider is active and
 * enabled. CreateShape carries the four corners into body space and hands the checked hull to
 * CreateSingleFixture.
 */
#include "Physics2D/BoxCollider2D.h"

#include "Physics2D/Physics2DValues.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/LocalBounds.h"

#include <box2d/box2d.h>

#include <cmath>

namespace
{

// Zero and negative sides are raised with no upper limit: {-2, 3} becomes {0.0001, 3}. At scale 1
// such a thin box still gets no fixture, because IsValidPolygon2D welds its close corners and two
// points remain.
Vector2f RaisedSize(const Vector2f& size)
{
    return {Clamp2D(size.x, 0.0001f, INFINITY), Clamp2D(size.y, 0.0001f, INFINITY)};
}
} // namespace

ORBEL_IMPLEMENT_CLASS(BoxCollider2D)

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Size and centre hold no object references, so a remapping pass needs only what the base
    // class transfers.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = {1.0f, 1.0f};
    m_Center = {0.0f, 0.0f};
}

void BoxCollider2D::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // Bounds store half sizes, so an extent of 0.5 gives a side of 1.
        m_Size = {bounds.m_Extent.x * 2.0f, bounds.m_Extent.y * 2.0f};
        m_Center = {bounds.m_Center.x, bounds.m_Center.y};
        CheckConsistency();
        return;
    }
    m_Size = {1.0f, 1.0f};
    m_Center = {0.0f, 0.0f};
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Size = IsFinite2D(m_Size) ? RaisedSize(m_Size) : Vector2f{1.0f, 1.0f};
    if (!IsFinite2D(m_Center))
        m_Center = {0.0f, 0.0f};
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    // Scripts get the check stored values get: a non-finite size is ignored.
    if (size == m_Size || !IsFinite2D(size))
        return;
    m_Size = RaisedSize(size);
    RecreateFixtures(true, nullptr);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !IsFinite2D(center))
        return;
    m_Center = center;
    RecreateFixtures(true, nullptr);
}

void BoxCollider2D::CreateShape(Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachBody(excluded, toBody);
    if (body == nullptr)
        return;
    const Vector2f h = m_Size * 0.5f;
    const Vector2f c = m_Center;
    const Vector2f local[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
    Vector2f corners[4];
    for (int i = 0; i < 4; ++i)
    {
        // Only x and y are kept, so a tilt out of the plane narrows the box; turned edge-on, it
        // fails the polygon check.
        const Vector3f p = toBody.MultiplyPoint3({local[i].x, local[i].y, 0.0f});
        corners[i] = {p.x, p.y};
    }
    // The hull is rebuilt counterclockwise, which matters when a negative scale mirrors the
    // corners into clockwise order.
    std::vector<Vector2f> hull;
    if (!IsValidPolygon2D(corners, 4, &hull))
    {
        SetErrorState();
        return;
    }
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i)
        vertices[i].Set(hull[i].x, hull[i].y);
    b2PolygonShape shape;
    shape.Set(vertices, int32(hull.size()));
    // GetBounds takes this skin off again, so reported bounds match the box itself.
    shape.m_radius = 0.01f;
    CreateSingleFixture(shape, *body);
}
