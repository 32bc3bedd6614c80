/*
 * Builds small transform hierarchies in a scene, describes them with a HumanDescription and checks
 * the motivo constant that the resulting Avatar holds. One figure table feeds both the hierarchy
 * and the description, so a test can change one side and watch the effect. Builds take two routes:
 * BuildHumanAvatar and BuildGenericAvatar, whose problems arrive in the log, and BuildAvatar,
 * which fills a given avatar and hands its problem back as a string. The fixture starts the scene
 * runtime before each test and stops it afterwards, so transforms and avatars have to be made
 * within a test. Many expectations address bones by their position in the figure table and depend
 * on its order.
 */
#include "Animator/AvatarBuilder.h"

#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(Avatar);

namespace
{
using animator_test::Crc;
using animator_test::MakeTransform;

// Fed in as bad input: the tests expect the builder to replace or ignore such values, so that none
// of them reaches the constant.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One transform of a test rig: its name, the index of its parent (-1 for the rig's root) and its
// local position.
struct RigBone
{
    std::string name;
    // Has to be smaller than the bone's own index, because MakeRig looks the parent up among the
    // transforms it has already made.
    int parent;
    Vector3f position;
};

// A figure standing on the ground, facing -z with its left side at +x: the fifteen required
// bones with the chest and the neck under a root "Figure". Its feet stand 0.08 above the ground.
std::vector<RigBone> FigureBones()
{
    // The rows are in pre-order, and tests use their indices directly: 4 is the left foot, 9 the
    // chest, 11 the head, 14 and 17 the hands. A new row in the middle shifts the parent numbers
    // here as well as those indices.
    return {
        {"Figure", -1, {0.0f, 0.0f, 0.0f}},
        {"Hips", 0, {0.0f, 1.0f, 0.0f}},
        {"LeftUpperLeg", 1, {0.1f, -0.05f, 0.0f}},
        {"LeftLowerLeg", 2, {0.0f, -0.45f, 0.0f}},
        {"LeftFoot", 3, {0.0f, -0.42f, 0.0f}},
        {"RightUpperLeg", 1, {-0.1f, -0.05f, 0.0f}},
        {"RightLowerLeg", 5, {0.0f, -0.45f, 0.0f}},
        {"RightFoot", 6, {0.0f, -0.42f, 0.0f}},
        {"Spine", 1, {0.0f, 0.1f, 0.0f}},
        {"Chest", 8, {0.0f, 0.2f, 0.0f}},
        {"Neck", 9, {0.0f, 0.25f, 0.0f}},
        {"Head", 10, {0.0f, 0.1f, 0.0f}},
        {"LeftUpperArm", 9, {0.18f, 0.2f, 0.0f}},
        {"LeftLowerArm", 12, {0.3f, 0.0f, 0.0f}},
        {"LeftHand", 13, {0.25f, 0.0f, 0.0f}},
        {"RightUpperArm", 9, {-0.18f, 0.2f, 0.0f}},
        {"RightLowerArm", 15, {-0.3f, 0.0f, 0.0f}},
        {"RightHand", 16, {-0.25f, 0.0f, 0.0f}},
    };
}

// Every bone but the root mapped to the human bone of its name, every bone a skeleton bone at
// its position.
HumanDescription Describe(const std::vector<RigBone>& bones)
{
    HumanDescription description;
    for (size_t i = 0; i < bones.size(); ++i)
    {
        // The root has no human role, so the mappings run one behind the skeleton bones:
        // m_Skeleton[4] is LeftFoot, while its mapping is m_Human[3].
        if (i > 0)
            description.m_Human.push_back({bones[i].name, bones[i].name, {}});
        // Rotation and scale keep the defaults of SkeletonBone; only name and position come from
        // the table.
        SkeletonBone skeleton;
        skeleton.m_Name = bones[i].name;
        skeleton.m_Position = bones[i].position;
        description.m_Skeleton.push_back(skeleton);
    }
    return description;
}

// Takes away the human role but leaves the skeleton bone, so the transform is still described. A
// human name without a mapping changes nothing.
void Unmap(HumanDescription& description, const std::string& humanName)
{
    for (size_t i = 0; i < description.m_Human.size(); ++i)
        if (description.m_Human[i].m_HumanName == humanName)
            description.m_Human.erase(description.m_Human.begin() + long(i));
}

// Matches on the human name and changes only the transform name. Two calls can therefore swap a
// pair of bones, since the second still finds its entry after the first.
void Remap(HumanDescription& description, const std::string& humanName, const std::string& boneName)
{
    for (HumanBone& bone : description.m_Human)
        if (bone.m_HumanName == humanName)
            bone.m_BoneName = boneName;
}

// The pointer goes into m_Human, so adding or erasing mappings invalidates it. It is null for an
// unmapped name, and the callers here dereference it at once, so they ask for names that they know
// are mapped.
HumanBone* Mapping(HumanDescription& description, const std::string& humanName)
{
    for (HumanBone& bone : description.m_Human)
        if (bone.m_HumanName == humanName)
            return &bone;
    return nullptr;
}

void ExpectFinite(const motivo::math::float4& v, const std::string& what)
{
    // The w component counts too, even where the value is a position or a scale, so a bad fourth
    // lane also fails.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) << what;
}

void ExpectFinite(const motivo::math::xform& x, const std::string& what)
{
    ExpectFinite(x.t, what + " t");
    ExpectFinite(x.q, what + " q");
    ExpectFinite(x.s, what + " s");
}

void ExpectFinite(const motivo::SkeletonPose& pose, const std::string& what)
{
    // The node index goes into the label, so a failure tells which node of which pose is bad.
    for (uint32_t i = 0; i < pose.m_Count; ++i)
        ExpectFinite(pose.m_X[i], what + " " + std::to_string(i));
}

// Every pose, limit frame, collider and setting of the constant is a finite number.
void ExpectFiniteConstant(const motivo::AvatarConstant& constant)
{
    ExpectFinite(*constant.m_AvatarSkeletonPose, "built pose");
    ExpectFinite(*constant.m_DefaultPose, "default pose");
    ExpectFinite(constant.m_RootMotionBoneX, "root-motion xform");
    // A generic avatar has no human part, so its check ends here, after the skeleton poses and the
    // root-motion xform.
    if (constant.m_Human.IsNull())
        return;
    const motivo::Human& human = *constant.m_Human;
    ExpectFinite(human.m_RootX, "human root");
    EXPECT_TRUE(std::isfinite(human.m_Scale));
    ExpectFinite(*human.m_SkeletonPose, "human pose");
    const motivo::Skeleton& skeleton = *human.m_Skeleton;
    // Walks the limit frames themselves rather than the nodes, which covers body and finger bones
    // alike without following any axes index.
    for (uint32_t a = 0; a < skeleton.m_AxesCount; ++a)
    {
        const motivo::Axes& axes = skeleton.m_AxesArray[a];
        const std::string what = "axes " + std::to_string(a);
        ExpectFinite(axes.m_PreQ, what + " pre");
        ExpectFinite(axes.m_PostQ, what + " post");
        ExpectFinite(axes.m_Sgn, what + " sign");
        ExpectFinite(axes.m_Limit.m_Min, what + " min");
        ExpectFinite(axes.m_Limit.m_Max, what + " max");
        EXPECT_TRUE(std::isfinite(axes.m_Length)) << what;
    }
    for (uint32_t c = 0; c < human.m_ColliderCount; ++c)
        ExpectFinite(human.m_ColliderArray[c].m_X, "collider " + std::to_string(c));
}

// Fixture with the rig and build helpers. GoogleTest makes a new fixture object for each test, and
// SetUp and TearDown give each one its own scene runtime.
class AvatarBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Avatar}); }
    void TearDown() override { StopSceneRuntime(); }

    // The rig's transforms in table order, placed at their positions.
    std::vector<Transform*> MakeRig(const std::vector<RigBone>& bones, Transform* above = nullptr)
    {
        // Filled in table order, so made[i] belongs to bones[i] and a parent is there before its
        // children. A bone with parent -1 hangs from the given transform, or from nothing by
        // default.
        std::vector<Transform*> made;
        for (const RigBone& bone : bones)
        {
            made.push_back(MakeTransform(bone.name.c_str(), bone.parent < 0 ? above : made[size_t(bone.parent)]));
            made.back()->SetLocalPosition(bone.position);
        }
        return made;
    }

    // Relies on the rig's root being the first row, and on the rig not being empty.
    GameObject& Root(const std::vector<Transform*>& rig) { return rig[0]->GetGameObject(); }

    // A human build that must succeed.
    Avatar& BuildHuman(GameObject& root, const HumanDescription& description)
    {
        // Has to exist before the build so that it sees the messages of that build. Success
        // includes silence: a single logged message fails the test, and its text is shown as the
        // reason.
        LogCapture log;
        Avatar* avatar = BuildHumanAvatar(root, description);
        EXPECT_NE(avatar, nullptr);
        EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Message(0) : "");
        EXPECT_TRUE(avatar && avatar->IsValid() && avatar->IsHuman());
        return *avatar;
    }

    // A direct build that must succeed.
    const motivo::AvatarConstant& Build(Avatar& avatar, GameObject& root, const HumanDescription& description, int type, uint32_t flags)
    {
        // An empty string is the sign of success; a failed check would leave its message here.
        std::string result;
        BuildAvatar(result, avatar, root, description, type, flags);
        EXPECT_EQ(result, "");
        // Stands in when the avatar has no constant. It is static because the function returns a
        // reference, which would dangle if this were an ordinary local.
        static const motivo::AvatarConstant none;
        return avatar.GetAsset() ? *avatar.GetAsset() : none;
    }

    Avatar& NewAvatar() { return *CreateObjectFromCode<Avatar>(kDidCreateFromCode); }
};

