/*
 * Tests the avatar object from its empty state through taking over a constant, being written and
 * read back, and being destroyed. A probe class links itself into an avatar's user list, and its
 * message handler appends to the global gHeard, so tests can check who was told, in which order,
 * and whether the constant was still readable then. The reading tests write an avatar to bytes, in
 * some cases patch single words, and load the result through a temporary level file.
 */
#include "Animator/Avatar.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Memory/CopyBlob.h"

#include "TestSupport/MotivoTestAvatar.h"
#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/DependencyList.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/LevelFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// A test user of an avatar: it links one node into the avatar's users and records what it hears.
class AvatarUserProbe : public NamedObject
{
    ORBEL_CLASS(AvatarUserProbe, NamedObject, 229)
    AvatarUserProbe(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Link(this) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();

    DependencyNode m_Link;
    // Set by NewUser and not transferred. The handler follows it without a check, so it must be
    // set before the avatar sends its first message.
    Avatar* m_Avatar = nullptr;
};
ORBEL_DECLARE_CLASS_ENTRY(AvatarUserProbe);

namespace
{
struct Heard
{
    std::string user;
    int nodeCount; // the avatar skeleton's node count as the user read it, -1 without constant
};
// Global because the handler is a plain function without access to the fixture. It outlives a
// test, so SetUp empties it.
std::vector<Heard> gHeard;

void HearAvatarChange(Object* receiver, int, MessageData&)
{
    // The cast holds because the handler is registered for this class's ID alone.
    AvatarUserProbe* probe = static_cast<AvatarUserProbe*>(receiver);
    const motivo::AvatarConstant* constant = probe->m_Avatar->GetAsset();
    // Reading the constant here is what animators do; the sanitizer sees freed memory.
    gHeard.push_back({probe->GetName(), constant ? int(constant->m_AvatarSkeleton->m_Count) : -1});
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AvatarUserProbe, &AvatarUserProbe::InitializeClass, nullptr, nullptr)

template<class TransferFunction> void AvatarUserProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AvatarUserProbe)

void AvatarUserProbe::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyAvatar, &HearAvatarChange, 0);
}

namespace
{
class AvatarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHeard.clear();
        StartSceneRuntime({&RegisterClass_Avatar, &RegisterClass_AvatarUserProbe});
    }
    void TearDown() override { StopSceneRuntime(); }

    Avatar& NewAvatar(const char* name)
    {
        Avatar* avatar = CreateObjectFromCode<Avatar>(kDidCreateFromCode);
        avatar->SetName(name);
        return *avatar;
    }
    // The test constant given to a new avatar, with a table of path texts.
    Avatar& NewFilledAvatar(const char* name, const Avatar::TOSMap& tos = {{7, "Hips/Spine/Head"}, {3, "Hips"}, {5, "Hips/Spine"}})
    {
        Avatar& avatar = NewAvatar(name);
        motivo::memory::ChainedAllocator source(4096);
        // The source allocator ends with this function, so the avatar must hold its own copy of
        // the constant, not a pointer into it.
        avatar.SetAsset(*motivo_test::BuildTestAvatarConstant(source), tos);
        return avatar;
    }
    AvatarUserProbe& NewUser(const char* name, Avatar& avatar)
    {
        AvatarUserProbe* user = CreateObjectFromCode<AvatarUserProbe>(kDidCreateFromCode);
        user->SetName(name);
        user->m_Avatar = &avatar;
        user->m_Link.Attach(avatar.GetUsers());
        return *user;
    }
    std::string TempPath(const char* name) const
    {
        // The process ID keeps test processes running side by side from writing the same file.
        return std::string(testing::TempDir()) + "/avatar-" + std::to_string(getpid()) + "-" + name;
    }
    Avatar* ReadRaw(const std::vector<uint8_t>& data, const char* file)
    {
        // Wraps the bytes as the only object of a level file, so they pass through the normal
        // loading path. The result is null unless exactly one object comes back and it is an
        // Avatar.
        SerializedFileWriter writer;
        writer.AddRawObject(1, Avatar::kClassID, data);
        const std::string path = TempPath(file);
        // EXPECT rather than ASSERT, since ASSERT macros can only be used in functions returning
        // void.
        EXPECT_TRUE(writer.WriteToFile(path));
        std::vector<Object*> objects = ReadLevelFile(path);
        std::remove(path.c_str());
        return objects.size() == 1 ? dynamic_cast<Avatar*>(objects[0]) : nullptr;
    }
};

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    // memcpy because the offset need not be aligned for a uint32_t. The caller must keep at + 4
    // within the data.
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word)
{
    std::memcpy(bytes.data() + at, &word, 4);
}
} // namespace

