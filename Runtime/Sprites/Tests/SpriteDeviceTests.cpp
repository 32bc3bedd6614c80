// Sprite, line and trail renderers drawn by a headless device at the level of this run (ES 3.0,
// or 2.0 when the driver is told so) with a program that places vertices by the
// model-view-projection matrix and colours them with their vertex colours.
#include "SpriteTestSupport.h"

#include "TestSupport/HeadlessDevice.h"

#include "Sprites/LineRenderer.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/TrailRenderer.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Transform.h"
#include "Textures/Texture2D.h"

#include <cmath>
#include <vector>

namespace
{
// Width and height of the target in pixels. Clip space from -1 to 1 spreads over these 32 pixels,
// so a clip coordinate c lands at c * 16 + 16; the pixel numbers in the tests below come from
// that.
const int kScreen = 32;

// Calls Render or RenderBatch directly and reads the screen back. A drawing test places its
// objects, calls ClearScreen, renders, then checks Screen() or the draw call count; ClearScreen
// has to come before the render because it also zeroes that count.
class SpriteDeviceTest : public HeadlessDeviceSuite<SpriteTest, kScreen>
{
public:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // With culling off a triangle lights its pixels whichever way its corners turn.
        SetHeadlessDrawStates(kCullOff);
        // The output keeps a pointer to m_Usage, so both are members with the fixture's lifetime,
        // and the pointer is set before the program call receives the output.
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
        // Binding() dereferences this pointer, and a fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_NE(m_Output.channelBinding, nullptr);
    }
    void TearDown() override
    {
        ReleaseHeadlessProgram(m_Program);
        SpriteTest::TearDown();
    }
    const VertexChannelBinding& Binding() const { return *m_Output.channelBinding; }

