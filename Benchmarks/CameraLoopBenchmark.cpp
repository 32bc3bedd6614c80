// 1000 mesh renderers of one small square on the ES 3.0 device (the ES 2.0 device in
// CameraLoopBenchmarkES2), drawn by an orthographic camera's frame (the render step: scene
// updates, cull, render queue, forward path, dynamic batching), with batching on and off, beside
// the same squares drawn with plain GL (one by one: the one shared mesh bound once, a matrix and a
// draw per square, as the engine draws it), each alone and both in turn.
#include "BenchmarkInTurn.h"
#include "CameraBenchmarkRuntime.h"
#include "RawGLSquares.h"
#include "SquareRenderers.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <benchmark/benchmark.h>

using namespace RawGLSquares;

namespace
{
// The object runtime with the camera, renderer and shader classes, a camera over the grid and
// 1000 mesh renderers of one vertex-coloured material.
bool MakeCameraScene()
{
    static bool s_Made = false;
    if (s_Made)
        return true;
    if (!StartCameraBenchmarkRuntime({&RegisterClass_MeshFilter}))
        return false;

    Material* material = Material::CreateWithShaderText(
        "Shader \"Squares\" { SubShader { Pass { Cull Off ZWrite Off BindChannels { Bind \"vertex\", vertex Bind \"color\", color } } } }", 0);
    for (MeshRenderer* renderer : MakeSquareRenderers())
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
    }
    // An orthographic camera at z = -10 looking along +z whose view spans the grid.
    static const char* const kCamera[] = {"Transform", "Camera", nullptr};
    GameObject& eye = CreateGameObject("Eye", kCamera);
    eye.GetComponent<Transform>()->SetPosition({0, 0, -10});
    Camera& camera = *eye.GetComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetClearFlags(kCameraClearNothing);
    s_Made = true;
    return true;
}

void RunCameraFrames(benchmark::State& state, bool batching)
{
    if (!MakeCameraScene())
        return state.SkipWithError("no device or render manager");
    GetBuildSettings().enableDynamicBatching = batching;
    GfxDevice& device = GetGfxDevice();
    int drawCalls = 0;
    RunDeviceFrames(state, device, [&]() {
        device.ResetFrameStats();
        GetRenderManager().RenderFrame();
        drawCalls = device.GetFrameStats().drawCalls;
    });
    state.counters["draw calls per frame"] = double(drawCalls);
}

// The camera's frame and the raw frame side by side, one of each in turn, each timed in the main
// thread's CPU time: whatever else the machine does slows both alike, so their ratio holds where
// the separate runs' times wander. The two share the context: the raw frame sets its own target,
// states and program first, and the device forgets what it had set (outside the time), so its
// frame sets its states again, as after any other user of the context.
void CameraAndRawFramesInTurn(benchmark::State& state, bool batching)
{
    if (!MakeCameraScene())
        return state.SkipWithError("no device or render manager");
    GetBuildSettings().enableDynamicBatching = batching;
    GfxDevice& device = GetGfxDevice();
    RawScene scene;
    if (!scene.Make())
        return state.SkipWithError("no GL context");
    BatchedDraws batched(scene);
    SharedMeshDraws oneByOne{scene};
    auto cameraDraws = [&]() { GetRenderManager().RenderFrame(); };
    auto engineFrame = [&]() { DeviceFrame(device, cameraDraws); };
    auto rawFrame = [&]() {
        scene.Apply();
        if (batching)
            RawFrame(batched);
        else
            RawFrame(oneByOne);
    };
    // The driver compiles its variants on the first frames.
    engineFrame();
    rawFrame();
    device.InvalidateState();
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
    {
        times.Run(engineFrame, rawFrame);
        state.PauseTiming();
        device.InvalidateState();
        state.ResumeTiming();
    }
    times.Report(state);
}
} // namespace

void BM_CameraLoop1000Batched(benchmark::State& state) { RunCameraFrames(state, true); }
BENCHMARK(BM_CameraLoop1000Batched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraLoop1000OneByOne(benchmark::State& state) { RunCameraFrames(state, false); }
BENCHMARK(BM_CameraLoop1000OneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLSquaresBatched(benchmark::State& state) { Batched(state); }
BENCHMARK(BM_RawGLSquaresBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLSharedMeshOneByOne(benchmark::State& state) { OneByOneSharedMesh(state); }
BENCHMARK(BM_RawGLSharedMeshOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraAndRawBatchedInTurn(benchmark::State& state) { CameraAndRawFramesInTurn(state, true); }
BENCHMARK(BM_CameraAndRawBatchedInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraAndRawOneByOneInTurn(benchmark::State& state) { CameraAndRawFramesInTurn(state, false); }
BENCHMARK(BM_CameraAndRawOneByOneInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
