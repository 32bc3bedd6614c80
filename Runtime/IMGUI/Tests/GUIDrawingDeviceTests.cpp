// The immediate-mode GUI drawing on the headless device (32 x 32), read back pixel by pixel:
// the clip stack's device set-up mapping a child clip's corners onto its pixels with nothing
// drawn outside it, an empty clip drawing nothing, a style's rectangle snapped to whole pixels,
// text cut at a clipping style's edge, and a texture the device padded sampled over its data
// only. The GUI shaders are the data builder's. GUI y grows downwards: GUI row y is pixel row
// 31 - y.
#include "GUIElementDeviceFixture.h"

#include "IMGUI/GUIDrawing.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/GUITexture.h"
#include "IMGUI/GUIControls.h"
#include "IMGUI/GUIWindows.h"

#include "Camera/CameraUtility.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/TextureFormat.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture2D.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
const Color3 kUntouched{0, 0, 0};
const Color3 kWhite{255, 255, 255};
const Color3 kSolidRed{255, 0, 0};
const Color3 kSolidGreen{0, 255, 0};

// The lit pixels' bounds in GUI coordinates (y down).
struct GUIBox
{
    int left = kViewSize, top = kViewSize, right = -1, bottom = -1, count = 0;
};

class GUIDrawingDeviceTest : public GUIElementDeviceTest
{
protected:
    void SetUp() override
    {
        GUIElementDeviceTest::SetUp();
        DestroyGUIState();
        GetGUIEternalState() = GUIEternalState();
        m_Folder = std::make_unique<ScopedTempFolder>();
        std::vector<BuiltinResourceObject> shaders;
        for (const char* file : {"Internal-GUITexture.shader", "Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                                 "Internal-GUITextureBlit.shader"})
        {
            Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            shader->SetScriptTextRaw(ReadBuiltinShaderText(file));
            shaders.push_back({file, shader});
        }
        InstallBuiltinResources(shaders, m_Folder->Path());
        ASSERT_NE(GetGUIBlendMaterial(), nullptr);
        ASSERT_NE(GetGUITextMaterial(), nullptr);
        InstallGUIClipDeviceSetup();
        m_White = &SolidTexture(4, 4, ColorRGBA32{255, 255, 255, 255});
    }
    void TearDown() override
    {
        GUIClipState::SetDeviceSetup(nullptr);
        DestroyGUIState();
        m_Folder.reset();
        GUIElementDeviceTest::TearDown();
    }
    static Texture2D& SolidTexture(int width, int height, ColorRGBA32 color)
    {
        Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        std::vector<ColorRGBA32> pixels(size_t(width * height), color);
        texture.SetPixels32(0, pixels.data(), width * height);
        texture.SetFilterMode(0);
        texture.Apply(false, false);
        return texture;
    }
    // A repaint pass over a cleared target: the root clip applied, then the child clip when
    // one is given (screen space, no scrolling); the drawing runs inside it.
    template<class Draw> void Repaint(const Rectf* clip, Draw draw)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kViewSize, kViewSize);
        device.Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
        GUIState& state = GetGUIState();
        GUIEvent event;
        event.m_Type = GUIEvent::kRepaint;
        state.SetEventRecord(&event);
        state.m_Clip.BeginPass(event);
        if (clip)
            state.m_Clip.Push(event, *clip, {0, 0}, {0, 0}, false);
        draw(state);
        if (clip)
            state.m_Clip.Pop(event);
        state.m_Clip.EndPass(event);
        state.SetEventRecord(nullptr);
    }
    static Color3 GUIPixel(int x, int y) { return PixelOf(x, kViewSize - 1 - y); }
    static GUIBox LitBox()
    {
        GUIBox box;
        for (int y = 0; y < kViewSize; ++y)
            for (int x = 0; x < kViewSize; ++x)
                if (GUIPixel(x, y) != kUntouched)
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    }
    std::unique_ptr<ScopedTempFolder> m_Folder;
    Texture2D* m_White = nullptr;
};

void ExpectBox(const GUIBox& box, int left, int top, int right, int bottom, const char* what)
{
    EXPECT_EQ(box.left, left) << what;
    EXPECT_EQ(box.top, top) << what;
    EXPECT_EQ(box.right, right) << what;
    EXPECT_EQ(box.bottom, bottom) << what;
    EXPECT_EQ(box.count, (right - left + 1) * (bottom - top + 1)) << what << ": a solid rectangle";
}
} // namespace

