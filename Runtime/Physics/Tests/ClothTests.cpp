/*
 * Checks cloth components from the outside: the tests build them on small generated meshes, run
 * fixed steps or frames by hand, and compare vertices, flags and log messages with values worked
 * out in advance. Interactive cloths advance through StepCloth, and ProcessMeshData has to follow
 * before the render lists or a torn cloth's simulation lists are read. Skinned cloths go through a
 * frame sequence of clock, LateUpdate, skin buffer and cloth step instead. Position checks with a
 * tolerance of zero tell a cloth that was rebuilt or left alone from one that moved.
 */
#include "ClothTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/Kit/ClothKit.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"
#include "Physics/SkinnedCloth.h"

#include "Meshes/Mesh.h"
#include "VertexData/VertexData.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// The first point is read before the loop, so the list must not be empty even when count is 0. The
// count keeps spare room behind the vertices in use out of the result.
float LowestY(const std::vector<Vector3f>& points, uint32_t count)
{
    float lowest = points[0].y;
    for (uint32_t i = 0; i < count; ++i)
        lowest = std::min(lowest, points[i].y);
    return lowest;
}

// Looks at the first count points, because a tearable cloth's lists are longer than the vertices
// in use. LowestY cannot stand in for this check: std::min passes over a NaN that comes after the
// first point.
bool AllFinite(const std::vector<Vector3f>& points, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
            return false;
    return true;
}
} // namespace

// ---- mesh data

TEST_F(ClothTest, SeamsSplitTheDrawnLayoutAndAgreeingCopiesShareIt)
{
    // With 4 cells each grid has 25 distinct points. The seamed mesh and the one with agreeing
    // copies both hold 30 vertices, yet only differing texture coordinates force a separate render
    // layout; agreeing copies weld away, and the simulation and render counts both stay 25.
    const struct
    {
        GridSeam seam;
        bool split;
    } cases[] = {{kNoSeam, false}, {kSeam, true}, {kAgreeingCopies, false}};
    for (const auto& c : cases)
    {
        GridSpec spec;
        spec.seam = c.seam;
        Mesh* mesh = MakeGridMesh(spec);
        InteractiveCloth& cloth = MakeCloth("cloth", mesh);
        ClothMeshData& data = cloth.GetMeshData();
        ASSERT_NE(nullptr, cloth.GetKitCloth()) << c.seam;
        EXPECT_EQ(uint32_t(GridPointCount(spec)), data.simulationVertexCount) << c.seam;
        EXPECT_EQ(c.split, data.split) << c.seam;
        if (c.split)
        {
            // One render vertex per mesh vertex with the mesh's own triangles and attributes.
            EXPECT_EQ(mesh->GetVertexCount(), data.renderVertexCount);
            EXPECT_EQ(mesh->GetVertexCount(), data.weldMap.size());
            EXPECT_EQ(&data.renderPositions, &data.DrawnPositions());
            std::vector<Vector2f> uvs(mesh->GetVertexCount());
            mesh->GetUv(0, uvs.data());
            for (uint32_t i = 0; i < mesh->GetVertexCount(); ++i)
                EXPECT_EQ(uvs[i].x, data.uv0[i].x) << i;
            // Taking the results places every render vertex on its simulated vertex.
            StepCloth(cloth, 5);
            cloth.ProcessMeshData();
            // The weld map leads from a render vertex to its simulated vertex, so both copies of a
            // seam point land on one position and no gap opens. The zero tolerance asks for an
            // exact copy.
            for (uint32_t i = 0; i < data.renderVertexCount; ++i)
                EXPECT_VECTOR_NEAR(data.simulationPositions[data.weldMap[i]], data.renderPositions[i], 0.0f);
        }
        else
        {
            EXPECT_TRUE(data.weldMap.empty()) << c.seam;
            EXPECT_EQ(&data.simulationPositions, &data.DrawnPositions()) << c.seam;
            EXPECT_EQ(data.simulationVertexCount, data.renderVertexCount) << c.seam;
        }
        DestroyGameObjectHierarchy(*cloth.GetGameObjectPtr());
        DeleteObjectNow(mesh);
    }
}

TEST_F(ClothTest, AMeshWithoutNormalsWarnsOncePerBuildAndSimulatesWithZeroNormals)
{
    GridSpec spec;
    spec.normals = false;
    Mesh* mesh = MakeGridMesh(spec);
    ClearLog();
    InteractiveCloth& cloth = MakeCloth("cloth", mesh);
    EXPECT_EQ(1, CountLogged("Cloth simulation requires normals!"));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    for (const Vector3f& normal : cloth.GetNormals())
        EXPECT_VECTOR_NEAR((Vector3f{0, 0, 0}), normal, 0.0f);
    cloth.SetDensity(2.0f); // rebuilds
    // The log is not cleared in between, so the count of 2 is one warning from the first build and
    // one from the rebuild.
    EXPECT_EQ(2, CountLogged("Cloth simulation requires normals!"));
    StepCloth(cloth, 3);
    EXPECT_TRUE(AllFinite(cloth.GetVertices(), cloth.GetMeshData().kitVertexCount));
}

