/*
 * Draws the GUI skin's images in code and builds the skin object whose stored fields refer to
 * them. Each recipe becomes a texture, its instance ID is filed under the recipe's name, and the
 * style functions look the IDs up by that name, so the textures have to be made before the styles.
 * The styles are then flattened into the skin's field data through their own Transfer. Those
 * fields are told apart by position alone, so the order of styles and settings is part of the
 * format. The caller gets the objects in a list, each with its local ID and fields.
 */
#include "DemoData/DemoSkin.h"

#include "IMGUI/GUIStyle.h"
#include "Images/TextureFormat.h"
#include "Mono/MonoBehaviour.h"
#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>

namespace
{
struct Rgba
{
    uint8_t r, g, b, a;
};

enum class SkinShape
{
    kPanel,       // a rounded frame filled with a vertical gradient
    kCheckPanel,  // the same with a check mark inside
    kTrackH,      // a thin rounded bar across the middle, left to right
    kTrackV,      // the same from bottom to top
};

// How one image is drawn: its size, shape, corner radius and frame width in texels, the frame's
// colour and the fill's colours at the top and at the bottom.
struct SkinImageRecipe
{
    int32_t localID;
    const char* name;
    int width, height;
    SkinShape shape;
    float radius, frame;
    Rgba edge, top, bottom;
};

// The raised faces run from a lighter top to a darker bottom, while the pressed and field pairs
// run the other way and look sunken. The box and window fills have an alpha below 255, so what
// lies behind them shows through.
const Rgba kEdgeDark = {22, 24, 28, 255};
const Rgba kEdgeLight = {150, 170, 200, 255};
const Rgba kEdgeFocus = {110, 160, 235, 255};
const Rgba kGreyTop = {92, 96, 104, 255}, kGreyBottom = {58, 61, 68, 255};
const Rgba kHoverTop = {112, 118, 128, 255}, kHoverBottom = {74, 78, 88, 255};
const Rgba kPressTop = {40, 42, 48, 255}, kPressBottom = {62, 66, 74, 255};
const Rgba kOnTop = {70, 104, 150, 255}, kOnBottom = {46, 72, 112, 255};
const Rgba kOnHoverTop = {88, 126, 176, 255}, kOnHoverBottom = {58, 88, 134, 255};
const Rgba kBoxTop = {40, 42, 48, 200}, kBoxBottom = {30, 32, 36, 200};
const Rgba kFieldTop = {24, 25, 28, 255}, kFieldBottom = {34, 36, 40, 255};
const Rgba kWindowTop = {52, 55, 62, 240}, kWindowBottom = {36, 38, 43, 240};
const Rgba kTrack = {26, 27, 31, 255};

// The names are the keys by which the style functions find the images, so a name changed here has
// to change there too. A radius may be at most half the shorter side of the shape: the tracks are
// drawn as bars 5 texels thick, which leaves 2.5 for their radius of 2.
const SkinImageRecipe kSkinImages[] = {
    {11001, "box", 16, 16, SkinShape::kPanel, 4, 1, kEdgeDark, kBoxTop, kBoxBottom},
    {11002, "button active", 16, 16, SkinShape::kPanel, 4, 1, kEdgeDark, kPressTop, kPressBottom},
    {11003, "button hover", 16, 16, SkinShape::kPanel, 4, 1, kEdgeLight, kHoverTop, kHoverBottom},
    {11004, "button on hover", 16, 16, SkinShape::kPanel, 4, 1, kEdgeLight, kOnHoverTop, kOnHoverBottom},
    {11005, "button on", 16, 16, SkinShape::kPanel, 4, 1, kEdgeDark, kOnTop, kOnBottom},
    {11006, "button", 16, 16, SkinShape::kPanel, 4, 1, kEdgeDark, kGreyTop, kGreyBottom},
    {11007, "horizontal scrollbar thumb", 16, 13, SkinShape::kPanel, 5, 1, kEdgeDark, kGreyTop, kGreyBottom},
    {11008, "horizontal scrollbar", 20, 15, SkinShape::kPanel, 6, 1, kEdgeDark, kFieldTop, kFieldBottom},
    {11009, "horizontalslider", 12, 12, SkinShape::kTrackH, 2, 1, kEdgeDark, kTrack, kTrack},
    {11010, "slider thumb active", 12, 12, SkinShape::kPanel, 5, 1, kEdgeDark, kPressTop, kPressBottom},
    {11011, "slider thumb", 12, 12, SkinShape::kPanel, 5, 1, kEdgeDark, kGreyTop, kGreyBottom},
    {11012, "slidert humb hover", 12, 12, SkinShape::kPanel, 5, 1, kEdgeLight, kHoverTop, kHoverBottom},
    {11013, "toggle active", 14, 14, SkinShape::kPanel, 3, 1, kEdgeDark, kPressTop, kPressBottom},
    {11014, "toggle hover", 14, 14, SkinShape::kPanel, 3, 1, kEdgeLight, kHoverTop, kHoverBottom},
    {11015, "toggle on hover", 14, 14, SkinShape::kCheckPanel, 3, 1, kEdgeLight, kHoverTop, kHoverBottom},
    {11016, "toggle on", 14, 14, SkinShape::kCheckPanel, 3, 1, kEdgeDark, kGreyTop, kGreyBottom},
    {11017, "toggle on active", 14, 14, SkinShape::kCheckPanel, 3, 1, kEdgeDark, kPressTop, kPressBottom},
    {11018, "toggle", 14, 14, SkinShape::kPanel, 3, 1, kEdgeDark, kGreyTop, kGreyBottom},
    {11019, "vertical scrollbar thumb", 13, 16, SkinShape::kPanel, 5, 1, kEdgeDark, kGreyTop, kGreyBottom},
    {11020, "vertical scrollbar", 15, 20, SkinShape::kPanel, 6, 1, kEdgeDark, kFieldTop, kFieldBottom},
    {11021, "verticalslider", 12, 12, SkinShape::kTrackV, 2, 1, kEdgeDark, kTrack, kTrack},
    {11022, "window on", 32, 32, SkinShape::kPanel, 6, 1, kEdgeFocus, kWindowTop, kWindowBottom},
    {11023, "window", 32, 32, SkinShape::kPanel, 6, 1, kEdgeDark, kWindowTop, kWindowBottom},
    {11024, "textfield", 12, 12, SkinShape::kPanel, 3, 1, kEdgeDark, kFieldTop, kFieldBottom},
    {11025, "textfield on", 12, 12, SkinShape::kPanel, 3, 1, kEdgeFocus, kFieldTop, kFieldBottom},
    {11026, "textfield hover", 12, 12, SkinShape::kPanel, 3, 1, kEdgeLight, kFieldTop, kFieldBottom},
};

// Signed distance from p to the edge of the rounded rectangle (x0, y0)-(x1, y1) with corner
// radius r: negative inside.
float RoundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The half extents are shrunk by r here and the last line takes r off the distance, which
    // grows the shape back with round corners.
    const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    // For a 16 by 16 panel with radius 4, the texel centre (0.5, 8.5) has qx 3.5 and qy -3.5 and
    // gives 3.5 - 4 = -0.5, just inside the edge. The corner centre (0.5, 0.5) has 3.5 for both
    // and gives 4.95 - 4 = 0.95, outside.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    // The point's projection on the line, held to the segment so that beyond an end the distance
    // is to that end. The divisor is the squared length, so the two ends must differ.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

uint8_t Mix(uint8_t a, uint8_t b, float t)
{
    // The bytes are promoted to int before the subtraction, so b may be below a: from 92 to 58 at
    // 0.5 gives 75. The result fits a byte as long as t is within 0 to 1.
    return uint8_t(std::lround(a + (b - a) * t));
}

// Rows run bottom to top, as the texture stores them.
Texture2D* DrawSkinImage(const SkinImageRecipe& recipe)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName(recipe.name);
    texture->InitTexture(recipe.width, recipe.height, kTexFormatRGBA32, 0, 1);
    texture->GetSettingsForWrite().m_WrapMode = 1; // clamped: the GUI stretches the middle
    float x0 = 0, y0 = 0, x1 = float(recipe.width), y1 = float(recipe.height);
    // A bar 5 texels thick about the middle: in an image 12 high it runs from 3.5 to 8.5. The
    // other axis keeps the full length of the image.
    if (recipe.shape == SkinShape::kTrackH)
        y0 = y1 * 0.5f - 2.5f, y1 = y0 + 5.0f;
    else if (recipe.shape == SkinShape::kTrackV)
        x0 = x1 * 0.5f - 2.5f, x1 = x0 + 5.0f;
    const Rgba check = {225, 230, 238, 255};
    // The pointer moves on 4 bytes for each texel and is not set anew for a row, so the loops have
    // to visit the texels row by row, in storage order and without skipping one.
    uint8_t* texel = texture->GetRawImageData();
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x, texel += 4)
        {
            // Distances are taken at the texel's centre, hence the half.
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = RoundedRectDistance(px, py, x0, y0, x1, y1, recipe.radius);
            // Turns the distance into a soft edge one texel wide: full half a texel inside, none
            // half a texel outside. With radius 4 in a 16 by 16 panel, the centre (0.5, 1.5) lies
            // 0.30 outside and is covered by 0.20.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Row 0 is the bottom, so the gradient is measured down from y1: in a panel 16 high
            // the top row gets 0.03 and the bottom row 0.97.
            const float fromTop = std::clamp((y1 - py) / std::max(y1 - y0, 1.0f), 0.0f, 1.0f);
            Rgba colour = {Mix(recipe.top.r, recipe.bottom.r, fromTop), Mix(recipe.top.g, recipe.bottom.g, fromTop),
                           Mix(recipe.top.b, recipe.bottom.b, fromTop), Mix(recipe.top.a, recipe.bottom.a, fromTop)};
            // Texels outside the shape pass this test as well, so the half covered ones at a
            // corner take the frame's colour and not the fill's.
            if (d > -recipe.frame)
                colour = recipe.edge;
            if (recipe.shape == SkinShape::kCheckPanel)
            {
                const float w = float(recipe.width), h = float(recipe.height);
                // Two strokes that meet at the low point. With y running upwards, a 14 by 14 image
                // has them going from (3.5, 7.28) down to (6.02, 4.2), then up to (10.64, 10.36).
                const float mark = std::min(SegmentDistance(px, py, 0.25f * w, 0.52f * h, 0.43f * w, 0.3f * h),
                                            SegmentDistance(px, py, 0.43f * w, 0.3f * h, 0.76f * w, 0.74f * h));
                // The mark is solid up to 0.6 texels from the stroke's line and fades out by 1.6.
                const float ink = std::clamp(1.6f - mark, 0.0f, 1.0f);
                // The mark changes the colour only; the alpha stays the panel's, so the mark
                // cannot show outside its shape.
                colour = {Mix(colour.r, check.r, ink), Mix(colour.g, check.g, ink), Mix(colour.b, check.b, ink), colour.a};
            }
            texel[0] = colour.r;
            texel[1] = colour.g;
            texel[2] = colour.b;
            // Coverage scales the alpha alone and the colour stays at full strength: at 0.20 an
            // opaque frame texel is stored with alpha 51.
            texel[3] = uint8_t(std::lround(colour.a * coverage));
        }
    return texture;
}

