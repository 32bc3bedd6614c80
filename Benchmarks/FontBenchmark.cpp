// Glyph requests: 100 characters at each of five pixel sizes (500 glyphs) put into a dynamic
// DejaVu Sans font's texture by CacheFontForText after a reset of its texture (no device: the
// glyphs go into the texture's image), beside FreeType loading and rendering the same 500 glyphs
// alone. System fonts: the font map built over a folder of DejaVu Sans copies under catalogued
// file names (the catalogue answers, no file is opened), beside the same folder listed, each name
// looked up in a plain table of the catalogued names and the same map built; opening every copy
// with FreeType for its family and style is what the catalogue saves. Text layout: a 1,000-character text whose glyphs are already in the
// texture laid out into quads, indices, pen positions and lines, beside writing the same quads and
// indices from a glyph table computed beforehand.
#include "BenchmarkDejaVuFont.h"
#include "Foundation/Utilities/SystemVersionFlags.h"
#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Text/SystemFonts.h"
#include "Text/TextLayout.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Texture);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);

namespace
{
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kSizes[] = {12, 14, 16, 18, 20};
const int kCharacters = 100;

std::vector<uint16_t> GlyphText()
{
    std::vector<uint16_t> text;
    for (int i = 0; i < kCharacters; ++i)
        text.push_back(uint16_t(33 + i));   // '!' onwards, into Latin-1
    return text;
}

void StartFontRuntime()
{
    static const bool started = [] {
        SystemVersionAtLeast7_0 = SystemVersionAtLeast8_0 = true;
        InitObjectRuntime();
        RegisterClass_NamedObject();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterTextClasses();
        RunClassRegistrations();
        RunClassInitCallbacks();
        return true;
    }();
    (void)started;
}

std::vector<uint8_t> ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A dynamic DejaVu Sans font at 16 pixels with a texture of its own.
Font* MakeDejaVuFont(Texture2D*& texture)
{
    StartFontRuntime();
    return MakeBenchmarkDejaVuFont(texture);
}

void BM_CacheFontForText(benchmark::State& state)
{
    Texture2D* texture = nullptr;
    Font* font = MakeDejaVuFont(texture);
    const std::vector<uint16_t> text = GlyphText();
    for (auto _ : state)
    {
        font->ResetCachedTexture();
        for (int size : kSizes)
            benchmark::DoNotOptimize(font->CacheFontForText(text.data(), int(text.size()), size, 0));
    }
    state.SetItemsProcessed(state.iterations() * kCharacters * 5);
    DeleteObjectNow(font);
    DeleteObjectNow(texture);
}
BENCHMARK(BM_CacheFontForText)->Unit(benchmark::kMillisecond);

void BM_FreeTypeRenderAlone(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const std::vector<uint8_t> bytes = ReadBytes(kDejaVuSans);
    FT_Face face = nullptr;
    FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face);
    const std::vector<uint16_t> text = GlyphText();
    for (auto _ : state)
        for (int size : kSizes)
        {
            FT_Set_Char_Size(face, 0, size * 64, 72, 72);
            for (uint16_t ch : text)
            {
                const FT_UInt glyph = FT_Get_Char_Index(face, ch);
                if (glyph && FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0)
                    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
            }
        }
    state.SetItemsProcessed(state.iterations() * kCharacters * 5);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRenderAlone)->Unit(benchmark::kMillisecond);

const int kLayoutCharacters = 1000;

std::vector<uint16_t> LayoutText()
{
    const char* const words = "The rider leans into the dunes and lands the jump ";
    std::vector<uint16_t> text;
    for (int i = 0; text.size() < size_t(kLayoutCharacters); ++i)
        text.push_back(uint16_t(words[i % 50]));
    return text;
}

// The font with the layout text's glyphs already in its texture.
Font* MakeLayoutFont(Texture2D*& texture)
{
    Font* font = MakeDejaVuFont(texture);
    const std::vector<uint16_t> text = LayoutText();
    font->CacheFontForText(text.data(), int(text.size()), 16, 0);
    return font;
}

void BM_TextLayoutCachedGlyphs(benchmark::State& state)
{
    Texture2D* texture = nullptr;
    Font* font = MakeLayoutFont(texture);
    const std::vector<uint16_t> text = LayoutText();
    std::vector<TextVertex> vertices;
    for (auto _ : state)
    {
        vertices.clear();
        TextLayout layout;
        layout.Init(text.data(), int(text.size()), *font, ColorRGBA32{255, 255, 255, 255}, 16, Vector2f{0, FLT_MAX}, false, 0, 1,
                    0, 4, false, 1, vertices);
        benchmark::DoNotOptimize(layout.Layout(false));
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kLayoutCharacters);
    DeleteObjectNow(font);
    DeleteObjectNow(texture);
}
BENCHMARK(BM_TextLayoutCachedGlyphs)->Unit(benchmark::kMicrosecond);

