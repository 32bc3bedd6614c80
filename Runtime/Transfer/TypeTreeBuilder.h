/*
 * Turns a class's transfer routine into a layout tree instead of moving data. Transfer opens a
 * node for a field, lets the field's traits add nested nodes, then closes it, so the nesting of
 * calls becomes the nesting of the tree.
 */
#pragma once
#include "Transfer/SerializeTraits.h"
#include "Transfer/TransferFlags.h"
#include "Transfer/TypeTree/TypeTree.h"

// Records one TypeTree node per field the transfer routine visits.
class TypeTreeBuilder
{
public:
    // The root is held by reference and must outlive the builder. No node is current until the
    // first is opened.
    TypeTreeBuilder(TypeTree& root, uint32_t options, const void* objectAddress = nullptr, size_t instanceSize = 0)
        : m_Options(options), m_Root(root), m_Base(static_cast<const uint8_t*>(objectAddress)), m_InstanceSize(instanceSize) {}
    // These constants let a transfer routine pick its branch at compile time.
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsBuildingTypeTree() { return true; }
    uint32_t GetOptions() const { return m_Options; }

    template<class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        OpenNode(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        // A basic type is a leaf with a fixed size, 4 for a float; other types describe their own
        // fields through this builder.
        if constexpr (SerializeTraits<T>::kIsBasic)
            m_Current->m_ByteSize = int32_t(sizeof(T));
        else
            SerializeTraits<T>::Transfer(data, *this);
        CloseNode();
    }
    // The container is not read: one default element describes the layout, so an empty array and a
    // full one record the same nodes.
    template<class C> void TransferSTLStyleArray(C&)
    {
        OpenArrayNode("Array", "Array", nullptr, 0);
        typename TransferElement<typename C::value_type>::Type element{};
        Transfer(element, "data");
        CloseArrayNode();
    }
    template<class C> void TransferSTLStyleSet(C& data) { TransferSTLStyleArray(data); }
    void TransferPPtr(int32_t& instanceID);

    void OpenNode(const char* name, const char* type, const void* address, uint32_t metaFlags);
    void CloseNode();
    void OpenArrayNode(const char* name, const char* type, const void* countAddress, uint32_t metaFlags);
    void CloseArrayNode();
    void SetVersion(int32_t version);
    void Align();
    void RecordTypelessBlob(const void* lengthAddress, const char* name, uint32_t metaFlags);
    void EndTypelessBlob() { m_TypelessPending = false; }
    TypeTree* GetCurrentNode() const { return m_Current; }

private:
    uint32_t m_Options;
    TypeTree& m_Root;
    TypeTree* m_Current = nullptr;
    const uint8_t* m_Base;
    size_t m_InstanceSize;
    int32_t m_IndexCounter = 0;
    bool m_TypelessPending = false;
};
