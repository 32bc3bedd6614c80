#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/BoxCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/MemoryStream.h"
#include "Physics/MeshCollider.h"
#include "Physics/MeshCooking.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsReports.h"
#include "Physics/RaycastHit.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"

#include "Foundation/Math/Ray.h"
#include "Foundation/Math/Vector2.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Renderers/MeshFilter.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <cstring>
#include <filesystem>
#include <thread>

namespace
{
// Two triangles of a 2 x 2 square in the y = 0 plane, wound to face +Y, each with vertices of its
// own (so the shared corners weld) and texture coordinates that no plane through the positions
// gives.
const Vector3f kSquare[6] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}};
const Vector2f kSquareUV[6] = {{0.1f, 0.2f}, {0.9f, 0.3f}, {0.4f, 0.8f}, {0.5f, 0.5f}, {0.2f, 0.9f}, {0.7f, 0.1f}};
const int32_t kSquareTriangles[6] = {0, 1, 2, 3, 4, 5};

// The eight corners of a unit box about the origin and its twelve triangles.
const Vector3f kBoxCorners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                 {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
const int32_t kBoxTriangles[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                   3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

Vector3f Normal(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Normalize(Cross(b - a, c - a));
}

class MeshColliderTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_Folder = MakeTemporaryFolder("orbel-meshcollider-");
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }

    static Mesh* NewMesh(const Vector3f* positions, uint32_t count, const int32_t* indices, uint32_t indexCount,
                         int topology = kTopologyTriangles, const Vector2f* uv = nullptr)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->OnLoadedOrCreated(kDidCopyOrCreate);
        mesh->SetVertices(positions, count);
        if (uv != nullptr)
            mesh->SetUv(0, uv, count);
        EXPECT_TRUE(mesh->SetIndicesFromScript(indices, indexCount, 0, topology));
        return mesh;
    }
    static Mesh* NewSquare() { return NewMesh(kSquare, 6, kSquareTriangles, 6, kTopologyTriangles, kSquareUV); }

    // A game object at the position and scale with a mesh collider on the mesh.
    MeshCollider& MakeMeshCollider(const char* name, Mesh* mesh, const Vector3f& position, const Vector3f& scale = {1, 1, 1},
                                   bool convex = false)
    {
        GameObject& object = MakeObject(name, position, false);
        TransformOf(object).SetLocalScale(scale);
        MeshCollider& collider = Add<MeshCollider>(object);
        collider.SetConvex(convex);
        collider.SetSharedMesh(PPtr<Mesh>(mesh));
        return collider;
    }

    // Writes the game objects with their components and the meshes into one level file as the
    // data builder does, destroys them, and loads the file back (read and woken as a level is).
    std::vector<Object*> WriteAndLoadLevel(const std::vector<GameObject*>& objects, const std::vector<Mesh*>& meshes)
    {
        const std::string path = m_Folder + "/level" + std::to_string(++m_Files);
        return ::WriteAndLoadLevel(path, objects, std::vector<Object*>(meshes.begin(), meshes.end()), [&] {
            for (GameObject* object : objects)
                DestroyGameObjectHierarchy(*object);
            for (Mesh* mesh : meshes)
                DeleteObjectNow(mesh);
            ClearLog();
        });
    }

    template<class T>
    static std::vector<T*> OfClass(const std::vector<Object*>& objects)
    {
        std::vector<T*> found;
        for (Object* object : objects)
            if (object->GetClassID() == T::kClassID)
                found.push_back(static_cast<T*>(object));
        return found;
    }

    static bool RayDown(const Vector3f& from, RaycastHit& hit)
    {
        return GetPhysicsManager().Raycast(Ray{from, {0, -1, 0}}, kInfinity, hit, -1);
    }

    std::string m_Folder;
    int m_Files = 0;
};
} // namespace

// ---- the stream

TEST(MemoryStreamTest, GrowsInStepsOfItsOwnAndZeroesWhatItAdds)
{
    const struct
    {
        std::vector<size_t> stores;
        size_t capacity;
    } cases[] = {
        {{1}, 4096},
        {{4096}, 4096},
        {{10, 4086}, 8192},          // a store that would fill the buffer exactly grows it
        {{5000}, 10000},             // more than a step at once: twice the store
        {{4095, 1}, 8192},
        {{10, 5000}, 4096 + 10000},
    };
    for (const auto& c : cases)
    {
        MemoryStream stream(nullptr, 0);
        size_t written = 0;
        for (size_t store : c.stores)
        {
            const std::vector<uint8_t> bytes(store, 0xAB);
            stream.StoreBuffer(bytes.data(), bytes.size());
            written += store;
        }
        EXPECT_EQ(c.capacity, stream.GetCapacity()) << c.stores.size() << " " << c.stores.back();
        ASSERT_EQ(written, stream.GetWritePosition());
        for (size_t i = written; i < stream.GetCapacity(); ++i)
            ASSERT_EQ(0, stream.GetBuffer()[i]) << "byte " << i << " past the written ones";
    }
}

