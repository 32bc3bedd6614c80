/*
 * Maps the static preference calls onto one process-wide PreferencesFile, cleaning keys and string
 * values on the way. Keyed calls pass through MakeKey and reach the store through File(), which
 * picks the path on first use and keeps it until UseFile drops the object. Setters change memory
 * only; Sync puts the values on disk. The engine-facing adapter and the yes/no helpers sit on top
 * of the same calls.
 */
#include "Preferences/PlayerPrefs.h"

#include "Preferences/PreferencesFile.h"

#include "Application/DeviceInfo.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Utilities/UTF8.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"

#include <mutex>
#include <optional>

namespace
{
// Without player settings the identifier is empty, and the name becomes "OrbelPlayer.prefs".
std::string ApplicationFilePath()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const std::string identifier = settings ? settings->iPhoneBundleIdentifier : std::string();
    return JoinPath(JoinPath(GetLibraryFolderPath(), "Preferences"), PreferencesFileNameForIdentifier(identifier));
}

std::mutex gFileMutex; // guards gFile and gFilePath
std::optional<PreferencesFile> gFile;
std::string gFilePath; // chosen path; empty: the application's

// The file is chosen on first use; by then the player settings name the application.
PreferencesFile& File()
{
    // The lock covers only the choice of the file. The returned reference is used after it is
    // released, and PreferencesFile locks its own values.
    std::lock_guard<std::mutex> lock(gFileMutex);
    if (!gFile)
        gFile.emplace(gFilePath.empty() ? ApplicationFilePath() : gFilePath);
    return *gFile;
}

std::string ValidText(const std::string& text)
{
    return IsValidUTF8(text.data(), text.size()) ? text : std::string();
}

class PlayerPrefsStore : public IPlayerPrefs
{
public:
    int GetInt(const char* key, int defaultValue) override { return PlayerPrefs::GetInt(key, defaultValue); }
    bool SetInt(const char* key, int value) override { return PlayerPrefs::SetInt(key, value); }
    float GetFloat(const char* key, float defaultValue) override { return PlayerPrefs::GetFloat(key, defaultValue); }
    bool SetFloat(const char* key, float value) override { return PlayerPrefs::SetFloat(key, value); }
    std::string GetString(const char* key, const std::string& defaultValue) override
    {
        return PlayerPrefs::GetString(key, defaultValue);
    }
    bool SetString(const char* key, const std::string& value) override { return PlayerPrefs::SetString(key, value); }
    bool HasKey(const char* key) override { return PlayerPrefs::HasKey(key); }
    void DeleteKey(const char* key) override { PlayerPrefs::DeleteKey(key); }
    void DeleteAll() override { PlayerPrefs::DeleteAll(); }
    void Sync() override { PlayerPrefs::Sync(); }
};
}

// Different keys can meet in one entry: "a@b" and "a_b" are the same, and all keys with invalid
// UTF-8 share the empty one. Replacing '@' keeps the text valid, since that byte never occurs
// inside a multi-byte sequence.
std::string PlayerPrefs::MakeKey(const std::string& key)
{
    std::string made = ValidText(key);
    for (char& c : made)
        if (c == '@')
            c = '_';
    return made;
}

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    // The value goes into memory whatever the answer below; CanBeWritten only looks at the folder,
    // creating it if needed.
    File().SetInt(MakeKey(key), value);
    return File().CanBeWritten();
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    File().SetFloat(MakeKey(key), value);
    return File().CanBeWritten();
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    File().SetString(MakeKey(key), ValidText(value));
    return File().CanBeWritten();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    return File().GetInt(MakeKey(key), defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    return File().GetFloat(MakeKey(key), defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    return File().GetString(MakeKey(key), defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    return File().HasKey(MakeKey(key));
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    File().DeleteKey(MakeKey(key));
}

void PlayerPrefs::DeleteAll()
{
    File().DeleteAll();
}

void PlayerPrefs::Sync()
{
    File().Sync();
}

std::string PlayerPrefs::GetFilePath()
{
    return File().GetPath();
}

size_t PlayerPrefs::GetKeyCount()
{
    return File().GetKeyCount();
}

void PlayerPrefs::UseFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gFileMutex);
    gFilePath = path;
    // Values not yet synced go with the object, and references returned by File() end here. The
    // next File() call builds a new object from gFilePath.
    gFile.reset();
}

std::string PreferencesFileNameForIdentifier(const std::string& identifier)
{
    std::string name;
    for (char c : identifier)
    {
        // Explicit ranges do not depend on the locale. Each byte is judged alone, so a two-byte
        // character becomes two underscores.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    // "../x" has become ".._x" by now and still starts with a dot, so it ends as
    // "OrbelPlayer.prefs".
    if (name.empty() || name[0] == '.')
        name = "OrbelPlayer";
    return name + ".prefs";
}

IPlayerPrefs& GetPlayerPrefsStore()
{
    static PlayerPrefsStore store;
    return store;
}

bool GetBoolPreference(const char* key, bool defaultValue)
{
    // A missing key and one holding a number both come back as empty text and give the default.
    // The comparison is case-sensitive, so "Yes" does too.
    const std::string value = PlayerPrefs::GetString(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPreference(const char* key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}
