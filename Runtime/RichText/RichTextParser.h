#pragma once
// The rich-text markup parser: one scan of a UTF-16 text gives one format change per recognised
// tag (bold, italic, colour, size, material, image quads). Improperly nested tags give no
// changes at all, so the text is then shown as plain text. Keeps no state; any thread.
#include <cstdint>
#include <vector>

struct TextFormatChange;

// Appends the format changes of text[0, length) to changes; sizes of size tags are multiplied by
// sizeScale. When the tags are not properly nested, changes is emptied.
void ParseRichTextFormat(const uint16_t* text, int length, std::vector<TextFormatChange>& changes, float sizeScale);

// True when every closing record closes the open record on top, with the same kind bits, and no
// record stays open.
bool ValidateNesting(const std::vector<TextFormatChange>& changes);
