#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The text files of the local Game Center service (the catalogue and the player's state): one
// record a line, its fields separated by tabs, so no text field may hold a tab or a line break.

// The fields of one line split at every tab.
std::vector<std::string> SplitSocialRecord(const std::string& line);
// Whether a text can stand in a field.
bool IsSocialFieldText(const std::string& text);
// Whole-field numbers: false for anything but the number alone, out of range or not finite.
bool ParseSocialInt64(const std::string& text, int64_t& out);
bool ParseSocialPercent(const std::string& text, float& out); // 0 to 100
bool ParseSocialFlag(const std::string& text, bool& out);     // "0" or "1"
// Writes the text beside the path first and renames it over the path, creating the folder;
// false (nothing replaced) when either step fails.
bool WriteSocialFileAtomically(const std::string& path, const std::string& text);