// Writes a record's fields as its own transfer visits them: plain values packed, padding only
// where the record aligns, references kept for the file writer to resolve.
class StyleRecordSink
{
public:
    explicit StyleRecordSink(ScriptFieldData& fields) : m_Fields(fields) {}

    template<class T> void Transfer(T& value, const char*, uint32_t = 0)
    {
        // The tests are for exact types, and anything left over is taken to be a nested record
        // whose own Transfer is run on this sink, which lays its fields inline. A type that fits
        // no branch and has no Transfer does not compile, so a new kind of field cannot be left
        // out unnoticed. The field names are ignored, as only the order of the visits counts.
        if constexpr (std::is_same_v<T, bool>)
        {
            // Written as one byte with nothing after it; any padding comes from the record's own
            // call to Align.
            const uint8_t byte = value ? 1 : 0;
            m_Fields.Packed(&byte, 1);
        }
        else if constexpr (std::is_same_v<T, int32_t>)
            m_Fields.Int(value);
        else if constexpr (std::is_same_v<T, float>)
            m_Fields.Float(value);
        else if constexpr (std::is_same_v<T, std::string>)
            m_Fields.String(value);
        else if constexpr (std::is_same_v<T, Vector2f>)
            m_Fields.Float(value.x).Float(value.y);
        else if constexpr (std::is_same_v<T, ColorRGBAf>)
            m_Fields.Float(value.r).Float(value.g).Float(value.b).Float(value.a);
        else if constexpr (requires { value.GetInstanceID(); value.SetInstanceID(0); })
            m_Fields.Reference(FindObjectByInstanceID(value.GetInstanceID()));
        else
            value.Transfer(*this);
    }
    void Align() { m_Fields.Align(); }

private:
    // Held by reference, so the sink must not outlive the fields it appends to.
    ScriptFieldData& m_Fields;
};

