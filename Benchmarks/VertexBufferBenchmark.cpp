// 1000 small meshes a frame on the ES 3.0 device, drawn one by one from their vertex buffers
// and merged into one dynamic batch, beside the same uploads and draws made with plain GL.
#include "HeadlessGfxDevice.h"
#include "RawGLSquares.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/VBO.h"
#include "VertexData/VertexData.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"
#include "GLContext/GLContext.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace RawGLSquares;

// The device with the program bound and one mesh store per mesh.
struct DeviceScene
{
    GfxThreadableDevice* device = nullptr;
    GpuProgram* program = nullptr;
    GpuProgramCreateOutput output;
    std::vector<VertexData> meshes = std::vector<VertexData>(kMeshes);
    std::vector<VBO*> vbos;

    bool Make()
    {
        if (!EnsureHeadlessGfxDevice(960, 640))
            return false;
        device = static_cast<GfxThreadableDevice*>(&GetGfxDevice());
        program = MakeDeviceProgram(*device, output);
        if (!program)
            return false;
        for (int i = 0; i < kMeshes; ++i)
        {
            meshes[i].Resize(4, kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSingle,
                             VertexData::kChannelsLayoutFull);
            MeshVertices(i, reinterpret_cast<Vertex*>(meshes[i].GetDataPtr()));
            VBO* vbo = device->CreateVBO();
            vbo->SetVertexData(meshes[i]);
            vbo->SetIndexData(kIndices, 6);
            vbos.push_back(vbo);
        }
        Bind();
        return true;
    }
    void Bind()
    {
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        device->SetShadersThreadable(programs, params, nullptr);
    }
    ~DeviceScene()
    {
        if (!device)
            return;
        for (VBO* vbo : vbos)
            device->DeleteVBO(vbo);
        device->SetShadersThreadable(nullptr, nullptr, nullptr);
        device->DestroyGpuProgram(program);
    }
};

}

void BM_DeviceMeshesOneByOne(benchmark::State& state)
{
    DeviceScene scene;
    if (!scene.Make())
        return state.SkipWithError("no device or program");
    const VertexChannelBinding binding = PositionColor();
    RunDeviceFrames(state, *scene.device, [&]() {
        for (int i = 0; i < kMeshes; ++i)
        {
            scene.device->SetWorldMatrix(MeshWorld(i));
            scene.vbos[i]->DrawRange(binding, 0, 6, kPrimitiveTriangles, 0, 4);
        }
    });
}
BENCHMARK(BM_DeviceMeshesOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeviceMeshesDynamicBatch(benchmark::State& state)
{
    DeviceScene scene;
    if (!scene.Make())
        return state.SkipWithError("no device or program");
    const VertexChannelBinding binding = PositionColor();
    RunDeviceFrames(state, *scene.device, [&]() {
        scene.device->BeginDynamicBatching(binding, kVertexChannelMaskPosition | kVertexChannelMaskColor, kMeshes * 4, kMeshes * 6,
                                           kPrimitiveTriangles);
        for (int i = 0; i < kMeshes; ++i)
            scene.device->DynamicBatchMesh(MeshWorld(i), scene.meshes[i], 0, 4, kIndices, 0, 6);
        scene.device->EndDynamicBatching(0);
    });
}
BENCHMARK(BM_DeviceMeshesDynamicBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLMeshesOneByOne(benchmark::State& state) { RawGLSquares::OneByOne(state); }
BENCHMARK(BM_RawGLMeshesOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGLMeshesBatched(benchmark::State& state) { RawGLSquares::Batched(state); }
BENCHMARK(BM_RawGLMeshesBatched)->Unit(benchmark::kMillisecond)->UseRealTime();
