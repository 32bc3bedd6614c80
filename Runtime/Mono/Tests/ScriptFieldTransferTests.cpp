/*
 * Checks how the fields of script behaviours pass through the transfers: to and from bytes, into
 * type trees, through ID remaps and clones, and through level files loaded on the main or another
 * thread. A test makes a behaviour of a C# test class, lets the script fill and describe itself
 * through Call, and compares that text, or the raw bytes after the native prefix. Tests that load
 * files call UsePersistentManager first and name objects by the local IDs that were handed out in
 * writing order. The fixture clears the loaded scene and the temporary folders afterwards.
 */
#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/SerializationCommands.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/Transfer.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace scripting_test;

namespace
{
// A behaviour's own stored fields with an empty name: the game object and enabled flag, the script
// reference and the name's length.
constexpr size_t kNativeFieldBytes = 24;

// Copies the floats as they lie in memory, so the result has the machine's byte order. The
// integers spelt out by hand beside them are little-endian, where 1.0f is the bytes 0, 0, 0x80,
// 0x3F.
std::vector<uint8_t> Floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Joins the parts without adding padding, so alignment bytes must be spelt out by the caller: the
// string "hi" is a length of 2, two letters and two zeros.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs the function on a new thread attached to the script runtime, as the loading thread is.
void OnAttachedThread(const std::function<void()>& function)
{
    MonoDomain* domain = GetCurrentScriptingDomain();
    std::thread thread([&] {
        AttachCurrentThreadToScripting(domain);
        function();
        DetachCurrentThreadFromScripting();
    });
    thread.join();
}

// Keeps track of the temporary folders and of whether a persistent manager is in use, so that
// TearDown undoes just what the test set up.
class ScriptFieldTest : public ScriptSceneTest
{
protected:
    void TearDown() override
    {
        // The scene is cleaned up while its level files still exist and before the base fixture is
        // torn down. A test that never asked for a persistent manager skips this step.
        if (m_PersistentManager)
            CleanupLoadedScene();
        for (const std::string& folder : m_Folders)
            std::filesystem::remove_all(folder);
        ScriptSceneTest::TearDown();
    }

    static GameObject& MakeGameObject(const char* name)
    {
        // The list of component classes ends with null. The Transform is in place before a
        // behaviour is added, so it comes first in the component list and takes the lower local ID
        // when written.
        static const char* const kTransform[] = {"Transform", nullptr};
        return CreateGameObject(name, kTransform);
    }

    // A behaviour of the test script class made as loading makes one.
    MonoBehaviour* AddBehaviour(GameObject& gameObject, const char* className)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The order follows loading: the behaviour joins its game object, learns its script by
        // instance ID, and is then told that it was loaded on the main thread. Callers use the
        // script instance straight away, so all three steps must be done before returning.
        gameObject.AddComponentToList(behaviour);
        behaviour->SetScript(Script(className)->GetInstanceID());
        behaviour->OnLoadedOrCreated(kDidLoadFromMainThread);
        return behaviour;
    }

    // Calls an instance method of the behaviour's script; a string result comes back as text.
    static std::string Call(MonoBehaviour& behaviour, const char* method, std::initializer_list<ScriptingObjectPtr> args = {})
    {
        // The method is looked up in the class of the live instance, so the behaviour must have
        // one. Tests that load from a file check this before they call.
        ScriptingInvocation invocation(ScriptingObjectGetClass(behaviour.GetInstance()), method);
        invocation.object = behaviour.GetInstance();
        for (ScriptingObjectPtr arg : args)
            invocation.Arguments().AddObject(arg);
        ScriptingObjectPtr result = invocation.Invoke();
        // A null result, as from a method that returns nothing, becomes an empty string. A result
        // that is not null is cast to a string unchecked, so a called method must return a string
        // or nothing.
        return result ? ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(result)) : std::string();
    }

    // Drops the native bytes so that tests compare the script's own fields. A record that is too
    // short fails the check, and std::min then keeps the start within the data: 10 bytes give an
    // empty result.
    static std::vector<uint8_t> StoredFields(MonoBehaviour& behaviour)
    {
        std::vector<uint8_t> bytes = WriteObjectBytes(behaviour);
        EXPECT_GE(bytes.size(), kNativeFieldBytes);
        return std::vector<uint8_t>(bytes.begin() + std::min(bytes.size(), kNativeFieldBytes), bytes.end());
    }

    // The folder is remembered at once, so TearDown deletes it with its content even when the test
    // stops at a failed ASSERT.
    std::string NewFolder()
    {
        const std::string folder = MakeTemporaryFolder("scriptfields");
        m_Folders.push_back(folder);
        return folder;
    }

    // Later calls in the same test do nothing. The flag also tells TearDown that there is a loaded
    // scene to clean up.
    void UsePersistentManager()
    {
        if (!m_PersistentManager)
            CreatePersistentManager();
        m_PersistentManager = true;
    }

    // Adds every object of the game object (and of the script asset of each behaviour) to the writer.
    static void AddGameObject(SerializedFileWriter& writer, GameObject& gameObject, int32_t& nextLocalID)
    {
        // Local IDs are handed out in writing order, with a behaviour's script just before the
        // behaviour. Starting at 1, a game object with a Transform and one behaviour gives game
        // object 1, Transform 2, script 3 and behaviour 4. The counter is a reference, so the next
        // game object carries on at 5.
        writer.AddObject(&gameObject, nextLocalID++);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(component))
                writer.AddObject(behaviour->GetScript(), nextLocalID++);
            writer.AddObject(component, nextLocalID++);
        }
    }

    // Loads a copy of the level file on a thread attached to the runtime as the loading thread is
    // (or, not `attached`, on a thread outside it), integrates it, and returns the loaded object at
    // `index` when it is a behaviour with an instance.
    static MonoBehaviour* LoadCopyOnLoadingThread(const std::string& path, size_t objectCount, size_t index, bool attached = true)
    {
        // The copy has a path of its own, so its objects are loaded apart from those already read
        // from the original. The two suffixes let one level be loaded both ways; a second load of
        // the same kind would fail, as copy_file refuses an existing target.
        const std::string copy = path + (attached ? ".threaded" : ".plain");
        std::filesystem::copy_file(path, copy);
        std::vector<int> ids;
        // The IDs are filled in on the other thread and read here after it was joined, so they
        // need no lock.
        auto load = [&] { EXPECT_EQ(GetPersistentManager().LoadFileCompletelyThreaded(copy, nullptr, &ids, -1, true, nullptr), 0); };
        if (attached)
            OnAttachedThread(load);
        else
            std::thread(load).join();
        // Integration runs on the calling thread, after the loading thread has ended and before an
        // object is looked up by its ID.
        GetPersistentManager().IntegrateAllThreadLoadedObjects();
        EXPECT_EQ(ids.size(), objectCount);
        // An index past the end gives null instead of a read outside the list. The index counts
        // from 0, so the object with local ID 8 in a level of eight is at index 7.
        auto* behaviour = ids.size() > index ? dynamic_cast<MonoBehaviour*>(FindObjectByInstanceID(ids[index])) : nullptr;
        return behaviour != nullptr && behaviour->GetInstance() != nullptr ? behaviour : nullptr;
    }

    // Gives the first behaviour in component order, or null when there is none. The tests put no
    // more than one on a game object, so the first is the one meant.
    static MonoBehaviour* BehaviourOf(GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i)))
                return behaviour;
        return nullptr;
    }

    std::vector<std::string> m_Folders;
    bool m_PersistentManager = false;
};

