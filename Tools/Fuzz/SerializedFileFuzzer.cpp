// Fuzz target for the serialized-file reader: the input is one whole file, served from
// memory blocks as downloaded data would be. Header and metadata are parsed, then every
// listed object of the one registered class is read through its binary transfer.
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <string>
#include <vector>

namespace
{
struct FuzzPoint
{
    DECLARE_SERIALIZE(FuzzPoint)
    float x = 0, y = 0;
    std::string label;
};
template<class TransferFunction> void FuzzPoint::Transfer(TransferFunction& transfer)
{
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(label);
}

// Stored fields of every kind the transfers handle (class ID 1 as written by the seeds).
class FuzzObject : public EditorExtension
{
    ORBEL_CLASS(FuzzObject, EditorExtension, 1)
    FuzzObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    std::string m_Name;
    uint8_t m_Enabled = 0;
    std::vector<FuzzPoint> m_Points;
    std::vector<uint8_t> m_Bytes;
    std::map<std::string, int32_t> m_Table;
    std::vector<PPtr<FuzzObject>> m_Links;
    LazyPPtr<FuzzObject> m_Owner;
};
template<class TransferFunction> void FuzzObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Name);
    TRANSFER(m_Enabled);
    transfer.Align();
    TRANSFER(m_Points);
    TRANSFER(m_Bytes);
    transfer.Align();
    TRANSFER(m_Table);
    TRANSFER(m_Links);
    TRANSFER(m_Owner);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(FuzzObject)
ORBEL_IMPLEMENT_CLASS(FuzzObject)

bool SetUpOnce()
{
    SetConsoleHook([](int, const char*, va_list) { return 0; });
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_FuzzObject();
    RunClassRegistrations();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = SetUpOnce();
    (void)ready;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    // Each block holds exactly its share, so a read past the data is seen by the sanitizer.
    for (size_t start = 0; start < size; start += kMemoryBlockSize)
        blocks.emplace_back(data + start, data + std::min<size_t>(size, start + kMemoryBlockSize));
    for (auto& block : blocks)
        pointers.push_back(block.data());
    SerializedDataFile file;
    if (!file.InitializeMemoryBlocks(pointers.empty() ? nullptr : pointers.data(), size, 0, 0))
        return 0;
    (void)file.HighestLocalID();
    int instanceID = 2;
    for (const SerializedObjectEntry& entry : file.GetObjects())
    {
        if (!file.IsAvailable(entry.localID) || file.ClassIDOfLocalID(entry.localID) != FuzzObject::kClassID)
            continue;
        Object* object = nullptr;
        file.ReadObject(entry.localID, instanceID += 2, kCreateObjectDefault, true, nullptr, object);
        if (object)
        {
            object->SetPersistent(false);
            DeleteObjectNow(object);
        }
    }
    return 0;
}