TEST_F(AvatarBuilderTest, FailedChecksGiveTheFirstProblemAndAnAvatarWithoutConstant)
{
    // One way to spoil a good description, with the problem expected from it. The change is
    // applied to a fresh description of the unmodified figure.
    struct Case
    {
        const char* what;
        std::function<void(HumanDescription&)> change;
        std::string message;
        // Built on this bone's game object instead of the root; -1 for the root.
        int on = -1;
    };
    // Some cases hold two problems, to pin which is reported. With LeftHand and LeftUpperLeg both
    // unmapped, the leg is named although the hand was removed first. The erased skeleton entry 4
    // is LeftFoot, and entry 0 is Figure. That last case builds on bone 1, the hips, so their
    // parent lies above the object built on. The finger case first moves the human head onto the
    // Neck transform; otherwise the Head transform would serve two human bones and the duplicate
    // check would answer instead.
    const Case cases[] = {
        {"a required bone missing", [](HumanDescription& d) { Unmap(d, "LeftFoot"); }, "Required human bone 'LeftFoot' not found"},
        {"the first missing one in table order", [](HumanDescription& d) { Unmap(d, "LeftHand"); Unmap(d, "LeftUpperLeg"); },
         "Required human bone 'LeftUpperLeg' not found"},
        {"missing before duplicates",
         [](HumanDescription& d) { Unmap(d, "Head"); d.m_Human.push_back({"Neck", "Spine", {}}); }, "Required human bone 'Head' not found"},
        {"a human bone twice, the later transform first", [](HumanDescription& d) { d.m_Human.push_back({"Chest", "Hips", {}}); },
         "Found duplicate human bone 'Hips' with transform 'Chest' and 'Hips'"},
        {"a transform twice", [](HumanDescription& d) { d.m_Human.push_back({"Head", "Jaw", {}}); },
         "Found duplicate transform 'Head' for human bone 'Jaw' and 'Head'"},
        {"the hips' transform not in the hierarchy", [](HumanDescription& d) { Remap(d, "Hips", "Pelvis"); },
         "Transform 'Pelvis' for human bone 'Hips' not found"},
        {"a required transform not among the skeleton bones",
         [](HumanDescription& d) { d.m_Skeleton.erase(d.m_Skeleton.begin() + 4); }, "Transform 'LeftFoot' for human bone 'LeftFoot' not found"},
        {"a required transform not in the hierarchy", [](HumanDescription& d) { Remap(d, "RightHand", "Palm"); },
         "Transform 'Palm' for human bone 'RightHand' not found"},
        {"the hips on a root without parent", [](HumanDescription& d) { Remap(d, "Hips", "Figure"); },
         "Hips bone 'Figure' must have a parent"},
        {"the hips' parent not kept", [](HumanDescription& d) { d.m_Skeleton.erase(d.m_Skeleton.begin()); },
         "Hips bone parent 'Figure' must be included in the HumanDescription Skeleton", 1},
        {"legs swapped below the knee",
         [](HumanDescription& d) { Remap(d, "LeftLowerLeg", "RightLowerLeg"); Remap(d, "RightLowerLeg", "LeftLowerLeg"); },
         "Transform 'LeftUpperLeg' is not an ancestor of 'RightLowerLeg'"},
        {"a finger outside its hand", [](HumanDescription& d) { d.m_Human.push_back({"Head", "Left Index Proximal", {}}); Unmap(d, "Neck"); Remap(d, "Head", "Neck"); },
         "Transform 'LeftHand' is not an ancestor of 'Head'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own hierarchy. The rigs of earlier cases stay in the scene under the
        // same names, so a build has to find its bones through the object it is given.
        std::vector<Transform*> rig = MakeRig(FigureBones());
        HumanDescription description = Describe(FigureBones());
        c.change(description);
        // The message prefix carries the name of this object, so the case built on bone 1 expects
        // 'Hips' there and the others 'Figure'.
        GameObject& on = c.on < 0 ? Root(rig) : rig[size_t(c.on)]->GetGameObject();
        LogCapture log;
        Avatar* avatar = BuildHumanAvatar(on, description);
        // A failed check still gives an avatar object, so callers have to test IsValid and not
        // just for null. Exactly one message shows that the checks stop at the first problem.
        ASSERT_NE(avatar, nullptr);
        EXPECT_FALSE(avatar->IsValid());
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Message(0), "AvatarBuilder '" + std::string(on.GetName()) + "': " + c.message);
        // The direct route has to report the same text, this time through the string. It runs on
        // the avatar that has just failed, with the description unchanged.
        std::string result;
        BuildAvatar(result, *avatar, on, description, kHumanoidAvatar, kAvatarBuildSkeletonBonesOnly);
        EXPECT_EQ(result, "AvatarBuilder '" + std::string(on.GetName()) + "': " + c.message);
    }
}

