// Rect transforms built in code: the rectangle and the Transform's place from anchors, size and
// pivot under plain and rect-transform parents, propagation to children, the fit to a sprite,
// re-parenting that keeps the place, and the two messages.
#include "UITestSupport.h"

#include "UI/RectTransform.h"

#include "Images/TextureFormat.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Textures/Texture2D.h"
#include "ObjectModel/ClassRegistry.h"

namespace
{
// Sets anchors, size, pivot and parent on small trees and checks both results: the rectangle,
// given in the object's own space relative to its pivot, and the local position written to the
// Transform. The link runs both ways, since adding the component or re-parenting with the world
// place kept derives the rect's values from where the object stands. No layout step is called in
// between, so setters have to act at once, on children too. Messages are counted by UIMessageProbe
// components in the tree.
class RectTransformTest : public UITest
{
protected:
    // Dereferences without a check, so the object must have the component; a test that removes it
    // asks GetComponent directly.
    static RectTransform& RectOf(GameObject& gameObject) { return *gameObject.GetComponent<RectTransform>(); }
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.GetComponent<Transform>(); }
};
} // namespace

TEST_F(RectTransformTest, DefaultsUnderAPlainParentCentreTheRectOnTheObject)
{
    GameObject& plain = MakeUIObject("Plain", nullptr, {});
    GameObject& item = MakeUIObject("Item", &plain, {"RectTransform"});
    ExpectNear(Vector3f{0, 0, 0}, TransformOf(item).GetLocalPosition());
    // The default size is 100 x 100 with the pivot in the middle, so the rectangle starts at -0.5
    // * 100 = -50 on both axes.
    ExpectRect(Rectf{-50, -50, 100, 100}, RectOf(item).GetRect());

    // Added from code to an object at (3, 4, 5): it stays there, its offset taken from it.
    GameObject& placed = MakeUIObject("Placed", &plain, {});
    TransformOf(placed).SetLocalPosition({3, 4, 5});
    std::string error;
    ASSERT_NE(AddComponentByClassID(placed, RectTransform::kClassID, &error), nullptr) << error;
    ExpectNear(Vector3f{3, 4, 5}, TransformOf(placed).GetLocalPosition());
    // Only x and y go into the offset; z has no part in the rectangle and stays in the Transform.
    EXPECT_EQ(RectOf(placed).GetPosition(), (Vector2f{3, 4}));
}

TEST_F(RectTransformTest, StretchedAnchorsFillTheParentAndFollowItsSize)
{
    GameObject& parent = MakeUIObject("Parent", nullptr, {"RectTransform"});
    RectOf(parent).SetSizeDelta({200, 100});
    ExpectRect(Rectf{-100, -50, 200, 100}, RectOf(parent).GetRect());
    GameObject& child = MakeUIObject("Child", &parent, {"RectTransform"});
    // A plain object between two rect transforms stops the propagation there.
    GameObject& plain = MakeUIObject("Plain", &child, {});
    GameObject& below = MakeUIObject("Below", &plain, {"RectTransform", "UIMessageProbe"});
    RectTransform& rect = RectOf(child);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // The size delta is added to the span between the anchors: 1 * 200 + 0 by 1 * 100 + 0, so zero
    // means exactly the parent's size.
    rect.SetSizeDelta({0, 0});
    ExpectNear(Vector3f{0, 0, 0}, TransformOf(child).GetLocalPosition());
    ExpectRect(Rectf{-100, -50, 200, 100}, rect.GetRect());

    // Off-centre pivot: local position = parent origin + size * (anchorMin + span * pivot).
    rect.SetPivot({0, 1});
    // With the parent's origin at (-100, -50): x = -100 + 200 * (0 + 1 * 0) = -100 and y = -50 +
    // 100 * (0 + 1 * 1) = 50, the parent's top left corner.
    ExpectNear(Vector3f{-100, 50, 0}, TransformOf(child).GetLocalPosition());
    // The same area as before, now measured from its top left corner, so y runs from -100 to 0.
    ExpectRect(Rectf{0, -100, 200, 100}, rect.GetRect());

    // The parent's new size reaches the stretched child at once; the broadcast from the parent
    // reaches the whole subtree, the object below the plain one included.
    const int before = ProbeCounts(below).dimensionsChanged;
    RectOf(parent).SetSizeDelta({400, 100});
    ExpectRect(Rectf{0, -100, 400, 100}, rect.GetRect());
    EXPECT_EQ(ProbeCounts(below).dimensionsChanged, before + 1);
    // The message gets here but the size does not: under the plain object there is no parent
    // rectangle to stretch with, so the default stays.
    ExpectRect(Rectf{-50, -50, 100, 100}, RectOf(below).GetRect());
}