// The order is left, right, top, bottom: the button's border (6, 6, 6, 4) is 4 at the bottom.
RectOffset Offset(int left, int right, int top, int bottom)
{
    RectOffset offset;
    offset.m_Left = left;
    offset.m_Right = right;
    offset.m_Top = top;
    offset.m_Bottom = bottom;
    return offset;
}

const ColorRGBAf kText = {0.9f, 0.9f, 0.9f, 1.0f};
const ColorRGBAf kTextBright = {1.0f, 1.0f, 1.0f, 1.0f};
const ColorRGBAf kTextField = {0.8f, 0.8f, 0.8f, 1.0f};

// These numbers are what the style stores, so the gap at 2 has to stay: the middle row begins at
// 3.
enum TextAnchor
{
    kUpperLeft = 0,
    kUpperCenter = 1,
    kMiddleLeft = 3,
    kMiddleCenter = 4,
};

// The skin's images by name, as instance IDs (0 for an image not made).
class SkinImages
{
public:
    void Add(const char* name, const Texture2D& texture) { m_IDs[name] = texture.GetInstanceID(); }
    int operator[](const char* name) const
    {
        // The map's own operator[] would add an entry for an unknown name; find leaves the map
        // alone and lets this stay const.
        const auto found = m_IDs.find(name);
        return found == m_IDs.end() ? 0 : found->second;
    }

private:
    std::map<std::string, int> m_IDs;
};

