// The tree renderer's per-frame pass for one camera over 10,000 trees on the ES 3.0 device:
// squared distances, the spatial tree's walk (leaf batches kept, trees sorted into meshes and
// near billboards), the near billboard mesh refilled and every mesh tree's properties set;
// beside a plain loop making the same decisions for every tree (horizontal distance, the box
// against the six planes) into two lists. CPU time; nothing is drawn.
#include "CameraBenchmarkRuntime.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Meshes/Mesh.h"
#include "Physics/PhysicsModule.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/Material.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TreeBinaryTree.h"
#include "Terrain/TreeRenderer.h"
#include "Textures/TexturesModule.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
const int kTrees = 10000;

struct TreeScene
{
    TerrainData* data = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<TreeRenderer> renderer;
};

TreeScene* MakeTreeScene()
{
    static TreeScene s_Scene;
    static bool s_Made = false;
    if (s_Made)
        return &s_Scene;
    if (!StartCameraBenchmarkRuntime({&RegisterClass_MeshFilter, &RegisterTextureClasses, &RegisterPhysicsClasses, &RegisterTerrainClasses}))
        return nullptr;
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f corners[4] = {{-1, 0, 0}, {1, 0, 0}, {1, 5, 0}, {-1, 5, 0}};
    const int32_t quad[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetIndicesFromScript(quad, 6, 0, kTopologyTriangles);
    mesh->RecalculateBounds();
    Material* material = Material::CreateWithShaderText("Shader \"BenchTree\" { SubShader { Pass { Color (0.2, 0.5, 0.2, 1) } } }", 0);
    static const char* const kTree[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& prefab = CreateGameObject("Tree", kTree);
    prefab.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    prefab.GetComponent<Renderer>()->SetMaterialCount(1);
    prefab.GetComponent<Renderer>()->SetMaterial(PPtr<Material>(material), 0);

    s_Scene.data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    s_Scene.data->GetHeightmap().SetResolution(129);
    s_Scene.data->GetHeightmap().SetSize({1024, 50, 1024});
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&prefab);
    s_Scene.data->GetTreeDatabase().SetTreePrototypes({prototype});
    // A fixed scatter over the terrain.
    std::vector<TreeInstance> trees(kTrees);
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (TreeInstance& tree : trees)
        tree.position = {next(), 0.0f, next()};
    s_Scene.data->GetTreeDatabase().SetTreeInstances(trees);

    static const char* const kCamera[] = {"Transform", "Camera", nullptr};
    GameObject& eye = CreateGameObject("Eye", kCamera);
    eye.GetComponent<Transform>()->SetPosition({512, 20, 300});
    eye.GetComponent<Transform>()->SetLocalEulerAngles({10, 0, 0});
    s_Scene.camera = eye.GetComponent<Camera>();
    s_Scene.camera->SetFar(3000.0f);
    s_Scene.renderer = std::make_unique<TreeRenderer>(s_Scene.data->GetTreeDatabase(), Vector3f{0, 0, 0}, -1);
    s_Made = true;
    return &s_Scene;
}

void BM_TreeRendererFrame(benchmark::State& state)
{
    TreeScene* scene = MakeTreeScene();
    if (scene == nullptr)
        return state.SkipWithError("no device or render manager");
    const std::vector<Light*> noLights;
    for (auto _ : state)
    {
        scene->renderer->Render(*scene->camera, noLights, 50, 600, 5, 50, 0);
        // The queued billboard draws go with the frame, as the camera's render would drop them.
        scene->camera->GetIntermediateRenderers().Clear(0);
    }
    state.counters["mesh trees"] = double(scene->renderer->MeshTrees().size());
    state.counters["near billboards"] = double(scene->renderer->GetLastBillboards().size());
    state.counters["batches"] = double(scene->renderer->LeafList().size());
}
BENCHMARK(BM_TreeRendererFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainTreeLoop(benchmark::State& state)
{
    TreeScene* scene = MakeTreeScene();
    if (scene == nullptr)
        return state.SkipWithError("no device or render manager");
    const std::vector<TreeInstance>& trees = scene->data->GetTreeDatabase().GetInstances();
    const TreePrototypeData& prototype = scene->data->GetTreeDatabase().GetPrototypeData()[0];
    const Vector3f size = scene->data->GetHeightmap().GetSize();
    Matrix4x4f worldToClip = scene->camera->GetProjectionMatrix();
    worldToClip.MultiplyInPlace(scene->camera->GetWorldToCameraMatrix());
    Plane planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    const Vector3f eye = scene->camera->GetPosition();
    const float treeDistance2 = 600.0f * 600.0f, meshLimit2 = 55.0f * 55.0f;
    std::vector<int> meshes, billboards;
    meshes.reserve(kTrees);
    billboards.reserve(kTrees);
    for (auto _ : state)
    {
        meshes.clear();
        billboards.clear();
        for (int i = 0; i < kTrees; ++i)
        {
            const Vector3f p = TreeBinaryTree::WorldPosition(trees[size_t(i)], {0, 0, 0}, size);
            const float d2 = (p.x - eye.x) * (p.x - eye.x) + (p.z - eye.z) * (p.z - eye.z);
            if (d2 >= treeDistance2)
                continue;
            const bool inView = TestPlanesAABB(TreeBinaryTree::TreeBox(trees[size_t(i)], prototype, p), planes, 6);
            if (d2 > meshLimit2 && inView)
                billboards.push_back(i);
            else if (inView)
                meshes.push_back(i);
        }
        benchmark::DoNotOptimize(meshes.data());
        benchmark::DoNotOptimize(billboards.data());
    }
    state.counters["mesh trees"] = double(meshes.size());
    state.counters["billboards"] = double(billboards.size());
}
BENCHMARK(BM_PlainTreeLoop)->Unit(benchmark::kMicrosecond);
} // namespace
