/*
 * Checks what an AnimationClip stores, what it loads from good and damaged data, how it derives
 * its range and wraps time, and whom it tells of changes. Most storage tests build a clip, let a
 * SerializedFileWriter turn it into bytes or a file, and read it back through the fixture's
 * helpers as a new object to compare with the first. Several patch bytes at offsets worked out by
 * hand from the field order, so a change to that order or to a field's size means changing those
 * offsets too. The last tests watch the change callback and the links between a motion and its
 * users.
 */
#include "AnimationTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/LevelFile.h"
#include "TestSupport/SceneRuntime.h"

#include "Motivo/Clip/ClipMuscle.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageIdentifier.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace
{
class AnimationClipTest : public AnimationTest
{
protected:
    // Writes the clip as the only object of a file and reads it back as a level does.
    AnimationClip* RoundTrip(AnimationClip& clip, const char* file, std::vector<uint8_t>* data = nullptr)
    {
        // The clip is the file's only object, with ID 1. Asking for the data as well serialises
        // the clip a second time, so whatever a write logs is logged twice.
        SerializedFileWriter writer;
        writer.AddObject(&clip, 1);
        if (data)
            *data = writer.WriteObjectData(clip);
        const std::string path = TempPath(file);
        EXPECT_TRUE(writer.WriteToFile(path));
        return ReadBack(path);
    }
    AnimationClip* ReadBack(const std::string& path)
    {
        // Null covers a failed load, a wrong object count and an object of another class, so the
        // callers assert on the result before they use it.
        std::vector<Object*> objects = ReadLevelFile(path);
        return objects.size() == 1 ? dynamic_cast<AnimationClip*>(objects[0]) : nullptr;
    }
    // A file holding the given bytes as the clip's data.
    AnimationClip* ReadRaw(const std::vector<uint8_t>& data, const char* file)
    {
        // The bytes go into the file as they are, without passing through a clip's own writing.
        // That is how a test gets to load data no clip would write, such as hostile counts or a
        // flag that contradicts the lists.
        SerializedFileWriter writer;
        writer.AddRawObject(1, AnimationClip::kClassID, data);
        const std::string path = TempPath(file);
        EXPECT_TRUE(writer.WriteToFile(path));
        return ReadBack(path);
    }

    // Rotation, position, scale, float and reference curves, an event and a generic binding.
    AnimationClip& MakeFullClip()
    {
        // Every list gets different content, so a field read from the wrong place shows up as a
        // wrong value and not as a lucky match. The tests depend on the exact numbers and on the
        // four-letter name, which fixes the byte offsets used below.
        AnimationClip& clip = NewClip("Lean");
        QuaternionCurve rotation;
        rotation.path = "Body/Body Front Bone";
        // The quaternions are turns about z, with z = sin(half) and w = cos(half): 0.1736 is sin
        // 10°, a turn of 20°, and 0.3420 is sin 20°, a turn of 40°.
        rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf{0, 0, 0.17364818f, 0.98480775f}));
        rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.3f, Quaternionf{0, 0, 0.34202015f, 0.93969262f}));
        clip.GetRotationCurves().push_back(rotation);
        Vector3Curve position;
        position.path = "Wheel";
        position.curve.AddKey(KeyframeTpl<Vector3f>(0.1f, Vector3f{1, 2, 3}));
        clip.GetPositionCurves().push_back(position);
        Vector3Curve scale;
        scale.path = "Body";
        scale.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f{1, 1, 1}));
        // Set so that the round trip has a wrap setting of the curve to keep, besides its keys.
        scale.curve.SetPostInfinityInternal(kCurveWrapRepeat);
        clip.GetScaleCurves().push_back(scale);
        FloatCurve field;
        field.path = "Body/Body Front Bone";
        field.attribute = "m_Stiffness";
        field.classID = RigFields::kClassID;
        field.curve = MakeFloatCurve(0.0f, 1.0f, 0.5f, 2.0f);
        clip.GetFloatCurves().push_back(field);
        PPtrCurve reference;
        reference.path = "Wheel";
        reference.attribute = "m_Sprite";
        reference.classID = 212;
        // The clip refers to itself because it is the only object in the file, so the reference
        // has something to resolve to after loading.
        reference.curve.push_back(PPtrKeyframe{0.25f, PPtr<Object>(&clip)});
        clip.GetPPtrCurves().push_back(reference);
        AnimationEvent event;
        event.time = 0.2f;
        event.functionName = "Lean";
        event.data = "forward";
        event.floatParameter = 1.5f;
        event.intParameter = 3;
        event.messageOptions = 1;
        event.objectReferenceParameter = PPtr<Object>(&clip);
        clip.GetEvents().push_back(event);
        GenericBinding binding;
        binding.path = 11;
        binding.attribute = 2;
        binding.classID = 4;
        binding.customType = 8;
        binding.isPPtrCurve = 1;
        clip.GetBindingConstant().genericBindings.push_back(binding);
        clip.SetSampleRate(30.0f);
        clip.SetWrapMode(2);
        clip.SetBounds(AABB{Vector3f{1, 0, 0}, Vector3f{0, 2, 0}});
        return clip;
    }
};