TEST_F(GUIDrawingDeviceTest, TheClipMatrixMapsTheRectangleOntoTheClipTexturesInteriorAndEmptyOnesOntoItsBorder)
{
    struct Case
    {
        Rectf rect;
        Vector2f point, expected;
    };
    const Case cases[] = {
        {{0, 0, 160, 80}, {0, 0}, {0.0625f, 0.0625f}},
        {{0, 0, 160, 80}, {160, 80}, {0.9375f, 0.9375f}},
        {{10, 20, 160, 80}, {90, 60}, {0.5f, 0.5f}},
        {{10, 20, 160, 80}, {9, 19}, {0.0625f - 0.875f / 160, 0.0625f - 0.875f / 80}},
        // An empty side puts every point onto coordinate 0 on that side, even at a corner of 0
        // (where an infinite scale would give NaN).
        {{0, 0, 0, 80}, {0, 40}, {0, 0.5f}},
        {{5, 0, 20, 0}, {15, 0}, {0.5f, 0}},
        {{0, 0, 0, 0}, {1e6f, -3}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        const Matrix4x4f m = CalculateGUIClipMatrix(c.rect);
        const Vector3f uv = m.MultiplyPoint3({c.point.x, c.point.y, 0});
        EXPECT_FLOAT_EQ(uv.x, c.expected.x) << c.rect.x << ", " << c.rect.width << " at " << c.point.x;
        EXPECT_FLOAT_EQ(uv.y, c.expected.y) << c.rect.y << ", " << c.rect.height << " at " << c.point.y;
    }
}

TEST_F(GUIDrawingDeviceTest, AChildClipMapsItsCornersOntoItsPixelsAndNothingOutsideItChanges)
{
    // The clip (8, 4, 16, 12) covers pixels 8..23 by 4..15.
    const Rectf clip{8, 4, 16, 12};
    // Its local origin and far corner land on its first and last pixels.
    Repaint(&clip, [&](GUIState&) {
        DrawGUITextureWithBorder({0, 0, 1, 1}, m_White, {1, 1, 1, 1}, 0, 0, 0, 0);
        DrawGUITextureWithBorder({15, 11, 1, 1}, m_White, {1, 1, 1, 1}, 0, 0, 0, 0);
    });
    EXPECT_EQ(GUIPixel(8, 4), kWhite);
    EXPECT_EQ(GUIPixel(23, 15), kWhite);
    EXPECT_EQ(LitBox().count, 2);

    // A rectangle far larger than the clip fills exactly the clip.
    Repaint(&clip, [&](GUIState&) { DrawGUITextureWithBorder({-20, -20, 80, 80}, m_White, {1, 1, 1, 1}, 0, 0, 0, 0); });
    ExpectBox(LitBox(), 8, 4, 23, 15, "a rectangle over the clip");

    // At the root GUI space is pixel space, and the whole target is visible.
    Repaint(nullptr, [&](GUIState&) { DrawGUITextureWithBorder({0, 0, 32, 32}, m_White, {1, 1, 1, 1}, 0, 0, 0, 0); });
    ExpectBox(LitBox(), 0, 0, 31, 31, "the root clip");
}

TEST_F(GUIDrawingDeviceTest, AClipOfNoWidthOrHeightDrawsNothing)
{
    for (const Rectf& clip : {Rectf{8, 4, 0, 12}, Rectf{0, 0, 16, 0}, Rectf{0, 0, 0, 0}})
    {
        Repaint(&clip, [&](GUIState&) { DrawGUITextureWithBorder({-20, -20, 80, 80}, m_White, {1, 1, 1, 1}, 0, 0, 0, 0); });
        EXPECT_EQ(LitBox().count, 0) << clip.x << ", " << clip.y << ", " << clip.width << ", " << clip.height;
    }
}

TEST_F(GUIDrawingDeviceTest, AStylesRectangleSnapsToWholePixelsAndItsBackgroundFollowsTheState)
{
    Texture2D& red = SolidTexture(4, 4, ColorRGBA32{255, 0, 0, 255});
    Texture2D& green = SolidTexture(4, 4, ColorRGBA32{0, 255, 0, 255});
    GUIStyle style;
    style.m_Normal.m_Background = &red;
    style.m_Hover.m_Background = &green;
    const GUIContent none;
    // (10.4, 10.6, 20.2, 20.2) draws at (10, 11, 21, 20).
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {10.4f, 10.6f, 20.2f, 20.2f}, none, false, false, false, false); });
    ExpectBox(LitBox(), 10, 11, 30, 30, "the snapped rectangle");
    EXPECT_EQ(GUIPixel(20, 20), kSolidRed);
    // Under the mouse the hover background; with hover refused the normal one.
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {4, 4, 8, 8}, none, true, false, false, false); });
    EXPECT_EQ(GUIPixel(8, 8), kSolidGreen);
    GetGUIEternalState().m_AllowHover = false;
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {4, 4, 8, 8}, none, true, false, false, false); });
    EXPECT_EQ(GUIPixel(8, 8), kSolidRed);
    GetGUIEternalState().m_AllowHover = true;
    // The overflow grows the background past the rectangle.
    style.m_Overflow = RectOffset{2, 1, 3, 0};
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {10, 10, 8, 8}, none, false, false, false, false); });
    ExpectBox(LitBox(), 8, 7, 18, 17, "the background with its overflow");
}

