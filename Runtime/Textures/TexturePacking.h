#pragma once

class Texture2D;
struct Rectf;

// Packs the textures (null entries and repeats allowed) into the atlas: picks the atlas size (at
// most maxAtlasSize and the device's limit) and format (DXT1 or DXT5 when every texture is, at
// its own size, else ARGB32), places each distinct texture once, copies its pixels and levels,
// and writes each input's rectangle in 0..1 atlas coordinates (null inputs get an empty one).
// With upload the atlas's mips are rebuilt (uncompressed) and it is uploaded, made unreadable
// first when asked. False, the atlas and rectangles untouched, when nothing fits even after
// shrinking the textures a hundred times.
bool PackTextures(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures, Rectf* outRects, int padding, bool upload,
                  bool makeNoLongerReadable);
