/*
 * Contact callbacks update a map holding one record per touching collider pair, and ReportContacts
 * turns those records into messages once the step is over. BeginContact and EndContact count
 * touching fixtures and move a record between its states, while PreSolve adds the latest manifold.
 * ReportContacts copies the records to report into a queue, advances or erases the map entries,
 * then delivers from the queue, so message handlers may change the map freely. The removal
 * functions treat map and queue differently: map entries are erased or change state, queued copies
 * are only marked dead. All of this shares one process-wide state.
 */
#include "Physics2D/CollisionListener2D.h"

#include "Physics2D/Collider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Utilities/dynamic_array.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"

#include <sparsehash/dense_hash_map>

#include <cstring>

namespace
{
// A marker address that must not be dereferenced; InstanceIDOf tests for it before touching the
// pointer.
Collider2D* const kDeletedCollider = reinterpret_cast<Collider2D*>(~uintptr_t(0));

int32_t InstanceIDOf(const Collider2D* collider)
{
    if (collider == nullptr || collider == kDeletedCollider)
        return collider == nullptr ? 0 : -1;
    return collider->GetInstanceID();
}

// Hashing reads instance IDs through the key's pointers instead of using their addresses, so
// bucket order, and with it the order messages are queued in, does not depend on where colliders
// were allocated. A collider in a key must therefore stay alive and keep its ID while the entry
// exists, as a resize hashes the keys again.
struct PairHash
{
    size_t operator()(const ColliderPairKey& key) const
    {
        return ColliderPairHash32(InstanceIDOf(key.first), InstanceIDOf(key.second));
    }
};

typedef google::dense_hash_map<ColliderPairKey, ColliderPairRecord, PairHash> PairMap;

// Process-wide, made on first use (the listener lives from program start to exit).
struct ListenerState
{
    PairMap pairs{32};
    dynamic_array<ColliderPairRecord> queue{kMemPhysics};
    ListenerState()
    {
        // dense_hash_map reserves one key for free buckets and one for erased ones. Both must be
        // set before the first insert and erase, and no real pair may equal either.
        pairs.set_empty_key(ColliderPairKey());
        ColliderPairKey deleted;
        deleted.first = deleted.second = kDeletedCollider;
        pairs.set_deleted_key(deleted);
    }
};

ListenerState& State()
{
    static ListenerState state;
    return state;
}

Collision2DConverter gConverter = nullptr;

bool Live(Collider2D* collider)
{
    GameObject* gameObject = collider != nullptr ? collider->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && collider->GetEnabled();
}

bool Names(const ColliderPairRecord& record, const Collider2D* collider)
{
    return record.colliderA == collider || record.colliderB == collider;
}

// The message goes to the receiver's whole game object, not to the receiver alone.
void SendTo(Component* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver == nullptr)
        return;
    if (GameObject* gameObject = receiver->GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
}

// Sends one queued record to up to four receivers. The trigger flag and state are read once up
// front, because a handler can cause the queued record to be marked dead between two sends and the
// remaining receivers must still get the same message.
void Deliver(uint32_t index)
{
    ListenerState& state = State();
    const bool stopOnDelete = GetPhysics2DSettingsPtr() != nullptr && GetPhysics2DSettingsPtr()->GetDeleteStopsCallbacks();
    const ColliderPairRecord& first = state.queue[index];
    const bool trigger = first.trigger != 0;
    const int recordState = first.state;
    const MessageIdentifier& message = recordState == ColliderPairRecord::kEntered
                                           ? (trigger ? kOnTriggerEnter2D : kOnCollisionEnter2D)
                                           : recordState == ColliderPairRecord::kExiting ? (trigger ? kOnTriggerExit2D : kOnCollisionExit2D)
                                                                                          : (trigger ? kOnTriggerStay2D : kOnCollisionStay2D);
    // Side A's receivers, then side B's; a collider on its rigidbody's own game object hears the
    // message through the rigidbody.
    Component* receivers[4] = {first.rigidbodyA, first.colliderA, first.rigidbodyB, first.colliderB};
    // SendTo addresses game objects, so keeping both receivers would deliver the message twice to
    // the same components.
    if (first.rigidbodyA != nullptr && first.colliderA != nullptr && first.rigidbodyA->GetGameObjectPtr() == first.colliderA->GetGameObjectPtr())
        receivers[1] = nullptr;
    if (first.rigidbodyB != nullptr && first.colliderB != nullptr && first.rigidbodyB->GetGameObjectPtr() == first.colliderB->GetGameObjectPtr())
        receivers[3] = nullptr;
    bool delivered = false;
    for (int i = 0; i < 4; ++i)
    {
        if (receivers[i] == nullptr)
            continue;
        // The queue does not grow during delivery, so the record stays where it is.
        ColliderPairRecord& record = state.queue[index];
        // With the setting on, if side A's handler removes collider B, the record turns dead and
        // side B's receivers hear nothing.
        if (delivered && stopOnDelete && record.state == ColliderPairRecord::kDead)
            return;
        const bool sideA = i < 2;
        // The one record is shared by every send, so the side is set again before each;
        // GetCollision2DView reads it to decide whether to flip the vectors.
        record.receiverIsA = sideA ? 1 : 0;
        if (trigger)
        {
            MessageData data = MessageData::ObjectValue(Collider2D::kClassID, sideA ? first.colliderB : first.colliderA);
            SendTo(receivers[i], message, data);
        }
        else
        {
            MessageData data(kMessageParamCollision2D, reinterpret_cast<intptr_t>(&record));
            SendTo(receivers[i], message, data);
        }
        delivered = true;
    }
}
} // namespace

