// Lights: defaults, the consistency clamps and cookie rules (also of lights read from a file),
// derived values (final colour, spot terms, light texture and keyword), the fixed-function
// record, the texture matrices, the scene light list and the attenuation functions.
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/ShaderTestSupport.h"

#include "Camera/CameraUtility.h"
#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/ShadowCulling.h"

#include "Shaders/ShaderKeywords.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include "Foundation/Math/LightFalloff.h"
#include "Foundation/Math/Rect.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

namespace
{
class LightTest : public ShaderDeviceTest
{
protected:
    // The order matters: the device and the class registrations come before the built-in textures,
    // which are objects of those classes. The scene light list is created last, before any test
    // makes a light.
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Light, &RegisterClass_Texture2D, &RegisterClass_Texture3D,
                           &RegisterClass_Cubemap, &RegisterClass_PlayerSettings});
        InitManagerContext();
        InitializeBuiltinTextures();
        CreateSceneLightList();
    }
    // Takes everything down in the opposite order, so the textures are released while the runtime
    // and the device still exist.
    void TearDown() override
    {
        DestroySceneLightList();
        CleanupBuiltinTextures();
        StopSceneRuntime();
        ShaderDeviceTest::TearDown();
    }
    // Leaves the pixels unfilled, since the cookie rules tested here look only at the kind of
    // texture and its size.
    static Texture2D* MakeTexture(int width, int height)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        return texture;
    }
};

TEST_F(LightTest, ANewLightIsAPointLightWithTheThirtyDegreeSpotTerms)
{
    Light* light = CreateObjectFromCode<Light>();
    EXPECT_EQ(light->GetType(), kLightTypePoint);
    EXPECT_EQ(light->GetRange(), 10.0f);
    EXPECT_EQ(light->GetSpotAngle(), 30.0f);
    // Both spot terms use half the angle: the cotangent of 15 degrees is 3.732 and one over its
    // cosine is 1.0353.
    EXPECT_NEAR(light->GetSpotCotangent(), 3.7320508f, 1e-5f);
    EXPECT_NEAR(light->GetSpotInverseCosine(), 1.0352762f, 1e-6f);
    EXPECT_EQ(light->GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light->GetLightmappingMode(), 1);
    EXPECT_EQ(light->GetShadows().m_Resolution, -1);
    EXPECT_EQ(light->GetLightKeyword(), 3) << "POINT";
    // Without a cookie the light's texture is the built-in attenuation texture.
    EXPECT_EQ(light->GetLightTextureInstanceID(), GetBuiltinAttenuationTexture()->GetInstanceID());
}

// The rows lie below, above and inside the allowed ranges: 1 to 179 for the spot angle, 0 to 10
// for the bias, 1 to 8 for the softness and 0.1 to 5 for its fade.
TEST_F(LightTest, LoadedValuesAreClampedAndSettersKeepTheirRanges)
{
    Light* light = CreateObjectFromCode<Light>();
    const struct
    {
        float spotAngle, expectedAngle;
        float bias, expectedBias;
        float softness, expectedSoftness;
        float fade, expectedFade;
    } cases[] = {{0, 1, -1, 0, 0, 1, 0, 0.1f}, {200, 179, 20, 10, 9, 8, 6, 5}, {45, 45, 0.5f, 0.5f, 2, 2, 1, 1}};
    for (const auto& c : cases)
    {
        light->GetShadowsForWrite().m_Bias = c.bias;
        light->GetShadowsForWrite().m_Softness = c.softness;
        light->GetShadowsForWrite().m_SoftnessFade = c.fade;
        // Must come after the shadow fields are written: those go in raw through
        // GetShadowsForWrite, and it is this setter that brings them into range together with the
        // angle.
        light->SetSpotAngle(c.spotAngle);
        EXPECT_EQ(light->GetSpotAngle(), c.expectedAngle);
        EXPECT_EQ(light->GetShadows().m_Bias, c.expectedBias);
        EXPECT_EQ(light->GetShadows().m_Softness, c.expectedSoftness);
        EXPECT_FLOAT_EQ(light->GetShadows().m_SoftnessFade, c.expectedFade);
    }
    light->SetIntensity(9);
    EXPECT_EQ(light->GetIntensity(), 8.0f);
    light->SetIntensity(-1);
    EXPECT_EQ(light->GetIntensity(), 0.0f);
    light->SetRange(-3);
    EXPECT_EQ(light->GetRange(), 0.0f);
    // The render mode is refused instead of clamped: 3 returns false, while 2, the highest mode,
    // is taken.
    EXPECT_FALSE(light->SetRenderMode(3));
    EXPECT_TRUE(light->SetRenderMode(2));
    EXPECT_EQ(light->GetRenderMode(), 2);
}

