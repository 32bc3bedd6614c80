/*
 * Exercises a camera and the render manager that lists and renders it, checking stored fields,
 * viewport arithmetic, matrices, coordinate conversions, copies and list order. The tests build
 * cameras through the fixture's MakeCamera and work against a 1024 x 768 window unless they set
 * another. Loading is imitated by writing one camera to bytes and reading them into another, and
 * list order is compared through game object names. State that outlives a test body, such as the
 * camera loop hooks and the render manager itself, is put back by the test that changes it.
 */
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/TransferTestSupport.h"

#include "Camera/CullResults.h"
#include "Camera/RenderManager.h"
#include "Meshes/MeshDrawing.h"

#include "Foundation/Math/Quaternion.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "GfxDevice/RenderSurface.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace
{
// Comparisons with NaN are false, so a check that only rejects values <= 0 would let it through.
// The cases below use it as a viewport height, a viewport y and an orthographic size.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Stored camera values read into a fresh camera, checked as a loaded one is.
Camera& LoadCopy(Camera& source, Camera& into)
{
    // The stored game object is the source's: the copy keeps its own.
    GameObject* owner = into.GetGameObjectPtr();
    std::vector<uint8_t> bytes = WriteTransferBytes(source);
    ReadTransferBytes(bytes, into);
    // Reading the bytes replaced the owner, so it is put back before the two load steps run;
    // otherwise they would work on a camera that points at the source's game object.
    into.SetGameObjectInternal(owner);
    into.CheckConsistency();
    into.OnLoadedOrCreated(kDidLoadFromMainThread);
    return into;
}

// Keeps the order of the input, which is what the list tests compare. Entries must not be null, as
// each one is dereferenced.
std::vector<std::string> CameraNames(const std::vector<Camera*>& cameras)
{
    std::vector<std::string> names;
    for (Camera* camera : cameras)
        names.push_back(camera->GetGameObject().GetName());
    return names;
}

std::vector<std::string> Names(const RenderManager::CameraContainer& cameras)
{
    std::vector<Camera*> list;
    for (const PPtr<Camera>& entry : cameras)
        list.push_back(entry.Resolve());
    return CameraNames(list);
}

// Expected lists are written as (Strings{...}) with outer parentheses: without them the
// preprocessor would split the braces at their commas into extra macro arguments.
typedef std::vector<std::string> Strings;
} // namespace

TEST_F(CameraTest, StoredFieldsComeInTheirOrderWithTheirTypes)
{
    Camera& camera = MakeCamera("Main");
    TypeTree tree;
    // Both the order and the spelling matter here, including names with spaces such as "near clip
    // plane". Inserting a field also shifts the child indices used further down.
    EXPECT_EQ((Strings{"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "unsigned int m_ClearFlags", "ColorRGBA m_BackGroundColor",
                       "Rectf m_NormalizedViewPortRect", "float near clip plane", "float far clip plane", "float field of view",
                       "bool orthographic", "float orthographic size", "float m_Depth", "BitField m_CullingMask", "int m_RenderingPath",
                       "PPtr<RenderTexture> m_TargetTexture", "unsigned int m_TargetDisplay", "bool m_HDR", "bool m_OcclusionCulling",
                       "float m_StereoConvergence", "float m_StereoSeparation"}),
              StoredFields(camera, tree));
    EXPECT_EQ(2, tree.m_Version);
    // Indices count from 0 in the list above, so 2 is m_ClearFlags and 11 is m_CullingMask. There
    // is no bounds check: std::next past the end is undefined.
    auto child = [&tree](int index) -> const TypeTree& { return *std::next(tree.m_Children.begin(), index); };
    EXPECT_EQ(0x800, child(2).m_MetaFlag & 0x800);
    // Looks at the first child of the mask's node, not the node itself. Both bits of 0x400001 must
    // be set; other bits are ignored.
    EXPECT_EQ(0x400001, child(11).m_Children.front().m_MetaFlag & 0x400001);
    // Defaults as the stored form holds them.
    EXPECT_EQ(1, camera.GetClearFlags());
    EXPECT_NEAR(49.0f / 255.0f, camera.GetBackgroundColor().r, 1e-6f);
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    EXPECT_FLOAT_EQ(0.022f, camera.GetStereoSeparation());
}

