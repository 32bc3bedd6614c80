/*
 * Exercises the persistent manager end to end: files are written with SerializedFileWriter,
 * objects are addressed by path and local ID, and references load their targets when first
 * resolved. The Remapper behind this translates between instance IDs and pairs of file index and
 * local ID, and several tests drive it directly with extreme values. Further tests cover path
 * remapping, the stored forms of references, and the order in which PostLoadAwakeQueue checks and
 * wakes objects. gAwakeLog and gCheckLog are shared between tests, so a test clears them just
 * before the step it measures.
 */
#include "SerializationTestClasses.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/LogCapture.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <climits>
#include <fstream>

namespace
{
class PersistentManagerTest : public SerializationTest
{
protected:
    PersistentManager& PM() { return GetPersistentManager(); }
};

// Writes a level-like file: a game object (local ID 1) with a transform (local ID 2) in
// the same file and an icon in "shared.assets" (local ID 5), which is written too.
void WriteLevel(SerializationTest& test, const std::string& level, const std::string& shared, TestGameObject*& go)
{
    TestTexture* icon = static_cast<TestTexture*>(Object::CreateObjectOfClass(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    icon->m_Width = 256;
    icon->m_Data = {9, 8, 7};
    SerializedFileWriter sharedWriter;
    // The icon stays alive after being written, because the level below still needs its instance
    // ID for the reference.
    sharedWriter.AddObject(icon, 5);
    ASSERT_TRUE(sharedWriter.WriteToFile(shared));

    go = static_cast<TestGameObject*>(Object::CreateObjectOfClass(TestGameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    TestTransform* transform = static_cast<TestTransform*>(Object::CreateObjectOfClass(TestTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    go->m_Name = "Rider";
    go->m_IsActive = 1;
    go->m_Layer = 8;
    go->m_Component.push_back(PPtr<TestComponent>(transform));
    go->m_Icon = PPtr<EditorExtension>(icon);
    // Game object and transform now refer to each other. Loading copes with the cycle because a
    // reference is read as an ID and does not pull in its target.
    transform->m_GameObject = go;
    transform->m_Position[1] = 2.5f;
    SerializedFileWriter writer;
    writer.AddObject(go, 1);
    writer.AddObject(transform, 2);
    const int sharedFile = writer.AddExternalFile(shared);
    // The icon is not one of this writer's objects, so its instance ID is tied by hand to local ID
    // 5 of the external file. The round trip test later gets the same pair back as fileID 1,
    // pathID 5.
    writer.MapExternalObject(icon->GetInstanceID(), sharedFile, 5);
    ASSERT_TRUE(writer.WriteToFile(level));
    (void)test;
}
} // namespace

TEST_F(PersistentManagerTest, LevelRoundTripResolvesReferencesOnDemand)
{
    LogCapture log;
    TestGameObject* original = nullptr;
    WriteLevel(*this, PathOf("level0"), PathOf("shared.assets"), original);
    // Only the files matter from here on.
    std::vector<Object*> live;
    // Collected first and deleted afterwards, so the live set is not changed while it is being
    // walked. With the originals gone, a successful Resolve must have read the file.
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    gAwakeLog.clear();
    gCheckLog.clear();

    PPtr<TestGameObject> goRef(PM().InstanceIDFromPathAndLocalID(PathOf("level0"), 1));
    // IDs of file-backed objects are positive and even, while run-time objects count down through
    // negative numbers, so the two kinds cannot collide.
    EXPECT_GT(goRef.GetInstanceID(), 0);
    EXPECT_EQ(goRef.GetInstanceID() % 2, 0);
    TestGameObject* go = goRef.Resolve();
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->IsPersistent());
    EXPECT_EQ(go->m_Name, "Rider");
    EXPECT_EQ(go->m_Layer, 8);
    ASSERT_EQ(go->m_Component.size(), 1u);
    // References were read as instance IDs; their targets are not loaded yet.
    EXPECT_EQ(FindObjectByInstanceID(go->m_Component[0].GetInstanceID()), nullptr);
    // One entry only: loading the game object woke neither its transform nor its icon.
    EXPECT_EQ(gAwakeLog, (std::vector<std::pair<int, int>>{{go->GetInstanceID(), kDidLoadFromMainThread}}));
    // Its consistency check ran before its after-load hook.
    EXPECT_EQ(gCheckLog, (std::vector<std::pair<int, size_t>>{{go->GetInstanceID(), 0}}));

    TestTransform* transform = static_cast<TestTransform*>(go->m_Component[0].Resolve());
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform->m_Position[1], 2.5f);
    // The game object is already live, yet the lazy reference keeps the ID form until its first
    // Resolve, which then stores the result.
    EXPECT_TRUE(transform->m_GameObject.IsUnresolved());
    EXPECT_EQ(transform->m_GameObject.Resolve(), go);
    EXPECT_FALSE(transform->m_GameObject.IsUnresolved());

    TestTexture* icon = static_cast<TestTexture*>(go->m_Icon.Resolve());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->m_Width, 256);
    EXPECT_EQ(icon->m_Data, (std::vector<uint8_t>{9, 8, 7}));
    // The upper-case spelling finds the same file, since paths are compared without regard to
    // case. Resolving the icon is what opened it.
    EXPECT_TRUE(PM().IsFileLoaded(PathOf("SHARED.assets")));
    // Game object, transform and icon have each been woken once, in the order they were resolved.
    EXPECT_EQ(gAwakeLog.size(), 3u);
    EXPECT_EQ(gAwakeLog[2], std::make_pair(icon->GetInstanceID(), int(kDidLoadFromMainThread)));
    EXPECT_EQ(PPtr<TestGameObject>(icon->GetInstanceID()).Resolve(), nullptr); // another class
    EXPECT_EQ(log.Count(), 0u);

    // Resolving again gives the live objects; written back relative to the level file the
    // references come out as they went in.
    EXPECT_EQ(goRef.Resolve(), go);
    // File references are relative to the active file, so the level is made active first and
    // popped again afterwards. The transform then needs only its local ID, while the icon goes
    // through external file 1, the first in the level's list.
    PM().PushActiveFile(PM().PathToFileIndex(PathOf("level0"), false));
    EXPECT_EQ(InstanceIDToFileReference(transform->GetInstanceID()).pathID, 2);
    FileReference iconRef = InstanceIDToFileReference(icon->GetInstanceID());
    EXPECT_EQ(iconRef.fileID, 1);
    EXPECT_EQ(iconRef.pathID, 5);
    PM().PopActiveFile();

    // Deleting a loaded object marks it destroyed in its file: it is never read again.
    const int transformID = transform->GetInstanceID();
    // The ID was copied beforehand because the object cannot be asked for it once deleted.
    DeleteObjectNow(transform);
    EXPECT_EQ(go->m_Component[0].Resolve(), nullptr);
    EXPECT_EQ(PPtr<TestTransform>(transformID).Resolve(), nullptr);
}

TEST_F(PersistentManagerTest, FaultyFilesResolveToNullWithTheirMessage)
{
    LogCapture log;
    TestTexture* texture = Make<TestTexture>();
    SerializedFileWriter writer;
    writer.AddObject(texture, 1);
    // Overrides the version written into the file, so that opening it fails the version check.
    writer.GetOptions().engineVersion = "3.0.0";
    writer.WriteToFile(PathOf("old.assets"));
    EXPECT_EQ(PPtr<TestTexture>(PM().InstanceIDFromPathAndLocalID(PathOf("old.assets"), 1)).Resolve(), nullptr);
    EXPECT_TRUE(log.Contains("Invalid serialized file version."));
    // The rejected file does not stay open, and the class query below answers -1 instead of a
    // class ID.
    EXPECT_FALSE(PM().IsFileLoaded(PathOf("old.assets")));
    EXPECT_EQ(PM().ClassIDFromPathAndLocalID(PathOf("old.assets"), 1), -1);
    // A missing file stays unopened until it exists.
    const int id = PM().InstanceIDFromPathAndLocalID(PathOf("later.assets"), 1);
    EXPECT_EQ(PPtr<TestTexture>(id).Resolve(), nullptr);
    SerializedFileWriter later;
    later.AddObject(texture, 1);
    later.WriteToFile(PathOf("later.assets"));
    // The earlier failed attempt is not remembered: this query tries the path again and opens the
    // file that now exists.
    EXPECT_EQ(PM().ClassIDFromPathAndLocalID(PathOf("later.assets"), 1), TestTexture::kClassID);
    // The ID was handed out before the file existed and remains valid, because it depends on the
    // path and local ID alone.
    EXPECT_TRUE(PPtr<TestTexture>(id).Resolve());
    EXPECT_TRUE(IsObjectAvailable(PM().InstanceIDFromPathAndLocalID(PathOf("later.assets"), 1)));
    // Local ID 3 was never written. It still receives an instance ID, so having an ID does not
    // prove that the object exists.
    EXPECT_FALSE(IsObjectAvailable(PM().InstanceIDFromPathAndLocalID(PathOf("later.assets"), 3)));
}

TEST_F(PersistentManagerTest, FileTableAndRemapper)
{
    // With true an unknown path is added to the table; with false it is only looked up.
    const int index = PM().PathToFileIndex("Assets/Level.Assets", true);
    EXPECT_EQ(PM().PathToFileIndex("assets/level.assets", true), index);
    // The table keeps the spelling that was registered first, although lookups ignore case.
    EXPECT_EQ(PM().FileIndexToPath(index), "Assets/Level.Assets");
    EXPECT_EQ(PM().PathToFileIndex("unknown", false), -1);
    // Asked twice on purpose: had the first lookup added the path, this one would return an index.
    EXPECT_EQ(PM().PathToFileIndex("unknown", false), -1);

    const int a = PM().InstanceIDFromPathAndLocalID("a", 1);
    EXPECT_EQ(PM().InstanceIDFromPathAndLocalID("A", 1), a);
    // New IDs advance by two, so the next identifier gets a + 2.
    EXPECT_EQ(PM().InstanceIDFromPathAndLocalID("a", 2), a + 2);
    // Moves both ranges past the start-up block: the next file-backed ID is 10002, and run-time
    // IDs continue below -10000.
    PM().ReserveStartupInstanceIDs();
    EXPECT_EQ(PM().InstanceIDFromPathAndLocalID("a", 3), 10002);
    Object* runtime = Make<TestTexture>();
    EXPECT_LT(runtime->GetInstanceID(), -10000);

    Remapper& remapper = PM().GetRemapper();
    // Inside a reserved block the ID is computed as start + 2 * local ID: for file 7, local ID 5
    // gives 20000 + 10 = 20010. The end is inclusive, so local ID 50 still fits at 20100.
    remapper.SetReservedBlock(7, 20000, 20100);
    EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({7, 5}), 20010);
    ObjectFileIdentifier out;
    EXPECT_TRUE(remapper.FileIdentifierOfInstanceID(20010, out));
    EXPECT_EQ(out.serializedFileIndex, 7);
    EXPECT_EQ(out.localID, 5);
    // Local IDs from a file that the block cannot hold are corrupted references: null, with
    // no overflow on the way.
    EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({7, 50}), 20100);
    // 51 would give 20102, just past the end. Doubling 1 << 30 already exceeds an int, so the
    // range has to be checked before the arithmetic. Zero and negative local IDs are refused as
    // well.
    for (int local : {51, 1 << 30, INT_MAX, 0, -1, INT_MIN})
        EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({7, local}), 0) << local;
    // The block's IDs are known only while the block is set. Afterwards 20010 maps to nothing, and
    // the failed lookup sets the file index to -1.
    remapper.ClearReservedBlock();
    EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(20010, out));
    EXPECT_EQ(out.serializedFileIndex, -1);

    // Once the positive range is used up, a new identifier gets no ID; known ones keep theirs.
    const int highest = remapper.m_HighestID;
    // INT_MAX - 1 is 2147483646, the highest even int, so a further step of two would overflow.
    // The real counter was saved above and is put back before the test goes on.
    remapper.m_HighestID = INT_MAX - 1;
    {
        LogCapture log;
        EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({8, 1}), 0);
        EXPECT_TRUE(log.Contains("No instance ID is left for file-backed objects"));
    }
    EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({PM().PathToFileIndex("a", false), 1}), a);
    EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(INT_MAX - 1, out));
    remapper.m_HighestID = highest;

    std::vector<int> removed;
    remapper.RemoveFile(PM().PathToFileIndex("a", false), removed);
    // Local IDs 1, 2 and 3 of "a". The request spelled "A" shared the first of them and adds no
    // fourth.
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(a, out));

    PM().SetPathRemap("Library/Orbel Default Resources", PathOf("builtin"));
    // The same path in another case, already remapped: the first target stays in force, as the
    // next check shows.
    PM().SetPathRemap("library/orbel default resources", PathOf("other"));
    EXPECT_EQ(PM().RemapPath("LIBRARY/orbel default resources"), PathOf("builtin"));
    PM().SetPathRemap("library/orbel default resources", "");
    EXPECT_EQ(PM().RemapPath("library/orbel default resources"), "library/orbel default resources");
    EXPECT_TRUE(IsBuiltinResourcesPath("Library/Orbel_Web_Old"));
    EXPECT_FALSE(IsBuiltinResourcesPath("library/orbel web old"));
}

