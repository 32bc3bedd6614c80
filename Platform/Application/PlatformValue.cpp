/*
 * One class carries every kind of value, and the kind decides which fields count: text, bytes, a
 * double, an integer, elements or key and value pairs. A number stores its type code in the text
 * field beside an integer and a double form, and the readers choose between the two by that code.
 * Containers hold references to other values, and DeepCopy and Equals walk them recursively, so a
 * container must not end up inside itself.
 */
#include "Application/PlatformValue.h"

PlatformValueRef PlatformValue::Dictionary()
{
    return PlatformValueRef(new PlatformValue(kDictionary));
}

PlatformValueRef PlatformValue::Array()
{
    return PlatformValueRef(new PlatformValue(kArray));
}

PlatformValueRef PlatformValue::String(std::string text)
{
    PlatformValueRef v(new PlatformValue(kString));
    v->m_Text = std::move(text);
    return v;
}

PlatformValueRef PlatformValue::Data(std::vector<uint8_t> bytes)
{
    PlatformValueRef v(new PlatformValue(kData));
    v->m_Bytes = std::move(bytes);
    return v;
}

PlatformValueRef PlatformValue::Date(double secondsSince2001)
{
    PlatformValueRef v(new PlatformValue(kDate));
    v->m_Double = secondsSince2001;
    return v;
}

PlatformValueRef PlatformValue::MakeNumber(const char* typeCode, int64_t integer, double value)
{
    PlatformValueRef v(new PlatformValue(kNumber));
    v->m_Text = typeCode;
    v->m_Integer = integer;
    v->m_Double = value;
    return v;
}

PlatformValueRef PlatformValue::Bool(bool value) { return MakeNumber("c", value ? 1 : 0, value ? 1.0 : 0.0); }
PlatformValueRef PlatformValue::Int32(int32_t value) { return MakeNumber("i", value, double(value)); }
// The whole 64 bits are kept: the number is read back exactly as it was given.
PlatformValueRef PlatformValue::Int64(int64_t value) { return MakeNumber("q", value, double(value)); }
// The integer form stays 0 for "f" and "d"; integerValue works it out from the double instead.
PlatformValueRef PlatformValue::Float(float value) { return MakeNumber("f", 0, double(value)); }
PlatformValueRef PlatformValue::Double(double value) { return MakeNumber("d", 0, value); }

namespace
{
// Integer reads of a fractional or out-of-range number saturate rather than overflow.
int64_t SaturatingInteger(double value)
{
    // Only NaN differs from itself.
    if (value != value)
        return 0;
    // The bound is 2^63, as INT64_MAX has no exact double. Converting a double outside the range
    // would be undefined; inside it the fraction is dropped, so 2.9 gives 2 and -2.9 gives -2.
    if (value >= 9.2233720368547758e18)
        return INT64_MAX;
    if (value <= -9.2233720368547758e18)
        return INT64_MIN;
    return int64_t(value);
}
}

PlatformValueRef PlatformValue::Number(std::string typeCode, double value)
{
    // The integer form is filled in whatever the code, because integerValue reads it for codes
    // other than "f" and "d".
    PlatformValueRef v = MakeNumber("", SaturatingInteger(value), value);
    v->m_Text = std::move(typeCode);
    return v;
}

PlatformValueRef PlatformValue::Other(std::string description)
{
    PlatformValueRef v(new PlatformValue(kOther));
    v->m_Text = std::move(description);
    return v;
}

bool PlatformValue::boolValue() const
{
    // The integer decides for "c", "i" and "q", the double for other codes: 0.5 is true under "d"
    // but false under "i", where it was stored as 0.
    return m_Text == "c" || m_Text == "i" || m_Text == "q" ? m_Integer != 0 : m_Double != 0.0;
}

int64_t PlatformValue::integerValue() const
{
    return m_Text == "f" || m_Text == "d" ? SaturatingInteger(m_Double) : m_Integer;
}

double PlatformValue::doubleValue() const
{
    return m_Double;
}

void PlatformValue::Append(PlatformValueRef value)
{
    // Null is dropped, so elements can be dereferenced unchecked in DeepCopy and Equals.
    if (m_Kind == kArray && value)
        m_Elements.push_back(std::move(value));
}

void PlatformValue::Set(PlatformValueRef key, PlatformValueRef value)
{
    if (m_Kind != kDictionary || !key || !value)
        return;
    // Keys match by content, not by address. A match keeps its old key and position and takes the
    // new value, so no two entries have equal keys when added.
    for (Entry& entry : m_Entries)
        if (entry.first->Equals(*key))
        {
            entry.second = std::move(value);
            return;
        }
    m_Entries.emplace_back(std::move(key), std::move(value));
}

void PlatformValue::Set(const std::string& key, PlatformValueRef value)
{
    Set(String(key), std::move(value));
}

PlatformValueRef PlatformValue::Get(const std::string& key) const
{
    // The kind is checked because other kinds use the text field too: a Bool key holds "c" there
    // and would otherwise answer to the key "c".
    for (const Entry& entry : m_Entries)
        if (entry.first->m_Kind == kString && entry.first->m_Text == key)
            return entry.second;
    return nullptr;
}

PlatformValueRef PlatformValue::DeepCopy() const
{
    // Keys are copied as well as values, so later changes to either tree do not show in the other.
    PlatformValueRef copy(new PlatformValue(m_Kind));
    copy->m_Text = m_Text;
    copy->m_Bytes = m_Bytes;
    copy->m_Double = m_Double;
    copy->m_Integer = m_Integer;
    for (const PlatformValueRef& element : m_Elements)
        copy->m_Elements.push_back(element->DeepCopy());
    for (const Entry& entry : m_Entries)
        copy->m_Entries.emplace_back(entry.first->DeepCopy(), entry.second->DeepCopy());
    return copy;
}

bool PlatformValue::Equals(const PlatformValue& other) const
{
    // The type code is part of the text, so Int32(1) and Int64(1) are unequal, also as dictionary
    // keys.
    if (m_Kind != other.m_Kind || m_Text != other.m_Text || m_Bytes != other.m_Bytes || m_Integer != other.m_Integer ||
        m_Elements.size() != other.m_Elements.size() || m_Entries.size() != other.m_Entries.size())
        return false;
    // Two NaNs count as equal here, so that a value holding one still equals its own copy.
    if (!(m_Double == other.m_Double || (m_Double != m_Double && other.m_Double != other.m_Double)))
        return false;
    for (std::size_t i = 0; i < m_Elements.size(); ++i)
        if (!m_Elements[i]->Equals(*other.m_Elements[i]))
            return false;
    // Entry order does not matter. The sizes already match and Set adds no second equal key, so
    // looking up this side's keys in the other is enough.
    for (const Entry& entry : m_Entries)
    {
        bool found = false;
        for (const Entry& theirs : other.m_Entries)
            if (entry.first->Equals(*theirs.first))
            {
                found = entry.second->Equals(*theirs.second);
                break;
            }
        if (!found)
            return false;
    }
    return true;
}
