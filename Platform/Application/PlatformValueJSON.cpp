/*
 * Recursive-descent JSON reader that makes one forward pass over the caller's text with a single
 * byte cursor. ParsePlatformValueJSON clears the result and checks the length, then a Reader
 * chooses the kind of value from its first character; objects and arrays share one loop that calls
 * back into Value for their contents. A failing step records its reason and returns false, each
 * caller passes that false straight up, and Read adds the cursor position. The result is handed
 * over only once the whole text has been accepted.
 */
#include "Application/PlatformValueJSON.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
// Keeps a reference to the text, not a copy, so the text must outlive the reader. The cursor is
// never rewound, so one reader serves one Read.
class Reader
{
public:
    explicit Reader(const std::string& text) : m_Text(text) {}

    bool Read(PlatformValueRef& value, std::string& error)
    {
        PlatformValueRef v;
        bool isNull = false;
        SkipSpace();
        if (!Value(v, isNull, 0))
        {
            error = m_Error + " at byte " + std::to_string(m_At);
            return false;
        }
        SkipSpace();
        // Exactly one value is allowed: "{} {}" fails here with the cursor on byte 3, the second
        // opening brace.
        if (m_At != m_Text.size())
        {
            error = "unexpected text after the value at byte " + std::to_string(m_At);
            return false;
        }
        // PlatformValue has no null kind, so null travels as a flag. A container can leave a null
        // out, but at the top level nothing would remain to hand back.
        if (isNull)
        {
            error = "the value is null";
            return false;
        }
        value = v;
        return true;
    }

private:
    const std::string& m_Text;
    std::size_t m_At = 0;
    std::string m_Error;