// A type-tree node found by its path with its type, version and vector flag.
struct NodeExpectation
{
    const char* path;
    const char* type;
    int version;
    bool vector;
};

// The array is taken by reference so that its length is deduced. A missing node stops the helper,
// since the checks after it would use a null pointer; ASSERT returns from this function alone, and
// the calling test goes on.
template <size_t N> void ExpectNodes(const TypeTree& root, const NodeExpectation (&nodes)[N])
{
    for (const NodeExpectation& node : nodes)
    {
        const TypeTree* found = FindTypeTreeNodeByPath(root, node.path);
        ASSERT_NE(found, nullptr) << node.path;
        EXPECT_EQ(found->m_Type, node.type) << node.path;
        EXPECT_EQ(found->m_Version, node.version) << node.path;
        // The flag is compared in both directions: a node listed with false must not carry it.
        EXPECT_EQ((found->m_MetaFlag & kScriptVectorMeta) != 0, node.vector) << node.path;
    }
}

// Collects the engine log's messages while it lives.
struct EngineLog
{
    // The handler is a lambda without captures and can reach the list only through a static. All
    // EngineLog objects share this list, so one should live at a time.
    static std::vector<std::string>& Entries()
    {
        static std::vector<std::string> entries;
        return entries;
    }
    EngineLog()
    {
        // Drops what an earlier EngineLog collected, so Contains answers for this object's
        // lifetime.
        Entries().clear();
        SetLogEntryHandler([](const char* message, const char*, int) { Entries().push_back(message); }, true);
    }
    ~EngineLog() { SetLogEntryHandler(nullptr, false); }
    bool Contains(const std::string& text) const
    {
        for (const std::string& entry : Entries())
            if (entry.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// Remaps every instance ID through a table.
class TableFunctor : public GenerateIDFunctor
{
public:
    std::map<int, int> table;
    std::vector<uint32_t> flagsSeen;
    // Notes the flags of each reference it is asked about, also of those it leaves alone. An ID
    // that is not in the table comes back unchanged, so an empty table makes a remap that changes
    // no reference.
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override
    {
        flagsSeen.push_back(metaFlags);
        auto found = table.find(oldInstanceID);
        return found == table.end() ? oldInstanceID : found->second;
    }
};
}

TEST_F(ScriptFieldTest, ExampleFieldsWriteTheirStoredFormAndTypeTree)
{
    GameObject& gameObject = MakeGameObject("Four");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "FourFields");
    // 28 bytes in all: the int 7 takes 4, the bool is padded from 1 to 4, the string takes 4 for
    // its length and 4 for "hi" with two zeros, and the vector takes three floats, 12.
    const std::vector<uint8_t> expected =
        Concat({{7, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0, 'h', 'i', 0, 0}, Floats({1.0f, 2.0f, 3.0f})});
    EXPECT_EQ(StoredFields(*behaviour), expected);

    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    behaviour->TransferTypeTree(builder);
    struct Node
    {
        const char* type;
        const char* name;
        uint32_t flags;
        bool aligned;
    };
    const Node nodes[] = {{"int", "count", 0x800, false},
                          {"UInt8", "on", 0x900, true},
                          {"string", "label", 0x800, false},
                          {"Vector3f", "where", 0x200800, false}};
    // The script's fields follow m_Name among the root's children, so the walk starts there and
    // takes one child for each expected node.
    auto it = root.m_Children.begin();
    while (it != root.m_Children.end() && it->m_Name != "m_Name")
        ++it;
    ASSERT_NE(it, root.m_Children.end());
    for (const Node& node : nodes)
    {
        ASSERT_NE(++it, root.m_Children.end()) << node.name;
        EXPECT_EQ(it->m_Type, node.type);
        EXPECT_EQ(it->m_Name, node.name);
        // The listed flag bits must be set, though others may be set too; alignment is compared
        // exactly.
        EXPECT_EQ(it->m_MetaFlag & node.flags, node.flags) << node.name;
        EXPECT_EQ((it->m_MetaFlag & kAlignBytesFlag) != 0, node.aligned) << node.name;
    }
    // Stepping on from the fourth field must reach the end: no further child may follow.
    EXPECT_EQ(++it, root.m_Children.end());
    const TypeTree* data = FindTypeTreeNodeByPath(root, "label.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "char");
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "where.z")->m_Type, "float");
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "on")->m_ByteSize, 1);

    // Stored values read back; a stored bool byte other than 0 or 1 reads as true.
    std::vector<uint8_t> bytes = WriteObjectBytes(*behaviour);
    // Offsets within the script's part: the count is at 0, the bool at 4, the string's length at 8
    // and its first letter at 12. Changing that letter to 'o' turns "hi" into "oi".
    bytes[kNativeFieldBytes] = 9;
    bytes[kNativeFieldBytes + 4] = 2;
    bytes[kNativeFieldBytes + 12] = 'o';
    // The read returns how many bytes it used, so equality with the size shows that the whole
    // record was consumed.
    EXPECT_EQ(ReadObjectBytes(bytes, *behaviour), bytes.size());
    EXPECT_EQ(Call(*behaviour, "State"), "9 on oi");
}

