#include "Physics/Kit/BulletKit.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace
{
// Rounds of the tire solve per step: enough for the wheels of one body to agree.
const int kTireSolveRounds = 8;

// The engine shape behind a library shape (children of compounds and direct shapes alike).
const BulletShape* ShapeOf(const btCollisionShape* shape)
{
    return shape != nullptr ? static_cast<const BulletShape*>(shape->getUserPointer()) : nullptr;
}

// The scene stepping on this thread: the contact and child-pair callbacks take its materials
// and layers; outside a step (a query) they find the scene through the actor.
thread_local const BulletScene* tSteppingScene = nullptr;

struct SteppingScene
{
    explicit SteppingScene(const BulletScene& scene) : previous(tSteppingScene) { tSteppingScene = &scene; }
    ~SteppingScene() { tSteppingScene = previous; }
    const BulletScene* previous;
};

// Which object pairs the broadphase keeps: layers, ignored shape pairs, an actor's own
// shapes, switched-off collisions, and the rule that something must move (a body for triggers,
// a simulated body for solid pairs).
class KitOverlapFilter final : public btOverlapFilterCallback
{
public:
    explicit KitOverlapFilter(BulletScene& scene) : m_Scene(scene) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
            return false;
        const btCollisionObject* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const btCollisionObject* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const bool cloth0 = object0->getUserIndex() == kBulletClothObject, cloth1 = object1->getUserIndex() == kBulletClothObject;
        if (cloth0 || cloth1)
            return !(cloth0 && cloth1) && ClothMeets(*static_cast<const BulletCloth*>((cloth0 ? object0 : object1)->getUserPointer()),
                                                     SideOf(cloth0 ? object1 : object0));
        const ObjectSide a = SideOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const ObjectSide b = SideOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (a.actor == nullptr || b.actor == nullptr || a.actor == b.actor)
            return false;
        if ((a.actor->ReadActorFlags() | b.actor->ReadActorFlags()) & kKitActorDisableCollision)
            return false;
        if (a.trigger != nullptr || b.trigger != nullptr)
        {
            if (a.trigger != nullptr && b.trigger != nullptr)
                return false;
            if (!a.actor->HasBody() && !b.actor->HasBody())
                return false;
        }
        else if (!a.actor->IsSimulatedBody() && !b.actor->IsSimulatedBody())
            return false;
        const BulletShape* shapeA = a.trigger != nullptr ? a.trigger : a.actor->GetDirectShape();
        const BulletShape* shapeB = b.trigger != nullptr ? b.trigger : b.actor->GetDirectShape();
        // Compounds are filtered child by child when their pairs are processed.
        if (shapeA != nullptr && shapeB != nullptr)
            return m_Scene.ShapesMayCollide(*shapeA, *shapeB);
        return true;
    }

private:
    // A cloth meets the solid shapes of actors whose layers its own layer collides with.
    bool ClothMeets(const BulletCloth& cloth, const ObjectSide& other) const
    {
        if (other.actor == nullptr || other.trigger != nullptr || (cloth.GetFlags() & kKitClothDisableCollision) ||
            (other.actor->ReadActorFlags() & kKitActorDisableCollision))
            return false;
        const BulletShape* shape = other.actor->GetDirectShape();
        return shape == nullptr || ((m_Scene.GetCollisionRow(cloth.GetGroup()) >> shape->GetGroup()) & 1u);
    }

    BulletScene& m_Scene;
};

bool ChildShapesMayCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    // Asked for every child pair in every step: inside a step without ignored pairs the layers
    // come from the library shapes themselves.
    const BulletScene* scene = tSteppingScene;
    if (scene != nullptr && !scene->HasIgnoredPairs() && shape0->getUserPointer() != nullptr && shape1->getUserPointer() != nullptr)
    {
        const int group0 = BulletShape::GroupOfContactInfo(shape0->getUserIndex());
        const int group1 = BulletShape::GroupOfContactInfo(shape1->getUserIndex());
        if (group0 < 32 && group1 < 32)
            return (scene->GetCollisionRow(group0) >> group1) & 1u;
    }
    const BulletShape* a = ShapeOf(shape0);
    const BulletShape* b = ShapeOf(shape1);
    if (a == nullptr || b == nullptr)
        return true;
    return a->GetBulletActor().GetBulletScene().ShapesMayCollide(*a, *b);
}

float Combine(float a, float b, int mode)
{
    switch (mode)
    {
    case 1:
        return std::min(a, b);
    case 2:
        return a * b;
    case 3:
        return std::max(a, b);
    default:
        return (a + b) * 0.5f;
    }
}

// The library shape of the engine shape behind a contact, found up its wrappers: a mesh's
// triangle stands for the mesh.
const btCollisionShape* EngineLibraryShapeOf(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (wrapper->getCollisionShape()->getUserPointer() != nullptr)
            return wrapper->getCollisionShape();
    return nullptr;
}

