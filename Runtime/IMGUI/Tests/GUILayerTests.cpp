// The GUI element registry and the GUI layer: registrations, changes that a render applies,
// the draw order and mask, and hit tests over depths, ties, layers, the viewport and rect edges.
#include "GUIElementTestSupport.h"

#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Text/Font.h"

#include <cmath>
#include <limits>

namespace
{
// Every test gets a fresh camera with a layer attached to it, because googletest builds a new
// fixture and runs SetUp for each TEST_F. A test may therefore change the camera's viewport or
// culling mask without putting it back.
class GUILayerTest : public GUIElementTest
{
protected:
    void SetUp() override
    {
        GUIElementTest::SetUp();
        m_Camera = &MakeCamera("Main Camera");
        m_Layer = &AddLayer(*m_Camera);
    }
    // Turns a miss into an empty string, so one string comparison covers both hit and miss. It
    // does not render, so the answer comes from the elements as the last RenderGUILayer left them.
    std::string HitName(const Vector2f& point)
    {
        GUIElement* hit = m_Layer->HitTest(point);
        return hit ? hit->GetGameObject().GetName() : "";
    }
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};
} // namespace

TEST_F(GUILayerTest, ElementClassesRegisterUnderTheirIDsAndBases)
{
    struct Row
    {
        int classID, baseID;
        const char* name;
        bool isAbstract;
    };
    const Row rows[] = {{133, 8, "GUIElement", true}, {92, 8, "GUILayer", false}, {132, 133, "GUIText", false}, {131, 133, "GUITexture", false}};
    for (const Row& row : rows)
    {
        const ClassRecord* record = Object::FindClassRecord(row.classID);
        // Asserted rather than expected, since the next lines dereference the record; the same
        // holds for its base below.
        ASSERT_NE(record, nullptr) << row.name;
        EXPECT_STREQ(record->name, row.name);
        ASSERT_NE(record->base, nullptr) << row.name;
        EXPECT_EQ(record->base->classID, row.baseID) << row.name;
        EXPECT_EQ(record->isAbstract, row.isAbstract) << row.name;
        // A class has a factory exactly when it is not abstract. For 133 both sides are true, for
        // 132 both are false.
        EXPECT_EQ(record->factory == nullptr, row.isAbstract) << row.name;
    }
    // The layer class's hook made the registry.
    EXPECT_NE(GetGUIElementRegistry(), nullptr);
}

TEST_F(GUILayerTest, ChangesReachTheRegistryOnlyWhenALayerRenders)
{
    const Vector2f inside{110, 110};
    TestRectElement& element = MakeElement("Badge", {100, 100, 50, 50}, 0);
    EXPECT_EQ(HitName(inside), "") << "enabled after the last render";
    m_Layer->RenderGUILayer();
    EXPECT_EQ(gDrawnElements, std::vector<std::string>{"Badge"});
    EXPECT_EQ(HitName(inside), "Badge");

    element.SetEnabled(false);
    EXPECT_EQ(HitName(inside), "Badge") << "disabled after the last render";
    // Emptied so that the check after the next render sees that render's names alone and not the
    // "Badge" of the first one.
    gDrawnElements.clear();
    m_Layer->RenderGUILayer();
    EXPECT_TRUE(gDrawnElements.empty());
    EXPECT_EQ(HitName(inside), "");

    // Enabled and disabled again between two renders: applied in order, so absent.
    element.SetEnabled(true);
    element.SetEnabled(false);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitName(inside), "");

    // Deactivating the game object removes it too; destroying it leaves an ID that no longer
    // resolves, which the hit test skips before the next render drops it.
    element.SetEnabled(true);
    // Puts the element back first, so that the miss after Deactivate shows a removal and not an
    // element that was never there.
    m_Layer->RenderGUILayer();
    element.GetGameObject().Deactivate(0);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitName(inside), "");
    TestRectElement& doomed = MakeElement("Doomed", {100, 100, 50, 50}, 0);
    m_Layer->RenderGUILayer();
    ASSERT_EQ(HitName(inside), "Doomed");
    // The ID is read while the object still exists; after the destruction below the reference must
    // not be used, and the ID is all that is left to compare.
    const int doomedID = doomed.GetInstanceID();
    DestroyGameObjectHierarchy(doomed.GetGameObject());
    EXPECT_EQ(HitName(inside), "");
    // "Badge" is not in the list, since the render after its deactivation already took it out.
    EXPECT_EQ(GetGUIElementRegistry()->GetElements(), std::vector<int>{doomedID}) << "until a render applies the removal";
    m_Layer->RenderGUILayer();
    EXPECT_TRUE(GetGUIElementRegistry()->GetElements().empty());
}

