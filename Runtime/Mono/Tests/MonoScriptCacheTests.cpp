/*
 * Tests how a managed class is turned into a ScriptCache: its load result, its table of callback
 * methods, the messages logged for unusable methods, and the sharing of one cache per class. A
 * test builds a cache with BuildScriptCache, reads slots by index or methods by name, and gives it
 * back with Release. The slots start with a fixed block of kScriptCallbackSlotCount entries,
 * followed by one for each row of the global message table. That table is shared state, so the
 * fixture empties it around each test. The last test covers the mapping between native class IDs
 * and managed classes.
 */
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/Tests/ScriptingTestSupport.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/NamedObject.h"

#include <gtest/gtest.h>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

using namespace scripting_test;

namespace
{
class MonoScriptCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs without
        // a script runtime.
        ASSERT_TRUE(StartRuntime());
        StartObjectRuntime();
        // With no message rows, the method table of a behaviour is exactly as long as the fixed
        // block, which the first test relies on.
        SetScriptMessageTable({});
    }
    void TearDown() override
    {
        // The table outlives the test, so rows left in it would lengthen the caches built by later
        // ones.
        SetScriptMessageTable({});
        StopObjectRuntime();
    }
    static std::vector<std::string> Messages(const LogCapture& log)
    {
        std::vector<std::string> out;
        for (const ScriptingLogEntry& entry : log.Entries())
            out.push_back(entry.message);
        return out;
    }
};

bool HasMessage(const std::vector<std::string>& messages, const std::string& text)
{
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}
}

TEST_F(MonoScriptCacheTest, BehaviourCallbacksFillTheirFixedSlots)
{
    LogCapture log;
    ScriptCache* cache = BuildScriptCache(TestClass("Rider"), 5);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->loadResult, kScriptIsMonoBehaviour);
    // The table has its full length even where the class lacks a callback. A missing method is a
    // null entry, so slot numbers stay valid for any behaviour.
    ASSERT_EQ(cache->methods.size(), static_cast<size_t>(kScriptCallbackSlotCount));
    ASSERT_NE(cache->GetMethod(kSlotUpdate), nullptr);
    EXPECT_STREQ(ScriptingMethodGetName(cache->GetMethod(kSlotUpdate)), "Update");
    EXPECT_NE(cache->GetMethod(kSlotLateUpdate), nullptr);
    // A Start that returns an enumerator runs as a coroutine: slot 10, not slot 4, silently.
    EXPECT_EQ(cache->GetMethod(kSlotStart), nullptr);
    EXPECT_NE(cache->GetMethod(kSlotCoroutineStart), nullptr);
    EXPECT_EQ(cache->GetMethod(kSlotFixedUpdate), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // OnCollisionEnter is looked up by name in the method map, apart from the slots. An unknown
    // name gives null there and logs nothing that this test checks.
    EXPECT_NE(cache->FindMethod("OnCollisionEnter"), nullptr);
    EXPECT_EQ(cache->FindMethod("NoSuchMethod"), nullptr);
    cache->Release();
}

TEST_F(MonoScriptCacheTest, BadCallbackSignaturesAreLoggedAndLeftEmpty)
{
    LogCapture log;
    // The second argument comes back as the instanceID of each logged entry, checked below, which
    // ties an error to the object that the cache was built for.
    ScriptCache* cache = BuildScriptCache(TestClass("BadCallbacks"), 9);
    EXPECT_EQ(cache->loadResult, kScriptIsMonoBehaviour);
    EXPECT_EQ(cache->GetMethod(kSlotUpdate), nullptr);
    EXPECT_EQ(cache->GetMethod(kSlotFixedUpdate), nullptr);
    EXPECT_EQ(cache->GetMethod(kSlotOnAudioFilterRead), nullptr);
    // A static method is no callback and is not in the method map.
    EXPECT_EQ(cache->GetMethod(kSlotLateUpdate), nullptr);
    EXPECT_EQ(cache->FindMethod("LateUpdate"), nullptr);
    const std::vector<std::string> messages = Messages(log);
    // A rejected signature costs only its own slot: the class still counts as a MonoBehaviour, and
    // each of the three bad methods gets a message of its own.
    EXPECT_TRUE(HasMessage(messages, "Script error (BadCallbacks): Update() can not be a coroutine."));
    EXPECT_TRUE(HasMessage(messages, "Script error (BadCallbacks): FixedUpdate() can not take parameters."));
    EXPECT_TRUE(HasMessage(messages, "Script error (BadCallbacks): OnAudioFilterRead.\n"
                                     "The function must have exactly 2 parameters.\nThe function will be ignored."));
    for (const ScriptingLogEntry& entry : log.Entries())
    {
        EXPECT_EQ(entry.mode, kScriptingLogScriptError);
        EXPECT_EQ(entry.instanceID, 9);
    }
    cache->Release();
}

