// The 2D world queries: line and ray casts, circle and box casts, the 3D ray through the depths,
// and the point, circle and area overlaps, through the library's world queries with the engine's
// filter.
#include "Physics2D/Collider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Physics2DValues.h"

#include "Foundation/Logging/LogAssert.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Below this squared length a line has no length (the library's ray cast needs one).
const float kMinLineLengthSquared = 1.4210855e-14f;
// A ray of infinite distance is cast this far; its fractions are then scaled to distances.
const float kInfiniteRayDistance = 100000.0f;

bool Finite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Collider2D* QueryCollider(b2Fixture* fixture, const Query2DFilter& filter)
{
    // The cheap tests first: the sensor flag, then the collider and its layer and depth.
    if (fixture->IsSensor())
    {
        // A sensor counts as a trigger here: it is reported only while the settings exist and
        // allow it, so with no settings object every sensor is skipped.
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (settings == nullptr || !settings->GetRaycastsHitTriggers())
            return nullptr;
    }
    // The fixture's user data must hold a Collider2D pointer or zero, since the cast is unchecked.
    // Fixtures with no collider, or whose collider has no game object, are left out of the
    // results.
    Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return nullptr;
    return filter.Passes(*collider) ? collider : nullptr;
}

// The depth is the world z of the collider's Transform, and 0 when it has none. The filter, the
// overlap order and the 3D ray all use this one value, so they agree on where a collider lies.
float DepthOf(Collider2D* collider)
{
    Transform* transform = collider->GetComponent<Transform>();
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

// Lowest z first. The sort is stable, so colliders at equal depth stay in the order the world
// query reported them.
void SortByDepth(dynamic_array<Collider2D*>& colliders)
{
    std::stable_sort(colliders.begin(), colliders.end(), [](Collider2D* a, Collider2D* b) { return DepthOf(a) < DepthOf(b); });
}

bool Contains(const dynamic_array<Collider2D*>& colliders, Collider2D* collider)
{
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

// Overlaps: the first passing fixture of each collider whose shape passes the test counts.
template<class Test>
class OverlapQuery2D final : public b2QueryCallback
{
public:
    // The filter and the result array are held by reference and belong to the caller, so the query
    // object must not outlive the call that made it.
    OverlapQuery2D(const Query2DFilter& filter, dynamic_array<Collider2D*>& results, Test test) : m_Filter(filter), m_Results(results), m_Test(test) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = QueryCollider(fixture, m_Filter);
        // The tests run from cheap to costly: a collider already listed skips the shape test. The
        // search for duplicates is needed because a collider may own several fixtures, and a chain
        // is reported once for each child whose box meets the query box.
        if (collider != nullptr && !Contains(m_Results, collider) && m_Test(*fixture))
            m_Results.push_back(collider);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    }

private:
    const Query2DFilter& m_Filter;
    dynamic_array<Collider2D*>& m_Results;
    Test m_Test;
};

// Common path of the point, circle and area overlaps. The box only gathers candidates, because the
// library's tree stores enlarged boxes; the given test then decides on the real shape. The array
// is emptied first, so it holds just this query's colliders, and it stays empty when there is no
// world.
template<class Test>
int RunOverlap(const b2AABB& box, const Query2DFilter& filter, dynamic_array<Collider2D*>& results, Test test)
{
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    OverlapQuery2D<Test> query(filter, results, test);
    world->QueryAABB(&query, box);
    SortByDepth(results);
    return int(results.size());
}

// The shape overlaps the fixture (any child edge of a chain).
int OverlapShapeAll(const b2Shape& shape, const b2AABB& box, const Query2DFilter& filter, dynamic_array<Collider2D*>& results)
{
    // The query shape is already given in world coordinates, so its transform is the identity,
    // while the fixture's shape is placed by its body's transform.
    b2Transform identity;
    identity.SetIdentity();
    return RunOverlap(box, filter, results, [&](b2Fixture& fixture) {
        // Child 0 is the query shape's one child; the loop walks the children of the fixture's
        // shape and stops at the first that overlaps.
        for (int child = 0; child < fixture.GetShape()->GetChildCount(); ++child)
            if (b2TestOverlap(&shape, 0, fixture.GetShape(), child, identity, fixture.GetBody()->GetTransform()))
                return true;
        return false;
    });
}

// After SortByDepth the first element is the collider with the lowest z, which is what the
// single-result overlaps return; null means nothing passed.
Collider2D* FirstOf(const dynamic_array<Collider2D*>& colliders)
{
    return colliders.empty() ? nullptr : colliders[0];
}

// Every collider along the line S→E (those containing S first, with fraction 0), ascending
// fraction; each collider once, with its smallest fraction.
class Raycast2DQuery final : public b2RayCastCallback
{
public:
    Raycast2DQuery(const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results) : m_Filter(filter), m_Results(results) {}

    int Run(const Vector2f& start, const Vector2f& end)
    {
        // ReportFixture measures hit distances from this point, so it is set before the cast
        // begins.
        m_Start = start;
        if (!Finite(start) || !Finite(end))
            return int(m_Results.size());
        Physics2DManager* manager = GetPhysics2DManager();
        b2World* world = GetPhysics2DWorld();
        if (manager == nullptr || world == nullptr)
            return int(m_Results.size());
        // Results are appended. Entries the caller already had lie before this index and are kept
        // out of the sort below, yet the returned count includes them.
        const uint32_t first = m_Results.size();
        const Vector2f line = end - start;
        const float lengthSquared = line.x * line.x + line.y * line.y;
        // A collider containing the start has no surface point to take a normal from, so its hit
        // gets the reversed line direction: from (0,0) to (3,4) that is (-0.6,-0.8). A line of
        // zero length gives a zero normal instead of dividing by zero.
        const Vector2f back = lengthSquared > 0.0f ? Vector2f{-line.x, -line.y} * (1.0f / std::sqrt(lengthSquared)) : Vector2f{0, 0};
        dynamic_array<Collider2D*> containing(kMemPhysics);
        // The library's ray cast does not report a shape that the ray starts inside, so those
        // colliders come from a point overlap. They are added first, which lets ReportFixture find
        // them and keep their fraction of 0.
        manager->OverlapPointAll(start, m_Filter, containing);
        for (Collider2D* collider : containing)
            m_Results.push_back({start, start, back, 0.0f, 0.0f, collider});
        if (lengthSquared > kMinLineLengthSquared)
        {
            // The library reports fixtures in tree order, not by distance, hence the sort
            // afterwards. Being stable, it leaves the containing colliders, ordered by depth,
            // ahead of any other hit at fraction 0.
            world->RayCast(this, {start.x, start.y}, {end.x, end.y});
            std::stable_sort(m_Results.begin() + first, m_Results.end(),
                             [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
        }
        return int(m_Results.size());
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = QueryCollider(fixture, m_Filter);
        // A return of -1 tells the library to ignore this fixture and go on with the ray
        // unchanged.
        if (collider == nullptr)
            return -1.0f;
        const Vector2f at{point.x, point.y};
        const Vector2f offset = at - m_Start;
        RaycastHit2D hit{at, at, {normal.x, normal.y}, fraction > 0.0f ? std::sqrt(offset.x * offset.x + offset.y * offset.y) : 0.0f,
                         fraction, collider};
        // One entry per collider: a nearer fixture or chain edge replaces the stored hit, a
        // farther one is dropped. For example, fractions 0.6 then 0.4 leave 0.4, while a collider
        // holding the start stays at 0.
        for (RaycastHit2D& known : m_Results)
            if (known.collider == collider)
            {
                if (known.fraction > fraction)
                    known = hit;
                return 1.0f;
            }
        m_Results.push_back(hit);
        // A return of 1 keeps the ray at full length. Returning the fraction would clip the ray
        // there and lose the colliders behind this hit.
        return 1.0f;
    }

private:
    const Query2DFilter& m_Filter;
    dynamic_array<RaycastHit2D>& m_Results;
    Vector2f m_Start{0, 0};
};

int CopyHits(const dynamic_array<RaycastHit2D>& hits, RaycastHit2D* results, int limit, float fractionScale)
{
    // Never writes past the caller's array: 5 hits with a limit of 3 copy the first 3 and return
    // 3. Elements beyond the returned count are left untouched.
    const int count = std::min(int(hits.size()), limit);
    for (int i = 0; i < count; ++i)
    {
        results[i] = hits[uint32_t(i)];
        results[i].fraction *= fractionScale;
    }
    return count;
}

// A limited form: the all-results form into a temporary array, the first `limit` hits copied.
template<class AllResults>
int FirstHits(RaycastHit2D* results, int limit, AllResults allResults)
{
    // With no room for results the query is not run at all.
    if (limit <= 0 || results == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    // The temporary array starts empty, so even the forms that append deliver just this query's
    // hits. The limit does not shorten the search; it only cuts the ordered list.
    allResults(hits);
    // The scale is 1 because the all-results forms have already turned the fractions of infinite
    // rays into distances; another factor here would apply twice.
    return CopyHits(hits, results, limit, 1.0f);
}

// A ray's end point, and the scale that turns its fractions into distances for an infinite ray;
// false for a non-finite origin, direction or distance (other than +infinity).
bool RayEnd(const Vector2f& origin, const Vector2f& direction, float distance, Vector2f& end, float& fractionScale)
{
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || distance == -INFINITY)
        return false;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // The direction need not be normalised. A zero direction gives a zero unit vector, so the end
    // equals the origin, and a ray then finds only the colliders that contain its origin.
    const Vector2f unit = length > 0.0f ? direction * (1.0f / length) : Vector2f{0, 0};
    // Example: an infinite ray is cast over 100000 units, so a hit at fraction 0.00005 is scaled
    // to 5, its distance along the ray. A finite ray keeps fractions from 0 to 1.
    fractionScale = std::isinf(distance) ? kInfiniteRayDistance : 1.0f;
    end = origin + unit * (std::isinf(distance) ? kInfiniteRayDistance : distance);
    return true;
}
// Shapes no smaller than this are cast.
const float kMinCastSize = 0.0001f;
// A 3D ray this close to parallel with the 2D plane (or a collider's plane) crosses none.
const float kParallelRay = 0.000001f;

// A shape swept from S to E at a fixed angle: the colliders whose boxes the sweep crosses are the
// candidates; each is hit at the time of impact of its first touching child shape, and the hit's
// point and normal come from the manifold of the two shapes at that moment.
class Cast2DQuery final : public b2QueryCallback
{
public:
    // The shape, filter and results are borrowed for the duration of the cast. Candidates are
    // gathered into a member that Run does not empty, so each object serves a single Run.
    Cast2DQuery(const b2Shape& shape, const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results)
        : m_Shape(shape), m_Filter(filter), m_Results(results), m_Candidates(kMemPhysics)
    {
    }

    int Run(const Vector2f& start, const Vector2f& end, float angle)
    {
        // The angle is in radians and stays fixed during the sweep. Run gathers candidates, finds
        // a time of impact for each, sorts by time and only then builds hits, so the results come
        // out in order of travel.
        m_Results.clear();
        b2World* world = GetPhysics2DWorld();
        if (world == nullptr)
            return 0;
        m_Start = {start.x, start.y};
        m_End = {end.x, end.y};
        m_Rotation.Set(angle);
        b2AABB atStart, atEnd;
        m_Shape.ComputeAABB(&atStart, b2Transform(m_Start, m_Rotation), 0);
        m_Shape.ComputeAABB(&atEnd, b2Transform(m_End, m_Rotation), 0);
        b2AABB swept;
        // The box around both end poses covers the whole sweep, since the shape moves in a
        // straight line without turning. On a diagonal cast it also takes in colliders well off
        // the path; the time of impact discards those.
        swept.Combine(atStart, atEnd);
        // This calls ReportFixture below for each fixture found, which fills the candidate list
        // that the next loop reads.
        world->QueryAABB(this, swept);

        b2TOIInput input;
        input.proxyA.Set(&m_Shape, 0);
        // The cast shape turns about its own origin, so its local centre is zero and c0 and c are
        // simply the start and end positions.
        input.sweepA.localCenter.SetZero();
        input.sweepA.c0 = m_Start;
        input.sweepA.c = m_End;
        input.sweepA.a0 = input.sweepA.a = angle;
        input.sweepA.alpha0 = 0.0f;
        input.tMax = 1.0f;
        dynamic_array<Candidate> touched(kMemPhysics);
        for (b2Fixture* fixture : m_Candidates)
        {
            const b2Body& body = *fixture->GetBody();
            // The library's sweeps move a body's centre of mass, so the other body is described by
            // its local and world centre. Start and end are equal: the body is treated as standing
            // still at its current pose.
            input.sweepB.localCenter = body.GetLocalCenter();
            input.sweepB.c0 = input.sweepB.c = body.GetWorldCenter();
            input.sweepB.a0 = input.sweepB.a = body.GetAngle();
            input.sweepB.alpha0 = 0.0f;
            // Child -1 means no touch yet. Impact times lie between 0 and 1, so the first touching
            // child always beats the large starting time.
            Candidate best{fixture, -1, 1000000.0f};
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
            {
                input.proxyB.Set(fixture->GetShape(), child);
                b2TOIOutput output;
                b2TimeOfImpact(&output, &input);
                // Only the touching state counts; separated, overlapped and failed results leave
                // the best child as it was. With several touching children, the earliest wins.
                if (output.state == b2TOIOutput::e_touching && output.t < best.time)
                {
                    best.child = child;
                    best.time = output.t;
                }
            }
            // A shape that starts deep inside a collider gets no touching time for it.
            if (best.child >= 0)
                touched.push_back(best);
        }
        // Ordering before AddHit matters: the first hit stored for a collider is then its earliest
        // one.
        std::stable_sort(touched.begin(), touched.end(), [](const Candidate& a, const Candidate& b) { return a.time < b.time; });
        for (const Candidate& candidate : touched)
            AddHit(candidate);
        return int(m_Results.size());
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        // Only the filter is applied here. A chain may be listed more than once, and a collider
        // may bring several fixtures; AddHit reduces them to one hit per collider.
        if (QueryCollider(fixture, m_Filter) != nullptr)
            m_Candidates.push_back(fixture);
        return true;
    }

private:
    struct Candidate
    {
        b2Fixture* fixture;
        int child;
        float time;
    };

    void AddHit(const Candidate& candidate)
    {
        // The pointer needs no null test, because only fixtures accepted by QueryCollider became
        // candidates.
        Collider2D* collider = reinterpret_cast<Collider2D*>(candidate.fixture->GetUserData().pointer);
        for (RaycastHit2D& known : m_Results)
            if (known.collider == collider)
            {
                RaycastHit2D rebuilt;
                if (known.fraction > candidate.time && BuildHit(candidate, collider, rebuilt))
                    known = rebuilt;
                return;
            }
        RaycastHit2D hit;
        // A fixture whose manifold has no point adds nothing, so a later fixture of the same
        // collider can still supply the hit.
        if (BuildHit(candidate, collider, hit))
            m_Results.push_back(hit);
    }

    // The two shapes' manifold at the time of impact, from the library's collide functions (in
    // the order its contacts would take them); false when it has no point.
    bool BuildHit(const Candidate& candidate, Collider2D* collider, RaycastHit2D& hit) const
    {
        const float t = candidate.time;
        // Position of the cast shape's origin at the moment of impact: from (0,0) to (10,0) with t
        // = 0.45 it is (4.5,0). It becomes the first field of the hit, separate from the contact
        // point.
        const b2Vec2 at = (1.0f - t) * m_Start + t * m_End;
        const b2Transform castTransform(at, m_Rotation);
        const b2Transform& otherTransform = candidate.fixture->GetBody()->GetTransform();
        const b2Shape& other = *candidate.fixture->GetShape();
        // Chain children and edges are copied into this local edge, so that changing the one-sided
        // flag below does not touch the world's own shape.
        b2EdgeShape edge;
        const b2Shape* target = &other;
        if (other.GetType() == b2Shape::e_chain)
        {
            static_cast<const b2ChainShape&>(other).GetChildEdge(&edge, candidate.child);
            target = &edge;
        }
        else if (other.GetType() == b2Shape::e_edge)
        {
            edge = static_cast<const b2EdgeShape&>(other);
            target = &edge;
        }
        // Chains and edges are hit from either side.
        edge.m_oneSided = false;

        b2Manifold manifold;
        manifold.pointCount = 0;
        // Records whether the cast shape was passed as the first shape of the collide function.
        // The world manifold and the normal's sign both depend on it, so each case must set it to
        // match its argument order.
        bool castFirst = false;
        const bool castCircle = m_Shape.GetType() == b2Shape::e_circle;
        const b2CircleShape* circle = castCircle ? static_cast<const b2CircleShape*>(&m_Shape) : nullptr;
        // Any shape other than a circle is taken to be a polygon; the cast functions here pass
        // just these two kinds.
        const b2PolygonShape* polygon = castCircle ? nullptr : static_cast<const b2PolygonShape*>(&m_Shape);
        switch (target->GetType())
        {
        // The library's mixed functions take the polygon or edge first and the circle second, so
        // which of the two is the cast shape varies by case.
        case b2Shape::e_circle:
            castFirst = true;
            if (castCircle)
                b2CollideCircles(&manifold, circle, castTransform, static_cast<const b2CircleShape*>(target), otherTransform);
            else
                b2CollidePolygonAndCircle(&manifold, polygon, castTransform, static_cast<const b2CircleShape*>(target), otherTransform);
            break;
        case b2Shape::e_polygon:
            castFirst = !castCircle;
            if (castCircle)
                b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(target), otherTransform, circle, castTransform);
            else
                b2CollidePolygons(&manifold, polygon, castTransform, static_cast<const b2PolygonShape*>(target), otherTransform);
            break;
        case b2Shape::e_edge:
            if (castCircle)
                b2CollideEdgeAndCircle(&manifold, &edge, otherTransform, circle, castTransform);
            else
                b2CollideEdgeAndPolygon(&manifold, &edge, otherTransform, polygon, castTransform);
            break;
        default:
            return false;
        }
        // Without a contact point there is no point or normal to report, and the world manifold
        // would have nothing to compute.
        if (manifold.pointCount <= 0)
            return false;
        b2WorldManifold world;
        if (castFirst)
            world.Initialize(&manifold, castTransform, m_Shape.m_radius, otherTransform, target->m_radius);
        else
            world.Initialize(&manifold, otherTransform, target->m_radius, castTransform, m_Shape.m_radius);
        // From the hit collider towards the cast shape.
        const b2Vec2 normal = castFirst ? -world.normal : world.normal;
        const Vector2f point{world.points[0].x, world.points[0].y};
        // The distance is measured from the cast's start to the contact point, not as the length
        // travelled. A circle of radius 0.5 cast from (0,0) along x at a wall at x = 5 stops near
        // x = 4.5 with a distance of about 5.
        const Vector2f offset{point.x - m_Start.x, point.y - m_Start.y};
        hit = {{at.x, at.y}, point, {normal.x, normal.y}, t > 0.0f ? std::sqrt(offset.x * offset.x + offset.y * offset.y) : 0.0f, t,
               collider};
        return true;
    }

    const b2Shape& m_Shape;
    const Query2DFilter& m_Filter;
    dynamic_array<RaycastHit2D>& m_Results;
    dynamic_array<b2Fixture*> m_Candidates;
    b2Vec2 m_Start{0.0f, 0.0f};
    b2Vec2 m_End{0.0f, 0.0f};
    b2Rot m_Rotation;
};

int RunCast(const b2Shape& shape, const Vector2f& origin, float angle, const Vector2f& direction, float distance,
            const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results)
{
    results.clear();
    Vector2f end;
    float scale = 1.0f;
    // RayEnd also sets the scale, so it must succeed before the cast runs. On any non-finite input
    // the results stay empty.
    if (!Finite(origin) || !std::isfinite(angle) || !RayEnd(origin, direction, distance, end, scale))
        return 0;
    if (!ShapeFitsPhysics2D(shape))
    {
        ErrorString("The shape of a 2D shape cast is too large for the physics world (its mass or inertia would overflow): "
                    "the cast was refused.");
        return 0;
    }
    Cast2DQuery(shape, filter, results).Run(origin, end, angle);
    // Scaling comes last, since the cast compares raw times of impact. Only the fraction changes;
    // points and distances are already in world units.
    for (RaycastHit2D& hit : results)
        hit.fraction *= scale;
    return int(results.size());
}
} // namespace

Query2DFilter::Query2DFilter(int mask, float minimum, float maximum) : layerMask(mask), minDepth(minimum), maxDepth(maximum)
{
    // Infinite limits become the largest finite values, so an open range still accepts every
    // finite depth.
    if (minDepth == -INFINITY)
        minDepth = -FLT_MAX;
    if (maxDepth == INFINITY)
        maxDepth = FLT_MAX;
    // The limits may come in either order: 5 and -3 become -3 and 5. GetRayIntersectionAll relies
    // on this, as it passes the depths of the ray's origin and end whichever way the ray points.
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
}

bool Query2DFilter::Passes(Collider2D& collider) const
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    const unsigned layer = gameObject->GetLayer();
    // The range test must precede the shift, because shifting a 32-bit value by 32 or more is
    // undefined. A mask of 5, bits 0 and 2, accepts layers 0 and 2 and refuses layer 1.
    if (layer >= 32 || (uint32_t(layerMask) & (1u << layer)) == 0)
        return false;
    const float z = DepthOf(&collider);
    // Both limits are inclusive, so a collider lying exactly at either depth passes.
    return z >= minDepth && z <= maxDepth;
}

int Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results)
{
    // Hits are appended to the array, and the return value is its whole size.
    return Raycast2DQuery(filter, results).Run(start, end);
}

int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, RaycastHit2D* results, int limit)
{
    return FirstHits(results, limit, [&](dynamic_array<RaycastHit2D>& hits) { LinecastAll(start, end, filter, hits); });
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                                 dynamic_array<RaycastHit2D>& results)
{
    Vector2f end;
    float scale = 1.0f;
    if (!RayEnd(origin, direction, distance, end, scale))
        return int(results.size());
    // Only the hits added by this call are scaled; earlier entries keep their fractions.
    const uint32_t first = results.size();
    LinecastAll(origin, end, filter, results);
    for (uint32_t i = first; i < results.size(); ++i)
        results[i].fraction *= scale;
    return int(results.size());
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                              RaycastHit2D* results, int limit)
{
    return FirstHits(results, limit, [&](dynamic_array<RaycastHit2D>& hits) { RaycastAll(origin, direction, distance, filter, hits); });
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, const Query2DFilter& filter, dynamic_array<Collider2D*>& results)
{
    if (!Finite(point))
    {
        results.clear();
        return 0;
    }
    const b2Vec2 p{point.x, point.y};
    b2AABB box;
    // A box of zero size is enough to gather the fixtures whose stored boxes hold the point;
    // TestPoint then decides.
    box.lowerBound = box.upperBound = p;
    // Edges and chains never contain a point.
    return RunOverlap(box, filter, results, [&](b2Fixture& fixture) { return fixture.TestPoint(p); });
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, const Query2DFilter& filter)
{
    dynamic_array<Collider2D*> results(kMemPhysics);
    OverlapPointAll(point, filter, results);
    return FirstOf(results);
}

