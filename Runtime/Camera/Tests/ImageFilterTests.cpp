// Cameras and textures on the headless device, with the render textures' own surfaces: blits of
// upright and upside-down sources, blit passes, filter chains in component order, filters after
// the opaque geometry and what a filter is given to read and write; the camera depth texture;
// renders into the faces of a cubemap. The suite also runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/ImageFilters.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Renderers/MeshRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"

#include "TestSupport/ShaderAssetSupport.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A script behaviour's stand-in for the filter calls: the component the camera's filters belong
// to.
class FilterProbe : public Behaviour
{
    ORBEL_CLASS(FilterProbe, Behaviour, 228)
    FilterProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
ORBEL_DECLARE_CLASS_ENTRY(FilterProbe);
ORBEL_IMPLEMENT_CLASS(FilterProbe)

namespace
{
// What each filter call saw.
struct FilterCall
{
    std::string name;
    Object* source;
    Object* destination;
    bool drawsIntoItsSource;
};
std::vector<FilterCall> gCalls;
// The name and material of each probe.
std::map<const Component*, std::pair<std::string, Material*>> gProbes;

// Blits the source through the probe's material into the destination, as a script's filter
// does, noting whether the colour surface it drew into is the one it read.
void FilterThroughMaterial(Component& component, Object* source, Object* destination)
{
    RenderTexture* from = static_cast<RenderTexture*>(source);
    const auto& probe = gProbes[&component];
    Blit(from, static_cast<RenderTexture*>(destination), probe.second, -1, true);
    const bool own = from != nullptr && GetGfxDevice().GetActiveRenderColorSurface(0) == from->GetColorSurfaceHandle();
    gCalls.push_back({probe.first, source, destination, own});
}

// A fixed-function pass over "_MainTex": the texture combined with a constant colour.
Material& TextureCombiner(const char* name, const char* combine, const char* constant)
{
    const std::string text = std::string("Shader \"") + name + "\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { Pass { "
                             "ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { constantColor " + constant + " combine " + combine +
                             " } } } }";
    Material* material = Material::CreateWithShaderText(text, 0);
    EXPECT_NE(material, nullptr);
    return *material;
}

class ImageFilterTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
        RegisterClass_Cubemap();
        RegisterClass_FilterProbe();
        RegisterClass_ScriptMapper();
    }
    void SetUp() override
    {
        gCalls.clear();
        gProbes.clear();
        CameraDeviceTest::SetUp();
        // The render textures answer for themselves here: the filters' textures are real.
        InstallRenderTextureTargets();
        ScriptMapper& mapper = *CreateObjectFromCode<ScriptMapper>();
        SetManagerInContext(kScriptMapperIndex, &mapper);
        const char* const hidden[][2] = {{"Builtin/BlitCopy.shader", "Hidden/BlitCopy"},
                                          {"Builtin/Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
                                          {"Builtin/Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"}};
        for (const auto& entry : hidden)
        {
            Shader& shader = *CreateObjectFromCode<Shader>();
            shader.SetScript(ShaderObjects::ReadSource(entry[0]));
            mapper.AddShader(PPtr<Shader>(&shader), entry[1]);
        }
    }
    void TearDown() override
    {
        gCalls.clear();
        gProbes.clear();
        SetManagerInContext(kScriptMapperIndex, nullptr);
        CameraDeviceTest::TearDown();
    }

    // A probe behaviour on the camera's game object whose filter blits through the material.
    static FilterProbe& AddProbe(Camera& camera, const char* name, Material* material)
    {
        FilterProbe& probe = *static_cast<FilterProbe*>(AddComponentByClassID(camera.GetGameObject(), FilterProbe::kClassID, nullptr));
        gProbes[&probe] = {name, material};
        return probe;
    }
    static RenderTexture& Target(int width, int height)
    {
        RenderTexture& texture = *CreateObjectFromCode<RenderTexture>();
        texture.SetWidth(width);
        texture.SetHeight(height);
        texture.SetFilterMode(0);
        EXPECT_TRUE(texture.Create());
        return texture;
    }
};
} // namespace

