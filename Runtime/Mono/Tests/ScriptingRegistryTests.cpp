/*
 * Tests the type and method registries against a running Mono runtime and the test script
 * assembly. The fixture hands them a provider and a factory that pass every call on and count it,
 * so a test can tell a remembered answer from a fresh search and check that method wrappers made
 * and released balance. Each method test builds its own method registry on the fixture's factory
 * and type registry, which therefore outlive it.
 */
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/ScriptingMethodRegistry.h"
#include "Mono/ScriptingTypeRegistry.h"
#include "Mono/Tests/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include <mono/metadata/class.h>

#include <set>

using namespace scripting_test;

namespace
{
// Sits between the type registry and the script host's assemblies. Only a lookup that the registry
// doesn't answer from memory reaches it, so finds counts real searches.
class CountingProvider : public IScriptingTypeProvider
{
public:
    ScriptingClassPtr FindClass(const char* assembly, const char* nameSpace, const char* name) override
    {
        ++finds;
        return GetScriptingHost().assemblies.FindClass(assembly, nameSpace, name);
    }
    int finds = 0;
};

// Counts wrappers made and released around the runtime's factory.
class CountingFactory : public IScriptingMethodFactory
{
public:
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int flags) override
    {
        ScriptingMethodPtr method = inner.FindMethod(klass, name, flags);
        // The comparison adds 1 for a found method and 0 for null, because a miss leaves no
        // wrapper to release. Calls that inner makes on itself don't come back through this class,
        // so they are not counted twice.
        made += method != nullptr;
        return method;
    }
    ScriptingMethodPtr MakeMethodWrapper(MonoMethod* raw) override
    {
        ++made;
        return inner.MakeMethodWrapper(raw);
    }
    void ReleaseMethodWrapper(ScriptingMethodPtr method) override
    {
        ++released;
        releasedSet.insert(method);
        inner.ReleaseMethodWrapper(method);
    }
    ScriptingMethodFactory_Mono inner;
    int made = 0;
    int released = 0;
    // Holds each released pointer once, so a size below released means that some wrapper was
    // released twice.
    std::set<ScriptingMethodPtr> releasedSet;
};

class ScriptingRegistry : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without the
    // runtime.
    void SetUp() override { ASSERT_TRUE(StartRuntime()); }
    CountingProvider provider;
    // Takes the address of provider, which is therefore declared first and destroyed later.
    ScriptingTypeRegistry types{&provider};
    CountingFactory factory;
};
}

TEST_F(ScriptingRegistry, TypeLookupsAreRememberedMissesIncluded)
{
    EXPECT_EQ(types.GetType("MonoTestScripts.dll", "MonoTests", "NoSuchClass"), nullptr);
    EXPECT_EQ(types.GetType("MonoTestScripts.dll", "MonoTests", "NoSuchClass"), nullptr);
    EXPECT_EQ(provider.finds, 1);
    ScriptingClassPtr rider = types.GetType("any.dll", "MonoTests", "Rider");
    EXPECT_EQ(rider, TestClass("Rider"));
    EXPECT_EQ(types.GetTypeFromClass(rider), rider);
    // The provider ignores the assembly name; the core library is searched first.
    EXPECT_NE(types.GetType("OrbelEngine.dll", "System", "String"), nullptr);
    types.Clear();
    types.GetType("MonoTestScripts.dll", "MonoTests", "NoSuchClass");
    // Four searches: the first miss, Rider, String, and the old miss again once Clear had
    // forgotten it. GetTypeFromClass adds none.
    EXPECT_EQ(provider.finds, 4);
}

TEST_F(ScriptingRegistry, MethodLookupWalksBaseClassesUnlessThisClassOnly)
{
    ScriptingMethodRegistry methods(&factory, &types);
    ScriptingClassPtr derived = TestClass("DerivedWithoutUpdate");
    ScriptingMethodPtr update = methods.GetMethod(derived, "Update");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(mono_method_get_class(update->monoMethod), TestClass("BaseWithUpdate"));
    // The base class's method is cached, but a this-class-only lookup must not return it.
    EXPECT_EQ(methods.GetMethod(derived, "Update", kScriptingMethodThisClassOnly), nullptr);
    // Asked a second time so that a remembered miss is checked as well as a fresh one.
    EXPECT_EQ(methods.GetMethod(derived, "Update", kScriptingMethodThisClassOnly), nullptr);
    EXPECT_EQ(methods.GetMethod(derived, "Update"), update);
    EXPECT_EQ(methods.GetMethod(nullptr, "Update"), nullptr);
}

TEST_F(ScriptingRegistry, AFailedInstanceLookupDoesNotHideAStaticMethod)
{
    ScriptingMethodRegistry methods(&factory, &types);
    ScriptingClassPtr staticFoo = TestClass("StaticFoo");
    // Instance lookup first: it misses and records the miss for its own flags only.
    EXPECT_EQ(methods.GetMethod(staticFoo, "Foo", kScriptingMethodInstanceOnly), nullptr);
    ScriptingMethodPtr foo = methods.GetMethod(staticFoo, "Foo", kScriptingMethodStaticOnly);
    ASSERT_NE(foo, nullptr);
    EXPECT_FALSE(foo->isInstance);
    // Both lookups are repeated now that a miss and a hit exist for the same name; neither may
    // replace the other.
    EXPECT_EQ(methods.GetMethod(staticFoo, "Foo", kScriptingMethodInstanceOnly), nullptr);
    EXPECT_EQ(methods.GetMethod(staticFoo, "Foo", kScriptingMethodStaticOnly), foo);
    EXPECT_EQ(methods.GetMethod(staticFoo, "Foo"), foo);
}

TEST_F(ScriptingRegistry, ParameterlessFlagRejectsMethodsWithParameters)
{
    ScriptingMethodRegistry methods(&factory, &types);
    ScriptingClassPtr oneParam = TestClass("OneParam");
    // The restricted lookup comes first, so the miss it leaves must not hide Take from the lookup
    // without flags.
    EXPECT_EQ(methods.GetMethod(oneParam, "Take", kScriptingMethodParameterless), nullptr);
    EXPECT_NE(methods.GetMethod(oneParam, "Take"), nullptr);
}

TEST_F(ScriptingRegistry, ClearReleasesEveryWrapperOnce)
{
    {
        ScriptingMethodRegistry methods(&factory, &types);
        ScriptingClassPtr derived = TestClass("DerivedWithoutUpdate");
        ScriptingMethodPtr update = methods.GetMethod(derived, "Update");
        ASSERT_NE(update, nullptr);
        // Looking up by raw method has to give back the wrapper already made, not a second one for
        // the same MonoMethod.
        EXPECT_EQ(methods.GetMethodFromRaw(update->monoMethod), update);
        methods.GetMethod(TestClass("BaseWithUpdate"), "Update");
        std::vector<ScriptingMethodPtr> all;
        methods.GetMethods(derived, all);
        EXPECT_GE(all.size(), 2u); // Update and the constructors of both classes
        methods.Clear();
        EXPECT_EQ(factory.released, static_cast<int>(factory.releasedSet.size()));
        EXPECT_EQ(factory.released, factory.made);
    }
    // The registry's destructor has now run after an explicit Clear and must not have released
    // anything again.
    EXPECT_EQ(factory.released, factory.made);
}
