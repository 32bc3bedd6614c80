/*
 * Keeps a canvas's draw entries paired with their owners' slots, and turns a list of entries into
 * one mesh plus arrays with one item per batch. A build sorts the entries into draw order, fixes
 * how many vertices each may draw, cuts the order into batches, then writes vertices and indices
 * in that same order. The drawn counts and a batch's firstElement count along the sorted order, so
 * an element is reached through order[]. Item i of the output arrays and sub-mesh i belong to the
 * same batch.
 */
#include "UI/CanvasBatching.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/FastPropertyName.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/PPtr.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Textures/Texture.h"

#include <algorithm>
#include <cmath>

// m_Owners and m_Elements grow together, so slot.index is valid in both. The list keeps the slot's
// address, so the slot must not move or die while registered. The returned reference lasts only
// until the next add, which may reallocate the array.
CanvasElement& CanvasElementList::AddElement(CanvasSlot& slot)
{
    slot.list = this;
    slot.index = int(m_Elements.size());
    CanvasElement element{};
    element.isNestedCanvas = false;
    m_Elements.push_back(element);
    m_Owners.push_back(&slot);
    m_BatchesDirty = true;
    m_ElementListDirty = true;
    return m_Elements.back();
}

// The element itself stays in m_Elements: removing it would shift the indices held by the slots
// after it.
void CanvasElementList::ReleaseSlot(CanvasSlot& slot)
{
    if (slot.list == this && slot.index >= 0 && uint32_t(slot.index) < m_Owners.size())
        m_Owners[uint32_t(slot.index)] = nullptr;
    slot.list = nullptr;
    slot.index = -1;
    m_BatchesDirty = true;
    m_ElementListDirty = true;
}

void CanvasElementList::Clear()
{
    // A slot that has since been registered with another list keeps that registration.
    for (CanvasSlot* slot : m_Owners)
        if (slot != nullptr && slot->list == this)
            *slot = CanvasSlot();
    m_Owners.resize_uninitialized(0);
    m_Elements.resize_uninitialized(0);
}

void CanvasElementList::Destroy()
{
    Clear();
    m_Owners.ClearAndFreeStorage();
    m_Elements.ClearAndFreeStorage();
}

CanvasBatchOutput::~CanvasBatchOutput()
{
    ReleaseCanvasBatchOutput(*this);
}

Mesh* CanvasBatchOutput::GetMesh() const
{
    return meshID != 0 ? static_cast<Mesh*>(ResolveInstanceID(meshID, Mesh::kClassID)) : nullptr;
}

// Runs at the start of each build and on destruction. A repeated call finds ID 0 and empty arrays,
// and has nothing left to free.
void ReleaseCanvasBatchOutput(CanvasBatchOutput& output)
{
    if (Mesh* mesh = output.GetMesh())
        DeleteObjectNow(mesh);
    output.meshID = 0;
    for (MaterialPropertyBlock* block : output.propertyBlocks)
        if (block != nullptr)
            ORBEL_DELETE(block, kMemDynamicArray);
    output.materials.ClearAndFreeStorage();
    output.propertyBlocks.ClearAndFreeStorage();
    output.isNested.ClearAndFreeStorage();
    output.nestedCanvases.ClearAndFreeStorage();
}

