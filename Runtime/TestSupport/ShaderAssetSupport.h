#pragma once

// Shader assets in tests: the object runtime with the shader classes, a persistent manager and
// a folder of the test's own, and the built-in error shader installed the way the player gets
// it (the project's source text written into a built-in resources file).

#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/Shader.h"
#include "Shaders/Vexil/PassRenderContext.h"

#include <string>
#include <vector>

class Material;
class ScriptMapper;

class ShaderObjects
{
public:
    void SetUp();
    void TearDown();

    // A shader made from code with the text (parsed on the way).
    Shader& Make(const std::string& text);
    // A project shader source, relative to the sources folder ("Builtin/BlitCopy.shader").
    static std::string ReadSource(const char* relativePath);
    // The error shader from the project's source, through the built-in resources table.
    Shader* InstallErrorShader();
    // A script mapper in the manager context.
    ScriptMapper& InstallScriptMapper();
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }

private:
    std::string m_Folder;
    ScriptMapper* m_Mapper = nullptr;
};

// Tests of shader assets on the suite's device: the objects set up and taken down around each.
class ShaderObjectsTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        m_Objects.SetUp();
    }
    void TearDown() override
    {
        m_Objects.TearDown();
        ShaderDeviceTest::TearDown();
    }
    ShaderObjects m_Objects;
};

// Clears a 32 x 32 viewport to opaque black, applies the material's pass and draws the quad
// (-1, -1) to (1, 1) at z = 0 with the normal (0, 0, normalZ) and texture coordinate (0.5, 0.5)
// under the device's current matrices; answers the pixel at (16, 16). False when the pass gave
// no channel binding (nothing drawn).
bool DrawQuadThroughPass(Material& material, int pass, float normalZ, uint8_t outPixel[4]);

// Scene facts for passes, as the camera module gives them: the fog mode only, no camera.
class SceneFogContext : public Vexil::IPassRenderContext
{
public:
    int fogMode = 0;
    int GetSceneFogMode() override { return fogMode; }
    bool GetCurrentCamera(Vexil::PassCameraInfo&) override { return false; }
    bool GetActiveRenderTextureSize(int&, int&) override { return false; }
    void* GetTemporaryTexture(int, int, int, int, int, int, int) override { return nullptr; }
    void ReleaseTemporaryTexture(void*) override {}
    void GrabScreen(void*, int, int, int, int) override {}
    void PublishGrabTexture(void*, FastPropertyName) override {}
};
