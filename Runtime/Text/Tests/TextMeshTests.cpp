#include "FontTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Text/TextMesh.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"

#include "Foundation/Math/AABB.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/CloneObject.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObjectUtility.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
CharacterInfo TextMeshGlyph(int ch, float advance)
{
    CharacterInfo info;
    info.index = ch;
    info.width = advance;
    info.vert = Rectf{0, 0, advance, -8};
    return info;
}

class TextMeshTest : public FontTest
{
public:
    void SetUp() override
    {
        FontTest::SetUp();
        // The requirement tables are built from the classes registered now.
        ClearComponentRequirementTables();
        m_Font = &MakeBitmapFont({TextMeshGlyph('a', 10), TextMeshGlyph('b', 10)});
        m_Font->SetLineSpacing(10);
        m_Font->SetPixelScale(0.1f);
    }
    void TearDown() override
    {
        TextMeshGenerator::Flush();
        FontTest::TearDown();
    }
    // A game object with a transform, its mesh renderer and a text mesh in the test font.
    TextMesh& MakeTextMesh(const char* text)
    {
        GameObject& go = *CreateGameObjectWithTransform("Title");
        std::string error;
        TextMesh* textMesh = static_cast<TextMesh*>(AddComponent(go, TextMesh::kClassID, nullptr, &error));
        EXPECT_NE(textMesh, nullptr) << error;
        textMesh->SetFont(PPtr<Font>(m_Font));
        textMesh->SetText(text);
        return *textMesh;
    }
    Font* m_Font = nullptr;
};

struct MeshExtent
{
    Vector3f lo, hi;
};

MeshExtent ExtentOfVertices(Mesh& mesh)
{
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    MeshExtent e{Vector3f{1e9f, 1e9f, 1e9f}, Vector3f{-1e9f, -1e9f, -1e9f}};
    for (const Vector3f& p : positions)
    {
        e.lo = Vector3f{std::min(e.lo.x, p.x), std::min(e.lo.y, p.y), std::min(e.lo.z, p.z)};
        e.hi = Vector3f{std::max(e.hi.x, p.x), std::max(e.hi.y, p.y), std::max(e.hi.z, p.z)};
    }
    return e;
}
} // namespace

TEST_F(TextMeshTest, ResetGivesTheDefaultsAndTheStoredFormKeepsItsOrder)
{
    TextMesh& textMesh = MakeTextMesh("");
    EXPECT_EQ(textMesh.GetCharacterSize(), 1.0f);
    EXPECT_EQ(textMesh.GetLineSpacing(), 1.0f);
    EXPECT_EQ(textMesh.GetTabSize(), 4.0f);
    EXPECT_EQ(textMesh.GetOffsetZ(), 0.0f);
    EXPECT_EQ(textMesh.GetAnchor(), 0);
    EXPECT_EQ(textMesh.GetAlignment(), 0);
    EXPECT_TRUE(textMesh.GetRichText());
    EXPECT_EQ(textMesh.GetColor(), (ColorRGBA32{255, 255, 255, 255}));
    EXPECT_EQ(textMesh.GetFont(), m_Font);
    EXPECT_EQ(textMesh.GetMesh()->GetHideFlags(), 13);

    TypeTree tree;
    const std::vector<std::string> fields = StoredFields(textMesh, tree);
    const std::vector<std::string> expected = {
        "PPtr<GameObject> m_GameObject", "string m_Text", "float m_OffsetZ", "float m_CharacterSize",
        "float m_LineSpacing", "SInt16 m_Anchor", "SInt16 m_Alignment", "float m_TabSize", "int m_FontSize",
        "int m_FontStyle", "bool m_RichText", "PPtr<Font> m_Font", "ColorRGBA m_Color"};
    EXPECT_EQ(fields, expected);
}

