/*
 * Moves an object's state through the object's own transfer methods: into a byte buffer, back out
 * of one, into a type tree, or along its references to collect instance IDs. CopySerializedState
 * combines the first three, checking that both objects share a layout before it feeds the source's
 * bytes to the destination. The two collectors share one functor that calls itself through the
 * object graph and records what it reaches in the caller's set.
 */
#include "Serialization/Copy/CopySerializedState.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/GenerateIDFunctor.h"
#include "Transfer/Transfer.h"
#include "Transfer/TransferFlags.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Transfer/TypeTreeBuilder.h"

namespace
{
constexpr uint32_t kCopyOptions = kTransferStateCopy;
constexpr uint32_t kStrongReference = kMetaStrongReference;

// Follows the references whose flags include `required`; with liveOnly it neither loads nor
// enters objects that are not in memory.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    IDCollectorFunctor(std::set<int>& ids, uint32_t required, bool liveOnly) : m_IDs(ids), m_Required(required), m_LiveOnly(liveOnly) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        // All bits of m_Required must be present, so a mask of 0 lets any reference through, which
        // CollectLiveReferencedObjects relies on.
        if ((metaFlags & m_Required) != m_Required)
            return instanceID;
        Object* object = m_LiveOnly ? FindObjectByInstanceID(instanceID) : PPtr<Object>(instanceID).Resolve();
        // Inserting the ID before the walk is what ends cycles: if A refers to B and B back to A,
        // the second visit to A finds its ID in the set and returns. For the same reason an object
        // whose ID the caller's set already holds is not entered.
        if (!object || !m_IDs.insert(instanceID).second)
            return instanceID;
        ReferenceRemapTransfer walk(0, false);
        walk.SetGenerateIDFunctor(this);
        object->TransferRemap(walk);
        return instanceID;
    }

private:
    std::set<int>& m_IDs;
    uint32_t m_Required;
    bool m_LiveOnly;
};
} // namespace

void WriteObjectToMemory(Object& object, std::vector<uint8_t>& buffer, uint32_t options)
{
    // Swapping with a temporary gives up the old capacity as well as the contents, which clear()
    // would not do.
    std::vector<uint8_t>().swap(buffer);
    MemoryCacheWriter cache(buffer);
    BinaryWriteTransfer transfer(options, -2, 0);
    transfer.GetWriter().InitWrite(cache);
    object.TransferWrite(transfer);
    const size_t end = transfer.GetWriter().GetPosition();
    if (!transfer.GetWriter().CompleteWriting() || end != buffer.size())
        ErrorString("Error while writing serialized data.");
}

size_t ReadObjectFromMemory(Object& object, const std::vector<uint8_t>& buffer, uint32_t options)
{
    MemoryCacheReader cache(buffer);
    BinaryReadTransfer transfer(options);
    transfer.GetReader().InitRead(cache, 0, buffer.size());
    object.TransferRead(transfer);
    const bool pastEnd = transfer.GetReader().IsPastEnd();
    const size_t end = transfer.GetReader().End();
    if (pastEnd || end > buffer.size())
    {
        ErrorString("Error while reading serialized data.");
        // One more than the size cannot be mistaken for a complete read, which returns exactly
        // buffer.size().
        return buffer.size() + 1;
    }
    return end;
}

void GenerateObjectTypeTree(Object& object, TypeTree& root, uint32_t options)
{
    TypeTree blank;
    root.Assign(blank);
    root.FreeChildren();
    const ClassRecord* record = Object::FindClassRecord(object.GetClassID());
    TypeTreeBuilder builder(root, options, &object, record ? size_t(record->instanceSize) : 0);
    object.TransferTypeTree(builder);
}

bool CopySerializedState(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return false;
    }
    // For script behaviours an equal class ID does not settle the layout, so their type trees are
    // compared before anything is written to the destination.
    if (source.IsScriptBehaviour())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateObjectTypeTree(source, sourceTree, kCopyOptions);
        GenerateObjectTypeTree(destination, destinationTree, kCopyOptions);
        if (!TypeTreesEqual(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return false;
        }
    }
    std::vector<uint8_t> buffer;
    WriteObjectToMemory(source, buffer, kCopyOptions);
    // The destination's own state, to put back should the read fail half-way.
    std::vector<uint8_t> previous;
    WriteObjectToMemory(destination, previous, kCopyOptions);
    // A read that stops short of the written bytes or runs past them means the two layouts
    // differ: the destination gets its own state back.
    const size_t read = ReadObjectFromMemory(destination, buffer, kCopyOptions);
    if (read != buffer.size())
    {
        // A read past the end was already reported inside ReadObjectFromMemory. With 40 bytes
        // written, a result of 36 is reported here, while 41 is not reported a second time.
        if (read < buffer.size())
            ErrorString("Error while reading serialized data.");
        ReadObjectFromMemory(destination, previous, kCopyOptions);
        return false;
    }
    destination.OnLoadedOrCreated(kDidCopyOrCreate);
    return true;
}

void CollectStrongDependencies(Object& object, std::set<int>& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs, kStrongReference, false);
    // Starting with the object itself, under flags that pass the mask, adds its own ID before
    // those of its references.
    collector.GenerateInstanceID(object.GetInstanceID(), kStrongReference);
}

void CollectLiveReferencedObjects(Object& object, std::set<int>& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs, 0, true);
    collector.GenerateInstanceID(object.GetInstanceID(), 0);
}
