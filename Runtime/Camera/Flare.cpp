/*
 * Draws lens flares: sources in the scene become records in one shared manager, which fades them
 * per camera and draws them as quads. A source component copies its settings into its record,
 * found again by an index it keeps as a handle, and copies them anew from its setters and on
 * transform or layer changes. A camera component registers its camera, which gives it a brightness
 * list running parallel to the records. Rendering first moves the current camera's brightness
 * values towards seen or hidden, then draws the records still above zero from the images and
 * elements of their flare asset.
 */
#include "Camera/Flare.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/RenderManager.h"
#include "Camera/RenderSettings.h"

#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/Texture.h"

#include "Foundation/Math/Ray.h"

#include <algorithm>
#include <cmath>

namespace
{
const uint32_t kFlareInspectorFlag = 2048;
// Positions, colours and the first texture coordinate.
const uint32_t kFlareChannels = (1u << 0) | (1u << 2) | (1u << 3);

PPtr<Material> gFlareMaterial;

// Written straight into the vertex chunk, so the member order and sizes must agree with the
// channel mask: 12 bytes of position, 4 of colour and 8 of texture coordinates make 24.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24, "flare vertices are 24 bytes");
// 16383 quads take 65532 vertices, so the highest index is 65531 and fits in 16 bits.
const size_t kMaxFlareElements = 16383;

// Clamping comes first because brightness can push a channel past 1; adding 0.5 rounds to nearest,
// so 0.5 gives 127.5 + 0.5 = 128.
uint8_t FlareColorByte(float c)
{
    return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Without a game object the source counts as layer 0, mask 1. A layer of 32 or more gives an empty
// mask instead of an undefined shift, and the visibility update passes over such a record.
uint32_t FlareLayerMaskOf(GameObject* gameObject)
{
    const unsigned layer = gameObject ? gameObject->GetLayer() : 0;
    return layer < 32 ? 1u << layer : 0u;
}

// The record holds copies of the position and the layer mask, so both messages must refresh it or
// the flare would stay at its old place or layer.
void InitializeLensFlareClass()
{
    RegisterMessageMethod<&LensFlare::UpdateFlareEntry>(kOnTransformChanged);
    RegisterMessageMethod<&LensFlare::UpdateFlareEntry>(kOnLayersChanged);
}
} // namespace

ORBEL_IMPLEMENT_CLASS(Flare)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(LensFlare, &InitializeLensFlareClass, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS(FlareLayer)

// --- the asset

template<class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", kFlareInspectorFlag);
    transfer.Transfer(m_Position, "m_Position", kFlareInspectorFlag);
    transfer.Transfer(m_Size, "m_Size", kFlareInspectorFlag);
    transfer.Transfer(m_Color, "m_Color", kFlareInspectorFlag);
    TRANSFER(m_UseLightColor);
    TRANSFER(m_Rotate);
    TRANSFER(m_Zoom);
    TRANSFER(m_Fade);
}

Flare::Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // A new asset starts with one default element, the same state Reset returns to.
    m_Elements.resize(1);
}

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", kFlareInspectorFlag);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", kFlareInspectorFlag);
    transfer.Transfer(m_Elements, "m_Elements", kFlareInspectorFlag);
    TRANSFER(m_UseFog);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Flare)

void Flare::Reset()
{
    Super::Reset();
    m_Elements.assign(1, FlareElement());
    m_UseFog = true;
    m_TextureLayout = 0;
}

void Flare::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // -1 in both marks the half texel as not yet computed; it is derived from the texture, so it
    // is dropped whenever the asset is loaded or its texture replaced.
    m_HalfTexel[0] = m_HalfTexel[1] = -1.0f;
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture.Resolve();
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = PPtr<Texture>(texture);
    m_HalfTexel[0] = m_HalfTexel[1] = -1.0f;
}

// Computed on first use after being marked stale, then served from the cache. Without a texture
// both halves are 0, which leaves image rectangles without an inset.
void Flare::GetHalfTexel(float& x, float& y)
{
    if (m_HalfTexel[0] == -1.0f && m_HalfTexel[1] == -1.0f)
    {
        const Texture* texture = m_FlareTexture.Resolve();
        m_HalfTexel[0] = texture ? texture->GetTexelSizeX() * 0.5f : 0.0f;
        m_HalfTexel[1] = texture ? texture->GetTexelSizeY() * 0.5f : 0.0f;
    }
    x = m_HalfTexel[0];
    y = m_HalfTexel[1];
}

