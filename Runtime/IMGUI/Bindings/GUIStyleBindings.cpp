/*
 * Gives script styles, style states, offsets and contents their native side. A wrapper holds a
 * pointer to a heap record that its init makes and its cleanup deletes, while pointers to the
 * slots inside a style are handed out without ownership. The drawing and measuring calls check the
 * style pointer, convert the script content and forward to the style. Conversion mostly goes
 * through one shared object, so a result has to be used before the next conversion. Static setup
 * also registers how styles and offsets in script fields are created, copied and stored.
 */
#include "IMGUI/Bindings/GUIStyleBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "IMGUI/GUIDrawing.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIState.h"
#include "Mono/Bindings/ScriptLivenessWalk.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/SerializationCommands.h"
#include "Player/UnusedAssetCollection.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture2D.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Transfer.h"
#include "Transfer/TypeTreeBuilder.h"

namespace
{
// The offsets of GUIContent's three fields, found once per class.
struct ContentFields
{
    // Null at first, so the first content looks the offsets up; an offset of -1 means the field
    // was not found.
    ScriptingClassPtr klass = nullptr;
    int text = -1, image = -1, tooltip = -1;
};

template <class T> T ReadField(ScriptingObjectPtr object, int offset)
{
    // The offset counts bytes from the start of the object. A field that was not found reads as a
    // default value, which is null for a reference.
    return offset < 0 ? T() : *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

void SetUTF16(UTF16String& out, ScriptingStringPtr text)
{
    // The text is copied, so the result does not depend on the script string afterwards.
    out = UTF16String(ScriptingStringToStdString(text));
}

// The style record behind a wrapper's first field; "GetRef" when there is none.
template <class T> T* RecordOrRaise(ScriptingObjectPtr self)
{
    T* record = self != nullptr ? ScriptingObjectGetNativeData<T>(self) : nullptr;
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}

// Slot indexes come from script code: only 0 to count - 1 are slots.
bool SlotIndexOrRaise(int index, int count, const char* method)
{
    // With a count of 8 the slots are 0 to 7; index 8 or -1 raises and gives false, and the caller
    // has to return without touching a slot.
    if (index >= 0 && index < count)
        return true;
    RaiseIndexOutOfRangeException("%s: slot index %d is not 0 to %d", method, index, count - 1);
    return false;
}

// The order of the table is a contract with script: 0 to 3 are normal, hover, active and focused,
// and 4 to 7 the same four for the on state, so 5 is m_OnHover. The index is not checked here;
// callers do that first. The result points into the style and is valid only as long as the style
// is.
GUIStyleState* StateSlot(GUIStyle& style, int index)
{
    GUIStyleState* slots[] = {&style.m_Normal,   &style.m_Hover,   &style.m_Active,   &style.m_Focused,
                              &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
    return slots[index];
}

// Same contract for the offsets: 0 border, 1 margin, 2 padding, 3 overflow.
RectOffset* OffsetSlot(GUIStyle& style, int index)
{
    RectOffset* slots[] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
    return slots[index];
}

// Script fields of type GUIStyle and RectOffset store the wrapper's record in its stored form.
template <class Record> ScriptFieldRecordCalls RecordCallsOf(size_t minStoredSize)
{
    // Fills a table of plain functions that work on void pointers, so field code can handle a
    // record without knowing its type. Each function casts back to Record, so a record may only be
    // given to the table made for its own type.
    ScriptFieldRecordCalls calls;
    calls.make = []() -> void* { return new Record(); };
    calls.destroy = [](void* record) { delete static_cast<Record*>(record); };
    // Copies into a record that already exists; target keeps its address.
    calls.assign = [](void* target, const void* source) { *static_cast<Record*>(target) = *static_cast<const Record*>(source); };
    calls.read = [](BinaryReadTransfer& transfer, void* record, const char* name) { transfer.Transfer(*static_cast<Record*>(record), name); };
    calls.write = [](BinaryWriteTransfer& transfer, void* record, const char* name) { transfer.Transfer(*static_cast<Record*>(record), name); };
    calls.describe = [](TypeTreeBuilder& builder, const char* name, uint32_t metaFlags) {
        // A throwaway default record gives the builder fields to visit; its values do not matter.
        Record record;
        builder.Transfer(record, name, metaFlags);
    };
    // A lower bound on the bytes one stored record takes, not its exact size.
    calls.minStoredSize = minStoredSize;
    return calls;
}

// A stored style holds at least its name's length, eight colours and four offsets.
const ScriptFieldRecordCalls kGUIStyleRecordCalls = RecordCallsOf<GUIStyle>(4 + 8 * 16 + 4 * 16);
// Four offsets of 4 bytes make 16. The style's sum above comes to 4 + 128 + 64 = 196 bytes, with
// an empty name.
const ScriptFieldRecordCalls kRectOffsetRecordCalls = RecordCallsOf<RectOffset>(16);

// The tables are passed by address and have to stay above this object, because statics in one
// source file are initialised in order.
struct InstallRecordCalls
{
    InstallRecordCalls()
    {
        SetScriptFieldRecordCalls(kFieldGUIStyle, &kGUIStyleRecordCalls);
        SetScriptFieldRecordCalls(kFieldRectOffset, &kRectOffsetRecordCalls);
    }
} gInstallRecordCalls;

// Keeps a style's backgrounds and font alive while a script object holds the style.
void MarkStyleReferences(ScriptingObjectPtr object, AssetCollectionMarker& marker)
{
    GUIStyle* style = object != nullptr ? ScriptingObjectGetNativeData<GUIStyle>(object) : nullptr;
    if (style == nullptr)
        return;
    // The bound has to match the eight slots of StateSlot. References are marked by instance ID,
    // so no texture or font has to be resolved for this.
    for (int i = 0; i < 8; ++i)
        marker.MarkInstanceIDLive(StateSlot(*style, i)->m_Background.GetInstanceID());
    marker.MarkInstanceIDLive(style->m_Font.GetInstanceID());
}
} // namespace

void GUIContentFromScript(ScriptingObjectPtr content, GUIContent& out)
{
    // Null content is not an error: it warns and gives empty content, so the control is still
    // drawn.
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        // The old value has to be replaced, since out may be the shared object that still holds
        // the previous control's text.
        out = GUIContent();
        return;
    }
    static ContentFields fields;
    ScriptingClassPtr klass = ScriptingObjectGetClass(content);
    // Only the last class is remembered, so another class looks up all three offsets again. The
    // cache has no lock, so conversions have to stay on one thread.
    if (klass != fields.klass)
    {
        fields.klass = klass;
        fields.text = ScriptingClassGetFieldOffset(klass, "m_Text");
        fields.image = ScriptingClassGetFieldOffset(klass, "m_Image");
        fields.tooltip = ScriptingClassGetFieldOffset(klass, "m_Tooltip");
    }
    SetUTF16(out.m_Text, ReadField<ScriptingStringPtr>(content, fields.text));
    SetUTF16(out.m_Tooltip, ReadField<ScriptingStringPtr>(content, fields.tooltip));
    // The image is kept as an instance ID, not as a pointer to the script object.
    out.m_Image = ScriptingObjectGetInstanceID(ReadField<ScriptingObjectPtr>(content, fields.image));
}

const GUIContent& GUIContentFromScript(ScriptingObjectPtr content)
{
    // One object serves all callers. The reference shows the new content after the next call, so
    // code that needs two contents at once has to convert into an object of its own.
    static GUIContent shared;
    GUIContentFromScript(content, shared);
    return shared;
}

// Checks a style pointer that comes straight from script. After raising it still returns null, so
// each caller has to test the result before using it.
GUIStyle* ScriptGUIStyle_Target(void* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("GetRef");
    return static_cast<GUIStyle*>(pointer);
}

void ScriptGUIStyleState_Init(ScriptingObjectPtr self)
{
    // The wrapper owns this record until the cleanup below deletes it. Calling init twice would
    // lose the first record.
    if (self != nullptr)
        ScriptingObjectSetNativeDataPointer(self, new GUIStyleState());
}

void ScriptGUIStyleState_Cleanup(ScriptingObjectPtr self)
{
    GUIStyleState* state = self != nullptr ? ScriptingObjectGetNativeData<GUIStyleState>(self) : nullptr;
    // There is nothing to free when init never ran or cleanup already did.
    if (state == nullptr)
        return;
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    delete state;
}

void ScriptGUIStyleState_SetBackground(GUIStyleState* self, Texture2D* texture)
{
    // Only the instance ID is stored, with 0 for no texture, so the state does not hold a pointer
    // that could go stale.
    self->m_Background = PPtr<Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0);
}