TEST_F(ClothTest, CapacityForTearingDoublesTheListsAndAddsParentIndices)
{
    GridSpec spec;
    Mesh* mesh = MakeGridMesh(spec);
    InteractiveCloth& cloth = MakeCloth("cloth", mesh);
    // Four cells a side give 25 points and 4 * 4 * 6 = 96 indices, so the doubled lists further
    // down hold 50 and 192.
    const size_t points = size_t(GridPointCount(spec));
    const size_t indices = size_t(spec.cells * spec.cells * 6);
    ClothMeshData& data = cloth.GetMeshData();
    EXPECT_EQ(points, data.simulationPositions.size());
    EXPECT_EQ(indices, data.simulationIndices.size());
    EXPECT_TRUE(data.parentIndices.empty());
    EXPECT_EQ(0u, cloth.GetKitCloth()->GetFlags() & kKitClothTearable);

    // A tear factor rebuilds the cloth (from the mesh's pose again) with room for torn vertices
    // and a kit tear factor one above.
    const Vector3f rest = cloth.GetVertices()[0];
    StepCloth(cloth, 5);
    cloth.SetTearFactor(0.5f);
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    // After five steps of falling, an exact match with the rest position can only come from a
    // rebuild.
    EXPECT_VECTOR_NEAR(rest, cloth.GetVertices()[0], 0.0f);
    EXPECT_EQ(2 * points, data.simulationPositions.size());
    EXPECT_EQ(2 * points, data.simulationNormals.size());
    EXPECT_EQ(2 * indices, data.simulationIndices.size());
    EXPECT_EQ(2 * points, data.parentIndices.size());
    EXPECT_EQ(2 * points, cloth.GetVertices().size());
    EXPECT_NE(0u, cloth.GetKitCloth()->GetFlags() & kKitClothTearable);
    EXPECT_FLOAT_EQ(1.5f, cloth.GetKitCloth()->GetTearFactor());
    // Another positive factor only changes the kit's: the cloth keeps falling where it was.
    StepCloth(cloth, 5);
    const Vector3f fallen = cloth.GetVertices()[0];
    // Room for torn vertices is already there, so going from 0.5 to 0.7 needs no rebuild. The
    // exact match with the fallen position below tells this change apart from the first one.
    cloth.SetTearFactor(0.7f);
    EXPECT_FLOAT_EQ(1.7f, cloth.GetKitCloth()->GetTearFactor());
    EXPECT_VECTOR_NEAR(fallen, cloth.GetVertices()[0], 0.0f);
    EXPECT_LT(fallen.y, rest.y);
}

TEST_F(ClothTest, StripsBuildLikeTrianglesAndLinesBuildNothing)
{
    // A strip along one row: 2 x (cells + 1) vertices make 2 x cells triangles.
    const int cells = 4;
    std::vector<Vector3f> positions;
    std::vector<int32_t> strip;
    for (int column = 0; column <= cells; ++column)
    {
        positions.push_back({float(column), 0, 0});
        positions.push_back({float(column), -1, 0});
        // Top and bottom vertices alternate, as a strip needs: 5 columns give 10 indices, and a
        // strip of 10 indices makes 10 - 2 = 8 triangles, or 24 indices once written out as a
        // list.
        strip.push_back(2 * column);
        strip.push_back(2 * column + 1);
    }
    Mesh* stripMesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    stripMesh->Reset();
    stripMesh->OnLoadedOrCreated(kDidCopyOrCreate);
    stripMesh->SetVertices(positions.data(), uint32_t(positions.size()));
    ASSERT_TRUE(stripMesh->SetIndicesFromScript(strip.data(), uint32_t(strip.size()), 0, kTopologyTriangleStrip));
    InteractiveCloth& stripCloth = MakeCloth("strip", stripMesh);
    ASSERT_NE(nullptr, stripCloth.GetKitCloth());
    EXPECT_EQ(uint32_t(2 * cells * 3), stripCloth.GetMeshData().simulationIndexCount);
    EXPECT_EQ(uint32_t(2 * (cells + 1)), stripCloth.GetKitCloth()->GetNumberOfParticles());

    GridSpec lines;
    lines.topology = kTopologyLines;
    InteractiveCloth& lineCloth = MakeCloth("lines", MakeGridMesh(lines));
    EXPECT_EQ(nullptr, lineCloth.GetKitCloth());
    EXPECT_EQ(0u, lineCloth.GetMeshData().simulationVertexCount);

    // More vertices than 16-bit indices reach (as a stored mesh may hold): refused with an error
    // before anything is extracted.
    Mesh* huge = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    huge->Reset();
    huge->OnLoadedOrCreated(kDidCopyOrCreate);
    // One vertex past the limit: 16-bit indices run from 0 to 65535 and so reach 65536 vertices.
    // No triangles are set, since the count alone must be enough for the refusal.
    huge->ResizeVertices(65537, kVertexChannelMaskPosition);
    ASSERT_EQ(65537u, huge->GetVertexCount());
    ClearLog();
    InteractiveCloth& hugeCloth = MakeCloth("huge", huge);
    EXPECT_EQ(nullptr, hugeCloth.GetKitCloth());
    EXPECT_TRUE(LoggedError("A cloth mesh can have at most 65536 vertices."));
}

// ---- settings

