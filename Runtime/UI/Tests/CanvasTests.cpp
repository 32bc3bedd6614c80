// Canvases built in code, without drawing: the root order by z, linking of nested canvases, the
// overlay roots' screen layout, entry lists with masks and nested canvases, alpha, render modes
// and the renderers a camera canvas hands to the cameras.
#include "UITestSupport.h"

#include "UI/Canvas.h"
#include "UI/RectTransform.h"
#include "UI/UIRenderer.h"

#include "Camera/RendererScene.h"
#include "Scene/DestroyObject.h"
#include "TestSupport/LevelFile.h"
#include "TestSupport/TempFolder.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Builds small canvas trees and checks the state that layout, list building and batching leave
// behind, so no pixels are read. A test makes its tree with MakeCanvas and MakeQuad, runs a step
// such as UpdateCanvasLayouts, RebuildElementList, PrepareBatches or RenderCameraCanvases, then
// reads the result through EntryModes or SubmittedSortingKeys. RenderCameraCanvases brings the
// batches up to date itself, so tests that call it need no PrepareBatches first. What it submits
// piles up in the renderer scene's intermediate list, which the tests share; a test that renders
// repeatedly clears that list before each pass.
class CanvasTest : public UITest
{
protected:
    void TearDown() override
    {
        // The list belongs to the scene and not to the fixture: entries left here would be counted
        // by the next test's SubmittedSortingKeys.
        GetRendererScene().ClearIntermediateRenderers();
        UITest::TearDown();
    }
    static GameObject& MakeCanvas(const char* name, GameObject* parent, int mode, float z = 0)
    {
        GameObject& gameObject = MakeUIObject(name, parent, {"Canvas"});
        CanvasOf(gameObject).SetRenderMode(mode);
        // A z of 0 skips the move and the re-enable, so such a canvas keeps the key it got when it
        // was created.
        if (z != 0)
        {
            gameObject.GetComponent<Transform>()->SetPosition({0, 0, z});
            // The key is refreshed when the canvas is enabled again.
            CanvasOf(gameObject).SetEnabled(false);
            CanvasOf(gameObject).SetEnabled(true);
        }
        return gameObject;
    }
    // Gives one number per entry in draw order: -1 for a nested canvas, otherwise the material
    // mode, which the mask test shows as 0 for a plain renderer, 1 for an opening mask and 2 for a
    // closing one. It reads the list as it stands, so the caller must have rebuilt it or prepared
    // the batches first.
    static std::vector<int> EntryModes(Canvas& canvas)
    {
        std::vector<int> modes;
        for (const CanvasElement& e : canvas.GetElementList().GetElements())
            modes.push_back(e.isNestedCanvas ? -1 : e.materialMode);
        return modes;
    }
    // The keys come in the order of submission and are not sorted here, so comparing the whole
    // vector checks the order as well as the values.
    static std::vector<int32_t> SubmittedSortingKeys()
    {
        std::vector<int32_t> keys;
        IntermediateRendererList& list = GetRendererScene().GetIntermediateRenderers();
        for (int i = 0; i < list.GetCount(); ++i)
            keys.push_back(list.GetNodes()[i].renderer->GetSortingKey());
        return keys;
    }
};
} // namespace

TEST_F(CanvasTest, RootsDrawLargerZFirstAndKeepTheirKeyUntilReenabled)
{
    // The nearer canvas is made first, so creation order alone would put it at the front; its tiny
    // z is still not 0 and takes the same re-enable path as the other.
    GameObject& front = MakeCanvas("Front", nullptr, kCanvasRenderOverlay, 0.00001f);
    GameObject& back = MakeCanvas("Back", nullptr, kCanvasRenderOverlay, 5);
    // A reference to the live list: the re-sort further down shows through it without asking for
    // the roots again.
    const std::vector<Canvas*>& roots = *GetRootCanvases();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], &CanvasOf(back));
    EXPECT_EQ(roots[1], &CanvasOf(front));

    // Moving in z alone does not re-sort; re-enabling does.
    front.GetComponent<Transform>()->SetPosition({0, 0, 9});
    // Front now stands at 9, beyond Back's 5, but is still ordered by the key taken at 0.00001.
    // Once it is enabled again, 9 beats 5 and it moves to the front of the list.
    EXPECT_EQ(roots[0], &CanvasOf(back));
    CanvasOf(front).SetEnabled(false);
    CanvasOf(front).SetEnabled(true);
    EXPECT_EQ(roots[0], &CanvasOf(front));
}