// The cast gives a signed count, which can be compared with plain int literals without a sign
// mismatch.
int CountLogged(const char* text)
{
    return int(LogCapture::CountContaining(text));
}
} // namespace

TEST_F(AnimationClipTest, StoresItsSeventeenFieldsInOrder)
{
    AnimationClip& clip = NewClip("Idle");
    TypeTree tree;
    // The order matters as much as the names: it is the order of the bytes, on which the offsets
    // in the tests below rest.
    const std::vector<std::string> expected = {
        "string m_Name", "int m_AnimationType", "bool m_Compressed", "bool m_UseHighQualityCurve",
        "vector m_RotationCurves", "vector m_CompressedRotationCurves", "vector m_PositionCurves", "vector m_ScaleCurves",
        "vector m_FloatCurves", "vector m_PPtrCurves", "float m_SampleRate", "int m_WrapMode", "AABB m_Bounds",
        "unsigned int m_MuscleClipSize", "ClipMuscleConstant m_MuscleClip", "AnimationClipBindingConstant m_ClipBindingConstant",
        "vector m_Events"};
    EXPECT_EQ(StoredFields(clip, tree), expected);
    EXPECT_EQ(tree.m_Version, 4);
    const char* paths[] = {"m_RotationCurves.Array.data.curve.m_Curve.Array.data.value.w", "m_RotationCurves.Array.data.path",
                           "m_CompressedRotationCurves.Array.data.m_Slopes.m_Range", "m_FloatCurves.Array.data.script.m_PathID",
                           "m_PPtrCurves.Array.data.curve.Array.data.value", "m_Bounds.m_Extent.z",
                           "m_ClipBindingConstant.genericBindings.Array.data.isPPtrCurve",
                           "m_ClipBindingConstant.pptrCurveMapping.Array.data", "m_Events.Array.data.messageOptions"};
    // Nested fields are looked up by path, since the list above covers only the top level.
    // Streaming the path names the missing one on failure.
    for (const char* path : paths)
        EXPECT_NE(FindTypeTreeNodeByPath(tree, path), nullptr) << path;
    const TypeTree* center = FindTypeTreeNodeByPath(tree, "m_Bounds.m_Center");
    ASSERT_NE(center, nullptr);
    EXPECT_TRUE(center->m_MetaFlag & 0x200000);
    // The class ID of a binding takes two bytes in the file, so only 0 to 65535 can be stored
    // there.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_ClipBindingConstant.genericBindings.Array.data.classID")->m_Type, "UInt16");
}

