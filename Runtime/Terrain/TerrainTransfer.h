#pragma once

// Included by the .cpp of a terrain record after its Transfer template: the template for every
// transfer kind, so the asset's transfers in other files link.
#include "Transfer/Transfer.h"

#define ORBEL_TERRAIN_RECORD_TRANSFERS(TYPE)                   \
    template void TYPE::Transfer(BinaryWriteTransfer&);        \
    template void TYPE::Transfer(BinaryReadTransfer&);         \
    template void TYPE::Transfer(ReferenceRemapTransfer&);     \
    template void TYPE::Transfer(TypeTreeBuilder&);