// The shape that every contact point of the actor names, when its body is that one convex
// shape; otherwise null, and each point's feature tells its shape.
BulletShape* WholeConvexShapeOf(const BulletActor& actor)
{
    BulletShape* shape = actor.GetDirectShape();
    return shape != nullptr && !shape->IsConcave() ? shape : nullptr;
}

// The engine shape behind a contact.
const BulletShape* WrappedShapeOf(const btCollisionObjectWrapper* wrapper)
{
    return ShapeOf(EngineLibraryShapeOf(wrapper));
}

// A contact on an inner edge of a smooth-sphere mesh takes the triangle's face normal.
void SmoothInnerEdge(btManifoldPoint& point, const BulletShape* shape, const btCollisionObjectWrapper* triangle,
                     const btCollisionObjectWrapper* other, int part, int index)
{
    if (shape == nullptr || !(shape->GetMeshFlags() & kKitMeshSmoothSphereCollisions) ||
        triangle->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE)
        return;
    // A height field's information is worked out for the tile a contact reaches, when first reached.
    const btCollisionShape* library = shape->GetLibraryShape();
    if (shape->GetHeightField() != nullptr && library->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
        shape->GetHeightField()->ReachEdgeInfo(static_cast<const btHeightfieldTerrainShape*>(library)->getTriangleInfoMap(), part, index);
    const btCollisionObject* object = triangle->getCollisionObject();
    if (object->getCollisionShape() == shape->GetLibraryShape())
    {
        btAdjustInternalEdgeContacts(point, triangle, other, part, index);
        return;
    }
    // The library finds the edge information through the object's own shape and reads the
    // contact in the object's frame, as if the mesh were all of it. On an actor of several shapes
    // the mesh is a child of the compound, in a frame of its own: the triangle is handed over on an
    // object holding the mesh alone in the mesh's frame, the contact's point on the mesh (the
    // second side, as the library takes it) moved into that frame and back.
    const btTransform& objectFrame = object->getWorldTransform();
    const btTransform& meshFrame = triangle->getWorldTransform();
    const float slack = 1e-6f * std::max(1.0f, float(point.m_positionWorldOnB.length2()));
    if ((objectFrame(point.m_localPointB) - point.m_positionWorldOnB).length2() > slack)
        return;
    static thread_local btCollisionObject meshAlone;
    meshAlone.setCollisionShape(shape->GetLibraryShape());
    meshAlone.setWorldTransform(meshFrame);
    const btCollisionObjectWrapper alone(triangle->m_parent, triangle->getCollisionShape(), &meshAlone, meshFrame, triangle->m_partId,
                                         triangle->m_index);
    point.m_localPointB = meshFrame.invXform(point.m_positionWorldOnB);
    btAdjustInternalEdgeContacts(point, &alone, other, part, index);
    point.m_localPointB = objectFrame.invXform(point.m_positionWorldOnB);
}

// The contact information of the engine shape behind a contact's library shape (a mesh's
// triangle stands for the mesh), or -1.
int ContactInfoOf(const btCollisionObjectWrapper* wrapper)
{
    const btCollisionShape* shape = EngineLibraryShapeOf(wrapper);
    return shape != nullptr ? shape->getUserIndex() : -1;
}

// Friction and restitution of a new contact point from the materials of its two shapes. Called
// for every point the library adds, so it reads only the library shapes it is handed (and the
// engine shapes of smoothed meshes).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0, int index0,
                      const btCollisionObjectWrapper* wrapper1, int part1, int index1)
{
    const int info0 = ContactInfoOf(wrapper0);
    const int info1 = ContactInfoOf(wrapper1);
    if (info0 >= 0 && (info0 & BulletShape::kSmoothContactBit))
        SmoothInnerEdge(point, WrappedShapeOf(wrapper0), wrapper0, wrapper1, part0, index0);
    if (info1 >= 0 && (info1 & BulletShape::kSmoothContactBit))
        SmoothInnerEdge(point, WrappedShapeOf(wrapper1), wrapper1, wrapper0, part1, index1);
    if (info0 < 0 || info1 < 0)
        return false;
    const BulletScene* scene = tSteppingScene;
    if (scene == nullptr)
        scene = &WrappedShapeOf(wrapper0)->GetBulletActor().GetBulletScene();
    float friction, restitution;
    if (!scene->CombineMaterialPair(info0 & 0xFFFF, info1 & 0xFFFF, friction, restitution))
        return false;
    point.m_combinedFriction = friction;
    point.m_combinedRestitution = restitution;
    point.m_combinedRollingFriction = 0.0f;
    point.m_combinedSpinningFriction = 0.0f;
    return true;
}

} // namespace

