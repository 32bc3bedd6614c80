/*
 * Manages the Box2D fixtures through which a collider takes part in the simulation. AddToManager
 * and RecreateFixtures call the subclass's CreateShape, which asks FindAttachBody for a body and a
 * matrix into its space, then passes its shape to CreateFixtures. DestroyFixtures undoes this and
 * must run before the collider goes away, because fixtures point back to it. Both ends have the
 * owning Rigidbody2D work out its mass again. The free functions at the end reject shapes that the
 * library could not weigh or accept.
 */
#include "Physics2D/Collider2D.h"
#include "Physics2D/CollisionListener2D.h"

#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
const char kShapeTooLarge[] = "The 2D collider's shape is too large for the physics world (its mass or inertia would "
                              "overflow): the collider has no shape until it is made smaller.";
// Compared with squared distances, so points closer than 0.05 units count as one.
const float kWeldDistanceSquared = 0.0025f;
const float kMinEdgeLengthSquared = 1.4210855e-14f;
const float kMinArea = 1.1920929e-7f;

// Positive when b lies counterclockwise from a: (1, 0) and (0, 1) give 1. The hull walk and the
// area sum both depend on this sign.
float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

float LengthSquared(const Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}

// Gives null for a missing body and for a body whose user data is zero, so callers can skip the
// mass rule with one test.
Rigidbody2D* RigidbodyOf(b2Body* body)
{
    return body != nullptr ? reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer) : nullptr;
}

// The attachable body of a game object: its exact Rigidbody2D, active, not excluded, with a body.
Rigidbody2D* BodyOwnerOf(GameObject* gameObject, Rigidbody2D* excluded)
{
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return nullptr;
    Component* component = gameObject->FindComponentOfExactClass(Rigidbody2D::kClassID);
    Rigidbody2D* body = static_cast<Rigidbody2D*>(component);
    return body != nullptr && body != excluded && body->GetBody() != nullptr ? body : nullptr;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Collider2D, &Collider2D::InitializeClass, nullptr, nullptr)

void Collider2D::InitializeClass()
{
    // These two messages keep the fixtures in step with the object: a moved or reparented
    // transform may rebuild them, while a layer change only filters their contacts again.
    RegisterMessageMethod<&Collider2D::OnTransformChanged>(kOnTransformChanged);
    RegisterMessageMethod<&Collider2D::Refilter>(kOnLayersChanged);
}

Collider2D::~Collider2D()
{
    // Deactivation has normally taken the fixtures already; none may outlive the collider they
    // name as their user data.
    DestroyFixtures(false);
    CollisionListener2D::RemoveCollider(*this);
}

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    // The material is an object reference and so is transferred before this exit; the trigger flag
    // has nothing to remap.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    // The flag is a single bool, so the stream is aligned again before a subclass transfers its
    // own fields.
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Changed fields take effect: made from code, instantiated, or copied.
    if (IsActiveInHierarchy() && (awakeMode == kDidCreateFromCode || awakeMode == kDidCopyOrCreate))
        RecreateFixtures(false, nullptr);
}

// DestroyFixtures returns early when there are no fixtures, so the listener and the manager are
// told again here; otherwise a collider without shapes could leave records behind. The manager may
// be null.
void Collider2D::Deactivate(int mode)
{
    Super::Deactivate(mode);
    DestroyFixtures(false);
    CollisionListener2D::RemoveCollider(*this);
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        manager->OnColliderRemoved(*this);
        manager->RemoveIgnoredPairs(*this);
    }
}