    static void ClearScreen()
    {
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // Reset after the clear, so that drawCalls counts from the test's own first draw.
        GetGfxDevice().ResetFrameStats();
    }
    static std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> pixels(size_t(kScreen * kScreen * 4));
        // EXPECT rather than ASSERT: a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kScreen, kScreen, pixels.data()));
        return pixels;
    }
    static std::vector<int> PixelAt(const std::vector<uint8_t>& screen, int x, int y)
    {
        // Four bytes a pixel, row after row from the bottom: (16, 16) starts at byte (16 * 32 +
        // 16) * 4 = 2112. Alpha is left out of the result.
        const uint8_t* p = &screen[size_t((y * kScreen + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // A pixel drawn in pure black counts as unlit, because ClearScreen leaves that same colour.
    static bool Lit(const std::vector<uint8_t>& screen, int x, int y) { return PixelAt(screen, x, y) != std::vector<int>{0, 0, 0}; }

    SpriteRenderer& PlaceSprite(Sprite& sprite, Vector3f position = Vector3f{0, 0, 0})
    {
        GameObject& object = MakeObject("S", {"SpriteRenderer"});
        object.GetComponent<Transform>()->SetPosition(position);
        SpriteRenderer& renderer = *object.GetComponent<SpriteRenderer>();
        renderer.SetSprite(PPtr<Sprite>(&sprite));
        return renderer;
    }
    static BatchInstanceData EntryOf(SpriteRenderer& renderer)
    {
        // The box itself is dropped; the call is made for its effect on the renderer, before the
        // matrix and transform type are read from it.
        renderer.GetWorldAABB();
        return BatchInstanceData{renderer.GetWorldMatrix(), &renderer, 0, renderer.GetTransformType()};
    }
    // A camera at z = -5 looking along +z, made the current one.
    static Camera& MakeCurrentCamera()
    {
        GameObject& object = MakeObject("Eye", {"Camera"});
        object.GetComponent<Transform>()->SetPosition(Vector3f{0, 0, -5});
        Camera& camera = *object.GetComponent<Camera>();
        GetRenderManager().SetCurrentCamera(&camera);
        return camera;
    }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};

bool InRing(int x, int y)
{
    // Measured from pixel centres to the middle of the image at (16, 16). Pixel (16, 2) gives
    // 0.5^2 + 13.5^2 = 182.5, between 132.25 and 225, so it is in the ring; pixel (0, 0) gives
    // 480.5 and is not.
    const float dx = x + 0.5f - 16, dy = y + 0.5f - 16, r2 = dx * dx + dy * dy;
    return r2 < 15.0f * 15.0f && r2 >= 11.5f * 11.5f;
}
} // namespace

TEST_F(SpriteDeviceTest, TightSpriteCoversEveryOpaqueTexelsPixel)
{
    // Texels and pixels match: a 32 x 32 sprite at 16 pixels per unit spans clip space.
    Texture2D& texture = MakeTexture(32, 32, &InRing);
    Sprite& sprite = MakeSprite(texture, {0, 0, 32, 32}, 1, 16.0f);
    // 0xC0 marks a tight mesh. The program does not sample the texture, so the mesh alone decides
    // which pixels light up, and a full rectangle would fill the corners checked below.
    ASSERT_EQ(sprite.GetRenderData().settingsRaw, 0xC0u);
    SpriteRenderer& renderer = PlaceSprite(sprite);
    ClearScreen();
    // Render is called directly here, so the test sets the world matrix itself; identity keeps the
    // sprite's units equal to clip units.
    GetGfxDevice().SetWorldMatrixAndType(Matrix4x4f().SetIdentity(), 0);
    renderer.Render(0, Binding());
    const std::vector<uint8_t> screen = Screen();
    int lit = 0;
    for (int y = 0; y < kScreen; ++y)
        for (int x = 0; x < kScreen; ++x)
        {
            if (InRing(x, y))
                EXPECT_EQ(PixelAt(screen, x, y), (std::vector<int>{255, 255, 255})) << x << "," << y;
            // Pixels outside the ring count too, since the mesh may cover a margin around the
            // opaque texels.
            lit += Lit(screen, x, y);
        }
    // Tighter than the rectangle: the corners of the texture stay empty.
    EXPECT_FALSE(Lit(screen, 0, 0));
    EXPECT_FALSE(Lit(screen, 31, 31));
    EXPECT_LT(lit, kScreen * kScreen);
}

TEST_F(SpriteDeviceTest, TintReachesThePixelsInGammaSpace)
{
    Texture2D& texture = MakeTexture(32, 32, [](int, int) { return true; });
    Sprite& sprite = MakeSprite(texture, {0, 0, 32, 32}, 0, 16.0f);
    SpriteRenderer& renderer = PlaceSprite(sprite);
    renderer.SetColor(ColorRGBAf{1, 0.5f, 0, 1});
    ClearScreen();
    GetGfxDevice().SetWorldMatrixAndType(Matrix4x4f().SetIdentity(), 0);
    renderer.Render(0, Binding());
    // 0.5 * 255 = 127.5 rounds to 128; a conversion to linear would have given 55.
    EXPECT_EQ(PixelAt(Screen(), 16, 16), (std::vector<int>{255, 128, 0}));
    EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, 1);
}

TEST_F(SpriteDeviceTest, SpriteColourBytesFollowTheColourSpace)
{
    const ColorRGBA32 gamma = GetSpriteColor32(ColorRGBAf{1, 0.5f, 0, 1});
    EXPECT_EQ((std::vector<int>{gamma.r, gamma.g, gamma.b, gamma.a}), (std::vector<int>{255, 128, 0, 255}));
    PlayerSettings& settings = *static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
    settings.m_ActiveColorSpace = 1;
    SetManagerInContext(kPlayerSettingsIndex, &settings);
    // The linear bytes are checked only if the setting really took effect as the active colour
    // space.
    if (GetActiveColorSpace() == 1)
    {
        // ((0.5 + 0.055) / 1.055)^2.4 = 0.2140, the byte 55; 2.0 stays above 1 and clamps.
        const ColorRGBA32 linear = GetSpriteColor32(ColorRGBAf{2.0f, 0.5f, 0.02f, 0.5f});
        // The small green-to-blue contrast shows the curve's linear foot: 0.02 / 12.92 * 255 is
        // about 0.4, the byte 0. Alpha is not converted, so 0.5 stays 128.
        EXPECT_EQ((std::vector<int>{linear.r, linear.g, linear.b, linear.a}), (std::vector<int>{255, 55, 0, 128}));
    }
    // Empties the slot again, so that later colour space queries do not find these linear
    // settings.
    SetManagerInContext(kPlayerSettingsIndex, nullptr);
}

TEST_F(SpriteDeviceTest, BatchesHoldAtMost2048Indices)
{
    // Sprites of about 1,000 indices (333 triangles: two fit a batch, three do not) and of 3,000:
    // thin triangles side by side over a square 0.4 units wide (stored geometry).
    auto stored = [&](int triangles, float x0) -> Sprite& {
        // Rounded up, so an odd count leaves the last quad half used: 333 triangles need 167
        // quads, which is 168 pairs of points.
        const int quads = (triangles + 1) / 2;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        for (int i = 0; i <= quads; ++i)
        {
            positions.push_back(Vector3f{x0 + 0.4f * float(i) / float(quads), -0.2f, 0});
            positions.push_back(Vector3f{x0 + 0.4f * float(i) / float(quads), 0.2f, 0});
        }
        for (int t = 0; t < triangles; ++t)
        {
            // t / 2 * 2 drops the odd bit, so two triangles share a quad: t = 2 and t = 3 both
            // start at a = 2 and give {2, 3, 4} and {4, 3, 5}.
            const uint16_t a = uint16_t(t / 2 * 2), b = uint16_t(a + 1), c = uint16_t(a + 2), d = uint16_t(a + 3);
            const std::vector<uint16_t> tri = t % 2 == 0 ? std::vector<uint16_t>{a, b, c} : std::vector<uint16_t>{c, b, d};
            indices.insert(indices.end(), tri.begin(), tri.end());
        }
        return LoadSprite(nullptr, positions, indices, {0, 0, 32, 32});
    };
    Sprite& thousand = stored(333, -0.9f);
    ASSERT_EQ(thousand.GetRenderData().indices.size(), 999u);
    Sprite& big = stored(1000, 0.1f);
    ASSERT_EQ(big.GetRenderData().indices.size(), 3000u);
    // The entries are packed in order. Two of 999 indices make 1998 and fit, a third would make
    // 2997; a sprite of 3,000 is drawn alone, and the small ones on either side of it are not
    // joined across it, hence 1 + 1 + 1 draws.
    struct Case
    {
        const char* name;
        std::vector<Sprite*> sprites;
        int drawCalls;
    } cases[] = {
        {"four of 1,000", {&thousand, &thousand, &thousand, &thousand}, 2},
        {"three of 1,000", {&thousand, &thousand, &thousand}, 2},
        {"3,000 between", {&thousand, &big, &thousand}, 3},
        {"3,000 first", {&big, &thousand, &thousand}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<BatchInstanceData> entries;
        for (Sprite* sprite : c.sprites)
            entries.push_back(EntryOf(PlaceSprite(*sprite)));
        ClearScreen();
        SpriteRenderer::RenderBatch(entries.data(), int(entries.size()), Binding());
        EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, c.drawCalls);
        // The first sprite's square is drawn.
        const std::vector<uint8_t> screen = Screen();
        // The squares' centres are x = -0.7 and x = 0.3, which land in columns 4 (from 4.8) and 20
        // (from 20.8).
        EXPECT_TRUE(Lit(screen, int((c.sprites[0] == &big ? 0.3f : -0.7f) * 16 + 16), 16));
    }
}

TEST_F(SpriteDeviceTest, LineDrawsItsStripAlongThePath)
{
    MakeCurrentCamera();
    GameObject& object = MakeObject("Line", {"LineRenderer"});
    LineRenderer& line = *object.GetComponent<LineRenderer>();
    line.SetVertexCount(3);
    line.SetPosition(0, Vector3f{-0.8f, -0.5f, 0});
    line.SetPosition(1, Vector3f{0.0f, -0.5f, 0});
    line.SetPosition(2, Vector3f{0.0f, 0.8f, 0});
    // 0.25 units are 4 pixels, so the first leg covers about rows 6 to 10 and the second about
    // columns 14 to 18.
    line.SetWidth(0.25f, 0.25f);
    line.SetColors(ColorRGBAf{1, 0, 0, 1}, ColorRGBAf{0, 0, 1, 1});
    ClearScreen();
    line.Render(0, Binding());
    EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, 1);
    const std::vector<uint8_t> screen = Screen();
    // Along the first leg (y = -0.5 is pixel row 8) and the second (x = 0 is column 16).
    for (int x = 4; x < 14; ++x)
        EXPECT_TRUE(Lit(screen, x, 8)) << x;
    for (int y = 10; y < 26; ++y)
        EXPECT_TRUE(Lit(screen, 16, y)) << y;
    EXPECT_FALSE(Lit(screen, 4, 24));
    EXPECT_FALSE(Lit(screen, 28, 4));
    // Red at the start, blue at the end.
    EXPECT_GT(PixelAt(screen, 4, 8)[0], 200);
    // Limits instead of exact bytes: both pixels lie a little way in from the ends, where the two
    // colours have begun to mix.
    EXPECT_GT(PixelAt(screen, 16, 27)[2], 150);
}

