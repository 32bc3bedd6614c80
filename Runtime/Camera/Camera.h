#pragma once

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Ray.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Camera/IntermediateRenderer.h"
#include "Foundation/Utilities/BitField.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/RenderTextureReference.h"
#include "ObjectModel/ShaderReference.h"
#include "Scene/Behaviour.h"

#include <string>

class Cubemap;
class Material;
class RenderLoop;
class RenderTexture;
class Shader;
struct CullResults;
struct ImageFilter;

// The hidden shaders of the camera's depth and depth-normals textures, found by name; null when
// missing or unsupported.
Shader* GetCameraDepthTextureShader();
Shader* GetCameraDepthNormalsTextureShader();

// Flags of one render.
enum CameraRenderFlags
{
    kRenderFlagExplicit = 1,             // a script's render, not the camera loop's
    kRenderFlagSetRenderTarget = 2,      // bind the target and set the viewport
    kRenderFlagPrepareImageFilters = 4,
    kRenderFlagDontRestore = 8,          // leave the device state as the render left it
    kRenderFlagRenderAfterOpaque = 0x10,
    kRenderFlagReplacement = 0x20,       // no pre- and post-render calls, no GUI layer
    kRenderFlagKeepIntermediates = 0x40, // the camera's one-frame renderers stay
};

// Clear flags of a camera.
enum CameraClearFlags
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepth = 3,
    kCameraClearNothing = 4,
};

// Bits of the depth texture mode: the depth texture and the depth-normals texture.
enum DepthTextureMode
{
    kDepthTextureModeDepth = 1,
    kDepthTextureModeDepthNormals = 2,
};

// Rendering paths: -1 the player setting, 0 vertex lit, 1 forward, 2 light pre-pass.
enum RenderingPath
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2,
};

// Integer pixel rectangle.
struct RectInt
{
    int x, y, width, height;
};