TEST_F(PersistentManagerTest, RemapperKeepsBothDirectionsAcrossSparseLocalIDsAndFiles)
{
    Remapper& remapper = PM().GetRemapper();
    // Starting from 500 makes the IDs predictable: the first new one is 502.
    remapper.m_HighestID = 500;
    // Local IDs in one file: negative, small, across table pages, huge; a second file shares
    // local IDs; a file index no file table hands out.
    const ObjectFileIdentifier identifiers[] = {{3, 1}, {3, -7}, {3, 1025}, {3, 1 << 20}, {3, INT_MAX}, {3, INT_MIN}, {3, 0},
                                                {4, 1}, {4, 1025}, {-5, 2}, {1 << 22, 9}};
    std::vector<int> ids;
    for (const ObjectFileIdentifier& identifier : identifiers)
        ids.push_back(remapper.InstanceIDOfFileIdentifier(identifier));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // With eleven identifiers the IDs run from 502 to 522.
        EXPECT_EQ(ids[i], 502 + 2 * int(i)) << i;
        // A repeated request returns the existing ID and does not advance the counter, otherwise
        // the IDs after it would be off.
        EXPECT_EQ(remapper.InstanceIDOfFileIdentifier(identifiers[i]), ids[i]) << i;
        ObjectFileIdentifier out;
        ASSERT_TRUE(remapper.FileIdentifierOfInstanceID(ids[i], out)) << i;
        EXPECT_EQ(out.serializedFileIndex, identifiers[i].serializedFileIndex) << i;
        EXPECT_EQ(out.localID, identifiers[i].localID) << i;
    }
    ObjectFileIdentifier out;
    // An odd ID is never handed out here, and a negative one belongs to run-time objects; neither
    // may match a neighbouring entry.
    EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(501, out));
    EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(-502, out));

    // A forgotten ID is gone both ways; asking again hands out a new one.
    remapper.RemoveInstanceID(ids[2]);
    EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(ids[2], out));
    const int again = remapper.InstanceIDOfFileIdentifier({3, 1025});
    // 522 was the last ID given out, so the new one is 524. The freed 506 is not reused, and an
    // old reference cannot end up at a different object.
    EXPECT_EQ(again, 524);

    // A file's IDs go in the order of their local IDs, the other files' stay.
    std::vector<int> removed;
    remapper.RemoveFile(3, removed);
    // Signed order of the local IDs: INT_MIN, -7, 0, 1, 1025, 1 << 20, INT_MAX. The renewed ID
    // takes the place of ids[2] because it belongs to local ID 1025.
    EXPECT_EQ(removed, (std::vector<int>{ids[5], ids[1], ids[6], ids[0], again, ids[3], ids[4]}));
    for (int id : removed)
        EXPECT_FALSE(remapper.FileIdentifierOfInstanceID(id, out)) << id;
    // Entries from index 7 on belong to files 4, -5 and 1 << 22. File 4 shares local IDs 1 and
    // 1025 with the removed file and must still keep its own.
    for (size_t i = 7; i < ids.size(); ++i)
        EXPECT_TRUE(remapper.FileIdentifierOfInstanceID(ids[i], out)) << i;
    // Emptied so that the next comparison sees just the IDs of file -5.
    removed.clear();
    remapper.RemoveFile(-5, removed);
    EXPECT_EQ(removed, std::vector<int>{ids[9]});
    EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({1 << 22, 9}), ids[10]);
    // The identifier was forgotten with its file, so it gets the next new ID after 524.
    EXPECT_EQ(remapper.InstanceIDOfFileIdentifier({3, 1}), 526);
}

