#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Object;

// The stored script fields of a behaviour written without the script runtime, in declaration
// order: each value in its stored form, strings and single bytes padded to 4. References become
// file references when the file is written, like the object's own.
class ScriptFieldData
{
public:
    ScriptFieldData& Int(int32_t value);
    ScriptFieldData& Float(float value);
    ScriptFieldData& Bool(bool value);
    ScriptFieldData& String(const std::string& value);
    ScriptFieldData& Reference(const Object* object);
    // Bytes written as they are, without padding (fields a record packs, such as several bools
    // in a row), and the padding that brings everything written so far to a multiple of 4.
    ScriptFieldData& Packed(const void* data, size_t size);
    ScriptFieldData& Align();
    bool Empty() const { return m_Items.empty(); }
    // The bytes written so far, each reference as two zero int32 (null): the layout of the fields
    // as a reader meets them.
    std::vector<uint8_t> PlainBytes() const;
    // The same with each reference as objects in memory hold one: its instance ID, then a zero.
    std::vector<uint8_t> MemoryBytes() const;

private:
    friend class SerializedFileWriter;
    struct Item
    {
        std::vector<uint8_t> bytes;
        int referenceInstanceID; // with no bytes: a reference to write
    };
    ScriptFieldData& Bytes(const void* data, size_t size, bool pad);
    std::vector<Item> m_Items;
};

// Writes one serialized file: header, metadata (engine version, build target, object
// table, external references) and the objects' data through their binary write transfer.
// References to objects added here become (0, local ID); references to objects mapped with
// MapExternalObject become (file ID, local ID); any other reference is stored as null.
class SerializedFileWriter
{
public:
    // Layout of the file, and deliberate faults for tests of the reader.
    struct Options
    {
        uint32_t version = 9;              // header format version (5-9 lay out the metadata; any value is written)
        bool bigEndian = false;            // byte order of metadata and data (big-endian files carry no object data a reader uses)
        std::string engineVersion = "4.5.3p2";
        int32_t buildTarget = 9;
        int32_t typeTrees = 0;             // the type-tree field
        size_t truncateTo = SIZE_MAX;      // cut the written bytes (the header keeps the full size)
        int32_t lastObjectOverrun = 0;     // bytes added to the last object's stored size
        bool useObjectCountValue = false;
        int32_t objectCountValue = 0;
        bool useExternalCountValue = false;
        int32_t externalCountValue = 0;
        bool unterminatedLastString = false; // drop the NUL of the final string
    };

    Options& GetOptions() { return m_Options; }

    // The object is written as it is when the file is written, followed by the script fields.
    void AddObject(Object* object, int32_t localID, ScriptFieldData scriptFields = ScriptFieldData());
    // An entry whose data is given as bytes.
    void AddRawObject(int32_t localID, int classID, const std::vector<uint8_t>& data);
    // Returns the file ID (1-based) under which the file's objects are referenced.
    int AddExternalFile(const std::string& path);
    void MapExternalObject(int instanceID, int fileID, int32_t localID);

    std::vector<uint8_t> WriteToMemory();
    bool WriteToFile(const std::string& path);

    // Data of one object as this writer stores it (file references resolved as above).
    std::vector<uint8_t> WriteObjectData(Object& object);

private:
    struct Entry
    {
        int32_t localID;
        int classID;
        Object* object;
        std::vector<uint8_t> data;
        ScriptFieldData scriptFields;
    };
    struct ExternalObject
    {
        int instanceID;
        int fileID;
        int32_t localID;
    };
    std::vector<uint8_t> BuildMetadata(const std::vector<Entry*>& entries, const std::vector<uint32_t>& starts, uint64_t dataOffset);

    Options m_Options;
    std::vector<Entry> m_Entries;
    std::vector<std::string> m_Externals;
    std::vector<ExternalObject> m_ExternalObjects;
    // Instance ID to (file ID, local ID), rebuilt when objects or mappings were added.
    void BuildReferenceTable();
    std::unordered_map<int, std::pair<int, int32_t>> m_References;
    bool m_ReferencesDirty = true;

    friend struct WriterReferenceScope;
};