// Texture coordinates of one image in the flare texture, with v growing upward and rows counted
// from the top. The half texel pulls edges inward so that filtering does not pick up the
// neighbouring image.
FlareImageRect GetFlareImageRect(int layout, unsigned image, float hx, float hy)
{
    if (layout <= 0)
    {
        if (image == 0)
            return {hx, 1.0f - hx, 0.5f + hy, 1.0f - hy};
        // Image 0 took the top half; the rest fill the bottom half in two columns of
        // quarter-height rows. Image 4 gives c = 1 and r = 1, so u runs from 0.5 to 1 and v from 0
        // to 0.25, before the inset.
        const float c = float((image - 1) % 2), r = float((image - 1) / 2);
        return {c * 0.5f + hx, (c + 1.0f) * 0.5f - hx, 0.5f - (r + 1.0f) * 0.25f + hy, 0.5f - r * 0.25f - hy};
    }
    if (layout == 1)
    {
        if (image == 0)
            return {0.0f, 1.0f - hx, 0.5f + hy, 1.0f};
        if (image == 1)
            return {0.0f, 0.5f - hx, 0.25f + hy, 0.5f};
        if (image == 2)
            return {0.0f, 0.5f - hx, hy, 0.25f};
        // Images from 3 on lie in the right half of the bottom half, two columns of cells 0.25
        // wide and 0.125 high. Image 6 gives c = 1 and r = 1: u from 0.75 to 1, v from 0.25 to
        // 0.375, before the inset.
        const float c = float((image - 3) % 2), r = float((image - 3) / 2);
        return {0.5f + c * 0.25f + hx, 0.5f + (c + 1.0f) * 0.25f - hx, 0.5f - (r + 1.0f) * 0.125f + hy, 0.5f - r * 0.125f - hy};
    }
    // Layouts from 2 on are square grids of layout - 1 cells a side. Layout 4 is 3 x 3, where
    // image 5 gives c = 2 and r = 1: u from 2/3 to 1, v from 1/3 to 2/3, before the inset.
    const unsigned n = unsigned(layout - 1);
    const float size = float(n);
    const float c = float(image % n), r = float(image / n);
    return {c / size + hx, (c + 1.0f) / size - hx, 1.0f - (r + 1.0f) / size + hy, 1.0f - r / size - hy};
}

// --- the source component

template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", kFlareInspectorFlag);
    transfer.Transfer(m_Color, "m_Color", kFlareInspectorFlag);
    TRANSFER(m_Brightness);
    TRANSFER(m_FadeSpeed);
    TRANSFER(m_IgnoreLayers);
    TRANSFER(m_Directional);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LensFlare)

LensFlare::~LensFlare()
{
    // Covers a source destroyed while still registered. The accessor without the material keeps
    // destruction from creating one.
    if (m_Handle != -1)
        GetFlareManagerWithoutMaterial().DeleteFlare(m_Handle);
}

void LensFlare::Reset()
{
    Super::Reset();
    m_Color = {1, 1, 1, 0};
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    // Bits 1 and 2: layers 1 and 2 are ignored by default.
    m_IgnoreLayers.m_Bits = 6;
    m_Directional = false;
}

void LensFlare::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if ((awakeMode & 1) == 0)
        UpdateFlareEntry();
}

void LensFlare::AddToManager()
{
    // The handle must be stored before the update, which does nothing while it is -1.
    m_Handle = GetFlareManager().AddFlare();
    UpdateFlareEntry();
}

void LensFlare::RemoveFromManager()
{
    if (m_Handle != -1)
        GetFlareManagerWithoutMaterial().DeleteFlare(m_Handle);
    // Forgetting the handle matters because the manager reuses freed slots: a second delete
    // through an old handle could free another source's record.
    m_Handle = -1;
}

// Pushes the whole state into the record, so setters may call it freely; while unregistered it
// returns early and AddToManager catches up later.
void LensFlare::UpdateFlareEntry()
{
    if (m_Handle == -1)
        return;
    const Transform* transform = GetComponent<Transform>();
    Vector3f position{0, 0, 0};
    // For a directional source the record's position field holds the world forward direction, not
    // a point. Its readers must check the directional flag first.
    if (transform != nullptr)
        position = m_Directional ? transform->TransformDirection({0, 0, 1}) : transform->GetPosition();
    GetFlareManager().UpdateFlare(m_Handle, m_Flare.Resolve(), position, m_Directional, m_Brightness, m_Color, m_FadeSpeed,
                                  FlareLayerMaskOf(GetGameObjectPtr()), m_IgnoreLayers.m_Bits);
}

