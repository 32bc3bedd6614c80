/*
 * Starts and stops the scene runtime around each camera test and makes the cameras, lights and
 * render textures it needs. Render textures have no device surfaces here: the camera code asks
 * gTargetTextures, which answers from what the test stored through MakeRenderTexture, TargetInfo
 * and SetTargetCreatable. That object is global and outlives the tests, so TearDown unhooks and
 * empties it.
 */
#include "TestSupport/CameraTestSupport.h"

#include "Camera/Light.h"

#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PlayerSettings.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <map>
#include <set>
#include <vector>

namespace
{
// Answers the size and surfaces the test gave each of its render textures.
struct TestTargetTextures : ICameraTargetTextures
{
    // An unknown texture and one marked uncreatable both give false, with out left untouched.
    bool GetTargetInfo(Object& texture, CameraTargetInfo& out) override
    {
        const auto found = infos.find(texture.GetInstanceID());
        if (found == infos.end() || uncreatable.count(texture.GetInstanceID()) != 0)
            return false;
        out = found->second;
        return true;
    }
    std::map<int, CameraTargetInfo> infos;
    // Kept apart from infos, so a texture made creatable again still has its earlier size and
    // surfaces.
    std::set<int> uncreatable;
};
TestTargetTextures gTargetTextures;
} // namespace

void CameraTest::SetUp()
{
    // The log capture begins before the runtime starts and ends after it stops, so messages from
    // both are caught.
    m_Log = std::make_unique<LogCapture>();
    RegisterMoreClasses();
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                       &RegisterClass_Transform, &RegisterCameraClasses, &RegisterClass_GraphicsSettings, &RegisterClass_PlayerSettings,
                       &RegisterClass_Texture, &RegisterClass_RenderTexture});
    SetCameraTargetTextures(&gTargetTextures);
    ASSERT_NE(GetRenderManagerPtr(), nullptr);
    Manager().SetWindowRect({0, 0, 1024, 768});
}

void CameraTest::TearDown()
{
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
    // The IDs are collected first and each is looked up again, because destroying a hierarchy also
    // removes children whose IDs may come later in the list.
    for (int instanceID : gameObjects)
        if (Object* object = FindObjectByInstanceID(instanceID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    SetCameraTargetTextures(nullptr);
    // Entries left behind would answer for a later test's texture that happened to get the same
    // instance ID.
    gTargetTextures.infos.clear();
    gTargetTextures.uncreatable.clear();
    StopSceneRuntime();
    DestroyMessageHandler();
    m_Log.reset();
}

Camera& CameraTest::MakeCamera(const char* name, const Vector3f& position)
{
    static const char* const kComponents[] = {"Transform", "Camera", nullptr};
    GameObject& gameObject = CreateGameObject(name, kComponents);
    gameObject.GetComponent<Transform>()->SetPosition(position);
    return *gameObject.GetComponent<Camera>();
}

RenderTexture& CameraTest::MakeRenderTexture(int width, int height)
{
    RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
    texture->SetWidth(width);
    texture->SetHeight(height);
    // The size goes to both the texture and the slot's answer; changing one later does not change
    // the other.
    CameraTargetInfo& info = TargetInfo(*texture);
    info.width = width;
    info.height = height;
    return *texture;
}

CameraTargetInfo& CameraTest::TargetInfo(const RenderTexture& texture)
{
    // Creates a default entry when the texture has none, so merely asking makes GetTargetInfo
    // succeed for it. The reference stays valid as further textures are added.
    return gTargetTextures.infos[texture.GetInstanceID()];
}

void CameraTest::SetTargetCreatable(const RenderTexture& texture, bool creatable)
{
    if (creatable)
        gTargetTextures.uncreatable.erase(texture.GetInstanceID());
    else
        gTargetTextures.uncreatable.insert(texture.GetInstanceID());
}

RenderManager& CameraTest::Manager()
{
    return GetRenderManager();
}

// Matches any part of a message, so a short text may also hit an unrelated error.
bool CameraTest::LoggedError(const std::string& text)
{
    for (const std::string& error : LoggedErrors())
        if (error.find(text) != std::string::npos)
            return true;
    return false;
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Compares width and height rather than the far corner, so each of the four values has its own
// tolerance.
void ExpectRect(const Rectf& expected, const Rectf& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.width, actual.width, tolerance);
    EXPECT_NEAR(expected.height, actual.height, tolerance);
}

Light& MakeSceneLight(int type, const Vector3f& position)
{
    const char* const components[] = {"Transform", "Light", nullptr};
    GameObject& gameObject = CreateGameObject("Light", components);
    gameObject.GetComponent<Transform>()->SetPosition(position);
    // The game object owns the light, so the reference ends when TearDown destroys the scene's
    // objects.
    Light& light = *gameObject.GetComponent<Light>();
    light.SetType(type);
    return light;
}