// The library's process-wide callbacks, set once with the SDK (never while a scene steps on
// another thread).
void InstallProcessCallbacks()
{
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

BulletScene::BulletScene(BulletSDK& sdk, const KitSceneDesc& desc) : m_SDK(sdk)
{
    btDefaultCollisionConstructionInfo info;
    // A scene that is never stepped needs no contact caches to speak of.
    info.m_defaultMaxPersistentManifoldPoolSize = desc.simulated ? 4096 : 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = desc.simulated ? 4096 : 16;
    m_Configuration = KitNew<btSoftBodyRigidBodyCollisionConfiguration>(info);
    m_Dispatcher = KitNew<btCollisionDispatcher>(m_Configuration);
    m_Broadphase = KitNew<btDbvtBroadphase>();
    m_Solver = KitNew<btSequentialImpulseConstraintSolver>();
    m_World = KitNew<btSoftRigidDynamicsWorld>(m_Dispatcher, m_Broadphase, m_Solver, m_Configuration);
    m_World->setInternalTickCallback(&BulletScene::PreTick, this, true);
    m_World->setInternalTickCallback(&BulletScene::PostTick, this, false);
    m_World->setGravity(btVector3(0, 0, 0));
    // Objects at rest keep their boxes; whatever moves them outside a step updates them.
    m_World->setForceUpdateAllAabbs(false);
    m_Filter = KitNew<KitOverlapFilter>(*this);
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter);
    Material fallback;
    fallback.desc.dynamicFriction = 0.6f;
    fallback.desc.staticFriction = 0.6f;
    fallback.used = true;
    m_Materials.push_back(fallback);
    for (uint32_t& flags : m_GroupCollision)
        flags = 0xFFFFFFFFu;
    for (auto& row : m_ActorGroupPairFlags)
        for (uint32_t& flags : row)
            flags = 0;
}

BulletScene::~BulletScene()
{
    while (!m_Cloths.empty())
        ReleaseCloth(*m_Cloths.back());
    while (!m_Joints.empty())
        ReleaseJoint(*m_Joints.back());
    while (!m_Actors.empty())
        ReleaseActor(*m_Actors.back());
    KitDelete(m_World);
    KitDelete(static_cast<KitOverlapFilter*>(m_Filter));
    KitDelete(m_Solver);
    KitDelete(m_Broadphase);
    KitDelete(m_Dispatcher);
    KitDelete(m_Configuration);
}

void BulletScene::ApplyParameters()
{
    btContactSolverInfo& solver = m_World->getSolverInfo();
    // Contacts that approach more slowly than the threshold do not bounce.
    solver.m_restitutionVelocityThreshold = std::max(0.0f, -m_SDK.GetParameter(kKitBounceThreshold));
    solver.m_linearSlop = std::max(0.0f, m_SDK.GetParameter(kKitSkinWidth));
}

void BulletScene::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    m_World->setGravity(ToBullet(gravity));
    m_World->getWorldInfo().m_gravity = ToBullet(gravity);
    // The world only updates awake bodies; sleepers must fall the same way once woken.
    for (BulletActor* actor : m_Actors)
        if (actor->IsDynamic() && !(actor->ReadBodyFlags() & kKitBodyDisableGravity))
            actor->GetBody()->setGravity(ToBullet(gravity));
}

void BulletScene::SetTiming(float maxTimeStep, int maxIterations, int method)
{
    m_MaxTimeStep = maxTimeStep;
    m_MaxIterations = maxIterations;
    m_TimingMethod = method;
}

KitActor* BulletScene::CreateActor(const KitActorDesc& desc)
{
    if (desc.body != nullptr && !(std::isfinite(desc.body->mass) && desc.body->mass >= 0.0f))
        return nullptr;
    if (desc.shape != nullptr && !desc.shape->IsValid())
        return nullptr;
    BulletActor* actor = KitNew<BulletActor>(*this, desc);
    actor->m_IndexInScene = int(m_Actors.size());
    m_Actors.push_back(actor);
    if (desc.shape == nullptr || actor->CreateShape(*desc.shape) == nullptr)
        actor->RebuildCollisionShape();
    return actor;
}

void BulletScene::ReleaseActor(KitActor& kitActor)
{
    BulletActor& actor = static_cast<BulletActor&>(kitActor);
    const int index = actor.m_IndexInScene;
    if (index < 0 || index >= int(m_Actors.size()) || m_Actors[size_t(index)] != &actor)
        return;
    for (BulletJoint* joint : m_Joints)
        if (joint->Uses(actor))
            joint->ForgetActor(actor);
    for (BulletCloth* cloth : m_Cloths)
        cloth->ForgetActor(actor);
    if (actor.m_RefreshPending)
        m_RefreshActors.erase(std::remove(m_RefreshActors.begin(), m_RefreshActors.end(), &actor), m_RefreshActors.end());
    m_Actors[size_t(index)] = m_Actors.back();
    m_Actors[size_t(index)]->m_IndexInScene = index;
    m_Actors.pop_back();
    KitDelete(&actor);
}

