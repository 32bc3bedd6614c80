#pragma once
// Everything a class's transfer routine needs: the four transfer kinds and the traits.
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/ReferenceRemapTransfer.h"
#include "Transfer/TypeTreeBuilder.h"
