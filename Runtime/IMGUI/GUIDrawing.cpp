/*
 * Turns the top GUI clip into device state and draws bordered textures and text under it. On
 * repaint the clip stack calls ApplyGUIClipToDevice, which loads the viewport, the projection and
 * the shaders' clip matrix; draws that follow rely on that state. Clipping itself happens through
 * the clip texture, so the material getters also see that it exists and is bound globally.
 * Textures, materials and fonts are remembered by instance ID and looked up again at each use.
 */
#include "IMGUI/GUIDrawing.h"

#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/ScreenManager.h"
#include "IMGUI/GUIClipState.h"
#include "IMGUI/GUIResources.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/GUITexture.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const int kClipTextureSize = 16;
const char* const kDefaultFontFile = "Arial.ttf";

// Instance IDs, not pointers, with 0 for "none yet": an object that has been destroyed fails to
// resolve instead of leaving a dangling pointer.
int gClipTexture = 0;
int gBlendMaterial = 0;
int gBlitMaterial = 0;
int gTextMaterial = 0;
int gDefaultFont = 0;
int gBuiltinFont = 0;

// The built-in font's instance ID, 0 when the resources have none; looked up in the table
// directly, so a missing font logs only where its callers say.
int FindBuiltinFontInstanceID()
{
    for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
        if (entry.classID == Font::kClassID && std::strcmp(entry.fileName, kDefaultFontFile) == 0)
            return entry.instanceID;
    return 0;
}

Font* ResolveFont(int instanceID)
{
    return instanceID ? static_cast<Font*>(ResolveInstanceID(instanceID, Font::kClassID)) : nullptr;
}

// The clip texture joins the global sheet again whenever the sheet lacks it (the shader system
// makes a new global sheet when it restarts).
void BindClipTextureGlobally(Texture2D& texture)
{
    Vexil::PropertySheet* global = Vexil::GetGlobalProperties();
    if (global == nullptr)
        return;
    const FastPropertyName name("_GUIClipTexture");
    TexEnv* env = global->GetTexEnv(name);
    // The usual way out: the sheet already holds this very texture, so nothing is written again.
    if (env != nullptr && env->m_AssignedTextureID == texture.GetTextureID())
        return;
    global->SetTexture(name, &texture);
    // Looked up a second time because the entry may not have existed before SetTexture. The matrix
    // name ties the texture's coordinates to the matrix that SetGUIClipRectForShaders writes.
    if ((env = global->GetTexEnv(name)) != nullptr)
    {
        env->m_MatrixName = FastPropertyName("_GUIClipTextureMatrix");
        env->SetTexGenMode(3);
    }
}

// The clip texture is checked on every call, not just when the material is made, so fetching a
// material also repairs the binding after the global sheet has been replaced.
Material* GUIMaterialWithClipTexture(const char* shaderFile, int& cachedMaterial)
{
    Material* material = GetBuiltinGUIMaterial(shaderFile, cachedMaterial);
    InitializeGUIClipTexture();
    return material;
}
} // namespace

Texture2D* InitializeGUIClipTexture()
{
    // An ID that no longer resolves counts as no texture, and a new one is built and remembered in
    // its place.
    Texture2D* texture = gClipTexture ? static_cast<Texture2D*>(ResolveInstanceID(gClipTexture, Texture2D::kClassID)) : nullptr;
    if (texture == nullptr)
    {
        texture = BuildTextureFromFunction(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, &GUIClipTexturePixel, false);
        if (texture == nullptr)
            return nullptr;
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        gClipTexture = texture->GetInstanceID();
    }
    BindClipTextureGlobally(*texture);
    return texture;
}

Material* GetGUIBlendMaterial() { return GUIMaterialWithClipTexture("Internal-GUITextureClip.shader", gBlendMaterial); }
Material* GetGUIBlitMaterial() { return GUIMaterialWithClipTexture("Internal-GUITextureBlit.shader", gBlitMaterial); }
Material* GetGUITextMaterial() { return GUIMaterialWithClipTexture("Internal-GUITextureClipText.shader", gTextMaterial); }