TEST_F(CameraTest, LoadedClipDistancesAreClampedAndBadSettingsMakeTheCameraInvalid)
{
    // A perspective near is raised to at least 0.01 while an orthographic one is kept. Far then
    // ends up at least 0.01 beyond near: 0.3 with 0.005 gives 0.31, and 5 with 5 gives 5.01.
    struct Case
    {
        bool orthographic;
        float nearClip, farClip;
        float expectedNear, expectedFar;
    } cases[] = {
        {false, 0.001f, 1000.0f, 0.01f, 1000.0f},
        {true, 0.001f, 1000.0f, 0.001f, 1000.0f},
        {false, 0.3f, 0.005f, 0.3f, 0.31f},
        {false, 5.0f, 5.0f, 5.0f, 5.01f},
    };
    Camera& source = MakeCamera("Source");
    for (const Case& c : cases)
    {
        source.SetOrthographic(c.orthographic);
        source.SetNear(c.nearClip);
        source.SetFar(c.farClip);
        // A new target for each case, so no clamped value from an earlier load can pass for the
        // result of this one.
        Camera& loaded = LoadCopy(source, MakeCamera("Loaded"));
        EXPECT_FLOAT_EQ(c.expectedNear, loaded.GetNear()) << c.nearClip;
        // The absolute tolerance leaves room for the rounding in near + 0.01. At 1000 neighbouring
        // floats are about 6e-5 apart, so there it demands the exact value.
        EXPECT_NEAR(c.expectedFar, loaded.GetFar(), 1e-5f) << c.farClip;
    }
    // The last case left near and far both at 5; ordinary distances are restored so that only the
    // rendering path is out of range.
    source.SetOrthographic(false);
    source.SetNear(0.3f);
    source.SetFar(1000.0f);
    source.SetRenderingPath(7);
    // Reads the stored path, as GetRenderingPath answers the one in effect. Loading limits the
    // stored value to -1..2, so 7 becomes 2 and -4 becomes -1.
    EXPECT_EQ(2, LoadCopy(source, MakeCamera("Path")).GetStoredRenderingPath());
    source.SetRenderingPath(-4);
    EXPECT_EQ(-1, LoadCopy(source, MakeCamera("Path")).GetStoredRenderingPath());

    // Settings that make nothing to render: no error, just invalid.
    struct Invalid
    {
        const char* what;
        // In fractions of the target. A rect counts only by its overlap with 0..1: x = -1 with
        // width 1 ends exactly at 0 and leaves nothing.
        Rectf viewport;
        float fov, nearClip, farClip, orthoSize;
        bool orthographic;
        bool valid;
    } invalid[] = {
        {"defaults", {0, 0, 1, 1}, 60, 0.3f, 1000, 5, false, true},
        {"viewport right of the target", {1.2f, 0, 1, 1}, 60, 0.3f, 1000, 5, false, false},
        {"viewport left of the target", {-1, 0, 1, 1}, 60, 0.3f, 1000, 5, false, false},
        {"zero width", {0, 0, 0, 1}, 60, 0.3f, 1000, 5, false, false},
        {"NaN height", {0, 0, 1, kNaN}, 60, 0.3f, 1000, 5, false, false},
        {"near equal to far", {0, 0, 1, 1}, 60, 10, 10, 5, false, false},
        {"zero field of view", {0, 0, 1, 1}, 0, 0.3f, 1000, 5, false, false},
        {"zero near", {0, 0, 1, 1}, 60, 0, 1000, 5, false, false},
        {"orthographic near 0", {0, 0, 1, 1}, 60, 0, 1000, 5, true, true},
        {"orthographic size 0", {0, 0, 1, 1}, 60, 0.3f, 1000, 0, true, false},
        {"NaN size", {0, 0, 1, 1}, 60, 0.3f, 1000, kNaN, true, false},
    };
    Camera& camera = MakeCamera("Checked");
    // One camera serves all rows, so every row sets all six values and nothing carries over. The
    // setters let bad values through: near 10 and far 10 stay equal and make the camera invalid.
    for (const Invalid& c : invalid)
    {
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetFov(c.fov);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.SetOrthographicSize(c.orthoSize);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(c.valid, camera.IsValidToRender()) << c.what;
    }
    EXPECT_EQ(Strings{}, LoggedErrors());
}

