#include "Foundation/Memory/MemoryManager.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/TextAsset.h"
#include "Scene/BehaviourManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <mono/metadata/object.h>

using namespace scripting_test;

namespace
{
class BindingFrame : public ScriptSceneTest
{
protected:
    void SetUp() override
    {
        MemoryThreadInitialize();
        ScriptSceneTest::SetUp();
    }
    void TearDown() override
    {
        SetPersistentObjectLoader(nullptr);
        ScriptSceneTest::TearDown();
    }

    static TextAsset* NewAsset(const char* text)
    {
        auto* asset = static_cast<TextAsset*>(Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetScriptTextRaw(text);
        return asset;
    }

    static std::string Text(ScriptingObjectPtr result)
    {
        return result ? ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(result)) : "<no result>";
    }

    static std::string Check(const char* method, std::initializer_list<ScriptArg> args = {})
    {
        return Text(CallStatic("FrameChecks", method, args));
    }
};

TextAsset* gFrameUnloaded = nullptr;
int gFrameLoads = 0;
Object* LoadFrameUnloaded(int instanceID)
{
    if (instanceID != 424242)
        return nullptr;
    ++gFrameLoads;
    return gFrameUnloaded;
}
const PersistentObjectLoader kFrameLoader = {&LoadFrameUnloaded, &LoadFrameUnloaded};
}

TEST_F(BindingFrame, ObjectArgumentsConvertByClassAndResultsComeBackAsTheOneWrapper)
{
    TextAsset* asset = NewAsset("text");
    GameObject& other = CreateGameObject("Other", nullptr);
    // Each asset call: converted, null, wrong class, widened parameter, required null, same
    // wrapper back, null back, persistent reference, null reference.
    EXPECT_EQ(Check("ObjectArguments", {*asset, other}),
              "True | 0 | 0 | True | NullReferenceException:(null) | True | null | True | 0");
    DeleteObjectNow(asset);
}

TEST_F(BindingFrame, DestroyedAndScriptMadeWrappers)
{
    // Made by the script and bound by the engine: a run-time (negative) ID, the engine object's
    // text, one wrapper; an unbound probe and a null one raise with an empty message.
    EXPECT_EQ(Check("CreatedWrapper"),
              "NullReferenceException: | True | made by a script | 16 | True | NullReferenceException:"
              "Object reference not set to an instance of an object");

    // After the engine destroyed it, the wrapper converts to nothing: an optional argument is
    // missing, a required one raises "(null)", `this` raises with an empty message (also for a
    // float getter), and the persistent reference keeps the ID.
    ScriptingObjectPtr probe = CallStatic("FrameChecks", "MakeProbe", {});
    ASSERT_NE(probe, nullptr);
    DeleteObjectNow(static_cast<Object*>(ScriptingObjectGetCachedPtr(probe)));
    EXPECT_EQ(Check("DestroyedWrapper", {probe}),
              "0 | NullReferenceException:(null) | True | NullReferenceException: | NullReferenceException:");
}

TEST_F(BindingFrame, AWrapperOfAnUnloadedAssetConvertsByLoadingIt)
{
    gFrameUnloaded = NewAsset("asset");
    gFrameLoads = 0;
    SetPersistentObjectLoader(&kFrameLoader);
    ScriptingObjectPtr wrapper = ScriptingObjectNew(GetScriptingHost().assemblies.FindEngineClass("TextAsset", false));
    ScriptingObjectSetInstanceID(wrapper, 424242);
    EXPECT_EQ(Text(CallStatic("FrameChecks", "TextAssetToString", {wrapper})), "asset");
    EXPECT_EQ(gFrameLoads, 1);
    DeleteObjectNow(gFrameUnloaded);
}

TEST_F(BindingFrame, NativeDataClassesRaiseGetRefWithoutTheirPointer)
{
    EXPECT_EQ(Check("NativeData", {17}), "NullReferenceException:GetRef | NullReferenceException:GetRef | 17");
}

TEST_F(BindingFrame, PlainArraysCopyInOneBlockAndStringArraysKeepTheirOrder)
{
    EXPECT_EQ(Check("Arrays"), "46 | 0 | NullReferenceException:(null) | 0 | Single[1,-4,6] | Single[] | "
                               "String[<a>,<>,<\xC3\xA9t\xC3\xA9>] | True | NullReferenceException:(null)");
}

TEST_F(BindingFrame, ClassArraysStopAtTheFirstNullElement)
{
    // Six pairs read whole; with a null at index 3 the first three are converted, then it raises.
    EXPECT_EQ(Check("PairArrays"), "6 | NullReferenceException:(null) | 0 | PairObject: 1/10 2/20 3/30 | 0");
}

TEST_F(BindingFrame, FloatColoursBecomeClampedRoundedBytes)
{
    struct Case
    {
        float r, g, b, a;
        const char* bytes;
    };
    // Each byte is trunc(min(max(c, 0), 1) * 255 + 0.5).
    const Case cases[] = {
        {-1.0f, 0.5f, 1.0f, 2.0f, "0,128,255,255"},
        {0.2f, 0.002f, 0.999f, 0.0f, "51,1,255,0"},
        {0.498f, 0.502f, 1.0001f, -0.0f, "127,128,255,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check("Color32Of", {c.r, c.g, c.b, c.a}), c.bytes) << c.bytes;
}

TEST_F(BindingFrame, StructPropertiesGoThroughTheirInternalAccessors)
{
    EXPECT_EQ(Check("StructProperty"), "RGBA(0.250, 0.500, 0.750, 1.000)");
}

TEST_F(BindingFrame, ACallThatRaisesAfterCopyingAnArrayFreesTheCopy)
{
    // The copy is one block while the call holds it, and it is gone after the call raised.
    EXPECT_EQ(Check("CountersAcrossARaise"), "1 | NullReferenceException:(null) | 0");
}

TEST_F(BindingFrame, DisablingABehaviourStopsItsUpdateFromTheNextFrame)
{
    GameObject& gameObject = CreateGameObject("Counter", nullptr);
    MonoBehaviour* counter = AddScript(gameObject, "CountsUpdates");
    ASSERT_NE(counter, nullptr);
    ScriptingObjectPtr wrapper = ObjectToScriptingObject(counter);
    auto updates = [] {
        ScriptingObjectPtr count = CallStatic("CountsUpdatesProbe", "Count", {});
        return count ? *static_cast<int*>(ScriptingObjectUnbox(count)) : -1;
    };
    auto enabled = [&] { return IsBoxedTrue(CallStatic("FrameChecks", "IsEnabled", {wrapper})); };
    const int start = updates();
    GetBehaviourManager().Update();
    EXPECT_EQ(updates(), start + 1);
    EXPECT_TRUE(enabled());

    CallStatic("FrameChecks", "SetEnabled", {wrapper, false});
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(counter->GetEnabled());
    GetBehaviourManager().Update();
    EXPECT_EQ(updates(), start + 1);

    CallStatic("FrameChecks", "SetEnabled", {wrapper, true});
    GetBehaviourManager().Update();
    EXPECT_EQ(updates(), start + 2);
    EXPECT_EQ(Check("EnabledOfNull"), "NullReferenceException:Object reference not set to an instance of an object | "
                                      "NullReferenceException:Object reference not set to an instance of an object");

    // A destroyed behaviour's wrapper raises with an empty message.
    DestroyObjectWithChecks(&gameObject, false);
    EXPECT_EQ(Text(CallStatic("FrameChecks", "TryIsEnabled", {wrapper})), "NullReferenceException:");
}