TEST_F(RectTransformTest, AddingItBesideASpriteRendererFitsTheSprite)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    ASSERT_TRUE(texture.InitTexture(64, 32, kTexFormatRGBA32, 0, 1));
    Sprite& sprite = *CreateObjectFromCode<Sprite>(kDidCopyOrCreate);
    sprite.Initialize(&texture, Rectf{0, 0, 64, 32}, Vector2f{0.5f, 0.5f}, 100.0f, 0, 0, Vector4f{0, 0, 0, 0});
    struct Case
    {
        const char* name;
        Sprite* sprite;
        Vector2f sizeDelta, pivot;
    };
    // The fitted size is pixels over pixels per unit, 64 / 100 by 32 / 100. An empty sprite
    // renderer gives 1 x 1, not the usual 100 x 100.
    const Case cases[] = {{"a 64 x 32 sprite at 100 pixels a unit", &sprite, {0.64f, 0.32f}, {0.5f, 0.5f}},
                          {"no sprite", nullptr, {1, 1}, {0.5f, 0.5f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = MakeUIObject("Sprite", nullptr, {"SpriteRenderer"});
        TransformOf(gameObject).SetLocalPosition({3, 4, 5});
        // The sprite has to be set before the rect transform is added, since the fit happens
        // during the adding.
        gameObject.GetComponent<SpriteRenderer>()->SetSprite(PPtr<Sprite>(c.sprite));
        std::string error;
        ASSERT_NE(AddComponentByClassID(gameObject, RectTransform::kClassID, &error), nullptr) << error;
        RectTransform& rect = RectOf(gameObject);
        EXPECT_NEAR(rect.GetSizeDelta().x, c.sizeDelta.x, 1e-5f);
        EXPECT_NEAR(rect.GetSizeDelta().y, c.sizeDelta.y, 1e-5f);
        EXPECT_NEAR(rect.GetPivot().x, c.pivot.x, 1e-5f);
        EXPECT_NEAR(rect.GetPivot().y, c.pivot.y, 1e-5f);
        if (c.sprite != nullptr)
        {
            // The fit ran first, with the offset still (0, 0): the object ends at the origin.
            ExpectNear(Vector3f{0, 0, 5}, TransformOf(gameObject).GetLocalPosition());
            EXPECT_EQ(rect.GetPosition(), (Vector2f{0, 0}));
        }
    }
}

TEST_F(RectTransformTest, ReparentingWithWorldPlacementKeepsTheRectsPlaceAndSize)
{
    GameObject& from = MakeUIObject("From", nullptr, {"RectTransform"});
    RectOf(from).SetSizeDelta({300, 200});
    GameObject& item = MakeUIObject("Item", &from, {"RectTransform"});
    RectTransform& rect = RectOf(item);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0.5f});
    rect.SetSizeDelta({-20, 10});
    rect.SetPosition({7, 3});
    // The size to keep: 300 * 1 - 20 = 280 wide and 200 * 0.5 + 10 = 110 high.
    const Rectf oldRect = rect.GetRect();
    const Vector3f oldWorld = TransformOf(item).GetPosition();

    struct Case
    {
        const char* name;
        Vector3f position, scale, euler;
    };
    const Case cases[] = {{"translated", {40, -25, 0}, {1, 1, 1}, {0, 0, 0}},
                          {"scaled", {0, 0, 0}, {2, 2, 2}, {0, 0, 0}},
                          {"turned about z", {5, 5, 0}, {1, 1, 1}, {0, 0, 30}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& to = MakeUIObject(c.name, nullptr, {"RectTransform"});
        RectOf(to).SetSizeDelta({120, 80});
        TransformOf(to).SetPosition(c.position);
        TransformOf(to).SetLocalScale(c.scale);
        TransformOf(to).SetLocalEulerAngles(c.euler);
        // Under the 120 x 80 parent the old anchors and size delta would give 120 - 20 = 100 by 40
        // + 10 = 50, so the call has to work out new values to keep 280 x 110.
        ASSERT_TRUE(TransformOf(item).SetParent(&TransformOf(to), kWorldPositionStays));
        EXPECT_NEAR(rect.GetRect().width, oldRect.width, 1e-3f);
        EXPECT_NEAR(rect.GetRect().height, oldRect.height, 1e-3f);
        ExpectNear(oldWorld, TransformOf(item).GetPosition(), 1e-3f);
        // Back under the first parent for the next case. The old rectangle and place are not read
        // again, so an error made on the way back shows up there.
        ASSERT_TRUE(TransformOf(item).SetParent(&TransformOf(from), kWorldPositionStays));
    }
}

TEST_F(RectTransformTest, RemovedIsSentOnlyWhenTheComponentAloneGoes)
{
    GameObject& parent = MakeUIObject("Parent", nullptr, {"RectTransform", "UIMessageProbe"});
    GameObject& child = MakeUIObject("Child", &parent, {"UIMessageProbe"});
    // The object itself survives; only the component is destroyed.
    DestroyObjectWithChecks(parent.GetComponent<RectTransform>(), false);
    EXPECT_EQ(parent.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(ProbeCounts(parent).removed, 1);
    // The child has no rect transform of its own and still gets the message, once.
    EXPECT_EQ(ProbeCounts(child).removed, 1);

    // Destroying the whole object sends nothing to it or below.
    GameObject& other = MakeUIObject("Other", nullptr, {"RectTransform", "UIMessageProbe"});
    MakeUIObject("Watcher", &other, {"UIMessageProbe"});
    // The probes are destroyed along with their objects and cannot be asked afterwards, so a total
    // kept outside them is compared. It already holds the messages counted above, hence the
    // difference.
    const int before = ProbeRemovedTotal();
    DestroyObjectWithChecks(&other, false);
    EXPECT_EQ(ProbeRemovedTotal(), before);
}
