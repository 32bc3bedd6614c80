#pragma once
// How one kind of immediate-mode control looks: a background per interaction state, borders,
// padding, margins and overflow, a font with size and style, alignment, wrapping and clipping,
// and where an image goes beside the text. A style picks its state, lays out and draws a
// content (text, image, tooltip) inside a rectangle, and measures content. Drawing is for
// repaint events, after the clip stack set up the device; measuring works at any time.
#include <cstdint>
#include <string>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "ObjectModel/PPtr.h"
#include "Text/UTF16String.h"

class Font;
class GUIState;
class Texture;
class Texture2D;
class TextMeshGenerator;

// Four pixel widths around a rectangle.
struct RectOffset
{
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;

    int GetHorizontal() const { return m_Left + m_Right; }
    int GetVertical() const { return m_Top + m_Bottom; }
    // The rectangle grown by the four widths (shrunk by negative ones).
    Rectf Add(const Rectf& r) const;
    // The rectangle shrunk by the four widths.
    Rectf Remove(const Rectf& r) const;

    static const char* GetTypeString() { return "RectOffset"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Left, "m_Left");
        transfer.Transfer(m_Right, "m_Right");
        transfer.Transfer(m_Top, "m_Top");
        transfer.Transfer(m_Bottom, "m_Bottom");
    }
};

// One interaction state's look: a background texture and the text colour.
struct GUIStyleState
{
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor{0, 0, 0, 1};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};

// What a control shows: text, tooltip and an image (a texture's instance ID, 0 none).
struct GUIContent
{
    UTF16String m_Text;
    UTF16String m_Tooltip;
    int32_t m_Image = 0;

    Texture* GetImage() const;
};

class GUIStyle
{
public:
    enum ImagePosition
    {
        kImageLeft = 0,
        kImageAbove = 1,
        kImageOnly = 2,
        kTextOnly = 3
    };
    enum TextClipping
    {
        kOverflow = 0,
        kClip = 1
    };

    GUIStyle() = default;
    GUIStyle(const GUIStyle& other) = default;
    GUIStyle& operator=(const GUIStyle& other) = default;

    // Draws the background of the state chosen from the flags, then the content.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool hover, bool active, bool on, bool keyboardFocus) const;
    // Hover, active and keyboard focus from the GUI state for the control; records tooltips.
    void DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on) const;

    // Text fields: the background, then with keyboard focus the composition's underline and the
    // cursor, or the cursor or selection between the two indices, then the content.
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool hover, bool active, bool on,
                               bool keyboardFocus, bool composition, int firstIndex, int lastIndex, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor) const;
    // A one-pixel bar at the index's position, the font's line high (while the GUI is enabled).
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index, const ColorRGBAf& cursorColor) const;

    // Where the index's character lies (the content and clip offsets added); (0, 0) without text.
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const;
    // GetCursorPixelPosition of every index from 0 to count - 1, from one layout of the text.
    void GetCursorPixelPositions(const Rectf& rect, const GUIContent& content, Vector2f* out, int count) const;
    // The character index at the position; 0 without text.
    int GetCursorStringIndex(const Rectf& rect, const GUIContent& content, Vector2f position) const;
    // How many characters fit in the width less the horizontal padding; -1 when a character
    // has no advance.
    int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;

    // The state drawn for the flags: one whose background resolves, else the normal state.
    const GUIStyleState& GetStyleState(const GUIState& state, bool hover, bool active, bool on, bool keyboardFocus) const;
    // The state Draw uses: hover counts only while the GUI allows hover (not while a modal
    // window or a drag holds it).
    const GUIStyleState& GetDrawnStyleState(const GUIState& state, bool hover, bool active, bool on, bool keyboardFocus) const;

    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float& outMin, float& outMax) const;
    float GetLineHeight() const;

    // The style's font when it resolves, else the GUI's default font.
    Font* GetFont() const;
    // The text of the content laid out in the rectangle's padded area, in the normal state's
    // colour under the GUI's colours; null when there is no text to generate.
    TextMeshGenerator* GetGeneratedText(const GUIState& state, const Rectf& rect, const GUIContent& content) const;
    TextMeshGenerator* GetGeneratedText(const Rectf& rect, const GUIContent& content, ColorRGBA32 color) const;

    // Alignment factors of m_Alignment: 0, 0.5 or 1 horizontally and vertically.
    Vector2f GetAlignmentFactors() const;

    std::string m_Name;
    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused;
    GUIStyleState m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    PPtr<Font> m_Font;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = kOverflow;
    int32_t m_ImagePosition = kImageLeft;
    Vector2f m_ContentOffset{0, 0};
    Vector2f m_ClipOffset{0, 0};
    float m_FixedWidth = 0;
    float m_FixedHeight = 0;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    // The stored form inside scripts' fields: its own order, without the clip offset.
    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const;
    void DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& styleState) const;
    enum SelectionKind
    {
        kCursorOrSelection,
        kCompositionUnderline
    };
    void DrawSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last, const ColorRGBAf& color,
                       const GUIStyleState& styleState, SelectionKind kind) const;
    // A solid rectangle of the built-in white texture in the colour.
    static void DrawBar(const Rectf& rect, const ColorRGBAf& color);
    // The cursor pixel positions of the indices first to first + count - 1.
    void GetCursorPixelPositions(const Rectf& rect, const GUIContent& content, Vector2f* out, int count, int first) const;
};

// Half-open: the left and top edges inside, the right and bottom ones outside.
bool GUIRectContains(const Rectf& r, Vector2f p);
// floor(v + 0.5): halves round up.
float RoundGUIPixel(float v);

// Where image and text go inside the padded rectangle: the image and text rectangles (width 0
// when absent) and the content's size.
struct GUIContentLayout
{
    Rectf image{0, 0, 0, 0};
    Rectf text{0, 0, 0, 0};
    Vector2f size{0, 0};
};
// Image size (iw, ih) and text size (tw, th) placed in the padded rectangle by the image
// position, the alignment factors and the content offset (images scaled down to fit).
GUIContentLayout LayoutGUIContent(const Rectf& padded, int imagePosition, Vector2f alignment, Vector2f contentOffset, float iw,
                                  float ih, float tw, float th);

// The cached text mesh of a content in the content rectangle, or null (no text; word-wrapped
// image-only content).
TextMeshGenerator* GetGUITextMesh(const Rectf& rect, const GUIContent& content, Font* font, int alignment, bool wordWrap,
                                  bool richText, ColorRGBA32 color, int fontSize, int fontStyle, int imagePosition);

template<class TransferFunction> void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
