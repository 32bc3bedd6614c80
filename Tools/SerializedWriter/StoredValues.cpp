/*
 * Turns an object's stored bytes into a tree of values that can be changed field by field, and
 * back. ReadObjectValues builds the type tree, takes the bytes the object's own transfer writes
 * and parses them along that tree; StoreObjectValues flattens the values again and feeds them to
 * the object's read transfer. Both directions walk the nodes in the same order and pad at the same
 * flagged nodes, so a change to one needs the matching change in the other. Values point at the
 * tree's nodes without owning them, so the tree has to outlive them unmoved.
 */
#include "SerializedWriter/StoredValues.h"
#include "ObjectModel/Object.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/TypeTreeBuilder.h"

#include <algorithm>

namespace
{
// Joins the names from below the root down to the node, for error texts. The loop stops at the
// node without a parent, so "x" under "pos" under the root gives "pos.x", while the root itself
// gives its own name.
std::string PathOf(const TypeTree& node)
{
    std::string path = node.m_Name;
    for (const TypeTree* parent = node.m_Parent; parent && parent->m_Parent; parent = parent->m_Parent)
        path = parent->m_Name + "." + path;
    return path;
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t Aligned(size_t offset) { return (offset + 3) & ~size_t(3); }

// The element node of an array node: its second child, after "size".
const TypeTree* ElementNode(const TypeTree& array)
{
    if (array.m_Children.size() != 2)
        return nullptr;
    return &array.m_Children.back();
}

bool IsPlainNode(const TypeTree& node) { return !node.m_IsArray && node.m_Children.empty(); }

// The stored size of a value of the node when it is the same wherever the value stands: plain
// values of a size and records of them, with no array and no alignment among them; 0 otherwise.
size_t FixedSize(const TypeTree& node)
{
    // Padding depends on where a value stands, so a flagged node has no single size.
    if (node.m_IsArray || (node.m_MetaFlag & kAlignBytesFlag))
        return 0;
    if (node.m_Children.empty())
        return size_t(node.m_ByteSize > 0 ? node.m_ByteSize : 0);
    size_t size = 0;
    for (const TypeTree& child : node.m_Children)
    {
        const size_t part = FixedSize(child);
        // Zero means "not fixed" and has to spread to the whole record; adding it as a size would
        // give a wrong element stride. A record of three 4-byte numbers gives 12, but with an
        // array among its fields it gives 0.
        if (part == 0)
            return 0;
        size += part;
    }
    return size;
}

// Fills in zeroed plain values and recurses into records. An array gets only its node, which
// leaves it with no elements.
void Blank(const TypeTree& node, StoredValue& out)
{
    out.node = &node;
    if (IsPlainNode(node))
        out.bytes.assign(size_t(node.m_ByteSize > 0 ? node.m_ByteSize : 0), 0);
    else if (!node.m_IsArray)
        for (const TypeTree& child : node.m_Children)
            Blank(child, out.items.emplace_back());
}
} // namespace

bool StoredValue::IsArray() const { return node && node->m_IsArray; }
bool StoredValue::IsPlain() const { return node && IsPlainNode(*node); }

size_t StoredValue::PackedElementSize() const
{
    const TypeTree* data = node && node->m_IsArray ? ElementNode(*node) : nullptr;
    return data ? FixedSize(*data) : 0;
}

StoredValue* StoredValue::Field(const std::string& name)
{
    return const_cast<StoredValue*>(static_cast<const StoredValue*>(this)->Field(name));
}

const StoredValue* StoredValue::Field(const std::string& name) const
{
    if (!node || node->m_IsArray)
        return nullptr;
    // The first match in transfer order wins if a name occurs twice.
    for (const StoredValue& item : items)
        if (item.node->m_Name == name)
            return &item;
    return nullptr;
}

StoredValue StoredValue::NewElement() const
{
    // Called on something other than an array, this returns a value whose node is null, which
    // WriteStoredValue must not be given because it dereferences the node.
    StoredValue element;
    if (const TypeTree* data = node && node->m_IsArray ? ElementNode(*node) : nullptr)
        Blank(*data, element);
    return element;
}

// The offset must not lie past the end on entry, since the checks subtract it from the size
// without a sign. On failure, `out` keeps what was read so far.
bool ReadStoredValue(const TypeTree& root, const std::vector<uint8_t>& bytes, size_t& offset, StoredValue& out, std::string* error)
{
    out.node = &root;
    out.bytes.clear();
    out.items.clear();
    auto fail = [&](const char* what) {
        // Written only where the failure is found; the outer calls just return false, so the text
        // names the innermost field.
        if (error)
            *error = "field '" + PathOf(root) + "' (" + root.m_Type + "): " + what;
        return false;
    };
    if (root.m_IsArray)
    {
        const TypeTree* data = ElementNode(root);
        if (!data)
            return fail("an array node without its size and data");
        if (bytes.size() - offset < 4)
            return fail("the bytes end before the array's count");
        int32_t count = 0;
        std::copy_n(bytes.begin() + long(offset), 4, reinterpret_cast<uint8_t*>(&count));
        offset += 4;
        // Every element takes at least one byte, so a count past the bytes left is broken data.
        if (count < 0 || size_t(count) > bytes.size() - offset)
            return fail("the array's count runs past the end of the bytes");
        // Elements are read one value each, even those of a fixed size, so an array read here is
        // not in the packed form.
        out.items.resize(size_t(count));
        for (StoredValue& element : out.items)
            if (!ReadStoredValue(*data, bytes, offset, element, error))
                return false;
    }
    else if (root.m_Children.empty())
    {
        const size_t size = size_t(root.m_ByteSize > 0 ? root.m_ByteSize : 0);
        if (bytes.size() - offset < size)
            return fail("the bytes end inside the value");
        out.bytes.assign(bytes.begin() + long(offset), bytes.begin() + long(offset + size));
        offset += size;
    }
    else
    {
        out.items.resize(root.m_Children.size());
        size_t i = 0;
        for (const TypeTree& child : root.m_Children)
            if (!ReadStoredValue(child, bytes, offset, out.items[i++], error))
                return false;
    }
    // Applies to arrays and records as well as plain values, once their content is read. The clamp
    // keeps the offset within the bytes when the final padding is absent: with 10 bytes, offset 9
    // goes to 10 rather than 12.
    if (root.m_MetaFlag & kAlignBytesFlag)
        offset = std::min(Aligned(offset), bytes.size());
    return true;
}

// Padding is worked out from the length of `out`, so output that is to be read back from offset 0
// has to start in an empty vector.
void WriteStoredValue(const StoredValue& value, std::vector<uint8_t>& out)
{
    const TypeTree& node = *value.node;
    if (node.m_IsArray)
    {
        // Elements held packed are the bytes their values would write.
        const size_t packedSize = value.items.empty() && !value.bytes.empty() ? value.PackedElementSize() : 0;
        // The count follows from whichever form holds the elements: 12 packed bytes of 4-byte
        // elements are stored as count 3. A value with items is written from its items.
        const int32_t count = int32_t(packedSize != 0 ? value.bytes.size() / packedSize : value.items.size());
        const uint8_t* countBytes = reinterpret_cast<const uint8_t*>(&count);
        out.insert(out.end(), countBytes, countBytes + 4);
        if (packedSize != 0)
            out.insert(out.end(), value.bytes.begin(), value.bytes.end());
        for (const StoredValue& element : value.items)
            WriteStoredValue(element, out);
    }
    else if (node.m_Children.empty())
        out.insert(out.end(), value.bytes.begin(), value.bytes.end());
    else
        for (const StoredValue& item : value.items)
            WriteStoredValue(item, out);
    if (node.m_MetaFlag & kAlignBytesFlag)
        out.resize(Aligned(out.size()), 0);
}

std::vector<uint8_t> StoredBytesOf(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0, 9);
    transfer.GetWriter().InitWrite(cache);
    object.TransferWrite(transfer);
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

bool ReadObjectValues(Object& object, TypeTree& tree, StoredValue& values, std::string* error)
{
    TypeTreeBuilder builder(tree, 0);
    object.TransferTypeTree(builder);
    const std::vector<uint8_t> bytes = StoredBytesOf(object);
    size_t offset = 0;
    if (!ReadStoredValue(tree, bytes, offset, values, error))
        return false;
    // A tree that describes less than the transfer writes would still parse, so leftover bytes are
    // the sign of a mismatch: 20 bytes parsed out of 24 reports 4.
    if (offset != bytes.size())
    {
        if (error)
            *error = std::to_string(bytes.size() - offset) + " stored bytes of " + tree.m_Type + " lie past its type tree";
        return false;
    }
    return true;
}

bool StoreObjectValues(Object& object, const StoredValue& values, std::string* error)
{
    std::vector<uint8_t> bytes;
    WriteStoredValue(values, bytes);
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    object.TransferRead(transfer);
    const size_t read = transfer.GetReader().GetPosition();
    // The comparison comes after the transfer has run, so a false result does not mean that the
    // object was left as it was.
    if (read != bytes.size())
    {
        if (error)
            *error = values.node->m_Type + " read " + std::to_string(read) + " of its " + std::to_string(bytes.size()) + " stored bytes";
        return false;
    }
    return true;
}