// The tree is built from a live behaviour, so its nodes can carry addresses into the script
// instance as well as types.
TEST_F(ScriptFieldTest, TypeTreesOfABehaviourRecordWhereItsValueFieldsAndTheirPartsLie)
{
    GameObject& gameObject = MakeGameObject("Four");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "FourFields");
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    behaviour->TransferTypeTree(builder);
    const TypeTree* count = FindTypeTreeNodeByPath(root, "count");
    ASSERT_NE(count, nullptr);
    const int offset = ScriptingClassGetFieldOffset(ScriptingObjectGetClass(instance), "count");
    ASSERT_GT(offset, 0);
    // The address is that of the script object plus the field's offset. The offset counts from the
    // start of the object, header included, which is why it must be above 0. The pointer is of use
    // only while the instance lives.
    EXPECT_EQ(count->m_DirectPtr, reinterpret_cast<char*>(instance) + offset);
    // What the animation binding does with it: a write there is the script's own field.
    *static_cast<int32_t*>(count->m_DirectPtr) = 42;
    EXPECT_EQ(Call(*behaviour, "State"), "42 on hi");
    // The parts of a Vector3 field lie at the field's place, four bytes apart.
    const int where = ScriptingClassGetFieldOffset(ScriptingObjectGetClass(instance), "where");
    ASSERT_GT(where, 0);
    const char* names[] = {"where.x", "where.y", "where.z"};
    for (int i = 0; i < 3; ++i)
    {
        const TypeTree* part = FindTypeTreeNodeByPath(root, names[i]);
        ASSERT_NE(part, nullptr) << names[i];
        // With the field at offset where, x lies at where, y at where + 4 and z at where + 8.
        EXPECT_EQ(part->m_DirectPtr, reinterpret_cast<char*>(instance) + where + 4 * i) << names[i];
    }
}

// Compares the exact bytes first, then reads them back into the same behaviour, then looks at the
// type tree, so a wrong form shows up in the step that caused it.
TEST_F(ScriptFieldTest, MatricesColoursArraysAndListsHaveTheirStoredForms)
{
    GameObject& gameObject = MakeGameObject("Forms");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "StoredForms");
    const std::vector<uint8_t> expected = Concat({
        // The matrix row by row although it is stored by columns.
        Floats({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}),
        {10, 20, 30, 40},                              // Color32: r, g, b, a
        {5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0},          // byte[5]: 4 + 5 + 3
        {0, 0, 0, 0},                                  // bool[0]: no padding
        {2, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0}, // "ab" and "": 4 + (4 + 2 + 2) + 4
        {2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0},          // a list of capacity 8 writes its 2 elements
    });
    EXPECT_EQ(StoredFields(*behaviour), expected);
    // After a read the list's backing array holds exactly the stored count.
    EXPECT_EQ(Call(*behaviour, "ListState"), "2/8");
    const std::vector<uint8_t> bytes = WriteObjectBytes(*behaviour);
    EXPECT_EQ(ReadObjectBytes(bytes, *behaviour), bytes.size());
    // The text is count/capacity: the eight-slot array behind the list was replaced by one of two.
    EXPECT_EQ(Call(*behaviour, "ListState"), "2/2");

    const NodeExpectation nodes[] = {
        {"matrix.e01", "float", 1, false}, {"color", "ColorRGBA", 2, false}, {"color.rgba", "unsigned int", 1, false},
        {"five", "vector", 1, false},      {"five.Array.data", "UInt8", 1, false}, {"words.Array.data", "string", 1, false},
        {"list.Array.data", "int", 1, false},
    };
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    behaviour->TransferTypeTree(builder);
    ExpectNodes(root, nodes);
    // Byte arrays are aligned after their elements, string arrays after each string.
    EXPECT_TRUE(FindTypeTreeNodeByPath(root, "five.Array")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_FALSE(FindTypeTreeNodeByPath(root, "words.Array")->m_MetaFlag & kAlignBytesFlag);
}