TEST_F(AvatarTest, AnAvatarWithoutConstantAnswersNeutrally)
{
    Avatar& avatar = NewAvatar("Empty");
    EXPECT_EQ(avatar.GetClassID(), 90);
    EXPECT_FALSE(avatar.IsValid());
    EXPECT_FALSE(avatar.IsHuman());
    EXPECT_FALSE(avatar.HasRootMotion());
    // The neutral scale is 1, so multiplying by it changes nothing, while heights are 0 and a
    // missing node is -1.
    EXPECT_EQ(avatar.GetHumanScale(), 1.0f);
    EXPECT_EQ(avatar.GetLeftFeetBottomHeight(), 0.0f);
    EXPECT_EQ(avatar.GetHumanSkeletonIndex(0), -1);
    EXPECT_EQ(avatar.GetAvatarSize(), 0u);
    EXPECT_TRUE(avatar.GetTOS().empty());
}

TEST_F(AvatarTest, SetAssetAdoptsOneImageAndTellsEveryUser)
{
    Avatar& avatar = NewAvatar("Rider");
    AvatarUserProbe& first = NewUser("first", avatar);
    NewUser("second", avatar);
    motivo::memory::ChainedAllocator source(4096);
    motivo::AvatarConstant* constant = motivo_test::BuildTestAvatarConstant(source);
    avatar.SetAsset(*constant, {{3, "Hips"}});

    motivo::memory::ChainedAllocator images(4096);
    size_t imageLength = 0;
    // A second copy made here gives the length of the constant as one block, which the avatar must
    // report as its size.
    ASSERT_NE(motivo::memory::CopyBlob(*constant, images, &imageLength), nullptr);
    EXPECT_EQ(avatar.GetAvatarSize(), imageLength);
    ASSERT_NE(avatar.GetAsset(), nullptr);
    EXPECT_NE(avatar.GetAsset(), constant);
    EXPECT_EQ(avatar.GetTOS().at(3), "Hips");
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].user, "second"); // last user first
    EXPECT_EQ(gHeard[1].user, "first");
    EXPECT_EQ(gHeard[1].nodeCount, 4);
    (void)first;

    EXPECT_TRUE(avatar.IsValid());
    EXPECT_TRUE(avatar.IsHuman());
    EXPECT_TRUE(avatar.HasRootMotion());
    EXPECT_EQ(avatar.GetHumanScale(), 1.75f);
    // Pairs of a bone and the node expected for it; bones without a node and the index -1 both
    // answer -1.
    const std::pair<int, int> bones[] = {{0, 0}, {7, 1}, {10, 2}, {11, -1}, {24, 2}, {25, -1}, {39, -1}, {53, -1}, {54, -1}, {-1, -1}};
    for (auto [bone, node] : bones)
        EXPECT_EQ(avatar.GetHumanSkeletonIndex(bone), node) << "bone " << bone;
    EXPECT_EQ(avatar.GetLeftFeetBottomHeight(), 0.0f); // the left foot is not mapped
    // Writes straight into the avatar's own constant: entry 5 is what the left foot height reads,
    // so mapping it to node 2 turns the 0 above into 0.125.
    avatar.GetAsset()->m_Human->m_HumanBoneIndex[5] = 2;
    EXPECT_EQ(avatar.GetLeftFeetBottomHeight(), 0.125f);
    avatar.GetAsset()->m_Human->m_HumanBoneIndex[6] = 1; // a node without limit frame
    EXPECT_EQ(avatar.GetRightFeetBottomHeight(), 0.0f);
}