TEST_F(AvatarBuilderTest, GenericChecksOnlyTheRootMotionTransform)
{
    std::vector<Transform*> rig = MakeRig(FigureBones());
    // Stays open over both builds, so the count of one after the second build shows that the
    // second added no message.
    LogCapture log;
    Avatar* missing = BuildGenericAvatar(Root(rig), "Tail");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsValid());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Message(0), "AvatarBuilder 'Figure': Cannot find root motion transform 'Tail'");

    // No root-motion name: valid, without a root-motion chain.
    Avatar* plain = BuildGenericAvatar(Root(rig), "");
    EXPECT_EQ(log.Count(), 1u);
    ASSERT_TRUE(plain && plain->IsValid());
    EXPECT_FALSE(plain->IsHuman());
    // Index -1 and a null chain go together as the mark of an avatar without root motion.
    EXPECT_EQ(plain->GetAsset()->m_RootMotionBoneIndex, -1);
    EXPECT_TRUE(plain->GetAsset()->m_RootMotionSkeleton.IsNull());
    // Nothing was named for a generic build, so all eighteen transforms of the figure become
    // nodes.
    EXPECT_EQ(plain->GetAsset()->m_AvatarSkeleton->m_Count, uint32_t(FigureBones().size()));
}

TEST_F(AvatarBuilderTest, TheFigureBuildsAHumanWithItsBonesCollidersAndPaths)
{
    std::vector<Transform*> rig = MakeRig(FigureBones());
    // A box under each hand, not a skeleton bone: no node.
    MakeTransform("Box", rig[14]);
    MakeTransform("Box", rig[17]);
    Avatar& avatar = BuildHuman(Root(rig), Describe(FigureBones()));
    const motivo::AvatarConstant& constant = *avatar.GetAsset();
    const std::vector<RigBone> bones = FigureBones();

    // One node per bone in pre-order (the table's order), IDs the checksums of the paths, names
    // in the name IDs, parents the bones' parents, every path in the table.
    const motivo::Skeleton& skeleton = *constant.m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_Count, uint32_t(bones.size()));
    ASSERT_EQ(constant.m_SkeletonNameIDCount, uint32_t(bones.size()));
    // Entry 0 stays empty because paths are relative to the root. The hips are therefore plain
    // "Hips" without a leading slash, and the left upper leg becomes "Hips/LeftUpperLeg".
    std::vector<std::string> paths(bones.size());
    for (size_t i = 1; i < bones.size(); ++i)
        paths[i] = bones[i].parent == 0 ? bones[i].name : paths[size_t(bones[i].parent)] + "/" + bones[i].name;
    // Checks the expectation itself on the longest kind of path before the builder is measured
    // against it.
    EXPECT_EQ(paths[14], "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand");
    for (size_t i = 0; i < bones.size(); ++i)
    {
        SCOPED_TRACE(bones[i].name);
        EXPECT_EQ(skeleton.m_Node[uint32_t(i)].m_ParentId, bones[i].parent);
        EXPECT_EQ(skeleton.m_ID[uint32_t(i)], Crc(paths[i].c_str()));
        EXPECT_EQ(constant.m_SkeletonNameIDArray[uint32_t(i)], Crc(bones[i].name.c_str()));
        // Asserted first because at() throws for a missing key, which would hide which bone was at
        // fault.
        ASSERT_EQ(avatar.GetTOS().count(Crc(paths[i].c_str())), 1u);
        EXPECT_EQ(avatar.GetTOS().at(Crc(paths[i].c_str())), paths[i]);
    }
    // With each bone's path already found, an equal size proves that nothing else was entered,
    // such as the paths of the two boxes.
    EXPECT_EQ(avatar.GetTOS().size(), bones.size());

    // The human skeleton: the hips' parent, then the seventeen mapped bones, each with a limit
    // frame; a collider per mapped body bone in bone order, none for the others.
    const motivo::Human& human = *constant.m_Human;
    ASSERT_EQ(human.m_Skeleton->m_Count, 18u);
    // The checksum of the empty path: the hips' parent is the figure's root, so it heads the human
    // skeleton as node 0.
    EXPECT_EQ(human.m_Skeleton->m_ID[0], Crc(""));
    EXPECT_EQ(human.m_Skeleton->m_AxesCount, 17u);
    EXPECT_EQ(human.m_ColliderCount, 17u);
    // Colliders are numbered without gaps over the mapped bones. Body bones 11, 12 and 19 to 23
    // have no mapping and hold -1, so bone 13 takes collider 11, the next free number, and bone 18
    // takes 16.
    const int expectedCollider[24] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -1, 11, 12, 13, 14, 15, 16, -1, -1, -1, -1, -1};
    for (int b = 0; b < 24; ++b)
    {
        SCOPED_TRACE(b);
        EXPECT_EQ(human.m_ColliderIndex[b], expectedCollider[b]);
        EXPECT_EQ(human.m_HumanBoneIndex[b] >= 0, expectedCollider[b] >= 0);
        // The guard matters: an index of -1 cast to unsigned would read far beyond the node array.
        if (human.m_HumanBoneIndex[b] >= 0)
            EXPECT_GE(human.m_Skeleton->m_Node[uint32_t(human.m_HumanBoneIndex[b])].m_AxesId, 0);
    }
    // Each human node names the avatar node of the same path.
    EXPECT_EQ(human.m_Skeleton->m_ID[uint32_t(human.m_HumanBoneIndex[0])], Crc("Hips"));
    EXPECT_EQ(human.m_Skeleton->m_ID[uint32_t(human.m_HumanBoneIndex[18])], Crc(paths[17].c_str()));
    // Mapping the hand bones alone does not give the human a hand;
    // SettingsLimitsAndHandsComeFromTheDescription maps one finger and gets one.
    EXPECT_FALSE(human.m_HasLeftHand || human.m_HasRightHand);
    // The feet stand 1 - 0.05 - 0.45 - 0.42 above the ground; the scale is the height of the
    // centre of mass, between the knees and the neck.
    EXPECT_NEAR(avatar.GetLeftFeetBottomHeight(), 0.08f, 1e-5f);
    EXPECT_NEAR(avatar.GetRightFeetBottomHeight(), 0.08f, 1e-5f);
    // The bounds are joint heights of the figure: the knees at 1 - 0.05 - 0.45 = 0.5 and the neck
    // at 1 + 0.1 + 0.2 + 0.25 = 1.55.
    EXPECT_GT(avatar.GetHumanScale(), 0.5f);
    EXPECT_LT(avatar.GetHumanScale(), 1.55f);
    // One entry for each of the eighteen nodes of the human skeleton, the hips' parent included.
    EXPECT_EQ(constant.m_HumanSkeletonIndexCount, 18u);
    ExpectFiniteConstant(constant);
}

