// The 2D world queries: line and ray casts and the point, circle and area overlaps, through the
// library's world queries with the engine's filter.
#include "Physics2D/Collider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"

#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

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
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (settings == nullptr || !settings->GetRaycastsHitTriggers())
            return nullptr;
    }
    Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return nullptr;
    return filter.Passes(*collider) ? collider : nullptr;
}

float DepthOf(Collider2D* collider)
{
    Transform* transform = collider->GetComponent<Transform>();
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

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
    OverlapQuery2D(const Query2DFilter& filter, dynamic_array<Collider2D*>& results, Test test) : m_Filter(filter), m_Results(results), m_Test(test) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = QueryCollider(fixture, m_Filter);
        if (collider != nullptr && !Contains(m_Results, collider) && m_Test(*fixture))
            m_Results.push_back(collider);
        return true;
    }

private:
    const Query2DFilter& m_Filter;
    dynamic_array<Collider2D*>& m_Results;
    Test m_Test;
};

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
    b2Transform identity;
    identity.SetIdentity();
    return RunOverlap(box, filter, results, [&](b2Fixture& fixture) {
        for (int child = 0; child < fixture.GetShape()->GetChildCount(); ++child)
            if (b2TestOverlap(&shape, 0, fixture.GetShape(), child, identity, fixture.GetBody()->GetTransform()))
                return true;
        return false;
    });
}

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
        m_Start = start;
        if (!Finite(start) || !Finite(end))
            return int(m_Results.size());
        Physics2DManager* manager = GetPhysics2DManager();
        b2World* world = GetPhysics2DWorld();
        if (manager == nullptr || world == nullptr)
            return int(m_Results.size());
        const uint32_t first = m_Results.size();
        const Vector2f line = end - start;
        const float lengthSquared = line.x * line.x + line.y * line.y;
        const Vector2f back = lengthSquared > 0.0f ? Vector2f{-line.x, -line.y} * (1.0f / std::sqrt(lengthSquared)) : Vector2f{0, 0};
        dynamic_array<Collider2D*> containing(kMemPhysics);
        manager->OverlapPointAll(start, m_Filter, containing);
        for (Collider2D* collider : containing)
            m_Results.push_back({start, start, back, 0.0f, 0.0f, collider});
        if (lengthSquared > kMinLineLengthSquared)
        {
            world->RayCast(this, {start.x, start.y}, {end.x, end.y});
            std::stable_sort(m_Results.begin() + first, m_Results.end(),
                             [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
        }
        return int(m_Results.size());
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = QueryCollider(fixture, m_Filter);
        if (collider == nullptr)
            return -1.0f;
        const Vector2f at{point.x, point.y};
        const Vector2f offset = at - m_Start;
        RaycastHit2D hit{at, at, {normal.x, normal.y}, fraction > 0.0f ? std::sqrt(offset.x * offset.x + offset.y * offset.y) : 0.0f,
                         fraction, collider};
        for (RaycastHit2D& known : m_Results)
            if (known.collider == collider)
            {
                if (known.fraction > fraction)
                    known = hit;
                return 1.0f;
            }
        m_Results.push_back(hit);
        return 1.0f;
    }

private:
    const Query2DFilter& m_Filter;
    dynamic_array<RaycastHit2D>& m_Results;
    Vector2f m_Start{0, 0};
};

int CopyHits(const dynamic_array<RaycastHit2D>& hits, RaycastHit2D* results, int limit, float fractionScale)
{
    const int count = std::min(int(hits.size()), limit);
    for (int i = 0; i < count; ++i)
    {
        results[i] = hits[uint32_t(i)];
        results[i].fraction *= fractionScale;
    }
    return count;
}

// A ray's end point, and the scale that turns its fractions into distances for an infinite ray;
// false for a non-finite origin, direction or distance (other than +infinity).
bool RayEnd(const Vector2f& origin, const Vector2f& direction, float distance, Vector2f& end, float& fractionScale)
{
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || distance == -INFINITY)
        return false;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const Vector2f unit = length > 0.0f ? direction * (1.0f / length) : Vector2f{0, 0};
    fractionScale = std::isinf(distance) ? kInfiniteRayDistance : 1.0f;
    end = origin + unit * (std::isinf(distance) ? kInfiniteRayDistance : distance);
    return true;
}
} // namespace

Query2DFilter::Query2DFilter(int mask, float minimum, float maximum) : layerMask(mask), minDepth(minimum), maxDepth(maximum)
{
    if (minDepth == -INFINITY)
        minDepth = -FLT_MAX;
    if (maxDepth == INFINITY)
        maxDepth = FLT_MAX;
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
}

bool Query2DFilter::Passes(Collider2D& collider) const
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    const unsigned layer = gameObject->GetLayer();
    if (layer >= 32 || (uint32_t(layerMask) & (1u << layer)) == 0)
        return false;
    const float z = DepthOf(&collider);
    return z >= minDepth && z <= maxDepth;
}

int Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results)
{
    return Raycast2DQuery(filter, results).Run(start, end);
}

int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, RaycastHit2D* results, int limit)
{
    if (limit <= 0 || results == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    LinecastAll(start, end, filter, hits);
    return CopyHits(hits, results, limit, 1.0f);
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                                 dynamic_array<RaycastHit2D>& results)
{
    Vector2f end;
    float scale = 1.0f;
    if (!RayEnd(origin, direction, distance, end, scale))
        return int(results.size());
    const uint32_t first = results.size();
    LinecastAll(origin, end, filter, results);
    for (uint32_t i = first; i < results.size(); ++i)
        results[i].fraction *= scale;
    return int(results.size());
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                              RaycastHit2D* results, int limit)
{
    if (limit <= 0 || results == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    RaycastAll(origin, direction, distance, filter, hits);
    return CopyHits(hits, results, limit, 1.0f);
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
