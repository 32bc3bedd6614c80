/*
 * Keeps the sums for one frame: draws are turned into primitive counts, added to the counters, and
 * copied into a GfxFrameRecord for the frame report. A record has to be taken before
 * ResetFrameCounters, which zeroes the sums but leaves the screen parameters, timing and render
 * texture bytes.
 */
#include "GfxDevice/GfxDeviceTypes.h"

#include <algorithm>

// Integer division drops incomplete primitives: 10 quad indices give (10 / 4) * 2 = 4 triangles.
// Strips shorter than one primitive can go negative, so callers clamp the result to 0.
int GetPrimitiveCount(int topology, int count)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return count / 3;
        case kPrimitiveTriangleStrip: return count - 2;
        case kPrimitiveQuads: return (count / 4) * 2;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return count - 1;
        case kPrimitivePoints: return count;
        default: return 0;
    }
}

void GfxDeviceStats::AddDraw(int topology, int indexCount, uint32_t vertexCount, uint64_t ticks)
{
    AddDrawPrimitives(GetPrimitiveCount(topology, indexCount), vertexCount, ticks);
}

void GfxDeviceStats::AddDrawPrimitives(int primitiveCount, uint32_t vertexCount, uint64_t ticks)
{
    primitiveCount = std::max(primitiveCount, 0);
    ++drawCalls;
    triangles += primitiveCount;
    primitives += primitiveCount;
    vertices += vertexCount;
    drawTime += ticks;
}

void GfxDeviceStats::ResetFrameCounters()
{
    renderTargetChanges = 0;
    vertexUploads = vertexUploadBytes = indexUploads = indexUploadBytes = 0;
    drawCalls = triangles = primitives = vertices = 0;
    batches = batchedDrawCalls = batchedTriangles = batchedVertices = 0;
    drawTime = batchTime = 0;
    shadowCasters = 0;
    tickTotal = clearTime = 0;
    renderTextureGrabs = 0;
}

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytes, int frontBytes, int depthBytes, int samples)
{
    screenWidth = width;
    screenHeight = height;
    if (backBytes >= 0)
        backBufferBytes = backBytes;
    if (frontBytes >= 0)
        frontBufferBytes = frontBytes;
    if (depthBytes >= 0)
        depthBufferBytes = depthBytes;
    if (samples >= 0)
        antiAliasSamples = samples;
    // Only the back and depth buffers are multiplied by the samples, and 0 samples count as 1. At
    // 64 x 64 with 4 bytes each, 0 samples give 4096 * (4 + 8) = 49152 bytes and 4 samples give
    // 4096 * (4 + 32) = 147456.
    screenBytes = screenWidth * screenHeight * (frontBufferBytes + std::max(antiAliasSamples, 1) * (backBufferBytes + depthBufferBytes));
}

GfxFrameRecord GfxFrameRecord::FromStats(const GfxDeviceStats& stats)
{
    GfxFrameRecord record;
    record.drawCalls = stats.drawCalls;
    record.triangles = stats.triangles;
    record.vertices = stats.vertices;
    record.drawTime = stats.drawTime;
    record.batchTime = stats.batchTime;
    record.batchedDrawCalls = stats.batchedDrawCalls;
    record.batchedTriangles = stats.batchedTriangles;
    record.batchedVertices = stats.batchedVertices;
    record.tickTotal = stats.tickTotal;
    record.clearTime = stats.clearTime;
    return record;
}
