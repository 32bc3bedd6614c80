#pragma once
// The object runtime with the scene classes, the camera, render textures and the graphics
// settings (whose class hook makes the render manager), a 1024 x 768 window, and a target slot
// of the tests' own that answers the size and surfaces a test gives each render texture.

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Camera/Camera.h"
#include "Camera/CameraTargets.h"
#include "Textures/RenderTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RenderManager;

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Classes registered with the fixture's own.
    virtual void RegisterMoreClasses() {}

    // An active game object with a Transform and a Camera at the position.
    Camera& MakeCamera(const char* name, const Vector3f& position = {0, 0, 0});
    // A render texture of that size, answered by the tests' slot with that size and no surfaces
    // until the test gives it some (TargetInfo) or makes it one that cannot be created.
    RenderTexture& MakeRenderTexture(int width, int height);
    static CameraTargetInfo& TargetInfo(const RenderTexture& texture);
    static void SetTargetCreatable(const RenderTexture& texture, bool creatable);
    static RenderManager& Manager();
    static bool LoggedError(const std::string& text);

    std::unique_ptr<LogCapture> m_Log;
};

class Light;
// An active game object with a Transform and a Light of the type at the position.
Light& MakeSceneLight(int type, const Vector3f& position = {0, 0, 0});

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f);
void ExpectRect(const Rectf& expected, const Rectf& actual, float tolerance = 1e-4f);