TEST(MemoryStreamTest, ReadsStopAtTheBytesWrittenAndARefusedReadGivesZero)
{
    MemoryStream stream(nullptr, 64);
    EXPECT_EQ(0u, stream.ReadDword()) << "nothing written yet, whatever the capacity";
    stream.StoreDword(0xDEADBEEFu).StoreWord(7).StoreFloat(2.5f).StoreDouble(-1.25).StoreByte(9);
    EXPECT_EQ(0xDEADBEEFu, stream.ReadDword());
    EXPECT_EQ(7u, stream.ReadWord());
    EXPECT_EQ(2.5f, stream.ReadFloat());
    EXPECT_EQ(-1.25, stream.ReadDouble());
    const size_t position = stream.GetReadPosition();
    EXPECT_EQ(0u, stream.ReadDword()) << "one byte left: the read is refused";
    EXPECT_EQ(position, stream.GetReadPosition());
    uint8_t block[2] = {5, 5};
    EXPECT_FALSE(stream.ReadBuffer(block, 2));
    EXPECT_EQ(5, block[0]) << "a refused block read copies nothing";
    EXPECT_EQ(9, stream.ReadByte());
    EXPECT_EQ(0, stream.ReadByte());
    EXPECT_EQ(0.0, stream.ReadDouble());
}

TEST(MemoryStreamTest, AStreamOverTheCallersBytesCopiesThemBeforeGrowing)
{
    std::vector<uint8_t> caller = {1, 2, 3, 4};
    {
        MemoryStream stream(caller.data(), caller.size());
        EXPECT_FALSE(stream.OwnsBuffer());
        EXPECT_EQ(1, stream.ReadByte());
        stream.StoreByte(5);
        EXPECT_TRUE(stream.OwnsBuffer());
        EXPECT_NE(caller.data(), stream.GetBuffer());
        uint8_t rest[4] = {};
        EXPECT_TRUE(stream.ReadBuffer(rest, 4));
        EXPECT_EQ((std::vector<uint8_t>{2, 3, 4, 5}), std::vector<uint8_t>(rest, rest + 4));
    }
    // The stream neither freed nor wrote the caller's bytes (the sanitizer run sees a bad free).
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), caller);
}

// ---- cooking and the cooked stream

TEST_F(MeshColliderTest, CookedStreamsFromFilesAreCheckedBeforeTheyAreRead)
{
    Mesh* square = NewSquare();
    MemoryStream cooked(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    ASSERT_TRUE(CookCollisionMesh(*square, false, identity, 0, cooked));
    const std::vector<uint8_t> good(cooked.GetBuffer(), cooked.GetBuffer() + cooked.GetWritePosition());
    // Header words: version, kind, point count, index count, spare; then the points and indices.
    auto patched = [&](size_t word, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + 4 * word, &value, 4);
        return bytes;
    };
    std::vector<uint8_t> badIndex = good;
    const uint16_t beyond = 4; // the welded square keeps four points
    std::memcpy(badIndex.data() + good.size() - 2, &beyond, 2);
    std::vector<uint8_t> nanPoint = good;
    const float nan = kNaN;
    std::memcpy(nanPoint.data() + 20, &nan, 4);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool convex;
        const char* message;
    } cases[] = {
        {"wrong version", patched(0, 2), false, "version"},
        {"convex stream as triangles", patched(1, 1), false, "no triangle mesh"},
        {"triangle stream as convex", good, true, "no convex mesh"},
        {"points beyond the bytes", patched(2, 1000), false, "beyond its bytes"},
        {"indices beyond the bytes", patched(3, 3000), false, "beyond its bytes"},
        {"huge point count", patched(2, 0xFFFFFFFFu), false, "out of range"},
        {"index count not in threes", patched(3, 5), false, "out of range"},
        {"index beyond the points", badIndex, false, "index beyond"},
        {"point not finite", nanPoint, false, "not finite"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), false, "beyond its bytes"},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12), false, "too short"},
    };
    KitSDK& sdk = *GetPhysicsSDK();
    for (const auto& c : cases)
    {
        ClearLog();
        std::vector<uint8_t> bytes = c.bytes;
        MemoryStream stream(bytes.data(), bytes.size());
        EXPECT_EQ(nullptr, CreateCollisionMeshFromStream(c.convex, stream)) << c.name;
        EXPECT_TRUE(LoggedError(c.message)) << c.name;
    }
    EXPECT_EQ(0, sdk.GetTriangleMeshCount());
    EXPECT_EQ(0, sdk.GetConvexMeshCount());
    std::vector<uint8_t> bytes = good;
    MemoryStream stream(bytes.data(), bytes.size());
    void* mesh = CreateCollisionMeshFromStream(false, stream);
    EXPECT_NE(nullptr, mesh);
    ReleaseCollisionMesh(false, mesh);
    EXPECT_EQ(0, sdk.GetTriangleMeshCount());
}

