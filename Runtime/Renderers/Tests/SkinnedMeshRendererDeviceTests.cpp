#include "TestSupport/RendererTestSupport.h"
#include "TestSupport/SkinnedArmFixture.h"

#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/PixelCoverage.h"
#include "TestSupport/SceneRuntime.h"

#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/VBOGLES3.h"
#include "GfxDevice/GPUSkinningInfo.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
const int kArmScreen = 48;

// Skinned arms drawn by a headless device at the level of this run (ES 3.0, or 2.0 when the
// driver is told so), in clip space, white on black.
class SkinnedMeshRendererDeviceTest : public HeadlessDeviceSuite<RendererTest, kArmScreen>
{
public:
    void SetUp() override
    {
        RendererTest::SetUp();
        SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
        SetHeadlessDrawStates(kCullOff);
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
    }
    void TearDown() override
    {
        ReleaseHeadlessProgram(m_Program);
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        RendererTest::TearDown();
    }

    // The arm drawn through its Render on a cleared screen; the lit pixels, bottom row first.
    std::vector<bool> Draw(SkinnedMeshRenderer& renderer) { return SkinnedArm::DrawLit(renderer, *m_Output.channelBinding, kArmScreen); }

    // The arm's triangles from these clip-space positions, checked against the lit pixels.
    static int Disagreeing(const std::vector<bool>& lit, const std::vector<Vector3f>& positions, int& inside)
    {
        return SkinnedArm::Disagreeing(lit, kArmScreen, positions, inside);
    }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};

const float kQuarterTurn = -0.5f * float(M_PI);
} // namespace

// The frame's pass deforms the visible arm into its own buffer, which the draws use until the
// next pass; with the bone turned, the drawn pixels are those of the bent shape.
TEST_F(SkinnedMeshRendererDeviceTest, PassDeformsTheBufferTheDrawsUse)
{
    for (bool blendShape : {false, true})
    {
        SkinnedArm arm = SkinnedArm::Make(*this, blendShape);
        if (blendShape)
            arm.renderer->SetBlendShapeWeight(0, 100);
        const float blend = blendShape ? 1.0f : 0.0f;
        arm.renderer->NotifyBecameVisible();
        EXPECT_TRUE(arm.renderer->IsInSkinList());
        arm.TurnUpperBone(kQuarterTurn);
        std::vector<SkinnedMeshRenderer*> skinned;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &skinned);
        ASSERT_EQ(skinned.size(), 1u);
        EXPECT_FALSE(arm.renderer->GetSkinBeforeDrawing());
        int inside = 0;
        EXPECT_EQ(Disagreeing(Draw(*arm.renderer), SkinnedArm::ExpectedPositions(kQuarterTurn, blend), inside), 0) << blendShape;
        EXPECT_GT(inside, 50);

        // Turned back without a pass, the draw still shows the pass's shape; the next pass
        // straightens it.
        arm.TurnUpperBone(0);
        EXPECT_EQ(Disagreeing(Draw(*arm.renderer), SkinnedArm::ExpectedPositions(kQuarterTurn, blend), inside), 0);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        EXPECT_EQ(Disagreeing(Draw(*arm.renderer), SkinnedArm::ExpectedPositions(0, blend), inside), 0);
        DeleteLiveObjects();
    }
}

// A renderer that becomes visible after the frame's skinning pass is skinned when it is drawn.
TEST_F(SkinnedMeshRendererDeviceTest, RendererVisibleAfterThePassIsSkinnedWhenDrawn)
{
    SkinnedArm arm = SkinnedArm::Make(*this, false);
    arm.TurnUpperBone(kQuarterTurn);
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &skinned);
    EXPECT_TRUE(skinned.empty());
    arm.renderer->NotifyBecameVisible();
    EXPECT_TRUE(arm.renderer->GetSkinBeforeDrawing());
    int inside = 0;
    EXPECT_EQ(Disagreeing(Draw(*arm.renderer), SkinnedArm::ExpectedPositions(kQuarterTurn, 0), inside), 0);
    EXPECT_GT(inside, 50);
    EXPECT_FALSE(arm.renderer->GetSkinBeforeDrawing());
    // Invisible again, it leaves the skin list.
    arm.renderer->NotifyBecameInvisible();
    EXPECT_FALSE(arm.renderer->IsInSkinList());
}

namespace
{
// What the skinning pass wrote into stream 0 of a GPU-skinned renderer's buffer.
std::vector<float> ReadGPUSkinned(VBO& vbo, size_t floats)
{
    GLES3VBO& gles = static_cast<GLES3VBO&>(vbo);
    std::vector<float> out(floats);
    const DataBufferGLES30* buffer = gles.GetStreamBuffer(0, gles.GetRingIndex(0));
    if (!buffer)
        return out;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer->GetBuffer());
    const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(floats * 4), GL_MAP_READ_BIT);
    EXPECT_NE(mapped, nullptr);
    if (mapped)
        std::memcpy(out.data(), mapped, floats * 4);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return out;
}
} // namespace

