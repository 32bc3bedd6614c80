/*
 * Keeps a list of points with widths and colours and draws them as a camera-facing strip. The
 * setters change the stored state and, where the shape is affected, mark the bounds dirty;
 * UpdateMatrixAndBounds later rebuilds the boxes from the points. Render brings the points into
 * world space and hands them to DrawCameraFacingStrip, which builds the vertices directly in the
 * device's streaming buffer for the current camera. Fewer than two points make no line, a rule
 * that loading, resizing and drawing each apply.
 */
#include "Sprites/LineRenderer.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Shaders/MaterialPropertyBlock.h"

#include <limits>

namespace
{
// These channels have to match the members of LineStripVertex, because the reserved memory is
// written through that type.
const uint32_t kStripChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Lines of up to this many points are transformed in a stack array; longer ones take a temporary
// heap allocation.
const int kLineStackPoints = 64;
}

// Writes the output pointers and camera matrix into params, which is why params is not const. The
// points must already be in world space, since only the world-to-camera matrix is applied to them.
bool DrawCameraFacingStrip(Renderer& renderer, LineParameters& params, const Vector3f* points, int count, float* box,
                           const VertexChannelBinding& channels)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (!camera || count < 2)
        return false;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (!vbo)
        return false;
    const uint32_t vertexCount = uint32_t(count) * 2;
    void* vertices = nullptr;
    void* indices = nullptr;
    // A strip needs no indices, so zero are reserved and two vertices per point are enough.
    if (!vbo->ReserveChunk(kStripChannels, vertexCount, 0, kDrawTriangleStrip, &vertices, &indices) || !vertices)
        return false;
    params.m_VertexOut = static_cast<LineStripVertex*>(vertices);
    params.m_BoundsOut = box;
    params.m_CameraMatrix = camera->GetWorldToCameraMatrix();
    BuildLineStripVertices(params, points, count);
    // The chunk's memory and the caller's box are lent for this one build. Clearing the pointers
    // keeps params, which may live on in a renderer, from holding stale addresses.
    params.m_VertexOut = nullptr;
    params.m_BoundsOut = nullptr;
    vbo->CommitChunk(vertexCount, 0);
    // The vertices are already in camera space. With camera-to-world as the world matrix, the view
    // transform cancels out and they are not moved twice.
    device.SetWorldMatrix(camera->GetCameraToWorldMatrix());
    if (const MaterialPropertyBlock* block = renderer.GetCustomProperties())
        SetMaterialProperties(device, *block);
    vbo->DrawCommittedChunk(channels);
    return true;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(LineRenderer, &LineRenderer::InitializeClass, nullptr, nullptr)

void LineRenderer::InitializeClass()
{
    // Lets data that names the field m_WorldSpace load into m_UseWorldSpace.
    RegisterFieldNameConversion("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererLine)
{
    // A new renderer has no points yet; Reset and OnLoadedOrCreated set the visibility once the
    // list has been filled.
    m_Renderable = false;
}

LineRenderer::~LineRenderer() = default;

template<class TransferFunction> void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // None of these fields refers to another object, so a remapping pass has nothing to do here
    // beyond the base class.
    if constexpr (!TransferFunction::IsRemapping())
    {
        TRANSFER(m_Positions);
        TRANSFER(m_Parameters);
        TRANSFER(m_UseWorldSpace);
        // The bool before this takes a single byte, so the stream is realigned for whatever
        // follows.
        transfer.Align();
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    // The default line is one unit long along z, the smallest list that still draws.
    m_Positions.assign({Vector3f{0, 0, 0}, Vector3f{0, 0, 1}});
    m_Parameters.m_StartColor = m_Parameters.m_EndColor = ColorRGBA32{255, 255, 255, 255};
    SetVisible(true);
}

void LineRenderer::OnLoadedOrCreated(int awakeMode)
{
    Renderer::OnLoadedOrCreated(awakeMode);
    SetVisible(m_Positions.size() >= 2);
    if (!(awakeMode & 1))
        MarkBoundsDirty();
}

// Existing points are kept up to the new count and added ones start at the origin. A negative
// count logs an error and then acts as 0, which empties and hides the line.
void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        ErrorString("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!");
        count = 0;
    }
    SetPendingRegistration(true);
    m_Positions.resize(size_t(count), Vector3f{0, 0, 0});
    SetVisible(count >= 2);
    MarkBoundsDirty();
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    SetPendingRegistration(true);
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number. A bad index changes no point and never grows the list.
    if (index < 0 || size_t(index) >= m_Positions.size())
        ErrorString("LineRenderer.SetPosition index out of bounds!");
    else
        m_Positions[size_t(index)] = position;
    MarkBoundsDirty();
}

void LineRenderer::SetUseWorldSpace(bool value)
{
    m_UseWorldSpace = value;
    SetPendingRegistration(true);
    MarkBoundsDirty();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    MarkBoundsDirty();
}

// Colours are reduced to bytes once here, so values outside 0 to 1 are clamped and GetParameters
// returns the rounded result. The bounds do not depend on colour and stay as they are.
void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    m_Parameters.m_StartColor = LineColorToBytes(start);
    m_Parameters.m_EndColor = LineColorToBytes(end);
}

void LineRenderer::UpdateSceneRegistration()
{
    Renderer::UpdateSceneRegistration();
    if (m_BoundsDirty)
        MarkBoundsDirty();
}

void LineRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    // Runs before the dirty test so that the world matrix is refreshed even when the points have
    // not changed; the local-space branch below relies on it.
    Transform* transform = RefreshWorldMatrixIfMoved();
    if (!m_BoundsDirty)
        return;
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted infinities let the first point set both corners. Points (0, 0, 0) and (0, 0, 1)
    // give centre (0, 0, 0.5) and extent (0, 0, 0.5).
    Vector3f lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const Vector3f& p : m_Positions)
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    AABB box;
    box.m_Center = Vector3f{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    box.m_Extent = Vector3f{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
    // The box is exact in the space the points are stored in, and the other box is derived from
    // it. World-space points go through the inverse matrix, or are used unchanged when there is no
    // transform.
    if (m_UseWorldSpace)
    {
        info.worldAABB = box;
        info.localAABB = transform ? TransformAABB(box, transform->GetWorldToLocalMatrix()) : box;
    }
    else
    {
        info.localAABB = box;
        info.worldAABB = TransformAABB(box, info.worldMatrix);
    }
}

void LineRenderer::Render(int, const VertexChannelBinding& channels)
{
    const int count = int(m_Positions.size());
    if (count < 2)
        return;
    Vector3f stackPoints[kLineStackPoints];
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemTempAlloc>> heapPoints;
    Vector3f* points = stackPoints;
    if (count > kLineStackPoints)
    {
        heapPoints.resize(size_t(count));
        points = heapPoints.data();
    }
    // A null transform means that the points are taken as world positions, which also covers an
    // object without a Transform.
    Transform* transform = m_UseWorldSpace ? nullptr : GetComponent<Transform>();
    for (int i = 0; i < count; ++i)
        points[i] = transform ? transform->TransformPoint(m_Positions[size_t(i)]) : m_Positions[size_t(i)];
    // Receives the widened box and is then dropped; the renderer's own bounds come from
    // UpdateMatrixAndBounds.
    float scratch[6] = {0, 0, 0, 0, 0, 0};
    DrawCameraFacingStrip(*this, m_Parameters, points, count, scratch, channels);
}