TEST_F(MeshColliderTest, MeshesThatCannotBeCookedLogWhyAndGetNoShape)
{
    // Loaded from the writer's level file, as the player meets them.
    const Vector3f line[2] = {{0, 0, 0}, {1, 0, 0}};
    const int32_t lineIndices[2] = {0, 1};
    Mesh* lines = NewMesh(line, 2, lineIndices, 2, kTopologyLines);
    Mesh* locked = NewSquare();
    locked->SetIsReadable(false);
    GameObject& first = MakeMeshCollider("Lines", lines, {0, 0, 0}).GetGameObject();
    GameObject& second = MakeMeshCollider("Locked", locked, {5, 0, 0}).GetGameObject();
    const std::vector<Object*> loaded = WriteAndLoadLevel({&first, &second}, {lines, locked});
    const std::vector<MeshCollider*> colliders = OfClass<MeshCollider>(loaded);
    ASSERT_EQ(2u, colliders.size());
    for (MeshCollider* collider : colliders)
    {
        ASSERT_NE(nullptr, collider->GetSharedMeshPPtr().Resolve()) << collider->GetGameObject().GetName();
        EXPECT_EQ(nullptr, collider->GetShape()) << collider->GetGameObject().GetName();
    }
    EXPECT_TRUE(LoggedError("Failed to extract collision data: non-triangle mesh."));
    EXPECT_TRUE(LoggedError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"));

    // A mesh whose vertices were cut below what its triangles name.
    ClearLog();
    Mesh* cut = NewSquare();
    cut->ResizeVertices(3, cut->GetAvailableChannels());
    MeshCollider& collider = MakeMeshCollider("Cut", cut, {0, 0, 0});
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(LoggedError("Failed to extract collision data: the mesh's indices name vertices it does not have."));
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices, remap;
    EXPECT_FALSE(ExtractCollisionMeshData(*cut, vertices, indices, remap));
}

TEST_F(MeshColliderTest, UnitScaleSharesTheMeshsCookedMeshAndScaleCooksAPrivateOne)
{
    Mesh* square = NewSquare();
    GameObject& plain = MakeMeshCollider("Plain", square, {0, 0, 0}).GetGameObject();
    GameObject& doubled = MakeMeshCollider("Doubled", square, {10, 0, 0}, {2, 2, 2}).GetGameObject();
    const std::vector<Object*> loaded = WriteAndLoadLevel({&plain, &doubled}, {square});
    Mesh* mesh = OfClass<Mesh>(loaded).at(0);
    MeshCollider* unit = nullptr;
    MeshCollider* scaled = nullptr;
    for (MeshCollider* collider : OfClass<MeshCollider>(loaded))
        (std::string(collider->GetGameObject().GetName()) == "Plain" ? unit : scaled) = collider;
    ASSERT_TRUE(unit != nullptr && scaled != nullptr);
    ASSERT_NE(nullptr, unit->GetShape());
    ASSERT_NE(nullptr, scaled->GetShape());
    KitSDK& sdk = *GetPhysicsSDK();
    EXPECT_TRUE(unit->UsesSharedCookedMesh());
    EXPECT_EQ(mesh->GetCollisionMeshCache().triangleMesh, unit->GetShape()->GetTriangleMesh());
    EXPECT_FALSE(scaled->UsesSharedCookedMesh());
    EXPECT_NE(unit->GetShape()->GetTriangleMesh(), scaled->GetShape()->GetTriangleMesh());
    EXPECT_EQ(2, sdk.GetTriangleMeshCount());

    // The scale is in the private mesh: the doubled square reaches to x 14, the plain one to 2.
    RaycastHit hit;
    EXPECT_TRUE(RayDown({13.9f, 5, 1}, hit));
    EXPECT_EQ(scaled, hit.collider);
    EXPECT_FALSE(RayDown({14.1f, 5, 1}, hit));
    EXPECT_TRUE(RayDown({1.9f, 5, 1}, hit));
    EXPECT_FALSE(RayDown({2.1f, 5, 1}, hit));

    // Disabling the scaled collider releases its own mesh; scaling the other cooks one for it.
    scaled->SetEnabled(false);
    EXPECT_EQ(nullptr, scaled->GetShape());
    EXPECT_EQ(1, sdk.GetTriangleMeshCount());
    scaled->SetEnabled(true);
    EXPECT_EQ(2, sdk.GetTriangleMeshCount());
    TransformOf(unit->GetGameObject()).SetLocalScale({3, 1, 3});
    EXPECT_FALSE(unit->UsesSharedCookedMesh());
    EXPECT_TRUE(RayDown({5.9f, 5, 1}, hit));
    EXPECT_EQ(unit, hit.collider);
    EXPECT_EQ(3, sdk.GetTriangleMeshCount()) << "the shared mesh stays with the mesh";

    // A changed mesh keeps its shapes but cooks new ones privately, even unscaled.
    TransformOf(unit->GetGameObject()).SetLocalScale({1, 1, 1});
    EXPECT_TRUE(unit->UsesSharedCookedMesh());
    std::vector<Vector3f> moved(kSquare, kSquare + 6);
    for (Vector3f& p : moved)
        p.y = 1.0f;
    mesh->SetVertices(moved.data(), 6);
    EXPECT_TRUE(mesh->IsCollisionMeshStale());
    MeshCollider& late = MakeMeshCollider("Late", mesh, {-10, 0, 0});
    EXPECT_FALSE(late.UsesSharedCookedMesh());
    EXPECT_TRUE(RayDown({-9, 5, 1}, hit));
    EXPECT_NEAR(1.0f, hit.point.y, 1e-4f);

    // Deleting the mesh takes every shape on it away, then its shared cooked mesh.
    DeleteObjectNow(mesh);
    EXPECT_EQ(nullptr, unit->GetShape());
    EXPECT_EQ(nullptr, scaled->GetShape());
    EXPECT_EQ(nullptr, late.GetShape());
    EXPECT_EQ(0, sdk.GetTriangleMeshCount());
}

TEST_F(MeshColliderTest, SettingTheSameMeshChangesNothingAndADisabledColliderWaits)
{
    Mesh* square = NewSquare();
    MeshCollider& collider = MakeMeshCollider("Square", square, {0, 0, 0});
    KitShape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    collider.SetSharedMesh(PPtr<Mesh>(square));
    EXPECT_EQ(shape, collider.GetShape());

    Mesh* other = NewSquare();
    collider.SetEnabled(false);
    collider.SetSharedMesh(PPtr<Mesh>(other));
    EXPECT_EQ(nullptr, collider.GetShape());
    collider.SetSharedMesh(PPtr<Mesh>(square));
    collider.SetEnabled(true);
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(square->GetCollisionMeshCache().triangleMesh, collider.GetShape()->GetTriangleMesh())
        << "the last mesh given while disabled";
    EXPECT_EQ(nullptr, other->GetCollisionMeshCache().triangleMesh);

    // A collider added to a game object with a mesh filter takes the filter's mesh.
    GameObject& filtered = MakeObject("Filtered", {0, 0, 0}, false);
    Add<MeshFilter>(filtered).SetSharedMesh(PPtr<Mesh>(other));
    MeshCollider& fromFilter = Add<MeshCollider>(filtered);
    EXPECT_EQ(other, fromFilter.GetSharedMeshPPtr().Resolve());
    EXPECT_NE(nullptr, fromFilter.GetShape());
}

TEST_F(MeshColliderTest, MirroredTransformsCookTrianglesTurnedRound)
{
    Mesh* square = NewSquare();
    GameObject& mirror = MakeObject("Mirror", {0, 0, 0}, false);
    TransformOf(mirror).SetLocalScale({-1, 1, 1});
    Matrix4x4f scale;
    const int kind = TransformOf(mirror).CalculateScaleMatrix(scale);
    ASSERT_NE(0, kind & kOddNegativeScaleTransform);
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(CookCollisionMesh(*square, false, scale, kind, stream));
    KitCookedMesh cooked;
    const char* problem = nullptr;
    ASSERT_TRUE(KitReadCookedMesh(stream, false, cooked, problem));
    ASSERT_EQ(6u, cooked.indices.size());
    for (int t = 0; t < 2; ++t)
    {
        const uint16_t* corner = &cooked.indices[size_t(t) * 3];
        // Mirrored points wound as before would face down.
        SCOPED_TRACE(t);
        EXPECT_VECTOR_NEAR(Vector3f({0, 1, 0}), Normal(cooked.points[corner[0]], cooked.points[corner[1]], cooked.points[corner[2]]), 1e-6f);
    }
}

TEST_F(MeshColliderTest, ARayOnAMeshGivesItsTriangleAndTextureCoordinate)
{
    Mesh* square = NewSquare();
    MeshCollider& plain = MakeMeshCollider("Plain", square, {0, 0, 0});
    MeshCollider& mirrored = MakeMeshCollider("Mirrored", square, {0, 0, 10}, {-1, 1, 1});
    BoxCollider& box = Add<BoxCollider>(MakeObject("Box", {20, 0, 0}, false));
    // Expected values by hand: the point's weights on the triangle's corners, and the
    // coordinates of those corners mixed with them.
    const struct
    {
        Vector3f local; // on the square
        uint32_t triangle;
        Vector2f uv;      // weights of the second and third corners
        Vector2f texture; // kSquareUV mixed
    } cases[] = {
        {{0.5f, 0, 0.25f}, 0, {0.125f, 0.25f}, {0.275f, 0.3625f}},
        {{1.5f, 0, 1.0f}, 1, {0.25f, 0.25f}, {0.475f, 0.5f}},
        {{1.0f, 0, 1.5f}, 1, {0.5f, 0.25f}, {0.4f, 0.6f}},
    };
    for (const auto& c : cases)
        for (MeshCollider* collider : {&plain, &mirrored})
        {
            const bool mirror = collider == &mirrored;
            const Vector3f world = {mirror ? -c.local.x : c.local.x, 5.0f, c.local.z + (mirror ? 10.0f : 0.0f)};
            RaycastHit hit;
            ASSERT_TRUE(RayDown(world, hit));
            EXPECT_EQ(collider, hit.collider);
            EXPECT_EQ(c.triangle, hit.faceID) << c.local.x << (mirror ? " mirrored" : "");
            EXPECT_NEAR(c.uv.x, hit.uv.x, 1e-5f);
            EXPECT_NEAR(c.uv.y, hit.uv.y, 1e-5f);
            const Vector2f texture = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 0);
            EXPECT_NEAR(c.texture.x, texture.x, 1e-5f) << c.local.x << (mirror ? " mirrored" : "");
            EXPECT_NEAR(c.texture.y, texture.y, 1e-5f);
            // Without a second set, channel 1 reads the first.
            const Vector2f second = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 1);
            EXPECT_NEAR(c.texture.x, second.x, 1e-5f);

            // The collider's own ray test gives the same triangle.
            RaycastHit own;
            ASSERT_TRUE(collider->Raycast(Ray{world, {0, -1, 0}}, 10.0f, own));
            EXPECT_EQ(c.triangle, own.faceID);
            EXPECT_NEAR(c.uv.x, own.uv.x, 1e-5f);
        }
    RaycastHit hit;
    ASSERT_TRUE(RayDown({20, 5, 0}, hit));
    EXPECT_EQ(&box, hit.collider);
    const Vector2f none = CalculateRaycastTexCoord(hit.collider, {0.3f, 0.3f}, hit.point, 0, 0);
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
    EXPECT_EQ(0.0f, CalculateRaycastTexCoord(&plain, {0.3f, 0.3f}, {}, 7, 0).x) << "no such triangle";

    // A mesh of one triangle is cooked as that triangle twice and still reports it as triangle 0.
    const int32_t one[3] = {0, 1, 2};
    Mesh* single = NewMesh(kSquare, 3, one, 3, kTopologyTriangles, kSquareUV);
    MeshCollider& alone = MakeMeshCollider("Alone", single, {0, 0, 30});
    MemoryStream stream(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    ASSERT_TRUE(CookCollisionMesh(*single, false, identity, 0, stream));
    KitCookedMesh cooked;
    const char* problem = nullptr;
    ASSERT_TRUE(KitReadCookedMesh(stream, false, cooked, problem));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 1, 2}), std::vector<uint16_t>(cooked.indices.begin(), cooked.indices.end()));
    ASSERT_TRUE(RayDown({0.5f, 5, 30.25f}, hit));
    EXPECT_EQ(&alone, hit.collider);
    EXPECT_EQ(0u, hit.faceID);
}