// The component that measures, projects and clears what the player sees. It registers with the
// render manager while it is enabled on an active game object; its matrices are computed from
// its settings and its transform until a custom one is set, and cached until something they
// depend on changes.
class Camera : public Behaviour
{
    ORBEL_CLASS(Camera, Behaviour, 20)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // --- settings
    int GetClearFlags() const { return int(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = uint32_t(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    int GetTargetDisplay() const { return int(m_TargetDisplay); }
    void SetTargetDisplay(int display) { m_TargetDisplay = uint32_t(display); }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool value) { m_HDR = value; }
    bool GetUseOcclusionCulling() const { return m_OcclusionCulling; }
    void SetUseOcclusionCulling(bool value) { m_OcclusionCulling = value; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    void SetStereoConvergence(float value) { m_StereoConvergence = value; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    void SetStereoSeparation(float value) { m_StereoSeparation = value; }
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    bool IsAspectImplicit() const { return m_ImplicitAspect; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool value) { m_LayerCullSpherical = value; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool value) { m_ClearStencilAfterLightingPass = value; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetReplacementShader(PPtr<Shader> shader, const std::string& tag);
    PPtr<Shader> GetReplacementShader() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    bool GetIsCulling() const { return m_IsCulling; }
    void SetIsCulling(bool value) { m_IsCulling = value; }
    bool GetIsRendering() const { return m_IsRendering; }
    void SetIsRendering(bool value) { m_IsRendering = value; }

    // --- matrices
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetCullingMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix; }
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjectionMatrix; }
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    Matrix4x4f GetSkyboxProjectionMatrix(float nearClip) const;
    Matrix4x4f CalculateProjectionMatrix(float nearClip, float farClip) const;
    Vector3f GetPosition() const;

    // --- rectangles and targets
    Rectf GetCameraTargetRect(bool zeroOrigin = true) const;
    Rectf GetPixelRect(bool zeroOrigin = true) const;
    void SetPixelRect(const Rectf& rect);
    bool IsValidToRender() const;
    int GetRenderingPath() const;
    bool GetUsesHDR() const;
    PPtr<RenderTexture> GetTargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(PPtr<RenderTexture> texture);
    // One colour or depth target: a render texture (0 for the screen) and one of its surfaces
    // (null for the back buffer's).
    struct TargetBuffer
    {
        int renderTextureInstanceID;
        RenderSurfaceHandle surface;
    };
    // Refused, with an error, when colour buffers mix render textures and the screen, colour and
    // depth disagree in that, or the sizes differ. Answers whether the buffers were taken.
    bool SetTargetBuffers(const TargetBuffer* colors, int colorCount, const TargetBuffer& depth);
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceHandle GetTargetColorBuffer(int index) const { return m_TargetColorBuffers[index]; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int GetTargetBuffersOwner() const { return m_TargetBuffersOriginatedFrom; }
    void SetCurrentTargetTexture(int renderTextureInstanceID) { m_CurrentTargetTexture = renderTextureInstanceID; }
    int GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }

    // --- conversions (pixels of the zero-origin pixel rect; z is the view-axis distance)
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* outVisible = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    Ray ViewportPointToRay(const Vector2f& point) const;
    float GetFarPlaneWidth() const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;

    // --- clearing
    // The planes the clear flags select (1 colour, 2 depth, 4 stencil), with the background colour
    // in the active colour space, over the camera's render rect.
    void Clear(bool colorOnly = false);
    void DoClear();
    // The skybox material: the enabled Skybox component's, else the render settings'.
    Material* GetSkyboxMaterial() const;
    void RenderSkybox();
    // The rect that clears and renders cover: the pixel rect, or the whole target when the
    // camera draws into an intermediate texture.
    Rectf GetRenderRectangle() const;
    void SetRendersIntoIntermediate(bool value) { m_RendersIntoIntermediate = value; }

    // --- image filters
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const Component& component, ImageFilterCallback callback);
    // The scene goes into a texture of its own: for the light pre-pass, or for filters after
    // the opaque geometry unless the back buffer is multisampled.
    bool NeedsSceneTexture() const;
    // The camera draws straight into the back buffer and its filters read a copy: never when
    // forced into a texture or with a target texture; with a multisampled back buffer, or when
    // it clears neither to the skybox nor to a colour.
    bool RendersDirectlyToBackBuffer(bool force) const;
    int GetTargetAntiAliasing() const;
    // High range this render (set by SetupRender).
    bool GetUsesHDRThisRender() const { return m_UsesHDRThisRender; }
    // The face of a cube target that SetupRender binds.
    int GetCubemapFace() const { return m_CubemapFace; }

    // Meshes drawn for this camera only, this frame.
    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }

    // --- rendering
    // A script's render: culls (with the replacement) and renders, the device state saved and
    // restored around it unless asked not to.
    void Render(int renderFlags, Shader* replacement = nullptr, const std::string& replacementTag = std::string());
    // Renders a culled camera; the warning and nothing drawn while it renders already.
    void RenderCulled(CullResults& cullResults, int renderFlags);
    // Binds the target (with kRenderFlagSetRenderTarget), sets viewport, matrices and the
    // built-in shader values.
    void SetupRender(int renderFlags);
    void SetupShaderParameters();
    // Makes the camera current and sets it up for drawing.
    void SetupAsCurrent();
    // Renders the faces of the mask (bit f for face f) into a cube render texture or, through a
    // temporary texture read back face by face, into a cubemap of RGB24 or ARGB32 texels; the
    // camera's target, field of view, aspect and path are restored afterwards. False, with an
    // error, for no or a wrong texture, or when the device cannot.
    bool RenderToCubemap(RenderTexture* texture, int faceMask);
    bool RenderToCubemapTexture(Cubemap* cubemap, int faceMask);
    // Points the view at a face of a cube target (0 +X ... 5 -Z) from the camera's position;
    // SetupRender then binds that face.
    void SetupCubemapFace(int face);
    // Both eyes, each with its own cull, into the device's stereo targets.
    void StereoRender(int renderFlags);
    // No target texture and a screen with stereo output.
    bool GetStereoEnabled() const;
    // The camera's depth and depth-normals textures, when its depth texture mode asks for them.
    void UpdateDepthTextures(const CullResults& cullResults);
    void ReleaseTemporaryDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    RenderLoop& GetRenderLoop();

    // Copies every setting, the transform's placement and the game object's layer.
    void CopyFrom(const Camera* other);
    void TransformChanged(int changeMask);

private:
    void DoRender(CullResults& cullResults, int renderFlags);
    void RenderDepthTexture(const CullResults& cullResults, RenderTexture*& slot, int format, Shader* shader, const ColorRGBAf& clearColor,
                            const char* propertyName);
    void RenderAfterScene();
    void SetTargetBuffersImpl(PPtr<RenderTexture> texture, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                              int buffersOwner);
    void MarkMatricesDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyWorldToClipMatrix = true;
    }
    // Remove and add again, to re-sort, while registered.
    void ReRegister();

