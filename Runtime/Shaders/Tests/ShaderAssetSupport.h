#pragma once

// Shader assets in tests: the object runtime with the shader classes, a persistent manager and
// a folder of the test's own, and the built-in error shader installed the way the player gets
// it (the project's source text written into a built-in resources file).

#include "ShaderTestSupport.h"

#include "Shaders/Shader.h"

#include <string>
#include <vector>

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