// The same light goes through three types, and each type applies its own cookie rule. Keyword and
// light texture follow the cookie that was accepted, not the one that was offered.
TEST_F(LightTest, CookiesOfTheWrongKindAreDroppedAndSpotCookiesMustBeSquare)
{
    Light* light = CreateObjectFromCode<Light>();
    Texture2D* square = MakeTexture(8, 8);
    light->SetCookie(square);
    EXPECT_EQ(light->GetCookie(), nullptr) << "a point light takes only cube maps";
    // The refused texture leaves no trace: the keyword is still the one for a plain point light.
    EXPECT_EQ(light->GetLightKeyword(), 3);

    light->SetType(kLightTypeDirectional);
    light->SetCookie(square);
    EXPECT_EQ(light->GetCookie(), square);
    EXPECT_EQ(light->GetLightKeyword(), 2) << "DIRECTIONAL_COOKIE";
    EXPECT_EQ(light->GetTextureMatrixKind(), kLightMatrixDirectionalCookie);
    EXPECT_EQ(light->GetLightTextureInstanceID(), square->GetInstanceID());

    light->SetType(kLightTypeSpot);
    // Starts capturing only now, so the single entry expected below can come from the wide cookie
    // alone.
    LogCapture log;
    light->SetCookie(MakeTexture(8, 4));
    // The square cookie from before is gone too: a refused cookie leaves the light with none and
    // does not bring back the last valid one.
    EXPECT_EQ(light->GetCookie(), nullptr);
    ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Spotlight cookies must be square (width and height must be equal)");
    EXPECT_EQ(light->GetLightKeyword(), 0) << "SPOT";
}

TEST_F(LightTest, FinalColourIsLinearisedInLinearSpaceBeforeTheIntensity)
{
    Light* light = CreateObjectFromCode<Light>();
    light->SetIntensity(2);
    light->SetColor({0.5f, 0.25f, 1.0f, 0.5f});
    // In gamma space the colour is just multiplied by the intensity: 0.5 x 2 = 1, for red and for
    // alpha alike.
    EXPECT_EQ(light->GetFinalColor().r, 1.0f);
    EXPECT_EQ(light->GetFinalColor().a, 1.0f);
    LinearColorSpaceScope linear;
    // The final colour is stored, so after the change of colour space it has to be computed again.
    // Red is converted first, 0.5 to about 0.214, and then doubled to 0.428; doubling first would
    // convert 1 to 1.
    light->UpdateDerived();
    EXPECT_NEAR(light->GetFinalColor().r, 2 * 0.2140f, 2e-3f);
    EXPECT_EQ(light->GetFinalColor().a, 1.0f) << "alpha is never converted";
}

// The same tiny range makes a spot light invalid but not a point light. The record then shows how
// position, attenuation and spot angle encode the type.
TEST_F(LightTest, ValidityAndTheFixedFunctionRecordFollowTheType)
{
    Light& spot = MakeSceneLight(kLightTypeSpot, {1, 2, 3});
    spot.SetRange(0.0005f);
    EXPECT_FALSE(spot.IsValidToRender());
    Light& point = MakeSceneLight(kLightTypePoint, {1, 2, 3});
    point.SetRange(0.0005f);
    EXPECT_TRUE(point.IsValidToRender());
    point.SetRange(5);
    const FixedFunctionLight& record = point.GetFixedFunctionLight();
    EXPECT_EQ(record.position.x, 1.0f);
    // A w of 1 marks a position in space; a directional light has 0 there and stores a direction
    // in x, y and z.
    EXPECT_EQ(record.position.w, 1.0f);
    // The factor is 25 / range squared, so a range of 5 gives exactly 1.
    EXPECT_FLOAT_EQ(record.quadraticAttenuation, 1.0f);
    // A spot angle of -1 tells that the light has no cone.
    EXPECT_EQ(record.spotAngle, -1.0f);
    Light& directional = MakeSceneLight(kLightTypeDirectional);
    const FixedFunctionLight& sun = directional.GetFixedFunctionLight();
    EXPECT_EQ(sun.position.w, 0.0f);
    EXPECT_FLOAT_EQ(sun.position.z, 1.0f) << "forward of an unrotated light";
    // A directional light does not weaken with distance, so its factor is zero.
    EXPECT_EQ(sun.quadraticAttenuation, 0.0f);
    LogCapture log;
    // The setter accepts an unknown type without a message; the error appears when the record is
    // built for it.
    point.SetType(7);
    point.GetFixedFunctionLight();
    ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Unsupported light type");
}

