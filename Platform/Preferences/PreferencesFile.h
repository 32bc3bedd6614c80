#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// One preferences file: typed values under keys, in memory once read, written atomically by
// Sync. Each value keeps the type code it was stored with (a one-character machine-type code:
// 'q' for integers set here, 'f' for floats, '@' for strings, others as a stored file gives
// them), so the kind rules hold after a restart. Safe from any thread.
class PreferencesFile
{
public:
    explicit PreferencesFile(std::string path) : m_Path(std::move(path)) {}

    const std::string& GetPath() const { return m_Path; }

    // The value under the key when it is of the kind asked for, else the default.
    int GetInt(const std::string& key, int defaultValue);
    float GetFloat(const std::string& key, float defaultValue);
    std::string GetString(const std::string& key, const std::string& defaultValue);
    bool HasKey(const std::string& key);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    size_t GetKeyCount();

    // Whether the file's folder is (or can be made) a folder this process may write into: a value
    // set now can be kept.
    bool CanBeWritten() const;

    // Writes the file when anything changed since it was read or last written: to a temporary
    // file beside it, then renamed over it. False when it could not be written (logged).
    bool Sync();

private:
    struct Value
    {
        char typeCode = 0;
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };
    // Reads the file on first use (callers hold the mutex). Damaged records are dropped with
    // one error naming the file; the damaged file is kept beside it as "<name>.damaged".
    void LoadIfNeeded();
    Value* Find(const std::string& key);
    void Store(const std::string& key, char typeCode, long long integer, double real, const std::string& text);

    std::string m_Path;
    std::mutex m_Mutex; // guards everything below
    std::map<std::string, Value> m_Values;
    bool m_Loaded = false;
    bool m_Dirty = false;
};
