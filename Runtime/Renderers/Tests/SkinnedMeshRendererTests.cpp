#include "TestSupport/RendererTestSupport.h"
#include "TestSupport/SkinnedArmFixture.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TransferTestSupport.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <cmath>

namespace
{
class SkinnedMeshRendererTest : public RendererTest
{
public:
    SkinnedArm MakeArm(bool blendShape = false) { return SkinnedArm::Make(*this, blendShape); }
};

std::vector<Vector3f> PositionsOf(const Mesh& mesh)
{
    std::vector<Vector3f> out(mesh.GetVertexCount());
    mesh.GetVertices(out.data());
    return out;
}
} // namespace

// Baking writes the deformation: with the upper bone turned a quarter turn about the joint,
// each vertex lands where its weighted bones put it (computed here from the rotation itself).
TEST_F(SkinnedMeshRendererTest, BakeMeshEqualsTheDeformation)
{
    SkinnedArm arm = MakeArm(true);
    arm.TurnUpperBone(-0.5f * float(M_PI));
    arm.renderer->SetBlendShapeWeight(0, 50);
    Mesh& baked = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    arm.renderer->BakeMesh(baked);
    ASSERT_EQ(baked.GetVertexCount(), arm.mesh->GetVertexCount());
    const std::vector<Vector3f> positions = PositionsOf(baked);
    const std::vector<Vector3f> expected = arm.ExpectedPositions(-0.5f * float(M_PI), 0.5f);
    for (size_t i = 0; i < positions.size(); ++i)
        ExpectVectorNear(positions[i], expected[i], 1e-5f);
    // Normals turn with their bones; colours, indices and sub-meshes are the source's.
    std::vector<Vector3f> normals(baked.GetVertexCount());
    baked.GetNormals(normals.data());
    ExpectVectorNear(normals[0], Vector3f{0, 0, -1});
    ExpectVectorNear(normals[5], Vector3f{0, 0, -1});
    std::vector<ColorRGBA32> colors(baked.GetVertexCount()), sourceColors(baked.GetVertexCount());
    baked.GetColors32(colors.data());
    arm.mesh->GetColors32(sourceColors.data());
    EXPECT_EQ(std::memcmp(colors.data(), sourceColors.data(), colors.size() * sizeof(ColorRGBA32)), 0);
    EXPECT_EQ(baked.GetIndexBuffer(), arm.mesh->GetIndexBuffer());
    EXPECT_EQ(baked.GetSubMeshCount(), arm.mesh->GetSubMeshCount());
    // The baked bounds hold every baked vertex.
    for (const Vector3f& p : positions)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(p[axis] - baked.GetBounds().m_Center[axis]), baked.GetBounds().m_Extent[axis] + 1e-4f);
}

// With m_UpdateWhenOffscreen the bounds follow the turned bone; without it and without a root
// bone they keep what the last refresh computed.
TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesWhenUpdatedOffscreen)
{
    SkinnedArm arm = MakeArm();
    for (bool offscreen : {true, false})
    {
        arm.TurnUpperBone(0);
        arm.renderer->SetUpdateWhenOffscreen(offscreen);
        const AABB before = arm.renderer->GetWorldAABB();
        arm.TurnUpperBone(-0.5f * float(M_PI));
        Renderer::FlushPendingRenderers();   // the render manager's pre-render step
        EXPECT_EQ(arm.renderer->IsPendingRegistration(), offscreen);
        const AABB after = arm.renderer->GetWorldAABB();
        if (offscreen)
        {
            // The upper bone's vertices now reach x = 0.8 (plus half the width) and no higher than y = 0.15.
            EXPECT_NEAR(after.GetMax().x, 0.8f, 1e-4f);
            EXPECT_NEAR(after.GetMax().y, 0.15f, 1e-4f);
            for (const Vector3f& p : arm.ExpectedPositions(-0.5f * float(M_PI), 0))
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_LE(std::fabs(p[axis] - after.m_Center[axis]), after.m_Extent[axis] + 1e-4f);
        }
        else
        {
            ExpectVectorNear(after.m_Center, before.m_Center);
            ExpectVectorNear(after.m_Extent, before.m_Extent);
        }
    }
}