    // Stored settings.
    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    BitField m_CullingMask;
    int m_RenderingPath;
    PPtr<RenderTexture> m_TargetTexture;
    uint32_t m_TargetDisplay;
    bool m_HDR;
    bool m_OcclusionCulling;
    float m_StereoConvergence;
    float m_StereoSeparation;

    // Cached matrices and their flags.
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    Matrix4x4f m_NonObliqueProjectionMatrix;
    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitNonObliqueProjection = true;
    bool m_ImplicitAspect = true;

    float m_Aspect = 1.0f;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_LayerCullDistances[32] = {};
    bool m_LayerCullSpherical = false;
    int m_DepthTextureMode = 0;
    int m_TransparencySortMode = 0;
    bool m_ClearStencilAfterLightingPass = false;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;

    RenderSurfaceHandle m_TargetColorBuffers[4] = {};
    int m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
    int m_TargetBuffersOriginatedFrom = 0;   // render texture owning explicit buffers, 0 none
    int m_CurrentTargetTexture = 0;
    bool m_RendersIntoIntermediate = false;
    bool m_UsesHDRThisRender = false;
    int m_CubemapFace = 0;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;

    Vector3f m_Velocity = {0.0f, 0.0f, 0.0f};
    Vector3f m_LastPosition = {0.0f, 0.0f, 0.0f};
    bool m_IsCulling = false;
    bool m_IsRendering = false;
    IntermediateRendererList m_IntermediateRenderers;
    RenderLoop* m_RenderLoop = nullptr;
};

// The device state a script's render saves and restores: viewport, targets, the current camera
// and the world, view and projection matrices.
class SavedDeviceRenderState
{
public:
    void Save();
    // Makes the saved camera current again (set up for drawing), then restores the rest.
    void Restore();

private:
    int m_Viewport[4] = {};
    RenderSurfaceHandle m_Colors = nullptr;
    RenderSurfaceHandle m_Depth = nullptr;
    int m_ActiveTextureInstanceID = 0;
    Camera* m_Camera = nullptr;
    int m_CameraInstanceID = 0;
    Matrix4x4f m_World, m_View, m_Projection;
    bool m_Saved = false;
};

// The GUI layer's draw after a camera's render (the GUI module fills it).
typedef void (*RenderGUILayerFunc)(Camera& camera);
void SetRenderGUILayerFunc(RenderGUILayerFunc func);

// Draws the camera's skybox material with its view, after clearing depth and stencil when
// asked; nothing without a camera or a material.
void ClearWithSkybox(bool clearDepth, const Camera* camera);

// The camera's pixel rect with a zero origin, or the window's size for no camera.
Rectf GetCameraOrWindowRect(const Camera* camera);

// The colour converted to linear space when the active colour space is linear (alpha kept).
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color);

ORBEL_DECLARE_CLASS_ENTRY(Camera);
