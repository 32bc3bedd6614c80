/*
 * Gives a terrain its collision: one height-field shape built from the heightmap and, if asked
 * for, a capsule for each tree whose prefab has a CapsuleCollider. Create releases whatever was
 * there, builds the height field, links this collider to the heightmap and then adds the trees.
 * The capsules sit on actors of their own, so ReleaseShape has to drop them and the heightmap link
 * besides the base's shape. Only the transform's position is used; rotation and scale do not
 * affect the shapes.
 */
#include "Terrain/TerrainCollider.h"

#include "Terrain/Heightmap.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsModule.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lower limit for a tree capsule's radius and height, so that a tree scaled to zero does not yield
// a zero-sized shape.
constexpr float kSmallestCapsule = 0.00001f;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainCollider, &TerrainCollider::InitializeClass, nullptr, nullptr)

void TerrainCollider::InitializeClass()
{
    RegisterMessageMethod<&TerrainCollider::OnTerrainChanged>(kOnTerrainChanged);
}

template<class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    // A remapping pass deals only with object references, and the flag below is not one.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

TerrainCollider::~TerrainCollider()
{
    // The base's destructor would only release the height-field shape.
    ReleaseShape();
}

// The kit's height is what remains between the two round caps. Radius 0.5, height 4, width scale 2
// and height scale 1.5 give a radius of 1 and a height of 6 - 2 = 4. A capsule shorter than its
// two caps would come out negative and is raised to the minimum. Absolute values let negative
// scales work.
void TerrainCollider::TreeCapsuleSize(float radius, float height, float widthScale, float heightScale, float& kitRadius, float& kitHeight)
{
    const float scaledRadius = std::fabs(widthScale) * radius;
    kitRadius = std::max(kSmallestCapsule, scaledRadius);
    kitHeight = std::max(kSmallestCapsule, std::max(kSmallestCapsule, std::fabs(heightScale * height)) - 2.0f * scaledRadius);
}

void TerrainCollider::Create(Rigidbody* ignore)
{
    // Done before any early return, so a collider whose data is gone ends up without shapes rather
    // than with old ones.
    ReleaseShape();
    TerrainData* data = m_TerrainData.Resolve();
    ITerrainManager* manager = GetTerrainInterface();
    if (data == nullptr || manager == nullptr)
        return;
    Heightmap& heightmap = data->GetHeightmap();
    void* field = manager->GetHeightField(heightmap);
    if (field == nullptr)
        return;
    const Vector3f scale = heightmap.GetScale();
    KitShapeDesc desc;
    desc.type = kKitHeightFieldShape;
    desc.localPose = KitPose::Identity();
    desc.heightField = static_cast<KitHeightField*>(field);
    // Turns raw samples into world heights: a sample of kMaxHeight stands scale.y above the
    // terrain's origin.
    desc.heightScale = scale.y / float(Heightmap::kMaxHeight);
    // Rows run along world x, columns along world z.
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // Takes only the bits above the lowest seven: material index 300 gives 2, with 44 left over.
    desc.materialIndexHighBits = uint16_t(manager->GetMaterialIndex(heightmap) >> 7);
    // The physics scene's own second material; the kit here lets every sample collide.
    desc.holeMaterial = 1;
    desc.meshFlags = kKitMeshSmoothSphereCollisions;
    const Vector3f size = manager->GetTerrainSize(heightmap);
    // Kept for GetRaycastTextureCoord, which turns a hit point into a 0 to 1 position with it.
    m_InverseSize = {1.0f / size.x, 1.0f / size.y, 1.0f / size.z};
    CreateShape(desc, true, ignore);
    if (m_Shape == nullptr)
        return;
    heightmap.LinkCollider(*this);
    // Remembered separately because m_TerrainData may already name other data by the time the link
    // is undone, as in SetTerrainData.
    m_LinkedHeightmap = &heightmap;
    if (m_CreateTreeColliders)
        CreateTreeColliders();
}

