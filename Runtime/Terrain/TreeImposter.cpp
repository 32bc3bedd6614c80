/*
 * Renders every tree prototype into its own strip of one shared texture, seen from the viewer's
 * direction, and hands shaders the vectors that place billboards to match. The constructor fixes
 * the strips from the database's prototype data, so that data must be built first and a new set of
 * prototypes needs a new object. UpdateImposters redraws the strips once the viewer has turned far
 * enough and stores the pitch and camera axes used. SetBillboardCameraProperties passes on those
 * stored values, so it belongs after an update.
 */
#include "Terrain/TreeImposter.h"

#include "Terrain/TreeDatabase.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Foundation/Math/Quaternion.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kRadiansToDegrees = 57.295776f;

// The angle reduced to (-pi, pi].
float Wrapped(float angle)
{
    const float turn = 2.0f * float(M_PI);
    // Rounding down also brings negative angles into [0, turn): -0.1 becomes about 6.18 and the
    // next step returns it to -0.1.
    angle -= std::floor(angle / turn) * turn;
    if (angle > float(M_PI))
        angle -= turn;
    return angle;
}

bool RenderTexturesAvailable()
{
    return gGraphicsCaps.hasRenderToTexture && RenderTexture::IsEnabled();
}
} // namespace

// Gives each prototype a full-height strip in proportion to its aspect ratio, capped at a square,
// and returns the texture width. Rectangles are x, y, width and height as fractions of the
// texture.
int TreeImposter::LayOut(const std::vector<float>& aspectRatios, std::vector<Vector4f>& rectangles)
{
    float sum = 0.0f;
    for (float aspect : aspectRatios)
        sum += float(kTextureHeight) * std::min(aspect, 1.0f) + 1.0f;
    const int n = int(sum + 0.5f);
    int p = 1;
    while (p < n)
        p *= 2;
    // Takes the nearer power of two, the larger on a tie: 300 gives 256 (44 below 212), 400 gives
    // 512. No prototypes give n = 0 and p / 2 = 0, which the next line raises to 1.
    int width = (n - p / 2 < p - n) ? p / 2 : p;
    width = std::min(std::max(width, 1), kMaxTextureWidth);
    const float texel = 1.0f / float(width);
    rectangles.resize(aspectRatios.size());
    float offset = 0.0f;
    for (size_t i = 0; i < aspectRatios.size(); ++i)
    {
        const float share = float(kTextureHeight) * std::min(aspectRatios[i], 1.0f) / sum;
        // Leaves one texel free on either side of the strip, so that filtering at its edge does
        // not pick up the neighbouring tree.
        rectangles[i] = Vector4f{offset + texel, 0.0f, share - 2.0f * texel, 1.0f};
        offset += share;
    }
    return width;
}

// Infinite angles mean that nothing has been rendered yet; UpdateImposters tests for them and so
// always draws the first time.
TreeImposter::TreeImposter(const TreeDatabase& database)
    : m_Database(database), m_LastPitch(std::numeric_limits<float>::infinity()), m_LastYaw(std::numeric_limits<float>::infinity())
{
    m_BillboardCameraMatrix.SetIdentity();
    if (!RenderTexturesAvailable())
        return;
    m_Valid = true;
    std::vector<float> aspects;
    // Prototypes that failed to set up are included with their default ratio, so rectangle i
    // belongs to prototype i.
    for (const TreePrototypeData& data : database.GetPrototypeData())
        aspects.push_back(data.treeAspectRatio);
    m_TextureWidth = LayOut(aspects, m_Rectangles);

    RenderTexture* texture = CreateObjectFromCode<RenderTexture>(kDidCopyOrCreate);
    texture->SetWidth(m_TextureWidth);
    texture->SetHeight(kTextureHeight);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    // No mip chain: the device does not generate a render texture's levels, and billboards far
    // enough to sample them would show nothing.
    texture->SetMipMap(false);
    texture->SetMipMapBias(-1.0f);
    texture->SetName("Tree Imposter Texture");
    texture->SetHideFlags(4);
    m_Texture = PPtr<RenderTexture>(texture);

    static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
    GameObject& object = CreateGameObjectWithHideFlags("Imposter Camera", true, 13, kCameraComponents);
    Camera& camera = *object.GetComponent<Camera>();
    camera.SetTargetTexture(PPtr<RenderTexture>(texture));
    camera.SetClearFlags(kCameraClearSolidColor);
    // Alpha 0 keeps the texels no tree covers transparent.
    camera.SetBackgroundColor(ColorRGBAf{0.2f, 0.2f, 0.2f, 0.0f});
    camera.SetOrthographic(true);
    // The camera picks up no scene objects; it clears and sets up the view, and RenderPrototype
    // draws the meshes itself. Being disabled, it renders only when asked to.
    camera.SetCullingMask(0);
    camera.SetEnabled(false);
    m_Camera = PPtr<Camera>(&camera);
}

