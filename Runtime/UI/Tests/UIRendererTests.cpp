// UI renderers on canvases built in code: the stencil copies of their material, refreshes of
// their entries (only for real changes), the vertex buffer, non-finite vertices, and moving or
// destroying a renderer.
#include "UITestSupport.h"

#include "UI/Canvas.h"
#include "UI/UIRenderer.h"

#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "ObjectModel/ClassRegistry.h"
#include "Textures/Texture2D.h"

#include <cmath>
#include <limits>

namespace
{
// The helpers look copies up by instance ID on each call rather than holding pointers, so a copy
// that has been destroyed shows up as null and not as a dangling pointer.
class UIRendererTest : public UITest
{
protected:
    // A missing material fails the test here and then answers -1, a value no caller expects, so
    // the caller's comparison fails too instead of reading through null.
    static float FloatOf(int materialID, const char* name)
    {
        Material* material = static_cast<Material*>(ResolveInstanceID(materialID, Material::kClassID));
        EXPECT_NE(material, nullptr) << name;
        return material ? material->GetFloat(FastPropertyName(name)) : -1.0f;
    }
    // False means either a missing property or a missing material, so a caller expecting false has
    // to prove separately that the copy exists; the first test does so by reading "_StencilOp"
    // from the same copy.
    static bool HasOf(int materialID, const char* name)
    {
        Material* material = static_cast<Material*>(ResolveInstanceID(materialID, Material::kClassID));
        return material != nullptr && material->HasProperty(FastPropertyName(name));
    }
    // The shader text declares no properties, so a material on it answers no to HasProperty for
    // "_Stencil".
    static Material& PlainMaterial()
    {
        Material* material = Material::CreateWithShaderText("Shader \"Plain\" { SubShader { Pass { Color (1, 1, 1, 1) } } }", 0);
        EXPECT_NE(material, nullptr);
        return *material;
    }
};
} // namespace

TEST_F(UIRendererTest, AMaterialGetsMaskAndUnmaskCopiesWithTheirStencilValues)
{
    GameObject& gameObject = MakeUIObject("Image", nullptr, {"UIRenderer"});
    UIRenderer& renderer = RendererOf(gameObject);
    // The source has stencil 2: the mask copy keeps 2, while the unmask copy gets 2 + 1 = 3.
    Material& stencilled = UIMaterial({255, 255, 255}, 2);
    renderer.SetMaterial(&stencilled, nullptr);
    EXPECT_EQ(renderer.GetMaterialID(), stencilled.GetInstanceID());
    EXPECT_EQ(FloatOf(renderer.GetMaskMaterialID(), "_StencilOp"), 3);
    EXPECT_EQ(FloatOf(renderer.GetMaskMaterialID(), "_Stencil"), 2);
    EXPECT_EQ(FloatOf(renderer.GetUnmaskMaterialID(), "_StencilOp"), 4);
    EXPECT_EQ(FloatOf(renderer.GetUnmaskMaterialID(), "_ColorMask"), 0);
    EXPECT_EQ(FloatOf(renderer.GetUnmaskMaterialID(), "_Stencil"), 3);
    Material* mask = static_cast<Material*>(ResolveInstanceID(renderer.GetMaskMaterialID(), Material::kClassID));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetHideFlags(), 13);
    // The source itself is left alone.
    EXPECT_EQ(stencilled.GetFloat(FastPropertyName("_StencilOp")), 0);

    // The same material with a texture keeps both copies.
    const int maskID = renderer.GetMaskMaterialID(), unmaskID = renderer.GetUnmaskMaterialID();
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    // The material's ID is unchanged, so SetMaterial skips the copying and only the texture counts
    // as a change.
    renderer.SetMaterial(&stencilled, &texture);
    EXPECT_EQ(renderer.GetMaskMaterialID(), maskID);
    EXPECT_EQ(renderer.GetUnmaskMaterialID(), unmaskID);
    EXPECT_EQ(renderer.GetTextureID(), texture.GetInstanceID());

    // Another material replaces them; one without "_Stencil" gets none in its unmask copy.
    renderer.SetMaterial(&PlainMaterial(), nullptr);
    // The old IDs no longer resolve, which shows that the copies were deleted and not merely
    // forgotten.
    EXPECT_EQ(ResolveInstanceID(maskID, Material::kClassID), nullptr);
    EXPECT_EQ(ResolveInstanceID(unmaskID, Material::kClassID), nullptr);
    EXPECT_FALSE(HasOf(renderer.GetUnmaskMaterialID(), "_Stencil"));
    EXPECT_EQ(FloatOf(renderer.GetUnmaskMaterialID(), "_StencilOp"), 4);

    // None: no copies at all.
    renderer.SetMaterial(nullptr, nullptr);
    EXPECT_EQ(renderer.GetMaskMaterialID(), 0);
    EXPECT_EQ(renderer.GetUnmaskMaterialID(), 0);
}

