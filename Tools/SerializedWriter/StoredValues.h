#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Object;
class TypeTree;

// A plain value's bytes: held in place up to the size of the widest number (a stored value holds
// one for every number and every character of its texts, so a heap block each made reading and
// changing an object's values mostly allocation), in a heap block above it.
class StoredBytes
{
public:
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    uint8_t* data() { return m_Size <= kInPlace ? m_InPlace : m_Heap.data(); }
    const uint8_t* data() const { return m_Size <= kInPlace ? m_InPlace : m_Heap.data(); }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + m_Size; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + m_Size; }
    uint8_t& operator[](size_t i) { return data()[i]; }
    uint8_t operator[](size_t i) const { return data()[i]; }
    void clear() { Resize(0); }
    void assign(size_t count, uint8_t value)
    {
        Resize(count);
        for (uint8_t& byte : *this)
            byte = value;
    }
    template <typename Iterator> void assign(Iterator first, Iterator last)
    {
        Resize(size_t(last - first));
        for (uint8_t* to = data(); first != last; ++first)
            *to++ = *first;
    }

private:
    static constexpr size_t kInPlace = 8;
    void Resize(size_t count)
    {
        m_Size = count;
        m_Heap.clear();
        if (count > kInPlace)
            m_Heap.resize(count);
    }
    size_t m_Size = 0;
    uint8_t m_InPlace[kInPlace] = {};
    std::vector<uint8_t> m_Heap;
};

// An object's stored fields laid out by its type tree: a plain value's bytes, an array's elements
// or a record's fields in transfer order. Read from the bytes a transfer writes, changed field by
// field, and written back in the same layout (with the same alignment), so the bytes can be read
// into the object again through its own transfer.
struct StoredValue
{
    // The field's node; for an array's element, the array's "data" node.
    const TypeTree* node = nullptr;
    // A plain value: its bytes (the node's byte size). An array whose elements are of one fixed
    // size (PackedElementSize) may hold them here instead, packed one after another with `items`
    // empty: a text of a million characters then costs a million bytes, not a million values.
    StoredBytes bytes;
    // A record: one value per child node; an array: one value per element (none when packed).
    std::vector<StoredValue> items;

    bool IsArray() const;
    bool IsPlain() const;
    // The stored size of each element of an array whose elements can be held packed in `bytes`:
    // plain values and records of them, without arrays or alignment inside; 0 for any other.
    size_t PackedElementSize() const;
    // A record's field of that name; null when it has none.
    StoredValue* Field(const std::string& name);
    const StoredValue* Field(const std::string& name) const;
    // A fresh element of an array: laid out by its "data" node, every plain value zero and every
    // array empty.
    StoredValue NewElement() const;
};

// The value laid out by `root` read from `bytes` at `offset`, which moves past it; alignment counts
// from the start of `bytes`. False with the field's path in `error` when the bytes end early or an
// array's count runs past their end.
bool ReadStoredValue(const TypeTree& root, const std::vector<uint8_t>& bytes, size_t& offset, StoredValue& out, std::string* error);
// The value's bytes appended to `out`, aligned as its nodes say (counting from the start of `out`).
void WriteStoredValue(const StoredValue& value, std::vector<uint8_t>& out);

// The object's stored bytes as its transfer writes them for a file, references as instance IDs.
std::vector<uint8_t> StoredBytesOf(Object& object);
// The object's type tree (its "Base" node) and its stored values as its transfer writes them,
// references as instance IDs. False with the reason when the bytes do not follow the type tree.
bool ReadObjectValues(Object& object, TypeTree& tree, StoredValue& values, std::string* error);
// Reads the values into the object through its transfer, as loading does (references are instance
// IDs); false when the transfer reads fewer or more bytes than they hold.
bool StoreObjectValues(Object& object, const StoredValue& values, std::string* error);
