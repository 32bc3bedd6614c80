#pragma once

#include "ObjectModel/PPtr.h"

class Component;
class Mesh;

// What the mesh filter needs of the particle module's mesh emitters (the class below and the
// classes derived from it): the mesh an emitter emits from, read and set. The particle module
// installs it; without one the filter keeps only the mesh renderer in step. Main thread only.
class MeshEmitterInterface
{
public:
    enum { kMeshParticleEmitterClassID = 87 };

    virtual ~MeshEmitterInterface() = default;
    virtual PPtr<Mesh> GetEmitterMesh(Component& emitter) = 0;
    virtual void SetEmitterMesh(Component& emitter, PPtr<Mesh> mesh) = 0;
};

void SetMeshEmitterInterface(MeshEmitterInterface* emitters);
MeshEmitterInterface* GetMeshEmitterInterface();