// Lights enter the list as they are made, so a, b and c stand in that order. Enabling and
// destroying lights then changes both the count and the order.
TEST_F(LightTest, TheSceneListHoldsEnabledLightsInOrderAndFiltersByTypeAndLayer)
{
    Light& a = MakeSceneLight(kLightTypePoint);
    Light& b = MakeSceneLight(kLightTypeDirectional);
    Light& c = MakeSceneLight(kLightTypePoint);
    // Light c now reaches layer 3 only, while a keeps every layer. A query for layer 0 therefore
    // finds a alone, and one for layer 3 finds both.
    c.SetCullingMask(1u << 3);
    EXPECT_EQ(GetSceneLightList()->Count(), 3);
    EXPECT_EQ(GetSceneLightList()->First(), &a);
    EXPECT_EQ(GetLightsOfType(kLightTypePoint, 0), (std::vector<Light*>{&a}));
    EXPECT_EQ(GetLightsOfType(kLightTypePoint, 3), (std::vector<Light*>{&a, &c}));
    // The mask has 32 bits, so 31 is the last layer; a query for 32 finds nothing, even though a
    // has all its bits set.
    EXPECT_TRUE(GetLightsOfType(kLightTypePoint, 32).empty());
    b.SetEnabled(false);
    EXPECT_EQ(GetSceneLightList()->Count(), 2);
    b.SetEnabled(true);
    EXPECT_EQ(SceneLightList::Next(c), &b) << "enabled again, at the end";
    DeleteObjectNow(&c);   // a destroyed light leaves the list
    EXPECT_EQ(GetSceneLightList()->Count(), 2);
}

TEST_F(LightTest, KeywordsAndTheLightColourReachTheGlobalState)
{
    Light& light = MakeSceneLight(kLightTypeSpot);
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    // Turned on beforehand to show that setting the spot keyword also clears those of the other
    // light types; two at once would make the shader variant ambiguous.
    GlobalShaderKeywords.Enable(kKeywordPoint);
    light.SetLightKeyword();
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordSpot));
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordPoint));
    GlobalShaderKeywords = saved;

    light.SetColor({0.5f, 0.5f, 0.5f, 1});
    // The argument scales all four components: red becomes 0.5 x 2 = 1 and the fourth becomes 2.
    light.SetLightColorAndTexture(2.0f);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightColor0", index));
    EXPECT_EQ(GetGfxDevice().GetBuiltinValues().GetVector(index)[0], 1.0f);
    EXPECT_EQ(GetGfxDevice().GetBuiltinValues().GetVector(index)[3], 2.0f);
}

// The matrices take a point into the light's own texture space, so the expected values depend on
// range, spot angle and cookie.
TEST_F(LightTest, TextureMatricesMapTheLightsVolume)
{
    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, 0});
    point.SetRange(4);
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f m;
    ASSERT_TRUE(point.ComputeLightTextureMatrix(identity, m));
    // The point light's matrix divides by the range: a point 2 units away with range 4 lands at
    // 0.5.
    const Vector3f p = m.MultiplyPoint3({2, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 0.5f);

    Light& spot = MakeSceneLight(kLightTypeSpot);
    spot.SetRange(2);
    spot.SetSpotAngle(90);
    // Element 11 is the z entry of the row that yields w. With a spot angle of 90 degrees the
    // half-angle has a tangent of 1, so the entry is 2 x 1 / 2 = 1.
    ASSERT_TRUE(spot.ComputeLightTextureMatrix(identity, m));
    // w' = 2 tan(45 degrees) z / range.
    EXPECT_FLOAT_EQ(m.m_Data[11], 2.0f * 1.0f / 2.0f);

    Light& directional = MakeSceneLight(kLightTypeDirectional);
    EXPECT_FALSE(directional.ComputeLightTextureMatrix(identity, m)) << "no cookie, no matrix";
}

