// The world collider of the older particle components against a ray-cast stand-in: a floor at
// y = 0 on one layer. Particles bounce, die, keep clear of the surface, and scripts told of a
// collision may destroy anything mid-loop.
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TransferTestSupport.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/WorldParticleCollider.h"

#include "Foundation/Math/Ray.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Transfer/Transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Records "OnParticleCollision" as "<receiver> <other>" and runs a test's code, as a collision
// script would.
class ParticleCollisionListener : public Component
{
    ORBEL_CLASS(ParticleCollisionListener, Component, 231)
    ParticleCollisionListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass() { RegisterMessageMethod<&ParticleCollisionListener::OnParticleCollision>(kOnParticleCollision); }
    // The entry is written before the hook runs, so a message still counts as heard when the hook
    // destroys its receiver.
    void OnParticleCollision(GameObject* other)
    {
        heard.push_back(GetGameObject().GetName() + std::string(" ") + (other ? other->GetName() : "none"));
        // Kept last because the hook may destroy this listener's own object; no member is read
        // after it returns.
        if (hook)
            hook();
    }
    // Static, so the log is shared by the listeners on emitters and floor, keeps the order of
    // messages between them, and outlives a listener that a hook destroys.
    static std::vector<std::string> heard;
    std::function<void()> hook;
};
std::vector<std::string> ParticleCollisionListener::heard;
template<class TransferFunction> void ParticleCollisionListener::Transfer(TransferFunction& transfer)
{
    // The log and the hook are test state and are not part of the stored form.
    Super::Transfer(transfer);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleCollisionListener)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleCollisionListener, &ParticleCollisionListener::InitializeClass, nullptr, nullptr)

namespace
{
// A floor at y = 0 whose collider is on layer 3: rays going down from above it hit it within
// their distance.
struct FloorRaycast : IRaycast
{
    // The collider under test uses single rays, so the batch call just reports no hits.
    int BatchIntersectSegments(const RaycastSegment*, int, SegmentBatchHit*, int, bool) override { return 0; }
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHitRecord& hit) override
    {
        // Counted before any rejection, so a miss counts as a cast too and a count of 0 proves
        // that no ray was asked for.
        ++casts;
        // Rejecting level and rising rays here also keeps the division below away from a zero
        // direction.
        if ((uint32_t(layerMask) & (1u << 3)) == 0 || ray.m_Direction.y >= 0.0f || ray.m_Origin.y < 0.0f)
            return false;
        // Solves origin.y + t × direction.y = 0. A ray from 0.699 straight down gives t = 0.699,
        // which a reach of 0.7 covers; one from 0.71 gives 0.71 and misses.
        const float t = ray.m_Origin.y / -ray.m_Direction.y;
        if (t > maxDistance)
            return false;
        hit.point = ray.m_Origin + ray.m_Direction * t;
        hit.normal = Vector3f{0, 1, 0};
        // The collider code turns this ID into a component and then into its game object, so the
        // ID of any component on the floor will do.
        hit.colliderInstanceID = hit.rigidbodyInstanceID = floorCollider;
        return true;
    }
    int casts = 0;
    int floorCollider = 0;
};

class WorldParticleColliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_EllipsoidParticleEmitter,
                           &RegisterClass_WorldParticleCollider, &RegisterClass_ParticleCollisionListener});
        const char* floor[] = {"Transform", "ParticleCollisionListener", nullptr};
        m_Floor = &CreateGameObject("Floor", floor);
        // The floor has no real collider; its Transform's ID plays that part.
        m_Raycast.floorCollider = m_Floor->GetComponent<Transform>()->GetInstanceID();
        SetRaycastInterface(&m_Raycast);
        // The log is static and would otherwise carry messages over from the previous test.
        ParticleCollisionListener::heard.clear();
    }
    void TearDown() override
    {
        // The slot points at a member of this fixture, so it is emptied before the fixture goes
        // away.
        SetRaycastInterface(nullptr);
        StopSceneRuntime();
    }

    // An emitter that emits nothing by itself, with a collider and a listener.
    EllipsoidParticleEmitter& MakeEmitter(const char* name)
    {
        // The list ends with a null pointer. There is no animator in it, so particles stay where
        // EmitOne puts them unless the collider moves them.
        const char* components[] = {"Transform", "EllipsoidParticleEmitter", "WorldParticleCollider", "ParticleCollisionListener",
                                    nullptr};
        EllipsoidParticleEmitter& emitter = *CreateGameObject(name, components).GetComponent<EllipsoidParticleEmitter>();
        // With automatic emission off, the particle counts and indices that the tests check come
        // from their own calls.
        emitter.m_Emit = false;
        return emitter;
    }
    static WorldParticleCollider& ColliderOf(ParticleEmitter& emitter) { return *emitter.GetComponent<WorldParticleCollider>(); }

    GameObject* m_Floor = nullptr;
    FloorRaycast m_Raycast;
};

