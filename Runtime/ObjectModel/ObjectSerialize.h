#pragma once

// Included by the .cpp of a class that declared ORBEL_DECLARE_OBJECT_SERIALIZE, after the
// definition of its Transfer template.
#include "ObjectModel/Object.h"

#include "Transfer/Transfer.h"

// The four transfer operations of TYPE. The type tree's root is a node "Base" whose type is
// the registered name of the object's class (a subclass that adds no field inherits these);
// the other kinds transfer the same fields without a root node. The Transfer template is
// instantiated for every kind, so subclasses defined in other files link in optimised builds.
#define ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TYPE)                                      \
    ORBEL_INSTANTIATE_TRANSFERS(TYPE)                                               \
    void TYPE::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void TYPE::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }   \
    void TYPE::TransferRemap(ReferenceRemapTransfer& transfer) { Transfer(transfer); } \
    void TYPE::TransferTypeTree(TypeTreeBuilder& transfer)                          \
    {                                                                               \
        transfer.OpenNode("Base", Object::ClassNameOfID(GetClassID()), this, 0);   \
        Transfer(transfer);                                                         \
        transfer.CloseNode();                                                       \
    }
