#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class Object;
class TypeTree;

// Copying, inspecting and walking objects through their own transfers.
void WriteObjectToMemory(Object& object, std::vector<uint8_t>& buffer, uint32_t options);
// The number of bytes read; more than the buffer holds (with "Error while reading serialized
// data.") when the read ran past its end.
size_t ReadObjectFromMemory(Object& object, const std::vector<uint8_t>& buffer, uint32_t options);
void GenerateObjectTypeTree(Object& object, TypeTree& root, uint32_t options);
// Copies the stored state of source into destination of the same class, keeping the
// destination's links to other objects; the destination wakes as copied. On a failed read the
// destination is restored to what it was.
bool CopySerializedState(Object& source, Object& destination);
// Adds the object and everything it reaches through strong references.
void CollectStrongDependencies(Object& object, std::set<int>& instanceIDs);
// Adds the object and every object in memory it reaches through any reference.
void CollectLiveReferencedObjects(Object& object, std::set<int>& instanceIDs);
