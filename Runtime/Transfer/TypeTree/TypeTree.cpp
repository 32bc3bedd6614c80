/*
 * Edits, compares and searches the tree of fields that describes a class's stored layout. All four
 * functions recurse or walk through m_Children, and the copying path keeps m_Parent pointing at
 * the node that holds the child.
 */
#include "Transfer/TypeTree/TypeTree.h"
#include "Transfer/TransferFlags.h"
#include <cstring>

TypeTree& TypeTree::AddChild()
{
    // Children sit in a std::list, so adding one never moves the others and m_Parent pointers stay
    // valid.
    m_Children.emplace_back();
    TypeTree& child = m_Children.back();
    child.m_Parent = this;
    return child;
}

void TypeTree::Assign(const TypeTree& source)
{
    // Existing children are reused in order, missing ones appended and leftovers erased: with
    // three here and two in the source, the third goes.
    auto target = m_Children.begin();
    for (const TypeTree& child : source.m_Children)
    {
        if (target == m_Children.end())
        {
            AddChild().Assign(child);
            continue;
        }
        target->m_Parent = this;
        target->Assign(child);
        ++target;
    }
    m_Children.erase(target, m_Children.end());
    m_Type = source.m_Type;
    m_Name = source.m_Name;
    m_ByteSize = source.m_ByteSize;
    m_Index = source.m_Index;
    m_IsArray = source.m_IsArray;
    m_Version = source.m_Version;
    m_MetaFlag = source.m_MetaFlag;
}

bool TypeTreesEqual(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version)
        return false;
    // Of the meta flags only the align bit counts; m_Index and m_IsArray are not compared at all.
    if ((a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag))
        return false;
    if (a.m_Children.size() != b.m_Children.size())
        return false;
    auto ib = b.m_Children.begin();
    for (const TypeTree& child : a.m_Children)
        if (!TypeTreesEqual(child, *ib++))
            return false;
    return true;
}

// Takes one name per round: "m_LocalScale.y" matches 12 characters, then "y" below that node. The
// first of several equal names wins.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& root, const char* path)
{
    const TypeTree* node = &root;
    while (true)
    {
        const char* dot = std::strchr(path, '.');
        const size_t length = dot ? size_t(dot - path) : std::strlen(path);
        const TypeTree* match = nullptr;
        for (const TypeTree& child : node->m_Children)
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), path, length) == 0)
            {
                match = &child;
                break;
            }
        if (!match)
            return nullptr;
        if (!dot)
            return match;
        node = match;
        path = dot + 1;
    }
}
