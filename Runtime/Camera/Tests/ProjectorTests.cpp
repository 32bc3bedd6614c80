// Projectors: the queue they register at, the consistency rules and field renames of their
// stored form, their matrices, and on the device which renderers and material slots they draw
// onto. The device suite also runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/Projector.h"
#include "Camera/RenderManager.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Shaders/Material.h"

#include "Foundation/Math/Quaternion.h"

#include <cmath>
#include <limits>

namespace
{
// Puts projectors into a scene and checks them from three sides: where they sit in the render
// manager's list, what their own accessors, field renames and matrices give, and which pixels they
// change. MakeProjector enables each projector after its material is set, and RegisteredQueue
// reads the resulting place back from the manager. The last two tests render a frame and read
// pixels: green from the projector's material, red from the surface's own. A red pixel therefore
// shows that the surface was drawn and the projection was not.
class ProjectorTest : public CameraDeviceTest
{
protected:
    // Adds the projector to an object that starts with a Transform alone. It is disabled while the
    // material is set, so the enabling that follows registers it at that material's queue. A null
    // material is allowed.
    Projector& MakeProjector(const Vector3f& position, Material* material)
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        GameObject& object = CreateGameObject("Projector", kComponents);
        object.GetComponent<Transform>()->SetPosition(position);
        Projector& projector = *static_cast<Projector*>(AddComponentByClassID(object, Projector::kClassID, nullptr));
        projector.SetEnabled(false);
        projector.SetMaterial(material);
        projector.SetEnabled(true);
        return projector;
    }
    // Searches the manager's list of queue and object pairs by address, so other projectors left
    // in the scene do not disturb the answer. Returns -1 when the projector is not in the list.
    static int RegisteredQueue(const Projector& projector)
    {
        for (const auto& entry : Manager().GetCustomRenderObjects())
            if (entry.second == &projector)
                return entry.first;
        return -1;
    }
};
} // namespace

TEST_F(ProjectorTest, RegistersAtItsMaterialsQueueWithGeometryMovedPastTheOpaqueQueues)
{
    // "Geometry" alone is queue 2000 and is moved to 2501, while "Geometry+1" stays at 2001, so
    // the move depends on the exact queue and not on a range. A projector without a material is
    // treated like "Geometry".
    const struct
    {
        const char* queue;   // null: no material
        int registered;
    } cases[] = {{"Geometry", 2501}, {"Transparent", 3000}, {"Geometry+1", 2001}, {nullptr, 2501}};
    for (const auto& c : cases)
    {
        Projector& projector = MakeProjector({0, 0, 0}, c.queue ? &Unlit({0, 255, 0}, c.queue) : nullptr);
        EXPECT_EQ(c.registered, RegisteredQueue(projector)) << (c.queue ? c.queue : "none");
        // Disabling must take the projector off the list again, which the search reports as -1.
        projector.SetEnabled(false);
        EXPECT_EQ(-1, RegisteredQueue(projector));
    }
}

TEST_F(ProjectorTest, ConsistencyKeepsThePlanesApartAndTheSizesAwayFromZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A perspective near plane is raised to at least 0.01, while an orthographic one may be zero
    // or negative. The far plane then has to differ from the near plane by at least 0.01: near 0
    // and far 0.001 become 0.01 and 0.02 in perspective, but 0 and 0.01 in orthographic mode.
    const struct
    {
        bool orthographic;
        float nearIn, farIn, fovIn;
        // In orthographic mode 5 and 4.995 differ by -0.005, which widens to -0.01 and gives 4.99.
        // In perspective a far plane behind the near one is moved in front: 2 and 1 become 2 and
        // 2.01. NaN input ends at the same values as input that is too small.
        float nearOut, farOut, fovOut;
    } cases[] = {
        {false, 0.0f, 0.001f, 60.0f, 0.01f, 0.02f, 60.0f},
        {true, 0.0f, 0.001f, 60.0f, 0.0f, 0.01f, 60.0f},
        {true, 5.0f, 4.995f, 60.0f, 5.0f, 4.99f, 60.0f},   // a negative difference keeps its sign
        {true, -3.0f, 2.0f, 0.0f, -3.0f, 2.0f, 1e-8f},
        {false, 2.0f, 1.0f, -1e-9f, 2.0f, 2.01f, -1e-8f},
        {false, nan, nan, nan, 0.01f, 0.02f, 1e-8f},
    };
    // One projector serves all the cases, as each case sets every field that it checks.
    Projector& projector = MakeProjector({0, 0, 0}, nullptr);
    for (const auto& c : cases)
    {
        projector.SetOrthographic(c.orthographic);
        projector.SetNearClipPlane(c.nearIn);
        projector.SetFarClipPlane(c.farIn);
        projector.SetFieldOfView(c.fovIn);
        // Zero aspect ratio is replaced by 1e-8, while the size of -0.5 is far enough from zero to
        // be kept, sign included.
        projector.SetAspectRatio(0.0f);
        projector.SetOrthographicSize(-0.5f);
        projector.CheckConsistency();
        EXPECT_FLOAT_EQ(c.nearOut, projector.GetNearClipPlane()) << c.nearIn << " " << c.farIn;
        EXPECT_NEAR(c.farOut, projector.GetFarClipPlane(), 1e-5f) << c.nearIn << " " << c.farIn;
        EXPECT_FLOAT_EQ(c.fovOut, projector.GetFieldOfView()) << c.fovIn;
        EXPECT_FLOAT_EQ(1e-8f, projector.GetAspectRatio());
        EXPECT_FLOAT_EQ(-0.5f, projector.GetOrthographicSize());
    }
    // Files that name the orthographic fields the old way fill the new ones.
    const std::vector<std::string>* orthographic = GetFieldNameConversions("Projector", "m_Orthographic");
    // The assertion ends the test on a missing entry, before the pointer is dereferenced.
    ASSERT_NE(nullptr, orthographic);
    EXPECT_EQ(std::vector<std::string>{"m_IsOrthoGraphic"}, *orthographic);
    const std::vector<std::string>* size = GetFieldNameConversions("Projector", "m_OrthographicSize");
    ASSERT_NE(nullptr, size);
    EXPECT_EQ(std::vector<std::string>{"m_OrthoGraphicSize"}, *size);
}

