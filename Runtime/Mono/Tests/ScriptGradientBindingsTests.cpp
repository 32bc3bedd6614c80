/*
 * Runs script-side gradients against the native records behind them, through managed probe classes
 * whose answers come back as text to compare. The fixture's helpers build a gradient, sample it,
 * list its keys, reach its native record and run its clean-up. The tests go from evaluation and
 * refused key arrays to the life of the record, which is freed at once on the main thread but
 * queued when the clean-up runs on another. The last one bypasses the script calls and feeds
 * altered stored bytes to a behaviour's gradient field.
 */
#include "Foundation/Animation/Gradient.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptGradientBindings.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/SerializationCommands.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Scene/GameObjectUtility.h"
#include "Transfer/Transfer.h"

#include <gtest/gtest.h>

#include <mono/metadata/class.h>

#include <cstring>
#include <thread>

using namespace scripting_test;

namespace
{
class ScriptGradientTest : public ScriptSceneTest
{
protected:
    // Keys are separated by semicolons: a colour key is "r g b time", an alpha key "alpha time". A
    // null string leaves that half of the gradient at its default keys.
    static ScriptingObjectPtr Make(const char* colors, const char* alphas)
    {
        return CallStatic("GradientProbe", "Make", {colors, alphas});
    }
    static std::string Text(ScriptingObjectPtr result)
    {
        // The cast is unchecked, so only results of probe methods that return a string may come
        // here.
        return ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(result));
    }
    static std::string Samples(ScriptingObjectPtr gradient, const char* times)
    {
        return Text(CallStatic("GradientProbe", "Samples", {gradient, times}));
    }
    static std::string Keys(ScriptingObjectPtr gradient)
    {
        return Text(CallStatic("GradientProbe", "Keys", {gradient}));
    }
    // Reads the native pointer kept inside the managed object. The caller does not own it, and it
    // reads null once the clean-up has run.
    static Gradient* Record(ScriptingObjectPtr gradient)
    {
        return static_cast<Gradient*>(*ScriptRecordPointerAddress(gradient));
    }
    // Runs the managed gradient's clean-up, as its finaliser does.
    static void Cleanup(ScriptingObjectPtr gradient)
    {
        ScriptingInvocation cleanup(ScriptingObjectGetClass(gradient), "Cleanup");
        cleanup.object = gradient;
        cleanup.Invoke();
    }
};
}

TEST_F(ScriptGradientTest, EvaluationAndKeysFollowTheRecordsRules)
{
    struct Case
    {
        const char* colors;
        const char* alphas;
        const char* times;
        const char* samples;
    };
    const Case cases[] = {
        // The default gradient is opaque white everywhere, outside [0, 1] and for NaN too.
        {nullptr, nullptr, "0 0.5 1 -1 2 NaN", "255,255,255,255 255,255,255,255 255,255,255,255 255,255,255,255 255,255,255,255 255,255,255,255"},
        // White to black: half way each channel is 255 + floor(-255 * 128 / 256) = 127.
        {"1 1 1 0;0 0 0 1", nullptr, "0.5 -1 2", "127,127,127,255 255,255,255,255 0,0,0,255"},
        // One red key at 0.3 becomes two keys at 0 and 1: red everywhere.
        {"1 0 0 0.3", nullptr, "0 0.3 1", "255,0,0,255 255,0,0,255 255,0,0,255"},
        // Alpha from opaque to clear, colour untouched.
        {nullptr, "1 0;0 1", "0.5", "255,255,255,127"},
    };
    for (const Case& c : cases)
    {
        ScriptingObjectPtr gradient = Make(c.colors, c.alphas);
        ASSERT_NE(gradient, nullptr);
        // A null key string must not be streamed into the message, hence the empty text in its
        // place.
        EXPECT_EQ(Samples(gradient, c.times), c.samples) << (c.colors ? c.colors : "") << " " << (c.alphas ? c.alphas : "");
    }
    // Keys come back sorted by time, each colour key's alpha as 255; values pass through 8 bits
    // (alpha 0.5: 128 / 255) and times through 16 (0.1: 6554 / 65535).
    EXPECT_EQ(Keys(Make("1 0 0 0.3", nullptr)), "1,0,0,255@0 1,0,0,255@1 | 1@0 1@1");
    // Both arrays are given in descending time order to show the sorting. Time 0.2 returns
    // unchanged because 0.2 * 65535 is exactly 13107, while 0.1 * 65535 is 6553.5 and has to
    // round.
    EXPECT_EQ(Keys(Make("0 0 1 0.8;0 1 0 0.2", "0.5 0.6;1 0.1")), "0,1,0,255@0.2 0,0,1,255@0.8 | 1@0.1000076 0.5019608@0.6");
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptGradientTest, InvalidKeyArraysAreRefusedWithTheirErrors)
{
    struct Case
    {
        const char* method;
        // The text "null" stands for a null array handed to the setter; a null pointer in alphas
        // means the method takes no alpha array at all.
        const char* colors;
        const char* alphas;
        const char* message;
    };
    const char* nine = "0 0 0 0;0 0 0 0.1;0 0 0 0.2;0 0 0 0.3;0 0 0 0.4;0 0 0 0.5;0 0 0 0.6;0 0 0 0.7;0 0 0 0.8";
    const Case cases[] = {
        {"SetColorKeys", nine, nullptr, "Max number of color keys is 8 (given 9)"},
        {"SetColorKeys", "null", nullptr, "SetKeys: Invalid input ColorKey array"},
        // A refused colour array stops the call before the alpha array is looked at.
        {"SetKeys", nine, "null", "Max number of color keys is 8 (given 9)"},
        {"SetKeys", "1 0 0 0", "null", "SetKeys: Invalid input AlphaKey array"},
    };
    for (const Case& c : cases)
    {
        // The log is emptied for each case because exactly one entry is expected below.
        m_Log.Clear();
        ScriptingObjectPtr gradient = Make("0 0 1 0;0 1 0 1", nullptr);
        // Taken before the refused call, to prove that the blue and green keys survive it
        // unchanged.
        const std::string before = Keys(gradient);
        if (c.alphas)
            CallStatic("GradientProbe", c.method, {gradient, c.colors, c.alphas});
        else
            CallStatic("GradientProbe", c.method, {gradient, c.colors});
        // Has to stop the test on failure, since the next lines index the first entry.
        ASSERT_EQ(m_Log.Entries().size(), 1u) << c.message;
        EXPECT_EQ(m_Log.Entries()[0].message, c.message);
        EXPECT_EQ(m_Log.Entries()[0].mode, kScriptingLogError);
        EXPECT_EQ(Keys(gradient), before) << c.message;
    }
}