    bool Fail(const char* why)
    {
        m_Error = why;
        return false;
    }
    bool AtEnd() const { return m_At >= m_Text.size(); }
    // Answers '\0' at the end so that callers can compare characters without a bounds check. Where
    // a real zero byte in the text matters, AtEnd tells the two apart.
    char Peek() const { return AtEnd() ? '\0' : m_Text[m_At]; }
    void SkipSpace()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_At;
    }
    // The cursor stops on the first character that differs, so "trux" is reported at byte 3.
    // Letters after a complete word are left for the caller to refuse.
    bool Literal(const char* word)
    {
        for (std::size_t i = 0; word[i]; ++i, ++m_At)
            if (Peek() != word[i])
                return Fail("unknown word");
        return true;
    }

    // depth counts the containers already open around this value. On failure out may hold a
    // half-read value; the callers pass a local and drop it.
    bool Value(PlatformValueRef& out, bool& isNull, int depth)
    {
        isNull = false;
        switch (Peek())
        {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"':
            {
                std::string s;
                if (!String(s))
                    return false;
                out = PlatformValue::String(std::move(s));
                return true;
            }
            case 't':
                out = PlatformValue::Bool(true);
                return Literal("true");
            case 'f':
                out = PlatformValue::Bool(false);
                return Literal("false");
            case 'n':
                isNull = true;
                return Literal("null");
            case '\0':
                if (AtEnd())
                    return Fail("the text ends where a value was expected");
                return Fail("unexpected character");
            // Whatever is left is tried as a number, whose first-digit check also refuses stray
            // characters such as the ']' in "[1,]".
            default: return Number(out);
        }
    }

    // The members or elements of an object or array up to its closing character.
    template <typename Item>
    bool Sequence(int depth, char close, const char* expected, Item item)
    {
        // Tested before any contents are read, which bounds the recursion: 32 nested brackets pass
        // and the 33rd fails.
        if (depth > kMaxJSONDepth)
            return Fail("nested too deeply");
        ++m_At;
        SkipSpace();
        // Only an empty container may close here. Once a comma has been read, the loop demands
        // another item, so a trailing comma is an error.
        if (Peek() == close)
        {
            ++m_At;
            return true;
        }
        for (;;)
        {
            SkipSpace();
            if (!item())
                return false;
            SkipSpace();
            if (Peek() == ',')
                ++m_At;
            else if (Peek() == close)
            {
                ++m_At;
                return true;
            }
            else
                return Fail(expected);
        }
    }

    bool Object(PlatformValueRef& out, int depth)
    {
        out = PlatformValue::Dictionary();
        // Sequence runs the lambda only before it returns, so capturing out and depth by reference
        // is enough.
        return Sequence(depth, '}', "',' or '}' was expected", [&] {
            if (Peek() != '"')
                return Fail("a member name was expected");
            std::string key;
            if (!String(key))
                return false;
            SkipSpace();
            if (Peek() != ':')
                return Fail("':' was expected");
            ++m_At;
            SkipSpace();
            PlatformValueRef v;
            bool isNull = false;
            if (!Value(v, isNull, depth))
                return false;
            // A repeated name goes through Set as well: {"a": 1, "a": 2} ends as one entry holding
            // 2.
            if (!isNull)
                out->Set(key, v);
            return true;
        });
    }

    bool Array(PlatformValueRef& out, int depth)
    {
        out = PlatformValue::Array();
        return Sequence(depth, ']', "',' or ']' was expected", [&] {
            PlatformValueRef v;
            bool isNull = false;
            if (!Value(v, isNull, depth))
                return false;
            if (!isNull)
                out->Append(v);
            return true;
        });
    }

    // U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits, 0x29,
    // give 0xA9. String has already refused lone surrogates, which would otherwise pass through
    // the three-byte branch.
    static void AppendUTF8(std::string& s, uint32_t c)
    {
        if (c < 0x80)
            s += char(c);
        else if (c < 0x800)
        {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
        else
        {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }

    // Starts on the first of four digits and ends just past the last. The '\0' that Peek gives at
    // the end is no hex digit, so a cut-off escape fails too.
    bool Hex4(uint32_t& c)
    {
        c = 0;
        for (int i = 0; i < 4; ++i, ++m_At)
        {
            const char h = Peek();
            int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0)
                return Fail("bad \\u escape");
            c = c * 16 + uint32_t(d);
        }
        return true;
    }

    // Expects the cursor on the opening quote, which the callers have already seen, and appends
    // the decoded text to s.
    bool String(std::string& s)
    {
        ++m_At;
        for (;;)
        {
            if (AtEnd())
                return Fail("unterminated string");
            // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be
            // negative and be refused as control characters.
            const unsigned char c = static_cast<unsigned char>(m_Text[m_At]);
            if (c == '"')
            {
                ++m_At;
                return true;
            }
            if (c < 0x20)
                return Fail("control character in a string");
            if (c != '\\')
            {
                s += char(c);
                ++m_At;
                continue;
            }
            ++m_At;
            const char e = Peek();
            ++m_At;
            switch (e)
            {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u':
                {
                    uint32_t cp = 0;
                    if (!Hex4(cp))
                        return false;
                    if (cp >= 0xD800 && cp < 0xDC00)
                    {
                        // A high surrogate needs its low half.
                        uint32_t low = 0;
                        // The character after the backslash is indexed directly instead of through
                        // Peek, hence the bounds check.
                        if (Peek() != '\\' || m_At + 1 >= m_Text.size() || m_Text[m_At + 1] != 'u')
                            return Fail("unpaired surrogate");
                        m_At += 2;
                        if (!Hex4(low))
                            return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return Fail("unpaired surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    else if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return Fail("unpaired surrogate");
                    AppendUTF8(s, cp);
                    break;
                }
                default: return Fail("bad escape");
            }
        }
    }

    // Walks the JSON grammar first and converts afterwards, because strtoll and strtod accept
    // forms that JSON does not, such as a leading '+'.
    bool Number(PlatformValueRef& out)
    {
        const std::size_t start = m_At;
        bool integer = true;
        if (Peek() == '-')
            ++m_At;
        // A leading zero stands alone: "01" ends after the 0, and the 1 is left for the caller to
        // refuse.
        if (Peek() == '0')
            ++m_At;
        else if (Peek() >= '1' && Peek() <= '9')
            while (Peek() >= '0' && Peek() <= '9')
                ++m_At;
        else
            return Fail("unexpected character");
        if (Peek() == '.')
        {
            integer = false;
            ++m_At;
            if (!(Peek() >= '0' && Peek() <= '9'))
                return Fail("digits were expected after '.'");
            while (Peek() >= '0' && Peek() <= '9')
                ++m_At;
        }
        if (Peek() == 'e' || Peek() == 'E')
        {
            integer = false;
            ++m_At;
            if (Peek() == '+' || Peek() == '-')
                ++m_At;
            if (!(Peek() >= '0' && Peek() <= '9'))
                return Fail("digits were expected in the exponent");
            while (Peek() >= '0' && Peek() <= '9')
                ++m_At;
        }
        const std::string text = m_Text.substr(start, m_At - start);
        if (integer)
        {
            // strtoll signals overflow through errno but does not clear it on success. An integer
            // past 64 bits, such as 9223372036854775808, falls through and becomes a double.
            errno = 0;
            const long long n = std::strtoll(text.c_str(), nullptr, 10);
            if (errno == 0)
            {
                out = PlatformValue::Int64(n);
                return true;
            }
        }
        const double d = std::strtod(text.c_str(), nullptr);
        // 1e999 overflows to infinity and is refused; a number too small for a double, such as
        // 1e-999, stays finite and is accepted.
        if (!std::isfinite(d))
            return Fail("number out of range");
        out = PlatformValue::Double(d);
        return true;
    }
};
}

bool ParsePlatformValueJSON(const std::string& text, PlatformValueRef& value, std::string& error)
{
    // Cleared before any check, so a refusal cannot leave the caller's earlier value in place.
    value = nullptr;
    // Counts all bytes, spaces and quotes included; a text of exactly 65536 bytes still passes.
    if (text.size() > kMaxJSONBytes)
    {
        error = "longer than " + std::to_string(kMaxJSONBytes) + " bytes";
        return false;
    }
    Reader reader(text);
    return reader.Read(value, error);
}