TEST_F(AvatarBuilderTest, NodesPosesAndTheRootMotionChainFollowTheHierarchyAndFlags)
{
    // Root / A / B, Root / C / B (two transforms named B), A at (1, 2, 3) turned a quarter about y.
    Transform* root = MakeTransform("Root", nullptr);
    Transform* a = MakeTransform("A", root);
    Transform* firstB = MakeTransform("B", a);
    Transform* c = MakeTransform("C", root);
    MakeTransform("B", c);
    a->SetLocalPosition({1.0f, 2.0f, 3.0f});
    // A quarter turn has a half angle of 45 degrees, whose sine and cosine are both 0.70710677.
    a->SetLocalRotation({0.0f, 0.70710677f, 0.0f, 0.70710677f});
    firstB->SetLocalPosition({0.0f, 0.0f, 1.0f});
    c->SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& rootObject = root->GetGameObject();

    HumanDescription none;
    Avatar& identity = NewAvatar();
    const motivo::AvatarConstant& plain = Build(identity, rootObject, none, kGenericAvatar, 0);
    ASSERT_EQ(plain.m_AvatarSkeleton->m_Count, 5u);
    // Pre-order gives Root 0, A 1, A's B 2, C 3 and C's B 4. C follows the whole branch of A, yet
    // its parent is 0 again.
    const int32_t parents[5] = {-1, 0, 1, 0, 3};
    const char* paths[5] = {"", "A", "A/B", "C", "C/B"};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(plain.m_AvatarSkeleton->m_Node[i].m_ParentId, parents[i]);
        EXPECT_EQ(plain.m_AvatarSkeleton->m_ID[i], Crc(paths[i]));
        // Without the read flag the built pose is the identity; the default pose is the hierarchy's.
        EXPECT_EQ(plain.m_AvatarSkeletonPose->m_X[i].t.x, 0.0f);
    }
    EXPECT_EQ(plain.m_DefaultPose->m_X[1].t.z, 3.0f);
    EXPECT_EQ(plain.m_DefaultPose->m_X[3].s.y, 2.0f);
    // The fourth scale component is 1 although the scale set on C was 2 on the three axes.
    EXPECT_EQ(plain.m_DefaultPose->m_X[3].s.w, 1.0f);

    // With the read flag the built pose is the hierarchy's; skeleton bones replace it: the first
    // only for the root and only when it names it, the others for the first transform of their
    // name other than the root.
    HumanDescription placed;
    SkeletonBone bone;
    bone.m_Name = "B";
    bone.m_Position = {5.0f, 0.0f, 0.0f};
    // The first entry is there to be ignored: that slot belongs to the root, which is not called
    // B. The second one places A/B. The Root entry added below comes third, so it must not move
    // the root, and built[0] stays at 0.
    placed.m_Skeleton = {bone, bone};
    bone.m_Name = "Root";
    bone.m_Position = {7.0f, 0.0f, 0.0f};
    placed.m_Skeleton.push_back(bone);
    Avatar& read = NewAvatar();
    const motivo::AvatarConstant& fromTransforms = Build(read, rootObject, placed, kGenericAvatar, kAvatarBuildReadTransforms);
    const motivo::math::xform* built = fromTransforms.m_AvatarSkeletonPose->m_X.Get();
    EXPECT_EQ(built[0].t.x, 0.0f);
    EXPECT_EQ(built[1].t.y, 2.0f);
    EXPECT_FLOAT_EQ(built[1].q.y, 0.70710677f);
    EXPECT_EQ(built[2].t.x, 5.0f);
    // The hierarchy has z = 1 here; 0 shows that the skeleton bone replaces the whole position and
    // not just x.
    EXPECT_EQ(built[2].t.z, 0.0f);
    // The second B keeps its own position, as the name was already used up by the first.
    EXPECT_EQ(built[4].t.x, 0.0f);
    // Copied before the Root entry is inserted in front, so the root stays at the origin for the
    // root-motion check below.
    HumanDescription motion = placed;
    placed.m_Skeleton.insert(placed.m_Skeleton.begin(), bone);
    Avatar& rootPlaced = NewAvatar();
    // Placed from the description alone: the read flag is off, and the skeleton bone still sets
    // the root's built pose.
    EXPECT_EQ(Build(rootPlaced, rootObject, placed, kGenericAvatar, 0).m_AvatarSkeletonPose->m_X[0].t.x, 7.0f);

    // The root-motion chain from the root to the first B, its xform B's global built xform:
    // A's (1, 2, 3) and quarter turn carry B's (5, 0, 0) to (1, 2, -2).
    motion.m_RootMotionBoneName = "B";
    Avatar& moving = NewAvatar();
    const motivo::AvatarConstant& chained = Build(moving, rootObject, motion, kGenericAvatar, kAvatarBuildReadTransforms);
    // This index counts in the avatar skeleton, where A/B is node 2.
    EXPECT_EQ(chained.m_RootMotionBoneIndex, 2);
    ASSERT_FALSE(chained.m_RootMotionSkeleton.IsNull());
    const motivo::Skeleton& chain = *chained.m_RootMotionSkeleton;
    ASSERT_EQ(chain.m_Count, 3u);
    for (uint32_t k = 0; k < 3; ++k)
    {
        // A chain has one child per node, so each parent is simply the node before: -1, 0, 1. The
        // path table can be reused because Root, A and A/B are also the first three nodes in
        // pre-order.
        EXPECT_EQ(chain.m_Node[k].m_ParentId, int32_t(k) - 1);
        EXPECT_EQ(chain.m_ID[k], Crc(paths[k]));
    }
    EXPECT_NEAR(chained.m_RootMotionBoneX.t.x, 1.0f, 1e-5f);
    EXPECT_NEAR(chained.m_RootMotionBoneX.t.y, 2.0f, 1e-5f);
    // The quarter turn takes x to -z, so (5, 0, 0) becomes (0, 0, -5), and A's z of 3 brings it to
    // -2.
    EXPECT_NEAR(chained.m_RootMotionBoneX.t.z, -2.0f, 1e-5f);
    EXPECT_TRUE(moving.HasRootMotion());

    // Built on A, whose topmost ancestor is Root: paths start below Root.
    Avatar& under = NewAvatar();
    const motivo::AvatarConstant& fromA = Build(under, a->GetGameObject(), none, kGenericAvatar, 0);
    // A and its child alone: C and its B lie outside the object built on. The first ID is that of
    // "A" and not of the empty path, since paths are still counted from Root.
    ASSERT_EQ(fromA.m_AvatarSkeleton->m_Count, 2u);
    EXPECT_EQ(fromA.m_AvatarSkeleton->m_ID[0], Crc("A"));
    EXPECT_EQ(fromA.m_AvatarSkeleton->m_ID[1], Crc("A/B"));
    EXPECT_EQ(under.GetTOS().at(Crc("A/B")), "A/B");
}

