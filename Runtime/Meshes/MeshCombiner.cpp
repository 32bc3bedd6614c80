/*
 * Merges the geometry of several mesh instances into one target mesh. A first pass over the inputs
 * measures vertex and bind pose totals and the union of their channels; then the target is cleared
 * and resized, skin and bind poses go in, and the vertex channels are assembled in a float scratch
 * buffer before being converted into the target. Indices follow in a separate step that reads the
 * target's new vertex count, so vertices must be combined before indices. Both steps walk the
 * instances in the same order and advance by whole-mesh vertex counts, which is what makes an
 * input's indices land on its own vertices.
 */
#include "Meshes/MeshCombiner.h"

#include "Meshes/Mesh.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Utilities/Word.h"

#include <cmath>
#include <string>

namespace
{
// Meshes are drawn with 16-bit indices.
const uint32_t kCombinedVertexLimit = 65535;

// How an input's normals and tangents are placed: a scaled rotation needs no renormalising, a
// non-uniform scale goes through the inverse transpose and is renormalised.
struct CombineNormalPlacement
{
    // Already adjusted for scale when filled in: either the rotation with its uniform scale
    // divided out, or the inverse transpose of the 3x3 part.
    Matrix3x3f matrix;
    bool renormalise;
};

// Decided once per instance so that the per-vertex loops only multiply. With a rotation scaled by
// 2, the matrix entries are halved and a unit normal stays unit length without a square root per
// vertex.
CombineNormalPlacement CombineNormalPlacementOf(const Matrix4x4f& transform)
{
    CombineNormalPlacement placement;
    Matrix3x3FromMatrix4x4(transform, placement.matrix);
    float scale = 1.0f;
    const int scaleClass = ClassifyMatrixScale(transform, scale, 1e-5f);
    // Class 2 is the one case handled as non-uniform scale; the other classes divide by the single
    // scale factor, which starts at 1.
    placement.renormalise = scaleClass == 2;
    if (placement.renormalise)
        placement.matrix.InvertTranspose();
    else
        for (int i = 0; i < 9; ++i)
            placement.matrix[i] *= 1.0f / scale;
    return placement;
}

// A zero-length direction (or one whose length underflows) stays as it is.
Vector3f CombineRenormalised(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : v;
}

Vector3f CombinePlacedDirection(const CombineNormalPlacement& placement, const Vector3f& v)
{
    const Vector3f placed = placement.matrix.MultiplyVector3(v);
    return placement.renormalise ? CombineRenormalised(placed) : placed;
}

// x and y scale the coordinates, z and w shift them, so (1, 1, 0, 0) changes nothing. The
// comparison is exact: a value only slightly off counts as tiled.
bool IsDefaultLightmapTiling(const Vector4f& tiling)
{
    return tiling.x == 1.0f && tiling.y == 1.0f && tiling.z == 0.0f && tiling.w == 0.0f;
}

// Expands along the first row of the upper 3x3 part, leaving translation out. The caller needs
// just the sign: a scale of (-1, 1, 1) gives -1, a mirroring, while (-1, -1, 1) gives 1, a plain
// half turn.
double CombineDeterminant3x3(const Matrix4x4f& m)
{
    auto at = [&m](int r, int c) { return double(m.Get(r, c)); };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) - at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}
} // namespace

// The measuring pass and the passes that copy skin and channels share this test, so they skip the
// same inputs and their running offsets agree. The sign of the sub-mesh index is checked before
// the cast, as -1 would otherwise turn into a huge unsigned number.
bool IsUsableCombineInstance(const CombineInstance& instance)
{
    return instance.mesh && instance.mesh->GetVertexCount() != 0 && instance.subMeshIndex >= 0 &&
           uint32_t(instance.subMeshIndex) < instance.mesh->GetSubMeshCount();
}

