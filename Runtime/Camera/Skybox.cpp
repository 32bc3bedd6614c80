/*
 * Draws a skybox as a cube centred on the camera, and holds the component that keeps one camera's
 * own material for it. RenderSkybox saves the device matrices, sets its own world matrix and
 * projection, draws, then restores them. The shader's pass count picks the path: six passes send
 * one textured quad each through the dynamic vertex buffer, while another count sends the whole
 * cube in immediate mode once per pass.
 */
#include "Camera/Skybox.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"

#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include <cstring>

namespace
{
// Six faces of four corners: x, y, z, u, v. Face i is drawn with pass i in the six-pass form.
const float kSkyboxCube[6][4][5] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},         // +z
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},     // -z
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},         // +x
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},     // -x
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},         // +y
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},     // -y
};
// Positions and the first texture coordinate.
const uint32_t kSkyboxChannels = (1u << 0) | (1u << 3);

// Gives 0 for a null shader or one without a runtime shader, so the caller's pass loop then runs
// zero times and nothing is drawn.
int ActivePassCount(Shader* shader)
{
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return 0;
    return shader->GetRuntimeShader()->GetActiveSubShader().GetPassCount();
}
} // namespace

ORBEL_IMPLEMENT_CLASS(Skybox)

template<class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    // The base's fields go first; moving this call would change the order in which the data is
    // read and written.
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", 0x800);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Skybox)

Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox.Resolve();
}

void Skybox::SetMaterial(Material* material)
{
    m_CustomSkybox = PPtr<Material>(material);
}

void RenderSkybox(Material* material, const Camera& camera)
{
    // Leaves before any device state is touched, so there is nothing to restore.
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);

    // A far distance of 1000 gives a scale of 10000, so the unit cube's faces lie 10000 units from
    // the camera's position.
    const float scale = camera.GetFar() * 10.0f;
    Matrix4x4f world;
    world.MakeTranslation(camera.GetPosition());
    world.Scale({scale, scale, scale});
    const float nearClip = camera.GetNear() * 0.01f;
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.GetSkyboxProjectionMatrix(nearClip);
    // An infinitely far plane, so the cube never reaches it.
    projection[10] = -0.99999899f;
    projection[11] = -1.0f;
    // In a perspective view at distance d, depth comes out as 0.999999 - 1.999999 * nearClip / d:
    // -1 at d = nearClip, and just under 1 however far the cube is.
    projection[14] = -1.999999f * nearClip;
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);

    const int passCount = ActivePassCount(shader);
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    if (passCount == 6)
    {
        DynamicVBO* vbo = device.GetDynamicVBO();
        for (int face = 0; vbo != nullptr && face < 6; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            // A failed reservation skips this face only; the remaining faces are still tried.
            if (!vbo->ReserveChunk(kSkyboxChannels, 4, 0, kDrawQuads, &vertices, &indices))
                continue;
            // Copies 4 corners of 5 floats, 80 bytes. The column order x, y, z, u, v has to match
            // kSkyboxChannels.
            std::memcpy(vertices, kSkyboxCube[face], sizeof(kSkyboxCube[face]));
            vbo->CommitChunk(4, 0);
            // A null binding means the pass could not be set, so the committed face stays undrawn.
            if (const VertexChannelBinding* channels = material->SetPassWithShader(face, shader, subShader))
                vbo->DrawCommittedChunk(*channels);
        }
    }
    else
    {
        for (int pass = 0; pass < passCount; ++pass)
        {
            if (material->SetPassWithShader(pass, shader, subShader) == nullptr)
                continue;
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& face : kSkyboxCube)
                for (const float* corner : face)
                {
                    // The corner's position doubles as its texture direction, and the table's u
                    // and v go unused here. It is set before the vertex because immediate mode
                    // attaches the current coordinate to each vertex as it is issued.
                    device.ImmediateTexCoordAll(corner[0], corner[1], corner[2]);
                    device.ImmediateVertex(corner[0], corner[1], corner[2]);
                }
            device.ImmediateEnd();
        }
    }
    saved.Restore();
}