TEST_F(ClothTest, SettersReportOutOfRangeValuesAndStoreTheReplacement)
{
    InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(GridSpec()));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    const char* const kAtLeastZero = "value must be greater than or equal to 0";
    const char* const kAtMostOne = "value must be smaller than or equal to 1";
    const char* const kAboveZero = "value must be greater than 0";
    struct Case
    {
        const char* what;
        void (*set)(InteractiveCloth&, float);
        float (*get)(const InteractiveCloth&);
        float value;
        const char* message;
        // What the getter must return afterwards: the bound that was crossed. This holds for the
        // strict bounds too, so a density of 0 is reported as an error and still stored as 0. NaN
        // counts as too low and becomes 0.
        float stored;
    };
    const Case cases[] = {
        {"bending 1.5", [](InteractiveCloth& c, float v) { c.SetBendingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetBendingStiffness(); }, 1.5f, kAtMostOne, 1.0f},
        {"bending -1", [](InteractiveCloth& c, float v) { c.SetBendingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetBendingStiffness(); }, -1.0f, kAtLeastZero, 0.0f},
        {"bending NaN", [](InteractiveCloth& c, float v) { c.SetBendingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetBendingStiffness(); }, kNaN, kAtLeastZero, 0.0f},
        {"stretching -1", [](InteractiveCloth& c, float v) { c.SetStretchingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetStretchingStiffness(); }, -1.0f, kAboveZero, 0.0f},
        {"stretching 2", [](InteractiveCloth& c, float v) { c.SetStretchingStiffness(v); }, [](const InteractiveCloth& c) { return c.GetStretchingStiffness(); }, 2.0f, kAtMostOne, 1.0f},
        {"thickness 0", [](InteractiveCloth& c, float v) { c.SetThickness(v); }, [](const InteractiveCloth& c) { return c.GetThickness(); }, 0.0f, kAboveZero, 0.0f},
        {"thickness NaN", [](InteractiveCloth& c, float v) { c.SetThickness(v); }, [](const InteractiveCloth& c) { return c.GetThickness(); }, kNaN, kAboveZero, 0.0f},
        {"damping 3", [](InteractiveCloth& c, float v) { c.SetDamping(v); }, [](const InteractiveCloth& c) { return c.GetDamping(); }, 3.0f, kAtMostOne, 1.0f},
        {"friction -0.5", [](InteractiveCloth& c, float v) { c.SetFriction(v); }, [](const InteractiveCloth& c) { return c.GetFriction(); }, -0.5f, kAtLeastZero, 0.0f},
        {"density 0", [](InteractiveCloth& c, float v) { c.SetDensity(v); }, [](const InteractiveCloth& c) { return c.GetDensity(); }, 0.0f, kAboveZero, 0.0f},
        {"pressure -2", [](InteractiveCloth& c, float v) { c.SetPressure(v); }, [](const InteractiveCloth& c) { return c.GetPressure(); }, -2.0f, kAtLeastZero, 0.0f},
        {"attachment response 1.2", [](InteractiveCloth& c, float v) { c.SetAttachmentResponse(v); }, [](const InteractiveCloth& c) { return c.GetAttachmentResponse(); }, 1.2f, kAtMostOne, 1.0f},
        {"tear factor -1", [](InteractiveCloth& c, float v) { c.SetTearFactor(v); }, [](const InteractiveCloth& c) { return c.GetTearFactor(); }, -1.0f, kAtLeastZero, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Neighbouring cases can expect the same text, such as bending -1 and bending NaN, so a
        // message left over from the last one would hide a missing report.
        ClearLog();
        c.set(cloth, c.value);
        EXPECT_TRUE(LoggedError(c.message)) << c.what;
        EXPECT_EQ(c.stored, c.get(cloth)) << c.what;
    }
    // With zero stiffness, thickness and density stored, the kit still simulates finite positions.
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    // The cases share one cloth, so their replacements add up: by now damping and stretching
    // stiffness are 1, while bending stiffness, thickness and density are 0.
    StepCloth(cloth, 10);
    EXPECT_TRUE(AllFinite(cloth.GetVertices(), cloth.GetMeshData().kitVertexCount));
}

TEST_F(ClothTest, BendingDampingGravityAndSelfCollisionSwitchTheKitFlags)
{
    InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(GridSpec()));
    // The reference is kept for the whole test, so the setters used here must change the kit cloth
    // in place. After a setter that rebuilds, such as SetDensity, the kit cloth would have to be
    // fetched again.
    KitCloth& kit = *cloth.GetKitCloth();
    EXPECT_EQ(0u, kit.GetFlags() & kKitClothBending);
    cloth.SetBendingStiffness(0.5f);
    EXPECT_NE(0u, kit.GetFlags() & kKitClothBending);
    cloth.SetBendingStiffness(0.0f);
    EXPECT_EQ(0u, kit.GetFlags() & kKitClothBending);
    cloth.SetDamping(0.3f);
    EXPECT_NE(0u, kit.GetFlags() & kKitClothDamping);
    cloth.SetDamping(0.0f);
    EXPECT_EQ(0u, kit.GetFlags() & kKitClothDamping);
    EXPECT_NE(0u, kit.GetFlags() & kKitClothGravity);
    cloth.SetUseGravity(false);
    EXPECT_EQ(0u, kit.GetFlags() & kKitClothGravity);
    cloth.SetSelfCollision(true);
    EXPECT_NE(0u, kit.GetFlags() & kKitClothSelfCollision);
    // Without gravity an unpinned cloth stays where it is.
    const Vector3f start = cloth.GetVertices()[0];
    StepCloth(cloth, 20);
    EXPECT_VECTOR_NEAR(start, cloth.GetVertices()[0], 1e-4f);
    // With gravity it falls freely: each of n steps moves it by the velocity it ends with, so it
    // drops by g dt^2 n (n + 1) / 2.
    cloth.SetUseGravity(true);
    // For n = 20 the factor n (n + 1) / 2 is 210; moving by the velocity each step starts with
    // would give 190. The formula needs a cloth at rest and without damping, which the steps
    // without gravity and the earlier SetDamping(0.0f) provide.
    const int n = 20;
    StepCloth(cloth, n);
    EXPECT_NEAR(start.y - kGravity * kStep * kStep * n * (n + 1) / 2, cloth.GetVertices()[0].y, 0.01f);
}