void Collider2D::AddToManager()
{
    // Building over existing fixtures would attach the shape twice, so only an empty collider
    // creates one.
    if (m_Fixtures.empty())
        CreateShape(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures(false);
}

// Replaces the fixtures from the current fields and transform. The excluded body is passed on to
// FindAttachBody, which then looks past it to the next ancestor or the ground body.
void Collider2D::RecreateFixtures(bool keepContacts, Rigidbody2D* excluded)
{
    // A game object being destroyed makes no new shapes: its Transform may already be gone.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->IsDestroying() || !gameObject->IsActiveInHierarchy())
    {
        DestroyFixtures(false);
        return;
    }
    // Contacts are kept only when new fixtures are due to follow; a disabled collider gets none,
    // so its contacts end.
    DestroyFixtures(keepContacts && GetEnabled());
    if (GetEnabled())
        CreateShape(excluded);
}

void Collider2D::DestroyFixtures(bool keepContacts)
{
    // Cleared even when there is nothing to destroy, so a failure from an earlier attempt does not
    // stick to the next one.
    m_ErrorState = false;
    if (m_Fixtures.empty())
        return;
    // A collider rebuilt with its contacts kept goes on staying when its new fixtures touch again.
    CollisionListener2D::OnFixturesDestroyed(*this, keepContacts ? ColliderPairRecord::kRebuilding : ColliderPairRecord::kDead);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->OnColliderRemoved(*this);
    // Read before the loops, because DestroyFixture frees the fixture and the body is still needed
    // for the mass rule.
    b2Body* body = m_Fixtures.front()->GetBody();
    for (b2Fixture* fixture : m_Fixtures)
        fixture->GetBody()->DestroyFixture(fixture);
    for (b2Fixture* fixture : m_BackFixtures)
        fixture->GetBody()->DestroyFixture(fixture);
    m_Fixtures.clear();
    m_Fixtures.shrink_to_fit();
    m_BackFixtures.clear();
    m_BackFixtures.shrink_to_fit();
    // Runs after the last fixture has gone, so the body is weighed by what remains on it.
    if (Rigidbody2D* owner = RigidbodyOf(body))
        owner->ApplyMassRule();
}

// Picks the body to attach to and fills toBody, which takes collider-local points into that body's
// space. The object's own body comes first, then the nearest ancestor's, then the shared ground
// body. Without a Transform it returns null and leaves toBody unset, so callers must test the
// result before using the matrix.
b2Body* Collider2D::FindAttachBody(Rigidbody2D* excluded, Matrix4x4f& toBody)
{
    Transform* transform = GetComponent<Transform>();
    if (transform == nullptr)
        return nullptr;
    if (Rigidbody2D* own = BodyOwnerOf(GetGameObjectPtr(), excluded))
    {
        // The object's own body already carries position and rotation, so only scale is left: at
        // scale 2 the local point (1, 0) becomes (2, 0).
        toBody.MakeScale(transform->GetWorldScaleLossy());
        return own->GetBody();
    }
    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
        if (Rigidbody2D* ancestor = BodyOwnerOf(parent->GetGameObjectPtr(), excluded))
        {
            // Goes from local to world, then into the parent's frame without its scale, since a
            // body has none. With an unscaled parent at x = 10 and the collider at world x = 13,
            // the collider's origin lands at 3.
            toBody = parent->GetWorldToLocalMatrixNoScale();
            toBody.MultiplyInPlace(transform->GetLocalToWorldMatrix());
            return ancestor->GetBody();
        }
    // With no rigid body, the shape is given to the ground body in world coordinates, so moving
    // the object means rebuilding the fixtures.
    toBody = transform->GetLocalToWorldMatrix();
    return GetPhysics2DGroundBody();
}

// Makes one fixture for each entry of shapes, or a single one from def.shape when shapes is null;
// with a list, def.shape is overwritten for each entry. All sizes are checked before anything is
// created, so one oversized shape rejects the whole set instead of leaving a part of it.
void Collider2D::CreateFixtures(b2FixtureDef& def, b2Body& body, const std::vector<const b2Shape*>* shapes)
{
    if (!IsActiveInHierarchy() || !GetEnabled())
        return;
    bool fits = true;
    if (shapes != nullptr)
        for (const b2Shape* shape : *shapes)
            fits = fits && ShapeFitsPhysics2D(*shape);
    else
        fits = ShapeFitsPhysics2D(*def.shape);
    if (!fits)
    {
        ErrorStringObject(kShapeTooLarge, GetInstanceID());
        SetErrorState();
        return;
    }
    // The collider's own material wins, then the settings' default; with neither, friction is 0.4
    // and bounciness 0.
    const PhysicsMaterial2D* material = m_Material.Resolve();
    if (material == nullptr)
        if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            material = settings->GetDefaultMaterial().Resolve();
    def.friction = material != nullptr ? material->GetFriction() : 0.4f;
    def.restitution = material != nullptr ? material->GetBounciness() : 0.0f;
    def.restitutionThreshold = GetPhysics2DSolverValues().velocityThreshold;
    // Density 1, weighed by the rigid body's own mass rule (Rigidbody2D::ApplyMassRule), not by
    // the library: its fixtures carry 0.
    def.density = 0.0f;
    // Lets code that meets a fixture find its collider. The pointer is not owning, which is why
    // the destructor removes the fixtures.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.isSensor = m_IsTrigger;
    if (shapes != nullptr)
    {
        m_Fixtures.reserve(shapes->size());
        for (const b2Shape* shape : *shapes)
        {
            def.shape = shape;
            m_Fixtures.push_back(body.CreateFixture(&def));
        }
    }
    else
        m_Fixtures.push_back(body.CreateFixture(&def));
    m_ErrorState = false;
    if (Rigidbody2D* owner = RigidbodyOf(&body))
        owner->ApplyMassRule();
}

// Moves the newest fixture to the back list, which GetBounds and OverlapPoint do not look at,
// though Refilter and DestroyFixtures still handle it. At least one fixture must stay in
// m_Fixtures, since an empty list there means the collider has no shape.
void Collider2D::KeepLastFixtureAsBack()
{
    if (m_Fixtures.size() < 2)
        return;
    m_BackFixtures.push_back(m_Fixtures.back());
    m_Fixtures.pop_back();
}

void Collider2D::CreateSingleFixture(const b2Shape& shape, b2Body& body)
{
    b2FixtureDef def;
    def.shape = &shape;
    // All colliders built this way share one category that the mask accepts, so these bits let any
    // two of them meet; layers have no part in them.
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    CreateFixtures(def, body, nullptr);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    b2Body* body = m_Fixtures.front()->GetBody();
    // A static body counts as no attachment, even if its user data names a Rigidbody2D.
    return body->GetType() != b2_staticBody ? RigidbodyOf(body) : nullptr;
}

AABB Collider2D::GetBounds()
{
    Transform* transform = GetComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
    // Without fixtures the bounds shrink to a point at the transform's position.
    if (m_Fixtures.empty())
        return {position, {0.0f, 0.0f, 0.0f}};
    b2AABB box;
    bool first = true;
    for (b2Fixture* fixture : m_Fixtures)
    {
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child)
        {
            b2AABB piece;
            shape->ComputeAABB(&piece, fixture->GetBody()->GetTransform(), child);
            if (shape->GetType() == b2Shape::e_edge || shape->GetType() == b2Shape::e_polygon)
            {
                // The library's boxes include the skin radius of edges and polygons: a half width
                // of 0.5 with a skin of 0.01 comes back as 0.51 and is cut to 0.5. A circle's
                // radius is its real size, so it stays.
                const b2Vec2 skin(shape->m_radius, shape->m_radius);
                piece.lowerBound += skin;
                piece.upperBound -= skin;
            }
            // b2AABB starts uninitialised, so the first piece has to be assigned before others can
            // be combined with it.
            if (first)
                box = piece;
            else
                box.Combine(piece);
            first = false;
        }
    }
    const b2Vec2 center = box.GetCenter();
    const b2Vec2 extents = box.GetExtents();
    return {{center.x, center.y, position.z}, {extents.x, extents.y, 0.0f}};
}