TEST_F(ScriptGradientTest, CleanupFreesOnceAndOffTheMainThreadLeavesTheFreeToTheMainThread)
{
    // Drains records that earlier work may have queued, so that the counts below belong to this
    // test alone.
    ReleaseQueuedGradientRecords();
    ScriptingObjectPtr gradient = Make(nullptr, nullptr);
    ASSERT_NE(Record(gradient), nullptr);
    Cleanup(gradient);
    EXPECT_EQ(Record(gradient), nullptr);
    Cleanup(gradient); // nothing left to free
    // Zero, because a clean-up on the main thread frees the record directly and queues nothing.
    EXPECT_EQ(ReleaseQueuedGradientRecords(), 0);
    // Without its record every call but the clean-up raises.
    EXPECT_EQ(Samples(gradient, "0.5"), "NullReferenceException: GetRef");

    ScriptingObjectPtr finalised = Make(nullptr, nullptr);
    // Fetched before the thread starts: the clean-up nulls the managed object's pointer, and this
    // copy shows that there was a record to hand over.
    Gradient* record = Record(finalised);
    // Read on the main thread, as the new thread belongs to no domain until it is attached to this
    // one.
    MonoDomain* domain = GetCurrentScriptingDomain();
    std::thread finaliser([&] {
        // Mono requires a thread to be attached before it runs managed code, and detached before
        // it ends.
        AttachCurrentThreadToScripting(domain);
        Cleanup(finalised);
        DetachCurrentThreadFromScripting();
    });
    // The join must precede the checks, and it keeps the locals captured by reference alive while
    // the thread uses them.
    finaliser.join();
    EXPECT_EQ(Record(finalised), nullptr);
    ASSERT_NE(record, nullptr);
    // One record was waiting and is freed here; the second call finds the queue empty.
    EXPECT_EQ(ReleaseQueuedGradientRecords(), 1);
    EXPECT_EQ(ReleaseQueuedGradientRecords(), 0);
}

TEST_F(ScriptGradientTest, StoredKeyCountsAboveEightAreLimitedWhenAFieldIsRead)
{
    static const char* const kTransform[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject("Gradient", kTransform);
    auto* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentToList(behaviour);
    behaviour->SetScript(Script("GradientHolder")->GetInstanceID());
    std::vector<uint8_t> bytes = WriteObjectBytes(*behaviour);
    // The default record was written for the null field: 66 bytes and 2 of padding.
    ASSERT_GE(bytes.size(), 68u);
    // The gradient is the last thing written, so its two count bytes sit just before the two
    // padding bytes: offsets 64 and 65 of the final 68.
    const size_t counts = bytes.size() - 4;
    EXPECT_EQ(bytes[counts], 2);
    EXPECT_EQ(bytes[counts + 1], 2);
    // One count is just over the limit of eight and the other far over it; both must come back as
    // 8.
    bytes[counts] = 9;
    bytes[counts + 1] = 200;
    // The whole buffer is still consumed, because the record has a fixed size whatever its counts
    // say.
    EXPECT_EQ(ReadObjectBytes(bytes, *behaviour), bytes.size());
    ScriptingInvocation keys(TestClass("GradientHolder"), "Keys");
    keys.object = behaviour->GetInstance();
    EXPECT_EQ(Text(keys.Invoke()), "8/8");
}
