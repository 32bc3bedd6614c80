#pragma once
#include <utility>
#include <vector>

class GameObject;
class Object;
struct Quaternionf;
struct Vector3f;

// (source instance ID, clone instance ID), sorted by source ID without duplicates.
typedef std::vector<std::pair<int, int>> TempRemapTable;

// A copy of the object, woken and named "<name>(Clone)". A game object or a component of one
// copies the whole game-object hierarchy below it; references inside the copied set point to
// the clones, others stay. Null, with an error, when a clone cannot be made.
Object* CloneObject(Object& source);
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// Collection, copy and remap only; the caller renames and wakes.
Object* CloneObjectImpl(Object& source, TempRemapTable& table);
void AwakeAndActivateClones(TempRemapTable& table);
// A new, empty object of the source's class; null when the class cannot be created.
Object* ProduceCloneOfClass(Object& source);

// "New Game Object" (when name is null) with one Transform.
GameObject* CreateGameObjectWithTransform(const char* name);