// At ES 3.0 the frame's pass skins on the GPU; what it writes equals the CPU deformation that
// BakeMesh gives, for random meshes, bones and influences at one, two and four bones per vertex.
TEST_F(SkinnedMeshRendererDeviceTest, GPUSkinningEqualsTheCPUDeformation)
{
    if (!gGraphicsCaps.hasTransformFeedbackSkinning)
        GTEST_SKIP() << "no GPU skinning at this level";
    std::mt19937 random(65);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const int kVertices = 300, kBones = 6;
    for (int bonesPerVertex : {1, 2, 4})
    {
        GameObject& object = MakeObject("Random", {"SkinnedMeshRenderer"});
        SkinnedMeshRenderer::BoneArray bones;
        for (int b = 0; b < kBones; ++b)
        {
            Transform* bone = SkinnedArm::TransformOf(MakeObject("Bone", {}));
            bone->SetParent(SkinnedArm::TransformOf(object));
            bone->SetLocalPosition(Vector3f{unit(random), unit(random), unit(random)});
            Quaternionf turn{unit(random), unit(random), unit(random), 1.0f};
            bone->SetLocalRotation(Normalize(turn));
            bones.push_back(PPtr<Transform>(bone));
        }
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        std::vector<Vector3f> positions(kVertices), normals(kVertices);
        std::vector<Vector4f> tangents(kVertices);
        std::vector<BoneInfluence> skin(kVertices);
        std::vector<int32_t> triangles;
        for (int v = 0; v < kVertices; ++v)
        {
            positions[size_t(v)] = Vector3f{unit(random), unit(random), unit(random)};
            normals[size_t(v)] = Normalize(Vector3f{unit(random), unit(random), unit(random)} + Vector3f{0, 0, 2});
            tangents[size_t(v)] = Vector4f{1, unit(random), 0, v % 2 ? 1.0f : -1.0f};
            float weights[4], sum = 0;
            for (float& w : weights)
                sum += (w = 0.05f + std::fabs(unit(random)));
            for (int k = 0; k < 4; ++k)
            {
                skin[size_t(v)].weight[k] = weights[k] / sum;
                skin[size_t(v)].boneIndex[k] = int(random() % kBones);
            }
            triangles.push_back(v);
        }
        triangles.resize(size_t(kVertices / 3 * 3));
        mesh.SetVertices(positions.data(), kVertices);
        mesh.SetNormals(normals.data(), kVertices);
        mesh.SetTangents(tangents.data(), kVertices);
        ASSERT_TRUE(mesh.SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles));
        std::vector<Matrix4x4f> poses(kBones);
        for (int b = 0; b < kBones; ++b)
            poses[size_t(b)].MakeTranslation(Vector3f{unit(random), unit(random), unit(random)} * 0.5f);
        mesh.SetBindPoses(poses.data(), kBones);
        ASSERT_TRUE(mesh.SetBoneWeights(skin.data(), kVertices));
        mesh.RecalculateBounds();

        SkinnedMeshRenderer& renderer = *object.GetComponent<SkinnedMeshRenderer>();
        renderer.SetBones(bones);
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        renderer.SetQuality(bonesPerVertex);
        renderer.OnLoadedOrCreated(kDidCopyOrCreate);
        renderer.NotifyBecameVisible();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        ASSERT_NE(renderer.GetGPUSkin(), nullptr);
        ASSERT_NE(renderer.GetSkinVBO(), nullptr);
        EXPECT_EQ(renderer.GetGPUSkin()->GetDestVBO(), renderer.GetSkinVBO()) << "the pass did not skin on the GPU";
        const std::vector<float> gpu = ReadGPUSkinned(*renderer.GetSkinVBO(), size_t(kVertices) * 10);

        Mesh& baked = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        renderer.BakeMesh(baked);
        ASSERT_EQ(int(baked.GetVertexCount()), kVertices);
        baked.GetVertices(positions.data());
        baked.GetNormals(normals.data());
        baked.GetTangents(tangents.data());
        float largest = 0;
        for (int v = 0; v < kVertices; ++v)
        {
            const float* g = &gpu[size_t(v) * 10];
            // The GPU writes unit normals and tangents; the CPU leaves them at the blended
            // length for the draw's renormalisation, so their directions are compared.
            const Vector3f n = Normalize(normals[size_t(v)]);
            const Vector3f t = Normalize(Vector3f{tangents[size_t(v)].x, tangents[size_t(v)].y, tangents[size_t(v)].z});
            const float cpu[10] = {positions[size_t(v)].x, positions[size_t(v)].y, positions[size_t(v)].z, n.x, n.y, n.z,
                                   t.x, t.y, t.z, tangents[size_t(v)].w};
            for (int k = 0; k < 10; ++k)
                largest = std::max(largest, std::fabs(g[k] - cpu[k]));
        }
        EXPECT_LE(largest, 1e-5f) << bonesPerVertex << " bones per vertex";
        DeleteLiveObjects();
    }
}