KitActor* BulletScene::GetActor(int index) const
{
    return index >= 0 && index < int(m_Actors.size()) ? m_Actors[size_t(index)] : nullptr;
}

int BulletScene::GetStaticShapeCount() const
{
    int count = 0;
    for (const BulletActor* actor : m_Actors)
        if (!actor->IsDynamic())
            count += actor->GetShapeCount();
    return count;
}

void BulletScene::SetGroupCollisionFlag(int group1, int group2, bool collide)
{
    if (unsigned(group1) >= 32 || unsigned(group2) >= 32)
        return;
    const uint32_t bit1 = 1u << group2, bit2 = 1u << group1;
    const uint32_t before1 = m_GroupCollision[group1], before2 = m_GroupCollision[group2];
    m_GroupCollision[group1] = collide ? (m_GroupCollision[group1] | bit1) : (m_GroupCollision[group1] & ~bit1);
    m_GroupCollision[group2] = collide ? (m_GroupCollision[group2] | bit2) : (m_GroupCollision[group2] & ~bit2);
    // Pairs already found keep their state until the next collision pass finds them again.
    if (before1 != m_GroupCollision[group1] || before2 != m_GroupCollision[group2])
        m_ChangedGroups |= bit1 | bit2;
}

bool BulletScene::GetGroupCollisionFlag(int group1, int group2) const
{
    if (unsigned(group1) >= 32 || unsigned(group2) >= 32)
        return false;
    return (m_GroupCollision[group1] >> group2) & 1u;
}

void BulletScene::SetActorGroupPairFlags(int group1, int group2, uint32_t flags)
{
    if (unsigned(group1) >= kActorGroupCount || unsigned(group2) >= kActorGroupCount)
        return;
    m_ActorGroupPairFlags[group1][group2] = flags;
    m_ActorGroupPairFlags[group2][group1] = flags;
}

uint32_t BulletScene::GetActorGroupPairFlags(int group1, int group2) const
{
    if (unsigned(group1) >= kActorGroupCount || unsigned(group2) >= kActorGroupCount)
        return 0;
    return m_ActorGroupPairFlags[group1][group2];
}

void BulletScene::PreTick(btDynamicsWorld* world, btScalar timeStep)
{
    BulletScene* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
    // Wheels push their bodies before the bodies' own pending forces and damping act.
    for (BulletWheel* wheel : scene->m_Wheels)
        if (wheel->GetShape().GetBulletActor().IsSimulatedBody())
            wheel->Suspend(timeStep);
    for (BulletWheel* wheel : scene->m_Wheels)
        if (wheel->GetShape().GetBulletActor().IsSimulatedBody())
            wheel->BeginDrive(timeStep);
    for (int round = 0; round < kTireSolveRounds; ++round)
        for (BulletWheel* wheel : scene->m_Wheels)
            if (wheel->GetShape().GetBulletActor().IsSimulatedBody())
                wheel->SolveTire(timeStep);
    for (BulletJoint* joint : scene->m_Joints)
        joint->PreStep(timeStep);
    for (BulletActor* actor : scene->m_Actors)
        if (actor->IsSimulatedBody())
            actor->ApplyPendingAndDamping(timeStep);
}

void BulletScene::PostTick(btDynamicsWorld* world, btScalar)
{
    BulletScene* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
    scene->m_HeldSpeeds.clear();
    // The library's cloth contacts of this step are found; solving them next pushes the bodies.
    for (BulletCloth* cloth : scene->m_Cloths)
    {
        if (cloth->PushesBodies())
            continue;
        const btSoftBody::tRContactArray& contacts = cloth->GetBody().m_rcontacts;
        for (int i = 0; i < contacts.size(); ++i)
        {
            btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(contacts[i].m_cti.m_colObj));
            if (body == nullptr || body->isStaticOrKinematicObject())
                continue;
            const bool held = std::any_of(scene->m_HeldSpeeds.begin(), scene->m_HeldSpeeds.end(),
                                          [body](const HeldSpeed& speed) { return speed.body == body; });
            if (!held)
                scene->m_HeldSpeeds.push_back({body, body->getLinearVelocity(), body->getAngularVelocity()});
        }
    }
}

KitJoint* BulletScene::CreateJoint(const KitJointDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    for (KitActor* actor : desc.actor)
        if (actor != nullptr && &static_cast<BulletActor*>(actor)->GetBulletScene() != this)
            return nullptr;
    BulletJoint* joint = KitNew<BulletJoint>(*this, desc);
    m_Joints.push_back(joint);
    return joint;
}

void BulletScene::ReleaseJoint(KitJoint& kitJoint)
{
    BulletJoint* joint = static_cast<BulletJoint*>(&kitJoint);
    auto found = std::find(m_Joints.begin(), m_Joints.end(), joint);
    if (found == m_Joints.end())
        return;
    m_Joints.erase(found);
    KitDelete(joint);
}

