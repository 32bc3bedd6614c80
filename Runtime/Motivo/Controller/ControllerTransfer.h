#pragma once

// The stored form of the controller constant: one routine per record for the binary read and
// write transfers and the type tree, a validation pass over a constant read from outside data,
// and the field renames older data is read under.
#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct ControllerConstant;

// The constant as one field of its owner: reading and writing create what is missing (the
// constant itself included) from the allocator. readError names the first field that could
// not be read into memory (an allocation refused, the shared count of a state's per-motion-set
// arrays stored twice differently), null when none.
struct ControllerConstantField
{
    ControllerConstant** constant;
    memory::Allocator* allocator;
    const char* readError = nullptr;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Null for a constant whose indexes, counts and links all hold; else the name of the first
// field that does not.
const char* ValidateControllerConstant(const ControllerConstant& constant);

// After reading a controller asset's constant: keeps it when it was read whole and holds,
// else drops it (the pointer becomes null, so its animators stay unbound as with none) with
// one error naming the asset and the field. The records stay in the allocator's blocks.
bool AcceptReadControllerConstant(ControllerConstantField& field, const char* assetName);

// "m_HumanLayerCount" and "m_HumanLayerArray" of "ControllerConstant", "m_ID" of
// "StateConstant": the names older data stores the layer array and the state's path ID under.
void RegisterControllerConstantFieldRenames();
} // namespace motivo