TEST_F(AvatarTest, WrittenAvatarsReadBackWithTheirTableInKeyOrder)
{
    Avatar& avatar = NewFilledAvatar("Rider");
    SerializedFileWriter writer;
    writer.AddObject(&avatar, 1);
    const std::vector<uint8_t> data = writer.WriteObjectData(avatar);
    // Each entry is its key, the text's length and the text: keys 3, 5, 7 in that order.
    const std::string text(data.begin(), data.end());
    // The length in front of the text keeps a short path from matching the start of a longer one:
    // "Hips" is sought with length 4, but "Hips/Spine" is stored with length 10.
    auto findEntry = [&](uint32_t key, const std::string& path) {
        std::string bytes(8, '\0');
        const uint32_t length = uint32_t(path.size());
        std::memcpy(&bytes[0], &key, 4);
        std::memcpy(&bytes[4], &length, 4);
        return text.find(bytes + path);
    };
    const size_t hips = findEntry(3, "Hips"), spine = findEntry(5, "Hips/Spine"), head = findEntry(7, "Hips/Spine/Head");
    // npos is the largest size_t, so this check and the two orderings below together prove that
    // the three entries were found.
    ASSERT_NE(head, std::string::npos);
    EXPECT_LT(hips, spine);
    EXPECT_LT(spine, head);
    EXPECT_EQ(WordAt(data, 12), avatar.GetAvatarSize()); // after the name "Rider"

    Avatar* read = ReadRaw(data, "round-trip");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsHuman());
    EXPECT_EQ(read->GetAvatarSize(), avatar.GetAvatarSize());
    EXPECT_EQ(read->GetTOS(), avatar.GetTOS());
    EXPECT_EQ(read->GetAsset()->m_DefaultPose->m_X[3].t.x, 13.0f);
    SerializedFileWriter again;
    // Byte equality also catches a field that the single checks above do not look at.
    EXPECT_EQ(again.WriteObjectData(*read), data);

    // A second entry under a key already read: the first text stays.
    Avatar& single = NewFilledAvatar("Rider", {{3, "First"}});
    std::vector<uint8_t> doubled = SerializedFileWriter().WriteObjectData(single);
    const size_t entry = doubled.size() - 16; // key, length, "First" and its padding
    // The entry count sits right before the only entry and goes from 1 to 2. The new entry can
    // simply be appended because the table ends the data.
    SetWord(doubled, entry - 4, 2);
    const uint8_t second[] = {3, 0, 0, 0, 6, 0, 0, 0, 'S', 'e', 'c', 'o', 'n', 'd', 0, 0};
    doubled.insert(doubled.end(), std::begin(second), std::end(second));
    Avatar* duplicate = ReadRaw(doubled, "duplicate-key");
    ASSERT_NE(duplicate, nullptr);
    ASSERT_EQ(duplicate->GetTOS().size(), 1u);
    EXPECT_EQ(duplicate->GetTOS().at(3), "First");
}