TEST_F(CanvasTest, AnOverlayRootFillsTheScreenAndAStillOneIsNotRebuilt)
{
    GameObject& gameObject = MakeCanvas("Overlay", nullptr, kCanvasRenderOverlay);
    Canvas& canvas = CanvasOf(gameObject);
    MakeQuad("Image", gameObject, 0, 0, 10, 10, &UIMaterial());
    struct Case
    {
        float scaleFactor;
        Vector2f sizeDelta;
    };
    // The size delta is the 1024 x 768 screen divided by the scale factor: at 2 it is 512 x 384,
    // which the local scale of 2 brings back to the full screen. The position is not divided, so
    // it stays at the screen's middle in both cases.
    for (const Case& c : {Case{1, {1024, 768}}, Case{2, {512, 384}}})
    {
        canvas.SetScaleFactor(c.scaleFactor);
        UpdateCanvasLayouts();
        RectTransform& rect = *gameObject.GetComponent<RectTransform>();
        EXPECT_EQ(rect.GetSizeDelta(), c.sizeDelta);
        EXPECT_EQ(rect.GetPosition(), (Vector2f{512, 384}));
        EXPECT_EQ(rect.GetAnchorMin(), (Vector2f{0, 0}));
        EXPECT_EQ(rect.GetAnchorMax(), (Vector2f{0, 0}));
        EXPECT_EQ(rect.GetPivot(), (Vector2f{0.5f, 0.5f}));
        ExpectNear(Vector3f{c.scaleFactor, c.scaleFactor, c.scaleFactor}, gameObject.GetComponent<Transform>()->GetLocalScale());
    }
    // Preparing clears the dirty flag that the set-up and the scale changes raised. Without this
    // step the check below could not tell an old flag from one raised by the second layout.
    ASSERT_TRUE(canvas.PrepareBatches());
    UpdateCanvasLayouts();
    EXPECT_FALSE(canvas.GetElementList().m_BatchesDirty) << "a layout that changes nothing rebuilds nothing";
}

TEST_F(CanvasTest, MasksCloseAfterTheLastRendererInsideThemInnermostFirst)
{
    GameObject& root = MakeCanvas("Canvas", nullptr, kCanvasRenderCamera);
    // Each object is the child of the one before, so B's mask opens and closes inside A's.
    UIRenderer& a = MakeQuad("A", root, 0, 0, 10, 10, &UIMaterial());
    UIRenderer& b = MakeQuad("B", a.GetGameObject(), 0, 0, 5, 5, &UIMaterial());
    MakeQuad("Image", b.GetGameObject(), 0, 0, 2, 2, &UIMaterial());
    a.SetIsMask(true);
    b.SetIsMask(true);
    // This renderer has neither vertices nor a material and still takes an entry. It lies outside
    // both masks, so they have to be closed before it.
    GameObject& after = MakeUIObject("After", &root, {"UIRenderer"});
    CanvasOf(root).RebuildElementList();
    // In order: A opens, B opens, Image, B closes, A closes, After.
    EXPECT_EQ(EntryModes(CanvasOf(root)), (std::vector<int>{1, 1, 0, 2, 2, 0}));
    // Both closing entries have mode 2, so only their materials tell which mask each one closes: B
    // at index 3, then A at index 4.
    EXPECT_EQ(CanvasOf(root).GetElementList().GetElements()[3].material, b.GetUnmaskMaterialID());
    EXPECT_EQ(CanvasOf(root).GetElementList().GetElements()[4].material, a.GetUnmaskMaterialID());

    // As the last renderers of the canvas, the closing entries come at the end.
    DestroyObjectWithChecks(&after, false);
    CanvasOf(root).RebuildElementList();
    EXPECT_EQ(EntryModes(CanvasOf(root)), (std::vector<int>{1, 1, 0, 2, 2}));
}

TEST_F(CanvasTest, NestedEntriesNameTheirCanvasSoOneWithoutRenderersTakesNoOthersPlace)
{
    GameObject& root = MakeCanvas("Root", nullptr, kCanvasRenderCamera);
    MakeQuad("Before", root, 0, 0, 10, 10, &UIMaterial({255, 0, 0}));
    GameObject& empty = MakeCanvas("Empty", &root, kCanvasRenderCamera);
    GameObject& child = MakeCanvas("Child", &root, kCanvasRenderCamera);
    MakeQuad("Inner", child, 0, 0, 10, 10, &UIMaterial({0, 255, 0}));
    MakeQuad("Inner2", child, 20, 0, 10, 10, &UIMaterial({0, 0, 255}));
    Canvas& canvas = CanvasOf(root);
    EXPECT_EQ(CanvasOf(child).GetParentCanvas(), &canvas);
    ASSERT_TRUE(canvas.PrepareBatches());
    // A child canvas without renderers has the key -1 and gets no entry, which places it ahead of
    // Child with its 0.
    EXPECT_EQ(CanvasOf(empty).GetSortKey(), -1.0f);
    EXPECT_EQ(CanvasOf(child).GetSortKey(), 0.0f);
    // Child's two quads do not appear here: the whole canvas is a single -1 in the root's list.
    EXPECT_EQ(EntryModes(canvas), (std::vector<int>{0, -1}));
    // The child canvas without an entry sorts first among the children, yet the nested batch
    // names the one it stands for.
    EXPECT_EQ(canvas.GetChildCanvases().front(), &CanvasOf(empty));
    // Batch 0 is the root's own quad and batch 1 stands for the nested canvas. Taking the first
    // child canvas for the first nested batch would pick Empty, so the batch carries the instance
    // ID.
    ASSERT_EQ(canvas.GetBatches().GetBatchCount(), 2);
    EXPECT_EQ(canvas.GetBatches().nestedCanvases[1], CanvasOf(child).GetInstanceID());

    RenderCameraCanvases();
    // The root's own batch, then the child's two.
    EXPECT_EQ(SubmittedSortingKeys(), (std::vector<int32_t>{0, 0, 1 << 16}));
}