TEST_F(ProjectorTest, MatricesMapTheFrustumIntoTextureDistanceAndClipSpace)
{
    Projector& projector = MakeProjector({1, 2, 3}, nullptr);
    // Turned to look along +x: local depth is world x - 1.
    projector.GetComponent<Transform>()->SetRotation(FromToRotationQuaternion({0, 0, 1}, {1, 0, 0}));
    projector.SetNearClipPlane(2.0f);
    projector.SetFarClipPlane(10.0f);
    // Both projections must pass the same checks, because the clip and distance results depend on
    // depth alone.
    for (bool orthographic : {false, true})
    {
        projector.SetOrthographic(orthographic);
        const Projector::Matrices m = projector.ComputeMatrices();
        // Half-way between the planes, on the axis.
        const Vector3f middle{1 + 6.0f, 2, 3};
        // The clip matrix maps depth to (depth - near) / (far - near): at depth 6 that is (6 - 2)
        // / (10 - 2) = 0.5.
        EXPECT_NEAR(0.5f, m.clip.MultiplyPoint3(middle).x, 1e-5f);
        // Distance is depth over the far plane: 6 / 10, the same as 12 / 20.
        EXPECT_NEAR(12.0f / 20.0f, m.distance.MultiplyPoint3(middle).x, 1e-5f);
        // This point lies on the near plane but well off the axis, so a result of 0 also shows
        // that sideways offsets do not leak into the clip value.
        EXPECT_NEAR(0.0f, m.clip.MultiplyPoint3({1 + 2.0f, 7, -4}).x, 1e-5f);
        // The axis maps to the middle of the texture (after the divide by w).
        const float* t = m.texture.m_Data;
        // MultiplyPoint3 leaves out the divide by w, so w is worked out here from the matrix's
        // fourth row, which is elements 3, 7, 11 and 15 in column order.
        const float w = t[3] * middle.x + t[7] * middle.y + t[11] * middle.z + t[15];
        const Vector3f uv = m.texture.MultiplyPoint3(middle);
        EXPECT_NEAR(0.5f, uv.x / w, 1e-5f) << orthographic;
        EXPECT_NEAR(0.5f, uv.y / w, 1e-5f) << orthographic;
    }
}