void BulletScene::CheckJointBreaks(float dt)
{
    // Broken joints are told first and released after, so a handler sees none released yet.
    std::vector<BulletJoint*, LabelledAllocator<BulletJoint*, kMemPhysics>> broken;
    for (BulletJoint* joint : m_Joints)
    {
        float value = 0.0f;
        if (!joint->CheckBreak(dt, value))
            continue;
        joint->Break();
        broken.push_back(joint);
        if (m_ReportCallback != nullptr)
            m_ReportCallback->OnJointBreak(joint->GetUserData(), value);
    }
    for (BulletJoint* joint : broken)
        ReleaseJoint(*joint);
}

KitCloth* BulletScene::CreateCloth(const KitClothDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    BulletCloth* cloth = KitNew<BulletCloth>(*this, desc);
    m_Cloths.push_back(cloth);
    return cloth;
}

void BulletScene::ReleaseCloth(KitCloth& kitCloth)
{
    auto found = std::find(m_Cloths.begin(), m_Cloths.end(), static_cast<BulletCloth*>(&kitCloth));
    if (found == m_Cloths.end())
        return;
    m_Cloths.erase(found);
    KitDelete(static_cast<BulletCloth*>(&kitCloth));
}

KitCloth* BulletScene::GetCloth(int index) const
{
    return index >= 0 && index < int(m_Cloths.size()) ? m_Cloths[size_t(index)] : nullptr;
}

int BulletScene::CreateMaterial(const KitMaterialDesc& desc)
{
    // The new material's index stood for the default material until now.
    ForgetCombinedMaterials();
    for (size_t i = 1; i < m_Materials.size(); ++i)
        if (!m_Materials[i].used)
        {
            m_Materials[i] = {desc, true};
            return int(i);
        }
    if (m_Materials.size() >= 0xFFFF)
        return -1;
    m_Materials.push_back({desc, true});
    return int(m_Materials.size() - 1);
}

void BulletScene::ReleaseMaterial(int index)
{
    if (index > 0 && index < int(m_Materials.size()))
        m_Materials[size_t(index)].used = false;
    ForgetCombinedMaterials();
}

bool BulletScene::SetMaterial(int index, const KitMaterialDesc& desc)
{
    if (index < 0 || index >= int(m_Materials.size()) || !m_Materials[size_t(index)].used)
        return false;
    m_Materials[size_t(index)].desc = desc;
    ForgetCombinedMaterials();
    return true;
}

bool BulletScene::GetMaterial(int index, KitMaterialDesc& desc) const
{
    const KitMaterialDesc* found = FindMaterial(index);
    if (found == nullptr)
        return false;
    desc = *found;
    return true;
}

bool BulletScene::CombineMaterialPair(int index0, int index1, float& friction, float& restitution) const
{
    const uint64_t key = (uint64_t(uint32_t(index0)) << 32) | uint32_t(index1);
    CombinedMaterials& slot = m_Combined[(uint32_t(index0) * 31u + uint32_t(index1)) % kCombinedMaterialSlots];
    if (slot.key != key)
    {
        const KitMaterialDesc* m0 = FindMaterial(index0);
        const KitMaterialDesc* m1 = FindMaterial(index1);
        if (m0 == nullptr || m1 == nullptr)
            return false;
        slot.friction = ((m0->flags | m1->flags) & kKitMaterialDisableFriction)
                            ? 0.0f
                            : Combine(m0->dynamicFriction, m1->dynamicFriction, std::max(m0->frictionCombineMode, m1->frictionCombineMode));
        slot.restitution = Combine(m0->restitution, m1->restitution, std::max(m0->restitutionCombineMode, m1->restitutionCombineMode));
        slot.key = key;
    }
    friction = slot.friction;
    restitution = slot.restitution;
    return true;
}

void BulletScene::ForgetCombinedMaterials()
{
    for (CombinedMaterials& slot : m_Combined)
        slot.key = kNoCombinedMaterials;
}

const KitMaterialDesc* BulletScene::FindMaterial(int index) const
{
    // An index without a material falls back to the default material.
    if (index < 0 || index >= int(m_Materials.size()) || !m_Materials[size_t(index)].used)
        index = 0;
    return &m_Materials[size_t(index)].desc;
}

void BulletScene::SetShapePairIgnored(KitShape& shape0, KitShape& shape1, bool ignored)
{
    if (&shape0 == &shape1 || GetShapePairIgnored(shape0, shape1) == ignored)
        return;
    if (ignored)
        m_IgnoredPairs.push_back({&shape0, &shape1});
    else
        m_IgnoredPairs.erase(std::remove_if(m_IgnoredPairs.begin(), m_IgnoredPairs.end(),
                                            [&](const std::pair<const KitShape*, const KitShape*>& pair) {
                                                return (pair.first == &shape0 && pair.second == &shape1) ||
                                                       (pair.first == &shape1 && pair.second == &shape0);
                                            }),
                             m_IgnoredPairs.end());
    static_cast<BulletShape&>(shape0).GetBulletActor().RefreshBroadphase();
    static_cast<BulletShape&>(shape1).GetBulletActor().RefreshBroadphase();
}

