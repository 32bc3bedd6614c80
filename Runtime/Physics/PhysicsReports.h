#pragma once

#include "Foundation/Math/Vector3.h"

#include <cstdint>

class Collider;
class Rigidbody;

// Contact events of a pair of actors.
enum CollisionEvents
{
    kCollisionStart = 2,
    kCollisionEnd = 4,
    kCollisionTouch = 8,
};

// Trigger statuses.
enum TriggerStatus
{
    kTriggerEnter = 1,
    kTriggerLeave = 2,
    kTriggerStay = 4,
};

// One contact point: the colliders of its two shapes (side 0 first; null for a shape that is
// gone), the point and the normal of its patch, pointing from side 1 toward side 0.
struct ContactPointRecord
{
    Collider* thisCollider;
    Collider* otherCollider;
    Vector3f point;
    Vector3f normal;
};

// The collision record of a pair as messages carry it. While side 0 is told, reversed is 0;
// while side 1 is told, 1 (the receiver sees the other party, ConvertNativeCollision).
struct CollisionRecord
{
    uint32_t events = 0;
    uint8_t reversed = 0;
    Rigidbody* rigidbody0 = nullptr;
    Rigidbody* rigidbody1 = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
    Vector3f sumNormalForce = {0.0f, 0.0f, 0.0f};
    Vector3f sumFrictionForce = {0.0f, 0.0f, 0.0f};
    // Linear velocity of side 0 minus that of side 1 (a side without a body counts 0).
    Vector3f relativeVelocity = {0.0f, 0.0f, 0.0f};
    // The points of the pair, valid while the record is delivered.
    const ContactPointRecord* contacts = nullptr;
    int contactCount = 0;
};

struct TriggerRecord
{
    uint32_t status;
    Collider* trigger;
    Collider* other;
};

// The report callbacks of the main scene: what touched during a step becomes start, touch and
// end records (and enter, stay and leave records for triggers) against the previous step. Made
// anew with the scene, so nothing carries over a rebuild.
void InstallPhysicsReportCallbacks();
void ReleasePhysicsReportCallbacks();
// Sends the recorded triggers, collisions and joint breaks as messages, immediate destruction
// refused meanwhile, and empties the lists.
void DeliverPhysicsReports();