TEST_F(ImageFilterTest, BlitsDrawTheSourceUprightThroughTheMaterialsPasses)
{
    // A 1 x 2 texture, red in its first row and blue in its second.
    Texture2D& source = *CreateObjectFromCode<Texture2D>();
    ASSERT_TRUE(source.InitTexture(1, 2, kTexFormatRGBA32, 0, 1));
    const ColorRGBA32 texels[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    source.SetPixels32(0, texels, 2);
    source.SetFilterMode(0);
    source.Apply(false, false);
    RenderTexture& target = Target(4, 4);

    // Stored upside down (a negative texel height), the source comes out with its rows swapped,
    // that is upright.
    const struct
    {
        float texelHeight;
        Color3 bottom, top;
    } cases[] = {{0.5f, {255, 0, 0}, {0, 0, 255}}, {-0.5f, {0, 0, 255}, {255, 0, 0}}};
    for (const auto& c : cases)
    {
        source.SetTexelSize(1.0f, c.texelHeight);
        BlitTexture(&source, &target);
        RenderTexture::SetActive(&target);
        ExpectPixelColor(c.bottom, 1, 0, "the bottom row");
        ExpectPixelColor(c.top, 1, 3, "the top row");
    }
    source.SetTexelSize(1.0f, 0.5f);

    // Every pass for -1, one pass by index, and an error for a pass the material lacks. The
    // second pass adds green over what the first drew.
    Material& twoPass = *Material::CreateWithShaderText(
        "Shader \"TwoPass\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { "
        "Pass { ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine texture } } "
        "Pass { ZTest Always Cull Off ZWrite Off Blend One One SetTexture [_MainTex] { constantColor (0, 1, 0, 1) combine constant } } } }",
        0);
    const struct
    {
        int pass;
        Color3 bottom;
        bool error;
    } passes[] = {{-1, {255, 255, 0}, false}, {0, {255, 0, 0}, false}, {1, {0, 255, 0}, false}, {2, {0, 0, 0}, true}, {-2, {0, 0, 0}, true}};
    for (const auto& p : passes)
    {
        RenderTexture::SetActive(&target);
        GetGfxDevice().Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
        LogCapture::s_Entries.clear();
        Blit(&source, &target, &twoPass, p.pass, true);
        RenderTexture::SetActive(&target);
        ExpectPixelColor(p.bottom, 1, 0, "pass " + std::to_string(p.pass));
        EXPECT_EQ(p.error, LoggedError("Invalid pass number for Graphics.Blit")) << p.pass;
    }
    RenderTexture::SetActive(nullptr);
}

TEST_F(ImageFilterTest, FiltersRunInComponentOrderWithoutReadingTheirOwnTarget)
{
    Camera& camera = Viewer("Eye", {0, 0, 0});
    Place("Square", Square(20.0f), &Unlit({255, 0, 0}), {0, 0, 0});
    // The first component adds half green, the second halves red and green: the order shows in
    // the colour, (255, 0, 0) -> (255, 128, 0) -> (128, 64, 0), against (128, 128, 0) reversed.
    Material& add = TextureCombiner("AddGreen", "texture + constant", "(0, 0.5, 0, 0)");
    Material& halve = TextureCombiner("Halve", "texture * constant", "(0.5, 0.5, 1, 1)");
    FilterProbe& first = AddProbe(camera, "first", &add);
    FilterProbe& second = AddProbe(camera, "second", &halve);
    const ImageFilterCallback filter = &FilterThroughMaterial;

    IImageFilterRegistry& registry = *GetImageFilterRegistry();
    // Enabled in either order, they run in component order.
    for (bool secondFirst : {true, false})
    {
        gCalls.clear();
        registry.RemoveImageFilter(first, filter);
        registry.RemoveImageFilter(second, filter);
        if (secondFirst)
            registry.AddImageFilter(second, filter, false, false);
        registry.AddImageFilter(first, filter, false, false);
        if (!secondFirst)
            registry.AddImageFilter(second, filter, false, false);
        RenderFrame();
        ASSERT_EQ(2u, gCalls.size());
        EXPECT_EQ("first", gCalls[0].name);
        EXPECT_EQ("second", gCalls[1].name);
        for (const FilterCall& call : gCalls)
        {
            EXPECT_FALSE(call.drawsIntoItsSource) << call.name;
            EXPECT_NE(call.source, call.destination) << call.name;
            EXPECT_NE(call.source, nullptr) << call.name;
        }
        EXPECT_EQ(gCalls[0].destination, gCalls[1].source) << "the second reads what the first wrote";
        EXPECT_EQ(nullptr, gCalls[1].destination) << "the last filter writes the back buffer";
        ExpectPixelColor({128, 64, 0}, kViewSize / 2, kViewSize / 2, "first then second");
    }
    EXPECT_EQ(0, GetTemporaryRenderTexturePool().GetUsedCount()) << "every filter texture is given back";

    // Removed, the camera draws straight again.
    registry.RemoveImageFilter(first, filter);
    registry.RemoveImageFilter(second, filter);
    gCalls.clear();
    RenderFrame();
    EXPECT_TRUE(gCalls.empty());
    ExpectPixelColor({255, 0, 0}, kViewSize / 2, kViewSize / 2, "no filters");
}

TEST_F(ImageFilterTest, AnAfterOpaqueFilterRunsBeforeTransparentObjectsOverTheOpaqueDepth)
{
    Camera& camera = Viewer("Eye", {0, 0, 0});
    // A near opaque square in the middle and a far transparent one across the view behind it.
    Place("Near", Square(2.0f), &Unlit({255, 0, 0}), {0, 0, -2});
    Place("Far", Square(20.0f), &Unlit({0, 0, 255}, "Transparent"), {0, 0, 2});
    FilterProbe& probe = AddProbe(camera, "halve", &TextureCombiner("HalveOpaque", "texture * constant", "(0.5, 0.5, 0.5, 1)"));
    GetImageFilterRegistry()->AddImageFilter(probe, &FilterThroughMaterial, false, true);
    RenderFrame();
    ASSERT_EQ(1u, gCalls.size());
    EXPECT_FALSE(gCalls[0].drawsIntoItsSource);
    // The filter halved the opaque square; the transparent square came after it, unhalved, and
    // stayed behind the opaque one.
    ExpectPixelColor({128, 0, 0}, kViewSize / 2, kViewSize / 2, "the opaque square, filtered");
    ExpectPixelColor({0, 0, 255}, 2, 2, "the transparent square, after the filter");
    EXPECT_EQ(0, GetTemporaryRenderTexturePool().GetUsedCount());
}


namespace
{
// Copies the global "_CameraDepthTexture" into its texture while the camera renders.
struct DepthProbe : CustomRenderObject
{
    RenderTexture* copy = nullptr;
    Material* reader = nullptr;
    void RenderCustom(Camera&) override { Blit(nullptr, copy, reader, -1, true); }
};
} // namespace

TEST_F(ImageFilterTest, ACameraAskingForDepthGetsADepthTextureThatGrowsWithDistance)
{
    if (!gGraphicsCaps.supportsRenderTextureFormat[1])
        GTEST_SKIP() << "the device has no depth render textures";
    Camera& camera = Viewer("Eye", {0, 0, 0});
    camera.SetDepthTextureMode(kDepthTextureModeDepth);
    // A near square on the left of the view and a far one on the right, both of the opaque render
    // type, over the cleared far plane.
    Material& opaque = *Material::CreateWithShaderText(
        "Shader \"OpaqueType\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Cull Off Color (1, 0, 0, 1) } } }", 0);
    Place("Near", FrontSquare(2.0f), &opaque, {-1.5f, 0, -5});
    Place("Far", FrontSquare(16.0f), &opaque, {9, 0, 20});
    DepthProbe probe;
    probe.copy = &Target(kViewSize, kViewSize);
    probe.reader = Material::CreateWithShaderText("Shader \"ReadDepth\" { SubShader { Pass { ZTest Always Cull Off ZWrite Off "
                                                  "SetTexture [_CameraDepthTexture] { combine texture } } } }",
                                                  0);
    Manager().AddCustomRenderObject(&probe, 4999);
    RenderFrame();
    Manager().RemoveCustomRenderObject(&probe);
    RenderTexture::SetActive(probe.copy);
    const int nearDepth = PixelOf(8, kViewSize / 2)[0];
    const int farDepth = PixelOf(28, kViewSize / 2)[0];
    const int background = PixelOf(28, 2)[0];
    RenderTexture::SetActive(nullptr);
    EXPECT_LT(nearDepth, farDepth);
    EXPECT_LT(farDepth, background);
    EXPECT_GE(background, 254) << "cleared to the far plane";
    EXPECT_EQ(nullptr, camera.GetDepthTexture()) << "given back after the render";
    EXPECT_EQ(0, GetTemporaryRenderTexturePool().GetUsedCount());
}

TEST_F(ImageFilterTest, CubemapRendersDrawTheMaskedFacesAndRestoreTheCamera)
{
    Camera& camera = MakeCamera("Eye", {0, 0, 0});
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor({0, 0, 1, 1});
    camera.SetFov(45.0f);
    RenderTexture& ownTarget = Target(8, 8);
    camera.SetTargetTexture(PPtr<RenderTexture>(&ownTarget));
    // A red wall at +X and a green one at -X, turned to face the origin.
    for (MeshRenderer* renderer : {&Place("East", Square(40.0f), &Unlit({255, 0, 0}), {5, 0, 0}),
                                   &Place("West", Square(40.0f), &Unlit({0, 255, 0}), {-5, 0, 0})})
        renderer->GetGameObject().GetComponent<Transform>()->SetLocalEulerAngles({0, 90, 0});

    RenderTexture& cube = *CreateObjectFromCode<RenderTexture>();
    cube.SetWidth(16);
    cube.SetHeight(16);
    cube.SetDimension(kTexDimCUBE);
    ASSERT_TRUE(cube.Create());
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&cube, 0, face);
        GetGfxDevice().Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
    }
    EXPECT_TRUE(camera.RenderToCubemap(&cube, 1));
    RenderTexture::SetActive(&cube, 0, 0);
    ExpectPixelColor({255, 0, 0}, 8, 8, "the +X face, looking at the east wall");
    RenderTexture::SetActive(&cube, 0, 1);
    ExpectPixelColor({0, 0, 0}, 8, 8, "the -X face, left alone");
    RenderTexture::SetActive(nullptr);
    EXPECT_FLOAT_EQ(45.0f, camera.GetFov());
    EXPECT_TRUE(camera.IsAspectImplicit());
    EXPECT_EQ(&ownTarget, camera.GetTargetTexture().Resolve());
    EXPECT_TRUE(camera.IsImplicitWorldToCameraMatrix());

    // The other face, alone.
    EXPECT_TRUE(camera.RenderToCubemap(&cube, 2));
    RenderTexture::SetActive(&cube, 0, 1);
    ExpectPixelColor({0, 255, 0}, 8, 8, "the -X face, looking at the west wall");
    RenderTexture::SetActive(nullptr);

    // Bad targets: refused with their errors, nothing changed.
    Cubemap& rgba = *CreateObjectFromCode<Cubemap>();
    ASSERT_TRUE(rgba.InitTexture(16, 16, kTexFormatRGBA32, 0, 6));
    const struct
    {
        std::function<bool()> render;
        const char* error;
    } cases[] = {
        {[&] { return camera.RenderToCubemap(&ownTarget, 1); }, "Render texture must be a cubemap"},
        {[&] { return camera.RenderToCubemap(nullptr, 1); }, "Render texture must be a cubemap"},
        {[&] { return camera.RenderToCubemapTexture(nullptr, 1); }, "Cubemap is null"},
        {[&] { return camera.RenderToCubemapTexture(&rgba, 1); }, "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
    };
    for (const auto& c : cases)
    {
        LogCapture::s_Entries.clear();
        EXPECT_FALSE(c.render()) << c.error;
        EXPECT_TRUE(LoggedError(c.error)) << c.error;
    }
    EXPECT_EQ(&ownTarget, camera.GetTargetTexture().Resolve());
}

