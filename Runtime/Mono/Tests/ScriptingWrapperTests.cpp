/*
 * Tests the tie between native objects and their script wrappers: creation, identity, loss of the
 * native side, loading on demand and class mapping. Each test starts a fresh object runtime on top
 * of the Mono runtime, which is started only once, and makes its own assets and deletes them.
 * Expectations are checked from both sides, through the native functions and through static
 * methods of the WrapperChecks script class, because both must agree on when a wrapper counts as
 * null.
 */
#include "Mono/MonoScript.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/Tests/ScriptingTestSupport.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/PPtr.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

using namespace scripting_test;

namespace
{
class ScriptingWrapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartRuntime());
        StartObjectRuntime();
    }
    void TearDown() override
    {
        // The loader is a process-wide setting, so it is taken out before the objects go and can't
        // serve the next test.
        SetPersistentObjectLoader(nullptr);
        StopObjectRuntime();
    }

    // The caller owns the asset and ends it with DeleteObjectNow.
    static TextAsset* NewAsset()
    {
        return static_cast<TextAsset*>(Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Calls a static check of MonoTests.WrapperChecks with up to two objects; answers its bool.
    static bool Check(const char* method, ScriptingObjectPtr a, ScriptingObjectPtr b = nullptr, bool two = false)
    {
        ScriptingInvocation invocation(TestClass("WrapperChecks"), method);
        invocation.Arguments().AddObject(a);
        // The flag, not a null test on b, decides the argument count, so a null second object can
        // still be passed on purpose.
        if (two)
            invocation.Arguments().AddObject(b);
        ScriptingObjectPtr result = invocation.Invoke();
        EXPECT_NE(result, nullptr) << method;
        return IsBoxedTrue(result);
    }
};
}

TEST_F(ScriptingWrapper, AskingTwiceGivesTheSameConnectedWrapper)
{
    TextAsset* asset = NewAsset();
    ScriptingObjectPtr wrapper = ObjectToScriptingObject(asset);
    ASSERT_NE(wrapper, nullptr);
    // From here on every route to the wrapper, whether by object, by instance ID or by GC handle,
    // must lead to the one made above.
    EXPECT_EQ(ObjectToScriptingObject(asset), wrapper);
    EXPECT_EQ(Scripting::ScriptingWrapperFor(asset), wrapper);
    EXPECT_EQ(InstanceIDToScriptingObject(asset->GetInstanceID()), wrapper);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), GetScriptingHost().assemblies.FindEngineClass("TextAsset", false));
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), asset->GetInstanceID());
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), asset);
    EXPECT_EQ(asset->GetCachedScriptingObject(), wrapper);
    EXPECT_NE(asset->GetScriptingGCHandle(), 0u);
    EXPECT_EQ(ScriptingGCHandleGetTarget(asset->GetScriptingGCHandle()), wrapper);

    EXPECT_EQ(ObjectToScriptingObject(nullptr), nullptr);
    EXPECT_EQ(InstanceIDToScriptingObject(0), nullptr);
    // No object has this ID and no loader is set, so there is nothing to wrap.
    EXPECT_EQ(InstanceIDToScriptingObject(123456), nullptr);
    DeleteObjectNow(asset);
}

TEST_F(ScriptingWrapper, ALateConnectionLosesToTheFirst)
{
    TextAsset* asset = NewAsset();
    ScriptingClassPtr klass = GetScriptingHost().assemblies.FindEngineClass("TextAsset", false);
    ScriptingObjectPtr first = ScriptingObjectNew(klass);
    ScriptingObjectPtr second = ScriptingObjectNew(klass);
    EXPECT_EQ(ConnectScriptingObjectToNative(first, asset), first);
    // The second call returns the wrapper already connected instead of its own argument. Callers
    // must therefore go on with the returned wrapper, as second stays without pointer and ID.
    EXPECT_EQ(ConnectScriptingObjectToNative(second, asset), first);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(second), nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(second), 0);
    DeleteObjectNow(asset);
}

TEST_F(ScriptingWrapper, DestroyedObjectsWrapperComparesEqualToNullInScripts)
{
    TextAsset* asset = NewAsset();
    TextAsset* other = NewAsset();
    // Read before the deletion, since the asset can't be asked for it afterwards.
    const int id = asset->GetInstanceID();
    ScriptingObjectPtr wrapper = ObjectToScriptingObject(asset);
    ScriptingObjectPtr otherWrapper = ObjectToScriptingObject(other);
    EXPECT_FALSE(Check("IsNull", wrapper));
    EXPECT_TRUE(Check("IsTrue", wrapper));
    EXPECT_TRUE(Check("Same", wrapper, wrapper, true));
    EXPECT_TRUE(Check("Differ", wrapper, otherWrapper, true));
    EXPECT_TRUE(CompareScriptingObjects(nullptr, nullptr));

    DeleteObjectNow(asset);
    // Deletion clears the cached pointer but leaves the instance ID, so a dead wrapper can still
    // say which object it stood for.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), id);
    EXPECT_FALSE(IsScriptingObjectAlive(wrapper));
    // A dead wrapper equals null and itself, yet not the wrapper of a living object.
    EXPECT_TRUE(CompareScriptingObjects(wrapper, nullptr));
    EXPECT_TRUE(CompareScriptingObjects(wrapper, wrapper));
    EXPECT_FALSE(CompareScriptingObjects(wrapper, otherWrapper));
    EXPECT_TRUE(Check("IsNull", wrapper));
    EXPECT_FALSE(Check("IsTrue", wrapper));
    EXPECT_TRUE(Check("Same", wrapper, wrapper, true));
    EXPECT_FALSE(Check("Same", wrapper, otherWrapper, true));

    ScriptingInvocation idOf(TestClass("WrapperChecks"), "IdOf");
    // The ID is also read from script code, which has to work on a wrapper whose native object is
    // gone.
    idOf.Arguments().AddObject(wrapper);
    ScriptingObjectPtr boxed = idOf.Invoke();
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(*static_cast<int*>(ScriptingObjectUnbox(boxed)), id);
    DeleteObjectNow(other);
}

