// The GUI text element without a device: defaults, the stored form and its reading back from a
// level, hostile stored values, screen rects in both modes per anchor and alignment, and the
// choice of font and material with the default font's two messages.
#include "GUIElementTestSupport.h"

#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Text/TextMeshGenerator.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"
#include "Text/Font.h"
#include "Textures/Texture2D.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
class GUITextTest : public GUIElementTest
{
protected:
    void SetUp() override
    {
        GUIElementTest::SetUp();
        m_Font = &MakeBoxFont(10, 10);
    }
    void TearDown() override
    {
        GetBuiltinResources().Clear();
        GUIElementTest::TearDown();
    }
    // "ab" in the box font: a block 20 wide and 10 high.
    GUIText& MakeBlock(const Vector3f& position)
    {
        GUIText& text = MakeText("Title", "ab", position);
        text.SetFont(PPtr<Font>(m_Font));
        return text;
    }
    // A font of 8-pixel glyphs under "Arial.ttf" in the built-in resources, with its material
    // under the same name when asked.
    void InstallBuiltinFont(bool withMaterial)
    {
        Font& font = MakeBoxFont(8, 8);
        Material* material = font.GetMaterial().Resolve();
        std::vector<BuiltinResourceObject> objects = {{"Arial.ttf", &font}};
        if (withMaterial)
            objects.push_back({"Arial.ttf", material});
        else
            font.SetMaterial(PPtr<Material>());
        InstallBuiltinResources(objects, m_Folder.Path());
    }
    Font* m_Font = nullptr;
    ScopedTempFolder m_Folder;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST_F(GUITextTest, ANewTextHasTheDefaultsAndTheStoredFormKeepsItsOrder)
{
    GUIText& text = MakeText("Title", "", {0, 0, 0});
    EXPECT_EQ(text.GetText(), "");
    EXPECT_EQ(text.GetAnchor(), 0);
    EXPECT_EQ(text.GetAlignment(), 0);
    EXPECT_EQ(text.GetPixelOffset().x, 0.0f);
    EXPECT_EQ(text.GetPixelOffset().y, 0.0f);
    EXPECT_EQ(text.GetLineSpacing(), 1.0f);
    EXPECT_EQ(text.GetTabSize(), 4.0f);
    EXPECT_EQ(text.GetFontSize(), 0);
    EXPECT_EQ(text.GetFontStyle(), 0);
    EXPECT_EQ(text.GetColor(), (ColorRGBA32{255, 255, 255, 255}));
    EXPECT_TRUE(text.GetPixelCorrect());
    EXPECT_TRUE(text.GetRichText());
    EXPECT_TRUE(text.GetEnabled());

    TypeTree tree;
    const std::vector<std::string> fields = StoredFields(text, tree);
    const std::vector<std::string> expected = {
        "PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "string m_Text", "SInt16 m_Anchor", "SInt16 m_Alignment",
        "Vector2f m_PixelOffset", "float m_LineSpacing", "float m_TabSize", "PPtr<Font> m_Font", "PPtr<Material> m_Material",
        "int m_FontSize", "int m_FontStyle", "ColorRGBA m_Color", "bool m_PixelCorrect", "bool m_RichText"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(tree.m_Version, 3);
    for (const TypeTree& node : tree.m_Children)
    {
        if (node.m_Name == "m_Text" || node.m_Name == "m_Anchor" || node.m_Name == "m_Alignment")
            EXPECT_TRUE(node.m_MetaFlag & 0x800) << node.m_Name;
        if (node.m_Name == "m_PixelOffset")
            EXPECT_TRUE(node.m_MetaFlag & 0x200000);
        if (node.m_Name == "m_RichText" || node.m_Name == "m_PixelCorrect")
            EXPECT_FALSE(node.m_MetaFlag & 0x4000) << node.m_Name << " is not followed by alignment";
    }

    // The binary form: the string padded to 4, the two 16-bit values straight after it, and the
    // two bytes last with nothing after them.
    text.SetText("Orbel");
    text.SetAnchor(7);
    text.SetAlignment(2);
    text.SetColor(ColorRGBA32{1, 2, 3, 4});
    text.SetPixelCorrect(false);
    SerializedFileWriter writer;
    const std::vector<uint8_t> data = writer.WriteObjectData(text);
    ASSERT_GE(data.size(), 20u);
    size_t at = 0;
    while (at + 9 <= data.size() && std::memcmp(&data[at], "\x05\0\0\0Orbel", 9) != 0)
        ++at;
    ASSERT_LT(at + 9, data.size()) << "the string's length and bytes";
    EXPECT_EQ(at % 4, 0u);
    EXPECT_EQ(data[at + 12], 7);
    EXPECT_EQ(data[at + 14], 2);
    EXPECT_EQ(data[data.size() - 2], 0) << "m_PixelCorrect";
    EXPECT_EQ(data[data.size() - 1], 1) << "m_RichText";
    EXPECT_EQ(std::memcmp(&data[data.size() - 6], "\x01\x02\x03\x04", 4), 0) << "the colour word before them";
}

TEST_F(GUITextTest, ALevelKeepsEveryStoredValueAndReferencesOfOtherClassesFallBack)
{
    GUIText& text = MakeBlock({0.25f, 0.75f, 2});
    text.SetText("Ride \xC3\xA9 <b>on</b>");
    text.SetAnchor(5);
    text.SetAlignment(1);
    text.SetPixelOffset({3, -4});
    text.SetLineSpacing(1.5f);
    text.SetTabSize(2);
    text.SetFontSize(12);
    text.SetFontStyle(1);
    text.SetColor(ColorRGBA32{10, 20, 30, 40});
    text.SetPixelCorrect(false);
    text.SetRichText(false);
    // A texture where the material should be.
    Texture2D& texture = *CreateObjectFromCode<Texture2D>();
    text.SetMaterial(PPtr<Material>(texture.GetInstanceID()));

    GameObject& gameObject = text.GetGameObject();
    const std::vector<Object*> level =
        WriteAndLoadLevel(m_Folder.Path() + "/level1", {&gameObject}, {m_Font, &texture}, [&] { DestroyGameObjectHierarchy(gameObject); });
    ASSERT_FALSE(level.empty());

    GUIText* loaded = nullptr;
    for (Object* object : level)
        if (object->GetClassID() == GUIText::kClassID)
            loaded = static_cast<GUIText*>(object);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetText(), "Ride \xC3\xA9 <b>on</b>");
    EXPECT_EQ(loaded->GetAnchor(), 5);
    EXPECT_EQ(loaded->GetAlignment(), 1);
    EXPECT_EQ(loaded->GetPixelOffset().x, 3.0f);
    EXPECT_EQ(loaded->GetPixelOffset().y, -4.0f);
    EXPECT_EQ(loaded->GetLineSpacing(), 1.5f);
    EXPECT_EQ(loaded->GetTabSize(), 2.0f);
    EXPECT_EQ(loaded->GetFontSize(), 12);
    EXPECT_EQ(loaded->GetFontStyle(), 1);
    EXPECT_EQ(loaded->GetColor(), (ColorRGBA32{10, 20, 30, 40}));
    EXPECT_FALSE(loaded->GetPixelCorrect());
    EXPECT_FALSE(loaded->GetRichText());
    Font* font = loaded->GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetLineSpacingField(), 10.0f) << "the stored font";
    EXPECT_NE(loaded->GetMaterialReference().GetInstanceID(), 0) << "the reference is kept";
    EXPECT_EQ(loaded->GetMaterialReference().Resolve(), nullptr) << "but names no material";
    EXPECT_TRUE(loaded->GetComponent<Transform>() != nullptr);
}

