// The data builder's engine assets: the default spot-light cookie in the built-in resources at
// its table ID and name, and the "Diffuse" shader in the first shared assets, listed by the
// script mapper that mainData holds and taken by the default material.
#include "DemoData/DemoDataWriter.h"
#include "HeadlessDevice.h"
#include "RegisterCoreEngineClasses.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class DemoEngineAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/demobuiltinXXXXXX";
        m_Folder = mkdtemp(name);
        InitObjectRuntime();
        RegisterCoreEngineClasses();
        RegisterClass_Shader();
        RegisterClass_ScriptMapper();
        RegisterClass_Material();
        RegisterClass_Texture2D();
        RunClassRegistrations();
        InitManagerContext();
        std::string error;
        ASSERT_TRUE(WriteDemoDataFolder(m_Folder, DemoDataOptions(), &error)) << error;
        CreatePersistentManager();
    }
    void TearDown() override
    {
        SetManagerInContext(kScriptMapperIndex, nullptr);
        GetBuiltinResources().Clear();
        CleanupPersistentManager();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
    }
    // The instance ID of the first object of the class in the folder's file, 0 for none.
    int FirstStoredObject(const char* fileName, int classID) const
    {
        PersistentManager& persistent = GetPersistentManager();
        const std::string path = m_Folder + "/" + fileName;
        int32_t localID = 0;
        persistent.Lock();
        if (SerializedDataFile* file = persistent.OpenSerializedFile(persistent.PathToFileIndex(path)))
            for (const SerializedObjectEntry& entry : file->GetObjects())
                if (entry.classID == classID && localID == 0)
                    localID = entry.localID;
        persistent.Unlock();
        return localID == 0 ? 0 : persistent.InstanceIDFromPathAndLocalID(path, localID);
    }

    std::string m_Folder;
};

TEST_F(DemoEngineAssetsTest, TheDefaultSpotCookieIsASoftDiscDarkAtTheRim)
{
    // The engine reads its resources under their library name, as the player maps it.
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/orbel default resources", m_Folder + "/" + kBuiltinResourcesDataFileName);
    Texture2D* cookie = PPtr<Texture2D>(persistent.InstanceIDFromPathAndLocalID("Library/orbel default resources", 10001)).Resolve();
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(cookie->GetDataWidth(), 64);
    EXPECT_EQ(cookie->GetDataHeight(), 64);
    EXPECT_EQ(cookie->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_GT(cookie->GetMipmapCount(), 1);
    const uint8_t* texels = cookie->GetRawImageData();
    ASSERT_NE(texels, nullptr);
    EXPECT_GE(texels[32 * 64 + 32], 250) << "full in the middle";
    EXPECT_EQ(texels[32 * 64 + 0], 0) << "dark at the rim";
    EXPECT_EQ(texels[0], 0) << "and in the corners";
    EXPECT_LT(texels[32 * 64 + 48], texels[32 * 64 + 40]) << "falling off outwards";

    // The render settings ask for it by the table's name.
    FillBuiltinResources();
    EXPECT_EQ(GetBuiltinResources().GetResource<Texture2D>("Soft.psd"), cookie);
}

TEST_F(DemoEngineAssetsTest, DiffuseLivesInTheFirstSharedAssetsAndTheScriptMapperFindsIt)
{
    // The shader builds its passes for the device when it loads.
    ASSERT_TRUE(StartHeadlessDevice(16, 16));
    // mainData names the shared assets by their file name, beside it in the folder.
    GetPersistentManager().SetPathRemap("sharedassets0.assets", m_Folder + "/sharedassets0.assets");
    auto* mapper = static_cast<ScriptMapper*>(LoadObjectByInstanceID(FirstStoredObject("mainData", ScriptMapper::kClassID)));
    ASSERT_NE(mapper, nullptr);
    Shader* diffuse = mapper->FindShader("Diffuse");
    ASSERT_NE(diffuse, nullptr);
    ObjectFileIdentifier where;
    ASSERT_TRUE(GetPersistentManager().GetRemapper().FileIdentifierOfInstanceID(diffuse->GetInstanceID(), where));
    EXPECT_EQ(std::filesystem::path(GetPersistentManager().FileIndexToPath(where.serializedFileIndex)).filename(), "sharedassets0.assets");
    EXPECT_EQ(diffuse->GetName(), std::string("Diffuse"));

    SetManagerInContext(kScriptMapperIndex, mapper);
    Material* material = Material::GetDefaultMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShaderReference().Resolve(), diffuse);
    // The shader's defaults come with the material's saved values.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(FastPropertyName("_Color")), 1u);
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs.count(FastPropertyName("_MainTex")), 1u);
    EXPECT_EQ(material->GetTag("RenderType", true, ""), "Opaque");
    DeleteObjectNow(material);
    StopHeadlessDevice();
}
} // namespace