TreeImposter::~TreeImposter()
{
    // The camera goes before the texture it targets.
    if (Camera* camera = m_Camera.Resolve())
        DestroyGameObjectHierarchy(camera->GetGameObject());
    DeleteObjectNow(m_Texture.Resolve());
}

RenderTexture* TreeImposter::GetTexture() const
{
    return m_Texture.Resolve();
}

Camera* TreeImposter::GetCamera() const
{
    return m_Camera.Resolve();
}

// Returns true only when the strips were redrawn.
bool TreeImposter::UpdateImposters(Camera& viewer)
{
    Camera* camera = m_Camera.Resolve();
    RenderTexture* texture = m_Texture.Resolve();
    if (!m_Valid || camera == nullptr || texture == nullptr)
        return false;
    const Transform* eye = viewer.GetGameObject().GetComponent<Transform>();
    const Vector3f angles = QuaternionToEuler(eye != nullptr ? eye->GetRotation() : Quaternionf::identity());
    const float pitch = angles.x, yaw = angles.y;
    // Compared with the angles of the last redraw, not of the last frame, so a slow turn adds up
    // until it counts. Wrapping matters at the seam: a yaw going from 6.28 to 0.01 is a turn of
    // about 0.013, not 6.27. A texture that is no longer created is redrawn whatever the angle.
    if (texture->IsCreated() && std::isfinite(m_LastPitch) && std::isfinite(m_LastYaw) &&
        std::fabs(Wrapped(pitch - m_LastPitch)) < kTurnToRender && std::fabs(Wrapped(yaw - m_LastYaw)) < kTurnToRender)
        return false;
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    Transform& cameraTransform = *camera->GetGameObject().GetComponent<Transform>();
    // Roll is left out, so trees stand upright in the texture even when the viewer tilts.
    cameraTransform.SetLocalEulerAngles(Vector3f{pitch * kRadiansToDegrees, yaw * kRadiansToDegrees, 0.0f});
    m_BillboardCameraMatrix = cameraTransform.GetLocalToWorldMatrix();

    RenderManager& manager = GetRenderManager();
    Camera* remembered = manager.GetCurrentCamera();
    // This first render clears the whole texture. Both settings have to be restored on each
    // update, because RenderPrototype leaves the camera with the last strip's viewport and with
    // clearing off.
    camera->SetNormalizedViewportRect(Rectf{0, 0, 1, 1});
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->Render(kRenderFlagSetRenderTarget);
    for (int i = 0; i < int(m_Rectangles.size()); ++i)
        RenderPrototype(i, *camera);
    manager.SetCurrentCamera(remembered);
    return true;
}