// The inputs are checked in full before the target is touched, so a refusal here leaves it as it
// was. A null mesh or a bad sub-mesh index only warns, and that instance adds no geometry; an
// unreadable mesh, or the target among its own inputs, stops the whole combine.
bool CombineMeshes(const CombineInstances& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices)
{
    if (!target.CanAccessFromScript())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()).c_str(), target.GetInstanceID());
        return false;
    }
    for (uint32_t i = 0; i < instances.size(); ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!instance.mesh)
        {
            WarningString(FormatString("Combine mesh instance %zu is null.", size_t(i)).c_str());
            continue;
        }
        // There is no skip here: a mesh with a bad sub-mesh index still has to pass the access and
        // self-reference checks below.
        if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= instance.mesh->GetSubMeshCount())
            WarningString(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex, instance.mesh->GetName()).c_str());
        if (!instance.mesh->CanAccessFromScript())
        {
            ErrorStringObject(FormatString("Cannot combine mesh that does not allow access: %s", instance.mesh->GetName()).c_str(),
                              instance.mesh->GetInstanceID());
            return false;
        }
        // The target is cleared before the inputs are read, so its own geometry would be gone by
        // the time it was copied.
        if (instance.mesh == &target)
        {
            ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s", target.GetName()).c_str(),
                              target.GetInstanceID());
            return false;
        }
    }
    // Copied because the call below clears and renames the target that the text comes from.
    const std::string name = target.GetName();
    if (!CombineMeshVertices(instances, name.c_str(), target, useMatrices))
        return false;
    // Passing false for the stored offsets makes the index step count vertices itself, in the
    // order the vertex step has just laid them out.
    CombineMeshIndices(instances, target, mergeSubMeshes, false);
    target.RecalculateBounds();
    target.UpdateVertexLayout();
    return true;
}

