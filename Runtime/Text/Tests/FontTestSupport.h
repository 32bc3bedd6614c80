#pragma once

// Fonts over the DejaVu files of the system: a scene runtime with textures, the time manager and
// the font class, dynamic fonts made from font-file bytes, and FreeType's own rendering of a
// glyph to compare the font's texture with.

#include "Text/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TimeManager;

extern const char* const kDejaVuFolder;
std::string DejaVuPath(const char* fileName);   // "DejaVuSans.ttf" and the others of the folder
std::vector<uint8_t> ReadFileBytes(const std::string& path);

class FontTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A dynamic font of the file's bytes (none for an empty path) with the names, size and
    // texture, awoken as a loaded one.
    static Font& MakeDynamicFont(const std::string& path, int fontSize, std::vector<std::string> names = {}, int renderingMode = 0);
    // A bitmap font with the glyph table.
    static Font& MakeBitmapFont(const std::vector<CharacterInfo>& rects, int convertCase = 0, int asciiStartOffset = 0);
    void NextFrame();

    // A folder of the test's own, made on first use and removed afterwards (a death test's child
    // process that never asks for it leaves nothing behind).
    const std::string& Folder();

    TimeManager* m_Time = nullptr;

private:
    std::string m_Folder;
};

// FreeType's coverage of a glyph of the file at the pixel size, with the font engine's transform
// (1.25 horizontal stretch, 0.25 slant) applied when asked, and its load flags.
struct ReferenceGlyph
{
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0;
    std::vector<uint8_t> pixels;   // rows x width, tight
    bool rendered = false;
};
ReferenceGlyph RenderReferenceGlyph(const std::string& path, int ch, int size, bool stretch = false, bool slant = false,
                                    int loadFlags = 2);

// One pixel of the glyph as the texture holds it: (column i, row j) of the bitmap FreeType
// rendered, at its place in the texture for a glyph stored at (x, y), turned when flipped.
void GlyphTexel(const CharacterInfo& info, unsigned texWidth, unsigned texHeight, int padding, int i, int j, int glyphWidth,
                int glyphRows, int& tx, int& ty);