TEST_F(WorldParticleColliderTest, HitParticlesBounceLoseEnergyOrDie)
{
    // A particle of size 0.4 falling at 10 units a second, updated by 0.05 s: its last step
    // went 0.5 down to y, and the ray reaches 0.5 + 0.2 from where it was.
    const struct
    {
        const char* what;
        // The kill speed is compared after the bounce: 10 × 0.5 = 5 is not below 4.9, so that
        // particle lives, while a speed of 0 is below 0.1 and dies. An energy loss of 2 takes the
        // starting 2 down to 0, which also kills.
        float bounce, energyLoss, killSpeed;
        // One bit per layer: -1 has every bit set, and ~(1 << 3) leaves out just the floor's.
        int mask;
        // The height at the end of the step, not at its start.
        float y;
        bool alive;
        // Not looked at for rows in which the particle dies.
        float newY, newVelocityY;
    } cases[] = {
        {"bounce 0 stops it 0.51 × size off the surface", 0.0f, 0.0f, 0.0f, -1, 0.2f, true, 0.204f, 0.0f},
        {"a kill speed kills what bounce 0 stopped", 0.0f, 0.0f, 0.1f, -1, 0.2f, false, 0, 0},
        {"half the speed, mirrored", 0.5f, 0.0f, 0.0f, -1, 0.2f, true, 0.204f, 5.0f},
        {"faster than the kill speed lives", 0.5f, 0.0f, 4.9f, -1, 0.2f, true, 0.204f, 5.0f},
        {"energy loss of all its energy kills", 0.5f, 2.0f, 0.0f, -1, 0.2f, false, 0, 0},
        {"half a size beyond the new position still hits", 1.0f, 0.0f, 0.0f, -1, 0.199f, true, 0.204f, 10.0f},
        {"beyond that nothing is hit", 1.0f, 0.0f, 0.0f, -1, 0.21f, true, 0.21f, -10.0f},
        {"the floor's layer is not in the mask", 1.0f, 0.0f, 0.0f, ~(1 << 3), 0.2f, true, 0.2f, -10.0f},
    };
    for (const auto& c : cases)
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter(c.what);
        WorldParticleCollider& collider = ColliderOf(emitter);
        collider.m_BounceFactor = c.bounce;
        collider.m_CollisionEnergyLoss = c.energyLoss;
        collider.m_MinKillVelocity = c.killSpeed;
        collider.m_CollidesWith.m_Bits = uint32_t(c.mask);
        emitter.EmitOne(Vector3f{1, c.y, 0}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
        emitter.UpdateParticleSystem(0.05f);
        // Has to hold before index 0 is read; a particle that was killed leaves an empty array.
        ASSERT_EQ(c.alive ? 1 : 0, emitter.GetParticleCount()) << c.what;
        if (!c.alive)
            continue;
        const Particle& p = emitter.GetParticles()[0];
        EXPECT_NEAR(c.newY, p.position.y, 1e-5f) << c.what;
        EXPECT_NEAR(c.newVelocityY, p.velocity.y, 1e-5f) << c.what;
        // The floor's normal is vertical and the particle falls straight down, so x has no reason
        // to change.
        EXPECT_EQ(1.0f, p.position.x) << c.what;
        // The rows that reach this point have no energy loss, so the starting energy must come
        // through whole.
        EXPECT_EQ(2.0f, p.energy) << c.what;
    }
}

