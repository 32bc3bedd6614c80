#pragma once

// The font module's FreeType side: the library instance, opening faces from memory and from
// files, and the facts of a face. Only FontRasterizer.cpp sees FreeType's own headers; the rest
// of the module holds faces as the opaque FontFace.

#include <cstdint>
#include <string>
#include <vector>

struct FontFace;

// At engine start and end (through the Font class registration).
void InitializeFontModule();
void CleanupFontModule();
bool IsFontModuleInitialized();

// Creates the library on the engine allocator's hooks with FreeType's default modules: 0 on
// success, 7 (out of memory) when the hook record cannot be allocated, else FreeType's error.
int CreateFreeTypeLibrary();

// FreeType load flags of a rendering mode (0..3); another mode logs "Unknown font rendering
// mode." and gets mode 0's flags.
uint32_t RenderingModeToLoadFlags(int mode);

// The facts of one face of a font file, as FreeType reports them.
struct FontFileFaceInfo
{
    std::string familyName;
    std::string styleName;
    int styleFlags = 0;
    int faceFlags = 0;
    int faceCount = 0;
    bool hasFamilyName = false;
};
// Opens face `index` of the file: false when FreeType cannot (the count is left unchanged).
bool ReadFontFileFaceInfo(const std::string& path, int index, FontFileFaceInfo& info);

// Faces: null when the bytes or the file do not open. A memory face keeps a pointer to the bytes,
// which must outlive it.
FontFace* OpenMemoryFontFace(const std::vector<uint8_t>& bytes, int index);
FontFace* OpenFileFontFace(const std::string& path, int index);
void CloseFontFace(FontFace* face);
// The family name (empty when the face has none) and the engine style bits (1 bold, 2 italic).
std::string GetFontFaceFamilyName(const FontFace* face);
int GetFontFaceStyleBits(const FontFace* face);
bool FontFaceHasCharacter(const FontFace* face, int ch);

// FreeType's ascent and line height in pixels of face 0 of the bytes at the pixel size; false when
// the bytes do not open. Starts the font module when it is not running.
bool MeasureFontFace(const std::vector<uint8_t>& bytes, int size, float& ascent, float& lineSpacing);
