/*
 * Walks a data structure through SerializeTraits, descending into structures and containers and
 * skipping basic values at compile time. Meta flags follow the walk: Transfer pushes a field's
 * flags before descending and pops them afterwards, so a nested reference sees the flags of its
 * enclosing fields combined. Sets and maps are walked through a copy, because their keys cannot be
 * changed in place.
 */
#pragma once
#include "Transfer/GenerateIDFunctor.h"
#include "Transfer/SerializeTraits.h"
#include "Transfer/TransferFlags.h"
#include <type_traits>

// Visits only object references, passing each through a GenerateIDFunctor with the
// meta flags in force; with readBack the answer replaces the reference.
class ReferenceRemapTransfer
{
public:
    ReferenceRemapTransfer(uint32_t options, bool readBack) : m_Options(options), m_ReadBack(readBack)
    {
        m_FlagStack.reserve(4);
        // The bottom entry means no flags; PopTransferFlags never removes it, so back() is always
        // valid.
        m_FlagStack.push_back(0);
    }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapping() { return true; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    uint32_t GetOptions() const { return m_Options; }
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsReadBack() const { return m_ReadBack; }
    uint32_t GetMetaFlags() const { return m_CurrentFlags; }

    template<class T> void Transfer(T& data, const char*, uint32_t metaFlags = 0)
    {
        if constexpr (!SerializeTraits<T>::kIsBasic)
        {
            if (metaFlags)
                PushTransferFlags(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            // Pops only what was pushed above, which keeps the stack balanced for fields without
            // flags.
            if (metaFlags)
                PopTransferFlags();
        }
    }
    template<class C> void TransferSTLStyleArray(C& data)
    {
        // For arrays of basic values the loop is not even compiled, so large byte arrays cost
        // nothing.
        if constexpr (!SerializeTraits<typename C::value_type>::kIsBasic)
            for (auto& element : data)
                Transfer(element, "data");
    }
    template<class C> void TransferSTLStyleSet(C& data)
    {
        // For maps this drops the const from the key, so references in keys can be replaced too.
        typedef typename TransferElement<typename C::value_type>::Type E;
        std::vector<E> elements(data.begin(), data.end());
        for (auto& element : elements)
            Transfer(element, "data");
        if (m_ReadBack)
        {
            // Changed keys may sort differently, so the container is rebuilt. In a set or map,
            // keys that became equal collapse and the first one inserted stays.
            data.clear();
            for (auto& element : elements)
                data.insert(std::move(element));
        }
    }
    void TransferPPtr(int32_t& instanceID);

    void PushTransferFlags(uint32_t mask)
    {
        // Flags add up with depth: mask 4 inside a field pushed with 1 gives 5, and popping
        // returns to 1.
        m_CurrentFlags = mask | m_FlagStack.back();
        m_FlagStack.push_back(m_CurrentFlags);
    }
    void PopTransferFlags()
    {
        if (m_FlagStack.size() > 1)
            m_FlagStack.pop_back();
        m_CurrentFlags = m_FlagStack.back();
    }
    // No bytes are moved, so there is nothing to align; the string traits still call it.
    void Align() {}

private:
    uint32_t m_Options;
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<uint32_t> m_FlagStack;
    uint32_t m_CurrentFlags = 0;
    bool m_ReadBack;
};