TEST_F(ImageFilterTest, AGrabPassCopiesTheScreenOncePerNamePerCamera)
{
    Viewer("Eye", {0, 0, 255});
    Place("Red", Square(4.0f), &Unlit({255, 0, 0}), {-2, 0, 0});
    // Two squares over the whole view, each grabbing "_Grabbed" and drawing it back halved: the
    // second reads the copy taken before the first drew, so the screen ends halved once.
    Material& halveGrab = *Material::CreateWithShaderText(
        "Shader \"HalveGrab\" { SubShader { Tags { \"Queue\"=\"Transparent\" } GrabPass { \"_Grabbed\" } "
        "Pass { Cull Off ZTest Always SetTexture [_Grabbed] { constantColor (0.5, 0.5, 0.5, 1) combine texture * constant } } } }",
        0);
    Place("First", Square(40.0f), &halveGrab, {0, 0, -1});
    Place("Second", Square(40.0f), &halveGrab, {0, 0, -2});
    RenderFrame();
    EXPECT_EQ(1, GetGfxDevice().GetFrameStats().renderTextureGrabs);
    ExpectPixelColor({128, 0, 0}, 8, kViewSize / 2, "the red square, halved once");
    ExpectPixelColor({0, 0, 128}, 28, 4, "the background, halved once");
    EXPECT_EQ(0, GetTemporaryRenderTexturePool().GetUsedCount()) << "the grab is given back after the camera";

    // A second camera grabs again for itself.
    Viewer("Later", {0, 0, 255}, 5.0f).SetNormalizedViewportRect({0.5f, 0, 0.5f, 1});
    RenderFrame();
    EXPECT_EQ(2, GetGfxDevice().GetFrameStats().renderTextureGrabs);
}
