// Blits and image filters on the headless device, with the render textures' own surfaces: blits of
// upright and upside-down sources, blit passes, filter chains in component order, filters after
// the opaque geometry, and what a filter is given to read and write. The suite also runs on the
// ES 2.0 device.
#include "CameraDeviceFixture.h"

#include "Camera/ImageFilters.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"
#include "Textures/Texture2D.h"

#include "ShaderAssetSupport.h"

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
        Shader& blit = *CreateObjectFromCode<Shader>();
        blit.SetScript(ShaderObjects::ReadSource("Builtin/BlitCopy.shader"));
        mapper.AddShader(PPtr<Shader>(&blit), "Hidden/BlitCopy");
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

