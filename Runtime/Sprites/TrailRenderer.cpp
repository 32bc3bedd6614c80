/*
 * Records where a moving object has been and draws those points as a ribbon facing the camera. A
 * transform message sets m_Moved; the next UpdateSceneRegistration drops expired points, may push
 * the current position and grows m_TrailBounds. Render draws a copy of the points and replaces the
 * bounds with the box of what was drawn, which UpdateMatrixAndBounds turns into world and local
 * boxes. m_Positions and m_Times run in parallel, newest at the front, so they must be pushed,
 * popped and cleared together.
 */
#include "Sprites/TrailRenderer.h"

#include "Sprites/LineRenderer.h"

#include "Foundation/Math/CullingGeometry.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <limits>

namespace
{
const int kTrailStackPoints = 64;

// The five colour keys as stored: a "Gradient" of "m_Color[0]" to "m_Color[4]".
struct TrailColorKeys
{
    ColorRGBA32* colors;
    static const char* GetTypeString() { return "Gradient"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

void HandleTrailTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<TrailRenderer*>(receiver)->OnTransformChangedMessage(int(data.data));
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TrailRenderer, &TrailRenderer::InitializeClass, nullptr, nullptr)

void TrailRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTrailTransformChanged, kMessageParamInt);
}

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererTrail) {}

TrailRenderer::~TrailRenderer() = default;

template<class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapping())
    {
        TRANSFER(m_Time);
        transfer.Transfer(m_Parameters.startWidth, "m_StartWidth");
        transfer.Transfer(m_Parameters.endWidth, "m_EndWidth");
        // The wrapper holds just a pointer to m_Colors, so reading fills the member array in
        // place.
        TrailColorKeys keys{m_Colors};
        transfer.Transfer(keys, "m_Colors");
        TRANSFER(m_MinVertexDistance);
        TRANSFER(m_Autodestruct);
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            if (!m_Autodestruct)
                m_HadTrail = false;
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

void TrailRenderer::Reset()
{
    Renderer::Reset();
    for (int i = 0; i < 4; ++i)
        m_Colors[i] = ColorRGBA32{255, 255, 255, 255};
    m_Colors[4] = ColorRGBA32{255, 255, 255, 0};
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Moved = true;
    m_Positions.clear();
    m_Times.clear();
}

void TrailRenderer::OnTransformChangedMessage(int changeFlags)
{
    OnTransformChanged(changeFlags);
    m_Moved = true;
}

void TrailRenderer::UpdateSceneRegistration()
{
    Renderer::UpdateSceneRegistration();
    const float now = float(GetTimeManager().GetCurTime());
    // The oldest point is at the back, so the loop can stop at the first one still young enough.
    // With m_Time at 5, a point recorded at 2 goes once now is above 7.
    while (!m_Times.empty() && now > m_Time + m_Times.back())
    {
        m_Times.pop_back();
        m_Positions.pop_back();
    }
    Transform* transform = GetComponent<Transform>();
    if (m_Moved && transform)
    {
        const Vector3f p = transform->GetPosition();
        bool add = m_Positions.empty();
        if (!add)
        {
            // Distance is measured from the last recorded point, not the last update, so slow
            // movement adds up. Squares are compared to avoid a root: a minimum of 0.1 needs more
            // than 0.01.
            const Vector3f& last = m_Positions.front();
            const float dx = p.x - last.x, dy = p.y - last.y, dz = p.z - last.z;
            add = dx * dx + dy * dy + dz * dz > m_MinVertexDistance * m_MinVertexDistance;
        }
        if (add)
        {
            m_Positions.push_front(p);
            m_Times.push_front(now);
        }
        // Grows the box around the newest point by half the wider end; it can shrink again only in
        // Render. The front exists here because an empty deque forces an add.
        const float h = std::max(m_Parameters.startWidth, m_Parameters.endWidth) / 2;
        const Vector3f& newest = m_Positions.front();
        for (int a = 0; a < 3; ++a)
        {
            m_TrailBounds[a] = std::min(m_TrailBounds[a], newest[a] - h);
            m_TrailBounds[3 + a] = std::max(m_TrailBounds[3 + a], newest[a] + h);
        }
        MarkBoundsDirty();
    }
    // m_HadTrail stops a trail that has not yet reached two points from destroying its object at
    // the start.
    if (m_Positions.size() >= 2)
        m_HadTrail = true;
    else if (m_Autodestruct && m_HadTrail && IsPlayModeActive())
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            ScheduleDelayedDestroy(gameObject, -100.0f);
    }
    SetPendingRegistration(true);
    m_Moved = false;
}

void TrailRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    Transform* transform = GetComponent<Transform>();
    if (transform)
        info.transformType = transform->CalculateLocalToWorldMatrix(info.worldMatrix);
    info.invScale = 1.0f;
    // Three minima, then three maxima: -1 and 3 on one axis give centre 1 and extent 2.
    const float* b = m_TrailBounds;
    info.worldAABB.m_Center = Vector3f{(b[0] + b[3]) * 0.5f, (b[1] + b[4]) * 0.5f, (b[2] + b[5]) * 0.5f};
    info.worldAABB.m_Extent = Vector3f{(b[3] - b[0]) * 0.5f, (b[4] - b[1]) * 0.5f, (b[5] - b[2]) * 0.5f};
    if (transform)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        InverseTransformAABBWithPositionRotation(info.worldAABB, position, rotation, info.localAABB);
    }
    else
        info.localAABB = info.worldAABB;
}

void TrailRenderer::Render(int, const VertexChannelBinding& channels)
{
    const int n = int(m_Positions.size());
    if (n < 2)
        return;
    // The strip is drawn from one contiguous array, which a deque is not, hence the copy. Up to 64
    // points fit on the stack; 65 go to the heap.
    Vector3f stackPoints[kTrailStackPoints];
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemTempAlloc>> heapPoints;
    Vector3f* points = stackPoints;
    if (n > kTrailStackPoints)
    {
        heapPoints.resize(size_t(n));
        points = heapPoints.data();
    }
    std::copy(m_Positions.begin(), m_Positions.end(), points);
    // Joins the ribbon to the object's present position, which may be too close to the last
    // recorded point to have been stored.
    if (Transform* transform = GetComponent<Transform>())
        points[0] = transform->GetPosition();
    const float inf = std::numeric_limits<float>::infinity();
    float box[6] = {inf, inf, inf, -inf, -inf, -inf};
    // The colour table is lent for this one call and cleared before the early return, so
    // m_Parameters keeps no pointer between draws.
    m_Parameters.m_ColorTable = m_Colors;
    const bool drawn = DrawCameraFacingStrip(*this, m_Parameters, points, n, box, channels);
    m_Parameters.m_ColorTable = nullptr;
    if (!drawn)
        return;
    const float h = std::max(m_Parameters.startWidth, m_Parameters.endWidth) / 2;
    for (int a = 0; a < 3; ++a)
    {
        box[a] -= h;
        box[3 + a] += h;
    }
    // An unchanged box leaves the bounds clean, so a still trail does not dirty them on each draw.
    if (!std::equal(box, box + 6, m_TrailBounds))
    {
        std::copy(box, box + 6, m_TrailBounds);
        MarkBoundsDirty();
    }
}
