#pragma once

// Lens flares: textured quads drawn in view space along the line from a bright point to the
// centre of the screen, fading in and out as the point comes into view or goes behind a
// collider. A Flare asset holds the atlas and the elements; LensFlare components and lights
// with a flare are the sources; only cameras with an enabled FlareLayer draw flares. The
// process-wide FlareManager keeps one record per source and one brightness per source and
// flare-drawing camera.

#include "Scene/Behaviour.h"

#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/BitField.h"

#include <map>
#include <vector>

class Camera;
class Material;
class Texture;
class VertexChannelBinding;

struct FlareElement
{
    unsigned m_ImageIndex = 0;
    float m_Position = 0.0f;   // 0 at the source, 1 at the screen centre
    float m_Size = 0.5f;
    ColorRGBAf m_Color{1, 1, 1, 0};
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;
    static const char* GetTypeString() { return "FlareElement"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// An image of the atlas: u from u0 to u1, v from vBottom to vTop.
struct FlareImageRect
{
    float u0, u1, vBottom, vTop;
};
// Image `image` of the layout, inset by the half texel; layouts below 0 read as layout 0.
FlareImageRect GetFlareImageRect(int layout, unsigned image, float halfTexelX, float halfTexelY);

class Flare : public NamedObject
{
    ORBEL_CLASS(Flare, NamedObject, 121)
    Flare(MemoryLabel label, ObjectCreationMode mode);
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;

    std::vector<FlareElement>& GetElements() { return m_Elements; }
    const std::vector<FlareElement>& GetElements() const { return m_Elements; }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }

    // Half the texture's texel size, found at the first draw after loading ((0, 0) without a
    // texture).
    void GetHalfTexel(float& x, float& y);

private:
    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    bool m_UseFog = true;
    float m_HalfTexel[2] = {-1.0f, -1.0f};
};

class LensFlare : public Behaviour
{
    ORBEL_CLASS(LensFlare, Behaviour, 123)
    LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~LensFlare() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Each setter updates the record while the component holds one.
    Flare* GetFlare() const;
    void SetFlare(Flare* flare);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness);
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed);
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers);
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional);
    int GetHandle() const { return m_Handle; }
    // Hands the manager the record's current state: the transform's position (its forward axis
    // when directional), flare, brightness, colour, fade speed and layers; nothing while the
    // component holds no record.
    void UpdateFlareEntry();

private:
    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color{1, 1, 1, 0};
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    BitField m_IgnoreLayers{6u};
    int m_Handle = -1;
    bool m_Directional = false;
};

// Placed on a camera, it makes the camera draw flares.
class FlareLayer : public Behaviour
{
    ORBEL_CLASS(FlareLayer, Behaviour, 124)
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void AddToManager() override;
    void RemoveFromManager() override;
};

struct FlareRecord
{
    ColorRGBAf color{1, 1, 1, 1};
    Vector3f position{0, 0, 0};   // or the forward direction of a directional source
    int flare = 0;                 // instance ID of the Flare
    uint32_t layerMask = ~0u;
    uint32_t ignoreLayers = ~0u;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool inUse = true;
};

class FlareManager
{
public:
    int AddFlare();
    void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness, const ColorRGBAf& color,
                     float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers);
    void DeleteFlare(int handle);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Visibility, then every visible flare of the current camera, after its scene.
    void RenderFlares();
    // Each record's brightness for the camera steps towards 1 while its source is on screen and
    // no collider it does not ignore lies between, towards 0 otherwise (at half the speed).
    void UpdateVisibility(Camera& camera);
    void DrawFlare(Flare& flare, const Vector3f& viewPosition, float brightness, const FlareRecord& record, const VertexChannelBinding& channels);

    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }
    // The camera's brightness array; null for cameras without an enabled flare layer.
    const std::vector<float>* GetCameraBrightness(const Camera& camera) const;

private:
    std::vector<FlareRecord> m_Records;
    // By camera instance ID.
    std::map<int, std::vector<float>> m_CameraBrightness;
};

// Made on first use; each call tries to make the flare material until it exists.
FlareManager& GetFlareManager();
// The same manager without trying the material: for the paths that give records back, which run
// while objects are being destroyed.
FlareManager& GetFlareManagerWithoutMaterial();
// The material made from "Hidden/Internal-Flare"; null while the shader is not found.
Material* GetFlareMaterial();
// Whether the camera's game object has an enabled FlareLayer.
bool CameraDrawsFlares(Camera& camera);

ORBEL_DECLARE_CLASS_ENTRY(Flare);
ORBEL_DECLARE_CLASS_ENTRY(LensFlare);
ORBEL_DECLARE_CLASS_ENTRY(FlareLayer);