Texture2D* ScriptGUIStyleState_GetBackground(GUIStyleState* self)
{
    // The ID is looked up on each call.
    return self->m_Background.Resolve();
}

void ScriptRectOffset_Init(ScriptingObjectPtr self)
{
    // Follows the same ownership as the style state: made here, deleted by the cleanup below.
    if (self != nullptr)
        ScriptingObjectSetNativeDataPointer(self, new RectOffset());
}

void ScriptRectOffset_Cleanup(ScriptingObjectPtr self)
{
    RectOffset* offset = self != nullptr ? ScriptingObjectGetNativeData<RectOffset>(self) : nullptr;
    if (offset == nullptr)
        return;
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    delete offset;
}

Rectf ScriptRectOffset_Add(RectOffset* self, const Rectf* rect)
{
    // The caller's rect is only read; the changed one is returned.
    return self->Add(*rect);
}

Rectf ScriptRectOffset_Remove(RectOffset* self, const Rectf* rect)
{
    return self->Remove(*rect);
}

void ScriptGUIStyle_RegisterForAssetScan(ScriptingObjectPtr object)
{
    static bool s_MarkerSet = false;
    // The marker is installed once, on the first call, while the object's class is registered on
    // each call.
    if (!s_MarkerSet)
    {
        SetLivenessFlaggedObjectMarker(MarkStyleReferences);
        s_MarkerSet = true;
    }
    RegisterObjectClassForAssetCollection(object);
}