TEST_F(AnimationClipTest, WriteThenReadKeepsCurvesEventsAndBindings)
{
    AnimationClip& clip = MakeFullClip();
    AnimationClip* read = RoundTrip(clip, "full");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "Lean");
    ASSERT_EQ(read->GetRotationCurves().size(), 1u);
    const QuaternionCurve& rotation = read->GetRotationCurves()[0];
    EXPECT_EQ(rotation.path, "Body/Body Front Bone");
    ASSERT_EQ(rotation.curve.GetKeyCount(), 2);
    // Exact comparison is right here: an uncompressed clip stores its floats unchanged. The
    // compressed test below needs tolerances instead.
    EXPECT_EQ(rotation.curve.GetKey(1).time, 0.3f);
    EXPECT_EQ(rotation.curve.GetKey(1).value.z, 0.34202015f);
    ASSERT_EQ(read->GetPositionCurves().size(), 1u);
    EXPECT_EQ(read->GetPositionCurves()[0].curve.GetKey(0).value.y, 2.0f);
    EXPECT_EQ(read->GetScaleCurves()[0].curve.GetPostInfinityInternal(), int(kCurveWrapRepeat));
    ASSERT_EQ(read->GetFloatCurves().size(), 1u);
    const FloatCurve& field = read->GetFloatCurves()[0];
    EXPECT_EQ(field.attribute, "m_Stiffness");
    EXPECT_EQ(field.classID, RigFields::kClassID);
    EXPECT_EQ(field.curve.GetKey(1).value, 2.0f);
    // The hash is not among the values the test set; a freshly read curve has to start with 0.
    EXPECT_EQ(field.hash, 0u);
    ASSERT_EQ(read->GetPPtrCurves().size(), 1u);
    ASSERT_EQ(read->GetPPtrCurves()[0].curve.size(), 1u);
    EXPECT_EQ(read->GetPPtrCurves()[0].curve[0].time, 0.25f);
    // The reference to the clip itself comes back as the read clip.
    EXPECT_EQ(read->GetPPtrCurves()[0].curve[0].value.GetInstanceID(), read->GetInstanceID());
    ASSERT_EQ(read->GetEvents().size(), 1u);
    const AnimationEvent& event = read->GetEvents()[0];
    EXPECT_EQ(event.functionName, "Lean");
    EXPECT_EQ(event.data, "forward");
    EXPECT_EQ(event.floatParameter, 1.5f);
    EXPECT_EQ(event.intParameter, 3);
    EXPECT_EQ(event.messageOptions, 1);
    EXPECT_EQ(event.objectReferenceParameter.GetInstanceID(), read->GetInstanceID());
    ASSERT_EQ(read->GetBindingConstant().genericBindings.size(), 1u);
    const GenericBinding& binding = read->GetBindingConstant().genericBindings[0];
    EXPECT_EQ(binding.path, 11u);
    EXPECT_EQ(binding.classID, 4);
    EXPECT_EQ(binding.customType, 8);
    EXPECT_EQ(binding.isPPtrCurve, 1);
    EXPECT_EQ(read->GetSampleRate(), 30.0f);
    EXPECT_EQ(read->GetWrapMode(), 2);
    EXPECT_EQ(read->GetBounds().m_Extent.y, 2.0f);
    EXPECT_TRUE(read->IsLegacy());
}

