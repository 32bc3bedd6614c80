#pragma once
// The immediate-mode GUI draws straight on the device during repaint events. Clipping costs one
// matrix: the viewport covers the whole target, the projection maps the innermost clip's local
// coordinates to the screen, and every GUI shader multiplies its output by a small clip texture
// whose coordinates are "_GUIClipTextureMatrix" x position, which maps the visible clip rectangle
// onto the texture's opaque interior. Main thread only; the resources live for the process.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"

class Font;
class GUIClipState;
class GUIStyle;
class Material;
struct Matrix4x4f;
class Texture;
class Texture2D;
class TextMeshGenerator;
struct GUIClipEntry;

// The 16 x 16 one-channel clip texture (opaque inside a one-texel transparent border), made once
// and bound as the global "_GUIClipTexture".
Texture2D* InitializeGUIClipTexture();
// The materials of the built-in "Internal-GUITextureClip.shader", "Internal-GUITextureBlit.shader"
// and "Internal-GUITextureClipText.shader", made on first use (with the clip texture); null while
// the shader is missing.
Material* GetGUIBlendMaterial();
Material* GetGUIBlitMaterial();
Material* GetGUITextMaterial();

// The device's GUI clip matrix from the visible rectangle: its inside onto texels 1 to 14 of the
// clip texture, everything else onto the transparent border. An empty (or not finite) rectangle
// maps everything onto the border.
void SetGUIClipRectForShaders(const Rectf& rect);
// The clip matrix SetGUIClipRectForShaders stores for the rectangle.
Matrix4x4f CalculateGUIClipMatrix(const Rectf& rect);
// Projection: orthographic over left, right, bottom, top (near -1, far 100) times the clip's
// matrix, with the device's texel-centre offset; view identity.
void LoadGUIClipProjection(float left, float right, float bottom, float top, const Matrix4x4f& clipMatrix);
// The device set-up for the clip stack's top entry on repaint events: viewport, projection from
// the GUI matrix and the clip's pixel rectangle, and the shaders' clip rectangle.
void ApplyGUIClipToDevice(const GUIClipState& clips, const GUIClipEntry& top);
// Installs ApplyGUIClipToDevice as the clip stack's device set-up.
void InstallGUIClipDeviceSetup();

// The float colour as a 32-bit one, the four borders truncated, drawn with the GUI blend material.
void DrawGUITextureWithBorder(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right, float top,
                              float bottom);
// The generated text at the text rectangle with the style's font texture and the GUI text material.
void DrawGUITextMesh(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& text);

// Per channel: below 0 gives 0, above 1 gives 255, else value x 255 rounded.
ColorRGBA32 GUIColorToColor32(const ColorRGBAf& color);

// The GUI's default font: the one set (null sets the built-in "Arial.ttf", 0 when missing).
void SetDefaultFont(Font* font);
Font* GetDefaultFont();
// The built-in "Arial.ttf"; logs "Couldn't load default font or font material!" when missing.
Font* LoadDefaultFont();