// Pixel scale 0.1, the text "ab" laid out over x 0..20 and y 0..10 (advance 10, line 10).
TEST_F(TextMeshTest, AnchorAlignmentScaleAndOffsetPlaceTheBlock)
{
    struct Case
    {
        int anchor, alignment;
        float characterSize, offsetZ;
        MeshExtent box;
    };
    const Case cases[] = {
        // Upper left: right of the origin, hanging below it.
        {0, 0, 1, 0, {Vector3f{0, -1, 0}, Vector3f{2, 0, 0}}},
        // Lower right: the bottom-right corner on the origin.
        {8, 0, 1, 0, {Vector3f{-2, 0, 0}, Vector3f{0, 1, 0}}},
        // Middle centre: centred on the origin.
        {4, 0, 1, 0, {Vector3f{-1, -0.5f, 0}, Vector3f{1, 0.5f, 0}}},
        // Centred and right-aligned lines keep the block where the anchor puts it.
        {0, 1, 1, 0, {Vector3f{0, -1, 0}, Vector3f{2, 0, 0}}},
        {2, 2, 1, 0, {Vector3f{-2, -1, 0}, Vector3f{0, 0, 0}}},
        // The character size scales, the z offset moves along z unscaled.
        {0, 0, 3, 0.5f, {Vector3f{0, -3, 0.5f}, Vector3f{6, 0, 0.5f}}},
        // Anchors outside 0..8 are stored and give no offset.
        {12, 0, 1, 0, {Vector3f{0, -1, 0}, Vector3f{2, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        TextMesh& textMesh = MakeTextMesh("ab");
        textMesh.SetAnchor(int16_t(c.anchor));
        textMesh.SetAlignment(int16_t(c.alignment));
        textMesh.SetCharacterSize(c.characterSize);
        textMesh.SetOffsetZ(c.offsetZ);
        Mesh& mesh = *textMesh.GetMesh();
        const AABB& bounds = mesh.GetBounds();
        const std::string where = "anchor " + std::to_string(c.anchor) + " alignment " + std::to_string(c.alignment);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(bounds.m_Center[axis] - bounds.m_Extent[axis], c.box.lo[axis], 1e-5f) << where << " axis " << axis;
            EXPECT_NEAR(bounds.m_Center[axis] + bounds.m_Extent[axis], c.box.hi[axis], 1e-5f) << where << " axis " << axis;
        }
        // The glyph quads lie inside the block (8 of the 10 pixels of a line are glyph).
        const MeshExtent quads = ExtentOfVertices(mesh);
        EXPECT_NEAR(quads.lo.x, c.box.lo.x, 1e-5f) << where;
        EXPECT_NEAR(quads.hi.x, c.box.hi.x, 1e-5f) << where;
        EXPECT_GE(quads.lo.y, c.box.lo.y - 1e-5f) << where;
        EXPECT_LE(quads.hi.y, c.box.hi.y + 1e-5f) << where;
    }
    // Upper left: the glyph 'b' at layout x 10 starts at x = 1 and hangs below y = 0.
    TextMesh& textMesh = MakeTextMesh("ab");
    Mesh& mesh = *textMesh.GetMesh();
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    ASSERT_EQ(positions.size(), 12u);
    float bLeft = 1e9f, bTop = -1e9f;
    for (int v = 4; v < 8; ++v)
    {
        bLeft = std::min(bLeft, positions[size_t(v)].x);
        bTop = std::max(bTop, positions[size_t(v)].y);
    }
    EXPECT_NEAR(bLeft, 1.0f, 1e-5f);
    EXPECT_LE(bTop, 0.0f);
}

TEST_F(TextMeshTest, SettersRebuildOnlyOnAnEffectiveChange)
{
    TextMesh& textMesh = MakeTextMesh("ab");
    struct Step
    {
        const char* what;
        std::function<void()> set;
        int rebuilds;
    };
    const Step steps[] = {
        {"same text", [&] { textMesh.SetText("ab"); }, 0},
        {"same length, one byte", [&] { textMesh.SetText("aa"); }, 1},
        {"same colour", [&] { textMesh.SetColor(ColorRGBA32{255, 255, 255, 255}); }, 0},
        {"alpha only", [&] { textMesh.SetColor(ColorRGBA32{255, 255, 255, 254}); }, 1},
        {"same font", [&] { textMesh.SetFont(PPtr<Font>(m_Font)); }, 0},
        {"same anchor", [&] { textMesh.SetAnchor(0); }, 0},
        {"anchor", [&] { textMesh.SetAnchor(4); }, 1},
        {"NaN size twice", [&] { textMesh.SetCharacterSize(NAN); textMesh.SetCharacterSize(NAN); }, 1},
        {"same tab size", [&] { textMesh.SetTabSize(4); }, 0},
        {"rich text off", [&] { textMesh.SetRichText(false); }, 1},
        {"five changes", [&] {
             textMesh.SetFontSize(3);
             textMesh.SetFontStyle(1);
             textMesh.SetOffsetZ(1);
             textMesh.SetLineSpacing(2);
             textMesh.SetAlignment(2);
         }, 5},
    };
    for (const Step& step : steps)
    {
        const int before = textMesh.GetRebuildCount();
        step.set();
        EXPECT_EQ(textMesh.GetRebuildCount() - before, step.rebuilds) << step.what;
    }
    // A NaN size lays out no vertex.
    EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), 0u);
}

