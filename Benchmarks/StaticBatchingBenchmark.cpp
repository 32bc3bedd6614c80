// Static batching of a root with 200 children, each a 24-vertex box of one material at its own
// place. From C# it is StaticBatchingUtility.Combine: the objects found and sorted, the records
// built in managed lists, the two internal calls, and every renderer given its sub-mesh and root.
// The baseline hands the engine's CombineMeshes the same 200 records (mesh, sub-mesh 0, the
// child's matrix in the root's space) from C++. Each round builds its hierarchy afresh outside
// the timing.
#include "BenchmarkScriptScene.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshCombiner.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <benchmark/benchmark.h>

#include <mono/metadata/class.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Times merging a tree of boxes two ways, through a managed call and through a direct engine call.
// Both benchmarks draw on one lazily made fixture that lives as long as the process, and its box
// and material outlast every round. Each round builds a fresh tree, runs the merge with the clock
// on, then tears the tree down with the clock paused. The managed path leaves its result in the
// children's mesh filters, so teardown has to gather it from there, while the direct path holds
// its result itself.
ORBEL_DECLARE_CLASS_ENTRY(Mesh);

namespace
{
const int kChildren = 200;

struct BatchFixture
{
    Mesh* box = nullptr;
    Material* material = nullptr;
    ScriptingClassPtr loops = nullptr;
};

void RegisterStaticBatchingBenchmarkClasses()
{
    RegisterClass_Transform();
    RegisterClass_Mesh();
    RegisterClass_Shader();
    RegisterClass_Material();
    RegisterClass_MeshFilter();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
}

// The unit box as 24 vertices (four a face) and 12 triangles.
Mesh* MakeBox()
{
    std::vector<Vector3f> vertices;
    std::vector<int32_t> triangles;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
        {
            // Taken before the face's corners are pushed, so the face's indices start at its own
            // vertices: 0 for the first face, 20 for the sixth.
            const int first = int(vertices.size());
            for (int corner = 0; corner < 4; ++corner)
            {
                Vector3f v;
                v[axis] = side;
                // The corner's two bits pick the signs on the other two axes. With axis 0, side
                // -0.5 and corner 2, y gets -0.5 and z gets 0.5.
                v[(axis + 1) % 3] = (corner & 1) ? 0.5f : -0.5f;
                v[(axis + 2) % 3] = (corner & 2) ? 0.5f : -0.5f;
                vertices.push_back(v);
            }
            // Both triangles share the diagonal from corner 0 to corner 3.
            for (int index : {0, 1, 3, 0, 3, 2})
                triangles.push_back(first + index);
        }
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles);
    return mesh;
}

const BatchFixture* Setup()
{
    // The lambda runs once, so a failed start is remembered too and both benchmarks then skip.
    static BatchFixture* fixture = []() -> BatchFixture* {
        StartBenchmarkScriptScene({&RegisterStaticBatchingBenchmarkClasses});
        // Static, because its address is handed out after the lambda has returned.
        static BatchFixture f;
        f.box = MakeBox();
        f.material = CreateObjectFromCode<Material>();
        f.loops = mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoBenchmarks", "StaticBatchLoops");
        return f.loops != nullptr ? &f : nullptr;
    }();
    return fixture;
}

// The root at (1, 2, 3) and its children on a 20 x 10 grid, each turned a little.
GameObject& BuildHierarchy(const BatchFixture& f, std::vector<GameObject*>& children)
{
    static const char* const kRootComponents[] = {"Transform", nullptr};
    static const char* const kChildComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& root = CreateGameObject("Scenery", kRootComponents);
    Transform& rootTransform = *root.GetComponent<Transform>();
    rootTransform.SetPosition(Vector3f{1, 2, 3});
    // The caller reuses the vector, which still points at the objects destroyed in the previous
    // round.
    children.clear();
    for (int i = 0; i < kChildren; ++i)
    {
        GameObject& child = CreateGameObject("Box", kChildComponents);
        Transform& transform = *child.GetComponent<Transform>();
        transform.SetParent(&rootTransform);
        // Set after parenting, so the values are relative to the root. Child 45 lands at column 5,
        // row 2, which is (10, 4, 0).
        transform.SetLocalPosition(Vector3f{float(i % 20) * 2.0f, float(i / 20) * 2.0f, 0.0f});
        // The stretch along x cycles from 1.00 to 1.06, so the matrices differ in more than their
        // translation.
        transform.SetLocalScale(Vector3f{1.0f + 0.01f * float(i % 7), 1.0f, 1.0f});
        child.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(f.box));
        MeshRenderer& renderer = *child.GetComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(f.material), 0);
        children.push_back(&child);
    }
    return root;
}