TEST_F(MeshColliderTest, HullsRideOnBodiesAndTriangleMeshesOnlyOnKinematicOnes)
{
    Mesh* ground = NewSquare();
    MakeMeshCollider("Ground", ground, {-1, 0, -1});
    Mesh* box = NewMesh(kBoxCorners, 8, kBoxTriangles, 36);

    // A convex box on a body falls onto the triangle ground and rests on it.
    Rigidbody& body = MakeBody("Crate", {0, 2, 0});
    MeshCollider& hull = Add<MeshCollider>(body.GetGameObject());
    hull.SetConvex(true);
    hull.SetSharedMesh(PPtr<Mesh>(box));
    ASSERT_NE(nullptr, hull.GetShape());
    EXPECT_EQ(kKitConvexShape, hull.GetShape()->GetType());
    EXPECT_EQ(box->GetCollisionMeshCache().convexMesh, hull.GetShape()->GetConvexMesh());
    Step(150);
    EXPECT_NEAR(0.5f, PositionOf(body.GetGameObject()).y, 0.02f);
    EXPECT_TRUE(body.IsSleeping() || Magnitude(body.GetVelocity()) < 0.05f);

    // A triangle mesh is refused on a simulated body and taken on a kinematic one.
    Rigidbody& dynamic = MakeBody("Dynamic", {5, 2, 0});
    ClearLog();
    MeshCollider& refused = Add<MeshCollider>(dynamic.GetGameObject());
    refused.SetSharedMesh(PPtr<Mesh>(box));
    EXPECT_EQ(nullptr, refused.GetShape());
    EXPECT_TRUE(LoggedError("A non-convex MeshCollider cannot be on a Rigidbody that is not kinematic"));
    dynamic.SetIsKinematic(true);
    refused.SetSharedMesh(PPtr<Mesh>(ground));
    ASSERT_NE(nullptr, refused.GetShape());
    EXPECT_EQ(kKitTriangleMeshShape, refused.GetShape()->GetType());
}

