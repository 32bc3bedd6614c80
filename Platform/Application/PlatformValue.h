#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The platform's typed values, as notifications, launch options and payloads carry them:
// dictionaries, arrays, strings, data, dates (seconds since 2001-01-01 00:00:00 UTC) and numbers
// with their one-character type code. Values are shared and reference counted; containers are
// mutable, so whoever keeps one it did not make takes a copy (DeepCopy).

class PlatformValue;
using PlatformValueRef = std::shared_ptr<PlatformValue>;

class PlatformValue
{
public:
    enum Kind
    {
        kDictionary,
        kArray,
        kString,
        kData,
        kDate,
        kNumber,
        // Any other platform object (an error, a notification): no script form.
        kOther
    };

    // Seconds from 1970-01-01 to 2001-01-01 (UTC), the platform's reference date.
    static const int64_t kReferenceDateUnixSeconds = 978307200;

    static PlatformValueRef Dictionary();
    static PlatformValueRef Array();
    static PlatformValueRef String(std::string text);
    static PlatformValueRef Data(std::vector<uint8_t> bytes);
    static PlatformValueRef Date(double secondsSince2001);
    // Numbers by type code: "c" boolean, "i" 32-bit, "q" 64-bit integer, "f" float, "d" double.
    static PlatformValueRef Bool(bool value);
    static PlatformValueRef Int32(int32_t value);
    static PlatformValueRef Int64(int64_t value);
    static PlatformValueRef Float(float value);
    static PlatformValueRef Double(double value);
    // A number with any type code (the platform knows more than the five above).
    static PlatformValueRef Number(std::string typeCode, double value);
    static PlatformValueRef Other(std::string description);

    Kind kind() const { return m_Kind; }
    bool Is(Kind kind) const { return m_Kind == kind; }

    // String text, an "other" object's description.
    const std::string& text() const { return m_Text; }
    const std::vector<uint8_t>& bytes() const { return m_Bytes; }
    double date() const { return m_Double; }

    // Numbers: the type code and the value read as each type.
    const std::string& typeCode() const { return m_Text; }
    bool boolValue() const;
    int64_t integerValue() const;
    double doubleValue() const;

    // Arrays.
    const std::vector<PlatformValueRef>& elements() const { return m_Elements; }
    void Append(PlatformValueRef value);

    // Dictionaries: entries in the order their keys were first set; keys are usually strings but
    // any value may be a key. Setting a key that is there replaces its value.
    using Entry = std::pair<PlatformValueRef, PlatformValueRef>;
    const std::vector<Entry>& entries() const { return m_Entries; }
    void Set(PlatformValueRef key, PlatformValueRef value);
    void Set(const std::string& key, PlatformValueRef value);
    // The value of a string key; null when absent.
    PlatformValueRef Get(const std::string& key) const;
    std::size_t size() const { return m_Kind == kDictionary ? m_Entries.size() : m_Elements.size(); }

    // A copy whose containers are new all the way down (strings, data and numbers too).
    PlatformValueRef DeepCopy() const;
    // Same kind and content, containers compared element by element.
    bool Equals(const PlatformValue& other) const;

private:
    explicit PlatformValue(Kind kind) : m_Kind(kind) {}
    static PlatformValueRef MakeNumber(const char* typeCode, int64_t integer, double value);

    Kind m_Kind;
    std::string m_Text;
    std::vector<uint8_t> m_Bytes;
    double m_Double = 0;
    int64_t m_Integer = 0;
    std::vector<PlatformValueRef> m_Elements;
    std::vector<Entry> m_Entries;
};
