#pragma once
// Everything a class's transfer routine needs: the four transfer kinds and the traits.
#include "Serialization/Transfer/BinaryReadTransfer.h"
#include "Serialization/Transfer/BinaryWriteTransfer.h"
#include "Serialization/Transfer/ReferenceRemapTransfer.h"
#include "Serialization/Transfer/TypeTreeBuilder.h"
