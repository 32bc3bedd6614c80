// A camera's frame over a 1025 x 1025 terrain on the ES 3.0 device: the terrain's cull (selection,
// stitching, node renderers), the render queue and the patches' draws from their kept buffers,
// beside the same patches drawn from prebuilt buffers with plain GL. CPU time.
#include "CameraBenchmarkRuntime.h"
#include "RawGLProgram.h"
#include "RawGLSquares.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Physics/PhysicsModule.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainRenderer.h"
#include "Textures/TexturesModule.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
const int kResolution = 1025;

// Pointers into the one scene that both benchmarks share. It is built on first use and stays for
// the rest of the process, so neither benchmark frees it.
struct TerrainScene
{
    Camera* camera = nullptr;
    TerrainInstance* terrain = nullptr;
};

// Builds the scene once and returns the same pointer afterwards. Null means the runtime did not
// start; s_Made is then still false, so the next call tries again.
TerrainScene* MakeTerrainScene()
{
    static TerrainScene s_Scene;
    static bool s_Made = false;
    if (s_Made)
        return &s_Scene;
    if (!StartCameraBenchmarkRuntime({&RegisterTextureClasses, &RegisterPhysicsClasses, &RegisterTerrainClasses}))
        return nullptr;
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(kResolution);
    heightmap.SetSize({1024, 100, 1024});
    std::vector<float> heights(size_t(kResolution) * kResolution);
    // The array is row by row along x: sample (3, 2) lands at 3 + 2 * 1025 = 2053. The broad waves
    // add at most 0.25 and the ripple 0.05 to the 0.5 base, so heights stay within 0.2 to 0.8.
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights[size_t(x + z * kResolution)] = 0.5f + 0.25f * std::sin(x * 0.02f) * std::cos(z * 0.031f) + 0.05f * std::sin(x * 0.3f + z * 0.2f);
    heightmap.SetHeights(0, 0, kResolution, kResolution, heights.data(), false);

    // One unlit pass drawing every patch.
    Material* material = Material::CreateWithShaderText(
        "Shader \"BenchTerrain\" { SubShader { Tags { \"SplatCount\" = \"4\" } Pass { Cull Off Color (0.4, 0.6, 0.3, 1) } } }", 0);
    static const char* const kPlain[] = {"Transform", nullptr};
    GameObject& ground = CreateGameObject("Terrain", kPlain);
    s_Scene.terrain = new TerrainInstance(&ground);
    s_Scene.terrain->SetTerrainData(PPtr<TerrainData>(data));
    s_Scene.terrain->SetMaterialTemplate(PPtr<Material>(material));
    // Enabled by hand, and only after the data and the material are set, so that it starts with
    // both in place.
    s_Scene.terrain->OnEnable();

    static const char* const kCamera[] = {"Transform", "Camera", nullptr};
    GameObject& eye = CreateGameObject("Eye", kCamera);
    eye.GetComponent<Transform>()->SetPosition({512, 160, -40});
    eye.GetComponent<Transform>()->SetLocalEulerAngles({25, 0, 0});
    s_Scene.camera = eye.GetComponent<Camera>();
    s_Scene.camera->SetClearFlags(kCameraClearNothing);
    // Beyond the terrain's far corners: from the eye to (0, 0, 1024) is about 1,192 units, so the
    // far plane cuts no patch off.
    s_Scene.camera->SetFar(3000.0f);
    s_Made = true;
    return &s_Scene;
}

void BM_TerrainCameraFrame(benchmark::State& state)
{
    TerrainScene* scene = MakeTerrainScene();
    if (scene == nullptr)
        return state.SkipWithError("no device or render manager");
    GfxDevice& device = GetGfxDevice();
    int drawCalls = 0;
    RawGLSquares::RunDeviceFrames(state, device, [&]() {
        // Reset inside the frame, so the count read after RenderFrame covers this frame alone and
        // the counter below reports the last one.
        device.ResetFrameStats();
        GetRenderManager().RenderFrame();
        drawCalls = device.GetFrameStats().drawCalls;
    });
    state.counters["patches drawn"] = double(drawCalls);
}
BENCHMARK(BM_TerrainCameraFrame)->Unit(benchmark::kMillisecond);

