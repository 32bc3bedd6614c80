/*
 * Tests how a game object hierarchy is flattened for an animator, rebuilt again, and queried for
 * bones and bone matrices. A fixture builds a scene tree and an avatar from one node table, so the
 * transforms and the skeleton agree on paths and default positions. The tests then call the
 * optimise and deoptimise functions on the root and compare the resulting children, positions,
 * skinned bones and log messages with that table. Optimising destroys transforms, so positions are
 * read beforehand and transforms are looked up again afterwards.
 */
#include "Animator/Animator.h"
#include "Animator/AnimatorUtility.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/MotivoAnimation.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Foundation/Math/Matrix4x4.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace animator_test;

namespace
{
// The rig's skeleton paths below the avatar root "Walker", parents first, with their default
// local positions.
const struct
{
    // Parents come first because both SetUp and MakeRig look up a node's parent among the entries
    // already handled. The position is relative to the parent: the head ends up 1 + 0.5 + 0.25 +
    // 0.25 + 0.125 = 2.125 above the root.
    const char* path;
    float x, y, z;
} kRigNodes[] = {{"Hips", 0.0f, 1.0f, 0.0f},
                 {"Hips/Spine", 0.0f, 0.5f, 0.0f},
                 {"Hips/Spine/Chest", 0.0f, 0.25f, 0.0f},
                 {"Hips/Spine/Chest/Neck", 0.0f, 0.25f, 0.0f},
                 {"Hips/Spine/Chest/Neck/Head", 0.0f, 0.125f, 0.0f},
                 {"Hips/Leg", 0.25f, -0.5f, 0.0f}};
// The extra one is node 0, the avatar root, which has no table row. Node i is therefore described
// by kRigNodes[i - 1], which makes 7 nodes with "Hips" as 1 and "Hips/Leg" as 6.
constexpr uint32_t kRigNodeCount = 1 + sizeof(kRigNodes) / sizeof(kRigNodes[0]);

// Gives "Leg" for "Hips/Leg"; a path without a slash, such as "Hips", comes back whole.
std::string LastName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class AnimatorOptimizeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                           &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_Mesh, &RegisterClass_MeshFilter,
                           &RegisterClass_SkinnedMeshRenderer, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator,
                           &RegisterClass_Avatar});
        // Walker holds the skeleton's transforms at their default pose, a prop with a component
        // of its own below the chest, and a skinned body whose root bone is the hips.
        m_Root = MakeTransform("Walker", nullptr);
        // The offset along x makes world and local positions differ, so a result that forgets the
        // animator's own placement shows up in the checks.
        m_Root->SetPosition({3.0f, 0.0f, 0.0f});
        m_ByPath[""] = m_Root;
        for (const auto& node : kRigNodes)
        {
            const std::string path = node.path;
            const size_t slash = path.rfind('/');
            // The parent's entry must already exist: operator[] would otherwise insert a null
            // pointer and hand that on as the parent. For "Hips/Leg" the key is "Hips"; a path
            // without a slash goes straight below the root.
            Transform* parent = slash == std::string::npos ? m_Root : m_ByPath[path.substr(0, slash)];
            Transform* transform = MakeTransform(LastName(path).c_str(), parent);
            transform->SetLocalPosition({node.x, node.y, node.z});
            m_ByPath[path] = transform;
        }
        // Added after the nodes, so it follows "Neck" among the children of the chest. The
        // survivor lists in the tests depend on that order.
        m_Prop = MakeTransform("Prop", m_ByPath["Hips/Spine/Chest"]);
        const char* filter[] = {"MeshFilter", nullptr};
        AddComponentsByName(m_Prop->GetGameObject(), filter);
        m_Body = MakeTransform("Body", m_Root);
        const char* skin[] = {"SkinnedMeshRenderer", nullptr};
        AddComponentsByName(m_Body->GetGameObject(), skin);
        m_Skin = m_Body->GetComponent<SkinnedMeshRenderer>();
        m_Mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        m_Mesh->GetBoneNameHashes().push_back(Crc("Hips"));
        m_Mesh->GetBoneNameHashes().push_back(Crc("Hips/Leg"));
        m_Mesh->GetBoneNameHashes().push_back(Crc("Hips/Tail")); // in no node
        m_Mesh->SetRootBoneNameHash(Crc("Hips"));
        m_Skin->SetMesh(PPtr<Mesh>(m_Mesh));
        // Two bones are assigned here while the mesh lists three hashes. The difference lets a
        // test tell an array rebuilt from the hashes (3 entries) from this one put back (2
        // entries).
        m_Skin->SetBones(SkinnedMeshRenderer::BoneArray{PPtr<Transform>(m_ByPath["Hips"]), PPtr<Transform>(m_ByPath["Hips/Leg"])});
        m_Skin->SetRootBone(PPtr<Transform>(m_ByPath["Hips"]));

        const char* animator[] = {"Animator", nullptr};
        AddComponentsByName(m_Root->GetGameObject(), animator);
        m_Animator = m_Root->GetComponent<Animator>();
        m_Animator->SetAvatar(MakeRig());
    }
    void TearDown() override { StopSceneRuntime(); }

    // Builds the avatar matching the scene tree. The skeleton, names, pose and constant are
    // allocated from m_Constants, while the avatar is an object of the runtime started in SetUp.
    Avatar* MakeRig()
    {
        motivo::Skeleton* skeleton = motivo::CreateSkeleton(kRigNodeCount, 0, m_Constants);
        uint32_t* names = motivo::memory::AllocateArray<uint32_t>(m_Constants, kRigNodeCount);
        // Node 0 stands for the animator's own object: path ID 0, no parent, and no entry in the
        // path table. Its name hash is still that of "Walker".
        skeleton->m_ID[0] = 0;
        skeleton->m_Node[0].m_ParentId = -1;
        names[0] = Crc("Walker");
        std::map<uint32_t, std::string> tos;
        // Maps a path to its node index. The seed entry "" gives 0, so "Hips" gets parent 0, and
        // "Hips/Leg" then finds "Hips" at 1.
        std::map<std::string, int32_t> index{{"", 0}};
        for (uint32_t i = 1; i < kRigNodeCount; ++i)
        {
            const std::string path = kRigNodes[i - 1].path;
            const size_t slash = path.rfind('/');
            // The ID hashes the full path, while the name array below hashes the last part. For
            // node 6 these are the hashes of "Hips/Leg" and "Leg", so the two must not be swapped.
            skeleton->m_ID[i] = Crc(path.c_str());
            skeleton->m_Node[i].m_ParentId = index[slash == std::string::npos ? "" : path.substr(0, slash)];
            names[i] = Crc(LastName(path).c_str());
            index[path] = int32_t(i);
            tos[skeleton->m_ID[i]] = path;
        }
        motivo::SkeletonPose* pose = motivo::CreateSkeletonPose(*skeleton, m_Constants);
        // Starts at 1 because node 0 has no table row; its pose stays as CreateSkeletonPose made
        // it.
        for (uint32_t i = 1; i < kRigNodeCount; ++i)
            pose->m_X[i].t = {kRigNodes[i - 1].x, kRigNodes[i - 1].y, kRigNodes[i - 1].z, 0.0f};
        motivo::AvatarConstant* constant = motivo::BuildAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, motivo::math::xform(), m_Constants);
        constant->m_SkeletonNameIDArray.Set(names);
        constant->m_SkeletonNameIDCount = kRigNodeCount;
        Avatar* avatar = CreateObjectFromCode<Avatar>(kDidCreateFromCode);
        avatar->SetName("WalkerRig");
        avatar->SetAsset(*constant, tos);
        return avatar;
    }
    // The names of the transforms directly below the root, in order.
    std::vector<std::string> RootChildren() const
    {
        // The order is part of what the tests compare, so the names are not sorted.
        std::vector<std::string> names;
        for (int i = 0; i < m_Root->GetChildCount(); ++i)
            names.push_back(m_Root->GetChild(i)->GetGameObject().GetName());
        return names;
    }

    // Backs the avatar constants from MakeRig. As a fixture member it is destroyed after TearDown
    // has stopped the runtime, and a repeated SetUp adds to it without clearing what came before.
    motivo::memory::ChainedAllocator m_Constants{4096};
    // Plain pointers recorded by SetUp under the original paths. Once the hierarchy is optimised,
    // the entries of removed transforms must not be dereferenced; a surviving one, such as an
    // exposed head, can still be used.
    std::map<std::string, Transform*> m_ByPath;
    Transform* m_Root = nullptr;
    Transform* m_Prop = nullptr;
    Transform* m_Body = nullptr;
    SkinnedMeshRenderer* m_Skin = nullptr;
    Mesh* m_Mesh = nullptr;
    Animator* m_Animator = nullptr;
};