namespace
{
// What the usable inputs hold together: their vertices and bind poses, the channels the target
// gets, whether any is skinned, and the first usable input.
struct CombineTotals
{
    // Summed in 64 bits so that very large inputs can't wrap around and slip under the vertex
    // limit.
    uint64_t vertexTotal = 0;
    uint32_t bindPoseTotal = 0;
    uint32_t channels = kVertexChannelMaskPosition;
    bool skinned = false;
    // Points into the caller's instances and stays null when no input is usable. Whenever skinned
    // is true it is set, which the root bone lookup relies on.
    const CombineInstance* first = nullptr;
};

CombineTotals MeasureCombineInputs(const CombineInstances& instances)
{
    CombineTotals totals;
    const uint32_t copiedChannels = kVertexChannelMaskNormal | kVertexChannelMaskTangent | kVertexChannelMaskTexCoord0 | kVertexChannelMaskColor;
    for (const CombineInstance& instance : instances)
    {
        if (!IsUsableCombineInstance(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        totals.first = totals.first ? totals.first : &instance;
        totals.vertexTotal += mesh.GetVertexCount();
        totals.bindPoseTotal += mesh.GetBindPoses().size();
        const uint32_t available = mesh.GetAvailableChannels();
        totals.channels |= available & copiedChannels;
        // A non-default tiling asks for the lightmap set even if no input has one, since the tiled
        // result differs from the first set and needs room of its own.
        if ((available & kVertexChannelMaskTexCoord1) || !IsDefaultLightmapTiling(instance.lightmapTilingOffset))
            totals.channels |= kVertexChannelMaskTexCoord1;
        // One input must have both bind poses and a skin; poses on one mesh and weights on another
        // don't make the result skinned.
        totals.skinned = totals.skinned || (!mesh.GetBindPoses().empty() && !mesh.GetSkin().empty());
    }
    return totals;
}

// The skin and bind poses go in first: a skinned mesh lays its vertices out in two streams.
void CombineSkinAndBindPoses(const CombineInstances& instances, const CombineTotals& totals, uint32_t vertexCount, Mesh& target)
{
    // Without a skinned input both arrays stay empty and are still handed over below, giving the
    // target zero bind poses and bone hashes.
    dynamic_array<Matrix4x4f> bindPoses(kMemTempAlloc);
    dynamic_array<uint32_t> boneNameHashes(kMemTempAlloc);
    if (totals.skinned)
    {
        dynamic_array<BoneInfluence> skin(kMemTempAlloc);
        // Vertices from inputs without a matching skin keep these zero weights.
        skin.resize_initialized(vertexCount, BoneInfluence{{0, 0, 0, 0}, {0, 0, 0, 0}});
        bindPoses.resize_uninitialized(totals.bindPoseTotal);
        boneNameHashes.resize_initialized(totals.bindPoseTotal, 0u);
        uint32_t vertexOffset = 0, bindPoseOffset = 0;
        for (const CombineInstance& instance : instances)
        {
            if (!IsUsableCombineInstance(instance))
                continue;
            Mesh& mesh = *instance.mesh;
            const dynamic_array<BoneInfluence>& inputSkin = mesh.GetSkin();
            const uint32_t count = mesh.GetVertexCount();
            if (inputSkin.size() == count)
                for (uint32_t v = 0; v < count; ++v)
                {
                    BoneInfluence influence = inputSkin[v];
                    // Bind poses are appended input by input, so bone indices shift by the poses
                    // already placed: after a first input with 3 poses, bone 2 of the second
                    // becomes bone 5.
                    for (int k = 0; k < 4; ++k)
                        influence.boneIndex[k] += int32_t(bindPoseOffset);
                    skin[vertexOffset + v] = influence;
                }
            const dynamic_array<Matrix4x4f>& poses = mesh.GetBindPoses();
            const dynamic_array<uint32_t>& hashes = mesh.GetBoneNameHashes();
            for (uint32_t p = 0; p < poses.size(); ++p)
            {
                bindPoses[bindPoseOffset + p] = poses[p];
                // Hashes run parallel to the bind poses. If an input's counts differ, its poses
                // get 0 rather than shifting the hashes of later inputs.
                boneNameHashes[bindPoseOffset + p] = hashes.size() == poses.size() ? hashes[p] : 0u;
            }
            // Both offsets advance even when no weights were copied, keeping later inputs aligned
            // with their vertices and poses.
            vertexOffset += count;
            bindPoseOffset += poses.size();
        }
        target.SetBoneWeights(skin.data(), vertexCount);
        target.SetRootBoneNameHash(totals.first->mesh->GetRootBoneNameHash());
    }
    target.SetBindPoses(bindPoses.data(), bindPoses.size());
    target.GetBoneNameHashes().assign(boneNameHashes.begin(), boneNameHashes.end());
    target.SyncColorOrder();
}

// Calls write(input index, mesh, first combined vertex, vertex count) for each usable input.
template<class Write>
void EachCombineInput(const CombineInstances& instances, Write&& write)
{
    uint32_t offset = 0;
    for (uint32_t i = 0; i < instances.size(); ++i)
    {
        if (!IsUsableCombineInstance(instances[i]))
            continue;
        const uint32_t count = instances[i].mesh->GetVertexCount();
        write(i, *instances[i].mesh, offset, count);
        offset += count;
    }
}

// Positions, normals and tangents as floats, placed by the inputs' transforms when useMatrices.
void CombinePlacedChannels(const CombineInstances& instances, uint32_t channels, bool useMatrices, VertexData& floats)
{
    dynamic_array<CombineNormalPlacement> placements(kMemTempAlloc);
    if (useMatrices && (channels & (kVertexChannelMaskNormal | kVertexChannelMaskTangent)))
    {
        // Sized for all instances, unusable ones included, so that the input index passed to the
        // callbacks can be used directly.
        placements.resize_uninitialized(instances.size());
        for (uint32_t i = 0; i < instances.size(); ++i)
            placements[i] = CombineNormalPlacementOf(instances[i].transform);
    }
    dynamic_array<Vector3f> vectors(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);

    StrideIterator<Vector3f> positions = floats.GetChannelIteratorVector3(kVertexChannelPosition);
    EachCombineInput(instances, [&](uint32_t i, const Mesh& mesh, uint32_t offset, uint32_t count) {
        vectors.resize_uninitialized(count);
        mesh.GetVertices(vectors.data());
        for (uint32_t v = 0; v < count; ++v)
            positions[offset + v] = useMatrices ? instances[i].transform.MultiplyPoint3(vectors[v]) : vectors[v];
    });
    if (channels & kVertexChannelMaskNormal)
    {
        StrideIterator<Vector3f> normals = floats.GetChannelIteratorVector3(kVertexChannelNormal);
        EachCombineInput(instances, [&](uint32_t i, const Mesh& mesh, uint32_t offset, uint32_t count) {
            const bool has = (mesh.GetAvailableChannels() & kVertexChannelMaskNormal) != 0;
            vectors.resize_uninitialized(count);
            if (has)
                mesh.GetNormals(vectors.data());
            for (uint32_t v = 0; v < count; ++v)
                normals[offset + v] = !has ? Vector3f{0, 1, 0} : useMatrices ? CombinePlacedDirection(placements[i], vectors[v]) : vectors[v];
        });
    }
    if (channels & kVertexChannelMaskTangent)
    {
        StrideIterator<Vector4f> out = floats.GetChannelIteratorVector4(kVertexChannelTangent);
        EachCombineInput(instances, [&](uint32_t i, const Mesh& mesh, uint32_t offset, uint32_t count) {
            const bool has = (mesh.GetAvailableChannels() & kVertexChannelMaskTangent) != 0;
            tangents.resize_uninitialized(count);
            if (has)
                mesh.GetTangents(tangents.data());
            for (uint32_t v = 0; v < count; ++v)
            {
                Vector4f t = has ? tangents[v] : Vector4f{1, 0, 0, 1};
                if (has && useMatrices)
                {
                    const Vector3f placed = CombinePlacedDirection(placements[i], Vector3f{t.x, t.y, t.z});
                    // Only the direction is transformed; w carries the handedness sign and is
                    // passed through.
                    t = Vector4f{placed.x, placed.y, placed.z, t.w};
                }
                out[offset + v] = t;
            }
        });
    }
}

// Both texture coordinate sets (the lightmap set tiled by each input's offset) and the colours.
void CombineSurfaceChannels(const CombineInstances& instances, uint32_t channels, VertexData& floats)
{
    dynamic_array<Vector2f> uvs(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    if (channels & kVertexChannelMaskTexCoord0)
    {
        StrideIterator<Vector2f> out = floats.GetChannelIteratorVector2(kVertexChannelTexCoord0);
        EachCombineInput(instances, [&](uint32_t, const Mesh& mesh, uint32_t offset, uint32_t count) {
            uvs.resize_uninitialized(count);
            mesh.GetUv(0, uvs.data()); // zeros without the channel
            for (uint32_t v = 0; v < count; ++v)
                out[offset + v] = uvs[v];
        });
    }
    if (channels & kVertexChannelMaskTexCoord1)
    {
        StrideIterator<Vector2f> out = floats.GetChannelIteratorVector2(kVertexChannelTexCoord1);
        EachCombineInput(instances, [&](uint32_t i, const Mesh& mesh, uint32_t offset, uint32_t count) {
            uvs.resize_uninitialized(count);
            // The lightmap coordinates, or the first set standing in for them, or zeros.
            mesh.GetUv((mesh.GetAvailableChannels() & kVertexChannelMaskTexCoord1) ? 1 : 0, uvs.data());
            const Vector4f& tiling = instances[i].lightmapTilingOffset;
            const bool tiled = !IsDefaultLightmapTiling(tiling);
            // With a tiling of (0.5, 0.5, 0.25, 0), the coordinate (0.5, 1) becomes (0.5, 0.5).
            for (uint32_t v = 0; v < count; ++v)
                out[offset + v] = tiled ? Vector2f{uvs[v].x * tiling.x + tiling.z, uvs[v].y * tiling.y + tiling.w} : uvs[v];
        });
    }
    if (channels & kVertexChannelMaskColor)
    {
        StrideIterator<ColorRGBA32> out = floats.GetChannelIteratorColor(kVertexChannelColor);
        EachCombineInput(instances, [&](uint32_t, const Mesh& mesh, uint32_t offset, uint32_t count) {
            colors.resize_uninitialized(count);
            mesh.GetColors32(colors.data()); // opaque white without the channel
            for (uint32_t v = 0; v < count; ++v)
                out[offset + v] = colors[v];
        });
    }
}
} // namespace

bool CombineMeshVertices(const CombineInstances& instances, const char* name, Mesh& target, bool useMatrices)
{
    // Measuring comes before clearing, so going over the vertex limit returns with the target
    // unchanged.
    const CombineTotals totals = MeasureCombineInputs(instances);
    const uint64_t vertexTotal = totals.vertexTotal;
    const uint32_t channels = totals.channels;
    // Indices keep 16 bits: more vertices would wrap them onto the wrong vertices.
    if (vertexTotal > kCombinedVertexLimit)
    {
        ErrorStringObject(FormatString("Cannot combine into mesh %s: the meshes have %llu vertices together, more than the %u that 16-bit indices reach.",
                                       target.GetName(), (unsigned long long)vertexTotal, kCombinedVertexLimit)
                              .c_str(),
                          target.GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = uint32_t(vertexTotal);
    // Copied before the clear, as the caller may pass text owned by the target; null becomes an
    // empty name.
    const std::string targetName = name ? name : "";

    target.Clear(true);
    target.ResizeVertices(vertexCount, channels);
    target.SetName(targetName.c_str());
    CombineSkinAndBindPoses(instances, totals, vertexCount, target);

    // Every channel assembled as floats, one pass over the inputs each, then converted into the
    // target's own formats.
    VertexData floats;
    floats.Resize(vertexCount, channels, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull);
    CombinePlacedChannels(instances, channels, useMatrices, floats);
    CombineSurfaceChannels(instances, channels, floats);
    target.GetVertexDataForWriting().CopyChannelsFrom(vertexCount, channels, floats);
    target.SetChannelsDirty(channels, true);
    return true;
}

// The target must already hold its combined vertices, because each index is checked against their
// count. All indices are gathered first, so a failure returns before the target's sub-meshes are
// changed.
bool CombineMeshIndices(const CombineInstances& instances, Mesh& target, bool mergeSubMeshes, bool useStoredOffsets)
{
    const uint32_t targetVertices = target.GetVertexCount();
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    dynamic_array<uint32_t> ends(kMemTempAlloc); // where each instance's indices end
    MeshIndexList triangles;
    int64_t running = 0;
    for (const CombineInstance& instance : instances)
    {
        const Mesh* mesh = instance.mesh;
        if (mesh && instance.subMeshIndex >= 0 && uint32_t(instance.subMeshIndex) < mesh->GetSubMeshCount())
        {
            // With inputs of 24 and 10 vertices, index 3 of the second becomes 27. An instance
            // advances the count by its whole mesh, not just the chosen sub-mesh, because all its
            // vertices were copied.
            const int64_t base = useStoredOffsets ? int64_t(instance.vertexOffset) : running;
            running += mesh->GetVertexCount();
            // Strips and quads as the triangles they draw: the target holds triangle lists.
            mesh->GetTriangles(triangles, uint32_t(instance.subMeshIndex));
            // A mirroring placement turns every triangle around; read backwards, each keeps facing out.
            const bool mirrored = CombineDeterminant3x3(instance.transform) < 0.0;
            const size_t count = triangles.size();
            for (size_t k = 0; k < count; ++k)
            {
                // Reversing the list 0 1 2 3 4 5 gives 5 4 3 2 1 0: the triangles swap places and
                // each has its winding flipped. The sum is signed 64-bit so that a bad stored
                // offset shows up as out of range instead of wrapping.
                const int64_t index = int64_t(triangles[mirrored ? count - 1 - k : k]) + base;
                if (index < 0 || index >= int64_t(targetVertices))
                {
                    ErrorStringObject(FormatString("Cannot combine into mesh %s: the triangles of %s reach vertex %lld, past the %u vertices of the combined mesh.",
                                                   target.GetName(), mesh->GetName(), (long long)index, targetVertices)
                                          .c_str(),
                                      target.GetInstanceID());
                    return false;
                }
                indices.push_back(uint16_t(index));
            }
        }
        // Skipped instances get an entry too. Index counts of 6, none and 3 give the ends 6, 6, 9,
        // so the middle range is empty.
        ends.push_back(indices.size());
    }

    target.SetSubMeshCount(0);
    const int options = Mesh::kIndices16Bit | Mesh::kIndicesMarkCollisionStale;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1);
        target.SetIndices(indices.data(), indices.size(), 0, kTopologyTriangles, options);
        return true;
    }
    // Sub-mesh i belongs to instance i, with an empty sub-mesh for a skipped one, so callers can
    // match them by position.
    target.SetSubMeshCount(instances.size());
    uint32_t start = 0;
    for (uint32_t i = 0; i < instances.size(); ++i)
    {
        target.SetIndices(indices.data() + start, ends[i] - start, i, kTopologyTriangles, options);
        start = ends[i];
    }
    return true;
}
