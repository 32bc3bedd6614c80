#pragma once

// The squares of RawGLSquares.h as 1000 mesh renderers of one shared mesh, each placed at its
// grid position: the scene of the renderer and camera-loop benchmarks. Needs the object runtime
// with the transform, mesh, mesh filter and mesh renderer classes.

#include "RawGLSquares.h"

#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <vector>

namespace RawGLSquares
{
inline std::vector<MeshRenderer*> MakeSquareRenderers()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    Vertex corners[4];
    MeshVertices(0, corners);
    Vector3f positions[4];
    ColorRGBA32 colors[4];
    for (int v = 0; v < 4; ++v)
    {
        positions[v] = Vector3f{corners[v].x, corners[v].y, corners[v].z};
        colors[v] = ColorRGBA32{corners[v].color[0], corners[v].color[1], corners[v].color[2], corners[v].color[3]};
    }
    const int32_t triangles[6] = {kIndices[0], kIndices[1], kIndices[2], kIndices[3], kIndices[4], kIndices[5]};
    mesh->SetVertices(positions, 4);
    mesh->SetColors32(colors, 4);
    mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles);
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < kMeshes; ++i)
    {
        GameObject& object = CreateGameObject("Square", kComponents);
        const Matrix4x4f world = MeshWorld(i);
        Transform& transform = *object.GetComponent<Transform>();
        transform.SetLocalPosition(Vector3f{world.m_Data[12], world.m_Data[13], 0});
        transform.SetLocalScale(Vector3f{world.m_Data[0], world.m_Data[5], world.m_Data[0]});
        object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        renderers.push_back(object.GetComponent<MeshRenderer>());
    }
    return renderers;
}
}
