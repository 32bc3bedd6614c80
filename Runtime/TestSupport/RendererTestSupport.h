#pragma once

#include "Renderers/MeshEmitterInterface.h"
#include "Renderers/Renderer.h"
#include "Renderers/RendererSceneInterface.h"

#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A concrete renderer with fixed local bounds that records the visibility messages its game
// object hears.
class TestRenderer : public Renderer
{
    ORBEL_CLASS(TestRenderer, Renderer, 222)
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererMesh) {}

    void Render(int subsetIndex, const VertexChannelBinding&) override { rendered.push_back(subsetIndex); }
    void ComputeLocalBounds() override
    {
        m_TransformInfo.localAABB = localBounds;
        ++boundsComputed;
    }

    AABB localBounds{{0, 0, 0}, {1, 1, 1}};
    int boundsComputed = 0;
    std::vector<int> rendered;
    std::vector<std::string> heard;
};
ORBEL_DECLARE_CLASS_ENTRY(TestRenderer);

// The particle module's mesh emitter as the mesh filter sees it: a component of the emitter's
// class, one of a class derived from it, and the slot that reads and sets their mesh.
class TestMeshEmitter : public Component
{
    ORBEL_CLASS(TestMeshEmitter, Component, MeshEmitterInterface::kMeshParticleEmitterClassID)
    TestMeshEmitter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    PPtr<Mesh> mesh;
    int meshSets = 0;
};
ORBEL_DECLARE_CLASS_ENTRY(TestMeshEmitter);

class TestDerivedMeshEmitter : public TestMeshEmitter
{
    ORBEL_CLASS(TestDerivedMeshEmitter, TestMeshEmitter, 225)
    TestDerivedMeshEmitter(MemoryLabel label, ObjectCreationMode mode) : TestMeshEmitter(label, mode) {}
};
ORBEL_DECLARE_CLASS_ENTRY(TestDerivedMeshEmitter);

class TestMeshEmitters : public MeshEmitterInterface
{
public:
    PPtr<Mesh> GetEmitterMesh(Component& emitter) override { return static_cast<TestMeshEmitter&>(emitter).mesh; }
    void SetEmitterMesh(Component& emitter, PPtr<Mesh> mesh) override
    {
        static_cast<TestMeshEmitter&>(emitter).mesh = mesh;
        ++static_cast<TestMeshEmitter&>(emitter).meshSets;
    }
};

// The renderer scene as a list of nodes and a log of what renderers asked of it.
class RecordingScene : public RendererSceneInterface
{
public:
    struct Node
    {
        BaseRenderer* renderer = nullptr;
        AABB bounds{};
        int layer = 0;
        bool willRender = false;
        int lodIndex = 0;
        uint32_t lodMask = 0;
    };

    int AddRenderer(BaseRenderer& renderer, int layer, const AABB& bounds) override;
    void RemoveRenderer(int handle) override;
    void UpdateRendererNode(int handle, const AABB& bounds, int layer, bool willRender, int lodIndex, uint32_t lodMask) override;
    void MarkNodeNeedsUpdate(int handle) override;
    void SetNodeLayer(int handle, int layer) override;
    void SetNodeWillRenderObject(int handle, bool willRender) override;
    void GetLODData(const LODGroup&, int, int& index, uint32_t& mask) override
    {
        index = 5;
        mask = 6;
    }
    void RemoveRendererFromLODGroup(LODGroup&, Renderer&) override { calls.push_back("lod-remove"); }

    std::vector<Node> nodes;
    std::vector<std::string> calls;
    bool iterating = false;
};

// The scene runtime with transforms, the renderer classes and the recording scene installed.
class RendererTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A game object with a transform and the named components, active.
    GameObject& MakeObject(const char* name, std::vector<const char*> components);
    TestRenderer& MakeRenderer(const char* name = "R");

    RecordingScene m_Scene;
    TestMeshEmitters m_Emitters;
};

void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f);
