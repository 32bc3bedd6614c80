// Canvases drawn on the headless device (ES 3.0, and ES 2.0 in the second run), read back
// pixel by pixel on the 32 x 32 back buffer: an overlay canvas over a camera's scene, a camera
// canvas depth-tested behind a cube, a mask clipping its child through the UI shader's stencil,
// and batches sampling their own textures.
#include "UITestSupport.h"

#include "UI/Canvas.h"
#include "UI/UIRenderer.h"

#include "Camera/RendererScene.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/FastPropertyName.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Textures/Texture2D.h"

namespace
{
const Color3 kBackground{0, 0, 64};
const Color3 kRed{255, 0, 0};
const Color3 kGreen{0, 255, 0};
const Color3 kWhite{255, 255, 255};

class CanvasDeviceTest : public UIDeviceTest
{
protected:
    void TearDown() override
    {
        GetRendererScene().ClearIntermediateRenderers();
        UIDeviceTest::TearDown();
    }
    static GameObject& MakeCanvas(int mode)
    {
        GameObject& gameObject = MakeUIObject("Canvas", nullptr, {"Canvas"});
        CanvasOf(gameObject).SetRenderMode(mode);
        return gameObject;
    }
    // The frame as the player loop runs it: the layouts, the camera canvases, the cameras and
    // then the overlays.
    static void CanvasFrame()
    {
        GetRendererScene().ClearIntermediateRenderers();
        UpdateCanvasLayouts();
        RenderCameraCanvases();
        RenderFrame();
        RenderOverlayCanvases();
    }
};
} // namespace

TEST_F(CanvasDeviceTest, AnOverlayCanvasDrawsOverTheScene)
{
    Viewer("Viewer", kBackground);
    // A red square filling the view's middle.
    Place("Square", Square(6), &Unlit(kRed), {0, 0, 0});
    GameObject& canvas = MakeCanvas(kCanvasRenderOverlay);
    // The overlay root is laid over the 32 x 32 screen with its origin in the middle: the quad
    // covers pixels 12 to 19 on both axes, and one in the corner 0 to 3.
    MakeQuad("Middle", canvas, -4, -4, 8, 8, &UIMaterial(kGreen));
    MakeQuad("Corner", canvas, -16, -16, 4, 4, &UIMaterial(kWhite));
    CanvasFrame();
    ExpectPixelColor(kGreen, 16, 16, "the quad over the square");
    ExpectPixelColor(kGreen, 12, 19, "its corner");
    ExpectPixelColor(kRed, 10, 16, "the square beside it");
    ExpectPixelColor(kWhite, 1, 1, "the corner quad");
    ExpectPixelColor(kBackground, 30, 30, "nothing drawn");
    // Both quads share the material's shader but not the material: two batches, two draws.
    EXPECT_EQ(CanvasOf(canvas).GetBatches().GetBatchCount(), 2);
}

TEST_F(CanvasDeviceTest, ACameraCanvasIsHiddenBehindACube)
{
    Viewer("Viewer", kBackground);
    Place("Cube", Cube(2), &Unlit(kRed), {0, 0, 0});
    GameObject& canvas = MakeCanvas(kCanvasRenderCamera);
    MakeQuad("Panel", canvas, -3, -3, 6, 6, &UIMaterial(kGreen));
    // The view's half height at distance d is d * tan(30 degrees): 16 pixels. The cube's side
    // spans pixels 13 to 18 across; the panel's right part lies beside it.
    struct Case
    {
        const char* name;
        float z;
        Color3 middle;
        int besideX;
    };
    for (const Case& c : {Case{"behind the cube", 5, kRed, 20}, Case{"in front of it", -5, kGreen, 26}})
    {
        SCOPED_TRACE(c.name);
        canvas.GetComponent<Transform>()->SetPosition({0, 0, c.z});
        CanvasFrame();
        ExpectPixelColor(c.middle, 16, 16, "the middle");
        ExpectPixelColor(kGreen, c.besideX, 16, "beside the cube");
        if (c.z > 0)
            ExpectPixelColor(kBackground, 16, 30, "above the far panel");
    }
}

TEST_F(CanvasDeviceTest, AMaskClipsItsChildThroughTheStencil)
{
    Viewer("Viewer", kBackground);
    GameObject& canvas = MakeCanvas(kCanvasRenderOverlay);
    // The mask covers pixels 8 to 15 across and 8 to 23 up; its child covers the whole screen
    // but draws only where the stencil is 1.
    UIRenderer& mask = MakeQuad("Mask", canvas, -8, -8, 8, 16, &UIMaterial(kWhite));
    mask.SetIsMask(true);
    MakeQuad("Child", mask.GetGameObject(), -16, -16, 32, 32, &UIMaterial(kGreen, 1, 3));
    // A renderer after the mask, outside it, draws everywhere again where the mask was closed.
    MakeQuad("After", canvas, 8, -4, 4, 4, &UIMaterial(kRed));
    CanvasFrame();
    ExpectPixelColor(kGreen, 12, 16, "inside the mask");
    ExpectPixelColor(kBackground, 4, 16, "left of the mask");
    ExpectPixelColor(kBackground, 20, 4, "below and right of it");
    ExpectPixelColor(kRed, 26, 14, "the renderer after it");
}

namespace
{
// A 2 x 2 texture of one colour, on the device.
Texture2D& SolidTexture(const Color3& color)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    EXPECT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    const ColorRGBA32 pixel{uint8_t(color[0]), uint8_t(color[1]), uint8_t(color[2]), 255};
    const ColorRGBA32 pixels[4] = {pixel, pixel, pixel, pixel};
    texture.SetPixels32(0, pixels, 4);
    texture.Apply(false, false);
    return texture;
}
} // namespace

// Two quads of one material whose own texture is red: the first with a green texture of its
// own, the second with none. On an overlay and on a camera canvas alike, each batch samples its
// own texture and the one without samples the material's, the first's never lingering in it.
TEST_F(CanvasDeviceTest, EachBatchDrawsWithItsOwnTextureAndOneWithoutWithTheMaterials)
{
    Viewer("Viewer", kBackground);
    Material& material = UIMaterial(kWhite);
    material.SetTexture(FastPropertyName("_MainTex"), &SolidTexture(kRed));
    Texture2D& green = SolidTexture(kGreen);
    struct Case
    {
        const char* name;
        int mode;
        float left, right, bottom, side;
    };
    // Overlay units are pixels from the middle; the camera canvas stands at the origin, 10 in
    // front of the viewer, at 2.77 pixels a unit.
    for (const Case& c : {Case{"overlay", kCanvasRenderOverlay, -12, 4, -4, 8}, Case{"camera", kCanvasRenderCamera, -5, 1, -2, 4}})
    {
        SCOPED_TRACE(c.name);
        GameObject& canvas = MakeCanvas(c.mode);
        MakeQuad("Own", canvas, c.left, c.bottom, c.side, c.side, &material).SetMaterial(&material, &green);
        MakeQuad("Plain", canvas, c.right, c.bottom, c.side, c.side, &material);
        for (int frame = 0; frame < 2; ++frame)
        {
            CanvasFrame();
            ExpectPixelColor(kGreen, 8, 16, "its own texture");
            ExpectPixelColor(kRed, 24, 16, "the material's texture");
        }
        EXPECT_EQ(CanvasOf(canvas).GetBatches().GetBatchCount(), 2);
        DestroyGameObjectHierarchy(canvas);
    }
}
