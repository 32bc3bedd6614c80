#include "Transfer/Transfer.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "Transfer/ResourceImage.h"
#include "Transfer/FileReference.h"

// ---- Object references: two 32-bit words in every binary form.

void BinaryWriteTransfer::TransferPPtr(int32_t& instanceID)
{
    if (m_ReferenceFunctor != nullptr)
    {
        m_Writer.Write(m_ReferenceFunctor->GenerateInstanceID(instanceID, 0));
        m_Writer.Write(int32_t(0));
    }
    else if (m_Options & kTransferFileReferences)
    {
        FileReference reference = InstanceIDToFileReference(instanceID);
        m_Writer.Write(reference.fileID);
        m_Writer.Write(reference.pathID);
    }
    else
    {
        m_Writer.Write(instanceID);
        m_Writer.Write(int32_t(0));
    }
}

void BinaryReadTransfer::TransferPPtr(int32_t& instanceID)
{
    FileReference reference;
    m_Reader.Read(reference.fileID);
    m_Reader.Read(reference.pathID);
    instanceID = (m_Options & kTransferFileReferences) ? FileReferenceToInstanceID(reference) : reference.fileID;
}

void ReferenceRemapTransfer::TransferPPtr(int32_t& instanceID)
{
    if (!m_Functor)
        return;
    const int32_t result = m_Functor->GenerateInstanceID(instanceID, m_CurrentFlags);
    if (m_ReadBack)
        instanceID = result;
}

void TypeTreeBuilder::TransferPPtr(int32_t&)
{
    for (const char* name : {"m_FileID", "m_PathID"})
    {
        OpenNode(name, "int", nullptr, kMetaBaseField);
        m_Current->m_ByteSize = 4;
        CloseNode();
    }
}

// ---- Binary read helpers

bool BinaryReadTransfer::CheckCount(uint64_t count, size_t elementSize)
{
    const uint64_t needed = count * elementSize;
    if (needed <= m_Reader.RemainingInRange())
        return true;
    // Report as the read past the end it would be, and stop reading.
    const size_t position = m_Reader.GetPosition();
    m_Reader.CheckReadRange(position, needed > SIZE_MAX - position ? SIZE_MAX - position : size_t(needed));
    if (!m_Reader.IsPastEnd())
        m_Reader.CheckReadRange(position, SIZE_MAX - position);
    return false;
}

uint32_t BinaryReadTransfer::ReadTypelessBlobLength()
{
    uint32_t length = 0;
    m_Reader.Read(length);
    return length;
}

void BinaryReadTransfer::ReadTypelessBlob(uint32_t length, void* destinationOrNull)
{
    if (length == 0)
        return;
    if (destinationOrNull)
        m_Reader.Read(destinationOrNull, length);
    else
        m_Reader.Skip(length);
    m_Reader.Align();
}

const void* BinaryReadTransfer::ResourceImageData(uint32_t offset, size_t size)
{
    ResourceImage* image = m_Reader.GetActiveResourceImage();
    if (image && image->GetData() && uint64_t(offset) + size <= image->GetSize())
        return image->GetData() + offset;
    const char* source = m_Reader.GetCache() ? m_Reader.GetCache()->GetSourceName() : "";
    ErrorString((std::string("Resource image for '") + source + "' couldn't be loaded!").c_str());
    return nullptr;
}

StreamedResource BinaryReadTransfer::MakeStreamedResourceRecord(uint32_t offset, uint32_t size)
{
    StreamedResource record;
    record.offset = offset;
    record.size = size;
    if (ResourceImage* image = m_Reader.GetActiveResourceImage())
        record.path = image->GetPath();
    return record;
}

void BinaryReadTransfer::TransferStreamedResource(StreamedResource& record)
{
    uint32_t size = 0, offset = 0;
    m_Reader.Read(size);
    m_Reader.Read(offset);
    record = MakeStreamedResourceRecord(offset, size);
    m_Reader.ClearActiveResourceImage();
}

// ---- Type tree builder

void TypeTreeBuilder::OpenNode(const char* name, const char* type, const void* address, uint32_t metaFlags)
{
    TypeTree* node;
    if (!m_Current)
    {
        node = &m_Root;
        node->m_Parent = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_Current->AddChild();
        node->m_MetaFlag = (metaFlags | m_Current->m_MetaFlag) & ~uint32_t(kAnyChildUsesAlignBytesFlag);
    }
    node->m_Type = type;
    node->m_Name = name;
    node->m_ByteSize = 0;
    node->m_Index = m_IndexCounter++;
    const uint8_t* at = static_cast<const uint8_t*>(address);
    if (at && m_Base && at >= m_Base && size_t(at - m_Base) < m_InstanceSize)
        node->m_ByteOffset = int32_t(at - m_Base);
    node->m_DirectPtr = const_cast<void*>(address);
    m_Current = node;
}

void TypeTreeBuilder::CloseNode()
{
    TypeTree* closed = m_Current;
    if (!closed)
        return;
    TypeTree* parent = closed->m_Parent;
    if (closed == &m_Root || !parent)
    {
        m_Current = nullptr;
        return;
    }
    m_Current = parent;
    if (closed->m_ByteSize == -1 || parent->m_ByteSize == -1)
        parent->m_ByteSize = -1;
    else
        parent->m_ByteSize += closed->m_ByteSize;
    if (closed->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        parent->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeBuilder::OpenArrayNode(const char* name, const char* type, const void* countAddress, uint32_t metaFlags)
{
    OpenNode(name, type, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    OpenNode("size", "int", countAddress, 0);
    m_Current->m_ByteSize = 4;
    CloseNode();
}

void TypeTreeBuilder::CloseArrayNode()
{
    m_Current->m_ByteSize = -1;
    CloseNode();
}

void TypeTreeBuilder::SetVersion(int32_t version)
{
    if (m_Current)
        m_Current->m_Version = version;
}

void TypeTreeBuilder::Align()
{
    if (!m_Current || m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeBuilder::RecordTypelessBlob(const void* lengthAddress, const char* name, uint32_t metaFlags)
{
    OpenArrayNode(name, "TypelessData", lengthAddress, metaFlags);
    OpenNode("data", "UInt8", nullptr, metaFlags);
    m_Current->m_ByteSize = 1;
    CloseNode();
    m_TypelessPending = true;
    CloseArrayNode();
    Align();
}
