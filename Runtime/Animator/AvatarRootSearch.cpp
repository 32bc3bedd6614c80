/*
 * Scores each transform of a hierarchy as a possible avatar root and returns the best one.
 * FindAvatarRoot lists the candidates parents first, then rates each either by walking skeleton
 * and transforms down together or by comparing the names of its direct children. The walk carries
 * an unfinished CRC state from parent to child, so each level hashes just one more name instead of
 * the whole path.
 */
#include "Animator/AvatarRootSearch.h"

#include "Motivo/Skeleton/Skeleton.h"

#include "Foundation/Utilities/Crc32.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <cstring>

namespace
{
const char* NameOf(Transform& transform)
{
    return transform.GetGameObject().GetName();
}
} // namespace

// Appending "Hips" to the fresh state and then "Spine" to the result gives the state of
// "Hips/Spine".
uint32_t PathHashAppend(uint32_t state, const char* name)
{
    if (state != kPathHashFreshState)
        state = Crc32Update(state, "/", 1);
    return Crc32Update(state, name, std::strlen(name));
}

Transform* FindChildByPathHash(Transform& transform, uint32_t parentState, uint32_t id, uint32_t& outState, int start)
{
    // Without children the loop never runs, so the modulo by count cannot divide by zero; start
    // may exceed count because it wraps.
    const int count = transform.GetChildCount();
    for (int i = 0; i < count; ++i)
    {
        Transform* child = transform.GetChild((start + i) % count);
        if (!child)
            continue;
        const uint32_t state = PathHashAppend(parentState, NameOf(*child));
        if (~state == id)
        {
            outState = state;
            return child;
        }
    }
    return nullptr;
}

int CountMatchingSkeletonNodes(Transform& transform, const motivo::Skeleton& skeleton, int node, uint32_t parentState)
{
    // Also covers an empty skeleton, where even node 0 is out of range.
    if (node < 0 || uint32_t(node) >= skeleton.m_Count)
        return 0;
    int sum = 0;
    int start = 0;
    // The scan begins at the node itself, so it relies on children being stored after their
    // parent. A child that is not found adds nothing and its whole subtree is skipped.
    for (uint32_t n = uint32_t(node); n < skeleton.m_Count; ++n)
    {
        if (skeleton.m_Node[n].m_ParentId != node)
            continue;
        uint32_t childState = 0;
        // Siblings usually follow skeleton order: the next search starts one child further on.
        if (Transform* child = FindChildByPathHash(transform, parentState, skeleton.m_ID[n], childState, start))
        {
            sum += 1 + CountMatchingSkeletonNodes(*child, skeleton, int(n), childState);
            ++start;
        }
    }
    return sum;
}

int CountMatchingChildNames(Transform& transform, const uint32_t* names, uint32_t nameCount)
{
    int count = 0;
    for (int c = 0; c < transform.GetChildCount(); ++c)
    {
        Transform* child = transform.GetChild(c);
        if (!child)
            continue;
        const char* name = NameOf(*child);
        // Hashes the bare name, not a path. Two equal entries in names both count for one child.
        const uint32_t hash = Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)));
        for (uint32_t i = 0; i < nameCount; ++i)
            if (names[i] == hash)
                ++count;
    }
    return count;
}

void CollectHierarchyTransforms(Transform& transform, std::vector<Transform*>& out)
{
    out.push_back(&transform);
    for (int c = 0; c < transform.GetChildCount(); ++c)
        if (Transform* child = transform.GetChild(c))
            CollectHierarchyTransforms(*child, out);
}

Transform* FindAvatarRoot(const motivo::Skeleton& skeleton, const uint32_t* names, uint32_t nameCount, Transform& transform, bool hasTransformHierarchy)
{
    std::vector<Transform*> candidates;
    candidates.reserve(size_t(skeleton.m_Count) * 2);
    CollectHierarchyTransforms(transform, candidates);
    int best = 0;
    Transform* result = nullptr;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        Transform& candidate = *candidates[i];
        const int score = hasTransformHierarchy ? CountMatchingSkeletonNodes(candidate, skeleton, 0, kPathHashFreshState)
                                                : CountMatchingChildNames(candidate, names, nameCount);
        // The strict comparison from 0 keeps the earliest candidate on a tie and leaves the result
        // null when none scores.
        if (score > best)
        {
            best = score;
            result = &candidate;
        }
        // No later candidate can score above the number of candidates left after it.
        if (size_t(best) >= candidates.size() - i - 1)
            break;
    }
    return result;
}
