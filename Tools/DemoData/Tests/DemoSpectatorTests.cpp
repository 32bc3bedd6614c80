#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSpectator.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/AvatarBuilder.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Human/HumanTrait.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/SceneRuntime.h"

#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The figure as the first level's content file gives it: its objects ("Spectator" and those
// below it) in making order, each by its path with its parent's and its local position.
struct FigureObject
{
    std::string name, path, parent;
    Vector3f position{0.0f, 0.0f, 0.0f};
};
std::vector<FigureObject> ReadFigure()
{
    ContentScene scene;
    std::string error;
    if (!ReadDemoFirstLevelContent(scene, &error))
        ADD_FAILURE() << error;
    std::vector<FigureObject> figure;
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(scene))
    {
        if (placed.path != "Spectator" && placed.path.rfind("Spectator/", 0) != 0)
            continue;
        FigureObject object{placed.object->name, placed.path, placed.parent};
        for (const ContentComponent& component : placed.object->components)
            if (const ContentNode* at = component.className == "Transform" ? component.fields.Get("m_LocalPosition") : nullptr)
                object.position = {std::stof(at->items.at(0).text), std::stof(at->items.at(1).text), std::stof(at->items.at(2).text)};
        figure.push_back(object);
    }
    return figure;
}

// The figure's hierarchy made from its objects as the data builder makes it, in making order.
std::vector<Transform*> MakeFigure(const std::vector<FigureObject>& figure)
{
    const char* components[] = {"Transform", nullptr};
    std::vector<Transform*> made;
    for (const FigureObject& object : figure)
    {
        Transform* transform = CreateGameObject(object.name.c_str(), components).GetComponent<Transform>();
        for (size_t i = 0; i < made.size(); ++i)
            if (figure[i].path == object.parent)
                transform->SetParent(made[i]);
        transform->SetLocalPosition(object.position);
        made.push_back(transform);
    }
    return made;
}

class DemoSpectatorTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Avatar}); }
    void TearDown() override { StopSceneRuntime(); }
};

// The figure's hierarchy, made from its content as the data builder makes it, builds a human
// avatar from the description of its finished hierarchy: a node per bone (the boxes are none), a
// collider per mapped body bone in bone order, every bone's path in the table, the feet at their
// height above the ground.
TEST_F(DemoSpectatorTest, TheFiguresHierarchyBuildsAHuman)
{
    const std::vector<FigureObject> figure = ReadFigure();
    ASSERT_FALSE(figure.empty());
    ASSERT_EQ(figure[0].path, "Spectator");
    const std::vector<Transform*> made = MakeFigure(figure);
    // A bone's path in the avatar's table is below the root: the root's own is empty.
    std::vector<std::string> paths;
    for (const FigureObject& object : figure)
        paths.push_back(object.path == "Spectator" ? std::string() : object.path.substr(std::strlen("Spectator/")));

    LogCapture log;
    Avatar* avatar = BuildHumanAvatar(made[0]->GetGameObject(), DemoHumanDescriptionOf(made[0]->GetGameObject()));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(log.Count(), 0u);
    ASSERT_TRUE(avatar->IsValid());
    ASSERT_TRUE(avatar->IsHuman());

    // The bones are the objects named after human bones; with the root, the skeleton's nodes.
    const std::vector<std::string>& humanNames = motivo::HumanTraitBoneNames();
    std::vector<std::string> bones;
    for (const FigureObject& object : figure)
        if (std::find(humanNames.begin(), humanNames.end(), object.name) != humanNames.end())
            bones.push_back(object.name);
    EXPECT_EQ(bones.size(), 17u) << "the required fifteen, the chest and the neck";
    const motivo::AvatarConstant& constant = *avatar->GetAsset();
    EXPECT_EQ(constant.m_AvatarSkeleton->m_Count, uint32_t(bones.size() + 1));
    EXPECT_EQ(avatar->GetTOS().size(), bones.size() + 1);
    for (size_t i = 0; i < figure.size(); ++i)
    {
        const bool kept = i == 0 || std::find(bones.begin(), bones.end(), figure[i].name) != bones.end();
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

namespace
{
class DemoSpectatorCheerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator, &RegisterClass_Avatar});
    }
    void TearDown() override { StopSceneRuntime(); }
};

Vector3f PositionOf(Transform& root, const char* bone)
{
    Transform* found = root.FindDescendantByName(bone);
    return found ? found->GetPosition() : Vector3f{NAN, NAN, NAN};
}
} // namespace

// The cheer on the figure as the data builder sets it up: over a loop of updates the feet stay
// where they were built (the goals hold them) while the hips sway sideways, and the right hand
// stands above the head.
TEST_F(DemoSpectatorCheerTest, TheCheerSwaysTheBodyOverPlantedFeetWithTheArmUp)
{
    const std::vector<Transform*> made = MakeFigure(ReadFigure());
    ASSERT_FALSE(made.empty());
    Transform& root = *made[0];
    Avatar* avatar = MakeDemoHumanAvatar(root.GetGameObject(), DemoHumanDescriptionOf(root.GetGameObject()), nullptr);
    ASSERT_NE(avatar, nullptr);
    std::string error;
    const DemoSpectatorCheer cheer = MakeDemoSpectatorCheer(*avatar, kDemoContentFolder, &error);
    ASSERT_NE(cheer.controller, nullptr) << error;
    const char* animatorComponent[] = {"Animator", nullptr};
    AddComponentsByName(root.GetGameObject(), animatorComponent);
    Animator& animator = *root.GetComponent<Animator>();
    animator.SetAvatar(avatar);
    animator.SetController(cheer.controller);
    ASSERT_TRUE(animator.EnsureBound());

    const Vector3f left = PositionOf(root, "LeftFoot"), right = PositionOf(root, "RightFoot");
    float lowest = INFINITY, highest = -INFINITY;
    for (int frame = 0; frame < 60; ++frame)
    {
        animator.Update(1.0f / 30.0f);
        for (const auto& [bone, built] : {std::pair{"LeftFoot", left}, std::pair{"RightFoot", right}})
        {
            const Vector3f now = PositionOf(root, bone);
            EXPECT_NEAR(now.x, built.x, 2e-3f) << bone << " at frame " << frame;
            EXPECT_NEAR(now.y, built.y, 2e-3f) << bone << " at frame " << frame;
            EXPECT_NEAR(now.z, built.z, 2e-3f) << bone << " at frame " << frame;
        }
        const float hips = PositionOf(root, "Hips").x;
        lowest = std::min(lowest, hips);
        highest = std::max(highest, hips);
        EXPECT_GT(PositionOf(root, "RightHand").y, 1.8f) << "the hand above the head's top at frame " << frame;
    }
    // The body's centre sways 4 cm either way; the hips follow it.
    EXPECT_GT(highest - lowest, 0.05f);
}