bool BulletScene::GetShapePairIgnored(const KitShape& shape0, const KitShape& shape1) const
{
    for (const auto& pair : m_IgnoredPairs)
        if ((pair.first == &shape0 && pair.second == &shape1) || (pair.first == &shape1 && pair.second == &shape0))
            return true;
    return false;
}

void BulletScene::RemoveWheel(BulletWheel& wheel)
{
    m_Wheels.erase(std::remove(m_Wheels.begin(), m_Wheels.end(), &wheel), m_Wheels.end());
}

void BulletScene::ForgetShape(const BulletShape& shape)
{
    for (BulletCloth* cloth : m_Cloths)
        cloth->DetachFromShape(const_cast<BulletShape&>(shape));
    for (BulletWheel* wheel : m_Wheels)
        wheel->ForgetShape(shape);
    m_IgnoredPairs.erase(std::remove_if(m_IgnoredPairs.begin(), m_IgnoredPairs.end(),
                                        [&](const std::pair<const KitShape*, const KitShape*>& pair) {
                                            return pair.first == &shape || pair.second == &shape;
                                        }),
                         m_IgnoredPairs.end());
}

bool BulletScene::ShapesMayCollide(const BulletShape& a, const BulletShape& b) const
{
    if (!((GetCollisionRow(a.GetGroup()) >> b.GetGroup()) & 1u))
        return false;
    return m_IgnoredPairs.empty() || !GetShapePairIgnored(a, b);
}

void BulletScene::MarkForRefresh(BulletActor& actor)
{
    if (actor.m_RefreshPending)
        return;
    actor.m_RefreshPending = true;
    m_RefreshActors.push_back(&actor);
}

void BulletScene::RefreshChangedFilters()
{
    if (m_ChangedGroups != 0)
    {
        for (BulletActor* actor : m_Actors)
        {
            uint32_t groups = uint32_t(actor->GetFilterGroup());
            for (int i = 0; i < actor->GetShapeCount(); ++i)
                groups |= 1u << actor->GetShape(i)->GetGroup();
            if (groups & m_ChangedGroups)
                MarkForRefresh(*actor);
        }
        for (BulletCloth* cloth : m_Cloths)
            cloth->UpdateFilter();
        m_ChangedGroups = 0;
    }
    // A proxy made anew drops its pairs (and their contacts) and finds them again through the
    // filter with the current settings. The actor is woken, as a change of gravity wakes it: a
    // sleeper whose support the change took away must fall, not hang where it slept.
    for (BulletActor* actor : m_RefreshActors)
    {
        actor->m_RefreshPending = false;
        actor->UpdateFilter();
        actor->WakeUp(kKitWakeCounter);
        btBroadphaseProxy* proxy = actor->GetBody()->getBroadphaseHandle();
        if (proxy == nullptr)
            continue;
        proxy->m_collisionFilterGroup = actor->GetFilterGroup();
        proxy->m_collisionFilterMask = actor->m_FilterMask;
        m_World->refreshBroadphaseProxy(actor->GetBody());
        for (int i = 0; i < actor->GetShapeCount(); ++i)
        {
            BulletShape* shape = static_cast<BulletShape*>(actor->GetShape(i));
            btCollisionObject* trigger = shape->GetTriggerObject();
            if (trigger == nullptr || trigger->getBroadphaseHandle() == nullptr)
                continue;
            trigger->getBroadphaseHandle()->m_collisionFilterMask = int(GetCollisionRow(shape->GetGroup()));
            m_World->refreshBroadphaseProxy(trigger);
        }
    }
    m_RefreshActors.clear();
}