void SetState(GUIStyleState& state, int texture, const ColorRGBAf& text)
{
    state.m_Background.SetInstanceID(texture);
    state.m_TextColor = text;
}

GUIStyle NamedStyle(const char* name)
{
    // Only the normal state gets a text colour here. The other states keep what GUIStyle starts
    // with until SetState is called on them.
    GUIStyle style;
    style.m_Name = name;
    style.m_Normal.m_TextColor = kText;
    return style;
}

// The box, button, toggle and label styles.
void AddControlStyles(std::vector<GUIStyle>& styles, const SkinImages& images)
{
    GUIStyle box = NamedStyle("box");
    SetState(box.m_Normal, images["box"], kText);
    // The border has to hold the rounded corners, of radius 4 here, so that they are not
    // stretched. Two borders of 6 leave 4 of the image's 16 texels as the middle.
    box.m_Border = Offset(6, 6, 6, 6);
    box.m_Padding = Offset(4, 4, 4, 4);
    box.m_Margin = Offset(4, 4, 4, 4);
    box.m_Alignment = kUpperCenter;
    styles.push_back(box);

    GUIStyle button = NamedStyle("button");
    SetState(button.m_Normal, images["button"], kText);
    SetState(button.m_Hover, images["button hover"], kTextBright);
    SetState(button.m_Active, images["button active"], kText);
    SetState(button.m_OnNormal, images["button on"], kTextBright);
    SetState(button.m_OnHover, images["button on hover"], kTextBright);
    // There is no separate image for pressing a button that is on, so it shares the one for a
    // button that is off.
    SetState(button.m_OnActive, images["button active"], kText);
    button.m_Border = Offset(6, 6, 6, 4);
    button.m_Padding = Offset(6, 6, 3, 3);
    button.m_Margin = Offset(4, 4, 4, 4);
    button.m_Alignment = kMiddleCenter;
    styles.push_back(button);

    // The box is drawn at the left; the text starts beyond it.
    GUIStyle toggle = NamedStyle("toggle");
    SetState(toggle.m_Normal, images["toggle"], kText);
    SetState(toggle.m_Hover, images["toggle hover"], kTextBright);
    SetState(toggle.m_Active, images["toggle active"], kText);
    SetState(toggle.m_OnNormal, images["toggle on"], kText);
    SetState(toggle.m_OnHover, images["toggle on hover"], kTextBright);
    SetState(toggle.m_OnActive, images["toggle on active"], kText);
    // The left and top borders of 14 take in the whole 14 by 14 image, so the check box keeps its
    // size however wide the toggle is.
    toggle.m_Border = Offset(14, 0, 14, 0);
    // The 14 texels of the box and a gap of 3 before the text.
    toggle.m_Padding = Offset(17, 0, 1, 0);
    toggle.m_Margin = Offset(4, 4, 4, 4);
    toggle.m_Overflow = Offset(0, 0, 0, -1);
    toggle.m_Alignment = kUpperLeft;
    styles.push_back(toggle);

    GUIStyle label = NamedStyle("label");
    label.m_Padding = Offset(3, 3, 3, 3);
    label.m_Margin = Offset(4, 4, 4, 4);
    label.m_WordWrap = true;
    styles.push_back(label);
}