int Physics2DManager::OverlapCircleAll(const Vector2f& centre, float radius, const Query2DFilter& filter, dynamic_array<Collider2D*>& results)
{
    if (!Finite(centre) || !std::isfinite(radius))
    {
        results.clear();
        return 0;
    }
    // A tiny, zero or negative radius becomes a point test, so edges and chains are not found for
    // it.
    if (radius < 0.00001f)
        return OverlapPointAll(centre, filter, results);
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    return OverlapShapeAll(circle, box, filter, results);
}

Collider2D* Physics2DManager::OverlapCircle(const Vector2f& centre, float radius, const Query2DFilter& filter)
{
    dynamic_array<Collider2D*> results(kMemPhysics);
    OverlapCircleAll(centre, radius, filter, results);
    return FirstOf(results);
}

int Physics2DManager::OverlapAreaAll(const Vector2f& a, const Vector2f& b, const Query2DFilter& filter, dynamic_array<Collider2D*>& results)
{
    if (!Finite(a) || !Finite(b))
    {
        results.clear();
        return 0;
    }
    b2AABB box;
    // The two corners may be given in any order: (4,1) and (0,3) give a box from (0,1) to (4,3),
    // with centre (2,2) and half extents (2,1), the form SetAsBox takes.
    box.lowerBound.Set(std::min(a.x, b.x), std::min(a.y, b.y));
    box.upperBound.Set(std::max(a.x, b.x), std::max(a.y, b.y));
    // The box's four corners with the polygon skin, so it reaches 0.01 beyond the box.
    b2PolygonShape area;
    const b2Vec2 centre = box.GetCenter();
    const b2Vec2 half = box.GetExtents();
    area.SetAsBox(half.x, half.y, centre, 0.0f);
    return OverlapShapeAll(area, box, filter, results);
}