// Avatars come from levels and bundles: a damaged one loads as not valid, with one error naming
// it, and a hostile size reserves nothing beyond reason.
TEST_F(AvatarTest, DamagedAvatarsLoadAsNotValid)
{
    Avatar& avatar = NewFilledAvatar("Rider");
    const std::vector<uint8_t> data = SerializedFileWriter().WriteObjectData(avatar);
    constexpr size_t kConstant = 16; // name (4 + 5 + 3 bytes), "m_AvatarSize"
    // Guards the offsets patched below: if the layout moved, they would damage some other field.
    ASSERT_EQ(WordAt(data, kConstant), 4u); // the avatar skeleton's node count
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
        bool valid;
        const char* field;
    };
    std::vector<Case> cases;
    // Still expected to load as valid and without an error, so the stored size must not decide how
    // much is read.
    cases.push_back({"a huge stored size", data, true, nullptr});
    SetWord(cases.back().data, 12, 0xFFFFFFFFu);
    cases.push_back({"a parent after its node", data, false, "m_ParentId"});
    // Skips the node count (4 bytes) and node 0 (8 bytes), landing on byte 28. Parent 3 for node 1
    // breaks the rule that a parent comes before its children.
    SetWord(cases.back().data, kConstant + 4 + 8, 3); // node 1's parent
    cases.push_back({"a node count beyond the data", data, false, "m_Node"});
    // 0x20000000 nodes of 8 bytes make exactly 2^32 bytes, which is 0 in 32-bit arithmetic, so the
    // count has to be held against the data without wrapping.
    SetWord(cases.back().data, kConstant, 0x20000000u);
    cases.push_back({"cut inside the constant", std::vector<uint8_t>(data.begin(), data.begin() + 400), false, nullptr});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Avatar* read = ReadRaw(c.data, (std::string("damaged-") + std::to_string(&c - cases.data())).c_str());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->IsValid(), c.valid);
        EXPECT_FALSE(read->GetHumanSkeletonIndex(0) > 0 && !c.valid);
        EXPECT_EQ(LogCapture::CountContaining("Avatar 'Rider'"), c.valid ? 0u : 1u) << log.AllText();
        // The spaces around the name keep "m_Node" from matching inside a longer field name.
        if (c.field)
            EXPECT_TRUE(LogCapture::Contains(std::string(" ") + c.field + " ")) << log.AllText();
    }
}

TEST_F(AvatarTest, TheConsistencyCheckRebuildsAHumanIndexMapOfTheWrongLength)
{
    motivo::memory::ChainedAllocator source(4096);
    motivo::AvatarConstant* constant = motivo_test::BuildTestAvatarConstant(source);
    // Shortened before SetAsset, so the avatar's copy starts with one entry where three are
    // needed. The rebuilt map {1, 2, 3} sends human node i to avatar node i + 1.
    constant->m_HumanSkeletonIndexCount = 1;
    constant->m_HumanSkeletonIndexArray[0] = -1;
    Avatar& avatar = NewAvatar("Rider");
    avatar.SetAsset(*constant, {});
    avatar.CheckConsistency();
    const motivo::AvatarConstant& repaired = *avatar.GetAsset();
    ASSERT_EQ(repaired.m_HumanSkeletonIndexCount, 3u);
    EXPECT_EQ(std::vector<int32_t>(&repaired.m_HumanSkeletonIndexArray[0], &repaired.m_HumanSkeletonIndexArray[0] + 3), (std::vector<int32_t>{1, 2, 3}));
    // A map of the right length stays as it is.
    const int32_t* kept = repaired.m_HumanSkeletonIndexArray.Get();
    avatar.CheckConsistency();
    // Compares addresses, so a rebuild into new memory would show even with equal values.
    EXPECT_EQ(avatar.GetAsset()->m_HumanSkeletonIndexArray.Get(), kept);
}

TEST_F(AvatarTest, AwakeAndDestructionTellBothUsersWhileTheConstantIsAlive)
{
    Avatar& avatar = NewFilledAvatar("Rider");
    AvatarUserProbe& a = NewUser("a", avatar);
    AvatarUserProbe& b = NewUser("b", avatar);
    avatar.OnLoadedOrCreated(0);
    ASSERT_EQ(gHeard.size(), 2u);
    // Drops the two entries from awaking so that those from destruction are counted alone.
    // SetAsset left none, as it ran before the users were linked.
    gHeard.clear();
    DeleteObjectNow(&avatar);
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].user, "b");
    EXPECT_EQ(gHeard[1].user, "a");
    // A count of 4 rather than -1 shows the constant was still there when the message arrived.
    EXPECT_EQ(gHeard[0].nodeCount, 4);
    EXPECT_EQ(gHeard[1].nodeCount, 4);
    // The probes outlive the avatar, so their links must have left its list by now.
    EXPECT_EQ(a.m_Link.GetList(), nullptr);
    EXPECT_EQ(b.m_Link.GetList(), nullptr);
}