// The point is in world space and is tested against the fixtures as they now stand. An edge or
// chain shape contains no points, so it cannot make this true.
bool Collider2D::OverlapPoint(const Vector2f& point)
{
    if (!IsActiveInHierarchy())
        return false;
    for (b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), {point.x, point.y}))
            return true;
    return false;
}

void Collider2D::Refilter()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    for (b2Fixture* fixture : m_BackFixtures)
        fixture->Refilter();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->OnColliderRemoved(*this);
}

// The sensor flag is given to fixtures when they are made, so a change needs new ones. Contacts
// are not kept, because a solid contact does not carry on as a trigger contact.
void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    if (IsActiveInHierarchy() && GetEnabled())
        RecreateFixtures(false, nullptr);
}

void Collider2D::OnTransformChanged(int flags)
{
    // While the manager has transform messages switched off, a move rebuilds nothing here.
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    // This flag takes precedence: the fixtures are rebuilt only if a different rigid body now
    // applies, and other flags in the same call are not looked at.
    if (flags & 0x20)
    {
        if (GetAttachedRigidbody() != FindAttachedRigidbody2D(GetGameObjectPtr(), nullptr))
            RecreateFixtures(true, nullptr);
        return;
    }
    if (flags & (1 | 2 | 8))
        RecreateFixtures(true, nullptr);
}