TEST_F(GUIDrawingDeviceTest, AClippingStyleCutsItsTextAtItsEdge)
{
    // Glyphs of solid 6 x 8 boxes from a white font texture.
    Font& font = MakeBoxFont(6, 8);
    font.SetTexture(PPtr<Texture>(m_White));
    GUIStyle style;
    style.m_Font = &font;
    style.m_Normal.m_TextColor = ColorRGBAf{1, 1, 1, 1};
    style.m_TextClipping = GUIStyle::kClip;
    GUIContent content;
    content.m_Text = UTF16String(std::string("abcd"));
    // 24 pixels of text in a 10-pixel rectangle at (4, 6): only x 4..13 shows, rows 6..13.
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {4, 6, 10, 10}, content, false, false, false, false); });
    ExpectBox(LitBox(), 4, 6, 13, 13, "the clipped text");
    // Overflowing text runs on past the edge.
    style.m_TextClipping = GUIStyle::kOverflow;
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {4, 6, 10, 10}, content, false, false, false, false); });
    ExpectBox(LitBox(), 4, 6, 27, 13, "the overflowing text");
    // Overlong text whose rectangle lies outside the visible area draws nothing at all.
    style.m_TextClipping = GUIStyle::kClip;
    const Rectf clip{0, 0, 16, 32};
    Repaint(&clip, [&](GUIState& state) { style.Draw(state, {20, 6, 16, 10}, content, false, false, false, false); });
    EXPECT_EQ(LitBox().count, 0);
}

TEST_F(GUIDrawingDeviceTest, ACursorAndASelectionCoverTheirCharactersAndAnEndCursorStaysInside)
{
    // "ab" of 6 x 8 boxes exactly fills a 12-pixel rectangle at (4, 4); the text itself is drawn
    // transparent, so only the cursor or selection shows.
    Font& font = MakeBoxFont(6, 8);
    font.SetTexture(PPtr<Texture>(m_White));
    GUIStyle style;
    style.m_Font = &font;
    style.m_Normal.m_TextColor = ColorRGBAf{0, 0, 0, 0};
    GUIContent content;
    content.m_Text = UTF16String(std::string("ab"));
    const Rectf rect{4, 4, 12, 10};
    const ColorRGBAf white{1, 1, 1, 1};
    struct Case
    {
        const char* what;
        int first, last;
        int left, right;
    };
    const Case cases[] = {
        {"a cursor before the first character", 0, 0, 4, 4},
        {"a cursor between the characters", 1, 1, 10, 10},
        // At x 16 = the rectangle's right edge: drawn one pixel further left.
        {"a cursor at the end", 2, 2, 15, 15},
        // From the first character's left to the second's, one pixel past it.
        {"the first character selected", 0, 1, 4, 10},
        {"the same selection made backwards", 1, 0, 4, 10},
    };
    for (const Case& c : cases)
    {
        Repaint(nullptr, [&](GUIState& state) {
            style.DrawWithTextSelection(state, rect, content, false, false, false, true, false, c.first, c.last, white, white);
        });
        ExpectBox(LitBox(), c.left, 4, c.right, 11, c.what);
    }
    EXPECT_EQ(style.GetCursorStringIndex(rect, content, {11, 6}), 1);
    EXPECT_EQ(style.GetNumCharactersThatFitWithinWidth(content.m_Text, 11), 1);
    EXPECT_EQ(style.GetNumCharactersThatFitWithinWidth(content.m_Text, 12), 2);
    // Without keyboard focus nothing but the (transparent) content is drawn.
    Repaint(nullptr, [&](GUIState& state) {
        style.DrawWithTextSelection(state, rect, content, false, false, false, false, false, 0, 1, white, white);
    });
    EXPECT_EQ(LitBox().count, 0);
}

