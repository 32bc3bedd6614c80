/*
 * Tests how an override controller is stored, how it behaves over a base without clips, and how it
 * rejects a base chain that leads back to itself. The stored bytes are put together by hand and
 * read into new objects, so the tests pin the layout independently of the writer. Bases are
 * created first because their instance IDs go into those bytes.
 */
#include "Animator/AnimatorOverrideController.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"

#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "TestSupport/LogCapture.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Adds the four bytes in the machine's own byte order.
void Append(std::vector<uint8_t>& bytes, int32_t word)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&word);
    bytes.insert(bytes.end(), p, p + 4);
}

// The stored form by hand: the name (length, bytes, padding to 4), the base reference, the entry
// count and each entry's two references; read without a file, a reference is an instance ID
// followed by a zero word.
std::vector<uint8_t> StoredOverride(const char* name, int32_t base, const std::vector<std::pair<int32_t, int32_t>>& entries)
{
    std::vector<uint8_t> bytes;
    Append(bytes, int32_t(std::strlen(name)));
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    // The length excludes both the terminator and the padding. "Swapped" takes 4 + 7 = 11 bytes
    // and gets one zero, so the base reference starts at byte 12.
    while (bytes.size() % 4)
        bytes.push_back(0);
    Append(bytes, base);
    Append(bytes, 0);
    Append(bytes, int32_t(entries.size()));
    for (const auto& [original, replacement] : entries)
    {
        Append(bytes, original);
        Append(bytes, 0);
        Append(bytes, replacement);
        Append(bytes, 0);
    }
    return bytes;
}

class AnimatorOverrideControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Motion, &RegisterClass_AnimationClip, &RegisterClass_RuntimeAnimatorController,
                           &RegisterClass_AnimatorOverrideController});
    }
    void TearDown() override { StopSceneRuntime(); }

    // Requires the read to consume the whole buffer, so a field too many or too few is noticed. A
    // mismatch is reported but the controller is still returned. Tests that need OnLoadedOrCreated
    // after reading call it themselves.
    AnimatorOverrideController* Read(const std::vector<uint8_t>& bytes)
    {
        AnimatorOverrideController* controller = CreateObjectFromCode<AnimatorOverrideController>(kDidCreateFromCode);
        EXPECT_EQ(ReadObjectFromMemory(*controller, bytes, 0), bytes.size());
        return controller;
    }
};

TEST_F(AnimatorOverrideControllerTest, TheStoredFormReadsAndWritesBackUnchanged)
{
    AnimatorOverrideController* base = CreateObjectFromCode<AnimatorOverrideController>(kDidCreateFromCode);
    // The clip IDs are compared as numbers, so no clips need to exist. The pair {13, 0} is an
    // entry without a replacement, which must be kept and not dropped.
    const std::vector<uint8_t> bytes = StoredOverride("Swapped", base->GetInstanceID(), {{11, 12}, {13, 0}});
    AnimatorOverrideController* controller = Read(bytes);
    EXPECT_STREQ(controller->GetName(), "Swapped");
    EXPECT_EQ(controller->GetController(), base);
    ASSERT_EQ(controller->GetOverrides().size(), 2u);
    EXPECT_EQ(controller->GetOverrides()[0].m_OriginalClip.GetInstanceID(), 11);
    EXPECT_EQ(controller->GetOverrides()[0].m_OverrideClip.GetInstanceID(), 12);
    EXPECT_EQ(controller->GetOverrides()[1].m_OriginalClip.GetInstanceID(), 13);
    EXPECT_EQ(controller->GetOverrides()[1].m_OverrideClip.GetInstanceID(), 0);
    std::vector<uint8_t> written;
    WriteObjectToMemory(*controller, written, 0);
    EXPECT_EQ(written, bytes);

    TypeTree tree;
    // The same order as the words in StoredOverride: name, base, entries.
    const std::vector<std::string> expected = {"string m_Name", "PPtr<RuntimeAnimatorController> m_Controller", "vector m_Clips"};
    EXPECT_EQ(StoredFields(*controller, tree), expected);
}

// Bases without clips: the clip lists are empty, nothing is stored for any name, and the
// bindings of a base without compiled data stay null while the entries stay.
TEST_F(AnimatorOverrideControllerTest, WithoutACompiledBaseTheEntriesStay)
{
    // This base is an override controller with no base of its own, so the chain ends without any
    // compiled data.
    AnimatorOverrideController* base = CreateObjectFromCode<AnimatorOverrideController>(kDidCreateFromCode);
    AnimatorOverrideController* controller = Read(StoredOverride("Kept", base->GetInstanceID(), {{21, 22}}));
    EXPECT_EQ(controller->GetAsset(), nullptr);
    EXPECT_EQ(controller->GetAnimationSet(), nullptr);
    EXPECT_EQ(controller->GetOverrides().size(), 1u);
    EXPECT_TRUE(controller->GetAnimationClips().empty());
    EXPECT_EQ(controller->StringFromID(5), "");
    // No original clip has this name, so the call must neither add an entry nor alter the count of
    // 1.
    controller->SetClipByName("Anything", PPtr<AnimationClip>(22));
    EXPECT_EQ(controller->GetOverrides().size(), 1u);
    EXPECT_EQ(controller->GetClipByName("Anything", true).GetInstanceID(), 0);
}

TEST_F(AnimatorOverrideControllerTest, AStoredBaseChainBackToItselfIsDroppedOnAwake)
{
    // A loop needs each ID before the other's bytes are written. The first controller is created
    // empty, the second is read with the first as its base, and then the first is read over with
    // the second as its base.
    AnimatorOverrideController* first = CreateObjectFromCode<AnimatorOverrideController>(kDidCreateFromCode);
    AnimatorOverrideController* second = Read(StoredOverride("Second", first->GetInstanceID(), {}));
    ReadObjectFromMemory(*first, StoredOverride("First", second->GetInstanceID(), {}), 0);
    {
        // Limited to this block so that the later calls are not counted with the one message
        // expected here.
        LogCapture log;
        first->OnLoadedOrCreated(kDidLoadFromMainThread);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_NE(log.Message(0).find("leads back to this override controller"), std::string::npos);
    }
    // The loop is cut at the controller being loaded: first loses its base, while second keeps
    // pointing at first.
    EXPECT_EQ(first->GetController(), nullptr);
    // Nothing recurses: the other one still reads through to a base without clips.
    second->OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(second->GetController(), first);
    EXPECT_TRUE(second->GetAnimationClips().empty());

    // Assigning a chain back is refused the same way and changes nothing.
    LogCapture log;
    // With second already based on first, this would make first lead to second and back to first.
    // The base was null before the call and must still be null after it.
    first->SetController(PPtr<RuntimeAnimatorController>(second));
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(first->GetController(), nullptr);
}
} // namespace