TEST_F(PersistentManagerTest, BuiltinResourcesThroughPathRemap)
{
    TestTexture* texture = Make<TestTexture>();
    SerializedFileWriter writer;
    // A version string like this shows that the check is skipped when the file is reached through
    // the built-in resources path; FaultyFilesResolveToNullWithTheirMessage shows an ordinary file
    // being refused.
    writer.GetOptions().engineVersion = "built-in data skips the version check";
    writer.AddObject(texture, 3);
    writer.WriteToFile(PathOf("builtin"));
    PM().SetPathRemap("library/orbel default resources", PathOf("builtin"));
    Object* loaded = PPtr<TestTexture>(PM().InstanceIDFromPathAndLocalID("Library/Orbel Default Resources", 3)).Resolve();
    ASSERT_TRUE(loaded);
    // These flags come from loading: the test sets none on the texture it writes.
    EXPECT_EQ(loaded->GetHideFlags(), 0xF);
}

TEST_F(PersistentManagerTest, StoredReferenceConversion)
{
    TestTexture* texture = Make<TestTexture>();
    SerializedFileWriter writer;
    writer.AddObject(texture, 1);
    writer.AddExternalFile("elsewhere.assets");
    writer.WriteToFile(PathOf("refs.assets"));
    const int file = PM().PathToFileIndex(PathOf("refs.assets"), true);
    ASSERT_TRUE(PM().OpenSerializedFile(file));
    // In a stored reference file 0 is the file itself and n is its n-th external. Local ID 0 means
    // null whichever file is named.
    EXPECT_EQ(PM().LocalReferenceToInstanceID(file, {0, 0}), 0);
    EXPECT_EQ(PM().LocalReferenceToInstanceID(file, {1, 0}), 0);
    EXPECT_EQ(PM().LocalReferenceToInstanceID(file, {2, 4}), 0); // beyond the file's externals
    // Conversion only hands out an ID. The test never writes elsewhere.assets, and it does not
    // have to exist for this.
    const int external = PM().LocalReferenceToInstanceID(file, {1, 4});
    ObjectFileIdentifier out;
    ASSERT_TRUE(PM().GetRemapper().FileIdentifierOfInstanceID(external, out));
    EXPECT_EQ(PM().FileIndexToPath(out.serializedFileIndex), "elsewhere.assets");

    // A reference to a file the active file does not list yet adds an external reference.
    const int third = PM().InstanceIDFromPathAndLocalID("third.assets", 9);
    PM().PushActiveFile(file);
    FileReference reference = PM().InstanceIDToLocalReference(third);
    PM().PopActiveFile();
    // The file already lists elsewhere.assets as external 1, so the added file becomes number 2.
    EXPECT_EQ(reference.fileID, 2);
    EXPECT_EQ(reference.pathID, 9);
    EXPECT_EQ(PM().OpenSerializedFile(file)->GetExternalRefs().back().pathName, "third.assets");

    // Without the file option references are stored as (instance ID, 0).
    PPtr<TestTexture> pointer(texture);
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(cache);
    transfer.Transfer(pointer, "m_Texture");
    // Finishes the stream; the bytes are examined only after this.
    transfer.GetWriter().CompleteWriting();
    int32_t words[2];
    // memcpy reads the two 32-bit words without assuming anything about the alignment of the byte
    // buffer.
    std::memcpy(words, bytes.data(), 8);
    EXPECT_EQ(words[0], texture->GetInstanceID());
    EXPECT_EQ(words[1], 0);

    // A forgotten mapping of a live object that is not persistent changes nothing.
    PM().ForgetObjectFileMapping(texture->GetInstanceID(), true);
    EXPECT_FALSE(texture->IsPersistent());
}