TEST_F(ScriptFieldTest, ValueKindsDescribeThemselvesAsTheEnginesRecords)
{
    GameObject& gameObject = MakeGameObject("Kinds");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "AllKinds");
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    behaviour->TransferTypeTree(builder);
    // A type name alone does not tell a kind: tint and tint32 are both ColorRGBA, but the first
    // has version 1 and the vector flag, the second version 2 and no flag. Enums appear as their
    // underlying integer, UInt8 or int. An array or list of nested objects bears the class name
    // Inner on the field, while its elements are called Generic Mono.
    const NodeExpectation nodes[] = {
        {"position", "Vector3f", 1, true},     {"offset", "Vector2f", 1, true},      {"quad", "Vector4f", 1, true},
        {"area", "Rectf", 2, false},           {"turn", "Quaternionf", 1, true},     {"matrix", "Matrix4x4f", 1, false},
        {"box", "AABB", 1, false},             {"box.m_Center", "Vector3f", 1, true}, {"tint", "ColorRGBA", 1, true},
        {"tint32", "ColorRGBA", 2, false},     {"layers", "BitField", 2, false},     {"layers.m_Bits", "unsigned int", 1, false},
        {"byteEnum", "UInt8", 1, false},       {"intEnum", "int", 1, false},         {"precise", "double", 1, false},
        {"gradient", "GradientNEW", 1, false}, {"gradient.key7.rgba", "unsigned int", 1, false},
        {"target", "PPtr<$GameObject>", 1, false}, {"targetTransform", "PPtr<$Transform>", 1, false},
        {"inner", "Inner", 1, false},          {"derived.baseValue", "int", 1, false}, {"hidden", "int", 1, false},
        {"inners", "Inner", 1, false},         {"inners.Array.data", "Generic Mono", 1, false},
        {"inners.Array.data.label", "string", 1, false}, {"targets.Array.data", "PPtr<$GameObject>", 1, false},
        {"quads.Array.data", "Vector4f", 1, true}, {"tints32.Array.data", "ColorRGBA", 2, false},
        {"innerList.Array.data", "Generic Mono", 1, false}, {"baseNumber", "int", 1, false},
    };
    ExpectNodes(root, nodes);
    // Comparing the masked value with the constant asks for all of its bits, where a plain test
    // for non-zero would accept one of several.
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "layers.m_Bits")->m_MetaFlag & kScriptBitFieldMeta, kScriptBitFieldMeta);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "notSetAfterwards") != nullptr, true);
    // Base classes' fields come first.
    EXPECT_EQ(std::next(std::find_if(root.m_Children.begin(), root.m_Children.end(),
                                     [](const TypeTree& child) { return child.m_Name == "m_Name"; }))->m_Name,
              "baseNumber");
}

TEST_F(ScriptFieldTest, OnlyFieldsOfStoredKindsTakeBytes)
{
    struct Case
    {
        const char* className;
        size_t bytes;
    };
    // Unstored: every field is of a type, or has a modifier, that keeps it out (its enum over
    // short is reported); NoFields has none.
    const Case cases[] = {{"NoFields", 0}, {"Unstored", 0}, {"FourFields", 28}};
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeGameObject(c.className);
        MonoBehaviour* behaviour = AddBehaviour(gameObject, c.className);
        EXPECT_EQ(StoredFields(*behaviour).size(), c.bytes) << c.className;
    }
    EXPECT_NE(m_Log.Find("Unsupported enum type 'MonoTests.ShortEnum' used for field 'shortEnum' in class 'Unstored'"),
              nullptr);
}

TEST_F(ScriptFieldTest, EveryKindRoundTripsThroughMemoryFilesRemapAndInstantiate)
{
    GameObject& first = MakeGameObject("First");
    GameObject& second = MakeGameObject("Second");
    GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour* source = AddBehaviour(holder, "AllKinds");
    // Fill gets two game objects, so that the references lead out of the holder as well as back to
    // it.
    Call(*source, "Fill", {ObjectToScriptingObject(&first), ObjectToScriptingObject(&second)});
    const std::string expected = Call(*source, "Dump");
    // Shows that Fill took effect. Without these checks, two dumps of untouched fields would
    // compare equal all the way down.
    ASSERT_NE(expected.find("number=-123456"), std::string::npos) << expected;
    ASSERT_NE(expected.find("target=<First:GameObject>"), std::string::npos) << expected;
    ASSERT_NE(expected.find("other=<Holder:AllKinds>"), std::string::npos) << expected;

    // In memory: the bytes written are the bytes read, and they read back every value.
    {
        GameObject& copy = MakeGameObject("Holder");
        MonoBehaviour* target = AddBehaviour(copy, "AllKinds");
        const std::vector<uint8_t> bytes = WriteObjectBytes(*source);
        EXPECT_EQ(ReadObjectBytes(bytes, *target), bytes.size());
        std::string dump = Call(*target, "Dump");
        // The self reference names the source behaviour, whose game object has the same name.
        EXPECT_EQ(dump, expected);
        // Writing the target again must give the same bytes, which also catches a difference that
        // Dump does not print.
        EXPECT_EQ(WriteObjectBytes(*target), bytes);
    }

    // Level files read on the main thread and on the loading thread.
    UsePersistentManager();
    const std::string folder = NewFolder();
    const std::string path = folder + "/level";
    {
        SerializedFileWriter writer;
        int32_t localID = 1;
        // First takes local IDs 1 and 2 with its Transform, Second 3 and 4, and Holder 5, its
        // Transform 6, its script 7 and its behaviour 8. That is the ID resolved below, and index
        // 7 among the loaded objects.
        for (GameObject* gameObject : {&first, &second, &holder})
            AddGameObject(writer, *gameObject, localID);
        ASSERT_TRUE(writer.WriteToFile(path));
    }
    // From here to the check after the second load the log must stay empty; messages from the
    // set-up do not count.
    m_Log.Clear();
    {
        const int id = GetPersistentManager().InstanceIDFromPathAndLocalID(path, 8);
        auto* loaded = dynamic_cast<MonoBehaviour*>(PPtr<Object>(id).Resolve());
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->GetInstance(), nullptr);
        EXPECT_EQ(Call(*loaded, "Dump"), expected);
    }
    MonoBehaviour* threaded = LoadCopyOnLoadingThread(path, 8, 7);
    ASSERT_NE(threaded, nullptr);
    EXPECT_EQ(Call(*threaded, "Dump"), expected);
    for (const ScriptingLogEntry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.message;

    // A remap that writes back swaps the references; one that does not leaves them.
    TableFunctor functor;
    functor.table = {{first.GetInstanceID(), second.GetInstanceID()}};
    // The second argument decides whether new IDs are written back. With false the functor is
    // still asked about the references, but the fields keep their values.
    ReferenceRemapTransfer look(0, false);
    look.SetGenerateIDFunctor(&functor);
    source->TransferRemap(look);
    EXPECT_EQ(Call(*source, "Dump"), expected);
    // The script's references, single, nested and in arrays and lists, come with the script-field
    // flag: 3 fields, 1 nested, 3 + 2 + 1 + 1 elements.
    EXPECT_EQ(std::count_if(functor.flagsSeen.begin(), functor.flagsSeen.end(),
                            [](uint32_t flags) { return (flags & kScriptFieldMeta) != 0; }),
              11);
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    source->TransferRemap(remap);
    const std::string remapped = Call(*source, "Dump");
    EXPECT_NE(remapped.find("target=<Second:GameObject>"), std::string::npos) << remapped;
    // The dump covers the nested objects, arrays and lists too, so no reference to First may be
    // left in them either.
    EXPECT_EQ(remapped.find("<First:GameObject>"), std::string::npos) << remapped;

    // Instantiate: values are copied, references inside the clone lead to the clone.
    Object* clone = CloneObject(holder);
    ASSERT_NE(clone, nullptr);
    MonoBehaviour* cloned = BehaviourOf(*static_cast<GameObject*>(clone));
    ASSERT_NE(cloned, nullptr);
    const std::string cloneDump = Call(*cloned, "Dump");
    // A reference back to the cloned behaviour has to be redirected, while one to a game object
    // outside the clone stays: the dump still names Second.
    EXPECT_NE(cloneDump.find("other=<Holder(Clone):AllKinds>"), std::string::npos) << cloneDump;
    EXPECT_EQ(cloneDump.find("other=<Holder:AllKinds>"), std::string::npos) << cloneDump;
    std::string withoutSelf = remapped;
    const std::string self = "<Holder:AllKinds>";
    // Builds the expected dump from the remapped source by renaming each self reference. Searching
    // again from the same place ends, because the replacement does not contain the text looked
    // for.
    for (size_t at = withoutSelf.find(self); at != std::string::npos; at = withoutSelf.find(self, at))
        withoutSelf.replace(at, self.size(), "<Holder(Clone):AllKinds>");
    EXPECT_EQ(cloneDump, withoutSelf);
}

