/*
 * Computes the projector's matrices and draws its material over the visible renderers that its
 * frustum touches. AddToManager registers the object at the queue that GetRegistrationQueue reads
 * from the material, and the render loop's cursor later calls RenderCustom when a camera reaches
 * that queue. RenderCustom takes the nodes of the loop's cull results, tests their bounds against
 * planes from ComputeMatrices, and draws the survivors once per material pass. CheckConsistency
 * keeps the clip planes and view sizes fit for the divisions that ComputeMatrices makes.
 */
#include "Camera/Projector.h"

#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/RenderLoop.h"
#include "Camera/ShaderKeywordSetup.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/BaseRenderer.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Plane.h"

#include <cmath>
#include <cstring>

namespace
{
const uint32_t kProjectorInspectorFlag = 2048;

void InitializeProjectorClass()
{
    // Values stored under the first name belong to the field that Transfer calls by the second.
    RegisterFieldNameConversion("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterFieldNameConversion("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

// A view size of magnitude below 1e-8 becomes 1e-8 with its sign; zero and values that are not
// finite numbers become +1e-8.
float AwayFromZero(float value)
{
    if (!std::isfinite(value) || value == 0.0f)
        return 1e-8f;
    if (std::fabs(value) < 1e-8f)
        return std::copysign(1e-8f, value);
    return value;
}

// Indices of the built-in matrices, looked up on first use and shared by all projectors; -1 means
// not looked up yet.
int gProjectorMatrix = -1, gProjectorDistanceMatrix = -1, gProjectorClipMatrix = -1;

// Copies the matrix straight into the device's built-in values. An index found once is kept for
// later calls; when the name isn't found nothing is written.
void SetBuiltinMatrix(GfxDevice& device, const char* name, int& index, const Matrix4x4f& value)
{
    if (index < 0 && !FindBuiltinMatrix(name, index))
        return;
    std::memcpy(device.GetBuiltinValues().GetMatrix(index), value.m_Data, sizeof(value.m_Data));
}

// With column vectors the right factor applies first, so the products in ComputeMatrices read from
// right to left.
Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product = a;
    product.MultiplyInPlace(b);
    return product;
}

// The identity with its first row (0, 0, 1, 0): x takes the local z.
Matrix4x4f DepthToX()
{
    Matrix4x4f z;
    z.SetIdentity();
    z.Get(0, 0) = 0.0f;
    z.Get(0, 2) = 1.0f;
    return z;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Projector, &InitializeProjectorClass, nullptr, nullptr)

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kProjectorInspectorFlag);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kProjectorInspectorFlag);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", kProjectorInspectorFlag);
    TRANSFER(m_AspectRatio);
    TRANSFER(m_Orthographic);
    // The one-byte bool before this would leave the following float unaligned in the data, so the
    // order and this call are part of the stored layout.
    transfer.Align();
    TRANSFER(m_OrthographicSize);
    transfer.Transfer(m_Material, "m_Material", kProjectorInspectorFlag);
    TRANSFER(m_IgnoreLayers);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Projector)

Projector::~Projector()
{
    // The manager holds raw pointers to its custom render objects, so the entry has to go before
    // the object does. The manager itself may already be gone, hence the null check.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCustomRenderObject(this);
}

void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
    m_Material = PPtr<Material>();
}

// The range tests are written negated, as !(a >= b), because a comparison with NaN is false and so
// NaN ends up in the repair branch too.
void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        if (!std::isfinite(m_NearClipPlane))
            m_NearClipPlane = 0.0f;
        const float difference = m_FarClipPlane - m_NearClipPlane;
        // An orthographic far plane may lie behind the near one, and the repair keeps that
        // direction: near 5 and far 4.995 give far 4.99, while a NaN difference gives near + 0.01.
        if (!(std::fabs(difference) >= 0.01f))
            m_FarClipPlane = m_NearClipPlane + (difference < 0.0f ? -0.01f : 0.01f);
    }
    else
    {
        if (!(m_NearClipPlane >= 0.01f) || !std::isfinite(m_NearClipPlane))
            m_NearClipPlane = 0.01f;
        // With near 0.1 and far 0.05 the far plane becomes 0.11, so far - near can't be zero where
        // ComputeMatrices divides by it.
        if (!(m_FarClipPlane >= m_NearClipPlane + 0.01f) || !std::isfinite(m_FarClipPlane))
            m_FarClipPlane = m_NearClipPlane + 0.01f;
    }
    // A zero size or aspect ratio would put the left and right planes of the orthographic
    // projection on top of each other.
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const
{
    return m_Material.Resolve();
}

void Projector::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>(material);
}

// Queues run in ascending order, so moving 2000 to 2501 places the projector after the objects of
// queue 2000 that it has to draw over.
int Projector::GetRegistrationQueue() const
{
    const Material* material = m_Material.Resolve();
    if (material == nullptr)
        return 2501;
    const int queue = material->GetRenderQueue();
    return queue == 2000 ? 2501 : queue;
}

// Removing first keeps a repeated call from leaving two entries. The queue is read at this moment;
// SetMaterial by itself doesn't move an existing entry.
void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    manager.RemoveCustomRenderObject(this);
    manager.AddCustomRenderObject(this, GetRegistrationQueue());
}