// Unsigned arithmetic wraps by definition, so every ID, negative ones included, is valid input.
// The first ID is mixed before the second is XORed in, so swapping the two generally gives another
// hash.
uint32_t ColliderPairHash32(int32_t firstInstanceID, int32_t secondInstanceID)
{
    const uint32_t a = uint32_t(firstInstanceID);
    const uint32_t b = uint32_t(secondInstanceID);
    uint32_t h = (a + 0x7ED55D16u) + (a << 12);
    h = (h ^ 0xC761C23Cu) ^ (h >> 19) ^ b;
    h = (h + 0x165667B1u) + (h << 5);
    h = (h + 0xD3A2646Cu) ^ (h << 9);
    return h;
}

Collision2DView GetCollision2DView(const ColliderPairRecord& record)
{
    // The stored normal runs from A to B, which already points at the receiver when that is B.
    // With a normal of (1, 0), B sees (1, 0) and A sees (-1, 0); the relative velocity flips the
    // same way.
    if (record.receiverIsA)
        return {record.rigidbodyB, record.colliderB, record.colliderA, Vector2f{-record.normal.x, -record.normal.y},
                Vector2f{-record.relativeVelocity.x, -record.relativeVelocity.y}};
    return {record.rigidbodyA, record.colliderA, record.colliderB, record.normal, record.relativeVelocity};
}

void SetCollision2DConverter(Collision2DConverter converter)
{
    gConverter = converter;
}

Collision2DConverter GetCollision2DConverter()
{
    return gConverter;
}

void CollisionListener2D::BeginContact(Collider2D* a, Collider2D* b, bool sensor)
{
    if (a == nullptr || b == nullptr || a == b)
        return;
    // Indexing inserts a zeroed record for a new pair, and zero is kDead, so new and dead pairs
    // both take the path that fills the record afresh.
    ColliderPairRecord& record = State().pairs[ColliderPairKey(a, b)];
    if (record.state == ColliderPairRecord::kEntered || record.state == ColliderPairRecord::kStaying)
    {
        // Further fixtures of a touching pair only raise the count; the trigger flag stays as the
        // first contact set it.
        ++record.touchingCount;
        return;
    }
    // Both values must be read before the memset wipes them.
    const bool rebuilt = record.state == ColliderPairRecord::kRebuilding;
    const uint8_t reported = record.reported;
    std::memset(&record, 0, sizeof(record));
    // The rigidbodies are captured when the record is filled and are not looked up again while the
    // pair keeps touching.
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.touchingCount = 1;
    record.trigger = sensor ? 1 : 0;
    // A pair whose fixtures were rebuilt continues as staying.
    record.state = rebuilt ? ColliderPairRecord::kStaying : ColliderPairRecord::kEntered;
    record.reported = rebuilt ? reported : 0;
}

void CollisionListener2D::EndContact(Collider2D* a, Collider2D* b)
{
    if (a == nullptr || b == nullptr || a == b)
        return;
    PairMap& pairs = State().pairs;
    auto it = pairs.find(ColliderPairKey(a, b));
    if (it == pairs.end())
        return;
    ColliderPairRecord& record = it->second;
    // A pair touching through two fixtures has count 2: the first end leaves 1 and changes
    // nothing, the second reaches 0 and ends the pair.
    if (--record.touchingCount > 0)
        return;
    record.touchingCount = 0;
    // This test comes first so that a destroyed, inactive or disabled side ends the pair without
    // an exit message, even when the record was being rebuilt. For live sides, a rebuilding record
    // keeps its state so that the next BeginContact can continue it as staying.
    if (!Live(a) || !Live(b))
        record.state = ColliderPairRecord::kDead;
    else if (record.state == ColliderPairRecord::kDead || record.state == ColliderPairRecord::kRebuilding)
        return;
    else if (!record.reported)
        pairs.erase(it); // began and ended within one step: no trace
    else
        record.state = ColliderPairRecord::kExiting;
}

void CollisionListener2D::PreSolve(Collider2D* a, Collider2D* b, int pointCount, const Vector2f& normal, const Vector2f* points,
                                   const float* separations, const Vector2f& relativeVelocity)
{
    PairMap& pairs = State().pairs;
    auto it = pairs.find(ColliderPairKey(a, b));
    if (it == pairs.end())
        return;
    ColliderPairRecord& record = it->second;
    if (record.state != ColliderPairRecord::kEntered && record.state != ColliderPairRecord::kStaying &&
        record.state != ColliderPairRecord::kRebuilding)
        return;
    // Only the count is clamped, to 0 through 2. The loop below reads two points and two
    // separations whatever the count, so the caller must pass arrays of at least two.
    record.contactPointCount = pointCount < 0 ? 0 : (pointCount > 2 ? 2 : pointCount);
    record.normal = normal;
    for (int i = 0; i < 2; ++i)
    {
        record.points[i] = points[i];
        record.separations[i] = separations[i];
    }
    record.relativeVelocity = relativeVelocity;
}