TEST_F(GUITextTest, PixelCorrectRectsPutTheAnchorPointOnThePosition)
{
    // The window is 1024 x 768: (0.5, 0.5) is pixel (512, 384). Whatever the alignment, the
    // rect is the whole block, and the block's anchor point (left, centre or right; top, middle
    // or bottom) sits on the position.
    GUIText& text = MakeBlock({0.5f, 0.5f, 0});
    for (int alignment = 0; alignment < 3; ++alignment)
        for (int anchor = 0; anchor < 9; ++anchor)
        {
            text.SetAnchor(int16_t(anchor));
            text.SetAlignment(int16_t(alignment));
            const Rectf r = text.GetScreenRect(Rectf{0, 0, 1, 1});
            const int column = anchor % 3, row = anchor / 3;
            const std::string what = "anchor " + std::to_string(anchor) + ", alignment " + std::to_string(alignment);
            EXPECT_EQ(r.width, 20.0f) << what;
            EXPECT_EQ(r.height, 10.0f) << what;
            EXPECT_EQ(r.x + column * r.width / 2, 512.0f) << what;
            EXPECT_EQ(r.y + r.height - row * r.height / 2, 384.0f) << what;
        }

    // Whole pixels: 0.3 x 1024 = 307.2 goes to 307, and the pixel offset moves the block.
    text.SetAnchor(0);
    text.GetComponent<Transform>()->SetLocalPosition({0.3f, 0.5f, 0});
    text.SetPixelOffset({3, -4});
    ExpectRect(Rectf{310, 370, 20, 10}, text.GetScreenRect(Rectf{}));
}

