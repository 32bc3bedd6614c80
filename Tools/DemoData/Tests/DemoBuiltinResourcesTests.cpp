// The data builder's engine assets: the default spot-light cookie, the built-in font, the GUI skin and the
// engine's script assets in the built-in resources at their table IDs, the table's answers over that file, and the
// "Diffuse" shader in the first shared assets, listed by the script mapper that mainData holds and
// taken by the default material.
#include "DemoData/DemoDataWriter.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/LogCapture.h"
#include "RegisterCoreEngineClasses.h"

#include "IMGUI/GUIResources.h"
#include "IMGUI/GUIStyle.h"
#include "Images/TextureFormat.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"
#include "TestSupport/TempFolder.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/Cache/MemoryCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The tests look objects up under this spelling but set the path remap with a small "l"; both have
// to lead to the same file.
const char* const kBuiltinLibraryPath = "Library/orbel default resources";

// Gives each test a freshly written data folder and an engine started just far enough to load
// objects from it. Nothing is mapped yet: a test sets the path remaps it needs before its first
// lookup.
class DemoEngineAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("demobuiltin");
        // The register calls only make the classes known; RunClassRegistrations below has to
        // follow the last of them, and the object runtime has to be up before the first.
        InitObjectRuntime();
        RegisterCoreEngineClasses();
        RegisterScriptHostClasses();
        RegisterClass_Shader();
        RegisterClass_ScriptMapper();
        RegisterClass_Material();
        RegisterClass_Texture2D();
        RegisterTextClasses();
        RunClassRegistrations();
        InitManagerContext();
        std::string error;
        // A failure here ends SetUp, and GoogleTest then skips the test's body, so no test runs on
        // a half-written folder.
        ASSERT_TRUE(WriteDemoDataFolder(m_Folder, DemoDataOptions(), &error)) << error;
        CreatePersistentManager();
    }
    void TearDown() override
    {
        // One test puts a script mapper loaded from the folder into the manager context. Emptying
        // the slot keeps the context from pointing at an object that the cleanup below destroys.
        SetManagerInContext(kScriptMapperIndex, nullptr);
        // The table is shared by the whole process and holds instance IDs from this test's files,
        // which would mean nothing to the next test.
        GetBuiltinResources().Clear();
        // Taken down in the reverse of SetUp: the persistent manager, then the classes, then the
        // object runtime. The folder is removed last, once the manager that opened its files is
        // gone.
        CleanupPersistentManager();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
    }
    // The instance ID of the first object of the class in the folder's file, 0 for none.
    int FirstStoredObject(const char* fileName, int classID) const
    {
        // Finds a manager object without knowing its local ID, by walking the file's object list.
        // The list is read under the manager's lock, and the local ID found is then turned into an
        // instance ID.
        PersistentManager& persistent = GetPersistentManager();
        const std::string path = m_Folder + "/" + fileName;
        int32_t localID = 0;
        persistent.Lock();
        // A file that does not open is treated like one without such an object: `localID` stays 0
        // and so does the result.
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
    // Resolving the reference loads the texture from the file. Local ID 10001 is the one the table
    // lists as "Soft.psd", as the end of this test shows.
    Texture2D* cookie = PPtr<Texture2D>(persistent.InstanceIDFromPathAndLocalID("Library/orbel default resources", 10001)).Resolve();
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(cookie->GetDataWidth(), 64);
    EXPECT_EQ(cookie->GetDataHeight(), 64);
    EXPECT_EQ(cookie->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_GT(cookie->GetMipmapCount(), 1);
    // One byte a texel, rows one after the other, so row y and column x is at y * 64 + x. The
    // middle is 32 * 64 + 32 = 2080.
    const uint8_t* texels = cookie->GetRawImageData();
    ASSERT_NE(texels, nullptr);
    EXPECT_GE(texels[32 * 64 + 32], 250) << "full in the middle";
    EXPECT_EQ(texels[32 * 64 + 0], 0) << "dark at the rim";
    EXPECT_EQ(texels[0], 0) << "and in the corners";
    // Both are in the middle row, 16 and 8 texels right of the centre, so the farther one must be
    // darker.
    EXPECT_LT(texels[32 * 64 + 48], texels[32 * 64 + 40]) << "falling off outwards";

    // The render settings ask for it by the table's name.
    FillBuiltinResources();
    // The same pointer, not just an equal picture: the name and the local ID lead to one loaded
    // object.
    EXPECT_EQ(GetBuiltinResources().GetResource<Texture2D>("Soft.psd"), cookie);
}

TEST_F(DemoEngineAssetsTest, DiffuseLivesInTheFirstSharedAssetsAndTheScriptMapperFindsIt)
{
    // The shader builds its passes for the device when it loads.
    ORBEL_START_HEADLESS_DEVICE(16, 16);
    // mainData names the shared assets by their file name, beside it in the folder.
    GetPersistentManager().SetPathRemap("sharedassets0.assets", m_Folder + "/sharedassets0.assets");
    // The cast needs no check at run time, since the object was picked by the ScriptMapper class
    // ID.
    auto* mapper = static_cast<ScriptMapper*>(LoadObjectByInstanceID(FirstStoredObject("mainData", ScriptMapper::kClassID)));
    ASSERT_NE(mapper, nullptr);
    Shader* diffuse = mapper->FindShader("Diffuse");
    ASSERT_NE(diffuse, nullptr);
    ObjectFileIdentifier where;
    // Goes back from the loaded shader to the file it came from. A shader of the right name from
    // the built-in resources would pass the lines above but fail here.
    ASSERT_TRUE(GetPersistentManager().GetRemapper().FileIdentifierOfInstanceID(diffuse->GetInstanceID(), where));
    EXPECT_EQ(std::filesystem::path(GetPersistentManager().FileIndexToPath(where.serializedFileIndex)).filename(), "sharedassets0.assets");
    EXPECT_EQ(diffuse->GetName(), std::string("Diffuse"));

    // Has to come before the default material is asked for, as the material gets its shader
    // through the mapper in the context.
    SetManagerInContext(kScriptMapperIndex, mapper);
    Material* material = Material::GetDefaultMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShaderReference().Resolve(), diffuse);
    // The shader's defaults come with the material's saved values.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(FastPropertyName("_Color")), 1u);
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs.count(FastPropertyName("_MainTex")), 1u);
    EXPECT_EQ(material->GetTag("RenderType", true, ""), "Opaque");
    // The material goes before the device its shader was built for is stopped.
    DeleteObjectNow(material);
    StopHeadlessDevice();
}