// The two text fields and the window.
void AddFieldAndWindowStyles(std::vector<GUIStyle>& styles, const SkinImages& images)
{
    GUIStyle textField = NamedStyle("textfield");
    SetState(textField.m_Normal, images["textfield"], kTextField);
    SetState(textField.m_Hover, images["textfield hover"], kTextBright);
    SetState(textField.m_Focused, images["textfield on"], kTextBright);
    SetState(textField.m_OnNormal, images["textfield on"], kTextBright);
    textField.m_Border = Offset(3, 3, 3, 3);
    textField.m_Padding = Offset(3, 3, 3, 3);
    textField.m_Margin = Offset(4, 4, 4, 4);
    textField.m_TextClipping = GUIStyle::kClip;
    textField.m_Alignment = kUpperLeft;
    styles.push_back(textField);

    // A copy of the finished text field, so whatever is set on that style above applies here too;
    // only the name and the wrapping differ.
    GUIStyle textArea = textField;
    textArea.m_Name = "textarea";
    textArea.m_WordWrap = true;
    styles.push_back(textArea);

    // The title sits in the frame's top border, above the content.
    GUIStyle window = NamedStyle("window");
    SetState(window.m_Normal, images["window"], kText);
    SetState(window.m_OnNormal, images["window on"], kTextBright);
    window.m_Border = Offset(8, 8, 18, 8);
    window.m_Padding = Offset(8, 8, 20, 8);
    window.m_Alignment = kUpperCenter;
    // Cancels most of the top padding: 20 - 18 puts the title 2 below the window's upper edge.
    window.m_ContentOffset = {0, -18};
    styles.push_back(window);
}

