/*
 * Tests MonoScript and TextAsset, from native state to what managed code sees. ScriptNaming
 * creates a script, gives it a class identity and runs OnLoadedOrCreated(0), after which its
 * class, load result and shared cache can be read. Other tests look scripts up in a set of
 * instance IDs, move them through serialization, or filter text. The last test wraps a native
 * asset in a managed object and reads it through the methods of a C# test class. Tests delete
 * their objects before TearDown stops the object runtime.
 */
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/Tests/ScriptingTestSupport.h"
#include "TestSupport/SettingsTestSupport.h"
#include "ObjectModel/ClassRegistry.h"
#include "Transfer/Transfer.h"

#include <gtest/gtest.h>

#include <mono/metadata/object.h>

using namespace scripting_test;

namespace
{
class MonoScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartRuntime());
        StartObjectRuntime();
    }
    void TearDown() override
    {
        StopObjectRuntime();
    }

    template <class T> T* Create()
    {
        return static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // The returned script has already tried to find its class. If that failed, the script is still
    // returned, with kScriptMissing as its load result. The caller has to delete it.
    MonoScript* ScriptNaming(const char* className, const char* nameSpace = "MonoTests",
                             const char* assembly = "MonoTestScripts.dll")
    {
        MonoScript* script = Create<MonoScript>();
        script->SetScriptIdentity(className, nameSpace, assembly);
        script->OnLoadedOrCreated(0);
        return script;
    }

    // A wrapper of the asset as scripts see it.
    ScriptingObjectPtr WrapperOf(TextAsset* asset, bool cachePointer)
    {
        ScriptingObjectPtr wrapper = ScriptingObjectNew(GetScriptingHost().assemblies.FindEngineClass("TextAsset", false));
        ScriptingObjectSetInstanceID(wrapper, asset->GetInstanceID());
        // Without the cached pointer, the instance ID is the only link to the asset set here, so
        // reading the text has to find the object by that ID.
        if (cachePointer)
            ScriptingObjectSetCachedPtr(wrapper, asset);
        return wrapper;
    }

    ScriptingObjectPtr CallReader(const char* method, ScriptingObjectPtr wrapper)
    {
        ScriptingInvocation invocation(TestClass("TextAssetReader"), method);
        // A null wrapper means that no argument is passed at all, not a null argument. It is meant
        // for reader methods called without parameters.
        if (wrapper)
            invocation.Arguments().AddObject(wrapper);
        return invocation.Invoke();
    }
};
}

TEST_F(MonoScriptTest, ScriptFindsItsClassAndSharesTheClassCache)
{
    MonoScript* rider = ScriptNaming("Rider");
    EXPECT_EQ(rider->GetClass(), TestClass("Rider"));
    EXPECT_EQ(rider->GetLoadResult(), kScriptIsMonoBehaviour);
    EXPECT_EQ(rider->GetScriptFullClassName(), "MonoTests.Rider");
    MonoScript* again = ScriptNaming("Rider");
    // Two script objects that name the same class end up with the very same cache, not with equal
    // copies.
    EXPECT_EQ(again->GetScriptCache(), rider->GetScriptCache());

    MonoScript* missing = ScriptNaming("NoSuchScript");
    EXPECT_EQ(missing->GetClass(), nullptr);
    EXPECT_EQ(missing->GetLoadResult(), kScriptMissing);
    // The class name exists, but the lookup is tied to the named assembly and does not fall back
    // to the others.
    MonoScript* wrongAssembly = ScriptNaming("Rider", "MonoTests", "Absent.dll");
    EXPECT_EQ(wrongAssembly->GetLoadResult(), kScriptMissing);
    MonoScript* global = ScriptNaming("Global", "");
    // With an empty namespace the full name has no leading dot.
    EXPECT_EQ(global->GetScriptFullClassName(), "Global");
    for (MonoScript* s : {rider, again, missing, wrongAssembly, global})
        DeleteObjectNow(s);
}

TEST_F(MonoScriptTest, AwakeModeTwoKeepsTheOldCacheUntilRebuilt)
{
    MonoScript* script = ScriptNaming("Rider");
    ScriptCache* riderCache = script->GetScriptCache();
    script->SetScriptIdentity("Settings", "MonoTests", "MonoTestScripts.dll");
    // Changing the identity does not touch the cache, and neither does mode 2, so the script still
    // points to Rider's cache while its name already says Settings. Only Rebuild brings the two
    // together.
    script->OnLoadedOrCreated(2);
    EXPECT_EQ(script->GetScriptCache(), riderCache);
    script->Rebuild();
    EXPECT_EQ(script->GetClass(), TestClass("Settings"));
    EXPECT_EQ(script->GetLoadResult(), kScriptIsScriptableObject);
    DeleteObjectNow(script);
}