namespace
{
TextAsset* gUnloadedAsset = nullptr;
int gUnloadedID = 0;
int gLoads = 0;

Object* LoadUnloadedAsset(int instanceID)
{
    // Answers for one ID only; every other ID counts as an asset that can't be found.
    if (instanceID != gUnloadedID)
        return nullptr;
    ++gLoads;
    return gUnloadedAsset;
}
// Both entries of the loader use the same function, so gLoads rises whichever one is called.
const PersistentObjectLoader kLoader = {&LoadUnloadedAsset, &LoadUnloadedAsset};
}

TEST_F(ScriptingWrapper, WrapperOfAnUnloadedAssetIsAliveAndTestingItLoadsTheAsset)
{
    // A wrapper without a cached pointer whose ID names an asset that the loader can bring in.
    gUnloadedAsset = NewAsset();
    gUnloadedID = 987654;
    gLoads = 0;
    SetPersistentObjectLoader(&kLoader);
    ScriptingObjectPtr wrapper = ScriptingObjectNew(GetScriptingHost().assemblies.FindEngineClass("TextAsset", false));
    // The ID differs from the one the asset got at creation, so the wrapper can reach the asset
    // only through the loader.
    ScriptingObjectSetInstanceID(wrapper, gUnloadedID);
    EXPECT_TRUE(IsScriptingObjectAlive(wrapper));
    // One load shows that the test for life went through the loader and asked it once.
    EXPECT_EQ(gLoads, 1);
    EXPECT_FALSE(Check("IsNull", wrapper));
    // The loader returns null for 555, so the same wrapper now counts as dead.
    ScriptingObjectSetInstanceID(wrapper, 555);
    EXPECT_FALSE(IsScriptingObjectAlive(wrapper));
    EXPECT_FALSE(IsScriptingObjectAlive(nullptr));
    DeleteObjectNow(gUnloadedAsset);
}

TEST_F(ScriptingWrapper, ScriptClassesMapToTheirEngineClass)
{
    ScriptAssemblySet& assemblies = GetScriptingHost().assemblies;
    EXPECT_EQ(ScriptingClassToClassID(assemblies.FindEngineClass("TextAsset", false)), TextAsset::kClassID);
    // The engine's Object class gives 0, which is a valid answer; -1 is kept for classes without
    // an engine class and for null.
    EXPECT_EQ(ScriptingClassToClassID(assemblies.FindEngineClass("Object", false)), 0);
    EXPECT_EQ(ScriptingClassToClassID(mono_get_string_class()), -1);
    EXPECT_EQ(ScriptingClassToClassID(TestClass("PlainClass")), -1);
    EXPECT_EQ(ScriptingClassToClassID(nullptr), -1);
}

TEST_F(ScriptingWrapper, RecordWrappersAreMadeOnceHoldTheRecordAddressAndLoseItWithTheRecord)
{
    struct Record
    {
        // Zero means that no wrapper exists yet. The first request stores the GC handle here, and
        // the second finds the wrapper through it.
        ScriptingGCHandle handle = 0;
        int payload = 7;
    } record;
    ScriptingObjectPtr wrapper = GetOrCreateHandleWrapper(&record, TestClass("RecordWrapper"));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(record.handle, 0u);
    EXPECT_EQ(GetOrCreateHandleWrapper(&record, TestClass("RecordWrapper")), wrapper);
    MonoClassField* field = mono_class_get_field_from_name(TestClass("RecordWrapper"), "m_Ptr");
    void* stored = nullptr;
    // Mono copies the field's value into stored, so the field has to be read again after the
    // release to see the change.
    mono_field_get_value(wrapper, field, &stored);
    EXPECT_EQ(stored, &record);
    EXPECT_EQ(GetOrCreateHandleWrapper(nullptr, TestClass("RecordWrapper")), nullptr);
    // The record going away leaves its wrapper with address zero.
    ReleaseHandleWrapper(record.handle);
    mono_field_get_value(wrapper, field, &stored);
    EXPECT_EQ(stored, nullptr);
}