TEST_F(SkinnedMeshRendererTest, QualityPicksTheBonesPerVertexAndTheTransformType)
{
    SetManagerInContext(kQualitySettingsIndex, CreateGameManagerFromCode(QualitySettings::kClassID));
    SkinnedArm arm = MakeArm();
    struct Case
    {
        int quality, levelWeights, bones;
        bool renormalised;
    };
    const Case cases[] = {{0, 1, 1, false}, {0, 4, 4, true}, {2, 1, 2, true}, {1, 4, 1, false}};
    for (const Case& c : cases)
    {
        GetQualitySettings().SetBlendWeights(c.levelWeights);
        arm.renderer->SetQuality(c.quality);
        EXPECT_EQ(arm.renderer->GetBonesPerVertex(), c.bones);
        arm.root->SetLocalPosition(Vector3f{0, 0, float(c.quality)});   // marks the transform changed
        arm.renderer->GetWorldAABB();
        EXPECT_EQ((arm.renderer->GetTransformType() & kNonUniformScaleTransform) != 0, c.renormalised) << c.quality << " " << c.levelWeights;
    }
    SetManagerInContext(kQualitySettingsIndex, nullptr);
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeights)
{
    SkinnedArm arm = MakeArm(true);   // one channel
    SkinnedMeshRenderer& renderer = *arm.renderer;
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 1u);
    EXPECT_EQ(renderer.GetActiveBlendShapeCount(), 0);
    renderer.SetBlendShapeWeight(0, 1e-4f);
    EXPECT_EQ(renderer.GetActiveBlendShapeCount(), 0);
    renderer.SetBlendShapeWeight(0, 30);
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 30.0f);
    EXPECT_EQ(renderer.GetActiveBlendShapeCount(), 1);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(-1), 0.0f);
    {
        LogCapture log;
        renderer.SetBlendShapeWeight(1, 5);
        ASSERT_EQ(log.s_Entries.size(), 1u);
        EXPECT_EQ(log.s_Entries[0].message, "Array index (1) is out of bounds (size=1)");
    }

    // Six channels: trailing weights at 1e-4 or less do not count; one above it at index 5 makes 6.
    for (int i = 1; i < 6; ++i)
        arm.AddBlendShapeChannel(("c" + std::to_string(i)).c_str());
    renderer.RefreshMesh();
    struct Case
    {
        std::vector<float> weights;
        int active;
    };
    const Case cases[] = {{{0, 0, 0, 0, 0, 0}, 0}, {{0, 0, 0, 0, 0, 2}, 6}, {{3, 0, 1e-4f, 0, 0, 1e-5f}, 1}, {{0, 0, 7, 0, 0, 0}, 3}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < 6; ++i)
            renderer.SetBlendShapeWeight(i, c.weights[size_t(i)]);
        EXPECT_EQ(renderer.GetActiveBlendShapeCount(), c.active);
    }
}