// Example for one axis with origin 100 and size 200: the scale is 0.875 / 200 = 0.004375 and the
// offset 0.0625 - 0.4375 = -0.375. Position 100 then gives 0.0625 and position 300 gives 0.9375,
// the two edges of the opaque interior in a texture of 16 texels (1/16 and 15/16).
Matrix4x4f CalculateGUIClipMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetIdentity();
    // An empty side scales to 0 and maps onto coordinate 0, the transparent border: an infinite
    // scale would give infinities, and at a corner of 0 NaNs, which land anywhere.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
    // One axis: origin and size onto [0.0625, 0.9375].
    auto axis = [finite](float origin, float size, float& scale, float& offset) {
        scale = finite && size > 0 ? 0.875f / size : 0.0f;
        offset = finite && size > 0 ? 0.0625f - origin * scale : 0.0f;
    };
    axis(rect.x, rect.width, m.Get(0, 0), m.Get(0, 3));
    axis(rect.y, rect.height, m.Get(1, 1), m.Get(1, 3));
    // The third row drops the position's z and yields the constant 1, so depth has no influence on
    // clipping.
    m.Get(2, 2) = 0;
    m.Get(2, 3) = 1;
    return m;
}

void SetGUIClipRectForShaders(const Rectf& rect)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // Written straight into the device's stored value; when the device has no matrix of this name,
    // nothing happens.
    if (float* stored = device->GetBuiltinValues().FindMatrix(FastPropertyName("_GUIClipTextureMatrix")))
        std::memcpy(stored, CalculateGUIClipMatrix(rect).m_Data, sizeof(float) * 16);
}

void LoadGUIClipProjection(float left, float right, float bottom, float top, const Matrix4x4f& clipMatrix)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f ortho, projection;
    ortho.MakeOrthographic(left, right, bottom, top, -1, 100);
    MultiplyMatrices4x4NEON(&ortho, &clipMatrix, &projection);
    if (device.UsesHalfTexelOffset())
    {
        // Half a texel, the vertical one negated: GUI y grows downwards.
        projection.Get(0, 3) -= 0.5f * projection.Get(0, 0);
        projection.Get(1, 3) += 0.5f * projection.Get(1, 1);
    }
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

// With an identity GUI matrix, local x lands on target pixel px + x + scrollOffset.x. Example:
// target width 800, clip at 100 with width 200, no scroll. ax is 0.25, so local 50 becomes (100 +
// 50) * 0.25 = 37.5, which is 0.1875 of the orthographic width 200, and 0.1875 * 800 is pixel 150.
// The factors ax and ay are what let an orthographic range of the clip's size work with a viewport
// over the whole target.
void ApplyGUIClipToDevice(const GUIClipState& clips, const GUIClipEntry& top)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const Rectf& physical = top.physicalRect;
    // Rounded to whole pixels, halves upwards: 10.4 gives 10 and 10.5 gives 11. Position and size
    // are rounded separately.
    const float px = std::floor(physical.x - top.renderOffset.x + 0.5f);
    const float py = std::floor(physical.y - top.renderOffset.y + 0.5f);
    const float pw = std::floor(std::max(0.0f, physical.width) + 0.5f);
    const float ph = std::floor(std::max(0.0f, physical.height) + 0.5f);

    int sw = 0, sh = 0;
    if (const RenderTexture* target = RenderTexture::GetActive())
    {
        sw = target->GetWidth();
        sh = target->GetHeight();
    }
    else if (const ScreenManager* screen = GetScreenManagerUnchecked())
    {
        sw = screen->GetWidth();
        sh = screen->GetHeight();
    }
    // Without a screen (headless runs) the render manager's window stands for it.
    if ((sw <= 0 || sh <= 0) && RenderTexture::GetActive() == nullptr)
        if (const RenderManager* manager = GetRenderManagerPtr())
        {
            sw = int(manager->GetWindowRect().width);
            sh = int(manager->GetWindowRect().height);
        }
    // No target size: nothing to map the clip onto.
    if (sw <= 0 || sh <= 0)
        return;
    const float ax = pw / float(sw), ay = ph / float(sh);

    const Matrix4x4f& guiMatrix = clips.GetMatrix();
    const Vector2f q0 = TransformGUIPoint(guiMatrix, {px, py});
    // The local point shown at the clip's top-left corner; scaled by ax and ay it becomes the left
    // and top of the orthographic range, which is how scrolling enters the projection.
    const Vector2f q1 = TransformGUIPoint(guiMatrix, {-top.scrollOffset.x, -top.scrollOffset.y});
    Matrix4x4f translation, scale, s, c;
    translation.MakeTranslation({q0.x * ax, q0.y * ay, 0});
    scale.MakeScale({ax, ay, 1});
    MultiplyMatrices4x4NEON(&translation, &scale, &s);
    device->SetViewport(0, 0, sw, sh);
    // The GUI matrix is applied to a local point first, then the scale, then the translation to
    // the clip's corner.
    MultiplyMatrices4x4NEON(&s, &guiMatrix, &c);
    const float left = q1.x * ax, topEdge = q1.y * ay;
    LoadGUIClipProjection(left, left + std::floor(physical.width + 0.5f), topEdge + std::floor(physical.height + 0.5f), topEdge, c);
    SetGUIClipRectForShaders(clips.GetVisibleRect());
}

