// The cloth scenes and the CPU skinning give the same state at every frame whatever the number of
// job workers: each case is run on machines of 2, 5 and 1 processors (1, 4 and no workers; the
// skinned cloths then spread over 8, 20 and 1 cloth scenes) and compared frame by frame.

#include "ClothTestSupport.h"
#include "TestSupport/HeadlessDevice.h"
#include "StateHash.h"

#include "Physics/BoxCollider.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/SkinnedCloth.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Threads/JobScheduler.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/Skinning.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
int gDeterminismProcessors = 1;
int DeterminismProcessorCount()
{
    return gDeterminismProcessors;
}

// A grid sheet skinned to two bones under its game object: the upper half of its rows follows
// the upper bone, the lower half the lower one, the middle row both.
struct SkinnedSheet
{
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
};

class ClothDeterminismTest;

struct WorkerCase
{
    const char* name;
    // Builds the scene; the frame function then runs one frame of it.
    void (*build)(ClothDeterminismTest& test);
    int frames;
    // The part of the state that must change over the frames.
    const char* moving;
};

class ClothDeterminismTest : public HeadlessDeviceSuite<ClothTest, 8>
{
public:
    void TearDown() override
    {
        m_Frame = nullptr;
        m_Sheets.clear();
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        ClothTest::TearDown();
        SetPhysicsProcessorCountSource(nullptr);
        DestroyJobScheduler();
    }

    // The case in a fresh runtime on a machine of this many processors (one worker fewer): the
    // state, and the CPU skinning's output, at the end of every frame.
    StateHistory Run(const WorkerCase& c, int processors)
    {
        StopPhysicsRuntime();
        m_Frame = nullptr;
        m_Sheets.clear();
        gDeterminismProcessors = processors;
        SetPhysicsProcessorCountSource(&DeterminismProcessorCount);
        DestroyJobScheduler();
        CreateJobSchedulerWithWorkers(processors - 1);
        StartPhysicsRuntime();
        SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
        // Frames of 0.02 s of game time.
        Time().SetCaptureFramerate(50);
        c.build(*this);
        StateHistory history;
        for (int frame = 0; frame < c.frames; ++frame)
        {
            Time().Update();
            m_Frame(frame);
            history.push_back(HashStateParts());
            history.back().push_back({"skinning", HashSkinnedBuffers()});
        }
        return history;
    }

    GameObject& Object(const char* name, const Vector3f& position) { return MakeObject(name, position, false); }
    template<class T> static T& AddTo(GameObject& gameObject) { return Add<T>(gameObject); }
    InteractiveCloth& Hanging(const char* name, const Vector3f& position, int cells)
    {
        GridSpec spec;
        spec.cells = cells;
        return MakeCloth(name, MakeGridMesh(spec), position);
    }

    // A skinned sheet of cells x cells at the position, visible, so that the skinning pass takes it.
    SkinnedSheet& Sheet(const Vector3f& position, int cells)
    {
        GridSpec spec;
        spec.cells = cells;
        Mesh* mesh = MakeGridMesh(spec);
        static const char* const kParts[] = {"Transform", "SkinnedMeshRenderer", nullptr};
        GameObject& object = CreateGameObject("sheet", kParts);
        TransformOf(object).SetPosition(position);
        SkinnedSheet sheet;
        sheet.upper = &TransformOf(MakeObject("upper", position, false));
        sheet.lower = &TransformOf(MakeObject("lower", position + Vector3f{0, -0.5f, 0}, false));
        sheet.upper->SetParent(&TransformOf(object));
        sheet.lower->SetParent(sheet.upper);
        // Bind poses: the inverses of the bones' places relative to the sheet.
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].MakeTranslation(Vector3f{0, 0.5f, 0});
        mesh->SetBindPoses(poses, 2);
        std::vector<BoneInfluence> influences;
        for (int row = 0; row <= cells; ++row)
            for (int column = 0; column <= cells; ++column)
            {
                const float lowerWeight = row * 2 < cells ? 0.0f : row * 2 == cells ? 0.5f : 1.0f;
                influences.push_back(BoneInfluence{{1.0f - lowerWeight, lowerWeight, 0, 0}, {0, 1, 0, 0}});
            }
        EXPECT_TRUE(mesh->SetBoneWeights(influences.data(), uint32_t(influences.size())));
        mesh->RecalculateBounds();
        sheet.renderer = object.GetComponent<SkinnedMeshRenderer>();
        sheet.renderer->SetBones(SkinnedMeshRenderer::BoneArray{PPtr<Transform>(sheet.upper), PPtr<Transform>(sheet.lower)});
        sheet.renderer->SetMesh(PPtr<Mesh>(mesh));
        sheet.renderer->SetQuality(2);
        sheet.renderer->SetUpdateWhenOffscreen(true);
        sheet.renderer->OnLoadedOrCreated(kDidCopyOrCreate);
        sheet.renderer->NotifyBecameVisible();
        m_Sheets.push_back(sheet);
        return m_Sheets.back();
    }

    // The sheets swing their bones, a little differently each, as an animation would.
    void SwingSheets(int frame)
    {
        for (size_t i = 0; i < m_Sheets.size(); ++i)
        {
            const float angle = 0.6f * std::sin(0.15f * float(frame) + float(i));
            m_Sheets[i].upper->SetLocalRotation(Quaternionf{0, 0, std::sin(angle * 0.25f), std::cos(angle * 0.25f)});
            m_Sheets[i].lower->SetLocalRotation(Quaternionf{std::sin(angle * 0.5f), 0, 0, std::cos(angle * 0.5f)});
        }
    }

    std::vector<SkinnedSheet>& Sheets() { return m_Sheets; }
    std::function<void(int)> m_Frame;