// The screen rect is given as fractions of the viewport and becomes whole pixels. The last part
// checks that ApplyLightScissor switches the scissor off as well as on.
TEST_F(LightTest, TheLightScissorCoversTheScreenRectInPixels)
{
    GfxDevice& device = GetGfxDevice();
    const Rectf viewport{10, 20, 200, 100};
    // On screen the viewport's origin is added: x is 10 + 0.25 x 200 = 60 and y is 20 + 0.25 x 100
    // = 45. When drawing into a texture the origin is left out, which gives 50 and 25. The size is
    // 100 by 50 either way.
    const struct
    {
        bool intoTexture;
        int expected[4];
    } cases[] = {{false, {60, 45, 100, 50}}, {true, {50, 25, 100, 50}}};
    for (const auto& c : cases)
    {
        SetLightScissorRect({0.25f, 0.25f, 0.5f, 0.5f}, viewport, c.intoTexture, device);
        int scissor[4] = {};
        device.GetScissorRect(scissor);
        EXPECT_TRUE(device.IsScissorEnabled());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(scissor[i], c.expected[i]) << c.intoTexture << " " << i;
    }
    // A first argument of 0 must turn the scissor off even though a valid rect comes with it; the
    // loop above left it enabled.
    ApplyLightScissor(0, RectInt{1, 2, 3, 4}, device);
    EXPECT_FALSE(device.IsScissorEnabled());
    ApplyLightScissor(1, RectInt{1, 2, 3, 4}, device);
    int scissor[4] = {};
    device.GetScissorRect(scissor);
    EXPECT_TRUE(device.IsScissorEnabled());
    EXPECT_EQ(scissor[2], 3);
    // Leaves the device without a scissor, so later drawing is not clipped to this small rect.
    device.DisableScissor();
}

