// Textured rectangles on the headless device, read back pixel by pixel: nine-slice corners kept
// unscaled while the middle stretches, a rectangle snapped to whole pixels, and a GUI texture
// element drawn by a camera's GUI layer with the built-in GUI texture shader. The test texture
// is 8 x 8, point-sampled: its 2-texel corners red, the rest of its 2-texel frame blue, its
// middle green.
#include "GUIElementDeviceFixture.h"

#include "IMGUI/GUILayer.h"
#include "IMGUI/GUITexture.h"

#include "Camera/CameraUtility.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "TestSupport/TempFolder.h"
#include "Textures/Texture2D.h"
#include "ObjectModel/ClassRegistry.h"

#include <limits>
#include <vector>

namespace
{
const Color3 kTextureBackground{0, 0, 0};
const Color3 kCornerRed{255, 0, 0};
const Color3 kEdgeBlue{0, 0, 255};
const Color3 kMiddleGreen{0, 255, 0};

class GUITextureDrawingDeviceTest : public GUIElementDeviceTest
{
protected:
    void SetUp() override
    {
        GUIElementDeviceTest::SetUp();
        m_Texture = &MakeFramedTexture();
    }
    static Texture2D& MakeFramedTexture()
    {
        Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
        EXPECT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
        std::vector<ColorRGBA32> pixels(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const bool edgeX = x < 2 || x >= 6, edgeY = y < 2 || y >= 6;
                pixels[size_t(x + 8 * y)] = edgeX && edgeY    ? ColorRGBA32{255, 0, 0, 255}
                                            : edgeX || edgeY ? ColorRGBA32{0, 0, 255, 255}
                                                             : ColorRGBA32{0, 255, 0, 255};
            }
        texture.SetPixels32(0, pixels.data(), 64);
        texture.SetFilterMode(0);
        texture.Apply(false, false);
        return texture;
    }
    static Material& GUITextureMaterial()
    {
        Material* material = Material::CreateWithShaderText(ReadBuiltinShaderText("Internal-GUITexture.shader"), 0);
        EXPECT_NE(material, nullptr);
        return *material;
    }
    static void ClearView()
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kViewSize, kViewSize);
        device.Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
        LoadPixelMatrix(Rectf{0, 0, float(kViewSize), float(kViewSize)}, device, true, false);
    }
    Texture2D* m_Texture = nullptr;
};

const ColorRGBA32 kNeutralTint{128, 128, 128, 255};
} // namespace

TEST_F(GUITextureDrawingDeviceTest, ACamerasGUILayerDrawsTheElementWithTheBuiltinShader)
{
    ScopedTempFolder folder;
    // The shader stored as the data builder stores it: its text.
    Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetScriptTextRaw(ReadBuiltinShaderText("Internal-GUITexture.shader"));
    InstallBuiltinResources({{"Internal-GUITexture.shader", shader}}, folder.Path());
    ASSERT_NE(GetGUITextureMaterial(), nullptr);
    Camera& camera = Viewer("Viewer", kTextureBackground);
    std::string error;
    ASSERT_NE(AddComponentByClassID(camera.GetGameObject(), GUILayer::kClassID, &error), nullptr) << error;
    static const char* const kComponents[] = {"Transform", "GUITexture", nullptr};
    GameObject& gameObject = CreateGameObject("Badge", kComponents);
    gameObject.GetComponent<Transform>()->SetLocalPosition({0.5f, 0.5f, 0});
    gameObject.GetComponent<Transform>()->SetLocalScale({0, 0, 1});
    GUITexture& element = *gameObject.GetComponent<GUITexture>();
    element.SetPixelInset(Rectf{-8, -6, 16, 12});
    element.SetBorders(2, 2, 2, 2);
    element.SetTexture(m_Texture);
    ASSERT_NE(element.GetPropertySheet(), nullptr);
    RenderFrame();
    // The rect (8, 10, 16, 12): corners of 2 pixels, a green middle, nothing outside.
    ExpectPixelColor(kCornerRed, 8, 10, "lower left corner");
    ExpectPixelColor(kCornerRed, 23, 21, "upper right corner");
    ExpectPixelColor(kEdgeBlue, 16, 10, "bottom edge");
    ExpectPixelColor(kMiddleGreen, 16, 16, "middle");
    ExpectPixelColor(kTextureBackground, 7, 16, "left of it");
    ExpectPixelColor(kTextureBackground, 24, 16, "right of it");
    ExpectPixelColor(kTextureBackground, 16, 22, "above it");

    // The default grey tint shows the texture as it is; a darker one darkens it.
    element.SetColor(ColorRGBAf{0.25f, 0.25f, 0.25f, 1});
    RenderFrame();
    EXPECT_NEAR(PixelOf(16, 16)[1], 128, 3);
}

