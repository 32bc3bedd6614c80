#pragma once
// Everything a class's transfer routine needs: the four transfer kinds and the traits.
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/ReferenceRemapTransfer.h"
#include "Transfer/TypeTreeBuilder.h"

// Instantiates TYPE's Transfer template (defined in the including .cpp) for the four kinds, so
// types whose transfer another file's inlines call link in optimised builds too (an implicit
// instantiation used only inside its own file may be inlined there and never emitted).
#define ORBEL_INSTANTIATE_TRANSFERS(TYPE)                  \
    template void TYPE::Transfer(BinaryWriteTransfer&);    \
    template void TYPE::Transfer(BinaryReadTransfer&);     \
    template void TYPE::Transfer(ReferenceRemapTransfer&); \
    template void TYPE::Transfer(TypeTreeBuilder&);