TEST_F(MeshColliderTest, MeshesSharingAKinematicBodyAnswerForTheirOwnTriangles)
{
    // Two squares on children of one kinematic body: the library names the triangle of a hit or
    // contact, not which of the two meshes it belongs to.
    Mesh* square = NewSquare();
    Rigidbody& platform = MakeBody("Platform", {0, 0, 0});
    platform.SetIsKinematic(true);
    MeshCollider* sides[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& side = MakeObject(i == 0 ? "Left" : "Right", {i == 0 ? -3.0f : 3.0f, 0, 0}, false);
        Parent(side, platform.GetGameObject());
        sides[i] = &Add<MeshCollider>(side);
        sides[i]->SetSharedMesh(PPtr<Mesh>(square));
        ASSERT_EQ(&platform, sides[i]->GetAttachedRigidbody());
    }
    for (int i = 0; i < 2; ++i)
    {
        RaycastHit hit;
        const float x = i == 0 ? -3.0f : 3.0f;
        ASSERT_TRUE(RayDown({x + 1.5f, 5, 1}, hit));
        EXPECT_EQ(sides[i], hit.collider) << i;
        EXPECT_EQ(1u, hit.faceID);
        const Vector2f texture = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 0);
        EXPECT_NEAR(0.475f, texture.x, 1e-5f);
        ASSERT_TRUE(RayDown({x + 0.5f, 5, 0.25f}, hit));
        EXPECT_EQ(sides[i], hit.collider) << i;
        EXPECT_EQ(0u, hit.faceID);
    }

    // A crate dropped on the right square touches that square's collider.
    Rigidbody& crate = MakeBody("Crate", {4, 1, 1});
    Add<BoxCollider>(crate.GetGameObject()).SetSize({0.5f, 0.5f, 0.5f});
    Add<ContactRecorder>(crate.GetGameObject());
    std::vector<Collider*> touched;
    crate.GetComponent<ContactRecorder>()->onMessage = [&](const char*, void* argument) {
        const CollisionRecord& record = *static_cast<const CollisionRecord*>(argument);
        for (int i = 0; i < record.contactCount; ++i)
            touched.push_back(record.reversed ? record.contacts[i].thisCollider : record.contacts[i].otherCollider);
    };
    Step(60);
    ASSERT_FALSE(touched.empty());
    for (Collider* collider : touched)
        EXPECT_EQ(sides[1], collider);
    EXPECT_NEAR(0.25f, PositionOf(crate.GetGameObject()).y, 0.02f);
}

