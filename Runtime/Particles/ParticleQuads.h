#pragma once
// The four corners of every drawn particle in camera space (billboards, stretched quads, flat
// and upright squares), with world-space normals and texture sheet coordinates, as the particle
// renderer writes them into the device's streaming buffer.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"

#include <cstdint>

class ParticleSystemParticles;
struct ParticleRenderData;

// One corner: position, normal, colour, first texture coordinate and tangent (mask 0x2F). The
// tangent carries the corner's coordinate in the next sheet tile and the blend towards it.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float tangent[4];
};
static_assert(sizeof(ParticleQuadVertex) == 52, "a particle corner is 52 bytes");

constexpr uint32_t kParticleQuadChannels = 0x2Fu;
// Particles of one streaming chunk (four corners each).
constexpr uint32_t kMaxParticlesPerChunk = 5333u;

// What the camera gives the size limit and the stretched mode.
struct ParticleQuadCamera
{
    bool orthographic = false;
    float farClip = 1000.0f;
    float farPlaneWidth = 1.0f; // world width of the viewport at the far plane
    Vector3f velocity{0, 0, 0}; // world space
};

// The renderer's settings that shape the quads.
struct ParticleQuadStyle
{
    int renderMode = 0;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float normalDirection = 1.0f;
    int tilesX = 1;
    int tilesY = 1;
};

// The values of one draw, worked out once.
struct ParticleQuadSettings
{
    int renderMode = 0;
    Matrix4x4f modelView;   // particle space to camera space
    Matrix4x4f inverseView; // camera space to world space (its 3×3 part is used)
    bool orthographic = false;
    float sizeLimit = 0.0f; // orthographic: the limit; else the limit per unit of depth
    int tilesX = 1;
    int tilesY = 1;
    Vector3f cameraVelocity{0, 0, 0}; // camera space
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    Vector3f normalBase{0, 0, 0};
    float normalBlend = 0.0f;
    Vector3f axisA{0, 0, 0};
    Vector3f axisB{0, 0, 0};
};

// view: the device's view matrix; particleToWorld: the particles' placement.
void MakeParticleQuadSettings(ParticleQuadSettings& out, const ParticleQuadStyle& style, const ParticleQuadCamera& camera,
                              const Matrix4x4f& view, const Matrix4x4f& particleToWorld);

// Corners of particles [first, end) into out, four per particle, in the mode's corner order.
void BuildParticleQuads(const ParticleSystemParticles& ps, const ParticleRenderData& data, const ParticleQuadSettings& settings,
                        uint32_t first, uint32_t end, ParticleQuadVertex* out);

// The sheet tile of a place on the sheet: u from left to right, v from bottom to top, in the
// current tile and the next, and the blend between them.
struct ParticleSheetTiles
{
    float current[4]; // u left, u right, v bottom, v top
    float next[4];
    float blend;
};
void GetParticleSheetTiles(float sheetPosition, int tilesX, int tilesY, ParticleSheetTiles& out);