namespace
{
bool RectsOverlap(const Rectf& a, const Rectf& b)
{
    // The comparisons are strict: a rectangle ending at x = 10 and one starting at x = 10 overlap,
    // since 10 < 10 is false.
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

// The sort key of one element: its layer, material and texture, then its list position, which
// only makes the order the same on every run (equal keys never overlap).
struct ElementKey
{
    int layer;
    int material;
    int texture;
    int index;
};

bool KeyLess(const ElementKey& a, const ElementKey& b)
{
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (a.material != b.material)
        return a.material < b.material;
    if (a.texture != b.texture)
        return a.texture < b.texture;
    return a.index < b.index;
}

// A run of neighbours in the sorted order with the same material and texture, or a single nested
// canvas (hasGeometry false). A batch with geometry can still have a vertexCount of 0.
struct CanvasBatch
{
    int vertexCount;
    int firstElement;  // into the sorted order
    int elementCount;
    bool hasGeometry;
};

// The vertices each sorted element draws: whole quads only, and none once the mesh would pass
// the limit of 16-bit indices.
void CountDrawnVertices(const CanvasElement* elements, const int* order, int count, dynamic_array<int>& drawn)
{
    drawn.resize_uninitialized(uint32_t(count));
    int total = 0;
    bool reported = false;
    for (int i = 0; i < count; ++i)
    {
        const CanvasElement& e = elements[order[i]];
        int n = e.isNestedCanvas || e.vertexCount <= 0 || e.vertices == nullptr ? 0 : (e.vertexCount / 4) * 4;
        // Comparing with the room left keeps the sum from overflowing. A dropped entry uses no
        // room, so a smaller one after it can still fit: of 40000, 40000 and 20000 the second is
        // dropped and the third drawn. As counts are multiples of 4, the total reaches at most
        // 65532.
        if (n > kMaxCanvasVertices - total)
        {
            if (!reported)
                ErrorString("A canvas holds more than 65535 UI vertices: the elements beyond are not drawn.");
            reported = true;
            n = 0;
        }
        total += n;
        drawn[uint32_t(i)] = n;
    }
}

// Layers are not compared, so a batch may span several: its entries still draw in sorted order,
// the lower layer first. Entries that draw no vertices keep their place in a batch. A nested
// canvas ends the run before it and stands alone.
void SplitIntoBatches(const CanvasElement* elements, const int* order, const int* drawn, int count, dynamic_array<CanvasBatch>& batches)
{
    for (int i = 0; i < count;)
    {
        const CanvasElement& first = elements[order[i]];
        CanvasBatch batch{0, i, 1, !first.isNestedCanvas};
        if (!first.isNestedCanvas)
        {
            batch.vertexCount = drawn[i];
            while (i + batch.elementCount < count)
            {
                const CanvasElement& next = elements[order[i + batch.elementCount]];
                if (next.isNestedCanvas || next.material != first.material || next.texture != first.texture)
                    break;
                batch.vertexCount += drawn[i + batch.elementCount];
                ++batch.elementCount;
            }
        }
        batches.push_back(batch);
        i += batch.elementCount;
    }
}

// c' = (c * (tint + 1)) >> 8 on 8-bit channels.
uint8_t TintChannel(uint8_t value, int tint)
{
    // Adding 1 makes a tint of 255 an exact identity (v * 256 >> 8) while 0 still gives 0. Other
    // values round down: 200 with tint 100 is 20200 >> 8 = 78.
    return uint8_t((int(value) * (tint + 1)) >> 8);
}
} // namespace

// Compares each element with all earlier ones, whose layers are already final. For A, B over A,
// and C over B only, the layers are 0, 1, 2. Two elements of one layer therefore never overlap,
// which lets the sort reorder them freely by material and texture.
void AssignDrawLayers(const CanvasElement* elements, int count, int* layers)
{
    for (int i = 0; i < count; ++i)
    {
        layers[i] = 0;
        for (int j = 0; j < i; ++j)
            if (RectsOverlap(elements[i].rect, elements[j].rect))
                layers[i] = std::max(layers[i], layers[j] + 1);
    }
}

// Writes list positions, so order needs room for count entries. Example: A (material 100), C
// (material 50, apart) and B (material 100, over A) have layers 0, 0, 1 and give the order C, A,
// B, where A and B can share a batch.
void SortCanvasElements(const CanvasElement* elements, int count, int* order)
{
    dynamic_array<int> layers(kMemTempAlloc);
    layers.resize_uninitialized(uint32_t(count));
    AssignDrawLayers(elements, count, layers.data());
    dynamic_array<ElementKey> keys(kMemTempAlloc);
    keys.resize_uninitialized(uint32_t(count));
    for (int i = 0; i < count; ++i)
        keys[uint32_t(i)] = ElementKey{layers[uint32_t(i)], elements[i].material, elements[i].texture, i};
    std::sort(keys.begin(), keys.end(), &KeyLess);
    for (int i = 0; i < count; ++i)
        order[i] = keys[uint32_t(i)].index;
}

namespace
{
// Sub-mesh i indexes batch i's quads: batches hold consecutive vertices.
void SetBatchQuadIndices(Mesh& mesh, const dynamic_array<CanvasBatch>& batches)
{
    mesh.SetSubMeshCount(0);
    mesh.SetSubMeshCount(uint32_t(batches.size()));
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    int firstVertex = 0;
    for (uint32_t i = 0; i < batches.size(); ++i)
    {
        const int quads = batches[i].vertexCount / 4;
        indices.resize_uninitialized(uint32_t(quads * 6));
        for (int q = 0; q < quads; ++q)
        {
            // Corners 0, 1, 2 and 2, 3, 0 form the two triangles; a quad starting at vertex 4
            // gives 4, 5, 6, 6, 7, 4. The cast loses nothing because CountDrawnVertices capped the
            // total.
            const uint16_t b = uint16_t(firstVertex + 4 * q);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 3), b};
            std::copy(quad, quad + 6, indices.data() + 6 * q);
        }
        mesh.SetIndices(indices.data(), uint32_t(quads * 6), i, kTopologyTriangles, Mesh::kIndices16Bit);
        firstVertex += batches[i].vertexCount;
    }
}
} // namespace