void BulletScene::Simulate(float dt)
{
    RefreshChangedFilters();
    m_LastStep = 0.0f;
    // A zero-length step moves nothing: only the collision detection runs.
    const bool moves = dt > 0.0f && std::isfinite(dt);
    // One walk over the actors: triggers placed, then for a step each moved to its target and
    // readied. It also notes which report groups and whether any triggers take part, so that a
    // scene where nothing can be reported has no contacts to collect.
    int iterations = 0;
    uint32_t groups = 0;
    bool triggers = false;
    for (BulletActor* actor : m_Actors)
    {
        actor->PlaceTriggers();
        groups |= actor->GetGroup() < kActorGroupCount ? 1u << actor->GetGroup() : 0u;
        triggers = triggers || actor->HasTriggers();
        if (!moves)
            continue;
        actor->ApplyMoveTarget();
        actor->PrepareStep();
        if (actor->IsSimulatedBody() && !actor->IsSleeping())
            iterations = std::max(iterations, actor->GetSolverIterationCount());
    }
    m_StepGroups = groups;
    m_StepHasTriggers = triggers;
    m_StepWalked = true;
    const SteppingScene stepping(*this);
    if (!moves)
    {
        m_World->performDiscreteCollisionDetection();
        return;
    }
    m_LastStep = dt;
    // One solver count for the whole step: the largest any awake body asks for.
    if (iterations > 0)
        m_World->getSolverInfo().m_numIterations = iterations;
    for (BulletCloth* cloth : m_Cloths)
        cloth->PrepareStep(dt);
    m_World->stepSimulation(dt, 0, dt);
    for (const HeldSpeed& speed : m_HeldSpeeds)
    {
        speed.body->setLinearVelocity(speed.linear);
        speed.body->setAngularVelocity(speed.angular);
    }
    m_HeldSpeeds.clear();
    for (BulletJoint* joint : m_Joints)
        joint->Project();
    for (BulletCloth* cloth : m_Cloths)
        cloth->AfterStep(dt);
    for (BulletActor* actor : m_Actors)
    {
        actor->AfterStep();
        actor->PlaceTriggers();
    }
    CheckJointBreaks(dt);
}

void BulletScene::FetchResults()
{
    for (BulletCloth* cloth : m_Cloths)
        cloth->WriteResults();
    // What the walk before the step found holds for this fetch only.
    const bool walked = m_StepWalked;
    m_StepWalked = false;
    if (m_ReportCallback == nullptr)
        return;
    CollectContacts(walked);
    // Told every time, so that pairs missing now are known to have ended.
    m_ReportCallback->OnContactPairs(m_ContactPairs.data(), int(m_ContactPairs.size()));
    m_ReportCallback->OnTriggerPairs(m_TriggerPairs.data(), int(m_TriggerPairs.size()));
}

bool BulletScene::AnyGroupPairReports(uint32_t groups) const
{
    for (int i = 0; i < kActorGroupCount; ++i)
        if (groups & (1u << i))
            for (int j = 0; j < kActorGroupCount; ++j)
                if ((groups & (1u << j)) && m_ActorGroupPairFlags[i][j] != 0)
                    return true;
    return false;
}

void BulletScene::AddTriggerPairs(const btPersistentManifold& manifold, const ObjectSide& a, const ObjectSide& b)
{
    // One trigger pair per overlapping shape pair.
    for (int p = 0; p < manifold.getNumContacts(); ++p)
    {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() >= 0.0f)
            continue;
        BulletShape* trigger = a.trigger != nullptr ? a.trigger : b.trigger;
        int triangle;
        BulletShape* other = a.trigger != nullptr
                                 ? b.actor->ShapeOfFeature(point.m_partId1, point.m_index1, point.getPositionWorldOnB(), triangle)
                                 : a.actor->ShapeOfFeature(point.m_partId0, point.m_index0, point.getPositionWorldOnA(), triangle);
        if (other == nullptr)
            continue;
        const bool known = std::any_of(m_TriggerPairs.begin(), m_TriggerPairs.end(), [&](const KitTriggerPair& pair) {
            return pair.trigger == trigger && pair.other == other;
        });
        if (!known)
            m_TriggerPairs.push_back({trigger, other});
    }
}

