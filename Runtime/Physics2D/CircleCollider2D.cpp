/*
 * Turns a stored radius and centre into one Box2D circle on the attached body. The setters and
 * CheckConsistency filter the values, and RecreateFixtures leads back to CreateShape, which places
 * the centre through the body matrix but scales the radius separately, since a circle cannot
 * stretch unevenly.
 */
#include "Physics2D/CircleCollider2D.h"

#include "Physics2D/Physics2DValues.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/LocalBounds.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

ORBEL_IMPLEMENT_CLASS(CircleCollider2D)

template<class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = {0.0f, 0.0f};
}

void CircleCollider2D::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // The larger half size is taken so that the circle spans the longer side: extents of 0.5
        // and 2 give a radius of 2.
        m_Radius = ClampPositive2D(std::max(bounds.m_Extent.x, bounds.m_Extent.y));
        m_Center = {bounds.m_Center.x, bounds.m_Center.y};
        CheckConsistency();
        return;
    }
    m_Radius = 0.5f;
    m_Center = {0.0f, 0.0f};
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ClampPositive2D(m_Radius);
    if (!IsFinite2D(m_Center))
        m_Center = {0.0f, 0.0f};
}

void CircleCollider2D::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = ClampPositive2D(radius);
    // A radius change rebuilds only existing shapes, whereas SetCenter calls RecreateFixtures
    // whether or not there are any.
    if (GetShapeCount() != 0)
        RecreateFixtures(true, nullptr);
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !IsFinite2D(center))
        return;
    m_Center = center;
    RecreateFixtures(true, nullptr);
}

void CircleCollider2D::CreateShape(Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachBody(excluded, toBody);
    Transform* transform = GetComponent<Transform>();
    if (body == nullptr || transform == nullptr)
        return;
    // toBody already includes the scale, so the centre must not be scaled again.
    const Vector3f center = toBody.MultiplyPoint3({m_Center.x, m_Center.y, 0.0f});
    const Vector3f scale = transform->GetWorldScaleLossy();
    // Absolute values keep a mirrored axis from giving a negative radius: radius 0.5 under scale
    // (-2, 3) becomes 0.5 * 3 = 1.5.
    const float radius = ClampPositive2D(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    // A centre the hierarchy carries out of the float range makes no shape.
    if (!std::isfinite(center.x) || !std::isfinite(center.y))
    {
        SetErrorState();
        return;
    }
    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    CreateSingleFixture(shape, *body);
}