TEST_F(ScriptFieldTest, EventFieldsCallTheirStoredListenersOnceAfterEachRead)
{
    GameObject& thing = MakeGameObject("Thing");
    GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour* source = AddBehaviour(holder, "EventHolder");
    Call(*source, "Wire", {ObjectToScriptingObject(&thing)});
    // Stored listeners take effect when the event is read.
    EXPECT_EQ(Call(*source, "Fire"), "");
    // Fire answers with one "name:what|" entry per call, in listener order, so a lost, doubled or
    // reordered listener changes the text. For Holder it begins "Holder:count 5|Holder:ping|".
    const auto expected = [](const std::string& name) {
        std::string journal;
        for (const char* what : {"count 5", "ping", "take Thing", "number 3", "fraction 0.5", "words hi"})
            journal += name + ":" + what + "|";
        return journal;
    };

    UsePersistentManager();
    const std::string folder = NewFolder();
    const std::string path = folder + "/level";
    {
        SerializedFileWriter writer;
        int32_t localID = 1;
        // Thing takes local IDs 1 and 2; Holder takes 3, its Transform 4, its script 5 and its
        // behaviour 6. The test resolves ID 3 here and asks for index 5 of six, the behaviour, in
        // the copy.
        for (GameObject* gameObject : {&thing, &holder})
            AddGameObject(writer, *gameObject, localID);
        ASSERT_TRUE(writer.WriteToFile(path));
    }
    m_Log.Clear();
    auto* loadedHolder = dynamic_cast<GameObject*>(
        PPtr<Object>(GetPersistentManager().InstanceIDFromPathAndLocalID(path, 3)).Resolve());
    ASSERT_NE(loadedHolder, nullptr);
    MonoBehaviour* loaded = BehaviourOf(*loadedHolder);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetInstance(), nullptr);
    EXPECT_EQ(Call(*loaded, "Fire"), expected("Holder"));

    MonoBehaviour* threaded = LoadCopyOnLoadingThread(path, 6, 5);
    ASSERT_NE(threaded, nullptr);
    EXPECT_EQ(Call(*threaded, "Fire"), expected("Holder"));

    // Reading the fields again, a remap that writes back and a clone each leave every stored
    // listener called once.
    const std::vector<uint8_t> bytes = WriteObjectBytes(*loaded);
    EXPECT_EQ(ReadObjectBytes(bytes, *loaded), bytes.size());
    // Had the second read added its listeners to those of the first, each entry would appear
    // twice.
    EXPECT_EQ(Call(*loaded, "Fire"), expected("Holder"));
    // The table stays empty, so the remap writes the same IDs back. What is tested is that the
    // writing back does not connect the listeners a second time.
    TableFunctor functor;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    loaded->TransferRemap(remap);
    EXPECT_EQ(Call(*loaded, "Fire"), expected("Holder"));
    Object* clone = CloneObject(*loadedHolder);
    ASSERT_NE(clone, nullptr);
    MonoBehaviour* cloned = BehaviourOf(*static_cast<GameObject*>(clone));
    ASSERT_NE(cloned, nullptr);
    // The clone's name in each entry shows that the stored targets were redirected to the clone's
    // own behaviour.
    EXPECT_EQ(Call(*cloned, "Fire"), expected("Holder(Clone)"));
    // The original fires once more after the clone was made: it must neither have gained the
    // clone's listeners nor lost its own.
    EXPECT_EQ(Call(*loaded, "Fire"), expected("Holder"));
    for (const ScriptingLogEntry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.message;
}