TEST_F(MonoScriptTest, LookupsInTheScriptSetSkipAndEraseDestroyedScripts)
{
    // The set holds instance IDs, not pointers, so deleting a script leaves its ID behind until a
    // lookup removes it.
    std::set<int> scripts;
    MonoScript* first = ScriptNaming("Rider");
    MonoScript* second = ScriptNaming("Settings");
    RegisterMonoScript(scripts, first);
    RegisterMonoScript(scripts, second);
    // The new script takes its identity from the class and is added to the set, which therefore
    // has three members. It is created even though Calculator cannot serve as a behaviour.
    MonoScript* made = CreateMonoScriptForClass(scripts, TestClass("Calculator"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetAssemblyName(), "MonoTestScripts.dll");
    EXPECT_EQ(made->GetLoadResult(), kScriptNotDerived);
    EXPECT_EQ(scripts.size(), 3u);

    EXPECT_EQ(FindMonoScriptByClassName(scripts, "Settings"), second);
    EXPECT_EQ(FindMonoScriptByFullName(scripts, "Rider", "MonoTests", "MonoTestScripts.dll"), first);
    EXPECT_EQ(FindMonoScriptByFullName(scripts, "Rider", "Other", "MonoTestScripts.dll"), nullptr);
    EXPECT_EQ(FindMonoScriptByClass(scripts, TestClass("Calculator")), made);
    EXPECT_EQ(FindMonoScriptByClass(scripts, nullptr), nullptr);

    // The ID must be read before the deletion, because the pointer is invalid afterwards.
    const int firstID = first->GetInstanceID();
    DeleteObjectNow(first);
    // A lookup that finds its script may stop before it reaches the dead ID. A name that matches
    // nothing forces the visit that erases it.
    EXPECT_EQ(FindMonoScriptByClassName(scripts, "NotThere"), nullptr); // walks the whole set
    EXPECT_EQ(scripts.count(firstID), 0u);
    EXPECT_EQ(FindMonoScriptByClassName(scripts, "Settings"), second);
    DeleteObjectNow(second);
    DeleteObjectNow(made);
}

TEST_F(MonoScriptTest, ScriptTransfersItsIdentityButNotTheText)
{
    MonoScript* source = ScriptNaming("Rider");
    source->SetName("Rider");
    source->SetScriptTextRaw("class Rider {}");
    std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    MonoScript* target = Create<MonoScript>();
    ReadObjectBytes(bytes, *target);
    EXPECT_STREQ(target->GetName(), "Rider");
    EXPECT_EQ(target->GetScriptFullClassName(), "MonoTests.Rider");
    EXPECT_EQ(target->GetAssemblyName(), "MonoTestScripts.dll");
    // The source had a text, so an empty one in the target shows that it was left out of the
    // written data. The field list below has no entry for it either.
    EXPECT_TRUE(target->GetScriptText().empty());

    TypeTree root;
    TypeTreeBuilder builder(root, 0, target, sizeof(MonoScript));
    target->TransferTypeTree(builder);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> expected = {"m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName",
                                               "m_Namespace", "m_AssemblyName", "m_IsEditorScript"};
    // Comparing the vectors checks the order of the fields as well as their names, so moving a
    // field in the transfer fails here.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(root.m_Version, 4);
    DeleteObjectNow(source);
    DeleteObjectNow(target);
}

TEST_F(MonoScriptTest, TextAssetKeepsValidTextAndStripsInvalidBytes)
{
    TextAsset* asset = Create<TextAsset>();
    asset->SetScriptTextChecked("caf\xC3\xA9");
    EXPECT_EQ(asset->GetScriptText(), "caf\xC3\xA9");
    // Of the five bytes, 0xFF can never occur in UTF-8 and 0x7F is the delete control character.
    // Both are dropped, which leaves the three bytes of "ok~".
    asset->SetScriptTextChecked(std::string("ok\xFF\x7F~", 5));
    EXPECT_EQ(asset->GetScriptText(), "ok~");
    // With true as the second argument the invalid byte is kept, so all four bytes remain.
    asset->SetScriptText(std::string("raw\xFF", 4), true);
    EXPECT_EQ(asset->GetScriptText().size(), 4u);
    DeleteObjectNow(asset);
}

TEST_F(MonoScriptTest, ScriptsReadTextUpToTheFirstNulAndEveryByte)
{
    TextAsset* asset = Create<TextAsset>();
    // The explicit length is needed because a plain literal would end at the zero byte. The 10
    // bytes are 4 for "line", the zero, 4 for "rest" and a final 0x01.
    asset->SetScriptTextRaw(std::string("line\0rest\x01", 10));
    // Both ways from wrapper to asset must give the same results: the cached pointer and the
    // lookup by instance ID.
    for (bool cached : {true, false})
    {
        ScriptingObjectPtr wrapper = WrapperOf(asset, cached);
        EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(CallReader("Text", wrapper))), "line");
        EXPECT_EQ(*static_cast<int*>(mono_object_unbox(CallReader("ByteCount", wrapper))), 10);
        EXPECT_EQ(*static_cast<int*>(mono_object_unbox(CallReader("LastByte", wrapper))), 1);
    }
    // The reader method returns the exception as text here. Searching backwards from position 0
    // can match only at the start, so a result of 0 means that the text begins with the
    // exception's name.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(CallReader("TextOfNull", nullptr))).rfind(
                  "NullReferenceException:", 0),
              0u);
    // A wrapper whose object is gone raises the same exception.
    ScriptingObjectPtr stale = WrapperOf(asset, false);
    // The wrapper is made before the deletion because its ID is read from the living asset. It has
    // no cached pointer, so the call below fails on the ID lookup and does not follow a dangling
    // pointer.
    DeleteObjectNow(asset);
    LogCapture log;
    // An exception that leaves the managed method gives a null result and an entry in the log, so
    // the capture has to exist before the call.
    EXPECT_EQ(CallReader("Text", stale), nullptr);
    EXPECT_TRUE(log.Contains("NullReferenceException"));
}
