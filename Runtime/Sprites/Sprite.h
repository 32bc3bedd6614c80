#pragma once

#include "Sprites/SpriteMeshGeneration.h"

#include "Foundation/Math/AABB.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"
#include "Scene/IntrusiveList.h"

class Texture2D;

// The geometry a sprite draws: its texture, vertices around the pivot with texture coordinates
// derived from uvTransform, 16-bit triangle indices and the part of the texture they cover.
struct SpriteRenderData
{
    enum
    {
        kPacked = 1 << 0,
        kPackingModeRectangle = 1 << 1,
        kPackingRotationShift = 2,
        kPackingRotationMask = 0xF << 2,
        kMeshTight = 1 << 6,
        kUVsFromTransform = 1 << 7,
    };

    PPtr<Texture2D> texture;
    SpriteVertexArray vertices;
    SpriteIndexArray indices;
    Rectf textureRect{0, 0, 0, 0};
    Vector2f textureRectOffset{0, 0};
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1, 0, 1, 0};

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A rectangle of a 2D texture with a pivot, a pixels-to-units scale, a nine-slice border and
// ready-made geometry: loaded with it, or made at run time as the full rectangle or a tight
// mesh traced from the texture's alpha.
class Sprite : public NamedObject
{
    ORBEL_CLASS(Sprite, NamedObject, 213)
    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;

    // meshType 1 asks for a tight mesh (granted for rectangles of at least 32 x 32 pixels of a
    // texture that keeps its pixels); anything else gives the full rectangle.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, unsigned extrusion, int meshType,
                    const Vector4f& border);
    void GenerateFullRectMesh();
    // The traced outline of the opaque pixels in units around the pivot; a negative extrusion
    // takes the sprite's own.
    void GenerateOutline(float detail, uint8_t alphaTolerance, bool holes, SpritePathArray& paths, int extrusion);

    AABB GetBounds(float offsetX = 0.0f, float offsetY = 0.0f) const;
    Vector4f GetInnerUV() const;
    Vector4f GetOuterUV() const;
    Vector4f GetPadding() const;

    const SpriteRenderData& GetRenderData() const { return m_RD; }
    // False for geometry that cannot be drawn (refused when it loaded).
    bool HasDrawableGeometry() const { return !m_RD.indices.empty(); }
    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    unsigned GetExtrude() const { return m_Extrude; }
    bool AreUVsDirty() const { return m_UVsDirty; }

    // The device's handle of the batch that last drew this sprite, released with the sprite.
    void SetDeviceCacheHandle(void* handle)
    {
        m_DeviceCacheHandle = handle;
        m_CacheHeld = handle != nullptr;
    }
    void AddUser(ListNode<Object>& node) { m_Users.push_back(node); }

private:
    // Derives the texture coordinates from uvTransform when the texture resolves.
    void UpdateUVs();
    // Refuses stored geometry that cannot be drawn: indices not in threes or past the vertices,
    // more vertices than 16-bit indices reach. Logs once and leaves no geometry.
    void ValidateGeometry();
    void DropGeometry(const char* why);

    Rectf m_Rect{0, 0, 0, 0};
    Vector2f m_Offset{0, 0};
    Vector4f m_Border{0, 0, 0, 0};
    SpriteRenderData m_RD;
    bool m_UVsDirty = true;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    void* m_DeviceCacheHandle = nullptr;
    bool m_CacheHeld = false;
    bool m_Created = false;   // made by Initialize, not loaded
    List<Object> m_Users;
};

// The vertex channels a sprite draw supplies for a pass: position, colour and the first texture
// coordinate, with normal and tangent when the pass reads them.
uint32_t GetSpriteChannelMask(uint32_t passChannels);

ORBEL_DECLARE_CLASS_ENTRY(Sprite);