Flare* LensFlare::GetFlare() const
{
    return m_Flare.Resolve();
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = PPtr<Flare>(flare);
    UpdateFlareEntry();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateFlareEntry();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    UpdateFlareEntry();
}

void LensFlare::SetFadeSpeed(float speed)
{
    m_FadeSpeed = speed;
    UpdateFlareEntry();
}

void LensFlare::SetIgnoreLayers(uint32_t layers)
{
    m_IgnoreLayers.m_Bits = layers;
    UpdateFlareEntry();
}

void LensFlare::SetDirectional(bool directional)
{
    m_Directional = directional;
    UpdateFlareEntry();
}

// --- the camera component

template<class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

void FlareLayer::AddToManager()
{
    if (Camera* camera = GetComponent<Camera>())
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = GetComponent<Camera>())
        GetFlareManagerWithoutMaterial().RemoveCamera(*camera);
}

bool CameraDrawsFlares(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    const FlareLayer* layer = gameObject ? gameObject->GetComponent<FlareLayer>() : nullptr;
    return layer != nullptr && layer->GetEnabled();
}

// --- the manager

FlareManager& GetFlareManagerWithoutMaterial()
{
    // Constructed on the first call and shared by both accessors, which differ just in whether the
    // material is requested first.
    static FlareManager manager;
    return manager;
}

FlareManager& GetFlareManager()
{
    GetFlareMaterial();
    return GetFlareManagerWithoutMaterial();
}

Material* GetFlareMaterial()
{
    return GetHiddenShaderMaterial(gFlareMaterial, "Hidden/Internal-Flare");
}

