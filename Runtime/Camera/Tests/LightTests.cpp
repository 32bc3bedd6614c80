// Lights: defaults, the consistency clamps and cookie rules, derived values (final colour, spot
// terms, light texture and keyword), the fixed-function record, the texture matrices, the
// scene light list and the attenuation functions.
#include "CameraTestSupport.h"
#include "SceneRuntime.h"
#include "ShaderTestSupport.h"

#include "Camera/Light.h"

#include "Shaders/ShaderKeywords.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include "Foundation/Math/LightFalloff.h"
#include "LogCapture.h"

#include <cmath>

namespace
{
class LightTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Light, &RegisterClass_Texture2D, &RegisterClass_Texture3D,
                           &RegisterClass_Cubemap, &RegisterClass_PlayerSettings});
        InitManagerContext();
        InitializeBuiltinTextures();
        CreateSceneLightList();
    }
    void TearDown() override
    {
        DestroySceneLightList();
        CleanupBuiltinTextures();
        StopSceneRuntime();
        ShaderDeviceTest::TearDown();
    }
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
    EXPECT_NEAR(light->GetSpotCotangent(), 3.7320508f, 1e-5f);
    EXPECT_NEAR(light->GetSpotInverseCosine(), 1.0352762f, 1e-6f);
    EXPECT_EQ(light->GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light->GetLightmappingMode(), 1);
    EXPECT_EQ(light->GetShadows().m_Resolution, -1);
    EXPECT_EQ(light->GetLightKeyword(), 3) << "POINT";
    EXPECT_EQ(light->GetLightTextureInstanceID(), GetBuiltinAttenuationTexture()->GetInstanceID());
}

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
    EXPECT_FALSE(light->SetRenderMode(3));
    EXPECT_TRUE(light->SetRenderMode(2));
    EXPECT_EQ(light->GetRenderMode(), 2);
}

TEST_F(LightTest, CookiesOfTheWrongKindAreDroppedAndSpotCookiesMustBeSquare)
{
    Light* light = CreateObjectFromCode<Light>();
    Texture2D* square = MakeTexture(8, 8);
    light->SetCookie(square);
    EXPECT_EQ(light->GetCookie(), nullptr) << "a point light takes only cube maps";
    EXPECT_EQ(light->GetLightKeyword(), 3);

    light->SetType(kLightTypeDirectional);
    light->SetCookie(square);
    EXPECT_EQ(light->GetCookie(), square);
    EXPECT_EQ(light->GetLightKeyword(), 2) << "DIRECTIONAL_COOKIE";
    EXPECT_EQ(light->GetTextureMatrixKind(), kLightMatrixDirectionalCookie);
    EXPECT_EQ(light->GetLightTextureInstanceID(), square->GetInstanceID());

    light->SetType(kLightTypeSpot);
    LogCapture log;
    light->SetCookie(MakeTexture(8, 4));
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
    EXPECT_EQ(light->GetFinalColor().r, 1.0f);
    EXPECT_EQ(light->GetFinalColor().a, 1.0f);
    LinearColorSpaceScope linear;
    light->UpdateDerived();
    EXPECT_NEAR(light->GetFinalColor().r, 2 * 0.2140f, 2e-3f);
    EXPECT_EQ(light->GetFinalColor().a, 1.0f) << "alpha is never converted";
}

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
    EXPECT_EQ(record.position.w, 1.0f);
    EXPECT_FLOAT_EQ(record.quadraticAttenuation, 1.0f);
    EXPECT_EQ(record.spotAngle, -1.0f);
    Light& directional = MakeSceneLight(kLightTypeDirectional);
    const FixedFunctionLight& sun = directional.GetFixedFunctionLight();
    EXPECT_EQ(sun.position.w, 0.0f);
    EXPECT_FLOAT_EQ(sun.position.z, 1.0f) << "forward of an unrotated light";
    EXPECT_EQ(sun.quadraticAttenuation, 0.0f);
    LogCapture log;
    point.SetType(7);
    point.GetFixedFunctionLight();
    ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Unsupported light type");
}

TEST_F(LightTest, TheSceneListHoldsEnabledLightsInOrderAndFiltersByTypeAndLayer)
{
    Light& a = MakeSceneLight(kLightTypePoint);
    Light& b = MakeSceneLight(kLightTypeDirectional);
    Light& c = MakeSceneLight(kLightTypePoint);
    c.SetCullingMask(1u << 3);
    EXPECT_EQ(GetSceneLightList()->Count(), 3);
    EXPECT_EQ(GetSceneLightList()->First(), &a);
    EXPECT_EQ(GetLightsOfType(kLightTypePoint, 0), (std::vector<Light*>{&a}));
    EXPECT_EQ(GetLightsOfType(kLightTypePoint, 3), (std::vector<Light*>{&a, &c}));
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
    GlobalShaderKeywords.Enable(kKeywordPoint);
    light.SetLightKeyword();
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordSpot));
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordPoint));
    GlobalShaderKeywords = saved;

    light.SetColor({0.5f, 0.5f, 0.5f, 1});
    light.SetLightColorAndTexture(2.0f);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightColor0", index));
    EXPECT_EQ(GetGfxDevice().GetBuiltinValues().GetVector(index)[0], 1.0f);
    EXPECT_EQ(GetGfxDevice().GetBuiltinValues().GetVector(index)[3], 2.0f);
}

TEST_F(LightTest, TextureMatricesMapTheLightsVolume)
{
    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, 0});
    point.SetRange(4);
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f m;
    ASSERT_TRUE(point.ComputeLightTextureMatrix(identity, m));
    const Vector3f p = m.MultiplyPoint3({2, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 0.5f);

    Light& spot = MakeSceneLight(kLightTypeSpot);
    spot.SetRange(2);
    spot.SetSpotAngle(90);
    ASSERT_TRUE(spot.ComputeLightTextureMatrix(identity, m));
    // w' = 2 tan(45 degrees) z / range.
    EXPECT_FLOAT_EQ(m.m_Data[11], 2.0f * 1.0f / 2.0f);

    Light& directional = MakeSceneLight(kLightTypeDirectional);
    EXPECT_FALSE(directional.ComputeLightTextureMatrix(identity, m)) << "no cookie, no matrix";
}

TEST_F(LightTest, AttenuationFallsOffAsTheFormulasSay)
{
    EXPECT_FLOAT_EQ(LightFalloffNormalized(0.0f), 1.0f);
    EXPECT_NEAR(LightFalloffNormalized(0.64f), 1.0f / 17.0f, 1e-6f);
    EXPECT_EQ(LightFalloffNormalized(1.0f), 0.0f);
    EXPECT_EQ(LightFalloffNormalized(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(LightQuadraticAttenuation(5), 1.0f);
    Light* light = CreateObjectFromCode<Light>();
    light->SetRange(5);
    EXPECT_FLOAT_EQ(LightAttenuationAtDistanceSq(*light, 25), 1.0f / 26.0f);
}
}
