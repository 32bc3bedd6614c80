#pragma once

#include "ObjectModel/MaterialReference.h"
#include "Scene/Behaviour.h"

class Camera;
class Material;

// A camera's own skybox material, drawn instead of the render settings' one while the
// component is enabled. It takes part in no update loop.
class Skybox : public Behaviour
{
    ORBEL_CLASS(Skybox, Behaviour, 45)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}

    Material* GetMaterial() const;
    void SetMaterial(Material* material);

private:
    PPtr<Material> m_CustomSkybox;
};

// Draws the material around the camera: a cube of ten times the far distance on an infinitely
// far projection, as six quads with pass i for face i when the shader's active subshader has six
// passes, else the whole cube once per pass with direction texture coordinates. Nothing for no
// material; the device's matrices are restored after.
void RenderSkybox(Material* material, const Camera& camera);

ORBEL_DECLARE_CLASS_ENTRY(Skybox);
