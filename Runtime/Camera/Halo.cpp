/*
 * Keeps one record per halo and turns the records into a view-space triangle strip when a camera
 * renders. A component takes a handle when it is added to the manager, then pushes its position,
 * colour, size and layer through that handle when they change; handle 0 means it has no record.
 * RenderCustom reserves vertices, has WriteHaloStrip fill them, commits what was written and draws
 * it in one call. Without a manager a component merely keeps its own values.
 */
#include "Camera/Halo.h"

#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/RenderLoop.h"

#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>

namespace
{
const uint32_t kHaloInspectorFlag = 2048;
// Positions, colours and the first texture coordinate.
const uint32_t kHaloChannels = (1u << 0) | (1u << 2) | (1u << 3);
// The rim points in strip order (offsets in sizes from the centre, then u, v): once around from
// the left, ending on the left again.
const float kHaloRim[9][4] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0}, {0, -1, 0.5f, 0}, {1, -1, 1, 0},  {1, 0, 1, 0.5f},
                              {1, 1, 1, 1},     {0, 1, 0.5f, 1}, {-1, 1, 0, 1},   {-1, 0, 0, 0.5f}};

PPtr<Material> gHaloMaterial;

// The record follows moves and layer changes.
void InitializeHaloClass()
{
    RegisterMessageMethod<&Halo::UpdateHalo>(kOnTransformChanged);
    RegisterMessageMethod<&Halo::UpdateHalo>(kOnLayersChanged);
}

// Without a game object the halo counts as on layer 0 (mask 1). A layer of 32 or more gives an
// empty mask, which no culling mask matches, and avoids a shift wider than the int.
int LayerMaskOf(GameObject* gameObject)
{
    const unsigned layer = gameObject ? gameObject->GetLayer() : 0;
    return layer < 32 ? int(1u << layer) : 0;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Halo, &InitializeHaloClass, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS(HaloLayer)
ORBEL_IMPLEMENT_CLASS(HaloManager)

// --- the component

Halo::Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// RemoveFromManager zeroes the handle, so this deletes a record only when the halo is destroyed
// while still registered.
Halo::~Halo()
{
    if (m_Handle != 0)
        if (HaloManager* manager = GetHaloManager())
            manager->DeleteHalo(m_Handle);
}

// The handle is left out: it names a record of the running manager and means nothing once stored.
template<class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", kHaloInspectorFlag);
    transfer.Transfer(m_Size, "m_Size", kHaloInspectorFlag);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Halo)

template<class TransferFunction>
void HaloLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(HaloLayer)

void Halo::Reset()
{
    Super::Reset();
    m_Color = {128, 128, 128, 255};
    m_Size = 5.0f;
}

void Halo::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if ((awakeMode & 1) == 0)
        UpdateHalo();
    GetHaloMaterial();
}

// The new record holds placeholder values until UpdateHalo fills it, and UpdateHalo returns early
// at handle 0, so the handle must be stored first.
void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManager();
    if (manager == nullptr)
        return;
    m_Handle = manager->AddHalo();
    UpdateHalo();
}

