/*
 * Folds bytes into one running 64-bit value and numbers live game objects, so that hashed state
 * can refer to an object by place instead of instance ID. The typed adders all end in AddBytes, so
 * the order of calls is part of the result. GameObjectOrder walks the live objects once, in its
 * constructor, and its later lookups read that snapshot.
 */
#include "StateHasher.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"

#include <algorithm>

void StateHasher::AddBytes(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // The xor comes before the multiply, which wraps modulo 2^64; a size of 0 leaves the value
    // unchanged.
    for (size_t i = 0; i < size; ++i)
        m_Value = (m_Value ^ bytes[i]) * 1099511628211ull;
}

void StateHasher::AddVector(const Vector3f& value)
{
    AddFloat(value.x);
    AddFloat(value.y);
    AddFloat(value.z);
}

void StateHasher::AddQuaternion(const Quaternionf& value)
{
    AddFloat(value.x);
    AddFloat(value.y);
    AddFloat(value.z);
    AddFloat(value.w);
}

void StateHasher::AddVectors(const Vector3f* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        AddVector(values[i]);
}

GameObjectOrder::GameObjectOrder()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, true);
    m_Live.reserve(live.size());
    for (const Object* object : live)
        m_Live.emplace_back(object->GetInstanceID(), object->GetRegisteredClassID());
    // Needs m_Live filled first, and its ascending order, which PlaceOf's binary search relies on.
    ids = LiveInstanceIDs(GameObject::kClassID);
}

std::vector<int> GameObjectOrder::LiveInstanceIDs(int classID) const
{
    std::vector<int> found;
    for (const auto& [instanceID, objectClassID] : m_Live)
        if (IsDerivedFrom(objectClassID, classID))
            found.push_back(instanceID);
    return found;
}

int32_t GameObjectOrder::PlaceOf(const GameObject* gameObject) const
{
    if (gameObject == nullptr)
        return -1;
    const auto at = std::lower_bound(ids.begin(), ids.end(), gameObject->GetInstanceID());
    // With ids {4, 9, 15}, ID 9 gives place 1, while ID 10 lands on 15 and gives -1.
    return at != ids.end() && *at == gameObject->GetInstanceID() ? int32_t(at - ids.begin()) : -1;
}

int32_t GameObjectOrder::PlaceOf(Component& component) const
{
    return PlaceOf(component.GetGameObjectPtr());
}