TEST_F(AvatarBuilderTest, NamedBonesOnlyKeepTheRootAndHangDroppedTransformsChildrenFromTheNearestKept)
{
    // Root / Holder / Leaf with only Leaf named: the root is kept all the same, and Leaf hangs
    // from it (a parent of -1 below the root would make the skeleton unusable).
    Transform* root = MakeTransform("Root", nullptr);
    Transform* holder = MakeTransform("Holder", root);
    Transform* leaf = MakeTransform("Leaf", holder);
    holder->SetLocalPosition({0.0f, 1.0f, 0.0f});
    leaf->SetLocalPosition({0.0f, 0.5f, 0.0f});
    HumanDescription description;
    SkeletonBone bone;
    bone.m_Name = "Leaf";
    bone.m_Position = {0.0f, 0.5f, 0.0f};
    // The first slot applies to the root alone, so a default entry fills it and Leaf comes second,
    // where its name is looked up among the other transforms.
    description.m_Skeleton = {SkeletonBone(), bone};
    Avatar& avatar = NewAvatar();
    const motivo::AvatarConstant& constant = Build(avatar, root->GetGameObject(), description, kGenericAvatar, kAvatarBuildSkeletonBonesOnly);
    ASSERT_EQ(constant.m_AvatarSkeleton->m_Count, 2u);
    EXPECT_EQ(constant.m_AvatarSkeleton->m_Node[1].m_ParentId, 0);
    // The path keeps the dropped Holder, so the ID still describes where Leaf sits in the real
    // hierarchy, even though its parent node is now the root.
    EXPECT_EQ(constant.m_AvatarSkeleton->m_ID[1], Crc("Holder/Leaf"));
    EXPECT_EQ(constant.m_SkeletonNameIDArray[1], Crc("Leaf"));
    ExpectFiniteConstant(constant);
}