// Bad skins are refused before anything is read past the bones: the bake leaves its target as
// it was.
TEST_F(SkinnedMeshRendererTest, SkinsThatDoNotMatchTheBonesAreRefused)
{
    struct Case
    {
        const char* name;
        int boneIndex;     // written into vertex 0's first influence
        int boneCount;     // bone transforms kept in the renderer
        const char* error; // or null for a silent refusal
    };
    const Case cases[] = {
        {"index at the bind poses", 2, 2, "Bone influences do not match bones."},
        {"negative index", -3, 2, "Bone influences do not match bones."},
        {"fewer bones than bind poses", 0, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SkinnedArm arm = MakeArm();
        std::vector<BoneInfluence> skin(arm.mesh->GetSkin().begin(), arm.mesh->GetSkin().end());
        skin[0].boneIndex[0] = c.boneIndex;
        arm.mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
        SkinnedMeshRenderer::BoneArray bones(arm.renderer->GetBones().begin(), arm.renderer->GetBones().begin() + c.boneCount);
        arm.renderer->SetBones(bones);
        Mesh& target = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const Vector3f marker[1] = {{9, 9, 9}};
        target.SetVertices(marker, 1);
        LogCapture log;
        arm.renderer->BakeMesh(target);
        EXPECT_EQ(target.GetVertexCount(), 1u) << c.name;
        if (c.error)
        {
            ASSERT_EQ(log.s_Entries.size(), 1u) << c.name << log.AllText();
            EXPECT_EQ(log.s_Entries[0].message, c.error);
        }
        else
            EXPECT_TRUE(log.s_Entries.empty()) << c.name << log.AllText();
        DeleteLiveObjects();
    }
}

// The stored form, read back by our own transfer: the fields in order with their flags, the
// old field names, and a file's extra weights ignored by the deformation.
TEST_F(SkinnedMeshRendererTest, StoredFormAndOldFieldNames)
{
    SkinnedArm arm = MakeArm(true);
    TypeTree tree;
    const std::vector<std::string> fields = StoredFields(*arm.renderer, tree);
    const std::vector<std::string> tail(fields.end() - 8, fields.end());
    EXPECT_EQ(tail, std::vector<std::string>({"int m_Quality", "bool m_UpdateWhenOffscreen", "PPtr<Mesh> m_Mesh", "vector m_Bones",
                                              "vector m_BlendShapeWeights", "PPtr<Transform> m_RootBone", "AABB m_AABB", "bool m_DirtyAABB"}));
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Quality")->m_MetaFlag & 0x800u, 0x800u);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Bones")->m_MetaFlag & 0x1u, 0x1u);
    ASSERT_NE(GetFieldNameConversions("SkinnedMeshRenderer", "m_Mesh"), nullptr);
    EXPECT_EQ(*GetFieldNameConversions("SkinnedMeshRenderer", "m_Mesh"), std::vector<std::string>({"m_LodMesh"}));
    ASSERT_NE(GetFieldNameConversions("SkinnedMeshRenderer", "m_DisableAnimationWhenOffscreen"), nullptr);

    // Three weights stored for a mesh left with one channel: only the first counts, the
    // others are never read against a channel.
    arm.AddBlendShapeChannel("b");
    arm.AddBlendShapeChannel("c");
    arm.renderer->RefreshMesh();
    for (int i = 0; i < 3; ++i)
        arm.renderer->SetBlendShapeWeight(i, 100);
    const std::vector<uint8_t> bytes = WriteTransferBytes(*arm.renderer);
    BlendShapeData& shapes = arm.mesh->GetBlendShapeData();
    shapes.channels.resize(1);
    shapes.shapes.resize_uninitialized(1);
    shapes.fullWeights.resize_uninitialized(1);
    shapes.vertices.resize_uninitialized(2);
    SkinnedMeshRenderer* read =
        static_cast<SkinnedMeshRenderer*>(Object::CreateObjectOfClass(SkinnedMeshRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(ReadTransferBytes(bytes, *read), bytes.size());
    EXPECT_EQ(read->GetSharedMesh().GetInstanceID(), arm.mesh->GetInstanceID());
    EXPECT_EQ(read->GetBones().size(), 2u);
    EXPECT_EQ(read->GetBlendShapeWeights().size(), 3u);
    read->RefreshMesh();
    EXPECT_EQ(read->GetActiveBlendShapeCount(), 1);
    EXPECT_EQ(read->GetBlendShapeWeight(2), 0.0f);
    Mesh& baked = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    read->BakeMesh(baked);
    const std::vector<Vector3f> positions = PositionsOf(baked);
    const std::vector<Vector3f> expected = arm.ExpectedPositions(0, 1);
    ASSERT_EQ(positions.size(), expected.size());
    for (size_t i = 0; i < positions.size(); ++i)
        ExpectVectorNear(positions[i], expected[i], 1e-5f);
    DeleteObjectNow(read);
}
