#pragma once
// The GUI element that draws one texture as a flat rectangle over the picture of each camera
// with a GUI layer: its rectangle from the transform (position and scale in viewport units)
// plus a pixel inset, four pixel borders kept unscaled (nine-slice drawing), a tint. Beside it
// the textured-rectangle primitive the immediate-mode GUI and Graphics.DrawTexture draw with.

#include "IMGUI/GUIElement.h"

#include "Foundation/Math/Color.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>

class Material;
class Texture;
namespace Vexil { class PropertySheet; }

class GUITexture : public GUIElement
{
    ORBEL_CLASS(GUITexture, GUIElement, 131)
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;

    void RenderGUIElement(const Rectf& viewport) override;
    // The rectangle in viewport pixels: the transform's position and lossy scale in viewport
    // units, plus the pixel inset (the viewport's own offsets do not enter).
    Rectf GetScreenRect(const Rectf& viewport) override;

    // Stores the texture, caches its data size and mip skip, and rebuilds the property sheet.
    void SetTexture(Texture* texture);
    Texture* GetTexture() const;
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    // Left, right, top, bottom.
    void SetBorders(int left, int right, int top, int bottom);
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }
    // The element's own shader properties (null until a texture was bound).
    const Vexil::PropertySheet* GetPropertySheet() const { return m_PropertySheet; }

    static void CleanupClass();

private:
    void UpdateMaterial();

    int m_LeftBorder = 0, m_RightBorder = 0, m_TopBorder = 0, m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset{0, 0, 0, 0};
    Vexil::PropertySheet* m_PropertySheet = nullptr;
    int m_TextureWidth = 0, m_TextureHeight = 0, m_TextureMipSkip = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(GUITexture);

// The GUI texture material of the built-in "Internal-GUITexture.shader", made on first use
// (hidden, not saved); null while the shader is not found.
Material* GetGUITextureMaterial();
// The hidden material of a built-in shader, made once and remembered by its instance ID in
// cachedMaterial; null while the shader is not among the built-in resources.
Material* GetBuiltinGUIMaterial(const char* shaderFile, int& cachedMaterial);

// A textured rectangle in screen pixels (rounded to whole pixels) from the source rectangle of
// the texture, its four borders kept unscaled, in the colour, with the material (else the GUI
// texture material), once per pass. A null texture logs "DrawGUITexture: texture is null".
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom, ColorRGBA32 color,
                    Material* material);
// Binds the texture to the sheet's "_MainTex" with the texture's UV scale, narrowed to the data
// of a texture the device padded to a power of two.
void BindGUITexture(Vexil::PropertySheet& sheet, Texture* texture);
