/*
 * Gives GUI tests their classes, scene objects, fonts and a built-in resources file written on the
 * spot. One fixture runs on the plain camera runtime, the other on the headless device; both clear
 * the component requirement tables after the base set-up and flush the text mesh generator before
 * the base tear-down. Test elements report their draws through two globals, so a test reads those
 * after rendering. Built-in objects go the other way: a test makes them in code, and they come
 * back loaded from the file through the resource table.
 */
#include "GUIElementTestSupport.h"
#include "GUIElementDeviceFixture.h"

#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"

#include "Meshes/Mesh.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"

#include <cstring>
#include <fstream>
#include <iterator>

// GUIElementTest::SetUp empties this list, but the device fixture does not, and neither resets
// gLastDrawRect, which means something only after a draw in the same test.
std::vector<std::string> gDrawnElements;
Rectf gLastDrawRect{0, 0, 0, 0};

ORBEL_IMPLEMENT_CLASS(TestRectElement)

void TestRectElement::RenderGUIElement(const Rectf& cameraRect)
{
    gDrawnElements.push_back(GetGameObject().GetName());
    gLastDrawRect = cameraRect;
}

// Takes ownership of the objects: once the file is written they are deleted, so the caller's
// pointers must not be used afterwards.
void InstallBuiltinResources(const std::vector<BuiltinResourceObject>& objects, const std::string& folder)
{
    // The rows must exist before anything is written, since each object's local ID is looked up in
    // them.
    BuiltinResources& table = GetBuiltinResources();
    if (!table.IsReady())
        FillBuiltinResources();
    SerializedFileWriter writer;
    writer.GetOptions().engineVersion = "built-in data";
    for (const BuiltinResourceObject& entry : objects)
    {
        // 0 means no row was found. File name and class must both match, as one without the other
        // does not identify a row.
        int localID = 0;
        for (const BuiltinResources::Entry& row : table.GetEntries())
            if (std::strcmp(row.fileName, entry.fileName) == 0 && row.classID == entry.object->GetClassID())
                localID = row.localFileID;
        ASSERT_NE(localID, 0) << entry.fileName << " is no row of the table";
        writer.AddObject(entry.object, localID);
    }
    const std::string path = folder + "/builtin";
    ASSERT_TRUE(writer.WriteToFile(path));
    // Deletion waits until the write is done because the writer was handed pointers to these
    // objects.
    for (const BuiltinResourceObject& entry : objects)
        DeleteObjectNow(entry.object);
    // The remap has to precede the refill, so that the table's path already leads to the new file.
    GetPersistentManager().SetPathRemap("library/orbel default resources", path);
    table.Clear();
    FillBuiltinResources();
}

std::string ReadBuiltinShaderText(const char* fileName)
{
    // Stream buffer iterators keep whitespace and line ends as they are. A file that cannot be
    // opened yields an empty string, which fails the expectation below but is still returned.
    std::ifstream in(std::string(ORBEL_TEST_SOURCE_DIR) + "/../../../Tools/DemoData/Shaders/Builtin/" + fileName);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << fileName;
    return text;
}

void RegisterGUIElementTestClasses()
{
    RegisterTextClasses();
    RegisterGUIElementClasses();
    RegisterClass_TestRectElement();
}

void GUIElementTest::RegisterMoreClasses()
{
    RegisterClass_Texture2D();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    RegisterGUIElementTestClasses();
}

void GUIElementTest::SetUp()
{
    CameraTest::SetUp();
    ClearComponentRequirementTables();
    gDrawnElements.clear();
}

void GUIElementTest::TearDown()
{
    TextMeshGenerator::Flush();
    CameraTest::TearDown();
}

TestRectElement& GUIElementTest::MakeElement(const char* name, const Rectf& rect, float depth, unsigned layer)
{
    // The null entry ends the component list.
    static const char* const kComponents[] = {"Transform", "TestRectElement", nullptr};
    GameObject& gameObject = CreateGameObject(name, kComponents);
    gameObject.SetLayer(layer);
    gameObject.GetComponent<Transform>()->SetLocalPosition({0, 0, depth});
    TestRectElement& element = *gameObject.GetComponent<TestRectElement>();
    element.rect = rect;
    return element;
}

GUIText& GUIElementTest::MakeText(const char* name, const char* text, const Vector3f& position)
{
    static const char* const kComponents[] = {"Transform", "GUIText", nullptr};
    GameObject& gameObject = CreateGameObject(name, kComponents);
    gameObject.GetComponent<Transform>()->SetLocalPosition(position);
    GUIText& guiText = *gameObject.GetComponent<GUIText>();
    guiText.SetText(text);
    return guiText;
}

GUILayer& GUIElementTest::AddLayer(Camera& camera)
{
    std::string error;
    Component* layer = AddComponentByClassID(camera.GetGameObject(), GUILayer::kClassID, &error);
    EXPECT_NE(layer, nullptr) << error;
    return *static_cast<GUILayer*>(layer);
}

Font& MakeBoxFont(float advance, float height)
{
    std::vector<CharacterInfo> glyphs;
    for (int ch = 'a'; ch <= 'z'; ++ch)
    {
        CharacterInfo info;
        info.index = ch;
        info.width = advance;
        // The negative height makes the glyph run down from its top at 0: advance 6 and height 8
        // give {0, 0, 6, -8}. With UVs over the whole texture, a plain white texture draws each
        // glyph as a solid box.
        info.vert = Rectf{0, 0, advance, -height};
        info.uv = Rectf{0, 0, 1, 1};
        glyphs.push_back(info);
    }
    Font& font = *static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font.AssignNewInstanceID();
    // Reset comes before the setters so it cannot undo them, and OnLoadedOrCreated comes last,
    // when the glyphs, spacing and material are in place.
    font.Reset();
    font.SetCharacterRects(glyphs);
    font.SetLineSpacing(height);
    font.SetPixelScale(1.0f);
    font.SetMaterial(PPtr<Material>(CreateObjectFromCode<Material>()));
    font.OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}

void GUIElementDeviceTest::RegisterMoreClasses()
{
    CameraDeviceTest::RegisterMoreClasses();
    RegisterClass_Texture2D();
    RegisterGUIElementTestClasses();
}

void GUIElementDeviceTest::SetUp()
{
    CameraDeviceTest::SetUp();
    ClearComponentRequirementTables();
}

void GUIElementDeviceTest::TearDown()
{
    TextMeshGenerator::Flush();
    // Leaves no entries pointing at objects from this test's file for the next test to pick up.
    GetBuiltinResources().Clear();
    CameraDeviceTest::TearDown();
}
