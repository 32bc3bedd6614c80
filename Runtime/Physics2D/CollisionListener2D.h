#pragma once

#include "Foundation/Math/Vector2.h"

#include <cstdint>
#include <vector>

class Collider2D;
class Rigidbody2D;

// The touching state of one collider pair, as the world's contact callbacks leave it; a copy of it
// is the queued record a collision message carries (the script's Collision2D is built from it).
struct ColliderPairRecord
{
    enum State : int32_t { kDead = 0, kEntered = 1, kExiting = 2, kStaying = 3, kRebuilding = 4 };

    Rigidbody2D* rigidbodyA;
    Rigidbody2D* rigidbodyB;
    Collider2D* colliderA;
    Collider2D* colliderB;
    int32_t contactPointCount;
    int32_t touchingCount;
    // The world manifold of the last pre-solve: the normal from A towards B, the points and
    // their separations.
    Vector2f normal;
    Vector2f points[2];
    float separations[2];
    Vector2f relativeVelocity;
    int32_t state;
    uint8_t receiverIsA;
    uint8_t trigger;
    uint8_t reported;
};

// Turns the world's per-fixture contact events into one record per touching collider pair and,
// after each step, into the 2D collision and trigger messages. One for the process; main thread.
class CollisionListener2D
{
public:
    // A fixture contact of the two colliders began or ended touching; `sensor` when either fixture
    // was a sensor.
    static void BeginContact(Collider2D* a, Collider2D* b, bool sensor);
    static void EndContact(Collider2D* a, Collider2D* b);
    // Before the solver (touching, not sensors): the manifold and relative velocity of the pair.
    // `a` is the collider of the library contact's first fixture.
    static void PreSolve(Collider2D* a, Collider2D* b, int pointCount, const Vector2f& normal, const Vector2f* points,
                         const float* separations, const Vector2f& relativeVelocity);
    // After the step: queues and delivers this step's messages.
    static void ReportContacts();

    // The collider's fixtures are about to go: its live records take `state` (kDead, or
    // kRebuilding when the contacts are kept), its queued records are dropped.
    static void OnFixturesDestroyed(Collider2D& collider, int state);
    static void RemoveCollider(Collider2D& collider);
    static void RemoveRigidbody(Rigidbody2D& rigidbody);

    // The record of the pair, or null (tests and the state hash read it).
    static const ColliderPairRecord* FindRecord(Collider2D* a, Collider2D* b);
    static int GetRecordCount();
    // Copies of every record, in the map's order (the state hash reads them).
    static std::vector<ColliderPairRecord> GetRecords();
    // Every record is dropped (module clean-up).
    static void Clear();
};

// A queued collision record as its receiver (the side the receiver-is-A flag names) sees it: the
// other party's rigidbody and collider, the receiver's own collider, the normal pointing from the
// other collider towards the receiver, and the velocity of the receiver relative to the other.
struct Collision2DView
{
    Rigidbody2D* rigidbody;
    Collider2D* collider;
    Collider2D* ownCollider;
    Vector2f normal;
    Vector2f relativeVelocity;
};
Collision2DView GetCollision2DView(const ColliderPairRecord& record);

// The receiver's Collision2D for a queued record (the bindings library installs the conversion).
typedef void* (*Collision2DConverter)(const ColliderPairRecord& record);
void SetCollision2DConverter(Collision2DConverter converter);
Collision2DConverter GetCollision2DConverter();

// The pair hash of the record map: the first steps of a 32-bit integer hash of the first
// collider's instance ID, the second one's mixed in.
uint32_t ColliderPairHash32(int32_t firstInstanceID, int32_t secondInstanceID);