private:
    // The CPU skinning's output: every sheet's skinned buffer.
    uint64_t HashSkinnedBuffers() const
    {
        StateHasher hasher;
        for (const SkinnedSheet& sheet : m_Sheets)
        {
            const auto& buffer = sheet.renderer->GetCPUSkinBuffer();
            hasher.AddInt(int32_t(buffer.size()));
            hasher.AddBytes(buffer.data(), buffer.size());
        }
        return hasher.Value();
    }

    std::vector<SkinnedSheet> m_Sheets;
};

// Interactive cloths in the main scene: one pinned in a trigger box, one falling onto a box, one
// blown about by a random acceleration; fixed steps as the player loop runs them.
void BuildInteractiveCloths(ClothDeterminismTest& test)
{
    GameObject& pin = test.Object("pin", {-3, 0, 0});
    BoxCollider& box = ClothDeterminismTest::AddTo<BoxCollider>(pin);
    box.SetSize({2.0f, 0.05f, 0.2f});
    box.SetIsTrigger(true);
    InteractiveCloth& pinned = test.Hanging("pinned", {-3, 0, 0}, 8);
    InteractiveCloth::AttachmentList attachments(1);
    attachments[0].m_Collider = PPtr<Collider>(&box);
    pinned.SetAttachedColliders(attachments);
    GameObject& table = test.Object("table", {0, -2, 0});
    ClothDeterminismTest::AddTo<BoxCollider>(table).SetSize({2.0f, 0.2f, 2.0f});
    InteractiveCloth& falling = test.Hanging("falling", {0, 0, 0}, 6);
    falling.SetThickness(0.02f);
    InteractiveCloth& blown = test.Hanging("blown", {3, 0, 0}, 6);
    blown.SetExternalAcceleration({0, 0, 2});
    blown.SetRandomAcceleration({4, 4, 4});
    std::vector<InteractiveCloth*> cloths = {&pinned, &falling, &blown};
    test.m_Frame = [cloths](int) {
        for (InteractiveCloth* cloth : cloths)
            cloth->FixedUpdate();
        PhysicsFixedStep();
        PhysicsClothFrameStep();
    };
}

// Skinned sheets with skinned cloths: each frame the bones swing, the cloths take their random
// and world accelerations, and the cloth step skins the sheets on the CPU, steps the cloth scenes
// in jobs and reads the cloths back.
void BuildSkinnedCloths(ClothDeterminismTest& test)
{
    std::vector<SkinnedCloth*> cloths;
    for (int i = 0; i < 12; ++i)
    {
        SkinnedSheet& sheet = test.Sheet({float(i % 4) * 2.0f, float(i / 4) * 2.0f, 0}, 4 + i % 3);
        SkinnedCloth& cloth = ClothDeterminismTest::AddTo<SkinnedCloth>(*sheet.renderer->GetGameObjectPtr());
        cloth.SetRandomAcceleration({1, 1, 1});
        cloth.SetExternalAcceleration({0, 0, 3});
        cloths.push_back(&cloth);
    }
    test.m_Frame = [&test, cloths](int frame) {
        test.SwingSheets(frame);
        for (SkinnedCloth* cloth : cloths)
            cloth->LateUpdate();
        PhysicsClothFrameStep();
    };
}

// Skinned sheets alone, skinned on the CPU in jobs as the skinning pass does for cloth: records
// into the renderers' CPU buffers, one device batch.
void BuildCPUSkinning(ClothDeterminismTest& test)
{
    for (int i = 0; i < 16; ++i)
        test.Sheet({float(i % 4) * 2.0f, float(i / 4) * 2.0f, 0}, 3 + i % 4);
    test.m_Frame = [&test](int frame) {
        test.SwingSheets(frame);
        std::vector<SkinMeshInfo> records(test.Sheets().size());
        GfxDevice& device = GetGfxDevice();
        device.BeginSkinning(int(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
        {
            SkinnedMeshRenderer& renderer = *test.Sheets()[i].renderer;
            const int flags = SkinnedMeshRenderer::kSkinToCPUBuffer | SkinnedMeshRenderer::kSkinWorldOrientation;
            if (renderer.PrepareSkinRecord(renderer.GetCachedMesh()->GetAvailableChannels(), flags, records[i]))
                device.SkinMesh(records[i], nullptr);
        }
        device.EndSkinning();
    };
}

// The scenes of the table. Simulation added later that runs in jobs brings a case of its own.
const WorkerCase kWorkerCases[] = {
    {"interactive cloths", &BuildInteractiveCloths, 60, "cloths"},
    {"skinned cloths", &BuildSkinnedCloths, 60, "cloths"},
    {"CPU skinning", &BuildCPUSkinning, 20, "skinning"},
};
} // namespace

// Against one worker: four workers, and none (every job on the calling thread, all the skinned
// cloths in one cloth scene).
TEST_F(ClothDeterminismTest, ScenesGiveTheSameStateWithOneAndWithFourWorkers)
{
    for (const WorkerCase& c : kWorkerCases)
    {
        SCOPED_TRACE(c.name);
        const StateHistory oneWorker = Run(c, 2);
        ASSERT_EQ(size_t(c.frames), oneWorker.size());
        EXPECT_NE(std::string::npos, DifferingStateHashParts(oneWorker.front(), oneWorker.back()).find(c.moving)) << "nothing moved";
        for (int processors : {5, 1})
            EXPECT_EQ("", FirstStateDifference(oneWorker, Run(c, processors))) << processors - 1 << " workers against 1";
    }
}
