/*
 * Checks what a renderer keeps and how it reacts to change: scene registration, bounds and
 * matrices, sub-mesh indices, lightmap and sorting values, and its stored form. A new renderer is
 * queued and enters the scene only when FlushPendingRenderers runs, while leaving takes effect at
 * once; the test scene records these calls so that their order can be compared. Bounds are
 * computed on demand and counted, which shows when a change makes them stale. The storage tests
 * build the expected bytes by hand and compare them with what the transfer code writes and reads.
 * The fixture captures log output throughout.
 */
#include "TestSupport/RendererTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TransferTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "Renderers/Pipeline.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
struct EventLog
{
    std::vector<int> events;
    // Matches the callback signature, with the log itself passed as the user pointer. The address
    // of the log must stay valid until the callback is removed.
    static void Record(void* self, Object*, int eventType) { static_cast<EventLog*>(self)->events.push_back(eventType); }
};

class RendererBaseTest : public RendererTest
{
protected:
    void SetUp() override
    {
        // The capture starts before the base set-up and ends after the base tear-down, so messages
        // from both are caught. Entries from the set-up are cleared, which lets each test begin
        // with an empty log.
        m_Log = std::make_unique<LogCapture>();
        RendererTest::SetUp();
        LogCapture::s_Entries.clear();
    }
    void TearDown() override
    {
        RendererTest::TearDown();
        m_Log.reset();
    }
    std::unique_ptr<LogCapture> m_Log;
};

// Little-endian stored values, appended one after another.
struct Bytes
{
    std::vector<uint8_t> data;
    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // The low byte goes first: -3 is 0xFFFD and is stored as FD FF. U32 builds on this with the
    // low half first.
    Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    Bytes& F32(float f)
    {
        uint32_t v;
        // Copies the bit pattern instead of converting the value, so 1.0f becomes 0x3F800000.
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    // In memory transfers a reference stores its instance ID in the file-ID word.
    Bytes& PPtr(int32_t instanceID) { return U32(uint32_t(instanceID)).U32(0); }
    // Pads with zeros to the next multiple of four, counted from the start of the data. Data that
    // is already aligned gets nothing.
    Bytes& Align()
    {
        while (data.size() % 4)
            data.push_back(0);
        return *this;
    }
};
} // namespace

