/*
 * Sets up the physics library for the process and owns the scenes and the parameter table they
 * read. CreateKitSDK installs the allocator hooks and the library callbacks before it builds the
 * SDK object. Parameter changes are stored first and then pushed to the live scenes, which read
 * them back through GetParameter. Destroying the SDK releases its scenes before the held objects.
 */
#include "Physics/Kit/BulletKit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
void* KitAlignedAlloc(size_t size, int alignment)
{
    // Alignments below 16 are raised to 16, so a request for 4 gets 16 while one for 32 stays 32.
    return MallocWithLabel(size, alignment < 16 ? 16 : alignment, kMemPhysics, kAllocateOptionNone, "", __LINE__);
}

void KitAlignedFree(void* memory)
{
    FreeWithLabel(memory, kMemPhysics);
}

// The library's allocator hooks are process-wide and stay installed once set: blocks it made
// earlier must be freed through the same hooks, whenever that happens.
void InstallKitAllocator()
{
    static bool installed = false;
    if (installed)
        return;
    btAlignedAllocSetCustomAligned(&KitAlignedAlloc, &KitAlignedFree);
    installed = true;
}
} // namespace

btMatrix3x3 ToBullet(const Matrix3x3f& m)
{
    return btMatrix3x3(m.Get(0, 0), m.Get(0, 1), m.Get(0, 2), m.Get(1, 0), m.Get(1, 1), m.Get(1, 2), m.Get(2, 0),
                       m.Get(2, 1), m.Get(2, 2));
}

Matrix3x3f MatrixFromBullet(const btMatrix3x3& m)
{
    Matrix3x3f out;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.Get(row, column) = m[row][column];
    return out;
}

float GetKitDefaultParameter(int parameter)
{
    switch (parameter)
    {
    case kKitSkinWidth:
        return 0.025f;
    case kKitDefaultSleepLinearVelocitySq:
        return 0.15f * 0.15f;
    case kKitDefaultSleepAngularVelocitySq:
        return 0.14f * 0.14f;
    // Kept as a negative velocity: BulletScene::ApplyParameters negates it, so -2 becomes a
    // restitution threshold of 2.
    case kKitBounceThreshold:
        return -2.0f;
    case kKitMaxAngularVelocity:
        return 7.0f;
    case kKitContinuousCollisionEpsilon:
        return 0.01f;
    default:
        return 0.0f;
    }
}

BulletSDK::BulletSDK()
{
    for (int i = 0; i < kKitParameterCount; ++i)
        m_Parameters[i] = GetKitDefaultParameter(i);
}

BulletSDK::~BulletSDK()
{
    // ReleaseScene erases the scene from m_Scenes, which is what ends this loop.
    while (!m_Scenes.empty())
        ReleaseScene(*m_Scenes.back());
    // The scenes' shapes are gone; what callers still hold goes with the SDK.
    for (KitHeldObject* object : m_Held)
        KitDelete(object);
    m_Held.clear();
}

void BulletSDK::SetParameter(int parameter, float value)
{
    // Index 0 is refused along with out-of-range ones, and GetParameter answers 0 for the same
    // indices.
    if (parameter <= 0 || parameter >= kKitParameterCount)
        return;
    m_Parameters[parameter] = value;
    for (BulletScene* scene : m_Scenes)
        scene->ApplyParameters();
}

float BulletSDK::GetParameter(int parameter) const
{
    if (parameter <= 0 || parameter >= kKitParameterCount)
        return 0.0f;
    return m_Parameters[parameter];
}

KitScene* BulletSDK::CreateScene(const KitSceneDesc& desc)
{
    BulletScene* scene = KitNew<BulletScene>(*this, desc);
    m_Scenes.push_back(scene);
    // SetParameter reaches only scenes already in the list, so a new one has to pick up the
    // current values here.
    scene->ApplyParameters();
    return scene;
}

void BulletSDK::ReleaseScene(KitScene& scene)
{
    auto found = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
    if (found == m_Scenes.end())
        return;
    m_Scenes.erase(found);
    KitDelete(static_cast<BulletScene*>(&scene));
}

// A cube of side 2 centred on the origin has all its face planes at distance 1, so its radius is
// 1.
KitCCDSkeleton* BulletSDK::CreateCCDSkeleton(const Vector3f* points, int pointCount, const uint32_t* indices, int triangleCount)
{
    if (points == nullptr || indices == nullptr || pointCount < 4 || triangleCount < 4)
        return nullptr;
    // The sphere the library sweeps: the nearest face plane of the closed mesh around its origin.
    float radius = std::numeric_limits<float>::infinity();
    for (int t = 0; t < triangleCount; ++t)
    {
        const uint32_t* triangle = indices + 3 * t;
        if (triangle[0] >= uint32_t(pointCount) || triangle[1] >= uint32_t(pointCount) || triangle[2] >= uint32_t(pointCount))
            return nullptr;
        const btVector3 a = ToBullet(points[triangle[0]]), b = ToBullet(points[triangle[1]]), c = ToBullet(points[triangle[2]]);
        const btVector3 normal = (b - a).cross(c - a);
        const float length = normal.length();
        // Zero-area triangles have no plane and are skipped; the negated test also catches a NaN
        // length.
        if (!(length > 0.0f))
            continue;
        // The normal is not unit length, hence the division; the absolute value makes the winding
        // order irrelevant.
        radius = std::min(radius, std::fabs(normal.dot(a)) / length);
    }
    // The radius is still infinite if every triangle was skipped, and zero if a face plane passes
    // through the origin.
    if (!std::isfinite(radius) || !(radius > 0.0f))
        return nullptr;
    KitCCDSkeleton* skeleton = KitNew<KitCCDSkeleton>();
    skeleton->sweptRadius = radius;
    return skeleton;
}

void BulletSDK::ReleaseCCDSkeleton(KitCCDSkeleton* skeleton)
{
    KitDelete(skeleton);
}

KitSDK* CreateKitSDK()
{
    // Must precede the library's first allocation, or a block could be freed through hooks that
    // did not make it.
    InstallKitAllocator();
    // A body falls asleep after this long below its sleep velocities.
    gDeactivationTime = kKitWakeCounter;
    InstallProcessCallbacks();
    return KitNew<BulletSDK>();
}

void ReleaseKitSDK(KitSDK* sdk)
{
    KitDelete(static_cast<BulletSDK*>(sdk));
}