TEST_F(AvatarBuilderTest, NamesThatMatchNothingAreIgnored)
{
    // Adds entries that look like duplicates or matches to a sound description; BuildHuman then
    // requires the build to succeed without a message.
    std::vector<Transform*> rig = MakeRig(FigureBones());
    // An unnamed transform under the head, and a mapping with an empty bone name: no match.
    MakeTransform("", rig[11]);
    HumanDescription description = Describe(FigureBones());
    description.m_Human.push_back({"", "LeftEye", {}});
    description.m_Human.push_back({"", "RightEye", {}});
    // Unknown human names twice on one transform and twice with one name: not duplicates.
    description.m_Human.push_back({"Head", "Tail", {}});
    description.m_Human.push_back({"Neck", "Tail", {}});
    description.m_Human.push_back({"Chest", "Wing", {}});
    // An unnamed skeleton bone beside an unnamed transform: if empty names matched each other,
    // that transform would be kept and the node count below would be 19.
    SkeletonBone unnamed;
    description.m_Skeleton.push_back(unnamed);
    Avatar& avatar = BuildHuman(Root(rig), description);
    // Bones 21 and 22 are the two eyes, whose mappings had no transform name; -1 is the answer for
    // a bone that is not mapped.
    EXPECT_EQ(avatar.GetHumanSkeletonIndex(21), -1);
    EXPECT_EQ(avatar.GetHumanSkeletonIndex(22), -1);
    EXPECT_EQ(avatar.GetAsset()->m_AvatarSkeleton->m_Count, uint32_t(FigureBones().size()));
}

