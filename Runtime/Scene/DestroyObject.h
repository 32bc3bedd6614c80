#pragma once
// Immediate destruction of engine objects with the checks that keep the scene consistent, the
// batch deletion it shares with asset collection, and destruction after a delay.

#include <string>

class Component;
class GameObject;
class Object;

// Destroys the object now, or refuses with a logged error and leaves it untouched. A game
// object goes with its components and whole child hierarchy. `skipRemovalCheck` skips the
// question whether the component may be taken off its game object. Null does nothing.
void DestroyObjectWithChecks(Object* object, bool skipRemovalCheck);

// Whether the component may be taken off its game object; the reason in `error` (cleared on
// success). A Transform never may: the game object has to be destroyed instead.
bool CanRemoveComponent(Component& component, std::string* error);

// Destroys a game object, its components and all descendants with theirs in one batch.
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Deletes the game object and its components now, as the player's shut-down does: they hear
// that the game object is destroyed, then go without being deactivated first; its children
// are left to be deleted on their own.
void DestroyGameObjectAndComponents(GameObject& gameObject);

// Objects freed together under one hold of the object-table lock. Entries may be null.
struct DestructionBatch
{
    int capacity = 0;
    int count = 0;
    Object** objects = nullptr;
};
void CreateDestructionBatch(DestructionBatch& batch, int capacity);
// A persistent object forgets its file mapping first, so it is not loaded back.
void AddToDestructionBatch(Object* object, DestructionBatch& batch);
// Unregisters, destroys and frees every entry, then releases the array.
void DeleteObjectsInBatch(DestructionBatch& batch);
// Deletes the live objects of the IDs; file mappings stay, so persistent ones can load again.
void DeleteObjectsByInstanceID(const int* instanceIDs, int count);

// Destroys the object (with the removal check) once the delay in seconds has run out, in the
// fixed-step or per-frame delayed-call pass; a delay of 0 destroys it in the next such pass.
void ScheduleDelayedDestroy(Object* object, float delay);
