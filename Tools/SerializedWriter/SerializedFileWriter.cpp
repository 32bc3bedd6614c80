#include "SerializedWriter/SerializedFileWriter.h"
#include "ObjectModel/Object.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/FileReference.h"

#include <algorithm>
#include <cstdio>

namespace
{
struct ByteSink
{
    std::vector<uint8_t> bytes;
    bool swap;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        if (swap)
            v = __builtin_bswap16(v);
        Raw(&v, 2);
    }
    void U32(uint32_t v)
    {
        if (swap)
            v = __builtin_bswap32(v);
        Raw(&v, 4);
    }
    void Raw(const void* p, size_t n) { bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); }
    void String(const std::string& s, bool terminate = true)
    {
        Raw(s.data(), s.size());
        if (terminate)
            U8(0);
    }
    void PadTo(size_t alignment)
    {
        while (bytes.size() % alignment)
            U8(0);
    }
};

void PutBigEndian(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v >> 24);
    out[at + 1] = uint8_t(v >> 16);
    out[at + 2] = uint8_t(v >> 8);
    out[at + 3] = uint8_t(v);
}

} // namespace

// Routes reference conversion to the writer while one object is written.
struct WriterReferenceScope
{
    static const SerializedFileWriter* s_Writer;
    const FileReferenceConverter* previous;
    explicit WriterReferenceScope(const SerializedFileWriter* writer) : previous(GetFileReferenceConverter())
    {
        s_Writer = writer;
        static const FileReferenceConverter converter = {&ToFile, nullptr};
        SetFileReferenceConverter(&converter);
    }
    ~WriterReferenceScope()
    {
        SetFileReferenceConverter(previous);
        s_Writer = nullptr;
    }
    static FileReference ToFile(int32_t instanceID)
    {
        FileReference reference;
        auto found = s_Writer->m_References.find(instanceID);
        if (found != s_Writer->m_References.end())
        {
            reference.fileID = found->second.first;
            reference.pathID = found->second.second;
        }
        return reference;
    }
};
const SerializedFileWriter* WriterReferenceScope::s_Writer = nullptr;

void SerializedFileWriter::BuildReferenceTable()
{
    if (!m_ReferencesDirty)
        return;
    m_References.clear();
    for (const ExternalObject& external : m_ExternalObjects)
        m_References[external.instanceID] = {external.fileID, external.localID};
    for (const Entry& entry : m_Entries)
        if (entry.object)
            m_References[entry.object->GetInstanceID()] = {0, entry.localID};
    m_ReferencesDirty = false;
}

ScriptFieldData& ScriptFieldData::Bytes(const void* data, size_t size, bool pad)
{
    Item item{{static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size}, 0};
    while (pad && item.bytes.size() % 4)
        item.bytes.push_back(0);
    m_Items.push_back(std::move(item));
    return *this;
}

ScriptFieldData& ScriptFieldData::Int(int32_t value) { return Bytes(&value, 4, false); }
ScriptFieldData& ScriptFieldData::Float(float value) { return Bytes(&value, 4, false); }

ScriptFieldData& ScriptFieldData::Bool(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    return Bytes(&byte, 1, true);
}

ScriptFieldData& ScriptFieldData::String(const std::string& value)
{
    std::vector<uint8_t> bytes(4 + value.size());
    const int32_t length = int32_t(value.size());
    std::copy_n(reinterpret_cast<const uint8_t*>(&length), 4, bytes.begin());
    std::copy(value.begin(), value.end(), bytes.begin() + 4);
    return Bytes(bytes.data(), bytes.size(), true);
}

ScriptFieldData& ScriptFieldData::Reference(const Object* object)
{
    m_Items.push_back({{}, object ? object->GetInstanceID() : 0});
    return *this;
}

std::vector<uint8_t> ScriptFieldData::PlainBytes() const
{
    std::vector<uint8_t> bytes;
    for (const Item& item : m_Items)
    {
        if (item.bytes.empty())
            bytes.insert(bytes.end(), 8, uint8_t(0));
        else
            bytes.insert(bytes.end(), item.bytes.begin(), item.bytes.end());
    }
    return bytes;
}

std::vector<uint8_t> ScriptFieldData::MemoryBytes() const
{
    std::vector<uint8_t> bytes;
    for (const Item& item : m_Items)
    {
        if (!item.bytes.empty())
        {
            bytes.insert(bytes.end(), item.bytes.begin(), item.bytes.end());
            continue;
        }
        const int32_t reference[2] = {item.referenceInstanceID, 0};
        const auto* at = reinterpret_cast<const uint8_t*>(reference);
        bytes.insert(bytes.end(), at, at + sizeof(reference));
    }
    return bytes;
}

ScriptFieldData& ScriptFieldData::Packed(const void* data, size_t size) { return size ? Bytes(data, size, false) : *this; }

ScriptFieldData& ScriptFieldData::Align()
{
    size_t written = 0;
    for (const Item& item : m_Items)
        written += item.bytes.empty() ? 8 : item.bytes.size(); // a reference is two int32
    if (written % 4 == 0)
        return *this;
    const uint8_t zeros[4] = {};
    return Bytes(zeros, 4 - written % 4, false);
}

void SerializedFileWriter::AddObject(Object* object, int32_t localID, ScriptFieldData scriptFields)
{
    m_ReferencesDirty = true;
    m_Entries.push_back({localID, object->GetClassID(), object, {}, std::move(scriptFields)});
}

void SerializedFileWriter::AddRawObject(int32_t localID, int classID, const std::vector<uint8_t>& data)
{
    m_Entries.push_back({localID, classID, nullptr, data, {}});
}

