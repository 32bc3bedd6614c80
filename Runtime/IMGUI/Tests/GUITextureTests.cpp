// The GUI texture element without a device: defaults and the stored form, the screen rect from
// the transform and the inset, and the textured rectangle's refusals.
#include "GUIElementTestSupport.h"

#include "IMGUI/GUITexture.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Textures/Texture2D.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Scene/DestroyObject.h"

#include <limits>

namespace
{
// Checks GUITexture elements through their getters, type tree, computed rectangles and log output,
// with no pixels read back. Each test builds its element through the fixture's one helper, which
// sets the two transform values and the inset that GetScreenRect combines. The other inputs, such
// as texture, colour and borders, stay at their defaults, so the tests also see how an element
// without a texture behaves.
class GUITextureTest : public GUIElementTest
{
protected:
    GUITexture& MakeGUITexture(const Vector3f& position, const Vector3f& scale, const Rectf& inset)
    {
        // The null entry ends the list. Both names must stay in it, because the GetComponent
        // results below are dereferenced unchecked.
        static const char* const kComponents[] = {"Transform", "GUITexture", nullptr};
        GameObject& gameObject = CreateGameObject("Badge", kComponents);
        Transform& transform = *gameObject.GetComponent<Transform>();
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        GUITexture& element = *gameObject.GetComponent<GUITexture>();
        element.SetPixelInset(inset);
        return element;
    }
};
} // namespace

TEST_F(GUITextureTest, ANewElementHasTheDefaultsAndTheStoredFormKeepsItsOrder)
{
    GUITexture& element = MakeGUITexture({0, 0, 0}, {1, 1, 1}, {0, 0, 0, 0});
    const ClassRecord* record = Object::FindClassRecord(GUITexture::kClassID);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "GUITexture");
    EXPECT_EQ(record->base->classID, GUIElement::kClassID);
    // Half grey is the neutral tint, under which the drawing tests see the texture's own colours;
    // alpha starts at one half too.
    EXPECT_EQ(element.GetColor(), (ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(element.GetLeftBorder() + element.GetRightBorder() + element.GetTopBorder() + element.GetBottomBorder(), 0);
    EXPECT_EQ(element.GetTexture(), nullptr);
    EXPECT_EQ(element.GetPropertySheet(), nullptr) << "no texture, no sheet";

    TypeTree tree;
    const std::vector<std::string> expected = {"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "PPtr<Texture> m_Texture",
                                               "ColorRGBA m_Color", "Rectf m_PixelInset", "int m_LeftBorder", "int m_RightBorder",
                                               "int m_TopBorder", "int m_BottomBorder"};
    // The comparison covers order as well as names and types, so moving a field fails it. The call
    // also fills the tree that the loop below walks.
    EXPECT_EQ(StoredFields(element, tree), expected);
    for (const TypeTree& node : tree.m_Children)
    {
        if (node.m_Name == "m_Texture")
            EXPECT_TRUE(node.m_MetaFlag & 0x800);
        // Comparing with the whole mask requires both bits; a plain truth test would pass with
        // just one of them.
        if (node.m_Name == "m_Color")
            EXPECT_EQ(node.m_MetaFlag & 0x200800u, 0x200800u);
    }
}

TEST_F(GUITextureTest, TheScreenRectComesFromTheTransformInViewportUnitsPlusTheInset)
{
    struct Case
    {
        const char* what;
        Vector3f position, scale;
        Rectf inset, viewport, expected;
    };
    // The position places the centre of the scaled part, then the inset is added. In the last case
    // x is 0.5 * 400 - 200 / 2 + 8 = 108 and the width is 0.5 * 400 + 10 = 210.
    const Case cases[] = {
        {"a 64 x 64 inset centred by the position", {0.5f, 0.5f, 0}, {0, 0, 1}, {-32, -32, 64, 64}, {0, 0, 480, 320}, {208, 128, 64, 64}},
        {"scale in viewport units", {0.25f, 0.5f, 0}, {0.5f, 0.25f, 1}, {0, 0, 0, 0}, {0, 0, 480, 320}, {0, 120, 240, 80}},
        {"the viewport's offsets do not enter", {0.25f, 0.5f, 0}, {0.5f, 0.25f, 1}, {0, 0, 0, 0}, {100, 50, 480, 320}, {0, 120, 240, 80}},
        {"scale and inset together", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {8, 4, 10, 6}, {0, 0, 400, 200}, {108, 54, 210, 106}},
    };
    for (const Case& c : cases)
    {
        GUITexture& element = MakeGUITexture(c.position, c.scale, c.inset);
        const Rectf r = element.GetScreenRect(c.viewport);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-4f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-4f) << c.what;
        // Removes this case's object, so elements do not pile up in the scene from one case to the
        // next.
        DestroyGameObjectHierarchy(element.GetGameObject());
    }
}

TEST_F(GUITextureTest, TexturedRectanglesRefuseANullTextureAndDrawNothingWithoutADevice)
{
    DrawGUITexture(Rectf{0, 0, 10, 10}, nullptr, ColorRGBA32{255, 255, 255, 255}, nullptr);
    // Exactly one message per refused call; the next check adds that it was logged as an error.
    EXPECT_EQ(m_Log->CountContaining("DrawGUITexture: texture is null"), 1u);
    EXPECT_TRUE(LoggedError("DrawGUITexture: texture is null"));

    // A stored element without a texture draws nothing and builds no sheet.
    GUITexture& element = MakeGUITexture({0.5f, 0.5f, 0}, {1, 1, 1}, {0, 0, 0, 0});
    // Called directly, with no camera or GUI layer involved.
    element.RenderGUIElement(Rectf{0, 0, 480, 320});
    EXPECT_EQ(element.GetPropertySheet(), nullptr);
}