// Checks each component on its own with a tolerance of 1e-5, without ending the test, so one call
// can report up to three differences.
void ExpectAt(const Vector3f& p, float x, float y, float z, const std::string& what)
{
    EXPECT_NEAR(p.x, x, 1e-5f) << what;
    EXPECT_NEAR(p.y, y, 1e-5f) << what;
    EXPECT_NEAR(p.z, z, 1e-5f) << what;
}
} // namespace

// Exposed names are paths after the flattening: "Head" keeps the head, now a direct child of
// the root, while its old path keeps nothing and is warned about. Transforms with components
// of their own survive; every other one goes. Skinned meshes leave their bones to the animator,
// placed where their root bone was.
TEST_F(AnimatorOptimizeTest, OptimisingKeepsExposedAndComponentTransformsFlatUnderTheRoot)
{
    // The expected order is a depth-first walk of the old tree. "Hips" and "Body" are already
    // below the root and keep their places, and lifted transforms follow: the head (under the
    // neck) before the prop, and the leg last. The order of the exposed list has no influence, as
    // "Leg" is named first but ends last.
    const struct
    {
        const char* what;
        std::vector<std::string> exposed;
        std::vector<std::string> survivors; // below the root, in order
        size_t warnings;
    } cases[] = {
        {"nothing exposed", {}, {"Body", "Prop"}, 0},
        {"the head by its flattened path", {"Head"}, {"Body", "Head", "Prop"}, 0},
        {"the head by its old path", {"Hips/Spine/Chest/Neck/Head"}, {"Body", "Prop"}, 1},
        {"two exposed and one naming nothing", {"Leg", "Nose", "Hips"}, {"Hips", "Body", "Prop", "Leg"}, 1},
    };
    for (const auto& c : cases)
    {
        // The framework has already run SetUp once, and the previous case has destroyed part of
        // the tree, so each case stops the runtime and builds a new scene. The framework's own
        // TearDown then pairs with the last SetUp.
        TearDown();
        SetUp();
        // Read as values before the call, since both transforms may be gone after it.
        const Vector3f head = m_ByPath["Hips/Spine/Chest/Neck/Head"]->GetPosition();
        const Vector3f hips = m_ByPath["Hips"]->GetPosition();
        // Created after SetUp, so the count covers the optimise call and not the building of the
        // scene.
        LogCapture log;
        OptimizeTransformHierarchy(m_Root->GetGameObject(), c.exposed.data(), int(c.exposed.size()));
        EXPECT_FALSE(m_Animator->GetHasTransformHierarchy()) << c.what;
        std::vector<std::string> survivors = RootChildren();
        EXPECT_EQ(survivors, c.survivors) << c.what;
        ASSERT_EQ(log.Count(), c.warnings) << c.what;
        if (c.warnings)
            EXPECT_NE(log.AllText().find("names no transform below 'Walker'"), std::string::npos) << log.AllText();
        for (int i = 0; i < m_Root->GetChildCount(); ++i)
            EXPECT_EQ(m_Root->GetChild(i)->GetChildCount(), 0) << c.what << ": flat";
        // Finds something just in the case that exposes "Head". Its world position must still be
        // (3, 2.125, 0) although its parent is now the root.
        if (Transform* kept = m_Root->FindByPath("Head"))
            ExpectAt(kept->GetPosition(), head.x, head.y, head.z, std::string(c.what) + ": the head keeps its place");
        EXPECT_TRUE(m_Skin->GetBones().empty()) << c.what;
        EXPECT_EQ(m_Skin->GetRootBoneReference().GetInstanceID(), 0) << c.what;
        // The hips stood at (3, 1, 0), so the body is expected there even in the cases where the
        // hips themselves are removed.
        ExpectAt(m_Body->GetPosition(), hips.x, hips.y, hips.z, std::string(c.what) + ": the body at its root bone");
    }
}