void Projector::RemoveFromManager()
{
    GetRenderManager().RemoveCustomRenderObject(this);
}

// Builds the four matrices that take world space into the projector's spaces. The Transform's
// scale is left out, so scaling the object doesn't change the frustum.
Projector::Matrices Projector::ComputeMatrices()
{
    Matrix4x4f world;
    if (Transform* transform = GetComponent<Transform>())
        world = transform->GetWorldToLocalMatrixNoScale();
    else
        world.SetIdentity();
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        const float s = m_OrthographicSize, a = m_AspectRatio;
        projection.MakeOrthographic(-s * a, s * a, -s, s, m_NearClipPlane, m_FarClipPlane);
    }
    else
        projection.MakePerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    // The projection looks down negative z while the projector looks along its positive z, which
    // flipZ reconciles.
    Matrix4x4f flipZ, halfXY, toTexture;
    flipZ.MakeScale({1, 1, -1});
    halfXY.MakeScale({0.5f, 0.5f, 1});
    toTexture.MakeTranslation({0.5f, 0.5f, 0});
    Matrices out;
    // Halving x and y before the projection and adding 0.5 after it maps the frustum to 0..1 once
    // divided by w. Orthographic with size 10 and aspect 1: local x = 10 is halved to 5, projects
    // to 0.5 and ends at 1; x = -10 ends at 0.
    out.texture = toTexture * projection * flipZ * halfXY * world;
    Matrix4x4f byFar;
    const float inverseFar = 1.0f / m_FarClipPlane;
    byFar.MakeScale({inverseFar, inverseFar, inverseFar});
    // The resulting x is local z / far: with far 100, a point 25 in front gives 0.25.
    out.distance = DepthToX() * byFar * world;
    const float k = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    Matrix4x4f byRange, fromNear;
    byRange.MakeScale({k, k, k});
    fromNear.MakeTranslation({-m_NearClipPlane, -m_NearClipPlane, -m_NearClipPlane});
    // The resulting x is (z - near) / (far - near), 0 at the near plane and 1 at the far one: near
    // 10, far 110 and z = 60 give 0.5.
    out.clip = DepthToX() * byRange * fromNear * world;
    // Leaves out the texture scaling and offset, since the frustum planes have to come from the
    // plain projection.
    out.culling = projection * flipZ * world;
    return out;
}

void Projector::RenderCustom(Camera& camera)
{
    Material* material = m_Material.Resolve();
    const CullResults* cullResults = camera.GetRenderLoop().GetCullResults();
    // Nothing is projected while the camera renders with a replacement shader.
    if (material == nullptr || cullResults == nullptr || cullResults->replacementShader != nullptr)
        return;
    const unsigned layer = GetGameObject().GetLayer();
    // The test for 32 comes first because a shift by 32 or more is undefined.
    if (layer >= 32 || (camera.GetCullingMask() & (1u << layer)) == 0)
        return;
    Shader* shader = material->GetShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    const Matrices matrices = ComputeMatrices();
    Plane planes[6];
    ExtractProjectionPlanes(matrices.culling, planes);
    const int subShader = shader->GetActiveSubShaderIndex();
    const int passCount = shader->GetRuntimeShader()->GetActiveSubShader().GetPassCount();

    for (const VisibleNode& node : cullResults->nodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr)
            continue;
        // Brings a renderer whose transform moved up to date first.
        const AABB& bounds = renderer->GetWorldAABB();
        const int rendererLayer = renderer->GetLayer();
        // A renderer whose layer lies outside 0..31 has no bit in the mask and so can't be ignored
        // by it.
        if (!TestPlanesAABB(bounds, planes, 6) || (rendererLayer >= 0 && rendererLayer < 32 && (m_IgnoreLayers.m_Bits & (1u << rendererLayer)) != 0))
            continue;
        // Read from the renderer after GetWorldAABB has updated it, not from the copy in the node,
        // so that the projection lines up with the present transform.
        const BaseRenderer::TransformInfo& info = renderer->GetTransformInfo();
        SetBuiltinMatrix(device, "_Projector", gProjectorMatrix, matrices.texture * info.worldMatrix);
        SetBuiltinMatrix(device, "_ProjectorDistance", gProjectorDistanceMatrix, matrices.distance * info.worldMatrix);
        SetBuiltinMatrix(device, "_ProjectorClip", gProjectorClipMatrix, matrices.clip * info.worldMatrix);
        SetWorldMatrixAndTransformType(info.worldMatrix, info.transformType);
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelBinding* channels = material->SetPassWithShader(pass, shader, subShader);
            if (channels == nullptr)
                continue;
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                const Material* slotMaterial = renderer->GetMaterial(slot).Resolve();
                const Shader* slotShader = slotMaterial != nullptr ? slotMaterial->GetShader() : nullptr;
                // Leaves out just the slots whose shader ignores projectors; a slot without a
                // material or shader is still drawn.
                if (slotShader != nullptr && slotShader->GetRuntimeShader() != nullptr && slotShader->GetRuntimeShader()->GetIgnoreProjector())
                    continue;
                renderer->Render(renderer->GetSubsetIndex(slot), *channels);
            }
        }
    }
    // The loop above has replaced the world matrix for each renderer drawn, so the caller's
    // matrices are put back.
    saved.Restore();
}
