/*
 * Extends the camera fixture with a shader system, a small back buffer and helpers that build a
 * scene, render it and read its pixels. A test makes materials and meshes, puts them into the
 * scene with Place, adds a camera with Viewer or TopViewer, calls RenderFrame and then checks
 * colours through PixelOf. The pixel readers see whatever the last frame left in the bound target,
 * so they have to follow the render they are meant to check. MeasureCubeShadow goes through that
 * cycle twice and compares the two frames.
 */
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/Light.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"

#include <cmath>
#include <vector>

Color3 PixelOf(int x, int y)
{
    // Zeroed first, so a capture that fails without writing yields black next to the test failure.
    // Alpha is read but not returned.
    uint8_t rgba[4] = {};
    EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba));
    return {rgba[0], rgba[1], rgba[2]};
}

std::string ColorText(const Color3& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

void ExpectPixelColor(const Color3& expected, int x, int y, const std::string& where)
{
    const Color3 actual = PixelOf(x, y);
    // One step of 255 is allowed per channel, which absorbs rounding between float colours and
    // stored bytes.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << where << " at " << x << "," << y << ": " << ColorText(actual);
}

// CameraTest::SetUp calls this before it starts the scene runtime, so these classes are registered
// by then.
void CameraDeviceTest::RegisterMoreClasses()
{
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_Renderer();
    RegisterClass_Mesh();
    RegisterClass_MeshFilter();
    RegisterClass_MeshRenderer();
    RegisterClass_BuildSettings();
    RegisterClass_QualitySettings();
}

void CameraDeviceTest::SetUp()
{
    // The base comes first because it starts the runtime and checks the render manager that
    // Manager() returns below.
    CameraTest::SetUp();
    Vexil::InitializeShaderSystem();
    SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
    SetManagerInContext(kQualitySettingsIndex, CreateGameManagerFromCode(QualitySettings::kClassID));
    // Replaces the 1024 x 768 window of the base, so that cameras cover exactly the 32 x 32 back
    // buffer.
    Manager().SetWindowRect({0, 0, kViewSize, kViewSize});
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colors[1] = {device.GetBackBufferColorSurface()};
    device.SetRenderTargets(1, colors, device.GetBackBufferDepthSurface(), 0, 0);
    device.SetViewport(0, 0, kViewSize, kViewSize);
    device.Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
}

void CameraDeviceTest::TearDown()
{
    // Both manager slots are emptied while the runtime still stands; the shader system goes last,
    // after the base has destroyed the game objects that use its materials.
    SetManagerInContext(kBuildSettingsIndex, nullptr);
    SetManagerInContext(kQualitySettingsIndex, nullptr);
    CameraTest::TearDown();
    Vexil::CleanupShaderSystem();
}

Material& CameraDeviceTest::Unlit(const Color3& c, const char* queue, const char* state, const char* tags)
{
    const char* lightMode = "Always";
    // Turns a channel of 0 to 255 into decimal shader text, for example 128 into "0.501961".
    auto unit = [](int v) { return std::to_string(float(v) / 255.0f); };
    const std::string text = std::string("Shader \"Unlit") + std::to_string(c[0]) + std::to_string(c[1]) + std::to_string(c[2]) + queue +
                             lightMode + (tags[0] != 0 ? " Tagged" : "") + "\" { SubShader { Tags { \"Queue\"=\"" + queue + "\" " + tags +
                             " } Pass { Tags { \"LightMode\"=\"" + lightMode +
                             "\" } Cull Off " + state + " Color (" + unit(c[0]) + ", " + unit(c[1]) + ", " + unit(c[2]) + ", 1) } } }";
    Material* material = Material::CreateWithShaderText(text, 0);
    EXPECT_NE(material, nullptr);
    return *material;
}

// Seen from -z with x to the right and y up, the corners 0, 1, 2 run counter-clockwise, which is
// the back side. A side of 2 puts the corners at -1 and 1.
Mesh& CameraDeviceTest::Square(float side)
{
    Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const float h = side / 2.0f;
    const Vector3f positions[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    EXPECT_TRUE(mesh.SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
    return mesh;
}

Mesh& CameraDeviceTest::FrontSquare(float side)
{
    Mesh& mesh = Square(side);
    // Sets submesh 0 again with the last two corners of each triangle swapped, which turns the
    // faces round while the vertices stay.
    const int32_t clockwise[6] = {0, 2, 1, 0, 3, 2};
    EXPECT_TRUE(mesh.SetIndicesFromScript(clockwise, 6, 0, kTopologyTriangles));
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh.SetNormals(normals, 4);
    return mesh;
}

MeshRenderer& CameraDeviceTest::Place(const char* name, Mesh& mesh, Material* material, const Vector3f& position, const Vector3f& scale)
{
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& object = CreateGameObject(name, kComponents);
    Transform& transform = *object.GetComponent<Transform>();
    transform.SetPosition(position);
    transform.SetLocalScale(scale);
    object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(&mesh));
    MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
    // The renderer needs its one material slot before slot 0 can be filled.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(material), 0);
    return renderer;
}

Camera& CameraDeviceTest::Viewer(const char* name, const Color3& background, float depth)
{
    Camera& camera = MakeCamera(name, {0, 0, -10});
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor({background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1});
    camera.SetDepth(depth);
    return camera;
}

int CameraDeviceTest::RenderFrame()
{
    GfxDevice& device = GetGfxDevice();
    // Resetting first makes the returned draw calls those of this frame alone.
    device.ResetFrameStats();
    Manager().RenderFrame();
    return device.GetFrameStats().drawCalls;
}

// Each of the six faces has four vertices of its own, so corners are not shared and normals stay
// flat: 24 vertices and 72 indices.
Mesh& CameraDeviceTest::Cube(float side)
{
    Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const float h = side / 2.0f;
    std::vector<Vector3f> positions, normals;
    std::vector<int32_t> indices;
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f})
        {
            // The next two axes in cyclic order span the face. For a = 0 and sign 1 the normal is
            // +x, u is y and v is z, so a side of 2 starts at corner (1, -1, -1).
            const Vector3f n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const int first = int(positions.size());
            const Vector3f corners[4] = {n * h - u * h - v * h, n * h + u * h - v * h, n * h + u * h + v * h, n * h - u * h + v * h};
            for (const Vector3f& c : corners)
            {
                positions.push_back(c);
                normals.push_back(n);
            }
            // Both windings: the test does not depend on which one the device culls.
            const int32_t quad[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
            // The quad's indices count from 0, so they are shifted by the vertices already stored:
            // 4 for the second face.
            for (int32_t q : quad)
                indices.push_back(first + q);
        }
    mesh.SetVertices(positions.data(), int(positions.size()));
    mesh.SetNormals(normals.data(), int(normals.size()));
    EXPECT_TRUE(mesh.SetIndicesFromScript(indices.data(), int(indices.size()), 0, kTopologyTriangles));
    return mesh;
}

Mesh& CameraDeviceTest::Floor(float side)
{
    Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const float h = side / 2.0f;
    const Vector3f positions[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    // The same two triangles in both windings, so the floor is drawn from above and below whatever
    // is culled.
    const int32_t triangles[12] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    EXPECT_TRUE(mesh.SetIndicesFromScript(triangles, 12, 0, kTopologyTriangles));
    return mesh;
}

Camera& CameraDeviceTest::TopViewer()
{
    Camera& camera = Viewer("Top", {0, 0, 0});
    Transform& transform = *camera.GetComponent<Transform>();
    // Overrides the position Viewer gave. The turn of 90 degrees about x then points the view from
    // +z down to -y.
    transform.SetPosition({0, 10, 0});
    transform.SetLocalEulerAngles({90, 0, 0});
    return camera;
}

// The caller sets up the cube, the floor and the top viewer beforehand. The light is left with
// shadow type 1.
CameraDeviceTest::ShadowedPixels CameraDeviceTest::MeasureCubeShadow(Light& light, float zMin, float zMax, float edgeX)
{
    auto brightness = [](const Color3& c) { return c[0] + c[1] + c[2]; };
    std::vector<Color3> unshadowed;
    light.SetShadowType(0);
    RenderFrame();
    // The lit frame has to be copied out now, since the second render overwrites the target.
    // Pixels are stored row by row, hence the index y * kViewSize + x below.
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
            unshadowed.push_back(PixelOf(x, y));
    light.SetShadowType(1);
    RenderFrame();
    // At distance 10 and a half angle of 30 degrees, half the view spans 5.77 units over 16
    // pixels, about 0.36 units each.
    const float unitsPerPixel = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f) / 16.0f;
    ShadowedPixels out;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
        {
            // The added 0.5 samples pixel centres. Columns 14 to 17 lie at about -0.54, -0.18,
            // 0.18 and 0.54, so four columns pass the 0.6 limit.
            const float wx = (float(x) + 0.5f - 16.0f) * unitsPerPixel, wz = (float(y) + 0.5f - 16.0f) * unitsPerPixel;
            const int before = brightness(unshadowed[size_t(y * kViewSize + x)]), after = brightness(PixelOf(x, y));
            if (std::fabs(wx) < 0.6f && wz > zMin && wz < zMax)
            {
                // Counts pixels that were too dim to judge as well, so darkened can stay below
                // inside. A pixel lit at 300 must drop under 100. Pixels in neither region, such
                // as the shadow's edges, are not judged.
                ++out.inside;
                if (after < before / 3 && before > 60)
                    ++out.darkened;
            }
            else if ((std::fabs(wx) > edgeX || wz < -1.8f) && std::abs(after - before) > 6)
                ++out.changedOutside;
        }
    return out;
}