void ScriptGUIStyle_Init(ScriptingObjectPtr self)
{
    if (self != nullptr)
        ScriptingObjectSetNativeDataPointer(self, new GUIStyle());
}

void ScriptGUIStyle_InitCopy(ScriptingObjectPtr self, GUIStyle* other)
{
    // The new wrapper gets a record of its own, so later changes to one style do not show in the
    // other. The source must not be null, as it is read without a check.
    if (self != nullptr)
        ScriptingObjectSetNativeDataPointer(self, new GUIStyle(*other));
}

void ScriptGUIStyle_Cleanup(ScriptingObjectPtr self)
{
    GUIStyle* style = self != nullptr ? ScriptingObjectGetNativeData<GUIStyle>(self) : nullptr;
    if (style == nullptr)
        return;
    // The pointer is cleared before the record goes, so a second call frees nothing.
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    delete style;
}

void* ScriptGUIStyle_GetStyleStatePtr(GUIStyle* self, int index)
{
    // The pointer leads into the style itself, so writes through it change the style. It must not
    // be deleted, and it dies with the style.
    return SlotIndexOrRaise(index, 8, "GetStyleStatePtr") ? StateSlot(*self, index) : nullptr;
}

void ScriptGUIStyle_AssignStyleState(GUIStyle* self, int index, void* source)
{
    // The index is checked before the source, so when both are wrong only the index exception is
    // raised.
    if (!SlotIndexOrRaise(index, 8, "AssignStyleState"))
        return;
    // The state is copied by value into the slot below, so the source record stays separate and
    // keeps its owner.
    if (source == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *StateSlot(*self, index) = *static_cast<const GUIStyleState*>(source);
}

void* ScriptGUIStyle_GetRectOffsetPtr(GUIStyle* self, int index)
{
    // Also a pointer into the style, with the same limits as a style state.
    return SlotIndexOrRaise(index, 4, "GetRectOffsetPtr") ? OffsetSlot(*self, index) : nullptr;
}

void ScriptGUIStyle_AssignRectOffset(GUIStyle* self, int index, void* source)
{
    // Index first, then source, then a copy by value, as for style states.
    if (!SlotIndexOrRaise(index, 4, "AssignRectOffset"))
        return;
    if (source == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *OffsetSlot(*self, index) = *static_cast<const RectOffset*>(source);
}

float ScriptGUIStyle_GetLineHeight(void* target)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    // A missing style measures as 0 after the exception is raised.
    return style != nullptr ? style->GetLineHeight() : 0.0f;
}

void ScriptGUIStyle_SetFont(GUIStyle* self, Font* font)
{
    // Kept as an instance ID like the backgrounds, with 0 for no font.
    self->m_Font = PPtr<Font>(font != nullptr ? font->GetInstanceID() : 0);
}

Font* ScriptGUIStyle_GetFont(GUIStyle* self)
{
    return self->m_Font.Resolve();
}

void ScriptGUIStyle_Draw(ScriptingObjectPtr content, ScriptGUIDrawArguments* arguments)
{
    GUIStyle* style = ScriptGUIStyle_Target(arguments->target);
    if (style == nullptr)
        return;
    // The flags arrive as numbers, and anything other than 0 counts as true.
    style->Draw(GetGUIState(), arguments->position, GUIContentFromScript(content), arguments->isHover != 0,
                arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

void ScriptGUIStyle_Draw2(void* target, Rectf* position, ScriptingObjectPtr content, int controlID, bool on)
{
    if (GUIStyle* style = ScriptGUIStyle_Target(target))
        style->DrawWithControlID(GetGUIState(), *position, GUIContentFromScript(content), controlID, on);
}

void ScriptGUIStyle_DrawPrefixLabel(void* target, Rectf* position, ScriptingObjectPtr content, int controlID, bool on)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    if (style == nullptr)
        return;
    // The label has its own static object, so a conversion into the shared one does not overwrite
    // it.
    static GUIContent prefixContent;
    GUIContentFromScript(content, prefixContent);
    style->DrawWithControlID(GetGUIState(), *position, prefixContent, controlID, on);
}

float ScriptGUIStyle_GetCursorFlashOffset()
{
    GUIManager* manager = GetGUIManagerPtr();
    // Gives the time of the last input, or 0 when there is no GUI manager.
    return manager != nullptr ? manager->GetLastInputTime() : 0.0f;
}

void ScriptGUIStyle_DrawCursor(void* target, Rectf* position, ScriptingObjectPtr content, int index, ColorRGBAf* color)
{
    if (GUIStyle* style = ScriptGUIStyle_Target(target))
        style->DrawCursor(GetGUIState(), *position, GUIContentFromScript(content), index, *color);
}

void ScriptGUIStyle_DrawWithTextSelection(ScriptingObjectPtr content, ScriptGUISelectionArguments* a)
{
    GUIStyle* style = ScriptGUIStyle_Target(a->target);
    if (style == nullptr)
        return;
    style->DrawWithTextSelection(GetGUIState(), a->position, GUIContentFromScript(content), a->isHover != 0, a->isActive != 0,
                                 a->on != 0, a->hasKeyboardFocus != 0, a->drawSelectionAsComposition != 0, a->firstPos,
                                 a->lastPos, a->cursorColor, a->selectionColor);
}

void ScriptGUIStyle_SetDefaultFont(Font* font)
{
    SetDefaultFont(font);
}

// The output is written in each case, with (0, 0) for a missing style, so script does not see an
// old value.
void ScriptGUIStyle_GetCursorPixelPosition(void* target, Rectf* position, ScriptingObjectPtr content, int index, Vector2f* out)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    *out = style != nullptr ? style->GetCursorPixelPosition(*position, GUIContentFromScript(content), index) : Vector2f{0, 0};
}

// One position for each element of the array, from index 0 on.
void ScriptGUIStyle_GetCursorPixelPositions(void* target, Rectf* position, ScriptingObjectPtr content, ScriptingArrayPtr out)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    if (out == nullptr)
    {
        RaiseNullReferenceException("positions");
        return;
    }
    const int count = ScriptingArrayLength(out);
    // An empty array has no element 0 whose address could be taken, so it returns before that
    // step.
    if (style == nullptr || count == 0)
        return;
    // The style writes straight into the array's memory, so its elements have to be laid out as
    // Vector2f. An array of 5 gets the positions for indexes 0 to 4.
    auto* positions = static_cast<Vector2f*>(ScriptingArrayElementAddress(out, 0, int(sizeof(Vector2f))));
    style->GetCursorPixelPositions(*position, GUIContentFromScript(content), positions, count);
}

