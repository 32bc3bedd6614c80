#pragma once

// The built-in catalogue of the font files each band of phone-system versions ships: for each
// file name (without folder and extension, compared case-sensitively) every face with the family
// name, style name and style and face flags FreeType reports for it, so building the system font
// map opens no file the catalogue knows.

#include <map>
#include <string>

struct SystemFontCatalogueEntry
{
    const char* familyName = nullptr;   // constant text of static lifetime
    const char* styleName = nullptr;
    int styleFlags = 0;                 // FreeType's: bit 0 italic, bit 1 bold
    int faceFlags = 0;                  // FreeType's face flags
};

typedef std::map<int, SystemFontCatalogueEntry> SystemFontCatalogueFaces;
typedef std::map<std::string, SystemFontCatalogueFaces> SystemFontCatalogue;

// The process's catalogue: empty until the first lookup fills it.
SystemFontCatalogue& GetSystemFontCatalogue();
// Loads the rows of the running system's band (SystemVersionAtLeast8_0: band 8, else
// SystemVersionAtLeast7_0: band 7, else none) unless the catalogue holds rows already.
void FillSystemFontCatalogue(SystemFontCatalogue& catalogue);

// What the catalogue says of a file's face: false when it does not know the file (nothing is
// written). Otherwise the face count is written, and `found` says whether the face is recorded;
// only then are the names and flags written.
bool LookupSystemFontCatalogue(const std::string& fileKey, int faceIndex, bool& found, std::string& familyName,
                               std::string& styleName, int& styleFlags, int& faceFlags, int& faceCount);
