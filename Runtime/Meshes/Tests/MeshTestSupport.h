#pragma once

#include "Meshes/Mesh.h"
#include "ObjectModel/EditorExtension.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A user of meshes that records the mesh messages it hears, by name, and unlinks itself
// when told the mesh goes.
class MeshUserRecorder : public EditorExtension
{
    ORBEL_CLASS(MeshUserRecorder, EditorExtension, 7)
    MeshUserRecorder(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), node(this) {}

    ListNode<Object> node;
    std::vector<std::string> heard;
};

// A renderer queued for one frame: it forgets its mesh when told it goes.
struct IntermediateRecorder : UserListTarget
{
    UserListNode node{this};
    Object* mesh = nullptr;
    int changes = 0;
    void OnUsedObjectDestroyed(Object&) override { mesh = nullptr; }
    void OnUsedObjectChanged(Object&) override { ++changes; }
};

// The object runtime with meshes, the user class and the messages, and a scratch folder.
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static Mesh* NewMesh();
    MeshUserRecorder* NewUser(Mesh& mesh);
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }

    // A quad in the xy plane (positions, normals, uv, colours) as two triangles.
    static void FillQuad(Mesh& mesh);

    std::string m_Folder;
};

// Positions, normals and colours of n vertices with distinct values.
std::vector<Vector3f> SamplePositions(uint32_t count);
