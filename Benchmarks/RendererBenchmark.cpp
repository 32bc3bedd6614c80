// 1000 mesh renderers of one small square on the ES 3.0 device, drawn as one run of the render
// queue (merged into a dynamic batch, and one by one with batching off), beside the same squares
// drawn with plain GL (one by one: the one shared mesh bound once, a matrix and a draw each).
#include "HeadlessGfxDevice.h"
#include "RawGLSquares.h"
#include "SquareRenderers.h"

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
    // Stays null until the headless device exists; the destructor reads that as nothing bound on
    // the GPU side to undo.
    GfxThreadableDevice* device = nullptr;
    GpuProgram* program = nullptr;
    GpuProgramCreateOutput output;
    // Each entry holds a bare renderer pointer, good only until the destructor destroys the game
    // objects.
    std::vector<BatchInstanceData> entries;

    bool Make()
    {
        if (!EnsureHeadlessGfxDevice(960, 640))
            return false;
        // The benchmark library may call a benchmark function several times, and two benchmarks
        // build this scene, so the process-wide registration must run once while the squares and
        // program are made anew each time.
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
            // Run switches batching through the build settings, so that manager has to be in the
            // context before any frame is drawn.
            SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
            s_Runtime = true;
        }
        device = static_cast<GfxThreadableDevice*>(&GetGfxDevice());
        program = MakeDeviceProgram(*device, output);
        if (!program)
            return false;
        // Both arrays are indexed by shader type and start out null, so only the vertex slot is
        // filled and the other stages are passed as null.
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        device->SetShadersThreadable(programs, params, nullptr);

        for (MeshRenderer* renderer : MakeSquareRenderers())
        {
            // The returned box is dropped; the call is made before the matrix and transform type
            // are read for the entry.
            renderer->GetWorldAABB();
            entries.push_back(BatchInstanceData{renderer->GetWorldMatrix(), renderer, 0, renderer->GetTransformType()});
        }
        return true;
    }
    // Game objects go first and meshes after them, so no renderer outlives the mesh it draws; the
    // program goes last. This also runs when Make returned false.
    ~RendererScene()
    {
        std::vector<Object*> live;
        Object::CollectDerivedObjects(GameObject::kClassID, live, false);
        for (Object* object : live)
            if (object->GetHideFlags() == 0)
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        // The pointers still listed here include destroyed game objects, so the list is emptied
        // before it is reused for the meshes.
        live.clear();
        Object::CollectDerivedObjects(Mesh::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        if (!device)
            return;
        // Unbound before it is destroyed, so the device is not left with a deleted program as its
        // current one.
        device->SetShadersThreadable(nullptr, nullptr, nullptr);
        device->DestroyGpuProgram(program);
    }

    void Run(benchmark::State& state, bool batching)
    {
        // The setting outlives the scene, so each run writes it rather than inheriting the
        // previous benchmark's value.
        GetBuildSettings().enableDynamicBatching = batching;
        // Made once outside the lambda, which captures it by reference, so building it is not
        // repeated with every draw.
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
// Wall-clock time decides the iteration count and the reported figure, so time spent off the
// calling thread counts too.
BENCHMARK(BM_MeshRendererRunBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeshRendererRunOneByOne(benchmark::State& state)
{
    RendererScene scene;
    if (!scene.Make())
        return state.SkipWithError("no device or program");
    // Same scene and entries as the batched run; only this flag differs, so the gap between the
    // two results is the effect of batching.
    scene.Run(state, false);
}
BENCHMARK(BM_MeshRendererRunOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw versions take no RendererScene, so neither renderers nor queue entries are built for
// them.
void BM_RawGLSquaresBatched(benchmark::State& state) { Batched(state); }
BENCHMARK(BM_RawGLSquaresBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLSharedMeshOneByOne(benchmark::State& state) { OneByOneSharedMesh(state); }
BENCHMARK(BM_RawGLSharedMeshOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();
