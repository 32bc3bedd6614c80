#pragma once
#include <cstdint>

// Transfer options word, fixed when a transfer is made.
enum TransferOptions : uint32_t
{
    kTransferFileReferences = 0x1,      // references stored as (m_FileID, m_PathID) of a serialized file
    kTransferReadFromFile = 0x100,      // every read from a serialized file
    kTransferOtherByteOrder = 0x200,    // data in the other byte order (not read)
    kTransferStateCopy = 0x4000,        // copy of an object's own state: structural links are skipped
    kTransferLoadingThread = 0x800000,  // read by the loading thread
    kTransferBuiltinResources = 0x1000000,
};

// Field meta flags, recorded in type-tree nodes and kept on the remap transfer's stack.
enum TransferMetaFlags : uint32_t
{
    kMetaNone = 0,
    kMetaBaseField = 0x1,
    kMetaStrongReference = 0x40,
    kMetaBooleanSwitch = 0x100,
    kMetaTransformValue = 0x800,
    kAlignBytesFlag = 0x4000,
    kAnyChildUsesAlignBytesFlag = 0x8000,
    kMetaStructuralLink = 0x10000,
};
