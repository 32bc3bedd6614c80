/*
 * Backs the renderer tests with classes that record what happens to them: a renderer that notes
 * the visibility messages it hears, and a scene that keeps a node list beside a log of calls. A
 * scene handle is an index into that list. The fixture installs the scene and the emitter slot
 * once the runtime is up and withdraws them before it stops.
 */
#include "TestSupport/RendererTestSupport.h"

#include "TestSupport/SceneRuntime.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/Pipeline.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"

namespace
{
// The handler is not told which message arrived, so each message gets its own instance, with the
// name taken from the template argument.
template<const MessageIdentifier* Message>
void Record(Object* receiver, int, MessageData&)
{
    static_cast<TestRenderer*>(receiver)->heard.push_back(Message->name);
}

void InitializeTestRenderer()
{
    RegisterMessageHandler(TestRenderer::kClassID, kOnBecameVisible, &Record<&kOnBecameVisible>, 0);
    RegisterMessageHandler(TestRenderer::kClassID, kOnBecameInvisible, &Record<&kOnBecameInvisible>, 0);
}
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TestRenderer, &InitializeTestRenderer, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS(TestMeshEmitter)
ORBEL_IMPLEMENT_CLASS(TestDerivedMeshEmitter)

int RecordingScene::AddRenderer(BaseRenderer& renderer, int layer, const AABB& bounds)
{
    // Logged before the check, so an add refused during iteration still shows up as "add", though
    // it returns -1 and makes no node.
    calls.push_back("add");
    if (iterating)
        return -1;
    Node node;
    node.renderer = &renderer;
    node.bounds = bounds;
    node.layer = layer;
    nodes.push_back(node);
    return int(nodes.size()) - 1;
}

void RecordingScene::RemoveRenderer(int handle)
{
    calls.push_back("remove " + std::to_string(handle));
    // The slot stays, only its renderer is cleared, so other handles keep their meaning: after
    // removing 0 of three nodes, 1 and 2 still hold and the next add returns 3. A handle out of
    // range, such as -1, is logged and otherwise ignored.
    if (handle >= 0 && size_t(handle) < nodes.size())
        nodes[size_t(handle)].renderer = nullptr;
}

void RecordingScene::UpdateRendererNode(int handle, const AABB& bounds, int layer, bool willRender, int lodIndex, uint32_t lodMask)
{
    calls.push_back("update " + std::to_string(handle));
    // Unlike removal, a bad handle throws here: -1 becomes a huge index and at() rejects it, after
    // the call was logged.
    Node& node = nodes.at(size_t(handle));
    node.bounds = bounds;
    node.layer = layer;
    node.willRender = willRender;
    node.lodIndex = lodIndex;
    node.lodMask = lodMask;
}

// Only logs, while the two setters below change the node and log nothing; check those through
// nodes, not calls.
void RecordingScene::MarkNodeNeedsUpdate(int handle) { calls.push_back("dirty " + std::to_string(handle)); }
void RecordingScene::SetNodeLayer(int handle, int layer) { nodes.at(size_t(handle)).layer = layer; }
void RecordingScene::SetNodeWillRenderObject(int handle, bool willRender) { nodes.at(size_t(handle)).willRender = willRender; }

void RendererTest::SetUp()
{
    StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Renderer, &RegisterClass_TestRenderer, &RegisterClass_Pipeline,
                       &RegisterClass_Mesh, &RegisterClass_MeshFilter, &RegisterClass_MeshRenderer, &RegisterClass_SkinnedMeshRenderer, &RegisterClass_QualitySettings, &RegisterClass_GameManager,
                       &RegisterClass_GlobalGameManager, &RegisterClass_BuildSettings, &RegisterClass_TestMeshEmitter,
                       &RegisterClass_TestDerivedMeshEmitter});
    SetRendererSceneInterface(&m_Scene);
    SetMeshEmitterInterface(&m_Emitters);
}

void RendererTest::TearDown()
{
    SetMeshEmitterInterface(nullptr);
    SetRendererSceneInterface(nullptr);
    StopSceneRuntime();
    // Pending renderers are kept outside the fixture, so they are flushed last to keep them out of
    // the next test.
    Renderer::FlushPendingRenderers();
}

GameObject& RendererTest::MakeObject(const char* name, std::vector<const char*> components)
{
    // The list is passed on without a length, so it must end in null: {"TestRenderer"} becomes
    // {"Transform", "TestRenderer", nullptr}. The vector is a copy, so the caller's list is
    // unchanged.
    components.insert(components.begin(), "Transform");
    components.push_back(nullptr);
    return CreateGameObject(name, components.data());
}

TestRenderer& RendererTest::MakeRenderer(const char* name)
{
    return *MakeObject(name, {"TestRenderer"}).GetComponent<TestRenderer>();
}

void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
