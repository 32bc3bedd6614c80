#pragma once
// The object runtime with the scene classes, the camera and the graphics settings (whose class
// hook makes the render manager), a 1024 x 768 window, and render textures as a test class of
// their own: an object of class 84 whose size and surfaces the test sets.

#include "LogCapture.h"
#include "SceneRuntime.h"

#include "Camera/Camera.h"
#include "Camera/CameraTargets.h"
#include "ObjectModel/EditorExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RenderManager;

// Stands for a render texture: class 84 with the size and surfaces a test gives it. One that
// cannot be created answers no target.
class RenderTexture : public EditorExtension
{
    ORBEL_CLASS(RenderTexture, EditorExtension, 84)
    RenderTexture(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    CameraTargetInfo info;
    bool creatable = true;
};
ORBEL_DECLARE_CLASS_ENTRY(RenderTexture);

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform and a Camera at the position.
    Camera& MakeCamera(const char* name, const Vector3f& position = {0, 0, 0});
    RenderTexture& MakeRenderTexture(int width, int height);
    static RenderManager& Manager();
    static bool LoggedError(const std::string& text);

    std::unique_ptr<LogCapture> m_Log;
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f);
void ExpectRect(const Rectf& expected, const Rectf& actual, float tolerance = 1e-4f);
