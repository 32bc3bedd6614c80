#include "Physics/PhysicsReports.h"

#include "Physics/Collider.h"
#include "Physics/Joint.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/Object.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
typedef std::pair<int, int> PairKey;

// A pair of the last step by the instance IDs of its parties, so that one destroyed since
// ends with a null party instead of a dangling pointer.
struct KnownContact
{
    PairKey key;
    int rigidbody0, rigidbody1, collider0, collider1;
    uint32_t flags;
};

struct KnownTrigger
{
    PairKey key;
    uint32_t flags;
};

template<class T>
using PhysicsVector = std::vector<T, LabelledAllocator<T, kMemPhysics>>;

template<class T>
void SortByKey(PhysicsVector<T>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const T& a, const T& b) { return a.key < b.key; });
}

// The entries of one step's list by key: an open-addressed table of their positions, so that
// each pair of the next step finds its predecessor with one probe or a few.
template<class T>
class PairIndex
{
public:
    void Clear(size_t expected)
    {
        size_t size = 16;
        while (size < expected * 2)
            size *= 2;
        m_Slots.assign(size, -1);
    }
    // The position of the key's entry in `entries`, or -1.
    int Find(const PhysicsVector<T>& entries, const PairKey& key) const
    {
        for (size_t slot = First(key);; slot = (slot + 1) & (m_Slots.size() - 1))
        {
            const int at = m_Slots[slot];
            if (at < 0 || entries[size_t(at)].key == key)
                return at;
        }
    }
    // Records the entry at `position` unless its key is there already; false then.
    bool Insert(const PhysicsVector<T>& entries, const PairKey& key, int position)
    {
        // Kept at most half full, so a probe always ends at a free slot.
        if (size_t(position + 1) * 2 > m_Slots.size())
            Grow(entries, size_t(position + 1));
        size_t slot = First(key);
        for (; m_Slots[slot] >= 0; slot = (slot + 1) & (m_Slots.size() - 1))
            if (entries[size_t(m_Slots[slot])].key == key)
                return false;
        m_Slots[slot] = position;
        return true;
    }
    void Swap(PairIndex& other) { m_Slots.swap(other.m_Slots); }

private:
    size_t First(const PairKey& key) const
    {
        const uint64_t word = (uint64_t(uint32_t(key.first)) << 32) | uint32_t(key.second);
        return size_t((word * 0x9E3779B97F4A7C15ull) >> 40) & (m_Slots.size() - 1);
    }
    void Grow(const PhysicsVector<T>& entries, size_t count)
    {
        PhysicsVector<int> old;
        old.swap(m_Slots);
        Clear(count * 2);
        for (int at : old)
            if (at >= 0)
            {
                size_t slot = First(entries[size_t(at)].key);
                while (m_Slots[slot] >= 0)
                    slot = (slot + 1) & (m_Slots.size() - 1);
                m_Slots[slot] = at;
            }
    }
    PhysicsVector<int> m_Slots = PhysicsVector<int>(16, -1);
};

// The pairs of the last step and of this one (entries with a `key` and `flags`): each pair of
// this step looks for its predecessor by key, and those of the last step not found again have
// ended.
template<class T>
class PairHistory
{
public:
    // Starts a step of about `count` pairs.
    void Begin(size_t count)
    {
        m_Current.clear();
        m_CurrentIndex.Clear(count);
        m_Seen.assign(m_Last.size(), 0);
    }
    // Records this step's entry (once per key); whether its key was there in the last step.
    bool Add(const T& entry)
    {
        const int before = m_LastIndex.Find(m_Last, entry.key);
        if (before >= 0)
            m_Seen[size_t(before)] = 1;
        m_Current.push_back(entry);
        if (!m_CurrentIndex.Insert(m_Current, entry.key, int(m_Current.size() - 1)))
            m_Current.pop_back();
        return before >= 0;
    }
    // Ends the step: the last step's entries with any of `flags` that were not found again, in
    // the order of their keys.
    const PhysicsVector<T>& Finish(uint32_t flags)
    {
        m_Ended.clear();
        for (size_t i = 0; i < m_Last.size(); ++i)
            if (!m_Seen[i] && (m_Last[i].flags & flags))
                m_Ended.push_back(m_Last[i]);
        SortByKey(m_Ended);
        m_Last.swap(m_Current);
        m_LastIndex.Swap(m_CurrentIndex);
        return m_Ended;
    }

private:
    PhysicsVector<T> m_Last, m_Current, m_Ended;
    PairIndex<T> m_LastIndex, m_CurrentIndex;
    PhysicsVector<uint8_t> m_Seen; // per pair of the last step: found again in this one
};