void Halo::RemoveFromManager()
{
    if (m_Handle != 0)
        if (HaloManager* manager = GetHaloManager())
            manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::SetColor(const ColorRGBA32& color)
{
    m_Color = color;
    UpdateHalo();
}

void Halo::SetSize(float size)
{
    m_Size = size;
    UpdateHalo();
}

void Halo::UpdateHalo()
{
    HaloManager* manager = GetHaloManager();
    if (m_Handle == 0 || manager == nullptr)
        return;
    const Transform* transform = GetComponent<Transform>();
    manager->UpdateHalo(m_Handle, transform ? transform->GetPosition() : Vector3f{0, 0, 0}, m_Color, m_Size, LayerMaskOf(GetGameObjectPtr()));
}

// --- the strip

int WriteHaloStrip(const HaloRecord* records, int count, const Matrix4x4f& worldToCamera, uint32_t cullingMask, HaloVertex* out)
{
    // Counts the halos kept, not the records read: a skipped record leaves no gap, as the next one
    // takes its place in `out`.
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const HaloRecord& record = records[i];
        const Vector3f v = worldToCamera.MultiplyPoint3(record.position);
        const float r = record.size;
        // Closer than its size (or not a number) it would reach the camera: not drawn.
        if (!(v.z <= -r) || (uint32_t(record.layerMask) & cullingMask) == 0)
            continue;
        ColorRGBA32 color = record.color;
        // Fades linearly between two sizes away (full) and one (nothing). With size 2 at z = -3, k
        // = floor(255 x 0.5 + 0.5) = 128, and a channel of 128 becomes 128 x 129 >> 8 = 64.
        // Multiplying by k + 1 leaves the colour unchanged at k = 255. A size of zero or less that
        // passed the test above passes this one too, so the division is not reached with it.
        if (!(v.z <= -2.0f * r))
        {
            const float fade = std::floor(255.0f * (-v.z / r - 1.0f) + 0.5f);
            const int k = fade >= 255.0f ? 255 : fade > 0.0f ? int(fade) : 0;
            color.r = uint8_t((color.r * (k + 1)) >> 8);
            color.g = uint8_t((color.g * (k + 1)) >> 8);
            color.b = uint8_t((color.b * (k + 1)) >> 8);
            color.a = uint8_t((color.a * (k + 1)) >> 8);
        }
        // The centre before each rim point, repeated at both ends so consecutive halos join
        // through degenerate triangles.
        const HaloVertex c{{v.x, v.y, v.z + 0.333f * r}, color, 0.5f, 0.5f};
        // The camera looks down negative z, so the centre lies a third of the size nearer to it
        // than the rim. The 21 vertices are one centre, nine centre and rim pairs, and two closing
        // centres; the triangles with area are the eight formed by a rim point, the centre and the
        // next rim point.
        HaloVertex* o = out + written * kHaloStripVertices;
        o[0] = c;
        for (int k = 0; k < 9; ++k)
        {
            const float* rim = kHaloRim[k];
            o[1 + 2 * k] = c;
            o[2 + 2 * k] = {{v.x + rim[0] * r, v.y + rim[1] * r, v.z}, color, rim[2], rim[3]};
        }
        o[19] = c;
        o[20] = c;
        ++written;
    }
    return written;
}

// --- the manager

HaloManager::~HaloManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCustomRenderObject(this);
}

template<class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

void HaloManager::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Removed before it is added, so that loading again leaves a single registration.
        manager->RemoveCustomRenderObject(this);
        manager->AddCustomRenderObject(this, 3000);
    }
}

// Handles rise along the vector, so one past the last is unused by the living records. With 1, 2,
// 3, deleting 2 makes the next handle 4, but deleting 3 gives out 3 again: a holder must forget
// its handle once it is deleted.
int HaloManager::AddHalo()
{
    const int handle = m_Records.empty() ? 1 : m_Records.back().handle + 1;
    m_Records.push_back({{0, 0, 0}, {0, 0, 0, 255}, 1.0f, handle, 1});
    return handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, int layerMask)
{
    for (HaloRecord& record : m_Records)
        if (record.handle == handle)
        {
            record = {position, color, size, handle, layerMask};
            return;
        }
}

// The erase keeps the order of the remaining records, on which AddHalo relies.
void HaloManager::DeleteHalo(int handle)
{
    m_Records.erase(std::remove_if(m_Records.begin(), m_Records.end(), [handle](const HaloRecord& record) { return record.handle == handle; }),
                    m_Records.end());
}

void HaloManager::RenderCustom(Camera& camera)
{
    const CullResults* cullResults = camera.GetRenderLoop().GetCullResults();
    if (m_Records.empty() || (cullResults != nullptr && cullResults->replacementShader != nullptr))
        return;
    Material* material = GetHaloMaterial();
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    // At most 3120 x 21 = 65520 vertices are reserved. The limit is applied before culling, so
    // records the camera does not see take up places too.
    const int count = std::min(int(m_Records.size()), int(kMaxHalosPerFrame));
    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo == nullptr || !vbo->ReserveChunk(kHaloChannels, uint32_t(count * kHaloStripVertices), 0, kDrawTriangleStrip, &vertices, &indices))
        return;
    const int written = WriteHaloStrip(m_Records.data(), count, camera.GetWorldToCameraMatrix(), camera.GetCullingMask(), static_cast<HaloVertex*>(vertices));
    vbo->CommitChunk(uint32_t(written * kHaloStripVertices), 0);

    SavedDeviceMatrices saved(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The strip is already in view space, so the view transform must not be applied again; the
    // saved matrices return after the draw.
    device.SetViewMatrix(identity);
    Shader* shader = material->GetShader();
    if (const VertexChannelBinding* channels = material->SetPassWithShader(0, shader, shader ? shader->GetActiveSubShaderIndex() : 0))
        vbo->DrawCommittedChunk(*channels);
    saved.Restore();
}

HaloManager* GetHaloManager()
{
    return GetManagerOfClass<HaloManager>(kHaloManagerIndex);
}

Material* GetHaloMaterial()
{
    return GetHiddenShaderMaterial(gHaloMaterial, "Hidden/Internal-Halo");
}
