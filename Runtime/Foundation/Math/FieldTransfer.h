#pragma once

#include <cstdint>

// Transfers count consecutive float fields of a record under the given names
// (the records keep their float fields packed, as their operator[] relies on).
template <class TransferFunction>
void TransferFloatFields(TransferFunction& transfer, float* fields, const char* const* names, int count, uint32_t metaFlags = 0)
{
    for (int i = 0; i < count; ++i)
        transfer.Transfer(fields[i], names[i], metaFlags);
}

// Names of the x, y, z, w fields, shared by the vectors and the quaternion.
inline const char* const kVectorFieldNames[4] = {"x", "y", "z", "w"};