void TerrainCollider::CreateTreeColliders()
{
    TerrainData* data = m_TerrainData.Resolve();
    KitScene* scene = GetMainScene();
    Transform* transform = GetTransform();
    GameObject* gameObject = GetGameObjectPtr();
    if (data == nullptr || scene == nullptr || transform == nullptr || gameObject == nullptr)
        return;
    const Vector3f size = data->GetHeightmap().GetSize();
    const Vector3f origin = transform->GetPosition();
    const uint32_t interest = gameObject->GetMessageInterest();
    // Bit 0 wins over bit 1: an interest of 3 gives group 2, 2 gives group 1, and neither bit
    // gives 0.
    const uint16_t actorGroup = (interest & 1u) ? 2 : ((interest & 2u) ? 1 : 0);
    const TreeDatabase& trees = data->GetTreeDatabase();
    const std::vector<TreePrototype>& prototypes = trees.GetTreePrototypes();
    for (const TreeInstance& tree : trees.GetInstances())
    {
        // Trees with an index outside the prototype list, or whose prefab has no capsule, are
        // skipped without an error.
        if (tree.index < 0 || tree.index >= int(prototypes.size()))
            continue;
        GameObject* prefab = prototypes[size_t(tree.index)].prefab.Resolve();
        CapsuleCollider* capsule = prefab != nullptr ? prefab->GetComponent<CapsuleCollider>() : nullptr;
        if (capsule == nullptr)
            continue;
        KitShapeDesc shape;
        shape.type = kKitCapsuleShape;
        shape.localPose = KitPose::Identity();
        shape.materialIndex = GetMaterialIndex();
        // The tree has no collider component of its own, so its shape points back to the
        // terrain's.
        shape.userData = this;
        shape.group = uint16_t(prefab->GetLayer());
        TreeCapsuleSize(capsule->GetRadius(), capsule->GetHeight(), tree.widthScale, tree.heightScale, shape.radius, shape.height);
        const Vector3f center = capsule->GetCenter();
        KitActorDesc actor;
        actor.body = nullptr;
        actor.shape = &shape;
        actor.globalPose.rotation = Quaternionf::identity();
        // Tree positions are fractions of the terrain's size. With origin x 100, size 1000,
        // position 0.5, capsule centre 0.2 and width scale 2, x is 100 + 500 + 0.4 = 600.4. Height
        // scale applies to the centre's y only.
        actor.globalPose.position = origin + Vector3f{tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z} +
                                    Vector3f{center.x * tree.widthScale, center.y * tree.heightScale, center.z * tree.widthScale};
        KitActor* created = shape.IsValid() ? scene->CreateActor(actor) : nullptr;
        if (created == nullptr || created->GetShape(0) == nullptr)
        {
            // This actor is not in m_TreeShapes yet, so ReleaseTreeColliders below would not find
            // it.
            if (created != nullptr)
                scene->ReleaseActor(*created);
            ErrorString("Could not create tree colliders. Maybe there are more Trees then the physics kit can handle?");
            // One failure drops all the tree capsules made so far; the height field stays.
            ReleaseTreeColliders();
            return;
        }
        created->SetGroup(actorGroup);
        m_TreeShapes.push_back(created->GetShape(0));
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    for (KitShape* shape : m_TreeShapes)
    {
        // Each tree shape has an actor to itself, so the actor is released through its own scene
        // and the list cleared of the dead pointers.
        KitActor& actor = shape->GetActor();
        actor.GetScene().ReleaseActor(actor);
    }
    m_TreeShapes.clear();
}

void TerrainCollider::ReleaseShape()
{
    Collider::ReleaseShape();
    ReleaseTreeColliders();
    if (m_LinkedHeightmap != nullptr)
        m_LinkedHeightmap->UnlinkCollider(*this);
    m_LinkedHeightmap = nullptr;
}

bool TerrainCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose)
{
    // The identity rotation keeps the height field aligned with the world axes however the
    // transform is turned.
    return RelativePose({colliderTransform.GetPosition(), Quaternionf::identity()}, bodyTransform, pose);
}

void TerrainCollider::TransformChanged(int mask)
{
    Collider::TransformChanged(mask);
    // With a rigidbody attached, the pose is not set from here.
    if (m_Shape != nullptr && GetAttachedRigidbody() == nullptr)
        SyncShapePose();
}

void TerrainCollider::SyncShapePose()
{
    if (m_Shape == nullptr)
        return;
    if (Transform* transform = GetTransform())
        m_Shape->SetGlobalPose({transform->GetPosition(), Quaternionf::identity()});
}

Vector2f TerrainCollider::GetRaycastTextureCoord(const Vector2f& uv, const Vector3f& point, uint32_t face, int channel) const
{
    (void)uv;
    (void)face;
    (void)channel;
    GameObject* gameObject = const_cast<TerrainCollider*>(this)->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetComponent<Transform>() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
    // The hit's place on the terrain serves as its coordinate: 250 units along x on a terrain 1000
    // wide gives 0.25, and z supplies the second component.
    return {(point.x - position.x) * m_InverseSize.x, (point.z - position.z) * m_InverseSize.z};
}

void TerrainCollider::OnTerrainChanged(int flags)
{
    // Released while the heightmap still exists, since unlinking goes through a raw pointer to it.
    if (flags == TerrainData::kDataWillBeDestroyed)
        ReleaseShape();
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> data)
{
    if (data == m_TerrainData)
        return;
    // Assigned first because Create reads it; the release inside Create still unlinks the old
    // heightmap through m_LinkedHeightmap.
    m_TerrainData = data;
    // A disabled or inactive collider keeps no shape.
    if (IsActiveAndEnabled())
        Create(nullptr);
    else
        ReleaseShape();
}