TEST_F(ClothTest, TheRandomSequenceStartsAgainAfterALevelLoad)
{
    // Draws once so that the sequence has moved on; otherwise a callback that resets nothing could
    // still pass.
    Cloth::RandomFraction();
    InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
    // xorshift128 from the seed (1, 0x6C078966, 0x714ACB3F, 0xDBFFE6DC), low 23 bits / 2^23.
    EXPECT_FLOAT_EQ(0.99968457f, Cloth::RandomFraction());
    // The first value above, traced: t = 1 ^ (1 << 11) = 0x801, and 0xDBFFE6DC ^ (0xDBFFE6DC >>
    // 19) ^ t ^ (t >> 8) = 0xDBFFF5AA. Its low 23 bits are 0x7FF5AA = 8385962, and 8385962 /
    // 8388608 = 0.99968457. The next two values continue from that state, so they also check how
    // the state words shift along.
    EXPECT_FLOAT_EQ(0.77426267f, Cloth::RandomFraction());
    EXPECT_FLOAT_EQ(0.68098378f, Cloth::RandomFraction());
}

TEST_F(ClothTest, RandomAccelerationSpreadsAroundTheExternalOne)
{
    InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(GridSpec()));
    KitCloth& kit = *cloth.GetKitCloth();
    cloth.SetExternalAcceleration({0, 2, 0});
    for (int i = 0; i < 10; ++i)
    {
        cloth.FixedUpdate();
        EXPECT_VECTOR_NEAR((Vector3f{0, 2, 0}), kit.GetExternalAcceleration(), 0.0f);
    }
    cloth.SetRandomAcceleration({1, 0, 0});
    // Both signs must turn up within 50 steps, since an offset taken straight from a fraction
    // between 0 and 1 would only ever push towards +X.
    bool below = false, above = false;
    for (int i = 0; i < 50; ++i)
    {
        cloth.FixedUpdate();
        const Vector3f a = kit.GetExternalAcceleration();
        EXPECT_GT(a.x, -1.0f);
        EXPECT_LE(a.x, 1.0f);
        EXPECT_EQ(2.0f, a.y);
        below = below || a.x < 0.0f;
        above = above || a.x > 0.0f;
    }
    EXPECT_TRUE(below && above);
}

TEST_F(ClothTest, DisablingSuspendsAndPauseMakesTheClothStatic)
{
    InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(GridSpec()));
    KitCloth& kit = *cloth.GetKitCloth();
    cloth.SetEnabled(false);
    EXPECT_EQ(1, cloth.GetSuspendCount());
    EXPECT_TRUE(cloth.IsPaused());
    EXPECT_TRUE(kit.IsSleeping());
    // Comparing with the whole mask asks for both bits at once; a test for non-zero would pass
    // with only one of them set.
    EXPECT_EQ(uint32_t(kKitClothStatic | kKitClothDisableCollision), kit.GetFlags() & (kKitClothStatic | kKitClothDisableCollision));
    const Vector3f start = cloth.GetVertices()[0];
    StepCloth(cloth, 10);
    EXPECT_VECTOR_NEAR(start, cloth.GetVertices()[0], 0.0f);
    cloth.SetEnabled(true);
    EXPECT_EQ(0, cloth.GetSuspendCount());
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_FALSE(kit.IsSleeping());
    EXPECT_EQ(0u, kit.GetFlags() & (kKitClothStatic | kKitClothDisableCollision));
    // Disabling a cloth that already sleeps does not pause it, so enabling does not wake it.
    kit.PutToSleep();
    cloth.SetEnabled(false);
    // The pause flag records that disabling put the cloth to sleep. Here it slept already, so the
    // flag stays clear and enabling has nothing to undo.
    EXPECT_FALSE(cloth.IsPaused());
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit.IsSleeping());
    EXPECT_EQ(0, cloth.GetSuspendCount());
}

TEST_F(ClothTest, SettingTheSameMeshDoesNothingAndAnotherRebuildsEvenWhileDisabled)
{
    Mesh* first = MakeGridMesh(GridSpec());
    GridSpec bigger;
    // Six cells give 49 points against 25, so the particle count tells which mesh the kit cloth
    // was built from.
    bigger.cells = 6;
    Mesh* second = MakeGridMesh(bigger);
    InteractiveCloth& cloth = MakeCloth("cloth", first);
    StepCloth(cloth, 5);
    const Vector3f moved = cloth.GetVertices()[0];
    cloth.SetMesh(PPtr<Mesh>(first));
    // The cloth had fallen for five steps; a rebuild would have put it back at the mesh's pose.
    EXPECT_VECTOR_NEAR(moved, cloth.GetVertices()[0], 0.0f);
    cloth.SetEnabled(false);
    cloth.SetMesh(PPtr<Mesh>(second));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(uint32_t(GridPointCount(bigger)), cloth.GetKitCloth()->GetNumberOfParticles());
    // A build while disabled must leave the new kit cloth asleep, or it would fall although the
    // component is off.
    EXPECT_TRUE(cloth.GetKitCloth()->IsSleeping());
    // Density: the same value does nothing, another rebuilds from the mesh's pose.
    cloth.SetEnabled(true);
    const Vector3f rest = cloth.GetVertices()[0];
    StepCloth(cloth, 5);
    const Vector3f fallen = cloth.GetVertices()[0];
    cloth.SetDensity(1.0f);
    EXPECT_VECTOR_NEAR(fallen, cloth.GetVertices()[0], 0.0f);
    cloth.SetDensity(2.0f);
    EXPECT_VECTOR_NEAR(rest, cloth.GetVertices()[0], 0.0f);
    EXPECT_LT(fallen.y, rest.y);
}

// ---- attachments, forces and tearing