TEST_F(DemoEngineAssetsTest, TheTerrainSplatShadersLiveInTheBuiltinResourcesAndTheScriptMapperFindsThem)
{
    ORBEL_START_HEADLESS_DEVICE(16, 16);
    PersistentManager& persistent = GetPersistentManager();
    // Both files are mapped because the mapper in mainData refers to shaders in each: "Diffuse" in
    // the shared assets, the terrain's in the built-in resources.
    persistent.SetPathRemap("library/orbel default resources", m_Folder + "/" + kBuiltinResourcesDataFileName);
    persistent.SetPathRemap("sharedassets0.assets", m_Folder + "/sharedassets0.assets");
    auto* mapper = static_cast<ScriptMapper*>(LoadObjectByInstanceID(FirstStoredObject("mainData", ScriptMapper::kClassID)));
    ASSERT_NE(mapper, nullptr);
    // The terrain asks for them by these names; they are stored in the engine's file, not as rows
    // of the table.
    const struct
    {
        const char* name;
        int localID;
    } shaders[] = {{"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", 10500},
                   {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", 10501},
                   {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass", 10502},
                   {"Hidden/TerrainEngine/Details/Vertexlit", 10503},
                   {"Hidden/TerrainEngine/Details/WavingDoublePass", 10504},
                   {"Hidden/TerrainEngine/BillboardTree", 10505},
                   {"Nature/Soft Occlusion", 10506},
                   {"Hidden/Nature/Soft Occlusion Rendertex", 10507}};
    for (const auto& expected : shaders)
    {
        // Adds the shader's name to a failure's message, which would otherwise not tell which row
        // of the loop failed.
        SCOPED_TRACE(expected.name);
        Shader* shader = mapper->FindShader(expected.name);
        ASSERT_NE(shader, nullptr);
        // Comparing instance IDs shows the mapper hands out the very object stored under that
        // local ID, and not another shader of the same name.
        EXPECT_EQ(shader->GetInstanceID(), persistent.InstanceIDFromPathAndLocalID("Library/orbel default resources", expected.localID));
        EXPECT_EQ(std::string(shader->GetName()), expected.name);
        // Depends on the headless device started above, for which the shader builds its passes.
        EXPECT_TRUE(shader->IsSupported());
    }
    StopHeadlessDevice();
}

// The messages logged since the capture began, one per line.
std::string LoggedMessages()
{
    // Gives an empty string when nothing was logged. As all messages are joined, a comparison with
    // one expected line also fails on any extra message.
    std::string text;
    for (const LogCapture::Entry& entry : LogCapture::s_Entries)
        text += entry.message + "\n";
    return text;
}

TEST_F(DemoEngineAssetsTest, TheBuiltinFontIsDynamicDejaVuSansWithItsMaterialAndTexture)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/orbel default resources", m_Folder + "/" + kBuiltinResourcesDataFileName);
    BuiltinResources& table = GetBuiltinResources();
    // Filled after the remap is set, since the rows stand for objects in the file the remap leads
    // to.
    table.Fill();
    Font* font = table.GetResource<Font>("Arial.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontSize(), 16);
    ASSERT_FALSE(font->GetFontNames().empty());
    // The list of names runs from the font's real family to the name it is asked for by, so both
    // ends are checked.
    EXPECT_EQ(font->GetFontNames().front(), "DejaVu Sans") << "the family of the bytes, named first when it loads";
    EXPECT_EQ(font->GetFontNames().back(), "Arial");
    // DejaVu Sans at 16 pixels: an ascent under the size, a line taller than it.
    EXPECT_GT(font->GetAscent(), 12.0f);
    EXPECT_LE(font->GetAscent(), 16.0f);
    EXPECT_GT(font->GetLineSpacingField(), 16.0f);
    EXPECT_LT(font->GetLineSpacingField(), 24.0f);
    Material* material = font->GetMaterial().Resolve();
    ASSERT_NE(material, nullptr);
    // The name "Arial.ttf" stands for three rows, a font, a material and a texture; the class
    // asked for picks the row.
    EXPECT_EQ(table.GetResource<Material>("Arial.ttf"), material);
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_EQ(std::string(material->GetShader()->GetName()), "Text/Font");
    EXPECT_EQ(table.GetResource<Shader>("Font.shader"), material->GetShader());
    Texture2D* texture = table.GetResource<Texture2D>("Arial.ttf");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(font->GetTexture().Resolve(), texture);
    // The material samples the font's own texture, the one that holds the glyphs. If the two
    // differed, text would be drawn from a picture without its letters.
    EXPECT_EQ(material->GetTexture(FastPropertyName("_MainTex")), texture);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    // UTF-16 units without a terminating zero; the length is passed beside them.
    const uint16_t text[] = {'H', 'i'};
    // The font is dynamic, so the characters are asked for before their presence and width are
    // checked.
    EXPECT_TRUE(font->CacheFontForText(text, 2));
    EXPECT_TRUE(font->HasCharacter('H'));
    EXPECT_GT(font->GetCharacterWidth('i'), 0.0f);
}

TEST_F(DemoEngineAssetsTest, TheTableAnswersItsRowsFromTheBuildersFile)
{
    PersistentManager& persistent = GetPersistentManager();
    const std::string path = m_Folder + "/" + kBuiltinResourcesDataFileName;
    // The script assets below are looked up by the real path, the table's rows by the library name
    // that this remap leads to the same file.
    persistent.SetPathRemap("library/orbel default resources", path);
    // The engine's script assets are stored under their rows' IDs.
    const struct
    {
        int localID;
        const char* className;
    } scripts[] = {{11998, "DeveloperConsole"}, {11999, "UserAuthorizationDialog"}, {12000, "Terrain"}, {12001, "GUISkin"}};
    // Asks for the class stored under the ID only, so no script object has to be loaded.
    for (const auto& script : scripts)
        EXPECT_EQ(persistent.ClassIDFromPathAndLocalID(path, script.localID), MonoScript::kClassID) << script.className;

    BuiltinResources& table = GetBuiltinResources();
    // Makes sure the first round of lookups meets a table that has not been filled.
    table.Clear();
    const struct
    {
        int classID;
        const char* fileName;
        // Separate from `logged`, because a lookup can fail in two ways: with a message, or
        // silently, as "Soft.psd" does while the table is empty.
        bool found;
        bool logged;
    } beforeFill[] = {
        // Before the table is filled only three names are looked up, and none is found yet.
        {Shader::kClassID, "Internal-Halo.shader", false, true},
        {Shader::kClassID, "Internal-GUITexture.shader", false, true},
        {Shader::kClassID, "Normal-Diffuse.shader", false, true},
        {Texture2D::kClassID, "Soft.psd", false, false},
        {Shader::kClassID, "Internal-ErrorShader.shader", false, false},
    },
      afterFill[] = {
          {Texture2D::kClassID, "Soft.psd", true, false},
          // The permission dialog's icon.
          {Texture2D::kClassID, "UserAuthorizationDialog/icon.png", true, false},
          // Not a row at all.
          {Shader::kClassID, "Normal-Diffuse.shader", false, true},
          // Rows are kept by exact class: another class, or a base class, finds no row.
          {Shader::kClassID, "Soft.psd", false, true},
          {Texture::kClassID, "Soft.psd", false, true},
          // Names are exact.
          {Texture2D::kClassID, "soft.psd", false, true},
          // A row of a class this build has, whose object the file lacks.
          {Texture2D::kClassID, "WarningSign.psd", false, true},
      };
    // A generic lambda, since the two arrays differ in length and so in type. Its order with Fill
    // matters: the same names give other answers before and after.
    auto check = [&](const auto& cases) {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.fileName);
            // A new capture for each lookup, so a message is counted for the row that caused it.
            LogCapture log;
            Object* found = table.GetResource(c.classID, c.fileName);
            EXPECT_EQ(found != nullptr, c.found);
            const std::string expected =
                c.logged ? std::string("The resource ") + c.fileName + " could not be loaded from the resource file!\n" : std::string();
            EXPECT_EQ(LoggedMessages(), expected);
        }
    };
    check(beforeFill);
    // From here "Soft.psd" is found, while "Normal-Diffuse.shader" still is not, as filling adds
    // no row for it.
    table.Fill();
    EXPECT_EQ(table.GetResourceFile(), "Library/orbel default resources");
    check(afterFill);
    // Every row of a class this build has is entered, sorted by name and then class; the script
    // rows name the file's script assets.
    std::vector<std::string> scriptRows;
    const std::vector<BuiltinResources::Entry>& entries = table.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
        {
            const int order = std::string(entries[i - 1].fileName).compare(entries[i].fileName);
            // The order is strict, so a repeated pair of name and class fails too. Equal names are
            // fine when the class differs: "Arial.ttf" appears once each for the font, its
            // material and its texture, in the order of their class IDs.
            EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entries[i].classID)) << entries[i].fileName;
        }
        if (entries[i].classID == MonoScript::kClassID)
        {
            scriptRows.push_back(entries[i].fileName);
            EXPECT_EQ(entries[i].instanceID, persistent.InstanceIDFromPathAndLocalID(table.GetResourceFile(), entries[i].localFileID));
        }
    }
    // In the order of the names, since the rows are sorted so, and not of their IDs: GUISkin is
    // 12001 but comes second. The extra parentheses keep the commas in the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(scriptRows, (std::vector<std::string>{"DeveloperConsole", "GUISkin", "Terrain", "UserAuthorizationDialog"}));
    // 18 shaders, 32 textures, 3 materials, the font, the skin's behaviour and 4 scripts: the mesh
    // rows wait for their class.
    EXPECT_EQ(entries.size(), 59u);
}
// The GUI's default skin is the built-in "GameSkin/GameSkin.guiskin": a script object of the
// engine's GUISkin script; every skin image row of the table is in the file under its own name
// (the file name without folder and extension), a small picture with transparent corners.
TEST_F(DemoEngineAssetsTest, TheDefaultSkinIsTheBuiltinGUISkinAndItsImagesLoad)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/orbel default resources", m_Folder + "/" + kBuiltinResourcesDataFileName);
    FillBuiltinResources();
    // The cast gives null for a missing skin as well as for an object of another class, so the
    // next line catches both.
    auto* skin = dynamic_cast<MonoBehaviour*>(GetBuiltinSkin(0));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetInstanceID(), persistent.InstanceIDFromPathAndLocalID(kBuiltinLibraryPath, 11000));
    // The skin is a plain behaviour object; what makes it a GUISkin is this reference to the
    // script stored as 12001.
    EXPECT_EQ(skin->GetScriptInstanceID(), persistent.InstanceIDFromPathAndLocalID(kBuiltinLibraryPath, 12001));
    EXPECT_STREQ(skin->GetName(), "GameSkin");

    int images = 0;
    for (const BuiltinResources::Entry& row : GetBuiltinResources().GetEntries())
    {
        // Leaves the skin's own row out, because it is a MonoBehaviour and not a texture, and the
        // textures outside the skin's folder.
        if (row.classID != Texture2D::kClassID || std::strncmp(row.fileName, "GameSkin/", 9) != 0)
            continue;
        SCOPED_TRACE(row.fileName);
        ++images;
        Texture2D* texture = GetBuiltinResources().GetResource<Texture2D>(row.fileName);
        ASSERT_NE(texture, nullptr);
        const std::string file = row.fileName;
        // Cuts the nine characters of "GameSkin/" and the last four, a dot and a three-letter
        // extension. A row of 19 characters for the button leaves 19 - 9 - 4 = 6, "button".
        EXPECT_EQ(texture->GetName(), file.substr(9, file.size() - 9 - 4));
        // Fatal if wrong, because the offsets below count on four bytes a texel with alpha as the
        // last.
        ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
        const int w = texture->GetDataWidth(), h = texture->GetDataHeight();
        const uint8_t* texels = texture->GetRawImageData();
        ASSERT_NE(texels, nullptr);
        EXPECT_EQ(texels[3], 0) << "a transparent corner";
        // The texel in the middle, at four bytes each, plus 3 for its alpha. In a picture of 12 by
        // 12 that is (6 * 12 + 6) * 4 + 3 = 315.
        EXPECT_GT(texels[((h / 2) * w + w / 2) * 4 + 3], 0) << "a visible middle";
    }
    // Also guards the loop itself, which would pass without checking anything if no row matched.
    EXPECT_EQ(images, 26);
}

