#pragma once

#include <cstdint>

// A 32-bit mask stored as the type "BitField" (version 2) with one field "m_Bits": layer masks.
struct BitField
{
    uint32_t m_Bits;

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", 0x400001);
    }
};