// Optimised, the bone queries see exposed transforms of nodes only; a second optimisation
// changes nothing; deoptimising rebuilds every node at its default pose (reusing the surviving
// transforms) and the skinned bones from the mesh's hashes, a hash in no node a null bone.
TEST_F(AnimatorOptimizeTest, DeoptimisingRebuildsTheNodesAndTheSkinnedBones)
{
    Animator& animator = *m_Animator;
    const std::string exposed[] = {"Head"};
    EXPECT_TRUE(animator.IsBoneTransform(*m_ByPath["Hips/Spine"]));
    EXPECT_TRUE(animator.IsBoneTransform(*m_Root)) << "node 0 with a hierarchy";
    EXPECT_FALSE(animator.IsBoneTransform(*m_Prop));
    DeoptimizeTransformHierarchy(m_Root->GetGameObject());
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{"Hips", "Body"})) << "deoptimising a regular hierarchy does nothing";

    // Kept to check by pointer, after the rebuild, that the same transform is used again and not a
    // new one of the same name.
    Transform* head = m_ByPath["Hips/Spine/Chest/Neck/Head"];
    OptimizeTransformHierarchy(m_Root->GetGameObject(), exposed, 1);
    ASSERT_EQ(RootChildren(), (std::vector<std::string>{"Body", "Head", "Prop"}));
    EXPECT_TRUE(animator.IsBoneTransform(*head));
    EXPECT_FALSE(animator.IsBoneTransform(*m_Root)) << "no exposed entry stands for node 0";
    EXPECT_FALSE(animator.IsBoneTransform(*m_Prop));
    EXPECT_FALSE(animator.IsBoneTransform(*m_Body));
    // The empty exposed list would remove the head if the call did any work, so its survival shows
    // that the second call is a no-op.
    OptimizeTransformHierarchy(m_Root->GetGameObject(), nullptr, 0);
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{"Body", "Head", "Prop"})) << "optimising again does nothing";

    DeoptimizeTransformHierarchy(m_Root->GetGameObject());
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
    for (const auto& node : kRigNodes)
    {
        // Looked up afresh by path, because apart from the head the earlier node transforms were
        // removed and these are new ones.
        Transform* transform = m_Root->FindByPath(node.path);
        ASSERT_NE(transform, nullptr) << node.path;
        ExpectAt(transform->GetLocalPosition(), node.x, node.y, node.z, node.path);
        EXPECT_TRUE(animator.IsBoneTransform(*transform)) << node.path;
    }
    EXPECT_EQ(m_Root->FindByPath("Hips/Spine/Chest/Neck/Head"), head) << "the surviving head is reused";
    // The prop began below the chest, so optimising and deoptimising does not restore the original
    // tree for transforms outside the skeleton.
    EXPECT_EQ(m_Prop->GetParent(), m_Root) << "what is no node stays where it is";
    const SkinnedMeshRenderer::BoneArray& bones = m_Skin->GetBones();
    // One entry per mesh hash, in the same order. The unknown hash keeps its slot as null, so the
    // positions of the bones still match those of the hashes.
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[0].Resolve(), m_Root->FindByPath("Hips"));
    EXPECT_EQ(bones[1].Resolve(), m_Root->FindByPath("Hips/Leg"));
    EXPECT_EQ(bones[2].Resolve(), nullptr) << "a hash in no node";
    EXPECT_EQ(m_Skin->GetRootBoneReference().Resolve(), m_Root->FindByPath("Hips"));

    // A mesh without a root bone hash gets no root bone.
    m_Mesh->SetRootBoneNameHash(0);
    // The hierarchy was restored above, so this call does flatten it again. With nothing exposed
    // the head goes too, and the pointer held in head must not be used from here on.
    OptimizeTransformHierarchy(m_Root->GetGameObject(), nullptr, 0);
    DeoptimizeTransformHierarchy(m_Root->GetGameObject());
    EXPECT_EQ(m_Skin->GetRootBoneReference().GetInstanceID(), 0);

    // A generic avatar maps no human bone; ids outside 0-53 never do.
    for (int id : {-1, 0, 53, 54, 1000})
        EXPECT_EQ(animator.GetBoneTransform(id), nullptr) << id;
}

