// 1000 sprite renderers of one full-rectangle sprite on the ES 3.0 device, drawn as one run of
// the render queue through SpriteRenderer::RenderBatch (batches of at most 2048 indices), beside
// the same quads moved on the CPU, uploaded into one buffer and drawn with plain GL.
#include "HeadlessGfxDevice.h"
#include "RawGLSquares.h"

#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace RawGLSquares;

namespace
{
// Measures how fast sprite renderers are turned into batches when RenderBatch is called directly,
// without a camera, culling or a render queue. SpriteScene prepares what that call needs: a device
// with a program set, one shared sprite, the renderers, and a list of entries pairing each
// renderer with its world matrix. The benchmark builds a scene per call and hands the entries to
// RunDeviceFrames, and the destructor takes the objects and the program down again. The object
// runtime outlives the scenes, as it is started once per process.
struct SpriteScene
{
    GfxThreadableDevice* device = nullptr;
    GpuProgram* program = nullptr;
    GpuProgramCreateOutput output;
    Sprite* sprite = nullptr;
    std::vector<SpriteRenderer*> renderers;
    std::vector<BatchInstanceData> entries;

    bool Make()
    {
        if (!EnsureHeadlessGfxDevice(960, 640))
            return false;
        // The benchmark library may call the function several times while it looks for an
        // iteration count, and each call makes a new scene; the flag keeps the classes from being
        // registered twice.
        static bool s_Runtime = false;
        if (!s_Runtime)
        {
            InitObjectRuntime();
            RegisterClass_EditorExtension();
            RegisterClass_NamedObject();
            RegisterClass_GameObject();
            RegisterClass_Component();
            RegisterClass_Transform();
            RegisterClass_Renderer();
            RegisterClass_Sprite();
            RegisterClass_SpriteRenderer();
            RunClassRegistrations();
            CreateMessageHandler();
            RunClassInitCallbacks();
            RunClassPostInitCallbacks();
            BuildMessageTable();
            InitManagerContext();
            s_Runtime = true;
        }
        device = static_cast<GfxThreadableDevice*>(&GetGfxDevice());
        program = MakeDeviceProgram(*device, output);
        if (!program)
            return false;
        // The arrays have a slot per shader type and start as null; only the vertex slot is
        // filled.
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        device->SetShadersThreadable(programs, params, nullptr);

        // A one-pixel sprite at one pixel per unit, its pivot at the corner: the unit square
        // that MeshWorld places on the grid.
        sprite = CreateObjectFromCode<Sprite>(kDidCopyOrCreate);
        sprite->Initialize(nullptr, Rectf{0, 0, 1, 1}, Vector2f{0, 0}, 1.0f, 0, 0, Vector4f{0, 0, 0, 0});
        for (int i = 0; i < kMeshes; ++i)
        {
            SpriteRenderer* renderer = CreateObjectFromCode<SpriteRenderer>(kDidCopyOrCreate);
            renderer->SetSprite(PPtr<Sprite>(sprite));
            // Green steps by 7 and wraps at 256, so neighbours differ: sprite 36 gets 252 / 255
            // and sprite 37 gets 3 / 255.
            renderer->SetColor(ColorRGBAf{1, float(i * 7 % 256) / 255.0f, 0.5f, 1});
            renderers.push_back(renderer);
            // The position comes from the matrix in the entry, as the renderers have no game
            // object or transform here. The entry borrows the renderer, which must live until the
            // last frame is drawn.
            entries.push_back(BatchInstanceData{MeshWorld(i), renderer, 0, 0});
        }
        return true;
    }
    ~SpriteScene()
    {
        // The renderers go before the sprite they refer to.
        for (SpriteRenderer* renderer : renderers)
            DeleteObjectNow(renderer);
        if (sprite)
            DeleteObjectNow(sprite);
        if (!device)
            return;
        // The program is taken off the device before it is destroyed, so the device is not left
        // with a deleted program set.
        device->SetShadersThreadable(nullptr, nullptr, nullptr);
        device->DestroyGpuProgram(program);
    }
};
} // namespace

void BM_SpriteRendererRenderBatch(benchmark::State& state)
{
    SpriteScene scene;
    if (!scene.Make())
        return state.SkipWithError("no device or program");
    const VertexChannelBinding binding = PositionColor();
    RunDeviceFrames(state, *scene.device,
                    [&]() { SpriteRenderer::RenderBatch(scene.entries.data(), int(scene.entries.size()), binding); });
}
BENCHMARK(BM_SpriteRendererRenderBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLQuadsStreamed(benchmark::State& state) { Batched(state); }
BENCHMARK(BM_RawGLQuadsStreamed)->Unit(benchmark::kMillisecond)->UseRealTime();
