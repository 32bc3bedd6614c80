#include "ClothTestSupport.h"

#include "TestSupport/HeadlessDevice.h"

#include "Physics/ClothRenderer.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/Kit/ClothKit.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "Scene/Transform.h"
#include "VertexData/VertexData.h"

#include <vector>

namespace
{
const int kScreen = 32;

// Cloths drawn by a headless device at the level of this run (ES 3.0, or 2.0 when the driver is
// told so) through their renderer, in clip space (the cloth is in world space and the renderer
// draws with the identity), white vertex colours on black.
class ClothRendererDeviceTest : public HeadlessDeviceSuite<ClothTest, kScreen>
{
public:
    void SetUp() override
    {
        ClothTest::SetUp();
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
        ClothTest::TearDown();
    }

    // A 1 x 1 cloth whose top edge lies at y = 0.5, so it covers the middle of the screen.
    ClothRenderer& MakeDrawnCloth(InteractiveCloth*& cloth)
    {
        cloth = &MakeCloth("cloth", MakeGridMesh(GridSpec()), {0, 0.5f, 0});
        return Add<ClothRenderer>(*cloth->GetGameObjectPtr());
    }

    // The lit pixels of one draw through the renderer on a cleared screen.
    std::vector<bool> Draw(ClothRenderer& renderer, const VertexChannelBinding& binding)
    {
        GfxDevice& device = GetGfxDevice();
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        Matrix4x4f identity;
        device.SetWorldMatrixAndType(identity.SetIdentity(), 0);
        renderer.Render(0, binding);
        std::vector<uint8_t> pixels(size_t(kScreen * kScreen * 4));
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kScreen, kScreen, pixels.data()));
        std::vector<bool> lit(size_t(kScreen * kScreen));
        for (size_t i = 0; i < lit.size(); ++i)
            lit[i] = pixels[i * 4] > 200 && pixels[i * 4 + 1] > 200 && pixels[i * 4 + 2] > 200;
        return lit;
    }

    static bool LitAt(const std::vector<bool>& lit, float x, float y)
    {
        const int column = int((x + 1) * 0.5f * kScreen), row = int((y + 1) * 0.5f * kScreen);
        return lit[size_t(row * kScreen + column)];
    }

    static int CountLit(const std::vector<bool>& lit)
    {
        int count = 0;
        for (bool on : lit)
            count += on ? 1 : 0;
        return count;
    }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};
} // namespace

TEST_F(ClothRendererDeviceTest, TheClothIsDrawnWhereItHangsAndFollowsItsSimulation)
{
    InteractiveCloth* cloth = nullptr;
    ClothRenderer& renderer = MakeDrawnCloth(cloth);
    const VertexChannelBinding& binding = *m_Output.channelBinding;
    std::vector<bool> lit = Draw(renderer, binding);
    // The sheet covers x in [-0.5, 0.5], y in [-0.5, 0.5]: a quarter of the screen.
    EXPECT_TRUE(LitAt(lit, 0.0f, 0.0f));
    EXPECT_TRUE(LitAt(lit, -0.4f, 0.4f));
    EXPECT_TRUE(LitAt(lit, 0.4f, -0.4f));
    EXPECT_FALSE(LitAt(lit, 0.0f, 0.7f));
    EXPECT_FALSE(LitAt(lit, 0.0f, -0.7f));
    EXPECT_FALSE(LitAt(lit, 0.7f, 0.0f));
    EXPECT_NEAR(kScreen * kScreen / 4, CountLit(lit), kScreen * 2);
    EXPECT_EQ(1, renderer.GetUploadCount());
    EXPECT_NEAR(0.0f, renderer.GetWorldAABB().m_Center.y, 1e-5f);
    EXPECT_NEAR(0.5f, renderer.GetWorldAABB().m_Extent.x, 1e-5f);

    // A second draw without a new step uploads nothing.
    Draw(renderer, binding);
    EXPECT_EQ(1, renderer.GetUploadCount());

    // After falling freely for 0.3 s (about 0.47) the drawn sheet is lower.
    StepCloth(*cloth, 15);
    lit = Draw(renderer, binding);
    EXPECT_EQ(2, renderer.GetUploadCount());
    EXPECT_FALSE(LitAt(lit, 0.0f, 0.2f));
    EXPECT_TRUE(LitAt(lit, 0.0f, -0.6f));
    EXPECT_LT(renderer.GetWorldAABB().m_Center.y, -0.4f);
}

TEST_F(ClothRendererDeviceTest, ChannelsTheClothLacksAreReportedMissingAndColourIsAlwaysThere)
{
    GridSpec spec; // texture coordinates 0, normals, no colours, no tangents
    InteractiveCloth& cloth = MakeCloth("cloth", MakeGridMesh(spec), {0, 0.5f, 0});
    ClothRenderer& renderer = Add<ClothRenderer>(*cloth.GetGameObjectPtr());
    VertexChannelBinding binding = *m_Output.channelBinding;
    binding.sourceMask |= kVertexChannelMaskTexCoord1 | kVertexChannelMaskTangent | kVertexChannelMaskTexCoord0;
    Draw(renderer, binding);
    EXPECT_EQ(uint32_t(kVertexChannelMaskTexCoord1 | kVertexChannelMaskTangent), renderer.GetMissingChannels());
    EXPECT_NE(0u, renderer.GetBufferChannels() & kVertexChannelMaskColor);
    EXPECT_NE(0u, renderer.GetBufferChannels() & kVertexChannelMaskTexCoord0);
    EXPECT_EQ(0u, renderer.GetBufferChannels() & (kVertexChannelMaskTexCoord1 | kVertexChannelMaskTangent));
    // Missing channels are not asked for again at every draw.
    Draw(renderer, binding);
    EXPECT_EQ(1, renderer.GetUploadCount());
}

TEST_F(ClothRendererDeviceTest, AnInvisibleRendererHoldsTheClothAsleepUntilItIsSeenAgain)
{
    InteractiveCloth* cloth = nullptr;
    ClothRenderer& renderer = MakeDrawnCloth(cloth);
    renderer.NotifyBecameInvisible();
    EXPECT_EQ(1, cloth->GetSuspendCount());
    EXPECT_TRUE(cloth->GetKitCloth()->IsSleeping());
    // Switching the setting off while invisible still lets go on becoming visible.
    renderer.SetPauseWhenNotVisible(false);
    renderer.NotifyBecameVisible();
    EXPECT_EQ(0, cloth->GetSuspendCount());
    EXPECT_FALSE(cloth->GetKitCloth()->IsSleeping());
    renderer.NotifyBecameInvisible();
    EXPECT_EQ(0, cloth->GetSuspendCount());
}