// A stored or set value that places the text nowhere (a line spacing, depth or tab size that is
// not a finite number) leaves the mesh empty rather than writing such vertices; set back, the
// text shows again.
TEST_F(TextMeshTest, NonFiniteSpacingDepthOrTabsLeaveTheMeshEmpty)
{
    TextMesh& textMesh = MakeTextMesh("ab\tab\nab");
    const uint32_t shown = textMesh.GetMesh()->GetVertexCount();
    ASSERT_GT(shown, 0u);
    const struct
    {
        const char* what;
        std::function<void(float)> set;
        float good;
    } fields[] = {
        {"line spacing", [&](float v) { textMesh.SetLineSpacing(v); }, 1.0f},
        {"depth", [&](float v) { textMesh.SetOffsetZ(v); }, 0.0f},
        {"tab size", [&](float v) { textMesh.SetTabSize(v); }, 4.0f},
    };
    for (const auto& field : fields)
        for (float bad : {NAN, INFINITY, -INFINITY})
        {
            field.set(bad);
            EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), 0u) << field.what << " " << bad;
            field.set(field.good);
            EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), shown) << field.what;
        }
}

TEST_F(TextMeshTest, RenderersGetTheTextMeshAndFontRebuildsRebuildEveryTextMesh)
{
    TextMesh& first = MakeTextMesh("ab");
    MeshRenderer* renderer = static_cast<MeshRenderer*>(first.GetGameObjectPtr()->FindComponentOfExactClass(MeshRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSharedMesh(), PPtr<Mesh>(first.GetMesh()));

    // A mesh renderer added after the text mesh receives it through the add message.
    GameObject& go = *CreateGameObjectWithTransform("Later");
    TextMesh& later = *CreateObjectFromCode<TextMesh>(kDidCopyOrCreate);
    later.Reset();
    go.AddComponentToList(&later);
    std::string error;
    MeshRenderer* added = static_cast<MeshRenderer*>(AddComponentByClassID(go, MeshRenderer::kClassID, &error));
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(added->GetSharedMesh(), PPtr<Mesh>(later.GetMesh()));

    // The font module's rebuild hook lays every text mesh out again.
    const int firstBefore = first.GetRebuildCount(), laterBefore = later.GetRebuildCount();
    RunRebuildAllTextMeshesHook();
    EXPECT_EQ(first.GetRebuildCount(), firstBefore + 1);
    EXPECT_EQ(later.GetRebuildCount(), laterBefore + 1);
}