TEST_F(GUITextTest, UnitSquareRectsScaleByTheTransformAndIgnoreThePixelOffset)
{
    // Scale 0.1 and pixel scale 1: a generator pixel is 0.1 x 0.05 of the screen, so the block
    // is 20 x 0.005 x 1024 = 102.4 wide and 10 x 0.005 x 768 = 38.4 high.
    GUIText& text = MakeBlock({0.5f, 0.5f, 0});
    text.SetPixelCorrect(false);
    text.GetComponent<Transform>()->SetLocalScale({0.1f, 0.1f, 1});
    for (int anchor = 0; anchor < 9; ++anchor)
    {
        text.SetAnchor(int16_t(anchor));
        text.SetPixelOffset({anchor * 7.0f, 5});
        const Rectf r = text.GetScreenRect(Rectf{});
        const int column = anchor % 3, row = anchor / 3;
        EXPECT_NEAR(r.width, 102.4f, 1e-3f) << anchor;
        EXPECT_NEAR(r.height, 38.4f, 1e-3f) << anchor;
        EXPECT_NEAR(r.x + column * r.width / 2, 512.0f, 1e-3f) << anchor;
        EXPECT_NEAR(r.y + r.height - row * r.height / 2, 384.0f, 1e-3f) << anchor;
    }
}