TEST_F(SpriteDeviceTest, TrailDrawsFromTheObjectBackAlongItsPath)
{
    MakeCurrentCamera();
    GameObject& object = MakeObject("Rider", {"TrailRenderer"});
    TrailRenderer& trail = *object.GetComponent<TrailRenderer>();
    trail.SetStartWidth(0.3f);
    trail.SetEndWidth(0.3f);
    Transform& transform = *object.GetComponent<Transform>();
    for (int i = 0; i <= 8; ++i)
    {
        // Nine positions from -0.8 to 0.8, one for each point expected below.
        transform.SetPosition(Vector3f{-0.8f + 0.2f * float(i), 0.0f, 0.0f});
        Frame(0.1);
        // Flushed after each frame and before the next move, so the renderer is brought up to date
        // at every position.
        Renderer::FlushPendingRenderers();
    }
    ASSERT_EQ(trail.GetPointCount(), 9);
    ClearScreen();
    trail.Render(0, Binding());
    const std::vector<uint8_t> screen = Screen();
    // The path runs from column 3.2 to 28.8, and the loop stays inside both ends. The width of 0.3
    // is 4.8 pixels around row 16, far from the rows 28 and 4 checked after it.
    for (int x = 4; x < 26; ++x)
        EXPECT_TRUE(Lit(screen, x, 16)) << x;
    EXPECT_FALSE(Lit(screen, 16, 28));
    EXPECT_FALSE(Lit(screen, 16, 4));
}