TEST_F(ScriptFieldTest, StyleAndOffsetFieldsAreSavedInALevelReadBackAndCloned)
{
    GameObject& holder = MakeGameObject("Styled");
    MonoBehaviour* source = AddBehaviour(holder, "StyledFields");
    Call(*source, "Fill");
    const std::string expected = Call(*source, "Dump");
    ASSERT_EQ(expected, "panel size 13 wrap True fixed 24.5 hover RGBA(1.000, 0.500, 0.250, 1.000) margin 1,2,3,4 padding top 0 "
                        "offset (-2.0, 7.0) | offsets 7,0,0,-9 | extra size 0 wrap False fixed 0 hover RGBA(0.000, 0.000, 0.000, "
                        "1.000) margin 0,0,0,0 padding top 5 offset (0.0, 0.0) |  size 0 wrap False fixed 0 hover RGBA(0.000, "
                        "0.000, 0.000, 1.000) margin 0,0,0,0 padding top 0 offset (0.0, 0.0)") << "the unnamed style has an empty name";

    UsePersistentManager();
    const std::string path = NewFolder() + "/level";
    {
        SerializedFileWriter writer;
        int32_t localID = 1;
        AddGameObject(writer, holder, localID);
        ASSERT_TRUE(writer.WriteToFile(path));
    }
    m_Log.Clear();
    // Local ID 1 is the game object, the first one handed out; its behaviour is then found through
    // the component list.
    auto* loadedHolder = dynamic_cast<GameObject*>(PPtr<Object>(GetPersistentManager().InstanceIDFromPathAndLocalID(path, 1)).Resolve());
    ASSERT_NE(loadedHolder, nullptr);
    MonoBehaviour* loaded = BehaviourOf(*loadedHolder);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetInstance(), nullptr);
    EXPECT_EQ(Call(*loaded, "Dump"), expected);

    // A clone has records of its own.
    Object* clone = CloneObject(*loadedHolder);
    ASSERT_NE(clone, nullptr);
    MonoBehaviour* cloned = BehaviourOf(*static_cast<GameObject*>(clone));
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(Call(*cloned, "Dump"), expected);
    // The clone is changed only after both were seen to be equal. If the two shared one style
    // record, the new name would also show in the loaded original.
    Call(*cloned, "Rename");
    EXPECT_EQ(Call(*loaded, "Dump"), expected);
    EXPECT_NE(Call(*cloned, "Dump").find("renamed"), std::string::npos);
    for (const ScriptingLogEntry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.message;
}