// The two sliders with their thumbs.
void AddSliderStyles(std::vector<GUIStyle>& styles, const SkinImages& images)
{
    GUIStyle horizontalSlider = NamedStyle("horizontalslider");
    SetState(horizontalSlider.m_Normal, images["horizontalslider"], kText);
    horizontalSlider.m_Border = Offset(3, 3, 0, 0);
    horizontalSlider.m_Padding = Offset(-1, -1, 0, 0);
    horizontalSlider.m_Margin = Offset(4, 4, 4, 4);
    horizontalSlider.m_Overflow = Offset(0, 0, -3, -3);
    horizontalSlider.m_ImagePosition = GUIStyle::kImageOnly;
    horizontalSlider.m_FixedHeight = 12;
    styles.push_back(horizontalSlider);

    GUIStyle horizontalThumb = NamedStyle("horizontalsliderthumb");
    SetState(horizontalThumb.m_Normal, images["slider thumb"], kText);
    // The key has to match the recipe's name letter for letter. Any other spelling gives 0 and
    // leaves the hover state with no image.
    SetState(horizontalThumb.m_Hover, images["slidert humb hover"], kText);
    SetState(horizontalThumb.m_Active, images["slider thumb active"], kText);
    horizontalThumb.m_Border = Offset(4, 4, 0, 0);
    // Six on either side add up to 12, the width of the thumb's image.
    horizontalThumb.m_Padding = Offset(6, 6, 0, 0);
    horizontalThumb.m_ImagePosition = GUIStyle::kImageOnly;
    horizontalThumb.m_FixedHeight = 12;
    styles.push_back(horizontalThumb);

    GUIStyle verticalSlider = NamedStyle("verticalslider");
    SetState(verticalSlider.m_Normal, images["verticalslider"], kText);
    verticalSlider.m_Border = Offset(0, 0, 3, 3);
    verticalSlider.m_Padding = Offset(0, 0, -1, -1);
    verticalSlider.m_Margin = Offset(4, 4, 4, 4);
    verticalSlider.m_Overflow = Offset(-3, -3, 0, 0);
    verticalSlider.m_ImagePosition = GUIStyle::kImageOnly;
    verticalSlider.m_FixedWidth = 12;
    // The upright parts are fixed in width and take up height instead, so both flags are set on
    // them; the horizontal styles leave the flags as GUIStyle has them.
    verticalSlider.m_StretchWidth = false;
    verticalSlider.m_StretchHeight = true;
    styles.push_back(verticalSlider);

    GUIStyle verticalThumb = NamedStyle("verticalsliderthumb");
    // Both thumbs use the same three images, so a change to the horizontal thumb's states shows in
    // this one as well.
    verticalThumb.m_Normal = horizontalThumb.m_Normal;
    verticalThumb.m_Hover = horizontalThumb.m_Hover;
    verticalThumb.m_Active = horizontalThumb.m_Active;
    verticalThumb.m_Border = Offset(0, 0, 4, 4);
    verticalThumb.m_Padding = Offset(0, 0, 6, 6);
    verticalThumb.m_ImagePosition = GUIStyle::kImageOnly;
    verticalThumb.m_FixedWidth = 12;
    verticalThumb.m_StretchWidth = false;
    verticalThumb.m_StretchHeight = true;
    styles.push_back(verticalThumb);
}

// The two scroll bars with their thumbs and end buttons, and the scroll view.
void AddScrollStyles(std::vector<GUIStyle>& styles, const SkinImages& images)
{
    GUIStyle horizontalScrollbar = NamedStyle("horizontalscrollbar");
    SetState(horizontalScrollbar.m_Normal, images["horizontal scrollbar"], kText);
    // The side borders of 9 clear the image's corner radius of 6 and leave 2 of its 20 texels to
    // stretch.
    horizontalScrollbar.m_Border = Offset(9, 9, 0, 0);
    horizontalScrollbar.m_Margin = Offset(4, 4, 1, 4);
    horizontalScrollbar.m_ImagePosition = GUIStyle::kImageOnly;
    horizontalScrollbar.m_FixedHeight = 15;
    styles.push_back(horizontalScrollbar);

    GUIStyle horizontalScrollThumb = NamedStyle("horizontalscrollbarthumb");
    SetState(horizontalScrollThumb.m_Normal, images["horizontal scrollbar thumb"], kText);
    horizontalScrollThumb.m_Border = Offset(6, 6, 6, 6);
    horizontalScrollThumb.m_Padding = Offset(6, 6, 0, 0);
    // One above and one below, with the thumb's 13, fill the bar's height of 15. The vertical pair
    // does the same across its width.
    horizontalScrollThumb.m_Margin = Offset(0, 0, 1, 1);
    horizontalScrollThumb.m_ImagePosition = GUIStyle::kImageOnly;
    horizontalScrollThumb.m_FixedHeight = 13;
    styles.push_back(horizontalScrollThumb);

    // No end buttons: the bars are dragged by their thumbs.
    styles.push_back(NamedStyle("horizontalscrollbarleftbutton"));
    styles.push_back(NamedStyle("horizontalscrollbarrightbutton"));

    GUIStyle verticalScrollbar = NamedStyle("verticalscrollbar");
    SetState(verticalScrollbar.m_Normal, images["vertical scrollbar"], kText);
    verticalScrollbar.m_Border = Offset(0, 0, 9, 9);
    verticalScrollbar.m_Margin = Offset(1, 4, 4, 4);
    verticalScrollbar.m_ImagePosition = GUIStyle::kImageOnly;
    verticalScrollbar.m_FixedWidth = 15;
    verticalScrollbar.m_StretchWidth = false;
    verticalScrollbar.m_StretchHeight = true;
    styles.push_back(verticalScrollbar);

    GUIStyle verticalScrollThumb = NamedStyle("verticalscrollbarthumb");
    SetState(verticalScrollThumb.m_Normal, images["vertical scrollbar thumb"], kText);
    verticalScrollThumb.m_Border = Offset(6, 6, 6, 6);
    verticalScrollThumb.m_Padding = Offset(0, 0, 6, 6);
    verticalScrollThumb.m_Margin = Offset(1, 1, 0, 0);
    verticalScrollThumb.m_ImagePosition = GUIStyle::kImageOnly;
    verticalScrollThumb.m_FixedWidth = 13;
    verticalScrollThumb.m_StretchWidth = false;
    verticalScrollThumb.m_StretchHeight = true;
    styles.push_back(verticalScrollThumb);

    // A button with no image still needs its style: leaving one out would move each later style
    // into the wrong place in the stored skin.
    styles.push_back(NamedStyle("verticalscrollbarupbutton"));
    styles.push_back(NamedStyle("verticalscrollbardownbutton"));

    GUIStyle scrollView = NamedStyle("scrollview");
    scrollView.m_Padding = Offset(1, 1, 1, 1);
    styles.push_back(scrollView);
}