// The skin's stored fields, read back with the engine's own readers: the behaviour's fields,
// then the font, the twenty styles, the custom styles and the text-editing settings.
struct StoredSkin
{
    PPtr<Object> gameObject, script, font;
    bool enabled = false;
    std::string name;
    // A fixed number of styles, read one after the other with no count before them, unlike the
    // custom styles.
    std::array<GUIStyle, 20> styles;
    // Starts with one style in it, so that finding it empty afterwards shows the read replaced the
    // list and did not just leave it alone.
    std::vector<GUIStyle> customStyles = std::vector<GUIStyle>(1);
    // Both start false and are expected true, so the values can only have come from the file.
    bool doubleClickSelectsWord = false, tripleClickSelectsLine = false;
    ColorRGBAf cursorColor{}, selectionColor{};
    float cursorFlashSpeed = 0;
    // Compared by the test: if they are equal, the fields read account for the whole object.
    size_t bytesRead = 0, bytesStored = 0;
};

// For fields that the stored data pads after, here flags and strings. Without the step to the
// aligned position the next field would be read out of the padding, and everything after it would
// be shifted.
template<class T> void TransferAligned(BinaryReadTransfer& transfer, T& value, const char* name)
{
    transfer.Transfer(value, name);
    transfer.Align();
}