TEST_F(CameraTest, PixelRectsFollowTheViewportAndTheTarget)
{
    Camera& camera = MakeCamera("Main");
    // The rect is scaled by the window and cut to it. With x = -0.25 and width 0.5 it spans
    // -256..256 pixels, of which 0..256 remains. A NaN y costs only the height, which becomes 0,
    // while the width stays 1024.
    struct Case
    {
        Rectf viewport;
        Rectf pixels;
    } cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1024, 768}},
        {{0.5f, 0.5f, 1, 1}, {512, 384, 512, 384}},
        {{-0.25f, 0, 0.5f, 0.5f}, {0, 0, 256, 384}},
        {{0.25f, 0.25f, 0.5f, 0.5f}, {256, 192, 512, 384}},
        {{0, kNaN, 1, 1}, {0, 0, 1024, 0}},
    };
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.viewport);
        ExpectRect(c.pixels, camera.GetPixelRect());
    }
    // The implicit aspect follows the pixel rect.
    camera.SetNormalizedViewportRect({0, 0, 0.5f, 1});
    EXPECT_FLOAT_EQ(512.0f / 768.0f, camera.GetAspect());
    // A pixel rect is stored as fractions of the target.
    camera.SetPixelRect({256, 0, 256, 384});
    // The inverse of the scaling above: 256 / 1024 = 0.25 and 384 / 768 = 0.5.
    ExpectRect({0.25f, 0, 0.25f, 0.5f}, camera.GetNormalizedViewportRect());

    // A render texture's size is the target, whatever the window's.
    camera.SetNormalizedViewportRect({0, 0, 0.5f, 0.5f});
    RenderTexture& texture = MakeRenderTexture(256, 128);
    camera.SetTargetTexture(PPtr<RenderTexture>(&texture));
    // Half of 256 x 128. The viewport fractions are unchanged; only the size they multiply is
    // different.
    ExpectRect({0, 0, 128, 64}, camera.GetPixelRect());
    // One that cannot be created leaves the window.
    SetTargetCreatable(texture, false);
    // The texture is still assigned, yet the rect is again half of the 1024 x 768 window.
    ExpectRect({0, 0, 512, 384}, camera.GetPixelRect());
}

TEST_F(CameraTest, RenderTexturesSeeTheCurrentCameraAndTheWindow)
{
    IRenderTextureCameraContext* context = GetRenderTextureCameraContext();
    ASSERT_NE(nullptr, context);
    // Starts at -1, which no expected result equals, so a call that writes nothing would be
    // noticed.
    int width = -1, height = -1;
    EXPECT_FALSE(context->GetCurrentCameraPixelSize(width, height));
    Camera& camera = MakeCamera("Main");
    camera.SetNormalizedViewportRect({0, 0, 0.5f, 0.25f});
    Manager().SetCurrentCamera(&camera);
    ASSERT_TRUE(context->GetCurrentCameraPixelSize(width, height));
    // 0.5 * 1024 = 512 and 0.25 * 768 = 192: the current camera's pixel size, not the window's.
    EXPECT_EQ(512, width);
    EXPECT_EQ(192, height);
    Manager().SetCurrentCamera(nullptr);
    Manager().SetWindowRect({10, 20, 300, 200});
    int rect[4] = {};
    context->GetCurrentWindowRect(rect);
    EXPECT_EQ(10, rect[0]);
    EXPECT_EQ(20, rect[1]);
    EXPECT_EQ(300, rect[2]);
    EXPECT_EQ(200, rect[3]);
    // The origin differs from the window's (10, 20), so an answer taken from the wrong rect would
    // fail.
    Manager().SetCurrentViewPort({3, 4, 10, 10});
    int x = -1, y = -1;
    context->GetCurrentViewportOrigin(x, y);
    EXPECT_EQ(3, x);
    EXPECT_EQ(4, y);
}