TEST_F(MeshColliderTest, SmoothSphereCollisionsRollABallOverInnerEdgesWithoutBumps)
{
    // A flat 16 x 16 grid of unit cells, two triangles each; a ball of radius 0.25 rolled across
    // it diagonally crosses many inner edges. Without smoothing the edges knock it up off the
    // plane; with it the ball never rises above its resting height (its radius), alone or with
    // the grid on a kinematic body of several shapes.
    const int cells = 16;
    std::vector<Vector3f> points;
    std::vector<int32_t> triangles;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            points.push_back({float(x), 0.0f, float(z)});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    const struct
    {
        bool smooth;
        bool onCompoundBody;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    float offset = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.smooth ? "smooth" : "plain") + (c.onCompoundBody ? " on a body" : " alone"));
        offset += 100.0f;
        Mesh* grid = NewMesh(points.data(), uint32_t(points.size()), triangles.data(), uint32_t(triangles.size()));
        MeshCollider& ground = MakeMeshCollider("Grid", grid, {offset, 0, 0});
        ground.SetSmoothSphereCollisions(c.smooth);
        if (c.onCompoundBody)
        {
            Rigidbody& platform = MakeBody("Platform", {offset, 0, 0});
            platform.SetIsKinematic(true);
            Add<BoxCollider>(platform.GetGameObject()).SetCenter({0, 0, -5});
            Parent(ground.GetGameObject(), platform.GetGameObject());
            ASSERT_EQ(&platform, ground.GetAttachedRigidbody());
        }
        ASSERT_NE(nullptr, ground.GetShape());
        Rigidbody& ball = MakeBody("Ball", {offset + 1.0f, 0.25f, 1.3f});
        Add<SphereCollider>(ball.GetGameObject()).SetRadius(0.25f);
        ball.SetVelocity({6.0f, 0, 4.0f});
        float highest = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            Step(1);
            highest = std::max(highest, PositionOf(ball.GetGameObject()).y);
        }
        EXPECT_GT(PositionOf(ball.GetGameObject()).x, offset + 4.0f) << "the ball rolled over the grid";
        if (c.smooth)
            EXPECT_LT(highest, 0.255f);
        else
            EXPECT_GT(highest, 0.27f);
    }
}

