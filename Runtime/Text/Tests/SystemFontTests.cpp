/*
 * Checks how a family name and style lead to a font file on the system. A folder scan collects the
 * files, the catalogue supplies the face facts of those it knows by name, a reader opens the
 * others, and the resulting map gives a path and face index for each FontFaceKey. CountingReader
 * takes the reader's place to log what is opened and to answer for invented files. Directories and
 * reader are set before the first lookup, and its static state is reset by the tests that rely on
 * it. The catalogue is shared by the whole process, so tests that refill it do so in child
 * processes.
 */
#include "FontTestSupport.h"

#include "Text/FontRasterizer.h"
#include "Text/SystemFontCatalogue.h"
#include "Text/SystemFonts.h"

#include "Foundation/Utilities/SystemVersionFlags.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace
{
struct Lookup
{
    // The starting values are ones that no catalogue entry is expected to hold, so a test can tell
    // an output left alone from one that was written.
    bool catalogued = false, found = false;
    std::string family = "unchanged", style = "unchanged";
    int styleFlags = -1, faceFlags = -1, faceCount = -1;
};

Lookup LookUp(const std::string& key, int face)
{
    Lookup l;
    l.catalogued = LookupSystemFontCatalogue(key, face, l.found, l.family, l.style, l.styleFlags, l.faceFlags, l.faceCount);
    return l;
}

// Counts the files opened for their face facts, and answers for files named in `s_Fakes`.
struct CountingReader
{
    // Static because the reader is installed as a plain function. Both members keep their contents
    // from one test to the next.
    static std::vector<std::string> s_Opened;
    static std::map<std::string, std::vector<FontFileFaceInfo>> s_Fakes;
    static bool Read(const std::string& path, int index, FontFileFaceInfo& info)
    {
        // Logged before any answer is given, so failed attempts count as well. Face 2 of Pack.ttc
        // appears as "Pack.ttc#2".
        s_Opened.push_back(std::filesystem::path(path).filename().string() + "#" + std::to_string(index));
        auto fake = s_Fakes.find(std::filesystem::path(path).filename().string());
        // Files without an invented answer are really opened, which lets a test mix both kinds.
        if (fake == s_Fakes.end())
            return ReadFontFileFaceInfo(path, index, info);
        // Fails past the last face, as for a real file with too few faces.
        if (index >= int(fake->second.size()))
            return false;
        info = fake->second[size_t(index)];
        return true;
    }
};
std::vector<std::string> CountingReader::s_Opened;
std::map<std::string, std::vector<FontFileFaceInfo>> CountingReader::s_Fakes;

FontFileFaceInfo FakeFace(const char* family, const char* style, int styleFlags, int faceFlags, int faceCount)
{
    FontFileFaceInfo info;
    info.familyName = family;
    info.styleName = style;
    info.styleFlags = styleFlags;
    info.faceFlags = faceFlags;
    info.faceCount = faceCount;
    info.hasFamilyName = true;
    return info;
}

// The temporary stream closes at the end of the statement, so the file is complete before any
// scan. Its contents are not a font.
void Touch(const std::string& path, const char* contents = "x")
{
    std::ofstream(path) << contents;
}

// Counts faces, not files: AlNile adds 2 here but only 1 to the catalogue's size.
size_t CountFaces(const SystemFontCatalogue& catalogue)
{
    size_t faces = 0;
    for (const auto& file : catalogue)
        faces += file.second.size();
    return faces;
}

// Empties the catalogue of this (child) process and fills it for a system version.
void FillForBand(bool atLeast7, bool atLeast8)
{
    // Cleared first, because filling a catalogue that has entries changes nothing. The flags come
    // before the fill, which chooses its entries by them.
    GetSystemFontCatalogue().clear();
    SystemVersionAtLeast7_0 = atLeast7;
    SystemVersionAtLeast8_0 = atLeast8;
    FillSystemFontCatalogue(GetSystemFontCatalogue());
}
} // namespace

TEST_F(FontTest, CatalogueAnswersByCaseSensitiveFileKeys)
{
    const Lookup alNile = LookUp("AlNile", 1);
    EXPECT_TRUE(alNile.catalogued && alNile.found);
    EXPECT_EQ(alNile.family, "Al Nile");
    EXPECT_EQ(alNile.style, "Bold");
    EXPECT_EQ(alNile.styleFlags, 2);
    EXPECT_EQ(alNile.faceFlags, 0x819);
    EXPECT_EQ(alNile.faceCount, 2);

    // The file has faces 0 and 1. For index 2 the face count is still reported, so a caller can
    // learn where to stop, while the other outputs stay as they were.
    const Lookup past = LookUp("AlNile", 2);
    EXPECT_TRUE(past.catalogued);
    EXPECT_FALSE(past.found) << "a face past the file's faces";
    EXPECT_EQ(past.faceCount, 2);
    EXPECT_EQ(past.family, "unchanged");
    EXPECT_EQ(past.styleFlags, -1);

    // A key in the wrong case, one with its extension and one for an unknown file all miss.
    for (const char* key : {"arial", "Arial.ttf", "NoSuchFont"})
    {
        const Lookup absent = LookUp(key, 0);
        EXPECT_FALSE(absent.catalogued) << key;
        EXPECT_EQ(absent.faceCount, -1) << key << ": nothing written";
    }
    EXPECT_TRUE(LookUp("Arial", 0).found);

    const Lookup first = LookUp("_H_HelveticaNeueInterface", 0), second = LookUp("_H_HelveticaNeueInterface", 1);
    EXPECT_EQ(first.family, ".Helvetica Neue Interface");
    EXPECT_EQ(second.family, first.family);
    EXPECT_EQ(second.style, "Regular") << "two faces of one name under two indices";
    EXPECT_EQ(LookUp("GeezaProBold", 0).styleFlags, 0) << "the flags a font declares, not its style name";
}

