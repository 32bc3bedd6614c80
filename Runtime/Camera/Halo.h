#pragma once

// Halos: soft glowing discs around points, drawn for every camera in one triangle strip with
// the shader "Hidden/Internal-Halo", whose falloff is the global texture "_HaloFalloff". The
// level's HaloManager keeps one record per halo (Halo components and lights with a halo) and
// is a custom render object of the render manager at queue 3000.

#include "Camera/RenderManager.h"
#include "Scene/Behaviour.h"

#include "ObjectModel/GameManager.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"

#include <vector>

class Material;

class Halo : public Behaviour
{
    ORBEL_CLASS(Halo, Behaviour, 122)
    Halo(MemoryLabel label, ObjectCreationMode mode);
    ~Halo() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const ColorRGBA32& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA32& color);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    int GetHandle() const { return m_Handle; }
    // The record follows the transform's position, the colour, the size and the layer.
    void UpdateHalo();

private:
    ColorRGBA32 m_Color{128, 128, 128, 255};
    float m_Size = 5.0f;
    int m_Handle = 0;
};

// Placed on cameras; it has no behaviour of its own.
class HaloLayer : public Behaviour
{
    ORBEL_CLASS(HaloLayer, Behaviour, 125)
    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

struct HaloRecord
{
    Vector3f position;
    ColorRGBA32 color;
    float size;
    int handle;
    int layerMask;
};

// One strip vertex: position, colour and the falloff texture coordinate.
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == 24, "halo strip vertices are 24 bytes");

enum
{
    kHaloStripVertices = 21,
    kMaxHalosPerFrame = 3120,
};

// The strip of the records in view space: 21 vertices for each record in front of the camera
// by more than its size and on a layer of the mask, faded between one and two sizes away.
// Answers the halos written; `out` has room for 21 x count vertices.
int WriteHaloStrip(const HaloRecord* records, int count, const Matrix4x4f& worldToCamera, uint32_t cullingMask, HaloVertex* out);

class HaloManager : public LevelGameManager, public CustomRenderObject
{
    ORBEL_CLASS(HaloManager, LevelGameManager, 127)
    HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~HaloManager() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Registers with the render manager at queue 3000.
    void OnLoadedOrCreated(int awakeMode) override;
    void RenderCustom(Camera& camera) override;

    // 1 for the first record, else one more than the last record's.
    int AddHalo();
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, int layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetRecords() const { return m_Records; }

private:
    std::vector<HaloRecord> m_Records;
};

HaloManager* GetHaloManager();
// Made from "Hidden/Internal-Halo" on first need and kept; null while the shader is not found.
Material* GetHaloMaterial();

ORBEL_DECLARE_CLASS_ENTRY(Halo);
ORBEL_DECLARE_CLASS_ENTRY(HaloLayer);
ORBEL_DECLARE_CLASS_ENTRY(HaloManager);
