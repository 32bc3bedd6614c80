#pragma once
// Native side of OrbelEngine.GUIStyle, GUIStyleState and RectOffset (wrappers whose first field
// points at a native record, owned after Init or borrowed from a style's slot), and the
// conversion of script GUIContent objects that every GUI binding shares.
#include <string>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "IMGUI/GUIStyle.h"
#include "Mono/ScriptingTypes.h"

class Font;
class Texture2D;

// A script GUIContent (text, image, tooltip) converted into one shared native record, valid
// until the next conversion. A null content logs "GUIContent is null. Use GUIContent.none." and
// gives the empty content.
const GUIContent& GUIContentFromScript(ScriptingObjectPtr content);
void GUIContentFromScript(ScriptingObjectPtr content, GUIContent& out);

// The draw calls' argument records as the script side lays them out.
struct ScriptGUIDrawArguments
{
    void* target;
    Rectf position;
    int isHover;
    int isActive;
    int on;
    int hasKeyboardFocus;
};
struct ScriptGUISelectionArguments
{
    void* target;
    Rectf position;
    int firstPos;
    int lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int isHover;
    int isActive;
    int on;
    int hasKeyboardFocus;
    int drawSelectionAsComposition;
};

// What a style's text layout reads from the style, as the script side lays it out: a script
// that kept a measure of a text compares this record to know whether the measure still holds.
struct ScriptGUIStyleLayout
{
    int font;
    int fontSize;
    int fontStyle;
    int alignment;
    int imagePosition;
    int wordWrap;
    int richText;
    int paddingLeft;
    int paddingRight;
    int paddingTop;
    int paddingBottom;
    float fixedWidth;
    float fixedHeight;
    Vector2f contentOffset;
    Vector2f clipOffset;
    // Whether the font the text is laid out in has kerning pairs: the layout kerns a line's first
    // letter against the last letter before its break, so a paragraph does not lay out alone as
    // in the text.
    int kerning;
};

// An explicit style pointer from the script side; a null one raises "GetRef" and gives null.
GUIStyle* ScriptGUIStyle_Target(void* pointer);

void ScriptGUIStyleState_Init(ScriptingObjectPtr self);
void ScriptGUIStyleState_Cleanup(ScriptingObjectPtr self);
void ScriptGUIStyleState_SetBackground(GUIStyleState* self, Texture2D* texture);
Texture2D* ScriptGUIStyleState_GetBackground(GUIStyleState* self);

void ScriptRectOffset_Init(ScriptingObjectPtr self);
void ScriptRectOffset_Cleanup(ScriptingObjectPtr self);
Rectf ScriptRectOffset_Add(RectOffset* self, const Rectf* rect);
Rectf ScriptRectOffset_Remove(RectOffset* self, const Rectf* rect);

void ScriptGUIStyle_RegisterForAssetScan(ScriptingObjectPtr object);
void ScriptGUIStyle_Init(ScriptingObjectPtr self);
void ScriptGUIStyle_InitCopy(ScriptingObjectPtr self, GUIStyle* other);
void ScriptGUIStyle_Cleanup(ScriptingObjectPtr self);
void* ScriptGUIStyle_GetStyleStatePtr(GUIStyle* self, int index);
void ScriptGUIStyle_AssignStyleState(GUIStyle* self, int index, void* source);
void* ScriptGUIStyle_GetRectOffsetPtr(GUIStyle* self, int index);
void ScriptGUIStyle_AssignRectOffset(GUIStyle* self, int index, void* source);
float ScriptGUIStyle_GetLineHeight(void* target);
void ScriptGUIStyle_SetFont(GUIStyle* self, Font* font);
Font* ScriptGUIStyle_GetFont(GUIStyle* self);
void ScriptGUIStyle_Draw(ScriptingObjectPtr content, ScriptGUIDrawArguments* arguments);
void ScriptGUIStyle_Draw2(void* target, Rectf* position, ScriptingObjectPtr content, int controlID, bool on);
void ScriptGUIStyle_DrawPrefixLabel(void* target, Rectf* position, ScriptingObjectPtr content, int controlID, bool on);
float ScriptGUIStyle_GetCursorFlashOffset();
void ScriptGUIStyle_DrawCursor(void* target, Rectf* position, ScriptingObjectPtr content, int index, ColorRGBAf* color);
void ScriptGUIStyle_DrawWithTextSelection(ScriptingObjectPtr content, ScriptGUISelectionArguments* arguments);
void ScriptGUIStyle_SetDefaultFont(Font* font);
void ScriptGUIStyle_GetCursorPixelPosition(void* target, Rectf* position, ScriptingObjectPtr content, int index, Vector2f* out);
void ScriptGUIStyle_GetCursorPixelPositions(void* target, Rectf* position, ScriptingObjectPtr content, ScriptingArrayPtr out);
void ScriptGUIStyle_GetLayout(void* target, ScriptGUIStyleLayout* out);
int ScriptGUIStyle_GetCursorStringIndex(void* target, Rectf* position, ScriptingObjectPtr content, Vector2f* point);
int ScriptGUIStyle_GetNumCharactersThatFitWithinWidth(void* target, const std::string& text, float width);
void ScriptGUIStyle_CalcSize(void* target, ScriptingObjectPtr content, Vector2f* out);
float ScriptGUIStyle_CalcHeight(void* target, ScriptingObjectPtr content, float width);
void ScriptGUIStyle_CalcMinMaxWidth(void* target, ScriptingObjectPtr content, float* outMin, float* outMax);