TEST_F(RendererBaseTest, ConstructionDefaultsAndTheOwnerResetGiveOneEmptySlot)
{
    // Created without a game object, this renderer shows the bare constructor defaults, with no
    // material slots. The one made below through a game object has been reset by its owner and so
    // has one empty slot.
    TestRenderer* bare = static_cast<TestRenderer*>(Object::CreateObjectOfClass(TestRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(bare->GetMaterialCount(), 0);
    EXPECT_EQ(bare->GetLightmapIndex(), -1);
    // This is the stored byte, where 255 means no lightmap; GetLightmapIndex turns that value into
    // -1.
    EXPECT_EQ(bare->GetLightmapIndexInt(), 255);
    const Vector4f tiling = bare->GetLightmapTilingOffset();
    EXPECT_EQ(std::vector<float>({tiling.x, tiling.y, tiling.z, tiling.w}), std::vector<float>({1, 1, 0, 0}));
    EXPECT_TRUE(bare->GetCastShadows());
    EXPECT_TRUE(bare->GetReceiveShadows());
    EXPECT_FALSE(bare->IsVisibleInScene());
    EXPECT_EQ(bare->GetSceneHandle(), -1);
    EXPECT_EQ(bare->GetRendererType(), kRendererMesh);

    TestRenderer& added = MakeRenderer();
    ASSERT_EQ(added.GetMaterialCount(), 1);
    EXPECT_EQ(added.GetMaterial(0).GetInstanceID(), 0);
    DeleteObjectNow(bare);
}

// Takes one renderer in and out of the scene by each route: the enabled flag, the renderable
// switch and the game object's active state. Entering needs a flush each time, leaving does not.
TEST_F(RendererBaseTest, RegistrationWaitsForTheFlushAndLeavingTheSceneIsImmediate)
{
    TestRenderer& renderer = MakeRenderer();
    EventLog log;
    renderer.AddEventCallback(&EventLog::Record, &log);
    renderer.GetGameObject().SetLayer(3);
    EXPECT_TRUE(renderer.IsPendingRegistration());
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_TRUE(m_Scene.calls.empty());

    Renderer::FlushPendingRenderers();
    ASSERT_EQ(renderer.GetSceneHandle(), 0);
    EXPECT_FALSE(renderer.IsPendingRegistration());
    EXPECT_EQ(m_Scene.nodes[0].renderer, static_cast<BaseRenderer*>(&renderer));
    EXPECT_EQ(m_Scene.nodes[0].layer, 3);
    ExpectVectorNear(m_Scene.nodes[0].bounds.m_Extent, Vector3f{1, 1, 1});

    // Culling finds it; disabling then takes it out at once and says it became invisible.
    renderer.NotifyBecameVisible();
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ(m_Scene.calls, std::vector<std::string>({"add", "update 0", "remove 0"}));
    EXPECT_EQ(renderer.heard, std::vector<std::string>({"OnBecameVisible", "OnBecameInvisible"}));
    // The component receives a single OnBecameInvisible, whereas the event callback is called
    // twice for it, so the two lists differ in length on purpose.
    EXPECT_EQ(log.events, std::vector<int>({kObjectEventBecameVisible, kObjectEventBecameInvisible, kObjectEventBecameInvisible}));

    // Enabling again waits for the next flush.
    renderer.SetEnabled(true);
    EXPECT_TRUE(renderer.IsPendingRegistration());
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::FlushPendingRenderers();
    // The test scene gives out a new handle for each add and does not reuse 0, so the handle also
    // tells how often the renderer has entered.
    EXPECT_EQ(renderer.GetSceneHandle(), 1);

    // The renderable switch and deactivating the game object leave at once too.
    renderer.SetVisible(false);
    EXPECT_FALSE(renderer.IsInScene());
    renderer.SetVisible(true);
    Renderer::FlushPendingRenderers();
    EXPECT_EQ(renderer.GetSceneHandle(), 2);
    renderer.GetGameObject().Deactivate();
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsPendingRegistration());
    EXPECT_EQ(m_Scene.calls.back(), "remove 2");
    // The log is a local variable, so the callback has to go before the test returns, or the
    // renderer would keep a dangling pointer.
    renderer.RemoveEventCallback(&EventLog::Record, &log);
}

TEST_F(RendererBaseTest, IneligibleOrBusySceneLeavesTheRendererUnregistered)
{
    TestRenderer& disabled = MakeRenderer("disabled");
    disabled.SetEnabled(false);
    TestRenderer& busy = MakeRenderer("busy");
    // While the scene is being iterated it refuses new nodes. The busy renderer makes its attempt,
    // which is the only recorded "add", and is then no longer pending; the disabled one does not
    // even try.
    m_Scene.iterating = true;
    Renderer::FlushPendingRenderers();
    EXPECT_FALSE(disabled.IsInScene());
    EXPECT_FALSE(busy.IsInScene());
    EXPECT_FALSE(busy.IsPendingRegistration());
    EXPECT_EQ(m_Scene.calls, std::vector<std::string>({"add"}));

    // A renderer that is not in an active game object waits for activation.
    GameObject& inactive = MakeObject("inactive", {});
    // The object is deactivated before the component is added, so adding alone must not queue the
    // renderer. Activation does.
    inactive.Deactivate();
    TestRenderer& later = *static_cast<TestRenderer*>(AddComponentByName(inactive, "TestRenderer", nullptr));
    EXPECT_FALSE(later.IsPendingRegistration());
    inactive.Activate();
    EXPECT_TRUE(later.IsPendingRegistration());
}

TEST_F(RendererBaseTest, SceneNodeFollowsBoundsLayersAndTheWillRenderFlag)
{
    TestRenderer& renderer = MakeRenderer();
    Renderer::FlushPendingRenderers();
    m_Scene.calls.clear();
    // Each of the two steps marks the node dirty once: the explicit call and the move of the
    // transform. Neither needs another flush, because the renderer is already in the scene.
    renderer.MarkBoundsDirty();
    static_cast<Transform*>(renderer.GetGameObject().GetTransformPtr())->SetLocalPosition(Vector3f{5, 0, 0});
    EXPECT_EQ(m_Scene.calls, std::vector<std::string>({"dirty 0", "dirty 0"}));
    ExpectVectorNear(renderer.GetWorldAABB().m_Center, Vector3f{5, 0, 0});

    renderer.GetGameObject().SetLayer(9);
    MessageData data;
    // The message is sent by hand after the layer is set, so that its handler finds 9 and can pass
    // it to the node.
    renderer.GetGameObject().SendMessageToComponents(kOnLayersChanged, data);
    EXPECT_EQ(m_Scene.nodes[0].layer, 9);
    // The flag depends on one bit of the interest mask: 0x10 turns it on, and a mask without that
    // bit, such as 0x01, turns it off again.
    renderer.SetGameObjectMessageInterest(0x10);
    EXPECT_TRUE(m_Scene.nodes[0].willRender);
    renderer.SetGameObjectMessageInterest(0x01);
    EXPECT_FALSE(m_Scene.nodes[0].willRender);
}

// An empty subset list means that each slot draws the sub-mesh of its own number. A list that has
// entries is kept as long as the material list.
TEST_F(RendererBaseTest, SubsetIndicesFollowTheMaterialCount)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> subsets;
        int materials;
        int setCount;                  // -1: SetSubsetIndex(setIndex, setValue) instead
        int setIndex, setValue;
        std::vector<uint32_t> expected;
    };
    // Growing {2, 0, 1} to five slots appends the slot numbers 3 and 4; shrinking to two drops the
    // tail. Setting index 1 to 9 on an empty list first numbers it {0, 1, 2} and then stores,
    // giving {0, 9, 2}. Index 7 also causes the numbering but is out of range, so its value is
    // dropped. A negative index leaves the list as it is.
    const Case cases[] = {
        {"grown keeps and numbers", {2, 0, 1}, 3, 5, 0, 0, {2, 0, 1, 3, 4}},
        {"shrunk", {2, 0, 1}, 3, 2, 0, 0, {2, 0}},
        {"none stays none", {}, 3, 5, 0, 0, {}},
        {"set past the end numbers them and stores nothing", {}, 3, -1, 7, 2, {0, 1, 2}},
        {"set inside", {}, 3, -1, 1, 9, {0, 9, 2}},
        {"negative index", {4, 5, 6}, 3, -1, -1, 2, {4, 5, 6}},
        {"same count", {2, 0, 1}, 3, 3, 0, 0, {2, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestRenderer& renderer = MakeRenderer();
        renderer.SetMaterialCount(c.materials);
        if (!c.subsets.empty())
            renderer.SetSubsetIndices(c.subsets.data(), int(c.subsets.size()));
        // Computes the bounds once beforehand, so that the count below reflects only the change
        // under test.
        renderer.GetWorldAABB();
        if (c.setCount >= 0)
            renderer.SetMaterialCount(c.setCount);
        else
            renderer.SetSubsetIndex(c.setIndex, c.setValue);
        EXPECT_EQ(std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()), c.expected);
        // Every change of the slots or their sub-meshes asks for new bounds; the same count does not.
        const int computed = renderer.boundsComputed;
        renderer.GetWorldAABB();
        // Rows that use SetSubsetIndex have a setCount of -1, which differs from 3, so they expect
        // one recomputation, even where the index was out of range. Only the row going from 3 to 3
        // expects none.
        EXPECT_EQ(renderer.boundsComputed - computed, c.setCount == c.materials ? 0 : 1);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(renderer.GetSubsetIndex(int(i)), int(c.expected[i]));
        if (c.expected.empty())
        {
            // Without a list the slot number itself comes back.
            EXPECT_EQ(renderer.GetSubsetIndex(2), 2);
        }
    }
}