TEST_F(GUIDrawingDeviceTest, WithoutADefaultFontTextIsSkippedWithTheMessage)
{
    // No built-in font: the default font set with null is none, and every lookup says so.
    SetDefaultFont(nullptr);
    GUIStyle style;
    style.m_Normal.m_TextColor = ColorRGBAf{1, 1, 1, 1};
    GUIContent content;
    content.m_Text = UTF16String(std::string("abc"));
    LogCapture log;
    EXPECT_EQ(style.GetFont(), nullptr);
    EXPECT_EQ(LogCapture::CountContaining("Couldn't load default font or font material!"), 1u);
    Repaint(nullptr, [&](GUIState& state) { style.Draw(state, {0, 0, 32, 32}, content, false, false, false, false); });
    EXPECT_EQ(LitBox().count, 0);
    EXPECT_EQ(style.CalcSize(content).x, 0);
    // A font set as the default serves styles without their own.
    Font& font = MakeBoxFont(6, 8);
    SetDefaultFont(&font);
    EXPECT_EQ(style.GetFont(), &font);
    EXPECT_EQ(style.CalcSize(content).x, 18);
    SetDefaultFont(nullptr);
}

TEST_F(GUIDrawingDeviceTest, APaddedTextureIsSampledOverItsDataOnly)
{
    // 100 x 50 without mip maps on a device without non-power-of-two textures: padded to 128 x 64.
    // Its columns from 96 on are red, the rest green.
    const int savedSupport = gGraphicsCaps.npotSupport;
    gGraphicsCaps.npotSupport = 0;
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    ASSERT_TRUE(texture.InitTexture(100, 50, kTexFormatRGBA32, 0, 1));
    std::vector<ColorRGBA32> pixels(100 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            pixels[size_t(x + 100 * y)] = x >= 96 ? ColorRGBA32{255, 0, 0, 255} : ColorRGBA32{0, 255, 0, 255};
    texture.SetPixels32(0, pixels.data(), 100 * 50);
    texture.SetFilterMode(0);
    texture.Apply(false, false);
    EXPECT_EQ(texture.GetGLWidth(), 128);
    EXPECT_EQ(texture.GetGLHeight(), 64);

    // The scale and offset the shaders read ("_MainTex_ST"): (100 / 128, 50 / 64) for the padded
    // texture; a texture at its own size samples at its UV scale, applied once.
    Texture2D& plain = SolidTexture(8, 8, ColorRGBA32{0, 0, 255, 255});
    plain.SetUVScale(0.5f, 0.25f);
    const struct
    {
        Texture2D* texture;
        float sx, sy;
    } scales[] = {{&texture, 100.0f / 128.0f, 50.0f / 64.0f}, {&plain, 0.5f, 0.25f}};
    for (const auto& c : scales)
    {
        Vexil::PropertySheet sheet;
        BindGUITexture(sheet, c.texture);
        Vexil::PropertySource source;
        const float* st = Vexil::PropertySheet::FindVectorProperty(&sheet, FastPropertyName("_MainTex_ST"), source);
        ASSERT_NE(st, nullptr);
        EXPECT_FLOAT_EQ(st[0], c.sx) << c.texture->GetDataWidth();
        EXPECT_FLOAT_EQ(st[1], c.sy) << c.texture->GetDataWidth();
        EXPECT_EQ(st[2], 0);
        EXPECT_EQ(st[3], 0);
    }

    // Drawn over the whole target: the last pixel column shows the data's last columns, red; the
    // column at 3/4 (texel 77 of the data) green.
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, kViewSize, kViewSize);
    device.Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
    LoadPixelMatrix(Rectf{0, 0, float(kViewSize), float(kViewSize)}, device, true, false);
    DrawGUITexture(Rectf{0, 0, 32, 32}, &texture, ColorRGBA32{128, 128, 128, 255}, nullptr);
    EXPECT_EQ(PixelOf(31, 16), kSolidRed);
    EXPECT_EQ(PixelOf(24, 16), kSolidGreen);
    EXPECT_EQ(PixelOf(0, 16), kSolidGreen);
    gGraphicsCaps.npotSupport = savedSupport;
}

