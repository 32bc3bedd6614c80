#pragma once

// Finding the transform under which an avatar skeleton's paths resolve best. A skeleton names
// its nodes by the CRC-32 of their transform paths ("/"-joined game object names relative to the
// avatar root); the search hashes the paths of a hierarchy as it walks it and counts the nodes
// found, or, in an optimised hierarchy, the exposed children whose names a node carries.
#include <cstdint>
#include <vector>

class Transform;
namespace motivo
{
struct Skeleton;
}

// The fresh state of a path under construction; the finished hash is its complement.
constexpr uint32_t kPathHashFreshState = 0xFFFFFFFFu;

// The state after appending one name: "/" first unless the state is fresh.
uint32_t PathHashAppend(uint32_t state, const char* name);
// The child of transform whose path extends parentState to the node ID, trying the children from
// start on (wrapping around); outState receives that child's state. Null when none matches.
Transform* FindChildByPathHash(Transform& transform, uint32_t parentState, uint32_t id, uint32_t& outState, int start);
// The skeleton nodes below node found under transform, node by node down the hierarchy.
int CountMatchingSkeletonNodes(Transform& transform, const motivo::Skeleton& skeleton, int node, uint32_t parentState);
// Pairs of a direct child of transform and a node whose name hash is the child's name's.
int CountMatchingChildNames(Transform& transform, const uint32_t* names, uint32_t nameCount);
// transform, then each child's collection in child order (parents before children).
void CollectHierarchyTransforms(Transform& transform, std::vector<Transform*>& out);
// The first transform at or below transform with the highest score (null when none scores):
// matching skeleton nodes with a transform hierarchy, matching exposed child names without.
Transform* FindAvatarRoot(const motivo::Skeleton& skeleton, const uint32_t* names, uint32_t nameCount, Transform& transform, bool hasTransformHierarchy);