void BulletScene::AddContactPoints(const btPersistentManifold& manifold, const ObjectSide& a, const ObjectSide& b, float touching,
                                   float inverseStep)
{
    // Both objects are actor bodies, which carry their actors' groups: a pair that reports
    // nothing is passed over without reaching the actors.
    if (GetActorGroupPairFlags(manifold.getBody0()->getUserIndex2(), manifold.getBody1()->getUserIndex2()) == 0)
        return;
    int touchingPoints = 0;
    for (int p = 0; p < manifold.getNumContacts(); ++p)
        touchingPoints += manifold.getContactPoint(p).getDistance() <= touching ? 1 : 0;
    if (touchingPoints == 0)
        return;
    // The actor made first is side 0.
    BulletActor* side0 = a.actor->GetSerial() < b.actor->GetSerial() ? a.actor : b.actor;
    BulletActor* side1 = side0 == a.actor ? b.actor : a.actor;
    const uint64_t key = (side0->GetSerial() << 32) | (side1->GetSerial() & 0xFFFFFFFFu);
    const size_t tableSize = m_PairTable.size();
    size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (tableSize - 1);
    while (m_PairTable[slot] >= 0 && m_PairKeys[size_t(m_PairTable[slot])] != key)
        slot = (slot + 1) & (tableSize - 1);
    if (m_PairTable[slot] < 0)
    {
        m_PairTable[slot] = int(m_ContactPairs.size());
        m_PairKeys.push_back(key);
        m_ContactPairs.push_back({side0, side1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, nullptr, 0});
    }
    const int index = m_PairTable[slot];
    KitContactPair& pair = m_ContactPairs[size_t(index)];
    pair.pointCount += touchingPoints;
    // The points go out pair by pair: they are in that order already while no pair's points
    // come after another pair's.
    if (!m_PointPairs.empty() && index < m_PointPairs.back())
        m_PointsGrouped = false;
    const bool swap = a.actor != pair.actor0;
    BulletShape* const whole0 = WholeConvexShapeOf(*a.actor);
    BulletShape* const whole1 = WholeConvexShapeOf(*b.actor);
    btVector3 normalForce(0, 0, 0), frictionForce(0, 0, 0);
    for (int p = 0; p < manifold.getNumContacts(); ++p)
    {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > touching)
            continue;
        int triangle;
        BulletShape* shape0 =
            whole0 != nullptr ? whole0 : a.actor->ShapeOfFeature(point.m_partId0, point.m_index0, point.getPositionWorldOnA(), triangle);
        BulletShape* shape1 =
            whole1 != nullptr ? whole1 : b.actor->ShapeOfFeature(point.m_partId1, point.m_index1, point.getPositionWorldOnB(), triangle);
        // The library's normal points from body 1 toward body 0; ours toward side 0.
        btVector3 normal = point.m_normalWorldOnB;
        btVector3 pointNormalForce = point.m_normalWorldOnB * (point.getAppliedImpulse() * inverseStep);
        btVector3 pointFrictionForce = (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                        point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) * inverseStep;
        if (swap)
        {
            std::swap(shape0, shape1);
            normal = -normal;
            pointNormalForce = -pointNormalForce;
            pointFrictionForce = -pointFrictionForce;
        }
        normalForce += pointNormalForce;
        frictionForce += pointFrictionForce;
        const btVector3 middle = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        m_ContactPoints.push_back({shape0, shape1, FromBullet(middle), FromBullet(normal), point.getDistance()});
        m_PointPairs.push_back(index);
    }
    pair.sumNormalForce = pair.sumNormalForce + FromBullet(normalForce);
    pair.sumFrictionForce = pair.sumFrictionForce + FromBullet(frictionForce);
}

void BulletScene::CollectContacts(bool walked)
{
    m_ContactPairs.clear();
    m_ContactPoints.clear();
    m_TriggerPairs.clear();
    m_PointPairs.clear();
    m_PointsGrouped = true;
    // The walk before the step saw every actor that can have a contact now: without triggers and
    // with no pair of their groups reporting, no manifold has anything to tell.
    if (walked && !m_StepHasTriggers && !AnyGroupPairReports(m_StepGroups))
        return;
    // Points within the skin count as touching.
    const float touching = std::max(0.0f, m_SDK.GetParameter(kKitSkinWidth));
    const float inverseStep = m_LastStep > 0.0f ? 1.0f / m_LastStep : 0.0f;
    const int manifoldCount = m_Dispatcher->getNumManifolds();
    // Pairs by actor pair, in the order their first manifold comes: an open hash from the two
    // actors' serials to the pair. One walk over the manifolds reads each one's points while
    // they are at hand.
    size_t tableSize = 16;
    while (tableSize < size_t(manifoldCount) * 2)
        tableSize *= 2;
    m_PairTable.assign(tableSize, -1);
    m_PairKeys.clear();
    for (int m = 0; m < manifoldCount; ++m)
    {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0)
            continue;
        const ObjectSide a = SideOf(manifold->getBody0());
        const ObjectSide b = SideOf(manifold->getBody1());
        if (a.actor == nullptr || b.actor == nullptr)
            continue;
        if (a.trigger != nullptr || b.trigger != nullptr)
            AddTriggerPairs(*manifold, a, b);
        else
            AddContactPoints(*manifold, a, b, touching, inverseStep);
    }
    // Each pair's points follow one another, in manifold order: a pair with manifolds apart
    // (a compound's) has its points moved together, the order within each pair kept.
    if (!m_PointsGrouped)
    {
        m_PairFill.assign(m_ContactPairs.size(), 0);
        size_t total = 0;
        for (size_t i = 0; i < m_ContactPairs.size(); ++i)
        {
            m_PairFill[i] = total;
            total += size_t(m_ContactPairs[i].pointCount);
        }
        m_SortedPoints.resize(m_ContactPoints.size());
        for (size_t p = 0; p < m_ContactPoints.size(); ++p)
            m_SortedPoints[m_PairFill[size_t(m_PointPairs[p])]++] = m_ContactPoints[p];
        m_ContactPoints.swap(m_SortedPoints);
    }
    size_t first = 0;
    for (KitContactPair& pair : m_ContactPairs)
    {
        pair.points = m_ContactPoints.data() + first;
        first += size_t(pair.pointCount);
    }
}