TEST_F(RendererBaseTest, LightmapIndexTilingAndSortingKey)
{
    struct Case
    {
        int index;
        int stored;
        bool error;
        bool lightmapped, hasIndex;
    };
    // 0 to 253 are real lightmaps. 254 counts as an index but not as lightmapped, and 255 or -1
    // means none. Values above 255 or below -1 log an error and are stored as 255.
    const Case cases[] = {{-1, 255, false, false, false}, {0, 0, false, true, true},     {253, 253, false, true, true},
                          {254, 254, false, false, true}, {255, 255, false, false, false}, {256, 255, true, false, false},
                          {300, 255, true, false, false}, {-2, 255, true, false, false}};
    TestRenderer& renderer = MakeRenderer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Starting from a valid 7 shows that a rejected index resets the stored value instead of
        // leaving the previous one.
        renderer.SetLightmapIndex(7);
        LogCapture::s_Entries.clear();
        renderer.SetLightmapIndex(c.index);
        EXPECT_EQ(renderer.GetLightmapIndexInt(), c.stored);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored == 255 ? -1 : c.stored);
        EXPECT_EQ(LoggedErrors(), c.error ? std::vector<std::string>({"Lightmap index must be less than 256"}) : std::vector<std::string>());
        EXPECT_EQ(renderer.IsLightmapped(), c.lightmapped);
        EXPECT_EQ(renderer.HasLightmapIndex(), c.hasIndex);
    }

    renderer.SetLightmapTilingOffset(Vector4f{2, 3, 0.5f, 0.25f});
    EXPECT_EQ(renderer.GetLightmapTilingOffset().y, 3.0f);

    // Order in the upper half, layer ordinal in the lower; a layer no one defines is ordinal 0.
    renderer.SetSortingOrder(-1);
    // The order is a signed 16-bit value: -1 becomes 0xFFFF in the upper half, above a layer
    // ordinal of 0. An order of 2 gives 0x00020000.
    EXPECT_EQ(uint32_t(renderer.GetSortingKey()), 0xFFFF0000u);
    renderer.SetSortingOrder(2);
    EXPECT_EQ(renderer.GetSortingKey(), 2 << 16);
    renderer.SetSortingLayerID(12345);
    EXPECT_EQ(renderer.GetSortingLayerOrdinal(), 0);
    EXPECT_EQ(renderer.GetSortingLayerID(), 0u);
    EXPECT_EQ(renderer.GetSortingLayerName(), "");
    EXPECT_EQ(renderer.GetSortingKey(), 2 << 16);
}

