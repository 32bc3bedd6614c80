/*
 * Moves a material's inputs and enumeration items through the engine's transfer system, with one
 * function for writing, reading, remapping references and building type trees. Reading also resets
 * the run-time flags, so a loaded input starts as one that must be pushed again. The two helpers
 * at the end classify the kit's type numbers for code that loops over a value's components.
 */
#include "Substance/SubstanceInput.h"

#include "ObjectModel/PPtr.h"
#include "Textures/Texture2D.h"
#include "Transfer/Transfer.h"

namespace
{
template<class TransferFunction> void TransferValue(SubstanceValue& value, TransferFunction& transfer)
{
    transfer.Transfer(value.scalar[0], "scalar[0]");
    transfer.Transfer(value.scalar[1], "scalar[1]");
    transfer.Transfer(value.scalar[2], "scalar[2]");
    transfer.Transfer(value.scalar[3], "scalar[3]");
    // The value holds the texture as a bare instance ID. Going through a PPtr lets the transfer
    // treat it as an object reference, and the copy back keeps the ID that a read or a remap has
    // put there.
    PPtr<Texture2D> texture(value.texture);
    transfer.Transfer(texture, "texture");
    value.texture = texture.GetInstanceID();
}

// The stored form of a value ("SubstanceValue"), transferred through the value itself.
struct StoredSubstanceValue
{
    SubstanceValue* value;
    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { TransferValue(*value, transfer); }
};
} // namespace

template<class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    TRANSFER(value);
    TRANSFER(text);
    transfer.Align();
}

template<class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    transfer.Align();
    TRANSFER(label);
    transfer.Align();
    TRANSFER(group);
    transfer.Align();
    TRANSFER(type);
    StoredSubstanceValue stored{&value};
    transfer.Transfer(stored, "value");
    TRANSFER(internalType);
    TRANSFER(internalIndex);
    TRANSFER(internalIdentifier);
    TRANSFER(componentLabels);
    TRANSFER(minimum);
    TRANSFER(maximum);
    TRANSFER(step);
    TRANSFER(flags);
    TRANSFER(alteredTexturesUID);
    TRANSFER(enumValues);
    // After a load nothing is cached and everything is pushed again.
    if constexpr (TransferFunction::IsReading())
        flags = (flags & ~uint32_t(kSubstanceInputCached | kSubstanceInputReapply)) | kSubstanceInputReapply;
}

// The Transfer bodies are visible just in this source file, so each transfer kind used elsewhere
// has to be instantiated here or linking fails.
#define INSTANTIATE(TYPE)                                             \
    template void TYPE::Transfer(BinaryWriteTransfer&);               \
    template void TYPE::Transfer(BinaryReadTransfer&);                \
    template void TYPE::Transfer(ReferenceRemapTransfer&);            \
    template void TYPE::Transfer(TypeTreeBuilder&);
INSTANTIATE(SubstanceEnumItem)
INSTANTIATE(SubstanceInput)
#undef INSTANTIATE

int SubstanceInputComponents(int internalType)
{
    switch (internalType)
    {
    case 0: case 4: return 1;
    case 1: case 8: return 2;
    case 2: case 9: return 3;
    case 3: case 10: return 4;
    default: return 0;
    }
}

// Types 8, 9 and 10 hold 2, 3 and 4 integers; 4 holds one.
bool IsSubstanceIntegerType(int internalType) { return internalType == 4 || (internalType >= 8 && internalType <= 10); }
