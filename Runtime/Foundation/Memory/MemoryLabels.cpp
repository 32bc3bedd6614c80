/*
 * Holds the label name table and the identity table MemoryLabelIDs, both indexed by label value.
 * InitMemoryLabelIDs fills the identity table when the memory manager is constructed, and
 * GetMemoryLabelName checks the range before it reads a name.
 */
#include "Foundation/Memory/MemoryLabels.h"

int MemoryLabelIDs[kMemLabelCount];

// The order must match the enum in the header: entry 2, NewDelete, belongs to kMemNewDelete. A
// label added to the enum without a name here leaves the last entry null, since the array is sized
// by kMemLabelCount.
static const char* const kMemoryLabelNames[kMemLabelCount] = {
    "Default", "Permanent", "NewDelete", "MallocFree", "Thread", "PVS",
    "Manager", "DynamicGeometry", "VertexData", "ImmediateGeometry", "Geometry", "BatchedGeometry",
    "Particles", "Texture", "Shader", "TextureCache", "GfxDevice", "GfxThread",
    "Animation", "Audio", "AudioData", "AudioProcessing", "FMOD", "FMODStream",
    "FMODSample", "FMODExtraDSP", "Font", "Physics", "Serialization", "Input",
    "IO", "IO2", "ThreadStack", "TextAsset", "GarbageCollector", "GLib",
    "GLibImage", "Mono", "MonoCode", "BaseObject", "Resource", "Renderer",
    "Transform", "File", "TempOverflow", "Network", "WebCam", "Profiler",
    "MemoryProfiler", "MemoryProfilerString", "Culling", "Skinning", "Terrain", "Shadow",
    "STL", "String", "StaticString", "DynamicArray", "UTF16String", "Utility",
    "Curl", "PoolAlloc", "Navigation", "AssetServerCache", "TypeTree", "ScriptManager",
    "Substance", "Sprites", "ClusterRenderer", "EditorGui", "EditorUtility", "VersionControl",
    "UndoBuffer", "Undo", "AssetDatabase", "PreviewImage", "AssetImporter", "FBXImporter",
    "TempAlloc", "PS3VideoMemory", "PS3RingBuffers", "PS3RSXBuffers", "PS3DelayedRelease", "PSP2GXMBuffers",
    "PSP2GXMVertexData", "WinRTTLS",
};

void InitMemoryLabelIDs()
{
    for (int i = 0; i < kMemLabelCount; ++i)
        MemoryLabelIDs[i] = i;
}

const char* GetMemoryLabelName(MemoryLabel label)
{
    return IsValidMemoryLabel(label) ? kMemoryLabelNames[label] : "<invalid>";
}