TEST_F(GUITextTest, HostileValuesPlaceNothing)
{
    struct Case
    {
        const char* what;
        void (*change)(GUIText&);
    };
    const Case cases[] = {
        {"empty text", [](GUIText& t) { t.SetText(""); }},
        {"NaN x", [](GUIText& t) { t.GetComponent<Transform>()->SetLocalPosition({kNaN, 0.5f, 0}); }},
        {"infinite y", [](GUIText& t) { t.GetComponent<Transform>()->SetLocalPosition({0.5f, kInf, 0}); }},
        {"NaN pixel offset", [](GUIText& t) { t.SetPixelOffset({kNaN, 0}); }},
        {"infinite line spacing", [](GUIText& t) { t.SetLineSpacing(kInf); }},
        {"NaN tab size", [](GUIText& t) { t.SetTabSize(kNaN); }},
        {"NaN scale, unit square", [](GUIText& t) {
             t.SetPixelCorrect(false);
             t.GetComponent<Transform>()->SetLocalScale({kNaN, 1, 1});
         }},
    };
    for (const Case& c : cases)
    {
        GUIText& text = MakeBlock({0.5f, 0.5f, 0});
        c.change(text);
        ExpectRect(Rectf{0, 0, 0, 0}, text.GetScreenRect(Rectf{}));
        text.RenderGUIElement(Rectf{0, 0, 1024, 768});
        EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 0) << c.what << ": no generator asked for";
        DestroyGameObjectHierarchy(text.GetGameObject());
    }

    // A NaN pixel offset does not matter where it is not used.
    GUIText& unit = MakeBlock({0.5f, 0.5f, 0});
    unit.SetPixelCorrect(false);
    unit.SetPixelOffset({kNaN, kNaN});
    EXPECT_GT(unit.GetScreenRect(Rectf{}).width, 0.0f);

    // Anchors and alignments outside their ranges are kept, with no offset and no shift: the
    // block's upper left corner (its rect's top) stays on the position.
    const int16_t anchors[] = {-1, 9, 12, 32767};
    for (int16_t anchor : anchors)
    {
        GUIText& text = MakeBlock({0.5f, 0.5f, 0});
        text.SetAnchor(anchor);
        text.SetAlignment(int16_t(anchor == 9 ? 3 : anchor));
        const Rectf r = text.GetScreenRect(Rectf{});
        EXPECT_EQ(text.GetAnchor(), anchor);
        EXPECT_EQ(r.x, 512.0f) << anchor;
        EXPECT_EQ(r.y + r.height, 384.0f) << anchor;
        DestroyGameObjectHierarchy(text.GetGameObject());
    }
}

TEST_F(GUITextTest, TheDefaultFontServesMissingFontsAndMaterialsWithItsTwoMessages)
{
    // No font anywhere: the message each time the look-up fails, and an empty rect.
    GUIText& text = MakeText("Title", "ab", {0.5f, 0.5f, 0});
    ExpectRect(Rectf{0, 0, 0, 0}, text.GetScreenRect(Rectf{}));
    EXPECT_EQ(text.GetMaterial(), nullptr);
    EXPECT_EQ(m_Log->CountContaining("Couldn't load default font!"), 2u);

    // A default font without its material.
    InstallBuiltinFont(false);
    EXPECT_EQ(text.GetMaterial(), nullptr);
    EXPECT_TRUE(m_Log->Contains("Couldn't load default font material!"));
}

TEST_F(GUITextTest, TheDefaultFontAndMaterialFillWhatTheTextLacks)
{
    InstallBuiltinFont(true);
    Font* defaultFont = GetBuiltinResources().GetResource<Font>("Arial.ttf");
    ASSERT_NE(defaultFont, nullptr);
    Material* defaultMaterial = defaultFont->GetMaterial().Resolve();
    ASSERT_NE(defaultMaterial, nullptr);
    Material* own = CreateObjectFromCode<Material>();

    GUIText& text = MakeText("Title", "ab", {0.5f, 0.5f, 0});
    EXPECT_EQ(text.GetFont(), defaultFont);
    EXPECT_EQ(text.GetMaterial(), defaultMaterial);
    // The default font's glyphs are 8 wide.
    EXPECT_EQ(text.GetScreenRect(Rectf{}).width, 16.0f);
    // No font and a material: the default font with the given material.
    text.SetMaterial(PPtr<Material>(own));
    EXPECT_EQ(text.GetMaterial(), own);
    EXPECT_EQ(text.GetFont(), defaultFont);
    // A font of its own without a material: the default font's material.
    text.SetMaterial(PPtr<Material>());
    m_Font->SetMaterial(PPtr<Material>());
    text.SetFont(PPtr<Font>(m_Font));
    EXPECT_EQ(text.GetMaterial(), defaultMaterial);
    EXPECT_EQ(text.GetScreenRect(Rectf{}).width, 20.0f);
    EXPECT_FALSE(m_Log->Contains("Couldn't load default font"));
}