TEST_F(CanvasTest, ACameraCanvasHandsOneRendererPerBatchInOrder)
{
    // Three materials keep the overlapping quads in separate batches. The key is the batch's index
    // shifted up by 16 bits, so the third one has 2 << 16.
    GameObject& root = MakeCanvas("Root", nullptr, kCanvasRenderCamera);
    MakeQuad("One", root, 0, 0, 10, 10, &UIMaterial({255, 0, 0}));
    MakeQuad("Two", root, 5, 0, 10, 10, &UIMaterial({0, 255, 0}));
    MakeQuad("Three", root, 10, 0, 10, 10, &UIMaterial({0, 0, 255}));
    RenderCameraCanvases();
    EXPECT_EQ(SubmittedSortingKeys(), (std::vector<int32_t>{0, 1 << 16, 2 << 16}));
    EXPECT_EQ(CanvasOf(root).GetBatches().GetBatchCount(), 3);
}

TEST_F(CanvasTest, AlphaAndRenderModeDecideWhatIsDrawn)
{
    // A zero-alpha parent hides its nested canvas; the stored alpha is kept in [0, 1].
    GameObject& parent = MakeCanvas("Parent", nullptr, kCanvasRenderCamera);
    GameObject& child = MakeCanvas("Child", &parent, kCanvasRenderCamera);
    MakeQuad("Image", child, 0, 0, 10, 10, &UIMaterial());
    struct Case
    {
        float set, stored;
        bool drawn;
    };
    // The hidden case stands between two drawn ones, so the last also shows that the child comes
    // back once the alpha rises from 0.
    for (const Case& c : {Case{1.5f, 1.0f, true}, Case{-0.2f, 0.0f, false}, Case{0.5f, 0.5f, true}})
    {
        // Only the parent's alpha changes while the only quad is in the child, so the count below
        // depends on the alpha being passed down.
        CanvasOf(parent).SetAlpha(c.set);
        EXPECT_EQ(CanvasOf(parent).GetAlpha(), c.stored);
        // Without the clear, the third pass would still hold the first pass's renderer and count
        // two.
        GetRendererScene().ClearIntermediateRenderers();
        RenderCameraCanvases();
        EXPECT_EQ(SubmittedSortingKeys().size(), c.drawn ? 1u : 0u) << c.set;
        EXPECT_EQ(CanvasOf(child).PrepareBatches(), c.drawn);
    }

    // A mode other than overlay and camera is never drawn.
    CanvasOf(parent).SetAlpha(1);
    CanvasOf(parent).SetRenderMode(2);
    GetRendererScene().ClearIntermediateRenderers();
    RenderCameraCanvases();
    RenderOverlayCanvases();
    EXPECT_TRUE(SubmittedSortingKeys().empty());
}

TEST_F(CanvasTest, RenderersOnInactiveObjectsAreCollectedAndADisabledCanvasDropsAll)
{
    GameObject& root = MakeCanvas("Root", nullptr, kCanvasRenderCamera);
    UIRenderer& hidden = MakeQuad("Hidden", root, 0, 0, 10, 10, &UIMaterial());
    hidden.GetGameObject().SetActive(false);
    // The renderer's object is inactive, yet its entry stays in the list.
    ASSERT_TRUE(CanvasOf(root).PrepareBatches());
    EXPECT_EQ(CanvasOf(root).GetElementList().GetElements().size(), 1u);

    CanvasOf(root).SetEnabled(false);
    // No prepare runs after the disabling: the entries and the mesh have to be gone as soon as
    // SetEnabled returns.
    EXPECT_EQ(CanvasOf(root).GetElementList().GetElements().size(), 0u);
    EXPECT_EQ(CanvasOf(root).GetBatches().GetMesh(), nullptr);
    EXPECT_FALSE(hidden.GetCanvasSlot().IsRegistered());
    EXPECT_TRUE(GetRootCanvases()->empty());
}