TEST_F(GUILayerTest, RenderDrawsSmallerDepthFirstAndOnlyLayersInTheCullingMask)
{
    // The elements are made in the order 5, 1, 3, 4, so drawing them in order of creation could
    // not pass.
    MakeElement("Five", {0, 0, 10, 10}, 5);
    MakeElement("One", {0, 0, 10, 10}, 1);
    // Layer 2 is drawn like others, although the hit test passes over it.
    MakeElement("Three", {0, 0, 10, 10}, 3, 2);
    // Without the mask its depth of 4 would put it between "Three" and "Five". The mask below has
    // every bit set but bit 9.
    MakeElement("Masked", {0, 0, 10, 10}, 4, 9);
    m_Camera->SetCullingMask(~(1u << 9));
    m_Layer->RenderGUILayer();
    EXPECT_EQ(gDrawnElements, (std::vector<std::string>{"One", "Three", "Five"}));
    ExpectRect(m_Camera->GetPixelRect(), gLastDrawRect);
}

TEST_F(GUILayerTest, HitTestPicksTheFrontmostElementInTheViewportAndTheMask)
{
    struct Placed
    {
        const char* name;
        Rectf rect;
        float depth;
        unsigned layer;
    };
    struct Case
    {
        const char* what;
        std::vector<Placed> elements;
        Vector2f point;
        const char* expected;
        // Normalized x, y, width and height. Left out, it is the whole window; {0, 0, 0.5f, 1} is
        // the left half, 512 of 1024 pixels wide.
        Rectf viewport = {0, 0, 1, 1};
    };
    // Ordered comparisons with NaN are false, so such a point lies inside no rect. For depths the
    // order of the elements matters: a search that kept its first candidate until a greater depth
    // came along would stay with "Odd", because -3 > NaN is false too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rectf square{100, 100, 50, 50};
    // The greatest depth wins a hit, which matches drawing smaller depths first: what is drawn
    // last lies on top. Layer 2 is still in the mask set for each case, so its case shows an
    // exclusion made by the hit test itself, while layer 7 is the one the mask drops.
    const std::vector<Case> cases = {
        {"depth 5 before depth 1", {{"Near", square, 1, 0}, {"Far", square, 5, 0}}, {120, 120}, "Far"},
        {"equal depths: the lower instance ID", {{"First", square, 2, 0}, {"Second", square, 2, 0}}, {120, 120}, "<lower ID>"},
        {"layer 2 never hit", {{"Ignored", square, 9, 2}, {"Plain", square, 1, 0}}, {120, 120}, "Plain"},
        {"a layer outside the culling mask", {{"Hidden", square, 9, 7}}, {120, 120}, ""},
        {"left and bottom edges inside", {{"Square", square, 0, 0}}, {100, 100}, "Square"},
        {"right edge outside", {{"Square", square, 0, 0}}, {150, 120}, ""},
        {"top edge outside", {{"Square", square, 0, 0}}, {120, 150}, ""},
        {"just inside the far corner", {{"Square", square, 0, 0}}, {149.9f, 149.9f}, "Square"},
        {"a point that is not a number", {{"Square", square, 0, 0}}, {nan, 120}, ""},
        {"a depth that is not a number never wins", {{"Odd", square, nan, 0}, {"Plain", square, -3, 0}}, {120, 120}, "Plain"},
        // The left half of the window as the viewport: x 512 is its right edge, so outside even
        // with an element covering the whole window.
        {"outside the viewport", {{"Wide", {0, 0, 1024, 768}, 0, 0}}, {512, 300}, "", {0, 0, 0.5f, 1}},
        // Inside it, viewport coordinates scale to the window: (256, 300) becomes (512, 300).
        {"viewport points scale to the window", {{"Right", {500, 290, 20, 20}, 0, 0}}, {256, 300}, "Right", {0, 0, 0.5f, 1}},
        {"the viewport's own left edge inside", {{"Wide", {0, 0, 1024, 768}, 0, 0}}, {0, 0}, "Wide", {0, 0, 0.5f, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<TestRectElement*> made;
        for (const Placed& p : c.elements)
            made.push_back(&MakeElement(p.name, p.rect, p.depth, p.layer));
        m_Camera->SetNormalizedViewportRect(c.viewport);
        m_Camera->SetCullingMask(~(1u << 7));
        // Needed before the hit test: it takes in the elements just made and drops those destroyed
        // at the end of the case before.
        m_Layer->RenderGUILayer();
        std::string expected = c.expected;
        // The IDs are not known when the table is written, and the element made first need not
        // have the lower one, so the expected name is worked out from the real IDs.
        if (expected == "<lower ID>")
            expected = made[0]->GetInstanceID() < made[1]->GetInstanceID() ? "First" : "Second";
        EXPECT_EQ(HitName(c.point), expected) << c.what;
        // All cases share one layer and nearly the same square, so a leftover element could win
        // the next case's hit.
        for (TestRectElement* element : made)
            DestroyGameObjectHierarchy(element->GetGameObject());
    }
}

TEST_F(GUILayerTest, ElementOperationsTakeTheCameraRectOrTheWindow)
{
    TestRectElement& element = MakeElement("Square", {10, 10, 5, 5}, 0);
    EXPECT_TRUE(element.HitTest(Vector2f{12, 12}, m_Camera));
    EXPECT_TRUE(element.HitTest(Vector2f{12, 12}, static_cast<const Camera*>(nullptr)));
    // The right edge, 10 + 5 = 15, is already outside.
    EXPECT_FALSE(element.HitTest(Vector2f{15, 12}, m_Camera));

    // A GUI text's pixel-correct rect ignores the camera rect: both forms agree.
    GUIText& text = MakeText("Title", "ab", {0.5f, 0.5f, 0});
    text.SetFont(PPtr<Font>(&MakeBoxFont(10, 10)));
    // With the camera on a quarter of the window, a rect that followed it would place the text's
    // position at (256, 192) instead of (512, 384), and the two results would differ.
    m_Camera->SetNormalizedViewportRect({0, 0, 0.5f, 0.5f});
    ExpectRect(text.GetScreenRectForCamera(nullptr), text.GetScreenRectForCamera(m_Camera));
}

TEST_F(GUILayerTest, ALayerWithoutACameraDrawsAndHitsNothingWithOneError)
{
    // The null ends the list. With a Transform alone, the layer added below finds no camera on its
    // object.
    static const char* const kComponents[] = {"Transform", nullptr};
    GameObject& orphan = CreateGameObject("Orphan Layer", kComponents);
    std::string error;
    // Adding a layer needs a camera; loading does not check, as adding without the rules does.
    GUILayer* layer = static_cast<GUILayer*>(AddComponentByClassID(orphan, GUILayer::kClassID, &error));
    ASSERT_NE(layer, nullptr) << error;
    MakeElement("Badge", {0, 0, 100, 100}, 0);
    layer->RenderGUILayer();
    EXPECT_TRUE(gDrawnElements.empty());
    EXPECT_EQ(layer->HitTest(Vector2f{10, 10}), nullptr);
    // The missing camera is met again here, so the count of 1 shows that the error is not logged
    // at every call.
    layer->RenderGUILayer();
    EXPECT_EQ(m_Log->CountContaining("Orphan Layer"), 1u);
    EXPECT_TRUE(LoggedError("has no Camera"));
}