// A renderer counts as statically batched when its subset list is not empty. Then the batch root
// replaces its own transform, and the hidden default steps in if that root is unset or no longer
// exists.
TEST_F(RendererBaseTest, EffectiveTransformFallsBackToTheHiddenDefault)
{
    Transform* fallback = Renderer::GetDefaultTransform();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetGameObject().GetHideFlags(), kOrphanHideFlags);

    TestRenderer& renderer = MakeRenderer();
    Transform* own = static_cast<Transform*>(renderer.GetGameObject().GetTransformPtr());
    GameObject& rootObject = MakeObject("root", {});
    Transform* root = static_cast<Transform*>(rootObject.GetTransformPtr());
    GameObject& gone = MakeObject("gone", {});
    // The ID is taken while the object is alive, because the transform cannot be asked for it
    // after the destruction.
    const int goneID = gone.GetTransformPtr()->GetInstanceID();
    DestroyGameObjectHierarchy(gone);
    ASSERT_EQ(FindObjectByInstanceID(goneID), nullptr);

    struct Case
    {
        const char* name;
        bool batched;
        int rootID;
        Transform* expected;
    };
    const Case cases[] = {
        {"own", false, root->GetInstanceID(), own},
        {"batched under a root", true, root->GetInstanceID(), root},
        {"batched without a root", true, 0, fallback},
        {"batched under a root that is gone", true, goneID, fallback},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t subsets[1] = {0};
        // A count of 0 empties the list and makes the renderer unbatched again. In the first row
        // the root is set but has no effect for that reason.
        renderer.SetSubsetIndices(subsets, c.batched ? 1 : 0);
        renderer.SetStaticBatchRoot(PPtr<Transform>(c.rootID));
        EXPECT_EQ(renderer.GetEffectiveTransform(), c.expected);
    }
}

