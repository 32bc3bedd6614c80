#include "TestSupport/ShaderAssetSupport.h"

#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"

#include "GfxDevice/GfxDevice.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void ShaderObjects::SetUp()
{
    InitObjectRuntime();
    RegisterClass_Shader();
    RegisterClass_ScriptMapper();
    RunClassRegistrations();
    // As the player starts them: the device's reload event reaches the shaders.
    RunClassInitCallbacks();
    InitManagerContext();
    CreatePersistentManager();
    m_Folder = MakeTemporaryFolder("orbel-shaders-");
}

void ShaderObjects::TearDown()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    m_Mapper = nullptr;
    CleanupPersistentManager();
    GetBuiltinResources().Clear();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(m_Folder);
}

Shader& ShaderObjects::Make(const std::string& text)
{
    Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetScript(text);
    return *shader;
}

std::string ShaderObjects::ReadSource(const char* relativePath)
{
    std::ifstream file(std::string(ORBEL_SHADER_SOURCES_DIR) + "/" + relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(file.good() || file.eof()) << relativePath;
    return text.str();
}

Shader* ShaderObjects::InstallErrorShader()
{
    Shader* written = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    written->SetScriptTextRaw(ReadSource("Builtin/Internal-ErrorShader.shader"));
    SerializedFileWriter writer;
    writer.GetOptions().engineVersion = "built-in data";
    writer.AddObject(written, 17);
    EXPECT_TRUE(writer.WriteToFile(PathOf("builtin")));
    DeleteObjectNow(written);
    GetPersistentManager().SetPathRemap("library/orbel default resources", PathOf("builtin"));
    FillBuiltinResources();
    return Shader::GetErrorShader();
}

ScriptMapper& ShaderObjects::InstallScriptMapper()
{
    if (!m_Mapper)
    {
        m_Mapper = static_cast<ScriptMapper*>(Object::CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperIndex, m_Mapper);
    }
    return *m_Mapper;
}

bool DrawQuadThroughPass(Material& material, int pass, float normalZ, uint8_t outPixel[4])
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, 32, 32);
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    if (material.SetPass(pass, 0) == nullptr)
        return false;
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& corner : corners)
    {
        device.ImmediateNormal(0, 0, normalZ);
        device.ImmediateTexCoordAll(0.5f, 0.5f, 0);
        device.ImmediateVertex(corner[0], corner[1], 0);
    }
    device.ImmediateEnd();
    return device.CaptureScreenshot(16, 16, 1, 1, outPixel);
}