TEST_F(AnimationClipTest, ACompressedClipIgnoresItsPlainCurvesAndWarnsOnceOfNegativeTimes)
{
    AnimationClip& clip = MakeFullClip();
    // Two curves start before zero, so a single warning per write shows that the warning is given
    // per clip and not per curve.
    for (float start : {-0.5f, -0.2f})
    {
        QuaternionCurve early;
        early.path = "Wheel";
        early.curve.AddKey(KeyframeTpl<Quaternionf>(start, Quaternionf{0, 0, 0, 1}));
        early.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf{0, 0, 0, 1}));
        clip.GetRotationCurves().push_back(early);
    }
    clip.SetCompressed(true);
    LogCapture log;
    std::vector<uint8_t> compressedData;
    AnimationClip* read = RoundTrip(clip, "compressed", &compressedData);
    EXPECT_EQ(CountLogged("Animation Clip Lean contains negative time keys."), 2); // the file write and the data copy: once each
    ASSERT_NE(read, nullptr);
    // The full clip's own curve comes first, then the two added above, so index 2 is the one
    // starting at -0.2.
    ASSERT_EQ(read->GetRotationCurves().size(), 3u);
    const QuaternionCurve& lean = read->GetRotationCurves()[0];
    EXPECT_EQ(lean.path, "Body/Body Front Bone");
    ASSERT_EQ(lean.curve.GetKeyCount(), 2);
    // Compression loses precision in both times and values, hence the tolerances: 0.006 s on the
    // time and 0.002 on the quaternion component.
    EXPECT_NEAR(lean.curve.GetKey(1).time, 0.3f, 0.006f);
    EXPECT_NEAR(lean.curve.GetKey(1).value.z, 0.34202015f, 0.002f);
    EXPECT_EQ(read->GetRotationCurves()[2].curve.GetKeyCount(), 2);

    // The same clip stored uncompressed, with the flag set afterwards: the plain list is read and
    // dropped, and the (empty) compressed list gives the rotation curves.
    clip.SetCompressed(false);
    // Drops the two curves with negative times and keeps the one from the full clip, so the plain
    // list is not empty when the flag says to ignore it.
    clip.GetRotationCurves().resize(1);
    SerializedFileWriter writer;
    std::vector<uint8_t> plain = writer.WriteObjectData(clip);
    // The sum is 12, the first of the bools that follow the type. The assertion below checks that
    // the byte is still 0 before it is changed, which catches a layout that has moved.
    const size_t flag = 4 + 4 + 4; // name length and "Lean", the type
    ASSERT_EQ(plain[flag], 0);
    plain[flag] = 1;
    AnimationClip* flagged = ReadRaw(plain, "flagged");
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(flagged->GetRotationCurves().empty());
    // The later fields only come out right if the ignored plain list was read to its end. Skipping
    // it without moving on would shift everything after it.
    EXPECT_EQ(flagged->GetPositionCurves().size(), 1u);
    EXPECT_EQ(flagged->GetEvents().size(), 1u);
}

TEST_F(AnimationClipTest, AnEmptyClipWritesAFullMuscleRecordAndReadsBackWithoutRuntimeAsset)
{
    // An empty name leaves just its four-byte length, with no characters or padding to count.
    AnimationClip& clip = NewClip("");
    SerializedFileWriter writer;
    const std::vector<uint8_t> data = writer.WriteObjectData(clip);
    // Independently: name 4, type 4, bools 4, five empty curve lists 4 each plus the compressed
    // one, rate, wrap mode, six bounds floats, the size, the muscle record, two empty binding
    // lists and the events. The muscle record: 400 words of pose, xforms, speed, clip and
    // settings (as its own test counts) and 12 bytes of flags.
    const size_t muscle = ((12 + 8 + 1 + 4 * 14 + 2 * (12 + 1 + 20 + 4) + 1 + 52) + 5 * 12 + 4 + 9 + 6 + 135 + 1) * 4 + 12;
    EXPECT_EQ(data.size(), 4 + 4 + 4 + 6 * 4 + 4 + 4 + 24 + 4 + muscle + 8 + 4);
    AnimationClip* read = RoundTrip(clip, "empty");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMuscleClipSize(), 0u);
    EXPECT_EQ(read->GetRuntimeAsset(), nullptr);
    // With no curve and no event to take a range from, the clip reports 0 to 1, so its length is 1
    // and not zero.
    EXPECT_EQ(read->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(read->GetLength(), 1.0f);
}

TEST_F(AnimationClipTest, StoredTypesOutsideOneToThreeLoadAsLegacyWithoutMuscleData)
{
    // One value below the accepted range, one inside it and one above. The two outside load as
    // type 1 and lose the muscle size; 2 stays as it is.
    for (int type : {0, 2, 7})
    {
        SCOPED_TRACE(type);
        AnimationClip& clip = NewClip("Baked");
        clip.SetAnimationType(type);
        SerializedFileWriter writer;
        std::vector<uint8_t> data = writer.WriteObjectData(clip);
        // A stored muscle size: the field before the muscle record.
        const size_t sizeField = 4 + 8 + 4 + 4 + 6 * 4 + 4 + 4 + 24;
        const uint32_t size = 2048;
        std::memcpy(data.data() + sizeField, &size, 4);
        AnimationClip* read = ReadRaw(data, ("baked" + std::to_string(type)).c_str());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetAnimationType(), type == 2 ? 2 : 1);
        // The runtime asset exists exactly when the type was kept, so the same stored size gives
        // an asset for type 2 and none for 0 and 7.
        EXPECT_EQ(read->GetRuntimeAsset() != nullptr, type == 2);
        EXPECT_EQ(read->GetMuscleClipSize(), type == 2 ? size : 0u);
    }
}