TEST_F(PersistentManagerTest, LazyReferenceForms)
{
    TestTransform* transform = Make<TestTransform>();
    std::vector<uint8_t> bytes(8, 0); // stored null reference
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, 8);
    transfer.Transfer(transform->m_GameObject, "m_GameObject");
    // Reading leaves the reference unresolved, so a stored null is held as word 1. The first
    // Resolve turns it into the plain null word 0.
    EXPECT_EQ(transform->m_GameObject.GetWord(), 1u);
    EXPECT_EQ(transform->m_GameObject.Resolve(), nullptr);
    EXPECT_EQ(transform->m_GameObject.GetWord(), 0u);

    // A destroyed run-time target resolves to null without the persistent manager.
    TestGameObject* go = Make<TestGameObject>();
    const int id = go->GetInstanceID();
    // The reference is set by ID while the target lives and never resolved, so no stale pointer is
    // left in it when the object is deleted.
    transform->m_GameObject.SetUnresolved(id);
    DeleteObjectNow(go);
    EXPECT_EQ(transform->m_GameObject.Resolve(), nullptr);
    EXPECT_EQ(PPtr<TestGameObject>(id).Resolve(), nullptr);
    EXPECT_EQ(PPtr<TestGameObject>().Resolve(), nullptr);
}