TEST_F(GUITextureDrawingDeviceTest, NineSliceCornersKeepTheirSizeWhileTheMiddleStretches)
{
    // 8 texels into 24 x 16 pixels at (4, 4) with 2-pixel borders: the corners stay 2 x 2, the
    // edges stretch along their length only, the middle both ways.
    ClearView();
    DrawGUITexture(Rectf{4, 4, 24, 16}, m_Texture, 2, 2, 2, 2, kNeutralTint, &GUITextureMaterial());
    struct Probe
    {
        int x, y;
        Color3 color;
        const char* what;
    };
    const Probe probes[] = {
        {4, 4, kCornerRed, "corner"},        {5, 5, kCornerRed, "corner's far texel"}, {6, 5, kEdgeBlue, "past the corner"},
        {27, 19, kCornerRed, "far corner"},  {26, 18, kCornerRed, "far corner"},       {25, 18, kEdgeBlue, "edge beside it"},
        {4, 19, kCornerRed, "corner"},       {27, 4, kCornerRed, "corner"},            {16, 4, kEdgeBlue, "stretched edge"},
        {4, 12, kEdgeBlue, "stretched edge"}, {16, 12, kMiddleGreen, "middle"},        {7, 7, kMiddleGreen, "middle's corner"},
        {3, 12, kTextureBackground, "left of it"},       {28, 12, kTextureBackground, "right of it"},          {16, 20, kTextureBackground, "above it"},
        {16, 3, kTextureBackground, "below it"},
    };
    for (const Probe& p : probes)
        ExpectPixelColor(p.color, p.x, p.y, p.what);
}

TEST_F(GUITextureDrawingDeviceTest, RectanglesSnapToWholePixelsAndBadOnesDrawNothing)
{
    struct Case
    {
        Rectf rect;
        int firstLit, lastLit;
    };
    // x 10.5 starts at pixel 11; -0.5 at pixel 0 (halves round up); the right edge rounds too
    // (20.4 + 5.2 = 25.6 ends at 26, so pixel 25 is the last).
    const Case cases[] = {{{10.5f, 8, 6, 16}, 11, 16}, {{-0.5f, 8, 6.4f, 16}, 0, 5}, {{20.4f, 8, 5.2f, 16}, 20, 25}};
    for (const Case& c : cases)
    {
        ClearView();
        DrawGUITexture(c.rect, m_Texture, kNeutralTint, &GUITextureMaterial());
        int first = -1, last = -1;
        for (int x = 0; x < kViewSize; ++x)
            if (PixelOf(x, 16) != kTextureBackground)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        EXPECT_EQ(first, c.firstLit) << c.rect.x;
        EXPECT_EQ(last, c.lastLit) << c.rect.x;
    }

    // Empty, negative, not-a-number rectangles and borders wider than the rectangle never
    // fault; the last two draw nothing at all.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ClearView();
    DrawGUITexture(Rectf{4, 4, 0, 0}, m_Texture, kNeutralTint, &GUITextureMaterial());
    DrawGUITexture(Rectf{20, 20, -8, -8}, m_Texture, 30, 30, 30, 30, kNeutralTint, &GUITextureMaterial());
    ClearView();
    DrawGUITexture(Rectf{nan, 4, 8, 8}, m_Texture, kNeutralTint, &GUITextureMaterial());
    DrawGUITexture(Rectf{4, 4, 8, 8}, m_Texture, Rectf{0, nan, 1, 1}, 1, 1, 1, 1, kNeutralTint, &GUITextureMaterial());
    for (int y = 0; y < kViewSize; y += 3)
        for (int x = 0; x < kViewSize; x += 3)
            ExpectPixelColor(kTextureBackground, x, y, "nothing drawn");
}
