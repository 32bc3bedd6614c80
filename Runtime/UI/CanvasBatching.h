#pragma once
// The draw entries a canvas keeps for its UI renderers, and the batch builder that orders them
// (overlapping entries keep their order, the others group by material and texture) and writes
// them into one mesh with one sub-mesh per batch. Main thread only.

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>

class MaterialPropertyBlock;
class Mesh;

// One vertex of UI geometry (24 bytes; the managed UIVertex has the same layout). Geometry is a
// list of quads, four consecutive vertices each.
struct UIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(UIVertex) == 24, "UIVertex is shared with scripts as raw bytes");

enum CanvasMaterialMode
{
    kCanvasMaterialPlain = 0,
    kCanvasMaterialMask = 1,    // opens a stencil region
    kCanvasMaterialUnmask = 2   // closes it
};

// One draw entry.
struct CanvasElement
{
    int material;            // instance ID; 0 for a nested-canvas entry
    int texture;             // instance ID; 0 for a nested-canvas entry
    Matrix4x4f matrix;       // element-local space to canvas space (affine)
    Vector3f boundsMin;      // box of the vertex positions in element-local space
    Vector3f boundsMax;
    Rectf rect;              // the box transformed by the matrix, in canvas space
    ColorRGBA32 color;       // tint
    const UIVertex* vertices; // the owner's array, not owned here
    int vertexCount;
    int materialMode;        // CanvasMaterialMode
    bool isNestedCanvas;     // stands for a nested canvas its parent draws at this position
    int nestedCanvas;        // instance ID of that canvas (0 otherwise)
};

class CanvasElementList;

// Where an owner's entry is registered: the list (null when unregistered) and the index (-1).
struct CanvasSlot
{
    CanvasElementList* list = nullptr;
    int index = -1;
    bool IsRegistered() const { return list != nullptr; }
};

// The entries of one canvas and who owns each.
class CanvasElementList
{
public:
    CanvasElementList() : m_Owners(kMemDynamicArray), m_Elements(kMemDynamicArray) { m_WorldToCanvas.SetIdentity(); }
    ~CanvasElementList() { Destroy(); }
    CanvasElementList(const CanvasElementList&) = delete;
    CanvasElementList& operator=(const CanvasElementList&) = delete;

    // The slot becomes (this list, element count); one element is appended whose only set field
    // is isNestedCanvas = false. Both dirty flags are set.
    CanvasElement& AddElement(CanvasSlot& slot);
    // The slot's owner entry becomes null and the slot unregistered; both flags are set always.
    void ReleaseSlot(CanvasSlot& slot);
    // Every owning slot still pointing here is reset; the counts become 0 (storage kept).
    void Clear();
    // As Clear, then the storage is freed.
    void Destroy();

    CanvasElement& GetElement(const CanvasSlot& slot) { return m_Elements[uint32_t(slot.index)]; }
    const dynamic_array<CanvasElement>& GetElements() const { return m_Elements; }
    dynamic_array<CanvasElement>& GetElementsForWriting() { return m_Elements; }

    Matrix4x4f m_WorldToCanvas;
    dynamic_array<CanvasSlot*> m_Owners;
    dynamic_array<CanvasElement> m_Elements;
    bool m_BatchesDirty = true;
    bool m_ElementListDirty = true;
};

// The result of one build.
struct CanvasBatchOutput
{
    CanvasBatchOutput() : materials(kMemDynamicArray), propertyBlocks(kMemDynamicArray), isNested(kMemDynamicArray), nestedCanvases(kMemDynamicArray) {}
    ~CanvasBatchOutput();
    CanvasBatchOutput(const CanvasBatchOutput&) = delete;
    CanvasBatchOutput& operator=(const CanvasBatchOutput&) = delete;

    int GetBatchCount() const { return int(materials.size()); }
    // The batched mesh while it lives (an unload or a shutdown may have taken it first).
    Mesh* GetMesh() const;

    dynamic_array<int> materials;                        // one per batch
    dynamic_array<MaterialPropertyBlock*> propertyBlocks; // owned; null when the batch has none
    int meshID = 0;                                      // "BatchedMesh", owned
    float builtAlpha = 0.0f;
    dynamic_array<bool> isNested;
    dynamic_array<int> nestedCanvases;                   // the nested batch's canvas, 0 otherwise
};

// The most vertices one batched mesh holds: its indices are 16-bit.
const int kMaxCanvasVertices = 65535;

// Replaces the output with the batches of the elements, tinted with the alpha (in (0, 1]), with
// normals and tangents and with element-local positions as second UVs when asked. Each element
// draws its whole quads only; elements that would take the mesh past kMaxCanvasVertices are
// dropped, with one error for the build.
void BuildCanvasBatches(const CanvasElement* elements, int count, float alpha, bool withNormals, bool withPositionUVs, CanvasBatchOutput& output);
// Destroys the mesh now and frees the arrays and property blocks.
void ReleaseCanvasBatchOutput(CanvasBatchOutput& output);

// Draw layers (each element one above the highest earlier element it overlaps; touching edges
// overlap) and the order that sorts by layer, material and texture.
void AssignDrawLayers(const CanvasElement* elements, int count, int* layers);
void SortCanvasElements(const CanvasElement* elements, int count, int* order);