// A behaviour read on a thread outside the script runtime keeps its stored fields: the read joins
// the runtime for itself. When it cannot, because every attachment the runtime keeps is taken, the
// log names the behaviour and the reason, and the behaviour starts with its script's defaults.
TEST_F(ScriptFieldTest, BehavioursReadOutsideTheScriptThreadsKeepTheirFieldsOrTellWhyNot)
{
    GameObject& holder = MakeGameObject("Styled");
    MonoBehaviour* source = AddBehaviour(holder, "StyledFields");
    // Taken before Fill, this is the text of the script's defaults. It is needed at the end to
    // recognise a behaviour whose stored fields were not read, and the ASSERT below makes sure
    // that the two texts differ.
    const std::string defaults = Call(*source, "Dump");
    Call(*source, "Fill");
    const std::string expected = Call(*source, "Dump");
    ASSERT_NE(expected, defaults);
    UsePersistentManager();
    const std::string folder = NewFolder();
    // Both files have the same content; what differs is whether the runtime has an attachment left
    // when each is read.
    for (const char* name : {"/joined", "/crowded"})
    {
        SerializedFileWriter writer;
        int32_t localID = 1;
        AddGameObject(writer, holder, localID);
        ASSERT_TRUE(writer.WriteToFile(folder + name));
    }

    m_Log.Clear();
    // The level has four objects with the behaviour last, at index 3. The false makes the load run
    // on a thread that nobody attached beforehand.
    MonoBehaviour* joined = LoadCopyOnLoadingThread(folder + "/joined", 4, 3, false);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(Call(*joined, "Dump"), expected);
    for (const ScriptingLogEntry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.message;

    // Four other threads hold every attachment while the file is read.
    MonoDomain* domain = GetCurrentScriptingDomain();
    // The mutex guards both the count and the release flag. The one condition variable serves both
    // directions: the threads report that they have attached, and the test later lets them go.
    std::mutex mutex;
    std::condition_variable changed;
    int holding = 0;
    bool release = false;
    std::vector<std::thread> holders;
    for (int i = 0; i < 4; ++i)
        holders.emplace_back([&] {
            // Attaching comes before the count goes up, so once the count is 4 all four threads
            // are past it. A thread that got no attachment is counted as well, or the test would
            // wait for ever.
            const bool attached = AttachCurrentThreadToScripting(domain) != 0;
            std::unique_lock<std::mutex> lock(mutex);
            ++holding;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            // The lock is given up before leaving the runtime, so the other threads can wake and
            // detach without waiting for this one.
            lock.unlock();
            if (attached)
                DetachCurrentThreadFromScripting();
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping, so threads that reported earlier are not
        // missed.
        changed.wait(lock, [&] { return holding == 4; });
    }
    m_Log.Clear();
    MonoBehaviour* crowded = LoadCopyOnLoadingThread(folder + "/crowded", 4, 3, false);
    {
        // The flag is set under the mutex, so a thread cannot miss it between testing the flag and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    for (std::thread& thread : holders)
        thread.join();
    // Checked after the joins, because ASSERT returns from the test, and destroying a std::thread
    // that was not joined ends the process.
    ASSERT_NE(crowded, nullptr);
    EXPECT_EQ(Call(*crowded, "Dump"), defaults);
    // One entry in all: the skipped read is told once, and nothing else goes wrong while the
    // behaviour falls back to its defaults.
    ASSERT_EQ(m_Log.Entries().size(), 1u);
    const ScriptingLogEntry& told = m_Log.Entries()[0];
    EXPECT_EQ(told.instanceID, crowded->GetInstanceID());
    EXPECT_EQ(told.mode, kScriptingLogWarning);
    EXPECT_NE(told.message.find("script behaviour " + std::to_string(crowded->GetInstanceID())), std::string::npos) << told.message;
    EXPECT_NE(told.message.find("every attachment the script runtime keeps for other threads is taken"), std::string::npos)
        << told.message;
}

TEST_F(ScriptFieldTest, NullFieldsAreWrittenAsDefaultsAndReadAsNewObjects)
{
    GameObject& gameObject = MakeGameObject("Nulls");
    MonoBehaviour* source = AddBehaviour(gameObject, "NullFields");
    Call(*source, "ClearAll");
    const std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    // Writing stores a constructed nested instance and element; the other fields stay null.
    EXPECT_EQ(Call(*source, "Describe"), "inner:1/inner list:null text:null numbers:null gradient:null inners:1/1");
    const std::vector<uint8_t> fields(bytes.begin() + kNativeFieldBytes, bytes.end());
    // The start of the record is the nested object that writing constructed: the number 1, then
    // "inner" with its length of 5 and three zeros of padding. Eight zero bytes follow from null
    // fields. That makes 4 + 12 + 8 = 24 bytes.
    const std::vector<uint8_t> expectedStart = Concat({{1, 0, 0, 0}, {5, 0, 0, 0, 'i', 'n', 'n', 'e', 'r', 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}});
    ASSERT_GE(fields.size(), expectedStart.size());
    // The rest of the record is not compared. The size check above keeps begin() + 24 within the
    // data.
    EXPECT_EQ(std::vector<uint8_t>(fields.begin(), fields.begin() + long(expectedStart.size())), expectedStart);

    GameObject& other = MakeGameObject("Read");
    MonoBehaviour* target = AddBehaviour(other, "NullFields");
    // Cleared first, so the objects described below must come from the read and not from the
    // script's own defaults.
    Call(*target, "ClearAll");
    EXPECT_EQ(ReadObjectBytes(bytes, *target), bytes.size());
    // What was null in the source is an object here: an empty list, an empty string, an empty
    // array and a gradient.
    EXPECT_EQ(Call(*target, "Describe"), "inner:1/inner list:0 text:'' numbers:0 gradient:1 inners:1/1");
}

TEST_F(ScriptFieldTest, NestingKeepsEightLevelsAndLeavesOutSelfTypedNestedFields)
{
    GameObject& gameObject = MakeGameObject("Deep");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "DeepChain");
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    behaviour->TransferTypeTree(builder);
    std::string path = "first";
    // Each round steps one ".next" deeper: level 1 is "first", level 2 "first.next". After eight
    // rounds the path names level 9, which must be missing.
    for (int level = 1; level <= 8; ++level)
    {
        const TypeTree* value = FindTypeTreeNodeByPath(root, (path + ".value").c_str());
        ASSERT_NE(value, nullptr) << level;
        EXPECT_EQ(value->m_Type, "int");
        path += ".next";
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(root, path.c_str()), nullptr); // level 9
    // Cuts the last ".next", five characters, to get back to level 8. There the nested pair is
    // still described, but the numbers field is left out.
    const std::string eighth = path.substr(0, path.size() - 5);
    EXPECT_NE(FindTypeTreeNodeByPath(root, (eighth + ".pair.b").c_str()), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, (eighth + ".numbers").c_str()), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "first")->m_Type, "Depth1");
    EXPECT_NE(FindTypeTreeNodeByPath(root, "node.value"), nullptr);
    // A nested object's field of its own type is dropped. The behaviour's field self, also of its
    // own type, stays, because it is stored as a reference and so does not nest.
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "node.next"), nullptr);
    ASSERT_NE(FindTypeTreeNodeByPath(root, "self"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "self")->m_Type, "PPtr<$DeepChain>");
    RegisterBuiltinTypeNameConversions();
    // The script form of a reference type, with its $, converts to the engine's form without it.
    EXPECT_EQ(GetTypeNameConversions("PPtr<$Texture2D>"), std::vector<std::string>{"PPtr<Texture2D>"});

    // The stored form holds the eight levels: the ninth is neither written nor read.
    const std::vector<uint8_t> bytes = WriteObjectBytes(*behaviour);
    EXPECT_EQ(ReadObjectBytes(bytes, *behaviour), bytes.size());
}

TEST_F(ScriptFieldTest, SerializationCallbacksRunPerTransfer)
{
    GameObject& gameObject = MakeGameObject("Callbacks");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "CallbackReceiver");
    // Drops what making the behaviour recorded. Each later Take then covers just the calls since
    // the one before.
    Take();
    const std::vector<uint8_t> bytes = WriteObjectBytes(*behaviour);
    EXPECT_EQ(Take(), "before nested.before");
    ReadObjectBytes(bytes, *behaviour);
    // Before a write the outer object is called first, after a read the nested one. The outer
    // object thus finds its nested part finished when its own turn comes.
    EXPECT_EQ(Take(), "nested.after after");
    TableFunctor functor;
    ReferenceRemapTransfer look(0, false);
    look.SetGenerateIDFunctor(&functor);
    behaviour->TransferRemap(look);
    // A remap that only looks behaves like a write: the fields are taken out but not put back, so
    // the callbacks for after a read do not run. The remap below writes back and runs both kinds.
    EXPECT_EQ(Take(), "before nested.before");
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    behaviour->TransferRemap(remap);
    EXPECT_EQ(Take(), "before nested.before nested.after after");
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    behaviour->TransferTypeTree(builder);
    // Describing the fields as a type tree runs neither callback.
    EXPECT_EQ(Take(), "");
}