// out = a x b (column-major).
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    // Element (row r, column c) is at c * 4 + r. For c = 1, r = 2 the sum is a[2] * b[4] + a[6] *
    // b[5] + a[10] * b[6] + a[14] * b[7], stored in out[6].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m_Data[k * 4 + r] * b.m_Data[c * 4 + k];
            out.m_Data[c * 4 + r] = sum;
        }
    return out;
}

void BM_RawGLTerrainPatches(benchmark::State& state)
{
    TerrainScene* scene = MakeTerrainScene();
    if (scene == nullptr)
        return state.SkipWithError("no device or render manager");
    // The engine's selection of one frame, its patches built once into plain buffers.
    GetRenderManager().RenderFrame();
    GetGfxDevice().FinishRendering();
    if (scene->terrain->GetRendererSets().empty())
        return state.SkipWithError("the terrain made no renderer");
    TerrainRenderer& renderer = *scene->terrain->GetRendererSets()[0].terrain;
    struct Patch
    {
        GLuint vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    std::vector<Patch> patches;
    // Eight floats a vertex. One array serves every patch, because glBufferData copies it before
    // the next patch overwrites it.
    std::vector<float> vertices(size_t(TerrainRenderer::kPatchVertices) * 8);
    // The patches the camera's frustum keeps, as the engine's cull keeps their node renderers.
    const Matrix4x4f mvp = Multiply(scene->camera->GetProjectionMatrix(), scene->camera->GetWorldToCameraMatrix());
    Plane planes[6];
    // No model matrix goes into the product, so the planes come out in world space and can be
    // tested against worldBounds directly.
    ExtractProjectionPlanes(mvp, planes);
    for (const TerrainPatchNode& node : renderer.GetNodes())
        if (node.state == kPatchDrawn && TestPlanesAABB(node.worldBounds, planes, 6))
        {
            Patch patch;
            renderer.FillPatchVertices(node.x, node.z, node.level, vertices.data());
            // The strip depends on the node's edge mask, so index counts may differ between
            // patches and each keeps its own.
            const std::vector<uint16_t>& strip = TerrainRenderer::GetPatchStrip(node.edgeMask);
            glGenBuffers(1, &patch.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, patch.vertices);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &patch.indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, patch.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(strip.size() * 2), strip.data(), GL_STATIC_DRAW);
            patch.count = GLsizei(strip.size());
            patches.push_back(patch);
        }
    RawGLProgram raw;
    if (!raw.Build(state, "#version 300 es\nin vec4 _glesVertex;\nuniform highp mat4 mvp;\nvoid main() { gl_Position = mvp * _glesVertex; }\n",
                   "#version 300 es\nout lowp vec4 color;\nvoid main() { color = vec4(0.4, 0.6, 0.3, 1.0); }\n"))
        return;
    const GLint location = glGetUniformLocation(raw.program, "mvp");
    raw.Run(state, int(patches.size()), [&]() {
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(raw.program);
        for (const Patch& patch : patches)
        {
            // Each patch is its own draw with its matrix, as the engine's node renderers are.
            glUniformMatrix4fv(location, 1, GL_FALSE, mvp.m_Data);
            glBindBuffer(GL_ARRAY_BUFFER, patch.vertices);
            glEnableVertexAttribArray(0);
            // Captures the buffer bound to GL_ARRAY_BUFFER at this call, so the bind has to come
            // first. Only the three position floats are read; GL fills the shader's w with 1,
            // which lets the matrix's translation apply.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, TerrainRenderer::kVertexStride, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, patch.indices);
            glDrawElements(GL_TRIANGLE_STRIP, patch.count, GL_UNSIGNED_SHORT, nullptr);
        }
        // Waits for the GPU in each round, so that draws do not pile up from one round into the
        // next.
        glFinish();
    });
    // Deleted only after Run has returned, since every round draws from these same buffers.
    for (Patch& patch : patches)
    {
        glDeleteBuffers(1, &patch.vertices);
        glDeleteBuffers(1, &patch.indices);
    }
    state.counters["patches drawn"] = double(patches.size());
}
BENCHMARK(BM_RawGLTerrainPatches)->Unit(benchmark::kMillisecond);
} // namespace