// The hierarchy and the combined meshes its filters now share.
void DestroyHierarchy(GameObject& root, const std::vector<GameObject*>& children, const Mesh* box)
{
    // Gathered before the hierarchy goes, since the filters that lead to these meshes are
    // destroyed with it.
    std::vector<Mesh*> combined;
    for (GameObject* child : children)
    {
        Mesh* mesh = child->GetComponent<MeshFilter>()->GetSharedMesh().Resolve();
        // The fixture's box must survive for the next round, and a mesh shared by several children
        // must be deleted only once.
        if (mesh && mesh != box && std::find(combined.begin(), combined.end(), mesh) == combined.end())
            combined.push_back(mesh);
    }
    DestroyGameObjectHierarchy(root);
    for (Mesh* mesh : combined)
        DeleteObjectNow(mesh);
}

void BM_ScriptCombinesStaticBatch_EngineVsEngine(benchmark::State& state)
{
    const BatchFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    std::vector<GameObject*> children;
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = BuildHierarchy(*f, children);
        ScriptingObjectPtr wrapper = ObjectToScriptingObject(&root);
        state.ResumeTiming();
        ScriptingInvocation combine(f->loops, "Combine");
        combine.Arguments().AddObject(wrapper);
        benchmark::DoNotOptimize(combine.Invoke());
        state.PauseTiming();
        // A first child still holding the box means the script call replaced nothing, so its time
        // would be meaningless. The teardown below runs either way.
        if (children.front()->GetComponent<MeshFilter>()->GetSharedMesh().Resolve() == f->box)
            state.SkipWithError("nothing was combined");
        DestroyHierarchy(root, children, f->box);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kChildren);
}
BENCHMARK(BM_ScriptCombinesStaticBatch_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_EngineCombinesMeshInstances(benchmark::State& state)
{
    const BatchFixture* f = Setup();
    if (f == nullptr)
    {
        state.SkipWithError("no benchmark scripts");
        return;
    }
    std::vector<GameObject*> children;
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = BuildHierarchy(*f, children);
        const Matrix4x4f rootMatrix = root.GetComponent<Transform>()->GetWorldToLocalMatrix();
        state.ResumeTiming();
        CombineInstances records(kMemTempAlloc);
        records.resize_initialized(children.size());
        for (size_t i = 0; i < children.size(); ++i)
        {
            records[i].mesh = children[i]->GetComponent<MeshFilter>()->GetSharedMesh().Resolve();
            records[i].subMeshIndex = 0;
            records[i].transform = rootMatrix;
            // Child to world, then world to root. Child 45 stands at (11, 6, 3) in the world, and
            // with the root at (1, 2, 3) its record's translation is (10, 4, 0).
            records[i].transform.MultiplyInPlace(children[i]->GetComponent<Transform>()->GetLocalToWorldMatrix());
        }
        Mesh* combined = CreateObjectFromCode<Mesh>();
        CombineMeshes(records, *combined, false, true);
        benchmark::DoNotOptimize(combined);
        state.PauseTiming();
        // No filter refers to this mesh, so DestroyHierarchy would not find it. Here the filters
        // still hold the box and that call deletes no mesh.
        DeleteObjectNow(combined);
        DestroyHierarchy(root, children, f->box);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kChildren);
}
BENCHMARK(BM_EngineCombinesMeshInstances)->Unit(benchmark::kMicrosecond);
} // namespace
