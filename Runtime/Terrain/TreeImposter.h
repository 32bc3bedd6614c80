#pragma once
// The pictures of a terrain's tree prototypes that distant billboard trees show: one render
// texture, "Tree Imposter Texture", holding a slice per prototype, and a hidden orthographic
// camera, "Imposter Camera", that renders them again whenever the viewing camera has turned by
// 0.1 degree or more. Also the billboard camera vectors and view factors the tree shaders use.

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"
#include "ObjectModel/PPtr.h"

#include <vector>

class Camera;
class MaterialPropertyBlock;
class RenderTexture;
class TreeDatabase;

class TreeImposter
{
public:
    static constexpr int kTextureHeight = 256;
    static constexpr int kMaxTextureWidth = 2048;
    // The smallest turn, in radians, that renders the pictures again.
    static constexpr float kTurnToRender = 0.0017453292f;

    explicit TreeImposter(const TreeDatabase& database);
    ~TreeImposter();
    TreeImposter(const TreeImposter&) = delete;
    TreeImposter& operator=(const TreeImposter&) = delete;

    // The texture's width for prototypes of these aspect ratios, and their rectangles
    // (x offset, y offset, width, height in texture coordinates).
    static int LayOut(const std::vector<float>& aspectRatios, std::vector<Vector4f>& rectangles);

    // Renders every picture again when the camera has turned since the last time; true when it did.
    bool UpdateImposters(Camera& camera);
    // From the last pitch: 1 - cos(pitch) and the squash scale.
    void GetBillboardParams(float& heightFactor, float& squashScale) const;
    // The billboard camera vectors, the camera position with the height factor, and the squared
    // tree distance, into the block (cleared first); nothing when invalid.
    void SetBillboardCameraProperties(MaterialPropertyBlock& block, const Camera& camera, float squaredTreeDistance) const;

    bool IsValid() const { return m_Valid; }
    RenderTexture* GetTexture() const;
    Camera* GetCamera() const;
    const Vector4f& GetRectangle(int prototype) const { return m_Rectangles[size_t(prototype)]; }
    size_t GetPrototypeCount() const { return m_Rectangles.size(); }
    int GetTextureWidth() const { return m_TextureWidth; }
    float GetLastPitch() const { return m_LastPitch; }
    float GetLastYaw() const { return m_LastYaw; }
    // Stores the angles as if rendered from them (the factors then follow from the pitch).
    void SetLastAngles(float pitch, float yaw)
    {
        m_LastPitch = pitch;
        m_LastYaw = yaw;
    }

private:
    void RenderPrototype(int prototype, Camera& camera);

    const TreeDatabase& m_Database;
    std::vector<Vector4f> m_Rectangles;
    PPtr<Camera> m_Camera;
    PPtr<RenderTexture> m_Texture;
    bool m_Valid = false;
    float m_LastPitch;
    float m_LastYaw;
    int m_TextureWidth = 0;
    Matrix4x4f m_BillboardCameraMatrix;
};