Collider2D* Physics2DManager::OverlapArea(const Vector2f& a, const Vector2f& b, const Query2DFilter& filter)
{
    dynamic_array<Collider2D*> results(kMemPhysics);
    OverlapAreaAll(a, b, filter, results);
    return FirstOf(results);
}

int Physics2DManager::CircleCastAll(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                                    const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results)
{
    // Cleared here as well as in RunCast, because a refused radius returns before RunCast is
    // reached.
    results.clear();
    // Written as a negated comparison so that NaN is refused too.
    if (!(radius > kMinCastSize) || !std::isfinite(radius))
        return 0;
    b2CircleShape circle;
    circle.m_radius = radius;
    return RunCast(circle, origin, 0.0f, direction, distance, filter, results);
}

int Physics2DManager::CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                                 const Query2DFilter& filter, RaycastHit2D* results, int limit)
{
    return FirstHits(results, limit,
                     [&](dynamic_array<RaycastHit2D>& hits) { CircleCastAll(origin, radius, direction, distance, filter, hits); });
}

int Physics2DManager::BoxCastAll(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction, float distance,
                                 const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results)
{
    results.clear();
    if (!(size.x > kMinCastSize) || !(size.y > kMinCastSize) || !Finite(size))
        return 0;
    // The box polygon carries the library's skin radius, as the boxes of the colliders do.
    b2PolygonShape box;
    // SetAsBox takes half extents and centres the box on the cast's origin, so a size of (2,1)
    // becomes (1,0.5).
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    // The angle arrives in degrees, while RunCast and the library work in radians.
    return RunCast(box, origin, angle * kDegreesToRadians2D, direction, distance, filter, results);
}

