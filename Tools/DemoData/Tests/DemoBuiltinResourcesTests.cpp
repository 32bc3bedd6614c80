// The data builder's built-in resources file: the default spot-light cookie at its table ID.
#include "DemoData/DemoDataWriter.h"
#include "RegisterCoreEngineClasses.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
TEST(DemoBuiltinResourcesTest, TheDefaultSpotCookieIsASoftDiscDarkAtTheRim)
{
    char name[] = "/tmp/demobuiltinXXXXXX";
    const std::string folder = mkdtemp(name);
    InitObjectRuntime();
    RegisterCoreEngineClasses();
    RegisterClass_Shader();
    RegisterClass_ScriptMapper();
    RegisterClass_Texture2D();
    RunClassRegistrations();
    InitManagerContext();
    std::string error;
    ASSERT_TRUE(WriteDemoDataFolder(folder, DemoDataOptions(), &error)) << error;

    CreatePersistentManager();
    PersistentManager& persistent = GetPersistentManager();
    const std::string path = folder + "/" + kBuiltinResourcesDataFileName;
    Texture2D* cookie = PPtr<Texture2D>(persistent.InstanceIDFromPathAndLocalID(path, 10001)).Resolve();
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

    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(folder);
}
} // namespace
