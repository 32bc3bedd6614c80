#pragma once

// The runtime links its records with the blob offset pointer: one signed 64-bit offset from the
// field's own address to the target (0 = null), in the 8 bytes the device keeps for an offset
// and a cached address. A whole tree of records can be moved or copied byte for byte without
// fixing up its links, and blocks of one tree may lie any distance apart on a 64-bit heap.
#include "Serialization/Blob/OffsetPtr.h"

namespace motivo
{
using ::OffsetPtr;
} // namespace motivo