int SerializedFileWriter::AddExternalFile(const std::string& path)
{
    m_Externals.push_back(path);
    return int(m_Externals.size());
}

void SerializedFileWriter::MapExternalObject(int instanceID, int fileID, int32_t localID)
{
    m_ExternalObjects.push_back({instanceID, fileID, localID});
    m_ReferencesDirty = true;
}

std::vector<uint8_t> SerializedFileWriter::WriteObjectData(Object& object)
{
    BuildReferenceTable();
    WriterReferenceScope scope(this);
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(kTransferFileReferences, 9);
    transfer.GetWriter().InitWrite(cache);
    object.TransferWrite(transfer);
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

std::vector<uint8_t> SerializedFileWriter::BuildMetadata(const std::vector<Entry*>& entries, const std::vector<uint32_t>& starts,
                                                         uint64_t dataOffset)
{
    const uint32_t version = m_Options.version;
    ByteSink out{{}, m_Options.bigEndian};
    if (version >= 7)
        out.String(m_Options.engineVersion);
    if (version >= 8)
        out.U32(uint32_t(m_Options.buildTarget));
    out.U32(uint32_t(m_Options.typeTrees));
    if (version >= 7)
        out.U32(0); // local IDs in 32 bits
    out.U32(m_Options.useObjectCountValue ? uint32_t(m_Options.objectCountValue) : uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        uint32_t size = uint32_t(entries[i]->data.size());
        if (i + 1 == entries.size())
            size += uint32_t(m_Options.lastObjectOverrun);
        out.U32(uint32_t(entries[i]->localID));
        out.U32(uint32_t(starts[i] - dataOffset));
        out.U32(size);
        out.U32(uint32_t(entries[i]->classID));
        out.U16(uint16_t(entries[i]->classID));
        out.U16(0);
    }
    out.U32(m_Options.useExternalCountValue ? uint32_t(m_Options.externalCountValue) : uint32_t(m_Externals.size()));
    for (size_t i = 0; i < m_Externals.size(); ++i)
    {
        const bool last = i + 1 == m_Externals.size();
        if (version >= 5)
        {
            if (version >= 6)
                out.String("");
            for (int w = 0; w < 4; ++w)
                out.U32(0);
            out.U32(0);
        }
        out.String(m_Externals[i], !(last && version < 5 && m_Options.unterminatedLastString));
    }
    if (version >= 5)
        out.String("", !m_Options.unterminatedLastString);
    return out.bytes;
}

std::vector<uint8_t> SerializedFileWriter::WriteToMemory()
{
    std::vector<Entry*> entries;
    for (Entry& entry : m_Entries)
    {
        if (entry.object)
        {
            entry.data = WriteObjectData(*entry.object);
            for (const ScriptFieldData::Item& item : entry.scriptFields.m_Items)
            {
                if (!item.bytes.empty())
                {
                    entry.data.insert(entry.data.end(), item.bytes.begin(), item.bytes.end());
                    continue;
                }
                const auto found = m_References.find(item.referenceInstanceID);
                ByteSink sink{{}, false};
                sink.U32(found == m_References.end() ? 0u : uint32_t(found->second.first));
                sink.U32(found == m_References.end() ? 0u : uint32_t(found->second.second));
                entry.data.insert(entry.data.end(), sink.bytes.begin(), sink.bytes.end());
            }
        }
        entries.push_back(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->localID < b->localID; });

    const bool atStart = m_Options.version >= 9;
    std::vector<uint32_t> starts(entries.size());
    // Lay the data out once to learn the metadata's size (it does not depend on the starts' values).
    auto layout = [&](uint64_t firstData) {
        uint64_t at = firstData;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            at = (at + 7) & ~uint64_t(7);
            starts[i] = uint32_t(at);
            at += entries[i]->data.size();
        }
        return at;
    };
    std::vector<uint8_t> metadata;
    uint64_t dataOffset = 0, dataEnd = 0;
    if (atStart)
    {
        metadata = BuildMetadata(entries, std::vector<uint32_t>(entries.size(), 0), 0);
        dataOffset = (20 + metadata.size() + 15) & ~uint64_t(15);
        dataEnd = layout(dataOffset);
        metadata = BuildMetadata(entries, starts, dataOffset);
    }
    else
    {
        dataEnd = layout(20);
        metadata = BuildMetadata(entries, starts, 0);
    }

    std::vector<uint8_t> file(20, 0);
    if (atStart)
    {
        file.insert(file.end(), metadata.begin(), metadata.end());
        file.resize(dataOffset, 0);
    }
    for (size_t i = 0; i < entries.size(); ++i)
    {
        file.resize(starts[i], 0);
        file.insert(file.end(), entries[i]->data.begin(), entries[i]->data.end());
    }
    file.resize(dataEnd, 0);
    uint32_t metadataSize = uint32_t(metadata.size());
    if (!atStart)
    {
        file.push_back(m_Options.bigEndian ? 1 : 0);
        file.insert(file.end(), metadata.begin(), metadata.end());
        metadataSize += 1;
    }
    PutBigEndian(file, 0, metadataSize);
    PutBigEndian(file, 4, uint32_t(file.size()));
    PutBigEndian(file, 8, m_Options.version);
    PutBigEndian(file, 12, uint32_t(dataOffset));
    file[16] = m_Options.bigEndian ? 1 : 0;
    if (file.size() > m_Options.truncateTo)
        file.resize(m_Options.truncateTo);
    return file;
}

bool SerializedFileWriter::WriteToFile(const std::string& path)
{
    std::vector<uint8_t> bytes = WriteToMemory();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