TEST_F(ClothTest, APinnedClothHangsBelowItsPinsAndTearsUnderAStrongForce)
{
    // A 1 x 1 sheet whose top row lies inside a thin trigger box.
    GameObject& pin = MakeObject("pin", {0, 0, 0}, false);
    BoxCollider& box = Add<BoxCollider>(pin);
    // Around y = 0 the box reaches 0.025 up and down, while the rows of the 8-cell sheet are 0.125
    // apart, so only the top row lies inside. Its width of 2 covers the sheet from x = -0.5 to
    // 0.5.
    box.SetSize({2.0f, 0.05f, 0.2f});
    box.SetIsTrigger(true);
    GridSpec spec;
    spec.cells = 8;
    Mesh* mesh = MakeGridMesh(spec);
    GameObject& object = MakeObject("cloth", {0, 0, 0}, false);
    InteractiveCloth& cloth = Add<InteractiveCloth>(object);
    cloth.SetThickness(0.01f);
    cloth.SetTearFactor(1.0f);
    InteractiveCloth::AttachmentList attachments(1);
    attachments[0].m_Collider = PPtr<Collider>(&box);
    cloth.SetAttachedColliders(attachments);
    // The mesh comes last, so the first build already finds the thickness, tear factor and
    // attachments. MakeCloth would set the mesh before them.
    cloth.SetMesh(PPtr<Mesh>(mesh));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(spec.cells + 1, cloth.GetKitCloth()->GetAttachmentCount());

    StepCloth(cloth, 150);
    cloth.ProcessMeshData();
    const ClothMeshData& data = cloth.GetMeshData();
    const uint32_t welded = uint32_t(GridPointCount(spec));
    EXPECT_FALSE(cloth.IsTorn());
    EXPECT_EQ(welded, data.simulationVertexCount);
    // The top row stays at the pins; the sheet hangs about its length below them.
    for (int column = 0; column <= spec.cells; ++column)
        EXPECT_NEAR(0.0f, cloth.GetVertices()[size_t(column)].y, 0.05f) << column;
    // The sheet is 1 long, so the bounds let folds or swinging shorten it to 0.85 and its weight
    // stretch it to 1.3.
    const float lowest = LowestY(cloth.GetVertices(), welded);
    EXPECT_LT(lowest, -0.85f);
    EXPECT_GT(lowest, -1.3f);

    // A hard pull on the lower half tears it: the kit adds vertices within the reserved room.
    for (int i = 0; i < 10; ++i)
    {
        cloth.AddForceAtPosition({0, -200, 0}, {0, -1, 0}, 0.6f, 0);
        StepCloth(cloth, 1);
    }
    EXPECT_TRUE(cloth.IsTorn());
    // The kit's count moves with the step itself, while simulationVertexCount is compared only
    // after ProcessMeshData below. With 81 welded vertices the reserved room ends at 162.
    EXPECT_GT(data.kitVertexCount, welded);
    EXPECT_LE(data.kitVertexCount, 2 * welded);
    cloth.ProcessMeshData();
    EXPECT_EQ(data.kitVertexCount, data.simulationVertexCount);
    EXPECT_TRUE(AllFinite(cloth.GetVertices(), data.simulationVertexCount));
    // The parent may be a torn vertex itself, but as it has a smaller index, following parents
    // ends at one of the 81 original vertices; 83 could lead to 81 and from there to 5.
    for (uint32_t i = welded; i < data.simulationVertexCount; ++i)
        EXPECT_LT(data.parentIndices[i], i) << "a torn vertex names the vertex it came from";
    // A torn cloth holds no pressure.
    cloth.SetPressure(2.0f);
    EXPECT_EQ(0u, cloth.GetKitCloth()->GetFlags() & kKitClothPressure);
    // Detaching lets it fall.
    cloth.DetachFromCollider(&box);
    EXPECT_EQ(0, cloth.GetKitCloth()->GetAttachmentCount());
}

TEST_F(ClothTest, ATornSeamedClothDrawsEveryCornerFromTheVertexItNowStandsFor)
{
    GameObject& pin = MakeObject("pin", {0, 0, 0}, false);
    BoxCollider& box = Add<BoxCollider>(pin);
    box.SetSize({2.0f, 0.05f, 0.2f});
    box.SetIsTrigger(true);
    GridSpec spec;
    spec.cells = 8;
    spec.seam = kSeam;
    GameObject& object = MakeObject("cloth", {0, 0, 0}, false);
    InteractiveCloth& cloth = Add<InteractiveCloth>(object);
    cloth.SetThickness(0.01f);
    cloth.SetTearFactor(1.0f);
    InteractiveCloth::AttachmentList attachments(1);
    attachments[0].m_Collider = PPtr<Collider>(&box);
    cloth.SetAttachedColliders(attachments);
    cloth.SetMesh(PPtr<Mesh>(MakeGridMesh(spec)));
    const ClothMeshData& data = cloth.GetMeshData();
    ASSERT_TRUE(data.split);
    // Copied before anything tears, because data goes on changing with the cloth. It is 90 here:
    // 81 grid points and 9 copies of the middle column.
    const uint32_t meshVertices = data.renderVertexCount;
    StepCloth(cloth, 50);
    for (int i = 0; i < 10; ++i)
    {
        cloth.AddForceAtPosition({0, -200, 0}, {0, -1, 0}, 0.6f, 0);
        StepCloth(cloth, 1);
        // Run after each step rather than once at the end, so that new tears can come in on top of
        // a layout that earlier tears have already extended.
        cloth.ProcessMeshData();
    }
    ASSERT_TRUE(cloth.IsTorn());
    // Each torn vertex got a render vertex of its own, and every render triangle corner names the
    // render vertex of the simulated vertex the kit's triangle has there.
    EXPECT_GT(data.renderVertexCount, meshVertices);
    EXPECT_EQ(data.renderVertexCount, data.weldMap.size());
    ASSERT_EQ(data.simulationIndexCount, data.renderIndexCount);
    // Traced for one corner: if the kit now has torn vertex 81 there, the render corner must name
    // a render vertex whose weld map entry is 81. If it kept its old render vertex, the triangle
    // would stay joined across the tear.
    for (uint32_t i = 0; i < data.renderIndexCount; ++i)
        ASSERT_EQ(data.simulationIndices[i], data.weldMap[data.renderIndices[i]]) << i;
    for (uint32_t r = 0; r < data.renderVertexCount; ++r)
        EXPECT_VECTOR_NEAR(data.simulationPositions[data.weldMap[r]], data.renderPositions[r], 0.0f);
}

