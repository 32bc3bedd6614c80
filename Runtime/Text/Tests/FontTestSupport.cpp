/*
 * Sets up and clears away the runtime the font tests share, makes their fonts and renders
 * reference glyphs with FreeType directly. SetUp fixes the system fonts and the clock before it
 * starts the scene runtime and creates the time manager; TearDown drops hooks, stops the runtime
 * and restores the defaults. The two font makers fill in the fields first and awaken the font
 * last, since loading acts on those fields. RenderReferenceGlyph and GlyphTexel are independent of
 * the fixture and give tests the expected pixels and their places in the texture.
 */
#include "FontTestSupport.h"

#include "TestSupport/SceneRuntime.h"

#include "Text/TextModule.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Foundation/Utilities/SystemVersionFlags.h"
#include "Scene/TimeManager.h"
#include "Text/SystemFonts.h"
#include "Textures/Texture2D.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Transform.h"
#include "TestSupport/TempFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

std::string DejaVuPath(const char* fileName) { return std::string(kDejaVuFolder) + "/" + fileName; }

// A file that cannot be opened gives an empty vector rather than an error, so a missing font shows
// up later, in the test that uses it.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace
{
// Time moves when NextFrame advances it, so frames do not depend on how fast the test runs. The
// value carries on from test to test and does not go back.
double gFontTestNow = 1.0;
double FontTestClock() { return gFontTestNow; }
} // namespace

void FontTest::SetUp()
{
    // The player's band of system fonts.
    SystemVersionAtLeast7_0 = true;
    SystemVersionAtLeast8_0 = true;
    SetSystemFontDirectories({kDejaVuFolder});
    SetFontFileInfoReader(nullptr);
    // Must come before the manager's first Update below, which should read the test clock and not
    // real time.
    SetTimeSinceStartupSource(&FontTestClock);
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_TimeManager,
                       &RegisterClass_Texture, &RegisterClass_Texture2D, &RegisterClass_Transform, &RegisterClass_Mesh,
                       &RegisterClass_Renderer, &RegisterClass_MeshRenderer, &RegisterTextClasses});
    InitManagerContext();
    m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kTimeManagerIndex, m_Time);
    m_Time->Update();
}

const std::string& FontTest::Folder()
{
    if (m_Folder.empty())
        m_Folder = MakeTemporaryFolder("orbel-font-test-");
    return m_Folder;
}

void FontTest::TearDown()
{
    // Hooks go first, so nothing that happens while the runtime stops can call back into a
    // finished test.
    SetTextMeshGeneratorFlushHook(nullptr);
    SetRebuildAllTextMeshesHook(nullptr);
    SetFontTextureRebuiltScriptCallback(nullptr);
    StopSceneRuntime();
    // The context would otherwise keep pointing at the time manager of the runtime just stopped.
    SetManagerInContext(kTimeManagerIndex, nullptr);
    SetTimeSinceStartupSource(nullptr);
    SetSystemFontDirectories({kDejaVuFolder});
    SetFontFileInfoReader(nullptr);
    // Empty when the test did not ask for a folder; then there is nothing to remove.
    if (!m_Folder.empty())
        RemovePathRecursively(m_Folder);
    m_Folder.clear();
}

void FontTest::NextFrame()
{
    gFontTestNow += 0.02;
    m_Time->Update();
}

Font& FontTest::MakeDynamicFont(const std::string& path, int fontSize, std::vector<std::string> names, int renderingMode)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    Font& font = *static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font.AssignNewInstanceID();
    font.Reset();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(fontSize);
    font.SetFontRenderingMode(renderingMode);
    font.GetFontNamesRef() = names;
    if (!path.empty())
        font.GetFontData() = ReadFileBytes(path);
    font.SetTexture(PPtr<Texture>(&texture));
    // Comes last: loading opens the font bytes and registers their faces and names, so fields set
    // later miss that step.
    font.OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}

Font& FontTest::MakeBitmapFont(const std::vector<CharacterInfo>& rects, int convertCase, int asciiStartOffset)
{
    Font& font = *static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font.AssignNewInstanceID();
    font.Reset();
    font.SetConvertCase(convertCase);
    font.SetAsciiStartOffset(asciiStartOffset);
    font.SetCharacterRects(rects);
    font.OnLoadedOrCreated(kDidLoadFromMainThread);
    return font;
}

// Opens a FreeType library and face of its own for each call, apart from the engine's. On failure
// the result keeps rendered false, which callers must check before trusting the pixels.
ReferenceGlyph RenderReferenceGlyph(const std::string& path, int ch, int size, bool stretch, bool slant, int loadFlags)
{
    ReferenceGlyph glyph;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return glyph;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0)
    {
        // The matrix is in 16.16 fixed point: 0x10000 is 1, 0x14000 is 1.25 and 0x4000 is 0.25.
        FT_Matrix m{stretch ? 0x14000 : 0x10000, slant ? 0x4000 : 0, 0, 0x10000};
        FT_Set_Transform(face, &m, nullptr);
        // Sizes are in 1/64 point, and at 72 dpi a point is one pixel, so size is the height in
        // pixels.
        FT_Set_Char_Size(face, 0, size * 64, 72, 72);
        if (FT_Load_Char(face, FT_ULong(ch), FT_Int32(loadFlags) | FT_LOAD_RENDER) == 0)
        {
            const FT_Bitmap& b = face->glyph->bitmap;
            glyph.width = int(b.width);
            glyph.rows = int(b.rows);
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            // The advance is in 1/64 pixel and is rounded to whole pixels: 650 / 64 is about 10.16
            // and gives 10.
            glyph.advance = std::floor(float(face->glyph->metrics.horiAdvance) / 64.0f + 0.5f);
            for (int j = 0; j < glyph.rows; ++j)
                for (int i = 0; i < glyph.width; ++i)
                {
                    // Monochrome rows pack eight pixels to a byte, highest bit first: column 10 is
                    // in byte 1 under the mask 0x20. The bits widen to 0 or 255 to match 8-bit
                    // coverage.
                    uint8_t v = b.buffer[j * b.pitch + (b.pixel_mode == FT_PIXEL_MODE_MONO ? i / 8 : i)];
                    if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                        v = (v & (0x80 >> (i % 8))) ? 255 : 0;
                    glyph.pixels.push_back(v);
                }
            glyph.rendered = true;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

void GlyphTexel(const CharacterInfo& info, unsigned texWidth, unsigned texHeight, int padding, int i, int j, int glyphWidth,
                int glyphRows, int& tx, int& ty)
{
    // The stored rectangle's corner, from its texture coordinates (height is negative).
    const int x0 = int(std::lround(info.uv.x * float(texWidth))) + padding;
    // Adding the negative height gives the lower edge: 0.5 - 0.125 at height 256 is row 96.
    // Rounding keeps a float just under 96 from becoming 95.
    const int y0 = int(std::lround((info.uv.y + info.uv.height) * float(texHeight))) + padding;
    if (info.flipped)
    {
        // A flipped glyph swaps its axes and reverses both. For one 3 wide and 5 rows high, pixel
        // (0, 0) lands at (x0 + 4, y0 + 2) and pixel (2, 4) at (x0, y0).
        tx = x0 + (glyphRows - 1 - j);
        ty = y0 + (glyphWidth - 1 - i);
    }
    else
    {
        tx = x0 + i;
        ty = y0 + j;
    }
}