int Physics2DManager::BoxCast(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction, float distance,
                              const Query2DFilter& filter, RaycastHit2D* results, int limit)
{
    return FirstHits(results, limit,
                     [&](dynamic_array<RaycastHit2D>& hits) { BoxCastAll(origin, size, angle, direction, distance, filter, hits); });
}

int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                                            dynamic_array<RaycastHit2D>& results)
{
    results.clear();
    const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) && std::isfinite(direction.x) &&
                        std::isfinite(direction.y) && std::isfinite(direction.z);
    if (!finite || std::isnan(distance) || distance == -INFINITY)
        return 0;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    const Vector3f unit = length > 0.0f ? direction * (1.0f / length) : Vector3f{0.0f, 0.0f, 0.0f};
    const bool infinite = std::isinf(distance);
    const float reach = infinite ? kInfiniteRayDistance : distance;
    const Vector3f end = origin + unit * reach;
    // This also catches a zero direction or a zero distance, where the end equals the origin.
    if (std::fabs(origin.z - end.z) < kParallelRay)
        return 0;

    dynamic_array<RaycastHit2D> line(kMemPhysics);
    // The ray is flattened onto the 2D plane to find candidates, limited to the depths it spans. A
    // ray pointing straight along z flattens to a point, so its candidates are the colliders
    // containing that point.
    LinecastAll({origin.x, origin.y}, {end.x, end.y}, Query2DFilter(layerMask, origin.z, end.z), line);
    // The collider nearest the ray's origin first.
    const bool towardsPositive = unit.z > 0.0f;
    std::stable_sort(line.begin(), line.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) {
        return towardsPositive ? DepthOf(a.collider) < DepthOf(b.collider) : DepthOf(a.collider) > DepthOf(b.collider);
    });
    for (const RaycastHit2D& hit : line)
    {
        // The direction is the same for each hit, so the loop ends instead of skipping one. The
        // earlier depth test is not enough: a unit z of 0.000000001 over an infinite ray's 100000
        // units still spans 0.0001 of depth, yet is too small to divide by.
        if (std::fabs(unit.z) < kParallelRay)
            break;
        // Length along the ray to the collider's plane. From (0,0,-8) with unit direction
        // (0.6,0,0.8), a collider at z = 0 gives 8 / 0.8 = 10 and a crossing at x = 6; with a
        // distance of 20 the fraction is 0.5.
        const float along = (DepthOf(hit.collider) - origin.z) / unit.z;
        if (!(along >= 0.0f))
            continue;
        const Vector2f crossing{origin.x + along * unit.x, origin.y + along * unit.y};
        // The flattened line may cross a collider that the ray passes in front of or behind, so
        // the crossing itself must lie inside it.
        if (!hit.collider->OverlapPoint(crossing))
            continue;
        // The normal and the first position field stay as the line cast left them; only the point,
        // distance and fraction are replaced. For an infinite ray the fraction is the distance
        // itself.
        RaycastHit2D found = hit;
        found.point = crossing;
        found.distance = along;
        found.fraction = infinite ? along : along / distance;
        results.push_back(found);
    }
    return int(results.size());
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                                         RaycastHit2D* results, int limit)
{
    return FirstHits(results, limit,
                     [&](dynamic_array<RaycastHit2D>& hits) { GetRayIntersectionAll(origin, direction, distance, layerMask, hits); });
}