TEST_F(MeshColliderTest, TheLoadingThreadCooksWithoutTouchingTheKit)
{
    Mesh* square = NewSquare();
    KitSDK& sdk = *GetPhysicsSDK();
    MemoryStream* stream = nullptr;
    std::thread loader([&] { stream = CookCollisionMeshToStream(*square, false); });
    loader.join();
    ASSERT_NE(nullptr, stream);
    EXPECT_GT(stream->GetWritePosition(), 0u);
    EXPECT_EQ(0, sdk.GetTriangleMeshCount());
    EXPECT_EQ(0, GetMainScene()->GetActorCount());
    IPhysics& physics = *GetPhysicsInterface();
    void* mesh = physics.CreateCollisionMeshFromStream(0, stream);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(1, sdk.GetTriangleMeshCount());
    physics.ReleaseCookedStream(stream);
    physics.ReleaseTriangleMesh(mesh);
    EXPECT_EQ(0, sdk.GetTriangleMeshCount());

    // A mesh that cannot be cooked still gets its (empty) stream.
    const Vector3f line[2] = {{0, 0, 0}, {1, 0, 0}};
    const int32_t lineIndices[2] = {0, 1};
    Mesh* lines = NewMesh(line, 2, lineIndices, 2, kTopologyLines);
    void* empty = physics.CookCollisionMeshToStream(*lines, true);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, static_cast<MemoryStream*>(empty)->GetWritePosition());
    physics.ReleaseCookedStream(empty);
}

// ---- height fields

