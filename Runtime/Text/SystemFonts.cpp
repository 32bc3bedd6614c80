/*
 * Maps a family name and style to a font file and face index on the system. The first
 * LookupSystemFontMap call lists the font files of the configured directories, asks
 * GetFontFileInfo about each face and stores the scalable ones. The map stays in one shared state
 * until Initialize, Cleanup or a change of directories drops it, and the next lookup builds it
 * again.
 */
#include "Text/SystemFonts.h"

#include "Text/FontRasterizer.h"
#include "Text/SystemFontCatalogue.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"

#include <memory>
#include <set>

namespace
{
// The folder Debian's fonts-dejavu-core installs into: the system fonts of this platform.
const char* const kDefaultSystemFontDirectory = "/usr/share/fonts/truetype/dejavu";

// FreeType's scalable face flag.
const int kScalableFaceFlag = 1;

struct SystemFontState
{
    std::vector<std::string> directories{kDefaultSystemFontDirectory};
    std::vector<std::string> fallbackNames;
    // Null means not built yet, which differs from a built map that is empty: only null makes a
    // lookup scan the directories.
    std::unique_ptr<std::map<FontFaceKey, SystemFontLocation>> map;
    FontFileInfoReader reader = nullptr;
};

SystemFontState& State()
{
    static SystemFontState state;
    return state;
}

// Indexed by the engine's style bits, so entry 3 is bold and italic together.
const char* const kCanonicalStyleNames[4] = {"Regular", "Bold", "Italic", "Bold Italic"};

bool IsFontFileExtension(std::string extension)
{
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}
} // namespace

void SystemFonts::Initialize()
{
    // Only the derived data is dropped; the configured directories and the reader survive both
    // Initialize and Cleanup.
    SystemFontState& state = State();
    state.fallbackNames.clear();
    state.map.reset();
}

void SystemFonts::Cleanup()
{
    SystemFontState& state = State();
    state.fallbackNames.clear();
    state.map.reset();
}

void SetSystemFontDirectories(const std::vector<std::string>& directories)
{
    State().directories = directories;
    State().map.reset();
}

const std::vector<std::string>& GetSystemFontDirectories() { return State().directories; }

void SetFontFileInfoReader(FontFileInfoReader reader) { State().reader = reader; }

const std::vector<std::string>& GetSystemFallbackFontNames()
{
    std::vector<std::string>& names = State().fallbackNames;
    if (names.empty())
        // The phone's list, then the family of the built-in font on this platform.
        names = {"Arial",     "Arial Unicode MS",          "Microsoft Sans Serif", "Microsoft YaHei", "Gulim",      "MS Gothic",
                 "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic",          ".LastResort",     "LastResort", "DejaVu Sans"};
    return names;
}

void CollectSystemFontFiles(std::vector<std::string>& files)
{
    files.clear();
    for (const std::string& directory : State().directories)
    {
        // The set hands the names out sorted, so when two files offer the same family and style,
        // the choice does not depend on the order on disk.
        std::set<std::string> entries;
        if (!ListDirectoryEntries(directory, entries))
            continue;
        for (const std::string& entry : entries)
            if (IsFontFileExtension(GetPathExtension(entry)))
                files.push_back(entry);
    }
}

// The catalogue is asked first, and for a file it knows its answer is final, even when the face is
// not recorded. The face count can be written although the result is false, which lets
// BuildSystemFontMap go on to the next face.
bool GetFontFileInfo(const std::string& path, int index, std::string& familyName, std::string& styleName, int& styleFlags,
                     int& faceFlags, int& faceCount)
{
    bool found = false;
    if (LookupSystemFontCatalogue(StripPathExtension(PathLastComponent(path)), index, found, familyName, styleName, styleFlags,
                                  faceFlags, faceCount))
        return found;
    FontFileInfoReader reader = State().reader ? State().reader : &ReadFontFileFaceInfo;
    FontFileFaceInfo info;
    if (!reader(path, index, info))
        return false;
    faceCount = info.faceCount;
    if (!info.hasFamilyName)
        return false;
    familyName = info.familyName;
    styleName = info.styleName;
    styleFlags = info.styleFlags;
    faceFlags = info.faceFlags;
    return true;
}

void BuildSystemFontMap()
{
    SystemFontState& state = State();
    state.map = std::make_unique<std::map<FontFaceKey, SystemFontLocation>>();
    std::vector<std::string> files;
    CollectSystemFontFiles(files);
    for (const std::string& path : files)
    {
        // Starts at 1 so that face 0 is asked about; that call then sets the real count. A
        // collection of 4 faces thus runs to index 3, while an unreadable file ends after one try.
        int faceCount = 1;
        for (int face = 0; face < faceCount; ++face)
        {
            std::string family, style;
            int styleFlags = 0, faceFlags = 0;
            if (!GetFontFileInfo(path, face, family, style, styleFlags, faceFlags, faceCount) || !(faceFlags & kScalableFaceFlag))
                continue;
            // FreeType's bold flag (2) is the engine's bit 1, its italic flag (1) the engine's bit 2.
            const int bits = ((styleFlags & 2) ? 1 : 0) | ((styleFlags & 1) ? 2 : 0);
            const FontFaceKey key(family, bits);
            auto existing = state.map->find(key);
            // The first face found keeps the key unless a later one bears the canonical style
            // name: for bits 0, "Condensed" gives way to "Regular", but "Regular" stays when
            // "Condensed" follows.
            if (existing == state.map->end())
                state.map->emplace(key, SystemFontLocation{path, face});
            else if ((existing->second.path != path || existing->second.faceIndex != face) && style == kCanonicalStyleNames[bits])
                existing->second = SystemFontLocation{path, face};
        }
    }
}

bool LookupSystemFontMap(const FontFaceKey& key, std::string& path, int& faceIndex)
{
    // The outputs are left alone when the key is not found.
    if (!State().map)
        BuildSystemFontMap();
    auto found = State().map->find(key);
    if (found == State().map->end())
        return false;
    path = found->second.path;
    faceIndex = found->second.faceIndex;
    return true;
}

const std::map<FontFaceKey, SystemFontLocation>& GetSystemFontMap()
{
    // Stands in while no map is built; unlike a lookup, this getter does not start a scan.
    static const std::map<FontFaceKey, SystemFontLocation> empty;
    return State().map ? *State().map : empty;
}
