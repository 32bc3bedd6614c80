/*
 * Checks the search that finds the transform a skeleton's nodes hang from, together with the path
 * hash and the child lookup used on the same hierarchies. Hierarchies are built as real game
 * objects from lists of paths, while skeletons carry only checksums of paths relative to their
 * root, so the two have to be matched by hash. The fixture starts a scene runtime before a test
 * and stops it afterwards; the table test also deletes its objects between cases.
 */
#include "Animator/AvatarRootSearch.h"

#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/MotivoTestMath.h"
#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Transform);

namespace
{
using motivo_test::NameChecksum;

class AvatarRootSearchTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSceneRuntime({&RegisterClass_Transform}); }
    void TearDown() override { StopSceneRuntime(); }

    // Game objects named by their paths below "Top" ("Top/A/B": "B" under "A" under "Top"),
    // created in the order given, so children keep the order of the list; "#..." ends a name
    // without being part of it (two children of one name).
    std::map<std::string, Transform*> MakeHierarchy(const std::vector<std::string>& paths)
    {
        const char* components[] = {"Transform", nullptr};
        std::map<std::string, Transform*> made;
        for (const std::string& path : paths)
        {
            // "Top/A#2" splits at the last slash into the parent key "Top" and the name "A#2",
            // which the cut at '#' shortens to "A". Without a '#', find gives npos and substr
            // keeps the whole name.
            const size_t slash = path.rfind('/');
            std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            name = name.substr(0, name.find('#'));
            Transform* transform = CreateGameObject(name.c_str(), components).GetComponent<Transform>();
            // A parent must stand earlier in the list than its children, as at() throws for a path
            // not made yet.
            if (slash != std::string::npos)
                transform->SetParent(made.at(path.substr(0, slash)));
            made[path] = transform;
        }
        return made;
    }
};

// A skeleton of a root and nodes at the given paths (parents given by index).
motivo::Skeleton* MakeSkeleton(motivo::memory::Allocator& allocator, const std::vector<std::pair<int, std::string>>& nodes)
{
    motivo::Skeleton* skeleton = motivo::CreateSkeleton(uint32_t(nodes.size() + 1), 0, allocator);
    skeleton->m_ID[0] = NameChecksum("");
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // Node 0 is the root, so list entry i becomes node i + 1 and the parent numbers already
        // count the root: {1, "Hips/Spine"} hangs under node 1, "Hips".
        skeleton->m_Node[uint32_t(i + 1)].m_ParentId = nodes[i].first;
        skeleton->m_ID[uint32_t(i + 1)] = NameChecksum(nodes[i].second);
    }
    return skeleton;
}
} // namespace

TEST_F(AvatarRootSearchTest, PathHashesAreTheChecksumsOfTheJoinedNames)
{
    // The state is the complement of the checksum, so hashing can go on from a parent to its
    // child. The append itself puts the '/' between two names, but not before the first.
    uint32_t state = PathHashAppend(kPathHashFreshState, "Hips");
    EXPECT_EQ(~state, NameChecksum("Hips"));
    state = PathHashAppend(state, "Spine");
    EXPECT_EQ(~state, NameChecksum("Hips/Spine"));
}

TEST_F(AvatarRootSearchTest, TheRootIsWhereMostNodesResolve)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> hierarchy;
        std::vector<std::pair<int, std::string>> nodes;
        bool hasHierarchy;
        std::vector<std::string> names; // per node after the root, for the optimised search
        const char* expected;           // null: no root found
    };
    // A candidate scores the nodes that resolve below it. In the third case Top/A resolves only
    // "Hips" and scores 1, while Top/B also resolves "Hips/Spine" and wins with 2.
    const Case cases[] = {
        {"the chain under Armature scores 2", {"Top", "Top/Armature", "Top/Armature/Hips", "Top/Armature/Hips/Spine"},
         {{0, "Hips"}, {1, "Hips/Spine"}}, true, {}, "Top/Armature"},
        {"a tie goes to the first in depth-first order",
         {"Top", "Top/A", "Top/A/Hips", "Top/A/Hips/Spine", "Top/B", "Top/B/Hips", "Top/B/Hips/Spine"},
         {{0, "Hips"}, {1, "Hips/Spine"}}, true, {}, "Top/A"},
        {"the higher score wins over an earlier partial match",
         {"Top", "Top/A", "Top/A/Hips", "Top/B", "Top/B/Hips", "Top/B/Hips/Spine"},
         {{0, "Hips"}, {1, "Hips/Spine"}}, true, {}, "Top/B"},
        {"siblings in reverse skeleton order still all match",
         {"Top", "Top/Hips", "Top/Hips/LegR", "Top/Hips/LegL", "Top/Hips/LegL/Foot"},
         {{0, "Hips"}, {1, "Hips/LegL"}, {1, "Hips/LegR"}, {2, "Hips/LegL/Foot"}}, true, {}, "Top"},
        {"an optimised hierarchy scores the exposed children by name",
         {"Top", "Top/Other", "Top/Other/Hips", "Top/Exposed", "Top/Exposed/Hips", "Top/Exposed/Head"},
         {{0, "Hips"}, {1, "Hips/Head"}}, false, {"Hips", "Head"}, "Top/Exposed"},
        {"no node resolves", {"Top", "Top/Else"}, {{0, "Hips"}}, true, {}, nullptr},
        {"a skeleton of the root alone", {"Top", "Top/Hips"}, {}, true, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::map<std::string, Transform*> hierarchy = MakeHierarchy(c.hierarchy);
        motivo::memory::ChainedAllocator allocator(4096);
        const motivo::Skeleton* skeleton = MakeSkeleton(allocator, c.nodes);
        // Slot 0 stands for the root, which keeps names[i] in step with node i.
        std::vector<uint32_t> names{NameChecksum("")};
        for (const std::string& name : c.names)
            names.push_back(NameChecksum(name));
        Transform* found = FindAvatarRoot(*skeleton, c.names.empty() ? nullptr : names.data(), c.names.empty() ? 0 : uint32_t(names.size()),
                                          *hierarchy.at("Top"), c.hasHierarchy);
        EXPECT_EQ(found, c.expected ? hierarchy.at(c.expected) : nullptr);
        // Comes last because found and the map point at these objects; the next case builds its
        // own Top.
        DeleteLiveObjects();
    }
}

TEST_F(AvatarRootSearchTest, ChildSearchStartsAtTheGivenChildAndWraps)
{
    std::map<std::string, Transform*> hierarchy = MakeHierarchy({"Top", "Top/A", "Top/B", "Top/A#2"});
    Transform& top = *hierarchy.at("Top");
    const uint32_t a = NameChecksum("A");
    struct Case
    {
        int start;
        const char* expected;
    };
    // The children A, B and the second A have indices 0, 1 and 2. Start 1 passes over B and finds
    // index 2; start 3 is one past the end and wraps to 0.
    const Case cases[] = {{0, "Top/A"}, {1, "Top/A#2"}, {2, "Top/A#2"}, {3, "Top/A"}};
    for (const Case& c : cases)
    {
        uint32_t state = 0;
        EXPECT_EQ(FindChildByPathHash(top, kPathHashFreshState, a, state, c.start), hierarchy.at(c.expected)) << "start " << c.start;
        EXPECT_EQ(~state, a);
    }
    uint32_t state = 0;
    EXPECT_EQ(FindChildByPathHash(top, kPathHashFreshState, NameChecksum("C"), state, 0), nullptr);
    // Two children named "A" both count against one name.
    EXPECT_EQ(CountMatchingChildNames(top, &a, 1), 2);
}
