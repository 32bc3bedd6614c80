// Styles without a device: which state a style shows for the control's flags, where image and
// text go in the padded rectangle, measuring with a font of 10-pixel boxes, and the stored form
// scripts' fields use.
#include "GUIElementTestSupport.h"
#include "TestSupport/TransferTestSupport.h"

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"

#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture2D.h"
#include "Images/TextureFormat.h"

#include <cstring>

namespace
{
class GUIStyleTest : public GUIElementTest
{
protected:
    void SetUp() override
    {
        GUIElementTest::SetUp();
        // The GUI state and the eternal state outlive a test. A flag left over from an earlier
        // one, such as m_Enabled or m_AllowHover, would change which state a style shows.
        DestroyGUIState();
        GetGUIEternalState() = GUIEternalState();
        m_Font = &MakeBoxFont(10, 12);
    }
    void TearDown() override
    {
        DestroyGUIState();
        TextMeshGenerator::Flush();
        // The base fixture goes last, after the GUI state and the text meshes that were built on
        // top of it.
        GUIElementTest::TearDown();
    }
    static Texture2D& MakeTexture(int width, int height)
    {
        Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        return texture;
    }
    static GUIContent Content(const char* text, const Texture* image = nullptr)
    {
        GUIContent content;
        content.m_Text = UTF16String(std::string(text));
        // The content refers to its image by instance ID, with 0 for no image.
        content.m_Image = image ? image->GetInstanceID() : 0;
        return content;
    }
    Font* m_Font = nullptr;
};

// Compares without a tolerance. This works because the scales and positions in the table, such as
// 0.5 and 0.625, are exact in binary floating point.
bool SameRect(const Rectf& a, const Rectf& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
} // namespace

TEST_F(GUIStyleTest, TheStateShownFollowsTheFlagsAndOnlyStatesWithABackgroundCount)
{
    GUIState& state = GetGUIState();
    Texture2D& texture = MakeTexture(4, 4);
    GUIStyle style;
    // Normal, hover, active and on-normal have backgrounds; focused and the other on-states none.
    style.m_Normal.m_Background = &texture;
    style.m_Hover.m_Background = &texture;
    style.m_Active.m_Background = &texture;
    // Copied after the three backgrounds are set, so the two styles differ only in the on-normal
    // background. A background added to the first style below this line would not reach the copy.
    GUIStyle onStyle = style;
    onStyle.m_OnNormal.m_Background = &texture;
    // The values index the array of expected states in the loop, so both must keep the same order.
    enum Shown { kNormal, kHover, kActive, kOnNormal };
    struct Case
    {
        const char* what;
        const GUIStyle* style;
        bool hover, active, on, focus, enabled, allowHover;
        Shown shown;
    };
    // Pressing counts only under the mouse: active without hover gives normal. A disabled control
    // ignores hover and active alike. An on control under the mouse shows on-normal although the
    // style has a hover background, because the on-hover state has none; if on-normal has none
    // either, a disabled on control falls back to normal.
    const Case cases[] = {
        {"plain", &style, false, false, false, false, true, true, kNormal},
        {"under the mouse", &style, true, false, false, false, true, true, kHover},
        {"under the mouse while hover is refused", &style, true, false, false, false, true, false, kNormal},
        {"focus without a focused background falls back to hover", &style, false, false, false, true, true, true, kHover},
        {"pressed under the mouse", &style, true, true, false, false, true, true, kActive},
        {"pressed away from the mouse", &style, false, true, false, false, true, true, kNormal},
        {"disabled under the mouse", &style, true, true, false, false, false, true, kNormal},
        {"on, nothing of its own under the mouse", &onStyle, true, false, true, false, true, true, kOnNormal},
        {"disabled on with an on background", &onStyle, false, false, true, false, false, true, kOnNormal},
        {"disabled on without one", &style, false, false, true, false, false, true, kNormal},
    };
    for (const Case& c : cases)
    {
        // Both flags are set for every case, as the state is shared by the whole loop and would
        // carry over a refusal.
        state.m_Enabled = c.enabled ? 1 : 0;
        state.m_Eternal->m_AllowHover = c.allowHover;
        const GUIStyleState& shown = c.style->GetDrawnStyleState(state, c.hover, c.active, c.on, c.focus);
        const GUIStyleState* expected[] = {&c.style->m_Normal, &c.style->m_Hover, &c.style->m_Active, &c.style->m_OnNormal};
        // Compares addresses, since the states with a background all use the same texture and
        // their contents could not tell them apart.
        EXPECT_EQ(&shown, expected[c.shown]) << c.what;
    }
}

TEST_F(GUIStyleTest, ImageAndTextArePlacedInThePaddedRectangleByImagePositionAndAlignment)
{
    struct Case
    {
        const char* what;
        Rectf padded;
        int imagePosition;
        Vector2f alignment, offset;
        float iw, ih, tw, th;
        Rectf image, text;
    };
    // For the image alone, min(100 / 20, 100 / 10) = 5 is capped at 1, so it stays 20 x 10 and
    // alignment 1 moves it by the whole free space: 100 - 20 = 80 and 100 - 10 = 90. In the
    // image-above case the text is aligned by itself, at 10 + (100 - 30) / 2 = 45, and starts
    // under the image at 20 + 40 = 60.
    const Case cases[] = {
        // min((40 - 8) / 64, 32 / 64) = 0.5: a 32 x 32 image, the text one pixel right of it,
        // centred on its height without snapping.
        {"image left scaled by half", {0, 0, 40, 32}, GUIStyle::kImageLeft, {0, 0}, {0, 0}, 64, 64, 8, 10, {0, 0, 32, 32}, {33, 11, 8, 10}},
        // min(100 / 64, (50 - 10) / 64) = 0.625: 40 x 40; the block 40 x 50 centred at x 40.
        {"image above, centred", {10, 20, 100, 50}, GUIStyle::kImageAbove, {0.5f, 0.5f}, {0, 0}, 64, 64, 30, 10, {40, 20, 40, 40}, {45, 60, 30, 10}},
        {"image only, lower right, never enlarged", {0, 0, 100, 100}, GUIStyle::kImageOnly, {1, 1}, {0, 0}, 20, 10, 30, 10, {80, 90, 20, 10}, {0, 0, 0, 0}},
        // (100 - 30) / 2 + 2 = 37, (40 - 12) / 2 + 3 = 17; the image is left out.
        {"text only, centred with an offset", {0, 0, 100, 40}, GUIStyle::kTextOnly, {0.5f, 0.5f}, {2, 3}, 64, 64, 30, 12, {0, 0, 0, 0}, {37, 17, 30, 12}},
        // Text wider than the area: the image's scale would be negative and becomes 0.
        {"image left squeezed out", {0, 0, 10, 32}, GUIStyle::kImageLeft, {0, 0}, {0, 0}, 64, 64, 20, 10, {0, 0, 0, 0}, {0, 0, 20, 10}},
        {"an unknown position places nothing", {0, 0, 100, 100}, 7, {0, 0}, {0, 0}, 20, 10, 30, 10, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const GUIContentLayout layout = LayoutGUIContent(c.padded, c.imagePosition, c.alignment, c.offset, c.iw, c.ih, c.tw, c.th);
        EXPECT_TRUE(SameRect(layout.image, c.image))
            << c.what << ": image " << layout.image.x << ", " << layout.image.y << ", " << layout.image.width << ", " << layout.image.height;
        EXPECT_TRUE(SameRect(layout.text, c.text))
            << c.what << ": text " << layout.text.x << ", " << layout.text.y << ", " << layout.text.width << ", " << layout.text.height;
    }
}

TEST_F(GUIStyleTest, MeasuringAddsPaddingAndAWrappedTextNeedsOnly32Pixels)
{
    GUIStyle style;
    style.m_Font = m_Font;
    // Left, right, top and bottom: 4 + 6 = 10 is added to widths and 1 + 2 = 3 to heights.
    style.m_Padding = RectOffset{4, 6, 1, 2};
    // Ten 10-pixel boxes: 100 pixels wide, one 12-pixel line.
    const GUIContent text = Content("abcdefghij");
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(text, minWidth, maxWidth);
    EXPECT_EQ(minWidth, 110);
    EXPECT_EQ(maxWidth, 110);
    style.m_WordWrap = true;
    style.CalcMinMaxWidth(text, minWidth, maxWidth);
    // 32 + 10: wrapping lowers the minimum only, while the maximum stays that of the unwrapped
    // line.
    EXPECT_EQ(minWidth, 42);
    EXPECT_EQ(maxWidth, 110);

    // An image left of the text adds its width to both.
    Texture2D& image = MakeTexture(16, 30);
    style.CalcMinMaxWidth(Content("abcdefghij", &image), minWidth, maxWidth);
    // 32 + 16 + 10 = 58, and below 100 + 16 + 10 = 126.
    EXPECT_EQ(minWidth, 58);
    EXPECT_EQ(maxWidth, 126);

    style.m_WordWrap = false;
    const Vector2f size = style.CalcSize(Content("ab", &image));
    // Two boxes, the image and the padding add up across; in height only the taller counts, the
    // image's 30 against the line's 12.
    EXPECT_EQ(size.x, 20 + 16 + 10);
    EXPECT_EQ(size.y, 30 + 3);
    // Nothing to show still takes a line.
    EXPECT_EQ(style.CalcSize(Content("")).y, 12 + 3);
    style.m_FixedWidth = 70;
    style.m_FixedHeight = 9;
    // A fixed size replaces the measured one and already includes the padding: 70, not 80. The
    // fixed height likewise wins whatever width is passed to CalcHeight.
    EXPECT_EQ(style.CalcSize(text).x, 70);
    EXPECT_EQ(style.CalcHeight(text, 50), 9);
    style.CalcMinMaxWidth(text, minWidth, maxWidth);
    EXPECT_EQ(minWidth, 70);
}

TEST_F(GUIStyleTest, TheStoredFormWritesTheFieldsInItsOwnOrderWithoutTheClipOffset)
{
    GUIStyle style;
    // Numbers stored next to each other differ, so two fields written in the wrong order would
    // show in the bytes.
    style.m_Name = "box";
    style.m_Hover.m_TextColor = ColorRGBAf{0.25f, 0.5f, 0.75f, 1};
    style.m_Padding = RectOffset{1, 2, 3, 4};
    style.m_FontSize = 11;
    style.m_FontStyle = 22;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = Vector2f{5, 6};
    // Not zero, so that the zeros read back at the end prove that it was left out of the stored
    // form.
    style.m_ClipOffset = Vector2f{7, 8};
    style.m_FixedWidth = 9;
    style.m_FixedHeight = 10;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    const std::vector<uint8_t> bytes = WriteTransferBytes(style);

    // After the font: size, style, alignment, the two flags, then clipping, image position,
    // content offset, fixed sizes and the stretch flags (memory order differs).
    const int32_t sizeStyleAlignment[3] = {11, 22, 4};
    size_t at = 0;
    // Finds the three integers by their values, so the test does not depend on how many bytes the
    // fields before them take. The bound keeps memcmp inside the buffer; if nothing matches, the
    // loop stops with at + 12 one past the size and the assertion below fails.
    while (at + 12 <= bytes.size() && std::memcmp(bytes.data() + at, sizeStyleAlignment, 12) != 0)
        ++at;
    ASSERT_LE(at + 12, bytes.size());
    at += 12;
    // Word wrap is stored as 1 and rich text as 0, one byte each.
    EXPECT_EQ(bytes[at], 1);
    EXPECT_EQ(bytes[at + 1], 0);
    // Skips the two flag bytes and rounds up to a multiple of four: from 100 it goes to 102, then
    // (102 + 3) & ~3 = 104.
    at = (at + 2 + 3) & ~size_t(3);
    const int32_t clippingAndPosition[2] = {1, 3};
    EXPECT_EQ(std::memcmp(bytes.data() + at, clippingAndPosition, 8), 0);
    // The content offset 5, 6 is followed directly by the fixed sizes 9, 10, with no 7, 8 of the
    // clip offset between them. Eight bytes of integers and sixteen of floats put the stretch
    // flags at 24 and 25.
    const float floats[4] = {5, 6, 9, 10};
    EXPECT_EQ(std::memcmp(bytes.data() + at + 8, floats, 16), 0);
    EXPECT_EQ(bytes[at + 24], 0);
    EXPECT_EQ(bytes[at + 25], 1);

    GUIStyle read;
    // The read must use up exactly what was written; a field handled in one direction only would
    // change the count.
    EXPECT_EQ(ReadTransferBytes(bytes, read), bytes.size());
    EXPECT_EQ(read.m_Name, "box");
    EXPECT_EQ(read.m_Hover.m_TextColor, style.m_Hover.m_TextColor);
    EXPECT_EQ(read.m_Padding.m_Bottom, 4);
    EXPECT_EQ(read.m_ImagePosition, 3);
    EXPECT_TRUE(read.m_StretchHeight);
    EXPECT_EQ(read.m_ClipOffset.x, 0);
    EXPECT_EQ(read.m_ClipOffset.y, 0);
}