TEST_F(GUIDrawingDeviceTest, AGUITextureRebuildsItsSheetWhenTheTextureQualityLimitChanges)
{
    static const char* const kComponents[] = {"Transform", "GUITexture", nullptr};
    GameObject& gameObject = CreateGameObject("Badge", kComponents);
    GUITexture& element = *gameObject.GetComponent<GUITexture>();
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    texture.Apply(true, false);
    element.SetTexture(&texture);
    Vexil::PropertySheet* first = const_cast<Vexil::PropertySheet*>(element.GetPropertySheet());
    ASSERT_NE(first, nullptr);
    // Held here, so a new sheet cannot take its address.
    first->AddRef();
    const Rectf viewport{0, 0, float(kViewSize), float(kViewSize)};
    element.RenderGUIElement(viewport);
    EXPECT_EQ(element.GetPropertySheet(), first) << "nothing changed: the sheet stays";
    const int savedLimit = Texture::GetMasterTextureLimit();
    Texture::SetMasterTextureLimit(savedLimit + 1, false);
    element.RenderGUIElement(viewport);
    EXPECT_NE(element.GetPropertySheet(), first) << "the limit changed: a new sheet";
    Texture::SetMasterTextureLimit(savedLimit, false);
    first->Release();
}

namespace
{
// The script side of a window as the device test needs it: handles are addresses, the style
// handle is the native style itself, and the window function is a test function.
struct DeviceWindowCalls
{
    static std::function<void()> s_Function;
    static uint32_t New(void* object)
    {
        s_Objects.push_back(object);
        return uint32_t(s_Objects.size());
    }
    static void Free(uint32_t) {}
    static const GUIStyle* StyleOf(uint32_t handle) { return static_cast<const GUIStyle*>(s_Objects.at(handle - 1)); }
    static void Call(uint32_t, int, uint32_t, bool, float, float, uint32_t) { s_Function(); }
    static std::vector<void*> s_Objects;
};
std::function<void()> DeviceWindowCalls::s_Function;
std::vector<void*> DeviceWindowCalls::s_Objects;
const GUIWindowScriptCalls kDeviceWindowCalls = {DeviceWindowCalls::New, DeviceWindowCalls::Free, DeviceWindowCalls::StyleOf,
                                                 DeviceWindowCalls::Call};
} // namespace

TEST_F(GUIDrawingDeviceTest, AWindowDrawsItsFrameAndTitleAndItsFunctionDrawsInsideIt)
{
    DeviceWindowCalls::s_Objects.clear();
    SetGUIWindowScriptCalls(&kDeviceWindowCalls);
    Texture2D& red = SolidTexture(4, 4, ColorRGBA32{255, 0, 0, 255});
    Texture2D& green = SolidTexture(4, 4, ColorRGBA32{0, 255, 0, 255});
    Font& font = MakeBoxFont(6, 8);
    font.SetTexture(PPtr<Texture>(m_White));
    GUIStyle frame;
    frame.m_Normal.m_Background = &red;
    frame.m_Normal.m_TextColor = ColorRGBAf{1, 1, 1, 1};
    frame.m_Font = &font;
    GUIStyle label;
    label.m_Normal.m_Background = &green;
    const GUIContent none;
    GUIContent title;
    title.m_Text = UTF16String(std::string("a"));
    // The label at (10, 10, 6, 4) inside the window at (4, 4, 20, 16): pixels 14..19 by 14..17.
    DeviceWindowCalls::s_Function = [&] { DoLabel(GetGUIState(), Rectf{10, 10, 6, 4}, none, label); };
    int function = 0;
    DoWindow(GetGUIState(), 1, Rectf{4, 4, 20, 16}, &function, title, &frame, nullptr, false, false);

    Repaint(nullptr, [&](GUIState& state) { EndWindows(state, true); });
    EXPECT_EQ(GUIPixel(4, 4), kWhite) << "the title's glyph at the frame's corner";
    EXPECT_EQ(GUIPixel(9, 11), kWhite);
    EXPECT_EQ(GUIPixel(10, 4), kSolidRed) << "the frame beside the title";
    EXPECT_EQ(GUIPixel(23, 19), kSolidRed) << "the frame's far corner";
    EXPECT_EQ(GUIPixel(14, 14), kSolidGreen) << "the label, in window space";
    EXPECT_EQ(GUIPixel(19, 17), kSolidGreen);
    EXPECT_EQ(GUIPixel(20, 17), kSolidRed);
    EXPECT_EQ(GUIPixel(24, 20), kUntouched) << "nothing outside the window";
    EXPECT_EQ(GUIPixel(3, 3), kUntouched);
    SetGUIWindowScriptCalls(nullptr);
}
