/*
 * Gives script text generators a native output record and copies its vertices, characters and
 * lines into script arrays. Init attaches a fresh record to the script object, Populate fills it,
 * and Dispose detaches and deletes it. While the record's success flag is false the counts answer
 * 0, so the copy functions, which take their limits from them, copy nothing.
 */
#include "IMGUI/Bindings/TextGeneratorBindings.h"

#include <algorithm>
#include <cstring>

#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"

namespace
{
// The managed records are laid out as the native ones: 24, 12 and 8 bytes.
struct UICharInfoLayout
{
    float x, y, width;
};
static_assert(sizeof(TextGeneratorOutput::Character) == sizeof(UICharInfoLayout), "UICharInfo is three floats");
static_assert(sizeof(TextGeneratorOutput::LineInfo) == 8, "UILineInfo is two ints");

// A raw memory copy, so T must match the array's element size; a mismatch or an empty array copies
// nothing. The caller keeps count within records.size(). With 4 slots and a count of 10, the first
// 4 records are copied.
template <class T> int CopyInto(const std::vector<T>& records, int count, ScriptingArrayPtr array)
{
    const int copied = std::min(ScriptingArrayLength(array), count);
    if (copied <= 0 || ScriptingArrayElementSize(array) != int(sizeof(T)))
        return 0;
    std::memcpy(ScriptingArrayElementAddress(array, 0, sizeof(T)), records.data(), size_t(copied) * sizeof(T));
    return copied;
}
} // namespace

void ScriptTextGenerator_Init(ScriptingObjectPtr self)
{
    if (self != nullptr)
        ScriptingObjectSetNativeDataPointer(self, new TextGeneratorOutput());
}

void ScriptTextGenerator_Dispose(ScriptingObjectPtr self)
{
    TextGeneratorOutput* output = self != nullptr ? ScriptingObjectGetNativeData<TextGeneratorOutput>(self) : nullptr;
    if (output == nullptr)
        return;
    // Cleared before the delete, so the script object does not keep a freed record and a second
    // Dispose finds null.
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    delete output;
}

bool ScriptTextGenerator_Populate(TextGeneratorOutput* self, const std::string& text, Font* font, ColorRGBAf* color,
                                  int fontSize, int fontStyle, bool richText, int layoutMode, int anchor, Vector2f* extents,
                                  Vector2f* pivot)
{
    // Cleared before the font check, so after a null font the counts answer 0 although the earlier
    // records are still stored.
    self->success = false;
    if (font == nullptr)
        return false;
    PopulateTextGenerator(*self, text, font, ColorRGBAfToColorRGBA32(*color), fontSize, fontStyle, richText, layoutMode, anchor,
                          *extents, *pivot);
    return self->success;
}

Rectf ScriptTextGenerator_GetRectExtents(TextGeneratorOutput* self)
{
    return Rectf{0, 0, self->extents.x, self->extents.y};
}

int ScriptTextGenerator_GetVertexCount(TextGeneratorOutput* self)
{
    return self->success ? self->vertexCount : 0;
}

int ScriptTextGenerator_GetCharacterCount(TextGeneratorOutput* self)
{
    return self->success ? int(self->characters.size()) : 0;
}

int ScriptTextGenerator_GetLineCount(TextGeneratorOutput* self)
{
    return self->success ? int(self->lines.size()) : 0;
}

int ScriptTextGenerator_GetVerts(TextGeneratorOutput* self, ScriptingArrayPtr vertices)
{
    // vertexCount is stored apart from the vector, so the smaller of the two bounds the copy.
    const int count = std::min(ScriptTextGenerator_GetVertexCount(self), int(self->vertices.size()));
    return CopyInto(self->vertices, count, vertices);
}

int ScriptTextGenerator_GetCharacters(TextGeneratorOutput* self, ScriptingArrayPtr characters)
{
    return CopyInto(self->characters, ScriptTextGenerator_GetCharacterCount(self), characters);
}

int ScriptTextGenerator_GetLines(TextGeneratorOutput* self, ScriptingArrayPtr lines)
{
    return CopyInto(self->lines, ScriptTextGenerator_GetLineCount(self), lines);
}