// Copies what script needs to lay text out itself into a flat record. With a null style the record
// is left as it was.
void ScriptGUIStyle_GetLayout(void* target, ScriptGUIStyleLayout* out)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    if (style == nullptr)
        return;
    const Font* font = style->GetFont();
    // The ID is 0 when the style has no font, even though the kerning flag below then describes
    // the built-in font.
    out->font = font != nullptr ? font->GetInstanceID() : 0;
    out->fontSize = style->m_FontSize;
    out->fontStyle = style->m_FontStyle;
    out->alignment = style->m_Alignment;
    out->imagePosition = style->m_ImagePosition;
    out->wordWrap = style->m_WordWrap ? 1 : 0;
    out->richText = style->m_RichText ? 1 : 0;
    out->paddingLeft = style->m_Padding.m_Left;
    out->paddingRight = style->m_Padding.m_Right;
    out->paddingTop = style->m_Padding.m_Top;
    out->paddingBottom = style->m_Padding.m_Bottom;
    out->fixedWidth = style->m_FixedWidth;
    out->fixedHeight = style->m_FixedHeight;
    out->contentOffset = style->m_ContentOffset;
    out->clipOffset = style->m_ClipOffset;
    // The text is laid out in the built-in text font when the style has no font.
    const Font* laidOutIn = font != nullptr ? font : GetBuiltinTextFont();
    // Set to 1 only when there is a font and it has at least one kerning pair.
    out->kerning = laidOutIn != nullptr && !laidOutIn->GetKerningPairs().empty() ? 1 : 0;
}