TEST_F(MeshColliderTest, ARayDownOnAHeightFieldHitsTheHeightBetweenItsSamples)
{
    // Three rows (along x, 1 apart) of three columns (along z, 2 apart), heights in steps of 0.01.
    const int16_t heights[3][3] = {{0, 100, 200}, {300, 0, 100}, {50, 150, 400}};
    uint32_t samples[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            samples[row * 3 + column] = uint16_t(heights[row][column]) | kKitHeightFieldTessellationFlag;
    KitHeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 3;
    desc.samples = samples;
    IPhysics& physics = *GetPhysicsInterface();
    void* field = physics.CreateHeightField(desc);
    ASSERT_NE(nullptr, field);
    KitHeightFieldDesc bad = desc;
    bad.nbRows = 1;
    EXPECT_EQ(nullptr, physics.CreateHeightField(bad));

    KitShapeDesc shape;
    shape.type = kKitHeightFieldShape;
    shape.heightField = static_cast<KitHeightField*>(field);
    shape.heightScale = 0.01f;
    shape.rowScale = 1.0f;
    shape.columnScale = 2.0f;
    KitActorDesc actorDesc;
    actorDesc.globalPose.position = {10, 0, 20};
    actorDesc.shape = &shape;
    KitActor* actor = GetMainScene()->CreateActor(actorDesc);
    ASSERT_NE(nullptr, actor);
    // The cells are split from their first sample to the opposite one; expected heights by hand
    // from the three samples of the triangle under the point.
    const struct
    {
        float x, z, height;
    } cases[] = {
        {0.25f, 1.5f, 0.5f},   // samples (0,0) 0, (0,1) 1, (1,1) 0
        {0.75f, 0.5f, 1.5f},   // samples (0,0) 0, (1,1) 0, (1,0) 3
        {1.25f, 0.4f, 2.575f}, // samples (1,0) 3, (2,1) 1.5, (2,0) 0.5
        {1.5f, 3.0f, 2.0f},    // halfway along the diagonal from (1,1) 0 to (2,2) 4
    };
    for (const auto& c : cases)
    {
        KitRaycastHit hit;
        ASSERT_TRUE(GetMainScene()->RaycastClosest({10 + c.x, 10, 20 + c.z}, {0, -1, 0}, 100.0f, 0xFFFFFFFFu, hit)) << c.x << " " << c.z;
        EXPECT_NEAR(c.height, hit.point.y, 1e-4f) << c.x << " " << c.z;
        EXPECT_NEAR(10.0f - c.height, hit.distance, 1e-4f);
    }
    EXPECT_FALSE(GetMainScene()->RaycastAny({10 + 2.1f, 10, 20}, {0, -1, 0}, 100.0f, 0xFFFFFFFFu)) << "beyond the last row";

    // The shape holds the field after the caller lets it go.
    KitSDK& sdk = *GetPhysicsSDK();
    physics.ReleaseHeightField(field);
    EXPECT_EQ(1, sdk.GetHeightFieldCount());
    GetMainScene()->ReleaseActor(*actor);
    EXPECT_EQ(0, sdk.GetHeightFieldCount());
}

TEST_F(MeshColliderTest, ABodyThatLostAFarShapeRollsOverLongThinTrianglesOnTheirPlane)
{
    // A slab 50 long and 10 deep as the game's ground builder lays one out: each face two
    // triangles, the top's shared diagonal crossing the middle of the slab at a slant of 1 in 5.
    // On it a two-wheeled body driven along x: wheels of radius 0.35 under a box, kept in the XY
    // plane by its constraints (56). The body once had a part far from it (25 units back, as a
    // crashed rider's thrown figure is) whose collider is switched off before the ride. The
    // contact distance of a pair grows with the size of its shapes, so a body whose bounds
    // still took in the gone part met the slab's diagonal edge half a unit from its wheel with
    // a sideways normal, which displaced the wheel's contact with the face beneath it: the wheel
    // sank through near x 11. Riding across the seam, the body stays at its resting height:
    // 0.75, less the solver's allowed penetration (0.01) and a little settling.
    Manager().SetGravity({0, -13, 0});
    const float front = -5.0f, back = 5.0f;
    const Vector2f outline[4] = {{-10, 0}, {40, 0}, {40, -1}, {-10, -1}};
    std::vector<Vector3f> points;
    for (float z : {front, back})
        for (const Vector2f& p : outline)
            points.push_back({p.x, p.y, z});
    // The caps, then each side quad (a0, b0, a1), (a1, b0, b1) as the builder winds them.
    std::vector<int32_t> triangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6};
    for (int i = 0; i < 4; ++i)
    {
        const int a0 = (i + 3) % 4, a1 = i, b0 = a0 + 4, b1 = a1 + 4;
        triangles.insert(triangles.end(), {a0, b0, a1, a1, b0, b1});
    }
    const struct
    {
        const char* name;
        bool farPart;
    } cases[] = {{"never had a far part", false}, {"lost its far part", true}};
    float offset = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        offset += 1000.0f;
        Mesh* slab = NewMesh(points.data(), uint32_t(points.size()), triangles.data(), uint32_t(triangles.size()));
        MakeMeshCollider("Slab", slab, {offset, 0, 0});
        Rigidbody& body = MakeBody("Rider", {offset, 0.75f, 0.0f});
        for (float x : {-0.8f, 0.8f})
        {
            GameObject& wheel = MakeObject("Wheel", {offset + x, 0.35f, 0.0f}, false);
            Add<SphereCollider>(wheel).SetRadius(0.35f);
            Parent(wheel, body.GetGameObject());
        }
        GameObject& frame = MakeObject("Frame", {offset, 0.85f, 0.0f}, false);
        Add<BoxCollider>(frame).SetSize({1.6f, 0.3f, 0.4f});
        Parent(frame, body.GetGameObject());
        if (c.farPart)
        {
            GameObject& part = MakeObject("Part", {offset - 25.0f, 0.75f, 0.0f}, false);
            BoxCollider& box = Add<BoxCollider>(part);
            Parent(part, body.GetGameObject());
            Step(1);
            box.SetEnabled(false);
        }
        body.SetConstraints(8 | 16 | 32);
        body.SetMass(2.0f);
        body.SetCenterOfMass({0, 0, 0});
        body.SetInertiaTensor({1, 1, 1});
        body.SetAngularDrag(12.0f);
        float lowest = INFINITY;
        for (int i = 0; i < 200; ++i)
        {
            const Vector3f v = body.GetVelocity();
            body.SetVelocity({8.0f, v.y, v.z});
            Step(1);
            lowest = std::min(lowest, PositionOf(body.GetGameObject()).y);
        }
        EXPECT_GT(PositionOf(body.GetGameObject()).x, offset + 30.0f) << "the body rode across the seam (x 15)";
        EXPECT_GT(lowest, 0.72f);
        EXPECT_LT(lowest, 0.75f) << "the body rested on the slab";
    }
}
