#pragma once
#include <cstdint>
#include <list>
#include <string>

// Stored layout of one class: a tree of named, typed fields in transfer order.
class TypeTree
{
public:
    typedef std::list<TypeTree> Children;

    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // Deep copy of the source's structure; byteOffset and directAddress stay this node's own.
    void Assign(const TypeTree& source);
    void FreeChildren() { m_Children.clear(); }
    // Appends a default child and returns it.
    TypeTree& AddChild();

    Children m_Children;
    TypeTree* m_Parent = nullptr;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = -1;
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    uint32_t m_MetaFlag = 0;
    int32_t m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;
};

bool TypeTreesEqual(const TypeTree& a, const TypeTree& b);
// Finds a node by its dotted field path below the root ("m_LocalScale.y"); null when absent.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& root, const char* path);
