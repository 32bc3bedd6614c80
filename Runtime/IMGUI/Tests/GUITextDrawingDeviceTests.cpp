// GUI texts drawn by a camera's GUI layer on the headless device, read back pixel by pixel: a
// pixel-correct block placed by its anchor, a text on a masked-out layer absent, overlapping
// texts drawn in depth order. The box font's glyphs fill their quads, and the test materials
// draw one colour, so every glyph shows as a solid rectangle.
#include "GUIElementDeviceFixture.h"

#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"

#include "Scene/ComponentRequirements.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture2D.h"
#include "Scene/DestroyObject.h"

#include <algorithm>

namespace
{
const Color3 kBlack{0, 0, 0};
const Color3 kRed{255, 0, 0};
const Color3 kGreen{0, 255, 0};

struct LitBox
{
    int left = kViewSize, right = -1, bottom = kViewSize, top = -1, count = 0;
};

class GUITextDrawingDeviceTest : public GUIElementDeviceTest
{
protected:
    void SetUp() override
    {
        GUIElementDeviceTest::SetUp();
        m_Font = &MakeBoxFont(10, 10);
        m_Camera = &Viewer("Viewer", kBlack);
        std::string error;
        ASSERT_NE(AddComponentByClassID(m_Camera->GetGameObject(), GUILayer::kClassID, &error), nullptr) << error;
    }
    // "ab" in the box font (a block 20 x 10) at the position, drawn in the colour.
    GUIText& MakeBlock(const char* name, const Vector3f& position, const Color3& color, int anchor)
    {
        static const char* const kComponents[] = {"Transform", "GUIText", nullptr};
        GameObject& gameObject = CreateGameObject(name, kComponents);
        gameObject.GetComponent<Transform>()->SetLocalPosition(position);
        GUIText& text = *gameObject.GetComponent<GUIText>();
        text.SetText("ab");
        text.SetFont(PPtr<Font>(m_Font));
        text.SetMaterial(PPtr<Material>(&Unlit(color, "Overlay")));
        text.SetAnchor(int16_t(anchor));
        return text;
    }
    // The pixels of the colour in the frame just drawn.
    static LitBox BoxOf(const Color3& color)
    {
        LitBox box;
        for (int y = 0; y < kViewSize; ++y)
            for (int x = 0; x < kViewSize; ++x)
            {
                const Color3 p = PixelOf(x, y);
                if (std::abs(p[0] - color[0]) > 8 || std::abs(p[1] - color[1]) > 8 || std::abs(p[2] - color[2]) > 8)
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
                ++box.count;
            }
        return box;
    }
    Font* m_Font = nullptr;
    Camera* m_Camera = nullptr;
};
} // namespace

TEST_F(GUITextDrawingDeviceTest, APixelCorrectBlockStandsWhereItsAnchorPutsIt)
{
    // On the 32 x 32 view the block is 20 x 10. Each case: the anchor, the position, and the
    // pixel columns and rows the block must cover (left, right, bottom, top, inclusive).
    struct Case
    {
        int anchor;
        Vector3f position;
        LitBox block;
    };
    const Case cases[] = {
        // Middle centre at (16, 16): x 6..25, y 11..20.
        {4, {0.5f, 0.5f, 0}, {6, 25, 11, 20, 0}},
        // Upper left at (2, 30): the block hangs below and right of the point.
        {0, {2.0f / 32, 30.0f / 32, 0}, {2, 21, 20, 29, 0}},
        // Lower right at (30, 2): the block stands above and left of it.
        {8, {30.0f / 32, 2.0f / 32, 0}, {10, 29, 2, 11, 0}},
    };
    for (const Case& c : cases)
    {
        GUIText& text = MakeBlock("Title", c.position, kRed, c.anchor);
        RenderFrame();
        const LitBox lit = BoxOf(kRed);
        const std::string what = "anchor " + std::to_string(c.anchor);
        // The glyphs fill the block's width; vertically they stay inside the block.
        EXPECT_EQ(lit.left, c.block.left) << what;
        EXPECT_EQ(lit.right, c.block.right) << what;
        EXPECT_GE(lit.bottom, c.block.bottom) << what;
        EXPECT_LE(lit.top, c.block.top) << what;
        EXPECT_GE(lit.top - lit.bottom, 4) << what;
        // The screen rect is the drawn block.
        const Rectf r = text.GetScreenRect(m_Camera->GetPixelRect());
        EXPECT_EQ(r.x, float(c.block.left)) << what;
        EXPECT_EQ(r.y, float(c.block.bottom)) << what;
        DestroyGameObjectHierarchy(text.GetGameObject());
    }
}

TEST_F(GUITextDrawingDeviceTest, ATextOnAMaskedOutLayerIsNotDrawn)
{
    GUIText& text = MakeBlock("Title", {0.5f, 0.5f, 0}, kRed, 4);
    text.GetGameObject().SetLayer(5);
    m_Camera->SetCullingMask(~(1u << 5));
    RenderFrame();
    EXPECT_EQ(BoxOf(kRed).count, 0);
    m_Camera->SetCullingMask(~0u);
    RenderFrame();
    EXPECT_GT(BoxOf(kRed).count, 50) << "drawn once its layer is in the mask";

    // A disabled GUI layer draws nothing either.
    static_cast<GUILayer*>(m_Camera->GetGameObject().FindComponentOfExactClass(GUILayer::kClassID))->SetEnabled(false);
    RenderFrame();
    EXPECT_EQ(BoxOf(kRed).count, 0);
}

TEST_F(GUITextDrawingDeviceTest, OverlappingTextsAreDrawnInDepthOrder)
{
    // Red at (16, 16) and green two pixels right of it: where they overlap, the larger depth
    // shows; then the depths swap.
    GUIText& red = MakeBlock("Red", {0.5f, 0.5f, 1}, kRed, 4);
    GUIText& green = MakeBlock("Green", {18.0f / 32, 0.5f, 5}, kGreen, 4);
    RenderFrame();
    ExpectPixelColor(kGreen, 16, 15, "green in front");
    ExpectPixelColor(kRed, 7, 15, "red where green is not");
    red.GetComponent<Transform>()->SetLocalPosition({0.5f, 0.5f, 9});
    RenderFrame();
    ExpectPixelColor(kRed, 16, 15, "red in front");
    ExpectPixelColor(kGreen, 26, 15, "green where red is not");
    EXPECT_EQ(green.GetDepth(), 5.0f);
}
