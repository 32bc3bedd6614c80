#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSpectator.h"

#include "Animator/Avatar.h"
#include "Animator/AvatarBuilder.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Human/HumanTrait.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "SceneRuntime.h"

#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(Avatar);

namespace
{
uint32_t Checksum(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
}

class DemoSpectatorTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Avatar}); }
    void TearDown() override { StopSceneRuntime(); }
};

// The figure's hierarchy, made from its nodes as the data builder makes it, builds a human
// avatar: a node per bone (the boxes are none), a collider per mapped body bone in bone order,
// every bone's path in the table, the feet at their height above the ground.
TEST_F(DemoSpectatorTest, TheFiguresHierarchyBuildsAHuman)
{
    const std::vector<DemoSceneNode> nodes = DemoSpectatorNodes(0);
    const char* components[] = {"Transform", nullptr};
    std::vector<Transform*> made;
    std::vector<std::string> paths;
    for (const DemoSceneNode& node : nodes)
    {
        Transform* transform = CreateGameObject(node.name, components).GetComponent<Transform>();
        if (node.parent >= 0)
            transform->SetParent(made.at(size_t(node.parent)));
        transform->SetLocalPosition({node.position[0], node.position[1], node.position[2]});
        made.push_back(transform);
        const std::string& above = node.parent >= 0 ? paths[size_t(node.parent)] : std::string();
        paths.push_back(node.parent < 0 ? std::string() : above.empty() ? std::string(node.name) : above + "/" + node.name);
    }
    ASSERT_STREQ(nodes[0].name, "Spectator");
    ASSERT_EQ(nodes[0].humanoid, &DemoSpectatorDescription());

    LogCapture log;
    Avatar* avatar = BuildHumanAvatar(made[0]->GetGameObject(), DemoSpectatorDescription());
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(log.Count(), 0u);
    ASSERT_TRUE(avatar->IsValid());
    ASSERT_TRUE(avatar->IsHuman());

    // The bones are the nodes named after human bones; with the root, the skeleton's nodes.
    const std::vector<std::string>& humanNames = motivo::HumanTraitBoneNames();
    std::vector<std::string> bones;
    for (const DemoSceneNode& node : nodes)
        if (std::find(humanNames.begin(), humanNames.end(), node.name) != humanNames.end())
            bones.push_back(node.name);
    EXPECT_EQ(bones.size(), 17u) << "the required fifteen, the chest and the neck";
    const motivo::AvatarConstant& constant = *avatar->GetAsset();
    EXPECT_EQ(constant.m_AvatarSkeleton->m_Count, uint32_t(bones.size() + 1));
    EXPECT_EQ(avatar->GetTOS().size(), bones.size() + 1);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const bool kept = i == 0 || std::find(bones.begin(), bones.end(), nodes[i].name) != bones.end();
        const auto found = avatar->GetTOS().find(Checksum(paths[i]));
        EXPECT_EQ(found != avatar->GetTOS().end() && found->second == paths[i], kept) << paths[i];
    }

    const motivo::Human& human = *constant.m_Human;
    int nextCollider = 0;
    for (int b = 0; b < 24; ++b)
    {
        const bool mapped = std::find(bones.begin(), bones.end(), humanNames[size_t(b)]) != bones.end();
        EXPECT_EQ(human.m_ColliderIndex[b], mapped ? nextCollider++ : -1) << humanNames[size_t(b)];
        EXPECT_EQ(avatar->GetHumanSkeletonIndex(b) >= 0, mapped) << humanNames[size_t(b)];
    }
    EXPECT_EQ(human.m_ColliderCount, uint32_t(nextCollider));
    // The hips at 0.95, the legs 0.05 + 0.42 + 0.4 down to the feet.
    EXPECT_NEAR(avatar->GetLeftFeetBottomHeight(), 0.08f, 1e-5f);
    EXPECT_NEAR(avatar->GetRightFeetBottomHeight(), 0.08f, 1e-5f);
    EXPECT_TRUE(std::isfinite(avatar->GetHumanScale()));
}
} // namespace
