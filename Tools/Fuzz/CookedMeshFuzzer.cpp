// Fuzz target for cooked collision meshes: the input is one cooked stream, as a mesh's cooked
// data would come from a file. It is read as a triangle mesh and as a convex mesh; a mesh the
// kit accepts is put on a static actor and cast at from above and from its side, so the library
// builds and walks whatever the reader let through.
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/MemoryStream.h"

#include "Foundation/Logging/LogAssert.h"

#include <cstdarg>
#include <cstdint>
#include <vector>

namespace
{
struct FuzzWorld
{
    KitSDK* sdk = nullptr;
    KitScene* scene = nullptr;
};

FuzzWorld& World()
{
    static FuzzWorld world = [] {
        SetConsoleHook([](int, const char*, va_list) { return 0; });
        FuzzWorld made;
        made.sdk = CreateKitSDK();
        made.scene = made.sdk->CreateScene(KitSceneDesc());
        return made;
    }();
    return world;
}

void CastAt(KitScene& scene, KitShapeDesc& shape)
{
    KitActorDesc actor;
    actor.shape = &shape;
    KitActor* made = scene.CreateActor(actor);
    if (made == nullptr)
        return;
    KitRaycastHit hit;
    scene.RaycastClosest({0.25f, 1000.0f, 0.25f}, {0, -1, 0}, 2000.0f, 0xFFFFFFFFu, hit);
    KitHitList hits;
    scene.RaycastAll({-1000.0f, 0.5f, 0.5f}, {1, 0, 0}, 2000.0f, 0xFFFFFFFFu, hits);
    scene.CheckSphere({0, 0, 0}, 1.0f, 0xFFFFFFFFu);
    Vector3f min, max;
    made->GetShape(0)->GetWorldBounds(min, max);
    scene.ReleaseActor(*made);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorld& world = World();
    // A buffer of exactly the input's length, so reading past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    {
        MemoryStream stream(bytes.data(), bytes.size());
        if (KitTriangleMesh* mesh = world.sdk->CreateTriangleMesh(stream))
        {
            for (uint32_t flags : {0u, uint32_t(kKitMeshSmoothSphereCollisions)})
            {
                KitShapeDesc shape;
                shape.type = kKitTriangleMeshShape;
                shape.triangleMesh = mesh;
                shape.meshFlags = flags;
                CastAt(*world.scene, shape);
            }
            world.sdk->ReleaseTriangleMesh(*mesh);
        }
    }
    {
        MemoryStream stream(bytes.data(), bytes.size());
        if (KitConvexMesh* mesh = world.sdk->CreateConvexMesh(stream))
        {
            KitShapeDesc shape;
            shape.type = kKitConvexShape;
            shape.convexMesh = mesh;
            CastAt(*world.scene, shape);
            world.sdk->ReleaseConvexMesh(*mesh);
        }
    }
    return 0;
}