// Covers the ways out of the loop that leave a particle alone: too short a step, no ray caster,
// and the rule that the box grows just for particles that hit and lived.
TEST_F(WorldParticleColliderTest, UnmovedParticlesAreNotTestedAndOnlySurvivorsGrowTheBounds)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Rest");
    ColliderOf(emitter).m_BounceFactor = 1.0f;
    // 0.0001 × 0.05 is below 0.00001 units: no ray.
    emitter.EmitOne(Vector3f{0, 5, 0}, Vector3f{0, 0.0001f, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    EXPECT_EQ(0, m_Raycast.casts);

    // With the box emptied (as the animator does), only the bounced particle's end widens it.
    emitter.EmitOne(Vector3f{0, 0.2f, 3}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    // Emptied after EmitOne, so whatever is in the box below was put there by the update.
    emitter.GetPrivateInfo().ClearBounds();
    emitter.UpdateParticleSystem(0.05f);
    // The slow particle is still in the array at index 0 and again gets no ray; the one cast
    // belongs to the falling particle.
    EXPECT_EQ(1, m_Raycast.casts);
    const PrivateParticleInfo& info = emitter.GetPrivateInfo();
    EXPECT_NEAR(0.204f, info.aabbMin.y, 1e-5f);
    EXPECT_NEAR(0.204f, info.aabbMax.y, 1e-5f);
    // The untested particle lies at z = 0. Had it widened the box, the minimum would be 0 and not
    // 3.
    EXPECT_EQ(3.0f, info.aabbMin.z);

    // Without physics nothing is tested.
    SetRaycastInterface(nullptr);
    // This is the third particle in the array, hence index 2 below. It falls onto the floor like
    // the second, but with the slot empty it must keep its exact height.
    emitter.EmitOne(Vector3f{0, 0.2f, 0}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    EXPECT_EQ(0.2f, emitter.GetParticles()[2].position.y);
}

TEST_F(WorldParticleColliderTest, LocalSpaceParticlesAreTestedInTheWorldAndBroughtBack)
{
    // Turned half round about x at height 5: the emitter's up is the world's down.
    EllipsoidParticleEmitter& emitter = MakeEmitter("Upside down");
    // Positions and velocities in the array are now relative to the emitter, while the ray and the
    // floor are in world space.
    emitter.m_UseWorldSpace = false;
    Transform& transform = *emitter.GetComponent<Transform>();
    transform.SetPosition(Vector3f{0, 5, 0});
    // The components are x, y, z, w, so this is a half turn about x that flips y and z.
    transform.SetRotation(Quaternionf{1, 0, 0, 0});
    // Local y = 4.8 becomes -4.8 + 5 = 0.2 in the world, and the upward 10 becomes a fall of 10.
    emitter.EmitOne(Vector3f{0, 4.8f, 0}, Vector3f{0, 10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    // In the world: at 0.2, falling at 10; bounced by half to 0.204, rising at 5.
    const Particle& p = emitter.GetParticles()[0];
    // Going back, world 0.204 is local 5 - 0.204 = 4.796, and rising at 5 in the world is -5
    // locally.
    EXPECT_NEAR(5.0f - 0.204f, p.position.y, 1e-5f);
    EXPECT_NEAR(-5.0f, p.velocity.y, 1e-5f);
    EXPECT_NEAR(0.0f, p.position.z, 1e-5f);
}

// For one hit the emitter's object hears first and the floor second, and both messages go out
// before the next particle is tested, so two hits give two complete pairs in a row.
TEST_F(WorldParticleColliderTest, CollisionMessagesGoToBothObjectsInPairs)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Sparks");
    ColliderOf(emitter).m_SendCollisionMessage = true;
    for (int i = 0; i < 2; ++i)
        emitter.EmitOne(Vector3f{float(i), 0.2f, 0}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    const std::vector<std::string> expected = {"Sparks Floor", "Floor Sparks", "Sparks Floor", "Floor Sparks"};
    EXPECT_EQ(expected, ParticleCollisionListener::heard);
    ParticleCollisionListener::heard.clear();
    ColliderOf(emitter).m_SendCollisionMessage = false;
    // The two earlier particles now move upwards and miss; this one hits, so the silence comes
    // from the switched-off setting and not from a lack of collisions.
    emitter.EmitOne(Vector3f{0, 0.2f, 0}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.05f);
    EXPECT_TRUE(ParticleCollisionListener::heard.empty());
}

// Collision scripts run in the middle of the particle loop and of the emitter list's walk; each
// of these takes away something the loop was using (the sanitizer tree catches any use of it).
TEST_F(WorldParticleColliderTest, CollisionScriptsMayDestroyWhatTheLoopUses)
{
    enum What
    {
        // The receiver itself is gone, so the floor's message is dropped: 1 heard.
        kEmitterObject,
        // The game object survives its emitter, so the pair is completed with 2 messages before
        // the loop stops.
        kEmitterAlone,
        // The pair is completed, then the loop ends early with the emitter's 3 particles still
        // there.
        kCollider,
        // The floor's message is dropped, and the later hits name a collider that no longer
        // resolves, so they bounce without messages: 1 heard, 3 left.
        kFloorObject,
        // The pair is completed, then the index lies outside the emptied array and the loop ends.
        kParticles,
        // The loop goes on in the grown array: 3 hits × 2 messages = 6, and 3 + 50 = 53 particles.
        kMoreParticles,
    };
    const struct
    {
        What what;
        size_t heard;   // messages heard in the update
        int particles;  // particles left on the emitter, when it lives
    } cases[] = {
        {kEmitterObject, 1, -1}, {kEmitterAlone, 2, -1}, {kCollider, 2, 3},
        {kFloorObject, 1, 3},    {kParticles, 2, 0},     {kMoreParticles, 6, 53},
    };
    m_Raycast.floorCollider = m_Floor->GetComponent<Transform>()->GetInstanceID();
    TimeManager& time = *static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kTimeManagerIndex, &time);
    // Twenty frames a second makes a step of 1 / 20 = 0.05 s, the value the other tests pass by
    // hand. It is needed because UpdateAllParticleEmitters takes no time step.
    time.SetCaptureFramerate(20);
    time.Update();
    time.Update();
    for (const auto& c : cases)
    {
        ParticleCollisionListener::heard.clear();
        EllipsoidParticleEmitter& emitter = MakeEmitter("Sparks");
        EllipsoidParticleEmitter& after = MakeEmitter("After");
        // Remembered as a number, because the reference must not be used once the hook has
        // destroyed the emitter.
        const int emitterID = emitter.GetInstanceID();
        ColliderOf(emitter).m_SendCollisionMessage = true;
        for (int i = 0; i < 3; ++i)
            emitter.EmitOne(Vector3f{float(i), 0.2f, 0}, Vector3f{0, -10, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
        // This particle does not move, so it gets no ray and sends no message, and it adds nothing
        // to the number heard.
        after.EmitOne(Vector3f{0, 3, 0}, Vector3f{0, 0, 0}, 0.4f, 2.0f, ColorRGBA32{}, 0, 0);
        GameObject* floor = m_Floor;
        ParticleCollisionListener& listener = *emitter.GetComponent<ParticleCollisionListener>();
        // Limits the hook to the first message. Without it, the row that emits 50 would do so at
        // each of the three hits.
        bool done = false;
        listener.hook = [&, floor] {
            if (done)
                return;
            done = true;
            switch (c.what)
            {
            case kEmitterObject: DestroyObjectWithChecks(emitter.GetGameObjectPtr(), false); break;
            case kEmitterAlone: DestroyObjectWithChecks(&emitter, false); break;
            case kCollider: DestroyObjectWithChecks(&ColliderOf(emitter), false); break;
            case kFloorObject: DestroyObjectWithChecks(floor, false); break;
            case kParticles: emitter.ClearParticles(); break;
            case kMoreParticles: emitter.Emit(50, 1.0f); break; // the array may move
            }
        };
        ParticleEmitter::UpdateAllParticleEmitters();
        EXPECT_EQ(c.heard, ParticleCollisionListener::heard.size()) << int(c.what);
        Object* left = FindObjectByInstanceID(emitterID);
        // A negative count means the emitter must be gone, and then the reference is left alone.
        if (c.particles < 0)
            EXPECT_EQ(nullptr, left) << int(c.what);
        else
        {
            ASSERT_NE(nullptr, left) << int(c.what);
            EXPECT_EQ(c.particles, emitter.GetParticleCount()) << int(c.what);
        }
        // The walk went on to the next emitter.
        EXPECT_EQ(1, after.GetParticleCount()) << int(c.what);
        DeleteLiveObjects();
        const char* floorComponents[] = {"Transform", "ParticleCollisionListener", nullptr};
        m_Floor = &CreateGameObject("Floor", floorComponents);
        m_Raycast.floorCollider = m_Floor->GetComponent<Transform>()->GetInstanceID();
        SetManagerInContext(kTimeManagerIndex, nullptr);
        TimeManager& again = *static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, &again);
        again.SetCaptureFramerate(20);
        again.Update();
        again.Update();
    }
    SetManagerInContext(kTimeManagerIndex, nullptr);
}

// NaN and infinity are written as they are and become 0 on reading, while the finite values and
// the mask must come back unchanged. Reset then has to replace what was read with the defaults.
TEST_F(WorldParticleColliderTest, ResetAndStoredForm)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Stored");
    WorldParticleCollider& collider = ColliderOf(emitter);
    collider.m_BounceFactor = std::numeric_limits<float>::quiet_NaN();
    collider.m_CollisionEnergyLoss = 0.25f;
    collider.m_CollidesWith.m_Bits = 0x5u;
    collider.m_SendCollisionMessage = true;
    collider.m_MinKillVelocity = std::numeric_limits<float>::infinity();
    EllipsoidParticleEmitter& other = MakeEmitter("Read");
    WorldParticleCollider& read = ColliderOf(other);
    ReadTransferBytes(WriteTransferBytes(collider), read);
    EXPECT_EQ(0.0f, read.m_BounceFactor);
    EXPECT_EQ(0.25f, read.m_CollisionEnergyLoss);
    EXPECT_EQ(0x5u, read.m_CollidesWith.m_Bits);
    EXPECT_TRUE(read.m_SendCollisionMessage);
    EXPECT_EQ(0.0f, read.m_MinKillVelocity);
    read.Reset();
    EXPECT_EQ(0.5f, read.m_BounceFactor);
    EXPECT_EQ(0.0f, read.m_CollisionEnergyLoss);
    EXPECT_EQ(0xFFFFFFFFu, read.m_CollidesWith.m_Bits);
    EXPECT_FALSE(read.m_SendCollisionMessage);
}
} // namespace