int ScriptGUIStyle_GetCursorStringIndex(void* target, Rectf* position, ScriptingObjectPtr content, Vector2f* point)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    // The point is read only when there is a style; otherwise the index is 0.
    return style != nullptr ? style->GetCursorStringIndex(*position, GUIContentFromScript(content), *point) : 0;
}

int ScriptGUIStyle_GetNumCharactersThatFitWithinWidth(void* target, const std::string& text, float width)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    // The text is converted to UTF-16 before it is measured against the width.
    return style != nullptr ? style->GetNumCharactersThatFitWithinWidth(UTF16String(text), width) : 0;
}

void ScriptGUIStyle_CalcSize(void* target, ScriptingObjectPtr content, Vector2f* out)
{
    // As with the cursor position, a missing style writes a size of (0, 0).
    GUIStyle* style = ScriptGUIStyle_Target(target);
    *out = style != nullptr ? style->CalcSize(GUIContentFromScript(content)) : Vector2f{0, 0};
}

float ScriptGUIStyle_CalcHeight(void* target, ScriptingObjectPtr content, float width)
{
    GUIStyle* style = ScriptGUIStyle_Target(target);
    // The height depends on the given width; without a style it is 0.
    return style != nullptr ? style->CalcHeight(GUIContentFromScript(content), width) : 0.0f;
}

void ScriptGUIStyle_CalcMinMaxWidth(void* target, ScriptingObjectPtr content, float* outMin, float* outMax)
{
    *outMin = *outMax = 0.0f;
    // Both outputs were zeroed before this check, so a missing style leaves a range of 0 to 0. The
    // style then fills them by reference.
    if (GUIStyle* style = ScriptGUIStyle_Target(target))
        style->CalcMinMaxWidth(GUIContentFromScript(content), *outMin, *outMax);
}