TEST_F(AvatarBuilderTest, SettingsLimitsAndHandsComeFromTheDescription)
{
    std::vector<Transform*> rig = MakeRig(FigureBones());
    Transform* finger = MakeTransform("Index1", rig[14]);
    finger->SetLocalPosition({0.05f, 0.0f, 0.0f});
    const std::vector<RigBone> bones = FigureBones();
    HumanDescription plain = Describe(bones);
    SkeletonBone fingerBone;
    fingerBone.m_Name = "Index1";
    fingerBone.m_Position = {0.05f, 0.0f, 0.0f};
    // The finger is not in the figure table, so it needs its own skeleton bone as well as a
    // mapping; a mapped transform missing from the skeleton bones fails the build.
    plain.m_Skeleton.push_back(fingerBone);
    plain.m_Human.push_back({"Index1", "Left Index Proximal", {}});
    // Same rig and bones with untouched settings, so that default limits can be compared without
    // writing their values down here.
    Avatar& reference = BuildHuman(Root(rig), plain);

    HumanDescription tuned = plain;
    tuned.m_ArmTwist = 0.25f;
    tuned.m_FeetSpacing = kNaN;
    tuned.m_LegStretch = kInf;
    // The angles are in degrees; the constant holds radians.
    HumanLimit custom;
    custom.m_Min = {-10.0f, -20.0f, -30.0f};
    custom.m_Max = {40.0f, 50.0f, 60.0f};
    custom.m_Modified = true;
    Mapping(tuned, "LeftUpperArm")->m_Limit = custom;
    Mapping(tuned, "Left Index Proximal")->m_Limit = custom;
    // A single bad component is enough to reject the limit. The mappings hold copies, so this edit
    // does not reach the two limits assigned above.
    custom.m_Max.y = kNaN;
    Mapping(tuned, "RightUpperArm")->m_Limit = custom;
    // Not modified: the default limits stay.
    custom.m_Max.y = 50.0f;
    custom.m_Modified = false;
    Mapping(tuned, "Head")->m_Limit = custom;
    Avatar& avatar = BuildHuman(Root(rig), tuned);

    const motivo::Human& human = *avatar.GetAsset()->m_Human;
    EXPECT_EQ(human.m_ArmTwist, 0.25f);
    // Settings that are not finite fall back to a default of their own: 0 for the spacing and 0.05
    // for the stretch, while the finite arm twist is taken as given.
    EXPECT_EQ(human.m_FeetSpacing, 0.0f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    EXPECT_TRUE(human.m_HasLeftHand);
    EXPECT_FALSE(human.m_HasRightHand);
    // Fingers are numbered after the 24 body bones, so 24 + 3 is Left Index Proximal.
    EXPECT_GE(avatar.GetHumanSkeletonIndex(24 + 3), 0);
    // Goes from the human bone to its skeleton node, then to that node's axes and their limit. The
    // bone has to be mapped, because an index of -1 would become a huge unsigned one.
    auto limit = [](const Avatar& of, int bone) {
        const motivo::Skeleton& skeleton = *of.GetAsset()->m_Human->m_Skeleton;
        return skeleton.m_AxesArray[uint32_t(skeleton.m_Node[uint32_t(of.GetHumanSkeletonIndex(bone))].m_AxesId)].m_Limit;
    };
    for (int bone : {13, 24 + 3})
    {
        SCOPED_TRACE(bone);
        const motivo::Limit set = limit(avatar, bone);
        // The factor is pi / 180, so -10 degrees is expected as about -0.1745 radians.
        EXPECT_FLOAT_EQ(set.m_Min.x, -10.0f * 0.017453292f);
        EXPECT_FLOAT_EQ(set.m_Min.z, -30.0f * 0.017453292f);
        EXPECT_FLOAT_EQ(set.m_Max.y, 50.0f * 0.017453292f);
        EXPECT_FLOAT_EQ(set.m_Max.z, 60.0f * 0.017453292f);
    }
    // Bone 14 had the limit with the bad number and bone 10 the one not marked as modified. Min.x
    // was a finite -10 in both, so a match with the reference shows that the custom limit was
    // dropped as a whole.
    for (int bone : {14, 10})
    {
        SCOPED_TRACE(bone);
        EXPECT_EQ(limit(avatar, bone).m_Min.x, limit(reference, bone).m_Min.x);
        EXPECT_EQ(limit(avatar, bone).m_Max.z, limit(reference, bone).m_Max.z);
    }
}

TEST_F(AvatarBuilderTest, DegenerateRigsBuildFiniteAvatars)
{
    // The change may edit the table the hierarchy is made from, the description, or both.
    struct Case
    {
        const char* what;
        std::function<void(std::vector<RigBone>&, HumanDescription&)> change;
    };
    const Case cases[] = {
        {"every bone at one point",
         [](std::vector<RigBone>&, HumanDescription& d) {
             // Starts behind the root, whose entry already lies at the origin.
             for (size_t i = 1; i < d.m_Skeleton.size(); ++i)
                 d.m_Skeleton[i].m_Position = {0.0f, 0.0f, 0.0f};
         }},
        {"coinciding legs and arms",
         [](std::vector<RigBone>&, HumanDescription& d) {
             // These are the upper legs and upper arms. Without their sideways offset, left and
             // right start at the same point and the body has no width to take a direction from.
             for (size_t i : {2u, 5u, 12u, 15u})
                 d.m_Skeleton[i].m_Position.x = 0.0f;
         }},
        {"zero-length lower legs and forearms",
         [](std::vector<RigBone>&, HumanDescription& d) {
             // The feet and hands: a position is the offset from the parent, so zeroing the end of
             // a limb makes the segment above it zero long.
             for (size_t i : {4u, 7u, 14u, 17u})
                 d.m_Skeleton[i].m_Position = {0.0f, 0.0f, 0.0f};
         }},
        {"the arms along the legs, straight down",
         [](std::vector<RigBone>&, HumanDescription& d) {
             for (size_t i : {13u, 14u, 16u, 17u})
                 d.m_Skeleton[i].m_Position = {0.0f, -0.3f, 0.0f};
         }},
        {"bone transforms that are not numbers or not rotations",
         [](std::vector<RigBone>&, HumanDescription& d) {
             // Spreads the bad values over different bones and members: a position, an all-zero
             // rotation that cannot be normalised, a rotation with a bad component and an infinite
             // scale.
             d.m_Skeleton[3].m_Position = {kNaN, 0.0f, 0.0f};
             d.m_Skeleton[6].m_Rotation = {0.0f, 0.0f, 0.0f, 0.0f};
             d.m_Skeleton[9].m_Rotation = {kNaN, 0.0f, 0.0f, 1.0f};
             d.m_Skeleton[12].m_Scale = {kInf, 1.0f, 1.0f};
             d.m_ArmStretch = kNaN;
         }},
        {"a hierarchy whose transforms are not numbers, read",
         [](std::vector<RigBone>& bones, HumanDescription& d) {
             // Spoils the head in the hierarchy itself. The named entries below are not finite
             // either, so neither source offers a usable position for it.
             bones[11].position = {kNaN, kInf, 0.0f};
             d.m_Skeleton.clear();
             for (const RigBone& bone : bones)
             {
                 // Named only: transforms that are not numbers stay ignored too.
                 SkeletonBone named;
                 named.m_Name = bone.name;
                 named.m_Position = {kNaN, kNaN, kNaN};
                 named.m_Rotation = {kNaN, 0.0f, 0.0f, 1.0f};
                 named.m_Scale = {kInf, 1.0f, 1.0f};
                 d.m_Skeleton.push_back(named);
             }
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<RigBone> bones = FigureBones();
        // Taken from the table before the change, so a case that edits the table has to renew the
        // description itself, as the last one does. The rig is made after the change and does see
        // the edits.
        HumanDescription description = Describe(bones);
        c.change(bones, description);
        std::vector<Transform*> rig = MakeRig(bones);
        Avatar& avatar = NewAvatar();
        // With both flags, poses are read from the hierarchy and then replaced by the skeleton
        // bones, so bad values can come in either way.
        const motivo::AvatarConstant& constant =
            Build(avatar, Root(rig), description, kHumanoidAvatar, kAvatarBuildSkeletonBonesOnly | kAvatarBuildReadTransforms);
        // Without a human part, the finite check would skip the limit frames and colliders and
        // prove little.
        ASSERT_TRUE(avatar.IsHuman());
        ExpectFiniteConstant(constant);
    }
}

TEST_F(AvatarBuilderTest, APathKeepsTheTextEnteredFirst)
{
    std::map<uint32_t, std::string> tos;
    EXPECT_EQ(InsertPathHash(tos, "Hips/Spine"), Crc("Hips/Spine"));
    // Puts a different text under the checksum of "Hips", which shows below whether a later insert
    // overwrites it.
    tos[Crc("Hips")] = "kept";
    // The checksum is returned even when the entry exists already, so callers can use the result
    // without caring whether the path was new.
    EXPECT_EQ(InsertPathHash(tos, "Hips"), Crc("Hips"));
    EXPECT_EQ(tos.at(Crc("Hips")), "kept");
    EXPECT_EQ(tos.size(), 2u);
}
} // namespace
