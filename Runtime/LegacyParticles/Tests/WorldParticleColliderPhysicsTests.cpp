// The world collider against the physics module itself: its ray-cast slot, filled when the
// physics classes start, answers for a box collider in the scene.
#include "TestSupport/SceneRuntime.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/WorldParticleCollider.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/NamedObject.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The sparks object has no animator, so nothing moves the particle: the position given to EmitOne
// counts as the end of a step of 10 × 0.05 = 0.5. The ray therefore starts at y = 0.1 + 0.5 = 0.6,
// is 0.5 + 0.5 × 0.4 = 0.7 long and reaches the top of the box.
TEST(WorldParticleColliderPhysics, SparksBounceOffABoxCollider)
{
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                       &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_Mesh, &RegisterClass_MeshFilter,
                       &RegisterClass_SkinnedMeshRenderer, &RegisterPhysicsClasses, &RegisterClass_EllipsoidParticleEmitter,
                       &RegisterClass_WorldParticleCollider});
    InitManagerContext();
    SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
    // Without a ray caster the collider returns before its loop, and the mask check further down
    // would pass without having tested anything, so the test stops here.
    ASSERT_NE(nullptr, GetRaycastInterface());

    // A box whose top lies at y = 0, and a spark that fell 0.5 in the update to 0.1 above it.
    const char* groundComponents[] = {"Transform", "BoxCollider", nullptr};
    GameObject& ground = CreateGameObject("Ground", groundComponents);
    // The box is 1 high around its centre, so centring it at -0.5 puts its top at 0.
    ground.GetComponent<Transform>()->SetPosition(Vector3f{0, -0.5f, 0});
    ground.GetComponent<BoxCollider>()->SetSize(Vector3f{10, 1, 10});
    const char* components[] = {"Transform", "EllipsoidParticleEmitter", "WorldParticleCollider", nullptr};
    EllipsoidParticleEmitter& emitter = *CreateGameObject("Sparks", components).GetComponent<EllipsoidParticleEmitter>();
    emitter.m_Emit = false;
    // No bounce leaves the spark with speed 0. It still lives, because the default kill speed is 0
    // and the kill test is a strict less-than.
    emitter.GetComponent<WorldParticleCollider>()->m_BounceFactor = 0.0f;
    emitter.EmitOne(Vector3f{1, 0.1f, 2}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    ASSERT_EQ(1, emitter.GetParticleCount());
    const Particle& p = emitter.GetParticles()[0];
    EXPECT_NEAR(0.51f * 0.4f, p.position.y, 1e-3f);
    EXPECT_NEAR(1.0f, p.position.x, 1e-4f);
    EXPECT_NEAR(0.0f, p.velocity.y, 1e-4f);

    // Its layer left out of the mask: the box is not there for the spark.
    emitter.GetComponent<WorldParticleCollider>()->m_CollidesWith.m_Bits = ~1u;
    // The first spark now rests and would stay at index 0; removing it makes index 0 the new one.
    emitter.ClearParticles();
    emitter.EmitOne(Vector3f{1, 0.1f, 2}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    EXPECT_EQ(0.1f, emitter.GetParticles()[0].position.y);

    // IDs are gathered first and looked up one by one, so an object that went with an earlier
    // hierarchy is passed over instead of being destroyed twice.
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
    for (int id : gameObjects)
        if (Object* object = FindObjectByInstanceID(id))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    StopSceneRuntime();
    DestroyMessageHandler();
}
} // namespace