void BuildCanvasBatches(const CanvasElement* elements, int count, float alpha, bool withNormals, bool withPositionUVs, CanvasBatchOutput& output)
{
    // Without this the appends below would add to the previous build's batches, and its mesh ID
    // would be overwritten with the mesh still alive.
    ReleaseCanvasBatchOutput(output);
    count = std::max(count, 0);

    dynamic_array<int> order(kMemTempAlloc);
    order.resize_uninitialized(uint32_t(count));
    SortCanvasElements(elements, count, order.data());
    dynamic_array<int> drawn(kMemTempAlloc);
    CountDrawnVertices(elements, order.data(), count, drawn);
    dynamic_array<CanvasBatch> batches(kMemTempAlloc);
    SplitIntoBatches(elements, order.data(), drawn.data(), count, batches);

    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    mesh->SetHideFlags(13);
    mesh->SetName("BatchedMesh");
    output.meshID = mesh->GetInstanceID();

    int total = 0;
    for (const CanvasBatch& batch : batches)
        total += batch.vertexCount;

    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<Vector2f> uvs(kMemTempAlloc);
    dynamic_array<Vector2f> localUVs(kMemTempAlloc);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    // The arrays start uninitialized, so the loop below must write exactly total vertices. It
    // does, because total sums the same drawn counts and nested batches add 0.
    positions.resize_uninitialized(uint32_t(total));
    colors.resize_uninitialized(uint32_t(total));
    uvs.resize_uninitialized(uint32_t(total));
    if (withPositionUVs)
        localUVs.resize_uninitialized(uint32_t(total));
    if (withNormals)
    {
        normals.resize_uninitialized(uint32_t(total));
        tangents.resize_uninitialized(uint32_t(total));
    }

    // Rounds to the nearest step: 0.5 gives 128 and 1 gives 255. The mask wraps instead of
    // clamping, so the alpha has to stay within 0 to 1.
    const int canvasAlpha = int(std::trunc(alpha * 255.0f + 0.5f)) & 0xFF;
    int offset = 0;
    for (const CanvasBatch& batch : batches)
    {
        if (!batch.hasGeometry)
            continue;
        for (int k = batch.firstElement; k < batch.firstElement + batch.elementCount; ++k)
        {
            const CanvasElement& e = elements[order[uint32_t(k)]];
            const int n = drawn[uint32_t(k)];
            // Folds the canvas alpha into the tint once per element: 128 with a canvas alpha of
            // 128 gives (128 * 129) >> 8 = 64.
            const int a = (int(e.color.a) * (canvasAlpha + 1)) >> 8;
            // One normal and one tangent serve the whole element. They keep the matrix's scale: a
            // uniform scale of 2 gives a length of 2.
            const Vector3f normal = e.matrix.MultiplyVector3(Vector3f{0, 0, -1});
            const Vector3f tangent = e.matrix.MultiplyVector3(Vector3f{1, 0, 0});
            for (int v = 0; v < n; ++v)
            {
                const UIVertex& source = e.vertices[v];
                const uint32_t at = uint32_t(offset + v);
                positions[at] = e.matrix.MultiplyPoint3(source.position);
                colors[at] = ColorRGBA32{TintChannel(source.color.r, e.color.r), TintChannel(source.color.g, e.color.g),
                                         TintChannel(source.color.b, e.color.b), TintChannel(source.color.a, a)};
                uvs[at] = source.uv;
                if (withPositionUVs)
                    localUVs[at] = Vector2f{source.position.x, source.position.y};
                if (withNormals)
                {
                    normals[at] = normal;
                    tangents[at] = Vector4f{tangent.x, tangent.y, tangent.z, -1.0f};
                }
            }
            offset += n;
        }
    }

    mesh->SetVertices(positions.data(), uint32_t(total));
    mesh->SetColors32(colors.data(), uint32_t(total));
    mesh->SetUv(0, uvs.data(), uint32_t(total));
    if (withPositionUVs)
        mesh->SetUv(1, localUVs.data(), uint32_t(total));
    if (withNormals)
    {
        mesh->SetNormals(normals.data(), uint32_t(total));
        mesh->SetTangents(tangents.data(), uint32_t(total));
    }

    SetBatchQuadIndices(*mesh, batches);
    mesh->RecalculateBounds();

    for (const CanvasBatch& batch : batches)
    {
        // The first entry can speak for the whole batch, since SplitIntoBatches only joins equal
        // materials and textures.
        const CanvasElement& first = elements[order[uint32_t(batch.firstElement)]];
        output.materials.push_back(batch.hasGeometry ? first.material : 0);
        MaterialPropertyBlock* block = nullptr;
        if (batch.hasGeometry)
            if (Object* object = ResolveInstanceID(first.texture, Texture::kClassID))
            {
                Texture* texture = static_cast<Texture*>(object);
                block = ORBEL_NEW(MaterialPropertyBlock, kMemDynamicArray)();
                block->AddTexture(FastPropertyName("_MainTex"), texture->GetDimension(), texture->GetTextureID());
            }
        // A null is stored too, so that the arrays stay aligned by batch.
        output.propertyBlocks.push_back(block);
        output.isNested.push_back(!batch.hasGeometry);
        output.nestedCanvases.push_back(batch.hasGeometry ? 0 : first.nestedCanvas);
    }
    output.builtAlpha = alpha;
}