TEST_F(UIRendererTest, OnlyRealChangesMarkTheBatchesDirty)
{
    GameObject& root = MakeUIObject("Canvas", nullptr, {"Canvas"});
    Canvas& canvas = CanvasOf(root);
    canvas.SetRenderMode(kCanvasRenderCamera);
    UIRenderer& renderer = MakeQuad("Image", root, 0, 0, 10, 10, &UIMaterial());
    // The first PrepareBatches registers the renderer and clears the flag. Without a slot in the
    // list a refresh returns early, and the checks below would not see a change.
    ASSERT_TRUE(canvas.PrepareBatches());
    CanvasElementList& list = canvas.GetElementList();
    ASSERT_FALSE(list.m_BatchesDirty);

    renderer.SetColor({10, 20, 30, 40});
    EXPECT_TRUE(list.m_BatchesDirty);
    EXPECT_EQ(list.GetElements()[0].color.GetUInt32(), (ColorRGBA32{10, 20, 30, 40}.GetUInt32()));
    canvas.PrepareBatches();
    renderer.SetColor({10, 20, 30, 40});
    EXPECT_FALSE(list.m_BatchesDirty) << "the same colour again";
    Material* material = static_cast<Material*>(ResolveInstanceID(renderer.GetMaterialID(), Material::kClassID));
    renderer.SetMaterial(material, nullptr);
    EXPECT_FALSE(list.m_BatchesDirty) << "the same material and texture again";

    // A move refreshes matrix and rect: the entry follows the Transform.
    renderer.GetComponent<Transform>()->SetLocalPosition({100, 0, 0});
    EXPECT_TRUE(list.m_BatchesDirty);
    // The quad starts at x = 0, so moved by 100 its rectangle starts at 0 + 100 = 100. The canvas
    // was not prepared again, so the entry was updated by the move itself.
    EXPECT_NEAR(list.GetElements()[0].rect.x, 100, 1e-4f);
}

TEST_F(UIRendererTest, TheVertexBufferIsReusedForTheSameCountAndFreedForNone)
{
    UIRenderer& renderer = RendererOf(MakeUIObject("Image", nullptr, {"UIRenderer"}));
    const std::vector<UIVertex> a = QuadVertices(0, 0, 1, 1), b = QuadVertices(5, 5, 2, 2);
    renderer.SetVertices(a.data(), 4);
    const UIVertex* first = renderer.GetVertices();
    renderer.SetVertices(b.data(), 4);
    // Four vertices replace four, so the block is overwritten in place and the pointer stays.
    EXPECT_EQ(renderer.GetVertices(), first);
    // Vertex 2 is the corner opposite the first: 5 + 2 = 7. The old quad had 1 there, so the
    // contents did change.
    EXPECT_EQ(renderer.GetVertices()[2].position.x, 7);
    std::vector<UIVertex> eight = a;
    eight.insert(eight.end(), b.begin(), b.end());
    renderer.SetVertices(eight.data(), 8);
    EXPECT_EQ(renderer.GetVertexCount(), 8);
    renderer.SetVertices(nullptr, 0);
    EXPECT_EQ(renderer.GetVertices(), nullptr);
    EXPECT_EQ(renderer.GetVertexCount(), 0);
}

TEST_F(UIRendererTest, NonFiniteVerticesDropTheElementWithAnError)
{
    UIRenderer& renderer = RendererOf(MakeUIObject("Image", nullptr, {"UIRenderer"}));
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float value : values)
    {
        std::vector<UIVertex> quad = QuadVertices(0, 0, 1, 1);
        // A good quad goes in first, so that the count of 0 afterwards comes from the refusal and
        // not from a renderer that was empty all along.
        renderer.SetVertices(quad.data(), 4);
        // The last field checked of the last vertex: the scan has to reach the end of the array to
        // find it.
        quad[3].uv.y = value;
        renderer.SetVertices(quad.data(), 4);
        EXPECT_EQ(renderer.GetVertexCount(), 0);
    }
    EXPECT_TRUE(LoggedError("vertex 3 is not finite"));
}

TEST_F(UIRendererTest, MovingToAnotherCanvasMarksBothAndOnlyTheNewOneDrawsIt)
{
    GameObject& first = MakeUIObject("First", nullptr, {"Canvas"});
    GameObject& second = MakeUIObject("Second", nullptr, {"Canvas"});
    Canvas& a = CanvasOf(first);
    Canvas& b = CanvasOf(second);
    a.SetRenderMode(kCanvasRenderCamera);
    b.SetRenderMode(kCanvasRenderCamera);
    UIRenderer& renderer = MakeQuad("Image", first, 0, 0, 10, 10, &UIMaterial());
    a.PrepareBatches();
    b.PrepareBatches();
    EXPECT_EQ(a.GetElementList().GetElements().size(), 1u);
    ASSERT_FALSE(a.GetElementList().m_ElementListDirty);
    ASSERT_FALSE(b.GetElementList().m_ElementListDirty);

    // The renderer still holds its slot in the first canvas's list when the message arrives, which
    // is how it can mark the old list as well as the new one.
    renderer.GetComponent<Transform>()->SetParent(second.GetComponent<Transform>(), kWorldPositionStays);
    EXPECT_TRUE(a.GetElementList().m_ElementListDirty);
    EXPECT_TRUE(b.GetElementList().m_ElementListDirty);
    a.PrepareBatches();
    b.PrepareBatches();
    EXPECT_EQ(a.GetBatches().GetBatchCount(), 0);
    EXPECT_EQ(b.GetBatches().GetBatchCount(), 1);

    // Destroyed, it leaves its canvas to rebuild: the entry is gone at the next draw.
    DestroyObjectWithChecks(&renderer.GetGameObject(), false);
    // The destructor hands the slot back to the list, so the canvas does not need the object any
    // more when it prepares its next batches.
    EXPECT_TRUE(b.GetElementList().m_ElementListDirty);
    b.PrepareBatches();
    EXPECT_EQ(b.GetElementList().GetElements().size(), 0u);
    EXPECT_EQ(b.GetBatches().GetBatchCount(), 0);
}