// Takes the first free slot before growing. Handles are indices, so records are not moved or
// erased, and each camera's list must keep one entry per record.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (!m_Records[i].inUse)
        {
            // A fresh record and zero brightness for every camera, so the new source fades in
            // instead of inheriting the old one's visibility.
            m_Records[i] = FlareRecord();
            for (auto& camera : m_CameraBrightness)
                camera.second[i] = 0.0f;
            return int(i);
        }
    m_Records.push_back(FlareRecord());
    for (auto& camera : m_CameraBrightness)
        camera.second.push_back(0.0f);
    return int(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness, const ColorRGBAf& color,
                               float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers)
{
    if (handle < 0 || size_t(handle) >= m_Records.size())
        return;
    FlareRecord& record = m_Records[size_t(handle)];
    // The asset is kept by instance ID and resolved again at draw time, with 0 standing for no
    // flare.
    record.flare = flare ? flare->GetInstanceID() : 0;
    record.position = position;
    record.directional = directional;
    record.brightness = brightness;
    record.color = color;
    record.fadeSpeed = fadeSpeed;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int handle)
{
    // Marks the slot free and leaves the arrays alone, which keeps the other handles valid.
    if (handle >= 0 && size_t(handle) < m_Records.size())
        m_Records[size_t(handle)].inUse = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // Sized to the current records and all dark; adding a camera again restarts its fades.
    m_CameraBrightness[camera.GetInstanceID()].assign(m_Records.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_CameraBrightness.erase(camera.GetInstanceID());
}

const std::vector<float>* FlareManager::GetCameraBrightness(const Camera& camera) const
{
    const auto found = m_CameraBrightness.find(camera.GetInstanceID());
    return found != m_CameraBrightness.end() ? &found->second : nullptr;
}

void FlareManager::UpdateVisibility(Camera& camera)
{
    const auto found = m_CameraBrightness.find(camera.GetInstanceID());
    if (found == m_CameraBrightness.end())
        return;
    std::vector<float>& brightness = found->second;
    const TimeManager* time = GetTimeManagerPtr();
    // Outside play mode the step is a full second: at the default speed of 3 a flare appears or
    // vanishes in one update. Without a time manager in play mode the step is 0 and brightness
    // holds.
    const float delta = IsPlayModeActive() ? (time ? time->GetDeltaTime() : 0.0f) : 1.0f;
    const Vector3f cameraPosition = camera.GetPosition();
    IRaycast* raycast = GetRaycastInterface();
    for (size_t i = 0; i < m_Records.size() && i < brightness.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        if (!record.inUse || (record.layerMask & ~record.ignoreLayers) == 0)
            continue;
        const float fadeIn = record.fadeSpeed * delta;
        // Fading out takes twice as long as fading in. With speed 3 and a delta of 0.02 the steps
        // are 0.06 and 0.03, about 17 updates up and 34 down.
        const float fadeOut = fadeIn * 0.5f;
        // A directional source lies infinitely far against its direction, where it is drawn.
        const Vector3f point = record.directional ? cameraPosition - record.position : record.position;
        const Vector3f q = camera.WorldToViewportPoint(point);
        // Only in front of the camera (a point behind it can land inside the viewport too), and
        // for a point source before the far plane.
        bool onScreen = q.x > 0.0f && q.x < 1.0f && q.y > 0.0f && q.y < 1.0f && q.z > 0.0f;
        if (!record.directional)
            onScreen = onScreen && q.z < camera.GetFar();
        float target = 0.0f;
        if (onScreen)
        {
            target = 1.0f;
            // Without a raycast interface nothing can block a flare, so being on screen is enough.
            if (raycast != nullptr)
            {
                Ray ray;
                ray.m_Origin = cameraPosition;
                float distance = 10000.0f;
                Vector3f direction = record.directional ? Vector3f{-record.position.x, -record.position.y, -record.position.z}
                                                        : point - cameraPosition;
                // The ray to a point source ends at the source, so objects behind it do not hide
                // it; a directional source keeps the fixed range.
                if (!record.directional)
                    distance = Magnitude(direction);
                const float length = Magnitude(direction);
                // A source exactly at the camera has no direction; skipping the ray avoids a
                // division by zero and leaves it visible.
                if (length > 0.0f)
                {
                    ray.m_Direction = direction / length;
                    RaycastHitRecord hit;
                    if (raycast->Raycast(ray, distance, int(~record.ignoreLayers), hit))
                        target = 0.0f;
                }
            }
        }
        // Kept in [0, 1] whatever the fade speed (a negative one from a file or a script).
        float& b = brightness[i];
        if (target > b)
            b = std::clamp(b + fadeIn, 0.0f, 1.0f);
        else if (target < b)
            b = std::clamp(b - fadeOut, 0.0f, 1.0f);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = GetFlareMaterial();
    Shader* shader = material ? material->GetShader() : nullptr;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager ? renderManager->GetCurrentCamera() : nullptr;
    if (material == nullptr || shader == nullptr || camera == nullptr)
        return;
    // Runs before the brightness is read, so the quads use this call's result; it also means each
    // call advances the fades by one step.
    UpdateVisibility(*camera);
    const std::vector<float>* brightness = GetCameraBrightness(*camera);
    if (brightness == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Flare corners are computed in camera space, so the view must be identity or it would be
    // applied twice. The saved matrices are put back after the loop.
    device.SetViewMatrix(identity);
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const FastPropertyName kFlareTexture("_FlareTexture");
    const Texture* previousTexture = nullptr;
    const VertexChannelBinding* channels = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < brightness->size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        if (!record.inUse || !((*brightness)[i] > 0.0f))
            continue;
        Flare* flare = static_cast<Flare*>(ResolveInstanceID(record.flare, Flare::kClassID));
        Texture* texture = flare ? flare->GetTexture() : nullptr;
        if (texture == nullptr)
            continue;
        Vector3f p;
        if (record.directional)
        {
            // Places a directional source at twice the near distance, just past the near plane.
            // With near 0.3 and the camera looking straight at it, the direction scales to z = 0.6
            // and the negation gives p.z = -0.6.
            const float scale = 2.0f * camera->GetNear();
            p = worldToCamera.MultiplyVector3({record.position.x * scale, record.position.y * scale, record.position.z * scale});
            p = {-p.x, -p.y, -p.z};
        }
        else
            p = worldToCamera.MultiplyPoint3(record.position);
        // The texture goes into the global properties before the pass is set, so that the pass
        // picks it up. Consecutive flares with the same texture reuse the pass and its channels.
        if (texture != previousTexture)
        {
            if (Vexil::PropertySheet* global = Vexil::GetGlobalProperties())
                global->SetTexture(kFlareTexture, texture);
            channels = material->SetPassWithShader(0, shader, shader->GetActiveSubShaderIndex());
            previousTexture = texture;
        }
        if (channels != nullptr)
            DrawFlare(*flare, p, (*brightness)[i] * record.brightness, record, *channels);
    }
    saved.Restore();
}

// Here p is the source in camera space and brightness the camera's fade times the source's own
// brightness. Writes one quad per element along the line from the source through the view centre.
void FlareManager::DrawFlare(Flare& flare, const Vector3f& p, float brightness, const FlareRecord& record, const VertexChannelBinding& channels)
{
    float hx = 0.0f, hy = 0.0f;
    flare.GetHalfTexel(hx, hy);
    // Unit direction from the view centre to the source, used to turn rotating elements. Close to
    // the centre it is undefined, so it stays (1, 0).
    float dx = 1.0f, dy = 0.0f;
    const float lengthSquared = p.x * p.x + p.y * p.y;
    if (lengthSquared > 0.00001f)
    {
        const float length = std::sqrt(lengthSquared);
        dx = p.x / length;
        dy = p.y / length;
    }
    float b = brightness;
    if (flare.GetUseFog())
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            b *= 1.0f - settings->CalcFogFactor(p.z);

    const std::vector<FlareElement>& elements = flare.GetElements();
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    void* memory = nullptr;
    void* indices = nullptr;
    // The quads share 16-bit indices: elements past the first 16383 are not drawn.
    const size_t elementCount = std::min(elements.size(), kMaxFlareElements);
    const uint32_t vertexCount = uint32_t(elementCount * 4);
    // With no elements, no buffer or no room in it, the flare is skipped for this call.
    if (vertexCount == 0 || vbo == nullptr || !vbo->ReserveChunk(kFlareChannels, vertexCount, 0, kDrawQuads, &memory, &indices))
        return;
    FlareVertex* out = static_cast<FlareVertex*>(memory);
    for (size_t index = 0; index < elementCount; ++index)
    {
        const FlareElement& e = elements[index];
        const FlareImageRect rect = GetFlareImageRect(flare.GetTextureLayout(), e.m_ImageIndex, hx, hy);
        // Scaling by depth cancels perspective, so the size on screen does not depend on distance.
        // Size 10 at p.z = -5 gives s = -0.5; with zoom on, brightness scales that as well.
        const float zoom = e.m_Zoom ? b * 0.01f : 0.01f;
        // p.z is negative in front of the camera, so S is too and the corners turn with it.
        const float s = e.m_Size * p.z * zoom;
        // Unrotated corners lie at (s, s), 1.414 s from the middle. The factor 1.4 gives a turned
        // quad about the same size, with one diagonal along the direction (dx, dy).
        const float ex = e.m_Rotate ? dx * s * 1.4f : s;
        const float ey = e.m_Rotate ? dy * s * 1.4f : s;
        // Position 0 sits on the source, 1 at the view centre, and larger values on the opposite
        // side. With p = (0.4, 0.2) and position 1.5, along is -0.5 and the middle is (-0.2,
        // -0.1).
        const float along = 1.0f - e.m_Position;
        const Vector3f c{along * p.x, along * p.y, p.z};
        ColorRGBAf color = e.m_Color;
        // Elements with their own colour are dimmed by brightness regardless of the fade option;
        // those tinted by the source's colour are dimmed just when it is set.
        if (!e.m_UseLightColor)
            color = {color.r * b, color.g * b, color.b * b, color.a * b};
        else
        {
            color = {color.r * record.color.r, color.g * record.color.g, color.b * record.color.b, color.a * record.color.a};
            if (e.m_Fade)
                color = {color.r * b, color.g * b, color.b * b, color.a * b};
        }
        const ColorRGBA32 bytes{FlareColorByte(color.r), FlareColorByte(color.g), FlareColorByte(color.b), FlareColorByte(color.a)};
        *out++ = {{c.x - ex, c.y - ey, c.z}, bytes, rect.u1, rect.vTop};
        *out++ = {{c.x + ey, c.y - ex, c.z}, bytes, rect.u0, rect.vTop};
        *out++ = {{c.x + ex, c.y + ey, c.z}, bytes, rect.u0, rect.vBottom};
        *out++ = {{c.x - ey, c.y + ex, c.z}, bytes, rect.u1, rect.vBottom};
    }
    vbo->CommitChunk(vertexCount, 0);
    vbo->DrawCommittedChunk(channels);
}