TEST_F(LightTest, AttenuationFallsOffAsTheFormulasSay)
{
    EXPECT_FLOAT_EQ(LightFalloffNormalized(0.0f), 1.0f);
    // The argument is the squared distance over the squared range: 0.64 gives 1 / (1 + 25 x 0.64)
    // = 1 / 17.
    EXPECT_NEAR(LightFalloffNormalized(0.64f), 1.0f / 17.0f, 1e-6f);
    // At the range itself the value is cut to exactly zero, where the formula alone would give 1 /
    // 26.
    EXPECT_EQ(LightFalloffNormalized(1.0f), 0.0f);
    EXPECT_EQ(LightFalloffNormalized(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(LightQuadraticAttenuation(5), 1.0f);
    Light* light = CreateObjectFromCode<Light>();
    light->SetRange(5);
    // This function takes the squared distance, 25, which is right at the range of 5. It returns
    // the plain 1 / 26, without the cut to zero of the normalized one.
    EXPECT_FLOAT_EQ(LightAttenuationAtDistanceSq(*light, 25), 1.0f / 26.0f);
}
}

namespace
{
// Offsets of the light's own fields from the end of the Behaviour part of its stored form.
enum StoredLightField
{
    // The offsets are in bytes, and each names a field of four bytes that the test overwrites in
    // place.
    kStoredType = 0,
    kStoredIntensity = 20,
    kStoredRange = 24,
    kStoredSpotAngle = 28,
    kStoredCookieSize = 32,
    kStoredShadowBias = 48,
    kStoredShadowSoftness = 52,
    kStoredShadowSoftnessFade = 56,
    kStoredCookiePathID = 64,
    kStoredRenderMode = 80,
    // The length of the light's own part. It is counted back from the end of the data, so the size
    // of what precedes it does not matter, but a field added to or removed from the stored light
    // shifts these offsets.
    kStoredLightSize = 92,
};

struct StoredLight
{
    // Becomes the name of the game object and later the key under which the loaded light is found,
    // so each name may occur only once.
    const char* name;
    // The type the light is created with. An entry at kStoredType can replace it in the stored
    // bytes, as for the light of type 7.
    int type;
    std::vector<std::pair<int, float>> floats;
    std::vector<std::pair<int, int32_t>> ints;
};
} // namespace

// Makes valid lights, writes them to a level file with single fields overwritten, destroys the
// originals and reads the file back. The setters would clamp or refuse most of these values, so
// patching the bytes is what gets them to the loading code.
TEST_F(LightTest, LightsReadFromAFileAreRepairedAndBadValuesNeverLight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // File IDs of the two textures. The nine lights take three IDs each, 1 to 27, so 100 and 101
    // cannot collide with them.
    const int32_t kSquareCookie = 100, kWideCookie = 101;
    const StoredLight stored[] = {
        {"Clamped", kLightTypeSpot,
         {{kStoredSpotAngle, 0}, {kStoredRange, -3}, {kStoredCookieSize, -1}, {kStoredShadowBias, -1}, {kStoredShadowSoftness, 9},
          {kStoredShadowSoftnessFade, 0}},
         {}},
        {"Wide", kLightTypeSpot, {{kStoredSpotAngle, 200}}, {}},
        {"Point with a flat cookie", kLightTypePoint, {}, {{kStoredCookiePathID, kSquareCookie}}},
        {"Spot with a wide cookie", kLightTypeSpot, {}, {{kStoredCookiePathID, kWideCookie}}},
        {"Spot with a square cookie", kLightTypeSpot, {}, {{kStoredCookiePathID, kSquareCookie}}},
        {"Unknown kind", kLightTypePoint, {}, {{kStoredType, 7}}},
        {"NaN range", kLightTypeSpot, {{kStoredRange, nan}}, {}},
        {"NaN intensity", kLightTypeDirectional, {{kStoredIntensity, nan}}, {}},
        {"Render mode 5", kLightTypePoint, {}, {{kStoredRenderMode, 5}}},
    };

    SerializedFileWriter writer;
    writer.AddObject(MakeTexture(8, 8), kSquareCookie);
    writer.AddObject(MakeTexture(8, 4), kWideCookie);
    int32_t localID = 1;
    std::vector<GameObject*> made;
    for (const StoredLight& light : stored)
    {
        Light& original = MakeSceneLight(light.type, {0, 0, -5});
        GameObject& gameObject = original.GetGameObject();
        gameObject.SetName(light.name);
        made.push_back(&gameObject);
        writer.AddObject(&gameObject, localID);
        writer.AddObject(gameObject.GetComponent<Transform>(), localID + 1);
        // Reserves the ID under which the patched light is added below, so that the game object's
        // reference to its component leads to those bytes and not to the original light.
        writer.MapExternalObject(original.GetInstanceID(), 0, localID + 2);
        std::vector<uint8_t> bytes = writer.WriteObjectData(original);
        // Without this check a shorter record would make the subtraction wrap around, and the
        // copies below would write outside the buffer.
        ASSERT_GE(bytes.size(), size_t(kStoredLightSize));
        const size_t base = bytes.size() - kStoredLightSize;
        // Copies byte by byte because the offset into the buffer need not be aligned for a float;
        // it also keeps the exact bits of the NaN.
        for (const auto& field : light.floats)
            std::memcpy(&bytes[base + size_t(field.first)], &field.second, 4);
        for (const auto& field : light.ints)
            std::memcpy(&bytes[base + size_t(field.first)], &field.second, 4);
        writer.AddRawObject(localID + 2, Light::kClassID, bytes);
        localID += 3;
    }
    const std::string path = MakeTemporaryFolder("orbel-lights-") + "/level1";
    ASSERT_TRUE(writer.WriteToFile(path));
    // The originals are removed before loading, so the scene holds only the lights from the file
    // when the culling below runs.
    for (GameObject* gameObject : made)
        DestroyGameObjectHierarchy(*gameObject);

    // Captures from here on, so the messages checked below come from reading the file.
    LogCapture log;
    std::map<std::string, Light*> loaded;
    for (Object* object : ReadLevelFile(path))
        if (object->GetClassID() == Light::kClassID)
            loaded[static_cast<Light*>(object)->GetGameObject().GetName()] = static_cast<Light*>(object);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    // Proves that every light came back under its own name. The lookups below rely on it, since
    // operator[] on a missing name would insert a null pointer that is then dereferenced.
    ASSERT_EQ(loaded.size(), std::size(stored));
    // Only the wide spot cookie is reported. The flat cookie on the point light is dropped in
    // silence, and the unknown type does not show up until culling.
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>{"Spotlight cookies must be square (width and height must be equal)"});

    const Light& clamped = *loaded["Clamped"];
    EXPECT_EQ(clamped.GetSpotAngle(), 1.0f);
    EXPECT_EQ(clamped.GetRange(), 0.0f);
    EXPECT_EQ(clamped.GetCookieSize(), 0.0f);
    EXPECT_EQ(clamped.GetShadows().m_Bias, 0.0f);
    EXPECT_EQ(clamped.GetShadows().m_Softness, 8.0f);
    EXPECT_FLOAT_EQ(clamped.GetShadows().m_SoftnessFade, 0.1f);
    // The spot terms of the repaired angle: half of 1 degree, and of 179 degrees.
    const double halfDegree = 0.5 * 3.14159265358979 / 180.0;
    // The cotangent of half a degree is about 114.6. Terms computed from the stored angle of 0
    // would not match, so this shows that the angle is repaired first.
    EXPECT_NEAR(clamped.GetSpotCotangent(), 1.0 / std::tan(halfDegree), 1e-2);
    EXPECT_NEAR(loaded["Wide"]->GetSpotAngle(), 179.0f, 0.0f);
    // Half of 179 degrees is 89.5, whose cotangent equals the tangent of half a degree, about
    // 0.0087.
    EXPECT_NEAR(loaded["Wide"]->GetSpotCotangent(), std::tan(halfDegree), 1e-5);
    // In the same way the cosine of 89.5 degrees is the sine of half a degree. The result is near
    // 114.6, hence the wide tolerance.
    EXPECT_NEAR(loaded["Wide"]->GetSpotInverseCosine(), 1.0 / std::sin(halfDegree), 1e-1);

    EXPECT_EQ(loaded["Point with a flat cookie"]->GetCookie(), nullptr) << "a point light takes only cube maps";
    EXPECT_EQ(loaded["Point with a flat cookie"]->GetLightKeyword(), 3) << "POINT";
    EXPECT_EQ(loaded["Spot with a wide cookie"]->GetCookie(), nullptr);
    ASSERT_NE(loaded["Spot with a square cookie"]->GetCookie(), nullptr);
    // An accepted cookie also replaces the built-in attenuation texture as the light's texture
    // after loading.
    EXPECT_EQ(loaded["Spot with a square cookie"]->GetLightTextureInstanceID(), loaded["Spot with a square cookie"]->GetCookie()->GetInstanceID());

    EXPECT_EQ(loaded["Unknown kind"]->GetType(), 7) << "kept as stored";
    // The NaN sits in the range of a spot light and in the intensity of a directional one; either
    // is enough to keep the light from rendering.
    EXPECT_FALSE(loaded["NaN range"]->IsValidToRender());
    EXPECT_FALSE(loaded["NaN intensity"]->IsValidToRender());
    // Loading keeps the value as it is, unlike SetRenderMode, which refuses anything above 2. The
    // correction happens at culling, checked at the end.
    EXPECT_EQ(loaded["Render mode 5"]->GetRenderMode(), 5);

    // A camera at the origin looking down -z sees every light at z = -5.
    Matrix4x4f projection;
    // The lights stand on the view axis at a distance of 5, well within the depth range of 0.1 to
    // 100, so the frustum is no reason for one to be missing from the set.
    projection.MakePerspective(90.0f, 1.0f, 0.1f, 100.0f);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    ShadowCullContext context;
    context.shadowCullingMatrix = projection;
    context.viewDirection = {0, 0, -1};
    context.projectionNear = 0.1f;
    context.projectionFar = 100.0f;
    VisibleLightSet set;
    // Drops the cookie message from loading, so that the next check sees only what culling
    // reports.
    LogCapture::s_Entries.clear();
    FindVisibleLights({planes, 6, ~0u}, context, set);
    // The light of type 7 is the only one reported; those with NaN values are left out without a
    // message.
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>{"Unsupported light type"});
    // Maps each light to its entry in the set. The pointers stay valid because the set is not
    // changed after this.
    std::map<const Light*, const VisibleLight*> culled;
    for (const VisibleLight& entry : set.lights)
        culled[entry.light] = &entry;
    EXPECT_EQ(culled.count(loaded["NaN range"]), 0u);
    EXPECT_EQ(culled.count(loaded["NaN intensity"]), 0u);
    EXPECT_EQ(culled.count(loaded["Unknown kind"]), 0u);
    // An assertion rather than an expectation, because the next line dereferences the entry.
    ASSERT_EQ(culled.count(loaded["Render mode 5"]), 1u);
    EXPECT_EQ(culled[loaded["Render mode 5"]]->renderMode, kLightRenderModeAuto) << "modes above 2 count as automatic";
}