// Tells whether mass, centre and inertia at density 1 stay within float range. A circle of radius
// 1e9 at the origin has an inertia near 1.6e36 and fits; radius 1e10 gives about 1.6e40, above the
// float limit of about 3.4e38, and fails. Edges and chains have no area, so their zeros pass.
bool ShapeFitsPhysics2D(const b2Shape& shape)
{
    // The library's own mass formulas, in doubles so that they cannot overflow here.
    double mass = 0.0, centerX = 0.0, centerY = 0.0, inertia = 0.0;
    if (shape.GetType() == b2Shape::e_circle)
    {
        const b2CircleShape& circle = static_cast<const b2CircleShape&>(shape);
        const double r = circle.m_radius;
        centerX = circle.m_p.x;
        centerY = circle.m_p.y;
        mass = M_PI * r * r;
        inertia = mass * (0.5 * r * r + centerX * centerX + centerY * centerY);
    }
    else if (shape.GetType() == b2Shape::e_polygon)
    {
        const b2PolygonShape& polygon = static_cast<const b2PolygonShape&>(shape);
        const int count = polygon.m_count;
        if (count < 3)
            return true;
        // Triangles fanned from the first vertex, as the library forms them.
        const double sx = polygon.m_vertices[0].x, sy = polygon.m_vertices[0].y;
        double cx = 0.0, cy = 0.0, aboutFirst = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const b2Vec2& a = polygon.m_vertices[i];
            const b2Vec2& b = polygon.m_vertices[i + 1 < count ? i + 1 : 0];
            const double ex1 = a.x - sx, ey1 = a.y - sy, ex2 = b.x - sx, ey2 = b.y - sy;
            // Twice the signed area of one triangle. For a unit square the two triangles touching
            // the first vertex have no area and the other two add 0.5 each, giving a mass of 1.
            const double d = ex1 * ey2 - ey1 * ex2;
            mass += 0.5 * d;
            cx += 0.5 * d * (ex1 + ex2) / 3.0;
            cy += 0.5 * d * (ey1 + ey2) / 3.0;
            aboutFirst += 0.25 / 3.0 * d * (ex1 * ex1 + ex2 * ex1 + ex2 * ex2 + ey1 * ey1 + ey2 * ey1 + ey2 * ey2);
        }
        // A polygon without positive area has no centre to divide out, so it is passed here;
        // IsValidPolygon2D is the check that refuses such outlines.
        if (!(mass > 0.0))
            return true;
        cx /= mass;
        cy /= mass;
        centerX = cx + sx;
        centerY = cy + sy;
        // Moves the inertia from the first vertex to the body's origin: the share of the centre's
        // distance from the vertex is taken off and that of its distance from the origin added.
        inertia = aboutFirst + mass * (centerX * centerX + centerY * centerY - (cx * cx + cy * cy));
    }
    // A rigid body's mass need not equal the shape's mass at density 1, so the centre's offset is
    // also tried with the largest mass allowed.
    const double offset = double(kLargestMass2D) * (centerX * centerX + centerY * centerY);
    const double largest = FLT_MAX;
    return std::fabs(mass) <= largest && std::fabs(centerX) <= largest && std::fabs(centerY) <= largest &&
           std::fabs(inertia) <= largest && offset + std::fabs(inertia) <= largest;
}

// Welds close points, wraps a convex hull around the rest and checks its edges and area. The hull
// comes out counterclockwise and may have fewer points than were given, since inner and collinear
// points drop out. On failure the caller's hull vector is left as it was.
bool IsValidPolygon2D(const Vector2f* points, int count, std::vector<Vector2f>* hull)
{
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    Vector2f kept[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        // A non-finite point never makes a polygon.
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
        bool unique = true;
        // Each point is compared with those already kept, so the first of a cluster survives: 0.04
        // apart gives 0.0016 and is welded, 0.06 gives 0.0036 and stays.
        for (int j = 0; j < n && unique; ++j)
            unique = !(LengthSquared(points[i] - kept[j]) < kWeldDistanceSquared);
        if (unique)
            kept[n++] = points[i];
    }
    if (n < 3)
        return false;

    // The rightmost point, the lower one on a tie, is sure to be a hull corner, which the walk
    // needs as its start.
    int start = 0;
    for (int i = 1; i < n; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int order[b2_maxPolygonVertices];
    int m = 0;
    int current = start;
    for (;;)
    {
        // Stops a walk that never gets back to its start, before order overflows.
        if (m == b2_maxPolygonVertices)
            return false;
        order[m++] = current;
        int next = current == 0 ? 1 : 0;
        for (int j = 0; j < n; ++j)
        {
            if (j == current || j == next)
                continue;
            const Vector2f r = kept[next] - kept[current];
            const Vector2f v = kept[j] - kept[current];
            const float c = Cross(r, v);
            // A point to the right of the current edge replaces its end, which leaves the others
            // on the left. On a straight line the farther point wins, so (1, 0) between (0, 0) and
            // (2, 0) is left out.
            if (c < 0.0f || (c == 0.0f && LengthSquared(v) > LengthSquared(r)))
                next = j;
        }
        current = next;
        if (current == start)
            break;
    }
    // Points all on one line give a walk out and back with only two corners.
    if (m < 3)
        return false;
    float area = 0.0f;
    // Relative to the first point, as the library measures it.
    const Vector2f origin = kept[order[0]];
    for (int i = 0; i < m; ++i)
    {
        const Vector2f a = kept[order[i]];
        const Vector2f b = kept[order[(i + 1) % m]];
        if (!(LengthSquared(b - a) > kMinEdgeLengthSquared))
            return false;
        area += Cross(a - origin, b - origin) * 0.5f;
    }
    // Coordinates that overflow in the subtractions or products end here as an infinite or NaN
    // area.
    if (!std::isfinite(area) || !(area > kMinArea))
        return false;
    if (hull != nullptr)
    {
        hull->clear();
        for (int i = 0; i < m; ++i)
            hull->push_back(kept[order[i]]);
    }
    return true;
}