TEST_F(CanvasTest, StoredCanvasesAreKeptInRangeAndOddModesAreNeverDrawn)
{
    struct Case
    {
        const char* name;
        float storedAlpha;
        int storedMode;
        float alpha;
        size_t submitted;
    };
    // NaN fails every ordered comparison, so it needs its own case: it loads as 1 and is drawn,
    // where the value below zero loads as 0 and hides the canvas.
    const Case cases[] = {{"alpha above one", 1.5f, kCanvasRenderCamera, 1.0f, 1},
                          {"alpha below zero", -0.2f, kCanvasRenderCamera, 0.0f, 0},
                          {"alpha not a number", std::nanf(""), kCanvasRenderCamera, 1.0f, 1},
                          {"render mode 2", 1.0f, 2, 1.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempFolder folder;
        Material& material = UIMaterial();
        GameObject& root = MakeCanvas("Stored", nullptr, c.storedMode);
        // A marker alpha, replaced in the file by the stored value.
        const float marker = 0.3125f;
        CanvasOf(root).SetAlpha(marker);
        GameObject& image = MakeUIObject("Image", &root, {"UIRenderer"});
        const std::string path = folder.Path() + "/level1";
        const std::vector<Object*> level = WriteAndLoadLevel(path, {&root, &image}, {}, [&] {
            // The originals go before the level is loaded, so the rendering below meets the loaded
            // canvas alone.
            DestroyGameObjectHierarchy(root);
            // Opening for both reading and writing keeps the contents; output alone would truncate
            // the file.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            uint32_t from = 0, to = 0;
            std::memcpy(&from, &marker, 4);
            std::memcpy(&to, &c.storedAlpha, 4);
            bool patched = false;
            // Both byte orders are tried, so the test does not depend on the file's. The marker
            // 0x3EA00000 is sought as 00 00 A0 3E and as 3E A0 00 00 on a little-endian machine,
            // and the replacement is swapped the same way. Only the first match is written.
            for (bool swap : {false, true})
            {
                const uint32_t f = swap ? __builtin_bswap32(from) : from, t = swap ? __builtin_bswap32(to) : to;
                const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&f), 4));
                if (at != std::string::npos && !patched)
                {
                    // A file stream needs a seek between reading and writing. Four bytes replace
                    // four, so nothing after them shifts.
                    file.seekp(std::streamoff(at));
                    file.write(reinterpret_cast<const char*>(&t), 4);
                    patched = true;
                }
            }
            EXPECT_TRUE(patched);
        });
        Canvas* loaded = nullptr;
        for (Object* object : level)
            if (object->GetClassID() == Canvas::kClassID)
                loaded = static_cast<Canvas*>(object);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetAlpha(), c.alpha);
        // The odd mode is kept as it was stored and not corrected; such a canvas is merely left
        // out when drawing.
        EXPECT_EQ(loaded->GetRenderMode(), c.storedMode);
        GameObject* loadedImage = nullptr;
        for (Object* object : level)
            if (object->GetClassID() == UIRenderer::kClassID)
                loadedImage = &static_cast<UIRenderer*>(object)->GetGameObject();
        ASSERT_NE(loadedImage, nullptr);
        // The image was saved without geometry or material. Without these two calls nothing could
        // be submitted, and the cases expecting 0 would pass for the wrong reason.
        const std::vector<UIVertex> quad = QuadVertices(0, 0, 1, 1);
        RendererOf(*loadedImage).SetVertices(quad.data(), 4);
        RendererOf(*loadedImage).SetMaterial(&material, nullptr);
        GetRendererScene().ClearIntermediateRenderers();
        RenderCameraCanvases();
        RenderOverlayCanvases();
        EXPECT_EQ(SubmittedSortingKeys().size(), c.submitted);
        // A canvas left over from this case would be rendered and counted in the next.
        DestroyGameObjectHierarchy(loaded->GetGameObject());
    }
}

TEST_F(CanvasTest, ABatchWhoseMaterialIsGoneIsSkipped)
{
    GameObject& root = MakeCanvas("Root", nullptr, kCanvasRenderCamera);
    Material& gone = UIMaterial({255, 0, 0});
    MakeQuad("Gone", root, 0, 0, 10, 10, &gone);
    MakeQuad("Kept", root, 20, 0, 10, 10, &UIMaterial({0, 255, 0}));
    // The material goes after the quads are set up but before the first batches are built. Its
    // renderer still forms a batch, so the count stays 2, and only the submission passes over it.
    DeleteObjectNow(&gone);
    RenderCameraCanvases();
    EXPECT_EQ(CanvasOf(root).GetBatches().GetBatchCount(), 2);
    EXPECT_EQ(SubmittedSortingKeys().size(), 1u);
}