namespace
{
// The cast is unchecked; it holds because the behaviours in the test below are all TestBehaviour.
int OrderOf(Object& behaviour) { return static_cast<TestBehaviour&>(behaviour).m_ExecutionOrder; }
} // namespace

TEST_F(PersistentManagerTest, AwakeQueueOrder)
{
    // The order function is global state, so the test resets it at its end.
    SetScriptExecutionOrderFunction(&OrderOf);
    TestBehaviour* late = Make<TestBehaviour>();
    TestBehaviour* early = Make<TestBehaviour>();
    TestBehaviour* tieA = Make<TestBehaviour>();
    TestBehaviour* tieB = Make<TestBehaviour>();
    early->m_ExecutionOrder = -100;
    TestTransform* transform = Make<TestTransform>();
    TestGameObject* go = Make<TestGameObject>();
    TestRigidbody* body = Make<TestRigidbody>();
    TestTexture* texture = Make<TestTexture>();
    TestTimeManager* time = Make<TestTimeManager>();
    TestTexture* gone = Make<TestTexture>();

    PostLoadAwakeQueue queue(kMemSerialization);
    // Ten objects follow a reservation of four: the reservation is no limit on what the queue
    // accepts.
    queue.Reserve(4);
    for (Object* o : std::initializer_list<Object*>{late, early, tieA, transform, go, body, texture, time, gone, tieB})
        queue.Add(*o);
    // Lower queue numbers wake first. Game object and transform both land in queue 4, where
    // AwakeAll keeps the order in which they were added.
    EXPECT_EQ(PostLoadAwakeQueue::QueueIndexOfClass(TestTimeManager::kClassID), 0);
    EXPECT_EQ(PostLoadAwakeQueue::QueueIndexOfClass(TestTexture::kClassID), 1);
    EXPECT_EQ(PostLoadAwakeQueue::QueueIndexOfClass(TestRigidbody::kClassID), 2);
    EXPECT_EQ(PostLoadAwakeQueue::QueueIndexOfClass(TestTransform::kClassID), 4);
    EXPECT_EQ(PostLoadAwakeQueue::QueueIndexOfClass(TestBehaviour::kClassID), 7);
    // Deleted while still queued. The queue has to skip it, which is why nine wake-ups are
    // expected for ten added objects.
    DeleteObjectNow(gone);

    gAwakeLog.clear();
    gCheckLog.clear();
    queue.AwakeAll(kDidActivate);
    EXPECT_TRUE(gCheckLog.empty()); // activation is not a load
    // Scripts: ascending order; equal orders by descending instance ID (run-time IDs count down).
    const std::vector<int> expected = {time->GetInstanceID(), texture->GetInstanceID(), body->GetInstanceID(), transform->GetInstanceID(),
                                       go->GetInstanceID(), early->GetInstanceID(), late->GetInstanceID(), tieA->GetInstanceID(),
                                       tieB->GetInstanceID()};
    // Fatal on a mismatch, because the loop indexes gAwakeLog by the expected count.
    ASSERT_EQ(gAwakeLog.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(gAwakeLog[i].first, expected[i]) << i;
        EXPECT_EQ(gAwakeLog[i].second, kDidActivate);
    }

    gAwakeLog.clear();
    // Works on the same queue without adding the objects again, since AwakeAll leaves the entries
    // in place.
    queue.AwakeAllSortedByID(kDidLoadThreaded);
    // Queue 4 now by ascending instance ID: the game object (made later, lower ID) first.
    EXPECT_EQ(gAwakeLog[3].first, go->GetInstanceID());
    EXPECT_EQ(gAwakeLog[4].first, transform->GetInstanceID());
    // Loaded objects are all checked before the first of them wakes, in the same order except
    // that game objects come last (after their components' own repairs).
    std::vector<std::pair<int, size_t>> checks;
    // Builds the expected checks from the wake order just recorded. The second value, 0, is the
    // number of wake-ups logged at the time of the check, so every check must have run before the
    // first wake-up.
    for (const auto& awake : gAwakeLog)
        if (awake.first != go->GetInstanceID())
            checks.push_back({awake.first, 0});
    checks.push_back({go->GetInstanceID(), 0});
    EXPECT_EQ(gCheckLog, checks);
    queue.ClearAll();
    EXPECT_TRUE(queue.GetQueue(7).empty());
    SetScriptExecutionOrderFunction(nullptr);
}
