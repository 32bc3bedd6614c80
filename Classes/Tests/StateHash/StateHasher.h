#pragma once
// The hasher of the state hash (StateHash.h) and what its parts share: the game objects' order
// every part names an object by, and the live objects of a class in instance-ID order. The
// parts of one module's state live beside it (AnimatorStateHash.h), so a test program of that
// module links only its part and not the whole table's modules.

#include "ObjectModel/Object.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Component;
class GameObject;
struct Quaternionf;
struct Vector3f;

// 64-bit FNV-1a over the bytes it is given, in order.
class StateHasher
{
public:
    void AddBytes(const void* data, size_t size);
    void AddInt(int32_t value) { AddBytes(&value, sizeof(value)); }
    void AddFloat(float value) { AddBytes(&value, sizeof(value)); }
    void AddDouble(double value) { AddBytes(&value, sizeof(value)); }
    void AddVector(const Vector3f& value);
    void AddQuaternion(const Quaternionf& value);
    void AddVectors(const Vector3f* values, size_t count);
    uint64_t Value() const { return m_Value; }

private:
    uint64_t m_Value = 14695981039346656037ull;
};

// The game objects stand in the hash by their place in instance-ID order, not by their IDs: two
// runs that made the same objects in the same order agree even when one process made others
// before (the IDs then start higher). Made once for a hash of the state, from one walk of the
// live objects, which also gives each part its class's objects (a walk for each part was most of
// a hashed replay's hashing time: the object table is walked slot by slot).
struct GameObjectOrder
{
    GameObjectOrder();
    // The game object's place, -1 for none.
    int32_t PlaceOf(const GameObject* gameObject) const;
    int32_t PlaceOf(Component& component) const;
    // The instance IDs of the live objects of the class (and those derived from it), ascending.
    std::vector<int> LiveInstanceIDs(int classID) const;

    std::vector<int> ids;

private:
    // Every live object's instance ID and class, in ascending ID order.
    std::vector<std::pair<int, int>> m_Live;
};

// The live objects of the class among the IDs, in their order.
template<class T, class Visit> void ForEachLiveObject(const std::vector<int>& ids, Visit visit)
{
    for (int id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            visit(*static_cast<T*>(object));
}