void TreeImposter::RenderPrototype(int prototype, Camera& camera)
{
    const std::vector<TreePrototypeData>& prototypes = m_Database.GetPrototypeData();
    // The strips were counted at construction; the database may hold fewer prototypes by now.
    if (prototype >= int(prototypes.size()))
        return;
    const TreePrototypeData& data = prototypes[size_t(prototype)];
    Mesh* mesh = data.mesh.Resolve();
    if (data.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform& transform = *camera.GetGameObject().GetComponent<Transform>();
    const Vector3f forward = transform.TransformDirection(Vector3f{0, 0, 1});
    // Aims at the middle of the tree's height on its pivot axis and backs away along the view.
    // Height 10, visible height 9 and width 6 aim at y = 4 from 32 units away. The projection is
    // orthographic, so the distance does not affect the size.
    transform.SetPosition(Vector3f{0.0f, data.treeVisibleHeight - 0.5f * data.treeHeight, 0.0f} -
                          forward * (2.0f * (data.treeHeight + data.treeWidth)));
    const Vector4f& rect = m_Rectangles[size_t(prototype)];
    // Clearing here could wipe the strips already drawn.
    camera.SetClearFlags(kCameraClearNothing);
    camera.SetNormalizedViewportRect(Rectf{rect.x, rect.y, rect.z, rect.w});
    camera.SetAspect(std::min(data.treeAspectRatio, 1.0f));
    // Half the larger side, so a wide tree still fits its capped square: height 10 and width 20
    // give a view of 20 by 20, while height 10 and width 5.7 give 10 by 5.7.
    camera.SetOrthographicSize(0.5f * std::max(data.treeHeight, data.treeWidth));
    // The state is deliberately not restored, since the draws below rely on this target, viewport
    // and view.
    camera.Render(kRenderFlagSetRenderTarget | kRenderFlagDontRestore);

    Matrix4x4f identity;
    identity.SetIdentity();
    // Material j draws submesh j. Its properties are set before SetPass so that the pass picks
    // them up.
    for (size_t j = 0; j < data.imposterMaterials.size(); ++j)
    {
        Material* material = data.imposterMaterials[j].Resolve();
        if (material == nullptr)
            continue;
        if (j < data.originalMaterialColors.size())
            material->SetColor(FastPropertyName("_Color"), data.originalMaterialColors[j]);
        if (j < data.inverseAlphaCutoff.size())
            material->SetFloat(FastPropertyName("_HalfOverCutoff"), data.inverseAlphaCutoff[j]);
        // An identity bend keeps wind out of the picture.
        material->SetMatrix(FastPropertyName("_TerrainEngineBendTree"), identity);
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
            if (const VertexChannelBinding* channels = material->SetPass(pass))
                DrawMeshNowWithMatrix(*channels, *mesh, identity, int(j));
    }
}

void TreeImposter::GetBillboardParams(float& heightFactor, float& squashScale) const
{
    // Pitch comes in as 0 to 360 degrees or signed, and looking up must end up negative: 350
    // becomes -10.
    float g = m_LastPitch * 180.0f / float(M_PI);
    if (g > 90.0f)
        g -= 360.0f;
    heightFactor = 1.0f - std::cos(g * float(M_PI) / 180.0f);
    const float a = std::fabs(g);
    float scale = 0.0f;
    if (a >= 40.0f)
    {
        // A smooth step from 40 to 90 degrees. At a pitch of 60, u is 0.4 and the scale 0.48 -
        // 0.128 = 0.352, while the height factor is 1 - cos 60 = 0.5. Below roughly 50 degrees the
        // floor of 0.1 applies.
        const float u = std::clamp((a - 40.0f) / 50.0f, 0.0f, 1.0f);
        scale = 3.0f * u * u - 2.0f * u * u * u;
    }
    squashScale = std::max(scale, 0.1f);
}

void TreeImposter::SetBillboardCameraProperties(MaterialPropertyBlock& block, const Camera& camera, float squaredTreeDistance) const
{
    if (!m_Valid)
        return;
    float h = 0.0f, s = 0.0f;
    GetBillboardParams(h, s);
    // Discards whatever the block held, so other properties must be added after this call. Without
    // render textures the block is left untouched.
    block.Clear();
    const Matrix4x4f& m = m_BillboardCameraMatrix;
    // The axes are columns of the matrix stored at the last redraw, not the viewer's present ones,
    // so the quads agree with the picture on them. Only the position is current. The spare fourth
    // components carry the squash scale (up) and the height factor (position).
    const float right[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f};
    const float up[4] = {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), s};
    const float front[4] = {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f};
    const Vector3f position = camera.GetPosition();
    const float eye[4] = {position.x, position.y, position.z, h};
    const float distances[4] = {squaredTreeDistance, 0.0f, 0.0f, 0.0f};
    block.AddVector(FastPropertyName("_TreeBillboardCameraRight"), right);
    block.AddVector(FastPropertyName("_TreeBillboardCameraUp"), up);
    block.AddVector(FastPropertyName("_TreeBillboardCameraFront"), front);
    block.AddVector(FastPropertyName("_TreeBillboardCameraPos"), eye);
    block.AddVector(FastPropertyName("_TreeBillboardDistances"), distances);
}