TEST_F(ProjectorTest, DrawsItsMaterialOnlyOntoTheRenderersItReaches)
{
    Camera& camera = Viewer("Eye", {0, 0, 0});
    Material& red = Unlit({255, 0, 0});
    // Has the same red as the target's own material, so swapping it in changes only whether
    // projections are accepted and not the expected colour.
    Material& ignoring = Unlit({255, 0, 0}, "Geometry", "", "\"IgnoreProjector\"=\"True\"");
    MeshRenderer& target = Place("Target", Square(4.0f), &red, {0, 0, 0});
    Place("Outside", Square(1.0f), &red, {4.5f, 0, 0});
    Projector& projector = MakeProjector({0, 0, -5}, &Unlit({0, 255, 0}));
    // From 5 units away a 30 degree angle reaches 5 * tan(15 degrees), about 1.34, from the axis
    // at an aspect ratio of 1. That covers the view's centre, but not the outside square, whose
    // near edge is at x = 4.
    projector.SetFieldOfView(30.0f);
    // Projects x = 4.5 at a depth of 10 with a half angle of 0.5236 radians (30 degrees): 16 + 4.5
    // / 5.77 * 16 is about 28.5, so column 28 is read.
    const int outsideX = int(16 + 4.5f / (10.0f * std::tan(0.5236f)) * 16);

    RenderFrame();
    ExpectPixelColor({0, 255, 0}, kViewSize / 2, kViewSize / 2, "the square inside the frustum");
    ExpectPixelColor({255, 0, 0}, outsideX, kViewSize / 2, "the square outside the frustum");

    const struct
    {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers. Each gets the
        // whole scene and touches only the parts it needs.
        void (*change)(Projector&, MeshRenderer&, Camera&, Material&);
    } skipped[] = {
        {"turned away", [](Projector& p, MeshRenderer&, Camera&, Material&) {
             p.GetComponent<Transform>()->SetRotation(FromToRotationQuaternion({0, 0, 1}, {0, 0, -1}));
         }},
        {"the renderer's layer ignored", [](Projector& p, MeshRenderer& r, Camera&, Material&) {
             // The ignore mask holds one bit per layer and is tested against the renderer's layer,
             // here bit 4.
             r.GetGameObject().SetLayer(4);
             p.SetIgnoreLayers(1u << 4);
         }},
        {"a layer the camera does not render", [](Projector& p, MeshRenderer&, Camera& c, Material&) {
             // Here it is the projector's own layer that the camera's mask leaves out. The target
             // is on another layer and is still drawn red.
             p.GetGameObject().SetLayer(5);
             c.SetCullingMask(~(1u << 5));
         }},
        {"a material that ignores projectors", [](Projector&, MeshRenderer& r, Camera&, Material& m) { r.SetMaterial(PPtr<Material>(&m), 0); }},
    };
    for (const auto& c : skipped)
    {
        c.change(projector, target, camera, ignoring);
        RenderFrame();
        ExpectPixelColor({255, 0, 0}, kViewSize / 2, kViewSize / 2, c.what);
        // Back to the first scene.
        projector.GetComponent<Transform>()->SetRotation({0, 0, 0, 1});
        // Only the masks are reset. The target stays on layer 4 and the projector on layer 5,
        // which no longer matters once nothing is ignored and the camera renders all layers.
        projector.SetIgnoreLayers(0);
        camera.SetCullingMask(~0u);
        target.SetMaterial(PPtr<Material>(&red), 0);
        // Rendering the restored scene proves that the projection is back. Without this check, a
        // state left over from one case could make the next one pass for the wrong reason.
        RenderFrame();
        ExpectPixelColor({0, 255, 0}, kViewSize / 2, kViewSize / 2, std::string("after ") + c.what);
    }
}

TEST_F(ProjectorTest, OnlyTheSlotsWhoseShadersTakeProjectionsAreDrawnAgain)
{
    Viewer("Eye", {0, 0, 0});
    // Two sub-meshes: the left and the right half of a square of side 4.
    Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    // Vertices 1 and 2 lie on x = 0 and are shared by both halves, so the sub-meshes meet without
    // a gap.
    const Vector3f positions[6] = {{-2, -2, 0}, {0, -2, 0}, {0, 2, 0}, {-2, 2, 0}, {2, -2, 0}, {2, 2, 0}};
    const int32_t left[6] = {0, 1, 2, 0, 2, 3};
    const int32_t right[6] = {1, 4, 5, 1, 5, 2};
    mesh.SetVertices(positions, 6);
    mesh.SetSubMeshCount(2);
    ASSERT_TRUE(mesh.SetIndicesFromScript(left, 6, 0, kTopologyTriangles));
    ASSERT_TRUE(mesh.SetIndicesFromScript(right, 6, 1, kTopologyTriangles));
    MeshRenderer& renderer = Place("Halves", mesh, &Unlit({255, 0, 0}, "Geometry", "", "\"IgnoreProjector\"=\"True\""), {0, 0, 0});
    // The renderer needs two slots before slot 1 can be filled. Slot 0 keeps the material given to
    // Place, the one that ignores projectors.
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<Material>(&Unlit({255, 0, 0})), 1);
    // At 5 units a 60 degree angle reaches about 2.89 from the axis, which takes in both halves,
    // so the left one can stay red only because of its shader's tag.
    MakeProjector({0, 0, -5}, &Unlit({0, 255, 0})).SetFieldOfView(60.0f);
    RenderFrame();
    ExpectPixelColor({255, 0, 0}, kViewSize / 2 - 4, kViewSize / 2, "the slot that ignores projectors");
    ExpectPixelColor({0, 255, 0}, kViewSize / 2 + 4, kViewSize / 2, "the plain slot");
}