TEST_F(AnimationClipTest, DataThatDoesNotFitLoadsWithoutCurvesAndOneErrorNamingTheClip)
{
    AnimationClip& clip = MakeFullClip();
    SerializedFileWriter writer;
    const std::vector<uint8_t> data = writer.WriteObjectData(clip);
    struct Case
    {
        const char* name;
        size_t at;          // a stored count to make hostile, or SIZE_MAX to cut the data
        uint32_t value;
    };
    // The rotation list's count follows the name, type and bools; its first key count follows it.
    const Case cases[] = {{"rotation curves", 16, 0x7FFFFFFF}, {"rotation keys", 20, 0x10000000}, {"cut", SIZE_MAX, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the cases do not add up.
        std::vector<uint8_t> bad = data;
        if (c.at == SIZE_MAX)
            bad.resize(bad.size() / 2);
        else
            std::memcpy(bad.data() + c.at, &c.value, 4);
        LogCapture log;
        AnimationClip* read = ReadRaw(bad, (std::string("bad ") + c.name).c_str());
        ASSERT_NE(read, nullptr);
        // A failed read is all or nothing. The cut comes far behind the rotation list, so those
        // curves were still present in the data, yet the clip ends up without them instead of half
        // filled.
        EXPECT_TRUE(read->GetRotationCurves().empty());
        EXPECT_TRUE(read->GetFloatCurves().empty());
        EXPECT_TRUE(read->GetEvents().empty());
        EXPECT_EQ(CountLogged("The animation clip 'Lean' does not fit its stored data"), 1);
    }
}

// The range spans the curves' keys and the events, and is cached, so each edit made straight to a
// list needs ClipWasModified before it shows.
TEST_F(AnimationClipTest, RangeLengthAndWrappedTimes)
{
    AnimationClip& events = NewClip("Events");
    AnimationEvent event;
    event.time = 3.0f;
    events.GetEvents().push_back(event);
    EXPECT_EQ(events.GetRange(), std::make_pair(3.0f, 3.0f));
    EXPECT_EQ(events.GetLength(), 3.0f);
    FloatCurve field;
    field.curve = MakeFloatCurve(1.0f, 0.0f, 2.0f, 1.0f);
    events.GetFloatCurves().push_back(field);
    EXPECT_EQ(events.GetRange(), std::make_pair(3.0f, 3.0f)); // cached until the clip changes
    events.ClipWasModified();
    // The curve runs from 1 to 2 and the event is at 3, so together they give 1 to 3.
    EXPECT_EQ(events.GetRange(), std::make_pair(1.0f, 3.0f));

    AnimationClip& references = NewClip("References");
    references.SetSampleRate(10.0f);
    PPtrCurve reference;
    reference.curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>()});
    reference.curve.push_back(PPtrKeyframe{2.0f, PPtr<Object>()});
    references.GetPPtrCurves().push_back(reference);
    // The last reference is held for one sample: 2.0 + 1 / 10 = 2.1.
    EXPECT_FLOAT_EQ(references.GetRange().second, 2.1f);

    // Wrapping into a clip of length 3 (the events clip's range stop).
    struct Case
    {
        int mode;
        float time;
        float wrapped;
    };
    // Modes 1 and 8 clamp, 2 repeats and 4 goes back and forth. With a length of 3, repeating
    // takes 4 to 4 - 3 = 1 and -1 to 2, while going back and forth takes 4 to 6 - 4 = 2 and 7 to 7
    // - 6 = 1. Clamping -1 gives 0 although the first key is at 1, so the range's start plays no
    // part. The 0 row leaves the time alone.
    const Case cases[] = {{1, 4.0f, 3.0f}, {8, -1.0f, 0.0f}, {2, 4.0f, 1.0f}, {2, -1.0f, 2.0f}, {4, 4.0f, 2.0f}, {4, 7.0f, 1.0f}, {0, 5.0f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(events.WrapTime(c.time, c.mode), c.wrapped) << c.mode << " " << c.time;
    events.SetWrapMode(2);
    // Without a mode argument the clip's own wrap mode applies, here 2, so 4 becomes 1 as in the
    // table.
    EXPECT_FLOAT_EQ(events.WrapTime(4.0f), 1.0f);
    // A stored sample rate of 0 leaves the last reference holding for ever: nothing wraps.
    references.SetSampleRate(0.0f);
    // The range was cached above with its stop at 2.1. Without this call the new sample rate would
    // have no effect and 5 would still be wrapped.
    references.ClipWasModified();
    EXPECT_EQ(references.WrapTime(5.0f, 2), 5.0f);
    EXPECT_EQ(references.WrapTime(5.0f, 4), 5.0f);
}

namespace
{
// What one call of the clip-changed callback saw: whether the clip pointer was null, which marks
// destruction, and how many states were still in the list.
struct ClipChange
{
    bool destroyed;
    int states;
};
// The callback is a plain function pointer and cannot capture the test, so its records go into a
// global that the test empties before use.
std::vector<ClipChange> gClipChanges;
void RecordClipChange(AnimationClip* clip, AnimationClip::AnimationStateList& states)
{
    // Counted during the call, because the list may be gone by the time the test looks.
    int count = 0;
    for (auto* node = states.front(); node != states.end(); node = node->GetNext())
        ++count;
    gClipChanges.push_back({clip == nullptr, count});
}
} // namespace

TEST_F(AnimationClipTest, DestroyingAPlayedClipTellsItsStatesFirst)
{
    AnimationClip& clip = NewClip("Played");
    // Bare list nodes are enough: the callback only walks the list and never looks at a state.
    ListNode<AnimationState> first;
    ListNode<AnimationState> second;
    clip.GetAnimationStates().push_back(first);
    clip.GetAnimationStates().push_back(second);
    gClipChanges.clear();
    AnimationClip::SetClipChangedCallback(&RecordClipChange);
    // The first record comes from an ordinary change, which passes the clip itself. Deleting then
    // adds the second, with a null clip.
    clip.ClipWasModified(false);
    DeleteObjectNow(&clip);
    ASSERT_EQ(gClipChanges.size(), 2u);
    EXPECT_FALSE(gClipChanges[0].destroyed);
    EXPECT_TRUE(gClipChanges[1].destroyed);
    // Both nodes are still linked when the callback runs, so the states can be reached one last
    // time. They are unlinked only afterwards, as the next two checks show, and the nodes outlive
    // the clip without pointing into it.
    EXPECT_EQ(gClipChanges[1].states, 2);
    EXPECT_FALSE(first.IsInList());
    EXPECT_FALSE(second.IsInList());
}

TEST_F(AnimationClipTest, UsersHearOfChangesAndMayUnlinkMeanwhile)
{
    AnimationClip& clip = NewClip("Shared");
    clip.NotifyUsers(kOnDidModifyMotion); // no users: nothing happens
    // Clips serve as the users here only because a DependencyList needs an owning object.
    AnimationClip& userA = NewClip("A");
    AnimationClip& userB = NewClip("B");
    DependencyList linksA(&userA);
    DependencyList linksB(&userB);
    clip.LinkUser(linksA);
    clip.LinkUser(linksB);
    EXPECT_EQ(clip.GetUsers().GetSize(), 2);
    // Links go both ways, so clearing the user's list also removes its entry from the clip's
    // users, leaving one of two.
    linksA.Clear();
    EXPECT_EQ(clip.GetUsers().GetSize(), 1);
    clip.NotifyUsers(kOnDidModifyMotion);
    // The remaining entry must be B's: clearing A's list takes out A's link and no other.
    EXPECT_EQ(clip.GetUsers().GetOtherOwner(0), &userB);
}