TEST_F(ClothTest, AClothPushesTheBodyItFallsOnOnlyWithTwoWayCollision)
{
    // A hanging sheet falls edge first onto a weightless body at rest 0.2 m below it: with the
    // collision response 0 the body does not feel the cloth and stays still; above 0 the cloth
    // pushes it down.
    float x = 0.0f;
    for (float response : {0.0f, 1.0f})
    {
        // The first pair stays in the scene, so the second is set up 10 units away, where the two
        // cannot touch.
        x += 10.0f;
        GameObject& block = MakeObject("block", {x, -1.3f, 0.0f}, true);
        // The block is 0.2 high around y = -1.3, so its top is at -1.2, and the sheet's lower edge
        // starts at -1.
        Add<BoxCollider>(block).SetSize({2.0f, 0.2f, 2.0f});
        Rigidbody& body = *block.GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(GridSpec()), {x, 0.0f, 0.0f});
        cloth.SetCollisionResponse(response);
        StepCloth(cloth, 50);
        if (response == 0.0f)
        {
            // Exact zeros: with gravity off for the body, even a tiny change would have to come
            // from the cloth.
            EXPECT_EQ(0.0f, body.GetVelocity().y) << "one-way";
            EXPECT_EQ(-1.3f, PositionOf(block).y) << "one-way";
        }
        else
            EXPECT_LT(PositionOf(block).y, -1.3f - 1e-3f) << "two-way";
    }
}

TEST_F(ClothTest, AttachingToAColliderWithoutAShapeDoesNothing)
{
    GameObject& pin = MakeObject("pin", {0, 0, 0}, false);
    BoxCollider& box = Add<BoxCollider>(pin);
    // An inactive object leaves the box without a physics shape, though the component still exists
    // and the pointer is valid.
    pin.SetActive(false);
    InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(GridSpec()));
    cloth.AttachToCollider(&box, false, false);
    EXPECT_EQ(0, cloth.GetKitCloth()->GetAttachmentCount());
    cloth.AttachToCollider(nullptr, false, false);
    EXPECT_EQ(0, cloth.GetKitCloth()->GetAttachmentCount());
}

// ---- stored form

class ClothFileTest : public ClothTest
{
protected:
    void SetUp() override
    {
        ClothTest::SetUp();
        m_Folder = MakeTemporaryFolder("orbel-cloth-");
    }
    void TearDown() override
    {
        ClothTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }

    std::string Write(const std::vector<Object*>& objects)
    {
        // The counter goes up before it is used, so writing the same objects twice gives level1
        // and level2, and one can be patched while the other stays as written.
        const std::string path = m_Folder + "/level" + std::to_string(++m_Files);
        WriteLevelFile(path, {}, objects);
        return path;
    }

    // The file with the 32-bit word after the first occurrence of the marker's bytes replaced.
    static void PatchAfter(const std::string& path, float marker, uint32_t value)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        char pattern[4];
        // The pattern and the new word use this machine's byte order, so the search relies on the
        // file storing its numbers the same way. The marker must not occur earlier in the file,
        // and four bytes must follow it.
        std::memcpy(pattern, &marker, 4);
        auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
        // A failed assertion leaves only this function, so the calling test carries on with the
        // file as it was and is still marked as failed.
        ASSERT_NE(bytes.end(), at);
        std::memcpy(&*(at + 4), &value, 4);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    // Returns the first object in the list whose class ID equals T's, or null. A derived class
    // with an ID of its own does not match, and the cast relies on the exact ID.
    template<class T>
    static T* Find(const std::vector<Object*>& objects)
    {
        for (Object* object : objects)
            if (object->GetClassID() == T::kClassID)
                return static_cast<T*>(object);
        return nullptr;
    }

    std::string m_Folder;
    int m_Files = 0;
};