// Bone matrices bind an unbound animator on the main thread only: a worker asking gets the
// avatar's default pose placed at the animator, and the animator stays unbound.
TEST_F(AnimatorOptimizeTest, AWorkerAskingForBoneMatricesNeverBinds)
{
    Animator& animator = *m_Animator;
    // Sets the flag alone: the scene transforms are still in place, but the animator is treated as
    // optimised.
    animator.SetHasTransformHierarchy(false);
    animator.ClearRuntimeSet();
    // The test proves nothing unless the animator starts out unbound, so it stops here if memory
    // remains.
    ASSERT_EQ(animator.GetAvatarMemory(), nullptr);
    const int32_t nodes[] = {1, 6}; // Hips, Hips/Leg
    Matrix4x4f matrices[2];
    bool answered = false;
    std::thread worker([&] { answered = MotivoAnimation::GetBoneMatrices(animator, nodes, 2, matrices); });
    // Joining first makes the worker's writes to answered and matrices visible here and ends its
    // use of these locals.
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(animator.GetAvatarMemory(), nullptr) << "the worker did not bind";
    // The translation is in column 3. The animator at (3, 0, 0) plus the hips at (0, 1, 0) gives
    // (3, 1, 0); the leg adds (0.25, -0.5, 0) and gives (3.25, 0.5, 0).
    ExpectAt({matrices[0].Get(0, 3), matrices[0].Get(1, 3), matrices[0].Get(2, 3)}, 3.0f, 1.0f, 0.0f, "default hips at the animator");
    ExpectAt({matrices[1].Get(0, 3), matrices[1].Get(1, 3), matrices[1].Get(2, 3)}, 3.25f, 0.5f, 0.0f, "default leg");
    // The same request from the main thread has to come last, since it binds the animator and ends
    // the state the worker check needs.
    ASSERT_TRUE(MotivoAnimation::GetBoneMatrices(animator, nodes, 2, matrices));
    EXPECT_NE(animator.GetAvatarMemory(), nullptr) << "the main thread binds";
}
