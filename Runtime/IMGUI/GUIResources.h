#pragma once
// The GUI's built-in resources: the default skin and textures built pixel by pixel.
#include <cstdint>

class Object;
class Texture2D;

// The built-in skin of the slot (0 the default game skin; 1 and 2 stay empty), or null for an
// empty slot, a missing skin resource or an index outside 0 to 2.
Object* GetBuiltinSkin(int index);
Object* GetDefaultSkin();

// Fills one pixel: the texture, the pixel's bytes, its position and the texture's size.
typedef void (*GUITexturePixelFunc)(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height);
// A hidden texture of the size and format, its pixels from the function row by row, uploaded
// (with generated mip maps when mipMaps is set).
Texture2D* BuildTextureFromFunction(int width, int height, int format, GUITexturePixelFunc pixelFunction, bool mipMaps);
// The GUI clip texture's pixels (16 x 16, one byte each): a transparent one-pixel frame around
// an opaque interior.
void GUIClipTexturePixel(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height);
