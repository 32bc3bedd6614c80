// A text mesh drawn by a camera into a render texture: the glyphs' coverage shows inside their
// quads as projected by the camera, and nothing shows outside them.
#include "TestSupport/CameraDeviceFixture.h"
#include "FontTestSupport.h"

#include "Text/TextMesh.h"
#include "Text/TextMeshGenerator.h"
#include "Text/SystemFonts.h"
#include "Text/TextModule.h"

#include "Camera/Camera.h"
#include "Camera/CameraTargets.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/Material.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
class TextMeshDrawingDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
        RegisterTextClasses();
    }
    void SetUp() override
    {
        SetSystemFontDirectories({kDejaVuFolder});
        CameraDeviceTest::SetUp();
        ClearComponentRequirementTables();
    }
    void TearDown() override
    {
        TextMeshGenerator::Flush();
        CameraDeviceTest::TearDown();
    }

    // The built-in text shader of the data folder, sampling the font's texture.
    static Material& FontMaterial(Font& font)
    {
        std::ifstream in(std::string(ORBEL_TEST_SOURCE_DIR) + "/../../../Tools/DemoData/Shaders/Builtin/Font.shader");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(text.empty());
        Material* material = Material::CreateWithShaderText(text, 0);
        EXPECT_NE(material, nullptr);
        material->SetTexture(FastPropertyName("_MainTex"), font.GetTexture().Resolve());
        return *material;
    }
};

struct ScreenBox
{
    float left, right, bottom, top;
};
} // namespace

TEST_F(TextMeshDrawingDeviceTest, GlyphCoverageShowsInsideTheGlyphQuadsOnly)
{
    Font& font = FontTest::MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    // DejaVu Sans's line and ascender at 16 pixels (what importing the font file stores).
    font.SetLineSpacing(18.6f);
    font.SetAscent(14.85f);
    const char* components[] = {"Transform", nullptr};
    GameObject& object = CreateGameObject("Title", components);
    std::string error;
    TextMesh* textMesh = static_cast<TextMesh*>(AddComponent(object, TextMesh::kClassID, nullptr, &error));
    ASSERT_NE(textMesh, nullptr) << error;
    textMesh->SetFont(PPtr<Font>(&font));
    textMesh->SetAnchor(4);
    textMesh->SetCharacterSize(4);
    textMesh->SetText("HI");
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(object.FindComponentOfExactClass(MeshRenderer::kClassID));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(&FontMaterial(font)), 0);

    Camera& camera = Viewer("Viewer", {0, 0, 0});
    InstallRenderTextureTargets();
    RenderTexture& target = *CreateObjectFromCode<RenderTexture>();
    target.SetWidth(kViewSize);
    target.SetHeight(kViewSize);
    camera.SetTargetTexture(PPtr<RenderTexture>(&target));
    ASSERT_TRUE(target.IsCreated());
    EXPECT_EQ(RenderFrame(), 1);
    RenderTexture::SetActive(&target);
    std::vector<uint8_t> rgba(size_t(kViewSize * kViewSize * 4));
    ASSERT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kViewSize, kViewSize, rgba.data()));
    RenderTexture::SetActive(nullptr);

    // The glyph quads (four vertices per character, the end's collapsed) as the camera puts them.
    Mesh& mesh = *textMesh->GetMesh();
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    ASSERT_EQ(positions.size(), 12u);
    std::vector<ScreenBox> boxes;
    for (int q = 0; q < 2; ++q)
    {
        ScreenBox box{1e9f, -1e9f, 1e9f, -1e9f};
        for (int v = 0; v < 4; ++v)
        {
            const Vector3f p = camera.WorldToScreenPoint(positions[size_t(4 * q + v)]);
            box = ScreenBox{std::min(box.left, p.x), std::max(box.right, p.x), std::min(box.bottom, p.y), std::max(box.top, p.y)};
        }
        boxes.push_back(box);
    }
    int litInside = 0, litOutside = 0;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
        {
            const uint8_t* p = &rgba[size_t((y * kViewSize + x) * 4)];
            const bool lit = p[0] > 40 || p[1] > 40 || p[2] > 40;
            // A pixel touching a quad counts as inside it.
            bool inside = false;
            for (const ScreenBox& b : boxes)
                inside = inside || (x + 1 > b.left && x < b.right && y + 1 > b.bottom && y < b.top);
            if (lit)
                ++(inside ? litInside : litOutside);
        }
    EXPECT_GT(litInside, 8);
    EXPECT_EQ(litOutside, 0);
    // The quads are separate and larger than a pixel; the middle-centre anchor centres the two
    // capitals on the view (cap height and line are centred within a pixel or two).
    EXPECT_LT(boxes[0].right, boxes[1].right);
    EXPECT_GT(boxes[0].top - boxes[0].bottom, 3.0f);
    EXPECT_NEAR((boxes[0].left + boxes[1].right) / 2, kViewSize / 2.0f, 1.5f);
    EXPECT_NEAR((boxes[0].bottom + boxes[0].top) / 2, kViewSize / 2.0f, 2.0f);
}
