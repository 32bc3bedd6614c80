#pragma once

// The fonts installed with the system: the font files of the system's font folders, the
// (family, style) -> (file, face) map built from the catalogue and, for files it does not know,
// from FreeType, and the fallback families every glyph lookup tries last.

#include "Text/FontFaceKey.h"

#include <map>
#include <string>
#include <vector>

struct FontFileFaceInfo;

namespace SystemFonts
{
// Made at font-module start and freed at its end (the map with them).
void Initialize();
void Cleanup();
}

// The folders scanned for font files (not recursively); by default Debian's DejaVu folder.
// Setting them drops a map built before.
void SetSystemFontDirectories(const std::vector<std::string>& directories);
const std::vector<std::string>& GetSystemFontDirectories();
// How a file that the catalogue does not know is opened (FreeType's ReadFontFileFaceInfo by
// default; null restores it).
typedef bool (*FontFileInfoReader)(const std::string& path, int index, FontFileFaceInfo& info);
void SetFontFileInfoReader(FontFileInfoReader reader);

const std::vector<std::string>& GetSystemFallbackFontNames();
// The font files of the folders (extensions ttf, ttc, otf, dfont in any case), sorted by path.
void CollectSystemFontFiles(std::vector<std::string>& files);
// The catalogue's facts of the face, else FreeType's; found only for a face with a family name.
// The face count is updated whenever the file is known or opens.
bool GetFontFileInfo(const std::string& path, int index, std::string& familyName, std::string& styleName, int& styleFlags,
                     int& faceFlags, int& faceCount);
void BuildSystemFontMap();
// The file and face of the key; the map is built on first use.
bool LookupSystemFontMap(const FontFaceKey& key, std::string& path, int& faceIndex);
// The built map (empty before the first lookup).
struct SystemFontLocation
{
    std::string path;
    int faceIndex = 0;
};
const std::map<FontFaceKey, SystemFontLocation>& GetSystemFontMap();