TEST_F(ScriptFieldTest, TwoThreadsCompilingOneClassEndWithOneCache)
{
    // The threads may not collide in a single try, so there are eight. Each round needs a new
    // ScriptCache, since a filled one would leave nothing to compile.
    for (int round = 0; round < 8; ++round)
    {
        ScriptCache cache;
        cache.klass = TestClass("AllKinds");
        std::atomic<int> ready{0};
        const SerializationCommandList* lists[2] = {};
        // Both threads wait until the count is 2, so that they ask for the commands at nearly the
        // same moment. Each stores its answer in its own slot, which is read after the join.
        auto compile = [&](int index) {
            ++ready;
            while (ready.load() < 2)
            {
            }
            lists[index] = GetSerializationCommands(&cache, kReadCommandKey);
        };
        MonoDomain* domain = GetCurrentScriptingDomain();
        std::thread other([&] {
            AttachCurrentThreadToScripting(domain);
            compile(1);
            DetachCurrentThreadFromScripting();
        });
        // The other thread must be running by now: compile waits for two arrivals and would spin
        // for ever on its own.
        compile(0);
        other.join();
        ASSERT_NE(lists[0], nullptr);
        // Both callers must get the installed list, also the one whose own compilation came
        // second.
        EXPECT_EQ(lists[0], lists[1]);
        auto* installed = static_cast<SerializationCommandCache*>(cache.serializationCommandCache.load());
        ASSERT_NE(installed, nullptr);
        // The cache holds four lists, with the read commands at index 0 and the remap commands at
        // index 3. A key that matches none of them gives null.
        EXPECT_EQ(installed->count, 4);
        EXPECT_EQ(lists[0], &installed->lists[0]);
        EXPECT_FALSE(lists[0]->empty());
        EXPECT_EQ(GetSerializationCommands(&cache, kRemapCommandKey), &installed->lists[3]);
        EXPECT_EQ(GetSerializationCommands(&cache, SerializationCommandKey{7, 0}), nullptr);
    }
}

TEST_F(ScriptFieldTest, DamagedCountsAreRefusedAndReportedAsALayoutDifference)
{
    UsePersistentManager();
    GameObject& gameObject = MakeGameObject("Counted");
    MonoBehaviour* behaviour = AddBehaviour(gameObject, "CountedFields");
    // Just the native bytes of this record are used; the script's part is replaced by hand in each
    // case.
    const std::vector<uint8_t> native(WriteObjectBytes(*behaviour));
    const std::vector<uint8_t> prefix(native.begin(), native.begin() + kNativeFieldBytes);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> fields;
        const char* described;
        bool layoutError;
    };
    // The damaged counts are -1, 2147483647 and 268435456, all impossible for the few bytes that
    // follow. Fields before the damage keep what was read, such as the 5 and the empty array in
    // the last case; the refused field stays null. The closing 2 is not in the data, so the last
    // field was not read from it.
    const Case cases[] = {
        {"intact", {5, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, 'o', 'k', 0, 0, 6, 0, 0, 0}, "5 1 ok 6", false},
        {"negative array count", {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0}, "5 null null 2", true},
        {"array count past the data", {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 9, 0, 0, 0}, "5 null null 2", true},
        {"string length past the data", {5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x10, 'x', 0, 0, 0}, "5 0 null 2", true},
    };
    const std::string folder = NewFolder();
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string path = folder + "/counts" + std::to_string(index++);
        // Without a game object; the script reference is the file's local ID 1.
        std::vector<uint8_t> data = Concat({prefix, c.fields});
        // The 24 native bytes are 8 for the game object, 4 for the enabled flag, 8 for the script
        // and 4 for the name's length. The script reference thus lies at offset 12; its first
        // number, 0, stands for the file itself.
        std::memset(data.data(), 0, 8);
        const int32_t scriptReference[2] = {0, 1};
        std::memcpy(data.data() + 12, scriptReference, 8);
        SerializedFileWriter writer;
        writer.AddObject(behaviour->GetScript(), 1);
        // The bytes are handed over as they are, under the behaviour's class ID, so the damaged
        // counts do not pass through a transfer on the way into the file.
        writer.AddRawObject(2, MonoBehaviour::kClassID, data);
        ASSERT_TRUE(writer.WriteToFile(path));
        // Made anew for each case and just before the object is resolved, so it hears the messages
        // of this load alone.
        EngineLog log;
        auto* loaded = dynamic_cast<MonoBehaviour*>(PPtr<Object>(GetPersistentManager().InstanceIDFromPathAndLocalID(path, 2)).Resolve());
        ASSERT_NE(loaded, nullptr) << c.name;
        ASSERT_NE(loaded->GetInstance(), nullptr) << c.name;
        EXPECT_EQ(Call(*loaded, "Describe"), c.described) << c.name;
        // Compared in both directions: the intact record must load without the message.
        EXPECT_EQ(log.Contains("A script behaviour has a different serialization layout when loading."), c.layoutError)
            << c.name;
        // The behaviour belongs to no game object that would take it along when destroyed, so it
        // is deleted here before the next case.
        DeleteObjectNow(loaded);
    }
}