TEST_F(MonoScriptCacheTest, LoadResultsOfClassesThatCannotBeScripts)
{
    struct Case
    {
        ScriptingClassPtr klass;
        int expected;
    } cases[] = {
        {TestClass("AbstractBehaviour"), kScriptIsAbstract},
        {TestClass("IScriptLike"), kScriptIsInterface},
        {TestClass("GenericBehaviour`1"), kScriptIsGeneric},
        {TestClass("PlainClass"), kScriptNotDerived},
        {TestClass("Settings"), kScriptIsScriptableObject},
        {nullptr, kScriptMissing},
    };
    for (const Case& c : cases)
    {
        // Even a null class yields a cache object that carries the reason, so callers can read
        // loadResult without a null check.
        ScriptCache* cache = BuildScriptCache(c.klass, 0);
        EXPECT_EQ(cache->loadResult, c.expected) << (c.klass ? ScriptingClassGetName(c.klass) : "null");
        // Only results below zero are required to come with an empty method table. For the others
        // the test leaves the table open.
        if (c.expected < 0)
            EXPECT_TRUE(cache->methods.empty());
        cache->Release();
    }
    EXPECT_EQ(ScriptCacheKey(nullptr), "ClassNotFound");
    // The key joins assembly, namespace and class with colons, and the assembly appears without
    // its .dll ending.
    EXPECT_EQ(ScriptCacheKey(TestClass("Rider")), "MonoTestScripts:MonoTests:Rider");
    // An empty class name is replaced by 'Unknown' in the text, and a code without an error text,
    // such as 5, gives an empty string.
    EXPECT_EQ(LogScriptLoadError(kScriptIsAbstract, ""), "The class named 'Unknown' is abstract. The script class can't be abstract!");
    EXPECT_EQ(LogScriptLoadError(kScriptMissing, "X"), "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(LogScriptLoadError(5, "X"), "");
}

TEST_F(MonoScriptCacheTest, DerivedClassMethodHidesTheBaseOne)
{
    ScriptCache* cache = BuildScriptCache(TestClass("DerivedRider"), 0);
    ASSERT_NE(cache->GetMethod(kSlotUpdate), nullptr);
    EXPECT_EQ(ScriptingMethodGetName(cache->GetMethod(kSlotUpdate)), std::string("Update"));
    // Both classes could supply a method called Update, so the name proves nothing. The class that
    // declares the method shows that the derived one was chosen.
    EXPECT_EQ(ScriptingClassGetName(mono_method_get_class(cache->GetMethod(kSlotUpdate)->monoMethod)),
              std::string("DerivedRider"));
    EXPECT_NE(cache->GetMethod(kSlotCoroutineStart), nullptr); // inherited from Rider
    cache->Release();
}

TEST_F(MonoScriptCacheTest, BehavioursOfOneClassShareTheCacheUntilTheLastReleases)
{
    ScriptingClassPtr rider = TestClass("Rider");
    ScriptCache* first = BuildScriptCache(rider, 0);
    first->Retain();
    ScriptCache* second = BuildScriptCache(rider, 0);
    EXPECT_EQ(second, first);
    second->Retain();
    // One build and two Retains make 3, so the second build returned the existing cache without
    // adding a reference. Callers who keep a cache they were handed must retain it themselves.
    EXPECT_EQ(first->referenceCount.load(), 3);
    first->Release();
    EXPECT_EQ(FindScriptCache(first->nameHash, first->key), first);
    // Hash and key are copied out before the last Release, because the cache may no longer exist
    // after it.
    const int hash = first->nameHash;
    const std::string key = first->key;
    second->Release();
    // After the second Release, which matches the second Retain, the cache can no longer be found.
    // The count of 1 from the build alone does not keep it registered.
    EXPECT_EQ(FindScriptCache(hash, key), nullptr);
    ScriptCache* rebuilt = BuildScriptCache(rider, 0);
    EXPECT_EQ(rebuilt->referenceCount.load(), 1);
    rebuilt->Release();
}

TEST_F(MonoScriptCacheTest, EngineMessageHandlersFollowTheParameterRules)
{
    const int namedObject = 130;
    // The rows below use this class ID as their parameter type, so the class has to be registered
    // before the cache is built.
    ASSERT_TRUE(IsClassRegistered(namedObject));
    SetScriptMessageTable({
        {"OnNoParameter", 1, kMessageParameterNone, ""},
        {"OnNoParameterButGiven", 1, kMessageParameterNone, ""},
        {"OnTwo", 1, kMessageParameterInt, ""},
        {"OnEngineObject", 1, namedObject, ""},
        {"OnWrongEngineObject", 1, namedObject, ""},
        {"OnFlag", 1, kMessageParameterBool, ""},
        {"OnAmount", 1, kMessageParameterFloat, ""},
        {"OnCount", 1, kMessageParameterInt, ""},
        {"OnCountWrong", 1, kMessageParameterCollision, ""},
        {"OnAnything", 1, kMessageParameterCollision, ""},
        {"OnNotSent", 0, kMessageParameterNone, ""},
    });
    LogCapture log;
    ScriptCache* cache = BuildScriptCache(TestClass("MessageHandlers"), 3);
    // Row k of the message table owns slot kScriptCallbackSlotCount + k. A rejected handler leaves
    // its slot null instead of closing the gap: OnCountWrong is row 8 and empty, and OnAnything
    // still sits at 9.
    ASSERT_EQ(cache->methods.size(), static_cast<size_t>(kScriptCallbackSlotCount + 11));
    const bool expected[] = {true, false, false, true, false, true, true, true, false, true, false};
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(cache->GetMethod(kScriptCallbackSlotCount + k) != nullptr, expected[k]) << "message " << k;
    const std::vector<std::string> messages = Messages(log);
    EXPECT_TRUE(HasMessage(messages, "Script error: OnNoParameterButGiven\nThe message may not have any parameters.\n"
                                     "The message will be ignored."));
    EXPECT_TRUE(HasMessage(messages, "Script error: OnTwo\nThe message must have 0 or 1 parameters.\n"
                                     "The message will be ignored."));
    EXPECT_TRUE(HasMessage(messages, "Script error: OnWrongEngineObject\nThis message parameter has to be of type: "
                                     "NamedObject\nThe message will be ignored."));
    EXPECT_TRUE(HasMessage(messages, "Script error: OnCountWrong\nThis message parameter has to be of type: "
                                     "Collision\nThe message will be ignored."));
    cache->Release();
}

TEST_F(MonoScriptCacheTest, ClassIDTableMapsEveryClassToItsNearestManagedClass)
{
    ScriptingClassPtr managedObject = GetScriptingHost().assemblies.FindEngineClass("Object", false);
    EXPECT_EQ(ClassIDToScriptingClass(0), managedObject);
    // NamedObject has no managed class of its own: it gets Object's.
    EXPECT_EQ(ClassIDToScriptingClass(130), managedObject);
    // Two IDs, 0 and 130, lead to the managed Object class, but the way back gives only 0. A
    // script class that belongs to no native class gives -1.
    EXPECT_EQ(ScriptingClassToClassIDExact(managedObject), 0);
    EXPECT_EQ(ScriptingClassToClassIDExact(TestClass("Rider")), -1);
    ScriptingObjectPtr made = InstantiateScriptingObjectForClassID(130);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(made), managedObject);
    // The fallback to a nearest class does not extend to every number: for 7777 no object is made.
    EXPECT_EQ(InstantiateScriptingObjectForClassID(7777), nullptr);
}