// Uniform scale stays in the drawing matrix, so local bounds are unscaled and the inverse scale is
// 0.5 for a scale of 2. With non-uniform scale the matrix has unit axes and the scale moves into
// the local bounds: {1, 2, 3} appears there and also in the world extent. A mirrored axis adds its
// own flag, while extents remain positive.
TEST_F(RendererBaseTest, MatrixAndBoundsUnderEachKindOfScale)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        int type;
        float invScale;
        Vector3f worldExtent;
        Vector3f localExtent;    // in the space of the drawing matrix
        float matrixXScale;      // length of the drawing matrix's first axis
    };
    const Case cases[] = {
        {"none", {1, 1, 1}, kNoScaleTransform, 1.0f, {1, 1, 1}, {1, 1, 1}, 1.0f},
        {"uniform", {2, 2, 2}, kUniformScaleTransform, 0.5f, {2, 2, 2}, {1, 1, 1}, 2.0f},
        {"non-uniform", {1, 2, 3}, kNonUniformScaleTransform, 1.0f, {1, 2, 3}, {1, 2, 3}, 1.0f},
        {"mirrored", {-1, 1, 1}, kNonUniformScaleTransform | kOddNegativeScaleTransform, 1.0f, {1, 1, 1}, {1, 1, 1}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestRenderer& renderer = MakeRenderer();
        Transform& transform = *static_cast<Transform*>(renderer.GetGameObject().GetTransformPtr());
        transform.SetLocalPosition(Vector3f{10, 0, 0});
        transform.SetLocalScale(c.scale);
        const AABB world = renderer.GetWorldAABB();
        EXPECT_EQ(renderer.GetTransformType(), c.type);
        EXPECT_NEAR(renderer.GetInverseScale(), c.invScale, 1e-6f);
        ExpectVectorNear(world.m_Center, Vector3f{10, 0, 0});
        ExpectVectorNear(world.m_Extent, c.worldExtent);
        ExpectVectorNear(renderer.GetLocalAABB().m_Extent, c.localExtent);
        const Matrix4x4f& m = renderer.GetWorldMatrix();
        // The first three elements are the first column, the x axis, and its length is the scale
        // left in the matrix.
        EXPECT_NEAR(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), c.matrixXScale, 1e-5f);

        // New local bounds alone (no transform change) keep the world bounds right.
        renderer.localBounds.m_Extent = Vector3f{2, 2, 2};
        renderer.MarkBoundsDirty();
        ExpectVectorNear(renderer.GetWorldAABB().m_Extent, c.worldExtent * 2.0f);
        const int computed = renderer.boundsComputed;
        renderer.GetWorldAABB();
        EXPECT_EQ(renderer.boundsComputed, computed);
    }
}