TEST_F(ClothFileTest, AStoredClothLoadsItsSettingsAndAttachmentsAndRefusesCountsBeyondItsBytes)
{
    GridSpec spec;
    Mesh* mesh = MakeGridMesh(spec);
    GameObject& pin = MakeObject("pin", {0, 0, 0}, false);
    BoxCollider& box = Add<BoxCollider>(pin);
    box.SetSize({2.0f, 0.05f, 0.2f});
    GameObject& object = MakeObject("cloth", {0, 0, 0}, false);
    InteractiveCloth& cloth = Add<InteractiveCloth>(object);
    cloth.SetBendingStiffness(0.25f);
    cloth.SetFriction(0.75f);
    cloth.SetAttachmentResponse(0.5f);
    // A value no other field has, just before the attachment count.
    const float marker = 0.123456f;
    cloth.SetTearFactor(marker);
    // Both entries name the same collider but set different flags, so entries in the wrong order
    // or flags read into the wrong field show up.
    InteractiveCloth::AttachmentList attachments(2);
    attachments[0].m_Collider = PPtr<Collider>(&box);
    attachments[0].m_Tearable = true;
    attachments[1].m_Collider = PPtr<Collider>(&box);
    attachments[1].m_TwoWayInteraction = true;
    cloth.SetAttachedColliders(attachments);
    cloth.SetMesh(PPtr<Mesh>(mesh));
    cloth.SetEnabled(false);
    // The transforms, the collider and the mesh go in with the cloth, so that its references lead
    // to objects in the same file.
    const std::vector<Object*> all = {&pin, pin.GetComponent<Transform>(), &box, &object, object.GetComponent<Transform>(), &cloth, mesh};
    const std::string good = Write(all);
    const std::string bad = Write(all);
    // Turns the stored count from 2 into 1000000, far more entries than the file has bytes for.
    PatchAfter(bad, marker, 1000000);
    DestroyGameObjectHierarchy(pin);
    DestroyGameObjectHierarchy(object);
    DeleteObjectNow(mesh);

    ClearLog();
    const std::vector<Object*> loaded = ReadLevelFile(good);
    InteractiveCloth* read = Find<InteractiveCloth>(loaded);
    ASSERT_NE(nullptr, read);
    EXPECT_FLOAT_EQ(0.25f, read->GetBendingStiffness());
    EXPECT_FLOAT_EQ(0.75f, read->GetFriction());
    EXPECT_FLOAT_EQ(0.5f, read->GetAttachmentResponse());
    EXPECT_FLOAT_EQ(marker, read->GetTearFactor());
    ASSERT_EQ(2u, read->GetAttachedColliders().size());
    EXPECT_TRUE(read->GetAttachedColliders()[0].m_Tearable);
    EXPECT_FALSE(read->GetAttachedColliders()[0].m_TwoWayInteraction);
    EXPECT_TRUE(read->GetAttachedColliders()[1].m_TwoWayInteraction);
    EXPECT_EQ(Find<BoxCollider>(loaded), read->GetAttachedColliders()[0].m_Collider.Resolve());
    // Loaded disabled: built, asleep, one suspension; enabling wakes it.
    ASSERT_NE(nullptr, read->GetKitCloth());
    EXPECT_EQ(1, read->GetSuspendCount());
    EXPECT_TRUE(read->GetKitCloth()->IsSleeping());
    read->SetEnabled(true);
    EXPECT_FALSE(read->GetKitCloth()->IsSleeping());
    EXPECT_EQ(0, read->GetSuspendCount());

    const std::vector<Object*> patched = ReadLevelFile(bad);
    InteractiveCloth* refused = Find<InteractiveCloth>(patched);
    // Two outcomes are accepted: the cloth is missing from the result, or it is there with no
    // attachments.
    if (refused != nullptr)
    {
        EXPECT_TRUE(refused->GetAttachedColliders().empty());
    }
    EXPECT_FALSE(LoggedErrors().empty());
}

// ---- skinned cloth

TEST_F(ClothTest, ASkinnedClothStaysOutOfTheCollisionSpheresBehindItsTargets)
{
    // Pushed hard against its normals (+Z), each particle goes back as far as its 0.2 reach, or
    // to the front of its sphere: the radius plus the sphere distance behind the target is the
    // centre, so the sphere ends the sphere distance behind it.
    const struct
    {
        // The expected value is the smaller of the 0.2 reach and the sphere distance, unless the
        // radius is 0, which switches the sphere off. For 0.5 and 0.1 the centre is 0.6 behind and
        // the front 0.1. For 0.05 and 0.5 the sphere begins beyond the reach, so the reach decides
        // at 0.2.
        float radius, distance, behind;
    } cases[] = {{0.0f, 0.0f, 0.2f}, {0.5f, 0.0f, 0.0f}, {0.5f, 0.1f, 0.1f}, {0.05f, 0.5f, 0.2f}};
    Time().SetCaptureFramerate(20);
    for (const auto& c : cases)
    {
        Mesh* mesh = MakeGridMesh(GridSpec());
        static const char* const kParts[] = {"Transform", "SkinnedMeshRenderer", nullptr};
        GameObject& object = CreateGameObject("character", kParts);
        object.GetComponent<SkinnedMeshRenderer>()->SetMesh(PPtr<Mesh>(mesh));
        SkinnedCloth& cloth = Add<SkinnedCloth>(object);
        // The first number is the reach and the last two are the sphere's radius and distance. The
        // list is sized from the cloth's own, since another length is refused.
        std::vector<ClothConstrainCoefficients> coefficients(cloth.GetCoefficients().size(), {0.2f, 0.0f, c.radius, c.distance});
        cloth.SetCoefficients(coefficients.data(), coefficients.size());
        std::vector<Vector3f> targets(mesh->GetVertexCount());
        mesh->GetVertices(targets.data());
        struct SkinnedVertex
        {
            Vector3f position;
            Vector3f normal;
        };
        std::vector<SkinnedVertex> buffer(targets.size());
        cloth.SetExternalAcceleration({0, 0, -200});
        for (int i = 0; i < 6; ++i)
        {
            Time().Update();
            cloth.LateUpdate();
            // The buffer carries data both ways: targets go in and the cloth's positions come out.
            // Without the refill, the cloth's last positions would become its next targets, and it
            // could creep further away in each frame.
            for (size_t v = 0; v < buffer.size(); ++v)
                buffer[v] = {targets[v], {0, 0, 1}};
            cloth.UpdateSkinnedClothFromSkin(&buffer[0].position, &buffer[0].normal, nullptr, int(sizeof(SkinnedVertex)));
            PhysicsClothFrameStep();
        }
        float behind = 0.0f;
        for (size_t v = 0; v < buffer.size(); ++v)
            behind = std::max(behind, targets[v].z - buffer[v].position.z);
        EXPECT_NEAR(c.behind, behind, 0.01f) << c.radius << " " << c.distance;
        DestroyGameObjectHierarchy(object);
    }
}