// The object's bytes as the file holds them, read with references resolved in that file.
bool ReadStoredSkin(PersistentManager& persistent, const std::string& path, int32_t localID, StoredSkin& skin)
{
    // Reads the object field by field without creating it: the manager's object list gives the
    // place and size of its bytes, which are then taken straight from the file on disk. `path` is
    // that file's real path, while the index is looked up under the library name.
    persistent.Lock();
    const int fileIndex = persistent.PathToFileIndex(kBuiltinLibraryPath);
    // Zeroed, so an ID the file does not have ends in the class check below and returns false.
    SerializedObjectEntry stored{};
    if (SerializedDataFile* file = persistent.OpenSerializedFile(fileIndex))
        for (const SerializedObjectEntry& entry : file->GetObjects())
            if (entry.localID == localID)
                stored = entry;
    persistent.Unlock();
    if (stored.classID != MonoBehaviour::kClassID)
        return false;
    std::vector<uint8_t> bytes(size_t(stored.byteSize));
    // Binary mode keeps the bytes as they are; a text stream may translate line ends on some
    // platforms.
    std::ifstream in(path, std::ios::binary);
    in.seekg(stored.byteStart);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A read that comes up short sets the stream's fail bit, so a truncated file is reported here
    // and not decoded.
    if (!in.good())
        return false;

    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(kTransferFileReferences);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    // The stored references are relative to the file that holds them. Making it the active file
    // while the fields are read lets them turn into instance IDs, and the pop after the last field
    // puts the former state back.
    persistent.PushActiveFile(fileIndex);
    // The calls from here on follow the order of the stored bytes, not that of StoredSkin's
    // members: the flash speed, for one, lies between the two colours. Swapping two of them would
    // read each from the other's bytes.
    transfer.Transfer(skin.gameObject, "m_GameObject");
    TransferAligned(transfer, skin.enabled, "m_Enabled");
    transfer.Transfer(skin.script, "m_Script");
    TransferAligned(transfer, skin.name, "m_Name");
    transfer.Transfer(skin.font, "m_Font");
    for (GUIStyle& style : skin.styles)
        transfer.Transfer(style, "style");
    transfer.Transfer(skin.customStyles, "m_CustomStyles");
    TransferAligned(transfer, skin.doubleClickSelectsWord, "m_DoubleClickSelectsWord");
    TransferAligned(transfer, skin.tripleClickSelectsLine, "m_TripleClickSelectsLine");
    transfer.Transfer(skin.cursorColor, "m_CursorColor");
    transfer.Transfer(skin.cursorFlashSpeed, "m_CursorFlashSpeed");
    transfer.Transfer(skin.selectionColor, "m_SelectionColor");
    persistent.PopActiveFile();
    skin.bytesRead = transfer.GetReader().End();
    skin.bytesStored = bytes.size();
    return true;
}

