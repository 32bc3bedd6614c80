#pragma once

#include "TestSupport/PixelCoverage.h"
#include "TestSupport/RendererTestSupport.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector4.h"
#include "GfxDevice/GfxDevice.h"

#include <cmath>
#include <vector>

// A two-bone arm in clip-space units: three rows of two vertices at y = -0.8, 0 and 0.8
// (x = -0.15 and 0.15), the lower bone at (0, -0.8) holding the bottom row, the upper bone at
// the joint (0, 0) holding the top row, the joint row half on each. Optionally one blend
// shape "bulge" that moves the joint row by (0.2, 0, 0) at its full weight 100.
struct SkinnedArm
{
    GameObject* object = nullptr;
    Transform* root = nullptr;
    Transform* lower = nullptr;
    Transform* upper = nullptr;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;

    static Vector3f SourcePosition(int i) { return Vector3f{i % 2 ? 0.15f : -0.15f, -0.8f + 0.8f * float(i / 2), 0}; }
    static Transform* TransformOf(GameObject& object) { return static_cast<Transform*>(object.GetTransformPtr()); }

    static SkinnedArm Make(RendererTest& test, bool blendShape)
    {
        SkinnedArm arm;
        arm.object = &test.MakeObject("Arm", {"SkinnedMeshRenderer"});
        arm.root = TransformOf(*arm.object);
        arm.lower = TransformOf(test.MakeObject("Lower", {}));
        arm.upper = TransformOf(test.MakeObject("Upper", {}));
        arm.lower->SetParent(arm.root);
        arm.upper->SetParent(arm.lower);
        arm.lower->SetLocalPosition(Vector3f{0, -0.8f, 0});
        arm.upper->SetLocalPosition(Vector3f{0, 0.8f, 0});

        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        Vector3f positions[6], normals[6];
        Vector4f tangents[6];
        ColorRGBA32 colors[6];
        for (int i = 0; i < 6; ++i)
        {
            positions[i] = SourcePosition(i);
            normals[i] = Vector3f{0, 0, -1};
            tangents[i] = Vector4f{1, 0, 0, 1};
            colors[i] = ColorRGBA32{255, 255, 255, 255};
        }
        mesh.SetVertices(positions, 6);
        mesh.SetNormals(normals, 6);
        mesh.SetTangents(tangents, 6);
        mesh.SetColors32(colors, 6);
        const int32_t triangles[12] = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
        EXPECT_TRUE(mesh.SetIndicesFromScript(triangles, 12, 0, kTopologyTriangles));
        Matrix4x4f poses[2];
        poses[0].MakeTranslation(Vector3f{0, 0.8f, 0});
        poses[1].SetIdentity();
        mesh.SetBindPoses(poses, 2);
        arm.mesh = &mesh;
        if (blendShape)
            arm.AddBlendShapeChannel("bulge");
        BoneInfluence skin[6];
        for (int i = 0; i < 6; ++i)
        {
            const int row = i / 2;
            skin[i] = row == 0 ? BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}}
                      : row == 1 ? BoneInfluence{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}}
                                 : BoneInfluence{{1, 0, 0, 0}, {1, 0, 0, 0}};
        }
        EXPECT_TRUE(mesh.SetBoneWeights(skin, 6));
        mesh.RecalculateBounds();

        arm.renderer = arm.object->GetComponent<SkinnedMeshRenderer>();
        arm.renderer->SetBones(SkinnedMeshRenderer::BoneArray{PPtr<Transform>(arm.lower), PPtr<Transform>(arm.upper)});
        arm.renderer->SetMesh(PPtr<Mesh>(&mesh));
        arm.renderer->SetQuality(4);
        arm.renderer->OnLoadedOrCreated(kDidCopyOrCreate);
        return arm;
    }

    // A channel that moves the joint row by (0.2, 0, 0) at weight 100 (its index is its order).
    void AddBlendShapeChannel(const char* name)
    {
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        MeshBlendShapeChannel channel;
        channel.name.Assign(name, kMemGeometry);
        channel.frameIndex = int32_t(shapes.shapes.size());
        channel.frameCount = 1;
        shapes.shapes.push_back(MeshBlendShape{shapes.vertices.size(), 2, false, false});
        for (uint32_t v : {2u, 3u})
            shapes.vertices.push_back(BlendShapeVertex{Vector3f{0.2f, 0, 0}, Vector3f{0, 0, 0}, Vector3f{0, 0, 0}, v});
        shapes.fullWeights.push_back(100);
        shapes.channels.push_back(channel);
        mesh->UpdateVertexLayout();
    }

    void TurnUpperBone(float radians)
    {
        upper->SetLocalRotation(Quaternionf{0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)});
    }

    // The renderer drawn through its Render on a cleared size x size screen: the lit pixels,
    // bottom row first.
    static std::vector<bool> DrawLit(SkinnedMeshRenderer& renderer, const VertexChannelBinding& channels, int size)
    {
        GfxDevice& device = GetGfxDevice();
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        Matrix4x4f identity;
        device.SetWorldMatrixAndType(identity.SetIdentity(), 0);
        renderer.Render(0, channels);
        std::vector<uint8_t> pixels(size_t(size * size * 4));
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, size, size, pixels.data()));
        std::vector<bool> lit(size_t(size * size));
        for (size_t i = 0; i < lit.size(); ++i)
            lit[i] = pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2] > 0;
        return lit;
    }

    // The pixels of a size x size drawing that disagree with the arm's triangles at these
    // clip-space positions; inside counts the judged pixels inside them.
    static int Disagreeing(const std::vector<bool>& lit, int size, const std::vector<Vector3f>& positions, int& inside)
    {
        const int triangles[4][3] = {{0, 2, 1}, {1, 2, 3}, {2, 4, 3}, {3, 4, 5}};
        std::vector<float> corners;
        for (const auto& t : triangles)
            for (int v : t)
            {
                corners.push_back((positions[size_t(v)].x + 1) * 0.5f * size);
                corners.push_back((positions[size_t(v)].y + 1) * 0.5f * size);
            }
        return CountCoverageMismatches(lit, size, size, corners, inside);
    }

    // Where each vertex goes with the upper bone turned about the joint and the first blend
    // shape at `blend` of its full weight: the bulge first, then the weighted bone motions.
    static std::vector<Vector3f> ExpectedPositions(float radians, float blend)
    {
        std::vector<Vector3f> out;
        const float c = std::cos(radians), s = std::sin(radians);
        for (int i = 0; i < 6; ++i)
        {
            Vector3f p = SourcePosition(i);
            const int row = i / 2;
            if (row == 1)
                p.x += 0.2f * blend;
            const Vector3f turned{c * p.x - s * p.y, s * p.x + c * p.y, p.z};
            const float upperWeight = row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f;
            out.push_back(p * (1 - upperWeight) + turned * upperWeight);
        }
        return out;
    }
};