TEST_F(ClothTest, ASkinnedClothStaysWithinTheFadedReachOfItsTargets)
{
    GridSpec spec;
    Mesh* mesh = MakeGridMesh(spec);
    static const char* const kParts[] = {"Transform", "SkinnedMeshRenderer", nullptr};
    GameObject& object = CreateGameObject("character", kParts);
    SkinnedMeshRenderer& renderer = *object.GetComponent<SkinnedMeshRenderer>();
    renderer.SetMesh(PPtr<Mesh>(mesh));
    SkinnedCloth& cloth = Add<SkinnedCloth>(object);
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(&cloth, renderer.GetCloth());
    EXPECT_EQ(GetClothSceneSlot(0), cloth.GetKitScene());
    EXPECT_NE(0u, cloth.GetKitCloth()->GetFlags() & kKitClothDisableCollision);

    // One coefficient per welded vertex, (0.05, 0, 0.5, 0) each.
    const size_t count = size_t(GridPointCount(spec));
    ASSERT_EQ(count, cloth.GetCoefficients().size());
    EXPECT_EQ(0.05f, cloth.GetCoefficients()[0].maxDistance);
    EXPECT_EQ(0.5f, cloth.GetCoefficients()[0].collisionSphereRadius);
    // One coefficient short, 24 for 25 vertices. The whole list must be refused, leaving 0.05 in
    // place, rather than applied to the vertices it covers.
    std::vector<ClothConstrainCoefficients> coefficients(count - 1);
    for (ClothConstrainCoefficients& c : coefficients)
        c.maxDistance = 0.2f;
    ClearLog();
    cloth.SetCoefficients(coefficients.data(), coefficients.size());
    EXPECT_TRUE(LoggedError("Number of coefficients must match number of vertices!"));
    EXPECT_EQ(0.05f, cloth.GetCoefficients()[0].maxDistance);
    // Fills the added entry from the first one, so it too has a reach of 0.2. That last entry is
    // the one checked below.
    coefficients.resize(count, coefficients[0]);
    cloth.SetCoefficients(coefficients.data(), coefficients.size());
    EXPECT_EQ(0.2f, cloth.GetCoefficients()[count - 1].maxDistance);

    // The skinned buffer the renderer would hand over: positions and normals, 24 bytes apart.
    struct SkinnedVertex
    {
        Vector3f position;
        Vector3f normal;
    };
    std::vector<Vector3f> targets(mesh->GetVertexCount());
    mesh->GetVertices(targets.data());
    std::vector<SkinnedVertex> buffer(targets.size());
    // Frames of 0.05 s: a strong push along +Z against the targets holding the cloth.
    Time().SetCaptureFramerate(20);
    cloth.SetExternalAcceleration({0, 0, 200});
    // The clock moves first, so that the fade advances by this frame's time; the targets go in
    // before the cloth step that holds the particles to them.
    auto frame = [&] {
        Time().Update();
        cloth.LateUpdate();
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = {targets[i], {0, 0, 1}};
        cloth.UpdateSkinnedClothFromSkin(&buffer[0].position, &buffer[0].normal, nullptr, int(sizeof(SkinnedVertex)));
        PhysicsClothFrameStep();
    };
    auto farthest = [&] {
        float distance = 0.0f;
        for (size_t i = 0; i < buffer.size(); ++i)
            distance = std::max(distance, Magnitude(buffer[i].position - targets[i]));
        return distance;
    };
    for (int i = 0; i < 3; ++i)
        frame();
    ASSERT_FLOAT_EQ(0.05f, Time().GetDeltaTime());
    // Faded out at once (which disables it), then fading in over 0.2 s: two frames reach 0.5,
    // and every reach is halved.
    cloth.SetEnabledFading(false, 0.0f);
    // Runs the fade without a whole frame; a fade time of 0 must be finished after this one call.
    cloth.LateUpdate();
    EXPECT_FALSE(cloth.GetEnabled());
    cloth.SetEnabledFading(true, 0.2f);
    EXPECT_TRUE(cloth.GetEnabled());
    frame();
    // Each frame adds 0.05 / 0.2 = 0.25, so the fade goes to 0.25 and then 0.5, and the reach of
    // 0.2 shrinks to 0.1.
    frame();
    ASSERT_FLOAT_EQ(0.5f, cloth.GetFade());
    EXPECT_NEAR(0.1f, farthest(), 1e-3f);
    // The fade goes on to 0.75 and 1, and the third frame checks that it stops there.
    for (int i = 0; i < 3; ++i)
        frame();
    ASSERT_EQ(1.0f, cloth.GetFade());
    EXPECT_NEAR(0.2f, farthest(), 1e-3f) << "the push carries the cloth to the end of its reach";

    // Fading out over 0.1 s disables the component and unlinks the renderer.
    cloth.SetEnabledFading(false, 0.1f);
    // Each frame takes off 0.05 / 0.1 = 0.5, so two frames reach 0 and the third must not take the
    // fade below it.
    frame();
    frame();
    frame();
    EXPECT_EQ(0.0f, cloth.GetFade());
    EXPECT_FALSE(cloth.GetEnabled());
    EXPECT_EQ(nullptr, renderer.GetCloth());
}
