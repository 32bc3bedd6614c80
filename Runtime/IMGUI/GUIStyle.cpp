/*
 * Picks a style's look from the interaction flags, then lays out, draws and measures text and
 * images in a rectangle. DrawWithControlID works out the flags and hands them to Draw, which
 * paints the background and then the content; DrawWithTextSelection puts the cursor or selection
 * between those two steps. Drawing, measuring and cursor lookups all get their text from
 * GetGUITextMesh, so a cursor index is found in the same kind of layout that is drawn. The
 * GUIState supplies tints, the enabled flag and the clip; CalcSize, CalcHeight and the cursor
 * lookups take no state and read the process-wide one. The shader clip rectangle is shared, so a
 * step that narrows it puts the visible rectangle back.
 */
#include "IMGUI/GUIStyle.h"

#include "IMGUI/GUIDrawing.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/ObjectGUIState.h"
#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
// Works channel by channel, alpha included, so white changes nothing and the order of tints does
// not matter: alpha 0.5 under alpha 0.5 gives 0.25.
ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b) { return ColorRGBAf{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Texture data size of the content's image, (0, 0) without one.
Vector2f ImageSize(const GUIContent& content)
{
    const Texture* image = content.GetImage();
    return image ? Vector2f{float(image->GetDataWidth()), float(image->GetDataHeight())} : Vector2f{0, 0};
}

// A state takes part in the choice only when its background texture resolves; one with just a text
// colour set is passed over.
bool Qualifies(const GUIStyleState& state) { return state.m_Background.Resolve() != nullptr; }

// The generated block's size, (0, 0) without text.
Vector2f TextSize(const TextMeshGenerator* text) { return text ? Vector2f{text->GetRect().width, text->GetRect().height} : Vector2f{0, 0}; }
} // namespace

bool GUIRectContains(const Rectf& r, Vector2f p)
{
    // Two rectangles side by side share no point: with x 0 and width 10, the point x = 10 belongs
    // to the right neighbour. A width or height of 0 contains nothing.
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

// Negative halves go up as well: -2.5 gives -2, where std::round would give -3.
float RoundGUIPixel(float v) { return std::floor(v + 0.5f); }

Rectf RectOffset::Add(const Rectf& r) const
{
    return Rectf{r.x - m_Left, r.y - m_Top, r.width + m_Left + m_Right, r.height + m_Top + m_Bottom};
}

Rectf RectOffset::Remove(const Rectf& r) const
{
    // Nothing is clamped: a width of 10 less 8 on both sides is -6, and code that divides or
    // scales by the result has to cope with a negative size.
    return Rectf{r.x + m_Left, r.y + m_Top, r.width - m_Left - m_Right, r.height - m_Top - m_Bottom};
}

Texture* GUIContent::GetImage() const
{
    // The ID is looked up again on each call, and an ID that belongs to some other kind of object
    // gives null through the cast.
    return m_Image ? dynamic_cast<Texture*>(FindObjectByInstanceID(m_Image)) : nullptr;
}

Vector2f GUIStyle::GetAlignmentFactors() const
{
    // The nine values run row by row: 5 gives 5 % 3 = 2, so factor 1 (right), and 5 / 3 = 1, so
    // factor 0.5 (middle). A value outside 0 to 8 falls back to the upper left.
    if (m_Alignment < 0 || m_Alignment > 8)
        return Vector2f{0, 0};
    return Vector2f{float(m_Alignment % 3) * 0.5f, float(m_Alignment / 3) * 0.5f};
}

Font* GUIStyle::GetFont() const
{
    if (Font* font = m_Font.Resolve())
        return font;
    return GetDefaultFont();
}

float GUIStyle::GetLineHeight() const
{
    const Font* font = GetFont();
    return font ? font->GetLineSpacing(m_FontSize) : 0.0f;
}

// Takes the area with the padding already removed. Its position is not used and its size matters
// only for wrapping, so the caller places the mesh itself. A wrap width of 0 means unwrapped.
TextMeshGenerator* GetGUITextMesh(const Rectf& rect, const GUIContent& content, Font* font, int alignment, bool wordWrap,
                                  bool richText, ColorRGBA32 color, int fontSize, int fontStyle, int imagePosition)
{
    float wrapWidth = 0;
    if (wordWrap)
    {
        if (imagePosition == GUIStyle::kImageOnly)
            return nullptr;
        wrapWidth = rect.width;
        // The image beside the text takes its scaled width off the wrap width.
        const Vector2f image = ImageSize(content);
        // For example, an area of 100 by 20 with an image of 64 by 40 gives a scale of min(1.56,
        // 0.5) = 0.5, so the image takes 32 and the text wraps at 68. An image above the text
        // takes nothing off the width.
        if (imagePosition == GUIStyle::kImageLeft && image.x > 0 && image.y > 0)
        {
            float scale = std::min(rect.width / image.x, rect.height / image.y);
            scale = std::min(scale, 1.0f);
            // The negated test catches a scale that is not a number along with a negative one,
            // which comes from padding larger than the rectangle.
            if (!(scale >= 0))
                scale = 0;
            wrapWidth -= std::floor(image.x * scale + 0.5f);
        }
        // A width that is not a number wraps nowhere.
        if (!std::isfinite(wrapWidth))
            wrapWidth = 0;
    }
    if (content.m_Text.length == 0)
        return nullptr;
    return TextMeshGenerator::Get(content.m_Text, font, alignment, TextMeshGenerator::kAlignmentFollowsAnchor, wrapWidth, 16.0f, 1.0f,
                                  richText, true, color, fontSize, fontStyle);
}

// Callers pass the control's full rectangle; the padding comes off here, so removing it beforehand
// would count it twice.
TextMeshGenerator* GUIStyle::GetGeneratedText(const Rectf& rect, const GUIContent& content, ColorRGBA32 color) const
{
    return GetGUITextMesh(m_Padding.Remove(rect), content, GetFont(), m_Alignment, m_WordWrap, m_RichText, color, m_FontSize, m_FontStyle,
                          m_ImagePosition);
}

// CalcSize, CalcHeight and the cursor lookups come through here. They have no interaction flags to
// pick a state with, and they read only sizes and positions from the mesh, so the normal colour
// will do.
TextMeshGenerator* GUIStyle::GetGeneratedText(const GUIState& state, const Rectf& rect, const GUIContent& content) const
{
    ColorRGBAf color = Multiply(Multiply(m_Normal.m_TextColor, state.m_Color), state.m_ContentColor);
    if (!state.m_Enabled)
        color.a *= 0.5f;
    return GetGeneratedText(rect, content, GUIColorToColor32(color));
}

// Later tests override earlier ones: hover, then keyboard focus, then pressed, with disabled last.
// The returned reference points into this style and must not outlive it.
const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool hover, bool active, bool on, bool keyboardFocus) const
{
    const GUIStyleState& hovered = on ? m_OnHover : m_Hover;
    const GUIStyleState& pressed = on ? m_OnActive : m_Active;
    const GUIStyleState& focused = on ? m_OnFocused : m_Focused;
    const GUIStyleState* chosen = hover && Qualifies(hovered) ? &hovered : nullptr;
    if (keyboardFocus)
    {
        // Focus without a background of its own borrows the hover look, even when the mouse is
        // elsewhere.
        if (Qualifies(focused))
            chosen = &focused;
        else if (Qualifies(hovered))
            chosen = &hovered;
    }
    // Pressed also needs hover, so a held button loses its pressed look once the mouse leaves it.
    if (active && hover && Qualifies(pressed))
        chosen = &pressed;
    const bool enabled = state.m_Enabled != 0;
    if (!enabled)
        chosen = &m_Normal;
    // A disabled control that is on skips the normal state chosen above and goes on to the
    // on-normal state, so it still shows that it is on.
    if (chosen != nullptr && Qualifies(*chosen) && (!on || enabled))
        return *chosen;
    if (on)
        return Qualifies(m_OnNormal) ? m_OnNormal : m_Normal;
    return m_Normal;
}

const GUIStyleState& GUIStyle::GetDrawnStyleState(const GUIState& state, bool hover, bool active, bool on, bool keyboardFocus) const
{
    // Since pressed needs hover too, turning hover off here also keeps the pressed look from
    // showing.
    return GetStyleState(state, hover && state.m_Eternal->m_AllowHover, active, on, keyboardFocus);
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool hover, bool active, bool on,
                    bool keyboardFocus) const
{
    // A fixed size of 0 means not fixed, and the rectangle's own size is used.
    const float w = m_FixedWidth != 0 ? m_FixedWidth : rect.width;
    const float h = m_FixedHeight != 0 ? m_FixedHeight : rect.height;
    const float x0 = RoundGUIPixel(rect.x), y0 = RoundGUIPixel(rect.y);
    // The edges are rounded, not the size, so neighbours meet without a gap or an overlap: x 0.4
    // with width 10.2 gives edges 0 and 11, and a control starting at 10.6 also starts at 11.
    const float x1 = RoundGUIPixel(rect.x + w), y1 = RoundGUIPixel(rect.y + h);
    const Rectf drawn{x0, y0, x1 - x0, y1 - y0};
    const Rectf& visible = state.m_Clip.GetVisibleRect();
    // Only controls wholly above or below the visible area are skipped; one that just touches an
    // edge, or lies off to the side, still goes through drawing.
    if (y1 < visible.y || rect.y > visible.y + visible.height)
        return;
    const GUIStyleState& styleState = GetDrawnStyleState(state, hover, active, on, keyboardFocus);
    DrawBackground(state, drawn, styleState);
    DrawContent(state, drawn, content, styleState);
}

void GUIStyle::DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on) const
{
    const int hot = state.m_Eternal->m_HotControl;
    const Vector2f mouse = state.GetCurrentEvent().m_MousePosition;
    // The test uses the rectangle as passed in, before Draw applies a fixed size or rounding.
    const bool inside = GUIRectContains(rect, mouse);
    bool hover = false;
    if (inside && state.m_Clip.GetEnabled())
    {
        // While another control holds the mouse this one does not light up, so dragging a slider
        // across a button leaves the button alone. The mouse still counts as used.
        hover = hot == controlID || hot == 0;
        state.m_MouseUsed = 1;
    }
    const bool enabled = state.m_Enabled != 0;
    const bool active = hot == controlID && enabled && inside;
    const bool keyboardFocus = state.m_KeyboardControl == controlID && enabled && state.m_ShowKeyboardControl != 0;
    Draw(state, rect, content, hover, active, on, keyboardFocus);
    if (content.m_Tooltip.length > 0)
    {
        const std::u16string tooltip(reinterpret_cast<const char16_t*>(content.m_Tooltip.text), size_t(content.m_Tooltip.length));
        // The control holding the mouse keeps its tooltip even when the pointer is dragged off it.
        if ((inside && state.m_Clip.GetEnabled()) || active || hot == controlID)
            state.SetMouseTooltip(tooltip);
        if (keyboardFocus)
            state.SetKeyboardTooltip(tooltip);
    }
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const
{
    // This comes before the early return, so the clip is the visible rectangle after this call
    // whether or not a background was drawn.
    SetGUIClipRectForShaders(state.m_Clip.GetVisibleRect());
    Texture* background = styleState.m_Background.Resolve();
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(state.m_Color, state.m_BackgroundColor);
    if (!state.m_Enabled)
        color.a *= 0.5f;
    // The overflow widens only what is painted; the content is still laid out from the rectangle
    // without it.
    DrawGUITextureWithBorder(m_Overflow.Add(rect), background, color, float(m_Border.m_Left), float(m_Border.m_Right),
                             float(m_Border.m_Top), float(m_Border.m_Bottom));
}

GUIContentLayout LayoutGUIContent(const Rectf& padded, int imagePosition, Vector2f alignment, Vector2f contentOffset, float iw,
                                  float ih, float tw, float th)
{
    GUIContentLayout out;
    // An image width of 0 stands for no image, which also keeps the divisions below away from a
    // zero width.
    if (iw > 0)
    {
        float s = 1;
        bool scaled = true;
        switch (imagePosition)
        {
        // The text keeps its full size and the image shrinks into what is left: in 100 by 20 with
        // text 60 wide, an image of 80 by 20 gets min(40 / 80, 1) = 0.5 and becomes 40 by 10. Text
        // wider than the area makes the scale negative, which ends as 0.
        case GUIStyle::kImageLeft: s = std::min((padded.width - tw) / iw, padded.height / ih); break;
        case GUIStyle::kImageAbove: s = std::min(padded.width / iw, (padded.height - th) / ih); break;
        case GUIStyle::kImageOnly: s = std::min(padded.width / iw, padded.height / ih); break;
        default: scaled = false; break;
        }
        if (scaled)
        {
            // Not a number (a zero-sized image side) counts as a negative scale.
            if (!(s >= 0))
                s = 0;
            // Images are never enlarged. A width that rounds to 0 drops the image, because the
            // rectangles below are filled only for a positive width.
            s = std::min(s, 1.0f);
            iw = std::floor(iw * s + 0.5f);
            ih = std::floor(ih * s + 0.5f);
        }
    }
    float cw = 0, ch = 0;
    switch (imagePosition)
    {
    case GUIStyle::kImageLeft: cw = tw + iw; ch = std::max(ih, th); break;
    case GUIStyle::kImageAbove: cw = std::max(iw, tw); ch = th + ih; break;
    case GUIStyle::kImageOnly: cw = iw; ch = ih; break;
    case GUIStyle::kTextOnly: cw = tw; ch = th; break;
    // An unknown image position leaves the size and both rectangles at 0, so nothing of the
    // content is drawn.
    default: break;
    }
    out.size = Vector2f{cw, ch};
    // The alignment factor shares out the free space: padded x 10 and width 100 with content 40
    // wide and factor 0.5 starts at 10 + 30 = 40. Content 140 wide has -40 to share and starts at
    // -10, spilling over equally on both sides.
    const float x0 = std::floor(padded.x + alignment.x * (padded.width - cw) + contentOffset.x + 0.5f);
    const float y0 = std::floor(padded.y + alignment.y * (padded.height - ch) + contentOffset.y + 0.5f);
    switch (imagePosition)
    {
    case GUIStyle::kImageLeft:
        if (iw > 0)
            out.image = Rectf{x0, y0 + (ch - ih) * 0.5f, iw, ih};
        // Text begins one pixel past the image, or at the block's left edge without one. The lower
        // of the two is centred against the taller, whatever the alignment.
        if (tw > 0)
            out.text = Rectf{iw > 0 ? x0 + iw + 1 : x0, y0 + (ch - th) * 0.5f, tw, th};
        break;
    case GUIStyle::kImageAbove:
        // Alignment has already placed the block as a whole; inside it, the narrower of image and
        // text is centred over the wider one.
        if (iw > 0)
            out.image = Rectf{std::floor(x0 + (cw - iw) * 0.5f + 0.5f), y0, iw, ih};
        if (tw > 0)
            out.text = Rectf{std::floor(x0 + (cw - tw) * 0.5f + 0.5f), y0 + ih, tw, th};
        break;
    case GUIStyle::kImageOnly:
        if (iw > 0)
            out.image = Rectf{std::floor(x0 + (cw - iw) * 0.5f + 0.5f), y0, iw, ih};
        break;
    case GUIStyle::kTextOnly:
        if (tw > 0)
            out.text = Rectf{x0, y0, tw, th};
        break;
    default: break;
    }
    return out;
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& styleState) const
{
    ColorRGBAf imageColor = Multiply(state.m_Color, state.m_ContentColor);
    // The image colour already holds the GUI's colour and content colour, so the text gets both
    // tints. It must be derived before the halving below, or disabled text would be faded twice.
    ColorRGBAf textColor = Multiply(styleState.m_TextColor, imageColor);
    if (!state.m_Enabled)
    {
        imageColor.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    TextMeshGenerator* text = nullptr;
    if (m_ImagePosition != kImageOnly && content.m_Text.length > 0)
        text = GetGeneratedText(rect, content, GUIColorToColor32(textColor));
    const Vector2f textSize = TextSize(text);
    Texture* image = m_ImagePosition != kTextOnly ? content.GetImage() : nullptr;
    const Vector2f imageSize = image ? ImageSize(content) : Vector2f{0, 0};
    const Rectf padded = m_Padding.Remove(rect);
    const GUIContentLayout layout =
        LayoutGUIContent(padded, m_ImagePosition, GetAlignmentFactors(), m_ContentOffset, imageSize.x, imageSize.y, textSize.x, textSize.y);

    const Rectf& visible = state.m_Clip.GetVisibleRect();
    bool clipped = false;
    // Clipping to the control is set up only when the content outgrows the padded area; content
    // that fits is cut by the visible rectangle alone.
    if (m_TextClipping == kClip && (layout.size.x > padded.width || layout.size.y > padded.height))
    {
        Rectf area{rect.x + m_ContentOffset.x + m_ClipOffset.x, rect.y + m_ContentOffset.y + m_ClipOffset.y, rect.width, rect.height};
        IntersectRect(area, visible);
        // Nothing would show. Leaving before the clip is narrowed means there is nothing to put
        // back.
        if (area.width == 0 || area.height == 0)
            return;
        SetGUIClipRectForShaders(area);
        clipped = true;
    }
    else
        SetGUIClipRectForShaders(visible);
    if (layout.text.width != 0 && text != nullptr)
        DrawGUITextMesh(*this, layout.text, *text);
    if (layout.image.width != 0 && image != nullptr)
        DrawGUITextureWithBorder(layout.image, image, imageColor, 0, 0, 0, 0);
    // Whatever draws next shares this clip and would otherwise be cut to this control.
    if (clipped)
        SetGUIClipRectForShaders(visible);
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    // With both sides fixed the content cannot matter, so no text is generated.
    if (m_FixedWidth != 0 && m_FixedHeight != 0)
        return Vector2f{m_FixedWidth, m_FixedHeight};
    const GUIState& state = GetGUIState();
    Vector2f text{0, 0}, image{0, 0};
    if (m_ImagePosition != kImageOnly && content.m_Text.length > 0)
        text = TextSize(GetGeneratedText(state, Rectf{0, 0, 0, 0}, content));
    if (m_ImagePosition != kTextOnly)
        image = ImageSize(content);
    Vector2f size{0, 0};
    switch (m_ImagePosition)
    {
    case kImageLeft: size = {text.x + image.x, std::max(text.y, image.y)}; break;
    case kImageAbove: size = {std::max(text.x, image.x), text.y + image.y}; break;
    case kImageOnly: size = image; break;
    case kTextOnly: size = text; break;
    default: break;
    }
    // Without text and image the content still counts as one line high, so an empty text field
    // does not collapse to its padding.
    if (m_ImagePosition != kImageOnly && content.m_Text.length == 0 && content.GetImage() == nullptr)
        size.y = GetLineHeight();
    // A fixed size replaces the whole sum, padding included: text 50 wide with padding 4 and 4
    // gives 58, but a fixed width of 40 gives 40.
    return Vector2f{m_FixedWidth != 0 ? m_FixedWidth : size.x + float(m_Padding.GetHorizontal()),
                    m_FixedHeight != 0 ? m_FixedHeight : size.y + float(m_Padding.GetVertical())};
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0)
        return m_FixedHeight;
    const float ih = ImageSize(content).y;
    float th = 0;
    // The width is that of the whole control, padding included. The height of 1000 only enters the
    // scaling of an image beside wrapped text; it does not limit the result.
    if (content.m_Text.length > 0)
        th = TextSize(GetGeneratedText(GetGUIState(), Rectf{0, 0, width, 1000}, content)).y;
    float h = 0;
    switch (m_ImagePosition)
    {
    case kImageLeft: h = std::max(ih, th); break;
    case kImageAbove: h = ih + th; break;
    case kImageOnly: h = ih; break;
    case kTextOnly: h = th; break;
    default: break;
    }
    return h + float(m_Padding.GetVertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& outMin, float& outMax) const
{
    if (m_FixedWidth != 0)
    {
        outMin = outMax = m_FixedWidth;
        return;
    }
    float maxWidth = 0;
    if (content.m_Text.length > 0)
    {
        // Unwrapped; the style's size and style only go with its own font.
        const bool ownFont = m_Font.Resolve() != nullptr;
        const TextMeshGenerator* text = GetGUITextMesh(Rectf{0, 0, 0, 0}, content, GetFont(), m_Alignment, false, m_RichText,
                                                       ColorRGBA32{255, 255, 255, 255}, ownFont ? m_FontSize : 0, ownFont ? m_FontStyle : 0,
                                                       m_ImagePosition);
        maxWidth = TextSize(text).x;
    }
    // Wrapping text may shrink down to 32, or to its full width when that is less: 200 gives 32 to
    // 200, and 20 gives 20 to 20. Without wrapping both ends are equal.
    float minWidth = m_WordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
    const float iw = ImageSize(content).x;
    // An image beside the text adds to both ends: with width 16, the range 32 to 200 becomes 48 to
    // 216 before padding. An image above only raises ends that are narrower than it.
    if (iw > 0)
        switch (m_ImagePosition)
        {
        case kImageOnly: minWidth = maxWidth = iw; break;
        case kImageAbove:
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
            break;
        case kImageLeft:
            minWidth += iw;
            maxWidth += iw;
            break;
        default: break;
        }
    outMin = minWidth + float(m_Padding.GetHorizontal());
    outMax = maxWidth + float(m_Padding.GetHorizontal());
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const
{
    Vector2f p;
    GetCursorPixelPositions(rect, content, &p, 1, index);
    return p;
}

void GUIStyle::GetCursorPixelPositions(const Rectf& rect, const GUIContent& content, Vector2f* out, int count) const
{
    GetCursorPixelPositions(rect, content, out, count, 0);
}

// One mesh serves all the indices, which spares a lookup for each. The caller provides room for
// count results, and every one is written, with or without text.
void GUIStyle::GetCursorPixelPositions(const Rectf& rect, const GUIContent& content, Vector2f* out, int count, int first) const
{
    const TextMeshGenerator* text = GetGeneratedText(GetGUIState(), rect, content);
    const Rectf inner = m_Padding.Remove(rect);
    for (int i = 0; i < count; ++i)
    {
        if (text == nullptr)
        {
            out[i] = Vector2f{0, 0};
            continue;
        }
        const Vector2f p = text->GetCursorPosition(inner, first + i);
        out[i] = Vector2f{p.x + m_ContentOffset.x + m_ClipOffset.x, p.y + m_ContentOffset.y + m_ClipOffset.y};
    }
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContent& content, Vector2f position) const
{
    const TextMeshGenerator* text = GetGeneratedText(GetGUIState(), rect, content);
    if (text == nullptr)
        return 0;
    // Takes off the offsets that GetCursorPixelPositions adds, so both directions use the same
    // coordinates.
    const Vector2f p{position.x - m_ContentOffset.x - m_ClipOffset.x, position.y - m_ContentOffset.y - m_ClipOffset.y};
    return text->GetCursorIndex(m_Padding.Remove(rect), p);
}

int GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    Font* font = GetFont();
    if (font == nullptr)
        return 0;
    // A dynamic font has glyphs only for text it was asked for, so the whole text is requested
    // before any width is read.
    if (font->IsDynamic())
        font->CacheFontForText(text.text, text.length, m_FontSize, m_FontStyle);
    const float room = width - float(m_Padding.GetHorizontal());
    float sum = 0;
    for (int i = 0; i < text.length; ++i)
    {
        const float advance = font->GetCharacterWidth(text.text[i], m_FontSize, m_FontStyle);
        if (advance == 0)
            return -1;
        sum += advance;
        // Filling the room exactly still fits: with room 25 and advances of 10, the sum reaches 30
        // at index 2 and the result is 2; with room 30 a third character fits.
        if (sum > room)
            return i;
    }
    return text.length;
}

void GUIStyle::DrawBar(const Rectf& rect, const ColorRGBAf& color)
{
    DrawGUITextureWithBorder(rect, GetBuiltinWhiteTexture(), color, 0, 0, 0, 0);
}

void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index, const ColorRGBAf& cursorColor) const
{
    if (!state.m_Enabled)
        return;
    const Vector2f p = GetCursorPixelPosition(rect, content, index);
    // GetCursorPixelPosition adds the clip offset, and it comes off again here, so the bar follows
    // the content offset alone.
    DrawBar(Rectf{p.x - m_ClipOffset.x, p.y - m_ClipOffset.y, 1, GetLineHeight()}, Multiply(cursorColor, state.m_Color));
}

void GUIStyle::DrawSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last, const ColorRGBAf& color,
                             const GUIStyleState& styleState, SelectionKind kind) const
{
    if (!state.m_Enabled)
        return;
    const float lineHeight = GetLineHeight();
    const Rectf& visible = state.m_Clip.GetVisibleRect();
    SetGUIClipRectForShaders(visible);
    const Rectf padded = m_Padding.Remove(rect);
    bool clipped = false;
    if (m_TextClipping == kClip)
    {
        Rectf area = padded;
        IntersectRect(area, visible);
        area.x += m_ContentOffset.x + m_ClipOffset.x;
        area.y += m_ContentOffset.y + m_ClipOffset.y;
        SetGUIClipRectForShaders(area);
        clipped = true;
    }
    auto position = [&](int index) {
        const Vector2f p = GetCursorPixelPosition(rect, content, index);
        return Vector2f{p.x - m_ClipOffset.x, p.y - m_ClipOffset.y};
    };
    const float right = padded.x + padded.width;
    // The indices may come in either order, as when a selection is dragged backwards; p1 is the
    // earlier one in the text.
    const Vector2f p1 = position(std::min(first, last)), p2 = position(std::max(first, last));
    if (kind == kCompositionUnderline)
    {
        const ColorRGBAf underline = Multiply(Multiply(styleState.m_TextColor, state.m_Color), state.m_ContentColor);
        // The underline sits near the bottom of the line: a line height of 20 gives max(1, 0.6) =
        // 1 thick at 19 - 1 = 18.
        const float thickness = std::max(1.0f, 0.03f * lineHeight), offset = 0.95f * lineHeight - thickness;
        float x = p1.x, y = p1.y;
        // One underline a line; a line height of 0 would never reach the last line.
        for (int lines = 0; y < p2.y - 0.01f && lines < 10000 && lineHeight > 0; ++lines)
        {
            DrawBar(Rectf{x, y + offset, right - x + 1, thickness}, underline);
            y += std::ceil(lineHeight);
            x = padded.x;
        }
        // The last line, or the only one, stops at the end index. The lines before it run to the
        // right edge, and each line after the first starts at the left edge.
        DrawBar(Rectf{x, y + offset, p2.x - x + 1, thickness}, underline);
    }
    else if (first == last)
    {
        Vector2f p = p1;
        // At the end of the text a cursor on or past the right edge moves in by one pixel: in a
        // rectangle from 0 to 100, a cursor at 100 is drawn at 99.
        if (first == content.m_Text.length && rect.x + rect.width <= p.x)
            p.x -= 1;
        DrawBar(Rectf{p.x, p.y, 1, lineHeight}, Multiply(color, state.m_Color));
    }
    else
    {
        const ColorRGBAf selection = Multiply(color, state.m_Color);
        if (p1.y == p2.y)
            DrawBar(Rectf{p1.x, p1.y, p2.x - p1.x + 1, lineHeight}, selection);
        else
        {
            // Several lines take up to three bars: the first line to the right edge, a full-width
            // block, and the last line up to the end index. With line height 20, p1.y 0 and p2.y
            // 60 these cover 0 to 20, 20 to 60 and 60 to 80. For two adjoining lines the middle
            // block has height 0.
            DrawBar(Rectf{p1.x, p1.y, right - p1.x, lineHeight}, selection);
            DrawBar(Rectf{padded.x, p1.y + lineHeight, padded.width, p2.y - p1.y - lineHeight}, selection);
            // A selection that ends right at the start of a line marks nothing on that line.
            if (p2.x != padded.x)
                DrawBar(Rectf{padded.x, p2.y, p2.x - padded.x + 1, lineHeight}, selection);
        }
    }
    if (clipped)
        SetGUIClipRectForShaders(visible);
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool hover, bool active, bool on,
                                     bool keyboardFocus, bool composition, int firstIndex, int lastIndex, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor) const
{
    const float w = m_FixedWidth != 0 ? m_FixedWidth : rect.width;
    const float h = m_FixedHeight != 0 ? m_FixedHeight : rect.height;
    // Width and height are rounded on their own here, not from the edges as in Draw: x 0.4 with
    // width 10.2 gives a width of 10, where Draw gives 11.
    const Rectf drawn{RoundGUIPixel(rect.x), RoundGUIPixel(rect.y), RoundGUIPixel(w), RoundGUIPixel(h)};
    const GUIStyleState& styleState = GetDrawnStyleState(state, hover, active, on, keyboardFocus);
    DrawBackground(state, drawn, styleState);
    if (keyboardFocus)
    {
        // During composition the range is underlined and the cursor stands at its last index.
        // Otherwise equal indices mean a cursor, in the cursor colour, and different ones a
        // selection.
        if (composition)
        {
            DrawSelection(state, drawn, content, firstIndex, lastIndex, cursorColor, styleState, kCompositionUnderline);
            DrawCursor(state, drawn, content, lastIndex, cursorColor);
        }
        else
            DrawSelection(state, drawn, content, firstIndex, lastIndex, firstIndex == lastIndex ? cursorColor : selectionColor, styleState,
                          kCursorOrSelection);
    }
    // The content comes last so that the text lies over the selection bars instead of being
    // covered by them.
    DrawContent(state, drawn, content, styleState);
}
