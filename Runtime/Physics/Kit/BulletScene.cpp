#include "Physics/Kit/BulletKit.h"

#include <algorithm>
#include <cmath>

BulletScene::BulletScene(BulletSDK& sdk, const KitSceneDesc& desc) : m_SDK(sdk)
{
    btDefaultCollisionConstructionInfo info;
    // A scene that is never stepped needs no contact caches to speak of.
    info.m_defaultMaxPersistentManifoldPoolSize = desc.simulated ? 1024 : 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = desc.simulated ? 1024 : 16;
    m_Configuration = KitNew<btSoftBodyRigidBodyCollisionConfiguration>(info);
    m_Dispatcher = KitNew<btCollisionDispatcher>(m_Configuration);
    m_Broadphase = KitNew<btDbvtBroadphase>();
    m_Solver = KitNew<btSequentialImpulseConstraintSolver>();
    m_World = KitNew<btSoftRigidDynamicsWorld>(m_Dispatcher, m_Broadphase, m_Solver, m_Configuration);
    m_World->setInternalTickCallback(&BulletScene::PreTick, this, true);
    m_World->setGravity(btVector3(0, 0, 0));
    for (uint32_t& flags : m_GroupCollision)
        flags = 0xFFFFFFFFu;
    for (auto& row : m_ActorGroupPairFlags)
        for (uint32_t& flags : row)
            flags = 0;
}

BulletScene::~BulletScene()
{
    while (!m_Actors.empty())
        ReleaseActor(*m_Actors.back());
    KitDelete(m_World);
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
    BulletActor* actor = KitNew<BulletActor>(*this, desc);
    actor->m_IndexInScene = int(m_Actors.size());
    m_Actors.push_back(actor);
    m_World->addRigidBody(actor->GetBody(), short(btBroadphaseProxy::DefaultFilter), short(btBroadphaseProxy::AllFilter));
    return actor;
}

void BulletScene::ReleaseActor(KitActor& kitActor)
{
    BulletActor& actor = static_cast<BulletActor&>(kitActor);
    const int index = actor.m_IndexInScene;
    if (index < 0 || index >= int(m_Actors.size()) || m_Actors[size_t(index)] != &actor)
        return;
    m_World->removeRigidBody(actor.GetBody());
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
            count += static_cast<const btCompoundShape*>(actor->GetBody()->getCollisionShape())->getNumChildShapes();
    return count;
}

void BulletScene::SetGroupCollisionFlag(int group1, int group2, bool collide)
{
    if (unsigned(group1) >= 32 || unsigned(group2) >= 32)
        return;
    const uint32_t bit1 = 1u << group2, bit2 = 1u << group1;
    m_GroupCollision[group1] = collide ? (m_GroupCollision[group1] | bit1) : (m_GroupCollision[group1] & ~bit1);
    m_GroupCollision[group2] = collide ? (m_GroupCollision[group2] | bit2) : (m_GroupCollision[group2] & ~bit2);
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
    for (BulletActor* actor : scene->m_Actors)
        if (actor->IsSimulatedBody())
            actor->ApplyPendingAndDamping(timeStep);
}

void BulletScene::Simulate(float dt)
{
    // A zero-length step moves nothing and detects nothing.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    int iterations = 0;
    for (BulletActor* actor : m_Actors)
    {
        actor->ApplyMoveTarget();
        actor->PrepareStep();
        if (actor->IsSimulatedBody() && !actor->IsSleeping())
            iterations = std::max(iterations, actor->GetSolverIterationCount());
    }
    // One solver count for the whole step: the largest any awake body asks for.
    if (iterations > 0)
        m_World->getSolverInfo().m_numIterations = iterations;
    m_World->stepSimulation(dt, 0, dt);
    for (BulletActor* actor : m_Actors)
        actor->AfterStep();
}
