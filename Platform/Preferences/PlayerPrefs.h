#pragma once

#include <cstddef>
#include <string>

class IPlayerPrefs;

// The player preferences: the engine's persistent store of small settings and progress,
// one file per application named by its bundle identifier in the library folder
// ("<library>/Preferences/<bundle identifier>.prefs"). Keys have every '@' replaced by '_';
// a key or string value that is not valid UTF-8 becomes the empty text.
class PlayerPrefs
{
public:
    static std::string MakeKey(const std::string& key);
    // Each setter answers whether the value can be kept: false when the store's folder cannot be
    // written (the value still reads back for this run).
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Sync();

    // The application's file, chosen on first use from the player settings' bundle identifier.
    static std::string GetFilePath();
    static size_t GetKeyCount();
    // Keeps the values in another file from now on (what the current one holds is not carried
    // over or written); an empty path goes back to the application's file. Not while other
    // threads use the store.
    static void UseFile(const std::string& path);
};

// The file name for a bundle identifier: only letters, digits, '.', '-' and '_' pass and anything
// else becomes '_'; an empty name or one that starts with '.' (hidden, or leaving the folder)
// becomes "OrbelPlayer". The identifier comes from the data folder, so it must not steer the path.
std::string PreferencesFileNameForIdentifier(const std::string& identifier);

// The store as the engine reaches it through the preference slot.
IPlayerPrefs& GetPlayerPrefsStore();

// Boolean preferences, kept as the strings "yes" and "no"; anything else reads as the default.
bool GetBoolPreference(const char* key, bool defaultValue);
void SetBoolPreference(const char* key, bool value);