std::array<float, 4> Channels(const ColorRGBAf& c)
{
    // An array can be compared as a whole by EXPECT_EQ, which also prints its four values on
    // failure.
    return {c.r, c.g, c.b, c.a};
}

TEST_F(DemoEngineAssetsTest, TheBuiltinSkinsStoredStylesDrawWithItsOwnImages)
{
    const std::string path = m_Folder + "/" + kBuiltinResourcesDataFileName;
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/orbel default resources", path);
    // Turns the table's local IDs into the instance IDs that the references hold. Zero is passed
    // through, as it means no object, and so a style without a background compares equal to an
    // empty reference.
    auto idOf = [&](int32_t localID) { return localID == 0 ? 0 : persistent.InstanceIDFromPathAndLocalID(kBuiltinLibraryPath, localID); };
    StoredSkin skin;
    ASSERT_TRUE(ReadStoredSkin(persistent, path, 11000, skin));
    // A field missing from the reader, or read at the wrong size, shows up here even if the values
    // before it look right.
    EXPECT_EQ(skin.bytesRead, skin.bytesStored) << "every stored byte read, none past the end";
    EXPECT_EQ(skin.gameObject.GetInstanceID(), 0);
    EXPECT_TRUE(skin.enabled);
    EXPECT_EQ(skin.script.GetInstanceID(), idOf(12001));
    EXPECT_EQ(skin.font.GetInstanceID(), idOf(10102)) << "the built-in font";
    EXPECT_TRUE(skin.customStyles.empty());
    EXPECT_TRUE(skin.doubleClickSelectsWord);
    EXPECT_TRUE(skin.tripleClickSelectsLine);
    EXPECT_EQ(Channels(skin.cursorColor), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(skin.cursorFlashSpeed, -1.0f);
    EXPECT_EQ(Channels(skin.selectionColor), (std::array<float, 4>{0.5f, 0.5f, 1, 1}));

    // Styles in the skin's order; backgrounds by the table's local IDs (0: none).
    const struct
    {
        // Given in each row because the list has gaps: the styles 13, 14, 17 and 18 are not
        // checked here.
        int index;
        const char* name;
        int32_t normal, hover, active, onNormal;
        // The vertical slider's thumb uses the same three images as the horizontal one, so its
        // borders move from left and right to top and bottom, and its fixed size from the height
        // to the width.
        std::array<int, 4> border; // left, right, top, bottom
        float fixedWidth, fixedHeight;
        bool wordWrap, stretchWidth, stretchHeight;
        // The text field and the text area are the only rows with 1. They share their images too,
        // and differ just in word wrap.
        int clipping;
    } cases[] = {
        {0, "box", 11001, 0, 0, 0, {6, 6, 6, 6}, 0, 0, false, true, false, 0},
        {1, "button", 11006, 11003, 11002, 11005, {6, 6, 6, 4}, 0, 0, false, true, false, 0},
        {2, "toggle", 11018, 11014, 11013, 11016, {14, 0, 14, 0}, 0, 0, false, true, false, 0},
        {3, "label", 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0, true, true, false, 0},
        {4, "textfield", 11024, 11026, 0, 11025, {3, 3, 3, 3}, 0, 0, false, true, false, 1},
        {5, "textarea", 11024, 11026, 0, 11025, {3, 3, 3, 3}, 0, 0, true, true, false, 1},
        {6, "window", 11023, 0, 0, 11022, {8, 8, 18, 8}, 0, 0, false, true, false, 0},
        {7, "horizontalslider", 11009, 0, 0, 0, {3, 3, 0, 0}, 0, 12, false, true, false, 0},
        {8, "horizontalsliderthumb", 11011, 11012, 11010, 0, {4, 4, 0, 0}, 0, 12, false, true, false, 0},
        {9, "verticalslider", 11021, 0, 0, 0, {0, 0, 3, 3}, 12, 0, false, false, true, 0},
        {10, "verticalsliderthumb", 11011, 11012, 11010, 0, {0, 0, 4, 4}, 12, 0, false, false, true, 0},
        {11, "horizontalscrollbar", 11008, 0, 0, 0, {9, 9, 0, 0}, 0, 15, false, true, false, 0},
        {12, "horizontalscrollbarthumb", 11007, 0, 0, 0, {6, 6, 6, 6}, 0, 13, false, true, false, 0},
        {15, "verticalscrollbar", 11020, 0, 0, 0, {0, 0, 9, 9}, 15, 0, false, false, true, 0},
        {16, "verticalscrollbarthumb", 11019, 0, 0, 0, {6, 6, 6, 6}, 13, 0, false, false, true, 0},
        {19, "scrollview", 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0, false, true, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A reference into the skin that was read, so the loop looks at the stored values and not
        // at a style the engine has loaded.
        const GUIStyle& style = skin.styles[size_t(c.index)];
        EXPECT_EQ(style.m_Name, c.name);
        EXPECT_EQ(style.m_Normal.m_Background.GetInstanceID(), idOf(c.normal));
        EXPECT_EQ(style.m_Hover.m_Background.GetInstanceID(), idOf(c.hover));
        EXPECT_EQ(style.m_Active.m_Background.GetInstanceID(), idOf(c.active));
        // Background references are compared by ID alone here, which loads no texture.
        EXPECT_EQ(style.m_OnNormal.m_Background.GetInstanceID(), idOf(c.onNormal));
        const RectOffset& b = style.m_Border;
        EXPECT_EQ((std::array<int, 4>{b.m_Left, b.m_Right, b.m_Top, b.m_Bottom}), c.border);
        EXPECT_EQ(style.m_FixedWidth, c.fixedWidth);
        EXPECT_EQ(style.m_FixedHeight, c.fixedHeight);
        EXPECT_EQ(style.m_WordWrap, c.wordWrap);
        EXPECT_EQ(style.m_StretchWidth, c.stretchWidth);
        EXPECT_EQ(style.m_StretchHeight, c.stretchHeight);
        EXPECT_EQ(style.m_TextClipping, c.clipping);
        EXPECT_EQ(style.m_Font.GetInstanceID(), 0) << "the skin's font stands for the styles'";
    }
    // The button's image resolves to the drawn "button" picture; the window's title sits above
    // its content.
    Texture2D* button = skin.styles[1].m_Normal.m_Background.Resolve();
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetName(), "button");
    EXPECT_EQ(skin.styles[1].m_Alignment, 4) << "middle centre";
    EXPECT_EQ(skin.styles[6].m_ContentOffset.y, -18.0f);
    // With a padding of 20 and an offset of -18 the title starts 20 - 18 = 2 below the window's
    // top edge, within the 18 that the top border takes up, while the content starts at 20.
    EXPECT_EQ(skin.styles[6].m_Padding.m_Top, 20);
}
} // namespace