template<class T>
T* LiveObject(int instanceID)
{
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

Collider* FirstCollider(const KitActor& actor)
{
    return actor.GetShapeCount() > 0 ? static_cast<Collider*>(actor.GetShape(0)->userData) : nullptr;
}

Collider* ColliderOf(const KitShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

Vector3f VelocityOf(const KitActor& actor)
{
    return actor.IsDynamic() ? actor.GetLinearVelocity() : Vector3f{0.0f, 0.0f, 0.0f};
}

struct JointBreakRecord
{
    float impulse;
    int joint;
};

class ReportCollector final : public KitReportCallback
{
public:
    void OnContactPairs(const KitContactPair* pairs, int count) override
    {
        KitScene* scene = GetMainScene();
        m_Contacts.Begin(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            const KitContactPair& pair = pairs[i];
            Rigidbody* rigidbody0 = static_cast<Rigidbody*>(pair.actor0->userData);
            Rigidbody* rigidbody1 = static_cast<Rigidbody*>(pair.actor1->userData);
            Collider* collider0 = FirstCollider(*pair.actor0);
            Collider* collider1 = FirstCollider(*pair.actor1);
            const PairKey key(rigidbody0 != nullptr ? InstanceIDOf(rigidbody0) : InstanceIDOf(collider0),
                              rigidbody1 != nullptr ? InstanceIDOf(rigidbody1) : InstanceIDOf(collider1));
            if (key.first == 0 || key.second == 0)
                continue;
            const uint32_t flags = scene != nullptr ? scene->GetActorGroupPairFlags(pair.actor0->GetGroup(), pair.actor1->GetGroup()) : 0;
            const bool known =
                m_Contacts.Add({key, InstanceIDOf(rigidbody0), InstanceIDOf(rigidbody1), InstanceIDOf(collider0), InstanceIDOf(collider1), flags});
            // A new pair starts and touches in the same step.
            const uint32_t events = (known ? uint32_t(kCollisionTouch) : uint32_t(kCollisionStart | kCollisionTouch)) & flags;
            if (events == 0)
                continue;
            CollisionRecord& record = collisions.emplace_back();
            record.events = events;
            record.rigidbody0 = rigidbody0;
            record.rigidbody1 = rigidbody1;
            record.collider0 = collider0;
            record.collider1 = collider1;
            record.sumNormalForce = pair.sumNormalForce;
            record.sumFrictionForce = pair.sumFrictionForce;
            record.relativeVelocity = VelocityOf(*pair.actor0) - VelocityOf(*pair.actor1);
            // The points' place in the list; their address is known once the list is complete.
            m_FirstPoints.resize(collisions.size() - 1, 0);
            m_FirstPoints.push_back(points.size());
            record.contactCount = pair.pointCount;
            for (int p = 0; p < pair.pointCount; ++p)
            {
                const KitContactPoint& point = pair.points[p];
                points.push_back({ColliderOf(point.shape0), ColliderOf(point.shape1), point.point, point.normal});
            }
        }
        // Pairs of the last step missing now have ended.
        for (const KnownContact& known : m_Contacts.Finish(kCollisionEnd))
        {
            CollisionRecord& record = collisions.emplace_back();
            record.events = kCollisionEnd;
            record.rigidbody0 = LiveObject<Rigidbody>(known.rigidbody0);
            record.rigidbody1 = LiveObject<Rigidbody>(known.rigidbody1);
            record.collider0 = LiveObject<Collider>(known.collider0);
            record.collider1 = LiveObject<Collider>(known.collider1);
        }
    }

    void OnTriggerPairs(const KitTriggerPair* pairs, int count) override
    {
        m_Triggers.Begin(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            Collider* trigger = ColliderOf(pairs[i].trigger);
            Collider* other = ColliderOf(pairs[i].other);
            const PairKey key(InstanceIDOf(trigger), InstanceIDOf(other));
            if (key.first == 0 || key.second == 0)
                continue;
            const uint32_t flags = pairs[i].trigger->GetFlags() & kKitShapeTrigger;
            const uint32_t status = m_Triggers.Add({key, flags}) ? uint32_t(kTriggerStay) : uint32_t(kTriggerEnter);
            if (flags & status)
                triggers.push_back({status, trigger, other});
        }
        for (const KnownTrigger& known : m_Triggers.Finish(kTriggerLeave))
            triggers.push_back({kTriggerLeave, LiveObject<Collider>(known.key.first), LiveObject<Collider>(known.key.second)});
    }

    // The kit disposes of a broken joint itself: the component forgets it at once.
    void OnJointBreak(void* jointUserData, float impulse) override
    {
        Joint* joint = static_cast<Joint*>(jointUserData);
        if (joint == nullptr)
            return;
        joint->ForgetBrokenKitJoint();
        jointBreaks.push_back({impulse, joint->GetInstanceID()});
    }

    // Gives the records their points' addresses.
    void FinishRecords()
    {
        for (size_t i = 0; i < collisions.size(); ++i)
            collisions[i].contacts = collisions[i].contactCount > 0 ? points.data() + m_FirstPoints[i] : nullptr;
        m_FirstPoints.clear();
    }

    PhysicsVector<TriggerRecord> triggers, deliveringTriggers;
    PhysicsVector<CollisionRecord> collisions, deliveringCollisions;
    PhysicsVector<ContactPointRecord> points, deliveringPoints;
    PhysicsVector<JointBreakRecord> jointBreaks, deliveringJointBreaks;

private:
    PairHistory<KnownContact> m_Contacts;
    PairHistory<KnownTrigger> m_Triggers;
    PhysicsVector<size_t> m_FirstPoints; // per collision record
};

ReportCollector* gCollector = nullptr;

void SendTo(Component* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver == nullptr)
        return;
    if (GameObject* gameObject = receiver->GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
}

// The body a collider's shape sits on, or the collider itself.
Component* BodyOrSelf(Collider* collider)
{
    if (collider == nullptr)
        return nullptr;
    Rigidbody* body = collider->GetAttachedRigidbody();
    return body != nullptr ? static_cast<Component*>(body) : collider;
}

void DeliverTrigger(const TriggerRecord& record)
{
    const MessageIdentifier& message =
        record.status == kTriggerLeave ? kOnTriggerExit : (record.status == kTriggerEnter ? kOnTriggerEnter : kOnTriggerStay);
    Collider* a = record.trigger;
    Collider* b = record.other;
    MessageData withB = MessageData::ObjectValue(Collider::kClassID, b);
    MessageData withA = MessageData::ObjectValue(Collider::kClassID, a);
    Component* bodyOfB = BodyOrSelf(b);
    Component* bodyOfA = BodyOrSelf(a);
    SendTo(a, message, withB);
    SendTo(bodyOfB, message, withA);
    if (b != nullptr && bodyOfB->GetGameObjectPtr() != b->GetGameObjectPtr() && b->GetIsTrigger())
        SendTo(b, message, withA);
    if (a != nullptr && bodyOfA->GetGameObjectPtr() != a->GetGameObjectPtr())
        SendTo(bodyOfA, message, withB);
}

void DeliverCollision(CollisionRecord& record)
{
    static const struct
    {
        uint32_t event;
        const MessageIdentifier* message;
    } kEvents[] = {{kCollisionStart, &kOnCollisionEnter}, {kCollisionEnd, &kOnCollisionExit}, {kCollisionTouch, &kOnCollisionStay}};
    Component* side0 = record.rigidbody0 != nullptr ? static_cast<Component*>(record.rigidbody0) : record.collider0;
    Component* side1 = record.rigidbody1 != nullptr ? static_cast<Component*>(record.rigidbody1) : record.collider1;
    for (const auto& event : kEvents)
    {
        if (!(record.events & event.event))
            continue;
        MessageData data(kMessageParamCollision, reinterpret_cast<intptr_t>(&record));
        record.reversed = 0;
        SendTo(side0, *event.message, data);
        record.reversed = 1;
        SendTo(side1, *event.message, data);
    }
}
// A broken joint tells its game object, then goes.
void DeliverJointBreak(const JointBreakRecord& record)
{
    Joint* joint = LiveObject<Joint>(record.joint);
    if (joint == nullptr)
        return;
    GameObject* gameObject = joint->GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
    {
        MessageData data = MessageData::Float(record.impulse);
        gameObject->SendMessageToComponents(kOnJointBreak, data);
    }
    joint = LiveObject<Joint>(record.joint);
    if (joint == nullptr || joint->GetGameObjectPtr() == nullptr)
        return;
    SetImmediateDestroyForbidden(0);
    DestroyObjectWithChecks(joint, false);
    SetImmediateDestroyForbidden(1);
}
} // namespace

void InstallPhysicsReportCallbacks()
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    if (gCollector == nullptr)
        gCollector = ORBEL_NEW(ReportCollector, kMemPhysics)();
    scene->SetReportCallback(gCollector);
}

