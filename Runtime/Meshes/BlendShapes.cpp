// Blend shapes: channel lookups and their application to interleaved vertices.
#include "Meshes/BlendShapes.h"

#include "Meshes/Mesh.h"

#include <algorithm>
#include <cstring>

// An index outside the channels gives an empty string and not null, so callers can use the result
// unchecked. The pointer belongs to the channel's own string and dies with it.
const char* Mesh::GetBlendShapeName(int index) const
{
    if (index < 0 || index >= GetBlendShapeChannelCount())
        return "";
    return m_Shapes.channels[size_t(index)].name.c_str();
}

// Linear search with exact, case-sensitive comparison; the first of several equal names wins, and
// a null or unknown name gives -1.
int Mesh::GetBlendShapeIndex(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_Shapes.channels.size(); ++i)
        if (std::strcmp(m_Shapes.channels[i].name.c_str(), name) == 0)
            return int(i);
    return -1;
}

// Compares the stored hashes only, so two names with the same hash resolve to the earlier channel.
int Mesh::GetBlendShapeIndexByHash(uint32_t hash) const
{
    for (size_t i = 0; i < m_Shapes.channels.size(); ++i)
        if (m_Shapes.channels[i].nameHash == hash)
            return int(i);
    return -1;
}

namespace
{
// Adds to what the vertex already holds, which lets several frames and channels pile up. The
// copies through a local array avoid relying on the alignment of the interleaved bytes.
void AddScaledBlendOffset(uint8_t* vertex, int offset, const Vector3f& delta, float weight)
{
    float value[3];
    std::memcpy(value, vertex + offset, sizeof(value));
    value[0] += weight * delta.x;
    value[1] += weight * delta.y;
    value[2] += weight * delta.z;
    std::memcpy(vertex + offset, value, sizeof(value));
}
}

void ApplyBlendShapeFrame(const MeshBlendShape& frame, float weight, const BlendShapeVertexInput& input, void* destination)
{
    if (weight <= kBlendShapeEpsilon || !input.shapes)
        return;
    weight = std::min(weight, 1.0f);
    const BlendShapeData& shapes = *input.shapes;
    // The frame's range is checked when a mesh is read; data built in code is checked here too.
    const uint64_t end = uint64_t(frame.firstVertex) + frame.vertexCount;
    if (end > shapes.vertices.size())
        return;
    const bool normals = input.updateNormals && frame.hasNormals;
    // Tangents move only together with normals: a frame that has tangents but no normals leaves
    // both alone.
    const bool tangents = normals && input.updateTangents && frame.hasTangents;
    uint8_t* base = static_cast<uint8_t*>(destination);
    for (uint32_t i = frame.firstVertex; i < end; ++i)
    {
        const BlendShapeVertex& offset = shapes.vertices[i];
        // An offset naming a vertex beyond the buffer is skipped, because the address computed
        // below would lie outside the destination.
        if (offset.index >= input.vertexCount)
            continue;
        uint8_t* vertex = base + size_t(offset.index) * size_t(input.stride);
        AddScaledBlendOffset(vertex, 0, offset.vertex, weight);
        if (normals)
            AddScaledBlendOffset(vertex, input.normalOffset, offset.normal, weight);
        if (tangents)
            AddScaledBlendOffset(vertex, input.tangentOffset, offset.tangent, weight);
    }
}

void ApplyBlendShapes(const BlendShapeVertexInput& input, void* destination)
{
    // Source and destination may be the same buffer, and then the offsets are added in place.
    if (input.source != destination)
        std::memcpy(destination, input.source, size_t(input.stride) * input.vertexCount);
    if (!input.shapes || !input.weights)
        return;
    const BlendShapeData& shapes = *input.shapes;
    const int channelCount = std::min(input.weightCount, int(shapes.channels.size()));
    for (int c = 0; c < channelCount; ++c)
    {
        const float w = input.weights[c];
        // Written as a negated comparison so that a NaN weight is skipped as well.
        if (!(w > kBlendShapeEpsilon))
            continue;
        const MeshBlendShapeChannel& channel = shapes.channels[size_t(c)];
        const int n = channel.frameCount;
        // Summed in 64 bits so that a large index plus count cannot wrap past the bounds tests
        // below.
        const uint64_t lastFrame = uint64_t(uint32_t(channel.frameIndex)) + uint32_t(n);
        if (n <= 0 || channel.frameIndex < 0 || lastFrame > shapes.shapes.size() || lastFrame > shapes.fullWeights.size())
            continue;
        const float* W = shapes.fullWeights.data() + channel.frameIndex;
        const MeshBlendShape* frames = shapes.shapes.data() + channel.frameIndex;
        // Below the first full weight the first frame fades in alone: with full weights 50 and
        // 100, a weight of 25 applies frame 0 at 0.5.
        if (w < W[0] || n == 1)
        {
            ApplyBlendShapeFrame(frames[0], w / W[0], input, destination);
            continue;
        }
        int k = 0;
        while (k < n - 1 && W[k + 1] < w)
            ++k;
        if (k == n - 1)
        {
            // Past the last frame's full weight: that frame applies fully.
            ApplyBlendShapeFrame(frames[k], 1.0f, input, destination);
            continue;
        }
        // Between two frames their shares add up to 1. With full weights 50 and 100, a weight of
        // 75 gives t = 0.5 and half of each frame. Frames with equal full weights have no span, so
        // t becomes 1 and the later one is used.
        const float span = W[k + 1] - W[k];
        const float t = span > 0.0f ? (w - W[k]) / span : 1.0f;
        ApplyBlendShapeFrame(frames[k], 1.0f - t, input, destination);
        ApplyBlendShapeFrame(frames[k + 1], t, input, destination);
    }
}