// The twenty control styles, in the skin's stored order.
std::vector<GUIStyle> MakeSkinStyles(const SkinImages& images)
{
    std::vector<GUIStyle> styles;
    // The four calls add 4, 3, 4 and 9 styles, and their order is the stored one. A style added or
    // moved in any of them shifts the fields that follow.
    AddControlStyles(styles, images);
    AddFieldAndWindowStyles(styles, images);
    AddSliderStyles(styles, images);
    AddScrollStyles(styles, images);
    return styles;
}
} // namespace

void AppendStyleRecord(ScriptFieldData& fields, GUIStyle& style)
{
    // The sink only reads the style, but Transfer takes its fields by non-const reference, which
    // is why the style cannot be const. The record goes after what the fields already hold.
    StyleRecordSink sink(fields);
    style.Transfer(sink);
}

std::vector<DemoSkinObject> MakeDemoBuiltinSkin(int skinScriptInstanceID, const Font* font)
{
    std::vector<DemoSkinObject> made;
    SkinImages images;
    if (IsClassRegistered(Texture2D::kClassID))
        for (const SkinImageRecipe& recipe : kSkinImages)
        {
            Texture2D* texture = DrawSkinImage(recipe);
            images.Add(recipe.name, *texture);
            // A texture carries its own data, so its field data stays empty.
            made.push_back({texture, recipe.localID, ScriptFieldData()});
        }
    // Without a script to refer to, or without the MonoBehaviour class, the images are returned on
    // their own. In the opposite case, with no Texture2D class, the skin is still made and its
    // image lookups all give 0.
    if (skinScriptInstanceID == 0 || !IsClassRegistered(MonoBehaviour::kClassID))
        return made;

    auto* skin = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    skin->Reset();
    skin->SetScriptReference(skinScriptInstanceID);
    skin->SetName("GameSkin");
    // The skin's stored fields: font, the twenty styles, no custom styles, then the settings
    // (double click selects a word, triple click a line, white cursor, the platform's flash
    // speed, a light blue selection).
    ScriptFieldData fields;
    fields.Reference(font);
    // The loop runs over a temporary list that lives until the loop ends, and its elements can be
    // changed, as AppendStyleRecord requires.
    for (GUIStyle& style : MakeSkinStyles(images))
        AppendStyleRecord(fields, style);
    // The custom styles are stored as a count followed by the records, so a zero is the whole of
    // an empty list.
    fields.Int(0);
    fields.Bool(true).Bool(true);
    fields.Float(1).Float(1).Float(1).Float(1);
    fields.Float(-1);
    fields.Float(0.5f).Float(0.5f).Float(1).Float(1);
    // The field data travels beside the object and is not set on it, so it has to be complete by
    // this point: the list takes a copy.
    made.push_back({skin, kDemoSkinLocalID, fields});
    return made;
}