TEST_F(FontTest, CatalogueLoadsTheBandOfTheSystemVersion)
{
    // In this style the child runs the test binary anew, instead of going on from a fork of the
    // parent's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Band
    {
        bool atLeast7, atLeast8;
        const char* present;
        const char* absent;
        // Faces come before files: the first band has 297 faces in 123 files.
        size_t faces, files;
    } bands[] = {{true, true, "AppleSDGothicNeo-Bold", "AppleSDGothicNeoBold", 297, 123},
                 {true, false, "AppleSDGothicNeoBold", "AppleSDGothicNeo-Bold", 301, 119}};
    // Each band is filled in a child that reports through its exit code, so the flags and
    // catalogue of this process stay as they are for other tests.
    for (const Band& band : bands)
        EXPECT_EXIT(
            {
                FillForBand(band.atLeast7, band.atLeast8);
                SystemFontCatalogue& catalogue = GetSystemFontCatalogue();
                bool ok = catalogue.count(band.present) == 1 && catalogue.count(band.absent) == 0 && CountFaces(catalogue) == band.faces &&
                          catalogue.size() == band.files;
                // Later fills change nothing.
                catalogue["AlNile"].erase(0);
                FillSystemFontCatalogue(catalogue);
                ok = ok && catalogue["AlNile"].count(0) == 0;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (band.atLeast8 ? "band 8" : "band 7");
    EXPECT_EXIT(
        {
            FillForBand(false, false);
            std::exit(GetSystemFontCatalogue().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "no flag set: nothing is added";
}

TEST_F(FontTest, SystemFontFolderScanKeepsFontFilesOnly)
{
    // Font extensions in mixed case, plus three names to be refused: another extension, none at
    // all, and .ttf that isn't at the end.
    for (const char* name : {"b.TTF", "a.otf", "c.Ttc", "d.dfont", "notes.txt", "noextension", "e.ttf.bak"})
        Touch(Folder() + "/" + name);
    // A folder named like a font file is listed, because only the name is looked at, but the file
    // inside it is not.
    std::filesystem::create_directory(Folder() + "/inner.ttf");
    Touch(Folder() + "/inner.ttf/deeper.ttf");
    // The second folder doesn't exist. It must add nothing and not stop the scan.
    SetSystemFontDirectories({Folder(), Folder() + "/missing"});
    std::vector<std::string> files;
    CollectSystemFontFiles(files);
    const std::vector<std::string> expected = {Folder() + "/a.otf", Folder() + "/b.TTF", Folder() + "/c.Ttc", Folder() + "/d.dfont",
                                               Folder() + "/inner.ttf"};
    EXPECT_EQ(files, expected) << "sorted by path, extensions in any case, no descent into folders";
    // None of them opens: the map stays empty and the scan goes on.
    BuildSystemFontMap();
    EXPECT_TRUE(GetSystemFontMap().empty());
}

TEST_F(FontTest, CataloguedFilesRegisterWithoutBeingOpened)
{
    // DejaVu Sans under two catalogued names and one the catalogue does not know.
    std::filesystem::copy_file(DejaVuPath("DejaVuSans.ttf"), Folder() + "/Arial.ttf");
    std::filesystem::copy_file(DejaVuPath("DejaVuSans.ttf"), Folder() + "/GeorgiaBold.ttf");
    std::filesystem::copy_file(DejaVuPath("DejaVuSans.ttf"), Folder() + "/Unknown.ttf");
    SetSystemFontDirectories({Folder()});
    CountingReader::s_Opened.clear();
    CountingReader::s_Fakes.clear();
    SetFontFileInfoReader(&CountingReader::Read);
    std::string path;
    int face = -1;
    // Nothing has built the map yet, so this first lookup has to do it. "Arial" comes from the
    // catalogue, as the file itself holds DejaVu Sans.
    ASSERT_TRUE(LookupSystemFontMap(FontFaceKey("Arial", 0), path, face));
    EXPECT_EQ(path, Folder() + "/Arial.ttf");
    EXPECT_EQ(face, 0);
    ASSERT_TRUE(LookupSystemFontMap(FontFaceKey("Georgia", Font::kStyleBold), path, face)) << "FreeType's bold flag 2 is style bit 1";
    EXPECT_EQ(path, Folder() + "/GeorgiaBold.ttf");
    // This family name was read from the file, as the catalogue has no entry for Unknown.
    ASSERT_TRUE(LookupSystemFontMap(FontFaceKey("DejaVu Sans", 0), path, face));
    EXPECT_EQ(path, Folder() + "/Unknown.ttf");
    EXPECT_EQ(GetSystemFontMap().size(), 3u);
    EXPECT_EQ(CountingReader::s_Opened, (std::vector<std::string>{"Unknown.ttf#0"})) << "only the uncatalogued file is opened";

    // A dynamic font naming the catalogued family draws from that file.
    Font& font = MakeDynamicFont("", 16, {"Georgia"});
    // Bold is requested below because the only Georgia file registered is the bold one.
    const uint16_t text[] = {'G'};
    ASSERT_TRUE(font.CacheFontForText(text, 1, 0, Font::kStyleBold));
    EXPECT_EQ(font.GetFaceCache().count(FontFaceKey("Georgia", Font::kStyleBold)), 1u);
}

TEST_F(FontTest, LaterFacesReplaceEarlierOnesOnlyUnderTheCanonicalStyleName)
{
    // Both files declare the bold flag, so they compete for one key. The second wins if its style
    // name is exactly "Bold", even over another "Bold", while "Heavy" leaves the first in place.
    struct Case
    {
        const char* firstStyle;
        const char* secondStyle;
        const char* winner;
    } cases[] = {{"Semibold", "Bold", "2.ttf"}, {"Semibold", "Heavy", "1.ttf"}, {"Bold", "Bold", "2.ttf"}};
    for (const Case& c : cases)
    {
        // A folder for each case, such as SemiboldBold, keeps the files of the cases apart.
        const std::string folder = Folder() + "/" + c.firstStyle + c.secondStyle;
        std::filesystem::create_directory(folder);
        // Files are scanned in path order, so 1.ttf is registered before 2.ttf.
        Touch(folder + "/1.ttf");
        Touch(folder + "/2.ttf");
        CountingReader::s_Fakes = {{"1.ttf", {FakeFace("Family", c.firstStyle, 2, 0x819, 1)}},
                                   {"2.ttf", {FakeFace("Family", c.secondStyle, 2, 0x819, 1)}}};
        SetFontFileInfoReader(&CountingReader::Read);
        // Set again for each case. The lookup must then answer from the new folder and not from
        // the map built for the last one.
        SetSystemFontDirectories({folder});
        std::string path;
        int face = -1;
        ASSERT_TRUE(LookupSystemFontMap(FontFaceKey("Family", Font::kStyleBold), path, face)) << c.secondStyle;
        EXPECT_EQ(path, folder + "/" + c.winner) << c.firstStyle << " then " << c.secondStyle;
    }
}

TEST_F(FontTest, CollectionsRegisterEveryScalableFace)
{
    Touch(Folder() + "/Pack.ttc");
    Touch(Folder() + "/Pixels.ttf");
    CountingReader::s_Opened.clear();
    CountingReader::s_Fakes = {
        {"Pack.ttc",
         {FakeFace("Pack", "Regular", 0, 0x819, 4), FakeFace("Pack", "Italic", 1, 0x819, 4), FakeFace("Pack", "Bold", 2, 0x819, 4),
          FakeFace("Pack", "Bold Italic", 3, 0x819, 4)}},
        // A bitmap-only face: fixed sizes, not scalable.
        {"Pixels.ttf", {FakeFace("Pixels", "Regular", 0, 0x2, 1)}}};
    SetFontFileInfoReader(&CountingReader::Read);
    SetSystemFontDirectories({Folder()});
    BuildSystemFontMap();
    const auto& map = GetSystemFontMap();
    // The four faces of Pack. Pixels is opened but adds no entry.
    ASSERT_EQ(map.size(), 4u);
    // Goes through the style bits, not the face order: bits 1 is bold, which is face 2 of the
    // file, and bits 2 is italic, which is face 1.
    for (int bits = 0; bits < 4; ++bits)
    {
        auto found = map.find(FontFaceKey("Pack", bits));
        ASSERT_NE(found, map.end()) << bits;
        // FreeType's italic flag 1 is style bit 2 and its bold flag 2 style bit 1.
        EXPECT_EQ(found->second.faceIndex, bits == 0 ? 0 : bits == 2 ? 1 : bits == 1 ? 2 : 3) << bits;
    }
    EXPECT_EQ(map.count(FontFaceKey("Pixels", 0)), 0u) << "a bitmap-only face is never registered";
    // 4 + 1 = 5, so learning the face count from face 0 must not cost a second opening of that
    // face.
    EXPECT_EQ(CountingReader::s_Opened.size(), 5u) << "each face of the collection once, the single face once";
}
