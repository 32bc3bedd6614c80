// 1000 mesh renderers of one small square on the ES 3.0 device, drawn as one run of the render
// queue (merged into a dynamic batch, and one by one with batching off), beside the same squares
// drawn with plain GL.
#include "HeadlessGfxDevice.h"
#include "RawGLSquares.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include "Foundation/Math/Color.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace RawGLSquares;

namespace
{
// The object runtime with the renderer classes, the device with the squares' program bound, and
// the run of render-queue entries of 1000 mesh renderers on the grid.
struct RendererScene
{
    GfxThreadableDevice* device = nullptr;
    GpuProgram* program = nullptr;
    GpuProgramCreateOutput output;
    std::vector<BatchInstanceData> entries;

    bool Make()
    {
        if (!EnsureHeadlessGfxDevice(960, 640))
            return false;
        static bool s_Runtime = false;
        if (!s_Runtime)
        {
            InitObjectRuntime();
            RegisterClass_EditorExtension();
            RegisterClass_GameObject();
            RegisterClass_Component();
            RegisterClass_Transform();
            RegisterClass_Mesh();
            RegisterClass_Renderer();
            RegisterClass_MeshFilter();
            RegisterClass_MeshRenderer();
            RegisterClass_GameManager();
            RegisterClass_GlobalGameManager();
            RegisterClass_BuildSettings();
            RunClassRegistrations();
            CreateMessageHandler();
            RunClassInitCallbacks();
            RunClassPostInitCallbacks();
            BuildMessageTable();
            InitManagerContext();
            SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
            s_Runtime = true;
        }
        device = static_cast<GfxThreadableDevice*>(&GetGfxDevice());
        program = MakeDeviceProgram(*device, output);
        if (!program)
            return false;
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        device->SetShadersThreadable(programs, params, nullptr);

        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        Vertex corners[4];
        MeshVertices(0, corners);
        Vector3f positions[4];
        ColorRGBA32 colors[4];
        for (int v = 0; v < 4; ++v)
        {
            positions[v] = Vector3f(corners[v].x, corners[v].y, corners[v].z);
            colors[v] = ColorRGBA32{corners[v].color[0], corners[v].color[1], corners[v].color[2], corners[v].color[3]};
        }
        const int32_t triangles[6] = {kIndices[0], kIndices[1], kIndices[2], kIndices[3], kIndices[4], kIndices[5]};
        mesh->SetVertices(positions, 4);
        mesh->SetColors32(colors, 4);
        mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles);
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        for (int i = 0; i < kMeshes; ++i)
        {
            GameObject& object = CreateGameObject("Square", kComponents);
            const Matrix4x4f world = MeshWorld(i);
            Transform& transform = *object.GetComponent<Transform>();
            transform.SetLocalPosition(Vector3f(world.m_Data[12], world.m_Data[13], 0));
            transform.SetLocalScale(Vector3f(world.m_Data[0], world.m_Data[5], world.m_Data[0]));
            object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
            MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
            renderer.GetWorldAABB();
            entries.push_back(BatchInstanceData{renderer.GetWorldMatrix(), &renderer, 0, renderer.GetTransformType()});
        }
        return true;
    }
    ~RendererScene()
    {
        std::vector<Object*> live;
        Object::CollectDerivedObjects(GameObject::kClassID, live, false);
        for (Object* object : live)
            if (object->GetHideFlags() == 0)
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        live.clear();
        Object::CollectDerivedObjects(Mesh::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        if (!device)
            return;
        device->SetShadersThreadable(nullptr, nullptr, nullptr);
        device->DestroyGpuProgram(program);
    }

    void Run(benchmark::State& state, bool batching)
    {
        GetBuildSettings().enableDynamicBatching = batching;
        const VertexChannelBinding binding = PositionColor();
        RunDeviceFrames(state, *device, [&]() { MeshRenderer::DrawQueueRun(entries.data(), int(entries.size()), binding); });
    }
};
}

void BM_MeshRendererRunBatched(benchmark::State& state)
{
    RendererScene scene;
    if (!scene.Make())
        return state.SkipWithError("no device or program");
    scene.Run(state, true);
}
BENCHMARK(BM_MeshRendererRunBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeshRendererRunOneByOne(benchmark::State& state)
{
    RendererScene scene;
    if (!scene.Make())
        return state.SkipWithError("no device or program");
    scene.Run(state, false);
}
BENCHMARK(BM_MeshRendererRunOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLSquaresBatched(benchmark::State& state) { Batched(state); }
BENCHMARK(BM_RawGLSquaresBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLSquaresOneByOne(benchmark::State& state) { OneByOne(state); }
BENCHMARK(BM_RawGLSquaresOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();