// The order of the fields is part of the stored format: moving, adding or resizing one changes the
// bytes, and both the tree and the byte comparison below will fail.
TEST_F(RendererBaseTest, StoredFormHasTheFieldsInOrderAndRoundTrips)
{
    TestRenderer& renderer = MakeRenderer();
    TypeTree tree;
    const std::vector<std::string> expected = {
        "PPtr<GameObject> m_GameObject", "bool m_Enabled", "bool m_CastShadows", "bool m_ReceiveShadows", "UInt8 m_LightmapIndex",
        "Vector4f m_LightmapTilingOffset", "vector m_Materials", "vector m_SubsetIndices", "PPtr<Transform> m_StaticBatchRoot",
        "bool m_UseLightProbes", "PPtr<Transform> m_LightProbeAnchor", "unsigned int m_SortingLayerID", "SInt16 m_SortingOrder"};
    EXPECT_EQ(StoredFields(renderer, tree), expected);
    EXPECT_EQ(tree.m_Type, "TestRenderer");
    const TypeTree* index = FindTypeTreeNodeByPath(tree, "m_LightmapIndex");
    ASSERT_NE(index, nullptr);
    // Both bits of the mask have to be set; other flags on the node are left open.
    EXPECT_EQ(index->m_MetaFlag & 0x800001u, 0x800001u);
    const TypeTree* materials = FindTypeTreeNodeByPath(tree, "m_Materials");
    ASSERT_NE(materials, nullptr);
    ASSERT_FALSE(materials->m_Children.empty());
    ASSERT_FALSE(materials->m_Children.front().m_Children.empty());
    // The first child of the vector node is its array, and the last child of that describes the
    // element type.
    EXPECT_EQ(materials->m_Children.front().m_Children.back().m_Type, "PPtr<Material>");

    renderer.SetMaterialCount(2);
    // 77 need not belong to a live material, because only the ID is written and read back.
    renderer.SetMaterial(PPtr<Material>(77), 1);
    const uint32_t subsets[2] = {1, 0};
    renderer.SetSubsetIndices(subsets, 2);
    renderer.SetCastShadows(false);
    renderer.SetLightmapIndex(4);
    renderer.SetLightmapTilingOffset(Vector4f{2, 3, 0.5f, 0.25f});
    renderer.SetUseLightProbes(true);
    renderer.SetSortingOrder(-3);
    const int gameObject = renderer.GetGameObjectInstanceID();
    Bytes bytes;
    // The owner reference, four single-byte fields and four floats take 28 bytes. The material and
    // subset lists bring this to 60 and the batch root to 68. The probe flag is padded from 69 to
    // 72, the anchor ends at 80, and the layer ID and the padded order finish at 88.
    bytes.PPtr(gameObject).U8(1).U8(0).U8(1).U8(4).F32(2).F32(3).F32(0.5f).F32(0.25f);
    bytes.U32(2).PPtr(0).PPtr(77).U32(2).U32(1).U32(0).PPtr(0).U8(1).Align().PPtr(0).Align().U32(0).U16(uint16_t(-3)).Align();
    EXPECT_EQ(WriteTransferBytes(renderer), bytes.data);

    TestRenderer* read = static_cast<TestRenderer*>(Object::CreateObjectOfClass(TestRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(ReadTransferBytes(bytes.data, *read), bytes.data.size());
    EXPECT_EQ(read->GetMaterialCount(), 2);
    EXPECT_EQ(read->GetMaterial(1).GetInstanceID(), 77);
    EXPECT_EQ(read->GetSubsetIndex(0), 1);
    EXPECT_FALSE(read->GetCastShadows());
    EXPECT_EQ(read->GetLightmapIndex(), 4);
    EXPECT_TRUE(read->GetUseLightProbes());
    EXPECT_EQ(read->GetSortingOrder(), -3);
    // Writing the copy again also covers fields without a check of their own, such as the tiling
    // and the batch root.
    EXPECT_EQ(WriteTransferBytes(*read), bytes.data);
    DeleteObjectNow(read);
}

TEST_F(RendererBaseTest, StoredSubsetListsOfTheWrongLengthAreRepaired)
{
    struct Case
    {
        std::vector<uint32_t> stored;
        std::vector<uint32_t> repaired;
    };
    // All rows have three material slots. A short list is filled with slot numbers, so {5} becomes
    // {5, 1, 2}; a long one is cut to three entries; an empty one stays empty, since it stands for
    // the default numbering.
    const Case cases[] = {{{5}, {5, 1, 2}}, {{5, 6, 7, 8, 9}, {5, 6, 7}}, {{}, {}}};
    for (const Case& c : cases)
    {
        Bytes bytes;
        bytes.PPtr(0).U8(1).U8(1).U8(1).U8(255).F32(1).F32(1).F32(0).F32(0).U32(3).PPtr(0).PPtr(0).PPtr(0);
        bytes.U32(uint32_t(c.stored.size()));
        for (uint32_t s : c.stored)
            bytes.U32(s);
        bytes.PPtr(0).U8(0).Align().PPtr(0).Align().U32(0).U16(0).Align();
        TestRenderer* read = static_cast<TestRenderer*>(Object::CreateObjectOfClass(TestRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_EQ(ReadTransferBytes(bytes.data, *read), bytes.data.size());
        // The repair happens here, once both lists have been read and their lengths can be
        // compared.
        read->CheckConsistency();
        EXPECT_EQ(std::vector<uint32_t>(read->GetSubsetIndices().begin(), read->GetSubsetIndices().end()), c.repaired);
        DeleteObjectNow(read);
    }
}

// A Pipeline stores nothing but the reference to its game object, so that ID is all a round trip
// has to preserve.
TEST_F(RendererBaseTest, PipelineRoundTripsItsGameObjectAndIsDestroyedLikeAnyComponent)
{
    GameObject& object = MakeObject("old", {});
    Pipeline* pipeline = static_cast<Pipeline*>(AddComponentByName(object, "Pipeline", nullptr));
    ASSERT_NE(pipeline, nullptr);
    TypeTree tree;
    EXPECT_EQ(StoredFields(*pipeline, tree), std::vector<std::string>({"PPtr<GameObject> m_GameObject"}));
    EXPECT_EQ(tree.m_Type, "Pipeline");
    const std::vector<uint8_t> bytes = WriteTransferBytes(*pipeline);
    Pipeline* read = static_cast<Pipeline*>(Object::CreateObjectOfClass(Pipeline::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadTransferBytes(bytes, *read);
    EXPECT_EQ(read->GetGameObjectInstanceID(), object.GetInstanceID());
    // This copy only refers to the object and was not added to it, so deleting it leaves the
    // object's component list alone.
    DeleteObjectNow(read);
    // The ID is saved first, because the pointer is dead after the destruction and only the ID can
    // still be looked up.
    const int id = pipeline->GetInstanceID();
    DestroyObjectWithChecks(pipeline, false);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    // The one component left is the object's transform.
    EXPECT_EQ(object.GetComponentCount(), 1);
}