TEST_F(CameraTest, ProjectionEntriesAndTheirCaching)
{
    Camera& camera = MakeCamera("Main");
    // An explicit aspect replaces the one implied by the pixel rect, which would be 1024 / 768.
    camera.SetAspect(2.0f);
    camera.SetNear(1.0f);
    camera.SetFar(101.0f);
    // The default field of view is 60 degrees vertically, so the half angle is 30 and cot is about
    // 1.732. Entry (0, 0) divides it by the aspect, giving 0.866.
    const float cot = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    const Matrix4x4f& p = camera.GetProjectionMatrix();
    EXPECT_NEAR(cot / 2.0f, p.Get(0, 0), 1e-5f);
    EXPECT_NEAR(cot, p.Get(1, 1), 1e-5f);
    // With n = 1 and f = 101 the depth entries are -(f + n) / (f - n) = -1.02 and -2fn / (f - n) =
    // -2.02. The -1 in the last row makes w the distance ahead of the camera.
    EXPECT_NEAR(-102.0f / 100.0f, p.Get(2, 2), 1e-5f);
    EXPECT_NEAR(-2.0f * 101.0f / 100.0f, p.Get(2, 3), 1e-5f);
    EXPECT_EQ(-1.0f, p.Get(3, 2));
    EXPECT_EQ(0.0f, p.Get(3, 3));
    EXPECT_NEAR(1.0f, camera.GetProjectionNear(), 1e-6f);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    const Matrix4x4f& o = camera.GetProjectionMatrix();
    // The orthographic size is half the height: 4 gives a height of 8 and, at aspect 2, a width of
    // 16.
    EXPECT_NEAR(2.0f / 16.0f, o.Get(0, 0), 1e-6f);
    EXPECT_NEAR(2.0f / 8.0f, o.Get(1, 1), 1e-6f);
    EXPECT_NEAR(-2.0f / 100.0f, o.Get(2, 2), 1e-6f);
    EXPECT_NEAR(-102.0f / 100.0f, o.Get(2, 3), 1e-6f);
    EXPECT_EQ(1.0f, o.Get(3, 3));

    // A custom projection stays until reset; its near and far are read from the matrix.
    Matrix4x4f custom;
    // Chosen to differ from the camera's own 1 and 101, and perspective although the camera is
    // orthographic at this point, so the near and far read below can only come from the matrix.
    custom.MakePerspective(90.0f, 1.0f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(custom);
    // Would normally change the projection. Here it must leave the custom matrix alone, yet be
    // remembered for the reset below.
    camera.SetFov(20.0f);
    EXPECT_EQ(custom.Get(0, 0), camera.GetProjectionMatrix().Get(0, 0));
    EXPECT_NEAR(2.0f, camera.GetProjectionNear(), 1e-4f);
    // Far follows from the entries as -4.1667 / (-1.0833 + 1) = 50. The small divisor magnifies
    // rounding, hence a looser tolerance than for near.
    EXPECT_NEAR(50.0f, camera.GetProjectionFar(), 1e-2f);
    camera.SetOrthographic(false);
    camera.ResetProjectionMatrix();
    // The rebuilt matrix uses the field of view of 20 set while the custom one was active: cot 10
    // degrees is about 5.67.
    EXPECT_NEAR(1.0f / std::tan(10.0f * 3.14159265f / 180.0f), camera.GetProjectionMatrix().Get(1, 1), 1e-4f);

    // The view follows the transform until a custom one is set; the camera looks along its
    // transform's +z, which is -z of the view.
    Transform& transform = *camera.GetComponent<Transform>();
    transform.SetPosition({0, 0, 5});
    // The view flips z, so a world z maps to 5 - z and the translation entry is +5.
    EXPECT_NEAR(5.0f, camera.GetWorldToCameraMatrix().Get(2, 3), 1e-6f);
    Matrix4x4f view;
    view.SetIdentity();
    camera.SetWorldToCameraMatrix(view);
    transform.SetPosition({0, 0, 9});
    EXPECT_EQ(0.0f, camera.GetWorldToCameraMatrix().Get(2, 3));
    camera.ResetWorldToCameraMatrix();
    EXPECT_NEAR(9.0f, camera.GetWorldToCameraMatrix().Get(2, 3), 1e-6f);
    // The culling matrix is projection times view, refreshed with either.
    Matrix4x4f expected = camera.GetProjectionMatrix();
    // Multiplies on the right, giving projection * view: a world point goes through the view
    // first. Swapping the two would give a different matrix.
    expected.MultiplyInPlace(camera.GetWorldToCameraMatrix());
    EXPECT_TRUE(CompareMatricesApproximately(expected, camera.GetCullingMatrix(), 1e-6f));
}

TEST_F(CameraTest, ConversionsBetweenWorldScreenAndViewport)
{
    // A camera at (1, 2, 3) turned half round: it looks along world -z.
    Camera& camera = MakeCamera("Main", {1, 2, 3});
    Transform& transform = *camera.GetComponent<Transform>();
    transform.SetRotation({0, 1, 0, 0});
    // The right half of the window: pixels are x 512, width 512, height 768. The offset shows
    // whether a conversion adds the rect's origin.
    camera.SetNormalizedViewportRect({0.5f, 0, 0.5f, 1});
    const Rectf pixels = camera.GetPixelRect();
    ASSERT_FLOAT_EQ(512.0f, pixels.width);

    // The centre of the pixel rect at z = 10 lies 10 units ahead on the view axis.
    const Vector3f forward = RotateVectorByQuat(transform.GetRotation(), {0, 0, 1});
    // The pixel (768, 384) at depth 10 gives (1, 2, -7). Screen points are in window pixels, and
    // their z is the distance along the view axis, not the distance from the camera.
    Vector3f centre = camera.ScreenToWorldPoint({pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 10});
    ExpectNear(Vector3f{1, 2, 3} + forward * 10.0f, centre, 1e-3f);
    // And back.
    Vector3f screen = camera.WorldToScreenPoint(centre);
    EXPECT_NEAR(pixels.x + 256.0f, screen.x, 1e-2f);
    EXPECT_NEAR(384.0f, screen.y, 1e-2f);
    EXPECT_NEAR(10.0f, screen.z, 1e-3f);
    // Viewport coordinates are relative to the camera's own rect, so its centre is 0.5 although it
    // lies at 0.75 of the window's width.
    ExpectNear({0.5f, 0.5f, 10.0f}, camera.WorldToViewportPoint(centre), 1e-4f);
    ExpectNear(centre, camera.ViewportToWorldPoint({0.5f, 0.5f, 10}), 1e-3f);
    ExpectNear({pixels.x + 128, 192, 4}, camera.ViewportToScreenPoint({0.25f, 0.25f, 4}), 1e-4f);

    Ray ray = camera.ScreenPointToRay({pixels.x + 256, 384});
    // The ray starts on the near plane, 0.3 ahead by default, not at the camera's position.
    ExpectNear(Vector3f{1, 2, 3} + forward * 0.3f, ray.m_Origin, 1e-3f);
    ExpectNear(forward, ray.m_Direction, 1e-4f);
    // Far plane width at 1000 units: 2 * 1000 * tan(30 degrees) * aspect.
    EXPECT_NEAR(2.0f * 1000.0f * std::tan(30.0f * 3.14159265f / 180.0f) * (512.0f / 768.0f), camera.GetFarPlaneWidth(), 0.5f);

    // Orthographic: the world point keeps its depth along the axis.
    camera.SetOrthographic(true);
    // A corner lies off the axis, so only its offset projected on forward is compared with 7.
    Vector3f corner = camera.ViewportToWorldPoint({0, 0, 7});
    EXPECT_NEAR(7.0f, Dot(corner - Vector3f{1, 2, 3}, forward), 1e-3f);
    // A degenerate camera converts to zeros instead of failing.
    camera.SetOrthographic(false);
    camera.SetNormalizedViewportRect({0, 0, 0, 0});
    ExpectNear({0, 0, 0}, camera.ScreenToWorldPoint({0, 0, 10}), 0);
}

TEST_F(CameraTest, TargetBuffersRefuseMixedSources)
{
    Camera& camera = MakeCamera("Main");
    RenderTexture& texture = MakeRenderTexture(64, 64);
    RenderSurfaceBase color64, depth64, color32;
    color64.width = color64.height = depth64.width = depth64.height = 64;
    color32.width = color32.height = 32;
    depth64.colorSurface = false;
    // The owner's instance ID marks a buffer as belonging to the texture; in the rows below 0
    // stands for the screen.
    const int rt = texture.GetInstanceID();
    struct Case
    {
        const char* what;
        Camera::TargetBuffer colors[2];
        int colorCount;
        Camera::TargetBuffer depth;
        const char* error;
    } cases[] = {
        {"colour from a texture, depth from the screen", {{rt, &color64}}, 1, {0, nullptr},
         "You're trying to mix color and depth buffers from RenderTexture and from screen."},
        {"colours from both", {{rt, &color64}, {0, nullptr}}, 2, {rt, &depth64},
         "You're trying to mix color buffers from RenderTexture and from screen."},
        {"sizes differ", {{rt, &color64}, {rt, &color32}}, 2, {rt, &depth64},
         "Camera.SetTargetBuffers can only accept RenderBuffers with same size."},
    };
    for (const Case& c : cases)
    {
        // Clears what earlier rows logged, so the expected message must come from this call.
        LogCapture::s_Entries.clear();
        EXPECT_FALSE(camera.SetTargetBuffers(c.colors, c.colorCount, c.depth)) << c.what;
        EXPECT_TRUE(LoggedError(c.error)) << c.what;
        // A refused call changes nothing: no owner has been set yet, and it stays 0.
        EXPECT_EQ(0, camera.GetTargetBuffersOwner());
    }
    Camera::TargetBuffer good[1] = {{rt, &color64}};
    EXPECT_TRUE(camera.SetTargetBuffers(good, 1, Camera::TargetBuffer{rt, &depth64}));
    EXPECT_EQ(rt, camera.GetTargetBuffersOwner());
    EXPECT_EQ(&color64, camera.GetTargetColorBuffer(0));
    // With buffers set, their 64 x 64 size takes the window's place as the target.
    ExpectRect({0, 0, 64, 64}, camera.GetPixelRect());
}

TEST_F(CameraTest, RenderingPathAndCopies)
{
    Camera& camera = MakeCamera("Main");
    camera.SetRenderingPath(kRenderPathVertex);
    EXPECT_EQ(kRenderPathVertex, camera.GetRenderingPath());
    // Deferred lighting falls back to forward when orthographic (or without the device's support).
    camera.SetRenderingPath(kRenderPathPrePass);
    camera.SetOrthographic(true);
    EXPECT_EQ(kRenderPathForward, camera.GetRenderingPath());

    Camera& copy = MakeCamera("Copy");
    camera.SetFov(33.0f);
    camera.SetDepth(4.0f);
    camera.GetComponent<Transform>()->SetPosition({3, 4, 5});
    camera.GetGameObject().SetLayer(9);
    // Takes more than the camera's fields: the layer of the game object and the transform's
    // position come along too.
    copy.CopyFrom(&camera);
    EXPECT_FLOAT_EQ(33.0f, copy.GetFov());
    EXPECT_TRUE(copy.GetOrthographic());
    EXPECT_EQ(9u, copy.GetGameObject().GetLayer());
    ExpectNear({3, 4, 5}, copy.GetComponent<Transform>()->GetPosition());
    // A copy does not re-sort: the copy keeps its place before the deeper original.
    EXPECT_FLOAT_EQ(4.0f, copy.GetDepth());
    // Both depths are now 4, but Main moved back when SetDepth gave it 4, while Copy was placed at
    // its default depth and stays there.
    EXPECT_EQ((Strings{"Copy", "Main"}), Names(Manager().GetOnscreenCameras()));
    copy.CopyFrom(nullptr);
    EXPECT_TRUE(LoggedError("Camera to copy from must not be null"));
}

TEST_F(CameraTest, ImmediateMeshDrawsSeeTheCurrentCamerasView)
{
    CurrentCameraViewQuery query = GetCurrentCameraViewQuery();
    ASSERT_NE(nullptr, query);
    Matrix4x4f view;
    // The query exists as long as the render manager does, but answers false while no camera is
    // current.
    EXPECT_FALSE(query(view));
    Camera& camera = MakeCamera("Main", {1, 2, 3});
    Manager().SetCurrentCamera(&camera);
    ASSERT_TRUE(query(view));
    const Vector3f origin = view.MultiplyPoint3(Vector3f{1, 2, 3});
    EXPECT_NEAR(0.0f, Magnitude(origin), 1e-5f) << "the camera's position is the view's origin";
    Manager().SetCurrentCamera(nullptr);
    EXPECT_FALSE(query(view));
    CleanupRenderManager();
    EXPECT_EQ(nullptr, GetCurrentCameraViewQuery());
    // Cleanup also withdrew the query; the manager is made again so the test ends with one, as it
    // began.
    InitializeRenderManager();
}

TEST_F(CameraTest, ACameraMadeWithoutARenderManagerJoinsNoListAndLeavesCleanly)
{
    // A host that registers the camera classes but has no render manager (or has stopped it).
    CleanupRenderManager();
    Camera& camera = MakeCamera("Alone");
    camera.SetDepth(3.0f);
    // With no manager there is no window to fall back on, so the rect is empty.
    EXPECT_EQ(0.0f, GetCameraOrWindowRect(nullptr).width);
    // Destroyed before the new manager exists; the list below must then hold "Later" alone.
    DestroyGameObjectHierarchy(*camera.GetGameObjectPtr());
    InitializeRenderManager();
    // The window rect belongs to the manager, so the new one is given its size again.
    Manager().SetWindowRect({0, 0, 1024, 768});
    MakeCamera("Later");
    EXPECT_EQ((Strings{"Later"}), Names(Manager().GetOnscreenCameras()));
}

TEST_F(CameraTest, CameraListsKeepDepthOrderAndPendingChanges)
{
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    Camera& c = MakeCamera("C");
    // Lower depths come first, so -1 puts C ahead of A and B, which both stay at the default.
    c.SetDepth(-1.0f);
    EXPECT_EQ((Strings{"C", "A", "B"}), Names(Manager().GetOnscreenCameras()));
    // Equal depths keep the order of enabling: a camera enabled later goes after both.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ((Strings{"C", "B", "A"}), Names(Manager().GetOnscreenCameras()));
    b.SetDepth(5.0f);
    EXPECT_EQ((Strings{"C", "A", "B"}), Names(Manager().GetOnscreenCameras()));

    // A target texture moves a camera to the off-screen list; the script list has it last.
    RenderTexture& texture = MakeRenderTexture(32, 32);
    Camera& offscreen = MakeCamera("Offscreen");
    // The lowest depth of the four, yet it comes last among all cameras: the off-screen list
    // follows the on-screen one whatever the depths.
    offscreen.SetDepth(-10.0f);
    offscreen.SetTargetTexture(PPtr<RenderTexture>(&texture));
    EXPECT_EQ((Strings{"Offscreen"}), Names(Manager().GetOffscreenCameras()));
    EXPECT_EQ((Strings{"C", "A", "B", "Offscreen"}), CameraNames(Manager().GetAllCameras()));
    EXPECT_EQ(4, Manager().GetAllCamerasCount());

    // Disabling the current camera makes the first on-screen one current; none when empty.
    Manager().SetCurrentCamera(&b);
    b.SetEnabled(false);
    EXPECT_EQ(&c, Manager().GetCurrentCamera());

    // Changes made inside a camera loop wait for its end: B, enabled while C renders, is not
    // rendered in this frame.
    static Camera* s_Enable = nullptr;
    // The hook's lambda captures nothing and reaches these as statics. Statics outlive the test
    // body, so both are set again before use.
    static std::vector<std::string> s_Rendered;
    s_Enable = &b;
    s_Rendered.clear();
    RenderManager::CameraLoopHooks hooks;
    hooks.renderCulled = [](Camera& camera, CullResults&) {
        s_Rendered.push_back(camera.GetGameObject().GetName());
        // Acts once: the pointer is cleared after enabling B, so later cameras in the loop only
        // record their names.
        if (s_Enable != nullptr && s_Rendered.back() == "C")
        {
            s_Enable->SetEnabled(true);
            s_Enable = nullptr;
        }
    };
    RenderManager::SetCameraLoopHooks(hooks);
    // Runs before the on-screen loop, which is why "Offscreen" heads the recorded names.
    Manager().RenderOffscreenCameras();
    Manager().RenderCameras();
    EXPECT_EQ((Strings{"Offscreen", "C", "A"}), s_Rendered);
    EXPECT_EQ((Strings{"C", "A", "B"}), Names(Manager().GetOnscreenCameras()));
    // The current camera is the last one the on-screen loop rendered.
    EXPECT_EQ(&a, Manager().GetCurrentCamera());
    // The hooks are static, not part of one manager; left in place they would be called by later
    // camera loops.
    RenderManager::SetCameraLoopHooks({});

    for (Camera* camera : {&a, &b, &c})
        camera->SetEnabled(false);
    // The off-screen camera is still enabled, but only on-screen cameras are candidates to become
    // current.
    EXPECT_EQ(nullptr, Manager().GetCurrentCamera());
}

TEST_F(CameraTest, SecondDisplayCamerasDisableThemselvesAndWindowChangesReachTheAspect)
{
    Camera& camera = MakeCamera("Main");
    // Disabled first so that the display is already 1 when enabling runs; that is the moment the
    // camera turns itself off.
    camera.SetEnabled(false);
    camera.SetTargetDisplay(1);
    camera.SetEnabled(true);
    EXPECT_FALSE(camera.GetEnabled());
    EXPECT_TRUE(Manager().GetOnscreenCameras().empty());

    Camera& other = MakeCamera("Other");
    Manager().SetWindowRect({0, 0, 960, 640});
    // 960 / 640 = 1.5: a camera without an explicit aspect picks up the new window size.
    EXPECT_FLOAT_EQ(1.5f, other.GetAspect());
    ExpectRect({0, 0, 960, 640}, GetCameraOrWindowRect(nullptr));
}

TEST_F(CameraTest, CustomRenderObjectsByQueueAndOnRenderObjectCalls)
{
    struct Probe : CustomRenderObject
    {
        void RenderCustom(Camera&) override {}
    } halo, projector;
    Manager().AddCustomRenderObject(&halo, 3000);
    Manager().AddCustomRenderObject(&projector, 2000);
    // The same object may be registered under several queues, and each registration counts as an
    // entry of its own.
    Manager().AddCustomRenderObject(&halo, 2000);
    EXPECT_EQ(3u, Manager().GetCustomRenderObjects().size());
    // Entries are sorted by queue, and equal queues keep the order of adding: projector went into
    // 2000 before halo.
    EXPECT_EQ(&projector, Manager().GetCustomRenderObjects().begin()->second);
    Manager().RemoveCustomRenderObject(&halo);
    // One removal takes out both of halo's entries, at 2000 and at 3000, leaving projector.
    ASSERT_EQ(1u, Manager().GetCustomRenderObjects().size());

    // A behaviour that disables itself during its call leaves the list without disturbing the
    // walk; one enabled during the walk waits for the next.
    static std::vector<std::string> s_Called;
    s_Called.clear();
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    static RenderObjectListNode* s_Late = nullptr;
    // Shares its behaviour with the node "two" below; the "late " prefix tells their calls apart.
    RenderObjectListNode late(&second, [](Behaviour& b) { s_Called.push_back(std::string("late ") + b.GetGameObject().GetName()); });
    s_Late = &late;
    RenderObjectListNode one(&first, [](Behaviour& b) {
        s_Called.push_back(b.GetGameObject().GetName());
        // Adds a node while the list is being walked. It must not be called in this walk, so the
        // first result holds just two names.
        GetRenderManager().AddOnRenderObject(*s_Late);
    });
    RenderObjectListNode two(&second, [](Behaviour& b) { s_Called.push_back(b.GetGameObject().GetName()); });
    Manager().AddOnRenderObject(one);
    Manager().AddOnRenderObject(two);
    Manager().InvokeOnRenderObject();
    EXPECT_EQ((Strings{"First", "Second"}), s_Called);
    // Left in the list, this node would add the late one again on the next walk.
    one.RemoveFromList();
    s_Called.clear();
    Manager().InvokeOnRenderObject();
    // The late node was added during First's call, before Second had its turn, and so comes ahead
    // of Second in the next walk.
    EXPECT_EQ((Strings{"late Second", "Second"}), s_Called);
}