// The raw baseline: each character's quad from a table of vertex and texture rectangles and
// advances read from the font once, written with its six indices along one line.
void BM_TextQuadsFromGlyphTable(benchmark::State& state)
{
    Texture2D* texture = nullptr;
    Font* font = MakeLayoutFont(texture);
    const std::vector<uint16_t> text = LayoutText();
    struct Glyph
    {
        Rectf vert, uv;
        float advance;
    };
    std::vector<Glyph> table(128);
    for (int ch = 32; ch < 128; ++ch)
    {
        bool flipped = false;
        font->GetCharacterRenderInfo(ch, 16, 0, table[size_t(ch)].vert, table[size_t(ch)].uv, flipped);
        table[size_t(ch)].advance = table[size_t(ch)].vert.x + table[size_t(ch)].vert.width;
    }
    std::vector<TextVertex> vertices;
    std::vector<uint16_t> indices;
    const ColorRGBA32 white{255, 255, 255, 255};
    for (auto _ : state)
    {
        vertices.resize(size_t(4 * kLayoutCharacters + 4));
        indices.clear();
        float x = 0;
        for (int i = 0; i < kLayoutCharacters; ++i)
        {
            const Glyph& g = table[text[size_t(i)] & 127];
            TextVertex* q = &vertices[size_t(4 * i)];
            q[0] = TextVertex{Vector3f{x + g.vert.x, -g.vert.y, 0}, white, Vector2f{g.uv.x, g.uv.y + g.uv.height}};
            q[1] = TextVertex{Vector3f{x + g.vert.x + g.vert.width, -g.vert.y, 0}, white, Vector2f{g.uv.x + g.uv.width, g.uv.y + g.uv.height}};
            q[2] = TextVertex{Vector3f{x + g.vert.x + g.vert.width, -g.vert.y - g.vert.height, 0}, white, Vector2f{g.uv.x + g.uv.width, g.uv.y}};
            q[3] = TextVertex{Vector3f{x + g.vert.x, -g.vert.y - g.vert.height, 0}, white, Vector2f{g.uv.x, g.uv.y}};
            const uint16_t k = uint16_t(4 * i);
            for (uint16_t o : {0, 1, 2, 2, 3, 0})
                indices.push_back(uint16_t(k + o));
            x += g.advance;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * kLayoutCharacters);
    DeleteObjectNow(font);
    DeleteObjectNow(texture);
}
BENCHMARK(BM_TextQuadsFromGlyphTable)->Unit(benchmark::kMicrosecond);

// A folder of DejaVu Sans copies under file names the catalogue knows.
const std::string& CataloguedFolder()
{
    static const std::string folder = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "orbel-font-benchmark").string();
        std::filesystem::create_directories(path);
        const char* names[] = {"Arial", "ArialBold", "ArialItalic", "ArialBoldItalic", "Georgia", "GeorgiaBold", "GeorgiaItalic",
                               "GeorgiaBoldItalic", "Verdana", "VerdanaBold", "VerdanaItalic", "VerdanaBoldItalic", "TimesNewRoman",
                               "TimesNewRomanBold", "TimesNewRomanItalic", "TimesNewRomanBoldItalic", "TrebuchetMS", "TrebuchetMSBold",
                               "CourierNew", "CourierNewBold"};
        for (const char* name : names)
            std::filesystem::copy_file(kDejaVuSans, path + "/" + name + ".ttf", std::filesystem::copy_options::overwrite_existing);
        return path;
    }();
    return folder;
}

void BM_BuildSystemFontMapFromCatalogue(benchmark::State& state)
{
    StartFontRuntime();
    SetSystemFontDirectories({CataloguedFolder()});
    for (auto _ : state)
    {
        BuildSystemFontMap();
        benchmark::DoNotOptimize(GetSystemFontMap().size());
    }
}
BENCHMARK(BM_BuildSystemFontMapFromCatalogue)->Unit(benchmark::kMicrosecond);

// The map's raw side: the same folder listed each time, each font file's name looked up in a plain
// table of the catalogued names (family and style bits, as the catalogue answers without opening
// the file), and the same map of family and style to file built.
void BM_MapFontFilesByCataloguedName(benchmark::State& state)
{
    const std::string& folder = CataloguedFolder();
    std::unordered_map<std::string, std::pair<std::string, int>> catalogue;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::string name = entry.path().stem().string();
        int bits = 0;
        std::string family = name;
        for (const auto& [suffix, bit] : {std::pair<const char*, int>{"Italic", 2}, {"Bold", 1}})
            if (family.size() > std::strlen(suffix) && family.compare(family.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            {
                family.resize(family.size() - std::strlen(suffix));
                bits |= bit;
            }
        catalogue.emplace(name, std::make_pair(family, bits));
    }
    for (auto _ : state)
    {
        std::map<std::pair<std::string, int>, std::string> map;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() != ".ttf")
                continue;
            auto known = catalogue.find(entry.path().stem().string());
            if (known != catalogue.end())
                map.emplace(known->second, entry.path().string());
        }
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_MapFontFilesByCataloguedName)->Unit(benchmark::kMicrosecond);

// What the catalogue saves the map: every file opened with FreeType for its names and styles.
void BM_OpenEachFontFileWithFreeType(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(CataloguedFolder()))
        files.push_back(entry.path().string());
    for (auto _ : state)
        for (const std::string& path : files)
        {
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), 0, &face) == 0)
            {
                benchmark::DoNotOptimize(face->family_name);
                benchmark::DoNotOptimize(face->style_flags);
                FT_Done_Face(face);
            }
        }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_OpenEachFontFileWithFreeType)->Unit(benchmark::kMicrosecond);
} // namespace