void ReleasePhysicsReportCallbacks()
{
    if (KitScene* scene = GetMainScene())
        if (scene->GetReportCallback() == gCollector)
            scene->SetReportCallback(nullptr);
    ORBEL_DELETE(gCollector, kMemPhysics);
    gCollector = nullptr;
}

void DeliverPhysicsReports()
{
    if (gCollector == nullptr)
        return;
    SetImmediateDestroyForbidden(1);
    // The lists are taken over first (keeping their capacity): whatever a handler does reaches
    // the next delivery at the earliest.
    ReportCollector& collector = *gCollector;
    collector.FinishRecords();
    collector.deliveringTriggers.swap(collector.triggers);
    collector.deliveringCollisions.swap(collector.collisions);
    collector.deliveringPoints.swap(collector.points);
    for (const TriggerRecord& record : collector.deliveringTriggers)
        DeliverTrigger(record);
    for (CollisionRecord& record : collector.deliveringCollisions)
        DeliverCollision(record);
    collector.deliveringTriggers.clear();
    collector.deliveringCollisions.clear();
    collector.deliveringPoints.clear();
    collector.deliveringJointBreaks.swap(collector.jointBreaks);
    for (const JointBreakRecord& record : collector.deliveringJointBreaks)
        DeliverJointBreak(record);
    collector.deliveringJointBreaks.clear();
    SetImmediateDestroyForbidden(0);
}