// Runs in two passes: the first settles every record and fills the queue, the second delivers.
// Erasing while iterating works because dense_hash_map only marks the bucket as deleted and leaves
// iterators valid; an insert could resize the table, so no handler may run during the first pass.
void CollisionListener2D::ReportContacts()
{
    ListenerState& state = State();
    PairMap& pairs = state.pairs;
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
    {
        ColliderPairRecord& record = it->second;
        switch (record.state)
        {
        case ColliderPairRecord::kDead:
            pairs.erase(it);
            break;
        case ColliderPairRecord::kRebuilding:
            // Rebuilt, but no contact came back during the step.
            record.state = ColliderPairRecord::kExiting;
            state.queue.push_back(record);
            pairs.erase(it);
            break;
        case ColliderPairRecord::kExiting:
            state.queue.push_back(record);
            pairs.erase(it);
            break;
        default:
        {
            // From here on, EndContact gives the pair an exit message instead of erasing it
            // silently. This is set for sleeping pairs too. A pair with a null rigidbody on either
            // side never counts as sleeping and keeps sending stay messages.
            record.reported = 1;
            // Sleeping pairs send no stay messages.
            const bool sleeping = record.state == ColliderPairRecord::kStaying && record.rigidbodyA != nullptr &&
                                  record.rigidbodyB != nullptr && record.rigidbodyA->IsSleeping() && record.rigidbodyB->IsSleeping();
            if (!sleeping)
                state.queue.push_back(record);
            // The copy is queued before this change, so a new pair is delivered as entered while
            // its map record already reads staying for the next step.
            record.state = ColliderPairRecord::kStaying;
            break;
        }
        }
    }
    for (uint32_t i = 0; i < state.queue.size(); ++i)
        Deliver(i);
    // Collision messages carry the address of a queued record, so that address is good only until
    // this point.
    state.queue = dynamic_array<ColliderPairRecord>(kMemPhysics);
}

// Must run before the fixtures are destroyed, so that the resulting EndContact calls find
// kRebuilding and leave it alone. Dead records are skipped, as kRebuilding would otherwise revive
// them.
void CollisionListener2D::OnFixturesDestroyed(Collider2D& collider, int newState)
{
    ListenerState& state = State();
    for (auto& [key, record] : state.pairs)
        if (Names(record, &collider) && record.state != ColliderPairRecord::kDead)
            record.state = newState;
    for (ColliderPairRecord& record : state.queue)
        if (Names(record, &collider))
            record.state = ColliderPairRecord::kDead;
}

// Erases the entries outright, since the keys' pointers are dereferenced whenever the map hashes
// them again. Queued copies are marked and not removed, because Deliver addresses the queue by
// index.
void CollisionListener2D::RemoveCollider(Collider2D& collider)
{
    ListenerState& state = State();
    for (auto it = state.pairs.begin(); it != state.pairs.end(); ++it)
        if (Names(it->second, &collider))
            state.pairs.erase(it);
    for (ColliderPairRecord& record : state.queue)
        if (Names(record, &collider))
            record.state = ColliderPairRecord::kDead;
}

void CollisionListener2D::RemoveRigidbody(Rigidbody2D& rigidbody)
{
    ListenerState& state = State();
    auto names = [&](const ColliderPairRecord& record) { return record.rigidbodyA == &rigidbody || record.rigidbodyB == &rigidbody; };
    for (auto it = state.pairs.begin(); it != state.pairs.end(); ++it)
        if (names(it->second))
            state.pairs.erase(it);
    for (ColliderPairRecord& record : state.queue)
        if (names(record))
            record.state = ColliderPairRecord::kDead;
}

// The pointer leads into the map: an insert may resize the table and invalidate it, so it must not
// be kept across contact callbacks.
const ColliderPairRecord* CollisionListener2D::FindRecord(Collider2D* a, Collider2D* b)
{
    if (a == nullptr || b == nullptr)
        return nullptr;
    PairMap& pairs = State().pairs;
    auto it = pairs.find(ColliderPairKey(a, b));
    return it != pairs.end() ? &it->second : nullptr;
}

int CollisionListener2D::GetRecordCount()
{
    return int(State().pairs.size());
}

std::vector<ColliderPairRecord> CollisionListener2D::GetRecords()
{
    std::vector<ColliderPairRecord> records;
    for (const auto& [key, record] : State().pairs)
        records.push_back(record);
    return records;
}

// Pending enter and exit messages are dropped unsent; the map keeps its reserved keys and can be
// used again.
void CollisionListener2D::Clear()
{
    ListenerState& state = State();
    state.pairs.clear();
    state.queue = dynamic_array<ColliderPairRecord>(kMemPhysics);
}