void InstallGUIClipDeviceSetup()
{
    GUIClipState::SetDeviceSetup(&ApplyGUIClipToDevice);
}

ColorRGBA32 GUIColorToColor32(const ColorRGBAf& color)
{
    // std::max(0, NaN) is 0: a NaN channel gives 0.
    auto channel = [](float v) {
        // The argument order matters: std::max returns its first argument when the comparison is
        // false, as it is for NaN.
        v = std::max(0.0f, v);
        // The cast truncates, so adding 0.5 rounds: 0.5 gives 127.5 + 0.5 = 128. Values above 1
        // take 255.5, which truncates to 255 and keeps the cast within range.
        return uint8_t(v > 1.0f ? 255.5f : v * 255.0f + 0.5f);
    };
    return ColorRGBA32{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void DrawGUITextureWithBorder(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right, float top,
                              float bottom)
{
    // Border widths that are not numbers, or beyond the int range, count as 0.
    auto width = [](float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? int(v) : 0; };
    DrawGUITexture(rect, texture, Rectf{0, 0, 1, 1}, width(left), width(right), width(top), width(bottom), GUIColorToColor32(color),
                   GetGUIBlendMaterial());
}

// The text material is shared by all fonts, so colour and texture are set anew for each draw. Only
// the view matrix moves the text into place; the projection stays as the clip set-up left it.
void DrawGUITextMesh(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& text)
{
    Font* font = style.GetFont();
    Material* material = GetGUITextMaterial();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (font == nullptr || material == nullptr || device == nullptr)
        return;
    Vexil::PropertySheet* sheet = material->GetPropertySheet();
    if (sheet == nullptr)
        return;
    material->SetPropertiesChanged();
    // The text's colour is in the mesh's vertex colours.
    sheet->SetVectorXYZW(FastPropertyName("_Color"), 1, 1, 1, 1);
    const FastPropertyName mainTex("_MainTex");
    Texture* texture = font->GetTexture().Resolve();
    // A font without a texture of its own falls back to the main texture of its material.
    if (texture == nullptr)
        if (Material* fontMaterial = font->GetMaterial().Resolve())
            texture = fontMaterial->GetTexture(mainTex);
    sheet->SetTexture(mainTex, texture);

    Matrix4x4f savedView, savedWorld;
    device->GetViewMatrix(savedView);
    device->GetWorldMatrix(savedWorld);
    const Vector2f position = text.GetTextOffset(rect);
    Matrix4x4f view;
    view.MakeTranslation({position.x, position.y, 0});
    // Replaces the view instead of multiplying it, so the text offset counts from the clip's local
    // origin.
    device->SetViewMatrix(view);
    const int passCount = material->GetPassCount();
    // A pass that yields no channel binding is skipped; the others still draw.
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelBinding* binding = material->SetPass(pass))
            text.Render(*binding);
    // Put back so that the next GUI draw does not inherit the text's translation.
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

void SetDefaultFont(Font* font)
{
    gDefaultFont = font != nullptr ? font->GetInstanceID() : FindBuiltinFontInstanceID();
}

// If the font that was set has since been destroyed, the built-in one is returned, but
// gDefaultFont keeps its old value.
Font* GetDefaultFont()
{
    if (Font* font = ResolveFont(gDefaultFont))
        return font;
    return LoadDefaultFont();
}

Font* LoadDefaultFont()
{
    if (Font* font = ResolveFont(gBuiltinFont))
        return font;
    // A failed search is not remembered: while the font is missing, each call searches the
    // resources and logs again.
    gBuiltinFont = FindBuiltinFontInstanceID();
    if (Font* font = ResolveFont(gBuiltinFont))
        return font;
    LogString("Couldn't load default font or font material!");
    return nullptr;
}
