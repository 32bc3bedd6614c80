#include "Physics2D/EdgeCollider2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/LocalBounds.h"

#include <box2d/box2d.h>

namespace
{
const float kEdgeDropDistanceSquared = 5.0249997e-5f;
const Vector2f kDefaultPoints[2] = {{-0.5f, 0.0f}, {0.5f, 0.0f}};
} // namespace

ORBEL_IMPLEMENT_CLASS(EdgeCollider2D)

template<class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    // Stored as a count and the points; the reader checks the count against what is left of
    // the file (or of its resource image) before taking any.
    std::vector<Vector2f> points(m_Points.begin(), m_Points.end());
    transfer.Transfer(points, "m_Points");
    if constexpr (TransferFunction::IsReading())
        m_Points.assign(points.data(), points.data() + points.size());
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

void EdgeCollider2D::SetDefaultPoints()
{
    m_Points.assign(kDefaultPoints, kDefaultPoints + 2);
}

void EdgeCollider2D::Reset()
{
    Super::Reset();
    SetDefaultPoints();
}

void EdgeCollider2D::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GetRendererOrMeshLocalAABB(*gameObject, bounds))
        return;
    if (bounds.m_Extent.x >= kEdgeDropDistanceSquared)
    {
        const Vector2f line[2] = {{bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y}, {bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.y}};
        SetPoints(line, 2);
    }
    else
        SetDefaultPoints();
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2 || count > kMostPoints)
        return false;
    m_Points.assign(points, points + count);
    RecreateFixtures(true, nullptr);
    return true;
}

void TransformPoints2D(const Vector2f* points, int count, const Matrix4x4f& toBody, float dropDistanceSquared, std::vector<Vector2f>& out)
{
    out.clear();
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = toBody.MultiplyPoint3({points[i].x, points[i].y, 0.0f});
        const Vector2f mapped = {p.x, p.y};
        if (!out.empty())
        {
            const Vector2f d = mapped - out.back();
            if (d.x * d.x + d.y * d.y <= dropDistanceSquared)
                continue;
        }
        out.push_back(mapped);
    }
}

void EdgeCollider2D::CreateShape(Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
        return;
    if (m_Points.size() < 2)
    {
        SetErrorState();
        return;
    }
    // A stored line of more points than a line holds has no shape.
    if (m_Points.size() > size_t(kMostPoints))
    {
        ErrorStringObject(FormatString("An edge collider of %u points has no shape: a line holds at most %d points.",
                                       unsigned(m_Points.size()), kMostPoints).c_str(),
                          GetInstanceID());
        SetErrorState();
        return;
    }
    Matrix4x4f toBody;
    b2Body* body = FindAttachBody(excluded, toBody);
    if (body == nullptr)
        return;
    std::vector<Vector2f> kept;
    TransformPoints2D(m_Points.data(), int(m_Points.size()), toBody, kEdgeDropDistanceSquared, kept);
    // The library refuses far or non-finite vertices with an assertion; such a line has no shape.
    bool usable = kept.size() >= 2;
    for (const Vector2f& p : kept)
        usable = usable && std::isfinite(p.x) && std::isfinite(p.y) && p.x * p.x + p.y * p.y <= 1e12f;
    if (!usable)
    {
        SetErrorState();
        return;
    }
    // The library's chains collide from one side only, so the line is two chains, one in each
    // order; each chain's ghost vertices extend its ends in line, as an open end collides. The
    // second is a back fixture: the collider still has one shape.
    const size_t n = kept.size();
    std::vector<b2Vec2> forward(n), backward(n);
    for (size_t i = 0; i < n; ++i)
    {
        forward[i].Set(kept[i].x, kept[i].y);
        backward[n - 1 - i] = forward[i];
    }
    auto makeChain = [](b2ChainShape& chain, const std::vector<b2Vec2>& v) {
        const b2Vec2 before = v[0] + (v[0] - v[1]);
        const b2Vec2 after = v.back() + (v.back() - v[v.size() - 2]);
        chain.CreateChain(v.data(), int32(v.size()), before, after);
        chain.m_radius = 0.01f;
    };
    b2ChainShape front, back;
    makeChain(front, forward);
    makeChain(back, backward);
    b2FixtureDef def;
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    const std::vector<const b2Shape*> shapes = {&front, &back};
    CreateFixtures(def, *body, &shapes);
    KeepLastFixtureAsBack();
}
